/** @file vehicle_commands_test.cpp Whole-game run: a depot's trains sold, named, cloned, replaced, started and stopped; a small
 * explosion; company liveries on screen; a strange craft landing on the line and its interceptor. */
#include "support/bmp.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using corvane_test::Bmp;
using corvane_test::GameLayout;
using corvane_test::SplitLines;

namespace {

std::vector<std::string> LinesStarting(const std::vector<std::string> &log, const std::string &prefix)
{
	std::vector<std::string> out;
	for (const std::string &l : log) {
		if (l.rfind(prefix, 0) == 0) out.push_back(l);
	}
	return out;
}

std::string Field(const std::string &line, const std::string &name)
{
	size_t at = line.find(" " + name + "=");
	if (at == std::string::npos) return "";
	at += name.size() + 2;
	if (line[at] == '"') return line.substr(at + 1, line.find('"', at + 1) - at - 1);
	return line.substr(at, line.find(' ', at) - at);
}

uint T(uint x, uint y)
{
	return y * 64 + x;
}

std::string Do(uint frame, const std::string &cmd, uint tile, uint p1, uint p2, const std::string &text = "")
{
	std::string l = std::to_string(frame) + " do " + cmd + " " + std::to_string(tile) + " " + std::to_string(p1) + " " + std::to_string(p2);
	if (!text.empty()) l += " \"" + text + "\"";
	return l + "\n";
}

/** The result of the n-th "do CMD: ..." line. */
std::string DoResult(const std::vector<std::string> &log, const std::string &cmd, size_t n = 0)
{
	std::vector<std::string> lines = LinesStarting(log, "do " + cmd + ": ");
	return n < lines.size() ? lines[n].substr(cmd.size() + 5) : "missing";
}
int Cost(const std::string &result)
{
	if (result.rfind("ok ", 0) != 0) return 0x1FFFFFFF;
	return std::stoi(result.substr(3));
}

/** The vehicle lines of the n-th listing before the marker. */
std::vector<std::string> ListingBefore(const std::vector<std::string> &log, const std::string &marker)
{
	std::vector<std::string> current, found;
	for (const std::string &l : log) {
		if (l.rfind("vehicles today=", 0) == 0) current.clear();
		if (l.rfind("vehicle ", 0) == 0 && l.find(": type=") != std::string::npos) current.push_back(l);
		if (l == marker) return current;
	}
	return found;
}
std::map<uint, std::string> ByIndex(const std::vector<std::string> &lines)
{
	std::map<uint, std::string> out;
	for (const std::string &l : lines)
		out[(uint)std::stoul(l.substr(8, l.find(':') - 8))] = l;
	return out;
}

const char *const CONFIG = "[patches]\nmap_x = 6\nmap_y = 6\nstarting_year = 1990\nrealistic_acceleration = false\nservint_trains = 0\n"
                           "liveries = 2\n[difficulty]\nvehicle_breakdowns = 0\n";

} // namespace

TEST(VehicleCommandsWholeGame, ADepotsTrainsThroughTheirCommandsAndACraftLandingOnTheLine)
{
	GameLayout game;
	game.Write("corvane.cfg", CONFIG);

	/* A single-record diesel engine, a twin-headed one to replace it and a wagon, from the game's own list. */
	auto list = game.RunScenario("0 script engines.log\n2 flatgame 1992\n3 engines\n4 end\n");
	ASSERT_TRUE(list.Succeeded()) << list.Describe();
	std::vector<uint> singles, twins;
	uint wagon = 0xFFFF;
	for (const std::string &l : LinesStarting(SplitLines(game.Read("engines.log")), "engine ")) {
		if (Field(l, "type") != "train" || Field(l, "railtype") != "0" || Field(l, "avail").find("FF") == std::string::npos) continue;
		uint e = (uint)std::stoul(l.substr(7, l.find(' ', 7) - 7));
		if (Field(l, "wagon") == "1") {
			if (wagon == 0xFFFF) wagon = e;
		} else if (Field(l, "traction") == "1") {
			(Field(l, "multihead") == "0" ? singles : twins).push_back(e);
		}
	}
	ASSERT_FALSE(singles.empty()) << game.Read("engines.log");
	ASSERT_FALSE(twins.empty());
	ASSERT_NE(wagon, 0xFFFFu);
	const uint old_engine = singles[0], new_engine = twins[0];

	const uint depot = T(9, 20);
	std::string s = "0 script out.log\n2 flatgame 1992\n";
	s += Do(10, "CMD_LAY_RAIL_LINE", T(10, 20), T(29, 20), 0);
	s += Do(10, "CMD_CONSTRUCT_RAIL_DEPOT", depot, 0, 2);
	s += Do(10, "CMD_LAY_RAIL_PIECE", T(40, 40), 0, 0);
	s += Do(11, "CMD_CHEAT_ADD_MONEY", 0, (uint)-5000000, 0);
	/* Wagons first: the engine bought after them takes them along. */
	s += Do(12, "CMD_BUY_RAIL_VEH", depot, wagon, 0);
	s += Do(12, "CMD_BUY_RAIL_VEH", depot, wagon, 0);
	s += Do(12, "CMD_BUY_RAIL_VEH", depot, old_engine, 0);
	s += "13 vehicles\n13 echo bought\n";
	s += Do(14, "CMD_SELL_OFF_DEPOT_CONTENTS", depot, 0, 0x10);
	s += "15 vehicles\n15 echo sold\n";

	/* The same train again (records 1024-1026, the engine last), named, serviced every 30 days, cloned (1027-1029). */
	s += Do(20, "CMD_BUY_RAIL_VEH", depot, wagon, 0);
	s += Do(20, "CMD_BUY_RAIL_VEH", depot, wagon, 0);
	s += Do(20, "CMD_BUY_RAIL_VEH", depot, old_engine, 0);
	s += Do(21, "CMD_SET_VEHICLE_NAME", 0, 1026, 0, "Night Mail");
	s += Do(22, "CMD_SET_SERVICE_INTERVAL", 0, 1026, 29);
	s += Do(22, "CMD_SET_SERVICE_INTERVAL", 0, 1026, 30);
	s += Do(23, "CMD_DUPLICATE_VEHICLE", depot, 1026, 0);
	s += "24 vehicles\n24 echo cloned\n";

	/* Both engines replaced by the twin (fronts 1030 and 1026, rear halves 1031 and 1032); kept through a save and a load. */
	s += Do(30, "CMD_SET_RENEW_OPTIONS", 0, 3, old_engine | new_engine << 16);
	s += Do(31, "CMD_RENEW_DEPOT_CONTENTS", depot, 0, 0x10);
	s += "32 vehicles\n32 echo renewed\n";
	s += "33 save renewed\n34 load renewed\n";
	s += "40 vehicles\n40 echo loaded\n";

	/* Start what stands in the depot; only one train at a time finds the line free. Then stop the company's list. */
	s += Do(45, "CMD_HALT_RESUME_MANY", depot, 0, 0x10 | 0x20);
	s += "110 vehicles\n110 echo started\n";
	s += Do(160, "CMD_HALT_RESUME_MANY", 0, 0, 0x10 | 0x40);
	s += "220 vehicles\n220 echo stopped\n";

	/* A small explosion where a piece of track is demolished, gone 100 ticks later. */
	s += Do(170, "CMD_DEMOLISH_AREA", T(40, 40), T(40, 40), 0);
	s += "171 vehicles\n171 echo demolished\n271 vehicles\n271 echo later\n";

	/* The main view follows the stopped train; new engine-scheme colours change it on screen, nothing else. */
	/* The company's own colour is drawn at random: it starts from a known one, which no scheme below uses. */
	s += Do(274, "CMD_CHOOSE_COMPANY_COLOUR", 0, 0, 0);
	s += "275 follow 1026\n";
	s += "280 shot a.bmp\n281 shot b.bmp\n";
	for (uint scheme = 1; scheme <= 11; scheme++) {
		s += Do(282, "CMD_CHOOSE_COMPANY_COLOUR", 0, scheme | 2 << 8, 1);
		s += Do(282, "CMD_CHOOSE_COMPANY_COLOUR", 0, scheme, 2);
	}
	s += "284 shot c.bmp\n285 follow none\n";

	/* A strange craft lands on the company's line; an interceptor wrecks it and the line under it. */
	s += "299 disaster 8\n299 disaster x\n300 disaster 4\n";
	for (uint f = 310; f <= 16300; f += 10)
		s += std::to_string(f) + " vehicle 1030\n" + std::to_string(f) + " state\n";
	for (uint x = 9; x <= 29; x++)
		s += "16310 tile " + std::to_string(x) + " 20\n";
	s += "16311 end\n";

	auto r = game.RunScenario(s);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::vector<std::string> log = SplitLines(game.Read("out.log"));

	/* Selling the depot's contents returns exactly what the three parts cost. */
	for (size_t i = 0; i < 3; i++)
		ASSERT_EQ(DoResult(log, "BUY_RAIL_VEH", i).substr(0, 2), "ok") << game.Read("out.log");
	const int bought =
	    Cost(DoResult(log, "BUY_RAIL_VEH", 0)) + Cost(DoResult(log, "BUY_RAIL_VEH", 1)) + Cost(DoResult(log, "BUY_RAIL_VEH", 2));
	ASSERT_GT(bought, 0) << DoResult(log, "BUY_RAIL_VEH", 0);
	EXPECT_EQ(Cost(DoResult(log, "SELL_OFF_DEPOT_CONTENTS")), -bought) << DoResult(log, "SELL_OFF_DEPOT_CONTENTS");
	EXPECT_EQ(ByIndex(ListingBefore(log, "bought")).size(), 3u);
	EXPECT_TRUE(ListingBefore(log, "sold").empty());

	/* The name, the interval (29 days refused) and the clone at its parts' price. */
	EXPECT_EQ(DoResult(log, "SET_VEHICLE_NAME").substr(0, 2), "ok");
	EXPECT_EQ(DoResult(log, "SET_SERVICE_INTERVAL", 0).substr(0, 6), "failed");
	EXPECT_EQ(DoResult(log, "SET_SERVICE_INTERVAL", 1).substr(0, 2), "ok");
	EXPECT_EQ(Cost(DoResult(log, "DUPLICATE_VEHICLE")), bought) << DoResult(log, "DUPLICATE_VEHICLE");
	std::map<uint, std::string> cloned = ByIndex(ListingBefore(log, "cloned"));
	ASSERT_EQ(cloned.size(), 6u);
	EXPECT_EQ(Field(cloned[1026], "name"), "Night Mail");
	EXPECT_EQ(Field(cloned[1026], "interval"), "30");
	EXPECT_EQ(Field(cloned[1027], "interval"), "30");
	EXPECT_EQ(Field(cloned[1027], "unit"), "2");
	EXPECT_EQ(Field(cloned[1028], "head"), "1027");
	EXPECT_EQ(Field(cloned[1029], "head"), "1027");

	/* The replacement: new engines at the heads, same wagons, unit numbers and name, and so after the load. */
	EXPECT_EQ(DoResult(log, "RENEW_DEPOT_CONTENTS").substr(0, 2), "ok") << DoResult(log, "RENEW_DEPOT_CONTENTS");
	for (const char *marker : {"renewed", "loaded"}) {
		std::map<uint, std::string> v = ByIndex(ListingBefore(log, marker));
		ASSERT_EQ(v.size(), 8u) << marker;
		ASSERT_TRUE(v.count(1030) && v.count(1026)) << marker;
		EXPECT_EQ(Field(v[1031], "head"), "1030") << marker;
		EXPECT_EQ(Field(v[1032], "head"), "1026") << marker;
		EXPECT_EQ(Field(v[1030], "engine"), std::to_string(new_engine)) << marker;
		EXPECT_EQ(Field(v[1030], "unit"), "1") << marker;
		EXPECT_EQ(Field(v[1030], "name"), "Night Mail") << marker;
		EXPECT_EQ(Field(v[1026], "engine"), std::to_string(new_engine)) << marker;
		EXPECT_EQ(Field(v[1026], "unit"), "2") << marker;
		for (uint w : {1024u, 1025u})
			EXPECT_EQ(Field(v[w], "head"), "1030") << marker;
		for (uint w : {1028u, 1029u})
			EXPECT_EQ(Field(v[w], "head"), "1026") << marker;
	}

	/* Started from the depot, stopped by the list. */
	EXPECT_EQ(DoResult(log, "HALT_RESUME_MANY", 0).substr(0, 2), "ok");
	EXPECT_EQ(DoResult(log, "HALT_RESUME_MANY", 1).substr(0, 2), "ok");
	for (const auto &[marker, stopped] : {std::pair<const char *, bool>{"started", false}, {"stopped", true}}) {
		std::map<uint, std::string> v = ByIndex(ListingBefore(log, marker));
		for (uint head : {1026u, 1030u}) {
			uint status = (uint)std::stoul(Field(v[head], "status"), nullptr, 16);
			EXPECT_EQ((status & 0x02) != 0, stopped) << marker << " " << v[head];
		}
	}
	std::map<uint, std::string> still = ByIndex(ListingBefore(log, "stopped"));
	EXPECT_NE(Field(still[1026], "tile"), "9,20") << "the clone left the depot";
	EXPECT_EQ(Field(still[1026], "speed"), "0");
	EXPECT_EQ(Field(still[1030], "track"), "0x80") << "the other waited in the depot";

	/* The explosion: one small one where the track was, gone 100 ticks later (with every other effect). */
	auto explosions = [&](const std::string &marker) {
		std::vector<std::string> out;
		for (const std::string &l : ListingBefore(log, marker)) {
			if (Field(l, "type") == "effect" && Field(l, "subtype") == "0x07") out.push_back(l);
		}
		return out;
	};
	std::vector<std::string> boom = explosions("demolished");
	ASSERT_EQ(boom.size(), 1u);
	EXPECT_EQ(Field(boom[0], "pos").substr(0, 8), "648,648,");
	EXPECT_TRUE(explosions("later").empty());
	for (const std::string &l : ListingBefore(log, "later"))
		EXPECT_NE(Field(l, "type"), "effect") << l;
	std::vector<std::string> states = LinesStarting(log, "state vehicles ");

	/* The liveries: the same still scene twice, then only the train changes. */

	Bmp a, b, c;
	ASSERT_TRUE(corvane_test::ReadBmp(game.Read("a.bmp"), &a));
	ASSERT_TRUE(corvane_test::ReadBmp(game.Read("b.bmp"), &b));
	ASSERT_TRUE(corvane_test::ReadBmp(game.Read("c.bmp"), &c));
	EXPECT_EQ(corvane_test::CountDiffering(a, b, 0, 0, a.width, a.height), 0);
	const int cx = a.width / 2, cy = a.height / 2;
	EXPECT_GT(corvane_test::CountDiffering(b, c, cx - 60, cy - 40, cx + 60, cy + 40), 20) << "the followed train is recoloured";
	const int total = corvane_test::CountDiffering(b, c, 0, 30, a.width, a.height - 30);
	EXPECT_EQ(total, corvane_test::CountDiffering(b, c, cx - 120, cy - 70, cx + 120, cy + 70)) << "nothing else changes";

	/* The landing: the train in the depot beside the line breaks down, the wreck clears a few line tiles, and the
	 * craft and its interceptor are gone in the end. */
	EXPECT_NE(std::find(log.begin(), log.end(), "disaster 4: started"), log.end());
	EXPECT_EQ(LinesStarting(log, "ERROR: disaster: the kind must be a number from 0 to 7").size(), 2u) << "kinds 8 and x are refused";
	bool broke_down = false;
	for (const std::string &l : LinesStarting(log, "vehicle 1030: "))
		broke_down |= Field(l, "breakdown") != "0";
	EXPECT_TRUE(broke_down);
	uint most_disasters = 0;
	for (const std::string &l : states)
		most_disasters = std::max<uint>(most_disasters, (uint)std::stoul(Field(l, "disasters")));
	EXPECT_EQ(most_disasters, 4u) << "the lander and the interceptor, each with its shadow";
	EXPECT_EQ(Field(states.back(), "disasters"), "0");
	std::vector<std::string> tiles = LinesStarting(log, "tile ");
	ASSERT_EQ(tiles.size(), 21u);
	EXPECT_EQ(Field(tiles[0], "type"), "railway") << "the depot with its train stands";
	uint cleared = 0;
	for (size_t i = 1; i < tiles.size(); i++)
		if (Field(tiles[i], "type") != "railway") cleared++;
	EXPECT_GE(cleared, 1u);
	EXPECT_LE(cleared, 6u);
}

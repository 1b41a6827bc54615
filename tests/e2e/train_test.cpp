/** @file train_test.cpp Whole-game run: trains of three speeds on a signalled loop, one on a dead-end line, two meeting head-on. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::LineField;
using corvane_test::LogLinesStarting;
using corvane_test::SplitLines;

namespace {

uint T(uint x, uint y)
{
	return y * 64 + x;
}

std::string Do(uint frame, const std::string &cmd, uint tile, uint p1, uint p2)
{
	return std::to_string(frame) + " do " + cmd + " " + std::to_string(tile) + " " + std::to_string(p1) + " " + std::to_string(p2) + "\n";
}

struct Pos {
	int x, y;
};
Pos TileOf(const std::string &line)
{
	std::string t = LineField(line, "tile");
	size_t comma = t.find(',');
	if (comma == std::string::npos) return {-1, -1};
	return {std::stoi(t.substr(0, comma)), std::stoi(t.substr(comma + 1))};
}

const char *const CONFIG = "[patches]\nmap_x = 6\nmap_y = 6\nstarting_year = 1990\nrealistic_acceleration = false\nservint_trains = 0\n"
                           "[difficulty]\nvehicle_breakdowns = 0\n";

} // namespace

TEST(TrainWholeGame, ALoopADeadEndAndACrash)
{
	GameLayout game;
	game.Write("corvane.cfg", CONFIG);
	/* The engines on sale in this game: three basic-rail engines of different speeds (a multiheaded one takes two records). */
	auto list = game.RunScenario("0 script engines.log\n2 flatgame 1990\n3 engines\n4 end\n");
	ASSERT_TRUE(list.Succeeded()) << list.Describe();
	std::map<uint, std::pair<uint, uint>> by_speed; // speed -> engine, records
	for (const std::string &l : LogLinesStarting(game.Read("engines.log"), "engine ")) {
		if (LineField(l, "type") != "train" || LineField(l, "wagon") != "0" || LineField(l, "railtype") != "0") continue;
		if (LineField(l, "avail").find("FF") == std::string::npos) continue;
		uint e = (uint)std::stoul(l.substr(7, l.find(' ', 7) - 7));
		by_speed.emplace((uint)std::stoul(LineField(l, "speed")), std::make_pair(e, LineField(l, "multihead") == "1" ? 2u : 1u));
	}
	ASSERT_GE(by_speed.size(), 3u) << game.Read("engines.log");
	std::vector<uint> engines, records;
	for (auto it = by_speed.rbegin(); it != by_speed.rend() && engines.size() < 3; ++it) {
		engines.push_back(it->second.first);
		records.push_back(it->second.second);
	}
	/* The records of the six trains. */
	std::vector<uint> ids;
	uint next = 1024;
	for (uint i = 0; i < 6; i++) {
		ids.push_back(next);
		next += i < 3 ? records[i] : records[2];
	}
	auto id = [&](uint i) { return std::to_string(ids[i]); };

	std::string s = "0 script out.log\n2 flatgame 1990\n";
	/* A loop from (10, 10) to (40, 30), run clockwise on screen, with one-way signals cutting it into four blocks. */
	s += Do(10, "CMD_LAY_RAIL_LINE", T(11, 10), T(39, 10), 0);
	s += Do(10, "CMD_LAY_RAIL_LINE", T(11, 30), T(39, 30), 0);
	s += Do(10, "CMD_LAY_RAIL_LINE", T(10, 11), T(10, 29), 1 << 4);
	s += Do(10, "CMD_LAY_RAIL_LINE", T(40, 11), T(40, 29), 1 << 4);
	s += Do(10, "CMD_LAY_RAIL_PIECE", T(10, 10), 0, 3);
	s += Do(10, "CMD_LAY_RAIL_PIECE", T(40, 10), 0, 5);
	s += Do(10, "CMD_LAY_RAIL_PIECE", T(40, 30), 0, 2);
	s += Do(10, "CMD_LAY_RAIL_PIECE", T(10, 30), 0, 4);
	s += Do(10, "CMD_CONSTRUCT_RAIL_DEPOT", T(25, 9), 0, 1);
	s += Do(10, "CMD_LAY_RAIL_PIECE", T(25, 10), 0, 4);
	s += Do(11, "CMD_PLACE_SIGNAL", T(18, 10), 0, 0x40);
	s += Do(11, "CMD_PLACE_SIGNAL", T(40, 20), 1, 0x80);
	s += Do(11, "CMD_PLACE_SIGNAL", T(25, 30), 0, 0x80);
	s += Do(11, "CMD_PLACE_SIGNAL", T(10, 20), 1, 0x40);
	/* A dead-end line from a depot at (20, 45), and an unsignalled line between two depots facing each other. */
	s += Do(12, "CMD_CONSTRUCT_RAIL_DEPOT", T(20, 45), 0, 2);
	s += Do(12, "CMD_LAY_RAIL_LINE", T(21, 45), T(35, 45), 0);
	s += Do(12, "CMD_CONSTRUCT_RAIL_DEPOT", T(10, 55), 0, 2);
	s += Do(12, "CMD_LAY_RAIL_LINE", T(11, 55), T(40, 55), 0);
	s += Do(12, "CMD_CONSTRUCT_RAIL_DEPOT", T(41, 55), 0, 0);
	s += Do(13, "CMD_CHEAT_ADD_MONEY", 0, (uint)-5000000, 0);
	/* Three trains on the loop, one on the dead end, two head-on. */
	for (uint e : engines)
		s += Do(14, "CMD_BUY_RAIL_VEH", T(25, 9), e, 0);
	s += Do(14, "CMD_BUY_RAIL_VEH", T(20, 45), engines[2], 0);
	s += Do(14, "CMD_BUY_RAIL_VEH", T(10, 55), engines[2], 0);
	s += Do(14, "CMD_BUY_RAIL_VEH", T(41, 55), engines[2], 0);
	for (uint i = 0; i < 6; i++)
		s += Do(16, "CMD_HALT_RESUME_TRAIN", 0, ids[i], 0);
	s += Do(16, "CMD_OVERRIDE_TRAIN_SIGNAL", 0, ids[4], 0);
	s += Do(16, "CMD_OVERRIDE_TRAIN_SIGNAL", 0, ids[5], 0);
	/* Four months: 120 days of 74 ticks, sampled every 37 ticks. */
	const uint END = 16 + 120 * 74;
	for (uint f = 100; f <= END; f += 37) {
		for (uint i = 0; i < 6; i++)
			s += std::to_string(f) + " vehicle " + id(i) + "\n";
	}
	s += "600 screenshot\n";
	s += std::to_string(END + 1) + " screenshot\n";
	s += std::to_string(END + 2) + " end\n";
	auto r = game.RunScenario(s, {}, {}, 900);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string log = game.Read("out.log");
	for (const std::string &l : LogLinesStarting(log, "do "))
		EXPECT_NE(l.find(": ok "), std::string::npos) << l;

	/* The loop trains stay on the loop (or in its depot), never crash, stand at red signals and move on again. */
	std::map<uint, std::set<int>> sides;
	std::map<uint, int> stands, samples;
	for (uint v = 0; v < 3; v++) {
		for (const std::string &l : LogLinesStarting(log, "vehicle " + id(v) + ":")) {
			Pos p = TileOf(l);
			bool on_loop = ((p.y == 10 || p.y == 30) && p.x >= 10 && p.x <= 40) || ((p.x == 10 || p.x == 40) && p.y >= 10 && p.y <= 30) ||
			               (p.x == 25 && p.y == 9);
			EXPECT_TRUE(on_loop) << l;
			EXPECT_EQ(std::stoul(LineField(l, "status"), nullptr, 16) & 0x80, 0u) << l;
			if (p.y == 10) sides[v].insert(0);
			if (p.x == 40) sides[v].insert(1);
			if (p.y == 30) sides[v].insert(2);
			if (p.x == 10) sides[v].insert(3);
			samples[v]++;
			if (LineField(l, "speed") == "0" && LineField(l, "track") != "0x80") stands[v]++;
		}
		EXPECT_EQ(sides[v].size(), 4u) << "train " << v << " goes round";
	}
	EXPECT_GT(stands[0] + stands[1] + stands[2], 0) << "somebody waits at a red signal";

	/* The dead-end train turns at the end of its line and never passes it. */
	int furthest = 0;
	bool back = false;
	for (const std::string &l : LogLinesStarting(log, "vehicle " + id(3) + ":")) {
		Pos p = TileOf(l);
		EXPECT_EQ(p.y, 45) << l;
		EXPECT_LE(p.x, 35) << l;
		if (p.x == 35) furthest = 35;
		if (furthest == 35 && p.x < 30) back = true;
		EXPECT_EQ(std::stoul(LineField(l, "status"), nullptr, 16) & 0x80, 0u) << l;
	}
	EXPECT_EQ(furthest, 35);
	EXPECT_TRUE(back);

	/* The running cost is the same every ten days (370 ticks, ten samples): the profit falls by steps of one size. */
	std::vector<long> profit;
	for (const std::string &l : LogLinesStarting(log, "vehicle " + id(0) + ":"))
		profit.push_back(std::stol(LineField(l, "profit")));
	ASSERT_GT(profit.size(), 100u);
	std::set<long> steps;
	for (size_t i = 40; i + 10 < profit.size(); i += 10)
		steps.insert(profit[i] - profit[i + 10]);
	EXPECT_LE(steps.size(), 2u) << "whole days fall into ten-day windows by one at most";
	EXPECT_GT(*steps.begin(), 0);
	if (steps.size() == 2) {
		EXPECT_LE(*steps.rbegin() - *steps.begin(), *steps.begin() / 9 + 1);
	}

	/* The head-on pair crashes, burns and is gone about 4500 ticks later. */
	int crashed_at = -1, gone_at = -1;
	std::vector<std::string> e = LogLinesStarting(log, "vehicle " + id(4) + ":");
	for (size_t i = 0; i < e.size(); i++) {
		bool present = e[i].find(": none") == std::string::npos;
		if (crashed_at < 0 && present && (std::stoul(LineField(e[i], "status"), nullptr, 16) & 0x80)) crashed_at = (int)i;
		if (gone_at < 0 && e[i].find(": none") != std::string::npos) gone_at = (int)i;
	}
	ASSERT_GE(crashed_at, 0) << "they collide";
	ASSERT_GE(gone_at, 0) << "and are cleared away";
	int ticks = (gone_at - crashed_at) * 37;
	EXPECT_GE(ticks, 4400);
	EXPECT_LE(ticks, 4600);
}

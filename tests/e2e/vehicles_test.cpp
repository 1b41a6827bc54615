/** @file vehicles_test.cpp Whole-game runs: the engine models of a new game, kept through a save and a load, and the vehicle listing. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::SplitLines;

namespace {

/** The lines of a directive's block in the console log: its header line and the lines starting with @p item after it. */
std::vector<std::string> Block(const std::vector<std::string> &log, const std::string &header, const std::string &item, size_t nth = 0)
{
	std::vector<std::string> out;
	size_t seen = 0;
	for (size_t i = 0; i < log.size(); i++) {
		if (log[i].rfind(header, 0) != 0) continue;
		if (seen++ != nth) continue;
		out.push_back(log[i]);
		for (size_t j = i + 1; j < log.size() && log[j].rfind(item, 0) == 0; j++)
			out.push_back(log[j]);
		break;
	}
	return out;
}

/** The value of "key=" in a listing line. */
std::string Field(const std::string &line, const std::string &key)
{
	size_t p = line.find(" " + key + "=");
	if (p == std::string::npos) return "";
	p += key.size() + 2;
	return line.substr(p, line.find(' ', p) - p);
}

} // namespace

TEST(VehiclesWholeGame, EnginesOfA1990GameSurviveASaveAndALoad)
{
	GameLayout game;
	game.Write("corvane.cfg", "[patches]\nmap_x = 6\nmap_y = 6\nstarting_year = 1990\n");
	auto r = game.RunScenario("0 script out.log\n"
	                          "0 newgame 4242\n"
	                          "3 engines\n"
	                          "3 vehicles\n"
	                          "3 save engines\n"
	                          "4 load engines\n"
	                          "8 engines\n"
	                          "8 resetengines\n"
	                          "9 engines\n"
	                          "9 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::vector<std::string> log = SplitLines(game.Read("out.log"));

	std::vector<std::string> before = Block(log, "engines today=", "engine ");
	ASSERT_EQ(before.size(), 257u) << "a header and 256 engines";
	EXPECT_EQ(before[0].rfind("engines today=", 0), 0u);
	EXPECT_EQ(Field(before[0], "climate"), "0");

	/* The first steam engines have retired by 1990, a diesel of 1965 is on sale, maglevs are still to come. */
	EXPECT_EQ(Field(before[1], "avail"), "0x00") << before[1];
	EXPECT_EQ(Field(before[1], "type"), "train");
	EXPECT_EQ(Field(before[13], "avail"), "0xFF") << before[13];
	EXPECT_EQ(Field(before[13], "traction"), "1");
	EXPECT_EQ(Field(before[85], "avail"), "0x00") << before[85];
	EXPECT_EQ(Field(before[85], "railtype"), "3");
	EXPECT_EQ(Field(before[85], "flags"), "0x00");
	EXPECT_EQ(Field(before[31], "wagon"), "1") << before[31];
	EXPECT_EQ(Field(before[117], "type"), "road");
	EXPECT_EQ(Field(before[205], "type"), "ship");
	EXPECT_EQ(Field(before[216], "type"), "aircraft");
	EXPECT_NE(before[1].find("name=Kestrel 2-4-0"), std::string::npos) << before[1];

	std::vector<std::string> vehicles = Block(log, "vehicles today=", "vehicle ");
	/* The passes of the tile loop that settle a new world may have left the smoke of its industries. */
	std::erase_if(vehicles, [](const std::string &l) { return l.find(" type=effect ") != std::string::npos; });
	ASSERT_EQ(vehicles.size(), 1u) << "a new game has no vehicles";

	/* The loaded game lists the same models; the set-up again draws them anew. */
	std::vector<std::string> loaded = Block(log, "engines today=", "engine ", 1);
	EXPECT_EQ(loaded, before);
	std::vector<std::string> reset = Block(log, "engines today=", "engine ", 2);
	ASSERT_EQ(reset.size(), 257u);
	EXPECT_EQ(Field(reset[13], "avail"), "0xFF");
}

TEST(VehiclesWholeGame, TheSameSeedGivesTheSameEngines)
{
	std::vector<std::string> listings[2];
	for (int run = 0; run < 2; run++) {
		GameLayout game;
		game.Write("corvane.cfg", "[patches]\nmap_x = 6\nmap_y = 6\nstarting_year = 1990\n");
		auto r = game.RunScenario("0 script out.log\n0 newgame 77\n3 engines\n3 end\n");
		ASSERT_TRUE(r.Succeeded()) << r.Describe();
		listings[run] = Block(SplitLines(game.Read("out.log")), "engines today=", "engine ");
	}
	ASSERT_EQ(listings[0].size(), 257u);
	EXPECT_EQ(listings[0], listings[1]);
}

namespace {

/** The first line starting with @p prefix, or "". */
std::string OneLineOf(const std::vector<std::string> &log, const std::string &prefix)
{
	for (const std::string &l : log) {
		if (l.rfind(prefix, 0) == 0) return l;
	}
	return "";
}

/** The lines starting with @p prefix. */
std::vector<std::string> Starting(const std::vector<std::string> &log, const std::string &prefix)
{
	std::vector<std::string> out;
	for (const std::string &l : log) {
		if (l.rfind(prefix, 0) == 0) out.push_back(l);
	}
	return out;
}

const char CONFIG_1990[] = "[patches]\nmap_x = 6\nmap_y = 6\nstarting_year = 1990\n";

} // namespace

TEST(VehiclesWholeGame, DepotsElectrifyAndAPausedSaveRunsOnAsTheUnsavedGame)
{
	GameLayout game;
	game.Write("corvane.cfg", CONFIG_1990);
	auto a = game.RunScenario("0 script out.log\n"
	                          "0 flatgame 1990\n"
	                          "2 engines\n"
	                          "2 do CONSTRUCT_RAIL_DEPOT 20,20 0 1\n"
	                          "2 do BUY_RAIL_VEH 20,20 84 0\n"
	                          "2 tile 20 20\n"
	                          "2 do CHANGE_RAIL_TYPE 20,20 20,20 1\n"
	                          "2 tile 20 20\n"
	                          "2 do CONSTRUCT_RAIL_DEPOT 22,20 3 7\n"
	                          "3 do PAUSE_GAME 0 1\n"
	                          "3 engines\n"
	                          "3 save paused\n"
	                          "4 do PAUSE_GAME 0 0\n"
	                          "104 engines\n"
	                          "104 vehicles\n"
	                          "104 state\n"
	                          "104 end\n");
	ASSERT_TRUE(a.Succeeded()) << a.Describe();
	std::vector<std::string> log_a = SplitLines(game.Read("out.log"));

	/* A maglev of 2015 is not on sale in 1990, and cannot be bought. */
	std::vector<std::string> engines = Block(log_a, "engines today=", "engine ");
	ASSERT_EQ(engines.size(), 257u);
	EXPECT_EQ(Field(engines[85], "avail"), "0x00");
	EXPECT_EQ(Starting(log_a, "do BUY_RAIL_VEH: failed").size(), 1u);

	/* The depot stands with its record and goes electric. */
	std::vector<std::string> builds = Starting(log_a, "do CONSTRUCT_RAIL_DEPOT: ");
	ASSERT_EQ(builds.size(), 2u);
	EXPECT_NE(builds[0].find(": ok "), std::string::npos) << builds[0];
	EXPECT_NE(builds[1].find(": failed"), std::string::npos) << "a bad entrance: " << builds[1];
	std::vector<std::string> tiles = Starting(log_a, "tile 20,20:");
	ASSERT_EQ(tiles.size(), 2u);
	EXPECT_NE(tiles[0].find("type=railway"), std::string::npos) << tiles[0];
	EXPECT_NE(tiles[0].find("m3=0x00"), std::string::npos) << tiles[0];
	EXPECT_NE(tiles[0].find("m5=0xC1"), std::string::npos) << tiles[0];
	EXPECT_NE(tiles[1].find("m3=0x01"), std::string::npos) << tiles[1];
	EXPECT_NE(OneLineOf(log_a, "do CHANGE_RAIL_TYPE: ok"), "");
	EXPECT_NE(OneLineOf(log_a, "state stations=").find(" depots=1 "), std::string::npos) << OneLineOf(log_a, "state stations=");

	/* The saved game, loaded, lists the same models and runs the next 100 ticks as the unsaved game did. */
	GameLayout again;
	again.Write("corvane.cfg", CONFIG_1990);
	again.Write("save/paused.sav", game.Read("save/paused.sav"));
	auto b = again.RunScenario("0 script out.log\n"
	                           "2 load paused\n"
	                           "102 engines\n"
	                           "102 vehicles\n"
	                           "102 state\n"
	                           "102 end\n");
	ASSERT_TRUE(b.Succeeded()) << b.Describe();
	std::vector<std::string> log_b = SplitLines(again.Read("out.log"));
	std::vector<std::string> saved_engines = Block(log_a, "engines today=", "engine ", 1);
	std::vector<std::string> after_a = Block(log_a, "engines today=", "engine ", 2);
	std::vector<std::string> after_b = Block(log_b, "engines today=", "engine ");
	ASSERT_EQ(after_b.size(), 257u);
	EXPECT_EQ(after_b, after_a);
	EXPECT_EQ(std::vector<std::string>(after_b.begin() + 1, after_b.end()),
	          std::vector<std::string>(saved_engines.begin() + 1, saved_engines.end()))
	    << "the models are as they were saved";
	EXPECT_EQ(Block(log_b, "vehicles today=", "vehicle "), Block(log_a, "vehicles today=", "vehicle "));
	ASSERT_GE(Starting(log_a, "state ").size(), 4u);
	EXPECT_EQ(Starting(log_b, "state "), Starting(log_a, "state "));
}

/* A stopped train in its depot ages by exactly eight days of decay and one depreciation in eight days; electrifying the
 * depot with the train inside is allowed; once started it runs out, turns at the line's end and is serviced when it comes
 * back into the depot. */
TEST(VehiclesWholeGame, AStoppedTrainAgesAndAStartedOneIsServicedOnItsReturn)
{
	GameLayout game;
	game.Write("corvane.cfg", CONFIG_1990);
	auto r = game.RunScenario("0 script out.log\n"
	                          "0 flatgame 1990\n"
	                          "1 do CHEAT_ADD_MONEY 0 -1000000\n"
	                          "2 engines\n"
	                          "2 do CONSTRUCT_RAIL_DEPOT 20,20 0 1\n"
	                          "2 do LAY_RAIL_LINE 20,21 20,26 16\n"
	                          "2 do BUY_RAIL_VEH 20,20 12 0\n"
	                          "3 vehicle 1024\n"
	                          "4 do CHANGE_RAIL_TYPE 20,20 20,20 1\n"
	                          "4 tile 20 20\n"
	                          "595 vehicle 1024\n"
	                          "600 do HALT_RESUME_TRAIN 0 1024 0\n"
	                          "700 vehicle 1024\n"
	                          "1500 vehicle 1024\n"
	                          "1500 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::vector<std::string> log = SplitLines(game.Read("out.log"));

	std::vector<std::string> engines = Block(log, "engines today=", "engine ");
	ASSERT_EQ(engines.size(), 257u);
	const int decay = std::stoi(Field(engines[13], "decay"));
	EXPECT_EQ(Field(engines[13], "avail"), "0xFF") << "engine 12 is on sale in 1990";

	std::vector<std::string> seen = Starting(log, "vehicle 1024:");
	ASSERT_EQ(seen.size(), 4u);
	EXPECT_NE(seen[0].find("name=\"Train 1\""), std::string::npos) << seen[0];
	EXPECT_NE(OneLineOf(log, "do CHANGE_RAIL_TYPE: ok"), "") << "a depot with a train inside is electrified";
	EXPECT_NE(OneLineOf(log, "tile 20,20:").find("m3=0x01"), std::string::npos);

	/* Eight days stopped: eight times the decay, and the value drops by one 256th once. */
	const int rel0 = std::stoi(Field(seen[0], "reliability")), value0 = std::stoi(Field(seen[0], "value"));
	EXPECT_EQ(std::stoi(Field(seen[1], "age")), 8);
	EXPECT_EQ(std::stoi(Field(seen[1], "reliability")), rel0 - 8 * decay);
	EXPECT_EQ(std::stoi(Field(seen[1], "value")), value0 - (value0 >> 8));

	/* Out on the line, then back through the depot: serviced again, later than when it set off. */
	EXPECT_EQ(Field(seen[2], "status"), "0x08") << "running and visible: " << seen[2];
	EXPECT_NE(Field(seen[2], "tile"), "20,20") << seen[2];
	EXPECT_GT(std::stoi(Field(seen[3], "service")), std::stoi(Field(seen[2], "service"))) << seen[3];
}

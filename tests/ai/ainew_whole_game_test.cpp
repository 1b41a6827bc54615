/** @file ainew_whole_game_test.cpp Whole games with the second computer player: two companies build road routes that earn, and start over
 * after a load. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace corvane_test;

namespace {

/** The vehicle index of a "vehicle N: ..." line. */
std::string VehicleIndex(const std::string &line)
{
	size_t start = std::string("vehicle ").size();
	return line.substr(start, line.find(':') - start);
}

} // namespace

TEST(AiNewWholeGame, TwoCompaniesBuildRoadRoutesThatEarnAndStartOverAfterALoad)
{
	GameLayout game;
	std::string script = "1 script ainew.log\n"
	                     "1 patch map_x 8\n"
	                     "1 patch map_y 8\n"
	                     "1 do CMD_SET_DIFFICULTY 0 7 4\n"
	                     "2 newgame 4848\n"
	                     "4 patch ainew_active 1\n"
	                     "5 do CMD_MANAGE_COMPANY 0 1 0\n"
	                     "5 do CMD_MANAGE_COMPANY 0 1 0\n";
	for (uint f = 500; f <= 54000; f += 500)
		script += std::to_string(f) + " ai 1\n" + std::to_string(f) + " ai 2\n";
	script += "54000 vehicles\n"
	          "54001 save ainew2y\n"
	          "54002 end\n";
	RunResult r = game.RunScenario(script, {}, {}, 600);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	const std::string log = game.Read("ainew.log");

	for (const char *c : {"1", "2"}) {
		std::set<std::string> states;
		bool built = false;
		for (const std::string &l : LogLinesStarting(log, std::string("ai ") + c + ": ")) {
			EXPECT_EQ(LineField(l, "player"), "second");
			states.insert(LineField(l, "state"));
			/* A route found, laid to its end and given vehicles. */
			built |= std::stoi(LineField(l, "route_length")) >= 3 && LineField(l, "build_position") == "-2" &&
			         std::stoi(LineField(l, "bought")) > 0;
		}
		EXPECT_TRUE(states.count("2")) << "company " << c << " never paused between routes";
		EXPECT_GT(states.size(), 2u) << "company " << c;
		EXPECT_TRUE(built) << "company " << c;
	}

	/* Road vehicles only, and in each company some that earned this year. */
	std::map<std::string, std::vector<std::string>> fleet;
	std::map<std::string, uint> earning;
	for (const std::string &l : LogLinesStarting(log, "vehicle ")) {
		std::string owner = LineField(l, "owner"), type = LineField(l, "type");
		if (owner != "1" && owner != "2") continue;
		if (type == "effect") continue;
		EXPECT_EQ(type, "road") << l;
		fleet[owner].push_back(VehicleIndex(l));
		if (std::stol(LineField(l, "profit")) > 0) earning[owner]++;
	}
	for (const char *c : {"1", "2"}) {
		EXPECT_GE(fleet[c].size(), 2u) << "company " << c;
		EXPECT_GT(earning[c], 0u) << "company " << c;
	}

	/* Loaded: both companies start over from their first state, with nothing of the route they were on; the
	 * vehicles shuttle between two stops of their own, sharing their orders. */
	std::string load = "1 script load.log\n2 load ainew2y\n3 ai 1\n3 ai 2\n";
	for (const auto &[owner, vehicles] : fleet)
		for (const std::string &v : vehicles)
			load += "3 orders " + v + "\n";
	load += "3000 ai 1\n3000 ai 2\n3001 end\n";
	RunResult l = game.RunScenario(load, {}, {}, 300);
	ASSERT_TRUE(l.Succeeded()) << l.Describe();
	const std::string loaded = game.Read("load.log");
	for (const char *c : {"1", "2"}) {
		std::vector<std::string> turns = LogLinesStarting(loaded, std::string("ai ") + c + ": ");
		ASSERT_EQ(turns.size(), 2u) << loaded;
		EXPECT_TRUE(LineField(turns[0], "state") == "0" || LineField(turns[0], "state") == "1") << turns[0];
		EXPECT_EQ(LineField(turns[0], "route_length"), "0");
		EXPECT_EQ(LineField(turns[0], "bought"), "0");
	}
	for (const auto &[owner, vehicles] : fleet) {
		uint shared = 0;
		for (const std::string &v : vehicles) {
			std::vector<std::string> head = LogLinesStarting(loaded, "orders " + v + ": ");
			ASSERT_EQ(head.size(), 1u) << v;
			if (std::stoul(LineField(head[0], "shared")) >= 2) shared++;
			std::set<std::string> stops;
			for (const std::string &o : LogLinesStarting(loaded, "orders " + v + " #")) {
				std::string order = o.substr(o.find(": ") + 2);
				if (order.rfind("1/", 0) == 0) stops.insert(order.substr(order.rfind('/') + 1));
			}
			EXPECT_EQ(stops.size(), 2u) << "vehicle " << v;
		}
		EXPECT_GT(shared, 0u) << "company " << owner;
	}
}

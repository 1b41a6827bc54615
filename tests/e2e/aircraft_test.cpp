/** @file aircraft_test.cpp Whole-game run: a plane flies between two airports, is saved in flight and lands after the load. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using corvane_test::GameLayout;
using corvane_test::LineField;
using corvane_test::LogLinesStarting;
using corvane_test::SplitLines;

namespace {

// An empty field gives 0xFFFFFFFF, which lies outside both ranges of IsTerminalState. Text that is
// no number makes std::stoul throw, which fails the test.
uint Number(const std::string &line, const std::string &name)
{
	std::string f = LineField(line, name);
	return f.empty() ? 0xFFFFFFFFu : (uint)std::stoul(f);
}

/** The first aircraft of the engine list that the company may buy. */
uint FirstAircraftEngine(const std::string &log)
{
	// The number starts at index 7, behind "engine ", and runs to the next space: in "engine 12
	// type=..." that space is at 9, so two characters are taken.
	for (const std::string &l : LogLinesStarting(log, "engine ")) {
		if (LineField(l, "type") == "aircraft" && LineField(l, "avail").find("FF") != std::string::npos) {
			return (uint)std::stoul(l.substr(7, l.find(' ', 7) - 7));
		}
	}
	// Zero stands for none found; both tests assert against it before they put the number into a
	// script.
	return 0;
}

// The flying state 14 lies outside both ranges, so a plane still in the air never counts as
// arrived.
bool IsTerminalState(uint state)
{
	return (state >= 2 && state <= 9) || (state >= 19 && state <= 22);
}

const char *const CONFIG = "[patches]\nmap_x = 6\nmap_y = 6\nstarting_year = 1956\nservint_aircraft = 0\n"
                           "[difficulty]\nvehicle_breakdowns = 0\n";
// These lines belong to frames 2 and 3, so they go behind the script line of frame 0 and before
// the commands from frame 4 on.
const char *const SETUP = "2 flatgame 2202\n3 patch servint_aircraft 0\n";

} // namespace

TEST(AircraftWholeGame, APlaneFliesBetweenTwoAirportsAndLandsAfterALoad)
{
	// All three runs share this layout: the engine number read from the first log goes into the
	// second script, and the third loads the save the second wrote.
	GameLayout game;
	game.Write("corvane.cfg", CONFIG);
	auto list = game.RunScenario(std::string("0 script engines.log\n") + SETUP + "4 engines\n5 end\n");
	ASSERT_TRUE(list.Succeeded()) << list.Describe();
	const uint engine = FirstAircraftEngine(game.Read("engines.log"));
	ASSERT_NE(engine, 0u) << game.Read("engines.log");

	std::string script = std::string("0 script flight.log\n") + SETUP;
	script += "6 do CMD_CONSTRUCT_AIRPORT 6,6 3 0\n"; // not built before 1980
	script += "6 do CMD_CONSTRUCT_AIRPORT 6,6 1 0\n";
	script += "6 do CMD_CONSTRUCT_AIRPORT 36,20 1 0\n";
	// The amount is 2^32 - 5,000,000, which is -5,000,000 in 32 bits. The command takes a positive
	// amount away, so a negative one adds money.
	script += "7 do CMD_CHEAT_ADD_MONEY 0 4289967296 0\n"; // five million for an aircraft of these prices
	script += "8 do CMD_BUILD_AIRCRAFT 11,6 " + std::to_string(engine) + " 0\n";
	script += "8 do CMD_INSERT_ORDER 0 1024 1\n";
	// 66560 is 65536 + 1024, order position 1 of vehicle 1024; 65537 is 65536 + 1, the same kind
	// of order for station 1. The line before has zero in both upper halves: position 0, station
	// 0.
	script += "8 do CMD_INSERT_ORDER 0 66560 65537\n";
	script += "8 do CMD_HALT_RESUME_AIRCRAFT 0 1024 0\n";
	for (uint f = 100; f < 16000; f += 100)
		script += std::to_string(f) + " vehicle 1024\n";
	// The last sample is taken in the frame of the save and ahead of it, so it describes the plane
	// as saved.
	script += "16000 vehicle 1024\n16000 save flight\n16001 end\n";
	auto run = game.RunScenario(script);
	ASSERT_TRUE(run.Succeeded()) << run.Describe();
	const std::string log = game.Read("flight.log");

	std::vector<std::string> results = LogLinesStarting(log, "do ");
	// Three airports, the money, the aircraft, two orders and the start make eight; only the first
	// airport must be refused.
	ASSERT_EQ(results.size(), 8u) << log;
	EXPECT_NE(results[0].find("failed"), std::string::npos) << results[0];
	for (size_t i = 1; i < results.size(); i++)
		EXPECT_NE(results[i].find(": ok"), std::string::npos) << results[i];

	std::vector<std::string> samples = LogLinesStarting(log, "vehicle 1024:");
	// Frames 100 to 15900 in steps of 100 give 159 samples, and frame 16000 adds the last.
	ASSERT_EQ(samples.size(), 160u) << log;
	/* The plane loads at its first airport, flies high over the way and ends in a terminal of the second. */
	std::vector<uint> last_stations;
	bool high = false, at_second = false;
	for (const std::string &l : samples) {
		ASSERT_NE(l.find(" air: "), std::string::npos) << l;
		uint last = Number(l, "last_station");
		// 65535 means no station visited yet, and repeats are dropped: 65535, 0, 0, 1 leaves 0, 1.
		if (last != 65535 && (last_stations.empty() || last_stations.back() != last)) last_stations.push_back(last);
		if (Number(l, "state") == 14 && Number(l, "z") >= 150) high = true;
		// The high flight must come in the same or an earlier sample, so standing at the first
		// airport before take-off can't pass for the arrival.
		if (high && Number(l, "target") == 1 && IsTerminalState(Number(l, "state"))) at_second = true;
	}
	// This has to stop the test here, since the next lines read the first two entries.
	ASSERT_GE(last_stations.size(), 2u) << log;
	EXPECT_EQ(last_stations[0], 0u);
	EXPECT_EQ(last_stations[1], 1u);
	EXPECT_TRUE(high) << log;
	EXPECT_TRUE(at_second) << log;

	/* Saved on its way: after the load it goes on from where it was to the other airport and loads there. */
	const std::string &saved = samples.back();
	const uint left_at = Number(saved, "last_station");
	std::string resume = "0 script resume.log\n1 load flight\n2 vehicle 1024\n";
	for (uint f = 100; f < 12000; f += 100)
		resume += std::to_string(f) + " vehicle 1024\n";
	resume += "12001 end\n";
	auto again = game.RunScenario(resume);
	ASSERT_TRUE(again.Succeeded()) << again.Describe();
	std::vector<std::string> after = LogLinesStarting(game.Read("resume.log"), "vehicle 1024:");
	ASSERT_FALSE(after.empty()) << game.Read("resume.log");
	// Everything from " air: " to the line's end must survive the load unchanged; pos is compared
	// by itself.
	EXPECT_EQ(after[0].substr(after[0].find(" air: ")), saved.substr(saved.find(" air: ")));
	EXPECT_EQ(LineField(after[0], "pos"), LineField(saved, "pos"));
	bool arrived = false;
	for (const std::string &l : after) {
		uint last = Number(l, "last_station");
		// A terminal counts only once last_station has changed from its value in the save, so a
		// return to the same airport is no arrival.
		if (last != left_at && last != 65535 && IsTerminalState(Number(l, "state"))) arrived = true;
	}
	EXPECT_TRUE(arrived) << "saved as: " << saved << "\n" << game.Read("resume.log");
}

/* An aircraft saved in flight, its state or position then damaged in the file: the load fails with a message. */
TEST(AircraftWholeGame, ADamagedAircraftFailsTheLoadAndTheGameGoesOn)
{
	GameLayout game;
	// Without compression the aircraft's bytes stand in the file as they are and can be found and
	// changed below.
	game.Write("corvane.cfg", std::string(CONFIG) + "[misc]\nsavegame_format = none\n");
	auto list = game.RunScenario(std::string("0 script engines.log\n") + SETUP + "4 engines\n5 end\n");
	ASSERT_TRUE(list.Succeeded()) << list.Describe();
	const uint engine = FirstAircraftEngine(game.Read("engines.log"));
	ASSERT_NE(engine, 0u);

	std::string script = std::string("0 script flight.log\n") + SETUP;
	script += "6 do CMD_CONSTRUCT_AIRPORT 6,6 1 0\n6 do CMD_CONSTRUCT_AIRPORT 36,20 1 0\n";
	script += "7 do CMD_CHEAT_ADD_MONEY 0 4289967296 0\n";
	script += "8 do CMD_BUILD_AIRCRAFT 11,6 " + std::to_string(engine) + " 0\n";
	script += "8 do CMD_INSERT_ORDER 0 1024 1\n8 do CMD_INSERT_ORDER 0 66560 65537\n8 do CMD_HALT_RESUME_AIRCRAFT 0 1024 0\n";
	script += "1800 vehicle 1024\n1800 save good\n1801 end\n";
	auto run = game.RunScenario(script);
	ASSERT_TRUE(run.Succeeded()) << run.Describe();
	std::vector<std::string> sample = LogLinesStarting(game.Read("flight.log"), "vehicle 1024:");
	ASSERT_EQ(sample.size(), 1u) << game.Read("flight.log");
	const uint state = Number(sample[0], "state"), pos = Number(sample[0], "position"), target = Number(sample[0], "target");
	// The bytes searched for below are built from this sample, so the save must hold a plane in
	// flight.
	ASSERT_EQ(state, 14u) << sample[0];

	/* The aircraft's own fields in the vehicle chunk: crash counter, position, target, state, last position. */
	const std::string good = game.Read("save/good.sav");
	// The list keeps its zero bytes, where a C string would end at the first. The target has its
	// high byte first: target 1 in state 14 gives 0, 0, position, 0, 1, 14.
	std::string fields = {'\0', '\0', (char)pos, (char)(target >> 8), (char)target, (char)state};
	size_t at = good.find(fields);
	ASSERT_NE(at, std::string::npos);
	// A second match would leave it open which bytes are the aircraft's, and the changes could hit
	// something else.
	ASSERT_EQ(good.find(fields, at + 1), std::string::npos) << "the fields are not unique in the file";
	std::string bad_state = good, bad_pos = good;
	// Offset 5 is the state and offset 2 the position; each copy has one byte changed, so each
	// load fails for its own reason.
	bad_state[at + 5] = 30;
	bad_pos[at + 2] = (char)200;
	game.Write("save/badstate.sav", bad_state);
	game.Write("save/badpos.sav", bad_pos);

	// One run takes both refused files, with the good save loaded after each, so the last sample
	// also shows that a failed load doesn't spoil the next one.
	auto r = game.RunScenario("0 script after.log\n1 load badstate\n5 load good\n10 load badpos\n15 load good\n20 vehicle 1024\n21 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	EXPECT_NE(r.out.find("Load game failed: an aircraft is in an unknown airport state."), std::string::npos) << r.Describe();
	EXPECT_NE(r.out.find("Load game failed: an aircraft stands beyond the positions of its airport."), std::string::npos) << r.Describe();
	std::vector<std::string> after = LogLinesStarting(game.Read("after.log"), "vehicle 1024:");
	ASSERT_EQ(after.size(), 1u) << game.Read("after.log");
	EXPECT_EQ(after[0].substr(after[0].find(" air: ")), sample[0].substr(sample[0].find(" air: ")));
}

/** @file airport_machine_test.cpp Building airport state machines from rows, and their validation. */
#include "vehicle/airport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/** A machine built from rows, freed again at the end of the test. */
struct BuiltLayout {
	AirportFTAClass apc{};
	BuiltLayout(const std::vector<AirportStateRow> &rows, const uint8 *terminals = nullptr)
	{
		std::vector<AirportStateRow> r = rows;
		r.push_back({(uint8)MAX_ELEMENTS, 0, 0, 0});
		apc.terminal_groups = terminals;
		BuildAirportLayout(&apc, r.data());
	}
	~BuiltLayout() { FreeAirportLayout(&apc); }
};

/* A small sound machine: a hangar, a taxi position with a choice, a terminal and a holding circle. */
// clang-format off
const std::vector<AirportStateRow> kGood = {
	{0, HANGAR, BLOCK_NONE, 1},
	{1, HEADING_GROUP, 0x100, 0},
	{1, TERMINAL_1, 0x1, 2},
	{1, HEADING_ANY, 0, 3},
	{2, TERMINAL_1, 0x1, 1},
	{3, AIRBORNE, BLOCK_NONE, 4},
	{4, HEADING_ANY, BLOCK_NONE, 3},
};
// clang-format on

const uint8 kOneGroup[] = {1, 1};
const uint8 kTwoGroups[] = {2, 1, 1};

} // namespace

TEST(AirportMachine, RowsBecomeHeadsWithTheirAlternativesInOrder)
{
	BuiltLayout b(kGood, kOneGroup);
	ASSERT_EQ(b.apc.nofelements, 5);
	const AirportStateElement *e = &b.apc.layout[1];
	EXPECT_EQ(e->heading, HEADING_GROUP);
	ASSERT_NE(e->next, nullptr);
	EXPECT_EQ(e->next->heading, TERMINAL_1);
	EXPECT_EQ(e->next->block_mask, 0x1u);
	ASSERT_NE(e->next->next, nullptr);
	EXPECT_EQ(e->next->next->heading, HEADING_ANY);
	EXPECT_EQ(e->next->next->next_pos_id, 3);
	EXPECT_EQ(e->next->next->next, nullptr);
	EXPECT_EQ(b.apc.layout[4].next, nullptr);
	EXPECT_EQ(ValidateAirportMachine(&b.apc), MAX_ELEMENTS);
}

TEST(AirportMachine, NoMoreThanMaxElementsRowsAreRead)
{
	/* A table without its end row: only the first 255 rows count, one position each. */
	std::vector<AirportStateRow> rows;
	for (uint i = 0; i < 300; i++)
		rows.push_back({(uint8)(i % 255), HEADING_ANY, 0, 0});
	AirportFTAClass apc{};
	BuildAirportLayout(&apc, rows.data());
	EXPECT_EQ(apc.nofelements, 255);
	EXPECT_EQ(ValidateAirportMachine(&apc), MAX_ELEMENTS);
	FreeAirportLayout(&apc);
}

TEST(AirportMachine, ValidationNamesTheFirstBadPosition)
{
	struct Case {
		const char *what;
		std::vector<AirportStateRow> rows;
		const uint8 *terminals;
		uint bad;
	};
	auto with = [](uint index, AirportStateRow row) {
		std::vector<AirportStateRow> r = kGood;
		r[index] = row;
		return r;
	};
	auto inserted = [](uint index, AirportStateRow row) {
		std::vector<AirportStateRow> r = kGood;
		r.insert(r.begin() + index, row);
		return r;
	};
	const Case cases[] = {
	    {"heading above the last", with(4, {2, 23, 0x1, 1}), kOneGroup, 2},
	    {"next position out of range", with(6, {4, HEADING_ANY, BLOCK_NONE, 5}), kOneGroup, 4},
	    {"group choice alone", with(4, {2, HEADING_GROUP, 0x1, 0}), kOneGroup, 2},
	    {"positions out of order", with(0, {1, HANGAR, BLOCK_NONE, 1}), kOneGroup, 0},
	    {"any heading before another row", inserted(3, {1, HEADING_ANY, 0, 2}), kOneGroup, 1},
	    /* As an alternative, a group choice must name one of the airport's groups. */
	    {"group beyond the groups", inserted(3, {1, HEADING_GROUP, 0x200, 1}), kOneGroup, 1},
	    {"group choice without terminals", inserted(3, {1, HEADING_GROUP, 0x200, 0}), nullptr, 1},
	};
	for (const Case &c : cases) {
		BuiltLayout b(c.rows, c.terminals);
		EXPECT_EQ(ValidateAirportMachine(&b.apc), c.bad) << c.what;
	}
	/* The second group exists when there are two. */
	BuiltLayout two(inserted(3, {1, HEADING_GROUP, 0x200, 1}), kTwoGroups);
	EXPECT_EQ(ValidateAirportMachine(&two.apc), MAX_ELEMENTS);
}

TEST(AirportMachineDeathTest, ABadTableStopsTheBuild)
{
	std::vector<AirportStateRow> rows = kGood;
	rows[6].next_pos_id = 9;
	rows.push_back({(uint8)MAX_ELEMENTS, 0, 0, 0});
	AirportFTAClass apc{};
	EXPECT_DEATH(AirportFTAClass_Constructor(&apc, kOneGroup, nullptr, 3, AIRPORT_ALL_AIRCRAFT, rows.data(), nullptr, 0, 1, 1),
	             "ret == MAX_ELEMENTS");
	rows[6].next_pos_id = 3;
	EXPECT_DEATH(AirportFTAClass_Constructor(&apc, kOneGroup, nullptr, 5, AIRPORT_ALL_AIRCRAFT, rows.data(), nullptr, 0, 1, 1),
	             "entry_point < apc->nofelements");
	const uint8 eleven[] = {2, 6, 5};
	EXPECT_DEATH(AirportFTAClass_Constructor(&apc, eleven, nullptr, 3, AIRPORT_ALL_AIRCRAFT, rows.data(), nullptr, 0, 1, 1),
	             "nofterminals <= MAX_TERMINALS");
	EXPECT_DEATH(GetAirport(9), "Assertion .0. failed");
}

TEST(AirportMachine, TerminalCountsSumTheGroups)
{
	uint8 groups = 99;
	EXPECT_EQ(AirportGetTerminalCount(nullptr, &groups), 0u);
	EXPECT_EQ(groups, 0);
	const uint8 list[] = {2, 4, 4};
	EXPECT_EQ(AirportGetTerminalCount(list, &groups), 8u);
	EXPECT_EQ(groups, 2);
}

TEST(AirportMachine, RebuildingAndFreeingLeaveNothingBehind)
{
	/* The leak checker at exit sees any element a rebuild or the final free would lose. */
	BuildAirportStateMachines();
	BuildAirportStateMachines();
	FreeAirportStateMachines();
	FreeAirportStateMachines();
	BuildAirportStateMachines();
	EXPECT_EQ(GetAirport(7)->nofelements, 77);
}

TEST(AirportMachine, ValidTypesAreZeroToEightAndTheOilRig)
{
	for (uint type = 0; type < 256; type++)
		EXPECT_EQ(IsValidAirportType(type), type <= 8 || type == AIRPORT_OIL_RIG) << type;
}

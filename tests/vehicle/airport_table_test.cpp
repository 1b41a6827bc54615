/** @file airport_table_test.cpp The airport tables as built: counts, a checksum of every row and position, and the rules the aircraft code
 * relies on. */
#include "vehicle/airport.h"
#include "vehicle/airport_table.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

/** The types with moving data, in the order of the checks below. */
const uint kMovingTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, AIRPORT_OIL_RIG};

class AirportTables : public ::testing::Test {
  protected:
	void SetUp() override { BuildAirportStateMachines(); }
};

std::vector<const AirportStateElement *> Elements(const AirportFTAClass *apc, uint pos)
{
	std::vector<const AirportStateElement *> v;
	for (const AirportStateElement *e = &apc->layout[pos]; e != nullptr; e = e->next)
		v.push_back(e);
	return v;
}

uint CountRows(const AirportFTAClass *apc)
{
	uint n = 0;
	for (uint p = 0; p < apc->nofelements; p++)
		n += (uint)Elements(apc, p).size();
	return n;
}

std::vector<uint> List(const uint8 *groups)
{
	if (groups == nullptr) return {};
	return std::vector<uint>(groups, groups + 1 + groups[0]);
}

struct Fnv {
	uint32 h = 0x811C9DC5;
	void Byte(uint8 b) { h = (h ^ b) * 0x01000193; }
	void Le32(uint32 v)
	{
		for (uint i = 0; i < 4; i++)
			Byte((uint8)(v >> (8 * i)));
	}
};

} // namespace

TEST_F(AirportTables, EveryTypeHasItsSizeEntryHangarsGroupsAndCounts)
{
	struct Expected {
		uint type;
		uint tiles_x, tiles_y, entry, kinds;
		std::vector<uint> terminals, helipads;
		std::vector<std::pair<int, int>> hangars;
		uint positions, rows;
	};
	/* Types 4 and 7 have their hangars where their tile arrangements put the hangar tiles. */
	const Expected cases[] = {
	    {0, 4, 3, 16, AIRPORT_ALL_AIRCRAFT, {1, 2}, {}, {{3, 0}}, 22, 37},
	    {1, 6, 6, 19, AIRPORT_ALL_AIRCRAFT, {1, 3}, {}, {{5, 0}}, 25, 51},
	    {2, 1, 1, 7, AIRPORT_HELICOPTERS_ONLY, {}, {1, 1}, {}, 9, 14},
	    {3, 6, 6, 20, AIRPORT_ALL_AIRCRAFT, {1, 3}, {}, {{5, 0}}, 27, 47},
	    {4, 7, 7, 37, AIRPORT_ALL_AIRCRAFT, {2, 3, 3}, {1, 2}, {{0, 3}, {6, 1}}, 51, 123},
	    {5, 5, 4, 22, AIRPORT_ALL_AIRCRAFT, {1, 3}, {1, 2}, {{4, 0}}, 37, 94},
	    {6, 2, 2, 4, AIRPORT_HELICOPTERS_ONLY, {}, {1, 1}, {{1, 0}}, 18, 33},
	    {7, 9, 11, 43, AIRPORT_ALL_AIRCRAFT, {2, 4, 4}, {1, 2}, {{0, 5}, {8, 4}}, 77, 221},
	    {8, 4, 2, 25, AIRPORT_HELICOPTERS_ONLY, {}, {1, 3}, {{0, 0}}, 33, 72},
	    {AIRPORT_OIL_RIG, 1, 1, 7, AIRPORT_HELICOPTERS_ONLY, {}, {1, 1}, {}, 9, 14},
	};
	for (const Expected &c : cases) {
		SCOPED_TRACE(c.type);
		const AirportFTAClass *apc = GetAirport(c.type);
		EXPECT_EQ(apc->tiles_x, c.tiles_x);
		EXPECT_EQ(apc->tiles_y, c.tiles_y);
		EXPECT_EQ(apc->entry_point, c.entry);
		EXPECT_EQ(apc->aircraft_kinds, c.kinds);
		EXPECT_EQ(List(apc->terminal_groups), c.terminals);
		EXPECT_EQ(List(apc->helipad_groups), c.helipads);
		std::vector<std::pair<int, int>> hangars;
		for (uint i = 0; i < apc->hangar_count; i++)
			hangars.emplace_back(apc->hangar_offsets[i].x, apc->hangar_offsets[i].y);
		EXPECT_EQ(hangars, c.hangars);
		EXPECT_EQ(apc->nofelements, c.positions);
		EXPECT_EQ(CountRows(apc), c.rows);
	}
	/* The oil rig walks type 2's machine but stands elsewhere on its tile. */
	EXPECT_EQ(GetAirport(AIRPORT_OIL_RIG), GetAirport(2));
	EXPECT_NE(GetAirportMovingData(AIRPORT_OIL_RIG, 0)->off_x, GetAirportMovingData(2, 0)->off_x);
}

TEST_F(AirportTables, RowsAndPositionsMatchTheirTranscriptionChecksums)
{
	/* FNV-1a over every element in row order {position, heading, block (LE), next} and over every position's moving
	 * data {x (LE), y (LE), flags, facing}, taken from an independent reading of the source tables. Any edit of a
	 * row or a point changes its type's sum. */
	const uint32 rows_sum[NUM_AIRPORT_TYPES] = {0x8e16ea29, 0xad6f66a8, 0x7b5ccf90, 0x4fa4abac, 0x9279ebea,
	                                            0x2e8dea70, 0x258b3593, 0xbc872ba4, 0x8567bb89};
	const uint32 moving_sum[] = {0xb584037a, 0xbb385189, 0x8eac5816, 0xa55242c5, 0x07fcbe2e,
	                             0xb8cbf2ac, 0xd63144f4, 0xb52a2004, 0x4fc5eb18, 0xc224eb42};
	for (uint type = 0; type < NUM_AIRPORT_TYPES; type++) {
		const AirportFTAClass *apc = GetAirport(type);
		Fnv f;
		for (uint p = 0; p < apc->nofelements; p++) {
			for (const AirportStateElement *e : Elements(apc, p)) {
				f.Byte(e->pos_id);
				f.Byte(e->heading);
				f.Le32(e->block_mask);
				f.Byte(e->next_pos_id);
			}
		}
		EXPECT_EQ(f.h, rows_sum[type]) << "rows of type " << type;
	}
	for (uint i = 0; i < lengthof(kMovingTypes); i++) {
		uint type = kMovingTypes[i];
		Fnv f;
		for (uint p = 0; p < GetAirport(type)->nofelements; p++) {
			const AirportMovingData *md = GetAirportMovingData(type, p);
			f.Le32((uint32)md->off_x);
			f.Le32((uint32)md->off_y);
			f.Byte(md->move_flags);
			f.Byte(md->facing);
		}
		EXPECT_EQ(f.h, moving_sum[i]) << "moving data of type " << type;
	}
	/* Types without a definition have no positions. */
	for (uint type = NUM_AIRPORT_TYPES; type < AIRPORT_OIL_RIG; type++)
		EXPECT_EQ(_airport_moving_datas[type], nullptr) << type;
}

TEST_F(AirportTables, EveryMachinePassesValidation)
{
	for (uint type = 0; type < NUM_AIRPORT_TYPES; type++)
		EXPECT_EQ(ValidateAirportMachine(GetAirport(type)), MAX_ELEMENTS) << type;
}

TEST_F(AirportTables, OddRowsStayAsTheyAre)
{
	/* Type 8's hangar leads straight to position 8, type 7's position 36 back to 0. */
	const AirportStateElement &hangar8 = GetAirport(8)->layout[0];
	EXPECT_EQ(hangar8.heading, HANGAR);
	EXPECT_EQ(hangar8.next_pos_id, 8);
	const AirportStateElement &p36 = GetAirport(7)->layout[36];
	EXPECT_EQ(p36.heading, HEADING_ANY);
	EXPECT_EQ(p36.next_pos_id, 0);
	EXPECT_EQ(p36.next, nullptr);
}

TEST_F(AirportTables, FromTheEntryPointTheHoldingCircleReachesAirborneAndComesBack)
{
	for (uint type = 0; type < NUM_AIRPORT_TYPES; type++) {
		SCOPED_TRACE(type);
		const AirportFTAClass *apc = GetAirport(type);
		/* Arriving aircraft follow the single "any heading" rows until a position handles AIRBORNE. */
		uint pos = apc->entry_point;
		std::set<uint> seen;
		while (apc->layout[pos].heading == HEADING_ANY && apc->layout[pos].next == nullptr && seen.insert(pos).second) {
			pos = apc->layout[pos].next_pos_id;
		}
		ASSERT_EQ(apc->layout[pos].heading, AIRBORNE) << "stopped at " << pos;
		/* Circling from there (over holding points, some of them landing choices of their own) leads back to it. */
		const uint airborne = pos;
		pos = apc->layout[airborne].next_pos_id;
		seen.clear();
		while (pos != airborne && (apc->layout[pos].heading == HEADING_ANY || apc->layout[pos].heading == AIRBORNE) &&
		       seen.insert(pos).second) {
			pos = apc->layout[pos].next_pos_id;
		}
		EXPECT_EQ(pos, airborne);
		/* The circle is in the air: its points never touch the ground. */
		EXPECT_FALSE(GetAirportMovingData(type, airborne)->move_flags & APM_GROUND);
	}
}

TEST_F(AirportTables, TerminalAndHelipadBlocksBelongToTheirOwnPositions)
{
	/* Terminal index -> state and block bit, as the aircraft code claims them. */
	struct Stand {
		uint index;
		uint8 state;
		uint32 bit;
	};
	const Stand terminals[] = {{0, TERMINAL_1, 1u << 0}, {1, TERMINAL_2, 1u << 1}, {2, TERMINAL_3, 1u << 2},  {3, TERMINAL_4, 1u << 3},
	                           {4, TERMINAL_5, 1u << 4}, {5, TERMINAL_6, 1u << 5}, {6, TERMINAL_7, 1u << 22}, {7, TERMINAL_8, 1u << 23}};
	const Stand helipads[] = {{10, PAD_1, 1u << 6}, {11, PAD_2, 1u << 7}, {12, PAD_3, 1u << 24}, {13, PAD_4, 1u << 25}};

	for (uint type = 0; type < NUM_AIRPORT_TYPES; type++) {
		SCOPED_TRACE(type);
		const AirportFTAClass *apc = GetAirport(type);
		uint8 groups;
		const uint nterminals = AirportGetTerminalCount(apc->terminal_groups, &groups);
		const uint nhelipads = AirportGetTerminalCount(apc->helipad_groups, &groups);
		std::vector<Stand> stands(terminals, terminals + nterminals);
		/* An airport without helipads parks helicopters at its terminals. */
		stands.insert(stands.end(), helipads, helipads + nhelipads);

		for (const Stand &s : stands) {
			SCOPED_TRACE(s.index);
			/* Exactly one position handles the stand, and holds exactly the stand's own bit. */
			std::vector<uint> parking;
			for (uint p = 0; p < apc->nofelements; p++) {
				if (apc->layout[p].heading == s.state) parking.push_back(p);
			}
			ASSERT_EQ(parking.size(), 1u);
			const uint park = parking[0];
			EXPECT_EQ(apc->layout[park].block_mask, s.bit);
			/* An aircraft has claimed the stand's bit before it moves in: every row leading it there must carry the same
			 * bit, or the reservation would find the bit taken by the aircraft itself and wait for ever. */
			for (uint p = 0; p < apc->nofelements; p++) {
				for (const AirportStateElement *e : Elements(apc, p)) {
					if (e->heading == s.state && e->next_pos_id == park && p != park) {
						EXPECT_EQ(e->block_mask, s.bit) << "row at " << p;
					}
				}
			}
			/* The stand is on the airport. */
			const AirportMovingData *md = GetAirportMovingData(type, park);
			EXPECT_GE(md->off_x, 0);
			EXPECT_GE(md->off_y, 0);
			EXPECT_LT(md->off_x, apc->tiles_x * 16);
			EXPECT_LT(md->off_y, apc->tiles_y * 16);
		}

		/* "No block" is never mixed with real bits: it would be set in a station's block word. */
		for (uint p = 0; p < apc->nofelements; p++) {
			for (const AirportStateElement *e : Elements(apc, p)) {
				if (e->block_mask & BLOCK_NONE) {
					EXPECT_EQ(e->block_mask, BLOCK_NONE) << "row at " << p;
				}
			}
		}
	}
}

TEST_F(AirportTables, HangarPositionsStandOnTheirHangarTiles)
{
	for (uint type = 0; type < NUM_AIRPORT_TYPES; type++) {
		SCOPED_TRACE(type);
		const AirportFTAClass *apc = GetAirport(type);
		for (uint i = 0; i < apc->hangar_count; i++) {
			/* Hangar i is position i: a new aircraft starts there, so its point must lie on hangar i's tile. */
			EXPECT_EQ(apc->layout[i].heading, HANGAR) << i;
			const AirportMovingData *md = GetAirportMovingData(type, i);
			EXPECT_EQ(md->off_x / 16, apc->hangar_offsets[i].x) << i;
			EXPECT_EQ(md->off_y / 16, apc->hangar_offsets[i].y) << i;
		}
		/* No other position is a hangar. */
		for (uint p = apc->hangar_count; p < apc->nofelements; p++)
			EXPECT_NE(apc->layout[p].heading, HANGAR) << p;
	}
}

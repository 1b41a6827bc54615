/** @file bridge_test.cpp Bridge types: which can be built, what length costs, and which piece each middle tile shows. */
#include "core/date.h"
#include "core/settings.h"
#include "gfx/sprite_ids.h"
#include "world/bridge.h"
#include "world/tunnelbridge_map.h"

#include <gtest/gtest.h>

#include <vector>

// These tests check the bridge rules as plain function calls, without building a map. Length cost,
// middle pieces and ramp foundations are compared with fixed tables, and the first two are also
// checked for a general property over longer bridges. Availability and speed instead depend on
// global state: the year, the long bridge setting and the bridge spec table. Tests that use the
// table call ResetBridges first, so they don't depend on what ran before.
TEST(BridgeTypes, LengthCostFactor)
{
	static constexpr uint expected[][2] = {
	    {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 7}, {6, 10}, {7, 13}, {8, 16}, {9, 20},
	};
	for (const auto &c : expected)
		EXPECT_EQ(ScaleBridgeLengthCost(c[0]), c[1]) << c[0];
	/* Every further tile costs at least as much as the one before it. */
	for (uint n = 3; n < 104; n++) {
		EXPECT_GE(ScaleBridgeLengthCost(n) - ScaleBridgeLengthCost(n - 1), ScaleBridgeLengthCost(n - 1) - ScaleBridgeLengthCost(n - 2))
		    << n;
	}
}

TEST(BridgeTypes, MiddlePieces)
{
	// Each row's size is the number of middle tiles, and the index within it is the tile's
	// position. With five tiles, position 2 is the centre and shows piece 5.
	static const std::vector<uint> expected[] = {
	    {0}, {0, 1}, {0, 4, 1}, {0, 2, 3, 1}, {0, 2, 5, 3, 1}, {0, 2, 3, 2, 3, 1}, {0, 2, 3, 4, 2, 3, 1},
	};
	for (const auto &e : expected) {
		uint n = (uint)e.size();
		for (uint i = 0; i < n; i++)
			EXPECT_EQ(GetBridgeMiddlePiece(i, n), e[i]) << n << " " << i;
	}
	/* Seen from the other ramp a bridge looks the same: pieces 2 and 3 trade places, the ends and centre stay. */
	for (uint n = 2; n <= 100; n++) {
		// The two end tiles are skipped, so n = 2 checks nothing here.
		for (uint i = 1; i + 1 < n; i++) {
			uint p = GetBridgeMiddlePiece(i, n);
			uint q = GetBridgeMiddlePiece(n - 1 - i, n);
			if (p == 2 || p == 3) {
				// Flipping the lowest bit swaps 2 and 3. With n = 6, position 1 shows piece 2 and
				// its mirror, position 4, shows 3.
				EXPECT_EQ(q, p ^ 1) << n << " " << i;
			} else {
				// A piece other than 2 or 3 may only sit at the exact centre, such as i = 3 for n
				// = 7. An even n has no centre, so its inner tiles must all be 2 or 3.
				EXPECT_EQ(2 * i, n - 1) << n << " " << i;
			}
		}
	}
}

TEST(BridgeTypes, AvailabilityByYearAndLength)
{
	// The year and the setting are global, so they are put back at the end for later tests.
	int32 year = _this_year;
	bool longbridges = _patch_settings.longbridges;
	ResetBridges();

	struct Case {
		int32 year;
		bool longbridges;
		uint type, length;
		bool ok;
	};
	static constexpr Case cases[] = {
	    {1950, false, 0, 0, true},   {1950, false, 0, 16, true},   {1950, false, 0, 17, false},  {1950, true, 0, 100, true},
	    {1950, true, 0, 101, false}, {1950, true, 1, 3, false}, // short types stay short
	    {1929, false, 2, 1, false},  {1930, false, 2, 1, true},    {1950, false, 4, 2, false},   {1950, false, 4, 3, true},
	    {2009, false, 12, 5, false}, {2010, false, 12, 32, true},  {2010, false, 12, 33, false}, {2010, true, 12, 100, true},
	    {2100, true, 13, 5, false},  {2100, false, 255, 0, false},
	};
	for (const Case &c : cases) {
		_this_year = c.year;
		_patch_settings.longbridges = c.longbridges;
		EXPECT_EQ(CanBuildBridgeType(c.type, c.length), c.ok) << c.type << " " << c.length << " " << c.year;
	}
	_this_year = year;
	_patch_settings.longbridges = longbridges;
}

TEST(BridgeTypes, SpeedAndReset)
{
	ResetBridges();
	EXPECT_EQ(GetBridgeMaxSpeed(0), 32u);
	EXPECT_EQ(GetBridgeMaxSpeed(12), 608u);
	EXPECT_EQ(GetBridgeMaxSpeed(NUM_BRIDGES), BRIDGE_NO_SPEED_LIMIT);
	/* Types sharing a picture tell themselves apart by recolouring. */
	EXPECT_EQ(_bridge_specs[7].picker_sprite & SPRITE_MASK, 2595u);
	EXPECT_EQ(_bridge_specs[7].picker_sprite >> SPRITE_REMAP_SHIFT, 796u);
	EXPECT_NE(_bridge_specs[7].picker_sprite & SPRITE_RECOLOUR_FLAG, 0u);

	// The speed is read from the live table, so a direct edit shows at once until the reset
	// restores the default.
	_bridge_specs[0].speed = 1;
	EXPECT_EQ(GetBridgeMaxSpeed(0), 1u);
	ResetBridges();
	EXPECT_EQ(GetBridgeMaxSpeed(0), 32u);
}

TEST(BridgeTypes, RampFoundations)
{
	struct Case {
		uint slope, x, y;
	};
	// Slopes with three raised corners return their own number on both axes. A steep slope shares
	// the result of a single-corner one: 27 is 16 + 11, lacks corner bit 4, and matches slope 1.
	static constexpr Case cases[] = {
	    {0, 0, 0},    {3, 0, 0},   {12, 0, 0},   {7, 7, 7},   {11, 11, 11}, {13, 13, 13}, {14, 14, 14}, {1, 15, 16},
	    {27, 15, 16}, {2, 17, 18}, {23, 17, 18}, {4, 19, 20}, {30, 19, 20}, {8, 21, 22},  {29, 21, 22}, {5, 0, 0},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(SelectBridgeRampFoundation(c.slope, AXIS_ALONG_X), c.x) << c.slope;
		EXPECT_EQ(SelectBridgeRampFoundation(c.slope, AXIS_ALONG_Y), c.y) << c.slope;
	}
}

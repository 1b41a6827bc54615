/** @file bridge_gui_test.cpp The bridge chooser: the types offered for a span and their prices, building by row or key,
 * and the spans that offer nothing. */
#include "core/date.h"
#include "economy/economy.h"
#include "gui/bridge_gui.h"
#include "toolbar_fixture.h"
#include "window/misc_gui.h"
#include "world/bridge.h"
#include "world/rail.h"

#include <algorithm>
#include <limits>

using namespace toolbar_test;

namespace {

// Checks the bridge chooser against a second calculation made straight from the bridge table. The
// fixture fixes the bridge price and has the construct command recorded, with _recorder_result as
// its answer, so opening a chooser gets a known cost and real build orders land in _sent. Each
// test opens a span, then compares the global _bridge_choices, the picker window or the error box
// with what the span should give. The year and the long-bridge setting filter both sides, so they
// must be set before the chooser opens and before Expected runs.
class BridgeChooser : public ToolbarFixture {
  protected:
	static constexpr int32 TEST_COST = 5000;
	int32 saved_price = 0;
	void SetUp() override
	{
		ToolbarFixture::SetUp();
		// The price table is global, so the old value is kept for TearDown to put back.
		saved_price = _live_prices[PR_BUILD_BRIDGE];
		_live_prices[PR_BUILD_BRIDGE] = 2500;
		Record<CMD_CONSTRUCT_BRIDGE>();
		_recorder_result = TEST_COST;
		_patch_settings.longbridges = false;
	}
	void TearDown() override
	{
		_live_prices[PR_BUILD_BRIDGE] = saved_price;
		_patch_settings.longbridges = false;
		ToolbarFixture::TearDown();
	}
	static void InYear(int32 year) { ChangeCurrentDate(DateFromYearMonthDay(year, 0, 1)); }
	/** The types and prices worked out from the bridge table alone. */
	static std::vector<std::pair<uint8, int32>> Expected(uint middle)
	{
		std::vector<std::pair<uint8, int32>> v;
		// The cost factor takes the whole span, both end tiles included: 3 tiles between the ends
		// make a length of 5.
		const uint factor = ScaleBridgeLengthCost(middle + 2);
		for (uint t = 0; t < NUM_BRIDGES; t++) {
			const BridgeSpec &b = _bridge_specs[t];
			// Long bridges lift the limit to 100 only for types that already reach past 15;
			// shorter types keep their own.
			const uint max = _patch_settings.longbridges && b.max_length > 15 ? 100 : b.max_length;
			if (b.intro_year > _this_year || middle < b.min_length || middle > max) continue;
			// The product is formed in 64 bits and shifted once at the end. With factor times
			// price at 512, 512 * 2500 >> 8 is 5000, and the command's 5000 makes 10000.
			const int64 price = TEST_COST + (((int64)factor * b.price * _live_prices[PR_BUILD_BRIDGE]) >> 8);
			v.emplace_back((uint8)t, (int32)std::min<int64>(price, std::numeric_limits<int32>::max()));
		}
		return v;
	}
	static std::vector<std::pair<uint8, int32>> Offered()
	{
		std::vector<std::pair<uint8, int32>> v;
		for (uint i = 0; i < _bridge_choices.count; i++)
			v.emplace_back(_bridge_choices.types[i], _bridge_choices.prices[i]);
		return v;
	}
};

TEST_F(BridgeChooser, OffersTheTypesThatFitAtTheirPrices)
{
	struct Case {
		int32 year;
		uint middle;
		bool longbridges;
	} cases[] = {{1950, 1, false}, {1950, 3, false}, {2010, 3, false}, {2010, 20, false}, {2010, 20, true}, {1950, 20, true}};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << c.year << " length " << c.middle << (c.longbridges ? " long" : ""));
		InYear(c.year);
		_patch_settings.longbridges = c.longbridges;
		_sent.clear();
		corvane_test::DismissErrorBox();
		// The middle counts only the tiles between the ends, so 3 puts the end at x = 14.
		const TileIndex start = world->Tile(10, 10), end = world->Tile(10 + c.middle + 1, 10);
		OpenBridgeChooser(start, end, RAILTYPE_BASIC);
		EXPECT_TRUE(_sent.empty()) << "only tested";
		const auto want = Expected(c.middle);
		EXPECT_EQ(Offered(), want);
		GuiWindow *w = LookupWindow(WCLS_BRIDGE_PICKER, 0);
		// With nothing to offer, a window left from the previous case must be gone too.
		if (want.empty()) {
			EXPECT_EQ(w, nullptr);
			EXPECT_EQ(corvane_test::ShownErrorHeading(), STR_5042_CAN_T_BUILD_BRIDGE_HERE);
			continue;
		}
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(w->vscroll.count, want.size());
		EXPECT_EQ(w->vscroll.visible, 4);
		EXPECT_EQ(w->widgets[1].data, STR_5040_SELECT_RAIL_BRIDGE);
		Redraw(w);
	}
	/* A length of 20 reaches only the longest types without long bridges: none of them before 2005. */
	InYear(2010);
	_patch_settings.longbridges = false;
	OpenBridgeChooser(world->Tile(10, 10), world->Tile(31, 10), 0x80);
	EXPECT_EQ(Offered(), (std::vector<std::pair<uint8, int32>>{Expected(20)}));
	// Checks the table directly, so a mistake shared with Expected would still show.
	for (const auto &[type, price] : Offered())
		EXPECT_GE(_bridge_specs[type].max_length, 20) << (int)type;
	EXPECT_EQ(LookupWindow(WCLS_BRIDGE_PICKER, 0)->widgets[1].data, STR_5041_SELECT_ROAD_BRIDGE);
}

/* Keys count from the top of the whole list even when it is scrolled; rows count from the first visible one. */
TEST_F(BridgeChooser, KeysAndRowsBuildTheirType)
{
	InYear(2010);
	const TileIndex start = world->Tile(10, 10), end = world->Tile(14, 10);
	auto open = [&]() {
		OpenBridgeChooser(start, end, 0x80);
		GuiWindow *w = LookupWindow(WCLS_BRIDGE_PICKER, 0);
		EXPECT_NE(w, nullptr);
		// Scrolling by 3 makes list positions and visible rows differ, so mixing them up picks the
		// wrong type.
		if (w != nullptr) w->vscroll.first = 3;
		return w;
	};
	ASSERT_GE(Expected(3).size(), 9u);
	struct Case {
		uint16 key;
		int row; ///< -1: the key
		// Key '5' is position 4 despite the scroll; row 1 is also position 4, being 3 + 1.
		uint position;
	} cases[] = {{'1', -1, 0}, {'5', -1, 4}, {0, 1, 4}, {0, 0, 3}};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << (char)c.key << " row " << c.row);
		GuiWindow *w = open();
		ASSERT_NE(w, nullptr);
		// Read before the input, because a successful choice closes the window.
		const uint8 type = _bridge_choices.types[c.position];
		_sent.clear();
		if (c.row < 0) {
			Key(w, c.key);
		} else {
			// Rows are 22 pixels high from y = 14, and the extra 5 lands inside one: row 1 is
			// clicked at y = 41.
			Click(w, 2, 20, 14 + 22 * c.row + 5);
		}
		ASSERT_EQ(_sent.size(), 1u);
		// The type fills the low byte and 0x80 the next: type 4 gives 0x8004.
		EXPECT_EQ(_sent[0], (Sent{CMD_CONSTRUCT_BRIDGE, end, start, type | 0x80u << 8, CMDF_KEEP_STRUCTURES}));
		EXPECT_EQ(LookupWindow(WCLS_BRIDGE_PICKER, 0), nullptr);
	}
	/* Positions beyond the list build nothing. */
	GuiWindow *w = open();
	_sent.clear();
	// With nine choices this is ':', the character after '9'.
	Key(w, (uint16)('1' + _bridge_choices.count));
	// This is y = 185, below the four visible rows, which end at 102.
	Click(w, 2, 20, 14 + 22 * 3 + 5 + 100);
	BuildChosenBridge(_bridge_choices.count);
	EXPECT_TRUE(_sent.empty());
	EXPECT_NE(LookupWindow(WCLS_BRIDGE_PICKER, 0), nullptr);
}

/* A span the command refuses shows its reason at the end; ends off the map or on one tile show the title alone. */
TEST_F(BridgeChooser, RefusedSpansShowTheErrorBox)
{
	_recorder_result = CommandError(STR_5009_SITE_UNSUITABLE_FOR_A);
	OpenBridgeChooser(world->Tile(10, 10), world->Tile(13, 10), RAILTYPE_BASIC);
	EXPECT_EQ(LookupWindow(WCLS_BRIDGE_PICKER, 0), nullptr);
	EXPECT_EQ(_bridge_choices.count, 0);
	EXPECT_EQ(corvane_test::ShownErrorHeading(), STR_5042_CAN_T_BUILD_BRIDGE_HERE);
	EXPECT_EQ(corvane_test::ShownErrorMessage(), STR_5009_SITE_UNSUITABLE_FOR_A);

	// The command would accept again, so the errors below come from the ends alone.
	_recorder_result = TEST_COST;
	for (TileIndex end : {world->Tile(10, 10), (TileIndex)MapSize(), (TileIndex)0xFFFFFFFF}) {
		corvane_test::DismissErrorBox();
		OpenBridgeChooser(world->Tile(10, 10), end, RAILTYPE_BASIC);
		EXPECT_EQ(LookupWindow(WCLS_BRIDGE_PICKER, 0), nullptr);
		EXPECT_EQ(corvane_test::ShownErrorHeading(), STR_5042_CAN_T_BUILD_BRIDGE_HERE);
		EXPECT_EQ(corvane_test::ShownErrorMessage(), STR_NO_ERROR);
	}
	EXPECT_TRUE(_sent.empty());
}

/* A price beyond the 32-bit range is held at its top. */
TEST_F(BridgeChooser, PricesAreHeldInTheirRange)
{
	// Any type costing more than 10 now passes the top of the range.
	_recorder_result = std::numeric_limits<int32>::max() - 10;
	OpenBridgeChooser(world->Tile(10, 10), world->Tile(13, 10), RAILTYPE_BASIC);
	// An empty list would let the loop below pass without checking a price.
	ASSERT_GT(_bridge_choices.count, 0);
	for (uint i = 0; i < _bridge_choices.count; i++)
		EXPECT_EQ(_bridge_choices.prices[i], std::numeric_limits<int32>::max());
}

} // namespace

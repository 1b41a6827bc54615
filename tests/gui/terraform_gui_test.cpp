/** @file terraform_gui_test.cpp Released area drags of every kind, and the landscaping toolbar's tools. */
#include "gui/gui.h"
#include "gui/terraform_gui.h"
#include "toolbar_fixture.h"
#include "window/toolbar_gui.h"
#include "world/clear.h"
#include "world/road_map.h"
#include "world/tree.h"
#include "world/water.h"

#include <string>

using namespace toolbar_test;

namespace {

class AreaDrags : public ToolbarFixture {
  protected:
	uint8 saved_mode = 0;
	void SetUp() override
	{
		ToolbarFixture::SetUp();
		saved_mode = _play_mode;
	}
	void TearDown() override
	{
		_play_mode = saved_mode;
		ToolbarFixture::TearDown();
	}
	static GuiEvent Released(uint kind, TileIndex start, TileIndex end)
	{
		GuiEvent e{};
		e.kind = WEV_PLACE_RELEASED;
		e.method = (int32)(DRAG_AREA | kind << 4);
		e.start_tile = start;
		e.tile = end;
		e.x = (int)(TileX(end) * TILE_SIZE);
		e.y = (int)(TileY(end) * TILE_SIZE);
		return e;
	}
	/** A little map of what the editor tools meet: grass, trees, road, water. */
	void Landmarks()
	{
		MakeTree(world->Tile(11, 10), 0, 1, 3, TREE_GROUND_GRASS, 3);
		MakeRoadNormal(world->Tile(12, 10), OWNER_NONE, 0x05, 0);
		MakeWater(world->Tile(13, 10), OWNER_NONE);
	}
};

TEST_F(AreaDrags, CommandKindsSendTheirCommandsAndOthersAreLeft)
{
	Record<CMD_DEMOLISH_AREA>();
	Record<CMD_FLATTEN_AREA>();
	Record<CMD_DIG_CANAL>();
	const TileIndex a = world->Tile(10, 12), b = world->Tile(14, 10);
	struct Case {
		uint kind;
		bool ctrl;
		bool handled;
		Sent want;
	} cases[] = {
	    {AREA_DEMOLISH, false, true, {CMD_DEMOLISH_AREA, b, a, 0, 0}},
	    {AREA_LEVEL, false, true, {CMD_FLATTEN_AREA, b, a, 0, CMDF_KEEP_STRUCTURES}},
	    {AREA_CANAL, false, true, {CMD_DIG_CANAL, b, a, 0, CMDF_KEEP_STRUCTURES}},
	    {AREA_CANAL, true, true, {CMD_DIG_CANAL, b, a, 1, CMDF_KEEP_STRUCTURES}},
	    {AREA_CONVERT_RAIL, false, false, {}},
	    {6, false, false, {}},
	    {15, false, false, {}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.kind);
		_sent.clear();
		_ctrl_pressed = c.ctrl;
		const GuiEvent e = Released(c.kind, a, b);
		EXPECT_EQ(FinishAreaDrag(&e), c.handled);
		if (c.handled) {
			ASSERT_EQ(_sent.size(), 1u);
			EXPECT_EQ(_sent[0], c.want);
		} else {
			EXPECT_TRUE(_sent.empty());
		}
	}
}

/* Desert and rocks change the land only in the scenario editor; desert skips water and still clears, rocks take only
 * clear land and trees. */
TEST_F(AreaDrags, EditorKindsActOnlyInTheEditor)
{
	Landmarks();
	const TileIndex from = world->Tile(10, 10), to = world->Tile(13, 11);
	auto zone = [&](uint x, uint y) { return GetTropicZone(world->Tile(x, y)); };

	_play_mode = PM_NORMAL;
	GuiEvent e = Released(AREA_DESERT, from, to);
	EXPECT_TRUE(FinishAreaDrag(&e));
	e = Released(AREA_ROCKS, from, to);
	EXPECT_TRUE(FinishAreaDrag(&e));
	EXPECT_EQ(zone(10, 10), (uint)TROPICZONE_NORMAL);
	EXPECT_TRUE(IsTileType(world->Tile(11, 10), MP_TREES));
	EXPECT_EQ(GetClearGround(world->Tile(10, 10)), CLEAR_GRASS);

	_play_mode = PM_EDITOR;
	e = Released(AREA_DESERT, from, to);
	EXPECT_TRUE(FinishAreaDrag(&e));
	EXPECT_EQ(zone(10, 10), (uint)TROPICZONE_DESERT);
	EXPECT_EQ(zone(11, 11), (uint)TROPICZONE_DESERT);
	EXPECT_EQ(zone(13, 10), (uint)TROPICZONE_NORMAL) << "water is skipped";
	EXPECT_TRUE(IsTileType(world->Tile(11, 10), MP_CLEAR)) << "the tree was cleared";
	EXPECT_TRUE(IsTileType(world->Tile(13, 10), MP_WATERWAY));
	/* With ctrl the desert goes back to normal land. */
	_ctrl_pressed = 1;
	e = Released(AREA_DESERT, from, world->Tile(10, 10));
	EXPECT_TRUE(FinishAreaDrag(&e));
	EXPECT_EQ(zone(10, 10), (uint)TROPICZONE_NORMAL);
	EXPECT_EQ(zone(11, 11), (uint)TROPICZONE_DESERT);
	_ctrl_pressed = 0;

	MakeTree(world->Tile(11, 11), 0, 1, 3, TREE_GROUND_GRASS, 3);
	MakeRoadNormal(world->Tile(12, 11), OWNER_NONE, 0x05, 0);
	e = Released(AREA_ROCKS, world->Tile(11, 11), world->Tile(13, 10));
	EXPECT_TRUE(FinishAreaDrag(&e));
	for (uint x : {11u}) {
		const TileIndex t = world->Tile(x, 11);
		EXPECT_TRUE(IsTileType(t, MP_CLEAR));
		EXPECT_EQ(_m[t].m5, 11);
		EXPECT_EQ(GetTileOwner(t), OWNER_NONE);
	}
	EXPECT_EQ(_m[world->Tile(11, 10)].m5, 11);
	EXPECT_TRUE(IsTileType(world->Tile(12, 11), MP_STREET));
	EXPECT_EQ(_m[world->Tile(12, 10)].m5, 11) << "the desert tool had cleared the road";
	EXPECT_TRUE(IsTileType(world->Tile(13, 10), MP_WATERWAY));
}

/* The landscaping toolbar: its keys arm the tools, a failed lowering marks where it stopped, the sign asks for its
 * name, and it opens for companies only. */
TEST_F(AreaDrags, LandscapingToolbarTools)
{
	OpenLandscapingToolbar();
	GuiWindow *bar = LookupWindow(WCLS_LANDSCAPING, 0);
	ASSERT_NE(bar, nullptr);
	EXPECT_EQ(bar->width, 158);
	struct Case {
		uint16 key;
		uint widget;
		uint8 mode;
	} cases[] = {{'Q', 4, PLACE_MODE_DOT},  {'W', 5, PLACE_MODE_DOT},  {'E', 6, PLACE_MODE_DOT},
	             {'D', 7, PLACE_MODE_TILE}, {'U', 8, PLACE_MODE_TILE}, {'O', 10, PLACE_MODE_TILE}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.key);
		Key(bar, c.key);
		EXPECT_TRUE(IsWidgetLowered(bar, c.widget));
		EXPECT_EQ(_placement.place_mode, c.mode);
	}
	/* The sign tool places a sign and asks for its name, which ends the tool. */
	PlaceAt(bar, world->Tile(20, 20));
	EXPECT_NE(LookupWindow(WCLS_TEXT_QUERY, 0), nullptr);
	EXPECT_EQ(_placement.place_mode, PLACE_MODE_NONE);
	EXPECT_FALSE(IsWidgetLowered(bar, 10));
	CloseWindowClass(WCLS_TEXT_QUERY);

	/* The level and demolish tools start their area drags. */
	Key(bar, 'E');
	PlaceAt(bar, world->Tile(5, 5));
	EXPECT_EQ(_placement.select_method, (uint32)(DRAG_AREA | AREA_LEVEL << 4));
	Key(bar, 'D');
	PlaceAt(bar, world->Tile(5, 5));
	EXPECT_EQ(_placement.select_method, (uint32)(DRAG_AREA | AREA_DEMOLISH << 4));

	/* A failed reshape marks the tile where the terraforming stopped; a successful one marks nothing. */
	Key(bar, 'W');
	PlaceAt(bar, world->Tile(30, 30));
	EXPECT_EQ(_placement.error_marker_tile, 0u);
	EXPECT_EQ(world->Slope(30, 30) != 0 || world->Slope(29, 29) != 0, true) << "the corner went up";
	_terraform_err_tile = world->Tile(7, 7);
	AfterReshapeLand(false, world->Tile(8, 8), 8, 0);
	EXPECT_EQ(_placement.error_marker_tile, world->Tile(7, 7));

	/* Trees open their window. */
	Key(bar, 'I');
	EXPECT_NE(LookupWindow(WCLS_TREE_PLANTER, 0), nullptr);

	/* A second opening raises the one toolbar; a spectator gets none. */
	OpenLandscapingToolbar();
	EXPECT_EQ(LookupWindow(WCLS_LANDSCAPING, 0), bar);
	CloseAllWindows();
	const Owner saved = _acting_player;
	_acting_player = PLAYER_SPECTATOR;
	OpenLandscapingToolbar();
	_acting_player = saved;
	EXPECT_EQ(LookupWindow(WCLS_LANDSCAPING, 0), nullptr);
}

} // namespace

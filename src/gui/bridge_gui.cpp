/** @file bridge_gui.cpp The bridge chooser: which bridge types fit a dragged span, at what price. */
#include "gui/bridge_gui.h"

#include "core/command.h"
#include "economy/economy.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/misc_gui.h"
#include "window/window.h"
#include "world/tunnelbridge_map.h"

#include <algorithm>
#include <limits>

// Offers the bridge types that fit a dragged span and sends the build command for the one picked.
// OpenBridgeChooser checks the span, asks for its cost without building, and fills the shared
// _bridge_choices with fitting types and their prices before it opens the rail or road window.
// BridgeChooserWndProc draws from that list; a click or digit key becomes a list position for
// BuildChosenBridge, which issues the command. Since there is one shared list, opening a chooser
// first closes the old window and resets the list.
static constexpr SoundID SND_BRIDGE = 37;
static constexpr uint8 CHOOSER_COLOUR = 7;
// Four rows of 22 pixels fill the grid widget exactly: 14 to 101 is 88 pixels. Change these
// constants and the widget table together.
static constexpr uint VISIBLE_ROWS = 4;
static constexpr int ROW_HEIGHT = 22;
static constexpr int LIST_TOP = 14;

BridgeChoiceList _bridge_choices;

void PlaySound37OnSuccess(bool success, TileIndex tile, uint32, uint32)
{
	if (success) PlaySoundAtTile(SND_BRIDGE, tile);
}

#define BRIDGE_CHOOSER_WIDGETS(caption)                                                                                                    \
	{GW_CLOSE_BUTTON, 0, CHOOSER_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                             \
	    {GW_TITLE_BAR, 0, CHOOSER_COLOUR, 11, 199, 0, 13, caption, STR_01AC_DRAG_TO_MOVE_THE},                                             \
	    {GW_GRID, 0, CHOOSER_COLOUR, 0, 187, 14, 101, 4 << 8 | 1, STR_5044_SELECT_BRIDGE},                                                 \
	    {GW_VSCROLL, 0, CHOOSER_COLOUR, 188, 199, 14, 101, 0, STR_01B3_SCROLL_THE_LIST},                                                   \
	{                                                                                                                                      \
		GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0                                                                                                \
	}
static const GuiWidget _rail_bridge_chooser_widgets[] = {BRIDGE_CHOOSER_WIDGETS(STR_5040_SELECT_RAIL_BRIDGE)};
static const GuiWidget _road_bridge_chooser_widgets[] = {BRIDGE_CHOOSER_WIDGETS(STR_5041_SELECT_ROAD_BRIDGE)};
#undef BRIDGE_CHOOSER_WIDGETS

static constexpr WindowTemplate _rail_bridge_chooser_window_template = {
    -1,
    0,
    200,
    102,
    WCLS_BRIDGE_PICKER,
    WCLS_BUILD_TOOLBAR,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _rail_bridge_chooser_widgets,
    BridgeChooserWndProc,
};
static constexpr WindowTemplate _road_bridge_chooser_window_template = {
    -1,
    0,
    200,
    102,
    WCLS_BRIDGE_PICKER,
    WCLS_BUILD_TOOLBAR,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _road_bridge_chooser_widgets,
    BridgeChooserWndProc,
};

void BuildChosenBridge(uint position)
{
	// Works on a copy, so closing the window or running the command cannot alter the choice
	// halfway through.
	const BridgeChoiceList c = _bridge_choices;
	if (position >= c.count) return;
	CloseWindowClass(WCLS_BRIDGE_PICKER);
	// The type sits in the low byte and the word above it: type 3 on a road span gives 3 | 0x80 <<
	// 8 = 0x8003.
	DoCommandP(c.end, c.start, c.types[position] | c.word << 8, PlaySound37OnSuccess,
	           CMD_CONSTRUCT_BRIDGE | CommandWordTitle(STR_5042_CAN_T_BUILD_BRIDGE_HERE) | CMDW_KEEP_STRUCTURES);
}

static void ShowBridgeError(TileIndex end, StringId reason)
{
	// TileX and TileY need a tile on the map, so an end beyond it puts the error box at tile 0.
	const TileIndex at = end < MapSize() ? end : 0;
	ShowErrorBox(reason, STR_5042_CAN_T_BUILD_BRIDGE_HERE, (int)(TileX(at) * TILE_SIZE), (int)(TileY(at) * TILE_SIZE));
}

void OpenBridgeChooser(TileIndex start, TileIndex end, uint32 word)
{
	CloseWindowClass(WCLS_BRIDGE_PICKER);
	// Cleared before the checks, so a span that fails them leaves a count of 0 and
	// BuildChosenBridge has nothing to build.
	_bridge_choices = BridgeChoiceList{};
	_bridge_choices.start = start;
	_bridge_choices.end = end;
	_bridge_choices.word = word & 0xFF;

	/* A span needs two ends on the map. */
	if (start >= MapSize() || end >= MapSize() || start == end) {
		ShowBridgeError(end, STR_NO_ERROR);
		return;
	}

	// A cost query with type 0 in the low byte; its result is the part of the price that every
	// offered type shares.
	const CommandResult test = ExecuteCommand(end, start, (word & 0xFF) << 8, CMDF_KEEP_STRUCTURES | CMDF_QUERY_COST, CMD_CONSTRUCT_BRIDGE);
	if (CommandFailed(test)) {
		ShowBridgeError(end, _last_error_string);
		return;
	}

	const uint len = CountBridgeMiddleTiles(start, end);
	// The two end tiles are paid for as well: 4 middle tiles are charged as a length of 6.
	const int64 factor = ScaleBridgeLengthCost(len + 2);
	for (uint type = 0; type < NUM_BRIDGES; type++) {
		if (!CanBuildBridgeType(type, len)) continue;
		const int64 price = (int64)test + ((factor * _bridge_specs[type].price * _live_prices[PR_BUILD_BRIDGE]) >> 8);
		_bridge_choices.types[_bridge_choices.count] = (uint8)type;
		_bridge_choices.prices[_bridge_choices.count] =
		    (int32)std::clamp<int64>(price, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max());
		_bridge_choices.count++;
	}

	if (_bridge_choices.count == 0) {
		ShowBridgeError(end, STR_NO_ERROR);
		return;
	}
	GuiWindow *w =
	    LocalAllocateWindowDesc((word & 0x80) ? &_road_bridge_chooser_window_template : &_rail_bridge_chooser_window_template, 0);
	w->vscroll.visible = VISIBLE_ROWS;
	SetVerticalScrollItems(w, _bridge_choices.count);
}

void BridgeChooserWndProc(GuiWindow *w, GuiEvent *e)
{
	const BridgeChoiceList &c = _bridge_choices;
	switch (e->kind) {
	case WEV_REDRAW:
		DrawWindowWidgets(w);
		for (uint i = 0; i < VISIBLE_ROWS; i++) {
			const uint pos = w->vscroll.first + i;
			if (pos >= c.count) break;
			const BridgeSpec &b = _bridge_specs[c.types[pos]];
			const int y = LIST_TOP + 1 + ROW_HEIGHT * (int)i;
			DrawImage(b.picker_sprite, 3, y);
			SetDParam(0, b.name);
			SetDParam(1, b.speed);
			SetDParam(2, (uint32)c.prices[pos]);
			DrawText(44, y, STR_5043_BRIDGE_NAME_SPEED_PRICE, 0);
		}
		break;
	case WEV_CLICK:
		if (e->widget == 2 && e->y >= LIST_TOP) {
			// Rows count from the list top: y 36 gives (36 - 14) / 22 = 1, the second visible row.
			// Scrolling is added afterwards.
			const uint row = (uint)(e->y - LIST_TOP) / ROW_HEIGHT;
			if (row < VISIBLE_ROWS) BuildChosenBridge(row + w->vscroll.first);
		}
		break;
	case WEV_KEY:
		// Digits name positions in the whole list, whatever the scroll offset: '1' is position 0.
		// A digit beyond the list is passed on.
		if (e->keycode >= '1' && e->keycode <= '9') {
			const uint pos = e->keycode - '1';
			if (pos < c.count) {
				e->pass_on = 0;
				BuildChosenBridge(pos);
			}
		}
		break;
	default:
		break;
	}
}

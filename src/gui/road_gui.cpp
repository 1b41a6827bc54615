/** @file road_gui.cpp The road toolbars (game and scenario editor) with the road depot and road stop pickers. */
#include "gui/road_gui.h"

#include "core/command.h"
#include "core/game_frame.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gui/bridge_gui.h"
#include "gui/construction_gui.h"
#include "gui/rail_gui.h"
#include "gui/terraform_gui.h"
#include "sound/sound.h"
#include "table/strings.h"
#include "window/misc_windows.h"
#include "window/placement.h"
#include "window/toolbar_gui.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/road.h"
#include "world/station.h"
#include "world/tunnelbridge.h"

// Runs the road construction toolbars of the game and the editor, and the pickers that set which
// way depots and road stops face. A toolbar button arms a placement procedure; the toolbar's
// window procedure then receives the tile click, the drag and the release. Depots, stops and
// tunnels are built on the click, while lines, bridges and areas wait for the release. The chosen
// facings, the remove mode and the line end bits live in globals, which carry them from one event
// to the next. When placement is cancelled, the toolbar raises its buttons and asks the pickers to
// close.
static constexpr SoundID SND_ROAD = 29;
static constexpr uint8 TOOLBAR_COLOUR = 7;
static constexpr SpriteID SPR_IMG_ROAD_TUNNEL = 2429;
// Passed as p1 of the tunnel command by both the hover preview and the real build, which must
// agree for the preview to match what gets built.
static constexpr uint32 ROAD_TUNNEL = 0x200;
static constexpr uint32 ROAD_BRIDGE_WORD = 0x80;

// Sampled when a tile is clicked and read at release, so toggling the remove button during a drag
// does not change what that drag does: 1 digs up road, 0 paves it.
uint8 _road_remove_mode;
uint8 _road_line_ends;
// Kept between openings of the picker. The value is p1 of the build command and also an offset to
// a picker button, so it must stay within 0 to 3.
uint8 _road_depot_facing = DIAGDIR_NORTHWEST;
uint8 _road_stop_facing = DIAGDIR_NORTHWEST;

// The remove mode and the line ends need no reset here, because a tile click on a road tool
// rewrites both before they are read.
void ResetRoadGuiDefaults()
{
	_road_depot_facing = DIAGDIR_NORTHWEST;
	_road_stop_facing = DIAGDIR_NORTHWEST;
}

static bool IsEditor()
{
	return _play_mode == PM_EDITOR;
}

/* ---- Commands and callbacks ---- */

void PlaySound29OnSuccess(bool success, TileIndex tile, uint32, uint32)
{
	if (success) PlaySoundAtTile(SND_ROAD, tile);
}

// Shared callback of the depot and both stop commands. A failed command returns early and leaves
// the tool armed, so the player can try another tile; success ends the placement.
void AfterConstructRoadStructure(bool success, TileIndex tile, uint32 p1, uint32)
{
	if (!success) return;
	PlaySoundAtTile(SND_ROAD, tile);
	CancelPlacement();
	// The build commands carry the facing in p1. Flipping its lowest bit gives the number of the
	// road bit to add: facing 2 gives 1 << 3 = 8, the NE piece, and facing 3 gives 1 << 2 = 4, the
	// SE piece.
	const uint facing = p1 & 3;
	const TileIndex front = TileAddChecked(tile, _tileoffs_by_diagdir[facing].x, _tileoffs_by_diagdir[facing].y);
	// TILE_NONE must be ruled out before the tile type is read. The upper four bits of m5 must be
	// zero as well, so street tiles of another kind in front are left alone.
	if (front == TILE_NONE || !IsTileType(front, MP_STREET) || (_m[front].m5 >> 4) != 0) return;
	/* Road bits: 1 NW, 2 SW, 4 SE, 8 NE; the piece on the edge facing back to the new structure. */
	DoCommandP(front, 1u << (facing ^ 1), 0, nullptr, CMD_PAVE_ROAD_PIECE);
}

static void PlaceRoad_Y(TileIndex tile)
{
	// Bit 2 marks a Y line and bit 0 a start in the far half of the tile: a click at sub-position
	// 10 gives 5, one at 3 gives 4. Bit 1 starts clear and is filled in while dragging.
	_road_line_ends = 4 | (_click_sub_y > 7 ? 1 : 0);
	// Holding X fixed is what makes the line run along Y; PlaceRoad_X does the reverse.
	StartDragSelection(tile, DRAG_FIX_X);
}
static void PlaceRoad_X(TileIndex tile)
{
	// Plain assignment also clears bit 2 left over from an earlier Y line, which would otherwise
	// turn this line the wrong way.
	_road_line_ends = _click_sub_x > 7 ? 1 : 0;
	StartDragSelection(tile, DRAG_FIX_Y);
}
static void PlaceRoadDepot(TileIndex tile)
{
	// The facing has to be p1, since the callback reads it back from there to find the tile in
	// front.
	DoCommandP(tile, _road_depot_facing, 0, AfterConstructRoadStructure,
	           CMD_CONSTRUCT_ROAD_DEPOT | CommandWordTitle(STR_1842_CAN_T_BUILD_ROAD_DEPOT) | CMDW_KEEP_STRUCTURES | CMDW_NOT_ON_WATER);
}
static void PlaceRoadBusStop(TileIndex tile)
{
	DoCommandP(tile, _road_stop_facing, 0, AfterConstructRoadStructure,
	           CMD_CONSTRUCT_ROAD_STOP | CommandWordTitle(STR_1843_CAN_T_BUILD_BUS_STOP) | CMDW_KEEP_STRUCTURES | CMDW_NOT_ON_WATER);
}
static void PlaceRoadTruckStop(TileIndex tile)
{
	// The bus and lorry stops share one command and one facing; p2 tells them apart, 0 for bus and
	// 1 for lorry.
	DoCommandP(tile, _road_stop_facing, 1, AfterConstructRoadStructure,
	           CMD_CONSTRUCT_ROAD_STOP | CommandWordTitle(STR_1844_CAN_T_BUILD_LORRY_STOP) | CMDW_KEEP_STRUCTURES | CMDW_NOT_ON_WATER);
}
static void PlaceRoad_Bridge(TileIndex tile)
{
	// Nothing is built yet: the release hands both ends to the bridge chooser.
	StartDragSelection(tile, DRAG_X_OR_Y);
}
static void PlaceRoadTunnel(TileIndex tile)
{
	DoCommandP(tile, ROAD_TUNNEL, 0, AfterConstructRoadTunnel,
	           CMD_CONSTRUCT_TUNNEL | CommandWordTitle(STR_1049_CAN_T_BUILD_TUNNEL_HERE) | CMDW_KEEP_STRUCTURES);
}

/* ---- Pickers ---- */

static const GuiWidget _road_depot_chooser_widgets[] = {
    DEPOT_PICKER_WIDGETS(STR_184C_ROAD_DEPOT_ORIENTATION, STR_184D_SELECT_ROAD_DEPOT_ORIENTATION)};
static constexpr WindowTemplate _road_depot_chooser_window_template =
    DepotPickerTemplate(_road_depot_chooser_widgets, RoadDepotChooserWndProc);

// RoadStopChooserWndProc addresses these widgets by index, so their order is fixed: 2 is the
// panel, 3 to 6 the four facings, 7 and 8 the highlight off and on buttons.
#define ROAD_STOP_WIDGETS(caption, tip)                                                                                                    \
	{GW_CLOSE_BUTTON, 0, TOOLBAR_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                             \
	    {GW_TITLE_BAR, 0, TOOLBAR_COLOUR, 11, 139, 0, 13, caption, STR_01AC_DRAG_TO_MOVE_THE},                                             \
	    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 0, 139, 14, 176, 0, 0}, FACING_PICKER_PANELS(tip),                                             \
	    {GW_TEXT_BUTTON, 0, 14, 10, 69, 133, 144, STR_3081_OFF, STR_3083_DON_T_HIGHLIGHT_COVERAGE},                                        \
	    {GW_TEXT_BUTTON, 0, 14, 70, 129, 133, 144, STR_3082_ON, STR_3084_HIGHLIGHT_COVERAGE},                                              \
	    {GW_TEXT_LABEL, 0, TOOLBAR_COLOUR, 0, 139, 121, 132, STR_3080_COVERAGE_AREA_HIGHLIGHT, 0},                                         \
	{                                                                                                                                      \
		GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0                                                                                                \
	}
static const GuiWidget _bus_stop_chooser_widgets[] = {
    ROAD_STOP_WIDGETS(STR_184E_BUS_STOP_ORIENTATION, STR_1850_SELECT_BUS_STOP_ORIENTATION)};
static const GuiWidget _truck_stop_chooser_widgets[] = {
    ROAD_STOP_WIDGETS(STR_184F_LORRY_STOP_ORIENTATION, STR_1851_SELECT_LORRY_STOP_ORIENTATION)};
#undef ROAD_STOP_WIDGETS

static constexpr WindowTemplate _bus_stop_chooser_window_template = {
    -1,
    0,
    140,
    177,
    WCLS_BUS_STOP_PICKER,
    WCLS_BUILD_TOOLBAR,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _bus_stop_chooser_widgets,
    RoadStopChooserWndProc,
};
static constexpr WindowTemplate _truck_stop_chooser_window_template = {
    -1,
    0,
    140,
    177,
    WCLS_LORRY_STOP_PICKER,
    WCLS_BUILD_TOOLBAR,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _truck_stop_chooser_widgets,
    RoadStopChooserWndProc,
};

/** Where the road depot and road stop pickers draw each facing. */
static constexpr int _road_stop_preview_pos[4][2] = {{103, 35}, {103, 85}, {35, 85}, {35, 35}};

void RoadDepotChooserWndProc(GuiWindow *w, GuiEvent *e)
{
	HandleDepotPicker(w, e, &_road_depot_facing, DrawRoadDepotPreview);
}

// Serves both stop pickers. They share one facing, so a direction chosen for bus stops is already
// selected when the lorry picker opens.
void RoadStopChooserWndProc(GuiWindow *w, GuiEvent *e)
{
	// The window class is the only thing that tells the pickers apart. It selects the preview
	// sprites and the cargo mask: bit 0 alone for bus stops, every other bit for lorry stops.
	const bool bus = w->window_class == WCLS_BUS_STOP_PICKER;
	switch (e->kind) {
	case WEV_OPENED:
		SetWidgetLowered(w, 3 + _road_stop_facing, true);
		LowerCatchmentButton(w, 7);
		break;
	case WEV_REDRAW: {
		// A picker that has been asked to close must not draw again, as drawing also changes the
		// tile selection and the catchment highlight.
		if (WindowData<PickerData>(w).close_request) break;
		DrawWindowWidgets(w);
		// The highlighted radius follows the modified catchment setting, 3 or 4 tiles. If no
		// highlight is set, the selection shrinks back to a single tile.
		if (!HighlightCatchment(_patch_settings.modified_catchment ? 3 : 4)) SetSelectionSize(1, 1);
		// Four sprites in facing order start here: 71 to 74 for bus stops, 67 to 70 for lorry
		// stops.
		const uint first_gfx = bus ? 71 : 67;
		for (uint dir = 0; dir < 4; dir++)
			DrawStationPreview(_road_stop_preview_pos[dir][0], _road_stop_preview_pos[dir][1], 0, first_gfx + dir);
		/* The acceptance list always reaches a road stop's own catchment of 3 tiles. */
		ShowCatchmentAcceptance(2, 146, 3, bus ? 1u : ~1u);
		break;
	}
	case WEV_CLICK:
		if (e->widget >= 3 && e->widget <= 6) {
			ChoosePickerButton(w, e->widget, 3, &_road_stop_facing);
		} else if (e->widget == 7 || e->widget == 8) {
			ChooseCatchmentHighlight(w, e->widget, 7);
		} else {
			// Clicks on the frame or the labels leave here, without the click sound and the
			// redraw.
			break;
		}
		PlaySoundEffect(SND_CLICK);
		MarkWindowDirty(w);
		break;
	default:
		HandlePickerLifetime(w, e);
		break;
	}
}

/* ---- The toolbars ---- */

#define RD_NONE                                                                                                                            \
	{                                                                                                                                      \
		GW_NONE, 0, 0, 0, 0, 0, 0, 0, 0                                                                                                    \
	}
// The order must match the ROTW_ values and the procedure table: the first three entries are the
// window frame, and entry 3 is the first tool button.
static const GuiWidget _road_toolbar_widgets[] = {
    {GW_CLOSE_BUTTON, 0, TOOLBAR_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, TOOLBAR_COLOUR, 11, 227, 0, 13, STR_180A_ROAD_CONSTRUCTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, 0, TOOLBAR_COLOUR, 228, 239, 0, 13, 0, 0},
    TOOLBAR_BUTTON(SPR_IMG_ROAD_Y, 0, 21, STR_1845_BUILD_ROAD_SECTION),
    TOOLBAR_BUTTON(SPR_IMG_ROAD_X, 22, 43, STR_1845_BUILD_ROAD_SECTION),
    TOOLBAR_BUTTON(SPR_IMG_DYNAMITE, 44, 65, STR_2840_DEMOLISH_AREA),
    TOOLBAR_BUTTON(SPR_IMG_ROAD_DEPOT, 66, 87, STR_1846_BUILD_ROAD_DEPOT),
    TOOLBAR_BUTTON(SPR_IMG_BUS_STOP, 88, 109, STR_1847_BUILD_BUS_STOP),
    TOOLBAR_BUTTON(SPR_IMG_TRUCK_STOP, 110, 131, STR_1848_BUILD_LORRY_STOP),
    TOOLBAR_BUTTON(SPR_IMG_BRIDGE, 132, 173, STR_1849_BUILD_ROAD_BRIDGE),
    TOOLBAR_BUTTON(SPR_IMG_ROAD_TUNNEL, 174, 195, STR_184A_BUILD_ROAD_TUNNEL),
    TOOLBAR_BUTTON(SPR_IMG_REMOVE, 196, 217, STR_184B_TOGGLE_REMOVE_ROAD),
    TOOLBAR_BUTTON(SPR_IMG_LANDSCAPING, 218, 239, STR_2841_OPEN_LANDSCAPING),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
// The empty entries stand where the game toolbar has its depot, stop and landscaping buttons. They
// keep the later indices equal, so one window procedure and one table serve both toolbars.
static const GuiWidget _editor_road_toolbar_widgets[] = {
    {GW_CLOSE_BUTTON, 0, TOOLBAR_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, TOOLBAR_COLOUR, 11, 139, 0, 13, STR_180A_ROAD_CONSTRUCTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, 0, TOOLBAR_COLOUR, 140, 151, 0, 13, 0, 0},
    TOOLBAR_BUTTON(SPR_IMG_ROAD_Y, 0, 21, STR_1845_BUILD_ROAD_SECTION),
    TOOLBAR_BUTTON(SPR_IMG_ROAD_X, 22, 43, STR_1845_BUILD_ROAD_SECTION),
    TOOLBAR_BUTTON(SPR_IMG_DYNAMITE, 44, 65, STR_2840_DEMOLISH_AREA),
    RD_NONE,
    RD_NONE,
    RD_NONE,
    TOOLBAR_BUTTON(SPR_IMG_BRIDGE, 66, 107, STR_1849_BUILD_ROAD_BRIDGE),
    TOOLBAR_BUTTON(SPR_IMG_ROAD_TUNNEL, 108, 129, STR_184A_BUILD_ROAD_TUNNEL),
    TOOLBAR_BUTTON(SPR_IMG_REMOVE, 130, 151, STR_184B_TOGGLE_REMOVE_ROAD),
    RD_NONE,
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef RD_NONE

static constexpr WindowTemplate _road_toolbar_window_template = {
    -3,
    22,
    240,
    36,
    WCLS_BUILD_TOOLBAR,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_PIN_BOX,
    _road_toolbar_widgets,
    RoadToolbarWndProc,
};
static constexpr WindowTemplate _editor_road_toolbar_window_template = {
    -1,
    0,
    152,
    36,
    WCLS_EDITOR_ROADS,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_PIN_BOX,
    _editor_road_toolbar_widgets,
    RoadToolbarWndProc,
};

static void RoadButton_RoadY(GuiWindow *w)
{
	TogglePlacementButton(w, ROTW_ROAD_Y, (int32)SPR_CURSOR_ROAD_Y, PLACE_MODE_TILE, PlaceRoad_Y);
}
static void RoadButton_RoadX(GuiWindow *w)
{
	TogglePlacementButton(w, ROTW_ROAD_X, (int32)SPR_CURSOR_ROAD_X, PLACE_MODE_TILE, PlaceRoad_X);
}
static void RoadButton_Demolish(GuiWindow *w)
{
	TogglePlacementButton(w, ROTW_DEMOLISH, -1, PLACE_MODE_TILE, StartDemolishAreaDrag);
}
static void RoadButton_Depot(GuiWindow *w)
{
	// The editor toolbar has no depot button, but its hotkey still arrives here through the shared
	// table. The two stop buttons need the same guard.
	if (IsEditor()) return;
	// The picker opens only when the toggle reports true, so a click that does not arm the tool
	// opens no window.
	if (TogglePlacementButton(w, ROTW_DEPOT, (int32)SPR_CURSOR_ROAD_DEPOT, PLACE_MODE_TILE, PlaceRoadDepot)) {
		LocalAllocateWindowDesc(&_road_depot_chooser_window_template, 0);
	}
}
static void RoadButton_BusStop(GuiWindow *w)
{
	if (IsEditor()) return;
	if (TogglePlacementButton(w, ROTW_BUS_STOP, (int32)SPR_CURSOR_BUS_STOP, PLACE_MODE_TILE, PlaceRoadBusStop)) {
		LocalAllocateWindowDesc(&_bus_stop_chooser_window_template, 0);
	}
}
static void RoadButton_TruckStop(GuiWindow *w)
{
	if (IsEditor()) return;
	if (TogglePlacementButton(w, ROTW_TRUCK_STOP, (int32)SPR_CURSOR_TRUCK_STOP, PLACE_MODE_TILE, PlaceRoadTruckStop)) {
		LocalAllocateWindowDesc(&_truck_stop_chooser_window_template, 0);
	}
}
static void RoadButton_Bridge(GuiWindow *w)
{
	TogglePlacementButton(w, ROTW_BRIDGE, (int32)SPR_CURSOR_BRIDGE, PLACE_MODE_TILE, PlaceRoad_Bridge);
}
static void RoadButton_Tunnel(GuiWindow *w)
{
	// This tool uses the presize mode because its highlight must stretch to the far end of the
	// tunnel, which the preview event works out.
	TogglePlacementButton(w, ROTW_TUNNEL, (int32)SPR_CURSOR_ROAD_TUNNEL, PLACE_MODE_PRESIZE, PlaceRoadTunnel);
}
static void RoadButton_Remove(GuiWindow *w)
{
	// The hotkey calls this procedure directly, so the disabled state has to be checked here too.
	if (IsWidgetDisabled(w, ROTW_REMOVE)) return;
	MarkWindowDirty(w);
	PlaySoundEffect(SND_CLICK);
	SetWidgetLowered(w, ROTW_REMOVE, !IsWidgetLowered(w, ROTW_REMOVE));
	SetSelectionRed(IsWidgetLowered(w, ROTW_REMOVE));
}

using RoadButtonProc = void(GuiWindow *w);
// Indexed by widget number minus ROTW_ROAD_Y, and by position in the hotkey list: 'B' is at index
// 6, which is widget 9, the bridge.
static RoadButtonProc *const _road_toolbar_clicked_procs[10] = {
    RoadButton_RoadY,     RoadButton_RoadX,  RoadButton_Demolish, RoadButton_Depot,  RoadButton_BusStop,
    RoadButton_TruckStop, RoadButton_Bridge, RoadButton_Tunnel,   RoadButton_Remove, ToolbarButton_Landscaping,
};
// Parallel to the procedure table; the closing zero ends the search.
static constexpr uint16 _road_toolbar_hotkeys[] = {'1', '2', '3', '4', '5', '6', 'B', 'T', 'R', 'L', 0};

// Chooses the action by drag method, not by lowered button, so each tool must start its drag with
// the method expected here.
static void HandleRoadRelease(const GuiEvent *e)
{
	const uint32 method = (uint32)e->method;
	if (method == DRAG_X_OR_Y) {
		// Both ends come from the event, so they are still at hand after the placement has been
		// cancelled.
		CancelPlacement();
		OpenBridgeChooser(e->start_tile, e->tile, ROAD_BRIDGE_WORD);
	} else if ((method & 0x0F) == DRAG_AREA) {
		FinishAreaDrag(e);
	} else if (method == DRAG_FIX_X || method == DRAG_FIX_Y) {
		const uint32 cmd = _road_remove_mode ? CMD_DIG_UP_ROAD_LINE | CommandWordTitle(STR_1841_CAN_T_REMOVE_ROAD_FROM)
		                                     : CMD_PAVE_ROAD_LINE | CommandWordTitle(STR_1840_CAN_T_BUILD_ROAD_HERE);
		// The command runs at the end tile and takes the start tile as p1. The callback only plays
		// a sound, so the tool stays armed for the next line.
		DoCommandP(e->tile, e->start_tile, _road_line_ends, PlaySound29OnSuccess, cmd | CMDW_KEEP_STRUCTURES | CMDW_NOT_ON_WATER);
	}
}

void RoadToolbarWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_OPENED:
		SetWidgetDisabled(w, ROTW_REMOVE, true);
		break;
	case WEV_REDRAW:
		// The remove button works only with a road tool. It is enabled before the widgets are
		// drawn, so the change shows in the same redraw, and it is disabled again when placement
		// is cancelled.
		if (IsWidgetLowered(w, ROTW_ROAD_Y) || IsWidgetLowered(w, ROTW_ROAD_X)) SetWidgetDisabled(w, ROTW_REMOVE, false);
		DrawWindowWidgets(w);
		break;
	case WEV_CLICK:
		// The frame widgets 0 to 2 would give a negative index into the table.
		if (e->widget >= (int)ROTW_ROAD_Y) _road_toolbar_clicked_procs[e->widget - ROTW_ROAD_Y](w);
		break;
	case WEV_KEY:
		for (uint i = 0; _road_toolbar_hotkeys[i] != 0; i++) {
			if (_road_toolbar_hotkeys[i] != e->keycode) continue;
			_road_toolbar_clicked_procs[i](w);
			e->pass_on = 0;
			MarkWorldPointDirty(_placement.pos_x, _placement.pos_y);
			break;
		}
		break;
	case WEV_PLACE_AT_TILE:
		_road_remove_mode = IsWidgetLowered(w, ROTW_REMOVE) ? 1 : 0;
		if (_placement_click_proc != nullptr) _placement_click_proc(e->tile);
		break;
	case WEV_PLACE_DRAGGING: {
		const uint32 method = _placement.select_method & 0x0F;
		// Bit 1 is recomputed on each drag event. Bit 3 of a position tells the half of a 16-unit
		// tile: x = 40 gives 40 >> 3 = 5, which is odd, so the line ends in the far half.
		if (method == DRAG_FIX_Y) _road_line_ends = (uint8)((_road_line_ends & ~2) | (e->x >> 3 & 1) << 1);
		if (method == DRAG_FIX_X) _road_line_ends = (uint8)((_road_line_ends & ~2) | (e->y >> 3 & 1) << 1);
		const bool keep = method == DRAG_FIX_X || method == DRAG_FIX_Y || method == DRAG_AREA;
		// Methods other than the two line drags and the area drag are treated as a bridge drag,
		// along either axis.
		VpSelectTilesWithMethod(e->x, e->y, keep ? method : DRAG_X_OR_Y);
		break;
	}
	case WEV_PLACE_RELEASED:
		// An x of -1 means the release has no usable position, and nothing is built.
		if (e->x != -1) HandleRoadRelease(e);
		break;
	case WEV_PLACE_PREVIEW:
		ExecuteCommand(e->tile, ROAD_TUNNEL, 0, CMDF_KEEP_STRUCTURES, CMD_CONSTRUCT_TUNNEL);
		// The command leaves the far end in _build_tunnel_endtile; zero means there is none, and
		// only the tile under the cursor is marked.
		SetDragRange(e->tile, _build_tunnel_endtile != 0 ? _build_tunnel_endtile : e->tile);
		break;
	case WEV_PLACING_CANCELLED:
		// This raises the remove button too, so the next road tool starts out building.
		UnpressAllWidgets(w);
		SetWidgetDisabled(w, ROTW_REMOVE, true);
		MarkWidgetDirty(w, ROTW_REMOVE);
		RequestPickerClose(WCLS_BUS_STOP_PICKER);
		RequestPickerClose(WCLS_LORRY_STOP_PICKER);
		RequestPickerClose(WCLS_DEPOT_PICKER);
		break;
	case WEV_CLOSING:
		CloseLinkedLandscapingToolbar();
		break;
	default:
		break;
	}
}

void OpenRoadToolbar()
{
	OpenConstructionToolbar(&_road_toolbar_window_template);
}

void OpenEditorRoadToolbar()
{
	OpenWindowOnce(&_editor_road_toolbar_window_template, 0);
}

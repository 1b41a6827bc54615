/** @file dock_gui.cpp The water construction toolbar with the ship depot and dock pickers. */
#include "gui/dock_gui.h"

#include "core/command.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gui/construction_gui.h"
#include "gui/rail_gui.h"
#include "gui/terraform_gui.h"
#include "sound/sound.h"
#include "table/strings.h"
#include "window/input.h"
#include "window/misc_windows.h"
#include "window/placement.h"
#include "window/toolbar_gui.h"
#include "window/window.h"
#include "world/water.h"

// Turns clicks and keys on the waterway toolbar into placements and map commands. A button arms a
// placement with one of the PlaceDocks_ procedures. That procedure either sends its command at
// once or, for canals, starts a drag whose release returns to DockToolbarWndProc. The depot and
// dock buttons also open a picker; the depot picker writes _ship_depot_axis, which the next depot
// command reads. When a placement is cancelled, the toolbar raises its buttons and asks both
// pickers to close.
static constexpr SoundID SND_WATER = 0;
static constexpr uint8 TOOLBAR_COLOUR = 7;

// Must stay 0 or 1: it is sent as the first parameter of the depot command, and 3 plus this value
// is the picker widget shown lowered. It keeps its value between openings of the picker.
uint8 _ship_depot_axis;

void ResetDockGuiDefaults()
{
	_ship_depot_axis = AXIS_ALONG_X;
}

// Callback of the canal command. It leaves the placement armed, so the player can drag one canal
// after another.
void PlaySound0OnSuccess(bool success, TileIndex tile, uint32, uint32)
{
	if (success) PlaySoundAtTile(SND_WATER, tile);
}

// Callback of the lock, depot, dock and buoy commands. A success ends the placement; a failure
// returns early and keeps the tool armed, so another tile can be tried.
void AfterConstructWaterStructure(bool success, TileIndex tile, uint32, uint32)
{
	if (!success) return;
	PlaySoundAtTile(SND_WATER, tile);
	CancelPlacement();
}

void UpdateShipDepotSelection()
{
	if (_ship_depot_axis == AXIS_ALONG_X) {
		SetSelectionSize(2, 1);
	} else {
		SetSelectionSize(1, 2);
	}
}

// The slopes 3, 6, 9 and 12 each give one step to a neighbour. With slope 3 at tile (10, 5), dx is
// -1 and the dock ends at (9, 5). Any other slope gives a preview of one tile.
TileIndex GetDockPreviewEnd(TileIndex tile)
{
	// An index past the map is handed back before GetTileSlope would look it up.
	if (tile >= MapSize()) return tile;
	uint z;
	int dx = 0, dy = 0;
	switch (GetTileSlope(tile, &z)) {
	case 3:
		dx = -1;
		break;
	case 6:
		dy = -1;
		break;
	case 9:
		dy = 1;
		break;
	case 12:
		dx = 1;
		break;
	default:
		return tile;
	}
	const TileIndex end = TileAddChecked(tile, dx, dy);
	// At the map edge the step has no target tile, so the preview shrinks to the tile itself.
	return end == TILE_NONE ? tile : end;
}

/* ---- Placement procedures ---- */

static void PlaceDocks_Canal(TileIndex tile)
{
	// No command is sent here: DockToolbarWndProc digs the canal when the drag is released.
	StartDragSelection(tile, DRAG_X_OR_Y);
}
static void PlaceDocks_Lock(TileIndex tile)
{
	DoCommandP(tile, 0, 0, AfterConstructWaterStructure,
	           CMD_CONSTRUCT_LOCK | CommandWordTitle(STR_3841_CAN_T_BUILD_LOCKS) | CMDW_KEEP_STRUCTURES);
}
static void PlaceDocks_Depot(TileIndex tile)
{
	// The axis is read at the moment of the click on the map, so a change in the picker applies to
	// the next depot without arming the tool again.
	DoCommandP(tile, _ship_depot_axis, 0, AfterConstructWaterStructure,
	           CMD_CONSTRUCT_SHIP_DEPOT | CommandWordTitle(STR_3842_CAN_T_BUILD_SHIP_DEPOT) | CMDW_KEEP_STRUCTURES);
}
static void PlaceDocks_Dock(TileIndex tile)
{
	// Only the clicked tile is sent. The second tile seen in the preview is not part of the
	// command.
	DoCommandP(tile, 0, 0, AfterConstructWaterStructure,
	           CMD_CONSTRUCT_DOCK | CommandWordTitle(STR_3843_CAN_T_BUILD_DOCK) | CMDW_KEEP_STRUCTURES);
}
static void PlaceDocks_Buoy(TileIndex tile)
{
	DoCommandP(tile, 0, 0, AfterConstructWaterStructure,
	           CMD_CONSTRUCT_BUOY | CommandWordTitle(STR_3844_CAN_T_PLACE_BUOY) | CMDW_KEEP_STRUCTURES);
}

/* ---- Pickers ---- */

static const GuiWidget _ship_depot_chooser_widgets[] = {
    {GW_CLOSE_BUTTON, 0, TOOLBAR_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, TOOLBAR_COLOUR, 11, 203, 0, 13, STR_384A_SHIP_DEPOT_ORIENTATION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 0, 203, 14, 85, 0, 0},
    {GW_PLAIN_PANEL, 0, 14, 3, 100, 17, 82, 0, STR_384B_SELECT_SHIP_DEPOT_ORIENTATION},
    {GW_PLAIN_PANEL, 0, 14, 103, 200, 17, 82, 0, STR_384B_SELECT_SHIP_DEPOT_ORIENTATION},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
// Widget edges are inclusive, so the size is one more than the last edges: right 203 gives width
// 204, bottom 85 gives height 86. Change them together.
static constexpr WindowTemplate _ship_depot_chooser_window_template = {
    -1,
    0,
    204,
    86,
    WCLS_DEPOT_PICKER,
    WCLS_BUILD_TOOLBAR,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _ship_depot_chooser_widgets,
    ShipDepotChooserWndProc,
};

// Code refers to widgets by their position here: 3 is off and 4 is on. The panel reaches down to
// 74 to leave room for the acceptance text drawn from y 50.
static const GuiWidget _dock_chooser_widgets[] = {
    {GW_CLOSE_BUTTON, 0, TOOLBAR_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, TOOLBAR_COLOUR, 11, 147, 0, 13, STR_384C_DOCK, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 0, 147, 14, 74, 0, 0},
    {GW_TEXT_BUTTON, 0, 14, 14, 73, 30, 41, STR_3081_OFF, STR_3083_DON_T_HIGHLIGHT_COVERAGE},
    {GW_TEXT_BUTTON, 0, 14, 74, 133, 30, 41, STR_3082_ON, STR_3084_HIGHLIGHT_COVERAGE},
    {GW_TEXT_LABEL, 0, TOOLBAR_COLOUR, 0, 147, 17, 28, STR_3080_COVERAGE_AREA_HIGHLIGHT, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
static constexpr WindowTemplate _dock_chooser_window_template = {
    -1,
    0,
    148,
    75,
    WCLS_STATION_PICKER,
    WCLS_BUILD_TOOLBAR,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _dock_chooser_widgets,
    DockChooserWndProc,
};

void ShipDepotChooserWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_OPENED:
		SetWidgetLowered(w, 3 + _ship_depot_axis, true);
		break;
	case WEV_REDRAW:
		DrawWindowWidgets(w);
		// Parts 0 and 1 fall in the left button (axis 0), 2 and 3 in the right one (axis 1). In
		// each pair the part at y 35 comes first, so the one at y 51 is painted over it.
		DrawShipDepotPreview(67, 35, 0);
		DrawShipDepotPreview(35, 51, 1);
		DrawShipDepotPreview(135, 35, 2);
		DrawShipDepotPreview(167, 51, 3);
		break;
	case WEV_CLICK:
		if (e->widget == 3 || e->widget == 4) {
			// Has to run before UpdateShipDepotSelection, which reads the axis this call stores.
			ChoosePickerButton(w, e->widget, 3, &_ship_depot_axis);
			PlaySoundEffect(SND_CLICK);
			UpdateShipDepotSelection();
			MarkWindowDirty(w);
		}
		break;
	default:
		HandlePickerLifetime(w, e);
		break;
	}
}

void DockChooserWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_OPENED:
		LowerCatchmentButton(w, 3);
		break;
	case WEV_REDRAW: {
		// A picker that was asked to close skips the redraw, so it does not set the catchment
		// outline again.
		if (WindowData<PickerData>(w).close_request) break;
		// One radius serves both the outline on the map and the acceptance list, which therefore
		// describe the same area.
		const int r = _patch_settings.modified_catchment ? 5 : 4;
		// Without a highlight the outer area is set to zero, or an earlier outline would remain.
		if (!HighlightCatchment(r)) SetSelectionOuterArea(0, 0, 0, 0);
		DrawWindowWidgets(w);
		ShowCatchmentAcceptance(4, 50, r, 0xFFFFFFFF);
		break;
	}
	case WEV_CLICK:
		if (e->widget == 3 || e->widget == 4) {
			ChooseCatchmentHighlight(w, e->widget, 3);
			PlaySoundEffect(SND_CLICK);
			MarkWindowDirty(w);
		}
		break;
	default:
		HandlePickerLifetime(w, e);
		break;
	}
}

/* ---- The toolbar ---- */

static const GuiWidget _dock_toolbar_widgets[] = {
    {GW_CLOSE_BUTTON, 0, TOOLBAR_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, TOOLBAR_COLOUR, 11, 145, 0, 13, STR_384D_WATERWAYS, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, 0, TOOLBAR_COLOUR, 146, 157, 0, 13, 0, 0},
    TOOLBAR_BUTTON(SPR_IMG_CANAL, 0, 21, STR_3845_BUILD_CANALS),
    TOOLBAR_BUTTON(SPR_IMG_LOCK, 22, 43, STR_3846_BUILD_LOCKS),
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 44, 47, 14, 35, 0, 0},
    TOOLBAR_BUTTON(SPR_IMG_DYNAMITE, 48, 69, STR_2840_DEMOLISH_AREA),
    TOOLBAR_BUTTON(SPR_IMG_SHIP_DEPOT, 70, 91, STR_3847_BUILD_SHIP_DEPOT),
    TOOLBAR_BUTTON(SPR_IMG_SHIP_DOCK, 92, 113, STR_3848_BUILD_DOCK),
    TOOLBAR_BUTTON(SPR_IMG_BUOY_BUTTON, 114, 135, STR_3849_PLACE_BUOY),
    TOOLBAR_BUTTON(SPR_IMG_LANDSCAPING, 136, 157, STR_2841_OPEN_LANDSCAPING),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static constexpr WindowTemplate _dock_toolbar_window_template = {
    -3,
    22,
    158,
    36,
    WCLS_BUILD_TOOLBAR,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_PIN_BOX,
    _dock_toolbar_widgets,
    DockToolbarWndProc,
};

static void DockButton_Canal(GuiWindow *w)
{
	TogglePlacementButton(w, 3, (int32)SPR_CURSOR_CANAL, PLACE_MODE_TILE, PlaceDocks_Canal);
}
static void DockButton_Lock(GuiWindow *w)
{
	TogglePlacementButton(w, 4, (int32)SPR_CURSOR_LOCK, PLACE_MODE_TILE, PlaceDocks_Lock);
}
static void DockButton_Demolish(GuiWindow *w)
{
	TogglePlacementButton(w, 6, -1, PLACE_MODE_TILE, StartDemolishAreaDrag);
}
static void DockButton_Depot(GuiWindow *w)
{
	// The picker opens only when the toggle returns true. The selection is sized here as well
	// because the axis may still be the one chosen last time.
	if (TogglePlacementButton(w, 7, (int32)SPR_CURSOR_SHIP_DEPOT, PLACE_MODE_TILE, PlaceDocks_Depot)) {
		LocalAllocateWindowDesc(&_ship_depot_chooser_window_template, 0);
		UpdateShipDepotSelection();
	}
}
static void DockButton_Dock(GuiWindow *w)
{
	// A dock's extent depends on the slope under the cursor, so it uses the presize mode and the
	// toolbar sets the range on WEV_PLACE_PREVIEW.
	if (TogglePlacementButton(w, 8, (int32)SPR_CURSOR_DOCK, PLACE_MODE_PRESIZE, PlaceDocks_Dock)) {
		LocalAllocateWindowDesc(&_dock_chooser_window_template, 0);
	}
}
static void DockButton_Buoy(GuiWindow *w)
{
	TogglePlacementButton(w, 9, (int32)SPR_CURSOR_BUOY, PLACE_MODE_TILE, PlaceDocks_Buoy);
}

using DockButtonProc = void(GuiWindow *w);
// Indexed by widget number minus 3, so the order must follow the widget list. The null entry is
// widget 5, the plain panel between the button groups.
static DockButtonProc *const _dock_toolbar_clicked_procs[8] = {
    DockButton_Canal, DockButton_Lock, nullptr,         DockButton_Demolish,
    DockButton_Depot, DockButton_Dock, DockButton_Buoy, ToolbarButton_Landscaping,
};
/** The widgets that keys "1"-"6" press. */
static constexpr uint8 _dock_toolbar_key_widgets[6] = {3, 4, 6, 7, 8, 9};

void DockToolbarWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_CLICK:
		// Widgets 0 to 2 are the close button, title and pin box and have no entry; the null test
		// covers the spacer.
		if (e->widget >= 3 && _dock_toolbar_clicked_procs[e->widget - 3] != nullptr) _dock_toolbar_clicked_procs[e->widget - 3](w);
		break;
	case WEV_KEY:
		/* The key is not taken: it also reaches the windows below and the main toolbar. */
		if (e->keycode >= '1' && e->keycode <= '6') _dock_toolbar_clicked_procs[_dock_toolbar_key_widgets[e->keycode - '1'] - 3](w);
		break;
	case WEV_PLACE_RELEASED:
		// A release with x at -1 is dropped before any command is sent.
		if (e->x == -1) break;
		// The demolish drag is told by the low four bits of the method, whereas the canal drag
		// must match the whole value.
		if (((uint32)e->method & 0x0F) == DRAG_AREA) {
			FinishAreaDrag(e);
		} else if (e->method == DRAG_X_OR_Y) {
			// The drag's two ends go out as the tile and the first parameter. Ctrl is sampled at
			// release, not at the start of the drag.
			DoCommandP(e->tile, e->start_tile, _ctrl_pressed ? 1 : 0, PlaySound0OnSuccess,
			           CMD_DIG_CANAL | CommandWordTitle(STR_3840_CAN_T_BUILD_CANALS) | CMDW_KEEP_STRUCTURES);
		}
		break;
	case WEV_PLACE_PREVIEW:
		SetDragRange(e->tile, GetDockPreviewEnd(e->tile));
		break;
	case WEV_PLACING_CANCELLED:
		UnpressAllWidgets(w);
		RequestPickerClose(WCLS_STATION_PICKER);
		RequestPickerClose(WCLS_DEPOT_PICKER);
		break;
	case WEV_CLOSING:
		CloseLinkedLandscapingToolbar();
		break;
	default:
		HandleToolbarPlacement(w, e);
		break;
	}
}

void OpenDockToolbar()
{
	OpenConstructionToolbar(&_dock_toolbar_window_template);
}

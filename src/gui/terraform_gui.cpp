/** @file terraform_gui.cpp The landscaping toolbar and the handling of released area drags that every toolbar shares. */
#include "gui/terraform_gui.h"

#include "core/command.h"
#include "core/game_frame.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/sprite_ids.h"
#include "gui/construction_gui.h"
#include "gui/dock_gui.h"
#include "gui/rail_gui.h"
#include "sound/sound.h"
#include "table/strings.h"
#include "window/input.h"
#include "window/misc_windows.h"
#include "window/placement.h"
#include "window/toolbar_gui.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/clear.h"
#include "world/signs.h"
#include "worldgen/genworld.h"

#include <algorithm>

// Runs the landscaping toolbar and carries out the area drags that its tools and others start. A
// button or its hotkey arms a placement procedure, which either issues a command for one tile or
// starts a drag whose method word carries an AreaKind. When the drag is released, FinishAreaDrag
// unpacks that kind and issues a command for the area, or changes the tiles directly for the two
// scenario editor tools. Command callbacks then play the sound or mark the tile that failed.
static constexpr SoundID SND_DEMOLISH = 16;
static constexpr SoundID SND_TERRAFORM = 29;
static constexpr uint8 TOOLBAR_COLOUR = 7;
static constexpr SpriteID SPR_IMG_LEVEL_LAND = 5955;
static constexpr SpriteID SPR_IMG_SIGN = 4082;

void PlaySound16OnSuccess(bool success, TileIndex tile, uint32, uint32)
{
	if (success) PlaySoundAtTile(SND_DEMOLISH, tile);
}

// On failure the marker goes to _terraform_err_tile and not to the tile clicked, because reshaping
// one corner can fail on a neighbouring tile.
void AfterReshapeLand(bool success, TileIndex tile, uint32, uint32)
{
	if (success) {
		PlaySoundAtTile(SND_TERRAFORM, tile);
	} else {
		SetErrorMarkerTile(_terraform_err_tile);
	}
}

void StartDemolishAreaDrag(TileIndex tile)
{
	// The low four bits hold the drag mode and the next four the AreaKind, which FinishAreaDrag
	// reads back. The shift binds tighter than the bitwise or, so no brackets are needed.
	StartDragSelection(tile, DRAG_AREA | AREA_DEMOLISH << 4);
}

void StartLevelAreaDrag(TileIndex tile)
{
	StartDragSelection(tile, DRAG_AREA | AREA_LEVEL << 4);
}

/** The editor's desert tool: desert (or normal land with ctrl) on every tile but water, each tile cleared. */
static void MakeDesertArea(uint x0, uint y0, uint x1, uint y1)
{
	/* Clearing while a world is generated leaves full grass under the new zone. */
	const bool was_generating = _world_generation_active;
	// The flag is global, so the earlier value is put back after the loops instead of plain false;
	// otherwise a call during world generation would end that state early.
	_world_generation_active = true;
	for (uint y = y0; y <= y1; y++) {
		for (uint x = x0; x <= x1; x++) {
			const TileIndex t = TileXY(x, y);
			if (IsTileType(t, MP_WATERWAY)) continue;
			// Ctrl is read anew for each tile. The zone is set before the tile is cleared, so the
			// clearing already finds the new zone.
			SetTropicZone(t, _ctrl_pressed ? TROPICZONE_NORMAL : TROPICZONE_DESERT);
			DoCommandP(t, 0, 0, nullptr, CMD_DEMOLISH_TILE);
			MarkTileIndexDirty(t);
		}
	}
	_world_generation_active = was_generating;
}

/** The editor's rocky tool: clear land and trees become rocks at full density. */
static void MakeRockyArea(uint x0, uint y0, uint x1, uint y1, TileIndex end)
{
	bool changed = false;
	for (uint y = y0; y <= y1; y++) {
		for (uint x = x0; x <= x1; x++) {
			const TileIndex t = TileXY(x, y);
			// Everything but clear land and trees is left alone, so the tool can't overwrite
			// buildings, tracks or water.
			if (!IsTileType(t, MP_CLEAR) && !IsTileType(t, MP_TREES)) continue;
			MakeClear(t, CLEAR_ROCKS, 3);
			_m[t].m5 = 11;
			MarkTileIndexDirty(t);
			changed = true;
		}
	}
	// One sound for the whole area, at the tile where the drag ended, and none if no tile changed.
	if (changed) PlaySoundAtTile(SND_TERRAFORM, end);
}

bool FinishAreaDrag(const GuiEvent *e)
{
	// For a levelling drag the bits above the drag mode hold 1, so the shift and mask give
	// AREA_LEVEL.
	const uint kind = ((uint32)e->method >> 4) & 0x0F;
	const TileIndex start = e->start_tile, end = e->tile;
	// Both ends must lie on the map before their coordinates are used. A drag that fails this
	// returns false, just like an unknown kind.
	if (start >= MapSize() || end >= MapSize()) return false;
	// A drag can run in any direction, so the corners are sorted for the editor loops, which
	// include both ends. From (10, 5) to (7, 9) gives x 7 to 10 and y 5 to 9, 20 tiles. The
	// commands get the unsorted tiles instead.
	const uint x0 = std::min(TileX(start), TileX(end)), x1 = std::max(TileX(start), TileX(end));
	const uint y0 = std::min(TileY(start), TileY(end)), y1 = std::max(TileY(start), TileY(end));

	switch (kind) {
	case AREA_DEMOLISH:
		DoCommandP(end, start, 0, PlaySound16OnSuccess, CMD_DEMOLISH_AREA | CommandWordTitle(STR_2848_CAN_T_CLEAR_THIS_AREA));
		return true;
	case AREA_LEVEL:
		DoCommandP(end, start, 0, PlaySound16OnSuccess, CMD_FLATTEN_AREA | CMDW_KEEP_STRUCTURES);
		return true;
	case AREA_DESERT:
		// Outside the editor nothing happens, yet the drag still counts as handled and the result
		// is true.
		if (_play_mode == PM_EDITOR) MakeDesertArea(x0, y0, x1, y1);
		return true;
	case AREA_CANAL:
		// Ctrl travels in the command's second parameter, so its state at release is what counts,
		// not at the start of the drag.
		DoCommandP(end, start, _ctrl_pressed ? 1 : 0, PlaySound0OnSuccess,
		           CMD_DIG_CANAL | CommandWordTitle(STR_3840_CAN_T_BUILD_CANALS) | CMDW_KEEP_STRUCTURES);
		return true;
	case AREA_ROCKS:
		if (_play_mode == PM_EDITOR) MakeRockyArea(x0, y0, x1, y1, end);
		return true;
	default:
		return false;
	}
}

/* ---- The landscaping toolbar ---- */

static const GuiWidget _landscaping_toolbar_widgets[] = {
    {GW_CLOSE_BUTTON, 0, TOOLBAR_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, TOOLBAR_COLOUR, 11, 145, 0, 13, STR_2800_LANDSCAPING, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, 0, TOOLBAR_COLOUR, 146, 157, 0, 13, 0, 0},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 66, 69, 14, 35, 0, 0},
    TOOLBAR_BUTTON(SPR_IMG_TERRAFORM_DOWN, 0, 21, STR_2842_LOWER_LAND),
    TOOLBAR_BUTTON(SPR_IMG_TERRAFORM_UP, 22, 43, STR_2843_RAISE_LAND),
    TOOLBAR_BUTTON(SPR_IMG_LEVEL_LAND, 44, 65, STR_2844_LEVEL_LAND),
    TOOLBAR_BUTTON(SPR_IMG_DYNAMITE, 70, 91, STR_2840_DEMOLISH_AREA),
    TOOLBAR_BUTTON(SPR_IMG_BUY_LAND, 92, 113, STR_2845_BUY_LAND),
    TOOLBAR_BUTTON(SPR_IMG_PLANTTREES, 114, 135, STR_2846_PLANT_TREES),
    TOOLBAR_BUTTON(SPR_IMG_SIGN, 136, 157, STR_2847_PLACE_SIGN),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static constexpr WindowTemplate _landscaping_toolbar_window_template = {
    -3,
    58,
    158,
    36,
    WCLS_LANDSCAPING,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_PIN_BOX,
    _landscaping_toolbar_widgets,
    LandscapingToolbarWndProc,
};

static void PlaceProc_LowerLand(TileIndex tile)
{
	// Lowering and raising send the same command with the same first parameter; only the second
	// differs, 0 to lower and 1 to raise.
	DoCommandP(tile, 8, 0, AfterReshapeLand, CMD_RESHAPE_LAND | CommandWordTitle(STR_0809_CAN_T_LOWER_LAND));
}
static void PlaceProc_RaiseLand(TileIndex tile)
{
	DoCommandP(tile, 8, 1, AfterReshapeLand, CMD_RESHAPE_LAND | CommandWordTitle(STR_0808_CAN_T_RAISE_LAND));
}

static void LandscapingButton_Lower(GuiWindow *w)
{
	// The second argument is the button's index in _landscaping_toolbar_widgets, so inserting a
	// widget there means renumbering these calls.
	TogglePlacementButton(w, 4, -2, PLACE_MODE_DOT, PlaceProc_LowerLand);
}
static void LandscapingButton_Raise(GuiWindow *w)
{
	TogglePlacementButton(w, 5, -3, PLACE_MODE_DOT, PlaceProc_RaiseLand);
}
static void LandscapingButton_Level(GuiWindow *w)
{
	TogglePlacementButton(w, 6, (int32)SPR_CURSOR_LEVEL_LAND, PLACE_MODE_DOT, StartLevelAreaDrag);
}
static void LandscapingButton_Demolish(GuiWindow *w)
{
	TogglePlacementButton(w, 7, -1, PLACE_MODE_TILE, StartDemolishAreaDrag);
}
static void LandscapingButton_BuyLand(GuiWindow *w)
{
	TogglePlacementButton(w, 8, (int32)SPR_CURSOR_BUY_LAND, PLACE_MODE_TILE, PlaceBuyLand);
}
static void LandscapingButton_Trees(GuiWindow *)
{
	// Trees have a window of their own, so this button arms no placement and leaves the toolbar's
	// button state alone.
	OpenTreePlantingWindow();
}
static void LandscapingButton_Sign(GuiWindow *w)
{
	TogglePlacementButton(w, 10, (int32)SPR_CURSOR_SIGN, PLACE_MODE_TILE, PlaceSignAtTile);
}

using LandscapingButtonProc = void(GuiWindow *w);
// In the order of widgets 4 to 10, since a click looks up its procedure at the widget index minus
// 4. Widget 6, level land, gives entry 2.
static LandscapingButtonProc *const _landscaping_toolbar_clicked_procs[7] = {
    LandscapingButton_Lower,   LandscapingButton_Raise, LandscapingButton_Level, LandscapingButton_Demolish,
    LandscapingButton_BuyLand, LandscapingButton_Trees, LandscapingButton_Sign,
};
// Each key shares its index with the procedure table: 'E' is entry 2 and levels land. The closing
// 0 ends the search, so the keys have to stay in step with the buttons.
static constexpr uint16 _landscaping_toolbar_hotkeys[] = {'Q', 'W', 'E', 'D', 'U', 'I', 'O', 0};

void LandscapingToolbarWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_CLICK:
		// Widgets 0 to 3 are the close button, title bar, pin box and spacer, which have no
		// procedure. The test also keeps the table index from going negative.
		if (e->widget >= 4) _landscaping_toolbar_clicked_procs[e->widget - 4](w);
		break;
	case WEV_KEY:
		for (uint i = 0; _landscaping_toolbar_hotkeys[i] != 0; i++) {
			if (_landscaping_toolbar_hotkeys[i] != e->keycode) continue;
			// Cleared only for a key in the list, so other keys keep the event's value and stay
			// open to other handlers.
			e->pass_on = 0;
			_landscaping_toolbar_clicked_procs[i](w);
			break;
		}
		break;
	case WEV_PLACE_RELEASED:
		// An x of -1 marks a release without a valid end. The low four bits are compared first
		// because the kind bits mean something only for an area drag.
		if (e->x != -1 && ((uint32)e->method & 0x0F) == DRAG_AREA) FinishAreaDrag(e);
		break;
	case WEV_PLACING_CANCELLED:
		UnpressAllWidgets(w);
		break;
	default:
		HandleToolbarPlacement(w, e);
		break;
	}
}

void OpenLandscapingToolbar()
{
	// The tools act for a company, so without a valid one the toolbar does not open.
	if (!IsValidPlayer(_acting_player)) return;
	GuiWindow *w = OpenWindowOnce(&_landscaping_toolbar_window_template, 0);
	// The window can come out partly beyond the left edge of the screen; this moves it back. The
	// pointer can be null, so it is tested first.
	if (w != nullptr && w->left < 0) w->left = 0;
}

/** @file rail_gui.cpp The rail construction toolbar and its station, waypoint and depot pickers. */
#include "gui/rail_gui.h"

#include "core/command.h"
#include "core/game_frame.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/text.h"
#include "gui/bridge_gui.h"
#include "gui/construction_gui.h"
#include "gui/terraform_gui.h"
#include "newbsx/newbsx.h"
#include "sound/sound.h"
#include "table/strings.h"
#include "window/input.h"
#include "window/misc_windows.h"
#include "window/placement.h"
#include "window/toolbar_gui.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/station.h"
#include "world/tunnelbridge.h"
#include "world/waypoint.h"

#include <algorithm>

// Turns presses on the rail toolbar into placement tools, and finished clicks or drags into
// commands that build, remove or convert track, signals, stations, waypoints, depots, bridges and
// tunnels. A press reaches a button procedure through a table and hands a placement procedure to
// TogglePlacementButton. That procedure either issues a command at once or starts a drag, whose
// result comes back to the toolbar as a release event. The picker windows do no building: they
// write globals such as the station size or depot facing, which the placement procedures read at
// click time. The remove flag is cleared before a button procedure runs and is then derived from
// the Remove button, so that order has to be kept.
static constexpr uint8 TOOLBAR_COLOUR = 7;
// The negative cursor values go to TogglePlacementButton in the place where the other tools pass a
// cursor sprite.
static constexpr int32 CURSOR_ANIM_DEMOLISH = -1;
static constexpr int32 CURSOR_ANIM_SIGNALS = -5;
/** Area kinds of a DRAG_AREA word that the rail toolbar starts. */
static constexpr uint32 DRAG_WORD_DEMOLISH = DRAG_AREA | AREA_DEMOLISH << 4;
// The kind sits in bits 4-7 above the drag method, so HandleRailRelease masks the method with 0x0F
// and shifts by 4 to read the kind.
static constexpr uint32 DRAG_WORD_CONVERT = DRAG_AREA | AREA_CONVERT_RAIL << 4;

// Goes into the build commands and selects the cursors and preview pictures. It has to stay in
// step with the icons that SetupRailToolbarForType puts on an open toolbar.
RailTypeIndex _rail_build_type;
// Nonzero makes the track, signal, station and waypoint tools issue their removal commands. It
// mirrors the Remove button, except while an autorail release with Ctrl held sets it for the
// length of one command.
uint8 _rail_remove_mode;
DiagDirection _rail_depot_facing = DIAGDIR_NORTHWEST;
uint8 _waypoint_design;
// Taken when the waypoint button is pressed and capped at 255, so that each valid design index
// fits in a uint8.
uint8 _waypoint_design_count;
RailStationPickerState _rail_station_picker = {AXIS_ALONG_X, 1, 1, 1, 0, 0, 0, 1};
uint8 _catchment_highlight;

// Resets the depot facing and the station size to one platform of length one with dragging on. The
// axis, station class, design and waypoint choice keep their values.
void ResetRailGuiDefaults()
{
	_rail_depot_facing = DIAGDIR_NORTHWEST;
	_rail_station_picker.platform_count = 1;
	_rail_station_picker.platform_length = 1;
	_rail_station_picker.drag_drop = 1;
}

/* ---- The toolbar's face ---- */

static const GuiWidget _rail_toolbar_widgets[] = {
    {GW_CLOSE_BUTTON, 0, TOOLBAR_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, TOOLBAR_COLOUR, 11, 359, 0, 13, STR_1008_RAILWAY_CONSTRUCTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, 0, TOOLBAR_COLOUR, 360, 371, 0, 13, 0, 0},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 110, 113, 14, 35, 0, 0},
    TOOLBAR_BUTTON(1251, 0, 21, STR_104B_BUILD_RAILWAY_TRACK),
    TOOLBAR_BUTTON(1252, 22, 43, STR_104B_BUILD_RAILWAY_TRACK),
    TOOLBAR_BUTTON(1253, 44, 65, STR_104B_BUILD_RAILWAY_TRACK),
    TOOLBAR_BUTTON(1254, 66, 87, STR_104B_BUILD_RAILWAY_TRACK),
    TOOLBAR_BUTTON(5894, 88, 109, STR_104C_BUILD_AUTORAIL),
    TOOLBAR_BUTTON(SPR_IMG_DYNAMITE, 114, 135, STR_2840_DEMOLISH_AREA),
    TOOLBAR_BUTTON(1294, 136, 157, STR_104D_BUILD_TRAIN_DEPOT),
    TOOLBAR_BUTTON(SPR_IMG_WAYPOINT, 158, 179, STR_104E_BUILD_WAYPOINT),
    TOOLBAR_BUTTON(SPR_IMG_RAIL_STATION, 180, 221, STR_104F_BUILD_RAILWAY_STATION),
    TOOLBAR_BUTTON(SPR_IMG_SIGNALS, 222, 243, STR_1050_BUILD_SIGNALS),
    TOOLBAR_BUTTON(SPR_IMG_BRIDGE, 244, 285, STR_1051_BUILD_RAILWAY_BRIDGE),
    TOOLBAR_BUTTON(2430, 286, 305, STR_1052_BUILD_RAILWAY_TUNNEL),
    TOOLBAR_BUTTON(SPR_IMG_REMOVE, 306, 327, STR_1053_TOGGLE_REMOVE_RAIL),
    TOOLBAR_BUTTON(5916, 328, 349, STR_1054_CONVERT_RAIL),
    TOOLBAR_BUTTON(SPR_IMG_LANDSCAPING, 350, 371, STR_2841_OPEN_LANDSCAPING),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static constexpr WindowTemplate _rail_toolbar_window_template = {
    -3,
    22,
    372,
    36,
    WCLS_BUILD_TOOLBAR,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_PIN_BOX,
    _rail_toolbar_widgets,
    RailToolbarWndProc,
};

/** The toolbar widgets that show the rail type's own icons, in the order of the type's GUI sprites. */
static constexpr uint8 _rail_type_icon_widgets[8] = {4, 5, 6, 7, 8, 10, 15, 17};

// The first eight GUI sprites of a rail type are button icons and the next eight are cursors,
// which RailCursor reads. This must be called again whenever _rail_build_type changes under an
// open toolbar, and the caller marks the window dirty.
void SetupRailToolbarForType(GuiWindow *w, RailTypeIndex railtype)
{
	const RailTypeDesc *rti = GetRailTypeInfo(railtype);
	w->widgets[RTW_CAPTION].data = (uint16)rti->toolbar_caption;
	// The icon order differs from the widget order because some buttons look the same for each
	// rail type. Sprite 5, for example, belongs to widget 10, the depot, since widget 9 is
	// demolish.
	for (uint i = 0; i < 8; i++)
		w->widgets[_rail_type_icon_widgets[i]].data = (uint16)rti->gui_sprites[i];
}

/** The cursor of one of the rail type's tools (0 N-S, 1 X, 2 E-W, 3 Y, 4 autorail, 5 depot, 6 tunnel, 7 convert). */
static int32 RailCursor(uint tool)
{
	// Skips the eight button icons: the depot cursor, tool 5, is gui_sprites[13].
	return (int32)GetRailTypeInfo(_rail_build_type)->gui_sprites[8 + tool];
}

/* ---- Commands ---- */

void PlaySound30OnSuccess(bool success, TileIndex tile, uint32, uint32)
{
	if (success) PlaySoundAtTile(SND_CONSTRUCTION, tile);
}

// Lays or lifts one track piece on one tile. The command and its error title are chosen together,
// so a failed removal does not report a failed build.
static void BuildRailPiece(TileIndex tile, Track track)
{
	const uint32 cmd = _rail_remove_mode ? CMD_LIFT_RAIL_PIECE | CommandWordTitle(STR_1041_CAN_T_REMOVE_RAILWAY_TRACK)
	                                     : CMD_LAY_RAIL_PIECE | CommandWordTitle(STR_1040_CAN_T_BUILD_RAILWAY_TRACK);
	DoCommandP(tile, _rail_build_type, track, PlaySound30OnSuccess, cmd | CMDW_KEEP_STRUCTURES | CMDW_NOT_ON_WATER);
}

// Handles a straight run between two tiles. The second parameter holds the rail type in its low
// four bits and the track above them: type 1 on track 1 gives 0x11.
static void BuildRailLine(TileIndex start, TileIndex end, uint track)
{
	const uint32 cmd = _rail_remove_mode ? CMD_LIFT_RAIL_LINE | CommandWordTitle(STR_1041_CAN_T_REMOVE_RAILWAY_TRACK)
	                                     : CMD_LAY_RAIL_LINE | CommandWordTitle(STR_1040_CAN_T_BUILD_RAILWAY_TRACK);
	DoCommandP(start, end, _rail_build_type | track << 4, nullptr, cmd | CMDW_KEEP_STRUCTURES | CMDW_NOT_ON_WATER);
}

/** One word per joining piece: the track bits in front that call for it (high byte) and the piece (low byte). */
static constexpr uint16 _depot_join_pieces[4][3] = {
    {0x0604, 0x2400, 0x2203}, // NE
    {0x2102, 0x2801, 0x0904}, // SE
    {0x1202, 0x1800, 0x0A05}, // SW
    {0x0505, 0x1401, 0x1103}, // NW
};

// Lays one connecting piece on the tile before a new depot if the track there calls for it. In the
// word 0x2400 the high byte 0x24 asks for track bit 2 or 5, and the low byte names piece 0. These
// commands carry no error title, since the player did not ask for the pieces.
static void JoinDepotTrackPiece(TileIndex tile, uint16 word)
{
	// Read again for each word, because a piece laid for an earlier word may have changed it.
	// Values of 0x40 and above are left alone; below that the low six bits are taken as track
	// bits.
	const uint8 m5 = _m[tile].m5;
	if (m5 >= 0x40 || (m5 & 0x3F & (word >> 8)) == 0) return;
	DoCommandP(tile, _rail_build_type, word & 0xFF, nullptr, CMD_LAY_RAIL_PIECE | CMDW_KEEP_STRUCTURES | CMDW_NOT_ON_WATER);
}

// Runs when the depot command is done. A failed build returns early and leaves the tool active for
// another try, while a success puts the tool away and joins the depot to track in front of it.
void AfterConstructRailDepot(bool success, TileIndex tile, uint32, uint32 p2)
{
	if (!success) return;
	PlaySoundAtTile(SND_CONSTRUCTION, tile);
	CancelPlacement();
	// The facing is recovered from the command's own parameter, as set by PlaceRailDepot, so a
	// later change in the picker cannot turn the join to another side.
	const DiagDirection dir = (DiagDirection)(p2 & 3);
	// A depot at the map edge can face outwards, in which case there is no tile to join.
	const TileIndex front = TileAddChecked(tile, _tileoffs_by_diagdir[dir].x, _tileoffs_by_diagdir[dir].y);
	if (front == TILE_NONE || !IsTileType(front, MP_RAILWAY)) return;
	for (uint16 word : _depot_join_pieces[dir])
		JoinDepotTrackPiece(front, word);
}

void AfterConstructRailStation(bool success, TileIndex tile, uint32, uint32)
{
	// A refused station leaves the tool in hand, so the player can try elsewhere.
	if (!success) return;
	PlaySoundAtTile(SND_CONSTRUCTION, tile);
	/* Custom designs are often placed one after another. */
	if (_rail_station_picker.station_class == 0 && _rail_station_picker.design == 0) CancelPlacement();
}

void PlaceBuyLand(TileIndex tile)
{
	DoCommandP(tile, 0, 0, PlaySound30OnSuccess,
	           CMD_BUY_LAND | CommandWordTitle(STR_2849_CAN_T_PURCHASE_LAND) | CMDW_KEEP_STRUCTURES | CMDW_NOT_ON_WATER);
}

// Shared by the fixed-size click and the drag release. The first parameter packs axis, platform
// count and length: axis 1 with 2 platforms of length 5 gives 0x50201. The second packs rail type,
// class and design in the same byte positions.
static void BuildRailStation(TileIndex tile, uint axis, uint count, uint length)
{
	const RailStationPickerState &s = _rail_station_picker;
	DoCommandP(tile, axis | count << 8 | length << 16, _rail_build_type | s.station_class << 8 | s.design << 16, AfterConstructRailStation,
	           CMD_CONSTRUCT_RAIL_STATION | CommandWordTitle(STR_1045_CAN_T_BUILD_RAILWAY_STATION) | CMDW_KEEP_STRUCTURES |
	               CMDW_NOT_ON_WATER);
}

/* ---- Placement procedures ---- */

static void PlaceRail_NS(TileIndex tile)
{
	// The tile is split along its diagonal and the clicked half picks the corner piece. A click at
	// (12, 3) gives the W corner; equal coordinates go to E. SignalTrackAt splits tiles the same
	// way, so a signal click finds the piece that a track click would lay.
	BuildRailPiece(tile, _click_sub_x > _click_sub_y ? TRACK_CORNER_W : TRACK_CORNER_E);
}
static void PlaceRail_EW(TileIndex tile)
{
	// The other diagonal: a sum of 15, such as 7 + 8, still belongs to the N corner and 16 is the
	// first to give S.
	BuildRailPiece(tile, _click_sub_x + _click_sub_y > 15 ? TRACK_CORNER_S : TRACK_CORNER_N);
}
// Nothing is built yet. Fixing y keeps the drag on one line along x, and the release ends in the
// last branch of HandleRailRelease.
static void PlaceRail_X(TileIndex tile)
{
	StartDragSelection(tile, DRAG_FIX_Y);
}
static void PlaceRail_Y(TileIndex tile)
{
	StartDragSelection(tile, DRAG_FIX_X);
}
// The drag itself settles the direction, which the release reads from the draw style of the
// placement state.
static void PlaceRail_Autorail(TileIndex tile)
{
	StartDragSelection(tile, DRAG_RAIL_DIRS);
}
static void PlaceRail_Demolish(TileIndex tile)
{
	StartDragSelection(tile, DRAG_WORD_DEMOLISH);
}
// The facing travels as the second parameter, where AfterConstructRailDepot finds it again.
static void PlaceRailDepot(TileIndex tile)
{
	DoCommandP(tile, _rail_build_type, _rail_depot_facing, AfterConstructRailDepot,
	           CMD_CONSTRUCT_RAIL_DEPOT | CommandWordTitle(STR_1044_CAN_T_BUILD_TRAIN_DEPOT) | CMDW_KEEP_STRUCTURES | CMDW_NOT_ON_WATER);
}
// The callback only plays a sound and does not cancel placement, so waypoints can be built or
// removed one after another.
static void PlaceWaypointOrRemove(TileIndex tile)
{
	if (_rail_remove_mode) {
		DoCommandP(tile, 0, 0, PlaySound30OnSuccess, CMD_DISMANTLE_WAYPOINT | CommandWordTitle(STR_1048_CAN_T_REMOVE_WAYPOINT));
	} else {
		DoCommandP(tile, _waypoint_design, 0, PlaySound30OnSuccess,
		           CMD_CONSTRUCT_WAYPOINT | CommandWordTitle(STR_1047_CAN_T_BUILD_WAYPOINT));
	}
}
// Remove mode is tested first, so it takes effect at a click even when drag and drop is on.
// Otherwise the station is dragged out, or built at once in the picker's fixed size.
static void PlaceRailStationOrRemove(TileIndex tile)
{
	const RailStationPickerState &s = _rail_station_picker;
	if (_rail_remove_mode) {
		DoCommandP(tile, 0, 0, PlaySound30OnSuccess, CMD_SHRINK_RAIL_STATION | CommandWordTitle(STR_1046_CAN_T_REMOVE_RAILWAY_STATION));
	} else if (s.drag_drop) {
		StartDragSelection(tile, DRAG_AREA_LIMITED);
		// The same setting disables the picker's larger count and length buttons, so both ways of
		// sizing a station share one limit.
		SetSelectionSizeLimit(_patch_settings.station_spread);
	} else {
		BuildRailStation(tile, s.axis, s.platform_count, s.platform_length);
	}
}
static void PlaceRail_Signals(TileIndex tile)
{
	StartDragSelection(tile, DRAG_SIGNAL_DIRS);
}
// No bridge is built from here: the release opens the bridge chooser with the two end tiles.
static void PlaceRail_Bridge(TileIndex tile)
{
	StartDragSelection(tile, DRAG_X_OR_Y);
}
// Only the entrance tile and the rail type are sent. The tunnel command works out the far end
// itself, which the toolbar's preview event also relies on.
static void PlaceRailTunnel(TileIndex tile)
{
	DoCommandP(tile, _rail_build_type, 0, AfterConstructRailTunnel,
	           CMD_CONSTRUCT_TUNNEL | CommandWordTitle(STR_1049_CAN_T_BUILD_TUNNEL_HERE) | CMDW_KEEP_STRUCTURES);
}
static void PlaceRail_Convert(TileIndex tile)
{
	StartDragSelection(tile, DRAG_WORD_CONVERT);
}

/* ---- The pickers ---- */

#define COUNT_BUTTON(i, y, str, tip)                                                                                                       \
	{                                                                                                                                      \
		GW_TEXT_BUTTON, 0, 14, 22 + 15 * (i), 35 + 15 * (i), y, (y) + 11, str, tip                                                         \
	}
// Seven buttons at a pitch of 15 pixels: the first spans x 22-35 and the last 112-125, which lines
// the row up with the drag-and-drop button.
#define COUNT_ROW(y, tip)                                                                                                                  \
	COUNT_BUTTON(0, y, STR_1065_DIGIT_1, tip), COUNT_BUTTON(1, y, STR_1066_DIGIT_2, tip), COUNT_BUTTON(2, y, STR_1067_DIGIT_3, tip),       \
	    COUNT_BUTTON(3, y, STR_1068_DIGIT_4, tip), COUNT_BUTTON(4, y, STR_1069_DIGIT_5, tip), COUNT_BUTTON(5, y, STR_106A_DIGIT_6, tip),   \
	    COUNT_BUTTON(6, y, STR_106B_DIGIT_7, tip)
/** The station picker's widgets up to the coverage buttons, shift pixels lower in the class form. */
#define STATION_PICKER_WIDGETS(shift)                                                                                                      \
	{GW_CLOSE_BUTTON, 0, TOOLBAR_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                             \
	    {GW_TITLE_BAR, 0, TOOLBAR_COLOUR, 11, 147, 0, 13, STR_1055_RAIL_STATION_ORIENTATION, STR_01AC_DRAG_TO_MOVE_THE},                   \
	    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 0, 147, 14, 199 + (shift), 0, 0},                                                              \
	    {GW_PLAIN_PANEL, 0, 14, 7, 72, 26 + (shift), 73 + (shift), 0, STR_1059_SELECT_STATION_ORIENTATION},                                \
	    {GW_PLAIN_PANEL, 0, 14, 75, 140, 26 + (shift), 73 + (shift), 0, STR_1059_SELECT_STATION_ORIENTATION},                              \
	    COUNT_ROW(87 + (shift), STR_105A_SELECT_NUMBER_OF_TRACKS), COUNT_ROW(112 + (shift), STR_105B_SELECT_PLATFORM_LENGTH),              \
	    {GW_TEXT_BUTTON, 0, 14, 22, 125, 126 + (shift), 137 + (shift), STR_105C_DRAG_DROP, STR_105D_BUILD_BY_DRAGGING},                    \
	    {GW_TEXT_BUTTON, 0, 14, 14, 73, 152 + (shift), 163 + (shift), STR_3081_OFF, STR_3083_DON_T_HIGHLIGHT_COVERAGE},                    \
	{                                                                                                                                      \
		GW_TEXT_BUTTON, 0, 14, 74, 133, 152 + (shift), 163 + (shift), STR_3082_ON, STR_3084_HIGHLIGHT_COVERAGE                             \
	}

// The order of entries is fixed by RailStationPickerWidget, whose values are positions in this
// list. Inserting or moving an entry means renumbering the enum.
static const GuiWidget _rail_station_chooser_widgets[] = {
    STATION_PICKER_WIDGETS(0),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

/** The class form: the class name and its design list on top, everything else 90 pixels lower. */
static constexpr int CLASS_FORM_SHIFT = 90;
// The class widgets come after the shared ones although they are drawn above them, so the shared
// widgets have the same numbers in both forms.
static const GuiWidget _rail_station_class_chooser_widgets[] = {
    STATION_PICKER_WIDGETS(CLASS_FORM_SHIFT),
    {GW_SUNKEN_TEXT, 0, 14, 7, 128, 17, 28, STR_105E_STATION_CLASS, STR_105F_SELECT_STATION_CLASS},
    {GW_TEXT_BUTTON, 0, 14, 129, 140, 17, 28, STR_106D_DOWN_ARROW, STR_105F_SELECT_STATION_CLASS},
    {GW_GRID, 0, 14, 7, 128, 32, 101, 5 << 8 | 1, STR_1060_SELECT_STATION_DESIGN},
    {GW_VSCROLL, 0, 14, 129, 140, 32, 101, 0, STR_01B3_SCROLL_THE_LIST},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef STATION_PICKER_WIDGETS
#undef COUNT_ROW
#undef COUNT_BUTTON

static constexpr WindowTemplate _rail_station_chooser_window_template = {
    -1,
    0,
    148,
    200,
    WCLS_STATION_PICKER,
    WCLS_BUILD_TOOLBAR,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _rail_station_chooser_widgets,
    RailStationChooserWndProc,
};
// The height of 290 is the plain form's 200 plus CLASS_FORM_SHIFT. Both templates use one window
// procedure, which tells the forms apart by their widget count.
static constexpr WindowTemplate _rail_station_class_chooser_window_template = {
    -1,
    0,
    148,
    290,
    WCLS_STATION_PICKER,
    WCLS_BUILD_TOOLBAR,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _rail_station_class_chooser_widgets,
    RailStationChooserWndProc,
};

// Positions in the two station widget lists. A count n is at RSW_COUNT_1 + n - 1, so three
// platforms is widget 7, and a length n follows the same pattern from RSW_LENGTH_1.
enum RailStationPickerWidget : uint {
	RSW_AXIS_X = 3,
	RSW_COUNT_1 = 5,
	RSW_LENGTH_1 = 12,
	RSW_DRAG_DROP = 19,
	RSW_HIGHLIGHT_OFF = 20,
	RSW_HIGHLIGHT_ON = 21,
	RSW_CLASS_NAME = 22,
	RSW_CLASS_ARROW = 23,
	RSW_DESIGN_LIST = 24,
};
// Five rows of 14 pixels fill the 70 pixels of the design list, from y 32 to 101.
static constexpr int DESIGN_ROW_HEIGHT = 14;
static constexpr uint DESIGN_ROWS = 5;

// Chooses the first visible row so that the selected design lands on the third row where possible.
// Design 6 of 10 starts the list at 4, and design 9 is held at 5 so that the last page stays full.
uint RailStationPickerFirstRow(uint design, uint count)
{
	// Signed arithmetic matters here: a short list would otherwise wrap to a huge limit, and so
	// would design 0 or 1 less 2.
	const int last = std::max(0, (int)count - (int)DESIGN_ROWS);
	return (uint)std::clamp((int)design - 2, 0, last);
}

/** Whether a design may be built now (no availability callback, or one that does not refuse). */
static bool IsStationDesignAvailable(const StationSpec *spec)
{
	// Bit 0 of the mask says whether the design has an availability callback. The default station,
	// which has no spec, passes here too.
	if (spec == nullptr || (spec->callback_mask & 1) == 0) return true;
	// Only a result of 0 refuses the design; any other value lets it be built.
	return RunStationCallback(0x13, 0, 0, spec, nullptr, 0) != 0;
}

/** The lowest count (1-8) whose bit of a disallowed mask is clear; 8 when all of 1-7 are refused. */
static uint LowestAllowed(uint8 disallowed)
{
	// Bit 0 stands for a count of 1. A mask of 0x03 refuses 1 and 2, so n stops at 2 and the
	// result is 3.
	uint n = 0;
	while (n < 7 && (disallowed >> n & 1) != 0)
		n++;
	return n + 1;
}

// Moves the platform count and length to values the design accepts, each on its own, and moves the
// lowered buttons along. Dragging ignores the stored size, so nothing is changed then. Both values
// must be at least 1, because value - 1 is used as a shift. With count 1 and mask 0x01 the count
// becomes 2, widget 5 is raised and widget 6 lowered.
void CheckStationPickerSize(GuiWindow *w, const StationSpec *spec)
{
	RailStationPickerState &s = _rail_station_picker;
	if (spec == nullptr || s.drag_drop) return;
	/* A count of 8 has no button of its own: the value is kept for the command to refuse, only the row changes. */
	if ((spec->disallowed_platforms >> (s.platform_count - 1) & 1) != 0) {
		// The old button is raised before the value changes, since its number is derived from that
		// value.
		if (s.platform_count <= 7) SetWidgetLowered(w, RSW_COUNT_1 + s.platform_count - 1, false);
		s.platform_count = (uint8)LowestAllowed(spec->disallowed_platforms);
		if (s.platform_count <= 7) SetWidgetLowered(w, RSW_COUNT_1 + s.platform_count - 1, true);
	}
	if ((spec->disallowed_lengths >> (s.platform_length - 1) & 1) != 0) {
		if (s.platform_length <= 7) SetWidgetLowered(w, RSW_LENGTH_1 + s.platform_length - 1, false);
		s.platform_length = (uint8)LowestAllowed(spec->disallowed_lengths);
		if (s.platform_length <= 7) SetWidgetLowered(w, RSW_LENGTH_1 + s.platform_length - 1, true);
	}
}

// The upper bound protects neighbouring widgets, as a value of 8 has no button. Without the check
// a count of 8 would reach widget 12, the first length button, and a length of 8 would reach
// widget 19, the drag-and-drop button.
static void LowerCountAndLengthButtons(GuiWindow *w, bool lower)
{
	const RailStationPickerState &s = _rail_station_picker;
	if (s.platform_count >= 1 && s.platform_count <= 7) SetWidgetLowered(w, RSW_COUNT_1 + s.platform_count - 1, lower);
	if (s.platform_length >= 1 && s.platform_length <= 7) SetWidgetLowered(w, RSW_LENGTH_1 + s.platform_length - 1, lower);
}

static void RaiseRow(GuiWindow *w, uint first)
{
	for (uint i = 0; i < 7; i++)
		SetWidgetLowered(w, first + i, false);
}

/** A button of the count or length row (from first) chooses its number and leaves drag-and-drop. */
static void ChooseCountOrLength(GuiWindow *w, uint first, int widget, uint8 *setting)
{
	// The whole row is raised first, so the previously chosen button need not be known. Widget 14
	// in the length row, which starts at 12, then stores 3.
	RaiseRow(w, first);
	SetWidgetLowered(w, RSW_DRAG_DROP, false);
	_rail_station_picker.drag_drop = 0;
	*setting = (uint8)(widget - (int)first + 1);
	// Lowers a button in both rows, because drag and drop had raised the other row as well.
	LowerCountAndLengthButtons(w, true);
}

// Gives a null spec in the plain form, which CheckStationPickerSize and the redraw take as having
// no size restrictions.
static const StationSpec *ChosenStationSpec()
{
	const RailStationPickerState &s = _rail_station_picker;
	return s.class_picker ? GetCustomStationSpec(s.station_class, s.design) : nullptr;
}

// Serves both forms of the station picker. Choices go straight into _rail_station_picker, which
// PlaceRailStationOrRemove reads at the next click, so there is no confirm step. The widget state
// is restored from it on opening, and events not handled here go to HandlePickerLifetime.
void RailStationChooserWndProc(GuiWindow *w, GuiEvent *e)
{
	RailStationPickerState &s = _rail_station_picker;
	PickerData &d = WindowData<PickerData>(w);
	// Only the class form has a widget numbered RSW_DESIGN_LIST, so the widget count identifies
	// the form. The shift then moves the drawing done by hand to where the widgets are.
	const bool class_form = w->widget_count > RSW_DESIGN_LIST;
	const int shift = class_form ? CLASS_FORM_SHIFT : 0;

	switch (e->kind) {
	case WEV_OPENED:
		SetWidgetLowered(w, RSW_AXIS_X + s.axis, true);
		// With drag and drop on, the count and length rows stay raised, because the dragged area
		// sets the size.
		if (s.drag_drop) {
			SetWidgetLowered(w, RSW_DRAG_DROP, true);
		} else {
			LowerCountAndLengthButtons(w, true);
		}
		LowerCatchmentButton(w, RSW_HIGHLIGHT_OFF);
		break;

	case WEV_REDRAW: {
		// Leaving before the size calls keeps a picker that is about to close from altering the
		// selection again.
		if (d.close_request) break;
		const StationSpec *spec = class_form ? ChosenStationSpec() : nullptr;
		if (s.drag_drop) {
			// A drag starts from a single tile and grows from there.
			SetSelectionSize(1, 1);
		} else if (!_rail_remove_mode) {
			// Platforms run along the axis, so the length is the x extent only for AXIS_ALONG_X.
			// Two platforms of length 5 highlight 5 by 2 tiles there and 2 by 5 on the other axis.
			// In remove mode the size is left at the one tile set by RailButton_Remove.
			if (s.axis == AXIS_ALONG_X) {
				SetSelectionSize(s.platform_length, s.platform_count);
			} else {
				SetSelectionSize(s.platform_count, s.platform_length);
			}
		}
		HighlightCatchment(4);
		for (uint i = 0; i < 7; i++) {
			// The index is one less than the number on the button, so a spread of 4 leaves 1 to 4
			// enabled and disables 5, 6 and 7.
			const bool beyond = i >= _patch_settings.station_spread;
			SetWidgetDisabled(w, RSW_COUNT_1 + i, beyond || (spec != nullptr && (spec->disallowed_platforms >> i & 1) != 0));
			SetWidgetDisabled(w, RSW_LENGTH_1 + i, beyond || (spec != nullptr && (spec->disallowed_lengths >> i & 1) != 0));
		}
		const uint16 *names = ListStationClassNames();
		// Must be set before the widgets are drawn, as the class name widget takes its text from
		// this parameter. A class outside the list shows the default name instead of reading past
		// the array.
		SetDParam(0, s.station_class < CountStationClasses() ? names[s.station_class] : STR_3049_DEFAULT_STATIONS);
		DrawWindowWidgets(w);

		for (uint axis = 0; axis < 2; axis++) {
			DrawPixelInfo clip;
			// Clips each preview to the inside of its orientation button; the second button starts
			// 68 pixels to the right. If the clip area cannot be set up, that preview is skipped.
			if (!FillDrawPixelInfo(&clip, 7 + 68 * (int)axis, 26 + shift, 66, 48)) continue;
			DrawPixelInfo *old = _target_dpi;
			_target_dpi = &clip;
			// Falls back to the built-in picture when no custom preview was drawn.
			if (!DrawCustomStationPreview(32, 16, _rail_build_type, axis, s.station_class, s.design)) {
				DrawStationPreview(32, 16, _rail_build_type, 2 + axis);
			}
			// The target points at a local variable, so it must be put back before the loop pass
			// ends.
			_target_dpi = old;
		}
		DrawTextCentred(74, 15 + shift, STR_1056_ORIENTATION, 0);
		DrawTextCentred(74, 76 + shift, STR_1057_NUMBER_OF_TRACKS, 0);
		DrawTextCentred(74, 101 + shift, STR_1058_PLATFORM_LENGTH, 0);
		DrawTextCentred(74, 141 + shift, STR_3080_COVERAGE_AREA_HIGHLIGHT, 0);
		ShowCatchmentAcceptance(2, 166 + shift, 4, 0xFFFFFFFF);

		if (class_form) {
			int y = 35;
			// Stops at the end of the list or after five rows, whichever comes first, so a short
			// class leaves the lower rows blank.
			for (uint i = w->vscroll.first; i < s.design_count && i < w->vscroll.first + DESIGN_ROWS; i++, y += DESIGN_ROW_HEIGHT) {
				const StationSpec *design = GetCustomStationSpec(s.station_class, i);
				SetDParam(0, design == nullptr || design->name == 0 ? STR_3049_DEFAULT_STATIONS : design->name);
				DrawTextTruncated(9, y, STR_106C_DESIGN_NAME, i == s.design ? 12 : 16, 118);
				// Refused designs stay listed under a shade. Leaving them out would shift later
				// rows away from the index that a click computes.
				if (!IsStationDesignAvailable(design)) GfxFillRect(8, y - 2, 127, y + 10, SPRITE_TRANSPARENT_FLAG | 0xD7);
			}
		}
		break;
	}

	// A break inside the chain leaves the switch at once, so refused or unknown clicks make no
	// sound and cause no redraw. Accepted ones run on to the shared sound and redraw at the
	// bottom.
	case WEV_CLICK: {
		const int wid = e->widget;
		if (wid == RSW_AXIS_X || wid == RSW_AXIS_X + 1) {
			ChoosePickerButton(w, wid, RSW_AXIS_X, &s.axis);
		} else if (wid >= (int)RSW_COUNT_1 && wid < (int)RSW_COUNT_1 + 7) {
			ChooseCountOrLength(w, RSW_COUNT_1, wid, &s.platform_count);
		} else if (wid >= (int)RSW_LENGTH_1 && wid < (int)RSW_LENGTH_1 + 7) {
			ChooseCountOrLength(w, RSW_LENGTH_1, wid, &s.platform_length);
		} else if (wid == RSW_DRAG_DROP) {
			// Both rows are raised in either case. When dragging is switched off, the remembered
			// count and length are lowered again, so the earlier size comes back.
			s.drag_drop ^= 1;
			SetWidgetLowered(w, RSW_DRAG_DROP, s.drag_drop != 0);
			RaiseRow(w, RSW_COUNT_1);
			RaiseRow(w, RSW_LENGTH_1);
			if (!s.drag_drop) LowerCountAndLengthButtons(w, true);
		} else if (wid == RSW_HIGHLIGHT_OFF || wid == RSW_HIGHLIGHT_ON) {
			ChooseCatchmentHighlight(w, wid, RSW_HIGHLIGHT_OFF);
		} else if (class_form && (wid == RSW_CLASS_NAME || wid == RSW_CLASS_ARROW)) {
			// The choice is dealt with under WEV_LIST_CHOSEN, so this branch changes nothing yet.
			OpenDropDownList(w, ListStationClassNames(), s.station_class, RSW_CLASS_ARROW, 0, 2);
			break;
		} else if (class_form && wid == RSW_DESIGN_LIST) {
			const int row = (e->y - 32) / DESIGN_ROW_HEIGHT;
			// The test for y below 32 is needed because integer division rounds towards zero: y 20
			// would give row 0 and pick the first design. A click at y 62 gives 30 / 14, which is
			// row 2.
			if (e->y < 32 || row >= (int)DESIGN_ROWS) break;
			const uint design = (uint)row + w->vscroll.first;
			if (design >= s.design_count) break;
			const StationSpec *spec = GetCustomStationSpec(s.station_class, design);
			if (!IsStationDesignAvailable(spec)) break;
			s.design = (uint8)design;
			// The stored size may have been fine for the old design and be refused by this one.
			CheckStationPickerSize(w, spec);
		} else {
			break;
		}
		PlaySoundEffect(SND_CLICK);
		MarkWindowDirty(w);
		break;
	}

	case WEV_LIST_CHOSEN:
		// Choosing the current class again keeps its design and scroll position. A new class
		// starts at design 0, since the old index may lie beyond its list.
		if (e->item != s.station_class && e->item >= 0 && (uint)e->item < STAT_CLASS_MAX) {
			s.design = 0;
			s.station_class = (uint8)e->item;
			// The count is capped to fit its uint8 field.
			s.design_count = (uint8)std::min(GetNumCustomStations(s.station_class), 255u);
			CheckStationPickerSize(w, GetCustomStationSpec(s.station_class, 0));
			SetVerticalScrollItems(w, s.design_count);
			// Returns to the top, where design 0, now selected, is visible.
			w->vscroll.first = 0;
		}
		PlaySoundEffect(SND_CLICK);
		MarkWindowDirty(w);
		break;

	default:
		HandlePickerLifetime(w, e);
		break;
	}
}

// The five design panels are widgets 3 to 7, spaced 68 pixels apart. The drawing and click code
// below uses these numbers directly.
static const GuiWidget _waypoint_chooser_widgets[] = {
    {GW_CLOSE_BUTTON, 0, TOOLBAR_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, TOOLBAR_COLOUR, 11, 343, 0, 13, STR_1061_WAYPOINT, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 0, 343, 14, 91, 0, 0},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 3, 68, 17, 76, 0, STR_1062_SELECT_WAYPOINT_DESIGN},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 71, 136, 17, 76, 0, STR_1062_SELECT_WAYPOINT_DESIGN},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 139, 204, 17, 76, 0, STR_1062_SELECT_WAYPOINT_DESIGN},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 207, 272, 17, 76, 0, STR_1062_SELECT_WAYPOINT_DESIGN},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 275, 340, 17, 76, 0, STR_1062_SELECT_WAYPOINT_DESIGN},
    {GW_HSCROLL, 0, TOOLBAR_COLOUR, 1, 342, 80, 91, 0, STR_01B3_SCROLL_THE_LIST},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
// The window class is one of the two that the toolbar asks to close when placing is cancelled, so
// the picker goes away with its tool.
static constexpr WindowTemplate _waypoint_chooser_window_template = {
    -1,
    0,
    344,
    92,
    WCLS_DEPOT_PICKER,
    WCLS_BUILD_TOOLBAR,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _waypoint_chooser_widgets,
    WaypointChooserWndProc,
};

// Waypoint designs are the custom stations of class 1, so the station availability rule applies
// unchanged.
static bool IsWaypointDesignAvailable(uint design)
{
	return IsStationDesignAvailable(GetCustomStationSpec(1, design));
}

// Shows five designs at a time from the scroll position and stores the clicked one in
// _waypoint_design, which the next placement reads.
void WaypointChooserWndProc(GuiWindow *w, GuiEvent *e)
{
	PickerData &d = WindowData<PickerData>(w);
	switch (e->kind) {
	case WEV_REDRAW: {
		if (d.close_request) break;
		// The lowered panel is worked out anew at each redraw: with the list scrolled to 3, design
		// 4 lowers widget 4. If the chosen design is scrolled out of view, no panel is lowered.
		for (uint i = 0; i < 5; i++)
			SetWidgetLowered(w, 3 + i, w->hscroll.first + i == _waypoint_design);
		DrawWindowWidgets(w);
		for (uint i = 0; i < 5; i++) {
			const uint design = w->hscroll.first + i;
			if (design >= _waypoint_design_count) break;
			const int x = 2 + 68 * (int)i;
			DrawWaypointPreview(x, 25, design, _rail_build_type);
			// The shade keeps one pixel inside the panel: for the second panel it covers x 72 to
			// 135 of 71 to 136.
			if (!IsWaypointDesignAvailable(design)) GfxFillRect(x + 2, 18, x + 65, 75, SPRITE_TRANSPARENT_FLAG | 0xD7);
		}
		break;
	}
	case WEV_CLICK:
		if (e->widget >= 3 && e->widget <= 7) {
			const uint design = (uint)e->widget - 3 + w->hscroll.first;
			// Panels past the last design still exist as widgets, so the index is checked against
			// the count before the availability lookup.
			if (design >= _waypoint_design_count || !IsWaypointDesignAvailable(design)) break;
			_waypoint_design = (uint8)design;
			PlaySoundEffect(SND_CLICK);
			MarkWindowDirty(w);
		}
		break;
	default:
		HandlePickerLifetime(w, e);
		break;
	}
}

static const GuiWidget _train_depot_chooser_widgets[] = {
    DEPOT_PICKER_WIDGETS(STR_1063_TRAIN_DEPOT_ORIENTATION, STR_1064_SELECT_TRAIN_DEPOT_ORIENTATION)};
static constexpr WindowTemplate _train_depot_chooser_window_template =
    DepotPickerTemplate(_train_depot_chooser_widgets, TrainDepotChooserWndProc);

// Supplies the current rail type to HandleDepotPicker, whose drawing callback has parameters only
// for position and direction.
static void DrawDepotOfBuildType(int x, int y, DiagDirection dir)
{
	DrawRailDepotPreview(x, y, dir, _rail_build_type);
}

// The shared depot picker code writes the chosen direction through the pointer, and PlaceRailDepot
// uses it at the next click.
void TrainDepotChooserWndProc(GuiWindow *w, GuiEvent *e)
{
	HandleDepotPicker(w, e, &_rail_depot_facing, DrawDepotOfBuildType);
}

/* ---- Buttons ---- */

static void RailButton_TrackNS(GuiWindow *w)
{
	// The cursor is looked up at each press, so it follows the current rail type.
	TogglePlacementButton(w, 4, RailCursor(0), PLACE_MODE_TILE, PlaceRail_NS);
}
static void RailButton_TrackX(GuiWindow *w)
{
	TogglePlacementButton(w, 5, RailCursor(1), PLACE_MODE_TILE, PlaceRail_X);
}
static void RailButton_TrackEW(GuiWindow *w)
{
	TogglePlacementButton(w, 6, RailCursor(2), PLACE_MODE_TILE, PlaceRail_EW);
}
static void RailButton_TrackY(GuiWindow *w)
{
	TogglePlacementButton(w, 7, RailCursor(3), PLACE_MODE_TILE, PlaceRail_Y);
}
static void RailButton_Autorail(GuiWindow *w)
{
	TogglePlacementButton(w, RTW_AUTORAIL, RailCursor(4), PLACE_MODE_AUTORAIL, PlaceRail_Autorail);
}
static void RailButton_Demolish(GuiWindow *w)
{
	TogglePlacementButton(w, 9, CURSOR_ANIM_DEMOLISH, PLACE_MODE_TILE, PlaceRail_Demolish);
}
static void RailButton_Depot(GuiWindow *w)
{
	// The picker opens only when the call reports success, so a press that does not take up the
	// tool opens no window.
	if (TogglePlacementButton(w, RTW_DEPOT, RailCursor(5), PLACE_MODE_TILE, PlaceRailDepot)) {
		LocalAllocateWindowDesc(&_train_depot_chooser_window_template, 0);
	}
}
static void RailButton_Waypoint(GuiWindow *w)
{
	_waypoint_design_count = (uint8)std::min(GetNumCustomStations(1), 255u);
	if (TogglePlacementButton(w, RTW_WAYPOINT, SPR_CURSOR_WAYPOINT, PLACE_MODE_TILE, PlaceWaypointOrRemove) &&
	    _waypoint_design_count >= 2) {
		GuiWindow *picker = LocalAllocateWindowDesc(&_waypoint_chooser_window_template, 0);
		picker->hscroll.visible = 5;
		SetHorizontalScrollItems(picker, _waypoint_design_count);
	}
}
static void RailButton_Station(GuiWindow *w)
{
	if (!TogglePlacementButton(w, RTW_STATION, SPR_CURSOR_RAIL_STATION, PLACE_MODE_TILE, PlaceRailStationOrRemove)) return;
	RailStationPickerState &s = _rail_station_picker;
	// Class 1 holds the waypoints, so two classes or fewer leave only class 0 for stations. If
	// that has a single design, the short form without class and design lists is enough.
	if (CountStationClasses() <= 2 && GetNumCustomStations(0) == 1) {
		s.class_picker = 0;
		LocalAllocateWindowDesc(&_rail_station_chooser_window_template, 0);
		return;
	}
	s.class_picker = 1;
	// The class is remembered between openings and may exceed the number of classes now present,
	// so it falls back to class 0 before its designs are counted.
	if (s.station_class >= CountStationClasses()) s.station_class = 0;
	s.design_count = (uint8)std::min(GetNumCustomStations(s.station_class), 255u);
	GuiWindow *picker = LocalAllocateWindowDesc(&_rail_station_class_chooser_window_template, 0);
	picker->vscroll.visible = DESIGN_ROWS;
	SetVerticalScrollItems(picker, s.design_count);
	// Brings the remembered design into view instead of opening at the top of a long list.
	picker->vscroll.first = (uint16)RailStationPickerFirstRow(s.design, s.design_count);
}
static void RailButton_Signals(GuiWindow *w)
{
	TogglePlacementButton(w, RTW_SIGNALS, CURSOR_ANIM_SIGNALS, PLACE_MODE_TILE, PlaceRail_Signals);
}
static void RailButton_Bridge(GuiWindow *w)
{
	TogglePlacementButton(w, RTW_BRIDGE, SPR_CURSOR_BRIDGE, PLACE_MODE_TILE, PlaceRail_Bridge);
}
static void RailButton_Tunnel(GuiWindow *w)
{
	// The toolbar answers this mode's preview event with the tunnel's extent, so the player sees
	// the far end before clicking.
	TogglePlacementButton(w, RTW_TUNNEL, RailCursor(6), PLACE_MODE_PRESIZE, PlaceRailTunnel);
}
static void RailButton_Remove(GuiWindow *w)
{
	// A hotkey or OpenRailToolbar can call this without a click on the widget, so the disabled
	// state has to be checked here.
	if (IsWidgetDisabled(w, RTW_REMOVE)) return;
	MarkWindowDirty(w);
	PlaySoundEffect(SND_CLICK);
	SetWidgetLowered(w, RTW_REMOVE, !IsWidgetLowered(w, RTW_REMOVE));
	// Callers set the flag to 0 first, so toggling the flag itself would give 1 each time. The
	// button holds the lasting state and the flag is copied from it.
	_rail_remove_mode = IsWidgetLowered(w, RTW_REMOVE) ? 1 : 0;
	SetSelectionRed(_rail_remove_mode != 0);
	// Removal works from one tile, so a station-sized selection left by the picker is shrunk.
	if (_rail_remove_mode) SetSelectionSize(1, 1);
}
static void RailButton_Convert(GuiWindow *w)
{
	TogglePlacementButton(w, RTW_CONVERT, RailCursor(7), PLACE_MODE_TILE, PlaceRail_Convert);
}

using RailButtonProc = void(GuiWindow *w);
// Indexed by widget number less RTW_FIRST_TOOL. The toolbar widgets, this table and the hotkeys
// must keep the same order.
static RailButtonProc *const _rail_toolbar_clicked_procs[15] = {
    RailButton_TrackNS,  RailButton_TrackX, RailButton_TrackEW,  RailButton_TrackY,  RailButton_Autorail,
    RailButton_Demolish, RailButton_Depot,  RailButton_Waypoint, RailButton_Station, RailButton_Signals,
    RailButton_Bridge,   RailButton_Tunnel, RailButton_Remove,   RailButton_Convert, ToolbarButton_Landscaping,
};
// The position of a key is the index of its procedure: 'B' is entry 10, the bridge button. The
// closing 0 ends the search loop.
static constexpr uint16 _rail_toolbar_hotkeys[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 'S', 'B', 'T', 'R', 'C', 'L', 0};

// Call this after the button's procedure, since it reads whether that button ended up lowered.
// Tools that can remove enable the Remove button while they are active; other tools disable and
// raise it. Pressing Remove itself leaves the state that RailButton_Remove has set.
void UpdateRemoveButtonState(GuiWindow *w, uint widget)
{
	switch (widget) {
	case RTW_REMOVE:
		return;
	case 4:
	case 5:
	case 6:
	case 7:
	case 8:
	case RTW_WAYPOINT:
	case RTW_STATION:
	case RTW_SIGNALS:
		SetWidgetDisabled(w, RTW_REMOVE, !IsWidgetLowered(w, widget));
		break;
	default:
		SetWidgetDisabled(w, RTW_REMOVE, true);
		SetWidgetLowered(w, RTW_REMOVE, false);
		break;
	}
	MarkWidgetDirty(w, RTW_REMOVE);
}

/* ---- Release of a dragged selection ---- */

/** The piece a single signal goes on: the one in the clicked half of a tile with corner pieces. */
static Track SignalTrackAt(TileIndex tile, int x, int y)
{
	// Merges the two low bytes of the status, so a piece reported in either one counts.
	const uint32 status = GetTileTrackStatus(tile, TRANSPORT_RAIL);
	const uint bits = (status | status >> 8) & TRACK_BIT_ALL;
	const int sx = x & 15, sy = y & 15;
	if (bits & TRACK_BIT_VERT) return sx > sy ? TRACK_CORNER_W : TRACK_CORNER_E;
	if (bits & TRACK_BIT_HORZ) return sx + sy <= 15 ? TRACK_CORNER_N : TRACK_CORNER_S;
	// Without corner pieces the position does not matter and the lowest-numbered track is taken.
	// On a tile with both straight tracks that is the first of the two.
	for (Track t = 0; t < TRACK_END; t++) {
		if (bits >> t & 1) return t;
	}
	// A tile without rail still needs a track number for the command, so a fixed one is returned.
	return TRACK_ALONG_X;
}

// The draw style separates a click from a drag: the area style means a single signal on one tile,
// and other styles mean a line of signals between two tiles.
static void HandleSignalRelease(const GuiEvent *e)
{
	const uint style = _placement.next_draw_style;
	if (style == SEL_STYLE_AREA) {
		const Track track = SignalTrackAt(e->tile, e->x, e->y);
		if (_rail_remove_mode) {
			DoCommandP(e->tile, track, 0, PlaySound30OnSuccess,
			           CMD_CLEAR_SIGNAL | CommandWordTitle(STR_1043_CAN_T_REMOVE_SIGNALS_FROM) | CMDW_KEEP_STRUCTURES);
		} else {
			// Bit 3 carries the Ctrl key, above the track number in the low three bits.
			DoCommandP(e->tile, track | (_ctrl_pressed ? 8 : 0), 0, PlaySound30OnSuccess,
			           CMD_PLACE_SIGNAL | CommandWordTitle(STR_1042_CAN_T_BUILD_SIGNALS_HERE) | CMDW_KEEP_STRUCTURES);
		}
		return;
	}
	// Packs the spacing in the top byte, the line's direction in bits 4-7 and Ctrl in bit 3. A
	// density of 4 with style 1 and Ctrl held gives 0x04000018.
	const uint32 p2 = (uint32)_patch_settings.drag_signals_density << 24 | (style & 0x0F) << 4 | (_ctrl_pressed ? 8 : 0);
	const uint32 cmd = _rail_remove_mode ? CMD_CLEAR_SIGNAL_LINE | CommandWordTitle(STR_1043_CAN_T_REMOVE_SIGNALS_FROM)
	                                     : CMD_PLACE_SIGNAL_LINE | CommandWordTitle(STR_1042_CAN_T_BUILD_SIGNALS_HERE);
	DoCommandP(e->start_tile, e->tile, p2, PlaySound30OnSuccess, cmd | CMDW_KEEP_STRUCTURES | CMDW_NOT_ON_WATER);
}

static void HandleStationDragRelease(const GuiEvent *e)
{
	// The drag may run in any direction, so the corners are sorted and the command starts from the
	// lowest x and y.
	const uint x0 = std::min(TileX(e->start_tile), TileX(e->tile)), x1 = std::max(TileX(e->start_tile), TileX(e->tile));
	const uint y0 = std::min(TileY(e->start_tile), TileY(e->tile)), y1 = std::max(TileY(e->start_tile), TileY(e->tile));
	// Both end tiles count. A drag from (14, 20) to (10, 21) gives 5 by 2, which along x means two
	// platforms of length 5 starting at (10, 20).
	const uint dx = x1 - x0 + 1, dy = y1 - y0 + 1;
	const uint axis = _rail_station_picker.axis;
	if (axis == AXIS_ALONG_X) {
		BuildRailStation(TileXY(x0, y0), axis, dy, dx);
	} else {
		BuildRailStation(TileXY(x0, y0), axis, dx, dy);
	}
}

// Finishes a drag. The word given to StartDragSelection comes back as the method and tells which
// tool was in use.
static void HandleRailRelease(GuiEvent *e)
{
	const uint32 method = (uint32)e->method;
	if (method == DRAG_X_OR_Y) {
		// The tool is put away before the chooser opens, which gets both ends from the event and
		// does not depend on the placement state.
		CancelPlacement();
		OpenBridgeChooser(e->start_tile, e->tile, _rail_build_type);
	} else if (method == DRAG_RAIL_DIRS) {
		const uint8 saved = _rail_remove_mode;
		// Ctrl turns this one autorail drag into a removal. The old value is restored below, so
		// the flag again matches the Remove button.
		if (_ctrl_pressed) _rail_remove_mode = 1;
		const uint style = _placement.next_draw_style;
		// A single piece is built on the end tile alone, while other styles run as a line. In both
		// cases the low four bits of the style name the track.
		if (style & SEL_STYLE_RAIL_PIECE) {
			BuildRailPiece(e->tile, (Track)(style & 0x0F));
		} else {
			BuildRailLine(e->start_tile, e->tile, style & 0x0F);
		}
		_rail_remove_mode = saved;
	} else if (method == DRAG_SIGNAL_DIRS) {
		HandleSignalRelease(e);
	} else if ((method & 0x0F) == DRAG_AREA) {
		// The shared area code gets the first chance, which covers kinds such as demolish.
		// Conversion is handled here because it needs the toolbar's rail type.
		if (!FinishAreaDrag(e) && (method >> 4 & 0x0F) == AREA_CONVERT_RAIL) {
			DoCommandP(e->tile, e->start_tile, _rail_build_type, PlaySound16OnSuccess,
			           CMD_CHANGE_RAIL_TYPE | CommandWordTitle(STR_104A_CAN_T_CONVERT_RAILWAY));
		}
	} else if (method == DRAG_AREA_LIMITED) {
		HandleStationDragRelease(e);
	} else {
		// The plain X and Y track tools arrive here; the low bit of their drag word serves as the
		// track number.
		BuildRailLine(e->start_tile, e->tile, method & 1);
	}
}

/* ---- The toolbar ---- */

void RailToolbarWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_OPENED:
		// No tool is active in a new toolbar, so there is nothing for Remove to act on.
		SetWidgetDisabled(w, RTW_REMOVE, true);
		break;
	case WEV_CLICK:
		if (e->widget >= (int)RTW_FIRST_TOOL) {
			// Clearing the flag first makes each tool start in build mode; RailButton_Remove sets
			// it again from its button. The Remove button is updated last because it depends on
			// the result of the press.
			_rail_remove_mode = 0;
			_rail_toolbar_clicked_procs[e->widget - RTW_FIRST_TOOL](w);
			UpdateRemoveButtonState(w, (uint)e->widget);
		}
		break;
	case WEV_KEY:
		for (uint i = 0; _rail_toolbar_hotkeys[i] != 0; i++) {
			if (_rail_toolbar_hotkeys[i] != e->keycode) continue;
			// Claims the key, so it is not passed on after the toolbar has used it.
			e->pass_on = 0;
			_rail_remove_mode = 0;
			_rail_toolbar_clicked_procs[i](w);
			UpdateRemoveButtonState(w, i + RTW_FIRST_TOOL);
			break;
		}
		MarkWorldPointDirty(_placement.pos_x, _placement.pos_y);
		break;
	case WEV_PLACE_RELEASED:
		// An x of -1 marks a release without a usable position, and the drag is dropped.
		if (e->x != -1) HandleRailRelease(e);
		break;
	case WEV_PLACE_PREVIEW:
		// The command is run for its side effect of setting _build_tunnel_endtile. If that stays 0
		// no far end was found, and only the entrance tile is marked.
		ExecuteCommand(e->tile, 0, 0, CMDF_KEEP_STRUCTURES, CMD_CONSTRUCT_TUNNEL);
		SetDragRange(e->tile, _build_tunnel_endtile != 0 ? _build_tunnel_endtile : e->tile);
		break;
	case WEV_PLACING_CANCELLED:
		// Reached when the tool is put away by any means, so buttons and pickers are reset here
		// and not in the individual tools. Both picker classes are asked to close, whichever tool
		// was active.
		UnpressAllWidgets(w);
		SetWidgetDisabled(w, RTW_REMOVE, true);
		MarkWidgetDirty(w, RTW_REMOVE);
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

// Opens the toolbar for a rail type and can press one of its buttons; a negative button only opens
// it. The call does nothing for an invalid player, an out-of-range type or button, or a type the
// player does not have.
void OpenRailToolbar(int railtype, int button)
{
	if (!IsValidPlayer(_acting_player)) return;
	// The button indexes a table of 15 procedures, so 14 is the highest value allowed.
	if (railtype < 0 || railtype >= RAILTYPE_END || button > 14) return;
	if ((GetPlayer(_acting_player)->rail_types >> railtype & 1) == 0) return;

	GuiWindow *w = LookupWindow(WCLS_BUILD_TOOLBAR, 0);
	// An open rail toolbar is reused only when a button is requested, and it then keeps its own
	// rail type. The procedure is compared because other toolbars can share this window class.
	if (button < 0 || w == nullptr || w->proc != RailToolbarWndProc) {
		CloseWindowClass(WCLS_BUILD_TOOLBAR);
		_rail_build_type = (RailTypeIndex)railtype;
		w = OpenWindowFromTemplate(&_rail_toolbar_window_template);
		/* Under a narrow main toolbar the right-aligned toolbar would start off the screen. */
		if (w->left < 0) w->left = 0;
		// The template's widgets are not specific to a rail type, so the caption and icons are
		// filled in before the window is shown.
		SetupRailToolbarForType(w, _rail_build_type);
		MarkWindowDirty(w);
	}
	_rail_remove_mode = 0;
	if (button >= 0) {
		_rail_toolbar_clicked_procs[button](w);
		UpdateRemoveButtonState(w, (uint)button + RTW_FIRST_TOOL);
	}
	if (_patch_settings.link_terraform_toolbar) OpenLandscapingToolbar();
}

// When electric rail is switched off while it is the last menu choice, both the menu choice and
// the build type fall back to basic rail. An open rail toolbar gets the matching caption and
// icons.
void UpdateRailGuiForElrailSetting(int32 disabled)
{
	if (disabled != 0 && _last_rail_menu_choice == RAILTYPE_WIRED) {
		_last_rail_menu_choice = RAILTYPE_BASIC;
		_rail_build_type = RAILTYPE_BASIC;
		GuiWindow *w = LookupWindow(WCLS_BUILD_TOOLBAR, 0);
		if (w != nullptr && w->proc == RailToolbarWndProc) {
			SetupRailToolbarForType(w, RAILTYPE_BASIC);
			MarkWindowDirty(w);
		}
	}
	// Done for either value of the setting, as the whole screen may need drawing again.
	SetAllDirtyBlocks();
}

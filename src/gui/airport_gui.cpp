/** @file airport_gui.cpp The airport construction toolbar and the airport picker. */
#include "gui/airport_gui.h"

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
#include "vehicle/airport.h"
#include "window/misc_windows.h"
#include "window/placement.h"
#include "window/toolbar_gui.h"
#include "window/window.h"

// Lets the player choose an airport type and place it on the map. The toolbar's airport button, or
// key 1, toggles tile placement and opens the picker; the picker writes the choice to
// _airport_build_type, which PlaceAirport sends with the build command. At each redraw the picker
// also fits the tile selection and the catchment highlight to that type. A successful build
// cancels the placement, and when the toolbar hears of a cancelled placement it raises its buttons
// and asks the picker to close.
static constexpr SoundID SND_AIRPORT = 29;
static constexpr uint8 TOOLBAR_COLOUR = 7;
static constexpr uint NUM_PICKER_TYPES = 9;

uint8 _airport_build_type;

void ResetAirportGuiDefaults()
{
	_airport_build_type = 0;
}

uint GetAirportPickerRadius(uint type)
{
	// Without modified catchment every type has radius 4, and with it so do the types not listed;
	// type 4 then gets 8. Type 15 has no button in the picker, whose types end at 8.
	if (!_patch_settings.modified_catchment) return 4;
	switch (type) {
	case 1:
		return 5;
	case 3:
		return 6;
	case 4:
		return 8;
	case 7:
		return 10;
	case 15:
		return 3;
	default:
		return 4;
	}
}

void AfterConstructAirport(bool success, TileIndex tile, uint32, uint32)
{
	// After a failure the placement is not cancelled here, so another tile can be tried at once.
	if (!success) return;
	PlaySoundAtTile(SND_AIRPORT, tile);
	CancelPlacement();
}

static void PlaceAirport(TileIndex tile)
{
	DoCommandP(tile, _airport_build_type, 0, AfterConstructAirport,
	           CMD_CONSTRUCT_AIRPORT | CommandWordTitle(STR_A050_CAN_T_BUILD_AIRPORT_HERE) | CMDW_KEEP_STRUCTURES | CMDW_NOT_ON_WATER);
}

/* ---- The picker ---- */

#define TYPE_BUTTON(str, y)                                                                                                                \
	{                                                                                                                                      \
		GW_TEXT_BUTTON, 0, 14, 2, 145, y, (y) + 11, str, STR_A053_SELECT_AIRPORT_TYPE                                                      \
	}
#define GROUP_LABEL(str, y)                                                                                                                \
	{                                                                                                                                      \
		GW_TEXT_LABEL, 0, TOOLBAR_COLOUR, 0, 147, y, (y) + 11, str, 0                                                                      \
	}
// The order fixes the widget numbers that AirportPickerWidget relies on: type n is widget 7 + n,
// and the coverage buttons are 16 and 17. The type rows follow the type numbers, not the screen:
// type 3 is widget 10 at y 77, above type 2, widget 9, at y 141.
static const GuiWidget _airport_chooser_widgets[] = {
    {GW_CLOSE_BUTTON, 0, TOOLBAR_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, TOOLBAR_COLOUR, 11, 147, 0, 13, STR_A052_AIRPORT_SELECTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 0, 147, 14, 52, 0, 0},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 0, 147, 53, 90, 0, 0},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 0, 147, 91, 128, 0, 0},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 0, 147, 129, 178, 0, 0},
    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 0, 147, 179, 239, 0, 0},
    TYPE_BUTTON(STR_A054_SMALL_AIRPORT, 27),
    TYPE_BUTTON(STR_A055_CITY_AIRPORT, 65),
    TYPE_BUTTON(STR_A056_HELIPORT, 141),
    TYPE_BUTTON(STR_A057_METROPOLITAN_AIRPORT, 77),
    TYPE_BUTTON(STR_A058_INTERNATIONAL_AIRPORT, 103),
    TYPE_BUTTON(STR_A059_COMMUTER_AIRPORT, 39),
    TYPE_BUTTON(STR_A05A_HELIDEPOT, 165),
    TYPE_BUTTON(STR_A05B_INTERCONTINENTAL_AIRPORT, 115),
    TYPE_BUTTON(STR_A05C_HELISTATION, 153),
    {GW_TEXT_BUTTON, 0, 14, 14, 73, 192, 203, STR_3081_OFF, STR_3083_DON_T_HIGHLIGHT_COVERAGE},
    {GW_TEXT_BUTTON, 0, 14, 74, 133, 192, 203, STR_3082_ON, STR_3084_HIGHLIGHT_COVERAGE},
    GROUP_LABEL(STR_A05D_SMALL_AIRPORTS, 15),
    GROUP_LABEL(STR_A05E_LARGE_AIRPORTS, 53),
    GROUP_LABEL(STR_A05F_HUB_AIRPORTS, 91),
    GROUP_LABEL(STR_A060_HELICOPTER_AIRPORTS, 129),
    GROUP_LABEL(STR_3080_COVERAGE_AREA_HIGHLIGHT, 180),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef TYPE_BUTTON
#undef GROUP_LABEL

static constexpr WindowTemplate _airport_chooser_window_template = {
    -1,
    0,
    148,
    240,
    WCLS_STATION_PICKER,
    WCLS_BUILD_TOOLBAR,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _airport_chooser_widgets,
    AirportChooserWndProc,
};

enum AirportPickerWidget : uint {
	APW_FIRST_TYPE = 7,
	APW_HIGHLIGHT_OFF = 16,
	APW_HIGHLIGHT_ON = 17,
};

void AirportChooserWndProc(GuiWindow *w, GuiEvent *e)
{
	PickerData &d = WindowData<PickerData>(w);
	switch (e->kind) {
	case WEV_OPENED:
		LowerCatchmentButton(w, APW_HIGHLIGHT_OFF);
		// A type outside the picker's range must not be turned into a widget number: 9 would land
		// on the coverage button, widget 16.
		if (_airport_build_type < NUM_PICKER_TYPES) SetWidgetLowered(w, APW_FIRST_TYPE + _airport_build_type, true);
		break;
	case WEV_REDRAW: {
		if (d.close_request) break;
		const uint32 mask = AvailableAirportTypes();
		// The old button is raised before the type may change below; otherwise two could stay
		// lowered.
		if (_airport_build_type < NUM_PICKER_TYPES) SetWidgetLowered(w, APW_FIRST_TYPE + _airport_build_type, false);
		/* A small airport out of date gives way to the city one and back; other types stay as chosen. */
		if ((mask & 1) == 0 && _airport_build_type == 0) _airport_build_type = 1;
		// When neither type is available, 0 becomes 1 above and 0 again here, so the choice ends
		// at 0 with its button disabled.
		if ((mask & 2) == 0 && _airport_build_type == 1) _airport_build_type = 0;
		if (_airport_build_type >= NUM_PICKER_TYPES) _airport_build_type = 0;
		SetWidgetLowered(w, APW_FIRST_TYPE + _airport_build_type, true);
		for (uint type = 0; type < NUM_PICKER_TYPES; type++)
			SetWidgetDisabled(w, APW_FIRST_TYPE + type, (mask >> type & 1) == 0);

		const AirportFTAClass *apc = GetAirport(_airport_build_type);
		// Done at each redraw, so a click only has to change the type and mark the window dirty
		// for the selection and highlight to follow.
		SetSelectionSize(apc->tiles_x, apc->tiles_y);
		const int r = (int)GetAirportPickerRadius(_airport_build_type);
		HighlightCatchment(r);
		DrawWindowWidgets(w);
		ShowCatchmentAcceptance(2, 206, r, 0xFFFFFFFF);
		break;
	}
	case WEV_CLICK:
		if (e->widget >= (int)APW_FIRST_TYPE && e->widget < (int)(APW_FIRST_TYPE + NUM_PICKER_TYPES)) {
			if (_airport_build_type < NUM_PICKER_TYPES) SetWidgetLowered(w, APW_FIRST_TYPE + _airport_build_type, false);
			_airport_build_type = (uint8)(e->widget - APW_FIRST_TYPE);
			SetWidgetLowered(w, e->widget, true);
		} else if (e->widget == APW_HIGHLIGHT_OFF || e->widget == APW_HIGHLIGHT_ON) {
			ChooseCatchmentHighlight(w, e->widget, APW_HIGHLIGHT_OFF);
		} else {
			// Leaves the switch, so a click elsewhere in the window makes no sound and asks for no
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

/* ---- The toolbar ---- */

static const GuiWidget _airport_toolbar_widgets[] = {
    {GW_CLOSE_BUTTON, 0, TOOLBAR_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, TOOLBAR_COLOUR, 11, 73, 0, 13, STR_00F6_AIRPORTS, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, 0, TOOLBAR_COLOUR, 74, 85, 0, 13, 0, 0},
    TOOLBAR_BUTTON(SPR_IMG_AIRPORT, 0, 41, STR_A051_BUILD_AIRPORT),
    TOOLBAR_BUTTON(SPR_IMG_DYNAMITE, 42, 63, STR_2840_DEMOLISH_AREA),
    TOOLBAR_BUTTON(SPR_IMG_LANDSCAPING, 64, 85, STR_2841_OPEN_LANDSCAPING),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
static constexpr WindowTemplate _airport_toolbar_window_template = {
    -3,
    22,
    86,
    36,
    WCLS_BUILD_TOOLBAR,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_PIN_BOX,
    _airport_toolbar_widgets,
    AirportToolbarWndProc,
};

static void AirportButton_Airport(GuiWindow *w)
{
	// The picker is opened only when the toggle returns true.
	if (TogglePlacementButton(w, 3, (int32)SPR_CURSOR_AIRPORT, PLACE_MODE_TILE, PlaceAirport)) {
		LocalAllocateWindowDesc(&_airport_chooser_window_template, 0);
	}
}
static void AirportButton_Demolish(GuiWindow *w)
{
	TogglePlacementButton(w, 4, -1, PLACE_MODE_TILE, StartDemolishAreaDrag);
}

using AirportButtonProc = void(GuiWindow *w);
// Indexed by widget number minus 3, so the order must be that of the buttons in
// _airport_toolbar_widgets: widget 4 runs entry 1, demolish. A new button needs an entry here too.
static AirportButtonProc *const _airport_toolbar_clicked_procs[3] = {
    AirportButton_Airport,
    AirportButton_Demolish,
    ToolbarButton_Landscaping,
};

void AirportToolbarWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_CLICK:
		// Widgets 0 to 2 are the close button, title bar and pin box, which have no entry in the
		// table; without the test they would give a negative index.
		if (e->widget >= 3) _airport_toolbar_clicked_procs[e->widget - 3](w);
		break;
	case WEV_KEY:
		/* As in the water toolbar the key is not taken. */
		if (e->keycode == '1') AirportButton_Airport(w);
		if (e->keycode == '2') AirportButton_Demolish(w);
		break;
	case WEV_PLACE_RELEASED:
		// Ends the drag begun with the demolish button: an x of -1 sends nothing, otherwise its
		// two tiles go to the command.
		if (e->x != -1) {
			DoCommandP(e->tile, e->start_tile, 0, PlaySound16OnSuccess,
			           CMD_DEMOLISH_AREA | CommandWordTitle(STR_2848_CAN_T_CLEAR_THIS_AREA));
		}
		break;
	case WEV_PLACING_CANCELLED:
		UnpressAllWidgets(w);
		// The picker is found by its window class, which must stay the one given in
		// _airport_chooser_window_template.
		RequestPickerClose(WCLS_STATION_PICKER);
		break;
	case WEV_CLOSING:
		CloseLinkedLandscapingToolbar();
		break;
	default:
		HandleToolbarPlacement(w, e);
		break;
	}
}

void OpenAirportToolbar()
{
	OpenConstructionToolbar(&_airport_toolbar_window_template);
}

/** @file company_gui.cpp The company windows: company, face, colour schemes, finances, the offer to buy a company, the
 * end-of-game chart and the high scores. They show a company and change it only through commands. */
#include "gui/company_gui.h"

#include "core/command.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/highscore.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/face.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "newbsx/newbsx_loader.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "window/input.h"
#include "window/main_gui.h"
#include "window/misc_gui.h"
#include "window/placement.h"
#include "window/toolbar_gui.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"

#include <algorithm>
#include <cstdlib>

/** The colour names, in colour order. */
static constexpr StringId STR_COLOUR_FIRST = STR_00A9_DARK_BLUE;
// Colour values are masked with 15 before they index names or palettes, so this count, the mask
// and the run of string ids from STR_COLOUR_FIRST belong together and must change together.
static constexpr uint NUM_COLOURS = 16;

// The result is the number of entries in share_owners that equal `owner`, so a company holding two
// blocks counts as 2. Unsold blocks carry PLAYER_SPECTATOR, and passing that value gives the
// number still for sale, as SetCompanyWindowButtons does.
uint CountCompanySharesHeldBy(uint8 company, uint8 owner)
{
	const PlayerRecord *p = GetPlayer(company);
	return (uint)std::count(std::begin(p->share_owners), std::end(p->share_owners), owner);
}

// Packs a sprite number, the recolour flag and a palette number into one word. Masking the colour
// with 15 keeps the palette within the sixteen recolour palettes even when the stored colour has
// higher bits set.
static SpriteImage CompanyColouredSprite(SpriteID sprite, uint colour)
{
	return sprite | SPRITE_RECOLOUR_FLAG | ((PALETTE_RECOLOUR_START + (colour & 15)) << SPRITE_REMAP_SHIFT);
}

/** The company's name and number as the captions of its windows show them (parameters 0-3). */
static void SetCompanyCaptionParams(uint8 company)
{
	// These are the shared string parameters that the title bar reads while it is drawn, so
	// callers run this just before DrawWindowWidgets. A caller that needs more parameters starts
	// at 4, as DrawFinancesWindow does for the loan step.
	const PlayerRecord *p = GetPlayer(company);
	SetDParam(0, p->name_string);
	SetDParam(1, p->name_number);
	SetDParam(2, GetPlayerNumberString(company, 3));
}

/* ---- Face picker ---- */

enum FacePickerWidget : uint {
	// The values are positions in _president_face_widgets. Inserting or reordering a widget there
	// shifts them, and clicks would then reach the wrong case.
	FPW_CANCEL = 3,
	FPW_OK = 4,
	FPW_MALE = 5,
	FPW_FEMALE = 6,
	FPW_NEW_FACE = 7,
};

// Working state of one picker, kept in the window. Nothing here reaches the company until OK sends
// `face` in a command, so Cancel can simply close the window.
struct FacePickerData {
	uint32 face;
	uint8 gender; ///< 0 male, 1 female
};

static void FacePickerWndProc(GuiWindow *w, GuiEvent *e);

static const GuiWidget _president_face_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, 14, 11, 189, 0, 13, STR_70CB_FACE_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, 14, 0, 189, 14, 136, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, 0, 94, 137, 148, STR_70CC_CANCEL, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, 95, 189, 137, 148, STR_70CD_OK, 0},
    {GW_TEXT_BUTTON, 0, 14, 95, 187, 25, 36, STR_70CE_MALE, 0},
    {GW_TEXT_BUTTON, 0, 14, 95, 187, 37, 48, STR_70CF_FEMALE, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, 2, 93, 137 - 16, 136 - 4, STR_70BA_NEW_FACE, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Width and height are one more than the last column and row of the widgets: the panel ends at x
// 189 and the buttons at y 148, giving 190 by 149. The other templates follow the same rule.
static const WindowTemplate _president_face_window_template = {
    -1,
    -1,
    190,
    149,
    WCLS_FACE_PICKER,
    0,
    WTPL_AUTO_RAISE | WTPL_TITLE_BUTTONS | WTPL_WIDGET_CLICKS,
    _president_face_widgets,
    FacePickerWndProc,
};

static void FacePickerWndProc(GuiWindow *w, GuiEvent *e)
{
	FacePickerData &d = WindowData<FacePickerData>(w);
	switch (e->kind) {
	case WEV_REDRAW:
		// The lowered state is derived from the data on each redraw, so a click on a gender button
		// needs to change nothing but `gender` and mark the window dirty.
		SetWidgetLowered(w, FPW_MALE, d.gender == 0);
		SetWidgetLowered(w, FPW_FEMALE, d.gender != 0);
		DrawWindowWidgets(w);
		DrawPresidentFace(d.face, GetPlayer((uint8)w->window_number)->colour, 2, 16);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case FPW_CANCEL:
			CloseWindow(w);
			break;
		case FPW_OK:
			// The command is given the face but no company number. The button that opens this
			// picker is hidden in the windows of other companies, so the picker is reached for the
			// local company.
			DoCommandP(0, 0, d.face, nullptr, CMD_CHOOSE_PRESIDENT_FACE);
			CloseWindow(w);
			break;
		case FPW_MALE:
		case FPW_FEMALE:
			// This sets the gender for the next new face. The face on display keeps its bits until
			// New Face is pressed.
			d.gender = e->widget == FPW_FEMALE ? 1 : 0;
			MarkWindowDirty(w);
			break;
		case FPW_NEW_FACE:
			// Bit 31 of a face word is the gender and the 31 bits below it are random. With gender
			// 1 and the random bits 0x00001234 the face becomes 0x80001234. The unsynced generator
			// is used because this roll happens in one player's window and not in the shared game.
			d.face = ((uint32)d.gender << 31) | (NextUnsyncedRandom() & 0x7FFFFFFF);
			MarkWindowDirty(w);
			break;
		default:
			break;
		}
		break;
	default:
		break;
	}
}

// The window number is the company number: the redraw takes the colour from it, and the company
// window closes the picker by it. The starting face is the company's present one, so OK without
// any other click sends that same face.
static void OpenFacePicker(uint8 company, uint32 face)
{
	GuiWindow *w = OpenWindowOnce(&_president_face_window_template, company);
	if (w == nullptr) return;
	w->owner = company;
	FacePickerData &d = WindowData<FacePickerData>(w);
	d.face = face;
	d.gender = 0;
}

/* ---- Colour schemes ---- */

enum LiveryWidget : uint {
	// Positions in the widget list built by LIVERY_WIDGETS. The five tabs must stay consecutive,
	// because a tab number is computed as widget minus LVW_TAB_FIRST. Positions 7 and 8 are plain
	// panels that need no name.
	LVW_TAB_FIRST = 2, ///< 2-6: default, rail, road, ships, aircraft
	LVW_PRIMARY_TEXT = 9,
	LVW_PRIMARY_ARROW = 10,
	LVW_SECONDARY_TEXT = 11,
	LVW_SECONDARY_ARROW = 12,
	LVW_LIST = 13,
};
static constexpr uint NUM_LIVERY_TABS = 5;
// Height of one scheme row. Drawing, click handling and resizing all use it together with
// LIVERY_LIST_TOP, which must equal the top of the grid widget.
static constexpr int LIVERY_ROW_HEIGHT = 14;
static constexpr int LIVERY_LIST_TOP = 48;

/** The tab of each colour scheme. */
static constexpr uint8 _livery_scheme_classes[NUM_LIVERIES] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 4};
/** The rows of the scheme list on each tab. */
static constexpr uint8 _livery_class_rows[NUM_LIVERY_TABS] = {1, 11, 2, 2, 3};

// Scheme s is selected when bit s is set, so several can be recoloured at once. The mask may
// become 0 when Ctrl-click removes the last one; the colour controls are then disabled.
struct LiveryWindowData {
	uint32 selected; ///< bit per scheme
	uint8 tab;
};

static void LiveryWndProc(GuiWindow *w, GuiEvent *e);

#define LIVERY_TABS                                                                                                                        \
	{GW_ICON_BUTTON, 0, 14, 0, 21, 14, 35, SPR_IMG_COMPANY_GENERAL, 0}, {GW_ICON_BUTTON, 0, 14, 22, 43, 14, 35, SPR_IMG_TRAINLIST, 0},     \
	    {GW_ICON_BUTTON, 0, 14, 44, 65, 14, 35, SPR_IMG_TRUCKLIST, 0}, {GW_ICON_BUTTON, 0, 14, 66, 87, 14, 35, SPR_IMG_SHIPLIST, 0},       \
	{                                                                                                                                      \
		GW_ICON_BUTTON, 0, 14, 88, 109, 14, 35, SPR_IMG_AIRPLANESLIST, 0                                                                   \
	}

/* The wide form (two company colours) ends at x 399 with the secondary colour's box and arrow; the narrow one ends at
 * 274 and gives them no width. */
#define LIVERY_WIDGETS(right, secondary_right, arrow_left, arrow_right)                                                                    \
	{GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                                         \
	    {GW_TITLE_BAR, 0, 14, 11, right, 0, 13, STR_70D0_COLOUR_CAPTION, STR_01AC_DRAG_TO_MOVE_THE}, LIVERY_TABS,                          \
	    {GW_PLAIN_PANEL, 0, 14, 110, right, 14, 35, 0, 0}, {GW_PLAIN_PANEL, 0, 14, 0, 149, 36, 47, 0, 0},                                  \
	    {GW_SUNKEN_TEXT, 0, 14, 150, 262, 36, 47, STR_70D1_PRIMARY_COLOUR, 0},                                                             \
	    {GW_TEXT_BUTTON, 0, 14, 263, 274, 36, 47, STR_B938_DROP_DOWN_ARROW, 0},                                                            \
	    {GW_SUNKEN_TEXT, 0, 14, 275, secondary_right, 36, 47, STR_70D2_SECONDARY_COLOUR, 0},                                               \
	    {GW_TEXT_BUTTON, 0, 14, arrow_left, arrow_right, 36, 47, STR_B938_DROP_DOWN_ARROW, 0},                                             \
	    {GW_GRID, 0, 14, 0, right, 48, 62, (1 << 8) | 1, 0},                                                                               \
	{                                                                                                                                      \
		GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0                                                                                                \
	}

// Both arrays come from the same macro, so the LiveryWidget positions hold for either form. The
// array's address also identifies the form, which is why there are two arrays and not one that is
// adjusted.
static const GuiWidget _livery_wide_widgets[] = {LIVERY_WIDGETS(399, 387, 388, 399)};
static const GuiWidget _livery_widgets[] = {LIVERY_WIDGETS(274, 275, 275, 275)};
#undef LIVERY_WIDGETS
#undef LIVERY_TABS

// The height of 63 fits a list of a single row, 48 + 14 + 1, which is what the default tab shows.
// SelectLiveryTab recomputes it for the other tabs.
static const WindowTemplate _livery_chooser_wide_window_template = {
    -1, -1, 400, 63, WCLS_COLOUR_PICKER, 0, WTPL_TITLE_BUTTONS | WTPL_WIDGET_CLICKS, _livery_wide_widgets, LiveryWndProc,
};
static const WindowTemplate _livery_chooser_window_template = {
    -1, -1, 275, 63, WCLS_COLOUR_PICKER, 0, WTPL_TITLE_BUTTONS | WTPL_WIDGET_CLICKS, _livery_widgets, LiveryWndProc,
};

// The form is recognised by the template's array and not by _bsx_two_company_colours, so an open
// window keeps drawing in the form it was opened with even if that setting changes.
static bool IsWideLiveryWindow(const GuiWindow *w)
{
	return w->template_widgets == _livery_wide_widgets;
}

/** The first selected scheme, or the default scheme when none is. */
static uint FirstSelectedScheme(uint32 selected)
{
	// Scans from bit 0 upwards, so with schemes 2 and 5 selected (mask 0x24) the result is 2. The
	// fallback of 0 lets callers index the schemes without checking for an empty selection.
	for (uint s = 0; s < NUM_LIVERIES; s++)
		if (selected & (1u << s)) return s;
	return 0;
}

/** The scheme in the row of the tab, or NUM_LIVERIES when there is none. */
static uint SchemeInTabRow(uint tab, uint row)
{
	// Counts down `row` over the schemes that belong to the tab. Tab 3 holds schemes 14 and 15:
	// row 1 passes 14, reaches 0 and returns 15, while row 2 runs off the end and returns
	// NUM_LIVERIES. Callers must check for that before using the result as an index or shift.
	for (uint s = 0; s < NUM_LIVERIES; s++) {
		if (_livery_scheme_classes[s] != tab) continue;
		if (row == 0) return s;
		row--;
	}
	return NUM_LIVERIES;
}

// Offers the sixteen colours for the selected schemes. `button` is always one of the two arrows,
// even when the text beside it was clicked, because WEV_LIST_CHOSEN reports it back and tells
// primary from secondary by it.
static void ShowColourDropDown(GuiWindow *w, uint button)
{
	// Static, so that the pointer passed to OpenDropDownList stays valid after this function
	// returns. The extra element holds the end mark, since no count is passed along.
	static StringId colours[NUM_COLOURS + 1];
	for (uint i = 0; i < NUM_COLOURS; i++)
		colours[i] = (StringId)(STR_COLOUR_FIRST + i);
	colours[NUM_COLOURS] = 0xFFFF;

	const uint8 company = (uint8)w->window_number;
	const LiveryWindowData &d = WindowData<LiveryWindowData>(w);
	// With several schemes selected the list can show one current colour, and it takes that of the
	// lowest selected scheme. The choice is still applied to all of them.
	const Livery &l = GetPlayer(company)->liveries[FirstSelectedScheme(d.selected)];
	const bool primary = button == LVW_PRIMARY_ARROW;
	/* No two companies share a main colour. */
	uint32 disabled = 0;
	// Colours are blocked when the default scheme (bit 0) is among the selected ones and its
	// primary colour is being chosen; other schemes may use any colour. A rival with colour 3 sets
	// bit 3 of the mask. The company itself is left out, so its present colour stays available.
	if (primary && (d.selected & 1)) {
		for (uint c = 0; c < MAX_PLAYERS; c++)
			if (c != company && _players[c].active) disabled |= 1u << (_players[c].colour & 15);
	}
	OpenDropDownList(w, colours, primary ? l.colour1 : l.colour2, button, disabled, 0);
}

// Switching tabs drops the old selection and selects the first row of the new tab, so the
// selection never includes schemes of a tab that is out of sight.
static void SelectLiveryTab(GuiWindow *w, uint tab)
{
	LiveryWindowData &d = WindowData<LiveryWindowData>(w);
	// The old tab must be raised before d.tab is overwritten, as nothing else remembers which
	// button was down.
	SetWidgetLowered(w, LVW_TAB_FIRST + d.tab, false);
	d.tab = (uint8)tab;
	d.selected = 1u << SchemeInTabRow(tab, 0);
	SetWidgetLowered(w, LVW_TAB_FIRST + tab, true);
	const int rows = _livery_class_rows[tab];
	// The list's bottom, its row count in the high byte of `data` and the window height must
	// agree. For the rail tab with 11 rows they become 202, (11 << 8) | 1 and 203.
	w->widgets[LVW_LIST].bottom = (uint16)(LIVERY_LIST_TOP + LIVERY_ROW_HEIGHT * rows);
	w->widgets[LVW_LIST].data = (uint16)((rows << 8) | 1);
	w->height = 49 + LIVERY_ROW_HEIGHT * rows;
	// Going to a tab with fewer rows shrinks the window and uncovers what lay beneath it. Marking
	// just the window, at its new size, would leave the old lower part on the screen.
	MarkWholeScreenDirty();
}

static void DrawLiveryWindow(GuiWindow *w)
{
	const LiveryWindowData &d = WindowData<LiveryWindowData>(w);
	const PlayerRecord *p = GetPlayer((uint8)w->window_number);
	const bool wide = IsWideLiveryWindow(w);
	const bool none = d.selected == 0;
	// With nothing selected there is no scheme to recolour, so the four colour controls are
	// disabled. The drop-down code therefore need not handle an empty selection.
	SetWidgetListDisabled(w, none, LVW_PRIMARY_TEXT, LVW_PRIMARY_ARROW, LVW_SECONDARY_TEXT, LVW_SECONDARY_ARROW, -1);

	// The two colour boxes above the list show the colours of the lowest selected scheme, or of
	// the default scheme when none is selected. The parameters are set first because
	// DrawWindowWidgets formats the labels.
	const Livery &first = p->liveries[FirstSelectedScheme(d.selected)];
	SetDParam(0, STR_COLOUR_FIRST + (first.colour1 & 15));
	SetDParam(1, STR_COLOUR_FIRST + (first.colour2 & 15));
	/* The caption names the company after the two colour names. */
	DrawWindowWidgets(w);

	int y = LIVERY_LIST_TOP + 3;
	// Schemes are drawn in index order and filtered by tab, the same order in which SchemeInTabRow
	// counts. A change to one without the other would make clicks select a different row from the
	// one shown.
	for (uint s = 0; s < NUM_LIVERIES; s++) {
		if (_livery_scheme_classes[s] != d.tab) continue;
		const Livery &l = p->liveries[s];
		const bool sel = (d.selected & (1u << s)) != 0;
		// The box shows whether the scheme is in use. The default scheme has none, since it is the
		// one the company has in any case.
		if (s != 0) DrawImage(l.in_use ? SPR_BOX_CHECKED : SPR_BOX_EMPTY, 2, y);
		DrawText(15, y, (StringId)(STR_7083_DEFAULT_COLOURS + s), sel ? 12 : 16);
		DrawImage(CompanyColouredSprite(SPR_COLOUR_BOX, l.colour1), 152, y);
		DrawText(165, y, (StringId)(STR_COLOUR_FIRST + (l.colour1 & 15)), sel ? 12 : 2);
		if (wide) {
			DrawImage(CompanyColouredSprite(SPR_COLOUR_BOX, l.colour2), 277, y);
			DrawText(290, y, (StringId)(STR_COLOUR_FIRST + (l.colour2 & 15)), sel ? 12 : 2);
		}
		y += LIVERY_ROW_HEIGHT;
	}
}

static void LiveryWndProc(GuiWindow *w, GuiEvent *e)
{
	LiveryWindowData &d = WindowData<LiveryWindowData>(w);
	switch (e->kind) {
	case WEV_REDRAW:
		DrawLiveryWindow(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case LVW_TAB_FIRST:
		case LVW_TAB_FIRST + 1:
		case LVW_TAB_FIRST + 2:
		case LVW_TAB_FIRST + 3:
		case LVW_TAB_FIRST + 4:
			SelectLiveryTab(w, (uint)e->widget - LVW_TAB_FIRST);
			break;
		case LVW_PRIMARY_TEXT:
		case LVW_PRIMARY_ARROW:
			// The text and the arrow both open the list on the arrow button, so the later
			// WEV_LIST_CHOSEN carries one of two known values.
			ShowColourDropDown(w, LVW_PRIMARY_ARROW);
			break;
		case LVW_SECONDARY_TEXT:
		case LVW_SECONDARY_ARROW:
			ShowColourDropDown(w, LVW_SECONDARY_ARROW);
			break;
		case LVW_LIST: {
			// A click at y 80 gives (80 - 48) / 14 = row 2.
			const int row = (e->y - LIVERY_LIST_TOP) / LIVERY_ROW_HEIGHT;
			if (row < 0) break;
			const uint s = SchemeInTabRow(d.tab, (uint)row);
			// The grid is one pixel taller than its rows. On a one-row tab a click at y 62 gives
			// row 1, for which there is no scheme, and it is ignored here before `s` is used as an
			// index.
			if (s >= NUM_LIVERIES) break;
			// The first ten pixels of a row hold the check box. The click also goes on to change
			// the selection below, so toggling a scheme selects it too.
			if (e->x <= 9) {
				const Livery &l = GetPlayer((uint8)w->window_number)->liveries[s];
				// The first parameter holds the scheme in its low bits and what to change above
				// them: 0x200 the in-use state, 0x100 the secondary colour, and neither of them
				// the primary colour. The second is the new state or colour.
				DoCommandP(0, s | 0x200, l.in_use ? 0 : 1, nullptr, CMD_CHOOSE_COMPANY_COLOUR);
			}
			if (_ctrl_pressed) {
				// Ctrl toggles one scheme and keeps the others, which can leave the selection
				// empty. A plain click replaces the whole selection.
				d.selected ^= 1u << s;
			} else {
				d.selected = 1u << s;
			}
			MarkWindowDirty(w);
			break;
		}
		default:
			break;
		}
		break;
	case WEV_LIST_CHOSEN:
		// One command is sent per selected scheme. With schemes 1 and 3 selected and colour 5
		// chosen from the secondary list, the first parameters are 0x101 and 0x103, each with 5 as
		// the second.
		for (uint s = 0; s < NUM_LIVERIES; s++) {
			if ((d.selected & (1u << s)) == 0) continue;
			DoCommandP(0, s | (e->button == LVW_SECONDARY_ARROW ? 0x100 : 0), (uint32)e->item, nullptr, CMD_CHOOSE_COMPANY_COLOUR);
		}
		MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

static void OpenLiveryWindow(uint8 company)
{
	// The form is decided when the window opens. The wide one is used when two company colours are
	// available, and it shows the secondary colour's controls.
	const WindowTemplate *tmpl = _bsx_two_company_colours ? &_livery_chooser_wide_window_template : &_livery_chooser_window_template;
	GuiWindow *w = OpenWindowOnce(tmpl, company);
	if (w == nullptr) return;
	w->owner = company;
	LiveryWindowData &d = WindowData<LiveryWindowData>(w);
	// Bit 0 selects the default scheme. Together with tab 0 this matches the one-row size of the
	// template, so no resize through SelectLiveryTab is needed.
	d.selected = 1;
	d.tab = 0;
	SetWidgetLowered(w, LVW_TAB_FIRST, true);
	// The secondary widgets stay in the narrow form's list so that the widget positions are the
	// same in both forms. They are hidden here, which keeps them from being drawn over the edge.
	if (!IsWideLiveryWindow(w)) SetWidgetListHidden(w, true, LVW_SECONDARY_TEXT, LVW_SECONDARY_ARROW, -1);
}

/* ---- The company window ---- */

enum CompanyWidget : uint {
	// Positions in _company_widgets. The buttons 4 to 6 with the face button share the bottom row
	// with the two share buttons; SetCompanyWindowButtons decides which group is visible.
	CW_CAPTION = 1,
	CW_PANEL = 2,
	CW_FACE = 3,
	CW_COLOUR_SCHEME = 4,
	CW_PRESIDENT_NAME = 5,
	CW_COMPANY_NAME = 6,
	CW_HQ = 7,
	CW_RELOCATE_HQ = 8,
	CW_BUY_SHARE = 9,
	CW_SELL_SHARE = 10,
	CW_HIDDEN = 11,
};

/** Which name the text query of a company window edits. */
struct CompanyWindowData {
	uint8 query; ///< CW_PRESIDENT_NAME or CW_COMPANY_NAME
};

static void CompanyWndProc(GuiWindow *w, GuiEvent *e);

static const GuiWidget _company_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, 14, 11, 359, 0, 13, STR_70B0_COMPANY_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, 14, 0, 359, 14, 157, 0, 0},
    /* The four buttons are as wide as their labels with the same margin each, so that "President Name" fits too. */
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, 0, 64, 158, 169, STR_70BA_NEW_FACE, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, 65, 162, 158, 169, STR_70BB_COLOUR_SCHEME, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, 163, 267, 158, 169, STR_70BC_PRESIDENT_NAME, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, 268, 359, 158, 169, STR_70BD_COMPANY_NAME, 0},
    {GW_TEXT_BUTTON, 0, 14, 266, 355, 18, 29, STR_706C_BUILD_HQ, 0},
    {GW_TEXT_BUTTON, 0, 14, 266, 355, 32, 43, STR_70BE_RELOCATE_HQ, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, 0, 179, 158, 169, STR_70BF_BUY_SHARE, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, 180, 359, 158, 169, STR_70C0_SELL_SHARE, 0},
    {GW_TEXT_BUTTON, 0, 14, 266, 355, 138, 149, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static const WindowTemplate _company_window_template = {
    -1,
    -1,
    360,
    170,
    WCLS_COMPANY,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE,
    _company_widgets,
    CompanyWndProc,
};

/** The vehicles a company window counts: front engines, road vehicles, aircraft bodies and ships. */
struct CompanyVehicleCounts {
	uint trains, road, aircraft, ships;
};
// Walks the whole vehicle pool, once per redraw of a company window. Entries of other types are
// passed over by the default case.
static CompanyVehicleCounts CountCompanyVehicles(uint8 company)
{
	CompanyVehicleCounts n{};
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->owner != company) continue;
		switch (v->type) {
		case VEH_Train:
			// A train counts once, by its front engine; its wagons are vehicles of the same type
			// in the pool and would inflate the number.
			if (IsFrontEngine(v)) n.trains++;
			break;
		case VEH_Road:
			n.road++;
			break;
		case VEH_Aircraft:
			// Aircraft occupy more than one pool entry. Subtypes 0 to 2 are the bodies, and higher
			// ones are parts that belong to a body already counted.
			if (v->subtype <= 2) n.aircraft++;
			break;
		case VEH_Ship:
			n.ships++;
			break;
		default:
			break;
		}
	}
	return n;
}

/** Sets the buttons of the company window for who looks at it. */
static void SetCompanyWindowButtons(GuiWindow *w)
{
	const uint8 company = (uint8)w->window_number;
	const PlayerRecord *p = GetPlayer(company);
	const bool local = company == _interactive_player;
	// The two groups are exact opposites: the own company can be edited and others can be traded
	// in. Both lie over the same row, so exactly one group must be visible.
	SetWidgetListHidden(w, !local, CW_FACE, CW_COLOUR_SCHEME, CW_PRESIDENT_NAME, CW_COMPANY_NAME, -1);
	SetWidgetListHidden(w, local, CW_BUY_SHARE, CW_SELL_SHARE, -1);
	SetWidgetHidden(w, CW_HIDDEN, true);

	// The first headquarters button serves two purposes. As Build it stays lowered while a site is
	// being chosen, so it has no push flag; as View it acts at once and springs back, so it has
	// one.
	GuiWidget &hq = w->widgets[CW_HQ];
	if (local && p->hq_tile == 0) {
		hq.data = STR_706C_BUILD_HQ;
		hq.type = GW_TEXT_BUTTON;
	} else {
		hq.data = STR_7070_VIEW_HQ;
		hq.type = GW_TEXT_BUTTON | GW_PUSH_FLAG;
	}
	// Another company's window never offers building, so without a headquarters there is nothing
	// to view and the button is disabled. Relocating needs an own headquarters that already
	// stands.
	SetWidgetDisabled(w, CW_HQ, !local && p->hq_tile == 0);
	SetWidgetHidden(w, CW_RELOCATE_HQ, !local || p->hq_tile == 0);

	if (!local) {
		const bool spectator = !IsValidPlayer(_interactive_player);
		if (!_patch_settings.allow_shares) {
			SetWidgetListDisabled(w, true, CW_BUY_SHARE, CW_SELL_SHARE, -1);
		} else {
			// Shares without an owner are stored under PLAYER_SPECTATOR, so this counts those
			// still on sale.
			const uint unsold = CountCompanySharesHeldBy(company, PLAYER_SPECTATOR);
			// The last unsold share can be bought only from a company run by the computer. With
			// one share left, a human player's company has the button disabled and a computer's
			// has it enabled. With two or more left both are open to anyone but spectators.
			SetWidgetDisabled(w, CW_BUY_SHARE, unsold == 0 || (unsold == 1 && !p->computer) || spectator);
			SetWidgetDisabled(w, CW_SELL_SHARE, spectator || CountCompanySharesHeldBy(company, _interactive_player) == 0);
		}
	}
}

/** The vehicle lines from (180, 72): one per kind the company has, or the nothing line. */
static void DrawCompanyVehicleLines(uint8 company)
{
	const CompanyVehicleCounts n = CountCompanyVehicles(company);
	const struct {
		uint count;
		StringId string;
	} lines[] = {{n.trains, STR_70B3_TRAINS}, {n.road, STR_70B4_ROAD_VEHICLES}, {n.aircraft, STR_70B5_AIRCRAFT}, {n.ships, STR_70B6_SHIPS}};
	// `y` moves on only when a line is drawn, so kinds the company lacks leave no gap. With trains
	// and ships alone the lines are at 72 and 82, and a `y` still at 72 afterwards means there was
	// nothing to list.
	int y = 72;
	for (const auto &l : lines) {
		if (l.count == 0) continue;
		SetDParam(0, l.count);
		DrawText(180, y, l.string, 0);
		y += 10;
	}
	if (y == 72) DrawText(180, y, STR_70B7_NO_VEHICLES, 0);
}

/** The line of the first two share owners, in company order, at (120, 124). */
static void DrawShareOwners(uint8 company)
{
	uint owners = 0;
	for (uint c = 0; c < MAX_PLAYERS && owners < 2; c++) {
		const uint shares = CountCompanySharesHeldBy(company, (uint8)c);
		if (shares == 0) continue;
		// Each owner takes three parameters: the percentage and the two parts of the name. A share
		// is a quarter, so 2 shares give 50. The second owner uses parameters 3 to 5, and the
		// string for two owners follows the string for one.
		SetDParam(owners * 3, shares * 25);
		SetDParam(owners * 3 + 1, _players[c].name_string);
		SetDParam(owners * 3 + 2, _players[c].name_number);
		owners++;
	}
	if (owners != 0) DrawText(120, 124, (StringId)(STR_707F_OWNED_BY + owners - 1), 0);
}

static void DrawCompanyWindow(GuiWindow *w)
{
	const uint8 company = (uint8)w->window_number;
	const PlayerRecord *p = GetPlayer(company);
	// The buttons are recomputed on each redraw, as the headquarters, the share owners and the
	// local player can change while the window is open. This must come before DrawWindowWidgets,
	// which draws the resulting states.
	SetCompanyWindowButtons(w);
	SetCompanyCaptionParams(company);
	DrawWindowWidgets(w);

	SetDParam(0, (uint32)p->founding_year);
	DrawText(110, 25, STR_70B1_INAUGURATED, 0);
	DrawText(110, 72, STR_70B2_VEHICLES, 0);
	DrawCompanyVehicleLines(company);

	DrawText(110, 48, STR_70B8_COLOUR_SCHEME_HEADING, 0);
	DrawImage(CompanyColouredSprite(SPR_COLOUR_BOX, p->colour), 215, 49);
	DrawPresidentFace(p->face, p->colour, 2, 16);
	SetDParam(0, p->president_name_string);
	SetDParam(1, p->president_name_number);
	DrawTextWrappedCentred(48, 141, STR_70E1_PRESIDENT_NAME, 94);

	// The worth is 64 bits wide and a string parameter 32, so it is split into a low and a high
	// half. Converting to unsigned first keeps the bit pattern of a negative worth intact over the
	// two halves.
	const int64 worth = ComputeCompanyWorth(company);
	SetDParam(0, (uint32)(uint64)worth);
	SetDParam(1, (uint32)((uint64)worth >> 32));
	DrawText(110, 114, STR_70B9_COMPANY_VALUE, 0);

	DrawShareOwners(company);
}

static void AskForCompanyName(GuiWindow *w, uint widget)
{
	const PlayerRecord *p = GetPlayer((uint8)w->window_number);
	const bool president = widget == CW_PRESIDENT_NAME;
	// One query window serves both names, and its answer carries just the text. Storing the widget
	// here is what lets WEV_TEXT_ENTERED choose the right command.
	WindowData<CompanyWindowData>(w).query = (uint8)widget;
	SetDParam(0, president ? p->president_name_string : p->name_string);
	SetDParam(1, president ? p->president_name_number : p->name_number);
	ShowQueryString(STR_70E1_PRESIDENT_NAME, president ? STR_70C1_PRESIDENT_NAME_QUERY : STR_70C2_COMPANY_NAME_QUERY, 31,
	                president ? 94 : 150, w->window_class, w->window_number, 0);
}

static void ClickCompanyWindow(GuiWindow *w, int widget)
{
	const uint8 company = (uint8)w->window_number;
	const PlayerRecord *p = GetPlayer(company);
	switch (widget) {
	case CW_FACE:
		OpenFacePicker(company, p->face);
		break;
	case CW_COLOUR_SCHEME:
		OpenLiveryWindow(company);
		break;
	case CW_PRESIDENT_NAME:
	case CW_COMPANY_NAME:
		AskForCompanyName(w, (uint)widget);
		break;
	case CW_HQ:
		// With a headquarters the button moves the view. Without one it continues into placement,
		// for the local company alone; `widget` is still CW_HQ then, so the clicked button is the
		// one that is lowered.
		if (p->hq_tile != 0) {
			CentreMainViewOnTile(p->hq_tile);
			break;
		}
		if (company != _interactive_player) break;
		[[fallthrough]];
	case CW_RELOCATE_HQ:
		// The size of 2 by 2 tiles is set after placement has begun, and not when the click merely
		// switched placement off.
		if (TogglePlacementButton(w, (uint)widget, SPR_CURSOR_HQ, PLACE_MODE_TILE, nullptr)) SetSelectionSize(2, 2);
		break;
	case CW_BUY_SHARE:
		DoCommandP(0, company, 0, nullptr, CMD_ACQUIRE_SHARE | CommandWordTitle(STR_70C4_CAN_T_BUY_SHARE));
		break;
	case CW_SELL_SHARE:
		DoCommandP(0, company, 0, nullptr, CMD_DIVEST_SHARE | CommandWordTitle(STR_70C5_CAN_T_SELL_SHARE));
		break;
	default:
		break;
	}
}

static void CompanyWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawCompanyWindow(w);
		break;
	case WEV_CLICK:
		ClickCompanyWindow(w, e->widget);
		break;
	case WEV_EVERY_FRAME:
		/* What the window shows changes with the game; a count kept in its unused scroll state paces the redraws. */
		if (++w->vscroll.count >= 32) {
			w->vscroll.count = 0;
			MarkWindowDirty(w);
		}
		break;
	case WEV_PLACE_AT_TILE:
		// Placement ends when the command succeeds. After a failure it is not cancelled here.
		if (DoCommandP(e->tile, 0, 0, nullptr,
		               CMD_CONSTRUCT_HEADQUARTERS | CMDW_KEEP_STRUCTURES | CMDW_NOT_ON_WATER | CommandWordTitle(STR_70C3_CAN_T_BUILD_HQ)))
			CancelPlacement();
		// The next redraw sets this type again from hq_tile through SetCompanyWindowButtons, so it
		// lasts no longer than until then.
		w->widgets[CW_HQ].type = GW_TEXT_BUTTON | GW_PUSH_FLAG;
		UnpressAllWidgets(w);
		MarkWindowDirty(w);
		break;
	case WEV_PLACING_CANCELLED:
		UnpressAllWidgets(w);
		MarkWindowDirty(w);
		break;
	case WEV_TEXT_ENTERED:
		SendTypedName(e->text, 0,
		              WindowData<CompanyWindowData>(w).query == CW_PRESIDENT_NAME
		                  ? CMD_SET_PRESIDENT_NAME | CommandWordTitle(STR_70C7_CAN_T_CHANGE_PRESIDENT)
		                  : CMD_SET_COMPANY_NAME | CommandWordTitle(STR_70C6_CAN_T_CHANGE_COMPANY_NAME));
		break;
	case WEV_CLOSING:
		// The face picker carries the same window number, so this closes the picker of this
		// company and leaves those of others alone.
		CloseWindowByKey(WCLS_FACE_PICKER, w->window_number);
		break;
	default:
		break;
	}
}

void OpenCompanyWindow(uint8 company)
{
	if (!IsValidPlayer(company)) return;
	GuiWindow *w = OpenWindowOnce(&_company_window_template, company);
	if (w == nullptr) return;
	w->owner = company;
	/* The share buttons lie over the local company's buttons: a click before the first redraw must find the right ones. */
	SetCompanyWindowButtons(w);
}

/* ---- Finances ---- */

enum FinancesWidget : uint {
	// Positions that hold in all four forms. The two loan buttons come last because the forms for
	// other companies do not have them; code must not touch positions 6 and 7 in those forms.
	FW_CAPTION = 1,
	FW_TOGGLE_SIZE = 2,
	FW_BORROW = 6,
	FW_REPAY = 7,
};

struct FinancesWindowData {
	uint16 form; ///< index into _accounts_window_template_ptrs
};

static void FinancesWndProc(GuiWindow *w, GuiEvent *e);

/* The four forms: a large one with the yearly table and a small one with the totals alone, each with the loan buttons
 * for the own company and without them for others. `right` is the window's last column. */
#define FINANCES_TITLE_WIDGETS(right)                                                                                                      \
	{GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                                         \
	    {GW_TITLE_BAR, 0, 14, 11, (right)-24, 0, 13, STR_70D3_FINANCES_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},                                \
	    {GW_ICON_BUTTON | GW_PUSH_FLAG, 0, 14, (right)-23, (right)-12, 0, 13, SPR_WINDOW_RESIZE, 0},                                       \
	{                                                                                                                                      \
		GW_PIN_BOX, 0, 14, (right)-11, right, 0, 13, 0, STR_01AD_KEEP_THIS_WINDOW_OPEN                                                     \
	}
#define FINANCES_LARGE_WIDGETS                                                                                                             \
	FINANCES_TITLE_WIDGETS(406), {GW_PLAIN_PANEL, 0, 14, 0, 406, 14, 169, 0, 0},                                                           \
	{                                                                                                                                      \
		GW_PLAIN_PANEL, 0, 14, 0, 406, 170, 203, 0, 0                                                                                      \
	}
// The small form has no table panel. An empty widget takes its position, so that the loan buttons
// remain at 6 and 7 as in the large form.
#define FINANCES_SMALL_WIDGETS                                                                                                             \
	FINANCES_TITLE_WIDGETS(279), {GW_NONE, 0, 14, 0, 0, 0, 0, 0, 0},                                                                       \
	{                                                                                                                                      \
		GW_PLAIN_PANEL, 0, 14, 0, 279, 14, 47, 0, 0                                                                                        \
	}
/** Borrow and repay, side by side in a row from `top`. */
#define FINANCES_LOAN_BUTTONS(right, top)                                                                                                  \
	{GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, 0, ((right) + 1) / 2 - 1, top, (top) + 11, STR_70DA_BORROW, 0},                                 \
	{                                                                                                                                      \
		GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 14, ((right) + 1) / 2, right, top, (top) + 11, STR_70DB_REPAY, 0                                 \
	}

// For a last column of 406 the borrow button covers x 0 to 202 and repay 203 to 406. In the small
// form with 279 the halves are 0 to 139 and 140 to 279.
static const GuiWidget _own_finances_large_widgets[] = {
    FINANCES_LARGE_WIDGETS,
    FINANCES_LOAN_BUTTONS(406, 204),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
static const GuiWidget _own_finances_small_widgets[] = {
    FINANCES_SMALL_WIDGETS,
    FINANCES_LOAN_BUTTONS(279, 48),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
static const GuiWidget _other_finances_large_widgets[] = {
    FINANCES_LARGE_WIDGETS,
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
static const GuiWidget _other_finances_small_widgets[] = {
    FINANCES_SMALL_WIDGETS,
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef FINANCES_LOAN_BUTTONS
#undef FINANCES_SMALL_WIDGETS
#undef FINANCES_LARGE_WIDGETS
#undef FINANCES_TITLE_WIDGETS

static constexpr uint32 FINANCES_FLAGS = WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_PIN_BOX;
// The order encodes the form number: bit 0 is set for the small size and 2 is added for another
// company. OpenAccountsWindowSized computes an index by this rule, so the entries must not be
// reordered. The loan buttons make the own forms 12 pixels taller.
static const WindowTemplate _accounts_window_templates[4] = {
    {-1, -1, 407, 216, WCLS_FINANCES, 0, FINANCES_FLAGS, _own_finances_large_widgets, FinancesWndProc},
    {-1, -1, 280, 60, WCLS_FINANCES, 0, FINANCES_FLAGS, _own_finances_small_widgets, FinancesWndProc},
    {-1, -1, 407, 204, WCLS_FINANCES, 0, FINANCES_FLAGS, _other_finances_large_widgets, FinancesWndProc},
    {-1, -1, 280, 48, WCLS_FINANCES, 0, FINANCES_FLAGS, _other_finances_small_widgets, FinancesWndProc},
};
static const WindowTemplate *const _accounts_window_template_ptrs[4] = {
    &_accounts_window_templates[0],
    &_accounts_window_templates[1],
    &_accounts_window_templates[2],
    &_accounts_window_templates[3],
};

static bool IsSmallFinancesForm(uint form)
{
	return (form & 1) != 0;
}

/** A book entry right-aligned at x: the books keep costs positive and incomes negative, shown as a loss or a gain. */
static void DrawExpenseAmount(int x, int y, int64 cost)
{
	// The sign is carried by the choice of string, so the amount itself is passed without it. A
	// cost of -500 is an income and shows 500 with the income string; a sum of 0 takes the income
	// string as well.
	const uint64 shown = cost < 0 ? (uint64)-cost : (uint64)cost;
	SetDParam(0, (uint32)shown);
	SetDParam(1, (uint32)(shown >> 32));
	DrawTextRightAligned(x, y, cost > 0 ? STR_701D_POSITIVE_AMOUNT : STR_701E_NEGATIVE_AMOUNT_GIVEN_AS, 0);
}

static void DrawMoneyRightAligned(int x, int y, int64 amount, StringId string)
{
	SetDParam(0, (uint32)(uint64)amount);
	SetDParam(1, (uint32)((uint64)amount >> 32));
	DrawTextRightAligned(x, y, string, 0);
}

/** The cash, the loan and what is left of the one after the other, from y on. */
static void DrawBalanceBlock(const PlayerRecord *p, int y)
{
	DrawText(2, y, STR_70D7_BANK_BALANCE, 0);
	DrawMoneyRightAligned(182, y, p->money64, STR_70DC_AMOUNT);
	DrawText(2, y + 10, STR_70D8_LOAN, 0);
	DrawMoneyRightAligned(182, y + 10, p->loan, STR_70DC_AMOUNT);
	GfxFillRect(107, y + 20, 182, y + 20, 215);
	// Cash of 150000 with a loan of 100000 gives 50000. The difference can be negative and has a
	// string of its own for that case, while the two lines above it use the same string for any
	// amount.
	const int64 net = p->money64 - p->loan;
	DrawMoneyRightAligned(182, y + 22, net, net < 0 ? STR_0005_COMPANY_MONEY_WHEN_NEGATIVE : STR_0004_COMPANY_MONEY);
}

/** The expense table: the categories, one column a year since the later of two years ago and the inauguration. */
static void DrawExpenseTable(const PlayerRecord *p)
{
	DrawTextCentredUnderlined(61, 15, STR_70D4_EXPENDITURE_INCOME, 0);
	for (uint i = 0; i < EXPENSES_END; i++)
		DrawText(2, 27 + 10 * (int)i, (StringId)(STR_7010_CONSTRUCTION + i), 16);
	DrawTextRightAligned(111, 159, STR_70D6_TOTAL, 0);

	// In 1955 a company founded in 1954 gets columns for 1954 and 1955, and one founded in 1940
	// gets 1953 to 1955. The limit of three columns puts the last one at x 405, just inside the
	// window.
	const int32 first = std::max(_this_year - 2, p->founding_year);
	int x = 215;
	for (int32 year = first; year <= _this_year; year++, x += 95) {
		// The books are stored newest first, index 0 being the current year, while the columns run
		// from oldest to newest. Starting no earlier than two years ago keeps the index within 0
		// to 2.
		const int64 *column = p->yearly_expenses[_this_year - year];
		SetDParam(0, (uint32)year);
		DrawTextRightUnderlined(x, 15, STR_70D5_YEAR, 0);
		int64 sum = 0;
		for (uint i = 0; i < EXPENSES_END; i++) {
			// A category without entries leaves its cell blank. Skipping it does not affect the
			// sum.
			if (column[i] == 0) continue;
			sum += column[i];
			DrawExpenseAmount(x, 27 + 10 * (int)i, column[i]);
		}
		GfxFillRect(x - 75, 157, x, 157, 215);
		DrawExpenseAmount(x, 159, sum);
	}
}

static void DrawFinancesWindow(GuiWindow *w)
{
	const uint8 company = (uint8)w->window_number;
	const PlayerRecord *p = GetPlayer(company);
	const uint form = WindowData<FinancesWindowData>(w).form;
	// The repay button exists only in the forms for the own company, so the widget must not be
	// touched in other windows.
	if (company == _interactive_player) SetWidgetDisabled(w, FW_REPAY, p->loan == 0);
	SetCompanyCaptionParams(company);
	// Parameters 0 to 3 belong to the caption, so the amount on the loan buttons is parameter 4.
	// All of them must be set before DrawWindowWidgets.
	SetDParam(4, LOAN_STEP);
	DrawWindowWidgets(w);

	if (IsSmallFinancesForm(form)) {
		// The block starts one pixel below the top of its panel, which begins at y 14 in the small
		// form and at y 170 in the large one.
		DrawBalanceBlock(p, 15);
		return;
	}
	DrawExpenseTable(p);
	SetDParam(0, (uint32)_economy.max_loan);
	DrawText(202, 181, STR_70D9_MAX_LOAN, 0);
	DrawBalanceBlock(p, 171);
}

static void FinancesWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawFinancesWindow(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case FW_TOGGLE_SIZE: {
			// Each size is a window template of its own, so changing the size means closing and
			// reopening. Everything needed from the window is copied first, since `w` must not be
			// used after CloseWindow. The pin is handed over so that the new window stays pinned.
			const uint8 company = (uint8)w->window_number;
			const bool small = !IsSmallFinancesForm(WindowData<FinancesWindowData>(w).form);
			const bool pinned = (w->flags & WNDF_PINNED) != 0;
			CloseWindow(w);
			OpenAccountsWindowSized(company, small, pinned);
			break;
		}
		case FW_BORROW:
			DoCommandP(0, 0, _ctrl_pressed ? 1 : 0, nullptr, CMD_BORROW_MONEY | CommandWordTitle(STR_70C8_CAN_T_BORROW));
			break;
		case FW_REPAY:
			DoCommandP(0, 0, _ctrl_pressed ? 1 : 0, nullptr, CMD_REPAY_LOAN | CommandWordTitle(STR_70C9_CAN_T_REPAY));
			break;
		default:
			break;
		}
		break;
	default:
		break;
	}
}

void OpenAccountsWindowSized(uint8 company, bool small, bool pinned)
{
	if (!IsValidPlayer(company)) return;
	// Another company's small form is 1 + 2 = 3, the own large form 0. The number is stored in the
	// window, where the redraw and the size button read the current size from it.
	const uint form = (small ? 1 : 0) + 2 * (company != _interactive_player ? 1 : 0);
	GuiWindow *w = OpenWindowOnce(_accounts_window_template_ptrs[form], company);
	if (w == nullptr) return;
	w->owner = company;
	WindowData<FinancesWindowData>(w).form = (uint16)form;
	if (pinned) w->flags |= WNDF_PINNED;
}

void OpenAccountsWindow(uint8 company)
{
	OpenAccountsWindowSized(company, false, false);
}

/* ---- The offer to buy a company ---- */

enum TakeoverWidget : uint {
	// Positions in _company_takeover_widgets, the first two buttons after the panel.
	TOW_NO = 3,
	TOW_YES = 4,
};

static void CompanyTakeoverWndProc(GuiWindow *w, GuiEvent *e);

static const GuiWidget _company_takeover_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 5, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, 5, 11, 333, 0, 13, STR_70DD_OFFER_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, 5, 0, 333, 14, 136, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 5, 155, 214, 117, 128, STR_70DF_NO, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 5, 218, 277, 117, 128, STR_70E0_YES, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static const WindowTemplate _company_takeover_window_template = {
    153,
    171,
    334,
    137,
    WCLS_COMPANY_SALE_OFFER,
    0,
    WTPL_TITLE_BUTTONS | WTPL_WIDGET_CLICKS,
    _company_takeover_widgets,
    CompanyTakeoverWndProc,
};

static void CompanyTakeoverWndProc(GuiWindow *w, GuiEvent *e)
{
	const uint8 company = (uint8)w->window_number;
	switch (e->kind) {
	case WEV_REDRAW: {
		const PlayerRecord *p = GetPlayer(company);
		SetDParam(0, p->name_string);
		SetDParam(1, p->name_number);
		DrawWindowWidgets(w);
		DrawPresidentFace(p->face, p->colour, 2, 16);
		// The parameters are set anew for the offer text, so that it does not depend on what
		// drawing the widgets and the face left in them.
		SetDParam(0, p->name_string);
		SetDParam(1, p->name_number);
		SetDParam(2, (uint32)p->bankruptcy_value);
		DrawTextWrappedCentred(214, 65, STR_70DE_OFFER_TEXT, 238);
		break;
	}
	case WEV_CLICK:
		switch (e->widget) {
		case TOW_NO:
			CloseWindow(w);
			break;
		case TOW_YES:
			/* A successful purchase closes the bought company's windows, this offer among them. */
			DoCommandP(0, company, 0, nullptr, CMD_TAKE_OVER_COMPANY | CommandWordTitle(STR_70CA_CAN_T_BUY_COMPANY));
			break;
		default:
			break;
		}
		break;
	default:
		break;
	}
}

void OpenCompanyTakeoverWindow(uint8 company)
{
	if (!IsValidPlayer(company)) return;
	OpenWindowOnce(&_company_takeover_window_template, company);
}

/* ---- End-of-game chart and high scores ---- */

struct ScoreWindowData {
	uint32 background; ///< first of the ten background strips
	uint8 rank;        ///< highlighted entry of the high scores, 255 none
};

static void FinalScoreWndProc(GuiWindow *w, GuiEvent *e);
static void TopScoresWndProc(GuiWindow *w, GuiEvent *e);

// One widget covers the whole picture and there is no close button: a click on the window
// dismisses it.
static const GuiWidget _score_widgets[] = {
    {GW_NONE, 0, 16, 0, 640, 0, 480, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static const WindowTemplate _final_score_window_template = {0, 0, 641, 481, WCLS_END_OF_GAME, 0, 0, _score_widgets, FinalScoreWndProc};
static const WindowTemplate _top_scores_window_template = {0, 0, 641, 481, WCLS_HIGH_SCORES, 0, 0, _score_widgets, TopScoresWndProc};

/** Fills the screen with the window and draws its ten 50-pixel strips; returns the top left of the picture. */
static WindowPos DrawFullScreenBackground(GuiWindow *w)
{
	// The size is taken from the screen on each redraw, so the window still covers everything
	// after the resolution changes.
	w->width = _screen.width;
	w->height = _screen.height;
	DrawWindowWidgets(w);
	// Centres the 640 by 480 picture. A 1024 by 768 screen gives (192, 144); a screen smaller than
	// the picture gives 0 instead of a negative position, so the top left part stays visible.
	const WindowPos at{std::max(0, w->width / 2 - 320), std::max(0, w->height / 2 - 240)};
	const uint32 base = WindowData<ScoreWindowData>(w).background;
	for (uint i = 0; i < 10; i++)
		DrawImage(base + i, at.x, at.y + 50 * (int)i);
	return at;
}

/** The score a company's title is chosen by, kept to the scale whatever a savegame stored. */
static uint ClampedScore(int32 score)
{
	// Clamping happens while the value is still signed. A negative score becomes 0 here, whereas
	// converting it first would turn it into a huge number.
	return (uint)std::clamp(score, 0, SCORE_MAX);
}

static void DrawFinalScoreText(GuiWindow *w, WindowPos at)
{
	if (!IsValidPlayer(_interactive_player)) return;
	const PlayerRecord *p = GetPlayer(_interactive_player);
	const StringId title = PerformanceTitleForScore(ClampedScore(p->economy_history[0].performance_score));
	// The background chosen when the window opened also selects the text, so the picture and the
	// words cannot disagree. The perfect ending names the president first and sits higher on the
	// picture.
	if (WindowData<ScoreWindowData>(w).background == SPR_ENDGAME_PERFECT_BG) {
		SetDParam(0, p->president_name_string);
		SetDParam(1, p->president_name_number);
		SetDParam(2, p->name_string);
		SetDParam(3, p->name_number);
		SetDParam(4, title);
		DrawTextWrappedCentred(at.x + 320, at.y + 107, STR_7003_END_GAME_PERFECT, 640);
	} else {
		SetDParam(0, p->name_string);
		SetDParam(1, p->name_number);
		SetDParam(2, title);
		DrawTextWrappedCentred(at.x + 320, at.y + 157, STR_7004_END_GAME_RANK, 640);
	}
}

static void FinalScoreWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawFinalScoreText(w, DrawFullScreenBackground(w));
		break;
	case WEV_CLICK:
		CloseWindow(w);
		break;
	case WEV_CLOSING: {
		// Level and rank are copied out before another window is opened, so they do not depend on
		// this window's data during the calls below.
		const ScoreWindowData d = WindowData<ScoreWindowData>(w);
		const uint8 level = (uint8)w->window_number;
		// Releases the pause requested by OpenFinalScoreWindow. OpenTopScoresWindow requests its
		// own, which ends when the high scores are closed.
		DoCommandP(0, 0, 0, nullptr, CMD_PAUSE_GAME);
		OpenTopScoresWindow(level, d.rank);
		break;
	}
	default:
		break;
	}
}

void OpenFinalScoreWindow()
{
	DoCommandP(0, 1, 0, nullptr, CMD_PAUSE_GAME);
	CloseToolbarWindows();
	CloseWindowClass(WCLS_END_OF_GAME);
	GuiWindow *w = OpenWindowFromTemplate(&_final_score_window_template);
	if (w == nullptr) return;
	MarkWholeScreenDirty();
	// The window number carries the difficulty level, which selects the high score table to show
	// when this window closes.
	w->window_number = _opt_ptr->diff_level;
	ScoreWindowData &d = WindowData<ScoreWindowData>(w);
	// Both fields get their defaults before the return for spectators below, so the window can be
	// drawn and closed without a rated company.
	d.rank = 255;
	d.background = SPR_ENDGAME_BG;
	/* A spectator has no company to rate: only the picture is shown. */
	if (!IsValidPlayer(_interactive_player)) return;
	const PlayerRecord *p = GetPlayer(_interactive_player);
	if (p->economy_history[0].performance_score == SCORE_MAX) d.background = SPR_ENDGAME_PERFECT_BG;
	// Adding the score changes the table, so it is done once at opening and not while drawing. A
	// negative result means the score did not make the list and becomes 255, which highlights no
	// row.
	const int rank = InsertHighScore(p);
	d.rank = rank < 0 ? 255 : (uint8)rank;
}

static void DrawTopScores(GuiWindow *w, WindowPos at)
{
	const ScoreWindowData &d = WindowData<ScoreWindowData>(w);
	// The level comes from the window number and is limited to the last table before it is used as
	// an index. The name of the level is limited separately, as its strings are used up to the
	// fourth.
	const uint level = std::min<uint>(w->window_number, HIGHSCORE_TABLES - 1);
	SetDParam(0, (uint32)_this_year);
	SetDParam(1, STR_6802_EASY + std::min<uint>(level, 3));
	DrawTextWrappedCentred(at.x + 320, at.y + 62, STR_7005_HIGH_SCORE_HEADING, 500);
	for (uint i = 0; i < HIGHSCORE_ENTRIES; i++) {
		const HighScore &hs = _highscore_table[level][i];
		const int y = at.y + 140 + 55 * (int)i;
		SetDParam(0, i + 1);
		DrawText(at.x + 40, y, STR_7006_HIGH_SCORE_RANK, 0);
		// An empty name marks an unused entry. Its rank number has been drawn by then, so the list
		// shows all its positions even when few are filled.
		if (hs.name[0] == '\0') continue;
		const uint16 colour = i == d.rank ? 3 : 16;
		// The name is stored as characters and not as a string id, so it is drawn directly. The
		// score below it goes through the string system.
		DrawRawText(hs.name, at.x + 71, y, colour);
		SetDParam(0, hs.score);
		SetDParam(1, PerformanceTitleForScore(ClampedScore(hs.score)));
		DrawText(at.x + 71, y + 20, STR_7007_HIGH_SCORE_SCORE, colour);
	}
}

static void TopScoresWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawTopScores(w, DrawFullScreenBackground(w));
		break;
	case WEV_CLICK:
		CloseWindow(w);
		break;
	case WEV_CLOSING:
		// Undoes the closing of the toolbar when the scores were opened, on the same condition. In
		// the title mode the toolbar was left alone, so none is opened here.
		if (_play_mode != PM_TITLE) OpenToolbarAndStatusBar();
		DoCommandP(0, 0, 0, nullptr, CMD_PAUSE_GAME);
		break;
	default:
		break;
	}
}

// Reached directly or from the closing end-of-game window. `rank` is the row to highlight, or 255
// for none, and `level` becomes the window number from which DrawTopScores picks the table.
void OpenTopScoresWindow(uint8 level, uint8 rank)
{
	DoCommandP(0, 1, 0, nullptr, CMD_PAUSE_GAME);
	if (_play_mode != PM_TITLE) CloseToolbarWindows();
	CloseWindowClass(WCLS_HIGH_SCORES);
	GuiWindow *w = OpenWindowFromTemplate(&_top_scores_window_template);
	if (w == nullptr) return;
	MarkWholeScreenDirty();
	w->window_number = level;
	ScoreWindowData &d = WindowData<ScoreWindowData>(w);
	d.background = SPR_HIGHSCORE_BG;
	d.rank = rank;
}

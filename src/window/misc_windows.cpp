/** @file misc_windows.cpp Land information, cheat, tree planting and about windows; the catchment's acceptance text. */
#include "window/misc_windows.h"

#include "core/cargo_table.h"
#include "core/command.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "sound/sound.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "window/misc_windows_table.h"
#include "window/placement.h"
#include "window/statusbar_gui.h"
#include "window/toolbar_gui.h"
#include "window/window.h"
#include "world/station_service.h"
#include "world/tree.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Runs four small windows, each as a template, a window procedure and a function that opens it,
// plus two helpers that draw a station's acceptance text and watch the tile selection. The land
// information is computed once when it opens and kept in _landinfo_lines, which its procedure
// merely paints. The cheat window finds the clicked row from the mouse position and works on the
// table _cheat_rows, marking a cheat as used before it acts. The tree window stores the chosen
// type in _tree_to_plant, and the later drag events send it with the planting command. The about
// window counts frames to scroll its credits.
static constexpr uint8 MISC_COLOUR = 14;

/* ---- Land information ---- */

char _landinfo_lines[LAND_INFO_LINES][512];

// No widget here is a button of the window's own, so the procedure needs no click handling.
static const GuiWidget _land_info_widgets[] = {
    {GW_CLOSE_BUTTON, 0, MISC_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, MISC_COLOUR, 11, 279, 0, 13, STR_01C6_LAND_INFORMATION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, MISC_COLOUR, 0, 279, 14, 92, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

const WindowTemplate _land_info_template = {
    -1, 0, 280, 93, WCLS_TILE_INFO, 0, WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS, _land_info_widgets, LandInfoWndProc,
};

/** Appends a formatted string to a line, never past its end. */
static void AppendString(char *line, StringId string)
{
	// The limit counts from the start of the line, so the pointer must be the start of one of the
	// 512-byte lines and the line must already be terminated. Index 511 is then its last byte.
	const size_t len = strlen(line);
	GetString(line + len, string, line + 511);
}

void LandInfoWndProc(GuiWindow *w, GuiEvent *e)
{
	// Redrawing reads the stored lines alone. A change to the tile after opening shows up when
	// ShowLandInfo runs again.
	if (e->kind != WEV_REDRAW) return;
	DrawWindowWidgets(w);
	DrawRawTextCentred(140, 16, _landinfo_lines[0], 13);
	// Owner, clearing cost, location and authority stand 11 pixels apart, at y 27, 38, 49 and 60.
	for (uint i = 1; i <= 4; i++)
		DrawRawTextCentred(140, 16 + 11 * (int)i, _landinfo_lines[i], 0);
	// Build date and acceptance are optional: ShowLandInfo leaves an empty line when there is
	// nothing to say.
	if (_landinfo_lines[6][0] != '\0') DrawRawTextCentred(140, 71, _landinfo_lines[6], 0);
	if (_landinfo_lines[5][0] != '\0') {
		// The acceptance list can be long, so it goes as a parameter into a string that is drawn
		// wrapped to 276 pixels.
		SetDParamTempString(0, _landinfo_lines[5]);
		DrawTextWrappedCentred(140, 76, STR_02D6_THE_DESCRIPTION_TEXT, 276);
	}
}

/** What clearing the tile would cost its viewer, found by a test demolish that changes nothing. */
static CommandResult TestClearingCost(TileIndex tile)
{
	// Without a valid interactive player, company 0 stands in, because the test needs some record
	// whose money it can raise.
	PlayerRecord *p = GetPlayer(IsValidPlayer(_interactive_player) ? _interactive_player : 0);
	const int64 saved_money = p->money64;
	const uint8 saved_acting = _acting_player;
	// With the largest possible balance the test cannot fail for lack of money, so a failure means
	// that the tile itself can't be cleared. ClampCompanyMoney follows each direct write to
	// money64, here and again when the old balance returns.
	p->money64 = INT64_MAX;
	ClampCompanyMoney(p);
	const CommandResult r = ExecuteCommand(tile, 0, 0, 0, CMD_DEMOLISH_TILE);
	p->money64 = saved_money;
	ClampCompanyMoney(p);
	// The acting player goes back to what it was, whatever the command left there. The caller gets
	// either a cost or a failure and must check with CommandFailed before using it as a number.
	_acting_player = saved_acting;
	return r;
}

void ShowLandInfo(TileIndex tile)
{
	// An open land information window closes first, so there is one at a time and it always
	// belongs to the last tile asked about.
	CloseWindowByKey(WCLS_TILE_INFO, 0);
	GuiWindow *w = LocalAllocateWindowDesc(&_land_info_template, 0);

	const CommandResult cost = TestClearingCost(tile);
	uint16 acceptance[NUM_CARGO] = {};
	GetTileAcceptance(tile, acceptance);
	TileDesc td{};
	// A tile that names no owner keeps this value, and the owner line then reads as none.
	td.owner = OWNER_NONE;
	// Parameters that the tile procedure leaves alone read as 0 instead of as leftovers from an
	// earlier string. The description has to be formatted right after GetTileDesc, before the
	// SetDParam calls below overwrite the parameters.
	memset(_decode_parameters, 0, sizeof(_decode_parameters));
	GetTileDesc(tile, &td);

	/* The description's parameters are the ones the tile procedure set. */
	GetString(_landinfo_lines[0], td.str, lastof(_landinfo_lines[0]));

	const Town *town = FindTownForTile(tile, _patch_settings.dist_local_authority);
	// "None" is the default; a company's name or the town's name replaces it. A town-owned tile
	// without a town found nearby keeps the default.
	SetDParam(0, STR_01C9_NONE);
	if (IsValidPlayer(td.owner)) {
		const PlayerRecord *p = GetPlayer(td.owner);
		SetDParam(0, p->name_string);
		SetDParam(1, p->name_number);
	} else if (td.owner == OWNER_TOWN && town != nullptr) {
		SetDParam(0, STR_2060_A_TOWN_S_CURRENT);
		SetDParam(1, town->index);
	}
	GetString(_landinfo_lines[1], STR_01CA_OWNER, lastof(_landinfo_lines[1]));

	if (CommandFailed(cost)) {
		GetString(_landinfo_lines[2], STR_01C7_COST_TO_CLEAR_N, lastof(_landinfo_lines[2]));
	} else {
		SetDParam(0, (uint32)cost);
		GetString(_landinfo_lines[2], STR_01C8_COST_TO_CLEAR, lastof(_landinfo_lines[2]));
	}

	char index_text[16];
	// At least four hexadecimal digits, padded with zeros: tile 1234 gives 0x04D2.
	snprintf(index_text, sizeof(index_text), "0x%.4X", tile);
	SetDParam(0, TileX(tile));
	SetDParam(1, TileY(tile));
	SetDParamTempString(2, index_text);
	GetString(_landinfo_lines[3], STR_0456_TILE_X, lastof(_landinfo_lines[3]));

	// The authority uses the same town as the owner line, and stays "none" when no town lies
	// within the configured distance.
	SetDParam(0, STR_01CC_NONE);
	if (town != nullptr) {
		SetDParam(0, STR_2060_A_TOWN_S_CURRENT);
		SetDParam(1, town->index);
	}
	GetString(_landinfo_lines[4], STR_01CB_LOCAL_AUTHORITY, lastof(_landinfo_lines[4]));

	_landinfo_lines[5][0] = '\0';
	// The heading is written when the first accepted cargo turns up, so a tile that accepts
	// nothing leaves the line empty and the window skips it.
	bool any = false;
	for (uint c = 0; c < NUM_CARGO; c++) {
		if (acceptance[c] == 0) continue;
		if (!any) {
			GetString(_landinfo_lines[5], STR_01EF_ACCEPTS, lastof(_landinfo_lines[5]));
			any = true;
		} else {
			const size_t len = strlen(_landinfo_lines[5]);
			strecpy(_landinfo_lines[5] + len, ", ", lastof(_landinfo_lines[5]));
		}
		// Eight counts as full acceptance and shows the bare name. A smaller amount is given along
		// with the name: for 3, the parameters are 3 and the cargo's name.
		if (acceptance[c] < 8) {
			SetDParam(0, acceptance[c]);
			SetDParam(1, _cargoc[c].name);
			AppendString(_landinfo_lines[5], STR_01F0_8);
		} else {
			AppendString(_landinfo_lines[5], _cargoc[c].name);
		}
	}

	_landinfo_lines[6][0] = '\0';
	// A build date of 0 means that the tile has none to show.
	if (td.build_date != 0) {
		SetDParam(0, (uint32)td.build_date);
		GetString(_landinfo_lines[6], STR_B009_BUILT, lastof(_landinfo_lines[6]));
	}
	MarkWindowDirty(w);
}

/* ---- Cheats ---- */

enum CheatRowKind : uint8 {
	// One button that acts once per click, drawn pressed for a moment.
	CRK_BUTTON,
	// A box that stays lowered while the cheat's value is not 0.
	CRK_SWITCH,
	// A left and a right arrow that step a value kept outside the cheat table.
	CRK_NUMBER,
};

// The position of a row matters too: CheatRowValue, DrawCheatWindow and ClickCheatWindow pick out
// company, climate and date by the indices 1, 7 and 8. Moving a row means changing those places as
// well.
struct CheatRow {
	CheatRowKind kind;
	StringId string;
	uint8 cheat; ///< whose used flag the row sets
	// Number rows clamp the requested value to this range. The climate's range reaches one past
	// either end, so that -1 and 4 arrive at CheatChangeClimate and wrap there. The date row
	// ignores the clamped value, and buttons and switches don't read the range.
	int32 min, max;
};

/** The rows in order: money, company, five switches, climate, date. */
static constexpr CheatRow _cheat_rows[CHEAT_ROWS] = {
    {CRK_BUTTON, STR_0428_ADD, CHEAT_MONEY, 0, 0},
    {CRK_NUMBER, STR_0429_PLAY_AS_COMPANY, CHEAT_SWITCH_PLAYER, 0, 11},
    {CRK_SWITCH, STR_042A_DEMOLISH_ANYTHING, CHEAT_MAGIC_BULLDOZER, 0, 1},
    {CRK_SWITCH, STR_042B_TUNNELS_MAY_CROSS, CHEAT_CROSSING_TUNNELS, 0, 1},
    {CRK_SWITCH, STR_042C_BUILD_WHILE_PAUSED, CHEAT_FLOATING_TEXTS_PAUSED, 0, 1},
    {CRK_SWITCH, STR_042D_NO_PLANE_CRASHES_AT, CHEAT_NO_JETCRASH, 0, 1},
    {CRK_SWITCH, STR_0430_EDIT_INDUSTRY_PRODUCTION, CHEAT_SETUP_PROD, 0, 1},
    {CRK_NUMBER, STR_042E_CLIMATE, CHEAT_SWITCH_CLIMATE, -1, 4},
    {CRK_NUMBER, STR_042F_DATE, CHEAT_CHANGE_DATE, -1, 1},
};

// The rows have no widgets of their own. The second panel covers the same area as the first and
// carries the tooltip.
static const GuiWidget _cheat_widgets[] = {
    {GW_CLOSE_BUTTON, 0, MISC_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, MISC_COLOUR, 11, 399, 0, 13, STR_0425_CHEATS, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, MISC_COLOUR, 0, 399, 14, 169, 0, 0},
    {GW_PLAIN_PANEL, 0, MISC_COLOUR, 0, 399, 14, 169, 0, STR_0426_THE_FLAG_SHOWS_WHETHER},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

const WindowTemplate _cheat_template = {
    240,
    22,
    400,
    170,
    WCLS_CHEAT_PANEL,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE,
    _cheat_widgets,
    CheatWndProc,
};

// The row displays this amount, and GiveCheatMoney sends its negative as the command's first
// parameter.
static constexpr int32 CHEAT_MONEY_AMOUNT = 10000000;
static constexpr SpriteID SPR_CHEAT_FLAG_UNUSED = SPR_BOX_EMPTY;
static constexpr SpriteID SPR_CHEAT_FLAG_USED = SPR_BOX_CHECKED;

/** The value a row shows and steps. */
static int32 CheatRowValue(uint row)
{
	// Company, climate and date live in game state rather than in the cheat table, so they are
	// read from there and follow changes made elsewhere.
	switch (row) {
	case 0:
		return _cheats[CHEAT_MONEY].value;
	case 1:
		return _interactive_player;
	case 7:
		return _opt.landscape;
	case 8:
		return _today;
	default:
		return _cheats[_cheat_rows[row].cheat].value;
	}
}

int32 CheatChangePlayer(int32 value, int32 direction)
{
	// Any direction that isn't negative counts as forward. The start is folded into the company
	// range first: a request for 8 begins at company 0, and -1 would begin at 7.
	const int32 step = direction < 0 ? -1 : 1;
	/* Eight steps at most, within the eight companies: the walk ends even when no company is active. */
	int32 c = ((value % MAX_PLAYERS) + MAX_PLAYERS) % MAX_PLAYERS;
	// The requested company is tested before the first step, so it is taken if active. Adding
	// MAX_PLAYERS keeps the remainder from going negative: a step back from 0 gives (0 - 1 + 8) %
	// 8 = 7.
	for (uint i = 0; i < MAX_PLAYERS; i++, c = (c + step + MAX_PLAYERS) % MAX_PLAYERS) {
		if (!GetPlayer((uint)c)->active) continue;
		SetLocalPlayer((Owner)c);
		MarkWholeScreenDirty();
		return c;
	}
	// Nothing was switched. The result equals the old value, so the caller leaves the arrow
	// unpressed.
	return _interactive_player;
}

int32 CheatChangeClimate(int32 value)
{
	if (value == -1) value = 3;
	if (value == 4) value = 0;
	// The climate is stored before the reload and the redraw, so both run with the new one in
	// place.
	_opt.landscape = (uint8)value;
	ReloadBSXInRunningGame();
	MarkWholeScreenDirty();
	return value;
}

void CheatChangeYear(int32 direction)
{
	// At either end of the calendar the date stays as it is, and the cheat window sees no change
	// and leaves its arrow raised.
	if ((_this_year == 0 && direction < 0) || (_this_year == MAX_YEAR && direction > 0)) return;
	DateParts d;
	// Months count from 0 in the split date, so month 1 in the check below is February.
	SplitDate(_today, &d);
	const int32 year = d.year + (direction < 0 ? -1 : 1);
	uint day = d.day;
	/* 29 February of a leap year becomes 28 February in a year without it. */
	if (d.month == 1 && day == 29 && !IsLeapYear(year)) day = 28;
	ChangeCurrentDate(DateFromYearMonthDay(year, d.month, day));
	// The jump skips the month ends in between, so the monthly engine step is run once by hand
	// here.
	ProcessEngineAvailabilityMonthly();
	RedrawStatusBar();
}

static void GiveCheatMoney()
{
	// The amount travels as an unsigned parameter: -10000000 becomes 4284967296, which reads as
	// the same negative number when taken as 32 signed bits.
	DoCommandP(0, (uint32)-CHEAT_MONEY_AMOUNT, 0, nullptr, CMD_CHEAT_ADD_MONEY);
}

struct CheatWindowData {
	uint8 pressed; ///< 0 none; 2 row + 1 the button or left arrow, 2 row + 2 the right arrow
};

static void DrawCheatWindow(GuiWindow *w)
{
	const uint8 pressed = WindowData<CheatWindowData>(w).pressed;
	DrawWindowWidgets(w);
	DrawTextWrappedCentred(200, 25, STR_0427_CHEATING_SPOILS_THE_FUN, 350);
	for (uint i = 0; i < CHEAT_ROWS; i++) {
		const CheatRow &row = _cheat_rows[i];
		// Rows start at y 45 and are 12 pixels high, with their buttons one pixel lower.
		// ClickCheatWindow reverses this with (y - 46) / 12, so the two must change together.
		const int y = 45 + 12 * (int)i;
		DrawImage(_cheats[row.cheat].been_used ? SPR_CHEAT_FLAG_USED : SPR_CHEAT_FLAG_UNUSED, 5, y + 2);
		switch (row.kind) {
		case CRK_BUTTON:
			// The pressed code of row i is 2 i + 1, so the money button in row 0 is drawn lowered
			// while the code is 1.
			DrawBevelBox(20, y + 1, 39, y + 9, 0, pressed == 2 * i + 1 ? 0x20 : 0);
			SetDParam(0, CHEAT_MONEY_AMOUNT);
			DrawText(50, y + 1, row.string, 0);
			break;
		case CRK_SWITCH: {
			const bool on = _cheats[row.cheat].value != 0;
			DrawBevelBox(20, y + 1, 39, y + 9, on ? 6 : 4, on ? 0x20 : 0);
			SetDParam(0, on ? STR_03AB_ON : STR_03AA_OFF);
			DrawText(50, y + 1, row.string, 0);
			break;
		}
		case CRK_NUMBER: {
			// The code is split back into a side: in row 7, 15 is the left arrow and 16 the right
			// one, and other codes leave both raised.
			const uint side = pressed == 2 * i + 1 ? 1 : pressed == 2 * i + 2 ? 2 : 0;
			DrawLeftRightButtons(20, y, 3, side, true, true);
			const int32 value = CheatRowValue(i);
			if (i == 7) {
				// The four climate names are consecutive strings, so the clamped climate is simply
				// added to the first.
				SetDParam(0, STR_0421_TEMPERATE + (uint)std::clamp(value, 0, 3));
			} else {
				SetDParam(0, (uint32)value);
			}
			const int end = DrawText(50, y + 1, row.string, 0);
			// DrawText returns where the text ended, which places the icon behind a label of any
			// width.
			if (i == 1) DrawCompanyIcon(_acting_player, end + 10, y + 2);
			break;
		}
		}
	}
}

static void ClickCheatWindow(GuiWindow *w, int x, int y)
{
	// Only the button column, x 20 to 39, reacts. A click at y 70 gives (70 - 46) / 12 = row 2.
	if (y < 46 || x < 20 || x > 39) return;
	const uint i = (uint)(y - 46) / 12;
	if (i >= CHEAT_ROWS) return;
	const CheatRow &row = _cheat_rows[i];
	CheatWindowData &d = WindowData<CheatWindowData>(w);
	// The flag is set before the action and also when the value turns out unchanged, as at the end
	// of the calendar. No click in this window clears it again.
	_cheats[row.cheat].been_used = 1;

	if (row.kind == CRK_NUMBER) {
		// A twentieth of the range, but at least 1. The number rows have ranges of at most 11, so
		// they all step by 1.
		const int32 step = std::max<int32>(1, (row.max - row.min) / 20);
		// The two arrows share the column: x 20 to 29 steps down, 30 to 39 steps up.
		const int32 direction = x < 30 ? -1 : 1;
		const int32 old = CheatRowValue(i);
		// The sum is formed in 64 bits, so it can't overflow before the clamp.
		int32 value = std::clamp<int64>((int64)old + direction * step, row.min, row.max);
		switch (i) {
		case 1:
			value = CheatChangePlayer(value, direction);
			break;
		case 7:
			value = CheatChangeClimate(value);
			break;
		default: {
			/* The date row steps a year; its value is the date the change leaves. */
			CheatChangeYear(direction);
			value = _today;
			break;
		}
		}
		// The arrow lights up only if something changed. For the right arrow of row 7 this stores
		// 2 * 7 + 1 + 1 = 16.
		if (value != old) d.pressed = (uint8)(2 * i + 1 + (x >= 30));
	} else if (row.kind == CRK_BUTTON) {
		d.pressed = (uint8)(2 * i + 1);
		GiveCheatMoney();
		_cheats[row.cheat].value = !_cheats[row.cheat].value;
	} else {
		_cheats[row.cheat].value = !_cheats[row.cheat].value;
	}
	// The countdown bits are replaced and the other flags kept. When the countdown ends,
	// WEV_TIMER_EXPIRED clears the pressed code; a new click starts it over.
	w->flags = (uint16)((w->flags & ~WNDF_COUNTDOWN_BITS) | 5);
	MarkWindowDirty(w);
}

void CheatWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawCheatWindow(w);
		break;
	case WEV_CLICK:
		ClickCheatWindow(w, e->x, e->y);
		break;
	case WEV_TIMER_EXPIRED:
		WindowData<CheatWindowData>(w).pressed = 0;
		MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

void ShowCheatWindow()
{
	// Closing first means that a second call brings a fresh window at the template's place instead
	// of a duplicate.
	CloseWindowByKey(WCLS_CHEAT_PANEL, 0);
	OpenWindowFromTemplate(&_cheat_template);
}

/* ---- Tree planting ---- */

uint8 _tree_to_plant = 0xFF;

// Four buttons to a row, 35 pixels apart, with rows 47 apart. Button 5 is column 1 of row 1: x 37
// to 70, y 63 to 108.
#define TREE_BUTTON(k)                                                                                                                     \
	{                                                                                                                                      \
		GW_PLAIN_PANEL, 0, MISC_COLOUR, 2 + 35 * ((k) % 4), 35 + 35 * ((k) % 4), 16 + 47 * ((k) / 4), 61 + 47 * ((k) / 4), 0,              \
		    STR_280D_CHOOSE_THE_KIND_OF                                                                                                    \
	}
// The order fixes the widget numbers that TreePlantingWndProc relies on: 0 to 2 are the frame, 3
// to 14 the twelve kinds, 15 the random kind. The main panel ends at height - 1, so the argument
// must equal the template's height.
#define TREE_WIDGETS(height)                                                                                                               \
	{GW_CLOSE_BUTTON, 0, MISC_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                                \
	    {GW_TITLE_BAR, 0, MISC_COLOUR, 11, 142, 0, 13, STR_2803_TREES, STR_01AC_DRAG_TO_MOVE_THE},                                         \
	    {GW_PLAIN_PANEL, 0, MISC_COLOUR, 0, 142, 14, (height)-1, 0, 0}, TREE_BUTTON(0), TREE_BUTTON(1), TREE_BUTTON(2), TREE_BUTTON(3),    \
	    TREE_BUTTON(4), TREE_BUTTON(5), TREE_BUTTON(6), TREE_BUTTON(7), TREE_BUTTON(8), TREE_BUTTON(9), TREE_BUTTON(10), TREE_BUTTON(11),  \
	{                                                                                                                                      \
		GW_TEXT_BUTTON, 0, MISC_COLOUR, 2, 140, 157, 168, STR_044D_RANDOM_TYPE, STR_044E_PLANT_TREES_OF_RANDOM                             \
	}

static const GuiWidget _tree_game_widgets[] = {
    TREE_WIDGETS(171),
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
// The editor's list adds widget 16, which scatters trees at once, and is 13 pixels taller to hold
// it. The shared procedure checks the widget count before it touches that button.
static const GuiWidget _tree_editor_widgets[] = {
    TREE_WIDGETS(184),
    {GW_TEXT_BUTTON, 0, MISC_COLOUR, 2, 140, 170, 181, STR_02AF_RANDOM_TREES, STR_02B0_PLANT_TREES_AT_RANDOM},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef TREE_WIDGETS
#undef TREE_BUTTON

const WindowTemplate _tree_game_template = {
    497,
    22,
    143,
    171,
    WCLS_TREE_PLANTER,
    WCLS_LANDSCAPING,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _tree_game_widgets,
    TreePlantingWndProc,
};
const WindowTemplate _tree_editor_template = {
    -1,
    0,
    143,
    184,
    WCLS_TREE_PLANTER,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _tree_editor_widgets,
    TreePlantingWndProc,
};

static constexpr SoundID SND_SCATTER_TREES = 19;

void TreePlantingWndProc(GuiWindow *w, GuiEvent *e)
{
	// The mask keeps the index within the four table entries.
	const ClimateTrees &trees = _climate_trees[_opt.landscape & 3];
	switch (e->kind) {
	case WEV_REDRAW:
		DrawWindowWidgets(w);
		// A climate with fewer than twelve kinds leaves its last buttons blank. Picture 5 is drawn
		// at x 53, y 101, inside its button.
		for (uint i = 0; i < trees.count; i++) {
			DrawImage(_tree_buttons[trees.first + i], 18 + 35 * (int)(i % 4), 54 + 47 * (int)(i / 4));
		}
		break;
	case WEV_CLICK:
		if (e->widget >= 3 && e->widget <= 14) {
			const uint k = (uint)e->widget - 3;
			// A blank button has no kind behind it; without this check a click would choose a tree
			// of the next climate, or a type past the table's end.
			if (k >= trees.count) break;
			// The type changes only when the toggle reports true. In climate 1, whose types start
			// at 12, widget 5 is k = 2 and selects type 14.
			if (TogglePlacementButton(w, (uint)e->widget, SPR_CURSOR_TREE, PLACE_MODE_TILE, nullptr)) {
				_tree_to_plant = (uint8)(trees.first + k);
			}
		} else if (e->widget == 15) {
			if (TogglePlacementButton(w, 15, SPR_CURSOR_TREE, PLACE_MODE_TILE, nullptr)) _tree_to_plant = 0xFF;
		} else if (e->widget == 16 && w->widget_count > 16) {
			PressWidgetButton(w, 16);
			PlaySoundEffect(SND_SCATTER_TREES);
			ScatterRandomTrees();
			MarkWholeScreenDirty();
		}
		break;
	case WEV_PLACE_AT_TILE:
		// Planting works on an area: this event starts the drag, the next one stretches it, and
		// the release sends the command. The limit is set after the drag has started.
		StartDragSelection(e->tile, DRAG_AREA_LIMITED);
		SetSelectionSizeLimit(20);
		break;
	case WEV_PLACE_DRAGGING:
		VpSelectTilesWithMethod(e->x, e->y, _placement.select_method);
		break;
	case WEV_PLACE_RELEASED:
		// An x of -1 marks a release that must not plant. Otherwise the two corners of the drag
		// and the chosen type go to the command, with an error title in case it fails.
		if (e->x != -1) {
			DoCommandP(e->tile, _tree_to_plant, e->start_tile, nullptr, CMD_PLANT_TREE_AREA | CommandWordTitle(STR_2805_CAN_T_PLANT_TREES));
		}
		break;
	case WEV_PLACING_CANCELLED:
		// The tool can be cancelled from outside the window, so its button is raised here.
		UnpressAllWidgets(w);
		break;
	case WEV_TIMER_EXPIRED:
		// Raises the scatter button again after its press; the game's form has no such widget.
		if (w->widget_count > 16) SetWidgetLowered(w, 16, false);
		MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

void OpenTreePlantingWindow()
{
	// The editor is tested first, since its form needs no company. The game's form stays closed
	// unless the interactive player is a valid company.
	if (_play_mode == PM_EDITOR) {
		OpenWindowOnce(&_tree_editor_template, 0);
		return;
	}
	if (!IsValidPlayer(_interactive_player)) return;
	OpenWindowOnce(&_tree_game_template, 0);
}

/* ---- About ---- */

static const GuiWidget _about_widgets[] = {
    {GW_CLOSE_BUTTON, 0, MISC_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, MISC_COLOUR, 11, 419, 0, 13, STR_014E_ABOUT_CORVANE, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, MISC_COLOUR, 0, 419, 14, 271, 0, 0},
    {GW_GROUP_BOX, 0, MISC_COLOUR, 5, 414, 40, 245, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

const WindowTemplate _about_template = {
    -2, -2, 420, 272, WCLS_SETTINGS_DIALOG, 0, WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS, _about_widgets, AboutWndProc,
};

void AboutWndProc(GuiWindow *w, GuiEvent *e)
{
	AboutWindowData &d = WindowData<AboutWindowData>(w);
	switch (e->kind) {
	case WEV_OPENED:
		// The credits begin just under the visible strip: 272 - 40 = 232, while lines are drawn
		// from y 50 to 231.
		d.scroll = w->height - 40;
		d.counter = 0;
		break;
	case WEV_EVERY_FRAME:
		// One pixel every third frame, so a full pass from 232 to the restart at -371 takes 603
		// steps, or 1809 frames.
		if (++d.counter % 3 == 0) {
			d.scroll--;
			MarkWindowDirty(w);
		}
		break;
	case WEV_REDRAW: {
		DrawWindowWidgets(w);
		DrawTextCentred(210, 17, STR_0099_CORVANE, 0);
		DrawTextCentred(210, 27, STR_009A_A_TRANSPORT_COMPANY_GAME, 0);
		int y = d.scroll;
		for (const char *line : _credits) {
			// Lines outside the strip are skipped but still take their ten pixels, so the spacing
			// holds. The strip leaves the headings and the footer free.
			if (y >= 50 && y < w->height - 40) DrawRawText(line, 10, y, 16);
			y += 10;
		}
		/* The whole text has passed: it starts again from below. */
		if (d.scroll < -370) d.scroll = w->height - 40;
		DrawRawTextCentred(210, w->height - 25, _credits_footer, 0);
		DrawTextCentred(210, w->height - 15, STR_009B_THANKS_FOR_PLAYING, 0);
		break;
	}
	default:
		break;
	}
}

void ShowAboutWindow()
{
	// The about window has the class of the settings dialog, so opening it closes a settings
	// window with number 0 as well.
	CloseWindowByKey(WCLS_SETTINGS_DIALOG, 0);
	OpenWindowFromTemplate(&_about_template);
}

/* ---- For the station pickers ---- */

void AppendCargoNameList(char *text, const char *last, uint32 cargos)
{
	// Tells the first name, which gets no separator, from the later ones; it stays false when no
	// bit is set.
	bool any = false;
	for (uint c = 0; c < NUM_CARGO; c++) {
		if (((cargos >> c) & 1) == 0) continue;
		// The end is searched again in each round because the name's length isn't kept. The text
		// must therefore be terminated on entry, and last must point to the final byte of its
		// buffer.
		const size_t len = strlen(text);
		char *end = any ? strecpy(text + len, ", ", last) : text + len;
		GetString(end, _cargoc[c].name, last);
		any = true;
	}
	if (!any) {
		const size_t len = strlen(text);
		GetString(text + len, STR_00A8_NOTHING, last);
	}
}

int ShowCatchmentAcceptance(int x, int y, int radius, uint32 mask)
{
	const PlacementState &p = _placement;
	// A negative position means that there is no selection. It has to be caught before the casts
	// below, which would turn it into a huge tile number.
	if (p.pos_x < 0 || p.pos_y < 0) return 0;
	const uint tx = (uint)p.pos_x / TILE_SIZE, ty = (uint)p.pos_y / TILE_SIZE;
	if (tx >= MapSizeX() || ty >= MapSizeY()) return 0;
	// A selection smaller than a tile counts as one tile in that direction, so the area is never
	// empty.
	const int w = std::max(1, p.size_x / (int)TILE_SIZE), h = std::max(1, p.size_y / (int)TILE_SIZE);

	uint16 counters[NUM_CARGO];
	GetAcceptanceAroundTiles(counters, TileXY(tx, ty), w, h, radius);

	uint32 accepted = 0;
	for (uint c = 0; c < NUM_CARGO; c++) {
		// The same threshold as in the land information: 8 is full acceptance, and smaller sums
		// are left out here. One bit per cargo holds for up to 32 cargos.
		if (counters[c] >= 8) accepted |= 1u << c;
	}
	char text[512];
	GetString(text, STR_000D_ACCEPTS, lastof(text));
	// Cargos outside the mask are dropped here; if none remains, the list says so in words.
	AppendCargoNameList(text, lastof(text), accepted & mask);
	SetDParamTempString(0, text);
	return DrawTextWrapped(x, y, STR_02D6_THE_DESCRIPTION_TEXT, 144);
}

void RedrawOnSelectionChange(GuiWindow *w)
{
	// The flag is shared and cleared by the first caller that sees it, so a second window asking
	// afterwards gets no redraw for the same change.
	if (_placement.changed == 0) return;
	_placement.changed = 0;
	MarkWindowDirty(w);
}

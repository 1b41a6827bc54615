/** @file town_gui.cpp The town windows: the directory of all towns, the view of one town and its local authority. */
#include "gui/town_gui.h"

#include "core/command.h"
#include "core/game_frame.h"
#include "core/player.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/misc_gui.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Handles drawing and clicks for three kinds of town window: the directory, the view of one town
// and its council. The view and council windows are numbered by town index and look their town up
// again at nearly each event, closing themselves once it is gone. Renaming and council actions go
// out as commands, while the editor's expand and delete buttons act on the town directly. The
// directory draws from a sorted array of town pointers held in file statics. Sort clicks just
// change the order and set a dirty flag; the next redraw collects and sorts before it draws.
static constexpr uint8 MR = GWF_MOVE_RIGHT;
static constexpr uint8 MLR = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;
static constexpr uint8 MTB = GWF_MOVE_TOP | GWF_MOVE_BOTTOM;
static constexpr uint8 MB = GWF_MOVE_BOTTOM;
static constexpr uint8 TOWN_COLOUR = 13;

static constexpr uint32 TOWN_WINDOW_FLAGS = WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE;

/** The town a window is numbered by, or null once it is gone (its window then closes, as the town's removal would). */
static Town *WindowTown(const GuiWindow *w)
{
	// The pool can hold slots without a living town, so a non-null pointer is not enough and the
	// validity test is needed too.
	Town *t = GetTown(w->window_number);
	return t != nullptr && IsValidTown(t) ? t : nullptr;
}

/* ---------------------------------------------------------------------------------------------------------------
 * The local authority.
 * ------------------------------------------------------------------------------------------------------------- */

enum CouncilWidget : uint {
	// The values are positions in _town_council_widgets; a row added to or moved in that table
	// needs the same change here.
	TCW_CLOSE,
	TCW_CAPTION,
	TCW_RATINGS,
	TCW_ACTIONS,
	TCW_SCROLL,
	TCW_DESCRIPTION,
	TCW_DO_IT,
};

// Kept in the window's per-class data. Zero is a real action, so OpenTownCouncilWindow has to
// write -1 before the first redraw.
struct CouncilData {
	int16 selected; ///< the chosen action, -1 none
};

/** Number of the action list's rows, the header included. */
static constexpr uint COUNCIL_ROWS = 5;

/** The rating word of a company's rating in a town. */
StringId GetTownRatingString(int rating)
{
	// Upper limits, each inclusive: -400 passes none and gives the first word, 0 passes two and
	// gives the third, 801 passes seven and gives the eighth. The eight string ids must therefore
	// stay consecutive.
	static constexpr int LIMITS[7] = {-400, -200, 0, 200, 400, 600, 800};
	uint i = 0;
	while (i < 7 && rating > LIMITS[i])
		i++;
	return (StringId)(STR_3015_DREADFUL + i);
}

/** The k-th action (from 0) of the mask, or -1. */
static int NthAction(uint8 mask, int k)
{
	// Counts k down on the set bits. With mask 0b1010 and k = 1, bit 1 uses up the count and bit 3
	// is returned; a k beyond the last set bit, or a negative one, ends in -1.
	for (uint a = 0; a < TOWN_ACTION_COUNT; a++) {
		if (!(mask & (1u << a))) continue;
		if (k-- == 0) return (int)a;
	}
	return -1;
}

// Besides painting, a redraw updates the scroll range, the selection and the button state, and it
// does so before the widgets are drawn so that they show the new values.
static void DrawCouncilWindow(GuiWindow *w, const Town *t)
{
	CouncilData &d = WindowData<CouncilData>(w);
	int count = 0;
	uint8 mask = GetAffordableTownActions(&count, _interactive_player, t);
	// One row more than there are actions, because the heading scrolls along with them.
	SetVerticalScrollItems(w, (uint)count + 1);
	/* A choice the company can no longer pay for goes. */
	if (d.selected >= 0 && !(mask & (1u << d.selected))) d.selected = -1;
	// The click handler tests this disabled state as well, so it also decides whether the action
	// can be sent.
	SetWidgetDisabled(w, TCW_DO_IT, d.selected < 0);

	SetDParam(0, t->index);
	DrawWindowWidgets(w);

	DrawText(2, 15, STR_2025_OPINIONS_OF_TRANSPORT_COMPANIES, 0);
	int y = 25;
	for (Owner c = 0; c < MAX_PLAYERS; c++) {
		const PlayerRecord *p = GetPlayer(c);
		// A company gets a line if it is active and either has a rating here or holds the
		// exclusive rights; the second case matters when it was never rated.
		if (!p->active || !((t->rated_companies & (1u << c)) || t->exclusive_company == c)) continue;
		DrawCompanyIcon(c, 2, y);
		SetDParam(0, p->name_string);
		SetDParam(1, p->name_number);
		SetDParam(2, GetPlayerNumberString(c, 3));
		SetDParam(4, GetTownRatingString(t->company_rating[c]));
		if (t->exclusive_company == c) DrawImage(0x030B9723, 18, y);
		DrawText(28, y, STR_2026_ONE_COMPANY_S_RATING, 0);
		y += 10;
	}

	/* The list: the header counts as its first row. */
	int n = (int)w->vscroll.first - 1;
	// Here n is the first visible row less one, so -1 means that the heading is in view. It then
	// takes the line at 107 and pushes the actions down to 117.
	y = 107;
	if (n < 0) {
		DrawText(2, 107, STR_2046_ACTIONS_AVAILABLE, 0);
		y = 117;
	}
	// Drawing starts once n drops below zero and ends at -5. From the top, n starts at -1 and four
	// actions follow the heading; scrolled to row 2, n starts at 1, the first action is skipped
	// and five are drawn.
	for (uint a = 0; a < TOWN_ACTION_COUNT && n > -(int)COUNCIL_ROWS; a++) {
		if (!(mask & (1u << a))) continue;
		if (--n < 0) {
			DrawText(3, y, (StringId)(STR_2047_SMALL_ADVERTISING_CAMPAIGN + a), 6);
			y += 10;
		}
	}

	if (d.selected >= 0) {
		// The action strings, the descriptions and the mask bits share one order, so the action
		// number serves as offset into both string ranges.
		SetDParam(0, STR_2047_SMALL_ADVERTISING_CAMPAIGN + (uint)d.selected);
		SetDParam(1, (uint32)GetTownActionCost((uint)d.selected));
		DrawTextWrapped(2, 159, (StringId)(STR_204F_SMALL_ADVERTISING_DESC + (uint)d.selected), 313);
	}
}

static void TownCouncilWndProc(GuiWindow *w, GuiEvent *e)
{
	// Neither event needs the town. Letting the closing event through would call CloseWindow again
	// for a window that is closing because its town is gone.
	if (e->kind == WEV_OPENED || e->kind == WEV_CLOSING) return;
	Town *t = WindowTown(w);
	if (t == nullptr) {
		CloseWindow(w);
		return;
	}
	CouncilData &d = WindowData<CouncilData>(w);
	switch (e->kind) {
	case WEV_REDRAW:
		DrawCouncilWindow(w, t);
		break;
	case WEV_CLICK:
		if (e->widget == TCW_ACTIONS) {
			int row = (e->y - 107) / 10;
			// Division rounds towards zero, so a click at y = 100 would also yield row 0; the test
			// on y itself rules that out.
			if (e->y < 107 || row > (int)COUNCIL_ROWS - 1) break;
			// Mirrors the drawing: unscrolled, row 0 is the heading and gives -1, while row 3
			// gives 2, the third action.
			int k = row + (int)w->vscroll.first - 1;
			if (k < 0) break;
			int action = NthAction(GetAffordableTownActions(nullptr, _interactive_player, t), k);
			// Clicks on the blank rows below the last action end here.
			if (action < 0) break;
			d.selected = (int16)action;
			MarkWindowDirty(w);
		} else if (e->widget == TCW_DO_IT) {
			if (d.selected < 0 || IsWidgetDisabled(w, TCW_DO_IT)) break;
			// The command carries the town index and the action number; the selection stays, and
			// the next redraw drops it if the action has become too dear.
			DoCommandP(t->xy, t->index, (uint32)d.selected, nullptr, CMD_APPLY_TOWN_ACTION | CommandWordTitle(STR_0097_CAN_T_DO_THAT));
		}
		break;
	// The company's money changes without any event to this window, so the affordable actions are
	// worked out again at intervals.
	case WEV_EVERY_100_FRAMES:
		MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

// The rows follow CouncilWidget. The action panel spans 106 to 157, which holds the five lines of
// ten pixels that start at 107; COUNCIL_ROWS and the click arithmetic depend on this.
static constexpr GuiWidget _town_council_widgets[] = {
    {GW_CLOSE_BUTTON, 0, TOWN_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, TOWN_COLOUR, 11, 316, 0, 13, STR_2024_COUNCIL, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, TOWN_COLOUR, 0, 316, 14, 105, 0, 0},
    {GW_PLAIN_PANEL, 0, TOWN_COLOUR, 0, 304, 106, 157, 0, STR_2044_THINGS_THE_COUNCIL_CAN},
    {GW_VSCROLL, 0, TOWN_COLOUR, 305, 316, 106, 157, 0, 0},
    {GW_PLAIN_PANEL, 0, TOWN_COLOUR, 0, 316, 158, 209, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, TOWN_COLOUR, 0, 316, 210, 221, STR_2043_DO_IT, STR_2045_CARRY_OUT_THE_CHOSEN},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static constexpr WindowTemplate _town_council_window_template = {
    -1, -1, 317, 222, WCLS_LOCAL_AUTHORITY, 0, TOWN_WINDOW_FLAGS, _town_council_widgets, TownCouncilWndProc,
};

static void OpenTownCouncilWindow(uint town)
{
	GuiWindow *w = OpenWindowOnce(&_town_council_window_template, town);
	if (w == nullptr) return;
	// The heading counts as a visible row, in step with the extra row given to the scroll bar at
	// redraw.
	w->vscroll.visible = COUNCIL_ROWS;
	WindowData<CouncilData>(w).selected = -1;
}

/* ---------------------------------------------------------------------------------------------------------------
 * The view of one town.
 * ------------------------------------------------------------------------------------------------------------- */

enum TownViewWidget : uint {
	// These positions hold for both the game's and the editor's widget table, which is why the
	// editor's table keeps an empty row where the council button would be.
	TVW_CLOSE,
	TVW_CAPTION,
	TVW_PIN,
	TVW_FRAME,
	TVW_VIEWPORT,
	TVW_TEXT,
	TVW_CENTRE,
	TVW_COUNCIL,
	TVW_RENAME,
	TVW_EXPAND,
	TVW_DELETE,
};

// Serves both the game's and the editor's window. The expand and delete cases can be reached from
// the editor's table alone, as the other one ends at the rename button.
static void TownWndProc(GuiWindow *w, GuiEvent *e)
{
	if (e->kind == WEV_OPENED || e->kind == WEV_CLOSING) return;
	Town *t = WindowTown(w);
	if (t == nullptr) {
		CloseWindow(w);
		return;
	}
	switch (e->kind) {
	case WEV_REDRAW:
		SetWidgetDisabled(w, TVW_RENAME, false);
		// The string parameters are shared slots that are refilled before each text, so each group
		// must stay directly ahead of the call that uses it.
		SetDParam(0, t->index);
		DrawWindowWidgets(w);
		SetDParam(0, t->inhabitants);
		SetDParam(1, t->house_count);
		DrawText(2, 107, STR_2008_POPULATION_HOUSES, 0);
		SetDParam(0, t->passengers_moved_last_month);
		SetDParam(1, t->passengers_last_month);
		DrawText(2, 117, STR_200F_PASSENGERS_LAST_MONTH_MAX, 0);
		SetDParam(0, t->mail_moved_last_month);
		SetDParam(1, t->mail_last_month);
		DrawText(2, 127, STR_2010_MAIL_LAST_MONTH_MAX, 0);
		// Painted after the widgets, since the sunken panel behind it would otherwise cover the
		// map picture.
		PaintWindowViewport(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case TVW_CENTRE:
			CentreMainViewOnTile(t->xy);
			break;
		case TVW_COUNCIL:
			OpenTownCouncilWindow(t->index);
			break;
		case TVW_RENAME:
			// The typed name comes back later as WEV_TEXT_ENTERED, and the rename command is sent
			// from there.
			ShowRenameQuery(w, t->index, STR_2060_A_TOWN_S_CURRENT, STR_2009_RENAME_TOWN, 130);
			break;
		case TVW_EXPAND:
			EnlargeTownInEditor(t);
			break;
		case TVW_DELETE:
			/* Destroying the town closes this very window: nothing of it may be touched afterwards. */
			DestroyTown(t);
			t->xy = 0;
			// Returns instead of breaking, so that code added after the switch cannot run on the
			// closed window.
			return;
		default:
			break;
		}
		break;
	case WEV_TEXT_ENTERED:
		SendTypedName(e->text, t->index, CMD_SET_TOWN_NAME | CommandWordTitle(STR_200A_CAN_T_RENAME_TOWN));
		break;
	default:
		break;
	}
}

// The first six rows of both tables. The title's right edge varies: 247 in the game, 172 in the
// editor, where the rename button fills 173 to 247 beside the pin box.
#define TOWN_VIEW_TOP(title_right)                                                                                                         \
	{GW_CLOSE_BUTTON, 0, TOWN_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                                \
	    {GW_TITLE_BAR, 0, TOWN_COLOUR, 11, title_right, 0, 13, STR_2007_TOWN_VIEW_TITLE, STR_01AC_DRAG_TO_MOVE_THE},                       \
	    {GW_PIN_BOX, 0, TOWN_COLOUR, 248, 259, 0, 13, 0, 0}, {GW_PLAIN_PANEL, 0, TOWN_COLOUR, 0, 259, 14, 105, 0, 0},                      \
	    {GW_SUNKEN_TEXT, 0, TOWN_COLOUR, 2, 257, 16, 103, 0, 0},                                                                           \
	{                                                                                                                                      \
		GW_PLAIN_PANEL, 0, TOWN_COLOUR, 0, 259, 106, 137, 0, 0                                                                             \
	}

static constexpr GuiWidget _town_view_widgets[] = {
    TOWN_VIEW_TOP(247),
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, TOWN_COLOUR, 0, 85, 138, 149, STR_00BC_CENTRE_VIEW, STR_200D_CENTRE_THE_MAIN_VIEW},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, TOWN_COLOUR, 86, 171, 138, 149, STR_2022_LOCAL_AUTHORITY, STR_2023_TALK_TO_THE_TOWN},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, TOWN_COLOUR, 172, 259, 138, 149, STR_0108_RENAME, STR_200E_GIVE_THE_TOWN_A},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The GW_NONE row holds the place of TVW_COUNCIL; without it rename, expand and delete would each
// move up one and clicks would reach the wrong case.
static constexpr GuiWidget _editor_town_view_widgets[] = {
    TOWN_VIEW_TOP(172),
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, TOWN_COLOUR, 0, 85, 138, 149, STR_00BC_CENTRE_VIEW, STR_200D_CENTRE_THE_MAIN_VIEW},
    {GW_NONE, 0, TOWN_COLOUR, 0, 0, 0, 0, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, TOWN_COLOUR, 173, 247, 0, 13, STR_0108_RENAME, STR_200E_GIVE_THE_TOWN_A},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, TOWN_COLOUR, 86, 171, 138, 149, STR_0261_EXPAND, STR_0260_MAKE_THE_TOWN_GROW},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, TOWN_COLOUR, 172, 259, 138, 149, STR_02B6_DELETE, STR_02B7_REMOVE_THIS_TOWN_COMPLETELY},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Both templates use one window class and number windows by town, so the view is found under the
// same key in either mode.
static constexpr WindowTemplate _town_window_template = {
    -1, -1, 260, 150, WCLS_TOWN_VIEW, 0, TOWN_WINDOW_FLAGS | WTPL_PIN_BOX, _town_view_widgets, TownWndProc,
};
static constexpr WindowTemplate _editor_town_window_template = {
    -1, -1, 260, 150, WCLS_TOWN_VIEW, 0, TOWN_WINDOW_FLAGS | WTPL_PIN_BOX, _editor_town_view_widgets, TownWndProc,
};

void OpenTownWindow(uint16 town)
{
	const Town *t = GetTown(town);
	if (t == nullptr || !IsValidTown(t)) return;
	GuiWindow *w = OpenWindowOnce(_play_mode == PM_EDITOR ? &_editor_town_window_template : &_town_window_template, town);
	if (w == nullptr) return;
	w->flags |= WNDF_FIXED_VIEW;
	// Fits one pixel inside the sunken panel: 3 to 256 across against 2 to 257, and 17 to 102 down
	// against 16 to 103.
	AssignWindowViewport(w, 3, 17, 254, 86, t->xy, 1);
}

/* ---------------------------------------------------------------------------------------------------------------
 * The directory.
 * ------------------------------------------------------------------------------------------------------------- */

enum TownDirectoryWidget : uint {
	TDW_CLOSE,
	TDW_CAPTION,
	TDW_PIN,
	TDW_SORT_NAME,
	TDW_SORT_INHABITANTS,
	TDW_LIST,
	TDW_SCROLL,
	TDW_FOOTER,
	TDW_GRIP,
};

// Pointers into the town pool, in an array this file allocates and frees. Entries from
// _town_sort_count on are unused, so readers must stay below that count.
static const Town **_town_sort_list;
static uint _town_sort_count;
static const Town *_last_sorted_town;
static char _last_sorted_town_name[64];

static int CompareTownsByInhabitants(const void *a, const void *b)
{
	const Town *ta = *(const Town *const *)a;
	const Town *tb = *(const Town *const *)b;
	int r = (int)(ta->inhabitants - tb->inhabitants);
	// Bit 0 of the order reverses the result. It is read from a global because qsort passes no
	// extra argument. Towns of equal size come out in no fixed order.
	return (_town_directory_order & 1) ? -r : r;
}

static int CompareTownsByName(const void *a, const void *b)
{
	const Town *ta = *(const Town *const *)a;
	const Town *tb = *(const Town *const *)b;
	char name[64];
	SetDParam(0, ta->index);
	// The name is composed through the string system, so the order follows the text a player sees.
	GetString(name, STR_2060_A_TOWN_S_CURRENT, lastof(name));
	/* One of the two is often the same town as last time: its name is kept. */
	if (tb != _last_sorted_town) {
		_last_sorted_town = tb;
		SetDParam(0, tb->index);
		GetString(_last_sorted_town_name, STR_2060_A_TOWN_S_CURRENT, lastof(_last_sorted_town_name));
	}
	int r = strcmp(name, _last_sorted_town_name);
	return (_town_directory_order & 1) ? -r : r;
}

/** Collects and sorts the towns again when the list is out of date. */
static void SortTownList()
{
	if (!_town_list_dirty) return;
	_town_list_dirty = 0;
	// At least one entry is requested, as realloc with size zero may return null, which would be
	// mistaken for lack of memory.
	uint size = std::max(GetTownPoolSize(), 1u);
	const Town **list = (const Town **)realloc(_town_sort_list, size * sizeof(*_town_sort_list));
	if (list == nullptr) error("Could not allocate memory for the town-sorting-list");
	_town_sort_list = list;
	uint n = 0;
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		const Town *t = GetTown(i);
		if (IsValidTown(t)) _town_sort_list[n++] = t;
	}
	_town_sort_count = n;
	// The cached name is good for a single sort: a town renamed since then would otherwise be
	// compared under its old name.
	_last_sorted_town = nullptr;
	// Bit 1 picks the key and bit 0 the direction: 0 and 1 are name up and down, 2 and 3 are
	// population up and down.
	qsort(_town_sort_list, n, sizeof(*_town_sort_list), (_town_directory_order & 2) ? CompareTownsByInhabitants : CompareTownsByName);
}

static void DrawTownDirectory(GuiWindow *w)
{
	// Must come first, because the scroll range and the rows below rely on a fresh count and
	// array.
	SortTownList();
	SetVerticalScrollItems(w, _town_sort_count);
	DrawWindowWidgets(w);

	char arrow[8] = "";
	arrow[Utf8PutChar(arrow, (_town_directory_order & 1) ? 0xE2AA : 0xE280)] = '\0';
	DrawRawText(arrow, (_town_directory_order & 2) ? 187 : 88, 15, 16);

	int y = 28;
	for (uint i = w->vscroll.first; i < _town_sort_count && i < (uint)w->vscroll.first + w->vscroll.visible; i++, y += 10) {
		const Town *t = _town_sort_list[i];
		// Holds as long as the list is marked dirty whenever a town disappears.
		assert(IsValidTown(t));
		SetDParam(0, t->index);
		SetDParam(1, t->inhabitants);
		DrawText(2, y, STR_2059_TOWN_DIRECTORY_ROW, 0);
	}
	SetDParam(0, SumTownPopulations());
	DrawText(3, w->height - 10, STR_02F8_WORLD_POPULATION, 0);
}

static void TownDirectoryWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawTownDirectory(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case TDW_SORT_NAME:
			// Switches between 0 and 1 while sorted by name; coming from population (2 or 3) it
			// starts again at 0, ascending.
			_town_directory_order = _town_directory_order <= 1 ? (uint8)(1 - _town_directory_order) : 0;
			_town_list_dirty = 1;
			MarkWindowDirty(w);
			break;
		case TDW_SORT_INHABITANTS:
			_town_directory_order = _town_directory_order == 2 ? 3 : 2;
			_town_list_dirty = 1;
			MarkWindowDirty(w);
			break;
		case TDW_LIST: {
			if (e->y < 28) break;
			uint row = (uint)(e->y - 28) / 10;
			// The second test rejects the blank rows below the last town, whose array entries are
			// not set.
			if (row >= w->vscroll.visible || row + w->vscroll.first >= _town_sort_count) break;
			const Town *t = _town_sort_list[row + w->vscroll.first];
			assert(IsValidTown(t));
			CentreMainViewOnTile(t->xy);
			break;
		}
		default:
			break;
		}
		break;
	case WEV_EVERY_100_FRAMES:
		MarkWindowDirty(w);
		break;
	case WEV_RESIZED:
		// The height changes in steps of ten, one row each; a dy of -20 takes two rows away.
		w->vscroll.visible = (uint16)(w->vscroll.visible + e->dy / 10);
		break;
	default:
		break;
	}
}

// The flags let the list and scroll bar stretch downwards and the footer and grip move down. No
// row moves sideways, so the width is meant to stay fixed.
static constexpr GuiWidget _town_directory_widgets[] = {
    {GW_CLOSE_BUTTON, 0, TOWN_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, TOWN_COLOUR, 11, 195, 0, 13, STR_2000_TOWNS, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, 0, TOWN_COLOUR, 196, 207, 0, 13, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, TOWN_COLOUR, 0, 98, 14, 25, STR_015C_NAME, STR_0155_SORT_THE_LIST_BY},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, TOWN_COLOUR, 99, 195, 14, 25, STR_0158_POPULATION, STR_0155_SORT_THE_LIST_BY},
    {GW_PLAIN_PANEL, MB, TOWN_COLOUR, 0, 195, 26, 189, 0, STR_200C_CLICK_A_TOWN_TO},
    {GW_VSCROLL, MB, TOWN_COLOUR, 196, 207, 14, 189, 0, 0},
    {GW_PLAIN_PANEL, MTB, TOWN_COLOUR, 0, 195, 190, 201, 0, 0},
    {GW_SIZE_GRIP, MTB, TOWN_COLOUR, 196, 207, 190, 201, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static constexpr WindowTemplate _town_directory_window_template = {
    -1, -1, 208, 202, WCLS_TOWN_LIST, 0, TOWN_WINDOW_FLAGS | WTPL_PIN_BOX | WTPL_SIZABLE, _town_directory_widgets, TownDirectoryWndProc,
};

void OpenTownDirectoryWindow()
{
	GuiWindow *w = OpenWindowOnce(&_town_directory_window_template, 0);
	if (w == nullptr) return;
	w->vscroll.visible = 16;
	w->resize_step_y = 10;
	w->min_width = w->width;
	// Sixty pixels are six rows, so the window can shrink from sixteen rows to ten.
	w->min_height = w->height - 60;
}

void ClearTownDirectorySortList()
{
	// The old pointers may refer to towns that no longer exist. A count of zero keeps draws and
	// clicks off them until the dirty flag brings a new sort.
	_town_list_dirty = 1;
	_last_sorted_town = nullptr;
	_town_sort_count = 0;
}

void FreeTownDirectorySortList()
{
	free(_town_sort_list);
	// With the pointer null a second call does nothing, and a later sort can allocate afresh
	// through realloc.
	_town_sort_list = nullptr;
	_town_sort_count = 0;
	_last_sorted_town = nullptr;
}

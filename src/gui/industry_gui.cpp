/** @file industry_gui.cpp The industry windows: the directory, the window of one industry and the fund window. */
#include "gui/industry_gui.h"

#include "table/strings.h"

#include "core/cargo_table.h"
#include "core/command.h"
#include "core/game_frame.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "strings/strings.h"
#include "window/misc_gui.h"
#include "window/placement.h"
#include "window/toolbar_gui.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

/* ------------------------------------------------------------------------------------------------
 * The directory
 * ---------------------------------------------------------------------------------------------- */

uint8 _industry_list_order;
// Pointers into the industry pool in directory order. Only the first _num_industry_sort entries
// count; the array may be larger, and what lies beyond them is left over from an earlier build.
static const Industry **_industry_sort;
static uint _num_industry_sort;
static uint _industry_sort_capacity;
/** The name of the right-hand industry of the last comparison, by its index. */
static char _bufcache[64];
// 0xFFFF stands for "no name cached", which works as long as no industry in the list has that
// index.
static uint _last_industry_idx = 0xFFFF;

// Formats the town's current name, not a name of the industry itself, so all industries of one
// town compare as equal here. An industry without a town takes town 0.
static void GetIndustryTownName(const Industry *i, char *buf, const char *last)
{
	SetDParam(0, i->town != nullptr ? i->town->index : 0);
	GetString(buf, STR_2060_A_TOWN_S_CURRENT, last);
}

/** The share carried away of the industry's cargo that fared worst, in percent; -1 for no production. */
static int IndustrySmallestShare(const Industry *i)
{
	// The first slot decides: without a cargo there, the industry counts as producing nothing and
	// the second slot is not looked at.
	if (i->produced_cargo[0] == CT_NO_CARGO) return -1;
	// Shares are stored in 256ths and the multiplication comes before the shift: 128 gives 12800
	// >> 8 = 50, and the highest byte value, 255, gives 99.
	int pct = i->last_month_pct_transported[0] * 100 >> 8;
	if (i->produced_cargo[1] != CT_NO_CARGO) pct = std::min(pct, i->last_month_pct_transported[1] * 100 >> 8);
	return pct;
}

// Formatting a name is costly next to comparing it, and a sort often passes the same right-hand
// entry several times running, so b's name stays in _bufcache until another index turns up. The
// cache cannot notice a renamed town; RebuildIndustryList empties it before each sort for that
// reason.
static int CompareIndustryNames(const Industry *a, const Industry *b)
{
	char buf1[64];
	GetIndustryTownName(a, buf1, lastof(buf1));
	if (b->index != _last_industry_idx) {
		_last_industry_idx = b->index;
		GetIndustryTownName(b, _bufcache, lastof(_bufcache));
	}
	return strcmp(buf1, _bufcache);
}

// The order byte is split into its criterion and its direction: 5 is 5 >> 1 = 2, production, with
// bit 0 set for descending. Each criterion leaves a signed difference in r, and the direction is
// applied once at the end.
int GeneralIndustrySorter(const void *pa, const void *pb)
{
	// qsort passes the addresses of array elements, and the elements are themselves pointers,
	// hence the extra dereference.
	const Industry *a = *static_cast<const Industry *const *>(pa);
	const Industry *b = *static_cast<const Industry *const *>(pb);
	const bool descending = (_industry_list_order & 1) != 0;
	int r = 0;
	switch (_industry_list_order >> 1) {
	// Nothing to compare yet: r stays 0 and the name comparison after the switch does the work.
	case 0: r = 0; break;
	case 1: r = (int)a->type - (int)b->type; break;
	case 2:
	case 3: {
		// When neither industry produces anything, both branches below are skipped and r stays 0,
		// so the two are ordered by name.
		bool pa_none = a->produced_cargo[0] == CT_NO_CARGO, pb_none = b->produced_cargo[0] == CT_NO_CARGO;
		if (pa_none != pb_none) {
			/* Industries that make nothing come first going up and last going down. */
			r = pa_none ? -1 : 1;
		} else if (!pa_none) {
			if ((_industry_list_order >> 1) == 2) {
				// Both cargoes count together: 120 + 40 against 200 + 0 gives -40, so the first
				// industry comes earlier. The casts keep the difference signed.
				r = (int)(a->last_month_production[0] + a->last_month_production[1]) -
				    (int)(b->last_month_production[0] + b->last_month_production[1]);
			} else {
				r = IndustrySmallestShare(a) - IndustrySmallestShare(b);
			}
		}
		break;
	}
	default: error("GeneralIndustrySorter: unknown order %u", _industry_list_order);
	}
	// Ties fall back to the town name before the direction is applied, so a descending order also
	// runs the names backwards. Two industries of one town with equal keys yield 0, and qsort
	// promises no order between them.
	if (r == 0) r = CompareIndustryNames(a, b);
	return descending ? -r : r;
}

// Collects the valid industries of the pool and sorts them under the current order. It runs from
// the drawing code when the dirty flag is set, so everything else that needs a new order only has
// to set that flag.
static void RebuildIndustryList()
{
	uint pool = GetIndustryPoolSize();
	// The array only grows here, to the size of the whole pool. As there can be no more valid
	// industries than pool slots, the filling loop below needs no bounds check. On first use the
	// pointer is null and realloc acts as malloc.
	if (pool > _industry_sort_capacity) {
		void *grown = std::realloc(static_cast<void *>(_industry_sort), pool * sizeof(*_industry_sort));
		if (grown == nullptr) error("Could not allocate memory for the industry-sorting-list");
		_industry_sort = static_cast<const Industry **>(grown);
		_industry_sort_capacity = pool;
	}
	_num_industry_sort = 0;
	for (uint n = 0; n < pool; n++) {
		const Industry *i = GetIndustry(n);
		if (IsValidIndustry(i)) _industry_sort[_num_industry_sort++] = i;
	}
	// Town names may have changed, or an index may belong to another industry, since the last
	// sort.
	_last_industry_idx = 0xFFFF;
	// With fewer than two entries there is nothing to sort, and the test also keeps a null array
	// away from qsort when the pool is empty.
	if (_num_industry_sort > 1) std::qsort(static_cast<void *>(_industry_sort), _num_industry_sort, sizeof(*_industry_sort), GeneralIndustrySorter);
	_industry_list_dirty = false;
}

// The count drops to zero at once, so the old pointers cannot be reached through
// GetIndustryDirectoryEntry before the rebuild. The memory is kept for reuse.
void ClearIndustrySortBuffer()
{
	_num_industry_sort = 0;
	_industry_list_dirty = true;
}

// Pointer, count and capacity are reset together: a capacity left above zero would make the next
// rebuild write through the null pointer.
void FreeIndustrySortBuffer()
{
	std::free(static_cast<void *>(_industry_sort));
	_industry_sort = nullptr;
	_num_industry_sort = 0;
	_industry_sort_capacity = 0;
}

uint GetIndustryDirectoryLength()
{
	return _num_industry_sort;
}

// Rows count from 0 in sorted order; a row past the end gives null, so callers must test the
// result.
const Industry *GetIndustryDirectoryEntry(uint row)
{
	return row < _num_industry_sort ? _industry_sort[row] : nullptr;
}

// These are positions in _industry_directory_widgets. The four sort buttons must stay consecutive
// and in the order of the criteria, because the click handler subtracts IDW_SORT_NAME to get the
// criterion.
enum IndustryDirectoryWidgets : uint {
	IDW_SORT_NAME = 3,
	IDW_SORT_TYPE = 4,
	IDW_SORT_PRODUCTION = 5,
	IDW_SORT_CARRIED = 6,
	IDW_LIST = 8,
};

// With both edges moving, a widget keeps its width and follows the right side of the window.
static constexpr uint8 MLR = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;

// The list panel covers y 26 to 189. Rows start at 28 and are 10 high, so sixteen of them end at
// 187, inside the panel.
static constexpr GuiWidget _industry_directory_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 13, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, GWF_MOVE_RIGHT, 13, 11, 495, 0, 13, STR_0477_INDUSTRIES, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, MLR, 13, 496, 507, 0, 13, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 13, 0, 100, 14, 25, STR_015C_NAME, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 13, 101, 200, 14, 25, STR_015A_TYPE, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 13, 201, 300, 14, 25, STR_0159_PRODUCTION, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 13, 301, 400, 14, 25, STR_015B_TRANSPORTED, 0},
    {GW_PLAIN_PANEL, GWF_MOVE_RIGHT, 13, 401, 495, 14, 25, 0, 0},
    {GW_PLAIN_PANEL, GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM, 13, 0, 495, 26, 189, 0, 0},
    {GW_VSCROLL, MLR | GWF_MOVE_BOTTOM, 13, 496, 507, 14, 177, 0, 0},
    {GW_SIZE_GRIP, MLR | GWF_MOVE_TOP | GWF_MOVE_BOTTOM, 13, 496, 507, 178, 189, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static void DrawIndustryDirectory(GuiWindow *w)
{
	// Sorting waits until the list is drawn, so several changes between two drawings cost one
	// sort.
	if (_industry_list_dirty) RebuildIndustryList();
	w->vscroll.count = (uint16)_num_industry_sort;
	// The list may have shrunk, or the window grown, since the last drawing. With 20 industries
	// and 16 visible rows the first row may be at most 4; the maximum with 0 covers a list shorter
	// than the window.
	if (w->vscroll.first > std::max<int>(0, (int)w->vscroll.count - (int)w->vscroll.visible)) {
		w->vscroll.first = (uint16)std::max<int>(0, (int)w->vscroll.count - (int)w->vscroll.visible);
	}
	DrawWindowWidgets(w);

	// One x position for each criterion, near the right end of its button. Moving a sort button
	// means moving its entry here.
	static const int arrow_x[4] = {88, 187, 284, 387};
	DrawText(arrow_x[(_industry_list_order >> 1) & 3], 15, (_industry_list_order & 1) ? STR_106D_DOWN_ARROW : STR_0246_BRUSH_SIZE_INCREASE_BUTTON,
	         16);

	int y = 28;
	// Stops at the end of the list or of the visible rows, whichever comes first.
	for (uint row = w->vscroll.first; row < _num_industry_sort && row < (uint)w->vscroll.first + w->vscroll.visible; row++) {
		const Industry *i = _industry_sort[row];
		SetDParam(0, i->index);
		if (i->produced_cargo[0] == CT_NO_CARGO) {
			DrawTextTruncated(4, y, STR_047A_DIRECTORY_ROW_WHEN_THE, 0, w->width - 16);
		} else if (i->produced_cargo[1] == CT_NO_CARGO) {
			SetDParam(1, i->produced_cargo[0]);
			SetDParam(2, i->last_month_production[0]);
			// 25/64 is 100/256 reduced, turning the stored share into percent: 192 * 25 / 64 = 75.
			SetDParam(3, i->last_month_pct_transported[0] * 25 / 64);
			DrawTextTruncated(4, y, STR_0478_CARRIED, 0, w->width - 16);
		} else {
			// The parameters must follow the order in the string: cargo and amount of each product
			// first, then the two shares.
			SetDParam(1, i->produced_cargo[0]);
			SetDParam(2, i->last_month_production[0]);
			SetDParam(3, i->produced_cargo[1]);
			SetDParam(4, i->last_month_production[1]);
			SetDParam(5, i->last_month_pct_transported[0] * 25 / 64);
			SetDParam(6, i->last_month_pct_transported[1] * 25 / 64);
			DrawTextTruncated(4, y, STR_0479_CARRIED, 0, w->width - 16);
		}
		y += 10;
	}
}

static void IndustryDirectoryWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawIndustryDirectory(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case IDW_SORT_NAME:
		case IDW_SORT_TYPE:
		case IDW_SORT_PRODUCTION:
		case IDW_SORT_CARRIED: {
			uint8 criterion = (uint8)(e->widget - IDW_SORT_NAME);
			// A click on the criterion already in force and ascending turns it to descending; any
			// other click starts ascending. From 4, the production button gives 5 and then 4
			// again, while the name button gives 0 from either.
			_industry_list_order = _industry_list_order == criterion * 2 ? (uint8)(criterion * 2 + 1) : (uint8)(criterion * 2);
			_industry_list_dirty = true;
			MarkWindowDirty(w);
			break;
		}
		case IDW_LIST: {
			// The panel begins two pixels above the first row; without this test the subtraction
			// below would go negative and wrap in the cast to uint.
			if (e->y < 28) break;
			uint row = (uint)(e->y - 28) / 10;
			// Tested before the scroll offset is added, because the panel reaches a little past
			// its last full row: at the opening size y = 189 gives row 16, which would otherwise
			// pick an industry that is not on view.
			if (row >= w->vscroll.visible) break;
			row += w->vscroll.first;
			/* Below the last industry there is nothing to go to. */
			if (row >= _num_industry_sort) break;
			CentreMainViewOnTile(_industry_sort[row]->xy);
			break;
		}
		default:
			break;
		}
		break;
	// The regular redraw brings the figures in the rows up to date; the order changes only if the
	// dirty flag has been set.
	case WEV_EVERY_100_FRAMES:
		MarkWindowDirty(w);
		break;
	case WEV_RESIZED:
		// dy is the change in height, so 30 pixels less takes away three rows. The lower bound of
		// 0 keeps a negative result from wrapping in the uint16.
		w->vscroll.visible = (uint16)std::max<int>(0, w->vscroll.visible + e->dy / 10);
		break;
	default:
		break;
	}
}

static constexpr uint32 DIRECTORY_FLAGS =
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_PIN_BOX | WTPL_SIZABLE;
static constexpr WindowTemplate _industry_directory_template = {
    -1, -1, 508, 190, WCLS_INDUSTRY_LIST, 0, DIRECTORY_FLAGS, _industry_directory_widgets, IndustryDirectoryWndProc};

void OpenIndustryList()
{
	GuiWindow *w = OpenWindowOnce(&_industry_directory_template, 0);
	if (w == nullptr) return;
	// These numbers belong together: 16 is the number of rows that fit the panel at its opening
	// height, and the resize step equals the row height so that WEV_RESIZED divides without a
	// remainder. The opening size is also the smallest.
	w->vscroll.visible = 16;
	w->resize_step_y = 10;
	w->min_width = w->width;
	w->min_height = w->height;
	MarkWindowDirty(w);
}

/* ------------------------------------------------------------------------------------------------
 * The window of one industry
 * ---------------------------------------------------------------------------------------------- */

struct IndustryViewData {
	ViewportWindowData view; ///< the viewport windows' common part comes first
	uint8 editbox_line;      ///< produced cargo whose rate the text query edits
	uint8 clicked_line;      ///< produced cargo whose arrow is pressed, 0 none, else line + 1
	uint8 clicked_button;    ///< 1 the left arrow, 2 the right one
};

// The window procedure refers to these by bare position: 5 is the panel with the text and arrows,
// 6 the centre button. A widget inserted before them shifts both. The panel from y 106 to 147
// holds text lines at 107, 117, 127 and 137.
static constexpr GuiWidget _industry_view_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 9, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, 9, 11, 247, 0, 13, STR_4801_INDUSTRY_WINDOW_TITLE, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, 0, 9, 248, 259, 0, 13, 0, 0},
    {GW_PLAIN_PANEL, 0, 9, 0, 259, 14, 105, 0, 0},
    {GW_SUNKEN_TEXT, 0, 9, 2, 257, 16, 103, 0, 0},
    {GW_PLAIN_PANEL, 0, 9, 0, 259, 106, 147, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, 9, 0, 259, 148, 159, STR_00BC_CENTRE_VIEW, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

bool IsProductionEditable(const Industry *i)
{
	bool allowed = _play_mode == PM_EDITOR || _cheats[CHEAT_SETUP_PROD].value != 0;
	// Looks at the first accepted slot only: the industry must accept nothing there, or cargo
	// number 10.
	return allowed && (i->accepts_cargo[0] == CT_NO_CARGO || i->accepts_cargo[0] == 10);
}

// Draws the widgets first, then the text over them, and the viewport last, because it lies inside
// the sunken panel that DrawWindowWidgets paints.
static void DrawIndustryView(GuiWindow *w, const Industry *i)
{
	const IndustryViewData &d = WindowData<IndustryViewData>(w);
	SetDParam(0, w->window_number);
	DrawWindowWidgets(w);

	// Empty slots take up no parameter: with the first and third filled, the names become
	// parameters 0 and 1. The string is then chosen by count, so the variants for one, two and
	// more cargoes must follow STR_4827_REQUIRES directly.
	uint accepted = 0;
	for (uint8 c : i->accepts_cargo) {
		if (c != CT_NO_CARGO) SetDParam(accepted++, _cargoc[c].name);
	}
	if (accepted != 0) DrawText(2, 107, (StringId)(STR_4827_REQUIRES + accepted - 1), 0);

	if (i->produced_cargo[0] != CT_NO_CARGO) {
		DrawText(2, 117, STR_482A_PRODUCTION_LAST_MONTH, 0);
		const bool editable = IsProductionEditable(i);
		for (uint j = 0; j < 2 && i->produced_cargo[j] != CT_NO_CARGO; j++) {
			// Lines at 127 and 137; ClickIndustryInfo works back from the same start and spacing,
			// so the two must change together.
			int y = 127 + 10 * (int)j;
			SetDParam(0, i->produced_cargo[j]);
			SetDParam(1, i->last_month_production[j]);
			SetDParam(2, i->last_month_pct_transported[j] * 25 / 64);
			if (editable) {
				// clicked_line holds the line plus one, which leaves 0 free to mean that no arrow
				// is pressed.
				uint pressed = d.clicked_line == j + 1 ? d.clicked_button : 0;
				// The two conditions match the limits 1 and 255 that the click handler enforces,
				// so an arrow is offered only where it can change the rate.
				DrawLeftRightButtons(5, y, 9, pressed, i->production_rate[j] > 1, i->production_rate[j] < 255);
				DrawText(34, y, STR_482B_CARRIED, 0);
			} else {
				DrawText(4, y, STR_482B_CARRIED, 0);
			}
		}
	}
	PaintWindowViewport(w);
}

/** A rate was changed by hand: last month's production follows it. */
static void AfterProductionEdit(GuiWindow *w, Industry *i)
{
	// Eight units for each point of the rate: 16 shows as 128, and the maximum of 255 as 2040,
	// which fits the uint16. Both products are rewritten, also the one that was not edited; the
	// shares carried stay as they were.
	for (uint j = 0; j < 2; j++) {
		if (i->produced_cargo[j] != CT_NO_CARGO) i->last_month_production[j] = (uint16)(i->production_rate[j] * 8);
	}
	MarkWindowDirty(w);
}

// Finds the product line from y and the action from x: the two arrows halve or double the rate,
// and the text to their right opens a box for typing a figure.
static void ClickIndustryInfo(GuiWindow *w, Industry *i, int x, int y)
{
	IndustryViewData &d = WindowData<IndustryViewData>(w);
	// The test on y must come before the unsigned subtraction in the next step.
	if (!IsProductionEditable(i) || y < 127) return;
	uint line = (uint)(y - 127) / 10;
	if (line > 1 || i->produced_cargo[line] == CT_NO_CARGO) return;
	if (x >= 5 && x <= 24) {
		uint8 &rate = i->production_rate[line];
		if (x < 15) {
			// Never below 1, since a rate of 0 could not be doubled back up.
			rate = (uint8)std::max(rate / 2, 1);
			d.clicked_button = 1;
		} else {
			// The doubling is done in int and capped before it is narrowed: 200 becomes 400 and
			// then 255. Halving does not always undo it, as 255 goes to 127.
			rate = (uint8)std::min(rate * 2, 255);
			d.clicked_button = 2;
		}
		d.clicked_line = (uint8)(line + 1);
		// Starts the window's countdown at 5 and leaves its other flags alone. When it runs out,
		// WEV_TIMER_EXPIRED releases the arrow.
		w->flags = (uint16)((w->flags & ~WNDF_COUNTDOWN_BITS) | 5);
		AfterProductionEdit(w, i);
	} else if (x >= 34 && x <= 159) {
		// The typed text comes back later as a separate event that carries no line, so the line is
		// remembered here.
		d.editbox_line = (uint8)line;
		// The box opens with the figure the window displays, the rate times 8, and
		// ParseProductionEntry divides by 8 again.
		SetDParam(0, i->production_rate[line] * 8);
		ShowQueryString(STR_01EE_GRAPH_X_AXIS_LABEL, STR_0159_PRODUCTION, 10, 100, w->window_class, w->window_number, 1);
	}
}

/** The typed production: the rate that gives it, within 1..255; false for text that is no number. */
bool ParseProductionEntry(const char *text, uint8 *rate)
{
	if (text == nullptr || *text == '\0') return false;
	char *end;
	unsigned long v = std::strtoul(text, &end, 10);
	// The number must reach the end of the text, so "12x" is refused. Dividing by 8 rounds down
	// and the result is then clamped: "100" gives 12, "5" gives 0 and so 1, "5000" gives 625 and
	// so 255.
	if (*end != '\0' || end == text) return false;
	*rate = (uint8)std::clamp<unsigned long>(v / 8, 1, 255);
	return true;
}

static void IndustryViewWndProc(GuiWindow *w, GuiEvent *e)
{
	// The window number is the industry's index. Once that slot holds no valid industry, every
	// event is ignored, redrawing included.
	Industry *i = GetIndustry(w->window_number);
	if (i == nullptr || !IsValidIndustry(i)) return;
	IndustryViewData &d = WindowData<IndustryViewData>(w);
	switch (e->kind) {
	case WEV_REDRAW:
		DrawIndustryView(w, i);
		break;
	case WEV_CLICK:
		if (e->widget == 5) {
			ClickIndustryInfo(w, i, e->x, e->y);
		} else if (e->widget == 6) {
			// One tile in from the industry's corner on both axes, the same point the window's own
			// viewport shows.
			CentreMainViewOnTile(i->xy + TileDiffXY(1, 1));
		}
		break;
	case WEV_TIMER_EXPIRED:
		d.clicked_line = 0;
		d.clicked_button = 0;
		MarkWindowDirty(w);
		break;
	case WEV_TEXT_ENTERED: {
		uint8 rate;
		// Text that is not a number leaves the rate unchanged, and the line is checked before it
		// serves as an index.
		if (d.editbox_line > 1 || !ParseProductionEntry(e->text, &rate)) break;
		i->production_rate[d.editbox_line] = rate;
		AfterProductionEdit(w, i);
		break;
	}
	default:
		break;
	}
}

// Not sizable, unlike the directory: text lines, arrows and viewport all sit at fixed coordinates.
static constexpr uint32 VIEW_FLAGS = WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_PIN_BOX;
static constexpr WindowTemplate _industry_view_template = {
    -1, -1, 260, 160, WCLS_INDUSTRY_VIEW, 0, VIEW_FLAGS, _industry_view_widgets, IndustryViewWndProc};

void OpenIndustryWindow(uint industry)
{
	const Industry *i = GetIndustry(industry);
	if (i == nullptr || !IsValidIndustry(i)) return;
	GuiWindow *w = OpenWindowOnce(&_industry_view_template, industry);
	if (w == nullptr) return;
	IndustryViewData &d = WindowData<IndustryViewData>(w);
	d.editbox_line = 0;
	d.clicked_line = 0;
	d.clicked_button = 0;
	// The viewport fits the sunken panel with a one-pixel frame: the panel spans 2 to 257 and 16
	// to 103, the view 3 to 256 and 17 to 102.
	AssignWindowViewport(w, 3, 17, 254, 86, i->xy + TileDiffXY(1, 1), 1);
}

/* ------------------------------------------------------------------------------------------------
 * Funding a new industry
 * ---------------------------------------------------------------------------------------------- */

struct FundIndustryData {
	uint16 selected; ///< row of the climate's list
};

// The count is needed because unused entries are 0, and 0 is also a real type, as the fifth list
// shows.
struct FundList {
	uint8 count;
	uint8 types[12];
};

/** By climate + 4 x build_rawmaterial_ind. */
static constexpr FundList _fund_lists[8] = {
    {5, {1, 2, 4, 6, 8}},
    {5, {1, 14, 4, 13, 7}},
    {5, {25, 13, 4, 23, 22}},
    {4, {27, 30, 31, 33}},
    {11, {1, 2, 4, 6, 8, 0, 3, 5, 9, 11, 18}},
    {10, {1, 14, 4, 13, 7, 0, 3, 9, 11, 15}},
    {12, {25, 13, 4, 23, 22, 11, 17, 10, 24, 19, 20, 21}},
    {11, {27, 30, 31, 33, 26, 28, 29, 32, 34, 35, 36}},
};

// Climate 2 with the setting on gives 2 + 4 = 6. Each of the lists 4 to 7 begins with the same
// rows as its counterpart four places earlier and adds more types.
uint FundListTemplate()
{
	return (_opt_ptr->landscape & 3) + (_patch_settings.build_rawmaterial_ind ? 4 : 0);
}

// The result 255 marks "no such row", so it can never be used as a type in the lists.
uint FundListType(uint tmpl, uint row)
{
	const FundList &l = _fund_lists[tmpl & 7];
	return row < l.count ? l.types[row] : 255;
}

// Row n holds type t. Buttons are 13 pixels high and touch: row 0 covers 16 to 28, row 1 covers 29
// to 41. The label is found by adding the type to STR_4802_MINE, so those strings must stand in
// the order of the types.
#define FUND_BUTTON(n, t) {GW_TEXT_BUTTON, 0, 14, 2, 167, 16 + 13 * (n), 28 + 13 * (n), STR_4802_MINE + (t), 0}
// Three widgets come before the buttons, which is where the 3 in the window procedure comes from.
#define FUND_TOP(h)                                                                                                                        \
	{GW_CLOSE_BUTTON, 0, 13, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                                         \
	    {GW_TITLE_BAR, 0, 13, 11, 169, 0, 13, STR_0326_FUND_NEW_INDUSTRY, STR_01AC_DRAG_TO_MOVE_THE},                                      \
	    {GW_PLAIN_PANEL, 0, 13, 0, 169, 14, (h) - 1, 0, 0}
#define FUND_END {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0}

// Leaves 34 pixels under the last button for the cost line, and never goes below 116: five buttons
// need 115 and get 116, twelve get 206.
static constexpr int FundHeight(int buttons)
{
	return std::max(116, 16 + 13 * buttons + 34);
}

// In this and the seven tables that follow, the buttons must repeat the matching row of
// _fund_lists in the same order. A click is turned into a type through that list, not through the
// button's label.
static constexpr GuiWidget _fund_widgets_0[] = {FUND_TOP(FundHeight(5)), FUND_BUTTON(0, 1), FUND_BUTTON(1, 2), FUND_BUTTON(2, 4),
                                                FUND_BUTTON(3, 6), FUND_BUTTON(4, 8), FUND_END};
static constexpr GuiWidget _fund_widgets_1[] = {FUND_TOP(FundHeight(5)), FUND_BUTTON(0, 1), FUND_BUTTON(1, 14), FUND_BUTTON(2, 4),
                                                FUND_BUTTON(3, 13), FUND_BUTTON(4, 7), FUND_END};
static constexpr GuiWidget _fund_widgets_2[] = {FUND_TOP(FundHeight(5)), FUND_BUTTON(0, 25), FUND_BUTTON(1, 13), FUND_BUTTON(2, 4),
                                                FUND_BUTTON(3, 23), FUND_BUTTON(4, 22), FUND_END};
static constexpr GuiWidget _fund_widgets_3[] = {FUND_TOP(FundHeight(4)), FUND_BUTTON(0, 27), FUND_BUTTON(1, 30), FUND_BUTTON(2, 31),
                                                FUND_BUTTON(3, 33), FUND_END};
static constexpr GuiWidget _fund_widgets_4[] = {
    FUND_TOP(FundHeight(11)), FUND_BUTTON(0, 1), FUND_BUTTON(1, 2), FUND_BUTTON(2, 4),  FUND_BUTTON(3, 6),  FUND_BUTTON(4, 8),
    FUND_BUTTON(5, 0),        FUND_BUTTON(6, 3), FUND_BUTTON(7, 5), FUND_BUTTON(8, 9),  FUND_BUTTON(9, 11), FUND_BUTTON(10, 18),
    FUND_END};
static constexpr GuiWidget _fund_widgets_5[] = {
    FUND_TOP(FundHeight(10)), FUND_BUTTON(0, 1), FUND_BUTTON(1, 14), FUND_BUTTON(2, 4), FUND_BUTTON(3, 13), FUND_BUTTON(4, 7),
    FUND_BUTTON(5, 0),        FUND_BUTTON(6, 3), FUND_BUTTON(7, 9),  FUND_BUTTON(8, 11), FUND_BUTTON(9, 15), FUND_END};
static constexpr GuiWidget _fund_widgets_6[] = {
    FUND_TOP(FundHeight(12)), FUND_BUTTON(0, 25), FUND_BUTTON(1, 13), FUND_BUTTON(2, 4),   FUND_BUTTON(3, 23),
    FUND_BUTTON(4, 22),       FUND_BUTTON(5, 11), FUND_BUTTON(6, 17), FUND_BUTTON(7, 10),  FUND_BUTTON(8, 24),
    FUND_BUTTON(9, 19),       FUND_BUTTON(10, 20), FUND_BUTTON(11, 21), FUND_END};
static constexpr GuiWidget _fund_widgets_7[] = {
    FUND_TOP(FundHeight(11)), FUND_BUTTON(0, 27), FUND_BUTTON(1, 30), FUND_BUTTON(2, 31), FUND_BUTTON(3, 33), FUND_BUTTON(4, 26),
    FUND_BUTTON(5, 28),       FUND_BUTTON(6, 29), FUND_BUTTON(7, 32), FUND_BUTTON(8, 34), FUND_BUTTON(9, 35), FUND_BUTTON(10, 36),
    FUND_END};

#undef FUND_BUTTON
#undef FUND_TOP
#undef FUND_END

static void FundIndustryWndProc(GuiWindow *w, GuiEvent *e);

static constexpr uint32 FUND_FLAGS = WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS;
// Indexed like _fund_lists. Every template needs a widget array of its own, because FundTemplateOf
// tells the windows apart by it.
static constexpr WindowTemplate _fund_templates[8] = {
    {-1, -1, 170, FundHeight(5), WCLS_INDUSTRY_FUNDING, 0, FUND_FLAGS, _fund_widgets_0, FundIndustryWndProc},
    {-1, -1, 170, FundHeight(5), WCLS_INDUSTRY_FUNDING, 0, FUND_FLAGS, _fund_widgets_1, FundIndustryWndProc},
    {-1, -1, 170, FundHeight(5), WCLS_INDUSTRY_FUNDING, 0, FUND_FLAGS, _fund_widgets_2, FundIndustryWndProc},
    {-1, -1, 170, FundHeight(4), WCLS_INDUSTRY_FUNDING, 0, FUND_FLAGS, _fund_widgets_3, FundIndustryWndProc},
    {-1, -1, 170, FundHeight(11), WCLS_INDUSTRY_FUNDING, 0, FUND_FLAGS, _fund_widgets_4, FundIndustryWndProc},
    {-1, -1, 170, FundHeight(10), WCLS_INDUSTRY_FUNDING, 0, FUND_FLAGS, _fund_widgets_5, FundIndustryWndProc},
    {-1, -1, 170, FundHeight(12), WCLS_INDUSTRY_FUNDING, 0, FUND_FLAGS, _fund_widgets_6, FundIndustryWndProc},
    {-1, -1, 170, FundHeight(11), WCLS_INDUSTRY_FUNDING, 0, FUND_FLAGS, _fund_widgets_7, FundIndustryWndProc},
};

/** The list of the window, found again from the widgets it was opened with. */
static uint FundTemplateOf(const GuiWindow *w)
{
	// Asking FundListTemplate again would give a different list if the setting changed while the
	// window was open, and its rows would no longer match the buttons.
	for (uint t = 0; t < 8; t++) {
		if (WindowUsesWidgets(w, _fund_templates[t].widgets)) return t;
	}
	return 0;
}

// The placement state is shared by all windows, so both class and number must match before this
// window may call it its own.
static bool IsFundPlacementActive(const GuiWindow *w)
{
	return _placement.place_mode != 0 && _placement.window_class == w->window_class && _placement.window_number == w->window_number;
}

static void AfterFoundIndustry(bool success, TileIndex, uint32, uint32)
{
	// After a failure the placement stays active, so the player can try another tile at once.
	if (success) CancelPlacement();
}

static void FundIndustryWndProc(GuiWindow *w, GuiEvent *e)
{
	FundIndustryData &d = WindowData<FundIndustryData>(w);
	const uint tmpl = FundTemplateOf(w);
	switch (e->kind) {
	case WEV_REDRAW:
		DrawWindowWidgets(w);
		// The selected row means something only after a button has started placing, so the cost is
		// shown only then.
		if (IsFundPlacementActive(w)) {
			uint type = FundListType(tmpl, d.selected);
			if (type != 255) {
				SetDParam(0, (uint32)GetIndustryBuildCost(type));
				DrawTextCentred(85, w->height - 21, STR_482F_COST, 0);
			}
		}
		break;
	case WEV_CLICK: {
		// Skips the close box, title and panel, and keeps negative widget numbers out of the
		// unsigned subtraction.
		if (e->widget < 3) break;
		uint row = (uint)e->widget - 3;
		if (FundListType(tmpl, row) == 255) break;
		// The row is stored only on a true result; the cost line and the later click on the map
		// both read it from there.
		if (TogglePlacementButton(w, (uint)e->widget, SPR_CURSOR_INDUSTRY, PLACE_MODE_TILE, nullptr)) d.selected = (uint16)row;
		MarkWindowDirty(w);
		break;
	}
	case WEV_PLACE_AT_TILE: {
		uint type = FundListType(tmpl, d.selected);
		if (type == 255) break;
		DoCommandP(e->tile, type, 0, AfterFoundIndustry, CMD_FOUND_INDUSTRY | CommandWordTitle(STR_4830_CAN_T_BUILD_THIS));
		break;
	}
	// Raises the pressed button, and the redraw takes the cost line away.
	case WEV_PLACING_CANCELLED:
		UnpressAllWidgets(w);
		MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

void OpenIndustryFundingWindow()
{
	// Only a real company can pay for an industry; numbers from MAX_PLAYERS upwards stand for
	// none.
	if (_acting_player >= MAX_PLAYERS) return;
	OpenWindowOnce(&_fund_templates[FundListTemplate()], 0);
}

/** @file signs_gui.cpp The list of the map's signs, sorted by their texts; a click goes to the sign. */
#include "gui/signs_gui.h"

#include "core/map.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/signs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Keeps a sorted array of pointers to the valid signs and shows it in a scrolling window. Drawing
// and clicking both go through SortSignList, which rebuilds the array only when _sign_list_dirty
// is set, so both read their rows from the same order. The array, its count and the comparison's
// cached text are shared state: ClearSignDirectoryList invalidates them for a rebuild, and
// FreeSignDirectoryList also gives the memory back.
enum SignListWidget : uint {
	SGW_CLOSE,
	SGW_CAPTION,
	SGW_PIN,
	SGW_LIST,
	SGW_SCROLL,
	SGW_GRIP,
};

static constexpr int SIGN_LIST_TOP = 16;
static constexpr int SIGN_ROW_HEIGHT = 10;
static constexpr uint SIGN_LIST_ROWS = 12;
static constexpr uint16 SIGN_TEXT_COLOUR = 8;

static const Sign **_sign_sort_list;
static uint _sign_sort_count;
// The cached text is matched by the sign's address alone, so this must be reset before a sort: the
// same sign may have a new text by then.
static const Sign *_last_sorted_sign;
static char _last_sorted_sign_text[64];

static int CompareSignsByText(const void *a, const void *b)
{
	const Sign *sa = *(const Sign *const *)a;
	const Sign *sb = *(const Sign *const *)b;
	char text[64];
	GetString(text, sa->text, lastof(text));
	/* One of the two is often the same sign as last time: its text is kept. */
	if (sb != _last_sorted_sign) {
		_last_sorted_sign = sb;
		GetString(_last_sorted_sign_text, sb->text, lastof(_last_sorted_sign_text));
	}
	// Bytes decide the order, so capitals come before small letters, and only the first 63 bytes
	// of a text count.
	return strcmp(text, _last_sorted_sign_text);
}

uint SortSignList(const Sign *const **list)
{
	if (_sign_list_dirty) {
		_sign_list_dirty = 0;
		// At least one element is requested, since realloc with size 0 may return null, which the
		// check below would take for a lack of memory.
		const uint size = std::max(GetSignPoolSize(), 1u);
		const Sign **grown = (const Sign **)realloc(_sign_sort_list, size * sizeof(*_sign_sort_list));
		if (grown == nullptr) error("Could not allocate memory for the sign-sorting-list");
		_sign_sort_list = grown;
		uint n = 0;
		for (uint i = 0; i < GetSignPoolSize(); i++) {
			const Sign *si = GetSign(i);
			if (IsValidSign(si)) _sign_sort_list[n++] = si;
		}
		_sign_sort_count = n;
		_last_sorted_sign = nullptr;
		qsort(_sign_sort_list, n, sizeof(*_sign_sort_list), CompareSignsByText);
	}
	*list = _sign_sort_list;
	return _sign_sort_count;
}

void ClearSignDirectoryList()
{
	// The array stays allocated; the count of 0 hides its old pointers until the next SortSignList
	// refills it.
	_sign_list_dirty = 1;
	_sign_sort_count = 0;
	_last_sorted_sign = nullptr;
}

void FreeSignDirectoryList()
{
	free(_sign_sort_list);
	// With a null pointer realloc allocates afresh, so the list can be used again after this.
	_sign_sort_list = nullptr;
	ClearSignDirectoryList();
}

static void DrawSignList(GuiWindow *w)
{
	const Sign *const *list;
	const uint count = SortSignList(&list);
	SetVerticalScrollItems(w, count);
	SetDParam(0, count);
	DrawWindowWidgets(w);
	if (count == 0) {
		DrawText(2, SIGN_LIST_TOP, STR_3028_NO_SIGNS, SIGN_TEXT_COLOUR);
		return;
	}
	int y = SIGN_LIST_TOP;
	// With first at 5, 12 visible rows and 10 signs, only signs 5 to 9 are drawn.
	for (uint i = w->vscroll.first; i < count && i < (uint)w->vscroll.first + w->vscroll.visible; i++, y += SIGN_ROW_HEIGHT) {
		const Sign *si = list[i];
		if (si->owner != OWNER_NONE) DrawCompanyIcon(si->owner, 4, y + 1);
		DrawText(22, y, si->text, SIGN_TEXT_COLOUR);
	}
}

static void SignListWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawSignList(w);
		break;
	case WEV_CLICK:
		if (e->widget == SGW_LIST && e->y >= SIGN_LIST_TOP) {
			const Sign *const *list;
			const uint count = SortSignList(&list);
			// A click at y 37 is row (37 - 16) / 10 = 2, which is list[7] when first is 5. The
			// test against SIGN_LIST_TOP keeps a smaller y from wrapping to a huge unsigned row.
			const uint row = (uint)(e->y - SIGN_LIST_TOP) / SIGN_ROW_HEIGHT;
			/* Clicks below the last sign do nothing. */
			if (row >= w->vscroll.visible || row + w->vscroll.first >= count) break;
			const Sign *si = list[row + w->vscroll.first];
			CentreMainViewOn(si->x, si->y);
		}
		break;
	case WEV_RESIZED:
		w->vscroll.visible = (uint16)(w->vscroll.visible + e->dy / SIGN_ROW_HEIGHT);
		break;
	default:
		break;
	}
}

static constexpr uint8 SIGN_COLOUR = 14;
static constexpr uint8 MR = GWF_MOVE_RIGHT;
static constexpr uint8 MLR = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;
static constexpr uint8 MRB = GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM;
static constexpr uint8 MLRB = GWF_MOVE_LEFT | GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM;
static constexpr uint8 MLRTB = GWF_MOVE_LEFT | GWF_MOVE_RIGHT | GWF_MOVE_TOP | GWF_MOVE_BOTTOM;

// The order must follow SignListWidget. The list panel is 124 pixels high: 12 rows of 10, with 2
// spare above and below.
static const GuiWidget _sign_list_widgets[] = {
    {GW_CLOSE_BUTTON, 0, SIGN_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, MR, SIGN_COLOUR, 11, 345, 0, 13, STR_B097_SIGNS, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, MLR, SIGN_COLOUR, 346, 357, 0, 13, 0, STR_01AD_KEEP_THIS_WINDOW_OPEN},
    {GW_PLAIN_PANEL, MRB, SIGN_COLOUR, 0, 345, 14, 137, 0, 0},
    {GW_VSCROLL, MLRB, SIGN_COLOUR, 346, 357, 14, 125, 0, 0},
    {GW_SIZE_GRIP, MLRTB, SIGN_COLOUR, 346, 357, 126, 137, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static const WindowTemplate _sign_list_template = {
    -1,
    -1,
    358,
    138,
    WCLS_SIGN_LIST,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_PIN_BOX | WTPL_SIZABLE,
    _sign_list_widgets,
    SignListWndProc,
};

void OpenSignDirectory()
{
	GuiWindow *w = OpenWindowOnce(&_sign_list_template, 0);
	if (w == nullptr) return;
	w->vscroll.visible = SIGN_LIST_ROWS;
	w->resize_step_y = SIGN_ROW_HEIGHT;
	w->min_width = w->width;
	w->min_height = w->height;
}

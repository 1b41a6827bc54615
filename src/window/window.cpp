/** @file window.cpp Window pool and window life cycle: opening, placement, z-order, painting, messages. */
#include "window/window.h"

#include "core/console.h"
#include "core/game_frame.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "window/input.h"
#include "window/main_gui.h"
#include "window/texteff.h"
#include "window/viewport.h"
#include "worldgen/genworld.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Keeps the windows in a fixed pool of records and orders them in an array of pointers, bottom
// first; a record is in use exactly while that array holds it. Opening turns a template into a
// position, fills a free record, slots it into the z-order and then sends the opened event.
// Closing sends its event first, then frees what the window holds and takes it out of the order.
// Events reach windows through CallWindowProc, and since a procedure may open or close windows,
// code that calls procedures compares serials to notice a reused record. RunWindowFrame drives the
// timers, the repaint and viewport scrolling once per frame, and SetupWindowSystem resets
// everything.
GuiWindow _window_pool[MAX_WINDOWS];
// Open windows from bottom to top, packed without gaps up to _last_z_window.
GuiWindow *_z_windows[MAX_WINDOWS];
// One past the topmost window; equal to _z_windows when none is open.
GuiWindow **_last_z_window = _z_windows;

/** Serial of the last window opened: tells a reused record from the window it held before. */
static uint32 _window_serial;
// Frames since the last WEV_EVERY_100_FRAMES event.
static uint _window_frame_count;

/* ---- Safe walks: procedures may open and close windows while a walk runs. ---- */

namespace {

// A copy of the z-order with each window's serial, so a walk is not upset when a procedure shifts
// the entries of _z_windows.
struct WindowSnapshot {
	GuiWindow *w[MAX_WINDOWS];
	uint32 serial[MAX_WINDOWS];
	uint count;
};

void TakeSnapshot(WindowSnapshot *s)
{
	s->count = 0;
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		s->w[s->count] = *wz;
		s->serial[s->count] = (*wz)->serial;
		s->count++;
	}
}

/** Whether a snapshot entry still names the window it was taken of. */
bool StillOpen(const WindowSnapshot &s, uint i)
{
	// CloseWindow sets the serial to 0 and a reused record gets a new one, so either change shows
	// that the window of the snapshot is gone.
	return s.w[i]->serial == s.serial[i] && s.serial[i] != 0 && IsWindowOpen(s.w[i]);
}

/** Calls f(w) for every window open at the start, bottom-up or top-down, skipping those closed meanwhile; f returns true to stop. */
template <typename F> void ForEachWindowSafe(bool top_down, F f)
{
	// The order and the set of windows are fixed here: one opened during the walk is not visited,
	// and one raised meanwhile keeps its old turn.
	WindowSnapshot s;
	TakeSnapshot(&s);
	for (uint k = 0; k < s.count; k++) {
		uint i = top_down ? s.count - 1 - k : k;
		if (!StillOpen(s, i)) continue;
		if (f(s.w[i])) return;
	}
}

// Window classes that EvictWindow does not close, even when the pool is full.
bool IsProtectedClass(uint8 cls)
{
	return cls == WCLS_MAIN_VIEW || cls == WCLS_MAIN_TOOLBAR || cls == WCLS_STATUS_BAR || cls == WCLS_NEWS || cls == WCLS_INPUT_BAR;
}

// The right and bottom edges are exclusive, so rectangles that only touch do not overlap: a window
// at left 0 with width 100 misses a rectangle starting at 100.
bool Overlaps(const GuiWindow *v, int left, int top, int right, int bottom)
{
	return v->left < right && v->top < bottom && left < v->left + v->width && top < v->top + v->height;
}

} // namespace

bool IsWindowOpen(const GuiWindow *w)
{
	// Null counts as not open. Only the address is compared, so a record reused for another window
	// also passes; callers that must tell the two apart compare serials as well.
	if (w == nullptr) return false;
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		if (*wz == w) return true;
	}
	return false;
}

void CallWindowProc(GuiWindow *w, GuiEvent *e)
{
	if (w->proc == nullptr) return;
	// Kept from before the call, because the procedure may close its window and the record may be
	// refilled with a busy count of its own, which must not be lowered here.
	uint32 serial = w->serial;
	// A counter rather than a flag, since procedures can send their own window further events.
	// While it is above zero EvictWindow leaves the window alone.
	w->busy++;
	w->proc(w, e);
	/* A window that closed itself may already hold another window. */
	if (w->serial == serial && w->busy != 0) w->busy--;
}

void SendEventToAllWindows(GuiEvent *e, bool top_down, bool (*stop)(const GuiEvent *e))
{
	// All windows get the same event object, so what one procedure changes in it is seen by the
	// next. The stop test runs after each window; without one the event goes to all.
	ForEachWindowSafe(top_down, [&](GuiWindow *w) {
		CallWindowProc(w, e);
		return stop != nullptr && stop(e);
	});
}

void SendBareWindowEvent(GuiWindow *w, uint8 kind)
{
	GuiEvent e{};
	e.kind = kind;
	CallWindowProc(w, &e);
}

/* ---- Opening ---- */

/** Closes a window to make room in the full pool: false when none may go. */
static bool EvictWindow()
{
	// The first pass spares pinned windows; the second takes them too. Within a pass the lowest
	// window in the z-order goes first.
	for (int pass = 0; pass < 2; pass++) {
		for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
			GuiWindow *w = *wz;
			if (IsProtectedClass(w->window_class)) continue;
			if (pass == 0 && (w->flags & WNDF_PINNED)) continue;
			/* The window whose procedure is opening the new one (or running below it) stays. */
			if (w->busy != 0) continue;
			CloseWindow(w);
			return true;
		}
	}
	return false;
}

static GuiWindow *FindFreeWindowRecord()
{
	for (GuiWindow &w : _window_pool) {
		if (!IsWindowOpen(&w)) return &w;
	}
	return nullptr;
}

GuiWindow *LocalAllocateWindow(int left, int top, int width, int height, WindowProc *proc, uint8 cls, const GuiWidget *widgets,
                               uint32 number)
{
	GuiWindow *w = FindFreeWindowRecord();
	/* Closing a window may itself open one (its closing event), so look again after every eviction. */
	for (uint tries = 0; w == nullptr && tries < MAX_WINDOWS; tries++) {
		// Each open window takes one record and one z-order entry, so having no free record means
		// that the z-order is full as well.
		assert(_last_z_window == _z_windows + MAX_WINDOWS);
		bool evicted = EvictWindow();
		assert(evicted);
		w = FindFreeWindowRecord();
	}
	assert(w != nullptr);

	*w = GuiWindow{};
	w->window_class = cls;
	w->owner = 255;
	w->left = left;
	w->top = top;
	w->width = width;
	w->height = height;
	w->proc = proc;
	// RunWindowFrame counts this down by one per frame and marks the window dirty when it reaches
	// zero.
	SetWindowFlash(w, 3);
	// The template pointer is kept only for WindowUsesWidgets to compare; the window works on
	// w->widgets, which CloseWindow frees.
	w->template_widgets = widgets;
	CopyWidgetsToWindow(w, widgets);
	// Defaults for resizing, set before the opened event so that the procedure can replace them.
	w->min_width = width;
	w->min_height = height;
	w->resize_step_x = 1;
	w->resize_step_y = 1;
	w->window_number = number;
	// Serial 0 marks a closed window, so the counter skips it when it wraps.
	if (++_window_serial == 0) _window_serial = 1;
	w->serial = _window_serial;

	/* New windows open below the news window and the input bar. */
	GuiWindow **wz = _last_z_window;
	// Steps down one place for each of the two windows that stay on top. With main view, toolbar,
	// news and input bar open, the new window lands between toolbar and news. The input bar itself
	// goes to the very top.
	if (_last_z_window != _z_windows && cls != WCLS_INPUT_BAR) {
		if (LookupWindow(WCLS_NEWS, 0) != nullptr) wz--;
		if (LookupWindow(WCLS_INPUT_BAR, 0) != nullptr) wz--;
	}
	assert(wz >= _z_windows);
	// Moves the windows above up one place; there is room because a free record means fewer than
	// MAX_WINDOWS entries.
	memmove(wz + 1, wz, (size_t)(_last_z_window - wz) * sizeof(*wz));
	*wz = w;
	_last_z_window++;

	MarkWindowDirty(w);
	// Sent last, when the window is complete and in the z-order, so its procedure can look it up,
	// raise it or close it.
	SendBareWindowEvent(w, WEV_OPENED);
	return w;
}

GuiWindow *OpenWindowAt(int left, int top, int width, int height, WindowProc *proc, uint8 cls, const GuiWidget *widgets)
{
	return LocalAllocateWindow(left, top, width, height, proc, cls, widgets, 0);
}

namespace {

bool PlacementFits(int x, int y, int w, int h, bool loose)
{
	// The top 22 rows are kept clear of automatically placed windows.
	if (y < 22) return false;
	if (loose) {
		// A loose fit may hang over the edges. A 200 by 100 window on a 640 by 480 screen may have
		// x from -50 to 540 and y up to 455.
		if (x < -(w >> 2) || x > _screen.width - (w >> 1) || y > _screen.height - (h >> 2)) return false;
	} else {
		if (x < 0 || x + w > _screen.width || y + h > _screen.height) return false;
	}
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		const GuiWindow *v = *wz;
		// The main view fills the screen, so counting it would rule out every position.
		if (v->window_class == WCLS_MAIN_VIEW) continue;
		if (Overlaps(v, x, y, x + w, y + h)) return false;
	}
	return true;
}

WindowPos AutomaticPlacement(int w, int h)
{
	if (_last_z_window == _z_windows) return {0, 24};
	if (PlacementFits(0, 24, w, h, false)) return {0, 24};

	// The first round accepts only places wholly on the screen; the second allows a loose fit but
	// tries just the first four candidates.
	for (int loose = 0; loose < 2; loose++) {
		for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
			const GuiWindow *v = *wz;
			if (v->window_class == WCLS_MAIN_VIEW) continue;
			const int L = v->left, T = v->top, W = v->width, H = v->height;
			// Right, left, below and above the window with a gap of 2 pixels, first lined up with
			// its top or left edge, then with its bottom or right edge. For a window at 100,50
			// sized 200 by 100 and a new one of 80 by 60, the first candidates are 302,50 then
			// 18,50 then 100,152.
			const WindowPos candidates[8] = {
			    {L + W + 2, T},         {L - w - 2, T},         {L, T + H + 2},         {L, T - h - 2},
			    {L + W + 2, T + H - h}, {L - w - 2, T + H - h}, {L + W - w, T + H + 2}, {L + W - w, T - h - 2},
			};
			for (uint i = 0; i < (loose ? 4u : 8u); i++) {
				if (PlacementFits(candidates[i].x, candidates[i].y, w, h, loose != 0)) return candidates[i];
			}
		}
	}

	// Last resort: a diagonal cascade 0,24 then 5,29 then 10,34, ignoring overlap and screen
	// edges. It ends because each open window can occupy only one of these corners.
	for (int x = 0, y = 24;; x += 5, y += 5) {
		bool taken = false;
		for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
			if ((*wz)->left == x && (*wz)->top == y) taken = true;
		}
		if (!taken) return {x, y};
	}
}

/** Left and width of the main toolbar; the whole screen when there is none. */
void GetToolbarSpan(int *left, int *width)
{
	const GuiWindow *tb = LookupWindow(WCLS_MAIN_TOOLBAR, 0);
	*left = tb != nullptr ? tb->left : 0;
	*width = tb != nullptr ? tb->width : _screen.width;
}

} // namespace

WindowPos GetTemplateWindowPos(const WindowTemplate *desc, uint32 number)
{
	const int sw = _screen.width, sh = _screen.height;
	// A parent window with the same number takes precedence over the template's own position,
	// provided enough of it is on the screen.
	if (desc->parent_class != 0) {
		const GuiWindow *p = LookupWindow(desc->parent_class, number);
		if (p != nullptr && p->left < sw - 20 && p->left > -60 && p->top < sh - 20) {
			int x = p->left + 10;
			// Near the right edge the child is pulled back inside: with a 640 pixel screen, a 200
			// pixel child and the parent at 500, x becomes 430 instead of 510.
			if (p->left > sw - desc->width) x = sw - desc->width - 10;
			return {x, p->top + 10};
		}
	}

	int x = desc->left;
	int tl, tw;
	// Negative values are codes: -4 and -3 line up with the toolbar's left or right end, -2
	// centres, -1 searches for a free place. Anything lower counts from the right screen edge, so
	// -100 on a 640 pixel screen gives 540.
	switch (desc->left) {
	case -4:
		GetToolbarSpan(&tl, &tw);
		x = tl;
		break;
	case -3:
		GetToolbarSpan(&tl, &tw);
		x = tl + tw - desc->width;
		break;
	case -2:
		x = (sw - desc->width) / 2;
		break;
	case -1:
		// This settles y as well; desc->top is not used.
		return AutomaticPlacement(desc->width, desc->height);
	default:
		if (desc->left < 0) x = sw + desc->left;
		break;
	}

	int y = desc->top;
	// Automatic placement is chosen through desc->left, so -1 has no meaning of its own here. Of
	// the other negative values, -2 centres and the rest count from the bottom edge.
	assert(desc->top != -1);
	if (desc->top == -2) {
		y = (sh - desc->height) / 2;
	} else if (desc->top < 0) {
		y = sh + desc->top;
	}
	return {x, y};
}

GuiWindow *LocalAllocateWindowDesc(const WindowTemplate *desc, uint32 number)
{
	WindowPos pos = GetTemplateWindowPos(desc, number);
	GuiWindow *w = LocalAllocateWindow(pos.x, pos.y, desc->width, desc->height, desc->proc, desc->window_class, desc->widgets, number);
	// Set after the opened event has run, so the procedure still sees zero flags during that
	// event.
	w->template_flags = desc->flags;
	return w;
}

GuiWindow *OpenWindowFromTemplate(const WindowTemplate *desc)
{
	return LocalAllocateWindowDesc(desc, 0);
}

GuiWindow *OpenWindowOnce(const WindowTemplate *desc, uint32 number)
{
	// Null means that the window was already open and has been raised, not that opening failed.
	if (RaiseWindowByKey(desc->window_class, number) != nullptr) return nullptr;
	return LocalAllocateWindowDesc(desc, number);
}

void KeepGrownWindowOnScreen(GuiWindow *w)
{
	// Only ever moves left and up. A window at 500 grown to 200 wide on a 640 pixel screen goes to
	// 440; one larger than the screen stops at x 0 and y 22, and one already further left or
	// higher stays.
	const int x = std::min(w->left, std::max(0, _screen.width - w->width));
	const int y = std::min(w->top, std::max(22, _screen.height - w->height));
	if (x == w->left && y == w->top) return;
	// Marks the old area before the position changes.
	MarkWindowDirty(w);
	MoveWindowTo(w, x, y);
}

/* ---- Closing ---- */

void CloseWindow(GuiWindow *w)
{
	// Null and closed windows end here, so lookup results can be passed in unchecked.
	if (!IsWindowOpen(w)) return;
	const uint32 serial = w->serial;

	// The owner is found through the z-order, so this must come before the window leaves it.
	if (GetPlacementOwnerWindow() == w) CancelPlacement();
	// The procedure still has its widgets and viewport during this event.
	SendBareWindowEvent(w, WEV_CLOSING);
	/* The closing event may have closed the window already. */
	if (w->serial != serial || !IsWindowOpen(w)) return;

	if (w->viewport != nullptr) FreeWindowViewport(w);
	MarkWindowDirty(w);
	free(w->widgets);
	// SetupWindowSystem frees the widgets of every record, so a stale pointer would be freed
	// twice.
	w->widgets = nullptr;
	w->widget_count = 0;

	GuiWindow **wz = FindWindowZPosition(w);
	memmove(wz, wz + 1, (size_t)(_last_z_window - wz - 1) * sizeof(*wz));
	_last_z_window--;
	// Tells snapshots and a CallWindowProc still running for this window that it is gone.
	w->serial = 0;
	if (_hover_window == w) _hover_window = nullptr;
}

void CloseWindowByKey(uint8 cls, uint32 number)
{
	CloseWindow(LookupWindow(cls, number));
}

/** Closes, one at a time, the lowest window that matches, until none does. */
template <typename F> static void CloseWindowsWhere(F match)
{
	// The search starts again from the bottom after each closing, because closing events may have
	// changed the z-order.
	for (;;) {
		GuiWindow *found = nullptr;
		for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
			if (match(*wz)) {
				found = *wz;
				break;
			}
		}
		if (found == nullptr) return;
		CloseWindow(found);
		/* A window that refuses to go (it reopened itself) must not keep the loop running. */
		if (IsWindowOpen(found) && match(found)) return;
	}
}

void CloseWindowClass(uint8 cls)
{
	CloseWindowsWhere([cls](const GuiWindow *w) { return w->window_class == cls; });
}

void CloseToolbarWindows()
{
	CloseWindowByKey(WCLS_TOOLBAR_MENU, 0);
	CloseWindowByKey(WCLS_MAIN_TOOLBAR, 0);
	CloseWindowByKey(WCLS_STATUS_BAR, 0);
}

void CloseCompanyWindows(uint8 company)
{
	CloseWindowsWhere([company](const GuiWindow *w) { return w->owner == company; });
	// Sale offers are found by window number, which is the company, so this also closes one whose
	// owner field differs.
	CloseWindowByKey(WCLS_COMPANY_SALE_OFFER, company);
}

static bool IsTransient(const GuiWindow *w)
{
	if (w->flags & WNDF_PINNED) return false;
	switch (w->window_class) {
	case WCLS_MAIN_VIEW:
	case WCLS_MAIN_TOOLBAR:
	case WCLS_STATUS_BAR:
	case WCLS_GAME_SELECT:
	case WCLS_TOOLBAR_MENU:
	case WCLS_TOOLTIP:
		return false;
	default:
		return true;
	}
}

void CloseTransientWindows()
{
	CloseWindowsWhere(IsTransient);
}

void CloseTransientAndPinnedWindows()
{
	CloseTransientWindows();
	// Takes pinned windows of any class, including those IsTransient spares.
	CloseWindowsWhere([](const GuiWindow *w) { return (w->flags & WNDF_PINNED) != 0; });
}

void CloseAllWindows()
{
	while (_last_z_window != _z_windows) {
		GuiWindow *w = _z_windows[0];
		CloseWindow(w);
		// The same record at the bottom again means that the window came back; stopping here
		// avoids an endless loop.
		if (_last_z_window != _z_windows && _z_windows[0] == w) break;
	}
}

// Resets the pool without sending any closing events; RestartWindowSystem closes the windows first
// so that their procedures hear of it.
void SetupWindowSystem()
{
	IConsoleHide();
	for (GuiWindow &w : _window_pool)
		free(w.widgets);
	// Must follow the loop above, which needs the widget pointers. _window_serial is left alone,
	// so serials are not reused after a restart.
	memset(_window_pool, 0, sizeof(_window_pool));
	memset(_z_windows, 0, sizeof(_z_windows));
	_last_z_window = _z_windows;
	_hover_window = nullptr;
	ResetViewportPool();
	_text_input_active = 0;
}

void RestartWindowSystem()
{
	CloseAllWindows();
	SetupWindowSystem();
	ResetTileSelectionPositions();
}

/* ---- Finding ---- */

GuiWindow *LookupWindow(uint8 cls, uint32 number)
{
	// Searches from the bottom, so the lowest match wins when several windows share class and
	// number.
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		if ((*wz)->window_class == cls && (*wz)->window_number == number) return *wz;
	}
	return nullptr;
}

GuiWindow *WindowAtPoint(int x, int y)
{
	// Searches from the top, so the window the player sees at the point is found. Right and bottom
	// edges are exclusive.
	for (GuiWindow **wz = _last_z_window; wz != _z_windows;) {
		GuiWindow *w = *--wz;
		if (w->left <= x && x < w->left + w->width && w->top <= y && y < w->top + w->height) return w;
	}
	return nullptr;
}

GuiWindow *GetPlacementOwnerWindow()
{
	// The owner is remembered by class and number instead of by pointer, so the result is null
	// once that window has closed.
	return LookupWindow(_placement.window_class, _placement.window_number);
}

GuiWindow **FindWindowZPosition(const GuiWindow *w)
{
	GuiWindow **wz = _z_windows;
	while (wz < _last_z_window && *wz != w)
		wz++;
	// The window must be open; callers use the result to shift entries.
	assert(wz < _last_z_window);
	return wz;
}

bool WindowUsesWidgets(const GuiWindow *w, const GuiWidget *widgets)
{
	// Compares the address of the template array, not its contents.
	return w->template_widgets == widgets;
}

/* ---- Redrawing and refreshing ---- */

void MarkWindowDirty(const GuiWindow *w)
{
	if (w == nullptr) return;
	SetDirtyBlocks(w->left, w->top, w->left + w->width, w->top + w->height);
}

void MarkWindowClassDirty(uint8 cls)
{
	// A plain walk is enough here, because marking calls no window procedure.
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		if ((*wz)->window_class == cls) MarkWindowDirty(*wz);
	}
}

void MarkWindowDirtyByKey(uint8 cls, uint32 number)
{
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		if ((*wz)->window_class == cls && (*wz)->window_number == number) MarkWindowDirty(*wz);
	}
}

void MarkWidgetDirtyByKey(uint8 cls, uint32 number, uint widget)
{
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		if ((*wz)->window_class == cls && (*wz)->window_number == number) MarkWidgetDirty(*wz, widget);
	}
}

void RefreshWindowData(GuiWindow *w)
{
	if (w == nullptr) return;
	// The event comes first so that the procedure can update its state before the repaint.
	SendBareWindowEvent(w, WEV_DATA_CHANGED);
	MarkWindowDirty(w);
}

void RefreshWindowClassData(uint8 cls)
{
	// Needs the safe walk, since the data event may make a procedure open or close windows.
	ForEachWindowSafe(false, [cls](GuiWindow *w) {
		if (w->window_class == cls) RefreshWindowData(w);
		return false;
	});
}

void RefreshWindowDataByKey(uint8 cls, uint32 number)
{
	ForEachWindowSafe(false, [cls, number](GuiWindow *w) {
		if (w->window_class == cls && w->window_number == number) RefreshWindowData(w);
		return false;
	});
}

void MarkWholeScreenDirty()
{
	SetAllDirtyBlocks();
}


/* ---- Messages ---- */

void PostWindowMessage(GuiWindow *w, int message, int p1, int p2)
{
	if (w == nullptr) return;
	GuiEvent e{};
	e.kind = WEV_USER_MESSAGE;
	e.message = message;
	e.p1 = p1;
	e.p2 = p2;
	CallWindowProc(w, &e);
}

void PostWindowMessageByKey(uint cls, uint number, uint message, uint p1, uint p2)
{
	// Reaches one window only, the lowest match, and does nothing if there is none.
	PostWindowMessage(LookupWindow((uint8)cls, number), (int)message, (int)p1, (int)p2);
}

void PostWindowMessageToClass(uint8 cls, int message, int p1, int p2)
{
	ForEachWindowSafe(false, [=](GuiWindow *w) {
		if (w->window_class == cls) PostWindowMessage(w, message, p1, p2);
		return false;
	});
}

void SendTickToAllWindows()
{
	GuiEvent e{};
	e.kind = WEV_GAME_TICK;
	SendEventToAllWindows(&e, true);
}

void TransferWindowOwnership(uint8 old_owner, uint8 new_owner)
{
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		GuiWindow *w = *wz;
		if (w->owner != old_owner) continue;
		// The classes listed first keep the old owner, so CloseCompanyWindows for that company
		// still finds them.
		switch (w->window_class) {
		case WCLS_STATION_LIST:
		case WCLS_TRAIN_LIST:
		case WCLS_ROADVEH_LIST:
		case WCLS_SHIP_LIST:
		case WCLS_AIRCRAFT_LIST:
		case WCLS_COMPANY:
		case WCLS_FINANCES:
		case WCLS_COLOUR_PICKER:
		case WCLS_COMPANY_SALE_OFFER:
			break;
		default:
			w->owner = new_owner;
			break;
		}
	}
}

/* ---- Z-order and screen ---- */

void BringWindowToFront(GuiWindow *w)
{
	GuiWindow **wz = FindWindowZPosition(w);
	GuiWindow **target = _last_z_window;
	// Finds the highest window that is not one of the four classes kept on top; w goes to its
	// place.
	for (;;) {
		if (target == _z_windows) return;
		--target;
		uint8 cls = (*target)->window_class;
		if (cls != WCLS_MAIN_TOOLBAR && cls != WCLS_STATUS_BAR && cls != WCLS_NEWS && cls != WCLS_INPUT_BAR) break;
	}
	// The window is already in front, or is itself one of those kept above.
	if (target <= wz) return;
	// The windows between move down one place. Raising A in the order main, A, B, toolbar gives
	// main, B, A, toolbar.
	memmove(wz, wz + 1, (size_t)(target - wz) * sizeof(*wz));
	*target = w;
	MarkWindowDirty(w);
}

GuiWindow *RaiseWindowByKey(uint8 cls, uint32 number)
{
	GuiWindow *w = LookupWindow(cls, number);
	if (w == nullptr) return nullptr;
	SetWindowFlash(w, 3);
	BringWindowToFront(w);
	// Needed even when the order did not change, as the flash has to be drawn.
	MarkWindowDirty(w);
	return w;
}

void RepositionWindowsForScreen(int width, int height)
{
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		GuiWindow *w = *wz;
		const int old_left = w->left, old_top = w->top;
		switch (w->window_class) {
		case WCLS_MAIN_VIEW:
			w->width = width;
			w->height = height;
			if (w->viewport != nullptr) {
				w->viewport->width = width;
				w->viewport->height = height;
				// The virtual size doubles with each zoom step: 640 pixels at zoom 2 show 2560
				// units.
				w->viewport->virtual_width = width << w->viewport->zoom;
				w->viewport->virtual_height = height << w->viewport->zoom;
			}
			// The viewport was fitted directly, so the shift at the end of the loop is skipped.
			continue;
		case WCLS_MAIN_TOOLBAR:
			AlignMainToolbar(w);
			break;
		case WCLS_STATUS_BAR:
		case WCLS_NEWS:
			w->left = (width - w->width) >> 1;
			w->top = height - w->height;
			break;
		case WCLS_GAME_SELECT:
		case WCLS_SETTINGS_DIALOG:
			w->left = (width - w->width) >> 1;
			w->top = (height - w->height) >> 1;
			break;
		case WCLS_INPUT_BAR:
			w->left = (width - w->width) >> 1;
			w->top = height - 26;
			break;
		case WCLS_CONSOLE:
			IConsoleFitWindow(w);
			continue;
		default:
			// Moves a window only when its middle is beyond the edge. With a new width of 640, a
			// 200 wide window at 560 goes to 440, while one at 500 stays.
			if (w->left + (w->width >> 1) >= width) w->left = width - w->width;
			if (w->top + (w->height >> 1) >= height) w->top = height - w->height;
			break;
		}
		// Viewports hold screen positions, so they move by the same distance as their window.
		if (w->viewport != nullptr) {
			w->viewport->left += w->left - old_left;
			w->viewport->top += w->top - old_top;
		}
	}
}

// Paints the parts of the rectangle not covered by higher windows. Each covering window splits off
// a strip, which is painted by recursion, and the rest is tested again. The rectangle must lie
// within the window and the screen, and _target_dpi must point to a record that may be
// overwritten.
void PaintWindowClipped(GuiWindow **wz, int left, int top, int right, int bottom)
{
	const GuiWindow *w = *wz;
restart:
	for (GuiWindow **vz = wz + 1; vz < _last_z_window; vz++) {
		const GuiWindow *v = *vz;
		if (!Overlaps(v, left, top, right, bottom)) continue;
		// With a rectangle from 0 to 300 and a covering window from 100 to 200, the strip 0 to 100
		// is painted first, then 200 to 300 through the next branch, and what remains is checked
		// for rows above and below.
		if (left < v->left) {
			PaintWindowClipped(wz, left, top, v->left, bottom);
			left = v->left;
		} else if (v->left + v->width < right) {
			PaintWindowClipped(wz, left, top, v->left + v->width, bottom);
			left = v->left + v->width;
		} else if (top < v->top) {
			PaintWindowClipped(wz, left, top, right, v->top);
			top = v->top;
		} else if (v->top + v->height < bottom) {
			PaintWindowClipped(wz, left, top, right, v->top + v->height);
			top = v->top + v->height;
		} else {
			return; // covered
		}
		// The rectangle shrank, so the windows above are checked afresh against its new bounds.
		goto restart;
	}

	DrawPixelInfo *dpi = _target_dpi;
	dpi->dst_ptr = _screen.dst_ptr + top * _screen.pitch + left;
	// Window-relative, so procedures draw in their own coordinates: a piece starting at 150 in a
	// window at 100 gets 50.
	dpi->left = left - w->left;
	dpi->top = top - w->top;
	dpi->width = right - left;
	dpi->height = bottom - top;
	dpi->pitch = _screen.pitch;
	dpi->zoom = 0;
	// Sent once for each visible piece, so one repaint can call a procedure several times.
	SendBareWindowEvent(*wz, WEV_REDRAW);
}

// Where the observer puts its texts; a plain function pointer cannot carry the vector itself.
static std::vector<DrawnWindowText> *_window_texts;
static void CollectWindowText(const char *text, int x, int y)
{
	_window_texts->push_back({PlainText(text), x, y});
}

// Redraws the window's whole on-screen part, ignoring windows above it, and returns the texts in
// drawing order. The drawing really goes to the screen buffer. A window wholly off the screen
// gives an empty list and gets no redraw event.
std::vector<DrawnWindowText> RedrawWindowTexts(GuiWindow *w)
{
	std::vector<DrawnWindowText> texts;
	const int left = std::max(w->left, 0), top = std::max(w->top, 0);
	const int right = std::min(w->left + w->width, _screen.width), bottom = std::min(w->top + w->height, _screen.height);
	if (left >= right || top >= bottom) return texts;
	DrawPixelInfo area{};
	DrawPixelInfo *old = _target_dpi;
	_target_dpi = &area;
	area.dst_ptr = _screen.dst_ptr + top * _screen.pitch + left;
	area.left = left - w->left;
	area.top = top - w->top;
	area.width = right - left;
	area.height = bottom - top;
	area.pitch = _screen.pitch;
	_window_texts = &texts;
	_draw_text_observer = CollectWindowText;
	SendBareWindowEvent(w, WEV_REDRAW);
	// Detached before returning, because the vector is local and later drawing must not write to
	// it.
	_draw_text_observer = nullptr;
	_window_texts = nullptr;
	_target_dpi = old;
	return texts;
}

void PaintWindowsInRect(int left, int top, int right, int bottom)
{
	DrawPixelInfo area{};
	DrawPixelInfo *old = _target_dpi;
	_target_dpi = &area;
	// Bottom to top; clipping keeps lower windows from drawing over higher ones.
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		const GuiWindow *w = *wz;
		if (!Overlaps(w, left, top, right, bottom)) continue;
		/* Only the window's own part of the rectangle: a window hidden there hears no redraw for its neighbours' areas. */
		PaintWindowClipped(wz, std::max(left, w->left), std::max(top, w->top), std::min(right, w->left + w->width),
		                   std::min(bottom, w->top + w->height));
		// Set again in case a procedure left the target pointing elsewhere.
		_target_dpi = &area;
	}
	// The area record lives on this function's stack, so the old target must be put back.
	_target_dpi = old;
}

void RunWindowFrame()
{
	/* The worker making a world owns the windows until it waits for this frame's repaint. */
	if (IsWorldGenWorkerBusy()) return;

	if (++_window_frame_count >= 100) {
		_window_frame_count = 0;
		GuiEvent e{};
		e.kind = WEV_EVERY_100_FRAMES;
		SendEventToAllWindows(&e, true);
	}

	for (GuiWindow **wz = _last_z_window; wz != _z_windows;) {
		GuiWindow *w = *--wz;
		uint flash = GetWindowFlash(w);
		if (flash == 0) continue;
		SetWindowFlash(w, flash - 1);
		// The flash ends in this frame, so the window is marked before DrawDirtyBlocks below and
		// is repainted in its normal look.
		if (flash == 1) MarkWindowDirty(w);
	}

	DrawDirtyBlocks();

	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		if ((*wz)->viewport != nullptr) UpdateViewportScroll(*wz);
	}

	DrawOverlayMessages();
	// Drawn after the windows and the messages so that the cursor lies on top.
	DrawMouseCursor();
	/* The frame is drawn: the waiting world-generation worker goes on. */
	if (IsWorldGenPaintPending()) SetWorldGenPaintPending(false);
}

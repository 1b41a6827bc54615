/** @file input.cpp Mouse and keyboard handling: the per-frame mouse state machine, moving, resizing, key dispatch. */
#include "window/input.h"

#include "core/command.h"
#include "core/game_frame.h"
#include "core/map.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "window/misc_gui.h"
#include "window/placement.h"
#include "window/viewport.h"
#include "window/window.h"
#include "worldgen/genworld.h"

#include <algorithm>
#include <cstdlib>

// Turns the button, wheel and key state left in shared globals into events for window procedures.
// RunInputFrame drives a frame: DecodeMouseButtons reduces the buttons to one click and a wheel
// count, and ProcessMouseState tries the running modes in a fixed order, selection first, then
// drag and drop, menu, window drag, scrollbar and view scroll, before it reports hovering and
// hands out the click. Edge scrolling follows if the frame had no input. Window procedures may
// close windows, so several paths compare serials before touching a window again. Key presses take
// a separate path through DispatchKeyPress.
uint8 _left_button_down;
uint8 _right_button_down;
uint8 _left_click_reported;
uint8 _right_click_pending;
uint8 _ctrl_pressed;

uint8 _pointer_mode;
uint8 _popup_menu_active;
uint8 _window_drag_active;
// Holds two different things. While moving it is the window's corner minus the cursor, so adding
// the cursor gives the new corner; while resizing it is the cursor position up to which the size
// has already been adjusted.
int32 _window_drag_point_x, _window_drag_point_y;
uint8 _scrollbar_drag_active;
int32 _scrollbar_drag_start_x, _scrollbar_drag_start_y;
uint8 _viewport_drag_active;
GuiWindow *_hover_window;
// Counts the clicks and wheel turns taken in a frame; RunInputFrame skips edge scrolling when it
// is not zero and then resets it.
int32 _input_this_frame;

namespace {

/** Windows that never raise others over them, nor are raised by a click. */
bool IsRaiseExempt(uint8 cls)
{
	switch (cls) {
	case WCLS_MAIN_VIEW:
	case WCLS_MAIN_TOOLBAR:
	case WCLS_STATUS_BAR:
	case WCLS_NEWS:
	case WCLS_INPUT_BAR:
	case WCLS_TOOLTIP:
	case WCLS_DROP_LIST:
		return true;
	default:
		return false;
	}
}

// Must name the same classes as the list in DispatchKeyPress. A class listed there but not here
// would silence the other windows while open and get no keys itself.
bool IsTextInputClass(uint8 cls)
{
	return cls == WCLS_TEXT_QUERY || cls == WCLS_INPUT_BAR || cls == WCLS_WORLD_SETUP || cls == WCLS_CONSOLE || cls == WCLS_FILE_DIALOG;
}

/** Calls f(w) for every open window in a copy of the z-order, skipping windows closed meanwhile. */
template <typename F> void ForEachOpenWindow(bool top_down, F f)
{
	// The copy is needed because f may close, open or raise windows, which changes the z-order
	// during the walk. The serial tells whether a slot still holds the window that was copied, or
	// a newer one that has taken its place.
	GuiWindow *list[MAX_WINDOWS];
	uint32 serial[MAX_WINDOWS];
	uint n = 0;
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++, n++) {
		list[n] = *wz;
		serial[n] = (*wz)->serial;
	}
	for (uint k = 0; k < n; k++) {
		uint i = top_down ? n - 1 - k : k;
		if (list[i]->serial != serial[i] || !IsWindowOpen(list[i])) continue;
		// Returning true from f ends the walk, which is how a consumed key stops travelling; the
		// per-frame callers return false to reach the rest.
		if (f(list[i])) return;
	}
}


// Runs once per frame while the title bar is held. It computes the wanted corner, snaps it to
// nearby windows, limits it to the screen, then resolves a clash with the main toolbar, so the
// later steps can override a snap.
void HandleWindowMove(GuiWindow *w)
{
	if (!_left_button_down) {
		w->flags &= ~WNDF_MOVING;
		_window_drag_active = 0;
		return;
	}
	// Marks the area the window is about to leave; MoveWindowTo marks the window again at its new
	// place.
	MarkWindowDirty(w);
	int nx = _cursor_state.pos_x + _window_drag_point_x;
	int ny = _cursor_state.pos_y + _window_drag_point_y;
	const int ww = w->width, wh = w->height;

	const int radius = _patch_settings.window_snap_radius;
	if (radius != 0) {
		// The distances start at the radius and shrink with each accepted candidate, so the
		// nearest edge wins. With radius 10, a wanted left of 205 and a neighbour's right edge at
		// 200, the distance 5 is accepted and the window lands at 200; a later edge 6 away is then
		// refused.
		int hdist = radius, vdist = radius;
		int bx = nx, by = ny;
		/* Later windows win ties: a candidate takes over at equal distance. */
		auto try_x = [&](int d, int x) {
			if (d <= hdist) hdist = d, bx = x;
		};
		auto try_y = [&](int d, int y) {
			if (d <= vdist) vdist = d, by = y;
		};
		for (GuiWindow **vz = _z_windows; vz != _last_z_window; vz++) {
			const GuiWindow *v = *vz;
			if (v == w) continue;
			const int vl = v->left, vt = v->top, vr = v->left + v->width, vb = v->top + v->height;
			// Windows that overlap vertically snap side against side: the left edge to the
			// neighbour's right, or the right edge to its left.
			if (ny + wh > vt && ny < vb) {
				try_x(std::abs(vr - nx), vr);
				try_x(std::abs(vl - nx - ww), vl - ww);
			}
			// Equal edges line up, left with left or right with right, for windows that touch or
			// overlap vertically. This test uses the window's present top, not the wanted one.
			if (vt <= w->top + wh && w->top <= vb) {
				try_x(std::abs(vl - nx), vl);
				try_x(std::abs(vr - nx - ww), vr - ww);
			}
			if (nx + ww > vl && nx < vr) {
				try_y(std::abs(vb - ny), vb);
				try_y(std::abs(vt - ny - wh), vt - wh);
			}
			if (vl <= w->left + ww && w->left <= vr) {
				try_y(std::abs(vt - ny), vt);
				try_y(std::abs(vb - ny - wh), vb - wh);
			}
		}
		nx = bx;
		ny = by;
	}

	/* Keep 13 pixels of the title bar on screen, and the bar below the top edge. */
	int l1 = 0, r1 = ww - 1, t1 = 0;
	if (w->widget_count > 1) {
		l1 = w->widgets[1].left;
		r1 = w->widgets[1].right;
		t1 = w->widgets[1].top;
	}
	const int sw = _screen.width, sh = _screen.height;
	// With a title bar from 11 to 249 inside the window and a screen 640 wide, x stays between
	// -236 and 616. At either limit 13 pixels of the bar can still be grabbed.
	int x = std::max(13 - r1, std::min(nx, sw - l1 - 13));
	int y = ny <= 0 ? 0 : std::min(ny, sh - 13);

	/* Keep the title bar clear of the main toolbar. */
	if (const GuiWindow *tb = LookupWindow(WCLS_MAIN_TOOLBAR, 0); tb != nullptr) {
		const int tl = tb->left, tr = tb->left + tb->width, tt = tb->top, tbm = tb->top + tb->height;
		if (tt <= y + t1 && y + t1 < tbm) {
			// If the gap beside the toolbar is under 13 pixels, a title bar pushed out on that
			// side could not show enough to grab, so the window drops below the toolbar instead.
			if (tl <= 12 && tl > x + l1) {
				y = tbm;
			} else if (tr > sw - 13 && tr < x + r1) {
				y = tbm;
			} else if (x + l1 > tl - 13 && x + r1 < tr + 13) {
				// A window that was already below the toolbar stays there. One coming from the
				// side is held where 13 pixels of its title bar stick out, on the left when it
				// moves right and on the right otherwise.
				if (w->top >= tbm) {
					y = tbm;
				} else if (x > w->left) {
					x = tl - l1 - 13;
				} else {
					x = tr - r1 + 13;
				}
			}
		}
	}
	MoveWindowTo(w, x, y);
}

void HandleWindowResize(GuiWindow *w)
{
	if (!_left_button_down) {
		w->flags &= ~WNDF_RESIZING;
		MarkWindowDirty(w);
		_window_drag_active = 0;
		return;
	}
	int dx = _cursor_state.pos_x - _window_drag_point_x;
	int dy = _cursor_state.pos_y - _window_drag_point_y;
	// Rounds toward zero to whole steps. With a step of 10 and the cursor 27 pixels on, dx is 20;
	// the drag point then advances by 20, so the other 7 count towards the next step.
	if (w->resize_step_x > 1) dx -= dx % w->resize_step_x;
	if (w->resize_step_y > 1) dy -= dy % w->resize_step_y;
	// Limits shrinking to the minimum size: at width 200 with a minimum of 180, a dx of -30
	// becomes -20.
	if (w->width + dx < w->min_width) dx = w->min_width - w->width;
	if (w->height + dy < w->min_height) dy = w->min_height - w->height;
	if (dx == 0 && dy == 0) return;

	_window_drag_point_x += dx;
	_window_drag_point_y += dy;
	ResizeWindowBy(w, dx, dy);
	GuiEvent e{};
	e.kind = WEV_RESIZED;
	e.width = w->width + dx;
	e.height = w->height + dy;
	e.dx = dx;
	e.dy = dy;
	CallWindowProc(w, &e);
}

// Finds the window whose thumb is held by its flag and turns the cursor's distance from the start
// of the drag into a list position. If no window carries the flag, the drag mode ends.
void HandleThumbDrag()
{
	GuiWindow *w = nullptr;
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		if ((*wz)->flags & WNDF_THUMB_DRAG) {
			w = *wz;
			break;
		}
	}
	if (w == nullptr) {
		_scrollbar_drag_active = 0;
		return;
	}
	if (!_left_button_down) {
		w->flags &= ~WNDF_THUMB_DRAG;
		MarkWindowDirty(w);
		_scrollbar_drag_active = 0;
		return;
	}
	ScrollState *sb;
	int d;
	if (w->flags & WNDF_HORIZONTAL_BAR) {
		sb = &w->hscroll;
		d = _cursor_state.pos_x - _scrollbar_drag_start_x;
	} else {
		sb = (w->flags & WNDF_SECOND_BAR) ? &w->vscroll2 : &w->vscroll;
		d = _cursor_state.pos_y - _scrollbar_drag_start_y;
	}
	/* A bar too short for a track has nothing to drag along. */
	if (_scrollbar_track_length <= 0) return;
	// Scales thumb pixels to list entries. With 100 entries, a thumb offset of 20, a drag of 30
	// and a track of 200, the position is 100 * 50 / 200 = 25. The max keeps a drag past the start
	// from wrapping in the unsigned arithmetic, and the next line stops at the last full page.
	uint pos = (uint)sb->count * (uint)std::max(0, d + _scrollbar_thumb_offset) / (uint)_scrollbar_track_length;
	pos = std::min<uint>(pos, (uint)std::max(0, sb->count - sb->visible));
	if (pos != sb->first) {
		sb->first = (uint16)pos;
		MarkWindowDirty(w);
	}
}

/** Wheel over a list: scroll the vertical scrollbar under the cursor, or the one right after the widget under it. */
void ScrollListByWheel(GuiWindow *w, int wheel)
{
	int widget = WidgetAtPoint(w, _cursor_state.pos_x - w->left, _cursor_state.pos_y - w->top);
	if (widget < 0) return;
	auto bar_of = [w](uint i) -> ScrollState * {
		if (i >= w->widget_count) return nullptr;
		uint type = w->widgets[i].type & GW_TYPE_MASK;
		if (type == GW_VSCROLL) return &w->vscroll;
		if (type == GW_VSCROLL_SECOND) return &w->vscroll2;
		return nullptr;
	};
	ScrollState *sb = bar_of((uint)widget);
	// Relies on the widget order of the window: a list's scrollbar has to follow the list directly
	// to be found from it.
	if (sb == nullptr) sb = bar_of((uint)widget + 1);
	if (sb == nullptr || sb->count <= sb->visible) return;
	// With 30 entries, 10 visible, first at 19 and a wheel of 3, the result is 20. Lists that fit
	// entirely have returned above, so the upper bound is positive here.
	int pos = std::clamp((int)sb->first + wheel, 0, sb->count - sb->visible);
	if (pos != sb->first) {
		sb->first = (uint16)pos;
		MarkWindowDirty(w);
	}
}

// Takes window-relative coordinates. Closing, moving, resizing and pinning are handled here and
// never reach the window procedure, while button presses and scrollbar clicks get their standard
// effect first and are then passed on as well.
void HandleLeftClick(GuiWindow *w, int x, int y)
{
	GuiEvent e{};
	e.kind = WEV_CLICK;
	e.x = x;
	e.y = y;
	e.widget = -1;
	// Without this flag the procedure gets the raw position with widget -1 and has to work out
	// itself what was hit.
	if (!(w->template_flags & WTPL_WIDGET_CLICKS)) {
		CallWindowProc(w, &e);
		return;
	}
	int widget = WidgetAtPoint(w, x, y);
	if (widget < 0) return;
	assert((uint)widget < w->widget_count);
	const GuiWidget *wi = &w->widgets[widget];
	if (wi->display_flags & GWF_DISABLED) return;
	e.widget = widget;

	const uint type = wi->type & GW_TYPE_MASK;
	if ((wi->type & GW_PUSH_FLAG) && (type == GW_PLAIN_PANEL || type == GW_ICON_BUTTON || type == GW_TEXT_BUTTON)) {
		PressWidgetButton(w, (uint)widget);
	} else if (type == GW_VSCROLL || type == GW_HSCROLL || type == GW_VSCROLL_SECOND) {
		ClickScrollbar(w, wi, x, y);
	}

	if (w->template_flags & WTPL_TITLE_BUTTONS) {
		// With title buttons, widget 0 must be the close box and widget 1 the title bar. After
		// CloseWindow the function returns at once, since w may no longer be used.
		if (widget == 0) {
			CloseWindow(w);
			return;
		}
		if (widget == 1) {
			w->flags |= WNDF_MOVING;
			_window_drag_active = 1;
			// Stored as corner minus cursor: a window at 100 grabbed at 130 gives -30, and a
			// cursor at 150 later puts it at 120.
			_window_drag_point_x = w->left - _cursor_state.pos_x;
			_window_drag_point_y = w->top - _cursor_state.pos_y;
			BringWindowToFront(w);
			CloseWindowByKey(WCLS_DROP_LIST, 0);
			return;
		}
	}
	if ((w->template_flags & WTPL_SIZABLE) && type == GW_SIZE_GRIP) {
		w->flags |= WNDF_RESIZING;
		_window_drag_active = 1;
		_window_drag_point_x = _cursor_state.pos_x;
		_window_drag_point_y = _cursor_state.pos_y;
		BringWindowToFront(w);
		CloseWindowByKey(WCLS_DROP_LIST, 0);
		MarkWidgetDirty(w, (uint)widget);
		return;
	}
	if ((w->template_flags & WTPL_PIN_BOX) && type == GW_PIN_BOX) {
		w->flags ^= WNDF_PINNED;
		MarkWidgetDirty(w, (uint)widget);
		return;
	}
	CallWindowProc(w, &e);
}

// A widget's tooltip takes the place of the event, so the procedure hears of right clicks on
// widgets without one. Windows lacking the tooltip flag get the event with widget -1.
void HandleRightClick(GuiWindow *w, int x, int y)
{
	GuiEvent e{};
	e.kind = WEV_RIGHT_CLICK;
	e.x = x;
	e.y = y;
	e.widget = -1;
	if (w->template_flags & WTPL_TOOLTIPS) {
		int widget = WidgetAtPoint(w, x, y);
		if (widget < 0) return;
		if (w->widgets[widget].tooltip != 0) {
			ShowTooltipWindow(w->widgets[widget].tooltip, 0, nullptr);
			return;
		}
		e.widget = widget;
	}
	CallWindowProc(w, &e);
}

} // namespace

void MoveWindowTo(GuiWindow *w, int x, int y)
{
	// The viewport keeps screen coordinates of its own, so it is shifted by the difference. This
	// has to come before left and top are overwritten.
	if (w->viewport != nullptr) {
		w->viewport->left += x - w->left;
		w->viewport->top += y - w->top;
	}
	w->left = x;
	w->top = y;
	MarkWindowDirty(w);
}

// Each mode that is active returns before the later ones, so a drag suppresses hovering and
// clicks. The every-frame events and countdowns come first and therefore run whatever the pointer
// is doing.
void ProcessMouseState(int click, int wheel)
{
	const int cx = _cursor_state.pos_x, cy = _cursor_state.pos_y;

	ForEachOpenWindow(true, [](GuiWindow *w) {
		if (w->flags & (WNDF_ARROW_BACK | WNDF_ARROW_FORWARD)) {
			w->flags &= ~(WNDF_ARROW_BACK | WNDF_ARROW_FORWARD);
			MarkWindowDirty(w);
		}
		SendBareWindowEvent(w, WEV_EVERY_FRAME);
		return false;
	});

	ForEachOpenWindow(true, [](GuiWindow *w) {
		if ((w->flags & WNDF_COUNTDOWN_BITS) == 0) return false;
		// The countdown shares the flags word. It is known to be nonzero here, so the decrement
		// does not borrow from the other flags.
		w->flags--;
		if ((w->flags & WNDF_COUNTDOWN_BITS) != 0) return false;
		// The procedure may close the window on this event; the serial keeps the buttons of a
		// successor in the same slot from being released.
		const uint32 serial = w->serial;
		SendBareWindowEvent(w, WEV_TIMER_EXPIRED);
		if (w->serial == serial && IsWindowOpen(w) && (w->template_flags & WTPL_AUTO_RAISE)) UnpressAllWidgets(w);
		return false;
	});

	if (_pointer_mode == POINTER_PRESIZE) {
		if (GuiWindow *owner = GetPlacementOwnerWindow(); owner != nullptr) {
			WorldPoint pt = GetTileUnderCursor();
			/* Without a tile under the cursor the selection has no end; the placement state keeps that. */
			if (pt.x != -1) {
				GuiEvent e{};
				e.kind = WEV_PLACE_PREVIEW;
				e.x = pt.x;
				e.y = pt.y;
				// Map coordinates have 16 units to a tile. The point (40, 35) on a map 256 tiles
				// wide is tile 2 + (2 << 8) = 514.
				e.tile = (uint32)(pt.x / 16) + ((uint32)(pt.y / 16) << _map_width_log2);
				CallWindowProc(owner, &e);
			}
		}
	}

	UpdateTileSelection();
	if (!HandleSelectionDrag()) return;

	if (_pointer_mode == POINTER_DRAG_DROP) {
		if (_left_button_down) return;
		// The owner is fetched before the placement is cancelled and checked afterwards, so the
		// drop event goes to the same window that owned the drag, if it is still open.
		GuiWindow *owner = GetPlacementOwnerWindow();
		const uint32 serial = owner != nullptr ? owner->serial : 0;
		CancelPlacement();
		if (owner != nullptr && owner->serial == serial && IsWindowOpen(owner)) {
			GuiEvent e{};
			e.kind = WEV_DRAG_RELEASED;
			e.x = cx - owner->left;
			e.y = cy - owner->top;
			e.widget = WidgetAtPoint(owner, e.x, e.y);
			CallWindowProc(owner, &e);
		}
		return;
	}

	if (_popup_menu_active) {
		GuiWindow *menu = LookupWindow(WCLS_TOOLBAR_MENU, 0);
		if (menu == nullptr) {
			_popup_menu_active = 0;
			return;
		}
		GuiEvent e{};
		// Menus get screen coordinates here, unlike the drop event above, which is relative to its
		// window.
		e.x = cx;
		e.y = cy;
		if (_left_button_down) {
			e.kind = WEV_MENU_HOVER;
		} else {
			// Letting go of the button is the choice itself. The mode is cleared before the call,
			// so the procedure runs with it already off.
			_popup_menu_active = 0;
			e.kind = WEV_MENU_CHOSEN;
		}
		CallWindowProc(menu, &e);
		return;
	}

	if (_window_drag_active) {
		for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
			GuiWindow *w = *wz;
			if (w->flags & WNDF_MOVING) {
				HandleWindowMove(w);
				return;
			}
			if (w->flags & WNDF_RESIZING) {
				HandleWindowResize(w);
				return;
			}
		}
		// No window carries a moving or resizing flag any more, for instance because it was closed
		// during the drag, so the mode is dropped.
		_window_drag_active = 0;
		return;
	}

	if (_scrollbar_drag_active) {
		HandleThumbDrag();
		return;
	}

	if (_viewport_drag_active) {
		GuiWindow *w = WindowAtPoint(cx, cy);
		if (w == nullptr || !_right_button_down) {
			// Unpins the cursor and carries on below, so hovering and clicks work again in this
			// same frame.
			_cursor_state.fix_at = 0;
			_viewport_drag_active = 0;
		} else {
			GuiEvent e{};
			e.kind = WEV_VIEW_SCROLL;
			e.dx = _cursor_state.delta_x;
			e.dy = _cursor_state.delta_y;
			if (_patch_settings.reverse_scroll) {
				e.dx = -e.dx;
				e.dy = -e.dy;
			}
			// While the cursor is pinned, MoveCursorTo adds its movements up, so they must be
			// zeroed once used or the view would scroll by them again.
			_cursor_state.delta_x = 0;
			_cursor_state.delta_y = 0;
			CallWindowProc(w, &e);
			return;
		}
	}

	{
		GuiWindow *w = WindowAtPoint(cx, cy);
		if (_hover_window != nullptr && _hover_window != w && IsWindowOpen(_hover_window)) {
			GuiEvent e{};
			e.kind = WEV_HOVER;
			// Coordinates and widget of -1 tell the previous window that the cursor has left it.
			e.x = -1;
			e.y = -1;
			e.widget = -1;
			CallWindowProc(_hover_window, &e);
		}
		_hover_window = IsWindowOpen(w) ? w : nullptr;
		if (_hover_window != nullptr) {
			GuiEvent e{};
			e.kind = WEV_HOVER;
			e.x = cx - w->left;
			e.y = cy - w->top;
			e.widget = w->widget_count != 0 ? WidgetAtPoint(w, e.x, e.y) : -1;
			CallWindowProc(w, &e);
		}
	}

	if (click == 0 && wheel == 0) return;
	// Looked up afresh, because the hover events above may have closed or rearranged windows.
	GuiWindow *w = WindowAtPoint(cx, cy);
	if (w == nullptr) return;
	if (!IsRaiseExempt(w->window_class)) {
		// Raises the window only if a non-exempt window above overlaps it; edges that merely touch
		// do not count. The wheel raises a window as well as a click does.
		for (GuiWindow **vz = FindWindowZPosition(w) + 1; vz < _last_z_window; vz++) {
			const GuiWindow *v = *vz;
			if (IsRaiseExempt(v->window_class)) continue;
			if (v->left < w->left + w->width && w->left < v->left + v->width && v->top < w->top + w->height &&
			    w->top < v->top + v->height) {
				BringWindowToFront(w);
				break;
			}
		}
	}

	MapViewport *vp = ViewportUnderPoint(w, cx, cy);
	if (vp != nullptr && (_play_mode == PM_TITLE || _world_generation_active)) return;

	if (wheel != 0) {
		const uint32 serial = w->serial;
		GuiEvent e{};
		e.kind = WEV_WHEEL;
		e.steps = wheel;
		CallWindowProc(w, &e);
		// The wheel event may have closed the window, in which case neither the list scrolling nor
		// the click may use w.
		if (w->serial != serial || !IsWindowOpen(w)) return;
		if (vp == nullptr) ScrollListByWheel(w, wheel);
	}
	if (click == 0) return;

	if (vp != nullptr) {
		if (click == 1) {
			// With no placement tool active the click goes to the map itself. Otherwise the tool
			// acts, but while paused that is limited to the query and sign cursors unless the
			// cheat is on.
			if (_placement.place_mode == 0) {
				HandleViewportClick(vp, cx, cy);
			} else if (_cursor_state.sprite == SPR_CURSOR_QUERY || _cursor_state.sprite == SPR_CURSOR_SIGN || _pause_counter == 0 ||
			           _cheats[CHEAT_FLOATING_TEXTS_PAUSED].value != 0) {
				HandlePlacementClick();
			}
		} else if (!(w->flags & WNDF_FIXED_VIEW)) {
			// Pins the cursor and starts view scrolling; the scroll events begin with the next
			// frame.
			_cursor_state.fix_at = 1;
			_viewport_drag_active = 1;
		}
		return;
	}

	if (click == 1) {
		HandleLeftClick(w, cx - w->left, cy - w->top);
	} else {
		HandleRightClick(w, cx - w->left, cy - w->top);
	}
}

void DecodeMouseButtons()
{
	if (!_world_generation_active) _acting_player = _interactive_player;
	int click = 0;
	// A held left button yields one click, since the reported flag stays set until the release. If
	// a right press is waiting at the same time, the left goes first and the right stays pending
	// for the next frame.
	if (_left_button_down && !_left_click_reported) {
		click = 1;
		_left_click_reported = 1;
		_input_this_frame++;
	} else if (_right_click_pending) {
		click = 2;
		_right_click_pending = 0;
		_input_this_frame++;
	}
	int wheel = _cursor_state.wheel;
	_cursor_state.wheel = 0;
	if (wheel != 0) _input_this_frame++;
	ProcessMouseState(click, wheel);
}

/** Scrolls the view under the cursor when the cursor rests near the view's edge. */
static void HandleEdgeScrolling()
{
	if (!_patch_settings.autoscroll || _play_mode == PM_TITLE || _world_generation_active) return;
	const int cx = _cursor_state.pos_x, cy = _cursor_state.pos_y;
	GuiWindow *w = WindowAtPoint(cx, cy);
	if (w == nullptr || (w->flags & WNDF_FIXED_VIEW)) return;
	const MapViewport *vp = ViewportUnderPoint(w, cx, cy);
	if (vp == nullptr) return;

	ViewportWindowData &data = WindowData<ViewportWindowData>(w);
	const int z = vp->zoom;
	int dx = cx - vp->left, dy = cy - vp->top;
	// The nearer the edge, the faster: dx 0 gives -45, dx 14 gives -3 and dx 15 nothing. The zoom
	// level multiplies this, so at zoom 2 the -45 becomes -180. The negative value is multiplied
	// rather than shifted.
	if (dx <= 14) {
		// The opposite edge mirrors this: in a view 100 wide, dx 86 gives r = 1 and adds 3, dx 99
		// gives r = 14 and adds 42.
		data.scroll_x += (3 * dx - 45) * (1 << z);
	} else if (int r = 15 - (vp->width - dx); r > 0) {
		data.scroll_x += (3 * r) << z;
	}
	if (dy <= 14) {
		data.scroll_y += (3 * dy - 45) * (1 << z);
	} else if (int r = 15 - (vp->height - dy); r > 0) {
		data.scroll_y += (3 * r) << z;
	}
}

void RunInputFrame()
{
	DecodeMouseButtons();
	if (_input_this_frame != 0) {
		_input_this_frame = 0;
		return;
	}
	HandleEdgeScrolling();
}

void DispatchKeyPress(uint32 key)
{
	if (!_world_generation_active) _acting_player = _interactive_player;
	GuiEvent e{};
	e.kind = WEV_KEY;
	// Starts as passed on; a procedure that uses the key sets this to 0, which ends the walk. The
	// windows share one event object.
	e.pass_on = 1;
	// Ctrl with Return, for example, is 0x400D000D: character 0x000D and key code 0x400D, with the
	// modifier in the top four bits.
	e.character = (uint16)(key & 0xFFFF);
	e.keycode = (uint16)(key >> 16);

	/* While a text entry is open only the text entries hear the keys. */
	bool restricted = false;
	for (uint8 cls : {WCLS_TEXT_QUERY, WCLS_INPUT_BAR, WCLS_WORLD_SETUP, WCLS_CONSOLE, WCLS_FILE_DIALOG}) {
		if (LookupWindow(cls, 0) != nullptr) restricted = true;
	}
	ForEachOpenWindow(true, [&](GuiWindow *w) {
		if (restricted && !IsTextInputClass(w->window_class)) return false;
		CallWindowProc(w, &e);
		return e.pass_on == 0;
	});
	if (e.pass_on == 0) return;
	if (GuiWindow *tb = LookupWindow(WCLS_MAIN_TOOLBAR, 0); tb != nullptr) CallWindowProc(tb, &e);
}

/* ---- Rules every video driver shares ---- */

uint16 KeyModifierBits(bool shift, bool ctrl, bool alt, bool meta)
{
	uint16 bits = 0;
	if (meta) bits |= KEYMOD_META;
	if (shift) bits |= KEYMOD_SHIFT;
	if (ctrl) bits |= KEYMOD_CTRL;
	if (alt) bits |= KEYMOD_ALT;
	return bits;
}

void SetHeldModifiers(bool ctrl, bool shift)
{
	_ctrl_pressed = ctrl ? 1 : 0;
	_shift_pressed = shift ? 1 : 0;
}

void UpdateFastForwardKey(bool tab_held, bool alt_held)
{
	// Bit 2 marks fast-forward started by Tab, so releasing Tab leaves a value without that bit
	// alone. With Tab and Alt both held neither branch applies and the state stays as it was.
	if (tab_held && !alt_held && _play_mode != PM_TITLE) {
		_fast_forward_on |= 2;
	} else if (!tab_held && (_fast_forward_on & 2)) {
		_fast_forward_on = 0;
	}
}

void MoveCursorTo(int x, int y)
{
	CursorState &c = _cursor_state;
	// Pinned, the position stays and movements accumulate until the view scroll takes them. Free,
	// the delta is just the latest movement.
	if (c.fix_at) {
		c.delta_x += x - c.pos_x;
		c.delta_y += y - c.pos_y;
	} else {
		c.delta_x = x - c.pos_x;
		c.delta_y = y - c.pos_y;
		c.pos_x = x;
		c.pos_y = y;
		c.dirty = 1;
	}
}

/** Stick direction button d (0 up, 2 left, 4 down, 6 right) held alone or through a neighbouring diagonal. */
static bool StickHeld(const uint8 *b, uint count, uint d)
{
	auto held = [&](uint i) { return i < count && b[i] != 0; };
	// Direction 0 is held through buttons 0, 1 or 7. Button 1 also counts for direction 2, so one
	// diagonal moves the cursor along both axes.
	return held(d) || held((d + 1) & 7) || held((d + 7) & 7);
}

void ApplyJoystickButtons(const uint8 *b, uint count, int game_w, int game_h)
{
	// Buttons beyond count read as not held, so a joystick with few buttons needs no special case.
	auto held = [&](uint i) { return i < count && b[i] != 0; };
	static constexpr int dirs[4][3] = {{0, 0, -1}, {2, -1, 0}, {4, 0, 1}, {6, 1, 0}};
	for (const auto &d : dirs) {
		if (!StickHeld(b, count, (uint)d[0])) continue;
		// Moves 5 pixels per call and direction, kept inside the game screen. The position is read
		// anew for each direction, so a diagonal's second step builds on the first.
		int x = std::clamp(_cursor_state.pos_x + d[1] * 5, 0, game_w - 1);
		int y = std::clamp(_cursor_state.pos_y + d[2] * 5, 0, game_h - 1);
		MoveCursorTo(x, y);
	}

	uint8 keys = 0;
	if (held(12)) keys |= 1;
	if (held(15)) keys |= 2;
	if (held(13)) keys |= 4;
	if (held(14)) keys |= 8;
	_held_direction_keys = keys;
	if (held(9)) CloseTransientWindows();
	SetHeldModifiers(held(17), held(16));
	if (held(10)) {
		_left_button_down = 1;
	} else {
		_left_button_down = 0;
		// The release rearms the left button; without this the next press would not be reported as
		// a click.
		_left_click_reported = 0;
	}
	if (held(11)) {
		_right_button_down = 1;
		_right_click_pending = 1;
	} else {
		_right_button_down = 0;
	}
}

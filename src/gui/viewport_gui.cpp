/** @file viewport_gui.cpp Extra viewports: second, zoomable views of the world beside the main view. */
#include "gui/gui.h"

#include "gfx/sprite_ids.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/input.h"
#include "window/main_gui.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"

// Runs the extra viewport windows: OpenSecondViewportWindow picks a free window number, opens the
// template and centres the view on what the main view shows. SecondViewportWndProc then takes the
// window's events and zooms, scrolls, resizes or copies positions between the two views. What a
// view shows follows from its scroll position, kept in the window's ViewportWindowData, and its
// virtual size, the pixel size shifted left by the zoom. The enum values are matched against the
// clicked widget's index, so they must keep the order of the rows in _second_viewport_widgets.
enum ExtraViewportWidget : uint {
	EVW_CLOSE,
	EVW_CAPTION,
	EVW_PIN,
	EVW_FRAME,
	EVW_VIEW,
	EVW_ZOOM_IN,
	EVW_ZOOM_OUT,
	EVW_TO_MAIN,
	EVW_FROM_MAIN,
	EVW_FILL_BOTTOM,
	EVW_FILL_RIGHT,
	EVW_GRIP,
};

// The flags name the widget edges that follow a resize: with the right edge alone a widget widens,
// with left and right it shifts. In a window made 50 pixels wider, the title bar goes from 11-287
// to 11-337 and the pin box from 288-299 to 338-349.
static constexpr uint8 MR = GWF_MOVE_RIGHT;
static constexpr uint8 MLR = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;
static constexpr uint8 MTB = GWF_MOVE_TOP | GWF_MOVE_BOTTOM;
static constexpr uint8 MRB = GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM;

static constexpr GuiWidget _second_viewport_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, MR, 14, 11, 287, 0, 13, STR_02F9_VIEWPORT, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, MLR, 14, 288, 299, 0, 13, 0, STR_01AD_KEEP_THIS_WINDOW_OPEN},
    {GW_PLAIN_PANEL, MRB, 14, 0, 299, 14, 233, 0, 0},
    {GW_SUNKEN_TEXT, MRB, 14, 2, 297, 16, 231, 0, 0},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, MTB, 14, 0, 21, 234, 255, 735, STR_019F_ZOOM_IN},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, MTB, 14, 22, 43, 234, 255, 736, STR_01A0_ZOOM_OUT},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, MTB, 14, 44, 171, 234, 255, STR_02FC_COPY_TO_MAIN_VIEW, STR_02FD_MOVE_THE_MAIN_VIEW},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, MR | MTB, 14, 172, 298, 234, 255, STR_02FA_COPY_FROM_MAIN_VIEW, STR_02FB_MOVE_THIS_VIEW_TO},
    {GW_PLAIN_PANEL, MR | MTB, 14, 0, 287, 256, 267, 0, 0},
    {GW_PLAIN_PANEL, MLR | MTB, 14, 299, 299, 234, 255, 0, 0},
    {GW_SIZE_GRIP, MLR | MTB, 14, 288, 299, 256, 267, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static void SecondViewportWndProc(GuiWindow *w, GuiEvent *e);

static constexpr WindowTemplate _second_viewport_window_template = {
    -1,
    -1,
    300,
    268,
    WCLS_EXTRA_VIEWPORT,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_PIN_BOX | WTPL_SIZABLE,
    _second_viewport_widgets,
    SecondViewportWndProc,
};

static ViewportWindowData &ViewOf(GuiWindow *w)
{
	return WindowData<ViewportWindowData>(w);
}

/**
 * The scroll position that puts the middle of a view of @p vw x @p vh virtual pixels where the middle of one of
 * @p mw x @p mh scrolled to (x, y) is: both views then share their middle.
 */
static void ShareMiddle(int32 x, int32 y, int mw, int mh, int vw, int vh, int32 *out_x, int32 *out_y)
{
	*out_x = x + (mw - vw) / 2;
	*out_y = y + (mh - vh) / 2;
}

static void SecondViewportWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_OPENED:
		/* A new view starts at the closest zoom. */
		SetWidgetDisabled(w, EVW_ZOOM_IN, true);
		break;
	case WEV_REDRAW:
		// Window numbers start at 0, the captions at 1.
		SetDParam(0, w->window_number + 1);
		DrawWindowWidgets(w);
		PaintWindowViewport(w);
		break;
	case WEV_CLICK: {
		GuiWindow *main = LookupWindow(WCLS_MAIN_VIEW, 0);
		MapViewport *vp = w->viewport;
		switch (e->widget) {
		case EVW_ZOOM_IN:
			DoZoomInOutWindow(0, w);
			break;
		case EVW_ZOOM_OUT:
			DoZoomInOutWindow(1, w);
			break;
		case EVW_TO_MAIN:
			if (main == nullptr || main->viewport == nullptr || vp == nullptr) break;
			// This view is the source and the main view the target. From a 294 x 214 view scrolled
			// to (1000, 1000), an 800 x 600 main view goes to 1000 + (294 - 800) / 2 = 747 and
			// 1000 + (214 - 600) / 2 = 807.
			ShareMiddle(ViewOf(w).scroll_x, ViewOf(w).scroll_y, vp->virtual_width, vp->virtual_height, main->viewport->virtual_width,
			            main->viewport->virtual_height, &ViewOf(main).scroll_x, &ViewOf(main).scroll_y);
			break;
		case EVW_FROM_MAIN:
			if (main == nullptr || main->viewport == nullptr || vp == nullptr) break;
			ShareMiddle(ViewOf(main).scroll_x, ViewOf(main).scroll_y, main->viewport->virtual_width, main->viewport->virtual_height,
			            vp->virtual_width, vp->virtual_height, &ViewOf(w).scroll_x, &ViewOf(w).scroll_y);
			break;
		default:
			break;
		}
		break;
	}
	case WEV_USER_MESSAGE:
		/* The zoom message of DoZoomInOutWindow goes to the whole class; only this window's own counts. */
		if ((uint32)e->p1 == w->window_number && w->viewport != nullptr) UpdateZoomButtons(w, w->viewport, EVW_ZOOM_IN, EVW_ZOOM_OUT);
		break;
	case WEV_RESIZED:
		if (MapViewport *vp = w->viewport; vp != nullptr) {
			vp->width += e->dx;
			vp->height += e->dy;
			// The virtual size must follow the pixel size, or ShareMiddle would work out a wrong
			// middle. At zoom 1 a view widened from 294 to 304 pixels covers 608 virtual pixels.
			vp->virtual_width = vp->width << vp->zoom;
			vp->virtual_height = vp->height << vp->zoom;
		}
		break;
	case WEV_VIEW_SCROLL: {
		const MapViewport *vp = ViewportUnderPoint(w, _cursor_state.pos_x, _cursor_state.pos_y);
		// Without a viewport under the cursor there is no zoom to scale by, so the drag ends here.
		if (vp == nullptr) {
			_cursor_state.fix_at = 0;
			_viewport_drag_active = 0;
			break;
		}
		// The movement comes in screen pixels but the scroll position is in virtual ones: 5 pixels
		// at zoom 2 scroll by 20.
		ViewOf(w).scroll_x += e->dx << vp->zoom;
		ViewOf(w).scroll_y += e->dy << vp->zoom;
		break;
	}
	case WEV_WHEEL:
		ZoomInOrOutToCursorWindow(e->steps < 0, w);
		break;
	default:
		break;
	}
}

void OpenSecondViewportWindow()
{
	// Takes the lowest free number: with 0 and 2 open, the new window gets 1.
	uint n = 0;
	while (LookupWindow(WCLS_EXTRA_VIEWPORT, n) != nullptr)
		n++;
	GuiWindow *w = OpenWindowOnce(&_second_viewport_window_template, n);
	if (w == nullptr) return;
	w->min_width = w->width;
	w->min_height = w->height;
	// The view lies one pixel inside the sunken frame: 3-296 within 2-297 across, 17-230 within
	// 16-231 down.
	AssignWindowViewport(w, 3, 17, 294, 214, 0, 0);
	const GuiWindow *main = LookupWindow(WCLS_MAIN_VIEW, 0);
	if (w->viewport == nullptr || main == nullptr || main->viewport == nullptr) return;
	ViewportWindowData &d = ViewOf(w);
	const ViewportWindowData &m = WindowData<ViewportWindowData>(const_cast<GuiWindow *>(main));
	// 294 and 214 repeat the size given to AssignWindowViewport and must change with it.
	ShareMiddle(m.scroll_x, m.scroll_y, main->viewport->virtual_width, main->viewport->virtual_height, 294, 214, &d.scroll_x, &d.scroll_y);
	w->viewport->virtual_left = d.scroll_x;
	w->viewport->virtual_top = d.scroll_y;
}

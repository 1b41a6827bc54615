/** @file misc_gui.cpp The small message windows: error box, cost texts, tooltips, the yes/no query and the text query. */
#include "window/misc_gui.h"

#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/face.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "platform/os_unix.h"
#include "strings/string_utils.h"
#include "table/strings.h"
#include "window/input.h"
#include "window/textbuf.h"
#include "window/texteff.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Each kind of window here exists once at a time: opening one closes its predecessor. The error
// box keeps its texts and a copy of the string parameters in _error_box, while the other windows
// keep their state in their window data. The two queries remember their parent by class and
// number, look it up again when needed and close once it is gone. A yes/no answer goes to a
// callback. A text is edited in the shared _edit_str_buf and reaches the parent as an event, with
// a cancel event for the other ways out.
static constexpr StringId STR_VOID = STR_0006_NAME_OF_A_VOID;
static constexpr StringId STR_MESSAGE = STR_0094_MESSAGE;
static constexpr StringId STR_MESSAGE_FROM_COMPANY = STR_0095_MESSAGE_FROM_ANOTHER_COMPANY;
static constexpr StringId STR_CLOSE_BOX = STR_009D_X;
static constexpr StringId STR_OWNED_BY = STR_0112_OWNED_BY;
static constexpr StringId STR_CAPTION = STR_0105_SHOWS_THE_CAPTION;
static constexpr StringId STR_NO_CANCEL = STR_0106_CANCEL;
static constexpr StringId STR_YES_OK = STR_0107_OK;
static constexpr StringId STR_TOOLTIP_CLOSE = STR_01AB_CLOSE_THE_WINDOW;
static constexpr StringId STR_TOOLTIP_TITLE = STR_01AC_DRAG_TO_MOVE_THE;
static constexpr StringId STR_COST_TEXT = STR_0801_RISING_COST_TEXT_OVER;
static constexpr StringId STR_INCOME_TEXT = STR_0803_RISING_INCOME_TEXT;
static constexpr StringId STR_TRANSFER_TEXT = STR_0805_TRANSFER;
static constexpr StringId STR_ESTIMATED_COST = STR_0806_ESTIMATED_COST;
static constexpr StringId STR_ESTIMATED_INCOME = STR_0807_ESTIMATED_INCOME;
// Marks an absent text; an error box with this message shows its heading alone.
static constexpr StringId STR_NONE = 0xFFFF;

/* ---------------------------------------------------------------------------------------------------------------
 * Error box.
 * ------------------------------------------------------------------------------------------------------------- */

ErrorBoxState _error_box;

// Widget edges are inclusive: 0 to 239 and 0 to 45 make the 240 by 46 window that ShowErrorBox
// opens. Change both together.
static constexpr GuiWidget _errmsg_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 4, 0, 10, 0, 13, STR_CLOSE_BOX, STR_TOOLTIP_CLOSE},
    {GW_TITLE_BAR, 0, 4, 11, 239, 0, 13, STR_MESSAGE, STR_TOOLTIP_TITLE},
    {GW_PLAIN_PANEL, 0, 4, 0, 239, 14, 45, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Layout with a face, 334 by 137. ErrorBoxWndProc recognises it by this array's address.
static constexpr GuiWidget _errmsg_face_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 4, 0, 10, 0, 13, STR_CLOSE_BOX, STR_TOOLTIP_CLOSE},
    {GW_TITLE_BAR, 0, 4, 11, 333, 0, 13, STR_MESSAGE_FROM_COMPANY, STR_TOOLTIP_TITLE},
    {GW_PLAIN_PANEL, 0, 4, 0, 333, 14, 136, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// String parameters are global and other texts overwrite them, so the saved set is put back before
// the box is drawn.
static void RestoreErrorParams()
{
	memcpy(_decode_parameters, _error_box.params, sizeof(_error_box.params));
}

static void ErrorBoxWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW: {
		RestoreErrorParams();
		DrawWindowWidgets(w);
		// Put back once more, so the texts below start from the saved values whatever drawing the
		// widgets did to them.
		RestoreErrorParams();
		const bool message = _error_box.message != STR_NONE;
		if (w->template_widgets == _errmsg_face_widgets) {
			// The index is in range because ShowErrorBox picks the face layout only for a third
			// parameter below MAX_PLAYERS.
			const PlayerRecord *p = GetPlayer((Owner)_error_box.params[2]);
			DrawPresidentFace(p->face, p->colour, 2, 16);
			DrawTextWrappedCentred(214, message ? 45 : 65, _error_box.heading, 238);
			if (message) DrawTextWrappedCentred(214, 90, _error_box.message, 238);
		} else {
			// A heading alone sits lower, at 25 instead of 15, to fill the space of the missing
			// message.
			DrawTextWrappedCentred(120, message ? 15 : 25, _error_box.heading, 238);
			if (message) DrawTextWrappedCentred(120, 30, _error_box.message, 238);
		}
		break;
	}
	case WEV_EVERY_FRAME:
		if (_right_button_down) CloseWindow(w);
		break;
	case WEV_EVERY_100_FRAMES:
		// Counts down once per event: a lifetime of 3 closes the box on the third. The test for
		// zero comes first so that the decrement cannot wrap.
		if (_error_box.lifetime == 0 || --_error_box.lifetime == 0) CloseWindow(w);
		break;
	case WEV_KEY:
		if (e->keycode == WKC_SPACE) {
			e->pass_on = 0;
			CloseWindow(w);
		}
		break;
	case WEV_CLOSING:
		// Runs however the box is closed, also when ShowErrorBox replaces it with a new one.
		SetErrorMarkerTile(0);
		_mode_switch_error = STR_NONE;
		break;
	default:
		break;
	}
}

/** Where a world point appears on the screen in the main view; false without a main view. */
static bool ProjectToMainView(int x, int y, int *sx, int *sy)
{
	const GuiWindow *w = LookupWindow(WCLS_MAIN_VIEW, 0);
	if (w == nullptr || w->viewport == nullptr) return false;
	const MapViewport *vp = w->viewport;
	// The ground height enters the vertical position. Distances from the view's corner are then
	// shifted by the zoom: 300 map pixels at zoom 1 are 150 on the screen.
	const int z = (int)GetPointZ((uint)x, (uint)y);
	*sx = vp->left + ((RemapX(x, y) - vp->virtual_left) >> vp->zoom);
	*sy = vp->top + ((RemapY(x, y, z) - vp->virtual_top) >> vp->zoom);
	return true;
}

void ShowErrorBox(StringId message, StringId heading, int x, int y)
{
	// The old box goes before _error_box is refilled, so its closing step runs while its own data
	// is still in place.
	CloseWindowByKey(WCLS_ERROR_BOX, 0);
	_error_box.heading = heading == 0 ? STR_VOID : heading;
	_error_box.message = message;
	// Saved now because the box is drawn later, when the global parameters may belong to another
	// text. Callers must set them before this call.
	memcpy(_error_box.params, _decode_parameters, sizeof(_error_box.params));

	_error_box.lifetime = _patch_settings.errmsg_duration;
	// A duration of 0 turns error boxes off; the previous box has been closed all the same.
	if (_error_box.lifetime == 0) return;

	const int sw = _screen.width, sh = _screen.height;
	int sx = 0, sy = 0;
	/* A point outside the map, or no main view to show it in (an autoexec line, a mode switch): the box is centred. */
	const bool point = (x != 0 || y != 0) && x >= 0 && y >= 0 && (uint)x < MapSizeX() * TILE_SIZE && (uint)y < MapSizeY() * TILE_SIZE &&
	                   ProjectToMainView(x, y, &sx, &sy);

	const GuiWidget *widgets;
	int left, top, width, height;
	// The face needs a valid company in the third parameter; without one the plain box is used.
	if (message == STR_OWNED_BY && _error_box.params[2] < MAX_PLAYERS) {
		widgets = _errmsg_face_widgets;
		width = 334;
		height = 137;
		if (point) {
			// Centred on the point but kept on the screen: with a width of 640, a point at 400
			// gives 233, while one at 600 would give 433 and is held at 306. The top stays at 22
			// or lower down.
			left = sx - 167 < 1 ? 0 : std::min(sx - 167, sw - 334);
			top = sy - 68 <= 22 ? 22 : std::min(sy - 68, sh - 137);
		} else {
			left = (sw - 334) >> 1;
			top = (sh - 137) >> 1;
		}
	} else {
		widgets = _errmsg_widgets;
		width = 240;
		height = 46;
		if (point) {
			// The plain box goes to the side away from the point so as not to cover it. On a 640
			// by 480 screen a point at (100, 100) puts it at (380, 400), one at (500, 300) at (20,
			// 100).
			left = sx < (sw >> 1) ? sw - 260 : 20;
			top = sy < (sh >> 1) ? sh - 80 : 100;
		} else {
			left = (sw - 240) >> 1;
			top = (sh - 46) >> 1;
		}
	}
	GuiWindow *w = OpenWindowAt(left, top, width, height, ErrorBoxWndProc, WCLS_ERROR_BOX, widgets);
	// Set by hand, as this window is not opened from a template.
	w->template_flags = WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS;
}

void ReportCommandEstimate(int32 cost, int x, int y)
{
	// The amount is shown without its sign, which the heading expresses instead: -500 becomes an
	// estimated income of 500. It has to be set before ShowErrorBox copies the parameters.
	SetDParam(0, (uint32)std::abs(cost));
	ShowErrorBox(STR_NONE, cost < 0 ? STR_ESTIMATED_INCOME : STR_ESTIMATED_COST, x, y);
}

// Takes a world position and projects it, so the text is placed in map pixels and not in screen
// pixels.
static void ShowMoneyText(StringId str, int32 amount, int x, int y, int z)
{
	SetDParam(0, (uint32)std::abs(amount));
	AddFloatingText(str, RemapX(x, y), RemapY(x, y, z), 592);
}

void ShowFloatingCostText(int32 cost, int x, int y, int z)
{
	ShowMoneyText(cost < 0 ? STR_INCOME_TEXT : STR_COST_TEXT, cost, x, y, z);
}

// Both signs use the same text here, so a negative amount looks like a positive one.
void ShowFloatingTransferText(int32 amount, int x, int y, int z)
{
	ShowMoneyText(STR_TRANSFER_TEXT, amount, x, y, z);
}

/* ---------------------------------------------------------------------------------------------------------------
 * Tooltips.
 * ------------------------------------------------------------------------------------------------------------- */


static constexpr GuiWidget _tooltip_widgets[] = {
    {GW_PLAIN_PANEL, 0, 14, 0, 199, 0, 31, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static void TooltipWndProc(GuiWindow *w, GuiEvent *e)
{
	const TooltipData &d = WindowData<TooltipData>(w);
	switch (e->kind) {
	case WEV_REDRAW:
		GfxFillRect(0, 0, w->width - 1, w->height - 1, 0);
		// One pixel smaller on each side, which leaves the first fill visible as a frame.
		GfxFillRect(1, 1, w->width - 2, w->height - 2, 68);
		// Set again at each redraw, since other texts have used the global parameters in the
		// meantime.
		for (uint i = 0; i < d.count; i++)
			SetDParam(i, d.params[i]);
		DrawTextWrappedCentred(w->width / 2, w->height / 2 - 5, d.string, 197);
		break;
	case WEV_EVERY_FRAME:
		/* A measurement follows a left-button drag; any other tooltip the right button that asked for it. */
		if (d.count == 0 ? !_right_button_down : !_left_button_down) CloseWindow(w);
		break;
	default:
		break;
	}
}

void ShowTooltipWindow(uint16 string, uint count, const uint32 *params)
{
	CloseWindowByKey(WCLS_TOOLTIP, 0);
	// String 0 just removes the current tooltip.
	if (string == 0) return;
	// Tooltips with parameters are measurements and obey their own setting; plain ones are shown
	// regardless.
	if (count > 0 && !_patch_settings.measure_tooltip) return;
	// Limits the count to what TooltipData can hold. With a count of 0 params is never read and
	// may be null.
	count = std::min(count, MAX_TOOLTIP_PARAMS);
	for (uint i = 0; i < count; i++)
		SetDParam(i, params[i]);

	char buf[512];
	// Formatted here for its size alone; the window formats the text anew when it is drawn.
	GetString(buf, string, lastof(buf));
	TextDimension dim = MeasureText(buf);
	int w = dim.width + 6, h = dim.height + 4;
	int half;
	if (w > 200) {
		// Wide texts wrap, so height is added for the extra lines: a text 400 wide gives 402 / 176
		// = 2 lines, or 20 pixels, and the width is held at 200.
		h += ((dim.width + 2) / 176) * 10;
		w = 200;
		half = 100;
	} else {
		half = w / 2;
	}

	const CursorState &c = _cursor_state;
	int y = std::clamp(c.pos_y + c.offs_y + c.size_y + 5, 22, _screen.height - 12);
	// Too low for the space below the cursor, the tooltip moves above it.
	if (y + h > _screen.height - 12) y = c.pos_y + c.offs_y - h - 5;
	// Centred on the cursor and kept on the screen: with a width of 640, a tooltip 200 wide at
	// cursor 600 starts at 440, not 500.
	int x = std::max(0, std::min(c.pos_x - half, _screen.width - w));

	GuiWindow *tw = OpenWindowAt(x, y, w, h, TooltipWndProc, WCLS_TOOLTIP, _tooltip_widgets);
	TooltipData &d = WindowData<TooltipData>(tw);
	d.string = string;
	d.count = (uint8)count;
	// Copied, so the caller's array need not outlive this call.
	for (uint i = 0; i < count; i++)
		d.params[i] = params[i];
	SetWindowFlash(tw, 0);
	// The panel's last column and row are inclusive, hence the minus 1; without this it would keep
	// the size in the widget list.
	tw->widgets[0].right = (uint16)(w - 1);
	tw->widgets[0].bottom = (uint16)(h - 1);
}

/* ---------------------------------------------------------------------------------------------------------------
 * Yes/no query.
 * ------------------------------------------------------------------------------------------------------------- */

struct ConfirmQueryData {
	StringId caption;
	StringId message;
	// The parent is kept by class and number, so a closed parent is noticed without holding a
	// stale pointer.
	uint8 parent_class;
	uint32 parent_number;
	// May be null; the answer is then dropped.
	ConfirmQueryProc *proc;
	// Set once the answer is given or about to be, so that closing does not give a second one.
	uint8 answered;
};

// The window procedure tests positions in this list: 3 is the no button, 4 the yes button.
static constexpr GuiWidget _yes_no_query_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 4, 0, 10, 0, 13, STR_CLOSE_BOX, STR_TOOLTIP_CLOSE},
    {GW_TITLE_BAR, 0, 4, 11, 179, 0, 13, STR_CAPTION, STR_TOOLTIP_TITLE},
    {GW_PLAIN_PANEL, 0, 4, 0, 179, 14, 91, 0, 0},
    {GW_TEXT_BUTTON, 0, 12, 25, 84, 72, 83, STR_NO_CANCEL, 0},
    {GW_TEXT_BUTTON, 0, 12, 95, 154, 72, 83, STR_YES_OK, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static void YesNoQueryWndProc(GuiWindow *w, GuiEvent *e)
{
	ConfirmQueryData &d = WindowData<ConfirmQueryData>(w);
	switch (e->kind) {
	case WEV_REDRAW:
		SetDParam(0, d.caption);
		DrawWindowWidgets(w);
		DrawTextWrappedCentred(90, 38, d.message, 178);
		break;
	case WEV_CLICK:
		if (e->widget == 3 || e->widget == 4) {
			/* The answer is given once, after the query is gone: the procedure may close every window. */
			ConfirmQueryProc *proc = d.proc;
			// Set before CloseWindow, because the closing event would otherwise answer no ahead of
			// the real answer.
			d.answered = 1;
			CloseWindow(w);
			// Uses the local copy of the procedure, as the window's data must not be touched after
			// closing.
			if (proc != nullptr) proc(e->widget == 4);
		}
		break;
	case WEV_EVERY_FRAME:
		if (LookupWindow(d.parent_class, d.parent_number) == nullptr) CloseWindow(w);
		break;
	case WEV_CLOSING:
		// Closing by other means, such as the title bar or a vanished parent, counts as no.
		if (!d.answered) {
			d.answered = 1;
			if (d.proc != nullptr) d.proc(false);
		}
		break;
	default:
		break;
	}
}

static constexpr WindowTemplate _yes_no_query_template = {
    -2,
    -2,
    180,
    92,
    WCLS_YES_NO_QUERY,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _yes_no_query_widgets,
    YesNoQueryWndProc,
};

void OpenConfirmQuery(StringId caption, StringId message, uint8 parent_class, uint32 parent_number, ConfirmQueryProc *proc)
{
	// An earlier unanswered query is told no here, before the new one exists.
	CloseWindowClass(WCLS_YES_NO_QUERY);
	GuiWindow *w = OpenWindowFromTemplate(&_yes_no_query_template);
	ConfirmQueryData &d = WindowData<ConfirmQueryData>(w);
	d.caption = caption;
	d.message = message;
	d.parent_class = parent_class;
	d.parent_number = parent_number;
	d.proc = proc;
	d.answered = 0;
}

/* ---------------------------------------------------------------------------------------------------------------
 * Edit box and text query.
 * ------------------------------------------------------------------------------------------------------------- */

char _edit_str_buf[64];
// Starting text of the query, kept to tell whether the user changed anything.
static char _orig_str_buf[64];

// This query's own bit in _text_input_active; setting and clearing it leaves the other bits alone.
static constexpr uint8 TEXT_INPUT_QUERY = 0x02;

void PaintEditBox(GuiWindow *w, const TextBuffer *tb, uint widget)
{
	const GuiWidget &wi = w->widgets[widget];
	DrawPixelInfo dpi;
	// If no drawing area results, the field is skipped, background included.
	if (!FillDrawPixelInfo(&dpi, wi.left + 4, wi.top + 1, wi.right - wi.left - 4, wi.bottom - wi.top - 1)) return;
	GfxFillRect(wi.left + 1, wi.top + 1, wi.right - 1, wi.bottom - 1, 215);

	DrawPixelInfo *old = _target_dpi;
	// Text is now clipped to the field and placed relative to it. The old target must be put back
	// at the end, or later drawing would land in the field.
	_target_dpi = &dpi;
	/* A long text scrolls so that its end stays 10 pixels inside the field, but never past the caret. */
	int delta = std::min(0, wi.right - wi.left - tb->width - 10);
	// For a field 255 wide and a text 300 wide, delta is -55. A caret at 30 would then be at -25,
	// so delta becomes -30 and the caret shows at the left edge.
	if (tb->caret_x + delta < 0) delta = -tb->caret_x;
	DrawRawText(tb->data, delta, 0, 8);
	if (tb->caret_visible) DrawRawText("_", delta + tb->caret_x, 0, 12);
	_target_dpi = old;
}

// Returns 0 to go on editing, 1 to confirm and 2 to cancel; closing is left to the caller. The key
// counts as used unless the end of the function says otherwise, and the field is redrawn only when
// something changed.
int EditBoxKeyPress(GuiWindow *w, TextBuffer *tb, uint widget, GuiEvent *e, uint8 filter)
{
	e->pass_on = 0;
	switch (e->keycode) {
	case WKC_ESC:
		return 2;
	case WKC_BACKSPACE:
	case WKC_DELETE:
		if (RemoveCharAtCaret(tb, e->keycode == WKC_BACKSPACE)) MarkWidgetDirty(w, widget);
		return 0;
	case WKC_END:
	case WKC_HOME:
	case WKC_LEFT:
	case WKC_RIGHT:
		if (StepTextCaret(tb, e->keycode)) MarkWidgetDirty(w, widget);
		return 0;
	case WKC_RETURN:
	case WKC_NUM_ENTER:
		return 1;
	case KEYMOD_CTRL | 'U':
		EmptyTextBuffer(tb);
		MarkWidgetDirty(w, widget);
		return 0;
	case KEYMOD_CTRL | 'V':
		if (PasteFromClipboard()) MarkWidgetDirty(w, widget);
		return 0;
	default:
		break;
	}
	// A character that passes the filter is used up even if the buffer refuses it. One that fails
	// a filter other than 0 is swallowed too, and so triggers no hotkey.
	if (CharPassesFilter(e->character, filter)) {
		if (AddCharAtCaret(tb, e->character)) MarkWidgetDirty(w, widget);
	} else if (filter == 0) {
		e->pass_on = 1; // not a character for the box: perhaps a hotkey
	}
	return 0;
}

void RefreshEditBoxCaret(GuiWindow *w, TextBuffer *tb, uint widget)
{
	if (BlinkTextCaret(tb)) MarkWidgetDirty(w, widget);
}

struct TextQueryData {
	StringId caption;
	uint8 parent_class;
	uint32 parent_number;
	TextBuffer tb;
	const char *orig; ///< the starting text, or null when an unchanged text is reported too
	uint8 filter;
	// Tells the closing event that the text was confirmed, so the parent gets no cancel event.
	uint8 confirmed;
};

// Position of the edit field in _text_query_widgets.
static constexpr uint TEXT_QUERY_EDIT = 5;

static void ConfirmTextQuery(GuiWindow *w)
{
	TextQueryData &d = WindowData<TextQueryData>(w);
	// An unchanged text ends as a cancel: confirmed is still 0, so the parent hears
	// WEV_TEXT_CANCELLED.
	if (d.orig != nullptr && strcmp(d.tb.data, d.orig) == 0) {
		CloseWindow(w);
		return;
	}
	d.confirmed = 1;
	// Copied out because the window's data is gone after CloseWindow.
	const uint8 cls = d.parent_class;
	const uint32 number = d.parent_number;
	CloseWindow(w);
	// Looked up after the query has closed, so a parent that no longer exists is simply not told.
	GuiWindow *parent = LookupWindow(cls, number);
	if (parent == nullptr) return;
	GuiEvent te{};
	te.kind = WEV_TEXT_ENTERED;
	// Points at the shared buffer, not at a copy: the parent has to use the text before another
	// query overwrites it.
	te.text = _edit_str_buf;
	CallWindowProc(parent, &te);
}

static void TextQueryWndProc(GuiWindow *w, GuiEvent *e)
{
	TextQueryData &d = WindowData<TextQueryData>(w);
	switch (e->kind) {
	case WEV_OPENED:
		_text_input_active |= TEXT_INPUT_QUERY;
		// Cleared here, as ShowQueryString does not set it.
		d.confirmed = 0;
		break;
	case WEV_REDRAW:
		SetDParam(0, d.caption);
		DrawWindowWidgets(w);
		PaintEditBox(w, &d.tb, TEXT_QUERY_EDIT);
		break;
	case WEV_EVERY_FRAME:
		// Without a parent nobody can receive the text, so the query goes too.
		if (LookupWindow(d.parent_class, d.parent_number) == nullptr) {
			CloseWindow(w);
		} else {
			RefreshEditBoxCaret(w, &d.tb, TEXT_QUERY_EDIT);
		}
		break;
	case WEV_CLICK:
		if (e->widget == 3) {
			CloseWindow(w);
		} else if (e->widget == 4) {
			ConfirmTextQuery(w);
		}
		break;
	case WEV_KEY:
		switch (EditBoxKeyPress(w, &d.tb, TEXT_QUERY_EDIT, e, d.filter)) {
		case 1:
			ConfirmTextQuery(w);
			break;
		case 2:
			CloseWindow(w);
			break;
		default:
			break;
		}
		break;
	case WEV_CLOSING: {
		_text_input_active &= (uint8)~TEXT_INPUT_QUERY;
		if (d.confirmed) break;
		GuiWindow *parent = LookupWindow(d.parent_class, d.parent_number);
		if (parent != nullptr) SendBareWindowEvent(parent, WEV_TEXT_CANCELLED);
		break;
	}
	default:
		break;
	}
}

// Positions matter to the code: 3 cancels, 4 confirms, and 5 is the edit field lying inside panel
// 2.
static constexpr GuiWidget _text_query_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, STR_CLOSE_BOX, STR_TOOLTIP_CLOSE},
    {GW_TITLE_BAR, 0, 14, 11, 259, 0, 13, STR_CAPTION, STR_TOOLTIP_TITLE},
    {GW_PLAIN_PANEL, 0, 14, 0, 259, 14, 29, 0, 0},
    {GW_TEXT_BUTTON, 0, 14, 0, 129, 30, 41, STR_NO_CANCEL, 0},
    {GW_TEXT_BUTTON, 0, 14, 130, 259, 30, 41, STR_YES_OK, 0},
    {GW_PLAIN_PANEL, 0, 14, 2, 257, 16, 27, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The position centres the window on a 640 by 480 screen: (640 - 260) / 2 = 190 and (480 - 42) / 2
// = 219.
static constexpr WindowTemplate _text_query_template = {
    190, 219, 260, 42, WCLS_TEXT_QUERY, 0, WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS, _text_query_widgets, TextQueryWndProc,
};

/** Cuts a UTF-8 text to at most max bytes (terminator not counted), never inside a character. */
static void CutUtf8(char *text, size_t max)
{
	if (strlen(text) <= max) return;
	// Steps back while the byte at the cut continues a character. With max 29 and a two-byte
	// character in bytes 28 and 29, the cut moves to 28 and the whole character goes.
	char *p = text + max;
	while (p > text && ((uint8)*p & 0xC0) == 0x80)
		p--;
	*p = '\0';
}

void ShowQueryString(StringId initial, StringId caption, uint max_bytes, uint max_width, uint8 parent_class, uint32 parent_number,
                     uint8 filter)
{
	// max_bytes carries the QUERY_REPORT_UNCHANGED flag beside the size, so the flag is masked off
	// first. The size includes the terminator and must be below 64.
	const uint limit = max_bytes & ~QUERY_REPORT_UNCHANGED;
	assert(limit < lengthof(_edit_str_buf) && "realmaxlen < (sizeof(_edit_str_buf)/sizeof(_edit_str_buf[0]))");
	assert(limit > 0);

	// A query still open is cancelled, and its parent told, before the shared buffer gets the new
	// text.
	CloseWindowByKey(WCLS_TEXT_QUERY, 0);
	CloseWindowByKey(WCLS_FILE_DIALOG, 0);
	GuiWindow *w = OpenWindowFromTemplate(&_text_query_template);

	/* Formatted in full first: a long name must not overrun the edit buffer, and is cut at a character's start. */
	char text[512];
	GetString(text, initial, lastof(text));
	// One byte is left for the terminator: a limit of 30 keeps at most 29 bytes, so the copy below
	// fits.
	CutUtf8(text, limit - 1);
	strcpy(_edit_str_buf, text);

	TextQueryData &d = WindowData<TextQueryData>(w);
	if (max_bytes & QUERY_REPORT_UNCHANGED) {
		// Null switches off the comparison in ConfirmTextQuery, so an unchanged text is reported
		// as well.
		d.orig = nullptr;
	} else {
		strcpy(_orig_str_buf, _edit_str_buf);
		d.orig = _orig_str_buf;
	}
	SetWidgetLowered(w, TEXT_QUERY_EDIT, true);
	d.caption = caption;
	d.parent_class = parent_class;
	d.parent_number = parent_number;
	d.filter = filter;
	// Editing happens in _edit_str_buf itself, so the starting text must be in it by now and the
	// result can be read from it later.
	SetupTextBuffer(&d.tb, _edit_str_buf, (uint16)limit, (uint16)max_width);
}

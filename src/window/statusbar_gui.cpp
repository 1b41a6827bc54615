/** @file statusbar_gui.cpp The status bar: date, money, and in the middle a state message, the ticker or the company. */
#include "window/statusbar_gui.h"

#include "core/date.h"
#include "core/game_frame.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "strings/string_utils.h"
#include "table/strings.h"
#include "window/news.h"
#include "window/placement.h"
#include "window/window.h"

#include <cstring>

// Draws the bar and handles its events on the window's StatusBarData. The game tick scrolls the
// ticker and counts the reminder down, a user message sets the saving state, and a redraw picks
// one middle text from that data and the global pause, autosave and news state. OpenStatusBar
// chooses the layout by screen width; drawing then goes by the window's width, which
// FitStatusBarToScreen swaps together with the widgets.
static constexpr uint8 BAR_COLOUR = 14;
static constexpr uint16 BAR_TEXT = 16;
static constexpr uint16 TICKER_TEXT = 13;
static constexpr SpriteID SPR_NEW_MESSAGE = SPR_BLOT;

// The values index the widget arrays below, so both arrays must keep this order: clicks and
// MarkWidgetDirty go by index.
enum StatusBarWidget : uint {
	SBW_DATE = 0,
	SBW_MIDDLE = 1,
	SBW_MONEY = 2,
};

/* The bar of narrow screens. */
static const GuiWidget _status_bar_widgets[] = {
    {GW_PLAIN_PANEL, 0, BAR_COLOUR, 0, 90, 0, 11, 0, 0},
    {GW_PLAIN_PANEL | GW_PUSH_FLAG, 0, BAR_COLOUR, 91, 229, 0, 11, 0, STR_02CF_MESSAGES_CLICK_FOR_THE},
    {GW_PLAIN_PANEL | GW_PUSH_FLAG, 0, BAR_COLOUR, 229, 319, 0, 11, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
/* Screens 640 wide and wider: the texts stand at 70, 320 and 570, which a 320-wide bar could not hold. */
static const GuiWidget _status_bar_wide_widgets[] = {
    {GW_PLAIN_PANEL, 0, BAR_COLOUR, 0, 140, 0, 11, 0, 0},
    {GW_PLAIN_PANEL | GW_PUSH_FLAG, 0, BAR_COLOUR, 141, 499, 0, 11, 0, STR_02CF_MESSAGES_CLICK_FOR_THE},
    {GW_PLAIN_PANEL | GW_PUSH_FLAG, 0, BAR_COLOUR, 499, 639, 0, 11, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

const WindowTemplate _status_bar_template = {
    -2, -12, 320, 12, WCLS_STATUS_BAR, 0, WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_AUTO_RAISE, _status_bar_widgets, StatusBarWndProc,
};

/** Where the bar draws, by layout. */
struct StatusBarLayout {
	int width;
	int date_x, middle_x, money_x;
	int ticker_left, ticker_right; ///< the ticker's clip, inclusive
	int reminder_x;
	const GuiWidget *widgets;
};
static constexpr StatusBarLayout NARROW_LAYOUT = {320, 45, 160, 275, 95, 229, 219, _status_bar_widgets};
static constexpr StatusBarLayout WIDE_LAYOUT = {640, 70, 320, 570, 145, 499, 489, _status_bar_wide_widgets};

static const StatusBarLayout &LayoutForScreen()
{
	return _screen.width >= STATUS_BAR_WIDE_SCREEN ? WIDE_LAYOUT : NARROW_LAYOUT;
}

// Asks the window, not the screen: after a resolution change the texts must still match the old
// widgets until FitStatusBarToScreen has run.
static const StatusBarLayout &LayoutOf(const GuiWindow *w)
{
	return w->width >= WIDE_LAYOUT.width ? WIDE_LAYOUT : NARROW_LAYOUT;
}

void RedrawStatusBar()
{
	MarkWindowDirtyByKey(WCLS_STATUS_BAR, 0);
}

void FlattenTickerText(char *dst, const char *src, const char *last)
{
	char *d = dst;
	while (*src != '\0') {
		WChar c;
		size_t len = Utf8Decode(&c, src);
		// A length of 0 would leave src in place and loop forever.
		if (len == 0) break;
		src += len;
		if (c == '\n' || c == '\r') {
			for (int i = 0; i < 4 && d < last; i++)
				*d++ = ' ';
			continue;
		}
		if (c < 32 || (c >= 0xE000 && c <= 0xE1FF)) continue;
		// A character goes in whole or not at all; ending exactly at last is allowed, since last
		// itself then takes the terminator.
		if (d + Utf8CharLen(c) > last) break;
		d += Utf8PutChar(d, c);
	}
	*d = '\0';
}

/** Whether an item is being tickered: a ticker runs and no news window covers it. */
static bool IsTickerShown(const StatusBarData &d)
{
	// A custom item may have string 0, as its callback supplies the text when drawn.
	return d.ticker_pos > TICKER_OFF && LookupWindow(WCLS_NEWS, 0) == nullptr &&
	       (_statusbar_news_item.string != 0 || _statusbar_news_item.display_mode == NEWS_MODE_CUSTOM);
}

static void DrawTicker(GuiWindow *w, const StatusBarLayout &layout)
{
	StatusBarData &d = WindowData<StatusBarData>(w);
	const NewsEntry &item = _statusbar_news_item;
	uint16 string = item.string;
	if (item.display_mode == NEWS_MODE_CUSTOM) {
		NewsTextProc *proc = item.callback < lengthof(_news_text_procs) ? _news_text_procs[item.callback] : nullptr;
		string = proc != nullptr ? proc(&item) : 0;
	} else {
		for (uint i = 0; i < lengthof(item.params); i++)
			SetDParam(i, item.params[i]);
	}
	char formatted[512] = "";
	if (string != 0) GetString(formatted, string, lastof(formatted));
	/* Every line break grows to four spaces: the copy is bounded, not sized for the worst case. */
	char flat[512];
	FlattenTickerText(flat, formatted, lastof(flat));

	DrawPixelInfo clip;
	DrawPixelInfo *old = _target_dpi;
	if (!FillDrawPixelInfo(&clip, layout.ticker_left, 1, layout.ticker_right - layout.ticker_left + 1, 11)) return;
	_target_dpi = &clip;
	// x counts from the clip's left edge, so a start at 360 lies right of both clips (135 and 355
	// wide) and the text slides in.
	const int end = DrawRawText(flat, d.ticker_pos, 0, TICKER_TEXT);
	_target_dpi = old;
	// The text's right end has passed the clip's left edge, so drawing itself ends the ticker
	// here.
	if (end <= 0) d.ticker_pos = TICKER_OFF;
}

static void DrawStatusBar(GuiWindow *w)
{
	const StatusBarLayout &layout = LayoutOf(w);
	const StatusBarData &d = WindowData<StatusBarData>(w);
	DrawWindowWidgets(w);

	SetDParam(0, (uint32)_today);
	const bool long_date = _pause_counter != 0 || _patch_settings.status_long_date;
	DrawTextCentred(layout.date_x, 1, long_date ? STR_0091_DATE_LONG_FORM : STR_0090_STATUS_BAR_DATE_SHORT, BAR_TEXT);

	const bool company = IsValidPlayer(_interactive_player);
	if (company) {
		const PlayerRecord *p = GetPlayer(_interactive_player);
		// The 64-bit amount travels as low word, then high word; -1 becomes 0xFFFFFFFF twice.
		SetDParam(0, (uint32)(uint64)p->money64);
		SetDParam(1, (uint32)((uint64)p->money64 >> 32));
		DrawTextCentred(layout.money_x, 1, p->money64 < 0 ? STR_0005_COMPANY_MONEY_WHEN_NEGATIVE : STR_0004_COMPANY_MONEY, BAR_TEXT);
	}

	// The first match wins. Pause ranks above the ticker, which the tick handler also halts then,
	// so it carries on from the same place afterwards.
	if (d.saving != 0) {
		DrawTextCentred(layout.middle_x, 1, STR_0330_SAVING_GAME, BAR_TEXT);
	} else if (_autosave_due) {
		DrawTextCentred(layout.middle_x, 1, STR_032F_AUTOSAVING, BAR_TEXT);
	} else if (_pause_counter != 0) {
		DrawTextCentred(layout.middle_x, 1, STR_032B_PAUSED, BAR_TEXT);
	} else if (IsTickerShown(d)) {
		DrawTicker(w, layout);
	} else if (company) {
		const PlayerRecord *p = GetPlayer(_interactive_player);
		SetDParam(0, p->name_string);
		SetDParam(1, p->name_number);
		DrawTextCentred(layout.middle_x, 1, STR_02D3_THE_INTERACTIVE_COMPANY_S, BAR_TEXT);
	}

	if (d.reminder > 0) {
		DrawImage(SPR_NEW_MESSAGE | SPRITE_RECOLOUR_FLAG | (PALETTE_TO_RED << SPRITE_REMAP_SHIFT), layout.reminder_x, 2);
	}
}

void StatusBarWndProc(GuiWindow *w, GuiEvent *e)
{
	StatusBarData &d = WindowData<StatusBarData>(w);
	switch (e->kind) {
	case WEV_REDRAW:
		DrawStatusBar(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case SBW_MIDDLE:
			ShowLastNewsMessage();
			break;
		case SBW_MONEY:
			if (IsValidPlayer(_interactive_player)) OpenAccountsWindow(_interactive_player);
			break;
		case SBW_DATE:
			CancelPlacement();
			break;
		default:
			break;
		}
		break;
	case WEV_GAME_TICK:
		if (_pause_counter != 0) break;
		if (d.ticker_pos > TICKER_OFF) {
			// Also moves while a news window hides the ticker; from 360 it reaches -1280, which is
			// TICKER_OFF, after 820 ticks, so an undrawn ticker still ends.
			d.ticker_pos -= 2;
			MarkWidgetDirty(w, SBW_MIDDLE);
		}
		if (d.reminder > 0) {
			// The start value must be odd: 91 falls to 1 in 45 ticks, then to -1, and the next
			// tick's negative branch resets it to 0 and repaints the panel to erase the icon. An
			// even value would land on 0 and skip that repaint.
			d.reminder -= 2;
		} else if (d.reminder < 0) {
			d.reminder = 0;
			MarkWidgetDirty(w, SBW_MIDDLE);
		}
		break;
	case WEV_USER_MESSAGE:
		d.saving = (uint32)e->message;
		MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

GuiWindow *OpenStatusBar()
{
	const StatusBarLayout &layout = LayoutForScreen();
	WindowTemplate t = _status_bar_template;
	t.width = (int16)layout.width;
	t.widgets = layout.widgets;
	t.top = (int16)(_screen.height - 12);
	GuiWindow *w = LocalAllocateWindowDesc(&t, 0);
	StatusBarData &d = WindowData<StatusBarData>(w);
	// Zero would count as a running ticker, since it is greater than TICKER_OFF.
	d.ticker_pos = TICKER_OFF;
	SetWindowFlash(w, 0);
	return w;
}

void FitStatusBarToScreen()
{
	GuiWindow *w = LookupWindow(WCLS_STATUS_BAR, 0);
	if (w == nullptr) return;
	const StatusBarLayout &layout = LayoutForScreen();
	if (w->width == layout.width) return;
	// Marked at the old width first and again at the new one: going from 640 to 320, the right
	// half would otherwise keep stale pixels.
	MarkWindowDirty(w);
	w->width = layout.width;
	w->min_width = layout.width;
	w->template_widgets = layout.widgets;
	CopyWidgetsToWindow(w, layout.widgets);
	MarkWindowDirty(w);
}

/** @file news_gui.cpp The message history and the news settings windows. */
#include "window/news_gui.h"

#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/text.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/news.h"
#include "window/statusbar_gui.h"
#include "window/window.h"

#include <algorithm>
#include <cstring>

/* ---- Message history ---- */

enum NewsHistoryWidget : uint {
	// Position of the list panel in the widget table below; the two must change together.
	NHW_LIST = 3,
};

static const GuiWidget _news_history_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 13, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, GWF_MOVE_RIGHT, 13, 11, 387, 0, 13, STR_0460_MESSAGE_HISTORY, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, GWF_MOVE_LEFT | GWF_MOVE_RIGHT, 13, 388, 399, 0, 13, 0, STR_01AD_KEEP_THIS_WINDOW_OPEN},
    {GW_PLAIN_PANEL, GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM, 13, 0, 387, 14, 139, 0, STR_0461_CLICK_A_MESSAGE_TO},
    {GW_VSCROLL, GWF_MOVE_LEFT | GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM, 13, 388, 399, 14, 127, 0, STR_01B3_SCROLL_THE_LIST},
    {GW_SIZE_GRIP, GWF_MOVE_LEFT | GWF_MOVE_RIGHT | GWF_MOVE_TOP | GWF_MOVE_BOTTOM, 13, 388, 399, 128, 139, 0, STR_01AE_DRAG_TO_RESIZE},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

const WindowTemplate _news_history_template = {
    10,
    44,
    400,
    140,
    WCLS_NEWS_HISTORY,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_PIN_BOX | WTPL_SIZABLE,
    _news_history_widgets,
    NewsHistoryWndProc,
};

static constexpr int HISTORY_ROW_HEIGHT = 12;
// Ten rows of 12 pixels from here cover y 19 to 138, which just fits the panel ending at 139.
static constexpr int HISTORY_FIRST_ROW = 19;

// A custom item's procedure sets the string parameters itself and returns the string; for other
// items the saved parameters are loaded here. Either way the shared parameters are overwritten, so
// a caller must draw text that depends on its own parameters first.
void GetNewsItemLine(const NewsEntry *item, char *flat, const char *flat_last)
{
	uint16 string = item->string;
	if (item->display_mode == NEWS_MODE_CUSTOM) {
		// An unknown callback gives string 0, which leaves the line empty.
		string = item->callback < lengthof(_news_text_procs) ? _news_text_procs[item->callback](item) : 0;
	} else {
		for (uint i = 0; i < lengthof(item->params); i++)
			SetDParam(i, item->params[i]);
	}
	char formatted[512] = "";
	if (string != 0) GetString(formatted, string, lastof(formatted));
	FlattenTickerText(flat, formatted, flat_last);
}

static void DrawNewsHistory(GuiWindow *w)
{
	// The count is set again on each redraw, before the rows are worked out from the scroll
	// position.
	SetVerticalScrollItems(w, _total_news);
	DrawWindowWidgets(w);
	const uint rows = std::min<uint>(_total_news, w->vscroll.visible);
	int y = HISTORY_FIRST_ROW;
	for (uint r = w->vscroll.first; r < w->vscroll.first + rows; r++, y += HISTORY_ROW_HEIGHT) {
		const uint8 index = NewsHistoryIndex(r);
		/* The ring may have shrunk under the scroll position. */
		if (index == NEWS_NONE) continue;
		const NewsEntry *item = &_news_ring[index];
		// The date must be drawn before GetNewsItemLine runs, because that call replaces parameter
		// 0.
		SetDParam(0, item->date);
		DrawText(4, y, STR_B096_DATE_OF_A_ROW, 12);
		char flat[512];
		GetNewsItemLine(item, flat, lastof(flat));
		// The text starts at x 82, so a width of w->width - 95 ends it at the panel's right edge:
		// 82 + 305 = 387 in a window 400 wide. It grows with the window.
		DrawRawTextTruncated(flat, 82, y, 12, w->width - 95);
	}
}

void NewsHistoryWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawNewsHistory(w);
		break;
	case WEV_CLICK:
		if (e->widget == NHW_LIST) {
			// Rows count from the newest item. With the list scrolled to 4, a click at y 45 gives
			// 4 + (45 - 19) / 12 = 6, the seventh newest. The few pixels above the first row
			// divide to 0 and count as that row.
			const int row = (int)w->vscroll.first + (e->y - HISTORY_FIRST_ROW) / HISTORY_ROW_HEIGHT;
			if (row < 0) break;
			const uint8 index = NewsHistoryIndex((uint)row);
			// A click below the last item finds NEWS_NONE and does nothing.
			if (index != NEWS_NONE) ShowNewsItem(index);
		}
		break;
	case WEV_RESIZED:
		// Height changes in steps of one row, so the division leaves no remainder. The lower bound
		// keeps a negative count from wrapping in the unsigned field.
		w->vscroll.visible = (uint16)std::max(0, (int)w->vscroll.visible + e->dy / HISTORY_ROW_HEIGHT);
		break;
	default:
		break;
	}
}

void OpenNewsHistory()
{
	CloseWindowByKey(WCLS_NEWS_HISTORY, 0);
	GuiWindow *w = OpenWindowFromTemplate(&_news_history_template);
	// Matches the template's height of 140; a different height there needs a different count here.
	w->vscroll.visible = 10;
	SetVerticalScrollItems(w, _total_news);
	w->min_width = 200;
	// Six rows of 12 may be taken away, which leaves four.
	w->min_height = w->height - 72;
	w->resize_step_x = 1;
	w->resize_step_y = HISTORY_ROW_HEIGHT;
	MarkWindowDirty(w);
}

/* ---- News settings ---- */

enum NewsSettingsWidget : uint {
	NSW_PANEL = 2,
	// Two arrows per topic: topic k has its left arrow at 3 + 2k and its right one at 4 + 2k, so
	// left arrows have odd numbers. The click handler relies on this.
	NSW_FIRST_ARROW = 3,
	NSW_LAST_ARROW = 22,
	NSW_ALL_VALUE = 23,
	NSW_ALL_BUTTON = 24,
	NSW_SOUND = 25,
};

// Expands to the two arrows of row k, 12 pixels below those of the row before. Row 9 ends at y
// 145, the lower bound of the click test on the value boxes.
#define NEWS_SETTINGS_ROW(k)                                                                                                               \
	{GW_ICON_BUTTON | GW_PUSH_FLAG, 0, 3, 4, 12, 26 + 12 * (k), 37 + 12 * (k), SPR_ARROW_LEFT, STR_01B4_CHANGE_HOW_THIS_KIND},             \
	{                                                                                                                                      \
		GW_ICON_BUTTON | GW_PUSH_FLAG, 0, 3, 90, 98, 26 + 12 * (k), 37 + 12 * (k), SPR_ARROW_RIGHT, STR_01B4_CHANGE_HOW_THIS_KIND          \
	}

static const GuiWidget _news_settings_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 13, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, 13, 11, 409, 0, 13, STR_0224_MESSAGE_SETTINGS, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, 13, 0, 409, 14, 184, 0, 0},
    NEWS_SETTINGS_ROW(0),
    NEWS_SETTINGS_ROW(1),
    NEWS_SETTINGS_ROW(2),
    NEWS_SETTINGS_ROW(3),
    NEWS_SETTINGS_ROW(4),
    NEWS_SETTINGS_ROW(5),
    NEWS_SETTINGS_ROW(6),
    NEWS_SETTINGS_ROW(7),
    NEWS_SETTINGS_ROW(8),
    NEWS_SETTINGS_ROW(9),
    {GW_PLAIN_PANEL, 0, 3, 4, 86, 154, 165, 0, 0},
    {GW_TEXT_BUTTON, 0, 3, 87, 98, 154, 165, STR_0247_BRUSH_SIZE_DECREASE_BUTTON, 0},
    {GW_TEXT_BUTTON_TOGGLE, 0, 3, 4, 98, 166, 177, STR_02F0_SUMMARY_SOUND_OFF, 0},
    {GW_TEXT_LABEL, 0, 13, 0, 409, 13, 26, STR_0225_HOW_EACH_KIND_OF, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef NEWS_SETTINGS_ROW

const WindowTemplate _news_settings_template = {
    10,
    44,
    410,
    185,
    WCLS_SETTINGS_DIALOG,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE,
    _news_settings_widgets,
    NewsSettingsWndProc,
};

/** The value names, ended for the drop-down list. */
static const StringId _news_value_strings[] = {STR_02D0_OFF, STR_02D1_SUMMARY, STR_02D2_FULL, 0xFFFF};

// Disables the arrow that would lead out of the range: the left one at off, the right one at full.
static void SetNewsSettingButtons(GuiWindow *w, uint value, uint row)
{
	SetWidgetDisabled(w, NSW_FIRST_ARROW + 2 * row, value == 0);
	SetWidgetDisabled(w, NSW_FIRST_ARROW + 2 * row + 1, value == 2);
}

static void DrawNewsSettings(GuiWindow *w)
{
	const NewsSettingsData &d = WindowData<NewsSettingsData>(w);
	// A freshly opened window has the button up, so a sound that is switched on is shown here; the
	// click handler takes care of later changes.
	if (_news_ticker_sound) SetWidgetLowered(w, NSW_SOUND, true);
	DrawWindowWidgets(w);
	for (uint k = 0; k < NEWS_TOPIC_COUNT; k++) {
		const int y0 = 26 + 12 * (int)k;
		const bool pressed = (d.pressed_rows >> k) & 1;
		DrawBevelBox(13, y0, 89, y0 + 11, 3, pressed ? 0x20 : 0);
		// The text moves one pixel right and down with a pressed box.
		DrawTextCentred(51 + pressed, y0 + 1 + pressed, _news_value_strings[GetNewsDisplayValue(k)], 16);
		// The descriptions must stay consecutive in the string table, in the order of NewsTopic.
		DrawText(103, y0 + 1, STR_0226_ARRIVAL_OF_OUR_VEHICLES + k, 0);
	}
	// Shows the last choice made from the list, which starts as off in a new window and says
	// nothing about the single topics.
	DrawText(8, 155, _news_value_strings[d.all_value], 16);
	DrawText(103, 155, STR_0230_SET_ALL_MESSAGE_TYPES, 0);
	DrawText(103, 167, STR_0231_PLAY_A_SOUND_WITH, 0);
}

void NewsSettingsWndProc(GuiWindow *w, GuiEvent *e)
{
	NewsSettingsData &d = WindowData<NewsSettingsData>(w);
	switch (e->kind) {
	case WEV_OPENED:
		d.all_value = 0;
		d.pressed_rows = 0;
		for (uint k = 0; k < NEWS_TOPIC_COUNT; k++)
			SetNewsSettingButtons(w, GetNewsDisplayValue(k), k);
		break;
	case WEV_REDRAW:
		DrawNewsSettings(w);
		break;
	case WEV_CLICK:
		if (e->widget == NSW_PANEL) {
			// Limits the click to the value boxes between the arrows. It also bounds the row: y 27
			// gives 1 / 12 = 0 and y 145 gives 119 / 12 = 9, the last topic.
			if (e->x < 14 || e->x > 88 || e->y < 27 || e->y > 145) break;
			const uint k = (uint)(e->y - 26) / 12;
			// Steps from off to summary to full and back to off, unlike the arrows, which stop at
			// the ends.
			const uint value = (GetNewsDisplayValue(k) + 1) % 3;
			SetNewsSettingButtons(w, value, k);
			d.pressed_rows |= (uint16)(1 << k);
			// Starts a countdown of 5 in the window's flags; when it runs out, WEV_TIMER_EXPIRED
			// raises the boxes. A further click sets it to 5 again, so boxes pressed shortly after
			// one another come up together.
			w->flags = (uint16)((w->flags & ~WNDF_COUNTDOWN_BITS) | 5);
			SetNewsDisplayValue(k, value);
			MarkWindowDirty(w);
		} else if (e->widget >= (int)NSW_FIRST_ARROW && e->widget <= (int)NSW_LAST_ARROW) {
			// Widget 11 gives (11 - 3) / 2 = 4, the fifth topic, and being odd it decreases the
			// value.
			const uint k = (uint)(e->widget - NSW_FIRST_ARROW) / 2;
			const uint old = GetNewsDisplayValue(k);
			/* The arrows are disabled at the ends; the click is checked all the same. */
			const bool decrease = (e->widget & 1) != 0;
			if (decrease ? old == 0 : old == 2) break;
			const uint value = decrease ? old - 1 : old + 1;
			SetNewsSettingButtons(w, value, k);
			SetNewsDisplayValue(k, value);
			MarkWindowDirty(w);
		} else if (e->widget == (int)NSW_ALL_VALUE || e->widget == (int)NSW_ALL_BUTTON) {
			// Nothing is stored yet: the choice comes back as WEV_LIST_CHOSEN.
			OpenDropDownList(w, _news_value_strings, d.all_value, NSW_ALL_BUTTON, 0, 0);
		} else if (e->widget == (int)NSW_SOUND) {
			_news_ticker_sound = !_news_ticker_sound;
			SetWidgetLowered(w, NSW_SOUND, _news_ticker_sound);
			MarkWidgetDirty(w, NSW_SOUND);
		}
		break;
	case WEV_LIST_CHOSEN:
		// The list positions are the display values themselves, and SetNewsDisplayValue asserts on
		// anything above 2.
		if (e->item < 0 || e->item > 2) break;
		d.all_value = (int16)e->item;
		for (uint k = 0; k < NEWS_TOPIC_COUNT; k++) {
			SetNewsSettingButtons(w, (uint)e->item, k);
			SetNewsDisplayValue(k, (uint)e->item);
		}
		MarkWindowDirty(w);
		break;
	case WEV_TIMER_EXPIRED:
		d.pressed_rows = 0;
		MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

void OpenNewsSettings()
{
	// Another dialog of this class with number 0 is closed as well, not just an earlier copy of
	// this window.
	CloseWindowByKey(WCLS_SETTINGS_DIALOG, 0);
	OpenWindowFromTemplate(&_news_settings_template);
}

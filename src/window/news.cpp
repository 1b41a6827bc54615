/** @file news.cpp News: every subsystem reports through one ring; one loop presents the items one at a time. */
#include "window/news.h"

#include "core/date.h"
#include "core/game_frame.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "window/input.h"
#include "window/statusbar_gui.h"
#include "window/viewport.h"
#include "window/window.h"

#include <algorithm>
#include <cstring>

// Queues news in a ring of 30 slots and presents the items one at a time, as a window, a status
// bar ticker or a bare reminder. AddNewsItem fills the newest slot; RunNewsLoop, run once per game
// tick, waits for the current window or ticker to end and then has AdvanceToNextNews pick the next
// item. ShowNewsItem and ShowLastNewsMessage put an older item in front through
// _replayed_news_index. An open news window points straight into the ring, so DeleteVehicleNews,
// which shifts slots, must move that pointer along with the indices.
NewsEntry _news_ring[MAX_NEWS];
uint8 _total_news;
uint8 _oldest_news;
// While the ring holds items, they run from _oldest_news forward to _latest_news, wrapping after
// slot 29.
uint8 _latest_news = NEWS_NONE;
uint8 _shown_news_index = NEWS_NONE;
uint8 _replayed_news_index = NEWS_NONE;
NewsEntry _statusbar_news_item;

// In days, by NewsTopic. An item exactly as old as its limit is still presented.
const uint16 _news_topic_max_age[NEWS_TOPIC_COUNT] = {60, 60, 90, 60, 90, 30, 150, 30, 90, 180};
// By NewsTopic; 0 opens the window silently.
static constexpr SoundID _news_alert_sounds[NEWS_TOPIC_COUNT] = {27, 27, 0, 0, 0, 0, 28, 0, 0, 0};
static constexpr SoundID SND_TICKER = 20;

// The callback number indexes this table and the next one, so their entries must stay in the same
// order.
NewsTextProc *const _news_text_procs[5] = {
    GetNewTrainNewsText, GetNewRoadVehNewsText, GetNewShipNewsText, GetNewAircraftNewsText, GetNewsStringBankrupcy,
};
NewsDrawProc *const _news_draw_procs[5] = {
    DrawNewTrainNews, DrawNewRoadVehNews, DrawNewShipNews, DrawNewAircraftNews, DrawNewsBankrupcy,
};

static uint8 IncreaseIndex(uint8 i)
{
	assert(i != NEWS_NONE);
	return (uint8)((i + 1) % MAX_NEWS);
}

// MAX_NEWS is added first because the arithmetic is unsigned: slot 0 gives 29, while a bare 0 - 1
// would wrap round and leave 15 after the modulo.
static uint8 DecreaseIndex(uint8 i)
{
	assert(i != NEWS_NONE);
	return (uint8)((i + MAX_NEWS - 1) % MAX_NEWS);
}

// Each topic owns two bits, topic 3 for example bits 6 and 7. The pattern 3 is not a valid value
// and trips the assert.
uint GetNewsDisplayValue(uint topic)
{
	assert(topic < NEWS_TOPIC_COUNT && ((_news_display_opt >> (topic * 2)) & 3) <= 2);
	return (_news_display_opt >> (topic * 2)) & 3;
}

void SetNewsDisplayValue(uint topic, uint value)
{
	assert(topic < NEWS_TOPIC_COUNT && value <= 2);
	// The old bits are cleared first, since a plain OR of 2 onto a stored 1 would give 3.
	_news_display_opt = (_news_display_opt & ~(3U << (topic * 2))) | (value << (topic * 2));
}

// Counts back from the newest slot: with the newest in slot 2, n = 5 gives (2 + 30 - 5) % 30 = 27.
// On an empty ring the first test returns, so NEWS_NONE never enters the sum.
uint8 NewsHistoryIndex(uint n)
{
	if (n >= _total_news) return NEWS_NONE;
	return (uint8)((_latest_news + MAX_NEWS - n % MAX_NEWS) % MAX_NEWS);
}

/** The history window follows the ring's size. */
static void RefreshNewsHistory()
{
	GuiWindow *w = LookupWindow(WCLS_NEWS_HISTORY, 0);
	if (w == nullptr) return;
	SetVerticalScrollItems(w, _total_news);
	MarkWindowDirty(w);
}

/* ---- The news window ---- */

enum NewsWidget : uint {
	// The three widget tables below start with the body and then the close mark, so one click
	// handler serves them all.
	NWW_BODY = 0,
	NWW_CLOSE = 1,
};

static const GuiWidget _news_large_widgets[] = {
    {GW_PLAIN_PANEL, 0, 15, 0, 429, 0, 169, 0, 0},
    {GW_PLAIN_PANEL, 0, 15, 0, 10, 0, 11, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
static const GuiWidget _news_medium_widgets[] = {
    {GW_PLAIN_PANEL, 0, 15, 0, 429, 0, 129, 0, 0},
    {GW_PLAIN_PANEL, 0, 15, 0, 10, 0, 11, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
static const GuiWidget _news_compact_widgets[] = {
    {GW_PLAIN_PANEL, 0, 5, 0, 279, 14, 86, 0, 0},
    {GW_CLOSE_BUTTON, 0, 5, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, 5, 11, 279, 0, 13, STR_0104_NEWS, 0},
    {GW_SUNKEN_TEXT, 0, 5, 2, 277, 16, 64, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

/* The top is replaced by the screen's height: the window slides up from below the screen. */
const WindowTemplate _news_templates[3] = {
    {-2, 0, 430, 170, WCLS_NEWS, 0, WTPL_WIDGET_CLICKS, _news_large_widgets, NewsPopupWndProc},
    {-2, 0, 430, 130, WCLS_NEWS, 0, WTPL_WIDGET_CLICKS, _news_medium_widgets, NewsPopupWndProc},
    {-2, 0, 280, 87, WCLS_NEWS, 0, WTPL_WIDGET_CLICKS, _news_compact_widgets, NewsPopupWndProc},
};

/** Which template, and where its view lies, by display mode. */
struct NewsModeLayout {
	uint template_index;
	int view_x, view_y, view_w, view_h;
};
// Indexed by display mode, whose order differs from that of the templates: compact is mode 0 but
// template 2. Custom items share the large layout.
static constexpr NewsModeLayout _news_mode_layouts[4] = {
    {2, 3, 17, 274, 47},  // compact
    {0, 2, 58, 426, 110}, // large
    {1, 2, 58, 426, 70},  // medium
    {0, 2, 58, 426, 110}, // custom
};

// Callers set _shown_news_index or _replayed_news_index first, because the window finds its item
// through them and not through the argument.
static void OpenNewsWindow(NewsEntry *item)
{
	if (item->topic < NEWS_TOPIC_COUNT && _news_alert_sounds[item->topic] != 0) PlaySoundEffect(_news_alert_sounds[item->topic]);
	item->flags &= ~NEWSF_REPLAY;
	item->display_ticks = NEWS_WINDOW_TICKS;

	const NewsModeLayout &layout = _news_mode_layouts[item->display_mode & 3];
	WindowTemplate t = _news_templates[layout.template_index];
	t.top = (int16)_screen.height;
	GuiWindow *w = LocalAllocateWindowDesc(&t, 0);
	if (item->flags & NEWSF_WITH_VIEW) {
		// Bit 31 marks the number as a vehicle rather than a tile: vehicle 5 is passed as
		// 0x80000005.
		const uint32 follow = (item->flags & NEWSF_ABOUT_VEHICLE) ? (item->data_a | 0x80000000U) : item->data_a;
		AssignWindowViewport(w, layout.view_x, layout.view_y, layout.view_w, layout.view_h, follow, 0);
	}
	NewsWindowData &d = WindowData<NewsWindowData>(w);
	// A replayed item wins over the shown one. RunNewsLoop makes the same choice, so the ticks it
	// counts down belong to the item on screen.
	d.item = &_news_ring[_replayed_news_index != NEWS_NONE ? _replayed_news_index : _shown_news_index];
	w->flags |= WNDF_FIXED_VIEW;
}

// The rectangle corners are inclusive, which puts the far borders at width - 1 and height - 1.
// Without an item the frame is still painted and the date is left out.
void PaintNewsFrame(GuiWindow *w)
{
	const NewsEntry *item = WindowData<NewsWindowData>(w).item;
	GfxFillRect(0, 0, w->width - 1, w->height - 1, 15);
	GfxFillRect(0, 0, w->width - 1, 0, 215);
	GfxFillRect(0, w->height - 1, w->width - 1, w->height - 1, 215);
	GfxFillRect(0, 0, 0, w->height - 1, 215);
	GfxFillRect(w->width - 1, 0, w->width - 1, w->height - 1, 215);
	DrawText(2, 1, STR_009E_X, 0);
	if (item == nullptr) return;
	SetDParam(0, item->date);
	DrawTextRightAligned(428, 1, STR_021F_NEWS_WINDOW_DATE, 0);
}

// The string parameters are shared by all texts, so the values saved with the item must go back in
// before its string is drawn.
static void LoadNewsParameters(const NewsEntry *item)
{
	for (uint i = 0; i < lengthof(item->params); i++)
		SetDParam(i, item->params[i]);
}

static void DrawNewsWindow(GuiWindow *w, GuiEvent *e)
{
	const NewsEntry *item = WindowData<NewsWindowData>(w).item;
	if (item == nullptr) return;
	switch (item->display_mode) {
	case NEWS_MODE_LARGE:
	case NEWS_MODE_MEDIUM:
		PaintNewsFrame(w);
		if (item->flags & NEWSF_WITH_VIEW) {
			/* Buildings are never see-through in the newspaper. */
			const uint8 saved = _display_opt;
			// The option is changed for this one paint and restored right after, so other views
			// keep the player's setting.
			_display_opt &= (uint8) ~(1 << DO_TRANS_BUILDINGS);
			PaintWindowViewport(w);
			_display_opt = saved;
			const MapViewport *vp = w->viewport;
			if (vp != nullptr) {
				// The viewport lies in screen coordinates, while drawing here is relative to the
				// window.
				const int l = vp->left - w->left, t = vp->top - w->top;
				// Recolours what is already painted, so it must come after PaintWindowViewport.
				GfxFillRect(l, t, l + vp->width - 1, t + vp->height - 1, (item->flags & NEWSF_COLOUR) ? 0x8322 : 0x8323);
			}
			LoadNewsParameters(item);
			DrawTextWrappedCentred(w->width / 2, 20, item->string, 428);
		} else {
			LoadNewsParameters(item);
			DrawTextWrappedCentred(215, item->display_mode == NEWS_MODE_LARGE ? 76 : 56, item->string, 426);
		}
		break;
	case NEWS_MODE_CUSTOM:
		// A callback beyond the table paints nothing.
		if (item->callback < lengthof(_news_draw_procs)) _news_draw_procs[item->callback](w, e);
		break;
	default:
		DrawWindowWidgets(w);
		if (item->flags & NEWSF_WITH_VIEW) {
			PaintWindowViewport(w);
			LoadNewsParameters(item);
			DrawTextWrappedCentred(w->width / 2, w->height - 16, item->string, 276);
		} else {
			LoadNewsParameters(item);
			DrawTextWrappedCentred(140, 38, item->string, 276);
		}
		break;
	}
}

static void ClickNewsBody(const NewsEntry *item)
{
	if (item->flags & NEWSF_ABOUT_VEHICLE) {
		/* The vehicle may be gone since the item was added. */
		if (!IsValidVehicleIndex(item->data_a)) return;
		const Vehicle *v = GetVehicle(item->data_a);
		CentreMainViewOn(v->x_pos, v->y_pos);
	} else if (item->flags & NEWSF_AT_TILE) {
		// The second tile is tried when centring on the first returns false; 0 means there is
		// none.
		if (!CentreMainViewOnTile(item->data_a) && item->data_b != 0) CentreMainViewOnTile(item->data_b);
	}
}

void NewsPopupWndProc(GuiWindow *w, GuiEvent *e)
{
	NewsWindowData &d = WindowData<NewsWindowData>(w);
	switch (e->kind) {
	case WEV_OPENED: {
		const GuiWindow *bar = LookupWindow(WCLS_INPUT_BAR, 0);
		d.input_bar_height = bar != nullptr ? bar->height : 0;
		break;
	}
	case WEV_USER_MESSAGE:
		// Keeps the height current while the window is open: message 8 resets it and message 19
		// brings a new one in p1.
		if (e->message == 8) d.input_bar_height = 0;
		if (e->message == 19) d.input_bar_height = e->p1;
		break;
	case WEV_GAME_TICK: {
		// The resting place is 12 pixels above the input bar or the screen's bottom. On a screen
		// 480 high, a compact window of 87 without an input bar rests at 480 - 87 - 0 - 12 = 381.
		// It climbs 4 pixels a tick from 480, and the maximum cuts the 25th step short at 381
		// instead of 380.
		const int target = _screen.height - w->height - d.input_bar_height - 12;
		const int top = std::max(w->top - 4, target);
		if (top == w->top) break;
		const int old_top = w->top;
		// The viewport keeps its own screen position, so without this the picture would stay
		// behind as the frame moves.
		if (w->viewport != nullptr) w->viewport->top += top - old_top;
		w->top = top;
		SetDirtyBlocks(w->left, top, w->left + w->width, old_top + w->height);
		break;
	}
	case WEV_KEY:
		if (e->keycode == WKC_SPACE) {
			e->pass_on = 0;
			// The item's ticks may still be running, but RunNewsLoop also moves on when it finds
			// no news window.
			CloseWindow(w);
		}
		break;
	case WEV_CLICK:
		if (e->widget == NWW_CLOSE) {
			if (d.item != nullptr) d.item->display_ticks = 0;
			CloseWindow(w);
			_replayed_news_index = NEWS_NONE;
		} else if (e->widget == NWW_BODY && d.item != nullptr) {
			ClickNewsBody(d.item);
		}
		break;
	case WEV_REDRAW:
		DrawNewsWindow(w, e);
		break;
	default:
		break;
	}
}

/* ---- The ring and the loop ---- */

void AddNewsItem(uint16 string, uint32 flags, uint32 data_a, uint32 data_b)
{
	if (_play_mode == PM_TITLE) return;

	/* The oldest item is about to be overwritten: the loop must not keep presenting it. */
	if (_total_news == MAX_NEWS && (_oldest_news == _shown_news_index || _oldest_news == _replayed_news_index)) {
		AdvanceToNextNews();
	}
	if (_total_news < MAX_NEWS) _total_news++;

	// The first item goes into the slot _oldest_news names, which need not be 0 after deletions.
	if (_latest_news == NEWS_NONE) {
		_latest_news = _oldest_news;
	} else {
		_latest_news = IncreaseIndex(_latest_news);
		// On a full ring the new item takes the oldest slot: with the oldest in 0 and the newest
		// in 29, the newest becomes 0 and the oldest 1.
		if (_latest_news == _oldest_news) {
			assert(_total_news == MAX_NEWS);
			_oldest_news = IncreaseIndex(_oldest_news);
		}
	}

	NewsEntry *n = &_news_ring[_latest_news];
	*n = NewsEntry{};
	n->string = string;
	// The packed argument is split into bytes: 0x00090402 gives display mode 2, flags 0x04, topic
	// 9 and callback 0.
	n->flags = (uint8)(flags >> 8);
	// Decided when the item is added, so a replay in a later year keeps the look of the day.
	if (_patch_settings.colored_news_year <= (int32)_this_year) n->flags |= NEWSF_COLOUR;
	n->display_mode = (uint8)flags;
	n->topic = (uint8)(flags >> 16);
	n->callback = (uint8)(flags >> 24);
	n->data_a = data_a;
	n->data_b = data_b;
	n->date = (uint32)_today;
	for (uint i = 0; i < lengthof(n->params); i++)
		n->params[i] = GetDParam(i);

	RefreshNewsHistory();
}

void AdvanceToNextNews()
{
	CloseWindowByKey(WCLS_NEWS, 0);
	_replayed_news_index = NEWS_NONE;

	// Covers both a newest item that has had its turn and an empty ring, where both indices are
	// NEWS_NONE.
	if (_shown_news_index == _latest_news) return;
	_shown_news_index = _shown_news_index == NEWS_NONE ? _oldest_news : IncreaseIndex(_shown_news_index);
	NewsEntry *item = &_news_ring[_shown_news_index];

	/* Too old for its topic: passed over; its display ticks are 0, so the next tick moves on. */
	const uint max_age = item->topic < NEWS_TOPIC_COUNT ? _news_topic_max_age[item->topic] : 0;
	// Signed 64-bit arithmetic lets the limit go below zero early in the calendar. On day 1000
	// with an age limit of 60, an item of day 940 still shows and one of day 939 does not.
	if ((int64)_today - max_age > (int64)item->date) return;

	const uint topic = item->topic < NEWS_TOPIC_COUNT ? (uint)item->topic : (uint)NEWS_TOPIC_MISC;
	uint mode = GetNewsDisplayValue(topic);
	if (mode == 1 && (item->flags & NEWSF_REPLAY)) mode = 2;
	GuiWindow *bar = LookupWindow(WCLS_STATUS_BAR, 0);
	switch (mode) {
	case 0:
		if (bar != nullptr) {
			WindowData<StatusBarData>(bar).reminder = REMINDER_START;
			MarkWindowDirty(bar);
		}
		break;
	case 1:
		if (_news_ticker_sound) PlaySoundEffect(SND_TICKER);
		// The ticker gets a copy, so its text survives when the ring slot is overwritten or
		// shifted.
		_statusbar_news_item = *item;
		if (bar != nullptr) WindowData<StatusBarData>(bar).ticker_pos = TICKER_START;
		break;
	default:
		OpenNewsWindow(item);
		break;
	}
}

void RunNewsLoop()
{
	if (_total_news == 0) return;
	const uint8 i = _replayed_news_index != NEWS_NONE ? _replayed_news_index : _shown_news_index;
	// NEWS_NONE is 255 and lands here too, when nothing has been presented yet.
	if (i >= MAX_NEWS) {
		AdvanceToNextNews();
		return;
	}
	const GuiWindow *bar = LookupWindow(WCLS_STATUS_BAR, 0);
	// A running ticker holds everything up, including the countdown of a replayed window.
	if (bar != nullptr && WindowData<StatusBarData>(bar).ticker_pos > TICKER_OFF) return;

	NewsEntry *item = &_news_ring[i];
	if (item->display_ticks != 0) {
		item->display_ticks--;
		// Ticks alone do not keep an item: once its window is gone, the loop goes on in the same
		// call. Items that never had a window have 0 ticks and last a single turn.
		if (item->display_ticks != 0 && LookupWindow(WCLS_NEWS, 0) != nullptr) return;
	}
	AdvanceToNextNews();
}

void ShowNewsItem(uint8 index)
{
	if (_total_news == 0) return;
	CloseWindowByKey(WCLS_NEWS, 0);
	// Must be set before OpenNewsWindow, which reads it to find the window's item.
	_replayed_news_index = index;
	if (index == NEWS_NONE || index >= MAX_NEWS) return;
	NewsEntry *item = &_news_ring[index];
	item->display_ticks = NEWS_WINDOW_TICKS;
	item->flags |= NEWSF_REPLAY;
	OpenNewsWindow(item);
}

void ShowLastNewsMessage()
{
	if (_total_news == 0) return;
	if (_replayed_news_index == NEWS_NONE) {
		/* Nothing presented yet: the newest item is the one to see. */
		if (_shown_news_index == NEWS_NONE) {
			ShowNewsItem(_latest_news);
		} else if (LookupWindow(WCLS_NEWS, 0) == nullptr || _shown_news_index == _oldest_news) {
			// The shown item comes up again if no news window is open, or if there is nothing
			// older to step back to.
			ShowNewsItem(_shown_news_index);
		} else {
			ShowNewsItem(DecreaseIndex(_shown_news_index));
		}
	} else if (_replayed_news_index == _oldest_news) {
		ShowNewsItem(_latest_news);
	} else {
		ShowNewsItem(DecreaseIndex(_replayed_news_index));
	}
}

void DeleteVehicleNews(uint16 vehicle, uint16 string)
{
	if (_total_news == 0) return;
	for (uint8 n = _oldest_news;; n = IncreaseIndex(n)) {
		NewsEntry *item = &_news_ring[n];
		const bool match = (item->flags & NEWSF_ABOUT_VEHICLE) && item->data_a == vehicle && (string == 0xFFFF || item->string == string);
		if (match) {
			// Moves on while the ring is still intact, so that no window is left on the item about
			// to go. This also ends the replay, after which the next test may find the shown item
			// in the same slot.
			if (_replayed_news_index == n) AdvanceToNextNews();
			if (_replayed_news_index == NEWS_NONE && _shown_news_index == n) AdvanceToNextNews();

			const bool was_latest = n == _latest_news;
			if (--_total_news == 0) {
				assert(_latest_news == _oldest_news);
				// _oldest_news keeps its slot, and the next AddNewsItem starts there.
				_latest_news = NEWS_NONE;
				_shown_news_index = NEWS_NONE;
				_replayed_news_index = NEWS_NONE;
			} else {
				/* Close the gap by moving the older items up one slot; the indices follow their items. */
				GuiWindow *nw = LookupWindow(WCLS_NEWS, 0);
				// An open window may show one of the items about to move, so its slot is worked
				// out from the pointer and followed below.
				NewsEntry *shown_item = nw != nullptr ? WindowData<NewsWindowData>(nw).item : nullptr;
				const uint8 v = shown_item != nullptr ? (uint8)(shown_item - _news_ring) : NEWS_NONE;
				uint8 new_shown = _shown_news_index, new_replayed = _replayed_news_index;
				/* The deleted item's own index falls to the one before it, which now holds the next older item. */
				if (_shown_news_index == n) new_shown = n == _oldest_news ? NEWS_NONE : n;
				// Copies run from n back to the oldest, so no slot is overwritten before it is
				// read. With the oldest in 28 and n = 1, slot 1 takes 0, 0 takes 29 and 29 takes
				// 28; the oldest is then 29.
				for (uint8 i = n; i != _oldest_news; i = DecreaseIndex(i)) {
					const uint8 from = DecreaseIndex(i);
					_news_ring[i] = _news_ring[from];
					if (_shown_news_index == from) new_shown = i;
					if (_replayed_news_index == from) new_replayed = i;
					if (v == from) WindowData<NewsWindowData>(nw).item = &_news_ring[i];
				}
				_shown_news_index = new_shown;
				_replayed_news_index = new_replayed;
				_oldest_news = IncreaseIndex(_oldest_news);
			}
			RefreshNewsHistory();
			/* The items after n did not move: the walk goes on with the next slot. */
			if (_total_news == 0 || was_latest) return;
		}
		if (n == _latest_news) return;
	}
}

void ClearNewsRing()
{
	memset(_news_ring, 0, sizeof(_news_ring));
	// Zeroing is not enough for the indices, because 0 is a real slot.
	_replayed_news_index = NEWS_NONE;
	_total_news = 0;
	_shown_news_index = NEWS_NONE;
	_oldest_news = 0;
	_latest_news = NEWS_NONE;
}

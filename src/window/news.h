/** @file news.h News: the ring of the last 30 items, the loop that presents them and the news windows. */
#ifndef WINDOW_NEWS_H
#define WINDOW_NEWS_H

#include "core/stdafx.h"
#include "window/window.h"

/** One news item. */
struct NewsEntry {
	uint16 string;        ///< text, except for custom items
	uint16 display_ticks; ///< ticks left as a window
	uint32 date;
	uint8 flags;
	uint8 display_mode; ///< NEWS_MODE_COMPACT .. NEWS_MODE_CUSTOM
	uint8 topic;
	uint8 callback; ///< custom items: which procedures paint the window and build the text
	uint32 data_a, data_b;
	uint32 params[10]; ///< the string parameters when the item was added
};

/** How an item shows as a window. */
enum NewsMode : uint8 {
	NEWS_MODE_COMPACT = 0, ///< 280 x 87 with a title bar
	NEWS_MODE_LARGE = 1,   ///< 430 x 170
	NEWS_MODE_MEDIUM = 2,  ///< 430 x 130
	NEWS_MODE_CUSTOM = 3,  ///< 430 x 170, painted by the item's procedure
};

enum NewsFlags : uint8 {
	NEWSF_WITH_VIEW = 0x02,     ///< the window shows the place or vehicle of data a
	NEWSF_AT_TILE = 0x04,       ///< a click centres the main view on data a, then data b
	NEWSF_ABOUT_VEHICLE = 0x08, ///< data a is a vehicle
	NEWSF_REPLAY = 0x10,        ///< shown again on request
	NEWSF_COLOUR = 0x20,        ///< the picture in colour rather than newspaper grey
};

enum NewsTopic : uint8 {
	NEWS_TOPIC_OWN_ARRIVAL = 0,
	NEWS_TOPIC_RIVAL_ARRIVAL = 1,
	NEWS_TOPIC_DISASTER = 2,
	NEWS_TOPIC_COMPANY = 3,
	NEWS_TOPIC_ECONOMY = 4,
	NEWS_TOPIC_VEHICLE_ADVICE = 5,
	NEWS_TOPIC_NEW_ENGINE = 6,
	NEWS_TOPIC_ACCEPTANCE_CHANGE = 7,
	NEWS_TOPIC_SUBSIDY = 8,
	NEWS_TOPIC_MISC = 9,
	NEWS_TOPIC_COUNT = 10,
};

static constexpr uint MAX_NEWS = 30;
static constexpr uint8 NEWS_NONE = 255;
/** Game ticks a news window stays. */
static constexpr uint16 NEWS_WINDOW_TICKS = 555;

/** Sets the string parameters of a custom item and returns the string of its one-line text. */
using NewsTextProc = uint16(const NewsEntry *item);
/** Paints the whole news window of a custom item. */
using NewsDrawProc = void(GuiWindow *w, GuiEvent *e);
/** By callback: 0-3 the new models of the four vehicle kinds, 4 the news about a company. */
extern NewsTextProc *const _news_text_procs[5];
extern NewsDrawProc *const _news_draw_procs[5];

extern NewsEntry _news_ring[MAX_NEWS];
extern uint8 _total_news;
extern uint8 _oldest_news;
extern uint8 _latest_news;         ///< NEWS_NONE while the ring is empty
extern uint8 _shown_news_index;    ///< the item the loop presents or last presented
extern uint8 _replayed_news_index; ///< the item called up again; it goes before the shown one
/** The item the status bar's ticker shows. */
extern NewsEntry _statusbar_news_item;

extern const uint16 _news_topic_max_age[NEWS_TOPIC_COUNT];

/** Per-class data of the news window; its view's data comes first, as in every viewport window. */
struct NewsWindowData {
	ViewportWindowData view;
	NewsEntry *item;
	int32 input_bar_height;
};

/** 0 off, 1 summary (ticker), 2 full (window). */
uint GetNewsDisplayValue(uint topic);
void SetNewsDisplayValue(uint topic, uint value);

/**
 * Queues a news item. The caller sets the string parameters first; parameters 0-9 are kept.
 * @param flags Display mode | NEWSF_ bits << 8 | topic << 16 | callback << 24.
 * @param data_a A tile, or with NEWSF_ABOUT_VEHICLE a vehicle.
 * @param data_b A second tile, 0 none.
 */
void AddNewsItem(uint16 string, uint32 flags, uint32 data_a, uint32 data_b);
/** Removes the news items about a vehicle with the string (all of them for the string 0xFFFF). */
void DeleteVehicleNews(uint16 vehicle, uint16 string = 0xFFFF);
/** Once per game tick: presents the next item when the current one is done. */
void RunNewsLoop();
/** Closes the news window and presents the next unshown item. */
void AdvanceToNextNews();
/** Shows ring item index again as a window (NEWS_NONE: only closes the news window). */
void ShowNewsItem(uint8 index);
/** Steps back through the ring from the newest item to the oldest, then from the newest again. */
void ShowLastNewsMessage();
void ClearNewsRing();
/** The one-line text of an item, flattened. */
void GetNewsItemLine(const NewsEntry *item, char *flat, const char *flat_last);
/** The ring index of the n-th newest item, NEWS_NONE beyond the last. */
uint8 NewsHistoryIndex(uint n);

extern const WindowTemplate _news_templates[3];
void NewsPopupWndProc(GuiWindow *w, GuiEvent *e);
/** The frame of the large news windows: background, border, close mark and the item's date. */
void PaintNewsFrame(GuiWindow *w);

#endif /* WINDOW_NEWS_H */

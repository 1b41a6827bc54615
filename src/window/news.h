/** @file news.h News. */
#ifndef WINDOW_NEWS_H
#define WINDOW_NEWS_H

#include "core/stdafx.h"

// Stand-in: shows the next news item and advances the ticker.
void RunNewsLoop();

// Stand-in: the news system will queue and show items.
void AddNewsItem(uint16 string, uint32 flags, uint32 data_a, uint32 data_b);
void ResetNewsRing();
// Stand-in: the news items about a vehicle go (all of them for the string 0xFFFF); no item is kept yet.
void DeleteVehicleNews(uint16 vehicle, uint16 string = 0xFFFF);

/** One news item. */
struct NewsEntry {
	uint16 string;        ///< text, except for custom items
	uint16 display_ticks; ///< ticks left as a window
	uint32 date;
	uint8 flags;
	uint8 display_mode; ///< NEWS_MODE_COMPACT .. NEWS_MODE_CUSTOM
	uint8 topic;
	uint8 callback; ///< custom items: which text procedure builds the text
	uint32 data_a, data_b;
	uint32 params[10]; ///< the string parameters when the item was added
};
static constexpr uint8 NEWS_MODE_CUSTOM = 3;
/** Sets the string parameters of a custom item and returns the string of its one-line text. */
using NewsTextProc = uint16(const NewsEntry *item);
// Stand-in: the text procedures of the custom items; none yet, so a custom item has no one-line text (0).
extern NewsTextProc *const _news_text_procs[5];
/** The item the status bar's ticker shows. */
extern NewsEntry _statusbar_news_item;
// Stand-in: shows the last news item again; no item is kept yet.
void ShowLastNewsMessage();

#endif /* WINDOW_NEWS_H */

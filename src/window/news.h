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

#endif /* WINDOW_NEWS_H */

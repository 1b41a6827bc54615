/** @file news.cpp News. */
#include "window/news.h"

// Stand-in: shows the next news item and advances the ticker.
void RunNewsLoop() {}

void AddNewsItem(uint16, uint32, uint32, uint32) {}
void ResetNewsRing() {}
void DeleteVehicleNews(uint16, uint16) {}

NewsEntry _statusbar_news_item;
NewsTextProc *const _news_text_procs[5] = {};
void ShowLastNewsMessage() {}

/** @file news.h News. */
#ifndef WINDOW_NEWS_H
#define WINDOW_NEWS_H

#include "core/stdafx.h"

// Stand-in: shows the next news item and advances the ticker.
void RunNewsLoop();

#endif /* WINDOW_NEWS_H */

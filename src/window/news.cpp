/** @file news.cpp News. */
#include "window/news.h"

// Stand-in: shows the next news item and advances the ticker.
void RunNewsLoop() {}

/** @file news_gui.h The news history and news settings windows. */
#ifndef WINDOW_NEWS_GUI_H
#define WINDOW_NEWS_GUI_H

#include "core/stdafx.h"

// Stand-in: neither window is built yet; each opener reports itself to _standin_opener_hook.
void OpenNewsHistory();
void OpenNewsSettings();

#endif /* WINDOW_NEWS_GUI_H */

/** @file news_gui.cpp The news history and news settings windows. */
#include "window/news_gui.h"

#include "gui/gui.h"

// Stand-in: neither window is built yet.
void OpenNewsHistory()
{
	if (_standin_opener_hook != nullptr) _standin_opener_hook("OpenNewsHistory");
}
void OpenNewsSettings()
{
	if (_standin_opener_hook != nullptr) _standin_opener_hook("OpenNewsSettings");
}

/** @file news_gui.h The message history and the news settings windows. */
#ifndef WINDOW_NEWS_GUI_H
#define WINDOW_NEWS_GUI_H

#include "core/stdafx.h"

struct GuiWindow;
struct GuiEvent;
struct WindowTemplate;

/** Per-class data of the news settings window. */
struct NewsSettingsData {
	uint16 pressed_rows; ///< bit k: row k's value box shows pressed
	int16 all_value;     ///< the value last chosen for every topic
};

extern const WindowTemplate _news_history_template;
extern const WindowTemplate _news_settings_template;

/** The message history: the ring's items newest first; a click shows one again. */
void OpenNewsHistory();
/** The news settings: how each topic's items are shown, and the ticker's sound. */
void OpenNewsSettings();
void NewsHistoryWndProc(GuiWindow *w, GuiEvent *e);
void NewsSettingsWndProc(GuiWindow *w, GuiEvent *e);

#endif /* WINDOW_NEWS_GUI_H */

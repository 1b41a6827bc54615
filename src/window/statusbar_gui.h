/** @file statusbar_gui.h The status bar at the bottom of a game's screen: date, messages and news ticker, money. */
#ifndef WINDOW_STATUSBAR_GUI_H
#define WINDOW_STATUSBAR_GUI_H

#include "core/stdafx.h"

struct GuiWindow;
struct GuiEvent;

/** The per-class data of the status bar; the news system and the save code write it. */
struct StatusBarData {
	uint32 saving;    ///< non-zero while a save runs
	int16 ticker_pos; ///< x of the ticker text in the middle area; TICKER_OFF for none
	int16 reminder;   ///< while positive the new-message icon shows
};
static constexpr int16 TICKER_OFF = -1280;
/** Where the news system starts a ticker, and how long it shows the reminder. */
static constexpr int16 TICKER_START = 360;
static constexpr int16 REMINDER_START = 91;

/** Screens this wide or wider get the wide bar. */
static constexpr int STATUS_BAR_WIDE_SCREEN = 640;

extern const struct WindowTemplate _status_bar_template;
void StatusBarWndProc(GuiWindow *w, GuiEvent *e);
/** Opens the bar at the bottom of the screen, in the layout of the screen's width. */
GuiWindow *OpenStatusBar();
/** Switches the open bar to the layout of the screen's width; its state stays. */
void FitStatusBarToScreen();
/** Marks the bar for redrawing (the date step calls it daily). */
void RedrawStatusBar();

/**
 * Copies a formatted ticker text for drawing: line breaks become four spaces, other control characters and the
 * formatter's codes are dropped. Never writes past last.
 */
void FlattenTickerText(char *dst, const char *src, const char *last);

#endif /* WINDOW_STATUSBAR_GUI_H */

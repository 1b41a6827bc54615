/** @file main_gui.h The main view, interface start-up and colour ramps. */
#ifndef WINDOW_MAIN_GUI_H
#define WINDOW_MAIN_GUI_H

#include "core/stdafx.h"

/** The 16 colour ramps of 8 palette indices each, dark to light; filled when the interface starts. */
extern uint8 _colour_ramps[16][8];

struct GuiWindow;
struct GuiEvent;

/** Fills the colour ramps and opens the main view, then the toolbars and status bar or the title menu. */
void SetupColorsAndInitialWindow();
/** Fits the windows to a new screen size; the platform layer calls it after the size changed. */
void ApplyNewScreenSize();
void MainViewWndProc(GuiWindow *w, GuiEvent *e);

/** Places the main toolbar (the given window, else the one found) left, centred or right by toolbar_pos. */
void AlignMainToolbar(GuiWindow *w);

struct Sign;
struct Waypoint;
// Stand-in: opens the text query for a new text of the sign.
void AskSignName(Sign *si);
// Stand-in: opens the text query for a new name of the waypoint (of the acting company; else an error box).
void AskWaypointName(Waypoint *wp);

#endif /* WINDOW_MAIN_GUI_H */

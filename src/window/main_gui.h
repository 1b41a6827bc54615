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

/** Opens the toolbar of the play mode and, outside the editor, the status bar. */
void OpenToolbarAndStatusBar();
/**
 * Zooms a viewport window in (how 0) or out (1) keeping the view's centre, or only refreshes (2); the windows of the
 * class hear of it. False when the zoom is at its limit.
 */
bool DoZoomInOutWindow(uint how, GuiWindow *w);
/** Zooms the window's view in or out around the point under the cursor. */
void ZoomInOrOutToCursorWindow(bool in, GuiWindow *w);
/** The keys the toolbars answer for every key no other window used. */
void HandleGlobalHotkeys(GuiWindow *toolbar, GuiEvent *e);

/** Places the main toolbar (the given window, else the one found) left, centred or right by toolbar_pos. */
void AlignMainToolbar(GuiWindow *w);

struct Sign;
struct Waypoint;
/** Opens the text query for a new text of the sign. */
void AskSignName(Sign *si);
/** Opens the text query for a new name of the waypoint of the acting company; another's gets an error box. */
void AskWaypointName(Waypoint *wp);
/** Issues the rename the query was opened for with the entered text. */
void FinishSignOrWaypointRename(GuiEvent *e);

#endif /* WINDOW_MAIN_GUI_H */

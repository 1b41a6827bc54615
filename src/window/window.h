/** @file window.h Window pool and window life cycle. */
#ifndef WINDOW_WINDOW_H
#define WINDOW_WINDOW_H

#include "core/stdafx.h"

struct MapViewport;

enum WindowClass : uint8 {
	WCLS_MAIN_VIEW = 0,
	WCLS_STATUS_BAR = 2,
	WCLS_FILE_DIALOG = 33,
};

// Stand-in: the window record; the window system holds all its fields.
struct GuiWindow {
	uint8 window_class;
	uint32 window_number;
	MapViewport *viewport;
};

void PaintWindowsInRect(int left, int top, int right, int bottom);

// Stand-in: the real one sends WEV_USER_MESSAGE to the window (class, number) when it is open.
void PostWindowMessageByKey(uint cls, uint number, uint message, uint p1, uint p2);

/** The window of the class and number, or null. */
GuiWindow *LookupWindow(uint8 cls, uint32 number);
void DeleteWindowByKey(uint8 cls, uint32 number);
void SetupWindowSystem();
void RestartWindowSystem();
void CloseAllWindows();
void SendTickToAllWindows();
/** Redraws the dirty blocks, moves the overlay and draws the cursor: once per frame after the game frame. */
void RunWindowFrame();
void MarkWholeScreenDirty();

#endif /* WINDOW_WINDOW_H */

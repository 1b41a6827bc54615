/** @file window.cpp Window pool and window life cycle. */
#include "window/window.h"

#include "gfx/gfx.h"

GuiWindow *_z_windows[MAX_WINDOWS];
GuiWindow **_last_z_window = _z_windows;

// Stand-in: the real one repaints every window overlapping the rectangle, bottom of the z-order first.
void PaintWindowsInRect(int, int, int, int) {}

// Stand-in: the real one sends WEV_USER_MESSAGE to the window (class, number) when it is open.
void PostWindowMessageByKey(uint, uint, uint, uint, uint) {}

// Stand-in: the window pool; until it exists there are no windows.
GuiWindow *LookupWindow(uint8, uint32) { return nullptr; }
void DeleteWindowByKey(uint8, uint32) {}
void SetupWindowSystem() {}
void RestartWindowSystem() {}
void CloseAllWindows() {}
void SendTickToAllWindows() {}
void RunWindowFrame() { DrawDirtyBlocks(); }
void MarkWholeScreenDirty() { SetAllDirtyBlocks(); }

void MarkWindowDirtyByKey(uint8, uint32) {}
void MarkWindowClassDirty(uint8) {}
void MarkWidgetDirtyByKey(uint8, uint32, uint) {}
void DeletePlayerWindows(uint8) {}
void RedrawStatusBar() {}
// Stand-in: closes every window but the main view, toolbars, status bar and a few others.
void CloseTransientWindows() {}

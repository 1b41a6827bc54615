/** @file handheld.h Our layer for the handheld's two video extensions, with their desktop forms. */
#ifndef PLATFORM_HANDHELD_H
#define PLATFORM_HANDHELD_H

#include "core/stdafx.h"

/**
 * Size of the physical screen. On the handheld it is the built-in display; on a desktop it is the
 * display's size in full screen, otherwise a 640 x 480 window. Call after SDL's video start, before
 * the video mode is set.
 */
void HandheldGetPhysicalScreenSize(int *width, int *height);
/** Reserves scratch video memory; the desktop has none to reserve. */
void HandheldReserveScratchVideoMemory(int width, int height);
/** Whether the pointer is a touch screen (motion presses, the joystick poll releases) rather than a mouse. */
bool HandheldHasTouchInput();

#endif /* PLATFORM_HANDHELD_H */

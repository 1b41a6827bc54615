/** @file handheld.cpp Our layer for the handheld's two video extensions, with their desktop forms. */
#include "platform/handheld.h"

#include "core/settings.h"

#include <SDL.h>

void HandheldGetPhysicalScreenSize(int *width, int *height)
{
	*width = 640;
	*height = 480;
	if (!_fullscreen) return;
	/* Before the first video mode is set SDL reports the desktop's mode. */
	const SDL_VideoInfo *info = SDL_GetVideoInfo();
	if (info != nullptr && info->current_w > 0 && info->current_h > 0) {
		*width = info->current_w;
		*height = info->current_h;
	}
}

void HandheldReserveScratchVideoMemory(int, int) {}

bool HandheldHasTouchInput()
{
	return false;
}

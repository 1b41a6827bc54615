/** @file music_gui.cpp The music player and playlist windows. */
#include "window/music_gui.h"

#include "gui/gui.h"

// Stand-in: the music player window is not built yet.
void OpenMusicWindow()
{
	if (_standin_opener_hook != nullptr) _standin_opener_hook("OpenMusicWindow");
}

/** @file music_gui.h The music player and playlist windows. */
#ifndef WINDOW_MUSIC_GUI_H
#define WINDOW_MUSIC_GUI_H

#include "core/stdafx.h"

// Stand-in: opens the music player window once; reports itself to _standin_opener_hook until the window exists.
void OpenMusicWindow();

#endif /* WINDOW_MUSIC_GUI_H */

/** @file music_gui.h The music player and the track selection of the custom playlists. */
#ifndef WINDOW_MUSIC_GUI_H
#define WINDOW_MUSIC_GUI_H

#include "core/stdafx.h"

struct GuiWindow;
struct GuiEvent;
struct WindowTemplate;

extern const WindowTemplate _music_player_template;
extern const WindowTemplate _playlist_editor_template;

/** Opens the music player once. */
void OpenMusicWindow();
void MusicPlayerWndProc(GuiWindow *w, GuiEvent *e);
void PlaylistEditorWndProc(GuiWindow *w, GuiEvent *e);
/**
 * The volumes a click at window x of the volume panel sets: 1 the music slider, 2 the effects slider, 0 none (left of
 * the panel). Values are clamped to 0-127.
 */
int MusicVolumeFromClick(int x, uint8 *music, uint8 *effect);

#endif /* WINDOW_MUSIC_GUI_H */

/** @file music.cpp Music playlists. */
#include "sound/music.h"

// Stand-in: the playlist step of every frame and the title song.
void UpdateMusicPlayback() {}
void PlayTitleSong() {}

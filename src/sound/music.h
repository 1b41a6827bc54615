/** @file music.h Music playlists and the per-frame music loop. */
#ifndef SOUND_MUSIC_H
#define SOUND_MUSIC_H

#include "core/stdafx.h"

#include <array>

static constexpr uint NUM_SONGS_AVAILABLE = 22;
static constexpr uint NUM_SONGS_PLAYLIST = 33; ///< Room for 32 tracks and the terminating 0.
static constexpr uint NUM_PLAYLISTS = 6;

struct SongSpecs {
	char filename[256];
	char song_name[64];
};

extern const std::array<SongSpecs, NUM_SONGS_AVAILABLE> _song_specs;
extern uint8 _active_playlist[NUM_SONGS_PLAYLIST];
extern uint8 _current_song;
extern uint8 _song_active;

void BuildActivePlaylist();
void StartPlaylist();
void StopMusicPlayback();
void RotatePlaylist();
void PlayCurrentSong();
void PlayTitleSong();
void UpdateMusicPlayback();
/** Keeps only tracks 1..22 of a configured custom list, at most 32 of them, always terminated. */
void SanitizeCustomPlaylist(uint8 *list);
/** The zero-terminated track list of playlist n (0..5; larger values count as 5). */
const uint8 *GetPlaylistSet(uint n);

#endif /* SOUND_MUSIC_H */

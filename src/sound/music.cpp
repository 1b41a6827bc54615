/** @file music.cpp Music playlists and the per-frame music loop. */
#include "sound/music.h"

#include <cstdio>
#include <cstring>

#include "core/fios.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/random.h"
#include "core/settings.h"
#include "platform/driver.h"
#include "table/music_tracks.h"
#include "window/window.h"

/* The file names and titles come from the music generator, so the table and the files cannot drift apart. */
static constexpr std::array<SongSpecs, NUM_SONGS_AVAILABLE> MakeSongSpecs()
{
	static_assert(std::size(_generated_music_tracks) == NUM_SONGS_AVAILABLE);
	std::array<SongSpecs, NUM_SONGS_AVAILABLE> specs{};
	for (uint i = 0; i < NUM_SONGS_AVAILABLE; i++) {
		const char *file = _generated_music_tracks[i].file;
		// Stopping one byte short leaves the zero from the initialisation as terminator, so a
		// longer name is cut to 255 characters.
		for (uint j = 0; file[j] != '\0' && j < sizeof(specs[i].filename) - 1; j++) specs[i].filename[j] = file[j];
		const char *title = _generated_music_tracks[i].title;
		for (uint j = 0; title[j] != '\0' && j < sizeof(specs[i].song_name) - 1; j++) specs[i].song_name[j] = title[j];
	}
	return specs;
}
constinit const std::array<SongSpecs, NUM_SONGS_AVAILABLE> _song_specs = MakeSongSpecs();

// Entries are track numbers counted from 1, which leaves 0 free to end a list.
static const uint8 _fixed_playlists[4][NUM_SONGS_PLAYLIST] = {
	{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 0},
	{1, 8, 2, 9, 14, 15, 19, 13, 0},
	{6, 11, 10, 17, 21, 18, 5, 0},
	{12, 7, 16, 3, 20, 4, 0},
};

uint8 _active_playlist[NUM_SONGS_PLAYLIST];
uint8 _current_song;
uint8 _song_active;

// Compacts the list in place, which works because the write index never passes the read index. {5,
// 40, 7, 0} becomes {5, 7, 0}; a 0 in the middle ends the list there.
void SanitizeCustomPlaylist(uint8 *list)
{
	uint out = 0;
	for (uint i = 0; i < NUM_SONGS_PLAYLIST - 1 && list[i] != 0; i++) {
		if (list[i] >= 1 && list[i] <= NUM_SONGS_AVAILABLE) list[out++] = list[i];
	}
	memset(list + out, 0, NUM_SONGS_PLAYLIST - out);
}

const uint8 *GetPlaylistSet(uint n)
{
	if (n < 4) return _fixed_playlists[n];
	return n == 4 ? _music_config.custom_1 : _music_config.custom_2;
}

/** The path of a track's file (1..22) in the music directory; false when there is no such track or the path is too long. */
static bool GetSongPath(uint track, char (&path)[256])
{
	if (track < 1 || track > NUM_SONGS_AVAILABLE) return false;
	int len = snprintf(path, sizeof(path), "%s%s", _directories.music_dir, _song_specs[track - 1].filename);
	// snprintf returns the length the whole path needs, so a value of 256 or more means it was
	// cut.
	return len >= 0 && (size_t)len < sizeof(path);
}

static bool SongFileExists(uint track)
{
	char path[256];
	return GetSongPath(track, path) && PathExists(path);
}

void BuildActivePlaylist()
{
	memset(_active_playlist, 0, sizeof(_active_playlist));

	const uint8 *set = GetPlaylistSet(_music_config.playlist);
	uint n = 0;
	for (uint i = 0; i < NUM_SONGS_PLAYLIST - 1 && set[i] != 0; i++) {
		// Tracks without a file are left out, so the result can be empty even for a filled set.
		if (SongFileExists(set[i])) _active_playlist[n++] = set[i];
	}

	if (_music_config.shuffle) {
		for (uint i = 0; i < 500; i++) {
			uint32 r = NextUnsyncedRandom();
			uint8 *a = &_active_playlist[r & 31];
			uint8 *b = &_active_playlist[(r >> 8) & 31];
			// Swapping only two filled slots keeps the tracks together at the front and the
			// terminator behind them. With 8 tracks about one draw in 16 swaps, some 31 of the
			// 500.
			if (*a != 0 && *b != 0) std::swap(*a, *b);
		}
	}
}

void PlayCurrentSong()
{
	char path[256];
	if (GetSongPath(_current_song, path)) _active_music_driver->play_song_file(path);
}

void StartPlaylist()
{
	// A list that is already filled is kept, which preserves its shuffled order and rotation.
	// Changed settings therefore show only once the list is rebuilt.
	if (_active_playlist[0] == 0) BuildActivePlaylist();
	if (_active_playlist[0] == 0) {
		// Switching playback off keeps UpdateMusicPlayback from searching for the files again on
		// every call.
		_music_config.playing = false;
		_current_song = 0;
		_song_active = 0;
		return;
	}
	_current_song = _active_playlist[0];
	PlayCurrentSong();
	_song_active = 1;
	MarkWidgetDirtyByKey(WCLS_JUKEBOX, 0, 9);
}

void StopMusicPlayback()
{
	_current_song = 0;
	_active_music_driver->halt_song();
	_song_active = 0;
	MarkWidgetDirtyByKey(WCLS_JUKEBOX, 0, 9);
}

// Moves the first track behind the last one: {3, 5, 9, 0} becomes {5, 9, 3, 0}. An empty list or a
// single track stays as it is. The final slot is never filled, so the list remains terminated.
void RotatePlaylist()
{
	uint8 first = _active_playlist[0];
	uint i = 0;
	for (; i < NUM_SONGS_PLAYLIST - 1 && _active_playlist[i + 1] != 0; i++) _active_playlist[i] = _active_playlist[i + 1];
	_active_playlist[i] = first;
	_song_active = 0;
}

void PlayTitleSong()
{
	_current_song = 1;
	PlayCurrentSong();
}

void UpdateMusicPlayback()
{
	if (_active_music_driver == nullptr) return;

	if (!_music_config.playing) {
		if (_song_active) StopMusicPlayback();
		return;
	}

	if (!_song_active) {
		StartPlaylist();
		if (!_song_active) return;
	}

	// From here on the driver has finished the song, so the next one is due.
	if (_active_music_driver->is_song_active()) return;

	if (_play_mode == 0) {
		/* The title screen repeats its own track. */
		PlayTitleSong();
	} else {
		StopMusicPlayback();
		// The rotation has to come before the start, which plays whatever is first; otherwise the
		// finished track would play again. A list of one track repeats it.
		RotatePlaylist();
		StartPlaylist();
	}
}

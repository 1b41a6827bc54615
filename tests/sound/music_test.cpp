/*
 * Checks how the playlist is built from the track files present, how playback moves through it and
 * how custom lists are cleaned up. No sound is made: a stub driver takes the place of the active
 * music driver and notes the file names it is given. The fixture points the music directory at a
 * temporary one, where tests create empty track files, and resets the global playback state. Tests
 * then call the playlist functions directly and end a song by clearing _stub_song_playing before
 * the next update.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/random.h"
#include "core/settings.h"
#include "platform/driver.h"
#include "sound/music.h"
#include "support/game_layout.h"

namespace {

/* A music driver that records what it is asked to play; a song plays until the test ends it. */
std::vector<std::string> _played;
// Stands for the driver's state: playing a file sets it, halting clears it, and tests clear it to
// let a song run out.
bool _stub_song_playing;

const MusicDriverOps _stub_music_driver = [] {
	MusicDriverOps ops{};
	ops.open = [](DriverParams) -> const char * { return nullptr; };
	ops.close = [] {};
	ops.play_song_file = [](const char *path) {
		// Keeps only the file name, so expectations don't depend on the temporary directory. The
		// path must contain a slash.
		_played.push_back(strrchr(path, '/') + 1);
		_stub_song_playing = true;
	};
	ops.halt_song = [] { _stub_song_playing = false; };
	ops.is_song_active = [] { return _stub_song_playing; };
	ops.apply_volume = [](byte) {};
	return ops;
}();

struct MusicTest : ::testing::Test {
	corvane_test::TempDir dir{"corvane-music"};
	std::string music_dir = dir.Path() + "/";
	char *old_music_dir = nullptr;
	const MusicDriverOps *old_driver = nullptr;

	void SetUp() override
	{
		old_music_dir = _directories.music_dir;
		// The global borrows the string's buffer, so music_dir must stay unchanged until TearDown
		// restores the old pointer.
		_directories.music_dir = music_dir.data();
		old_driver = _active_music_driver;
		_active_music_driver = &_stub_music_driver;
		_played.clear();
		_stub_song_playing = false;
		_current_song = 0;
		_song_active = 0;
		memset(_active_playlist, 0, sizeof(_active_playlist));
		_music_config.playlist = 0;
		_music_config.shuffle = false;
		_music_config.playing = true;
	}
	void TearDown() override
	{
		_active_music_driver = old_driver;
		_directories.music_dir = old_music_dir;
	}
	// Track numbers start at 1 and file numbers at 0, so track 8 becomes gm_qz07.gm. The files are
	// empty because only their presence matters here.
	void AddTracks(std::initializer_list<int> tracks)
	{
		for (int t : tracks) {
			char name[32];
			snprintf(name, sizeof(name), "gm_qz%02d.gm", t - 1);
			dir.Write(name, "");
		}
	}
	// The active list ends at its first 0, which is no track number.
	std::vector<int> Playlist()
	{
		std::vector<int> v;
		for (uint8 t : _active_playlist) {
			if (t == 0) break;
			v.push_back(t);
		}
		return v;
	}
};

TEST_F(MusicTest, PlaylistKeepsOnlyPresentTracksInSetOrder)
{
	AddTracks({1, 2, 8, 13, 22});
	_music_config.playlist = 1; // 1, 8, 2, 9, 14, 15, 19, 13
	BuildActivePlaylist();
	EXPECT_EQ(Playlist(), (std::vector<int>{1, 8, 2, 13}));

	_music_config.playlist = 0;
	BuildActivePlaylist();
	EXPECT_EQ(Playlist(), (std::vector<int>{1, 2, 8, 13, 22}));
}

TEST_F(MusicTest, NoFilesSwitchesPlayingOff)
{
	StartPlaylist();
	EXPECT_FALSE(_music_config.playing);
	EXPECT_EQ(_current_song, 0);
	EXPECT_TRUE(_played.empty());
}

TEST_F(MusicTest, ShuffleIsAPermutationAndRepeatableUnderOneSeed)
{
	AddTracks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
	_music_config.shuffle = true;
	// The shuffle draws from this seed pair, so both halves are set again before the second build.
	_random_seed_pairs[1][0] = 12345;
	_random_seed_pairs[1][1] = 678;
	BuildActivePlaylist();
	std::vector<int> first = Playlist();
	_random_seed_pairs[1][0] = 12345;
	_random_seed_pairs[1][1] = 678;
	BuildActivePlaylist();
	EXPECT_EQ(Playlist(), first);

	std::vector<int> sorted = first;
	std::sort(sorted.begin(), sorted.end());
	EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
	EXPECT_NE(first, sorted);

	/* A single track stays where it is. */
	for (int t = 2; t <= 10; t++) remove(dir.File("gm_qz0" + std::to_string(t - 1) + ".gm").c_str());
	BuildActivePlaylist();
	EXPECT_EQ(Playlist(), (std::vector<int>{1}));
}

TEST_F(MusicTest, TitleRepeatsItsTrackWhileAGameAdvancesTheList)
{
	AddTracks({1, 2, 3});
	_play_mode = 0;
	UpdateMusicPlayback();
	ASSERT_EQ(_played, (std::vector<std::string>{"gm_qz00.gm"}));
	_stub_song_playing = false;
	UpdateMusicPlayback();
	EXPECT_EQ(_played.back(), "gm_qz00.gm");

	_play_mode = 1;
	_stub_song_playing = false;
	UpdateMusicPlayback();
	EXPECT_EQ(_played.back(), "gm_qz01.gm");
	UpdateMusicPlayback(); // still playing: nothing new
	// Three songs so far: the title track twice, then track 2.
	EXPECT_EQ(_played.size(), 3u);
	_stub_song_playing = false;
	UpdateMusicPlayback();
	EXPECT_EQ(_played.back(), "gm_qz02.gm");

	_music_config.playing = false;
	UpdateMusicPlayback();
	EXPECT_FALSE(_stub_song_playing);
	EXPECT_EQ(_song_active, 0);
}

TEST_F(MusicTest, ConfiguredCustomListsAreSanitised)
{
	uint8 list[NUM_SONGS_PLAYLIST];
	memset(list, 0xFF, sizeof(list)); // no terminator at all
	list[0] = 3;
	list[1] = 0;
	list[2] = 7;
	SanitizeCustomPlaylist(list);
	// The 0 at index 1 ends the list, so the 7 and the 0xFF bytes behind it don't matter.
	EXPECT_EQ(list[0], 3);
	EXPECT_EQ(list[1], 0);

	memset(list, 0, sizeof(list));
	// Track 5 at even indices, the invalid 23 at odd ones. Dropping each 23 must close the gaps,
	// leaving sixteen 5s in front and zeros behind.
	for (uint i = 0; i < NUM_SONGS_PLAYLIST; i++) list[i] = (i % 2) ? 23 : 5;
	SanitizeCustomPlaylist(list);
	for (uint i = 0; i < 16; i++) EXPECT_EQ(list[i], 5) << i;
	EXPECT_EQ(list[16], 0);
	EXPECT_EQ(list[NUM_SONGS_PLAYLIST - 1], 0);

	EXPECT_EQ(GetPlaylistSet(9), _music_config.custom_2) << "a playlist number above 5 counts as the last";
}

} // namespace

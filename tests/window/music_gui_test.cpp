/** @file music_gui_test.cpp The music player and the track selection, driven by clicks with the null music driver. */
#include "core/game_main.h"
#include "core/settings.h"
#include "platform/driver.h"
#include "platform/video_sdl.h"
#include "sound/music.h"
#include "support/game_layout.h"
#include "window/input.h"
#include "window/music_gui.h"
#include "window_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace window_test;

namespace {

// Fixture that runs the music windows without sound: the null driver plays, and a temporary
// directory holds files for tracks 1 to 3. Tests click widgets and compare the stored custom list
// with the active playlist, which holds just the tracks that can be played. The configuration,
// driver and directory are global and are put back in TearDown.
class MusicWindows : public WindowFixture {
  protected:
	corvane_test::TempDir dir{"corvane-music-gui"};
	// Must be declared after dir, since members are initialised in that order.
	std::string music_dir = dir.Path() + "/";
	char *old_music_dir = nullptr;
	const MusicDriverOps *old_driver = nullptr;
	MusicConfig saved_config{};

	void SetUp() override
	{
		WindowFixture::SetUp();
		old_music_dir = _directories.music_dir;
		// The global points into this fixture's string, so TearDown has to restore the old pointer
		// before the string goes.
		_directories.music_dir = music_dir.data();
		old_driver = _active_music_driver;
		_active_music_driver = &_null_music_driver;
		saved_config = _music_config;
		memset(_music_config.custom_1, 0, sizeof(_music_config.custom_1));
		_music_config.playlist = 0;
		_music_config.shuffle = false;
		_music_config.playing = true;
		_current_song = 0;
		_song_active = 0;
		memset(_active_playlist, 0, sizeof(_active_playlist));
		// Tracks count from 1 but file names from 0: track 1 is gm_qz00.gm. Empty files are
		// enough.
		for (int t : {1, 2, 3}) {
			char name[32];
			snprintf(name, sizeof(name), "gm_qz%02d.gm", t - 1);
			dir.Write(name, "");
		}
	}
	void TearDown() override
	{
		CloseAllWindows();
		_music_config = saved_config;
		_active_music_driver = old_driver;
		_directories.music_dir = old_music_dir;
		WindowFixture::TearDown();
	}
	static void ClickAt(int x, int y)
	{
		HandlePointerEvent(POINTER_MOTION, x, y, 0, false);
		HandlePointerEvent(POINTER_BUTTON_DOWN, x, y, SDL_BUTTON_LEFT, false);
		DecodeMouseButtons();
		HandlePointerEvent(POINTER_BUTTON_UP, x, y, SDL_BUTTON_LEFT, false);
		DecodeMouseButtons();
	}
	// Clicks the middle of a widget, whose edges are relative to the window.
	static void ClickWidget(GuiWindow *w, uint widget)
	{
		const GuiWidget &wi = w->widgets[widget];
		ClickAt(w->left + (wi.left + wi.right) / 2, w->top + (wi.top + wi.bottom) / 2);
	}
	// The list ends at its first 0, which is no track number.
	static std::vector<int> Custom1()
	{
		std::vector<int> v;
		for (uint8 t : _music_config.custom_1) {
			if (t == 0) break;
			v.push_back(t);
		}
		return v;
	}
	static std::vector<int> Active()
	{
		std::vector<int> v;
		for (uint8 t : _active_playlist) {
			if (t == 0) break;
			v.push_back(t);
		}
		return v;
	}
};

TEST_F(MusicWindows, PlaylistButtonsRebuildAndAnEmptyCustomListSwitchesPlayingOff)
{
	OpenMusicWindow();
	GuiWindow *w = LookupWindow(WCLS_JUKEBOX, 0);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->left, 0);
	EXPECT_EQ(w->top, 22);
	OpenMusicWindow();
	EXPECT_EQ(LookupWindow(WCLS_JUKEBOX, 0), w) << "opened once";

	ClickWidget(w, 12);
	EXPECT_EQ(_music_config.playlist, 0);
	EXPECT_EQ(Active(), (std::vector<int>{1, 2, 3}));
	// The buttons only arrange the list; the update is what starts its first track.
	UpdateMusicPlayback();
	EXPECT_EQ(_current_song, 1);
	ClickWidget(w, 3); // next
	// Next moves the first track to the end, and previous brings it back, so no track is lost.
	EXPECT_EQ(Active(), (std::vector<int>{2, 3, 1}));
	UpdateMusicPlayback();
	EXPECT_EQ(_current_song, 2);
	ClickWidget(w, 2); // previous
	EXPECT_EQ(Active(), (std::vector<int>{1, 2, 3}));

	ClickWidget(w, 16); // custom 1, empty
	EXPECT_EQ(_music_config.playlist, 4);
	EXPECT_EQ(_current_song, 0);
	// The update finds nothing to play and clears the playing flag itself.
	UpdateMusicPlayback();
	EXPECT_FALSE(_music_config.playing);

	ClickWidget(w, 5);
	EXPECT_TRUE(_music_config.playing);
	ClickWidget(w, 4);
	EXPECT_FALSE(_music_config.playing);
	ClickWidget(w, 10);
	EXPECT_TRUE(_music_config.shuffle);
}

TEST_F(MusicWindows, CustomListsGainAndLoseTracksAtTheirEnds)
{
	OpenMusicWindow();
	GuiWindow *player = LookupWindow(WCLS_JUKEBOX, 0);
	ClickWidget(player, 11);
	GuiWindow *w = LookupWindow(WCLS_PLAYLIST_EDITOR, 0);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->top, 94);
	// Rows are 6 pixels high from 23 below the top, and row n on the left is track n + 1. The left
	// list adds a track, the right one removes the entry clicked.
	auto left_row = [&](int row) { ClickAt(w->left + 50, w->top + 23 + 6 * row + 2); };
	auto right_row = [&](int row) { ClickAt(w->left + 300, w->top + 23 + 6 * row + 2); };

	/* Playlist 0 is fixed. */
	left_row(0);
	EXPECT_EQ(Custom1(), std::vector<int>{});
	ClickWidget(w, 9); // custom 1
	EXPECT_EQ(_music_config.playlist, 4);
	left_row(1);
	left_row(0);
	left_row(21);
	EXPECT_EQ(Custom1(), (std::vector<int>{2, 1, 22}));
	left_row(22); // below the last track
	EXPECT_EQ(Custom1(), (std::vector<int>{2, 1, 22}));
	// The custom list keeps a track without a file; only the active playlist drops it.
	EXPECT_EQ(Active(), (std::vector<int>{2, 1})) << "track 22 has no file";
	right_row(0);
	EXPECT_EQ(Custom1(), (std::vector<int>{1, 22}));
	right_row(1);
	EXPECT_EQ(Custom1(), (std::vector<int>{1}));
	right_row(5); // beyond the list
	EXPECT_EQ(Custom1(), (std::vector<int>{1}));

	// Duplicates are allowed. One track is already there, so 31 of the 40 clicks fit and the list
	// stops at 32, with the closing 0 intact behind it.
	for (int i = 0; i < 40; i++)
		left_row(2);
	EXPECT_EQ(Custom1().size(), 32u);
	EXPECT_EQ(_music_config.custom_1[32], 0);
	ClickWidget(w, 11);
	EXPECT_EQ(Custom1(), std::vector<int>{});
}

TEST_F(MusicWindows, TheVolumeFollowsTheClickAndStopsAtItsEdges)
{
	struct Case {
		int x;
		int which;
		int value;
	};
	// The music slider takes x 88 to 193, the effect slider 194 to 299. The value is twice the
	// distance from 109 or 215, held within 0 to 127: 150 gives 2 * 41 = 82, and 193 would give
	// 168 and is cut to 127.
	const Case cases[] = {
	    {-5, 0, 0},    {87, 0, 0},  {88, 1, 0},  {109, 1, 0},   {150, 1, 82},  {172, 1, 126},
	    {193, 1, 127}, {194, 2, 0}, {215, 2, 0}, {265, 2, 100}, {299, 2, 127},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.x);
		// 200 lies outside the range of volumes, so a value that was not written can be told
		// apart.
		uint8 music = 200, effect = 200;
		EXPECT_EQ(MusicVolumeFromClick(c.x, &music, &effect), c.which);
		EXPECT_EQ(c.which == 1 ? music : c.which == 2 ? effect : 0, c.value);
		if (c.which != 1) {
			EXPECT_EQ(music, 200);
		}
		if (c.which != 2) {
			EXPECT_EQ(effect, 200);
		}
	}
	OpenMusicWindow();
	GuiWindow *w = LookupWindow(WCLS_JUKEBOX, 0);
	// Starts from another value, so that the click has to change it.
	_music_config.music_vol = 10;
	ClickAt(w->left + 150, w->top + 20);
	EXPECT_EQ(_music_config.music_vol, 82);
}

} // namespace

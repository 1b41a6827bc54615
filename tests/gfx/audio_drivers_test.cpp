/** @file audio_drivers_test.cpp The SDL sound driver and the MIDI music driver, heard through SDL's disk audio. */
#include "platform/driver.h"
#include "sound/mixer.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

/** The loudest sample of a raw 16-bit file. */
int Peak(const std::string &raw)
{
	int peak = 0;
	for (size_t i = 0; i + 1 < raw.size(); i += 2) {
		int v = (int16)((uint8)raw[i] | (uint8)raw[i + 1] << 8);
		peak = std::max(peak, std::abs(v));
	}
	return peak;
}

} // namespace

TEST(AudioDrivers, MidiSongIsHeardAndTheMixerRunsAtTheDeviceRate)
{
	const std::string song = std::string(CORVANE_GAME_DIR) + "/gm/gm_qz00.gm";
	if (access(song.c_str(), R_OK) != 0) GTEST_SKIP() << "no generated music";
	corvane_test::TempDir tmp{"corvane-audio"};
	const std::string raw = tmp.File("out.raw");
	setenv("SDL_AUDIODRIVER", "disk", 1);
	setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
	setenv("SDL_DISKAUDIODELAY", "0", 1);

	SetMixerRate(11025);
	static const char *const none[] = {nullptr};
	ASSERT_EQ(_sdl_sound_driver.open(none), nullptr);
	EXPECT_EQ(_mixer_rate, 22050u) << "the mixer follows the rate the device really runs at";
	ASSERT_EQ(_extmidi_music_driver.open(none), nullptr);
	_extmidi_music_driver.apply_volume(127);
	testing::internal::CaptureStderr();
	_extmidi_music_driver.play_song_file(song.c_str());
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_TRUE(_extmidi_music_driver.is_song_active());
	std::this_thread::sleep_for(std::chrono::milliseconds(700));
	_extmidi_music_driver.halt_song();
	_extmidi_music_driver.close();
	_sdl_sound_driver.close();
	setenv("SDL_AUDIODRIVER", "dummy", 1);

	EXPECT_GT(Peak(tmp.Read("out.raw")), 500) << "the synthesiser played something";
}

TEST(AudioDrivers, UnplayableMusicAndMissingDeviceLeaveTheGameRunning)
{
	corvane_test::GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	/* An audio device that does not exist: the game says so and runs without sound. */
	corvane_test::RunResult r =
	    game.Run({"-v", "null", "-s", "sdl", "-m", "null"}, {"SDL_AUDIODRIVER=nosuchdevice", "ASAN_OPTIONS=detect_leaks=0"});
	EXPECT_TRUE(r.Succeeded()) << r.Describe();
	EXPECT_NE(r.out.find("Cannot open the audio device"), std::string::npos) << r.out;

	/* A broken music file is reported and skipped; the game goes on to its normal end. */
	for (int i = 0; i < 22; i++) {
		char name[32];
		snprintf(name, sizeof(name), "gm/gm_qz%02d.gm", i);
		if (game.Exists(name)) unlink(game.File(name).c_str());
		game.Write(name, "not a MIDI file");
	}
	r = game.Run({"-v", "null", "-s", "sdl", "-m", "extmidi"}, {"ASAN_OPTIONS=detect_leaks=0"});
	EXPECT_TRUE(r.Succeeded()) << r.Describe();
	EXPECT_NE(r.err.find("Cannot load music file."), std::string::npos) << r.err;
}

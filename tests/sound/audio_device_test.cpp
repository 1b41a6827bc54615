/* The generated sound bank and the game's title music really make sound through the audio device (SDL's disk
 * driver); the music driver on its own has its check beside the drivers. */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/fileio.h"
#include "core/game_main.h"
#include "core/settings.h"
#include "platform/driver.h"
#include "sound/mixer.h"
#include "sound/sound.h"
#include "support/game_layout.h"

namespace {

/**
 * Mean absolute sample value of a raw 16-bit stream between its first and last sample that is not silent: the silence
 * the device writes before the effect starts and after it ends depends on how busy the machine is, not on the effect.
 */
double Energy(const std::string &path)
{
	FILE *f = fopen(path.c_str(), "rb");
	if (f == nullptr) return 0;
	std::vector<int16> samples;
	std::vector<int16> buf(65536);
	size_t n;
	while ((n = fread(buf.data(), 2, buf.size(), f)) > 0) samples.insert(samples.end(), buf.begin(), buf.begin() + (long)n);
	fclose(f);
	size_t first = 0, last = samples.size();
	while (first < last && samples[first] == 0) first++;
	while (last > first && samples[last - 1] == 0) last--;
	double sum = 0;
	for (size_t i = first; i < last; i++) sum += std::abs((int)samples[i]);
	return last == first ? 0 : sum / (double)(last - first);
}

struct AudioDeviceTest : ::testing::Test {
	corvane_test::TempDir dir{"corvane-audio"};
	std::string out = dir.File("out.raw");
	corvane_test::ScopedDataDir data_dir{std::string(CORVANE_GAME_DIR) + "/data"};

	void SetUp() override
	{
		setenv("SDL_AUDIODRIVER", "disk", 1);
		setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
		setenv("SDL_DISKAUDIODELAY", "0", 1); // unthrottled: the stream is written as fast as it is mixed
		ResetSoundChannels();
	}
	void TearDown() override
	{
		FioCloseSlots();
		setenv("SDL_AUDIODRIVER", "dummy", 1);
	}
	static void WaitUntil(bool (*done)())
	{
		for (int i = 0; i < 500 && !done(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
};

TEST_F(AudioDeviceTest, EffectFromTheBankIsHeard)
{
	InitializeSoundPool();
	LoadSoundBank("fxbank.cat");
	CopyBankSoundsToPool();
	ASSERT_EQ(CountSoundEffects(), NUM_BASE_SOUNDS);
	_music_config.effect_vol = 127;

	SelectDriver(DRIVER_SOUND, "sdl");
	ASSERT_GT(_mixer_rate, 0u);
	PlaySoundEffect(0);
	ASSERT_TRUE(_sound_channels[0].active.load()) << "sound id 0 must have a playable sample";
	WaitUntil([] { return !_sound_channels[0].active.load(); });
	EXPECT_FALSE(_sound_channels[0].active.load()) << "the audio thread played the effect to its end";
	_active_sound_driver->close();
	_active_sound_driver = nullptr;

	EXPECT_GT(Energy(out), 50.0);
}

TEST(AudioDeviceGame, TitleScreenMusicReachesTheStream)
{
	corvane_test::GameLayout game;
	if (!game.Exists("gm/gm_qz00.gm")) GTEST_SKIP() << "no generated music";
	const std::string out = game.File("out.raw");
	/* The default configuration plays music; the title screen starts the playlist through the MIDI driver and
	 * the effects mixer sits in the same stream. */
	corvane_test::RunResult r = game.Run({"-v", "null", "-s", "sdl", "-m", "extmidi"},
	                                     {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + out, "SDL_DISKAUDIODELAY=0", "ASAN_OPTIONS=detect_leaks=0"});
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	EXPECT_EQ(r.err.find("Cannot load music file."), std::string::npos) << r.err;

	/* The stream starts with the silence written while the game loads; somewhere after it the music plays. */
	const std::string raw = game.Read("out.raw");
	int peak = 0;
	for (size_t i = 0; i + 1 < raw.size(); i += 2) peak = std::max(peak, std::abs((int)(int16)((uint8)raw[i] | (uint8)raw[i + 1] << 8)));
	EXPECT_GT(peak, 500) << raw.size() << " bytes of audio";
}

} // namespace

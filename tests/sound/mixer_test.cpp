#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "sound/mixer.h"

namespace {

struct MixerTest : ::testing::Test {
	void SetUp() override
	{
		ResetSoundChannels();
		SetMixerRate(11025);
	}
	void TearDown() override { ResetSoundChannels(); }

	/** A heap sample the mixer may free itself. */
	static int8 *Samples(std::initializer_list<int> values)
	{
		int8 *data = static_cast<int8 *>(std::malloc(values.size()));
		size_t i = 0;
		for (int v : values) data[i++] = (int8)v;
		return data;
	}
};

TEST_F(MixerTest, PanExtremesReachOneSideOnly)
{
	SoundChannel *mc = AllocateSoundChannel();
	ASSERT_NE(mc, nullptr);
	SetChannelSamples(mc, Samples({100, -100}), 2, 11025, CHANNEL_AUTO_FREE);
	SetChannelVolume(mc, 256 * 128, 0);
	PlayChannel(mc);

	std::vector<int16> buf(2 * 4, 0);
	MixActiveChannels(buf.data(), 4);
	EXPECT_EQ(buf[0], 100 * 128);
	EXPECT_EQ(buf[1], 0);
	EXPECT_EQ(buf[2], -100 * 128);
	EXPECT_EQ(buf[3], 0);
	/* The sample ran out after two frames: nothing more is added and the channel is free again. */
	EXPECT_EQ(buf[4], 0);
	EXPECT_FALSE(mc->active.load());
	EXPECT_EQ(mc->samples.load(), nullptr);
	EXPECT_EQ(AllocateSoundChannel(), &_sound_channels[0]);
}

TEST_F(MixerTest, FractionalStepRepeatsSamplesAtHigherDeviceRate)
{
	SetMixerRate(22050);
	SoundChannel *mc = AllocateSoundChannel();
	SetChannelSamples(mc, Samples({10, 20, 30}), 3, 11025, CHANNEL_AUTO_FREE);
	EXPECT_EQ(mc->step, 0x8000u);
	EXPECT_EQ(mc->samples_left, 6u);
	SetChannelVolume(mc, 256, 256);
	PlayChannel(mc);

	std::vector<int16> buf(2 * 8, 0);
	MixActiveChannels(buf.data(), 8);
	const int16 expect_left[8] = {10, 10, 20, 20, 30, 30, 0, 0};
	for (int i = 0; i < 8; i++) EXPECT_EQ(buf[2 * i], expect_left[i]) << "frame " << i;
	EXPECT_FALSE(mc->active.load());
}

TEST_F(MixerTest, FractionCarriesIntoThePosition)
{
	/* A device at two thirds of the sample's rate steps 1.5 samples a frame: whole steps of 1 and 2 alternate. */
	SetMixerRate(7350);
	SoundChannel *mc = AllocateSoundChannel();
	SetChannelSamples(mc, Samples({0, 1, 2, 3, 4, 5, 6, 7, 8}), 9, 11025, CHANNEL_AUTO_FREE);
	EXPECT_EQ(mc->step, 0x18000u);
	EXPECT_EQ(mc->samples_left, 6u);
	SetChannelVolume(mc, 256, 256);
	PlayChannel(mc);

	std::vector<int16> buf(2 * 8, 0);
	MixActiveChannels(buf.data(), 3); // the position and fraction carry over into the next call
	MixActiveChannels(buf.data() + 6, 5);
	const int16 expect[8] = {0, 1, 3, 4, 6, 7, 0, 0};
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(buf[2 * i], expect[i]) << "frame " << i;
		EXPECT_EQ(buf[2 * i + 1], expect[i]) << "frame " << i;
	}
	EXPECT_FALSE(mc->active.load());
}

TEST_F(MixerTest, HandOverToTheAudioThreadLosesNoChannel)
{
	/* Halfway through a finish the channel is not free yet: neither while it still counts as active nor while
	 * it still holds its samples. Otherwise the audio thread's last store could undo a new effect's start. */
	int8 sample = 0;
	_sound_channels[0].active.store(true);
	_sound_channels[1].samples.store(&sample);
	EXPECT_EQ(AllocateSoundChannel(), &_sound_channels[2]);
	_sound_channels[0].active.store(false);
	_sound_channels[1].samples.store(nullptr);

	/* The audio thread mixes while the main thread keeps starting short effects on whatever channel is free. A
	 * channel finished in the wrong order would stay taken for good (or be read after it was freed). */
	std::atomic<bool> stop{false};
	std::thread audio([&stop] {
		int16 buf[2 * 16];
		while (!stop.load()) {
			memset(buf, 0, sizeof(buf));
			MixActiveChannels(buf, 16);
		}
	});
	uint started = 0;
	for (uint i = 0; i < 20000; i++) {
		SoundChannel *mc = AllocateSoundChannel();
		if (mc == nullptr) {
			std::this_thread::yield();
			continue;
		}
		SetChannelSamples(mc, Samples({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 10, 11025, CHANNEL_AUTO_FREE);
		SetChannelVolume(mc, 256, 256);
		PlayChannel(mc);
		started++;
	}
	/* Let the audio thread finish what is playing. */
	for (int i = 0; i < 100000; i++) {
		bool any = false;
		for (const SoundChannel &c : _sound_channels) any |= c.active.load() || c.samples.load() != nullptr;
		if (!any) break;
		std::this_thread::yield();
	}
	stop = true;
	audio.join();

	EXPECT_GT(started, NUM_SOUND_CHANNELS);
	for (const SoundChannel &c : _sound_channels) {
		EXPECT_FALSE(c.active.load());
		EXPECT_EQ(c.samples.load(), nullptr);
	}
}

TEST_F(MixerTest, SumSaturatesInsteadOfWrapping)
{
	for (uint i = 0; i < NUM_SOUND_CHANNELS; i++) {
		SoundChannel *mc = AllocateSoundChannel();
		ASSERT_NE(mc, nullptr);
		SetChannelSamples(mc, Samples({127, -128}), 2, 11025, CHANNEL_AUTO_FREE);
		SetChannelVolume(mc, 32767, 32767);
		PlayChannel(mc);
	}
	EXPECT_EQ(AllocateSoundChannel(), nullptr) << "all eight channels are busy";

	int16 buf[4] = {1000, -1000, 0, 0};
	MixActiveChannels(buf, 2);
	EXPECT_EQ(buf[0], 32767);
	EXPECT_EQ(buf[1], 32767);
	EXPECT_EQ(buf[2], -32768);
	EXPECT_EQ(buf[3], -32768);
}

TEST_F(MixerTest, LongSampleKeepsItsLength)
{
	/* Longer than 65536 samples: the length in frames must still match the sample. */
	const uint32 len = 200000;
	int8 *data = static_cast<int8 *>(std::calloc(len, 1));
	SetMixerRate(44100);
	SoundChannel *mc = AllocateSoundChannel();
	SetChannelSamples(mc, data, len, 11025, CHANNEL_AUTO_FREE);
	EXPECT_LE((uint64)mc->samples_left * mc->step >> 16, len);
	EXPECT_GT(mc->samples_left, len * 4 - 8000);
	PlayChannel(mc);
	std::vector<int16> buf(2 * 4096);
	while (mc->active.load()) MixActiveChannels(buf.data(), 4096);
}

} // namespace

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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

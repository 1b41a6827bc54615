/** @file mixer.h The software mixer: eight channels of signed 8-bit samples added into the 16-bit stereo stream. */
#ifndef SOUND_MIXER_H
#define SOUND_MIXER_H

#include "core/stdafx.h"

#include <atomic>

static constexpr uint32 CHANNEL_AUTO_FREE = 1; ///< Free the sample data when the channel has played it.
static constexpr uint NUM_SOUND_CHANNELS = 8;

/**
 * One mixer channel. The main thread fills a free channel completely and then publishes it by setting
 * `active` (release); the audio thread reads `active` (acquire), mixes, and when the samples are used up
 * clears `active` first and the sample pointer last, so the main thread never takes a channel that the
 * audio thread is still finishing.
 */
struct SoundChannel {
	std::atomic<bool> active;
	std::atomic<int8 *> samples; ///< Signed 8-bit sample data; null when the channel is free.
	uint32 pos;                  ///< Position in whole samples.
	uint32 frac;                 ///< Fraction of the position (16 bits used).
	uint32 step;                 ///< Position step per output frame, 16.16.
	uint32 samples_left;         ///< Output frames still to play.
	uint32 volume_left;          ///< 0..32767.
	uint32 volume_right;
	uint32 flags;
};

extern SoundChannel _sound_channels[NUM_SOUND_CHANNELS];
extern uint32 _mixer_rate;

void SetMixerRate(uint32 rate);
/** A channel nobody is using, or null when all are busy. */
SoundChannel *AllocateSoundChannel();
void SetChannelSamples(SoundChannel *mc, int8 *data, uint32 length, uint32 rate, uint32 flags);
void SetChannelVolume(SoundChannel *mc, uint left, uint right);
/** Hands a prepared channel to the audio thread. */
void PlayChannel(SoundChannel *mc);
/** Adds every active channel into a buffer of interleaved stereo 16-bit frames (audio thread). */
void MixActiveChannels(int16 *buffer, uint frames);
/** Drops every channel (only when the audio device is closed). */
void ResetSoundChannels();

#endif /* SOUND_MIXER_H */

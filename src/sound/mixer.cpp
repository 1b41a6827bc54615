/** @file mixer.cpp The software mixer behind the audio device's post-mix hook. */
#include "sound/mixer.h"

#include <algorithm>
#include <cstdlib>

// The array is shared by the thread that starts sounds and the audio thread without a lock.
// Ownership of a channel passes through its two atomics alone, so the plain fields may only be
// written while the channel is free.
SoundChannel _sound_channels[NUM_SOUND_CHANNELS];
uint32 _mixer_rate;

void SetMixerRate(uint32 rate)
{
	_mixer_rate = rate;
}

SoundChannel *AllocateSoundChannel()
{
	for (SoundChannel &mc : _sound_channels) {
		// Finding a channel does not reserve it: a second call returns the same one until
		// SetChannelSamples stores a non-null pointer.
		if (mc.samples.load(std::memory_order_acquire) == nullptr && !mc.active.load(std::memory_order_acquire)) return &mc;
	}
	return nullptr;
}

void SetChannelSamples(SoundChannel *mc, int8 *data, uint32 length, uint32 rate, uint32 flags)
{
	assert(rate != 0 && _mixer_rate != 0);
	mc->pos = 0;
	mc->frac = 0;
	// With a mixer rate of 44100, a rate of 11025 gives a step of 0x4000, so each sample is held
	// for four output frames.
	mc->step = (uint32)(((uint64)rate << 16) / _mixer_rate);
	mc->flags = flags;
	/* Keeps the product below within 32 bits; the length in frames is what matters. */
	while (length >= 65536) {
		length >>= 1;
		// Rounding the rate up makes the count below come out short rather than long, so mixing
		// stops before the end of the data.
		rate = rate / 2 + 1;
	}
	mc->samples_left = std::max<uint32>(1, (uint32)((uint64)length * _mixer_rate / rate));
	mc->samples.store(data, std::memory_order_relaxed);
}

void SetChannelVolume(SoundChannel *mc, uint left, uint right)
{
	mc->volume_left = left;
	mc->volume_right = right;
}

void PlayChannel(SoundChannel *mc)
{
	mc->active.store(true, std::memory_order_release);
}

static inline int16 Saturate(int32 v)
{
	// Clipping keeps a loud sum at the limit; a plain cast would wrap 32768 to -32768.
	return (int16)std::clamp<int32>(v, -32768, 32767);
}

static void MixChannel(SoundChannel *mc, int16 *buffer, uint frames)
{
	const int8 *b = mc->samples.load(std::memory_order_relaxed);
	uint32 pos = mc->pos;
	uint32 frac = mc->frac;
	const int32 vl = (int32)mc->volume_left;
	const int32 vr = (int32)mc->volume_right;

	uint n = std::min<uint32>(frames, mc->samples_left);
	mc->samples_left -= n;

	if (mc->step == 0x10000) {
		for (uint i = 0; i < n; i++, buffer += 2) {
			int32 s = b[pos++];
			// A volume of 256 adds the sample unchanged; 32767 turns a sample of 127 into 16255.
			buffer[0] = Saturate(buffer[0] + ((s * vl) >> 8));
			buffer[1] = Saturate(buffer[1] + ((s * vr) >> 8));
		}
	} else {
		const uint32 step = mc->step;
		for (uint i = 0; i < n; i++, buffer += 2) {
			int32 s = b[pos];
			buffer[0] = Saturate(buffer[0] + ((s * vl) >> 8));
			buffer[1] = Saturate(buffer[1] + ((s * vr) >> 8));
			frac += step;
			pos += frac >> 16;
			frac &= 0xFFFF;
		}
	}
	mc->pos = pos;
	mc->frac = frac;
}

void MixActiveChannels(int16 *buffer, uint frames)
{
	for (SoundChannel &mc : _sound_channels) {
		if (!mc.active.load(std::memory_order_acquire)) continue;
		MixChannel(&mc, buffer, frames);
		if (mc.samples_left == 0) {
			int8 *data = mc.samples.load(std::memory_order_relaxed);
			/* Inactive first, pointer last: the channel only counts as free once it really is. */
			mc.active.store(false, std::memory_order_release);
			// The flags must be read before the pointer is cleared, because the channel may be
			// refilled right after that.
			if (mc.flags & CHANNEL_AUTO_FREE) std::free(data);
			mc.samples.store(nullptr, std::memory_order_release);
		}
	}
}

void ResetSoundChannels()
{
	for (SoundChannel &mc : _sound_channels) {
		mc.active.store(false, std::memory_order_release);
		// This also catches channels that were filled but never started.
		int8 *data = mc.samples.exchange(nullptr);
		if (data != nullptr && (mc.flags & CHANNEL_AUTO_FREE)) std::free(data);
	}
}

/** @file sound_sdl.cpp The "sdl" sound driver: SDL_mixer's audio device with the game's mixer as its post-mix hook. */
#include "core/game_main.h"
#include "platform/driver.h"
#include "platform/video_sdl.h"
#include "sound/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

/** The device really opened; without it there is no hook and no sound. */
static bool _audio_open;

static void SdlPostMixHook(void *, Uint8 *stream, int len)
{
	MixActiveChannels(reinterpret_cast<int16 *>(stream), (uint)len / 4);
}

static const char *SdlSoundOpen(DriverParams)
{
	/* A missing device is not fatal: the game runs silently rather than pretending to play. Depending on the SDL
	 * library the device is found missing when the audio subsystem starts or when it is opened. */
	const char *err = SdlStartSubsystem(SDL_INIT_AUDIO);
	if (err != nullptr) {
		ShowInfoMessage("Cannot open the audio device (%s); sound is off.", err);
		return nullptr;
	}

	if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 512) != 0) {
		ShowInfoMessage("Cannot open the audio device (%s); sound is off.", Mix_GetError());
		SdlStopSubsystem(SDL_INIT_AUDIO);
		return nullptr;
	}
	int rate = 0, channels = 0;
	Uint16 format = 0;
	if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels != 2) {
		ShowInfoMessage("The audio device does not play 16-bit stereo; sound is off.");
		Mix_CloseAudio();
		SdlStopSubsystem(SDL_INIT_AUDIO);
		return nullptr;
	}
	/* Effects are stepped to the rate the device really runs at. */
	SetMixerRate((uint32)rate);
	Mix_SetPostMix(SdlPostMixHook, nullptr);
	_audio_open = true;
	return nullptr;
}

static void SdlSoundClose()
{
	if (!_audio_open) return;
	Mix_SetPostMix(nullptr, nullptr);
	Mix_CloseAudio();
	/* The audio thread is gone: effects still playing are dropped and their samples freed here. */
	ResetSoundChannels();
	SdlStopSubsystem(SDL_INIT_AUDIO);
	_audio_open = false;
}

const SoundDriverOps _sdl_sound_driver = {{SdlSoundOpen, SdlSoundClose}};

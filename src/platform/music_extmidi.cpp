/** @file music_extmidi.cpp The "extmidi" music driver: MIDI files played by SDL_mixer's synthesiser. */
#include "core/game_main.h"
#include "platform/driver.h"

#include <SDL_mixer.h>

static Mix_Music *_current_music;
/** The last song could not be played: count it as playing so the playlist does not retry it every frame. */
static bool _music_failed;

static const char *ExtMidiOpen(DriverParams)
{
	return nullptr;
}

static void ExtMidiHaltSong()
{
	Mix_HaltMusic();
	if (_current_music != nullptr) Mix_FreeMusic(_current_music);
	_current_music = nullptr;
	_music_failed = false;
}

static void ExtMidiClose()
{
	ExtMidiHaltSong();
}

static void ExtMidiPlaySongFile(const char *path)
{
	if (_current_music != nullptr) ExtMidiHaltSong();
	_current_music = Mix_LoadMUS(path);
	if (_current_music == nullptr || Mix_PlayMusic(_current_music, 1) != 0) {
		/* The game goes on without this song. */
		ShowErrorText("Cannot load music file.");
		if (_current_music != nullptr) Mix_FreeMusic(_current_music);
		_current_music = nullptr;
		_music_failed = true;
	}
}

static bool ExtMidiIsSongActive()
{
	return _music_failed || Mix_PlayingMusic() != 0;
}

static void ExtMidiApplyVolume(byte volume)
{
	Mix_VolumeMusic(volume & 0xFF);
}

const MusicDriverOps _extmidi_music_driver = {
    {ExtMidiOpen, ExtMidiClose}, ExtMidiPlaySongFile, ExtMidiHaltSong, ExtMidiIsSongActive, ExtMidiApplyVolume,
};

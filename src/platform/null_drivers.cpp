/** @file null_drivers.cpp Drivers that need no hardware: the game runs headless with them. */
#include "platform/driver.h"

#include "core/game_frame.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "window/window.h"

#include <algorithm>
#include <cstdlib>

/** Frames the null video driver runs before the game ends. */
static constexpr uint NULL_VIDEO_FRAMES = 1000;

static uint8 *_null_screen_buffer;

/** The configured resolution, kept within what the renderer's dirty grid covers. */
static void GetClampedResolution(int *width, int *height)
{
	*width = std::clamp<int>(_cur_resolution[0], 64, 2048);
	*height = std::clamp<int>(_cur_resolution[1], 64, 1200);
}

static const char *NullVideoOpen(DriverParams)
{
	int w, h;
	GetClampedResolution(&w, &h);
	std::free(_null_screen_buffer);
	_null_screen_buffer = static_cast<uint8 *>(std::calloc((size_t)w * (size_t)h, 1));
	if (_null_screen_buffer == nullptr) return "out of memory for the screen buffer";
	_screen.width = w;
	_screen.pitch = w;
	_screen.height = h;
	_screen.dst_ptr = _null_screen_buffer;
	return nullptr;
}

static void NullVideoClose()
{
	std::free(_null_screen_buffer);
	_null_screen_buffer = nullptr;
	_screen.dst_ptr = nullptr;
}

static void NullVideoMarkDirty(int, int, int, int) {}

bool (*_null_video_frame_hook)(uint frame);

static void NullVideoRunLoop()
{
	for (uint i = 0; (_null_video_frame_hook != nullptr || i < NULL_VIDEO_FRAMES) && !_exit_requested; i++) {
		if (_null_video_frame_hook != nullptr && !_null_video_frame_hook(i)) break;
		RunGameFrame();
		_screen.dst_ptr = _null_screen_buffer;
		RunWindowFrame();
	}
}

static bool NullVideoSetResolution(int, int) { return false; }
static void NullVideoSetFullscreen(bool) {}

const VideoDriverOps _null_video_driver = {
	{NullVideoOpen, NullVideoClose},
	NullVideoMarkDirty,
	NullVideoRunLoop,
	NullVideoSetResolution,
	NullVideoSetFullscreen,
};

static const char *NullOpen(DriverParams) { return nullptr; }
static void NullClose() {}

const SoundDriverOps _null_sound_driver = {{NullOpen, NullClose}};

static void NullPlaySongFile(const char *) {}
static void NullHaltSong() {}
/* A song always counts as playing, so the playlist never advances. */
static bool NullIsSongActive() { return true; }
static void NullApplyVolume(byte) {}

const MusicDriverOps _null_music_driver = {
	{NullOpen, NullClose},
	NullPlaySongFile,
	NullHaltSong,
	NullIsSongActive,
	NullApplyVolume,
};

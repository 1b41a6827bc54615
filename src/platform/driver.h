/** @file driver.h Video, sound and music drivers: their operation tables, the lists of drivers and selection by name. */
#ifndef PLATFORM_DRIVER_H
#define PLATFORM_DRIVER_H

#include "core/stdafx.h"

/** Driver parameters: up to 31 texts ending with null, each "name" or "name=value". */
using DriverParams = const char *const *;
static constexpr uint MAX_DRIVER_PARAMS = 31;

/** The two operations every driver has. */
struct DriverOps {
	/** @return null on success, else a text saying why the driver cannot run. */
	const char *(*open)(DriverParams parm);
	void (*close)();
};

struct VideoDriverOps : DriverOps {
	void (*mark_dirty)(int left, int top, int width, int height);
	/** Runs the game until it ends. */
	void (*run_loop)();
	bool (*set_resolution)(int width, int height);
	void (*set_fullscreen)(bool on);
};

struct SoundDriverOps : DriverOps {
};

struct MusicDriverOps : DriverOps {
	void (*play_song_file)(const char *path);
	void (*halt_song)();
	bool (*is_song_active)();
	void (*apply_volume)(byte volume); ///< 0-127.
};

struct DriverEntry {
	const char *name;
	const char *description;
	const DriverOps *ops;
};

struct DriverKind {
	const DriverEntry *drivers;          ///< Ends with an entry whose name is null.
	const char *name;
	const DriverOps *(*get_active)();
	void (*set_active)(const DriverOps *ops);
};

enum DriverKindIndex : int {
	DRIVER_VIDEO = 0,
	DRIVER_SOUND = 1,
	DRIVER_MUSIC = 2,
	DRIVER_KIND_COUNT = 3,
};

extern const DriverKind _driver_kinds[DRIVER_KIND_COUNT];

extern const VideoDriverOps *_active_video_driver;
extern const SoundDriverOps *_active_sound_driver;
extern const MusicDriverOps *_active_music_driver;

/* The drivers of the lists; each lives in its own platform file. */
extern const VideoDriverOps _null_video_driver;
extern const SoundDriverOps _null_sound_driver;
extern const MusicDriverOps _null_music_driver;
extern const VideoDriverOps _sdl_video_driver;
extern const SoundDriverOps _sdl_sound_driver;
extern const MusicDriverOps _extmidi_music_driver;

/**
 * When set, the null video driver calls it before every frame with the frame's number and runs until it returns false
 * (or the game asks to exit) instead of its fixed number of frames; the scenario runner drives the game through it.
 */
extern bool (*_null_video_frame_hook)(uint frame);

/**
 * Opens the driver of the kind with the given name ("name" or "name:param,param").
 * An empty name opens the first driver of the kind's list that works. Any failure is fatal.
 */
void SelectDriver(int kind, const char *name);
/** SelectDriver on any list of drivers of one kind. */
void SelectDriverOfKind(const DriverKind &kind, const char *name);

/** Writes the driver lists of the help text. @return the terminator's address. */
char *ListDriversForHelp(char *buf, const char *last);

/** @return the text after "name=" (or "" for a bare "name"), null when absent. */
const char *GetDriverParam(DriverParams parm, const char *name);
bool GetDriverParamBool(DriverParams parm, const char *name);
int GetDriverParamInt(DriverParams parm, const char *name, int def);

#endif /* PLATFORM_DRIVER_H */

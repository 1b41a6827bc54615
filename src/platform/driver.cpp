/** @file driver.cpp Driver tables and driver selection. */
// Stand-in: the real module holds the driver tables and SelectDriver.
#include "platform/driver.h"

const VideoDriverOps *_active_video_driver;
const SoundDriverOps *_active_sound_driver;
const MusicDriverOps *_active_music_driver;

/** @file misc.h Core game state: the world reset, custom names, cheats and the core savegame chunks. */
#ifndef CORE_MISC_H
#define CORE_MISC_H

#include "core/stdafx.h"

struct Cheat {
	uint8 been_used; ///< set once the cheat was ever applied
	uint8 value;
};

enum CheatIndex : uint {
	CHEAT_FLOATING_TEXTS_PAUSED = 4,
	NUM_CHEATS = 10,
};

extern Cheat _cheats[NUM_CHEATS];

extern int32 _view_saved_x;
extern int32 _view_saved_y;
extern uint8 _view_saved_zoom;

/** Bit 0 of the flags: set the date to 1 January of the starting year. */
static constexpr uint RESET_WORLD_SET_DATE = 1;
// Stand-in: resets every module's state for a new world of the size.
void ResetGameWorld(uint flags, uint width, uint height);

// Stand-in: the custom-name store copies the text of slot (index & 0xF9FF), bounded by last.
void CopyCustomName(char *buffer, uint index, const char *last);

extern uint8 _fast_forward_on;

#endif /* CORE_MISC_H */

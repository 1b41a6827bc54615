/** @file misc.h Core game state: custom names. */
#ifndef CORE_MISC_H
#define CORE_MISC_H

#include "core/stdafx.h"

// Stand-in: the custom-name store copies the text of slot (index & 0xF9FF), bounded by last.
void CopyCustomName(char *buffer, uint index, const char *last);

// Stand-in: the core-state module resets every part of the world; this only makes the map.
void ResetGameWorld(uint flags, uint width, uint height);
extern uint8 _fast_forward_on;

#endif /* CORE_MISC_H */

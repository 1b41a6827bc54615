/** @file misc.cpp Core game state. */
#include "core/misc.h"

#include "core/map.h"

// Stand-in: no custom names are stored yet.
void CopyCustomName(char *buffer, uint, const char *last)
{
	if (buffer <= last) *buffer = '\0';
}

uint8 _fast_forward_on = 0;

// Stand-in: the core-state module resets every part of the world; this only makes the map.
void ResetGameWorld(uint, uint width, uint height)
{
	CreateMapArrays(width, height);
	_fast_forward_on = 0;
}

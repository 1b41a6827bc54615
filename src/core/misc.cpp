/** @file misc.cpp Core game state. */
#include "core/misc.h"

// Stand-in: no custom names are stored yet.
void CopyCustomName(char *buffer, uint, const char *last)
{
	if (buffer <= last) *buffer = '\0';
}

/** @file misc.cpp Core game state. */
#include "core/misc.h"
#include "core/map.h"

Cheat _cheats[NUM_CHEATS];
int32 _view_saved_x;
int32 _view_saved_y;
uint8 _view_saved_zoom;

// Stand-in: resets every module's state for a new world of the size; here only the map with its void border.
void ResetGameWorld(uint, uint width, uint height)
{
	CreateMapArrays(width, height);
	_fast_forward_on = 0;
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (TileX(t) == MapMaxX() || TileY(t) == MapMaxY()) SetTileType(t, MP_VOID);
	}
}

// Stand-in: no custom names are stored yet.
void CopyCustomName(char *buffer, uint, const char *last)
{
	if (buffer <= last) *buffer = '\0';
}

uint8 _fast_forward_on = 0;

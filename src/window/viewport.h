/** @file viewport.h Drawing of the isometric map: the sprite queue, the landscape walk, labels and the painter's sort. */
#ifndef WINDOW_VIEWPORT_H
#define WINDOW_VIEWPORT_H

#include "core/stdafx.h"

/** A name label on the map (towns, stations, signs, waypoints), in virtual pixels. */
struct ViewportSign {
	int32 left;
	int32 top;
	uint8 width_normal; ///< text width in the normal font + 3
	uint8 width_small;  ///< text width in the small font + 3
};

/** Bits of `_display_opt`. */
enum DisplayOptionBit : uint {
	DO_SHOW_TOWN_NAMES = 0,
	DO_SHOW_STATION_NAMES = 1,
	DO_SHOW_SIGNS = 2,
	DO_FULL_ANIMATION = 3,
	DO_TRANS_BUILDINGS = 4,
	DO_FULL_DETAIL = 5,
	DO_WAYPOINTS = 6,
};

// Stand-in: the viewport record; the viewport module holds all its fields.
struct MapViewport {
	int32 scrollpos_x;
	int32 scrollpos_y;
	uint16 zoom;
};

// Stand-in: the viewport module will queue these sprites for the sorter and own tile placement.
void AddSortableSpriteToDraw(uint32 image, int x, int y, uint8 size_x, uint8 size_y, uint8 size_z, uint8 z);
void AddChildSpriteScreen(uint32 image, int offs_x, int offs_y);
void DrawGroundSpriteAt(uint32 image, int x, int y, uint8 z);
void AddGroundSprite(uint32 image);
void ShiftGroundSpriteOrigin(int x, int y);
void MarkTileIndexDirty(uint32 tile);
void BeginPlacement(uint32 cursor, uint8 mode, uint8 cls, uint32 number);
inline void CancelPlacement() { BeginPlacement(0, 0, 0, 0); }

#endif /* WINDOW_VIEWPORT_H */

/** @file viewport.cpp Viewport drawing and tile placement. */
#include "window/viewport.h"

// Stand-in: nothing is drawn or placed until the viewport exists.
void AddSortableSpriteToDraw(uint32, int, int, uint8, uint8, uint8, uint8) {}
void AddChildSpriteScreen(uint32, int, int) {}
void DrawGroundSpriteAt(uint32, int, int, uint8) {}
void AddGroundSprite(uint32) {}
void ShiftGroundSpriteOrigin(int, int) {}
void MarkTileIndexDirty(uint32) {}
void BeginPlacement(uint32, uint8, uint8, uint32) {}

/** @file face.h President faces drawn from a 32-bit face code. */
#ifndef GFX_FACE_H
#define GFX_FACE_H

#include "gfx/gfx.h"

static constexpr uint MAX_FACE_PARTS = 13;

/** The sprite words of a face, in drawing order; returns how many. */
uint GetPresidentFaceParts(uint32 face, uint colour, SpriteImage parts[MAX_FACE_PARTS]);
void DrawPresidentFace(uint32 face, uint colour, int x, int y);

#endif /* GFX_FACE_H */

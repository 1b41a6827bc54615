/** @file draw_calls.h What one tile queues for drawing, recorded in a private drawer and written out as text. */
#pragma once

#include "core/landscape.h"
#include "window/viewport.h"

#include <string>
#include <vector>

namespace corvane_test {

/** The sprites one tile queued; they stay valid until the next recording. */
struct QueuedTileSprites {
	int x0, y0; ///< The tile's world position, which the texts are relative to.
	std::vector<const GroundSprite *> ground;
	std::vector<const ParentSprite *> parents;
};

/** Draws @p tile with @p draw (its own tile type's handler when null) into a drawer that sees everything. */
QueuedTileSprites QueueTileSprites(TileIndex tile, DrawTileProc *draw = nullptr);

/** One queued sprite as text: "G image x,y,z" for ground sprites, "P image x,y,z sx,sy,sz" for sortable ones, "C image" for
 * children (the ground on a foundation), relative to the tile. Images in hexadecimal, so recolour and translucency bits show. */
std::vector<std::string> TileDrawCalls(TileIndex tile, DrawTileProc *draw = nullptr);

/** A sortable sprite as "P image x,y,z sx,sy,sz" relative to the tile, its image in decimal. */
std::string SortableCall(const QueuedTileSprites &q, const ParentSprite *ps);

} // namespace corvane_test

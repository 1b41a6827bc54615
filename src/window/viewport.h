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

#endif /* WINDOW_VIEWPORT_H */

/** @file signs.h Signs. */
#ifndef WORLD_SIGNS_H
#define WORLD_SIGNS_H



#include "core/map.h"
#include "core/pool.h"
#include "window/viewport.h"

// Stand-in: the sign record; the sign module holds all its fields.
struct Sign {
	uint16 str; ///< 0 for a free slot
	uint16 index;
	Owner owner;
	ViewportSign sign;
};

extern ItemPool _Sign_pool;

// Stand-in: empties the sign pool.
void ResetSigns();

#endif /* WORLD_SIGNS_H */

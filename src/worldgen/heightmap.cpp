/** @file heightmap.cpp Terrain from a greyscale heightmap image. */
#include "worldgen/heightmap.h"

// Stand-in: heightmaps cannot be imported yet; the map stays as it is.
void BuildTerrainFromHeightMap(const char *) {}

/** @file noise_terrain.cpp The noise terrain generator. */
#include "worldgen/noise_terrain.h"

#include "worldgen/landgen.h"

// Stand-in: until the noise generator exists it stamps the built-in generator's hills, since a map left flat
// would become sea as a whole.
void GenerateNoiseTerrain()
{
	StampClassicHills();
}

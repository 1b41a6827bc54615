/** @file noise_terrain.h The noise terrain generator. */
#ifndef WORLDGEN_NOISE_TERRAIN_H
#define WORLDGEN_NOISE_TERRAIN_H

#include "core/stdafx.h"

/** The height map: one value per tile corner, in sixteenths of a level. */
struct NoiseHeightMap {
	int16 *h;   ///< (size_x + 1) x (size_y + 1) values; null while none is held
	uint dim_x; ///< values per row: size_x + 1
	uint64 total;
	uint size_x, size_y;
	int16 &At(uint x, uint y) { return h[x + (uint64)y * dim_x]; }
};
extern NoiseHeightMap _height_map;

/** Sets the tile heights of the freshly reset map from layered noise, by terrain type, sea level and smoothness. */
void GenerateNoiseTerrain();
/** Frees the height map when one is held; the generation's abort callback while it is. */
void ReleaseHeightMap();

/** The seeded value noise the coast lines are made of, in (-1, 1]. */
double HashNoise(int x, int y, int prime);
/** Six octaves of interpolated noise at a point, with the persistence as the weight of each further octave. */
double CoastNoise2D(double x, double y, double persistence, int prime);
/** A random height offset of about plus or minus a quarter of the amplitude, in sixteenths. */
int RandomHeightOffset(uint amplitude);

#endif /* WORLDGEN_NOISE_TERRAIN_H */

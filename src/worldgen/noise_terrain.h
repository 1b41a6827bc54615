/** @file noise_terrain.h The noise terrain generator. */
#ifndef WORLDGEN_NOISE_TERRAIN_H
#define WORLDGEN_NOISE_TERRAIN_H

/** Sets the tile heights of the freshly reset map (all clear land) from fractal noise. */
void GenerateNoiseTerrain();

#endif /* WORLDGEN_NOISE_TERRAIN_H */

/** @file heightmap.h Terrain from a greyscale heightmap image. */
#ifndef WORLDGEN_HEIGHTMAP_H
#define WORLDGEN_HEIGHTMAP_H

/** Sets the tile heights of the freshly reset map from the heightmap file. */
void BuildTerrainFromHeightMap(const char *file_name);

#endif /* WORLDGEN_HEIGHTMAP_H */

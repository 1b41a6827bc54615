/** @file heightmap.h Terrain from a greyscale heightmap picture, and the flat world. */
#ifndef WORLDGEN_HEIGHTMAP_H
#define WORLDGEN_HEIGHTMAP_H

#include "core/stdafx.h"

/** The mark of the pending file's kind that says it is a BMP heightmap. */
static constexpr int32 HEIGHTMAP_FILE_MODE = 4;

/**
 * Reads the chosen picture: its size and, when grey_map is not null, its grey levels (width x height bytes, top row
 * first, owned by the caller: free them with std::free). On failure the reason is shown in an error box.
 */
bool ReadHeightMap(const char *file_name, uint32 *width, uint32 *height, uint8 **grey_map);
struct BmpHeader;
struct BmpPixels;
/** The grey levels of a read picture (width x height bytes, free them with std::free); null without memory. */
uint8 *BmpToGreyMap(const BmpHeader &info, const BmpPixels &data);
/** ReadHeightMap without the pixels. */
bool ReadHeightMapSize(const char *file_name, uint32 *width, uint32 *height);
/** Whether the whole picture can be read; shows the reason when not. */
bool CanReadHeightMapPixels(const char *file_name);

/** Sets the tile heights of the freshly reset map from the heightmap file; nothing changes when it cannot be read. */
void BuildTerrainFromHeightMap(const char *file_name);
/** Puts the grey map (picture_w x picture_h) onto the map, scaled with its aspect kept and turned by the rotation. */
void ApplyGreyMapToTerrain(const uint8 *grey_map, uint32 picture_w, uint32 picture_h, uint rotation);
/** Every tile away from the map edge gets the height (0-15). */
void FlattenMapToHeight(uint height);
/** Lowers tiles so that no tile stands more than one level above its lower neighbours. */
void LimitHeightSteps();

#endif /* WORLDGEN_HEIGHTMAP_H */

/** @file tree.h Trees: the tree tile, planting, growth and world generation of forests. */
#ifndef WORLD_TREE_H
#define WORLD_TREE_H

#include "core/map.h"

static constexpr uint NUM_TREE_TYPES = 41;
static constexpr uint TREE_CACTUS = 27;

/** Ground under trees (m2 bits 4-5). */
enum TreeGround : uint {
	TREE_GROUND_GRASS = 0,
	TREE_GROUND_ROUGH = 1,
	TREE_GROUND_SNOW_DESERT = 2, ///< snow in the sub-arctic climate, desert in the sub-tropic one
};

inline uint GetTreeCounter(TileIndex t)
{
	return _m[t].m2 & 0xF;
}
inline TreeGround GetTreeGround(TileIndex t)
{
	return (TreeGround)((_m[t].m2 >> 4) & 3);
}
inline uint GetTreeDensity(TileIndex t)
{
	return (_m[t].m2 >> 6) & 3;
}
inline uint GetTreeType(TileIndex t)
{
	return _m[t].m3;
}
inline uint GetTreeGrowth(TileIndex t)
{
	return _m[t].m5 & 7;
}
/** Number of trees on the tile, 1-4. */
inline uint GetTreeCount(TileIndex t)
{
	return (_m[t].m5 >> 6) + 1;
}

/** The first tree type of each climate and the number of types. */
inline uint GetFirstTreeType(uint landscape)
{
	return landscape == 0 ? 0 : landscape == 1 ? 12 : landscape == 2 ? 20 : 32;
}
inline uint GetTreeTypeCount(uint landscape)
{
	return landscape == 0 ? 12 : landscape == 1 ? 8 : landscape == 2 ? 12 : 9;
}

/** Makes the tile a tree tile owned by nobody, keeping its height; its fences go. */
void MakeTree(TileIndex t, uint type, uint count, uint growth, TreeGround ground, uint density);

/** A random tree type for the tile from r (0-255), or -1 for none. */
int GetRandomTreeType(TileIndex tile, uint r);
void PlaceTree(TileIndex tile, uint32 r);
void PlaceTreeGroupAround(TileIndex tile, uint height);
void ScatterRandomTrees();
void GenerateTrees();

void RunTreesTick();
void ResetTreeTickCounter();
/** Counts down the ticks between the random trees on clear land. */
extern uint8 _tree_tick_counter;

/** The hash of a tile's world position that picks its variant (bits 6-7) and its set of tree positions (bits 4-5). */
uint16 TreeTileHash(uint x, uint y);

/** Null when a tree tile from a savegame is usable, else why it is not. */
const char *CheckLoadedTreeTile(TileIndex t);

#endif /* WORLD_TREE_H */

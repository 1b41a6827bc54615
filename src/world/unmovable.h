/** @file unmovable.h Unmovable objects: transmitters, lighthouses, statues, owned land and company headquarters. */
#ifndef WORLD_UNMOVABLE_H
#define WORLD_UNMOVABLE_H

#include "core/command.h"
#include "core/map.h"

/** The object of an unmovable tile (m5); headquarters sections are 0x80 + 4 x size + part. */
enum UnmovableType : uint8 {
	UNMOVABLE_TRANSMITTER = 0,
	UNMOVABLE_LIGHTHOUSE = 1,
	UNMOVABLE_STATUE = 2,
	UNMOVABLE_OWNED_LAND = 3,
	UNMOVABLE_HQ = 0x80,
};

static constexpr uint HQ_SECTION_COUNT = 20;

inline uint GetUnmovableType(TileIndex t)
{
	return _m[t].m5;
}
inline bool IsCompanyHQ(TileIndex t)
{
	return (_m[t].m5 & 0x80) != 0;
}
inline uint GetCompanyHQSection(TileIndex t)
{
	return _m[t].m5 & 0x1F;
}
inline uint GetCompanyHQSize(TileIndex t)
{
	return GetCompanyHQSection(t) >> 2;
}
inline bool IsOwnedLandTile(TileIndex t)
{
	return IsTileType(t, MP_UNMOVABLE) && _m[t].m5 == UNMOVABLE_OWNED_LAND;
}

/** Makes the tile an unmovable object of the owner, keeping its height. */
void MakeUnmovable(TileIndex t, uint type, Owner owner);

/** Removes the company's headquarters (on execution); the cost is 1 % of the company's value either way. */
CommandResult DestroyCompanyHQ(Owner company, uint32 flags);
/** Enlarges the company's headquarters to the size its score earns; they never shrink. */
void RaiseHQSizeForScore(Owner company, int score);
/** Transmitters and lighthouses for a new world. */
void GenerateUnmovables();
/** Null when the m5 of an unmovable tile from a savegame names an object, else why it does not. */
const char *CheckLoadedUnmovableTile(TileIndex t);

#endif /* WORLD_UNMOVABLE_H */

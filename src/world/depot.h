/** @file depot.h Depots: their records and chunk, train depots and the conversion of rail from one system to another. */
#ifndef WORLD_DEPOT_H
#define WORLD_DEPOT_H

#include "core/command.h"
#include "core/pool.h"

/** The record of a train, road vehicle or ship depot. */
struct Depot {
	TileIndex tile; ///< 0 marks a free item
	uint16 town;    ///< index of the town the depot is named after, INVALID_TOWN when the map has none
	uint16 index;
};

static constexpr uint16 INVALID_TOWN = 0xFFFF;

extern ItemPool _Depot_pool;

/** Releases the pool and gives it its first block, for a new game or a load. */
void ResetDepotPool();
/** A free depot item, cleared except for its index; null when the pool cannot grow. */
Depot *ObtainDepot();
/** The depot standing on the tile, or null. */
Depot *FindDepotAtTile(TileIndex tile);
/** Clears the depot's tile to grass, voids the orders to it and closes its window; the caller frees the item. */
void DeleteDepot(Depot *depot);

/** Whether the tile is a depot of the transport type: a train depot, a road depot or a ship depot. */
inline bool IsTileDepotType(TileIndex tile, uint transport_type)
{
	switch (transport_type) {
		case 0: return IsTileType(tile, MP_RAILWAY) && (_m[tile].m5 & 0xFC) == 0xC0;
		case 1: return IsTileType(tile, MP_STREET) && (_m[tile].m5 & 0xF0) == 0x20;
		case 2: return IsTileType(tile, MP_WATERWAY) && (_m[tile].m5 & 0xFC) == 0x80;
		default: assert(0); return false;
	}
}

CommandProc CmdConstructRailDepot;
CommandProc CmdChangeRailType;

/** A per-tile rail converter: the cost of converting the tile to the rail type, or a failure (the tile is then skipped). */
using ConvertRailTypeProc = CommandResult(TileIndex tile, uint railtype, bool execute);
ConvertRailTypeProc ConvertRailTile;
/* The converters of the modules that own the other tiles carrying rail (level crossings: road.h). */
ConvertRailTypeProc ConvertStationRailType;
ConvertRailTypeProc ConvertTunnelBridgeRail;

struct SlChunkDesc;
/** DEPT. */
extern const SlChunkDesc _depot_chunk_handlers[];

#endif /* WORLD_DEPOT_H */

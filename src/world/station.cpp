/** @file station.cpp Stations. */
#include "world/station.h"
#include "vehicle/vehicle.h"

static void StationPoolNewBlock(uint start)
{
	for (uint i = start; i < _Station_pool.total_items; i++)
		GetPoolItem<Station>(&_Station_pool, i)->index = (uint16)i;
}

/* Custom design lists go with the block that holds their stations. */
static void StationPoolCleanBlock(uint start, uint end)
{
	for (uint i = start; i < end; i++) {
		Station *st = GetPoolItem<Station>(&_Station_pool, i);
		delete[] st->spec_list;
		st->spec_list = nullptr;
		st->spec_count = 0;
	}
}

ItemPool _Station_pool = MakeItemPool(POOL_STATION, sizeof(Station), StationPoolNewBlock, StationPoolCleanBlock);

static void RoadStopPoolNewBlock(uint start)
{
	for (uint i = start; i < _RoadStop_pool.total_items; i++)
		GetPoolItem<RoadStop>(&_RoadStop_pool, i)->index = (uint16)i;
}

ItemPool _RoadStop_pool = MakeItemPool(POOL_ROAD_STOP, sizeof(RoadStop), RoadStopPoolNewBlock);
uint16 _station_tick_index;

RoadStop *GetRoadStop(uint index)
{
	return index < _RoadStop_pool.total_items ? GetPoolItem<RoadStop>(&_RoadStop_pool, index) : nullptr;
}

void ResetStations()
{
	ReleasePoolBlocks(&_Station_pool);
	AddPoolBlock(&_Station_pool);
	ReleasePoolBlocks(&_RoadStop_pool);
	AddPoolBlock(&_RoadStop_pool);
	_station_tick_index = 0;
}

TileIndex GetStationTileForVehicle(const Vehicle *v, const Station *st)
{
	if (!IsValidStation(st)) return 0;
	switch (v->type) {
	case VEH_Train:
		return st->rail_tile;
	case VEH_Road: {
		const RoadStop *rs = GetPrimaryRoadStop(st, v->cargo_type == 0 ? ROADSTOP_BUS : ROADSTOP_TRUCK);
		return rs != nullptr ? rs->tile : 0;
	}
	case VEH_Ship:
		return st->harbour_tile;
	case VEH_Aircraft:
		return st->airfield_tile;
	default:
		return 0;
	}
}

Station *GetStation(uint index)
{
	return index < _Station_pool.total_items ? GetPoolItem<Station>(&_Station_pool, index) : nullptr;
}
uint GetStationPoolSize()
{
	return _Station_pool.total_items;
}

// Stand-in: releases every station whose owner is a company.
void RemoveCompanyStations() {}

// Stand-in: rebuilds what stations derive from their tiles and custom designs.
void RebuildStationsAfterLoad() {}

#include "world/station_map.h"

uint GetPlatformLength(TileIndex tile, DiagDirection d)
{
	assert(IsRailwayStationTile(tile));
	uint16 station = GetStationIndex(tile);
	Axis axis = GetRailStationAxis(tile);
	TileIndexDiff step = TileOffsByDiagDir(d);
	uint length = 1;
	/* Platforms never touch the void border, so the next tile along is always on the map. */
	for (TileIndex t = tile + step;
	     t < MapSize() && IsRailwayStationTile(t) && GetStationIndex(t) == station && GetRailStationAxis(t) == axis; t += step) {
		length++;
	}
	return length;
}

// Stand-in: road stops keep no reservations until stations have them.
void ReleaseRoadStopReservation(RoadStop *) {}
// Stand-in: road stops have no bays until stations have them.
void FreeRoadStopBay(TileIndex, bool) {}
// Stand-in: stations keep no cargo ratings yet.
void AdjustStationRatingsNear(TileIndex, Owner, int, uint) {}

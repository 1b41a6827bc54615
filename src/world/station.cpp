/** @file station.cpp Stations. */
#include "world/station.h"

static void StationPoolNewBlock(uint start)
{
	for (uint i = start; i < _Station_pool.total_items; i++) GetPoolItem<Station>(&_Station_pool, i)->index = (uint16)i;
}

// Stand-in: the station module defines its pool with its full record.
ItemPool _Station_pool = MakeItemPool(POOL_STATION, sizeof(Station), StationPoolNewBlock);

Station *GetStation(uint index) { return index < _Station_pool.total_items ? GetPoolItem<Station>(&_Station_pool, index) : nullptr; }
uint GetStationPoolSize() { return _Station_pool.total_items; }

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
	for (TileIndex t = tile + step; t < MapSize() && IsRailwayStationTile(t) && GetStationIndex(t) == station &&
	                               GetRailStationAxis(t) == axis;
	     t += step) {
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

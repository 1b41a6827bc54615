/** @file station.cpp Stations. */
#include "world/station.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/window.h"

#include <algorithm>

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
uint32 StationAcceptanceMask(const Station *st)
{
	uint32 mask = 0;
	for (uint c = 0; c < NUM_STATION_CARGO; c++)
		if (st->goods[c].cargo_word & 0x8000) mask |= 1u << c;
	return mask;
}

void AddCargoToStation(Station *st, uint cargo, uint amount)
{
	GoodsEntry &ge = st->goods[cargo];
	uint waiting = std::min<uint>((ge.cargo_word & 0x0FFF) + amount, 4095);
	ge.cargo_word = (uint16)((ge.cargo_word & 0xF000) | waiting);
	ge.transit_periods = 0;
	ge.source_station = st->index;
	MarkWindowDirtyByKey(WCLS_STATION_VIEW, st->index);
	RedrawStationTiles(st);
}

void RedrawStationTiles(const Station *st)
{
	if (st->rail_tile == 0) return;
	for (uint dy = 0; dy < st->rail_area_h; dy++) {
		for (uint dx = 0; dx < st->rail_area_w; dx++) {
			TileIndex t = TileAddChecked(st->rail_tile, (int)dx, (int)dy);
			if (t != TILE_NONE && IsRailwayStationTile(t) && GetStationIndex(t) == st->index) MarkTileIndexDirty(t);
		}
	}
}

// Stand-in: the end of a station: its orders turn void and its design list goes; names, labels, lists and
// subsidies follow with the station records.
void ReleaseStation(Station *st)
{
	PurgeDestinationFromOrders(OT_TO_STATION, st->index);
	delete[] st->spec_list;
	st->spec_list = nullptr;
	st->spec_count = 0;
}

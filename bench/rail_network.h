/** @file rail_network.h The benchmark rail network and its fixed routes, shared by the runner of every train pathfinder. */
#ifndef BENCH_RAIL_NETWORK_H
#define BENCH_RAIL_NETWORK_H

#include "core/landscape.h"
#include "core/map.h"
#include "core/settings.h"
#include "pathfind/yapf/yapf_rail.h"
#include "vehicle/vehicle.h"
#include "world/rail_map.h"

#include <cstdlib>

#include <vector>

/** A route: a train at the tile on the trackdir, heading for the destination tile. */
struct BenchRailRoute {
	TileIndex tile;
	Trackdir td;
	TileIndex dest;
};

static constexpr uint BENCH_MAP_SIZE = 256;
static constexpr uint BENCH_LINE_SPACING = 32;
static constexpr uint BENCH_SIGNAL_SPACING = 4;

/** Track status of the benchmark's rail tiles, so the network does not depend on the rail module's procedures. */
inline uint32 BenchRailTrackStatus(TileIndex tile, uint mode)
{
	if (mode != TRANSPORT_RAIL) return 0;
	if (IsRailDepotOrWaypoint(tile)) return TrackBitsToTrackdirBits(TrackToTrackBits(GetRailDepotWaypointTrack(tile)));
	return TrackBitsToTrackdirBits(GetTrackBits(tile));
}

inline void PlaceBenchRailWaypoints();

/**
 * A 256x256 map with lines along X and Y every 32 tiles, junction tiles holding every piece where they cross, and
 * green two-way signals every 4 tiles between junctions. Installs the rail track status it needs.
 */
inline void BuildBenchRailNetwork()
{
	static TileTypeHandlers rail_procs = INERT_TILE_TYPE;
	rail_procs.get_tile_track_status = BenchRailTrackStatus;
	_tile_type_handlers[MP_RAILWAY] = &rail_procs;

	CreateMapArrays(BENCH_MAP_SIZE, BENCH_MAP_SIZE);
	for (uint i = 0; i < BENCH_MAP_SIZE; i++) {
		SetTileType(TileXY(i, BENCH_MAP_SIZE - 1), MP_VOID);
		SetTileType(TileXY(BENCH_MAP_SIZE - 1, i), MP_VOID);
	}
	for (uint a = BENCH_LINE_SPACING / 2; a < BENCH_MAP_SIZE - 1; a += BENCH_LINE_SPACING) {
		for (uint b = 1; b < BENCH_MAP_SIZE - 2; b++) {
			for (int axis = 0; axis < 2; axis++) {
				TileIndex t = axis == 0 ? TileXY(b, a) : TileXY(a, b);
				TrackBits bits = axis == 0 ? TRACK_BIT_X : TRACK_BIT_Y;
				if (IsTileType(t, MP_RAILWAY)) {
					SetTrackBits(t, TRACK_BIT_ALL); // where lines cross: a junction with every corner
					_m[t].m5 &= 0x3F;
				} else {
					MakeRailNormal(t, 0, bits, RAILTYPE_BASIC);
				}
			}
		}
	}
	/* Two-way signals between the junctions, all green. */
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (!IsTileType(t, MP_RAILWAY) || GetTrackBits(t) == TRACK_BIT_ALL) continue;
		uint along = GetTrackBits(t) == TRACK_BIT_X ? TileX(t) : TileY(t);
		if (along % BENCH_SIGNAL_SPACING != 0 || (along + BENCH_LINE_SPACING / 2) % BENCH_LINE_SPACING == 0) continue;
		if ((along + BENCH_LINE_SPACING / 2) % BENCH_LINE_SPACING <= 1 || (along + BENCH_LINE_SPACING / 2) % BENCH_LINE_SPACING >= 31)
			continue;
		_m[t].m5 = (uint8)((_m[t].m5 & 0x3F) | RAIL_TILE_SIGNALS);
		SetPresentSignals(t, 0xC0);
		SetSignalStates(t, 0xC0);
		SetSignalType(t, SIGNAL_PLAIN);
	}
	PlaceBenchRailWaypoints();
}

/**
 * Long routes across the network, each from a line tile heading along it to a waypoint on another line. Trains head
 * for stations, depots and waypoints, where segments end; a plain tile in the middle of a stored segment could be
 * passed unseen.
 */
inline std::vector<BenchRailRoute> BenchRailRoutes()
{
	static const BenchRailRoute routes[] = {
	    {TileXY(20, 16), TRACKDIR_ALONG_X_TO_SW, TileXY(240, 200)},   {TileXY(240, 240), TRACKDIR_ALONG_X_TO_NE, TileXY(16, 30)},
	    {TileXY(48, 20), TRACKDIR_ALONG_Y_TO_SE, TileXY(210, 176)},   {TileXY(208, 230), TRACKDIR_ALONG_Y_TO_NW, TileXY(5, 48)},
	    {TileXY(100, 112), TRACKDIR_ALONG_X_TO_SW, TileXY(112, 250)}, {TileXY(144, 5), TRACKDIR_ALONG_Y_TO_SE, TileXY(3, 240)},
	    {TileXY(250, 80), TRACKDIR_ALONG_X_TO_NE, TileXY(80, 150)},   {TileXY(30, 208), TRACKDIR_ALONG_X_TO_SW, TileXY(176, 10)},
	};
	return std::vector<BenchRailRoute>(std::begin(routes), std::end(routes));
}

/** Makes every route's destination a waypoint of the line it lies on. */
inline void PlaceBenchRailWaypoints()
{
	for (const BenchRailRoute &r : BenchRailRoutes()) {
		TileIndex t = r.dest;
		Axis axis = GetTrackBits(t) == TRACK_BIT_X ? AXIS_ALONG_X : AXIS_ALONG_Y;
		_m[t].m5 = (uint8)(0xC4 | axis);
		_m[t].m3 &= 0x0F;
	}
}

/** The pathfinder settings at their defaults, as in a new game. */
inline void SetBenchYapfDefaults()
{
	YapfConfig &c = _patch_settings.yapf;
	c = YapfConfig{};
	c.rail_use_yapf = true;
	c.max_search_nodes = 10000;
	c.rail_firstred_twoway_eol = true;
	c.rail_firstred_penalty = 1000;
	c.rail_firstred_exit_penalty = 10000;
	c.rail_lastred_penalty = 1000;
	c.rail_lastred_exit_penalty = 10000;
	c.rail_station_penalty = 3000;
	c.rail_slope_penalty = 200;
	c.rail_curve45_penalty = 100;
	c.rail_curve90_penalty = 600;
	c.rail_depot_reverse_penalty = 5000;
	c.rail_crossing_penalty = 300;
	c.rail_look_ahead_max_signals = 10;
	c.rail_look_ahead_signal_p0 = 500;
	c.rail_look_ahead_signal_p1 = -100;
	c.rail_look_ahead_signal_p2 = 5;
	c.rail_longer_platform_penalty = 800;
	c.rail_shorter_platform_penalty = 4000;
	_patch_settings.forbid_90_deg = false;
}

/** One track choice of the class-template pathfinder for the route; returns the goal cost and aborts when there is none. */
inline int32 RunBenchYapfRailRoute(const BenchRailRoute &route, YapfRailStats *stats)
{
	static Vehicle train{};
	train.type = VEH_Train;
	YapfRailRequest rq;
	rq.v = &train;
	rq.train = YapfTrainInfo{FollowerVehicleInfo{0, 1 << RAILTYPE_BASIC}, 160, 48};
	rq.tile = route.tile;
	rq.td = route.td;
	rq.dest_tile = route.dest;
	bool lost = false;
	YapfRailChooseTrack(rq, &lost, stats);
	if (stats->goal_cost < 0) abort(); // every route has a way
	return stats->goal_cost;
}

#endif /* BENCH_RAIL_NETWORK_H */

/** @file train_route.cpp The train controller's questions put to the A* pathfinder and to the old route finder. */
#include "pathfind/train_route.h"

#include "core/random.h"
#include "pathfind/follow_track.h"
#include "pathfind/npf/npf.h"
#include "pathfind/pf_timing.h"
#include "pathfind/yapf/follow_track.h"
#include "pathfind/yapf/yapf.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "world/rail_map.h"
#include "world/station_map.h"

#include <climits>

/* ==== The old route finder's enumeration procedures ==== */

void FillTrainPathTarget(TrainTrackFindData *fd, const Vehicle *v)
{
	fd->dest_coords = v->target_tile;
	// The value 0xFFFF doubles as a switch: with it TestTrainTargetReached compares tiles, with
	// anything else it compares station indices. dest_coords is set in both cases because the
	// distance of a near miss is measured from it.
	fd->station_index = v->current_order.type == OT_TO_STATION ? v->current_order.destination : 0xFFFF;
	// Starting at the maximum lets the first tile visited replace these values, whatever its
	// distance.
	fd->best_bird_dist = UINT_MAX;
	fd->best_track_dist = UINT_MAX;
	fd->best_track = INVALID_TRACKDIR;
}

// Callback for NtpFindRoute that leaves its result in the TrainTrackFindData behind data. A
// best_bird_dist of 0 is what the callers later read as "reached".
bool TestTrainTargetReached(TileIndex tile, void *data, uint first_track, uint length)
{
	TrainTrackFindData *fd = static_cast<TrainTrackFindData *>(data);
	// For a station order any rail tile of that station counts, even when it is not dest_coords
	// itself.
	bool reached = fd->station_index == 0xFFFF
	                   ? tile == fd->dest_coords
	                   : IsTileType(tile, MP_STATION) && IsRailwayStation(tile) && GetStationIndex(tile) == fd->station_index;
	if (reached) {
		fd->best_bird_dist = 0;
		fd->best_track_dist = length;
		fd->best_track = (uint8)first_track;
		return true;
	}
	// Distance to the target decides first and path length only breaks ties: 5 tiles away after a
	// length of 30 beats 6 away after 10. With both equal the earlier find stays.
	uint dist = TileDistanceManhattan(tile, fd->dest_coords);
	if (dist < fd->best_bird_dist || (dist == fd->best_bird_dist && length < fd->best_track_dist)) {
		fd->best_bird_dist = dist;
		fd->best_track_dist = length;
		fd->best_track = (uint8)first_track;
	}
	return false;
}

// Unlike the target test this keeps no nearest approach, so fd->tile still holds the caller's
// TILE_NONE when no depot was accepted.
bool TestTrainDepotReached(TileIndex tile, void *data, uint, uint length)
{
	TrainDepotFindData *fd = static_cast<TrainDepotFindData *>(data);
	if (!IsRailDepotTile(tile) || GetTileOwner(tile) != fd->owner) return false;
	fd->tile = tile;
	// Integer division, so a length of 11 gives a distance of 3.
	fd->distance = length / 3;
	return true;
}

/* ==== Where a train part searches from ==== */

/** The tile a part searches from: inside a tunnel, the portal it faces (or with backwards the one behind it). */
static TileIndex SearchTileOf(const Vehicle *u, bool backwards)
{
	return u->u.rail.track == TRACK_IN_WORMHOLE ? TunnelPortalOfTrain(u, backwards) : u->tile;
}

static uint8 NpfRailTypesOf(const Vehicle *v)
{
	return GetFollowerVehicleInfo(v).compatible_railtypes;
}

/** The rear start of a two-start search: the last part's tile and its reversed trackdir; tile 0xFFFFFFFF without one. */
static void RearStartOf(const Vehicle *v, TileIndex *tile, Trackdir *td)
{
	// The cast only satisfies the parameter type; nothing here writes through the pointer.
	const Vehicle *last = GetEndOfVehicleChain(const_cast<Vehicle *>(v));
	Trackdir back = GetTrackdirOfVehicle(last);
	if (back == INVALID_TRACKDIR) {
		*tile = 0xFFFFFFFF;
		*td = 0;
		return;
	}
	*tile = SearchTileOf(last, true);
	*td = ReverseTrackdir(back);
}

/* ==== The A* pathfinder ==== */

TrainRouteChoice NpfChooseTrainTrackdir(const Vehicle *v)
{
	NPFTarget target;
	NPFSetTargetFromOrder(&target, v);
	// Stopping the interval also frees its record, so each start needs exactly one stop before the
	// function returns. The measured time is dropped here.
	PfTimingRecord *timing = StartPfTimingInterval();
	NPFResult r = NPFRouteToTargetOneStart(v->tile, GetTrackdirOfVehicle(v), &target, TRANSPORT_RAIL, v->owner, NpfRailTypesOf(v));
	StopPfTimingInterval(timing);
	// The trackdir is passed on even when the target was not reached; the nonzero estimate then
	// marks the train as lost.
	return TrainRouteChoice{(uint8)r.first_trackdir, r.best_estimate != 0};
}

bool NpfTrainShouldReverse(const Vehicle *v)
{
	NPFTarget target;
	NPFSetTargetFromOrder(&target, v);
	TileIndex rear;
	Trackdir rear_td;
	RearStartOf(v, &rear, &rear_td);
	PfTimingRecord *timing = StartPfTimingInterval();
	NPFResult r = NPFRouteToTargetTwoStarts(v->tile, GetTrackdirOfVehicle(v), rear, rear_td, &target, TRANSPORT_RAIL, v->owner,
	                                        NpfRailTypesOf(v));
	StopPfTimingInterval(timing);
	// Coming nearer from the rear is not enough: the target must actually be reached, and by a
	// path that began at the rear start.
	return r.best_estimate == 0 && (r.end_node.user[NPF_NODE_FLAGS] & NPFF_FROM_REVERSE) != 0;
}

TrainDepotRoute NpfFindTrainDepot(const Vehicle *v)
{
	TileIndex rear;
	Trackdir rear_td;
	RearStartOf(v, &rear, &rear_td);
	PfTimingRecord *timing = StartPfTimingInterval();
	/* Turning round must save a great deal to be worth it. */
	NPFResult r = NPFRouteToDepotTwoStarts(SearchTileOf(v, false), GetTrackdirOfVehicle(v), rear, rear_td, TRANSPORT_RAIL, v->owner,
	                                       NpfRailTypesOf(v), 100000);
	StopPfTimingInterval(timing);
	// An estimate other than 0 means no depot was reached, so the cost and end node must not be
	// used.
	if (r.best_estimate != 0) return TrainDepotRoute{-1, TILE_NONE, false};
	// The cost is scaled down by 100 and truncated: 1250 becomes 12.
	return TrainDepotRoute{(int)(r.best_cost / 100), r.end_node.tile, (r.end_node.user[NPF_NODE_FLAGS] & NPFF_FROM_REVERSE) != 0};
}

/* ==== The old route finder ==== */

TrainRouteChoice NtpChooseTrainTrackdir(const Vehicle *v, DiagDirection enterdir)
{
	TrainTrackFindData fd;
	FillTrainPathTarget(&fd, v);
	PfTimingRecord *timing = StartPfTimingInterval();
	NtpFindRoute(v->tile, fd.dest_coords, v->u.rail.powered_railtypes, enterdir, TestTrainTargetReached, &fd);
	StopPfTimingInterval(timing);
	return TrainRouteChoice{fd.best_track, fd.best_bird_dist != 0};
}

// Searches twice from the same tile, ahead in fd[0] and behind in fd[1], then compares the two
// results criterion by criterion.
bool NtpTrainShouldReverse(const Vehicle *v)
{
	DiagDirection dir = DirToDiagDir((Direction8)(v->facing & 7));
	TrainTrackFindData fd[2];
	for (int i = 0; i < 2; i++) {
		FillTrainPathTarget(&fd[i], v);
		NtpFindRoute(v->tile, fd[i].dest_coords, v->u.rail.powered_railtypes, i == 0 ? dir : ReverseDiagDir(dir), TestTrainTargetReached,
		             &fd[i]);
	}
	bool reached_ahead = fd[0].best_bird_dist == 0, reached_behind = fd[1].best_bird_dist == 0;
	// Reaching the target one way only settles it, however long that path is.
	if (reached_ahead != reached_behind) return reached_behind;
	// Past the line above both flags are equal. With neither reached, the nearer approach wins: 12
	// ahead against 9 behind turns the train.
	if (!reached_ahead && fd[0].best_bird_dist != fd[1].best_bird_dist) return fd[1].best_bird_dist < fd[0].best_bird_dist;
	// Path length decides next: 40 ahead against 25 behind means turning. The random number is
	// drawn only on a full tie, so an added or skipped draw would shift the game's random
	// sequence.
	if (fd[0].best_track_dist != fd[1].best_track_dist) return fd[1].best_track_dist < fd[0].best_track_dist;
	/* Neither way is better: a coin of the game's generator decides, the same on every replay. */
	return (NextGameRandom() & 0xFF) > 127;
}

// The way behind is searched only when the way ahead finds nothing, so a distant depot ahead wins
// over a close one behind.
TrainDepotRoute NtpFindTrainDepot(const Vehicle *v)
{
	Trackdir td = GetTrackdirOfVehicle(v);
	if (td == INVALID_TRACKDIR) return TrainDepotRoute{-1, TILE_NONE, false};
	TileIndex tile = SearchTileOf(v, false);
	TrainDepotFindData fd{v->owner, TILE_NONE, 0};
	// The destination is passed as 0 because TestTrainDepotReached compares no target tile.
	NtpFindRoute(tile, 0, v->u.rail.powered_railtypes, TrackdirToExitdir(td), TestTrainDepotReached, &fd);
	bool reverse = false;
	if (fd.tile == TILE_NONE) {
		NtpFindRoute(tile, 0, v->u.rail.powered_railtypes, TrackdirToExitdir(ReverseTrackdir(td)), TestTrainDepotReached, &fd);
		reverse = true;
	}
	if (fd.tile == TILE_NONE) return TrainDepotRoute{-1, TILE_NONE, false};
	return TrainDepotRoute{(int)fd.distance, fd.tile, reverse};
}

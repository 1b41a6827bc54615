/** @file yapf.cpp The class-template pathfinder's entry points for the vehicle controllers. */
#include "pathfind/yapf/yapf.h"
#include "pathfind/yapf/yapf_rail.h"
#include "world/station.h"

void YapfInvalidateSegmentCaches(TileIndex)
{
	_yapf_rail_layout_epoch++;
}

static YapfTrainInfo TrainInfoOf(const Vehicle *v)
{
	return YapfTrainInfo{GetFollowerVehicleInfo(v), (int32)v->top_speed, v->u.rail.cached_total_length};
}

/** The request of a train: its front as the origin, the current order as the destination. */
static YapfRailRequest TrainRequest(const Vehicle *v)
{
	YapfRailRequest rq;
	rq.v = v;
	rq.train = TrainInfoOf(v);
	rq.tile = v->tile;
	rq.td = GetTrackdirOfVehicle(v);
	if (v->current_order.type == OT_TO_STATION) {
		const Station *st = GetStation(v->current_order.destination);
		rq.dest_station = v->current_order.destination;
		/* The middle of the platform area is where the estimate aims. */
		rq.dest_tile =
		    st != nullptr ? TileXY(TileX(st->rail_tile) + st->rail_area_w / 2, TileY(st->rail_tile) + st->rail_area_h / 2) : TILE_NONE;
	} else {
		rq.dest_tile = v->target_tile;
	}
	return rq;
}

uint8 YapfSelectTrainTrackdir(const Vehicle *v, TileIndex tile, uint, uint32 trackdirs, bool *path_not_found)
{
	YapfRailRequest rq = TrainRequest(v);
	TileIndex first_tile = TILE_NONE;
	Trackdir td = YapfRailChooseTrack(rq, path_not_found, nullptr, &first_tile);
	/* Only a trackdir the controller offered on the tile it asked about is an answer. */
	if (td == INVALID_TRACKDIR || first_tile != tile || (trackdirs & TrackdirToTrackdirBits(td)) == 0) return INVALID_TRACKDIR;
	return td;
}

bool YapfTrainShouldReverse(const Vehicle *v)
{
	const Vehicle *last = GetEndOfVehicleChain(const_cast<Vehicle *>(v));
	if (v->u.rail.track == 0x40 || last->u.rail.track == 0x40) return false;
	YapfRailRequest rq = TrainRequest(v);
	rq.back_tile = last->tile;
	Trackdir back_td = GetTrackdirOfVehicle(last);
	rq.back_td = back_td == INVALID_TRACKDIR ? INVALID_TRACKDIR : ReverseTrackdir(back_td);
	return YapfRailShouldReverse(rq);
}

TileIndex TunnelPortalOfTrain(const Vehicle *v, bool backwards)
{
	DiagDirection dir = DirToDiagDir(v->facing);
	DiagDirection step = backwards ? ReverseDiagDir(dir) : dir;
	DiagDirection wanted = backwards ? dir : ReverseDiagDir(dir);
	for (TileIndex t = v->tile; t != TILE_NONE; t = TileAddByDiagDirChecked(t, step)) {
		if (IsTunnelTile(t) && GetTunnelDirection(t) == wanted && GetTileBaseZ(t) == v->z_level) return t;
	}
	/* No portal up to the map's edge (a damaged map): search from where the part is. */
	return v->tile;
}

bool YapfSearchDepotForTrain(const Vehicle *v, uint max_distance, uint reverse_penalty, TileIndex *depot_tile, bool *reversed)
{
	*depot_tile = TILE_NONE;
	*reversed = false;
	const Vehicle *last = GetEndOfVehicleChain(const_cast<Vehicle *>(v));
	YapfRailRequest rq;
	rq.v = v;
	rq.train = TrainInfoOf(v);
	rq.tile = v->u.rail.track == 0x40 ? TunnelPortalOfTrain(v, false) : v->tile;
	rq.td = GetTrackdirOfVehicle(v);
	rq.back_tile = last->u.rail.track == 0x40 ? TunnelPortalOfTrain(last, true) : last->tile;
	Trackdir back_td = GetTrackdirOfVehicle(last);
	rq.back_td = back_td == INVALID_TRACKDIR ? INVALID_TRACKDIR : ReverseTrackdir(back_td);
	TileIndex tile;
	bool rev;
	if (!YapfRailFindNearestDepot(rq, (int)max_distance, (int)std::min<uint>(reverse_penalty, INT32_MAX), &tile, &rev)) return false;
	*depot_tile = tile;
	*reversed = rev;
	return true;
}

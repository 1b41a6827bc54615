/** @file yapf_ship.cpp The water pathfinder's track choice for ships. */
#include "pathfind/yapf/yapf_ship.h"
#include "core/misc.h"
#include "pathfind/yapf/yapf.h"

#include <memory>

// Picks the trackdir a ship takes on the tile it is about to enter. YapfSelectShipTrackdir checks
// the raw arguments and chooses a search variant from the settings. ChooseShipTrack then searches
// from the tile behind the ship to its target and walks the found path back to its first step.
// Each search has its own pathfinder object, so nothing carries over between calls.
static TrackdirBits WaterTrackdirsOf(TileIndex tile)
{
	return (TrackdirBits)(GetTileTrackStatus(tile, TRANSPORT_WATER) & TRACKDIR_BIT_MASK);
}

template <class Tpf> Trackdir ChooseShipTrack(const Vehicle *v, TileIndex tile, DiagDirection enterdir, TrackBits tracks)
{
	if (!IsValidDiagDirection(enterdir)) return INVALID_TRACKDIR;
	// Copying the track bits up by 8 offers both directions of each track: tracks 0x01 becomes
	// 0x0101, and the mask keeps what enterdir can reach.
	TrackdirBits usable = (TrackdirBits)((tracks | (uint)tracks << 8) & DiagdirReachesTrackdirs(enterdir));

	/* About to enter the destination: no search, the lowest way in. */
	if (tile == v->target_tile) return usable != 0 ? (Trackdir)LowestSetBitIndex(usable) : INVALID_TRACKDIR;

	TileIndex origin = TileAddByDiagDirChecked(tile, ReverseDiagDir(enterdir));
	Trackdir td = GetTrackdirOfVehicle(v);
	/* A ship whose trackdir is not on the tile behind gets no answer rather than a search from nowhere. */
	if (origin == TILE_NONE || !IsValidTrackdir(td) || ((WaterTrackdirsOf(origin) >> td) & 1) == 0) return INVALID_TRACKDIR;

	auto pf = std::make_unique<Tpf>();
	pf->m_origin_tile = origin;
	pf->m_origin_trackdirs = TrackdirToTrackdirBits(td);
	pf->m_goal_tile = v->target_tile;
	pf->m_goal_trackdirs = WaterTrackdirsOf(v->target_tile);
	if (!pf->RunSearch(v)) return INVALID_TRACKDIR;

	// The walk runs from goal to start, whose parent is null, so best_next ends as the start's
	// child; it stays null when the start is itself the goal.
	const typename Tpf::Node *best_next = nullptr;
	for (const typename Tpf::Node *n = pf->m_goal_node; n->m_parent != nullptr; n = n->m_parent)
		best_next = n;
	if (best_next == nullptr || best_next->GetTile() != tile) return INVALID_TRACKDIR;
	Trackdir answer = best_next->GetTrackdir();
	// The search never saw tracks, so its first step may be one the caller did not offer.
	if (((usable >> answer) & 1) == 0) return INVALID_TRACKDIR;
	return answer;
}

template Trackdir ChooseShipTrack<CYapfShip1>(const Vehicle *, TileIndex, DiagDirection, TrackBits);
template Trackdir ChooseShipTrack<CYapfShip2>(const Vehicle *, TileIndex, DiagDirection, TrackBits);
template Trackdir ChooseShipTrack<CYapfShip3>(const Vehicle *, TileIndex, DiagDirection, TrackBits);

uint8 YapfSelectShipTrackdir(const Vehicle *v, TileIndex tile, uint enterdir, uint32 tracks)
{
	if (enterdir >= DIAGDIR_END) return INVALID_TRACKDIR;
	DiagDirection d = (DiagDirection)enterdir;
	TrackBits t = (TrackBits)(tracks & TRACK_BIT_ALL);
	// Tested first, so it wins when both settings are on.
	if (_patch_settings.forbid_90_deg) return ChooseShipTrack<CYapfShip3>(v, tile, d, t);
	if (_patch_settings.yapf.disable_node_optimization) return ChooseShipTrack<CYapfShip1>(v, tile, d, t);
	return ChooseShipTrack<CYapfShip2>(v, tile, d, t);
}

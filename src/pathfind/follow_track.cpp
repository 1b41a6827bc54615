/** @file follow_track.cpp The old track follower and the old train route finder. */
#include "pathfind/follow_track.h"
#include "core/landscape.h"
#include "pathfind/yapf/follow_track.h"

TunnelLength MeasureTunnelLength(TileIndex tile, uint direction)
{
	assert(direction < 4);
	uint z = GetTileBaseZ(tile);
	uint length = 0;
	DiagDirection want = ReverseDiagDir((DiagDirection)direction);
	for (TileIndex t = tile;;) {
		t = TileAddByDiagDirChecked(t, (DiagDirection)direction);
		if (t == TILE_NONE) return {TILE_NONE, length};
		length++;
		if (IsTunnelTile(t) && GetTunnelDirection(t) == want && GetTileBaseZ(t) == z) return {t, length};
	}
}

static uint HashSlot(TileIndex tile)
{
	return (TileX(tile) & 31) + 32 * (TileY(tile) & 31);
}

bool TrackFollowMarkVisited(TrackFollowState *tfs, TileIndex tile, uint trackdir)
{
	if (tfs->no_visit_hash) return true;
	uint slot = HashSlot(tile);
	uint16 bit = (uint16)(1 << trackdir);
	uint16 head = tfs->hash_head[slot];
	if (head == 0) {
		tfs->hash_tile[slot] = tile;
		tfs->hash_head[slot] = bit;
		return true;
	}
	if (head != 0xFFFF) {
		if (tfs->hash_tile[slot] == tile) {
			if (head & bit) return false;
			tfs->hash_head[slot] = head | bit;
			return true;
		}
		/* A second tile in the slot: the first moves into a link and the slot becomes a chain. */
		if (tfs->links_left <= 0) return false;
		tfs->links_left--;
		uint16 idx = tfs->next_link++;
		tfs->links[idx] = {tfs->hash_tile[slot], head, 0xFFFF};
		tfs->hash_tile[slot] = idx;
		tfs->hash_head[slot] = 0xFFFF;
	}
	TrackFollowLink *link = &tfs->links[tfs->hash_tile[slot]];
	for (;;) {
		if (link->tile == tile) {
			if (link->flags & bit) return false;
			link->flags |= bit;
			return true;
		}
		if (link->next == 0xFFFF) break;
		link = &tfs->links[link->next];
	}
	if (tfs->links_left <= 0) return false;
	tfs->links_left--;
	uint16 idx = tfs->next_link++;
	tfs->links[idx] = {tile, bit, 0xFFFF};
	link->next = idx;
	return true;
}

uint16 TrackFollowVisitedBits(const TrackFollowState *tfs, TileIndex tile)
{
	uint slot = HashSlot(tile);
	uint16 head = tfs->hash_head[slot];
	if (head == 0) return 0;
	if (head != 0xFFFF) return tfs->hash_tile[slot] == tile ? head : 0;
	for (uint16 i = (uint16)tfs->hash_tile[slot]; i != 0xFFFF; i = tfs->links[i].next) {
		if (tfs->links[i].tile == tile) return tfs->links[i].flags;
	}
	return 0;
}

/** Passes a tunnel in one jump, marking both ends; TILE_NONE when its far end is missing. */
static TileIndex TrackFollowSkipTunnel(TrackFollowState *tfs, TileIndex tile, uint direction)
{
	TrackFollowMarkVisited(tfs, tile, TRACK_FOLLOW_TUNNEL_BIT);
	TunnelLength tl = MeasureTunnelLength(tile, direction);
	if (tl.tile == TILE_NONE) return TILE_NONE;
	tfs->rd.length = (uint16)(tfs->rd.length + tl.length);
	TrackFollowMarkVisited(tfs, tl.tile, TRACK_FOLLOW_TUNNEL_BIT);
	return tl.tile;
}

/** The pieces of a tile's track status that can be taken when travelling in direction, as track bits. */
static uint TracksAhead(const TrackFollowState *tfs, TileIndex tile, uint direction)
{
	uint32 bits = GetTileTrackStatus(tile, tfs->tracktype);
	if ((bits & 0xFF) != tfs->status_exception) bits &= _trackdirs_from_exitdir[direction];
	return (bits | (bits >> 8)) & TRACK_BIT_ALL;
}

static bool IsOwnedTrackTile(TileIndex t)
{
	return IsTileType(t, MP_RAILWAY) || IsTileType(t, MP_STATION) || IsTileType(t, MP_TUNNELBRIDGE);
}

static bool IsBridgeMiddleTile(TileIndex t)
{
	return IsBridgeTile(t) && IsBridgeMiddle(t);
}

static void TPFFollowRailRoad(TrackFollowState *tfs, TileIndex tile, uint direction);

/** Reports each piece of tracks on dst entered in direction, and walks on from those the procedure lets go on. */
static void TPFWalkTracks(TrackFollowState *tfs, TileIndex dst, uint direction, uint tracks)
{
	bool junction = (tracks & (tracks - 1)) != 0;
	if (tfs->no_visit_hash && (tfs->rd.length > 64 || (junction && tfs->rd.depth + 1 >= 8))) return;
	TrackFollowState::Remembered saved = tfs->rd;
	if (junction) tfs->rd.depth++;
	for (uint track = 0; track < TRACK_END; track++) {
		if (!(tracks & (1 << track))) continue;
		Trackdir t = TrackEnterdirToTrackdir((Track)track, (DiagDirection)direction);
		if (t == INVALID_TRACKDIR) continue;
		tfs->trackdir = t;
		TrackFollowState::Remembered branch = tfs->rd;
		if (TrackFollowMarkVisited(tfs, dst, t) && !tfs->enum_proc(dst, tfs->user_data, t, tfs->rd.length, &tfs->rd.choice)) {
			TPFFollowRailRoad(tfs, dst, TrackdirToExitdir(t));
		}
		tfs->rd = branch;
	}
	tfs->rd = saved;
}

static void TPFFollowRailRoad(TrackFollowState *tfs, TileIndex tile, uint direction)
{
	bool road = tfs->tracktype == TRANSPORT_ROAD;
	bool rail = tfs->tracktype == TRANSPORT_RAIL;

	/* Road stops and road depots are left only through their entrance. */
	if (road) {
		if (IsRoadStopTile(tile) && GetRoadStopDir(tile) != direction) return;
		if (IsTileDepotType(tile, TRANSPORT_ROAD) && GetRoadDepotDirection(tile) != direction) return;
	}
	if (IsTunnelTile(tile)) {
		if (GetTunnelDirection(tile) != direction || GetTunnelTransportType(tile) != tfs->tracktype) return;
		tile = TrackFollowSkipTunnel(tfs, tile, direction);
		if (tile == TILE_NONE) return;
	}

	/* Off the map at the north edges there is nothing to walk on. */
	TileIndex dst = TileAddByDiagDirChecked(tile, (DiagDirection)direction);
	if (dst == TILE_NONE) return;

	bool entrance_faces_us = false;
	if (rail) {
		if (IsTileDepotType(dst, TRANSPORT_RAIL) && GetRailDepotDirection(dst) == direction) return;
		if (IsOwnedTrackTile(tile) && IsOwnedTrackTile(dst) && !IsBridgeMiddleTile(tile) && !IsBridgeMiddleTile(dst) &&
		    GetTileOwner(tile) != GetTileOwner(dst)) {
			return;
		}
	}
	if (road) {
		bool stop = IsRoadStopTile(dst);
		bool depot = IsTileDepotType(dst, TRANSPORT_ROAD);
		if (stop || depot) {
			DiagDirection d = stop ? GetRoadStopDir(dst) : GetRoadDepotDirection(dst);
			if (d != ReverseDiagDir((DiagDirection)direction)) return;
			entrance_faces_us = true;
		}
	}
	if (!entrance_faces_us && IsTunnelTile(dst)) {
		if (GetTunnelDirection(dst) != direction || GetTunnelTransportType(dst) != tfs->tracktype) return;
	}

	tfs->rd.length++;
	uint tracks = TracksAhead(tfs, dst, direction);
	if (tracks != 0) TPFWalkTracks(tfs, dst, direction, tracks);

	if (!tfs->no_reverse) {
		/* Turn round on the tile just left and walk back the other way. */
		uint rev = ReverseDiagDir((DiagDirection)direction);
		uint back = TracksAhead(tfs, tile, rev);
		if (back != 0) TPFWalkTracks(tfs, tile, rev, back);
	}
}

static void TPFMode2(TrackFollowState *tfs, TileIndex tile, uint direction)
{
	assert(tfs->tracktype == TRANSPORT_WATER);
	if (++tfs->rd.length > 50) return;
	TileIndex dst = (TileIndex)(tile + TileOffsByDiagDir(direction)) & _map_tile_mask;
	uint tracks = TracksAhead(tfs, dst, direction);
	if (tracks == 0) return;
	assert(TileX(dst) != MapMaxX() && TileY(dst) != MapMaxY());

	bool several = (tracks & (tracks - 1)) != 0;
	for (uint track = 0; track < TRACK_END; track++) {
		if (!(tracks & (1 << track))) continue;
		TrackFollowState::Remembered saved = tfs->rd;
		if (several && track != tfs->rd.choice) {
			if (++tfs->rd.depth > 4) {
				tfs->rd = saved;
				return;
			}
			tfs->rd.choice = (uint8)track;
		}
		Trackdir t = TrackEnterdirToTrackdir((Track)track, (DiagDirection)direction);
		if (t != INVALID_TRACKDIR) {
			tfs->trackdir = t;
			if (!tfs->enum_proc(dst, tfs->user_data, t, tfs->rd.length, nullptr)) TPFMode2(tfs, dst, TrackdirToExitdir(t));
		}
		tfs->rd = saved;
	}
}

uint32 FollowTrack(TileIndex tile, uint16 flags, uint direction, TrackEnumProc *enum_proc, TrackAfterProc *after_proc, void *user_data)
{
	assert(direction < 4);
	TrackFollowState state; // on this call's stack: an enumeration procedure may start a walk of its own
	TrackFollowState *tfs = &state;
	tfs->links_left = TRACK_FOLLOW_LINKS;
	tfs->next_link = 0;
	tfs->enum_proc = enum_proc;
	tfs->user_data = user_data;
	tfs->rd = {0, 0, 0};
	tfs->trackdir = 0;
	tfs->tracktype = (uint8)(flags & 0xFF);
	tfs->status_exception = (flags & FT_STATUS_0x43_ANY_DIR) ? 0x43 : 0xFF;
	tfs->no_visit_hash = (flags & FT_NO_VISIT_HASH) != 0;
	tfs->no_reverse = (flags & FT_NO_REVERSE) != 0;

	if (flags & FT_WATER_MODE) {
		tfs->rd.choice = 0xFF;
		enum_proc(tile, user_data, 0, 0, nullptr);
		TPFMode2(tfs, tile, direction);
	} else {
		for (uint16 &h : tfs->hash_head)
			h = 0;
		TPFFollowRailRoad(tfs, tile, direction);
	}
	return after_proc != nullptr ? after_proc(tfs) : 0;
}

// Stand-in: the old train route finder reports nothing until it is built.
void NtpFindRoute(TileIndex, TileIndex, uint8, uint, NtpEnumProc *, void *) {}

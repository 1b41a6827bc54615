/** @file follow_track.cpp The old track follower and the old train route finder. */
#include "pathfind/follow_track.h"
#include "core/landscape.h"
#include "core/random.h"
#include "core/settings.h"
#include "pathfind/yapf/follow_track.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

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

/* ------------------------------------------------------------------------------------------------
 * The old train route finder: best first over the stretches between junctions and first red signals.
 * ---------------------------------------------------------------------------------------------- */

static constexpr uint8 NTP_GREEN_SEEN = 1;
static constexpr uint8 NTP_SIGNAL_SEEN = 2;
static constexpr uint NTP_MAX_BRANCHES = 256;

/** Length of each trackdir in thirds of a tile: straight pieces 3, corner pieces 2. */
static constexpr uint8 _ntp_track_length[16] = {3, 3, 2, 2, 2, 2, 0, 0, 3, 3, 2, 2, 2, 2, 0, 0};
/** The direction of travel in which each trackdir is entered. */
static constexpr uint8 _ntp_enter_dir[16] = {0, 1, 1, 0, 1, 2, 0, 0, 2, 3, 2, 3, 0, 3, 0, 0};
/** The trackdir of a piece travelled in a direction (the direction in which it is entered), 0xFF where it cannot be. */
static constexpr uint8 _ntp_trackdir_by_track[6][4] = {
    {0, 0xFF, 8, 0xFF},  // X
    {0xFF, 1, 0xFF, 9},  // Y
    {0xFF, 2, 10, 0xFF}, // N
    {3, 0xFF, 0xFF, 11}, // S
    {12, 4, 0xFF, 0xFF}, // W
    {0xFF, 0xFF, 5, 13}, // E
};
/** The straight trackdirs that climb on each slope. */
static constexpr uint16 _ntp_uphill_trackdirs[16] = {
    0, 0x0300, 0x0102, 0x0100, 0x0003, 0, 0x0002, 0, 0x0201, 0x0200, 0, 0, 0x0001, 0, 0, 0,
};

struct NtpBranch {
	TileIndex tile;
	uint16 length;
	uint16 priority;
	uint8 track; ///< the trackdir to follow from the tile
	uint8 depth;
	uint8 state;
	uint8 first_track;
};

struct NtpLink {
	TileIndex tile;
	uint16 typelength; ///< direction | length << 2
	uint16 next;
};

struct NtpState {
	uint16 hash_head[TRACK_FOLLOW_HASH_SIZE];
	TileIndex hash_tile[TRACK_FOLLOW_HASH_SIZE];
	NtpLink links[TRACK_FOLLOW_LINKS];
	int links_left;
	uint16 next_link;
	NtpBranch stack[NTP_MAX_BRANCHES];
	uint nstack;
	TileIndex dest;
	uint8 railtypes;
	NtpEnumProc *enum_proc;
	void *user_data;
	uint maxlength;
};

/** Records reaching a junction in a direction at a length; false when it was reached as cheaply before (or no room). */
static bool NtpVisit(NtpState *tpf, TileIndex tile, uint dir, uint length)
{
	assert(length < 16384 - 1);
	uint slot = HashSlot(tile);
	uint16 value = (uint16)(dir | length << 2);
	uint16 head = tpf->hash_head[slot];
	if (head == 0) {
		tpf->hash_head[slot] = value;
		tpf->hash_tile[slot] = tile;
		return true;
	}
	if (head != 0xFFFF) {
		if (tpf->hash_tile[slot] == tile && (head & 3) == dir) {
			if ((uint)(head >> 2) <= length) return false;
			tpf->hash_head[slot] = value;
			return true;
		}
		if (tpf->links_left <= 0) return false;
		tpf->links_left--;
		uint16 idx = tpf->next_link++;
		tpf->links[idx] = {tpf->hash_tile[slot], head, 0xFFFF};
		tpf->hash_tile[slot] = idx;
		tpf->hash_head[slot] = 0xFFFF;
	}
	NtpLink *link = &tpf->links[tpf->hash_tile[slot]];
	for (;;) {
		if (link->tile == tile && (link->typelength & 3) == dir) {
			if ((uint)(link->typelength >> 2) <= length) return false;
			link->typelength = value;
			return true;
		}
		if (link->next == 0xFFFF) break;
		link = &tpf->links[link->next];
	}
	if (tpf->links_left <= 0) return false;
	tpf->links_left--;
	uint16 idx = tpf->next_link++;
	tpf->links[idx] = {tile, value, 0xFFFF};
	link->next = idx;
	return true;
}

/** Whether the branch is still the shortest known way to its junction. */
static bool NtpCheck(const NtpState *tpf, TileIndex tile, uint dir, uint length)
{
	uint slot = HashSlot(tile);
	uint16 head = tpf->hash_head[slot];
	assert(head);
	if (head != 0xFFFF) {
		assert(tpf->hash_tile[slot] == tile && (head & 3) == dir);
		assert((head >> 2) <= length);
		return length == (uint)(head >> 2);
	}
	for (uint16 offs = (uint16)tpf->hash_tile[slot];; offs = tpf->links[offs].next) {
		assert(offs != 0xffff);
		const NtpLink *link = &tpf->links[offs];
		if (link->tile == tile && (link->typelength & 3) == dir) {
			assert((uint)(link->typelength >> 2) <= length);
			return length == (uint)(link->typelength >> 2);
		}
	}
}

static uint DistanceEstimate(TileIndex from, TileIndex to)
{
	if (to == 0) return 0;
	uint dx = (uint)abs((int)TileX(from) - (int)TileX(to));
	uint dy = (uint)abs((int)TileY(from) - (int)TileY(to));
	return 3 * (dx + dy) - 2 * std::min(dx, dy);
}

/** Takes the cheapest branch off the heap; the last one sinks from the top to its place. */
static NtpBranch NtpPopBranch(NtpState *tpf)
{
	NtpBranch top = tpf->stack[1];
	NtpBranch last = tpf->stack[tpf->nstack];
	uint n = --tpf->nstack;
	uint i = 1;
	for (uint j = 2; j <= n; j = 2 * i) {
		if (j < n && tpf->stack[j + 1].priority < tpf->stack[j].priority) j++;
		assert(i <= n && j <= n);
		if (last.priority <= tpf->stack[j].priority) break;
		tpf->stack[i] = tpf->stack[j];
		i = j;
	}
	if (n > 0) tpf->stack[i] = last;
	return top;
}

/** The rail system of the piece a train on td uses on a tile that is not plain track. */
static RailTypeIndex NtpRailTypeOf(TileIndex tile, Trackdir td)
{
	if (IsBridgeTile(tile) && IsBridgeMiddle(tile) && DiagDirToAxis(TrackdirToExitdir(td)) == GetBridgeAxis(tile)) return INVALID_RAILTYPE;
	if (IsLevelCrossingTile(tile)) return (RailTypeIndex)(_m[tile].m4 & 0xF);
	return (RailTypeIndex)(_m[tile].m3 & 0xF);
}

static void NtpWorkerLoop(NtpState *tpf, NtpBranch cur, uint direction)
{
	for (;;) {
		TileIndex tile = cur.tile;
		bool stop_branch = false;
		bool queued = false;

		/* Walk one stretch: from tile in direction, until a junction, a first red signal or its end. */
		TileIndex seg_start = TILE_NONE;
		for (;;) {
			if (IsTunnelTile(tile) && GetTunnelDirection(tile) != ReverseDiagDir((DiagDirection)direction)) {
				if (GetTunnelDirection(tile) != direction || GetTunnelTransportType(tile) != TRANSPORT_RAIL) {
					stop_branch = true;
					break;
				}
				if (!((tpf->railtypes >> GetTunnelBridgeRailType(tile)) & 1)) return; // the whole search ends
				TunnelLength tl = MeasureTunnelLength(tile, direction);
				if (tl.tile == TILE_NONE) {
					stop_branch = true;
					break;
				}
				tile = tl.tile;
				cur.length = (uint16)(cur.length + 3 * tl.length);
			}
			if (cur.length >= tpf->maxlength) {
				stop_branch = true;
				break;
			}
			tile = TileAddByDiagDirChecked(tile, (DiagDirection)direction);
			if (tile == TILE_NONE) {
				stop_branch = true;
				break;
			}
			if (seg_start == TILE_NONE) {
				seg_start = tile;
			} else if (tile == seg_start) {
				stop_branch = true;
				break;
			}

			uint allowed_tracks = (_trackdirs_from_exitdir[direction] | _trackdirs_from_exitdir[direction] >> 8) & TRACK_BIT_ALL;
			if (IsTileType(tile, MP_RAILWAY) && IsRailTrackTile(tile)) {
				uint all = GetTrackBits(tile);
				uint bits = all & allowed_tracks;
				if (bits == 0) {
					stop_branch = true;
					break;
				}
				bool parallel_pair = all == TRACK_BIT_HORZ || all == TRACK_BIT_VERT;
				if ((all & (all - 1)) != 0 && !parallel_pair) {
					cur.tile = tile;
					queued = true;
					break;
				}
				if (!((tpf->railtypes >> GetRailType(tile)) & 1)) {
					stop_branch = true;
					break;
				}
				uint track = (uint)__builtin_ctz(bits);
				uint8 td = _ntp_trackdir_by_track[track][direction];
				assert(td != 0xff);
				cur.length = (uint16)(cur.length + _ntp_track_length[td]);
				if (IsStraightTrack((Track)track) && (_ntp_uphill_trackdirs[GetTileSlope(tile, nullptr) & 15] >> td) & 1) cur.length += 12;

				if (HasSignals(tile)) {
					bool along = HasSignalOnTrackdir(tile, td);
					bool against = HasSignalOnTrackdir(tile, ReverseTrackdir(td));
					if (along) {
						if (GetSignalStateByTrackdir(tile, td) == SIGSTATE_GO) {
							cur.state |= NTP_GREEN_SEEN | NTP_SIGNAL_SEEN;
						} else {
							if (against && !(cur.state & NTP_GREEN_SEEN)) {
								stop_branch = true;
								break;
							}
							if (!(cur.state & NTP_SIGNAL_SEEN)) {
								/* Queued: ways behind a first red signal wait for the others. */
								cur.state |= NTP_SIGNAL_SEEN;
								cur.length += 30;
								cur.tile = tile;
								queued = true;
								break;
							}
						}
					} else if (against) {
						stop_branch = true;
						break;
					}
				}
				if (tpf->enum_proc(tile, tpf->user_data, cur.first_track, cur.length)) return;
				direction = TrackdirToExitdir(td);
				continue;
			}

			/* Depots, waypoints, stations, crossings, tunnels and bridges: by their track status. */
			uint bits = GetTileTrackStatus(tile, TRANSPORT_RAIL) & _trackdirs_from_exitdir[direction] & TRACKDIR_BIT_MASK;
			if (bits == 0) {
				stop_branch = true;
				break;
			}
			if ((bits & (bits - 1)) != 0) {
				cur.tile = tile;
				queued = true;
				break;
			}
			Trackdir td = (Trackdir)__builtin_ctz(bits);
			RailTypeIndex rt = NtpRailTypeOf(tile, td);
			if (rt != INVALID_RAILTYPE && !((tpf->railtypes >> rt) & 1)) {
				stop_branch = true;
				break;
			}
			cur.length = (uint16)(cur.length + _ntp_track_length[td]);
			if (tpf->enum_proc(tile, tpf->user_data, cur.first_track, cur.length)) return;
			direction = TrackdirToExitdir(td);
		}

		if (queued && !stop_branch) {
			/* A junction or a first red signal: the ways from here wait in the heap. */
			TileIndex jt = cur.tile;
			uint allowed = (_trackdirs_from_exitdir[direction] | _trackdirs_from_exitdir[direction] >> 8) & TRACK_BIT_ALL;
			uint bits;
			if (IsTileType(jt, MP_RAILWAY) && IsRailTrackTile(jt)) {
				bits = GetTrackBits(jt) & allowed;
			} else {
				uint32 ts = GetTileTrackStatus(jt, TRANSPORT_RAIL) & _trackdirs_from_exitdir[direction];
				bits = (ts | ts >> 8) & TRACK_BIT_ALL;
			}
			if (NtpVisit(tpf, jt, direction, cur.length) && ++cur.depth != 0) {
				uint estimate = DistanceEstimate(jt, tpf->dest);
				uint first = tpf->nstack;
				for (uint track = 0; track < TRACK_END; track++) {
					if (!((bits >> track) & 1)) continue;
					if (tpf->nstack >= NTP_MAX_BRANCHES - 1) break;
					uint8 td = _ntp_trackdir_by_track[track][direction];
					assert(td != 0xFF);
					NtpBranch b = cur;
					b.tile = jt;
					b.track = td;
					b.priority = (uint16)std::min<uint>(cur.length + estimate, 0xFFFF);
					uint i = ++tpf->nstack;
					while (i > 1 && b.priority < tpf->stack[i / 2].priority) {
						tpf->stack[i] = tpf->stack[i / 2];
						i /= 2;
					}
					tpf->stack[i] = b;
				}
				if (cur.depth == 1) {
					uint n = tpf->nstack - first;
					assert(tpf->nstack == 1 || tpf->nstack == 2 || tpf->nstack == 3);
					if (n >= 2) {
						/* Equal ways at the first junction are tried in a seeded random order. */
						uint32 r = NextGameRandom();
						uint8 t[3] = {tpf->stack[1].track, tpf->stack[2].track, n == 3 ? tpf->stack[3].track : (uint8)0};
						if (r & 1) std::swap(t[0], t[1]);
						if (n == 3) {
							if (r & 2) std::swap(t[0], t[2]);
							if (r & 4) std::swap(t[1], t[2]);
						}
						for (uint i = 0; i < n; i++)
							tpf->stack[1 + i].track = t[i];
					}
					for (uint i = 1; i <= tpf->nstack; i++)
						tpf->stack[i].first_track = tpf->stack[i].track;
				}
			}
		}

		/* The next branch: the cheapest waiting one that is still the best way to its junction. */
		for (;;) {
			if (tpf->nstack == 0) return;
			NtpBranch b = NtpPopBranch(tpf);
			assert(b.track <= 13);
			if (!NtpCheck(tpf, b.tile, _ntp_enter_dir[b.track], b.length)) continue;
			cur = b;
			cur.length = (uint16)(cur.length + _ntp_track_length[b.track]);
			if (tpf->enum_proc(b.tile, tpf->user_data, cur.first_track, cur.length)) return;
			direction = TrackdirToExitdir(b.track);
			break;
		}
	}
}

void NtpFindRoute(TileIndex tile, TileIndex target, uint8 railtypes, uint direction, NtpEnumProc *enum_proc, void *user_data)
{
	assert(direction < 4);
	NtpState tpf; // on this call's stack: nothing is shared between searches
	tpf.maxlength = std::min<uint>(_patch_settings.pf_maxlength * 3u, 10000u);
	for (uint16 &h : tpf.hash_head)
		h = 0;
	tpf.links_left = TRACK_FOLLOW_LINKS;
	tpf.next_link = 0;
	tpf.nstack = 0;
	tpf.dest = target;
	tpf.railtypes = railtypes;
	tpf.enum_proc = enum_proc;
	tpf.user_data = user_data;
	NtpBranch cur{tile, 1, 0, 0, 0, 0, 0xFF};
	NtpWorkerLoop(&tpf, cur, direction);
}

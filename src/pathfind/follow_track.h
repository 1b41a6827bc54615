/** @file follow_track.h The old track follower (an enumerating walk over track) and the old train route finder. */
#ifndef PATHFIND_FOLLOW_TRACK_H
#define PATHFIND_FOLLOW_TRACK_H

#include "core/map.h"

struct TrackFollowState;

/**
 * Called for each tile and trackdir the walk enters, with the tiles walked so far and the walk's choice byte (null in
 * water mode); true: do not follow further from here.
 */
using TrackEnumProc = bool(TileIndex tile, void *user_data, uint trackdir, uint length, uint8 *state);
/** Called once the walk is over; what it returns, FollowTrack returns. It may read the visited hash. */
using TrackAfterProc = uint32(TrackFollowState *tfs);
/** Called by the route finder on each tile reached, with the trackdir taken at the first junction; true ends the search. */
using NtpEnumProc = bool(TileIndex tile, void *user_data, uint first_track, uint length);

/* FollowTrack flags beside the transport type in bits 0-7. */
static constexpr uint16 FT_WATER_MODE = 0x0800;
static constexpr uint16 FT_NO_VISIT_HASH = 0x1000;
static constexpr uint16 FT_NO_REVERSE = 0x2000;
static constexpr uint16 FT_STATUS_0x43_ANY_DIR = 0x8000;

static constexpr uint TRACK_FOLLOW_HASH_SIZE = 1024;
static constexpr uint TRACK_FOLLOW_LINKS = 1024;
static constexpr uint TRACK_FOLLOW_TUNNEL_BIT = 14; ///< marks a tunnel end in the visited hash

struct TrackFollowLink {
	TileIndex tile;
	uint16 flags; ///< trackdir bits visited on the tile
	uint16 next;  ///< index of the next link of the chain, 0xFFFF at its end
};

struct TrackFollowState {
	int32 links_left;
	uint16 next_link;
	TrackEnumProc *enum_proc;
	void *user_data;
	/** Saved and restored as one around every branch. */
	struct Remembered {
		uint16 length;
		uint8 depth;
		uint8 choice;
	} rd;
	uint32 trackdir;
	uint8 tracktype;
	uint8 status_exception;
	bool no_visit_hash;
	bool no_reverse;
	/** Per slot (x mod 32 + 32 (y mod 32)): 0 empty, below 0x8000 the trackdir bits of the one tile, 0xFFFF chained. */
	uint16 hash_head[TRACK_FOLLOW_HASH_SIZE];
	TileIndex hash_tile[TRACK_FOLLOW_HASH_SIZE]; ///< the slot's tile, or the index of its first link when chained
	TrackFollowLink links[TRACK_FOLLOW_LINKS];
};

/** Walks the track from the tile in the direction; returns what after_proc returns (0 without one). */
uint32 FollowTrack(TileIndex tile, uint16 flags, uint direction, TrackEnumProc *enum_proc, TrackAfterProc *after_proc, void *user_data);
/** Records a visit; true on the first visit of that trackdir (always true without the hash). */
bool TrackFollowMarkVisited(TrackFollowState *tfs, TileIndex tile, uint trackdir);
/** The visited trackdir bits of a tile (bit 14 a tunnel end), 0 when it was not visited. */
uint16 TrackFollowVisitedBits(const TrackFollowState *tfs, TileIndex tile);

/** The far portal of a tunnel entered at tile in direction, and the steps to it; TILE_NONE when there is none on the map. */
struct TunnelLength {
	TileIndex tile;
	uint length;
};
TunnelLength MeasureTunnelLength(TileIndex tile, uint direction);

void NtpFindRoute(TileIndex tile, TileIndex target, uint8 railtypes, uint direction, NtpEnumProc *enum_proc, void *user_data);

#endif /* PATHFIND_FOLLOW_TRACK_H */

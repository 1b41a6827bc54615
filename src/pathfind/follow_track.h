/** @file follow_track.h The old track follower and the old train route follower. */
#ifndef PATHFIND_FOLLOW_TRACK_H
#define PATHFIND_FOLLOW_TRACK_H

#include "core/map.h"

struct TrackFollower;

/** Called for each tile and trackdir entered; true ends the walk beyond that tile on that branch. */
using TrackEnumProc = bool(TileIndex tile, void *data, uint8 trackdir, uint length);
using TrackAfterProc = uint32(TrackFollower *follower);
/** Called by the route follower on each tile reached; non-zero ends that branch as a goal. */
using NtpEnumProc = uint32(TileIndex tile, void *data, uint8 trackdir, uint length);

// Stand-in: the track followers walk nothing until the pathfinders exist.
uint32 FollowTrack(TileIndex tile, uint16 flags, uint direction, TrackEnumProc *enum_proc, TrackAfterProc *after_proc, void *data);
void NtpFindRoute(TileIndex tile, TileIndex target, uint8 railtypes, uint direction, NtpEnumProc *enum_proc, void *data);

#endif /* PATHFIND_FOLLOW_TRACK_H */

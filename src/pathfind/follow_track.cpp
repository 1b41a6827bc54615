/** @file follow_track.cpp The old track follower and the old train route follower. */
#include "pathfind/follow_track.h"

// Stand-in: nothing is walked until the pathfinders exist.
uint32 FollowTrack(TileIndex, uint16, uint direction, TrackEnumProc *, TrackAfterProc *, void *)
{
	assert(direction < 4);
	return 0;
}
void NtpFindRoute(TileIndex, TileIndex, uint8, uint, NtpEnumProc *, void *) {}

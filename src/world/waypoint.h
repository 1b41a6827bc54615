/** @file waypoint.h Rail waypoints. */
#ifndef WORLD_WAYPOINT_H
#define WORLD_WAYPOINT_H

#include "core/command.h"
#include "core/map.h"
#include "window/viewport.h"

// Stand-in: the waypoint record and pool; only what names and labels read.
struct Waypoint {
	TileIndex xy;       ///< 0 marks a free slot
	uint16 index;
	uint16 town_index;
	uint8 town_cn;      ///< sequence number within the town
	uint16 string;      ///< custom name, 0 for none
	uint8 deleted;      ///< days until it is removed, 0 when not being deleted
	ViewportSign sign;
};

/** The waypoint in pool slot index, null beyond the pool or for a free slot. */
Waypoint *GetWaypoint(uint index);
uint GetWaypointPoolSize();
inline bool IsValidWaypoint(const Waypoint *wp) { return wp->xy != 0; }

// Stand-in: removes a waypoint tile, turning it back into plain track (keep_track) or grass; price 30.
CommandResult RemoveWaypointTile(TileIndex tile, uint32 flags, bool keep_track);

// Stand-in: the waypoint module's daily work and reset.
void AgeDeletedWaypoints();
void ResetWaypoints();
// Stand-in: links every waypoint to its custom station design again.
void RelinkWaypointSpecs();

#endif /* WORLD_WAYPOINT_H */

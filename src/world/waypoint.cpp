/** @file waypoint.cpp Rail waypoints. */
#include "world/waypoint.h"

#include "core/command.h"

// Stand-in: the waypoint pool is empty until waypoints exist.
Waypoint *GetWaypoint(uint) { return nullptr; }
uint GetWaypointPoolSize() { return 0; }

CommandResult CmdConstructWaypoint(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSetWaypointName(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdDismantleWaypoint(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
void AgeDeletedWaypoints() {}
void ResetWaypoints() {}

// Stand-in: links every waypoint to its custom station design again.
void RelinkWaypointSpecs() {}

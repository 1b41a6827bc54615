/** @file waypoint.cpp Rail waypoints. */
#include "world/waypoint.h"

#include "core/command.h"
#include "core/landscape.h"
#include "economy/economy.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "world/rail_map.h"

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

// Stand-in: the waypoint record is released with its tile once waypoints exist; the tile goes back to track or grass.
CommandResult RemoveWaypointTile(TileIndex tile, uint32 flags, bool keep_track)
{
	if (_acting_player != OWNER_SEA && !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		if (keep_track) {
			MakeRailNormal(tile, GetTileOwner(tile), AxisToTrackBits(GetWaypointAxis(tile)), GetRailType(tile));
			MarkTileIndexDirty(tile);
		} else {
			ClearTileToGrass(tile);
		}
	}
	return _live_prices[PR_REMOVE_TRAIN_DEPOT];
}

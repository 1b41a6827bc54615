/** @file station_cmd.cpp Stations, road stops, airports and docks. */
#include "core/landscape.h"
#include "world/depot.h"

#include "table/strings.h"
#include "world/station.h"

#include "core/settings.h"
#include "economy/economy.h"
#include "vehicle/vehicle.h"


// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdConstructRailStation(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdShrinkRailStation(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructRoadStop(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructAirport(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructDock(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructBuoy(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSetStationName(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

// Stand-in: the tiles of this type do nothing until the module is built.
const TileTypeHandlers _tile_type_station_procs = INERT_TILE_TYPE;

// Stand-in: checks slopes and clears the tiles; joining rail platforms comes with the station builders.
int32 CheckStationGround(TileIndex tile, uint w, uint h, uint32 flags, uint, Station **)
{
	int32 cost = 0;
	int allowed_z = -1;
	for (uint dy = 0; dy < h; dy++) {
		for (uint dx = 0; dx < w; dx++) {
			TileIndex t = TileAddChecked(tile, (int)dx, (int)dy);
			if (t == TILE_NONE || !IsValidTile(t)) return CMD_RESULT_FAILED;
			if (!CheckTileFreeOfVehicles(t)) return CMD_RESULT_FAILED;
			uint z;
			uint slope = GetTileSlope(t, &z);
			if (slope & SLOPE_STEEP) return CommandError(STR_0007_FLAT_LAND_NEEDED_HERE);
			if (slope != SLOPE_FLAT) {
				if (!_patch_settings.build_on_slopes) return CommandError(STR_0007_FLAT_LAND_NEEDED_HERE);
				cost += _live_prices[21];
				z += TILE_HEIGHT;
			}
			if (allowed_z == -1) allowed_z = (int)z;
			if (allowed_z != (int)z) return CommandError(STR_0007_FLAT_LAND_NEEDED_HERE);
			CommandResult r = ExecuteCommand(t, 0, 0, flags, CMD_DEMOLISH_TILE);
			if (CommandFailed(r)) return r;
			cost += r;
		}
	}
	return cost;
}

// Stand-in: rail station tiles are not converted yet; the conversion skips the tile.
CommandResult ConvertStationRailType(TileIndex, uint, bool)
{
	return CMD_RESULT_FAILED;
}

/** @file tunnelbridge_cmd.cpp Tunnels and bridges. */
#include "core/landscape.h"
#include "world/depot.h"
#include "world/tunnelbridge_map.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdConstructBridge(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructTunnel(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

// Stand-in: the tiles of this type do nothing until the module is built.
const TileTypeHandlers _tile_type_tunnelbridge_procs = INERT_TILE_TYPE;


/* The foundation a bridge ramp stands on: a full one under the three-corner slopes, else the half that levels the ramp
 * along its axis. */
uint SelectBridgeRampFoundation(uint slope, Axis axis)
{
	switch (slope) {
		case 7: case 11: case 13: case 14: return slope;
		case 1: case 27: return 15 + axis;
		case 2: case 23: return 17 + axis;
		case 4: case 30: return 19 + axis;
		case 8: case 29: return 21 + axis;
		default: return 0;
	}
}

// Stand-in: rail tunnels and bridges are not converted yet; the conversion skips the tile.
CommandResult ConvertTunnelBridgeRail(TileIndex, uint, bool)
{
	return CMD_RESULT_FAILED;
}

/** @file station_cmd.cpp Stations, road stops, airports and docks. */
#include "core/landscape.h"
#include "world/station.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
CommandResult CmdConstructRailStation(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdShrinkRailStation(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructRoadStop(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructAirport(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructDock(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdConstructBuoy(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSetStationName(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
void RunStationsTick() {}
void StationsOnNewMonth() {}
void ResetStations() {}

// Stand-in: the tiles of this type do nothing until the module is built.
const TileTypeHandlers _tile_type_station_procs = INERT_TILE_TYPE;
uint16 _station_tick_counter;

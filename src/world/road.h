/** @file road.h Roads: the slope rules of road pieces and what other modules ask of street tiles. */
#ifndef WORLD_ROAD_H
#define WORLD_ROAD_H

#include "core/command.h"
#include "world/road_map.h"

/** The foundation road bits need on a slope: 0 none, the slope itself for a level one, 15-30 an inclined one. */
uint SelectRoadFoundation(uint slope, RoadBits bits);
/** The road bits of any tile: roads, crossings, depots, road stops, road tunnels and bridges, road under bridges. */
RoadBits GetAnyRoadBits(TileIndex tile);
/** Whether the acting player may remove the bits of the tile's road; edge_road tells whether the piece ends the road. */
bool CheckAllowRemoveRoad(TileIndex tile, RoadBits bits, bool *edge_road);
/** The rail conversion's step for a level crossing: the cost, or a failure. */
CommandResult ConvertCrossingRailType(TileIndex tile, uint rail_type, bool execute);
/** A road depot as the construction window shows it, at screen point (x, y). */
void DrawRoadDepotPreview(int x, int y, DiagDirection dir);
/** The road pieces town growth sees on a tile: none on depots and stations. */
uint GetRoadTrackBitsAt(TileIndex tile);

/** Null when every street tile of a loaded map is one the game can draw and run, else what is wrong. */
const char *CheckLoadedRoadTiles();
/** CheckLoadedRoadTiles for one street tile. */
const char *CheckLoadedRoadTile(TileIndex t);

CommandProc CmdPaveRoadLine;
CommandProc CmdDigUpRoadLine;
CommandProc CmdPaveRoadPiece;
CommandProc CmdDigUpRoadPiece;
CommandProc CmdConstructRoadDepot;
CommandProc CmdSwitchDrivingSide;

/** The drive state that enters a road depot, by the depot's entrance direction. */
extern const uint8 _depot_entry_states[4];

#endif /* WORLD_ROAD_H */

/** @file rail.h The four rail systems, the slope rules of track, and the rail commands other modules call. */
#ifndef WORLD_RAIL_H
#define WORLD_RAIL_H

#include "core/command.h"
#include "table/strings.h"
#include "world/track.h"

using RailTypeIndex = uint8;
static constexpr RailTypeIndex RAILTYPE_BASIC = 0;
static constexpr RailTypeIndex RAILTYPE_WIRED = 1; ///< electrified
static constexpr RailTypeIndex RAILTYPE_MONORAIL = 2;
static constexpr RailTypeIndex RAILTYPE_LEVITATION = 3;
static constexpr RailTypeIndex RAILTYPE_END = 4;
static constexpr RailTypeIndex INVALID_RAILTYPE = 0xFF;

/** The sprites and rules of one rail system. */
struct RailTypeDesc {
	uint32 track_y;         ///< the single Y piece; Y +0, X +1, N +2, S +3, E +4, W +5, X+Y +6, inclined pieces +12..+23
	uint32 track_ns;        ///< the N+S pair; the W+E pair is +1
	uint32 junction_ground; ///< the first of five ground sprites for other combinations
	uint32 overlay_x, overlay_y, overlay_n, overlay_s, overlay_e, overlay_w; ///< one junction overlay per piece
	uint32 crossing;                                                         ///< level crossing
	uint32 tunnel;                                                           ///< first tunnel entrance sprite
	uint32 gui_sprites[16];                                                  ///< construction window buttons (8), then their cursors (8)
	uint32 toolbar_caption;                                                  ///< string id of the construction toolbar's caption
	uint32 snow_offset;                                                      ///< added to ground sprites under snow or desert sand
	uint8 powered_railtypes;    ///< systems on which its engines have power; laying such a piece upgrades a tile to it
	uint8 compatible_railtypes; ///< systems whose pieces may share a tile with it and whose trains may use it
	uint32 total_offset;        ///< from the basic system's depot, waypoint, station and under-bridge sprites to this one's
	uint32 bridge_offset;       ///< index offset into the bridge sprite arrays
	uint8 custom_ground_offset; ///< offset into the ground sprites of extension station graphics
};

#include "world/rail_table.h"

inline const RailTypeDesc *GetRailTypeInfo(RailTypeIndex type)
{
	assert(type < RAILTYPE_END);
	return &_rail_type_descs[type];
}

/** Whether a train of system `engine` may run on track of system `track` (the track's compatible systems). */
inline bool IsCompatibleRail(RailTypeIndex engine, RailTypeIndex track)
{
	return track < RAILTYPE_END && ((GetRailTypeInfo(track)->compatible_railtypes >> engine) & 1) != 0;
}

/** Whether GetRailFoundation knows the set of pieces on the slope (what a loaded tile must satisfy). */
bool HasRailFoundation(uint slope, TrackBits bits);
/** Foundation a set of pieces needs on a slope (0 none, 1-14 full, 15-30 partial); only for sets AssessRailSlope admits. */
uint GetRailFoundation(uint slope, TrackBits bits);
/** 0, the price of a new foundation, or a failure: whether new pieces may join existing ones on the tile's slope. */
CommandResult AssessRailSlope(uint slope, TrackBits new_bits, TrackBits existing, TileIndex tile);
/** Reverses td as the drag needs it; false when the line from start to end cannot be laid with it. */
bool ValidateRailDrag(Trackdir *td, TileIndex start, TileIndex end);
/** How many steps a dragged line walks at most: to the end tile, or level with it when dragged off its axis. */
uint GetDragStepLimit(Trackdir td, TileIndex start, TileIndex end);
/** One step along a dragged line (a diagonal line zig-zags between its two halves); false at the map's edge. */
bool StepAlongDrag(TileIndex *tile, Trackdir *td);
/** The rail system a trackdir runs on at the tile, INVALID_RAILTYPE where the tile has no rail for it. */
RailTypeIndex GetTrackdirRailType(TileIndex tile, Trackdir td);

/** Null when every rail tile of a loaded map is one the game can draw and run, else what is wrong. */
const char *CheckLoadedRailTiles();
/** CheckLoadedRailTiles for one rail tile of slope @p slope. */
const char *CheckLoadedRailTile(TileIndex t, TileSlope slope);
/** CheckLoadedRailTiles for one street tile: the rail of a level crossing. */
const char *CheckLoadedCrossingRail(TileIndex t);

struct TileContext;
void DrawTile_Railway(TileContext *ti);
/** The company-colour recolour word of the rail tile being drawn. */
extern uint32 _tile_owner_palette;
/** A train depot as the construction picker shows it, at screen point (x, y). */
void DrawRailDepotPreview(int x, int y, DiagDirection dir, RailTypeIndex railtype);
/** The default waypoint as the waypoint picker shows it. */
void DrawDefaultWaypointPreview(int x, int y, RailTypeIndex railtype);

CommandProc CmdLayRailLine;
CommandProc CmdLiftRailLine;
CommandProc CmdLayRailPiece;
CommandProc CmdLiftRailPiece;

/* Reason strings of the rail commands. */
static constexpr uint16 STR_RAIL_LAND_SLOPED_WRONG = STR_1000_LAND_SLOPED_IN_THE;
static constexpr uint16 STR_RAIL_IMPOSSIBLE_TRACK = STR_1001_CAN_T_COMBINE_WITH;
static constexpr uint16 STR_RAIL_SIGNALS_ON_JUNCTION = STR_1005_NEEDS_PLAIN_STRAIGHT_TRACK;
static constexpr uint16 STR_RAIL_ALREADY_BUILT = STR_1006_ALREADY_BUILT;
static constexpr uint16 STR_RAIL_MUST_REMOVE_TRACK = STR_1007_MUST_REMOVE_RAILWAY_TRACK;
static constexpr uint16 STR_RAIL_OWNED_BY_OTHER = STR_1023_ANOTHER_COMPANY_S_TRACK;
static constexpr uint16 STR_ROAD_WORKS_IN_PROGRESS = STR_1801_ROAD_WORKS_ARE_IN;
static constexpr uint16 STR_DEPOT_MUST_BE_DEMOLISHED = STR_2006_BUILDING_MUST_BE_DEMOLISHED;
static constexpr uint16 STR_WATER_TOO_STEEP_FOR_TRACK = STR_3807_CAN_T_BUILD_ON;

#endif /* WORLD_RAIL_H */

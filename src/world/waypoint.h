/** @file waypoint.h Rail waypoints: named markers on straight track that trains can be sent through. */
#ifndef WORLD_WAYPOINT_H
#define WORLD_WAYPOINT_H

#include "core/command.h"
#include "core/map.h"
#include "core/pool.h"
#include "window/viewport.h"

struct StationSpec;

struct Waypoint {
	TileIndex tile; ///< 0 marks a free slot
	uint16 index;
	uint16 town;        ///< the town of the default name, INVALID_TOWN when the map has none
	uint8 town_seq;     ///< number among the town's default-named waypoints (0-64)
	uint16 name_string; ///< custom name, 0 for the default one
	ViewportSign label;
	int32 build_date;
	uint8 spec_index; ///< design in waypoint class 1, 0 for the default; not saved
	uint32 file_id;   ///< extension file of the design, 0 for the default
	uint8 local_index;
	uint8 release_countdown; ///< days until a removed waypoint's record is freed; 0 while in use
};

extern ItemPool _Waypoint_pool;

/** The waypoint in pool slot index, null beyond the pool. */
inline Waypoint *GetWaypoint(uint index)
{
	return index < _Waypoint_pool.total_items ? GetPoolItem<Waypoint>(&_Waypoint_pool, index) : nullptr;
}
inline uint GetWaypointPoolSize()
{
	return _Waypoint_pool.total_items;
}
inline bool IsValidWaypoint(const Waypoint *wp)
{
	return wp->tile != 0;
}
/** The waypoint record of a waypoint tile, null when the tile names none in use. */
Waypoint *GetWaypointByTile(TileIndex tile);

/** For a new game: an empty pool of one block. */
void ResetWaypoints();
/** A free record, cleared except for its index; null when the pool cannot grow. */
Waypoint *ObtainWaypoint();

CommandProc CmdConstructWaypoint;
CommandProc CmdDismantleWaypoint;
CommandProc CmdSetWaypointName;

/** Removes a waypoint tile, turning it back into plain track (keep_track) or grass; the record is kept 30 days. */
CommandResult RemoveWaypointTile(TileIndex tile, uint32 flags, bool keep_track);

/** The default name: the nearest town and the lowest number free among its waypoints. */
void AssignDefaultWaypointName(Waypoint *wp);
void PlaceWaypointLabel(Waypoint *wp);
void MarkWaypointLabelDirty(const Waypoint *wp);
/** Places every waypoint's label again (after loading and when the language changes). */
void RefreshAllWaypointLabels();
/** Counts down removed waypoints once a day and frees those whose time is up. */
void AgeDeletedWaypoints();
/** Links every waypoint to its custom station design again. */
void RelinkWaypointSpecs();
/** Old savegames: the towns and numbers of default names. */
void AssignWaypointTowns();
/** Savegames before the record index moved into the tile: the tiles and designs get their current layout. */
void ConvertOldWaypointTiles();
struct Station;
/** A station record standing for the waypoint on the tile, for the groups of its design (one shared record). */
const Station *ComposeWaypointStation(TileIndex tile);
/** The design of the waypoint on the tile, null for the default design or an index past its class. */
const StationSpec *GetWaypointStationSpec(TileIndex tile);
/** The waypoint picker's picture of a design. */
void DrawWaypointPreview(int x, int y, uint design, uint8 railtype);

/** Why the loaded waypoint records and waypoint tiles do not agree, or null. */
const char *CheckLoadedWaypoints();
/** The records' half of CheckLoadedWaypoints: every waypoint in use on a waypoint tile of its own. */
const char *CheckLoadedWaypointRecords();
/** The tiles' half of CheckLoadedWaypoints, for one waypoint tile. */
const char *CheckLoadedWaypointTile(TileIndex t);

struct SlChunkDesc;
/** The CHKP chunk. */
extern const SlChunkDesc _waypoint_chunk_handlers[1];

#endif /* WORLD_WAYPOINT_H */

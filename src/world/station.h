/** @file station.h Stations. */
#ifndef WORLD_STATION_H
#define WORLD_STATION_H

#include "core/map.h"
#include "core/pool.h"
#include "window/viewport.h"

struct Town;

// Stand-in: the station record and pool; only what names and labels read.
struct Station {
	TileIndex xy;       ///< 0 marks a free slot
	Town *town;
	uint16 string_id;   ///< name string
	uint16 index;
	uint8 facilities;
	Owner owner;
	ViewportSign sign;
	TileIndex rail_tile;      ///< north tile of the rail platform area, 0 without platforms
	uint8 rail_area_w;        ///< platform area size in tiles
	uint8 rail_area_h;
};

/** The station in pool slot index, null beyond the pool. */
Station *GetStation(uint index);
uint GetStationPoolSize();
inline bool IsValidStation(const Station *st) { return st->xy != 0; }

extern ItemPool _Station_pool;

/** Releases every station owned by a company (opening a game in the editor). */
void RemoveCompanyStations();
// Stand-in: rebuilds what stations derive from their tiles and custom designs.
void RebuildStationsAfterLoad();

// Stand-in: the station module's periodic work and reset.
void RunStationsTick();
void StationsOnNewMonth();
void ResetStations();
struct RoadStop;
// Stand-in: a road vehicle gives up its reserved place at the road stop.
void ReleaseRoadStopReservation(RoadStop *rs);
// Stand-in: the bay (first or second) of the road stop on the tile is free again and nobody is entering.
void FreeRoadStopBay(TileIndex tile, bool second_bay);
// Stand-in: changes the cargo ratings of the owner's stations within radius tiles of the tile by amount.
void AdjustStationRatingsNear(TileIndex tile, Owner owner, int amount, uint radius);
/** Index of the station that gets its periodic work next. */
extern uint16 _station_tick_counter;

// Stand-in: the ground check of the station builders over w x h tiles (foundations and clearing), without joining.
int32 CheckStationGround(TileIndex tile, uint w, uint h, uint32 flags, uint guarded_edges, Station **joinable);
// Stand-in: hands produced cargo to the stations around a w x h producer; the amount taken.
uint MoveGoodsToStation(TileIndex tile, uint w, uint h, uint cargo, uint amount);

#endif /* WORLD_STATION_H */

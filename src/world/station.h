/** @file station.h Stations: the station and road-stop records, their pools and lookups. */
#ifndef WORLD_STATION_H
#define WORLD_STATION_H

#include "core/map.h"
#include "core/pool.h"
#include "window/viewport.h"

struct Town;
struct RoadStop;
struct StationSpec;

static constexpr uint16 INVALID_STATION = 0xFFFF;
static constexpr uint NUM_STATION_CARGO = 12;
static constexpr uint MAX_ROAD_STOPS_PER_STATION = 16;

/* `parts` bits. */
static constexpr uint8 STATION_PART_RAIL = 0x01;
static constexpr uint8 STATION_PART_TRUCK = 0x02;
static constexpr uint8 STATION_PART_BUS = 0x04;
static constexpr uint8 STATION_PART_AIRPORT = 0x08;
static constexpr uint8 STATION_PART_DOCK = 0x10;

/** `vehicle_kinds_seen` bits: a train, a bus, a lorry, an aircraft or a ship has called at the station (the first makes news). */
static constexpr uint16 STATION_SEEN_TRAIN = 0x02;
static constexpr uint16 STATION_SEEN_BUS = 0x04;
static constexpr uint16 STATION_SEEN_LORRY = 0x08;
static constexpr uint16 STATION_SEEN_AIRCRAFT = 0x10;
static constexpr uint16 STATION_SEEN_SHIP = 0x20;
/** `vehicle_kinds_seen` bit of a buoy's station. */
static constexpr uint16 BUOY_MARK = 0x40;
/** `airfield_type` of an oil rig. */
static constexpr uint8 AT_OILRIG = 15;

/** What a station holds of one cargo. */
struct GoodsEntry {
	uint16 cargo_word; ///< bits 0-11 waiting, 12-15 acceptance (bit 15: accepted)
	uint8 periods_since_pickup;
	uint8 rating;
	uint16 source_station; ///< INVALID_STATION until cargo first arrives
	uint8 transit_periods;
	uint8 last_speed;
	uint8 last_age;
	int32 transfer_credit;
};

struct StationSpecRef {
	const StationSpec *spec; ///< resolved at load
	uint32 grfid;
	uint8 localidx;
};

struct StationRect {
	int32 left, top, right, bottom;
};

struct Station {
	TileIndex base_tile; ///< 0 marks a free slot
	RoadStop *bus_stop_list;
	RoadStop *truck_stop_list;
	TileIndex rail_tile; ///< north tile of the rail platform area, 0 without platforms
	TileIndex airfield_tile;
	TileIndex harbour_tile;
	Town *town;
	uint16 name_string;
	ViewportSign label;
	uint16 vehicle_kinds_seen;
	uint8 periods_since_loading;
	uint8 periods_since_unloading;
	uint8 upkeep_counter;
	Owner owner;
	uint8 parts;
	uint8 airfield_type;
	uint8 rail_area_w; ///< platform area size in tiles
	uint8 rail_area_h;
	uint8 spec_count;
	StationSpecRef *spec_list;
	int32 built_on;
	uint32 airfield_blocks;
	uint16 index;
	uint8 last_vehicle_kind;
	GoodsEntry goods[NUM_STATION_CARGO];
	uint16 rng_bits;
	uint8 pending_triggers;
	TileIndex legacy_bus_tile, legacy_truck_tile;
	uint8 legacy_truck_status, legacy_bus_status, legacy_blocked_months;
	StationRect rect;
};

static constexpr uint8 STOP_BAY_0_FREE = 0x01;
static constexpr uint8 STOP_BAY_1_FREE = 0x02;
static constexpr uint8 STOP_ENTRY_BUSY = 0x80;
enum RoadStopKind : uint8 { ROADSTOP_BUS = 0, ROADSTOP_TRUCK = 1 };

/** One bus or lorry stop tile. */
struct RoadStop {
	TileIndex tile;
	uint8 in_use;
	uint8 bay_state;
	uint16 index;
	uint8 num_vehicles;
	uint16 station;
	RoadStop *next;
	RoadStop *prev;
};

/** The station in pool slot index, null beyond the pool. */
Station *GetStation(uint index);
uint GetStationPoolSize();
inline bool IsValidStation(const Station *st)
{
	return st->base_tile != 0;
}
inline bool IsBuoy(const Station *st)
{
	return (st->vehicle_kinds_seen & BUOY_MARK) != 0;
}
inline bool IsOilRig(const Station *st)
{
	return st->airfield_type == AT_OILRIG;
}

extern ItemPool _Station_pool;
extern ItemPool _RoadStop_pool;
RoadStop *GetRoadStop(uint index);

/** The first stop of a kind of the station. */
inline RoadStop *GetPrimaryRoadStop(const Station *st, RoadStopKind kind)
{
	return kind == ROADSTOP_BUS ? st->bus_stop_list : st->truck_stop_list;
}

/** Releases every station owned by a company (opening a game in the editor). */
void RemoveCompanyStations();
/** Links custom designs again and rebuilds every station's rectangle from the map. */
void RebuildStationsAfterLoad();
/** Empties the station and road-stop pools for a new game and restarts the periodic work. */
void ResetStations();
/** A road vehicle gives up its reserved place at the road stop. */
void ReleaseRoadStopReservation(RoadStop *rs);
/** The bay (first or second) of the road stop on the tile is free again and nobody is entering. */
void FreeRoadStopBay(TileIndex tile, bool second_bay);
/** Index of the station that gets its periodic work next. */
extern uint16 _station_tick_index;

/* Records. */
/** A free station record, zeroed but for its index; null (error 0x3008) when the pool cannot grow. */
Station *ObtainStation();
void SetUpNewStation(Station *st, TileIndex tile);
RoadStop *ObtainRoadStop();
void SetUpRoadStop(RoadStop *rs, RoadStop *prev, TileIndex tile, uint16 station);
/** Where a new stop of the kind is appended: the link to fill and the stop before it. */
void FindRoadStopSpot(RoadStopKind kind, Station *st, RoadStop ***link, RoadStop **prev);
uint GetNumRoadStopsInStation(const Station *st, RoadStopKind kind);
/** The stop of a road-stop tile; null when the station's list does not hold it. */
RoadStop *GetRoadStopByTile(TileIndex tile, RoadStopKind kind);
void DestroyRoadStop(RoadStop *rs);
/** The end of a station: names, windows, orders and subsidies let go of it. The caller clears base_tile. */
void ReleaseStation(Station *st);
void CheckStationEmptied(Station *st);
/** The station of the owner (255: any) nearest to the tile, closer than threshold; null when none. */
Station *FindNearestStation(TileIndex tile, uint threshold, Owner owner);
/** FindAdjoiningStation's answer when two stations adjoin the area. */
extern Station *const ADJOINING_TWO_STATIONS;
Station *FindAdjoiningStation(TileIndex tile, uint w, uint h, Station *station);
bool TileBelongsToRailStation(const Station *st, TileIndex tile);
uint GetStationPlatforms(const Station *st, TileIndex tile);
void RedrawStationTiles(const Station *st);
uint32 StationAcceptanceMask(const Station *st);
void AddCargoToStation(Station *st, uint cargo, uint amount);

/* Labels. */
void PlaceStationLabel(Station *st);
void MarkStationLabelDirty(const Station *st);
void PlaceStationLabelDirty(Station *st);
void RefreshAllStationLabels();
void KeepStationTileInRect(Station *st);

/* The rectangle. */
enum StationRectMode : uint8 { RECT_MODE_CHECK = 0, RECT_MODE_TRY = 1, RECT_MODE_ALWAYS = 2 };
bool StationRect_IsVoid(const StationRect *r);
void StationRect_Clear(StationRect *r);
bool PtInExtendedRect(const StationRect *r, int x, int y, int d);
/** Success (true) or failure with error 0x3045 in _last_error_string. */
bool StationRect_BeforeAddTile(Station *st, TileIndex tile, StationRectMode mode);
bool StationRect_BeforeAddArea(Station *st, TileIndex tile, uint w, uint h, StationRectMode mode);
/** True when the rectangle emptied. */
bool StationRect_ShrinkAtTile(Station *st, TileIndex tile);
bool StationRect_AfterRemoveRect(Station *st, TileIndex tile, uint w, uint h);

/* Names. */
/** Purposes of a new station's name. */
enum StationNamePurpose : uint8 {
	STATION_NAME_RAIL = 0,
	STATION_NAME_AIRPORT = 1,
	STATION_NAME_OILRIG = 2,
	STATION_NAME_DOCK = 3,
	STATION_NAME_BUOY = 4,
	STATION_NAME_HELIPORT = 5,
};
/** Picks the station's name; false (error 0x3007) when the town has no name left. */
bool ChooseStationName(Station *st, TileIndex tile, StationNamePurpose purpose);
uint CountTilesAround(TileIndex tile, TileType type, uint industry_type);

/* Building and removing. */
struct StationSpec;
CommandResult CheckStationGround(TileIndex tile, uint w, uint h, uint32 flags, uint guarded_edges, Station **joinable);
CommandResult ConvertStationRailType(TileIndex tile, uint railtype, bool execute);
void CreateOilRigStation(TileIndex tile);
void RemoveOilRigStation(TileIndex tile);
/** The construction windows' picture of a station tile. */
void DrawStationPreview(int x, int y, uint railtype, uint gfx);

struct Vehicle;
/** The tile a vehicle heads for at the station: its platforms, its first fitting road stop, its dock or its airport; 0 when none. */
TileIndex GetStationTileForVehicle(const Vehicle *v, const Station *st);

/** Why the loaded stations, road stops and station tiles cannot be played, null when they can. */
const char *CheckLoadedStations();
/** The part of CheckLoadedStations that reads the records: station and road-stop pools, road-stop lists. */
const char *CheckLoadedStationRecords();
/** One station tile of a loaded map, once its records passed CheckLoadedStationRecords (it walks the road-stop lists). */
const char *CheckLoadedStationTile(TileIndex t);
uint GetStationIndexForSave(const void *item);
void *GetStationForLoad(uint index);
uint GetRoadStopIndexForSave(const void *item);
void *GetRoadStopForLoad(uint index);

struct SlChunkDesc;
/** STNS and ROAD. */
extern const SlChunkDesc _station_chunk_handlers[];

#include "world/station_service.h"

#endif /* WORLD_STATION_H */

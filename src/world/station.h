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
// Stand-in: rebuilds what stations derive from their tiles and custom designs.
void RebuildStationsAfterLoad();

/** Empties the station and road-stop pools for a new game and restarts the periodic work. */
void ResetStations();
// Stand-in: a road vehicle gives up its reserved place at the road stop.
void ReleaseRoadStopReservation(RoadStop *rs);
// Stand-in: the bay (first or second) of the road stop on the tile is free again and nobody is entering.
void FreeRoadStopBay(TileIndex tile, bool second_bay);
/** Index of the station that gets its periodic work next. */
extern uint16 _station_tick_index;

// Stand-in: the ground check of the station builders over w x h tiles (foundations and clearing), without joining.
int32 CheckStationGround(TileIndex tile, uint w, uint h, uint32 flags, uint guarded_edges, Station **joinable);
/** Bit c set when the station accepts cargo c. */
uint32 StationAcceptanceMask(const Station *st);
/** Adds cargo that came from the station's own catchment (at most 4095 wait) and redraws the station. */
void AddCargoToStation(Station *st, uint cargo, uint amount);
/** Marks every platform tile of the station for redraw. */
void RedrawStationTiles(const Station *st);
// Stand-in: the end of a station: its orders turn void and its design list goes; the caller frees the item.
void ReleaseStation(Station *st);

struct Vehicle;
/** The tile a vehicle heads for at the station: its platforms, its first fitting road stop, its dock or its airport; 0 when none. */
TileIndex GetStationTileForVehicle(const Vehicle *v, const Station *st);

struct SlChunkDesc;
/** STNS and ROAD. */
extern const SlChunkDesc _station_chunk_handlers[];

#include "world/station_service.h"

#endif /* WORLD_STATION_H */

/** @file station.cpp Stations: the station and road-stop records, their pools, lookups, rectangle, names, labels and chunks. */
#include "world/station.h"

#include "table/strings.h"

#include "core/date.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/industry.h"
#include "economy/subsidy.h"
#include "economy/town.h"
#include "gui/gui.h"
#include "newbsx/newbsx.h"
#include "vehicle/airport.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/window.h"
#include "world/rail.h"
#include "world/station_map.h"
#include "world/water.h"

#include <algorithm>

// Keeps station and road-stop records in two growable pools and derives rectangles, labels and
// names from them and the map. A base tile of 0 marks a free station slot, and a clear in_use flag
// a free road stop. New records are obtained first and then set up; the rectangle grows before
// tiles are added and shrinks after they are gone from the map. Loading fills the pools by saved
// index, RebuildStationsAfterLoad restores the design pointers and rectangles that the file does
// not hold, and CheckLoadedStations tests records before the tiles that refer to them.
static void StationPoolNewBlock(uint start)
{
	for (uint i = start; i < _Station_pool.total_items; i++)
		GetPoolItem<Station>(&_Station_pool, i)->index = (uint16)i;
}

/* Custom design lists go with the block that holds their stations. */
static void StationPoolCleanBlock(uint start, uint end)
{
	// The station owns its design list, so the memory must be freed before the block goes. The
	// pointer and count are cleared together, as loops over the list trust the count.
	for (uint i = start; i < end; i++) {
		Station *st = GetPoolItem<Station>(&_Station_pool, i);
		delete[] st->spec_list;
		st->spec_list = nullptr;
		st->spec_count = 0;
	}
}

ItemPool _Station_pool = MakeItemPool(POOL_STATION, sizeof(Station), StationPoolNewBlock, StationPoolCleanBlock);

static void RoadStopPoolNewBlock(uint start)
{
	for (uint i = start; i < _RoadStop_pool.total_items; i++)
		GetPoolItem<RoadStop>(&_RoadStop_pool, i)->index = (uint16)i;
}

ItemPool _RoadStop_pool = MakeItemPool(POOL_ROAD_STOP, sizeof(RoadStop), RoadStopPoolNewBlock);
uint16 _station_tick_index;

// A marker known by its address alone. It lies outside the pool, so callers of
// FindAdjoiningStation must compare against it before they use the result as a station.
static Station _two_stations_marker;
Station *const ADJOINING_TWO_STATIONS = &_two_stations_marker;

RoadStop *GetRoadStop(uint index)
{
	return index < _RoadStop_pool.total_items ? GetPoolItem<RoadStop>(&_RoadStop_pool, index) : nullptr;
}

// Null past the end of the pool, but a slot inside it may be free, so the caller still has to test
// whether the station is valid.
Station *GetStation(uint index)
{
	return index < _Station_pool.total_items ? GetPoolItem<Station>(&_Station_pool, index) : nullptr;
}
uint GetStationPoolSize()
{
	return _Station_pool.total_items;
}

// Both pools go together because stations point at road stops and road stops hold station indices.
// The tick index returns to 0 so that it lies within the shortened pool.
void ResetStations()
{
	ResetPoolBlocks(&_Station_pool, 1);
	ResetPoolBlocks(&_RoadStop_pool, 1);
	_station_tick_index = 0;
}

// Returns 0 when the station has no part for this kind of vehicle. For road vehicles, cargo type 0
// looks at the bus stops and any other at the truck stops, and the answer is the first stop of
// that list.
TileIndex GetStationTileForVehicle(const Vehicle *v, const Station *st)
{
	if (!IsValidStation(st)) return 0;
	switch (v->type) {
	case VEH_Train:
		return st->rail_tile;
	case VEH_Road: {
		const RoadStop *rs = GetPrimaryRoadStop(st, v->cargo_type == 0 ? ROADSTOP_BUS : ROADSTOP_TRUCK);
		return rs != nullptr ? rs->tile : 0;
	}
	case VEH_Ship:
		return st->harbour_tile;
	case VEH_Aircraft:
		return st->airfield_tile;
	default:
		return 0;
	}
}

/* ------------------------------------------------------------------------------------------------
 * Records
 * ---------------------------------------------------------------------------------------------- */

Station *ObtainStation()
{
	// The slot is not taken until base_tile is set, which SetUpNewStation does; a call before that
	// finds the same slot again. After the pool grows, the scan starts over and finds the new
	// block.
	for (;;) {
		for (uint i = 0; i < _Station_pool.total_items; i++) {
			Station *st = GetStation(i);
			if (st->base_tile == 0) {
				uint16 index = st->index;
				// Freed before the record is overwritten, since the assignment below would lose
				// the pointer.
				delete[] st->spec_list;
				*st = Station{};
				st->index = index;
				return st;
			}
		}
		if (!AddPoolBlock(&_Station_pool)) {
			_last_error_string = STR_3008_TOO_MANY_STATIONS;
			return nullptr;
		}
	}
}

// Setting the base tile takes the slot, and drawing rng_bits advances the game's random sequence,
// so this belongs to the run that really builds. The rectangle is left void, which lets the first
// added tile define it.
void SetUpNewStation(Station *st, TileIndex tile)
{
	st->base_tile = tile;
	st->last_vehicle_kind = 0;
	st->bus_stop_list = nullptr;
	st->truck_stop_list = nullptr;
	st->rail_tile = 0;
	st->airfield_tile = 0;
	st->harbour_tile = 0;
	st->vehicle_kinds_seen = 0;
	st->upkeep_counter = 0;
	st->parts = 0;
	st->periods_since_loading = 255;
	st->periods_since_unloading = 255;
	for (GoodsEntry &ge : st->goods) {
		ge.cargo_word = 0;
		ge.periods_since_pickup = 0;
		ge.source_station = INVALID_STATION;
		ge.rating = 175;
		ge.last_speed = 0;
		ge.last_age = 255;
		ge.transfer_credit = 0;
	}
	st->rng_bits = (uint16)NextGameRandom();
	st->pending_triggers = 0;
	StationRect_Clear(&st->rect);
}

RoadStop *ObtainRoadStop()
{
	for (;;) {
		for (uint i = 0; i < _RoadStop_pool.total_items; i++) {
			RoadStop *rs = GetRoadStop(i);
			if (rs->in_use == 0) {
				uint16 index = rs->index;
				*rs = RoadStop{};
				rs->index = index;
				return rs;
			}
		}
		if (!AddPoolBlock(&_RoadStop_pool)) return nullptr;
	}
}

// Sets only the new stop's own side of the chain. The caller still has to store the stop in the
// link that FindRoadStopSpot returned, or the list will not reach it.
void SetUpRoadStop(RoadStop *rs, RoadStop *prev, TileIndex tile, uint16 station)
{
	rs->tile = tile;
	rs->in_use = 1;
	rs->bay_state = STOP_BAY_0_FREE | STOP_BAY_1_FREE;
	rs->num_vehicles = 0;
	rs->station = station;
	rs->next = nullptr;
	rs->prev = prev;
}

// Finds where a new stop is appended: link is the pointer to fill, prev the stop it will follow.
// For a list of A then B, link is the address of B's next and prev is B. For an empty list, link
// is the station's head pointer and prev is not written, hence the demand that it comes in as
// null.
void FindRoadStopSpot(RoadStopKind kind, Station *st, RoadStop ***link, RoadStop **prev)
{
	assert(*prev == nullptr);
	RoadStop **head = kind == ROADSTOP_BUS ? &st->bus_stop_list : &st->truck_stop_list;
	if (*head == nullptr) {
		*link = head;
		return;
	}
	RoadStop *rs = *head;
	while (rs->next != nullptr)
		rs = rs->next;
	*link = &rs->next;
	*prev = rs;
}

uint GetNumRoadStopsInStation(const Station *st, RoadStopKind kind)
{
	assert(st != nullptr);
	uint n = 0;
	for (const RoadStop *rs = GetPrimaryRoadStop(st, kind); rs != nullptr; rs = rs->next)
		n++;
	return n;
}

// The tile must be a station tile, since its station index picks the list to search. Null means
// that the station's list of this kind does not hold the tile.
RoadStop *GetRoadStopByTile(TileIndex tile, RoadStopKind kind)
{
	const Station *st = GetStation(GetStationIndex(tile));
	for (RoadStop *rs = GetPrimaryRoadStop(st, kind); rs != nullptr; rs = rs->next) {
		if (rs->tile == tile) return rs;
	}
	return nullptr;
}

void DestroyRoadStop(RoadStop *rs)
{
	if (rs->num_vehicles != 0) {
		// The stop keeps a count but no list of its vehicles, so the whole vehicle pool is
		// searched for those whose slot points here. The assertion below relies on ClearSlot
		// bringing the count down to zero.
		for (uint i = 0; i < GetVehiclePoolSize(); i++) {
			Vehicle *v = GetVehicle(i);
			if (v->type == VEH_Road && v->u.road.stop_slot == rs) ClearSlot(v);
		}
	}
	assert(rs->num_vehicles == 0);
	// Joins the two neighbours. The station's head pointer and the in_use flag are not touched
	// here, so a caller that removes the first stop has to move the head itself.
	if (rs->prev != nullptr) rs->prev->next = rs->next;
	if (rs->next != nullptr) rs->next->prev = rs->prev;
}

void ReleaseRoadStopReservation(RoadStop *rs)
{
	// A release at zero is ignored, so the count cannot go below zero.
	if (rs->num_vehicles != 0) rs->num_vehicles--;
}

// Does nothing when the tile is not a road stop or its station does not list it. Freeing either
// bay also clears the busy mark of the entry.
void FreeRoadStopBay(TileIndex tile, bool second_bay)
{
	if (!IsRoadStopTile(tile)) return;
	RoadStop *rs = GetRoadStopByTile(tile, IsBusStop(tile) ? ROADSTOP_BUS : ROADSTOP_TRUCK);
	if (rs == nullptr) return;
	rs->bay_state |= second_bay ? STOP_BAY_1_FREE : STOP_BAY_0_FREE;
	rs->bay_state &= (uint8)~STOP_ENTRY_BUSY;
}

// Cuts the ties to names, windows, orders and subsidies while the index still identifies the
// station. The slot itself stays taken: the caller clears base_tile afterwards, as
// RemoveCompanyStations does.
void ReleaseStation(Station *st)
{
	EraseCustomName(st->name_string);
	MarkStationLabelDirty(st);
	MarkStationListsForRebuild();
	MarkWindowClassDirty(WCLS_STATION_LIST);
	CloseWindowByKey(WCLS_STATION_VIEW, st->index);
	PurgeDestinationFromOrders(OT_TO_STATION, st->index);
	CancelSubsidiesOfStation(st->index);
	delete[] st->spec_list;
	st->spec_list = nullptr;
	st->spec_count = 0;
}

void RemoveCompanyStations()
{
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		Station *st = GetStation(i);
		// Owners from MAX_PLAYERS upwards are not companies, so their stations stay.
		if (IsValidStation(st) && st->owner < MAX_PLAYERS) {
			ReleaseStation(st);
			st->base_tile = 0;
		}
	}
}

// For a station that has just lost a part. With no parts left the record remains, its upkeep
// counter starts again from 0 and the lists are refreshed. If tiles remain, the base tile is
// pulled back inside the rectangle.
void CheckStationEmptied(Station *st)
{
	if (st->parts == 0) {
		st->upkeep_counter = 0;
		MarkStationListsForRebuild();
		MarkWindowDirtyByKey(WCLS_STATION_LIST, st->owner);
	}
	KeepStationTileInRect(st);
}

Station *FindNearestStation(TileIndex tile, uint threshold, Owner owner)
{
	Station *best = nullptr;
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		Station *st = GetStation(i);
		if (!IsValidStation(st) || (owner != PLAYER_SPECTATOR && st->owner != owner)) continue;
		uint d = TileDistanceManhattan(tile, st->base_tile);
		// The threshold shrinks to the best distance so far, and the comparison is strict. With a
		// threshold of 8 and stations at 8, 5 and 5, the first is too far, the second is taken and
		// the third does not replace it.
		if (d < threshold) {
			threshold = d;
			best = st;
		}
	}
	return best;
}

// Looks at the area itself and a border one tile wide, corners included: a 2 by 1 area at (10, 10)
// covers x 9 to 12 and y 9 to 11. The result is null for no station, the station when there is
// just one, or the marker for two. A station passed in counts as already found, so any other one
// gives the marker.
Station *FindAdjoiningStation(TileIndex tile, uint w, uint h, Station *station)
{
	int x0 = (int)TileX(tile), y0 = (int)TileY(tile);
	/* Rows and columns off the map hold no station; the index wrap would find one on the far side. */
	for (int y = y0 - 1; y <= y0 + (int)h; y++) {
		if (y < 0 || y >= (int)MapSizeY()) continue;
		for (int x = x0 - 1; x <= x0 + (int)w; x++) {
			if (x < 0 || x >= (int)MapSizeX()) continue;
			TileIndex t = TileXY((uint)x, (uint)y);
			if (!IsTileType(t, MP_STATION)) continue;
			Station *st = GetStation(GetStationIndex(t));
			if (st == nullptr) continue;
			/* An oil rig's platform is nobody's neighbour. */
			if (st->parts == (STATION_PART_AIRPORT | STATION_PART_DOCK) && st->airfield_type == AT_OILRIG) continue;
			if (station == nullptr) {
				station = st;
			} else if (station != st) {
				_last_error_string = STR_3006_NEXT_TO_MORE_THAN;
				return ADJOINING_TWO_STATIONS;
			}
		}
	}
	return station;
}

bool TileBelongsToRailStation(const Station *st, TileIndex tile)
{
	return IsTileType(tile, MP_STATION) && GetStationIndex(tile) == st->index && IsRailwayStation(tile);
}

// Counts the unbroken run through the tile in both directions along its track axis. From the third
// tile of five it finds two on each side, 1 + 2 + 2 = 5. A platform tile of the same station with
// the other axis ends the run.
uint GetStationPlatforms(const Station *st, TileIndex tile)
{
	assert(TileBelongsToRailStation(st, tile));
	Axis axis = GetRailStationAxis(tile);
	TileIndexDiff step = axis == AXIS_ALONG_X ? TileDiffXY(1, 0) : TileDiffXY(0, 1);
	uint len = 1;
	for (TileIndex t = tile + step; TileBelongsToRailStation(st, t) && GetRailStationAxis(t) == axis; t += step)
		len++;
	for (TileIndex t = tile - step; TileBelongsToRailStation(st, t) && GetRailStationAxis(t) == axis; t -= step)
		len++;
	return len;
}

bool IsCompatibleTrainStationTile(TileIndex next, TileIndex tile)
{
	assert(IsRailwayStationTile(tile));
	// The range test must come first, as the later tests read the map at next. The low four bits
	// of m3 hold the rail type. Only next is tested for being impassable, not the tile the
	// question starts from.
	return next < MapSize() && IsRailwayStationTile(next) &&
	       IsCompatibleRail((RailTypeIndex)(_m[tile].m3 & 0x0F), (RailTypeIndex)(_m[next].m3 & 0x0F)) &&
	       GetRailStationAxis(next) == GetRailStationAxis(tile) && !IsStationTileImpassable(next);
}

// Counts in one direction only, with the starting tile included. From the third tile of a run of
// five, either direction along the track gives 3, not 5.
uint GetPlatformLength(TileIndex tile, DiagDirection d)
{
	assert(IsRailwayStationTile(tile));
	assert(d < DIAGDIR_END);
	TileIndexDiff step = TileOffsByDiagDir(d);
	uint length = 1;
	/* Platforms never touch the void border, so the next tile along is always on the map. */
	for (TileIndex t = tile + step; IsCompatibleTrainStationTile(t, tile); t += step)
		length++;
	return length;
}

void RedrawStationTiles(const Station *st)
{
	if (st->rail_tile == 0) return;
	for (uint dy = 0; dy < st->rail_area_h; dy++) {
		for (uint dx = 0; dx < st->rail_area_w; dx++) {
			TileIndex t = st->rail_tile + TileDiffXY((int)dx, (int)dy);
			// The platform area is a bounding box, so tiles within it may belong to something else
			// and are passed over.
			if (t < MapSize() && IsTileType(t, MP_STATION) && GetStationIndex(t) == st->index) MarkTileIndexDirty(t);
		}
	}
}

uint32 StationAcceptanceMask(const Station *st)
{
	uint32 mask = 0;
	for (uint c = 0; c < NUM_STATION_CARGO; c++) {
		// Bit 15 of the cargo word means accepted. If cargos 0 and 2 have it set, the mask is 5.
		if (st->goods[c].cargo_word & 0x8000) mask |= 1u << c;
	}
	return mask;
}

void AddCargoToStation(Station *st, uint cargo, uint amount)
{
	GoodsEntry &ge = st->goods[cargo];
	// The low 12 bits hold the waiting amount and the top four hold other state, which must
	// survive. A word of 0x8FF0 plus 0x20 would reach 0x1010 waiting, so it is cut to 0xFFF and
	// the word becomes 0x8FFF. Units above that limit are lost.
	uint waiting = std::min<uint>((ge.cargo_word & 0xFFF) + amount, 0xFFF);
	ge.cargo_word = (uint16)((ge.cargo_word & 0xF000) | waiting);
	ge.transit_periods = 0;
	ge.source_station = st->index;
	MarkWindowDirtyByKey(WCLS_STATION_VIEW, st->index);
	RedrawStationTiles(st);
}

/* ------------------------------------------------------------------------------------------------
 * Labels
 * ---------------------------------------------------------------------------------------------- */

void PlaceStationLabel(Station *st)
{
	uint x = TileX(st->base_tile) * TILE_SIZE;
	uint y = TileY(st->base_tile) * TILE_SIZE;
	int z = (int)GetPointZ(x, y);
	// Turns the world position into viewport coordinates. World x 160, y 320 and height 8 give sx
	// = 320 and sy = 440; an oil rig's label goes 16 higher, to 424.
	int sx = ((int)y - (int)x) * 2;
	int sy = (int)x + (int)y - z - 32;
	if ((st->parts & STATION_PART_AIRPORT) && st->airfield_type == AT_OILRIG) sy -= 16;
	SetDParam(0, st->index);
	SetDParam(1, st->parts);
	PlaceViewportSign(&st->label, sx, sy, STR_3037_STATION_LABEL);
}

void MarkStationLabelDirty(const Station *st)
{
	// A label without a width covers no area, so there is nothing to redraw.
	if (st->label.width_normal == 0) return;
	MarkWidgetDirtyByKey(WCLS_STATION_VIEW, st->index, 1);
	MarkAllViewportsDirty(st->label.left - 6, st->label.top, st->label.left + 4 * st->label.width_normal + 12, st->label.top + 48);
}

// Marks the screen on both sides of the move: the first call still sees the old position and
// width, the last one the new. Without the first, the old text would stay on screen.
void PlaceStationLabelDirty(Station *st)
{
	MarkStationLabelDirty(st);
	PlaceStationLabel(st);
	MarkStationLabelDirty(st);
}

void RefreshAllStationLabels()
{
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		Station *st = GetStation(i);
		if (IsValidStation(st)) PlaceStationLabel(st);
	}
}

void KeepStationTileInRect(Station *st)
{
	// A void rectangle must stop here: clamping to a cleared one would move the base tile to 0,
	// which marks the slot free.
	if (StationRect_IsVoid(&st->rect)) return;
	// The nearest position inside the rectangle: with columns 10 to 12, a base tile in column 14
	// moves to 12. The result need not be a tile of the station, since the rectangle may have
	// gaps.
	int x = std::clamp((int)TileX(st->base_tile), st->rect.left, st->rect.right);
	int y = std::clamp((int)TileY(st->base_tile), st->rect.top, st->rect.bottom);
	TileIndex t = TileXY((uint)x, (uint)y);
	if (t != st->base_tile) {
		st->base_tile = t;
		PlaceStationLabelDirty(st);
	}
}

/* ------------------------------------------------------------------------------------------------
 * The rectangle
 * ---------------------------------------------------------------------------------------------- */

bool StationRect_IsVoid(const StationRect *r)
{
	// The cleared state is all zeros, and a left edge of 0 is what tells it apart. A rectangle
	// starting in column 0 therefore counts as void too.
	return r->left == 0 || r->left > r->right || r->top > r->bottom;
}

void StationRect_Clear(StationRect *r)
{
	r->left = r->top = r->right = r->bottom = 0;
}

bool PtInExtendedRect(const StationRect *r, int x, int y, int d)
{
	// The edges are part of the rectangle, and d widens it by that many tiles on each side.
	return r->left - d <= x && x <= r->right + d && r->top - d <= y && y <= r->bottom + d;
}

// Call it before the tile is built. RECT_MODE_ALWAYS grows without looking at the spread limit,
// and RECT_MODE_CHECK tests the limit but leaves an existing rectangle alone. RECT_MODE_TRY grows
// too, but the caller must have checked first, since exceeding the limit trips the assertion.
bool StationRect_BeforeAddTile(Station *st, TileIndex tile, StationRectMode mode)
{
	int x = (int)TileX(tile), y = (int)TileY(tile);
	StationRect &r = st->rect;
	if (StationRect_IsVoid(&r)) {
		/* Even a check takes the first tile: the builders rely on the rectangle holding it. */
		r.left = r.right = x;
		r.top = r.bottom = y;
		return true;
	}
	if (PtInExtendedRect(&r, x, y, 0)) return true;
	StationRect n = {std::min(x, r.left), std::min(y, r.top), std::max(x, r.right), std::max(y, r.bottom)};
	if (mode != RECT_MODE_ALWAYS) {
		int spread = _patch_settings.station_spread;
		// Both edges count, hence the + 1. With a spread of 12 and columns 10 to 20, adding column
		// 22 makes 22 - 10 + 1 = 13 and is refused.
		if (n.right - n.left + 1 > spread || n.bottom - n.top + 1 > spread) {
			assert(mode != RECT_MODE_TRY);
			_last_error_string = STR_3045_STATION_TOO_SPREAD_OUT;
			return false;
		}
	}
	if (mode != RECT_MODE_CHECK) r = n;
	return true;
}

bool StationRect_BeforeAddArea(Station *st, TileIndex tile, uint w, uint h, StationRectMode mode)
{
	return StationRect_BeforeAddTile(st, tile, mode) && StationRect_BeforeAddTile(st, tile + TileDiffXY((int)w - 1, (int)h - 1), mode);
}

/** Whether any tile of the station lies in column x between rows y1 and y2 (or in the row, for a row). */
static bool ScanForStationTiles(uint16 station, int x1, int y1, int x2, int y2)
{
	for (int y = y1; y <= y2; y++) {
		for (int x = x1; x <= x2; x++) {
			// Positions off the map are skipped before an index is made from them.
			if (x < 0 || y < 0 || x >= (int)MapSizeX() || y >= (int)MapSizeY()) continue;
			TileIndex t = TileXY((uint)x, (uint)y);
			if (IsTileType(t, MP_STATION) && GetStationIndex(t) == station) return true;
		}
	}
	return false;
}

// The tile must already be gone from the map, or the scan finds it and the edge stays. Only an
// edge on which the tile lies can move. With station tiles left in column 10 and the one in column
// 13 removed, the right edge steps 13, 12, 11 and stops at 10. Returns true when nothing of the
// station remains.
bool StationRect_ShrinkAtTile(Station *st, TileIndex tile)
{
	StationRect &r = st->rect;
	int x = (int)TileX(tile), y = (int)TileY(tile);
	for (;;) {
		bool moved = false;
		if (x == r.left && !ScanForStationTiles(st->index, x, r.top, x, r.bottom)) {
			r.left++;
			// The coordinate follows the edge, so the next round tests the column that has just
			// become the outer one.
			x++;
			moved = true;
		} else if (x == r.right && !ScanForStationTiles(st->index, x, r.top, x, r.bottom)) {
			r.right--;
			x--;
			moved = true;
		}
		if (y == r.top && !ScanForStationTiles(st->index, r.left, y, r.right, y)) {
			r.top++;
			y++;
			moved = true;
		} else if (y == r.bottom && !ScanForStationTiles(st->index, r.left, y, r.right, y)) {
			r.bottom--;
			y--;
			moved = true;
		}
		if (!moved) break;
		// Edges that have crossed mean that no station tile was found; the rectangle is cleared so
		// that it reads as void.
		if (r.left > r.right || r.top > r.bottom) {
			StationRect_Clear(&r);
			return true;
		}
	}
	return false;
}

bool StationRect_AfterRemoveRect(Station *st, TileIndex tile, uint w, uint h)
{
	TileIndex far = tile + TileDiffXY((int)w - 1, (int)h - 1);
	/* A loaded area need not lie inside the rectangle rebuilt from the map; a corner outside it shrinks nothing. */
	bool empty = PtInExtendedRect(&st->rect, (int)TileX(tile), (int)TileY(tile), 0) && StationRect_ShrinkAtTile(st, tile);
	// For a single tile the far corner is the same tile and is already done. An emptied rectangle
	// needs no second pass either.
	if ((w != 1 || h != 1) && !empty && PtInExtendedRect(&st->rect, (int)TileX(far), (int)TileY(far), 0)) {
		empty = StationRect_ShrinkAtTile(st, far);
	}
	return empty;
}

SL_WHOLE_MAP_SCAN void RebuildStationsAfterLoad()
{
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		Station *st = GetStation(i);
		if (!IsValidStation(st)) continue;
		for (uint s = 0; s < st->spec_count; s++) {
			StationSpecRef &ref = st->spec_list[s];
			// The file names a design by its grfid and local index, so the pointer is looked up
			// anew. It stays null when grfid is 0.
			ref.spec = ref.grfid != 0 ? FindStationSpecByFileAndId(ref.grfid, ref.localidx) : nullptr;
		}
		// The rectangles must be cleared before the map walk below, which can only widen them.
		StationRect_Clear(&st->rect);
	}
	/* The whole map is walked on every load: straight through the records. */
	const MapTile *m = _m;
	for (TileIndex t = 0, size = MapSize(); t != size; t++) {
		if ((m[t].type_and_height >> 4) != MP_STATION) continue;
		Station *st = GetStation(GetStationIndex(t));
		// The spread limit is left out here, so a station wider than the present setting still
		// gets a rectangle around its tiles.
		if (st != nullptr && IsValidStation(st)) StationRect_BeforeAddTile(st, t, RECT_MODE_ALWAYS);
	}
}

/* ------------------------------------------------------------------------------------------------
 * Names
 * ---------------------------------------------------------------------------------------------- */

uint CountTilesAround(TileIndex tile, TileType type, uint industry_type)
{
	// Looks at a 7 by 7 square, 49 tiles with the middle one. Near the border the mask wraps the
	// index round to the far side of the map instead of reading outside it. Types without a case
	// below give 0, and industry_type matters only for industries.
	uint n = 0;
	for (int dy = -3; dy <= 3; dy++) {
		for (int dx = -3; dx <= 3; dx++) {
			TileIndex t = (TileIndex)((int)tile + TileDiffXY(dx, dy)) & (MapSize() - 1);
			if (GetTileType(t) != type) continue;
			switch (type) {
			case MP_TREES:
				n++;
				break;
			case MP_WATERWAY:
				if (IsWaterPlain(t)) n++;
				break;
			case MP_INDUSTRY:
				if (FindIndustryTypeOfTile(t) == industry_type) n++;
				break;
			default:
				break;
			}
		}
	}
	return n;
}

static constexpr uint16 STATION_NAME_FIRST = STR_6006_TOWN_CENTRE_FIRST_CHOICE;
/** The second form of name bit 10, in the sub-tropical climate. */
static constexpr uint16 STATION_NAME_PALMS = STR_6026_PALMS;

// The names set aside for each purpose, indexed by StationNamePurpose. The first entry is empty,
// so that purpose goes straight to the general rules. The fifth covers bits 17 to 25, nine names
// to use up in turn.
static uint32 _station_name_purpose_bits[6] = {0, 1u << 13, 1u << 14, 1u << 16, 0x1FFu << 17, 1u << 31};

// Bit n of free stands for the name STATION_NAME_FIRST + n. The bits of names in use by other
// stations of the same town are removed, then the first rule that fits picks a bit: purpose,
// surroundings, height, and lastly the side of town. On failure the station's name is left
// unchanged.
bool ChooseStationName(Station *st, TileIndex tile, StationNamePurpose purpose)
{
	const Town *t = st->town;
	uint32 free = 0xFFFFFFFF;
	if (t != nullptr) {
		for (uint i = 0; i < GetStationPoolSize(); i++) {
			const Station *s = GetStation(i);
			if (s == st || !IsValidStation(s) || s->town != t) continue;
			// This text lies apart from the numbered run but uses up bit 10 like the regular form.
			if (s->name_string == STATION_NAME_PALMS)
				free &= ~(1u << 10);
			else if (s->name_string >= STATION_NAME_FIRST && s->name_string < STATION_NAME_FIRST + 32)
				free &= ~(1u << (s->name_string - STATION_NAME_FIRST));
		}
	}
	auto take = [st](uint bit) {
		st->name_string = (uint16)(STATION_NAME_FIRST + bit);
		return true;
	};

	// When the names of the purpose are used up, the choice falls through to the general rules
	// instead of failing.
	uint32 tmp = free & _station_name_purpose_bits[purpose];
	if (tmp != 0) return take(LowestSetBitIndex(tmp));
	/* Without a town every other name would read the same; the halt serves them all. */
	if (t == nullptr) return take(6);

	if (free & (1u << 15)) {
		static const uint8 mines[] = {0, 18, 10, 15, 17};
		for (uint8 type : mines) {
			if (CountTilesAround(tile, MP_INDUSTRY, type) >= 2) return take(15);
		}
	}
	if (TileDistanceChebyshev(tile, t->xy) <= 7) {
		if (free & (1u << 0)) return take(0);
		if (free & (1u << 5)) return take(5);
	}
	if ((free & (1u << 11)) && TileDistanceToMapEdge(tile) <= 19 && CountTilesAround(tile, MP_WATERWAY, 0) > 4) return take(11);
	if ((free & (1u << 10)) && (CountTilesAround(tile, MP_TREES, 0) > 7 || CountTilesAround(tile, MP_INDUSTRY, 3) >= 2)) {
		if (_opt_ptr->landscape == 2) {
			st->name_string = STATION_NAME_PALMS;
			return true;
		}
		return take(10);
	}
	uint z, zt;
	GetTileSlope(tile, &z);
	GetTileSlope(t->xy, &zt);
	// Lower than the town takes bit 8 and higher takes bit 9; equal heights match neither and go
	// on to the compass names.
	if (z < zt && (free & (1u << 8))) return take(8);
	if (z > zt && (free & (1u << 9))) return take(9);

	static const uint32 position_clears[4] = {
	    (1u << 1) | (1u << 3) | (1u << 4),
	    (1u << 1) | (1u << 2) | (1u << 4),
	    (1u << 1) | (1u << 2) | (1u << 3),
	    (1u << 2) | (1u << 3) | (1u << 4),
	};
	// Adds 1 when the tile's x is below the town's and 2 when its y is. Each row leaves one of
	// bits 1 to 4 in place. With only x smaller, side is 1, bits 1, 2 and 4 are cleared and bit 3
	// remains.
	uint side = (TileX(tile) < TileX(t->xy) ? 1 : 0) + (TileY(tile) < TileY(t->xy) ? 2 : 0);
	free &= ~position_clears[side];

	// The lowest free bit wins, so the name for the side comes first where its bit is below 6,
	// then bits 6, 7 and 12, then 26 to 30. Bits tried by earlier rules are left out, as their
	// conditions did not hold.
	tmp = free & ((1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 6) | (1u << 7) | (1u << 12) | (0x1Fu << 26));
	if (tmp == 0) {
		_last_error_string = STR_3007_TOO_MANY_STATIONS_IN;
		return false;
	}
	return take(LowestSetBitIndex(tmp));
}

CommandResult CmdSetStationName(TileIndex, uint32 flags, uint32 p1, uint32)
{
	if (p1 >= GetStationPoolSize()) return CMD_RESULT_FAILED;
	Station *st = GetStation(p1);
	if (!IsValidStation(st)) return CMD_RESULT_FAILED;
	const char *text = _pending_command_text;
	// An empty text is refused; unlike a sign, a station cannot lose its name this way.
	if (text == nullptr || text[0] == '\0') return CMD_RESULT_FAILED;
	if (!CheckOwnership(st->owner)) return CMD_RESULT_FAILED;
	uint16 name = StoreCustomName(text, 6, true);
	if (name == 0) return CMD_RESULT_FAILED;
	// The test run has to store the name to find out whether that works, so it must also remove it
	// again.
	if (!(flags & CMDF_EXECUTE)) {
		EraseCustomName(name);
		return 0;
	}
	uint16 old = st->name_string;
	st->name_string = name;
	PlaceStationLabelDirty(st);
	// The old name is erased only after the record and label have moved to the new one, so neither
	// refers to an erased text.
	EraseCustomName(old);
	MarkStationListsForResort();
	MarkWholeScreenDirty();
	return 0;
}

/* ------------------------------------------------------------------------------------------------
 * References
 * ---------------------------------------------------------------------------------------------- */

uint GetStationIndexForSave(const void *item)
{
	return static_cast<const Station *>(item)->index;
}
void *GetStationForLoad(uint index)
{
	// Growing the pool lets a reference be resolved before the record it names has been read. The
	// slot may still be empty at that time; null means that the pool could not grow that far.
	if (!GrowPoolToIndex(&_Station_pool, index)) return nullptr;
	return GetStation(index);
}
uint GetRoadStopIndexForSave(const void *item)
{
	return static_cast<const RoadStop *>(item)->index;
}
void *GetRoadStopForLoad(uint index)
{
	if (!GrowPoolToIndex(&_RoadStop_pool, index)) return nullptr;
	return GetRoadStop(index);
}

/* ------------------------------------------------------------------------------------------------
 * The STNS and ROAD chunks
 * ---------------------------------------------------------------------------------------------- */

static const SlFieldDesc _station_desc[] = {
    SLE_CONDVAR(Station, base_tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Station, base_tile, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Station, legacy_bus_tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Station, legacy_truck_tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Station, rail_tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Station, rail_tile, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Station, airfield_tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Station, airfield_tile, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Station, harbour_tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Station, harbour_tile, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_REF(Station, town, SLREF_TOWN),
    SLE_VAR(Station, rail_area_w, SLE_UINT8),
    SLE_CONDVAR(Station, rail_area_h, SLE_UINT8, 2, SL_MAX_VERSION),
    SLE_CONDNULL(1, 0, 3),
    SLE_VAR(Station, name_string, SLE_STRINGID),
    SLE_VAR(Station, vehicle_kinds_seen, SLE_UINT16),
    SLE_VAR(Station, periods_since_loading, SLE_UINT8),
    SLE_VAR(Station, periods_since_unloading, SLE_UINT8),
    SLE_VAR(Station, upkeep_counter, SLE_UINT8),
    SLE_VAR(Station, owner, SLE_UINT8),
    SLE_VAR(Station, parts, SLE_UINT8),
    SLE_VAR(Station, airfield_type, SLE_UINT8),
    SLE_CONDVAR(Station, legacy_truck_status, SLE_UINT8, 0, 5),
    SLE_CONDVAR(Station, legacy_bus_status, SLE_UINT8, 0, 5),
    SLE_CONDVAR(Station, legacy_blocked_months, SLE_UINT8, 0, 4),
    SLE_CONDVAR(Station, airfield_blocks, SLE_FILE_U16 | SLE_VAR_U32, 0, 2),
    SLE_CONDVAR(Station, airfield_blocks, SLE_UINT32, 3, SL_MAX_VERSION),
    SLE_CONDNULL(2, 0, 25),
    SLE_CONDVAR(Station, last_vehicle_kind, SLE_UINT8, 26, SL_MAX_VERSION),
    SLE_CONDNULL(2, 3, 25),
    SLE_CONDVAR(Station, built_on, SLE_FILE_U16 | SLE_VAR_I32, 3, 30),
    SLE_CONDVAR(Station, built_on, SLE_INT32, 31, SL_MAX_VERSION),
    SLE_CONDREF(Station, bus_stop_list, SLREF_ROAD_STOP, 6, SL_MAX_VERSION),
    SLE_CONDREF(Station, truck_stop_list, SLREF_ROAD_STOP, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Station, rng_bits, SLE_UINT16, 27, SL_MAX_VERSION),
    SLE_CONDVAR(Station, pending_triggers, SLE_UINT8, 27, SL_MAX_VERSION),
    SLE_CONDVAR(Station, spec_count, SLE_UINT8, 27, SL_MAX_VERSION),
    SLE_CONDNULL(32, 2, SL_MAX_VERSION),
    SLE_END(),
};

// The order is the file layout. The source station took one byte before version 7, and
// transfer_credit is present from 14.
static const SlFieldDesc _goods_desc[] = {
    SLE_VAR(GoodsEntry, cargo_word, SLE_UINT16),
    SLE_VAR(GoodsEntry, periods_since_pickup, SLE_UINT8),
    SLE_VAR(GoodsEntry, rating, SLE_UINT8),
    SLE_CONDVAR(GoodsEntry, source_station, SLE_FILE_U8 | SLE_VAR_U16, 0, 6),
    SLE_CONDVAR(GoodsEntry, source_station, SLE_UINT16, 7, SL_MAX_VERSION),
    SLE_VAR(GoodsEntry, transit_periods, SLE_UINT8),
    SLE_VAR(GoodsEntry, last_speed, SLE_UINT8),
    SLE_VAR(GoodsEntry, last_age, SLE_UINT8),
    SLE_CONDVAR(GoodsEntry, transfer_credit, SLE_INT32, 14, SL_MAX_VERSION),
    SLE_END(),
};

// Only the key of a design is stored. The pointer to it is valid for one session, and
// RebuildStationsAfterLoad finds it again.
static const SlFieldDesc _station_spec_desc[] = {
    SLE_VAR(StationSpecRef, grfid, SLE_UINT32),
    SLE_VAR(StationSpecRef, localidx, SLE_UINT8),
    SLE_END(),
};

// One routine for both directions, so that reading and writing keep the same order: station
// fields, goods, then designs. The station fields must come first, as they bring in the spec_count
// that sizes the design list.
static void SaveLoadStation(Station *st)
{
	SlObjectFields(st, _station_desc);
	for (GoodsEntry &ge : st->goods) {
		SlObjectFields(&ge, _goods_desc);
		/* Old files wrote no source as 255. */
		if (!SlIsSaving() && _sl_version < 7 && ge.source_station == 0xFF) ge.source_station = INVALID_STATION;
	}
	if (_sl_version >= 27 && st->spec_count != 0) {
		// Only loading needs to allocate, with the entries cleared so that their design pointers
		// are null until they are looked up.
		if (!SlIsSaving() && st->spec_list == nullptr) st->spec_list = new StationSpecRef[st->spec_count]{};
		for (uint i = 0; i < st->spec_count; i++)
			SlObjectFields(&st->spec_list[i], _station_spec_desc);
	}
}

static void SaveStationChunk()
{
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		Station *st = GetStation(i);
		if (!IsValidStation(st)) continue;
		SlStartElement(i);
		// The length goes into the file before the data, so this sum must cover the same parts
		// that SaveLoadStation writes. A part added there has to be counted here too.
		size_t len = SlCalcObjLength(st, _station_desc);
		for (const GoodsEntry &ge : st->goods)
			len += SlCalcObjLength(&ge, _goods_desc);
		for (uint s = 0; s < st->spec_count; s++)
			len += SlCalcObjLength(&st->spec_list[s], _station_spec_desc);
		SlSetLength(len);
		SaveLoadStation(st);
	}
}

/** A legacy stop tile of an old file heads the station's list of its kind. */
static void ConvertLegacyRoadStop(Station *st, TileIndex tile, RoadStop **head, const char *too_many)
{
	// Tile 0 means that the old station had no stop of this kind.
	if (tile == 0) return;
	RoadStop *rs = ObtainRoadStop();
	if (rs == nullptr) SlError(too_many);
	SetUpRoadStop(rs, nullptr, tile, st->index);
	*head = rs;
}

static void LoadStationChunk()
{
	int index;
	while ((index = SlIterateArray()) != -1) {
		if (!GrowPoolToIndex(&_Station_pool, (uint)index)) SlError("Stations: failed loading savegame: too many stations");
		Station *st = GetStation((uint)index);
		// The slot may already hold a list, which clearing the record would leak. The record is
		// reset in place, so pointers obtained from GetStationForLoad still lead to it.
		delete[] st->spec_list;
		uint16 keep = st->index;
		*st = Station{};
		st->index = keep;
		SaveLoadStation(st);
		// Such a record would count as a free slot and could be handed out again.
		if (st->base_tile == 0) SlError("Stations: a station without a base tile");

		/* Some files packed the platform area into one byte: length high, tracks low. */
		if (st->rail_tile != 0 && st->rail_area_h == 0) {
			// The axis is read from the map next, so the tile has to be on the map and a station
			// before its bits mean anything.
			if (st->rail_tile >= MapSize() || !IsTileType(st->rail_tile, MP_STATION)) SlError("Stations: a rail area without a platform");
			// A packed 0x52 means length 5 and 2 tracks. Along the x axis that becomes width 5 and
			// height 2, otherwise width 2 and height 5.
			uint8 packed = st->rail_area_w;
			uint8 len = packed >> 4, tracks = packed & 0x0F;
			if ((_m[st->rail_tile].m5 & 1) == AXIS_ALONG_X) {
				st->rail_area_w = len;
				st->rail_area_h = tracks;
			} else {
				st->rail_area_w = tracks;
				st->rail_area_h = len;
			}
		}
		if (_sl_version <= 5) {
			ConvertLegacyRoadStop(st, st->legacy_bus_tile, &st->bus_stop_list, "Station: too many busstations in savegame");
			ConvertLegacyRoadStop(st, st->legacy_truck_tile, &st->truck_stop_list, "Station: too many truckstations in savegame");
		}
	}
	// The pool may have fewer slots than the index expects, so it starts again from 0 when it lies
	// outside.
	if (_station_tick_index >= GetStationPoolSize()) _station_tick_index = 0;
}

// The vehicle count is not among the fields, so the loader sets it to zero. The links to the
// neighbouring stops go through the pool index and are resolved as references.
static const SlFieldDesc _roadstop_desc[] = {
    SLE_VAR(RoadStop, tile, SLE_UINT32),
    SLE_VAR(RoadStop, in_use, SLE_UINT8),
    SLE_VAR(RoadStop, bay_state, SLE_UINT8),
    SLE_CONDNULL(4, 0, 8),
    SLE_VAR(RoadStop, station, SLE_UINT16),
    SLE_CONDNULL(1, 0, 25),
    SLE_REF(RoadStop, next, SLREF_ROAD_STOP),
    SLE_REF(RoadStop, prev, SLREF_ROAD_STOP),
    SLE_CONDNULL(4, 0, 24),
    SLE_CONDNULL(1, 25, 25),
    SLE_END(),
};

static void SaveRoadStopChunk()
{
	for (uint i = 0; i < _RoadStop_pool.total_items; i++) {
		RoadStop *rs = GetRoadStop(i);
		if (rs->in_use == 0) continue;
		SlStartElement(i);
		SlObjectFields(rs, _roadstop_desc);
	}
}

static void LoadRoadStopChunk()
{
	int index;
	while ((index = SlIterateArray()) != -1) {
		if (!GrowPoolToIndex(&_RoadStop_pool, (uint)index)) SlError("RoadStops: failed loading savegame: too many RoadStops");
		RoadStop *rs = GetRoadStop((uint)index);
		SlObjectFields(rs, _roadstop_desc);
		/* Every stop the file holds is in use, whatever the flag says. */
		rs->in_use = 1;
		rs->num_vehicles = 0;
	}
}

const SlChunkDesc _station_chunk_handlers[] = {
    {SlChunkId("STNS"), SaveStationChunk, LoadStationChunk, CHUNK_ARRAY},
    {SlChunkId("ROAD"), SaveRoadStopChunk, LoadRoadStopChunk, CHUNK_ARRAY | CHUNK_LAST},
};

/** Why a road-stop list of a station cannot be walked safely, null when it can. */
static const char *CheckRoadStopList(const Station *st, const RoadStop *head, StationGfx first_gfx)
{
	uint n = 0;
	const RoadStop *prev = nullptr;
	for (const RoadStop *rs = head; rs != nullptr; prev = rs, rs = rs->next) {
		// The count ends a walk round a looped list, which would otherwise go on for ever.
		if (++n > MAX_ROAD_STOPS_PER_STATION) return "a station's road stops loop or are too many";
		// Comparing the back link with the stop just left proves both directions agree, which
		// DestroyRoadStop needs to join the neighbours.
		if (!rs->in_use || rs->station != st->index || rs->prev != prev) return "a road stop list mixes stations or is broken";
		// The bounds test has to precede the map reads. The tile's graphic must be one of the four
		// that start at first_gfx, so a truck stop in a bus list is caught.
		if (rs->tile >= MapSize() || !IsTileType(rs->tile, MP_STATION) || GetStationIndex(rs->tile) != st->index ||
		    GetStationGfx(rs->tile) < first_gfx || GetStationGfx(rs->tile) >= first_gfx + 4) {
			return "a road stop stands on no stop of its station";
		}
	}
	return nullptr;
}

const char *CheckLoadedStationRecords()
{
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		const Station *st = GetStation(i);
		if (!IsValidStation(st)) continue;
		if (st->base_tile >= MapSize() || st->rail_tile >= MapSize() || st->airfield_tile >= MapSize() || st->harbour_tile >= MapSize())
			return "a station lies off the map";
		if (st->owner >= OWNER_END) return "a station has an unknown owner";
		// The far edge may touch the map's border but not pass it: on a map 256 wide, x 250 with
		// width 6 is accepted and width 7 is refused.
		if ((st->parts & STATION_PART_RAIL) && st->rail_tile != 0 &&
		    (TileX(st->rail_tile) + st->rail_area_w > MapSizeX() || TileY(st->rail_tile) + st->rail_area_h > MapSizeY()))
			return "a station's platforms lie off the map";
		// Must come before the lookup below, which uses the type to find the airport's size.
		if ((st->parts & STATION_PART_AIRPORT) && !IsValidAirportType(st->airfield_type)) return "a station has an unknown airport type";
		if ((st->parts & STATION_PART_AIRPORT) && st->airfield_tile != 0) {
			const AirportFTAClass *apc = GetAirport(st->airfield_type);
			if (TileX(st->airfield_tile) + apc->tiles_x > MapSizeX() || TileY(st->airfield_tile) + apc->tiles_y > MapSizeY())
				return "a station's airport lies off the map";
		}
		if (const char *err = CheckRoadStopList(st, st->bus_stop_list, GFX_BUS_BASE)) return err;
		if (const char *err = CheckRoadStopList(st, st->truck_stop_list, GFX_TRUCK_BASE)) return err;
	}
	// The lists above reach only stops that a station links to. This pass also covers stops in use
	// that are in no list, and asks that their station exists.
	for (uint i = 0; i < _RoadStop_pool.total_items; i++) {
		const RoadStop *rs = GetRoadStop(i);
		if (!rs->in_use) continue;
		const Station *st = GetStation(rs->station);
		if (st == nullptr || !IsValidStation(st)) return "a road stop belongs to no station";
	}
	return nullptr;
}

const char *CheckLoadedStationTile(TileIndex t)
{
	StationKind kind;
	// m5 holds the tile's graphic, from which its kind follows; the later tests depend on that
	// kind.
	if (!StationGfxKind(_m[t].m5, &kind)) return "a station tile of an unknown kind";
	const Station *st = GetStation(_m[t].m2);
	if (st == nullptr || !IsValidStation(st)) return "a station tile belongs to no station";
	// A value of 0 passes even when the station has no designs. Any other value is an index into
	// spec_list and must lie below its count.
	if (_m[t].m4 != 0 && _m[t].m4 >= st->spec_count) return "a station tile names a design its station does not hold";
	if (kind == STATION_PLATFORM && (_m[t].m3 & 0x0F) >= RAILTYPE_END) return "a station tile has an unknown rail type";
	// The search walks the station's list, so the lists must already have been found to end.
	if ((kind == STATION_BUS || kind == STATION_TRUCK) &&
	    GetRoadStopByTile(t, kind == STATION_BUS ? ROADSTOP_BUS : ROADSTOP_TRUCK) == nullptr)
		return "a road stop tile is missing from its station's list";
	return nullptr;
}

SL_WHOLE_MAP_SCAN const char *CheckLoadedStations()
{
	// The records go first: the tile test follows the road-stop lists, and a looped one would keep
	// it from returning. The first problem found ends the check.
	if (const char *err = CheckLoadedStationRecords()) return err;
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (!IsTileType(t, MP_STATION)) continue;
		if (const char *err = CheckLoadedStationTile(t)) return err;
	}
	return nullptr;
}

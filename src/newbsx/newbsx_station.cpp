/** @file newbsx_station.cpp Station and waypoint designs of extension files. */
#include "newbsx/newbsx_station.h"

#include "core/command.h"
#include "core/date.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_spritegroup.h"
#include "world/rail.h"
#include "world/rail_map.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/station_table.h"
#include "world/track.h"

#include <algorithm>
#include <cstdlib>

// A label of 0 marks a free entry. Entries are claimed from the front and stay without gaps, which
// the scans below rely on. Each record owns its pointer array but not the designs it points to.
StationClassRecord _station_class_table[STAT_CLASS_MAX];

/* ==== Classes ==== */

static void AppendToClass(StationClassRecord &c, const StationSpec *spec)
{
	// The array grows by one pointer per design. The first call passes null, for which realloc
	// acts as malloc.
	const StationSpec **grown = static_cast<const StationSpec **>(std::realloc(c.spec, (c.stations + 1) * sizeof(const StationSpec *)));
	if (grown == nullptr) error("Out of memory");
	c.spec = grown;
	c.spec[c.stations++] = spec;
}

// Frees the pointer arrays and leaves the designs alone. A design whose allocated flag is still
// set is not added again by SetCustomStationSpec afterwards.
void ResetStationClasses()
{
	for (StationClassRecord &c : _station_class_table) {
		std::free(c.spec);
		c = StationClassRecord{0, STR_0006_NAME_OF_A_VOID, 0, nullptr};
	}
	_station_class_table[0].label = STATION_CLASS_DFLT;
	_station_class_table[0].name = 0x3049;
	// The null entry takes index 0, so GetCustomStationSpec returns null for the built-in design
	// and the file's designs in this class are numbered from 1.
	AppendToClass(_station_class_table[0], nullptr);
	_station_class_table[1].label = STATION_CLASS_WAYP;
	_station_class_table[1].name = 0x304A;
	AppendToClass(_station_class_table[1], nullptr);
}

/** The built-in classes exist before the first extension load too. */
static const bool _station_classes_ready = (ResetStationClasses(), true);

uint AllocateStationClass(uint32 label)
{
	for (uint i = 0; i < STAT_CLASS_MAX; i++) {
		if (_station_class_table[i].label == label) return i;
		// Since there are no gaps, reaching a free entry proves the label is not further on. The
		// new class keeps the placeholder name until SetStationClassName is called.
		if (_station_class_table[i].label == 0) {
			_station_class_table[i].label = label;
			return i;
		}
	}
	/* Every class is taken: the design joins the default stations. */
	return 0;
}

void SetStationClassName(uint sclass, uint16 name)
{
	assert(sclass < STAT_CLASS_MAX);
	_station_class_table[sclass].name = name;
}

uint16 GetStationClassName(uint sclass)
{
	assert(sclass < STAT_CLASS_MAX);
	return _station_class_table[sclass].name;
}

uint CountStationClasses()
{
	uint i = 0;
	while (i < STAT_CLASS_MAX && _station_class_table[i].label != 0)
		i++;
	return i;
}

const uint16 *ListStationClassNames()
{
	// The one static buffer is overwritten by the next call. Its extra element leaves room for the
	// 0xFFFF terminator when the table is full.
	static uint16 names[STAT_CLASS_MAX + 1];
	uint n = CountStationClasses();
	for (uint i = 0; i < n; i++)
		names[i] = _station_class_table[i].name;
	names[n] = 0xFFFF;
	return names;
}

uint GetNumCustomStations(uint sclass)
{
	assert(sclass < STAT_CLASS_MAX);
	return _station_class_table[sclass].stations;
}

// Null has two meanings here: the index is past the end of the class, or the entry is the built-in
// design.
const StationSpec *GetCustomStationSpec(uint sclass, uint index)
{
	assert(sclass < STAT_CLASS_MAX);
	const StationClassRecord &c = _station_class_table[sclass];
	return index < c.stations ? c.spec[index] : nullptr;
}

// The design's sclass must be set before this call. The allocated flag makes a repeated call
// harmless, and the order of the calls decides each design's index in its class.
void SetCustomStationSpec(StationSpec *spec)
{
	if (spec->allocated) return;
	assert(spec->sclass < STAT_CLASS_MAX);
	AppendToClass(_station_class_table[spec->sclass], spec);
	spec->allocated = 1;
}

const StationSpec *FindStationSpecByFileAndId(uint32 file_id, uint8 local_index)
{
	for (const StationClassRecord &c : _station_class_table) {
		for (uint i = 0; i < c.stations; i++) {
			const StationSpec *s = c.spec[i];
			if (s != nullptr && s->grfid == file_id && s->localidx == local_index) return s;
		}
	}
	return nullptr;
}

/* ==== Design slots of a station ==== */

int AssignStationSpecSlot(const StationSpec *spec, Station *st, bool execute)
{
	// Slot 0 stands for the built-in design and is never handed out to a custom one, so both
	// searches start at 1.
	if (spec == nullptr) return 0;
	uint i;
	// A design the station already uses keeps its slot, so tiles of the same design share one
	// number.
	for (i = 1; i < st->spec_count; i++)
		if (st->spec_list[i].spec == spec) return (int)i;
	for (i = 1; i < st->spec_count; i++)
		if (st->spec_list[i].spec == nullptr && st->spec_list[i].grfid == 0) break;
	// The count is a byte and must hold i + 1, so the highest slot is 254. If the search found no
	// gap, i is the count itself, or 1 for a station without a list.
	if (i >= 255) return -1;
	if (execute) {
		if (i >= st->spec_count) {
			// The braces zero the new entries, slot 0 included. A station without a list gets two
			// entries at once: the unused slot 0 and slot 1.
			StationSpecRef *grown = new StationSpecRef[i + 1]{};
			for (uint k = 0; k < st->spec_count; k++)
				grown[k] = st->spec_list[k];
			delete[] st->spec_list;
			st->spec_list = grown;
			st->spec_count = (uint8)(i + 1);
		}
		st->spec_list[i].spec = spec;
		st->spec_list[i].grfid = spec->grfid;
		st->spec_list[i].localidx = (uint8)spec->localidx;
	}
	// The slot is the same whether or not execute is set, so a test run can report it without
	// changing the station.
	return (int)i;
}

// Frees a slot once no rail tile of the station refers to it. A tile being removed or redesigned
// must have lost its old slot number before the call, or the scan finds it and keeps the slot.
void ReleaseStationSpecSlot(Station *st, uint slot)
{
	if (slot == 0 || slot >= st->spec_count) return;
	if (st->rail_tile != 0) {
		for (uint y = 0; y < st->rail_area_h; y++) {
			for (uint x = 0; x < st->rail_area_w; x++) {
				TileIndex t = st->rail_tile + TileDiffXY((int)x, (int)y);
				// The bounds test comes first because the tests after it read the map. The area
				// can include tiles of other stations, hence the comparison of the index.
				if (t < MapSize() && IsRailwayStationTile(t) && GetStationIndex(t) == st->index && GetCustomStationSpecIndex(t) == slot) {
					return;
				}
			}
		}
	}
	st->spec_list[slot] = StationSpecRef{};
	// A gap in the middle stays, because tiles store slot numbers and moving later entries would
	// change their design. AssignStationSpecSlot fills such gaps again.
	if (slot != st->spec_count - 1u) return;
	uint n = st->spec_count;
	// Earlier gaps now at the end go too: with a count of 4 and slot 2 already empty, releasing
	// slot 3 brings the count to 2. The array keeps its size and just the count shrinks.
	while (n > 1 && st->spec_list[n - 1].grfid == 0)
		n--;
	if (n <= 1) {
		delete[] st->spec_list;
		st->spec_list = nullptr;
		st->spec_count = 0;
	} else {
		st->spec_count = (uint8)n;
	}
}

const StationSpec *GetTileStationSpec(TileIndex tile)
{
	// Null covers both a tile that is no station and one with the built-in design, so callers
	// treat the two alike.
	if (!IsTileType(tile, MP_STATION)) return nullptr;
	const Station *st = GetStation(GetStationIndex(tile));
	uint slot = GetCustomStationSpecIndex(tile);
	/* The slot comes from the map and the count from the station record: both from a savegame. */
	if (st == nullptr || slot == 0 || slot >= st->spec_count || st->spec_list == nullptr) return nullptr;
	return st->spec_list[slot].spec;
}

bool CanElectrifyStationTile(TileIndex tile)
{
	const StationSpec *spec = GetTileStationSpec(tile);
	if (spec == nullptr) return true;
	uint gfx = GetStationGfx(tile);
	if (gfx >= 8) return true;
	// The masks hold one bit per tile graphic from 0 to 7. The answer is no just when the pylons
	// bit is clear and the wires bit is set; graphics from 8 up have no bit and are allowed above.
	return ((spec->pylons >> gfx) & 1) != 0 || ((spec->wires >> gfx) & 1) == 0;
}

bool IsStationTileImpassable(TileIndex tile)
{
	const StationSpec *spec = GetTileStationSpec(tile);
	if (spec == nullptr) return false;
	uint gfx = GetStationGfx(tile);
	return gfx < 8 && ((spec->blocked >> gfx) & 1) != 0;
}

/* ==== Platform positions ==== */

uint32 PackPlatformPosition(uint axis, uint gfx, uint count_x, uint count_y, uint pos_x, uint pos_y, bool centred)
{
	// The counts and positions come in map directions. Swapping them for this axis lets the
	// packing below be written once.
	if (axis == AXIS_ALONG_X) {
		std::swap(count_x, count_y);
		std::swap(pos_x, pos_y);
	}
	/* After the swap y runs along the platform and x across it. */
	const uint length = count_y, platforms = count_x, along = pos_y, across = pos_x;
	// From bit 16 up: length, platform count, then the graphic in the top byte. Uncentred, the
	// second tile of four on the first of two platforms with graphic 2 gives 0x02241021. Counts
	// above 15 are held at 15 so they cannot spill into the next field.
	uint32 r = std::min(length, 15u) << 16 | std::min(platforms, 15u) << 20 | (gfx & 0xFF) << 24;
	if (centred) {
		// Offsets from the middle are stored as four-bit two's complement. The first tile of a
		// length of 4 gives 0 - 2, stored as 14.
		r |= ((along - length / 2) & 15) | ((across - platforms / 2) & 15) << 4;
	} else {
		// Distances from both ends, first along the platform and then across. The position must be
		// below its count, or the unsigned subtraction wraps and the field reads 15.
		r |= std::min(along, 15u) | std::min(length - along - 1, 15u) << 4 | std::min(across, 15u) << 8 |
		     std::min(platforms - across - 1, 15u) << 12;
	}
	return r;
}

/** A rail station tile or a waypoint, and its axis. */
static bool IsPlatformTile(TileIndex t, uint *axis)
{
	if (IsTileType(t, MP_STATION) && IsRailwayStation(t)) {
		*axis = GetRailStationAxis(t);
		return true;
	}
	if (IsRailWaypointTile(t)) {
		*axis = GetWaypointAxis(t);
		return true;
	}
	return false;
}

/** Tiles that match the start tile from it towards (dx, dy), the start not counted; the walk stays on the map. */
static uint CountPlatformRun(TileIndex tile, int dx, int dy, bool same_slot, bool same_axis)
{
	uint axis;
	IsPlatformTile(tile, &axis);
	const uint8 slot = _m[tile].m4;
	// Signed coordinates let a step off the west or north edge show up as -1 instead of wrapping
	// to a huge value.
	int x = (int)TileX(tile), y = (int)TileY(tile);
	uint n = 0;
	for (;;) {
		x += dx;
		y += dy;
		if (x < 0 || y < 0 || x >= (int)MapSizeX() || y >= (int)MapSizeY()) break;
		TileIndex t = TileXY((uint)x, (uint)y);
		uint a;
		// The station index is not compared, so a run continues into an adjoining station or
		// waypoint unless the slot or axis test stops it.
		if (!IsPlatformTile(t, &a)) break;
		if (same_slot && _m[t].m4 != slot) break;
		if (same_axis && a != axis) break;
		n++;
	}
	return n;
}

uint32 ComputePlatformInfo(TileIndex tile, bool same_slot, bool same_axis, bool centred)
{
	uint axis = 0;
	// The call also sets the axis, so it has to come first in the condition. For a waypoint the
	// axis is set but station is false, and graphic 2 is used below.
	const bool station = IsPlatformTile(tile, &axis) && IsTileType(tile, MP_STATION);
	uint west = CountPlatformRun(tile, -1, 0, same_slot, same_axis);
	uint east = CountPlatformRun(tile, 1, 0, same_slot, same_axis);
	uint north = CountPlatformRun(tile, 0, -1, same_slot, same_axis);
	uint south = CountPlatformRun(tile, 0, 1, same_slot, same_axis);
	uint gfx = station ? GetStationGfx(tile) : 2;
	// The runs leave out the tile itself, hence the + 1. Two matches to the west and one to the
	// east give a count of 4 and position 2.
	return PackPlatformPosition(axis, gfx, west + east + 1, north + south + 1, west, north, centred);
}

/* ==== The resolver ==== */

static uint32 ReadStationRandomBits(const SpriteGroupResolver *object)
{
	const Station *st = object->station.st;
	uint32 bits = st != nullptr ? st->rng_bits : 0;
	uint32 tile = object->station.tile;
	// The tile's own random bits are the upper half of m3 and land in bits 16 to 19. The lower
	// half is a separate value, read by variable 0x42.
	if (tile != 0xFFFFFFFF && tile < MapSize()) bits |= (uint32)(_m[tile].m3 >> 4) << 16;
	return bits;
}

static uint32 ReadStationTriggers(const SpriteGroupResolver *object)
{
	const Station *st = object->station.st;
	return st != nullptr ? st->pending_triggers : 0;
}

/** Only a fired trigger changes what a station keeps waiting; a file's graph never reaches here otherwise. */
static void StationSetTriggers(const SpriteGroupResolver *object, uint32 triggers)
{
	assert(object->station.st != nullptr);
	// The resolver holds the station as const, and this is the place where resolving writes to it.
	// Bits above the lowest eight are dropped.
	const_cast<Station *>(object->station.st)->pending_triggers = (uint8)triggers;
}

static const SpriteGroup *ResolveStationRealGroup(const SpriteGroupResolver *object, const SpriteGroup *group)
{
	const RealSpriteGroup &rg = group->g.real;
	const Station *st = object->station.st;
	const StationSpec *spec = object->station.statspec;
	SpriteGroup *first_loading = rg.num_loading > 0 ? rg.loading[0] : nullptr;
	// Without a station, or for class 1, the waypoints, there is no cargo to measure. The result
	// is null if the group has no loading sets.
	if (st == nullptr || spec->sclass == 1) return first_loading;

	uint cargo = object->station.cargo_type;
	uint amount = 0;
	// The default cargo counts the units of all goods together. The low 12 bits of cargo_word are
	// the amount; the higher bits must be masked off.
	if (cargo == BSX_CARGO_DEFAULT) {
		for (const GoodsEntry &ge : st->goods)
			amount += ge.cargo_word & 0xFFF;
	} else if (cargo < BSX_CARGO_DEFAULT) {
		uint slot = _slot_of_global_cargo[cargo];
		if (slot < NUM_STATION_CARGO) amount = st->goods[slot].cargo_word & 0xFFF;
	}
	// Flag bit 1 spreads the amount over the station's size: 300 units at 4 by 2 tiles count as
	// 50. The sum is tested first to avoid dividing by zero.
	if ((spec->flags & 2) && st->rail_area_w + st->rail_area_h != 0) amount /= st->rail_area_w + st->rail_area_h;
	// The cap at 4095 keeps the index into the loading sets below num_loading.
	amount = std::min(amount, 0xFFFu);

	const uint t = spec->cargo_threshold;
	// Amounts above the threshold are spread evenly over the loading sets. With a threshold of 100
	// and 4 sets, 101 picks set 0 and 4095 picks 4 * 3995 / 3996 = 3.
	if (amount > t && rg.num_loading > 0) return rg.loading[rg.num_loading * (amount - t) / (4096 - t)];
	// Amounts from 0 to the threshold are spread over the loaded sets. With a threshold of 100 and
	// 3 sets, 50 picks set 1 and 100 picks set 2. Dividing by t + 1 keeps the index in range.
	if (amount <= t && rg.num_loaded > 0) return rg.loaded[rg.num_loaded * amount / (t + 1)];
	return first_loading;
}

void InitStationResolver(SpriteGroupResolver *object, const StationSpec *spec, const Station *st, uint32 tile)
{
	*object = SpriteGroupResolver{};
	object->station.tile = tile;
	object->station.st = st;
	object->station.statspec = spec;
	// A placeholder until ResolveStationGroup has chosen the cargo. The callback fields stay zero
	// from the reset above, and callers set them after this call.
	object->station.cargo_type = 0xFF;
	object->GetRandomBits = ReadStationRandomBits;
	object->GetTriggers = ReadStationTriggers;
	object->SetTriggers = StationSetTriggers;
	object->GetVariable = ReadStationVariable;
	object->ResolveReal = ResolveStationRealGroup;
}

/** Chooses the design's group by the station's waiting cargo and remembers the cargo for the real group. */
static const SpriteGroup *ResolveStationGroup(const StationSpec *spec, const Station *st, SpriteGroupResolver *object)
{
	uint cargo = BSX_CARGO_DEFAULT;
	const SpriteGroup *group = nullptr;
	if (st == nullptr) {
		cargo = spec->spritegroup[BSX_CARGO_PURCHASE] != nullptr ? BSX_CARGO_PURCHASE : BSX_CARGO_DEFAULT;
	} else {
		bool found = false;
		// The lowest cargo number that has both its own group and units waiting wins, whatever the
		// amounts of the others.
		for (uint c = 0; c < BSX_NUM_GLOBAL_CARGO && !found; c++) {
			uint slot = _slot_of_global_cargo[c];
			if (slot >= NUM_STATION_CARGO) continue;
			if (spec->spritegroup[c] != nullptr && (st->goods[slot].cargo_word & 0xFFF) != 0) {
				cargo = c;
				found = true;
			}
		}
		if (!found) cargo = spec->spritegroup[BSX_CARGO_DEFAULT_NA] != nullptr ? BSX_CARGO_DEFAULT_NA : BSX_CARGO_DEFAULT;
	}
	group = spec->spritegroup[cargo];
	// This must be set before the graph is walked, because ResolveStationRealGroup reads it to
	// decide which goods to count.
	object->station.cargo_type = (uint8)cargo;
	return group != nullptr ? ResolveSpriteGroup(group, object) : nullptr;
}

uint16 RunStationCallback(uint16 callback, uint32 param1, uint32 param2, const StationSpec *spec, const Station *st, uint32 tile)
{
	SpriteGroupResolver object;
	InitStationResolver(&object, spec, st, tile);
	object.callback = callback;
	object.callback_param1 = param1;
	object.callback_param2 = param2;
	const SpriteGroup *g = ResolveStationGroup(spec, st, &object);
	// 0xFFFF means no answer. It cannot be mistaken for a result, as callback results have 15
	// bits.
	if (g == nullptr || g->kind != SG_KIND_CALLBACK) return 0xFFFF;
	return g->g.callback.result;
}

/** The first sprite of the result less the built-in rail station base, or 0. */
static uint32 StationSpriteBase(const StationSpec *spec, const Station *st, uint32 tile, uint32 param1)
{
	SpriteGroupResolver object;
	InitStationResolver(&object, spec, st, tile);
	object.callback_param1 = param1;
	const SpriteGroup *g = ResolveStationGroup(spec, st, &object);
	if (g == nullptr || g->kind != SG_KIND_RESULT) return 0;
	// Callers add this difference to a layout's sprite numbers: a set starting at 0x500 gives
	// 0xD3, which moves image 0x42D to 0x500. A set below the base wraps, and the later addition
	// wraps back.
	return g->g.result.sprite - 0x42D;
}

uint32 ResolveStationSpriteBase(const StationSpec *spec, const Station *st, uint32 tile)
{
	return StationSpriteBase(spec, st, tile, 0);
}

uint32 ResolveStationGroundSpriteBase(const StationSpec *spec, const Station *st, uint32 tile)
{
	// The 1 in callback_param1 is what lets a graph answer differently for the ground than for the
	// building.
	return StationSpriteBase(spec, st, tile, 1);
}

/* ==== Variables ==== */

/** The neighbours of variable 0x45 as (dx, dy) by direction number. */
static constexpr int8 _neighbour_offsets[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
/** Per axis (0 X, 1 Y) the neighbours' directions and the side whose tracks count. */
static constexpr uint8 _neighbour_dirs[2][8] = {{5, 1, 3, 7, 4, 2, 6, 0}, {3, 7, 5, 1, 4, 6, 2, 0}};
// Both rows follow the order of _neighbour_dirs, so entry i of the two tables describes the same
// neighbour. The values index the masks below.
static constexpr uint8 _neighbour_sides[2][8] = {{2, 0, 1, 3, 2, 0, 2, 0}, {1, 3, 2, 0, 1, 3, 1, 3}};
static constexpr uint16 _side_track_masks[4] = {0x1009, 0x16, 0x520, 0x2A00};

static uint32 RailContinuation(TileIndex tile)
{
	uint axis = 0;
	IsPlatformTile(tile, &axis);
	uint32 r = 0;
	for (uint i = 0; i < 8; i++) {
		const int8 *d = _neighbour_offsets[_neighbour_dirs[axis][i]];
		int x = (int)TileX(tile) + d[0], y = (int)TileY(tile) + d[1];
		if (x < 0 || y < 0 || x >= (int)MapSizeX() || y >= (int)MapSizeY()) continue;
		uint32 ts = GetTileTrackStatus(TileXY((uint)x, (uint)y), TRANSPORT_RAIL);
		if (ts == 0) continue;
		// Bits 8 to 15 say that the neighbour has rail at all; bits 0 to 7 say that some of it
		// touches the wanted side. Neighbours off the map leave both bits clear.
		r |= 1u << (8 + i);
		uint mask = _side_track_masks[_neighbour_sides[axis][i]];
		// The mask's high byte is folded onto the low one because the direction of travel does not
		// matter here. 0x1009 becomes 0x19 within the six track bits.
		if ((ts & 0x3F) & (mask | mask >> 8)) r |= 1u << i;
	}
	return r;
}

static uint32 GoodsField(const GoodsEntry &ge, uint field)
{
	switch (field) {
	case 0:
		return ge.cargo_word;
	case 1:
		return ge.cargo_word >> 8;
	case 2:
		return ge.periods_since_pickup;
	case 3:
		return ge.rating;
	case 4:
		return ge.source_station;
	case 5:
		return ge.transit_periods;
	case 6:
		return ge.last_speed;
	default:
		return ge.last_age;
	}
}

// A variable that cannot be answered clears available and returns all ones. The flag is never set
// to true here, so the caller has to do that beforehand.
uint32 ReadStationVariable(const SpriteGroupResolver *object, uint8 variable, uint8 parameter, bool *available)
{
	const Station *st = object->station.st;
	const uint32 tile = object->station.tile;
	if (st == nullptr) {
		switch (variable) {
		case 0x40:
		case 0x41:
		case 0x46:
		case 0x47:
		case 0x49:
			// In the format of PackPlatformPosition this is a lone tile: graphic 2, one platform,
			// length 1 and position 0. Centring leaves the value unchanged.
			return 0x02110000;
		case 0x42:
			return 0;
		case 0x43:
			return _acting_player;
		case 0x44:
			return 2;
		case 0xFA:
			return (uint32)std::max<int32>(_today - 701265, 0);
		default:
			*available = false;
			return 0xFFFFFFFF;
		}
	}
	// Drawing without a tile passes 0xFFFFFFFF, which fails this test. The variables that read the
	// map then break out and end as unavailable.
	const bool on_map = tile < MapSize();
	switch (variable) {
	case 0x40:
	case 0x41:
	case 0x46:
	case 0x47:
	case 0x49:
		if (!on_map) break;
		// 0x41 and 0x47 count just tiles with the same slot, 0x49 those with the same axis, and
		// 0x46 and 0x47 measure from the middle.
		return ComputePlatformInfo(tile, variable == 0x41 || variable == 0x47, variable == 0x49, variable == 0x46 || variable == 0x47);
	case 0x42: {
		if (!on_map) break;
		uint32 r = (uint32)(_m[tile].m3 & 0x0F) << 8;
		if (_opt.landscape == 1 && GetTileBaseZ(tile) > _opt.snow_line) r |= 4;
		return r;
	}
	case 0x43:
		return st->owner;
	case 0x44:
		return 2;
	case 0x45:
		if (!on_map) break;
		return RailContinuation(tile);
	case 0x48: {
		uint32 r = 0;
		for (uint c = 0; c < NUM_STATION_CARGO; c++)
			if (st->goods[c].cargo_word & 0x8000) r |= 1u << c;
		return r;
	}
	case 0x60:
	case 0x61:
	case 0x62:
	case 0x63:
	case 0x64:
	case 0x65: {
		// The parameter is a cargo slot of the station, not a global cargo number, and it comes
		// from the file, so it is checked before indexing.
		if (parameter >= NUM_STATION_CARGO) break;
		const GoodsEntry &ge = st->goods[parameter];
		switch (variable) {
		case 0x60:
			return ge.cargo_word & 0xFFF;
		case 0x61:
			return ge.periods_since_pickup;
		case 0x62:
			return ge.rating;
		case 0x63:
			return ge.transit_periods;
		case 0x64:
			return ge.last_speed | (uint32)ge.last_age << 8;
		default:
			return ge.cargo_word >> 12;
		}
	}
	case 0x82:
		return 50;
	case 0x84:
		return st->name_string;
	case 0x8A:
		return st->vehicle_kinds_seen;
	case 0xF0:
		return st->parts;
	case 0xF1:
		return st->airfield_type;
	case 0xF2:
		if (st->bus_stop_list == nullptr) break;
		return st->bus_stop_list->bay_state;
	case 0xF3:
		if (st->truck_stop_list == nullptr) break;
		return st->truck_stop_list->bay_state;
	case 0xF6:
		return st->airfield_blocks;
	case 0xF7:
		return st->airfield_blocks >> 8;
	case 0xFA:
		// The clamp makes earlier dates read as 0 instead of wrapping to a huge unsigned value.
		return (uint32)std::max<int32>(st->built_on - 701265, 0);
	default:
		if (variable >= 0x8C && variable < 0xEC) {
			// Eight variables per cargo slot, 96 in all for 12 slots. 0x95 gives 9, which is slot
			// 1, field 1: the high byte of cargo_word.
			uint v = variable - 0x8C;
			return GoodsField(st->goods[v / 8], v % 8);
		}
		break;
	}
	*available = false;
	return 0xFFFFFFFF;
}

/* ==== Layouts and the picker's preview ==== */

const DrawTileSprites *GetStationSpecLayout(const StationSpec *spec, uint layout, uint axis)
{
	if (spec == nullptr || spec->renderdata == nullptr) return nullptr;
	// A layout number the design lacks falls back to the basic layout of the axis, 0 or 1. If the
	// design lacks that too, the result is null.
	uint n = layout < spec->tiles ? layout : axis;
	if (n >= spec->tiles) return nullptr;
	const DrawTileSprites *dts = &spec->renderdata[n];
	/* A layout without parts stands for none: the built-in layout is drawn. */
	return dts->seq != nullptr && (uint8)dts->seq[0].delta_x != 0x80 ? dts : nullptr;
}

const uint8 *GetStationSpecPlatformLayout(const StationSpec *spec, uint platforms, uint length)
{
	if (spec == nullptr || length == 0 || platforms == 0 || length > spec->lengths) return nullptr;
	// The platform limit is kept per length, so the length must be checked first. Both tables
	// count from 0 while the arguments count from 1.
	if (platforms > spec->platforms[length - 1]) return nullptr;
	return spec->layouts[length - 1][platforms - 1];
}

bool DrawCustomStationPreview(int x, int y, uint8 railtype, uint axis, uint sclass, uint index)
{
	assert(railtype < RAILTYPE_END);
	const StationSpec *spec = GetCustomStationSpec(sclass, index);
	if (spec == nullptr) return false;
	const RailTypeDesc *rti = GetRailTypeInfo((RailTypeIndex)railtype);

	// No station and no tile selects the purchase group. If it yields no sprites the offset is 0
	// and the images keep their own numbers.
	uint32 relocation = ResolveStationSpriteBase(spec, nullptr, 0xFFFFFFFF);
	uint layout = 2;
	if (spec->callback_mask & 2) {
		uint16 cb = RunStationCallback(0x14, 0x02110000, 0, spec, nullptr, 0xFFFFFFFF);
		if (cb != 0xFFFF) layout = cb;
	}

	uint32 ground;
	const DrawTileSeqStruct *seq = nullptr;
	const StationLayoutPart *builtin = nullptr;
	// The axis is added to the layout: layout 4 on axis 1 is entry 5. With 8 entries, an answer of
	// 10 falls back to entry 1.
	const uint n = layout + axis < spec->tiles ? layout + axis : axis;
	if (spec->renderdata != nullptr && n < spec->tiles) {
		ground = spec->renderdata[n].ground_sprite;
		seq = spec->renderdata[n].seq;
	} else {
		// A callback can answer with up to 15 bits, so the number is capped at the last built-in
		// layout.
		const StationSpriteLayout *l = LookupStationSpriteLayout(std::min<uint>(layout + axis, NUM_STATION_GFX - 1));
		ground = l->ground;
		builtin = l->parts;
	}

	// Bit 31 marks ground from the design's own sprites, which needs the design's offset and the
	// rail type's custom one. Other ground is built in and shifts by the rail type alone.
	if (ground & 0x80000000) {
		ground = (ground & 0x7FFFFFFF) + ResolveStationGroundSpriteBase(spec, nullptr, 0xFFFFFFFF) + rti->custom_ground_offset;
	} else {
		ground += rti->total_offset;
	}
	if (ground & 0x8000) ground &= 0x3FFF;
	DrawImage(ground, x, y);

	const uint32 colour = _company_colours[_interactive_player < MAX_PLAYERS ? _interactive_player : 0];
	auto draw_part = [&](int dx, int dy, int dz, uint32 image) {
		// A height of 0x80 is a marker, not a position, so such parts are left out. The cast
		// matters because the height arrives as a negative number.
		if ((uint8)dz == 0x80) return;
		// Bit 30 marks an image that follows the rail type; it is cleared before the offset is
		// added. The others move with the design's sprites.
		uint32 sprite = (image & (1u << 30)) ? (image & ~(1u << 30)) + rti->total_offset : image + relocation;
		// The recolouring goes in the upper half, and the sprite is cut to 14 bits to keep clear
		// of bit 15. A step of 16 in dy moves the part by 32 in x and 16 in y, while dz lifts it.
		DrawImage((PALETTE_RECOLOUR_START + colour) << 16 | 0x8000 | (sprite & 0x3FFF), x + 2 * (dy - dx), y + dx + dy - dz);
	};
	if (seq != nullptr) {
		for (const DrawTileSeqStruct *p = seq; (uint8)p->delta_x != 0x80; p++)
			draw_part(p->delta_x, p->delta_y, p->delta_z, p->image);
	} else if (builtin != nullptr) {
		for (const StationLayoutPart *p = builtin; p->dx != STATION_LAYOUT_END; p++)
			draw_part(p->dx, p->dy, p->dz, p->image);
	}
	return true;
}

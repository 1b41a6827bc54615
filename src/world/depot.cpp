/** @file depot.cpp Depots: their records and chunk, train depots and the conversion of rail from one system to another. */
#include "world/depot.h"

#include "ai/ai.h"
#include "core/command.h"
#include "core/landscape.h"
#include "core/player.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/town.h"
#include "pathfind/yapf/yapf.h"
#include "table/strings.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/rail.h"
#include "world/rail_map.h"
#include "world/road.h"
#include "world/signal.h"
#include "world/track.h"

static void InitDepotBlock(uint start)
{
	for (uint i = start; i < _Depot_pool.total_items; i++)
		GetPoolItem<Depot>(&_Depot_pool, i)->index = (uint16)i;
}

ItemPool _Depot_pool = MakeItemPool(POOL_DEPOT, sizeof(Depot), InitDepotBlock);

static Depot *GetDepot(uint index)
{
	return GetPoolItem<Depot>(&_Depot_pool, index);
}

void ResetDepotPool()
{
	ResetPoolBlocks(&_Depot_pool, 1);
}

Depot *ObtainDepot()
{
	for (;;) {
		for (uint i = 0; i < _Depot_pool.total_items; i++) {
			Depot *d = GetDepot(i);
			if (d->tile != 0) continue;
			uint16 index = d->index;
			*d = Depot{};
			d->index = index;
			return d;
		}
		if (!AddPoolBlock(&_Depot_pool)) return nullptr;
	}
}

Depot *FindDepotAtTile(TileIndex tile)
{
	if (tile == 0) return nullptr;
	for (uint i = 0; i < _Depot_pool.total_items; i++) {
		Depot *d = GetDepot(i);
		if (d->tile == tile) return d;
	}
	return nullptr;
}

void DeleteDepot(Depot *depot)
{
	ClearTileToGrass(depot->tile);
	PurgeDestinationFromOrders(OT_TO_DEPOT, depot->index);
	CloseWindowByKey(WCLS_DEPOT, depot->tile);
}

/* ------------------------------------------------------------------------------------------------
 * Train depots
 * ---------------------------------------------------------------------------------------------- */

/** The two corners of the edge a depot's entrance faces, as slope bits: NE edge N and E, SE E and S, SW S and W, NW W and N. */
static constexpr TileSlope _entrance_edge_corners[4] = {SLOPE_N | SLOPE_E, SLOPE_E | SLOPE_S, SLOPE_S | SLOPE_W, SLOPE_W | SLOPE_N};

CommandResult CmdConstructRailDepot(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;

	if (!IsValidPlayer(_acting_player)) return CMD_RESULT_FAILED;
	if (p1 >= RAILTYPE_END || !((GetPlayer(_acting_player)->rail_types >> p1) & 1) || p2 > 3) return CMD_RESULT_FAILED;
	RailTypeIndex r = (RailTypeIndex)p1;
	DiagDirection d = (DiagDirection)p2;

	TileSlope slope = GetTileSlope(tile, nullptr);
	if (slope != SLOPE_FLAT) {
		/* A sloped depot must stand with its entrance on a raised edge, so that the track leaves it level. */
		if (_default_ai_building || !_patch_settings.build_on_slopes || (slope & SLOPE_STEEP) || !(slope & _entrance_edge_corners[d])) {
			return CommandError(STR_0007_FLAT_LAND_NEEDED_HERE);
		}
	}

	CommandResult cost = ExecuteCommand(tile, 0, 0, flags, CMD_DEMOLISH_TILE);
	if (CommandFailed(cost)) return CMD_RESULT_FAILED;

	/* The record first: a full pool must fail before the tile is changed. */
	Depot *depot = ObtainDepot();
	if (depot == nullptr) return CMD_RESULT_FAILED;

	if (flags & CMDF_EXECUTE) {
		uint height = TileHeight(tile);
		MapTile &m = _m[tile];
		m = MapTile{};
		m.type_and_height = (uint8)(MP_RAILWAY << 4 | height);
		m.m1 = _acting_player;
		m.m3 = r;
		m.m4 = RAIL_GROUND_BARE;
		m.m5 = RAIL_TILE_DEPOT_WAYPOINT | RAILSUB_DEPOT | d;
		MarkTileIndexDirty(tile);

		depot->tile = tile;
		const Town *town = FindTownForTile(tile, 0xFFFFFFFF);
		depot->town = town != nullptr ? town->index : INVALID_TOWN;

		RecomputeSignalSegment(tile, d);
		YapfInvalidateSegmentCaches(tile);
	}
	return AddCost(cost, _live_prices[PR_BUILD_TRAIN_DEPOT]);
}

/* ------------------------------------------------------------------------------------------------
 * Rail conversion
 * ---------------------------------------------------------------------------------------------- */

CommandResult ConvertRailTile(TileIndex tile, uint railtype, bool execute)
{
	if (!CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
	RailTypeIndex old = GetRailType(tile);

	if (!CheckTileFreeOfVehicles(tile)) {
		/* Trains may stay in a depot or on a waypoint while it changes to a system they can use. */
		if (!IsRailDepotOrWaypoint(tile) || !((GetRailTypeInfo(old)->compatible_railtypes >> railtype) & 1)) return CMD_RESULT_FAILED;
	}
	if (old == railtype) return CMD_RESULT_FAILED;
	if (old == RAILTYPE_WIRED && railtype == RAILTYPE_BASIC && _patch_settings.disable_elrails) return CMD_RESULT_FAILED;

	if (!execute) return _live_prices[PR_BUILD_RAIL] / 2;

	SetRailType(tile, railtype);
	MarkTileIndexDirty(tile);
	if (IsRailDepotOrWaypoint(tile)) {
		YapfInvalidateSegmentCaches(tile);
		if (IsRailDepot(tile)) {
			/* The depot's purchase list offers the engines of its new system, and the trains inside run on it. */
			RefreshWindowDataByKey(WCLS_PURCHASE_LIST, tile);
			for (uint i = 0; i < GetVehiclePoolSize(); i++) {
				Vehicle *v = GetVehicle(i);
				if (v->type == VEH_Train && IsFrontEngine(v) && v->tile == tile && v->u.rail.track == TRACK_IN_DEPOT)
					RecomputeTrainPower(v);
			}
		}
	} else {
		TrackBits bits = GetTrackBits(tile);
		for (uint t = 0; t < 6; t++) {
			if (bits & (1U << t)) YapfInvalidateSegmentCaches(tile);
		}
	}
	return _live_prices[PR_BUILD_RAIL] / 2;
}

/** The converter of the tile's type, or null for tiles that carry no rail. */
static ConvertRailTypeProc *GetRailConverter(TileIndex tile)
{
	switch (GetTileType(tile)) {
	case MP_RAILWAY:
		return ConvertRailTile;
	case MP_STREET:
		return ConvertCrossingRailType;
	case MP_STATION:
		return ConvertStationRailType;
	case MP_TUNNELBRIDGE:
		return ConvertTunnelBridgeRail;
	default:
		return nullptr;
	}
}

CommandResult CmdChangeRailType(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!IsValidPlayer(_acting_player)) return CMD_RESULT_FAILED;
	if (p2 >= RAILTYPE_END || !((GetPlayer(_acting_player)->rail_types >> p2) & 1) || p1 >= MapSize()) return CMD_RESULT_FAILED;
	uint r = p2;

	/* The executor runs this command without a test pass: it watches the money itself. */
	int64 money = GetCurrentPlayerMoney();
	int32 total = 0;
	CommandResult last = 0;

	uint x1 = std::min(TileX(tile), TileX(p1)), x2 = std::max(TileX(tile), TileX(p1));
	uint y1 = std::min(TileY(tile), TileY(p1)), y2 = std::max(TileY(tile), TileY(p1));
	for (uint x = x1; x <= x2; x++) {
		for (uint y = y1; y <= y2; y++) {
			TileIndex t = TileXY(x, y);
			ConvertRailTypeProc *convert = GetRailConverter(t);
			if (convert == nullptr) continue;
			last = convert(t, r, false);
			if (CommandFailed(last)) continue;
			if (!(flags & CMDF_EXECUTE)) {
				total = AddCost(total, last);
				continue;
			}
			money -= last;
			if (money < 0) {
				/* What is converted stays converted; the rest waits for more money. */
				_extra_cash_needed = last;
				return total;
			}
			convert(t, r, true);
			total = AddCost(total, last);
		}
	}
	return total != 0 ? total : last;
}

/* ------------------------------------------------------------------------------------------------
 * The DEPT chunk
 * ---------------------------------------------------------------------------------------------- */

static const SlFieldDesc _depot_desc[] = {
    SLE_CONDVAR(Depot, tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Depot, tile, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_VAR(Depot, town, SLE_UINT16),
    SLE_END(),
};

static void SaveDepotChunk()
{
	for (uint i = 0; i < _Depot_pool.total_items; i++) {
		Depot *d = GetDepot(i);
		if (d->tile == 0) continue;
		SlStartElement(i);
		SlObjectFields(d, _depot_desc);
	}
}

static void LoadDepotChunk()
{
	int index;
	while ((index = SlIterateArray()) != -1) {
		if (!GrowPoolToIndex(&_Depot_pool, (uint)index)) SlError("Depots: failed loading savegame: too many depots");
		Depot *d = GetDepot((uint)index);
		SlObjectFields(d, _depot_desc);
		if (d->tile >= MapSize() || !(IsTileDepotType(d->tile, 0) || IsTileDepotType(d->tile, 1) || IsTileDepotType(d->tile, 2)))
			SlError("Invalid depot: its tile holds no depot");
	}
}

const SlChunkDesc _depot_chunk_handlers[] = {
    {SlChunkId("DEPT"), SaveDepotChunk, LoadDepotChunk, CHUNK_ARRAY | CHUNK_LAST},
};

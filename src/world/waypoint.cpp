/** @file waypoint.cpp Rail waypoints: the pool, building, removing and renaming them, their names and labels, the delayed
 * release of removed ones and the CHKP chunk. */
#include "world/waypoint.h"

#include "table/strings.h"

#include "core/command.h"
#include "core/date.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "newbsx/newbsx.h"
#include "pathfind/yapf/yapf.h"
#include "strings/strings.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "world/depot.h"
#include "world/rail.h"
#include "world/rail_map.h"
#include "world/signal.h"
#include "world/station.h"

#include <cstdlib>

/** How long a removed waypoint keeps its name for a waypoint built close by. */
static constexpr uint8 WAYPOINT_RELEASE_DAYS = 30;
/** A removed waypoint within this Manhattan distance is taken up again by a new one. */
static constexpr uint WAYPOINT_REUSE_DISTANCE = 8;
/** Default names number at most this many waypoints per town; the rest share the last number. */
static constexpr uint8 MAX_WAYPOINT_SEQ = 64;

// Gives each record of a newly added block its own slot number as index. Map tiles store that
// number in m2, so it must stay equal to the slot for as long as the pool lives.
static void WaypointPoolNewBlock(uint start)
{
	for (uint i = start; i < _Waypoint_pool.total_items; i++)
		GetPoolItem<Waypoint>(&_Waypoint_pool, i)->index = (uint16)i;
}

ItemPool _Waypoint_pool = MakeItemPool(POOL_WAYPOINT, sizeof(Waypoint), WaypointPoolNewBlock);

static void ClearWaypoint(Waypoint *wp)
{
	// The index is saved across the wipe, because the pool sets it only when a block is added. The
	// town needs its own reset, since a zeroed field would read as town 0 rather than as no town.
	uint16 index = wp->index;
	*wp = Waypoint{};
	wp->index = index;
	wp->town = INVALID_TOWN;
}

void ResetWaypoints()
{
	ResetPoolBlocks(&_Waypoint_pool, 1);
}

Waypoint *ObtainWaypoint()
{
	// Takes the lowest free slot, or adds a block and scans again. The returned record still has
	// tile 0 and so stays free until the caller sets its tile: a second call before that returns
	// the same record.
	for (;;) {
		for (uint i = 0; i < GetWaypointPoolSize(); i++) {
			Waypoint *wp = GetWaypoint(i);
			if (!IsValidWaypoint(wp)) {
				ClearWaypoint(wp);
				return wp;
			}
		}
		if (!AddPoolBlock(&_Waypoint_pool)) return nullptr;
	}
}

Waypoint *GetWaypointByTile(TileIndex tile)
{
	// The tile kind is tested first because m2 holds a waypoint index only on waypoint tiles.
	if (!IsRailWaypointTile(tile)) return nullptr;
	Waypoint *wp = GetWaypoint(GetWaypointIndex(tile));
	return wp != nullptr && IsValidWaypoint(wp) ? wp : nullptr;
}

void AssignDefaultWaypointName(Waypoint *wp)
{
	const Town *t = FindTownForTile(wp->tile, 0xFFFFFFFF);
	/* A map without towns names its waypoints by number alone. */
	wp->town = t != nullptr ? t->index : INVALID_TOWN;
	// One bit per number taken in this town. If 0, 1 and 3 are in use the mask is binary 1011 and
	// the search below stops at 2.
	uint64 used = 0;
	for (uint i = 0; i < GetWaypointPoolSize(); i++) {
		const Waypoint *o = GetWaypoint(i);
		// Custom-named waypoints hold no number. Removed ones still waiting for release do,
		// because their tile is not 0 yet.
		if (o == wp || !IsValidWaypoint(o) || o->name_string != 0 || o->town != wp->town) continue;
		if (o->town_seq < MAX_WAYPOINT_SEQ) used |= (uint64)1 << o->town_seq;
	}
	uint8 seq = 0;
	// The range test must come first, as a 64-bit value may not be shifted by 64. With 0 to 63 all
	// taken, seq ends at 64, the shared number, which is never entered in the mask.
	while (seq < MAX_WAYPOINT_SEQ && ((used >> seq) & 1))
		seq++;
	wp->town_seq = seq;
	// Only drops the reference, so a caller replacing a custom name has to erase that name
	// beforehand.
	wp->name_string = 0;
}

void PlaceWaypointLabel(Waypoint *wp)
{
	// Projects the tile's corner to viewport coordinates and lifts the label 32 units above it.
	// World position x 160, y 320, z 8 gives 2 * 160 = 320 across and 480 - 8 - 32 = 440 down.
	int x = (int)(TileX(wp->tile) * TILE_SIZE);
	int y = (int)(TileY(wp->tile) * TILE_SIZE);
	int z = (int)GetPointZ((uint)x, (uint)y);
	SetDParam(0, wp->index);
	PlaceViewportSign(&wp->label, 2 * (y - x), x + y - z - 32, STR_043A_WAYPOINT_LABEL_ON_THE);
}

void MarkWaypointLabelDirty(const Waypoint *wp)
{
	MarkAllViewportsDirty(wp->label.left - 6, wp->label.top, wp->label.left + 4 * wp->label.width_normal + 12, wp->label.top + 48);
}

void RefreshAllWaypointLabels()
{
	for (uint i = 0; i < GetWaypointPoolSize(); i++) {
		Waypoint *wp = GetWaypoint(i);
		if (IsValidWaypoint(wp)) PlaceWaypointLabel(wp);
	}
}

/** Orders to it turn void and its custom name goes; the caller frees the record. */
static void ReleaseWaypoint(Waypoint *wp)
{
	// Orders refer to the waypoint by index, so they must be purged before the slot can go to
	// another waypoint, which would otherwise inherit them.
	PurgeDestinationFromOrders(OT_TO_WAYPOINT, wp->index);
	if (wp->name_string != 0) EraseCustomName(wp->name_string);
	MarkWaypointLabelDirty(wp);
}

void AgeDeletedWaypoints()
{
	for (uint i = 0; i < GetWaypointPoolSize(); i++) {
		Waypoint *wp = GetWaypoint(i);
		// A countdown of 0 means in use. Without this test the decrement would wrap to 255 and
		// start the release of a live waypoint.
		if (!IsValidWaypoint(wp) || wp->release_countdown == 0) continue;
		if (--wp->release_countdown == 0) {
			ReleaseWaypoint(wp);
			// Clearing the tile is what frees the slot, so it comes after the release. The other
			// fields keep old values until ObtainWaypoint clears them.
			wp->tile = 0;
		}
	}
}

/** The removed waypoint nearest to the tile within reuse distance, or null. */
static Waypoint *FindDeletedWaypointCloseTo(TileIndex tile)
{
	Waypoint *best = nullptr;
	// The comparison below is strict, so a waypoint 3 + 4 = 7 tiles away qualifies and one 4 + 4 =
	// 8 away does not. On equal distance the lower slot wins.
	uint best_dist = WAYPOINT_REUSE_DISTANCE;
	for (uint i = 0; i < GetWaypointPoolSize(); i++) {
		Waypoint *wp = GetWaypoint(i);
		if (!IsValidWaypoint(wp) || wp->release_countdown == 0) continue;
		uint d = (uint)(std::abs((int)TileX(tile) - (int)TileX(wp->tile)) + std::abs((int)TileY(tile) - (int)TileY(wp->tile)));
		if (d < best_dist) {
			best = wp;
			best_dist = d;
		}
	}
	return best;
}

CommandResult CmdConstructWaypoint(TileIndex tile, uint32 flags, uint32 p1, uint32)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!IsValidTile(tile) || p1 >= GetNumCustomStations(1)) return CMD_RESULT_FAILED;

	if (!IsTileType(tile, MP_RAILWAY) || !IsPlainRailTile(tile)) return CommandError(STR_1005_NEEDS_PLAIN_STRAIGHT_TRACK);
	// The bits must equal a single straight track, so crossings, curves and parallel pieces are
	// refused.
	TrackBits bits = GetTrackBits(tile);
	Axis axis;
	if (bits == TRACK_BIT_X) {
		axis = AXIS_ALONG_X;
	} else if (bits == TRACK_BIT_Y) {
		axis = AXIS_ALONG_Y;
	} else {
		return CommandError(STR_1005_NEEDS_PLAIN_STRAIGHT_TRACK);
	}
	if (!CheckTileOwnership(tile) || !CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;

	uint slope = GetTileSlope(tile, nullptr);
	if (slope != 0) {
		/* On a slope the waypoint stands on a full foundation: each end of the track needs a raised corner. */
		bool ends = axis == AXIS_ALONG_X ? ((slope & (SLOPE_W | SLOPE_S)) && (slope & (SLOPE_N | SLOPE_E)))
		                                 : ((slope & (SLOPE_S | SLOPE_E)) && (slope & (SLOPE_W | SLOPE_N)));
		// Along x, raised corners W and N pass because they lie at different ends, while W and S
		// lie at the same end and fail. Steep slopes are refused whichever corners are raised.
		if (!_patch_settings.build_on_slopes || (slope & SLOPE_STEEP) || !ends) return CommandError(STR_0007_FLAT_LAND_NEEDED_HERE);
	}

	// Taking up a removed record keeps its index, name and number, so orders that still point to
	// it work again at the new place.
	Waypoint *wp = FindDeletedWaypointCloseTo(tile);
	if (wp == nullptr) {
		wp = ObtainWaypoint();
		if (wp == nullptr) return CMD_RESULT_FAILED;
		/* A fresh record until it is placed: not yet in use, no name. */
		wp->town_seq = 0;
		wp->town = INVALID_TOWN;
		wp->name_string = 0;
	}
	CommandResult cost = SaturateCost(_live_prices[PR_BUILD_TRAIN_DEPOT]);
	// A test run ends here. A record from ObtainWaypoint still has tile 0, so nothing has to be
	// given back.
	if (!(flags & CMDF_EXECUTE)) return cost;

	// Must be read before the tile is set below, since tile 0 is the only sign that the record is
	// new rather than reused.
	bool fresh = wp->tile == 0;
	_m[tile].m3 &= 0x0F;
	_m[tile].m4 = 0;
	_m[tile].m5 = (uint8)(RAIL_TILE_DEPOT_WAYPOINT | RAILSUB_WAYPOINT | axis);
	_m[tile].m2 = wp->index;
	MarkTileIndexDirty(tile);

	/* Custom designs come with the extension graphics; the default design has none of these. */
	wp->spec_index = 0;
	wp->file_id = 0;
	wp->local_index = 0;
	if (const StationSpec *spec = GetCustomStationSpec(1, p1); spec != nullptr) {
		// The class index is not saved. The file id and local index are, and RelinkWaypointSpecs
		// finds the design again from them.
		wp->spec_index = (uint8)p1;
		wp->file_id = spec->grfid;
		wp->local_index = (uint8)spec->localidx;
	}
	// Stops a pending release; otherwise AgeDeletedWaypoints would later free a reused record
	// while its tile is in use.
	wp->release_countdown = 0;
	wp->build_date = _today;
	wp->tile = tile;
	// Needs the new tile, from which the town is found. A reused record skips this and keeps its
	// earlier town and name, even if another town is now nearer.
	if (fresh) AssignDefaultWaypointName(wp);
	PlaceWaypointLabel(wp);
	MarkWaypointLabelDirty(wp);
	YapfInvalidateSegmentCaches(tile);
	return cost;
}

CommandResult RemoveWaypointTile(TileIndex tile, uint32 flags, bool keep_track)
{
	if (!IsRailWaypointTile(tile)) return CMD_RESULT_FAILED;
	// Removal on behalf of OWNER_SEA may take any owner's waypoint, but vehicles on the tile still
	// prevent it.
	if (_acting_player != OWNER_SEA && !CheckTileOwnership(tile)) return CMD_RESULT_FAILED;
	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	CommandResult cost = SaturateCost(_live_prices[PR_REMOVE_TRAIN_DEPOT]);
	if (!(flags & CMDF_EXECUTE)) return cost;

	// Axis and record are both read from the tile, so this has to happen before it is rewritten
	// below.
	Axis axis = GetWaypointAxis(tile);
	Waypoint *wp = GetWaypointByTile(tile);
	if (wp != nullptr) {
		// The record keeps its tile and so stays valid: its name, number and orders last until the
		// countdown runs out or a new waypoint takes it up.
		wp->release_countdown = WAYPOINT_RELEASE_DAYS;
		MarkWaypointLabelDirty(wp);
	}
	if (keep_track) {
		MakeRailNormal(tile, GetTileOwner(tile), AxisToTrackBits(axis), GetRailType(tile));
		MarkTileIndexDirty(tile);
	} else {
		ClearTileToGrass(tile);
		MarkTileIndexDirty(tile);
		// Here the track itself disappears, so signals along the axis are updated on both sides,
		// after the tile has been cleared.
		UpdateSignalsBothWays(tile, AxisToTrack(axis));
	}
	YapfInvalidateSegmentCaches(tile);
	return cost;
}

CommandResult CmdDismantleWaypoint(TileIndex tile, uint32 flags, uint32, uint32)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!IsValidTile(tile)) return CMD_RESULT_FAILED;
	return RemoveWaypointTile(tile, flags, true);
}

CommandResult CmdSetWaypointName(TileIndex, uint32 flags, uint32 p1, uint32)
{
	Waypoint *wp = GetWaypoint(p1);
	if (wp == nullptr || !IsValidWaypoint(wp)) return CMD_RESULT_FAILED;

	const char *text = _pending_command_text;
	if (text != nullptr && text[0] != '\0') {
		// The name is stored even in a test run, to find out whether that succeeds, and is then
		// erased again. The old name goes only after the new one is stored, so a failure leaves it
		// intact.
		uint16 name = StoreCustomName(text, 0, true);
		if (name == 0) return CMD_RESULT_FAILED;
		if (!(flags & CMDF_EXECUTE)) {
			EraseCustomName(name);
			return 0;
		}
		if (wp->name_string != 0) EraseCustomName(wp->name_string);
		wp->name_string = name;
		wp->town_seq = 0;
	} else {
		if (!(flags & CMDF_EXECUTE)) return 0;
		// Must precede the call below, which sets name_string to 0 and would lose the only
		// reference to the stored name.
		if (wp->name_string != 0) EraseCustomName(wp->name_string);
		AssignDefaultWaypointName(wp);
	}
	PlaceWaypointLabel(wp);
	SetAllDirtyBlocks();
	return 0;
}

void RelinkWaypointSpecs()
{
	// A design's place in the class can differ with the extension files loaded, so it is looked up
	// by file id and local index. The search stops at 256 because spec_index has eight bits.
	for (uint i = 0; i < GetWaypointPoolSize(); i++) {
		Waypoint *wp = GetWaypoint(i);
		if (!IsValidWaypoint(wp) || wp->file_id == 0) continue;
		/* A design no loaded file has any more leaves the index as it was; drawing checks it against the class. */
		for (uint d = 0; d < GetNumCustomStations(1) && d < 256; d++) {
			const StationSpec *spec = GetCustomStationSpec(1, d);
			if (spec != nullptr && spec->grfid == wp->file_id && spec->localidx == wp->local_index) {
				wp->spec_index = (uint8)d;
				break;
			}
		}
	}
}

const Station *ComposeWaypointStation(TileIndex tile)
{
	// Each call overwrites this one record, so a result is valid only until the next call.
	// Resetting it in full keeps values of the previous tile from showing through.
	static Station st;
	const Waypoint *wp = GetWaypointByTile(tile);
	st = Station{};
	st.base_tile = st.rail_tile = tile;
	if (wp != nullptr) {
		st.town = wp->town != INVALID_TOWN ? GetTown(wp->town) : nullptr;
		st.name_string = wp->name_string;
		st.built_on = wp->build_date;
	}
	return &st;
}

const StationSpec *GetWaypointStationSpec(TileIndex tile)
{
	const Waypoint *wp = GetWaypointByTile(tile);
	return wp != nullptr && wp->spec_index != 0 ? GetCustomStationSpec(1, wp->spec_index) : nullptr;
}

void AssignWaypointTowns()
{
	for (uint i = 0; i < GetWaypointPoolSize(); i++) {
		Waypoint *wp = GetWaypoint(i);
		if (!IsValidWaypoint(wp)) continue;
		const Town *t = FindTownForTile(wp->tile, 0xFFFFFFFF);
		wp->town = t != nullptr ? t->index : INVALID_TOWN;
		wp->town_seq = 0;
		/* Old files numbered default names in the string id. */
		if (wp->name_string >= 0x4000) {
			// The low six bits are the number: 0x4005 becomes number 5 with no custom name. Ids
			// below 0x4000 are kept as custom names.
			wp->town_seq = wp->name_string & 0x3F;
			wp->name_string = 0;
		}
	}
}

void ConvertOldWaypointTiles()
{
	for (uint i = 0; i < GetWaypointPoolSize(); i++) {
		Waypoint *wp = GetWaypoint(i);
		// A removed waypoint no longer stands on its tile, so there is nothing there to convert.
		if (!IsValidWaypoint(wp) || wp->release_countdown != 0) continue;
		/* A record that points off its tile is left for the load's checks to refuse. */
		if (wp->tile >= MapSize() || !IsRailWaypointTile(wp->tile)) continue;
		TileIndex t = wp->tile;
		/* Custom designs come with the extension graphics; without them the old design number finds none. */
		wp->spec_index = 0;
		wp->file_id = 0;
		wp->local_index = 0;
		// The old number in m4 counts custom designs from 0, while index 0 of the class means the
		// default, hence the added 1: m4 = 2 selects design 3. It must be read before m4 is
		// overwritten below.
		if (const StationSpec *spec = (_m[t].m3 & 0x10) ? GetCustomStationSpec(1, _m[t].m4 + 1u) : nullptr; spec != nullptr) {
			wp->spec_index = (uint8)(_m[t].m4 + 1);
			wp->file_id = spec->grfid;
			wp->local_index = (uint8)spec->localidx;
		}
		/* The ground kind moves from m2 to m4 and m2 names the record. */
		_m[t].m4 = (uint8)(_m[t].m2 & 0x0F);
		// Follows the copy to m4, as it destroys the ground kind in m2. A second run would take
		// index bits for the ground, so a map may be converted only once.
		_m[t].m2 = wp->index;
	}
}

void DrawWaypointPreview(int x, int y, uint design, uint8 railtype)
{
	// The default picture is drawn when the rail type is out of range or the custom drawing
	// reports failure.
	if (railtype < RAILTYPE_END && DrawCustomStationPreview(x + 33, y + 17, railtype, AXIS_ALONG_X, 1, design)) return;
	DrawDefaultWaypointPreview(x + 33, y + 17, railtype);
}

const char *CheckLoadedWaypointRecords()
{
	for (uint i = 0; i < GetWaypointPoolSize(); i++) {
		const Waypoint *wp = GetWaypoint(i);
		if (!IsValidWaypoint(wp)) continue;
		// Applies to removed waypoints too, and protects the map reads below. Of two records
		// claiming the same tile one fails there, since m2 can name only one.
		if (wp->tile >= MapSize()) return "a waypoint off the map";
		/* A removed waypoint waits for its release away from its old tile; one in use stands on its tile. */
		if (wp->release_countdown == 0 && (!IsRailWaypointTile(wp->tile) || GetWaypointIndex(wp->tile) != i))
			return "a waypoint whose tile is no waypoint of it";
	}
	return nullptr;
}

const char *CheckLoadedWaypointTile(TileIndex t)
{
	const Waypoint *wp = GetWaypoint(GetWaypointIndex(t));
	// Comparing the tile catches two waypoint tiles that name the same record.
	if (wp == nullptr || !IsValidWaypoint(wp) || wp->tile != t) return "a waypoint tile without its waypoint";
	return nullptr;
}

const char *CheckLoadedWaypoints()
{
	// Both directions are needed: the records' check cannot see a waypoint tile that no record
	// claims.
	if (const char *err = CheckLoadedWaypointRecords()) return err;
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (!IsRailWaypointTile(t)) continue;
		if (const char *err = CheckLoadedWaypointTile(t)) return err;
	}
	return nullptr;
}

// The last two numbers are the first and last savegame version holding the field, so tile is read
// as 16 bits up to version 5 and as 32 bits from 6. The order of entries is the file layout.
// Index, label and spec_index are left out and have to be restored after loading.
static const SlFieldDesc _waypoint_desc[] = {
    SLE_CONDVAR(Waypoint, tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Waypoint, tile, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Waypoint, town, SLE_UINT16, 12, SL_MAX_VERSION),
    SLE_CONDVAR(Waypoint, town_seq, SLE_UINT8, 12, SL_MAX_VERSION),
    SLE_VAR(Waypoint, name_string, SLE_UINT16),
    SLE_VAR(Waypoint, release_countdown, SLE_UINT8),
    SLE_CONDVAR(Waypoint, build_date, SLE_FILE_U16 | SLE_VAR_I32, 3, 30),
    SLE_CONDVAR(Waypoint, build_date, SLE_INT32, 31, SL_MAX_VERSION),
    SLE_CONDVAR(Waypoint, local_index, SLE_UINT8, 3, SL_MAX_VERSION),
    SLE_CONDVAR(Waypoint, file_id, SLE_UINT32, 17, SL_MAX_VERSION),
    SLE_END(),
};

static void SaveWaypointChunk()
{
	for (uint i = 0; i < GetWaypointPoolSize(); i++) {
		Waypoint *wp = GetWaypoint(i);
		if (!IsValidWaypoint(wp)) continue;
		// The slot number is written as the element's index, so gaps from free slots survive and
		// the indices in tiles and orders stay right.
		SlStartElement(i);
		SlSetLength(SlCalcObjLength(wp, _waypoint_desc));
		SlObjectFields(wp, _waypoint_desc);
	}
}

static void LoadWaypointChunk()
{
	int index;
	while ((index = SlIterateArray()) != -1) {
		if (!GrowPoolToIndex(&_Waypoint_pool, (uint)index)) SlError("Waypoints: failed loading savegame: too many waypoints");
		Waypoint *wp = GetWaypoint((uint)index);
		// Fields that an older savegame lacks keep these cleared values, such as no town before
		// version 12.
		ClearWaypoint(wp);
		SlObjectFields(wp, _waypoint_desc);
	}
}

const SlChunkDesc _waypoint_chunk_handlers[1] = {
    {SlChunkId("CHKP"), SaveWaypointChunk, LoadWaypointChunk, CHUNK_ARRAY | CHUNK_LAST},
};

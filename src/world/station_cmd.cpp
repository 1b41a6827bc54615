/** @file station_cmd.cpp Stations: building and removing rail platforms, road stops, airports, docks, buoys and oil rigs; the station tile
 * procedures. */
#include "core/landscape.h"

#include "table/strings.h"

#include "ai/ai.h"
#include "core/date.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gui/gui.h"
#include "newbsx/newbsx.h"
#include "pathfind/yapf/yapf.h"
#include "vehicle/aircraft.h"
#include "vehicle/airport.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/texteff.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/elrail.h"
#include "world/rail.h"
#include "world/signal.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/station_table.h"
#include "world/water.h"

#include <algorithm>
#include <vector>

/** Live price numbers of the station builders. */
enum StationPrice : uint {
	// These numbers index _live_prices directly, so they must keep step with the order of that
	// table.
	PR_BUILD_RAIL_PIECE = 1,
	PR_PLATFORM_TRACK = 9,
	PR_PLATFORM = 10,
	PR_AIRPORT_TILE = 11,
	PR_BUS_STOP = 12,
	PR_LORRY_STOP = 13,
	PR_DOCK = 14,
	PR_FOUNDATION = 21,
	PR_REMOVE_PLATFORM = 35,
	PR_REMOVE_AIRPORT_TILE = 36,
	PR_REMOVE_BUS_STOP = 37,
	PR_REMOVE_LORRY_STOP = 38,
	PR_REMOVE_DOCK = 39,
};

/** Makes a tile a station tile of the station, keeping its height and climate zone. */
static void MakeStationTile(TileIndex t, Owner owner, uint16 station, uint8 m3, uint8 m4, StationGfx gfx)
{
	MapTile &m = _m[t];
	uint8 height = m.type_and_height & 0x0F;
	uint8 zone = m.extra_bits & 3;
	// The assignment zeroes the whole tile, so height and zone are copied out first and put back
	// below. Any field a caller wants beyond the parameters, such as the random bits, has to be
	// set after this function.
	m = MapTile{};
	m.type_and_height = (uint8)(MP_STATION << 4 | height);
	m.m1 = owner;
	m.m2 = station;
	m.m3 = m3;
	m.m4 = m4;
	m.m5 = gfx;
	m.extra_bits = zone;
}

/* ------------------------------------------------------------------------------------------------
 * The ground under a new part, and the station it joins
 * ---------------------------------------------------------------------------------------------- */

CommandResult DemolishTile_Station(TileIndex tile, uint32 flags);

// Checks the w by h area tile by tile and adds up foundations and clearing. Bits 0 to 3 of
// guarded_edges name the sides at dx 0, dy h - 1, dx w - 1 and dy 0. With joinable set, platform
// tiles of one station may lie in the area and that station is handed back; *joinable should start
// as null. With joinable null, a station tile goes to the demolish command like other ground.
CommandResult CheckStationGround(TileIndex tile, uint w, uint h, uint32 flags, uint guarded_edges, Station **joinable)
{
	CommandResult cost = 0;
	int allowed_z = -1;
	for (uint dy = 0; dy < h; dy++) {
		for (uint dx = 0; dx < w; dx++) {
			// TileAddChecked answers TILE_NONE when the step leaves the map, and that must be
			// tested before the tile is read.
			TileIndex t = TileAddChecked(tile, (int)dx, (int)dy);
			if (t == TILE_NONE || !IsValidTile(t)) return CMD_RESULT_FAILED;
			if (!CheckTileFreeOfVehicles(t)) return CMD_RESULT_FAILED;
			uint z;
			TileSlope slope = GetTileSlope(t, &z);
			// Steep slopes are refused in each case. Other slopes are refused while the default AI
			// builds or when build_on_slopes is off.
			if ((slope & SLOPE_STEEP) || (slope != SLOPE_FLAT && (_default_ai_building || !_patch_settings.build_on_slopes))) {
				return CommandError(STR_0007_FLAT_LAND_NEEDED_HERE);
			}
			if (slope != SLOPE_FLAT) {
				/* A platform end or a stop entrance may not face downhill: its edge would hang in the air. */
				bool low_edge = ((guarded_edges & 1) && dx == 0 && !(slope & (SLOPE_N | SLOPE_E))) ||
				                ((guarded_edges & 2) && dy == h - 1 && !(slope & (SLOPE_S | SLOPE_E))) ||
				                ((guarded_edges & 4) && dx == w - 1 && !(slope & (SLOPE_S | SLOPE_W))) ||
				                ((guarded_edges & 8) && dy == 0 && !(slope & (SLOPE_N | SLOPE_W)));
				if (low_edge) return CommandError(STR_0007_FLAT_LAND_NEEDED_HERE);
				cost = AddCost(cost, _live_prices[PR_FOUNDATION]);
				// A foundation lifts the tile's surface by one level, so a slope whose z is one
				// TILE_HEIGHT below a flat neighbour ends level with it and passes the comparison
				// below.
				z += TILE_HEIGHT;
			}
			// -1 means no tile has been measured yet; the first tile fixes the level that the rest
			// of the area has to match.
			if (allowed_z == -1) allowed_z = (int)z;
			if (allowed_z != (int)z) return CommandError(STR_0007_FLAT_LAND_NEEDED_HERE);

			if (joinable != nullptr && IsTileType(t, MP_STATION)) {
				// Called for its error text: with CMDF_KEEP_STRUCTURES it returns the message for
				// the station kind before it reaches the code that removes things.
				if (!IsRailwayStation(t)) return DemolishTile_Station(t, CMDF_KEEP_STRUCTURES);
				Station *st = GetStation(GetStationIndex(t));
				if (*joinable == nullptr) {
					*joinable = st;
				} else if (*joinable != st) {
					return CommandError(STR_3006_NEXT_TO_MORE_THAN);
				}
				// A platform tile of the joined station is kept as it stands, with no demolition
				// and no clearing cost. The rail builder writes its new platform over it later.
				continue;
			}
			CommandResult r = ExecuteCommand(t, 0, 0, flags, CMD_DEMOLISH_TILE);
			if (CommandFailed(r)) return r;
			cost = AddCost(cost, r);
		}
	}
	return cost;
}

/**
 * The station a new part joins: the one adjoining the area, else a part-less one of the company nearby;
 * null in *out for a new station. False with the error set when no station can be used.
 */
static bool FindStationForNewPart(TileIndex tile, uint w, uint h, Station *remembered, Station **out)
{
	Station *st = FindAdjoiningStation(tile, w, h, remembered);
	// ADJOINING_TWO_STATIONS is a marker rather than a record, so it must be caught before st is
	// dereferenced below.
	if (st == ADJOINING_TWO_STATIONS) return false;
	if (st == nullptr) {
		st = FindNearestStation(tile, 8, _acting_player);
		// A station across a gap is taken over only while it has no parts. One that still has
		// parts must adjoin the area to be joined, so here it counts as not found.
		if (st != nullptr && st->parts != 0) st = nullptr;
	}
	// A station of OWNER_NONE gets past this test. The road stop, airport and dock builders also
	// run CheckOwnership on the station they receive.
	if (st != nullptr && st->owner != OWNER_NONE && st->owner != _acting_player) {
		_last_error_string = STR_300B_TOO_CLOSE_TO_ANOTHER;
		return false;
	}
	*out = st;
	return true;
}

/** A record for a new station, named and given its town; set up only when executing. Null with the error set. */
static Station *CreateStationForPart(TileIndex tile, uint32 flags, StationNamePurpose purpose)
{
	Station *st = ObtainStation();
	if (st == nullptr) return nullptr;
	st->town = FindTownForTile(tile, 0xFFFFFFFF);
	// The town can be null, and a test run must not mark the company as rated there, hence the
	// checks before the bit is set.
	if (IsValidPlayer(_acting_player) && (flags & CMDF_EXECUTE) && st->town != nullptr)
		st->town->rated_companies |= (uint8)(1u << _acting_player);
	st->label.width_normal = 0;
	// The name is chosen with the help of st->town, so the town has to be stored before this call.
	if (!ChooseStationName(st, tile, purpose)) return nullptr;
	// In a test run the record is not set up, and nothing in this function fills base_tile, so the
	// slot still counts as free afterwards.
	if (flags & CMDF_EXECUTE) SetUpNewStation(st, tile);
	return st;
}

/** What every builder does to the station once its part is in place. */
static void FinishNewPart(Station *st, TileIndex tile, bool had_parts, Owner owner)
{
	// had_parts must be read before the builder sets its own bit in parts. When it is false the
	// station is new or a part-less one taken over, and its base moves to the new part.
	if (!had_parts) st->base_tile = tile;
	st->owner = owner;
	st->built_on = _today;
	PlaceStationLabelDirty(st);
	RefreshStationAcceptance(st, false);
	MarkStationListsForRebuild();
	// This uses st->owner as the window key, so it has to come after the owner was stored above.
	MarkWindowDirtyByKey(WCLS_STATION_LIST, st->owner);
}

static bool AskLocalAuthority(TileIndex tile, uint32 flags)
{
	// With CMDF_SKIP_TOWN_RATING the town is not asked at all, because the second operand is not
	// evaluated.
	return (flags & CMDF_SKIP_TOWN_RATING) || TownAuthorityPermitsBuilding(tile);
}

/* ------------------------------------------------------------------------------------------------
 * Rail stations
 * ---------------------------------------------------------------------------------------------- */

/** The platform layout bytes of a new block, one row of `length` per track. */
static void GetPlatformLayout(uint8 *layout, uint tracks, uint length)
{
	// The caller provides tracks * length bytes. The values written are even, since the builder
	// adds the axis as the lowest bit. Three tracks of length 5 give the rows 0 0 2 0 0, then 0 4
	// 4 4 0, then 0 6 6 6 0.
	std::fill(layout, layout + tracks * length, 0);
	if (length == 1) {
		// With one tile per track the array is a single line across the tracks, and its middle
		// gets the 2: for four tracks that is index (4 - 1) / 2 = 1.
		layout[(tracks - 1) / 2] = 2;
		return;
	}
	uint8 *row = layout;
	// An odd count leaves one track without a partner. It takes the first row, and the remaining
	// rows divide evenly into pairs.
	if (tracks & 1) {
		row[(length - 1) / 2] = 2;
		row += length;
	}
	for (uint pair = 0; pair < tracks / 2; pair++) {
		for (uint8 value : {4, 6}) {
			std::fill(row, row + length, value);
			// Rows of up to four tiles are filled from end to end; from five tiles on, both end
			// tiles go back to 0.
			if (length > 4) row[0] = row[length - 1] = 0;
			row += length;
		}
	}
}

// p1 holds the axis in bit 0, the tracks in bits 8-15 and the length in bits 16-23; p2 holds the
// rail type in bits 0-3, the design class in bits 8-15 and the design in bits 16-23. For example
// p1 = 0x00050300 asks for axis 0 with 3 tracks of 5 tiles. Everything that can refuse is tried
// without touching the map first; the ground check is then repeated for real.
CommandResult CmdConstructRailStation(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	/* Only a company has rail types to build with. */
	if (!IsValidPlayer(_acting_player)) return CMD_RESULT_FAILED;
	if (!AskLocalAuthority(tile, flags)) return CMD_RESULT_FAILED;

	uint railtype = p2 & 0x0F;
	// The range test comes first so that the shift into the company's rail type mask uses a known
	// type.
	if (railtype >= RAILTYPE_END || !((GetPlayer(_acting_player)->rail_types >> railtype) & 1)) return CMD_RESULT_FAILED;
	Axis axis = (Axis)(p1 & 1);
	uint tracks = (p1 >> 8) & 0xFF;
	uint length = (p1 >> 16) & 0xFF;
	// Zero must be refused here, because tracks - 1 and length - 1 are used further down as
	// unsigned shift counts and indices.
	if (tracks == 0 || length == 0) return CMD_RESULT_FAILED;
	uint w = axis == AXIS_ALONG_X ? length : tracks;
	uint h = axis == AXIS_ALONG_X ? tracks : length;
	uint spread = _patch_settings.station_spread;
	if (w > spread || h > spread) return CMD_RESULT_FAILED;

	Station *joinable = nullptr;
	// Without nonuniform_stations the pointer is null, so the ground check does not accept
	// existing platform tiles as part of the new block.
	Station **join = _patch_settings.nonuniform_stations ? &joinable : nullptr;
	// The execute flag is masked out, because many later tests can still refuse and nothing may be
	// cleared before they pass. 5 << axis is 5 or 10, which guards the two sides where the tracks
	// end: 5 for both x sides, 10 for both y sides.
	CommandResult cost = CheckStationGround(tile, w, h, flags & ~CMDF_EXECUTE, 5u << axis, join);
	if (CommandFailed(cost)) return cost;
	// Each tile of length costs one platform price plus one track price per track, so 3 tracks of
	// 5 tiles cost 5 platform and 15 track prices. The sum is done in 64 bits to keep large prices
	// from overflowing.
	cost = AddCost(cost, ((int64)_live_prices[PR_PLATFORM] + (int64)tracks * _live_prices[PR_PLATFORM_TRACK]) * length);

	Station *st;
	if (!FindStationForNewPart(tile, w, h, joinable, &st)) return CMD_RESULT_FAILED;

	TileIndex area_tile = tile;
	uint area_w = w, area_h = h;
	if (st != nullptr) {
		if (st->rail_tile != 0) {
			if (_default_ai_building || !_patch_settings.join_stations) return CommandError(STR_3005_TOO_CLOSE_TO_ANOTHER);
			TileIndex ot = st->rail_tile;
			uint ow = st->rail_area_w, oh = st->rail_area_h;
			if (_patch_settings.nonuniform_stations) {
				// The new area is the smallest rectangle around both blocks. An old block at x 10
				// with width 4 and a new one at x 16 with width 2 give x 10 and width 8, so the
				// area can contain tiles that are not platforms. Code that walks the area has to
				// test each tile.
				uint x1 = std::min(TileX(ot), TileX(tile)), y1 = std::min(TileY(ot), TileY(tile));
				uint x2 = std::max(TileX(ot) + ow, TileX(tile) + w), y2 = std::max(TileY(ot) + oh, TileY(tile) + h);
				area_tile = TileXY(x1, y1);
				area_w = x2 - x1;
				area_h = y2 - y1;
			} else {
				// A uniform station has one axis throughout, so the new block must run the same
				// way as the old one.
				if (!IsRailwayStationTile(ot) || GetRailStationAxis(ot) != axis) return CommandError(STR_3046_MUST_EXTEND_THE_EXISTING);
				/* The new block must lie along a whole side of the old one. */
				if (w == ow && tile + TileDiffXY(0, (int)h) == ot) {
					// The new block lies before the old one in y, so area_tile already names the
					// north corner. Where the old block comes first, area_tile is moved to ot
					// instead.
					area_h = h + oh;
				} else if (w == ow && ot + TileDiffXY(0, (int)oh) == tile) {
					area_tile = ot;
					area_h = h + oh;
				} else if (h == oh && tile + TileDiffXY((int)w, 0) == ot) {
					area_w = w + ow;
				} else if (h == oh && ot + TileDiffXY((int)ow, 0) == tile) {
					area_tile = ot;
					area_w = w + ow;
				} else {
					return CommandError(STR_3046_MUST_EXTEND_THE_EXISTING);
				}
			}
			if (area_w > spread || area_h > spread) return CommandError(STR_3045_STATION_TOO_SPREAD_OUT);
		}
		// This is the trial call; the same area is passed again with RECT_MODE_TRY when the
		// station is really built.
		if (!StationRect_BeforeAddArea(st, tile, w, h, RECT_MODE_CHECK)) return CMD_RESULT_FAILED;
	}

	/* Designs of the graphics extensions; without one every tile takes the default design, slot 0. */
	uint sclass = (p2 >> 8) & 0xFF;
	if (sclass >= STAT_CLASS_MAX) return CMD_RESULT_FAILED;
	// spec is null for the default design, and the code below treats null as a valid choice.
	const StationSpec *spec = GetCustomStationSpec(sclass, (p2 >> 16) & 0xFF);
	if (spec != nullptr) {
		/* Counts and lengths above 8 have no bit: every design allows them. */
		if (tracks <= 8 && ((spec->disallowed_platforms >> (tracks - 1)) & 1)) return CMD_RESULT_FAILED;
		// Bit n - 1 forbids length n, so a length of 3 looks at bit 2.
		if (length <= 8 && ((spec->disallowed_lengths >> (length - 1)) & 1)) return CMD_RESULT_FAILED;
		// If bit 0 of callback_mask is set the design is asked itself, and an answer of 0 refuses
		// the building. No station exists for it yet, so null and tile 0 are passed.
		if ((spec->callback_mask & 1) && RunStationCallback(0x13, 0, 0, spec, nullptr, 0) == 0) return CMD_RESULT_FAILED;
	}

	bool is_new = st == nullptr;
	if (is_new) {
		st = CreateStationForPart(tile, flags, STATION_NAME_RAIL);
		if (st == nullptr) return CMD_RESULT_FAILED;
	}
	// The slot number is written into each platform tile as its link to the design. A negative
	// answer means that no slot can be had.
	int slot = AssignStationSpecSlot(spec, st, (flags & CMDF_EXECUTE) != 0);
	if (slot < 0) return CMD_RESULT_FAILED;

	if (!(flags & CMDF_EXECUTE)) return cost;

	// join may point at this variable, which the first check can have filled, so it is cleared to
	// let the second pass start as the first did.
	joinable = nullptr;
	// This pass carries the execute flag and really clears the land. It runs before the platform
	// area is recorded, so a failure here leaves the rail fields as they were.
	CommandResult r = CheckStationGround(tile, w, h, flags, 5u << axis, join);
	if (CommandFailed(r)) return r;

	bool had_parts = st->parts != 0;
	st->parts |= STATION_PART_RAIL;
	st->rail_tile = area_tile;
	st->rail_area_w = (uint8)area_w;
	st->rail_area_h = (uint8)area_h;
	StationRect_BeforeAddArea(st, tile, w, h, RECT_MODE_TRY);

	std::vector<uint8> layout(tracks * length);
	// A design can bring its own layout for this number of tracks and this length; null means it
	// has none and the default pattern is used.
	if (const uint8 *own = GetStationSpecPlatformLayout(spec, tracks, length); own != nullptr) {
		std::copy(own, own + tracks * length, layout.begin());
	} else {
		GetPlatformLayout(layout.data(), tracks, length);
	}
	// Tile j of track i lies at tile + i * across + j * along, which lets the same loops serve
	// both axes.
	TileIndexDiff along = axis == AXIS_ALONG_X ? TileDiffXY(1, 0) : TileDiffXY(0, 1);
	TileIndexDiff across = axis == AXIS_ALONG_X ? TileDiffXY(0, 1) : TileDiffXY(1, 0);
	const uint8 *row = layout.data();
	for (uint i = 0; i < tracks; i++, row += length) {
		TileIndex first = tile + (TileIndexDiff)i * across;
		for (uint j = 0; j < length; j++) {
			TileIndex t = first + (TileIndexDiff)j * along;
			uint gfx = row[j];
			if (spec != nullptr) {
				uint16 cb = RunStationCallback(0x24, PackPlatformPosition(AXIS_ALONG_X, 0, length, tracks, j, i, false), 0, spec, st, t);
				// Answers above 7 leave the layout byte in force. The lowest bit of an accepted
				// answer is dropped when the tile is made: 7 becomes 6 on axis 0 and stays 7 on
				// axis 1.
				if (cb <= 7) gfx = cb;
			}
			/* A layout byte from a file may name any graphics; a platform tile keeps its own axis. */
			MakeStationTile(t, _acting_player, st->index, (uint8)railtype, (uint8)slot, (StationGfx)((gfx & 6) + axis));
			// This has to follow MakeStationTile, which rewrites the whole tile and would wipe the
			// bits.
			SetStationTileRandomBits(t, NextGameRandom() & 0x0F);
			MarkTileIndexDirty(t);
		}
		// Signals and path caches are updated once per track, after the whole row has been laid,
		// starting from its first tile.
		UpdateSignalsBothWays(first, AxisToTrack(axis));
		YapfInvalidateSegmentCaches(first);
	}

	FinishNewPart(st, tile, had_parts, _acting_player);
	return cost;
}

/** Drops the empty edge columns and rows of the platform area; an area that empties has no platforms left. */
static void ShrinkPlatformArea(Station *st)
{
	TileIndex t = st->rail_tile;
	uint w = st->rail_area_w, h = st->rail_area_h;
	auto column_empty = [st](TileIndex from, uint n) {
		for (uint i = 0; i < n; i++) {
			if (TileBelongsToRailStation(st, from + TileDiffXY(0, (int)i))) return false;
		}
		return true;
	};
	auto row_empty = [st](TileIndex from, uint n) {
		for (uint i = 0; i < n; i++) {
			if (TileBelongsToRailStation(st, from + TileDiffXY((int)i, 0))) return false;
		}
		return true;
	};
	// One empty edge line goes per round, then all four sides are tried again; holes inside the
	// area stay. If a 4 by 2 area keeps just the tile at (2, 1), two columns go on the left, one
	// on the right and then the top row, leaving a 1 by 1 area at that tile.
	while (w != 0 && h != 0) {
		if (column_empty(t, h)) {
			t += TileDiffXY(1, 0);
			w--;
		} else if (column_empty(t + TileDiffXY((int)w - 1, 0), h)) {
			w--;
		} else if (row_empty(t, w)) {
			t += TileDiffXY(0, 1);
			h--;
		} else if (row_empty(t + TileDiffXY(0, (int)h - 1), w)) {
			h--;
		} else {
			break;
		}
	}
	// When the last platform tile has gone, the columns are dropped until w is 0. Callers
	// recognise this state by rail_tile being 0.
	if (w == 0 || h == 0) {
		st->rail_tile = 0;
		st->rail_area_w = st->rail_area_h = 0;
	} else {
		st->rail_tile = t;
		st->rail_area_w = (uint8)w;
		st->rail_area_h = (uint8)h;
	}
}

// Takes a single platform tile out of a station. It works only with nonuniform_stations, since the
// rest may no longer form a full rectangle.
CommandResult CmdShrinkRailStation(TileIndex tile, uint32 flags, uint32, uint32)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!IsRailwayStationTile(tile) || !_patch_settings.nonuniform_stations) return CMD_RESULT_FAILED;
	Station *st = GetStation(GetStationIndex(tile));
	// OWNER_SEA skips both the ownership and the vehicle test, so flooding is not held up by a
	// train on the tile.
	if (_acting_player != OWNER_SEA) {
		if (!CheckOwnership(st->owner) || !CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	}
	if (flags & CMDF_EXECUTE) {
		// Slot and track are read from the map tile, so they must be fetched before the tile is
		// cleared; both are needed afterwards.
		uint slot = GetCustomStationSpecIndex(tile);
		Track track = GetRailStationTrack(tile);
		ClearTileToGrass(tile);
		StationRect_ShrinkAtTile(st, tile);
		UpdateSignalsBothWays(tile, track);
		YapfInvalidateSegmentCaches(tile);
		ReleaseStationSpecSlot(st, slot);
		// This must follow the clearing of the tile, which would otherwise still count as a
		// platform and hold its edge in place.
		ShrinkPlatformArea(st);
		RedrawStationTiles(st);
		KeepStationTileInRect(st);
		// ShrinkPlatformArea has just set rail_tile to 0 if this was the last platform. The part
		// bit is dropped before CheckStationEmptied looks at the station.
		if (st->rail_tile == 0) {
			st->parts &= (uint8)~STATION_PART_RAIL;
			PlaceStationLabelDirty(st);
			CheckStationEmptied(st);
		}
	}
	return SaturateCost(_live_prices[PR_REMOVE_PLATFORM]);
}

// Removes the platforms of the whole station, whichever of its tiles was hit. The exception is the
// sea with nonuniform_stations on.
static CommandResult RemoveRailroadStation(Station *st, TileIndex tile, uint32 flags)
{
	// Without nonuniform_stations the single-tile command refuses, so the sea falls through and
	// takes the whole platform area.
	if (_acting_player == OWNER_SEA && _patch_settings.nonuniform_stations) {
		/* The sea takes only the tile it floods. */
		return ExecuteCommand(tile, 0, 0, CMDF_EXECUTE, CMD_SHRINK_RAIL_STATION);
	}
	if (_acting_player != OWNER_SEA && !CheckOwnership(st->owner)) return CMD_RESULT_FAILED;

	CommandResult cost = 0;
	TileIndex area = st->rail_tile;
	uint w = st->rail_area_w, h = st->rail_area_h;
	for (uint dy = 0; dy < h; dy++) {
		for (uint dx = 0; dx < w; dx++) {
			TileIndex t = area + TileDiffXY((int)dx, (int)dy);
			// The area may contain gaps or tiles of others, as it can be the rectangle around
			// several blocks; those tiles are neither charged nor cleared.
			if (t >= MapSize() || !TileBelongsToRailStation(st, t)) continue;
			if (!CheckTileFreeOfVehicles(t)) return CMD_RESULT_FAILED;
			cost = AddCost(cost, _live_prices[PR_REMOVE_PLATFORM]);
			if (flags & CMDF_EXECUTE) {
				Track track = GetRailStationTrack(t);
				ClearTileToGrass(t);
				UpdateSignalsBothWays(t, track);
				YapfInvalidateSegmentCaches(t);
			}
		}
	}
	if (flags & CMDF_EXECUTE) {
		StationRect_AfterRemoveRect(st, area, w, h);
		// No platform tile is left to refer to a design slot, so the whole list is freed. Pointer
		// and count are reset together to keep them consistent.
		delete[] st->spec_list;
		st->spec_list = nullptr;
		st->spec_count = 0;
		st->parts &= (uint8)~STATION_PART_RAIL;
		st->rail_tile = 0;
		st->rail_area_w = st->rail_area_h = 0;
		PlaceStationLabelDirty(st);
		CheckStationEmptied(st);
	}
	return cost;
}

// Changes the rail type of one platform tile and returns its price. Asking for the type the tile
// already has is a failure, so nothing is charged for it.
CommandResult ConvertStationRailType(TileIndex tile, uint railtype, bool execute)
{
	if (!CheckTileOwnership(tile) || !CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	if (!IsRailwayStation(tile)) return CMD_RESULT_FAILED;
	uint old = _m[tile].m3 & 0x0F;
	if (old == railtype) return CMD_RESULT_FAILED;
	// With disable_elrails on, wired platforms are not turned into basic ones.
	if (old == RAILTYPE_WIRED && railtype == RAILTYPE_BASIC && _patch_settings.disable_elrails) return CMD_RESULT_FAILED;
	if (execute) {
		// The rail type uses just the low four bits of m3; the high four belong to other data and
		// must survive.
		_m[tile].m3 = (uint8)((_m[tile].m3 & 0xF0) | railtype);
		MarkTileIndexDirty(tile);
		YapfInvalidateSegmentCaches(tile);
	}
	return _live_prices[PR_BUILD_RAIL_PIECE] / 2;
}

/* ------------------------------------------------------------------------------------------------
 * Road stops
 * ---------------------------------------------------------------------------------------------- */

CommandResult CmdConstructRoadStop(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	// p1 is the direction, 0 to 3. It serves both as a shift count for the guarded edge and as an
	// offset to the stop's graphics, so a larger value must not get past here. A p2 of 0 means a
	// bus stop, any other value a lorry stop.
	if (p1 > 3) return CMD_RESULT_FAILED;
	if (!AskLocalAuthority(tile, flags)) return CMD_RESULT_FAILED;
	bool bus = p2 == 0;
	RoadStopKind kind = bus ? ROADSTOP_BUS : ROADSTOP_TRUCK;
	uint16 too_many = bus ? STR_3009_TOO_MANY_BUS_STOPS : STR_300A_TOO_MANY_LORRY_STOPS;

	// 1 << p1 guards the entrance side alone; the other three sides may face downhill on a
	// foundation.
	CommandResult cost = CheckStationGround(tile, 1, 1, flags, 1u << p1, nullptr);
	if (CommandFailed(cost)) return cost;

	Station *st;
	if (!FindStationForNewPart(tile, 1, 1, nullptr, &st)) return CMD_RESULT_FAILED;
	// The record is fetched in test runs too, which shows early that the pool is full. It is set
	// up and linked only when executing.
	RoadStop *rs = ObtainRoadStop();
	if (rs == nullptr) return CommandError(too_many);
	if (st != nullptr) {
		// Bus and lorry stops share one limit: 10 bus stops and 6 lorry stops already make the 16
		// that refuse another stop.
		if (GetNumRoadStopsInStation(st, ROADSTOP_BUS) + GetNumRoadStopsInStation(st, ROADSTOP_TRUCK) >= MAX_ROAD_STOPS_PER_STATION) {
			return CommandError(too_many);
		}
		if (!CheckOwnership(st->owner)) return CMD_RESULT_FAILED;
		if (!StationRect_BeforeAddTile(st, tile, RECT_MODE_CHECK)) return CMD_RESULT_FAILED;
	} else {
		st = CreateStationForPart(tile, flags, STATION_NAME_RAIL);
		if (st == nullptr) return CMD_RESULT_FAILED;
	}
	cost = AddCost(cost, _live_prices[bus ? PR_BUS_STOP : PR_LORRY_STOP]);
	if (!(flags & CMDF_EXECUTE)) return cost;

	bool had_parts = st->parts != 0;
	RoadStop **link;
	RoadStop *prev = nullptr;
	// New stops go to the end of the list of their kind. The link to fill is found first, the
	// record is then completed, and only after that does the list point at it.
	FindRoadStopSpot(kind, st, &link, &prev);
	SetUpRoadStop(rs, prev, tile, st->index);
	*link = rs;
	st->parts |= bus ? STATION_PART_BUS : STATION_PART_TRUCK;
	StationRect_BeforeAddTile(st, tile, RECT_MODE_TRY);
	MakeStationTile(tile, _acting_player, st->index, 0, 0, (StationGfx)((bus ? GFX_BUS_BASE : GFX_TRUCK_BASE) + p1));
	MarkTileIndexDirty(tile);
	FinishNewPart(st, tile, had_parts, _acting_player);
	return cost;
}

static CommandResult RemoveRoadStop(Station *st, TileIndex tile, uint32 flags)
{
	if (_acting_player != OWNER_SEA && !CheckOwnership(st->owner)) return CMD_RESULT_FAILED;
	bool bus = IsBusStop(tile);
	RoadStopKind kind = bus ? ROADSTOP_BUS : ROADSTOP_TRUCK;
	// The tile is a road stop, so the station's list must hold a record for it; the assertion
	// states that rule.
	RoadStop *rs = GetRoadStopByTile(tile, kind);
	assert(rs != nullptr);
	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		RoadStop **head = bus ? &st->bus_stop_list : &st->truck_stop_list;
		// The part bit goes only when the last stop of this kind goes. A first stop with followers
		// passes the head on to the next one, and for later stops the head stays as it is.
		if (*head == rs && rs->next == nullptr) {
			*head = nullptr;
			st->parts &= (uint8) ~(bus ? STATION_PART_BUS : STATION_PART_TRUCK);
		} else if (*head == rs) {
			*head = rs->next;
		}
		// The head was moved before this call, because that step still reads rs->next.
		DestroyRoadStop(rs);
		// Clearing in_use comes after the unlinking, since it gives the record back to the pool
		// for reuse.
		rs->in_use = 0;
		ClearTileToGrass(tile);
		StationRect_ShrinkAtTile(st, tile);
		PlaceStationLabelDirty(st);
		CheckStationEmptied(st);
	}
	return SaturateCost(_live_prices[bus ? PR_REMOVE_BUS_STOP : PR_REMOVE_LORRY_STOP]);
}

/* ------------------------------------------------------------------------------------------------
 * Airports
 * ---------------------------------------------------------------------------------------------- */

CommandResult CmdConstructAirport(TileIndex tile, uint32 flags, uint32 p1, uint32)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	// The bound of 10 is tested before p1 is used as a shift count and, further down, as an index
	// into the layout table.
	if (p1 >= 10 || !((AvailableAirportTypes() >> p1) & 1) || !IsValidAirportType(p1)) return CMD_RESULT_FAILED;
	if (!AskLocalAuthority(tile, flags)) return CMD_RESULT_FAILED;

	Town *town = FindTownForTile(tile, 0xFFFFFFFF);
	if (town != nullptr) {
		uint airports = 0;
		for (uint i = 0; i < GetStationPoolSize(); i++) {
			const Station *s = GetStation(i);
			// Airports of all companies count towards the town's two. Oil rigs carry the airport
			// bit as well, so they are excluded by their type.
			if (IsValidStation(s) && s->town == town && (s->parts & STATION_PART_AIRPORT) && s->airfield_type != AT_OILRIG) airports++;
		}
		if (airports >= 2) {
			SetDParam(0, town->index);
			return CommandError(STR_2036_ALREADY_HAS_TWO_AIRPORTS);
		}
	}

	const AirportFTAClass *apc = GetAirport(p1);
	uint w = apc->tiles_x, h = apc->tiles_y;
	// No edge is guarded: sloped tiles along the border of an airport may have foundations facing
	// any way.
	CommandResult cost = CheckStationGround(tile, w, h, flags, 0, nullptr);
	if (CommandFailed(cost)) return cost;
	uint spread = _patch_settings.station_spread;
	if (w > spread || h > spread) return CommandError(STR_3045_STATION_TOO_SPREAD_OUT);

	Station *st;
	if (!FindStationForNewPart(tile, w, h, nullptr, &st)) return CMD_RESULT_FAILED;
	bool existing = st != nullptr;
	if (existing) {
		if (!CheckOwnership(st->owner)) return CMD_RESULT_FAILED;
		if (!StationRect_BeforeAddArea(st, tile, w, h, RECT_MODE_CHECK)) return CMD_RESULT_FAILED;
		if (st->airfield_tile != 0) return CommandError(STR_300E_THIS_STATION_ALREADY_HAS);
	} else {
		bool heliport = p1 == 2 || p1 == 6 || p1 == 8;
		st = CreateStationForPart(tile, flags, heliport ? STATION_NAME_HELIPORT : STATION_NAME_AIRPORT);
		if (st == nullptr) return CMD_RESULT_FAILED;
	}
	// The price is widened before it is multiplied by the number of tiles, so a 4 by 3 airport
	// costs 12 tile prices without overflowing 32 bits.
	cost = AddCost(cost, (int64)_live_prices[PR_AIRPORT_TILE] * (w * h));
	if (!(flags & CMDF_EXECUTE)) return cost;

	bool had_parts = st->parts != 0;
	st->parts |= STATION_PART_AIRPORT;
	st->airfield_type = (uint8)p1;
	st->airfield_tile = tile;
	st->airfield_blocks = 0;
	StationRect_BeforeAddArea(st, tile, w, h, RECT_MODE_TRY);
	// This is needed just for a station that existed before, and it runs once the airport's type
	// and tile are in the record.
	if (existing) UpdateAirplanesOnNewStation(st);

	// The layout is read row by row with dx running fastest, so it must hold exactly one byte for
	// each of the w * h tiles.
	const uint8 *gfx = _airport_tile_layouts[p1];
	for (uint dy = 0; dy < h; dy++) {
		for (uint dx = 0; dx < w; dx++) {
			TileIndex t = tile + TileDiffXY((int)dx, (int)dy);
			MakeStationTile(t, _acting_player, st->index, 0, 0, *gfx++);
			MarkTileIndexDirty(t);
		}
	}
	FinishNewPart(st, tile, had_parts, _acting_player);
	return cost;
}

static CommandResult RemoveAirport(Station *st, uint32 flags)
{
	if (_acting_player != OWNER_SEA && !CheckOwnership(st->owner)) return CMD_RESULT_FAILED;
	TileIndex tile = st->airfield_tile;
	// The size is looked up from airfield_type, so that field has to keep its value for as long as
	// the airport stands.
	const AirportFTAClass *apc = GetAirport(st->airfield_type);
	uint w = apc->tiles_x, h = apc->tiles_y;
	for (uint dy = 0; dy < h; dy++) {
		for (uint dx = 0; dx < w; dx++) {
			TileIndex t = tile + TileDiffXY((int)dx, (int)dy);
			// All tiles are tested before the first one is cleared, so a single aircraft in the
			// way leaves the airport complete.
			if (!CheckTileFreeOfVehicles(t)) return CMD_RESULT_FAILED;
		}
	}
	if (flags & CMDF_EXECUTE) {
		for (uint dy = 0; dy < h; dy++) {
			for (uint dx = 0; dx < w; dx++) {
				TileIndex t = tile + TileDiffXY((int)dx, (int)dy);
				if (!IsTileType(t, MP_STATION) || GetStationIndex(t) != st->index) continue;
				// The tile must leave the list of animated tiles before it turns to grass, because
				// the station animation step reads station graphics from it.
				UnregisterAnimatedTile(t);
				ClearTileToGrass(t);
			}
		}
		for (uint i = 0; i < apc->hangar_count; i++) {
			// A hangar's window is keyed by its tile, so windows of hangars that no longer exist
			// are closed here.
			CloseWindowByKey(WCLS_DEPOT, tile + TileDiffXY(apc->hangar_offsets[i].x, apc->hangar_offsets[i].y));
		}
		StationRect_AfterRemoveRect(st, tile, w, h);
		st->airfield_tile = 0;
		st->parts &= (uint8)~STATION_PART_AIRPORT;
		PlaceStationLabelDirty(st);
		CheckStationEmptied(st);
	}
	return SaturateCost((int64)_live_prices[PR_REMOVE_AIRPORT_TILE] * (w * h));
}

/* ------------------------------------------------------------------------------------------------
 * Docks, buoys and oil rigs
 * ---------------------------------------------------------------------------------------------- */

static bool IsFlatPlainWater(TileIndex t)
{
	// TILE_NONE is tested first, because the other checks read the tile from the map.
	return t != TILE_NONE && IsTileType(t, MP_WATERWAY) && IsWaterPlain(t) && GetTileSlope(t, nullptr) == SLOPE_FLAT;
}

CommandResult CmdConstructDock(TileIndex tile, uint32 flags, uint32, uint32)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	if (!AskLocalAuthority(tile, flags)) return CMD_RESULT_FAILED;

	DiagDirection d;
	// The accepted slopes have the two corners of one side raised: 3 = 1 + 2, 6 = 2 + 4, 9 = 8 + 1
	// and 12 = 8 + 4. Opposite corners (5 and 10), single corners and flat land are refused. d is
	// the way from the land tile out to the water.
	switch (GetTileSlope(tile, nullptr)) {
	case 3:
		d = DIAGDIR_NORTHEAST;
		break;
	case 6:
		d = DIAGDIR_NORTHWEST;
		break;
	case 9:
		d = DIAGDIR_SOUTHEAST;
		break;
	case 12:
		d = DIAGDIR_SOUTHWEST;
		break;
	default:
		return CommandError(STR_3029_SITE_UNSUITABLE);
	}
	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	CommandResult r = ExecuteCommand(tile, 0, 0, flags, CMD_DEMOLISH_TILE);
	if (CommandFailed(r)) return r;

	/* Both water tiles must lie on the map proper: the border is no harbour. */
	TileIndexDiffC step = _tileoffs_by_diagdir[d];
	TileIndex water = TileAddChecked(tile, step.x, step.y);
	// The second step is taken only if the first stayed on the map, as TILE_NONE is no position to
	// step from.
	TileIndex beyond = water == TILE_NONE ? TILE_NONE : TileAddChecked(water, step.x, step.y);
	if (water == TILE_NONE || beyond == TILE_NONE || !IsValidTile(water) || !IsValidTile(beyond) || TileDistanceToMapEdge(water) == 0) {
		return CommandError(STR_3029_SITE_UNSUITABLE);
	}
	if (!CheckTileFreeOfVehicles(water)) return CMD_RESULT_FAILED;
	if (!IsFlatPlainWater(water)) return CommandError(STR_3029_SITE_UNSUITABLE);
	r = ExecuteCommand(water, 0, 0, flags, CMD_DEMOLISH_TILE);
	if (CommandFailed(r)) return r;
	// The tile beyond is left as it is and merely has to be open water, so the dock's outer side
	// is not shut in by land.
	if (!IsFlatPlainWater(beyond)) return CommandError(STR_3029_SITE_UNSUITABLE);

	// Each row gives dx, dy, w and h of the rectangle around the land and the water tile, seen
	// from the land tile. With d = 0 and land at (20, 30) the area starts at (19, 30) and is 2 by
	// 1.
	static constexpr int8 area_offset[4][4] = {{-1, 0, 2, 1}, {0, 0, 1, 2}, {0, 0, 2, 1}, {0, -1, 1, 2}};
	TileIndex area = tile + TileDiffXY(area_offset[d][0], area_offset[d][1]);
	uint w = (uint)area_offset[d][2], h = (uint)area_offset[d][3];

	Station *st;
	if (!FindStationForNewPart(area, w, h, nullptr, &st)) return CMD_RESULT_FAILED;
	if (st != nullptr) {
		if (!CheckOwnership(st->owner)) return CommandError(STR_300B_TOO_CLOSE_TO_ANOTHER);
		if (!StationRect_BeforeAddArea(st, area, w, h, RECT_MODE_CHECK)) return CMD_RESULT_FAILED;
		if (st->harbour_tile != 0) return CommandError(STR_302A_THIS_STATION_ALREADY_HAS);
	} else {
		st = CreateStationForPart(tile, flags, STATION_NAME_DOCK);
		if (st == nullptr) return CMD_RESULT_FAILED;
	}
	if (flags & CMDF_EXECUTE) {
		bool had_parts = st->parts != 0;
		st->harbour_tile = tile;
		st->parts |= STATION_PART_DOCK;
		StationRect_BeforeAddArea(st, area, w, h, RECT_MODE_TRY);
		MakeStationTile(tile, _acting_player, st->index, 0, 0, (StationGfx)(GFX_DOCK_BASE + d));
		// The land half has four pictures, one per direction. The water half has one per axis, so
		// directions 0 and 2 share a picture, as do 1 and 3.
		MakeStationTile(water, _acting_player, st->index, 0, 0, (StationGfx)(GFX_DOCK_BASE_WATER_PART + (d & 1)));
		MarkTileIndexDirty(tile);
		MarkTileIndexDirty(water);
		FinishNewPart(st, tile, had_parts, _acting_player);
	}
	return SaturateCost(_live_prices[PR_DOCK]);
}

static CommandResult RemoveDock(Station *st, uint32 flags)
{
	if (!CheckOwnership(st->owner)) return CMD_RESULT_FAILED;
	// The work starts from the recorded land tile rather than the tile that was hit, so hitting
	// either half removes both.
	TileIndex land = st->harbour_tile;
	if (!IsDockTile(land) || GetStationGfx(land) >= GFX_DOCK_BASE_WATER_PART) return CMD_RESULT_FAILED;
	// The direction is stored in the graphics of the land tile, so the water tile must be worked
	// out before the land is cleared.
	TileIndex water = land + TileOffsByDiagDir(GetDockDirection(land));
	if (!CheckTileFreeOfVehicles(land) || !CheckTileFreeOfVehicles(water)) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		ClearTileToGrass(land);
		MakeWater(water, OWNER_SEA);
		MarkTileIndexDirty(land);
		MarkTileIndexDirty(water);
		StationRect_ShrinkAtTile(st, land);
		StationRect_ShrinkAtTile(st, water);
		st->harbour_tile = 0;
		st->parts &= (uint8)~STATION_PART_DOCK;
		PlaceStationLabelDirty(st);
		CheckStationEmptied(st);
	}
	return SaturateCost(_live_prices[PR_REMOVE_DOCK]);
}

CommandResult CmdConstructBuoy(TileIndex tile, uint32 flags, uint32, uint32)
{
	_expense_category = EXPENSES_CONSTRUCTION;
	// Tile 0 is refused because 0 in harbour_tile and base_tile stands for none.
	if (tile == 0 || !IsFlatPlainWater(tile)) return CommandError(STR_3029_SITE_UNSUITABLE);
	// A buoy gets a station of its own each time; it does not look for a neighbour to join.
	Station *st = ObtainStation();
	if (st == nullptr) return CMD_RESULT_FAILED;
	st->town = FindTownForTile(tile, 0xFFFFFFFF);
	st->label.width_normal = 0;
	if (!ChooseStationName(st, tile, STATION_NAME_BUOY)) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		// The common setup runs first, so that the buoy's own owner, parts and tile written below
		// are what remains.
		SetUpNewStation(st, tile);
		st->parts = STATION_PART_DOCK;
		st->owner = OWNER_NONE;
		st->vehicle_kinds_seen |= BUOY_MARK;
		st->harbour_tile = tile;
		st->built_on = _today;
		// The owner is read as an argument before the tile is rewritten. The tile thus keeps the
		// owner of its water, so a buoy on a company's canal remains on that company's tile
		// although the station has no owner.
		MakeStationTile(tile, GetTileOwner(tile), st->index, 0, 0, GFX_BUOY);
		MarkTileIndexDirty(tile);
		PlaceStationLabelDirty(st);
		MarkStationListsForRebuild();
	}
	return SaturateCost(_live_prices[PR_DOCK]);
}

/** Whether any ship's orders send it to the station. */
static bool IsStationInShipOrders(uint16 station)
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type != VEH_Ship) continue;
		uint n = 0;
		// The walk stops at the end of the list or after order_count orders, whichever comes
		// first.
		for (const Order *o = v->orders; o != nullptr && n < v->order_count; o = o->next, n++) {
			if (o->type == OT_TO_STATION && o->destination == station) return true;
		}
	}
	return false;
}

static CommandResult RemoveBuoy(Station *st, TileIndex tile, uint32 flags)
{
	// Only a company can remove a buoy; other actors, the sea included, are turned away here.
	if (!IsValidPlayer(_acting_player)) return CommandError(STR_NO_ERROR);
	if (IsStationInShipOrders(st->index)) return CommandError(STR_0455_BUOY_IS_IN_USE);
	if (!CheckTileFreeOfVehicles(tile)) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		st->parts &= (uint8)~STATION_PART_DOCK;
		// The mark is taken off before CheckStationEmptied runs, so the station is no longer seen
		// as a buoy by then.
		st->vehicle_kinds_seen &= (uint16)~BUOY_MARK;
		st->harbour_tile = 0;
		// The owner is read before the tile changes, so canal water goes back to the company that
		// owns it.
		MakeWater(tile, GetTileOwner(tile));
		MarkTileIndexDirty(tile);
		PlaceStationLabelDirty(st);
		CheckStationEmptied(st);
	}
	// StationPrice has no entry for buoys: removal is charged as for a lorry stop, and building as
	// for a dock.
	return SaturateCost(_live_prices[PR_REMOVE_LORRY_STOP]);
}

void CreateOilRigStation(TileIndex tile)
{
	Station *st = ObtainStation();
	// With no record to be had, the rig stays without a station and its tile is not changed.
	if (st == nullptr) return;
	/* Named before it has a town, so every rig takes the oil rig name. */
	st->town = nullptr;
	ChooseStationName(st, tile, STATION_NAME_OILRIG);
	st->town = FindTownForTile(tile, 0xFFFFFFFF);
	st->label.width_normal = 0;
	MakeStationTile(tile, OWNER_NONE, st->index, 0, 0, GFX_OILRIG);
	SetUpNewStation(st, tile);
	st->owner = OWNER_NONE;
	st->airfield_blocks = 0;
	st->airfield_type = AT_OILRIG;
	// The rig is one tile that serves as airfield and harbour at once, which is why both fields
	// name it and both part bits are set.
	st->airfield_tile = tile;
	st->harbour_tile = tile;
	st->parts = STATION_PART_AIRPORT | STATION_PART_DOCK;
	st->built_on = _today;
	PlaceStationLabelDirty(st);
	RefreshStationAcceptance(st, false);
}

void RemoveOilRigStation(TileIndex tile)
{
	// The station index is stored in the tile, so it must be read before the tile is cleared.
	Station *st = GetStation(GetStationIndex(tile));
	ClearTileToGrass(tile);
	st->parts &= (uint8) ~(STATION_PART_AIRPORT | STATION_PART_DOCK);
	st->airfield_tile = 0;
	st->harbour_tile = 0;
	st->airfield_blocks = 0;
	PlaceStationLabelDirty(st);
	ReleaseStation(st);
	// This comes last, because it frees the slot, and the calls above still work with the record.
	st->base_tile = 0;
}

/* ------------------------------------------------------------------------------------------------
 * Tile procedures
 * ---------------------------------------------------------------------------------------------- */

CommandResult DemolishTile_Station(TileIndex tile, uint32 flags)
{
	Station *st = GetStation(GetStationIndex(tile));
	StationKind kind = GetStationType(tile);
	// With this flag nothing is removed: each kind answers with its own message, which tells the
	// player what has to go first.
	if (flags & CMDF_KEEP_STRUCTURES) {
		switch (kind) {
		case STATION_PLATFORM:
			return CommandError(STR_300D_RAILWAY_STATION_MUST_BE);
		case STATION_AIRFIELD:
			return CommandError(STR_300F_AIRPORT_MUST_BE_DEMOLISHED);
		case STATION_TRUCK:
			return CommandError(STR_3025_LORRY_STOP_MUST_BE);
		case STATION_BUS:
			return CommandError(STR_3024_BUS_STOP_MUST_BE);
		case STATION_OFFSHORE:
			// The general in-the-way message takes the name of the obstacle as its parameter.
			SetDParam(0, STR_4807_OIL_RIG);
			return CommandError(STR_4800_IN_THE_WAY);
		case STATION_HARBOUR:
			return CommandError(STR_302B_DOCK_MUST_BE_DEMOLISHED);
		case STATION_SEAMARK:
			return CommandError(STR_3044_BUOY_IN_THE_WAY);
		}
	}
	// The hit tile selects the kind of part. Airports and docks go as a whole and rail platforms
	// usually do, while a road stop or buoy goes by its tile.
	switch (kind) {
	case STATION_PLATFORM:
		return RemoveRailroadStation(st, tile, flags);
	case STATION_AIRFIELD:
		return RemoveAirport(st, flags);
	case STATION_TRUCK:
	case STATION_BUS:
		return RemoveRoadStop(st, tile, flags);
	case STATION_OFFSHORE:
		// A rig cannot be demolished through this command; its station is ended by
		// RemoveOilRigStation.
		return CMD_RESULT_FAILED;
	case STATION_HARBOUR:
		return RemoveDock(st, flags);
	case STATION_SEAMARK:
		return RemoveBuoy(st, tile, flags);
	}
	return CMD_RESULT_FAILED;
}

static SpriteImage StationOwnerPalette(Owner o)
{
	// The bound keeps owners that are not companies, such as OWNER_NONE, out of the colour table;
	// they get one fixed palette.
	uint sprite = o < MAX_PLAYERS ? PALETTE_RECOLOUR_START + _company_colours[o] : 789;
	return (SpriteImage)(sprite << SPRITE_REMAP_SHIFT) | SPRITE_RECOLOUR_FLAG;
}

// Draws in layers: foundation, ground, overhead wires or canal banks, then the building parts.
// Each part comes from the design's own layout if there is one and otherwise from the built-in
// layout for the tile's graphics.
static void DrawTile_Station(TileContext *ti)
{
	TileIndex tile = ti->tile;
	StationGfx gfx = GetStationGfx(tile);
	uint railtype = _m[tile].m3 & 0x0F;
	// The low bits of m3 hold a rail type on platforms only. Other station tiles use offset 0.
	uint32 total_offset = IsRailwayStation(tile) && railtype < RAILTYPE_END ? GetRailTypeInfo((RailTypeIndex)railtype)->total_offset : 0;
	SpriteImage palette = StationOwnerPalette(GetTileOwner(tile));

	// Docks stand on the slope itself, so they get no foundation.
	if (ti->tileh != SLOPE_FLAT && !IsDockTile(tile)) DrawTileFoundation(ti, ti->tileh);

	/* A design draws its own layout (or the default one moved to its sprites) over its own or the default ground. */
	const StationSpec *spec = IsRailwayStation(tile) ? GetTileStationSpec(tile) : nullptr;
	const Station *st = spec != nullptr ? GetStation(GetStationIndex(tile)) : nullptr;
	uint32 relocation = 0;
	const DrawTileSprites *own = nullptr;
	if (spec != nullptr) {
		relocation = ResolveStationSpriteBase(spec, st, tile);
		uint n = gfx;
		if (spec->callback_mask & 2) {
			uint16 cb = RunStationCallback(0x14, 0, 0, spec, st, tile);
			// 0xFFFF means no answer and keeps the tile's graphics. Otherwise the lowest bit is
			// replaced by the tile's axis, so an answer of 5 gives 4 on axis 0 and 5 on axis 1.
			if (cb != 0xFFFF) n = (cb & ~1u) + GetRailStationAxis(tile);
		}
		own = GetStationSpecLayout(spec, n, GetRailStationAxis(tile));
	}
	// Graphics beyond the table are drawn as number 0 instead of reading past its end.
	const StationSpriteLayout *layout = LookupStationSpriteLayout(gfx < NUM_STATION_GFX ? gfx : 0);

	SpriteImage ground = own != nullptr ? own->ground_sprite : layout->ground;
	// The top bit of a ground sprite marks it as relative to the design's ground sprites. It is
	// removed and the base is added; other grounds just move with the rail type.
	if (spec != nullptr && (ground & 0x80000000u)) {
		ground = (ground & 0x7FFFFFFF) + ResolveStationGroundSpriteBase(spec, st, tile) +
		         GetRailTypeInfo((RailTypeIndex)railtype)->custom_ground_offset;
	} else {
		ground += total_offset;
	}
	if (ground & SPRITE_RECOLOUR_FLAG) ground |= palette;
	AddGroundSprite(ground);

	if (IsRailwayStation(tile) && railtype == RAILTYPE_WIRED && CanElectrifyStationTile(tile)) DrawOverheadWires(ti);
	// A buoy above sea level or on water the sea does not own lies in a canal, so the banks have
	// to be drawn too.
	if (IsBuoy_(tile) && (TileHeight(tile) != 0 || GetTileOwner(tile) != OWNER_SEA)) DrawCanalBanks(ti);

	bool translucent = (_display_opt & (1 << DO_TRANS_BUILDINGS)) != 0;
	// Without a relocation, or with bit 30 set, the sprite is a built-in one and moves with the
	// rail type, with bit 30 stripped. Otherwise it moves to the design's sprites.
	auto draw_part = [&](int dx, int dy, int dz, uint sx, uint sy, uint sz, uint32 part_image) {
		SpriteImage image =
		    (relocation == 0 || (part_image & (1u << 30))) ? (part_image & ~(1u << 30)) + total_offset : part_image + relocation;
		// Transparency takes the place of the company colours, so the two are exclusive and it is
		// tested first.
		if (translucent) {
			image = (image & SPRITE_MASK) | SPRITE_TRANSPARENT_FLAG | (PALETTE_TO_TRANSPARENT << SPRITE_REMAP_SHIFT);
		} else if (image & SPRITE_RECOLOUR_FLAG) {
			image |= palette;
		}
		// This dz value is a marker, not a height: the sprite is attached to the one drawn before
		// it, and dx and dy are screen offsets.
		if ((int8)dz == STATION_LAYOUT_CHILD) {
			AddChildSpriteScreen(image, dx, dy);
		} else {
			AddSortableSpriteToDraw(image, ti->x + dx, ti->y + dy, (uint8)sx, (uint8)sy, (uint8)sz, (uint8)((ti->z + dz) & 0xFF));
		}
	};
	if (own != nullptr) {
		// A delta_x of 0x80 ends the list. The cast is needed because the field may be signed and
		// would then compare as -128.
		for (const DrawTileSeqStruct *p = own->seq; (uint8)p->delta_x != 0x80; p++)
			draw_part(p->delta_x, p->delta_y, p->delta_z, p->size_x, p->size_y, p->size_z, p->image);
	} else {
		for (const StationLayoutPart *p = layout->parts; p->dx != STATION_LAYOUT_END; p++)
			draw_part(p->dx, p->dy, p->dz, p->size_x, p->size_y, p->size_z, p->image);
	}
}

void DrawStationPreview(int x, int y, uint railtype, uint gfx)
{
	assert(railtype < RAILTYPE_END);
	if (gfx >= NUM_STATION_GFX) return;
	uint32 offset = GetRailTypeInfo((RailTypeIndex)railtype)->total_offset;
	SpriteImage palette = StationOwnerPalette(_interactive_player);
	const StationSpriteLayout *layout = LookupStationSpriteLayout(gfx);
	SpriteImage ground = layout->ground + offset;
	if (ground & SPRITE_RECOLOUR_FLAG) ground |= palette;
	DrawImage(ground, x, y);
	for (const StationLayoutPart *p = layout->parts; p->dx != STATION_LAYOUT_END; p++) {
		SpriteImage image = p->image + offset;
		if (image & SPRITE_RECOLOUR_FLAG) image |= palette;
		// Tile coordinates are projected to the screen by hand, as there is no viewport: dx 8, dy
		// 0 and dz 4 land 16 pixels to the left and 8 - 4 = 4 down.
		DrawImage(image, x + (p->dy - p->dx) * 2, y + p->dx + p->dy - p->dz);
	}
}

static uint GetPointZ_Station(TileIndex tile, uint, uint)
{
	// The position inside the tile does not matter, because a station's surface is level.
	return GetTileTopZ(tile);
}

static void GetTileDesc_Station(TileIndex tile, TileDesc *td)
{
	td->owner = GetTileOwner(tile);
	// The date belongs to the station, not the tile. FinishNewPart renews it, so older tiles also
	// report the day of the latest part.
	td->build_date = GetStation(GetStationIndex(tile))->built_on;
	switch (GetStationType(tile)) {
	case STATION_PLATFORM:
		td->str = STR_3039_RAILWAY_STATION;
		break;
	case STATION_AIRFIELD:
		td->str = IsHangarGfx(GetStationGfx(tile)) ? STR_303A_AIRCRAFT_HANGAR : STR_303B_AIRPORT;
		break;
	case STATION_TRUCK:
		td->str = STR_303C_LORRY_STOP;
		break;
	case STATION_BUS:
		td->str = STR_303D_BUS_STOP;
		break;
	case STATION_OFFSHORE:
		td->str = STR_4807_OIL_RIG;
		break;
	case STATION_HARBOUR:
		td->str = STR_303E_DOCK;
		break;
	case STATION_SEAMARK:
		td->str = STR_3043_BUOY;
		break;
	}
}

static uint32 GetTileTrackStatus_Station(TileIndex tile, uint mode)
{
	switch (mode) {
	case TRANSPORT_RAIL:
		if (IsRailwayStation(tile) && !IsStationTileImpassable(tile)) {
			// The low byte holds the tracks and the next byte repeats them, so 0x101 is the first
			// track usable both ways and 0x202 the second.
			return GetRailStationAxis(tile) == AXIS_ALONG_X ? 0x101 : 0x202;
		}
		return 0;
	case TRANSPORT_ROAD:
		if (IsRoadStopTile(tile)) return (GetStationGfx(tile) & 1) ? 0x101 : 0x202;
		return 0;
	case TRANSPORT_WATER:
		if (IsBuoy_(tile)) {
			/* No track may lead a ship off the map's first row or column. */
			uint bits = 0x3F;
			if (TileX(tile) == 0) bits &= 0x1A;
			if (TileY(tile) == 0) bits &= 0x29;
			// Open water gives 0x3F3F. On the first row and column together the masks leave 0x3F &
			// 0x1A & 0x29 = 0x08, which makes 0x0808.
			return bits * 0x101;
		}
		return 0;
	default:
		return 0;
	}
}

static void HandleTileClick_Station(TileIndex tile)
{
	if (IsHangarGfx(GetStationGfx(tile))) {
		ShowDepotWindow(tile, VEH_Aircraft);
	} else {
		OpenStationWindow(GetStationIndex(tile));
	}
}

static void StepTileAnimation_Station(TileIndex tile)
{
	StationGfx gfx = GetStationGfx(tile);
	for (const StationAnimationRange &r : _station_animation_ranges) {
		if (gfx < r.first || gfx > r.last) continue;
		// The mask slows the animation down: a mask of 3 would move a frame on every fourth tick.
		// After the last graphics of the range it starts again at the first.
		if ((_game_tick_count & r.tick_mask) == 0) {
			SetStationGfx(tile, gfx == r.last ? r.first : (StationGfx)(gfx + 1));
			MarkTileIndexDirty(tile);
		}
		// The first range that holds the graphics decides, also when this tick does not move it.
		return;
	}
}

static void TileLoop_Station(TileIndex tile)
{
	switch (GetStationGfx(tile)) {
	case 39:
	case 58:
	case 90:
	case 102:
	case 145:
	case 164:
		// MakeStationTile does not register animated tiles, so tiles with these graphics are
		// registered from here when the periodic loop reaches them.
		RegisterAnimatedTile(tile);
		break;
	case GFX_OILRIG:
	case GFX_BUOY:
		// Rigs and buoys stand in water, so their tiles go through the same periodic work as
		// water.
		TileLoop_Water(tile);
		break;
	default:
		break;
	}
}

static void TransferTileOwner_Station(TileIndex tile, Owner old_owner, Owner new_owner)
{
	if (GetTileOwner(tile) != old_owner) return;
	if (new_owner != PLAYER_SPECTATOR) {
		SetTileOwner(tile, new_owner);
		Station *st = GetStation(GetStationIndex(tile));
		/* A buoy on a company's canal stays everybody's. */
		if (!IsBuoy(st)) st->owner = new_owner;
		MarkStationListsForRebuild();
		MarkWindowClassDirty(WCLS_STATION_LIST);
	} else {
		// PLAYER_SPECTATOR as the new owner means that nobody takes the tile over, so the part is
		// demolished instead.
		ExecuteCommand(tile, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
	}
}

// A train reaching its stopping point gets VE_ENTERED_STATION with the station index from bit 8
// up. A road vehicle gets VE_CANNOT_ENTER when the stop has no room, and 0 lets a vehicle simply
// drive on.
static uint32 VehicleEnter_Station(Vehicle *v, TileIndex tile, int x, int y)
{
	if (v->type == VEH_Train) {
		if (!IsRailwayStation(tile) || !IsFrontEngine(v)) return 0;
		DiagDirection dir = DirToDiagDir((Direction8)v->facing);
		// If the tile ahead still belongs to the platform, the train goes on; stopping is worked
		// out on the last tile alone.
		if (IsCompatibleTrainStationTile(tile + TileOffsByDiagDir(dir), tile)) return 0;
		uint16 station = GetStationIndex(tile);
		const Order &o = v->current_order;
		bool non_stop = (o.flags & OFLAG_NON_STOP) != 0;
		bool for_here = o.type == OT_TO_STATION && o.destination == station;
		if ((non_stop || _patch_settings.new_nonstop) && !for_here) return 0;
		// With new_nonstop, a non-stop order runs through even the station it names. The last two
		// tests keep a departing train, or one that has already called here, from stopping again.
		if ((_patch_settings.new_nonstop && non_stop) || o.type == OT_DEPARTING || v->last_station == station) return 0;
		x &= 15;
		y &= 15;
		// After the swap x runs along the track and y across it, and y must be on the centre line
		// at 8.
		if (DiagDirToAxis(dir) != AXIS_ALONG_X) std::swap(x, y);
		if (y != 8) return 0;
		// x is mirrored for the two directions in which it falls, so that it grows towards the
		// platform's end. A train heading north-east at 3 is at 15 - 3 = 12, the stopping point.
		if (dir != DIAGDIR_SOUTHEAST && dir != DIAGDIR_SOUTHWEST) x = 15 - x;
		if (x == 12) return VE_ENTERED_STATION | (uint32)station << 8;
		if (x < 12) {
			v->vehstatus |= VS_TRAIN_SLOWED;
			// x is 0 to 11 here, so the table needs an entry for each of these. The limit can
			// lower the speed but does not raise it.
			uint8 limit = _platform_entry_speeds[x];
			if (limit < v->speed) v->speed = limit;
		}
		return 0;
	}
	if (v->type == VEH_Road) {
		// state is a reference, so the additions below change the vehicle itself.
		uint8 &state = v->u.road.drive_state;
		if (state >= 16 || (state & 4) || v->u.road.path_step != 0 || !IsRoadStopTile(tile)) return 0;
		RoadStop *rs = GetRoadStopByTile(tile, IsBusStop(tile) ? ROADSTOP_BUS : ROADSTOP_TRUCK);
		if (rs == nullptr) return VE_CANNOT_ENTER;
		// Entry needs at least one free bay and nobody else on the way in; otherwise the vehicle
		// has to wait.
		if ((rs->bay_state & STOP_ENTRY_BUSY) || (rs->bay_state & (STOP_BAY_0_FREE | STOP_BAY_1_FREE)) == 0) return VE_CANNOT_ENTER;
		// Adding 32 marks the vehicle as inside the stop, and a further 2 selects the second bay:
		// state 1 becomes 33 in the first bay and 35 in the second. The first bay is preferred
		// when both are free.
		state += 32;
		if (rs->bay_state & STOP_BAY_0_FREE) {
			rs->bay_state &= (uint8)~STOP_BAY_0_FREE;
		} else {
			rs->bay_state &= (uint8)~STOP_BAY_1_FREE;
			state += 2;
		}
		// The entry stays blocked for other vehicles after this call and is opened again
		// elsewhere, for instance by FreeRoadStopBay.
		rs->bay_state |= STOP_ENTRY_BUSY;
	}
	return 0;
}

static uint GetSlopeOnFoundation_Station(TileIndex, uint)
{
	// Foundations make the station's surface flat whatever the land beneath, so the slope passed
	// in is ignored.
	return SLOPE_FLAT;
}

// The entries are matched by position to the members of TileTypeHandlers, so their order must not
// change; nullptr fills the place of a procedure that stations do not have.
const TileTypeHandlers _tile_type_station_procs = {
    DrawTile_Station,
    GetPointZ_Station,
    DemolishTile_Station,
    GetTileAcceptance_Station,
    GetTileDesc_Station,
    GetTileTrackStatus_Station,
    HandleTileClick_Station,
    StepTileAnimation_Station,
    TileLoop_Station,
    TransferTileOwner_Station,
    nullptr,
    VehicleEnter_Station,
    GetSlopeOnFoundation_Station,
};

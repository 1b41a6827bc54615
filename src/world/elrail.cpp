/** @file elrail.cpp Electrified rail: the catenary's pylons and wires on every tile that carries electrified track, and the
 * setting that switches electrification off. */
#include "world/elrail.h"

#include "core/landscape.h"
#include "core/player.h"
#include "core/settings.h"
#include "gui/gui.h"
#include "newbsx/newbsx.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "world/elrail_table.h"
#include "world/rail.h"
#include "world/rail_map.h"
#include "world/station_map.h"
#include "world/tunnelbridge_map.h"

#include <algorithm>
#include <cstdlib>

/** The corner pieces, which meet neighbours at tile edges without a straight line through them. */
static constexpr TrackBits CORNER_PIECES = TRACK_BIT_N | TRACK_BIT_S | TRACK_BIT_W | TRACK_BIT_E;

// Only track at ground level is answered here: a bridge middle yields the rail below the deck, and
// DrawOverheadWires treats the deck separately. *override is written only for a rail tunnel and
// for a rail ramp with a middle, so the caller must set it to 0 first, as DrawCatenaryRailway
// does.
TrackBits GetElectrifiedTrackBits(TileIndex tile, uint8 *override)
{
	switch (GetTileType(tile)) {
	case MP_RAILWAY:
		if (GetRailType(tile) != RAILTYPE_WIRED) return TRACK_BIT_NONE;
		if (IsRailTrackTile(tile)) return GetTrackBits(tile);
		if (IsRailWaypoint(tile)) return AxisToTrackBits(GetWaypointAxis(tile));
		return TRACK_BIT_NONE; // a depot draws its own short wire
	case MP_STATION:
		if (!IsRailwayStation(tile) || (_m[tile].m3 & 0xF) != RAILTYPE_WIRED || !CanElectrifyStationTile(tile)) return TRACK_BIT_NONE;
		return AxisToTrackBits(GetRailStationAxis(tile));
	case MP_TUNNELBRIDGE:
		if (GetTunnelBridgeRailType(tile) != RAILTYPE_WIRED) return TRACK_BIT_NONE;
		if (IsTunnel(tile)) {
			if (GetTunnelTransportType(tile) != TRANSPORT_RAIL) return TRACK_BIT_NONE;
			if (override != nullptr) *override = (uint8)(1 << GetTunnelDirection(tile));
			return AxisToTrackBits(DiagDirToAxis(GetTunnelDirection(tile)));
		}
		if (IsBridgeRamp(tile)) {
			if (GetBridgeTransportType(tile) != TRANSPORT_RAIL) return TRACK_BIT_NONE;
			if (override != nullptr) {
				TileIndex other = FindOppositeBridgeRamp(tile);
				// The bit number is the side, so direction 2 gives 4. Two ramps with no middle
				// tile between them leave the mask untouched, and a pylon may then stand on the
				// edge they share.
				if (other != TILE_NONE && CountBridgeMiddleTiles(tile, other) > 0) *override = (uint8)(1 << GetBridgeRampDirection(tile));
			}
			return AxisToTrackBits(GetBridgeAxisOfTile(tile));
		}
		if (IsTransportUnderBridge(tile) && GetTransportTypeUnderBridge(tile) == TRANSPORT_RAIL) {
			return TrackToTrackBits(GetRailTrackUnderBridge(tile));
		}
		return TRACK_BIT_NONE;
	case MP_STREET:
		if (!IsLevelCrossingTile(tile) || GetCrossingRailType(tile) != RAILTYPE_WIRED) return TRACK_BIT_NONE;
		return TrackToTrackBits(GetCrossingRailTrack(tile));
	default:
		return TRACK_BIT_NONE;
	}
}

uint AdjustCatenarySlope(TileIndex tile, uint slope)
{
	if (!IsTileType(tile, MP_TUNNELBRIDGE)) return slope;
	if (IsTunnel(tile)) return 0;
	if (!IsBridgeRamp(tile)) return slope;
	if (slope != 0) return 0;
	// Indexed by ramp direction: 12 and 3 for the two X directions, 6 and 9 for the two Y ones.
	// These are the four inclined slopes WireSlopeIndex has rows for.
	static constexpr uint8 rising[4] = {12, 6, 3, 9};
	return rising[GetBridgeRampDirection(tile)];
}

/** The slope a neighbour's wires follow: its foundation levels it or leaves a slope, stations stand level. */
static uint GetNeighbourWireSlope(TileIndex n)
{
	uint slope = GetTileSlope(n, nullptr);
	switch (GetTileType(n)) {
	case MP_STATION:
		return 0;
	case MP_RAILWAY:
		if (GetRailType(n) != RAILTYPE_WIRED || slope == 0) break;
		if (IsRailDepotOrWaypoint(n)) {
			slope = 0;
		} else if (HasRailFoundation(slope, GetTrackBits(n))) {
			// GetRailFoundation asserts on a set of pieces it does not know, hence the
			// HasRailFoundation test before it. A result of 0 keeps the land's slope.
			uint f = GetRailFoundation(slope, GetTrackBits(n));
			if (f >= 1 && f <= 14) slope = 0;
			if (f >= 15) slope = GetFoundationSlope(f);
		}
		break;
	case MP_TUNNELBRIDGE:
		if (IsBridge(n) && IsBridgeRamp(n)) {
			// The foundation has to be applied before AdjustCatenarySlope: a ramp levelled by a
			// full foundation arrives there as slope 0 and is given its climb, while one still on
			// a slope comes out level.
			uint f = SelectBridgeRampFoundation(slope, GetBridgeAxisOfTile(n));
			if (f >= 1 && f <= 14) slope = 0;
			if (f >= 15) slope = GetFoundationSlope(f);
		}
		break;
	default:
		break;
	}
	return AdjustCatenarySlope(n, slope);
}

// Row of _wire_choice for a slope. Only the four inclined slopes have rows of their own; a slope
// with one raised corner falls back to the flat row, where the corner pieces have their wires.
static uint WireSlopeIndex(uint slope)
{
	switch (slope) {
	case 3:
		return 1;
	case 6:
		return 2;
	case 9:
		return 3;
	case 12:
		return 4;
	default:
		return 0;
	}
}

// Works in two stages. The loop over the four sides decides which edges have a pylon point, kept
// as bits in status, and draws the pylons this tile owns. The loop over the pieces then picks each
// wire by the status of its two ends, so it must come second.
static void DrawCatenaryRailway(const TileContext *ti)
{
	TileIndex tile = ti->tile;
	uint8 override = 0;
	TrackBits home = GetElectrifiedTrackBits(tile, &override);
	uint home_slope = AdjustCatenarySlope(tile, ti->tileh);
	// Gives 0 to 3, the column of the parity tables; x = 5, y = 2 gives 2.
	uint parity = (TileY(tile) & 1) + 2 * (TileX(tile) & 1);
	uint8 status = 0;

	for (uint i = 0; i < 4; i++) {
		TileIndex n = TileAddChecked(tile, _tileoffs_by_diagdir[i].x, _tileoffs_by_diagdir[i].y);
		TrackBits neighbour = TRACK_BIT_NONE;
		uint neighbour_slope = 0;
		bool neighbour_points_back = false;
		if (n != TILE_NONE) {
			neighbour = GetElectrifiedTrackBits(n);
			/* A tunnel beside the tile whose mouth faces away has no track towards it. */
			if (IsTunnelTile(n) && GetTunnelDirection(n) != i) neighbour = TRACK_BIT_NONE;
			// Such a ramp has its deck side towards this tile. Its track climbs to the deck and
			// does not meet the track here, so its pieces are left out below.
			neighbour_points_back = IsBridgeTile(n) && IsBridgeRamp(n) && GetBridgeRampDirection(n) == (i ^ 2);
			neighbour_slope = GetNeighbourWireSlope(n);
		}

		// Each track meeting at the edge narrows both sets: preferred keeps what all of them
		// favour, allowed loses what any of them blocks.
		uint8 preferred = 0xFF;
		uint8 allowed = _allowed_ppp_on_pcp[i];
		for (const TrackAtPoint &p : _tracks_at_pcp[i]) {
			if (p.neighbour && neighbour_points_back) continue;
			TrackBits bits = p.neighbour ? neighbour : home;
			if (!((bits >> p.piece) & 1)) continue;
			// The shared edge is the opposite side seen from the neighbour: side 0 here is its
			// side 2.
			uint side = p.neighbour ? (i ^ 2) : i;
			status |= (uint8)(1 << i);
			preferred &= _preferred_ppp[p.piece][side];
			allowed &= (uint8)~_disallowed_ppp[p.piece][side];
		}
		if (!((status >> i) & 1)) {
			preferred = 0;
			allowed = 0;
		}
		/* Straight track through two tiles on one slope needs no pylon at every edge. */
		if (home_slope == neighbour_slope || ((home & CORNER_PIECES) && (neighbour & CORNER_PIECES))) {
			// Example: a straight X line at side 0 gives 0x8A & 0xA8 = 0x88, which the table lists
			// there for odd x only. At side 2 it lists 0x88 for even x, so both tiles drop the
			// same edge and every second edge keeps its point.
			for (uint k = 0; k < 3; k++) {
				if (preferred == _ignored_pcp[k][parity][i]) status &= (uint8) ~(1 << i);
			}
		}
		// Preferences count only when one of them is still allowed; otherwise any allowed position
		// will do.
		if (preferred & allowed) allowed &= preferred;
		if (allowed == 0 || !((status >> i) & 1) || ((override >> i) & 1)) continue;
		// Both tiles at an edge run this search with their own order, and the ownership masks
		// decide which of them draws. For the X line above between x = 1 and x = 2 with y = 0,
		// both settle on position 7; it is in the mask 0x87 of side 2 but not in 0x78 of side 0,
		// so only the tile at x = 1 draws it.
		for (uint8 d : _ppp_order[i][parity]) {
			if (!((allowed >> d) & 1)) continue;
			if ((_owned_ppp_on_pcp[i] >> d) & 1) {
				int x = ti->x + _pcp_offset[i][0] + _ppp_offset[d][0];
				int y = ti->y + _pcp_offset[i][1] + _ppp_offset[d][1];
				AddSortableSpriteToDraw(_pylon_sprites[d], x, y, 1, 1, 10, (uint8)GetPointZ((uint)x, (uint)y));
				break;
			}
			/* The neighbour draws a pylon it owns. */
			if (neighbour != TRACK_BIT_NONE) break;
		}
	}

	/* Under a deck one level up there is no room for wires, unless the buildings are see-through. */
	if (IsBridgeTile(tile) && IsBridgeMiddle(tile) && !(_display_opt & (1 << DO_TRANS_BUILDINGS)) &&
	    GetBridgeDeckHeight(tile) <= TileHeight(tile) * TILE_HEIGHT + TILE_HEIGHT) {
		// Only the wires are left out; the pylons have been drawn by now.
		return;
	}

	/* A steep slope or a piece with no pylon point at either end has no wire; a layout that reaches either is skipped
	 * rather than drawn wrong. */
	if (home_slope & SLOPE_STEEP) return;
	uint slope_index = WireSlopeIndex(home_slope);
	for (uint p = 0; p < 6; p++) {
		if (!((home >> p) & 1)) continue;
		// Bit 0 stands for the first end and bit 1 for the second. A flat X piece with a point
		// only at side 2 gets config 2 and so record 0.
		uint config = ((status >> _wire_sides[p][0]) & 1) + 2 * ((status >> _wire_sides[p][1]) & 1);
		if (config == 0) continue;
		uint8 record = _wire_choice[slope_index][p][config];
		if (record == WIRE_NONE) continue;
		const CatenarySprite &w = _catenary_sprites[record];
		int x = ti->x + w.x_offset, y = ti->y + w.y_offset;
		// Some pieces have an offset of 16, which would read the height from the next tile; 15
		// stays inside this one.
		uint z = GetPointZ((uint)(ti->x + std::min<int>(w.x_offset, 15)), (uint)(ti->y + std::min<int>(w.y_offset, 15)));
		AddSortableSpriteToDraw(w.sprite, x, y, (uint8)w.size_x, (uint8)w.size_y, w.size_z, (uint8)(z + w.z_offset));
	}
}

static void DrawCatenaryOnBridgeDeck(const TileContext *ti)
{
	TileIndex tile = ti->tile;
	TileIndex south = FindBridgeSouthRamp(tile);
	if (south == TILE_NONE) return;
	TileIndex north = FindOppositeBridgeRamp(south);
	if (north == TILE_NONE) return;
	uint length = CountBridgeMiddleTiles(north, south);
	// Distance from the north ramp: 1 for the first middle tile, length for the last.
	uint pos = (uint)std::max(std::abs((int)TileX(tile) - (int)TileX(north)), std::abs((int)TileY(tile) - (int)TileY(north)));
	Axis axis = GetBridgeAxis(tile);
	uint a = axis == AXIS_ALONG_X ? 0 : 9;
	bool last = pos == length;
	// Spans cover two tiles, so records alternate by pos, and an odd last tile takes the record
	// supported at both ends. With 3 middle tiles on the X axis the records are 1, 0, 2; the Y
	// records start at 9.
	uint record = (last && (length & 1)) ? 2 + a : a + (pos & 1);
	const CatenarySprite &w = _catenary_sprites[record];
	uint height = GetBridgeDeckHeight(tile);
	AddSortableSpriteToDraw(w.sprite, ti->x + w.x_offset, ti->y + w.y_offset, (uint8)w.size_x, (uint8)w.size_y, w.size_z,
	                        (uint8)(height + w.z_offset));

	uint tx = TileX(tile) & 1, ty = TileY(tile) & 1;
	auto pylon = [&](int far) {
		if (axis == AXIS_ALONG_X) {
			AddSortableSpriteToDraw(_bridge_pylons_x[ty], ti->x + far, ti->y + 4 + 8 * (int)ty, 1, 1, 10, (uint8)height);
		} else {
			AddSortableSpriteToDraw(_bridge_pylons_y[tx], ti->x + (tx ? 12 : 4), ti->y + far, 1, 1, 10, (uint8)height);
		}
	};
	// Pylons stand at the start of each odd tile; an odd last tile has one at its far edge too.
	if (pos & 1) {
		pylon(0);
		if (last) pylon(16);
	}
}

void DrawOverheadWires(TileContext *ti)
{
	if (_patch_settings.disable_elrails) return;
	TileIndex tile = ti->tile;
	switch (GetTileType(tile)) {
	case MP_RAILWAY:
		if (IsRailDepotTile(tile)) {
			const CatenarySprite &w = _depot_wires[GetRailDepotDirection(tile)];
			AddSortableSpriteToDraw(w.sprite, ti->x + w.x_offset, ti->y + w.y_offset, (uint8)w.size_x, (uint8)w.size_y, w.size_z,
			                        (uint8)(GetTileTopZ(tile) + w.z_offset));
			return;
		}
		DrawCatenaryRailway(ti);
		return;
	case MP_TUNNELBRIDGE:
		if (IsBridge(tile) && IsBridgeMiddle(tile) && GetBridgeTransportType(tile) == TRANSPORT_RAIL &&
		    GetBridgeDeckRailType(tile) == RAILTYPE_WIRED) {
			DrawCatenaryOnBridgeDeck(ti);
		}
		// Needed for middles as well as for ramps and tunnels, since electrified track may run
		// below the deck.
		DrawCatenaryRailway(ti);
		return;
	case MP_STREET:
	case MP_STATION:
		DrawCatenaryRailway(ti);
		return;
	default:
		return;
	}
}

// Engine types are switched first, then existing trains, and last what is derived from them: train
// power, the companies' rail types and the construction windows. Repeating the call with the same
// value switches no further engine types.
int32 ApplyElrailSetting(bool disable)
{
	for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
		// Without this filter, switching back would turn every engine of the basic system into a
		// wired one.
		if (RailVehInfo(e)->traction_kind != 2) continue;
		Engine *eng = GetEngine(e);
		if (disable && eng->railtype == RAILTYPE_WIRED) eng->railtype = RAILTYPE_BASIC;
		if (!disable && eng->railtype == RAILTYPE_BASIC) eng->railtype = RAILTYPE_WIRED;
	}
	if (disable) {
		for (uint i = 0; i < GetVehiclePoolSize(); i++) {
			Vehicle *v = GetVehicle(i);
			if (v->type != VEH_Train || v->u.rail.railtype != RAILTYPE_WIRED) continue;
			v->u.rail.railtype = RAILTYPE_BASIC;
			v->u.rail.powered_railtypes |= 1 << RAILTYPE_BASIC;
			v->u.rail.rail_flags |= RAILF_BASIC_RAIL_OK;
		}
	}
	// A separate pass, because parts of a train may lie behind its front engine in the pool and
	// must be converted before its power is worked out.
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == VEH_Train && IsFrontEngine(v)) RecomputeTrainPower(v);
	}
	for (uint i = 0; i < MAX_PLAYERS; i++) {
		if (_players[i].active) _players[i].rail_types = GetPlayerRailtypes((Owner)i);
	}
	UpdateRailGuiForElrailSetting(disable ? 1 : 0);
	return 0;
}

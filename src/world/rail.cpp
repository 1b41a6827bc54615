/** @file rail.cpp Slope rules of track and the rail system a trackdir runs on. */
#include "world/rail.h"
#include "ai/ai.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "world/rail_map.h"
#include "world/tunnelbridge_map.h"

/** Per non-steep slope: the pieces that lie on it with no foundation. */
static constexpr TrackBits _tracks_without_foundation[15] = {
    0x3F, 0x20, 0x04, 0x01, 0x10, 0x00, 0x02, 0x08, 0x08, 0x02, 0x00, 0x10, 0x01, 0x04, 0x20,
};
/** Per non-steep slope: the pieces that lie on a foundation levelling the whole tile. */
static constexpr TrackBits _tracks_on_level_foundation[15] = {
    0x00, 0x10, 0x08, 0x1A, 0x20, 0x3F, 0x29, 0x3F, 0x04, 0x15, 0x3F, 0x3F, 0x26, 0x3F, 0x3F,
};

// The empty set is a subset of anything.
static bool IsSubset(TrackBits bits, TrackBits of)
{
	return (bits & ~of) == 0;
}

// Must accept no set on which GetRailFoundation would reach its assert. X and Y together on slope
// 1 fit neither table and are no single piece, so the answer is false.
bool HasRailFoundation(uint slope, TrackBits bits)
{
	if ((slope & SLOPE_STEEP) == 0) {
		if (slope >= 15) return false;
		if (IsSubset(bits, _tracks_without_foundation[slope]) || IsSubset(bits, _tracks_on_level_foundation[slope])) return true;
	}
	switch (bits) {
	case TRACK_BIT_X:
	case TRACK_BIT_Y:
	case TRACK_BIT_N:
	case TRACK_BIT_S:
	case TRACK_BIT_E:
	case TRACK_BIT_W:
		return true;
	default:
		return false;
	}
}

// A full foundation has the number of the slope it levels: on slope 3, X lies on the bare land (0)
// while Y needs foundation 3. Lone pieces on other slopes get a partial one, such as 15 for X and
// 16 for Y on slope 1.
uint GetRailFoundation(uint slope, TrackBits bits)
{
	if ((slope & SLOPE_STEEP) == 0) {
		assert(slope < 15);
		if (IsSubset(bits, _tracks_without_foundation[slope])) return 0;
		if (IsSubset(bits, _tracks_on_level_foundation[slope])) return slope;
	}
	switch (bits) {
	case TRACK_BIT_X:
	case TRACK_BIT_Y: {
		uint y = bits == TRACK_BIT_Y ? 1 : 0;
		switch (slope) {
		// A steep slope shares the foundation of a one-corner slope; GetPointZ_Railway adds the
		// extra level of height itself.
		case 1:
		case 27:
			return 15 + y;
		case 2:
		case 23:
			return 17 + y;
		case 4:
		case 30:
			return 19 + y;
		case 8:
		case 29:
			return 21 + y;
		default:
			return 0;
		}
	}
	case TRACK_BIT_N:
		return slope == 29 ? 30 : 26;
	case TRACK_BIT_S:
		return slope == 23 ? 28 : 24;
	case TRACK_BIT_E:
		return slope == 30 ? 29 : 25;
	case TRACK_BIT_W:
		return slope == 27 ? 27 : 23;
	default:
		assert(0);
		return 0;
	}
}

CommandResult AssessRailSlope(uint slope, TrackBits new_bits, TrackBits existing, TileIndex tile)
{
	if (slope & SLOPE_STEEP) {
		if (existing != 0) return CommandError(STR_RAIL_LAND_SLOPED_WRONG);
		// A steep tile carries a single piece: X, Y, W or E on 27 and 30, and X, Y, N or S on 23
		// and 29.
		TrackBits allowed = (slope == 27 || slope == 30) ? 0x33 : (slope == 23 || slope == 29) ? 0x0F : 0;
		if ((new_bits & allowed) != 0) return SaturateCost(_live_prices[PR_TERRAFORM]);
		return CommandError(STR_RAIL_LAND_SLOPED_WRONG);
	}
	slope &= 15;
	if (slope >= 15) return CommandError(STR_RAIL_LAND_SLOPED_WRONG);
	// Old and new pieces are judged together. On slope 3, X and Y are each possible alone, but
	// both at once fit neither table and are refused.
	TrackBits all = new_bits | existing;
	if (IsTileType(tile, MP_WATERWAY) && !IsSubset(all, _tracks_on_level_foundation[slope])) {
		return CommandError(STR_WATER_TOO_STEEP_FOR_TRACK);
	}
	if (IsSubset(all, _tracks_without_foundation[slope])) return 0;
	bool one_corner = slope == 1 || slope == 2 || slope == 4 || slope == 8;
	if (IsSubset(all, _tracks_on_level_foundation[slope]) || (one_corner && (all == TRACK_BIT_X || all == TRACK_BIT_Y))) {
		// The pieces already there stand on the same foundation, so it is not charged again.
		if (existing != 0) return 0;
		if (_patch_settings.build_on_slopes && _default_ai_building == 0) return SaturateCost(_live_prices[PR_TERRAFORM]);
		return CommandError(STR_RAIL_LAND_SLOPED_WRONG);
	}
	return CommandError(STR_RAIL_LAND_SLOPED_WRONG);
}

RailTypeIndex GetTrackdirRailType(TileIndex tile, Trackdir td)
{
	switch (GetTileType(tile)) {
	case MP_RAILWAY:
		return (RailTypeIndex)(_m[tile].m3 & 0xF);
	case MP_STREET:
		return IsLevelCrossingTile(tile) ? GetCrossingRailType(tile) : INVALID_RAILTYPE;
	case MP_STATION:
		return _m[tile].m5 < 8 ? (RailTypeIndex)(_m[tile].m3 & 0xF) : INVALID_RAILTYPE;
	case MP_TUNNELBRIDGE:
		if (IsTunnel(tile)) return GetTunnelTransportType(tile) == TRANSPORT_RAIL ? GetTunnelBridgeRailType(tile) : INVALID_RAILTYPE;
		if (IsBridgeRamp(tile)) return GetBridgeTransportType(tile) == TRANSPORT_RAIL ? GetTunnelBridgeRailType(tile) : INVALID_RAILTYPE;
		// A bridge middle can carry two rails. A trackdir leaving along the bridge's axis belongs
		// to the deck, any other to the track below. The bound on td protects the table lookup.
		if (td < 16 && _exitdir_of_trackdir[td] != INVALID_DIAGDIR && DiagDirToAxis(_exitdir_of_trackdir[td]) == GetBridgeAxis(tile)) {
			return GetBridgeTransportType(tile) == TRANSPORT_RAIL ? GetBridgeDeckRailType(tile) : INVALID_RAILTYPE;
		}
		if (IsTransportUnderBridge(tile) && GetTransportTypeUnderBridge(tile) == TRANSPORT_RAIL) return GetRailUnderBridge(tile);
		return INVALID_RAILTYPE;
	default:
		return INVALID_RAILTYPE;
	}
}

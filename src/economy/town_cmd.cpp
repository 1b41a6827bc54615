/** @file town_cmd.cpp Towns. */
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/town.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "world/rail_map.h"
#include "world/road_map.h"

#include <algorithm>

// Stand-in: the town of a house or town road tile, else the nearest town closer than the limit.
Town *FindTownForTile(TileIndex tile, uint32 distance_limit)
{
	if (tile < MapSize() && IsTileType(tile, MP_STREET)) {
		Owner road_owner = IsLevelCrossingTile(tile) ? _m[tile].m3 : GetTileOwner(tile);
		if (GetRoadTileType(tile) <= ROAD_TILE_CROSSING && road_owner == OWNER_TOWN) {
			Town *t = GetTown(GetTownIndex(tile));
			if (t != nullptr && IsValidTown(t)) return t;
		}
	}
	Town *best = nullptr;
	uint best_dist = distance_limit;
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTown(i);
		if (!IsValidTown(t)) continue;
		uint d = TileDistanceManhattan(tile, t->xy);
		if (d < best_dist) {
			best = t;
			best_dist = d;
		}
	}
	return best;
}

// Stand-in: the rating arithmetic of the local authorities.
void AdjustTownRating(Town *t, int delta, int limit)
{
	if (t == nullptr || !IsValidPlayer(_acting_player)) return;
	if (delta < 0 && _cheats[CHEAT_MAGIC_BULLDOZER].value) return;
	t->rated_companies |= (uint8)(1 << _acting_player);
	int16 &r = t->company_rating[_acting_player];
	if (delta >= 0) {
		if (r < limit) r = (int16)std::min(r + delta, limit);
	} else {
		if (r > limit) r = (int16)std::max(r + delta, limit);
	}
}

// Stand-in: the removal thresholds of the three council tolerances.
bool CheckTownRatingForRemoval(uint32 flags, Town *t, uint kind)
{
	static const int16 thresholds[3][3] = {{0, 128, 384}, {48, 192, 480}, {96, 384, 768}};
	if (t == nullptr || !IsValidPlayer(_acting_player) || _cheats[CHEAT_MAGIC_BULLDOZER].value) return true;
	if (flags & CMDF_SKIP_TOWN_RATING) return true;
	uint tolerance = (uint)std::clamp(_opt.diff.town_council_tolerance, 0, 2);
	if (kind < 3 && t->company_rating[_acting_player] >= thresholds[tolerance][kind] + 16) return true;
	SetDParam(0, t->index);
	_last_error_string = STR_200B_COUNCIL_REFUSES_TO_ALLOW;
	return false;
}

// Stand-in: the zone by the town's squared zone radii; a funded centre is the busiest zone.
uint TownZoneOfTile(const Town *t, TileIndex tile)
{
	uint d = TileDistanceSquared(tile, t->xy);
	if (t->funding_months != 0 && d <= 25) return 4;
	uint zone = 0;
	for (uint i = 0; i < 5; i++) {
		if (d < t->zone_radius_sq[i]) zone = i;
	}
	return zone;
}

// Stand-in: the town pool's periodic work does nothing yet.
void RunTownsTick() {}
void RunTownsMonthly() {}
/* Empty, with the blocks' memory kept for the next game's towns: a load reads them again at once. */
void ResetTowns()
{
	ResetPoolBlocks(&_Town_pool, 0);
}
void RefreshTownSign(Town *) {}
void RefreshAllTownSigns()
{
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTown(i);
		if (IsValidTown(t)) RefreshTownSign(t);
	}
}
void UpdateTownPassengerLimits(Town *) {}
Town *FindNearestTown(TileIndex tile, uint32 distance_limit)
{
	Town *best = nullptr;
	uint32 best_dist = distance_limit;
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTown(i);
		if (!IsValidTown(t)) continue;
		uint32 d = TileDistanceManhattan(tile, t->xy);
		if (d < best_dist) {
			best = t;
			best_dist = d;
		}
	}
	return best;
}

CommandResult CmdFoundTown(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
// Stand-in: no town can be founded yet.
Town *PlaceRandomTown(uint, uint) { return nullptr; }
bool CreateInitialTowns() { return false; }
CommandResult CmdSetTownName(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdApplyTownAction(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

// Stand-in: the tiles of this type do nothing until the module is built.
const TileTypeHandlers _tile_type_town_procs = INERT_TILE_TYPE;
uint32 _town_tick_counter;
uint32 _town_growth_turn;

// Stand-in: only the rating threshold of the nearest town within the setting's distance.
bool TownAuthorityPermitsBuilding(TileIndex tile)
{
	if (!IsValidPlayer(_acting_player)) return true;
	const Town *t = FindTownForTile(tile, _patch_settings.dist_local_authority);
	if (t == nullptr || t->company_rating[_acting_player] > -200) return true;
	SetDParam(0, t->index);
	_last_error_string = STR_200B_COUNCIL_REFUSES_TO_ALLOW;
	return false;
}

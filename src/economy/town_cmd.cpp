/** @file town_cmd.cpp Towns: creation, the commands, the town loops, growth and the local authority. */
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/house.h"
#include "economy/town.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/window.h"

#include <algorithm>

/* ------------------------------------------------------------------------------------------------
 * Ratings and the local authority
 * ---------------------------------------------------------------------------------------------- */

void AdjustTownRating(Town *t, int amount, int limit)
{
	if (t == nullptr || !IsValidPlayer(_acting_player)) return;
	if (amount < 0 && _cheats[CHEAT_MAGIC_BULLDOZER].value) return;
	t->rated_companies |= (uint8)(1 << _acting_player);
	int16 &r = t->company_rating[_acting_player];
	if (amount >= 0) {
		if (r < limit) r = (int16)std::min(r + amount, limit);
	} else {
		if (r > limit) r = (int16)std::max(r + amount, limit);
	}
}

/** The council's refusal: the town names itself in the error message. */
static bool RefuseForTown(const Town *t)
{
	SetDParam(0, t->index);
	_last_error_string = STR_200B_COUNCIL_REFUSES_TO_ALLOW;
	return false;
}

bool CheckTownRatingForRemoval(uint32 flags, Town *t, uint kind)
{
	static const int16 thresholds[3][3] = {{0, 128, 384}, {48, 192, 480}, {96, 384, 768}};
	if (t == nullptr || !IsValidPlayer(_acting_player) || _cheats[CHEAT_MAGIC_BULLDOZER].value) return true;
	if (flags & CMDF_SKIP_TOWN_RATING) return true;
	uint tolerance = (uint)std::clamp(_opt.diff.town_council_tolerance, 0, 2);
	if (kind < 3 && t->company_rating[_acting_player] >= thresholds[tolerance][kind] + 16) return true;
	return RefuseForTown(t);
}

bool TownAuthorityPermitsBuilding(TileIndex tile)
{
	if (!IsValidPlayer(_acting_player)) return true;
	const Town *t = FindTownForTile(tile, _patch_settings.dist_local_authority);
	if (t == nullptr || t->company_rating[_acting_player] > -200) return true;
	return RefuseForTown(t);
}

/** Cost factors of the eight actions, in units of a 256th of the base price of an action. */
static constexpr uint8 _town_action_cost_factors[TOWN_ACTION_COUNT] = {2, 4, 9, 35, 48, 53, 117, 175};

int32 GetTownActionCost(uint action)
{
	return _town_action_cost_factors[action] * (_live_prices[48] >> 8);
}

uint8 GetAffordableTownActions(int *count, uint company, const Town *t)
{
	uint8 mask = 0;
	int n = 0;
	if (IsValidPlayer((Owner)std::min(company, 255u))) {
		uint8 candidates = 0x7F;
		if (_patch_settings.bribe) {
			if (t->unwelcome_months[company] != 0) {
				candidates = 0;
			} else if (t->company_rating[company] < 800) {
				candidates = 0xFF;
			}
		}
		int64 budget = (int64)_players[company].money + 200 * (int64)_live_prices[0];
		for (uint i = 0; i < TOWN_ACTION_COUNT; i++) {
			if (!(candidates & (1 << i))) continue;
			if (GetTownActionCost(i) > budget) continue;
			mask |= (uint8)(1 << i);
			n++;
		}
		if ((t->statue_companies & (1 << company)) && (mask & (1 << 4))) {
			mask &= (uint8) ~(1 << 4);
			n--;
		}
	}
	if (count != nullptr) *count = n;
	return mask;
}

// Stand-in: the actions are not carried out yet.
CommandResult CmdApplyTownAction(TileIndex, uint32, uint32, uint32)
{
	return CMD_RESULT_FAILED;
}

/* ------------------------------------------------------------------------------------------------
 * Creation, the commands and the loops
 * ---------------------------------------------------------------------------------------------- */

// Stand-in: towns do not grow yet.
bool TryGrowTown(Town *)
{
	return false;
}
// Stand-in: no town can be founded yet.
void InitialiseTown(Town *, TileIndex, uint32, uint) {}
Town *PlaceRandomTown(uint, uint)
{
	return nullptr;
}
bool CreateInitialTowns()
{
	return false;
}
bool CreateTownName(uint32 *)
{
	return false;
}
void DestroyTown(Town *) {}
void EnlargeTownInEditor(Town *) {}
CommandResult CmdFoundTown(TileIndex, uint32, uint32, uint32)
{
	return CMD_RESULT_FAILED;
}
CommandResult CmdSetTownName(TileIndex, uint32, uint32, uint32)
{
	return CMD_RESULT_FAILED;
}
void RunTownsTick() {}
void RunTownsMonthly() {}
const char *CheckLoadedTowns()
{
	return nullptr;
}

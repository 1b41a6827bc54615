/** @file town_cmd.cpp Towns: creation, the commands, the town loops, growth and the local authority. */
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/house.h"
#include "economy/industry.h"
#include "economy/subsidy.h"
#include "economy/town.h"
#include "gfx/text.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "window/misc_gui.h"
#include "window/news.h"
#include "window/window.h"
#include "world/bridge.h"
#include "world/rail_map.h"
#include "world/road.h"
#include "world/station.h"
#include "world/station_service.h"
#include "world/tunnelbridge_map.h"
#include "world/unmovable.h"
#include "world/water.h"
#include "worldgen/genworld.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

/* ------------------------------------------------------------------------------------------------
 * Ratings and the local authority
 * ---------------------------------------------------------------------------------------------- */

void AdjustTownRating(Town *t, int amount, int limit)
{
	// A null town and an acting owner that is no player are passed over, so callers need not check
	// either.
	if (t == nullptr || !IsValidPlayer(_acting_player)) return;
	if (amount < 0 && _cheats[CHEAT_MAGIC_BULLDOZER].value) return;
	// The company counts as rated even when the limit keeps the number itself from moving.
	t->rated_companies |= (uint8)(1 << _acting_player);
	int16 &r = t->company_rating[_acting_player];
	if (amount >= 0) {
		// The limit stops movement only in the direction of the amount; a rating already past it
		// stays. With amount -40 and limit -100, a rating of -80 ends at -100, while -150 is left
		// alone.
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

// Rows of the table are the council's tolerance, columns the kind of thing removed. With tolerance
// 1 and kind 1 the company needs 192 + 16 = 208. A kind of 3 or more is refused, unless one of the
// exemptions before it applies.
bool CheckTownRatingForRemoval(uint32 flags, Town *t, uint kind)
{
	static const int16 thresholds[3][3] = {{0, 128, 384}, {48, 192, 480}, {96, 384, 768}};
	if (t == nullptr || !IsValidPlayer(_acting_player) || _cheats[CHEAT_MAGIC_BULLDOZER].value) return true;
	if (flags & CMDF_SKIP_TOWN_RATING) return true;
	uint tolerance = (uint)std::clamp(_opt.diff.town_council_tolerance, 0, 2);
	if (kind < 3 && t->company_rating[_acting_player] >= thresholds[tolerance][kind] + 16) return true;
	return RefuseForTown(t);
}

// A tile with no town inside the authority distance is free to build on. Otherwise the rating must
// be above -200; exactly -200 is refused.
bool TownAuthorityPermitsBuilding(TileIndex tile)
{
	if (!IsValidPlayer(_acting_player)) return true;
	const Town *t = FindTownForTile(tile, _patch_settings.dist_local_authority);
	if (t == nullptr || t->company_rating[_acting_player] > -200) return true;
	return RefuseForTown(t);
}

/** Cost factors of the eight actions, in units of a 256th of the base price of an action. */
static constexpr uint8 _town_action_cost_factors[TOWN_ACTION_COUNT] = {2, 4, 9, 35, 48, 53, 117, 175};

// The price is shifted before the multiplication, which keeps the product small and drops the low
// eight bits of the price. The action is not range-checked here: callers must pass one below
// TOWN_ACTION_COUNT.
int32 GetTownActionCost(uint action)
{
	return _town_action_cost_factors[action] * (_live_prices[48] >> 8);
}

// Bit i of the result stands for action i, and count receives the number of set bits. A company
// that is no valid player gets 0 for both. The cap at 255 keeps a large company number from
// turning into a valid player when it is cast to Owner.
uint8 GetAffordableTownActions(int *count, uint company, const Town *t)
{
	uint8 mask = 0;
	int n = 0;
	if (IsValidPlayer((Owner)std::min(company, 255u))) {
		// Seven actions are open by default, and the bribe, bit 7, has to be earned: it needs the
		// setting and a rating below 800. With the setting on, a company that is still unwelcome
		// gets no action at all.
		uint8 candidates = 0x7F;
		if (_patch_settings.bribe) {
			if (t->unwelcome_months[company] != 0) {
				candidates = 0;
			} else if (t->company_rating[company] < 800) {
				candidates = 0xFF;
			}
		}
		// The budget is more than the cash in hand, by 200 times the first price. The sum is made
		// in 64 bits so that a rich company cannot overflow it.
		int64 budget = (int64)_players[company].money + 200 * (int64)_live_prices[0];
		for (uint i = 0; i < TOWN_ACTION_COUNT; i++) {
			if (!(candidates & (1 << i))) continue;
			if (GetTownActionCost(i) > budget) continue;
			mask |= (uint8)(1 << i);
			n++;
		}
		// One statue per company and town. The mask is tested as well, because a statue that was
		// not affordable was never counted and must not be taken off n.
		if ((t->statue_companies & (1 << company)) && (mask & (1 << 4))) {
			mask &= (uint8) ~(1 << 4);
			n--;
		}
	}
	if (count != nullptr) *count = n;
	return mask;
}

/** The company's stations within the distance of the town centre change their cargo ratings. */
static void AdvertiseNearTown(const Town *t, int amount, uint distance)
{
	AdjustStationRatingsNear(t->xy, _acting_player, amount, distance);
}

// The three campaigns differ only in strength and reach. The purchase of exclusive rights runs one
// of its own that lies between the medium and the large one.
static void TownActionAdvertiseSmall(Town *t)
{
	AdvertiseNearTown(t, 64, 10);
}
static void TownActionAdvertiseMedium(Town *t)
{
	AdvertiseNearTown(t, 112, 15);
}
static void TownActionAdvertiseLarge(Town *t)
{
	AdvertiseNearTown(t, 160, 20);
}

static void TownActionRoadReconstruction(Town *t)
{
	// RunTownsMonthly counts these months down.
	t->road_works_months = 6;
	const PlayerRecord *p = &_players[_acting_player];
	// The text parameters must be set before AddNewsItem: town first, then the two parts of the
	// company's name.
	SetDParam(0, t->index);
	SetDParam(1, p->name_string);
	SetDParam(2, p->name_number);
	AddNewsItem(STR_2057_ROAD_CHAOS_IN_PAYS, NEWS_MODE_LARGE | (NEWSF_AT_TILE << 8) | (NEWS_TOPIC_MISC << 16), t->xy, 0);
}

/** A statue of the buying company on a flat house, clear or tree tile that can be cleared. */
static bool TryPlaceStatue(TileIndex tile, uint32)
{
	uint h;
	if (GetTileSlope(tile, &h) != 0) return false;
	if (!IsTileType(tile, MP_HOUSE) && !IsTileType(tile, MP_CLEAR) && !IsTileType(tile, MP_TREES)) return false;
	Owner buyer = _acting_player;
	/* The council clears the site, so the company pays nothing for it and its rating is not touched. */
	_acting_player = OWNER_NONE;
	// The demolition runs without a trial; a failure merely turns this tile down as a site.
	CommandResult r = ExecuteCommand(tile, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
	// The buyer is restored before the result is looked at, so neither way out leaves OWNER_NONE
	// acting. MakeUnmovable needs the buyer as owner too.
	_acting_player = buyer;
	if (CommandFailed(r)) return false;
	MakeUnmovable(tile, UNMOVABLE_STATUE, buyer);
	MarkTileIndexDirty(tile);
	return true;
}

static void TownActionBuildStatue(Town *t)
{
	// The bit is set only when a site was found. It is what makes GetAffordableTownActions
	// withdraw the statue, so after a fruitless search the company may try again.
	if (CircularTileSearch(t->xy, 9, TryPlaceStatue, 0)) t->statue_companies |= (uint8)(1 << _acting_player);
}

// Growth starts at once instead of at the next monthly update: the flag lets VisitTown count, and
// a countdown of 1 becomes 0 on the first visit and triggers growth on the second.
// UpdateTownGrowthRate uses up the three months.
static void TownActionFundBuildings(Town *t)
{
	t->funding_months = 3;
	t->growth_countdown = 1;
	t->town_flags |= TOWNF_GROWING;
}

static void TownActionBuyRights(Town *t)
{
	// A later buyer simply replaces the earlier one and starts a new twelve months.
	// RunTownsMonthly sets the company back to 255 when they run out.
	t->exclusive_months = 12;
	t->exclusive_company = _acting_player;
	AdvertiseNearTown(t, 130, 17);
}

static void TownActionBribe(Town *t)
{
	Owner company = _acting_player;
	// Only a draw of 0 means discovery. Otherwise the rating gains 200 but stops at 800, so 700
	// becomes 800, and one already at 800 or above is not lowered.
	if (GameRandomBelow(15) != 0) {
		t->rated_companies |= (uint8)(1 << company);
		if (t->company_rating[company] < 800) t->company_rating[company] = (int16)std::min(t->company_rating[company] + 200, 800);
		return;
	}
	// While this counter runs and bribes are enabled, GetAffordableTownActions offers the company
	// nothing in this town.
	t->unwelcome_months[company] = 6;
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		Station *st = GetStation(i);
		// Only stations that belong to both this town and the bribing company lose their cargo
		// ratings.
		if (!IsValidStation(st) || st->town != t || st->owner != company) continue;
		for (GoodsEntry &ge : st->goods)
			ge.rating = 0;
	}
	// The message is for the briber's own screen; the penalties around it apply whichever company
	// is played here.
	if (company == _interactive_player) ShowErrorBox(STR_B008_THE_TOWN_NOW_REFUSES, STR_B007_BRIBERY_DISCOVERED, 0, 0);
	// A rating already worse than -50 is kept, so discovery never improves it.
	t->company_rating[company] = (int16)std::min<int>(t->company_rating[company], -50);
}

using TownActionProc = void (*)(Town *t);
// The order must match the cost factors and the bits of GetAffordableTownActions, which relies on
// the statue being number 4 and the bribe number 7.
static constexpr TownActionProc _town_action_procs[TOWN_ACTION_COUNT] = {
    TownActionAdvertiseSmall, TownActionAdvertiseMedium, TownActionAdvertiseLarge, TownActionRoadReconstruction,
    TownActionBuildStatue,    TownActionFundBuildings,   TownActionBuyRights,      TownActionBribe,
};

// Town in the low 16 bits of p1, action in p2. The action is range-checked before it is used as a
// shift and as a table index. The mask is worked out afresh here, so a stale or forged choice is
// refused. The cost is returned with and without execution.
CommandResult CmdApplyTownAction(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	Town *t = GetTownIfValid(p1 & 0xFFFF);
	if (t == nullptr || p2 >= TOWN_ACTION_COUNT || !IsValidPlayer(_acting_player)) return CMD_RESULT_FAILED;
	if (!(GetAffordableTownActions(nullptr, _acting_player, t) & (1 << p2))) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_OTHER;
	if (flags & CMDF_EXECUTE) {
		_town_action_procs[p2](t);
		MarkWindowDirtyByKey(WCLS_LOCAL_AUTHORITY, p1);
	}
	return GetTownActionCost(p2);
}

/* ------------------------------------------------------------------------------------------------
 * Growth
 * ---------------------------------------------------------------------------------------------- */

/** The growth walk's directions, numbered as road pieces are: NW, SW, SE, NE. */
static constexpr int8 _town_step_x[4] = {0, 1, 0, -1};
// Directions two apart are opposites, so d ^ 2 turns one round. Odd directions run along x and
// even ones along y, which the axis tests further down depend on.
static constexpr int8 _town_step_y[4] = {-1, 0, 1, 0};

/** The walk's step budget: -1 after something was built, -2 to stop with success. */
static int32 _growth_steps_left;

/** The tile one step in the direction (taken modulo 4), or TILE_NONE off the map: the walk never wraps. */
static TileIndex TownStep(TileIndex tile, uint dir)
{
	// TILE_NONE passes through, so steps can be chained and only the final result needs a check.
	if (tile == TILE_NONE) return TILE_NONE;
	dir &= 3;
	// Signed arithmetic makes a step off the low edges show up as a negative number instead of a
	// huge coordinate.
	int x = (int)TileX(tile) + _town_step_x[dir];
	int y = (int)TileY(tile) + _town_step_y[dir];
	if (x < 0 || y < 0 || x > (int)MapMaxX() || y > (int)MapMaxY()) return TILE_NONE;
	return TileXY((uint)x, (uint)y);
}

/** The road pieces of a tile from its road track bits: bit d leads towards direction d. */
static uint TownRoadBitsAt(TileIndex tile)
{
	// A track joins two edges, hence two bits in each entry. A tile with tracks 0 and 1 gives 10 |
	// 5 = 15, a road in all four directions.
	static constexpr uint8 pieces_of_track[6] = {10, 5, 9, 6, 3, 12};
	if (tile == TILE_NONE) return 0;
	uint tracks = GetRoadTrackBitsAt(tile);
	uint pieces = 0;
	for (uint i = 0; i < 6; i++) {
		if (tracks & (1 << i)) pieces |= pieces_of_track[i];
	}
	return pieces;
}

static uint TownTileSlope(TileIndex tile)
{
	uint h;
	return GetTileSlope(tile, &h);
}

static bool IsPlainWaterOnFlatLand(TileIndex tile)
{
	return IsTileType(tile, MP_WATERWAY) && IsWaterPlain(tile) && TownTileSlope(tile) == 0;
}

// The trial run yields the cost, and work costing 2016 or more is turned down before any land has
// changed. Both runs must use the same arguments and flags, or the second could do something the
// first did not approve.
static bool TerraformTownTile(TileIndex tile, uint corners, uint raise)
{
	CommandResult r = ExecuteCommand(tile, corners, raise, CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER, CMD_RESHAPE_LAND);
	if (CommandFailed(r) || r >= 2016) return false;
	ExecuteCommand(tile, corners, raise, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER, CMD_RESHAPE_LAND);
	return true;
}

static void LevelTownLand(TileIndex tile)
{
	if (tile == TILE_NONE || IsTileType(tile, MP_HOUSE)) return;
	uint slope = TownTileSlope(tile);
	if (slope == 0) return;
	// Raising the low corners is preferred, and lowering the high ones is the fallback. For slope
	// 3 that means raising corners 12 first, then lowering corners 3. Both may fail, so callers
	// cannot count on flat land afterwards.
	if (!TerraformTownTile(tile, ~slope & 15, 1)) TerraformTownTile(tile, slope & 15, 0);
}

// Tells whether a road heading in the direction may run over the tile. It is not a pure question:
// it draws random numbers and may reshape the land, so calling it twice can give different
// answers.
static bool IsRoadAllowedHere(TileIndex tile, uint dir)
{
	if (tile == TILE_NONE || IsTileType(tile, MP_VOID)) return false;
	if (TownRoadBitsAt(tile) == 0) {
		// Trial runs only: an empty tile qualifies if a straight road along the direction could be
		// paved on it or if it could be cleared. For direction 1 the straight road is 10, bits 1
		// and 3.
		uint axis_pieces = (dir & 1) ? 10 : 5;
		if (CommandFailed(ExecuteCommand(tile, axis_pieces, 0, CMDF_KEEP_STRUCTURES, CMD_PAVE_ROAD_PIECE)) &&
		    CommandFailed(ExecuteCommand(tile, 0, 0, CMDF_KEEP_STRUCTURES, CMD_DEMOLISH_TILE))) {
			return false;
		}
	}
	uint slope = TownTileSlope(tile);
	if (slope != 0) {
		// A slope that rises or falls along the road is accepted at once, without the test for
		// parallel roads below.
		bool along = (dir & 1) ? (slope == 12 || slope == 3) : (slope == 9 || slope == 6);
		if (along) return true;
		// On other slopes about one try in eight goes on to reshape the land, half of them
		// lowering the high corners and half raising the low ones. During world generation the
		// land is never reshaped here. If reshaping fails, the parallel-road test still decides.
		uint r = NextGameRandom() & 0xFFFF;
		if (r > 0x2000) return false;
		if (_world_generation_active) return false;
		bool lower = r <= 0x1000;
		uint corners = (lower ? slope : slope ^ 15) & 15;
		CommandResult res =
		    ExecuteCommand(tile, corners, lower ? 0 : 1, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER, CMD_RESHAPE_LAND);
		/* The road comes on a later attempt, on the reshaped land. */
		if (CommandSucceeded(res)) return false;
	}
	// The tiles on both sides and the ones behind them. If one is off the map the road is refused,
	// which keeps streets away from the very edge.
	TileIndex left = TownStep(tile, dir + 1);
	TileIndex right = TownStep(tile, dir + 3);
	TileIndex left_back = TownStep(left, dir + 2);
	TileIndex right_back = TownStep(right, dir + 2);
	if (left == TILE_NONE || right == TILE_NONE || left_back == TILE_NONE || right_back == TILE_NONE) return false;
	// Keeps roads from running side by side: neither side tile may have a piece leading back, and
	// neither tile behind it a piece leading forward. For direction 1 these are bit 3 (value 8)
	// and bit 1 (value 2), the two halves of one parallel stretch.
	uint opposite = 1 << ((dir + 2) & 3);
	if ((TownRoadBitsAt(left) | TownRoadBitsAt(right)) & opposite) return false;
	if ((TownRoadBitsAt(left_back) | TownRoadBitsAt(right_back)) & (1 << dir)) return false;
	return true;
}

/** Builds the pieces on the tile, or a bridge when the tile is a slope facing a narrow stretch of water. */
static void BuildTownRoad(Town *t, TileIndex tile, uint pieces)
{
	// Nothing is built on open water, and the step budget stays as the caller set it.
	if (IsPlainWaterOnFlatLand(tile)) return;
	// The direction in which the slope looks down, where a bridge would start; 4 means the tile
	// cannot carry a bridge head.
	uint dir;
	switch (TownTileSlope(tile)) {
	case 3:
		dir = 3;
		break;
	case 6:
		dir = 0;
		break;
	case 9:
		dir = 2;
		break;
	case 12:
		dir = 1;
		break;
	default:
		dir = 4;
		break;
	}
	if (dir < 4) {
		// Counts the water tiles ahead; far ends on the first tile beyond them. Spans of 1 to 9
		// qualify. With three water tiles, water is 3 and far is the fourth tile from here.
		uint water = 0;
		TileIndex far = TownStep(tile, dir);
		while (far != TILE_NONE && water < 10 && IsPlainWaterOnFlatLand(far)) {
			water++;
			far = TownStep(far, dir);
		}
		if (water > 0 && water < 10 && far != TILE_NONE && !IsTileType(far, MP_VOID)) {
			// Up to 22 draws look for a bridge type that can span the water. The first suitable
			// one is tried once, and its result is final. No road is laid instead, whatever
			// happens.
			for (uint i = 0; i < 22; i++) {
				uint type = GameRandomBelow(12);
				if (!CanBuildBridgeType(type, water)) continue;
				CommandResult r = ExecuteCommand(tile, far, 0x8000 + type, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES, CMD_CONSTRUCT_BRIDGE);
				if (CommandSucceeded(r)) _growth_steps_left = -1;
				return;
			}
			return;
		}
	}
	CommandResult r = ExecuteCommand(tile, pieces, t->index, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER, CMD_PAVE_ROAD_PIECE);
	if (CommandSucceeded(r)) _growth_steps_left = -1;
}

static bool IsHouseTile(TileIndex tile)
{
	return tile != TILE_NONE && IsTileType(tile, MP_HOUSE);
}

/** What the walk does on one tile; a road tunnel moves the walk to its far end. */
static void GrowTownInTile(Town *t, TileIndex *tile_ptr, uint pieces, int arrival)
{
	// The arrival is the direction the walk moved in to get here, or -1 on its first tile; bit
	// arrival ^ 2 is the piece leading back. A budget of 0 set below ends the walk as a failure
	// unless BuildTownRoad turns it into -1.
	TileIndex tile = *tile_ptr;
	if (pieces == 0 && arrival >= 0) {
		_growth_steps_left = 0;
		LevelTownLand(tile);
		if (!IsRoadAllowedHere(tile, (uint)arrival)) return;
		uint a = (uint)arrival;
		// b leads back to where the walk came from, a leads on. About three times in four the road
		// goes straight; otherwise any direction but back is drawn, which may again be straight
		// on.
		uint b = a ^ 2;
		if ((NextGameRandom() & 0xFFFF) <= 0x4000) {
			do {
				a = NextGameRandom() & 3;
			} while (a == b);
		}
		// The tile beyond must be able to carry the road on, so that new streets do not stop at an
		// obstacle.
		if (!IsRoadAllowedHere(TownStep(tile, a), a)) {
			/* A turn is dropped; a straight road may end beside a house. */
			if (a != (uint)arrival) return;
			if (!IsHouseTile(TownStep(tile, a + 1)) && !IsHouseTile(TownStep(tile, a + 3))) return;
		}
		// Going straight on from arrival 0 gives a = 0 and b = 2, so the pieces are 1 + 4 = 5.
		BuildTownRoad(t, tile, (1u << a) + (1u << b));
		return;
	}
	if (arrival >= 0 && !(pieces & (1u << (arrival ^ 2)))) {
		/* A road that does not lead back yet: the missing piece completes it. */
		_growth_steps_left = 0;
		BuildTownRoad(t, tile, 1u << (arrival ^ 2));
		return;
	}
	if (IsTileType(tile, MP_TUNNELBRIDGE)) {
		// The caller read the pieces at the near end, so it keeps its direction and steps on from
		// the far one. Nothing is built on tunnels or bridges, and the walk goes on.
		if (IsTunnel(tile) && GetTunnelTransportType(tile) == TRANSPORT_ROAD) *tile_ptr = FindOppositeTunnelEnd(tile);
		return;
	}
	// One random side of the road tile is examined. If a road already leaves there, nothing
	// happens and the walk carries on.
	uint d = NextGameRandom() & 3;
	if (pieces & (1u << d)) return;
	TileIndex next = TownStep(tile, d);
	if (next == TILE_NONE || IsPlainWaterOnFlatLand(next)) return;
	// Where a side road is possible it is chosen two times in five; otherwise the plot is
	// considered for a house. Only the piece on the present tile is built, and a later walk that
	// follows it extends the road beyond.
	if (IsRoadAllowedHere(next, d) && (NextGameRandom() & 0xFFFF) > 0x9999) {
		_growth_steps_left = 0;
		BuildTownRoad(t, tile, 1u << d);
		return;
	}
	if (IsTileType(next, MP_HOUSE)) return;
	// The land is levelled first, then tested: a remaining gentle slope is accepted, a steep one
	// is not.
	LevelTownLand(next);
	if (!CheckTileFreeOfVehicles(next) || (TownTileSlope(next) & SLOPE_STEEP)) return;
	// Clearing keeps structures, so anything protected makes it fail. The walk then goes on with
	// its remaining steps.
	CommandResult r = ExecuteCommand(next, 0, 0, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER, CMD_DEMOLISH_TILE);
	if (CommandFailed(r)) return;
	PlaceTownHouse(t, next);
	_growth_steps_left = -1;
}

/** Whether a street tile is a road or crossing whose road the towns own. */
static bool IsTownRoadTile(TileIndex tile)
{
	if (!IsTileType(tile, MP_STREET) || GetRoadTileType(tile) > ROAD_TILE_CROSSING) return false;
	// A crossing keeps the owner of its road apart from the owner of the tile, so it has to be
	// asked differently.
	Owner road_owner = IsLevelCrossingTile(tile) ? GetCrossingRoadOwner(tile) : GetTileOwner(tile);
	return road_owner == OWNER_TOWN;
}

// Follows the roads at random from the tile, letting GrowTownInTile act on each one, until
// something is built or the budget runs out. Bigger towns get longer walks: 90 houses give 90 * 4
// / 9 + 10 = 50 steps.
static bool GrowTownAtRoad(Town *t, TileIndex tile)
{
	_growth_steps_left = t->house_count * 4 / 9 + 10;
	int arrival = -1;
	do {
		uint pieces = TownRoadBitsAt(tile);
		GrowTownInTile(t, &tile, pieces, arrival);
		// The way back is removed so the walk does not turn round. If nothing else is left, any
		// budget but 0 counts as success, including steps left over at a dead end.
		if (arrival >= 0) pieces &= ~(1u << (arrival ^ 2));
		if (pieces == 0) return _growth_steps_left != 0;
		uint d;
		// The loop ends because at least one of the four bits is known to be set here.
		do {
			d = NextGameRandom() & 3;
		} while (!(pieces & (1u << d)));
		arrival = (int)d;
		TileIndex next = TownStep(tile, d);
		/* A road off the edge of the map leads nowhere. */
		if (next == TILE_NONE) return _growth_steps_left != 0;
		tile = next;
		if (IsTileType(tile, MP_STREET) && GetRoadTileType(tile) <= ROAD_TILE_CROSSING) {
			if (IsTownRoadTile(tile)) {
				// The road of another town ends the walk and counts as success, so VisitTown waits
				// a full interval before the next attempt.
				if (GetTownIndex(tile) != t->index) {
					_growth_steps_left = -2;
					break;
				}
			} else if (_play_mode == PM_EDITOR) {
				// In the editor, road that no town owns is claimed for this one. A crossing holds
				// its road owner in m3, and the index in m2 is what the comparison above reads on
				// later walks.
				if (IsLevelCrossingTile(tile)) {
					_m[tile].m3 = OWNER_TOWN;
				} else {
					SetTileOwner(tile, OWNER_TOWN);
				}
				_m[tile].m2 = t->index;
			}
		}
	} while (--_growth_steps_left >= 0);
	// After a build the budget of -1 has been decremented to -2 by the loop condition, while a
	// failure went from 0 to -1. That is why only -2 means success here.
	return _growth_steps_left == -2;
}

/** Offsets from the centre of the tiles where a town looks for its first road. */
static constexpr int8 _town_centre_offsets[13][2] = {
    {0, 0}, {-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {0, -2}, {-2, 0}, {0, 2}, {2, 0},
};

/** The centre tile at the offset, or TILE_NONE off the map. */
static TileIndex TownCentreTile(const Town *t, uint i)
{
	int x = (int)TileX(t->xy) + _town_centre_offsets[i][0];
	int y = (int)TileY(t->xy) + _town_centre_offsets[i][1];
	if (x < 0 || y < 0 || x > (int)MapMaxX() || y > (int)MapMaxY()) return TILE_NONE;
	return TileXY((uint)x, (uint)y);
}

static bool TryGrowTownFromCentre(Town *t)
{
	// The first road found, in order of the offsets, decides: its walk's result is returned and no
	// other road is tried.
	for (uint i = 0; i < 13; i++) {
		TileIndex tile = TownCentreTile(t, i);
		if (tile != TILE_NONE && GetRoadTrackBitsAt(tile) != 0) return GrowTownAtRoad(t, tile);
	}
	// No road anywhere near the centre: the first flat tile that could be cleared gets one.
	for (uint i = 0; i < 13; i++) {
		TileIndex tile = TownCentreTile(t, i);
		if (tile == TILE_NONE || IsTileType(tile, MP_VOID) || IsTileType(tile, MP_HOUSE) || TownTileSlope(tile) != 0) continue;
		if (CommandFailed(ExecuteCommand(tile, 0, 0, CMDF_KEEP_STRUCTURES, CMD_DEMOLISH_TILE))) continue;
		uint32 r = NextGameRandom();
		uint a = r & 3;
		uint b = (r >> 8) & 3;
		// Two different pieces are needed. If both draws are equal the second is turned round,
		// e.g. 1 and 1 become 1 and 3, pieces 2 + 8 = 10. Half of the first roads are therefore
		// straight and half are bends.
		if (b == a) b ^= 2;
		ExecuteCommand(tile, (1u << a) + (1u << b), t->index, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES, CMD_PAVE_ROAD_PIECE);
		return true;
	}
	return false;
}

// The growth commands must run in the name of the towns, or the roads would belong to whichever
// player is acting. The previous owner is always put back.
bool TryGrowTown(Town *t)
{
	Owner saved = _acting_player;
	_acting_player = OWNER_TOWN;
	bool grown = TryGrowTownFromCentre(t);
	_acting_player = saved;
	return grown;
}

/* ------------------------------------------------------------------------------------------------
 * Names
 * ---------------------------------------------------------------------------------------------- */

/** The last text seen of each town's name, so that a new name is compared without formatting every town again. */
struct TownNameCacheEntry {
	// True while the text is counted in _town_name_uses. Each entry in use accounts for exactly
	// one count there.
	bool in_use;
	// The name string and seed the text was made from; a difference from the town's present values
	// means the text is out of date.
	uint16 name_string;
	uint32 townnameparts;
	std::string text;
};
// Indexed like the town pool.
static std::vector<TownNameCacheEntry> _town_name_cache;
// A count rather than a mere set, because several towns can bear the same text; it stays taken
// until the last of them is gone.
static std::unordered_map<std::string, uint> _town_name_uses;

// Gives back the entry's one count. Calling it on an entry not in use does nothing, so it can be
// called freely before refilling.
static void ForgetCachedTownName(TownNameCacheEntry &e)
{
	if (!e.in_use) return;
	auto it = _town_name_uses.find(e.text);
	if (it != _town_name_uses.end() && --it->second == 0) _town_name_uses.erase(it);
	e.in_use = false;
}

/** Brings the cache up to date with the pool: only towns whose name string or seed changed are formatted. */
static void UpdateTownNameCache()
{
	// Entries beyond a smaller pool must give back their counts before resize drops them, or their
	// names would stay taken.
	if (_town_name_cache.size() > GetTownPoolSize()) {
		for (size_t i = GetTownPoolSize(); i < _town_name_cache.size(); i++)
			ForgetCachedTownName(_town_name_cache[i]);
	}
	_town_name_cache.resize(GetTownPoolSize());
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		const Town *t = GetTown(i);
		TownNameCacheEntry &e = _town_name_cache[i];
		if (!IsValidTown(t)) {
			ForgetCachedTownName(e);
			continue;
		}
		/* A custom name may have been replaced under the same id, so those are always read again. */
		if (e.in_use && e.name_string == t->name_string && e.townnameparts == t->townnameparts && !IsUserNameString(t->name_string)) {
			continue;
		}
		// The old text goes first, since e.text is the key for finding its count and is
		// overwritten below.
		ForgetCachedTownName(e);
		char buf[64];
		SetDParam(0, t->index);
		GetString(buf, STR_2060_A_TOWN_S_CURRENT, lastof(buf));
		e.in_use = true;
		e.name_string = t->name_string;
		e.townnameparts = t->townnameparts;
		e.text = buf;
		_town_name_uses[e.text]++;
	}
}

/** The generator style of new towns; a style from a file outside the table is taken as the first. */
static uint TownNameStyle()
{
	return _opt.town_name < NUM_TOWN_NAME_GENERATORS ? _opt.town_name : 0;
}

// Draws seeds until one gives a name that fits and is not taken, with at most 1002 tries. On
// failure the caller's seed is left untouched.
bool CreateTownName(uint32 *townnameparts)
{
	StringId str = (StringId)(SPECSTR_TOWNNAME_START + TownNameStyle());
	// The cache is refreshed once before the loop; no town changes while names are being drawn.
	UpdateTownNameCache();
	/* Candidates too long or too wide count as tries too, so a style whose names never fit cannot hang the game. */
	for (int left = 1000; left >= -1; left--) {
		uint32 r = NextGameRandom();
		char buf[64];
		SetDParam(0, r);
		GetString(buf, str, lastof(buf));
		// The name must fit both in storage, 30 bytes, and on the screen, a width of 130.
		if (strlen(buf) > 30 || MeasureText(buf).width > 130) continue;
		if (_town_name_uses.count(buf) != 0) continue;
		*townnameparts = r;
		return true;
	}
	return false;
}

/* ------------------------------------------------------------------------------------------------
 * Creation and the commands
 * ---------------------------------------------------------------------------------------------- */

void InitialiseTown(Town *t, TileIndex tile, uint32 townnameparts, uint size_mode)
{
	// The index is the record's identity in the pool and must survive the reset of everything
	// else.
	uint16 index = t->index;
	*t = Town{};
	t->index = index;
	_town_count++;

	t->renewal_countdown = 10;
	t->xy = tile;
	t->house_count = 0;
	RecomputeTownZoneRadii(t);
	t->growth_interval = 250;
	for (int16 &r : t->company_rating)
		r = 500;
	// 255 stands for no company.
	t->exclusive_company = 255;

	t->name_string = (uint16)(SPECSTR_TOWNNAME_START + TownNameStyle());
	t->townnameparts = townnameparts;
	RefreshTownSign(t);
	_town_list_dirty = 1;

	// The town is grown while pretending to have n more houses, which widens its zones and
	// lengthens its walks. Size 0 gives n = 8 to 23, and sizes 1, 2 and 3 give 3, 19 and 35. Size
	// 2 thus gets 76 growth attempts.
	uint n = size_mode == 0 ? 8 + (NextGameRandom() & 15) : 16 * size_mode - 13;
	t->house_count = (uint16)(t->house_count + n);
	RecomputeTownZoneRadii(t);
	for (uint i = 0; i < 4 * n; i++)
		TryGrowTown(t);
	// The pretended houses are subtracted rather than the old count restored, so houses added
	// meanwhile stay counted. The radii must then be worked out again from the true number.
	t->house_count = (uint16)(t->house_count - n);
	RecomputeTownZoneRadii(t);

	UpdateTownPassengerLimits(t);
}

// An unsuitable tile costs one attempt, while a lack of names or records gives up at once, since
// another tile would not help.
Town *PlaceRandomTown(uint attempts, uint size_mode)
{
	for (; attempts != 0; attempts--) {
		// The mask picks an even share of tiles only because map sizes are powers of two.
		TileIndex tile = NextGameRandom() & (MapSize() - 1);
		if (TileDistanceToMapEdge(tile) < 20) continue;
		if (!IsTileType(tile, MP_CLEAR) || TownTileSlope(tile) != 0) continue;
		if (IsTownWithinDistance(tile, 20)) continue;
		uint32 parts;
		if (!CreateTownName(&parts)) return nullptr;
		Town *t = AllocateTownRecord();
		if (t == nullptr) return nullptr;
		InitialiseTown(t, tile, parts, size_mode);
		return t;
	}
	return nullptr;
}

bool CreateInitialTowns()
{
	static constexpr uint towns_by_difficulty[3] = {11, 23, 46};
	// The difficulty gives 11, 23 or 46 towns plus 0 to 7, then scaled to the size of the map.
	uint n = towns_by_difficulty[std::clamp(_opt.diff.number_towns, 0, 2)] + (NextGameRandom() & 7);
	n = ScaleCountByMapArea(n);
	SetGenWorldProgressTotal(GWP_SETTLEMENTS, n);
	uint made = 0;
	for (uint i = 0; i < n; i++) {
		// Progress moves on for failed placements too, so the bar reaches its total.
		StepGenWorldProgress(GWP_SETTLEMENTS);
		if (PlaceRandomTown(20, 0) != nullptr) made++;
	}
	// Only when no town was made are 10000 further attempts spent. Failure is reported only if the
	// map then has no town at all, counting any that existed before.
	if (made == 0 && PlaceRandomTown(10000, 0) == nullptr && _town_count == 0) return false;
	return true;
}

/** Raises the world-generation flag for the duration of a town's creation: towns then build without reshaping. */
struct TownBuildingAsGeneration {
	// The earlier value is restored instead of false, so this can be used while a world is being
	// generated.
	bool saved;
	TownBuildingAsGeneration() : saved(_world_generation_active) { _world_generation_active = true; }
	~TownBuildingAsGeneration() { _world_generation_active = saved; }
};

CommandResult CmdFoundTown(TileIndex tile, uint32 flags, uint32 p1, uint32)
{
	/* Sizes beyond the large town would overflow the building count. */
	if (_play_mode != PM_EDITOR || p1 > 3 || tile >= MapSize()) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_OTHER;
	// The editor allows towns nearer to the edge, from a distance of 12, than random placement
	// does with its 20.
	if (TileDistanceToMapEdge(tile) < 12) return CommandError(STR_025A_TOO_CLOSE_TO_THE);
	if ((!IsTileType(tile, MP_CLEAR) && !IsTileType(tile, MP_TREES)) || TownTileSlope(tile) != 0) {
		return CommandError(STR_025C_SITE_UNSUITABLE);
	}
	if (IsTownWithinDistance(tile, 20)) return CommandError(STR_025B_TOO_CLOSE_TO_ANOTHER);
	uint32 parts;
	// Name and record are sought in a trial run as well, so running out of either is reported
	// before execution.
	if (!CreateTownName(&parts)) return CommandError(STR_025D_TOO_MANY_TOWNS);
	Town *t = AllocateTownRecord();
	if (t == nullptr) return CommandError(STR_025D_TOO_MANY_TOWNS);
	if (flags & CMDF_EXECUTE) {
		TownBuildingAsGeneration generating;
		InitialiseTown(t, tile, parts, p1);
	}
	return 0;
}

CommandResult CmdSetTownName(TileIndex, uint32 flags, uint32 p1, uint32)
{
	Town *t = GetTownIfValid(p1);
	const char *text = _pending_command_text;
	if (t == nullptr || text == nullptr || text[0] == '\0') return CMD_RESULT_FAILED;
	// Storing the name is also the test whether it can be stored. A trial run therefore removes it
	// again.
	uint16 name = StoreCustomName(text, 4, true);
	if (name == 0) return CMD_RESULT_FAILED;
	if (!(flags & CMDF_EXECUTE)) {
		EraseCustomName(name);
		return 0;
	}
	// The old name must be released before its id is overwritten, or it would stay occupied.
	EraseCustomName(t->name_string);
	t->name_string = name;
	RefreshTownSign(t);
	_town_list_dirty = 1;
	// Labels of stations can show the town's name, so they are renewed as well.
	RefreshAllStationLabels();
	MarkWholeScreenDirty();
	return 0;
}

// Removes all that depends on the town. The order matters: the sweep over the map needs the town
// still findable at its centre, and the stations need it hidden.
void DestroyTown(Town *t)
{
	CloseWindowByKey(WCLS_TOWN_VIEW, t->index);
	_town_count--;
	_town_list_dirty = 1;
	for (uint i = 0; i < GetIndustryPoolSize(); i++) {
		Industry *ind = GetIndustry(i);
		if (!IsValidIndustry(ind) || ind->town != t) continue;
		DismantleIndustry(ind);
		ind->xy = 0;
	}
	for (TileIndex tile = 0; tile < MapSize(); tile++) {
		bool mine = false;
		if (IsTileType(tile, MP_HOUSE)) {
			// Houses carry the index of their town; town-owned streets and bridges are instead
			// attributed to the nearest town at any distance.
			mine = GetTownIndex(tile) == t->index;
		} else if ((IsTileType(tile, MP_STREET) || IsTileType(tile, MP_TUNNELBRIDGE)) && GetTileOwner(tile) == OWNER_TOWN) {
			mine = FindTownForTile(tile, UINT32_MAX) == t;
		}
		if (mine) ExecuteCommand(tile, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
	}
	EraseCustomName(t->name_string);
	DropTownSubsidyOffers(t->index);
	/* An oil rig's station took the town nearest its own tile, the rig the town nearest the rig's corner: a station
	 * left naming this town goes to the nearest other one, or a saved scenario would not load again. */
	const TileIndex centre = t->xy;
	t->xy = 0; // out of the search
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		Station *st = GetStation(i);
		if (!IsValidStation(st) || st->town != t) continue;
		st->town = FindTownForTile(st->base_tile, UINT32_MAX);
		PlaceStationLabelDirty(st);
	}
	// The centre was hidden only for the search and is put back; this function does not release
	// the record.
	t->xy = centre;
	MarkWholeScreenDirty();
}

// Grows the town as InitialiseTown does, with k pretended houses and ten attempts for each. With
// 50 houses k is drawn below 50 / 10 + 3 = 8; a k of 0 leaves the town as it is.
void EnlargeTownInEditor(Town *t)
{
	TownBuildingAsGeneration generating;
	uint k = GameRandomBelow(t->house_count / 10 + 3);
	t->house_count = (uint16)(t->house_count + k);
	RecomputeTownZoneRadii(t);
	for (uint i = 0; i < 10 * k; i++)
		TryGrowTown(t);
	t->house_count = (uint16)(t->house_count - k);
	RecomputeTownZoneRadii(t);
	UpdateTownPassengerLimits(t);
}

/* ------------------------------------------------------------------------------------------------
 * The town loops
 * ---------------------------------------------------------------------------------------------- */

static void VisitTown(Town *t)
{
	// Without the flag the countdown stands still.
	if (t->town_flags & TOWNF_GROWING) {
		int c = t->growth_countdown - 1;
		// A countdown of 2 becomes 1, then 0, and the third visit tries to grow. Success waits for
		// the whole interval, while failure stores 0, so the next visit tries again.
		if (c < 0) c = TryGrowTown(t) ? t->growth_interval : 0;
		t->growth_countdown = (uint8)c;
	}
	RecomputeTownZoneRadii(t);
}

void RunTownsTick()
{
	if (_play_mode == PM_EDITOR) return;
	// Each tick adds the pool size, and a visit costs 23, so every slot comes round about once in
	// 23 ticks however large the pool is. With 70 slots one tick makes three visits and carries 1
	// over. Empty slots use up their turn too.
	_town_tick_accumulator += 1 + ((GetTownPoolSize() - 1) & 0xFFFF);
	while (_town_tick_accumulator >= 23) {
		uint i = _next_town_to_visit;
		// The index moves on before the visit and wraps at the pool's present size.
		if (++_next_town_to_visit >= GetTownPoolSize()) _next_town_to_visit = 0;
		_town_tick_accumulator -= 23;
		Town *t = GetTownIfValid(i);
		if (t != nullptr) VisitTown(t);
	}
}

/** Station service within the innermost zone changes the owners' ratings; the number of served stations. */
static uint RateTownStations(Town *t)
{
	uint served = 0;
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		const Station *st = GetStation(i);
		if (!IsValidStation(st) || TileDistanceSquared(st->base_tile, t->xy) > t->zone_radius_sq[0]) continue;
		// Either loading or unloading within the last 20 periods is enough.
		bool is_served = st->periods_since_loading <= 20 || st->periods_since_unloading <= 20;
		if (is_served) served++;
		// A station without a player as owner still counts as served, but there is nobody to rate.
		if (!IsValidPlayer(st->owner)) continue;
		int16 &r = t->company_rating[st->owner];
		if (is_served) {
			// The guards keep ratings within -1000 to 1000: 988 + 12 and -985 - 15 just reach the
			// ends. Every station counts by itself, so several neglected ones add up.
			if (r <= 988) r = (int16)(r + 12);
		} else {
			if (r >= -985) r = (int16)(r - 15);
		}
	}
	return served;
}

/** The month's growth rate; false when the town does not grow this month. */
static bool UpdateTownGrowthRate(Town *t, uint served)
{
	// Base intervals by the number of served stations: funded starts at none, unfunded at one,
	// hence the - 1 below. More than five count as five.
	static constexpr uint8 funded[6] = {60, 60, 60, 50, 40, 30};
	static constexpr uint8 unfunded[5] = {210, 150, 110, 80, 50};
	t->town_flags &= (uint8)~TOWNF_GROWING;
	uint base;
	if (t->funding_months != 0) {
		base = funded[std::min(served, 5u)];
		// The funded month is spent even if a lack of food or water stops growth further down.
		t->funding_months--;
	} else if (served == 0) {
		// Without any service the town grows in about one month out of twelve.
		if ((NextGameRandom() & 0xFFFF) > 5461) return false;
		base = 160;
	} else {
		base = unfunded[std::min(served, 5u) - 1];
	}
	if (_opt.landscape == LT_ARCTIC) {
		// Above the snow line a town of more than 90 needs food. RunTownsMonthly closes the month
		// after this call, so food_last_month is still the figure from the previous closing.
		if (TileHeight(t->xy) * 8 >= _opt.snow_line && t->food_last_month == 0 && t->inhabitants > 90) return false;
	} else if (_opt.landscape == LT_TROPIC) {
		// In the desert both food and water are needed, from 61 inhabitants on.
		if (GetTropicZone(t->xy) == TROPICZONE_DESERT && (t->food_last_month == 0 || t->water_last_month == 0) && t->inhabitants > 60) {
			return false;
		}
	}
	// Large towns grow faster: with 120 houses a base of 150 is divided by 120 / 50 + 1 = 3 and
	// gives 50.
	t->growth_interval = (uint8)(base / (t->house_count / 50u + 1));
	// A countdown left from a slower month is cut down, so that better service is felt soon.
	if (t->growth_countdown >= base) t->growth_countdown = (uint8)base;
	t->town_flags |= TOWNF_GROWING;
	return true;
}

/** Moved share of the month, 0..255. */
static uint8 MovedShare(uint32 moved, uint32 generated)
{
	// The + 1 avoids a division by zero and the cap keeps the result within a byte. 50 moved of
	// 100 gives 12800 / 101 = 126.
	return (uint8)std::min<uint64>((uint64)moved * 256 / ((uint64)generated + 1), 255);
}

static void CloseTownMonth(Town *t)
{
	// The shares and last month's figures must be taken before the running counters are cleared.
	t->passengers_moved_share = MovedShare(t->passengers_moved_this_month, t->passengers_this_month);
	t->passengers_last_month = t->passengers_this_month;
	t->passengers_moved_last_month = t->passengers_moved_this_month;
	t->passengers_this_month = t->passengers_moved_this_month = 0;
	t->food_last_month = t->food_this_month;
	t->water_last_month = t->water_this_month;
	t->food_this_month = t->water_this_month = 0;
	t->mail_moved_share = MovedShare(t->mail_moved_this_month, t->mail_this_month);
	t->mail_last_month = t->mail_this_month;
	t->mail_moved_last_month = t->mail_moved_this_month;
	t->mail_this_month = t->mail_moved_this_month = 0;
	MarkWindowDirtyByKey(WCLS_TOWN_VIEW, t->index);
}

void RunTownsMonthly()
{
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTownIfValid(i);
		if (t == nullptr) continue;
		if (t->road_works_months != 0) t->road_works_months--;
		if (t->exclusive_months != 0 && --t->exclusive_months == 0) t->exclusive_company = 255;
		// Poor ratings of active companies recover by 5 a month, up to 205 at most.
		for (uint p = 0; p < MAX_PLAYERS; p++) {
			if (_players[p].active && t->company_rating[p] <= 200) t->company_rating[p] = (int16)(t->company_rating[p] + 5);
		}
		// Service is rated before the growth rate because the count of served stations feeds it,
		// and the month's counters are closed last.
		uint served = RateTownStations(t);
		UpdateTownGrowthRate(t, served);
		CloseTownMonth(t);
		for (int8 &m : t->unwelcome_months) {
			if (m != 0) m--;
		}
	}
}

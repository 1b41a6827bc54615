/** @file route.cpp The default computer player's choice of its next route: kind, cargo, ends, and the build records. */
#include "ai/default/default.h"

#include "core/date.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/subsidy.h"
#include "economy/town.h"
#include "world/station.h"

#include <cstring>

static constexpr uint8 CARGO_PASSENGERS = 0;
static constexpr uint8 CARGO_MAIL = 2;
static constexpr uint8 CARGO_GOODS = 5;
static constexpr uint8 CARGO_FOOD = 11;
static constexpr uint8 CARGO_NONE = 255;
static constexpr uint INDUSTRY_OIL_RIG = 5;

// One bit each, so that kinds_built can hold several at once.
static constexpr uint KIND_RAIL = 1;
static constexpr uint KIND_ROAD = 2;
static constexpr uint KIND_AIR = 4;

// A filled candidate has a town or an industry at each end. Calling this on a cleared one would
// follow a null pointer, so the finders measure only after both ends are set.
TileIndex AiCandidateFromTile(const AiRouteCandidate *c)
{
	return c->from_town != nullptr ? c->from_town->xy : c->from_industry->xy;
}

TileIndex AiCandidateToTile(const AiRouteCandidate *c)
{
	return c->to_town != nullptr ? c->to_town->xy : c->to_industry->xy;
}

// The huge distance lies above every upper bound in use, so a finder that gives up early is
// rejected by AiFindGoodRoute, even where the minimum is 0. The cargo is left alone on purpose, as
// the random passenger finder relies on the caller's.
static void AiClearCandidate(AiRouteCandidate *c)
{
	c->distance = 0xFFFFFFFF;
	c->from_town = c->to_town = nullptr;
	c->from_industry = c->to_industry = nullptr;
}

static void AiMeasureCandidate(AiRouteCandidate *c)
{
	c->distance = TileDistanceManhattan(AiCandidateFromTile(c), AiCandidateToTile(c));
}

// The index is checked against the pool size before the town is fetched, and an empty slot counts
// as no town.
static Town *AiValidTown(uint index)
{
	if (index >= GetTownPoolSize()) return nullptr;
	Town *t = GetTown(index);
	return IsValidTown(t) ? t : nullptr;
}

static Industry *AiValidIndustry(uint index)
{
	if (index >= GetIndustryPoolSize()) return nullptr;
	Industry *i = GetIndustry(index);
	return IsValidIndustry(i) ? i : nullptr;
}

/** The town end of goods and food: a town big enough to take them. */
static uint AiTownSizeFor(uint cargo)
{
	return cargo == CARGO_GOODS ? 900 : 200;
}

void AiFindSubsidyPassengerRoute(AiRouteCandidate *c)
{
	AiClearCandidate(c);
	// Only 0 to 7 name a subsidy record, so 16 of the 24 outcomes give up here and leave the try
	// to the random finder.
	uint i = GameRandomBelow(24);
	if (i > 7) return;
	const SubsidyRecord &s = _subsidy_table[i];
	if (s.cargo != CARGO_PASSENGERS || s.age > 7) return;
	Town *from = AiValidTown(s.from);
	Town *to = AiValidTown(s.to);
	if (from == nullptr || to == nullptr || from->inhabitants < 400 || to->inhabitants < 400) return;
	c->cargo = CARGO_PASSENGERS;
	c->from_town = from;
	c->to_town = to;
	AiMeasureCandidate(c);
}

void AiFindSubsidyFreightRoute(AiRouteCandidate *c)
{
	AiClearCandidate(c);
	uint i = GameRandomBelow(24);
	if (i > 7) return;
	const SubsidyRecord &s = _subsidy_table[i];
	if (s.cargo == CARGO_PASSENGERS || s.cargo == CARGO_NONE || s.cargo == CARGO_MAIL || s.age > 7) return;
	Industry *from = AiValidIndustry(s.from);
	if (from == nullptr) return;
	// Goods and food go to a town and other freight to an industry, so s.to indexes a different
	// pool depending on the cargo.
	if (s.cargo == CARGO_GOODS || s.cargo == CARGO_FOOD) {
		Town *to = AiValidTown(s.to);
		if (to == nullptr || to->inhabitants < AiTownSizeFor(s.cargo)) return;
		c->to_town = to;
	} else {
		Industry *to = AiValidIndustry(s.to);
		if (to == nullptr) return;
		c->to_industry = to;
	}
	c->cargo = s.cargo;
	c->from_industry = from;
	AiMeasureCandidate(c);
}

void AiFindRandomPassengerRoute(AiRouteCandidate *c)
{
	AiClearCandidate(c);
	Town *from = GetRandomTown();
	if (from == nullptr || from->inhabitants < 400) return;
	Town *to = GetRandomTown();
	if (to == nullptr || to == from || to->inhabitants < 400) return;
	c->from_town = from;
	c->to_town = to;
	AiMeasureCandidate(c);
}

// Picks two industries, or an industry and a town, at random and gives up unless they happen to
// match. Most of the work is in the repetition by AiFindGoodRoute, as a single try often finds
// nothing.
void AiFindRandomFreightRoute(AiRouteCandidate *c)
{
	AiClearCandidate(c);
	uint32 r = NextGameRandom();
	Industry *from = GetRandomIndustry();
	if (from == nullptr) return;
	uint cargo = from->produced_cargo[0];
	// An industry with two products offers the second on half of the draws.
	if ((r & 1) && from->produced_cargo[1] != CARGO_NONE) cargo = from->produced_cargo[1];
	if (cargo == CARGO_PASSENGERS || cargo == CARGO_NONE) return;
	if (cargo == CARGO_GOODS || cargo == CARGO_FOOD) {
		Town *to = GetRandomTown();
		if (to == nullptr || to->inhabitants < AiTownSizeFor(cargo)) return;
		c->to_town = to;
	} else {
		Industry *to = GetRandomIndustry();
		if (to == nullptr || to == from) return;
		if (to->accepts_cargo[0] != cargo && to->accepts_cargo[1] != cargo && to->accepts_cargo[2] != cargo) return;
		c->to_industry = to;
	}
	c->cargo = (uint8)cargo;
	c->from_industry = from;
	AiMeasureCandidate(c);
}

// Judges a measured candidate by our stations, the kinds of transport in use and how well the
// source is already served. Success also records the kind in kinds_built, so this is not a pure
// test and should run once for each candidate that is to be used.
bool AiRouteIsGood(PlayerRecord *p, const AiRouteCandidate *c, uint kind)
{
	TileIndex from = AiCandidateFromTile(c);
	TileIndex to = AiCandidateToTile(c);
	// This value survives only if we own no station, which lets the first route start anywhere.
	// Otherwise one end must lie within 37 tiles of a station of ours.
	uint nearest = 0xFFFF;
	uint same_place = 0;
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		const Station *st = GetStation(i);
		if (!IsValidStation(st) || st->owner != _acting_player) continue;
		uint d = std::min(TileDistanceChebyshev(from, st->base_tile), TileDistanceChebyshev(to, st->base_tile));
		nearest = std::min(nearest, d);
		// Counts only for a service within one town, where both ends are the same tile.
		if (from == to && st->base_tile == from) same_place++;
	}

	/* A small town is not worth a fourth bus or air service of ours. */
	if ((kind == KIND_ROAD || kind == KIND_AIR) && same_place >= 3 && c->from_town != nullptr &&
	    c->from_town->inhabitants < 350 * same_place) {
		// With 3 stations there the town needs 1050 inhabitants, with 4 it needs 1400.
		return false;
	}
	/* The network grows from where it stands, except for the first route. */
	if (nearest != 0xFFFF && nearest > 37) return false;

	AiDefaultState &a = p->aidefault;
	// A kind not built before passes about one time in five: 13108 of 65536 draws. Before the
	// first route any kind passes, and no random number is drawn.
	if (a.kinds_built != 0 && (a.kinds_built & kind) == 0 && (NextGameRandom() & 0xFFFF) > 0x3333) return false;

	if (c->cargo == CARGO_PASSENGERS || c->cargo == CARGO_MAIL) {
		// Both ends must be towns for these cargoes, so one missing town rejects the route.
		for (const Town *t : {c->from_town, c->to_town}) {
			if (t == nullptr) return false;
			if (t->passengers_moved_share >= 154 || t->company_rating[p->index] < -100) return false;
		}
	} else {
		const Industry *i = c->from_industry;
		if (i == nullptr) return false;
		// The industry keeps its figures per product, so they must be read from the slot of the
		// cargo carried.
		uint slot = i->produced_cargo[0] == c->cargo ? 0 : 1;
		if (i->last_month_pct_transported[slot] >= 154 || i->last_month_production[slot] == 0) return false;
	}

	a.kinds_built |= (uint8)kind;
	return true;
}

// Combines the signs of both differences into a direction whose axis leads nearer to b. From (10,
// 10), a target at (20, 20) gives 1, (20, 5) gives 2, (5, 20) gives 0 and (5, 5) gives 3. Equal
// tiles give 3.
uint AiQuadrantTowards(TileIndex a, TileIndex b)
{
	uint q = TileX(a) < TileX(b) ? 1 : 0;
	if (TileY(b) <= TileY(a)) q ^= 3;
	return q;
}

// The fraction is in 256ths. From x 10 to 40 with 85, 30 * 85 = 2550 gives 9, so the result is 19.
// From 40 to 10 the step is -10 and the result 30, where plain division would give 31.
TileIndex AiTileBetween(TileIndex a, TileIndex b, uint fraction)
{
	auto part = [fraction](int from, int to) {
		int diff = (to - from) * (int)fraction;
		/* Rounding towards minus infinity, for ends west or north of the start too. */
		return from + (diff >= 0 ? diff / 256 : -((-diff + 255) / 256));
	};
	return TileXY(part(TileX(a), TileX(b)), part(TileY(a), TileY(b)));
}

using AiFinder = void(AiRouteCandidate *c);

/**
 * Up to 60 tries of a candidate within [min, max] tiles, from the first finder and else the second. The first one
 * within bounds is judged and ends the search either way.
 */
static bool AiFindGoodRoute(PlayerRecord *p, AiRouteCandidate *c, AiFinder *first, AiFinder *second, uint min, uint max, uint kind)
{
	// A finder may overwrite the cargo even when its candidate is then out of bounds, so the
	// wanted cargo is restored before each call.
	uint8 cargo = c->cargo;
	for (uint t = 0; t < 60; t++) {
		c->cargo = cargo;
		first(c);
		if (c->distance < min || c->distance > max) {
			c->cargo = cargo;
			second(c);
		}
		if (c->distance >= min && c->distance <= max) return AiRouteIsGood(p, c, kind);
	}
	return false;
}

// Clears everything, including the direction and the tile of an earlier route. 0xFF stands for no
// block placed and no link, as 0 is a valid number for both.
static void AiResetRecord(AiBuildRecord &r, TileIndex tile, uint8 range, uint8 cargo)
{
	r = {};
	r.spec_tile = tile;
	r.range = range;
	r.rule = 0xFF;
	r.link_a = 0xFF;
	r.link_b = 0xFF;
	r.cargo = cargo;
}

// Must be the last step of a chooser: the change of state is how AiStateChooseRoute learns that a
// route was found. Choosers that give up return before it, and the next attempt overwrites what
// they left.
static void AiStartRoute(AiDefaultState &a, uint8 cargo, uint8 build_count, uint8 state)
{
	a.cargo = cargo;
	a.build_count = build_count;
	memset(a.order_stops, 0xFF, sizeof(a.order_stops));
	a.order_stops[0] = 0;
	a.order_stops[1] = 1;
	memset(a.wagon_ids, 0xFF, sizeof(a.wagon_ids));
	a.mode = -1;
	a.build_turns = 0;
	a.step_count = 0;
	a.state = state;
}

// A row is chosen by a random number up to max_r2, so the rows must be in rising order of that
// field.
struct AiRailRow {
	uint16 max_r2;
	uint8 cargo; ///< CARGO_NONE: the candidate's
	uint8 min_dist, max_dist;
	uint8 records, platform_count, platform_length, vehicle_count, load_count;
	uint8 range[4];
};

// The share of a row is the gap to the row before: the third takes 0x1001 to 0x6000, 20480 of
// 65536 or about 31 percent. The last row must keep 0xFFFF, since that is what ends the search
// loop.
static const AiRailRow _ai_rail_rows[] = {
    {0x0800, CARGO_MAIL, 60, 110, 4, 2, 3, 2, 0, {7, 7, 6, 6}},
    {0x1000, CARGO_PASSENGERS, 0, 55, 2, 1, 2, 1, 0, {7, 7, 0, 0}},
    {0x6000, CARGO_NONE, 15, 40, 2, 1, 2, 1, 1, {9, 9, 0, 0}},
    {0xD000, CARGO_NONE, 40, 60, 2, 1, 3, 1, 1, {9, 9, 0, 0}},
    {0xFFFF, CARGO_NONE, 60, 90, 4, 2, 3, 2, 2, {9, 9, 6, 6}},
};

static void AiChooseRailRoute(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	uint8 types = p->rail_types;
	// Takes the highest type available: with types 5, bits 0 and 2, the result is 2.
	a.rail_type = (types & 8) ? 3 : (types & 4) ? 2 : (types & 2) ? 1 : 0;

	uint r2 = NextGameRandom() & 0xFFFF;
	const AiRailRow *row = _ai_rail_rows;
	while (r2 > row->max_r2) row++;

	AiRouteCandidate c;
	AiClearCandidate(&c);
	bool freight = row->cargo == CARGO_NONE;
	c.cargo = freight ? 0 : row->cargo;
	bool good = freight ? AiFindGoodRoute(p, &c, AiFindSubsidyFreightRoute, AiFindRandomFreightRoute, row->min_dist, row->max_dist, KIND_RAIL)
	                    : AiFindGoodRoute(p, &c, AiFindSubsidyPassengerRoute, AiFindRandomPassengerRoute, row->min_dist, row->max_dist, KIND_RAIL);
	if (!good) return;

	// The subsidy finder sets passengers even for the mail row, so the row's own cargo is used
	// unless it leaves the choice to the candidate.
	uint8 cargo = freight ? c.cargo : row->cargo;
	TileIndex from = AiCandidateFromTile(&c), to = AiCandidateToTile(&c);
	a.platform_count = row->platform_count;
	a.platform_length = row->platform_length;
	a.vehicle_count = row->vehicle_count;
	a.load_count = row->load_count;

	// Bit 7 marks the end where freight is loaded: cargo 5 is stored as 0x85 here and as plain 5
	// at the other end.
	AiResetRecord(a.build[0], from, row->range[0], freight ? (uint8)(cargo | 0x80) : cargo);
	AiResetRecord(a.build[1], to, row->range[1], cargo);
	for (uint i = 0; i < 2; i++) {
		a.build[i].station_kind = 1;
		a.build[i].through = 0;
	}
	a.build[0].direction = (uint8)AiQuadrantTowards(from, to);
	a.build[1].direction = (uint8)AiQuadrantTowards(to, from);

	if (row->records == 2) {
		a.build[0].link_a = 0x10;
	} else {
		// 85 and 170 of 256 put the two passing places at about one and two thirds of the way.
		AiResetRecord(a.build[2], AiTileBetween(from, to, 85), row->range[2], cargo);
		AiResetRecord(a.build[3], AiTileBetween(from, to, 170), row->range[3], cargo);
		for (uint i = 2; i < 4; i++) {
			a.build[i].station_kind = 2;
			a.build[i].through = 1;
		}
		// Each passing place takes the direction of the terminal nearer to it, so record 2 points
		// onwards and record 3 points back.
		a.build[2].direction = a.build[0].direction;
		a.build[3].direction = a.build[1].direction;
		a.build[0].link_a = 0x24;
		a.build[1].link_a = 0x34;
		a.build[2].link_a = 0x30;
	}
	AiStartRoute(a, cargo, row->records, AIS_BUILD_RAIL_BLOCKS);
}

static void AiChooseRoadRoute(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	uint r2 = NextGameRandom() & 0xFFFF;
	AiRouteCandidate c;
	AiClearCandidate(&c);
	uint8 vehicles, loads, range;
	TileIndex first, second;

	// About 6 percent of the draws give a service within one town and as many a line between two
	// towns. The remaining 88 percent carry freight, mostly over the longer distance.
	if (r2 <= 0x1000) {
		Town *town = nullptr;
		for (uint t = 0; t < 60; t++) {
			Town *candidate = GetRandomTown();
			if (candidate != nullptr && candidate->inhabitants > 699) {
				town = candidate;
				break;
			}
		}
		if (town == nullptr) return;
		c.cargo = CARGO_PASSENGERS;
		c.from_town = c.to_town = town;
		c.distance = 0;
		if (!AiRouteIsGood(p, &c, KIND_ROAD)) return;
		vehicles = 2, loads = 0, range = 10;
		// Both records start from the same tile; AiBlockSiteIsFree is what keeps the two stops
		// more than 8 tiles apart.
		first = second = town->xy;
	} else if (r2 <= 0x2000) {
		c.cargo = CARGO_PASSENGERS;
		if (!AiFindGoodRoute(p, &c, AiFindSubsidyPassengerRoute, AiFindRandomPassengerRoute, 55, 180, KIND_ROAD)) return;
		vehicles = 4, loads = 0, range = 10;
		first = AiCandidateToTile(&c);
		second = AiCandidateFromTile(&c);
	} else {
		bool longer = r2 > 0x4000;
		c.cargo = 0;
		if (!AiFindGoodRoute(p, &c, AiFindSubsidyFreightRoute, AiFindRandomFreightRoute, longer ? 35 : 15, longer ? 55 : 40, KIND_ROAD)) {
			return;
		}
		vehicles = loads = longer ? 5 : 3;
		range = 9;
		// For freight the source must be first, because record 0 gets the loading mark and its
		// depot is where the vehicles are bought.
		first = AiCandidateFromTile(&c);
		second = AiCandidateToTile(&c);
	}

	uint8 cargo = c.cargo;
	bool freight = cargo != CARGO_PASSENGERS && cargo != CARGO_MAIL;
	AiResetRecord(a.build[0], first, range, freight ? (uint8)(cargo | 0x80) : cargo);
	AiResetRecord(a.build[1], second, range, cargo);
	a.build[0].link_a = 1;
	a.vehicle_count = vehicles;
	a.load_count = loads;
	AiStartRoute(a, cargo, 2, AIS_BUILD_ROAD_BLOCKS);
}

static void AiChooseAirRoute(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	uint r2 = NextGameRandom() & 0xFFFF;
	AiRouteCandidate c;
	AiClearCandidate(&c);

	// About one draw in six, from 1960 on, tries a helicopter service to an oil rig.
	if (r2 <= 0x2AA9 && _this_year >= 1960) {
		Town *town = nullptr;
		Industry *rig = nullptr;
		for (uint t = 0; t < 60 && town == nullptr; t++) {
			Town *tt = GetRandomTown();
			Industry *ii = GetRandomIndustry();
			if (tt == nullptr || ii == nullptr || ii->type != INDUSTRY_OIL_RIG) continue;
			if (TileDistanceManhattan(tt->xy, ii->xy) > 59) continue;
			town = tt;
			rig = ii;
		}
		if (town == nullptr) return;
		c.cargo = CARGO_PASSENGERS;
		// The rig does not appear in the candidate, so the route is judged by the town alone.
		c.from_town = c.to_town = town;
		c.distance = 0;
		if (!AiRouteIsGood(p, &c, KIND_AIR)) return;
		AiResetRecord(a.build[0], town->xy, 12, CARGO_PASSENGERS);
		AiResetRecord(a.build[1], rig->xy, 5, CARGO_PASSENGERS);
		// Airports have no platforms; this field tells the later air states that this is a rig
		// route, which needs helicopters.
		a.platform_count = 1;
		a.vehicle_count = 1;
		a.load_count = 0;
	} else {
		c.cargo = CARGO_PASSENGERS;
		if (!AiFindGoodRoute(p, &c, AiFindSubsidyPassengerRoute, AiFindRandomPassengerRoute, 0, 95, KIND_AIR)) return;
		AiResetRecord(a.build[0], AiCandidateToTile(&c), 12, CARGO_PASSENGERS);
		AiResetRecord(a.build[1], AiCandidateFromTile(&c), 12, CARGO_PASSENGERS);
		a.platform_count = 0;
		a.vehicle_count = 1;
		a.load_count = 1;
	}
	AiStartRoute(a, CARGO_PASSENGERS, 2, AIS_SEEK_AIRPORTS);
}

// Makes up to 200 attempts a turn and leaves as soon as a chooser changes the state. With less
// money than 500 times the base price it goes back to AIS_START_CYCLE without trying.
void AiStateChooseRoute(PlayerRecord *p)
{
	AiDefaultState &a = p->aidefault;
	if (p->money < 500 * (int64)AiGetBasePrice(p)) {
		a.state = AIS_START_CYCLE;
		return;
	}

	const PatchSettings &ps = _patch_settings;
	for (uint attempt = 0; attempt < 200; attempt++) {
		// Without this return the loop below would redraw for ever, as it only ends on a kind that
		// is enabled.
		if (ps.ai_disable_veh_train && ps.ai_disable_veh_roadveh && ps.ai_disable_veh_aircraft && ps.ai_disable_veh_ship) return;

		uint kind;
		for (;;) {
			uint r = NextGameRandom() & 0xFFFF;
			bool disabled;
			// The bounds give rail about 46 percent, road 31, air 8 and ships 15. A disabled kind
			// is drawn again, which shares its part among the others in proportion.
			if (r <= 0x7625) {
				kind = KIND_RAIL, disabled = ps.ai_disable_veh_train;
			} else if (r <= 0xC4E9) {
				kind = KIND_ROAD, disabled = ps.ai_disable_veh_roadveh;
			} else if (r <= 0xD89A) {
				kind = KIND_AIR, disabled = ps.ai_disable_veh_aircraft;
			} else {
				kind = 0, disabled = ps.ai_disable_veh_ship;
			}
			if (!disabled) break;
		}

		switch (kind) {
		case KIND_RAIL: AiChooseRailRoute(p); break;
		case KIND_ROAD: AiChooseRoadRoute(p); break;
		case KIND_AIR: AiChooseAirRoute(p); break;
		default: break; // ships: this player builds none
		}
		if (a.state != AIS_CHOOSE_ROUTE) return;
	}

	// Counts turns, not attempts, so the search is given up after 556 turns without a route.
	if (++a.step_count >= 556) a.state = AIS_START_CYCLE;
}

/** @file disaster_test.cpp Disasters: the countdown and its year windows, each calamity's course, its damage and its end. */
#include "vehicle/train_fixture.h"

#include "core/date.h"
#include "core/random.h"
#include "economy/industry.h"
#include "vehicle/disaster.h"
#include "vehicle/effectvehicle.h"
#include "window/news.h"
#include "world/station.h"
#include "world/water.h"

#include <set>
#include <vector>

using namespace corvane_test;

namespace {

// Starts disasters directly or through the daily countdown and follows them until their vehicles
// are gone, checking news, damaged tiles and struck vehicles on the way. Calamities live in the
// low slots of the vehicle pool, which the helpers scan, and only they are ticked, so trains and
// road vehicles stay where a test puts them. A typical test prepares targets, starts a kind, finds
// its vehicle by subtype and ticks until a condition holds. The order destination of a calamity
// serves as its stage number, which lets a test stop between approach, strike and departure.
class Disasters : public TrainWorld {
  protected:
	void SetUp() override
	{
		TrainWorld::SetUp();
		// News and industries are global, so they are emptied to keep counts and target choices
		// free of what an earlier test left.
		ClearNewsRing();
		ResetIndustries();
	}

	/** Every calamity record in pool order. */
	static std::vector<Vehicle *> Calamities()
	{
		std::vector<Vehicle *> out;
		// Both bounds are needed: the pool may still be smaller than the range set aside for
		// special vehicles.
		for (uint i = 0; i < FIRST_ORDINARY_VEHICLE && i < GetVehiclePoolSize(); i++) {
			if (GetVehicle(i)->type == VEH_Calamity) out.push_back(GetVehicle(i));
		}
		return out;
	}
	// Gives the first match in pool order, or null if there is none, which tests also use to see
	// that a calamity has ended.
	static Vehicle *FindCalamity(uint8 subtype)
	{
		for (Vehicle *v : Calamities()) {
			if (v->subtype == subtype) return v;
		}
		return nullptr;
	}
	/** Ticks only the calamities (and effects) until the test holds; the ticks it took, or -1. */
	template <typename F> static int TickCalamitiesUntil(int limit, F &&test)
	{
		for (int t = 0; t < limit; t++) {
			// Checked before each tick and once more after the last, so 0 means the condition
			// already held and the limit itself is a valid success. A test that returns false
			// throughout simply runs that many ticks.
			if (test()) return t;
			for (uint i = 0; i < FIRST_ORDINARY_VEHICLE && i < GetVehiclePoolSize(); i++) {
				// Looked up afresh for each slot, because an earlier tick in the same pass may
				// have removed or added calamities.
				Vehicle *v = GetVehicle(i);
				if (v->type == VEH_Calamity) TickCalamityVehicle(v);
			}
		}
		return test() ? limit : -1;
	}
	// Takes the first free slot, growing the pool when needed, and returns null if it cannot grow.
	// It fills in only the record; a test that needs industry tiles on the map lays them itself.
	Industry *AddIndustry(TileIndex tile, uint8 type)
	{
		uint i = 0;
		for (;; i++) {
			if (!GrowPoolToIndex(&_Industry_pool, i)) return nullptr;
			if (!IsValidIndustry(GetIndustry(i))) break;
		}
		Industry *ind = GetIndustry(i);
		ind->xy = tile;
		ind->type = type;
		ind->town = nullptr;
		return ind;
	}
	uint CountNews(uint16 string) const
	{
		uint n = 0;
		for (uint i = 0; i < MAX_NEWS; i++) {
			// The total is checked too, so whatever an unused ring holds is not counted as news.
			if (_total_news > 0 && _news_ring[i].string == string) n++;
		}
		return n;
	}
	// Writes only the record and lays no road beneath it, which is enough because these vehicles
	// are never ticked here.
	Vehicle *MakeRoadVehicle(uint x, uint y, Owner owner)
	{
		Vehicle *v = ClaimVehicleSlot();
		v->type = VEH_Road;
		v->owner = owner;
		v->engine = ROAD_ENGINES_INDEX;
		v->tile = s.Tile(x, y);
		v->x_pos = (int32)x * 16 + 8;
		v->y_pos = (int32)y * 16 + 8;
		v->image = 3093;
		return v;
	}
};

TEST_F(Disasters, TheCountdownPicksItsDelaysAndStrikesOnlyInItsYearWindows)
{
	// The delay is random, so many draws are checked against the 512 values from 730 to 1241.
	for (int i = 0; i < 2000; i++) {
		uint16 d = PickNextDisasterDelay();
		ASSERT_GE(d, 730);
		ASSERT_LE(d, 1241);
	}
	_opt.diff.disasters = 1;
	// 1929 is the year before the earliest window opens and 2100 the first year after the last one
	// closes; the other two lie far outside.
	for (int32 year : {1900, 1929, 2100, 2500}) {
		_this_year = year;
		// A value of 1 runs out on this very call, while the 2 used further down needs two calls.
		_days_to_next_disaster = 1;
		RunDisasterCountdownDaily();
		EXPECT_TRUE(Calamities().empty()) << year;
		EXPECT_GE(_days_to_next_disaster, 730) << "the countdown starts again";
	}
	/* Each kind's window, both ends. */
	struct Window {
		uint kind;
		int32 from, to;
	} windows[] = {{0, 1930, 1955}, {1, 1940, 1970}, {2, 1960, 1990}, {3, 1970, 2000},
	               {4, 2000, 2100}, {5, 1940, 1965}, {6, 1975, 2010}, {7, 1950, 1985}};
	// The windows include their first year and exclude their last: kind 0 can strike from 1930 to
	// 1954.
	for (const Window &w : windows) {
		EXPECT_FALSE(IsDisasterKindInSeason(w.kind, w.from - 1));
		EXPECT_TRUE(IsDisasterKindInSeason(w.kind, w.from));
		EXPECT_TRUE(IsDisasterKindInSeason(w.kind, w.to - 1));
		EXPECT_FALSE(IsDisasterKindInSeason(w.kind, w.to));
	}
	/* In 2050 only the lander can come; with disasters off the countdown still runs, but nothing comes. */
	_this_year = 2050;
	_opt.diff.disasters = 0;
	_days_to_next_disaster = 1;
	RunDisasterCountdownDaily();
	EXPECT_TRUE(Calamities().empty());
	_opt.diff.disasters = 1;
	_days_to_next_disaster = 2;
	RunDisasterCountdownDaily();
	EXPECT_TRUE(Calamities().empty()) << "not yet";
	RunDisasterCountdownDaily();
	ASSERT_NE(FindCalamity(CALSUB_LANDER), nullptr);
	EXPECT_NE(FindCalamity(CALSUB_LANDER_SHADOW), nullptr);
}

TEST_F(Disasters, TheCrasherBlocksTheRunwayOfTheFirstHumanAirportItFliesOver)
{
	/* A strip of airport tiles of the company along the crasher's path, and its station record. */
	Station *st = GetStation(0);
	st->base_tile = s.Tile(20, 10);
	st->airfield_tile = s.Tile(20, 10);
	st->airfield_type = 0;
	st->owner = company;
	for (uint y = 8; y < 16; y++) {
		TileIndex t = s.Tile(22, y);
		SetTileType(t, MP_STATION);
		SetTileOwner(t, company);
		// Ties the tiles to station record 0, whose airfield blocks are checked below.
		_m[t].m2 = 0;
		_m[t].m5 = 0x10;
	}
	ASSERT_TRUE(StartDisasterOfKind(CALAMITY_AIRPORT_CRASH));
	Vehicle *v = FindCalamity(CALSUB_CRASHER);
	ASSERT_NE(v, nullptr);
	// The position is in units of 16 to a tile, so 352 puts the flight over column 22, where the
	// strip lies.
	EXPECT_EQ(v->x_pos, 22 * 16);
	ASSERT_NE(v->next, nullptr);
	EXPECT_TRUE(v->next->vehstatus & VS_SHADOW_IMAGE);

	ASSERT_GE(TickCalamitiesUntil(2000, [&] { return v->current_order.destination == 2; }), 0);
	EXPECT_EQ(CountNews(STR_B000_AIR_DISASTER_AT_THE), 1u);
	TickCalamitiesUntil(2, [] { return false; });
	EXPECT_TRUE(st->airfield_blocks & 0x100) << "blocked while the wreck burns";
	// Cleared by hand so that finding it set at the next stage proves the calamity sets the block
	// again while the wreck lasts.
	st->airfield_blocks &= ~0x100u;
	ASSERT_GE(TickCalamitiesUntil(400, [&] { return v->current_order.destination == 3; }), 0);
	EXPECT_TRUE(st->airfield_blocks & 0x100);
	EXPECT_EQ(v->image, 3907);
	// The result -1 means the wreck is still there after all 13320 ticks. The next line allows
	// five more, so it vanishes between 13321 and 13325 ticks after reaching stage 3.
	EXPECT_EQ(TickCalamitiesUntil(13320, [] { return Calamities().empty(); }), -1) << "the wreck stays its time";
	ASSERT_GE(TickCalamitiesUntil(5, [] { return Calamities().empty(); }), 0);
	EXPECT_FALSE(st->airfield_blocks & 0x100) << "cleared at the end";
}

TEST_F(Disasters, TheCrasherPassesOverAComputerCompanysAirport)
{
	Owner ai = s.AddCompany(true);
	// Returns to the human company, so the computer company matters only as owner of the strip.
	s.ActAs(company);
	for (uint y = 8; y < 16; y++) {
		TileIndex t = s.Tile(22, y);
		SetTileType(t, MP_STATION);
		SetTileOwner(t, ai);
		_m[t].m5 = 0x10;
	}
	ASSERT_TRUE(StartDisasterOfKind(CALAMITY_AIRPORT_CRASH));
	Vehicle *v = FindCalamity(CALSUB_CRASHER);
	ASSERT_NE(v, nullptr);
	// Moves the flight from the edge of column 22 to its middle, 360, well over the strip.
	v->x_pos = 22 * 16 + 8;
	/* It crosses the whole map and leaves on the far edge. */
	int t = TickCalamitiesUntil(5000, [] { return Calamities().empty(); });
	// -1 would mean it never left the map, and 0 that it was already gone before the first tick.
	EXPECT_GT(t, 0);
	EXPECT_EQ(CountNews(STR_B000_AIR_DISASTER_AT_THE), 0u);
}

TEST_F(Disasters, TheHunterTakesTheFirstHumanRoadVehicleAndWaitsWhileItIsInADepot)
{
	Owner ai = s.AddCompany(true);
	s.ActAs(company);
	// Claimed in this order so the indexes rise: the computer company's vehicle comes first and
	// must be skipped, and a second human vehicle comes after the expected prey.
	Vehicle *other = MakeRoadVehicle(30, 30, ai);
	Vehicle *prey = MakeRoadVehicle(40, 40, company);
	Vehicle *later = MakeRoadVehicle(10, 10, company);
	ASSERT_LT(other->index, prey->index);
	ASSERT_LT(prey->index, later->index);
	ASSERT_TRUE(StartDisasterOfKind(CALAMITY_ROAD_HUNTER));
	Vehicle *v = FindCalamity(CALSUB_HUNTER);
	ASSERT_NE(v, nullptr);
	ASSERT_GE(TickCalamitiesUntil(40000, [&] { return v->current_order.destination == 1; }), 0);
	// In this stage the field holds a vehicle index rather than a tile.
	EXPECT_EQ(v->target_tile, prey->index) << "the first human road vehicle in pool order";

	// Being invisible is what stands for a stay in a depot; no depot is built.
	prey->vehstatus |= VS_INVISIBLE;
	TickCalamitiesUntil(3000, [] { return false; });
	// Still 0 after 3000 ticks, so waiting does not use up any of the attack.
	EXPECT_EQ(v->age, 0) << "hovering over a depot";
	EXPECT_EQ(prey->breakdown_state, 0);
	prey->vehstatus &= ~VS_INVISIBLE;
	ASSERT_GE(TickCalamitiesUntil(3000, [&] { return Calamities().empty(); }), 0);
	EXPECT_TRUE(prey->vehstatus & VS_CRASHED);
	EXPECT_GE(prey->u.road.crash_ticks, 1);
	EXPECT_EQ(CountNews(STR_B001_ROAD_VEHICLE_DESTROYED_BY), 1u);
	EXPECT_FALSE(later->vehstatus & VS_CRASHED);

	/* No road vehicle of a human company: the hunter goes without harm. */
	ASSERT_TRUE(StartDisasterOfKind(CALAMITY_ROAD_HUNTER));
	// Done after the start, as the hunter picks its prey later in its flight. With both records no
	// longer road vehicles, only the computer company's one is left.
	prey->type = 0;
	later->type = 0;
	ASSERT_GE(TickCalamitiesUntil(40000, [] { return Calamities().empty(); }), 0);
	EXPECT_FALSE(other->vehstatus & VS_CRASHED);
}

TEST_F(Disasters, ARaidPrefersLaterIndustriesAboutHalfTheTime)
{
	EXPECT_FALSE(StartDisasterOfKind(CALAMITY_AIR_RAID)) << "no industry to raid";
	EXPECT_TRUE(Calamities().empty());
	std::vector<Industry *> targets;
	for (uint i = 0; i < 3; i++)
		targets.push_back(AddIndustry(s.Tile(10, 10 + 10 * i), 4));
	// An industry of another type on row 50. If a raid ever chose it, the three counts would no
	// longer add up to 600.
	AddIndustry(s.Tile(40, 50), 5);
	std::vector<int> chosen(3, 0);
	for (int n = 0; n < 600; n++) {
		ASSERT_TRUE(StartDisasterOfKind(CALAMITY_AIR_RAID));
		Vehicle *v = FindCalamity(CALSUB_RAID_PLANE);
		ASSERT_NE(v, nullptr);
		EXPECT_EQ(v->x_pos, 64 * 16 + 143);
		// Undoes the offset of the flight path from the industry's row: for row 20 the plane flies
		// at 357, and (357 - 37) / 16 is 20 again.
		uint y = (uint)(v->y_pos - 37) / 16;
		for (uint i = 0; i < 3; i++)
			if (TileY(targets[i]->xy) == y) chosen[i]++;
		// Removed at once, so the next round finds its own plane and the slots do not fill up.
		RemoveCalamity(v);
	}
	EXPECT_EQ(chosen[0] + chosen[1] + chosen[2], 600);
	// Each later match replaces the current choice with even odds. Three industries thus get 1/4,
	// 1/4 and 1/2, or about 150, 150 and 300 of 600 raids; the margins allow for chance.
	EXPECT_NEAR(chosen[2], 300, 60) << "the last one wins half the time";
	EXPECT_NEAR(chosen[0], 150, 50);
}

TEST_F(Disasters, TheRaidKnocksDownItsIndustryAndFliesOff)
{
	/* A 3 x 4 industry: the raid flies along its third row. */
	Industry *ind = AddIndustry(s.Tile(30, 30), 4);
	for (uint y = 30; y < 34; y++) {
		for (uint x = 30; x < 33; x++) {
			TileIndex t = s.Tile(x, y);
			SetTileType(t, MP_INDUSTRY);
			// 0x80 marks the tile as finished, so a strike shows as a fall to 0.
			_m[t].m1 = 0x80;
			_m[t].m2 = ind->index;
		}
	}
	// Lies on row 32, the row the plane flies along (30 * 16 + 37 = 517, and 517 / 16 is 32), but
	// carries another industry's index. Flying over it must not be enough to damage it.
	TileIndex other = s.Tile(20, 32);
	SetTileType(other, MP_INDUSTRY);
	_m[other].m1 = 0x80;
	_m[other].m2 = (uint16)(ind->index + 1);
	ASSERT_TRUE(StartDisasterOfKind(CALAMITY_AIR_RAID));
	ASSERT_GE(TickCalamitiesUntil(5000, [] { return Calamities().empty(); }), 0);
	for (uint y = 30; y < 34; y++)
		for (uint x = 30; x < 33; x++)
			EXPECT_EQ(_m[s.Tile(x, y)].m1, 0) << "back to construction";
	EXPECT_EQ(_m[other].m1, 0x80) << "another industry's tile";
	EXPECT_EQ(CountNews(STR_B002_INDUSTRY_NEAR_DESTROYED_IN), 1u);

	/* An industry that closes before the strike is spared; the raid flies on and leaves. */
	for (uint y = 30; y < 34; y++)
		for (uint x = 30; x < 33; x++)
			_m[s.Tile(x, y)].m1 = 0x80;
	ASSERT_TRUE(StartDisasterOfKind(CALAMITY_AIR_RAID));
	Vehicle *v = FindCalamity(CALSUB_RAID_PLANE);
	ASSERT_GE(TickCalamitiesUntil(5000, [&] { return v->current_order.destination == 1; }), 0);
	// Closes the industry by its record alone. Its tiles stay on the map with the old index, so
	// sparing them depends on the record being checked.
	ind->xy = 0;
	ASSERT_GE(TickCalamitiesUntil(5000, [] { return Calamities().empty(); }), 0);
	EXPECT_EQ(_m[s.Tile(31, 32)].m1, 0x80);
}

TEST_F(Disasters, TheHelicopterRaidSpinsItsRotor)
{
	AddIndustry(s.Tile(30, 30), 6);
	ASSERT_TRUE(StartDisasterOfKind(CALAMITY_HELICOPTER_RAID));
	Vehicle *v = FindCalamity(CALSUB_RAID_HELICOPTER);
	ASSERT_NE(v, nullptr);
	ASSERT_NE(v->next, nullptr);
	// The chain runs from the body through one more record to the rotor.
	Vehicle *rotor = v->next->next;
	ASSERT_NE(rotor, nullptr);
	EXPECT_EQ(rotor->subtype, CALSUB_RAID_ROTOR);
	std::set<uint16> images;
	TickCalamitiesUntil(20, [&] {
		// Sampling inside the condition catches the image before each tick and once after the
		// last, 21 times in all.
		images.insert(rotor->image);
		return false;
	});
	// Compares the whole set, so a missing frame and a stray one both fail.
	EXPECT_EQ(images, (std::set<uint16>{3902, 3903, 3904}));
	EXPECT_EQ(rotor->z_level, v->z_level + 5);
	ASSERT_GE(TickCalamitiesUntil(5000, [] { return Calamities().empty(); }), 0);
}

TEST_F(Disasters, RoamersTurnOnTheSpotWhereLandLiesAheadAndSailOpenWater)
{
	ASSERT_TRUE(StartDisasterOfKind(CALAMITY_SMALL_ROAMER));
	Vehicle *v = FindCalamity(CALSUB_SMALL_ROAMER);
	ASSERT_NE(v, nullptr);
	const int32 x = v->x_pos, y = v->y_pos;
	std::set<uint8> facings;
	TickCalamitiesUntil(400, [&] {
		facings.insert(v->facing);
		return false;
	});
	EXPECT_EQ(v->x_pos, x);
	EXPECT_EQ(v->y_pos, y) << "all land: it never moves";
	// Facings are numbered 0 to 7 and a quarter turn changes them by 2, so an odd start such as 1
	// can lead only to 3, 5 or 7.
	for (uint8 f : facings)
		EXPECT_EQ(f & 1, 1) << "a quarter turn keeps it on the diagonals";
	EXPECT_GT(facings.size(), 1u);
	// Halving maps the four diagonal facings to consecutive images: facing 5 gives 3912.
	EXPECT_EQ(v->image, 3910 + (v->facing >> 1));
	// 400 ticks have already passed, so 8481 more are expected, which makes the removal fall on
	// tick 8881.
	EXPECT_EQ(TickCalamitiesUntil(9000, [] { return Calamities().empty(); }), 8881 - 400) << "gone after 8880 ticks";
}

TEST_F(Disasters, ARoamerOnTheSeaSails)
{
	for (TileIndex t = 0; t < MapSize(); t++) {
		// Leaves out the last column and row, which form the void edge of the map.
		if (TileX(t) < MapMaxX() && TileY(t) < MapMaxY()) MakeWater(t, OWNER_SEA);
	}
	ASSERT_TRUE(StartDisasterOfKind(CALAMITY_LARGE_ROAMER));
	Vehicle *v = FindCalamity(CALSUB_LARGE_ROAMER);
	ASSERT_NE(v, nullptr);
	const int32 x = v->x_pos, y = v->y_pos;
	TickCalamitiesUntil(300, [] { return false; });
	// Adds the distances along both axes, so a move in either direction counts, whichever way the
	// roamer happens to head.
	EXPECT_NE(std::abs(v->x_pos - x) + std::abs(v->y_pos - y), 0);
}

TEST_F(Disasters, TheGroundCollapseWrecksALineThatWrapsByIndex)
{
	EXPECT_FALSE(StartDisasterOfKind(CALAMITY_GROUND_COLLAPSE)) << "no coal mine";
	for (TileIndex t = 0; t < MapSize(); t++) {
		// Covers the land with trees, so that each clear tile found afterwards is the work of the
		// collapse.
		if (TileX(t) < MapMaxX() && TileY(t) < MapMaxY()) SetTileType(t, MP_TREES);
	}
	const TileIndex mine = s.Tile(60, 62);
	AddIndustry(mine, 0);
	ASSERT_TRUE(StartDisasterOfKind(CALAMITY_GROUND_COLLAPSE));
	EXPECT_EQ(CountNews(STR_B005_GROUND_COLLAPSE_NEAR), 1u);
	std::set<TileIndex> cleared;
	for (TileIndex t = 0; t < MapSize(); t++) {
		if (IsTileType(t, MP_CLEAR)) cleared.insert(t);
	}
	bool matched = false;
	// The direction of the collapse is not exposed, so the line is rebuilt for each of the four,
	// and one has to match the cleared tiles exactly.
	for (uint d = 0; d < 4 && !matched; d++) {
		std::set<TileIndex> line;
		TileIndex t = mine;
		for (uint i = 0; i < 30; i++) {
			// Void tiles still use up one of the 30 steps but are never cleared, which is why the
			// set can be smaller than 30.
			if (TileX(t) < MapMaxX() && TileY(t) < MapMaxY()) line.insert(t);
			// Steps by index and wraps with the mask instead of stopping at the edge. On a map of
			// 4096 tiles, index 4092 plus a step of 64 becomes 4156, which the mask turns into 60.
			t = (t + (TileIndex)TileOffsByDiagDir(d)) & _map_tile_mask;
		}
		matched = line == cleared;
	}
	EXPECT_TRUE(matched) << cleared.size() << " tiles cleared";
	EXPECT_LT(cleared.size(), 30u) << "the line crossed the void edge";
}

TEST_F(Disasters, WreckingATileDependsOnItsKindAndWhatStandsOnIt)
{
	ASSERT_TRUE(CommandSucceeded(Line(10, 10, 20, 10, TRACKDIR_ALONG_X_TO_SW)));
	Owner ai = s.AddCompany(true);
	s.ActAs(ai);
	ASSERT_TRUE(CommandSucceeded(Line(10, 12, 20, 12, TRACKDIR_ALONG_X_TO_SW)));
	s.ActAs(company);
	ASSERT_TRUE(CommandSucceeded(Depot(9, 10, DIAGDIR_NORTHEAST)));
	// Sits on the company's own line, so its survival shows that ownership alone does not decide
	// the outcome.
	ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(15, 10), CMD_CONSTRUCT_WAYPOINT)));
	SetTileType(s.Tile(30, 30), MP_TREES);
	MakeWater(s.Tile(31, 30), OWNER_SEA);
	// Bought before the wrecking starts, because the depot below is expected to stand on account
	// of the train in it.
	Vehicle *v = Buy(s.Tile(9, 10), FindEngine(false));
	ASSERT_NE(v, nullptr);

	struct Case {
		TileIndex tile;
		TileType after;
	} cases[] = {
	    {s.Tile(12, 10), MP_CLEAR},    ///< the company's rail
	    {s.Tile(12, 12), MP_RAILWAY},  ///< a computer company's rail
	    {s.Tile(15, 10), MP_RAILWAY},  ///< a waypoint
	    {s.Tile(9, 10), MP_RAILWAY},   ///< a depot with a train inside
	    {s.Tile(30, 30), MP_CLEAR},    ///< trees
	    {s.Tile(31, 30), MP_WATERWAY}, ///< water is left alone
	};
	for (const Case &c : cases) {
		WreckTileByCalamity(c.tile);
		EXPECT_EQ(GetTileType(c.tile), c.after) << TileX(c.tile) << "," << TileY(c.tile);
	}
	EXPECT_EQ(_acting_player, company) << "the acting company is put back";
}

TEST_F(Disasters, TheLanderBreaksDownTrainsAndTheInterceptorWrecksTheRailAroundIt)
{
	ASSERT_TRUE(CommandSucceeded(Line(20, 30, 40, 30, TRACKDIR_ALONG_X_TO_SW)));
	ASSERT_TRUE(CommandSucceeded(Depot(19, 30, DIAGDIR_NORTHEAST)));
	Vehicle *train = Buy(s.Tile(19, 30), FindEngine(false));
	ASSERT_NE(train, nullptr);
	ASSERT_TRUE(StartDisasterOfKind(CALAMITY_RAIL_LANDER));
	Vehicle *lander = FindCalamity(CALSUB_LANDER);
	ASSERT_NE(lander, nullptr);
	ASSERT_GE(TickCalamitiesUntil(60000, [&] { return lander->current_order.destination == 2; }), 0);
	// Copied now, since the lander's record is gone by the time the wreck is checked.
	const TileIndex landed = lander->tile;
	EXPECT_TRUE(TileY(landed) == 30 && TileX(landed) >= 20 && TileX(landed) <= 40) << TileX(landed) << "," << TileY(landed);
	// The landing spot can lie anywhere on the line, so the breakdown is expected only when the
	// train is in reach: 192 units, or twelve tiles, with both axes added together.
	if (std::abs(lander->x_pos - train->x_pos) + std::abs(lander->y_pos - train->y_pos) <= 192) {
		EXPECT_EQ(train->breakdown_state, 5);
		EXPECT_EQ(train->breakdown_wait, 240);
	}
	EXPECT_EQ(CountNews(STR_B050_STRANGE_CRAFT_LANDS_ON), 1u) << "no town on this map";
	Vehicle *interceptor = FindCalamity(CALSUB_INTERCEPTOR);
	ASSERT_NE(interceptor, nullptr);
	// The interceptor knows its target only by pool index, so the slot may hold something else by
	// the time it arrives; the next test covers that.
	EXPECT_EQ(interceptor->u.calamity.working_value, lander->index);
	ASSERT_GE(TickCalamitiesUntil(60000, [&] { return FindCalamity(CALSUB_LANDER) == nullptr; }), 0);
	uint cleared = 0;
	for (uint x = 20; x <= 40; x++)
		if (!IsTileType(s.Tile(x, 30), MP_RAILWAY)) cleared++;
	EXPECT_GE(cleared, 1u);
	EXPECT_LE(cleared, 6u) << "at most the six columns of the wreck";
	EXPECT_TRUE(IsTileType(s.Tile(TileX(landed), 30), MP_CLEAR) || TileX(landed) == 19);
	ASSERT_GE(TickCalamitiesUntil(5000, [] { return Calamities().empty(); }), 0) << "the interceptor leaves";
}

TEST_F(Disasters, AnInterceptorWhoseLanderIsGoneDoesNoHarm)
{
	// Lays track along the flight path, so there is something to lose if the interceptor strikes
	// anyway.
	ASSERT_TRUE(CommandSucceeded(Line(20, 30, 40, 30, TRACKDIR_ALONG_X_TO_SW)));
	// Builds the interceptor by hand from the special slots, the range the helpers tick and scan,
	// because a regular start would bring a lander first.
	Vehicle *w = ClaimEffectVehicleSlot();
	SetUpCalamityVehicle(w, 20 * 16, 30 * 16 + 8, 135, 5, CALSUB_INTERCEPTOR);
	/* Its stored lander index names a slot that is no lander (itself), then one past the pool. */
	w->u.calamity.working_value = w->index;
	ASSERT_GE(TickCalamitiesUntil(5000, [] { return Calamities().empty(); }), 0);
	Vehicle *x = ClaimEffectVehicleSlot();
	SetUpCalamityVehicle(x, 20 * 16, 30 * 16 + 8, 135, 5, CALSUB_INTERCEPTOR);
	x->u.calamity.working_value = 0xFFFF;
	ASSERT_GE(TickCalamitiesUntil(5000, [] { return Calamities().empty(); }), 0);
	// Checked after both flights, so damage done by either one shows here.
	for (uint t = 20; t <= 40; t++)
		EXPECT_TRUE(IsTileType(s.Tile(t, 30), MP_RAILWAY));
}

} // namespace

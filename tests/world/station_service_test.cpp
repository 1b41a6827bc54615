/** @file station_service_test.cpp Catchment, acceptance, ratings and the cargo producers hand to stations. */
#include "core/cargo_table.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/town.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "window/news.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/station_service.h"

#include <gtest/gtest.h>

#include <map>

using namespace corvane_test;

namespace {

/* Tiles that accept cargo as a test says: (tile, cargo) -> eighths. */
std::map<std::pair<TileIndex, uint>, uint16> _accepting;

// Adds to the counters instead of setting them, so that the tiles of one scan sum up. Cargos that
// the test did not list for the tile are left untouched.
void GetTileAcceptance_Test(TileIndex tile, uint16 *acceptance)
{
	for (uint c = 0; c < NUM_STATION_CARGO; c++) {
		auto it = _accepting.find({tile, c});
		if (it != _accepting.end()) acceptance[c] += it->second;
	}
}

/** A flat world whose clear tiles accept what the test puts into _accepting, and stations placed by hand. */
struct StationWorld {
	Scenario s;
	FakeTileType clear;
	Owner company;

	StationWorld()
	{
		// The map is a global and would otherwise carry the entries of an earlier test into this
		// world.
		_accepting.clear();
		clear.procs.get_tile_acceptance = GetTileAcceptance_Test;
		s.SetTileType(MP_CLEAR, &clear.procs);
		company = s.AddCompany();
		// Tests switch these two settings, so each new world puts them back to the same starting
		// point.
		_patch_settings.modified_catchment = true;
		_patch_settings.selectgoods = false;
	}

	// Takes the first free slot of the pool and adds a block whenever the search reaches the end,
	// so the loop leaves only through the return. The station has no parts and no tiles yet;
	// callers add those.
	Station *NewStation(uint x, uint y)
	{
		for (uint i = 0;; i++) {
			if (i >= GetStationPoolSize()) AddPoolBlock(&_Station_pool);
			Station *st = GetStation(i);
			if (IsValidStation(st)) continue;
			st->base_tile = TileXY(x, y);
			st->owner = company;
			st->periods_since_loading = st->periods_since_unloading = 255;
			for (GoodsEntry &ge : st->goods) {
				ge = GoodsEntry{};
				// INVALID_STATION marks an entry that has never had cargo. Rating updates and
				// adjustments pass over such an entry until a delivery or Rated gives it a source.
				ge.source_station = INVALID_STATION;
				// This rating is behind the 69 expected in many tests below: 100 * 175 / 256 = 68
				// by whole numbers, and 1 is added.
				ge.rating = 175;
				ge.last_age = 255;
			}
			return st;
		}
	}

	// Turns a map tile into part of the station. The owner is copied from the station at this
	// moment, so changing st->owner later does not change the tile.
	void StationTile(Station *st, uint x, uint y, StationGfx gfx)
	{
		TileIndex t = TileXY(x, y);
		SetTileType(t, MP_STATION);
		SetTileOwner(t, st->owner);
		// The scans find stations through their tiles, and this index leads from the tile back to
		// the station.
		_m[t].m2 = st->index;
		_m[t].m5 = gfx;
	}

	/** A one-tile rail platform along x. */
	Station *RailStation(uint x, uint y)
	{
		Station *st = NewStation(x, y);
		st->parts |= STATION_PART_RAIL;
		st->rail_tile = TileXY(x, y);
		st->rail_area_w = 1;
		st->rail_area_h = 1;
		StationTile(st, x, y, 0);
		return st;
	}

	// Claims the first free road stop, appends it to the station's list for its kind and marks the
	// tile. Calling it again for the same station extends the list instead of replacing its head.
	RoadStop *AddStop(Station *st, uint x, uint y, RoadStopKind kind)
	{
		RoadStop *rs = nullptr;
		for (uint i = 0; rs == nullptr; i++) {
			if (i >= _RoadStop_pool.total_items) AddPoolBlock(&_RoadStop_pool);
			if (!GetRoadStop(i)->in_use) rs = GetRoadStop(i);
		}
		rs->tile = TileXY(x, y);
		rs->in_use = 1;
		rs->bay_state = 3;
		rs->station = st->index;
		// Points at the link to be filled and not at a stop, so an empty list and a list with
		// stops are handled alike.
		RoadStop **head = kind == ROADSTOP_BUS ? &st->bus_stop_list : &st->truck_stop_list;
		while (*head != nullptr)
			head = &(*head)->next;
		*head = rs;
		st->parts |= kind == ROADSTOP_BUS ? STATION_PART_BUS : STATION_PART_TRUCK;
		StationTile(st, x, y, kind == ROADSTOP_BUS ? 0x47 : 0x43);
		return rs;
	}

	/** A station that has had cargo (so that it is rated) with this rating for the cargo. */
	static void Rated(Station *st, uint cargo, uint8 rating)
	{
		// Writes the rating directly, without the limit of 2 a step that an update keeps.
		st->goods[cargo].rating = rating;
		st->goods[cargo].source_station = st->index;
	}
};

// The low 12 bits of the word hold the waiting amount, so 4095 is the largest value.
uint Waiting(const Station *st, uint cargo)
{
	return st->goods[cargo].cargo_word & 0x0FFF;
}
// The top 4 bits hold the acceptance in eighths, from 0 to 15.
uint Acceptance(const Station *st, uint cargo)
{
	return st->goods[cargo].cargo_word >> 12;
}

} // namespace

TEST(StationCatchment, RadiusIsTheLargestOfTheParts)
{
	// Not used by name; its constructor sets the catchment setting that this test relies on.
	StationWorld w;
	struct Case {
		bool bus, truck, rail, dock;
		int airport; ///< -1 none
		uint radius;
	};
	// A bus or lorry stop reaches 3 tiles, rail 4 and a dock 5, while an airport depends on its
	// type, from 3 for type 15 to 10 for type 7. Parts do not add up: a bus stop, a dock and
	// airport 15 give 5, the reach of the dock.
	const Case cases[] = {
	    {false, false, false, false, -1, 0}, {true, false, false, false, -1, 3}, {false, true, false, false, -1, 3},
	    {true, false, true, false, -1, 4},   {false, false, true, true, -1, 5},  {false, false, false, false, 0, 4},
	    {false, false, false, false, 1, 5},  {false, false, false, false, 3, 6}, {false, false, false, false, 4, 8},
	    {false, false, false, false, 7, 10}, {true, false, false, true, 15, 5},  {false, false, false, false, 15, 3},
	    {false, false, true, false, 7, 10},  {false, false, false, true, 0, 5},
	};
	// One stop serves both lists, as it is there just to make them non-empty.
	RoadStop stop{};
	for (const Case &c : cases) {
		Station st{};
		st.bus_stop_list = c.bus ? &stop : nullptr;
		st.truck_stop_list = c.truck ? &stop : nullptr;
		// The tile numbers are arbitrary; 0 stands for a part the station does not have.
		st.rail_tile = c.rail ? 100 : 0;
		st.harbour_tile = c.dock ? 200 : 0;
		st.airfield_tile = c.airport >= 0 ? 300 : 0;
		st.airfield_type = c.airport >= 0 ? (uint8)c.airport : 0;
		EXPECT_EQ(StationCatchmentRadius(&st), c.radius) << c.bus << c.truck << c.rail << c.dock << " airport " << c.airport;
	}
}

TEST(StationCatchment, AcceptanceAroundTilesIsCutToTheMapAndSkipsStations)
{
	StationWorld w;
	Station *st = w.RailStation(2, 2);
	_accepting[{TileXY(0, 0), 3}] = 5;
	_accepting[{TileXY(6, 6), 3}] = 2;  // just outside radius 3 of (2, 2)
	_accepting[{TileXY(5, 5), 3}] = 1;  // just inside
	_accepting[{TileXY(2, 2), 3}] = 50; // the station tile itself: never counted
	// Left uninitialised on purpose of the check on counters[0] below: the scan has to clear the
	// array itself.
	uint16 counters[12];
	// Radius 3 round (2, 2) would run from -1 to 5 and is cut to 0 to 5. That takes in (0, 0) with
	// 5 and (5, 5) with 1, which makes the 6 expected below.
	GetAcceptanceAroundTiles(counters, st->rail_tile, 1, 1, 3);
	EXPECT_EQ(counters[3], 6);
	EXPECT_EQ(counters[0], 0);

	/* Production counts producers around the area, never inside it. */
	FakeTileType producing;
	// The tile at (2, 2) also offers cargo 4. If the inside of the area were scanned, counters[4]
	// would be 2 instead of 1.
	producing.procs.get_tile_production = [](TileIndex tile, uint8 *produced) {
		if (tile == TileXY(3, 3)) {
			produced[0] = 4;
			produced[1] = 7;
		} else if (tile == TileXY(4, 4)) {
			produced[1] = 7; // a second cargo after an invalid first counts nothing
		} else if (tile == TileXY(2, 2)) {
			produced[0] = 4;
		}
	};
	SetTileType(TileXY(3, 3), MP_TREES);
	SetTileType(TileXY(4, 4), MP_TREES);
	w.s.SetTileType(MP_TREES, &producing.procs);
	// Station tiles get the same producing handler, so (2, 2) is left out because of its place and
	// not for want of a producer.
	w.s.SetTileType(MP_STATION, &producing.procs);
	// Uses the array again with the acceptance totals still in it. Production counts tiles and not
	// amounts, hence the 1 for each cargo.
	GetProductionAroundTiles(counters, st->rail_tile, 1, 1, 4);
	EXPECT_EQ(counters[4], 1);
	EXPECT_EQ(counters[7], 1);
}

TEST(StationAcceptance, CappedAt15AndByTheKindOfParts)
{
	StationWorld w;
	Station *rail = w.RailStation(10, 10);
	Station *bus = w.NewStation(30, 10);
	w.AddStop(bus, 30, 10, ROADSTOP_BUS);
	Station *lorry = w.NewStation(50, 10);
	w.AddStop(lorry, 50, 10, ROADSTOP_TRUCK);
	Station *buoy = w.NewStation(10, 40);
	buoy->vehicle_kinds_seen = BUOY_MARK;
	buoy->parts = STATION_PART_DOCK;
	buoy->harbour_tile = TileXY(10, 40);
	w.StationTile(buoy, 10, 40, 0x52);
	// Puts the same tiles beside the three stations: 3 * 6 = 18 eighths of cargo 0, stored as 15,
	// and 3 * 3 = 9 of cargo 5. Differences in the results then come from the kind of station
	// alone.
	for (uint x : {10u, 30u, 50u}) {
		for (uint dx = 1; dx <= 3; dx++) {
			_accepting[{TileXY(x + dx, 11), 0}] = 6; // 18 in all
			_accepting[{TileXY(x + dx, 12), 5}] = 3; // 9
		}
	}
	// Enough for acceptance right beside the buoy, which must still accept nothing.
	_accepting[{TileXY(11, 40), 0}] = 8;

	for (Station *st : {rail, bus, lorry, buoy})
		RefreshStationAcceptance(st, false);
	EXPECT_EQ(Acceptance(rail, 0), 15u);
	EXPECT_EQ(Acceptance(rail, 5), 9u);
	// A cargo enters the mask from 8 eighths on, so both 15 and 9 qualify.
	EXPECT_EQ(StationAcceptanceMask(rail), (1u << 0) | (1u << 5));
	// A bus stop without other parts takes cargo 0 but not cargo 5; the lorry stop below is the
	// reverse.
	EXPECT_EQ(StationAcceptanceMask(bus), 1u << 0);
	EXPECT_EQ(Acceptance(lorry, 0), 0u);
	EXPECT_EQ(StationAcceptanceMask(lorry), 1u << 5);
	EXPECT_EQ(StationAcceptanceMask(buoy), 0u);

	/* Acceptance lives in the high nibble; the waiting cargo beside it stays. */
	ClearNewsRing();
	// The amount fits in the low 12 bits, so or-ing it in leaves the acceptance nibble at 9.
	rail->goods[5].cargo_word |= 1234;
	// Takes away 3 of the 9 eighths. The 6 left are stored, but fall below the 8 needed to accept
	// the cargo.
	_accepting[{TileXY(11, 12), 5}] = 0;
	RefreshStationAcceptance(rail, true);
	EXPECT_EQ(Acceptance(rail, 5), 6u);
	EXPECT_EQ(Waiting(rail, 5), 1234u);
	EXPECT_EQ(StationAcceptanceMask(rail), 1u << 0);
	// Asserted before the ring is read, because the latest item means nothing when no news was
	// made.
	ASSERT_EQ(_total_news, 1u);
	const NewsEntry &item = _news_ring[_latest_news];
	EXPECT_EQ(item.string, STR_301E_NO_LONGER_ACCEPTS);
	EXPECT_EQ(item.params[0], rail->index);
	EXPECT_EQ(item.params[1], _cargoc[5].name);
	EXPECT_EQ(item.data_a, rail->base_tile);
	EXPECT_EQ(item.topic, NEWS_TOPIC_ACCEPTANCE_CHANGE);

	/* Two cargos at once take the two-name text; a rival's station makes no news. */
	_accepting[{TileXY(11, 12), 5}] = 3;
	// Cargo 5 climbs back to 9 and cargo 7 reaches exactly 8, so two cargos change in one refresh
	// and share one news item.
	_accepting[{TileXY(11, 13), 7}] = 8;
	RefreshStationAcceptance(rail, true);
	ASSERT_EQ(_total_news, 2u);
	EXPECT_EQ(_news_ring[_latest_news].string, STR_3020_NOW_ACCEPTS + 1);
	// The higher cargo number comes first in the item: 7, then 5.
	EXPECT_EQ(_news_ring[_latest_news].params[1], _cargoc[7].name);
	EXPECT_EQ(_news_ring[_latest_news].params[2], _cargoc[5].name);
	// The change of owner comes before cargo 7 is withdrawn, so the acceptance does change and the
	// news count alone must stand still.
	rail->owner = (Owner)(w.company + 1);
	_accepting[{TileXY(11, 13), 7}] = 0;
	RefreshStationAcceptance(rail, true);
	EXPECT_EQ(StationAcceptanceMask(rail), (1u << 0) | (1u << 5));
	EXPECT_EQ(_total_news, 2u);
}

TEST(StationAcceptance, RadiusFollowsTheCatchmentSetting)
{
	StationWorld w;
	Station *st = w.NewStation(20, 20);
	w.AddStop(st, 20, 20, ROADSTOP_BUS);
	// With the setting on, the radius of 3 ends at x = 23. With it off, the radius is 4 and just
	// takes in this tile.
	_accepting[{TileXY(24, 20), 0}] = 8; // 4 tiles off: beyond a bus stop's 3
	RefreshStationAcceptance(st, false);
	EXPECT_EQ(Acceptance(st, 0), 0u);
	_patch_settings.modified_catchment = false;
	RefreshStationAcceptance(st, false);
	EXPECT_EQ(Acceptance(st, 0), 8u);
}

namespace {

/** What the rating update aims at, before it moves at most 2 towards it. */
struct RatingCase {
	// The pickup value is the one before the update, which adds 1 before using it: a case with 6
	// is rated as 7.
	uint8 last_speed, last_age, pickup;
	bool ship, statue;
	uint waiting;
	int target;
};

} // namespace

TEST(StationRating, MovesAtMostTwoTowardsTheTarget)
{
	// Targets are sums. Vehicle age 0, 1 or 2 adds 33, 20 or 10, and a statue adds 26. The waiting
	// cargo gives 40 when there is none, 30 at 101, 10 at 301, 0 at 601, -35 at 1001 and -90 at
	// 1501. The last case comes to 130 + 40 + 42 + 33 + 26 = 271 and is cut to 255.
	const RatingCase cases[] = {
	    {0, 255, 0, false, false, 0, 170},   // pickup 1: 130, nothing waiting: 40
	    {85, 255, 0, false, false, 0, 170},  // speed 85 adds nothing yet
	    {255, 255, 0, false, false, 0, 212}, // (255 - 85) / 4 = 42
	    {0, 0, 0, false, false, 0, 203},     // a new vehicle
	    {0, 1, 0, false, false, 0, 190},     {0, 2, 0, false, false, 0, 180},     {0, 3, 0, false, false, 0, 170},
	    {0, 255, 6, false, false, 0, 90},  // pickup 7: 50
	    {0, 255, 5, false, false, 0, 135}, // pickup 6: 95
	    {0, 255, 12, false, false, 0, 65}, // 13: 25
	    {0, 255, 21, false, false, 0, 40}, // 22: nothing
	    {0, 255, 21, true, false, 0, 135}, // a ship's 22 counts as 5
	    {0, 255, 0, false, true, 0, 196},  // a statue
	    {0, 255, 0, false, false, 101, 160}, {0, 255, 0, false, false, 301, 140}, {0, 255, 0, false, false, 601, 130},
	    {0, 255, 0, false, false, 1001, 95}, {0, 255, 0, false, false, 1501, 40}, {0, 255, 254, false, false, 1501, 0}, // clamped at 0
	    {255, 0, 0, false, true, 0, 255},                                                                               // clamped at 255
	};
	for (const RatingCase &c : cases) {
		// Starts 1 and 5 away on both sides. For a target of 170, 169 must land on it without
		// overshooting, while 165 may get no further than 167 and 175 no further than 173.
		for (int start : {c.target - 1, c.target + 1, c.target - 5, c.target + 5}) {
			if (start < 0 || start > 255) continue;
			StationWorld w;
			Town town{};
			Station *st = w.RailStation(10, 10);
			st->town = &town;
			// One bit for each company, so the statue has to belong to the owner of the station.
			if (c.statue) town.statue_companies = (uint8)(1u << st->owner);
			st->last_vehicle_kind = c.ship ? VEH_Ship : VEH_Train;
			GoodsEntry &ge = st->goods[2];
			ge.source_station = st->index;
			ge.last_speed = c.last_speed;
			ge.last_age = c.last_age;
			ge.periods_since_pickup = c.pickup;
			ge.cargo_word = (uint16)c.waiting;
			ge.rating = (uint8)start;
			UpdateStationRating(st);
			int expected = start + std::clamp(c.target - start, -2, 2);
			EXPECT_EQ(ge.rating, expected) << "target " << c.target << " from " << start;
			EXPECT_EQ(ge.periods_since_pickup, c.pickup + 1);
			// Entry 3 still has INVALID_STATION as its source and so keeps its starting 175.
			EXPECT_EQ(st->goods[3].rating, 175) << "an entry that never had cargo is not rated";
			// The town is a local of this loop, while the station stays in the pool, so the
			// pointer must not outlast it.
			st->town = nullptr;
		}
	}
}

// Runs the update, then seeds the generator alike and repeats the draws by hand. The results match
// only if the update draws the same number of times and in the same order.
TEST(StationRating, PoorRatingDecaysTheWaitingCargoInDrawOrder)
{
	struct Case {
		uint8 rating;
		uint waiting;
	};
	for (Case c : {Case{60, 500}, Case{60, 300}, Case{60, 150}, Case{100, 150}, Case{100, 0}, Case{200, 900}}) {
		StationWorld w;
		Station *st = w.RailStation(10, 10);
		GoodsEntry &ge = st->goods[0];
		ge.source_station = st->index;
		// So long without a pickup adds nothing to the rating, which keeps the targets low:
		// ratings of 60, 100 and 200 drop by 2 in this update.
		ge.periods_since_pickup = 200;
		ge.cargo_word = (uint16)(0xA000 | c.waiting);
		ge.rating = c.rating;
		// Seeded after the world is built, so that random numbers drawn during setup cannot shift
		// the sequence.
		SeedGameRandom(777);
		UpdateStationRating(st);

		/* The same draws by hand. */
		SeedGameRandom(777);
		// Taken after the update, since the decay works with the rating just moved: a start of 60
		// is tested as 58.
		int rating = ge.rating;
		int wait = (int)c.waiting;
		// This draw happens only for a rating of at most 64 and at least 200 waiting. It takes 1
		// to 8 from 300 and 1 to 32 from 500; in other cases no number may be used up.
		if (rating <= 64 && wait >= 200) wait -= (int)(NextGameRandom() & (wait < 400 ? 7 : 31)) + 1;
		if (rating <= 127 && wait != 0) {
			// A single number serves two purposes: its low 7 bits decide whether cargo is lost,
			// more often the lower the rating, and bits 8 and 9 give a loss of 1 to 4. The amount
			// stops at 0.
			uint32 v = NextGameRandom();
			if ((int)(v & 0x7F) >= rating) wait = std::max(wait - (int)((v >> 8) & 3) - 1, 0);
		}
		EXPECT_EQ(Waiting(st, 0), (uint)wait) << (int)c.rating << " " << c.waiting;
		EXPECT_EQ(Acceptance(st, 0), 0xAu) << "the acceptance nibble stays";
		// A plain check beside the hand calculation: a good rating loses nothing, and nothing
		// waiting stays nothing.
		if (c.rating > 127 || c.waiting == 0) {
			EXPECT_EQ(Waiting(st, 0), c.waiting);
		}
	}
}

TEST(StationRating, EveryStationIsRatedOnceIn185TicksAndEmptyOnesGo)
{
	StationWorld w;
	Station *a = w.RailStation(10, 10);
	Station *gone = w.NewStation(30, 30);
	// Only a rated cargo has its pickup counter moved, and the loop below counts updates by
	// watching that counter.
	StationWorld::Rated(a, 0, 100);
	a->goods[0].periods_since_pickup = 0;
	// Starts the round at slot 0, so that the tick number tells which slot is being visited.
	_station_tick_index = 0;
	uint updates = 0;
	const uint pool = GetStationPoolSize();
	// Each tick visits one slot of the pool, so 8 * pool ticks visit each station eight times.
	for (uint tick = 0; tick < 8 * pool; tick++) {
		uint8 before = a->goods[0].periods_since_pickup;
		RunStationsTick();
		if (a->goods[0].periods_since_pickup != before) updates++;
		// Visits to this slot fall on gone->index plus multiples of the pool size; with 6 full
		// rounds before it, this is the seventh. The station has no parts and goes on the eighth.
		if (tick == 6 * pool + gone->index) {
			EXPECT_TRUE(IsValidStation(gone)) << "seven visits keep it";
		}
	}
	// Whole division: a rating period that has begun but not ended by the last tick gives no
	// update.
	EXPECT_EQ(updates, 8 * pool / STATION_RATING_TICKS);
	EXPECT_FALSE(IsValidStation(gone));
	EXPECT_TRUE(IsValidStation(a));
}

TEST(MoveGoodsToStation, OneStationGetsItsRatedShare)
{
	StationWorld w;
	Station *st = w.RailStation(10, 20);
	EXPECT_EQ(MoveGoodsToStation(TileXY(11, 22), 2, 2, 0, 100), 69u);
	EXPECT_EQ(Waiting(st, 0), 69u);
	// The first delivery replaces INVALID_STATION, and from then on the cargo is rated.
	EXPECT_EQ(st->goods[0].source_station, st->index);

	/* A rating of 0 takes nothing, nor does a station no vehicle loaded the cargo from when selectgoods is on. */
	st->goods[1].rating = 0;
	EXPECT_EQ(MoveGoodsToStation(TileXY(11, 22), 2, 2, 1, 100), 0u);
	_patch_settings.selectgoods = true;
	EXPECT_EQ(MoveGoodsToStation(TileXY(11, 22), 2, 2, 0, 100), 0u);
	// A last speed other than 0 is what shows that a vehicle has loaded this cargo here.
	st->goods[0].last_speed = 40;
	EXPECT_EQ(MoveGoodsToStation(TileXY(11, 22), 2, 2, 0, 100), 69u);
}

TEST(MoveGoodsToStation, FullStationStillCountsTheCargo)
{
	StationWorld w;
	Station *st = w.RailStation(10, 20);
	// Room for 5 more. 4090 + 69 would be 4159, past the 12 bits, so the amount has to stop at
	// 4095 and not carry into the acceptance of 8 above it.
	st->goods[4].cargo_word = 0x8000 | 4090;
	EXPECT_EQ(MoveGoodsToStation(TileXY(11, 22), 1, 1, 4, 100), 69u);
	EXPECT_EQ(Waiting(st, 4), 4095u);
	EXPECT_EQ(Acceptance(st, 4), 8u);
}

TEST(MoveGoodsToStation, TwoStationsSplitByRating)
{
	struct Case {
		uint8 first, second; ///< ratings in scan order
		uint amount;
		// Both 0 means that the case has no recorded amounts and is checked against the
		// calculation below alone.
		uint got_first, got_second; ///< what the station met first and the one met second receive
	};
	const Case cases[] = {
	    /* Equal ratings: the one met later takes first place and the larger share. */
	    {200, 200, 100, 13, 53}, // t = 200 * 101 / 300 = 67 -> 67 * 200 / 256 + 1 = 53; rest 33 * 100 / 256 + 1 = 13
	    {250, 100, 100, 0, 0},
	    {100, 250, 100, 0, 0},
	    {1, 1, 10, 1, 1}, // half of 1 is 0: t = 11, the later station gets 1 and the earlier 1 more
	};
	for (const Case &c : cases) {
		StationWorld w;
		Station *a = w.RailStation(10, 20); // met first: row 20 comes before row 24
		Station *b = w.RailStation(10, 24);
		a->goods[0].rating = c.first;
		b->goods[0].rating = c.second;
		uint moved = MoveGoodsToStation(TileXY(11, 22), 1, 1, 0, c.amount);

		/* The split by hand. */
		uint best = std::max(c.first, c.second), second = std::min(c.first, c.second) / 2;
		// On equal ratings b, the later one in the scan, takes first place.
		Station *st1 = c.second >= c.first ? b : a;
		Station *st2 = st1 == a ? b : a;
		uint amount = c.amount, to1 = 0, to2 = 0;
		// The better station's part of the cargo, with the other rating halved. For 250 and 100
		// that is 250 * 101 / 300 = 84. The better one then receives 84 * 250 / 256 + 1 = 83 and
		// the other 16 * 50 / 256 + 1 = 4.
		uint t = best * (amount + 1) / (best + second);
		if (t != 0) {
			to1 = t * best / 256 + 1;
			// Unsigned, so with 10 to share and t = 11 it wraps to a large number that is not 0.
			// The halved rating is 0 in that case, so the product below is 0 and the second
			// station receives just the added 1.
			amount -= t;
		}
		if (amount != 0) to2 = amount * second / 256 + 1;
		EXPECT_EQ(Waiting(st1, 0), to1) << (int)c.first << "/" << (int)c.second;
		EXPECT_EQ(Waiting(st2, 0), to2) << (int)c.first << "/" << (int)c.second;
		EXPECT_EQ(moved, to1 + to2);
		if (c.got_first != 0 || c.got_second != 0) {
			EXPECT_EQ(Waiting(a, 0), c.got_first);
			EXPECT_EQ(Waiting(b, 0), c.got_second);
		}
	}
}

TEST(MoveGoodsToStation, OnlyStationsThatServeTheCargoWithinTheirCatchment)
{
	StationWorld w;
	Station *bus = w.NewStation(20, 20);
	w.AddStop(bus, 20, 20, ROADSTOP_BUS);
	Station *lorry = w.NewStation(20, 30);
	w.AddStop(lorry, 20, 30, ROADSTOP_TRUCK);
	// The buoy lies close to the producer, so its 0 below comes from being a buoy and not from
	// distance.
	Station *buoy = w.NewStation(24, 24);
	buoy->vehicle_kinds_seen = BUOY_MARK;
	buoy->parts = STATION_PART_DOCK;
	w.StationTile(buoy, 24, 24, 0x52);

	/* Producer at (21..22, 23..24): the bus stop is 3 rows off, the lorry stop 6. */
	EXPECT_EQ(MoveGoodsToStation(TileXY(21, 23), 2, 2, 0, 100), 69u);
	EXPECT_EQ(Waiting(bus, 0), 69u);
	EXPECT_EQ(Waiting(lorry, 0), 0u);
	EXPECT_EQ(Waiting(buoy, 0), 0u);
	EXPECT_EQ(MoveGoodsToStation(TileXY(21, 23), 2, 2, 6, 100), 0u) << "the lorry stop is beyond its radius of 3";
	// Rows 26 and 27 now: the nearer one is 3 from the lorry stop at row 30, while the bus stop at
	// row 20 is 6 away.
	EXPECT_EQ(MoveGoodsToStation(TileXY(21, 26), 2, 2, 6, 100), 69u);
	EXPECT_EQ(Waiting(lorry, 6), 69u);
	EXPECT_EQ(Waiting(bus, 6), 0u) << "a bus stop takes no goods";

	/* Exclusive rights of another company shut a station out. */
	Town town{};
	// The rights count while months remain, and shut out stations of other companies in this town.
	// The station's own company still gets its share below.
	town.exclusive_months = 3;
	town.exclusive_company = (uint8)(w.company + 1);
	bus->town = &town;
	EXPECT_EQ(MoveGoodsToStation(TileXY(21, 23), 2, 2, 0, 100), 0u);
	town.exclusive_company = w.company;
	EXPECT_EQ(MoveGoodsToStation(TileXY(21, 23), 2, 2, 0, 100), 69u);
	bus->town = nullptr;

	/* Without the modified catchment everything within 4 tiles counts. */
	_patch_settings.modified_catchment = false;
	// Row 26 is 4 from the lorry stop: too far for its own radius of 3, but within the fixed 4.
	EXPECT_EQ(MoveGoodsToStation(TileXY(21, 26), 1, 1, 6, 100), 69u);
	EXPECT_EQ(MoveGoodsToStation(TileXY(21, 25), 1, 1, 6, 100), 0u) << "the lorry stop is 5 rows off";
}

TEST(MoveGoodsToStation, TheScanStaysOnTheMap)
{
	StationWorld w;
	/* A station at the far side of the map: a scan that wrapped round the edge would feed it. */
	Station *far = w.RailStation(MapMaxX() - 2, 2);
	// Within 4 tiles of both producers below, so the 69 shows that the scan was cut at the edge
	// and not given up.
	Station *near = w.RailStation(3, 2);
	_patch_settings.modified_catchment = false;
	EXPECT_EQ(MoveGoodsToStation(TileXY(0, 2), 1, 1, 0, 100), 69u);
	EXPECT_EQ(Waiting(near, 0), 69u);
	EXPECT_EQ(Waiting(far, 0), 0u);
	// Here the scan would also start above row 0, so the upper edge is tried along with the left
	// one.
	EXPECT_EQ(MoveGoodsToStation(TileXY(1, 0), 1, 1, 0, 100), 69u);
	EXPECT_EQ(Waiting(far, 0), 0u);
}

TEST(StationRating, AdjustNearChangesTheOwnersRatedCargoWithinTheRadius)
{
	StationWorld w;
	Station *close = w.RailStation(10, 10);
	// 5 + 5 = 10 is exactly the radius and still counts; the next station, one tile further along
	// x, is at 11 and does not.
	Station *edge = w.RailStation(15, 15); // Manhattan 10
	Station *far = w.RailStation(16, 15);
	Station *rival = w.RailStation(11, 10);
	// One tile from the centre, so nothing but its owner keeps it out.
	rival->owner = (Owner)(w.company + 1);
	for (Station *st : {close, edge, far, rival})
		StationWorld::Rated(st, 0, 100);
	// Close to the top, so that adding 20 has to stop at 255 instead of wrapping to 14.
	StationWorld::Rated(close, 1, 250);
	AdjustStationRatingsNear(TileXY(10, 10), w.company, 20, 10);
	EXPECT_EQ(close->goods[0].rating, 120);
	EXPECT_EQ(close->goods[1].rating, 255);
	EXPECT_EQ(close->goods[2].rating, 175) << "no cargo yet, no change";
	EXPECT_EQ(edge->goods[0].rating, 120);
	EXPECT_EQ(far->goods[0].rating, 100);
	EXPECT_EQ(rival->goods[0].rating, 100);
	// The opposite limit: 120 - 160 stops at 0, while cargo 1 goes from 255 to 95.
	AdjustStationRatingsNear(TileXY(10, 10), w.company, -160, 10);
	EXPECT_EQ(close->goods[0].rating, 0);
	EXPECT_EQ(close->goods[1].rating, 95);
}

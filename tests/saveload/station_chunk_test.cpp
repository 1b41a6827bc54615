/** @file station_chunk_test.cpp Stations and road stops in savegames: STNS and ROAD now and in old forms, and the checks after loading. */
#include "sl_harness.h"

#include "support/scenario.h"

#include "world/station.h"
#include "world/station_map.h"

#include <gtest/gtest.h>

#include <functional>

using sl_test::Bytes;

namespace {

const SlChunkDesc *const _station_lists[] = {_station_chunk_handlers, nullptr};

// Resets the whole tile first, so nothing of an earlier use remains. The type goes into the upper
// four bits of type_and_height, which leaves the height at 0.
void PutStationTile(TileIndex t, uint16 station, StationGfx gfx)
{
	_m[t] = MapTile{};
	_m[t].type_and_height = MP_STATION << 4;
	_m[t].m1 = 0;
	_m[t].m2 = station;
	_m[t].m5 = gfx;
}

/** A station with a platform, two bus stops and a lorry stop, records and tiles in step. */
Station *MakeBusyStation(corvane_test::Scenario &s)
{
	// In a fresh scenario this is station 0, the index the tests look up after loading. The
	// platform covers x 10 to 12 at y 10 and the stops x 10 to 12 at y 12; tests that damage or
	// check single tiles rely on these places.
	Station *st = ObtainStation();
	SetUpNewStation(st, s.Tile(10, 10));
	st->owner = 0;
	st->name_string = 0x6007;
	st->parts = STATION_PART_RAIL | STATION_PART_BUS | STATION_PART_TRUCK;
	st->rail_tile = s.Tile(10, 10);
	st->rail_area_w = 3;
	st->rail_area_h = 1;
	for (uint x = 10; x < 13; x++)
		PutStationTile(s.Tile(x, 10), st->index, 2);
	st->built_on = 712345;
	st->airfield_blocks = 0x12345678;
	st->goods[3].cargo_word = 0x8123;
	st->goods[3].source_station = 0x0102;
	st->goods[3].rating = 99;
	st->goods[3].transfer_credit = -5000;
	st->periods_since_loading = 7;
	RoadStop **link;
	for (uint i = 0; i < 3; i++) {
		bool bus = i < 2;
		RoadStop *prev = nullptr;
		// Finds the pointer the new stop must hang on, and the stop before it. For the second bus
		// stop that is the next field of the first one. The stop joins the list only when *link is
		// set below.
		FindRoadStopSpot(bus ? ROADSTOP_BUS : ROADSTOP_TRUCK, st, &link, &prev);
		RoadStop *rs = ObtainRoadStop();
		TileIndex t = s.Tile(10 + i, 12);
		SetUpRoadStop(rs, prev, t, st->index);
		*link = rs;
		PutStationTile(t, st->index, (bus ? GFX_BUS_BASE : GFX_TRUCK_BASE) + i);
	}
	st->bus_stop_list->bay_state = 1;
	return st;
}

} // namespace

TEST(StationChunk, StationsAndRoadStopsRoundTrip)
{
	corvane_test::Scenario s;
	MakeBusyStation(s);
	// The opposite extreme to the busy station: a buoy without an owner, whose only part is a
	// dock.
	Station *second = ObtainStation();
	SetUpNewStation(second, s.Tile(30, 30));
	second->owner = OWNER_NONE;
	second->parts = STATION_PART_DOCK;
	second->vehicle_kinds_seen = BUOY_MARK;
	second->harbour_tile = s.Tile(30, 30);
	PutStationTile(s.Tile(30, 30), second->index, GFX_BUOY);
	Bytes stream = sl_test::SaveChunks(_station_lists);

	// Empties the records but leaves the map tiles, which are not part of these chunks and which
	// CheckLoadedStations compares with the loaded records.
	ResetStations();
	ASSERT_EQ(sl_test::LoadChunks(stream, _station_lists), "");
	Station *st = GetStation(0);
	ASSERT_TRUE(IsValidStation(st));
	EXPECT_EQ(st->base_tile, s.Tile(10, 10));
	EXPECT_EQ(st->name_string, 0x6007);
	EXPECT_EQ(st->parts, STATION_PART_RAIL | STATION_PART_BUS | STATION_PART_TRUCK);
	EXPECT_EQ(st->rail_area_w, 3);
	EXPECT_EQ(st->built_on, 712345);
	EXPECT_EQ(st->airfield_blocks, 0x12345678u);
	EXPECT_EQ(st->goods[3].cargo_word, 0x8123);
	EXPECT_EQ(st->goods[3].source_station, 0x0102);
	EXPECT_EQ(st->goods[3].rating, 99);
	EXPECT_EQ(st->goods[3].transfer_credit, -5000);
	EXPECT_EQ(st->goods[4].source_station, INVALID_STATION);
	EXPECT_EQ(st->periods_since_loading, 7);
	ASSERT_EQ(GetNumRoadStopsInStation(st, ROADSTOP_BUS), 2u);
	ASSERT_EQ(GetNumRoadStopsInStation(st, ROADSTOP_TRUCK), 1u);
	EXPECT_EQ(st->bus_stop_list->tile, s.Tile(10, 12));
	EXPECT_EQ(st->bus_stop_list->bay_state, 1);
	EXPECT_EQ(st->bus_stop_list->next->prev, st->bus_stop_list);
	EXPECT_EQ(st->truck_stop_list->tile, s.Tile(12, 12));
	EXPECT_EQ(GetStation(1)->vehicle_kinds_seen, BUOY_MARK);
	EXPECT_EQ(CheckLoadedStations(), nullptr);
	// The rectangle is worked out again from the parts: x 10 to 12 spans platform and stops, and
	// the bottom edge 12 is the row of the stops.
	RebuildStationsAfterLoad();
	EXPECT_EQ(st->rect.left, 10);
	EXPECT_EQ(st->rect.right, 12);
	EXPECT_EQ(st->rect.bottom, 12);
	EXPECT_TRUE(StationRect_IsVoid(&GetStation(1)->rect) == false);
}

TEST(StationChunk, OldFilesPackTheAreaAndKeepOneStopOfEachKind)
{
	corvane_test::Scenario s;
	/* A platform along Y at (5,5), 4 long and 2 tracks wide, and two old stop tiles. */
	for (uint x = 5; x < 7; x++) {
		for (uint y = 5; y < 9; y++)
			PutStationTile(s.Tile(x, y), 0, 3);
	}
	PutStationTile(s.Tile(8, 5), 0, GFX_BUS_BASE);
	PutStationTile(s.Tile(8, 6), 0, GFX_TRUCK_BASE);
	// Numbers in the stream are big-endian, so the high byte goes first.
	auto u16 = [](Bytes &b, uint v) {
		b.push_back((byte)(v >> 8));
		b.push_back((byte)v);
	};
	Bytes e;
	// From here on the order and width of every field must match the version 5 record exactly,
	// because the stream carries no field names. Tile indices are still 16 bits wide in this form.
	u16(e, s.Tile(5, 5)); // base
	u16(e, s.Tile(8, 5)); // bus tile
	u16(e, s.Tile(8, 6)); // truck tile
	u16(e, s.Tile(5, 5)); // rail tile
	u16(e, 0);            // airport
	u16(e, 0);            // harbour
	u16(e, 0);            // town
	// The upper four bits hold the length and the lower four the tracks. As the tiles run along Y,
	// 0x42 must load as a width of 2 and a height of 4.
	e.push_back(0x42);    // length 4, 2 tracks
	e.push_back(0);       // the height: 0 tells the packed form
	u16(e, 0x6008);       // name
	u16(e, 0);            // vehicle kinds
	for (byte b : {255, 255, 0, 0, STATION_PART_RAIL | STATION_PART_BUS | STATION_PART_TRUCK, 0})
		e.push_back(b);
	e.push_back(0); // truck status
	e.push_back(0); // bus status
	for (byte b : {0, 0, 0, 9})
		e.push_back(b);       // airport blocks, u32
	u16(e, 0);                // filler
	u16(e, 0);                // filler
	u16(e, 1000);             // built on
	e.insert(e.end(), 32, 0); // reserved
	// Twelve cargo entries of 8 bytes each. Only entry 1 has a source, station 3; the one-byte 255
	// of the others has to become INVALID_STATION, not station 255.
	for (uint c = 0; c < 12; c++) {
		u16(e, c == 1 ? 0x0010 : 0);
		e.push_back(0);
		e.push_back(175);
		e.push_back(c == 1 ? 3 : 255); // source, one byte
		e.push_back(0);
		e.push_back(0);
		e.push_back(255);
	}
	Bytes body = {CHUNK_ARRAY};
	// The stored length counts itself as one more than the data. The record has 166 bytes, so len
	// is 167 and is written in the two-byte form as 0x80 0xA7; the 0 pushed after the record ends
	// the array.
	size_t len = e.size() + 1;
	body.push_back((byte)(0x80 | len >> 8));
	body.push_back((byte)len);
	body.insert(body.end(), e.begin(), e.end());
	body.push_back(0);
	ResetStations();
	ASSERT_EQ(sl_test::LoadChunks(sl_test::OneChunk("STNS", body), _station_lists, 5), "");
	Station *st = GetStation(0);
	ASSERT_TRUE(IsValidStation(st));
	EXPECT_EQ(st->rail_area_w, 2) << "along Y the tracks run across x";
	EXPECT_EQ(st->rail_area_h, 4);
	EXPECT_EQ(st->airfield_blocks, 9u);
	EXPECT_EQ(st->built_on, 1000);
	EXPECT_EQ(st->goods[1].source_station, 3);
	EXPECT_EQ(st->goods[0].source_station, INVALID_STATION);
	// No ROAD chunk was loaded, so both stops must have been made from the tile fields of the
	// station record. Their status bytes were 0, yet the new bus stop has a bay_state of 3.
	ASSERT_NE(st->bus_stop_list, nullptr);
	EXPECT_EQ(st->bus_stop_list->tile, s.Tile(8, 5));
	EXPECT_EQ(st->bus_stop_list->bay_state, 3);
	ASSERT_NE(st->truck_stop_list, nullptr);
	EXPECT_EQ(st->truck_stop_list->tile, s.Tile(8, 6));
	EXPECT_EQ(CheckLoadedStations(), nullptr);
}

TEST(StationChunk, BrokenStationsFailTheirLoad)
{
	// One way to break a sound station: damage changes either the map or the records, and error is
	// the full text the check must then return.
	struct Case {
		const char *what;
		std::function<void(corvane_test::Scenario &, Station *)> damage;
		const char *error;
	};
	// The first cases alter (11, 10), the middle tile of the platform. The looping list makes the
	// second bus stop point back to the first, so the check has to notice the loop rather than
	// follow it for ever.
	const Case cases[] = {
	    {"unknown graphics", [](corvane_test::Scenario &s, Station *) { _m[s.Tile(11, 10)].m5 = 0xA8; },
	     "a station tile of an unknown kind"},
	    {"a tile of no station", [](corvane_test::Scenario &s, Station *) { _m[s.Tile(11, 10)].m2 = 40; },
	     "a station tile belongs to no station"},
	    {"a design slot past the list", [](corvane_test::Scenario &s, Station *) { _m[s.Tile(11, 10)].m4 = 1; },
	     "a station tile names a design its station does not hold"},
	    {"rail type 9", [](corvane_test::Scenario &s, Station *) { _m[s.Tile(11, 10)].m3 = 9; }, "a station tile has an unknown rail type"},
	    {"a looping stop list", [](corvane_test::Scenario &, Station *st) { st->bus_stop_list->next->next = st->bus_stop_list; },
	     "a road stop list mixes stations or is broken"},
	    {"a stop of another station", [](corvane_test::Scenario &, Station *st) { st->bus_stop_list->next->station = 5; },
	     "a road stop list mixes stations or is broken"},
	    {"a stop tile missing from the list", [](corvane_test::Scenario &, Station *st) { st->truck_stop_list = nullptr; },
	     "a road stop tile is missing from its station's list"},
	    {"a stop off its tile", [](corvane_test::Scenario &s, Station *st) { st->truck_stop_list->tile = s.Tile(20, 20); },
	     "a road stop stands on no stop of its station"},
	    {"an owner past the table", [](corvane_test::Scenario &, Station *st) { st->owner = 30; }, "a station has an unknown owner"},
	    {"an unknown airport",
	     [](corvane_test::Scenario &, Station *st) {
		     // Both are needed: the part bit says there is an airport, and 12 is the type that
		     // must be refused.
		     st->parts |= STATION_PART_AIRPORT;
		     st->airfield_type = 12;
	     },
	     "a station has an unknown airport type"},
	    {"a rail area off the map", [](corvane_test::Scenario &, Station *st) { st->rail_area_w = 200; },
	     "a station's platforms lie off the map"},
	};
	for (const Case &k : cases) {
		SCOPED_TRACE(k.what);
		// A new scenario for each case, so no damage carries over to the next.
		corvane_test::Scenario s;
		Station *st = MakeBusyStation(s);
		// The station has to pass before it is damaged; otherwise the error below could have
		// another cause.
		ASSERT_EQ(CheckLoadedStations(), nullptr);
		k.damage(s, st);
		const char *err = CheckLoadedStations();
		ASSERT_NE(err, nullptr);
		EXPECT_STREQ(err, k.error);
	}
}

TEST(StationChunk, TooManyStationsIsALoadError)
{
	corvane_test::Scenario s;
	/* A reference to a road stop past the pool's limit. */
	Station *st = ObtainStation();
	SetUpNewStation(st, s.Tile(3, 3));
	st->owner = 0;
	// Not taken from the pool. The save writes only a reference made from its index, and loading
	// that reference must fail with a message when the pool cannot grow to 0xFFF0.
	RoadStop fake{};
	fake.index = 0xFFF0;
	st->bus_stop_list = &fake;
	Bytes stream = sl_test::SaveChunks(_station_lists);
	// The fake stop lives on this function's stack, so it is unhooked before the stations are
	// reset.
	st->bus_stop_list = nullptr;
	ResetStations();
	EXPECT_EQ(sl_test::LoadChunks(stream, _station_lists), "RoadStops: failed loading savegame: too many RoadStops");
}

TEST(StationChunk, DesignListsRoundTripAndOldSourcesReadAsNone)
{
	corvane_test::Scenario s;
	Station *st = ObtainStation();
	SetUpNewStation(st, s.Tile(4, 4));
	st->owner = 1;
	// The count and the array length must agree. Slot 0 stays zeroed, and slot 1 carries the
	// values that are checked after loading.
	st->spec_count = 2;
	st->spec_list = new StationSpecRef[2]{};
	st->spec_list[1].grfid = 0x12345678;
	st->spec_list[1].localidx = 7;
	Bytes stream = sl_test::SaveChunks(_station_lists);
	ResetStations();
	ASSERT_EQ(sl_test::LoadChunks(stream, _station_lists), "");
	// Fetched again, since the reset and the load have replaced the record the old pointer was
	// obtained for.
	st = GetStation(0);
	ASSERT_EQ(st->spec_count, 2);
	ASSERT_NE(st->spec_list, nullptr);
	EXPECT_EQ(st->spec_list[1].grfid, 0x12345678u);
	EXPECT_EQ(st->spec_list[1].localidx, 7);
	/* Without the extension the design is not found, and its tiles draw the default. */
	RebuildStationsAfterLoad();
	EXPECT_EQ(st->spec_list[1].spec, nullptr);
}

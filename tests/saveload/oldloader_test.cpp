/** @file oldloader_test.cpp The loader of the base game's old savegames: the run-length code, the tables, the fix-ups and bad files. */
#include "old_writer.h"

#include "core/date.h"
#include "core/game_frame.h"
#include "core/map.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/saveload/oldloader.h"
#include "core/saveload/saveload.h"
#include "economy/economy.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/spritecache.h"
#include "strings/strings.h"
#include "support/fake_sprites.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/misc_gui.h"
#include "world/depot.h"
#include "world/station.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

using old_test::OldFile;
using old_test::OldImage;

namespace {

/** Tiles of the old 256 x 256 map, whatever map the test process had before. */
constexpr uint OldTile(uint x, uint y)
{
	return y * 256 + x;
}

/** Decodes @p n bytes of @p coded through the loader's reader; "failed" when it ran out. */
std::vector<uint8> Decode(const std::vector<uint8> &coded, uint n, bool *failed)
{
	static std::vector<uint8> out;
	out.assign(n, 0);
	FILE *f = fmemopen(const_cast<uint8 *>(coded.data()), coded.size(), "rb");
	std::vector<LegacyReader> r(1);
	memset(&r[0], 0, sizeof(LegacyReader));
	r[0].file = f;
	/* One list: n U8 values into the buffer. */
	const LegacyFieldDesc list[] = {{2u << 8 | 2u << 16, n, out.data(), 0, nullptr}, {0, 0, nullptr, 0, nullptr}};
	bool ok = LoadChunk(&r[0], nullptr, list);
	*failed = !ok;
	EXPECT_EQ(r[0].total_read, ok ? n : r[0].total_read);
	fclose(f);
	return out;
}

TEST(OldLoaderReader, RunLengthCode)
{
	bool failed;
	/* 0x80 repeats the next byte 129 times, 0xFF twice. */
	auto d = Decode({0x80, 0xAB, 0xFF, 0xCD}, 131, &failed);
	EXPECT_FALSE(failed);
	EXPECT_EQ(std::count(d.begin(), d.begin() + 129, 0xAB), 129);
	EXPECT_EQ(d[129], 0xCD);
	EXPECT_EQ(d[130], 0xCD);

	/* 0x7F takes 128 literal bytes. */
	std::vector<uint8> lit = {0x7F};
	for (uint i = 0; i < 128; i++)
		lit.push_back((uint8)i);
	d = Decode(lit, 128, &failed);
	EXPECT_FALSE(failed);
	for (uint i = 0; i < 128; i++)
		EXPECT_EQ(d[i], i);

	/* A literal run across the end of the 4096-byte read buffer. */
	std::vector<uint8> across;
	for (uint i = 0; i < 4094; i++)
		across.push_back(i % 2 == 0 ? 0x00 : 0x11); // 2047 one-byte literals
	across.push_back(0x03);
	for (uint8 b : {1, 2, 3, 4})
		across.push_back(b);
	d = Decode(across, 2051, &failed);
	EXPECT_FALSE(failed);
	EXPECT_EQ(d[2046], 0x11);
	EXPECT_EQ(d[2047], 1);
	EXPECT_EQ(d[2050], 4);

	/* A repeated run whose header ends the read buffer and whose byte starts the next one. */
	std::vector<uint8> split = {0x01, 0x22, 0x33};
	for (uint i = 0; i < 2046; i++)
		split.insert(split.end(), {0x00, 0x11});
	ASSERT_EQ(split.size(), 4095u);
	split.insert(split.end(), {0xFE, 0x5A});
	d = Decode(split, 2051, &failed);
	EXPECT_FALSE(failed);
	EXPECT_EQ(d[0], 0x22);
	EXPECT_EQ(d[2047], 0x11);
	EXPECT_EQ(std::count(d.begin() + 2048, d.end(), 0x5A), 3);

	/* Reading past the end fails. */
	Decode({0x05, 1, 2}, 6, &failed);
	EXPECT_TRUE(failed);
}

TEST(OldLoaderReader, TheWriterRoundTripsThroughTheReader)
{
	std::vector<uint8> in;
	for (uint i = 0; i < 3000; i++)
		in.push_back(i % 700 < 300 ? 7 : (uint8)(i * 13));
	bool failed;
	EXPECT_EQ(Decode(old_test::EncodeRunLength(in), (uint)in.size(), &failed), in);
	EXPECT_FALSE(failed);
}

class OldLoader : public ::testing::Test {
  protected:
	void SetUp() override
	{
		corvane_test::ResetWindowsForTest();
		/* The towns' labels are formatted from the game's own pack. */
		static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
		ASSERT_TRUE(pack_loaded);
		_cursor_state.sprite = 0x7777;
		heap_generation = _sprite_heap_generation;
	}
	void TearDown() override
	{
		if (_sprite_heap_generation != heap_generation) {
			static corvane_test::FakeSprites cursor_sprite;
			InitSpriteHeap();
			cursor_sprite.AddBlock(0, 2, 2, 15);
		}
	}
	std::string Write(const std::string &name, const std::string &bytes)
	{
		std::string path = dir.File(name);
		FILE *f = fopen(path.c_str(), "wb");
		fwrite(bytes.data(), 1, bytes.size(), f);
		fclose(f);
		return path;
	}
	/** Only the loader, into a fresh world; the reason of a failure in *why. */
	bool LoadOnly(const std::string &bytes, const char **why = nullptr)
	{
		ResetGameWorld(0, 256, 256);
		return LoadOldFormatGame(Write("x.sv1", bytes).c_str(), why);
	}
	uint32 heap_generation = 0;
	corvane_test::TempDir dir;
	corvane_test::ScopedDataDir data_dir{CORVANE_GAME_DIR "/data/"};
};

/** One fixture with the cases the old game's tables need mending for. */
OldImage MendingFixture()
{
	OldImage img;
	/* A town, a station of it with a bus stop, a lorry stop and a platform on axis Y of 3 x 2. */
	img.U16(OldImage::Town(0), (uint16)OldTile(20, 20));
	size_t st = OldImage::Station(0);
	img.U16(st + 0, (uint16)OldTile(30, 30));
	img.U32(st + 2, OldImage::TownRef(0));
	img.U16(st + 6, (uint16)OldTile(31, 30));
	img.U16(st + 8, (uint16)OldTile(32, 30));
	img.U16(st + 10, (uint16)OldTile(30, 30));
	img.U8(st + 16, 3 << 3 | 2);
	img.U8(st + 127, 0); // owner
	img.U8(img.TypeHeight(OldTile(30, 30)), MP_STATION << 4);
	img.U8(img.M5(OldTile(30, 30)), 1);
	/* A road depot of the town in the fourth slot of the table. */
	img.U16(OldImage::Depot(3), (uint16)OldTile(25, 20));
	img.U32(OldImage::Depot(3) + 2, OldImage::TownRef(0));
	img.U8(img.TypeHeight(OldTile(25, 20)), MP_STREET << 4);
	img.U8(img.M5(OldTile(25, 20)), 0x21);
	/* The base game's fresh company money. */
	img.U32(OldImage::Company(0) + 16, 893288);
	/* Signals with m4 6, and plain rail whose m4 had stray high bits. */
	img.U8(img.TypeHeight(OldTile(40, 40)), MP_RAILWAY << 4);
	img.U8(img.M5(OldTile(40, 40)), 0x41);
	img.U8(OldImage::Pair(OldTile(40, 40)) + 1, 6);
	img.U8(img.TypeHeight(OldTile(41, 40)), MP_RAILWAY << 4);
	img.U8(img.M5(OldTile(41, 40)), 0x01);
	img.U8(OldImage::Pair(OldTile(41, 40)) + 1, 0x35);
	/* Three road vehicles' image bases; the payment rate kept negative. */
	const uint8 bases[] = {0xFF, 0x20, 0xFD};
	for (uint i = 0; i < 3; i++) {
		img.RoadVehicle(i, 116, 0);
		img.U8(OldImage::Vehicle(i) + 72, bases[i]);
	}
	img.U32(OldImage::PaymentRate(3), (uint32)-5000);
	/* Engine slots 27 and 54 with an age. */
	img.U16(img.Engine(27) + 4, 99);
	img.U16(img.Engine(54) + 4, 99);
	return img;
}

TEST_F(OldLoader, TheOldTablesAreMended)
{
	const char *why = nullptr;
	ASSERT_TRUE(LoadOnly(OldFile("Mended", MendingFixture()), &why)) << why;
	EXPECT_EQ(_players[0].money, 100000);
	EXPECT_EQ(_players[0].loan, 100000);
	EXPECT_EQ(_players[0].money64, 100000);
	EXPECT_EQ(GetVehicle(0)->image_base, 0xFE);
	EXPECT_EQ(GetVehicle(1)->image_base, 0x10);
	EXPECT_EQ(GetVehicle(2)->image_base, 0xFD);
	EXPECT_EQ(_m[OldTile(40, 40)].m4, 3);
	EXPECT_EQ(_m[OldTile(41, 40)].m4, 5);
	EXPECT_EQ(_delivery_rates[3], 5000);
	EXPECT_EQ(GetEngine(27)->age_months, 0xFFFF);
	EXPECT_EQ(GetEngine(54)->age_months, 99);
	const Depot *depot = GetPoolItem<Depot>(&_Depot_pool, 3);
	EXPECT_EQ(depot->tile, OldTile(25, 20));
	EXPECT_EQ(depot->town, GetTown(0)->index);
	EXPECT_EQ(GetPoolItem<Depot>(&_Depot_pool, 2)->tile, 0u);
	const Station *st = GetStation(0);
	ASSERT_TRUE(IsValidStation(st));
	EXPECT_EQ(st->town, GetTown(0));
	EXPECT_EQ(st->rail_area_w, 2);
	EXPECT_EQ(st->rail_area_h, 3);
	ASSERT_NE(st->bus_stop_list, nullptr);
	EXPECT_EQ(st->bus_stop_list->tile, OldTile(31, 30));
	EXPECT_EQ(st->bus_stop_list->bay_state, 3);
	ASSERT_NE(st->truck_stop_list, nullptr);
	EXPECT_EQ(st->truck_stop_list->tile, OldTile(32, 30));
	/* Vehicles without orders share nothing. */
	EXPECT_EQ(GetVehicle(0)->shared_next, nullptr);
	EXPECT_EQ(GetVehicle(1)->shared_prev, nullptr);
	EXPECT_EQ(_pause_counter, 2);
}

TEST_F(OldLoader, VehiclesOfTheSameOrdersShareThem)
{
	OldImage img;
	img.U16(OldImage::Order(0), 1); // a go-to order
	for (uint i = 0; i < 3; i++)
		img.RoadVehicle(i, 116, 0);
	img.U32(OldImage::Vehicle(0) + 6, OldImage::OrderRef(0));
	img.U32(OldImage::Vehicle(2) + 6, OldImage::OrderRef(0));
	ASSERT_TRUE(LoadOnly(OldFile("Shared", img)));
	EXPECT_EQ(GetVehicle(0)->orders, GetOrder(0));
	EXPECT_EQ(GetVehicle(0)->shared_next, GetVehicle(2));
	EXPECT_EQ(GetVehicle(2)->shared_prev, GetVehicle(0));
	EXPECT_EQ(GetVehicle(1)->shared_next, nullptr);
}

TEST_F(OldLoader, AMultiplierMovesTheLaterTables)
{
	OldImage img(4);
	img.RoadVehicle(3399, 116, 0);
	img.U16(img.Engine(54) + 4, 77);
	img.U16(img.Global(486818 + 34), 0); // the view's x
	const char *why = nullptr;
	ASSERT_TRUE(LoadOnly(OldFile("Four", img), &why)) << why;
	EXPECT_EQ(GetVehicle(3399)->type, VEH_Road);
	EXPECT_EQ(GetEngine(54)->age_months, 77);

	/* A file of one table that claims four ends before its last tables. */
	OldImage one;
	one.U8(OldImage::Pair(0), 4);
	EXPECT_FALSE(LoadOnly(OldFile("One", one)));
}

TEST_F(OldLoader, TheFluctuationCounterKeepsItsSign)
{
	/* A slump counts down below zero; every boom value fits in 15 bits. */
	struct Case {
		uint16 stored;
		int32 loaded;
		bool recession;
	} cases[] = {{0xFFFB, -5, true}, {0xFFF4, -12, true}, {0, 0, true}, {1, 1, false}, {567, 567, false}};
	for (const Case &c : cases) {
		OldImage img;
		img.U16(img.Global(486868), c.stored);
		const char *why = nullptr;
		ASSERT_TRUE(LoadOnly(OldFile("Fluct", img), &why)) << why;
		EXPECT_EQ(_economy.fluct, c.loaded) << c.stored;
		EXPECT_EQ(IsEconomyInRecession(), c.recession) << c.stored;
	}
}

TEST_F(OldLoader, BadFilesFailAndTheNextGoodOneLoads)
{
	OldImage good = MendingFixture();
	std::string file = OldFile("Good", good);
	const std::string bad_cases[] = {"truncated in the map layers",
	                                 "bad next part",
	                                 "chain loop",
	                                 "free next part",
	                                 "no town",
	                                 "depot of no town",
	                                 "bad order",
	                                 "vehicle type",
	                                 "engine",
	                                 "owner",
	                                 "cargo",
	                                 "station owner",
	                                 "rail type",
	                                 "industry type",
	                                 "multiplier",
	                                 "company colour",
	                                 "economy entries",
	                                 "share owner",
	                                 "facing",
	                                 "tick of the day",
	                                 "depot off its tile",
	                                 "empty rail area"};
	for (const std::string &c : bad_cases) {
		SCOPED_TRACE(c);
		OldImage img = MendingFixture();
		std::string bytes;
		if (c == "truncated in the map layers") {
			std::vector<uint8> coded = old_test::EncodeRunLength(std::vector<uint8>(img.data.begin(), img.data.begin() + 200000));
			bytes = OldFile("Cut", coded);
		} else {
			if (c == "bad next part") img.U16(OldImage::Vehicle(0) + 90, 850);
			if (c == "chain loop") {
				img.U16(OldImage::Vehicle(0) + 90, 1);
				img.U16(OldImage::Vehicle(1) + 90, 0);
			}
			if (c == "free next part") img.U16(OldImage::Vehicle(0) + 90, 5);
			if (c == "no town") img.U32(OldImage::Station(0) + 2, OldImage::TownRef(1));
			if (c == "depot of no town") img.U32(OldImage::Depot(3) + 2, OldImage::TownRef(1));
			if (c == "bad order") img.U32(OldImage::Vehicle(0) + 6, OldImage::OrderRef(5000));
			if (c == "vehicle type") img.U8(OldImage::Vehicle(0), 0x30);
			if (c == "engine") img.U16(OldImage::Vehicle(0) + 70, 256);
			if (c == "owner") img.U8(OldImage::Vehicle(0) + 37, 9);
			if (c == "cargo") img.U8(OldImage::Vehicle(0) + 57, 12);
			if (c == "station owner") img.U8(OldImage::Station(0) + 127, 8);
			if (c == "rail type") img.U8(img.Engine(3) + 26, 3);
			if (c == "industry type") {
				img.U16(OldImage::Industry(0), (uint16)OldTile(50, 50));
				img.U32(OldImage::Industry(0) + 2, OldImage::TownRef(0));
				img.U8(OldImage::Industry(0) + 38, 37);
			}
			if (c == "multiplier") img.U8(OldImage::Pair(0), 200);
			if (c == "company colour") img.U8(OldImage::Company(1) + 24, 16);
			if (c == "economy entries") img.U8(OldImage::Company(0) + 698, 25);
			if (c == "share owner") img.U8(OldImage::Company(0) + 935, 8);
			if (c == "facing") img.U8(OldImage::Vehicle(0) + 31, 8);
			if (c == "tick of the day") img.U16(2, DAY_TICKS);
			if (c == "depot off its tile") img.U16(OldImage::Depot(3), (uint16)OldTile(26, 20));
			if (c == "empty rail area") img.U8(OldImage::Station(0) + 16, 2);
			bytes = OldFile("Bad", img);
		}
		const char *why = nullptr;
		EXPECT_FALSE(LoadOnly(bytes, &why));
		EXPECT_NE(why, nullptr);
		EXPECT_TRUE(LoadOnly(file, &why)) << why;
	}
	/* Trailing bytes after the last layer are no harm. */
	EXPECT_TRUE(LoadOnly(file + std::string(100, '\x7F')));
}

TEST_F(OldLoader, AConvertedOldGameSavesAndLoadsBackEqual)
{
	OldImage img;
	img.U16(0, 12000);                         // the date, days from 1920
	img.U32(OldImage::Company(0) + 16, 54321); // money
	img.U16(OldImage::Town(0), (uint16)OldTile(20, 20));
	img.U16(OldImage::Town(0) + 4, 0x20C0); // a generated english name
	std::string path = Write("game.sv1", OldFile("An old game", img));
	_pause_counter = 0;
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_LOAD_OLD_FORMAT), SLR_DONE);
	EXPECT_EQ(_pause_counter, 2);
	EXPECT_EQ(_today, 12000 + 701265);
	EXPECT_EQ(_players[0].money64, 54321);
	EXPECT_TRUE(_players[0].active);
	EXPECT_EQ(MapSizeX(), 256u);
	EXPECT_EQ(GetTileType(OldTile(255, 3)), MP_VOID);

	std::vector<MapTile> map(_m, _m + MapSize());
	std::string save = dir.File("again.sav");
	ASSERT_EQ(SaveOrLoad(save.c_str(), SL_SAVE_GAME), SLR_DONE);
	WaitForSaveThread();
	ProcessSaveThreadMessage();
	ASSERT_EQ(SaveOrLoad(save.c_str(), SL_LOAD), SLR_DONE);
	EXPECT_EQ(_today, 12000 + 701265);
	EXPECT_EQ(_players[0].money64, 54321);
	EXPECT_EQ(memcmp(map.data(), _m, map.size() * sizeof(MapTile)), 0);

	/* A missing file costs the running game nothing. */
	EXPECT_EQ(SaveOrLoad(dir.File("none.sv1").c_str(), SL_LOAD_OLD_FORMAT), SLR_FAILED);
	EXPECT_EQ(_players[0].money64, 54321);
}

TEST_F(OldLoader, TitlesOfTheFileLists)
{
	Write("t.sv1", OldFile("The stored title", OldImage()));
	Write("short.sv1", "abc");
	char title[OLD_GAME_TITLE_SIZE];
	ReadOldGameTitle(dir.Path().c_str(), "t.sv1", title);
	EXPECT_STREQ(title, "The stored title");
	ReadOldGameTitle(dir.Path().c_str(), "short.sv1", title);
	EXPECT_STREQ(title, "Corrupt file");
	ReadOldGameTitle(dir.Path().c_str(), "missing.sv1", title);
	EXPECT_STREQ(title, "");
	EXPECT_TRUE(IsOldFormatFileName("a.SV1"));
	EXPECT_TRUE(IsOldFormatFileName("b.ss0"));
	EXPECT_FALSE(IsOldFormatFileName("c.sav"));
}

} // namespace

/* An old game keeps its industries with all their figures; an industry tile of no industry fails the load. */
TEST_F(OldLoader, IndustriesOfAnOldGameStay)
{
	OldImage img;
	img.U16(OldImage::Town(0), (uint16)OldTile(20, 20));
	img.U16(OldImage::Town(0) + 4, 0x20C0); // a generated english name
	const uint tile = OldTile(50, 50);
	size_t in = OldImage::Industry(0);
	img.U16(in + 0, (uint16)tile);
	img.U32(in + 2, OldImage::TownRef(0));
	img.U8(in + 6, 1);
	img.U8(in + 7, 1);
	img.U8(in + 8, 1);    // produces coal
	img.U8(in + 9, 255);
	img.U16(in + 10, 321); // waiting
	img.U8(in + 14, 15);   // rate
	img.U8(in + 16, 255);
	img.U8(in + 17, 255);
	img.U8(in + 18, 255);
	img.U8(in + 19, 16);   // level
	img.U16(in + 30, 120); // last month's production
	img.U8(in + 38, 0);    // type
	img.U8(in + 39, OWNER_NONE);
	img.U8(in + 40, 9);    // colour
	img.U8(in + 41, 30);   // 1950
	img.U16(in + 42, 0x0345);
	img.U8(img.TypeHeight(tile), MP_INDUSTRY << 4);
	img.U8(OldImage::M1(tile), 0x80);
	img.U8(img.M5(tile), 2);
	std::string path = Write("industry.sv1", OldFile("Industries", img));
	ASSERT_EQ(SaveOrLoad(path.c_str(), SL_LOAD_OLD_FORMAT), SLR_DONE);
	const Industry *i = GetIndustry(0);
	ASSERT_NE(i, nullptr);
	ASSERT_TRUE(IsValidIndustry(i));
	EXPECT_EQ(i->xy, (TileIndex)tile);
	EXPECT_EQ(i->town, GetTown(0));
	EXPECT_EQ(i->cargo_waiting[0], 321);
	EXPECT_EQ(i->production_rate[0], 15);
	EXPECT_EQ(i->last_month_production[0], 120);
	EXPECT_EQ(i->random_color, 9);
	EXPECT_EQ(i->last_prod_year, 1950);
	EXPECT_EQ(i->counter, 0x0345);
	EXPECT_EQ(_industry_count, 1u);

	img.U8(in + 6, 0); // no width: its area is not on the map
	path = Write("flat.sv1", OldFile("Flat", img));
	EXPECT_NE(SaveOrLoad(path.c_str(), SL_LOAD_OLD_FORMAT), SLR_DONE);
	img.U8(in + 6, 1);
	img.U16(in + 0, 0); // the industry is gone, its tile stays
	path = Write("orphan.sv1", OldFile("Orphan", img));
	EXPECT_NE(SaveOrLoad(path.c_str(), SL_LOAD_OLD_FORMAT), SLR_DONE);
}

TEST_F(OldLoader, SubsidiesAndTheEconomyStateComeFromTheFile)
{
	OldImage img;
	for (uint i = 0; i < 8; i++)
		img.U8(img.Global(486820) + 4 * i, 0xFF);
	/* Slot 1: a coal offer of month 3 from industry 2 to industry 7; slot 5: a passenger award between stations 4 and 9. */
	const uint8 offer[] = {1, 3, 2, 7}, award[] = {0, 15, 4, 9};
	for (uint b = 0; b < 4; b++) {
		img.U8(img.Global(486820) + 4 + b, offer[b]);
		img.U8(img.Global(486820) + 20 + b, award[b]);
	}
	img.U32(img.Global(486860), 400000);
	img.U32(img.Global(486864), 412345);
	img.U8(img.Global(487688), 4);
	img.U8(img.Global(487689), 3);
	img.U8(img.Global(487690), 5);
	const char *why = nullptr;
	ASSERT_TRUE(LoadOnly(OldFile("Subsidies", img), &why)) << why;
	EXPECT_EQ(_subsidy_table[0].cargo, SUBSIDY_FREE);
	EXPECT_EQ(_subsidy_table[1].cargo, 1);
	EXPECT_EQ(_subsidy_table[1].age, 3);
	EXPECT_EQ(_subsidy_table[1].from, 2);
	EXPECT_EQ(_subsidy_table[1].to, 7);
	EXPECT_EQ(_subsidy_table[5].age, 15);
	EXPECT_EQ(_subsidy_table[5].to, 9);
	EXPECT_EQ(_economy.max_loan, 400000);
	EXPECT_EQ(_economy.max_loan_unrounded, 412345);
	EXPECT_EQ(_economy.price_inflation, 4);
	EXPECT_EQ(_economy.payment_inflation, 3);
	EXPECT_EQ(_economy.interest_rate, 5);

	/* A cargo the game does not know, or an age past an award's last month, fails the load with a message. */
	for (auto [at, value] : {std::pair<size_t, uint8>{4, 12}, {5, 24}}) {
		OldImage bad = img;
		bad.U8(bad.Global(486820) + at, value);
		why = nullptr;
		EXPECT_FALSE(LoadOnly(OldFile("Bad", bad), &why));
		EXPECT_NE(why, nullptr);
		EXPECT_NE(std::string(why != nullptr ? why : "").find("subsidy"), std::string::npos) << why;
	}
}

namespace {

/** The default computer player's block of an old company record: where each value lies in it. */
void WriteOldAiBlock(OldImage &img, uint company, uint8 state)
{
	size_t at = OldImage::Company(company) + 699;
	img.U8(at, state);
	img.U8(at + 2, 0xFF);      // mode
	img.U16(at + 3, 1234);     // step count
	img.U16(at + 5, 77);       // build turns
	img.U16(at + 7, 0x2345);   // record 0: tile around which to build
	img.U16(at + 9, 0x2346);   // record 0: tile where it was built
	img.U8(at + 12, 3);        // record 0: rule
	img.U8(at + 18, 0x89);     // record 0: cargo
	img.U8(at + 27 + 5, 0xFF); // record 1: rule, not placed
	img.U8(at + 107, 4);       // cargo
	img.U8(at + 110, 2);       // build count
	img.U16(at + 129, 201);    // first wagon
	img.U16(at + 131, 0xFFFF);
	img.U8(at + 147, 0); // order stops 0, 1
	img.U8(at + 148, 1);
	img.U8(at + 149, 0xFF);
	img.U16(at + 171, 0x3456);         // end a: current tile
	img.U8(at + 177, 2);               // end a: current direction
	img.U8(at + 179, 3);               // recent count
	img.U16(at + 180 + 3 * 2, 0x4567); // recent tile 2
	img.U8(at + 180 + 3 * 2 + 2, 1);
	img.U8(at + 228, 1); // rail type
	img.U8(at + 229, 5); // kinds built
}

} // namespace

TEST_F(OldLoader, ComputerCompaniesKeepTheirDefaultPlayerRecord)
{
	OldImage img;
	img.U16(OldImage::Town(0), (uint16)OldTile(20, 20));
	img.U16(OldImage::Town(0) + 4, 0x20C0);
	img.U16(OldImage::Company(1), 0x7000); // a named company: one in use
	WriteOldAiBlock(img, 1, 20);
	const char *why = nullptr;
	ASSERT_TRUE(LoadOnly(OldFile("Computer", img), &why)) << why;
	const PlayerRecord &p = _players[1];
	ASSERT_TRUE(p.computer);
	const AiDefaultState &ai = p.aidefault;
	EXPECT_EQ(ai.state, 1); // a retirement starts the review again
	EXPECT_EQ(ai.mode, -1);
	EXPECT_EQ(ai.step_count, 1234u);
	EXPECT_EQ(ai.build_turns, 77);
	EXPECT_EQ(ai.build[0].spec_tile, 0x2345u);
	EXPECT_EQ(ai.build[0].use_tile, 0x2346u);
	EXPECT_EQ(ai.build[0].rule, 3);
	EXPECT_EQ(ai.build[0].cargo, 0x89);
	EXPECT_EQ(ai.build[1].rule, 0xFF);
	EXPECT_EQ(ai.cargo, 4);
	EXPECT_EQ(ai.build_count, 2);
	EXPECT_EQ(ai.wagon_ids[0], 201);
	EXPECT_EQ(ai.wagon_ids[1], 0xFFFF);
	EXPECT_EQ(ai.order_stops[1], 1);
	EXPECT_EQ(ai.end_a.cur_tile, 0x3456u);
	EXPECT_EQ(ai.end_a.cur_dir, 2);
	EXPECT_EQ(ai.recent_count, 3);
	EXPECT_EQ(ai.recent_tiles[2], 0x4567u);
	EXPECT_EQ(ai.recent_dirs[2], 1);
	EXPECT_EQ(ai.rail_type, 1);
	EXPECT_EQ(ai.kinds_built, 5);
	EXPECT_EQ(ai.cur_vehicle, nullptr);

	/* A block the game could not run refuses the file, as a saved game's would. */
	for (uint8 state : {24, 200}) {
		WriteOldAiBlock(img, 1, state);
		EXPECT_FALSE(LoadOnly(OldFile("Computer", img), &why));
		EXPECT_STREQ(why, "Invalid company record: computer player state out of range");
	}
	WriteOldAiBlock(img, 1, 0);
	img.U8(OldImage::Company(1) + 699 + 149, 2); // the order stops run on unterminated
	for (uint i = 150; i < 167; i++)
		img.U8(OldImage::Company(1) + 699 + i, 0);
	EXPECT_FALSE(LoadOnly(OldFile("Computer", img), &why));
	EXPECT_STREQ(why, "Invalid company record: order stops unterminated");
}

/* An old order word holds four bits of type; a type the game has no use for would play, be saved and then be
 * refused by the next load of that save. */
TEST_F(OldLoader, OrdersOfATypeTheGameLacksRefuseTheOldGame)
{
	struct Case {
		uint16 word;
		bool loads;
	};
	const Case cases[] = {{0x0301, true}, {0x0306, true}, {0x0307, false}, {0x030F, false}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.word);
		OldImage img;
		img.U16(OldImage::Town(0), (uint16)OldTile(20, 20));
		img.U16(OldImage::Town(0) + 4, 0x20C0);
		img.U16(OldImage::Order(0), c.word);
		std::string path = Write("orders.sv1", OldFile("Orders", img));
		if (!c.loads) {
			EXPECT_EQ(SaveOrLoad(path.c_str(), SL_LOAD_OLD_FORMAT), SLR_RESET_WORLD);
			continue;
		}
		ASSERT_EQ(SaveOrLoad(path.c_str(), SL_LOAD_OLD_FORMAT), SLR_DONE);
		std::string save = dir.File("orders.sav");
		ASSERT_EQ(SaveOrLoad(save.c_str(), SL_SAVE_GAME), SLR_DONE);
		WaitForSaveThread();
		ProcessSaveThreadMessage();
		ASSERT_EQ(SaveOrLoad(save.c_str(), SL_LOAD), SLR_DONE);
		EXPECT_EQ(GetOrder(0)->type, c.word & 0x0F);
	}
}

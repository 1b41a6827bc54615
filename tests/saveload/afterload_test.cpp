/** @file afterload_test.cpp The conversion of a loaded world by the savegame version it came from. */
#include "support/scenario.h"

#include "core/date.h"
#include "core/map.h"
#include "core/player.h"
#include "core/saveload/afterload.h"
#include "core/saveload/saveload.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/spritecache.h"
#include "support/fake_sprites.h"
#include "support/game_layout.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "window/misc_gui.h"
#include "world/clear.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using corvane_test::Scenario;

/** The conversion loads the real sprite tables and restarts the windows; each test gets its data and gives them back. */
class AfterLoad : public ::testing::Test {
  protected:
	void SetUp() override
	{
		corvane_test::ResetWindowsForTest();
		_cursor_state.sprite = 0x7777;
		// Remembers which sprite heap the test began with. TearDown compares it to learn whether
		// the conversion has loaded sprites anew.
		heap_generation = _sprite_heap_generation;
	}
	void TearDown() override
	{
		// The heap is rebuilt with a small cursor sprite when its generation has moved on; a test
		// that loaded no sprites leaves it alone. The block is static, so it outlives the fixture
		// that added it.
		if (_sprite_heap_generation != heap_generation) {
			static corvane_test::FakeSprites cursor_sprite;
			InitSpriteHeap();
			cursor_sprite.AddBlock(0, 2, 2, 15);
		}
	}
	uint32 heap_generation = 0;
	// As a member it is set before SetUp and released after TearDown, so both run with the game's
	// data directory in place.
	corvane_test::ScopedDataDir data_dir{CORVANE_GAME_DIR "/data/"};
};

/** Engines of the versions before electrified rail: 0 rail, 1 monorail, 2 maglev. */
void UseOldEngineRailTypes()
{
	for (Engine &e : _engines) {
		// Undoes the numbering with electrified rail as type 1: types 0 and 1 both become 0, 2
		// becomes 1 and 3 becomes 2. Wagons and engines are treated alike.
		if (e.type == VEH_Train) e.railtype = e.railtype <= 1 ? 0 : (uint8)(e.railtype - 1);
	}
}

// Runs the conversion as if the world in memory came from the given version. The version globals
// go back to the current version before returning, also when the conversion fails, so later code
// does not take the world for an old one.
bool Convert(uint16 version, uint8 minor = 0)
{
	/* A game is loaded only with a town on its map. */
	if (_town_count == 0) corvane_test::PlaceTestTown(TileXY(MapSizeX() / 2, MapSizeY() / 2));
	_sl_version = version;
	_sl_minor_version = minor;
	bool ok = ConvertLoadedGame();
	_sl_version = SL_CURRENT_VERSION;
	_sl_minor_version = 0;
	return ok;
}

// Packs step numbers into a mask with one bit per step, so the order of the list does not matter:
// {1, 3} gives 10. Steps must be below 64, and the shift is done in 64 bits because the numbers go
// past 31.
uint64 Steps(std::initializer_list<uint> steps)
{
	uint64 bits = 0;
	for (uint s : steps)
		bits |= (uint64)1 << s;
	return bits;
}

// Turns a mask back into text, so that a failed comparison prints step numbers instead of one
// large integer: 10 gives "1 3 ".
std::string StepList(uint64 bits)
{
	std::string s;
	for (uint i = 0; i < 64; i++) {
		if (bits & ((uint64)1 << i)) s += std::to_string(i) + " ";
	}
	return s;
}

TEST_F(AfterLoad, StepsRunByTheVersionOfTheFile)
{
	struct Case {
		uint16 version;
		uint8 minor;
		uint64 steps;
	};
	const Case cases[] = {
	    {41, 0, Steps({})},
	    /* Every conversion; the clean-up of 15 to 20 only. */
	    {0, 0, Steps({1, 2, 3, 4, 5, 9, 11, 13, 17, 18, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, 32, 36, 37, 38, 39, 40})},
	    /* Water owners and the void border, not the town rights, currency or company activation. */
	    {4, 2, Steps({4, 5, 9, 11, 18, 20, 21, 23, 22, 24, 25, 26, 28, 29, 30, 32, 36, 37, 38, 39, 40})},
	    {16, 1, Steps({9, 24, 26, 27, 28, 29, 30, 32, 36, 37, 38, 39, 40})},
	    {23, 0, Steps({24, 29, 30, 32, 36, 37, 38, 39, 40})},
	    {30, 0, Steps({32, 36, 37, 38, 39, 40})},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.version << "." << (int)c.minor);
		Scenario s;
		s.AddCompany();
		UseOldEngineRailTypes();
		// Versions up to 30 count from another base, so the fresh world is moved back first and
		// the conversion brings it forward again. The two offsets belong together: 1920 years of
		// 365 days and 465 leap days are 701265 days.
		if (c.version < 31) _today -= 701265;
		if (c.version < 31) _this_year -= 1920;
		if (c.version < 31) _players[0].founding_year -= 1920;
		ASSERT_TRUE(Convert(c.version, c.minor));
		EXPECT_EQ(StepList(_after_load_steps), StepList(c.steps));
	}
}

/** Finds an engine of the traction kind that is no wagon. */
uint FindTrainEngine(uint traction)
{
	for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
		const RailVehicleInfo &rvi = _rail_vehicle_info[e];
		if (GetEngine(e)->type == VEH_Train && rvi.traction_kind == traction && !(rvi.info_flags & RVI_WAGON)) return e;
	}
	// The engine count stands for "none found"; callers must check for it before using the result
	// as an index.
	return NUM_TRAIN_ENGINES;
}

TEST_F(AfterLoad, ElectrifiedRailIsInsertedWherePlainRailCarriedElectricTrains)
{
	for (bool electric_train : {false, true}) {
		SCOPED_TRACE(electric_train ? "an electric train" : "no electric train");
		Scenario s;
		Owner c = s.AddCompany();
		UseOldEngineRailTypes();
		TileIndex plain = s.Tile(10, 10), mono = s.Tile(11, 10), crossing = s.Tile(12, 10);
		auto make = [&](TileIndex t, TileType type, uint8 m3, uint8 m4, uint8 m5) {
			_m[t].type_and_height = (uint8)(type << 4);
			_m[t].m1 = c;
			_m[t].m2 = 0;
			_m[t].m3 = m3;
			_m[t].m4 = m4;
			_m[t].m5 = m5;
		};
		make(plain, MP_RAILWAY, 0, 0, 0x01);
		make(mono, MP_RAILWAY, 1, 0, 0x02);
		// A crossing has its rail type in the low nibble of m4, while plain track has it in the
		// low nibble of m3. Both start at type 0 here.
		make(crossing, MP_STREET, c, 0, 0x10);
		uint diesel = FindTrainEngine(1), electric = FindTrainEngine(2);
		ASSERT_LT(diesel, NUM_TRAIN_ENGINES);
		ASSERT_LT(electric, NUM_TRAIN_ENGINES);
		Vehicle *v = ClaimVehicleSlot();
		ASSERT_NE(v, nullptr);
		v->type = VEH_Train;
		v->subtype = TRAIN_SUB_ENGINE;
		v->owner = c;
		v->tile = plain;
		v->engine = (uint16)(electric_train ? electric : diesel);

		// Version 23 still has the old numbering. The new type 1 pushes monorail from 1 to 2 in
		// both runs, while plain track, the crossing and the vehicle become 1 only if the train's
		// engine is electric.
		ASSERT_TRUE(Convert(23));
		EXPECT_EQ(GetEngine(electric)->railtype, 1);
		EXPECT_EQ(GetEngine(diesel)->railtype, 0);
		EXPECT_EQ(v->u.rail.railtype, electric_train ? 1 : 0);
		EXPECT_EQ(_m[plain].m3 & 0x0F, electric_train ? 1 : 0);
		EXPECT_EQ(_m[crossing].m4 & 0x0F, electric_train ? 1 : 0);
		EXPECT_EQ(_m[mono].m3 & 0x0F, 2);
	}
}

TEST_F(AfterLoad, ARailTypeTheOldVersionsNeverHadFailsTheLoad)
{
	Scenario s;
	Owner c = s.AddCompany();
	UseOldEngineRailTypes();
	TileIndex t = s.Tile(10, 10);
	_m[t].type_and_height = MP_RAILWAY << 4;
	_m[t].m1 = c;
	// The old types run from 0 to 2, so 3 is the first value that has no counterpart.
	_m[t].m3 = 3;
	_m[t].m5 = 0x01;
	EXPECT_FALSE(Convert(23));
}

TEST_F(AfterLoad, DatesOfTheOldBaseShowTheSameDay)
{
	Scenario s;
	s.AddCompany();
	// The day and both years are stored relative to the old base, so 1955 is held as 35. Version
	// 30 is the last one that the conversion shifts.
	_today = DateFromYearMonthDay(1955, 4, 17) - 701265;
	_this_year = 1955 - 1920;
	_players[0].founding_year = 1950 - 1920;
	ASSERT_TRUE(Convert(30));
	DateParts d;
	SplitDate(_today, &d);
	EXPECT_EQ(d.year, 1955);
	EXPECT_EQ(d.month, 4);
	EXPECT_EQ(d.day, 17);
	EXPECT_EQ(_this_year, 1955);
	EXPECT_EQ(_players[0].founding_year, 1950);
}

void MakeTile(TileIndex t, TileType type, Owner o, uint16 m2, uint8 m3, uint8 m4, uint8 m5)
{
	_m[t].type_and_height = (uint8)(type << 4);
	_m[t].m1 = o;
	_m[t].m2 = m2;
	_m[t].m3 = m3;
	_m[t].m4 = m4;
	_m[t].m5 = m5;
}

TEST_F(AfterLoad, StrayBitsOfVersions15To20AreCleared)
{
	Scenario s;
	Owner c = s.AddCompany();
	UseOldEngineRailTypes();
	TileIndex sig = s.Tile(5, 5), depot = s.Tile(6, 5), cross = s.Tile(7, 5);
	MakeTile(sig, MP_RAILWAY, c, 0, 0xF0, 0x0C | 0x30, 0x41);
	MakeTile(depot, MP_RAILWAY, c, 0, 0x40, 0x00, 0xC0);
	MakeTile(cross, MP_STREET, c, 0, c, 0, 0x11);
	// In the table of steps above, step 27 is listed for 16.1 and for neither 4.2 nor 23. Version
	// 20 tests the upper end of that range.
	ASSERT_TRUE(Convert(20));
	EXPECT_EQ(_m[sig].m4, 0x07); // type 3, bit 2 from bit 3, bit 3 and the high nibble cleared
	EXPECT_EQ(_m[depot].m3 & 0x40, 0);
	EXPECT_EQ(_m[cross].m5, 0x10);
}

TEST_F(AfterLoad, RoadBitsMoveAndFieldsAreLaidAnew)
{
	/* Before 6.1 the road's low m2 bits move to m4 and m2 names the nearest town (none here). */
	Scenario s;
	s.AddCompany();
	UseOldEngineRailTypes();
	TileIndex road = s.Tile(8, 5), field = s.Tile(9, 5);
	MakeTile(road, MP_STREET, OWNER_TOWN, 0x05, 0, 0x01, 0x05);
	MakeTile(field, MP_CLEAR, OWNER_NONE, 0x12, 0x34, 0x56, (uint8)(CLEAR_FIELDS << 2 | 3));
	ASSERT_TRUE(Convert(6));
	// The low nibble of m2 becomes the high nibble of m4, and the old low nibble stays: 0x05 and
	// 0x01 give 0x51.
	EXPECT_EQ(_m[road].m4, 0x51);
	EXPECT_EQ(_m[road].m2, 0);
	// The ground kind above bit 1 is dropped and the low two bits stay, so CLEAR_FIELDS << 2 | 3
	// becomes 3. The next check joins three bytes with OR, which is zero only if each of them is.
	EXPECT_EQ(_m[field].m5, 3);
	EXPECT_EQ(_m[field].m2 | _m[field].m3 | _m[field].m4, 0);
}

} // namespace

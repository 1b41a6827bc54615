/** @file newbsx_sample_test.cpp The sample extension the build assembles: its variants, its pictures, overrides,
 * designs, texts and sound, and the file cut anywhere; and a whole game with four configured files: a
 * parameter-driven speed, dearer rails and new grass, a file switched off by a later one and a damaged one. */
#include "bsx_fixture.h"

#include "bsx/bsx_asm.h"
#include "newbsx/newbsx_sound.h"
#include "newbsx/newbsx_station.h"
#include "sound/sound.h"
#include "support/bmp.h"
#include "support/scenario.h"
#include "vehicle/engine.h"
#include "vehicle/engine_table.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"

#include <set>

using corvane_test::BSXEntry;

namespace {

// The callers check the result for emptiness first: with an empty string the cut test's loop would
// run zero times and pass without testing a thing.
std::string SampleFile()
{
	return corvane_test::ReadWholeFile(std::string(CORVANE_GAME_DIR) + "/data/extensions/sample.bsx");
}

// A failed assembly is reported by EXPECT, which does not stop the test; the caller goes on with
// whatever `out` holds.
std::string Assembled(const std::string &source)
{
	std::string out, error;
	EXPECT_TRUE(bsx::Assemble(source, ".", &out, &error)) << error;
	return out;
}

// Engine tables are global and Load writes into them, so they are reset on both sides of a test
// and neither inherits nor leaves changes.
class BSXSampleTest : public corvane_test::BSXFixture {
  protected:
	void SetUp() override
	{
		BSXFixture::SetUp();
		ResetEngineInfoTables();
	}
	void TearDown() override
	{
		ResetEngineInfoTables();
		BSXFixture::TearDown();
	}
	/** Loads the file as the game's only one, from the details to the activation stage; false when refused. */
	bool Load(const std::string &bytes, std::vector<uint32> params)
	{
		dir.Write("x/sample.bsx", bytes);
		// Needed before each load, as a test may load several times: a speed left by one load
		// would look like a change made by the next.
		ResetEngineInfoTables();
		ResetBSXLoaderState();
		// The new entry replaces that of the previous Load, so pointers into the old one end here.
		// It outlives this call because the tests read its flags and name afterwards.
		entry = std::make_unique<BSXEntry>("x/sample.bsx", params);
		// The result comes from this step alone. The stages below run even for a refused file,
		// which lets the cut test prove that such a file changes nothing.
		bool ok = ReadBSXFileDetails(&entry->c, false);
		_bsx_game_list = &entry->c;
		RunBSXLoadingStages(9000, 10);
		// The global list must not keep pointing at an entry the fixture owns and the next Load
		// destroys.
		_bsx_game_list = nullptr;
		return ok;
	}
	std::unique_ptr<BSXEntry> entry;
};

TEST_F(BSXSampleTest, TheParameterChoosesTheVariant)
{
	const std::string sample = SampleFile();
	ASSERT_FALSE(sample.empty()) << "the build assembles data/extensions/sample.bsx";
	// A copy, not a reference: the loads below overwrite the table row it is compared with.
	const RailVehicleInfo base = _rail_vehicle_info[8];
	ASSERT_TRUE(Load(sample, {}));
	EXPECT_EQ(entry->c.bsxid, 0x43565331u);
	EXPECT_STREQ(entry->c.name, "Corvane sample");
	EXPECT_NE(entry->c.info, nullptr);
	EXPECT_EQ(_rail_vehicle_info[8].max_speed, 176) << "the light variant by default";
	EXPECT_EQ(_rail_vehicle_info[8].cost_factor, base.cost_factor);
	ASSERT_TRUE(Load(sample, {1}));
	EXPECT_EQ(_rail_vehicle_info[8].max_speed, 144);
	EXPECT_EQ(_rail_vehicle_info[8].cost_factor, 200);
	// An explicit 0 gives the same variant as no parameter, and the 144 of the load before it does
	// not stay.
	ASSERT_TRUE(Load(sample, {0}));
	EXPECT_EQ(_rail_vehicle_info[8].max_speed, 176);
}

TEST_F(BSXSampleTest, CutAnywhereItLoadsWholeOrIsRefusedWhole)
{
	const std::string sample = SampleFile();
	ASSERT_FALSE(sample.empty());
	const RailVehicleInfo base = _rail_vehicle_info[8];
	// One complete load per byte of the file, from a single byte up to one byte short of the
	// whole.
	for (size_t cut = 1; cut < sample.size(); cut++) {
		SCOPED_TRACE(::testing::Message() << "cut at " << cut);
		std::string part = sample.substr(0, cut);
		bool intact = IsBSXFileIntact(std::vector<uint8>(part.begin(), part.end()));
		// Parameter 1 picks the variant that changes both speed and cost. The default variant
		// leaves the cost as it was, so a half-applied action could not be told from a whole one.
		bool taken = Load(part, {1});
		const RailVehicleInfo &now = _rail_vehicle_info[8];
		if (!intact) {
			EXPECT_FALSE(taken);
			EXPECT_NE(entry->c.flags & BSX_CFG_DAMAGED, 0);
			EXPECT_NE(entry->c.flags & BSX_CFG_DISABLED, 0);
		}
		/* One action changes speed, power and cost together: all three or none. */
		bool changed = now.max_speed != base.max_speed;
		// This holds for cuts judged intact as well; for those it does not matter whether the
		// change was made, just that speed and cost agree.
		EXPECT_EQ(now.cost_factor != base.cost_factor, changed);
		if (!intact) {
			EXPECT_FALSE(changed);
		}
	}
}

constexpr uint32 SAMPLE_ID = 0x43565331;
constexpr uint SAMPLE_ENGINE = 8;
constexpr uint SAMPLE_COACH = 27;
// Engine numbers run on through the vehicle kinds. Aircraft 0 is engine 215, so this is aircraft
// 15.
constexpr uint SAMPLE_HELICOPTER = 230;
constexpr uint32 SAMPLE_CLASS = 0x534D504C; // 'SMPL'

/** The text of an extension string id in the current language. */
std::string BSXText(uint16 id)
{
	// Extension strings are numbered from 0xE000, so id 0xE002 is string 2. A lower id gives an
	// empty text, which fails the comparison with the expected name.
	return id >= 0xE000 ? GetBSXString(id - 0xE000u) : "";
}

/**
 * The sample loaded as the game loads its files (every table reset first), over the base sound bank, in a small
 * world with a company whose vehicles are made by hand.
 */
class BSXSampleContentTest : public BSXSampleTest {
  protected:
	void SetUp() override
	{
		BSXSampleTest::SetUp();
		// The base bank has to be in place before the sample is loaded, since the horn is expected
		// to take the first number after the base sounds.
		dir.Write("fxbank.cat", corvane_test::ReadWholeFile(std::string(CORVANE_GAME_DIR) + "/data/fxbank.cat"));
		LoadSoundBank("fxbank.cat");
		world = std::make_unique<corvane_test::Scenario>();
		company = world->AddCompany();
		const std::string sample = SampleFile();
		ASSERT_FALSE(sample.empty());
		dir.Write("x/sample.bsx", sample);
		entry = std::make_unique<BSXEntry>("x/sample.bsx");
		ASSERT_TRUE(ReadBSXFileDetails(&entry->c, false));
		_bsx_game_list = &entry->c;
		// New sprites are numbered from 9000, and 10 is the slot of the first extension file. The
		// tests find that slot again in the top byte of sprite locations and sound offsets.
		LoadAllBSXFiles(9000, 10);
		_bsx_game_list = nullptr;
		ASSERT_NE(entry->c.flags & BSX_CFG_ACTIVATED, 0) << "the sample loads";
	}
	void TearDown() override
	{
		// The language is global, and a test that stops after choosing German would otherwise pass
		// it on to the next one.
		SelectBSXLanguage("en_GB");
		_bsx_game_list = nullptr;
		LoadAllBSXFiles(9000, 10); // no files: every table as without extensions
		world.reset();
		// An empty bank is loaded in place of the base one, so that the next test does not start
		// with these sounds.
		dir.Write("none.cat", "");
		LoadSoundBank("none.cat");
		BSXSampleTest::TearDown();
	}
	// Fills a vehicle slot directly, without a purchase command, so no depot, money or track is
	// needed. Just the fields set here are prepared; a test that needs more, such as an order or a
	// rotor state, sets it itself.
	Vehicle *Part(uint8 type, uint engine, uint8 subtype)
	{
		Vehicle *v = ClaimVehicleSlot();
		v->type = type;
		v->subtype = subtype;
		v->owner = company;
		v->engine = (uint16)engine;
		v->capacity = 30;
		// 0xFD marks a vehicle whose pictures come from an extension file, the same value the
		// engine's image_index has after loading.
		v->image_base = 0xFD;
		if (type == VEH_Train) v->u.rail.consist_engine = 0xFFFF;
		return v;
	}
	/** A front engine and the coach behind it. */
	Vehicle *TrainWithCoach(uint front)
	{
		Vehicle *head = Part(VEH_Train, front, TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE);
		head->next = Part(VEH_Train, SAMPLE_COACH, TRAIN_SUB_WAGON);
		return head;
	}
	std::unique_ptr<corvane_test::Scenario> world;
	Owner company = 0;
};

TEST_F(BSXSampleContentTest, TheEngineHasEightDirectionsStandingAndLoading)
{
	EXPECT_EQ(_rail_vehicle_info[SAMPLE_ENGINE].image_index, 0xFD);
	Vehicle *head = TrainWithCoach(SAMPLE_ENGINE);
	// Sets drop duplicates, so a size of 8 after eight directions proves that no two directions
	// share a picture.
	std::set<uint32> standing, loading;
	// Inside this loop `dir` is the direction and hides the fixture's directory of the same name.
	for (uint dir = 0; dir < 8; dir++) {
		head->current_order.type = OT_EMPTY;
		uint32 s = ResolveVehicleSprite(SAMPLE_ENGINE, head, dir);
		EXPECT_GE(s, 9000u) << "a picture of the file";
		EXPECT_EQ(GetTrainSpriteForDirection(head, (uint8)dir), s) << "the game draws the file's picture";
		standing.insert(s);
		// Nothing but the order type changes between the two lookups, so a different picture can
		// come only from the loading state.
		head->current_order.type = OT_LOADING;
		loading.insert(ResolveVehicleSprite(SAMPLE_ENGINE, head, dir));
	}
	EXPECT_EQ(standing.size(), 8u) << "one picture per direction";
	EXPECT_EQ(loading.size(), 8u);
	for (uint32 s : loading)
		EXPECT_EQ(standing.count(s), 0u) << "at a platform the loading set, not the standing one";
	/* Reversed, the picture of the opposite direction; in the purchase list the loading set's west view. */
	head->current_order.type = OT_EMPTY;
	head->u.rail.rail_flags |= RAILF_REVERSED;
	// The opposite direction is four steps on: 1 becomes 5.
	EXPECT_EQ(GetTrainSpriteForDirection(head, 1), ResolveVehicleSprite(SAMPLE_ENGINE, head, 5));
	// No vehicle means the purchase list. The set is sorted, so its first element is the lowest
	// loading sprite; adding 6 gives direction 6 because the eight pictures are numbered in a row.
	EXPECT_EQ(ResolveVehicleSprite(SAMPLE_ENGINE, nullptr, 6), *loading.begin() + 6);
	/* The pictures really are in the file: every one of them was registered from its data file. */
	for (uint32 s : standing)
		EXPECT_EQ(_sprite_location[s] >> 24, 10u) << s;
}

TEST_F(BSXSampleContentTest, TheCoachTakesTheEnginesLiveryBehindItOnly)
{
	Vehicle *sample = TrainWithCoach(SAMPLE_ENGINE);
	// Both trains have the same coach and differ in the front engine alone, so different coach
	// pictures must come from the override.
	Vehicle *other = TrainWithCoach(5);
	EXPECT_TRUE(UsesWagonOverride(sample->next));
	EXPECT_FALSE(UsesWagonOverride(other->next));
	std::set<uint32> livery, own;
	for (uint dir = 0; dir < 8; dir++) {
		livery.insert(GetTrainSpriteForDirection(sample->next, (uint8)dir));
		own.insert(GetTrainSpriteForDirection(other->next, (uint8)dir));
	}
	EXPECT_EQ(livery.size(), 8u);
	EXPECT_EQ(own.size(), 8u);
	for (uint32 s : own) {
		EXPECT_GE(s, 9000u) << "the coach's own pictures of the file";
		EXPECT_EQ(livery.count(s), 0u);
	}
	/* The engine's pictures are neither. */
	EXPECT_EQ(livery.count(GetTrainSpriteForDirection(sample, 3)), 0u);
	EXPECT_EQ(own.count(GetTrainSpriteForDirection(sample, 3)), 0u);
}

TEST_F(BSXSampleContentTest, TheHelicopterTurnsTheFilesRotor)
{
	ASSERT_EQ(AircraftVehInfo(SAMPLE_HELICOPTER)->subtype & AIR_CTOL, 0) << "a helicopter";
	// The still rotor is the first of the four phases and the base the loop below counts from.
	const uint32 still = GetRotorOverrideSprite(SAMPLE_HELICOPTER, nullptr, true);
	EXPECT_GE(still, 9000u);
	Vehicle *heli = Part(VEH_Aircraft, SAMPLE_HELICOPTER, 0);
	heli->next = Part(VEH_Aircraft, SAMPLE_HELICOPTER, 2);
	// The rotor is the third part of the chain, and its state, not that of the body, selects the
	// phase.
	heli->next->next = Part(VEH_Aircraft, SAMPLE_HELICOPTER, 3);
	// Running past 3 shows the wrap: state 4 gives the first phase again and state 5 the second.
	for (uint8 state = 0; state < 6; state++) {
		heli->next->next->u.air.state = state;
		EXPECT_EQ(GetRotorOverrideSprite(SAMPLE_HELICOPTER, heli, false), still + state % 4) << "four phases";
	}
	// The state is still 5 from the loop, which would give the second phase in flight; the
	// information view ignores it.
	EXPECT_EQ(GetRotorOverrideSprite(SAMPLE_HELICOPTER, heli, true), still) << "a still rotor in information views";
	/* Another helicopter keeps the built-in rotor. */
	EXPECT_EQ(GetRotorOverrideSprite(SAMPLE_HELICOPTER + 1, nullptr, true), 0u);
}

TEST_F(BSXSampleContentTest, TheClassListsTwoNamedDesignsOneWithPlatformLayouts)
{
	// Two built-in classes come first, so the file's class has index 2 in the calls below.
	ASSERT_EQ(CountStationClasses(), 3u) << "the built-in classes and the file's";
	EXPECT_EQ(_station_class_table[2].label, SAMPLE_CLASS);
	EXPECT_EQ(BSXText(ListStationClassNames()[2]), "Sample halts");
	EXPECT_EQ(ListStationClassNames()[3], 0xFFFF);
	ASSERT_EQ(GetNumCustomStations(2), 2u);
	const StationSpec *shelter = GetCustomStationSpec(2, 0);
	const StationSpec *canopy = GetCustomStationSpec(2, 1);
	ASSERT_NE(shelter, nullptr);
	ASSERT_NE(canopy, nullptr);
	EXPECT_EQ(BSXText(shelter->name), "Shelter halt");
	EXPECT_EQ(BSXText(canopy->name), "Canopy halt");
	EXPECT_EQ(FindStationSpecByFileAndId(SAMPLE_ID, 1), canopy) << "a loaded game finds it by file and number";
	/* The shelter design: one layout per axis, no platform layouts. */
	EXPECT_EQ(GetStationSpecPlatformLayout(shelter, 1, 3), nullptr);
	// The shelter has layouts 0 and 1, one for each axis. Layout 2 does not exist, so axis 1 falls
	// back to layout 1.
	EXPECT_EQ(GetStationSpecLayout(shelter, 2, 1), GetStationSpecLayout(shelter, 1, 1)) << "past its layouts: the axis'";
	/* The canopy design: the canopy under the middle of three tiles, at both ends of four. */
	const uint8 *three = GetStationSpecPlatformLayout(canopy, 1, 3);
	const uint8 *four = GetStationSpecPlatformLayout(canopy, 1, 4);
	ASSERT_NE(three, nullptr);
	ASSERT_NE(four, nullptr);
	EXPECT_EQ(std::vector<uint8>(three, three + 3), (std::vector<uint8>{0, 2, 0}));
	EXPECT_EQ(std::vector<uint8>(four, four + 4), (std::vector<uint8>{2, 0, 0, 2}));
	EXPECT_NE(GetStationSpecPlatformLayout(canopy, 2, 3), nullptr);
	EXPECT_EQ(GetStationSpecPlatformLayout(canopy, 1, 5), nullptr) << "lengths the file has no layout for";
	/* The designs draw their parts from the file: a base inside the sprites the file registered. */
	const uint32 base = ResolveStationSpriteBase(canopy, nullptr, 0xFFFFFFFF);
	// The base is added to the sprite numbers in a design, so it may itself lie below 9000: 7931 +
	// 0x42D is exactly 9000.
	EXPECT_GE(base + 0x42D, 9000u);
	EXPECT_EQ(base, ResolveStationSpriteBase(shelter, nullptr, 0xFFFFFFFF)) << "one set for both";
}

TEST_F(BSXSampleContentTest, NamesInTwoLanguagesThePurchaseTextAndTheSound)
{
	/* English has no variant of its own: the one for any language. */
	EXPECT_EQ(BSXText(GetEngineDisplayName(SAMPLE_ENGINE)), "Cobalt Sprinter");
	SelectBSXLanguage("de_DE");
	EXPECT_EQ(BSXText(GetEngineDisplayName(SAMPLE_ENGINE)), "Kobalt-Sprinter");
	// Back to English before the purchase text is compared, as that is expected in English.
	SelectBSXLanguage("en_GB");

	/* Callback 0x23 of the purchase list answers 0: the file's text 0xD000. Starting is not refused. */
	EXPECT_EQ(RunVehicleCallback(0x23, 0, 0, SAMPLE_ENGINE, nullptr), 0);
	EXPECT_EQ(BSXText(FindBSXStringId(SAMPLE_ID, 0xD000)), "Doors open at every halt");
	Vehicle *head = TrainWithCoach(SAMPLE_ENGINE);
	EXPECT_EQ(GetVehicleStartStopRefusal(head), 0);

	/* The horn: one sound after the base ones, 8-bit mono samples of the file, at volume 100. */
	const uint bank = GetBankSoundCount();
	ASSERT_GT(bank, 0u);
	ASSERT_EQ(CountSoundEffects(), bank + 1);
	const SoundEntry *horn = GetSoundEffectEntry(bank);
	ASSERT_NE(horn, nullptr);
	EXPECT_EQ(horn->file_offset >> 24, 10u) << "read from the file's own slot";
	EXPECT_GT(horn->file_size, 1000u);
	EXPECT_EQ(horn->bits_per_sample, 8);
	EXPECT_EQ(horn->channels, 1);
	EXPECT_EQ(horn->rate, 11025);
	EXPECT_EQ(horn->volume, 100);
	/* A start (event 1) chooses it by callback 0x33; other events leave the built-in sounds. */
	EXPECT_EQ(RunVehicleCallback(0x33, 1, 0, SAMPLE_ENGINE, head), bank);
	EXPECT_EQ(RunVehicleCallback(0x33, 7, 0, SAMPLE_ENGINE, head), 0xFFFF);
}

/** The pixels of the sample's livery (its dark blue) in a screenshot. */
size_t LiveryPixels(const corvane_test::Bmp &shot)
{
	size_t n = 0;
	for (uint8_t p : shot.pixels)
		n += p >= 128 && p <= 135;
	return n;
}

TEST(BSXSampleWholeGame, TheEngineItsCoachTheHornAndTheCanopyHalt)
{
	// The station's numbers are packed. 262400 is 4 << 16 | 1 << 8: four tiles long, one platform,
	// axis 0. 66048 is 1 << 16 | 2 << 8: design 1 of class 2. The train is vehicle 1024, the first
	// one bought.
	const std::string script = "0 script out.log\n"
	                           "1 flatgame 3030\n"
	                           "3 engines\n"
	                           "3 sounds\n"
	                           "4 do BORROW_MONEY 0 0 1\n"
	                           "4 do LAY_RAIL_LINE 10,20 40,20 0\n"
	                           "4 do CONSTRUCT_RAIL_DEPOT 9,20 0 2\n"
	                           "5 do BUY_RAIL_VEH 9,20 8 0\n"
	                           "5 do BUY_RAIL_VEH 9,20 27 0\n"
	                           "6 do HALT_RESUME_TRAIN 0 1024 0\n"
	                           "7 follow 1024\n"
	                           "200 shot t.bmp\n"
	                           "201 follow none\n"
	                           /* Class 2, design 1, four tiles along x: the canopy at both ends. */
	                           "202 do CONSTRUCT_RAIL_STATION 20,40 262400 66048\n"
	                           "203 tile 20 40\n"
	                           "203 tile 21 40\n"
	                           "203 tile 22 40\n"
	                           "203 tile 23 40\n"
	                           "204 end\n";
	const std::string sample = SampleFile();
	ASSERT_FALSE(sample.empty());
	// A failed ASSERT leaves only this lambda, not the test; the outputs then stay empty and the
	// checks on the log lines below fail.
	auto run = [&](bool with_sample, std::string *log, corvane_test::Bmp *shot) {
		corvane_test::GameLayout game;
		// The sample is on disk in both runs and only its line in the configuration differs, so a
		// difference in the pictures comes from activating it.
		game.Write("data/x/sample.bsx", sample);
		game.Write("corvane.cfg", std::string("[patches]\nmap_x = 6\nmap_y = 6\nstarting_year = 1960\n") +
		                              (with_sample ? "[newbsx]\nx/sample.bsx\n" : ""));
		auto r = game.RunScenario(script);
		ASSERT_TRUE(r.Succeeded()) << r.Describe();
		*log = game.Read("out.log");
		ASSERT_TRUE(corvane_test::ReadBmp(game.Read("t.bmp"), shot));
	};
	std::string log, plain_log;
	corvane_test::Bmp shot, plain;
	run(true, &log, &shot);
	run(false, &plain_log, &plain);

	// The space after the 8 keeps engines 80 to 89 out of the match.
	std::vector<std::string> engines = corvane_test::LogLinesStarting(log, "engine 8 ");
	ASSERT_EQ(engines.size(), 1u) << log;
	EXPECT_NE(engines[0].find("name=Cobalt Sprinter"), std::string::npos) << engines[0];
	EXPECT_EQ(corvane_test::LineField(engines[0], "speed"), "176");
	std::vector<std::string> sounds = corvane_test::LogLinesStarting(log, "sound");
	ASSERT_EQ(sounds.size(), 2u) << "the count and the file's one sound: " << log;
	// 73 base sounds and the horn.
	EXPECT_EQ(corvane_test::LineField(sounds[0], "count"), "74");
	EXPECT_EQ(corvane_test::LineField(sounds[1], "bits"), "8");
	EXPECT_EQ(corvane_test::LineField(sounds[1], "channels"), "1");
	EXPECT_EQ(corvane_test::LineField(sounds[1], "volume"), "100");

	std::vector<std::string> done = corvane_test::LogLinesStarting(log, "do ");
	// One line for each of the seven "do" commands in the script, so a command that was not run is
	// noticed too.
	ASSERT_EQ(done.size(), 7u) << log;
	for (const std::string &d : done)
		EXPECT_NE(d.find(" ok"), std::string::npos) << d;
	EXPECT_GT(LiveryPixels(shot), LiveryPixels(plain) + 100) << "the engine and its coach in the file's pictures";

	std::vector<std::string> tiles = corvane_test::LogLinesStarting(log, "tile ");
	ASSERT_EQ(tiles.size(), 4u) << log;
	// The same 2, 0, 0, 2 that the canopy design's layout for one platform of four tiles holds.
	const char *const gfx[] = {"0x02", "0x00", "0x00", "0x02"};
	for (size_t i = 0; i < 4; i++) {
		EXPECT_EQ(corvane_test::LineField(tiles[i], "m4"), "0x01") << "the design's slot: " << tiles[i];
		EXPECT_EQ(corvane_test::LineField(tiles[i], "m5"), gfx[i]) << "the design's platform layout: " << tiles[i];
	}
}

TEST(BSXWholeGameCheck, ParameterSpeedDearerRailsNewGrassASwitchedOffAndADamagedFile)
{
	corvane_test::GameLayout game;
	// Maps colours 1 to 255 to the single colour 0x9A, which the screenshot is searched for at the
	// end; colour 0 is left out.
	std::string recolour;
	for (int c = 1; c < 256; c++)
		recolour += " " + std::to_string(c) + "=0x9A";
	// Parameter 0 is 1, so parameter 1 becomes 1 x 46 + 77 = 123. Action 0x06 copies its two bytes
	// to offset 6 of the next action, just after action, feature, two counts, first ID and
	// property, where the speed word stands as 0. The price entry makes rails four times as dear,
	// and sprite 3981 is the grass.
	game.Write("data/t/a.bsx", Assembled("info 7 0x57474341 \"A\" \"\"\n"
	                                      "action 0x0D 1 3 0 0xFF u32:46\n" // parameter 1 = parameter 0 x 46 + 77
	                                      "action 0x0D 1 1 1 0xFF u32:77\n"
	                                      "action 0x06 1 2 6 0xFF\n" // into the speed word of the next action
	                                      "action 0x00 0 1 1 0 0x09 u16:0\n"
	                                      "action 0x00 0x08 1 1 1 0x08 10\n"
	                                      "action 0x0A 1 1 u16:3981\n"
	                                      "paint 3981 recolour" +
	                                      recolour));
	// Its speed of 111 for engine 3 must not appear in the game: c.bsx, listed after it, names
	// this file's ID in action 0x0E.
	game.Write("data/t/d.bsx", Assembled("info 7 0x57474344 \"D\" \"\"\naction 0x00 0 1 1 3 0x09 u16:111\n"));
	game.Write("data/t/c.bsx", Assembled("info 7 0x57474343 \"C\" \"\"\naction 0x0E 1 u32:0x57474344\n"));
	std::string b = Assembled("info 7 0x57474342 \"B\" \"\"\naction 0x00 0 1 1 1 0x09 u16:99\n"
	                          "colour x 0x50\nsprite 4 4 0 0\n| xxxx\n| x..x\n| x..x\n| xxxx\n");
	// The speed action comes before the sprite and is still complete after the cut. Engine 1 keeps
	// its built-in speed only because the damaged file is refused as a whole.
	game.Write("data/t/b.bsx", b.substr(0, b.size() - 8)); // cut inside the sprite
	// The "= 1" is parameter 0 of a.bsx, from which its speed is calculated.
	game.Write("corvane.cfg", "[newbsx]\nt/a.bsx = 1\nt/d.bsx\nt/c.bsx\nt/b.bsx\n");
	auto r = game.RunScenario("0 script out.log\n1 flatgame 4444\n3 do LAY_RAIL_PIECE 30,30 0 0\n4 engines\n5 shot g.bmp\n7 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string log = game.Read("out.log");
	std::vector<std::string> engines = corvane_test::LogLinesStarting(log, "engine ");
	ASSERT_GE(engines.size(), 4u);
	EXPECT_EQ(corvane_test::LineField(engines[0], "speed"), "123");
	EXPECT_EQ(corvane_test::LineField(engines[1], "speed"), std::to_string(_orig_rail_vehicle_info[1].max_speed)) << "damaged";
	EXPECT_EQ(corvane_test::LineField(engines[3], "speed"), std::to_string(_orig_rail_vehicle_info[3].max_speed))
	    << "switched off by a later file";
	std::vector<std::string> done = corvane_test::LogLinesStarting(log, "do ");
	ASSERT_EQ(done.size(), 1u);
	// 315 is 4 x 75 for the rail piece and 15 for clearing the tile.
	EXPECT_NE(done[0].find(" ok 315 "), std::string::npos) << "the rail price four times (300) and the clearing: " << done[0];
	EXPECT_NE((r.out + r.err).find("t/b.bsx"), std::string::npos) << "a message names the refused file: " << r.Describe();
	corvane_test::Bmp shot;
	ASSERT_TRUE(corvane_test::ReadBmp(game.Read("g.bmp"), &shot));
	size_t grass = 0;
	for (uint8_t p : shot.pixels)
		grass += p == 0x9A;
	EXPECT_GT(grass, shot.pixels.size() * 3 / 4) << "the new grass covers the view";
}

} // namespace

/** @file newbsx_sound_test.cpp Sound data blocks (WAVE files) and import blocks of extension files, and the sounds a
 * vehicle's extension chooses by callback. */
#include "core/fileio.h"
#include "core/settings.h"
#include "hand_groups.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_engines.h"
#include "newbsx/newbsx_loader.h"
#include "newbsx/newbsx_sound.h"
#include "newbsx/newbsx_spritegroup.h"
#include "sound/mixer.h"
#include "sound/sound.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "vehicle/engine.h"
#include "vehicle/roadveh.h"
#include "vehicle/ship.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "window/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::string LE(uint32 v, int bytes)
{
	std::string s;
	for (int i = 0; i < bytes; i++)
		s += char((v >> (8 * i)) & 0xFF);
	return s;
}

std::string Chunk(const char *tag, const std::string &body, uint32 declared = 0xFFFFFFFF)
{
	return std::string(tag, 4) + LE(declared != 0xFFFFFFFF ? declared : (uint32)body.size(), 4) + body;
}

std::string Fmt(uint32 rate, uint16 bits, uint16 channels = 1, uint16 format = 1, size_t extra = 0)
{
	return Chunk("fmt ", LE(format, 2) + LE(channels, 2) + LE(rate, 4) + LE(rate, 4) + LE(1, 2) + LE(bits, 2) + std::string(extra, '\x01'));
}

std::string Wave(const std::string &chunks)
{
	return "RIFF" + LE((uint32)chunks.size() + 4, 4) + "WAVE" + chunks;
}

class BSXSoundTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		ResetBSXLoaderState();
		InitializeSoundPool();
		_bsx_file_slot = 7;
	}
	void TearDown() override
	{
		ResetBSXLoaderState();
		InitializeSoundPool();
	}
	static const SoundEntry &Load(const std::string &block, uint32 offset = 1000)
	{
		const uint before = CountSoundEffects();
		LoadBSXSound(reinterpret_cast<const uint8 *>(block.data()), block.size(), offset);
		EXPECT_EQ(CountSoundEffects(), before + 1) << "every block takes its sound number";
		return *GetSoundEffectEntry(before);
	}
};

TEST_F(BSXSoundTest, WaveBlocks)
{
	const std::string samples(40, '\x80');
	const SoundEntry &plain = Load(Wave(Fmt(11025, 8) + Chunk("data", samples)));
	EXPECT_EQ(plain.file_size, 40u);
	uint32 pos;
	ASSERT_TRUE(FioMakePositionWord(7, 1000 + 12 + 24 + 8, &pos));
	EXPECT_EQ(plain.file_offset, pos);
	EXPECT_EQ(plain.rate, 11025);
	EXPECT_EQ(plain.bits_per_sample, 8);
	EXPECT_EQ(plain.channels, 1);
	EXPECT_EQ(plain.volume, 128);
	EXPECT_EQ(plain.priority, 0);

	/* The two extra bytes of an 18-byte format chunk are passed over; the rate keeps 16 bits. */
	const SoundEntry &wide = Load(Wave(Fmt(70000, 16, 2, 1, 2) + Chunk("data", samples)));
	EXPECT_EQ(wide.file_size, 40u);
	ASSERT_TRUE(FioMakePositionWord(7, 1000 + 12 + 26 + 8, &pos));
	EXPECT_EQ(wide.file_offset, pos);
	EXPECT_EQ(wide.rate, 70000 & 0xFFFF);
	EXPECT_EQ(wide.bits_per_sample, 16);
	EXPECT_EQ(wide.channels, 2);
}

TEST_F(BSXSoundTest, FaultyWaveBlocksLeaveTheSoundWithoutData)
{
	const std::string samples(40, '\x80');
	const std::string good = Wave(Fmt(11025, 8) + Chunk("data", samples));
	const std::string cases[] = {
	    Wave(Fmt(11025, 8) + Chunk("LIST", "abcd") + Chunk("data", samples)), // any other chunk ends the reading
	    Wave(Fmt(11025, 8) + Chunk("data", samples, 41)),                     // data running past the block
	    Wave(Fmt(11025, 8) + Chunk("data", samples, 0x7FFFFFFF)),
	    Wave(Chunk("fmt ", std::string(14, '\0')) + Chunk("data", samples)), // a format chunk under 16 bytes
	    Wave(Fmt(11025, 8, 1, 3) + Chunk("data", samples)),                  // not plain samples
	    "RIFX" + good.substr(4),
	    good.substr(0, 11) + "X",
	    good.substr(0, 3),
	    "",
	};
	for (const std::string &block : cases) {
		EXPECT_EQ(Load(block).file_size, 0u) << "block of " << block.size() << " bytes";
	}
	/* A block cut at every byte never reads past its end (ASan watches) and never finds data. */
	for (size_t n = 0; n < good.size(); n++) {
		std::string cut = good.substr(0, n);
		char *copy = static_cast<char *>(std::malloc(n + 1));
		std::memcpy(copy, cut.data(), n);
		LoadBSXSound(reinterpret_cast<const uint8 *>(copy), n, 0);
		EXPECT_EQ(GetSoundEffectEntry(CountSoundEffects() - 1)->file_size, 0u) << n;
		std::free(copy);
	}
}

TEST_F(BSXSoundTest, ImportCopiesAnotherFilesSound)
{
	for (uint i = 0; i < 81; i++)
		AddSoundEffectEntry()->volume = (uint8)i;
	SoundEntry *source = GetSoundEffectEntry(80);
	source->file_size = 99;
	source->rate = 8000;
	source->priority = 7;

	BSXLoadedFile *f = static_cast<BSXLoadedFile *>(std::calloc(1, sizeof(BSXLoadedFile)));
	f->filename = strdup("src.bsx");
	f->bsxid = 0x1234;
	f->sound_offset = 80;
	_bsx_loaded_files = f;

	auto import = [](uint32 id, uint16 number, size_t cut = 8) {
		std::string b = "\xFE" + std::string(1, '\0') + LE(id, 4) + LE(number, 2);
		ImportBSXSound(reinterpret_cast<const uint8 *>(b.data()), cut);
		return *GetSoundEffectEntry(CountSoundEffects() - 1);
	};
	SoundEntry copy = import(0x1234, 0);
	EXPECT_EQ(copy.file_size, 99u);
	EXPECT_EQ(copy.rate, 8000);
	EXPECT_EQ(copy.volume, 128);
	EXPECT_EQ(copy.priority, 0);
	EXPECT_EQ(CountSoundEffects(), 82u);
	/* Sound 1 is the copy just made; sound 30 is past the pool; the file is unknown; the block is cut. */
	EXPECT_EQ(import(0x1234, 1).file_size, 99u);
	EXPECT_EQ(import(0x1234, 30).file_size, 0u);
	EXPECT_EQ(import(0x9999, 0).file_size, 0u);
	EXPECT_EQ(import(0x1234, 0, 7).file_size, 0u);
	f->sound_offset = 0;
	EXPECT_EQ(import(0x1234, 0).file_size, 0u) << "a file that added no sounds has none to give";
	EXPECT_EQ(CountSoundEffects(), 87u);
}

/* ==== The sound callback ==== */

/** A bank of the 73 base sounds, where bank entry i is one sample of value i + 1, and one extension sound of value
 * 200 read from the extension's own slot; a road vehicle and a ship of an extension engine, seen by one view. */
class BSXSoundCallbackTest : public ::testing::Test {
  protected:
	static constexpr uint8 FILE_SAMPLE = 200;
	static constexpr uint FILE_SLOT = 20;
	corvane_test::TempDir dir{"corvane-bsx-sound"};
	std::unique_ptr<corvane_test::ScopedDataDir> data;
	std::unique_ptr<corvane_test::Scenario> world;
	BSXLoadedFile file{};
	MapViewport vp{};
	GuiWindow w{};
	GuiWindow **saved_last_z = nullptr;
	GuiWindow *saved_z0 = nullptr;
	Vehicle *road = nullptr;
	Vehicle *ship = nullptr;
	uint8 saved_effect_vol = 0;

	void SetUp() override
	{
		data = std::make_unique<corvane_test::ScopedDataDir>(dir.Path() + "/");
		world = std::make_unique<corvane_test::Scenario>();
		ResetBSXLoaderState();
		InitializeSpriteGroupPool();
		ClearCustomEngineSprites();
		ResetSoundChannels();
		SetMixerRate(11025);
		saved_effect_vol = _music_config.effect_vol;
		_music_config.effect_vol = 127;

		std::string catalogue, bodies;
		const uint32 first = NUM_BASE_SOUNDS * 8;
		for (uint i = 0; i < NUM_BASE_SOUNDS; i++) {
			std::string body = std::string(1, '\x02') + "s" + '\0' + Wave(Fmt(11025, 8) + Chunk("data", std::string(1, char(i + 1))));
			catalogue += LE(first + (uint32)bodies.size(), 4) + LE((uint32)body.size(), 4);
			bodies += body;
		}
		dir.Write("fxbank.cat", catalogue + bodies);
		LoadSoundBank("fxbank.cat");
		InitializeSoundPool();
		CopyBankSoundsToPool();
		ASSERT_EQ(CountSoundEffects(), NUM_BASE_SOUNDS);

		const std::string wave = Wave(Fmt(11025, 8) + Chunk("data", std::string(4, char(FILE_SAMPLE))));
		dir.Write("x.bsx", wave);
		FioOpenSlot(FILE_SLOT, "x.bsx");
		_bsx_file_slot = FILE_SLOT;
		LoadBSXSound(reinterpret_cast<const uint8 *>(wave.data()), wave.size(), 0);
		file.bsxid = 0x58585858;
		file.sound_offset = NUM_BASE_SOUNDS;

		vp.virtual_left = 0;
		vp.virtual_top = 0;
		vp.virtual_width = 330;
		vp.virtual_height = 200;
		w.viewport = &vp;
		saved_z0 = _z_windows[0];
		saved_last_z = _last_z_window;
		_z_windows[0] = &w;
		_last_z_window = _z_windows + 1;

		road = Place(VEH_Road, ROAD_ENGINES_INDEX + 3);
		ship = Place(VEH_Ship, SHIP_ENGINES_INDEX + 1);
	}
	void TearDown() override
	{
		_z_windows[0] = saved_z0;
		_last_z_window = saved_last_z;
		_music_config.effect_vol = saved_effect_vol;
		for (uint e = 0; e < NUM_ENGINES; e++) {
			if (GetEngineBSX(e) == &file) SetEngineBSX(e, nullptr);
		}
		ClearCustomEngineSprites();
		InitializeSpriteGroupPool();
		ResetEngineInfoTables();
		ResetSoundChannels();
		dir.Write("fxbank.cat", "");
		LoadSoundBank("fxbank.cat");
		InitializeSoundPool();
		FioCloseSlots();
		world.reset();
	}

	Vehicle *Place(uint8 type, uint engine)
	{
		Vehicle *v = ClaimVehicleSlot();
		v->type = type;
		v->engine = (uint16)engine;
		v->box_left = 100;
		v->box_right = 110;
		v->box_top = 50;
		v->box_bottom = 60;
		return v;
	}
	/** The engine comes from the file and asks for the sound callback, whose answer is the group's. */
	void Answer(uint engine, SpriteGroup *group, uint8 callbacks = 0x80)
	{
		SetEngineBSX(engine, &file);
		_engine_info[engine].extension_callbacks = callbacks;
		SetCustomEngineSprites(engine, BSX_CARGO_DEFAULT, group);
	}
	/** The first sample of every channel played since the last call, which tells the sounds apart. */
	static std::vector<int> Played()
	{
		std::vector<int> out;
		for (SoundChannel &c : _sound_channels) {
			if (!c.active.load()) continue;
			out.push_back((uint8)(c.samples.load()[0] + 128));
		}
		ResetSoundChannels();
		return out;
	}
	/** The sample value of base sound s. */
	static int Base(uint s) { return _bank_sound_order[s] + 1; }
	static void BreakDown(Vehicle *v, uint builtin)
	{
		v->breakdown_state = 2;
		v->breakdown_wait = 10;
		EXPECT_TRUE(HandleVehicleBreakdown(v, builtin));
	}
};

TEST_F(BSXSoundCallbackTest, AnswersBelowTheBankCountAreBaseSoundsTheRestTheFilesOwn)
{
	struct Case {
		uint16 answer;
		bool handled;
		std::vector<int> played;
	};
	const Case cases[] = {
	    {5, true, {Base(5)}},
	    {0, true, {Base(0)}},
	    {NUM_BASE_SOUNDS, true, {FILE_SAMPLE}}, // the bank's count is the file's first sound
	    {NUM_BASE_SOUNDS + 1, true, {}},        // beyond the pool: handled, nothing played
	    {0x7FFF, true, {}},
	    {0xFFFF, false, {}}, // no answer: the built-in sound is the caller's
	};
	for (const Case &c : cases) {
		Answer(road->engine, corvane_test::CallbackGroup(c.answer));
		EXPECT_EQ(RunVehicleSoundCallback(road, 4), c.handled) << c.answer;
		EXPECT_EQ(Played(), c.played) << c.answer;
	}
	/* Without the callback bit, or of no file, the engine is not asked. */
	Answer(road->engine, corvane_test::CallbackGroup(5), 0x7F);
	EXPECT_FALSE(RunVehicleSoundCallback(road, 4));
	SetEngineBSX(road->engine, nullptr);
	_engine_info[road->engine].extension_callbacks = 0x80;
	EXPECT_FALSE(RunVehicleSoundCallback(road, 4));
	EXPECT_TRUE(Played().empty());
}

TEST_F(BSXSoundCallbackTest, RoadVehicleStartsAndBreakdownsAskTheCallback)
{
	const uint builtin_start = RoadVehInfo(road->engine)->sfx;
	/* Event 1 when a road vehicle starts, event 3 when a road vehicle or a ship breaks down. */
	Answer(road->engine, corvane_test::AnswerGroup(0x10)); // the event number as the answer
	Answer(ship->engine, corvane_test::AnswerGroup(0x10));
	PlayRoadVehStartSound(road);
	EXPECT_EQ(Played(), std::vector<int>{Base(1)});
	BreakDown(road, 13);
	EXPECT_EQ(Played(), std::vector<int>{Base(3)});
	BreakDown(ship, 14);
	EXPECT_EQ(Played(), std::vector<int>{Base(3)});

	/* A file's own sound, and no answer: the built-in sound. */
	Answer(ship->engine, corvane_test::CallbackGroup(NUM_BASE_SOUNDS));
	BreakDown(ship, 14);
	EXPECT_EQ(Played(), std::vector<int>{FILE_SAMPLE});
	Answer(road->engine, corvane_test::CallbackGroup(0xFFFF));
	PlayRoadVehStartSound(road);
	EXPECT_EQ(Played(), std::vector<int>{Base(builtin_start == 23 && (road->tick_count & 3) == 0 ? 24 : builtin_start)});
	BreakDown(road, 13);
	EXPECT_EQ(Played(), std::vector<int>{Base(13)});
}

} // namespace

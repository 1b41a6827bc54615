/** @file newbsx_loader_test.cpp The extension-file reader: the record stream, the stages and the control actions, on files written by our own writer. */
#include "bsx_fixture.h"
#include "core/settings.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_loader.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

using bsx::Action;
using bsx::ExtensionWriter;

namespace {

std::vector<uint8> Bytes(const std::string &s)
{
	return std::vector<uint8>(s.begin(), s.end());
}

using Entry = corvane_test::BSXEntry;

Action Info(uint32 id)
{
	return Action(0x08).U8(7).U32(id).Text("Name").Text("About");
}

/** ParamSet: target = op(src1, src2) with the data value as source 0xFF. */
Action Set(uint target, uint op, uint src1, uint src2, uint32 data)
{
	return Action(0x0D).U8(target).U8(op).U8(src1).U8(src2).U32(data);
}

/** Every test's files lie in a data directory of their own: the activation stage opens them in their slot. */
class BSXLoaderTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		ResetBSXLoaderState();
		data = std::make_unique<corvane_test::ScopedDataDir>(dir.Path() + "/");
	}
	void TearDown() override
	{
		ResetBSXLoaderState();
		_bsx_game_list = nullptr;
	}

	corvane_test::TempDir dir;
	std::unique_ptr<corvane_test::ScopedDataDir> data;

	/** Runs the file through the label, init and activation stages as the only file; answers its parameters. */
	BSXLoadedFile *Run(Entry &e, const std::string &file)
	{
		dir.Write(e.c.filename, file);
		std::vector<uint8> b = Bytes(file);
		ResetBSXLoaderState();
		_bsx_game_list = &e.c;
		BSXLoadedFile *f = static_cast<BSXLoadedFile *>(std::calloc(1, sizeof(BSXLoadedFile)));
		f->filename = strdup(e.c.filename);
		f->param_end = e.c.num_params;
		std::memcpy(f->param, e.c.param, sizeof(f->param));
		_bsx_loaded_files = f;
		_bsx_current_file = f;
		for (uint8 stage = BSX_STAGE_LABELSCAN; stage <= BSX_STAGE_ACTIVATION; stage++)
			LoadBSXFileInStage(&e.c, b, 10, stage);
		return f;
	}
};

TEST_F(BSXLoaderTest, ParamSetOperations)
{
	const uint32 M = 0xFFFFFFFF;
	struct Row {
		const char *name;
		uint op;
		uint32 a, b, want;
	} rows[] = {
	    {"assign", 0, 5, 9, 5},
	    {"add", 1, 5, 9, 14},
	    {"subtract", 2, 5, 9, (uint32)-4},
	    {"multiply", 3, 6, 7, 42},
	    {"multiply signed", 4, (uint32)-6, 7, (uint32)-42},
	    {"shift left", 5, 1, 4, 16},
	    {"shift right logically", 5, 0x80000000, (uint32)-31, 1},
	    {"shift left by 32", 5, 1, 32, 0},
	    {"logical right by 40", 5, M, (uint32)-40, 0},
	    {"shift right arithmetically", 6, 0x80000000, (uint32)-31, M},
	    {"arithmetic right by 40 keeps the sign", 6, 0x80000000, (uint32)-40, M},
	    {"and", 7, 12, 10, 8},
	    {"or", 8, 12, 10, 14},
	    {"unsigned divide", 9, (uint32)-8, 2, 0x7FFFFFFC},
	    {"signed divide", 10, (uint32)-8, 2, (uint32)-4},
	    {"unsigned remainder", 11, 17, 5, 2},
	    {"signed remainder", 12, (uint32)-17, 5, (uint32)-2},
	    {"divide by 0 gives the dividend", 9, 17, 0, 17},
	    {"signed divide by 0", 10, 17, 0, 17},
	    {"remainder by 0", 11, 17, 0, 17},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		ResetBSXLoaderState();
		Entry e("p.bsx", {r.a, r.b, 0});
		/* param 2 = param 0 op param 1 */
		BSXLoadedFile *f = Run(e, ExtensionWriter().Add(Info(0x11)).Add(Action(0x0D).U8(2).U8(r.op).U8(0).U8(1)).Finish());
		EXPECT_EQ(f->param[2], r.want);
	}
	/* An unknown operation stores nothing; bit 7 leaves a set parameter alone and sets an unset one. */
	ResetBSXLoaderState();
	Entry e("q.bsx", {1});
	BSXLoadedFile *f = Run(e, ExtensionWriter()
	                              .Add(Info(0x12))
	                              .Add(Set(0, 13, 0xFF, 0xFF, 99))
	                              .Add(Set(0, 0x80, 0xFF, 0xFF, 50))
	                              .Add(Set(5, 0x80, 0xFF, 0xFF, 60))
	                              .Finish());
	EXPECT_EQ(f->param[0], 1u);
	EXPECT_EQ(f->param[5], 60u);
	EXPECT_EQ(f->param_end, 6u);
}

TEST_F(BSXLoaderTest, SkipIfWithCountsAndLabels)
{
	struct Row {
		const char *name;
		std::vector<Action> actions;
		std::vector<uint32> params;
		uint32 want; ///< parameter 3 at the end
	} rows[] = {
	    {"an undefined parameter never skips",
	     {Action(0x09).U8(6).U8(1).U8(2).U8(0).U8(1), Set(3, 0, 0xFF, 0xFF, 7)},
	     {},
	     7},
	    {"a true test skips the count",
	     {Action(0x09).U8(0).U8(1).U8(2).U8(4).U8(1), Set(3, 0, 0xFF, 0xFF, 7), Set(4, 0, 0xFF, 0xFF, 1)},
	     {4},
	     0},
	    {"a false test does not",
	     {Action(0x09).U8(0).U8(1).U8(2).U8(5).U8(1), Set(3, 0, 0xFF, 0xFF, 7)},
	     {4},
	     7},
	    {"count 0 without a label stops the file",
	     {Action(0x09).U8(0).U8(1).U8(3).U8(5).U8(0), Set(3, 0, 0xFF, 0xFF, 7)},
	     {4},
	     0},
	    /* The init and the activation stage both run it: 2 added twice. */
	    {"a label forward",
	     {Action(0x09).U8(0).U8(1).U8(2).U8(4).U8(0x33), Set(3, 0, 0xFF, 0xFF, 7), Action(0x10).U8(0x33), Set(3, 1, 3, 0xFF, 2)},
	     {4},
	     4},
	    {"bit tests", {Action(0x09).U8(0).U8(1).U8(0).U8(2).U8(1), Set(3, 0, 0xFF, 0xFF, 7)}, {4}, 0},
	    {"a bit of 32 or more is never set", {Action(0x09).U8(0).U8(1).U8(0).U8(40).U8(1), Set(3, 0, 0xFF, 0xFF, 7)}, {0xFFFFFFFFu}, 7},
	};
	for (Row &r : rows) {
		SCOPED_TRACE(r.name);
		ResetBSXLoaderState();
		Entry e("s.bsx", r.params);
		ExtensionWriter w;
		w.Add(Info(0x21));
		for (const Action &a : r.actions)
			w.Add(a);
		BSXLoadedFile *f = Run(e, w.Finish());
		EXPECT_EQ(f->param[3], r.want);
	}
}

TEST_F(BSXLoaderTest, SkipsCountRealSpritesAndTheRecordStreamIgnoresWhatItDoesNotKnow)
{
	bsx::Sprite sprite(4, 3, 0, 0);
	sprite.At(1, 1) = 7;
	Entry e("r.bsx", {4});
	/* A skip of 2 passes a real sprite and one special record; action 0x0F and 0x20 records do nothing. */
	BSXLoadedFile *f = Run(e, ExtensionWriter()
	                              .Add(Info(0x31))
	                              .Add(Action(0x09).U8(0).U8(1).U8(2).U8(4).U8(2))
	                              .AddSprite(sprite)
	                              .Add(Set(3, 0, 0xFF, 0xFF, 7))
	                              .Add(Set(4, 0, 0xFF, 0xFF, 8))
	                              .Add(Action(0x0F).U8(1).U8(2))
	                              .Add(Action(0x20).U8(1).U8(2))
	                              .Finish());
	EXPECT_EQ(f->param[3], 0u);
	EXPECT_EQ(f->param[4], 8u);
	EXPECT_NE(e.c.flags & BSX_CFG_ACTIVATED, 0);
	/* Without the opening record nothing is read, and no message. */
	ResetBSXLoaderState();
	Entry g("n.bsx", {});
	bsx::FileWriter plain;
	plain.AddPseudo(Info(0x41).Bytes());
	Run(g, plain.Finish());
	EXPECT_EQ(g.c.flags & BSX_CFG_ACTIVATED, 0);
}

TEST_F(BSXLoaderTest, DamageIsFoundAtEveryCut)
{
	bsx::Sprite sprite(8, 8, 0, 0);
	for (int i = 0; i < 8; i++)
		sprite.At(i, i) = (uint8)(i + 1);
	std::string whole = ExtensionWriter().Add(Info(0x51)).AddSprite(sprite).Add(Set(1, 0, 0xFF, 0xFF, 3)).Finish();
	ASSERT_TRUE(IsBSXFileIntact(Bytes(whole)));
	/* Cut anywhere: intact only at a record boundary (the closing size-0 record may go missing). */
	std::vector<size_t> boundaries;
	for (size_t pos = 0; pos + 2 <= whole.size();) {
		boundaries.push_back(pos);
		uint16 size = (uint16)((uint8)whole[pos] | (uint8)whole[pos + 1] << 8);
		if (size == 0) break;
		uint8 type = (uint8)whole[pos + 2];
		if (type == 0xFF) {
			pos += 3 + size;
		} else {
			/* Walk to the next boundary by checking which cut is intact. */
			size_t next = pos + 3;
			while (next < whole.size() && !IsBSXFileIntact(Bytes(whole.substr(0, next))))
				next++;
			pos = next;
		}
	}
	for (size_t cut = 1; cut < whole.size(); cut++) {
		bool at_boundary = std::find(boundaries.begin(), boundaries.end(), cut) != boundaries.end();
		EXPECT_EQ(IsBSXFileIntact(Bytes(whole.substr(0, cut))), at_boundary) << "cut at " << cut;
	}
}

/** Files for the details and the game's list. */
class BSXFilesTest : public BSXLoaderTest {
  protected:
	void Write(const std::string &name, const std::string &bytes) { dir.Write(name, bytes); }
};

TEST_F(BSXFilesTest, FileDetails)
{
	Write("t/good.bsx", ExtensionWriter().Add(Info(0x01020304)).Finish());
	Write("t/zero.bsx", ExtensionWriter().Add(Info(0)).Finish());
	Write("t/all.bsx", ExtensionWriter().Add(Info(0xFFFFFFFF)).Finish());
	Write("t/sys.bsx", ExtensionWriter().Add(Info(0xFF000001)).Finish());
	std::string cut = ExtensionWriter().Add(Info(0x0A0B0C0D)).Add(Set(1, 0, 0xFF, 0xFF, 3)).Finish();
	Write("t/cut.bsx", cut.substr(0, cut.size() - 5));
	Write("t/unsafe.bsx", ExtensionWriter().Add(Info(0x0E0E0E0E)).Add(Action(0x01).U8(0).U8(1).U8(1)).Finish());
	Write("t/setvar.bsx", ExtensionWriter().Add(Info(0x0F0F0F0F)).Add(Set(0x9E, 0, 0xFF, 0xFF, 8)).Finish());
	struct Row {
		const char *file;
		bool is_static;
		bool ok;
		uint8 flag; ///< the reason's flag when refused
	} rows[] = {
	    {"t/good.bsx", false, true, 0},
	    {"t/good.bsx", true, true, 0},
	    {"t/zero.bsx", false, false, 0},
	    {"t/all.bsx", false, false, 0},
	    {"t/sys.bsx", false, true, BSX_CFG_SYSTEM},
	    {"t/cut.bsx", false, false, BSX_CFG_DAMAGED},
	    {"t/missing.bsx", false, false, BSX_CFG_NOT_FOUND},
	    {"../t/good.bsx", false, false, BSX_CFG_NOT_FOUND},
	    {"/t/good.bsx", false, false, BSX_CFG_NOT_FOUND},
	    {"t/unsafe.bsx", false, true, 0},
	    {"t/unsafe.bsx", true, false, BSX_CFG_UNSAFE},
	    {"t/setvar.bsx", true, false, BSX_CFG_UNSAFE},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(::testing::Message() << r.file << (r.is_static ? " static" : ""));
		Entry e(r.file);
		EXPECT_EQ(ReadBSXFileDetails(&e.c, r.is_static), r.ok);
		if (r.flag != 0) {
			EXPECT_NE(e.c.flags & r.flag, 0);
		}
	}
	Entry e("t/good.bsx");
	ASSERT_TRUE(ReadBSXFileDetails(&e.c, false));
	EXPECT_EQ(e.c.bsxid, 0x01020304u);
	ASSERT_NE(e.c.name, nullptr);
	EXPECT_STREQ(e.c.name, "Name");
	EXPECT_STREQ(e.c.info, "About");
	uint8 zero[16] = {};
	EXPECT_NE(std::memcmp(e.c.md5sum, zero, 16), 0);
}

TEST_F(BSXFilesTest, TheGameListThroughTheStages)
{
	/* a: activated; b: switched off by c's 0x0E in the init stage although its own 0x08 ran before; d damaged;
	 * e named but gone by the time of loading. */
	Write("t/a.bsx", ExtensionWriter().Add(Info(0xA)).Add(Set(1, 0, 0xFF, 0xFF, 5)).Finish());
	Write("t/b.bsx", ExtensionWriter().Add(Info(0xB)).Finish());
	Write("t/c.bsx", ExtensionWriter().Add(Info(0xC)).Add(Action(0x0E).U8(1).U32(0xB)).Finish());
	std::string d = ExtensionWriter().Add(Info(0xD)).Add(Set(1, 0, 0xFF, 0xFF, 5)).Finish();
	Write("t/d.bsx", d.substr(0, d.size() - 4));
	Entry a("t/a.bsx"), b("t/b.bsx"), c("t/c.bsx"), dd("t/d.bsx"), e("t/e.bsx");
	a.c.bsxid = 0xA;
	b.c.bsxid = 0xB;
	c.c.bsxid = 0xC;
	dd.c.bsxid = 0xD;
	a.c.next = &b.c;
	b.c.next = &c.c;
	c.c.next = &dd.c;
	dd.c.next = &e.c;
	b.c.flags = BSX_CFG_DISABLED; // stale from an earlier load: cleared first
	_bsx_game_list = &a.c;
	RunBSXLoadingStages(5000, 10);
	EXPECT_NE(a.c.flags & BSX_CFG_ACTIVATED, 0);
	EXPECT_EQ(b.c.flags & BSX_CFG_ACTIVATED, 0);
	EXPECT_NE(b.c.flags & BSX_CFG_DISABLED, 0);
	EXPECT_NE(c.c.flags & BSX_CFG_ACTIVATED, 0);
	EXPECT_NE(dd.c.flags & BSX_CFG_DISABLED, 0);
	EXPECT_EQ(dd.c.flags & BSX_CFG_ACTIVATED, 0);
	EXPECT_NE(e.c.flags & BSX_CFG_DISABLED, 0);
	EXPECT_NE(std::string(LastBSXMessage()).find("t/e.bsx"), std::string::npos) << LastBSXMessage();
	BSXLoadedFile *la = FindLoadedBSXFileByName("t/a.bsx");
	ASSERT_NE(la, nullptr);
	EXPECT_EQ(la->param[1], 5u);
	EXPECT_EQ(la->sprite_offset, 5000);
	EXPECT_EQ(FindLoadedBSXFileById(0xC), FindLoadedBSXFileByName("t/c.bsx"));
	EXPECT_EQ(FindLoadedBSXFileByName("t/d.bsx")->param[1], 0u) << "a damaged file installs nothing";
}

TEST_F(BSXLoaderTest, InGameVariables)
{
	_opt.landscape = 2;
	EXPECT_EQ(ReadBSXParameter(0x83, nullptr), 2u);
	EXPECT_EQ(ReadBSXParameter(0x8B, nullptr), 0x02600490u);
	EXPECT_EQ(ReadBSXParameter(0x9A, nullptr), 0xFFFFFFFFu);
	EXPECT_EQ(ReadBSXParameter(0x99, nullptr), 0xFFFFFFFFu) << "unsupported";
	_ostrand_feature_bits[1] = 0x40;
	uint32 bit = 38;
	EXPECT_EQ(ReadBSXParameter(0x85, &bit), 0x40u);
	EXPECT_EQ(bit, 6u);
	bit = 200; // beyond the four words: no bits
	EXPECT_EQ(ReadBSXParameter(0x85, &bit), 0u);
	_opt.landscape = 0;
}

} // namespace

#include "economy/economy.h"
#include "vehicle/engine.h"

namespace {

class BSXChangeInfoTest : public BSXLoaderTest {
  protected:
	void SetUp() override
	{
		BSXLoaderTest::SetUp();
		ResetEngineInfoTables();
		RestoreDefaultPriceMultipliers();
	}
	void TearDown() override
	{
		ResetEngineInfoTables();
		RestoreDefaultPriceMultipliers();
		BSXLoaderTest::TearDown();
	}
	/** Action 0x00 for trains: one property with one value per engine from `first`. */
	static Action TrainProp(uint first, uint prop, std::vector<uint32> values, uint width)
	{
		Action a(0x00);
		a.U8(0).U8(1).U8((uint32)values.size()).U8(first).U8(prop);
		for (uint32 v : values) {
			if (width == 1) a.U8(v);
			if (width == 2) a.U16(v);
			if (width == 4) a.U32(v);
		}
		return a;
	}
	void Apply(const Action &a)
	{
		Entry e("c.bsx");
		Run(e, ExtensionWriter().Add(Info(0x61)).Add(a).Finish());
	}
};

TEST_F(BSXChangeInfoTest, TrainProperties)
{
	const RailVehicleInfo before = _rail_vehicle_info[3];
	Apply(TrainProp(3, 0x09, {111}, 2));
	EXPECT_EQ(_rail_vehicle_info[3].max_speed, 111);
	Apply(TrainProp(3, 0x09, {0xFFFF}, 2));
	EXPECT_EQ(_rail_vehicle_info[3].max_speed, 0) << "0xFFFF is stored as 0";
	Apply(TrainProp(4, 0x0B, {0}, 2));
	EXPECT_NE(_rail_vehicle_info[4].info_flags & RVI_WAGON, 0);
	EXPECT_NE(_engine_info[4].decay_byte & EBI_NEVER_AGES, 0);
	Apply(TrainProp(4, 0x0B, {800}, 2));
	EXPECT_EQ(_rail_vehicle_info[4].info_flags & RVI_WAGON, 0);
	EXPECT_EQ(_rail_vehicle_info[4].power_hp, 800);
	/* Dual-headed set twice halves once. */
	Apply(TrainProp(4, 0x13, {1}, 1));
	Apply(TrainProp(4, 0x13, {1}, 1));
	EXPECT_EQ(_rail_vehicle_info[4].power_hp, 400);
	Apply(TrainProp(4, 0x13, {0}, 1));
	EXPECT_EQ(_rail_vehicle_info[4].power_hp, 800);
	/* Engine class 2 moves rail system 0 to electrified rail; sprite numbers up to 0xFC are halved. */
	Apply(TrainProp(5, 0x19, {0x30}, 1));
	EXPECT_EQ(_rail_vehicle_info[5].traction_kind, 2);
	EXPECT_EQ(_engine_info[5].railtype_climates & 0x0F, 1);
	Apply(TrainProp(5, 0x12, {0x20}, 1));
	EXPECT_EQ(_rail_vehicle_info[5].image_index, 0x10);
	Apply(TrainProp(5, 0x12, {0xFD}, 1));
	EXPECT_EQ(_rail_vehicle_info[5].image_index, 0xFD);
	/* Two engines at once, one value each; common properties too. */
	Apply(TrainProp(6, 0x03, {30, 40}, 1));
	EXPECT_EQ(_engine_info[6].life_span_years, 30);
	EXPECT_EQ(_engine_info[7].life_span_years, 40);
	EXPECT_EQ(_rail_vehicle_info[3].cost_factor, before.cost_factor) << "nothing else changed";
}

TEST_F(BSXChangeInfoTest, AlignmentAndBounds)
{
	/* Known 0x09, then ignored 0x08 (its byte skipped), then speed again: all read in step. */
	Apply(Action(0x00).U8(0).U8(3).U8(1).U8(2).U8(0x09).U16(90).U8(0x08).U8(77).U8(0x17).U8(55));
	EXPECT_EQ(_rail_vehicle_info[2].max_speed, 90);
	EXPECT_EQ(_rail_vehicle_info[2].cost_factor, 55);
	/* An unknown property consumed nothing: its value is read as the next property number. */
	Apply(Action(0x00).U8(0).U8(2).U8(1).U8(2).U8(0x70).U8(0x17).U8(66));
	EXPECT_EQ(_rail_vehicle_info[2].cost_factor, 66) << "0x17 was taken as the next property";
	/* Engine IDs past the feature's engines: the whole action is skipped. */
	Apply(TrainProp(115, 0x09, {10, 20}, 2));
	EXPECT_NE(_rail_vehicle_info[115].max_speed, 10);
	/* A value past the end of the action reads no further than the action. */
	Apply(Action(0x00).U8(0).U8(1).U8(2).U8(8).U8(0x09).U16(70).U8(1));
	EXPECT_EQ(_rail_vehicle_info[8].max_speed, 70);
	/* Price base multipliers; an ID past the prices is refused. */
	Apply(Action(0x00).U8(0x08).U8(1).U8(2).U8(1).U8(0x08).U8(10).U8(6));
	EXPECT_EQ(_price_multipliers[1], 10);
	EXPECT_EQ(_price_multipliers[2], 6);
	Apply(Action(0x00).U8(0x08).U8(1).U8(1).U8(60).U8(0x08).U8(10));
	/* Unsupported features are skipped. */
	Apply(Action(0x00).U8(0x0D).U8(1).U8(1).U8(0).U8(0x08).U8(10));
}

TEST_F(BSXChangeInfoTest, OnlyBridgeLengthsAreSafeForAStaticFile)
{
	Entry bridge("b.bsx"), train("t.bsx");
	std::vector<uint8> b1 = Bytes(ExtensionWriter().Add(Info(0x71)).Add(Action(0x00).U8(6).U8(1).U8(1).U8(0).U8(0x0D).U8(4)).Finish());
	std::vector<uint8> b2 = Bytes(ExtensionWriter().Add(Info(0x72)).Add(TrainProp(0, 0x09, {50}, 2)).Finish());
	LoadBSXFileInStage(&bridge.c, b1, 62, BSX_STAGE_SAFETYSCAN);
	LoadBSXFileInStage(&train.c, b2, 62, BSX_STAGE_SAFETYSCAN);
	EXPECT_EQ(bridge.c.flags & BSX_CFG_UNSAFE, 0);
	EXPECT_NE(train.c.flags & BSX_CFG_UNSAFE, 0);
}

} // namespace

namespace {

BSXConfigEntry *NewEntry(const char *name, uint32 id, BSXConfigEntry *next = nullptr)
{
	BSXConfigEntry *c = static_cast<BSXConfigEntry *>(std::calloc(1, sizeof(BSXConfigEntry)));
	c->filename = strdup(name);
	c->bsxid = id;
	c->next = next;
	return c;
}

std::string Names(const BSXConfigEntry *c)
{
	std::string s;
	for (; c != nullptr; c = c->next)
		s += std::string(c->filename) + " ";
	return s;
}

TEST(BSXConfigLists, TheGameListIsTheNewGameListThenTheStaticFilesOnce)
{
	BSXConfigEntry *saved_new = _bsx_newgame_list, *saved_static = _bsx_static_list, *saved_game = _bsx_game_list;
	_bsx_newgame_list = NewEntry("a.bsx", 1, NewEntry("b.bsx", 2));
	_bsx_static_list = NewEntry("s.bsx", 9, NewEntry("b2.bsx", 2));
	_bsx_game_list = nullptr;
	ResetBSXConfigList(true);
	EXPECT_EQ(Names(_bsx_game_list), "a.bsx b.bsx s.bsx ") << "the static copy of ID 2 gives way to the new-game one";
	ResetBSXConfigList(false);
	EXPECT_EQ(Names(_bsx_game_list), "s.bsx b2.bsx ") << "the title game: the static files only";
	EXPECT_NE(_bsx_game_list, _bsx_static_list) << "a copy";
	DropBSXConfigList(&_bsx_game_list);
	DropBSXConfigList(&_bsx_newgame_list);
	DropBSXConfigList(&_bsx_static_list);
	EXPECT_EQ(_bsx_game_list, nullptr);
	_bsx_newgame_list = saved_new;
	_bsx_static_list = saved_static;
	_bsx_game_list = saved_game;
}

} // namespace

namespace {

TEST(BSXWholeGame, AConfiguredFileChangesAnEngineAndAPriceAndADamagedOneIsRefused)
{
	corvane_test::GameLayout game;
	game.Write("data/t/a.bsx", ExtensionWriter()
	                               .Add(Info(0x4E504631))
	                               .Add(Action(0x00).U8(0).U8(1).U8(1).U8(0).U8(0x09).U16(123))
	                               .Add(Action(0x00).U8(0x08).U8(1).U8(1).U8(1).U8(0x08).U8(10))
	                               .Finish());
	std::string b = ExtensionWriter().Add(Info(0x4E504632)).Add(Action(0x00).U8(0).U8(1).U8(1).U8(1).U8(0x09).U16(99)).Finish();
	game.Write("data/t/b.bsx", b.substr(0, b.size() - 4));
	game.Write("corvane.cfg", "[newbsx]\nt/a.bsx = 1\nt/b.bsx\n");
	std::string script = "0 script out.log\n1 flatgame 4444\n3 do CMD_LAY_RAIL_PIECE 30,30 0 0\n4 engines\n7 end\n";
	auto r = game.RunScenario(script);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string log = game.Read("out.log");
	std::vector<std::string> engines = corvane_test::LogLinesStarting(log, "engine ");
	ASSERT_GE(engines.size(), 2u);
	EXPECT_EQ(corvane_test::LineField(engines[0], "speed"), "123");
	EXPECT_NE(corvane_test::LineField(engines[1], "speed"), "99") << "the damaged file changed nothing";
	std::vector<std::string> done = corvane_test::LogLinesStarting(log, "do ");
	ASSERT_EQ(done.size(), 1u);
	EXPECT_EQ(done[0].find(" ok 90 "), std::string::npos) << "the piece costs more than the base price: " << done[0];
	EXPECT_NE((r.out + r.err).find("t/b.bsx"), std::string::npos) << "a message names the refused file: " << r.Describe();
}

} // namespace

namespace {

TEST_F(BSXChangeInfoTest, CfgApplyPatchesTheNextActionWithParameters)
{
	/* Engine 0's speed = parameter 1 = parameter 0 x 46 + 77, patched into the speed word of the next action 0x00. */
	Entry e("cfg.bsx", {1});
	Run(e, ExtensionWriter()
	           .Add(Info(0x81))
	           .Add(Set(1, 3, 0, 0xFF, 46))
	           .Add(Set(1, 1, 1, 0xFF, 77))
	           .Add(Action(0x06).U8(1).U8(2).U8(6).U8(0xFF))
	           .Add(Action(0x00).U8(0).U8(1).U8(1).U8(0).U8(0x09).U16(0))
	           .Finish());
	/* The init and the activation stage both compute it from parameter 0: the same answer each time. */
	EXPECT_EQ(_rail_vehicle_info[0].max_speed, 123);
	/* A parameter that is not set stops the patching; bytes past the patched action are skipped. */
	ResetEngineInfoTables();
	Entry f("cfg2.bsx", {});
	Run(f, ExtensionWriter()
	           .Add(Info(0x82))
	           .Add(Action(0x06).U8(3).U8(2).U8(6).U8(0xFF))
	           .Add(Action(0x00).U8(0).U8(1).U8(1).U8(0).U8(0x09).U16(40))
	           .Finish());
	EXPECT_EQ(_rail_vehicle_info[0].max_speed, 40);
	Entry g("cfg3.bsx", {0x11223344});
	Run(g, ExtensionWriter()
	           .Add(Info(0x83))
	           .Add(Action(0x06).U8(0).U8(4).U8(6).U8(0xFF))
	           .Add(Action(0x00).U8(0).U8(1).U8(1).U8(0).U8(0x09).U16(40))
	           .Finish());
	EXPECT_EQ(_rail_vehicle_info[0].max_speed, 0x3344) << "the two bytes inside the action patched, the rest skipped";
	/* The add bit adds the parameter's byte to the byte that is there (modulo 256). */
	Entry h("cfg4.bsx", {0x1FB});
	Run(h, ExtensionWriter()
	           .Add(Info(0x84))
	           .Add(Action(0x06).U8(0).U8(0x81).U8(6).U8(0xFF))
	           .Add(Action(0x00).U8(0).U8(1).U8(1).U8(0).U8(0x09).U16(0x0210))
	           .Finish());
	EXPECT_EQ(_rail_vehicle_info[0].max_speed, 0x020B) << "0x10 + 0xFB, the carry lost";
}

} // namespace

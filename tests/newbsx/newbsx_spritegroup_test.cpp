/** @file newbsx_spritegroup_test.cpp Sprite groups: the arithmetic of deterministic groups, random groups and their
 * triggers, and groups read from action 0x02, resolved over a stub object. */
#include "bsx/bsx_writer.h"
#include "gfx/spritecache.h"
#include "newbsx/newbsx_loader.h"
#include "newbsx/newbsx_spritegroup.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using bsx::Action;
using bsx::ExtensionWriter;

namespace {

/** The stub object: variables 0x40-0x4F answer vars[v - 0x40]; 0x4F is not available. */
struct Stub {
	uint32 vars[16] = {};
	uint32 random_bits = 0;
	uint32 waiting = 0;
};
Stub *_stub;

SpriteGroupResolver StubResolver(Stub *stub)
{
	_stub = stub;
	SpriteGroupResolver r{};
	r.GetRandomBits = [](const SpriteGroupResolver *) { return _stub->random_bits; };
	r.GetTriggers = [](const SpriteGroupResolver *) { return _stub->waiting; };
	r.SetTriggers = [](const SpriteGroupResolver *, uint32 t) { _stub->waiting = t; };
	r.GetVariable = [](const SpriteGroupResolver *, uint8 v, uint8, bool *available) -> uint32 {
		if (v == 0x4F || v < 0x40 || v > 0x4F) {
			*available = false;
			return 0xFFFFFFFF;
		}
		return _stub->vars[v - 0x40];
	};
	r.ResolveReal = [](const SpriteGroupResolver *, const SpriteGroup *g) -> const SpriteGroup * {
		return g->g.real.num_loaded > 0 ? g->g.real.loaded[0] : nullptr;
	};
	return r;
}

SpriteGroup *Callback(uint16 v)
{
	SpriteGroup *g = AllocateSpriteGroup();
	g->kind = SG_KIND_CALLBACK;
	g->g.callback.result = v;
	return g;
}

/** A deterministic group at a size whose ranges answer 1 for exactly `want`, else 2 (0 ranges: the value itself). */
SpriteGroup *Determ(uint32 size, std::vector<DeterministicAdjust> adjusts, bool one_range, uint32 want = 0)
{
	SpriteGroup *g = AllocateSpriteGroup();
	g->kind = SG_KIND_DETERMINISTIC;
	DeterministicSpriteGroup &d = g->g.determ;
	d.size = size;
	d.num_adjusts = (uint8)adjusts.size();
	d.adjusts = static_cast<DeterministicAdjust *>(std::calloc(adjusts.size(), sizeof(DeterministicAdjust)));
	std::memcpy(d.adjusts, adjusts.data(), adjusts.size() * sizeof(DeterministicAdjust));
	if (one_range) {
		d.num_ranges = 1;
		d.ranges = static_cast<DeterministicRange *>(std::calloc(1, sizeof(DeterministicRange)));
		d.ranges[0] = {Callback(1), want, want};
		d.default_group = Callback(2);
	}
	return g;
}

DeterministicAdjust Adj(uint32 op, uint8 var, uint32 mask, uint8 shift = 0, uint32 type = 0, uint32 add = 0, uint32 div = 0)
{
	DeterministicAdjust a{};
	a.operation = op;
	a.variable = var;
	a.and_mask = mask;
	a.shift_num = shift;
	a.type = type;
	a.add_val = add;
	a.divmod_val = div;
	return a;
}

class SpriteGroupTest : public ::testing::Test {
  protected:
	void SetUp() override { InitializeSpriteGroupPool(); }
	void TearDown() override { InitializeSpriteGroupPool(); }
};

TEST_F(SpriteGroupTest, AdjustsAtTheThreeSizes)
{
	struct Row {
		const char *name;
		uint32 size;
		uint32 value;
		DeterministicAdjust adjust;
		uint32 want;
	} rows[] = {
	    {"byte: shift then mask", 0, 0x1234, Adj(0, 0x40, 0xFF, 4), 0x23},
	    {"byte: the shift is arithmetic", 0, 0x80000000, Adj(0, 0x40, 0xFF, 24), 0x80},
	    {"byte: add 0xFF is -1", 0, 5, Adj(0, 0x40, 0xFF, 0, 1, 0xFF, 1), 4},
	    {"byte: signed divisor", 0, 10, Adj(0, 0x40, 0xFF, 0, 1, 0, 0xFE), 0xFB},
	    {"byte: modulo by the unsigned divisor", 0, 16, Adj(0, 0x40, 0xFF, 0, 2, 0xE0, 0xFE), 0xF0},
	    {"byte: divisor 0 leaves the dividend", 0, 9, Adj(0, 0x40, 0xFF, 0, 1, 0, 0), 9},
	    {"word: add 0xFFFF is -1", 1, 0x100, Adj(0, 0x40, 0xFFFF, 0, 1, 0xFFFF, 1), 0xFF},
	    {"word: modulo by the unsigned divisor", 1, 0xFFF0, Adj(0, 0x40, 0xFFFF, 0, 2, 0, 0x8000), 0x7FF0},
	    {"dword: signed division", 2, (uint32)-10, Adj(0, 0x40, 0xFFFFFFFF, 0, 1, 0, 2), (uint32)-5},
	    {"dword: unsigned remainder", 2, 0xFFFFFFFF, Adj(0, 0x40, 0xFFFFFFFF, 0, 2, 0, 10), 5},
	    {"dword: add wraps", 2, 0xFFFFFFFF, Adj(0, 0x40, 0xFFFFFFFF, 0, 1, 2, 1), 1},
	    {"dword: divisor 0", 2, 77, Adj(0, 0x40, 0xFFFFFFFF, 0, 2, 0, 0), 77},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		Stub stub;
		stub.vars[0] = r.value;
		SpriteGroupResolver o = StubResolver(&stub);
		const SpriteGroup *res = ResolveSpriteGroup(Determ(r.size, {r.adjust}, true, r.want), &o);
		ASSERT_NE(res, nullptr);
		EXPECT_EQ(res->g.callback.result, 1);
	}
}

TEST_F(SpriteGroupTest, OperationsCombineWithTheValueSoFar)
{
	struct Row {
		uint32 size, op, a, b, want;
	} rows[] = {
	    {0, 0, 200, 100, 44},      {0, 1, 3, 5, 0xFE},        {0, 2, 3, 5, 3},           {0, 3, 3, 5, 5},
	    {0, 4, 9, 5, 5},           {0, 5, 9, 5, 9},           {0, 6, 200, 3, 66},        {0, 7, 200, 3, 2},
	    {0, 8, 200, 0, 200},       {0, 9, 200, 7, 4},         {0, 10, 20, 20, 0x90},     {0, 11, 12, 10, 8},
	    {0, 12, 12, 10, 14},       {0, 13, 12, 10, 6},        {0, 14, 12, 10, 10},       {1, 1, 1, 2, 0xFFFF},
	    {2, 2, (uint32)-1, 5, (uint32)-1}, {2, 3, (uint32)-1, 5, 5}, {2, 6, 0xFFFFFFFE, 2, 0x7FFFFFFF},
	    {2, 7, 0xFFFFFFFF, 10, 5}, {2, 8, 7, 0, 7},           {2, 10, 0x10000, 0x10000, 0}, {2, 1, 0, 1, 0xFFFFFFFF},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(::testing::Message() << "size " << r.size << " op " << r.op);
		Stub stub;
		stub.vars[0] = r.a;
		stub.vars[1] = r.b;
		SpriteGroupResolver o = StubResolver(&stub);
		const SpriteGroup *g = Determ(r.size, {Adj(0, 0x40, 0xFFFFFFFF), Adj(r.op, 0x41, 0xFFFFFFFF)}, true, r.want);
		EXPECT_EQ(ResolveSpriteGroup(g, &o)->g.callback.result, 1);
	}
}

TEST_F(SpriteGroupTest, RangesDefaultsAndUnavailableVariables)
{
	Stub stub;
	stub.vars[0] = 0x12345;
	SpriteGroupResolver o = StubResolver(&stub);
	/* Without ranges the value is the answer, cut to 15 bits. */
	const SpriteGroup *res = ResolveSpriteGroup(Determ(2, {Adj(0, 0x40, 0xFFFFFFFF)}, false), &o);
	ASSERT_NE(res, nullptr);
	EXPECT_EQ(res->kind, (uint32)SG_KIND_CALLBACK);
	EXPECT_EQ(res->g.callback.result, 0x2345);
	/* A variable the object lacks takes the first range's group; without ranges the default (here: none). */
	EXPECT_EQ(ResolveSpriteGroup(Determ(2, {Adj(0, 0x4F, 0xFF)}, true, 0x12345), &o)->g.callback.result, 1);
	EXPECT_EQ(ResolveSpriteGroup(Determ(2, {Adj(0, 0x4F, 0xFF)}, false), &o), nullptr);
	/* Built-in variables need no object: 0x0C is the callback, 0x1A all ones. */
	o.callback = 0x33;
	EXPECT_EQ(ResolveSpriteGroup(Determ(0, {Adj(0, 0x0C, 0xFF)}, false), &o)->g.callback.result, 0x33);
	EXPECT_EQ(ResolveSpriteGroup(Determ(2, {Adj(0, 0x1A, 0xFFFFFFFF)}, true, 0xFFFFFFFF), &o)->g.callback.result, 1);
	EXPECT_EQ(ResolveSpriteGroup(nullptr, &o), nullptr);
}

TEST_F(SpriteGroupTest, RandomGroupsChooseByBitsAndCollectReseedBits)
{
	SpriteGroup *g = AllocateSpriteGroup();
	g->kind = SG_KIND_RANDOM;
	RandomizedSpriteGroup &rg = g->g.random;
	rg.num_groups = 4;
	rg.lowest_randbit = 2;
	rg.triggers = 0x01;
	rg.groups = static_cast<SpriteGroup **>(std::calloc(4, sizeof(SpriteGroup *)));
	for (uint i = 0; i < 4; i++)
		rg.groups[i] = Callback((uint16)(10 + i));
	Stub stub;
	SpriteGroupResolver o = StubResolver(&stub);
	for (uint32 bits : {0x0u, 0x4u, 0x8u, 0xCu, 0xF3u}) {
		stub.random_bits = bits;
		EXPECT_EQ(ResolveSpriteGroup(g, &o)->g.callback.result, 10 + ((bits >> 2) & 3)) << bits;
	}
	EXPECT_EQ(o.reseed, 0u) << "nothing fired";
	/* Any trigger (mode 0): trigger 1 matches, the bits 2-3 are to be rolled again and the trigger is used up. */
	o.trigger = 1;
	stub.waiting = 0x04;
	ResolveSpriteGroup(g, &o);
	EXPECT_EQ(o.reseed, 0x0Cu);
	EXPECT_EQ(stub.waiting, 0x04u);
	/* All triggers (mode 1) of 1 and 2: the first fired one waits, the second completes the set. */
	rg.cmp_mode = 1;
	rg.triggers = 0x03;
	o.reseed = 0;
	stub.waiting = 0;
	o.trigger = 1;
	ResolveSpriteGroup(g, &o);
	EXPECT_EQ(o.reseed, 0u);
	EXPECT_EQ(stub.waiting, 0x01u);
	o.trigger = 2;
	ResolveSpriteGroup(g, &o);
	EXPECT_EQ(o.reseed, 0x0Cu);
	EXPECT_EQ(stub.waiting, 0u);
}

/** Groups read from action 0x02 in the activation stage of a file of their own. */
class NewSpriteGroupTest : public SpriteGroupTest {
  protected:
	corvane_test::TempDir dir;
	std::unique_ptr<corvane_test::ScopedDataDir> data;
	BSXConfigEntry entry{};

	void SetUp() override
	{
		SpriteGroupTest::SetUp();
		ResetBSXLoaderState();
		data = std::make_unique<corvane_test::ScopedDataDir>(dir.Path() + "/");
		entry.filename = strdup("g.bsx");
	}
	void TearDown() override
	{
		ResetBSXLoaderState();
		_bsx_game_list = nullptr;
		std::free(entry.filename);
		InitSpriteHeap(); // its sprites name the test's own file
		SpriteGroupTest::TearDown();
	}
	/** Runs the actions (after the file's information) and answers the file's groups. */
	BSXLoadedFile *Load(ExtensionWriter &w)
	{
		std::string bytes = w.Finish();
		dir.Write("g.bsx", bytes);
		std::vector<uint8> b(bytes.begin(), bytes.end());
		BSXLoadedFile *f = static_cast<BSXLoadedFile *>(std::calloc(1, sizeof(BSXLoadedFile)));
		f->filename = strdup("g.bsx");
		_bsx_loaded_files = f;
		_bsx_current_file = f;
		_bsx_game_list = &entry;
		_bsx_next_sprite = 6000;
		for (uint8 stage = BSX_STAGE_LABELSCAN; stage <= BSX_STAGE_ACTIVATION; stage++)
			LoadBSXFileInStage(&entry, b, 20, stage);
		return f;
	}
	static ExtensionWriter Start()
	{
		ExtensionWriter w;
		w.Add(Action(0x08).U8(7).U32(0x47525031).Text("G").Text(""));
		return w;
	}
	static const SpriteGroup *Group(BSXLoadedFile *f, uint n) { return n < (uint)f->spritegroups_count ? f->spritegroups[n] : nullptr; }
};

TEST_F(NewSpriteGroupTest, CallbackReferencesAndMissingGroups)
{
	ExtensionWriter w = Start();
	/* Group 0: on variable 0x40 (a byte) 0 -> reference 0xFF05, 1 -> 0x8005, 2 -> 0x80FF, 3 -> group 7 (undefined). */
	w.Add(Action(0x02).U8(0).U8(0).U8(0x81).U8(0x40).U8(0x00).U8(0xFF).U8(4)
	          .U16(0xFF05).U8(0).U8(0).U16(0x8005).U8(1).U8(1).U16(0x80FF).U8(2).U8(2).U16(7).U8(3).U8(3)
	          .U16(0x8063));
	/* Group 1: too short for its ranges: nothing stored. Group 2: a random group of 0 groups: stored empty. */
	w.Add(Action(0x02).U8(0).U8(1).U8(0x81).U8(0x40).U8(0x00).U8(0xFF).U8(4).U16(0x8001));
	w.Add(Action(0x02).U8(0).U8(2).U8(0x80).U8(0).U8(0).U8(0).U16(0).U16(0));
	BSXLoadedFile *f = Load(w);
	ASSERT_NE(Group(f, 0), nullptr);
	Stub stub;
	SpriteGroupResolver o = StubResolver(&stub);
	struct Row {
		uint32 var;
		int want; ///< -1: null
	} rows[] = {{0, 5}, {1, 5}, {2, 0xFF}, {3, -1}, {9, 0x63}};
	for (const Row &r : rows) {
		stub.vars[0] = r.var;
		const SpriteGroup *res = ResolveSpriteGroup(Group(f, 0), &o);
		if (r.want < 0) {
			EXPECT_EQ(res, nullptr) << r.var;
		} else {
			ASSERT_NE(res, nullptr) << r.var;
			EXPECT_EQ(res->g.callback.result, r.want) << r.var;
		}
	}
	EXPECT_EQ(Group(f, 1), nullptr);
	EXPECT_EQ(f->spritegroups_count, 3);
	EXPECT_EQ(Group(f, 2), nullptr);
}

TEST_F(NewSpriteGroupTest, RealGroupsTakeTheFilesSpriteSets)
{
	InitSpriteHeap();
	bsx::Sprite s(3, 2, 0, 0);
	s.At(1, 1) = 9;
	ExtensionWriter w = Start();
	/* Without sets a real group stores nothing. */
	w.Add(Action(0x02).U8(0).U8(4).U8(1).U8(1).U16(0).U16(0));
	/* Two sets of four sprites for trains. */
	w.Add(Action(0x01).U8(0).U8(2).U8(4));
	for (int i = 0; i < 8; i++)
		w.AddSprite(s);
	/* Group 0: loaded set 1, loading set 0. Group 1: set 2 does not exist. Group 2: for road vehicles. */
	w.Add(Action(0x02).U8(0).U8(0).U8(1).U8(1).U16(1).U16(0));
	w.Add(Action(0x02).U8(0).U8(1).U8(1).U8(0).U16(2));
	w.Add(Action(0x02).U8(1).U8(2).U8(1).U8(0).U16(0));
	BSXLoadedFile *f = Load(w);
	EXPECT_EQ(f->spriteset_start, 6000u);
	EXPECT_EQ(f->spriteset_registered, 8u);
	EXPECT_EQ(_bsx_next_sprite, 6008u);
	EXPECT_EQ(_bsx_sprite_number, 14u) << "the sprites of the sets count as records read";
	/* Registered in the file's slot: the sprite cache reads them back from the file. */
	EXPECT_EQ(GetSprite(6005)->width, 3);
	EXPECT_EQ(GetSprite(6005)->height, 2);
	EXPECT_EQ(Group(f, 4), nullptr);
	ASSERT_NE(Group(f, 0), nullptr);
	Stub stub;
	SpriteGroupResolver o = StubResolver(&stub);
	const SpriteGroup *res = ResolveSpriteGroup(Group(f, 0), &o);
	ASSERT_NE(res, nullptr);
	EXPECT_EQ(res->kind, (uint32)SG_KIND_RESULT);
	EXPECT_EQ(res->g.result.sprite, 6004u);
	EXPECT_EQ(res->g.result.num_sprites, 4);
	EXPECT_EQ(Group(f, 0)->g.real.loading[0]->g.result.sprite, 6000u);
	EXPECT_EQ(ResolveSpriteGroup(Group(f, 1), &o), nullptr) << "a set past the sets";
	EXPECT_EQ(ResolveSpriteGroup(Group(f, 2), &o), nullptr) << "sets of another feature";
}

} // namespace

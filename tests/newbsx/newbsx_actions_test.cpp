/** @file newbsx_actions_test.cpp The actions that take sprites and bind groups: sprite sets, groups to engines and
 * designs, names, replacement sets, replaced base sprites, sounds and glyphs; and the limits that switch a file off. */
#include "bsx_fixture.h"

#include "gfx/spritecache.h"
#include "gfx/text.h"
#include "newbsx/newbsx_engines.h"
#include "newbsx/newbsx_sound.h"
#include "sound/sound.h"

using bsx::Action;
using bsx::ExtensionWriter;
using corvane_test::BSXEntry;
using corvane_test::BSXStart;

namespace {

class BSXActionTest : public corvane_test::BSXFixture {
  protected:
	void SetUp() override
	{
		BSXFixture::SetUp();
		InitSpriteHeap();
		ClearCustomEngineSprites();
		ClearWagonOverrides();
		ClearRotorOverrides();
	}
	void TearDown() override
	{
		ClearCustomEngineSprites();
		ClearWagonOverrides();
		ClearRotorOverrides();
		BSXFixture::TearDown();
	}
	/** A sprite of its own width, to tell registered sprites apart. */
	static bsx::Sprite Sprite(uint16 width)
	{
		bsx::Sprite s(width, 2, 0, 0);
		s.At(0, 0) = 5;
		return s;
	}
	/** A group answering a callback: deterministic on the callback number, no ranges. */
	static Action CallbackGroup(uint feature, uint id)
	{
		return Action(0x02).U8(feature).U8(id).U8(0x81).U8(0x0C).U8(0).U8(0xFF).U8(0).U16(0x8000);
	}
	/** One sprite set of one sprite, so that a file may bind groups to vehicles. */
	static void AddOneSet(ExtensionWriter &w)
	{
		w.Add(Action(0x01).U8(0).U8(1).U8(1)).AddSprite(Sprite(1));
	}
};

TEST_F(BSXActionTest, GroupsBindToEnginesWagonsAndRotors)
{
	ExtensionWriter w = BSXStart(0x61626364);
	AddOneSet(w);
	for (uint g = 0; g < 3; g++)
		w.Add(CallbackGroup(0, g));
	/* Engine 5: cargo 2 -> group 0, purchase list (0xFF) -> group 2, default group 1; cargo 40 passed over. */
	w.Add(Action(0x03).U8(0).U8(1).U8(5).U8(3).U8(2).U16(0).U8(0xFF).U16(2).U8(40).U16(0).U16(1));
	/* Wagon 7 behind engine 5: default group 2. */
	w.Add(Action(0x03).U8(0).U8(0x81).U8(7).U8(0).U16(2));
	/* ID 116 is no train engine: the whole action is refused. */
	w.Add(Action(0x03).U8(0).U8(2).U8(9).U8(116).U8(0).U16(1));
	/* A group that does not exist refuses the action. */
	w.Add(Action(0x03).U8(0).U8(1).U8(10).U8(0).U16(9));
	/* Aircraft 2 (engine 217), then its rotor by an override naming itself. */
	w.Add(Action(0x03).U8(3).U8(1).U8(2).U8(0).U16(0));
	w.Add(Action(0x03).U8(3).U8(0x81).U8(2).U8(0).U16(1));
	BSXEntry e("b.bsx");
	BSXLoadedFile *f = Run(e, w);
	ASSERT_EQ(f->spritegroups_count, 3);
	EXPECT_EQ(_engine_custom_sprites[5][2], f->spritegroups[0]);
	EXPECT_EQ(_engine_custom_sprites[5][30], f->spritegroups[2]);
	EXPECT_EQ(_engine_custom_sprites[5][29], f->spritegroups[1]);
	EXPECT_EQ(GetEngineBSX(5), f);
	EXPECT_EQ(GetEngineBSXID(5), 0x61626364u);
	ASSERT_EQ(_wagon_overrides[7].overrides_count, 1u);
	EXPECT_EQ(_wagon_overrides[7].overrides[0].cargo, 29);
	EXPECT_EQ(_wagon_overrides[7].overrides[0].group, f->spritegroups[2]);
	ASSERT_EQ(_wagon_overrides[7].overrides[0].trains, 1u);
	EXPECT_EQ(_wagon_overrides[7].overrides[0].train_id[0], 5);
	EXPECT_EQ(GetEngineBSX(7), nullptr) << "an override does not make the wagon the file's";
	EXPECT_EQ(_engine_custom_sprites[9][29], nullptr) << "refused with engine 116";
	EXPECT_EQ(_engine_custom_sprites[10][29], nullptr);
	EXPECT_EQ(_engine_custom_sprites[217][29], f->spritegroups[0]);
	EXPECT_EQ(_rotor_override_groups[2], f->spritegroups[1]);
	EXPECT_EQ(_wagon_overrides[217].overrides_count, 0u);
	EXPECT_EQ(ReadEngineBSXParameter(9, 0), 0u) << "no file: 0";
}

TEST_F(BSXActionTest, ReplacedBaseSpritesAndReplacementSets)
{
	ExtensionWriter w = BSXStart(0x71);
	w.Add(Action(0x0A).U8(2).U8(2).U16(3981).U8(1).U16(100)).AddSprite(Sprite(5)).AddSprite(Sprite(6)).AddSprite(Sprite(7));
	/* A coast set of 16 new sprites; a signal set of a wrong count leaves its sprites to the stream. */
	w.Add(Action(0x05).U8(0x0D).U8(16));
	for (int i = 0; i < 16; i++)
		w.AddSprite(Sprite(8));
	w.Add(Action(0x05).U8(0x04).U8(3)).AddSprite(Sprite(9)).AddSprite(Sprite(9)).AddSprite(Sprite(9));
	/* A second 0x0A whose second set header lies past the action: the first set still replaces. */
	w.Add(Action(0x0A).U8(2).U8(1).U16(200).U8(1)).AddSprite(Sprite(11));
	BSXEntry e("r.bsx");
	Run(e, w, 7000);
	EXPECT_EQ(GetSprite(3981)->width, 5);
	EXPECT_EQ(GetSprite(3982)->width, 6);
	EXPECT_EQ(GetSprite(100)->width, 7);
	EXPECT_EQ(_bsx_coast_base, 7000u);
	EXPECT_EQ(GetSprite(7015)->width, 8);
	EXPECT_EQ(_bsx_signal_base, 0u);
	EXPECT_EQ(GetSprite(200)->width, 11);
	EXPECT_FALSE(SwitchedOff(e));
}

TEST_F(BSXActionTest, GlyphsAndSounds)
{
	const SpriteID old_a = LookupGlyphSprite(FONT_SMALL, 'A');
	const SpriteID old_b = LookupGlyphSprite(FONT_SMALL, 'B');
	ExtensionWriter w = BSXStart(0x72);
	/* A range of font size 5 cannot be used: its one sprite is passed over, the next range finds its own. */
	w.Add(Action(0x12).U8(2).U8(5).U8(1).U16('Z').U8(1).U8(2).U16('A'));
	w.AddSprite(Sprite(3)).AddSprite(Sprite(4)).AddSprite(Sprite(5));
	/* Two sound blocks of three announced; the count is a byte at most. */
	w.Add(Action(0x11).U16(3));
	w.Add(Action(0xFF).U8(2).Text("ab").U32(0));
	w.Add(Action(0xFE).U8(0).U32(0x72).U16(0));
	BSXEntry e("s.bsx");
	InitializeSoundPool();
	CopyBankSoundsToPool();
	const uint before = CountSoundEffects();
	BSXLoadedFile *f = Run(e, w, 8000);
	EXPECT_EQ(LookupGlyphSprite(FONT_SMALL, 'A'), 8000u);
	EXPECT_EQ(LookupGlyphSprite(FONT_SMALL, 'B'), 8001u);
	EXPECT_EQ(GetSprite(8000)->width, 4);
	EXPECT_EQ(f->sound_offset, before);
	EXPECT_EQ(CountSoundEffects(), before + 2);
	EXPECT_EQ(_bsx_data_blocks, 1);
	MapGlyphSprite(FONT_SMALL, 'A', old_a);
	MapGlyphSprite(FONT_SMALL, 'B', old_b);

	BSXEntry g("t.bsx");
	Run(g, BSXStart(0x73).Add(Action(0x11).U16(300)), 8000);
	EXPECT_EQ(_bsx_data_blocks, 255) << "a count above 255 is cut";
	InitializeSoundPool();
}

TEST_F(BSXActionTest, NamesOfAFullTextTableLeaveTheEngine)
{
	ClearCustomEngineNames();
	const uint16 before = GetEngineDisplayName(3);
	CleanUpBSXStrings();
	for (uint i = 0; i < 0x1800; i++) StoreBSXString(0x99, (uint16)i, 1, true, "filler", 0);
	BSXEntry e("n.bsx");
	Run(e, BSXStart(0x74).Add(Action(0x04).U8(0).U8(0x7F).U8(1).U8(3).Text("Kettle")));
	EXPECT_EQ(GetEngineDisplayName(3), before);
	SetCustomEngineName(3, 0xD000);
	EXPECT_EQ(GetEngineDisplayName(3), 0xD000);
	ClearCustomEngineNames();
	CleanUpBSXStrings();
}

TEST_F(BSXActionTest, LimitsThatSwitchAFileOff)
{
	/* Reserving up to the last SpriteID is allowed; registering past it is not. */
	auto reserve = [](uint count) { return Action(0x0D).U8(0).U8(0).U8(0).U8(0xFE).U32(count << 16 | 0x08 << 8 | 0xFF); };
	BSXEntry a("a.bsx");
	Run(a, BSXStart(0x81).Add(reserve(16383 - 16000)), 16000);
	EXPECT_FALSE(SwitchedOff(a));
	EXPECT_EQ(_bsx_next_sprite, 16383u);
	BSXEntry b("b.bsx");
	ExtensionWriter wb = BSXStart(0x82);
	wb.Add(reserve(16382 - 16000)).Add(Action(0x01).U8(0).U8(1).U8(2)).AddSprite(Sprite(1)).AddSprite(Sprite(1));
	Run(b, wb, 16000);
	EXPECT_TRUE(SwitchedOff(b));
	EXPECT_NE(std::string(LastBSXMessage()).find("b.bsx"), std::string::npos) << LastBSXMessage();

	/* No data-file slot from 62 on. */
	BSXEntry c("c.bsx");
	Run(c, BSXStart(0x83), 6000, 62);
	EXPECT_TRUE(SwitchedOff(c));

	/* A file that jumps back to its label for ever. */
	BSXEntry d("d.bsx", {1});
	Run(d, BSXStart(0x84).Add(Action(0x10).U8(7)).Add(Action(0x09).U8(0).U8(1).U8(2).U8(1).U8(7)));
	EXPECT_TRUE(SwitchedOff(d));
}

TEST_F(BSXActionTest, ErrorMessagesReachTheConsoleWithoutControlCharacters)
{
	struct Row {
		Action action;
		const char *want; ///< in the last message; null: nothing printed
	} rows[] = {
	    {Action(0x0B).U8(0x83).U8(0x7F).U8(0xFF).Text("a\x1B[2Jb"), "NewBSX: e.bsx: a?[2Jb"},
	    {Action(0x0B).U8(0x83).U8(0x7F).U8(3).Text("7"), "Invalid parameter 7."},
	    {Action(0x0B).U8(0x82).U8(0x7F).U8(0xFF).Text("quiet"), nullptr},
	    {Action(0x0B).U8(0x83).U8(0x7F).U8(9).Text("no such message"), nullptr},
	};
	for (const Row &r : rows) {
		BSXEntry e("e.bsx");
		Run(e, BSXStart(0xB1).Add(Action(0x0B).U8(0x83).U8(0x7F).U8(0xFF).Text("before")).Add(r.action));
		std::string last = LastBSXMessage();
		if (r.want == nullptr) {
			EXPECT_NE(last.find("before"), std::string::npos) << last;
		} else {
			EXPECT_NE(last.find(r.want), std::string::npos) << last;
		}
		EXPECT_EQ(last.find('\x1B'), std::string::npos);
	}
}

/** Action 0x0D reserving `count` engines of a feature: target = reservation op (src1), data 0xFF | feature | count. */
Action Reserve(uint target, uint op, uint feature, uint count)
{
	return Action(0x0D).U8(target).U8(0).U8(op).U8(0xFE).U32(count << 16 | feature << 8 | 0xFF);
}

TEST_F(BSXActionTest, EngineReservations)
{
	struct Row {
		const char *name;
		std::vector<Action> actions;
		uint32 want;   ///< parameter 0 at the end
		bool off;      ///< switched off
	} rows[] = {
	    {"the first free run", {Reserve(0, 0, 0, 4)}, 0, false},
	    {"the next run after a reserved one", {Reserve(1, 0, 0, 4), Reserve(0, 0, 0, 4)}, 4, false},
	    {"finding does not reserve", {Reserve(1, 1, 0, 4), Reserve(0, 1, 0, 4)}, 0, false},
	    {"at the index the target holds", {Action(0x0D).U8(0).U8(0).U8(0xFF).U8(0xFF).U32(9), Reserve(0, 3, 1, 2)}, 9, false},
	    {"at a taken index", {Reserve(1, 0, 0, 4), Action(0x0D).U8(0).U8(0).U8(0xFF).U8(0xFF).U32(2), Reserve(0, 2, 0, 1)}, 2, true},
	    {"past the engines with 4", {Reserve(0, 4, 2, 12)}, 0xFFFFFFFF, false},
	    {"past the engines with 5", {Reserve(0, 5, 3, 42)}, 0xFFFFFFFF, false},
	    {"past the engines with 0", {Reserve(0, 0, 2, 12)}, 0, true},
	    {"the owner of an engine", {Reserve(1, 0, 0, 2), Action(0x0D).U8(0).U8(0).U8(0xFF).U8(0xFF).U32(1), Reserve(0, 6, 0, 0)}, 0xA1, false},
	    {"the owner past the engines", {Action(0x0D).U8(0).U8(0).U8(0xFF).U8(0xFF).U32(116), Reserve(0, 6, 0, 0)}, 116, true},
	    {"a target that is no parameter", {Reserve(0x90, 2, 0, 1)}, 0, true},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.name);
		std::memset(_bsx_engine_owner, 0, sizeof(_bsx_engine_owner));
		ExtensionWriter w = BSXStart(0xA1);
		for (const Action &a : r.actions)
			w.Add(a);
		BSXEntry e("v.bsx", {0});
		BSXLoadedFile *f = Run(e, w);
		EXPECT_EQ(f->param[0], r.want);
		EXPECT_EQ(SwitchedOff(e), r.off);
	}
}

TEST_F(BSXActionTest, TwoFilesGetConsecutiveSpriteRanges)
{
	ExtensionWriter wa = BSXStart(0x91);
	wa.Add(Action(0x01).U8(0).U8(1).U8(3)).AddSprite(Sprite(1)).AddSprite(Sprite(2)).AddSprite(Sprite(3));
	ExtensionWriter wb = BSXStart(0x92);
	wb.Add(Action(0x01).U8(0).U8(2).U8(1)).AddSprite(Sprite(4)).AddSprite(Sprite(5));
	dir.Write("t/a.bsx", wa.Finish());
	dir.Write("t/b.bsx", wb.Finish());
	BSXEntry a("t/a.bsx"), b("t/b.bsx");
	a.c.next = &b.c;
	_bsx_game_list = &a.c;
	RunBSXLoadingStages(9000, 10);
	const BSXLoadedFile *la = FindLoadedBSXFileByName("t/a.bsx");
	const BSXLoadedFile *lb = FindLoadedBSXFileByName("t/b.bsx");
	ASSERT_NE(la, nullptr);
	ASSERT_NE(lb, nullptr);
	EXPECT_EQ(la->sprite_offset, 9000);
	EXPECT_EQ(lb->sprite_offset, 9003);
	EXPECT_EQ(lb->spriteset_start, 9003u);
	EXPECT_EQ(GetSprite(9002)->width, 3);
	EXPECT_EQ(GetSprite(9004)->width, 5);
	EXPECT_EQ(la->spritegroups, nullptr) << "the group arrays go at the end of the activation stage";
}

} // namespace

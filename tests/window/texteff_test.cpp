/** @file texteff_test.cpp Floating texts, the message overlay and the list of animated tiles. */
#include "core/console.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "gfx/text.h"
#include "strings/string_utils.h"
#include "support/fake_sprites.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "window/texteff.h"
#include "window/viewport.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace window_test;

namespace {

/** The labels DrawFloatingTexts queues for a draw area at a zoom level. */
std::vector<LabelSprite> QueuedLabels(int left, int top, int width, int height, uint16 zoom)
{
	// The drawer takes its label records from this buffer. The copies returned still hold next
	// pointers into it, and the following call overwrites it, so callers should read only the
	// values of a label.
	static uint8 store[4096];
	ViewportDrawer vd{};
	vd.dpi.left = left;
	vd.dpi.top = top;
	vd.dpi.width = width;
	vd.dpi.height = height;
	vd.dpi.zoom = zoom;
	vd.store_pos = store;
	vd.store_end = store + sizeof(store);
	// New labels are hung on the link last_label points to. It must start at first_label, or the
	// loop below would find an empty list whatever was queued.
	vd.last_label = &vd.first_label;
	DrawFloatingTexts(&vd);
	std::vector<LabelSprite> out;
	for (LabelSprite *ls = vd.first_label; ls != nullptr; ls = ls->next)
		out.push_back(*ls);
	return out;
}

uint UsedFloatingTexts()
{
	// A slot is free when its string is INVALID_STRING_ID; each comparison adds 1 for a slot in
	// use and 0 for a free one.
	uint n = 0;
	for (const FloatingText &ft : _floating_texts)
		n += ft.string != INVALID_STRING_ID;
	return n;
}

class FloatingTexts : public WindowFixture {
  protected:
	uint8 saved_widths[224];
	void SetUp() override
	{
		WindowFixture::SetUp();
		// Being static, the load runs once for all tests of this fixture, and a failed load is
		// remembered and fails each of them.
		static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
		ASSERT_TRUE(pack_loaded);
		// New texts are refused on the title screen, so the tests need a running game.
		_play_mode = PM_NORMAL;
		ResetFloatingTexts();
		/* Every character 6 pixels wide: text boxes have a known size. */
		memcpy(saved_widths, _glyph_widths[FONT_NORMAL], sizeof(saved_widths));
		memset(_glyph_widths[FONT_NORMAL], 6, sizeof(saved_widths));
	}
	void TearDown() override
	{
		// The width table is global; left at 6 it would change the text measured by later tests.
		memcpy(_glyph_widths[FONT_NORMAL], saved_widths, sizeof(saved_widths));
		ResetFloatingTexts();
		_play_mode = PM_TITLE;
		WindowFixture::TearDown();
	}
};

} // namespace

TEST_F(FloatingTexts, ThirtySlotsTheLastRequestDropped)
{
	for (uint i = 0; i < 31; i++) {
		SetDParam(0, i);
		// A floating text keeps parameters 0 and 4 as its params[0] and params[1]. The last slot
		// should hold 29 and 129, which shows that request 30 was dropped and replaced nothing.
		SetDParam(4, 100 + i);
		AddFloatingText(STR_0801_RISING_COST_TEXT_OVER, 100, 200, 64);
	}
	EXPECT_EQ(UsedFloatingTexts(), 30u);
	EXPECT_EQ(_floating_texts[29].params[0], 29u);
	EXPECT_EQ(_floating_texts[29].params[1], 129u);

	/* Nothing floats over the title screen. */
	ResetFloatingTexts();
	_play_mode = PM_TITLE;
	AddFloatingText(STR_0801_RISING_COST_TEXT_OVER, 100, 200, 64);
	EXPECT_EQ(UsedFloatingTexts(), 0u);
}

TEST_F(FloatingTexts, RiseOnePixelAFrameForAnEighthOfTheirDuration)
{
	SetDParam(0, 5000);
	AddFloatingText(STR_0801_RISING_COST_TEXT_OVER, 100, 200, 40);
	// A reference, so the checks below follow the slot itself as it moves and is freed.
	const FloatingText &ft = _floating_texts[0];
	// The box is 10 pixels high around the requested y: 200 gives 195 to 205.
	ASSERT_EQ(ft.top, 195);
	ASSERT_EQ(ft.bottom, 205);
	EXPECT_GT(ft.right, ft.left);
	for (int frame = 1; frame <= 5; frame++) {
		AdvanceFloatingTexts();
		ASSERT_EQ(ft.string, STR_0801_RISING_COST_TEXT_OVER) << frame;
		EXPECT_EQ(ft.top, 195 - frame);
	}
	/* 40 / 8 frames; the next one frees the slot. */
	AdvanceFloatingTexts();
	EXPECT_EQ(ft.string, INVALID_STRING_ID);
}

TEST_F(FloatingTexts, LabelsPerZoomLevel)
{
	SetDParam(0, 7);
	AddFloatingText(STR_0801_RISING_COST_TEXT_OVER, 100, 200, 64);
	const FloatingText ft = _floating_texts[0];

	std::vector<LabelSprite> l = QueuedLabels(0, 0, 400, 400, 0);
	ASSERT_EQ(l.size(), 1u);
	EXPECT_EQ(l[0].string, STR_0801_RISING_COST_TEXT_OVER);
	EXPECT_EQ(l[0].x, ft.left);
	EXPECT_EQ(l[0].y, ft.top);
	EXPECT_EQ(l[0].params[0], 7u);

	/* An area just below the box misses it at full size but holds the doubled box at half size. */
	int below = ft.bottom + 2;
	EXPECT_TRUE(QueuedLabels(0, below, 400, 100, 0).empty());
	l = QueuedLabels(0, below, 400, 100, 1);
	ASSERT_EQ(l.size(), 1u);
	// At half size the string just before the requested one is drawn instead.
	EXPECT_EQ(l[0].string, STR_0801_RISING_COST_TEXT_OVER - 1);

	EXPECT_TRUE(QueuedLabels(0, 0, 400, 400, 2).empty());
}

/* ------------------------------------------------------------------------------------------------
 * Message overlay
 * ---------------------------------------------------------------------------------------------- */

namespace {

class Overlay : public WindowFixture {
  protected:
	ConsoleState saved_console{};
	DayNumber saved_today{};
	void SetUp() override
	{
		WindowFixture::SetUp();
		static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
		ASSERT_TRUE(pack_loaded);
		saved_console = _console_state;
		saved_today = _today;
		_console_state = ICONSOLE_CLOSED;
		_overlay_drawn = 0;
		ResetOverlayMessages();
	}
	void TearDown() override
	{
		// The screen is put back before the messages are dropped. Undrawing sets the dirty flag,
		// so that flag is cleared only afterwards.
		UndrawOverlayMessages();
		ResetOverlayMessages();
		_overlay_dirty = 0;
		_console_state = saved_console;
		_today = saved_today;
		WindowFixture::TearDown();
	}
	// The texts in list order with empty slots left out. It doesn't show which slot a line is in;
	// tests that care read _overlay_messages directly.
	static std::vector<std::string> Lines()
	{
		std::vector<std::string> v;
		for (const OverlayMessage &m : _overlay_messages)
			if (m.text[0] != '\0') v.push_back(m.text);
		return v;
	}
	/** Adds a text through a custom name (lines broken at newlines). */
	static void Add(const char *text, uint days = 5, uint16 colour = 0)
	{
		// The text is lent to custom name 0, which the string id refers to, and is cut if longer
		// than that buffer. The name can be emptied straight after the call because each message
		// holds its own text.
		strecpy(_custom_names[0], text, lastof(_custom_names[0]));
		AddOverlayMessage(colour, days, SPECSTR_CUSTOM_NAME_START);
		_custom_names[0][0] = '\0';
	}
};

} // namespace

TEST_F(Overlay, LinesFillFromTheTopAndDropTheOldestWhenFull)
{
	Add("a\nb\nc\nd\ne\nf\ng\nh\ni\nj");
	EXPECT_TRUE(Lines().empty()) << "ten lines are refused";

	// Only the first line takes the given colour, 0x100 | 3 = 0x103; the lines after it get 270.
	Add("1\n2\n3\n4\n5\n6\n7\n8", 5, 0x100 | 3);
	ASSERT_EQ(Lines().size(), 8u);
	EXPECT_EQ(_overlay_messages[0].colour, 0x103);
	EXPECT_EQ(_overlay_messages[1].colour, 270);
	EXPECT_EQ(_overlay_messages[0].end_date, _today + 5);

	/* Three lines with two free: the oldest goes and the new text takes the last three. */
	Add("x\ny\nz", 7, 4);
	// Eight lines and three more make eleven for ten slots, so just "1" is dropped, the others
	// move up by one and x lands in slot 7.
	EXPECT_EQ(Lines(), (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "x", "y", "z"}));
	EXPECT_EQ(_overlay_messages[7].colour, 270) << "a colour without bit 8 is not used";
	EXPECT_EQ(_overlay_dirty, 1);
}

TEST_F(Overlay, LinesExpireAfterTheirEndDate)
{
	// Counted from the starting day, "old" ends on day 1 and "new", added on day 1, on day 4. Day
	// 1 must keep both, and day 2 removes only the first.
	Add("old", 1);
	_today += 1;
	Add("new", 3);
	ExpireOverlayMessages();
	EXPECT_EQ(Lines().size(), 2u) << "the end date itself is still shown";
	_today += 1;
	// Cleared so that the last check can pass only if the expiry itself sets the flag.
	_overlay_dirty = 0;
	ExpireOverlayMessages();
	EXPECT_EQ(Lines(), std::vector<std::string>{"new"});
	EXPECT_EQ(_overlay_dirty, 1);
}

TEST_F(Overlay, DrawnOverTheScreenAndUndrawnBack)
{
	/* The o is a one-pixel glyph: the text shows on the screen. */
	corvane_test::FakeSprites sprites;
	const SpriteID old_o = LookupGlyphSprite(FONT_NORMAL, 'o');
	sprites.AddBlock(12000, 1, 1, 1);
	MapGlyphSprite(FONT_NORMAL, 'o', 12000);
	// Multiplying by 7 gives neighbouring pixels different values, so a background put back a few
	// pixels off would not compare equal.
	for (size_t i = 0; i < screen.size(); i++)
		screen[i] = (uint8)(i * 7);
	const std::vector<uint8> before = screen;
	Add("one\ntwo");
	DrawOverlayMessages();
	EXPECT_EQ(_overlay_drawn, 1);
	EXPECT_EQ(_overlay_dirty, 0);
	EXPECT_NE(screen, before);
	/* Outside the fill nothing changes. */
	EXPECT_EQ(screen[(size_t)(H - 32 - 26 - 2) * W + 100], before[(size_t)(H - 32 - 26 - 2) * W + 100]);
	UndrawOverlayMessages();
	EXPECT_EQ(screen, before);
	EXPECT_EQ(_overlay_drawn, 0);
	// The messages are still listed after undrawing, so the flag asks for them to be drawn again.
	EXPECT_EQ(_overlay_dirty, 1);
	// The glyph table outlives the fake sprites of this test, so the letter must get its old
	// sprite back before they go.
	MapGlyphSprite(FONT_NORMAL, 'o', old_o);

	/* Under a full-screen console it stays pending. */
	_console_state = ICONSOLE_FULL;
	DrawOverlayMessages();
	EXPECT_EQ(_overlay_drawn, 0);
	EXPECT_EQ(_overlay_dirty, 1);
	EXPECT_EQ(screen, before);
}

TEST_F(Overlay, ASmallScreenIsNeitherReadNorWrittenOutside)
{
	/* 320 x 240 cannot hold the 500 x 150 area at (10, 60): the copy and the fill stop at the screen's edge. */
	UseScreen(320, 240);
	// The 76800 pixels are followed by 64 bytes of 0xEE; a write past the last row lands there and
	// is found by the loop below.
	std::vector<uint8> guarded(320 * 240 + 64, 0xEE);
	_screen.dst_ptr = guarded.data();
	for (size_t i = 0; i < 320 * 240; i++)
		guarded[i] = (uint8)(i * 3);
	const std::vector<uint8> before = guarded;
	Add("one\ntwo\nthree");
	DrawOverlayMessages();
	EXPECT_EQ(_overlay_drawn, 1);
	for (size_t i = 320 * 240; i < guarded.size(); i++)
		ASSERT_EQ(guarded[i], 0xEE) << i;
	// Undrawing while the vector still exists also leaves the fixture's teardown no overlay to
	// restore into freed memory.
	UndrawOverlayMessages();
	EXPECT_EQ(guarded, before);
}

/* ------------------------------------------------------------------------------------------------
 * Animated tiles
 * ---------------------------------------------------------------------------------------------- */

namespace {

std::vector<TileIndex> _stepped;
bool _unregister_when_stepped;

// Notes the tile before taking it off the list, so a removal in the middle of the walk is still
// recorded.
void RecordStep(TileIndex tile)
{
	_stepped.push_back(tile);
	if (_unregister_when_stepped) UnregisterAnimatedTile(tile);
}

// Tile 0 marks the end of the list. When all slots are used there is no mark and the size of the
// array ends the loop.
std::vector<TileIndex> ListedTiles()
{
	std::vector<TileIndex> v;
	for (TileIndex t : _tile_animation_list) {
		if (t == 0) break;
		v.push_back(t);
	}
	return v;
}

class AnimatedTiles : public ::testing::Test {
  protected:
	corvane_test::Scenario s{64, 64};
	// A copy of the clear-land handlers with one entry replaced, so ticks run by the scenario
	// still find the others.
	TileTypeHandlers procs = _tile_type_clear_procs;
	const TileTypeHandlers *saved = nullptr;
	void SetUp() override
	{
		ClearAnimatedTileList();
		procs.step_tile_animation = RecordStep;
		saved = _tile_type_handlers[MP_CLEAR];
		_tile_type_handlers[MP_CLEAR] = &procs;
		_stepped.clear();
		_unregister_when_stepped = false;
	}
	void TearDown() override
	{
		// The table points into this fixture object, so the old pointer must return before the
		// object is destroyed.
		_tile_type_handlers[MP_CLEAR] = saved;
		ClearAnimatedTileList();
	}
};

} // namespace

TEST_F(AnimatedTiles, RegisteredOnceUpToAFullList)
{
	// Fills a 16 x 16 block from (1, 1) to (16, 16); i = 17 gives (2, 2). Starting at 1 keeps
	// clear of tile 0, the end mark.
	for (uint i = 0; i < 256; i++)
		ASSERT_TRUE(RegisterAnimatedTile(s.Tile(1 + i % 16, 1 + i / 16))) << i;
	EXPECT_TRUE(RegisterAnimatedTile(s.Tile(5, 5))) << "a listed tile is found again";
	// On a map 64 wide, tile 300 is (44, 4), outside the block: it isn't listed yet and finds no
	// free slot.
	EXPECT_FALSE(RegisterAnimatedTile(300));
	EXPECT_EQ(ListedTiles().size(), 256u);

	/* A full list has no end mark: every tile steps once and nothing past the list is read. */
	AnimateRegisteredTiles();
	EXPECT_EQ(_stepped.size(), 256u);

	UnregisterAnimatedTile(1000);
	EXPECT_EQ(ListedTiles().size(), 256u);
	// Takes out the second entry. The later ones move up in order, so (3, 1) follows (1, 1) and
	// the freed last slot becomes the end mark.
	UnregisterAnimatedTile(s.Tile(2, 1));
	std::vector<TileIndex> l = ListedTiles();
	ASSERT_EQ(l.size(), 255u);
	EXPECT_EQ(l[0], s.Tile(1, 1));
	EXPECT_EQ(l[1], s.Tile(3, 1));
	EXPECT_EQ(_tile_animation_list[255], 0u);
}

TEST_F(AnimatedTiles, AProcedureTakingItsTileOffStillStepsEveryOtherOnce)
{
	for (TileIndex t : {s.Tile(1, 1), s.Tile(2, 1), s.Tile(3, 1)})
		RegisterAnimatedTile(t);
	// Each removal moves the next tile into the slot just handled. A walk that stepped on
	// regardless would miss (2, 1).
	_unregister_when_stepped = true;
	AnimateRegisteredTiles();
	EXPECT_EQ(_stepped, (std::vector<TileIndex>{s.Tile(1, 1), s.Tile(2, 1), s.Tile(3, 1)}));
	EXPECT_TRUE(ListedTiles().empty());
}

TEST_F(AnimatedTiles, StepEveryTickOfAGameButNotInTheEditor)
{
	RegisterAnimatedTile(s.Tile(5, 5));
	s.RunTicks(3);
	EXPECT_EQ(_stepped.size(), 3u);
	_play_mode = PM_EDITOR;
	s.RunTicks(2);
	// Normal play returns before the check; the count must still be the 3 from the game ticks.
	_play_mode = PM_NORMAL;
	EXPECT_EQ(_stepped.size(), 3u);
}

/** @file statusbar_gui_test.cpp The status bar drawn with the generated graphics at both widths, its ticker, and the
 * interface fitted to a larger screen. */
#include "core/date.h"
#include "core/game_frame.h"
#include "core/map.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfxinit.h"
#include "gfx/palette_table.h"
#include "gfx/spritecache.h"
#include "gfx/text.h"
#include "strings/strings.h"
#include "support/fake_sprites.h"
#include "support/game_layout.h"
#include "table/strings.h"
#include "window/main_gui.h"
#include "window/news.h"
#include "window/statusbar_gui.h"
#include "window/viewport.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace window_test;

namespace {

class StatusBarTest : public WindowFixture {
  protected:
	corvane_test::ScopedDataDir data{CORVANE_GAME_DIR "/data"};
	uint8 saved_mode = 0;

	void SetUp() override
	{
		WindowFixture::SetUp();
		static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
		ASSERT_TRUE(pack_loaded);
		_opt.landscape = 0;
		LoadSpriteTables();
		BuildGlyphWidthTable();
		for (SpriteID s = PALETTE_RECOLOUR_START; s < PALETTE_RECOLOUR_START + 16; s++) {
			memcpy(_colour_ramps[s - PALETTE_RECOLOUR_START], static_cast<const uint8 *>(GetRawSprite(s)) + 198, 8);
		}
		CreateMapArrays(64, 64);
		saved_mode = _play_mode;
		_play_mode = PM_NORMAL;
		for (PlayerRecord &p : _players)
			p.active = false;
		PlayerRecord *p = GetPlayer(0);
		p->active = true;
		p->name_string = STR_0094_MESSAGE;
		p->money64 = -12345;
		_interactive_player = 0;
		ChangeCurrentDate(DateFromYearMonthDay(1987, 6, 14));
		_pause_counter = 0;
		_autosave_due = 0;
		_statusbar_news_item = NewsEntry{};
		_statusbar_news_item.string = STR_02CF_MESSAGES_CLICK_FOR_THE;
	}
	void TearDown() override
	{
		CloseAllWindows();
		_pause_counter = 0;
		_statusbar_news_item = NewsEntry{};
		for (PlayerRecord &p : _players)
			p.active = false;
		_play_mode = saved_mode;
		corvane_test::ForgetLoadedGraphics();
		WindowFixture::TearDown();
	}

	/** The bar drawn now, padded to 640 pixels a row. */
	std::vector<uint8> DrawBar(GuiWindow *w)
	{
		SetWindowFlash(w, 0);
		MarkWindowDirty(w);
		DrawDirtyBlocks();
		std::vector<uint8> rows(640 * 12, 0);
		for (int y = 0; y < 12; y++)
			for (int x = 0; x < w->width; x++)
				rows[(size_t)y * 640 + x] = Px(w->left + x, w->top + y);
		return rows;
	}
};

const char *ReferencePath()
{
	return CORVANE_SOURCE_DIR "/tests/window/data/statusbar.pgm";
}

} // namespace

/* Four bars, top to bottom: 320 wide paused with money in debt; 320 wide with the ticker mid-way; the same two 640 wide.
 * The middle shows the pause message, the ticker clipped to its area, and the reminder icon. */
TEST_F(StatusBarTest, BothLayoutsMatchTheReference)
{
	std::vector<uint8> all;
	auto add = [&](const std::vector<uint8> &p) { all.insert(all.end(), p.begin(), p.end()); };
	for (int width : {320, 640}) {
		UseScreen(width, width * 3 / 4);
		CloseAllWindows();
		GuiWindow *w = OpenStatusBar();
		EXPECT_EQ(w->width, width);
		EXPECT_EQ(w->top, width * 3 / 4 - 12);
		_pause_counter = 1;
		add(DrawBar(w));
		_pause_counter = 0;
		StatusBarData &d = WindowData<StatusBarData>(w);
		d.ticker_pos = 40;
		d.reminder = REMINDER_START;
		add(DrawBar(w));
		EXPECT_EQ(d.ticker_pos, 40);
	}

	std::ostringstream pgm;
	pgm << "P5\n640 " << all.size() / 640 << "\n255\n";
	pgm.write(reinterpret_cast<const char *>(all.data()), (std::streamsize)all.size());
	if (const char *dir = getenv("CORVANE_TEST_IMAGES")) {
		std::ofstream out(std::string(dir) + "/statusbar.ppm", std::ios::binary);
		out << "P6\n640 " << all.size() / 640 << "\n255\n";
		for (uint8 p : all)
			out << (char)_base_palettes[0][p].r << (char)_base_palettes[0][p].g << (char)_base_palettes[0][p].b;
	}
	if (getenv("CORVANE_UPDATE_REFERENCE") != nullptr) {
		std::ofstream(ReferencePath(), std::ios::binary) << pgm.str();
		GTEST_SKIP() << "reference written to " << ReferencePath();
	}
	std::ifstream in(ReferencePath(), std::ios::binary);
	std::stringstream want;
	want << in.rdbuf();
	EXPECT_TRUE(want.str() == pgm.str()) << "the status bars differ from " << ReferencePath();
}

/* The ticker moves 2 pixels a tick and stands still while paused; it ends once its text has left the area. */
TEST_F(StatusBarTest, TickerMovesEndsAndStopsWhilePaused)
{
	GuiWindow *w = OpenStatusBar();
	StatusBarData &d = WindowData<StatusBarData>(w);
	EXPECT_EQ(d.ticker_pos, TICKER_OFF);
	d.ticker_pos = TICKER_START;
	d.reminder = 3;
	SendBareWindowEvent(w, WEV_GAME_TICK);
	EXPECT_EQ(d.ticker_pos, TICKER_START - 2);
	EXPECT_EQ(d.reminder, 1);
	_pause_counter = 1;
	SendBareWindowEvent(w, WEV_GAME_TICK);
	EXPECT_EQ(d.ticker_pos, TICKER_START - 2);
	_pause_counter = 0;
	SendBareWindowEvent(w, WEV_GAME_TICK);
	SendBareWindowEvent(w, WEV_GAME_TICK);
	EXPECT_EQ(d.reminder, 0);

	/* The text is well under 300 pixels wide: drawn from -300 its end lies left of the area. */
	d.ticker_pos = -300;
	DrawBar(w);
	EXPECT_EQ(d.ticker_pos, TICKER_OFF);

	/* A save in progress is shown; the save's end message clears it. */
	PostWindowMessage(w, 1, 0, 0);
	EXPECT_EQ(d.saving, 1u);
	PostWindowMessage(w, 0, 0, 0);
	EXPECT_EQ(d.saving, 0u);
}

/* Line breaks become four spaces, control codes go, and the copy never passes the end of its buffer. */
TEST(TickerText, FlattenedAndBounded)
{
	char out[16];
	FlattenTickerText(out,
	                  "a\nb\rc\x01"
	                  "d\xEE\x80\x8E"
	                  "e",
	                  lastof(out));
	EXPECT_STREQ(out, "a    b    cde");
	char small[8];
	FlattenTickerText(small, "\n\n\n\n", lastof(small));
	EXPECT_STREQ(small, "       ");
	FlattenTickerText(small, "abcdef\xC3\xA9xyz", lastof(small));
	EXPECT_STREQ(small, "abcdef"); // the two-byte letter does not fit and is not cut
}

/* From 320 x 240 to 640 x 480: the main view covers the screen, the toolbar is aligned again and the status bar turns
 * into the wide one at the bottom, keeping its state. */
TEST_F(StatusBarTest, TheInterfaceFollowsALargerScreen)
{
	UseScreen(320, 240);
	_patch_settings.toolbar_pos = 1;
	SetupColorsAndInitialWindow();
	GuiWindow *mv = LookupWindow(WCLS_MAIN_VIEW, 0), *tb = LookupWindow(WCLS_MAIN_TOOLBAR, 0), *sb = LookupWindow(WCLS_STATUS_BAR, 0);
	ASSERT_NE(mv, nullptr);
	ASSERT_NE(tb, nullptr);
	ASSERT_NE(sb, nullptr);
	EXPECT_EQ(tb->left, 0);
	EXPECT_EQ(sb->top, 228);
	WindowData<StatusBarData>(sb).ticker_pos = 100;

	UseScreen(640, 480);
	ApplyNewScreenSize();
	EXPECT_EQ(mv->width, 640);
	EXPECT_EQ(mv->viewport->height, 480);
	EXPECT_EQ(tb->left, 160);
	EXPECT_EQ(sb->left, 0);
	EXPECT_EQ(sb->top, 468);
	EXPECT_EQ(sb->width, 640);
	EXPECT_EQ(sb->widgets[2].right, 639);
	EXPECT_EQ(WindowData<StatusBarData>(sb).ticker_pos, 100);
	_patch_settings.toolbar_pos = 0;
}

/** @file misc_gui_test.cpp The error box's place and life, tooltips, the yes/no query, the edit box and the text query. */
#include "core/game_main.h"
#include "core/map.h"
#include "core/settings.h"
#include "gfx/text.h"
#include "platform/video_sdl.h"
#include "strings/strings.h"
#include "support/fake_sprites.h"
#include "table/strings.h"
#include "window/misc_gui.h"
#include "window/placement.h"
#include "window/textbuf.h"
#include "window/texteff.h"
#include "core/game_frame.h"
#include "window/viewport.h"
#include "window_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace window_test;

namespace {

class MessageWindows : public WindowFixture {
  protected:
	uint8 saved_widths[224];

	void SetUp() override
	{
		WindowFixture::SetUp();
		static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
		ASSERT_TRUE(pack_loaded);
		CreateMapArrays(64, 64);
		_patch_settings.errmsg_duration = 5;
		_patch_settings.measure_tooltip = true;
		/* Every character of the normal font 6 pixels wide: text sizes are known. */
		memcpy(saved_widths, _glyph_widths[FONT_NORMAL], sizeof(saved_widths));
		memset(_glyph_widths[FONT_NORMAL], 6, sizeof(saved_widths));
		_cursor_state.offs_x = _cursor_state.offs_y = 0;
		_cursor_state.size_x = _cursor_state.size_y = 20;
	}
	void TearDown() override
	{
		memcpy(_glyph_widths[FONT_NORMAL], saved_widths, sizeof(saved_widths));
		WindowFixture::TearDown();
	}

	/** The main view over the whole screen, its viewport's top-left corner at the virtual point (vl, vt). */
	GuiWindow *MainView(int vl, int vt)
	{
		GuiWindow *w = Stub(0, 0, _screen.width, _screen.height, WCLS_MAIN_VIEW);
		AssignWindowViewport(w, 0, 0, _screen.width, _screen.height, 0, 0);
		w->viewport->virtual_left = vl;
		w->viewport->virtual_top = vt;
		return w;
	}
	static GuiWindow *Box() { return LookupWindow(WCLS_ERROR_BOX, 0); }
};

struct PlacementCase {
	int screen_w, screen_h;
	int x, y; ///< the world point; the main view's corner is at (-screen width / 2, 0), so it shows at (2 (y - x) + w / 2, x + y)
	int left, top;
};

TEST_F(MessageWindows, ThePlainBoxOpensOnTheOtherHalfOfTheScreen)
{
	const PlacementCase cases[] = {
	    {640, 480, 100, 50, 380, 400},  // upper left: bottom right
	    {640, 480, 50, 100, 20, 400},   // upper right
	    {640, 480, 200, 150, 380, 100}, // lower left
	    {640, 480, 150, 200, 20, 100},  // lower right: top left
	    {320, 240, 60, 40, 60, 160},    {320, 240, 80, 100, 20, 100}, {320, 240, 100, 30, 60, 100},
	};
	for (const PlacementCase &c : cases) {
		SCOPED_TRACE(::testing::Message() << c.screen_w << "x" << c.screen_h << " point " << c.x << "," << c.y);
		CloseAllWindows();
		UseScreen(c.screen_w, c.screen_h);
		MainView(-c.screen_w / 2, 0);
		ShowErrorBox(STR_0007_FLAT_LAND_NEEDED_HERE, STR_0094_MESSAGE, c.x, c.y);
		GuiWindow *w = Box();
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(w->left, c.left);
		EXPECT_EQ(w->top, c.top);
		EXPECT_EQ(w->width, 240);
		EXPECT_EQ(w->height, 46);
	}

	/* Without a point, or without a main view to show it in, the box is centred. */
	CloseAllWindows();
	UseScreen(640, 480);
	ShowErrorBox(STR_0007_FLAT_LAND_NEEDED_HERE, 0, 100, 50);
	ASSERT_NE(Box(), nullptr);
	EXPECT_EQ(Box()->left, 200);
	EXPECT_EQ(Box()->top, 217);
	EXPECT_EQ(_error_box.heading, STR_0006_NAME_OF_A_VOID); // heading 0 reads as the empty text
	MainView(-320, 0);
	ShowErrorBox(STR_0007_FLAT_LAND_NEEDED_HERE, 0, 0, 0);
	EXPECT_EQ(Box()->left, 200);
	EXPECT_EQ(Box()->top, 217);
}

TEST_F(MessageWindows, TheOwnerIsShownByFaceOnlyForACompany)
{
	struct Case {
		int x, y;
		int left, top;
	} cases[] = {
	    {100, 50, 53, 82},   // shown at (220, 150): the face box centred on it
	    {10, 30, 193, 22},   // at (360, 40): not above the toolbar's row
	    {0, 0, 153, 171},    // no point: centred
	    {10, 460, 306, 343}, // far right and low: held inside the screen
	    {100, 10, 0, 42},    // at (140, 110): at the left edge
	};
	MainView(-320, 0);
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << "point " << c.x << "," << c.y);
		SetDParam(0, STR_0095_MESSAGE_FROM_ANOTHER_COMPANY);
		SetDParam(2, 3); // the owner: company 3
		ShowErrorBox(STR_0112_OWNED_BY, STR_0094_MESSAGE, c.x, c.y);
		GuiWindow *w = Box();
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(w->left, c.left);
		EXPECT_EQ(w->top, c.top);
		EXPECT_EQ(w->width, 334);
		EXPECT_EQ(w->height, 137);
	}
	/* The same text for a tile of a town: the plain box. */
	SetDParam(2, OWNER_TOWN);
	ShowErrorBox(STR_0112_OWNED_BY, STR_0094_MESSAGE, 100, 50);
	EXPECT_EQ(Box()->width, 240);
}

TEST_F(MessageWindows, TheBoxLivesItsDurationAndClosesByKeyOrRightButton)
{
	_patch_settings.errmsg_duration = 0;
	ShowErrorBox(STR_0007_FLAT_LAND_NEEDED_HERE, 0, 0, 0);
	EXPECT_EQ(Box(), nullptr);

	_patch_settings.errmsg_duration = 5;
	ShowErrorBox(STR_0007_FLAT_LAND_NEEDED_HERE, 0, 0, 0);
	for (int i = 0; i < 4; i++)
		SendBareWindowEvent(Box(), WEV_EVERY_100_FRAMES);
	ASSERT_NE(Box(), nullptr);
	SendBareWindowEvent(Box(), WEV_EVERY_100_FRAMES); // 500 frames
	EXPECT_EQ(Box(), nullptr);

	/* Closing clears the error marker and a start-up message still pending. */
	SetErrorMarkerTile(TileXY(3, 3));
	_mode_switch_error = STR_0007_FLAT_LAND_NEEDED_HERE;
	ShowErrorBox(STR_0007_FLAT_LAND_NEEDED_HERE, 0, 0, 0);
	GuiEvent key{};
	key.kind = WEV_KEY;
	key.pass_on = 1;
	key.keycode = WKC_RETURN;
	CallWindowProc(Box(), &key);
	EXPECT_EQ(key.pass_on, 1); // not its key
	key.keycode = WKC_SPACE;
	CallWindowProc(Box(), &key);
	EXPECT_EQ(key.pass_on, 0);
	EXPECT_EQ(Box(), nullptr);
	EXPECT_EQ(_placement.error_marker_tile, 0u);
	EXPECT_EQ(_mode_switch_error, 0xFFFF);

	ShowErrorBox(STR_0007_FLAT_LAND_NEEDED_HERE, 0, 0, 0);
	SendBareWindowEvent(Box(), WEV_EVERY_FRAME);
	ASSERT_NE(Box(), nullptr);
	_right_button_down = 1;
	SendBareWindowEvent(Box(), WEV_EVERY_FRAME);
	EXPECT_EQ(Box(), nullptr);
}

TEST_F(MessageWindows, EstimatesAndMoneyTexts)
{
	ReportCommandEstimate(-1234, 0, 0);
	ASSERT_NE(Box(), nullptr);
	EXPECT_EQ(_error_box.heading, STR_0807_ESTIMATED_INCOME);
	EXPECT_EQ(_error_box.message, 0xFFFF);
	EXPECT_EQ(_error_box.params[0], 1234u);

	_play_mode = PM_NORMAL;
	ResetFloatingTexts();
	ShowFloatingCostText(-50, 32, 48, 8);
	const FloatingText &ft = _floating_texts[0];
	EXPECT_EQ(ft.string, STR_0803_RISING_INCOME_TEXT);
	EXPECT_EQ(ft.params[0], 50u);
	EXPECT_EQ(ft.top, 32 + 48 - 8 - 5);
	EXPECT_EQ(ft.bottom, 32 + 48 - 8 + 5);
	EXPECT_LE(std::abs(ft.left + ft.right + 1 - 2 * 2 * (48 - 32)), 1);
	EXPECT_EQ(ft.time_left, 592);
	ShowFloatingCostText(70, 0, 0, 0);
	EXPECT_EQ(_floating_texts[1].string, STR_0801_RISING_COST_TEXT_OVER);
	ShowFloatingTransferText(70, 0, 0, 0);
	EXPECT_EQ(_floating_texts[2].string, STR_0805_TRANSFER);
	ResetFloatingTexts();
	_play_mode = PM_TITLE;
}

TEST_F(MessageWindows, TooltipsAreSizedWrappedAndKeptOnScreen)
{
	const std::string long_text(50, 'x');
	struct Case {
		const char *text;
		int cx, cy;
		int left, top, width, height;
	} cases[] = {
	    {"abcd", 100, 100, 85, 125, 30, 14},              // 24 pixels of text, below the cursor
	    {"abcd", 2, 100, 0, 125, 30, 14},                 // held at the left edge
	    {"abcd", 638, 100, 610, 125, 30, 14},             // and the right one
	    {"abcd", 300, 470, 285, 451, 30, 14},             // near the bottom: above the cursor
	    {"abcd", 100, -30, 85, 22, 30, 14},               // never above the toolbar's row
	    {long_text.c_str(), 300, 100, 200, 125, 200, 24}, // 300 pixels: wrapped into 200, one more line
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << c.text << " at " << c.cx << "," << c.cy);
		_cursor_state.pos_x = c.cx;
		_cursor_state.pos_y = c.cy;
		ShowTooltipWindow(AllocTempStringId(c.text), 0, nullptr);
		GuiWindow *w = LookupWindow(WCLS_TOOLTIP, 0);
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(w->left, c.left);
		EXPECT_EQ(w->top, c.top);
		EXPECT_EQ(w->width, c.width);
		EXPECT_EQ(w->height, c.height);
		EXPECT_EQ(w->widgets[0].right, c.width - 1);
		EXPECT_EQ(w->widgets[0].bottom, c.height - 1);
		EXPECT_EQ(GetWindowFlash(w), 0u);
	}

	/* One tooltip at a time; string 0 only closes it; a right-click tooltip goes with the button. */
	ShowTooltipWindow(0, 0, nullptr);
	EXPECT_EQ(LookupWindow(WCLS_TOOLTIP, 0), nullptr);
	_right_button_down = 1;
	ShowTooltipWindow(AllocTempStringId("a"), 0, nullptr);
	SendBareWindowEvent(LookupWindow(WCLS_TOOLTIP, 0), WEV_EVERY_FRAME);
	ASSERT_NE(LookupWindow(WCLS_TOOLTIP, 0), nullptr);
	_right_button_down = 0;
	SendBareWindowEvent(LookupWindow(WCLS_TOOLTIP, 0), WEV_EVERY_FRAME);
	EXPECT_EQ(LookupWindow(WCLS_TOOLTIP, 0), nullptr);

	/* A measurement follows the left button, and only with the setting on. */
	const uint32 params[] = {7};
	_left_button_down = 1;
	ShowTooltipWindow(STR_B0ED_LENGTH, 1, params);
	ASSERT_NE(LookupWindow(WCLS_TOOLTIP, 0), nullptr);
	SendBareWindowEvent(LookupWindow(WCLS_TOOLTIP, 0), WEV_EVERY_FRAME);
	ASSERT_NE(LookupWindow(WCLS_TOOLTIP, 0), nullptr);
	_left_button_down = 0;
	SendBareWindowEvent(LookupWindow(WCLS_TOOLTIP, 0), WEV_EVERY_FRAME);
	EXPECT_EQ(LookupWindow(WCLS_TOOLTIP, 0), nullptr);
	_patch_settings.measure_tooltip = false;
	ShowTooltipWindow(STR_B0ED_LENGTH, 1, params);
	EXPECT_EQ(LookupWindow(WCLS_TOOLTIP, 0), nullptr);
}

/* ---- Yes/no query ---- */

int _answers_yes, _answers_no;
void RecordAnswer(bool yes)
{
	(yes ? _answers_yes : _answers_no)++;
}
void RestartOnAnswer(bool yes)
{
	RecordAnswer(yes);
	RestartWindowSystem();
}

class ConfirmQuery : public MessageWindows {
  protected:
	GuiWindow *parent = nullptr;
	void SetUp() override
	{
		MessageWindows::SetUp();
		_answers_yes = _answers_no = 0;
		parent = Stub(0, 0, 50, 50, WCLS_TOWN_LIST, 0, 7);
	}
	GuiWindow *Open(ConfirmQueryProc *proc = RecordAnswer)
	{
		OpenConfirmQuery(STR_0094_MESSAGE, STR_0007_FLAT_LAND_NEEDED_HERE, WCLS_TOWN_LIST, 7, proc);
		return LookupWindow(WCLS_YES_NO_QUERY, 0);
	}
	/** A left click at a point of the screen, through the mouse machine. */
	static void ClickAt(int x, int y)
	{
		HandlePointerEvent(POINTER_MOTION, x, y, 0, false);
		HandlePointerEvent(POINTER_BUTTON_DOWN, x, y, SDL_BUTTON_LEFT, false);
		DecodeMouseButtons();
		HandlePointerEvent(POINTER_BUTTON_UP, x, y, SDL_BUTTON_LEFT, false);
		DecodeMouseButtons();
	}
};

TEST_F(ConfirmQuery, TheCloseBoxAnswersNoOnce)
{
	GuiWindow *q = Open();
	ASSERT_NE(q, nullptr);
	EXPECT_EQ(q->left, (640 - 180) / 2);
	EXPECT_EQ(q->top, (480 - 92) / 2);
	ClickAt(q->left + 5, q->top + 5);
	EXPECT_EQ(LookupWindow(WCLS_YES_NO_QUERY, 0), nullptr);
	EXPECT_EQ(_answers_no, 1);
	EXPECT_EQ(_answers_yes, 0);
}

TEST_F(ConfirmQuery, YesIsAnsweredOnceAndTheProcedureMayRestartTheWindows)
{
	GuiWindow *q = Open();
	ClickAt(q->left + 100, q->top + 78); // widget 4, yes
	EXPECT_EQ(LookupWindow(WCLS_YES_NO_QUERY, 0), nullptr);
	EXPECT_EQ(_answers_yes, 1);
	EXPECT_EQ(_answers_no, 0);

	q = Open();
	ClickAt(q->left + 30, q->top + 78); // widget 3, no
	EXPECT_EQ(_answers_no, 1);
	EXPECT_EQ(_answers_yes, 1);

	/* The answer may close every window, the query's own record included. */
	q = Open(RestartOnAnswer);
	ClickAt(q->left + 100, q->top + 78);
	EXPECT_EQ(_answers_yes, 2);
	EXPECT_EQ(_answers_no, 1);
	EXPECT_EQ(_last_z_window, _z_windows);
}

TEST_F(ConfirmQuery, AQueryWhoseParentWentAnswersNo)
{
	Open();
	CloseWindow(parent);
	SendBareWindowEvent(LookupWindow(WCLS_YES_NO_QUERY, 0), WEV_EVERY_FRAME);
	EXPECT_EQ(LookupWindow(WCLS_YES_NO_QUERY, 0), nullptr);
	EXPECT_EQ(_answers_no, 1);
	/* A second query replaces the first, which answers no. */
	parent = Stub(0, 0, 50, 50, WCLS_TOWN_LIST, 0, 7);
	Open();
	Open();
	EXPECT_EQ(_answers_no, 2);
}

/* ---- Edit box and text query ---- */

class TextQuery : public MessageWindows {
  protected:
	GuiWindow *parent = nullptr;
	std::string initial;
	void SetUp() override
	{
		MessageWindows::SetUp();
		parent = Stub(0, 0, 50, 50, WCLS_TOWN_LIST, 0, 9);
	}
	GuiWindow *Open(const std::string &text, uint max = 30, uint8 filter = 0, uint width = 0)
	{
		initial = text;
		ShowQueryString(AllocTempStringId(initial.c_str()), STR_280B_SIGN_TEXT, max, width, WCLS_TOWN_LIST, 9, filter);
		return Query();
	}
	static GuiWindow *Query() { return LookupWindow(WCLS_TEXT_QUERY, 0); }
	/** Presses a key in the query; returns whether it was handed on. */
	static bool Key(uint16 keycode, uint16 character = 0)
	{
		GuiEvent e{};
		e.kind = WEV_KEY;
		e.pass_on = 1;
		e.keycode = keycode;
		e.character = character;
		CallWindowProc(Query(), &e);
		return e.pass_on != 0;
	}
	int Heard(uint8 kind) const { return CountHeard(parent, kind); }
	static std::string Text() { return _edit_str_buf; }
};

TEST_F(TextQuery, KeysEditTheTextByTheFilter)
{
	struct Case {
		const char *start;
		uint max;
		uint8 filter;
		uint16 keycode, character;
		const char *text;
		bool passed_on;
	} cases[] = {
	    {"ab", 30, 0, 'C', 'c', "abc", false},
	    {"ab", 30, 0, WKC_F1, 0, "ab", true}, // no character: perhaps a hotkey
	    {"ab", 30, 1, 'C', 'c', "ab", false}, // letters swallowed in a number field
	    {"12", 30, 1, '3', '3', "123", false},
	    {"ab", 30, 2, '3', '3', "ab", false},      // digits swallowed in a name without digits
	    {"abcde", 6, 0, 'F', 'f', "abcde", false}, // full
	    {"abcd", 6, 0, 0, 0xE9, "abcd", false},    // a two-byte letter does not fit either
	    {"abc", 6, 0, 0, 0xE9, "abc\xC3\xA9", false},
	    {"a\xC3\xA9", 30, 0, WKC_BACKSPACE, 0, "a", false}, // the whole letter goes
	    {"", 30, 0, WKC_BACKSPACE, 0, "", false},
	    {"abc", 30, 0, KEYMOD_CTRL | 'U', 0, "", false},
	    {"abc", 30, 0, KEYMOD_CTRL | 'V', 0, "abc", false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << "'" << c.start << "' key " << c.keycode << " char " << c.character << " filter "
		                                  << (int)c.filter);
		Open(c.start, c.max, c.filter);
		EXPECT_EQ(Key(c.keycode, c.character), c.passed_on);
		EXPECT_EQ(Text(), c.text);
	}

	/* Caret moves never split a letter: Delete after Home and Right takes the two-byte one. */
	Open("a\xC3\xA9z");
	Key(WKC_HOME);
	Key(WKC_RIGHT);
	Key(WKC_DELETE);
	EXPECT_EQ(Text(), "az");
	/* The pixel limit: 6 pixels a letter, 18 allowed. */
	Open("ab", 30, 0, 18);
	Key('C', 'c');
	Key('D', 'd');
	EXPECT_EQ(Text(), "abc");
}

TEST_F(TextQuery, ConfirmReportsAChangedTextOrEveryTextWithTheFlag)
{
	Open("name");
	EXPECT_EQ(_text_input_active & 0x02, 0x02);
	Key(WKC_RETURN);
	EXPECT_EQ(Query(), nullptr);
	EXPECT_EQ(Heard(WEV_TEXT_ENTERED), 0); // unchanged: nothing entered
	EXPECT_EQ(_text_input_active & 0x02, 0);

	Open("name", 30 | QUERY_REPORT_UNCHANGED);
	Key(WKC_NUM_ENTER);
	ASSERT_EQ(Heard(WEV_TEXT_ENTERED), 1);
	EXPECT_EQ(Text(), "name");

	Open("name");
	Key('S', 's');
	Key(WKC_RETURN);
	EXPECT_EQ(Heard(WEV_TEXT_ENTERED), 2);
	EXPECT_STREQ(_heard.back().e.text, "names");

	const int cancels = Heard(WEV_TEXT_CANCELLED);
	Open("name");
	Key(WKC_ESC);
	EXPECT_EQ(Query(), nullptr);
	EXPECT_EQ(Heard(WEV_TEXT_CANCELLED), cancels + 1);
}

TEST_F(TextQuery, TheQueryClosesWithItsParentAndCutsLongTextsAtALetter)
{
	Open("name");
	CloseWindow(parent);
	ASSERT_NE(Query(), nullptr);
	SendBareWindowEvent(Query(), WEV_EVERY_FRAME);
	EXPECT_EQ(Query(), nullptr);
	EXPECT_EQ(_text_input_active & 0x02, 0);

	/* 28 letters and then a two-byte one: a 30-byte buffer keeps 29 bytes, so the last letter goes whole. */
	parent = Stub(0, 0, 50, 50, WCLS_TOWN_LIST, 0, 9);
	Open(std::string(28, 'a') + "\xC3\xA9" + "bbbb", 30);
	EXPECT_EQ(Text(), std::string(28, 'a'));
	Open(std::string(100, 'a'), 30);
	EXPECT_EQ(Text(), std::string(29, 'a'));
}

/** A field like the text query's: x 2-257, y 16-27 of a window at (190, 219). */
constexpr GuiWidget _field_widgets[] = {
    {GW_PLAIN_PANEL, 0, 14, 0, 259, 0, 41, 0, 0},
    {GW_PLAIN_PANEL, 0, 14, 2, 257, 16, 27, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

TEST_F(MessageWindows, TheEditBoxKeepsTheTextsEndAndTheCaretInSight)
{
	/* One-pixel glyphs at the characters' left edges, 6 pixels apart. */
	corvane_test::FakeSprites sprites;
	const SpriteID old_a = LookupGlyphSprite(FONT_NORMAL, 'a'), old_caret = LookupGlyphSprite(FONT_NORMAL, '_');
	sprites.AddBlock(12000, 1, 1, 1);
	MapGlyphSprite(FONT_NORMAL, 'a', 12000);
	MapGlyphSprite(FONT_NORMAL, '_', 12000);

	GuiWindow *w = Stub(190, 219, 260, 42, WCLS_TOWN_LIST, 0, 0, _field_widgets);
	char text[64];
	TextBuffer tb;
	auto paint = [&] {
		std::fill(screen.begin(), screen.end(), 0);
		DrawPixelInfo area{screen.data() + 219 * W + 190, 0, 0, 260, 42, W, 0};
		DrawPixelInfo *saved = _target_dpi;
		_target_dpi = &area;
		PaintEditBox(w, &tb, 1);
		_target_dpi = saved;
	};
	const uint8 letter = _text_colour_table[8][0], caret = _text_colour_table[12][0];
	const int origin = 190 + 2 + 4, row = 219 + 16 + 1;

	/* 50 letters, 300 pixels, in a 255-pixel field: the end stays 10 pixels inside, the caret after it. */
	memset(text, 'a', 50);
	text[50] = '\0';
	SetupTextBuffer(&tb, text, sizeof(text), 0);
	paint();
	const int delta = 255 - 300 - 10;
	EXPECT_EQ(Px(origin + 49 * 6 + delta, row), letter);
	EXPECT_EQ(Px(origin + 300 + delta, row), caret);
	EXPECT_EQ(Px(origin - 1, row), 215); // the field's face left of the clip
	EXPECT_EQ(Px(190 + 2, row), 0);      // the frame is the widget's own

	/* The caret at the start: the text scrolls back to show it. */
	StepTextCaret(&tb, WKC_HOME);
	paint();
	EXPECT_EQ(Px(origin, row), caret); // drawn over the first letter
	EXPECT_EQ(Px(origin + 6, row), letter);

	/* A short text is not scrolled. */
	strcpy(text, "aa");
	RecountTextBuffer(&tb);
	paint();
	EXPECT_EQ(Px(origin, row), letter);
	EXPECT_EQ(Px(origin + 12, row), caret);

	MapGlyphSprite(FONT_NORMAL, 'a', old_a);
	MapGlyphSprite(FONT_NORMAL, '_', old_caret);
}

} // namespace

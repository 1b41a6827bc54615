/** @file console_gui_test.cpp The console window and the edit buffer of its command line. */
#include "core/console.h"
#include "gfx/text.h"
#include "platform/video_sdl.h"
#include "window/input.h"
#include "window/textbuf.h"
#include "window/window.h"
#include "window_fixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace window_test;

namespace {

// Drives the console and its text field through simulated SDL keys, then checks the window, the
// global line buffer and the command line. In the console fixture, key symbols pass through
// TranslateSdlKey to DispatchKeyPress, the path on which unused keys go on to a toolbar. The
// second fixture calls the TextBuffer functions directly, with fixed glyph widths so that pixel
// sums can be worked out by hand. Console state, glyph widths and the blink counter are globals,
// so they are put back after use.
class ConsoleWindow : public WindowFixture {
  protected:
	void SetUp() override
	{
		WindowFixture::SetUp();
		IConsoleStart();
	}
	void TearDown() override
	{
		WindowFixture::TearDown();
		IConsoleShutdown();
		_console_state = ICONSOLE_CLOSED;
	}
	static GuiWindow *Console() { return LookupWindow(WCLS_CONSOLE, 0); }
	// The argument order differs from TranslateSdlKey, which takes the scancode second; here the
	// rarely used values come last so they can be omitted.
	static void Key(uint sym, uint mod = 0, uint16 unicode = 0, uint scancode = 0)
	{
		DispatchKeyPress(TranslateSdlKey(sym, scancode, mod, unicode));
	}
	// Sends one key press per byte, so the text has to be ASCII. The cast through uint8 keeps a
	// negative char from widening into a huge key symbol.
	static void Type(const char *text)
	{
		for (const char *p = text; *p != '\0'; p++)
			Key(*p == ' ' ? (uint)SDLK_SPACE : (uint)(uint8)*p, 0, (uint16)(uint8)*p);
	}
	// The newest line sits in the last slot and back counts towards older ones. The slot must be
	// filled, since a std::string cannot be built from a null pointer.
	static std::string LastLine(uint back = 0) { return _iconsole_buffer[ICON_BUFFER_LINES - 1 - back]; }
};

} // namespace

TEST_F(ConsoleWindow, SizesFollowTheScreenAndTheState)
{
	// The heights are 80 and 228 on the first screen, 160 and 468 on the second.
	for (auto [w, h] : {std::pair{320, 240}, std::pair{640, 480}}) {
		UseScreen(w, h);
		IConsoleToggle();
		GuiWindow *c = Console();
		ASSERT_NE(c, nullptr);
		EXPECT_EQ(c->left, 0);
		EXPECT_EQ(c->top, 0);
		EXPECT_EQ(c->width, w);
		EXPECT_EQ(c->height, h / 3);
		EXPECT_EQ(_console_state, ICONSOLE_OPENED);
		// Bit 0 belongs to the console; masking it ignores other users of the same flags.
		EXPECT_EQ(_text_input_active & 1, 1);
		Key(SDLK_RETURN, KMOD_LCTRL);
		EXPECT_EQ(c->height, h - 12);
		EXPECT_EQ(_console_state, ICONSOLE_FULL);
		Key(SDLK_RETURN, KMOD_LCTRL);
		EXPECT_EQ(c->height, h / 3);
		Key(SDLK_BACKQUOTE, 0, '`', 49); // the console key closes it again
		EXPECT_EQ(Console(), nullptr);
		EXPECT_EQ(_console_state, ICONSOLE_CLOSED);
		EXPECT_EQ(_text_input_active & 1, 0);
	}

	/* A screen change refits it; hiding closes it only when it is open at a third. */
	IConsoleShow();
	// The console was opened at 640x480, so the third shrinks from 160 to 80 pixels.
	UseScreen(320, 240);
	RepositionWindowsForScreen(320, 240);
	EXPECT_EQ(Console()->width, 320);
	EXPECT_EQ(Console()->height, 80);
	// At full height IConsoleHide leaves the window open, so it must be brought back to a third
	// before the second call can close it.
	Key(SDLK_RETURN, KMOD_LCTRL);
	IConsoleHide();
	EXPECT_NE(Console(), nullptr);
	Key(SDLK_RETURN, KMOD_LCTRL);
	IConsoleHide();
	EXPECT_EQ(Console(), nullptr);
}

TEST_F(ConsoleWindow, KeysEditRunAndRecall)
{
	GuiWindow *tb = Stub(0, 0, 100, 22, WCLS_MAIN_TOOLBAR);
	IConsoleToggle();
	Type("echo hallo");
	EXPECT_STREQ(_iconsole_cmdline, "echo hallo");
	// Backspace leaves "echo hall", two steps left put the caret after "ha", Delete takes the
	// first l and the typed e lands before the remaining one.
	Key(SDLK_BACKSPACE);
	Key(SDLK_LEFT);
	Key(SDLK_LEFT);
	Key(SDLK_DELETE);
	Type("e");
	EXPECT_STREQ(_iconsole_cmdline, "echo hael");
	Key(SDLK_HOME);
	Key(SDLK_DELETE);
	Key(SDLK_END);
	Type("p");
	EXPECT_STREQ(_iconsole_cmdline, "cho haelp");
	Key(SDLK_u, KMOD_LCTRL);
	EXPECT_STREQ(_iconsole_cmdline, "");

	Type("echo one");
	Key(SDLK_RETURN);
	// Running a command first adds the command itself behind "] " and then its output, so the
	// output is the newest line.
	EXPECT_EQ(LastLine(1), "] echo one");
	EXPECT_EQ(LastLine(), "one");
	EXPECT_STREQ(_iconsole_cmdline, "");
	Type("echo two");
	Key(SDLK_KP_ENTER);
	Key(SDLK_UP);
	EXPECT_STREQ(_iconsole_cmdline, "echo two");
	Key(SDLK_UP);
	EXPECT_STREQ(_iconsole_cmdline, "echo one");
	Key(SDLK_DOWN);
	EXPECT_STREQ(_iconsole_cmdline, "echo two");
	// Recalling also puts the caret at the end of the text, or the mark would land elsewhere.
	Type("!");
	EXPECT_STREQ(_iconsole_cmdline, "echo two!");

	/* Keys the console does not use go on to the toolbar; nothing reaches windows below. */
	_heard.clear();
	Key(SDLK_F1);
	EXPECT_EQ(CountHeard(tb, WEV_KEY), 1);
	// The counts add up: F1 made one, this makes two, and the x typed next is kept by the console.
	Key(SDLK_a, KMOD_LCTRL);
	EXPECT_EQ(CountHeard(tb, WEV_KEY), 2);
	Type("x");
	EXPECT_EQ(CountHeard(tb, WEV_KEY), 2);

	Key(SDLK_l, KMOD_LCTRL);
	// Compares the raw slot because LastLine cannot read an empty one.
	EXPECT_EQ(_iconsole_buffer[ICON_BUFFER_LINES - 1], nullptr) << "ctrl+L clears the buffer";
}

TEST_F(ConsoleWindow, ScrollingTheBuffer)
{
	IConsoleToggle(); // 160 pixels: 13 lines a page
	// A page moves 12 lines, one fewer than fit, so one line stays in view: 79 becomes 67.
	Key(SDLK_PAGEUP, KMOD_LSHIFT);
	EXPECT_EQ(_iconsole_scroll, 79u - 13 + 1);
	Key(SDLK_UP, KMOD_LSHIFT);
	EXPECT_EQ(_iconsole_scroll, 66u);
	// From 66, five pages reach 6 and the sixth would pass the top; the unsigned position must
	// stop at 0 instead of wrapping.
	for (int i = 0; i < 10; i++)
		Key(SDLK_PAGEUP, KMOD_LSHIFT);
	EXPECT_EQ(_iconsole_scroll, 0u);
	Key(SDLK_UP, KMOD_LSHIFT);
	EXPECT_EQ(_iconsole_scroll, 0u);
	Key(SDLK_PAGEDOWN, KMOD_LSHIFT);
	EXPECT_EQ(_iconsole_scroll, 12u);
	Key(SDLK_DOWN, KMOD_LSHIFT);
	EXPECT_EQ(_iconsole_scroll, 13u);
	Type("a");
	EXPECT_EQ(_iconsole_scroll, 79u) << "typing scrolls back to the newest line";
	Key(SDLK_DOWN, KMOD_LSHIFT);
	EXPECT_EQ(_iconsole_scroll, 79u);
}

namespace {

/** Narrow fake widths: every character of 32-255 is 3 pixels, 'W' is 7. */
class EditBuffer : public ::testing::Test {
  protected:
	uint8 saved[224];
	void SetUp() override
	{
		memcpy(saved, _glyph_widths[FONT_NORMAL], sizeof(saved));
		// A byte fill works because each width takes one byte; the table starts at character 32,
		// hence the offset for 'W'.
		memset(_glyph_widths[FONT_NORMAL], 3, sizeof(saved));
		_glyph_widths[FONT_NORMAL]['W' - 32] = 7;
	}
	void TearDown() override { memcpy(_glyph_widths[FONT_NORMAL], saved, sizeof(saved)); }
};

} // namespace

TEST_F(EditBuffer, ByteLimitsNeverSplitACharacter)
{
	char bytes[8] = "";
	TextBuffer tb;
	// A pixel limit of 0 means no limit, so only the 8 bytes, terminator included, restrict this
	// buffer.
	SetupTextBuffer(&tb, bytes, sizeof(bytes), 0);
	EXPECT_TRUE(AddCharAtCaret(&tb, 'a'));
	EXPECT_TRUE(AddCharAtCaret(&tb, 0xE9));   // 2 bytes
	EXPECT_TRUE(AddCharAtCaret(&tb, 0x20AC)); // 3 bytes: 6 in use
	EXPECT_FALSE(AddCharAtCaret(&tb, 0x20AC)) << "3 more do not fit beside the terminator";
	EXPECT_TRUE(AddCharAtCaret(&tb, 'b'));
	EXPECT_FALSE(AddCharAtCaret(&tb, 'c'));
	// The literal is split because a b right after \xAC would be read as another hex digit.
	EXPECT_STREQ(bytes, "a\xC3\xA9\xE2\x82\xAC"
	                    "b");
	EXPECT_EQ(tb.length, 7);
	// Three characters of 3 pixels make 9; the fourth lies outside the faked range, so its width
	// is asked for.
	EXPECT_EQ(tb.width, 9 + GetCharPixelWidth(FONT_NORMAL, 0x20AC));

	/* Caret steps and deletions take whole characters. */
	EXPECT_TRUE(StepTextCaret(&tb, WKC_LEFT));
	EXPECT_TRUE(StepTextCaret(&tb, WKC_LEFT));
	// The position counts bytes and caret_x pixels: 1 + 2 bytes, but 3 + 3 pixels.
	EXPECT_EQ(tb.caret_pos, 3);
	EXPECT_EQ(tb.caret_x, 6);
	// With true the character before the caret goes and the caret moves back by its 2 bytes; with
	// false the one after it goes and the caret stays.
	EXPECT_TRUE(RemoveCharAtCaret(&tb, true));
	EXPECT_STREQ(bytes, "a\xE2\x82\xAC"
	                    "b");
	EXPECT_EQ(tb.caret_pos, 1);
	EXPECT_TRUE(RemoveCharAtCaret(&tb, false));
	EXPECT_STREQ(bytes, "ab");
	EXPECT_EQ(tb.length, 2);
	EXPECT_EQ(tb.width, 6);
	EXPECT_TRUE(StepTextCaret(&tb, WKC_HOME));
	EXPECT_FALSE(StepTextCaret(&tb, WKC_LEFT));
	EXPECT_FALSE(RemoveCharAtCaret(&tb, true));
	EXPECT_TRUE(StepTextCaret(&tb, WKC_END));
	EXPECT_FALSE(StepTextCaret(&tb, WKC_RIGHT));
	EXPECT_FALSE(RemoveCharAtCaret(&tb, false));
	EXPECT_FALSE(StepTextCaret(&tb, WKC_UP));

	/* No surrogates, nothing beyond U+FFFF, no terminator. */
	EXPECT_FALSE(AddCharAtCaret(&tb, 0xD800));
	EXPECT_FALSE(AddCharAtCaret(&tb, 0xDFFF));
	EXPECT_FALSE(AddCharAtCaret(&tb, 0x10000));
	EXPECT_FALSE(AddCharAtCaret(&tb, 0));
	EXPECT_STREQ(bytes, "ab");

	/* A text set from outside is cut at the last whole character that fits. */
	char longer[6] = "ab";
	strcpy(longer + 2, "\xE2\x82\xAC");
	TextBuffer t2;
	// A limit of 5 leaves 4 bytes for text, and "ab" plus a 3-byte character needs 5, so that
	// whole character is dropped.
	SetupTextBuffer(&t2, longer, 5, 0);
	EXPECT_STREQ(longer, "ab");
	EXPECT_EQ(t2.length, 2);
	EXPECT_EQ(t2.caret_pos, 2);
	EmptyTextBuffer(&t2);
	EXPECT_EQ(t2.length, 0);
	EXPECT_STREQ(longer, "");
}

TEST_F(EditBuffer, PixelLimitAndBlink)
{
	char bytes[64] = "";
	TextBuffer tb;
	SetupTextBuffer(&tb, bytes, sizeof(bytes), 10);
	EXPECT_TRUE(AddCharAtCaret(&tb, 'a'));
	EXPECT_TRUE(AddCharAtCaret(&tb, 'a')); // 6 pixels
	// 6 + 7 is 13, while another 'a' gives 9; a fourth 'a' would make 12.
	EXPECT_FALSE(AddCharAtCaret(&tb, 'W')) << "7 more would pass 10";
	EXPECT_TRUE(AddCharAtCaret(&tb, 'a'));
	EXPECT_FALSE(AddCharAtCaret(&tb, 'a'));

	const uint32 saved = _caret_blink_counter;
	_caret_blink_counter = 0;
	EXPECT_TRUE(BlinkTextCaret(&tb)) << "set up visible, the counter says hidden";
	// The result tells whether the visibility changed, so a second call at the same counter value
	// returns false.
	EXPECT_FALSE(BlinkTextCaret(&tb));
	_caret_blink_counter = 0x20;
	EXPECT_TRUE(BlinkTextCaret(&tb));
	EXPECT_EQ(tb.caret_visible, 1);
	_caret_blink_counter = saved;
}

/** @file text_test.cpp Measuring, breaking, cutting and drawing text with glyphs of known widths. */
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "support/fake_sprites.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace corvane_test;

namespace {

/** Glyph widths of the normal font in these tests: 6, except ' ' 3, '.' 2, 'i' 2, 'W' 9. */
int NormalWidth(uint c)
{
	switch (c) {
		case ' ': return 3;
		case '.': return 2;
		case 'i': return 2;
		case 'W': return 9;
		default: return 6;
	}
}

/** Three fonts of glyphs: letter pixels 1 in the first column, shadow pixels 2 in the second row. */
class Text : public ::testing::Test {
protected:
	std::unique_ptr<FakeSprites> sprites = std::make_unique<FakeSprites>();
	std::vector<uint8> screen;
	DrawPixelInfo saved_screen = _screen;
	DrawPixelInfo *saved_target = _target_dpi;
	static constexpr int W = 64, H = 32;

	void SetUp() override
	{
		for (uint c = 32; c <= 255; c++) {
			if (c == 0x7F || c == 'Z') continue; // 'Z' has no glyph: drawn as '?'
			int w = NormalWidth(c);
			std::vector<std::string> rows = {std::string(1, '1') + std::string(w - 1, '.'), std::string(w, '2')};
			sprites->Add(GetFontBase(FONT_NORMAL) + c - 32, rows);
			sprites->AddBlock(GetFontBase(FONT_SMALL) + c - 32, 4, 2, 1); // advance 4 + 1
			sprites->AddBlock(GetFontBase(FONT_LARGE) + c - 32, 10, 2, 1); // advance 10 + 1
		}
		ResetGlyphMap();

		screen.assign(W * H, 0xEE);
		_screen = DrawPixelInfo{screen.data(), 0, 0, W, H, W, 0};
		_target_dpi = &_screen;
		_text_font = FONT_NORMAL;
	}
	void TearDown() override
	{
		_screen = saved_screen;
		_target_dpi = saved_target;
		sprites.reset();
		ResetGlyphMap();
	}

	uint8 Px(int x, int y) const { return screen[y * W + x]; }
};

std::string Cut(std::string text, int max)
{
	std::vector<char> buf(text.begin(), text.end());
	buf.resize(text.size() + 4, '\0');
	int w = TruncateTextToWidth(buf.data(), max);
	return std::string(buf.data()) + "|" + std::to_string(w);
}

std::string Breaks(std::string text, int max, uint32 *result)
{
	std::vector<char> buf(text.begin(), text.end());
	buf.push_back('\0');
	*result = FormatStringLinebreaks(buf.data(), max);
	/* The lines, separated by '/'. */
	std::string out;
	const char *p = buf.data();
	for (uint i = 0; i <= (*result & 0xFFFF); i++) {
		if (i != 0) out += "/";
		out += p;
		p += strlen(p) + 1;
	}
	return out;
}

std::string U8(uint32 c)
{
	char b[4];
	return std::string(b, Utf8PutChar(b, c));
}

} // namespace

TEST_F(Text, Measuring)
{
	struct Case {
		std::string text;
		int width, height;
	};
	const Case cases[] = {
		{"", 0, 10},
		{"ab", 12, 10},
		{"Wi ", 14, 10},
		{"ab\nabcd", 24, 20},
		{"abcd\na", 24, 20},
		{"a" + U8(CTRL_SMALL_FONT) + "bc", 6 + 5 + 5, 6},
		{U8(CTRL_LARGE_FONT) + "a\n", 11, 36},
		{"a" + U8(CTRL_SET_X) + "\x14" "b", 6 + 20 + 6, 10},
		{U8(CTRL_SET_XY) + "\x05\x07" "a", 11, 17},
		{"Z", 6, 10},                        // no glyph: measured as '?'
		{U8(0x4E00), 6, 10},                  // beyond the map: '?'
		{U8(CTRL_GLYPH_FIRST + 'W'), 9, 10},  // the glyph copy of a character
		{U8(0x20AC) + U8(0x0161), 12, 10},    // extra mapped characters
		{"a" + U8(CTRL_COLOUR_FIRST + 2) + U8(0xE1FF) + "b", 12, 10}, // colours and unknown codes take no room
		{"a" + U8(CTRL_SET_X), 6, 10},        // a position code cut at the end
	};
	for (const Case &c : cases) {
		TextDimension d = MeasureText(c.text.c_str());
		EXPECT_EQ(d.width, c.width) << c.text;
		EXPECT_EQ(d.height, c.height) << c.text;
	}
	EXPECT_EQ(GetCharPixelWidth(FONT_SMALL, 'a'), 5);
	EXPECT_EQ(GetCharPixelWidth(FONT_LARGE, 0x20AC), 11);
	EXPECT_EQ(LookupGlyphSprite(FONT_NORMAL, 0x010D), LookupGlyphSprite(FONT_NORMAL, 'c'));
	EXPECT_EQ(LookupGlyphSprite(FONT_NORMAL, 0x1234), 0u);
}

TEST_F(Text, LineBreaking)
{
	struct Case {
		std::string text;
		int max;
		std::string lines;
		uint breaks;
	};
	const Case cases[] = {
		{"aaa bbb ccc", 50, "aaa bbb/ccc", 1},   // 60 pixels: the last space breaks
		{"aaa bbb ccc", 60, "aaa bbb ccc", 0},   // exactly the maximum fits
		{"aaa bbb ccc", 20, "aaa/bbb/ccc", 2},
		{"aaaaaaaaaa", 40, "aaaaaa", 0},         // a word too long ends the text at the overflowing letter
		{"ab cccccccccc dd", 40, "ab/cccccc", 1}, // earlier lines stay
		{"ab\ncd", 100, "ab/cd", 1},
		{"ab\n\ncd", 100, "ab//cd", 2},
		{"a" + U8(CTRL_SET_X) + "\x50" "b", 12, "a" + U8(CTRL_SET_X) + "\x50" "b", 0}, // position bytes do not count
	};
	for (const Case &c : cases) {
		uint32 r;
		EXPECT_EQ(Breaks(c.text, c.max, &r), c.lines) << c.text << " max " << c.max;
		EXPECT_EQ(r & 0xFFFF, c.breaks) << c.text;
		EXPECT_EQ(r >> 16, (uint32)FONT_NORMAL);
	}
	uint32 r;
	Breaks("a" + U8(CTRL_LARGE_FONT) + "b", 100, &r);
	EXPECT_EQ(r >> 16, (uint32)FONT_LARGE);
}

TEST_F(Text, TruncationWithDots)
{
	EXPECT_EQ(Cut("abc", 30), "abc|18");               // fits: unchanged
	EXPECT_EQ(Cut("abcdefghij", 30), "abc...|24");     // the dots (6) need room after the kept letters
	EXPECT_EQ(Cut("abcde", 30), "abc...|24");          // 30 wide: w >= max cuts
	EXPECT_EQ(Cut("abcd", 30), "abcd|24");
	EXPECT_EQ(Cut("Wabc", 8), "...|6");
	EXPECT_EQ(Cut("", 5), "|0");
	EXPECT_EQ(Cut("ab" + U8(CTRL_SMALL_FONT) + "cdefgh", 25), "ab...|18"); // after the font code the small dots (15) leave no room
}

TEST_F(Text, DrawingColoursAndShadow)
{
	int end = DrawRawText("ab", 1, 1, 0);
	EXPECT_EQ(end, 13);
	EXPECT_EQ(Px(1, 1), 150); // letter in colour 0
	EXPECT_EQ(Px(2, 1), 0xEE); // transparent
	EXPECT_EQ(Px(1, 2), 215); // shadow
	EXPECT_EQ(Px(7, 1), 150);

	DrawRawText(("a" + U8(CTRL_COLOUR_FIRST + 3) + "b").c_str(), 1, 5, 0);
	EXPECT_EQ(Px(1, 5), 150);
	EXPECT_EQ(Px(7, 5), _text_colour_table[3][0]);

	/* With a palette colour the colour code names a palette index too. */
	DrawRawText(("a" + U8(CTRL_COLOUR_FIRST + 3) + "b").c_str(), 1, 9, TC_PALETTE_INDEX | 77);
	EXPECT_EQ(Px(1, 9), 77);
	EXPECT_EQ(Px(1, 10), 215);
	EXPECT_EQ(Px(7, 9), 3);

	/* Colour numbers beyond the table are clamped to its last row. */
	DrawRawText("a", 1, 13, 40);
	EXPECT_EQ(Px(1, 13), 215);
	/* Keep the colour: 255 and 254 leave it as it is. */
	DrawRawText("a", 1, 17, TC_KEEP);
	EXPECT_EQ(Px(1, 17), 215);
	EXPECT_EQ(Px(1, 18), 0xEE); // the last row's shadow is 0: not drawn

	/* Colours come back after drawing as 254 without culling. */
	DrawRawText("a", 20, 1, 5);
	EXPECT_EQ(Px(20, 1), _text_colour_table[5][0]);
}

TEST_F(Text, GlyphPixelsBeyondTheTextColoursAreKept)
{
	sprites->Add(GetFontBase(FONT_NORMAL) + 'q' - 32, {"19F", "2.."});
	ResetGlyphMap();
	DrawRawText("q", 0, 0, 0);
	EXPECT_EQ(Px(0, 0), 150);
	EXPECT_EQ(Px(1, 0), 9);
	EXPECT_EQ(Px(2, 0), 15);
	EXPECT_EQ(Px(0, 1), 215);
}

TEST_F(Text, CullingAndClipping)
{
	DrawPixelInfo area{screen.data() + 10, 10, 0, 20, 10, W, 0};
	_target_dpi = &area;
	/* Far left (more than two screen widths) or far above (one screen height): nothing at all, x unchanged. */
	EXPECT_EQ(DrawRawText("ab", 10 - 2 * W, 0, 0), 10 - 2 * W);
	EXPECT_EQ(DrawRawText("ab", 12, -H, 0), 12);
	EXPECT_EQ(DrawRawText("ab", 30, 0, 0), 30); // starts right of the area
	/* A character with x + 26 <= left is passed over but advances. */
	EXPECT_EQ(DrawRawText("aaaaaa", -16, 0, 0), 20);
	for (int x = 10; x < 20; x++) {
		uint8 expect = (x == 14) ? 150 : 0xEE; // only the letter at x = 14 lies inside
		EXPECT_EQ(Px(x, 0), expect) << x;
	}
	/* Drawing stops at the right edge: the rest of the line is skipped, not drawn beyond. */
	int end = DrawRawText("aaaaaaaa\nb", 22, 0, 0);
	EXPECT_EQ(Px(31, 0), 0xEE);
	EXPECT_EQ(Px(22, 0), 150);
	EXPECT_EQ(end, 22); // the invisible second line does not advance
	EXPECT_EQ(Px(22, 10), 0xEE); // the second line is below the area
}

TEST_F(Text, StringIdForms)
{
	StringId id = AllocTempStringId("aaa");
	EXPECT_EQ(DrawText(2, 0, id, 0), 20);
	EXPECT_EQ(DrawTextCentred(32, 12, id, 0), 18);
	EXPECT_EQ(Px(23, 12), 150);
	EXPECT_EQ(Px(22, 12), 0xEE);
	EXPECT_EQ(DrawTextRightAligned(60, 0, id, 0), 18);
	EXPECT_EQ(Px(42, 0), 150);
	EXPECT_EQ(DrawTextRightUnderlined(60, 14, id, 3), 18);
	EXPECT_EQ(Px(42, 24), _text_colour_table[3][0]);
	EXPECT_EQ(Px(60, 24), _text_colour_table[3][0]);

	id = AllocTempStringId("abcdefghij");
	EXPECT_EQ(DrawTextTruncated(0, 0, id, 0, 30), 24);
	EXPECT_EQ(DrawTextRightTruncated(60, 0, id, 0, 30), 60);
	EXPECT_EQ(DrawTextCentredTruncated(0, 40, 0, id, 0), 2 + 36); // "abcde..." centred
}

TEST_F(Text, CentredFormsWithLinesAndWrapping)
{
	StringId id = AllocTempStringId("aaa");
	EXPECT_EQ(DrawTextCentredUnderlined(32, 0, id, 3), 18);
	EXPECT_EQ(Px(23, 10), _text_colour_table[3][0]); // the line runs from x - w/2 to x - w/2 + w
	EXPECT_EQ(Px(41, 10), _text_colour_table[3][0]);
	EXPECT_EQ(Px(22, 10), 0xEE);
	EXPECT_EQ(Px(42, 10), 0xEE);

	id = AllocTempStringId("abcdefghij");
	EXPECT_EQ(DrawTextCentredUnderlinedTruncated(0, 40, 14, id, 5), 38); // "abcde..." from 2
	EXPECT_EQ(Px(2, 14), _text_colour_table[5][0]);
	EXPECT_EQ(Px(2, 24), _text_colour_table[5][0]);
	EXPECT_EQ(Px(38, 24), _text_colour_table[5][0]);
	EXPECT_EQ(Px(1, 24), 0xEE);
	EXPECT_EQ(Px(39, 24), 0xEE);

	/* Three lines, raised by two half lines, each centred on its own width. */
	screen.assign(W * H, 0xEE);
	DrawRawText("", 0, 0, 6);
	id = AllocTempStringId("aaa bbb\ncc");
	DrawTextWrappedCentred(32, 12, id, 30);
	const uint8 ink = _text_colour_table[6][0];
	EXPECT_EQ(Px(23, 2), ink);
	EXPECT_EQ(Px(23, 12), ink);
	EXPECT_EQ(Px(26, 22), ink);
	EXPECT_EQ(Px(22, 2), 0xEE);
	EXPECT_EQ(Px(23, 22), 0xEE);
	EXPECT_EQ(_text_font, FONT_NORMAL);
}

TEST_F(Text, WrappedTextCarriesItsFont)
{
	DrawRawText("", 0, 0, 7);
	StringId id = AllocTempStringId("aaa bbb\nccc");
	EXPECT_EQ(DrawTextWrapped(0, 0, id, 30), 3 * 10);
	EXPECT_EQ(Px(0, 0), _text_colour_table[7][0]); // drawn in the colour set up before
	EXPECT_EQ(Px(0, 10), _text_colour_table[7][0]);
	EXPECT_EQ(Px(0, 20), _text_colour_table[7][0]);
	EXPECT_EQ(_text_font, FONT_NORMAL);
	std::string large = "aaa" + U8(CTRL_LARGE_FONT) + " bbb";
	id = AllocTempStringId(large.c_str());
	EXPECT_EQ(DrawTextWrapped(0, 0, id, 30), 2 * 18);
	EXPECT_EQ(_text_font, FONT_NORMAL);
}

TEST_F(Text, LongTextsStayInTheirBuffers)
{
	std::string huge(2000, 'a');
	StringId id = AllocTempStringId(huge.c_str());
	EXPECT_EQ(DrawRawTextTruncated(huge.c_str(), 0, 0, 0, 40), 36); // "aaaaa..."
	EXPECT_EQ(DrawTextTruncated(0, 0, id, 0, 4000), 66);            // the line stops advancing beyond the area
	EXPECT_EQ(DrawTextWrapped(0, 0, id, 50), 10 * 1);
}

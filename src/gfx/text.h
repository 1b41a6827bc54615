/** @file text.h Fonts and text drawing: measuring, centring, right alignment, wrapping and truncation. */
#ifndef GFX_TEXT_H
#define GFX_TEXT_H

#include "core/stdafx.h"
#include "gfx/sprite_ids.h"
#include "strings/strings.h"

#include <string>

enum FontSize : int32 {
	FONT_NORMAL = 0, ///< line height 10
	FONT_SMALL = 1,  ///< line height 6
	FONT_LARGE = 2,  ///< line height 18
};
static constexpr uint NUM_FONTS = 3;

/** Text colour arguments besides the colour numbers 0-16. */
static constexpr uint16 TC_KEEP_NO_CULL = 254;   ///< keep the colour set up, skip the visibility test
static constexpr uint16 TC_KEEP = 255;           ///< keep the colour set up
static constexpr uint16 TC_PALETTE_INDEX = 0x100; ///< the low byte is a palette index, drawn with shadow 215
static constexpr uint NUM_TEXT_COLOURS = 17;

struct TextDimension {
	int width;
	int height;
};

extern int32 _text_font;      ///< the font size text starts in
extern int32 _last_text_font; ///< the font size where the last drawn text ended
/** Recolour table for glyphs: [1] the letter, [2] its shadow, every other pixel value unchanged. */
extern uint8 _text_remap[256];
/** Advance widths of characters 32-255 of each font. */
extern uint8 _glyph_widths[NUM_FONTS][224];
/** {text, shadow} palette index of the text colours 0-16. */
extern const uint8 _text_colour_table[NUM_TEXT_COLOURS][2];

int GetCharacterHeight(FontSize font);
SpriteID GetFontBase(FontSize font);

int DrawRawText(const char *text, int x, int y, uint16 colour);
/** Told of every text drawn (by DrawRawText, at its drawing position), null when nobody listens: the whole-game runner
 * and the tests read windows through it. */
extern void (*_draw_text_observer)(const char *text, int x, int y);
/** The printable characters of a text as drawn: colour, font and position codes left out. */
std::string PlainText(const char *text);
TextDimension MeasureText(const char *text);
int DrawRawTextCentred(int x, int y, const char *text, uint16 colour);
int DrawText(int x, int y, StringId id, uint16 colour);
int DrawTextCentred(int x, int y, StringId id, uint16 colour);
int DrawTextCentredUnderlined(int x, int y, StringId id, uint16 colour);
int DrawTextRightAligned(int x, int y, StringId id, uint16 colour);
int DrawTextRightUnderlined(int x, int y, StringId id, uint16 colour);

/**
 * Breaks a text into lines of at most max_width pixels, in place: each break becomes a zero.
 * @return (number of breaks) + (font size at the end << 16).
 */
uint32 FormatStringLinebreaks(char *text, int max_width);
int DrawTextWrapped(int x, int y, StringId id, int max_width);
void DrawTextWrappedCentred(int x, int y, StringId id, int max_width);

/**
 * Cuts a text to max_width pixels, in place, ending it with "..." when it does not fit.
 * The buffer must hold 3 bytes beyond the text's terminator for the dots.
 * @return The width of the result.
 */
int TruncateTextToWidth(char *text, int max_width);
int DrawRawTextTruncated(const char *text, int x, int y, uint16 colour, int max_width);
int DrawTextTruncated(int x, int y, StringId id, uint16 colour, int max_width);
int DrawTextRightTruncated(int x, int y, StringId id, uint16 colour, int max_width);
int DrawTextCentredTruncated(int left, int right, int y, StringId id, uint16 colour);
int DrawTextCentredUnderlinedTruncated(int left, int right, int y, StringId id, uint16 colour);

uint8 GetCharPixelWidth(FontSize font, uint32 c);
void BuildGlyphWidthTable();
void ResetGlyphMap();
SpriteID LookupGlyphSprite(FontSize font, uint32 c);
void MapGlyphSprite(FontSize font, uint32 c, SpriteID sprite);

#endif /* GFX_TEXT_H */

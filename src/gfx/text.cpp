/** @file text.cpp Fonts and text drawing. */
#include "gfx/text.h"

#include "gfx/blitter.h"
#include "gfx/gfx.h"
#include "gfx/spritecache.h"
#include "strings/string_utils.h"

#include <cstdlib>
#include <cstring>

// Draws, measures, wraps and truncates UTF-8 text in which printable characters are mixed with
// codes for position, font and colour. Drawing and measuring both start in _text_font, and every
// walk through a text must skip the same argument bytes after a position code. DrawRawText hands
// the glyphs to the blitter with the colours in _text_remap; the other drawing functions format a
// string, measure or cut it, then call it. ResetGlyphMap has to run after the sprites are
// registered and before text is measured or drawn.
int32 _text_font = FONT_NORMAL;
int32 _last_text_font = FONT_NORMAL;
uint8 _text_remap[256];
uint8 _glyph_widths[NUM_FONTS][224];

const uint8 _text_colour_table[NUM_TEXT_COLOURS][2] = {
	{150, 215}, {12, 215}, {189, 215}, {184, 215}, {174, 215}, {30, 215}, {195, 215}, {209, 215}, {68, 215},
	{95, 215}, {79, 215}, {116, 215}, {15, 215}, {152, 215}, {32, 215}, {133, 215}, {215, 0},
};

static constexpr uint8 TEXT_SHADOW = 215;
static constexpr int TEXT_BUFFER_SIZE = 512;
/** Room kept after a text that may be cut with dots. */
static constexpr int TRUNCATE_SPARE = 3;

/** Per font 256 pages of 256 sprites, allocated when first written; 0 = no glyph. */
static SpriteID *_glyph_map[NUM_FONTS][256];

int GetCharacterHeight(FontSize font)
{
	switch (font) {
		case FONT_NORMAL: return 10;
		case FONT_SMALL: return 6;
		case FONT_LARGE: return 18;
		default: assert(false && "impossible font size"); return 10;
	}
}

SpriteID GetFontBase(FontSize font)
{
	switch (font) {
		case FONT_NORMAL: return SPR_FONT_NORMAL_BASE;
		case FONT_SMALL: return SPR_FONT_SMALL_BASE;
		case FONT_LARGE: return SPR_FONT_LARGE_BASE;
		default: assert(false && "impossible font size"); return SPR_FONT_NORMAL_BASE;
	}
}

SpriteID LookupGlyphSprite(FontSize font, uint32 c)
{
	const SpriteID *page = _glyph_map[font][(c >> 8) & 0xFF];
	return page == nullptr ? 0 : page[c & 0xFF];
}

void MapGlyphSprite(FontSize font, uint32 c, SpriteID sprite)
{
	SpriteID *&page = _glyph_map[font][(c >> 8) & 0xFF];
	if (page == nullptr) {
		page = (SpriteID *)calloc(256, sizeof(SpriteID));
		if (page == nullptr) error("Out of memory for the glyph map");
	}
	page[c & 0xFF] = sprite;
}

/** The sprite a character is drawn with: its glyph, else the glyph of '?'. */
static SpriteID GetGlyph(FontSize font, uint32 c)
{
	SpriteID s = LookupGlyphSprite(font, c);
	return s != 0 ? s : LookupGlyphSprite(font, '?');
}

/** The width rule of the glyph sprites, for the table and for characters outside it. */
static uint8 GlyphSpriteWidth(FontSize font, uint32 c)
{
	// Small and large glyphs get one pixel of spacing: a sprite 5 wide advances by 6 in the small
	// font, by 5 in the normal one. A glyph without data counts as 0 wide.
	SpriteID s = GetGlyph(font, c);
	if (s == 0 || !HasSpriteData(s)) return 0;
	return (uint8)(GetSprite(s)->width + (font != FONT_NORMAL ? 1 : 0));
}

uint8 GetCharPixelWidth(FontSize font, uint32 c)
{
	// Only the table is read for 32 to 255, so mapping a new glyph in that range keeps the old
	// width until BuildGlyphWidthTable runs. Other characters are measured from the sprite at each
	// call.
	if (c >= 32 && c <= 255) return _glyph_widths[font][c - 32];
	return GlyphSpriteWidth(font, c);
}

void BuildGlyphWidthTable()
{
	for (uint f = 0; f < NUM_FONTS; f++) {
		for (uint c = 32; c <= 255; c++) _glyph_widths[f][c - 32] = GlyphSpriteWidth((FontSize)f, c);
	}
}

void ResetGlyphMap()
{
	for (uint f = 0; f < NUM_FONTS; f++) {
		for (SpriteID *&page : _glyph_map[f]) {
			free(page);
			page = nullptr;
		}
		SpriteID base = GetFontBase((FontSize)f);
		for (uint c = 32; c <= 255; c++) {
			SpriteID s = base + c - 32;
			if (!HasSpriteData(s)) continue;
			MapGlyphSprite((FontSize)f, c, s);
			MapGlyphSprite((FontSize)f, CTRL_GLYPH_FIRST + c, s);
		}
		static const struct { uint32 code; uint glyph; } extra[] = {
			{0x010D, 'c'}, {0x0160, 166}, {0x0161, 168}, {0x017E, 184}, {0x20AC, 164},
		};
		for (auto &e : extra) {
			if (HasSpriteData(base + e.glyph - 32)) MapGlyphSprite((FontSize)f, e.code, base + e.glyph - 32);
		}
	}
	/* The widths of the base glyphs are known now; extensions may rebuild them later. */
	BuildGlyphWidthTable();
}

/** Printable characters have glyphs; the rest are codes (ignored when not understood). */
static bool IsPrintable(uint32 c)
{
	return c >= 32 && (c < 0xE000 || c >= 0xE200);
}

/** Sets up _text_remap for colour n of a colour argument. */
static void SetTextColour(uint16 colour, uint n)
{
	// DrawRawText also comes here for colour codes inside a text, passing the text's own colour
	// argument. Under TC_PALETTE_INDEX the code's number is thus a palette index; otherwise it
	// picks a table row, 3 giving 184 with shadow 215.
	if (colour & TC_PALETTE_INDEX) {
		_text_remap[1] = (uint8)n;
		_text_remap[2] = TEXT_SHADOW;
	} else {
		/* Colour numbers from console lines or extension texts may lie beyond the table. */
		if (n >= NUM_TEXT_COLOURS) n = NUM_TEXT_COLOURS - 1;
		_text_remap[1] = _text_colour_table[n][0];
		_text_remap[2] = _text_colour_table[n][1];
	}
}

/** Makes the remap the identity except for the letter and shadow entries. */
static void InitTextRemap()
{
	// Entry 255 is 0 before the first fill and 255 after it, as SetTextColour changes only entries
	// 1 and 2. Refilling at each call would wipe the colour that TC_KEEP and TC_KEEP_NO_CULL rely
	// on.
	if (_text_remap[255] == 255) return;
	for (uint i = 0; i < 256; i++) _text_remap[i] = (uint8)i;
}

/** The palette index a colour argument draws lines in. */
static uint8 GetTextLineColour(uint16 colour)
{
	if (colour & TC_PALETTE_INDEX) return (uint8)colour;
	uint n = colour & 0xFF;
	return _text_colour_table[n < NUM_TEXT_COLOURS ? n : NUM_TEXT_COLOURS - 1][0];
}

/** Reads the byte argument of a position code; false at the end of the text. */
static bool ReadArgByte(const char *&s, uint8 *b)
{
	if (*s == '\0') return false;
	*b = (uint8)*s++;
	return true;
}

void (*_draw_text_observer)(const char *text, int x, int y);

std::string PlainText(const char *text)
{
	std::string out;
	const char *s = text;
	for (;;) {
		uint32 c;
		const char *start = s;
		s += Utf8Decode(&c, s);
		if (c == 0) break;
		if (IsPrintable(c) || c == '\n') {
			out.append(start, s);
		} else if (c == CTRL_SET_X || c == CTRL_SET_XY) {
			for (int n = c == CTRL_SET_X ? 1 : 2; n > 0 && *s != '\0'; n--) s++;
		}
	}
	return out;
}

int DrawRawText(const char *text, int x, int y, uint16 colour)
{
	if (_draw_text_observer != nullptr) _draw_text_observer(text, x, y);
	FontSize font = (FontSize)_text_font;
	const DrawPixelInfo *dpi = _target_dpi;
	const int xo = x, yo = y;

	InitTextRemap();
	// The extent is not known yet, so the test allows for two screen widths and one screen height:
	// with a 640 wide screen, text at x 0 is dropped once the target's left edge is at 1280.
	// Dropped text returns its starting x and leaves _last_text_font as it was.
	if (colour != TC_KEEP_NO_CULL) {
		if (x >= dpi->left + dpi->width || dpi->left >= x + _screen.width * 2 || y >= dpi->top + dpi->height || dpi->top >= y + _screen.height) {
			return x;
		}
		if (colour != TC_KEEP) SetTextColour(colour, colour & 0xFF);
	}
	_blit_remap = _text_remap;

	const char *s = text;
	// A line is tried while y is less than 19 above the target's top: with top 100, y 82 passes
	// and 81 does not. Skipped lines are still decoded, as their codes may change font, colour or
	// position for what follows.
	bool skipping = !(y + 19 > dpi->top && y < dpi->top + dpi->height);
	for (;;) {
		uint32 c;
		s += Utf8Decode(&c, s);
		if (c == 0) break;
		if (IsPrintable(c)) {
			if (skipping) continue;
			if (x >= dpi->left + dpi->width) {
				skipping = true; // nothing more of this line can be seen
				continue;
			}
			// A glyph starting 26 or more pixels left of the target is not drawn, but x still
			// advances so that the ones after it land in place.
			if (x + 26 > dpi->left) {
				SpriteID glyph = GetGlyph(font, c);
				if (glyph != 0) GfxMainBlitter(GetSprite(glyph), x, y, BLIT_RECOLOUR); // no glyph, not even '?'
			}
			x += GetCharPixelWidth(font, c);
			continue;
		}
		// Any code may move the pen, so skipping ends here; past the right edge the next character
		// turns it on again, and a new line is tested afresh.
		skipping = false;
		if (c == '\n') {
			x = xo;
			y += GetCharacterHeight(font);
			skipping = !(y + 19 > dpi->top && y < dpi->top + dpi->height);
		} else if (c == CTRL_SET_X) {
			uint8 b;
			if (!ReadArgByte(s, &b)) break;
			x = xo + b;
		} else if (c == CTRL_SET_XY) {
			uint8 bx, by;
			if (!ReadArgByte(s, &bx) || !ReadArgByte(s, &by)) break;
			x = xo + bx;
			y = yo + by;
		} else if (c == CTRL_SMALL_FONT) {
			font = FONT_SMALL;
		} else if (c == CTRL_LARGE_FONT) {
			font = FONT_LARGE;
		} else if (c >= CTRL_COLOUR_FIRST && c <= CTRL_COLOUR_LAST) {
			SetTextColour(colour, c - CTRL_COLOUR_FIRST);
		}
	}
	_last_text_font = font;
	return x;
}

TextDimension MeasureText(const char *text)
{
	FontSize font = (FontSize)_text_font;
	int width = 0, max_width = 0, height = 0;
	const char *s = text;
	for (;;) {
		uint32 c;
		s += Utf8Decode(&c, s);
		if (c == 0) break;
		if (IsPrintable(c)) {
			width += GetCharPixelWidth(font, c);
		} else if (c == '\n') {
			if (width > max_width) max_width = width;
			width = 0;
			height += GetCharacterHeight(font);
		} else if (c == CTRL_SET_X) {
			uint8 b;
			if (!ReadArgByte(s, &b)) break;
			width += b;
		} else if (c == CTRL_SET_XY) {
			uint8 bx, by;
			if (!ReadArgByte(s, &bx) || !ReadArgByte(s, &by)) break;
			width += bx;
			height += by;
		} else if (c == CTRL_SMALL_FONT) {
			font = FONT_SMALL;
		} else if (c == CTRL_LARGE_FONT) {
			font = FONT_LARGE;
		}
	}
	if (width > max_width) max_width = width;
	return TextDimension{max_width, height + GetCharacterHeight(font)};
}

int DrawRawTextCentred(int x, int y, const char *text, uint16 colour)
{
	int w = MeasureText(text).width;
	DrawRawText(text, x - w / 2, y, colour);
	return w;
}

int DrawText(int x, int y, StringId id, uint16 colour)
{
	char buf[TEXT_BUFFER_SIZE];
	GetString(buf, id, buf + sizeof(buf) - 1);
	return DrawRawText(buf, x, y, colour);
}

int DrawTextCentred(int x, int y, StringId id, uint16 colour)
{
	char buf[TEXT_BUFFER_SIZE];
	GetString(buf, id, buf + sizeof(buf) - 1);
	return DrawRawTextCentred(x, y, buf, colour);
}

int DrawTextCentredUnderlined(int x, int y, StringId id, uint16 colour)
{
	int w = DrawTextCentred(x, y, id, colour);
	// The start must be rounded exactly as in DrawRawTextCentred: for x 100 and a width of 7 both
	// begin at 97.
	GfxFillRect(x - w / 2, y + 10, x - w / 2 + w, y + 10, GetTextLineColour(colour));
	return w;
}

int DrawTextRightAligned(int x, int y, StringId id, uint16 colour)
{
	char buf[TEXT_BUFFER_SIZE];
	GetString(buf, id, buf + sizeof(buf) - 1);
	int w = MeasureText(buf).width;
	DrawRawText(buf, x - w, y, colour);
	return w;
}

int DrawTextRightUnderlined(int x, int y, StringId id, uint16 colour)
{
	int w = DrawTextRightAligned(x, y, id, colour);
	GfxFillRect(x - w, y + 10, x, y + 10, GetTextLineColour(colour));
	return w;
}

// Walks the text while remembering the last space, and goes back to it when a character passes
// max_width. With 6-pixel characters and max_width 20, "ab cd" reaches 24 at the 'c', so the space
// becomes a zero and the next line starts at 'c': one break. The font carries over from line to
// line.
uint32 FormatStringLinebreaks(char *text, int max_width)
{
	assert(max_width > 0);
	FontSize font = (FontSize)_text_font;
	uint32 breaks = 0;
	char *s = text;
	for (;;) {
		int w = 0;
		char *last_space = nullptr;
		for (;;) {
			char *pos = s;
			uint32 c;
			s += Utf8Decode(&c, s);
			if (c == 0) return breaks + ((uint32)font << 16);
			if (IsPrintable(c)) {
				if (c == ' ') last_space = s;
				w += GetCharPixelWidth(font, c);
				if (w > max_width) {
					// With no space to go back to, the text ends before this character and the
					// rest is dropped. pos is where the character begins, so no part of a
					// multi-byte one is left behind.
					if (last_space == nullptr) {
						*pos = '\0';
						return breaks + ((uint32)font << 16);
					}
					last_space[-1] = '\0';
					s = last_space;
					breaks++;
					break;
				}
			} else if (c == '\n') {
				*pos = '\0';
				breaks++;
				break;
			} else if (c == CTRL_SET_X || c == CTRL_SET_XY) {
				// Argument bytes can equal a space or '\n' and must not be taken for a place to
				// break.
				for (int n = (c == CTRL_SET_X ? 1 : 2); n > 0 && *s != '\0'; n--) s++;
			} else if (c == CTRL_SMALL_FONT) {
				font = FONT_SMALL;
			} else if (c == CTRL_LARGE_FONT) {
				font = FONT_LARGE;
			}
		}
	}
}

/** The start of the line after the one at s (the lines are separated by zeros). */
static const char *NextLine(const char *s)
{
	for (;;) {
		uint32 c;
		s += Utf8Decode(&c, s);
		if (c == 0) return s;
		if (c == CTRL_SET_X || c == CTRL_SET_XY) {
			for (int n = (c == CTRL_SET_X ? 1 : 2); n > 0 && *s != '\0'; n--) s++;
		}
	}
}

/** Draws the breaks + 1 lines of a broken text; x of each line from the callback. */
template <typename LineX>
static void DrawBrokenLines(const char *buf, int y, uint breaks, int h, LineX line_x)
{
	const char *line = buf;
	for (uint i = 0; i <= breaks; i++) {
		// Without culling, each line is walked to its end, so _last_text_font is right for the
		// next one. The colour carries over too, the first line taking whatever was last set up.
		DrawRawText(line, line_x(line), y, TC_KEEP_NO_CULL);
		// Has to come before line_x measures the next line, which starts in the font this one
		// ended in.
		_text_font = _last_text_font;
		y += h;
		if (i < breaks) line = NextLine(line);
	}
	_text_font = FONT_NORMAL;
}

int DrawTextWrapped(int x, int y, StringId id, int max_width)
{
	char buf[TEXT_BUFFER_SIZE];
	GetString(buf, id, buf + sizeof(buf) - 1);
	uint32 r = FormatStringLinebreaks(buf, max_width);
	uint breaks = r & 0xFFFF;
	int h = GetCharacterHeight((FontSize)(r >> 16));
	DrawBrokenLines(buf, y, breaks, h, [x](const char *) { return x; });
	return (int)(breaks + 1) * h;
}

void DrawTextWrappedCentred(int x, int y, StringId id, int max_width)
{
	char buf[TEXT_BUFFER_SIZE];
	GetString(buf, id, buf + sizeof(buf) - 1);
	uint32 r = FormatStringLinebreaks(buf, max_width);
	uint breaks = r & 0xFFFF;
	int h = GetCharacterHeight((FontSize)(r >> 16));
	// Moves up half a line per break, so the block is centred on the line at y: 2 breaks of height
	// 10 start 10 higher.
	y -= (int)breaks * (h / 2);
	DrawBrokenLines(buf, y, breaks, h, [x](const char *line) { return x - MeasureText(line).width / 2; });
}

// Keeps in cut the last place where the text so far and the dots still fit, and writes the dots
// there once the text reaches max_width. With 6-pixel characters, dots 18 wide and max_width 30,
// one character fits (24 < 30) and two do not (30), so five characters become one and the dots, 24
// wide. If not even one fits, the dots stand alone, however small max_width is.
int TruncateTextToWidth(char *text, int max_width)
{
	FontSize font = (FontSize)_text_font;
	int dots = 3 * GetCharPixelWidth(font, '.');
	int w = 0;
	char *cut = text;
	int cut_width = 0;
	// The dots take the font in force at the cut, so their width is kept apart from dots, which
	// follows later font codes.
	int cut_dots = dots;
	char *s = text;
	for (;;) {
		uint32 c;
		s += Utf8Decode(&c, s);
		if (c == 0) return w;
		if (IsPrintable(c)) {
			w += GetCharPixelWidth(font, c);
			if (w >= max_width) {
				memcpy(cut, "...", 4);
				return cut_width + cut_dots;
			}
			if (w + dots < max_width) {
				cut = s;
				cut_width = w;
				cut_dots = dots;
			}
		} else if (c == CTRL_SET_X || c == CTRL_SET_XY) {
			for (int n = (c == CTRL_SET_X ? 1 : 2); n > 0 && *s != '\0'; n--) s++;
		} else if (c == CTRL_SMALL_FONT || c == CTRL_LARGE_FONT) {
			font = c == CTRL_SMALL_FONT ? FONT_SMALL : FONT_LARGE;
			dots = 3 * GetCharPixelWidth(font, '.');
		}
	}
}

/** Formats id into buf, keeping the room that the dots of a cut may need. */
static void GetTruncatableString(char *buf, size_t size, StringId id)
{
	// With 512 bytes the terminator falls at index 508 at the latest, leaving 509 to 511 for the
	// dots.
	GetString(buf, id, buf + size - 1 - TRUNCATE_SPARE);
}

int DrawRawTextTruncated(const char *text, int x, int y, uint16 colour, int max_width)
{
	char buf[TEXT_BUFFER_SIZE] = {};
	strecpy(buf, text, buf + sizeof(buf) - 1 - TRUNCATE_SPARE);
	TruncateTextToWidth(buf, max_width);
	return DrawRawText(buf, x, y, colour);
}

int DrawTextTruncated(int x, int y, StringId id, uint16 colour, int max_width)
{
	char buf[TEXT_BUFFER_SIZE];
	GetTruncatableString(buf, sizeof(buf), id);
	TruncateTextToWidth(buf, max_width);
	return DrawRawText(buf, x, y, colour);
}

int DrawTextRightTruncated(int x, int y, StringId id, uint16 colour, int max_width)
{
	char buf[TEXT_BUFFER_SIZE];
	GetTruncatableString(buf, sizeof(buf), id);
	int w = TruncateTextToWidth(buf, max_width);
	return DrawRawText(buf, x - w, y, colour);
}

/** Cuts id to the space between left and right and draws it centred there; the left edge of the text in *start. */
static int DrawCentredTruncated(int left, int right, int y, StringId id, uint16 colour, int *start)
{
	char buf[TEXT_BUFFER_SIZE];
	GetTruncatableString(buf, sizeof(buf), id);
	int w = TruncateTextToWidth(buf, right - left);
	*start = (left + right - w) / 2;
	return DrawRawText(buf, *start, y, colour);
}

int DrawTextCentredTruncated(int left, int right, int y, StringId id, uint16 colour)
{
	int start;
	return DrawCentredTruncated(left, right, y, id, colour, &start);
}

int DrawTextCentredUnderlinedTruncated(int left, int right, int y, StringId id, uint16 colour)
{
	int start;
	int end = DrawCentredTruncated(left, right, y, id, colour, &start);
	// Drawing may stop at the target's right edge, and end is then the x reached there; the rest
	// of the line would be out of sight.
	GfxFillRect(start, y + 10, end, y + 10, GetTextLineColour(colour));
	return end;
}

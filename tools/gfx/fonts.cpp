/** @file fonts.cpp Glyph sprites from the misc-fixed bitmap fonts (public domain), read with FreeType.
 * The fixed-width faces are made proportional by trimming blank columns; glyphs of the normal and the large
 * font get a shadow one pixel down and right. */
#include "fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <vector>

namespace gfxgen {

namespace {

struct FontFace {
	const char *file;
	int line_height;  ///< pixels per line of text
	int space_width;  ///< sprite width of the space
	int extra_column; ///< blank columns after the shadow (the normal font's advance is its width; the others add one)
	bool shadow;      ///< the small font stays clearer without one
	FT_Face face = nullptr;
};

FontFace _faces[3] = {
	{"6x10.pcf.gz", 10, 4, 1, true},
	{"4x6.pcf.gz", 6, 2, 0, false},
	{"9x18.pcf.gz", 18, 6, 0, true},
};
FT_Library _library = nullptr;

/** The characters 128-255 follow ISO 8859-15, where the euro sign and the caron letters live at these positions. */
unsigned CodePoint(unsigned c)
{
	switch (c) {
		case 0xA4: return 0x20AC;
		case 0xA6: return 0x0160;
		case 0xA8: return 0x0161;
		case 0xB4: return 0x017D;
		case 0xB8: return 0x017E;
		case 0xBC: return 0x0152;
		case 0xBD: return 0x0153;
		case 0xBE: return 0x0178;
		default: return c;
	}
}

/** A bitmap of ink pixels, rows of the font's whole line box. */
struct Ink {
	int width = 0, height = 0;
	std::vector<uint8_t> px;
	bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && px[size_t(y) * width + x]; }
};

Ink RenderInk(FontFace &f, unsigned cp)
{
	Ink ink;
	ink.height = f.line_height;
	FT_UInt index = FT_Get_Char_Index(f.face, cp);
	if (index == 0 || FT_Load_Glyph(f.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return ink;
	FT_GlyphSlot g = f.face->glyph;
	int ascender = int(f.face->size->metrics.ascender >> 6);
	int cell = int(f.face->size->metrics.max_advance >> 6);
	if (cell <= 0) cell = int(g->advance.x >> 6);
	ink.width = cell;
	ink.px.assign(size_t(ink.width) * ink.height, 0);
	const FT_Bitmap &bm = g->bitmap;
	for (unsigned row = 0; row < bm.rows; row++) {
		for (unsigned col = 0; col < bm.width; col++) {
			const unsigned char *line = bm.buffer + int(row) * bm.pitch;
			bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (line[col >> 3] >> (7 - (col & 7))) & 1 : line[col] > 127;
			int x = g->bitmap_left + int(col), y = ascender - g->bitmap_top + int(row);
			if (on && x >= 0 && x < ink.width && y >= 0 && y < ink.height) ink.px[size_t(y) * ink.width + x] = 1;
		}
	}
	return ink;
}

/** Small pictures that some character positions carry instead of letters (arrows, station icons). */
bool SpecialInk(FontSize font, unsigned c, Ink &ink)
{
	static const char *const ARROW_UP[] = {"...#...", "..###..", ".#####.", "#######", nullptr};
	static const char *const ARROW_DOWN[] = {"#######", ".#####.", "..###..", "...#...", nullptr};
	static const char *const ARROW_UP_SMALL[] = {".#.", "###", nullptr};
	static const char *const ARROW_LEFT[] = {"..#", ".##", "###", ".##", "..#", nullptr};
	static const char *const ARROW_RIGHT[] = {"#..", "##.", "###", "##.", "#..", nullptr};
	static const char *const TRAIN[] = {"######.", "#.##.#.", "######.", "######.", ".#..#..", nullptr};
	static const char *const LORRY[] = {"####...", "####.#.", "######.", "######.", ".#...#.", nullptr};
	static const char *const BUS[] = {"######.", "#.#.##.", "######.", "######.", ".#..#..", nullptr};
	static const char *const PLANE[] = {"...#...", "..###..", "#######", "...#...", "..###..", nullptr};
	static const char *const SHIP[] = {"...#...", "..##...", "#######", ".#####.", "..###..", nullptr};
	static const char *const CROSS[] = {"#...#", ".#.#.", "..#..", ".#.#.", "#...#", nullptr};
	const char *const *pic = nullptr;
	if (font == FS_NORMAL) {
		switch (c) {
			case 128: pic = ARROW_UP; break;
			case 170: pic = ARROW_DOWN; break;
			case 144: case 173: pic = ARROW_LEFT; break;
			case 145: case 172: pic = ARROW_RIGHT; break;
			case 175: pic = CROSS; break;
			case 148: pic = TRAIN; break;
			case 149: pic = LORRY; break;
			case 150: pic = BUS; break;
			case 151: pic = PLANE; break;
			case 152: pic = SHIP; break;
		}
	} else if (font == FS_SMALL && c == 128) {
		pic = ARROW_UP_SMALL;
	}
	if (pic == nullptr) return false;
	int rows = 0, cols = 0;
	while (pic[rows] != nullptr) cols = std::max<int>(cols, int(strlen(pic[rows++])));
	ink.width = cols;
	ink.height = _faces[font].line_height;
	ink.px.assign(size_t(ink.width) * ink.height, 0);
	int top = std::max(0, (ink.height - rows) / 2 - (font == FS_NORMAL ? 1 : 0));
	for (int r = 0; r < rows; r++) {
		for (int k = 0; pic[r][k] != '\0'; k++) {
			if (pic[r][k] == '#' && top + r < ink.height) ink.px[size_t(top + r) * ink.width + k] = 1;
		}
	}
	return true;
}

} // namespace

bool OpenFonts(const std::string &font_dir, std::string &error)
{
	if (FT_Init_FreeType(&_library) != 0) {
		error = "FreeType does not start";
		return false;
	}
	for (FontFace &f : _faces) {
		std::string path = font_dir + "/" + f.file;
		if (FT_New_Face(_library, path.c_str(), 0, &f.face) != 0) {
			error = "cannot open the font " + path + " (package xfonts-base)";
			return false;
		}
		if (f.face->num_fixed_sizes > 0) FT_Select_Size(f.face, 0);
	}
	return true;
}

bsx::Sprite MakeGlyph(FontSize font, unsigned c)
{
	FontFace &f = _faces[font];
	Ink ink;
	if (!SpecialInk(font, c, ink)) {
		ink = RenderInk(f, CodePoint(c));
		if (ink.width == 0 && CodePoint(c) != c) ink = RenderInk(f, c);
	}
	/* Trim blank columns on both sides. */
	int left = 0, right = ink.width - 1;
	auto column_blank = [&](int x) {
		for (int y = 0; y < ink.height; y++) {
			if (ink.At(x, y)) return false;
		}
		return true;
	};
	while (left <= right && column_blank(left)) left++;
	while (right >= left && column_blank(right)) right--;
	if (left > right) {
		/* A space (or a character the font lacks, which then shows as blank). */
		bsx::Sprite s(uint16_t(f.space_width), uint8_t(f.line_height), 0, 0);
		return s;
	}
	int ink_width = right - left + 1;
	int shadow = f.shadow ? 1 : 0;
	bsx::Sprite s(uint16_t(ink_width + shadow + f.extra_column), uint8_t(f.line_height + shadow), 0, 0);
	for (int y = 0; y < ink.height; y++) {
		for (int x = 0; x < ink_width; x++) {
			if (!ink.At(left + x, y)) continue;
			s.At(x, y) = 1;
		}
	}
	for (int y = 0; y < ink.height && shadow; y++) {
		for (int x = 0; x < ink_width; x++) {
			if (ink.At(left + x, y) && s.At(x + 1, y + 1) == 0) s.At(x + 1, y + 1) = 2;
		}
	}
	return s;
}

} // namespace gfxgen

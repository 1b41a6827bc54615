/** @file icons.cpp Cursors, window parts and interface icons. */
#include "icons.h"

#include <algorithm>
#include <cstring>

namespace gfxgen {

namespace {
// Draws pointers, window parts and plain labelled plates in two ways. Fixed shapes are typed as
// rows of characters and go through FromRows, which the toolbar icon tables use as well; shapes
// whose size, colour or text varies are painted on a Canvas, where later strokes cover earlier
// ones. MakeToolCursor joins the two by copying the arrow onto a canvas and adding an emblem.
constexpr uint8_t BLACK = 215, WHITE = 15, LIGHT = 11, MID = 8, DARK = 4;
} // namespace

Sprite FromRows(const char *const *rows, const PixelKey *key, size_t keys, int x_offs, int y_offs)
{
	// The first pass only measures. The null pointer is tested before a row's length is taken, so
	// an empty list gives 0 by 0. The height is stored in eight bits, so 255 rows is the limit.
	int h = 0, w = 0;
	while (rows[h] != nullptr) w = std::max<int>(w, int(strlen(rows[h++])));
	Sprite s{uint16_t(w), uint8_t(h), int16_t(x_offs), int16_t(y_offs)};
	for (int y = 0; y < h; y++) {
		for (int x = 0; rows[y][x] != '\0'; x++) {
			for (size_t k = 0; k < keys; k++) {
				// A character without an entry, such as '.' or a blank, leaves the pixel as the
				// new sprite had it. If a character were listed twice, the later entry would win.
				if (key[k].c == rows[y][x]) s.At(x, y) = key[k].colour;
			}
		}
	}
	return s;
}

// The cursor functions and the question mark pass the count 3 by hand, so a fourth entry would be
// ignored until those calls change.
static const PixelKey CURSOR_KEY[] = {{'#', BLACK}, {'o', WHITE}, {'+', LIGHT}};

Sprite MakeArrowCursor()
{
	static const char *const ROWS[] = {
		"#", "##", "#o#", "#oo#", "#ooo#", "#oooo#", "#ooooo#", "#oooooo#", "#ooooooo#", "#oooooooo#", "#ooooo####",
		"#oo#oo#", "#o# #oo#", "##  #oo#", "#    #oo#", "     #oo#", "      ##", nullptr,
	};
	return FromRows(ROWS, CURSOR_KEY, 3, 0, 0);
}

Sprite MakeBusyCursor()
{
	static const char *const ROWS[] = {
		"###########", "#ooooooooo#", " #+++++++# ", " #o+++++o# ", "  #o+++o#  ", "   #o+o#   ", "    #o#    ",
		"    #+#    ", "   #o+o#   ", "  #oo+oo#  ", " #oo+++oo# ", " #o+++++o# ", "#ooooooooo#", "###########", nullptr,
	};
	// The picture is 11 by 14, so these offsets put the pointer position in its middle, not at the
	// top left as for the arrow.
	return FromRows(ROWS, CURSOR_KEY, 3, -5, -7);
}

Sprite MakeToolCursor(uint8_t colour, const char *label, unsigned frame)
{
	Sprite arrow = MakeArrowCursor();
	Canvas cv(0, 0, 24, 20);
	for (int y = 0; y < arrow.height; y++) {
		for (int x = 0; x < arrow.width; x++) cv.Set(x, y, arrow.At(x, y));
	}
	/* The emblem sits below and right of the tip; animation frames shift it a little. */
	int ox = 9 + int(frame % 2), oy = 11 - int(frame % 3);
	// Over six frames ox is 9 or 10 and oy 11, 10 or 9, so the emblem reaches at most column 23
	// and row 18 and stays within the 24 by 20 canvas.
	cv.FillRect(ox, oy, ox + 13, oy + 7, colour);
	cv.Frame(ox, oy, ox + 13, oy + 7, BLACK);
	cv.Text(ox + 2, oy + 2 - 1 + 1, label, WHITE);
	return cv.s;
}

Sprite MakeQuestionMark()
{
	static const char *const ROWS[] = {
		/* Five wide: it must fit the narrow last button of the main toolbar. */
		".###.", "#ooo#", "#o#o#", "..#o#", ".#o#.", ".#o#.", ".#o#.", "..#..", ".#o#.", ".#o#.", "..#..", nullptr,
	};
	return FromRows(ROWS, CURSOR_KEY, 3, 0, 3);
}

Sprite MakeLabelIcon(int width, int height, uint8_t colour, const char *label, int x_offs, int y_offs)
{
	Canvas cv(x_offs, y_offs, width, height);
	int x0 = x_offs, y0 = y_offs, x1 = x_offs + width - 1, y1 = y_offs + height - 1;
	cv.FillRect(x0, y0, x1, y1, colour);
	cv.Line(x0, y0, x1, y0, WHITE);
	cv.Line(x0, y0, x0, y1, WHITE);
	// The dark edges come after the white ones and so take the top right and bottom left corners.
	cv.Line(x1, y0, x1, y1, DARK);
	cv.Line(x0, y1, x1, y1, DARK);
	int len = int(strlen(label));
	// Counts four pixels per letter less the last gap, and five rows: "?" on a 10 by 10 plate
	// starts at column 3, row 2.
	int tx = x0 + (width - (4 * len - 1)) / 2, ty = y0 + (height - 5) / 2;
	cv.Text(tx, ty, label, BLACK);
	return cv.s;
}

Sprite MakeWindowPart(unsigned id)
{
	static const PixelKey KEY[] = {{'#', BLACK}, {'o', WHITE}, {'+', LIGHT}, {'-', MID}, {'c', 201}, {'C', 204}, {'r', 184}};
	const size_t K = sizeof(KEY) / sizeof(KEY[0]);
	switch (id) {
		case 5949: { // pin box, pinned
			static const char *const R[] = {"..##..", ".#oo#.", ".#oo#.", ".#oo#.", "######", "..##..", "..##..", "..##..", nullptr};
			return FromRows(R, KEY, K, 0, 0);
		}
		case 5950: { // pin box, loose
			static const char *const R[] = {"......", "###...", "#oo####", "#oo#oo#", "#oo####", "###...", nullptr};
			return FromRows(R, KEY, K, 0, 1);
		}
		case 5981: { // size grip
			static const char *const R[] = {"......#", ".....##", "....#.#", "...##.#", "..#.#.#", ".##.#.#", "#######", nullptr};
			return FromRows(R, KEY, K, 0, 0);
		}
		case 5982: case 5984: { // left arrow
			static const char *const R[] = {"...#", "..##", ".###", "####", ".###", "..##", "...#", nullptr};
			return FromRows(R, KEY, K, 0, 0);
		}
		case 5983: case 5985: { // right arrow
			static const char *const R[] = {"#...", "##..", "###.", "####", "###.", "##..", "#...", nullptr};
			return FromRows(R, KEY, K, 0, 0);
		}
		case 5953: case 5954: { // check box
			static const char *const OFF[] = {"#########", "#ooooooo#", "#ooooooo#", "#ooooooo#", "#ooooooo#",
				"#ooooooo#", "#ooooooo#", "#ooooooo#", "#########", nullptr};
			static const char *const ON[] = {"#########", "#oooooo##", "#ooooo#o#", "##ooo#oo#", "#o#o#ooo#",
				"#oo#oooo#", "#ooooooo#", "#ooooooo#", "#########", nullptr};
			return FromRows(id == 5953 ? OFF : ON, KEY, K, 0, 0);
		}
		case 5914: case 747: { // colour box, company icon: company colours through the recolour maps
			Canvas cv(0, 0, id == 747 ? 12 : 10, 8);
			cv.FillRect(0, 0, cv.s.width - 1, 7, 203);
			cv.Line(0, 0, cv.s.width - 1, 0, 205);
			cv.Line(0, 7, cv.s.width - 1, 7, 199);
			cv.Frame(0, 0, cv.s.width - 1, 7, BLACK);
			return cv.s;
		}
		case 5923: { // small marker, tinted through a recolour map
			static const char *const R[] = {".###.", "#CCC#", "#CcC#", "#CCC#", ".###.", nullptr};
			return FromRows(R, KEY, K, 0, 0);
		}
		case 3090: case 3091: { // stopped and running flags
			static const char *const R[] = {"#....", "#rrrr", "#rrrr", "#rrrr", "#....", "#....", "#....", "#....", nullptr};
			Sprite s = FromRows(R, KEY, K, 0, 0);
			if (id == 3091) {
				// 184 is the colour of 'r' in KEY. If that entry changes, this test must change
				// too, or both flags look alike.
				for (auto &p : s.pixels) if (p == 184) p = 209;
			}
			return s;
		}
	}
	// Ids without a case get a visible plate, not an empty sprite.
	return MakeLabelIcon(10, 10, MID, "?");
}

} // namespace gfxgen

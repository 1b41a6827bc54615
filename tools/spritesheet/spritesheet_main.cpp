/** @file spritesheet_main.cpp Contact sheet of sprites for review: `spritesheet FIRST LAST OUT.png [LANDSCAPE]`, run
 * from the game's directory. The sprites come through the game's own loader, decoder and palette; each is labelled
 * with its id. Recolour maps show as a 16 x 16 grid of the colours they map to. */
#include "common/file_util.h"
#include "common/png_writer.h"
#include "core/game_main.h"
#include "core/settings.h"
#include "gfx/gfxinit.h"
#include "gfx/palette.h"
#include "gfx/palette_table.h"
#include "gfx/spritecache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Sheet {
	int width, height;
	std::vector<uint8_t> rgb;
	void Put(int x, int y, const Colour &c)
	{
		if (x < 0 || y < 0 || x >= width || y >= height) return;
		uint8_t *p = &rgb[(size_t(y) * width + x) * 3];
		p[0] = c.r;
		p[1] = c.g;
		p[2] = c.b;
	}
};

constexpr int COLUMNS_WIDTH = 1024;
constexpr int LABEL_HEIGHT = 11;

/** Size of a cell: the sprite (or the recolour grid) and its label. */
void CellSize(SpriteID id, int &w, int &h)
{
	if (GetRecolourTable(id) != nullptr) {
		w = h = 32;
	} else {
		const RawSprite *s = GetSprite(id);
		w = s->width;
		h = s->height;
	}
	w = std::max(w, 30) + 6;
	h += LABEL_HEIGHT + 6;
}

/** Draws a real sprite's pixels (plain or chunked layout) at (x, y). */
void DrawSprite(Sheet &sheet, const RawSprite *s, int x, int y, const Colour *pal)
{
	const uint8 *d = s->data();
	if (s->info & 8) {
		for (int row = 0; row < s->height; row++) {
			const uint8 *c = d + (d[2 * row] | d[2 * row + 1] << 8);
			for (;;) {
				int len = c[0] & 0x7F, col = c[1];
				for (int k = 0; k < len; k++) sheet.Put(x + col + k, y + row, pal[c[2 + k]]);
				bool last = (c[0] & 0x80) != 0;
				c += 2 + len;
				if (last) break;
			}
		}
		return;
	}
	for (int row = 0; row < s->height; row++) {
		for (int col = 0; col < s->width; col++) {
			uint8 p = d[size_t(row) * s->width + col];
			if (p != 0) sheet.Put(x + col, y + row, pal[p]);
		}
	}
}

/** Writes the id under a cell with the game's own normal font. */
void DrawLabel(Sheet &sheet, SpriteID id, int x, int y)
{
	char text[16];
	snprintf(text, sizeof(text), "%u", unsigned(id));
	static const Colour ink = {252, 252, 252, 0}, shadow = {0, 0, 0, 0};
	for (const char *c = text; *c != '\0'; c++) {
		const RawSprite *g = GetSprite(SPR_FONT_NORMAL_BASE + SpriteID(*c - 32));
		for (int row = 0; row < g->height && !(g->info & 8); row++) {
			for (int col = 0; col < g->width; col++) {
				uint8 p = g->data()[size_t(row) * g->width + col];
				if (p != 0) sheet.Put(x + col, y + row, p == 1 ? ink : shadow);
			}
		}
		x += g->width;
	}
}

} // namespace

int main(int argc, char **argv)
{
	if (argc < 4 || argc > 5) {
		fprintf(stderr, "usage: %s FIRST LAST OUT.png [LANDSCAPE]\n", argv[0]);
		return 2;
	}
	/* A number that is not one, or one with trailing junk, is refused rather than read as 0. */
	auto number = [](const char *text, long &value) {
		char *end = nullptr;
		value = strtol(text, &end, 0);
		return end != text && *end == '\0';
	};
	long first, last, landscape = 0;
	if (!number(argv[1], first) || !number(argv[2], last) || first < 0 || last < first || last >= long(MAX_SPRITES)) {
		fprintf(stderr, "spritesheet: ids must satisfy 0 <= FIRST <= LAST < %u\n", unsigned(MAX_SPRITES));
		return 2;
	}
	if (argc == 5 && (!number(argv[4], landscape) || landscape < 0 || landscape > 3)) {
		fprintf(stderr, "spritesheet: LANDSCAPE must be 0-3\n");
		return 2;
	}
	SetupDirectories();
	_opt.landscape = uint8(landscape);
	_dos_palette = 0;
	LoadSpriteTables();
	const Colour *pal = _base_palettes[0];

	/* Lay the cells out in rows. */
	struct Cell {
		SpriteID id;
		int x, y, w, h;
	};
	std::vector<Cell> cells;
	int x = 0, y = 0, row_h = 0, width = 0;
	for (long id = first; id <= last; id++) {
		int w, h;
		CellSize(SpriteID(id), w, h);
		if (x > 0 && x + w > COLUMNS_WIDTH) {
			x = 0;
			y += row_h;
			row_h = 0;
		}
		cells.push_back({SpriteID(id), x, y, w, h});
		x += w;
		row_h = std::max(row_h, h);
		width = std::max(width, x);
	}
	Sheet sheet{width, y + row_h, {}};
	sheet.rgb.assign(size_t(sheet.width) * sheet.height * 3, 0);
	for (const Cell &c : cells) {
		/* A two-tone backdrop shows transparent pixels and the cell's extent. */
		for (int yy = 0; yy < c.h; yy++) {
			for (int xx = 0; xx < c.w; xx++) {
				bool odd = ((xx >> 2) + (yy >> 2)) & 1;
				sheet.Put(c.x + xx, c.y + yy, odd ? Colour{92, 96, 112, 0} : Colour{80, 84, 100, 0});
			}
		}
		if (const uint8 *map = GetRecolourTable(c.id)) {
			for (int k = 0; k < 256; k++) {
				for (int d = 0; d < 4; d++) sheet.Put(c.x + 3 + (k % 16) * 2 + d % 2, c.y + 3 + (k / 16) * 2 + d / 2, pal[map[k]]);
			}
		} else {
			DrawSprite(sheet, GetSprite(c.id), c.x + 3, c.y + 3, pal);
		}
		DrawLabel(sheet, c.id, c.x + 3, c.y + c.h - LABEL_HEIGHT - 2);
	}
	if (!WriteIfChanged(argv[3], EncodePng(sheet.width, sheet.height, sheet.rgb))) {
		fprintf(stderr, "spritesheet: cannot write %s\n", argv[3]);
		return 1;
	}
	return 0;
}

/** @file blitter_test.cpp Pixel tables for both sprite layouts at every zoom level and blit mode. */
#include "gfx/blitter.h"
#include "gfx/spritecache.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

/** Pixel value of a character: '.' is 0, hex digits their value, 'b' the background. */
uint8 Px(char c)
{
	if (c == '.') return 0;
	if (c == 'b') return 0xB0;
	if (c == 't') return 0xB1; // tinted background
	return (uint8)std::stoi(std::string(1, c), nullptr, 16);
}

char Ch(uint8 v)
{
	if (v == 0) return '.';
	if (v == 0xB0) return 'b';
	if (v == 0xB1) return 't';
	if (v >= 0x20 && v < 0x30) return (char)('g' + (v - 0x20)); // remapped values print as letters g..v
	const char *hex = "0123456789ABCDEF";
	return v < 16 ? hex[v] : '?';
}

/** Remap: p -> 0x20 + p for 1..15, except 3 -> 0; the background tints. */
std::vector<uint8> TestRemap()
{
	std::vector<uint8> r(256);
	for (int i = 0; i < 256; i++)
		r[i] = (uint8)i;
	for (int i = 1; i < 16; i++)
		r[i] = (uint8)(0x20 + i);
	r[3] = 0;
	r[0] = 0x2F;
	r[0xB0] = 0xB1;
	return r;
}

struct SpriteBuf {
	std::vector<uint32> storage; // aligned
	RawSprite *get() { return reinterpret_cast<RawSprite *>(storage.data()); }
};

SpriteBuf MakePlain(const std::vector<std::string> &rows, int xo = 0, int yo = 0)
{
	int h = (int)rows.size(), w = (int)rows[0].size();
	SpriteBuf b;
	b.storage.assign((8 + w * h + 3) / 4 + 1, 0);
	RawSprite *s = b.get();
	s->info = 0;
	s->height = (uint8)h;
	s->width = (uint16)w;
	s->x_offs = (int16)xo;
	s->y_offs = (int16)yo;
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < w; x++)
			s->data()[y * w + x] = Px(rows[y][x]);
	}
	return b;
}

/** Chunked from the same picture: every maximal run of characters other than ' ' is a chunk ('.' inside is opaque 0). */
SpriteBuf MakeChunked(const std::vector<std::string> &rows)
{
	int h = (int)rows.size(), w = (int)rows[0].size();
	auto at = [&](int y, int x) { return x < (int)rows[y].size() ? rows[y][x] : ' '; };
	std::vector<uint8> data(h * 2);
	for (int y = 0; y < h; y++) {
		data[y * 2] = (uint8)(data.size() & 0xFF);
		data[y * 2 + 1] = (uint8)(data.size() >> 8);
		std::vector<std::pair<int, int>> runs;
		for (int x = 0; x < w;) {
			if (at(y, x) == ' ') {
				x++;
				continue;
			}
			int s = x;
			while (x < w && at(y, x) != ' ')
				x++;
			runs.emplace_back(s, x - s);
		}
		if (runs.empty()) runs.emplace_back(0, 0);
		for (size_t i = 0; i < runs.size(); i++) {
			data.push_back((uint8)(runs[i].second | (i + 1 == runs.size() ? 0x80 : 0)));
			data.push_back((uint8)runs[i].first);
			for (int k = 0; k < runs[i].second; k++)
				data.push_back(Px(rows[y][runs[i].first + k]));
		}
	}
	SpriteBuf b;
	b.storage.assign((8 + data.size() + 3) / 4 + 1, 0);
	RawSprite *s = b.get();
	s->info = 8;
	s->height = (uint8)h;
	s->width = (uint16)w;
	s->x_offs = 0;
	s->y_offs = 0;
	memcpy(s->data(), data.data(), data.size());
	EXPECT_TRUE(ValidateSpritePixels(*s, s->data(), data.size()));
	return b;
}

struct Case {
	const char *name;
	bool chunked;
	int zoom;
	int mode;
	std::vector<std::string> sprite;
	int x, y;                ///< draw position (world pixels)
	int area_left, area_top; ///< draw area origin (world pixels)
	int screen_w, screen_h;  ///< destination in screen pixels
	std::vector<std::string> expect;
};

std::vector<std::string> Blit(const Case &c)
{
	std::vector<uint8> screen(c.screen_w * c.screen_h, 0xB0);
	DrawPixelInfo dpi{screen.data(), c.area_left, c.area_top, c.screen_w << c.zoom, c.screen_h << c.zoom, c.screen_w, (uint16)c.zoom};
	DrawPixelInfo *old = _target_dpi;
	_target_dpi = &dpi;
	std::vector<uint8> remap = TestRemap();
	_blit_remap = remap.data();
	SpriteBuf s = c.chunked ? MakeChunked(c.sprite) : MakePlain(c.sprite);
	GfxMainBlitter(s.get(), c.x, c.y, c.mode);
	_target_dpi = old;
	std::vector<std::string> out(c.screen_h);
	for (int y = 0; y < c.screen_h; y++) {
		for (int x = 0; x < c.screen_w; x++)
			out[y] += Ch(screen[y * c.screen_w + x]);
	}
	return out;
}

const std::vector<std::string> kPic = {
    "12.4",
    "5.78",
    "9AB.",
    "CDEF",
};

} // namespace

TEST(Blitter, PixelTables)
{
	const std::vector<Case> cases = {
	    {"plain z0", false, 0, BLIT_PLAIN, kPic, 1, 1, 0, 0, 6, 5, {"bbbbbb", "b12b4b", "b5b78b", "b9ABbb", "bCDEFb"}},
	    /* Recolour: transparency comes from the table alone, so 3 (mapped to 0) stays untouched while 0 (mapped to v) draws. */
	    {"plain z0 recolour", false, 0, BLIT_RECOLOUR, {"13.", "3.5"}, 0, 0, 0, 0, 3, 2, {"hbv", "bvl"}},
	    {"plain z0 translucent", false, 0, BLIT_TRANSLUCENT, {"13.", "3.5"}, 0, 0, 0, 0, 3, 2, {"ttb", "tbt"}},
	    /* Rows that start transparent, with the opaque run crossing groups of four pixels. */
	    {"plain z0 transparent starts",
	     false,
	     0,
	     BLIT_PLAIN,
	     {"..12345.", "...6789A", ".......B", "1......."},
	     0,
	     0,
	     0,
	     0,
	     8,
	     4,
	     {"bb12345b", "bbb6789A", "bbbbbbbB", "1bbbbbbb"}},
	    /* Zoom 1: rows 0 and 2, columns 0 and 2. */
	    {"plain z1", false, 1, BLIT_PLAIN, kPic, 0, 0, 0, 0, 3, 3, {"1bb", "9Bb", "bbb"}},
	    /* Odd height at zoom 1 loses its first row. */
	    {"plain z1 odd height", false, 1, BLIT_PLAIN, {"1111", "2.22", "3333"}, 0, 0, 0, 0, 2, 2, {"22", "bb"}},
	    {"plain z2", false, 2, BLIT_PLAIN, {"12345678", "11111111", "11111111", "11111111"}, 0, 0, 0, 0, 3, 2, {"15b", "bbb"}},
	    {"plain z2 height 3", false, 2, BLIT_PLAIN, {"1111", "1111", "1111"}, 0, 0, 0, 0, 2, 2, {"bb", "bb"}},
	    {"plain z1 recolour", false, 1, BLIT_RECOLOUR, {"1.", "..", "3.", ".."}, 0, 0, 0, 0, 2, 2, {"hb", "bb"}},
	    {"plain z2 translucent", false, 2, BLIT_TRANSLUCENT, {"1...1...", "........", "........", "........"}, 0, 0, 0, 0, 2, 1, {"tt"}},
	    /* Clipping: left and top. */
	    {"plain z0 clipped", false, 0, BLIT_PLAIN, kPic, 0, 0, 1, 2, 4, 2, {"ABbb", "DEFb"}},
	    {"plain z0 outside", false, 0, BLIT_PLAIN, kPic, 10, 0, 0, 0, 4, 4, {"bbbb", "bbbb", "bbbb", "bbbb"}},

	    /* Chunked: '.' inside a chunk is opaque. */
	    {"chunked z0", true, 0, BLIT_PLAIN, {" 1.3", "45  ", "  .7"}, 0, 0, 0, 0, 4, 3, {"b1.3", "45bb", "bb.7"}},
	    {"chunked z0 recolour", true, 0, BLIT_RECOLOUR, {"1.3 "}, 0, 0, 0, 0, 4, 1, {"hv.b"}},
	    {"chunked z0 translucent", true, 0, BLIT_TRANSLUCENT, {" .. "}, 0, 0, 0, 0, 4, 1, {"bttb"}},
	    /* A chunk that starts at an odd column draws from the next even column at zoom 1. */
	    {"chunked z1 odd start", true, 1, BLIT_PLAIN, {" 1234", "    .", " 5678", "    ."}, 0, 0, 0, 0, 3, 2, {"b24", "b68"}},
	    {"chunked z1 odd height", true, 1, BLIT_PLAIN, {"11", "22", "33"}, 0, 0, 0, 0, 1, 2, {"2", "b"}},
	    {"chunked z2", true, 2, BLIT_PLAIN, {"   123456789", "1", "1", "1"}, 0, 0, 0, 0, 3, 1, {"b26"}},
	    {"chunked z2 skip 2", true, 2, BLIT_PLAIN, {"  12345678  ", "1", "1", "1"}, 0, 0, 0, 0, 3, 1, {"b37"}},
	    {"chunked z2 height 3", true, 2, BLIT_PLAIN, {"1111", "1111", "1111"}, 0, 0, 0, 0, 1, 1, {"b"}},
	    {"chunked z0 left clip", true, 0, BLIT_PLAIN, {"12 45", " 2345"}, 0, 0, 2, 0, 3, 2, {"b45", "345"}},
	    {"chunked z0 right clip", true, 0, BLIT_PLAIN, {"12345"}, 0, 0, 0, 0, 3, 1, {"123"}},
	    /* Runs of eight pixels and more, and of a whole number of eights. */
	    {"chunked z0 long run", true, 0, BLIT_PLAIN, {"123456789AB"}, 0, 0, 0, 0, 12, 1, {"123456789ABb"}},
	    {"chunked z0 run of 16", true, 0, BLIT_PLAIN, {" 123456789ABCDEF1"}, 0, 0, 0, 0, 18, 1, {"b123456789ABCDEF1b"}},
	    /* A width that is not a whole number of steps: the plain layout draws width/4 pixels and drops the last
	     * partial group (column 4 of a 6-wide sprite), a chunk draws (n + 3)/4 and keeps it. */
	    {"plain z2 width 6", false, 2, BLIT_PLAIN, {"123456", "......", "......", "......"}, 0, 0, 0, 0, 3, 1, {"1bb"}},
	    {"chunked z2 width 6", true, 2, BLIT_PLAIN, {"123456", " ", " ", " "}, 0, 0, 0, 0, 3, 1, {"15b"}},
	    {"plain z1 width 5", false, 1, BLIT_PLAIN, {"12345", "....."}, 0, 0, 0, 0, 3, 1, {"13b"}},
	    {"chunked z1 width 5", true, 1, BLIT_PLAIN, {"12345", " "}, 0, 0, 0, 0, 3, 1, {"135"}},
	};
	for (const Case &c : cases) {
		std::vector<std::string> exp = c.expect;
		EXPECT_EQ(Blit(c), exp) << c.name;
	}
}

TEST(Blitter, LeftClipAtZoom2KeepsColumns)
{
	/* The same sprite drawn unclipped and crossing the left edge by 8 world pixels lands on the same screen columns. */
	const std::vector<std::string> pic = {"123456789ABCDEF1", "1", "1", "1"};
	for (bool chunked : {false, true}) {
		std::vector<std::string> p = pic;
		if (!chunked) {
			for (auto &r : p)
				r.resize(16, '.');
		} else {
			for (size_t i = 1; i < p.size(); i++)
				p[i] = " ";
		}
		Case whole{"whole", chunked, 2, BLIT_PLAIN, p, 0, 0, 0, 0, 8, 1, {}};
		Case clipped{"clipped", chunked, 2, BLIT_PLAIN, p, 0, 0, 8, 0, 8, 1, {}};
		std::vector<std::string> a = Blit(whole), b = Blit(clipped);
		/* The second area starts 8 world pixels = 2 screen columns further right. */
		EXPECT_EQ(a[0].substr(0, 4), "159D") << (chunked ? "chunked" : "plain");
		EXPECT_EQ(a[0].substr(2, 2), b[0].substr(0, 2)) << (chunked ? "chunked" : "plain");
		EXPECT_EQ(b[0].substr(0, 2), "9D") << (chunked ? "chunked" : "plain");
	}
}

TEST(Blitter, PositionsRoundDownToWholeScreenPixels)
{
	/* At zoom 1 and 2 the draw position is lowered to a multiple of the zoom step (towards minus infinity, so a
	 * sprite left of the area is clipped by whole steps) and sampling starts at the sprite's own first column and at
	 * row (height mod step). Both layouts must sample the same pixels; '.' is transparent in either. */
	struct PosCase {
		const char *name;
		int zoom;
		std::vector<std::string> sprite;
		int x, y, area_left, area_top, screen_w, screen_h;
		std::vector<std::string> expect;
	};
	const std::vector<std::string> row12 = {"123456789ABC", "............", "............", "............"};
	const std::vector<std::string> col6 = {"1...", "2...", "3...", "4...", "5...", "6..."};
	const std::vector<std::string> col8 = {"1...", "2...", "3...", "4...", "5...", "6...", "7...", "8..."};
	const std::vector<PosCase> cases = {
	    {"z2 x 7 lowers to 4", 2, row12, 7, 0, 0, 0, 4, 1, {"b159"}},
	    {"z2 x 4", 2, row12, 4, 0, 0, 0, 4, 1, {"b159"}},
	    {"z2 x -1 lowers to -4", 2, row12, -1, 0, 0, 0, 4, 1, {"59bb"}},
	    {"z2 x -3 lowers to -4", 2, row12, -3, 0, 0, 0, 4, 1, {"59bb"}},
	    {"z2 odd start", 2, {".23456789ABC", "............", "............", "............"}, 5, 0, 0, 0, 4, 1, {"bb59"}},
	    {"z2 height 6 skips two rows", 2, col6, 0, 5, 0, 0, 1, 3, {"b", "3", "b"}},
	    {"z2 top clip", 2, col8, 0, 0, 0, 4, 1, 2, {"5", "b"}},
	    {"z2 y -1 lowers to -4", 2, col8, 0, -1, 0, 0, 1, 2, {"5", "b"}},
	    {"z1 x 1 lowers to 0", 1, {"1234", "...."}, 1, 0, 0, 0, 3, 1, {"13b"}},
	    {"z1 x -1 lowers to -2", 1, {"1234", "...."}, -1, 0, 0, 0, 3, 1, {"3bb"}},
	};
	for (const PosCase &pc : cases) {
		for (bool chunked : {false, true}) {
			std::vector<std::string> pic = pc.sprite;
			if (chunked) {
				for (auto &r : pic)
					for (char &ch : r)
						if (ch == '.') ch = ' ';
			}
			Case c{pc.name, chunked, pc.zoom, BLIT_PLAIN, pic, pc.x, pc.y, pc.area_left, pc.area_top, pc.screen_w, pc.screen_h, {}};
			EXPECT_EQ(Blit(c), pc.expect) << pc.name << (chunked ? " (chunked)" : " (plain)");
		}
	}
}

namespace {

/** A sprite as the blitter reads it, built from a description; odd layouts included (chunks past the width, overlapping, empty). */
struct RandomSprite {
	bool chunked;
	int w, h, x_offs, y_offs;
	std::vector<uint8> pixels;                           ///< plain: w * h bytes
	std::vector<std::vector<std::array<int, 2>>> chunks; ///< chunked: per row, (start column, length); pixels follow in order
	std::vector<uint8> chunk_pixels;
	std::vector<uint8> storage; ///< the encoded sprite, exactly as long as it needs to be

	const RawSprite *get() const { return reinterpret_cast<const RawSprite *>(storage.data()); }
};

/** A row value: runs of transparent and opaque pixels, the transparent ones often at the start and the end. */
uint8 RandomPixel(std::mt19937 &rng)
{
	uint32 r = rng();
	if ((r & 7) == 0) return 0;
	return (uint8)(r >> 8);
}

RandomSprite MakeRandomSprite(std::mt19937 &rng, bool chunked)
{
	RandomSprite s;
	s.chunked = chunked;
	/* Mostly around one and two registers wide, sometimes wider, sometimes tiny. */
	const int widths[] = {1, 2, 3, 5, 7, 15, 16, 17, 31, 33, 63, 64, 65, 66, 100, 127, 128, 129, 200, 260};
	s.w = (rng() % 3 == 0) ? (int)(rng() % 270) + 1 : widths[rng() % std::size(widths)];
	s.h = (int)(rng() % 23) + 1;
	s.x_offs = (int)(rng() % 61) - 30;
	s.y_offs = (int)(rng() % 31) - 15;
	std::vector<uint8> enc;
	if (!chunked) {
		for (int y = 0; y < s.h; y++) {
			int lead = (rng() % 3 == 0) ? (int)(rng() % (s.w + 1)) : 0;
			int trail = (rng() % 3 == 0) ? (int)(rng() % (s.w + 1)) : 0;
			for (int x = 0; x < s.w; x++)
				s.pixels.push_back((x < lead || s.w - x <= trail) ? 0 : RandomPixel(rng));
		}
		enc = s.pixels;
	} else {
		enc.resize(s.h * 2);
		s.chunks.resize(s.h);
		for (int y = 0; y < s.h; y++) {
			enc[y * 2] = (uint8)(enc.size() & 0xFF);
			enc[y * 2 + 1] = (uint8)(enc.size() >> 8);
			int count = (int)(rng() % 4) + 1;
			int k = (int)(rng() % 8);
			for (int c = 0; c < count; c++) {
				const int edges[] = {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 66, 127};
				int n = (int)(rng() % 40);
				if (rng() % 5 == 0) n = (int)(rng() % 128);
				if (rng() % 5 == 0) n = edges[rng() % std::size(edges)];
				/* Mostly in order, left to right; sometimes overlapping or past the sprite's width. */
				if (rng() % 6 == 0) k = (int)(rng() % 256);
				k = std::min(k, 255);
				s.chunks[y].push_back({k, n});
				enc.push_back((uint8)(n | (c + 1 == count ? 0x80 : 0)));
				enc.push_back((uint8)k);
				for (int i = 0; i < n; i++) {
					uint8 p = (uint8)rng(); // 0 included: inside a chunk it is drawn
					enc.push_back(p);
					s.chunk_pixels.push_back(p);
				}
				k += n + (int)(rng() % 6);
			}
		}
	}
	s.storage.resize(sizeof(RawSprite) + enc.size());
	RawSprite hdr{(uint8)(chunked ? SPRITE_INFO_CHUNKED : 0), (uint8)s.h, (uint16)s.w, (int16)s.x_offs, (int16)s.y_offs};
	memcpy(s.storage.data(), &hdr, sizeof(hdr));
	memcpy(s.storage.data() + sizeof(hdr), enc.data(), enc.size());
	EXPECT_TRUE(ValidateSpritePixels(*s.get(), s.get()->data(), enc.size()));
	return s;
}

/**
 * What a sprite draws, pixel by pixel, in screen terms: its position is lowered to whole screen pixels, the rows drawn
 * are every step-th from (height mod step), columns every step-th from 0; a plain sprite draws only whole groups of
 * columns and skips its 0 pixels, a chunk draws every pixel it holds up to the sprite's width.
 */
void ReferenceDraw(const RandomSprite &s, int x, int y, int mode, const DrawPixelInfo &dpi, const uint8 *remap)
{
	const int z = dpi.zoom, step = 1 << z;
	const int left = (x + s.x_offs) & -step, top = (y + s.y_offs) & -step;
	auto put = [&](int col, int row, uint8 p, bool opaque) {
		int wx = left + col, wy = top + row - (s.h % step);
		if (wx < dpi.left || wx >= dpi.left + dpi.width || wy < dpi.top || wy >= dpi.top + dpi.height) return;
		uint8 *d = dpi.dst_ptr + (ptrdiff_t)((wy - dpi.top) >> z) * dpi.pitch + ((wx - dpi.left) >> z);
		if (mode == BLIT_PLAIN) {
			if (opaque || p != 0) *d = p;
		} else if (mode == BLIT_RECOLOUR) {
			if (opaque || remap[p] != 0) *d = remap[p];
		} else {
			if (opaque || p != 0) *d = remap[*d];
		}
	};
	size_t next = 0;
	for (int row = 0; row < s.h; row++) {
		const bool drawn = row >= s.h % step && (row - s.h % step) % step == 0;
		if (!s.chunked) {
			for (int col = 0; drawn && col + step <= s.w; col += step)
				put(col, row, s.pixels[row * s.w + col], false);
			continue;
		}
		for (const auto &[k, n] : s.chunks[row]) {
			for (int i = 0; i < n; i++) {
				int col = k + i;
				if (drawn && col % step == 0 && col < s.w) put(col, row, s.chunk_pixels[next + i], true);
			}
			next += n;
		}
	}
}

} // namespace

/*
 * Every build of the loops this CPU runs (the portable one always) draws random sprites of both layouts at every zoom
 * and mode, clipped on every side of a draw area inside a larger screen, exactly as the pixel-by-pixel reference does:
 * nothing outside the area changes.
 */
TEST(Blitter, EveryBuildDrawsAsTheReference)
{
	const BlitterVariant before = GetBlitterVariant();
	int builds = 0;
	for (int v = 0; v < BLITTER_VARIANT_COUNT; v++) {
		if (!SetBlitterVariant((BlitterVariant)v)) continue;
		builds++;
		std::mt19937 rng(1234);
		for (int round = 0; round < 300; round++) {
			const int zoom = round % 3, step = 1 << zoom;
			/* The area: whole screen pixels, somewhere inside a screen with a border that must stay untouched. */
			const int sw = 300, sh = 60;
			const int aw = (int)(rng() % 200) + 1, ah = (int)(rng() % 40) + 1;
			const int ax = (int)(rng() % (sw - aw)), ay = (int)(rng() % (sh - ah));
			std::vector<uint8> screen(sw * sh), expect;
			for (uint8 &b : screen)
				b = (uint8)rng();
			expect = screen;
			uint8 remap[256];
			for (uint8 &b : remap)
				b = (rng() % 5 == 0) ? 0 : (uint8)rng();
			const int area_left = ((int)(rng() % 200) - 100) * step, area_top = ((int)(rng() % 100) - 50) * step;
			DrawPixelInfo dpi{screen.data() + ay * sw + ax, area_left, area_top, aw * step, ah * step, sw, (uint16)zoom};
			DrawPixelInfo ref = dpi;
			ref.dst_ptr = expect.data() + ay * sw + ax;
			DrawPixelInfo *old = _target_dpi;
			_target_dpi = &dpi;
			_blit_remap = remap;
			for (int i = 0; i < 12; i++) {
				const bool chunked = rng() & 1;
				const int mode = (int)(rng() % 3);
				RandomSprite s = MakeRandomSprite(rng, chunked);
				/* Anywhere from fully left of or above the area to past its right and bottom edges. */
				const int x = area_left - 300 + (int)(rng() % (aw * step + 340));
				const int y = area_top - 40 + (int)(rng() % (ah * step + 70));
				GfxMainBlitter(s.get(), x, y, mode);
				ReferenceDraw(s, x, y, mode, ref, remap);
				ASSERT_EQ(screen, expect) << "build " << v << ", round " << round << ", sprite " << i << ": "
				                          << (chunked ? "chunked " : "plain ") << s.w << "x" << s.h << " at " << x << "," << y << " zoom "
				                          << zoom << " mode " << mode;
			}
			_target_dpi = old;
		}
	}
	EXPECT_GE(builds, 1);
	SetBlitterVariant(before);
}

/** @file canvas.cpp Drawing helpers for the generated sprites. */
#include "canvas.h"

#include <cstdlib>

namespace gfxgen {

// Finds palette colours, makes repeatable noise and carries out the Canvas drawing operations.
// Shapes, lines and text put their pixels down through Set, which drops those outside the sprite,
// so they do no clipping themselves. Outline alone works directly on the sprite's rows and columns
// and checks the borders on its own.
uint8_t NearestColour(int r, int g, int b)
{
	int best = 1;
	long best_d = -1;
	for (int i = 1; i <= 216; i++) {
		if (i >= RAMP_COMPANY.first && i < RAMP_COMPANY.first + RAMP_COMPANY.count) continue;
		const Colour &p = _base_palettes[0][i];
		/* Weighted distance: the eye is most sensitive to green. */
		long d = 3L * (p.r - r) * (p.r - r) + 4L * (p.g - g) * (p.g - g) + 2L * (p.b - b) * (p.b - b);
		// Only a strictly smaller distance replaces the best, so equally near colours resolve to
		// the lowest index.
		if (best_d < 0 || d < best_d) {
			best_d = d;
			best = i;
		}
	}
	return uint8_t(best);
}

uint8_t Shade(const ColourRamp &ramp, int k)
{
	if (k < 0) k = 0;
	if (k >= ramp.count) k = ramp.count - 1;
	return uint8_t(ramp.first + k);
}

// Unsigned arithmetic wraps by definition, so the same three numbers give the same result on each
// run; changing a constant here changes the pictures built on it.
uint32_t Noise(uint32_t a, uint32_t b, uint32_t c)
{
	uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
	h ^= h >> 15;
	h *= 0x2C1B3C6Du;
	h ^= h >> 12;
	h *= 0x297A2D39u;
	h ^= h >> 15;
	return h;
}

void Canvas::FillRect(int x0, int y0, int x1, int y1, uint8_t c)
{
	for (int y = y0; y <= y1; y++) {
		for (int x = x0; x <= x1; x++) Set(x, y, c);
	}
}

void Canvas::Frame(int x0, int y0, int x1, int y1, uint8_t c)
{
	for (int x = x0; x <= x1; x++) {
		Set(x, y0, c);
		Set(x, y1, c);
	}
	for (int y = y0; y <= y1; y++) {
		Set(x0, y, c);
		Set(x1, y, c);
	}
}

// Steps with an integer error term and draws both end points; dy is held negative so that one sum
// serves both axes. From (0, 0) to (2, 1) it sets (0, 0), (1, 1) and (2, 1).
void Canvas::Line(int x0, int y0, int x1, int y1, uint8_t c)
{
	int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
	int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
	int err = dx + dy;
	for (;;) {
		Set(x0, y0, c);
		if (x0 == x1 && y0 == y1) break;
		int e2 = 2 * err;
		if (e2 >= dy) { err += dy; x0 += sx; }
		if (e2 <= dx) { err += dx; y0 += sy; }
	}
}

namespace {

/** A tiny 3x5 face for labels on placeholders and icons. */
struct MiniGlyph {
	char c;
	uint16_t rows[5]; // three bits per row, bit 2 leftmost
};
constexpr MiniGlyph MINI_FONT[] = {
	{'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
	{'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
	{'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
	{'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
	{'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}},
	{'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
	{'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}},
	{'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}},
	{'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
	{'?', {7, 1, 3, 0, 2}}, {'+', {0, 2, 7, 2, 0}}, {'-', {0, 0, 7, 0, 0}}, {'$', {3, 6, 2, 3, 6}},
	{'/', {1, 1, 2, 4, 4}}, {'.', {0, 0, 0, 0, 2}}, {'!', {2, 2, 2, 0, 2}}, {'>', {4, 2, 1, 2, 4}},
	{'<', {1, 2, 4, 2, 1}}, {'=', {0, 7, 0, 7, 0}}, {' ', {0, 0, 0, 0, 0}},
};

} // namespace

void Canvas::Text(int x, int y, const std::string &text, uint8_t c)
{
	for (char ch : text) {
		if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
		for (const MiniGlyph &g : MINI_FONT) {
			if (g.c != ch) continue;
			for (int r = 0; r < 5; r++) {
				for (int k = 0; k < 3; k++) {
					// 4 >> k tests bit 2 first, so a row value of 6 lights the left two columns.
					if (g.rows[r] & (4 >> k)) Set(x + k, y + r, c);
				}
			}
		}
		// Three columns and a gap; a character without a glyph also moves on, leaving a blank.
		x += 4;
	}
}

void Canvas::Outline(uint8_t c)
{
	// Neighbours are judged on a copy; otherwise pixels just outlined would count as opaque and
	// the outline would spread.
	Sprite copy = s;
	for (int y = 0; y < s.height; y++) {
		for (int x = 0; x < s.width; x++) {
			if (copy.At(x, y) != 0) continue;
			bool near = false;
			for (int dy = -1; dy <= 1 && !near; dy++) {
				for (int dx = -1; dx <= 1; dx++) {
					int nx = x + dx, ny = y + dy;
					// True for the centre and the diagonals, which leaves the four side
					// neighbours.
					if ((dx == 0) == (dy == 0)) continue;
					if (nx >= 0 && ny >= 0 && nx < s.width && ny < s.height && copy.At(nx, ny) != 0) { near = true; break; }
				}
			}
			if (near) s.At(x, y) = c;
		}
	}
}

} // namespace gfxgen

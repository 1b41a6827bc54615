/** @file canvas.h Drawing helpers for the generated sprites: palette lookups, shapes and the tile geometry. */
#ifndef TOOLS_GFX_CANVAS_H
#define TOOLS_GFX_CANVAS_H

#include "bsx/bsx_writer.h"
#include "gfx/palette_table.h"

#include <cstdint>
#include <string>

namespace gfxgen {

using bsx::Sprite;

/** Palette index of the static colour nearest to (r, g, b); never an animated or company-colour index. */
uint8_t NearestColour(int r, int g, int b);
/** Shade @p k (clamped) of a ramp. */
uint8_t Shade(const ColourRamp &ramp, int k);
/** A deterministic pseudo-random number for pixel noise. */
uint32_t Noise(uint32_t a, uint32_t b, uint32_t c = 0);

/** A sprite whose pixels are addressed relative to its offsets: (0, 0) is the sprite's drawing origin. */
struct Canvas {
	Sprite s;
	Canvas(int left, int top, int width, int height) : s(uint16_t(width), uint8_t(height), int16_t(left), int16_t(top)) {}
	bool Inside(int x, int y) const
	{
		x -= s.x_offs;
		y -= s.y_offs;
		return x >= 0 && y >= 0 && x < s.width && y < s.height;
	}
	void Set(int x, int y, uint8_t c)
	{
		if (Inside(x, y)) s.At(x - s.x_offs, y - s.y_offs) = c;
	}
	uint8_t Get(int x, int y) const { return Inside(x, y) ? s.At(x - s.x_offs, y - s.y_offs) : 0; }
	void FillRect(int x0, int y0, int x1, int y1, uint8_t c);
	void Frame(int x0, int y0, int x1, int y1, uint8_t c);
	void Line(int x0, int y0, int x1, int y1, uint8_t c);
	/** Fills a triangle; pixel centres decide coverage, so triangles sharing an edge never overlap. */
	template <typename F>
	void Triangle(double ax, double ay, double bx, double by, double cx, double cy, F colour);
	/** Draws text in the built-in 3x5 pixel face (capitals, digits and a few signs). */
	void Text(int x, int y, const std::string &text, uint8_t c);
	/** Adds a one-pixel dark outline around all opaque pixels. */
	void Outline(uint8_t c);
};

template <typename F>
void Canvas::Triangle(double ax, double ay, double bx, double by, double cx, double cy, F colour)
{
	auto edge = [](double x0, double y0, double x1, double y1, double px, double py) {
		return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
	};
	double area = edge(ax, ay, bx, by, cx, cy);
	if (area == 0) return;
	for (int y = s.y_offs; y < s.y_offs + s.height; y++) {
		for (int x = s.x_offs; x < s.x_offs + s.width; x++) {
			/* Sample slightly off the pixel centre so that no sample ever lies on a shared edge. */
			double px = x + 0.5 + 1.0 / 1024, py = y + 0.5 + 1.0 / 4096;
			double w0 = edge(bx, by, cx, cy, px, py), w1 = edge(cx, cy, ax, ay, px, py), w2 = edge(ax, ay, bx, by, px, py);
			if (area < 0) { w0 = -w0; w1 = -w1; w2 = -w2; }
			if (w0 > 0 && w1 > 0 && w2 > 0) Set(x, y, colour(x, y));
		}
	}
}

} // namespace gfxgen

#endif /* TOOLS_GFX_CANVAS_H */

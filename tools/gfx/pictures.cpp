/** @file pictures.cpp Larger pictures: the title logo, climate icons, high-score backgrounds, fences and faces. */
#include "pictures.h"

#include "fonts.h"
#include "ground.h"
#include "icons.h"

#include <cmath>

namespace gfxgen {

namespace {

/** The logo is one banner cut into the pieces the title screen places side by side. */
constexpr int LOGO_X[8] = {-120, -86, -53, -22, 34, 65, 96, 150};
constexpr int LOGO_HEIGHT = 40;

/** Colour of the banner at banner column x (0 = the logo's left edge) and row y. */
uint8_t LogoPixel(int x, int y)
{
	static Sprite word;
	static bool made = false;
	if (!made) {
		/* "CORVANE" in the large font at twice its size, in 154 pixels: pieces 0-3. */
		const char *text = "CORVANE";
		word = Sprite(154, LOGO_HEIGHT, 0, 0);
		int total = 0;
		for (const char *c = text; *c != '\0'; c++) total += 2 * (MakeGlyph(FS_LARGE, unsigned(*c)).width - 1) + 1;
		int pen = (154 - total) / 2;
		for (const char *c = text; *c != '\0'; c++) {
			Sprite g = MakeGlyph(FS_LARGE, unsigned(*c));
			for (int gy = 0; gy < g.height; gy++) {
				for (int gx = 0; gx < g.width; gx++) {
					uint8_t p = g.At(gx, gy);
					for (int d = 0; d < 4 && p != 0; d++) {
						int wx = pen + 2 * gx + d % 2, wy = 2 * gy + d / 2 - 2;
						if (wx >= 0 && wx < word.width && wy >= 0 && wy < word.height) word.At(wx, wy) = p;
					}
				}
			}
			pen += 2 * (g.width - 1) + 1;
		}
		made = true;
	}
	if (x < 154) {
		uint8_t p = word.At(x, y);
		if (p == 1) return Shade(RAMP_ORANGE, 6 - y / 7);
		if (p == 2) return 215;
		return 0;
	}
	/* Pieces 4 and 5: the same length of railway track; piece 6: a locomotive on it. */
	int tx = x < LOGO_X[6] - LOGO_X[0] ? (x - 154) % 31 : x - (LOGO_X[6] - LOGO_X[0]);
	if (y == 33 || y == 36) return Shade(RAMP_GREY, 9);
	if (y >= 34 && y <= 38 && tx % 6 < 3) return Shade(RAMP_BROWN, 3);
	if (x >= LOGO_X[6] - LOGO_X[0]) {
		if (tx >= 2 && tx <= 40 && y >= 14 && y <= 28) {
			if (tx >= 28 && y < 22 && tx <= 38) return (tx == 30 || tx == 36) && y > 15 && y < 20 ? Shade(RAMP_SKY, 5) : Shade(RAMP_RED, 4);
			if (tx < 28 && y < 19) return tx >= 6 && tx <= 10 && y < 17 ? 215 : 0; // chimney
			return Shade(RAMP_RED, y < 22 ? 5 : 3);
		}
		if (tx >= 6 && tx <= 12 && y >= 8 && y < 14) return 215; // funnel
		for (int wheel : {10, 22, 34}) {
			int dx = tx - wheel, dy = y - 30;
			if (dx * dx + dy * dy <= 9) return dx * dx + dy * dy <= 2 ? Shade(RAMP_GREY, 10) : 215;
		}
	}
	return 0;
}

} // namespace

Sprite MakeTitleLogoPiece(unsigned n)
{
	int x0 = LOGO_X[n] - LOGO_X[0], w = LOGO_X[n + 1] - LOGO_X[n];
	if (n == 6) w = 44;
	Sprite s(uint16_t(w), LOGO_HEIGHT, 0, 0);
	for (int y = 0; y < LOGO_HEIGHT; y++) {
		for (int x = 0; x < w; x++) s.At(x, y) = LogoPixel(x0 + x, y);
	}
	return s;
}

Sprite MakeClimateIcon(unsigned landscape, bool pressed)
{
	Canvas cv(0, 0, 75, 53);
	const ColourRamp &sky = landscape == 3 ? RAMP_LIGHT_BLUE : RAMP_SKY;
	const ColourRamp &ground = landscape == 1 ? RAMP_GREY : landscape == 2 ? RAMP_SAND : landscape == 3 ? RAMP_GREEN : RAMP_GRASS;
	for (int y = 0; y < 53; y++) {
		for (int x = 0; x < 75; x++) {
			/* Rolling hills against the sky. */
			double hill = 30 + 6 * std::sin(x / 9.0 + landscape) + 3 * std::sin(x / 4.0);
			uint8_t c;
			if (y < hill) c = Shade(sky, 2 + y / 10);
			else c = landscape == 1 ? Shade(ground, 14 - (y - int(hill)) / 6) : Shade(ground, 6 - (y - int(hill)) / 5);
			cv.Set(x, y, c);
		}
	}
	auto tree = [&](int x, int y, const ColourRamp &leaf) {
		cv.FillRect(x - 1, y - 4, x, y, Shade(RAMP_BROWN, 2));
		for (int r = 0; r < 7; r++) cv.Line(x - 6 + r, y - 4 - r, x + 5 - r, y - 4 - r, Shade(leaf, 3 + r / 2));
	};
	switch (landscape) {
		case 0: tree(20, 44, RAMP_FOREST); tree(52, 46, RAMP_FOREST); break;
		case 1: tree(20, 44, RAMP_DARK_GREEN); tree(52, 46, RAMP_DARK_GREEN); cv.FillRect(14, 30, 26, 31, 15); break;
		case 2: /* a cactus and the sun */
			cv.FillRect(30, 30, 33, 47, Shade(RAMP_GREEN, 2));
			cv.FillRect(25, 34, 27, 40, Shade(RAMP_GREEN, 2));
			cv.FillRect(27, 38, 30, 40, Shade(RAMP_GREEN, 2));
			for (int a = 0; a < 36; a++) {
				int r = 6;
				for (int k = 0; k <= r; k++) cv.Set(58 + int(k * std::cos(a / 5.73)), 10 + int(k * std::sin(a / 5.73)), 189);
			}
			break;
		case 3: /* toy blocks */
			cv.FillRect(14, 36, 25, 47, Shade(RAMP_RED, 5));
			cv.FillRect(26, 40, 35, 47, Shade(RAMP_BLUE, 6));
			cv.FillRect(18, 26, 29, 35, Shade(RAMP_YELLOW, 5));
			tree(56, 46, RAMP_PINK);
			break;
	}
	cv.Frame(0, 0, 74, 52, pressed ? 215 : 15);
	if (pressed) {
		cv.Line(1, 1, 73, 1, 4);
		cv.Line(1, 1, 1, 51, 4);
	}
	return cv.s;
}

Sprite MakeBackgroundStrip(unsigned picture, unsigned strip)
{
	static const ColourRamp *const RAMPS[3] = {&RAMP_DARK_BLUE, &RAMP_DARK_GREEN, &RAMP_ORANGE};
	const ColourRamp &ramp = *RAMPS[picture % 3];
	Sprite s(640, 50, 0, 0);
	for (int y = 0; y < 50; y++) {
		int gy = int(strip) * 50 + y; // row in the whole 500-row picture
		for (int x = 0; x < 640; x++) {
			int k = 1 + (gy * 5) / 500;
			/* A faint diagonal weave and a double line near the top and the bottom. */
			if (((x + gy) / 16 + (x - gy + 1024) / 16) % 2 == 0) k++;
			uint8_t c = Shade(ramp, k);
			if (gy == 20 || gy == 24 || gy == 475 || gy == 479) c = Shade(RAMP_YELLOW, 6);
			s.At(x, y) = c;
		}
	}
	return s;
}

Sprite MakeFence(unsigned kind, bool se, unsigned rise)
{
	/* Kinds: 1 wooden rails, 2 hedge, 3 stone wall, 4 white picket, 5 dark wood, 6 wire. */
	Canvas cv(-33, 0, 67, 44);
	double x0 = 0, y0 = 32, x1 = se ? 32 : -32, y1 = rise == 0 ? 16 : rise == 1 ? 8 : 24;
	uint8_t post = kind == 4 ? 15 : kind == 5 ? Shade(RAMP_BROWN, 1) : kind == 3 ? Shade(RAMP_ROCK, 3) : Shade(RAMP_BROWN, 4);
	uint8_t rail = kind == 2 ? Shade(RAMP_FOREST, 4) : kind == 3 ? Shade(RAMP_ROCK, 5) : kind == 6 ? Shade(RAMP_GREY, 9) : post;
	int steps = 32;
	for (int i = 0; i <= steps; i++) {
		int x = int(std::lround(x0 + (x1 - x0) * i / steps)), y = int(std::lround(y0 + (y1 - y0) * i / steps));
		int height = kind == 2 || kind == 3 ? 4 : 5;
		if (kind == 2 || kind == 3) {
			for (int h = 1; h <= height; h++) cv.Set(x, y - h, h == height ? Shade(kind == 2 ? RAMP_FOREST : RAMP_ROCK, 6) : rail);
		} else {
			cv.Set(x, y - 2, rail);
			cv.Set(x, y - 4, rail);
			if (i % 8 == 0 || (kind == 4 && i % 3 == 0)) {
				for (int h = 1; h <= height; h++) cv.Set(x, y - h, post);
			}
		}
	}
	return Crop(cv);
}

Sprite MakeTree(unsigned set, unsigned stage)
{
	/* Shapes by the set's climate: broad-leaved and conifers (temperate), pines (sub-arctic, snowy from set 27),
	 * palms and cacti (sub-tropic), lollipops (toyland). */
	enum Shape { ROUND, CONE, PALM, CACTUS, LOLLY };
	Shape shape = set < 19 ? (set % 3 == 1 ? CONE : ROUND) : set < 35 ? CONE : set < 53 ? (set == 48 || set == 49 ? CACTUS : set % 2 ? PALM : ROUND) : LOLLY;
	bool snowy = set >= 27 && set < 35;
	static const int HEIGHT[7] = {5, 9, 13, 17, 17, 16, 14};
	int h = HEIGHT[stage % 7];
	Canvas cv(-6, -h - 1, 13, h + 2);
	/* Leaves fade to brown as the tree dies; a dead tree keeps only some twigs. */
	const ColourRamp *leaf = set < 19 ? (set % 2 ? &RAMP_FOREST : &RAMP_DARK_GREEN) : set < 35 ? &RAMP_DARK_GREEN : &RAMP_GRASS;
	if (shape == LOLLY) {
		static const ColourRamp *const TOYS[4] = {&RAMP_PINK, &RAMP_YELLOW, &RAMP_RED, &RAMP_LIGHT_BLUE};
		leaf = TOYS[set % 4];
	}
	if (stage >= 5) leaf = &RAMP_BROWN;
	int crown = stage == 6 ? 2 : 1;
	uint8_t trunk = Shade(RAMP_BROWN, 2);
	int trunk_top = shape == PALM ? -h + 3 : -h / 2;
	if (shape != CACTUS) cv.Line(0, 0, 0, trunk_top, trunk);
	for (int y = -h; y <= 0; y++) {
		for (int x = -6; x <= 6; x++) {
			double t = double(-y) / h; // 0 at the foot, 1 at the top
			bool in = false;
			int shade = 3;
			switch (shape) {
				case ROUND: {
					double cy = -h * 0.62, ry = h * 0.38, rx = std::max(2.0, h * 0.33);
					double d = (x / rx) * (x / rx) + ((y - cy) / ry) * ((y - cy) / ry);
					in = d < 1;
					shade = 5 - int(d * 3) + (x < 0 ? 1 : -1);
					break;
				}
				case CONE: {
					double w = (1.0 - t) * std::max(2.0, h * 0.36);
					in = t > 0.2 && std::abs(x) <= w;
					shade = 4 + (x < 0 ? 1 : -1) + (int(-y) % 3 == 0 ? -1 : 0);
					break;
				}
				case PALM:
					in = y >= -h && y <= -h + 3 && std::abs(x) <= 5 - std::abs(y + h - 1);
					shade = 4 + (x < 0 ? 1 : 0);
					break;
				case CACTUS:
					in = (std::abs(x) <= 1 && y > -h + 1) || (x >= 2 && x <= 3 && y > -h / 2 - 3 && y < -h / 2) ||
						(x == 3 && y > -h + 3 && y <= -h / 2 - 3);
					shade = 3 + (x < 0 ? 1 : 0);
					break;
				case LOLLY: {
					double cy = -h * 0.7, r = std::max(1.5, h * 0.28);
					in = x * x + (y - cy) * (y - cy) < r * r;
					shade = 5 + (x < 0 ? 1 : -1);
					break;
				}
			}
			if (!in) continue;
			if (stage == 6 && (Noise(uint32_t(x + 8), uint32_t(y + 32), set) % 3) != 0) continue; // bare twigs
			uint8_t c = shape == CACTUS && stage < 5 ? Shade(RAMP_GREEN, shade - 1) : Shade(*leaf, shade - crown + 1);
			if (snowy && stage < 5 && (Noise(uint32_t(x + 8), uint32_t(y + 32), set) % 3 == 0 || x > 1)) c = Shade(RAMP_GREY, 13);
			cv.Set(x, y, c);
		}
	}
	return cv.s;
}

Sprite MakeBuilding(int sx, int sy, int height, const ColourRamp &walls, const ColourRamp &roof, bool windows)
{
	/* Corners of the footprint (world x, y) at the ground; screen = (2(y - x), x + y - z). Inset one unit. */
	double x0 = 1, y0 = 1, x1 = sx - 1, y1 = sy - 1;
	Canvas cv(-2 * sx - 2, -height - 16, 2 * (sx + sy) + 4, height + sx + sy + 20);
	auto P = [](double x, double y, double z, double &px, double &py) {
		px = 2 * (y - x);
		py = x + y - z;
	};
	double ax, ay, bx, by, cx, cy, dx, dy;
	/* South-west face: x = x1, y from y0 to y1. South-east face: y = y1, x from x0 to x1. */
	auto face = [&](bool sw) {
		double u0x = sw ? x1 : x0, u0y = sw ? y0 : y1, u1x = x1, u1y = y1;
		P(u0x, u0y, 0, ax, ay);
		P(u1x, u1y, 0, bx, by);
		P(u1x, u1y, height, cx, cy);
		P(u0x, u0y, height, dx, dy);
		auto col = [&](int x, int y) -> uint8_t {
			uint8_t c = Shade(walls, sw ? 5 : 3);
			if (windows) {
				/* Windows: every fourth pixel along the wall, rows of three pixels every six. */
				double along = sw ? (x - ax) / -2.0 : (x - ax) / 2.0;
				double up = (ay + (sw ? -along : along) * 1.0) - y;
				int a = int(std::floor(along)), v = int(std::floor(up));
				if (v > 2 && v < height - 2 && v % 6 >= 2 && v % 6 < 5 && ((a + 64) % 4) >= 1 && ((a + 64) % 4) < 3) c = Shade(RAMP_SKY, sw ? 3 : 1);
			}
			return c;
		};
		cv.Triangle(ax, ay, bx, by, cx, cy, col);
		cv.Triangle(ax, ay, cx, cy, dx, dy, col);
	};
	face(true);
	face(false);
	/* A flat roof with a raised rim. */
	P(x0, y0, height, ax, ay);
	P(x1, y0, height, bx, by);
	P(x1, y1, height, cx, cy);
	P(x0, y1, height, dx, dy);
	auto top = [&](int, int) { return Shade(roof, 4); };
	cv.Triangle(ax, ay, bx, by, cx, cy, top);
	cv.Triangle(ax, ay, cx, cy, dx, dy, top);
	cv.Outline(215);
	return cv.s;
}

Sprite MakeBridgePicture(unsigned style)
{
	/* Styles: 0 suspension, 1 girder, 2 wooden, 3 concrete, 4 cantilever, 5 tubular, 6 arch. Steel is drawn in greys,
	 * which the chooser's recolour maps tint for the coloured variants. */
	Canvas cv(0, 0, 40, 20);
	uint8_t steel = Shade(RAMP_GREY, 6), dark = Shade(RAMP_GREY, 3), deck_c = style == 2 ? Shade(RAMP_BROWN, 3) : Shade(RAMP_GREY, 8);
	const int deck = 12;
	cv.FillRect(0, deck, 39, deck + 1, deck_c);
	for (int x = 0; x < 40; x++) {
		cv.Set(x, 18 + (x / 5) % 2, Shade(RAMP_BLUE, 3)); // the water below
	}
	switch (style) {
		case 0: // suspension: two towers, hanging cables
			cv.FillRect(8, 2, 9, 17, dark);
			cv.FillRect(30, 2, 31, 17, dark);
			for (int x = 0; x < 40; x++) {
				int y = x < 9 ? 2 + (9 - x) : x > 30 ? 2 + (x - 30) : 2 + int(0.06 * (x - 19.5) * (x - 19.5));
				cv.Set(x, std::min(y, deck - 1), steel);
				if (x % 3 == 0 && y < deck) cv.Line(x, y, x, deck - 1, Shade(RAMP_GREY, 9));
			}
			break;
		case 1: case 4: // girder and cantilever trusses
			for (int x = 0; x < 40; x += 5) {
				cv.Line(x, deck - 1, x + 5, deck - (style == 4 ? 6 + (x == 15 || x == 20 ? 2 : 0) : 6), steel);
				cv.Line(x + 5, deck - (style == 4 ? 6 : 6), x + 5, deck - 1, steel);
			}
			cv.Line(0, deck - 6, 39, deck - 6, steel);
			cv.FillRect(12, deck + 2, 13, 17, dark);
			cv.FillRect(26, deck + 2, 27, 17, dark);
			break;
		case 2: // wooden trestle
			for (int x = 2; x < 40; x += 6) {
				cv.Line(x, deck + 2, x + 3, 17, Shade(RAMP_BROWN, 2));
				cv.Line(x + 3, deck + 2, x, 17, Shade(RAMP_BROWN, 2));
			}
			break;
		case 3: // concrete with pillars
			for (int x = 4; x < 40; x += 10) cv.FillRect(x, deck + 2, x + 2, 17, Shade(RAMP_GREY, 9));
			break;
		case 5: // tubular
			cv.FillRect(0, deck - 7, 39, deck - 1, dark);
			cv.FillRect(1, deck - 6, 38, deck - 2, steel);
			cv.FillRect(18, deck + 2, 21, 17, dark);
			break;
		case 6: // arch
			for (int x = 0; x < 40; x++) {
				int y = deck + 6 - int(0.028 * (20 * 20 - (x - 19.5) * (x - 19.5)) / 2);
				cv.Set(x, y, steel);
				if (x % 4 == 0 && y > deck + 1) cv.Line(x, deck + 2, x, y, Shade(RAMP_GREY, 9));
			}
			break;
	}
	return cv.s;
}

Sprite MakeFacePart(uint32_t id)
{
	/* Every part is drawn in the same 91 x 119 frame at the same place, so the layers stack into one face. */
	Canvas cv(0, 0, 91, 119);
	auto ellipse = [&](double cx, double cy, double rx, double ry, uint8_t c) {
		for (int y = int(cy - ry); y <= int(cy + ry); y++) {
			for (int x = int(cx - rx); x <= int(cx + rx); x++) {
				double dx = (x - cx) / rx, dy = (y - cy) / ry;
				if (dx * dx + dy * dy <= 1) cv.Set(x, y, c);
			}
		}
	};
	if (id == 874) {
		/* The background in company colours. */
		for (int y = 0; y < 119; y++) cv.Line(0, y, 90, y, uint8_t(RAMP_COMPANY.first + 1 + (y * 8) / 119));
		cv.Frame(0, 0, 90, 118, 215);
		return cv.s;
	}
	bool second = id >= 912; // the second family of faces
	if (id == 805 || id == 806 || id == 912 || id == 944) {
		/* Head and shoulders; the second body of each family wears a darker suit. */
		bool dark = id == 806 || id == 944;
		uint8_t skin = second ? Shade(RAMP_LIGHT_BROWN, 3) : Shade(RAMP_LIGHT_BROWN, 6);
		uint8_t suit = dark ? Shade(RAMP_GREY2, 0) : Shade(RAMP_BROWN, 3);
		ellipse(45, 118, 42, 34, suit);
		cv.FillRect(39, 76, 51, 90, skin);
		ellipse(45, 48, 22, 28, skin);
		ellipse(22, 50, 4, 7, skin); // ears
		ellipse(68, 50, 4, 7, skin);
		cv.FillRect(41, 86, 49, 100, 15); // collar
		return cv.s;
	}
	unsigned v = id * 7 % 13;
	if ((id >= 807 && id <= 810) || id == 913 || id == 914 || id == 945 || id == 946) {
		/* Hair: a cap of one of several colours and cuts. */
		static const ColourRamp *const HAIR[4] = {&RAMP_BROWN, &RAMP_GREY, &RAMP_YELLOW, &RAMP_EARTH};
		const ColourRamp &h = *HAIR[v % 4];
		uint8_t c = Shade(h, h.count > 8 ? 4 : 2);
		for (int y = 18; y < 40; y++) {
			for (int x = 22; x <= 68; x++) {
				double dx = (x - 45) / 23.0, dy = (y - 44) / 26.0;
				if (dx * dx + dy * dy <= 1 && (y < 30 || x < 27 || x > 63 || (v % 3 == 0 && y < 34))) cv.Set(x, y, c);
			}
		}
		return cv.s;
	}
	if ((id >= 811 && id <= 838) || (id >= 922 && id <= 932) || (id >= 952 && id <= 967)) {
		/* Eyes with brows; the recolour of this layer gives the eye colour. */
		int look = int(v % 3) - 1;
		for (int side : {-1, 1}) {
			int cx = 45 + side * 9;
			ellipse(cx, 44, 4, 2.5, 15);
			ellipse(cx + look, 44, 1.5, 1.8, 200);
			cv.Line(cx - 4, 39 - int(v % 2), cx + 4, 39, 215);
		}
		return cv.s;
	}
	if ((id >= 849 && id <= 873) || (id >= 919 && id <= 921) || (id >= 933 && id <= 941) || (id >= 968 && id <= 976)) {
		/* Noses. */
		uint8_t c = second ? Shade(RAMP_LIGHT_BROWN, 1) : Shade(RAMP_LIGHT_BROWN, 4);
		cv.Line(45, 46, 43 - int(v % 3), 57, c);
		cv.Line(43 - int(v % 3), 57, 48, 58, c);
		return cv.s;
	}
	if ((id >= 841 && id <= 848) || (id >= 915 && id <= 918) || (id >= 947 && id <= 951)) {
		/* Mouths: a line, a smile or a moustache. */
		if (v % 3 == 0) {
			cv.FillRect(37, 62, 53, 64, Shade(RAMP_BROWN, 1));
		} else {
			for (int x = 38; x <= 52; x++) cv.Set(x, 65 + (v % 3 == 1 ? -((x - 45) * (x - 45)) / 16 + 2 : 0), Shade(RAMP_RED, 2));
		}
		return cv.s;
	}
	if ((id >= 839 && id <= 840) || (id >= 942 && id <= 943)) {
		/* Glasses. */
		for (int side : {-1, 1}) {
			int cx = 45 + side * 9;
			for (int a = 0; a < 40; a++) cv.Set(cx + int(std::lround(6 * std::cos(a / 6.37))), 44 + int(std::lround(4 * std::sin(a / 6.37))), 215);
		}
		cv.Line(42, 44, 48, 44, 215);
		return cv.s;
	}
	if ((id >= 878 && id <= 881) || (id >= 891 && id <= 894)) {
		/* A tie or a scarf. */
		static const ColourRamp *const TIES[4] = {&RAMP_RED, &RAMP_BLUE, &RAMP_GREEN, &RAMP_YELLOW};
		uint8_t c = Shade(*TIES[v % 4], 3);
		cv.FillRect(43, 90, 47, 92, c);
		for (int y = 93; y < 115; y++) cv.Line(45 - (y - 90) / 6, y, 45 + (y - 90) / 6, y, c);
		return cv.s;
	}
	/* The finer features (collars, jackets, chins) draw nothing. */
	return Sprite();
}

} // namespace gfxgen

/** @file track.cpp Rail and road ground pieces on every slope, level crossings.
 * Pieces are straight segments between points of the tile (u along x, v along y, 0-1): X from the NE edge
 * (u 0) to the SW edge (u 1), Y from the NW edge (v 0) to the SE edge (v 1), and the corner pieces join the
 * middles of the two edges beside their corner. */
#include "track.h"

#include "ground.h"

#include <cmath>

namespace gfxgen {

namespace {

struct Segment {
	double u0, v0, u1, v1;
};

Segment PieceSegment(unsigned bit)
{
	switch (bit) {
		case TP_X: return {0, 0.5, 1, 0.5};
		case TP_Y: return {0.5, 0, 0.5, 1};
		case TP_N: return {0, 0.5, 0.5, 0};
		case TP_S: return {1, 0.5, 0.5, 1};
		case TP_W: return {0.5, 0, 1, 0.5};
		default: return {0, 0.5, 0.5, 1}; // TP_E
	}
}

/** Distance of (u, v) from the segment (in tile units) and how far along it the nearest point lies (0-1, in units). */
double SegmentDistance(const Segment &s, double u, double v, double &along)
{
	double du = s.u1 - s.u0, dv = s.v1 - s.v0, len2 = du * du + dv * dv;
	double t = ((u - s.u0) * du + (v - s.v0) * dv) / len2;
	t = std::max(0.0, std::min(1.0, t));
	along = t * std::sqrt(len2);
	double pu = s.u0 + t * du - u, pv = s.v0 + t * dv - v;
	return std::sqrt(pu * pu + pv * pv);
}

/** The colour of track over a ground pixel, or 0 where the track leaves the ground showing. */
uint8_t TrackPixel(RailKind kind, unsigned pieces, bool ballast, bool rails, const SurfacePixel &sp)
{
	uint8_t out = 0;
	for (unsigned bit = 1; bit <= TP_E; bit <<= 1) {
		if (!(pieces & bit)) continue;
		double along, d = SegmentDistance(PieceSegment(bit), sp.u, sp.v, along);
		switch (kind) {
			case RAIL_BASIC:
				if (rails && std::fabs(d - 0.075) < 0.022) return Lit(RAMP_GREY, 11, sp.light, 0); // steel rails
				if (rails && d < 0.13 && std::fmod(along + 0.031, 0.0625) < 0.028) out = Lit(RAMP_BROWN, 2, sp.light, 0); // sleepers
				if (ballast && d < 0.17 && out == 0) out = Lit(RAMP_ROCK, (sp.x + sp.y) % 3 == 0 ? 3 : 4, sp.light, 0);
				break;
			case RAIL_MONO:
				if (rails && d < 0.05) return Lit(RAMP_GREY2, 6, sp.light, 0); // the beam
				if (rails && d < 0.075) out = Lit(RAMP_GREY2, 2, sp.light, 0);
				if (ballast && d < 0.12 && out == 0) out = Lit(RAMP_ROCK, 5, sp.light, 0);
				break;
			case RAIL_MAGLEV:
				if (rails && std::fabs(d - 0.09) < 0.02) return Lit(RAMP_BLUE, 6, sp.light, 0); // guide rails
				if (rails && d < 0.14) out = Lit(RAMP_GREY, 6, sp.light, 0);                  // concrete way
				if (ballast && d < 0.17 && out == 0) out = Lit(RAMP_GREY, 4, sp.light, 0);
				break;
		}
	}
	return out;
}

/** Slope and piece of the single pieces on ground that stays inclined (sprites +12 to +23 from the Y piece). */
struct InclinedPiece {
	unsigned slope, piece;
};
constexpr InclinedPiece INCLINED[12] = {
	{8, TP_S}, {4, TP_W}, {1, TP_E}, {2, TP_N}, {14, TP_E}, {7, TP_S}, {11, TP_W}, {13, TP_N},
	{12, TP_X}, {6, TP_Y}, {3, TP_X}, {9, TP_Y},
};

Sprite TrackOnGround(RailKind kind, unsigned pieces, unsigned slope, bool snow, unsigned landscape, bool ground, bool ballast_only)
{
	Canvas cv = TileCanvas();
	GroundKind gk = snow ? GK_SNOW3 : GK_GRASS3;
	PaintSurface(cv, slope, [&](const SurfacePixel &sp) -> uint8_t {
		uint8_t t = TrackPixel(kind, pieces, true, !ballast_only, sp);
		if (t != 0) return t;
		return ground ? GroundPixel(gk, landscape, pieces, 0, sp) : 0;
	});
	return Crop(cv);
}

} // namespace

Sprite MakeRailSprite(RailKind kind, unsigned index, unsigned landscape)
{
	bool snow = index >= 32; // 26 snow sprites follow the 26 on grass, after the six overlays
	unsigned n = index < 6 ? index : (index - 6) % 26;
	if (index < 6) {
		/* Overlays drawn over a junction's ground: rails and sleepers only. */
		static const unsigned OVERLAY[6] = {TP_X, TP_Y, TP_N, TP_S, TP_E, TP_W};
		Canvas cv = TileCanvas();
		PaintSurface(cv, 0, [&](const SurfacePixel &sp) -> uint8_t { return TrackPixel(kind, OVERLAY[n], false, true, sp); });
		return Crop(cv);
	}
	static const unsigned SINGLE[7] = {TP_Y, TP_X, TP_N, TP_S, TP_E, TP_W, TP_X | TP_Y};
	if (n < 7) return TrackOnGround(kind, SINGLE[n], 0, snow, landscape, true, false);
	if (n < 12) {
		/* Junction grounds: ballast under every piece that may lie there; the overlays add the rails. */
		static const unsigned JUNCTION[5] = {TP_ALL & ~(TP_X | TP_N | TP_E), TP_ALL & ~(TP_X | TP_S | TP_W),
			TP_ALL & ~(TP_Y | TP_N | TP_W), TP_ALL & ~(TP_Y | TP_S | TP_E), TP_ALL};
		return TrackOnGround(kind, JUNCTION[n - 7], 0, snow, landscape, true, true);
	}
	if (n < 24) return TrackOnGround(kind, INCLINED[n - 12].piece, INCLINED[n - 12].slope, snow, landscape, true, false);
	return TrackOnGround(kind, n == 24 ? (TP_N | TP_S) : (TP_W | TP_E), 0, snow, landscape, true, false);
}

namespace {

/** Road bits: NW 1, SW 2, SE 4, NE 8; each half runs from the middle of the tile to its edge. */
uint8_t RoadPixel(unsigned bits, unsigned family, const SurfacePixel &sp, bool &on_road)
{
	static const double EU[4] = {0.5, 1, 0.5, 0}, EV[4] = {0, 0.5, 1, 0.5};
	double best = 9, along_best = 0;
	for (int k = 0; k < 4; k++) {
		if (!(bits & (1u << k))) continue;
		double along, d = SegmentDistance({0.5, 0.5, EU[k], EV[k]}, sp.u, sp.v, along);
		if (d < best) { best = d; along_best = along; }
	}
	on_road = best < 0.22;
	if (on_road) {
		bool straight = bits == 5 || bits == 10;
		if (straight && best < 0.012 && std::fmod(along_best, 0.25) < 0.12) return Lit(RAMP_GREY, 13, sp.light, 0); // centre line
		return Lit(RAMP_GREY, 4 + ((sp.x * 7 + sp.y * 3) % 5 == 0 ? 1 : 0), sp.light, 0);
	}
	if (family == 0 && best < 0.34) return Lit(RAMP_GREY, 9, sp.light, 0); // town pavement beside the road
	return 0;
}

} // namespace

Sprite MakeRoadSprite(unsigned family, unsigned index, unsigned landscape)
{
	/* Index by road bits, as the road drawing picks them, then the four inclined straight pieces. */
	static const unsigned BITS_OF_INDEX[15] = {5, 10, 15, 13, 11, 7, 14, 3, 9, 12, 6, 8, 4, 2, 1};
	static const unsigned INCLINED_SLOPE[4] = {12, 6, 3, 9};
	static const unsigned INCLINED_BITS[4] = {10, 5, 10, 5};
	unsigned bits, slope = 0;
	if (index < 11) {
		bits = BITS_OF_INDEX[index];
	} else if (index < 15) {
		slope = INCLINED_SLOPE[index - 11];
		bits = INCLINED_BITS[index - 11];
	} else {
		bits = BITS_OF_INDEX[index - 4];
	}
	Canvas cv = TileCanvas();
	GroundKind gk = family == 2 ? GK_SNOW3 : GK_GRASS3;
	PaintSurface(cv, slope, [&](const SurfacePixel &sp) -> uint8_t {
		bool on_road;
		uint8_t c = RoadPixel(bits, family, sp, on_road);
		if (c != 0) return c;
		if (family == 0) return Lit(RAMP_GREY, 10, sp.light, (sp.x + sp.y) % 4 == 0 ? -1 : 0); // paved square
		return GroundPixel(gk, landscape, bits, 0, sp);
	});
	return Crop(cv);
}

Sprite MakeCrossing(RailKind kind, unsigned index, unsigned landscape)
{
	/* +0 road along Y (rail along X), +1 road along X, +2/+3 the same barred; +4..+7 on pavement, +8..+11 on snow. */
	unsigned n = index % 4, family = index / 4 == 0 ? 1 : index / 4 == 1 ? 0 : 2;
	bool road_y = n % 2 == 0, barred = n >= 2;
	unsigned road_bits = road_y ? 5 : 10, rail = road_y ? TP_X : TP_Y;
	Canvas cv = TileCanvas();
	GroundKind gk = family == 2 ? GK_SNOW3 : GK_GRASS3;
	PaintSurface(cv, 0, [&](const SurfacePixel &sp) -> uint8_t {
		uint8_t t = TrackPixel(kind, rail, false, true, sp);
		bool on_road;
		uint8_t r = RoadPixel(road_bits, family, sp, on_road);
		/* The barriers: red and white bars across the road on both sides of the track. */
		double across = road_y ? sp.u : sp.v, along = road_y ? sp.v : sp.u;
		if (barred && on_road && std::fabs(std::fabs(across - 0.5) - 0.3) < 0.03) return (int(along * 12) % 2) ? 184 : 15;
		if (t != 0) return t;
		if (r != 0) return r;
		return family == 0 ? Lit(RAMP_GREY, 10, sp.light, 0) : GroundPixel(gk, landscape, 0, 0, sp);
	});
	return Crop(cv);
}

Sprite MakePavedGround(unsigned variant)
{
	Canvas cv = TileCanvas();
	PaintSurface(cv, 0, [&](const SurfacePixel &sp) -> uint8_t {
		bool joint = std::fmod(sp.u * 4 + 0.02 * variant, 1.0) < 0.06 || std::fmod(sp.v * 4, 1.0) < 0.06;
		return Lit(RAMP_GREY, joint ? 8 : 10, sp.light, 0);
	});
	return Crop(cv);
}

Sprite MakeStopGround(unsigned facing, uint8_t colour)
{
	/* NE and SW stops lie on a road along X, SE and NW ones along Y; the bay is marked on the stop's side. */
	bool along_x = facing % 2 == 0;
	unsigned bits = along_x ? 10 : 5;
	Canvas cv = TileCanvas();
	PaintSurface(cv, 0, [&](const SurfacePixel &sp) -> uint8_t {
		bool on_road;
		uint8_t c = RoadPixel(bits, 1, sp, on_road);
		double across = along_x ? sp.v : sp.u, along = along_x ? sp.u : sp.v;
		if (on_road && std::fabs(across - 0.5) > 0.17 && std::fabs(across - 0.5) < 0.21 && along > 0.15 && along < 0.85) return colour;
		if (c != 0) return c;
		return Lit(RAMP_GREY, 10, sp.light, 0);
	});
	return Crop(cv);
}

Sprite MakeRoadWorks(bool along_x)
{
	/* Striped barriers and a dug-up patch in the middle of the road. */
	Canvas cv = TileCanvas();
	PaintSurface(cv, 0, [&](const SurfacePixel &sp) -> uint8_t {
		double across = along_x ? sp.v : sp.u, along = along_x ? sp.u : sp.v;
		if (std::fabs(across - 0.5) < 0.16 && std::fabs(along - 0.5) < 0.2) return Lit(RAMP_EARTH, 3, sp.light, int(sp.x % 2));
		if (std::fabs(across - 0.5) < 0.2 && std::fabs(std::fabs(along - 0.5) - 0.23) < 0.03) return (int(across * 20) % 2) ? 184 : 15;
		return 0;
	});
	return Crop(cv);
}

Sprite MakeAirportGround(unsigned variant)
{
	Canvas cv = TileCanvas();
	PaintSurface(cv, 0, [&](const SurfacePixel &sp) -> uint8_t {
		uint8_t tarmac = Lit(RAMP_GREY, 5 + ((sp.x * 5 + sp.y * 3) % 7 == 0 ? 1 : 0), sp.light, 0);
		switch (variant % 6) {
			case 1: // runway centre line along X
				if (std::fabs(sp.v - 0.5) < 0.03 && std::fmod(sp.u, 0.5) < 0.3) return 15;
				break;
			case 2: // runway centre line along Y
				if (std::fabs(sp.u - 0.5) < 0.03 && std::fmod(sp.v, 0.5) < 0.3) return 15;
				break;
			case 3: // runway edge along X
				if (sp.v < 0.06) return 15;
				break;
			case 4: // taxiway line
				if (std::fabs(sp.v - 0.5) < 0.025) return Shade(RAMP_YELLOW, 6);
				break;
			case 5: // threshold stripes
				if (std::fmod(sp.v, 0.2) < 0.08 && sp.u < 0.3) return 15;
				break;
		}
		return tarmac;
	});
	return Crop(cv);
}

Sprite MakeAutorail(unsigned value)
{
	/* Per value: the piece, the slope it is fitted to and whether it lies on a tile levelled one higher. */
	struct AutoPiece {
		unsigned piece, slope;
		bool raised;
	};
	static const AutoPiece PIECES[50] = {
		{TP_X, 0, false}, {TP_X, 0, true}, {TP_X, 12, false}, {TP_X, 29, false}, {TP_X, 30, false}, {TP_X, 3, false},
		{TP_X, 23, false}, {TP_X, 27, false},
		{TP_Y, 0, false}, {TP_Y, 0, true}, {TP_Y, 6, false}, {TP_Y, 23, false}, {TP_Y, 30, false}, {TP_Y, 9, false},
		{TP_Y, 29, false}, {TP_Y, 27, false},
		{TP_N, 0, false}, {TP_N, 0, true}, {TP_N, 29, false}, {TP_N, 4, false}, {TP_N, 6, false}, {TP_N, 30, false},
		{TP_N, 1, false}, {TP_N, 3, false}, {TP_N, 27, false},
		{TP_S, 0, false}, {TP_S, 0, true}, {TP_S, 23, false}, {TP_S, 4, false}, {TP_S, 12, false}, {TP_S, 30, false},
		{TP_S, 1, false}, {TP_S, 9, false}, {TP_S, 27, false},
		{TP_W, 0, false}, {TP_W, 0, true}, {TP_W, 27, false}, {TP_W, 30, false}, {TP_W, 6, false}, {TP_W, 23, false},
		{TP_W, 12, false}, {TP_W, 29, false},
		{TP_E, 0, false}, {TP_E, 0, true}, {TP_E, 27, false}, {TP_E, 30, false}, {TP_E, 3, false}, {TP_E, 23, false},
		{TP_E, 9, false}, {TP_E, 29, false},
	};
	if (value >= 50) return Sprite();
	const AutoPiece &p = PIECES[value];
	Canvas cv = TileCanvas();
	PaintSurface(cv, p.slope, [&](const SurfacePixel &sp) -> uint8_t {
		double along, d = SegmentDistance(PieceSegment(p.piece), sp.u, sp.v, along);
		return std::fabs(d - 0.075) < 0.03 ? 15 : 0;
	});
	Sprite s = Crop(cv);
	s.y_offs = int16_t(s.y_offs + 7 - (p.raised ? 8 : 0));
	return s;
}

Sprite MakeCatenary(uint32_t id)
{
	/* Wires hang at their sortable point: X wires run to the lower left, Y wires to the lower right, corner wires
	 * across. Inclined wires drop or climb with their slope. */
	Canvas cv(-34, -20, 70, 48);
	uint8_t wire = Shade(RAMP_GREY, 3);
	auto line = [&](int x1, int y1) {
		cv.Line(0, 0, x1, y1, wire);
		cv.Line(0, -1, x1, y1 - 1, Shade(RAMP_GREY, 7)); // the contact wire above the catenary
	};
	if (id >= 5588 && id <= 5611) {
		switch ((id - 5588) % 8) {
			case 0: line(-32, 16); break;  // X flat
			case 1: line(32, 16); break;   // Y flat
			case 2: line(32, 0); break;    // N or S corner
			case 3: line(0, 16); break;    // W or E corner
			case 4: line(-32, 24); break;  // X on slope 12
			case 5: line(32, 8); break;    // Y on slope 6
			case 6: line(-32, 8); break;   // X on slope 3
			case 7: line(32, 24); break;   // Y on slope 9
		}
	} else if (id >= 5612 && id <= 5615) {
		/* Depot wires, half a tile long: SW, NW, NE, SE entrances. */
		static const int DX[4] = {-16, 16, -16, 16}, DY[4] = {8, 8, 8, 8};
		line(DX[id - 5612], DY[id - 5612]);
	} else if (id >= 5616 && id <= 5623) {
		/* Pylons by their place around the control point; the arm reaches back over the track. */
		static const int OX[8] = {-4, 4, 0, 0, -3, 3, 3, -3}, OY[8] = {0, 0, -4, 4, -3, 3, -3, 3}; // NE SW NW SE N S W E
		int ox = OX[id - 5616], oy = OY[id - 5616];
		int ax = -2 * (oy - ox), ay = -(ox + oy);
		double n = std::sqrt(double(ax * ax + ay * ay));
		uint8_t steel = Shade(RAMP_GREY2, 1);
		cv.Line(0, 0, 0, -11, steel);
		cv.Line(0, -10, int(std::lround(ax / n * 5)), -10 + int(std::lround(ay / n * 5)), steel);
	} else {
		return Sprite();
	}
	return Crop(cv);
}

Sprite MakeRailFence(bool along_x)
{
	/* One world unit a pixel, as the boxes are placed: +x to the lower left, +y to the lower right. A fence is a
	 * dark line at the height of a knee with a post every four units, so that it reads as a boundary, not a kerb. */
	Canvas cv(-34, -6, 68, 24);
	auto at = [&](double along, double z, int &x, int &y) {
		const double wx = along_x ? along : 0.5, wy = along_x ? 0.5 : along;
		x = int(std::lround(2 * (wy - wx)));
		y = int(std::lround(wx + wy - z));
	};
	const uint8_t rail = 198, post = 197;
	for (int i = 0; i <= 32; i++) {
		int x, y;
		at(i / 2.0, 3, x, y);
		cv.Set(x, y, rail);
	}
	for (int p = 0; p <= 16; p += 4) {
		int x0, y0, x1, y1;
		at(p, 0, x0, y0);
		at(p, 4, x1, y1);
		cv.Line(x0, y0, x1, y1, post);
	}
	return Crop(cv);
}

} // namespace gfxgen

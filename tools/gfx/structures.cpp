/** @file structures.cpp Depot walls, station parts, stops, docks, headquarters and other objects drawn as boxes,
 * sized by the boxes the layout tables give them. */
#include "structures.h"

#include "ground.h"

#include "world/bridge_sprite_table.h"

#include <cmath>

namespace gfxgen {

namespace {

void Project(double x, double y, double z, double &sx, double &sy)
{
	sx = 2 * (y - x);
	sy = x + y - z;
}

struct FaceColours {
	uint8_t sw, se, top;
	bool windows;
};

FaceColours ColoursOf(BlockStyle style)
{
	switch (style) {
		case BS_COMPANY_WALL: return {204, 201, 205, false};
		case BS_WALL: return {Shade(RAMP_LIGHT_BROWN, 5), Shade(RAMP_LIGHT_BROWN, 3), Shade(RAMP_RED, 4), false};
		case BS_PLATFORM: return {Shade(RAMP_GREY, 8), Shade(RAMP_GREY, 6), Shade(RAMP_GREY, 10), false};
		case BS_ROOF: return {202, 200, 203, false};
		case BS_GLASS: return {Shade(RAMP_SKY, 3), Shade(RAMP_SKY, 1), Shade(RAMP_SKY, 5), false};
		case BS_CONCRETE: return {Shade(RAMP_GREY, 9), Shade(RAMP_GREY, 7), Shade(RAMP_GREY, 11), false};
		case BS_SHELTER: return {203, 200, Shade(RAMP_GREY, 11), true};
		case BS_OFFICE: return {204, 201, Shade(RAMP_GREY, 8), true};
		case BS_TOWER: return {Shade(RAMP_GREY, 13), Shade(RAMP_GREY, 11), Shade(RAMP_RED, 5), false};
	}
	return {8, 6, 10, false};
}

} // namespace

Sprite MakeBlock(int sx, int sy, int sz, BlockStyle style)
{
	FaceColours fc = ColoursOf(style);
	Canvas cv(-2 * sx - 1, -sz - 1, 2 * (sx + sy) + 3, sx + sy + sz + 3);
	double ax, ay, bx, by, cx, cy, dx, dy;
	auto quad = [&](uint8_t colour, bool windows, bool sw) {
		auto col = [&](int x, int y) -> uint8_t {
			if (windows) {
				/* Window rows on the walls: a light band every six pixels up, broken every four along. */
				double along = sw ? -(x - ax) / 2.0 : (x - ax) / 2.0;
				int up = int(std::floor((sw ? ay - along : ay + along) - y));
				int a = int(std::floor(along)) + 64;
				if (up > 2 && up < sz - 2 && up % 6 >= 2 && up % 6 < 5 && a % 4 >= 1 && a % 4 < 3) return Shade(RAMP_SKY, sw ? 3 : 1);
			}
			return colour;
		};
		cv.Triangle(ax, ay, bx, by, cx, cy, col);
		cv.Triangle(ax, ay, cx, cy, dx, dy, col);
	};
	/* South-west face (x = sx) and south-east face (y = sy), then the top. */
	Project(sx, 0, 0, ax, ay);
	Project(sx, sy, 0, bx, by);
	Project(sx, sy, sz, cx, cy);
	Project(sx, 0, sz, dx, dy);
	quad(fc.sw, fc.windows, true);
	Project(0, sy, 0, ax, ay);
	Project(sx, sy, 0, bx, by);
	Project(sx, sy, sz, cx, cy);
	Project(0, sy, sz, dx, dy);
	quad(fc.se, fc.windows, false);
	Project(0, 0, sz, ax, ay);
	Project(sx, 0, sz, bx, by);
	Project(sx, sy, sz, cx, cy);
	Project(0, sy, sz, dx, dy);
	quad(fc.top, false, false);
	if (sx > 1 && sy > 1) cv.Outline(215);
	return Crop(cv);
}

namespace {

/** One world box of a picture, in tile units (+x to the lower left, +y to the lower right, z up). */
struct WorldBox {
	double x0, y0, z0, x1, y1, z1;
	uint8_t sw, se, top; ///< colours of the three faces a viewer sees; 0 leaves a face out
};

/** Draws boxes back to front into a sprite whose origin is the tile point (ox, oy, 0). */
Sprite DrawWorldBoxes(const WorldBox *boxes, int count, double ox, double oy)
{
	/* Room for a whole tile and a roof whichever corner of it the sprite's box starts at. */
	Canvas cv(-72, -56, 144, 112);
	auto quad = [&](const double (&p)[4][3], uint8_t colour) {
		if (colour == 0) return;
		double sx[4], sy[4];
		for (int i = 0; i < 4; i++) Project(p[i][0] - ox, p[i][1] - oy, p[i][2], sx[i], sy[i]);
		auto col = [&](int, int) { return colour; };
		cv.Triangle(sx[0], sy[0], sx[1], sy[1], sx[2], sy[2], col);
		cv.Triangle(sx[0], sy[0], sx[2], sy[2], sx[3], sy[3], col);
	};
	for (int i = 0; i < count; i++) {
		const WorldBox &b = boxes[i];
		const double sw[4][3] = {{b.x1, b.y0, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y1, b.z1}, {b.x1, b.y0, b.z1}};
		const double se[4][3] = {{b.x0, b.y1, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y1, b.z1}, {b.x0, b.y1, b.z1}};
		const double top[4][3] = {{b.x0, b.y0, b.z1}, {b.x1, b.y0, b.z1}, {b.x1, b.y1, b.z1}, {b.x0, b.y1, b.z1}};
		quad(sw, b.sw);
		quad(se, b.se);
		quad(top, b.top);
	}
	return Crop(cv);
}

/** Which part of a depot building a sprite shows. */
enum DepotPart {
	DP_BACK_DOOR_SE,  ///< door towards +y: the far side wall and the dark inside
	DP_FRONT_DOOR_SE, ///< door towards +y: the near side wall, the lintel and the roof
	DP_BACK_DOOR_SW,  ///< door towards +x
	DP_FRONT_DOOR_SW,
	DP_CLOSED, ///< door on a far side: the whole building as the viewer sees it
};

/**
 * A depot as a small building on the tile's footprint [lo, hi]: company-coloured walls up to @p wall, a grey roof
 * above them, and for a door towards the viewer a dark opening framed by the side walls and a lintel, so that the
 * track or road is seen running in.
 */
Sprite MakeDepotPart(DepotPart part, double ox, double oy, double lo, double hi, double wall, bool recoloured)
{
	/* A part drawn without the company's recolouring shows its wall ends in plain grey. */
	const uint8_t cc_sw = recoloured ? 204 : Shade(RAMP_GREY, 7), cc_se = recoloured ? 201 : Shade(RAMP_GREY, 5), cc_top = 203, inside = Shade(RAMP_GREY, 1), inside_lit = Shade(RAMP_GREY, 3);
	const uint8_t roof = Shade(RAMP_GREY, 9), roof_sw = Shade(RAMP_GREY, 6), roof_se = Shade(RAMP_GREY, 4);
	const double t = 1.5, r = wall + 3; // wall thickness, roof top
	const WorldBox roof_box{lo - 0.5, lo - 0.5, wall, hi + 0.5, hi + 0.5, r, roof_sw, roof_se, roof};
	switch (part) {
		case DP_BACK_DOOR_SE: {
			const WorldBox b[] = {
				{lo, lo, 0, hi, lo + t, wall, 0, inside, 0},           // the back wall, seen from inside
				{lo, lo, 0, lo + t, hi, wall, inside_lit, cc_se, 0},   // the far side wall: its inner face and its end
			};
			return DrawWorldBoxes(b, 2, ox, oy);
		}
		case DP_FRONT_DOOR_SE: {
			const WorldBox b[] = {
				{hi - t, lo, 0, hi, hi, wall, cc_sw, cc_se, cc_top},       // the near side wall
				{lo, hi - t, wall - 4, hi, hi, wall, cc_sw, cc_se, cc_top}, // the lintel over the door
				roof_box,
			};
			return DrawWorldBoxes(b, 3, ox, oy);
		}
		case DP_BACK_DOOR_SW: {
			const WorldBox b[] = {
				{lo, lo, 0, lo + t, hi, wall, inside, 0, 0},
				{lo, lo, 0, hi, lo + t, wall, cc_sw, inside_lit, 0},
			};
			return DrawWorldBoxes(b, 2, ox, oy);
		}
		case DP_FRONT_DOOR_SW: {
			const WorldBox b[] = {
				{lo, hi - t, 0, hi, hi, wall, cc_sw, cc_se, cc_top},
				{hi - t, lo, wall - 4, hi, hi, wall, cc_sw, cc_se, cc_top},
				roof_box,
			};
			return DrawWorldBoxes(b, 3, ox, oy);
		}
		case DP_CLOSED: {
			const WorldBox b[] = {{lo, lo, 0, hi, hi, wall, cc_sw, cc_se, cc_top}, roof_box};
			return DrawWorldBoxes(b, 2, ox, oy);
		}
	}
	return Sprite();
}

/** The rail (and monorail, maglev) and road depot sprites by the boxes their layouts place them in. */
bool MakeDepot(uint32_t id, Sprite &out)
{
	struct Part {
		uint32_t id;
		DepotPart part;
		double ox, oy;
	};
	/* Rail depots: entrances SE (1063 back, 1064 front), SW (1065, 1066), NE (1067) and NW (1068). */
	static const Part RAIL[] = {{1063, DP_BACK_DOOR_SE, 2, 2}, {1064, DP_FRONT_DOOR_SE, 13, 2}, {1065, DP_BACK_DOOR_SW, 2, 2},
	                            {1066, DP_FRONT_DOOR_SW, 2, 13}, {1067, DP_CLOSED, 2, 13},       {1068, DP_CLOSED, 13, 2}};
	/* Road depots: entrances SE (1408, 1409), SW (1410, 1411), NE (1412) and NW (1413). */
	static const Part ROAD[] = {{1408, DP_BACK_DOOR_SE, 0, 0}, {1409, DP_FRONT_DOOR_SE, 15, 0}, {1410, DP_BACK_DOOR_SW, 0, 0},
	                            {1411, DP_FRONT_DOOR_SW, 0, 15}, {1412, DP_CLOSED, 0, 15},       {1413, DP_CLOSED, 15, 0}};
	for (uint32_t base : {0u, 82u, 164u}) {
		for (const Part &p : RAIL) {
			if (id != p.id + base) continue;
			out = MakeDepotPart(p.part, p.ox, p.oy, 2, 14.5, 15, true);
			return true;
		}
	}
	/* Ship depots: sheds two tiles long over the water, open at both ends; the far half shows its near wall and roof,
	 * the near half its dark back wall (4074, 4075, plain colours) and its near wall and roof. */
	struct ShipPart {
		uint32_t id;
		bool along_x, front;
		double ox, oy;
	};
	static const ShipPart SHIP[] = {{4072, true, true, 0, 15},  {4070, true, true, 0, 15},  {4074, true, false, 0, 0},
	                                {4073, false, true, 15, 0}, {4071, false, true, 15, 0}, {4075, false, false, 0, 0}};
	for (const ShipPart &p : SHIP) {
		if (id != p.id) continue;
		const uint8_t inside = Shade(RAMP_GREY, 1), roof = Shade(RAMP_GREY, 9);
		const double t = 1.5, wall = 12;
		if (!p.front) {
			const WorldBox back = p.along_x ? WorldBox{0, 0, 0, 16, t, wall, 0, inside, 0} : WorldBox{0, 0, 0, t, 16, wall, inside, 0, 0};
			out = DrawWorldBoxes(&back, 1, p.ox, p.oy);
			return true;
		}
		const WorldBox b[] = {
			p.along_x ? WorldBox{0, 16 - t, 0, 16, 16, wall, 204, 201, 203} : WorldBox{16 - t, 0, 0, 16, 16, wall, 204, 201, 203},
			{-0.5, -0.5, wall, 16.5, 16.5, wall + 3, Shade(RAMP_GREY, 6), Shade(RAMP_GREY, 4), roof},
		};
		out = DrawWorldBoxes(b, 2, p.ox, p.oy);
		return true;
	}
	for (const Part &p : ROAD) {
		if (id != p.id) continue;
		/* The back walls of road depots (1408, 1410) are drawn in plain colours. */
		out = MakeDepotPart(p.part, p.ox, p.oy, 0.5, 15.5, 13, id != 1408 && id != 1410);
		return true;
	}
	return false;
}

} // namespace

bool MakeStructure(uint32_t id, Sprite &out)
{
	if (MakeDepot(id, out)) return true;
	struct Box {
		uint32_t first, last;
		int sx, sy, sz;
		BlockStyle style;
	};
	static const Box BOXES[] = {
		/* Station platforms (X ones 16 x 5, Y ones 5 x 16), the two with buildings 7 high, roofs and their glass. */
		{1069, 1069, 5, 16, 2, BS_PLATFORM}, {1070, 1070, 16, 5, 2, BS_PLATFORM}, {1071, 1071, 5, 16, 2, BS_PLATFORM},
		{1072, 1073, 16, 5, 2, BS_PLATFORM}, {1074, 1075, 5, 16, 2, BS_PLATFORM}, {1076, 1076, 16, 5, 7, BS_SHELTER},
		{1077, 1077, 5, 16, 7, BS_SHELTER}, {1078, 1078, 16, 5, 2, BS_PLATFORM}, {1079, 1082, 16, 16, 2, BS_ROOF},
		{1083, 1086, 16, 16, 1, BS_GLASS},
		{1151, 1151, 5, 16, 2, BS_PLATFORM}, {1152, 1152, 16, 5, 2, BS_PLATFORM}, {1153, 1153, 5, 16, 2, BS_PLATFORM},
		{1154, 1155, 16, 5, 2, BS_PLATFORM}, {1156, 1157, 5, 16, 2, BS_PLATFORM}, {1158, 1158, 16, 5, 7, BS_SHELTER},
		{1159, 1159, 5, 16, 7, BS_SHELTER}, {1160, 1160, 16, 5, 2, BS_PLATFORM}, {1161, 1164, 16, 16, 2, BS_ROOF},
		{1165, 1168, 16, 16, 1, BS_GLASS},
		{1233, 1233, 5, 16, 2, BS_PLATFORM}, {1234, 1234, 16, 5, 2, BS_PLATFORM}, {1235, 1235, 5, 16, 2, BS_PLATFORM},
		{1236, 1237, 16, 5, 2, BS_PLATFORM}, {1238, 1239, 5, 16, 2, BS_PLATFORM}, {1240, 1240, 16, 5, 7, BS_SHELTER},
		{1241, 1241, 5, 16, 7, BS_SHELTER}, {1242, 1242, 16, 5, 2, BS_PLATFORM}, {1243, 1246, 16, 16, 2, BS_ROOF},
		{1247, 1250, 16, 16, 1, BS_GLASS},
		/* Bus stop shelters (three per facing) and lorry stop walls. */
		{2696, 2696, 11, 1, 10, BS_SHELTER}, {2697, 2697, 1, 11, 10, BS_SHELTER}, {2698, 2698, 11, 1, 10, BS_SHELTER},
		{2699, 2699, 1, 11, 10, BS_SHELTER}, {2700, 2700, 3, 16, 10, BS_SHELTER}, {2701, 2701, 16, 3, 10, BS_SHELTER},
		{2702, 2702, 3, 16, 10, BS_SHELTER}, {2703, 2703, 16, 3, 10, BS_SHELTER}, {2704, 2704, 13, 3, 10, BS_SHELTER},
		{2705, 2705, 3, 13, 10, BS_SHELTER}, {2706, 2706, 13, 3, 10, BS_SHELTER}, {2707, 2707, 3, 13, 10, BS_SHELTER},
		{2712, 2712, 13, 1, 10, BS_COMPANY_WALL}, {2713, 2713, 1, 13, 10, BS_COMPANY_WALL}, {2714, 2714, 13, 1, 10, BS_COMPANY_WALL},
		{2715, 2715, 1, 13, 10, BS_COMPANY_WALL}, {2716, 2716, 3, 16, 10, BS_OFFICE}, {2717, 2717, 16, 3, 10, BS_OFFICE},
		{2718, 2718, 3, 16, 10, BS_OFFICE}, {2719, 2719, 16, 3, 10, BS_OFFICE}, {2720, 2720, 11, 1, 10, BS_COMPANY_WALL},
		{2721, 2721, 1, 11, 10, BS_COMPANY_WALL}, {2722, 2722, 11, 1, 10, BS_COMPANY_WALL}, {2723, 2723, 1, 11, 10, BS_COMPANY_WALL},
		/* Docks: the land part and the water part. */
		{2727, 2727, 16, 8, 8, BS_CONCRETE}, {2728, 2728, 8, 16, 8, BS_CONCRETE}, {2729, 2729, 16, 8, 8, BS_CONCRETE},
		{2730, 2730, 8, 16, 8, BS_CONCRETE}, {2731, 2731, 16, 8, 8, BS_CONCRETE}, {2732, 2732, 8, 16, 8, BS_CONCRETE},
		/* Company headquarters, by size. */
		{2612, 2612, 16, 16, 20, BS_OFFICE}, {2614, 2614, 16, 16, 20, BS_OFFICE}, {2616, 2616, 16, 16, 20, BS_OFFICE},
		{2619, 2619, 16, 16, 50, BS_OFFICE}, {2621, 2621, 16, 16, 50, BS_OFFICE}, {2623, 2623, 16, 16, 50, BS_OFFICE},
		{2626, 2626, 16, 16, 60, BS_OFFICE}, {2628, 2628, 16, 16, 60, BS_OFFICE}, {2630, 2630, 16, 16, 60, BS_OFFICE},
		/* Transmitter mast and lighthouse. */
		{2601, 2601, 2, 2, 70, BS_TOWER}, {2602, 2602, 7, 7, 61, BS_TOWER},
		/* Waypoint buildings. */
		{5909, 5910, 16, 5, 23, BS_SHELTER}, {5911, 5912, 5, 16, 23, BS_SHELTER},
		/* The company statue on its plinth and the owned-land flag. */
		{2632, 2632, 6, 6, 25, BS_CONCRETE}, {4790, 4790, 1, 1, 10, BS_COMPANY_WALL},
	};
	for (const Box &b : BOXES) {
		if (id < b.first || id > b.last) continue;
		out = MakeBlock(b.sx, b.sy, b.sz, b.style);
		return true;
	}
	return false;
}

Sprite MakeTunnelPortal(unsigned d, bool front, unsigned kind, bool snow)
{
	/* The hill rises in the direction the tunnel runs into it: NE entrance on slope 12, SE on 6, SW on 3, NW on 9. */
	static const unsigned SLOPE[4] = {12, 6, 3, 9};
	Canvas cv = TileCanvas();
	bool along_x = d % 2 == 0;
	double mouth = d == 0 || d == 3 ? 0.0 : 1.0; // tile edge of the opening: u (x) or v (y)
	PaintSurface(cv, SLOPE[d & 3], [&](const SurfacePixel &sp) -> uint8_t {
		double across = along_x ? sp.v : sp.u, depth = std::fabs((along_x ? sp.u : sp.v) - mouth);
		bool arch = std::fabs(across - 0.5) < 0.3 && depth < 0.35;
		if (front) {
			/* The front part: the stone rim around the opening. */
			if (arch && (std::fabs(across - 0.5) > 0.22 || depth > 0.27)) return Lit(RAMP_ROCK, 5, sp.light, 0);
			return 0;
		}
		if (arch) return 215;
		return GroundPixel(snow ? GK_SNOW3 : GK_GRASS3, 0, d + kind * 4, 0, sp);
	});
	return Crop(cv);
}


namespace {

/** The colours of a bridge look: its structure (greys and browns, which the coloured variants' recolours tint) and deck. */
struct BridgeColours {
	uint8_t frame, dark, deck;
};

BridgeColours ColoursOfBridge(unsigned style)
{
	using namespace bridge_art;
	switch (style) {
		case BRS_WOODEN: return {Shade(RAMP_BROWN, 4), Shade(RAMP_BROWN, 2), Shade(RAMP_BROWN, 5)};
		case BRS_CONCRETE: return {Shade(RAMP_GREY, 10), Shade(RAMP_GREY, 7), Shade(RAMP_GREY, 9)};
		default: return {Shade(RAMP_GREY, 6), Shade(RAMP_GREY, 3), Shade(RAMP_GREY, 8)};
	}
}

/** The track of a bridge on a surface pixel: rails on ballast, a road with its centre line, a monorail beam or a maglev
 * guideway; 0 beside it. @p across runs 0-1 over the tile's width. */
uint8_t BridgeTrackPixel(unsigned track, double across, double along, double light)
{
	using namespace bridge_art;
	double c = std::fabs(across - 0.5);
	switch (track) {
		case BT_RAIL:
			if (std::fabs(c - 0.14) < 0.03) return Lit(RAMP_GREY, 10, light, 0);
			if (c < 0.2) return Lit(RAMP_BROWN, int(std::fmod(along * 8, 1.0) < 0.35 ? 2 : 4), light, 0);
			return 0;
		case BT_ROAD:
			if (c < 0.03 && std::fmod(along * 4, 1.0) < 0.5) return Lit(RAMP_GREY, 13, light, 0);
			if (c < 0.36) return Lit(RAMP_GREY, 4, light, 0);
			return 0;
		case BT_MONORAIL:
			if (c < 0.05) return Lit(RAMP_GREY, 11, light, 0);
			if (c < 0.1) return Lit(RAMP_GREY2, 3, light, 0);
			return 0;
		default:
			if (c < 0.22) return Lit(c < 0.16 ? RAMP_GREY2 : RAMP_SKY, c < 0.16 ? 5 : 3, light, 0);
			return 0;
	}
}

/** A ramp: k = (6 - direction) & 3 for the directions SW, SE, NE, NW towards the bridge. On flat ground the track climbs
 * one level over the tile; on a slope the top is level one level up. */
Sprite MakeBridgeRamp(unsigned track, bool flat, unsigned k)
{
	static const unsigned DIR_OF_K[4] = {2, 1, 0, 3};
	static const unsigned RISING[4] = {12, 6, 3, 9}; // the slope rising towards the bridge, by direction
	unsigned d = DIR_OF_K[k & 3];
	bool along_x = d % 2 == 0;
	Canvas cv = TileCanvas();
	BridgeColours bc = ColoursOfBridge(bridge_art::BRS_CONCRETE);
	PaintSurface(cv, flat ? RISING[d] : 0, [&](const SurfacePixel &sp) -> uint8_t {
		double across = along_x ? sp.v : sp.u, along = along_x ? sp.u : sp.v;
		if (std::fabs(across - 0.5) > 0.42) return 0;
		uint8_t t = BridgeTrackPixel(track, across, along, sp.light);
		return t != 0 ? t : Lit(RAMP_GREY, 8, sp.light, 0);
	});
	Sprite s = Crop(cv);
	if (!flat) s.y_offs = int16_t(s.y_offs - 8); // level at the deck's height
	/* The abutment's face under the track. */
	Canvas face(s.x_offs, s.y_offs, s.width, uint8_t(std::min(255, s.height + 9)));
	for (int y = 0; y < s.height; y++) {
		for (int x = 0; x < s.width; x++) face.Set(s.x_offs + x, s.y_offs + y, s.At(x, y));
	}
	for (int x = s.x_offs; x < s.x_offs + s.width; x++) {
		int bottom = -1;
		for (int y = s.y_offs + s.height - 1; y >= s.y_offs; y--) {
			if (face.Get(x, y) != 0) { bottom = y; break; }
		}
		if (bottom < 0) continue;
		int depth = flat ? 2 : 8;
		for (int y = bottom + 1; y <= bottom + depth; y++) face.Set(x, y, (x < 0) ? bc.frame : bc.dark);
	}
	return face.s;
}

/** A deck over a middle tile: 16 x 11 along x (11 x 16 along y), one unit thick, with the track on it. */
Sprite MakeBridgeDeck(unsigned track, unsigned axis)
{
	Canvas cv = TileCanvas();
	BridgeColours bc = ColoursOfBridge(bridge_art::BRS_CONCRETE);
	PaintSurface(cv, 0, [&](const SurfacePixel &sp) -> uint8_t {
		double across = axis == 0 ? sp.v : sp.u, along = axis == 0 ? sp.u : sp.v;
		if (across > 11.0 / 16) return 0;
		/* The track keeps to the tile's centre line, which lies inside the deck's box. */
		uint8_t t = BridgeTrackPixel(track, across, along, sp.light);
		return t != 0 ? t : bc.deck;
	});
	Sprite s = Crop(cv);
	Canvas out(s.x_offs, s.y_offs, s.width, uint8_t(std::min(255, s.height + 2)));
	for (int y = 0; y < s.height; y++) {
		for (int x = 0; x < s.width; x++) out.Set(s.x_offs + x, s.y_offs + y, s.At(x, y));
	}
	/* The deck's edge, one pixel below its outline. */
	for (int x = s.x_offs; x < s.x_offs + s.width; x++) {
		for (int y = s.y_offs + s.height - 1; y >= s.y_offs; y--) {
			if (out.Get(x, y) != 0) {
				out.Set(x, y + 1, bc.dark);
				break;
			}
		}
	}
	return out.s;
}

/** A railing standing on the deck's near edge: a line of 16 units along the axis, drawn up from its origin. */
Sprite MakeBridgeRailing(unsigned style, unsigned part, unsigned axis)
{
	using namespace bridge_art;
	BridgeColours bc = ColoursOfBridge(style);
	Canvas cv(-34, -40, 70, 60);
	/* Screen step per unit along the axis: x runs to the lower left, y to the lower right. */
	int ux = axis == 0 ? -2 : 2, uy = 1;
	auto at = [&](double t, double up, int &sx, int &sy) {
		sx = int(std::lround(ux * t));
		sy = int(std::lround(uy * t - up));
	};
	auto line = [&](double t0, double up0, double t1, double up1, uint8_t c) {
		int x0, y0, x1, y1;
		at(t0, up0, x0, y0);
		at(t1, up1, x1, y1);
		cv.Line(x0, y0, x1, y1, c);
	};
	switch (style) {
		case BRS_WOODEN:
			line(0, 5, 16, 5, bc.frame);
			for (int t = 0; t <= 16; t += 4) line(t, 0, t, 5, bc.dark);
			break;
		case BRS_CONCRETE:
			line(0, 2, 16, 2, bc.frame);
			line(0, 1, 16, 1, bc.dark);
			break;
		case BRS_CANTILEVER:
		case BRS_GIRDER: {
			/* A truss, higher over the centre of a cantilever bridge. */
			double top = style == BRS_CANTILEVER ? (part == RP_CENTRE ? 16 : part == RP_SPAN ? 12 : 9) : 10;
			line(0, top, 16, top, bc.frame);
			line(0, 0, 16, 0, bc.frame);
			for (int t = 0; t < 16; t += 4) {
				line(t, 0, t + 2, top, bc.dark);
				line(t + 2, top, t + 4, 0, bc.dark);
			}
			break;
		}
		case BRS_SUSPENSION: {
			/* Cables sag between towers at the ends and the centre; hangers drop to the deck. */
			if (part != RP_SPAN) line(8, 0, 8, 28, bc.dark), line(9, 0, 9, 28, bc.dark);
			for (int t = 0; t <= 16; t++) {
				double from_tower = part == RP_SPAN ? std::fabs(t - 8.0) + 8 : std::fabs(t - 8.0);
				double up = 28 - from_tower * 1.3;
				if (up < 3) up = 3;
				int sx, sy;
				at(t, up, sx, sy);
				cv.Set(sx, sy, bc.frame);
				if (t % 3 == 0) line(t, 0, t, up, Shade(RAMP_GREY, 9));
			}
			line(0, 2, 16, 2, bc.frame);
			break;
		}
		case BRS_TUBULAR:
			for (int up = 1; up <= 10; up++) line(0, up, 16, up, up == 1 || up == 10 ? bc.dark : bc.frame);
			break;
		default: {
			/* An arch: rising from the ends to its crown at the centre. */
			double base = part == RP_END ? 0 : part == RP_SPAN ? 10 : 18;
			for (int t = 0; t <= 16; t++) {
				double up = base + (part == RP_CENTRE ? 6 - std::fabs(t - 8.0) * 0.75 : t * (part == RP_END ? 10 : 8) / 16.0);
				int sx, sy;
				at(t, up, sx, sy);
				cv.Set(sx, sy, bc.frame);
				cv.Set(sx, sy + 1, bc.dark);
				if (t % 4 == 0) line(t, 0, t, up, bc.dark);
			}
			line(0, 2, 16, 2, bc.frame);
			break;
		}
	}
	return Crop(cv);
}

/** One level of pillar under a deck: a wall 16 long and 2 thick along the axis, 8 units high (it repeats down to the
 * ground). */
Sprite MakeBridgePillar(unsigned style, unsigned axis)
{
	using namespace bridge_art;
	BlockStyle look = style == BRS_WOODEN ? BS_WALL : gfxgen::BS_CONCRETE;
	Sprite s = axis == 0 ? MakeBlock(16, 2, 8, look) : MakeBlock(2, 16, 8, look);
	/* A pillar hangs below its deck: its box starts at the deck and it is drawn downwards. */
	s.y_offs = int16_t(s.y_offs + 8);
	return s;
}

} // namespace

bool MakeBridgePart(uint32_t id, Sprite &out)
{
	using namespace bridge_art;
	BridgeSpriteRole r = DescribeBridgeSprite(id);
	switch (r.kind) {
		case BK_RAMP: out = MakeBridgeRamp(r.track, r.flat, r.k); return true;
		case BK_DECK: out = MakeBridgeDeck(r.track, r.axis); return true;
		case BK_RAILING: out = MakeBridgeRailing(r.style, r.part, r.axis); return true;
		case BK_PILLAR: out = MakeBridgePillar(r.style, r.axis); return true;
		default: return false;
	}
}

} // namespace gfxgen

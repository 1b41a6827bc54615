/** @file catalogue.cpp The sprite catalogue. Every sprite the game draws by number has its entry here: what it
 * depicts, its size and offsets, and the painter that makes it. Ids nobody draws yet get a neutral placeholder of
 * the right kind and size. Entries are sorted by id and must not overlap. */
#include "catalogue.h"

#include "airport_art.h"

#include "effects.h"
#include "extension_art.h"
#include "fonts.h"
#include "house_art.h"
#include "ground.h"
#include "icon_art.h"
#include "industry_art.h"
#include "icons.h"
#include "pictures.h"
#include "recolour.h"
#include "structures.h"
#include "track.h"
#include "vehicles.h"

#include "gfx/sprite_ids.h"

#include <cstdio>

namespace gfxgen {

namespace {

// Turns a sprite number into a drawn record. DrawSprite finds the catalogue entry whose range
// holds the number and calls that entry's painter with the entry, the number and the landscape;
// the painter works out which member of the range is meant, often from its distance to the entry's
// first id, and commonly leaves the drawing to a maker from another module. Real and Pseudo wrap
// what comes back as a picture or as raw bytes. The code here keeps nothing between calls, and a
// number outside all ranges ends as a neutral block.
Drawn Real(const Sprite &s)
{
	Drawn d;
	d.sprite = s;
	return d;
}

Drawn Pseudo(const std::string &data)
{
	Drawn d;
	d.pseudo = true;
	d.data = data;
	return d;
}

/* ---- Placeholders ---- */

/** A neutral interface-sized plate labelled with the sprite's number, for icons nobody has drawn yet. */
Drawn PaintIconPlaceholder(const CatalogueEntry &e, uint32_t id, unsigned)
{
	Sprite art;
	if (MakeIconArt(id, art)) return Real(art);
	char label[8];
	// Plates from 18 wide show up to four digits, narrower ones two: 5948 on a plate 10 wide reads
	// 48, 2012 on one 40 wide reads in full. Leading zeros are lost, so 708 on a narrow plate
	// reads 8.
	snprintf(label, sizeof(label), "%u", unsigned(id % (e.width >= 18 ? 10000 : 100)));
	return Real(MakeLabelIcon(e.width, e.height, 7, label, e.x_offs, e.y_offs));
}

/** A small grey block standing on its origin: the size of an object drawn in the world. */
Drawn PaintObjectPlaceholder(const CatalogueEntry &e, uint32_t id, unsigned)
{
	Canvas cv(e.x_offs, e.y_offs, e.width, e.height);
	// Both corners are filled, hence the - 1: an entry of 8 x 8 at (-4, -8) covers x from -4 to 3
	// and y from -8 to -1. The frame has to follow, as it overwrites the edge of this fill.
	cv.FillRect(e.x_offs, e.y_offs, e.x_offs + e.width - 1, e.y_offs + e.height - 1, uint8_t(6 + id % 3));
	cv.Frame(e.x_offs, e.y_offs, e.x_offs + e.width - 1, e.y_offs + e.height - 1, 3);
	return Real(cv.s);
}

/** A vehicle as a lit box in company colours facing its direction; other ids of the range a box of the given size. */
Drawn PaintVehiclePlaceholder(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	if (id >= 2733 && id <= 3072) return Real(MakeTrainSprite(id, landscape));
	if (id >= 3092 && id <= 3667) return Real(MakeRoadVehicleSprite(id));
	if (id >= 3669 && id <= 3700) return Real(MakeShipSprite(id, landscape));
	VehicleShape shape;
	unsigned direction;
	// From the catalogue only 3741-3923 gets this far, since the three tests above take the other
	// vehicle ranges whole. shape and direction are used only when the call returns true. It is
	// asked before the rotor test, so 3901-3923 reach MakeRotorOrDisaster only if VehicleImageOf
	// turns them down.
	if (VehicleImageOf(id, shape, direction)) return Real(MakeVehicle(shape, direction, id / 8));
	if (id >= 3901 && id <= 3923) return Real(MakeRotorOrDisaster(id));
	Canvas cv(e.x_offs, e.y_offs, e.width, e.height);
	cv.FillRect(e.x_offs, e.y_offs, e.x_offs + e.width - 1, e.y_offs + e.height - 1, uint8_t(200 + id % 4));
	cv.Frame(e.x_offs, e.y_offs, e.x_offs + e.width - 1, e.y_offs + e.height - 1, 215);
	return Real(cv.s);
}

/** An invisible one-pixel sprite, for ids that only need to exist. */
Drawn PaintEmpty(const CatalogueEntry &, uint32_t, unsigned)
{
	return Real(Sprite());
}

/* ---- Real pictures ---- */

Drawn PaintCursor(const CatalogueEntry &, uint32_t id, unsigned)
{
	return Real(id == 0 ? MakeArrowCursor() : MakeBusyCursor());
}

Drawn PaintGlyph(const CatalogueEntry &e, uint32_t id, unsigned)
{
	// The entry's first id tells the fonts apart, so the normal and small fonts must keep their
	// starts at 2 and 226; another start is drawn as large. Characters begin at 32: id 35 of the
	// first entry is 35 - 2 + 32 = 65, the letter A.
	FontSize font = e.first == 2 ? FS_NORMAL : e.first == 226 ? FS_SMALL : FS_LARGE;
	Sprite g = MakeGlyph(font, id - e.first + 32);
	if (id == SPR_FORCED_HEIGHT_GLYPH && g.height > 10) {
		/* The cache always gives this glyph a height of 10; store it so. */
		g.height = 10;
		// Pixels are stored row by row from the top, so cutting the vector to width x 10 removes
		// the lowest rows and keeps its length equal to width x height.
		g.pixels.resize(size_t(g.width) * 10);
	}
	return Real(g);
}

struct CursorLook {
	uint32_t first, last;
	uint8_t colour;
	const char *label;
};
// A row may span ids that the catalogue gives to buttons: 5917-5921 serves the cursors 5917, 5919
// and 5921, which pass 0, 2 and 4 as their distance from first, while the buttons 5918 and 5920
// are not sent here. The first matching row wins, so rows must not overlap.
constexpr CursorLook CURSORS[] = {
	{696, 698, 209, "+"}, {699, 701, 184, "-"}, {702, 702, 150, "B"}, {704, 707, 184, "X"}, {716, 718, 68, ">"},
	{719, 719, 150, "?"}, {720, 720, 195, "HQ"}, {721, 721, 150, "D"}, {722, 722, 189, "S"}, {1263, 1274, 116, "R"},
	{1292, 1293, 184, "SG"}, {1296, 1296, 116, "D"}, {1297, 1297, 32, "D"}, {1300, 1300, 116, "ST"}, {1311, 1312, 32, "RD"},
	{2010, 2010, 209, "T"}, {2433, 2436, 116, "TN"}, {2593, 2593, 116, "BR"}, {2724, 2724, 150, "AP"}, {2725, 2726, 32, "ST"},
	{3668, 3668, 150, "DK"}, {4080, 4081, 195, "+"}, {4087, 4089, 32, "+"}, {4792, 4792, 68, "$"}, {5628, 5631, 116, "E"},
	{5633, 5633, 116, "TN"}, {5898, 5902, 116, "A"}, {5905, 5906, 116, "D"}, {5917, 5921, 116, "C"}, {5951, 5951, 150, "L"},
	{5956, 5956, 32, "="}, {5987, 5987, 116, "CL"}, {6004, 6008, 116, "CL"},
};

Drawn PaintToolCursor(const CatalogueEntry &, uint32_t id, unsigned)
{
	for (const CursorLook &c : CURSORS) {
		if (id >= c.first && id <= c.last) return Real(MakeToolCursor(c.colour, c.label, id - c.first));
	}
	// The CURSOR ranges of the catalogue are all covered by rows above, so the question mark
	// appears only for a cursor entry added without a row.
	return Real(MakeToolCursor(7, "?"));
}

Drawn PaintQuestionMark(const CatalogueEntry &, uint32_t, unsigned)
{
	return Real(MakeQuestionMark());
}

Drawn PaintWindowPart(const CatalogueEntry &, uint32_t id, unsigned)
{
	return Real(MakeWindowPart(id));
}

Drawn PaintSelection(const CatalogueEntry &e, uint32_t id, unsigned)
{
	return Real(MakeSelectionOutline(FamilySlope(id - e.first)));
}

Drawn PaintDot(const CatalogueEntry &, uint32_t id, unsigned)
{
	if (id == 4079) {
		/* The brush-size dot: a plain three-pixel dot drawn in rows four pixels apart. */
		Canvas cv(-1, -1, 3, 3);
		cv.FillRect(-1, -1, 1, 1, 15);
		return Real(cv.s);
	}
	return Real(MakeCornerDot(id == 4078));
}

Drawn PaintRecolour(const CatalogueEntry &, uint32_t id, unsigned)
{
	switch (id) {
		case 771: return Pseudo(FixedRecolour(RK_ERROR_TINT));
		case 772: return Pseudo(FixedRecolour(RK_RED));
		case 773: return Pseudo(FixedRecolour(RK_BLUE));
		case 791: return Pseudo(FixedRecolour(RK_BARE_LAND));
		case 796: return Pseudo(FixedRecolour(RK_BRIDGE_RED));
		case 798: return Pseudo(FixedRecolour(RK_BRIDGE_BLUE));
		case 800: return Pseudo(FixedRecolour(RK_BRIDGE_GREEN));
		case 801: return Pseudo(FixedRecolour(RK_BRIDGE_YELLOW));
		case 802: return Pseudo(FixedRecolour(RK_SHADOW));
		case 803: return Pseudo(FixedRecolour(RK_NEWSPAPER));
		case 804: return Pseudo(FixedRecolour(RK_CRASH));
	}
	// Company colours 0 to 15 lie at 775 to 790. Of the numbers the catalogue sends here that
	// leaves 792-795, 797 and 799, which have no case of their own and get RK_IDENTITY.
	if (id >= 775 && id <= 790) return Pseudo(CompanyRecolour(id - 775));
	return Pseudo(FixedRecolour(RK_IDENTITY));
}

Drawn PaintTwoColourMap(const CatalogueEntry &e, uint32_t id, unsigned)
{
	// The 256 maps form a 16 x 16 table whose first argument runs fastest: id 5673 is position 35,
	// which gives 35 % 16 = 3 and 35 / 16 = 2.
	unsigned n = id - e.first;
	return Pseudo(CompanyRecolour(n % 16, int(n / 16)));
}

Drawn PaintFullFoundation(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	return Real(MakeFoundation(id - e.first + 1, true, true, landscape));
}

/** trkfoundw.bsx: blocks 5437 (partial only), 5459, 5481 and 5503 (full and partial). */
Drawn PaintFoundation(const CatalogueEntry &, uint32_t id, unsigned landscape)
{
	// Each number is one less than the first id of its block, so the difference runs from 1 to 22
	// and blocks meet without overlap: 5459 is still part 22 of the first block, 5460 is part 1 of
	// the second. Id 5470 is part 11 of the second block, with the north-west edge hidden and the
	// north-east one exposed.
	static const uint32_t BLOCKS[4] = {5437, 5459, 5481, 5503};
	static const bool EXPOSED_NW[4] = {true, false, true, false};
	static const bool EXPOSED_NE[4] = {true, true, false, false};
	for (int b = 3; b >= 0; b--) {
		if (id > BLOCKS[b] && id <= BLOCKS[b] + 22) return Real(MakeFoundation(id - BLOCKS[b], EXPOSED_NW[b], EXPOSED_NE[b], landscape));
	}
	return Real(Sprite());
}

Drawn PaintVoid(const CatalogueEntry &, uint32_t, unsigned landscape)
{
	return Real(MakeGround(GK_VOID, 0, landscape));
}

/** The 19-member ground families from 3924: grass densities 0-3, then rough land. */
Drawn PaintGrassFamily(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	unsigned n = id - e.first;
	static const GroundKind KINDS[] = {GK_GRASS0, GK_GRASS1, GK_GRASS2, GK_GRASS3, GK_ROUGH};
	// The 95 members split into five kinds of 19: 3950 is position 26, so 26 / 19 = 1 gives
	// GK_GRASS1 and 26 % 19 = 7 the place in the slope order. A longer range would read past
	// KINDS. The whole position goes along as the last argument, different for each member.
	return Real(MakeGround(KINDS[n / 19], FamilySlope(n % 19), landscape, n));
}

Drawn PaintRoughVariants(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	return Real(MakeGround(GK_ROUGH, 0, landscape, 100 + id - e.first));
}

Drawn PaintRocks(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	return Real(MakeGround(GK_ROCKS, FamilySlope(id - e.first), landscape, id));
}

Drawn PaintWater(const CatalogueEntry &, uint32_t, unsigned landscape)
{
	return Real(MakeWater(landscape));
}

Drawn PaintShore(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	// The eight ids index the table unchecked, so its length and the catalogue range must change
	// together. Id 4065 is position 3 and thus slope 8.
	static const unsigned SLOPES[8] = {4, 1, 2, 8, 6, 12, 3, 9};
	return Real(MakeShore(SLOPES[id - e.first], landscape));
}

Drawn PaintFields(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	unsigned n = id - e.first;
	return Real(MakeGround(GK_FIELD, FamilySlope(n % 19), landscape, n, n / 19));
}

Drawn PaintSnow(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	unsigned n = id - e.first;
	// The cast counts on from GK_SNOW0, so the four snow densities must stay consecutive and in
	// rising order in the enumeration, unlike the grass kinds, which are listed in a table.
	return Real(MakeGround(GroundKind(GK_SNOW0 + n / 19), FamilySlope(n % 19), landscape, n));
}

/**
 * Height stamps for the built-in landscape generator: plain-layout sprites whose bytes are tile heights.
 * Neighbouring heights (also diagonally) differ by at most one level and the border is at most one, so
 * stamping the higher of two heights always leaves valid slopes.
 */
Drawn PaintHeightStamp(const CatalogueEntry &e, uint32_t id, unsigned)
{
	unsigned n = id - e.first;
	int size, peak;
	// Four classes of growing size and height share the 37 stamps; the remainders vary size and
	// peak within a class. Id 4868 is n = 23, in the third class, so size = 13 + 3 * 2 = 19 and
	// peak = 5 + 2 = 7.
	if (n < 10) { size = 5 + int(n % 5) * 2; peak = 1 + int(n % 3); }
	else if (n < 22) { size = 9 + int(n % 6) * 2; peak = 3 + int(n % 3); }
	else if (n < 33) { size = 13 + int(n % 5) * 2; peak = 5 + int(n % 3); }
	else { size = 18 + int(n % 4) * 2; peak = 7 + int(n % 3); }
	// Each side grows by 0 to 4 more, so stamps need not be square. The noise depends on n alone
	// here, so an id keeps its size from run to run.
	int w = size + int(Noise(n, 1) % 5), h = size + int(Noise(n, 2) % 5);
	std::vector<int> hgt(size_t(w) * h);
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < w; x++) {
			double dx = (x - (w - 1) / 2.0) / (w / 2.0), dy = (y - (h - 1) / 2.0) / (h / 2.0);
			double d = dx * dx + dy * dy;
			// A dome: the height is peak at the centre, where d is 0, and sinks to nothing as d
			// nears 1, with -1, 0 or +1 of noise. In the corners d exceeds 1 and the term turns
			// negative, so the clamp to 0-15 is needed before the values can be stored as bytes.
			int v = int((1.0 - d) * peak + 0.5) + int(Noise(n, uint32_t(x), uint32_t(y)) % 3) - 1;
			hgt[size_t(y) * w + x] = std::max(0, std::min(15, v));
		}
	}
	/* Relax until every height is within one of its eight neighbours and of the outside. */
	for (bool changed = true; changed;) {
		// Heights are lowered in place, which can leave cells already visited too high, so passes
		// repeat until one changes nothing. That must happen: heights only fall, and lim is at
		// least 1 because no height is below 0.
		changed = false;
		for (int y = 0; y < h; y++) {
			for (int x = 0; x < w; x++) {
				int &v = hgt[size_t(y) * w + x];
				int lim = 15;
				for (int dy = -1; dy <= 1; dy++) {
					for (int dx = -1; dx <= 1; dx++) {
						int nx = x + dx, ny = y + dy;
						int nv = (nx < 0 || ny < 0 || nx >= w || ny >= h) ? 0 : hgt[size_t(ny) * w + nx];
						// The cell itself is among the nine, but its own height plus one never
						// limits it. The outside counts as 0, so a cell k steps in from the border
						// ends at k + 1 or less: the middle of a 5 x 5 stamp can reach 3.
						lim = std::min(lim, nv + 1);
					}
				}
				if (v > lim) { v = lim; changed = true; }
			}
		}
	}
	Sprite s(uint16_t(w), uint8_t(h), 0, 0);
	for (size_t k = 0; k < hgt.size(); k++) s.pixels[k] = uint8_t(hgt[k]);
	return Real(s);
}

Drawn PaintFence(const CatalogueEntry &e, uint32_t id, unsigned)
{
	// Six pictures per kind, kinds counted from 1. Id 4101 is position 11: kind 11 / 6 + 1 = 2 and
	// k = 5, the south-east edge rising to S.
	unsigned n = id - e.first, k = n % 6;
	/* Per kind: +0 SW level, +1 SE level, +2 SW rising to W, +3 SE rising to E, +4 SW rising to S, +5 SE rising to S. */
	return Real(MakeFence(n / 6 + 1, k % 2 == 1, k / 2));
}

Drawn PaintTree(const CatalogueEntry &e, uint32_t id, unsigned)
{
	// Seven growth images per set: 1586 is position 10, so set 1 and image 3, the grown tree.
	unsigned n = id - e.first;
	return Real(MakeTree(n / 7, n % 7));
}

Drawn PaintHouse(const CatalogueEntry &, uint32_t id, unsigned landscape)
{
	return Real(MakeHouseSprite(id, landscape));
}

Drawn PaintRail(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	// The entry's first id picks the kind, so these entries must keep their starts; one that
	// begins neither at 1005 nor at 1087 is drawn as maglev. A position from 0 to 57 means the
	// same piece in the three.
	RailKind kind = e.first == 1005 ? RAIL_BASIC : e.first == 1087 ? RAIL_MONO : RAIL_MAGLEV;
	return Real(MakeRailSprite(kind, id - e.first, landscape));
}

Drawn PaintRoad(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	unsigned n = id - e.first;
	return Real(MakeRoadSprite(n / 19, n % 19, landscape));
}

Drawn PaintCrossing(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	// Twelve crossings per kind, cast straight to RailKind, so its first three values must follow
	// the order of the sprites: rail, monorail, maglev.
	unsigned n = id - e.first;
	return Real(MakeCrossing(RailKind(n / 12), n % 12, landscape));
}

// One animation of an effect. A catalogue entry may cover several, as 3701-3740 covers four, so
// the frame and the frame count come from this range and not from the entry: 3075 is frame 2 of 6.
struct EffectRange {
	uint32_t first, last;
	EffectKind kind;
};
constexpr EffectRange EFFECTS[] = {
	{2040, 2044, EK_SMOKE}, {3073, 3078, EK_DIESEL}, {3079, 3083, EK_STEAM}, {3084, 3089, EK_SPARK},
	{3701, 3708, EK_CHIMNEY}, {3709, 3724, EK_EXPLOSION_LARGE}, {3725, 3736, EK_EXPLOSION_SMALL},
	{3737, 3740, EK_BREAKDOWN}, {4748, 4762, EK_BUBBLE},
};

Drawn PaintEffect(const CatalogueEntry &, uint32_t id, unsigned)
{
	for (const EffectRange &r : EFFECTS) {
		if (id >= r.first && id <= r.last) return Real(MakeEffect(r.kind, id - r.first, r.last - r.first + 1));
	}
	return Real(Sprite());
}

/** Signals: blocks of 16 (eight headings, red then green) from each base of the signal table. */
Drawn PaintSignal(const CatalogueEntry &, uint32_t id, unsigned)
{
	// Red or green follows from the position in the block, not from the id, because blocks may
	// start at odd numbers: 1276 is position 1 and therefore green.
	if (id >= 1275 && id <= 1290) return Real(MakeSignal(id - 1275, (id - 1275) % 2 == 1, false, 0));
	struct Block {
		uint32_t first;
		bool semaphore;
		unsigned type;
	};
	static const Block BLOCKS[] = {{4899, false, 1}, {4915, false, 2}, {4931, false, 3}, {4947, true, 0}, {4963, true, 1},
		{4979, true, 2}, {4995, true, 3}, {5190, true, 0}, {5206, true, 1}, {5222, true, 2}, {5238, true, 3}};
	for (const Block &b : BLOCKS) {
		if (id >= b.first && id < b.first + 16) return Real(MakeSignal(id - b.first, (id - b.first) % 2 == 1, b.semaphore, b.type));
	}
	// The blocks leave parts of the catalogue range 4896-5381 open: 4896-4898, 5011-5189 and
	// 5254-5381. Those numbers get a signal whose look comes from remainders of the id.
	return Real(MakeSignal(id % 16, id % 2 == 1, id % 3 == 0, id % 4));
}

Drawn PaintAutorail(const CatalogueEntry &e, uint32_t id, unsigned)
{
	return Real(MakeAutorail(id - e.first));
}

Drawn PaintCatenary(const CatalogueEntry &, uint32_t id, unsigned)
{
	return Real(MakeCatenary(id));
}

/** Objects placed by layout tables: boxes of the size their tables give; others a neutral block. */
Drawn PaintStructure(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	Sprite s;
	// The makers are tried in turn and each may decline by returning false. The entry's size and
	// offsets serve only the block drawn for numbers both refuse.
	if (MakeStationPart(id, s)) return Real(s);
	if (MakeStructure(id, s)) return Real(s);
	return PaintObjectPlaceholder(e, id, landscape);
}

Drawn PaintGroundOfObject(const CatalogueEntry &, uint32_t id, unsigned)
{
	if (id >= 2692 && id <= 2695) return Real(MakeStopGround(id - 2692, 68));
	if (id >= 2708 && id <= 2711) return Real(MakeStopGround(id - 2708, 195));
	if (id == 1414 || id == 1415) return Real(MakeRoadWorks(id == 1414));
	return Real(MakePavedGround(id));
}

/** Headquarters tiles: the buildings of the larger sizes on paved ground. */
Drawn PaintHeadquarters(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	Sprite s;
	if (MakeStructure(id, s)) return Real(s);
	return PaintGroundOfObject(e, id, landscape);
}

/** Bus and lorry stops: their grounds, then their shelters and walls. */
Drawn PaintStop(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	if ((id >= 2692 && id <= 2695) || (id >= 2708 && id <= 2711)) return PaintGroundOfObject(e, id, landscape);
	return PaintStructure(e, id, landscape);
}

/** canalsw.bsx: lock chambers, lock walls (lower than the threshold and raised) and canal banks. */
Drawn PaintCanal(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	if (id >= 5387 && id <= 5390) {
		// The ids do not follow the directions: 5387 is direction 1 and 5388 direction 0, then 2
		// and 3 in order.
		static const unsigned D[4] = {1, 0, 2, 3};
		return Real(MakeLockWater(D[id - 5387]));
	}
	if (id >= 5391 && id <= 5438) {
		/* By (id - 5391) mod 4 the walls of directions 1, 0, 2, 3: along Y for 1 and 3, along X for 0 and 2. */
		unsigned k = (id - 5391) % 4;
		bool along_y = k == 0 || k == 3;
		return Real(MakeBlock(along_y ? 1 : 16, along_y ? 16 : 1, 20, BS_CONCRETE));
	}
	if (id >= 5439 && id <= 5450) return Real(MakeCanalBank(id - 5439, landscape));
	// Left over from the catalogue range are 5382-5386 and 5451, which get the invisible sprite.
	return PaintEmpty(e, id, landscape);
}

/** Rail fences in company colours along the tile edges, flat or on slopes. */
Drawn PaintRailFence(const CatalogueEntry &, uint32_t id, unsigned)
{
	switch (id) {
		case 1301: case 1305: case 1307: return Real(MakeRailFence(true));
		case 1302: case 1306: case 1308: return Real(MakeRailFence(false));
		case 1303: case 1304: {
			/* Beside a lone corner piece the fence runs through the tile's centre (the sprite's origin) along the
			 * diagonal the piece faces: the north-south diagonal is upright on the screen, the west-east one level. */
			bool upright = id == 1303;
			// The sizes match the loops below: y from -20 to 16 makes 37 rows, x from -32 to 32
			// makes 65 columns. Set drops what falls outside, so lengthening a fence without its
			// canvas would cut it off without notice.
			Canvas cv(upright ? -1 : -32, upright ? -20 : -5, upright ? 3 : 65, upright ? 37 : 6);
			if (upright) {
				for (int y = -20; y <= 16; y++) cv.Set(0, y, 198);
				for (int y = -16; y <= 12; y += 8) cv.Set(1, y, 197);
			} else {
				for (int x = -32; x <= 32; x++) {
					cv.Set(x, -3, 198);
					// Adding 32 keeps the left side of % at 0 or more and puts the first post at
					// the left end; posts follow 8 pixels apart, nine in all.
					if ((x + 32) % 8 == 0) cv.Line(x, -4, x, 0, 197);
				}
			}
			return Real(cv.s);
		}
	}
	return Real(Sprite());
}

/** Street furniture: lamps, the roadside tree, the digger and the buoy. */
Drawn PaintStreetObject(const CatalogueEntry &, uint32_t id, unsigned)
{
	if (id == 1406 || id == 1407) {
		Canvas cv(-3, -17, 7, 18);
		cv.Line(0, 0, 0, -14, Shade(RAMP_GREY, 5));
		cv.Line(0, -14, id == 1406 ? 2 : -2, -15, Shade(RAMP_GREY, 5));
		cv.Set(id == 1406 ? 2 : -2, -14, Shade(RAMP_YELLOW, 7));
		return Real(cv.s);
	}
	// Image 3 of set 2, the same call that PaintTree makes for id 1593.
	if (id == 4626) return Real(MakeTree(2, 3));
	if (id == 693) {
		static const char *const BUOY[] = {"..#..", ".#r#.", "#rrr#", "#ooo#", "#rrr#", ".###.", nullptr};
		static const PixelKey KEY[] = {{'#', 215}, {'r', 184}, {'o', 15}};
		return Real(FromRows(BUOY, KEY, 3, -2, -6));
	}
	/* The digger of the road works, turning on its square path. */
	Sprite s = MakeBlock(id % 2 ? 5 : 3, id % 2 ? 3 : 5, 4, BS_ROOF);
	for (auto &p : s.pixels) {
		// Indexes 197-205 move to the yellow ramp with their order kept: 200 becomes shade 3.
		// Shade clamps, so a ramp shorter than nine entries would repeat its last one.
		if (p >= 197 && p <= 205) p = Shade(RAMP_YELLOW, p - 197);
	}
	return Real(s);
}

Drawn PaintIndustry(const CatalogueEntry &, uint32_t id, unsigned)
{
	return Real(MakeIndustrySprite(id));
}

Drawn PaintAirport(const CatalogueEntry &, uint32_t id, unsigned)
{
	/* 2634 is the plain tarmac most airport tiles and road depots stand on; the rest are the airports' own pictures. */
	Sprite s;
	if (MakeAirportSprite(id, s)) return Real(s);
	// MakeAirportSprite declines 2661, 2664-2691 and the whole of 6010-6073; those get a ground
	// chosen by remainder, for example 6010 % 6 = 4.
	return Real(MakeAirportGround(id % 6));
}

/** Bridge parts; the numbers no bridge uses keep a neutral block. */
Drawn PaintBridgePart(const CatalogueEntry &e, uint32_t id, unsigned landscape)
{
	Sprite s;
	if (MakeBridgePart(id, s)) return Real(s);
	return PaintObjectPlaceholder(e, id, landscape);
}

Drawn PaintBridgePicture(const CatalogueEntry &e, uint32_t id, unsigned)
{
	/* 2594 suspension (types 3, 4, 5), 2595 girder (6, 7, 8), 2596 wooden (0), 2597 concrete (2), 2598 cantilever (1),
	 * 2599 tubular (9), 2600 arch (10, 11, 12). */
	return Real(MakeBridgePicture(id - e.first));
}

Drawn PaintTunnel(const CatalogueEntry &e, uint32_t id, unsigned)
{
	// Positions 0-63 pack four facts: even or odd for back or front, the pair within a group of
	// eight for the entrance, the group for the track kind, and 32 or more for snow or desert. Id
	// 2410 is position 45: entrance 5 / 2 = 2, front, kind 5 % 4 = 1 (monorail), snow or desert.
	unsigned n = id - e.first;
	return Real(MakeTunnelPortal((n % 8) / 2, n % 2 == 1, (n / 8) % 4, n >= 32));
}

Drawn PaintFace(const CatalogueEntry &, uint32_t id, unsigned)
{
	return Real(MakeFacePart(id));
}

Drawn PaintTitleLogo(const CatalogueEntry &, uint32_t id, unsigned)
{
	/* Drawn left to right: 4842, 4841, 5907, 4839, 4836 (twice), 5908. */
	switch (id) {
		case 4842: return Real(MakeTitleLogoPiece(0));
		case 4841: return Real(MakeTitleLogoPiece(1));
		case 5907: return Real(MakeTitleLogoPiece(2));
		case 4839: return Real(MakeTitleLogoPiece(3));
		case 4836: return Real(MakeTitleLogoPiece(4));
		// Piece 5 has no id of its own, because 4836 stands in the fifth and sixth places; the
		// last piece is therefore 6. The unlisted numbers 4837, 4838 and 4840 get the invisible
		// sprite.
		case 5908: return Real(MakeTitleLogoPiece(6));
	}
	return Real(Sprite());
}

Drawn PaintClimateIcon(const CatalogueEntry &e, uint32_t id, unsigned)
{
	unsigned n = id - e.first;
	return Real(MakeClimateIcon(n / 2, n % 2 == 1));
}

Drawn PaintBackground(const CatalogueEntry &e, uint32_t id, unsigned)
{
	unsigned n = id - e.first;
	// Ten strips of 50 rows make a picture 500 high: 4817 is position 13, so picture 1, strip 3.
	return Real(MakeBackgroundStrip(n / 10, n % 10));
}

/* Interface icon sizes: main toolbar buttons are 12 x 21 (icon drawn one in), construction toolbar buttons 22 x 22,
 * vehicle view buttons 18 x 18. */
#define ICON(first, last, w, h, what) {first, last, PaintIconPlaceholder, w, h, 0, 0, what}
#define OBJECT(first, last, w, h, what) {first, last, PaintObjectPlaceholder, w, h, int16_t(-(w) / 2), int16_t(-(h)), what}
#define VEHICLE(first, last, w, h, what) {first, last, PaintVehiclePlaceholder, w, h, int16_t(-(w) / 2), int16_t(-(h) / 2), what}
#define EMPTY(first, last, what) {first, last, PaintEmpty, 1, 1, 0, 0, what}
// Stands the picture on its origin: 16 x 24 gives offsets -8 and -24, so the lowest row is y = -1.
#define STRUCTURE(first, last, w, h, what) {first, last, PaintStructure, w, h, int16_t(-(w) / 2), int16_t(-(h)), what}
// The zeros are not read, as PaintToolCursor ignores its entry. An entry with size 0 must have a
// painter that sizes its own sprite; a placeholder block would get an empty canvas.
#define CURSOR(first, last, what) {first, last, PaintToolCursor, 0, 0, 0, 0, what}

// The search takes the first range that holds an id, and both ends count. Many painters work from
// the distance to first, and PaintGlyph and PaintRail compare first itself, so splitting, moving
// or joining an entry can change its pictures although the ids stay covered. Gaps are allowed:
// 4791, 5526-5529 and 5913, for example, have no entry and fall to DrawSprite's neutral block.
// Ranges marked as unused still yield a real one-pixel sprite.
const CatalogueEntry CATALOGUE[] = {
	{0, 1, PaintCursor, 0, 0, 0, 0, "mouse pointer (0) and busy cursor (1)"},
	{2, 225, PaintGlyph, 0, 0, 0, 0, "normal font, characters 32-255; 128 up arrow, 170 down arrow, 148-152 station icons"},
	{226, 449, PaintGlyph, 0, 0, 0, 0, "small font, characters 32-255; 128 up arrow"},
	{450, 673, PaintGlyph, 0, 0, 0, 0, "large font, characters 32-255"},
	ICON(674, 692, 18, 18, "toolbar and vehicle view buttons"),
	{693, 693, PaintStreetObject, 0, 0, 0, 0, "buoy"},
	ICON(694, 695, 18, 18, "land generation buttons: raise and lower land"),
	CURSOR(696, 702, "raise land, lower land (animated) and buoy cursors"),
	ICON(703, 703, 20, 20, "demolish button"),
	CURSOR(704, 707, "demolish cursor, four frames"),
	ICON(708, 715, 10, 19, "map, music and turn-around buttons"),
	CURSOR(716, 722, "go-to order (animated), land information, headquarters, ship depot and sign cursors"),
	{723, 723, PaintQuestionMark, 0, 0, 0, 0, "help button; drawn for every sprite without data"},
	ICON(724, 746, 10, 19, "main toolbar buttons, small-map modes"),
	{747, 747, PaintWindowPart, 0, 0, 0, 0, "company icon in company colours"},
	ICON(748, 751, 10, 19, "main toolbar buttons"),
	{752, 770, PaintSelection, 0, 0, 0, 0, "tile selection outline per slope (drawn 7 up)"},
	{771, 773, PaintRecolour, 0, 0, 0, 0, "recolour: error tint, red selection, catchment area"},
	{774, 774, PaintDot, 0, 0, 0, 0, "dot marking a tile corner"},
	{775, 804, PaintRecolour, 0, 0, 0, 0, "recolour: company colours 0-15, bare land, bridge variants, shadow, newspaper, crash"},
	{805, 989, PaintFace, 0, 0, 0, 0, "president face parts: background 874, bodies 805, 806, 912, 944, hair, eyes, noses, mouths, glasses, ties; the other layers empty"},
	{990, 1003, PaintFullFoundation, 0, 0, 0, 0, "full foundations of slopes 1-14, both back edges exposed"},
	{1004, 1004, PaintVoid, 0, 0, 0, 0, "void tile beyond the map edge"},
	{1005, 1062, PaintRail, 0, 0, 0, 0, "rail: overlays X, Y, N, S, E, W; pieces Y, X, N, S, E, W, X+Y; five junction grounds; twelve inclined pieces; N+S and W+E pairs; the 26 again on snow or desert"},
	STRUCTURE(1063, 1086, 16, 24, "rail depot walls and station parts"),
	{1087, 1144, PaintRail, 0, 0, 0, 0, "monorail track, laid out as the rail pieces"},
	STRUCTURE(1145, 1168, 16, 24, "monorail depot and station parts"),
	{1169, 1226, PaintRail, 0, 0, 0, 0, "maglev track, laid out as the rail pieces"},
	STRUCTURE(1227, 1250, 16, 24, "maglev depot and station parts"),
	ICON(1251, 1262, 20, 20, "rail toolbar track buttons"),
	CURSOR(1263, 1274, "track-building cursors"),
	{1275, 1290, PaintSignal, 0, 0, 0, 0, "plain electric signals: eight headings, red then green"},
	EMPTY(1291, 1291, "unused"),
	CURSOR(1292, 1293, "signal cursor, two frames"),
	ICON(1294, 1295, 20, 20, "rail depot button"),
	CURSOR(1296, 1297, "rail and road depot cursors"),
	ICON(1298, 1299, 10, 19, "station list button"),
	CURSOR(1300, 1300, "rail station cursor"),
	{1301, 1308, PaintRailFence, 0, 0, 0, 0, "rail fences along the edges, flat, beside lone corner pieces, on slopes"},
	EMPTY(1309, 1310, "unused"),
	CURSOR(1311, 1312, "road building cursors"),
	{1313, 1369, PaintRoad, 0, 0, 0, 0, "road pieces by road bits and the four inclined ones: on town pavement, with grass verges, on snow or desert"},
	{1370, 1405, PaintCrossing, 0, 0, 0, 0, "level crossings of rail, monorail and maglev: road along Y or X, open or barred, on grass, pavement, snow"},
	{1406, 1407, PaintStreetObject, 0, 0, 0, 0, "street lamps, two views"},
	STRUCTURE(1408, 1413, 8, 20, "road depot walls"),
	{1414, 1415, PaintGroundOfObject, 0, 0, 0, 0, "road works over X and Y roads"},
	{1416, 1419, PaintStreetObject, 0, 0, 0, 0, "road works digger, four turns"},
	{1420, 1420, PaintGroundOfObject, 0, 0, 0, 0, "paved ground under a statue"},
	{1421, 1575, PaintHouse, 0, 0, 0, 0, "town buildings of every climate, building sites, paved ground and the house lift cabin"},
	{1576, 2009, PaintTree, 0, 0, 0, 0, "trees: sets of seven growth images from 1576 (0-2 growing, 3 grown, 4-6 dying)"},
	CURSOR(2010, 2010, "tree planting cursor"),
	ICON(2011, 2011, 20, 20, "waypoint button"),
	ICON(2012, 2012, 40, 20, "rail station button"),
	ICON(2013, 2013, 20, 20, "signals button"),
	ICON(2014, 2014, 40, 20, "bridge button"),
	ICON(2015, 2025, 20, 20, "construction toolbar buttons: remove, landscaping, roads, road depot, stops, canal, lock, ship depot, dock"),
	ICON(2026, 2026, 40, 20, "airport button"),
	ICON(2027, 2028, 20, 20, "buy land and buoy buttons"),
	ICON(2029, 2032, 12, 10, "station view vehicle list buttons: trains, road vehicles, aircraft, ships"),
	EMPTY(2033, 2039, "unused"),
	{2040, 2044, PaintEffect, 0, 0, 0, 0, "smoke puffs"},
	{2045, 2364, PaintIndustry, 0, 0, 0, 0, "industries: construction stages, grounds, the 175 buildings, animation frames and moving parts"},
	{2365, 2428, PaintTunnel, 0, 0, 0, 0, "tunnel portals: back and front part per entrance, rail, monorail, maglev, road; again on snow or desert"},
	ICON(2429, 2432, 20, 22, "tunnel buttons"),
	CURSOR(2433, 2436, "tunnel cursors"),
	{2437, 2592, PaintBridgePart, 16, 16, -8, -16, "bridge ramps, decks, railings and pillars"},
	CURSOR(2593, 2593, "bridge cursor"),
	{2594, 2600, PaintBridgePicture, 0, 0, 0, 0, "bridge chooser pictures: suspension, girder, wooden, concrete, cantilever, tubular, arch"},
	STRUCTURE(2601, 2602, 6, 40, "transmitter and lighthouse"),
	{2603, 2631, PaintHeadquarters, 0, 0, 0, 0, "company headquarters: paved grounds and the buildings of sizes 2-4"},
	STRUCTURE(2632, 2632, 16, 24, "company statue"),
	{2633, 2691, PaintAirport, 0, 0, 0, 0, "airport tiles; 2634 plain tarmac (also under road depots)"},
	{2692, 2723, PaintStop, 16, 10, -8, -10, "bus and lorry stops: grounds by facing, shelters and walls"},
	CURSOR(2724, 2726, "airport, bus and lorry stop cursors"),
	STRUCTURE(2727, 2732, 16, 10, "dock parts"),
	VEHICLE(2733, 3072, 20, 14, "trains in their directions"),
	{3073, 3089, PaintEffect, 0, 0, 0, 0, "diesel smoke, steam puffs and sparks"},
	{3090, 3091, PaintWindowPart, 0, 0, 0, 0, "stopped and running flags"},
	VEHICLE(3092, 3667, 20, 12, "road vehicles in their directions"),
	CURSOR(3668, 3668, "dock cursor"),
	VEHICLE(3669, 3700, 28, 16, "ships in their directions"),
	{3701, 3740, PaintEffect, 0, 0, 0, 0, "chimney smoke, large and small explosions, breakdown smoke"},
	VEHICLE(3741, 3923, 22, 16, "aircraft, rotors and disaster vehicles"),
	{3924, 4018, PaintGrassFamily, 0, 0, 0, 0, "grass of density 0-3 and rough land, 19 slopes each"},
	{4019, 4022, PaintRoughVariants, 0, 0, 0, 0, "flat rough land, four more variants"},
	{4023, 4041, PaintRocks, 0, 0, 0, 0, "rocks, 19 slopes"},
	EMPTY(4042, 4060, "unused"),
	{4061, 4061, PaintWater, 0, 0, 0, 0, "flat water (animated palette)"},
	{4062, 4069, PaintShore, 0, 0, 0, 0, "shores of slopes 4, 1, 2, 8, 6, 12, 3, 9"},
	STRUCTURE(4070, 4075, 16, 20, "ship depot halves"),
	{4076, 4076, PaintWater, 0, 0, 0, 0, "buoy tile ground"},
	ICON(4077, 4077, 10, 19, "towns button"),
	{4078, 4079, PaintDot, 0, 0, 0, 0, "corner dot at zoom 2; brush-size dot of the editor land window"},
	CURSOR(4080, 4081, "town and industry cursors"),
	ICON(4082, 4086, 20, 20, "sign, landscaping and land generation buttons"),
	CURSOR(4087, 4089, "rocky area, desert and transmitter cursors"),
	{4090, 4125, PaintFence, 0, 0, 0, 0, "field fences: six kinds, SW and SE edges, level or rising"},
	{4126, 4296, PaintFields, 0, 0, 0, 0, "farm fields, nine growth stages of 19 slopes"},
	EMPTY(4297, 4492, "unused"),
	{4493, 4568, PaintSnow, 0, 0, 0, 0, "snow (desert in the sub-tropic climate), densities 0-3, 19 slopes"},
	EMPTY(4569, 4625, "unused"),
	{4626, 4626, PaintStreetObject, 0, 0, 0, 0, "roadside tree"},
	EMPTY(4627, 4747, "unused"),
	{4748, 4762, PaintEffect, 0, 0, 0, 0, "bubbles"},
	EMPTY(4763, 4789, "unused"),
	STRUCTURE(4790, 4790, 4, 10, "owned land flag"),
	CURSOR(4792, 4792, "buy land cursor"),
	EMPTY(4793, 4803, "unused"),
	{4804, 4833, PaintBackground, 0, 0, 0, 0, "high-score and end-of-game backgrounds, ten strips of 640 x 50 each"},
	EMPTY(4834, 4835, "unused"),
	{4836, 4842, PaintTitleLogo, 0, 0, 0, 0, "title logo pieces 4842, 4841, 4839, 4836 (used twice)"},
	EMPTY(4843, 4844, "unused"),
	{4845, 4881, PaintHeightStamp, 0, 0, 0, 0, "height stamps of the landscape generator"},
	{4882, 4889, PaintClimateIcon, 0, 0, 0, 0, "climate icons (temperate, sub-arctic, sub-tropical, toyland) and their pressed forms"},
	EMPTY(4890, 4895, "unused"),
	{4896, 5381, PaintSignal, 0, 0, 0, 0, "signals: entry, exit, combo; semaphores on both sides"},
	{5382, 5451, PaintCanal, 0, 0, 0, 0, "lock chambers 5387-5390, lock walls 5391-5438, canal banks 5439-5450"},
	{5452, 5525, PaintFoundation, 0, 0, 0, 0, "foundations of the four edge blocks"},
	{5530, 5584, PaintAutorail, 0, 0, 0, 0, "autorail highlight pieces fitted to their slopes (drawn 7 up); 5580-5584 unused"},
	EMPTY(5585, 5587, "unused"),
	{5588, 5623, PaintCatenary, 0, 0, 0, 0, "overhead wires flat and inclined, depot wires, pylons by position"},
	ICON(5624, 5627, 20, 20, "electrified rail buttons"),
	CURSOR(5628, 5631, "electrified rail cursors"),
	ICON(5632, 5632, 20, 22, "electrified rail tunnel button"),
	CURSOR(5633, 5633, "electrified rail tunnel cursor"),
	EMPTY(5634, 5637, "unused"),
	{5638, 5893, PaintTwoColourMap, 0, 0, 0, 0, "two-colour company recolour maps"},
	ICON(5894, 5897, 20, 20, "autorail buttons"),
	CURSOR(5898, 5902, "autorail, waypoint and canal cursors"),
	ICON(5903, 5904, 20, 20, "monorail and maglev depot buttons"),
	CURSOR(5905, 5906, "monorail and maglev depot cursors"),
	{5907, 5908, PaintTitleLogo, 0, 0, 0, 0, "title logo pieces 3 and 7"},
	STRUCTURE(5909, 5912, 16, 24, "waypoint building parts"),
	{5914, 5914, PaintWindowPart, 0, 0, 0, 0, "colour box"},
	ICON(5916, 5916, 20, 20, "rail convert button"),
	CURSOR(5917, 5917, "rail convert cursor"),
	ICON(5918, 5918, 20, 20, "monorail convert button"),
	CURSOR(5919, 5919, "monorail convert cursor"),
	ICON(5920, 5920, 20, 20, "maglev convert button"),
	CURSOR(5921, 5921, "maglev convert cursor"),
	{5923, 5923, PaintWindowPart, 0, 0, 0, 0, "small marker"},
	ICON(5948, 5948, 10, 19, "fast forward button"),
	{5949, 5950, PaintWindowPart, 0, 0, 0, 0, "pin box"},
	CURSOR(5951, 5951, "lock cursor"),
	ICON(5952, 5952, 20, 20, "water area button"),
	{5953, 5954, PaintWindowPart, 0, 0, 0, 0, "check box"},
	ICON(5955, 5955, 20, 20, "level land button"),
	CURSOR(5956, 5956, "level land cursor"),
	{5981, 5985, PaintWindowPart, 0, 0, 0, 0, "size grip and arrows"},
	ICON(5986, 5986, 16, 16, "clone train button"),
	CURSOR(5987, 5987, "clone train cursor"),
	ICON(5988, 5988, 10, 10, "home directory button"),
	ICON(5990, 6002, 20, 20, "depot sell and replace buttons"),
	ICON(6003, 6003, 16, 16, "clone road vehicle button"),
	CURSOR(6004, 6004, "clone road vehicle cursor"),
	ICON(6005, 6005, 16, 16, "clone ship button"),
	CURSOR(6006, 6006, "clone ship cursor"),
	ICON(6007, 6007, 16, 16, "clone aircraft button"),
	CURSOR(6008, 6008, "clone aircraft cursor"),
	ICON(6009, 6009, 12, 10, "shared vehicles button"),
	{6010, 6073, PaintAirport, 0, 0, 0, 0, "airport tiles of this system"},
	{EXT_ART_FIRST, EXT_ART_LAST, PaintExtensionArt, 0, 0, 0, 0, "in no base set: the sample extension's engine, coach, rotor and station parts"},
};

} // namespace

const CatalogueEntry *FindCatalogueEntry(uint32_t id)
{
	// A plain scan, which does not rely on the sorting. The result points into the constant table,
	// so it stays valid for the whole run and is not to be freed.
	for (const CatalogueEntry &e : CATALOGUE) {
		if (id >= e.first && id <= e.last) return &e;
	}
	return nullptr;
}

Drawn DrawSprite(uint32_t id, unsigned landscape)
{
	const CatalogueEntry *e = FindCatalogueEntry(id);
	if (e == nullptr) {
		static const CatalogueEntry NEUTRAL = {0, 0, PaintObjectPlaceholder, 8, 8, -4, -8, "unnamed"};
		return PaintObjectPlaceholder(NEUTRAL, id, landscape);
	}
	return e->paint(*e, id, landscape);
}

// Gives the same one-pixel transparent sprite as PaintEmpty, for a record that has no id to look
// up.
Drawn DrawUnusedRecord()
{
	return Real(Sprite());
}

} // namespace gfxgen

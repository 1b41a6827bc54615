/** @file viewport_test.cpp The sprite queue, the painter's sort, the landscape walk, labels and a rendered reference map. */
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/text.h"
#include "support/fake_sprites.h"
#include "support/pack_builder.h"
#include "window/main_gui.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/signs.h"
#include "world/station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace corvane_test;

namespace {

ParentSprite Box(int xmin, int ymin, int zmin, int sx, int sy, int sz)
{
	ParentSprite p{};
	p.xmin = xmin;
	p.ymin = ymin;
	p.xmax = xmin + sx - 1;
	p.ymax = ymin + sy - 1;
	p.zmin = (uint8)zmin;
	p.zmax = (uint8)(zmin + sz - 1);
	return p;
}

/** The order the sort gives, as indices of the boxes in queue order. */
std::vector<int> SortOrder(std::vector<ParentSprite> boxes)
{
	std::vector<ParentSprite *> list;
	for (auto &b : boxes)
		list.push_back(&b);
	list.push_back(nullptr);
	SortParentSprites(list.data());
	std::vector<int> order;
	for (size_t i = 0; i + 1 < list.size(); i++)
		order.push_back((int)(list[i] - boxes.data()));
	return order;
}

} // namespace

TEST(ViewportSort, PaintersOrder)
{
	struct Case {
		const char *what;
		std::vector<ParentSprite> boxes;
		std::vector<int> order;
	};
	const Case cases[] = {
	    {"separate, already in order", {Box(0, 0, 0, 16, 16, 8), Box(32, 32, 0, 16, 16, 8)}, {0, 1}},
	    {"the nearer one queued first goes behind", {Box(32, 32, 0, 16, 16, 8), Box(0, 0, 0, 16, 16, 8)}, {1, 0}},
	    /* Touching boxes (P.xmax = Q.xmin - 1) use the separation rule, not the sums. */
	    {"touching along x", {Box(16, 0, 0, 16, 16, 8), Box(0, 0, 0, 16, 16, 8)}, {1, 0}},
	    {"touching, Q in front", {Box(0, 0, 0, 16, 16, 8), Box(16, 0, 0, 16, 16, 8)}, {0, 1}},
	    {"stacked in z", {Box(0, 0, 8, 16, 16, 8), Box(0, 0, 0, 16, 16, 8)}, {1, 0}},
	    /* Overlapping in all three axes: the smaller sum of bounds first. */
	    {"overlapping, smaller sum queued second", {Box(4, 4, 0, 16, 16, 8), Box(2, 2, 0, 16, 16, 8)}, {1, 0}},
	    {"overlapping, equal sums keep their order", {Box(2, 4, 0, 16, 16, 8), Box(4, 2, 0, 16, 16, 8)}, {0, 1}},
	    {"three in reverse", {Box(64, 64, 0, 16, 16, 8), Box(32, 32, 0, 16, 16, 8), Box(0, 0, 0, 16, 16, 8)}, {2, 1, 0}},
	    {"unrelated boxes keep their order", {Box(0, 64, 0, 16, 16, 8), Box(64, 0, 0, 16, 16, 8)}, {0, 1}},
	};
	for (const Case &c : cases)
		EXPECT_EQ(SortOrder(c.boxes), c.order) << c.what;
}

namespace {

/** A memory screen, a viewport over it and a few test sprites. */
class ViewportDraw : public ::testing::Test {
  protected:
	static constexpr int W = 256, H = 192;
	std::vector<uint8> screen;
	DrawPixelInfo saved_screen = _screen;
	DrawPixelInfo *saved_target = _target_dpi;
	const TileTypeHandlers *saved_handlers[16];
	std::unique_ptr<FakeSprites> sprites = std::make_unique<FakeSprites>();
	MapViewport vp{};

	void SetUp() override
	{
		std::copy(std::begin(_tile_type_handlers), std::end(_tile_type_handlers), saved_handlers);
		screen.assign(W * H, 0);
		_screen = DrawPixelInfo{screen.data(), 0, 0, W, H, W, 0};
		_target_dpi = &_screen;
		CreateMapArrays(64, 64);
		ResetLandscape();
		vp = MakeViewport(0, 0, W, H, 0, 0, 0);
	}
	void TearDown() override
	{
		std::copy(std::begin(saved_handlers), std::end(saved_handlers), _tile_type_handlers);
		_screen = saved_screen;
		_target_dpi = saved_target;
		sprites.reset();
		/* Some tests load a pack of a few label strings; the tests after them read the game's own. */
		LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
	}

	static MapViewport MakeViewport(int left, int top, int w, int h, int vleft, int vtop, int zoom)
	{
		MapViewport v{};
		v.left = left;
		v.top = top;
		v.width = w;
		v.height = h;
		v.virtual_left = vleft;
		v.virtual_top = vtop;
		v.virtual_width = w << zoom;
		v.virtual_height = h << zoom;
		v.zoom = (uint16)zoom;
		return v;
	}

	uint8 Px(int x, int y) const { return screen[y * W + x]; }

	/** Leaves the land out, so that only labels are drawn. */
	void DrawNoTiles()
	{
		static TileTypeHandlers none_void, none_clear;
		none_void = *_tile_type_handlers[MP_VOID];
		none_void.draw_tile = [](TileContext *) {};
		none_clear = *_tile_type_handlers[MP_CLEAR];
		none_clear.draw_tile = [](TileContext *) {};
		_tile_type_handlers[MP_VOID] = &none_void;
		_tile_type_handlers[MP_CLEAR] = &none_clear;
	}
};

/** Draw procedures that record what the walk visits. */
struct Visit {
	int x, y;
	TileIndex tile;
	uint tileh, z;
	bool is_void;
	DrawPixelInfo area;
};
std::vector<Visit> _visits;

void RecordTile(TileContext *ti)
{
	_visits.push_back({ti->x, ti->y, ti->tile, ti->tileh, ti->z, false, _viewport_drawer->dpi});
}
void RecordVoid(TileContext *ti)
{
	_visits.push_back({ti->x, ti->y, ti->tile, ti->tileh, ti->z, true, _viewport_drawer->dpi});
}

const TileTypeHandlers *RecordingHandlers(bool is_void)
{
	static TileTypeHandlers land, vd;
	land = *_tile_type_handlers[MP_CLEAR];
	land.draw_tile = RecordTile;
	vd = *_tile_type_handlers[MP_VOID];
	vd.draw_tile = RecordVoid;
	return is_void ? &vd : &land;
}

} // namespace

TEST_F(ViewportDraw, LandscapeWalkReachesTheEdgesAtEveryZoom)
{
	_tile_type_handlers[MP_CLEAR] = RecordingHandlers(false);
	_tile_type_handlers[MP_VOID] = RecordingHandlers(true);
	/* Raise a block of tiles to the top: raised diamonds show higher on the screen. */
	for (uint y = 20; y < 30; y++) {
		for (uint x = 20; x < 30; x++)
			SetTileHeight(TileXY(x, y), 15);
	}

	struct Area {
		int left, top, width, height;
	};
	const Area areas[] = {{0, 0, 256, 192},       {-300, -100, 128, 64}, {123, 457, 97, 33},
	                      {-1000, 700, 400, 300}, {5, 5, 1, 1},          {-640, 300, 2560, 1920}};
	for (int zoom = 0; zoom <= 2; zoom++) {
		for (const Area &a : areas) {
			_visits.clear();
			int s = 1 << zoom;
			int left = a.left * s, top = a.top * s, width = a.width * s, height = a.height * s;
			ViewportDoDraw(&vp, left, top, left + width, top + height);
			std::set<std::pair<int, int>> seen;
			for (const Visit &v : _visits)
				seen.insert({v.x, v.y});
			/* Every tile point whose diamond (raised by its height) meets the area must have been visited. */
			for (int ty = -40; ty < 120; ty++) {
				for (int tx = -40; tx < 120; tx++) {
					int x = tx * 16, y = ty * 16;
					int z = 0;
					bool inside = tx >= 0 && ty >= 0 && tx < 63 && ty < 63;
					if (inside) z = (int)GetTileTopZ(TileXY(tx, ty));
					int vx = 2 * (y - x), vy = x + y;
					bool meets = vx + 32 > left && vx - 32 < left + width && vy + 32 > top && vy - z < top + height;
					if (meets) {
						EXPECT_TRUE(seen.count({x, y}))
						    << "zoom " << zoom << " area " << a.left << "," << a.top << " tile " << tx << "," << ty;
					}
				}
			}
		}
	}
	/* Points off the map reach the void procedure with tile 0, slope 0 and height 0. */
	_visits.clear();
	ViewportDoDraw(&vp, -2000, -200, -1800, 0);
	ASSERT_FALSE(_visits.empty());
	for (const Visit &v : _visits) {
		EXPECT_TRUE(v.is_void);
		EXPECT_EQ(v.tile, 0u);
		EXPECT_EQ(v.tileh, 0u);
		EXPECT_EQ(v.z, 0u);
	}
	/* The last row and column of the map are drawn as void tiles too. */
	_visits.clear();
	int x = 63 * 16, y = 10 * 16;
	ViewportDoDraw(&vp, 2 * (y - x) - 4, x + y + 8, 2 * (y - x) + 4, x + y + 12);
	bool found = false;
	for (const Visit &v : _visits) {
		if (v.x == x && v.y == y) {
			found = true;
			EXPECT_TRUE(v.is_void);
		}
	}
	EXPECT_TRUE(found);
}

TEST_F(ViewportDraw, BigAreasAreDrawnInPieces)
{
	_tile_type_handlers[MP_CLEAR] = RecordingHandlers(false);
	_tile_type_handlers[MP_VOID] = RecordingHandlers(true);
	struct Case {
		int w, h, zoom;
		size_t pieces;
	};
	/* A piece may hold 180000 virtual pixels: 400 x 450 exactly fits, 450 x 450 is split once. */
	const Case cases[] = {{400, 400, 0, 1}, {400, 450, 0, 1}, {450, 450, 0, 2}, {640, 480, 0, 2}, {640, 480, 2, 32}, {640, 480, 1, 8}};
	for (const Case &c : cases) {
		MapViewport v = MakeViewport(0, 0, c.w, c.h, 0, 0, c.zoom);
		std::vector<uint8> big((size_t)c.w * c.h);
		DrawPixelInfo area{big.data(), 0, 0, c.w, c.h, c.w, 0};
		_target_dpi = &area;
		_visits.clear();
		DrawViewportArea(&v, 0, 0, c.w, c.h);
		std::set<std::tuple<int, int, int, int>> pieces;
		int64 total = 0;
		for (const Visit &vi : _visits) {
			if (pieces.insert({vi.area.left, vi.area.top, vi.area.width, vi.area.height}).second) {
				total += (int64)vi.area.width * vi.area.height;
				EXPECT_LE((int64)vi.area.width * vi.area.height, MAX_VIEWPORT_PIECE);
			}
		}
		EXPECT_EQ(pieces.size(), c.pieces) << c.w << "x" << c.h << " zoom " << c.zoom;
		EXPECT_EQ(total, ((int64)c.w * c.h) << (2 * c.zoom));
	}
	_target_dpi = &_screen;
}

TEST_F(ViewportDraw, SpriteGroupsMakeChildrenAndDropUnseenOnes)
{
	sprites->AddBlock(100, 4, 4, 5);
	sprites->AddBlock(101, 4, 4, 6);
	sprites->AddBlock(102, 4, 4, 7);
	sprites->AddBlock(103, 2, 2, 9);
	struct Proc {
		static void Draw(TileContext *ti)
		{
			if (ti->x != 160 || ti->y != 160) return;
			BeginSpriteGroup();
			AddSortableSpriteToDraw(100, 160, 160, 16, 16, 8, 0); // the group's parent
			AddSortableSpriteToDraw(101, 160, 170, 4, 4, 4, 0);   // a child
			AddSortableSpriteToDraw(102, 400, 100, 4, 4, 4, 0);   // far outside: dropped
			FinishSpriteGroup();
			AddChildSpriteScreen(103, 1, 1);
			AddSortableSpriteToDraw(SPR_VOID | MAX_SPRITES, 0, 0, 1, 1, 1, 0); // beyond the table: dropped
			AddChildSpriteScreen(MAX_SPRITES, 0, 0);
		}
	};
	TileTypeHandlers h = *_tile_type_handlers[MP_CLEAR];
	h.draw_tile = Proc::Draw;
	_tile_type_handlers[MP_CLEAR] = &h;
	TileTypeHandlers v = *_tile_type_handlers[MP_VOID];
	v.draw_tile = [](TileContext *) {};
	_tile_type_handlers[MP_VOID] = &v;

	/* The tile at (160, 160) projects to virtual (0, 320). */
	MapViewport view = MakeViewport(0, 0, W, H, -128, 256, 0);
	ViewportDoDraw(&view, -128, 256, 128, 448);
	/* Parent at (128 + 0, 320 - 256), child 101 at vx 2 * (170 - 160) = 20 further right, y 330. */
	EXPECT_EQ(Px(128, 64), 5);
	EXPECT_EQ(Px(148, 74), 6);
	EXPECT_EQ(Px(129, 65), 9); // the screen child follows the group's children
	for (uint8 p : screen)
		EXPECT_NE(p, 7);
}

TEST_F(ViewportDraw, SignLabelsFollowTheirOptionAlsoOnTheTitleScreen)
{
	DrawNoTiles();

	PackSpec pack;
	pack.Set(0x2807, "sign");
	pack.Set(0x2005, "s");
	ASSERT_TRUE(LoadPackBytes(BuildPack(pack)));
	ASSERT_TRUE(GrowPoolToIndex(&_Sign_pool, 0));
	Sign *si = GetPoolItem<Sign>(&_Sign_pool, 0);
	si->text = 0x2807;
	si->owner = OWNER_NONE;
	si->label = ViewportSign{40, 30, 20, 12};
	/* Edges and face in one colour, so the whole frame shows it. */
	uint8 saved_ramp[8];
	memcpy(saved_ramp, _colour_ramps[14], 8);
	memset(_colour_ramps[14], 0x77, 8);
	uint8 saved_opt = _display_opt;
	uint8 saved_mode = _play_mode;

	struct Case {
		uint8 opt;
		uint8 mode;
		int zoom;
		bool shown;
	};
	const Case cases[] = {
	    {1 << DO_SHOW_SIGNS, PM_TITLE, 0, true},
	    {1 << DO_SHOW_SIGNS, PM_NORMAL, 1, true},
	    {1 << DO_SHOW_SIGNS, PM_NORMAL, 2, true},
	    {0, PM_NORMAL, 0, false},
	    {(1 << DO_SHOW_TOWN_NAMES) | (1 << DO_SHOW_STATION_NAMES), PM_TITLE, 0, false},
	};
	for (const Case &k : cases) {
		_display_opt = k.opt;
		_play_mode = k.mode;
		std::fill(screen.begin(), screen.end(), 0);
		MapViewport view = MakeViewport(0, 0, W, H, 0, 0, k.zoom);
		ViewportDoDraw(&view, 0, 0, W << k.zoom, H << k.zoom);
		bool boxed = std::count(screen.begin(), screen.end(), 0x77) > 0;
		EXPECT_EQ(boxed, k.shown) << (int)k.opt << " mode " << (int)k.mode << " zoom " << k.zoom;
		if (k.shown) {
			EXPECT_EQ(Px((41 >> k.zoom) - 1 + 1, (31 >> k.zoom) - (k.zoom == 2 ? 2 : 1) + 1), 0x77);
		}
	}
	si->text = 0;
	ReleasePoolBlocks(&_Sign_pool);
	memcpy(_colour_ramps[14], saved_ramp, 8);
	_display_opt = saved_opt;
	_play_mode = saved_mode;
}

/* At zoom 1 a label is queued for a piece of the view that only its frame's left or top edge reaches: the piece is
 * widened by two virtual pixels to the right and below. */
TEST_F(ViewportDraw, ZoomOneLabelsReachPiecesThroughTheirMargin)
{
	DrawNoTiles();
	PackSpec pack;
	pack.Set(0x2807, "sign");
	pack.Set(0x2005, "s");
	ASSERT_TRUE(LoadPackBytes(BuildPack(pack)));
	ASSERT_TRUE(GrowPoolToIndex(&_Sign_pool, 0));
	Sign *si = GetPoolItem<Sign>(&_Sign_pool, 0);
	si->text = 0x2807;
	si->owner = OWNER_NONE;
	si->label = ViewportSign{40, 30, 20, 12};
	uint8 saved_ramp[8];
	memcpy(saved_ramp, _colour_ramps[14], 8);
	memset(_colour_ramps[14], 0x77, 8);
	uint8 saved_opt = _display_opt;
	_display_opt = 1 << DO_SHOW_SIGNS;

	/* The frame's left edge is screen column (41 >> 1) - 1 = 19, its top edge row (31 >> 1) - 1 = 14. */
	MapViewport view = MakeViewport(0, 0, W, H, 0, 0, 1);
	std::fill(screen.begin(), screen.end(), 0);
	ViewportDoDraw(&view, 0, 0, 40, H << 1); // ends where the label's box begins
	EXPECT_EQ(Px(19, 20), 0x77) << "the left edge, inside the piece";
	EXPECT_EQ(Px(20, 20), 0) << "nothing beyond the piece";
	std::fill(screen.begin(), screen.end(), 0);
	ViewportDoDraw(&view, 0, 0, W << 1, 30); // ends where the label's box begins
	EXPECT_EQ(Px(25, 14), 0x77) << "the top edge, inside the piece";
	EXPECT_EQ(Px(25, 15), 0) << "nothing below the piece";

	si->text = 0;
	ReleasePoolBlocks(&_Sign_pool);
	memcpy(_colour_ramps[14], saved_ramp, 8);
	_display_opt = saved_opt;
}

TEST_F(ViewportDraw, WindowPaintStaysInsideTheViewport)
{
	sprites->AddBlock(SPR_FLAT_GRASS_TILE, 64, 32, 6, -32, 0);
	sprites->AddBlock(SPR_VOID, 64, 32, 6, -32, 0);
	GuiWindow w{};
	w.left = 20;
	w.top = 10;
	MapViewport view = MakeViewport(30, 20, 40, 30, 0, 0, 1);
	w.viewport = &view;
	/* The window's own area: coordinates relative to the window, pixels at its corner. */
	DrawPixelInfo area{screen.data() + 10 * W + 20, 0, 0, 100, 100, W, 0};
	_target_dpi = &area;
	PaintWindowViewport(&w);
	_target_dpi = &_screen;
	EXPECT_EQ(area.left, 0);
	EXPECT_EQ(area.top, 0);
	for (int y = 0; y < H; y++) {
		for (int x = 0; x < W; x++) {
			bool inside = x >= 30 && x < 70 && y >= 20 && y < 50;
			if (!inside) {
				ASSERT_EQ(Px(x, y), 0) << x << "," << y;
			}
		}
	}
	EXPECT_EQ(Px(30, 20), 6);
	EXPECT_EQ(Px(69, 49), 6);
}

TEST_F(ViewportDraw, TownAndStationLabels)
{
	DrawNoTiles();
	/* 'T' is a 3 x 1 glyph, so a label's text shows as a run of letter pixels whose length counts its glyphs. */
	sprites->AddBlock(GetFontBase(FONT_NORMAL) + 'T' - 32, 3, 1, 1);
	ResetGlyphMap();

	PackSpec pack;
	pack.Set(0x2001, "TTT"); // with population
	pack.Set(0x2002, "T");
	pack.Set(0x2003, "TT");
	pack.Set(0x2004, "TTTT");
	pack.Set(0x3037, "TTTTT");
	pack.Set(0x3038, "TTTTTT");
	ASSERT_TRUE(LoadPackBytes(BuildPack(pack)));

	ASSERT_TRUE(GrowPoolToIndex(&_Town_pool, 0));
	Town *town = GetTown(0);
	town->xy = 100;
	town->label = ViewportSign{40, 30, 20, 12};
	ASSERT_TRUE(GrowPoolToIndex(&_Station_pool, 2));
	Station *st[3] = {GetStation(0), GetStation(1), GetStation(2)};
	const ViewportSign station_signs[3] = {{20, 100, 30, 20}, {100, 100, 30, 20}, {180, 100, 30, 20}};
	for (int i = 0; i < 3; i++) {
		st[i]->base_tile = 200 + i;
		st[i]->label = station_signs[i];
	}
	st[0]->owner = 1; // a company's station with facilities: its colour
	st[0]->parts = 1;
	st[1]->owner = 1; // no parts left: grey
	st[1]->parts = 0;
	st[2]->owner = OWNER_NONE;
	st[2]->parts = 1;

	/* Edges and face of each ramp in one colour, so the whole frame shows it. */
	uint8 saved_ramps[2][8];
	memcpy(saved_ramps[0], _colour_ramps[14], 8);
	memcpy(saved_ramps[1], _colour_ramps[3], 8);
	uint8 saved_colour = _company_colours[1];
	memset(_colour_ramps[14], 0x77, 8);
	memset(_colour_ramps[3], 0x66, 8);
	_company_colours[1] = 3;
	const uint8 saved_opt = _display_opt, saved_mode = _play_mode;
	const bool saved_population = _patch_settings.population_in_label;
	_display_opt = (1 << DO_SHOW_TOWN_NAMES) | (1 << DO_SHOW_STATION_NAMES);

	/* The length of the run of text pixels (colour 16 draws letters in 215) starting at (x, y). */
	auto run = [&](int x, int y) {
		int n = 0;
		while (x + n < W && Px(x + n, y) == 215)
			n++;
		return n;
	};
	auto draw = [&](uint8 mode, int zoom) {
		_play_mode = mode;
		std::fill(screen.begin(), screen.end(), 0);
		MapViewport view = MakeViewport(0, 0, W, H, 0, 0, zoom);
		ViewportDoDraw(&view, 0, 0, W << zoom, H << zoom);
	};

	_patch_settings.population_in_label = true;
	draw(PM_NORMAL, 0);
	EXPECT_EQ(run(41, 31), 9);    // the town at (left + 1, top + 1), with its population
	EXPECT_EQ(Px(20, 100), 0x66); // the corners of the stations' frames
	EXPECT_EQ(Px(100, 100), 0x77);
	EXPECT_EQ(Px(180, 100), 0x77);
	EXPECT_EQ(run(21, 101), 15);

	_patch_settings.population_in_label = false;
	draw(PM_NORMAL, 1);
	EXPECT_EQ(run(20, 15), 3); // (41, 31) >> 1
	EXPECT_EQ(run(10, 50), 15);

	/* Far out the town shows two small labels and the station its small-font string. */
	draw(PM_NORMAL, 2);
	EXPECT_EQ(run(11, 7), 6);  // 0x2003 at (left + 5, top + 1)
	EXPECT_EQ(run(10, 6), 12); // 0x2004 at (left + 1, top - 3)
	EXPECT_EQ(run(5, 23), 18); // 0x3038, drawn 2 higher as a small-font label
	EXPECT_EQ(Px(5, 25), 0x66);

	/* On the title screen neither is shown. */
	draw(PM_TITLE, 0);
	EXPECT_EQ(std::count(screen.begin(), screen.end(), 215), 0);
	EXPECT_EQ(std::count(screen.begin(), screen.end(), 0x66), 0);

	town->xy = 0;
	for (Station *s : st)
		s->base_tile = 0;
	ReleasePoolBlocks(&_Town_pool);
	ReleasePoolBlocks(&_Station_pool);
	memcpy(_colour_ramps[14], saved_ramps[0], 8);
	memcpy(_colour_ramps[3], saved_ramps[1], 8);
	_company_colours[1] = saved_colour;
	_display_opt = saved_opt;
	_play_mode = saved_mode;
	_patch_settings.population_in_label = saved_population;
}

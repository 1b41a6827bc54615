/** @file smallmap_gui_test.cpp The small map: the colour of every kind of tile in the six modes, the legends, drawing into
 * a guarded buffer, the scroll limits, and the window's clicks, drags, centring and marker against worked numbers. */
#include "gui_fixture.h"

#include "gui/gui.h"
#include "gui/smallmap_gui.h"

#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gfx/text.h"
#include "support/scenario.h"
#include "vehicle/vehicle.h"
#include "window/main_gui.h"
#include "world/station_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace gui_test;

namespace {

/** Raw map bytes of one tile, as a savegame may hold them. */
struct RawTile {
	uint8 type, height, m1;
	uint16 m2;
	uint8 m5;
};

void Put(TileIndex t, const RawTile &r)
{
	_m[t].type_and_height = (uint8)(r.type << 4 | r.height);
	_m[t].m1 = r.m1;
	_m[t].m2 = r.m2;
	_m[t].m5 = r.m5;
}

class MiniMapColours : public ::testing::Test {
  protected:
	corvane_test::Scenario s;
	void SetUp() override
	{
		_opt.landscape = LT_TEMPERATE;
		for (Owner p = 0; p < MAX_PLAYERS; p++)
			GetPlayer(p)->active = false;
	}
};

constexpr uint32 OWNER0 = 0x11223344; // what owner colour 0 holds in the table below

} // namespace

/* Every kind of tile in the six modes: ways keep the ground at the outer pixels, tunnels and bridges count as the way
 * they carry (by different bits), damaged bytes draw black. */
TEST_F(MiniMapColours, EveryTileKindInEveryMode)
{
	struct Case {
		const char *what;
		RawTile tile;
		std::array<uint32, 6> colours; // contours, vehicles, industries, routes, vegetation, owners
	};
	const uint8 N = OWNER_NONE;
	const Case cases[] = {
	    {"grass", {MP_CLEAR, 3, N, 0, 3}, {0x5B5C5B5C, 0x54545454, 0x54545454, 0x54545454, 0x54545454, 0x54545454}},
	    {"thin grass", {MP_CLEAR, 15, N, 0, 1}, {0x27272727, 0x54545454, 0x54545454, 0x54545454, 0x37373737, 0x54545454}},
	    {"rail", {MP_RAILWAY, 0, 0, 0, 0}, {0x5A0A0A5A, 0x54D7D754, 0x54D7D754, 0x540A0A54, 0x54D7D754, OWNER0}},
	    {"road", {MP_STREET, 0, N, 0, 0}, {0x5AD7D75A, 0x54D7D754, 0x54D7D754, 0x54D7D754, 0x54D7D754, 0x54545454}},
	    {"house, whatever its owner byte",
	     {MP_HOUSE, 0, 0, 0, 0},
	     {0x5AB5B55A, 0x54B5B554, 0x54B5B554, 0x54B5B554, 0x54B5B554, 0xB4B4B4B4}},
	    {"trees on grass", {MP_TREES, 0, N, 0x00, 0}, {0x5A5A5A5A, 0x54545454, 0x54545454, 0x54545454, 0x54575754, 0x54545454}},
	    {"rail station", {MP_STATION, 0, 0, 0, 0}, {0x98989898, 0x54D7D754, 0x54D7D754, 0x56565656, 0x54D7D754, OWNER0}},
	    {"sea", {MP_WATERWAY, 0, OWNER_SEA, 0, 0}, {0xCACACACA, 0xCACACACA, 0xCACACACA, 0xCACACACA, 0xCACACACA, 0xCACACACA}},
	    {"forest", {MP_INDUSTRY, 0, 0, 0, 16}, {0xB5B5B5B5, 0xB5B5B5B5, 0x56565656, 0xB5B5B5B5, 0xD0D0D0D0, 0x20202020}},
	    {"mine", {MP_INDUSTRY, 0, 0, 0, 0}, {0xB5B5B5B5, 0xB5B5B5B5, 0xD7D7D7D7, 0xB5B5B5B5, 0xB5B5B5B5, 0x20202020}},
	    {"last industry graphics", {MP_INDUSTRY, 0, 0, 0, 174}, {0xB5B5B5B5, 0xB5B5B5B5, 0x0F0F0F0F, 0xB5B5B5B5, 0xB5B5B5B5, 0x20202020}},
	    {"industry graphics beyond the table",
	     {MP_INDUSTRY, 0, 0, 0, 175},
	     {0xB5B5B5B5, 0xB5B5B5B5, 0, 0xB5B5B5B5, 0xB5B5B5B5, 0x20202020}},
	    {"rail tunnel", {MP_TUNNELBRIDGE, 0, 0, 0, 0x02}, {0x5A0A0A5A, 0x54D7D754, 0x54D7D754, 0x540A0A54, 0x54D7D754, OWNER0}},
	    {"road tunnel", {MP_TUNNELBRIDGE, 0, N, 0, 0x04}, {0x5AD7D75A, 0x54D7D754, 0x54D7D754, 0x54D7D754, 0x54D7D754, 0x54545454}},
	    {"rail bridge", {MP_TUNNELBRIDGE, 0, 0, 0, 0x88}, {0x5A0A0A5A, 0x54D7D754, 0x54D7D754, 0x540A0A54, 0x54D7D754, OWNER0}},
	    {"road bridge", {MP_TUNNELBRIDGE, 0, N, 0, 0x82}, {0x5AD7D75A, 0x54D7D754, 0x54D7D754, 0x54D7D754, 0x54D7D754, 0x54545454}},
	    {"bridge of another way",
	     {MP_TUNNELBRIDGE, 0, N, 0, 0x84},
	     {0xCACACACA, 0xCACACACA, 0xCACACACA, 0xCACACACA, 0xCACACACA, 0x54545454}},
	    {"unmovable", {MP_UNMOVABLE, 0, N, 0, 0}, {0x5AB5B55A, 0x54B5B554, 0x54B5B554, 0x54B5B554, 0x54B5B554, 0x54545454}},
	    {"tile type 11", {11, 0, N, 0, 0}, {0x5A0A0A5A, 0x54D7D754, 0x54D7D754, 0x540A0A54, 0x54D7D754, 0x54545454}},
	    {"tile type 12", {12, 0, N, 0, 0}, {0, 0, 0, 0, 0, 0x54545454}},
	    {"owner byte beyond the table", {MP_CLEAR, 0, 19, 0, 3}, {0x5A5A5A5A, 0x54545454, 0x54545454, 0x54545454, 0x54545454, 0}},
	};
	SetMiniMapOwnerColours();
	_minimap_owner_colours[0] = OWNER0;
	const TileIndex t = s.Tile(10, 10);
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Put(t, c.tile);
		for (uint mode = 0; mode < NUM_MINIMAP_MODES; mode++)
			EXPECT_EQ(_minimap_pixel_procs[mode](t), c.colours[mode]) << std::hex << "mode " << mode;
	}
}

/* Clear ground kinds, trees by their ground and climate, and each kind of station in the routes mode. */
TEST_F(MiniMapColours, GroundsClimatesAndStationKinds)
{
	const TileIndex t = s.Tile(5, 7);
	const uint32 kinds[8] = {0x54545454, 0x52525252, 0x0A0A0A0A, 0x25252525, 0x98989898, 0xC2C2C2C2, 0x54545454, 0x54545454};
	for (uint kind = 0; kind < 8; kind++) {
		Put(t, {MP_CLEAR, 0, OWNER_NONE, 0, (uint8)(kind << 2 | 3)});
		EXPECT_EQ(MiniMapPixelsVegetation(t), kinds[kind]) << "ground kind " << kind;
	}

	struct Trees {
		uint landscape;
		uint16 m2;
		uint32 colour;
	};
	const Trees trees[] = {
	    {LT_TEMPERATE, 0x20, 0xC25757C2}, {LT_ARCTIC, 0x20, 0x98575798}, {LT_TROPIC, 0x20, 0xC25757C2},
	    {LT_ARCTIC, 0x10, 0x54575754},    {LT_ARCTIC, 0x30, 0x54575754}, {LT_ARCTIC, 0xCF, 0x54575754},
	};
	for (const Trees &c : trees) {
		_opt.landscape = (uint8)c.landscape;
		Put(t, {MP_TREES, 0, OWNER_NONE, c.m2, 0});
		EXPECT_EQ(MiniMapPixelsVegetation(t), c.colour) << "climate " << c.landscape << " m2 " << c.m2;
	}

	struct Station {
		uint8 gfx;
		uint32 colour;
	};
	const Station stations[] = {
	    {7, 0x56565656},
	    {8, 0xB8B8B8B8},
	    {GFX_TRUCK_BASE, 0xC2C2C2C2},
	    {GFX_BUS_BASE, 0xBFBFBFBF},
	    {GFX_OILRIG, 0xFFFFFFFF},
	    {GFX_DOCK_BASE, 0x98989898},
	    {GFX_BUOY, 0xFFFFFFFF},
	    {GFX_BUOY + 1, 0xB8B8B8B8},
	    {NUM_STATION_GFX, 0}, // no station tile holds it
	};
	for (const Station &c : stations) {
		Put(t, {MP_STATION, 0, 0, 0, c.gfx});
		EXPECT_EQ(MiniMapPixelsRoutes(t), c.colour) << "station graphics " << (int)c.gfx;
	}
}

/* Owner colours come from the companies' colour ramps at each fill; a company that is gone keeps its last colour. */
TEST_F(MiniMapColours, OwnerColoursFollowActiveCompanies)
{
	_colour_ramps[6][5] = 0x9A;
	_colour_ramps[9][5] = 0x7B;
	GetPlayer(2)->active = true;
	_company_colours[2] = 6;
	_minimap_owner_colours[3] = 0x12345678;
	SetMiniMapOwnerColours();
	EXPECT_EQ(_minimap_owner_colours[2], 0x9A9A9A9Au);
	EXPECT_EQ(_minimap_owner_colours[3], 0x12345678u) << "an inactive company keeps what it had";
	EXPECT_EQ(_minimap_owner_colours[OWNER_TOWN], 0xB4B4B4B4u);
	EXPECT_EQ(_minimap_owner_colours[OWNER_NONE], 0x54545454u);
	EXPECT_EQ(_minimap_owner_colours[OWNER_SEA], 0xCACACACAu);
	EXPECT_EQ(_minimap_owner_colours[OWNER_END], 0x20202020u);

	_company_colours[2] = 9;
	SetMiniMapOwnerColours();
	EXPECT_EQ(_minimap_owner_colours[2], 0x7B7B7B7Bu) << "a new colour shows at the next fill";
	GetPlayer(2)->active = false;
	_company_colours[2] = 6;
	SetMiniMapOwnerColours();
	EXPECT_EQ(_minimap_owner_colours[2], 0x7B7B7B7Bu) << "the company is gone: its tiles keep its last colour";
}

/* Each climate's industry legend lists the colour of every industry that climate has, and an entry's text names one of
 * the industries drawn in its colour there. */
TEST_F(MiniMapColours, IndustryLegendsCoverTheirClimates)
{
	static corvane_test::ScopedDataDir data{CORVANE_GAME_DIR "/data"};
	static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
	ASSERT_TRUE(pack_loaded);
	auto text = [](StringId id) {
		char buf[256];
		GetString(buf, id, lastof(buf));
		return std::string(buf);
	};
	const TileIndex t = s.Tile(3, 3);
	for (uint climate = 0; climate < 4; climate++) {
		SCOPED_TRACE(::testing::Message() << "climate " << climate);
		const MiniMapLegendEntry *legend = GetMiniMapLegend(MINIMAP_INDUSTRIES, climate);
		EXPECT_EQ(legend, _minimap_legends[6 + climate]);
		/* Colour -> names of the climate's industries drawn in it. */
		std::vector<std::pair<uint8, std::string>> drawn;
		for (uint type = 0; type < NUM_INDUSTRY_TYPES; type++) {
			const IndustrySpec *spec = GetIndustrySpec(type);
			if (!(spec->climate_availability & (1 << climate))) continue;
			for (uint l = 0; l < spec->num_table; l++) {
				for (const IndustryTileTable *it = spec->table[l]; it->dx != -128; it++) {
					if (it->gfx == INDUSTRY_WATER_RING) continue;
					Put(t, {MP_INDUSTRY, 0, 0, 0, it->gfx});
					drawn.emplace_back((uint8)MiniMapPixelsIndustries(t), text(spec->name));
				}
			}
		}
		std::set<uint8> listed;
		for (const MiniMapLegendEntry *le = legend; le->string != 0xFFFF; le++) {
			listed.insert(le->colour);
			std::vector<std::string> names;
			for (const auto &[colour, name] : drawn)
				if (colour == le->colour) names.push_back(name);
			if (names.empty()) continue; // the colour of an industry another climate has
			const std::string entry = text(le->string);
			EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string &n) { return entry.find(n) != std::string::npos; }))
			    << "\"" << entry << "\" for colour " << std::hex << (int)le->colour << " names none of " << names.front();
		}
		for (const auto &[colour, name] : drawn)
			EXPECT_TRUE(listed.count(colour)) << name << " is drawn in " << std::hex << (int)colour << ", which the legend lacks";
	}
	EXPECT_EQ(GetMiniMapLegend(MINIMAP_OWNERS, LT_ARCTIC), _minimap_legends[5]);
}

namespace {

/** A draw area with a guard band of 0xEE all round it. */
struct GuardedArea {
	static constexpr int G = 8;
	int w, h;
	std::vector<uint8> buf;
	DrawPixelInfo dpi;
	GuardedArea(int width, int height) : w(width), h(height), buf((size_t)((width + 2 * G) * (height + 2 * G)), 0xEE)
	{
		for (int y = 0; y < h; y++)
			memset(&buf[(size_t)((y + G) * (w + 2 * G) + G)], 0, (size_t)w);
		dpi = DrawPixelInfo{&buf[(size_t)(G * (w + 2 * G) + G)], 0, 0, w, h, w + 2 * G, 0};
	}
	uint8 At(int x, int y) const { return buf[(size_t)((y + G) * (w + 2 * G) + x + G)]; }
	/** Bytes of the guard band that changed. */
	int GuardDamage() const
	{
		int n = 0;
		for (int y = -G; y < h + G; y++)
			for (int x = -G; x < w + G; x++)
				if ((x < 0 || y < 0 || x >= w || y >= h) && At(x, y) != 0xEE) n++;
		return n;
	}
};

/** A colour that tells the tile and the pixel: byte i is 0x40 i + 8 (x % 8) + y % 8. */
uint32 TileMark(TileIndex t)
{
	uint32 c = 0;
	for (uint i = 0; i < 4; i++)
		c |= (0x40 * i + 8 * (TileX(t) % 8) + TileY(t) % 8) << (8 * i);
	return c;
}
uint8 Mark(uint x, uint y, uint pixel)
{
	return (uint8)(0x40 * pixel + 8 * (x % 8) + y % 8);
}

} // namespace

/* Tiles go four pixels each into rows X + Y from column 2 (Y - X) - subscroll - 4; the groups cut at the area's edges
 * keep only the pixels inside, nothing lands in the guard band, and the map's void border stays black. */
TEST_F(MiniMapColours, TilesIntoAGuardedArea)
{
	GuardedArea a(10, 6);
	DrawMiniMapTiles(&a.dpi, {16 * 20, 16 * 4, 0}, TileMark);
	EXPECT_EQ(a.GuardDamage(), 0);
	/* Row 2: tile (20, 6) from column 0, tile (19, 7) from 4, tile (18, 8) cut after 2 pixels at 8. */
	EXPECT_EQ(a.At(0, 2), Mark(20, 6, 0));
	EXPECT_EQ(a.At(3, 2), Mark(20, 6, 3));
	EXPECT_EQ(a.At(4, 2), Mark(19, 7, 0));
	EXPECT_EQ(a.At(9, 2), Mark(18, 8, 1));
	/* Row 3: tile (20, 6)'s neighbour (21, 6) shows its last two pixels at columns 0-1. */
	EXPECT_EQ(a.At(0, 3), Mark(21, 6, 2));
	EXPECT_EQ(a.At(1, 3), Mark(21, 6, 3));
	EXPECT_EQ(a.At(2, 3), Mark(20, 7, 0));

	/* Shifted by the subscroll: one pixel of the group is left of the area. */
	GuardedArea b(10, 6);
	DrawMiniMapTiles(&b.dpi, {16 * 20, 16 * 4, 1}, TileMark);
	EXPECT_EQ(b.GuardDamage(), 0);
	EXPECT_EQ(b.At(0, 2), Mark(20, 6, 1));
	EXPECT_EQ(b.At(2, 2), Mark(20, 6, 3));
	EXPECT_EQ(b.At(3, 2), Mark(19, 7, 0));

	/* A clipped area (its left and top inside the map area) draws the same pixels as the whole one. */
	GuardedArea c(6, 3);
	c.dpi.left = 4;
	c.dpi.top = 2;
	DrawMiniMapTiles(&c.dpi, {16 * 20, 16 * 4, 0}, TileMark);
	EXPECT_EQ(c.GuardDamage(), 0);
	for (int y = 0; y < 3; y++)
		for (int x = 0; x < 6; x++)
			EXPECT_EQ(c.At(x, y), a.At(x + 4, y + 2)) << x << "," << y;

	/* At the map's far corner: tiles of the last row and column (the void border) and beyond are not drawn. */
	GuardedArea d(40, 40);
	DrawMiniMapTiles(&d.dpi, {16 * 50, 16 * 50, 0}, [](TileIndex) { return 0x01010101u; });
	EXPECT_EQ(d.GuardDamage(), 0);
	/* Tile (62, 62) is the last drawn: X = Y = 12, row 24, columns -4..-1; tile (51, 62): row 13, columns 18-21. */
	EXPECT_EQ(d.At(18, 13), 1);
	EXPECT_EQ(d.At(21, 13), 1);
	/* Tile (50, 63) of the void row: X = 0, Y = 13, row 13, columns 22-25. */
	EXPECT_EQ(d.At(22, 13), 0);
	EXPECT_EQ(d.At(25, 13), 0);
	/* Row 26 has no tile inside the map at all (X + Y = 26 needs x or y beyond 62). */
	for (int x = 0; x < 40; x++)
		EXPECT_EQ(d.At(x, 26), 0) << x;
}

/* Vehicle dots: two pixels in the middle of their tile's group, in the mode's colour, cut to one pixel at the area's
 * left edge; invisible, unclickable and effect vehicles have none. */
TEST_F(MiniMapColours, VehicleDots)
{
	auto add = [](uint8 type, uint x, uint y, uint8 status = 0) {
		Vehicle *v = ClaimVehicleSlot();
		EXPECT_NE(v, nullptr);
		v->type = type;
		v->x_pos = (int32)(x * 16 + 8);
		v->y_pos = (int32)(y * 16 + 3);
		v->vehstatus = status;
		return v;
	};
	const MiniMapView view{16 * 20, 16 * 4, 0};
	add(VEH_Road, 20, 6); // X 0, Y 2: row 2, columns 1-2, the middle of its tile's group
	add(VEH_Ship, 20, 5); // X 0, Y 1: row 1, columns -1 and 0: only column 0 shows
	add(VEH_Aircraft, 18, 8, VS_INVISIBLE);
	add(VEH_Train, 19, 7, VS_NOT_CLICKABLE);
	add(VEH_Effect, 17, 9);
	add(VEH_Calamity, 20, 10); // X 0, Y 6: row 6 is below the area
	for (uint mode : {MINIMAP_CONTOURS, MINIMAP_VEHICLES}) {
		SCOPED_TRACE(mode);
		GuardedArea a(10, 6);
		DrawMiniMapVehicles(&a.dpi, view, mode);
		EXPECT_EQ(a.GuardDamage(), 0);
		std::vector<std::pair<int, int>> set;
		for (int y = 0; y < 6; y++)
			for (int x = 0; x < 10; x++)
				if (a.At(x, y) != 0) set.emplace_back(x, y);
		const std::vector<std::pair<int, int>> want = {{0, 1}, {1, 2}, {2, 2}};
		EXPECT_EQ(set, want);
		EXPECT_EQ(a.At(0, 1), mode == MINIMAP_CONTOURS ? 0x0F : 0x98);
		EXPECT_EQ(a.At(2, 2), mode == MINIMAP_CONTOURS ? 0x0F : 0xBF);
	}
}

/* Right-drags move the map in tile steps carried through the subscroll; beyond the map's end the middle tile stops on
 * its edge and the subscroll returns to 0. */
TEST_F(MiniMapColours, ScrollStepsAndLimits)
{
	struct Case {
		int sub, dx, dy;
		MiniMapView want;
	};
	/* The map widget of a new window: 441 x 162, so x lies in 232 .. 1240 and y in -1528 .. -520 on 64 x 64. */
	const Case cases[] = {
	    {0, 5, 0, {484, -984, 1}},   {0, 0, 3, {532, -984, 2}},        {3, 0, 1, {500, -984, 1}},     {0, -1, 0, {516, -1016, 3}},
	    {0, 0, -1, {500, -1016, 2}}, {2, -10000, 0, {1240, -1528, 0}}, {2, 10000, 0, {232, -520, 0}}, {1, 0, -2001, {232, -1528, 0}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(::testing::Message() << "sub " << c.sub << " by " << c.dx << "," << c.dy);
		MiniMapView v{500, -1000, c.sub};
		ScrollMiniMap(&v, c.dx, c.dy, 441, 162);
		EXPECT_EQ(v.scroll_x, c.want.scroll_x);
		EXPECT_EQ(v.scroll_y, c.want.scroll_y);
		EXPECT_EQ(v.subscroll, c.want.subscroll);
	}
}

namespace {

class MiniMapWindow : public GuiWorld {
  protected:
	void SetUp() override
	{
		GuiWorld::SetUp();
		saved_mode = _minimap_mode;
		saved_towns = _minimap_show_towns;
		_minimap_mode = MINIMAP_CONTOURS;
		_minimap_show_towns = 1;
		main = OpenWindowAt(0, 0, W, H, MainViewWndProc, WCLS_MAIN_VIEW, nullptr);
		AssignWindowViewport(main, 0, 0, W, H, s.Tile(32, 32), 0);
		ASSERT_NE(main->viewport, nullptr);
		SetMainView(1000, 623);
	}
	void TearDown() override
	{
		_minimap_mode = saved_mode;
		_minimap_show_towns = saved_towns;
		GuiWorld::TearDown();
	}
	/** The main view shows the virtual rectangle from (x, y), 640 x 480. */
	void SetMainView(int x, int y)
	{
		main->viewport->virtual_left = x;
		main->viewport->virtual_top = y;
		WindowData<ViewportWindowData>(main).scroll_x = x;
		WindowData<ViewportWindowData>(main).scroll_y = y;
	}
	GuiWindow *Open()
	{
		OpenMiniMapWindow();
		return LookupWindow(WCLS_MINIMAP, 0);
	}
	static MiniMapWindowData &Map(GuiWindow *w) { return WindowData<MiniMapWindowData>(w); }
	static void ClickWidget(GuiWindow *w, uint widget)
	{
		GuiEvent e{};
		e.kind = WEV_CLICK;
		e.widget = (int)widget;
		CallWindowProc(w, &e);
	}
	uint8 ScreenAt(const GuiWindow *w, int x, int y) const { return screen[(size_t)((w->top + y) * W + w->left + x)]; }

	GuiWindow *main = nullptr;
	uint32 saved_mode = 0;
	uint8 saved_towns = 1;
};

} // namespace

/* A new window centres on the main view (worked through, truncating divisions and the low bits cleared downwards),
 * shows its mode's button and the town button lowered, and cannot shrink below 350 x 250; opening it again raises it
 * and keeps where it looks. */
TEST_F(MiniMapWindow, OpensCentredOnTheMainViewAndOnce)
{
	_minimap_mode = MINIMAP_ROUTES;
	_minimap_show_towns = 0;
	GuiWindow *w = Open();
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 446);
	EXPECT_EQ(w->height, 237);
	EXPECT_EQ(w->min_width, 350);
	EXPECT_EQ(w->min_height, 250);
	/* a = (1000 + (640 - 16 * 441) / 2) / 4 = -552, b = (623 + (480 - 16 * 162) / 2) / 2 - 32 = -248. */
	EXPECT_EQ(Map(w).scroll_x, 304);
	EXPECT_EQ(Map(w).scroll_y, -800);
	for (uint i = 5; i <= 10; i++)
		EXPECT_EQ(IsWidgetLowered(w, i), i == 5 + MINIMAP_ROUTES) << i;
	EXPECT_FALSE(IsWidgetLowered(w, 12));

	Map(w).scroll_x = 48;
	Map(w).subscroll = 2;
	OpenMiniMapWindow();
	EXPECT_EQ(LookupWindow(WCLS_MINIMAP, 0), w);
	EXPECT_EQ(Map(w).scroll_x, 48) << "the open window keeps its place";

	/* Centring the main view where it already looks centres the map instead; the subscroll stays. */
	const WorldPoint pt = ProjectToViewport(main->viewport, 300, 300, (int)GetPointZ(300, 300));
	SetMainView(pt.x, pt.y);
	CentreMainViewOn(300, 300);
	const int a = (pt.x + (640 - 16 * 441) / 2) / 4, b = (pt.y + (480 - 16 * 162) / 2) / 2 - 32;
	EXPECT_EQ(Map(w).scroll_x, (b - a) & ~15);
	EXPECT_EQ(Map(w).scroll_y, (a + b) & ~15);
	EXPECT_EQ(Map(w).subscroll, 2);
}

/* A click on the map moves the main view there; holding the button and moving drags the view along. */
TEST_F(MiniMapWindow, ClickAndHoldMovesTheMainView)
{
	GuiWindow *w = Open();
	ASSERT_NE(w, nullptr);
	ViewportWindowData &m = WindowData<ViewportWindowData>(main);
	Press(w, 100, 50);
	/* 16 (100 + 2) + 2 (-800 - 304) - 320 and 16 (50 - 16) + (304 - 800) - 240. */
	EXPECT_EQ(m.scroll_x, -896);
	EXPECT_EQ(m.scroll_y, -192);
	MoveTo(w->left + 120, w->top + 60);
	EXPECT_EQ(m.scroll_x, -576);
	EXPECT_EQ(m.scroll_y, -32);
	Release(w, 120, 60);
	MoveTo(w->left + 10, w->top + 30);
	EXPECT_EQ(m.scroll_x, -576) << "released: moving no longer drags";
}

/* The right button drags the map: the mouse loop sends the movement until the button is let go. */
TEST_F(MiniMapWindow, RightDragScrollsUntilReleased)
{
	GuiWindow *w = Open();
	ASSERT_NE(w, nullptr);
	const int x0 = Map(w).scroll_x, y0 = Map(w).scroll_y;
	_right_button_down = 1;
	_right_click_pending = 1;
	MoveTo(w->left + 200, w->top + 100);
	EXPECT_EQ(_viewport_drag_active, 1);
	_cursor_state.delta_x = 8;
	_cursor_state.delta_y = 0;
	Frame();
	EXPECT_EQ(Map(w).scroll_x, x0 - 32);
	EXPECT_EQ(Map(w).scroll_y, y0 + 32);
	EXPECT_EQ(_cursor_state.fix_at, 1) << "the pointer stays put while the map moves";
	_right_button_down = 0;
	_cursor_state.delta_x = 8;
	Frame();
	EXPECT_EQ(_viewport_drag_active, 0);
	EXPECT_EQ(_cursor_state.fix_at, 0);
	EXPECT_EQ(Map(w).scroll_x, x0 - 32);
}

/* The mode buttons, the town toggle and the repaint every 32 frames. */
TEST_F(MiniMapWindow, ButtonsAndRepaint)
{
	GuiWindow *w = Open();
	ASSERT_NE(w, nullptr);
	ClickWidget(w, 10);
	EXPECT_EQ(_minimap_mode, (uint32)MINIMAP_OWNERS);
	EXPECT_TRUE(IsWidgetLowered(w, 10));
	EXPECT_FALSE(IsWidgetLowered(w, 5));
	ClickWidget(w, 10);
	EXPECT_TRUE(IsWidgetLowered(w, 10)) << "the current mode's button stays down";
	ClickWidget(w, 7);
	EXPECT_EQ(_minimap_mode, (uint32)MINIMAP_INDUSTRIES);
	EXPECT_FALSE(IsWidgetLowered(w, 10));

	ClickWidget(w, 12);
	EXPECT_EQ(_minimap_show_towns, 0);
	EXPECT_FALSE(IsWidgetLowered(w, 12));
	ClickWidget(w, 12);
	EXPECT_EQ(_minimap_show_towns, 1);

	auto dirty = [] { return std::any_of(std::begin(_dirty_grid), std::end(_dirty_grid), [](uint8 b) { return b != 0; }); };
	memset(_dirty_grid, 0, sizeof(_dirty_grid));
	for (int i = 1; i < 32; i++) {
		Event(w, WEV_EVERY_FRAME);
		ASSERT_FALSE(dirty()) << "frame " << i;
	}
	Event(w, WEV_EVERY_FRAME);
	EXPECT_TRUE(dirty());
}

/* What the window draws: the caption by mode, the legend from the bottom left in two columns (sub-arctic industries
 * here), the town names over their tiles, the marker's corners and the tiles themselves. */
TEST_F(MiniMapWindow, LegendTownsMarkerAndTiles)
{
	_opt.landscape = LT_ARCTIC;
	_minimap_mode = MINIMAP_INDUSTRIES;
	Town *t = corvane_test::PlaceTestTown(s.Tile(20, 10));
	GuiWindow *w = Open();
	ASSERT_NE(w, nullptr);
	std::vector<DrawnWindowText> texts = RedrawWindowTexts(w);
	auto find = [&](const std::string &s) {
		return std::find_if(texts.begin(), texts.end(), [&](const DrawnWindowText &d) { return d.text == s; });
	};
	ASSERT_NE(find("Map - Industries"), texts.end());
	const int y0 = w->height - 55;
	ASSERT_NE(find("Mine"), texts.end());
	EXPECT_EQ(find("Mine")->x, 15);
	EXPECT_EQ(find("Mine")->y, y0);
	ASSERT_NE(find("Paper mill"), texts.end());
	EXPECT_EQ(find("Paper mill")->y, y0 + 18);
	ASSERT_NE(find("Farm"), texts.end());
	EXPECT_EQ(find("Farm")->x, 138) << "the second column";
	EXPECT_EQ(find("Farm")->y, y0);

	/* The town's centre: X = (320 - 304) / 16 = 1, Y = (160 + 800) / 16 = 60: row 61, centred on column 121 (the label
	 * is drawn in the map area's own coordinates). */
	char name[64];
	SetDParam(0, t->index);
	GetString(name, STR_2058_TOWN_NAME_ON_THE, lastof(name));
	const int width = MeasureText(name).width;
	const auto label = std::find_if(texts.begin(), texts.end(), [&](const DrawnWindowText &d) { return d.text == PlainText(name); });
	ASSERT_NE(label, texts.end());
	EXPECT_EQ(label->x, 121 - width / 2);
	EXPECT_EQ(label->y, 61);
	ClickWidget(w, 12);
	texts = RedrawWindowTexts(w);
	EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [&](const DrawnWindowText &d) { return d.text == PlainText(name); }), 0);

	/* The marker of the main view from (1000, 623): corners at columns 200 and 240, rows 69 and 99 of the map. */
	ClickWidget(w, 5);
	Paint();
	for (int x : {200, 203, 237, 240})
		for (int y : {69, 99})
			EXPECT_EQ(ScreenAt(w, 3 + x, 17 + y), 69) << x << "," << y;
	for (int y : {72, 96})
		for (int x : {200, 240})
			EXPECT_EQ(ScreenAt(w, 3 + x, 17 + y), 69) << x << "," << y;
	EXPECT_NE(ScreenAt(w, 3 + 220, 17 + 69), 69) << "only the corners";

	/* The depot's track at (11, 20): X = 11 - 19 = -8, Y = 20 + 50 = 70, row 62, columns 152-155: rail in the middle. */
	EXPECT_EQ(ScreenAt(w, 3 + 153, 17 + 62), 0x0A);
	EXPECT_EQ(ScreenAt(w, 3 + 154, 17 + 62), 0x0A);
	EXPECT_EQ(ScreenAt(w, 3 + 152, 17 + 62), 0x5A);
}

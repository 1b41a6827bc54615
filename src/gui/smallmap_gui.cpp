/** @file smallmap_gui.cpp The small map window: the world four pixels a tile in six colourings, its legend, the
 * vehicles, the town names and the main view's marker; clicks move the main view, right-drags scroll the map. */
#include "gui/smallmap_gui.h"

#include "gui/gui.h"

#include "core/player.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "window/input.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/clear.h"
#include "world/station_map.h"
#include "world/tree.h"

#include <algorithm>

// Paints the world as a small slanted map, where a tile becomes four pixels packed in one uint32,
// produced by the pixel procedure of the current mode. On a redraw DrawMiniMap blackens the map
// area, then lays down the tiles, the vehicle dots, the town names and the corners of the main
// view, in that order. What part of the world shows is held per window as a scroll position in
// world units plus a subscroll of 0 to 3 pixels, which ScrollMiniMap and CenterMiniMapOnMainView
// compute. The mode and the town name switch are globals, so they outlive the window. The mode
// number indexes the procedures, the legends and the buttons alike, so their orders must agree.
uint32 _minimap_mode = MINIMAP_CONTOURS;
uint8 _minimap_show_towns = 1;
// Indexed directly by owner number, so the OWNER_ values written below must stay under 19. Entries
// that were never set are 0.
uint32 _minimap_owner_colours[19];

/* ---- Colour tables ---- */

static constexpr uint32 SPREAD(uint8 c)
{
	// The multiplication copies the byte into four pixels: 0xD7 becomes 0xD7D7D7D7.
	return c * 0x01010101u;
}

/* Ways keep the ground's colour at the group's outer pixels and show their own in the middle two. */
const std::array<MiniMapAndOr, 12> _minimap_vehicle_andor = {{
    {0x00000000, 0xFFFFFFFF}, // clear
    {0x00D7D700, 0xFF0000FF}, // rail
    {0x00D7D700, 0xFF0000FF}, // road
    {0x00B5B500, 0xFF0000FF}, // house
    {0x00000000, 0xFFFFFFFF}, // trees
    {0x00D7D700, 0xFF0000FF}, // station
    {0xCACACACA, 0x00000000}, // water
    {0x00000000, 0xFFFFFFFF}, // void
    {0xB5B5B5B5, 0x00000000}, // industry
    {0x00000000, 0xFFFFFFFF}, // tunnel and bridge (counted as their way before this)
    {0x00B5B500, 0xFF0000FF}, // unmovable
    {0x00D7D700, 0xFF0000FF},
}};

// Same row order by tile type as the table above, but rails (0x0A) and roads (0xD7) differ here
// and stations fill the whole group. A road on ground 0x5A5A5A5A gives 0x5A00005A | 0x00D7D700 =
// 0x5AD7D75A.
const std::array<MiniMapAndOr, 12> _minimap_contour_andor = {{
    {0x00000000, 0xFFFFFFFF},
    {0x000A0A00, 0xFF0000FF},
    {0x00D7D700, 0xFF0000FF},
    {0x00B5B500, 0xFF0000FF},
    {0x00000000, 0xFFFFFFFF},
    {0x98989898, 0x00000000},
    {0xCACACACA, 0x00000000},
    {0x00000000, 0xFFFFFFFF},
    {0xB5B5B5B5, 0x00000000},
    {0x00000000, 0xFFFFFFFF},
    {0x00B5B500, 0xFF0000FF},
    {0x000A0A00, 0xFF0000FF},
}};

/* Odd heights alternate the shades of the heights beside them. */
const std::array<uint32, 16> _minimap_height_colours = {
    0x5A5A5A5A, 0x5A5B5A5B, 0x5B5B5B5B, 0x5B5C5B5C, 0x5C5C5C5C, 0x5C5D5C5D, 0x5D5D5D5D, 0x5D5E5D5E,
    0x5E5E5E5E, 0x5E5F5E5F, 0x5F5F5F5F, 0x5F1F5F1F, 0x1F1F1F1F, 0x1F271F27, 0x27272727, 0x27272727,
};

/** The colour of each industry tile graphics, by ranges of graphics that belong to one kind of industry. */
static constexpr std::array<uint8, 175> MakeIndustryColours()
{
	struct Range {
		uint8 first, last, colour;
	};
	// Both ends are inclusive, and the ranges join without gaps from 0 to 174. The last end must
	// stay below the array's size, as the loop writes without a check.
	constexpr Range ranges[] = {
	    {0, 6, 0xD7},     {7, 10, 0xB8},    {11, 15, 0xC2},   {16, 17, 0x56},   {18, 23, 0xBF},   {24, 32, 0x98},   {33, 38, 0x30},
	    {39, 46, 0xAE},   {47, 57, 0x0A},   {58, 59, 0x0F},   {60, 63, 0x37},   {64, 71, 0x0A},   {72, 88, 0xC2},   {89, 90, 0x0F},
	    {91, 99, 0xB8},   {100, 115, 0x37}, {116, 116, 0x56}, {117, 117, 0x27}, {118, 119, 0x25}, {120, 120, 0xD0}, {121, 124, 0xAE},
	    {125, 128, 0xC2}, {129, 130, 0x30}, {131, 134, 0xAE}, {135, 136, 0x27}, {137, 137, 0x37}, {138, 141, 0xD0}, {142, 147, 0x0A},
	    {148, 155, 0x25}, {156, 159, 0xB8}, {160, 163, 0x98}, {164, 166, 0xC2}, {167, 174, 0x0F},
	};
	std::array<uint8, 175> colours{};
	for (const Range &r : ranges)
		for (uint g = r.first; g <= r.last; g++)
			colours[g] = r.colour;
	return colours;
}
const std::array<uint8, 175> _minimap_industry_colours = MakeIndustryColours();

// Indexed by the clear ground number, which must be below 8. The entry for grass is not used by
// MiniMapPixelsVegetation, which goes by density there.
const std::array<uint32, 8> _minimap_clear_ground_colours = {
    0x00000000, 0x52525252, 0x0A0A0A0A, 0x25252525, 0x98989898, 0xC2C2C2C2, 0x54545454, 0x54545454,
};

/* ---- Pixel procedures ---- */

static constexpr uint32 VEHICLE_MODE_BASE = 0x54545454;

/** The tile type that decides the colour: a tunnel or bridge counts as the way it carries. */
static uint GetEffectiveTileType(TileIndex tile)
{
	const uint type = _m[tile].type_and_height >> 4;
	if (type != MP_TUNNELBRIDGE) return type;
	const uint8 m5 = _m[tile].m5;
	// Bit 7 decides where the two bits for the way lie: bits 1 and 2 when it is set, otherwise
	// bits 2 and 3. Both 0x82 and 0x04 give 1, a street; 2 and 3 both count as water.
	const uint way = (m5 & 0x80) ? (m5 >> 1) & 3 : (m5 >> 2) & 3;
	if (way == 0) return MP_RAILWAY;
	if (way == 1) return MP_STREET;
	return MP_WATERWAY;
}

/** (base & mask) | bits of the tile type's rule; a type beyond the table (a damaged map) is black. */
static uint32 ApplyAndOr(const std::array<MiniMapAndOr, 12> &table, uint type, uint32 base)
{
	// The type comes from four bits, so 12 to 15 can occur although the table has 12 rows.
	if (type >= table.size()) return 0;
	return (base & table[type].mask) | table[type].bits;
}

// The height chooses the ground shade and the type's rule is laid over it. Rails at height 4 give
// 0x5C5C5C5C, masked and filled to 0x5C0A0A5C. The height must be below 16, since the lookup is
// unchecked.
uint32 MiniMapPixelsContours(TileIndex tile)
{
	return ApplyAndOr(_minimap_contour_andor, GetEffectiveTileType(tile), _minimap_height_colours[TileHeight(tile)]);
}

// The ground is one flat shade whatever the height, so a road tile is 0x54D7D754 everywhere.
uint32 MiniMapPixelsVehicles(TileIndex tile)
{
	return ApplyAndOr(_minimap_vehicle_andor, GetEffectiveTileType(tile), VEHICLE_MODE_BASE);
}

// An industry tile is a solid group coloured by its graphics number: 20 lies in the range 18 to 23
// and gives 0xBFBFBFBF. Numbers from 175 up are black, and other tiles look as they do in the
// vehicles mode.
uint32 MiniMapPixelsIndustries(TileIndex tile)
{
	const uint type = GetEffectiveTileType(tile);
	if (type == MP_INDUSTRY) {
		const uint gfx = _m[tile].m5;
		return gfx < _minimap_industry_colours.size() ? SPREAD(_minimap_industry_colours[gfx]) : 0;
	}
	return ApplyAndOr(_minimap_vehicle_andor, type, VEHICLE_MODE_BASE);
}

// Stations are coloured by kind, in the same values that _legend_routes lists; graphics that
// belong to no kind are black. The rest uses the contour rules, which tell rails from roads, over
// a flat ground.
uint32 MiniMapPixelsRoutes(TileIndex tile)
{
	const uint type = GetEffectiveTileType(tile);
	if (type == MP_STATION) {
		StationKind kind;
		if (!StationGfxKind(_m[tile].m5, &kind)) return 0;
		switch (kind) {
		case STATION_PLATFORM:
			return 0x56565656;
		case STATION_AIRFIELD:
			return 0xB8B8B8B8;
		case STATION_TRUCK:
			return 0xC2C2C2C2;
		case STATION_BUS:
			return 0xBFBFBFBF;
		case STATION_HARBOUR:
			return 0x98989898;
		default:
			return 0xFFFFFFFF; // oil rig and buoy
		}
	}
	return ApplyAndOr(_minimap_contour_andor, type, VEHICLE_MODE_BASE);
}

uint32 MiniMapPixelsVegetation(TileIndex tile)
{
	const uint type = GetEffectiveTileType(tile);
	switch (type) {
	case MP_CLEAR: {
		const uint ground = GetClearGround(tile);
		// Sparse grass, with a density below 3, takes the legend's bare land colour.
		if (ground == CLEAR_GRASS) return GetClearDensity(tile) < 3 ? 0x37373737 : 0x54545454;
		return _minimap_clear_ground_colours[ground];
	}
	case MP_TREES:
		// The outer pixels show the ground under the trees, snow (0x98) in the arctic climate and
		// desert (0xC2) in others, and the middle two show the trees.
		if (GetTreeGround(tile) == TREE_GROUND_SNOW_DESERT) return _opt.landscape == LT_ARCTIC ? 0x98575798 : 0xC25757C2;
		return 0x54575754;
	case MP_INDUSTRY:
		/* The forests' tiles are the only industry drawn as vegetation. */
		return FindIndustryGroupOfTile(tile) == 3 ? 0xD0D0D0D0 : 0xB5B5B5B5;
	default:
		return ApplyAndOr(_minimap_vehicle_andor, type, VEHICLE_MODE_BASE);
	}
}

// Uses the raw tile type, so a tunnel or bridge shows its owner instead of the way it carries.
// Houses and industries get fixed pseudo owners in place of m1, and an owner beyond the table is
// black.
uint32 MiniMapPixelsOwners(TileIndex tile)
{
	const uint type = _m[tile].type_and_height >> 4;
	uint owner = _m[tile].m1;
	if (type == MP_HOUSE) owner = OWNER_TOWN;
	if (type == MP_INDUSTRY) owner = OWNER_END;
	return owner < std::size(_minimap_owner_colours) ? _minimap_owner_colours[owner] : 0;
}

// Must stay in mode order, as DrawMiniMap indexes it with _minimap_mode.
MiniMapPixelProc *const _minimap_pixel_procs[NUM_MINIMAP_MODES] = {
    MiniMapPixelsContours, MiniMapPixelsVehicles,   MiniMapPixelsIndustries,
    MiniMapPixelsRoutes,   MiniMapPixelsVegetation, MiniMapPixelsOwners,
};

// DrawMiniMap calls this before it paints in the owners mode, so a changed company colour shows at
// the next redraw. The entry of an inactive company is left as it was.
void SetMiniMapOwnerColours()
{
	_minimap_owner_colours[OWNER_TOWN] = 0xB4B4B4B4;
	_minimap_owner_colours[OWNER_NONE] = 0x54545454;
	_minimap_owner_colours[OWNER_SEA] = 0xCACACACA;
	_minimap_owner_colours[OWNER_END] = 0x20202020;
	for (uint p = 0; p < MAX_PLAYERS; p++) {
		if (!GetPlayer(p)->active) continue;
		// The mask keeps the colour within 16 ramps; the company is drawn in shade 5 of its ramp.
		_minimap_owner_colours[p] = SPREAD(_colour_ramps[_company_colours[p] & 15][5]);
	}
}

/* ---- Legends ---- */

namespace {

constexpr uint8 NC = MINIMAP_LEGEND_NEW_COLUMN;
// DrawMiniMapLegend stops only at the string 0xFFFF, so a legend must end with this entry.
constexpr MiniMapLegendEntry END = {0, 0, 0xFFFF};

// The level colours are those of _minimap_height_colours at heights 0, 4, 8, 12 and 14; change
// both together.
constexpr MiniMapLegendEntry _legend_contours[] = {
    {0x5A, 0, STR_00C8_LEVEL_0},
    {0x5C, 0, STR_00C9_LEVEL_4},
    {0x5E, 0, STR_00CA_LEVEL_8},
    {0x1F, 0, STR_00CB_LEVEL_12},
    {0x27, 0, STR_00CC_LEVEL_14},
    {0xD7, NC, STR_00C3_ROADS},
    {0x0A, 0, STR_00C4_RAILWAYS},
    {0x98, 0, STR_00C5_STATIONS},
    {0xB5, 0, STR_00C6_BUILDINGS},
    {0x0F, 0, STR_00C7_VEHICLES},
    END,
};
// The first four colours must match MiniMapVehicleColour. This mode draws rails, roads and
// stations alike in 0xD7, so one entry covers them.
constexpr MiniMapLegendEntry _legend_vehicles[] = {
    {0xB8, 0, STR_00CD_TRAINS},
    {0xBF, 0, STR_00CE_ROAD_VEHICLES},
    {0x98, 0, STR_00CF_SHIPS},
    {0x0F, 0, STR_00D0_AIRCRAFT},
    {0xD7, NC, STR_00D1_ROUTES},
    {0xB5, 0, STR_00C6_BUILDINGS},
    END,
};
constexpr MiniMapLegendEntry _legend_routes[] = {
    {0xD7, 0, STR_00C3_ROADS},
    {0x0A, 0, STR_00C4_RAILWAYS},
    {0xB5, 0, STR_00C6_BUILDINGS},
    {0x56, NC, STR_00F3_RAILWAY_STATIONS},
    {0xC2, 0, STR_00F4_LORRY_STOPS},
    {0xBF, 0, STR_00F5_BUS_STOPS},
    {0xB8, 0, STR_00F6_AIRPORTS},
    {0x98, 0, STR_00F7_DOCKS},
    END,
};
// One list serves the four climates, so snow and desert both appear in it.
constexpr MiniMapLegendEntry _legend_vegetation[] = {
    {0x52, 0, STR_00F8_ROUGH_LAND}, {0x54, 0, STR_00F9_GRASS},  {0x37, 0, STR_00FA_BARE_LAND}, {0x25, 0, STR_00FB_FIELDS},
    {0x57, 0, STR_00FC_TREES},      {0xD0, 0, STR_00D4_FOREST}, {0x0A, NC, STR_00FD_ROCKS},    {0xC2, 0, STR_0102_DESERT},
    {0x98, 0, STR_0103_SNOW},       {0xD7, 0, STR_00D1_ROUTES}, {0xB5, 0, STR_00C6_BUILDINGS}, END,
};
// These repeat the fixed colours set in SetMiniMapOwnerColours; companies have no entry.
constexpr MiniMapLegendEntry _legend_owners[] = {
    {0xCA, 0, STR_00FE_WATER}, {0x54, 0, STR_00FF_NO_OWNER}, {0xB4, 0, STR_0100_TOWNS}, {0x20, 0, STR_0101_INDUSTRIES}, END,
};
// The climates share one colour table by graphics number, but the same colour can mean another
// industry: 0x0A is a steel mill here and a paper mill in the subarctic list. Hence a list for
// each climate.
constexpr MiniMapLegendEntry _legend_industries_temperate[] = {
    {0xD7, 0, STR_00D2_MINE},      {0xB8, 0, STR_00D3_POWER_STATION}, {0x56, 0, STR_00D4_FOREST},     {0xC2, 0, STR_00D5_SAWMILL},
    {0xBF, 0, STR_00D6_REFINERY},  {0x0F, 0, STR_00DD_BANK},          {0x30, NC, STR_00D7_FARM},      {0xAE, 0, STR_00D8_FACTORY},
    {0x98, 0, STR_00DA_OIL_WELLS}, {0x37, 0, STR_00DB_IRON_ORE_MINE}, {0x0A, 0, STR_00DC_STEEL_MILL}, END,
};
constexpr MiniMapLegendEntry _legend_industries_subarctic[] = {
    {0xD7, 0, STR_00D2_MINE},       {0xB8, 0, STR_00D3_POWER_STATION},  {0x56, 0, STR_00D4_FOREST},
    {0x0A, 0, STR_00DE_PAPER_MILL}, {0xBF, 0, STR_00D6_REFINERY},       {0x37, 0, STR_00E0_FOOD_PROCESSING_PLANT},
    {0x30, NC, STR_00D7_FARM},      {0xAE, 0, STR_00D9_PRINTING_WORKS}, {0x98, 0, STR_00DA_OIL_WELLS},
    {0xC2, 0, STR_00DF_GOLD_MINE},  {0x0F, 0, STR_00DD_BANK},           END,
};
// Its first column has seven entries, as many as fit: 7 rows of 6 pixels take 42 of the legend
// panel's 44.
constexpr MiniMapLegendEntry _legend_industries_subtropic[] = {
    {0xBF, 0, STR_00D6_REFINERY},
    {0x98, 0, STR_00DA_OIL_WELLS},
    {0x0F, 0, STR_00DD_BANK},
    {0xB8, 0, STR_00E1_DIAMOND_MINE},
    {0x37, 0, STR_00E0_FOOD_PROCESSING_PLANT},
    {0x0A, 0, STR_00E2_COPPER_ORE_MINE},
    {0x30, 0, STR_00D7_FARM},
    {0x56, NC, STR_00E3_FRUIT_PLANTATION},
    {0x27, 0, STR_00E4_RUBBER_PLANTATION},
    {0x25, 0, STR_00E5_WATER_SUPPLY},
    {0xD0, 0, STR_00E6_WATER_TOWER},
    {0xAE, 0, STR_00D8_FACTORY},
    {0xC2, 0, STR_00E7_TIMBER_MILL_GOLD_MINE},
    END,
};
constexpr MiniMapLegendEntry _legend_industries_toyland[] = {
    {0x30, 0, STR_00E8_CANDYFLOSS_GROVE}, {0xAE, 0, STR_00E9_SWEET_FACTORY},  {0x27, 0, STR_00EA_SPRING_QUARRY},
    {0x37, 0, STR_00EB_BERRY_GROVE},      {0xD0, 0, STR_00EC_TOY_SHOP},       {0x0A, 0, STR_00ED_TOY_FACTORY},
    {0x25, NC, STR_00EE_RESIN_PIT},       {0xB8, 0, STR_00EF_LEMONADE_WORKS}, {0x98, 0, STR_00F0_FOAM_WELL},
    {0xC2, 0, STR_00F1_CARAMEL_QUARRY},   {0x0F, 0, STR_00F2_SYRUP_SPRING},   END,
};

} // namespace

// Slots 0 to 5 follow the modes and 6 to 9 the climates. Slot 2 only keeps the numbering, because
// GetMiniMapLegend sends the industries mode to slots 6 to 9.
const MiniMapLegendEntry *const _minimap_legends[10] = {
    _legend_contours,
    _legend_vehicles,
    _legend_industries_temperate,
    _legend_routes,
    _legend_vegetation,
    _legend_owners,
    _legend_industries_temperate,
    _legend_industries_subarctic,
    _legend_industries_subtropic,
    _legend_industries_toyland,
};

// Out of range arguments are clamped, not rejected: a mode past the last gets the owners legend,
// and a climate above 3 the toyland one. Industries in climate 2 give slot 8, the subtropic list.
const MiniMapLegendEntry *GetMiniMapLegend(uint mode, uint climate)
{
	if (mode == MINIMAP_INDUSTRIES) return _minimap_legends[6 + std::min(climate, 3u)];
	return _minimap_legends[std::min(mode, (uint)NUM_MINIMAP_MODES - 1)];
}

/* ---- Drawing ---- */

void DrawMiniMapTiles(const DrawPixelInfo *dpi, const MiniMapView &view, MiniMapPixelProc *proc)
{
	/* A tile (x, y) goes to row X + Y from column 2 (Y - X) - subscroll - 4, X and Y counted from the scroll
	 * position's tile. Walking the area's rows and the groups that reach into them keeps the cost to the window's
	 * size, whatever the size of the map. */
	const int tile_x0 = view.scroll_x / (int)TILE_SIZE;
	const int tile_y0 = view.scroll_y / (int)TILE_SIZE;
	const int left = dpi->left, right = dpi->left + dpi->width; // columns [left, right)
	// The last row and column of tiles are left out, so valid coordinates run to the map size
	// minus 2.
	const uint max_x = MapSizeX() - 1, max_y = MapSizeY() - 1;
	for (int row = dpi->top; row < dpi->top + dpi->height; row++) {
		uint8 *line = dpi->dst_ptr + (row - dpi->top) * dpi->pitch;
		/* d = Y - X: the first group whose last pixel reaches the left edge, of the row's parity. */
		int d = (left + view.subscroll + 2) / 2;
		// X = (row - d) / 2 and Y = (row + d) / 2 are whole only when d and row are both even or
		// both odd. At left 0 and subscroll 0, d starts at 1; row 0 raises it to 2 and begins at
		// column 0, while row 1 keeps 1 and begins at column -2.
		if ((d ^ row) & 1) d++;
		// Adding 2 to d moves one tile back in x and one on in y, which is the next group of four
		// pixels on the same row.
		for (int col = 2 * d - view.subscroll - 4; col < right; d += 2, col += 4) {
			const uint tx = (uint)(tile_x0 + (row - d) / 2);
			const uint ty = (uint)(tile_y0 + (row + d) / 2);
			// Coordinates before the map's edge are negative and turn into huge unsigned values,
			// so one comparison covers both ends.
			if (tx >= max_x || ty >= max_y) continue;
			const uint32 colour = proc(TileXY(tx, ty));
			/* Byte by byte: the group's address need not be aligned, and the edges keep only what lies inside. */
			for (int i = 0; i < 4; i++) {
				const int c = col + i;
				// The lowest byte is the leftmost pixel. The bytes are ORed in, which gives the
				// right colour only on an area already filled with 0, as DrawMiniMap does.
				if (c >= left && c < right) line[c - left] |= (uint8)(colour >> (8 * i));
			}
		}
	}
}

/** The colour of a vehicle's dot in the mode. */
static uint8 MiniMapVehicleColour(const Vehicle *v, uint mode)
{
	// The contours legend has a single entry for vehicles, so they share its colour in this mode.
	if (mode == MINIMAP_CONTOURS) return 0x0F;
	switch (v->type) {
	case VEH_Road:
		return 0xBF;
	case VEH_Ship:
		return 0x98;
	case VEH_Aircraft:
		return 0x0F;
	default:
		return 0xB8; // trains and disasters
	}
}

// Writes a dot two pixels wide per vehicle straight into the area, replacing the map's pixels. It
// has to run after DrawMiniMapTiles, whose ORing would mix the colours.
void DrawMiniMapVehicles(const DrawPixelInfo *dpi, const MiniMapView &view, uint mode)
{
	const int tile_x0 = view.scroll_x / (int)TILE_SIZE;
	const int tile_y0 = view.scroll_y / (int)TILE_SIZE;
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		// Type 0 is an unused pool slot. Effects and vehicles that are invisible or not clickable
		// get no dot.
		if (v->type == 0 || v->type == VEH_Effect || (v->vehstatus & (VS_INVISIBLE | VS_NOT_CLICKABLE)) != 0) continue;
		const int x = v->x_pos / (int)TILE_SIZE - tile_x0;
		const int y = v->y_pos / (int)TILE_SIZE - tile_y0;
		const int row = x + y;
		if (row < dpi->top || row >= dpi->top + dpi->height) continue;
		// The tile's group starts at 2 (y - x) - subscroll - 4, so the dot covers its middle two
		// pixels.
		const int col = 2 * (y - x) - view.subscroll - 3;
		const uint8 colour = MiniMapVehicleColour(v, mode);
		uint8 *line = dpi->dst_ptr + (row - dpi->top) * dpi->pitch;
		for (int c = col; c < col + 2; c++)
			if (c >= dpi->left && c < dpi->left + dpi->width) line[c - dpi->left] = colour;
	}
}

/** The town names over the map, centred over their centre tiles. */
static void DrawMiniMapTownNames(const DrawPixelInfo *dpi, const MiniMapView &view)
{
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		const Town *t = GetTown(i);
		if (!IsValidTown(t)) continue;
		const int x = ((int)(TileX(t->xy) * TILE_SIZE) - view.scroll_x) / (int)TILE_SIZE;
		const int y = ((int)(TileY(t->xy) * TILE_SIZE) - view.scroll_y) / (int)TILE_SIZE;
		// The town's name string takes the town's index as its parameter, so this must come before
		// GetString.
		SetDParam(0, i);
		char buf[256];
		GetString(buf, STR_2058_TOWN_NAME_ON_THE, lastof(buf));
		const int w = MeasureText(buf).width;
		// Half the text's width is taken off to centre it: with y - x = 50, subscroll 0 and a
		// width of 40, the name starts at 100 - 20 + 3 = 83.
		const int left = 2 * (y - x) - view.subscroll - w / 2 + 3;
		const int top = x + y;
		// Skips names that lie wholly outside the area, counting a text line as 6 pixels high; a
		// name that overlaps the edge is still drawn.
		if (left + w > dpi->left && left < dpi->left + dpi->width && top + 6 > dpi->top && top < dpi->top + dpi->height) {
			DrawRawText(buf, left, top, 12);
		}
	}
}

static constexpr uint8 MARKER_COLOUR = 69;

// Draws four pixels inwards from both ends of a level edge and leaves the middle open. The last
// parameter is unused because y serves both ends.
void DrawMiniMapHorizontalCorners(int x1, int y, int x2, int)
{
	GfxFillRect(x1, y, x1 + 3, y, MARKER_COLOUR);
	GfxFillRect(x2 - 3, y, x2, y, MARKER_COLOUR);
}

void DrawMiniMapVerticalCorners(int x, int y1, int, int y2)
{
	GfxFillRect(x, y1, x, y1 + 3, MARKER_COLOUR);
	GfxFillRect(x, y2 - 3, x, y2, MARKER_COLOUR);
}

/** The corners of the area the main view shows. */
static void DrawMainViewMarker(const MiniMapView &view)
{
	const GuiWindow *main = LookupWindow(WCLS_MAIN_VIEW, 0);
	if (main == nullptr || main->viewport == nullptr) return;
	const MapViewport *vp = main->viewport;
	// The scroll position is projected as the main view projects the world, x to 2 (y - x) and y
	// to x + y, and subtracted, which makes the view's corner relative to the map's origin.
	const int vx = vp->virtual_left - 2 * (view.scroll_y - view.scroll_x);
	const int vy = vp->virtual_top - (view.scroll_x + view.scroll_y);
	// One map pixel stands for 16 units of the main view in both directions: a view 640 units wide
	// is marked 40 pixels wide.
	const int left = vx / 16 - view.subscroll;
	const int top = vy / 16;
	const int right = (vx + vp->virtual_width) / 16 - view.subscroll;
	const int bottom = (vy + vp->virtual_height) / 16;
	DrawMiniMapVerticalCorners(left, top, left, bottom);
	DrawMiniMapVerticalCorners(right, top, right, bottom);
	DrawMiniMapHorizontalCorners(left, top, right, top);
	DrawMiniMapHorizontalCorners(left, bottom, right, bottom);
}

// Turns a drag in pixels into a new position. Four columns equal one tile back in x and one on in
// y; two rows equal one tile on in both. From subscroll 1, dx 6 and dy 3 give s = 7, h = 16 and v
// = 16, so x is unchanged and y grows by 32 with 3 columns left over; the odd row then brings y to
// 48 and the subscroll to 1.
void ScrollMiniMap(MiniMapView *view, int dx, int dy, int map_w, int map_h)
{
	const int s = view->subscroll + dx;
	const int h = 16 * (s >> 2), v = 16 * (dy >> 1);
	int x = view->scroll_x - h + v;
	int y = view->scroll_y + h + v;
	// For a negative s the shift above rounds down and this mask still gives 0 to 3, so dragging
	// back over a tile border works too.
	int sub = s & 3;
	// An odd row is one tile on in x, which also shifts the picture two columns; the subscroll
	// makes up for these. If it passes 3, four columns are traded for a step of h, and the net
	// move is one tile in y.
	if (dy & 1) {
		sub += 2;
		x += 16;
		if (sub > 3) {
			sub -= 4;
			x -= 16;
			y += 16;
		}
	}
	/* The limits keep the tile under the middle of the map widget on the map. */
	const int hw = map_w / 2, hh = map_h / 2;
	// The widget's middle lies at scroll_x + a and scroll_y + b. At 441 by 162 pixels, hw is 220
	// and hh 81, so a = 648 - 880 = -232 and b = 1528. scroll_x then starts at 232 and scroll_y at
	// -1528.
	const int a = 8 * hh - 4 * hw, b = 4 * hw + 8 * hh;
	const int cx = std::clamp(x, -a, 16 * ((int)MapSizeX() - 1) - a);
	const int cy = std::clamp(y, -b, 16 * ((int)MapSizeY() - 1) - b);
	// At a limit the position no longer matches the leftover columns, so they are dropped.
	if (cx != x || cy != y) sub = 0;
	view->scroll_x = cx;
	view->scroll_y = cy;
	view->subscroll = sub;
}

/* ---- The window ---- */

enum MiniMapWidget : uint {
	MMW_CLOSE,
	MMW_CAPTION,
	MMW_PIN,
	MMW_FRAME,
	MMW_MAP,
	MMW_MODE_FIRST, // contours; the six modes follow in mode order
	MMW_MODE_LAST = MMW_MODE_FIRST + NUM_MINIMAP_MODES - 1,
	MMW_CENTRE,
	MMW_TOWNS,
	MMW_LEGEND,
	MMW_BOTTOM,
	MMW_GRIP,
};

static constexpr uint8 MINIMAP_COLOUR = 13;
static constexpr uint8 MR = GWF_MOVE_RIGHT;
static constexpr uint8 MLR = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;
static constexpr uint8 MTB = GWF_MOVE_TOP | GWF_MOVE_BOTTOM;
static constexpr uint8 MRB = GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM;
static constexpr uint8 CORNER = MLR | MTB;

#define MODE_BUTTON(l, t, sprite, tip)                                                                                                     \
	{                                                                                                                                      \
		GW_ICON_BUTTON, CORNER, MINIMAP_COLOUR, l, l + 21, t, t + 21, sprite, tip                                                          \
	}
// The order must follow MiniMapWidget, since w->widgets is indexed with it, and the six mode
// buttons must stand in mode order.
static constexpr GuiWidget _minimap_widgets[] = {
    {GW_CLOSE_BUTTON, 0, MINIMAP_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, MR, MINIMAP_COLOUR, 11, 433, 0, 13, STR_0092_MAP, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, MLR, MINIMAP_COLOUR, 434, 445, 0, 13, 0, STR_01AD_KEEP_THIS_WINDOW_OPEN},
    {GW_PLAIN_PANEL, MRB, MINIMAP_COLOUR, 0, 445, 14, 180, 0, 0},
    {GW_SUNKEN_TEXT, MRB, MINIMAP_COLOUR, 2, 443, 16, 178, 0, 0},
    MODE_BUTTON(380, 181, 738, STR_01B5_SHOW_LAND_CONTOURS),
    MODE_BUTTON(402, 181, 739, STR_01B6_SHOW_VEHICLES),
    MODE_BUTTON(424, 181, 741, STR_01B7_SHOW_INDUSTRIES),
    MODE_BUTTON(380, 203, 740, STR_01B8_SHOW_ROUTES),
    MODE_BUTTON(402, 203, 742, STR_01B9_SHOW_VEGETATION),
    MODE_BUTTON(424, 203, 743, STR_01BA_SHOW_OWNERS),
    MODE_BUTTON(358, 181, 708, STR_B0DF_CENTRE_THE_MAP_ON),
    MODE_BUTTON(358, 203, 4077, STR_01BB_SHOW_OR_HIDE_TOWN),
    {GW_PLAIN_PANEL, MR | MTB, MINIMAP_COLOUR, 0, 357, 181, 224, 0, 0},
    {GW_PLAIN_PANEL, MR | MTB, MINIMAP_COLOUR, 0, 433, 225, 236, 0, 0},
    {GW_SIZE_GRIP, CORNER, MINIMAP_COLOUR, 434, 445, 225, 236, 0, STR_01AE_DRAG_TO_RESIZE},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef MODE_BUTTON

static void MiniMapWndProc(GuiWindow *w, GuiEvent *e);

static constexpr WindowTemplate _minimap_window_template = {
    -1,
    -1,
    446,
    237,
    WCLS_MINIMAP,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_PIN_BOX | WTPL_SIZABLE,
    _minimap_widgets,
    MiniMapWndProc,
};

static MiniMapWindowData &MapOf(GuiWindow *w)
{
	return WindowData<MiniMapWindowData>(w);
}

// Returns a copy, so a changed view has to be written back through MapOf, as the scroll event
// does.
static MiniMapView ViewOf(GuiWindow *w)
{
	const MiniMapWindowData &d = MapOf(w);
	return {d.scroll_x, d.scroll_y, d.subscroll};
}

/** The legend of the current mode, from the bottom left of the window, columns 123 pixels apart. */
static void DrawMiniMapLegend(const GuiWindow *w)
{
	// At the opening height of 237 the first row is at 182, just inside the legend panel that
	// starts at 181. Counting from the bottom keeps it there when the window is resized.
	const int y0 = w->height - 55;
	int x = 4, y = y0;
	const int32 saved_font = _text_font;
	/* Rows are 6 pixels apart: the legend speaks in the small font. */
	_text_font = FONT_SMALL;
	for (const MiniMapLegendEntry *le = GetMiniMapLegend(_minimap_mode, _opt.landscape); le->string != 0xFFFF; le++) {
		if (le->flags & MINIMAP_LEGEND_NEW_COLUMN) {
			x += 123;
			y = y0;
		}
		GfxFillRect(x, y + 1, x + 8, y + 5, 0);
		GfxFillRect(x + 1, y + 2, x + 7, y + 4, le->colour);
		DrawText(x + 11, y, le->string, 0);
		y += 6;
	}
	// The font is global, so text drawn after the legend needs the former one back.
	_text_font = saved_font;
}

static void DrawMiniMap(GuiWindow *w)
{
	DrawPixelInfo area;
	// The area is the inside of the map widget's border, 440 by 162 pixels at the opening size. A
	// false result ends the drawing before _target_dpi is touched.
	if (!FillDrawPixelInfo(&area, 3, 17, w->width - 6, w->height - 75)) return;
	DrawPixelInfo *const saved = _target_dpi;
	// The fill and text calls draw into the global target, so it points at the map area until the
	// former one is restored at the end.
	_target_dpi = &area;
	// Besides blackening what lies off the map, this gives DrawMiniMapTiles the zeros it ORs into.
	GfxFillRect(area.left, area.top, area.left + area.width - 1, area.top + area.height - 1, 0);

	const MiniMapView view = ViewOf(w);
	if (_minimap_mode == MINIMAP_OWNERS) SetMiniMapOwnerColours();
	DrawMiniMapTiles(&area, view, _minimap_pixel_procs[std::min(_minimap_mode, (uint32)NUM_MINIMAP_MODES - 1)]);
	if (_minimap_mode == MINIMAP_CONTOURS || _minimap_mode == MINIMAP_VEHICLES) DrawMiniMapVehicles(&area, view, _minimap_mode);
	if (_minimap_show_towns) DrawMiniMapTownNames(&area, view);
	DrawMainViewMarker(view);
	_target_dpi = saved;
}

/** Moves the main view to the point of the map under the pointer. */
static void MoveMainViewToMapPoint(GuiWindow *w)
{
	GuiWindow *main = LookupWindow(WCLS_MAIN_VIEW, 0);
	if (main == nullptr || main->viewport == nullptr) return;
	const MiniMapWindowData &d = MapOf(w);
	const int px = _cursor_state.pos_x - w->left, py = _cursor_state.pos_y - w->top;
	ViewportWindowData &m = WindowData<ViewportWindowData>(main);
	// The reverse of DrawMainViewMarker: a map pixel is 16 view units, the projected scroll
	// position is added, and half the view's size is taken off so that the point lands in its
	// middle.
	m.scroll_x = 16 * (px + 2) + 2 * (d.scroll_y - d.scroll_x) - (main->viewport->virtual_width >> 1);
	m.scroll_y = 16 * (py - 16) + (d.scroll_x + d.scroll_y) - (main->viewport->virtual_height >> 1);
}

static void MiniMapWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		// The title takes the mode's name as a parameter, so this precedes the widgets. The six
		// name strings must follow each other in mode order.
		SetDParam(0, STR_00BD_CONTOURS + _minimap_mode);
		DrawWindowWidgets(w);
		DrawMiniMapLegend(w);
		DrawMiniMap(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case MMW_MAP:
			/* Reported again every frame while the button stays down: dragging over the map moves the view along. */
			_left_click_reported = 0;
			MoveMainViewToMapPoint(w);
			MarkWindowDirty(w);
			break;
		case MMW_CENTRE:
			CenterMiniMapOnMainView(w);
			MarkWindowDirty(w);
			PlaySoundEffect(SND_CLICK);
			break;
		case MMW_TOWNS:
			SetWidgetLowered(w, MMW_TOWNS, !IsWidgetLowered(w, MMW_TOWNS));
			// The button and the flag change together, as OpenMiniMapWindow sets the button from
			// the flag.
			_minimap_show_towns = IsWidgetLowered(w, MMW_TOWNS);
			MarkWindowDirty(w);
			PlaySoundEffect(SND_CLICK);
			break;
		default:
			if (e->widget >= (int)MMW_MODE_FIRST && e->widget <= (int)MMW_MODE_LAST) {
				// The old button must be raised before _minimap_mode changes, because its widget
				// number is derived from the old mode.
				SetWidgetLowered(w, MMW_MODE_FIRST + _minimap_mode, false);
				_minimap_mode = (uint32)e->widget - MMW_MODE_FIRST;
				SetWidgetLowered(w, MMW_MODE_FIRST + _minimap_mode, true);
				MarkWindowDirty(w);
				PlaySoundEffect(SND_CLICK);
			}
			break;
		}
		break;
	case WEV_RIGHT_CLICK:
		if (e->widget == (int)MMW_MAP && !_viewport_drag_active) {
			_viewport_drag_active = 1;
			// The deltas start from zero, so that pointer movement from before the press does not
			// count towards the drag.
			_cursor_state.delta_x = 0;
			_cursor_state.delta_y = 0;
		}
		break;
	case WEV_VIEW_SCROLL: {
		/* The pointer stays where it is while the map moves under it. */
		_cursor_state.fix_at = 1;
		MiniMapView view = ViewOf(w);
		const GuiWidget &map = w->widgets[MMW_MAP];
		ScrollMiniMap(&view, e->dx, e->dy, map.right - map.left, map.bottom - map.top);
		MiniMapWindowData &d = MapOf(w);
		d.scroll_x = view.scroll_x;
		d.scroll_y = view.scroll_y;
		d.subscroll = view.subscroll;
		MarkWindowDirty(w);
		break;
	}
	case WEV_EVERY_FRAME:
		/* The vehicles move: a repaint every 32 frames keeps their dots near them. */
		if ((++MapOf(w).frame_count & 31) == 0) MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

void CenterMiniMapOnMainView(GuiWindow *w)
{
	const GuiWindow *main = LookupWindow(WCLS_MAIN_VIEW, 0);
	if (w == nullptr || main == nullptr || main->viewport == nullptr) return;
	const MapViewport *vp = main->viewport;
	const GuiWidget &map = w->widgets[MMW_MAP];
	const int mw = map.right - map.left, mh = map.bottom - map.top;
	// Works backwards from the view position that the map's top left corner should have. As x
	// shows as 2 (y - x) and y as x + y, a is half of y - x and b half of x + y, less 32, so b - a
	// is x and a + b is y. With left 800, width 640 and mw 441, a = (800 - 3208) / 4 = -602.
	const int a = (vp->virtual_left + (vp->virtual_width - 16 * mw) / 2) / 4;
	const int b = (vp->virtual_top + (vp->virtual_height - 16 * mh) / 2) / 2 - 32;
	MiniMapWindowData &d = MapOf(w);
	// Clearing the low four bits rounds down to a multiple of 16, also below zero: 3042 becomes
	// 3040 and -5 becomes -16.
	d.scroll_x = (b - a) & ~0xF;
	d.scroll_y = (a + b) & ~0xF;
	MarkWindowDirty(w);
}

void OpenMiniMapWindow()
{
	GuiWindow *w = OpenWindowOnce(&_minimap_window_template, 0);
	if (w == nullptr) return;
	// A new window has to show the mode and town name settings left by the previous one, so their
	// buttons are lowered here.
	SetWidgetLowered(w, MMW_MODE_FIRST + std::min(_minimap_mode, (uint32)NUM_MINIMAP_MODES - 1), true);
	SetWidgetLowered(w, MMW_TOWNS, _minimap_show_towns != 0);
	/* Taller than it opens: the first pull on the grip brings it to its least height. */
	w->min_width = 350;
	w->min_height = 250;
	CenterMiniMapOnMainView(w);
}

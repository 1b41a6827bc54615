/** @file landgen.cpp The built-in landscape generator: hills stamped from height sprites, sea level and tropic zones. */
#include "worldgen/landgen.h"

#include "core/game_main.h"
#include "core/landscape.h"
#include "core/random.h"
#include "core/settings.h"
#include "gfx/sprite_ids.h"
#include "gfx/spritecache.h"
#include "world/clear.h"
#include "worldgen/genworld.h"
#include "worldgen/heightmap.h"
#include "worldgen/noise_terrain.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

struct HillType {
	SpriteID first;
	uint count;
};
constexpr std::array<HillType, NUM_HILL_TYPES> HILL_TYPES = {{
    {SPR_HEIGHT_STAMPS, 10},
    {SPR_HEIGHT_STAMPS, 22},
    {SPR_HEIGHT_STAMPS, 33},
    {SPR_HEIGHT_STAMPS, 37},
    {SPR_HEIGHT_STAMPS + 33, 4},
}};

struct ZoneOffset {
	int8 dx;
	int8 dy;
};

/** The tiles around a tile that decide its tropic zone. */
constexpr auto MakeZoneArea()
{
	std::array<ZoneOffset, 149> area{};
	size_t n = 0;
	for (int dx = -5; dx <= -1; dx++) {
		for (int dy = -6; dy <= 4; dy++)
			area[n++] = {(int8)dx, (int8)dy};
	}
	for (int dx = 0; dx <= 5; dx++) {
		for (int dy = -5; dy <= 5; dy++)
			area[n++] = {(int8)dx, (int8)dy};
	}
	constexpr ZoneOffset RIM[] = {
	    {6, -3}, {-6, -4}, {-3, 5}, {-3, -7}, {6, -2}, {-6, -3}, {-2, 5}, {-2, -7}, {6, -1}, {-6, -2}, {-1, 5}, {-1, -7}, {6, 0}, {-6, -1},
	    {0, 6},  {0, -6},  {6, 1},  {-6, 0},  {1, 6},  {1, -6},  {6, 2},  {-6, 1},  {2, 6},  {2, -6},  {6, 3},  {-6, 2},  {3, 6}, {3, -6},
	};
	for (const ZoneOffset &o : RIM)
		area[n++] = o;
	return std::make_pair(area, n);
}
constexpr auto ZONE_AREA_AND_COUNT = MakeZoneArea();
constexpr const std::array<ZoneOffset, 149> &ZONE_AREA = ZONE_AREA_AND_COUNT.first;
static_assert(ZONE_AREA_AND_COUNT.second == ZONE_AREA.size());

/** The tile at an offset of the zone area, wrapped over the map as the index arithmetic does. */
TileIndex ZoneTile(TileIndex tile, ZoneOffset o)
{
	return (TileIndex)((int64)tile + o.dx + (int64)o.dy * (int64)MapSizeX()) & _map_tile_mask;
}

/** Desert where every tile around is low land: height at most 3 and no water. */
bool IsDesertCandidate(TileIndex tile)
{
	for (ZoneOffset o : ZONE_AREA) {
		TileIndex t = ZoneTile(tile, o);
		if (TileHeight(t) > 3 || IsTileType(t, MP_WATERWAY)) return false;
	}
	return true;
}

/** Rain forest where no desert ground lies around. */
bool IsRainForestCandidate(TileIndex tile)
{
	for (ZoneOffset o : ZONE_AREA) {
		TileIndex t = ZoneTile(tile, o);
		if (IsTileType(t, MP_CLEAR) && GetClearGround(t) == CLEAR_DESERT) return false;
	}
	return true;
}

void StampHills(uint count, uint type, uint flags)
{
	for (uint i = ScaleCountByMapArea(count); i != 0; i--)
		StampRandomHill(type, flags);
}

/** The sub-tropical climate's desert and rain-forest zones over whatever terrain was made. */
void CreateTropicZones()
{
	const uint quarter = MapSize() / 4;
	for (TileIndex t = 0; t != MapSize(); t++) {
		if (t != 0 && t % quarter == 0) StepGenWorldProgress(GWP_LANDSCAPE);
		if (IsDesertCandidate(t)) SetTropicZone(t, TROPICZONE_DESERT);
	}
	StepGenWorldProgress(GWP_LANDSCAPE);

	/* The tile loop turns clear land in the desert zone into desert ground. */
	for (uint i = 0; i != 256; i++) {
		if (i % 64 == 0) StepGenWorldProgress(GWP_LANDSCAPE);
		RunTileLoop();
	}
	StepGenWorldProgress(GWP_LANDSCAPE);

	for (TileIndex t = 0; t != MapSize(); t++) {
		if (t != 0 && t % quarter == 0) StepGenWorldProgress(GWP_LANDSCAPE);
		if (IsRainForestCandidate(t)) SetTropicZone(t, TROPICZONE_RAINFOREST);
	}
	StepGenWorldProgress(GWP_LANDSCAPE);
}

} // namespace

bool IsUsableHeightStamp(const uint8 *bytes, size_t len, uint w, uint h)
{
	if (w == 0 || h == 0 || len < (size_t)w * h) return false;
	auto at = [&](uint x, uint y) { return (int)bytes[(size_t)y * w + x]; };
	for (uint y = 0; y < h; y++) {
		for (uint x = 0; x < w; x++) {
			int v = at(x, y);
			if (v > 15) return false;
			/* Outside the stamp the map may lie at height 0. */
			if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && v > 1) return false;
			for (int dy = -1; dy <= 1; dy++) {
				for (int dx = -1; dx <= 1; dx++) {
					int nx = (int)x + dx, ny = (int)y + dy;
					if (nx < 0 || ny < 0 || nx >= (int)w || ny >= (int)h) continue;
					if (std::abs(at((uint)nx, (uint)ny) - v) > 1) return false;
				}
			}
		}
	}
	return true;
}

void StampRandomHill(uint type, uint flags)
{
	if (type >= NUM_HILL_TYPES) return;
	const uint32 r = NextGameRandom();
	const HillType &hill = HILL_TYPES[type];
	const SpriteID id = hill.first + ((hill.count * (r >> 24)) >> 8);

	const uint map_w = MapSizeX(), map_h = MapSizeY();
	uint x = r & (map_w - 1);
	uint y = (r >> _map_width_log2) & (map_h - 1);
	if (x <= 1 || y <= 1) return;

	/* A stamp is a plain sprite whose bytes are heights; a missing or replaced one that could make an
	 * impossible slope, or write into the tile type, is not used. */
	if (!HasSpriteData(id)) return;
	const RawSprite *spr = static_cast<const RawSprite *>(GetRawSprite(id));
	if (spr == nullptr || (spr->info & SPRITE_INFO_CHUNKED) != 0) return;
	const uint sw = spr->width, sh = spr->height;
	const uint8 *bytes = spr->data();
	if (!IsUsableHeightStamp(bytes, (size_t)sw * sh, sw, sh)) return;

	const bool swap = (r >> 22) & 1;
	const uint w = swap ? sh : sw;
	const uint h = swap ? sw : sh;

	if (flags & STAMP_IN_PART) {
		const uint64 px = (uint64)map_h * x;
		const uint64 py = (uint64)map_w * y;
		const uint64 bias = 16 * (uint64)(map_w + map_h);
		const uint64 size = MapSize();
		switch (flags & 3) {
		case 0:
			if (px + py + bias > size) return;
			break;
		case 1:
			if (py < px + bias) return;
			break;
		case 2:
			if (px + py < size + bias) return;
			break;
		case 3:
			if (px < py + bias) return;
			break;
		}
	}

	if (x + w >= map_w - 2 || y + h >= map_h - 2) return;

	auto put = [](uint tx, uint ty, uint8 v) {
		MapTile &m = _m[TileXY(tx, ty)];
		if (v >= m.type_and_height) m.type_and_height = v;
	};
	const uint8 *p = bytes;
	switch ((r >> 22) & 3) {
	case 0:
		for (uint j = 0; j < h; j++) {
			for (uint i = 0; i < w; i++)
				put(x + i, y + j, *p++);
		}
		break;
	case 1:
		for (uint i = 0; i < w; i++) {
			for (uint j = 0; j < h; j++)
				put(x + i, y + j, *p++);
		}
		break;
	case 2:
		for (uint j = 0; j < h; j++) {
			for (uint i = w; i-- != 0;)
				put(x + i, y + j, *p++);
		}
		break;
	case 3:
		for (uint i = 0; i < w; i++) {
			for (uint j = h; j-- != 0;)
				put(x + i, y + j, *p++);
		}
		break;
	}
}

void TurnSeaLevelIntoWater()
{
	for (TileIndex t = 0; t != MapSize(); t++) {
		if (!IsTileType(t, MP_CLEAR)) continue;
		uint z;
		TileSlope slope = GetTileSlope(t, &z);
		if (z != 0 || slope > 12) continue;
		uint8 m5;
		switch (slope) {
		case 0:
			m5 = 0;
			break; // sea
		case 1:
		case 2:
		case 3:
		case 4:
		case 6:
		case 8:
		case 9:
		case 12:
			m5 = 1;
			break; // shore
		default:
			continue; // two opposite corners raised: stays land
		}
		MapTile &m = _m[t];
		m.type_and_height = (uint8)((MP_WATERWAY << 4) | (m.type_and_height & 0x0F));
		m.m1 = OWNER_SEA;
		m.m2 = 0;
		m.m3 = 0;
		m.m4 = 0;
		m.m5 = m5;
	}
}

void MakeGeneratedGrassTile(TileIndex tile, uint height)
{
	_m[tile] = MapTile{(uint8)((MP_CLEAR << 4) | height), OWNER_NONE, 0, 0, 0, 3, 0};
}

void StampClassicHills()
{
	uint32 r;
	switch (_opt.landscape) {
	case LT_ARCTIC:
		SetGenWorldProgressTotal(GWP_LANDSCAPE, 2);
		r = NextGameRandom();
		StampHills(950 + (r & 0x7F), 2, 0);
		StepGenWorldProgress(GWP_LANDSCAPE);
		r = NextGameRandom();
		StampHills(450 + ((r >> 16) & 0x7F), 4, STAMP_IN_PART | (r & 3));
		break;
	case LT_TROPIC: {
		SetGenWorldProgressTotal(GWP_LANDSCAPE, 15);
		r = NextGameRandom();
		StampHills(170 + (r & 0x7F), 0, 0);
		StepGenWorldProgress(GWP_LANDSCAPE);
		r = NextGameRandom();
		const uint f = STAMP_IN_PART | (r & 3);
		StampHills(1700 + ((r >> 16) & 0xFF), 0, f);
		StepGenWorldProgress(GWP_LANDSCAPE);
		/* The rocky hills on the opposite part of the map. */
		StampHills(410 + (NextGameRandom() & 0x7F), 3, f ^ 2);
		break;
	}
	default: {
		SetGenWorldProgressTotal(GWP_LANDSCAPE, 1);
		r = NextGameRandom();
		/* Less sea means more hills; both values are clamped to their ranges when read. */
		const int32 sea = std::clamp<int32>(_opt.diff.quantity_sea_lakes, 0, 3);
		const uint hill = (uint)std::clamp<int32>(_opt.diff.terrain_type, 0, NUM_HILL_TYPES - 1);
		StampHills((uint)(100 + 256 * (3 - sea)) + (r & 0x7F), hill, 0);
		break;
	}
	}
}

void CreateLandscape(uint mode)
{
	const bool tropic = _opt.landscape == LT_TROPIC;
	if (mode == WG_MODE_HEIGHTMAP) {
		SetGenWorldProgressTotal(GWP_LANDSCAPE, tropic ? 13 : 1);
		BuildTerrainFromHeightMap(_pending_game_file.name);
		StepGenWorldProgress(GWP_LANDSCAPE);
	} else if (_patch_settings.land_generator == 1) {
		SetGenWorldProgressTotal(GWP_LANDSCAPE, tropic ? 15 : 3);
		GenerateNoiseTerrain();
	} else {
		StampClassicHills();
		StepGenWorldProgress(GWP_LANDSCAPE);
	}
	TurnSeaLevelIntoWater();

	if (tropic) CreateTropicZones();
}

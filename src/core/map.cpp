/** @file map.cpp Map allocation, tile-index arithmetic, slopes and the spiral search. */
#include "core/map.h"

#include "core/random.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

MapTile *_m = nullptr;
uint _map_width;
uint _map_height;
uint _map_width_log2;
uint _map_tile_count;
uint _map_tile_mask;

const TileIndexDiffC _tileoffs_by_diagdir[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
const TileIndexDiffC _tileoffs_by_dir[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};

static bool IsPowerOfTwo(uint v) { return v != 0 && (v & (v - 1)) == 0; }

void CreateMapArrays(uint width, uint height)
{
	if (height <= 63 || height > MAX_MAP_SIZE || width < MIN_MAP_SIZE || width > MAX_MAP_SIZE || !IsPowerOfTwo(width) || !IsPowerOfTwo(height)) {
		error("Invalid map size");
	}

	_map_width_log2 = (uint)__builtin_ctz(width);
	_map_width = width;
	_map_height = height;
	_map_tile_count = width * height;
	_map_tile_mask = _map_tile_count - 1;

	/* A map that fits the last allocation is cleared in place: every load resets the world to a small map before it
	 * reads its own, and giving a big map's memory back and taking it again costs more than the load itself. */
	static uint allocated = 0;
	static MapTile *allocation = nullptr;
	if (_m != nullptr && _m == allocation && _map_tile_count <= allocated) {
		memset(_m, 0, (size_t)_map_tile_count * sizeof(MapTile));
		return;
	}
	std::free(_m);
	_m = static_cast<MapTile *>(std::calloc(_map_tile_count, sizeof(MapTile)));
	if (_m == nullptr) error("Failed to allocate memory for the map");
	allocation = _m;
	allocated = _map_tile_count;
}

TileIndex TileAddChecked(TileIndex tile, int dx, int dy)
{
	uint x = TileX(tile) + dx;
	uint y = TileY(tile) + dy;
	/* Unsigned comparison: negative coordinates wrap and fail too, as does the void border. */
	if (x >= MapMaxX() || y >= MapMaxY()) return TILE_NONE;
	return TileXY(x, y);
}

static uint Delta(uint a, uint b) { return a < b ? b - a : a - b; }

uint TileDistanceManhattan(TileIndex a, TileIndex b)
{
	return Delta(TileX(a), TileX(b)) + Delta(TileY(a), TileY(b));
}

uint TileDistanceChebyshev(TileIndex a, TileIndex b)
{
	return std::max(Delta(TileX(a), TileX(b)), Delta(TileY(a), TileY(b)));
}

uint TileDistanceSquared(TileIndex a, TileIndex b)
{
	int dx = (int)TileX(a) - (int)TileX(b);
	int dy = (int)TileY(a) - (int)TileY(b);
	return (uint)(dx * dx + dy * dy);
}

uint TileDistanceMaxWeighted(TileIndex a, TileIndex b)
{
	uint dx = Delta(TileX(a), TileX(b));
	uint dy = Delta(TileY(a), TileY(b));
	return dy < dx ? dy + 2 * dx : dx + 2 * dy;
}

uint TileDistanceToMapEdge(TileIndex tile)
{
	uint x = TileX(tile);
	uint y = TileY(tile);
	return std::min({x, y, MapSizeX() - x - 1, MapSizeY() - y - 1});
}

/* Counts tuned for a 256x256 map, scaled to the real one. */
uint ScaleCountByMapArea(uint n) { return (n * (MapSize() >> 12) + 15) >> 4; }
uint ScaleCountByMapEdge(uint n) { return (n * (MapSizeX() + MapSizeY()) + 511) >> 9; }

TileIndex PickRandomTileNear(TileIndex tile, uint radius)
{
	uint32 r = NextGameRandom();
	/* The low byte places x and the next byte y, each within [-radius, radius). */
	uint x = TileX(tile) + (((r & 0xFF) * 2 * radius) >> 8) - radius;
	uint y = TileY(tile) + ((((r >> 8) & 0xFF) * 2 * radius) >> 8) - radius;
	return (y * MapSizeX() + x) & _map_tile_mask;
}

bool CircularTileSearch(TileIndex tile, uint size, TileSearchProc proc, uint32 data)
{
	assert(proc != nullptr);
	assert(size > 0);

	uint x = TileX(tile);
	uint y = TileY(tile);
	uint n;

	if (size % 2 == 1) {
		if (proc(TileXY(x, y), data)) return true;
		x += 1;
		y -= 1;
		n = 2;
	} else {
		x += 1;
		n = 1;
	}

	while (n < size) {
		for (uint dir = 0; dir < 4; dir++) {
			for (uint j = 0; j < n; j++) {
				/* Unsigned comparison skips coordinates that went negative. */
				if (x <= MapMaxX() && y <= MapMaxY() && proc(TileXY(x, y), data)) return true;
				x += _tileoffs_by_diagdir[dir].x;
				y += _tileoffs_by_diagdir[dir].y;
			}
		}
		n += 2;
		if (n < size) {
			x += 1;
			y -= 1;
		}
	}
	return false;
}

TileSlope GetTileSlope(TileIndex tile, uint *h)
{
	assert(tile < MapSize());

	uint x = TileX(tile);
	uint y = TileY(tile);
	if (x == MapMaxX() || y == MapMaxY()) {
		if (h != nullptr) *h = 0;
		return SLOPE_FLAT;
	}

	uint a = TileHeight(tile);
	uint w = TileHeight(TileXY(x + 1, y));
	uint e = TileHeight(TileXY(x, y + 1));
	uint s = TileHeight(TileXY(x + 1, y + 1));
	uint min = std::min({a, w, e, s});

	/* A corner one level up contributes its bit; two levels up its bit plus the steep bit. */
	uint r = 0;
	if (a > min) r += 16 * (a - min) - 8;
	if (e > min) r += 16 * (e - min) - 12;
	if (s > min) r += 16 * (s - min) - 14;
	if (w > min) r += 16 * (w - min) - 15;

	if (h != nullptr) *h = min * TILE_HEIGHT;
	return r;
}

uint GetTileTopZ(TileIndex tile)
{
	assert(tile < MapSize());
	uint x = TileX(tile);
	uint y = TileY(tile);
	/* Corners beyond the last row or column do not exist: read only those inside the map. */
	uint xn = std::min(x + 1, MapMaxX());
	uint yn = std::min(y + 1, MapMaxY());
	uint top = std::max({TileHeight(tile), TileHeight(TileXY(xn, y)), TileHeight(TileXY(x, yn)), TileHeight(TileXY(xn, yn))});
	return top * TILE_HEIGHT;
}

uint GetTileBaseZ(TileIndex tile)
{
	uint h;
	GetTileSlope(tile, &h);
	return h;
}

/** @file map_sl.cpp Savegame chunks of the tile map: its size and one chunk per tile field. */
#include "core/saveload/saveload.h"

#include "core/map.h"
#include "core/player.h"
#include "core/saveload/afterload.h"

#include <algorithm>
#include <array>

/* The exact checks that name a fault keep their coverage; the fast scans before them go without (SL_WHOLE_MAP_SCAN). */
/* The map walks through a buffer of this many tiles, so one pass turns the interleaved records into a per-field stream. */
static constexpr uint MAP_SL_BUF_SIZE = 4096;

static uint32 _map_dim_x;
static uint32 _map_dim_y;

static const SlFieldDesc _map_dimensions[] = {
	SLEG_CONDVAR(_map_dim_x, SLE_UINT32, 6, SL_MAX_VERSION),
	SLEG_CONDVAR(_map_dim_y, SLE_UINT32, 6, SL_MAX_VERSION),
	SLEG_END(),
};

static bool IsValidMapSide(uint32 side)
{
	return side >= MIN_MAP_SIZE && side <= MAX_MAP_SIZE && (side & (side - 1)) == 0;
}

static void Save_MAPS()
{
	_map_dim_x = MapSizeX();
	_map_dim_y = MapSizeY();
	SlGlobalFields(_map_dimensions);
}

static void Load_MAPS()
{
	/* Files without the fields keep the map of the reset world. */
	_map_dim_x = MapSizeX();
	_map_dim_y = MapSizeY();
	SlGlobalFields(_map_dimensions);
	if (!IsValidMapSide(_map_dim_x) || !IsValidMapSide(_map_dim_y)) SlError("invalid map size");
	CreateMapArrays(_map_dim_x, _map_dim_y);
}

/** The tile fields that are stored one byte per tile. */
using MapByteField = uint8 MapTile::*;

static void CheckMapChunkLength(size_t expected)
{
	if (SlElementLength() != expected) SlError("map chunk does not match the map size");
}

/** Per tile type: 1 past the last type; 2 for void. */
static constexpr std::array<uint8, 16> _type_marks = {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 1, 1, 1, 1};

/** Saves or loads one byte-sized field of every tile; the field is a template argument, so the copy loops are tight. */
template <MapByteField FIELD> static void SaveLoadMapBytes()
{
	const uint size = MapSize();
	const bool saving = SlIsSaving();
	std::array<byte, MAP_SL_BUF_SIZE> buf;
	if (saving) {
		SlSetLength(size);
	} else {
		CheckMapChunkLength(size);
	}
	MapTile *m = _m;
	for (TileIndex i = 0; i != size;) {
		uint n = std::min(MAP_SL_BUF_SIZE, size - i);
		if (saving) {
			for (uint j = 0; j != n; j++) buf[j] = m[i + j].*FIELD;
		}
		SlCopyBytes(buf.data(), n);
		if (!saving) {
			for (uint j = 0; j != n; j++) m[i + j].*FIELD = buf[j];
		}
		i += n;
	}
}

static void Save_MAPT() { SaveLoadMapBytes<&MapTile::type_and_height>(); }

static void Load_MAPT()
{
	const uint size = MapSize();
	std::array<byte, MAP_SL_BUF_SIZE> buf;
	CheckMapChunkLength(size);
	/* Tile types past the last one have no procedures to dispatch to; the after-load check sees the rest. They are
	 * looked for while the bytes are still in the buffer: one look-up per tile, no second pass over the map. */
	uint bad = 0;
	for (TileIndex i = 0; i != size;) {
		uint n = std::min(MAP_SL_BUF_SIZE, size - i);
		SlCopyBytes(buf.data(), n);
		for (uint j = 0; j != n; j++) {
			bad |= _type_marks[buf[j] >> 4] & 1;
			_m[i + j].type_and_height = buf[j];
		}
		i += n;
	}
	if (bad != 0) SlError("invalid tile type in the map");
}
static void SaveLoad_MAPO() { SaveLoadMapBytes<&MapTile::m1>(); }
static void SaveLoad_M3LO() { SaveLoadMapBytes<&MapTile::m3>(); }
static void SaveLoad_M3HI() { SaveLoadMapBytes<&MapTile::m4>(); }
static void SaveLoad_MAP5() { SaveLoadMapBytes<&MapTile::m5>(); }

/* MAP2: 16 bits per tile, big-endian (one byte per tile before version 5). */
static void Save_MAP2()
{
	const uint size = MapSize();
	std::array<byte, 2 * MAP_SL_BUF_SIZE> buf;
	SlSetLength((size_t)size * sizeof(uint16));
	for (TileIndex i = 0; i != size;) {
		uint n = std::min(MAP_SL_BUF_SIZE, size - i);
		for (uint j = 0; j != n; j++, i++) {
			buf[2 * j] = (byte)(_m[i].m2 >> 8);
			buf[2 * j + 1] = (byte)_m[i].m2;
		}
		SlCopyBytes(buf.data(), 2 * n);
	}
}

static void Load_MAP2()
{
	const uint size = MapSize();
	if (_sl_version < 5) {
		CheckMapChunkLength(size);
		std::array<byte, MAP_SL_BUF_SIZE> buf;
		for (TileIndex i = 0; i != size;) {
			uint n = std::min(MAP_SL_BUF_SIZE, size - i);
			SlCopyBytes(buf.data(), n);
			for (uint j = 0; j != n; j++) _m[i++].m2 = buf[j];
		}
		return;
	}
	CheckMapChunkLength((size_t)size * sizeof(uint16));
	std::array<byte, 2 * MAP_SL_BUF_SIZE> buf;
	for (TileIndex i = 0; i != size;) {
		uint n = std::min(MAP_SL_BUF_SIZE, size - i);
		SlCopyBytes(buf.data(), 2 * n);
		for (uint j = 0; j != n; j++) _m[i++].m2 = (uint16)(buf[2 * j] << 8 | buf[2 * j + 1]);
	}
}

/* MAPE: the two low bits of extra_bits, four tiles per byte, the first tile in the lowest bits. */
static void Save_MAPE()
{
	const uint size = MapSize();
	std::array<byte, MAP_SL_BUF_SIZE> buf;
	SlSetLength(size / 4);
	for (TileIndex i = 0; i != size;) {
		uint n = std::min(MAP_SL_BUF_SIZE, (size - i) / 4);
		for (uint j = 0; j != n; j++, i += 4) {
			buf[j] = (byte)((_m[i].extra_bits & 3) | (_m[i + 1].extra_bits & 3) << 2 | (_m[i + 2].extra_bits & 3) << 4 | (_m[i + 3].extra_bits & 3) << 6);
		}
		SlCopyBytes(buf.data(), n);
	}
}

static void Load_MAPE()
{
	const uint size = MapSize();
	std::array<byte, MAP_SL_BUF_SIZE> buf;
	CheckMapChunkLength(size / 4);
	for (TileIndex i = 0; i != size;) {
		uint n = std::min(MAP_SL_BUF_SIZE, (size - i) / 4);
		SlCopyBytes(buf.data(), n);
		for (uint j = 0; j != n; j++) {
			for (uint k = 0; k != 4; k++) _m[i++].extra_bits = (buf[j] >> (2 * k)) & 3;
		}
	}
}

/** Per four corner heights of a tile (north, west, east, south corner, four bits each): 1 when no slope has them. */
static const std::array<uint8, 1 << 16> &ImpossibleCornerHeights()
{
	static const std::array<uint8, 1 << 16> table = [] {
		std::array<uint8, 1 << 16> t{};
		for (uint i = 0; i < (1u << 16); i++) {
			uint a = i >> 12, w = (i >> 8) & 15, e = (i >> 4) & 15, s = i & 15;
			uint min = std::min({a, w, e, s});
			/* The slope numbering of GetTileSlope: a corner one level up gives its bit, two levels up the steep bit too. */
			uint r = 0;
			if (a > min) r += 16 * (a - min) - 8;
			if (e > min) r += 16 * (e - min) - 12;
			if (s > min) r += 16 * (s - min) - 14;
			if (w > min) r += 16 * (w - min) - 15;
			t[i] = IsPossibleSlope(r) ? 0 : 1;
		}
		return t;
	}();
	return table;
}

/** The four corner heights of the tile at @p row[x], whose southern neighbours are in @p below. */
SL_WHOLE_MAP_SCAN static inline uint CornerHeights(const MapTile *row, const MapTile *below, uint x)
{
	return (row[x].type_and_height & 15u) << 12 | (row[x + 1].type_and_height & 15u) << 8 | (below[x].type_and_height & 15u) << 4 |
	       (below[x + 1].type_and_height & 15u);
}

/**
 * Whether the map may break a rule, in one pass without branches per tile (every load checks a whole map, some of
 * them twice); only then does the exact check look for the first fault.
 */
SL_WHOLE_MAP_SCAN static bool MapMayBeBroken(bool check_void_border)
{
	const uint8 *impossible = ImpossibleCornerHeights().data();
	const uint w = MapSizeX();
	const uint max_x = MapMaxX();
	const uint max_y = MapMaxY();
	const uint void_rule = check_void_border ? 1 : 0;
	uint bad = 0;
	for (uint y = 0; y < max_y; y++) {
		const MapTile *row = &_m[TileXY(0, y)];
		const MapTile *below = row + w;
		for (uint x = 0; x < max_x; x++) {
			uint mark = _type_marks[row[x].type_and_height >> 4];
			bad |= mark & 1;
			bad |= (mark >> 1) & void_rule; // void inside the map
			bad |= impossible[CornerHeights(row, below, x)];
		}
		/* The last column: void. */
		uint mark = _type_marks[row[max_x].type_and_height >> 4];
		bad |= (mark & 1) | ((~mark >> 1) & void_rule);
	}
	const MapTile *last_row = &_m[TileXY(0, max_y)];
	for (uint x = 0; x <= max_x; x++) {
		uint mark = _type_marks[last_row[x].type_and_height >> 4];
		bad |= (mark & 1) | ((~mark >> 1) & void_rule);
	}
	return bad != 0;
}

const char *CheckLoadedTileTypes(bool check_void_border)
{
	if (!MapMayBeBroken(check_void_border)) return nullptr;

	const uint8 *impossible = ImpossibleCornerHeights().data();
	const uint w = MapSizeX();
	const uint max_x = MapMaxX();
	const uint max_y = MapMaxY();
	for (uint y = 0; y <= max_y; y++) {
		const MapTile *row = &_m[TileXY(0, y)];
		const MapTile *below = row + w; // only read for rows above the last
		for (uint x = 0; x <= max_x; x++) {
			uint type = row[x].type_and_height >> 4;
			if (type > MP_UNMOVABLE) return "invalid tile type in the map";
			bool border = x == max_x || y == max_y;
			if (check_void_border && (type == MP_VOID) != border) return "void tiles are not exactly the map's border";
			/* Slope tables throughout the game have one entry per possible slope. */
			if (!border && impossible[CornerHeights(row, below, x)]) return "impossible terrain heights in the map";
		}
	}
	return nullptr;
}

/** Bit n: owner n may own a tile of the type. House, industry and void tiles hold other data in the owner byte. */
static constexpr uint32 OWNERS_COMPANIES = (1u << MAX_PLAYERS) - 1;
static constexpr uint32 OWNERS_TOWN = 1u << OWNER_TOWN;
static constexpr uint32 OWNERS_NONE = 1u << OWNER_NONE;
static constexpr uint32 OWNERS_SEA = 1u << OWNER_SEA;
static constexpr uint32 OWNERS_ANY = 0xFFFFFFFF;
static constexpr std::array<uint32, MP_UNMOVABLE + 1> _tile_owners_allowed = {
	OWNERS_COMPANIES | OWNERS_NONE,                // clear
	OWNERS_COMPANIES | OWNERS_NONE,                // railway
	OWNERS_COMPANIES | OWNERS_TOWN | OWNERS_NONE,  // street
	OWNERS_ANY,                                    // house
	OWNERS_COMPANIES | OWNERS_NONE,                // trees
	OWNERS_COMPANIES | OWNERS_NONE,                // station
	OWNERS_COMPANIES | OWNERS_NONE | OWNERS_SEA,   // waterway
	OWNERS_ANY,                                    // void
	OWNERS_ANY,                                    // industry
	OWNERS_COMPANIES | OWNERS_TOWN | OWNERS_NONE,  // tunnel and bridge
	OWNERS_COMPANIES | OWNERS_NONE,                // unmovable
};

/** Per tile type and owner byte: 1 when the type may not carry that owner. */
static const std::array<std::array<uint8, 256>, 16> &ForbiddenOwners()
{
	static const std::array<std::array<uint8, 256>, 16> table = [] {
		std::array<std::array<uint8, 256>, 16> t{};
		for (uint type = 0; type < 16; type++) {
			for (uint owner = 0; owner < 256; owner++) {
				bool allowed = type >= _tile_owners_allowed.size() || _tile_owners_allowed[type] == OWNERS_ANY ||
				               (owner < 32 && (_tile_owners_allowed[type] & (1u << owner)) != 0);
				t[type][owner] = allowed ? 0 : 1;
			}
		}
		return t;
	}();
	return table;
}

SL_WHOLE_MAP_SCAN const char *CheckLoadedTileOwners()
{
	const auto &forbidden = ForbiddenOwners();
	for (TileIndex t = 0; t != MapSize(); t++) {
		const MapTile &m = _m[t];
		uint type = m.type_and_height >> 4;
		if (forbidden[type][m.m1] != 0) return "invalid tile owner in the map";
		/* A level crossing keeps the road's owner beside the rail's. */
		if (type == MP_STREET && (m.m5 & 0xF0) == 0x10 && forbidden[MP_STREET][m.m3] != 0) return "invalid tile owner in the map";
	}
	return nullptr;
}

extern const SlChunkDesc _map_chunk_handlers[] = {
	{SlChunkId("MAPS"), Save_MAPS, Load_MAPS, CHUNK_PLAIN},
	{SlChunkId("MAPT"), Save_MAPT, Load_MAPT, CHUNK_PLAIN},
	{SlChunkId("MAPO"), SaveLoad_MAPO, SaveLoad_MAPO, CHUNK_PLAIN},
	{SlChunkId("MAP2"), Save_MAP2, Load_MAP2, CHUNK_PLAIN},
	{SlChunkId("M3LO"), SaveLoad_M3LO, SaveLoad_M3LO, CHUNK_PLAIN},
	{SlChunkId("M3HI"), SaveLoad_M3HI, SaveLoad_M3HI, CHUNK_PLAIN},
	{SlChunkId("MAP5"), SaveLoad_MAP5, SaveLoad_MAP5, CHUNK_PLAIN},
	{SlChunkId("MAPE"), Save_MAPE, Load_MAPE, CHUNK_PLAIN | CHUNK_LAST},
};

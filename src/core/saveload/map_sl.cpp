/** @file map_sl.cpp Savegame chunks of the tile map: its size and one chunk per tile field. */
#include "core/saveload/saveload.h"

#include "core/map.h"
#include "core/player.h"
#include "core/saveload/afterload.h"
#include "core/saveload/saveload_internal.h"
#include "economy/house.h"
#include "world/rail.h"
#include "world/road.h"
#include "world/station.h"
#include "world/tree.h"
#include "world/tunnelbridge.h"
#include "world/unmovable.h"
#include "world/water.h"
#include "world/waypoint.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/* The exact checks that name a fault keep their coverage; the fast scans before them go without (SL_WHOLE_MAP_SCAN). */
/* Saving walks the map through a buffer of this many tiles, so one pass turns the interleaved records into a per-field stream. */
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

static void CheckMapChunkLength(size_t expected)
{
	if (SlElementLength() != expected) SlError("map chunk does not match the map size");
}

/** Per tile type: 1 past the last type; 2 for void. */
static constexpr std::array<uint8, 16> _type_marks = {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 1, 1, 1, 1};

/* ------------------------------------------------------------------------------------------------
 * Saving: one chunk per field, each gathered from the tile records through a small buffer.
 * ---------------------------------------------------------------------------------------------- */

/** The tile fields that are stored one byte per tile. */
using MapByteField = uint8 MapTile::*;

/** Saves one byte-sized field of every tile; the field is a template argument, so the copy loop is tight. */
template <MapByteField FIELD> static void SaveMapBytes()
{
	const uint size = MapSize();
	std::array<byte, MAP_SL_BUF_SIZE> buf;
	SlSetLength(size);
	const MapTile *m = _m;
	for (TileIndex i = 0; i != size;) {
		uint n = std::min(MAP_SL_BUF_SIZE, size - i);
		for (uint j = 0; j != n; j++)
			buf[j] = m[i + j].*FIELD;
		SlCopyBytes(buf.data(), n);
		i += n;
	}
}

static void Save_MAPT()
{
	SaveMapBytes<&MapTile::type_and_height>();
}
static void Save_MAPO()
{
	SaveMapBytes<&MapTile::m1>();
}
static void Save_M3LO()
{
	SaveMapBytes<&MapTile::m3>();
}
static void Save_M3HI()
{
	SaveMapBytes<&MapTile::m4>();
}
static void Save_MAP5()
{
	SaveMapBytes<&MapTile::m5>();
}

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

/* ------------------------------------------------------------------------------------------------
 * Loading: each field chunk is read whole into a buffer of its own, and the tile records are written once, in one
 * pass, when the map chunks are over. Writing each field into the records as its chunk arrives would walk the whole
 * map once per field; on a big map that walk, not the reading, is what a load costs.
 * ---------------------------------------------------------------------------------------------- */

enum MapField : uint {
	MF_TYPE,  ///< MAPT: type and height.
	MF_OWNER, ///< MAPO: m1.
	MF_M2,    ///< MAP2: m2, big-endian (or one byte per tile before version 5).
	MF_M3,    ///< M3LO.
	MF_M4,    ///< M3HI.
	MF_M5,    ///< MAP5.
	MF_EXTRA, ///< MAPE: four tiles per byte.
	MF_COUNT,
};

/** The field chunks read but not yet written into the tile records. */
struct MapFieldStage {
	std::array<std::vector<byte>, MF_COUNT> bytes; ///< Kept between loads: taking fresh memory every time costs page faults.
	uint pending = 0;                              ///< Bit per MapField.
	bool m2_is_byte = false;                       ///< The pending MAP2 holds one byte per tile.
};
static MapFieldStage _map_stage;

/** Reads the body of the field chunk @p field, of @p length bytes, into its buffer. */
static byte *ReadMapField(MapField field, size_t length)
{
	CheckMapChunkLength(length);
	std::vector<byte> &v = _map_stage.bytes[field];
	if (v.size() < length) v.resize(length);
	/* A field that came twice: the later one holds, as it would have overwritten the first in the records. */
	_map_stage.pending &= ~(1u << field);
	SlCopyBytes(v.data(), length);
	_map_stage.pending |= 1u << field;
	return v.data();
}

/** Whether any of the @p n type bytes at @p types names a type past the last one. */
SL_WHOLE_MAP_SCAN static bool HasUnknownTileType(const byte *types, uint n)
{
	uint bad = 0;
	for (uint i = 0; i != n; i++)
		bad |= types[i] >= (MP_UNMOVABLE + 1) << 4;
	return bad != 0;
}

static void Load_MAPT()
{
	const uint size = MapSize();
	const byte *types = ReadMapField(MF_TYPE, size);
	/* Tile types past the last one have no procedures to dispatch to; the after-load check sees the rest. */
	if (HasUnknownTileType(types, size)) SlError("invalid tile type in the map");
}
static void Load_MAPO()
{
	ReadMapField(MF_OWNER, MapSize());
}
static void Load_M3LO()
{
	ReadMapField(MF_M3, MapSize());
}
static void Load_M3HI()
{
	ReadMapField(MF_M4, MapSize());
}
static void Load_MAP5()
{
	ReadMapField(MF_M5, MapSize());
}
static void Load_MAPE()
{
	ReadMapField(MF_EXTRA, MapSize() / 4);
}

static void Load_MAP2()
{
	bool one_byte = _sl_version < 5;
	ReadMapField(MF_M2, (size_t)MapSize() * (one_byte ? 1 : 2));
	_map_stage.m2_is_byte = one_byte;
}

/** Writes the fields in @p pending into the records; the others keep what they hold. */
SL_WHOLE_MAP_SCAN static void WritePendingFields(uint pending)
{
	const byte *field[MF_COUNT];
	for (uint k = 0; k != MF_COUNT; k++)
		field[k] = (pending & (1u << k)) != 0 ? _map_stage.bytes[k].data() : nullptr;
	const bool m2_is_byte = _map_stage.m2_is_byte;
	MapTile *map = _m;
	for (TileIndex i = 0, size = MapSize(); i != size; i++) {
		MapTile &m = map[i];
		if (field[MF_TYPE] != nullptr) m.type_and_height = field[MF_TYPE][i];
		if (field[MF_OWNER] != nullptr) m.m1 = field[MF_OWNER][i];
		if (field[MF_M2] != nullptr) m.m2 = m2_is_byte ? field[MF_M2][i] : (uint16)(field[MF_M2][2 * i] << 8 | field[MF_M2][2 * i + 1]);
		if (field[MF_M3] != nullptr) m.m3 = field[MF_M3][i];
		if (field[MF_M4] != nullptr) m.m4 = field[MF_M4][i];
		if (field[MF_M5] != nullptr) m.m5 = field[MF_M5][i];
		if (field[MF_EXTRA] != nullptr) m.extra_bits = (field[MF_EXTRA][i / 4] >> (2 * (i % 4))) & 3;
	}
}

/* The layout the byte-by-byte write below fills. */
static_assert(offsetof(MapTile, m1) == 1 && offsetof(MapTile, m2) == 2 && offsetof(MapTile, m3) == 4 && offsetof(MapTile, m4) == 5 &&
              offsetof(MapTile, m5) == 6 && offsetof(MapTile, extra_bits) == 7);

/** The records of @p size tiles from the fields of a current file, on a little-endian machine (m2 comes big-endian). */
SL_WHOLE_MAP_SCAN static void WriteRecordsLittleEndian(MapTile *map, uint size, const byte *type, const byte *owner, const byte *m2,
                                                       const byte *m3, const byte *m4, const byte *m5, const byte *extra)
{
	byte *out = reinterpret_cast<byte *>(map);
	TileIndex t = 0;
#if defined(__SSE2__)
	/* Sixteen tiles at a time: the fields are interleaved by byte, then by pairs, then by fours of bytes. */
	const __m128i low2 = _mm_set1_epi8(3);
	const __m128i lane0 = _mm_set1_epi32(0x000000FF), lane1 = _mm_set1_epi32(0x0000FF00);
	const __m128i lane2 = _mm_set1_epi32(0x00FF0000), lane3 = _mm_set1_epi32((int)0xFF000000);
	for (; t + 16 <= size; t += 16) {
		uint32 packed;
		memcpy(&packed, extra + t / 4, 4);
		__m128i e = _mm_cvtsi32_si128((int)packed);
		e = _mm_unpacklo_epi8(e, e);
		e = _mm_unpacklo_epi16(e, e); // each packed byte four times: tile k's bits are at 2 * (k % 4)
		__m128i zone = _mm_or_si128(
		    _mm_or_si128(_mm_and_si128(_mm_and_si128(e, low2), lane0), _mm_and_si128(_mm_and_si128(_mm_srli_epi16(e, 2), low2), lane1)),
		    _mm_or_si128(_mm_and_si128(_mm_and_si128(_mm_srli_epi16(e, 4), low2), lane2),
		                 _mm_and_si128(_mm_and_si128(_mm_srli_epi16(e, 6), low2), lane3)));

		__m128i ty = _mm_loadu_si128(reinterpret_cast<const __m128i *>(type + t));
		__m128i ow = _mm_loadu_si128(reinterpret_cast<const __m128i *>(owner + t));
		__m128i w0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m2 + 2 * t));
		__m128i w1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m2 + 2 * t + 16));
		w0 = _mm_or_si128(_mm_slli_epi16(w0, 8), _mm_srli_epi16(w0, 8));
		w1 = _mm_or_si128(_mm_slli_epi16(w1, 8), _mm_srli_epi16(w1, 8));
		__m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m3 + t));
		__m128i v4 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m4 + t));
		__m128i v5 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(m5 + t));

		const __m128i a[2] = {_mm_unpacklo_epi8(ty, ow), _mm_unpackhi_epi8(ty, ow)};
		const __m128i b[2] = {w0, w1};
		const __m128i c[2] = {_mm_unpacklo_epi8(v3, v4), _mm_unpackhi_epi8(v3, v4)};
		const __m128i d[2] = {_mm_unpacklo_epi8(v5, zone), _mm_unpackhi_epi8(v5, zone)};
		for (uint h = 0; h != 2; h++) {
			__m128i ab0 = _mm_unpacklo_epi16(a[h], b[h]), ab1 = _mm_unpackhi_epi16(a[h], b[h]);
			__m128i cd0 = _mm_unpacklo_epi16(c[h], d[h]), cd1 = _mm_unpackhi_epi16(c[h], d[h]);
			__m128i *o = reinterpret_cast<__m128i *>(out + 8 * ((size_t)t + 8 * h));
			_mm_storeu_si128(o + 0, _mm_unpacklo_epi32(ab0, cd0));
			_mm_storeu_si128(o + 1, _mm_unpackhi_epi32(ab0, cd0));
			_mm_storeu_si128(o + 2, _mm_unpacklo_epi32(ab1, cd1));
			_mm_storeu_si128(o + 3, _mm_unpackhi_epi32(ab1, cd1));
		}
	}
#endif
	for (; t != size; t++) {
		byte *o = out + 8 * (size_t)t;
		o[0] = type[t];
		o[1] = owner[t];
		o[2] = m2[2 * t + 1];
		o[3] = m2[2 * t];
		o[4] = m3[t];
		o[5] = m4[t];
		o[6] = m5[t];
		o[7] = (extra[t / 4] >> (2 * (t % 4))) & 3;
	}
}

SL_WHOLE_MAP_SCAN void FlushLoadedMapFields()
{
	const uint pending = _map_stage.pending;
	if (pending == 0) return;
	_map_stage.pending = 0;
	const uint size = MapSize();
	MapTile *map = _m;
	if (pending == (1u << MF_COUNT) - 1 && !_map_stage.m2_is_byte) {
		/* Every field of a current file: whole records, written in one sweep without reading the old ones. */
		const byte *type = _map_stage.bytes[MF_TYPE].data();
		const byte *owner = _map_stage.bytes[MF_OWNER].data();
		const byte *m2 = _map_stage.bytes[MF_M2].data();
		const byte *m3 = _map_stage.bytes[MF_M3].data();
		const byte *m4 = _map_stage.bytes[MF_M4].data();
		const byte *m5 = _map_stage.bytes[MF_M5].data();
		const byte *extra = _map_stage.bytes[MF_EXTRA].data();
		if constexpr (std::endian::native == std::endian::little) {
			WriteRecordsLittleEndian(map, size, type, owner, m2, m3, m4, m5, extra);
		} else {
			for (TileIndex t = 0; t != size; t++) {
				uint8 e = (uint8)((extra[t / 4] >> (2 * (t % 4))) & 3);
				map[t] = MapTile{type[t], owner[t], (uint16)(m2[2 * t] << 8 | m2[2 * t + 1]), m3[t], m4[t], m5[t], e};
			}
		}
		return;
	}
	WritePendingFields(pending);
}

void DiscardLoadedMapFields()
{
	_map_stage.pending = 0;
}

bool IsDeferredMapChunk(const SlChunkDesc &ch)
{
	return ch.load_proc == Load_MAPT || ch.load_proc == Load_MAPO || ch.load_proc == Load_MAP2 || ch.load_proc == Load_M3LO ||
	       ch.load_proc == Load_M3HI || ch.load_proc == Load_MAP5 || ch.load_proc == Load_MAPE;
}

/** A slope no tile can have: the entry of impossible corner heights in _slope_of_corners. */
static constexpr uint8 SLOPE_IMPOSSIBLE = 0xFF;

/** Per four corner heights of a tile (north, west, east, south corner, four bits each): its slope, as GetTileSlope
 *  numbers them, or SLOPE_IMPOSSIBLE. */
static const std::array<uint8, 1 << 16> &SlopeOfCorners()
{
	static const std::array<uint8, 1 << 16> table = [] {
		std::array<uint8, 1 << 16> t{};
		for (uint i = 0; i < (1u << 16); i++) {
			uint a = i >> 12, w = (i >> 8) & 15, e = (i >> 4) & 15, s = i & 15;
			uint min = std::min({a, w, e, s});
			/* A corner one level up gives its bit, two levels up the steep bit too. */
			uint r = 0;
			if (a > min) r += 16 * (a - min) - 8;
			if (e > min) r += 16 * (e - min) - 12;
			if (s > min) r += 16 * (s - min) - 14;
			if (w > min) r += 16 * (w - min) - 15;
			t[i] = IsPossibleSlope(r) ? (uint8)r : SLOPE_IMPOSSIBLE;
		}
		return t;
	}();
	return table;
}

/** The four corner heights of the tile at @p row[x], whose southern neighbours are in @p below. */
[[gnu::always_inline]] SL_WHOLE_MAP_SCAN static inline uint CornerHeights(const MapTile *row, const MapTile *below, uint x)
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
	const uint8 *marks = _type_marks.data();
	const uint8 *slope_of = SlopeOfCorners().data();
	const uint w = MapSizeX();
	const uint max_x = MapMaxX();
	const uint max_y = MapMaxY();
	const uint void_rule = check_void_border ? 1 : 0;
	uint bad = 0;
	for (uint y = 0; y < max_y; y++) {
		const MapTile *row = &_m[TileXY(0, y)];
		const MapTile *below = row + w;
		for (uint x = 0; x < max_x; x++) {
			uint mark = marks[row[x].type_and_height >> 4];
			bad |= mark & 1;
			bad |= (mark >> 1) & void_rule; // void inside the map
			bad |= slope_of[CornerHeights(row, below, x)] == SLOPE_IMPOSSIBLE;
		}
		/* The last column: void. */
		uint mark = marks[row[max_x].type_and_height >> 4];
		bad |= (mark & 1) | ((~mark >> 1) & void_rule);
	}
	const MapTile *last_row = &_m[TileXY(0, max_y)];
	for (uint x = 0; x <= max_x; x++) {
		uint mark = marks[last_row[x].type_and_height >> 4];
		bad |= (mark & 1) | ((~mark >> 1) & void_rule);
	}
	return bad != 0;
}

const char *CheckLoadedTileTypes(bool check_void_border)
{
	if (!MapMayBeBroken(check_void_border)) return nullptr;

	const uint8 *slope_of = SlopeOfCorners().data();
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
			if (!border && slope_of[CornerHeights(row, below, x)] == SLOPE_IMPOSSIBLE) return "impossible terrain heights in the map";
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
	OWNERS_COMPANIES | OWNERS_TOWN | OWNERS_NONE | OWNERS_SEA, // tunnel and bridge (a middle part over the sea keeps the water's owner)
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

/** The tile types with checks of their own. */
static constexpr uint CHECKED_TYPES = 1u << MP_RAILWAY | 1u << MP_STREET | 1u << MP_HOUSE | 1u << MP_STATION | 1u << MP_WATERWAY |
                                      1u << MP_TREES | 1u << MP_UNMOVABLE | 1u << MP_TUNNELBRIDGE;

SL_WHOLE_MAP_SCAN void ScanLoadedMap(LoadedMapFaults *f, bool houses)
{
	*f = LoadedMapFaults{};
	/* Station tiles walk their stations' road-stop lists: only lists that were found sound. */
	f->waypoint = CheckLoadedWaypointRecords();
	f->station = CheckLoadedStationRecords();
	const bool waypoint_tiles = f->waypoint == nullptr;
	const bool station_tiles = f->station == nullptr;

	const std::array<uint8, 256> *forbidden = ForbiddenOwners().data();
	const uint8 *slope_of = SlopeOfCorners().data();
	const uint8 *marks = _type_marks.data();

	const uint w = MapSizeX();
	const uint max_x = MapMaxX();
	const uint max_y = MapMaxY();
	/* The heights of the row and of the one below it: the corners of the row's tiles. */
	std::array<uint8, MAX_MAP_SIZE + 1> heights_a{}, heights_b{};
	uint8 *upper = heights_a.data();
	uint8 *lower = heights_b.data();
	/* Per column of corners of the two rows: the lower and the higher one. */
	std::array<uint8, MAX_MAP_SIZE + 1> column_lo_a{}, column_hi_a{};
	uint8 *column_lo = column_lo_a.data();
	uint8 *column_hi = column_hi_a.data();

	/* The rules of the map's shape and owners are checked without a branch; the rest by the tile's own type. Each check
	 * keeps the first fault it finds, in tile order, as it would have found it in a pass of its own. The result: bit 0
	 * an unknown type, bit 1 a void tile, bit 2 an owner the tile may not have. */
	auto check_tile = [&](TileIndex t, const MapTile &m, uint x, bool border) SL_WHOLE_MAP_SCAN {
		uint type = m.type_and_height >> 4;
		uint r = marks[type] | (uint)forbidden[type].data()[m.m1] << 2;
		if (((CHECKED_TYPES >> type) & 1) == 0) return r;
		switch (type) {
		case MP_RAILWAY:
			if (f->rail == nullptr) {
				/* A rail tile on the border is a fault of the map's shape already. */
				uint slope =
				    border ? SLOPE_FLAT : slope_of[(uint)upper[x] << 12 | (uint)upper[x + 1] << 8 | (uint)lower[x] << 4 | lower[x + 1]];
				f->rail = CheckLoadedRailTile(t, slope);
			}
			if (waypoint_tiles && f->waypoint == nullptr && (m.m5 & 0xFC) == 0xC4) f->waypoint = CheckLoadedWaypointTile(t);
			break;
		case MP_STREET:
			/* A level crossing keeps the road's owner beside the rail's. */
			if ((m.m5 & 0xF0) == 0x10) r |= (uint)forbidden[MP_STREET].data()[m.m3] << 2;
			if (f->rail == nullptr) f->rail = CheckLoadedCrossingRail(t);
			if (f->road == nullptr) f->road = CheckLoadedRoadTile(t);
			break;
		case MP_STATION:
			if (station_tiles && f->station == nullptr) f->station = CheckLoadedStationTile(t);
			break;
		case MP_WATERWAY:
			if (f->terrain == nullptr) f->terrain = CheckLoadedWaterTile(t);
			break;
		case MP_TREES:
			if (f->terrain == nullptr) f->terrain = CheckLoadedTreeTile(t);
			break;
		case MP_UNMOVABLE:
			if (f->terrain == nullptr) f->terrain = CheckLoadedUnmovableTile(t);
			break;
		case MP_TUNNELBRIDGE:
			if (f->terrain == nullptr) f->terrain = CheckLoadedTunnelBridgeTile(t);
			break;
		case MP_HOUSE:
			if (houses && f->house == nullptr && !border) f->house = CheckLoadedHouseTile(t);
			break;
		default:
			break;
		}
		return r;
	};

	uint inner = 0;  // the tiles inside the void border
	uint border = 0; // the tiles of the border
	uint border_not_void = 0;
	uint steep = 0;
	for (uint x = 0; x <= max_x; x++)
		upper[x] = _m[x].type_and_height & 15;
	for (uint y = 0; y < max_y; y++) {
		const TileIndex first = TileXY(0, y);
		const MapTile *row = &_m[first];
		const MapTile *below = row + w;
		for (uint x = 0; x <= max_x; x++)
			lower[x] = below[x].type_and_height & 15;

		for (uint x = 0; x < max_x; x++)
			inner |= check_tile(first + x, row[x], x, false);
		uint r = check_tile(first + max_x, row[max_x], max_x, true); // the last column
		border |= r;
		border_not_void |= ~r >> 1;

		/* A tile whose corners lie within one level of each other always has a possible slope, and that is found for
		 * a whole row at once; only a row with a steeper tile looks its tiles up. */
		for (uint x = 0; x <= max_x; x++) {
			column_lo[x] = std::min(upper[x], lower[x]);
			column_hi[x] = std::max(upper[x], lower[x]);
		}
		uint8 row_steep = 0;
		for (uint x = 0; x < max_x; x++) {
			uint8 span = (uint8)(std::max(column_hi[x], column_hi[x + 1]) - std::min(column_lo[x], column_lo[x + 1]));
			row_steep |= span & 0xFE; // two levels or more
		}
		if (row_steep != 0) {
			for (uint x = 0; x < max_x; x++)
				steep |= slope_of[CornerHeights(row, below, x)] == SLOPE_IMPOSSIBLE;
		}
		std::swap(upper, lower);
	}
	const TileIndex first = TileXY(0, max_y);
	for (uint x = 0; x <= max_x; x++) {
		uint r = check_tile(first + x, _m[first + x], x, true);
		border |= r;
		border_not_void |= ~r >> 1;
	}

	const uint bad_shape = (inner & 3) | (border & 1) | (border_not_void & 1) | steep;
	const uint bad_owner = ((inner | border) >> 2) & 1;
	f->shape = bad_shape != 0;
	if (bad_owner != 0) f->owner = "invalid tile owner in the map";
}

const char *CheckLoadedHouseTiles()
{
	for (TileIndex t = 0; t != MapSize(); t++) {
		if (!IsTileType(t, MP_HOUSE) || !IsValidTile(t)) continue;
		if (const char *err = CheckLoadedHouseTile(t); err != nullptr) return err;
	}
	return nullptr;
}

extern const SlChunkDesc _map_chunk_handlers[] = {
    {SlChunkId("MAPS"), Save_MAPS, Load_MAPS, CHUNK_PLAIN}, {SlChunkId("MAPT"), Save_MAPT, Load_MAPT, CHUNK_PLAIN},
    {SlChunkId("MAPO"), Save_MAPO, Load_MAPO, CHUNK_PLAIN}, {SlChunkId("MAP2"), Save_MAP2, Load_MAP2, CHUNK_PLAIN},
    {SlChunkId("M3LO"), Save_M3LO, Load_M3LO, CHUNK_PLAIN}, {SlChunkId("M3HI"), Save_M3HI, Load_M3HI, CHUNK_PLAIN},
    {SlChunkId("MAP5"), Save_MAP5, Load_MAP5, CHUNK_PLAIN}, {SlChunkId("MAPE"), Save_MAPE, Load_MAPE, CHUNK_PLAIN | CHUNK_LAST},
};

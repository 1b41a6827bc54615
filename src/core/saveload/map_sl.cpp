/** @file map_sl.cpp Savegame chunks of the tile map: its size and one chunk per tile field. */
#include "core/saveload/saveload.h"

#include "core/map.h"
#include "core/player.h"
#include "core/saveload/afterload.h"

#include <algorithm>
#include <array>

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

/** Saves or loads one byte-sized field of every tile. */
static void SaveLoadMapBytes(MapByteField field)
{
	const uint size = MapSize();
	const bool saving = SlIsSaving();
	std::array<byte, MAP_SL_BUF_SIZE> buf;
	if (saving) {
		SlSetLength(size);
	} else {
		CheckMapChunkLength(size);
	}
	for (TileIndex i = 0; i != size;) {
		uint n = std::min(MAP_SL_BUF_SIZE, size - i);
		if (saving) {
			for (uint j = 0; j != n; j++) buf[j] = _m[i + j].*field;
		}
		SlCopyBytes(buf.data(), n);
		if (!saving) {
			for (uint j = 0; j != n; j++) _m[i + j].*field = buf[j];
		}
		i += n;
	}
}

static void Save_MAPT() { SaveLoadMapBytes(&MapTile::type_and_height); }
static void Load_MAPT()
{
	SaveLoadMapBytes(&MapTile::type_and_height);
	/* Tile types past the last one have no procedures to dispatch to. */
	const char *err = CheckLoadedTileTypes(false);
	if (err != nullptr) SlError(err);
}
static void SaveLoad_MAPO() { SaveLoadMapBytes(&MapTile::m1); }
static void SaveLoad_M3LO() { SaveLoadMapBytes(&MapTile::m3); }
static void SaveLoad_M3HI() { SaveLoadMapBytes(&MapTile::m4); }
static void SaveLoad_MAP5() { SaveLoadMapBytes(&MapTile::m5); }

static void Save_MAP2()
{
	const uint size = MapSize();
	std::array<uint16, MAP_SL_BUF_SIZE> buf;
	SlSetLength((size_t)size * sizeof(uint16));
	for (TileIndex i = 0; i != size;) {
		uint n = std::min(MAP_SL_BUF_SIZE, size - i);
		for (uint j = 0; j != n; j++) buf[j] = _m[i++].m2;
		SlValueArray(buf.data(), n, SLE_UINT16);
	}
}

static void Load_MAP2()
{
	const uint size = MapSize();
	/* Before version 5 the field had one byte per tile. */
	const bool narrow = _sl_version < 5;
	const uint32 conv = narrow ? (SLE_FILE_U8 | SLE_VAR_U16) : SLE_UINT16;
	std::array<uint16, MAP_SL_BUF_SIZE> buf;
	CheckMapChunkLength(narrow ? size : (size_t)size * sizeof(uint16));
	for (TileIndex i = 0; i != size;) {
		uint n = std::min(MAP_SL_BUF_SIZE, size - i);
		SlValueArray(buf.data(), n, conv);
		for (uint j = 0; j != n; j++) _m[i++].m2 = buf[j];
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

const char *CheckLoadedTileTypes(bool check_void_border)
{
	const uint size = MapSize();
	const uint max_x = MapMaxX();
	const uint max_y = MapMaxY();
	for (TileIndex t = 0; t != size; t++) {
		uint type = _m[t].type_and_height >> 4;
		if (type > MP_UNMOVABLE) return "invalid tile type in the map";
		if (check_void_border && (type == MP_VOID) != (TileX(t) == max_x || TileY(t) == max_y)) {
			return "void tiles are not exactly the map's border";
		}
		/* Slope tables throughout the game have one entry per possible slope. */
		if (TileX(t) != max_x && TileY(t) != max_y && !IsPossibleSlope(GetTileSlope(t, nullptr))) {
			return "impossible terrain heights in the map";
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

static bool IsAllowedOwner(uint32 allowed, uint8 owner)
{
	return allowed == OWNERS_ANY || (owner < 32 && (allowed & (1u << owner)) != 0);
}

const char *CheckLoadedTileOwners()
{
	for (TileIndex t = 0; t != MapSize(); t++) {
		uint type = _m[t].type_and_height >> 4;
		if (type >= _tile_owners_allowed.size()) return "invalid tile type in the map";
		if (!IsAllowedOwner(_tile_owners_allowed[type], _m[t].m1)) return "invalid tile owner in the map";
		/* A level crossing keeps the road's owner beside the rail's. */
		if (type == MP_STREET && (_m[t].m5 & 0xF0) == 0x10 && !IsAllowedOwner(_tile_owners_allowed[MP_STREET], _m[t].m3)) {
			return "invalid tile owner in the map";
		}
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

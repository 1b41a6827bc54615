/** @file oldloader.cpp The loader of the base game's old formats: a run-length coded image of its fixed tables. */
#include "core/saveload/oldloader.h"

#include "ai/ai.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/subsidy.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "economy/townname.h"
#include "strings/strings.h"
#include "vehicle/disaster.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/texteff.h"
#include "world/depot.h"
#include "world/signs.h"
#include "world/station.h"
#include "world/tree.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

/* Descriptor kinds, file types and memory types. */
enum : uint8 { OC_VALUE = 0, OC_SKIP = 1, OC_PROC = 2, OC_CHECK = 3 };
enum : uint8 { OF_I8 = 1, OF_U8, OF_I16, OF_U16, OF_I32, OF_U32 };
enum : uint8 { OM_I8 = 1, OM_U8, OM_I16, OM_U16, OM_I32, OM_U32, OM_I64 };

/* Byte copies, the run-length code and the conversions that follow the descriptor tables decide nothing about the game
 * a fuzzer could learn from, and a callback per comparison there would cost it most of its time; they go without its
 * coverage (the sanitizers still watch them). Kept out of line, or the caller they are folded into would count them. */
#if defined(__clang__)
#define OLD_PLAIN_CODE __attribute__((no_sanitize("coverage"), noinline))
#else
#define OLD_PLAIN_CODE
#endif

static constexpr uint8 _type_mem_size[8] = {0, 1, 1, 2, 2, 4, 4, 8};

template <typename T> static constexpr uint8 MemTypeOf()
{
	using U = std::remove_cv_t<std::remove_reference_t<T>>;
	using B = typename std::conditional_t<std::is_enum_v<U>, std::underlying_type<U>, std::type_identity<U>>::type;
	static_assert(std::is_integral_v<B> && (sizeof(B) != 8 || std::is_signed_v<B>), "no destination of this type");
	if constexpr (sizeof(B) == 1) return std::is_signed_v<B> ? OM_I8 : OM_U8;
	if constexpr (sizeof(B) == 2) return std::is_signed_v<B> ? OM_I16 : OM_U16;
	if constexpr (sizeof(B) == 4) return std::is_signed_v<B> ? OM_I32 : OM_U32;
	return OM_I64;
}

static constexpr uint32 TypeWord(uint8 kind, uint8 mem, uint8 file)
{
	return kind | (uint32)mem << 8 | (uint32)file << 16;
}

/* A field of the record the list fills; a global (or an array of count globals); skipped bytes; a procedure; a checkpoint. */
#define OLD_FIELD(file, rec, field)                                                                                                        \
	{                                                                                                                                      \
		TypeWord(OC_VALUE, MemTypeOf<decltype(rec::field)>(), file), 1, nullptr, (uint32)offsetof(rec, field), nullptr                     \
	}
#define OLD_GLOBAL(file, var)                                                                                                              \
	{                                                                                                                                      \
		TypeWord(OC_VALUE, MemTypeOf<decltype(var)>(), file), 1, static_cast<void *>(&(var)), 0, nullptr                                   \
	}
#define OLD_GLOBALS(file, arr, n)                                                                                                          \
	{                                                                                                                                      \
		TypeWord(OC_VALUE, MemTypeOf<decltype((arr)[0])>(), file), n, static_cast<void *>(&(arr)[0]), 0, nullptr                           \
	}
#define OLD_SKIP(n)                                                                                                                        \
	{                                                                                                                                      \
		TypeWord(OC_SKIP, 0, 0), n, nullptr, 0, nullptr                                                                                    \
	}
#define OLD_PROC(proc, n)                                                                                                                  \
	{                                                                                                                                      \
		TypeWord(OC_PROC, 0, 0), n, nullptr, 0, proc                                                                                       \
	}
#define OLD_CHECK(pos)                                                                                                                     \
	{                                                                                                                                      \
		TypeWord(OC_CHECK, 0, 0), 1, nullptr, pos, nullptr                                                                                 \
	}
#define OLD_END()                                                                                                                          \
	{                                                                                                                                      \
		0, 0, nullptr, 0, nullptr                                                                                                          \
	}

/* ------------------------------------------------------------------------------------------------
 * The reader
 * ---------------------------------------------------------------------------------------------- */

/** Refills the read buffer; false (failed set) at the end of the file. */
static bool FillBuffer(LegacyReader *r)
{
	/* The end stays the end: no more reads of the file. */
	if (r->failed && r->buffer_fill == 0) return false;
	r->buffer_pos = 0;
	r->buffer_fill = r->file != nullptr ? (uint)fread(r->buffer, 1, sizeof(r->buffer), r->file) : 0;
	if (r->buffer_fill == 0) {
		r->failed = 1;
		return false;
	}
	return true;
}

static uint8 ReadRawByte(LegacyReader *r)
{
	/* Past the end the stream delivers zeros, and the load fails at the next check. */
	if (r->buffer_pos == r->buffer_fill && !FillBuffer(r)) return 0;
	return r->buffer[r->buffer_pos++];
}

/** Reads the header of the next run, and the byte a repeated run repeats. */
static void StartRun(LegacyReader *r)
{
	int8 c = (int8)ReadRawByte(r);
	if (c >= 0) {
		r->run_left = (uint32)c + 1;
		r->run_repeat = 0;
	} else {
		r->run_left = (uint32)(1 - c);
		r->run_repeat = 1;
		r->run_byte = ReadRawByte(r);
	}
}

static uint8 ReadDecodedByte(LegacyReader *r)
{
	if (r->run_left == 0) StartRun(r);
	r->total_read++;
	r->run_left--;
	return r->run_repeat ? r->run_byte : ReadRawByte(r);
}

/** Refills the buffer when the copies @p pos and @p fill of its position and fill say it is used up; false at the end. */
[[gnu::always_inline]] static inline bool EnsureRawByte(LegacyReader *r, uint &pos, uint &fill)
{
	if (pos != fill) return true;
	r->buffer_pos = pos;
	bool more = FillBuffer(r);
	pos = r->buffer_pos;
	fill = r->buffer_fill;
	return more;
}

/** Decodes @p n bytes into @p dst a run at a time; stops early (failed set) at the end of the file. */
OLD_PLAIN_CODE static void ReadDecodedBlock(LegacyReader *r, uint8 *dst, size_t n)
{
	if (r->failed) return;
	/* A file holds a few thousand runs, most of them one literal byte or one repeated byte: the loop keeps the reader's
	 * state in locals and tests little per run. */
	const uint8 *buf = r->buffer;
	uint pos = r->buffer_pos;
	uint fill = r->buffer_fill;
	uint32 left = r->run_left;
	bool repeat = r->run_repeat != 0;
	uint8 byte = r->run_byte;
	uint32 total = r->total_read;
	while (n != 0) {
		if (left == 0) {
			if (!EnsureRawByte(r, pos, fill)) break;
			uint8 c = buf[pos++];
			repeat = (c & 0x80) != 0;
			left = repeat ? 257u - c : c + 1u;
			if (repeat) {
				if (!EnsureRawByte(r, pos, fill)) break;
				byte = buf[pos++];
			}
		}
		size_t k = n < left ? n : left;
		if (repeat) {
			memset(dst, byte, k);
		} else {
			if (!EnsureRawByte(r, pos, fill)) break;
			/* The literal bytes already in the buffer go at once. */
			if (k > fill - pos) k = fill - pos;
			if (k == 1) {
				*dst = buf[pos];
			} else {
				memcpy(dst, buf + pos, k);
			}
			pos += (uint)k;
		}
		dst += k;
		n -= k;
		left -= (uint32)k;
		total += (uint32)k;
	}
	r->buffer_pos = pos;
	r->run_left = left;
	r->run_repeat = repeat;
	r->run_byte = byte;
	r->total_read = total;
}

/** The next @p n (1, 2 or 4) decoded bytes as a little-endian number. */
OLD_PLAIN_CODE static uint32 ReadDecodedLE(LegacyReader *r, uint n)
{
	/* Most values lie inside one repeated byte or one literal run already in the buffer (a record is one): one test. */
	if (r->run_left >= n && (r->run_repeat || r->buffer_fill - r->buffer_pos >= n)) {
		uint32 v;
		if (r->run_repeat) {
			v = r->run_byte * (n == 1 ? 0x01u : n == 2 ? 0x0101u : 0x01010101u);
		} else {
			const uint8 *p = r->buffer + r->buffer_pos;
			v = p[0];
			if (n >= 2) v |= (uint32)p[1] << 8;
			if (n == 4) v |= (uint32)p[2] << 16 | (uint32)p[3] << 24;
			r->buffer_pos += n;
		}
		r->run_left -= n;
		r->total_read += n;
		return v;
	}
	uint32 v = 0;
	for (uint i = 0; i < n; i++)
		v |= (uint32)ReadDecodedByte(r) << (8 * i);
	return v;
}

/** A value of the file type, sign- or zero-extended. */
OLD_PLAIN_CODE static int64 ReadValue(LegacyReader *r, uint8 file_type)
{
	switch (file_type) {
	case OF_I8:
		return (int8)ReadDecodedLE(r, 1);
	case OF_U8:
		return ReadDecodedLE(r, 1);
	case OF_I16:
		return (int16)ReadDecodedLE(r, 2);
	case OF_U16:
		return ReadDecodedLE(r, 2);
	case OF_I32:
		return (int32)ReadDecodedLE(r, 4);
	case OF_U32:
		return ReadDecodedLE(r, 4);
	default:
		error("Old-format loader: bad descriptor (line %u)", (uint)__LINE__);
	}
}

OLD_PLAIN_CODE static void StoreValue(void *dst, uint8 mem_type, int64 value)
{
	switch (mem_type) {
	case OM_I8:
		*(int8 *)dst = (int8)value;
		break;
	case OM_U8:
		*(uint8 *)dst = (uint8)value;
		break;
	case OM_I16:
		*(int16 *)dst = (int16)value;
		break;
	case OM_U16:
		*(uint16 *)dst = (uint16)value;
		break;
	case OM_I32:
		*(int32 *)dst = (int32)value;
		break;
	case OM_U32:
		*(uint32 *)dst = (uint32)value;
		break;
	case OM_I64:
		*(int64 *)dst = value;
		break;
	default:
		error("Old-format loader: bad descriptor (line %u)", (uint)__LINE__);
	}
}

static uint CalcOldVarLen(uint8 mem_type)
{
	assert(mem_type >= OM_I8 && mem_type <= OM_I64);
	return _type_mem_size[mem_type];
}

/** The decoded stream moves by this once the vehicle table's size is known. */
static int32 _legacy_bump;
static uint8 _legacy_multiplier;
static bool _legacy_multiplier_known;

/** Where skipped bytes go. */
static uint8 _old_skip_sink[1024];

/** True when the stream stands at the checkpoint @p pos. Out of line, so that its comparison keeps the fuzzers' coverage
 *  inside the list walk that has none: it leads them to files whose tables have the right lengths. */
[[gnu::noinline]] static bool IsAtCheckpoint(const LegacyReader *r, uint32 pos)
{
	return r->total_read == pos + (uint32)_legacy_bump;
}

/* The walk of a list follows the descriptors, not the file: what there is to decide about the file, the procedures, the
 * checks of the values and the checkpoints decide. */
OLD_PLAIN_CODE bool LoadChunk(LegacyReader *reader, void *record, const LegacyFieldDesc *list)
{
	for (const LegacyFieldDesc *d = list; d->type != 0; d++) {
		/* A list runs for every record of a file: its words are read once per entry, not once per value. */
		const LegacyFieldDesc desc = *d;
		if (desc.count == 0) continue;
		if (reader->failed) return false;
		uint8 kind = (uint8)desc.type;
		uint8 mem = (uint8)(desc.type >> 8);
		uint8 file = (uint8)(desc.type >> 16);
		switch (kind) {
		case OC_VALUE: {
			assert(record != nullptr || desc.ptr != nullptr);
			if (desc.ptr != nullptr && mem == OM_U8 && file == OF_U8) {
				/* A table of bytes (the custom names) is decoded straight into place. */
				ReadDecodedBlock(reader, (uint8 *)desc.ptr, desc.count);
				break;
			}
			uint8 *dst = desc.ptr != nullptr ? (uint8 *)desc.ptr : (uint8 *)record + desc.offset;
			uint step = desc.ptr != nullptr ? CalcOldVarLen(mem) : 0;
			for (uint32 i = 0; i < desc.count && !reader->failed; i++, dst += step)
				StoreValue(dst, mem, ReadValue(reader, file));
			break;
		}
		case OC_SKIP:
			/* Skipped stretches go a run at a time. */
			for (uint32 left = desc.count; left != 0 && !reader->failed;) {
				uint32 k = std::min<uint32>(left, sizeof(_old_skip_sink));
				ReadDecodedBlock(reader, _old_skip_sink, k);
				left -= k;
			}
			break;
		case OC_PROC:
			for (uint32 i = 0; i < desc.count; i++) {
				if (!desc.proc(reader, i) || reader->failed) return false;
			}
			break;
		case OC_CHECK:
			if (!IsAtCheckpoint(reader, desc.offset)) reader->failed = 1;
			break;
		default:
			error("Old-format loader: bad descriptor (line %u)", (uint)__LINE__);
		}
		if (reader->failed) return false;
	}
	return !reader->failed;
}

/* ------------------------------------------------------------------------------------------------
 * Scratch values and checks
 * ---------------------------------------------------------------------------------------------- */

static const char *_old_error;
static uint32 _old_ref;
static uint16 _old_string_id;
static uint16 _old_word;
static uint16 _old_next_index;
static uint8 _old_platform;
static uint32 _old_town_tick_ref;
static int32 _old_i32;

static constexpr uint OLD_TOWNS = 70;
static constexpr uint OLD_ORDERS = 5000;
static constexpr uint OLD_STATIONS = 250;
static constexpr uint OLD_VEHICLE_RECORDS = 850;
static constexpr uint OLD_CUSTOM_NAMES = 500;
static constexpr uint OLD_INDUSTRY_TYPES = 37;
static constexpr uint32 OLD_TOWN_BASE = 612, OLD_TOWN_SIZE = 94;
static constexpr uint32 OLD_ORDER_BASE = 7192;

OLD_PLAIN_CODE static bool IsAllZero(const uint8 *p, size_t n)
{
	/* Eight bytes at a time: most records of a file are free ones. */
	uint64 any = 0;
	size_t i = 0;
	for (; i + 8 <= n; i += 8) {
		uint64 w;
		memcpy(&w, p + i, 8);
		any |= w;
	}
	for (; i < n; i++)
		any |= p[i];
	return any == 0;
}

enum OldRecordResult { OLD_RECORD_FAILED, OLD_RECORD_EMPTY, OLD_RECORD_READ };

/**
 * Reads one record of @p size bytes: decoded at once, then parsed field by field only when it holds anything. An
 * all-zero record is a free slot; the record keeps what the fresh world gave it.
 */
static OldRecordResult LoadOldRecord(LegacyReader *r, void *record, const LegacyFieldDesc *list, uint size)
{
	static std::vector<LegacyReader> sub_state(1);
	LegacyReader *sub = &sub_state[0];
	assert(size <= sizeof(sub->buffer));
	ReadDecodedBlock(r, sub->buffer, size);
	if (r->failed) return OLD_RECORD_FAILED;
	if (IsAllZero(sub->buffer, size)) return OLD_RECORD_EMPTY;
	sub->file = nullptr;
	sub->buffer_pos = 0;
	sub->buffer_fill = size;
	sub->run_left = size;
	sub->run_repeat = 0;
	sub->total_read = 0;
	sub->failed = 0;
	if (!LoadChunk(sub, record, list) || sub->total_read != size) {
		r->failed = 1;
		return OLD_RECORD_FAILED;
	}
	return OLD_RECORD_READ;
}

static bool OldFail(LegacyReader *r, const char *why)
{
	if (_old_error == nullptr) _old_error = why;
	r->failed = 1;
	return false;
}

/** The town an old reference names, or null when it names no town in use. */
static Town *TownOfOldReference(uint32 ref)
{
	uint32 index = (ref - OLD_TOWN_BASE) / OLD_TOWN_SIZE;
	if (ref < OLD_TOWN_BASE || index >= OLD_TOWNS) return nullptr;
	Town *t = GetTown(index);
	return t != nullptr && IsValidTown(t) ? t : nullptr;
}

static bool IsOldOwner(uint owner)
{
	return owner < MAX_PLAYERS || owner == OWNER_TOWN || owner == OWNER_NONE;
}

/* ------------------------------------------------------------------------------------------------
 * Towns, orders, depots, prices
 * ---------------------------------------------------------------------------------------------- */

#define TOWN_RATING(k) OLD_FIELD(OF_U16, Town, company_rating[k])
static const LegacyFieldDesc _old_town_desc[] = {
    OLD_FIELD(OF_U16, Town, xy),
    OLD_FIELD(OF_U16, Town, inhabitants),
    OLD_FIELD(OF_U16, Town, name_string),
    OLD_FIELD(OF_U32, Town, townnameparts),
    OLD_FIELD(OF_U8, Town, growth_countdown),
    OLD_SKIP(7),
    OLD_FIELD(OF_U16, Town, town_flags),
    OLD_SKIP(10),
    TOWN_RATING(0),
    TOWN_RATING(1),
    TOWN_RATING(2),
    TOWN_RATING(3),
    TOWN_RATING(4),
    TOWN_RATING(5),
    TOWN_RATING(6),
    TOWN_RATING(7),
    OLD_FIELD(OF_U32, Town, rated_companies),
    OLD_FIELD(OF_U32, Town, statue_companies),
    OLD_FIELD(OF_U16, Town, house_count),
    OLD_FIELD(OF_U8, Town, renewal_countdown),
    OLD_FIELD(OF_U8, Town, growth_interval),
    OLD_FIELD(OF_U16, Town, passengers_this_month),
    OLD_FIELD(OF_U16, Town, mail_this_month),
    OLD_FIELD(OF_U16, Town, passengers_moved_this_month),
    OLD_FIELD(OF_U16, Town, mail_moved_this_month),
    OLD_FIELD(OF_U16, Town, passengers_last_month),
    OLD_FIELD(OF_U16, Town, mail_last_month),
    OLD_FIELD(OF_U16, Town, passengers_moved_last_month),
    OLD_FIELD(OF_U16, Town, mail_moved_last_month),
    OLD_FIELD(OF_U8, Town, passengers_moved_share),
    OLD_FIELD(OF_U8, Town, mail_moved_share),
    OLD_FIELD(OF_U16, Town, food_this_month),
    OLD_FIELD(OF_U16, Town, water_this_month),
    OLD_FIELD(OF_U16, Town, food_last_month),
    OLD_FIELD(OF_U16, Town, water_last_month),
    OLD_FIELD(OF_U8, Town, road_works_months),
    OLD_FIELD(OF_U8, Town, funding_months),
    OLD_SKIP(8),
    OLD_END(),
};

static bool LoadOldTown(LegacyReader *r, uint num)
{
	if (!GrowPoolToIndex(&_Town_pool, num)) return OldFail(r, "too many towns");
	Town *t = GetTown(num);
	if (LoadOldRecord(r, t, _old_town_desc, 94) == OLD_RECORD_FAILED) return false;
	t->exclusive_company = 255;
	if (IsValidTown(t)) _town_count++;
	return true;
}

static uint8 _old_order_words[OLD_ORDERS * 2];

/** All order words at once; an empty word leaves the fresh order as it is (its refit is set after the load). */
static bool LoadOldOrders(LegacyReader *r, uint)
{
	ReadDecodedBlock(r, _old_order_words, sizeof(_old_order_words));
	if (r->failed) return false;
	if (!GrowPoolToIndex(&_Order_pool, OLD_ORDERS - 1)) return OldFail(r, "too many orders");
	static_assert(OLD_ORDERS % 4 == 0);
	for (uint num = 0; num < OLD_ORDERS; num++) {
		const uint8 *w = &_old_order_words[2 * num];
		if (num % 4 == 0) {
			/* Most of the table is free: four words at a time while they are all empty. */
			uint64 four;
			memcpy(&four, w, sizeof(four));
			if (four == 0) {
				num += 3;
				continue;
			}
		}
		uint16 word = (uint16)(w[0] | w[1] << 8);
		if (word == 0) continue;
		Order *o = GetOrder(num);
		Order decoded = DecodeOldOrder(word);
		CopyOrderContents(o, &decoded);
		if (num >= 1 && o->type != 0) GetOrder(num - 1)->next = o;
	}
	return true;
}

static constexpr uint OLD_DEPOTS = 255;
static constexpr uint OLD_DEPOT_SIZE = 6;
static uint8 _old_depot_bytes[OLD_DEPOTS * OLD_DEPOT_SIZE];

/** All depots at once, a tile and a town reference each; a depot without a tile is a free one. */
static bool LoadOldDepots(LegacyReader *r, uint)
{
	ReadDecodedBlock(r, _old_depot_bytes, sizeof(_old_depot_bytes));
	if (r->failed) return false;
	if (!GrowPoolToIndex(&_Depot_pool, OLD_DEPOTS - 1)) return OldFail(r, "too many depots");
	for (uint num = 0; num < OLD_DEPOTS; num++) {
		const uint8 *b = &_old_depot_bytes[OLD_DEPOT_SIZE * num];
		uint16 tile = (uint16)(b[0] | b[1] << 8);
		if (tile == 0) continue;
		Depot *d = GetPoolItem<Depot>(&_Depot_pool, num);
		d->tile = tile;
		const Town *t = TownOfOldReference((uint32)b[2] | (uint32)b[3] << 8 | (uint32)b[4] << 16 | (uint32)b[5] << 24);
		if (t == nullptr) return OldFail(r, "a depot names no town");
		d->town = t->index;
	}
	return true;
}

static bool LoadOldPrice(LegacyReader *r, uint num)
{
	_live_prices[num] = (int32)ReadValue(r, OF_I32);
	_live_price_fracs[num] = (uint16)ReadValue(r, OF_U16);
	return !r->failed;
}

/** One subsidy slot: cargo, age and the two ends, a byte each. */
static bool LoadOldSubsidy(LegacyReader *r, uint num)
{
	SubsidyRecord s;
	s.cargo = (uint8)ReadValue(r, OF_U8);
	s.age = (uint8)ReadValue(r, OF_U8);
	s.from = (uint16)ReadValue(r, OF_U8);
	s.to = (uint16)ReadValue(r, OF_U8);
	if (r->failed) return false;
	if (const char *err = CheckLoadedSubsidy(num, s); err != nullptr) return OldFail(r, err);
	_subsidy_table[num] = s;
	return true;
}

static bool LoadOldPaymentRate(LegacyReader *r, uint num)
{
	/* The base game kept the rates negative. */
	_delivery_rates[num] = (int32)(0 - (uint32)ReadValue(r, OF_I32));
	_delivery_rate_fracs[num] = (uint16)ReadValue(r, OF_U16);
	ReadValue(r, OF_U16);
	return !r->failed;
}

/* ------------------------------------------------------------------------------------------------
 * The map
 * ---------------------------------------------------------------------------------------------- */

static constexpr uint OLD_MAP_TILES = 256 * 256;

/** The map as the file lays it out: one byte of every tile per layer (m3 and m4 side by side, the tropic zones four tiles
 * to a byte). The layers lie apart in the file, around the other tables; the tiles are built from them in one pass. */
struct OldMapLayers {
	uint8 m1[OLD_MAP_TILES];
	uint8 m2[OLD_MAP_TILES];
	uint8 pairs[OLD_MAP_TILES * 2]; ///< m3 and m4; also where the vehicle table's multiplier is kept
	uint8 zones[OLD_MAP_TILES / 4];
	uint8 type_and_height[OLD_MAP_TILES];
	uint8 m5[OLD_MAP_TILES];
};

/** Kept between loads: every layer is read in full before the tiles are built, so nothing of a previous file is used. */
static OldMapLayers *OldMap()
{
	static std::vector<OldMapLayers> layers(1);
	return &layers[0];
}

static bool LoadOldMapPart1(LegacyReader *r, uint)
{
	OldMapLayers *l = OldMap();
	ReadDecodedBlock(r, l->m1, sizeof(l->m1));
	ReadDecodedBlock(r, l->m2, sizeof(l->m2));
	ReadDecodedBlock(r, l->pairs, sizeof(l->pairs));
	ReadDecodedBlock(r, l->zones, sizeof(l->zones));
	return !r->failed;
}

static bool LoadOldMapPart2(LegacyReader *r, uint)
{
	OldMapLayers *l = OldMap();
	ReadDecodedBlock(r, l->type_and_height, sizeof(l->type_and_height));
	ReadDecodedBlock(r, l->m5, sizeof(l->m5));
	return !r->failed;
}

/**
 * Builds every tile of the map from the layers, eight tiles at a time: one read of each layer, each tile put together as
 * the eight bytes of its record. Signals on rail kept their state one bit up in m4, and a rail tile uses only its low
 * nibble; the choice is made without a branch, the pass decides nothing else.
 */
OLD_PLAIN_CODE static void BuildOldMap(const OldMapLayers *l)
{
	static_assert(OLD_MAP_TILES % 8 == 0 && std::endian::native == std::endian::little);
	static_assert(offsetof(MapTile, m1) == 1 && offsetof(MapTile, m2) == 2 && offsetof(MapTile, m3) == 4 && offsetof(MapTile, m4) == 5 &&
	              offsetof(MapTile, m5) == 6 && offsetof(MapTile, extra_bits) == 7);
	MapTile *m = _m;
	for (uint t = 0; t < OLD_MAP_TILES; t += 8) {
		/* Eight tiles of every layer at a time, byte k of a word being tile t + k. */
		uint64 th, m1, m2, m5, pairs[2];
		uint16 zones;
		memcpy(&th, &l->type_and_height[t], sizeof(th));
		memcpy(&m1, &l->m1[t], sizeof(m1));
		memcpy(&m2, &l->m2[t], sizeof(m2));
		memcpy(&m5, &l->m5[t], sizeof(m5));
		memcpy(pairs, &l->pairs[2 * t], sizeof(pairs));
		memcpy(&zones, &l->zones[t / 4], sizeof(zones));
		uint64 tiles[8];
#pragma GCC unroll 8
		for (uint k = 0; k < 8; k++) {
			uint64 type_height = (th >> (8 * k)) & 0xFF;
			uint64 mm5 = (m5 >> (8 * k)) & 0xFF;
			uint64 pair = pairs[k / 4] >> (16 * (k % 4));
			uint64 m4 = (pair >> 8) & 0xFF;
			bool rail = (type_height >> 4) == MP_RAILWAY;
			bool signals = rail && (mm5 & 0xC0) == 0x40 && m4 != 0;
			m4 = signals ? (m4 >> 1) & 7 : m4;
			m4 = rail ? m4 & 0x0F : m4;
			tiles[k] = type_height | ((m1 >> (8 * k)) & 0xFF) << 8 | ((m2 >> (8 * k)) & 0xFF) << 16 | (pair & 0xFF) << 32 | m4 << 40 |
			           mm5 << 48 | (uint64)((zones >> (2 * k)) & 3) << 56;
		}
		memcpy(&m[t], tiles, sizeof(tiles));
	}
}

/* ------------------------------------------------------------------------------------------------
 * Stations and industries
 * ---------------------------------------------------------------------------------------------- */

#define STATION_GOODS(k)                                                                                                                   \
	OLD_FIELD(OF_U16, Station, goods[k].cargo_word), OLD_FIELD(OF_U8, Station, goods[k].periods_since_pickup),                             \
	    OLD_FIELD(OF_U8, Station, goods[k].rating), OLD_FIELD(OF_U8, Station, goods[k].source_station),                                    \
	    OLD_FIELD(OF_U8, Station, goods[k].transit_periods), OLD_FIELD(OF_U8, Station, goods[k].last_speed),                               \
	    OLD_FIELD(OF_U8, Station, goods[k].last_age)
static const LegacyFieldDesc _old_station_desc[] = {
    OLD_FIELD(OF_U16, Station, base_tile),
    OLD_GLOBAL(OF_U32, _old_ref),
    OLD_FIELD(OF_U16, Station, legacy_bus_tile),
    OLD_FIELD(OF_U16, Station, legacy_truck_tile),
    OLD_FIELD(OF_U16, Station, rail_tile),
    OLD_FIELD(OF_U16, Station, airfield_tile),
    OLD_FIELD(OF_U16, Station, harbour_tile),
    OLD_GLOBAL(OF_U8, _old_platform),
    OLD_SKIP(3),
    OLD_GLOBAL(OF_U16, _old_string_id),
    OLD_SKIP(4),
    OLD_FIELD(OF_U16, Station, vehicle_kinds_seen),
    STATION_GOODS(0),
    STATION_GOODS(1),
    STATION_GOODS(2),
    STATION_GOODS(3),
    STATION_GOODS(4),
    STATION_GOODS(5),
    STATION_GOODS(6),
    STATION_GOODS(7),
    STATION_GOODS(8),
    STATION_GOODS(9),
    STATION_GOODS(10),
    STATION_GOODS(11),
    OLD_FIELD(OF_U8, Station, periods_since_loading),
    OLD_FIELD(OF_U8, Station, periods_since_unloading),
    OLD_FIELD(OF_U8, Station, upkeep_counter),
    OLD_FIELD(OF_U8, Station, owner),
    OLD_FIELD(OF_U8, Station, parts),
    OLD_FIELD(OF_U8, Station, airfield_type),
    OLD_SKIP(2),
    OLD_FIELD(OF_U8, Station, legacy_blocked_months),
    OLD_SKIP(1),
    OLD_FIELD(OF_U16, Station, airfield_blocks),
    OLD_SKIP(6),
    OLD_END(),
};

static bool LoadOldStation(LegacyReader *r, uint num)
{
	if (!GrowPoolToIndex(&_Station_pool, num)) return OldFail(r, "too many stations");
	Station *st = GetStation(num);
	if (LoadOldRecord(r, st, _old_station_desc, 142) == OLD_RECORD_FAILED) return false;
	if (st->base_tile == 0) return true;
	if (!IsOldOwner(st->owner)) return OldFail(r, "a station has an unknown owner");
	if (st->rail_tile != 0) {
		st->rail_area_w = (_old_platform >> 3) & 7;
		st->rail_area_h = _old_platform & 7;
	}
	st->town = TownOfOldReference(_old_ref);
	if (st->town == nullptr) return OldFail(r, "a station names no town");
	st->name_string = TranslateLegacyStringId(_old_string_id);
	return true;
}

static const LegacyFieldDesc _old_industry_desc[] = {
    OLD_FIELD(OF_U16, Industry, xy),
    OLD_GLOBAL(OF_U32, _old_ref),
    OLD_FIELD(OF_U8, Industry, width),
    OLD_FIELD(OF_U8, Industry, height),
    OLD_FIELD(OF_U8, Industry, produced_cargo[0]),
    OLD_FIELD(OF_U8, Industry, produced_cargo[1]),
    OLD_FIELD(OF_U16, Industry, cargo_waiting[0]),
    OLD_FIELD(OF_U16, Industry, cargo_waiting[1]),
    OLD_FIELD(OF_U8, Industry, production_rate[0]),
    OLD_FIELD(OF_U8, Industry, production_rate[1]),
    OLD_FIELD(OF_U8, Industry, accepts_cargo[0]),
    OLD_FIELD(OF_U8, Industry, accepts_cargo[1]),
    OLD_FIELD(OF_U8, Industry, accepts_cargo[2]),
    OLD_FIELD(OF_U8, Industry, prod_level),
    OLD_FIELD(OF_U16, Industry, this_month_production[0]),
    OLD_FIELD(OF_U16, Industry, this_month_production[1]),
    OLD_FIELD(OF_U16, Industry, this_month_transported[0]),
    OLD_FIELD(OF_U16, Industry, this_month_transported[1]),
    OLD_FIELD(OF_U8, Industry, last_month_pct_transported[0]),
    OLD_FIELD(OF_U8, Industry, last_month_pct_transported[1]),
    OLD_FIELD(OF_U16, Industry, last_month_production[0]),
    OLD_FIELD(OF_U16, Industry, last_month_production[1]),
    OLD_FIELD(OF_U16, Industry, last_month_transported[0]),
    OLD_FIELD(OF_U16, Industry, last_month_transported[1]),
    OLD_FIELD(OF_U8, Industry, type),
    OLD_FIELD(OF_U8, Industry, owner),
    OLD_FIELD(OF_U8, Industry, random_color),
    OLD_FIELD(OF_U8, Industry, last_prod_year),
    OLD_FIELD(OF_U16, Industry, counter),
    OLD_FIELD(OF_U8, Industry, was_cargo_delivered),
    OLD_SKIP(9),
    OLD_END(),
};

static bool LoadOldIndustry(LegacyReader *r, uint num)
{
	if (!GrowPoolToIndex(&_Industry_pool, num)) return OldFail(r, "too many industries");
	Industry *ind = GetIndustry(num);
	if (LoadOldRecord(r, ind, _old_industry_desc, 54) == OLD_RECORD_FAILED) return false;
	if (ind->xy == 0) return true;
	if (ind->type >= OLD_INDUSTRY_TYPES) return OldFail(r, "an industry has an unknown type");
	ind->town = TownOfOldReference(_old_ref);
	if (ind->town == nullptr) return OldFail(r, "an industry names no town");
	_industry_count++;
	return true;
}

/* ------------------------------------------------------------------------------------------------
 * Companies
 * ---------------------------------------------------------------------------------------------- */

static PlayerRecord *_old_player;
static uint _old_expense_slot;

static const LegacyFieldDesc _old_i32_desc[] = {
    OLD_GLOBAL(OF_I32, _old_i32),
    OLD_END(),
};

static bool LoadOldExpense(LegacyReader *r, uint num)
{
	if (!LoadChunk(r, nullptr, _old_i32_desc)) return false;
	_old_player->yearly_expenses[num / EXPENSES_END][num % EXPENSES_END] = _old_i32;
	_old_expense_slot = num;
	return true;
}

static const LegacyFieldDesc _old_economy_desc[] = {
    OLD_FIELD(OF_I32, PlayerEconomyEntry, income),          OLD_FIELD(OF_I32, PlayerEconomyEntry, expenses),
    OLD_FIELD(OF_I32, PlayerEconomyEntry, delivered_cargo), OLD_FIELD(OF_I32, PlayerEconomyEntry, performance_score),
    OLD_FIELD(OF_I32, PlayerEconomyEntry, company_value),   OLD_END(),
};

static bool LoadOldEconomyEntry(LegacyReader *r, uint num)
{
	PlayerEconomyEntry *e = num == 0 ? &_old_player->cur_economy : &_old_player->economy_history[num - 1];
	if (!LoadChunk(r, e, _old_economy_desc)) return false;
	e->income = (int32)(0 - (uint32)e->income);
	e->expenses = (int32)(0 - (uint32)e->expenses);
	return true;
}

static void SkipOldBytes(LegacyReader *r, uint n)
{
	for (uint i = 0; i < n; i++)
		ReadValue(r, OF_U8);
}

static TileIndex ReadOldTile(LegacyReader *r)
{
	return (TileIndex)ReadValue(r, OF_U16);
}

/** The default computer player's 230-byte block of an old company record. */
static bool LoadOldAiBlock(LegacyReader *r, uint)
{
	AiDefaultState &ai = _old_player->aidefault;
	AI_ResetDefaultRecord(&ai);
	ai.state = (uint8)ReadValue(r, OF_U8);
	SkipOldBytes(r, 1);
	ai.mode = (int8)ReadValue(r, OF_I8);
	ai.step_count = (uint32)ReadValue(r, OF_U16);
	ai.build_turns = (int16)ReadValue(r, OF_I16);
	for (AiBuildRecord &b : ai.build) {
		b.spec_tile = ReadOldTile(r);
		b.use_tile = ReadOldTile(r);
		for (uint8 *f : {&b.range, &b.rule, &b.station_kind, &b.through, &b.link_a, &b.link_b, &b.direction, &b.cargo})
			*f = (uint8)ReadValue(r, OF_U8);
		SkipOldBytes(r, 8);
	}
	SkipOldBytes(r, 20);
	for (uint8 *f : {&ai.cargo, &ai.platform_length, &ai.platform_count, &ai.build_count, &ai.vehicle_count, &ai.load_count})
		*f = (uint8)ReadValue(r, OF_U8);
	SkipOldBytes(r, 16);
	for (uint16 &w : ai.wagon_ids)
		w = (uint16)ReadValue(r, OF_U16);
	for (uint8 &o : ai.order_stops)
		o = (uint8)ReadValue(r, OF_U8);
	for (TileIndex *t : {&ai.end_a.start_tile, &ai.end_b.start_tile, &ai.end_a.cur_tile, &ai.end_b.cur_tile})
		*t = ReadOldTile(r);
	for (uint8 *d : {&ai.end_a.start_dir, &ai.end_b.start_dir, &ai.end_a.cur_dir, &ai.end_b.cur_dir})
		*d = (uint8)ReadValue(r, OF_U8);
	ai.recent_count = (uint8)ReadValue(r, OF_U8);
	for (uint k = 0; k < AI_RECENT_TILE_COUNT; k++) {
		ai.recent_tiles[k] = ReadOldTile(r);
		ai.recent_dirs[k] = (uint8)ReadValue(r, OF_U8);
	}
	ai.rail_type = (uint8)ReadValue(r, OF_U8);
	ai.kinds_built = (uint8)ReadValue(r, OF_U8);
	return !r->failed;
}

static const LegacyFieldDesc _old_player_desc[] = {
    OLD_GLOBAL(OF_U16, _old_string_id),
    OLD_FIELD(OF_U32, PlayerRecord, name_number),
    OLD_FIELD(OF_U32, PlayerRecord, face),
    OLD_GLOBAL(OF_U16, _old_word),
    OLD_FIELD(OF_U32, PlayerRecord, president_name_number),
    OLD_FIELD(OF_I32, PlayerRecord, money),
    OLD_FIELD(OF_I32, PlayerRecord, loan),
    OLD_FIELD(OF_U8, PlayerRecord, colour),
    OLD_FIELD(OF_U8, PlayerRecord, money_fraction),
    OLD_FIELD(OF_U8, PlayerRecord, bankruptcy_quarters),
    OLD_FIELD(OF_U8, PlayerRecord, bankruptcy_offer),
    OLD_FIELD(OF_U32, PlayerRecord, bankruptcy_value),
    OLD_FIELD(OF_U16, PlayerRecord, bankruptcy_timeout),
    OLD_FIELD(OF_U32, PlayerRecord, cargo_mask),
    OLD_PROC(LoadOldExpense, 3 * EXPENSES_END),
    OLD_PROC(LoadOldEconomyEntry, 1 + NUM_ECONOMY_HISTORY),
    OLD_FIELD(OF_U16, PlayerRecord, founding_year),
    OLD_FIELD(OF_U16, PlayerRecord, last_build_tile),
    OLD_FIELD(OF_U8, PlayerRecord, stat_count),
    OLD_PROC(LoadOldAiBlock, 1),
    OLD_FIELD(OF_U8, PlayerRecord, preview_block),
    OLD_SKIP(1),
    OLD_FIELD(OF_U8, PlayerRecord, rail_types),
    OLD_FIELD(OF_U16, PlayerRecord, hq_tile),
    OLD_FIELD(OF_U8, PlayerRecord, share_owners[0]),
    OLD_FIELD(OF_U8, PlayerRecord, share_owners[1]),
    OLD_FIELD(OF_U8, PlayerRecord, share_owners[2]),
    OLD_FIELD(OF_U8, PlayerRecord, share_owners[3]),
    OLD_SKIP(8),
    OLD_END(),
};

/** The money of a company the base game had just started. */
static constexpr int32 OLD_FRESH_COMPANY_MONEY = 893288;

static bool LoadOldPlayer(LegacyReader *r, uint num)
{
	PlayerRecord *p = &_players[num];
	_old_player = p;
	if (!LoadChunk(r, p, _old_player_desc)) return false;
	/* Colours pick colour ramps and recolour sprites, the count bounds the history, share owners name companies. The
	 * game's own savegames refuse such a company; kept, the converted game would save a file that cannot load. */
	if (p->colour > 15) return OldFail(r, "a company has an unknown colour");
	if (p->stat_count > NUM_ECONOMY_HISTORY) return OldFail(r, "a company has too many economy entries");
	for (Owner o : p->share_owners) {
		if (!IsValidPlayer(o) && o != 0xFF) return OldFail(r, "a company's share owner is no company");
	}
	p->name_string = TranslateLegacyStringId(_old_string_id);
	p->president_name_string = TranslateLegacyStringId(_old_word);
	p->money64 = p->money;
	if (num != 0) p->computer = true;
	if (num == 0 && p->name_string == 0) p->name_string = STR_COMPANY_UNNAMED;
	if (p->money == OLD_FRESH_COMPANY_MONEY) {
		p->money = p->loan = 100000;
		p->money64 = 100000;
	}
	_company_colours[num] = p->colour;
	if (p->hq_tile == 0xFFFF) p->hq_tile = 0;
	p->founding_year -= 1920;
	if (p->computer && p->aidefault.state == 20) p->aidefault.state = 1;
	if (p->computer && p->name_string != 0) {
		/* The vehicle under review is not carried over: the review starts again from the first vehicle. */
		if (const char *err = AI_CheckDefaultRecord(&p->aidefault); err != nullptr) return OldFail(r, err);
	}
	/* Only a slot with a name held a company; the conversion makes those active. */
	if (p->computer && p->name_string != 0 && _ai_loop.enabled) AI_StartNewAI((uint8)num);
	return true;
}

/* ------------------------------------------------------------------------------------------------
 * Vehicles
 * ---------------------------------------------------------------------------------------------- */

static Vehicle *_old_vehicle;
static uint _old_vehicle_records; ///< vehicle records of the file: 850 times the multiplier

static const LegacyFieldDesc _old_train_desc[] = {
    OLD_FIELD(OF_U8, Vehicle, u.rail.track),
    OLD_FIELD(OF_U8, Vehicle, u.rail.signal_override_ticks),
    OLD_FIELD(OF_U16, Vehicle, u.rail.crash_ticks),
    OLD_FIELD(OF_U8, Vehicle, u.rail.railtype),
    OLD_SKIP(5),
    OLD_END(),
};
static const LegacyFieldDesc _old_road_desc[] = {
    OLD_FIELD(OF_U8, Vehicle, u.road.drive_state),
    OLD_FIELD(OF_U8, Vehicle, u.road.path_step),
    OLD_FIELD(OF_U16, Vehicle, u.road.blocked_ticks),
    OLD_FIELD(OF_U8, Vehicle, u.road.passing_lane),
    OLD_FIELD(OF_U8, Vehicle, u.road.passing_ticks),
    OLD_FIELD(OF_U16, Vehicle, u.road.crash_ticks),
    OLD_FIELD(OF_U8, Vehicle, u.road.u_turn_ticks),
    OLD_SKIP(1),
    OLD_END(),
};
static const LegacyFieldDesc _old_ship_desc[] = {
    OLD_FIELD(OF_U8, Vehicle, u.ship.ship_track),
    OLD_SKIP(9),
    OLD_END(),
};
static const LegacyFieldDesc _old_aircraft_desc[] = {
    OLD_FIELD(OF_U8, Vehicle, u.air.pos),
    OLD_FIELD(OF_U8, Vehicle, u.air.target_station),
    OLD_FIELD(OF_U16, Vehicle, u.air.crash_ticks),
    OLD_FIELD(OF_U8, Vehicle, u.air.state),
    OLD_SKIP(5),
    OLD_END(),
};
static const LegacyFieldDesc _old_effect_desc[] = {
    OLD_FIELD(OF_U16, Vehicle, u.effect.animation_state),
    OLD_FIELD(OF_U8, Vehicle, u.effect.animation_substate),
    OLD_SKIP(7),
    OLD_END(),
};
static const LegacyFieldDesc _old_calamity_desc[] = {
    OLD_FIELD(OF_U16, Vehicle, u.calamity.image_override),
    OLD_FIELD(OF_U16, Vehicle, u.calamity.working_value),
    OLD_SKIP(6),
    OLD_END(),
};
static const LegacyFieldDesc _old_empty_desc[] = {
    OLD_SKIP(10),
    OLD_END(),
};

static bool LoadOldVehicleUnion(LegacyReader *r, uint)
{
	const LegacyFieldDesc *list;
	switch (_old_vehicle->type) {
	case VEH_Train:
		list = _old_train_desc;
		break;
	case VEH_Road:
		list = _old_road_desc;
		break;
	case VEH_Ship:
		list = _old_ship_desc;
		break;
	case VEH_Aircraft:
		list = _old_aircraft_desc;
		break;
	case VEH_Effect:
		list = _old_effect_desc;
		break;
	case VEH_Calamity:
		list = _old_calamity_desc;
		break;
	default:
		list = _old_empty_desc;
		break;
	}
	uint32 start = r->total_read;
	if (!LoadChunk(r, _old_vehicle, list)) return false;
	if (r->total_read - start != 10) r->failed = 1;
	return !r->failed;
}

static const LegacyFieldDesc _old_vehicle_desc[] = {
    OLD_FIELD(OF_U8, Vehicle, type),
    OLD_FIELD(OF_U8, Vehicle, subtype),
    OLD_SKIP(4),
    OLD_GLOBAL(OF_U32, _old_ref),
    OLD_GLOBAL(OF_U16, _old_word),
    OLD_FIELD(OF_U8, Vehicle, order_count),
    OLD_FIELD(OF_U8, Vehicle, order_position),
    OLD_FIELD(OF_U16, Vehicle, target_tile),
    OLD_FIELD(OF_U16, Vehicle, load_wait),
    OLD_FIELD(OF_U16, Vehicle, last_service_date),
    OLD_FIELD(OF_U16, Vehicle, service_period),
    OLD_FIELD(OF_U8, Vehicle, last_station),
    OLD_FIELD(OF_U8, Vehicle, tick_count),
    OLD_FIELD(OF_U16, Vehicle, top_speed),
    OLD_FIELD(OF_U16, Vehicle, x_pos),
    OLD_FIELD(OF_U16, Vehicle, y_pos),
    OLD_FIELD(OF_U8, Vehicle, z_level),
    OLD_FIELD(OF_U8, Vehicle, facing),
    OLD_FIELD(OF_I8, Vehicle, offset_x),
    OLD_FIELD(OF_I8, Vehicle, offset_y),
    OLD_FIELD(OF_U8, Vehicle, extent_x),
    OLD_FIELD(OF_U8, Vehicle, extent_y),
    OLD_FIELD(OF_U8, Vehicle, extent_z),
    OLD_FIELD(OF_U8, Vehicle, owner),
    OLD_FIELD(OF_U16, Vehicle, tile),
    OLD_FIELD(OF_U16, Vehicle, image),
    OLD_SKIP(8),
    OLD_FIELD(OF_U16, Vehicle, vehstatus),
    OLD_FIELD(OF_U16, Vehicle, speed),
    OLD_FIELD(OF_U8, Vehicle, speed_fraction),
    OLD_FIELD(OF_U8, Vehicle, accel),
    OLD_FIELD(OF_U8, Vehicle, step_progress),
    OLD_FIELD(OF_U8, Vehicle, cargo_type),
    OLD_FIELD(OF_U16, Vehicle, capacity),
    OLD_FIELD(OF_U16, Vehicle, load),
    OLD_FIELD(OF_U8, Vehicle, cargo_origin),
    OLD_FIELD(OF_U8, Vehicle, cargo_age),
    OLD_FIELD(OF_U16, Vehicle, age),
    OLD_FIELD(OF_U16, Vehicle, lifespan_days),
    OLD_FIELD(OF_U8, Vehicle, year_built),
    OLD_FIELD(OF_U8, Vehicle, unit_number),
    OLD_FIELD(OF_U16, Vehicle, engine),
    OLD_FIELD(OF_U8, Vehicle, image_base),
    OLD_FIELD(OF_U8, Vehicle, day_count),
    OLD_FIELD(OF_U8, Vehicle, breakdowns_since_service),
    OLD_FIELD(OF_U8, Vehicle, breakdown_state),
    OLD_FIELD(OF_U8, Vehicle, breakdown_wait),
    OLD_FIELD(OF_U8, Vehicle, breakdown_odds),
    OLD_FIELD(OF_U16, Vehicle, reliability),
    OLD_FIELD(OF_U16, Vehicle, reliability_decay),
    OLD_FIELD(OF_I32, Vehicle, year_profit),
    OLD_FIELD(OF_I32, Vehicle, prior_year_profit),
    OLD_GLOBAL(OF_U16, _old_next_index),
    OLD_FIELD(OF_U32, Vehicle, value),
    OLD_GLOBAL(OF_U16, _old_string_id),
    OLD_PROC(LoadOldVehicleUnion, 1),
    OLD_SKIP(20),
    OLD_END(),
};

static bool LoadOneOldVehicle(LegacyReader *r, uint index)
{
	if (!GrowPoolToIndex(&_Vehicle_pool, index)) return OldFail(r, "too many vehicles");
	Vehicle *v = GetVehicle(index);
	_old_vehicle = v;
	OldRecordResult res = LoadOldRecord(r, v, _old_vehicle_desc, 128);
	if (res == OLD_RECORD_FAILED) return false;
	/* An all-zero record left the fresh one as it was. */
	if (res == OLD_RECORD_EMPTY) return true;
	if (v->type == 0) {
		/* A free record keeps nothing of what the file held there. */
		uint16 i = v->index;
		*v = Vehicle{};
		v->index = i;
		return true;
	}
	if (v->type < VEH_Train || v->type > VEH_Calamity) return OldFail(r, "a vehicle has an unknown type");
	if (v->engine >= NUM_ENGINES) return OldFail(r, "a vehicle has an unknown engine");
	if (!IsOldOwner(v->owner)) return OldFail(r, "a vehicle has an unknown owner");
	if (v->cargo_type >= NUM_CARGO) return OldFail(r, "a vehicle carries an unknown cargo");

	v->orders = nullptr;
	if (_old_ref != 0 && _old_ref != 0xFFFFFFFF) {
		uint32 o = (_old_ref - OLD_ORDER_BASE) / 2;
		if (_old_ref < OLD_ORDER_BASE || o >= OLD_ORDERS || GetOrder(o) == nullptr) return OldFail(r, "a vehicle names no order");
		v->orders = GetOrder(o);
	}
	Order current = DecodeOldOrder(_old_word);
	CopyOrderContents(&v->current_order, &current);
	if (v->image_base == 0xFF) {
		v->image_base = 0xFE;
	} else if (v->image_base != 0xFD) {
		v->image_base >>= 1;
	}
	v->next = nullptr;
	if (_old_next_index != 0xFFFF) {
		if (_old_next_index >= _old_vehicle_records) return OldFail(r, "a vehicle's next part is outside the table");
		if (!GrowPoolToIndex(&_Vehicle_pool, _old_next_index)) return OldFail(r, "too many vehicles");
		v->next = GetVehicle(_old_next_index);
	}
	v->name_string = TranslateLegacyStringId(_old_string_id);
	if (v->type == VEH_Effect) v->subtype >>= 1;
	return true;
}

static bool LoadOldVehicle(LegacyReader *r, uint num)
{
	if (!_legacy_multiplier_known) {
		uint8 *pairs = OldMap()->pairs;
		uint8 b = pairs[0];
		_legacy_multiplier = b <= 1 ? (uint8)(b + 1) : b;
		_legacy_multiplier_known = true;
		_legacy_bump = (int32)(_legacy_multiplier - 1) * (int32)OLD_GAME_VEHICLE_TABLE_SIZE;
		_old_vehicle_records = OLD_VEHICLE_RECORDS * _legacy_multiplier;
		/* These pair bytes held the multiplier and other data, no tiles. */
		memset(&pairs[0], 0, 17);
		memset(&pairs[0x1FE00], 0, 0x200);
		if (_old_vehicle_records > _Vehicle_pool.max_blocks * (1u << _Vehicle_pool.block_size_bits)) {
			return OldFail(r, "too many vehicles");
		}
	}
	for (uint k = 0; k < _legacy_multiplier; k++) {
		if (!LoadOneOldVehicle(r, num * _legacy_multiplier + k)) return false;
	}
	return true;
}

/* ------------------------------------------------------------------------------------------------
 * Signs, engines, subsidies
 * ---------------------------------------------------------------------------------------------- */

static const LegacyFieldDesc _old_sign_desc[] = {
    OLD_FIELD(OF_U16, Sign, text),
    OLD_FIELD(OF_U16, Sign, x),
    OLD_FIELD(OF_U16, Sign, y),
    OLD_FIELD(OF_U16, Sign, z),
    OLD_SKIP(6),
    OLD_END(),
};

static bool LoadOldSign(LegacyReader *r, uint num)
{
	if (!GrowPoolToIndex(&_Sign_pool, num)) return OldFail(r, "too many signs");
	if (!LoadChunk(r, GetSign(num), _old_sign_desc)) return false;
	if (!IsLoadableSignText(GetSign(num)->text)) return OldFail(r, "a sign with an unknown text");
	return true;
}

static const LegacyFieldDesc _old_engine_desc[] = {
    OLD_FIELD(OF_U16, Engine, company_avail),
    OLD_FIELD(OF_U16, Engine, intro_day),
    OLD_FIELD(OF_U16, Engine, age_months),
    OLD_FIELD(OF_U16, Engine, reliability_level),
    OLD_FIELD(OF_U16, Engine, reliability_decay),
    OLD_FIELD(OF_U16, Engine, reliability_initial),
    OLD_FIELD(OF_U16, Engine, reliability_peak),
    OLD_FIELD(OF_U16, Engine, reliability_end),
    OLD_FIELD(OF_U16, Engine, phase1_months),
    OLD_FIELD(OF_U16, Engine, phase2_months),
    OLD_FIELD(OF_U16, Engine, phase3_months),
    OLD_FIELD(OF_U8, Engine, life_years),
    OLD_FIELD(OF_U8, Engine, flags),
    OLD_FIELD(OF_U8, Engine, preview_company),
    OLD_FIELD(OF_U8, Engine, preview_days_left),
    OLD_FIELD(OF_U8, Engine, railtype),
    OLD_SKIP(1),
    OLD_END(),
};

static bool LoadOldEngine(LegacyReader *r, uint num)
{
	Engine *e = GetEngine(num);
	if (!LoadChunk(r, e, _old_engine_desc)) return false;
	if (e->railtype > 2) return OldFail(r, "an engine has an unknown rail type");
	/* Wagons never age. */
	if ((num >= 27 && num <= 53) || (num >= 57 && num <= 83) || (num >= 89 && num <= 115)) e->age_months = 0xFFFF;
	return true;
}

/* ------------------------------------------------------------------------------------------------
 * The main list
 * ---------------------------------------------------------------------------------------------- */

static uint16 _old_unused_u16;
static uint16 _old_difficulty[17];

static const LegacyFieldDesc _old_main_desc[] = {
    OLD_CHECK(0),
    OLD_GLOBAL(OF_U16, _today),
    OLD_GLOBAL(OF_U16, _day_tick),
    OLD_SKIP(600),
    OLD_GLOBAL(OF_U32, _random_seed_pairs[0][0]),
    OLD_GLOBAL(OF_U32, _random_seed_pairs[0][1]),
    OLD_CHECK(612),
    OLD_PROC(LoadOldTown, OLD_TOWNS),
    OLD_CHECK(7192),
    OLD_PROC(LoadOldOrders, 1),
    OLD_CHECK(17192),
    OLD_GLOBALS(OF_U16, _tile_animation_list, NUM_ANIMATED_TILES),
    OLD_SKIP(4),
    OLD_PROC(LoadOldDepots, 1),
    OLD_CHECK(19238),
    OLD_GLOBAL(OF_U32, _old_town_tick_ref),
    OLD_SKIP(4),
    OLD_GLOBAL(OF_U16, _cargo_age_countdown),
    OLD_GLOBAL(OF_U16, _game_tick_count),
    OLD_GLOBAL(OF_U16, _tile_loop_position),
    OLD_PROC(LoadOldPrice, NUM_PRICES),
    OLD_PROC(LoadOldPaymentRate, 12),
    OLD_CHECK(19642),
    OLD_PROC(LoadOldMapPart1, 1),
    OLD_CHECK(298170),
    OLD_PROC(LoadOldStation, OLD_STATIONS),
    OLD_PROC(LoadOldIndustry, 90),
    OLD_PROC(LoadOldPlayer, MAX_PLAYERS),
    OLD_CHECK(346098),
    OLD_PROC(LoadOldVehicle, OLD_VEHICLE_RECORDS),
    OLD_CHECK(454898),
    {TypeWord(OC_VALUE, OM_U8, OF_U8), OLD_CUSTOM_NAMES *CUSTOM_NAME_SIZE, static_cast<void *>(&_custom_names[0][0]), 0, nullptr},
    OLD_SKIP(8192),
    OLD_PROC(LoadOldSign, 40),
    OLD_PROC(LoadOldEngine, NUM_ENGINES),
    OLD_GLOBAL(OF_U16, _old_unused_u16),
    OLD_PROC(LoadOldSubsidy, NUM_SUBSIDIES),
    OLD_GLOBAL(OF_U16, _next_competitor_start),
    OLD_GLOBAL(OF_I16, _view_saved_x),
    OLD_GLOBAL(OF_I16, _view_saved_y),
    OLD_GLOBAL(OF_U16, _view_saved_zoom),
    OLD_GLOBAL(OF_U32, _economy.max_loan),
    OLD_GLOBAL(OF_U32, _economy.max_loan_unrounded),
    OLD_GLOBAL(OF_I16, _economy.fluct),
    OLD_GLOBAL(OF_U16, _days_to_next_disaster),
    OLD_SKIP(144),
    OLD_GLOBALS(OF_U16, _engine_name_ids, NUM_ENGINES),
    OLD_SKIP(146),
    OLD_GLOBAL(OF_U8, _station_tick_index),
    OLD_GLOBAL(OF_U8, _opt.currency),
    OLD_GLOBAL(OF_U8, _opt.units),
    OLD_GLOBAL(OF_U8, _company_tick_turn),
    OLD_SKIP(10),
    OLD_GLOBAL(OF_U8, _economy.price_inflation),
    OLD_GLOBAL(OF_U8, _economy.payment_inflation),
    OLD_GLOBAL(OF_U8, _economy.interest_rate),
    OLD_GLOBAL(OF_U8, _avail_airport_mask),
    OLD_GLOBAL(OF_U8, _opt.road_side),
    OLD_GLOBAL(OF_U8, _opt.town_name),
    OLD_GLOBALS(OF_U16, _old_difficulty, 17),
    OLD_CHECK(487728),
    OLD_GLOBAL(OF_U8, _opt.diff_level),
    OLD_GLOBAL(OF_U8, _opt.landscape),
    OLD_GLOBAL(OF_U8, _tree_tick_counter),
    OLD_SKIP(1),
    OLD_GLOBAL(OF_U8, _opt.snow_line),
    OLD_SKIP(68),
    OLD_CHECK(487801),
    OLD_PROC(LoadOldMapPart2, 1),
    OLD_CHECK(618873),
    OLD_END(),
};

/* ------------------------------------------------------------------------------------------------
 * Fix-ups
 * ---------------------------------------------------------------------------------------------- */

/** Every used vehicle's chain ends at a used vehicle and never loops; a part belongs to at most one chain. */
/** An 8-bit station field of the old file: 255 or a station not in use is none. */
static void FixOldStationField(uint16 &station)
{
	if (station >= OLD_STATIONS || !IsValidStation(GetStation(station))) station = INVALID_STATION;
}

static RoadStop *MakeOldRoadStop(Station *st, TileIndex tile)
{
	RoadStop *rs = ObtainRoadStop();
	if (rs == nullptr) return nullptr;
	rs->in_use = 1;
	rs->bay_state = STOP_BAY_0_FREE | STOP_BAY_1_FREE;
	rs->tile = tile;
	rs->station = st->index;
	rs->num_vehicles = 0;
	rs->next = rs->prev = nullptr;
	return rs;
}

static const char *FixOldGame()
{
	/* A game loaded from an old file is paused: a tick past the day would go into its first save unchanged, and the
	 * loader refuses such a save. */
	if (_day_tick >= DAY_TICKS) return "Invalid date: tick of the day out of range";
	/* 1. */
	const Town *tick_town = TownOfOldReference(_old_town_tick_ref);
	_next_town_to_visit = tick_town != nullptr ? tick_town->index : 0;
	/* 2. */
	_opt.landscape &= 0x0F;
	for (uint i = 0; i < 17; i++)
		_opt.diff[i] = _old_difficulty[i];
	/* 3. and 4. */
	BuildOldMap(OldMap());
	/* A saved game's depot stands on its depot tile, or the load refuses it: a record elsewhere would make the game's
	 * own save of this one unloadable. */
	for (uint i = 0; i < OLD_DEPOTS; i++) {
		const TileIndex tile = GetPoolItem<Depot>(&_Depot_pool, i)->tile;
		if (tile != 0 && !IsTileDepotType(tile, 0) && !IsTileDepotType(tile, 1) && !IsTileDepotType(tile, 2)) {
			return "a depot stands on no depot tile";
		}
	}
	/* 5. */
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTown(i);
		if (!IsValidTown(t) || (t->name_string != 0x20C1 && t->name_string != 0x20C2)) continue;
		t->name_string = (uint16)(0x20C0 + _opt.town_name);
		t->townnameparts = ConvertOldTownNameParts(t->townnameparts, _opt.town_name);
	}
	/* 6. */
	for (uint i = 0; i < OLD_STATIONS; i++) {
		Station *st = GetStation(i);
		if (!IsValidStation(st)) continue;
		for (GoodsEntry &ge : st->goods)
			FixOldStationField(ge.source_station);
		if (st->rail_tile < OLD_MAP_TILES && (_m[st->rail_tile].type_and_height >> 4) == MP_STATION && _m[st->rail_tile].m5 < 8 &&
		    (_m[st->rail_tile].m5 & 1)) {
			std::swap(st->rail_area_w, st->rail_area_h);
		}
		/* The loader of saved games reads a rail area of no height as one packed into a byte: the game's own save of
		 * such a station would be refused, or load with another area. */
		if (st->rail_tile != 0 && st->rail_area_h == 0) return "a station's rail area is empty";
		if (st->legacy_bus_tile != 0) {
			st->bus_stop_list = MakeOldRoadStop(st, st->legacy_bus_tile);
			if (st->bus_stop_list == nullptr) return "too many road stops";
		}
		if (st->legacy_truck_tile != 0) {
			st->truck_stop_list = MakeOldRoadStop(st, st->legacy_truck_tile);
			if (st->truck_stop_list == nullptr) return "too many road stops";
		}
	}
	if (const char *err = CheckLoadedVehicles(); err != nullptr) return err;
	for (uint i = 0; i < _old_vehicle_records; i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == 0) continue;
		FixOldStationField(v->last_station);
		FixOldStationField(v->cargo_origin);
	}
	/* 7. Vehicles with the same orders share them; one without orders has no list to share. */
	static uint16 later[OLD_ORDERS];
	static_assert(INVALID_VEHICLE == 0xFFFF);
	memset(later, 0xFF, sizeof(later));
	for (uint i = _old_vehicle_records; i-- > 0;) {
		Vehicle *v = GetVehicle(i);
		if (v->type == 0 || v->orders == nullptr) continue;
		uint o = v->orders->index;
		if (later[o] != INVALID_VEHICLE) {
			Vehicle *u = GetVehicle(later[o]);
			v->shared_next = u;
			u->shared_prev = v;
		}
		later[o] = v->index;
	}
	/* 8. */
	AssignEngineVehicleTypes();
	/* 9. */
	_opt.diff[17] = _opt.diff_level <= 1 ? _opt.diff_level : 2;
	/* The names had 32 bytes; the last becomes the terminator. */
	for (uint i = 0; i < OLD_CUSTOM_NAMES; i++)
		_custom_names[i][CUSTOM_NAME_SIZE - 1] = '\0';
	return nullptr;
}

bool LoadOldFormatGame(const char *file, const char **error)
{
	static const char *const unreadable = "the file is damaged or truncated";
	const char *dummy;
	if (error == nullptr) error = &dummy;
	*error = unreadable;

	/* The reader is large: it is kept between loads, as are the scratch layers. */
	static std::vector<LegacyReader> state(1);
	LegacyReader *r = &state[0];
	memset(r, 0, sizeof(*r));
	_legacy_bump = 0;
	_legacy_multiplier = 1;
	_legacy_multiplier_known = false;
	_old_vehicle_records = OLD_VEHICLE_RECORDS;
	_old_error = nullptr;

	r->file = fopen(file, "rb");
	if (r->file == nullptr) {
		*error = "the file cannot be opened";
		return false;
	}
	bool ok = fseek(r->file, OLD_GAME_BODY_OFFSET, SEEK_SET) == 0 && LoadChunk(r, nullptr, _old_main_desc);
	const char *fix = ok ? FixOldGame() : nullptr;
	fclose(r->file);
	if (!ok || fix != nullptr) {
		*error = fix != nullptr ? fix : _old_error != nullptr ? _old_error : unreadable;
		return false;
	}
	/* The file holds the prices, the payment rates and the economy state as a savegame's chunks do. */
	_economy_chunks_loaded = ECONOMY_CHUNK_PRICES | ECONOMY_CHUNK_RATES | ECONOMY_CHUNK_STATE;
	_pause_counter = 2;
	return true;
}

void ReadOldGameTitle(const char *dir, const char *file, char *title)
{
	char path[260];
	title[0] = '\0';
	title[OLD_GAME_TITLE_SIZE - 1] = '\0';
	int len = snprintf(path, sizeof(path), "%s/%s", dir, file);
	if (len < 0 || (size_t)len >= sizeof(path)) return;
	FILE *f = fopen(path, "rb");
	if (f == nullptr) return;
	if (fread(title, 1, OLD_GAME_TITLE_SIZE - 1, f) != OLD_GAME_TITLE_SIZE - 1) strcpy(title, "Corrupt file");
	fclose(f);
}

bool IsOldFormatFileName(const char *name)
{
	const char *ext = strrchr(name, '.');
	if (ext == nullptr) return false;
	for (const char *e : {".sv1", ".sv2", ".ss1", ".sv0", ".ss0"}) {
		if (strcasecmp(ext, e) == 0) return true;
	}
	return false;
}

/** @file misc.cpp Core game state: the world reset, custom names, cheats and the NAME, DATE, VIEW and CHTS chunks. */
#include "core/misc.h"

#include "ai/ai.h"
#include "core/cargo_table.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/player.h"
#include "core/random.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gui/gui.h"
#include "pathfind/npf/npf.h"
#include "strings/string_utils.h"
#include "vehicle/disaster.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/news.h"
#include "window/toolbar_gui.h"
#include "window/texteff.h"
#include "window/viewport.h"
#include "world/clear.h"
#include "world/depot.h"
#include "world/signs.h"
#include "world/station.h"
#include "world/tree.h"
#include "world/waypoint.h"

#include <algorithm>

#include <cstring>

// Sets up an empty world and keeps small pieces of core game state in savegames. Custom names live
// in a fixed table of 512 slots: StoreCustomName claims a free slot and returns a string id that
// carries the slot number, and the copy and erase functions get back to the slot through the low
// nine bits of that id. Loading NAME, DATE and CHTS bounds what the file supplies before it
// reaches a table or the calendar. RecodeCustomNames turns single-byte names into UTF-8 and must
// not run twice on the same names, since a second pass would encode the encoded bytes again.
char _custom_names[NUM_CUSTOM_NAMES][CUSTOM_NAME_SIZE];
Cheat _cheats[NUM_CHEATS];
int32 _view_saved_x;
int32 _view_saved_y;
uint8 _view_saved_zoom;
uint8 _fast_forward_on;

// Looks at been_used and not at value, so a cheat that was switched off again still counts.
bool AnyCheatEverUsed()
{
	for (const Cheat &c : _cheats) {
		if (c.been_used) return true;
	}
	return false;
}

void ResetGameWorld(uint flags, uint width, uint height)
{
	CreateMapArrays(width, height);
	AssignEngineVehicleTypes();
	BeginPlacement(0, 0, 0, 0);

	_pause_counter = 0;
	_fast_forward_on = 0;
	_game_tick_count = 0;
	_day_tick = 0;
	_tile_loop_position = 0;

	// Without the flag the date stays as it was, while the tick counters above start from 0 either
	// way. The setting is clamped first: a starting year of -5 becomes 0, and one above MAX_YEAR
	// becomes MAX_YEAR.
	if (flags & RESET_WORLD_SET_DATE) {
		int32 year = std::clamp<int32>(_patch_settings.starting_year, 0, MAX_YEAR);
		ChangeCurrentDate(DateFromYearMonthDay(year, 0, 1));
	}

	ResetEngineRenewPool();
	_economy_chunks_loaded = 0;
	ResetVehicles();
	ResetWaypoints();
	ResetDepotPool();
	ResetOrderPool();
	ClearNewsRing();
	ResetLandscape();
	SetSnowLineFromSetting();
	ResetRailGuiDefaults();
	ResetRoadGuiDefaults();
	ResetDockGuiDefaults();
	ResetAirportGuiDefaults();
	ResetTowns();
	ResetTreeTickCounter();
	ResetSignPool();
	ResetStations();
	ResetIndustries();
	ResetLastRailMenuChoice();

	memset(_custom_names, 0, sizeof(_custom_names));
	ResetEngineRenewGuiDefaults();
	ResetCargoAgeCountdown();
	InitNPFSearch();
	AI_ResetAllPlayers();
	ResetPlayers();
	memset(_cheats, 0, sizeof(_cheats));
	ResetFloatingTexts();
	ResetOverlayMessages();
	ClearAnimatedTileList();
	SetupCargoForClimate(false);
	CancelPlacement();
}

size_t Utf8BoundedLength(const char *text, size_t max)
{
	size_t len = strlen(text);
	if (len <= max) return len;
	/* Step back over continuation bytes so that no character is cut in half. */
	len = max;
	// text[len] is the first byte left out. If it is a continuation byte (10xxxxxx), the cut would
	// split a character: with max 31 and a two-byte character at bytes 30 and 31, len drops to 30
	// and the character goes as a whole.
	while (len > 0 && ((uint8)text[len] & 0xC0) == 0x80)
		len--;
	return len;
}

uint16 StoreCustomName(const char *text, uint type, bool unique)
{
	assert(type < 8 && (type & 1) == 0);
	size_t len = Utf8BoundedLength(text, CUSTOM_NAME_SIZE - 1);

	int free_slot = -1;
	// The scan goes on past the first free slot, because a duplicate may sit behind it. The
	// comparison uses the shortened length, so a text that differs from a stored name only after
	// byte 31 counts as the same.
	for (uint i = 0; i < NUM_CUSTOM_NAMES; i++) {
		const char *slot = _custom_names[i];
		if (slot[0] == '\0') {
			if (free_slot < 0) free_slot = (int)i;
			continue;
		}
		if (unique && strlen(slot) == len && memcmp(slot, text, len) == 0) {
			_last_error_string = STR_NAME_IN_USE;
			return 0;
		}
	}
	if (free_slot < 0) {
		_last_error_string = STR_TOO_MANY_NAMES;
		return 0;
	}
	memcpy(_custom_names[free_slot], text, len);
	_custom_names[free_slot][len] = '\0';
	// The type is even, so bit 8 is left to the slot number: type 2 with slot 300 (0x12C) gives
	// 0x7B2C, and masking with 0x1FF returns 0x12C. The result is never 0, which leaves 0 free as
	// the failure value.
	return (uint16)(0x7800 | (type << 8) | (uint)free_slot);
}

void CopyCustomName(char *buf, uint index, const char *last)
{
	strecpy(buf, _custom_names[index & 0x1FF], last);
}

void EraseCustomName(uint16 id)
{
	// Other string ids are ignored, so a caller may pass whatever name id an object holds, default
	// or custom.
	if (IsUserNameString(id)) _custom_names[id & 0x1FF][0] = '\0';
}

/** The code point of an ISO 8859-15 byte. */
static WChar Iso885915ToUnicode(uint8 b)
{
	switch (b) {
	case 0xA4:
		return 0x20AC;
	case 0xA6:
		return 0x0160;
	case 0xA8:
		return 0x0161;
	case 0xB4:
		return 0x017D;
	case 0xB8:
		return 0x017E;
	case 0xBC:
		return 0x0152;
	case 0xBD:
		return 0x0153;
	case 0xBE:
		return 0x0178;
	default:
		return b;
	}
}

void RecodeCustomNames()
{
	// The text can grow while it is recoded, hence the separate buffer: 31 bytes of 0xE9 would
	// need 62 bytes, so 15 characters (30 bytes) are kept and the sixteenth is dropped whole.
	for (char *name : _custom_names) {
		char out[CUSTOM_NAME_SIZE];
		size_t len = 0;
		for (const char *p = name; *p != '\0'; p++) {
			WChar c = Iso885915ToUnicode((uint8)*p);
			size_t n = Utf8CharLen(c);
			if (len + n > CUSTOM_NAME_SIZE - 1) break;
			len += Utf8PutChar(out + len, c);
		}
		out[len] = '\0';
		memcpy(name, out, len + 1);
	}
}

uint LowestSetBitIndex(uint32 value)
{
	// 0 has no set bit and gives the same answer as 1; without this test the loop would not end.
	// For 40 (binary 101000) the result is 3.
	if (value == 0) return 0;
	uint i = 0;
	while ((value & 1) == 0) {
		value >>= 1;
		i++;
	}
	return i;
}

/* NAME: one element per custom name in use. */

void SaveNameChunk()
{
	for (uint i = 0; i < NUM_CUSTOM_NAMES; i++) {
		size_t len = strlen(_custom_names[i]);
		if (len == 0) continue;
		SlStartElement(i);
		SlSetLength(len);
		SlCopyBytes(_custom_names[i], len);
	}
}

void LoadNameChunk()
{
	int index;
	while ((index = SlIterateArray()) != -1) {
		if ((uint)index >= NUM_CUSTOM_NAMES) SlError("Invalid custom name: index out of range");
		size_t len = SlElementLength();
		/* One byte more than a slot keeps shows whether the cut falls inside a character. */
		char text[CUSTOM_NAME_SIZE + 1];
		size_t take = std::min<size_t>(len, CUSTOM_NAME_SIZE);
		SlCopyBytes(text, take);
		// Skipping the rest of an overlong element puts the reader at the start of the next one.
		SlSkipBytes(len - take);
		text[take] = '\0';
		size_t keep = Utf8BoundedLength(text, CUSTOM_NAME_SIZE - 1);
		char *slot = _custom_names[index];
		memcpy(slot, text, keep);
		slot[keep] = '\0';
	}
}

/* DATE: the calendar and the turn counters of the periodic work. */

static const SlFieldDesc _date_desc[] = {
    SLEG_CONDVAR(_today, SLE_FILE_U16 | SLE_VAR_I32, 0, 30),
    SLEG_CONDVAR(_today, SLE_INT32, 31, SL_MAX_VERSION),
    SLEG_VAR(_day_tick, SLE_UINT16),
    SLEG_VAR(_game_tick_count, SLE_UINT16),
    SLEG_CONDNULL(2, 0, SL_MAX_VERSION),
    SLEG_VAR(_cargo_age_countdown, SLE_UINT8),
    SLEG_VAR(_avail_airport_mask, SLE_UINT8),
    SLEG_CONDVAR(_tile_loop_position, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLEG_CONDVAR(_tile_loop_position, SLE_UINT32, 6, SL_MAX_VERSION),
    SLEG_VAR(_days_to_next_disaster, SLE_UINT16),
    SLEG_VAR(_station_tick_index, SLE_UINT16),
    SLEG_VAR(_random_seed_pairs[0][0], SLE_UINT32),
    SLEG_VAR(_random_seed_pairs[0][1], SLE_UINT32),
    SLEG_CONDVAR(_next_town_to_visit, SLE_FILE_U8 | SLE_VAR_U32, 0, 9),
    SLEG_CONDVAR(_next_town_to_visit, SLE_UINT32, 10, SL_MAX_VERSION),
    SLEG_VAR(_company_tick_turn, SLE_FILE_U8 | SLE_VAR_U32),
    SLEG_VAR(_next_competitor_start, SLE_FILE_U16 | SLE_VAR_U32),
    SLEG_VAR(_tree_tick_counter, SLE_UINT8),
    SLEG_CONDVAR(_pause_counter, SLE_UINT8, 4, SL_MAX_VERSION),
    SLEG_CONDVAR(_town_tick_accumulator, SLE_UINT32, 11, SL_MAX_VERSION),
    SLEG_END(),
};

void SaveDateChunk()
{
	SlGlobalFields(_date_desc);
}

void LoadDateChunk()
{
	SlGlobalFields(_date_desc);
	if (_today < 0 || _today > DateFromYearMonthDay(MAX_YEAR, 11, 31)) SlError("Invalid date");
	if (_day_tick >= DAY_TICKS) SlError("Invalid date: tick of the day out of range");
	/* Both index the map and the company table on the next tick. */
	_tile_loop_position = SanitizeTileLoopPosition(_tile_loop_position);
	_company_tick_turn %= MAX_PLAYERS;
	ChangeCurrentDate(_today);
}

/* VIEW: where the main view looked. */

static const SlFieldDesc _view_desc[] = {
    SLEG_CONDVAR(_view_saved_x, SLE_FILE_I16 | SLE_VAR_I32, 0, 5),
    SLEG_CONDVAR(_view_saved_x, SLE_INT32, 6, SL_MAX_VERSION),
    SLEG_CONDVAR(_view_saved_y, SLE_FILE_I16 | SLE_VAR_I32, 0, 5),
    SLEG_CONDVAR(_view_saved_y, SLE_INT32, 6, SL_MAX_VERSION),
    SLEG_VAR(_view_saved_zoom, SLE_UINT8),
    SLEG_END(),
};

void SaveViewChunk()
{
	SlGlobalFields(_view_desc);
}
void LoadViewChunk()
{
	SlGlobalFields(_view_desc);
}

/* CHTS: the used flag and the value of every cheat. */

void SaveCheatChunk()
{
	SlSetLength(NUM_CHEATS * 2);
	for (const Cheat &c : _cheats) {
		SlWriteByte(c.been_used);
		SlWriteByte(c.value);
	}
}

void LoadCheatChunk()
{
	size_t length = SlElementLength();
	// Reads every pair the element holds but keeps just the first NUM_CHEATS, so a longer list
	// does not derail the reader; a shorter one leaves the remaining cheats as they were.
	for (size_t i = 0; i < length / 2; i++) {
		uint8 used = SlGetByte();
		uint8 value = SlGetByte();
		if (i < NUM_CHEATS) _cheats[i] = Cheat{used, value};
	}
	if (length & 1) SlSkipBytes(1);
}

const SlChunkDesc _misc_chunk_handlers[4] = {
    {SlChunkId("NAME"), SaveNameChunk, LoadNameChunk, CHUNK_ARRAY},
    {SlChunkId("DATE"), SaveDateChunk, LoadDateChunk, CHUNK_PLAIN},
    {SlChunkId("VIEW"), SaveViewChunk, LoadViewChunk, CHUNK_PLAIN},
    {SlChunkId("CHTS"), SaveCheatChunk, LoadCheatChunk, CHUNK_PLAIN | CHUNK_LAST},
};

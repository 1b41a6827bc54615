/** @file misc.h Core game state: the world reset, custom names, cheats and the core savegame chunks. */
#ifndef CORE_MISC_H
#define CORE_MISC_H

#include "core/stdafx.h"
#include "table/strings.h"

static constexpr uint NUM_CUSTOM_NAMES = 512;
static constexpr uint CUSTOM_NAME_SIZE = 32; ///< 31 bytes of text and a terminator

static constexpr uint16 STR_TOO_MANY_NAMES = STR_0109_TOO_MANY_NAMES_IN;
static constexpr uint16 STR_NAME_IN_USE = STR_010A_THAT_NAME_IS_ALREADY;

/** Name types of the custom-name ids (bits 9-10 of the id: only even values fit beside the 9-bit slot). */
static constexpr uint CUSTOM_NAME_TYPE_STATION = 0;
static constexpr uint CUSTOM_NAME_TYPE_VEHICLE = 2;
static constexpr uint CUSTOM_NAME_TYPE_COMPANY = 4;
static constexpr uint CUSTOM_NAME_TYPE_OTHER = 6;

extern char _custom_names[NUM_CUSTOM_NAMES][CUSTOM_NAME_SIZE];

struct Cheat {
	uint8 been_used; ///< set once the cheat was ever applied
	uint8 value;
};

enum CheatIndex : uint {
	CHEAT_MAGIC_BULLDOZER = 0,
	CHEAT_SWITCH_PLAYER = 1,
	CHEAT_MONEY = 2,
	CHEAT_CROSSING_TUNNELS = 3,
	CHEAT_FLOATING_TEXTS_PAUSED = 4,
	CHEAT_NO_JETCRASH = 5,
	CHEAT_SWITCH_CLIMATE = 6,
	CHEAT_CHANGE_DATE = 7,
	CHEAT_SETUP_PROD = 8,
	CHEAT_DUMMY = 9,
	NUM_CHEATS = 10,
};

extern Cheat _cheats[NUM_CHEATS];
/** Fast aircraft do not crash at small airports. */
#define _cheat_safe_jets (_cheats[CHEAT_NO_JETCRASH].value)

bool AnyCheatEverUsed();

extern int32 _view_saved_x;
extern int32 _view_saved_y;
extern uint8 _view_saved_zoom;
extern uint8 _fast_forward_on;

/** Bit 0 of the flags: set the date to 1 January of the starting year. */
static constexpr uint RESET_WORLD_SET_DATE = 1;
void ResetGameWorld(uint flags, uint width, uint height);

inline bool IsUserNameString(uint16 id)
{
	return ((id >> 11) & 31) == 15;
}
uint16 StoreCustomName(const char *text, uint type, bool unique);
void CopyCustomName(char *buf, uint index, const char *last);
void EraseCustomName(uint16 id);
void RecodeCustomNames();
/** Length of the longest prefix of text that has at most max bytes and ends on a character boundary. */
size_t Utf8BoundedLength(const char *text, size_t max);

uint LowestSetBitIndex(uint32 value);

struct SlChunkDesc;
/** NAME, DATE, VIEW and CHTS, in that order (the last one marked CHUNK_LAST). */
extern const SlChunkDesc _misc_chunk_handlers[4];

void SaveNameChunk();
void LoadNameChunk();
void SaveDateChunk();
void LoadDateChunk();
void SaveViewChunk();
void LoadViewChunk();
void SaveCheatChunk();
void LoadCheatChunk();

#endif /* CORE_MISC_H */

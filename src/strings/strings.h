/** @file strings.h String ids, their parameters, GetString and the language packs. */
#ifndef STRINGS_STRINGS_H
#define STRINGS_STRINGS_H

#include "core/stdafx.h"

/* "last" marks the end of a buffer and is never read through; tell the compiler so that callers may pass fresh buffers. */
#if defined(__GNUC__) && !defined(__clang__)
#define CORVANE_BUFFER_END(n) __attribute__((access(none, n)))
#else
#define CORVANE_BUFFER_END(n)
#endif

/** A text of the game: bits 11-15 choose one of 32 tables, bits 0-10 the string in it. */
using StringId = uint16;

/** Control codes of texts, in the private-use area; the formatter expands E004-E029, the text drawer the rest. */
enum StringControlCode : uint32 {
	CTRL_SET_X = 0xE000,            ///< 1 byte: x = start x + byte.
	CTRL_SET_XY = 0xE001,           ///< 2 bytes: x, y from the start point.
	CTRL_SMALL_FONT = 0xE002,
	CTRL_LARGE_FONT = 0xE003,
	CTRL_VERSION = 0xE004,
	CTRL_STATION_ICONS = 0xE005,
	CTRL_INDUSTRY_NAME = 0xE006,
	CTRL_WAYPOINT_NAME = 0xE007,
	CTRL_STATION_NAME = 0xE008,
	CTRL_TOWN_NAME = 0xE009,
	CTRL_MONEY_COMPACT = 0xE00A,
	CTRL_MONEY_COMPACT_64 = 0xE00B,
	CTRL_MONEY = 0xE00C,
	CTRL_MONEY_64 = 0xE00D,
	CTRL_CARGO_LONG = 0xE00E,
	CTRL_CARGO_SHORT = 0xE00F,
	CTRL_POWER = 0xE010,
	CTRL_VOLUME_LONG = 0xE011,
	CTRL_VOLUME_SHORT = 0xE012,
	CTRL_WEIGHT_LONG = 0xE013,
	CTRL_WEIGHT_SHORT = 0xE014,
	CTRL_FORCE = 0xE015,
	CTRL_SPEED = 0xE016,
	CTRL_DATE_TINY = 0xE017,
	CTRL_DATE_SHORT = 0xE018,
	CTRL_DATE_LONG = 0xE019,
	CTRL_SUBSTR_1 = 0xE01A,
	CTRL_SUBSTR_2 = 0xE01B,
	CTRL_SUBSTR_3 = 0xE01C,
	CTRL_SUBSTR_4 = 0xE01D,
	CTRL_SUBSTR_5 = 0xE01E,
	CTRL_SKIP_PARAM = 0xE01F,
	CTRL_SUBSTR = 0xE020,
	CTRL_NUMBER_GROUPED = 0xE021,
	CTRL_NUMBER = 0xE022,
	CTRL_INLINE_STRING = 0xE023,    ///< Followed by a string id encoded as one UTF-8 code point.
	CTRL_PLURAL = 0xE024,           ///< Parameter index byte, then a choice list.
	CTRL_GENDER = 0xE025,           ///< Parameter index byte, then a choice list.
	CTRL_GENDER_INDEX = 0xE026,     ///< 1 byte: gender of the string it begins.
	CTRL_ARG_INDEX = 0xE027,        ///< 1 byte: parameter pointer = parameters + byte.
	CTRL_SET_CASE = 0xE028,         ///< 1 byte: case of the next nested string.
	CTRL_SWITCH_CASE = 0xE029,      ///< Count, {case, big-endian u16 length, text}..., default text.
	CTRL_COLOUR_FIRST = 0xE02A,     ///< Text colours 0-16: E02A-E03A.
	CTRL_COLOUR_LAST = 0xE03A,
	CTRL_GLYPH_FIRST = 0xE200,      ///< Glyph copies of characters 0-255: E200-E2FF.
};

static constexpr StringId INVALID_STRING_ID = 0xFFFF; ///< "No string": end of string lists, no tooltip.
static constexpr uint NUM_DPARAMS = 20;               ///< Parameters of the next formatted text.

/* Code-made ids. */
static constexpr StringId SPECSTR_TOWNNAME_START = 0x20C0;     ///< Generated town name of generator (id & 0x7FF) - 0xC0.
static constexpr StringId SPECSTR_TOWNNAME_LAST = 0x27FF;
static constexpr StringId SPECSTR_COMPANY_NAME = 0x70E5;       ///< One of the fixed company names.
static constexpr StringId SPECSTR_SURNAME_COMPANY = 0x70E6;    ///< Surname + " & Co.".
static constexpr StringId SPECSTR_PRESIDENT_NAME = 0x70E7;     ///< Initials and a surname.
static constexpr StringId SPECSTR_SONG_NAME = 0x70E8;          ///< Title of a music track.
static constexpr StringId SPECSTR_TOWN_TRANSPORT_START = 0x70EA; ///< Town name + " Transport", 21 generators.
static constexpr StringId SPECSTR_TOWN_TRANSPORT_LAST = 0x70FE;
static constexpr StringId SPECSTR_LANGUAGE_START = 0x7100;
static constexpr StringId SPECSTR_LANGUAGE_END = 0x7140;
static constexpr StringId SPECSTR_RESOLUTION_START = 0x7140;
static constexpr StringId SPECSTR_RESOLUTION_END = 0x7160;
static constexpr StringId SPECSTR_SCREENSHOT_START = 0x7160;
static constexpr StringId SPECSTR_SCREENSHOT_END = 0x7180;
static constexpr StringId SPECSTR_CUSTOM_NAME_START = 0x7800;  ///< Custom-name store, table 15.
static constexpr StringId SPECSTR_BSX_INCLUDE_START = 0xD400;  ///< Extension text included by local id.
static constexpr StringId SPECSTR_BSX_INCLUDE_LAST = 0xD7FF;
static constexpr StringId SPECSTR_BSX_START = 0xE000;          ///< Extension string records.
static constexpr StringId SPECSTR_BSX_LAST = 0xF7FF;
static constexpr StringId SPECSTR_TEMP_START = 0xF800;         ///< Temporary bindings to plain texts.
static constexpr StringId SPECSTR_SCRATCH = 0xF808;            ///< _scratch_text.

static constexpr uint NUM_TOWN_NAME_GENERATORS = 21;
static constexpr uint NUM_FIXED_COMPANY_NAMES = 13;

/** Parameters of the next formatted text; every caller sets what it needs right before formatting. */
extern uint32 _decode_parameters[NUM_DPARAMS];

inline void SetDParam(uint n, uint32 value)
{
	assert(n < lengthof(_decode_parameters));
	_decode_parameters[n] = value;
}

inline uint32 GetDParam(uint n)
{
	assert(n < lengthof(_decode_parameters));
	return _decode_parameters[n];
}

/** Moves the parameters up by n places; the first n keep their old values. */
void ShiftDParams(uint n);

/**
 * The text of a string id (low 16 bits, no case) formatted with _decode_parameters.
 * @param buffer Where to write the UTF-8 text.
 * @param last The last usable byte of the buffer.
 * @return Pointer to the terminating zero.
 */
char *GetString(char *buffer, StringId id, const char *last) CORVANE_BUFFER_END(3);

/**
 * The text of a string id with an explicit parameter array; bits 24-31 of id are the case.
 * @param num_parameters How many entries the array holds; reads beyond it give 0.
 */
char *ResolveStringId(char *buffer, uint32 id, const uint32 *parameters, const char *last, uint num_parameters = NUM_DPARAMS) CORVANE_BUFFER_END(4);

/** Binds a zero-terminated text (not copied: keep it alive until drawn) to one of 8 temporary ids. */
StringId AllocTempStringId(const char *text);
void SetDParamTempString(uint n, const char *text);

/** Windows compose texts here from inline-string codes and show them through SPECSTR_SCRATCH. */
extern char _scratch_text[128];
/** Writes the inline-string code for id; returns the end of what was written. */
char *WriteInlineStringCode(char *buffer, StringId id);

/** Runs a town-name generator (bounded to the known ones) into the buffer. */
char *BuildGeneratedTownName(char *buffer, uint generator, uint32 seed, const char *last);

/** Maps string ids stored by old savegames to their current ids. */
StringId TranslateLegacyStringId(StringId id);

/* Language packs. */
static constexpr uint32 LANG_FILE_MAGIC = 0x474E414C; ///< "LANG"
static constexpr uint32 LANG_FILE_VERSION = 0x1EAEA1F8;
static constexpr uint LANG_HEADER_SIZE = 156;
static constexpr uint LANG_MAX_FILE_SIZE = 200000;
static constexpr uint MAX_LANGUAGES = 64;

struct LanguagePackHeader {
	uint32 magic;
	uint32 version;
	char name[32];
	char own_name[32];
	char isocode[16];
	uint16 counts[32]; ///< Number of strings in each table.
	uint8 plural_form;
	uint8 pad[3];
};
static_assert(sizeof(LanguagePackHeader) == LANG_HEADER_SIZE);

struct LanguageEntry {
	char *name;  ///< English name from the header.
	char *file;  ///< File name in the language directory.
};

struct LanguageCatalog {
	uint32 num;
	uint32 curr;
	uint16 dropdown[MAX_LANGUAGES + 1];  ///< Menu ids 0x7100 + n, ended by 0xFFFF.
	LanguageEntry entries[MAX_LANGUAGES];
};
extern LanguageCatalog _language_catalog;

/** Header of the loaded pack, null when none is loaded. */
const LanguagePackHeader *GetCurrentLanguageHeader();
/** Plural rule of the loaded pack. */
uint GetCurrentPluralRule();
/**
 * Whether GetString can show the id without stopping the game: not 0, not one of the unused special
 * ids, and within its table when the pack holds it. Ids from parameters are checked with it.
 */
bool IsValidStringId(StringId id);
/** Text and length of a language-pack string; null when the pack has no such string. */
const char *FindLanguagePackString(StringId id, uint *length);
/** Takes over a pack already in memory (size bytes and one zero byte after them, from malloc); false when it is malformed. */
bool LoadLanguagePackData(char *data, size_t size);

/** Lists the language directory and loads the chosen pack; stops the game when none can be used. */
void SetupLanguagePacks();
/** Loads pack n of the catalogue; on failure the current pack stays and false is returned. */
bool LoadLanguagePack(uint n);
/** Loads a pack from a path; used by LoadLanguagePack and by tests. */
bool LoadLanguagePackFile(const char *path);
/** Frees the loaded pack (shut-down, tests). */
void UnloadLanguagePack();

#endif /* STRINGS_STRINGS_H */

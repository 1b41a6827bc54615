/** @file strings.cpp The string id space, string parameters and the language packs. */
#include "strings/strings.h"

#include "strings/formatter.h"
#include "strings/names.h"
#include "strings/string_utils.h"
#include "core/game_main.h"
#include "core/misc.h"
#include "core/settings.h"
#include "economy/townname.h"
#include "gfx/gfx.h"
#include "gfx/screenshot.h"
#include "sound/music.h"
#include "newbsx/newbsx.h"

#include <algorithm>

/* GetString and ResolveStringId promise not to read through "last"; passing it on to the copy helpers is not a read. */
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>

// Turns 16-bit string ids into finished text. An id either indexes a string of the loaded language
// pack or falls in a range that code answers: generated names, custom names, extension texts,
// temporary bindings and the scratch text. GetString hands the shared parameter array to
// ResolveStringId, which picks the source by range and then copies plain text or runs the
// formatter. SetupLanguagePacks lists the packs and loads one; without a pack, pack ids find
// nothing. A new pack is parsed completely before it replaces the old one, so a failed load leaves
// the current texts in use.
uint32 _decode_parameters[NUM_DPARAMS];
char _scratch_text[128];
LanguageCatalog _language_catalog;

// Slots are reused in turn: the ninth binding overwrites the first, so an id holds for only seven
// further allocations.
static const char *_temp_strings[8];
static uint32 _temp_string_counter;

/* The loaded pack. */
static char *_lang_file;                 ///< The whole file, followed by one zero byte.
// These point into _lang_file, so the file, the pointers and the lengths must be replaced and
// freed together.
static char **_lang_strings;             ///< A pointer per string, in file order.
static uint16 *_lang_lengths;            ///< The length of each string (codes carry zero bytes inside).
static uint _lang_tab_first[32];         ///< Index of each table's first string.
static uint32 _lang_tab_count[32];       ///< Strings in each table.
static LanguagePackHeader _lang_header;  ///< Copy of the header with terminated names.

void ShiftDParams(uint n)
{
	// With n = 0 the unsigned loop below would never end, because i >= 0 always holds.
	if (n == 0 || n >= NUM_DPARAMS) return;
	// Runs from the top down so that each value is read before it is overwritten. With n = 2, slot
	// 19 takes slot 17 and slot 2 takes slot 0; the old values of 18 and 19 are lost.
	for (uint i = NUM_DPARAMS - 1; i >= n; i--) _decode_parameters[i] = _decode_parameters[i - n];
}

StringId AllocTempStringId(const char *text)
{
	_temp_string_counter++;
	uint slot = _temp_string_counter & 7;
	_temp_strings[slot] = text;
	// The low three bits of SPECSTR_TEMP_START are clear, so slot 3 gives 0xF803 and
	// ResolveStringId gets the slot back with id & 7.
	return (StringId)(SPECSTR_TEMP_START | slot);
}

void SetDParamTempString(uint n, const char *text)
{
	SetDParam(n, AllocTempStringId(text));
}

// Takes no end pointer: the caller must leave room for two encoded characters, up to three bytes
// each.
char *WriteInlineStringCode(char *buffer, StringId id)
{
	buffer += Utf8PutChar(buffer, CTRL_INLINE_STRING);
	buffer += Utf8PutChar(buffer, id);
	return buffer;
}

StringId TranslateLegacyStringId(StringId id)
{
	switch (id) {
		case 0x0006: return STR_6000_TRANSLATION_TARGET_OF_OLD;
		// Both old ids become the first town transport id; IsValidStringId refuses the old ones.
		case 0x7000: return STR_6001_UNNAMED_COMPANY;
		case 0x70E4:
		case 0x70E9: return 0x70EA;
		case 0x8864: return STR_6002_TRAIN;
		case 0x902B: return STR_6003_ROAD_VEHICLE;
		case 0x9830: return STR_6004_SHIP;
		case 0xA02F: return STR_6005_AIRCRAFT;
		default: break;
	}
	// Moves a block of table 6 into table 12: 0x300F becomes 0x6006 and 0x302F becomes 0x6026.
	if (id >= 0x300F && id <= 0x302F) return (StringId)(id + 0x2FF7);
	return id;
}

const LanguagePackHeader *GetCurrentLanguageHeader()
{
	// _lang_file tells whether a pack is loaded; UnloadLanguagePack leaves the old contents in
	// _lang_header, so the header cannot tell.
	return _lang_file != nullptr ? &_lang_header : nullptr;
}

uint GetCurrentPluralRule()
{
	return _lang_file != nullptr ? _lang_header.plural_form : 0;
}

const char *FindLanguagePackString(StringId id, uint *length)
{
	// Id 0x8864 splits into table 17 and string 100. A 16-bit id cannot give a table above 31, so
	// only the index needs a check.
	uint tab = id >> 11;
	uint idx = id & 0x7FF;
	if (_lang_file == nullptr || idx >= _lang_tab_count[tab]) return nullptr;
	uint i = _lang_tab_first[tab] + idx;
	if (length != nullptr) *length = _lang_lengths[i];
	return _lang_strings[i];
}

// Follows the ranges of ResolveStringId in the same order; a range added to one must be added to
// the other.
bool IsValidStringId(StringId id)
{
	if (id == 0) return false;
	if (id >= SPECSTR_TOWNNAME_START && id <= SPECSTR_TOWNNAME_LAST) return true;
	if (id >= 0x70E4 && id < SPECSTR_CUSTOM_NAME_START) {
		if (id == 0x70E4 || id == 0x70E9 || id == 0x70FF) return false;
		return id < SPECSTR_SCREENSHOT_END;
	}
	if (id >= SPECSTR_CUSTOM_NAME_START && id < 0x8000) return true;
	// True even when the extension or pack lacks the text, since ResolveStringId then shows an
	// empty text instead of stopping.
	if (id >= SPECSTR_BSX_INCLUDE_START && id <= SPECSTR_BSX_INCLUDE_LAST) return true;
	if (id >= SPECSTR_BSX_START) return true;
	return FindLanguagePackString(id, nullptr) != nullptr;
}

/** Copies a plain text, cut at a character boundary when the buffer is too small. */
static char *CopyPlainText(char *buffer, const char *text, const char *last)
{
	return strecpy(buffer, text, last);
}

char *BuildGeneratedTownName(char *buffer, uint generator, uint32 seed, const char *last)
{
	/* The generator number may come from a savegame. */
	if (generator >= NUM_TOWN_NAME_GENERATORS) return CopyPlainText(buffer, "", last);
	char name[512] = {};
	// The generator writes to the local buffer with its own end, and only the copy is cut to the
	// caller's space.
	_town_name_generators[generator](name, seed, name + sizeof(name) - 1);
	return CopyPlainText(buffer, name, last);
}

/** Title of music track n (1-based), from the track table. */
static char *GetSongTitle(char *buffer, uint32 n, const char *last)
{
	// Track numbers start at 1, so 0 must be refused before n - 1 indexes the table.
	if (n < 1 || n > NUM_SONGS_AVAILABLE) return CopyPlainText(buffer, "", last);
	return CopyPlainText(buffer, _song_specs[n - 1].song_name, last);
}

static char *GetResolutionName(char *buffer, uint n, const char *last)
{
	char text[32] = "";
	// A number past the list leaves the text empty, so a resolution id without an entry shows
	// nothing.
	if ((int32)n < _num_resolutions) snprintf(text, sizeof(text), "%dx%d", _resolutions[n].width, _resolutions[n].height);
	return CopyPlainText(buffer, text, last);
}


static char *GetCustomNameText(char *buffer, uint index, const char *last)
{
	CopyCustomName(buffer, index, last);
	// Measures the text because callers expect a pointer to the terminating zero, as from the
	// other helpers.
	return buffer + strlen(buffer);
}

// The code-made ranges are tested before the pack. A pack string stored under such an id, for
// example from index 0xC0 up in table 4, is therefore never reached.
char *ResolveStringId(char *buffer, uint32 string, const uint32 *parameters, const char *last, uint num_parameters)
{
	StringId id = (StringId)(string & 0xFFFF);
	// Only pack strings use the case, directly or through an extension include. GetString passes a
	// 16-bit id, so its case is 0.
	uint casei = string >> 24;
	uint32 p0 = (parameters != nullptr && num_parameters > 0) ? parameters[0] : 0;

	if (id == 0) error("!invalid string id 0 in GetString");

	if (id >= SPECSTR_TOWNNAME_START && id <= SPECSTR_TOWNNAME_LAST) {
		// Id 0x20C0 gives generator 0 and 0x20D4 generator 20, the last known; higher ids in the
		// range come out empty.
		return BuildGeneratedTownName(buffer, (id & 0x7FF) - 0xC0, p0, last);
	}

	if (id >= 0x70E4 && id < SPECSTR_CUSTOM_NAME_START) {
		if (id >= SPECSTR_TOWN_TRANSPORT_START && id <= SPECSTR_TOWN_TRANSPORT_LAST) {
			return GenerateTownTransportName(buffer, id - SPECSTR_TOWN_TRANSPORT_START, p0, last);
		}
		switch (id) {
			case SPECSTR_COMPANY_NAME: return GetFixedCompanyName(buffer, p0, last);
			case SPECSTR_SURNAME_COMPANY: return GenerateSurnameCompanyName(buffer, p0, last);
			case SPECSTR_PRESIDENT_NAME: return GeneratePresidentName(buffer, p0, last);
			case SPECSTR_SONG_NAME: return GetSongTitle(buffer, p0, last);
			default: break;
		}
		if (id >= SPECSTR_LANGUAGE_START && id < SPECSTR_LANGUAGE_END) {
			uint n = id - SPECSTR_LANGUAGE_START;
			if (n >= _language_catalog.num) return CopyPlainText(buffer, "", last);
			// The pack in use is shown by its own name, the others by the name stored in the
			// catalogue.
			if (n == _language_catalog.curr && _lang_file != nullptr) return CopyPlainText(buffer, _lang_header.own_name, last);
			return CopyPlainText(buffer, _language_catalog.entries[n].name, last);
		}
		if (id >= SPECSTR_RESOLUTION_START && id < SPECSTR_RESOLUTION_END) {
			return GetResolutionName(buffer, id - SPECSTR_RESOLUTION_START, last);
		}
		if (id >= SPECSTR_SCREENSHOT_START && id < SPECSTR_SCREENSHOT_END) {
			uint n = id - SPECSTR_SCREENSHOT_START;
			return CopyPlainText(buffer, GetScreenshotFormatName(n), last);
		}
		/* 0x70E4, 0x70E9, 0x70FF and 0x7180 up name nothing. */
		assert(false && "invalid special string id");
		return CopyPlainText(buffer, "", last);
	}

	if (id >= SPECSTR_CUSTOM_NAME_START && id < 0x8000) {
		return GetCustomNameText(buffer, id & 0x7FF, last);
	}

	if (id >= SPECSTR_BSX_INCLUDE_START && id <= SPECSTR_BSX_INCLUDE_LAST) {
		// Maps the include to a local id: 0xD405 asks for 0xD005.
		StringId real = FindBSXStringId(0, (uint16)(0xD000 + (id & 0x3FF)));
		/* What an extension names may be missing from the language pack in use: then the include shows nothing. */
		if ((real >= SPECSTR_BSX_INCLUDE_START && real <= SPECSTR_BSX_INCLUDE_LAST) || !IsValidStringId(real)) {
			return CopyPlainText(buffer, "", last);
		}
		// The check above rules out another include, so this call cannot come back to this branch.
		// The case bits are put back for the real string.
		return ResolveStringId(buffer, (string & 0xFF000000) | real, parameters, last, num_parameters);
	}

	if (id >= SPECSTR_BSX_START && id <= SPECSTR_BSX_LAST) {
		const char *text = GetBSXString(id - SPECSTR_BSX_START);
		if (text == nullptr) text = "";
		return FormatStringBounded(buffer, text, text + strlen(text), parameters, num_parameters, 0, last);
	}

	if (id >= SPECSTR_TEMP_START && id < SPECSTR_SCRATCH) {
		// The text is copied without the formatter, so it uses no parameters. A slot that was
		// never bound gives an empty text.
		const char *text = _temp_strings[id & 7];
		return CopyPlainText(buffer, text != nullptr ? text : "", last);
	}

	if (id >= SPECSTR_SCRATCH) {
		/* The scratch text is formatted without parameters. */
		_scratch_text[sizeof(_scratch_text) - 1] = '\0';
		// The forced zero in the last byte keeps strlen inside the array.
		return FormatStringBounded(buffer, _scratch_text, _scratch_text + strlen(_scratch_text), nullptr, 0, 0, last);
	}

	uint len;
	const char *text = FindLanguagePackString(id, &len);
	if (text == nullptr) error("!String 0x%X is invalid. Probably because an old version of the .lng file.\n", id);
	return FormatStringBounded(buffer, text, text + len, parameters, num_parameters, casei, last);
}

char *GetString(char *buffer, StringId id, const char *last)
{
	return ResolveStringId(buffer, id, _decode_parameters, last, NUM_DPARAMS);
}

/* ---- Language packs ---- */

static uint32 ReadLE32(const uint8 *p)
{
	// The top byte is widened first, because shifting a value of 0x80 or more by 24 would overflow
	// a signed int.
	return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32)p[3] << 24);
}

/** Copies a header name field, terminated whatever the file holds. */
static void CopyHeaderField(char *dst, const uint8 *src, size_t size)
{
	memcpy(dst, src, size);
	dst[size - 1] = '\0';
}

// Reads 156 bytes at fixed offsets, so the caller must supply that many. When magic or version
// differ, the remaining fields stay unset and must not be used.
static bool ParseLanguageHeader(const uint8 *p, LanguagePackHeader *hdr)
{
	hdr->magic = ReadLE32(p);
	hdr->version = ReadLE32(p + 4);
	if (hdr->magic != LANG_FILE_MAGIC || hdr->version != LANG_FILE_VERSION) return false;
	CopyHeaderField(hdr->name, p + 8, sizeof(hdr->name));
	CopyHeaderField(hdr->own_name, p + 40, sizeof(hdr->own_name));
	CopyHeaderField(hdr->isocode, p + 72, sizeof(hdr->isocode));
	for (uint i = 0; i < 32; i++) hdr->counts[i] = (uint16)(p[88 + 2 * i] | (p[89 + 2 * i] << 8));
	hdr->plural_form = p[152];
	memset(hdr->pad, 0, sizeof(hdr->pad));
	return true;
}

// On success the module owns data and frees it later. On failure the caller still owns it, though
// some prefix bytes may already be overwritten with zeros.
bool LoadLanguagePackData(char *data, size_t size)
{
	if (size < LANG_HEADER_SIZE + 1) return false;
	LanguagePackHeader hdr;
	if (!ParseLanguageHeader((const uint8 *)data, &hdr)) return false;

	uint first[32];
	uint32 count[32];
	uint total = 0;
	for (uint i = 0; i < 32; i++) {
		first[i] = total;
		count[i] = hdr.counts[i];
		// Cannot overflow: 32 counts of at most 65535 make about 2.1 million.
		total += hdr.counts[i];
	}
	/* Every string needs at least its prefix byte: counts that cannot fit are refused before any allocation. */
	if (total > size - LANG_HEADER_SIZE) return false;

	// The extra element avoids a zero-sized allocation, whose null result would look like a
	// failure.
	char **strings = (char **)malloc(sizeof(char *) * (total + 1));
	uint16 *lengths = (uint16 *)malloc(sizeof(uint16) * (total + 1));
	if (strings == nullptr || lengths == nullptr) {
		free(strings);
		free(lengths);
		return false;
	}

	uint8 *p = (uint8 *)data;
	size_t pos = LANG_HEADER_SIZE;
	bool ok = true;
	for (uint i = 0; i < total && ok; i++) {
		size_t len = pos < size ? p[pos] : 0;
		size_t prefix = 1;
		if (pos >= size) {
			ok = false;
		} else if (len >= 0xC0) {
			if (pos + 1 >= size) {
				ok = false;
			} else {
				// Lengths from 192 need two bytes: 0xC1 0x2C gives (1 << 8) | 0x2C = 300. The
				// limit is 16383.
				len = ((len & 0x3F) << 8) | p[pos + 1];
				prefix = 2;
			}
		}
		// The checks above ensure that pos + prefix is at most size, so the subtraction cannot
		// wrap.
		if (ok && len > size - pos - prefix) ok = false; // the string would run past the end of the file
		if (!ok) break;
		// The length has been read by now, so its byte can serve as terminator and the strings
		// stay in place without copying.
		p[pos] = 0; // ends the previous string
		strings[i] = data + pos + prefix;
		lengths[i] = (uint16)len;
		pos += prefix + len;
	}
	if (!ok) {
		free(strings);
		free(lengths);
		return false;
	}
	/* Bytes after the last string are not part of any; the last one ends here. */
	if (pos < size) p[pos] = 0;

	// Nothing can fail from here on, so the old pack is given up only now.
	free(_lang_file);
	free(_lang_strings);
	free(_lang_lengths);
	_lang_file = data;
	_lang_strings = strings;
	_lang_lengths = lengths;
	memcpy(_lang_tab_first, first, sizeof(first));
	memcpy(_lang_tab_count, count, sizeof(count));
	_lang_header = hdr;
	return true;
}

static const char *GetLanguageDirectory()
{
	// Paths are joined without a separator, so the directory must end in a slash.
	return _directories.lang_dir != nullptr ? _directories.lang_dir : "lang/";
}

bool LoadLanguagePackFile(const char *path)
{
	size_t size = 0;
	char *data = (char *)ReadFileIntoMemory(path, &size, LANG_MAX_FILE_SIZE);
	if (data == nullptr) return false;
	if (!LoadLanguagePackData(data, size)) {
		free(data);
		return false;
	}
	return true;
}

void UnloadLanguagePack()
{
	free(_lang_file);
	free(_lang_strings);
	free(_lang_lengths);
	// Cleared pointers let a second unload or the next load call free on null without harm.
	_lang_file = nullptr;
	_lang_strings = nullptr;
	_lang_lengths = nullptr;
	memset(_lang_tab_first, 0, sizeof(_lang_tab_first));
	memset(_lang_tab_count, 0, sizeof(_lang_tab_count));
}

bool LoadLanguagePack(uint n)
{
	if (n >= _language_catalog.num) return false;
	char path[512];
	snprintf(path, sizeof(path), "%s%s", GetLanguageDirectory(), _language_catalog.entries[n].file);
	if (!LoadLanguagePackFile(path)) return false;

	// The remembered file name and current number change only after a successful load. The
	// extension language comes last because it reads the new pack's header.
	krv_strlcpy(_config_language_file, _language_catalog.entries[n].file, sizeof(_config_language_file));
	_language_catalog.curr = n;
	SelectBSXLanguage(_lang_header.isocode);
	return true;
}

static bool HasLanguageExtension(const char *name)
{
	const char *dot = strrchr(name, '.');
	// Only the last dot counts: "a.LNG" is accepted, "a.lng.bak" is not.
	return dot != nullptr && strcasecmp(dot, ".lng") == 0;
}

static void FreeLanguageCatalog()
{
	for (uint i = 0; i < _language_catalog.num; i++) {
		free(_language_catalog.entries[i].name);
		free(_language_catalog.entries[i].file);
	}
	_language_catalog.num = 0;
}

void SetupLanguagePacks()
{
	const char *locale = nullptr;
	// The first variable that is set decides; later ones are not consulted.
	for (const char *var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
		locale = getenv(var);
		if (locale != nullptr) break;
	}
	if (locale == nullptr) locale = "en_GB";

	/* List the directory: at most 64 packs, in byte order of their names. */
	char *names[MAX_LANGUAGES];
	uint num_names = 0;
	const char *dirpath = GetLanguageDirectory();
	DIR *dir = opendir(dirpath);
	if (dir != nullptr) {
		struct dirent *de;
		while (num_names < MAX_LANGUAGES && (de = readdir(dir)) != nullptr) {
			if (!HasLanguageExtension(de->d_name)) continue;
			names[num_names++] = strdup(de->d_name);
		}
		closedir(dir);
	}
	// Directory order is arbitrary. Sorting makes the catalogue numbers repeatable and settles
	// which of several matching packs is chosen below.
	std::sort(names, names + num_names, [](const char *a, const char *b) { return strcmp(a, b) < 0; });

	FreeLanguageCatalog();
	int en_gb = -1, match2 = -1, match5 = -1;
	for (uint i = 0; i < num_names; i++) {
		char path[512];
		snprintf(path, sizeof(path), "%s%s", dirpath, names[i]);
		uint8 raw[LANG_HEADER_SIZE];
		LanguagePackHeader hdr;
		FILE *f = fopen(path, "rb");
		bool ok = false;
		if (f != nullptr) {
			// Only the header is checked here; a pack with a damaged body is listed and refused
			// when it is loaded.
			ok = fread(raw, 1, sizeof(raw), f) == sizeof(raw) && ParseLanguageHeader(raw, &hdr);
			fclose(f);
		}
		if (!ok) continue;

		uint n = _language_catalog.num++;
		_language_catalog.entries[n].name = strdup(hdr.name);
		_language_catalog.entries[n].file = strdup(names[i]);
		if (strcmp(hdr.isocode, "en_GB") == 0) en_gb = (int)n;
		// For locale "de_AT.UTF-8" a pack "de_DE" matches on two characters and "de_AT" on five.
		// Later packs overwrite earlier matches.
		if (strncmp(hdr.isocode, locale, 2) == 0) match2 = (int)n;
		if (strncmp(hdr.isocode, locale, 5) == 0) match5 = (int)n;
	}
	for (uint i = 0; i < num_names; i++) free(names[i]);

	if (_language_catalog.num == 0) {
		error(num_names != 0 ? "Invalid version of language packs" : "No available language packs");
	}

	// Preference runs from full locale to language, then en_GB, then the first pack. A configured
	// file name found below overrides them all.
	int choice = match5 >= 0 ? match5 : match2 >= 0 ? match2 : en_gb >= 0 ? en_gb : 0;
	for (uint i = 0; i < _language_catalog.num; i++) {
		if (strcmp(_language_catalog.entries[i].file, _config_language_file) == 0) {
			choice = (int)i;
			break;
		}
	}

	uint i = 0;
	for (; i < _language_catalog.num; i++) _language_catalog.dropdown[i] = (uint16)(SPECSTR_LANGUAGE_START + i);
	// With 64 packs this writes index 64, the reason for the array's extra entry.
	_language_catalog.dropdown[i] = INVALID_STRING_ID;

	if (!LoadLanguagePack((uint)choice)) {
		error("can't read language pack '%s'", _language_catalog.entries[choice].file);
	}
}

/** @file settings.cpp The settings records, the difficulty presets and the procedures that change settings. */
#include "core/settings.h"

#include "core/command.h"
#include "core/console.h"
#include "core/currency.h"
#include "core/game_frame.h"
#include "core/ini.h"
#include "core/settings_type.h"
#include "economy/town.h"
#include "newbsx/newbsx_config.h"
#include "sound/music.h"
#include "table/strings.h"
#include "window/main_gui.h"
#include "window/misc_gui.h"
#include "window/window.h"
#include "world/elrail.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

GameOptions _opt;
GameOptions _newgame_options;
GameOptions *_opt_ptr = &_newgame_options;
PatchSettings _patch_settings;
PatchSettings _newgame_patch_settings;
MusicConfig _music_config;

uint8 _display_opt;
uint32 _news_display_opt;
bool _news_ticker_sound;
bool _fullscreen;
char _ini_videodriver[32];
char _ini_musicdriver[32];
char _ini_sounddriver[32];
char _config_language_file[64];
uint16 _cur_resolution[2] = {640, 480}; // a broken resolution in the configuration keeps this
char _screenshot_format_name[8];
char _savegame_format[8];
bool _rightclick_emulate;

static constexpr int32 GameDifficulty::*_difficulty_members[GAME_DIFFICULTY_NUM] = {
	&GameDifficulty::max_no_competitors, &GameDifficulty::competitor_start_time, &GameDifficulty::number_towns,
	&GameDifficulty::number_industries,  &GameDifficulty::max_loan,              &GameDifficulty::initial_interest,
	&GameDifficulty::vehicle_costs,      &GameDifficulty::competitor_speed,      &GameDifficulty::competitor_intelligence,
	&GameDifficulty::vehicle_breakdowns, &GameDifficulty::subsidy_multiplier,    &GameDifficulty::construction_cost,
	&GameDifficulty::terrain_type,       &GameDifficulty::quantity_sea_lakes,    &GameDifficulty::economy,
	&GameDifficulty::line_reverse_mode,  &GameDifficulty::disasters,             &GameDifficulty::town_council_tolerance,
};

int32 &GameDifficulty::operator[](uint i)
{
	assert(i < GAME_DIFFICULTY_NUM);
	return this->*_difficulty_members[i];
}

const int32 &GameDifficulty::operator[](uint i) const
{
	assert(i < GAME_DIFFICULTY_NUM);
	return this->*_difficulty_members[i];
}

const DifficultyLimit _difficulty_limits[GAME_DIFFICULTY_NUM] = {
    {0, 7, 1, 0},
    {0, 3, 1, STR_6834_AT_ONCE},
    {0, 2, 1, STR_6819_LOW},
    {0, 3, 1, STR_6818_NONE},
    {100, 500, 50, STR_680A_LARGEST_STARTING_LOAN},
    {2, 4, 1, 0},
    {0, 2, 1, STR_6824_LOW},
    {0, 4, 1, STR_681E_VERY_SLOW},
    {0, 2, 1, STR_6824_LOW},
    {0, 2, 1, STR_6827_NONE},
    {0, 3, 1, STR_682A_X1_5},
    {0, 2, 1, STR_6824_LOW},
    {0, 3, 1, STR_682E_VERY_FLAT},
    {0, 3, 1, STR_6823_VERY_LOW},
    {0, 1, 1, STR_6832_STEADY},
    {0, 1, 1, STR_6838_AT_LINE_ENDS_AND},
    {0, 1, 1, STR_683A_NONE},
    {0, 2, 1, STR_683D_PERMISSIVE},
};

const int32 _difficulty_presets[3][GAME_DIFFICULTY_NUM] = {
	{2, 2, 1, 3, 300, 2, 0, 2, 0, 1, 2, 0, 1, 0, 0, 0, 0, 0},
	{4, 1, 1, 2, 150, 3, 1, 3, 1, 2, 1, 1, 2, 1, 1, 1, 1, 1},
	{7, 0, 2, 2, 100, 4, 1, 3, 2, 2, 0, 2, 3, 2, 1, 1, 1, 2},
};

void SetDifficultyLevel(int level, GameOptions *options)
{
	assert(level >= 0 && level <= 3);
	options->diff_level = (uint8)level;
	if (level != 3) {
		for (uint i = 0; i < GAME_DIFFICULTY_NUM; i++) options->diff[i] = _difficulty_presets[level][i];
	}
}

void ApplyNewGamePatches()
{
	memcpy(&_patch_settings, &_newgame_patch_settings, sizeof(PatchSettings));
}


/* ------------------------------------------------------------------------------------------------
 * Values by memory type
 * ---------------------------------------------------------------------------------------------- */

void *GetSettingAddress(const SettingEntry &e, void *record)
{
	if (e.save.address != nullptr) return e.save.address;
	return static_cast<byte *>(record) + e.save.offset;
}

int64 ReadValue(const void *ptr, uint32 conv)
{
	switch (SlVarTypeOf(conv)) {
		case SLE_VAR_BL: {
			uint8 b; // read as a byte: a bool in memory is only ever 0 or 1, but a copied record need not be
			memcpy(&b, ptr, 1);
			return b != 0;
		}
		case SLE_VAR_I8: return *static_cast<const int8 *>(ptr);
		case SLE_VAR_U8: return *static_cast<const uint8 *>(ptr);
		case SLE_VAR_I16: return *static_cast<const int16 *>(ptr);
		case SLE_VAR_U16: return *static_cast<const uint16 *>(ptr);
		case SLE_VAR_I32: return *static_cast<const int32 *>(ptr);
		case SLE_VAR_U32: return *static_cast<const uint32 *>(ptr);
		case SLE_VAR_I64: return *static_cast<const int64 *>(ptr);
		case SLE_VAR_U64: return (int64) * static_cast<const uint64 *>(ptr);
		case SLE_VAR_NULL: return 0;
		default: assert(!"ReadValue: not a scalar memory type"); return 0;
	}
}

/** Stores a number by memory type, truncating it to the type's width. */
static void WriteValue(void *ptr, uint32 conv, int64 v)
{
	switch (SlVarTypeOf(conv)) {
		case SLE_VAR_BL: *static_cast<bool *>(ptr) = v != 0; break;
		case SLE_VAR_I8: *static_cast<int8 *>(ptr) = (int8)v; break;
		case SLE_VAR_U8: *static_cast<uint8 *>(ptr) = (uint8)v; break;
		case SLE_VAR_I16: *static_cast<int16 *>(ptr) = (int16)v; break;
		case SLE_VAR_U16: *static_cast<uint16 *>(ptr) = (uint16)v; break;
		case SLE_VAR_I32: *static_cast<int32 *>(ptr) = (int32)v; break;
		case SLE_VAR_U32: *static_cast<uint32 *>(ptr) = (uint32)v; break;
		case SLE_VAR_I64: *static_cast<int64 *>(ptr) = v; break;
		case SLE_VAR_U64: *static_cast<uint64 *>(ptr) = (uint64)v; break;
		case SLE_VAR_NULL: break;
		default: assert(!"WriteValue: not a scalar memory type");
	}
}

/** The number as it reads back after being stored by the memory type. */
static int64 TruncateToMemType(uint32 conv, int64 v)
{
	uint64 buf = 0;
	WriteValue(&buf, conv, v);
	return ReadValue(&buf, conv);
}

static bool IsNumberKind(uint8 kind)
{
	return kind == SETTING_NUMBER || kind == SETTING_BOOL || kind == SETTING_ONE_OF || kind == SETTING_MANY_OF;
}

void Write_ValidateSetting(void *ptr, const SettingEntry &e, int64 value)
{
	if (!IsNumberKind(e.kind)) return;
	if (e.kind == SETTING_MANY_OF) {
		WriteValue(ptr, e.save.conv, value);
		return;
	}

	switch (SlVarTypeOf(e.save.conv)) {
		case SLE_VAR_BL:
		case SLE_VAR_I8:
		case SLE_VAR_U8:
		case SLE_VAR_I16:
		case SLE_VAR_U16:
		case SLE_VAR_I32: {
			/* A zero-is-off setting keeps every value from 0 up to its minimum. */
			int64 lower = ((e.flags & SETTING_ZERO_IS_OFF) && value <= e.min) ? 0 : e.min;
			int64 upper = (int32)e.max;
			if (value < lower) value = lower;
			if (value > upper) value = upper;
			break;
		}
		case SLE_VAR_U32: {
			/* Numbers from the console and the patch command arrive as 32 bits: -1 means 0xFFFFFFFF. */
			uint32 v;
			if (value > (int64)UINT32_MAX) {
				v = e.max;
			} else if (value < INT32_MIN) {
				v = (uint32)e.min;
			} else {
				v = (uint32)value;
			}
			uint32 lower = ((e.flags & SETTING_ZERO_IS_OFF) && v <= (uint32)e.min) ? 0 : (uint32)e.min;
			if (v < lower) v = lower;
			if (v > e.max) v = e.max;
			value = v;
			break;
		}
		default: assert(!"Write_ValidateSetting: unsupported memory type");
	}
	WriteValue(ptr, e.save.conv, value);
}

/* ------------------------------------------------------------------------------------------------
 * Parsing and formatting configuration texts
 * ---------------------------------------------------------------------------------------------- */

/** Index of the name in a "|"-separated list, compared over the name's full length; -1 when absent. */
static int LookupOneOfMany(const char *many, std::string_view name)
{
	if (many == nullptr) return -1;
	std::string_view list(many);
	int idx = 0;
	for (;;) {
		size_t bar = list.find('|');
		if (list.substr(0, bar) == name) return idx;
		if (bar == std::string_view::npos) return -1;
		list.remove_prefix(bar + 1);
		idx++;
	}
}

/** Name number idx of a "|"-separated list, empty when the list is shorter. */
static std::string_view OneOfManyName(const char *many, int64 idx)
{
	if (many == nullptr || idx < 0) return {};
	std::string_view list(many);
	for (int64 i = 0; i < idx; i++) {
		size_t bar = list.find('|');
		if (bar == std::string_view::npos) return {};
		list.remove_prefix(bar + 1);
	}
	return list.substr(0, list.find('|'));
}

/** A one-of token: a text starting with a digit is a number, else a name of the list. -1 when unknown. */
static int64 ParseOneOfToken(const char *many, std::string_view token)
{
	if (!token.empty() && isdigit((unsigned char)token[0])) {
		std::string t(token);
		return strtoll(t.c_str(), nullptr, 0);
	}
	return LookupOneOfMany(many, token);
}

static int64 ParseSettingValueImpl(const SettingEntry &e, const char *text, bool quiet)
{
	switch (e.kind) {
		case SETTING_NUMBER: {
			char *end;
			int64 v = strtoll(text, &end, 0);
			if (*end != '\0' && !quiet) ShowInfoMessage("ini: trailing characters at end of setting '%s'", e.name);
			return v;
		}

		case SETTING_BOOL:
			if (strcmp(text, "true") == 0 || strcmp(text, "on") == 0 || strcmp(text, "1") == 0) return 1;
			if (strcmp(text, "false") == 0 || strcmp(text, "off") == 0 || strcmp(text, "0") == 0) return 0;
			if (!quiet) ShowInfoMessage("ini: invalid setting value '%s' for '%s'", text, e.name);
			return 0;

		case SETTING_ONE_OF: {
			int64 v = ParseOneOfToken(e.many, text);
			if (v < 0) {
				if (!quiet) ShowInfoMessage("ini: invalid value '%s' for '%s'", text, e.name);
				return 0;
			}
			return v;
		}

		case SETTING_MANY_OF: {
			uint32 res = 0;
			std::string_view rest(text);
			while (!rest.empty()) {
				size_t start = rest.find_first_not_of(" \t|");
				if (start == std::string_view::npos) break;
				rest.remove_prefix(start);
				size_t len = rest.find_first_of(" \t|");
				std::string_view token = rest.substr(0, len);
				rest.remove_prefix(token.size());
				int64 v = ParseOneOfToken(e.many, token);
				if (v < 0) {
					if (!quiet) ShowInfoMessage("ini: invalid value '%s' for '%s'", text, e.name);
					return 0;
				}
				if (v < 32) res |= 1U << v;
			}
			return res;
		}

		default: return 0;
	}
}

int64 ParseSettingValue(const SettingEntry &e, const char *text)
{
	return ParseSettingValueImpl(e, text, false);
}

int load_intlist(const char *p, int64 *values, int max)
{
	int n = 0;
	while (*p != '\0') {
		const char *digits = (*p == '-' || *p == '+') ? p + 1 : p;
		if (!isdigit((unsigned char)*digits)) return -1;
		if (n >= max) return -1;
		char *end;
		values[n++] = strtoll(p, &end, 0);
		p = end;
		if (*p == '\0') break;
		if (*p != ',' && *p != ' ') return -1;
		while (*p == ',' || *p == ' ') p++;
		if (*p == '\0') return -1; // a separator must be followed by a number
	}
	return n;
}

/** The elements of an integer-list setting as "%d" texts joined by ",". */
static std::string make_intlist(const void *array, uint32 conv, uint count)
{
	std::string out;
	uint size = SlVarTypeSize(conv);
	for (uint i = 0; i < count; i++) {
		if (i != 0) out += ',';
		int64 v = ReadValue(static_cast<const byte *>(array) + i * size, conv);
		char buf[24];
		snprintf(buf, sizeof(buf), "%d", (int)(int32)v);
		out += buf;
	}
	return out;
}

static bool IsSignedMemType(uint32 conv)
{
	switch (SlVarTypeOf(conv)) {
		case SLE_VAR_I8:
		case SLE_VAR_I16:
		case SLE_VAR_I32:
		case SLE_VAR_I64: return true;
		default: return false;
	}
}

/** The configuration text of an entry's current value. */
static std::string FormatSettingValue(const SettingEntry &e, const void *ptr)
{
	char buf[32];
	switch (e.kind) {
		case SETTING_INT_LIST: return make_intlist(ptr, e.save.conv, e.save.count);

		case SETTING_STRING: {
			uint32 type = SlVarTypeOf(e.save.conv);
			if (type == SLE_VAR_I8 || type == SLE_VAR_U8) {
				char c = *static_cast<const char *>(ptr);
				std::string out = "\"";
				if (c != '\0') out += c;
				return out + "\"";
			}
			const char *str;
			if (type == SLE_VAR_STR || type == SLE_VAR_STRQ) {
				str = *static_cast<const char *const *>(ptr);
				if (str == nullptr) str = "";
			} else {
				str = static_cast<const char *>(ptr);
			}
			std::string text(str, strnlen(str, type == SLE_VAR_STR || type == SLE_VAR_STRQ ? SIZE_MAX : e.save.count));
			if (type == SLE_VAR_STRBQ || type == SLE_VAR_STRQ) return "\"" + text + "\"";
			return text;
		}

		case SETTING_BOOL: return ReadValue(ptr, e.save.conv) != 0 ? "true" : "false";

		case SETTING_ONE_OF: {
			int64 v = ReadValue(ptr, e.save.conv);
			std::string_view name = OneOfManyName(e.many, v);
			if (!name.empty()) return std::string(name);
			snprintf(buf, sizeof(buf), "%d", (int)v);
			return buf;
		}

		case SETTING_MANY_OF: {
			uint32 v = (uint32)ReadValue(ptr, e.save.conv);
			std::string out;
			for (int bit = 0; bit < 32; bit++) {
				if (!(v & (1U << bit))) continue;
				if (!out.empty()) out += '|';
				std::string_view name = OneOfManyName(e.many, bit);
				if (name.empty()) {
					snprintf(buf, sizeof(buf), "%d", bit);
					out += buf;
				} else {
					out += name;
				}
			}
			return out;
		}

		case SETTING_NUMBER:
		default: {
			int64 v = ReadValue(ptr, e.save.conv);
			if (IsSignedMemType(e.save.conv)) {
				snprintf(buf, sizeof(buf), "%d", (int)(int32)v);
			} else {
				snprintf(buf, sizeof(buf), "%u", (uint)(uint32)v);
			}
			return buf;
		}
	}
}

/* ------------------------------------------------------------------------------------------------
 * Reading and writing the tables
 * ---------------------------------------------------------------------------------------------- */

/** The section and key of an entry: "group.key" lives in the section "group". */
static IniSection *GetEntrySection(IniDocument *doc, IniSection *table_section, const SettingEntry &e, const char **key)
{
	const char *dot = strchr(e.name, '.');
	if (dot == nullptr) {
		*key = e.name;
		return table_section;
	}
	*key = dot + 1;
	return ini_find_group(doc, e.name, (int)(dot - e.name));
}

/** Stores a text into a string setting, cut to its buffer. */
static void StoreStringSetting(const SettingEntry &e, void *ptr, const char *text)
{
	switch (SlVarTypeOf(e.save.conv)) {
		case SLE_VAR_I8:
		case SLE_VAR_U8: *static_cast<char *>(ptr) = text[0]; break;
		case SLE_VAR_STRB:
		case SLE_VAR_STRBQ: {
			char *buf = static_cast<char *>(ptr);
			size_t size = e.save.count;
			assert(size > 0);
			size_t len = strnlen(text, size - 1);
			memcpy(buf, text, len);
			buf[len] = '\0';
			break;
		}
		case SLE_VAR_STR:
		case SLE_VAR_STRQ: {
			char **p = static_cast<char **>(ptr);
			free(*p);
			*p = strdup(text);
			break;
		}
		default: assert(!"StoreStringSetting: not a string type");
	}
}

void ini_load_settings(IniDocument *doc, const SettingEntry *table, const char *section, void *record)
{
	IniSection *table_section = ini_find_group(doc, section);
	for (const SettingEntry *e = table; e->save.kind != FD_END; e++) {
		if (!IsSettingPresent(*e)) continue;

		const char *key;
		IniSection *group = GetEntrySection(doc, table_section, *e, &key);
		const IniEntry *item = ini_find_item(group, key, false);
		void *ptr = GetSettingAddress(*e, record);

		switch (e->kind) {
			case SETTING_INT_LIST: {
				const char *text = item != nullptr ? item->value.c_str() : e->def_text;
				uint size = SlVarTypeSize(e->save.conv);
				if (text == nullptr) {
					memset(ptr, 0, (size_t)size * e->save.count);
					break;
				}
				int64 values[64];
				int n = load_intlist(text, values, lengthof(values));
				if (n != e->save.count) {
					ShowInfoMessage("ini: error in array '%s'", e->name);
					break;
				}
				for (int i = 0; i < n; i++) WriteValue(static_cast<byte *>(ptr) + (size_t)i * size, e->save.conv, values[i]);
				break;
			}

			case SETTING_STRING: {
				const char *text = item != nullptr ? item->value.c_str() : e->def_text;
				if (text != nullptr) StoreStringSetting(*e, ptr, text);
				break;
			}

			default: {
				int64 v = item != nullptr ? ParseSettingValue(*e, item->value.c_str()) : e->def;
				Write_ValidateSetting(ptr, *e, v);
				break;
			}
		}
	}
}

void ini_save_settings(IniDocument *doc, const SettingEntry *table, const char *section, void *record)
{
	IniSection *table_section = ini_find_group(doc, section);
	for (const SettingEntry *e = table; e->save.kind != FD_END; e++) {
		if (!IsSettingPresent(*e) || (e->save.conv & CONV_NOT_IN_CONFIG)) continue;

		const char *key;
		IniSection *group = GetEntrySection(doc, table_section, *e, &key);
		IniEntry *item = ini_find_item(group, key, true);
		const void *ptr = GetSettingAddress(*e, record);

		/* Keep the player's own text (octal, hex, "on") while it still means the current value. */
		if (!item->value.empty() && IsNumberKind(e->kind)) {
			int64 text_value = ParseSettingValueImpl(*e, item->value.c_str(), true);
			if (TruncateToMemType(e->save.conv, text_value) == ReadValue(ptr, e->save.conv)) continue;
		}
		item->value = FormatSettingValue(*e, ptr);
	}
}

/** The record of the custom currency, entry 27 of the currency table. */
static void *CustomCurrencyRecord()
{
	return &_currency_table[CURRENCY_CUSTOM];
}

using SettingsTableProc = void(IniDocument *doc, const SettingEntry *table, const char *section, void *record);

/** Runs a load or save procedure over the five tables, in the order of the configuration file. */
static void ForAllSettingsTables(IniDocument *doc, SettingsTableProc *proc)
{
	proc(doc, _misc_settings, "misc", nullptr);
	proc(doc, _music_settings, "music", &_music_config);
	proc(doc, _gameopt_settings, "gameopt", &_newgame_options);
	proc(doc, _patch_settings_table, "patches", &_newgame_patch_settings);
	proc(doc, _currency_settings, "currency", CustomCurrencyRecord());
}

void LoadAllSettings(IniDocument *doc)
{
	ForAllSettingsTables(doc, ini_load_settings);
}

void SaveAllSettings(IniDocument *doc)
{
	ForAllSettingsTables(doc, ini_save_settings);
}

/* ------------------------------------------------------------------------------------------------
 * The extension-file lists
 * ---------------------------------------------------------------------------------------------- */

/**
 * An entry of an extension list as the player wrote it. Refused entries (say a file on a card that is not
 * inserted) go back into the file as they were read; so does the parameter text of an entry whose
 * parameters could not be read, as long as the entry still has none.
 */
struct KeptBSXEntry {
	bool is_static;
	std::string name;
	std::string value;
	size_t position; ///< number of usable entries before it in its list, so that the load order stays
};
static std::vector<KeptBSXEntry> _kept_bsx_entries;
static std::vector<KeptBSXEntry> _kept_bsx_parameters;

static BSXConfigEntry *LoadBSXListFromConfig(IniDocument *doc, const char *section, bool is_static)
{
	BSXConfigEntry *first = nullptr;
	BSXConfigEntry **last = &first;
	size_t used = 0;
	IniSection *group = ini_find_group(doc, section);

	for (const IniEntry *item = group->item; item != nullptr; item = item->next) {
		BSXConfigEntry *c = static_cast<BSXConfigEntry *>(calloc(1, sizeof(BSXConfigEntry)));
		c->filename = strdup(item->name.c_str());

		if (!item->value.empty()) {
			int n = ParseIntListText(item->value.c_str(), c->param, (int)lengthof(c->param));
			if (n < 0) {
				ShowInfoMessage("ini: error in array '%s'", c->filename);
				_kept_bsx_parameters.push_back({is_static, item->name, item->value, 0});
				n = 0;
			}
			c->num_params = (uint8)n;
		}

		if (ReadBSXFileDetails(c, is_static)) {
			if (is_static) c->flags |= BSX_FLAG_STATIC;
			*last = c;
			last = &c->next;
			used++;
			continue;
		}

		const char *reason;
		if (c->flags & BSX_FLAG_NOT_FOUND) {
			reason = "not found";
		} else if (c->flags & BSX_FLAG_UNSAFE) {
			reason = "unsafe for static use";
		} else if (c->flags & BSX_FLAG_SYSTEM) {
			reason = "system NewBSX";
		} else if (c->flags & BSX_CFG_DAMAGED) {
			reason = "damaged";
		} else {
			reason = "unknown";
		}
		ShowInfoMessage("ini: ignoring invalid NewBSX '%s': %s", c->filename, reason);
		_kept_bsx_entries.push_back({is_static, item->name, item->value, used});
		FreeBSXConfigEntry(&c);
	}
	return first;
}

static void SaveBSXListToConfig(IniDocument *doc, const char *section, const BSXConfigEntry *list, bool is_static)
{
	IniSection *group = ini_find_group(doc, section);
	/* The entries are written anew; the player's comments stay with the entries they stood before. */
	std::vector<std::pair<std::string, std::string>> comments;
	for (const IniEntry *item = group->item; item != nullptr; item = item->next) {
		if (!item->comment.empty()) comments.emplace_back(item->name, item->comment);
	}
	group->item = nullptr;
	group->last_item = &group->item;

	auto add = [&](const char *name, std::string value) {
		IniEntry *item = ini_new_item(group, name);
		item->value = std::move(value);
		for (auto it = comments.begin(); it != comments.end(); ++it) {
			if (it->first != name) continue;
			item->comment = std::move(it->second);
			comments.erase(it);
			break;
		}
	};

	/* Refused entries go back between the usable ones where they stood. */
	size_t position = 0;
	auto add_kept = [&](bool rest) {
		for (const KeptBSXEntry &k : _kept_bsx_entries) {
			if (k.is_static == is_static && (rest ? k.position >= position : k.position == position)) add(k.name.c_str(), k.value);
		}
	};

	for (const BSXConfigEntry *c = list; c != nullptr; c = c->next, position++) {
		add_kept(false);
		char params[512];
		FormatBSXParameterText(params, c, params + sizeof(params) - 1);
		std::string value = params;
		if (c->num_params == 0) {
			for (const KeptBSXEntry &k : _kept_bsx_parameters) {
				if (k.is_static == is_static && k.name == c->filename) value = k.value;
			}
		}
		add(c->filename, std::move(value));
	}
	add_kept(true);
}

/* ------------------------------------------------------------------------------------------------
 * The configuration file
 * ---------------------------------------------------------------------------------------------- */

static void FreeBSXConfigList(BSXConfigEntry **list)
{
	while (*list != nullptr) {
		BSXConfigEntry *next = (*list)->next;
		FreeBSXConfigEntry(list);
		*list = next;
	}
}

void LoadFromConfig(const char *path)
{
	IniDocument *doc = ini_read_file(path);
	LoadAllSettings(doc);
	_kept_bsx_entries.clear();
	_kept_bsx_parameters.clear();
	FreeBSXConfigList(&_bsx_newgame_list);
	FreeBSXConfigList(&_bsx_static_list);
	_bsx_newgame_list = LoadBSXListFromConfig(doc, "newbsx", false);
	_bsx_static_list = LoadBSXListFromConfig(doc, "newbsx-static", true);
	ini_free_document(doc);
}

void ini_save(const char *path)
{
	bool unreadable;
	IniDocument *doc = ini_read_file(path, &unreadable);
	if (unreadable) {
		/* Rewriting it from nothing would throw away everything the player wrote in it. */
		ShowInfoMessage("ini: cannot read '%s', so it is not written", path);
		ini_free_document(doc);
		return;
	}
	SaveAllSettings(doc);
	SaveBSXListToConfig(doc, "newbsx", _bsx_newgame_list, false);
	SaveBSXListToConfig(doc, "newbsx-static", _bsx_static_list, true);
	ini_write_file(doc, path);
	ini_free_document(doc);
}

void SaveToConfig(const char *path)
{
	ini_save(path);
}

/** Clamps every number-kind value of a record into its entry's range. */
static void ClampRecord(const SettingEntry *table, void *record)
{
	for (const SettingEntry *e = table; e->save.kind != FD_END; e++) {
		if (!IsNumberKind(e->kind) || e->kind == SETTING_MANY_OF) continue;
		void *ptr = GetSettingAddress(*e, record);
		Write_ValidateSetting(ptr, *e, ReadValue(ptr, e->save.conv));
	}
}

void ClampGameOptions(GameOptions *options)
{
	ClampRecord(_gameopt_settings, options);
	/* Levels 4-8 mean nothing; 9 is a fresh configuration's "not chosen yet", which start-up resolves. */
	if (options->diff_level > 3 && options->diff_level != 9) options->diff_level = 3;
	for (uint i = 0; i < GAME_DIFFICULTY_NUM; i++) {
		const DifficultyLimit &l = _difficulty_limits[i];
		int32 &v = options->diff[i];
		if (v < l.min) v = l.min;
		if (v > l.max) v = l.max;
	}
}

void SanitizeLoadedConfig()
{
	for (uint i = 0; i < 10; i++) {
		if (((_news_display_opt >> (i * 2)) & 3) == 3) {
			_news_display_opt = 0xAAAAAAAA;
			break;
		}
	}
	if (_newgame_patch_settings.pf_maxdepth == 16 && _newgame_patch_settings.pf_maxlength == 512) {
		_newgame_patch_settings.pf_maxdepth = 48;
		_newgame_patch_settings.pf_maxlength = 4096;
	}

	/* The renderer and the null video driver take a picture of 64..2048 x 64..1200. */
	_cur_resolution[0] = std::clamp<uint16>(_cur_resolution[0], 64, 2048);
	_cur_resolution[1] = std::clamp<uint16>(_cur_resolution[1], 64, 1200);
	ClampGameOptions(&_newgame_options);

	/* Track lists from the file index the track table: keep only real tracks, always terminated. */
	SanitizeCustomPlaylist(_music_config.custom_1);
	SanitizeCustomPlaylist(_music_config.custom_2);
	if (_music_config.playlist >= NUM_PLAYLISTS) _music_config.playlist = NUM_PLAYLISTS - 1;
}

/* ------------------------------------------------------------------------------------------------
 * Change procedures of the patch settings
 * ---------------------------------------------------------------------------------------------- */

void ToolbarPosChanged(int32)
{
	if (_play_mode != PM_TITLE) AlignMainToolbar(nullptr);
}

void RedrawScreenChanged(int32)
{
	MarkWholeScreenDirty();
}

void PopulationInLabelChanged(int32)
{
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		Town *t = GetTown(i);
		if (IsValidTown(t)) RefreshTownSign(t);
	}
}

/* The acting company's own renewal options follow the settings of the running game. */
void EngineRenewChanged(int32)
{
	DoCommandP(0, 0, _patch_settings.autorenew, nullptr, CMD_SET_RENEW_OPTIONS);
}

void EngineRenewMonthsChanged(int32)
{
	DoCommandP(0, 1, (uint32)(int32)_patch_settings.autorenew_months, nullptr, CMD_SET_RENEW_OPTIONS);
}

void EngineRenewMoneyChanged(int32)
{
	DoCommandP(0, 2, _patch_settings.autorenew_money, nullptr, CMD_SET_RENEW_OPTIONS);
}

/** Whether a service interval fits the percent (0 or 5-90) or the days (0 or 30-800) mode. */
static bool IsServiceIntervalValid(uint16 v, bool percent)
{
	return v == 0 || (percent ? (v >= 5 && v <= 90) : (v >= 30 && v <= 800));
}

void CheckInterval(int32 new_value)
{
	const PatchSettings *p = _play_mode == PM_TITLE ? &_newgame_patch_settings : &_patch_settings;
	bool percent = new_value != 0;
	if (!IsServiceIntervalValid(p->servint_trains, percent) || !IsServiceIntervalValid(p->servint_roadveh, percent) ||
	    !IsServiceIntervalValid(p->servint_ships, percent) || !IsServiceIntervalValid(p->servint_aircraft, percent)) {
		ShowErrorBox(STR_041D_SOME_SERVICE_INTERVALS_ARE, 0, 0, 0);
	}
	MarkWindowClassDirty(WCLS_VEHICLE_DETAILS);
}

void InvalidateDetailsWindow(int32)
{
	MarkWindowClassDirty(WCLS_VEHICLE_DETAILS);
}

void SettingsDisableElrail(int32 new_value)
{
	ApplyElrailSetting(new_value != 0);
}

void InvalidateStationBuildWindow(int32)
{
	MarkWindowDirtyByKey(WCLS_STATION_PICKER, 0);
}

void AiNewChanged(int32 new_value)
{
	if (new_value != 0) ShowErrorBox(STR_0484_WARNING_THE_NEW_COMPUTER, 0, 0, 0);
}

void AiInMultiplayerChanged(int32 new_value)
{
	if (new_value != 0) {
		ShowErrorBox(STR_0485_WARNING_THIS_ALSO_SWITCHES, 0, 0, 0);
		_patch_settings.ainew_active = true;
	}
}

/* ------------------------------------------------------------------------------------------------
 * Changing patch settings: the windows, the console and the patch command
 * ---------------------------------------------------------------------------------------------- */

const SettingEntry *LookupPatchByName(const char *name, uint *index)
{
	for (uint i = 0; i < PATCH_SETTINGS_COUNT; i++) {
		const SettingEntry &e = _patch_settings_table[i];
		if (!IsSettingPresent(e) || strcmp(e.name, name) != 0) continue;
		if (index != nullptr) *index = i;
		return &e;
	}
	return nullptr;
}

/** Stores a patch value, runs its change procedure and redraws the settings windows. */
static void ApplyPatchValue(const SettingEntry &e, PatchSettings *record, int32 value)
{
	void *ptr = GetSettingAddress(e, record);
	Write_ValidateSetting(ptr, e, value);
	if (e.proc != nullptr) e.proc((int32)ReadValue(ptr, e.save.conv));
	MarkWindowDirtyByKey(WCLS_SETTINGS_DIALOG, 0);
}

bool ChangePatchSetting(uint index, PatchSettings *record, int32 value)
{
	assert(index < PATCH_SETTINGS_COUNT);
	const SettingEntry &e = _patch_settings_table[index];

	if (e.save.conv & CONV_LOCAL_ONLY) {
		/* A machine-local setting changed in a game also becomes the one for new games. */
		if (_play_mode != PM_TITLE) {
			Write_ValidateSetting(GetSettingAddress(e, &_newgame_patch_settings), e, value);
		}
		ApplyPatchValue(e, record, value);
		return true;
	}
	return DoCommandP(0, index, (uint32)value, nullptr, CMD_SET_PATCH_VALUE);
}

CommandResult CmdSetPatchValue(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	/* The table's end marker sits at index PATCH_SETTINGS_COUNT: it is no setting. */
	if (p1 >= PATCH_SETTINGS_COUNT) return CMD_RESULT_FAILED;
	const SettingEntry &e = _patch_settings_table[p1];
	if (!IsSettingPresent(e)) return CMD_RESULT_FAILED;

	if (flags & CMDF_EXECUTE) {
		ApplyPatchValue(e, _play_mode == PM_TITLE ? &_newgame_patch_settings : &_patch_settings, (int32)p2);
	}
	return 0;
}

/** The patch settings the console shows and changes: those of the running game, the new-game set on the title screen. */
static PatchSettings *ConsolePatchRecord()
{
	return _play_mode == PM_TITLE ? &_newgame_patch_settings : &_patch_settings;
}

void PrintPatchSetting(const char *name)
{
	const SettingEntry *e = LookupPatchByName(name, nullptr);
	if (e == nullptr) {
		IConsoleWriteLineF(ICOLOUR_ERROR, "'%s' is an unknown patch setting.", name);
		return;
	}

	int64 v = ReadValue(GetSettingAddress(*e, ConsolePatchRecord()), e->save.conv);
	char value[24];
	if (e->kind == SETTING_BOOL) {
		snprintf(value, sizeof(value), "%s", v != 0 ? "on" : "off");
	} else if (SlVarTypeOf(e->save.conv) == SLE_VAR_U32) {
		snprintf(value, sizeof(value), "%u", (uint)(uint32)v);
	} else {
		snprintf(value, sizeof(value), "%d", (int)v);
	}

	/* Unsigned 32-bit limits are shown unsigned, so the generation seed's maximum does not read as -1. */
	char max[16];
	if (SlVarTypeOf(e->save.conv) == SLE_VAR_U32) {
		snprintf(max, sizeof(max), "%u", (uint)e->max);
	} else {
		snprintf(max, sizeof(max), "%d", (int)(int32)e->max);
	}
	IConsoleWriteLineF(ICOLOUR_WARNING, "Current value for '%s' is: '%s' (min: %s%d, max: %s)", name, value,
	                   (e->flags & SETTING_ZERO_IS_OFF) ? "(0) " : "", (int)e->min, max);
}

bool SetPatchSettingByName(const char *name, int32 value)
{
	uint index;
	const SettingEntry *e = LookupPatchByName(name, &index);
	if (e == nullptr) {
		IConsoleWriteLineF(ICOLOUR_ERROR, "'%s' is an unknown patch setting.", name);
		return true; // the message says it all
	}
	return ChangePatchSetting(index, ConsolePatchRecord(), value);
}

/* ------------------------------------------------------------------------------------------------
 * Savegame chunks OPTS and PATS
 * ---------------------------------------------------------------------------------------------- */

static void SaveSettings(const SettingEntry *table, void *record)
{
	size_t length = 0;
	for (const SettingEntry *e = table; e->save.kind != FD_END; e++) length += SlCalcObjMemberLength(record, e->save);
	SlSetLength(length);
	for (const SettingEntry *e = table; e->save.kind != FD_END; e++) SlObjectMember(record, e->save);
}

/** Reads a table's fields with the file's version gates; settings an older savegame lacks keep what the record held. */
static void LoadSettings(const SettingEntry *table, void *record)
{
	for (const SettingEntry *e = table; e->save.kind != FD_END; e++) SlObjectMember(record, e->save);
}

void SaveOptionsChunk()
{
	SaveSettings(_gameopt_settings, &_opt);
}

void LoadOptionsChunk()
{
	_opt = _newgame_options;
	LoadSettings(_gameopt_settings, &_opt);
	/* Values from the file index tables (currencies, climates, town-name styles, presets): keep them in range. */
	ClampGameOptions(&_opt);
	if (_opt.diff_level > 3) _opt.diff_level = 3;
}

void SavePatchesChunk()
{
	SaveSettings(_patch_settings_table, &_patch_settings);
}

void LoadPatchesChunk()
{
	_patch_settings = _newgame_patch_settings;
	LoadSettings(_patch_settings_table, &_patch_settings);
	ClampRecord(_patch_settings_table, &_patch_settings);
}

extern const SlChunkDesc _setting_chunk_handlers[] = {
	{SlChunkId("OPTS"), SaveOptionsChunk, LoadOptionsChunk, CHUNK_PLAIN},
	{SlChunkId("PATS"), SavePatchesChunk, LoadPatchesChunk, CHUNK_PLAIN | CHUNK_LAST},
};

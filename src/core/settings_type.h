/** @file settings_type.h The description of one setting, shared by the configuration file, the savegame, the console and the windows. */
#ifndef CORE_SETTINGS_TYPE_H
#define CORE_SETTINGS_TYPE_H

#include "core/saveload/saveload.h"
#include "core/stdafx.h"

struct IniDocument;

/** How a setting's text is read and written. */
enum SettingKind : uint8 {
	SETTING_NUMBER = 0,
	SETTING_BOOL = 1,
	SETTING_ONE_OF = 2,   ///< one name of a "|"-separated list, stored as its index
	SETTING_MANY_OF = 3,  ///< a set of names, stored as a bit mask
	SETTING_INT_LIST = 4, ///< comma-separated numbers into an array
	SETTING_STRING = 5,
};

/* How the settings windows show a setting. */
static constexpr uint8 SETTING_ZERO_IS_OFF = 1;    ///< 0 means off and may stand below the minimum
static constexpr uint8 SETTING_NO_SEPARATORS = 2;  ///< shown without thousands separators
static constexpr uint8 SETTING_VALUE_TEXTS = 4;    ///< value v is shown as string caption + 1 + v
static constexpr uint8 SETTING_FIXED = 8;          ///< shown but not changeable in the window
static constexpr uint8 SETTING_MONEY = 16;         ///< shown in the player's currency

/** Called with the new value after a change through the window, the console or the patch command. */
using SettingChangeProc = void(int32 new_value);

/** One setting. A table of them ends with an entry whose descriptor has kind FD_END. */
struct SettingEntry {
	const char *name;      ///< ini key; "group.key" lives in the ini group "group"
	int64 def;             ///< default of the number kinds
	const char *def_text;  ///< default of the list and string kinds (null: none)
	uint8 kind;            ///< SettingKind
	uint8 flags;           ///< SETTING_ZERO_IS_OFF ...
	int32 min;
	uint32 max;            ///< unsigned for unsigned 32-bit values, else used as signed
	int32 step;            ///< the window's increment; 0: a fiftieth of the range, at least 1
	const char *many;      ///< value names separated by "|"
	uint16 caption;        ///< the window's label
	SettingChangeProc *proc;
	SlFieldDesc save;      ///< where the value lives and how it is saved
};

/** The version of the savegame format these settings describe; only entries present in it are in use. */
static constexpr uint16 SETTINGS_VERSION = SL_CURRENT_VERSION;

/** True when the entry exists in the current settings (present in savegame version 41). */
inline bool IsSettingPresent(const SettingEntry &e)
{
	return e.save.version_from <= SETTINGS_VERSION && SETTINGS_VERSION <= e.save.version_to;
}

/** The chunks OPTS and PATS, table 2 of the savegame's chunk list. */
extern const SlChunkDesc _setting_chunk_handlers[];

extern const SettingEntry _misc_settings[];
extern const SettingEntry _music_settings[];
extern const SettingEntry _gameopt_settings[];
extern const SettingEntry _patch_settings_table[];
extern const SettingEntry _currency_settings[];
/** Number of entries of the patch table (its end marker excluded). */
extern const uint PATCH_SETTINGS_COUNT;

/** Address of an entry's value inside a record (or of its global when the entry describes one). */
void *GetSettingAddress(const SettingEntry &e, void *record);
/** The entry's value read by its memory type, widened to 64 bits. */
int64 ReadValue(const void *ptr, uint32 conv);
/** Clamps a number to the entry's limits and stores it by the memory type. */
void Write_ValidateSetting(void *ptr, const SettingEntry &e, int64 value);

/** Parses the text of a setting of a number kind; messages name the key. */
int64 ParseSettingValue(const SettingEntry &e, const char *text);
/**
 * Splits a list of numbers (automatic base, separated by "," or a blank) into at most @p max values.
 * @return the count, or -1 on a malformed text or more than @p max numbers
 */
int load_intlist(const char *text, int64 *values, int max);

void ini_load_settings(IniDocument *doc, const SettingEntry *table, const char *section, void *record);
void ini_save_settings(IniDocument *doc, const SettingEntry *table, const char *section, void *record);
void LoadAllSettings(IniDocument *doc);
void SaveAllSettings(IniDocument *doc);

/** The first patch present in the current settings with that key, and its index in the patch table. */
const SettingEntry *LookupPatchByName(const char *name, uint *index);

/* Change procedures of the patch settings. */
SettingChangeProc ToolbarPosChanged;
SettingChangeProc RedrawScreenChanged;
SettingChangeProc PopulationInLabelChanged;
SettingChangeProc EngineRenewChanged;
SettingChangeProc EngineRenewMonthsChanged;
SettingChangeProc EngineRenewMoneyChanged;
SettingChangeProc CheckInterval;
SettingChangeProc InvalidateDetailsWindow;
SettingChangeProc SettingsDisableElrail;
SettingChangeProc InvalidateStationBuildWindow;
SettingChangeProc AiNewChanged;
SettingChangeProc AiInMultiplayerChanged;

#endif /* CORE_SETTINGS_TYPE_H */

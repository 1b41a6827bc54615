/** @file settings_table.cpp The five settings tables: misc, music, gameopt, patches and currency. */
#include "core/currency.h"
#include "core/settings.h"
#include "core/settings_type.h"
#include "table/strings.h"

#include <cstddef>

/* An entry whose value is a member of a record (patch settings, options, music configuration, currency). */
#define SDT_ENTRY(key, base, member, kind, fdkind, conv, count, from, to, def, deftext, min, max, step, many, flags, proc) \
	SettingEntry{key, def, deftext, kind, flags, min, max, step, many, 0, proc, SLE_GENERAL(fdkind, base, member, conv, count, from, to)}
/* An entry whose value is a global (misc group). */
#define SDTG_ENTRY(key, var, kind, fdkind, conv, count, def, deftext, min, max, many, flags) \
	SettingEntry{key, def, deftext, kind, flags, min, max, 0, many, 0, nullptr, SLEG_GENERAL(fdkind, var, conv, count, 0, SL_MAX_VERSION)}
// Closes a settings table. The null key sets this entry apart from the real ones, which all carry
// a name, so code walking a table that has no count of its own can still find the end. The twelve
// values follow the same positional order as in the entry macros above: key, default, default
// text, kind, flags, min, max, step, names, caption, proc and field description. A new member in
// SettingEntry has to be added here and in every other place that spells the entry out, because a
// shifted number can still compile. It has to stay the last element: PATCH_SETTINGS_COUNT
// subtracts exactly one for it.
#define SDT_END() SettingEntry{nullptr, 0, nullptr, 0, 0, 0, 0, 0, nullptr, 0, nullptr, SLE_END()}

// Describes one patch as a single value inside a PatchSettings record. The macro fixes the count
// at 1, the step at 0 and the default text, the value names and the caption at nothing, so a list
// or a text does not fit through it. The member may be nested, as in yapf.max_search_nodes, since
// it is only used to locate the field within the record. from and to are the first and last
// savegame versions that hold the value: with 28 and SL_MAX_VERSION, a version 27 savegame has no
// such field. A null proc means that no function is attached to the patch.
#define SDT_PATCH(key, member, kind, conv, from, to, def, min, max, flags, proc) \
	SDT_ENTRY(key, PatchSettings, member, kind, FD_VALUE, conv, 1, from, to, def, nullptr, min, max, 0, nullptr, flags, proc)
/* A patch the settings window shows, with its caption. */
#define SDT_PATCHC(key, member, kind, conv, from, to, def, min, max, flags, proc, caption)                                              \
	SettingEntry{key, def, nullptr, kind, flags, min, max, 0, nullptr, caption, proc,                                               \
	             SLE_GENERAL(FD_VALUE, PatchSettings, member, conv, 1, from, to)}

/* Misc settings are machine-local and never in savegames. */
static constexpr uint32 MISC = CONV_NOT_SAVED | CONV_LOCAL_ONLY;

// Binds each key directly to a global variable, so no record is needed to reach the value. The
// counts repeat the array sizes declared in settings.h (32, 64, 8 and 2) and must change together
// with them. In display_opt the position of a name is its bit: SHOW_TOWN_NAMES is bit 0 and
// WAYPOINTS bit 6, so the default 127 sets all seven, and a name inserted in the middle would move
// the later ones to other bits. The news default 0xAAAAAAAA is binary 10 in each of its 16 pairs,
// which is 2, full news. The resolution default is a text because one number cannot hold two
// values.
const SettingEntry _misc_settings[] = {
	SDTG_ENTRY("display_opt", _display_opt, SETTING_MANY_OF, FD_VALUE, SLE_UINT8 | MISC, 1, 127, nullptr, 0, 127,
	           "SHOW_TOWN_NAMES|SHOW_STATION_NAMES|SHOW_SIGNS|FULL_ANIMATION|TRANS_BUILDINGS|FULL_DETAIL|WAYPOINTS", 0),
	SDTG_ENTRY("news_display_opt", _news_display_opt, SETTING_NUMBER, FD_VALUE, SLE_UINT32 | MISC, 1, 0xAAAAAAAA, nullptr, 0, 0xAAAAAAAA, nullptr, 0),
	SDTG_ENTRY("news_ticker_sound", _news_ticker_sound, SETTING_BOOL, FD_VALUE, SLE_BOOL | MISC, 1, 1, nullptr, 0, 1, nullptr, 0),
	SDTG_ENTRY("fullscreen", _fullscreen, SETTING_BOOL, FD_VALUE, SLE_BOOL | MISC, 1, 0, nullptr, 0, 1, nullptr, 0),
	SDTG_ENTRY("videodriver", _ini_videodriver, SETTING_STRING, FD_STRING, SLE_STRINGBUF | MISC | CONV_NOT_IN_CONFIG, 32, 0, nullptr, 0, 0, nullptr, 0),
	SDTG_ENTRY("musicdriver", _ini_musicdriver, SETTING_STRING, FD_STRING, SLE_STRINGBUF | MISC | CONV_NOT_IN_CONFIG, 32, 0, nullptr, 0, 0, nullptr, 0),
	SDTG_ENTRY("sounddriver", _ini_sounddriver, SETTING_STRING, FD_STRING, SLE_STRINGBUF | MISC | CONV_NOT_IN_CONFIG, 32, 0, nullptr, 0, 0, nullptr, 0),
	SDTG_ENTRY("language", _config_language_file, SETTING_STRING, FD_STRING, SLE_STRINGBUF | MISC, 64, 0, nullptr, 0, 0, nullptr, 0),
	SDTG_ENTRY("resolution", _cur_resolution, SETTING_INT_LIST, FD_ARRAY, SLE_UINT16 | MISC, 2, 0, "640,480", 0, 0, nullptr, 0),
	SDTG_ENTRY("screenshot_format", _screenshot_format_name, SETTING_STRING, FD_STRING, SLE_STRINGBUF | MISC, 8, 0, nullptr, 0, 0, nullptr, 0),
	SDTG_ENTRY("savegame_format", _savegame_format, SETTING_STRING, FD_STRING, SLE_STRINGBUF | MISC, 8, 0, nullptr, 0, 0, nullptr, 0),
	SDTG_ENTRY("rightclick_emulate", _rightclick_emulate, SETTING_BOOL, FD_VALUE, SLE_BOOL | MISC, 1, 1, nullptr, 0, 1, nullptr, 0),
	SDT_END(),
};

// Describes one member of MusicConfig. MISC is added to every conversion here, so the table lines
// name only the storage type and no music value can end up in a savegame by oversight; the version
// range is therefore left fully open. count is the number of elements and must match the member:
// 33 for the two playlists, 80 for extmidi. As the playlists are zero-terminated, 33 bytes hold at
// most 32 tracks and the final zero, and 0 cannot be used as a track number. Lists and texts pass
// 0 for both limits, while numbers and booleans give a real range.
#define SDT_MUSIC(key, member, kind, fdkind, conv, count, def, deftext, min, max, step) \
	SDT_ENTRY(key, MusicConfig, member, kind, fdkind, conv | MISC, count, 0, SL_MAX_VERSION, def, deftext, min, max, step, nullptr, 0, nullptr)

/* The volumes use the range of the music window and the drivers (0-127), so a volume set there survives a restart. */
const SettingEntry _music_settings[] = {
	SDT_MUSIC("playlist", playlist, SETTING_NUMBER, FD_VALUE, SLE_UINT8, 1, 0, nullptr, 0, 5, 1),
	SDT_MUSIC("music_vol", music_vol, SETTING_NUMBER, FD_VALUE, SLE_UINT8, 1, 128, nullptr, 0, 127, 1),
	SDT_MUSIC("effect_vol", effect_vol, SETTING_NUMBER, FD_VALUE, SLE_UINT8, 1, 128, nullptr, 0, 127, 1),
	SDT_MUSIC("custom_1", custom_1, SETTING_INT_LIST, FD_ARRAY, SLE_UINT8, 33, 0, nullptr, 0, 0, 0),
	SDT_MUSIC("custom_2", custom_2, SETTING_INT_LIST, FD_ARRAY, SLE_UINT8, 33, 0, nullptr, 0, 0, 0),
	SDT_MUSIC("playing", playing, SETTING_BOOL, FD_VALUE, SLE_BOOL, 1, 1, nullptr, 0, 1, 0),
	SDT_MUSIC("shuffle", shuffle, SETTING_BOOL, FD_VALUE, SLE_BOOL, 1, 0, nullptr, 0, 1, 0),
	SDT_MUSIC("extmidi", extmidi, SETTING_STRING, FD_STRING, SLE_STRINGBUF, 80, 0, "timidity", 0, 0, 0),
	SDT_END(),
};

// Describes one single-byte member of GameOptions, without flags, step, caption or attached
// function. many lists the value names separated by bars, and the position of a name is its value:
// in "imperial|metric|si" metric is 1, which is the default of units. A new name therefore belongs
// at the end, together with a higher max, or stored numbers would change their meaning. One key
// may appear twice with different conditions. Both autosave entries describe the same byte: the
// first covers savegame versions 0 to 22, and the second is marked CONV_NOT_SAVED and carries the
// readable names.
#define SDT_OPT(key, member, kind, conv, from, to, def, min, max, many) \
	SDT_ENTRY(key, GameOptions, member, kind, FD_VALUE, conv, 1, from, to, def, nullptr, min, max, 0, many, 0, nullptr)
/* The difficulty values are kept as i32 and saved as i16; older savegames hold only the first 17. */
#define SDT_DIFF_CUSTOM(count, from, to) \
	SettingEntry{"diff_custom", 0, nullptr, SETTING_INT_LIST, 0, 0, 0, 0, nullptr, 0, nullptr, \
	             SlFieldDesc{FD_ARRAY, SLE_FILE_I16 | SLE_VAR_I32, count, from, to, offsetof(GameOptions, diff), nullptr}}

// The diff_custom entries treat the whole struct as one run of int32 values starting at the offset
// of diff, which only works while it consists of 18 such values without gaps: 18 * 4 = 72 bytes.
// The eight option bytes behind it bring GameOptions to the 80 bytes asserted in settings.h. The
// check sees only the size, so two swapped members would pass it and still exchange their stored
// values. The entry with count 17 covers the indices 0 to 16 and leaves out
// town_council_tolerance. Its versions end at 3 and the full entry starts at 4, so exactly one of
// them fits any version.
static_assert(sizeof(GameDifficulty) == GAME_DIFFICULTY_NUM * sizeof(int32));

/* One-of settings have the range 0 .. number of names - 1: their values index tables. */
const SettingEntry _gameopt_settings[] = {
	SDT_DIFF_CUSTOM(17, 0, 3),
	SDT_DIFF_CUSTOM(18, 4, SL_MAX_VERSION),
	SDT_OPT("diff_level", diff_level, SETTING_NUMBER, SLE_UINT8, 0, SL_MAX_VERSION, 9, 0, 9, nullptr),
	SDT_OPT("currency", currency, SETTING_ONE_OF, SLE_UINT8 | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 0, 0, 27,
	        "GBP|USD|EUR|YEN|ATS|BEF|CHF|CZK|DEM|DKK|ESP|FIM|FRF|GRD|HUF|ISK|ITL|NLG|NOK|PLN|ROL|RUR|SIT|SEK|YTL|SKK|BRR|custom"),
	SDT_OPT("units", units, SETTING_ONE_OF, SLE_UINT8 | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 1, 0, 2, "imperial|metric|si"),
	SDT_OPT("town_name", town_name, SETTING_ONE_OF, SLE_UINT8, 0, SL_MAX_VERSION, 0, 0, 20,
	        "english|french|german|american|latin|silly|swedish|dutch|finnish|polish|slovakish|norwegian|hungarian|austrian|romanian|czech|"
	        "swiss|danish|turkish|italian|catalan"),
	SDT_OPT("landscape", landscape, SETTING_ONE_OF, SLE_UINT8, 0, SL_MAX_VERSION, 0, 0, 3, "normal|hilly|desert|candy"),
	SDT_OPT("snow_line", snow_line, SETTING_NUMBER, SLE_UINT8, 0, SL_MAX_VERSION, 1, 0, 56, nullptr),
	SDT_OPT("autosave", autosave, SETTING_ONE_OF, SLE_UINT8 | CONV_LOCAL_ONLY, 0, 22, 0, 0, 4, ""),
	SDT_OPT("autosave", autosave, SETTING_ONE_OF, SLE_UINT8 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 1, 0, 4,
	        "off|monthly|quarterly|half year|yearly"),
	SDT_OPT("road_side", road_side, SETTING_ONE_OF, SLE_UINT8, 0, SL_MAX_VERSION, 1, 0, 1, "left|right"),
	SDT_END(),
};

// An entry's position matters, since ChangePatchSetting takes an index and not a name: inserting a
// line moves all later ones. The conversion must match the type of the member, and the range must
// fit in it; pf_maxlength ends at 65535 because it is a uint16. Versions are set per field, even
// within YapfConfig: a version 30 savegame holds yapf.rail_slope_penalty (from 28) but not
// yapf.road_slope_penalty (from 33). CONV_LOCAL_ONLY alone does not keep a value out of savegames,
// as signal_side shows; that takes CONV_NOT_SAVED. The top of the generation_seed range has to
// stay 0xFFFFFFFF, because that value is GENERATE_NEW_SEED.
const SettingEntry _patch_settings_table[] = {
	SDT_PATCHC("vehicle_speed", vehicle_speed, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB40_PATCH_VEHICLE_SPEED),
	SDT_PATCHC("status_long_date", status_long_date, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB41_PATCH_STATUS_LONG_DATE),
	SDT_PATCHC("show_finances", show_finances, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB42_PATCH_SHOW_FINANCES),
	SDT_PATCHC("autoscroll", autoscroll, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB43_PATCH_AUTOSCROLL),
	SDT_PATCHC("reverse_scroll", reverse_scroll, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB44_PATCH_REVERSE_SCROLL),
	SDT_PATCHC("measure_tooltip", measure_tooltip, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB4A_PATCH_MEASURE_TOOLTIP),
	SDT_PATCHC("errmsg_duration", errmsg_duration, SETTING_NUMBER, SLE_UINT8 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 5, 0, 20, 0, nullptr, STR_BB45_PATCH_ERRMSG_DURATION),
	SDT_PATCHC("toolbar_pos", toolbar_pos, SETTING_NUMBER, SLE_UINT8 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 0, 0, 2, SETTING_VALUE_TEXTS, ToolbarPosChanged, STR_BB46_PATCH_TOOLBAR_POS),
	SDT_PATCHC("window_snap_radius", window_snap_radius, SETTING_NUMBER, SLE_UINT8 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 10, 1, 32, SETTING_ZERO_IS_OFF, nullptr, STR_BB4B_PATCH_WINDOW_SNAP_RADIUS),
	SDT_PATCHC("invisible_trees", invisible_trees, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 0, 0, 1, 0, RedrawScreenChanged, STR_BB4D_PATCH_INVISIBLE_TREES),
	SDT_PATCHC("population_in_label", population_in_label, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 1, 0, 1, 0, PopulationInLabelChanged, STR_BB4E_PATCH_POPULATION_IN_LABEL),
	SDT_PATCH("map_x", map_x, SETTING_NUMBER, SLE_UINT8 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 8, 6, 11, 0, nullptr),
	SDT_PATCH("map_y", map_y, SETTING_NUMBER, SLE_UINT8 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 8, 6, 11, 0, nullptr),
	SDT_PATCHC("link_terraform_toolbar", link_terraform_toolbar, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB4F_PATCH_LINK_TERRAFORM_TOOLBAR),
	SDT_PATCHC("liveries", liveries, SETTING_NUMBER, SLE_UINT8 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 2, 0, 2, SETTING_VALUE_TEXTS, RedrawScreenChanged, STR_BB50_PATCH_LIVERIES),
	SDT_PATCHC("prefer_teamchat", prefer_teamchat, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB54_PATCH_PREFER_TEAMCHAT),
	SDT_PATCHC("build_on_slopes", build_on_slopes, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB55_PATCH_BUILD_ON_SLOPES),
	SDT_PATCHC("extra_dynamite", extra_dynamite, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB56_PATCH_EXTRA_DYNAMITE),
	SDT_PATCHC("longbridges", longbridges, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB57_PATCH_LONGBRIDGES),
	SDT_PATCHC("signal_side", signal_side, SETTING_BOOL, SLE_BOOL | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 1, 0, 1, 0, RedrawScreenChanged, STR_BB58_PATCH_SIGNAL_SIDE),
	SDT_PATCHC("always_small_airport", always_small_airport, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB59_PATCH_ALWAYS_SMALL_AIRPORT),
	SDT_PATCHC("drag_signals_density", drag_signals_density, SETTING_NUMBER, SLE_UINT8 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 4, 1, 20, 0, nullptr, STR_BB5A_PATCH_DRAG_SIGNALS_DENSITY),
	SDT_PATCHC("realistic_acceleration", realistic_acceleration, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB5C_PATCH_REALISTIC_ACCELERATION),
	SDT_PATCHC("forbid_90_deg", forbid_90_deg, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB5D_PATCH_FORBID_90_DEG),
	SDT_PATCHC("mammoth_trains", mammoth_trains, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB5E_PATCH_MAMMOTH_TRAINS),
	SDT_PATCHC("gotodepot", gotodepot, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB5F_PATCH_GOTODEPOT),
	SDT_PATCHC("roadveh_queue", roadveh_queue, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB60_PATCH_ROADVEH_QUEUE),
	SDT_PATCHC("new_pathfinding_all", new_pathfinding_all, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB61_PATCH_NEW_PATHFINDING_ALL),
	SDT_PATCHC("yapf.ship_use_yapf", yapf.ship_use_yapf, SETTING_BOOL, SLE_BOOL, 28, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB62_PATCH_YAPF_SHIP_USE_YAPF),
	SDT_PATCHC("yapf.road_use_yapf", yapf.road_use_yapf, SETTING_BOOL, SLE_BOOL, 28, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB63_PATCH_YAPF_ROAD_USE_YAPF),
	SDT_PATCHC("yapf.rail_use_yapf", yapf.rail_use_yapf, SETTING_BOOL, SLE_BOOL, 28, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB64_PATCH_YAPF_RAIL_USE_YAPF),
	SDT_PATCHC("train_income_warn", train_income_warn, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB65_PATCH_TRAIN_INCOME_WARN),
	SDT_PATCHC("order_review_system", order_review_system, SETTING_NUMBER, SLE_UINT8 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 2, 0, 2, SETTING_VALUE_TEXTS, nullptr, STR_BB66_PATCH_ORDER_REVIEW_SYSTEM),
	SDT_PATCHC("never_expire_vehicles", never_expire_vehicles, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB6A_PATCH_NEVER_EXPIRE_VEHICLES),
	SDT_PATCHC("lost_train_warn", lost_train_warn, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB6B_PATCH_LOST_TRAIN_WARN),
	SDT_PATCHC("autorenew", autorenew, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 0, 0, 1, 0, EngineRenewChanged, STR_BB6C_PATCH_AUTORENEW),
	SDT_PATCHC("autorenew_months", autorenew_months, SETTING_NUMBER, SLE_INT16 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 6, -12, 12, 0, EngineRenewMonthsChanged, STR_BB6D_PATCH_AUTORENEW_MONTHS),
	SDT_PATCHC("autorenew_money", autorenew_money, SETTING_NUMBER, SLE_UINT32 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 100000, 0, 2000000, SETTING_MONEY, EngineRenewMoneyChanged, STR_BB6E_PATCH_AUTORENEW_MONEY),
	SDT_PATCHC("max_trains", max_trains, SETTING_NUMBER, SLE_UINT16, 0, SL_MAX_VERSION, 500, 0, 5000, 0, nullptr, STR_BB6F_PATCH_MAX_TRAINS),
	SDT_PATCHC("max_roadveh", max_roadveh, SETTING_NUMBER, SLE_UINT16, 0, SL_MAX_VERSION, 500, 0, 5000, 0, nullptr, STR_BB70_PATCH_MAX_ROADVEH),
	SDT_PATCHC("max_aircraft", max_aircraft, SETTING_NUMBER, SLE_UINT16, 0, SL_MAX_VERSION, 200, 0, 5000, 0, nullptr, STR_BB71_PATCH_MAX_AIRCRAFT),
	SDT_PATCHC("max_ships", max_ships, SETTING_NUMBER, SLE_UINT16, 0, SL_MAX_VERSION, 300, 0, 5000, 0, nullptr, STR_BB72_PATCH_MAX_SHIPS),
	SDT_PATCHC("servint_ispercent", servint_ispercent, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, CheckInterval, STR_BB73_PATCH_SERVINT_ISPERCENT),
	SDT_PATCHC("servint_trains", servint_trains, SETTING_NUMBER, SLE_UINT16, 0, SL_MAX_VERSION, 150, 5, 800, SETTING_ZERO_IS_OFF, InvalidateDetailsWindow, STR_BB74_PATCH_SERVINT_TRAINS),
	SDT_PATCHC("servint_roadveh", servint_roadveh, SETTING_NUMBER, SLE_UINT16, 0, SL_MAX_VERSION, 150, 5, 800, SETTING_ZERO_IS_OFF, InvalidateDetailsWindow, STR_BB76_PATCH_SERVINT_ROADVEH),
	SDT_PATCHC("servint_ships", servint_ships, SETTING_NUMBER, SLE_UINT16, 0, SL_MAX_VERSION, 360, 5, 800, SETTING_ZERO_IS_OFF, InvalidateDetailsWindow, STR_BB78_PATCH_SERVINT_SHIPS),
	SDT_PATCHC("servint_aircraft", servint_aircraft, SETTING_NUMBER, SLE_UINT16, 0, SL_MAX_VERSION, 100, 5, 800, SETTING_ZERO_IS_OFF, InvalidateDetailsWindow, STR_BB7A_PATCH_SERVINT_AIRCRAFT),
	SDT_PATCHC("no_servicing_if_no_breakdowns", no_servicing_if_no_breakdowns, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB7C_PATCH_NO_SERVICING_IF_NO_BREAKDOWNS),
	SDT_PATCHC("wagon_speed_limits", wagon_speed_limits, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB7D_PATCH_WAGON_SPEED_LIMITS),
	SDT_PATCHC("disable_elrails", disable_elrails, SETTING_BOOL, SLE_BOOL, 38, SL_MAX_VERSION, 0, 0, 1, 0, SettingsDisableElrail, STR_BB7E_PATCH_DISABLE_ELRAILS),
	SDT_PATCHC("freight_trains", freight_trains, SETTING_NUMBER, SLE_UINT8, 39, SL_MAX_VERSION, 1, 1, 255, 0, nullptr, STR_BB7F_PATCH_FREIGHT_TRAINS),
	SDT_PATCHC("join_stations", join_stations, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB80_PATCH_JOIN_STATIONS),
	SDT_PATCHC("full_load_any", full_load_any, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB81_PATCH_FULL_LOAD_ANY),
	SDT_PATCHC("improved_load", improved_load, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB82_PATCH_IMPROVED_LOAD),
	SDT_PATCHC("selectgoods", selectgoods, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB83_PATCH_SELECTGOODS),
	SDT_PATCHC("new_nonstop", new_nonstop, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB84_PATCH_NEW_NONSTOP),
	SDT_PATCHC("nonuniform_stations", nonuniform_stations, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB85_PATCH_NONUNIFORM_STATIONS),
	SDT_PATCHC("station_spread", station_spread, SETTING_NUMBER, SLE_UINT8, 0, SL_MAX_VERSION, 12, 4, 64, 0, InvalidateStationBuildWindow, STR_BB86_PATCH_STATION_SPREAD),
	SDT_PATCHC("serviceathelipad", serviceathelipad, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB87_PATCH_SERVICEATHELIPAD),
	SDT_PATCHC("modified_catchment", modified_catchment, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB88_PATCH_MODIFIED_CATCHMENT),
	SDT_PATCHC("gradual_loading", gradual_loading, SETTING_BOOL, SLE_BOOL, 40, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB89_PATCH_GRADUAL_LOADING),
	SDT_PATCHC("inflation", inflation, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB8A_PATCH_INFLATION),
	SDT_PATCHC("build_rawmaterial_ind", build_rawmaterial_ind, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB8B_PATCH_BUILD_RAWMATERIAL_IND),
	SDT_PATCHC("multiple_industry_per_town", multiple_industry_per_town, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB8C_PATCH_MULTIPLE_INDUSTRY_PER_TOWN),
	SDT_PATCHC("same_industry_close", same_industry_close, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB8D_PATCH_SAME_INDUSTRY_CLOSE),
	SDT_PATCHC("bribe", bribe, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB8E_PATCH_BRIBE),
	SDT_PATCH("snow_line_height", snow_line_height, SETTING_NUMBER, SLE_UINT8, 0, SL_MAX_VERSION, 7, 2, 13, 0, nullptr),
	SDT_PATCHC("colored_news_year", colored_news_year, SETTING_NUMBER, SLE_INT32, 0, SL_MAX_VERSION, 2000, 0, 5000000, SETTING_NO_SEPARATORS, nullptr, STR_BB8F_PATCH_COLORED_NEWS_YEAR),
	SDT_PATCH("starting_year", starting_year, SETTING_NUMBER, SLE_INT32, 0, SL_MAX_VERSION, 1950, 0, 5000000, SETTING_NO_SEPARATORS, nullptr),
	SDT_PATCHC("ending_year", ending_year, SETTING_NUMBER, SLE_INT32, 0, SL_MAX_VERSION, 2051, 0, 5000000, SETTING_NO_SEPARATORS | SETTING_FIXED, nullptr, STR_BB90_PATCH_ENDING_YEAR),
	SDT_PATCHC("smooth_economy", smooth_economy, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB91_PATCH_SMOOTH_ECONOMY),
	SDT_PATCHC("allow_shares", allow_shares, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr, STR_BB92_PATCH_ALLOW_SHARES),
	SDT_PATCHC("ainew_active", ainew_active, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, AiNewChanged, STR_BB93_PATCH_AINEW_ACTIVE),
	SDT_PATCHC("ai_in_multiplayer", ai_in_multiplayer, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, AiInMultiplayerChanged, STR_BB94_PATCH_AI_IN_MULTIPLAYER),
	SDT_PATCHC("ai_disable_veh_train", ai_disable_veh_train, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB95_PATCH_AI_DISABLE_VEH_TRAIN),
	SDT_PATCHC("ai_disable_veh_roadveh", ai_disable_veh_roadveh, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB96_PATCH_AI_DISABLE_VEH_ROADVEH),
	SDT_PATCHC("ai_disable_veh_aircraft", ai_disable_veh_aircraft, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB97_PATCH_AI_DISABLE_VEH_AIRCRAFT),
	SDT_PATCHC("ai_disable_veh_ship", ai_disable_veh_ship, SETTING_BOOL, SLE_BOOL, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr, STR_BB98_PATCH_AI_DISABLE_VEH_SHIP),
	SDT_PATCH("keep_all_autosave", keep_all_autosave, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr),
	SDT_PATCH("autosave_on_exit", autosave_on_exit, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 0, 0, 1, 0, nullptr),
	SDT_PATCH("max_num_autosaves", max_num_autosaves, SETTING_NUMBER, SLE_UINT8 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 16, 0, 255, 0, nullptr),
	SDT_PATCH("bridge_pillars", bridge_pillars, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr),
	SDT_PATCH("extend_vehicle_life", extend_vehicle_life, SETTING_NUMBER, SLE_UINT8, 0, SL_MAX_VERSION, 0, 0, 100, 0, nullptr),
	SDT_PATCH("auto_euro", auto_euro, SETTING_BOOL, SLE_BOOL | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 1, 0, 1, 0, nullptr),
	SDT_PATCH("dist_local_authority", dist_local_authority, SETTING_NUMBER, SLE_UINT8, 0, SL_MAX_VERSION, 20, 5, 60, 0, nullptr),
	SDT_PATCH("wait_oneway_signal", wait_oneway_signal, SETTING_NUMBER, SLE_UINT8, 0, SL_MAX_VERSION, 15, 2, 100, 0, nullptr),
	SDT_PATCH("wait_twoway_signal", wait_twoway_signal, SETTING_NUMBER, SLE_UINT8, 0, SL_MAX_VERSION, 41, 2, 100, 0, nullptr),
	SDT_PATCH("pf_maxlength", pf_maxlength, SETTING_NUMBER, SLE_UINT16, 0, SL_MAX_VERSION, 4096, 64, 65535, 0, nullptr),
	SDT_PATCH("pf_maxdepth", pf_maxdepth, SETTING_NUMBER, SLE_UINT8, 0, SL_MAX_VERSION, 48, 4, 255, 0, nullptr),
	SDT_PATCH("npf_max_search_nodes", npf_max_search_nodes, SETTING_NUMBER, SLE_UINT32, 0, SL_MAX_VERSION, 10000, 500, 100000, 0, nullptr),
	SDT_PATCH("npf_rail_firstred_penalty", npf_rail_firstred_penalty, SETTING_NUMBER, SLE_UINT32, 0, SL_MAX_VERSION, 1000, 0, 100000, 0, nullptr),
	SDT_PATCH("npf_rail_firstred_exit_penalty", npf_rail_firstred_exit_penalty, SETTING_NUMBER, SLE_UINT32, 0, SL_MAX_VERSION, 10000, 0, 100000, 0, nullptr),
	SDT_PATCH("npf_rail_lastred_penalty", npf_rail_lastred_penalty, SETTING_NUMBER, SLE_UINT32, 0, SL_MAX_VERSION, 1000, 0, 100000, 0, nullptr),
	SDT_PATCH("npf_rail_station_penalty", npf_rail_station_penalty, SETTING_NUMBER, SLE_UINT32, 0, SL_MAX_VERSION, 100, 0, 100000, 0, nullptr),
	SDT_PATCH("npf_rail_slope_penalty", npf_rail_slope_penalty, SETTING_NUMBER, SLE_UINT32, 0, SL_MAX_VERSION, 100, 0, 100000, 0, nullptr),
	SDT_PATCH("npf_rail_curve_penalty", npf_rail_curve_penalty, SETTING_NUMBER, SLE_UINT32, 0, SL_MAX_VERSION, 1, 0, 100000, 0, nullptr),
	SDT_PATCH("npf_rail_depot_reverse_penalty", npf_rail_depot_reverse_penalty, SETTING_NUMBER, SLE_UINT32, 0, SL_MAX_VERSION, 5000, 0, 100000, 0, nullptr),
	SDT_PATCH("npf_buoy_penalty", npf_buoy_penalty, SETTING_NUMBER, SLE_UINT32, 0, SL_MAX_VERSION, 200, 0, 100000, 0, nullptr),
	SDT_PATCH("npf_water_curve_penalty", npf_water_curve_penalty, SETTING_NUMBER, SLE_UINT32, 0, SL_MAX_VERSION, 25, 0, 100000, 0, nullptr),
	SDT_PATCH("npf_road_curve_penalty", npf_road_curve_penalty, SETTING_NUMBER, SLE_UINT32, 0, SL_MAX_VERSION, 1, 0, 100000, 0, nullptr),
	SDT_PATCH("npf_crossing_penalty", npf_crossing_penalty, SETTING_NUMBER, SLE_UINT32, 0, SL_MAX_VERSION, 300, 0, 100000, 0, nullptr),
	SDT_PATCH("yapf.disable_node_optimization", yapf.disable_node_optimization, SETTING_BOOL, SLE_BOOL, 28, SL_MAX_VERSION, 0, 0, 1, 0, nullptr),
	SDT_PATCH("yapf.max_search_nodes", yapf.max_search_nodes, SETTING_NUMBER, SLE_UINT32, 28, SL_MAX_VERSION, 10000, 500, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_firstred_twoway_eol", yapf.rail_firstred_twoway_eol, SETTING_BOOL, SLE_BOOL, 28, SL_MAX_VERSION, 1, 0, 1, 0, nullptr),
	SDT_PATCH("yapf.rail_firstred_penalty", yapf.rail_firstred_penalty, SETTING_NUMBER, SLE_UINT32, 28, SL_MAX_VERSION, 1000, 0, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_firstred_exit_penalty", yapf.rail_firstred_exit_penalty, SETTING_NUMBER, SLE_UINT32, 28, SL_MAX_VERSION, 10000, 0, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_lastred_penalty", yapf.rail_lastred_penalty, SETTING_NUMBER, SLE_UINT32, 28, SL_MAX_VERSION, 1000, 0, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_lastred_exit_penalty", yapf.rail_lastred_exit_penalty, SETTING_NUMBER, SLE_UINT32, 28, SL_MAX_VERSION, 10000, 0, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_station_penalty", yapf.rail_station_penalty, SETTING_NUMBER, SLE_UINT32, 28, SL_MAX_VERSION, 3000, 0, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_slope_penalty", yapf.rail_slope_penalty, SETTING_NUMBER, SLE_UINT32, 28, SL_MAX_VERSION, 200, 0, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_curve45_penalty", yapf.rail_curve45_penalty, SETTING_NUMBER, SLE_UINT32, 28, SL_MAX_VERSION, 100, 0, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_curve90_penalty", yapf.rail_curve90_penalty, SETTING_NUMBER, SLE_UINT32, 28, SL_MAX_VERSION, 600, 0, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_depot_reverse_penalty", yapf.rail_depot_reverse_penalty, SETTING_NUMBER, SLE_UINT32, 28, SL_MAX_VERSION, 5000, 0, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_crossing_penalty", yapf.rail_crossing_penalty, SETTING_NUMBER, SLE_UINT32, 28, SL_MAX_VERSION, 300, 0, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_look_ahead_max_signals", yapf.rail_look_ahead_max_signals, SETTING_NUMBER, SLE_UINT32, 28, SL_MAX_VERSION, 10, 1, 100, 0, nullptr),
	SDT_PATCH("yapf.rail_look_ahead_signal_p0", yapf.rail_look_ahead_signal_p0, SETTING_NUMBER, SLE_INT32, 28, SL_MAX_VERSION, 500, -1000000, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_look_ahead_signal_p1", yapf.rail_look_ahead_signal_p1, SETTING_NUMBER, SLE_INT32, 28, SL_MAX_VERSION, -100, -1000000, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_look_ahead_signal_p2", yapf.rail_look_ahead_signal_p2, SETTING_NUMBER, SLE_INT32, 28, SL_MAX_VERSION, 5, -1000000, 1000000, 0, nullptr),
	SDT_PATCH("yapf.rail_longer_platform_penalty", yapf.rail_longer_platform_penalty, SETTING_NUMBER, SLE_UINT32, 33, SL_MAX_VERSION, 800, 0, 20000, 0, nullptr),
	SDT_PATCH("yapf.rail_longer_platform_per_tile_penalty", yapf.rail_longer_platform_per_tile_penalty, SETTING_NUMBER, SLE_UINT32, 33, SL_MAX_VERSION, 0, 0, 20000, 0, nullptr),
	SDT_PATCH("yapf.rail_shorter_platform_penalty", yapf.rail_shorter_platform_penalty, SETTING_NUMBER, SLE_UINT32, 33, SL_MAX_VERSION, 4000, 0, 20000, 0, nullptr),
	SDT_PATCH("yapf.rail_shorter_platform_per_tile_penalty", yapf.rail_shorter_platform_per_tile_penalty, SETTING_NUMBER, SLE_UINT32, 33, SL_MAX_VERSION, 0, 0, 20000, 0, nullptr),
	SDT_PATCH("yapf.road_slope_penalty", yapf.road_slope_penalty, SETTING_NUMBER, SLE_UINT32, 33, SL_MAX_VERSION, 200, 0, 1000000, 0, nullptr),
	SDT_PATCH("yapf.road_curve_penalty", yapf.road_curve_penalty, SETTING_NUMBER, SLE_UINT32, 33, SL_MAX_VERSION, 100, 0, 1000000, 0, nullptr),
	SDT_PATCH("yapf.road_crossing_penalty", yapf.road_crossing_penalty, SETTING_NUMBER, SLE_UINT32, 33, SL_MAX_VERSION, 300, 0, 1000000, 0, nullptr),
	SDT_PATCH("land_generator", land_generator, SETTING_NUMBER, SLE_UINT8, 30, SL_MAX_VERSION, 1, 0, 1, SETTING_VALUE_TEXTS, nullptr),
	SDT_PATCHC("oil_refinery_limit", oil_refinery_limit, SETTING_NUMBER, SLE_UINT8, 30, SL_MAX_VERSION, 16, 12, 48, 0, nullptr, STR_BB5B_PATCH_OIL_REFINERY_LIMIT),
	SDT_PATCH("tgen_smoothness", tgen_smoothness, SETTING_NUMBER, SLE_UINT8, 30, SL_MAX_VERSION, 1, 0, 3, SETTING_VALUE_TEXTS, nullptr),
	SDT_PATCH("generation_seed", generation_seed, SETTING_NUMBER, SLE_UINT32, 30, SL_MAX_VERSION, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0, nullptr),
	SDT_PATCH("tree_placer", tree_placer, SETTING_NUMBER, SLE_UINT8, 30, SL_MAX_VERSION, 2, 0, 2, SETTING_VALUE_TEXTS, nullptr),
	SDT_PATCH("heightmap_rotation", heightmap_rotation, SETTING_NUMBER, SLE_UINT8 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 0, 0, 1, SETTING_VALUE_TEXTS, nullptr),
	SDT_PATCH("se_flat_world_height", se_flat_world_height, SETTING_NUMBER, SLE_UINT8 | CONV_NOT_SAVED | CONV_LOCAL_ONLY, 0, SL_MAX_VERSION, 0, 0, 15, 0, nullptr),
	SDT_END(),
};

// Number of real patches, without the closing entry. Valid indices run from 0 to
// PATCH_SETTINGS_COUNT - 1, that is 0 to 131; the element at index 132 is the terminator with its
// null key and no field behind it, so an index has to be compared with < and not with <=. The
// value is worked out from the array itself and follows the table by itself when entries come or
// go. It has to be defined here, below the table, because lengthof needs the complete array and
// not just a pointer to its first element.
const uint PATCH_SETTINGS_COUNT = lengthof(_patch_settings_table) - 1;
// Stops the build when an entry is added or removed without this number being changed as well,
// which makes such a step a deliberate one. The array has 133 elements, and one of them is the
// terminator. The 132 entries match the fields one to one: 105 direct members of PatchSettings and
// 27 in its YapfConfig. A new field thus needs a new table line and 133 here; a field without a
// line would have no key, default or range. Only the number is checked, so an entry moved to
// another position, or one replaced by another, goes unnoticed.
static_assert(lengthof(_patch_settings_table) - 1 == 132);

// Describes one member of CurrencyEntry, again with MISC added so that the custom currency stays
// out of savegames. Step, flags, caption and attached function are unused. The separator is
// spelled out by hand in the table because it combines a string in the file with a single
// character in memory: SLE_FILE_STRING together with SLE_VAR_I8 and a count of 1. The prefix and
// suffix have a count of 16, which must follow the size of those members. The leading space in the
// default suffix " credits" is part of the text and separates it from the amount. The rate starts
// at 1, which leaves 0 outside its range.
#define SDT_CURR(key, member, kind, fdkind, conv, count, def, deftext, min, max) \
	SDT_ENTRY(key, CurrencyEntry, member, kind, fdkind, conv | MISC, count, 0, SL_MAX_VERSION, def, deftext, min, max, 0, nullptr, 0, nullptr)

/*
 * The custom currency. Rate and euro year take the ranges of the currency window, so a value set there
 * survives a restart. The separator is one character: the first byte of the separator field.
 */
const SettingEntry _currency_settings[] = {
	SDT_CURR("rate", rate, SETTING_NUMBER, FD_VALUE, SLE_UINT16, 1, 1, nullptr, 1, 5000),
	SettingEntry{"separator", 0, ".", SETTING_STRING, 0, 0, 0, 0, nullptr, 0, nullptr,
	             SlFieldDesc{FD_STRING, SLE_FILE_STRING | SLE_VAR_I8 | MISC, 1, 0, SL_MAX_VERSION, offsetof(CurrencyEntry, separator), nullptr}},
	SDT_CURR("to_euro", to_euro, SETTING_NUMBER, FD_VALUE, SLE_INT32, 1, 0, nullptr, 0, 5000000),
	SDT_CURR("prefix", prefix, SETTING_STRING, FD_STRING, SLE_STRINGBQUOTE, 16, 0, nullptr, 0, 0),
	SDT_CURR("suffix", suffix, SETTING_STRING, FD_STRING, SLE_STRINGBQUOTE, 16, 0, " credits", 0, 0),
	SDT_END(),
};

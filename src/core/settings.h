/** @file settings.h The game options, the patch settings, the music configuration and the settings of the misc group. */
#ifndef CORE_SETTINGS_H
#define CORE_SETTINGS_H

#include "core/stdafx.h"

/** The 18 difficulty values, in their fixed order (they are also stored and edited as one array). */
struct GameDifficulty {
	int32 max_no_competitors;      ///< 0: maximum number of computer competitors
	int32 competitor_start_time;   ///< 1: delay before computer competitors start
	int32 number_towns;            ///< 2: number of towns
	int32 number_industries;       ///< 3: number of industries
	int32 max_loan;                ///< 4: maximum initial loan, in thousands
	int32 initial_interest;        ///< 5: initial interest rate
	int32 vehicle_costs;           ///< 6: vehicle running costs
	int32 competitor_speed;        ///< 7: construction speed of computer competitors
	int32 competitor_intelligence; ///< 8: stored and saved, read nowhere
	int32 vehicle_breakdowns;      ///< 9: vehicle breakdowns
	int32 subsidy_multiplier;      ///< 10: subsidy multiplier
	int32 construction_cost;       ///< 11: construction costs
	int32 terrain_type;            ///< 12: terrain type
	int32 quantity_sea_lakes;      ///< 13: quantity of sea and lakes
	int32 economy;                 ///< 14: economy fluctuations
	int32 line_reverse_mode;       ///< 15: train reversing
	int32 disasters;               ///< 16: disasters
	int32 town_council_tolerance;  ///< 17: town council tolerance

	/** Difficulty value number i (0..17). */
	int32 &operator[](uint i);
	const int32 &operator[](uint i) const;
};

static constexpr uint GAME_DIFFICULTY_NUM = 18;

/** The generation_seed value that asks for a new random seed. */
static constexpr uint32 GENERATE_NEW_SEED = 0xFFFFFFFF;

/** The climates (the landscape option). */
enum LandscapeType : uint8 {
	LT_TEMPERATE = 0,
	LT_ARCTIC = 1,
	LT_TROPIC = 2,
	LT_TOYLAND = 3,
};

/** Game options: of the running game (`_opt`) and for new games (`_newgame_options`). */
struct GameOptions {
	GameDifficulty diff; ///< the 18 difficulty values
	uint8 diff_level;    ///< 0-2 presets, 3 custom (9 in a fresh configuration: not yet chosen)
	uint8 currency;      ///< index into the currency table, 27 = custom
	uint8 units;         ///< 0 imperial, 1 metric, 2 SI
	uint8 town_name;     ///< town-name generator 0-20
	uint8 landscape;     ///< climate 0-3
	uint8 snow_line;     ///< snow line height
	uint8 autosave;      ///< 0 off, 1 monthly, 2 quarterly, 3 half-yearly, 4 yearly
	uint8 road_side;     ///< 0 left, 1 right
};
static_assert(sizeof(GameOptions) == 80, "the game options are copied and saved as 80 bytes");

/** Settings of the rail, road and water pathfinder, kept together (the ini group yapf). */
struct YapfConfig {
	bool ship_use_yapf;
	bool road_use_yapf;
	bool rail_use_yapf;
	bool disable_node_optimization;
	uint32 max_search_nodes;
	bool rail_firstred_twoway_eol;
	uint32 rail_firstred_penalty;
	uint32 rail_firstred_exit_penalty;
	uint32 rail_lastred_penalty;
	uint32 rail_lastred_exit_penalty;
	uint32 rail_station_penalty;
	uint32 rail_slope_penalty;
	uint32 rail_curve45_penalty;
	uint32 rail_curve90_penalty;
	uint32 rail_depot_reverse_penalty;
	uint32 rail_crossing_penalty;
	uint32 rail_look_ahead_max_signals;
	int32 rail_look_ahead_signal_p0;
	int32 rail_look_ahead_signal_p1;
	int32 rail_look_ahead_signal_p2;
	uint32 rail_longer_platform_penalty;
	uint32 rail_longer_platform_per_tile_penalty;
	uint32 rail_shorter_platform_penalty;
	uint32 rail_shorter_platform_per_tile_penalty;
	uint32 road_slope_penalty;
	uint32 road_curve_penalty;
	uint32 road_crossing_penalty;
};

/** Patch settings: of the running game (`_patch_settings`) and for new games (`_newgame_patch_settings`). */
struct PatchSettings {
	bool vehicle_speed;
	bool status_long_date;
	bool show_finances;
	bool autoscroll;
	bool reverse_scroll;
	bool measure_tooltip;
	uint8 errmsg_duration;
	uint8 toolbar_pos;
	uint8 window_snap_radius;
	bool invisible_trees;
	bool population_in_label;
	uint8 map_x;
	uint8 map_y;
	bool link_terraform_toolbar;
	uint8 liveries;
	bool prefer_teamchat;
	bool build_on_slopes;
	bool extra_dynamite;
	bool longbridges;
	bool signal_side;
	bool always_small_airport;
	uint8 drag_signals_density;
	bool realistic_acceleration;
	bool forbid_90_deg;
	bool mammoth_trains;
	bool gotodepot;
	bool roadveh_queue;
	bool new_pathfinding_all;
	bool train_income_warn;
	uint8 order_review_system;
	bool never_expire_vehicles;
	bool lost_train_warn;
	bool autorenew;
	int16 autorenew_months;
	uint32 autorenew_money;
	uint16 max_trains;
	uint16 max_roadveh;
	uint16 max_aircraft;
	uint16 max_ships;
	bool servint_ispercent;
	uint16 servint_trains;
	uint16 servint_roadveh;
	uint16 servint_ships;
	uint16 servint_aircraft;
	bool no_servicing_if_no_breakdowns;
	bool wagon_speed_limits;
	bool disable_elrails;
	uint8 freight_trains;
	bool join_stations;
	bool full_load_any;
	bool improved_load;
	bool selectgoods;
	bool new_nonstop;
	bool nonuniform_stations;
	uint8 station_spread;
	bool serviceathelipad;
	bool modified_catchment;
	bool gradual_loading;
	bool inflation;
	bool build_rawmaterial_ind;
	bool multiple_industry_per_town;
	bool same_industry_close;
	bool bribe;
	uint8 snow_line_height;
	int32 colored_news_year;
	int32 starting_year;
	int32 ending_year;
	bool smooth_economy;
	bool allow_shares;
	bool ainew_active;
	bool ai_in_multiplayer;
	bool ai_disable_veh_train;
	bool ai_disable_veh_roadveh;
	bool ai_disable_veh_aircraft;
	bool ai_disable_veh_ship;
	bool keep_all_autosave;
	bool autosave_on_exit;
	uint8 max_num_autosaves;
	bool bridge_pillars;
	uint8 extend_vehicle_life;
	bool auto_euro;
	uint8 dist_local_authority;
	uint8 wait_oneway_signal;
	uint8 wait_twoway_signal;
	uint16 pf_maxlength;
	uint8 pf_maxdepth;
	uint32 npf_max_search_nodes;
	uint32 npf_rail_firstred_penalty;
	uint32 npf_rail_firstred_exit_penalty;
	uint32 npf_rail_lastred_penalty;
	uint32 npf_rail_station_penalty;
	uint32 npf_rail_slope_penalty;
	uint32 npf_rail_curve_penalty;
	uint32 npf_rail_depot_reverse_penalty;
	uint32 npf_buoy_penalty;
	uint32 npf_water_curve_penalty;
	uint32 npf_road_curve_penalty;
	uint32 npf_crossing_penalty;
	YapfConfig yapf;
	uint8 land_generator;
	uint8 oil_refinery_limit;
	uint8 tgen_smoothness;
	uint32 generation_seed; ///< GENERATE_NEW_SEED: a new random seed for every world
	uint8 tree_placer;
	uint8 heightmap_rotation;
	uint8 se_flat_world_height;
};

/** The music configuration (the ini group music). */
struct MusicConfig {
	uint8 playlist;     ///< 0-5
	uint8 music_vol;    ///< 0-127
	uint8 effect_vol;   ///< 0-127
	uint8 custom_1[33]; ///< zero-terminated list of track numbers
	uint8 custom_2[33];
	bool playing;
	bool shuffle;
	char extmidi[80]; ///< the external MIDI player
};

extern GameOptions _opt;             ///< options of the running game
extern GameOptions _newgame_options; ///< options for new games, filled from the configuration file
extern GameOptions *_opt_ptr;        ///< the options in force: `_newgame_options` on the title screen, else `_opt`
extern PatchSettings _patch_settings;         ///< patch settings of the running game
extern PatchSettings _newgame_patch_settings; ///< patch settings for new games, filled from the configuration file
extern MusicConfig _music_config;

/* The settings of the misc group of the configuration file. */
extern uint8 _display_opt;            ///< display options (bits SHOW_TOWN_NAMES 0 ... WAYPOINTS 6)
extern uint32 _news_display_opt;      ///< 2 bits per news topic: 0 off, 1 summary, 2 full
extern bool _news_ticker_sound;       ///< the news ticker clicks
extern bool _fullscreen;              ///< full screen requested
extern char _ini_videodriver[32];     ///< configured video driver name (read, never written back)
extern char _ini_musicdriver[32];     ///< configured music driver name (read, never written back)
extern char _ini_sounddriver[32];     ///< configured sound driver name (read, never written back)
extern char _config_language_file[64];  ///< configured language pack file name
extern uint16 _cur_resolution[2];       ///< configured game resolution: width, height
extern char _screenshot_format_name[8]; ///< extension of the screenshot format
extern char _savegame_format[8];        ///< name of the savegame writing format ("" = the default)
extern bool _rightclick_emulate;        ///< ctrl + click acts as a right click

/* Configuration file: read once at start-up, written back at every exit. */
void LoadFromConfig(const char *path); ///< reads the configuration file (a missing file gives the defaults)
void SaveToConfig(const char *path);   ///< rewrites the configuration file, keeping the player's text
void SanitizeLoadedConfig();           ///< fix-ups after reading the configuration

void ApplyNewGamePatches();
bool ChangePatchSetting(uint index, PatchSettings *record, int32 value);
int32 CmdSetPatchValue(uint32 tile, uint32 flags, uint32 p1, uint32 p2); ///< handler of CMD_SET_PATCH_VALUE
void PrintPatchSetting(const char *name);
/** Changes a patch from the console; false when the change was refused. */
bool SetPatchSettingByName(const char *name, int32 value);

/** Sets the difficulty level (0-2 presets, 3 custom); a preset level replaces the 18 values by its row. */
void SetDifficultyLevel(int level, GameOptions *options);

/** Range, step and string base of one difficulty value. */
struct DifficultyLimit {
	int32 min;
	int32 max;
	int32 step;
	uint16 str; ///< first value-name string, 0 when the number itself is shown
};
extern const DifficultyLimit _difficulty_limits[GAME_DIFFICULTY_NUM];
extern const int32 _difficulty_presets[3][GAME_DIFFICULTY_NUM];
static constexpr uint32 DIFFICULTY_LOCKED_IN_GAME = 0x383E; ///< rows that cannot change in a running game

/** Clamps every value of an options record into its range (after the configuration or a savegame was read). */
void ClampGameOptions(GameOptions *options);

/* Savegame chunks OPTS and PATS. */
void SaveOptionsChunk();
void LoadOptionsChunk();
void SavePatchesChunk();
void LoadPatchesChunk();

#endif /* CORE_SETTINGS_H */

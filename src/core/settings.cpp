/** @file settings.cpp The settings records, the difficulty presets and the procedures that change settings. */
#include "core/settings.h"

#include <cstring>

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
uint16 _cur_resolution[2];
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
	{0, 7, 1, 0},          {0, 3, 1, 0x6834},   {0, 2, 1, 0x6819}, {0, 3, 1, 0x6818}, {100, 500, 50, 0x680A}, {2, 4, 1, 0},
	{0, 2, 1, 0x6824},     {0, 4, 1, 0x681E},   {0, 2, 1, 0x6824}, {0, 2, 1, 0x6827}, {0, 3, 1, 0x682A},     {0, 2, 1, 0x6824},
	{0, 3, 1, 0x682E},     {0, 3, 1, 0x6823},   {0, 1, 1, 0x6832}, {0, 1, 1, 0x6838}, {0, 1, 1, 0x683A},     {0, 2, 1, 0x683D},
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

void ClampGameOptions(GameOptions *options)
{
	for (uint i = 0; i < GAME_DIFFICULTY_NUM; i++) {
		const DifficultyLimit &l = _difficulty_limits[i];
		int32 &v = options->diff[i];
		if (v < l.min) v = l.min;
		if (v > l.max) v = l.max;
	}
}

/* Until the settings tables are in, reading and writing the configuration keep the records as they are. */
void LoadFromConfig(const char *) {}
void SaveToConfig(const char *) {}
void SanitizeLoadedConfig() {}

// Stand-in: the settings module will change a patch setting of the running game by its index.
int32 CmdSetPatchValue(uint32, uint32, uint32, uint32) { return (int32)0x80000000u; }

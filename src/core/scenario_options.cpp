/**
 * @file scenario_options.cpp The whole-game runner's options directive (corvane-scenario only).
 *
 *     options      the running game's options, then those for new games, one line each:
 *                  options running: level=L diff=v0,...,v17 currency=C units=U town_name=T landscape=K snow_line=S
 *                  autosave=A road_side=R
 */
#include "core/scenario_options.h"

#include "core/console.h"
#include "core/settings.h"

#include <string>

namespace {

void PrintOptions(const char *which, const GameOptions &o)
{
	std::string diff;
	for (uint i = 0; i < GAME_DIFFICULTY_NUM; i++) {
		if (i != 0) diff += ',';
		diff += std::to_string(o.diff[i]);
	}
	IConsoleWriteLineF(ICOLOUR_DEFAULT,
	                   "options %s: level=%u diff=%s currency=%u units=%u town_name=%u landscape=%u snow_line=%u autosave=%u road_side=%u",
	                   which, o.diff_level, diff.c_str(), o.currency, o.units, o.town_name, o.landscape, o.snow_line, o.autosave,
	                   o.road_side);
}

bool ConOptions(uint8 argc, char *[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Print the running game's options and those for new games. Usage: 'options'");
		return true;
	}
	PrintOptions("running", _opt);
	PrintOptions("newgame", _newgame_options);
	return true;
}

} // namespace

void RegisterOptionsDirectives()
{
	static bool registered = false;
	if (registered) return;
	registered = true;
	IConsoleAddCommand("options", ConOptions);
}

/**
 * @file scenario_ai_turns.cpp The whole-game runner's hold on the computer players' turns (corvane-scenario only).
 *
 *     ai_turns hold   computer companies take no turns from the next tick on: they neither build, borrow nor sell,
 *                     while the economy, their books and their bankruptcy go on as in a game whose computer players
 *                     are switched off; "ai_turns: held"
 *     ai_turns run    their turns go on where they stopped; "ai_turns: running"
 *     ai_turns        "ai_turns: held" or "ai_turns: running"
 *
 * A new game starts the computer players afresh, so a hold lasts until the world is reset.
 */
#include "core/scenario_ai_turns.h"

#include "ai/ai.h"
#include "core/console.h"

#include <cstring>

namespace {

void PrintTurns()
{
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "ai_turns: %s", _ai_loop.enabled ? "running" : "held");
}

bool ConAiTurns(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Hold or run the computer companies' turns. Usage: 'ai_turns [hold|run]'");
		return true;
	}
	if (argc == 2 && strcmp(argv[1], "hold") == 0) {
		_ai_loop.enabled = 0;
	} else if (argc == 2 && strcmp(argv[1], "run") == 0) {
		_ai_loop.enabled = 1;
	} else if (argc != 1) {
		IConsoleReportError("ai_turns: usage: ai_turns [hold|run]");
		return true;
	}
	PrintTurns();
	return true;
}

} // namespace

void RegisterAiTurnsDirective()
{
	static bool registered = false;
	if (registered) return;
	registered = true;
	IConsoleAddCommand("ai_turns", ConAiTurns);
}

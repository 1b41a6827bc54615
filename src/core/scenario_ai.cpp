/**
 * @file scenario_ai.cpp The whole-game runner's computer-player directive (corvane-scenario only).
 *
 *     ai C    the working record of company C's computer player, in the form of the player that runs it:
 *             "ai C: player=default state=S step_count=N build_turns=N mode=M kinds_built=K build_count=N vehicle_count=N
 *             load_count=N cur_vehicle=V|none", "ai C: player=second ...", or "ai C: none" for no computer company
 */
#include "core/scenario_ai.h"

#include "core/console.h"
#include "core/player.h"
#include "core/settings.h"
#include "vehicle/vehicle.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

void PrintDefaultRecord(uint c, const AiDefaultState &ai)
{
	std::string vehicle = ai.cur_vehicle == nullptr ? "none" : std::to_string(ai.cur_vehicle->index);
	IConsoleWriteLineF(ICOLOUR_DEFAULT,
	                   "ai %u: player=default state=%u step_count=%u build_turns=%d mode=%d kinds_built=%u build_count=%u "
	                   "vehicle_count=%u load_count=%u cur_vehicle=%s",
	                   c, ai.state, ai.step_count, ai.build_turns, ai.mode, ai.kinds_built, ai.build_count, ai.vehicle_count, ai.load_count,
	                   vehicle.c_str());
}

void PrintSecondRecord(uint c, const AiNewState &ai)
{
	IConsoleWriteLineF(ICOLOUR_DEFAULT,
	                   "ai %u: player=second state=%u plan=%u wait=%u tries=%d kind=%u route_length=%d build_position=%d bought=%u", c,
	                   ai.state, ai.plan, ai.wait, ai.tries, ai.kind, ai.request.route_length, ai.request.build_position, ai.bought);
}

bool ConAi(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Show a computer company's working record. Usage: 'ai <company>'");
		return true;
	}
	char *end = nullptr;
	errno = 0;
	unsigned long c = argc == 2 ? strtoul(argv[1], &end, 0) : 0;
	if (argc != 2 || end == argv[1] || *end != '\0' || errno != 0 || c >= MAX_PLAYERS) {
		IConsoleReportError("ai: usage: ai <company 0-7>");
		return true;
	}
	const PlayerRecord &p = _players[c];
	if (!p.active || !p.computer) {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "ai %lu: none", c);
	} else if (_patch_settings.ainew_active) {
		PrintSecondRecord((uint)c, p.ainew);
	} else {
		PrintDefaultRecord((uint)c, p.aidefault);
	}
	return true;
}

} // namespace

void RegisterAiDirectives()
{
	static bool registered = false;
	if (registered) return;
	registered = true;
	IConsoleAddCommand("ai", ConAi);
}

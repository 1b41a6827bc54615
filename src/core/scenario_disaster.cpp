/**
 * @file scenario_disaster.cpp The whole-game runner's disaster directive (corvane-scenario only).
 *
 *     disaster KIND   runs the start procedure of disaster kind 0-7 at once, whatever the year, the difficulty and the
 *                     countdown say: "disaster K: started", or "disaster K: nothing to strike" when it made nothing
 */
#include "core/scenario_disaster.h"

#include "core/console.h"
#include "vehicle/disaster.h"

#include <cstdlib>

namespace {

bool ConDisaster(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Start a disaster of a kind 0-7 now. Usage: 'disaster <kind>'");
		return true;
	}
	if (argc != 2) return false;
	char *end = nullptr;
	unsigned long kind = strtoul(argv[1], &end, 10);
	if (end == argv[1] || *end != '\0' || kind >= CALAMITY_KIND_COUNT) {
		IConsoleReportError("disaster: the kind must be a number from 0 to 7");
		return true;
	}
	const bool started = StartDisasterOfKind((uint)kind);
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "disaster %lu: %s", kind, started ? "started" : "nothing to strike");
	return true;
}

} // namespace

void RegisterDisasterDirectives()
{
	static bool registered = false;
	if (registered) return;
	registered = true;
	IConsoleAddCommand("disaster", ConDisaster);
}

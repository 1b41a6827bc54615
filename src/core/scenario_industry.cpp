/**
 * @file scenario_industry.cpp The whole-game runner's industry directives (corvane-scenario only).
 *
 *     industry I   one industry record (255 stands for no cargo), or "industry I: none"
 *     industries   the record of every industry in use, then their count
 */
#include "core/scenario_industry.h"

#include "core/console.h"
#include "economy/industry.h"
#include "economy/town.h"

#include <cstdlib>

namespace {

// Adds two console commands that print industry records as text. Both go through PrintIndustry, so
// a record looks the same whether asked for alone or in the full list. RegisterIndustryDirectives
// hooks them into the console and may be called repeatedly.
void PrintIndustry(uint index)
{
	const Industry *i = GetIndustry(index);
	// A missing record and an unused slot print the same line.
	if (i == nullptr || !IsValidIndustry(i)) {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "industry %u: none", index);
		return;
	}
	// A town of -1 means the record has none. The month and last pairs are produced/transported,
	// one pair for each produced cargo.
	IConsoleWriteLineF(ICOLOUR_DEFAULT,
	                   "industry %u: type=%u base=%u,%u size=%u,%u town=%d level=%u rate=%u,%u waiting=%u,%u produced=%u,%u "
	                   "accepts=%u,%u,%u month=%u/%u,%u/%u last=%u/%u,%u/%u share=%u,%u year=%d",
	                   index, i->type, TileX(i->xy), TileY(i->xy), i->width, i->height, i->town != nullptr ? (int)i->town->index : -1,
	                   i->prod_level, i->production_rate[0], i->production_rate[1], i->cargo_waiting[0], i->cargo_waiting[1],
	                   i->produced_cargo[0], i->produced_cargo[1], i->accepts_cargo[0], i->accepts_cargo[1], i->accepts_cargo[2],
	                   i->this_month_production[0], i->this_month_transported[0], i->this_month_production[1],
	                   i->this_month_transported[1], i->last_month_production[0], i->last_month_transported[0],
	                   i->last_month_production[1], i->last_month_transported[1], i->last_month_pct_transported[0],
	                   i->last_month_pct_transported[1], i->last_prod_year);
}

bool ConIndustry(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Print an industry record. Usage: 'industry <index>'");
		return true;
	}
	char *end = nullptr;
	// Base 0 also takes hexadecimal and octal: "0x10" is 16 and "010" is 8.
	unsigned long index = argc == 2 ? std::strtoul(argv[1], &end, 0) : 0;
	// The argc test comes first because end is still null without an argument. A negative number
	// wraps to a huge value and fails the limit.
	if (argc != 2 || *argv[1] == '\0' || *end != '\0' || index > 0xFFFFul) {
		IConsoleShowHelpLine("industry: usage 'industry <index>'");
		return false;
	}
	PrintIndustry((uint)index);
	return true;
}

bool ConIndustries(uint8 argc, char *[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Print every industry. Usage: 'industries'");
		return true;
	}
	uint count = 0;
	for (uint n = 0; n < GetIndustryPoolSize(); n++) {
		// Unused slots are skipped, so the count covers only industries in use.
		if (!IsValidIndustry(GetIndustry(n))) continue;
		PrintIndustry(n);
		count++;
	}
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "industries: %u", count);
	return true;
}

} // namespace

void RegisterIndustryDirectives()
{
	// BeforeFrame calls this before every frame; the flag lets only the first call add the
	// commands.
	static bool registered = false;
	if (registered) return;
	registered = true;
	IConsoleAddCommand("industry", ConIndustry);
	IConsoleAddCommand("industries", ConIndustries);
}

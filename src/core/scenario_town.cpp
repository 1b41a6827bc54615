/**
 * @file scenario_town.cpp The whole-game runner's town directives (corvane-scenario only).
 *
 *     towns             "towns: count=N population=P", then the "town" line of every town in use
 *     town T            the town's record: "town T: xy=X,Y name="NAME" string=0x.. seed=0x.. inhabitants=N ...", or
 *                       "town T: none"
 *     townname S SEED   the name style S makes of the seed: "townname S SEED: "NAME""
 */
#include "core/scenario_town.h"

#include "core/console.h"
#include "economy/town.h"
#include "strings/strings.h"
#include "table/strings.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// Prints town records and generated town names for scripts, with names quoted and arrays joined by
// commas so that a line can be split reliably. ConTowns walks the town pool and ConTown takes one
// index, but both print through PrintTown, so a town's line has the same form either way.
// ConTownName needs no town: it builds a name straight from a style and a seed. Numbers from the
// script pass through ParseUnsigned first, and a handler called with argc 0 just shows its help.
bool ParseUnsigned(const char *text, uint32 *out)
{
	char *end = nullptr;
	// strtoul sets errno on overflow but does not clear it on success, so an old value would make
	// a good number fail.
	errno = 0;
	unsigned long v = strtoul(text, &end, 0);
	// end == text catches text without a number, *end catches trailing characters as in "12x", and
	// errno catches overflow. The last test matters where unsigned long is wider than 32 bits.
	if (end == text || *end != '\0' || errno != 0 || v > 0xFFFFFFFFul) return false;
	*out = (uint32)v;
	return true;
}

/** The text in double quotes, with quotes and backslashes escaped. */
std::string Quoted(const char *text)
{
	std::string out = "\"";
	for (const char *p = text; *p != '\0'; p++) {
		// The backslash goes in front of the character, so A"B comes out as "A\"B" and a reader
		// can tell the closing quote from one in the name.
		if (*p == '"' || *p == '\\') out += '\\';
		out += *p;
	}
	return out + "\"";
}

// N comes from the array's own type, so the printed count follows the field's declaration. Values
// 1, 2, 3 give "1,2,3" with no comma at the end, and negative values keep their sign.
template <typename T, size_t N> std::string JoinNumbers(const T (&values)[N])
{
	std::string out;
	for (size_t i = 0; i < N; i++) {
		if (i != 0) out += ',';
		out += std::to_string((long long)values[i]);
	}
	return out;
}

void PrintTown(uint index)
{
	// ConTown passes on whatever number the script gave, so the reads below depend on this null
	// test.
	const Town *t = GetTownIfValid(index);
	if (t == nullptr) {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "town %u: none", index);
		return;
	}
	char name[128];
	// The string takes the town's index from parameter 0, so it has to be set before GetString
	// runs.
	SetDParam(0, t->index);
	GetString(name, STR_2060_A_TOWN_S_CURRENT, lastof(name));
	IConsoleWriteLineF(ICOLOUR_DEFAULT,
	                   "town %u: xy=%u,%u name=%s string=0x%04X seed=0x%08X inhabitants=%u houses=%u flags=0x%02X zones=%s "
	                   "interval=%u countdown=%u renewal=%u funding=%u roadworks=%u exclusive=%u,%u statues=0x%02X rated=0x%02X "
	                   "ratings=%s unwelcome=%s passengers=%u,%u,%u,%u mail=%u,%u,%u,%u shares=%u,%u food=%u,%u water=%u,%u",
	                   index, TileX(t->xy), TileY(t->xy), Quoted(name).c_str(), t->name_string, t->townnameparts, t->inhabitants,
	                   t->house_count, t->town_flags, JoinNumbers(t->zone_radius_sq).c_str(), t->growth_interval, t->growth_countdown,
	                   t->renewal_countdown, t->funding_months, t->road_works_months, t->exclusive_company, t->exclusive_months,
	                   t->statue_companies, t->rated_companies, JoinNumbers(t->company_rating).c_str(),
	                   JoinNumbers(t->unwelcome_months).c_str(), t->passengers_last_month, t->passengers_moved_last_month,
	                   t->passengers_this_month, t->passengers_moved_this_month, t->mail_last_month, t->mail_moved_last_month,
	                   t->mail_this_month, t->mail_moved_this_month, t->passengers_moved_share, t->mail_moved_share, t->food_last_month,
	                   t->food_this_month, t->water_last_month, t->water_this_month);
}

bool ConTowns(uint8 argc, char *[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("List the towns with their records. Usage: 'towns'");
		return true;
	}
	if (argc != 1) return false;
	// The count is the game's own running total, while the lines below come from a walk over the
	// pool.
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "towns: count=%u population=%u", _town_count, SumTownPopulations());
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		// Free slots are skipped here because PrintTown would print a "none" line for them.
		if (GetTownIfValid(i) != nullptr) PrintTown(i);
	}
	return true;
}

bool ConTown(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Show a town's record. Usage: 'town <index>'");
		return true;
	}
	uint32 index;
	if (argc != 2 || !ParseUnsigned(argv[1], &index)) {
		IConsoleReportError("town: usage: town <index>");
		return true;
	}
	PrintTown(index);
	return true;
}

bool ConTownName(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("The name a town-name style makes of a seed. Usage: 'townname <style> <seed>'");
		return true;
	}
	uint32 style, seed;
	// The tests run left to right, so style is compared after it has been parsed, and a style out
	// of range never reaches the name generator.
	if (argc != 3 || !ParseUnsigned(argv[1], &style) || !ParseUnsigned(argv[2], &seed) || style >= NUM_TOWN_NAME_GENERATORS) {
		IConsoleReportError("townname: usage: townname <style 0-20> <seed>");
		return true;
	}
	char name[512];
	BuildGeneratedTownName(name, style, seed, lastof(name));
	// Style and seed are repeated in decimal however they were written: seed 0x10 prints as 16.
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "townname %u %u: %s", style, seed, Quoted(name).c_str());
	return true;
}

} // namespace

void RegisterTownDirectives()
{
	// Keeps a second call from adding the three names again.
	static bool registered = false;
	if (registered) return;
	registered = true;
	IConsoleAddCommand("towns", ConTowns);
	IConsoleAddCommand("town", ConTown);
	IConsoleAddCommand("townname", ConTownName);
}

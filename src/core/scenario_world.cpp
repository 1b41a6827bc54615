/**
 * @file scenario_world.cpp The whole-game runner's world-access directives: console commands that issue a command as a
 * window does and print what a tile, the game or a vehicle holds, one parseable line each.
 *
 *     do [company C] COMMAND TILE [P1 [P2 ["TEXT"]]]   command by name (with or without CMD_, +KEEP, +NOWATER) or number
 *     tile X Y                                          the bytes of a tile
 *     state                                             date, mode, companies, record counts, tile counts
 *     vehicle V                                         a vehicle record
 *     follow V|none                                     the main view follows a vehicle or stops
 *     flatgame SEED                                     a new game on flat grass
 *
 * Numbers are decimal, 0x hexadecimal, negative (two's complement) or X,Y (a tile index).
 */
#include "core/scenario_world.h"
#include "core/scenario_vehicles.h"

#include "core/command.h"
#include "core/console.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "strings/strings.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/signs.h"
#include "world/station.h"
#include "world/waypoint.h"
#include "worldgen/genworld.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Lets a script issue game commands, inspect the result and set up a bare test map. ConDo resolves
// a command through ParseCommand, puts WatchHandler in its slot of the command table while
// DoCommandP runs, then prints the cost or the error text. The _watched_ variables carry the
// result between the two, so one command is watched at a time. ConTile, ConState and ConVehicle
// report without changing the game, ConFollow steers the main view, and ConFlatGame replaces the
// running game. RegisterWorldDirectives adds them to the console, where argc 0 means a request for
// help.
struct CommandName {
	uint id;
	const char *name;
};

// Read in both directions: ParseCommand looks up an id by name, CommandNameOf a name by id. Names
// must be in upper case and without CMD_, because ParseCommand brings its input to that form
// before comparing. A command not listed can still be given by number, and is then reported by
// number.
const CommandName _command_names[] = {
    {CMD_LAY_RAIL_LINE, "LAY_RAIL_LINE"},
    {CMD_LIFT_RAIL_LINE, "LIFT_RAIL_LINE"},
    {CMD_LAY_RAIL_PIECE, "LAY_RAIL_PIECE"},
    {CMD_LIFT_RAIL_PIECE, "LIFT_RAIL_PIECE"},
    {CMD_DEMOLISH_TILE, "DEMOLISH_TILE"},
    {CMD_CONSTRUCT_BRIDGE, "CONSTRUCT_BRIDGE"},
    {CMD_CONSTRUCT_RAIL_STATION, "CONSTRUCT_RAIL_STATION"},
    {CMD_CONSTRUCT_RAIL_DEPOT, "CONSTRUCT_RAIL_DEPOT"},
    {CMD_PLACE_SIGNAL, "PLACE_SIGNAL"},
    {CMD_CLEAR_SIGNAL, "CLEAR_SIGNAL"},
    {CMD_RESHAPE_LAND, "RESHAPE_LAND"},
    {CMD_BUY_LAND, "BUY_LAND"},
    {CMD_SELL_LAND, "SELL_LAND"},
    {CMD_CONSTRUCT_TUNNEL, "CONSTRUCT_TUNNEL"},
    {CMD_SHRINK_RAIL_STATION, "SHRINK_RAIL_STATION"},
    {CMD_CHANGE_RAIL_TYPE, "CHANGE_RAIL_TYPE"},
    {CMD_CONSTRUCT_WAYPOINT, "CONSTRUCT_WAYPOINT"},
    {CMD_SET_WAYPOINT_NAME, "SET_WAYPOINT_NAME"},
    {CMD_DISMANTLE_WAYPOINT, "DISMANTLE_WAYPOINT"},
    {CMD_CONSTRUCT_ROAD_STOP, "CONSTRUCT_ROAD_STOP"},
    {CMD_PAVE_ROAD_LINE, "PAVE_ROAD_LINE"},
    {CMD_DIG_UP_ROAD_LINE, "DIG_UP_ROAD_LINE"},
    {CMD_PAVE_ROAD_PIECE, "PAVE_ROAD_PIECE"},
    {CMD_DIG_UP_ROAD_PIECE, "DIG_UP_ROAD_PIECE"},
    {CMD_CONSTRUCT_ROAD_DEPOT, "CONSTRUCT_ROAD_DEPOT"},
    {CMD_CONSTRUCT_AIRPORT, "CONSTRUCT_AIRPORT"},
    {CMD_CONSTRUCT_DOCK, "CONSTRUCT_DOCK"},
    {CMD_CONSTRUCT_SHIP_DEPOT, "CONSTRUCT_SHIP_DEPOT"},
    {CMD_CONSTRUCT_BUOY, "CONSTRUCT_BUOY"},
    {CMD_PLANT_TREE_AREA, "PLANT_TREE_AREA"},
    {CMD_BUY_RAIL_VEH, "BUY_RAIL_VEH"},
    {CMD_MOVE_RAIL_VEHICLE, "MOVE_RAIL_VEHICLE"},
    {CMD_HALT_RESUME_TRAIN, "HALT_RESUME_TRAIN"},
    {CMD_SELL_OFF_RAIL_VEH, "SELL_OFF_RAIL_VEH"},
    {CMD_HEAD_TRAIN_TO_DEPOT, "HEAD_TRAIN_TO_DEPOT"},
    {CMD_OVERRIDE_TRAIN_SIGNAL, "OVERRIDE_TRAIN_SIGNAL"},
    {CMD_FLIP_TRAIN_DIRECTION, "FLIP_TRAIN_DIRECTION"},
    {CMD_MODIFY_ORDER, "MODIFY_ORDER"},
    {CMD_ADVANCE_ORDER, "ADVANCE_ORDER"},
    {CMD_DELETE_ORDER, "DELETE_ORDER"},
    {CMD_INSERT_ORDER, "INSERT_ORDER"},
    {CMD_SET_SERVICE_INTERVAL, "SET_SERVICE_INTERVAL"},
    {CMD_FOUND_INDUSTRY, "FOUND_INDUSTRY"},
    {CMD_CONSTRUCT_HEADQUARTERS, "CONSTRUCT_HEADQUARTERS"},
    {CMD_CHOOSE_PRESIDENT_FACE, "CHOOSE_PRESIDENT_FACE"},
    {CMD_CHOOSE_COMPANY_COLOUR, "CHOOSE_COMPANY_COLOUR"},
    {CMD_BORROW_MONEY, "BORROW_MONEY"},
    {CMD_REPAY_LOAN, "REPAY_LOAN"},
    {CMD_TAKE_ENGINE_PREVIEW, "TAKE_ENGINE_PREVIEW"},
    {CMD_SET_VEHICLE_NAME, "SET_VEHICLE_NAME"},
    {CMD_SET_ENGINE_NAME, "SET_ENGINE_NAME"},
    {CMD_SET_COMPANY_NAME, "SET_COMPANY_NAME"},
    {CMD_SET_PRESIDENT_NAME, "SET_PRESIDENT_NAME"},
    {CMD_SET_STATION_NAME, "SET_STATION_NAME"},
    {CMD_SELL_OFF_AIRCRAFT, "SELL_OFF_AIRCRAFT"},
    {CMD_HALT_RESUME_AIRCRAFT, "HALT_RESUME_AIRCRAFT"},
    {CMD_BUILD_AIRCRAFT, "BUILD_AIRCRAFT"},
    {CMD_HEAD_AIRCRAFT_TO_HANGAR, "HEAD_AIRCRAFT_TO_HANGAR"},
    {CMD_CHANGE_AIRCRAFT_CARGO, "CHANGE_AIRCRAFT_CARGO"},
    {CMD_PUT_UP_SIGN, "PUT_UP_SIGN"},
    {CMD_SET_SIGN_TEXT, "SET_SIGN_TEXT"},
    {CMD_BUY_ROAD_VEH, "BUY_ROAD_VEH"},
    {CMD_HALT_RESUME_ROAD_VEH, "HALT_RESUME_ROAD_VEH"},
    {CMD_SELL_OFF_ROAD_VEH, "SELL_OFF_ROAD_VEH"},
    {CMD_HEAD_ROAD_VEH_TO_DEPOT, "HEAD_ROAD_VEH_TO_DEPOT"},
    {CMD_U_TURN_ROAD_VEH, "U_TURN_ROAD_VEH"},
    {CMD_CHANGE_ROAD_VEH_CARGO, "CHANGE_ROAD_VEH_CARGO"},
    {CMD_PAUSE_GAME, "PAUSE_GAME"},
    {CMD_ACQUIRE_SHARE, "ACQUIRE_SHARE"},
    {CMD_DIVEST_SHARE, "DIVEST_SHARE"},
    {CMD_TAKE_OVER_COMPANY, "TAKE_OVER_COMPANY"},
    {CMD_FOUND_TOWN, "FOUND_TOWN"},
    {CMD_SET_TOWN_NAME, "SET_TOWN_NAME"},
    {CMD_APPLY_TOWN_ACTION, "APPLY_TOWN_ACTION"},
    {CMD_SWITCH_DRIVING_SIDE, "SWITCH_DRIVING_SIDE"},
    {CMD_SET_DIFFICULTY, "SET_DIFFICULTY"},
    {CMD_HALT_RESUME_SHIP, "HALT_RESUME_SHIP"},
    {CMD_SELL_OFF_SHIP, "SELL_OFF_SHIP"},
    {CMD_BUY_SHIP, "BUY_SHIP"},
    {CMD_HEAD_SHIP_TO_DEPOT, "HEAD_SHIP_TO_DEPOT"},
    {CMD_CHANGE_SHIP_CARGO, "CHANGE_SHIP_CARGO"},
    {CMD_SET_ORDER_REFIT, "SET_ORDER_REFIT"},
    {CMD_COPY_OR_SHARE_ORDERS, "COPY_OR_SHARE_ORDERS"},
    {CMD_DEMOLISH_AREA, "DEMOLISH_AREA"},
    {CMD_CHEAT_ADD_MONEY, "CHEAT_ADD_MONEY"},
    {CMD_DIG_CANAL, "DIG_CANAL"},
    {CMD_MANAGE_COMPANY, "MANAGE_COMPANY"},
    {CMD_FLATTEN_AREA, "FLATTEN_AREA"},
    {CMD_CHANGE_TRAIN_CARGO, "CHANGE_TRAIN_CARGO"},
    {CMD_REINSTATE_ORDER_POSITION, "REINSTATE_ORDER_POSITION"},
    {CMD_CONSTRUCT_LOCK, "CONSTRUCT_LOCK"},
    {CMD_PLACE_SIGNAL_LINE, "PLACE_SIGNAL_LINE"},
    {CMD_CLEAR_SIGNAL_LINE, "CLEAR_SIGNAL_LINE"},
    {CMD_TRANSFER_MONEY, "TRANSFER_MONEY"},
    {CMD_SET_PATCH_VALUE, "SET_PATCH_VALUE"},
    {CMD_SET_RENEW_OPTIONS, "SET_RENEW_OPTIONS"},
    {CMD_DUPLICATE_VEHICLE, "DUPLICATE_VEHICLE"},
    {CMD_HALT_RESUME_MANY, "HALT_RESUME_MANY"},
    {CMD_SELL_OFF_DEPOT_CONTENTS, "SELL_OFF_DEPOT_CONTENTS"},
    {CMD_RENEW_DEPOT_CONTENTS, "RENEW_DEPOT_CONTENTS"},
};

// Indexed by tile type, so the order must match the type values. A type past the end prints as
// "unknown" in ConTile and is left out of the counts in ConState.
const char *const _tile_type_names[] = {"clear", "railway", "street",   "house",        "trees",    "station",
                                        "water", "void",    "industry", "tunnelbridge", "unmovable"};

/** A number as scripts write it: decimal, 0x hexadecimal, negative, or X,Y for a tile index. */
bool ParseNumber(const char *s, uint32 *out)
{
	if (s == nullptr || *s == '\0') return false;
	// A comma selects the X,Y form, in which both parts are decimal: 010,5 means x=10, whereas a
	// plain 010 below is octal 8.
	if (const char *comma = strchr(s, ','); comma != nullptr) {
		char *end;
		errno = 0;
		unsigned long x = strtoul(s, &end, 10);
		// The number must run right up to the comma, so "1x,2" fails. The digit test turns down a
		// leading sign or space, which strtoul would accept.
		if (end != comma || !isdigit((unsigned char)*s)) return false;
		unsigned long y = strtoul(comma + 1, &end, 10);
		// errno was cleared before the first part and not since, so this one test catches an
		// overflow in either coordinate.
		if (*end != '\0' || !isdigit((unsigned char)comma[1]) || errno != 0) return false;
		// Coordinates count from 0, so on a map 256 tiles wide 255 is the last valid x. A tile
		// index made from this form is thus on the map.
		if (x >= MapSizeX() || y >= MapSizeY()) return false;
		*out = TileXY((uint)x, (uint)y);
		return true;
	}
	char *end;
	errno = 0;
	// Negative numbers become their two's complement bits: -1 gives 0xFFFFFFFF and -0x10 gives
	// 0xFFFFFFF0. The lower limit is enough, as text that starts with a minus cannot give a
	// positive value.
	if (*s == '-') {
		long long v = strtoll(s, &end, 0);
		if (*end != '\0' || errno != 0 || v < INT32_MIN) return false;
		*out = (uint32)(int32)v;
		return true;
	}
	unsigned long long v = strtoull(s, &end, 0);
	// The digit test refuses a leading plus or space, which strtoull would skip over.
	if (*end != '\0' || errno != 0 || v > UINT32_MAX || !isdigit((unsigned char)*s)) return false;
	*out = (uint32)v;
	return true;
}

/** The command by name (any case, with or without CMD_) or number, with its +KEEP and +NOWATER bits; false when unknown. */
bool ParseCommand(const char *text, uint *id, uint32 *word_bits)
{
	std::string s = text;
	*word_bits = 0;
	// Takes flags off the right-hand end until no plus is left. "buy_land+keep+nowater" yields
	// NOWATER, then KEEP, and leaves "buy_land". The order of flags does not matter, a repeated
	// one has no further effect, and an unknown one fails the whole command.
	for (;;) {
		size_t plus = s.rfind('+');
		if (plus == std::string::npos) break;
		std::string flag = s.substr(plus + 1);
		for (char &c : flag)
			c = (char)toupper((unsigned char)c);
		if (flag == "KEEP") {
			*word_bits |= CMDW_KEEP_STRUCTURES;
		} else if (flag == "NOWATER") {
			*word_bits |= CMDW_NOT_ON_WATER;
		} else {
			return false;
		}
		s.resize(plus);
	}
	uint32 number;
	if (ParseNumber(s.c_str(), &number)) {
		// ConDo uses the id as an index into the command table, so a number past its end has to
		// stop here.
		if (number >= COMMAND_TABLE_SIZE) return false;
		*id = number;
		return true;
	}
	for (char &c : s)
		c = (char)toupper((unsigned char)c);
	// rfind with position 0 can match at the very start alone, which makes it a prefix test.
	// "cmd_buy_land" is in upper case by now and becomes "BUY_LAND".
	if (s.rfind("CMD_", 0) == 0) s = s.substr(4);
	for (const CommandName &n : _command_names) {
		if (s == n.name) {
			*id = n.id;
			return true;
		}
	}
	return false;
}

// Falls back to the number itself, so a command given by an unlisted id still gets a usable label
// in the output.
std::string CommandNameOf(uint id)
{
	for (const CommandName &n : _command_names) {
		if (n.id == id) return n.name;
	}
	return std::to_string(id);
}

/* The handler of the command being run, and what its execution returned. */
CommandHandler _watched_handler;
// Holds a real result just when _watched_executed is true; ConDo resets both before a run.
CommandResult _watched_result;
bool _watched_executed;

// Stands in the command table for the real handler and returns its result untouched, so the
// command behaves as it would without the watch. It also sees test runs and nested calls of the
// same command; those lack the execute flag or run at a deeper level, and so do not overwrite the
// stored result.
CommandResult WatchHandler(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	CommandResult res = _watched_handler(tile, flags, p1, p2);
	/* Only the outermost execution is the command's own result. */
	if ((flags & CMDF_EXECUTE) && _docommand_recursive == 1) {
		_watched_result = res;
		_watched_executed = true;
	}
	return res;
}

std::string ErrorText(uint16 id)
{
	if (id == STR_NO_ERROR) return "no reason";
	// An id that names no string is shown as a number instead of being handed to GetString.
	if (!IsValidStringId(id)) {
		char buf[32];
		snprintf(buf, sizeof(buf), "string 0x%04X", id);
		return buf;
	}
	char buf[512];
	GetString(buf, id, lastof(buf));
	return buf;
}

bool ConDo(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Issue a command as a window does. Usage: 'do [company C] COMMAND TILE [P1 [P2 [\"TEXT\"]]]'");
		return true;
	}
	// arg is the position of COMMAND, and later arguments are found relative to it. In "do company
	// 1 BUY_LAND 10,20" it moves from 1 to 3, so the tile is argv[4].
	uint arg = 1;
	bool company_given = false;
	Owner company = OWNER_NONE;
	if (arg < argc && strcmp(argv[arg], "company") == 0) {
		if (arg + 1 >= argc) {
			IConsoleWriteLine(ICOLOUR_ERROR, "do: company needs a number 0-7 or none");
			return true;
		}
		uint32 c;
		if (strcmp(argv[arg + 1], "none") == 0) {
			// Acting as nobody is a valid choice, distinct from leaving company out, which picks
			// the default further down. That is why company_given is kept apart from the value.
			company = OWNER_NONE;
		} else if (ParseNumber(argv[arg + 1], &c) && c < MAX_PLAYERS) {
			company = (Owner)c;
		} else {
			IConsoleWriteLineF(ICOLOUR_ERROR, "do: bad company '%s'", argv[arg + 1]);
			return true;
		}
		company_given = true;
		arg += 2;
	}
	// COMMAND and TILE are required and up to three more may follow. With arg at 1, argc must be 3
	// to 6; with a company given, 5 to 8.
	if (arg + 1 >= argc || argc > arg + 5) {
		IConsoleWriteLine(ICOLOUR_ERROR, "do: usage: do [company C] COMMAND TILE [P1 [P2 [\"TEXT\"]]]");
		return true;
	}
	uint id;
	uint32 word_bits;
	// ParseCommand has to succeed before id is used as an index. An empty table slot is refused
	// too, because WatchHandler would otherwise call a null handler.
	if (!ParseCommand(argv[arg], &id, &word_bits) || _command_proc_table[id].proc == nullptr) {
		IConsoleWriteLineF(ICOLOUR_ERROR, "do: unknown command '%s'", argv[arg]);
		return true;
	}
	uint32 tile, p1 = 0, p2 = 0;
	// ParseNumber checks the map's limits for the X,Y form alone, so a plain tile number is tested
	// here.
	if (!ParseNumber(argv[arg + 1], &tile) || tile >= MapSize()) {
		IConsoleWriteLineF(ICOLOUR_ERROR, "do: bad tile '%s'", argv[arg + 1]);
		return true;
	}
	// A parameter left out keeps its 0; one that is present but unreadable stops the directive
	// before anything runs.
	if (arg + 2 < argc && !ParseNumber(argv[arg + 2], &p1)) {
		IConsoleWriteLineF(ICOLOUR_ERROR, "do: bad number '%s'", argv[arg + 2]);
		return true;
	}
	if (arg + 3 < argc && !ParseNumber(argv[arg + 3], &p2)) {
		IConsoleWriteLineF(ICOLOUR_ERROR, "do: bad number '%s'", argv[arg + 3]);
		return true;
	}
	// Points into argv without a copy, and stays null when the script gave no text.
	const char *text = arg + 4 < argc ? argv[arg + 4] : nullptr;

	Owner saved = _acting_player;
	if (company_given) {
		_acting_player = company;
	} else {
		// Without a company the command runs for the interactive player, or for nobody in the
		// editor.
		_acting_player = _play_mode == PM_EDITOR ? OWNER_NONE : _interactive_player;
	}
	// Kept for the money shown below, since _acting_player is put back before that is printed.
	Owner acting = _acting_player;
	CommandHandler handler = _command_proc_table[id].proc;
	_watched_handler = handler;
	// Cleared so that a command that never reaches its execution cannot report the previous one's
	// result.
	_watched_executed = false;
	_watched_result = 0;
	// The swap must last just for this call. If WatchHandler stayed in the table, the next "do" of
	// the same command would save it as the real handler, and it would then call itself without
	// end.
	_command_proc_table[id].proc = WatchHandler;
	_pending_command_text = text;
	// The flag bits from ParseCommand travel in the same word as the command's id.
	bool ok = DoCommandP(tile, p1, p2, nullptr, id | word_bits);
	// The handler and the acting player are put back before the outcome is looked at, so success
	// and failure leave them alike.
	_command_proc_table[id].proc = handler;
	_acting_player = saved;

	std::string name = CommandNameOf(id);
	if (ok) {
		char money[48] = "";
		// The balance is read after the command, so it already includes its cost. Nobody has no
		// company record, hence the test; the field is then left out.
		if (IsValidPlayer(acting)) snprintf(money, sizeof(money), " money=%" PRId64, GetPlayer(acting)->money64);
		// A command that succeeds without a watched execution prints 0 as its result.
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "do %s: ok %d%s", name.c_str(), _watched_executed ? (int)_watched_result : 0, money);
	} else {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "do %s: failed: %s", name.c_str(), ErrorText(_last_error_string).c_str());
	}
	return true;
}

bool ConTile(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Print the bytes of a tile. Usage: 'tile X Y'");
		return true;
	}
	char *end1 = nullptr, *end2 = nullptr;
	// The argument count is tested before argv is touched. With a wrong count the end pointers
	// stay null, and the check below stops at argc before following them.
	long x = argc == 3 ? strtol(argv[1], &end1, 10) : -1;
	long y = argc == 3 ? strtol(argv[2], &end2, 10) : -1;
	if (argc != 3 || *end1 != '\0' || *end2 != '\0') {
		IConsoleWriteLine(ICOLOUR_ERROR, "tile: usage: tile X Y");
		return true;
	}
	// Well-formed coordinates outside the map, negative ones included, are an answer and not a
	// usage error, so a script can probe past the edges.
	if (x < 0 || y < 0 || (ulong)x >= MapSizeX() || (ulong)y >= MapSizeY()) {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "tile %ld,%ld: off the map", x, y);
		return true;
	}
	TileIndex t = TileXY((uint)x, (uint)y);
	const MapTile &m = _m[t];
	uint type = GetTileType(t);
	// owner is the tile's m1 as stored, whatever the tile type. A type without a name prints as
	// "unknown".
	IConsoleWriteLineF(ICOLOUR_DEFAULT,
	                   "tile %ld,%ld: type=%s height=%u slope=%u owner=%u m2=0x%04X m3=0x%02X m4=0x%02X m5=0x%02X extra=0x%02X", x, y,
	                   type < lengthof(_tile_type_names) ? _tile_type_names[type] : "unknown", TileHeight(t), GetTileSlope(t, nullptr),
	                   m.m1, m.m2, m.m3, m.m4, m.m5, m.extra_bits);
	return true;
}

/** Used records of a pool whose records mark a free slot by a zero field. */
template <typename T, typename Used> uint CountUsed(uint size, T *(*get)(uint), Used used)
{
	uint n = 0;
	for (uint i = 0; i < size; i++) {
		// The null test comes first, so the predicate is called with a real record.
		T *item = get(i);
		if (item != nullptr && used(item)) n++;
	}
	return n;
}

bool ConState(uint8 argc, char *[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Print the date, mode, companies, record counts and tile counts. Usage: 'state'");
		return true;
	}
	DateParts d;
	SplitDate(_today, &d);
	const char *mode = _play_mode == PM_TITLE ? "title" : _play_mode == PM_EDITOR ? "editor" : "game";
	// The month in DateParts counts from 0, so 1 is added: January prints as 01.
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "state date=%04d-%02u-%02u mode=%s", (int)d.year, d.month + 1u, (uint)d.day, mode);
	for (uint c = 0; c < MAX_PLAYERS; c++) {
		const PlayerRecord *p = GetPlayer(c);
		if (!p->active) continue;
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "state company=%u money=%" PRId64 " loan=%d", c, p->money64, (int)p->loan);
	}

	uint vehicles[6] = {};
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		// Free records have type 0 and fall below the range. The test also keeps the index into
		// the six counters between 0 and 5.
		if (v->type < VEH_Train || v->type > VEH_Train + 5) continue;
		/* A train counts once, by its front engine. */
		if (v->type == VEH_Train && !IsFrontEngine(v)) continue;
		vehicles[v->type - VEH_Train]++;
	}
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "state vehicles trains=%u road=%u ships=%u aircraft=%u effects=%u disasters=%u", vehicles[0],
	                   vehicles[1], vehicles[2], vehicles[3], vehicles[4], vehicles[5]);

	uint stations = CountUsed<Station>(GetStationPoolSize(), GetStation, [](const Station *s) { return IsValidStation(s); });
	uint towns = CountUsed<Town>(GetTownPoolSize(), GetTown, [](const Town *t) { return IsValidTown(t); });
	uint industries = CountUsed<Industry>(_Industry_pool.total_items, GetIndustry, [](const Industry *i) { return IsValidIndustry(i); });
	uint depots = 0;
	// Depots are read straight from their pool, where a tile of 0 marks a free slot.
	for (uint i = 0; i < _Depot_pool.total_items; i++) {
		if (GetPoolItem<Depot>(&_Depot_pool, i)->tile != 0) depots++;
	}
	uint waypoints = CountUsed<Waypoint>(GetWaypointPoolSize(), GetWaypoint, [](const Waypoint *w) { return IsValidWaypoint(w); });
	uint signs = CountUsed<Sign>(GetSignPoolSize(), GetSign, [](const Sign *s) { return IsValidSign(s); });
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "state stations=%u towns=%u industries=%u depots=%u waypoints=%u signs=%u", stations, towns,
	                   industries, depots, waypoints, signs);

	// Sized from the name table, so counters and names stay in step when a type is added.
	uint tiles[lengthof(_tile_type_names)] = {};
	for (TileIndex t = 0; t < MapSize(); t++) {
		uint type = GetTileType(t);
		if (type < lengthof(tiles)) tiles[type]++;
	}
	std::string line = "state tiles";
	for (uint i = 0; i < lengthof(tiles); i++) {
		line += ' ';
		line += _tile_type_names[i];
		line += '=';
		line += std::to_string(tiles[i]);
	}
	IConsoleWriteLine(ICOLOUR_DEFAULT, line.c_str());
	return true;
}

bool ConVehicle(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Print a vehicle record. Usage: 'vehicle V'");
		return true;
	}
	uint32 index;
	if (argc != 2 || !ParseNumber(argv[1], &index)) {
		IConsoleWriteLine(ICOLOUR_ERROR, "vehicle: usage: vehicle V");
		return true;
	}
	// The range test must come first, as the record is read right after it. Free records have type
	// 0 and get the same answer as an index past the pool.
	if (index >= GetVehiclePoolSize() || GetVehicle(index)->type == 0) {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "vehicle %u: none", index);
		return true;
	}
	/* The vehicle directives' own description: kind and subtype by name, then upkeep, age and name. */
	IConsoleWriteLine(ICOLOUR_DEFAULT, DescribeVehicle(GetVehicle(index)).c_str());
	return true;
}

bool ConFollow(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Let the main view follow a vehicle, or stop. Usage: 'follow V|none'");
		return true;
	}
	// Looked up before the argument is read, so without a main view even a malformed argument gets
	// this answer.
	GuiWindow *w = LookupWindow(WCLS_MAIN_VIEW, 0);
	if (w == nullptr) {
		IConsoleWriteLine(ICOLOUR_DEFAULT, "follow: no main view");
		return true;
	}
	if (argc == 2 && strcmp(argv[1], "none") == 0) {
		// 0xFFFF is the value for following no vehicle.
		WindowData<ViewportWindowData>(w).follow_vehicle = 0xFFFF;
		IConsoleWriteLine(ICOLOUR_DEFAULT, "follow none");
		return true;
	}
	uint32 index;
	if (argc != 2 || !ParseNumber(argv[1], &index)) {
		IConsoleWriteLine(ICOLOUR_ERROR, "follow: usage: follow V|none");
		return true;
	}
	// Checked before the view is touched, so a bad index leaves it following what it followed
	// before.
	if (index >= GetVehiclePoolSize() || GetVehicle(index)->type == 0) {
		IConsoleWriteLineF(ICOLOUR_ERROR, "follow: no vehicle %u", index);
		return true;
	}
	WindowData<ViewportWindowData>(w).follow_vehicle = (uint16)index;
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "follow %u", index);
	return true;
}

bool ConFlatGame(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine(
		    "Start a new game on flat grass, without water, trees, industries or computer companies. Usage: 'flatgame SEED'");
		return true;
	}
	uint32 seed;
	if (argc != 2 || !ParseNumber(argv[1], &seed)) {
		IConsoleWriteLine(ICOLOUR_ERROR, "flatgame: usage: flatgame SEED");
		return true;
	}
	/* The new game's settings, as "newgame SEED" takes them, without competitors or industries; the configured
	 * settings are put back so that the configuration file does not change. */
	GameOptions saved = _newgame_options;
	// These edits go into the shared new-game options because the running game's options are
	// copied from there below.
	_newgame_options.diff.max_no_competitors = 0;
	_newgame_options.diff.number_industries = 0;
	_newgame_options.diff.quantity_sea_lakes = 0;
	_newgame_patch_settings.generation_seed = seed;
	ApplyNewGamePatches();
	// The copy is taken while the edits are in place. It is a full copy, so restoring the saved
	// options on the next lines does not undo them for this game.
	_opt = _newgame_options;
	_opt_ptr = &_opt;
	_newgame_options = saved;
	/* It takes the place of any mode switch still pending, as "newgame" would. */
	_requested_mode_switch = SM_NONE;
	StartNewGame(false);
	// The steps below rewrite the land and the towns, so world generation has to be finished
	// before they start.
	WaitForWorldGeneration();
	/* Then the land goes back to flat grass: no relief, water, trees or other objects. */
	ResetLandscape();
	/* What follows depends on the seed alone, not on how many numbers the generators drew for the land: the game's
	 * random numbers and, drawn from them, the engines of its first day. */
	SeedGameRandom(seed);
	SetUpEnginesAtGameStart();
	/* One small town near the east edge, built as world generation builds towns, so that the game loads again. */
	ResetTowns();
	uint32 parts;
	// A town record is requested once a name has been found. If either step fails, town is null
	// and the map stays without a town, but the directive still reports the new game.
	Town *town = CreateTownName(&parts) ? AllocateTownRecord() : nullptr;
	if (town != nullptr) {
		// InitialiseTown runs with the generation flag set, as it would while a world is being
		// made. The earlier value is put back afterwards, so later building is not treated as
		// generation.
		bool generating = _world_generation_active;
		_world_generation_active = true;
		// On a 256 by 256 map this is tile 248,128: eight short of the map's width, halfway along
		// the other axis.
		InitialiseTown(town, TileXY(MapSizeX() - 8, MapSizeY() / 2), parts, 1);
		_world_generation_active = generating;
	}
	// The land changed underneath views that may already have been drawn, so everything is painted
	// again.
	MarkWholeScreenDirty();
	// The seed is printed as an unsigned number: "flatgame -1" answers with 4294967295.
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "flatgame %u", seed);
	return true;
}

} // namespace

void RegisterWorldDirectives()
{
	// Set on the first call; later calls leave the console's command list alone.
	static bool registered = false;
	if (registered) return;
	registered = true;
	IConsoleAddCommand("do", ConDo);
	IConsoleAddCommand("tile", ConTile);
	IConsoleAddCommand("state", ConState);
	IConsoleAddCommand("vehicle", ConVehicle);
	IConsoleAddCommand("follow", ConFollow);
	IConsoleAddCommand("flatgame", ConFlatGame);
}

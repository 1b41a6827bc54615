/** @file command.h The command executor: every change of the game state runs through a numbered handler, first as a test, then for real. */
#ifndef CORE_COMMAND_H
#define CORE_COMMAND_H

#include "core/map.h"
#include "table/strings.h"

/** Result of a command handler: a cost (negative = income), or a failure from 0x80000000 to 0x8000FFFF carrying a reason string in its low
 * half. */
using CommandResult = int32;

static constexpr CommandResult CMD_RESULT_FAILED = (CommandResult)0x80000000u;

/** A failure result with a reason string id. */
constexpr CommandResult CommandError(uint16 string)
{
	return (CommandResult)(0x80000000u | string);
}
constexpr bool CommandFailed(CommandResult res)
{
	return ((uint32)res & 0xFFFF0000u) == 0x80000000u;
}
constexpr bool CommandSucceeded(CommandResult res)
{
	return !CommandFailed(res);
}

/** The dearest a command can be. No company holds this much (money is clamped well below it), so a saturated cost
 * always reads as too expensive. */
static constexpr CommandResult COST_MAX = 0x7FFFFFFF;
/** The biggest income a command can bring: the first value above the failure band, so no cost reads as a failure. */
static constexpr CommandResult COST_MIN = (CommandResult)0x80010000u;

/** A cost worked out in 64 bits, saturated into the range of costs. Prices come from savegames and extension files
 * and may be any int32, so a price times a count, or a sum of such, leaves 32 bits. */
constexpr CommandResult SaturateCost(int64 cost)
{
	return cost > COST_MAX ? COST_MAX : cost < COST_MIN ? COST_MIN : (CommandResult)cost;
}
/** A running total plus one more cost, saturated. */
constexpr CommandResult AddCost(CommandResult total, int64 cost)
{
	return SaturateCost((int64)total + cost);
}

/* Flags passed to handlers. The executor itself only reads EXECUTE, QUERY_COST and NESTED_TEST. */
static constexpr uint32 CMDF_EXECUTE = 0x01;
static constexpr uint32 CMDF_KEEP_STRUCTURES = 0x02;
static constexpr uint32 CMDF_QUERY_COST = 0x04;
static constexpr uint32 CMDF_NOT_ON_WATER = 0x08;
static constexpr uint32 CMDF_NO_CROSSING_TRACK = 0x10;
static constexpr uint32 CMDF_MAY_CLEAR_TOWN = 0x20;
static constexpr uint32 CMDF_SKIP_TOWN_RATING = 0x40;
static constexpr uint32 CMDF_NESTED_TEST = 0x80;

/* Bits of the command word given to DoCommandP. */
static constexpr uint32 CMDW_ID_MASK = 0xFF;
static constexpr uint32 CMDW_KEEP_STRUCTURES = 0x200;
static constexpr uint32 CMDW_NOT_ON_WATER = 0x400;
static constexpr uint32 CMDW_ALWAYS_RUN_A = 0x800;
static constexpr uint32 CMDW_ALWAYS_RUN_B = 0x2000;
/** The error box title of a command word goes in its high half. */
constexpr uint32 CommandWordTitle(uint16 title)
{
	return (uint32)title << 16;
}

/* The flags byte of a table slot; of these the executor reads only CMDTF_OPEN_COST. */
static constexpr uint8 CMDTF_GAME_WIDE = 1;
static constexpr uint8 CMDTF_WORLD_EDIT = 2;
/** The test run cannot predict the final cost: the command runs until the money runs out. */
static constexpr uint8 CMDTF_OPEN_COST = 4;

enum CommandId : uint8 {
	CMD_LAY_RAIL_LINE = 0,
	CMD_LIFT_RAIL_LINE = 1,
	CMD_LAY_RAIL_PIECE = 2,
	CMD_LIFT_RAIL_PIECE = 3,
	CMD_DEMOLISH_TILE = 4,
	CMD_CONSTRUCT_BRIDGE = 5,
	CMD_CONSTRUCT_RAIL_STATION = 6,
	CMD_CONSTRUCT_RAIL_DEPOT = 7,
	CMD_PLACE_SIGNAL = 8,
	CMD_CLEAR_SIGNAL = 9,
	CMD_RESHAPE_LAND = 10,
	CMD_BUY_LAND = 11,
	CMD_SELL_LAND = 12,
	CMD_CONSTRUCT_TUNNEL = 13,
	CMD_SHRINK_RAIL_STATION = 14,
	CMD_CHANGE_RAIL_TYPE = 15,
	CMD_CONSTRUCT_WAYPOINT = 16,
	CMD_SET_WAYPOINT_NAME = 17,
	CMD_DISMANTLE_WAYPOINT = 18,
	CMD_CONSTRUCT_ROAD_STOP = 21,
	CMD_PAVE_ROAD_LINE = 23,
	CMD_DIG_UP_ROAD_LINE = 24,
	CMD_PAVE_ROAD_PIECE = 25,
	CMD_DIG_UP_ROAD_PIECE = 26,
	CMD_CONSTRUCT_ROAD_DEPOT = 27,
	CMD_CONSTRUCT_AIRPORT = 29,
	CMD_CONSTRUCT_DOCK = 30,
	CMD_CONSTRUCT_SHIP_DEPOT = 31,
	CMD_CONSTRUCT_BUOY = 32,
	CMD_PLANT_TREE_AREA = 33,
	CMD_BUY_RAIL_VEH = 34,
	CMD_MOVE_RAIL_VEHICLE = 35,
	CMD_HALT_RESUME_TRAIN = 36,
	CMD_SELL_OFF_RAIL_VEH = 38,
	CMD_HEAD_TRAIN_TO_DEPOT = 39,
	CMD_OVERRIDE_TRAIN_SIGNAL = 40,
	CMD_FLIP_TRAIN_DIRECTION = 41,
	CMD_MODIFY_ORDER = 42,
	CMD_ADVANCE_ORDER = 43,
	CMD_DELETE_ORDER = 44,
	CMD_INSERT_ORDER = 45,
	CMD_SET_SERVICE_INTERVAL = 46,
	CMD_FOUND_INDUSTRY = 47,
	CMD_CONSTRUCT_HEADQUARTERS = 48,
	CMD_CHOOSE_PRESIDENT_FACE = 49,
	CMD_CHOOSE_COMPANY_COLOUR = 50,
	CMD_BORROW_MONEY = 51,
	CMD_REPAY_LOAN = 52,
	CMD_TAKE_ENGINE_PREVIEW = 53,
	CMD_SET_VEHICLE_NAME = 54,
	CMD_SET_ENGINE_NAME = 55,
	CMD_SET_COMPANY_NAME = 56,
	CMD_SET_PRESIDENT_NAME = 57,
	CMD_SET_STATION_NAME = 58,
	CMD_SELL_OFF_AIRCRAFT = 59,
	CMD_HALT_RESUME_AIRCRAFT = 60,
	CMD_BUILD_AIRCRAFT = 61,
	CMD_HEAD_AIRCRAFT_TO_HANGAR = 62,
	CMD_CHANGE_AIRCRAFT_CARGO = 64,
	CMD_PUT_UP_SIGN = 65,
	CMD_SET_SIGN_TEXT = 66,
	CMD_BUY_ROAD_VEH = 67,
	CMD_HALT_RESUME_ROAD_VEH = 68,
	CMD_SELL_OFF_ROAD_VEH = 69,
	CMD_HEAD_ROAD_VEH_TO_DEPOT = 70,
	CMD_U_TURN_ROAD_VEH = 71,
	CMD_CHANGE_ROAD_VEH_CARGO = 72,
	CMD_PAUSE_GAME = 73,
	CMD_ACQUIRE_SHARE = 74,
	CMD_DIVEST_SHARE = 75,
	CMD_TAKE_OVER_COMPANY = 76,
	CMD_FOUND_TOWN = 77,
	CMD_SET_TOWN_NAME = 80,
	CMD_APPLY_TOWN_ACTION = 81,
	CMD_SWITCH_DRIVING_SIDE = 82,
	CMD_SET_DIFFICULTY = 85,
	CMD_HALT_RESUME_SHIP = 86,
	CMD_SELL_OFF_SHIP = 87,
	CMD_BUY_SHIP = 88,
	CMD_HEAD_SHIP_TO_DEPOT = 89,
	CMD_CHANGE_SHIP_CARGO = 91,
	CMD_SET_ORDER_REFIT = 98,
	CMD_COPY_OR_SHARE_ORDERS = 99,
	CMD_DEMOLISH_AREA = 100,
	CMD_CHEAT_ADD_MONEY = 102,
	CMD_DIG_CANAL = 103,
	CMD_MANAGE_COMPANY = 104,
	CMD_FLATTEN_AREA = 105,
	CMD_CHANGE_TRAIN_CARGO = 106,
	CMD_REINSTATE_ORDER_POSITION = 107,
	CMD_CONSTRUCT_LOCK = 108,
	CMD_PLACE_SIGNAL_LINE = 110,
	CMD_CLEAR_SIGNAL_LINE = 111,
	CMD_TRANSFER_MONEY = 113,
	CMD_SET_PATCH_VALUE = 114,
	CMD_SET_RENEW_OPTIONS = 115,
	CMD_DUPLICATE_VEHICLE = 116,
	CMD_HALT_RESUME_MANY = 117,
	CMD_SELL_OFF_DEPOT_CONTENTS = 118,
	CMD_RENEW_DEPOT_CONTENTS = 119,
};

static constexpr uint COMMAND_TABLE_SIZE = 120;

/** Expense columns of a company's yearly books (`_expense_category`). */
enum ExpenseCategory : uint8 {
	EXPENSES_CONSTRUCTION = 0,
	EXPENSES_NEW_VEHICLES = 1,
	EXPENSES_TRAIN_RUN = 2,
	EXPENSES_ROADVEH_RUN = 3,
	EXPENSES_AIRCRAFT_RUN = 4,
	EXPENSES_SHIP_RUN = 5,
	EXPENSES_PROPERTY = 6,
	EXPENSES_TRAIN_INC = 7,
	EXPENSES_ROADVEH_INC = 8,
	EXPENSES_AIRCRAFT_INC = 9,
	EXPENSES_SHIP_INC = 10,
	EXPENSES_LOAN_INT = 11,
	EXPENSES_OTHER = 12,
	EXPENSES_END = 13,
};

/* Reason strings the executor and the checks use. */
static constexpr uint16 STR_NOT_ENOUGH_CASH = STR_0003_NOT_ENOUGH_CASH_NEEDED;
static constexpr uint16 STR_ALREADY_OWNED_BY = STR_0112_OWNED_BY;
static constexpr uint16 STR_NO_ERROR = 0xFFFF;

using CommandHandler = CommandResult (*)(TileIndex tile, uint32 flags, uint32 p1, uint32 p2);
/** The signature of a handler, for declaring handlers: `CommandProc CmdBuildThing;`. */
using CommandProc = CommandResult(TileIndex tile, uint32 flags, uint32 p1, uint32 p2);
/** Called by DoCommandP when the command finished, for the window that issued it. */
using CommandCallback = void (*)(bool success, TileIndex tile, uint32 p1, uint32 p2);

struct CommandTableEntry {
	CommandHandler proc; ///< null for an empty slot
	uint8 flags;         ///< CMDTF_*
};

extern CommandTableEntry _command_proc_table[COMMAND_TABLE_SIZE];

extern uint32 _docommand_recursive;       ///< nesting depth, 0 between commands
extern uint16 _last_error_string;         ///< reason of the last failure, 0xFFFF none
extern int32 _extra_cash_needed;          ///< money still missing after a command that stopped part-way
extern const char *_pending_command_text; ///< text argument of the next naming command; null after every command
extern uint8 _expense_category;           ///< yearly-expense column of the next charge
extern Owner _acting_player;              ///< the company charged; OWNER_NONE during world actions, OWNER_SEA while flooding

bool DoCommandP(TileIndex tile, uint32 p1, uint32 p2, CommandCallback callback, uint32 cmd);
CommandResult ExecuteCommand(TileIndex tile, uint32 p1, uint32 p2, uint32 flags, uint cmd);

bool IsValidCommand(uint cmd);
uint8 GetCommandFlags(uint cmd);

int32 GetCurrentPlayerMoney();
bool CanCurrentPlayerAfford(int32 cost);
void ChargeCurrentPlayer(int32 cost);
void ChargePlayer(Owner company, int32 cost);
void ChargePlayerInFractions(Owner company, int32 cost);

bool CheckOwnership(Owner owner);
bool CheckTileOwnership(TileIndex tile);
void SetOwnerNameParams(Owner owner, TileIndex tile);

#endif /* CORE_COMMAND_H */

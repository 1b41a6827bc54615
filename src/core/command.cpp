/** @file command.cpp The command executor, the money checks and the booking of costs to a company. */
#include "core/command.h"

#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/player.h"
#include "economy/town.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/misc_gui.h"
#include "window/window.h"
#include "worldgen/genworld.h"

#include <algorithm>

// To change the game, a top-level command runs its handler twice: without CMDF_EXECUTE to learn
// whether it would succeed and at what cost, then with it. DoCommandP also reports to the screen
// and calls back its issuer, while ExecuteCommand hands the cost to its caller and may be nested
// inside another handler. The variables below carry what a return value cannot: nesting depth,
// failure reason, missing cash, expense column and acting company. Set _acting_player first, since
// the money and ownership checks all judge by it.
uint32 _docommand_recursive;
uint16 _last_error_string = STR_NO_ERROR;
int32 _extra_cash_needed;
const char *_pending_command_text;
uint8 _expense_category;
Owner _acting_player = OWNER_NONE;

static constexpr uint16 STR_COMPANY_OF_TOWN = STR_2060_A_TOWN_S_CURRENT;
static constexpr uint16 STR_OWNER_OTHER = STR_012A_NOBODY;

// The mask leaves ids up to 255 but the table has 120 slots, so the range test must precede the
// lookup. 0x0213 gives id 19, an empty slot, and is refused.
bool IsValidCommand(uint cmd)
{
	cmd &= CMDW_ID_MASK;
	return cmd < COMMAND_TABLE_SIZE && _command_proc_table[cmd].proc != nullptr;
}

uint8 GetCommandFlags(uint cmd)
{
	cmd &= CMDW_ID_MASK;
	return cmd < COMMAND_TABLE_SIZE ? _command_proc_table[cmd].flags : 0;
}

// A bare CMD_RESULT_FAILED has a zero low half, which keeps the reason a check or nested command
// has already stored; 0x80000003 stores 3.
static void StoreFailureReason(CommandResult res)
{
	uint16 reason = (uint16)((uint32)res & 0xFFFF);
	if (reason != 0) _last_error_string = reason;
}

static void RememberLastBuildTile(TileIndex tile)
{
	if (tile != 0 && IsValidPlayer(_acting_player)) GetPlayer(_acting_player)->last_build_tile = tile;
}

// The callback runs once the real attempt has succeeded or failed, but not after an early
// rejection or a Shift estimate; those just return false.
bool DoCommandP(TileIndex tile, uint32 p1, uint32 p2, CommandCallback callback, uint32 cmd)
{
	if (tile >= MapSize()) {
		_pending_command_text = nullptr;
		return false;
	}
	assert(_docommand_recursive == 0);

	int x = (int)(TileX(tile) * TILE_SIZE);
	int y = (int)(TileY(tile) * TILE_SIZE);
	uint16 title = (uint16)(cmd >> 16);
	_last_error_string = STR_NO_ERROR;
	_extra_cash_needed = 0;

	if (_acting_player == PLAYER_SPECTATOR) {
		ShowErrorBox(STR_NO_ERROR, title, x, y);
		_pending_command_text = nullptr;
		return false;
	}

	uint32 flags = 0;
	if (cmd & CMDW_KEEP_STRUCTURES) flags |= CMDF_KEEP_STRUCTURES;
	if (cmd & CMDW_NOT_ON_WATER) flags |= CMDF_NOT_ON_WATER;

	uint id = cmd & CMDW_ID_MASK;
	assert(id < COMMAND_TABLE_SIZE);
	CommandHandler proc = _command_proc_table[id].proc;
	if (proc == nullptr) {
		_pending_command_text = nullptr;
		return false;
	}

	bool open_cost = (GetCommandFlags(id) & CMDTF_OPEN_COST) != 0;
	bool local = _acting_player == _interactive_player;
	_docommand_recursive = 1;

	if (!_world_generation_active && _shift_pressed && local && (cmd & (CMDW_ALWAYS_RUN_A | CMDW_ALWAYS_RUN_B)) == 0 &&
	    id != CMD_PAUSE_GAME) {
		CommandResult res = proc(tile, flags, p1, p2);
		if (CommandFailed(res)) {
			StoreFailureReason(res);
			ShowErrorBox(_last_error_string, title, x, y);
		} else {
			ReportCommandEstimate(res, x, y);
		}
		_docommand_recursive = 0;
		_pending_command_text = nullptr;
		return false;
	}

	bool show_failure_box = true;
	CommandResult res = proc(tile, flags, p1, p2);
	if (CommandFailed(res)) {
		StoreFailureReason(res);
		goto failed;
	}
	// An open-cost command skips this check because its test price is not final; its handler has
	// to stop when the money runs out.
	if (!open_cost && res != 0 && !CanCurrentPlayerAfford(res)) goto failed;

	RememberLastBuildTile(tile);
	// This is only the default column: the charge reads it after the execution, so a handler can
	// choose another one while it runs.
	_expense_category = EXPENSES_CONSTRUCTION;

	{
		CommandResult res2 = proc(tile, flags | CMDF_EXECUTE, p1, p2);
		if (!open_cost) {
			/* Handlers must price their test and their execution alike. */
			assert(res == res2);
		} else if (CommandFailed(res2)) {
			StoreFailureReason(res2);
			goto failed;
		}

		ChargeCurrentPlayer(res2);
		if (local && _play_mode != PM_EDITOR) {
			if (res2 != 0) ShowFloatingCostText(res2, x, y, (int)GetPointZ((uint)x, (uint)y));
			if (_extra_cash_needed != 0) {
				SetDParam(0, (uint32)_extra_cash_needed);
				ShowErrorBox(STR_NOT_ENOUGH_CASH, title, x, y);
				if (res2 == 0) {
					/* Nothing was done for want of money: that is the reason, not a tile the test skipped. */
					_last_error_string = STR_NOT_ENOUGH_CASH;
					show_failure_box = false;
					goto failed;
				}
			}
		}
	}

	// The depth must be back at 0 before the callback, or a command issued from there would trip
	// the assertion at the top.
	_docommand_recursive = 0;
	if (callback != nullptr) callback(true, tile, p1, p2);
	_pending_command_text = nullptr;
	return true;

failed:
	if (show_failure_box && local && title != 0) ShowErrorBox(_last_error_string, title, x, y);
	_docommand_recursive = 0;
	if (callback != nullptr) callback(false, tile, p1, p2);
	_pending_command_text = nullptr;
	return false;
}

// Nested calls return their cost uncharged for the calling handler to add to its own. On failure
// the result is always the bare code, with the reason left in _last_error_string.
CommandResult ExecuteCommand(TileIndex tile, uint32 p1, uint32 p2, uint32 flags, uint cmd)
{
	if (tile >= MapSize()) {
		_pending_command_text = nullptr;
		return CMD_RESULT_FAILED;
	}
	uint id = cmd & CMDW_ID_MASK;
	if (!IsValidCommand(id)) {
		_pending_command_text = nullptr;
		return CMD_RESULT_FAILED;
	}
	CommandHandler proc = _command_proc_table[id].proc;

	// When nested, flags 0x01 skip the test, 0x81 test and then execute, and 0x00 only test. At
	// depth 0 the test is always made.
	bool skip_test = false;
	if (_docommand_recursive == 0) {
		_last_error_string = STR_NO_ERROR;
	} else {
		/* A nested execution trusts its caller's test unless asked to test again. */
		skip_test = (flags & (CMDF_EXECUTE | CMDF_NESTED_TEST)) == CMDF_EXECUTE;
	}
	_docommand_recursive++;

	CommandResult res = 0;
	if (!skip_test) {
		res = proc(tile, flags & ~CMDF_EXECUTE, p1, p2);
		if (CommandFailed(res)) {
			StoreFailureReason(res);
			goto failed;
		}
		// Only the outermost call checks the money, as it alone knows the whole price;
		// CMDF_QUERY_COST lets a caller ask for a price the company cannot pay.
		if (_docommand_recursive == 1 && res != 0 && (flags & CMDF_QUERY_COST) == 0 && !CanCurrentPlayerAfford(res)) goto failed;
		if ((flags & CMDF_EXECUTE) == 0) {
			_docommand_recursive--;
			_pending_command_text = nullptr;
			return res;
		}
	}

	res = proc(tile, flags, p1, p2);
	if (CommandFailed(res)) {
		StoreFailureReason(res);
		goto failed;
	}

	if (--_docommand_recursive == 0) {
		ChargeCurrentPlayer(res);
		RememberLastBuildTile(tile);
	}
	_pending_command_text = nullptr;
	return res;

failed:
	_docommand_recursive--;
	_pending_command_text = nullptr;
	return CMD_RESULT_FAILED;
}

// Without a valid company the answer is the largest int32, so world actions are not held back by
// money.
int32 GetCurrentPlayerMoney()
{
	return IsValidPlayer(_acting_player) ? GetPlayer(_acting_player)->money : 0x7FFFFFFF;
}

bool CanCurrentPlayerAfford(int32 cost)
{
	if (cost <= 0 || !IsValidPlayer(_acting_player)) return true;
	if (cost > GetPlayer(_acting_player)->money) {
		SetDParam(0, (uint32)cost);
		_last_error_string = STR_NOT_ENOUGH_CASH;
		return false;
	}
	return true;
}

void ChargeCurrentPlayer(int32 cost)
{
	if (IsValidPlayer(_acting_player)) ChargePlayer(_acting_player, cost);
}

static int32 SaturateQuarterFigure(int64 v)
{
	return (int32)std::clamp<int64>(v, INT32_MIN, INT32_MAX);
}

// A positive cost is spending, a negative one income. A cost of -500 in an income column raises
// the quarter's income by 500, while 300 of running costs moves its expenses from 0 to -300.
// Construction, new vehicles and other costs enter only the yearly books.
void ChargePlayer(Owner company, int32 cost)
{
	PlayerRecord *p = GetPlayer(company);
	p->money64 -= (int64)cost;
	ClampCompanyMoney(p);

	uint column = _expense_category < EXPENSES_END ? (uint)_expense_category : (uint)EXPENSES_OTHER;
	p->yearly_expenses[0][column] += cost;
	/* The quarter's figures are 32 bits: a quarter of running costs at a file's extreme prices saturates them. */
	if (column >= EXPENSES_TRAIN_INC && column <= EXPENSES_SHIP_INC) {
		p->cur_economy.income = SaturateQuarterFigure((int64)p->cur_economy.income - cost);
	} else if ((column >= EXPENSES_TRAIN_RUN && column <= EXPENSES_PROPERTY) || column == EXPENSES_LOAN_INT) {
		p->cur_economy.expenses = SaturateQuarterFigure((int64)p->cur_economy.expenses - cost);
	}
	InvalidatePlayerWindows(p);
}

// The cost is in 1/256 of a money unit. With a stored fraction of 10, a cost of 288 splits into 1
// and 32; 10 - 32 is negative, so 2 units are charged and 234 is kept.
void ChargePlayerInFractions(Owner company, int32 cost)
{
	PlayerRecord *p = GetPlayer(company);
	int32 whole = cost >> 8;
	int32 fraction = (int32)p->money_fraction - (cost & 0xFF);
	if (fraction < 0) whole++;
	p->money_fraction = (uint8)(fraction & 0xFF);
	if (whole != 0) ChargePlayer(company, whole);
}

// Parameters 0 and 1 form the name and 2 holds the owner's number; for an owner that is neither
// town nor company, parameter 1 keeps its old value.
void SetOwnerNameParams(Owner owner, TileIndex tile)
{
	SetDParam(2, owner);
	if (owner == OWNER_TOWN) {
		const Town *t = FindTownForTile(tile, 0xFFFFFFFF);
		SetDParam(0, STR_COMPANY_OF_TOWN);
		SetDParam(1, t != nullptr ? t->townnameparts : 0);
	} else if (IsValidPlayer(owner)) {
		const PlayerRecord *p = GetPlayer(owner);
		SetDParam(0, p->name_string);
		SetDParam(1, p->name_number);
	} else {
		SetDParam(0, STR_OWNER_OTHER);
	}
}

bool CheckOwnership(Owner owner)
{
	assert(owner < OWNER_END);
	if (owner == _acting_player) return true;
	_last_error_string = STR_ALREADY_OWNED_BY;
	SetOwnerNameParams(owner, 0);
	return false;
}

// The reason is stored for every company, but the text parameters are filled in only when
// IsLocalPlayer() holds.
bool CheckTileOwnership(TileIndex tile)
{
	Owner owner = GetTileOwner(tile);
	assert(owner < OWNER_END);
	if (owner == _acting_player) return true;
	_last_error_string = STR_ALREADY_OWNED_BY;
	if (IsLocalPlayer()) SetOwnerNameParams(owner, tile);
	return false;
}

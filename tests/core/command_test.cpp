/*
 * Checks how commands run: a test pass, a money check, the execution, then the charge to the
 * acting company and the report to the player. The fixture tests put small handlers into empty
 * table slots and run them through Scenario, with s.Do() for the full path with title and
 * callback, or s.Exec() for the returned cost. The handlers take their cost from _calls and count
 * their runs there, and Callback() notes its result in _callback, so both globals need a reset
 * before each such test. The other tests cover the real command table, expense columns, money
 * clamp and ownership.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "core/command.h"
#include "core/game_frame.h"
#include "strings/strings.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "window/texteff.h"

using namespace corvane_test;

namespace {

/* Free slots of the table serve as test commands. */
constexpr uint CMD_TEST_A = 19;
constexpr uint CMD_TEST_B = 20;
constexpr uint CMD_TEST_C = 22;

// A test sets cost and fail_execute beforehand, and Counting() fills in the rest. One test builds
// this by position as Calls{0, 0, 0, 50, false}, so a new or moved field would take the 50 away
// from cost.
struct Calls {
	uint tests, executes;
	uint32 flags_seen;
	int32 cost;
	bool fail_execute;
};
Calls _calls;

// The execute bit alone tells the two passes apart. fail_execute acts only on the second, so a
// command can pass its test and still fail when carried out.
CommandResult Counting(TileIndex, uint32 flags, uint32, uint32)
{
	_calls.flags_seen |= flags;
	if (flags & CMDF_EXECUTE) {
		_calls.executes++;
		if (_calls.fail_execute) return CommandError(0x0042);
	} else {
		_calls.tests++;
	}
	return _calls.cost;
}

/* Runs CMD_TEST_A nested with the flags in p1 and adds 100 of its own. */
CommandResult Outer(TileIndex tile, uint32 flags, uint32 p1, uint32)
{
	// Hands down the execute bit, drops the other incoming flags and adds those in p1. With p1 =
	// CMDF_NESTED_TEST the nested call gets a test pass of its own.
	CommandResult inner = ExecuteCommand(tile, 0, 0, (flags & CMDF_EXECUTE) | p1, CMD_TEST_A);
	if (CommandFailed(inner)) return CMD_RESULT_FAILED;
	return inner + 100;
}

/* Runs CMD_TEST_A nested and pays back 300 of it. */
CommandResult OuterWithRefund(TileIndex tile, uint32 flags, uint32, uint32)
{
	CommandResult inner = ExecuteCommand(tile, 0, 0, flags & CMDF_EXECUTE, CMD_TEST_A);
	if (CommandFailed(inner)) return CMD_RESULT_FAILED;
	return inner - 300;
}

CommandResult Refuses(TileIndex, uint32, uint32, uint32)
{
	return CommandError(0x0077);
}

struct CallbackLog {
	uint calls;
	bool success;
} _callback;
void Callback(bool success, TileIndex, uint32, uint32)
{
	_callback.calls++;
	_callback.success = success;
}

class CommandTest : public testing::Test {
  protected:
	// The counters are globals and would otherwise keep the values of the test before. The tests
	// below rely on the new company being the acting one and starting with 100000.
	void SetUp() override
	{
		_calls = Calls{};
		_callback = CallbackLog{};
		s.SetCommand(CMD_TEST_A, Counting);
		s.SetCommand(CMD_TEST_B, Outer);
		s.SetCommand(CMD_TEST_C, Refuses);
		company = s.AddCompany();
	}
	Scenario s;
	Owner company = 0;
};

} // namespace

TEST_F(CommandTest, TestThenExecuteChargesTheCost)
{
	_calls.cost = 3000;
	EXPECT_TRUE(s.Do(s.Tile(4, 4), CMD_TEST_A, 0, 0, 1, Callback));
	EXPECT_EQ(_calls.tests, 1u);
	EXPECT_EQ(_calls.executes, 1u);
	EXPECT_EQ(s.Company(company).money64, 100000 - 3000);
	EXPECT_EQ(s.Company(company).yearly_expenses[0][EXPENSES_CONSTRUCTION], 3000);
	EXPECT_EQ(s.Company(company).last_build_tile, s.Tile(4, 4));
	EXPECT_EQ(_callback.calls, 1u);
	EXPECT_TRUE(_callback.success);
	EXPECT_NE(_floating_texts[0].string, INVALID_STRING_ID);
	EXPECT_EQ(_floating_texts[1].string, INVALID_STRING_ID);
	EXPECT_EQ(_floating_texts[0].params[0], 3000u);
}

TEST_F(CommandTest, MoneyCheck)
{
	// In the last row the real balance of 3000000000 would cover 2100000000, but the smaller
	// clamped copy does not, so the command is refused. A refusal must skip the execution and
	// leave money64 as it was.
	struct Case {
		int64 money;
		int32 cost;
		bool ok;
	} cases[] = {
	    {100000, 100000, true},            /* exactly affordable */
	    {100000, 100001, false},           /* one too many */
	    {-5000, 0, true},                  /* a free command passes even in debt */
	    {-5000, -2000, true},              /* income is never refused */
	    {3000000000LL, 2100000000, false}, /* checks read the clamped money */
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.money << " / " << c.cost);
		s.SetMoney(company, c.money);
		_calls.cost = c.cost;
		// The counter runs on through the rows, so each row compares with the value just before
		// its own command.
		uint executes = _calls.executes;
		EXPECT_EQ(s.Do(0, CMD_TEST_A), c.ok);
		EXPECT_EQ(_calls.executes, executes + (c.ok ? 1 : 0));
		EXPECT_EQ(s.Company(company).money64, c.ok ? c.money - c.cost : c.money);
		if (!c.ok) {
			EXPECT_EQ(s.LastError(), STR_NOT_ENOUGH_CASH);
			EXPECT_EQ(ShownErrorMessage(), STR_NOT_ENOUGH_CASH);
		}
	}
}

TEST_F(CommandTest, NestedExecutionTestsOnlyWhenAsked)
{
	_calls.cost = 50;
	/* Without the nested-test flag the inner command trusts the outer test: one test (the outer's), one execution. */
	EXPECT_TRUE(s.Do(0, CMD_TEST_B, 0));
	// The outer test pass calls the inner handler as a test and the outer execution calls it with
	// the execute bit, which makes one of each.
	EXPECT_EQ(_calls.tests, 1u);
	EXPECT_EQ(_calls.executes, 1u);
	/* With it the inner handler is tested again before it executes. */
	_calls = Calls{0, 0, 0, 50, false};
	EXPECT_TRUE(s.Do(0, CMD_TEST_B, CMDF_NESTED_TEST));
	// One test comes from the outer test pass, the second from the nested call just before it
	// executes. A run costs 50 + 100 = 150, so the two runs take 300.
	EXPECT_EQ(_calls.tests, 2u);
	EXPECT_EQ(_calls.executes, 1u);
	/* The sum is charged once, by the outermost command. */
	EXPECT_EQ(s.Company(company).money64, 100000 - 2 * 150);
	// The nesting depth has to return to zero, because only the outermost level checks the money
	// and charges.
	EXPECT_EQ(_docommand_recursive, 0u);
}

TEST_F(CommandTest, ExecuteCommandChargesOnlyAtTheOutermostLevel)
{
	_calls.cost = 400;
	EXPECT_EQ(s.Exec(0, CMD_TEST_B), 500);
	EXPECT_EQ(s.Company(company).money64, 100000 - 500);
	EXPECT_EQ(_calls.tests, 1u); /* only the outer test tests the inner command */
	EXPECT_EQ(_calls.executes, 1u);
	/* A nested command's cost is not checked against the money; only the outermost is. */
	s.SetMoney(company, 450);
	// 450 covers the inner 400 but not the whole 500, so this refusal comes from the outermost
	// check.
	EXPECT_EQ(s.Exec(0, CMD_TEST_B), CMD_RESULT_FAILED);
	EXPECT_EQ(s.LastError(), STR_NOT_ENOUGH_CASH);
	// CMDF_QUERY_COST lifts the money check but not the charge: 450 - 500 leaves -50.
	EXPECT_EQ(s.Exec(0, CMD_TEST_B, 0, 0, CMDF_EXECUTE | CMDF_QUERY_COST), 500);
	EXPECT_EQ(s.Company(company).money64, -50);
	EXPECT_EQ(_docommand_recursive, 0u);
}

TEST_F(CommandTest, OnlyTheWholeCostMeetsTheMoneyCheck)
{
	/* The inner command costs more than the company has, the whole less: only the whole is checked. */
	constexpr uint CMD_TEST_REFUND = 37;
	s.SetCommand(CMD_TEST_REFUND, OuterWithRefund);
	_calls.cost = 400;
	s.SetMoney(company, 200);
	// 400 - 300 = 100 is what meets the 200 in hand, which leaves 100. The run through s.Do()
	// below has to end with the same balance.
	EXPECT_EQ(s.Exec(0, CMD_TEST_REFUND), 100);
	EXPECT_EQ(s.Company(company).money64, 100);
	s.SetMoney(company, 200);
	EXPECT_TRUE(s.Do(0, CMD_TEST_REFUND));
	EXPECT_EQ(s.Company(company).money64, 100);
}

TEST_F(CommandTest, CostEstimateChangesNothing)
{
	_calls.cost = 700;
	// With the key held, a command of the interactive player is only tested and its cost shown.
	// s.Do() then returns false although the test passed, so that false does not mean an error.
	_shift_pressed = 1;
	EXPECT_FALSE(s.Do(0, CMD_TEST_A, 0, 0, 1, Callback));
	EXPECT_EQ(_calls.tests, 1u);
	EXPECT_EQ(_calls.executes, 0u);
	ASSERT_NE(ShownErrorBox(), nullptr);
	EXPECT_EQ(ShownErrorHeading(), STR_0806_ESTIMATED_COST);
	EXPECT_EQ(ShownErrorMessage(), 0xFFFF);
	EXPECT_EQ(_error_box.params[0], 700u);
	EXPECT_EQ(_callback.calls, 0u);
	EXPECT_EQ(s.Company(company).money64, 100000);

	/* A refused estimate shows its reason. */
	EXPECT_FALSE(s.Do(0, CMD_TEST_C));
	EXPECT_EQ(ShownErrorMessage(), 0x0077);

	/* Always-run words, pause and other acting players run for real. */
	EXPECT_TRUE(s.Do(0, CMD_TEST_A | CMDW_ALWAYS_RUN_A));
	EXPECT_TRUE(s.Do(0, CMD_TEST_A | CMDW_ALWAYS_RUN_B));
	// Both commands ran although the key is still held, so the extra bits in the command word are
	// what turned the estimate off.
	EXPECT_EQ(_calls.executes, 2u);
	_interactive_player = OWNER_NONE;
	EXPECT_TRUE(s.Do(0, CMD_TEST_A));
	EXPECT_EQ(_calls.executes, 3u);
	_shift_pressed = 0;
}

TEST_F(CommandTest, FailuresReportTheReasonToTheInteractivePlayerOnly)
{
	EXPECT_FALSE(s.Do(s.Tile(2, 3), CMD_TEST_C, 0, 0, 0x1234, Callback));
	EXPECT_EQ(ShownErrorMessage(), 0x0077);
	EXPECT_EQ(ShownErrorHeading(), 0x1234);
	EXPECT_EQ(_callback.calls, 1u);
	EXPECT_FALSE(_callback.success);

	/* No title, or somebody else acting: no box. */
	DismissErrorBox();
	EXPECT_FALSE(s.Do(0, CMD_TEST_C, 0, 0, 0));
	_interactive_player = OWNER_NONE;
	EXPECT_FALSE(s.Do(0, CMD_TEST_C));
	// The earlier box was dismissed above, so a null here shows that neither later failure opened
	// a new one.
	EXPECT_EQ(ShownErrorBox(), nullptr);
}

TEST_F(CommandTest, SpectatorGetsOnlyTheTitle)
{
	_acting_player = PLAYER_SPECTATOR;
	_pending_command_text = "name";
	EXPECT_FALSE(s.Do(0, CMD_TEST_A, 0, 0, 0x2222, Callback));
	EXPECT_EQ(_calls.tests, 0u);
	EXPECT_EQ(_callback.calls, 0u);
	EXPECT_EQ(ShownErrorMessage(), STR_NO_ERROR);
	EXPECT_EQ(ShownErrorHeading(), 0x2222);
	// The attached text is dropped although the command was refused before its test pass, so
	// nothing is left over for the next command.
	EXPECT_EQ(_pending_command_text, nullptr);
}

TEST_F(CommandTest, OffTheMapAndEmptySlots)
{
	_pending_command_text = "x";
	EXPECT_FALSE(s.Do(MapSize(), CMD_TEST_A, 0, 0, 1, Callback));
	EXPECT_EQ(_pending_command_text, nullptr);
	EXPECT_EQ(s.Exec(MapSize(), CMD_TEST_A), CMD_RESULT_FAILED);
	EXPECT_EQ(_calls.tests + _calls.executes, 0u);
	EXPECT_EQ(_callback.calls, 0u);
	EXPECT_FALSE(s.Do(0, 28));
	EXPECT_EQ(s.Exec(0, 28), CMD_RESULT_FAILED);
	EXPECT_FALSE(IsValidCommand(28));
	EXPECT_TRUE(IsValidCommand(CMD_DEMOLISH_TILE | 0x1200));
	EXPECT_EQ(GetCommandFlags(CMD_PAUSE_GAME), CMDTF_GAME_WIDE);
	EXPECT_EQ(GetCommandFlags(CMD_CHEAT_ADD_MONEY), CMDTF_WORLD_EDIT);
}

TEST(CommandTable, HundredHandlersAndTwentyEmptySlots)
{
	// A count alone would miss a handler that moved to another slot, so the empty slots are named
	// too. Slots 19, 20, 22 and 37 carry handlers in tests above and must be empty again when this
	// runs in the same process.
	const uint empty[] = {19, 20, 22, 28, 37, 63, 78, 79, 83, 84, 90, 92, 93, 94, 95, 96, 97, 101, 109, 112};
	uint handlers = 0;
	for (uint i = 0; i < COMMAND_TABLE_SIZE; i++)
		handlers += _command_proc_table[i].proc != nullptr;
	EXPECT_EQ(handlers, 100u);
	for (uint id : empty)
		EXPECT_EQ(_command_proc_table[id].proc, nullptr) << id;
}

TEST(CommandTable, OpenCostCommandsAreMarked)
{
	const uint open_cost[] = {CMD_CHANGE_RAIL_TYPE, CMD_DIG_UP_ROAD_LINE, CMD_DIG_UP_ROAD_PIECE, CMD_DEMOLISH_AREA, CMD_FLATTEN_AREA,
	                          CMD_RENEW_DEPOT_CONTENTS};
	for (uint i = 0; i < COMMAND_TABLE_SIZE; i++) {
		bool expected = std::find(std::begin(open_cost), std::end(open_cost), i) != std::end(open_cost);
		EXPECT_EQ((GetCommandFlags(i) & CMDTF_OPEN_COST) != 0, expected) << i;
	}
}

TEST(CommandTable, LaterSubsystemsFailPlainly)
{
	Scenario s;
	s.AddCompany();
	EXPECT_EQ(s.Test(s.Tile(3, 3), CMD_DUPLICATE_VEHICLE), CMD_RESULT_FAILED);
	EXPECT_EQ(s.LastError(), STR_NO_ERROR);
}

TEST_F(CommandTest, OpenCostFailureWhileExecuting)
{
	/* Slot 15 is open-cost: its execution may fail after a passing test. */
	s.SetCommand(CMD_CHANGE_RAIL_TYPE, Counting);
	_calls.cost = 10;
	// The test pass returns 10, then the execution fails with 0x0042. No charge may follow a
	// failed execution.
	_calls.fail_execute = true;
	EXPECT_FALSE(s.Do(0, CMD_CHANGE_RAIL_TYPE));
	EXPECT_EQ(ShownErrorMessage(), 0x0042);
	EXPECT_EQ(s.Company(company).money64, 100000);
}

TEST(Money, ExpenseColumnsFeedIncomeAndExpenses)
{
	Scenario s;
	Owner c = s.AddCompany();
	// Costs are positive and income negative: -500 in a train income column gives income 500, and
	// 30 in a running column gives expenses -30. Construction, new vehicles and other change the
	// balance and their own column but neither sum.
	struct Case {
		uint8 column;
		int32 cost;
		int32 income, expenses;
	} cases[] = {
	    {EXPENSES_TRAIN_INC, -500, 500, 0},  {EXPENSES_SHIP_INC, -20, 20, 0}, {EXPENSES_TRAIN_RUN, 30, 0, -30},
	    {EXPENSES_PROPERTY, 7, 0, -7},       {EXPENSES_LOAN_INT, 9, 0, -9},   {EXPENSES_CONSTRUCTION, 1000, 0, 0},
	    {EXPENSES_NEW_VEHICLES, 1000, 0, 0}, {EXPENSES_OTHER, 1, 0, 0},
	};
	for (const Case &k : cases) {
		SCOPED_TRACE((int)k.column);
		PlayerRecord &p = s.Company(c);
		p.cur_economy = PlayerEconomyEntry{};
		int64 before = p.money64;
		int64 column_before = p.yearly_expenses[0][k.column];
		_expense_category = k.column;
		ChargePlayer(c, k.cost);
		EXPECT_EQ(p.money64, before - k.cost);
		EXPECT_EQ(p.yearly_expenses[0][k.column], column_before + k.cost);
		EXPECT_EQ(p.cur_economy.income, k.income);
		EXPECT_EQ(p.cur_economy.expenses, k.expenses);
	}
}

TEST(Money, FractionsCarryIntoWholeUnits)
{
	Scenario s;
	Owner c = s.AddCompany();
	PlayerRecord &p = s.Company(c);
	_expense_category = EXPENSES_TRAIN_RUN;
	ChargePlayerInFractions(c, 0x80); /* half a unit: nothing charged yet, the fraction wraps */
	// The fraction holds 256ths still in hand. Taking 0x80 from 0 borrows a whole unit, so the
	// balance drops by 1 and 0x80 remains, together half a unit less.
	EXPECT_EQ(p.money64, 100000 - 1);
	EXPECT_EQ(p.money_fraction, 0x80);
	ChargePlayerInFractions(c, 0x80);
	EXPECT_EQ(p.money64, 100000 - 1);
	EXPECT_EQ(p.money_fraction, 0);
	ChargePlayerInFractions(c, 0x340); /* three whole and a quarter */
	// 0x340 is 3 units and 0x40. Taking 0x40 from 0 borrows once more, so 4 units go and 0xC0
	// remains.
	EXPECT_EQ(p.money64, 100000 - 1 - 4);
	EXPECT_EQ(p.money_fraction, 0xC0);
	ChargePlayerInFractions(c, -0x100); /* income of one unit */
	EXPECT_EQ(p.money64, 100000 - 4);
}

TEST(Money, ClampKeepsTheRealBalance)
{
	Scenario s;
	Owner c = s.AddCompany();
	s.SetMoney(c, 5000000000LL);
	EXPECT_EQ(s.Company(c).money, COMPANY_MONEY_CLAMP);
	s.SetMoney(c, -5000000000LL);
	EXPECT_EQ(s.Company(c).money, -COMPANY_MONEY_CLAMP);
	EXPECT_EQ(s.Company(c).money64, -5000000000LL);
	_acting_player = OWNER_NONE;
	// With no company acting there is no balance to read, so the largest int32 is returned and any
	// int32 cost counts as affordable.
	EXPECT_EQ(GetCurrentPlayerMoney(), 0x7FFFFFFF);
	EXPECT_TRUE(CanCurrentPlayerAfford(2000000000));
}

TEST(Ownership, CheckOwnershipNamesTheOwner)
{
	Scenario s;
	Owner a = s.AddCompany();
	Owner b = s.AddCompany();
	s.ActAs(a);
	EXPECT_TRUE(CheckOwnership(a));
	EXPECT_FALSE(CheckOwnership(b));
	EXPECT_EQ(s.LastError(), STR_ALREADY_OWNED_BY);
	EXPECT_EQ(GetDParam(0), s.Company(b).name_string);
	EXPECT_EQ(GetDParam(2), b);
	EXPECT_FALSE(CheckOwnership(OWNER_NONE));
	EXPECT_EQ(GetDParam(0), 0x012Au);

	SetTileOwner(s.Tile(3, 3), b);
	EXPECT_FALSE(CheckTileOwnership(s.Tile(3, 3)));
	SetTileOwner(s.Tile(3, 3), a);
	EXPECT_TRUE(CheckTileOwnership(s.Tile(3, 3)));
}

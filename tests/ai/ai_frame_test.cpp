/** @file ai_frame_test.cpp The computer players' turns and their deferred commands. */
#include "ai/ai.h"
#include "core/player.h"
#include "core/settings.h"
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane_test;

namespace {

/** A command slot that no computer player uses, taken over by the recorder below. */
constexpr uint TEST_CMD = CMD_SET_SIGN_TEXT;

struct Call {
	TileIndex tile;
	uint32 p1;
	uint32 p2;
	uint32 flags;
	Owner acting;
	uint32 tick;
	std::string text;
};

std::vector<Call> _calls; ///< executions of the test command
bool _refuse = false;     ///< the command fails, in its test and its execution
constexpr CommandResult COST = 1234;

CommandResult RecordCommand(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	if (_refuse) return CommandError(0x1234);
	if (flags & CMDF_EXECUTE) {
		_calls.push_back(
		    {tile, p1, p2, flags, _acting_player, _ai_loop.tick, _pending_command_text != nullptr ? _pending_command_text : "(none)"});
	}
	return COST;
}

struct CallbackCall {
	bool success;
	uint32 p1;
	uint32 tick;
};
std::vector<CallbackCall> _callbacks;

void RecordCallback(bool success, TileIndex, uint32 p1, uint32)
{
	_callbacks.push_back({success, p1, _ai_loop.tick});
}

/** A callback that queues another command for the same company while its queue runs. */
void QueueAnother(bool, TileIndex, uint32 p1, uint32)
{
	AI_QueueCommand(0, p1 + 100, 0, CMDF_EXECUTE, TEST_CMD);
}

class AiFrameTest : public testing::Test {
  protected:
	void SetUp() override
	{
		_calls.clear();
		_callbacks.clear();
		_refuse = false;
		_patch_settings.ainew_active = false;
		s.SetCommand(TEST_CMD, RecordCommand);
		human = s.AddCompany();
		computer = s.AddCompany(true);
		s.SetMoney(computer, 1000000);
		/* Without a loan to repay or a headquarters to build, the computer's own turns leave its money alone. */
		s.Company(computer).loan = 0;
		s.Company(computer).hq_tile = s.Tile(60, 60);
		saved_speed = _opt.diff.competitor_speed;
		_opt.diff.competitor_speed = 4;
	}
	void TearDown() override { _opt.diff.competitor_speed = saved_speed; }

	/** Queues a command as the computer company would in its step. */
	CommandResult Queue(uint32 p1, uint32 flags = CMDF_EXECUTE, CommandCallback cb = nullptr)
	{
		_acting_player = computer;
		CommandResult r = AI_QueueCommandCb(s.Tile(3, 4), p1, 7, flags, TEST_CMD, cb);
		_acting_player = OWNER_NONE;
		return r;
	}

	Scenario s;
	Owner human = 0;
	Owner computer = 0;
	int32 saved_speed = 0;
};

} // namespace

TEST_F(AiFrameTest, TurnsComeEveryPowerOfTwoTicksByCompetitorSpeed)
{
	struct Case {
		int32 speed;
		uint32 interval;
	};
	for (Case c : {Case{0, 16}, Case{1, 8}, Case{2, 4}, Case{3, 2}, Case{4, 1}}) {
		SCOPED_TRACE(c.speed);
		AI_ResetAllPlayers();
		AI_StartNewAI(computer);
		_opt.diff.competitor_speed = c.speed;
		EXPECT_EQ(_ai_loop.tick, 0u);
		/* A command waiting in the queue marks the next turn: it runs there. */
		_calls.clear();
		std::vector<uint32> turns;
		for (uint t = 0; t < 40; t++) {
			if (AI_QueuedCommandCount(computer) == 0) Queue(t);
			s.RunTicks(1);
			if (AI_QueuedCommandCount(computer) == 0) turns.push_back(_ai_loop.tick);
		}
		ASSERT_FALSE(turns.empty());
		for (size_t i = 0; i < turns.size(); i++)
			EXPECT_EQ(turns[i], c.interval * (i + 1));
		EXPECT_EQ(turns.size(), 40 / c.interval);
	}
}

TEST_F(AiFrameTest, OnlyAPassedTestThatAsksForExecutionIsQueued)
{
	struct Case {
		uint32 flags;
		bool refuse;
		bool queued;
		uint32 cmd_bits; ///< what the queued command word carries besides the id
		uint32 exec_flags;
	};
	const Case cases[] = {
	    {0, false, false, 0, 0},
	    {CMDF_EXECUTE | CMDF_QUERY_COST, false, false, 0, 0},
	    {CMDF_QUERY_COST, false, false, 0, 0},
	    {CMDF_EXECUTE, true, false, 0, 0},
	    {CMDF_EXECUTE, false, true, 0, CMDF_EXECUTE},
	    {CMDF_EXECUTE | CMDF_KEEP_STRUCTURES, false, true, CMDW_KEEP_STRUCTURES, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES},
	    {CMDF_EXECUTE | CMDF_NOT_ON_WATER, false, true, CMDW_NOT_ON_WATER, CMDF_EXECUTE | CMDF_NOT_ON_WATER},
	    {CMDF_EXECUTE | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER | CMDF_MAY_CLEAR_TOWN, false, true,
	     CMDW_KEEP_STRUCTURES | CMDW_NOT_ON_WATER, CMDF_EXECUTE | CMDF_KEEP_STRUCTURES | CMDF_NOT_ON_WATER},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.flags);
		_calls.clear();
		_refuse = c.refuse;
		CommandResult r = Queue(1, c.flags);
		EXPECT_EQ(r, c.refuse ? CMD_RESULT_FAILED : COST);
		/* The test executes nothing. */
		EXPECT_TRUE(_calls.empty());
		ASSERT_EQ(AI_QueuedCommandCount(computer), c.queued ? 1u : 0u);
		if (c.queued) {
			EXPECT_EQ(_ai_player[computer].queue_first->cmd, TEST_CMD | c.cmd_bits);
			s.RunTicks(1);
			ASSERT_EQ(_calls.size(), 1u);
			EXPECT_EQ(_calls[0].flags, c.exec_flags);
			EXPECT_EQ(_calls[0].acting, computer);
			EXPECT_EQ(_calls[0].tile, s.Tile(3, 4));
			EXPECT_EQ(_calls[0].p2, 7u);
		}
		_refuse = false;
	}
}

TEST_F(AiFrameTest, QueuedCommandsRunInOrderAtTheNextTurnAndReportToTheirCallbacks)
{
	const int64 money = s.Company(computer).money64;
	_pending_command_text = "First Line";
	EXPECT_EQ(Queue(1, CMDF_EXECUTE, RecordCallback), COST);
	EXPECT_EQ(_pending_command_text, nullptr);
	Queue(2, CMDF_EXECUTE, RecordCallback);
	_pending_command_text = "Third";
	Queue(3);
	EXPECT_EQ(AI_QueuedCommandCount(computer), 3u);
	/* Tested only: nothing charged yet. */
	EXPECT_EQ(s.Company(computer).money64, money);

	/* By the time the queue runs the world has changed: the second command fails as a click would. */
	s.SetCommand(TEST_CMD, [](TileIndex tile, uint32 flags, uint32 p1, uint32 p2) {
		return p1 == 2 ? CommandError(0x1234) : RecordCommand(tile, flags, p1, p2);
	});
	s.RunTicks(1);
	ASSERT_EQ(_calls.size(), 2u);
	EXPECT_EQ(_calls[0].p1, 1u);
	EXPECT_EQ(_calls[0].text, "First Line");
	EXPECT_EQ(_calls[1].p1, 3u);
	EXPECT_EQ(_calls[1].text, "Third");
	ASSERT_EQ(_callbacks.size(), 2u);
	EXPECT_TRUE(_callbacks[0].success);
	EXPECT_EQ(_callbacks[0].p1, 1u);
	EXPECT_FALSE(_callbacks[1].success);
	EXPECT_EQ(_callbacks[1].p1, 2u);
	/* Only what ran is charged, to the company that queued it. */
	EXPECT_EQ(s.Company(computer).money64, money - 2 * COST);
	EXPECT_EQ(AI_QueuedCommandCount(computer), 0u);
	EXPECT_EQ(_acting_player, OWNER_NONE);
}

TEST_F(AiFrameTest, CommandsQueuedDuringATurnWaitForTheNextOne)
{
	_opt.diff.competitor_speed = 3;
	AI_ResetAllPlayers();
	AI_StartNewAI(computer);
	Queue(1, CMDF_EXECUTE, QueueAnother);
	s.RunTicks(2);
	ASSERT_EQ(_calls.size(), 1u);
	EXPECT_EQ(_calls[0].tick, 2u);
	/* The callback queued command 101 in that turn; it waits for the following one. */
	EXPECT_EQ(AI_QueuedCommandCount(computer), 1u);
	s.RunTicks(1);
	EXPECT_EQ(_calls.size(), 1u);
	s.RunTicks(1);
	ASSERT_EQ(_calls.size(), 2u);
	EXPECT_EQ(_calls[1].p1, 101u);
	EXPECT_EQ(_calls[1].tick, 4u);
}

TEST_F(AiFrameTest, ADeactivatedCompanysCommandsAreFreedAndNeverRunForItsSuccessor)
{
	_pending_command_text = "Leftover";
	Queue(1);
	Queue(2);
	AI_DeactivatePlayer(computer);
	EXPECT_EQ(_ai_player[computer].active, 0);
	EXPECT_EQ(AI_QueuedCommandCount(computer), 0u);

	/* The bankrupt company's slot goes to a new computer company. */
	s.Company(computer).active = false;
	PlayerRecord *p = StartNewCompany(true);
	ASSERT_NE(p, nullptr);
	ASSERT_EQ(p->index, computer);
	EXPECT_EQ(_ai_player[computer].active, 1);
	s.RunTicks(4);
	EXPECT_TRUE(_calls.empty());

	/* A world reset frees every queue, the human's slot included. */
	Queue(3);
	_acting_player = human;
	AI_QueueCommand(0, 4, 0, CMDF_EXECUTE, TEST_CMD);
	EXPECT_EQ(AI_QueuedCommandCount(human), 1u);
	AI_ResetAllPlayers();
	EXPECT_EQ(AI_QueuedCommandCount(computer), 0u);
	EXPECT_EQ(AI_QueuedCommandCount(human), 0u);
	EXPECT_EQ(_ai_loop.tick, 0u);
	EXPECT_EQ(_ai_loop.enabled, 1);
}

TEST_F(AiFrameTest, HumansAreSkippedAndAComputerCompanyWithoutItsSlotIsStarted)
{
	_acting_player = human;
	AI_QueueCommand(0, 9, 0, CMDF_EXECUTE, TEST_CMD);
	_ai_player[computer].active = 0;
	Queue(1);
	s.RunTicks(1);
	EXPECT_EQ(_ai_player[computer].active, 1);
	ASSERT_EQ(_calls.size(), 1u);
	EXPECT_EQ(_calls[0].p1, 1u);
	/* A human's queue never runs. */
	EXPECT_EQ(AI_QueuedCommandCount(human), 1u);

	/* While the loop is off nothing counts and nothing runs. */
	_ai_loop.enabled = 0;
	uint32 tick = _ai_loop.tick;
	Queue(2);
	s.RunTicks(3);
	EXPECT_EQ(_ai_loop.tick, tick);
	EXPECT_EQ(_calls.size(), 1u);
	_ai_loop.enabled = 1;
}

TEST_F(AiFrameTest, ACompetitorSpeedAboveFourStopsTheGame)
{
	_opt.diff.competitor_speed = 5;
	EXPECT_DEATH(AI_RunGameLoop(), "competitor_speed <= 4");
}

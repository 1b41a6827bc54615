/** @file ai.cpp The computer players' frame: each company's turn at the competitor speed, and the deferred commands. */
#include "ai/ai.h"

#include "ai/default/default.h"
#include "ai/virezo/ainew.h"
#include "core/cargo_table.h"
#include "core/map.h"
#include "core/player.h"
#include "core/settings.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

AILoopState _ai_loop;
AIPlayerSlot _ai_player[AI_MAX_PLAYERS];
uint8 _default_ai_building;
uint8 _ai_frame_pending;

static void FreeQueue(AIQueuedCommand *c)
{
	while (c != nullptr) {
		AIQueuedCommand *next = c->next;
		free(c->text);
		free(c);
		c = next;
	}
}

static void ClearSlot(AIPlayerSlot *slot)
{
	FreeQueue(slot->queue_first);
	*slot = AIPlayerSlot{};
}

void AI_DeactivatePlayer(uint8 company)
{
	assert(company < AI_MAX_PLAYERS);
	/* What the company still meant to do must not run for a new company founded in its slot. */
	ClearSlot(&_ai_player[company]);
	AiNew_ReleaseCompany(GetPlayer(company));
}

void AI_StopAllPlayers()
{
	for (PlayerRecord &p : _players) {
		if (p.active && p.computer) AI_DeactivatePlayer(p.index);
	}
	/* A company handed to a person keeps its slot and its record; their leftovers go now too. */
	for (AIPlayerSlot &slot : _ai_player)
		ClearSlot(&slot);
	for (PlayerRecord &p : _players)
		AiNew_ReleaseCompany(&p);
}

void AI_ResetAllPlayers()
{
	AI_StopAllPlayers();
	_ai_loop = AILoopState{};
	_ai_loop.enabled = 1;
}

void AI_StartNewAI(uint8 company)
{
	assert(IsValidPlayer(company)); // IsValidPlayer(player)
	_ai_player[company].active = 1;
}

/** Runs the commands a company deferred in its last turn, in the order they were queued. */
static void RunQueuedCommands(PlayerRecord *p)
{
	AIPlayerSlot &slot = _ai_player[p->index];
	/* Detached first: what the commands' callbacks queue waits for the next turn. */
	AIQueuedCommand *c = slot.queue_first;
	slot.queue_first = slot.queue_last = nullptr;
	while (c != nullptr) {
		_acting_player = p->index;
		_pending_command_text = c->text;
		DoCommandP(c->tile, c->p1, c->p2, c->callback, c->cmd);
		_pending_command_text = nullptr;
		AIQueuedCommand *next = c->next;
		free(c->text);
		free(c);
		c = next;
	}
}

void AI_RunGameLoop()
{
	if (_ai_loop.enabled == 0) return;
	_ai_loop.tick++;

	assert(_opt.diff.competitor_speed <= 4); // _opt.diff.competitor_speed <= 4
	if ((_ai_loop.tick & ((1u << (4 - _opt.diff.competitor_speed)) - 1)) != 0) return;

	for (PlayerRecord &p : _players) {
		if (!p.active || !p.computer) continue;
		/* A computer company that came in without its slot (a cheat, an odd save) is started here. */
		if (!_ai_player[p.index].active) AI_StartNewAI(p.index);

		RunQueuedCommands(&p);
		/* A queued command may have ended the company (a take-over); its step then has nothing to run. */
		if (!p.active || !p.computer) continue;

		_acting_player = p.index;
		if (_patch_settings.ainew_active) {
			AiNew_CompanyStep(&p);
		} else {
			_default_ai_building = 1;
			AiDefault_CompanyStep(&p);
			_default_ai_building = 0;
		}
	}
	_acting_player = OWNER_NONE;
}

CommandResult AI_QueueCommandCb(TileIndex tile, uint32 p1, uint32 p2, uint32 flags, uint32 cmd, CommandCallback callback)
{
	/* The test clears the pending text; the queued command needs it back. */
	const char *text = _pending_command_text;
	CommandResult res = ExecuteCommand(tile, p1, p2, flags & ~CMDF_EXECUTE, cmd);
	if (CommandFailed(res) || (flags & CMDF_EXECUTE) == 0 || (flags & CMDF_QUERY_COST) != 0) return res;
	if (!IsValidPlayer(_acting_player)) return res;

	AIQueuedCommand *c = static_cast<AIQueuedCommand *>(calloc(1, sizeof(AIQueuedCommand)));
	if (c == nullptr) return CMD_RESULT_FAILED;
	c->tile = tile;
	c->p1 = p1;
	c->p2 = p2;
	c->cmd = cmd;
	if (flags & CMDF_KEEP_STRUCTURES) c->cmd |= CMDW_KEEP_STRUCTURES;
	if (flags & CMDF_NOT_ON_WATER) c->cmd |= CMDW_NOT_ON_WATER;
	c->callback = callback;
	c->next = nullptr;
	if (text != nullptr) c->text = strdup(text);
	_pending_command_text = nullptr;

	AIPlayerSlot &slot = _ai_player[_acting_player];
	if (slot.queue_last == nullptr) {
		slot.queue_first = c;
	} else {
		slot.queue_last->next = c;
	}
	slot.queue_last = c;
	return res;
}

CommandResult AI_QueueCommand(TileIndex tile, uint32 p1, uint32 p2, uint32 flags, uint32 cmd)
{
	return AI_QueueCommandCb(tile, p1, p2, flags, cmd, nullptr);
}

uint AI_QueuedCommandCount(uint8 company)
{
	assert(company < AI_MAX_PLAYERS);
	uint n = 0;
	for (const AIQueuedCommand *c = _ai_player[company].queue_first; c != nullptr; c = c->next)
		n++;
	return n;
}

void AI_ResetDefaultRecord(AiDefaultState *ai)
{
	*ai = AiDefaultState{};
	for (AiBuildRecord &b : ai->build) {
		b.rule = 0xFF;
		b.link_a = 0xFF;
		b.link_b = 0xFF;
	}
	ai->wagon_ids[0] = 0xFFFF;
	ai->order_stops[0] = 0xFF;
}

/** Which kind of route the building states between 6 and 16 work on: 1 rail, 2 road, 4 air; 0 elsewhere. */
static uint8 RouteKindOfState(uint8 state)
{
	if (state >= 6 && state <= 9) return 1;
	if (state >= 10 && state <= 13) return 2;
	if (state >= 14 && state <= 16) return 4;
	return 0;
}

const char *AI_CheckDefaultRecord(const AiDefaultState *ai)
{
	if (ai->state >= AI_DEFAULT_STATE_COUNT) return "Invalid company record: computer player state out of range";
	if (ai->build_count > AI_MAX_BUILD_RECORDS) return "Invalid company record: too many build records";
	if (ai->recent_count > AI_RECENT_TILE_COUNT) return "Invalid company record: too many recent tiles";
	if (ai->rail_type > 3) return "Invalid company record: rail type out of range";
	if (ai->cargo >= NUM_CARGO) return "Invalid company record: cargo out of range";
	if (memchr(ai->order_stops, 0xFF, sizeof(ai->order_stops)) == nullptr) return "Invalid company record: order stops unterminated";
	bool wagons_end = false;
	for (uint16 w : ai->wagon_ids)
		wagons_end |= w == 0xFFFF;
	if (!wagons_end) return "Invalid company record: wagon list unterminated";
	for (uint i = 0; ai->order_stops[i] != 0xFF; i++) {
		if (ai->order_stops[i] >= AI_MAX_BUILD_RECORDS) return "Invalid company record: order stop out of range";
	}

	/* The connection builders and the track-end scan step and follow track by these sides. */
	bool uses_ends = RouteKindOfState(ai->state) != 0 || ai->state == 22 || ai->state == 23;
	if (uses_ends) {
		for (const AiConnectionEnd *e : {&ai->end_a, &ai->end_b}) {
			if (e->cur_dir > 3 || e->start_dir > 3) return "Invalid company record: connection end direction out of range";
		}
	}

	uint8 kind = RouteKindOfState(ai->state);
	if (kind == 0) return nullptr;
	for (uint i = 0; i < ai->build_count; i++) {
		const AiBuildRecord &b = ai->build[i];
		if ((b.cargo & 0x7F) >= NUM_CARGO) return "Invalid company record: build record cargo out of range";
		if (!AiDefault_IsValidBuildRecord(kind, b, ai->build_count)) return "Invalid company record: build record out of range";
	}
	return nullptr;
}

const char *AI_CheckLoadedComputerRecords()
{
	const uint size = MapSize();
	for (const PlayerRecord &p : _players) {
		if (!p.active || !p.computer) continue;
		const AiDefaultState &ai = p.aidefault;
		for (const AiConnectionEnd *e : {&ai.end_a, &ai.end_b}) {
			if (e->start_tile >= size || e->cur_tile >= size) return "Invalid company record: tile off the map";
		}
		for (uint i = 0; i < ai.build_count; i++) {
			if (ai.build[i].spec_tile >= size || ai.build[i].use_tile >= size) return "Invalid company record: tile off the map";
		}
		for (uint i = 0; i < ai.recent_count; i++) {
			if (ai.recent_tiles[i] >= size) return "Invalid company record: tile off the map";
		}
	}
	return nullptr;
}

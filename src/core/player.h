/** @file player.h Companies ("players"): their records, start, yearly books, and the company commands. */
#ifndef CORE_PLAYER_H
#define CORE_PLAYER_H

#include "ai/virezo/ainew_state.h"
#include "core/command.h"
#include "table/strings.h"

static constexpr uint MAX_PLAYERS = 8;
static constexpr uint NUM_LIVERIES = 19;
static constexpr uint NUM_ENGINE_COUNTS = 256;
static constexpr uint NUM_ECONOMY_HISTORY = 24;

static constexpr int64 COMPANY_START_MONEY = 100000;
static constexpr int64 COMPANY_START_LOAN = 100000;
static constexpr int32 COMPANY_MONEY_CLAMP = 2000000000;
static constexpr int32 LOAN_STEP = 10000;
static constexpr int32 LOAN_STEP_COMPUTER = 50000;

static constexpr uint16 STR_COMPANY_UNNAMED = STR_6001_UNNAMED_COMPANY;
static constexpr uint16 STR_PRESIDENT_NAME_RANDOM = 0x70E7;
static constexpr uint16 STR_COMPANY_NAME_PRESIDENT = 0x70E6;

/** One colour scheme of a company. Scheme 0 is the default. */
struct Livery {
	uint8 in_use;
	uint8 colour1;
	uint8 colour2;
	uint8 spare;
};

/** Money and performance of one quarter. */
struct PlayerEconomyEntry {
	int32 income;
	int32 expenses;
	int32 delivered_cargo;
	int32 performance_score;
	int64 company_value;
};

static constexpr uint AI_MAX_BUILD_RECORDS = 4;
static constexpr uint AI_WAGON_LIST_SIZE = 9;
static constexpr uint AI_ORDER_STOP_LIST_SIZE = 20;
static constexpr uint AI_RECENT_TILE_COUNT = 16;
static constexpr uint AI_DEFAULT_STATE_COUNT = 24;

/** One end of a rail connection the default computer player is laying. */
struct AiConnectionEnd {
	TileIndex start_tile;
	TileIndex cur_tile;
	uint8 cur_dir;
	uint8 start_dir;
};

/** A station, depot or passing place of the route the default computer player is building. */
struct AiBuildRecord {
	TileIndex spec_tile; ///< the block is placed around this tile
	TileIndex use_tile;  ///< where the block was placed; 0 until then
	uint8 range;         ///< radius of the random search around spec_tile
	uint8 rule;          ///< block placed, in the block table of the route's kind; 0xFF = not yet placed
	uint8 station_kind;  ///< rail: 1 end station, 2 passing place
	uint8 through;       ///< rail: 0 end station, 1 passing place
	uint8 link_a;        ///< bits 0-1 this block's exit, 2-3 the other block's exit, 4-7 the other record; 0xFF none
	uint8 link_b;
	uint8 direction; ///< quadrant towards the other end
	uint8 cargo;     ///< bit 7: the cargo is picked up here
};

struct Vehicle;

/**
 * Working record of the default computer player. The track-end scan keeps the end it found in
 * end_a.cur_tile and end_a.cur_dir (the dead-end tile and the side on which it is open).
 */
struct AiDefaultState {
	uint8 state;       ///< 0 .. AI_DEFAULT_STATE_COUNT - 1
	uint8 spare;       ///< kept from old-format games, read nowhere
	uint32 step_count; ///< counter of the current state
	int16 build_turns; ///< turns spent placing blocks or connecting them
	int8 mode;         ///< terraforming direction while placing, building mode while connecting
	uint8 recent_count;
	uint8 rail_type;
	uint8 cargo;
	uint8 platform_length;
	uint8 platform_count;
	uint8 build_count;
	uint8 vehicle_count;
	uint8 load_count;
	uint8 kinds_built; ///< bit 0 rail, bit 1 road, bit 2 air
	AiConnectionEnd end_a;
	AiConnectionEnd end_b;
	Vehicle *cur_vehicle; ///< under review, replacement or retirement; null at the start of a review
	AiBuildRecord build[AI_MAX_BUILD_RECORDS];
	uint16 wagon_ids[AI_WAGON_LIST_SIZE];         ///< 0xFFFF-terminated
	uint8 order_stops[AI_ORDER_STOP_LIST_SIZE];   ///< build record indices, 0xFF-terminated
	TileIndex recent_tiles[AI_RECENT_TILE_COUNT]; ///< recent-tile history of the connection builder
	uint8 recent_dirs[AI_RECENT_TILE_COUNT];
};

struct EngineRenew;

struct PlayerRecord {
	uint32 name_number; ///< parameter of the name string (town name number or random)
	uint16 name_string; ///< STR_COMPANY_UNNAMED until named
	uint16 president_name_string;
	uint32 president_name_number;
	uint32 face;
	int32 money; ///< money64 clamped to +-COMPANY_MONEY_CLAMP; what interfaces and money checks read
	int32 loan;
	int64 money64; ///< the real balance
	uint8 colour;
	Livery liveries[NUM_LIVERIES];
	uint8 money_fraction; ///< 1/256 units
	uint8 rail_types;
	uint8 preview_block;
	uint8 index;
	uint16 cargo_mask;
	TileIndex hq_tile;
	TileIndex last_build_tile;
	Owner share_owners[4];
	int32 founding_year;
	uint8 stat_count; ///< valid entries in economy_history
	uint8 bankruptcy_quarters;
	uint8 bankruptcy_offer;
	int16 bankruptcy_timeout;
	int32 bankruptcy_value;
	bool active;
	bool computer;
	AiDefaultState aidefault; ///< the default computer player; saved with a computer company
	AiNewState ainew;         ///< the second computer player; not saved
	int64 yearly_expenses[3][EXPENSES_END];
	PlayerEconomyEntry cur_economy;
	PlayerEconomyEntry economy_history[NUM_ECONOMY_HISTORY];
	EngineRenew *renew_list;
	bool renew_enabled;
	bool renew_keep_length;
	int16 renew_months;
	uint32 renew_money;
	uint16 engine_counts[NUM_ENGINE_COUNTS];
};

extern PlayerRecord _players[MAX_PLAYERS];
extern uint8 _company_colours[MAX_PLAYERS];
extern Owner _interactive_player;
extern uint32 _company_tick_turn;
extern uint32 _next_competitor_start;

inline bool IsValidPlayer(uint p)
{
	return p < MAX_PLAYERS;
}
inline PlayerRecord *GetPlayer(uint p)
{
	assert(p < MAX_PLAYERS);
	return &_players[p];
}
inline bool IsHumanPlayer(uint p)
{
	return IsValidPlayer(p) && _players[p].active && !_players[p].computer;
}
inline bool IsLocalPlayer()
{
	return _acting_player == _interactive_player;
}

void ResetPlayers();
PlayerRecord *StartNewCompany(bool computer);
void ResetCompanyLiveries(PlayerRecord *p);
void ClampCompanyMoney(PlayerRecord *p);
uint8 GetPlayerRailtypes(Owner company);
void SetLocalPlayer(Owner p);
uint16 GetPlayerNumberString(Owner company, uint n);
uint16 GetCompanyTextColour(Owner company);
void RunCompanyTick();
void CloseCompanyYear();
void ScheduleNextCompetitor();
void InvalidatePlayerWindows(const PlayerRecord *p);
/** The loan step of a company: larger for computer companies while the second computer player is off. */
int32 GetLoanStep(const PlayerRecord *p);
/** The formatted president name of a company, for uniqueness and width checks. */
void GetPresidentName(const PlayerRecord *p, char *buf, const char *last);

struct SlChunkDesc;
/** The PLYR chunk. */
extern const SlChunkDesc _player_chunk_handlers[1];

CommandProc CmdSetPresidentName;
CommandProc CmdSetCompanyName;
CommandProc CmdChoosePresidentFace;
CommandProc CmdChooseCompanyColour;
CommandProc CmdBorrowMoney;
CommandProc CmdRepayLoan;
CommandProc CmdSetDifficulty;
CommandProc CmdPauseGame;
CommandProc CmdCheatAddMoney;
CommandProc CmdTransferMoney;
CommandProc CmdManageCompany;
CommandProc CmdSetRenewOptions;

#endif /* CORE_PLAYER_H */

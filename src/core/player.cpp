/** @file player.cpp Companies: starting them, their yearly books, automatic names, competitors and the company commands. */
#include "core/player.h"

#include "ai/ai.h"
#include "ai/virezo/ainew.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/misc.h"
#include "core/random.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/town.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "sound/sound.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "window/main_gui.h"
#include "window/news.h"
#include "window/window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Keeps the table of companies and the operations that change a company as a whole.
// StartNewCompany fills a free slot, RunCompanyTick visits one company per call to name it and
// counts down to the next computer competitor, and the commands check their arguments and change
// companies only when CMDF_EXECUTE is set. Money lives in money64 with a 32-bit copy in money, and
// the main colour is repeated in _company_colours, so code that writes one has to update the
// other. The PLYR chunk passes active records through one routine for saving and loading, with
// extra checks on the way in.
#define lastof(x) (&(x)[lengthof(x) - 1])

// A company's number is its position here and is repeated in index; code that clears a record has
// to restore index afterwards. Unused slots stay in the table with active false, so loops over
// companies must test active.
PlayerRecord _players[MAX_PLAYERS];
uint8 _company_colours[MAX_PLAYERS];
Owner _interactive_player = OWNER_NONE;
uint32 _company_tick_turn;
uint32 _next_competitor_start;

static constexpr uint16 STR_COMPUTER_PLAYER = STR_0006_NAME_OF_A_VOID;
static constexpr uint16 STR_PLAYER_NUMBER = STR_7002_PLAYER;
static constexpr uint16 STR_LOAN_ALREADY_MAX = STR_702B_CAN_T_BORROW_MORE;
static constexpr uint16 STR_LOAN_ALREADY_REPAYED = STR_702D_THERE_IS_NO_LOAN;
static constexpr uint16 STR_NOT_ENOUGH_CASH_REPAY = STR_702E_NEEDED_TO_REPAY;
// The company number is ORed into these ids, so their low four bits must be clear: company 3
// launches with 0x43 and is removed with 0x33.
static constexpr uint16 STR_NEWS_COMPANY_LAUNCH = 0x40;
static constexpr uint16 STR_NEWS_COMPANY_REMOVED = 0x30;
static constexpr uint NAME_MAX_BYTES = 31;
static constexpr int PRESIDENT_NAME_MAX_WIDTH = 93;
static constexpr int COMPANY_NAME_MAX_WIDTH = 149;
/** Random names to try before taking the last one: a language pack whose names all collide must not hang the game. */
static constexpr uint MAX_NAME_ATTEMPTS = 256;

static constexpr uint8 NO_COLOUR = 0xFF;
static constexpr uint8 _colour_preference[16] = {2, 2, 3, 2, 3, 2, 3, 2, 3, 2, 2, 2, 3, 1, 1, 1};
// Up to two look-alikes per colour, NO_COLOUR filling the empty places. Each pair is listed from
// both sides, such as 3 with 12 and 12 with 3, so it does not matter which company came first.
static constexpr uint8 _similar_colour[16][2] = {
    {8, 5},
    {6, 7},
    {NO_COLOUR, NO_COLOUR},
    {12, NO_COLOUR},
    {NO_COLOUR, NO_COLOUR},
    {0, 8},
    {1, 7},
    {1, 6},
    {0, 5},
    {13, 12},
    {11, NO_COLOUR},
    {10, NO_COLOUR},
    {3, 9},
    {9, NO_COLOUR},
    {15, NO_COLOUR},
    {14, NO_COLOUR},
};

// Has to follow every change of money64, since CmdRepayLoan tests the 32-bit money. The clamp
// precedes the cast, so a huge balance reads as the limit and not as a wrapped number of the wrong
// sign; money64 keeps the full amount.
void ClampCompanyMoney(PlayerRecord *p)
{
	int64 m = p->money64;
	if (m > COMPANY_MONEY_CLAMP) m = COMPANY_MONEY_CLAMP;
	if (m < -COMPANY_MONEY_CLAMP) m = -COMPANY_MONEY_CLAMP;
	p->money = (int32)m;
}

void InvalidatePlayerWindows(const PlayerRecord *p)
{
	if (p->index == _interactive_player) MarkWindowClassDirty(WCLS_STATUS_BAR);
	MarkWindowDirtyByKey(WCLS_FINANCES, p->index);
}

int32 GetLoanStep(const PlayerRecord *p)
{
	return (p->computer && !_patch_settings.ainew_active) ? LOAN_STEP_COMPUTER : LOAN_STEP;
}

void ResetPlayers()
{
	for (uint i = 0; i < MAX_PLAYERS; i++) {
		_players[i] = PlayerRecord{};
		_players[i].index = (uint8)i;
	}
	_company_tick_turn = 0;
}

void ResetCompanyLiveries(PlayerRecord *p)
{
	for (Livery &l : p->liveries) {
		l.in_use = 0;
		l.colour1 = p->colour;
		l.colour2 = p->colour;
	}
}

uint8 GetPlayerRailtypes(Owner company)
{
	uint8 mask = 0;
	for (uint e = 0; e < NUM_ENGINES; e++) {
		if (GetEngineVehicleType(e) != 0x10) continue;
		// Either availability or an age of 365 days is enough, so an engine the company may not
		// buy still counts once it is old enough. Wagons do not count at all. Rail types 0 and 2
		// together give the mask 5.
		if (!IsEngineAvailableToCompany(e, company) && GetEngineAgeDays(e) < 365) continue;
		if (IsTrainEngineWagon(e)) continue;
		uint8 rt = GetEngineRailType(e);
		assert(rt < 8);
		mask |= (uint8)(1 << rt);
	}
	return mask;
}

/** A colour for a new company: shuffled, ordered by preference, away from the colours of the companies that exist. */
static uint8 GeneratePlayerColour()
{
	uint8 colours[16];
	for (uint i = 0; i < 16; i++)
		colours[i] = (uint8)i;

	for (uint i = 0; i < 100; i++) {
		// Two four-bit pieces of one draw pick the places to swap: 0x3A in the low byte swaps
		// places 10 and 3.
		uint32 r = NextGameRandom();
		std::swap(colours[r & 15], colours[(r >> 4) & 15]);
	}
	/* Stable ordering by descending preference: equal preferences keep the shuffled order. */
	for (uint pass = 0; pass < 16; pass++) {
		for (uint i = 0; i < 15; i++) {
			if (_colour_preference[colours[i]] < _colour_preference[colours[i + 1]]) std::swap(colours[i], colours[i + 1]);
		}
	}

	bool taken[16] = {};
	for (const PlayerRecord &p : _players) {
		// The company being started is still inactive here, so the colour 0 of its cleared record
		// is not counted as taken.
		if (!p.active) continue;
		taken[p.colour & 15] = true;
		for (uint8 similar : _similar_colour[p.colour & 15]) {
			if (similar == NO_COLOUR) continue;
			// Moves the look-alike to the end by swapping it down one place at a time, so the rest
			// keep their order. One that is already last needs no move, hence the limit of 15.
			// With colour 0 in use, 8 and then 5 go to the end, so they are picked late.
			for (uint j = 0; j < 15; j++) {
				if (colours[j] != similar) continue;
				for (uint k = j; k < 15; k++)
					std::swap(colours[k], colours[k + 1]);
				break;
			}
		}
	}
	for (uint8 c : colours) {
		if (!taken[c]) return c;
	}
	return colours[0];
}

void GetPresidentName(const PlayerRecord *p, char *buf, const char *last)
{
	SetDParam(0, p->president_name_number);
	GetString(buf, p->president_name_string, last);
}

static bool IsNameWithinLimits(const char *text, int max_width)
{
	return strlen(text) <= NAME_MAX_BYTES && MeasureText(text).width <= max_width;
}

// Each attempt writes straight into the record, so when all 256 fail the last name stays, even if
// it is a duplicate or too wide. Names are compared as formatted text, because different numbers
// can give the same name.
static void GeneratePresidentName(PlayerRecord *p)
{
	char name[256], other[256];
	for (uint attempt = 0; attempt < MAX_NAME_ATTEMPTS; attempt++) {
		p->president_name_string = STR_PRESIDENT_NAME_RANDOM;
		p->president_name_number = NextGameRandom();
		GetPresidentName(p, name, lastof(name));
		if (!IsNameWithinLimits(name, PRESIDENT_NAME_MAX_WIDTH)) continue;

		bool unique = true;
		for (const PlayerRecord &q : _players) {
			if (!q.active || &q == p) continue;
			GetPresidentName(&q, other, lastof(other));
			if (strcmp(name, other) == 0) {
				unique = false;
				break;
			}
		}
		if (unique) return;
	}
}

// Takes the lowest free slot and returns nullptr when there is none. The order matters: the colour
// is picked while the slot is still inactive, and the fields are filled in before AI_StartNewAI is
// called.
PlayerRecord *StartNewCompany(bool computer)
{
	PlayerRecord *p = nullptr;
	for (PlayerRecord &q : _players) {
		if (!q.active) {
			p = &q;
			break;
		}
	}
	if (p == nullptr) return nullptr;

	uint8 index = p->index;
	// Called while the old contents are still there; the next statement wipes the record, and
	// index is carried across by hand.
	AiNew_ReleaseCompany(p);
	*p = PlayerRecord{};
	p->index = index;

	p->colour = GeneratePlayerColour();
	ResetCompanyLiveries(p);
	_company_colours[index] = p->colour;

	p->name_string = STR_COMPANY_UNNAMED;
	p->active = true;
	/* The default computer player starts from its first state. */
	AI_ResetDefaultRecord(&p->aidefault);
	for (Owner &o : p->share_owners)
		o = 0xFF;
	p->money64 = COMPANY_START_MONEY;
	p->money = (int32)COMPANY_START_MONEY;
	p->loan = (int32)COMPANY_START_LOAN;
	p->computer = computer;
	p->rail_types = GetPlayerRailtypes(index);
	p->founding_year = _this_year;
	p->face = NextGameRandom();
	p->renew_enabled = false;
	p->renew_keep_length = false;
	p->renew_months = -6;
	p->renew_money = 100000;
	p->renew_list = nullptr;

	GeneratePresidentName(p);

	MarkWindowClassDirty(WCLS_CHART_KEY);
	MarkWindowClassDirty(WCLS_TOOLBAR_MENU);
	MarkWindowClassDirty(WCLS_COMPANY_ROSTER);
	if (computer && _ai_loop.enabled) AI_StartNewAI(index);
	memset(p->engine_counts, 0, sizeof(p->engine_counts));
	return p;
}

void SetLocalPlayer(Owner p)
{
	assert(IsValidPlayer(p) || p == PLAYER_SPECTATOR || p == OWNER_NONE);
	_interactive_player = p;
	// The settings hold a copy of the interactive company's renewal options, so switching company
	// has to refresh it. On the title screen the settings are left alone.
	if (IsValidPlayer(p) && _play_mode != PM_TITLE) {
		const PlayerRecord *r = GetPlayer(p);
		_patch_settings.autorenew = r->renew_enabled;
		_patch_settings.autorenew_months = r->renew_months;
		_patch_settings.autorenew_money = r->renew_money;
		MarkWindowClassDirty(WCLS_SETTINGS_DIALOG);
	}
}

// Parameter n is written just for a human company, counting from 1, so company 0 reads as number
// 1.
uint16 GetPlayerNumberString(Owner company, uint n)
{
	assert(n < NUM_DPARAMS);
	if (GetPlayer(company)->computer) return STR_COMPUTER_PLAYER;
	SetDParam(n, (uint32)company + 1);
	return STR_PLAYER_NUMBER;
}

uint16 GetCompanyTextColour(Owner company)
{
	uint colour = IsValidPlayer(company) ? _company_colours[company] & 15 : 15;
	return (uint16)(_colour_ramps[colour][4] + 0x100);
}

/** A company name candidate is taken when another company has it, or too long or wide when formatted. */
static bool IsCompanyNameAcceptable(const PlayerRecord *p, uint16 str, uint32 number)
{
	for (const PlayerRecord &q : _players) {
		if (q.active && &q != p && q.name_string == str && q.name_number == number) return false;
	}
	char buf[256];
	SetDParam(0, number);
	GetString(buf, str, lastof(buf));
	return IsNameWithinLimits(buf, COMPANY_NAME_MAX_WIDTH);
}

// Three sources in turn: the town found for the last built tile, the president, random numbers. If
// none works, the company stays unnamed and RunCompanyTick tries again on its next turn.
static void GenerateCompanyName(PlayerRecord *p)
{
	const Town *t = FindTownForTile(p->last_build_tile, 0xFFFFFFFF);
	uint16 str = 0;
	uint32 number = 0;
	bool found = false;

	// Only a town whose name id is one of these 21 qualifies: the id is shifted by a fixed
	// distance into the range of company names, and townnameparts supplies the number. A second
	// company based on the same town fails the check and goes on to the next source.
	if (t != nullptr && t->name_string >= SPECSTR_TOWNNAME_START && t->name_string <= SPECSTR_TOWNNAME_START + 20) {
		str = (uint16)((t->name_string + (SPECSTR_TOWN_TRANSPORT_START - SPECSTR_TOWNNAME_START)) & 0xFFFF);
		number = t->townnameparts;
		found = IsCompanyNameAcceptable(p, str, number);
	}
	if (!found && p->president_name_string == STR_PRESIDENT_NAME_RANDOM) {
		/* Named after the president: his random surname is already unique. */
		str = STR_COMPANY_NAME_PRESIDENT;
		number = p->president_name_number;
		found = true;
	}
	for (uint attempt = 0; !found && attempt < MAX_NAME_ATTEMPTS; attempt++) {
		str = STR_COMPANY_NAME_PRESIDENT;
		number = NextGameRandom();
		found = IsCompanyNameAcceptable(p, str, number);
	}
	if (!found) return;

	p->name_number = number;
	p->name_string = str;
	MarkWholeScreenDirty();

	if (p->computer) {
		SetDParam(0, t != nullptr ? t->index : 0);
		AddNewsItem((uint16)(STR_NEWS_COMPANY_LAUNCH | p->index), 0x4030403, p->last_build_tile, 0);
	}
}

// The result is at least 1, so it cannot be mistaken for the unscheduled 0. A start-time setting
// of 2 gives 13321 to 17760 calls of RunCompanyTick.
void ScheduleNextCompetitor()
{
	_next_competitor_start = GameRandomBelow(4440) + 6660 * (uint32)_opt.diff.competitor_start_time + 1;
}

void RunCompanyTick()
{
	if (_play_mode == PM_EDITOR) return;

	// One company per call, so each gets its turn every MAX_PLAYERS calls. An unnamed company
	// waits until last_build_tile is set, as its name comes from that place.
	PlayerRecord *p = &_players[_company_tick_turn % MAX_PLAYERS];
	_company_tick_turn = (_company_tick_turn + 1) % MAX_PLAYERS;
	if (p->active && p->name_string == STR_COMPANY_UNNAMED && p->last_build_tile != 0) GenerateCompanyName(p);

	/* A countdown never scheduled (a fresh new game) is scheduled here rather than wrapped round below 0. */
	if (_ai_loop.enabled && _play_mode == PM_NORMAL && _next_competitor_start == 0) ScheduleNextCompetitor();
	if (_ai_loop.enabled && _play_mode == PM_NORMAL && --_next_competitor_start == 0) {
		uint n = 0;
		for (const PlayerRecord &q : _players) {
			if (q.active && q.computer) n++;
		}
		int32 m = _opt.diff.max_no_competitors;
		// The more rivals exist, the less likely another one is: with a maximum of 3 and 2
		// present, the draw is 0 to 4 and just 3 or 4 start one. The chance stays above 0 until
		// the maximum is reached. The countdown restarts whether or not a company was started.
		if ((int32)n < m && GameRandomBelow((uint)m + 2) > n) DoCommandP(0, 1, 0, nullptr, CMD_MANAGE_COMPANY);
		ScheduleNextCompetitor();
	}
}

void CloseCompanyYear()
{
	for (PlayerRecord &p : _players) {
		if (!p.active) continue;
		// Row 0 is the year that just ended. Rows 0 and 1 move to 1 and 2, which drops the oldest;
		// source and target overlap, so memcpy would not do.
		memmove(&p.yearly_expenses[1], &p.yearly_expenses[0], sizeof(p.yearly_expenses[0]) * 2);
		memset(&p.yearly_expenses[0], 0, sizeof(p.yearly_expenses[0]));
		MarkWindowDirtyByKey(WCLS_FINANCES, p.index);
	}

	if (_patch_settings.show_finances && IsValidPlayer(_interactive_player)) {
		OpenAccountsWindow(_interactive_player);
		const PlayerRecord *p = GetPlayer(_interactive_player);
		bool worse = p->stat_count > 5 && p->economy_history[0].performance_score < p->economy_history[4].performance_score;
		PlaySoundEffect(worse ? 40 : 39);
	}
}

/* The company commands; the company meant is always the acting one. */

static PlayerRecord *GetActingCompany()
{
	return IsValidPlayer(_acting_player) ? GetPlayer(_acting_player) : nullptr;
}

/** Shared by the two naming commands: stores the pending text as a custom name and hands it to @p set on execution. */
static CommandResult SetCustomNameOf(uint32 flags, uint16 PlayerRecord::*field)
{
	PlayerRecord *p = GetActingCompany();
	if (p == nullptr || _pending_command_text == nullptr || _pending_command_text[0] == '\0') return CMD_RESULT_FAILED;
	// The name is stored in the test run too, which shows whether it is unique and a slot is free;
	// the test run then gives the slot back. On execution the old name is still in the table while
	// the new one is stored, so giving the same custom name again fails.
	uint16 str = StoreCustomName(_pending_command_text, CUSTOM_NAME_TYPE_COMPANY, true);
	if (str == 0) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		EraseCustomName(p->*field);
		p->*field = str;
		MarkWholeScreenDirty();
	} else {
		EraseCustomName(str);
	}
	return 0;
}

CommandResult CmdSetCompanyName(TileIndex, uint32 flags, uint32, uint32)
{
	return SetCustomNameOf(flags, &PlayerRecord::name_string);
}

CommandResult CmdSetPresidentName(TileIndex, uint32 flags, uint32, uint32)
{
	CommandResult res = SetCustomNameOf(flags, &PlayerRecord::president_name_string);
	if (CommandFailed(res) || (flags & CMDF_EXECUTE) == 0) return res;

	PlayerRecord *p = GetActingCompany();
	// A company still without a name is called after its president. The result of this second
	// command is ignored: if the name is taken, the president's new name stands and the company
	// stays unnamed.
	if (p->name_string == STR_COMPANY_UNNAMED) {
		char president[256], company[80];
		GetPresidentName(p, president, lastof(president));
		/* The president's name takes what room the suffix leaves, cut at a character boundary. */
		static const char suffix[] = " Transport";
		// company has 80 bytes and suffix takes 11 with its terminator, which leaves 69 for the
		// president.
		president[Utf8BoundedLength(president, sizeof(company) - sizeof(suffix))] = '\0';
		strecat(strecpy(company, president, lastof(company)), suffix, lastof(company));
		_pending_command_text = company;
		ExecuteCommand(0, 0, 0, CMDF_EXECUTE, CMD_SET_COMPANY_NAME);
	}
	return 0;
}

CommandResult CmdChoosePresidentFace(TileIndex, uint32 flags, uint32, uint32 p2)
{
	PlayerRecord *p = GetActingCompany();
	if (p == nullptr) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		p->face = p2;
		MarkWholeScreenDirty();
	}
	return 0;
}

CommandResult CmdChooseCompanyColour(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	PlayerRecord *p = GetActingCompany();
	// p1 packs the livery in bits 0-7 and what to change in bits 8-9: 0x103 is the second colour
	// of livery 3. When the latter is 2, p2 serves as an on/off value.
	uint scheme = p1 & 0xFF;
	uint what = (p1 >> 8) & 3;
	uint colour = p2;
	if (p == nullptr || colour > 15 || scheme >= NUM_LIVERIES || what > 2) return CMD_RESULT_FAILED;

	// The uniqueness rule covers just the first colour of livery 0, the one that becomes the
	// company's colour; other liveries and second colours may repeat.
	if (scheme == 0 && what == 0) {
		for (const PlayerRecord &q : _players) {
			if (q.active && &q != p && q.colour == colour) return CMD_RESULT_FAILED;
		}
	}

	if (flags & CMDF_EXECUTE) {
		Livery &l = p->liveries[scheme];
		if (what == 0) {
			l.colour1 = (uint8)colour;
			if (scheme == 0) {
				p->colour = (uint8)colour;
				_company_colours[p->index] = (uint8)colour;
			}
		} else if (what == 1) {
			l.colour2 = (uint8)colour;
		} else {
			l.in_use = colour != 0;
			bool any = false;
			// in_use of livery 0 is no choice of its own: it tells whether any other livery is on,
			// and a request to switch livery 0 itself is overwritten here.
			for (uint i = 1; i < NUM_LIVERIES; i++)
				any |= p->liveries[i].in_use != 0;
			p->liveries[0].in_use = any;
		}
		MarkWholeScreenDirty();
	}
	return 0;
}

CommandResult CmdBorrowMoney(TileIndex, uint32 flags, uint32, uint32 p2)
{
	PlayerRecord *p = GetActingCompany();
	if (p == nullptr) return CMD_RESULT_FAILED;
	int32 max_loan = GetMaxLoan();
	if (p->loan >= max_loan) {
		SetDParam(0, (uint32)max_loan);
		return CommandError(STR_LOAN_ALREADY_MAX);
	}
	if (flags & CMDF_EXECUTE) {
		// A nonzero p2 borrows all that is left: with a limit of 300,000 and a loan of 100,000
		// that is 200,000. The money is booked here, so the command returns a cost of 0.
		int32 amount = p2 != 0 ? max_loan - p->loan : GetLoanStep(p);
		p->money64 += amount;
		p->loan += amount;
		ClampCompanyMoney(p);
		InvalidatePlayerWindows(p);
	}
	return 0;
}

CommandResult CmdRepayLoan(TileIndex, uint32 flags, uint32, uint32 p2)
{
	PlayerRecord *p = GetActingCompany();
	if (p == nullptr) return CMD_RESULT_FAILED;
	if (p->loan == 0) return CommandError(STR_LOAN_ALREADY_REPAYED);

	int32 amount;
	if (p2 != 0) {
		/* Repay as much as possible, in whole loan steps of 10,000. */
		amount = 10000 * (std::min(p->loan, p->money) / 10000);
		// With a loan of 250,000 and 87,654 in cash the amount is 80,000. With 4,000 in cash and
		// the same loan it rounds to 0 and is raised to 10,000, so the test below refuses the
		// command instead of repaying nothing. A remaining loan of 4,000 is paid off as 4,000.
		if (amount < 10000) amount = 10000;
		/* A loan that is no whole number of steps (a stored game, an odd maximum) is repaid to 0, never below. */
		amount = std::min(amount, p->loan);
	} else {
		amount = std::min(GetLoanStep(p), p->loan);
	}
	if (amount > p->money) {
		SetDParam(0, (uint32)amount);
		return CommandError(STR_NOT_ENOUGH_CASH_REPAY);
	}
	if (flags & CMDF_EXECUTE) {
		p->money64 -= amount;
		p->loan -= amount;
		ClampCompanyMoney(p);
		InvalidatePlayerWindows(p);
	}
	return 0;
}

CommandResult CmdSetDifficulty(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	int32 index = (int32)p1;
	int32 value = (int32)p2;
	if (index < -1 || index >= (int32)GAME_DIFFICULTY_NUM) return CMD_RESULT_FAILED;
	/* Levels and values feed table indices and generator loops: only values within their ranges are taken. */
	if (index == -1) {
		if (value < 0 || value > 3) return CMD_RESULT_FAILED;
	} else {
		const DifficultyLimit &lim = _difficulty_limits[index];
		if (value < lim.min || value > lim.max) return CMD_RESULT_FAILED;
	}
	if (flags & CMDF_EXECUTE) {
		// Index -1 stores the level alone and leaves the single values untouched; changing a
		// single value also moves the level to 3. Both go to the options _opt_ptr points at.
		if (index == -1) {
			_opt_ptr->diff_level = (uint8)value;
		} else {
			_opt_ptr->diff[(uint)index] = value;
			_opt_ptr->diff_level = 3;
		}
	}
	return 0;
}

CommandResult CmdPauseGame(TileIndex, uint32 flags, uint32 p1, uint32)
{
	if (flags & CMDF_EXECUTE) {
		// A counter, not a flag: two pauses need two releases. Releasing at 0 wraps to 255, which
		// is put back to 0 so that a surplus release does not pause the game.
		_pause_counter += (p1 == 1) ? 1 : -1;
		if (_pause_counter == 255) _pause_counter = 0;
		MarkWindowClassDirty(WCLS_STATUS_BAR);
		MarkWindowClassDirty(WCLS_MAIN_TOOLBAR);
	}
	return 0;
}

CommandResult CmdCheatAddMoney(TileIndex, uint32, uint32 p1, uint32)
{
	_expense_category = EXPENSES_OTHER;
	return (int32)p1;
}

CommandResult CmdTransferMoney(TileIndex, uint32, uint32, uint32)
{
	_expense_category = EXPENSES_OTHER;
	return CMD_RESULT_FAILED;
}

CommandResult CmdManageCompany(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	if (flags & CMDF_EXECUTE) _acting_player = OWNER_NONE;

	switch (p1) {
	case 1:
		if (flags & CMDF_EXECUTE) StartNewCompany(true);
		return 0;

	case 2: {
		uint c = p2 & 0xFF;
		if (!IsValidPlayer(c)) return CMD_RESULT_FAILED;
		if (flags & CMDF_EXECUTE) {
			PlayerRecord *p = GetPlayer(c);
			if (!p->computer) {
				CloseCompanyWindows((uint8)c);
				SetDParam(0, p->name_string);
				SetDParam(1, p->name_number);
				AddNewsItem((uint16)(STR_NEWS_COMPANY_REMOVED | c), 0x4030003, 0, 0);
				TransferCompanyAssets((uint8)c, 0xFF);
				p->active = false;
			}
			ClearEngineRenewList(&p->renew_list);
		}
		return 0;
	}

	case 3: {
		// p2 carries the old company in bits 0-7 and its new owner in bits 16-23: 0x00020005 hands
		// company 5 to company 2.
		uint old_c = p2 & 0xFF;
		uint new_c = (p2 >> 16) & 0xFF;
		if (!IsValidPlayer(old_c) || !IsValidPlayer(new_c)) return CMD_RESULT_FAILED;
		if ((flags & CMDF_EXECUTE) == 0) return CMD_RESULT_FAILED;
		TransferCompanyAssets((uint8)old_c, (uint8)new_c);
		CloseCompanyWindows((uint8)old_c);
		PlayerRecord *p = GetPlayer(old_c);
		EraseCustomName(p->name_string);
		EraseCustomName(p->president_name_string);
		p->name_string = 0;
		p->president_name_string = 0;
		return 0;
	}

	default:
		return CMD_RESULT_FAILED;
	}
}

/** Stores one renewal setting: the value must change; the interactive company also sees it in the settings. */
template <typename T>
static CommandResult SetRenewSetting(uint32 flags, PlayerRecord *p, T PlayerRecord::*field, T value, void (*mirror)(T))
{
	// An unchanged value fails in the test run already. Only the interactive company has its
	// option mirrored, because _patch_settings holds a single set; with a null mirror the renewal
	// window is redrawn instead.
	if (p->*field == value) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		p->*field = value;
		if (p->index == _interactive_player) {
			if (mirror != nullptr) {
				mirror(value);
				MarkWindowClassDirty(WCLS_SETTINGS_DIALOG);
			} else {
				MarkWindowDirtyByKey(WCLS_RENEWAL_SETUP, 16);
			}
		}
	}
	return 0;
}

CommandResult CmdSetRenewOptions(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	PlayerRecord *p = GetActingCompany();
	if (p == nullptr) return CMD_RESULT_FAILED;

	// The low three bits of p1 choose the option. The template argument is spelled out in these
	// calls because a lambda is not converted to a function pointer during deduction.
	switch (p1 & 7) {
	case 0:
		return SetRenewSetting<bool>(flags, p, &PlayerRecord::renew_enabled, (p2 & 1) != 0, [](bool v) { _patch_settings.autorenew = v; });
	case 1:
		return SetRenewSetting<int16>(flags, p, &PlayerRecord::renew_months, (int16)p2,
		                              [](int16 v) { _patch_settings.autorenew_months = v; });
	case 2:
		return SetRenewSetting<uint32>(flags, p, &PlayerRecord::renew_money, p2, [](uint32 v) { _patch_settings.autorenew_money = v; });
	case 5:
		return SetRenewSetting<bool>(flags, p, &PlayerRecord::renew_keep_length, (p2 & 1) != 0, nullptr);

	case 3: {
		// p2 holds the old engine in its low half and the new one in its high half: 0x002A0010
		// replaces engine 16 by 42, and 0xFFFF0010 deletes the rule for 16.
		uint old_engine = p2 & 0xFFFF;
		uint new_engine = p2 >> 16;
		/* Both engine numbers index the engine tables. */
		if (old_engine >= NUM_ENGINES) return CMD_RESULT_FAILED;
		CommandResult res;
		if (new_engine == 0xFFFF) {
			res = DeleteEngineRenewRule(&p->renew_list, (uint16)old_engine, flags);
		} else {
			if (new_engine >= NUM_ENGINES) return CMD_RESULT_FAILED;
			uint8 type = GetEngineVehicleType(old_engine);
			// Both engines have to be of one vehicle type, and fixed-wing aircraft are exchanged
			// only among themselves. Availability is asked for the new engine alone, so a rule may
			// replace a model the company can no longer buy.
			if (type == 0 || GetEngineVehicleType(new_engine) != type) return CMD_RESULT_FAILED;
			if (type == 0x13 && IsAircraftFixedWing(old_engine) != IsAircraftFixedWing(new_engine)) return CMD_RESULT_FAILED;
			if (!IsEngineAvailableToCompany(new_engine, p->index)) return CMD_RESULT_FAILED;
			res = SetEngineRenewRule(&p->renew_list, (uint16)old_engine, (uint16)new_engine, flags);
		}
		if ((flags & CMDF_EXECUTE) && p->index == _interactive_player) {
			MarkWindowDirtyByKey(WCLS_RENEWAL_SETUP, GetEngineVehicleType(old_engine));
		}
		return res;
	}

	case 4:
		// Sets three options at once: bit 15 of p1 is the switch, its upper half the signed
		// months, p2 the money. 0xFFFA8004 means on and -6 months, with 4 in the low bits as the
		// option number.
		if (flags & CMDF_EXECUTE) {
			p->renew_enabled = ((p1 >> 15) & 1) != 0;
			p->renew_months = (int16)(p1 >> 16);
			p->renew_money = p2;
		}
		return 0;

	default:
		return 0;
	}
}

/* The PLYR chunk: one element per active company. */

static const SlFieldDesc _player_desc[] = {
    SLE_VAR(PlayerRecord, name_number, SLE_UINT32),
    SLE_VAR(PlayerRecord, name_string, SLE_STRINGID),
    SLE_VAR(PlayerRecord, president_name_string, SLE_UINT16),
    SLE_VAR(PlayerRecord, president_name_number, SLE_UINT32),
    SLE_VAR(PlayerRecord, face, SLE_UINT32),
    SLE_CONDVAR(PlayerRecord, money64, SLE_FILE_I32 | SLE_VAR_I64, 0, 0),
    SLE_CONDVAR(PlayerRecord, money64, SLE_INT64, 1, SL_MAX_VERSION),
    SLE_VAR(PlayerRecord, loan, SLE_INT32),
    SLE_VAR(PlayerRecord, colour, SLE_UINT8),
    SLE_VAR(PlayerRecord, money_fraction, SLE_UINT8),
    SLE_VAR(PlayerRecord, rail_types, SLE_UINT8),
    SLE_VAR(PlayerRecord, preview_block, SLE_UINT8),
    SLE_VAR(PlayerRecord, cargo_mask, SLE_UINT16),
    SLE_CONDVAR(PlayerRecord, hq_tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(PlayerRecord, hq_tile, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(PlayerRecord, last_build_tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(PlayerRecord, last_build_tile, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(PlayerRecord, founding_year, SLE_FILE_U8 | SLE_VAR_I32, 0, 30),
    SLE_CONDVAR(PlayerRecord, founding_year, SLE_INT32, 31, SL_MAX_VERSION),
    SLE_ARR(PlayerRecord, share_owners, SLE_UINT8, 4),
    SLE_VAR(PlayerRecord, stat_count, SLE_UINT8),
    SLE_VAR(PlayerRecord, bankruptcy_quarters, SLE_UINT8),
    SLE_VAR(PlayerRecord, bankruptcy_offer, SLE_UINT8),
    SLE_VAR(PlayerRecord, bankruptcy_timeout, SLE_INT16),
    SLE_VAR(PlayerRecord, bankruptcy_value, SLE_INT32),
    SLE_CONDARR(PlayerRecord, yearly_expenses, SLE_FILE_I32 | SLE_VAR_I64, 3 * EXPENSES_END, 0, 1),
    SLE_CONDARR(PlayerRecord, yearly_expenses, SLE_INT64, 3 * EXPENSES_END, 2, SL_MAX_VERSION),
    SLE_CONDVAR(PlayerRecord, computer, SLE_BOOL, 2, SL_MAX_VERSION),
    SLE_CONDVAR(PlayerRecord, active, SLE_BOOL, 4, SL_MAX_VERSION),
    SLE_CONDNULL(512, 16, 18),
    SLE_CONDREF(PlayerRecord, renew_list, SLREF_ENGINE_RENEW, 19, SL_MAX_VERSION),
    SLE_CONDVAR(PlayerRecord, renew_enabled, SLE_BOOL, 16, SL_MAX_VERSION),
    SLE_CONDVAR(PlayerRecord, renew_months, SLE_INT16, 16, SL_MAX_VERSION),
    SLE_CONDVAR(PlayerRecord, renew_money, SLE_UINT32, 16, SL_MAX_VERSION),
    SLE_CONDVAR(PlayerRecord, renew_keep_length, SLE_BOOL, 2, SL_MAX_VERSION),
    SLE_CONDNULL(63, 2, SL_MAX_VERSION),
    SLE_END(),
};

static const SlFieldDesc _player_ai_end_desc[] = {
    SLE_VAR(AiConnectionEnd, start_tile, SLE_UINT32),
    SLE_VAR(AiConnectionEnd, cur_tile, SLE_UINT32),
    SLE_VAR(AiConnectionEnd, cur_dir, SLE_UINT8),
    SLE_VAR(AiConnectionEnd, start_dir, SLE_UINT8),
    SLE_END(),
};

static const SlFieldDesc _player_ai_build_desc[] = {
    SLE_VAR(AiBuildRecord, spec_tile, SLE_UINT32),
    SLE_VAR(AiBuildRecord, use_tile, SLE_UINT32),
    SLE_VAR(AiBuildRecord, range, SLE_UINT8),
    SLE_VAR(AiBuildRecord, rule, SLE_UINT8),
    SLE_VAR(AiBuildRecord, station_kind, SLE_UINT8),
    SLE_VAR(AiBuildRecord, through, SLE_UINT8),
    SLE_VAR(AiBuildRecord, link_a, SLE_UINT8),
    SLE_VAR(AiBuildRecord, link_b, SLE_UINT8),
    SLE_VAR(AiBuildRecord, direction, SLE_UINT8),
    SLE_VAR(AiBuildRecord, cargo, SLE_UINT8),
    SLE_END(),
};

/** The default computer player's record up to its connection ends. */
static const SlFieldDesc _player_ai_desc[] = {
    SLE_VAR(AiDefaultState, state, SLE_UINT8),
    SLE_VAR(AiDefaultState, spare, SLE_UINT8),
    SLE_VAR(AiDefaultState, step_count, SLE_UINT32),
    SLE_VAR(AiDefaultState, build_turns, SLE_INT16),
    SLE_VAR(AiDefaultState, mode, SLE_INT8),
    SLE_VAR(AiDefaultState, recent_count, SLE_UINT8),
    SLE_VAR(AiDefaultState, rail_type, SLE_UINT8),
    SLE_VAR(AiDefaultState, cargo, SLE_UINT8),
    SLE_VAR(AiDefaultState, platform_length, SLE_UINT8),
    SLE_VAR(AiDefaultState, platform_count, SLE_UINT8),
    SLE_VAR(AiDefaultState, build_count, SLE_UINT8),
    SLE_VAR(AiDefaultState, vehicle_count, SLE_UINT8),
    SLE_VAR(AiDefaultState, load_count, SLE_UINT8),
    SLE_VAR(AiDefaultState, kinds_built, SLE_UINT8),
    SLE_END(),
};

/** The rest of the record, after its two connection ends and its build records. */
static const SlFieldDesc _player_ai_tail_desc[] = {
    SLE_ARR(AiDefaultState, wagon_ids, SLE_UINT16, AI_WAGON_LIST_SIZE),
    SLE_ARR(AiDefaultState, order_stops, SLE_UINT8, AI_ORDER_STOP_LIST_SIZE),
    SLE_ARR(AiDefaultState, recent_tiles, SLE_UINT32, AI_RECENT_TILE_COUNT),
    SLE_ARR(AiDefaultState, recent_dirs, SLE_UINT8, AI_RECENT_TILE_COUNT),
    SLE_END(),
};

static const SlFieldDesc _player_ai_vehicle_desc[] = {
    SLE_REF(AiDefaultState, cur_vehicle, SLREF_VEHICLE),
    SLE_END(),
};

/** Saves or loads all of a computer company's default-player record, in record order. */
static void SaveLoadDefaultAiRecord(AiDefaultState *ai)
{
	// The order of these calls is the layout in the file, and DefaultAiRecordLength has to count
	// the same blocks. SlObjectFields reads or writes according to the mode, so one routine serves
	// both ways.
	SlObjectFields(ai, _player_ai_desc);
	SlObjectFields(&ai->end_a, _player_ai_end_desc);
	SlObjectFields(&ai->end_b, _player_ai_end_desc);
	SlObjectFields(ai, _player_ai_vehicle_desc);
	for (AiBuildRecord &b : ai->build)
		SlObjectFields(&b, _player_ai_build_desc);
	SlObjectFields(ai, _player_ai_tail_desc);
}

// LoadDefaultAiRecord compares this with the bytes it finds, so a field added to one of the tables
// without a version range makes earlier records fail to load.
static size_t DefaultAiRecordLength(const AiDefaultState *ai)
{
	return SlCalcObjLength(ai, _player_ai_desc) + 2 * SlCalcObjLength(&ai->end_a, _player_ai_end_desc) +
	       SlCalcObjLength(ai, _player_ai_vehicle_desc) + AI_MAX_BUILD_RECORDS * SlCalcObjLength(&ai->build[0], _player_ai_build_desc) +
	       SlCalcObjLength(ai, _player_ai_tail_desc);
}

static const SlFieldDesc _player_economy_desc[] = {
    SLE_CONDVAR(PlayerEconomyEntry, income, SLE_INT32, 0, 1),
    SLE_CONDVAR(PlayerEconomyEntry, income, SLE_FILE_I64 | SLE_VAR_I32, 2, SL_MAX_VERSION),
    SLE_CONDVAR(PlayerEconomyEntry, expenses, SLE_INT32, 0, 1),
    SLE_CONDVAR(PlayerEconomyEntry, expenses, SLE_FILE_I64 | SLE_VAR_I32, 2, SL_MAX_VERSION),
    SLE_CONDVAR(PlayerEconomyEntry, company_value, SLE_FILE_I32 | SLE_VAR_I64, 0, 1),
    SLE_CONDVAR(PlayerEconomyEntry, company_value, SLE_INT64, 2, SL_MAX_VERSION),
    SLE_VAR(PlayerEconomyEntry, delivered_cargo, SLE_INT32),
    SLE_VAR(PlayerEconomyEntry, performance_score, SLE_INT32),
    SLE_END(),
};

static const SlFieldDesc _player_livery_desc[] = {
    SLE_CONDVAR(Livery, in_use, SLE_UINT8, 34, SL_MAX_VERSION),
    SLE_CONDVAR(Livery, colour1, SLE_UINT8, 34, SL_MAX_VERSION),
    SLE_CONDVAR(Livery, colour2, SLE_UINT8, 34, SL_MAX_VERSION),
    SLE_END(),
};

/** One company's element, saved and loaded alike. */
/**
 * Loads a computer company's record. Older games kept only the state byte; which form an element
 * holds shows in its length, the rest of the element being known once the company fields are read.
 */
static void LoadDefaultAiRecord(PlayerRecord *p, size_t company_length)
{
	// What follows the computer record in the element: the current economy entry, stat_count past
	// ones and the liveries. With a stat_count of 24 that is 25 economy entries.
	size_t tail = (1 + (size_t)p->stat_count) * SlCalcObjLength(&p->cur_economy, _player_economy_desc) +
	              NUM_LIVERIES * SlCalcObjLength(&p->liveries[0], _player_livery_desc);
	size_t element = SlElementLength();
	// The sizes are unsigned, so the subtraction would wrap to a huge length for a short element;
	// it becomes 0 here and is refused by the length test below.
	size_t length = element >= company_length + tail ? element - company_length - tail : 0;

	// Done before the old form returns, so such a company starts its computer player afresh.
	AI_ResetDefaultRecord(&p->aidefault);
	if (length == 1) {
		SlGetByte(); // the old state is not resumed: the new fields it would need are missing
		return;
	}
	if (length != DefaultAiRecordLength(&p->aidefault)) SlError("Invalid company record: computer player record of wrong length");

	uint vehicles = GetVehiclePoolSize();
	SaveLoadDefaultAiRecord(&p->aidefault);
	/* Loading a reference grows the pool to it; one past the vehicles loaded names nothing. */
	const Vehicle *v = p->aidefault.cur_vehicle;
	if (v != nullptr && v->index >= vehicles) SlError("Invalid company record: vehicle under review out of range");
	const char *fault = AI_CheckDefaultRecord(&p->aidefault);
	if (fault != nullptr) SlError(fault);
}

static void SaveLoadPlayerRecord(void *arg)
{
	PlayerRecord *p = static_cast<PlayerRecord *>(arg);
	SlObjectFields(p, _player_desc);

	/* The count comes from the file: it must fit the history before the records are read into it. */
	if (p->stat_count > NUM_ECONOMY_HISTORY) SlError("Invalid company record: too many economy entries");
	// computer is among the fields handled just above, and these bytes exist only for computer
	// companies. When loading, the length of the company part is handed over so that the length of
	// the computer record can be worked out from the element.
	if (p->computer) {
		if (SlIsSaving()) {
			SaveLoadDefaultAiRecord(&p->aidefault);
		} else {
			LoadDefaultAiRecord(p, SlCalcObjLength(p, _player_desc));
		}
	}
	SlObjectFields(&p->cur_economy, _player_economy_desc);
	for (uint i = 0; i < p->stat_count; i++)
		SlObjectFields(&p->economy_history[i], _player_economy_desc);
	for (Livery &l : p->liveries)
		SlObjectFields(&l, _player_livery_desc);
}

static void SavePlayerChunk()
{
	for (PlayerRecord &p : _players) {
		if (!p.active) continue;
		// The element carries the company number, so a company returns to its own slot even when
		// lower slots are empty.
		SlStartElement(p.index);
		SlAutolength(SaveLoadPlayerRecord, &p);
	}
}

static void LoadPlayerChunk()
{
	int index;
	while ((index = SlIterateArray()) != -1) {
		if ((uint)index >= MAX_PLAYERS) SlError("Invalid company record: company number out of range");
		PlayerRecord *p = GetPlayer((uint)index);
		*p = PlayerRecord{};
		// index is not among the saved fields and comes from the element number. Fields absent
		// from an older savegame keep the value of the cleared record.
		p->index = (uint8)index;
		SaveLoadPlayerRecord(p);
		if (p->colour > 15) SlError("Invalid company record: colour out of range");
		/* Colours pick colour ramps and recolour sprites, share owners index the company table. */
		for (const Livery &l : p->liveries) {
			if (l.colour1 > 15 || l.colour2 > 15) SlError("Invalid company record: livery colour out of range");
		}
		for (Owner o : p->share_owners) {
			if (!IsValidPlayer(o) && o != 0xFF) SlError("Invalid company record: share owner out of range");
		}
		/* Savegames before the active flag only held active companies. */
		if (!SlIsObjectCurrentlyValid(4, SL_MAX_VERSION)) p->active = true;
		// The colour table and the 32-bit money are not in the file; both are rebuilt here from
		// colour and money64.
		_company_colours[index] = p->colour;
		ClampCompanyMoney(p);
		if (p->computer && _ai_loop.enabled) AI_StartNewAI((uint8)index);
	}
}

const SlChunkDesc _player_chunk_handlers[1] = {
    {SlChunkId("PLYR"), SavePlayerChunk, LoadPlayerChunk, CHUNK_ARRAY | CHUNK_LAST},
};

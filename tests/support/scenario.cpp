/** @file scenario.cpp A small game world in memory for scenario tests. */
#include "support/scenario.h"

#include "economy/town.h"
#include "strings/strings.h"

#include "core/date.h"
#include "core/game_frame.h"
#include "core/misc.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "strings/strings.h"
#include "vehicle/airport.h"
#include "window/misc_gui.h"
#include "window/texteff.h"
#include "window/window.h"

#include <cassert>

namespace corvane_test {

// True from Setup until the end of the destructor. The world is global state, so two scenarios at
// once would overwrite each other.
static bool _scenario_alive = false;

const ErrorBoxState *ShownErrorBox()
{
	// _error_box is a global that exists whether or not a box is shown, so the window lookup
	// decides if its contents count.
	return LookupWindow(WCLS_ERROR_BOX, 0) != nullptr ? &_error_box : nullptr;
}

StringId ShownErrorMessage()
{
	return ShownErrorBox() != nullptr ? _error_box.message : 0;
}

StringId ShownErrorHeading()
{
	return ShownErrorBox() != nullptr ? _error_box.heading : 0;
}

void DismissErrorBox()
{
	CloseWindowByKey(WCLS_ERROR_BOX, 0);
}

void ResetWindowsForTest()
{
	CloseAllWindows();
	SetupWindowSystem();
	_patch_settings.errmsg_duration = 5;
}

Scenario::Scenario(const ScenarioOptions &options)
{
	Setup(options);
}

Scenario::Scenario(uint width, uint height)
{
	ScenarioOptions o;
	o.width = width;
	o.height = height;
	Setup(o);
}

// Shared by both constructors. Settings and the random seed are put in place first, then the world
// is reset, and the economy, players and windows are set up on top of that.
void Scenario::Setup(const ScenarioOptions &options)
{
	assert(!_scenario_alive);
	_scenario_alive = true;

	/* Company and president names, error texts and the like are formatted from the game's own pack. */
	static bool pack_loaded = false;
	// The pack is loaded once per process and kept for later scenarios; the destructor leaves it
	// loaded.
	if (!pack_loaded) pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
	assert(pack_loaded);
	/* As the game main does at start-up: stations and aircraft look up their airport's definition. */
	BuildAirportStateMachines();

	_opt_ptr = &_opt;
	SetDifficultyLevel((int)options.difficulty_level, &_opt);
	_opt.landscape = (uint8)options.landscape;
	_opt.autosave = 0;
	_patch_settings.starting_year = options.starting_year;
	_patch_settings.ending_year = 0;
	_patch_settings.auto_euro = false;
	_patch_settings.show_finances = false;
	// Seeding comes before the reset, so that random numbers drawn from there on repeat for the
	// same seed.
	SeedGameRandom(options.seed);

	ResetGameWorld(RESET_WORLD_SET_DATE, options.width, options.height);
	/* As a new game does: prices, the loan limit and the rates from the difficulty. */
	InitEconomyState();
	_play_mode = PM_NORMAL;
	_shift_pressed = 0;
	// Nobody acts until AddCompany or ActAs picks a company.
	_acting_player = OWNER_NONE;
	_interactive_player = OWNER_NONE;
	_docommand_recursive = 0;
	_last_error_string = STR_NO_ERROR;
	_extra_cash_needed = 0;
	_pending_command_text = nullptr;
	ResetWindowsForTest();
	ResetFloatingTexts();
	ScheduleNextCompetitor();
}

// Replacements are undone newest first. If a slot was replaced twice, the list holds the original
// and then the first replacement; walking backwards writes the original last, so it is what
// remains.
Scenario::~Scenario()
{
	for (auto it = saved_commands.rbegin(); it != saved_commands.rend(); ++it)
		_command_proc_table[it->first] = it->second;
	for (auto it = saved_tile_types.rbegin(); it != saved_tile_types.rend(); ++it)
		_tile_type_handlers[it->first] = it->second;
	_acting_player = OWNER_NONE;
	_interactive_player = OWNER_NONE;
	_play_mode = PM_TITLE;
	_scenario_alive = false;
}

void Scenario::SetCornerHeight(uint x, uint y, uint height)
{
	SetTileHeight(TileXY(x, y), height);
}

void Scenario::ShapeLand(const std::function<uint(uint x, uint y)> &height)
{
	// The function is called once per tile, row by row with x running fastest, which matters if it
	// keeps state of its own.
	for (uint y = 0; y < MapSizeY(); y++) {
		for (uint x = 0; x < MapSizeX(); x++)
			SetTileHeight(TileXY(x, y), height(x, y));
	}
}

TileSlope Scenario::Slope(uint x, uint y) const
{
	uint h;
	return GetTileSlope(TileXY(x, y), &h);
}

Owner Scenario::AddCompany(bool computer)
{
	PlayerRecord *p = StartNewCompany(computer);
	assert(p != nullptr);
	// Each new company takes over as the acting one. After adding a second company, a test must
	// call ActAs to issue commands for the first again.
	ActAs(p->index);
	return p->index;
}

void Scenario::SetMoney(Owner c, int64 money)
{
	GetPlayer(c)->money64 = money;
	// Must follow the assignment, because the clamped copy is brought in line with the new
	// money64.
	ClampCompanyMoney(GetPlayer(c));
}

void Scenario::ActAs(Owner c)
{
	_acting_player = c;
	_interactive_player = c;
}

bool Scenario::Do(TileIndex tile, uint cmd, uint32 p1, uint32 p2, uint16 title, CommandCallback callback)
{
	// The title travels inside the command word, combined with the command number and any flags in
	// cmd.
	return DoCommandP(tile, p1, p2, callback, cmd | CommandWordTitle(title));
}

CommandResult Scenario::Exec(TileIndex tile, uint cmd, uint32 p1, uint32 p2, uint32 flags)
{
	return ExecuteCommand(tile, p1, p2, flags, cmd);
}

void Scenario::SetCommand(uint cmd, CommandHandler handler)
{
	// The slot number must be the bare command, without the title or flag bits that Do accepts in
	// its cmd.
	assert(cmd < COMMAND_TABLE_SIZE);
	// The whole entry is saved but only its handler is replaced below, so the slot's other
	// properties still apply to the test's handler.
	saved_commands.emplace_back(cmd, _command_proc_table[cmd]);
	_command_proc_table[cmd].proc = handler;
}

void Scenario::SetTileType(TileType type, const TileTypeHandlers *handlers)
{
	saved_tile_types.emplace_back((uint)type, _tile_type_handlers[type]);
	// Only the pointer is stored, so the table must outlive the scenario. Declaring a FakeTileType
	// before the Scenario ensures this, as locals are destroyed in reverse order.
	_tile_type_handlers[type] = handlers;
}

void Scenario::RunTicks(uint n)
{
	for (uint i = 0; i < n; i++)
		RunGameTick();
}

// Starts from a copy of the inert table, so a test's changes to procs stay in its own object.
FakeTileType::FakeTileType() : procs(INERT_TILE_TYPE) {}

} // namespace corvane_test

namespace corvane_test {

Town *PlaceTestTown(TileIndex tile)
{
	Town *t = AllocateTownRecord();
	assert(t != nullptr);
	t->xy = tile;
	t->name_string = SPECSTR_TOWNNAME_START;
	// Adding the index gives each town different name parts: index 3 yields 0x5EED0003.
	t->townnameparts = 0x5EED0000u + t->index;
	for (int16 &r : t->company_rating) r = 500;
	t->exclusive_company = 255;
	t->growth_interval = 250;
	t->renewal_countdown = 10;
	// The count is raised by hand here to match the record just filled in.
	_town_count++;
	return t;
}

} // namespace corvane_test

/** @file scenario.h A small game world in memory for scenario tests: build a map, add companies, issue real commands, run ticks. */
#ifndef TESTS_SUPPORT_SCENARIO_H
#define TESTS_SUPPORT_SCENARIO_H

#include "core/command.h"
#include "core/landscape.h"
#include "core/player.h"
#include "window/misc_gui.h"

#include <functional>
#include <vector>

struct Town;

namespace corvane_test {

/** How a scenario's world starts. */
struct ScenarioOptions {
	uint width = 64;
	uint height = 64;
	uint landscape = 0; ///< climate 0-3
	int32 starting_year = 1950;
	uint difficulty_level = 0; ///< preset row 0-2 for the difficulty values
	uint32 seed = 12345;       ///< the game generator's seed
};

/**
 * One game world for one test. The constructor resets the whole world (ResetGameWorld), selects a running
 * game, seeds the game generator and leaves nobody acting; the destructor puts back every tile-type table and
 * command slot that the test replaced. Scenarios do not nest.
 *
 *     Scenario s;
 *     Owner c = s.AddCompany();          // c is now acting and interactive
 *     s.SetCornerHeight(10, 10, 2);      // a hill
 *     EXPECT_TRUE(s.Do(s.Tile(5, 5), CMD_BUY_LAND));
 *     s.RunDays(30);
 */
class Scenario {
  public:
	explicit Scenario(const ScenarioOptions &options = {});
	Scenario(uint width, uint height);
	~Scenario();
	Scenario(const Scenario &) = delete;
	Scenario &operator=(const Scenario &) = delete;

	/* The map. */
	TileIndex Tile(uint x, uint y) const { return TileXY(x, y); }
	/** The height of a tile's north corner (0-15); neighbouring tiles' slopes follow. */
	void SetCornerHeight(uint x, uint y, uint height);
	/** Every corner height from a function of its position: a quick way to a sloped map. */
	void ShapeLand(const std::function<uint(uint x, uint y)> &height);
	TileSlope Slope(uint x, uint y) const;

	/* Companies. */
	/** Starts a company (StartNewCompany) and makes it the acting and interactive one. */
	Owner AddCompany(bool computer = false);
	PlayerRecord &Company(Owner c) const { return *GetPlayer(c); }
	/** Sets a company's balance, keeping the clamped copy in step. */
	void SetMoney(Owner c, int64 money);
	/** Acting and interactive player together, as when a player uses the interface. */
	void ActAs(Owner c);

	/* Commands. */
	/** Through DoCommandP as the interface issues it; the error box title is 1 unless given. */
	bool Do(TileIndex tile, uint cmd, uint32 p1 = 0, uint32 p2 = 0, uint16 title = 1, CommandCallback callback = nullptr);
	/** Through ExecuteCommand as world actions and the computer players issue it. */
	CommandResult Exec(TileIndex tile, uint cmd, uint32 p1 = 0, uint32 p2 = 0, uint32 flags = CMDF_EXECUTE);
	/** Only the test run: the cost, nothing changes. */
	CommandResult Test(TileIndex tile, uint cmd, uint32 p1 = 0, uint32 p2 = 0) { return Exec(tile, cmd, p1, p2, 0); }
	uint16 LastError() const { return _last_error_string; }

	/** Puts a handler into a command slot for the rest of the scenario. */
	void SetCommand(uint cmd, CommandHandler handler);
	/** Puts a procedure table in place of a tile type's for the rest of the scenario. */
	void SetTileType(TileType type, const TileTypeHandlers *handlers);

	/* Time. */
	/** Game ticks exactly as the game frame runs them (RunGameTick). */
	void RunTicks(uint n);
	void RunDays(uint n) { RunTicks(n * 74); }

  private:
	void Setup(const ScenarioOptions &options);

	std::vector<std::pair<uint, CommandTableEntry>> saved_commands;
	std::vector<std::pair<uint, const TileTypeHandlers *>> saved_tile_types;
};

/**
 * A tile-type table whose procedures a test fills in; every slot it leaves empty does nothing
 * (demolishing fails, heights follow the slope).
 */
struct FakeTileType {
	FakeTileType();
	TileTypeHandlers procs;
};

/** A town record in use at the tile, named and rating every company 500, without growing: for worlds that need a
 *  town to load but nothing of it on the map. */
Town *PlaceTestTown(TileIndex tile);

/** The error box on screen, or null. */
const ErrorBoxState *ShownErrorBox();
/** The message and heading of the error box on screen, 0 when there is none. */
StringId ShownErrorMessage();
StringId ShownErrorHeading();
/** Closes the error box, so that a later check sees only what came after. */
void DismissErrorBox();
/** The window system empty and ready, with error boxes shown for the default 500 frames. */
void ResetWindowsForTest();

} // namespace corvane_test

#endif /* TESTS_SUPPORT_SCENARIO_H */

/** @file genworld.h The world-generation driver. */
#ifndef WORLDGEN_GENWORLD_H
#define WORLDGEN_GENWORLD_H

#include "core/stdafx.h"

#include <atomic>

enum WorldGenMode : uint {
	WG_MODE_NORMAL = 0,      ///< A new game.
	WG_MODE_FLAT = 1,        ///< An empty flat world.
	WG_MODE_RANDOM_LAND = 2, ///< Terrain only, for the editor.
	WG_MODE_HEIGHTMAP = 3,
};

/** The progress classes of world generation, each with its title in the progress window. */
enum GenWorldProgress : uint {
	GWP_PREPARE = 0,
	GWP_RELIEF = 1,      ///< the landscape generators
	GWP_SURFACE = 2,     ///< rough land and rocks
	GWP_SETTLEMENTS = 3, ///< towns
	GWP_PRODUCERS = 4,   ///< industries
	GWP_OBJECTS = 5,     ///< transmitters and lighthouses
	GWP_FORESTS = 6,     ///< trees
	GWP_STARTUP = 7,
	GWP_RUNTILELOOP = 8,
	GWP_GAME_START = 9,
	GWP_CLASS_COUNT = 10,
};
/** The landscape generators count their work in the relief class. */
static constexpr GenWorldProgress GWP_LANDSCAPE = GWP_RELIEF;

/** Gives a progress class its number of steps; a total of 0 does nothing. */
void SetGenWorldProgressTotal(GenWorldProgress cls, uint total);
/** One step of work done in the progress class. */
void StepGenWorldProgress(GenWorldProgress cls);

/**
 * Set while a world is being generated; the game tick stands still meanwhile.
 * The generator may run on its own thread, so the flag is handed over atomically.
 */
extern std::atomic<bool> _world_generation_active;

using WorldGenDoneProc = void();

/** Starts generating a world of the size (tile counts). @return 255 when a generation is already running, else 0. */
uint8 StartWorldGeneration(uint mode, uint size_x, uint size_y);
/** The procedure the next generation calls when it has finished; null for none. */
void SetWorldGenDoneCallback(WorldGenDoneProc *proc);
/** Finishes a generation that runs on its own thread and waits for it. */
void WaitForWorldGeneration();


bool IsWorldGenRunningInThread();
bool IsWorldGenPaintPending();
void SetWorldGenPaintPending(bool pending);

#endif /* WORLDGEN_GENWORLD_H */

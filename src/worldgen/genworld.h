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
	GWP_TILE_PASSES = 8,
	GWP_FINISH = 9,
	GWP_CLASS_COUNT = 10,
};
/** The landscape generators count their work in the relief class. */
static constexpr GenWorldProgress GWP_LANDSCAPE = GWP_RELIEF;

/** Tile-loop passes that let a new world settle (five passes over every tile). */
static constexpr uint WORLDGEN_TILE_PASSES = 1280;
/** Units of the frame counter between two progress repaints. */
static constexpr uint32 WORLDGEN_REPAINT_INTERVAL = 53;

/** What the progress window shows. */
struct GenWorldProgressRecord {
	uint32 percent;      ///< 0..100
	uint16 cls;          ///< the title string of the current class
	uint32 current;      ///< steps done in the class
	uint32 total;        ///< steps of the class
	uint32 last_repaint; ///< frame counter at the last repaint
};
extern GenWorldProgressRecord _tp;

/** The percent range of each class: class c runs from entry c to entry c + 1. */
extern const uint8 _genworld_class_percent[GWP_CLASS_COUNT + 1];
/** The title string of each class. */
extern const uint16 _genworld_class_title[GWP_CLASS_COUNT];

/** Gives a progress class its number of steps; a total of 0 does nothing. */
void SetGenWorldProgressTotal(GenWorldProgress cls, uint total);
/** One step of work done in the progress class. */
void StepGenWorldProgress(GenWorldProgress cls);
/** Both of the above: a new class when total is not 0, else progress steps of the current one. */
void _SetGeneratingWorldProgress(GenWorldProgress cls, uint progress, uint total);
void ResetGenWorldProgress();

/**
 * Set from the start of a generation until it has ended or been abandoned; the game tick stands still meanwhile.
 * The generator runs on its own thread, so the flag is handed over atomically.
 */
extern std::atomic<bool> _world_generation_active;

using WorldGenDoneProc = void();
using WorldGenAbortProc = void();

/** Starts generating a world of the size (tile counts). @return 255 when a generation is already running, else 0. */
uint8 StartWorldGeneration(uint mode, uint size_x, uint size_y);
/** The procedure the next generation calls when it has finished; null for none. Set it before the start. */
void SetWorldGenDoneCallback(WorldGenDoneProc *proc);
/** The procedure called when the running generation is abandoned (frees what the generator holds); null for none. */
void SetWorldGenAbortCallback(WorldGenAbortProc *proc);
/** Lets a generation on its own thread run to its end without further repaints, and finishes it. */
void WaitForWorldGeneration();

void RequestWorldGenAbort();
bool IsWorldGenAbortRequested();
/** A worker generates and has not been told to finish. */
bool IsWorldGenRunningInThread();
bool IsWorldGenPaintPending();
void SetWorldGenPaintPending(bool pending);

/**
 * The main thread's side of a threaded generation. While the worker works and is not waiting for a repaint, the map,
 * the progress record, the windows and the dirty blocks are its own: the main thread's frames only count time.
 */
bool IsWorldGenWorkerBusy();
/**
 * At the start of a frame: joins a worker that has ended and finishes its generation (or its abandonment), and
 * decides whether this frame draws a waiting worker's repaint.
 */
void BeginWorldGenFrame();
/** Called at the start of each frame that draws a waiting worker's repaint; null for none. */
extern void (*_world_gen_drawn_frame_hook)();
/** Gives the worker the processor for a moment while a frame has nothing to do. */
void PauseWhileWorldGenWorks();

/** How a generation ended, for observers on the main thread. */
struct WorldGenResult {
	uint mode;
	uint size_x, size_y;
	uint32 seed;
	bool threaded; ///< it ran on a worker
	bool aborted;
};
/** Called on the main thread after every generation; null for none. */
extern void (*_world_gen_result_hook)(const WorldGenResult &result);

#endif /* WORLDGEN_GENWORLD_H */

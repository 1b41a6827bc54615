/**
 * @file aystar.h A generic A* search over (tile, direction) keys, driven by the client's procedures. Clients fill an
 * AyStar record (AyStarMain_Setup, then their procedures, words and limits), add start keys and run it.
 */
#ifndef PATHFIND_NPF_AYSTAR_H
#define PATHFIND_NPF_AYSTAR_H

#include "pathfind/npf/queue.h"

static constexpr int32 AYSTAR_GOAL_FOUND = 0;
static constexpr int32 AYSTAR_OPEN_EMPTY = 1;
static constexpr int32 AYSTAR_STILL_BUSY = 2;
static constexpr int32 AYSTAR_UNREACHABLE = 3;
static constexpr int32 AYSTAR_NODE_LIMIT = 4;
static constexpr int32 AYSTAR_STEP_DONE = 5;

/** A cost procedure's refusal of a key. */
static constexpr int32 AYSTAR_IMPASSABLE = -1;

/** The open queue's capacity. */
static constexpr uint AYSTAR_OPEN_QUEUE_SIZE = 102400;
static constexpr uint AYSTAR_MAX_NEIGHBOURS = 12;

/** A key and the two client words that travel with it. */
struct AyStarKey {
	uint32 tile;
	uint32 direction;
	uint32 user[2];
};

/** A key and the step it was reached from (null for a start key); the closed steps form the path back to a start. */
struct AyStarStep {
	AyStarKey key;
	AyStarStep *parent;
};

struct AyStarOpenItem {
	int32 g; ///< path cost from the start
	AyStarStep step;
};

struct AyStar;

using AyStarCostProc = int32(AyStar *aystar, AyStarKey *key, AyStarOpenItem *parent);
using AyStarEstimateProc = int32(AyStar *aystar, AyStarKey *key, AyStarOpenItem *parent);
using AyStarNeighboursProc = void(AyStar *aystar, AyStarOpenItem *current);
using AyStarGoalTestProc = int32(AyStar *aystar, AyStarOpenItem *item);
using AyStarGoalFoundProc = void(AyStar *aystar, AyStarOpenItem *item);

using AyStarAddStartProc = void(AyStar *aystar, AyStarKey *key, int32 g);
using AyStarRunProc = int32(AyStar *aystar);
using AyStarStepProc = int32(AyStar *aystar);
using AyStarReleaseProc = void(AyStar *aystar);
using AyStarResetProc = void(AyStar *aystar);
using AyStarCheckTileProc = int32(AyStar *aystar, AyStarKey *key, AyStarOpenItem *parent);

struct AyStar {
	/* The client's procedures. */
	AyStarCostProc *cost_proc;         ///< AYSTAR_IMPASSABLE refuses the key, anything else must be >= 0
	AyStarEstimateProc *estimate_proc; ///< >= 0
	AyStarNeighboursProc *neighbours_proc;
	AyStarGoalTestProc *goal_test_proc;
	AyStarGoalFoundProc *goal_found_proc; ///< may be null; the path must be read here, the steps are freed after
	void *result;
	void *target;
	uint32 user_words[10];

	/* The limits. */
	uint8 steps_per_call; ///< steps per call of run; 0 runs to the end
	uint32 cost_limit;    ///< neighbours above this g are dropped; 0 = none
	uint32 node_limit;    ///< the search gives up with this many closed steps; 0 = none

	/* Written by neighbours_proc. */
	AyStarKey neighbour_keys[AYSTAR_MAX_NEIGHBOURS];
	uint8 neighbour_count;

	/* The engine's slots. */
	AyStarAddStartProc *add_start;
	AyStarRunProc *run;
	AyStarStepProc *step;
	AyStarReleaseProc *release;
	AyStarResetProc *reset;
	AyStarCheckTileProc *check_tile;

	PfHash closed_set; ///< key -> AyStarStep of every expanded key
	PfQueue open_queue; ///< AyStarOpenItem by g + estimate
	PfHash open_set;   ///< key -> the AyStarOpenItem of every queued key; owns the items
};

/** Sets up the containers and the engine's slots; the client's procedures, words and limits are left as they are. */
void AyStarMain_Setup(AyStar *aystar, PfHashProc *hash_proc, uint num_buckets);
void AyStarMain_AddStart(AyStar *aystar, AyStarKey *key, int32 g);
int32 AyStarMain_Run(AyStar *aystar);
int32 AyStarMain_Step(AyStar *aystar);
int32 AyStarMain_CheckTile(AyStar *aystar, AyStarKey *key, AyStarOpenItem *parent);
/** Empties the containers and frees the items and steps; the storage stays for the next search. */
void AyStarMain_Reset(AyStar *aystar);
/** As reset, and frees the containers' storage; the record must be set up again before reuse. */
void AyStarMain_Release(AyStar *aystar);

#endif /* PATHFIND_NPF_AYSTAR_H */

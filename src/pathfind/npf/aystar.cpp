/** @file aystar.cpp The A* engine: an open queue by g + estimate, an open set to find queued keys, a closed set of expanded ones. */
#include "pathfind/npf/aystar.h"

#include <cstdlib>

static AyStarStep *AyStarMain_ClosedFind(AyStar *aystar, const AyStarKey *key)
{
	return static_cast<AyStarStep *>(PfHash_Get(&aystar->closed_set, key->tile, key->direction));
}

static AyStarOpenItem *AyStarMain_OpenFind(AyStar *aystar, const AyStarKey *key)
{
	return static_cast<AyStarOpenItem *>(PfHash_Get(&aystar->open_set, key->tile, key->direction));
}

/**
 * Queues a new open item. A full queue leaves it in the open set only: never expanded, but still blocking the key
 * until a cheaper way re-queues it.
 */
static void AyStarMain_OpenAdd(AyStar *aystar, AyStarStep *parent, const AyStarKey *key, int32 priority, int32 g)
{
	AyStarOpenItem *item = static_cast<AyStarOpenItem *>(PfAlloc(sizeof(AyStarOpenItem)));
	item->g = g;
	item->step.key = *key;
	item->step.parent = parent;
	PfHash_Put(&aystar->open_set, key->tile, key->direction, item);
	aystar->open_queue.push(&aystar->open_queue, item, priority);
}

void AyStarMain_AddStart(AyStar *aystar, AyStarKey *key, int32 g)
{
	/* Starts come out before anything else, the last added first. */
	AyStarMain_OpenAdd(aystar, nullptr, key, 0, g);
}

/** g + step, held at the largest value rather than wrapping negative on an absurd sum of penalties. */
static int32 AddCost(int32 g, int32 step)
{
	int64 sum = (int64)g + step;
	return sum > INT32_MAX ? INT32_MAX : (int32)sum;
}

int32 AyStarMain_CheckTile(AyStar *aystar, AyStarKey *key, AyStarOpenItem *parent)
{
	if (AyStarMain_ClosedFind(aystar, key) != nullptr) return AYSTAR_STEP_DONE;

	int32 new_g = aystar->cost_proc(aystar, key, parent);
	if (new_g == AYSTAR_IMPASSABLE) return AYSTAR_STEP_DONE;
	assert(new_g >= 0);
	new_g = AddCost(new_g, parent->g);
	if (aystar->cost_limit != 0 && (uint32)new_g > aystar->cost_limit) return AYSTAR_STEP_DONE;

	int32 new_h = aystar->estimate_proc(aystar, key, parent);
	assert(new_h >= 0);

	AyStarStep *closed_parent = AyStarMain_ClosedFind(aystar, &parent->step.key);

	AyStarOpenItem *check = AyStarMain_OpenFind(aystar, key);
	if (check != nullptr) {
		if (check->g < new_g) return AYSTAR_STEP_DONE;
		/* As cheap or cheaper: the newer way replaces the queued one. */
		aystar->open_queue.remove(&aystar->open_queue, check, 0);
		check->g = new_g;
		check->step.parent = closed_parent;
		check->step.key.user[0] = key->user[0];
		check->step.key.user[1] = key->user[1];
		aystar->open_queue.push(&aystar->open_queue, check, AddCost(new_g, new_h));
	} else {
		AyStarMain_OpenAdd(aystar, closed_parent, key, AddCost(new_g, new_h), new_g);
	}
	return AYSTAR_STEP_DONE;
}

int32 AyStarMain_Step(AyStar *aystar)
{
	AyStarOpenItem *current = static_cast<AyStarOpenItem *>(aystar->open_queue.pop(&aystar->open_queue));
	if (current == nullptr) return AYSTAR_OPEN_EMPTY;
	PfHash_Remove(&aystar->open_set, current->step.key.tile, current->step.key.direction);

	if (aystar->goal_test_proc(aystar, current) == AYSTAR_GOAL_FOUND) {
		if (aystar->goal_found_proc != nullptr) aystar->goal_found_proc(aystar, current);
		std::free(current);
		return AYSTAR_GOAL_FOUND;
	}

	AyStarStep *closed = static_cast<AyStarStep *>(PfAlloc(sizeof(AyStarStep)));
	*closed = current->step;
	PfHash_Put(&aystar->closed_set, current->step.key.tile, current->step.key.direction, closed);

	aystar->neighbour_count = 0;
	aystar->neighbours_proc(aystar, current);
	assert(aystar->neighbour_count <= AYSTAR_MAX_NEIGHBOURS);
	for (uint i = 0; i < aystar->neighbour_count; i++)
		aystar->check_tile(aystar, &aystar->neighbour_keys[i], current);

	std::free(current);

	if (aystar->node_limit != 0 && PfHash_Count(&aystar->closed_set) >= aystar->node_limit) return AYSTAR_NODE_LIMIT;
	return AYSTAR_STILL_BUSY;
}

int32 AyStarMain_Run(AyStar *aystar)
{
	int32 r;
	uint steps = 0;
	while ((r = aystar->step(aystar)) == AYSTAR_STILL_BUSY) {
		if (aystar->steps_per_call != 0 && ++steps >= aystar->steps_per_call) return AYSTAR_STILL_BUSY;
	}
	aystar->reset(aystar);
	return r == AYSTAR_GOAL_FOUND ? AYSTAR_GOAL_FOUND : AYSTAR_UNREACHABLE;
}

void AyStarMain_Reset(AyStar *aystar)
{
	aystar->open_queue.clear(&aystar->open_queue, false);
	PfHash_Clear(&aystar->open_set, true);
	PfHash_Clear(&aystar->closed_set, true);
}

void AyStarMain_Release(AyStar *aystar)
{
	aystar->open_queue.destroy(&aystar->open_queue, false);
	PfHash_Destroy(&aystar->open_set, true);
	PfHash_Destroy(&aystar->closed_set, true);
}

void AyStarMain_Setup(AyStar *aystar, PfHashProc *hash_proc, uint num_buckets)
{
	init_Hash(&aystar->open_set, hash_proc, num_buckets);
	init_Hash(&aystar->closed_set, hash_proc, num_buckets);
	init_BinaryHeap(&aystar->open_queue, AYSTAR_OPEN_QUEUE_SIZE);
	aystar->add_start = AyStarMain_AddStart;
	aystar->run = AyStarMain_Run;
	aystar->step = AyStarMain_Step;
	aystar->release = AyStarMain_Release;
	aystar->reset = AyStarMain_Reset;
	aystar->check_tile = AyStarMain_CheckTile;
}

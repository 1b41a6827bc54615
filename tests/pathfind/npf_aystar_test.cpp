/** @file npf_aystar_test.cpp The A* engine driven by a toy client on a small grid of cells. */
#include "pathfind/npf/aystar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint W = 8;

/** The toy world: entering a cell costs its price (-1: impassable); keys are cells, direction 0. */
struct Toy {
	int32 price[W * W];
	uint goal;
	std::vector<uint> expanded;      ///< cells in the order they were expanded
	std::vector<uint> path;          ///< goal back to its start, read in the goal callback
	int32 goal_g = -1;
	bool goal_parent_null = false;
	uint32 goal_user0 = 0;
};

Toy *ToyOf(AyStar *as)
{
	return static_cast<Toy *>(as->target);
}

int32 ToyCost(AyStar *as, AyStarKey *key, AyStarOpenItem *)
{
	return ToyOf(as)->price[key->tile];
}
int32 ToyEstimate(AyStar *as, AyStarKey *key, AyStarOpenItem *)
{
	uint g = ToyOf(as)->goal;
	return (int32)(std::abs((int)(key->tile % W) - (int)(g % W)) + std::abs((int)(key->tile / W) - (int)(g / W)));
}
void ToyNeighbours(AyStar *as, AyStarOpenItem *cur)
{
	ToyOf(as)->expanded.push_back(cur->step.key.tile);
	as->neighbour_count = 0;
	uint x = cur->step.key.tile % W, y = cur->step.key.tile / W;
	const int d[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
	for (auto &s : d) {
		int nx = (int)x + s[0], ny = (int)y + s[1];
		if (nx < 0 || ny < 0 || nx >= (int)W || ny >= (int)W) continue;
		AyStarKey &k = as->neighbour_keys[as->neighbour_count++];
		k = AyStarKey{(uint32)(ny * (int)W + nx), 0, {cur->step.key.tile, 0}}; // user word 0: the cell it came from
	}
}
int32 ToyGoalTest(AyStar *as, AyStarOpenItem *item)
{
	return item->step.key.tile == ToyOf(as)->goal ? AYSTAR_GOAL_FOUND : AYSTAR_STEP_DONE;
}
void ToyGoalFound(AyStar *as, AyStarOpenItem *item)
{
	Toy *t = ToyOf(as);
	t->goal_g = item->g;
	t->goal_parent_null = item->step.parent == nullptr;
	t->goal_user0 = item->step.key.user[0];
	t->path.push_back(item->step.key.tile);
	for (const AyStarStep *s = item->step.parent; s != nullptr; s = s->parent)
		t->path.push_back(s->key.tile);
}
uint ToyHash(uint key1, uint)
{
	return key1 % 16;
}

class AyStarToy : public ::testing::Test {
  protected:
	void SetUp() override
	{
		AyStarMain_Setup(&as, ToyHash, 16);
		as.cost_proc = ToyCost;
		as.estimate_proc = ToyEstimate;
		as.neighbours_proc = ToyNeighbours;
		as.goal_test_proc = ToyGoalTest;
		as.goal_found_proc = ToyGoalFound;
		as.target = &toy;
		as.steps_per_call = 0;
		as.cost_limit = 0;
		as.node_limit = 0;
		for (int32 &p : toy.price)
			p = 100;
	}
	void TearDown() override { as.release(&as); }
	void Start(uint cell, int32 g)
	{
		AyStarKey k{cell, 0, {0xFF, 0}};
		as.add_start(&as, &k, g);
	}
	bool Idle() const
	{
		return PfHash_Count(&as.open_set) == 0 && PfHash_Count(&as.closed_set) == 0 && as.open_queue.data.binaryheap.size == 0;
	}
	static uint C(uint x, uint y) { return y * W + x; }

	AyStar as{};
	Toy toy{};
};

struct AyStarCase {
	const char *name;
	std::vector<std::pair<uint, int32>> starts;
	uint goal;
	std::vector<std::pair<uint, int32>> prices; ///< cells with another price
	uint32 node_limit;
	uint32 cost_limit;
	int32 result;
	int32 goal_g;   ///< -1 when no goal is found
	uint first_out; ///< the first cell expanded (or the goal when it is the first pop)
};

TEST_F(AyStarToy, SearchesOfTheTable)
{
	const uint G = C(3, 0);
	const AyStarCase cases[] = {
	    {"one start, straight", {{C(0, 0), 0}}, G, {}, 0, 0, AYSTAR_GOAL_FOUND, 300, C(0, 0)},
	    /* Both starts come out first (priority 0), the one added last before the other; the second's g counts. */
	    {"two starts, the later first", {{C(0, 0), 0}, {C(7, 0), 50}}, G, {}, 0, 0, AYSTAR_GOAL_FOUND, 300, C(7, 0)},
	    {"two starts, the later one's g wins", {{C(0, 0), 0}, {C(5, 0), 50}}, G, {}, 0, 0, AYSTAR_GOAL_FOUND, 250, C(5, 0)},
	    {"goal at the first pop", {{G, 7}}, G, {}, 0, 0, AYSTAR_GOAL_FOUND, 7, G},
	    {"node limit 1", {{C(0, 0), 0}}, G, {}, 1, 0, AYSTAR_UNREACHABLE, -1, C(0, 0)},
	    {"cost limit met exactly", {{C(0, 0), 0}}, G, {{C(3, 0), 800}}, 0, 1000, AYSTAR_GOAL_FOUND, 1000, C(0, 0)},
	    /* Every way into the goal's cell now costs at least 1001: each is dropped, the search runs dry. */
	    {"cost limit passed by one", {{C(0, 0), 0}}, G, {{C(3, 0), 801}}, 0, 1000, AYSTAR_UNREACHABLE, -1, C(0, 0)},
	    {"an impassable cell is gone round", {{C(0, 0), 0}}, G, {{C(2, 0), -1}}, 0, 0, AYSTAR_GOAL_FOUND, 500, C(0, 0)},
	    {"walled in", {{C(0, 0), 0}}, G, {{C(1, 0), -1}, {C(0, 1), -1}}, 0, 0, AYSTAR_UNREACHABLE, -1, C(0, 0)},
	};
	for (const AyStarCase &c : cases) {
		SCOPED_TRACE(c.name);
		toy = Toy{};
		for (int32 &p : toy.price)
			p = 100;
		for (auto [cell, price] : c.prices)
			toy.price[cell] = price;
		toy.goal = c.goal;
		as.node_limit = c.node_limit;
		as.cost_limit = c.cost_limit;
		for (auto [cell, g] : c.starts)
			Start(cell, g);
		EXPECT_EQ(as.run(&as), c.result);
		EXPECT_TRUE(Idle()) << "run leaves the lists empty at every end";
		EXPECT_EQ(toy.goal_g, c.goal_g);
		if (c.goal_g == c.starts.back().second && c.starts.back().first == c.goal) {
			EXPECT_TRUE(toy.expanded.empty());
			EXPECT_TRUE(toy.goal_parent_null);
		} else {
			ASSERT_FALSE(toy.expanded.empty());
			EXPECT_EQ(toy.expanded[0], c.first_out);
		}
		if (c.node_limit == 1) {
			EXPECT_EQ(toy.expanded.size(), 1u);
		}
		if (c.goal_g >= 0 && !toy.path.empty()) {
			EXPECT_EQ(toy.path.front(), c.goal);
		}
	}
}

TEST_F(AyStarToy, AnEqualWayReplacesParentAndUserWords)
{
	/* Two ways of equal cost into (1,1): from (1,0) and from (0,1). The open item takes the later one's parent and words. */
	toy.goal = C(1, 1);
	for (int32 &p : toy.price)
		p = 100;
	Start(C(0, 0), 0);
	EXPECT_EQ(as.run(&as), AYSTAR_GOAL_FOUND);
	ASSERT_GE(toy.path.size(), 2u);
	/* (0,0) expands first, adding (1,0) then (0,1); (0,1) comes out first (newest among equals), so (1,1) is first
	 * reached from it, and then again from (1,0) at the same g: the later way wins. */
	EXPECT_EQ(toy.goal_user0, C(1, 0));
	EXPECT_EQ(toy.path[1], C(1, 0));
	EXPECT_EQ(toy.goal_g, 200);
}

TEST_F(AyStarToy, StepsPerCallResumes)
{
	toy.goal = C(7, 7);
	as.steps_per_call = 5;
	Start(C(0, 0), 0);
	EXPECT_EQ(as.run(&as), AYSTAR_STILL_BUSY);
	EXPECT_EQ(toy.expanded.size(), 5u);
	EXPECT_EQ(PfHash_Count(&as.closed_set), 5u) << "the lists stay between calls";
	EXPECT_EQ(as.run(&as), AYSTAR_STILL_BUSY);
	EXPECT_EQ(toy.expanded.size(), 10u);
	int32 r;
	while ((r = as.run(&as)) == AYSTAR_STILL_BUSY) {
	}
	EXPECT_EQ(r, AYSTAR_GOAL_FOUND);
	EXPECT_EQ(toy.goal_g, 1400);
	EXPECT_TRUE(Idle());
}

} // namespace

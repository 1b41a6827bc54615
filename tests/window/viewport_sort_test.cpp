/** @file viewport_sort_test.cpp The painter's sort gives the same order as the plain quadratic sort it replaced. */
#include "window/viewport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

/**
 * The sort as it first stood: take the first sprite not yet taken and move in front of it, one by one, every later
 * untaken sprite that goes before it. Quadratic, and the meaning of the painter's order.
 */
void ReferenceSort(ParentSprite **psd)
{
	while (*psd != nullptr) {
		ParentSprite *ps = *psd;
		if (ps->flags & 1) {
			psd++;
			continue;
		}
		ps->flags |= 1;
		for (ParentSprite **psd2 = psd + 1; *psd2 != nullptr; psd2++) {
			ParentSprite *ps2 = *psd2;
			if (ps2->flags & 1) continue;

			if (ps->xmax > ps2->xmin && ps->xmin < ps2->xmax && ps->ymax > ps2->ymin && ps->ymin < ps2->ymax && ps->zmax > ps2->zmin &&
			    ps->zmin < ps2->zmax) {
				int p = ps->xmin + ps->xmax + ps->ymin + ps->ymax + ps->zmin + ps->zmax;
				int q = ps2->xmin + ps2->xmax + ps2->ymin + ps2->ymax + ps2->zmin + ps2->zmax;
				if (q >= p) continue;
			} else {
				if (ps->xmax < ps2->xmin || ps->ymax < ps2->ymin || ps->zmax < ps2->zmin) continue;
				if (!(ps2->xmax <= ps->xmin || ps2->ymax <= ps->ymin || ps2->zmax <= ps->zmin)) continue;
			}

			for (ParentSprite **psd3 = psd2; psd3 > psd; psd3--)
				*psd3 = psd3[-1];
			*psd = ps2;
		}
	}
}

/** Queue indices in painter's order, and each sprite's taken flag afterwards, from one of the two sorts. */
struct SortResult {
	std::vector<int> order;
	std::vector<uint8> flags;
	bool operator==(const SortResult &) const = default;
};

SortResult RunSort(std::vector<ParentSprite> boxes, void (*sort)(ParentSprite **))
{
	std::vector<ParentSprite *> list;
	for (auto &b : boxes)
		list.push_back(&b);
	list.push_back(nullptr);
	sort(list.data());
	SortResult r;
	for (size_t i = 0; i + 1 < list.size(); i++)
		r.order.push_back((int)(list[i] - boxes.data()));
	for (const auto &b : boxes)
		r.flags.push_back(b.flags);
	EXPECT_EQ(list.back(), nullptr);
	return r;
}

/** How a random sprite set is laid out. */
struct Layout {
	const char *what;
	int count_min, count_max;
	int spread;       ///< world extent of a free scatter (0: rows of tiles, as the landscape walk queues them)
	int size_max;     ///< largest box side; sizes start at 0, which makes max = min - 1
	int z_mode;       ///< 0 heights of a hilly map, 1 any 8-bit bounds (zmax below zmin too)
	int taken_permil; ///< sprites queued with the taken flag already set
	int tail;         ///< scattered sprites after the rows, as vehicles follow the landscape
};

ParentSprite RandomBox(std::mt19937 &rng, int x, int y, const Layout &l)
{
	auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
	ParentSprite p{};
	p.xmin = x;
	p.ymin = y;
	p.xmax = x + pick(0, l.size_max) - 1;
	p.ymax = y + pick(0, l.size_max) - 1;
	if (l.z_mode == 0) {
		int z = pick(0, 12) * 8 + (pick(0, 3) == 0 ? pick(0, 7) : 0);
		p.zmin = (uint8)z;
		p.zmax = (uint8)(z + pick(0, 40) - 1);
	} else {
		p.zmin = (uint8)pick(0, 255);
		p.zmax = (uint8)pick(0, 255);
	}
	if (pick(0, 999) < l.taken_permil) p.flags = 1;
	return p;
}

std::vector<ParentSprite> RandomSet(std::mt19937 &rng, const Layout &l)
{
	auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
	const int n = pick(l.count_min, l.count_max);
	std::vector<ParentSprite> boxes;
	if (l.spread > 0) {
		for (int i = 0; i < n; i++) {
			/* Coarse positions so that equal bounds, equal sums and exact touching are common. */
			int x = pick(0, l.spread / 4) * 4;
			int y = pick(0, l.spread / 4) * 4;
			boxes.push_back(RandomBox(rng, x, y, l));
			/* Now and then the same box twice. */
			if (pick(0, 9) == 0 && (int)boxes.size() < n) boxes.push_back(boxes.back());
		}
	} else {
		/* Tiles row by row from the back, several sprites to a tile at offsets inside it. */
		const int columns = pick(3, 12);
		for (int row = 0; (int)boxes.size() < n; row++) {
			for (int c = 0; c < columns && (int)boxes.size() < n; c++) {
				int tx = (row / 2 - c) * 16 + 1024, ty = ((row + 1) / 2 + c) * 16;
				for (int k = pick(1, 8); k > 0 && (int)boxes.size() < n; k--) {
					boxes.push_back(RandomBox(rng, tx + pick(0, 15), ty + pick(0, 15), l));
				}
			}
		}
	}
	for (int i = 0; i < l.tail; i++) {
		boxes.push_back(RandomBox(rng, pick(0, 2048), pick(0, 2048), l));
	}
	return boxes;
}

} // namespace

TEST(ViewportSort, SameOrderAsTheQuadraticSort)
{
	const Layout layouts[] = {
	    {"a few boxes crowded together", 0, 12, 16, 20, 0, 0, 0},
	    {"dense scatter with ties", 20, 120, 48, 24, 0, 0, 0},
	    {"dense scatter, any z bounds", 20, 120, 48, 24, 1, 0, 0},
	    {"scatter with sprites already taken", 20, 200, 64, 24, 0, 150, 0},
	    {"wide scatter across many blocks", 300, 900, 1024, 32, 0, 0, 0},
	    {"rows of tiles, as the landscape walk queues them", 100, 2500, 0, 17, 0, 0, 0},
	    {"rows of tiles with vehicles after them", 100, 1500, 0, 17, 0, 0, 12},
	    {"rows of tiles, any z bounds and some taken", 100, 1500, 0, 17, 1, 50, 4},
	};
	std::mt19937 rng(20261227);
	for (const Layout &l : layouts) {
		const int rounds = l.count_max > 500 ? 12 : 300;
		for (int round = 0; round < rounds; round++) {
			std::vector<ParentSprite> boxes = RandomSet(rng, l);
			SortResult want = RunSort(boxes, ReferenceSort);
			SortResult got = RunSort(boxes, SortParentSprites);
			ASSERT_EQ(got, want) << l.what << ", round " << round << ", " << boxes.size() << " sprites";
		}
	}
}

TEST(ViewportSort, SameOrderWhenEverySpriteMoves)
{
	/* Queued front to back: each sprite taken moves all the others, the worst case for the moved list. */
	for (int n : {2, 15, 16, 17, 255, 256, 257, 600}) {
		std::vector<ParentSprite> boxes;
		for (int i = n - 1; i >= 0; i--) {
			ParentSprite p{};
			p.xmin = p.ymin = i * 16;
			p.xmax = p.ymax = i * 16 + 15;
			p.zmin = 0;
			p.zmax = 7;
			boxes.push_back(p);
		}
		SortResult want = RunSort(boxes, ReferenceSort);
		EXPECT_EQ(RunSort(boxes, SortParentSprites), want) << n << " sprites";
		for (int i = 0; i < n; i++)
			ASSERT_EQ(want.order[(size_t)i], n - 1 - i);
	}
}

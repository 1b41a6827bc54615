#include <gtest/gtest.h>

#include "core/landscape.h"
#include "support/fake_sprites.h"
#include "support/scenario.h"
#include "window/viewport.h"

#include <vector>

using namespace corvane_test;

namespace {

/* Our test tile type stands on a foundation that leaves its top flat. */
uint FlatOnFoundation(TileIndex, uint)
{
	return 0;
}
/* ... or the slope that the partial foundation in m5 leaves. */
uint PartialOnFoundation(TileIndex tile, uint)
{
	return GetFoundationSlope(_m[tile].m5);
}

/** Collects what a tile draw queues: a drawer over a huge area with a few test sprites. */
class FoundationTest : public testing::Test {
  protected:
	void SetUp() override
	{
		for (SpriteID id = 989; id <= 1003; id++)
			sprites.AddBlock(id, 2, 2, 1);
		for (SpriteID id = 5437; id <= 5530; id++)
			sprites.AddBlock(id, 2, 2, 1);
		store.assign(SPRITE_STORE_SIZE, 0);
		parents.assign(64, nullptr);
		vd.dpi = DrawPixelInfo{nullptr, -100000, -100000, 200000, 200000, 0, 0};
		vd.store_pos = store.data();
		vd.store_end = store.data() + store.size();
		vd.last_ground = &vd.first_ground;
		vd.last_label = &vd.first_label;
		vd.parent_pos = parents.data();
		vd.parent_end = parents.data() + parents.size();
		saved = _viewport_drawer;
		_viewport_drawer = &vd;
		own.procs.get_slope_on_foundation = FlatOnFoundation;
		s.SetTileType(MP_RAILWAY, &own.procs);
	}
	void TearDown() override { _viewport_drawer = saved; }

	/** Puts our tile type on (x, y) and draws its foundation f. */
	TileContext Draw(uint x, uint y, uint f)
	{
		TileIndex t = s.Tile(x, y);
		_m[t].type_and_height = (uint8)((_m[t].type_and_height & 0x0F) | (MP_RAILWAY << 4));
		_m[t].m5 = (uint8)f;
		TileContext ti{(int)(x * 16), (int)(y * 16), 0, t, 0};
		ti.tileh = GetTileSlope(t, &ti.z);
		DrawTileFoundation(&ti, f);
		return ti;
	}
	std::vector<SpriteID> Queued() const
	{
		std::vector<SpriteID> ids;
		for (ParentSprite *const *p = parents.data(); p < vd.parent_pos; p++) {
			ids.push_back((*p)->image & SPRITE_MASK);
			for (ChildSprite *c = (*p)->child; c != nullptr; c = c->next)
				ids.push_back(c->image & SPRITE_MASK);
		}
		return ids;
	}

	Scenario s;
	FakeTileType own;
	FakeSprites sprites;
	std::vector<uint8> store;
	std::vector<ParentSprite *> parents;
	ViewportDrawer vd{};
	ViewportDrawer *saved = nullptr;
};

} // namespace

TEST_F(FoundationTest, FullFoundationOnOpenGround)
{
	/* North corner raised on open land: both front sides show, so the steep-base block is used. */
	s.SetCornerHeight(10, 10, 1);
	TileContext ti = Draw(10, 10, SLOPE_N);
	EXPECT_EQ(Queued(), std::vector<SpriteID>({989 + SLOPE_N}));
	EXPECT_EQ(ti.tileh, 0u);
	EXPECT_EQ(ti.z, 8u);
	EXPECT_EQ(parents[0]->zmax - parents[0]->zmin, 6);
	EXPECT_EQ(vd.foundation_x, 31);
	EXPECT_EQ(vd.foundation_y, 1);
}

TEST_F(FoundationTest, SidesHiddenByRaisedNeighbours)
{
	/* The neighbours behind (y - 1 and x - 1) stand on flat foundations of the same height: no side shows. */
	s.SetCornerHeight(10, 10, 1);
	for (auto [x, y] : {std::pair{10u, 9u}, std::pair{9u, 10u}}) {
		TileIndex t = s.Tile(x, y);
		_m[t].type_and_height = (uint8)((_m[t].type_and_height & 0x0F) | (MP_RAILWAY << 4));
	}
	TileContext ti = Draw(10, 10, SLOPE_N);
	EXPECT_EQ(Queued(), std::vector<SpriteID>({5459 + 44 + SLOPE_N}));
	EXPECT_EQ(ti.z, 8u);
}

TEST_F(FoundationTest, PartialFoundationKeepsASlopeOnTop)
{
	/* West and south raised (slope 3) with partial foundation 15, which leaves slope 3 on top. */
	own.procs.get_slope_on_foundation = PartialOnFoundation;
	s.SetCornerHeight(11, 10, 1);
	s.SetCornerHeight(11, 11, 1);
	TileContext ti = Draw(10, 10, 15);
	ASSERT_EQ(Queued().size(), 1u);
	EXPECT_EQ(Queued()[0] % 22, (5437u + 15) % 22); /* block + 15 of either block */
	EXPECT_EQ(ti.tileh, 3u);
	EXPECT_EQ(ti.z, 0u);
	EXPECT_EQ(parents[0]->zmax, parents[0]->zmin);
	EXPECT_EQ(vd.foundation_y, 9);
}

TEST_F(FoundationTest, SteepSlopes)
{
	/* Steep slope 23 (top south): the base under it, then the upper part by the foundation's kind. */
	struct Case {
		uint f;
		uint parts; /* sprites queued after the base */
		int shift_y;
	} cases[] = {{17, 1, 9}, {24, 0, 1}, {27, 2, 9}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.f);
		vd.parent_pos = parents.data();
		vd.store_pos = store.data();
		own.procs.get_slope_on_foundation = PartialOnFoundation;
		s.SetCornerHeight(11, 11, 2); /* south corner two up, east and west one up */
		s.SetCornerHeight(11, 10, 1);
		s.SetCornerHeight(10, 11, 1);
		TileContext ti = Draw(10, 10, c.f);
		std::vector<SpriteID> q = Queued();
		ASSERT_EQ(q.size(), 1 + c.parts);
		/* The base is the slope's block sprite (the steep-base block in front of open ground). */
		EXPECT_TRUE(q[0] == 989 + 7 || q[0] == 5459 + 7 || q[0] == 5481 + 7 || q[0] == 5503 + 7) << q[0];
		if (c.f == 17) {
			EXPECT_EQ((q[1] - 5437) % 22, 17u);
		}
		if (c.f == 27) {
			EXPECT_EQ((q[1] - 5437) % 22, 15u); /* 2f - 39 */
			EXPECT_EQ(q[2], q[1] + 1);
		}
		EXPECT_EQ(ti.tileh, GetFoundationSlope(c.f));
		EXPECT_EQ(ti.z, 8u);
		EXPECT_EQ(vd.foundation_y, c.shift_y);
	}
}

/** @file effectvehicle_test.cpp Effect vehicles: each kind's pictures and lifetime, the reserved slots, and what ends them early. */
#include "support/scenario.h"

#include "core/landscape.h"
#include "vehicle/effectvehicle.h"
#include "vehicle/vehicle.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane_test;

namespace {

/** Ticks one effect on its own until it goes; the pictures it showed (changes only) and its lifetime. */
struct EffectRun {
	// Holds changes only, so a picture shown for many ticks in a row is stored once, while one
	// that comes back later is stored again.
	std::vector<uint16> images;
	// Stays -1 when the effect outlives the tick limit, which no expected lifetime can match.
	int lifetime = -1;
	// Sum of the height changes of each tick but the ending one, whose record is no longer read.
	int z_rise = 0;
};

// Calls the effect's own tick directly, so the rest of the world stands still. The lifetime counts
// the tick that removes the effect: one that goes on its first tick has lifetime 1.
EffectRun RunEffect(Vehicle *v, int limit = 5000)
{
	EffectRun run;
	// The picture given at creation counts as the first, which also keeps the list filled for the
	// back() call below.
	run.images.push_back(v->image);
	const int z0 = v->z_level;
	for (int t = 1; t <= limit; t++) {
		int z = v->z_level;
		EffectVehicleTick(v);
		// Type 0 marks a freed record. This has to come before the height and picture are read, as
		// they mean nothing once the effect is gone.
		if (v->type == 0) {
			run.lifetime = t;
			return run;
		}
		run.z_rise += v->z_level - z;
		if (v->image != run.images.back()) run.images.push_back(v->image);
	}
	(void)z0;
	return run;
}

// Both ends are included: Range(3079, 3083) gives five pictures.
std::vector<uint16> Range(uint16 from, uint16 to)
{
	std::vector<uint16> out;
	for (uint16 i = from; i <= to; i++)
		out.push_back(i);
	return out;
}

class Effects : public ::testing::Test {
  protected:
	Scenario s;
};

TEST_F(Effects, EachKindShowsItsPicturesAndEnds)
{
	// Lifetimes are in ticks and rises in height units. The large explosion has 16 pictures in 64
	// ticks and the small one 12 in 48, so both average four ticks a picture.
	struct Case {
		uint kind;
		std::vector<uint16> images;
		int lifetime;
		int rise;
	} cases[] = {
	    {EFFECT_STEAM_PUFF, Range(3079, 3083), 72, 9},      {EFFECT_DIESEL_SMOKE, Range(3073, 3078), 41, 10},
	    {EFFECT_ELECTRIC_SPARK, Range(3084, 3089), 11, 0},  {EFFECT_SMOKE, Range(2040, 2044), 72, 17},
	    {EFFECT_EXPLOSION_LARGE, Range(3709, 3724), 64, 0}, {EFFECT_EXPLOSION_SMALL, Range(3725, 3736), 48, 0},
	};
	for (const Case &c : cases) {
		Vehicle *v = SpawnEffectVehicle(100, 100, 20, c.kind);
		ASSERT_NE(v, nullptr);
		EXPECT_EQ(v->type, VEH_Effect);
		EXPECT_EQ(v->subtype, c.kind);
		EXPECT_EQ(v->vehstatus, VS_NOT_CLICKABLE);
		EXPECT_EQ(v->tile, 0u);
		EXPECT_LT(v->index, FIRST_ORDINARY_VEHICLE);
		EffectRun run = RunEffect(v);
		EXPECT_EQ(run.images, c.images) << "kind " << c.kind;
		EXPECT_EQ(run.lifetime, c.lifetime) << "kind " << c.kind;
		EXPECT_EQ(run.z_rise, c.rise) << "kind " << c.kind;
	}
}

TEST_F(Effects, BreakdownSmokeLivesAsLongAsItsCreatorSays)
{
	Vehicle *v = SpawnEffectVehicle(100, 100, 20, EFFECT_BREAKDOWN_SMOKE);
	ASSERT_NE(v, nullptr);
	// This kind takes its lifetime from the creator, who writes it after spawning; here the 256
	// ticks must come back as the measured lifetime.
	v->u.effect.animation_state = 256;
	EffectRun run = RunEffect(v);
	EXPECT_EQ(run.lifetime, 256);
	ASSERT_GE(run.images.size(), 5u);
	// Five entries are enough to show the cycle: four pictures, then the first again.
	EXPECT_EQ(std::vector<uint16>(run.images.begin(), run.images.begin() + 5), (std::vector<uint16>{3737, 3738, 3739, 3740, 3737}));
}

TEST_F(Effects, TheDiggerWalksItsPathAndGoes)
{
	Vehicle *v = SpawnEffectVehicle(200, 200, 0, EFFECT_DOZER);
	ASSERT_NE(v, nullptr);
	EXPECT_EQ(v->image, 1416);
	int moves = 0, last_x = v->x_pos, last_y = v->y_pos;
	for (int t = 0; t < 10000 && v->type != 0; t++) {
		EffectVehicleTick(v);
		// Leaves before the position is compared, so the tick that removes the digger is not
		// counted as a move.
		if (v->type == 0) break;
		if (v->x_pos != last_x || v->y_pos != last_y) moves++;
		last_x = v->x_pos;
		last_y = v->y_pos;
		EXPECT_GE(v->image, 1416);
		EXPECT_LE(v->image, 1419);
	}
	EXPECT_EQ(v->type, 0);
	/* The repeat counts of the 20 steps add up to 116 moves; the record goes with the last one. */
	EXPECT_EQ(moves, 115);
}

TEST_F(Effects, IndustrySmokeStopsOverATileThatIsNoIndustry)
{
	const TileIndex t = s.Tile(10, 10);
	SetTileType(t, MP_INDUSTRY);
	// The position 168, 168 is the middle of tile 10, 10, the one whose type is switched below.
	Vehicle *v = SpawnEffectVehicle(10 * 16 + 8, 10 * 16 + 8, 30, EFFECT_INDUSTRY_SMOKE);
	ASSERT_NE(v, nullptr);
	EXPECT_GE(v->image, 3701);
	EXPECT_LE(v->image, 3708);
	for (int i = 0; i < 100; i++) {
		EffectVehicleTick(v);
		ASSERT_EQ(v->type, VEH_Effect) << "an industry keeps it going";
	}
	SetTileType(t, MP_CLEAR);
	EffectRun run = RunEffect(v);
	EXPECT_GE(run.lifetime, 1);
	// The effect looks at the tile only when it moves, and the 100 ticks above may end anywhere
	// between two moves, hence a range and not one number.
	EXPECT_LE(run.lifetime, 8) << "gone at its next move";
}

TEST_F(Effects, ARisingBubbleAboveItsCeilingBursts)
{
	Vehicle *v = SpawnEffectVehicle(300, 300, 200, EFFECT_BUBBLE);
	ASSERT_NE(v, nullptr);
	v->u.effect.animation_substate = 1;
	EffectRun run = RunEffect(v);
	/* Grows for three moves, picks a rising program, bursts at its first check (burst pictures 4750-4757), ends. */
	ASSERT_GT(run.lifetime, 0);
	// At most 48 ticks, far below the more than 320 of the drifting bubble, so a bubble that
	// missed its ceiling would be noticed.
	EXPECT_LE(run.lifetime, 4 * 12);
	EXPECT_EQ(run.images.back(), 4757);

	/* A drifting bubble follows its long program to the end. */
	Vehicle *d = SpawnEffectVehicle(300, 300, 20, EFFECT_BUBBLE);
	ASSERT_NE(d, nullptr);
	d->u.effect.animation_substate = 0;
	EffectRun drift = RunEffect(d);
	EXPECT_GT(drift.lifetime, 4 * 80);
	// That is picture 4762, outside the burst pictures, so this bubble ended without bursting.
	EXPECT_EQ(drift.images.back(), 4748 + 0xE);
}

TEST_F(Effects, FullReservedSlotsDropNewEffectsSilently)
{
	std::vector<Vehicle *> taken;
	// Spawning returns null once the reserved slots are full, which ends the loop.
	while (Vehicle *v = SpawnEffectVehicle(50, 50, 0, EFFECT_EXPLOSION_SMALL))
		taken.push_back(v);
	EXPECT_EQ(taken.size(), FIRST_ORDINARY_VEHICLE);
	// Read before the refused spawn, so that a pool grown to make room would show up.
	const uint pool = GetVehiclePoolSize();
	EXPECT_EQ(SpawnEffectVehicle(50, 50, 0, EFFECT_SMOKE), nullptr);
	EXPECT_EQ(GetVehiclePoolSize(), pool);
	for (uint i = FIRST_ORDINARY_VEHICLE; i < pool; i++)
		EXPECT_EQ(GetVehicle(i)->type, 0) << "no ordinary slot is used";
	/* The world's ticks run them all out. */
	s.RunTicks(60);
	// The small explosions live 48 ticks, so 60 ticks free the slots again.
	EXPECT_NE(SpawnEffectVehicle(50, 50, 0, EFFECT_SMOKE), nullptr);
}

TEST_F(Effects, AboveGroundClampsOnlyTheHeightLookup)
{
	s.SetCornerHeight(3, 1, 2);
	// The y of -40 is off the map: the ground height is read at y 0, but the effect keeps -40 as
	// its position.
	Vehicle *v = SpawnEffectVehicleAboveGround(3 * 16, -40, 3, EFFECT_SMOKE);
	ASSERT_NE(v, nullptr);
	EXPECT_EQ(v->x_pos, 3 * 16);
	EXPECT_EQ(v->y_pos, -40);
	EXPECT_EQ(v->z_level, GetPointZ(3 * 16, 0) + 3);
	Vehicle *far = SpawnEffectVehicleAboveGround(100000, 100000, 1, EFFECT_SMOKE);
	ASSERT_NE(far, nullptr);
	EXPECT_EQ(far->x_pos, 100000);
}

} // namespace

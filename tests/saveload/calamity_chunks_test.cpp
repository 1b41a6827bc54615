/** @file calamity_chunks_test.cpp Effects and disasters in savegames: a calamity in flight goes on after a load, unknown ones fail it. */
#include "sl_harness.h"

#include "support/scenario.h"

#include "vehicle/disaster.h"
#include "vehicle/effectvehicle.h"
#include "vehicle/vehicle.h"

#include <gtest/gtest.h>

#include <functional>

using sl_test::Bytes;

namespace {

const SlChunkDesc *const _vehicle_lists[] = {_vehicle_chunk_handlers, nullptr};

class CalamityChunks : public ::testing::Test {
  protected:
	// Returns the load error, or an empty string on success. The vehicles are reset between saving
	// and loading, so whatever is found afterwards came from the stream.
	std::string SaveAndLoad()
	{
		Bytes b = sl_test::SaveChunks(_vehicle_lists);
		ResetVehicles();
		return sl_test::LoadChunks(b, _vehicle_lists);
	}
	corvane_test::Scenario s;
};

TEST_F(CalamityChunks, ALanderInFlightFliesOnAfterALoad)
{
	ASSERT_TRUE(StartDisasterOfKind(CALAMITY_RAIL_LANDER));
	Vehicle *v = GetVehicle(0);
	ASSERT_EQ(v->subtype, CALSUB_LANDER);
	// Some flight time moves the lander away from its starting values, so the comparison is not
	// merely with a newly made one.
	for (int i = 0; i < 50; i++)
		TickCalamityVehicle(v);
	// A copy by value is needed, because the reset and the load reuse the slot that v points to.
	const Vehicle saved = *v;
	ASSERT_EQ(SaveAndLoad(), "");
	FixVehiclesAfterLoad();
	const Vehicle *l = GetVehicle(0);
	EXPECT_EQ(l->type, VEH_Calamity);
	EXPECT_EQ(l->subtype, CALSUB_LANDER);
	EXPECT_EQ(l->x_pos, saved.x_pos);
	EXPECT_EQ(l->y_pos, saved.y_pos);
	EXPECT_EQ(l->facing, saved.facing);
	EXPECT_EQ(l->target_tile, saved.target_tile);
	EXPECT_EQ(l->age, saved.age);
	EXPECT_EQ(l->owner, OWNER_NONE);
	ASSERT_NE(l->next, nullptr);
	EXPECT_EQ(l->next->subtype, CALSUB_LANDER_SHADOW);
	EXPECT_TRUE(l->next->vehstatus & VS_SHADOW_IMAGE);
}

TEST_F(CalamityChunks, UnknownCalamitiesAndEffectsFailTheLoad)
{
	struct Case {
		const char *what;
		std::function<void()> make;
	};
	const Case cases[] = {
	    {"calamity subtype 15",
	     [] {
		     Vehicle *v = ClaimEffectVehicleSlot();
		     SetUpCalamityVehicle(v, 100, 100, 135, 3, CALSUB_CRASHER);
		     // The vehicle is set up with a known subtype and spoiled afterwards, so that this one
		     // field is what the loader can object to. The other cases work the same way.
		     v->subtype = 15;
	     }},
	    {"calamity facing 8",
	     [] {
		     Vehicle *v = ClaimEffectVehicleSlot();
		     SetUpCalamityVehicle(v, 100, 100, 135, 3, CALSUB_HUNTER);
		     v->facing = 8;
	     }},
	    {"effect kind 10", [] { SpawnEffectVehicle(100, 100, 10, EFFECT_SMOKE)->subtype = 10; }},
	    {"digger step 20", [] { SpawnEffectVehicle(100, 100, 10, EFFECT_DOZER)->u.effect.animation_state = 20; }},
	};
	for (const Case &c : cases) {
		ResetVehicles();
		c.make();
		// Any error text will do; the test does not fix its wording.
		EXPECT_NE(SaveAndLoad(), "") << c.what;
	}
	/* The last step of the digger's path is still a step. */
	ResetVehicles();
	// Together with step 20 in the table, this pins the accepted range at 0 to 19.
	SpawnEffectVehicle(100, 100, 10, EFFECT_DOZER)->u.effect.animation_state = 19;
	EXPECT_EQ(SaveAndLoad(), "");
	ResetVehicles();
}

} // namespace

/** @file train_physics_test.cpp Realistic acceleration: curve limits, the speed cap, starting, braking and the platform approach. */
#include "vehicle/train_fixture.h"

#include <set>

using namespace corvane_test;

namespace {

/** A consist built by hand, so that facings, rail type, power and weight can be set part by part. */
class TrainPhysics : public ::testing::Test {
  protected:
	void Make(uint parts)
	{
		Vehicle *prev = nullptr;
		for (uint i = 0; i < parts; i++) {
			Vehicle *v = ClaimVehicleSlot();
			v->type = VEH_Train;
			v->tile = s.Tile(5, 5);
			v->u.rail.track = TRACK_BIT_X;
			v->facing = DIR_SW;
			v->u.rail.part_weight = 20;
			if (prev != nullptr) prev->next = v;
			prev = v;
			train.push_back(v);
		}
		Vehicle *h = train[0];
		h->subtype = TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE;
		h->u.rail.cached_speed_cap = 0xFFFF;
		h->u.rail.cached_total_power = 2000;
		h->u.rail.cached_total_weight = 20 * parts;
		h->last_station = INVALID_STATION_ID;
	}
	/** Turns the facing of parts from..end by delta eighths (relative to the part before). */
	void Bend(uint at, int delta)
	{
		for (uint i = at; i < train.size(); i++)
			train[i]->facing = (uint8)((train[i]->facing + delta) & 7);
	}
	uint16 Limit(uint8 railtype)
	{
		train[0]->u.rail.railtype = railtype;
		ComputeRealisticAcceleration(train[0], false);
		return train[0]->top_speed;
	}

	Scenario s;
	std::vector<Vehicle *> train;
};

} // namespace

TEST_F(TrainPhysics, CurveLimitsByRailType)
{
	struct Case {
		const char *what;
		std::vector<std::pair<uint, int>> bends;
		uint16 limits[4]; ///< basic, wired, monorail, maglev
	} cases[] = {
	    {"straight: 2000 before the cap", {}, {2000, 3000, 4000, 5000}},
	    {"two adjacent 45-degree curves", {{3, 1}, {4, 1}}, {88, 132, 176, 220}},
	    {"a 90-degree turn", {{3, 2}}, {61, 91, 121, 151}},
	    {"one curve left and one right", {{2, 1}, {6, -1}}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}},
	    {"two curves three apart, same side", {{2, 1}, {5, 1}}, {132, 198, 264, 330}},
	};
	for (const Case &c : cases) {
		for (Vehicle *v : train)
			v->type = 0;
		train.clear();
		Make(8);
		for (auto b : c.bends)
			Bend(b.first, b.second);
		for (uint8 rt = 0; rt < 4; rt++) {
			uint expect = std::min<uint>(c.limits[rt], 0xFFFF);
			EXPECT_EQ(Limit(rt), expect) << c.what << " rail type " << (int)rt;
		}
	}
}

TEST_F(TrainPhysics, StraightTrainsKeepTheCapAndAlwaysStart)
{
	Make(6);
	train[0]->u.rail.cached_speed_cap = 160;
	train[0]->speed = 0;
	EXPECT_GT(ComputeRealisticAcceleration(train[0], false), 0) << "speed 0 always starts";
	EXPECT_EQ(train[0]->top_speed, 160);
	/* Even with no power at all. */
	train[0]->u.rail.cached_total_power = 0;
	EXPECT_GT(ComputeRealisticAcceleration(train[0], false), 0);
	/* Braking is at least the bound, with or without resistance. */
	train[0]->u.rail.cached_total_power = 2000;
	for (uint16 speed : {0, 5, 100, 300}) {
		train[0]->speed = speed;
		int w = (int)train[0]->u.rail.cached_total_weight;
		EXPECT_LE(ComputeRealisticAcceleration(train[0], true), -10000 / (4 * w)) << speed;
	}
	/* In a depot the limit is 61. */
	train[2]->u.rail.track = TRACK_IN_DEPOT;
	ComputeRealisticAcceleration(train[0], false);
	EXPECT_EQ(train[0]->top_speed, 61);
}

TEST_F(TrainPhysics, LongFastTrainsDoNotOverflow)
{
	/* 100 parts at speed 600: the resistance term is far beyond 32 bits; braking stays negative, driving bounded. */
	Make(100);
	train[0]->speed = 600;
	train[0]->u.rail.cached_total_power = 100000;
	train[0]->u.rail.cached_total_weight = 100 * 60;
	EXPECT_LT(ComputeRealisticAcceleration(train[0], false), 0) << "resistance beats power at that speed";
	EXPECT_LT(ComputeRealisticAcceleration(train[0], true), 0);
	/* A weight of 0 counts as a tonne: no division by zero, and the simple model still gets an acceleration. */
	train[0]->u.rail.cached_total_weight = 0;
	train[0]->speed = 0;
	EXPECT_LE(ComputeRealisticAcceleration(train[0], true), -2500);
	UpdateTrainAcceleration(train[0]);
	EXPECT_EQ(train[0]->accel, 255);
}

TEST_F(TrainPhysics, PicturesByDirectionReversedAndLoaded)
{
	Make(1);
	Vehicle *v = train[0];
	/* Set 0 has eight directions. */
	v->image_base = 0;
	std::set<uint16> seen;
	for (uint8 d = 0; d < 8; d++)
		seen.insert(GetTrainSpriteForDirection(v, d));
	EXPECT_EQ(seen.size(), 8u) << "eight pictures";
	uint16 plain = GetTrainSpriteForDirection(v, 3);
	v->u.rail.rail_flags |= RAILF_REVERSED;
	EXPECT_EQ(GetTrainSpriteForDirection(v, 7), plain) << "a reversed part shows the opposite picture";
	v->u.rail.rail_flags = 0;
	/* Set 34 shows its load from half full. */
	v->image_base = 34;
	v->capacity = 30;
	v->load = 14;
	uint16 empty = GetTrainSpriteForDirection(v, 1);
	v->load = 15;
	EXPECT_EQ(GetTrainSpriteForDirection(v, 1), empty + 44);
	/* Sets beyond the tables fall back to the engine's own set. */
	v->engine = 0;
	v->image_base = 100;
	v->load = 0;
	uint16 own = (uint16)(GetTrainSpriteForDirection(v, 1));
	v->image_base = RailVehInfo(0)->image_index;
	EXPECT_EQ(GetTrainSpriteForDirection(v, 1), own);
}

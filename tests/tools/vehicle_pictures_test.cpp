/** @file vehicle_pictures_test.cpp The road vehicle and ship pictures: what each set shows, and the sizes the lists and the depot drag
 * need. */
#include "gfx/vehicles.h"
#include "vehicle/engine_table.h"
#include "vehicle/roadveh_table.h"

#include <gtest/gtest.h>

#include <map>

using gfxgen::MakeRoadVehicleSprite;
using gfxgen::MakeShipSprite;
using gfxgen::Sprite;

namespace {

/** The first facing of the road vehicle set a sprite number shows, empty or loaded. */
uint32_t RoadSet(unsigned number, bool loaded)
{
	return _roadveh_images[number] + (loaded ? _roadveh_full_adder[number] : 0);
}

} // namespace

TEST(VehiclePictures, RoadVehiclesFitTheListAndTheDragCursor)
{
	for (uint32_t id = 3092; id <= 3667; id++) {
		Sprite s = MakeRoadVehicleSprite(id);
		ASSERT_GT(s.width * s.height, 1) << id;
		EXPECT_LT(s.width * s.height, 4096) << id;
		if ((id - 3092) % 8 == 6) {
			EXPECT_LE(s.width, 28) << id;
			EXPECT_LE(s.height, 12) << id;
		}
	}
	for (uint32_t id = 3669; id <= 3700; id++) {
		for (unsigned landscape : {0u, 3u}) {
			Sprite s = MakeShipSprite(id, landscape);
			EXPECT_LT(s.width * s.height, 4096) << id;
			if ((id - 3669) % 8 == 6) {
				EXPECT_LE(s.width, 72) << id;
				EXPECT_LE(s.height, 22) << id;
			}
		}
	}
}

TEST(VehiclePictures, SetsShowTheirKindAndTheirLoad)
{
	auto pixels = [](const Sprite &s) { return s.pixels; };
	/* Every sprite number with a loaded set of its own looks different loaded (a few loaded sets are another number's
	 * empty set, which keeps its empty picture); buses differ from lorries. */
	auto is_empty_set = [](uint32_t set) {
		for (unsigned m = 0; m < 63; m++)
			if (_roadveh_images[m] == set) return true;
		return false;
	};
	unsigned loaded_sets = 0;
	for (unsigned n = 0; n < 63; n++) {
		if (_roadveh_full_adder[n] == 0 || is_empty_set(RoadSet(n, true))) continue;
		loaded_sets++;
		EXPECT_NE(pixels(MakeRoadVehicleSprite(RoadSet(n, false) + 3)), pixels(MakeRoadVehicleSprite(RoadSet(n, true) + 3))) << n;
	}
	EXPECT_GE(loaded_sets, 20u);
	EXPECT_NE(pixels(MakeRoadVehicleSprite(RoadSet(0, false) + 3)), pixels(MakeRoadVehicleSprite(RoadSet(2, false) + 3)));
	/* The four ships are four kinds; toy boats replace two of them in climate 3. */
	for (uint32_t a = 3669; a < 3701; a += 8) {
		for (uint32_t b = a + 8; b < 3701; b += 8)
			EXPECT_NE(pixels(MakeShipSprite(a + 1, 0)), pixels(MakeShipSprite(b + 1, 0))) << a << " " << b;
		bool toy = a >= 3677 && a <= 3692;
		EXPECT_EQ(pixels(MakeShipSprite(a + 1, 0)) != pixels(MakeShipSprite(a + 1, 3)), toy) << a;
	}
}

TEST(VehiclePictures, EngineModelsUseTheSetsOfTheirCargo)
{
	/* Road vehicles: one cargo per sprite number, so that its pictures can show that load; buses only where people ride. */
	std::map<unsigned, unsigned> cargo_of_number;
	for (const RoadVehicleInfo &r : _orig_road_vehicle_info) {
		auto [it, fresh] = cargo_of_number.emplace(r.image_index, r.cargo_type);
		EXPECT_EQ(it->second, r.cargo_type) << "sprite number " << (int)r.image_index;
	}
	for (unsigned bus : {0u, 17u, 34u, 51u})
		EXPECT_EQ(cargo_of_number[bus], 0u) << bus;
	/* Ships: 0 and 3 carry passengers, 1 is the oil tanker, 2 the freighter of any other cargo. */
	for (const ShipVehicleInfo &s : _orig_ship_vehicle_info) {
		switch (s.image_index) {
		case 0:
		case 3:
			EXPECT_EQ(s.cargo_type, 0);
			break;
		case 1:
			EXPECT_EQ(s.cargo_type, 3);
			break;
		default:
			EXPECT_EQ(s.image_index, 2);
			EXPECT_NE(s.cargo_type, 0);
			EXPECT_NE(s.cargo_type, 3);
		}
	}
}

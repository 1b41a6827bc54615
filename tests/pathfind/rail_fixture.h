/** @file rail_fixture.h Track laid straight into the map for the pathfinder tests, with a track status of its own for the other tile types the searches cross. */
#ifndef TESTS_PATHFIND_RAIL_FIXTURE_H
#define TESTS_PATHFIND_RAIL_FIXTURE_H

#include "core/settings.h"
#include "pathfind/yapf/yapf.h"
#include "pathfind/yapf/yapf_rail.h"
#include "support/scenario.h"
#include "vehicle/vehicle.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/station_map.h"
#include "world/tunnelbridge_map.h"

#include <gtest/gtest.h>

namespace corvane_test {

/** The pathfinder settings at their defaults. */
void SetYapfDefaults();

/** Track status of the fixture's rail stations, tunnels and bridges and crossings, laid without their modules' commands. */
uint32 FixtureRailTrackStatus(TileIndex tile, uint mode);
uint32 FixtureStationTrackStatus(TileIndex tile, uint mode);
uint32 FixtureTunnelBridgeTrackStatus(TileIndex tile, uint mode);
uint32 FixtureStreetTrackStatus(TileIndex tile, uint mode);

/** A flat map with company 0, the fixture track status in place and a train record to search for. */
class RailFixture : public ::testing::Test {
  protected:
	RailFixture();
	void SetUp() override;

	TileIndex T(uint x, uint y) const { return TileXY(x, y); }
	void Rail(uint x, uint y, TrackBits bits, Owner owner = 0, RailTypeIndex rt = RAILTYPE_BASIC);
	/** A straight line of X or Y pieces from (x, y), n tiles long. */
	void Line(uint x, uint y, Axis axis, uint n, Owner owner = 0);
	/** Signals on a piece: `along` faces trains on td, `against` those on its reverse; state green or red. */
	void Signal(uint x, uint y, Trackdir td, bool along, bool against, bool green, SignalType type = SIGNAL_PLAIN);
	void Depot(uint x, uint y, DiagDirection exit, Owner owner = 0);
	void Waypoint(uint x, uint y, Axis axis, Owner owner = 0);
	/** A platform of n tiles from (x, y) along the axis, of the station number. */
	void Platform(uint x, uint y, Axis axis, uint n, uint16 station, Owner owner = 0);
	/** A rail tunnel from the portal at (x, y) going in d, its far portal `len` steps away. */
	void Tunnel(uint x, uint y, DiagDirection d, uint len, Owner owner = 0);
	/** A rail bridge from the ramp at (x, y) going in d over len - 1 middle tiles, of the bridge type. */
	void Bridge(uint x, uint y, DiagDirection d, uint len, uint type = 0, Owner owner = 0);
	void Crossing(uint x, uint y, Axis rail_axis, Owner owner = 0);
	void RoadStop(uint x, uint y, DiagDirection entrance, bool bus, Owner owner = 0);
	void RoadDepot(uint x, uint y, DiagDirection exit, Owner owner = 0);
	void Road(uint x, uint y, uint road_bits, Owner owner = 0);

	YapfRailRequest Request(uint x, uint y, Trackdir td) const;

	Scenario s;
	FakeTileType rail, station, tunnelbridge, street;
	Vehicle train{};
	YapfTrainInfo info{};
};

} // namespace corvane_test

#endif /* TESTS_PATHFIND_RAIL_FIXTURE_H */

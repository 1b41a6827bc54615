/** @file rail_fixture.cpp Track laid straight into the map for the pathfinder tests. */
#include "rail_fixture.h"

namespace corvane_test {

// Supplies the settings, track status functions and map builders that the pathfinder tests stand
// on. SetUp restores the settings and installs the status functions, the builders write tile bytes
// directly, and the searches then read that track back through the status functions. The bytes a
// builder writes must therefore agree with what the map accessors decode. The builders leave the
// layout epoch alone, so a test that alters track after a search has to retire stored segments
// itself.
void SetYapfDefaults()
{
	YapfConfig &c = _patch_settings.yapf;
	c.ship_use_yapf = false;
	c.road_use_yapf = true;
	c.rail_use_yapf = true;
	c.disable_node_optimization = false;
	c.max_search_nodes = 10000;
	c.rail_firstred_twoway_eol = true;
	c.rail_firstred_penalty = 1000;
	c.rail_firstred_exit_penalty = 10000;
	c.rail_lastred_penalty = 1000;
	c.rail_lastred_exit_penalty = 10000;
	c.rail_station_penalty = 3000;
	c.rail_slope_penalty = 200;
	c.rail_curve45_penalty = 100;
	c.rail_curve90_penalty = 600;
	c.rail_depot_reverse_penalty = 5000;
	c.rail_crossing_penalty = 300;
	c.rail_look_ahead_max_signals = 10;
	c.rail_look_ahead_signal_p0 = 500;
	c.rail_look_ahead_signal_p1 = -100;
	c.rail_look_ahead_signal_p2 = 5;
	c.rail_longer_platform_penalty = 800;
	c.rail_longer_platform_per_tile_penalty = 0;
	c.rail_shorter_platform_penalty = 4000;
	c.rail_shorter_platform_per_tile_penalty = 0;
	_patch_settings.forbid_90_deg = false;
}

// The answer holds both trackdirs of the platform's axis, and 0 for another transport mode or a
// tile that is not a railway station.
uint32 FixtureStationTrackStatus(TileIndex tile, uint mode)
{
	if (mode != TRANSPORT_RAIL || !IsRailwayStation(tile)) return 0;
	return TrackBitsToTrackdirBits(AxisToTrackBits(GetRailStationAxis(tile)));
}

uint32 FixtureTunnelBridgeTrackStatus(TileIndex tile, uint mode)
{
	if (IsTunnel(tile)) {
		if (GetTunnelTransportType(tile) != mode) return 0;
		return TrackBitsToTrackdirBits(AxisToTrackBits(DiagDirToAxis(GetTunnelDirection(tile))));
	}
	if (IsBridgeRamp(tile)) {
		if (GetBridgeTransportType(tile) != mode) return 0;
		return TrackBitsToTrackdirBits(AxisToTrackBits(GetBridgeAxisOfTile(tile)));
	}
	// A middle tile can carry two ways at once, the bridge and a rail track beneath it, so both
	// are gathered into one status.
	uint32 status = 0;
	if (GetBridgeTransportType(tile) == mode) status |= TrackBitsToTrackdirBits(AxisToTrackBits(GetBridgeAxis(tile)));
	if (IsTransportUnderBridge(tile) && GetTransportTypeUnderBridge(tile) == mode) {
		status |= TrackBitsToTrackdirBits(TrackToTrackBits(GetRailTrackUnderBridge(tile)));
	}
	return status;
}

// The same crossing tile answers with its rail track in rail mode and with its road axis in road
// mode.
uint32 FixtureStreetTrackStatus(TileIndex tile, uint mode)
{
	if (mode == TRANSPORT_RAIL) {
		return IsLevelCrossingTile(tile) ? TrackBitsToTrackdirBits(TrackToTrackBits(GetCrossingRailTrack(tile))) : 0;
	}
	if (mode != TRANSPORT_ROAD) return 0;
	switch (GetRoadTileType(tile)) {
	case ROAD_TILE_NORMAL: {
		/* Road bits NW 1, SW 2, SE 4, NE 8: a straight road along X or Y, or a dead end of one half. */
		uint bits = _m[tile].m5 & 0xF;
		TrackBits tracks = 0;
		if ((bits & 0xA) == 0xA) tracks |= TRACK_BIT_X;
		if ((bits & 0x5) == 0x5) tracks |= TRACK_BIT_Y;
		// A lone half counts as a full straight piece, so a dead end can be entered and left. A
		// bend such as 0x9 (NE and NW) matches none of the four tests and gives no track.
		if (bits == 0x8 || bits == 0x2) tracks |= TRACK_BIT_X;
		if (bits == 0x1 || bits == 0x4) tracks |= TRACK_BIT_Y;
		return TrackBitsToTrackdirBits(tracks);
	}
	case ROAD_TILE_CROSSING:
		return TrackBitsToTrackdirBits(AxisToTrackBits(GetCrossingRoadAxis(tile)));
	case ROAD_TILE_DEPOT:
		return TrackBitsToTrackdirBits(AxisToTrackBits(DiagDirToAxis(GetRoadDepotDirection(tile))));
	default:
		return 0;
	}
}

uint32 FixtureRailTrackStatus(TileIndex tile, uint mode)
{
	if (mode != TRANSPORT_RAIL) return 0;
	// This test comes first because the low bits of a depot's m5 hold its exit direction, not
	// track pieces.
	if (IsRailDepotOrWaypoint(tile)) return TrackBitsToTrackdirBits(TrackToTrackBits(GetRailDepotWaypointTrack(tile)));
	return TrackBitsToTrackdirBits(GetTrackBits(tile));
}

// Adds road stops in road mode and leaves other queries to the rail station function. A road stop
// gives both directions along its axis.
static uint32 RoadStopAwareStationStatus(TileIndex tile, uint mode)
{
	if (mode == TRANSPORT_ROAD && IsRoadStopTile(tile)) {
		return TrackBitsToTrackdirBits(AxisToTrackBits(DiagDirToAxis(GetRoadStopDir(tile))));
	}
	return FixtureStationTrackStatus(tile, mode);
}

RailFixture::RailFixture() : s(ScenarioOptions{}) {}

void RailFixture::SetUp()
{
	// The settings are global, so they are reset here to keep one test's changes out of the next.
	// A subclass that overrides SetUp must call this one.
	SetYapfDefaults();
	rail.procs.get_tile_track_status = FixtureRailTrackStatus;
	s.SetTileType(MP_RAILWAY, &rail.procs);
	station.procs.get_tile_track_status = RoadStopAwareStationStatus;
	tunnelbridge.procs.get_tile_track_status = FixtureTunnelBridgeTrackStatus;
	street.procs.get_tile_track_status = FixtureStreetTrackStatus;
	s.SetTileType(MP_STATION, &station.procs);
	s.SetTileType(MP_TUNNELBRIDGE, &tunnelbridge.procs);
	s.SetTileType(MP_STREET, &street.procs);
	train.type = VEH_Train;
	train.owner = 0;
	// The mask matches the rail type the builders lay by default.
	info.follower = {0, 1 << RAILTYPE_BASIC};
	info.max_speed = 100;
	info.total_length = 16;
	_yapf_rail_layout_epoch++;
}

// On plain track the new pieces join those already there, and the tile's owner and rail type stay
// as they were. On anything else, a depot included, the tile is made anew.
void RailFixture::Rail(uint x, uint y, TrackBits bits, Owner owner, RailTypeIndex rt)
{
	TileIndex t = T(x, y);
	if (IsTileType(t, MP_RAILWAY) && IsRailTrackTile(t)) {
		SetTrackBits(t, GetTrackBits(t) | bits);
	} else {
		MakeRailNormal(t, owner, bits, rt);
	}
}

// The last tile is n - 1 steps on: from x = 10 with n = 5 the line ends at 14. Lines that cross
// share a tile holding both pieces.
void RailFixture::Line(uint x, uint y, Axis axis, uint n, Owner owner)
{
	for (uint i = 0; i < n; i++) {
		if (axis == AXIS_ALONG_X) {
			Rail(x + i, y, TRACK_BIT_X, owner);
		} else {
			Rail(x, y + i, TRACK_BIT_Y, owner);
		}
	}
}

void RailFixture::Signal(uint x, uint y, Trackdir td, bool along, bool against, bool green, SignalType type)
{
	TileIndex t = T(x, y);
	// Keeps the six piece bits and marks the tile as having signals.
	_m[t].m5 = (uint8)((_m[t].m5 & 0x3F) | RAIL_TILE_SIGNALS);
	uint8 present = GetPresentSignals(t);
	uint8 states = GetSignalStates(t);
	if (along) present |= _sigbit_along_trackdir[td];
	if (against) present |= _sigbit_against_trackdir[td];
	// The colour is written for both faces, whether a signal is present there or not. State bits
	// belonging to other trackdirs are kept, so a second call can add to the tile.
	if (green) {
		states |= _sigbit_along_trackdir[td] | _sigbit_against_trackdir[td];
	} else {
		states &= (uint8) ~(_sigbit_along_trackdir[td] | _sigbit_against_trackdir[td]);
	}
	SetPresentSignals(t, present);
	SetSignalStates(t, states);
	SetSignalType(t, type);
}

// Clears whatever the tile held, then stores the exit in the low two bits of m5: SW, which is 2,
// gives 0xC2.
void RailFixture::Depot(uint x, uint y, DiagDirection exit, Owner owner)
{
	TileIndex t = T(x, y);
	MakeRailNormal(t, owner, 0, RAILTYPE_BASIC);
	_m[t].m5 = (uint8)(0xC0 | exit);
}

void RailFixture::Waypoint(uint x, uint y, Axis axis, Owner owner)
{
	TileIndex t = T(x, y);
	MakeRailNormal(t, owner, 0, RAILTYPE_BASIC);
	// Bit 2 sets a waypoint apart from a depot, and bit 0 is the axis, so X gives 0xC4 and Y gives
	// 0xC5.
	_m[t].m5 = (uint8)(0xC4 | axis);
}

// Just the tiles are written, with no station record behind them. Adjoining tiles with the same
// number read as one platform, so neighbours meant to be separate need different numbers.
void RailFixture::Platform(uint x, uint y, Axis axis, uint n, uint16 station_index, Owner owner)
{
	for (uint i = 0; i < n; i++) {
		TileIndex t = axis == AXIS_ALONG_X ? T(x + i, y) : T(x, y + i);
		SetTileType(t, MP_STATION);
		SetTileOwner(t, owner);
		_m[t].m2 = station_index;
		_m[t].m3 = RAILTYPE_BASIC;
		_m[t].m4 = 0;
		_m[t].m5 = axis;
	}
}

static void MakeTunnelBridgeTile(TileIndex t, Owner owner, uint8 m5, uint16 m2)
{
	SetTileType(t, MP_TUNNELBRIDGE);
	SetTileOwner(t, owner);
	_m[t].m2 = m2;
	_m[t].m3 = RAILTYPE_BASIC;
	_m[t].m4 = 0;
	_m[t].m5 = m5;
}

// The portals face each other, and the tiles between them are left untouched. From x = 10 going SW
// with len 5, the far portal is at 15 and faces NE.
void RailFixture::Tunnel(uint x, uint y, DiagDirection d, uint len, Owner owner)
{
	TileIndex a = T(x, y);
	TileIndex b = a + (TileIndex)(len * TileOffsByDiagDir(d));
	MakeTunnelBridgeTile(a, owner, d, 0);
	MakeTunnelBridgeTile(b, owner, ReverseDiagDir(d), 0);
}

// Lays len + 1 tiles, all with the bridge type in m2. From x = 10 going SW with len 4, the ramps
// are at 10 (0x80) and 14 (0xA0), with middle tiles 11 to 13 (0xC0).
void RailFixture::Bridge(uint x, uint y, DiagDirection d, uint len, uint type, Owner owner)
{
	Axis axis = DiagDirToAxis(d);
	TileIndex t = T(x, y);
	/* Ramp m5: bit 7 bridge, bit 5 the southern ramp, bit 0 the axis; the northern ramp leads SW (X) or SE (Y). */
	bool south_first = d == DIAGDIR_NORTHEAST || d == DIAGDIR_NORTHWEST;
	MakeTunnelBridgeTile(t, owner, (uint8)(0x80 | (south_first ? 0x20 : 0) | axis), (uint16)(type << 4));
	for (uint i = 1; i < len; i++) {
		t += (TileIndex)TileOffsByDiagDir(d);
		MakeTunnelBridgeTile(t, owner, (uint8)(0xC0 | axis), (uint16)(type << 4));
	}
	t += (TileIndex)TileOffsByDiagDir(d);
	MakeTunnelBridgeTile(t, owner, (uint8)(0x80 | (south_first ? 0 : 0x20) | axis), (uint16)(type << 4));
}

void RailFixture::Crossing(uint x, uint y, Axis rail_axis, Owner owner)
{
	TileIndex t = T(x, y);
	SetTileType(t, MP_STREET);
	SetTileOwner(t, owner);
	_m[t].m2 = 0;
	_m[t].m3 = OWNER_NONE;
	_m[t].m4 = RAILTYPE_BASIC;
	// Bit 3 stores the road's axis, so the rail axis is flipped: rail along X gives 0x18 and rail
	// along Y gives 0x10.
	_m[t].m5 = (uint8)(0x10 | ((rail_axis ^ 1) << 3));
}

void RailFixture::RoadStop(uint x, uint y, DiagDirection entrance, bool bus, Owner owner)
{
	TileIndex t = T(x, y);
	SetTileType(t, MP_STATION);
	SetTileOwner(t, owner);
	_m[t].m2 = 0;
	// The entrance must be added, not ORed in, because the bases end in set bits. Lorry stops run
	// from 0x43 to 0x46 and bus stops from 0x47 to 0x4A.
	_m[t].m5 = (uint8)((bus ? 0x47 : 0x43) + entrance);
}

void RailFixture::RoadDepot(uint x, uint y, DiagDirection exit, Owner owner)
{
	TileIndex t = T(x, y);
	SetTileType(t, MP_STREET);
	SetTileOwner(t, owner);
	_m[t].m5 = (uint8)(0x20 | exit);
}

void RailFixture::Road(uint x, uint y, uint road_bits, Owner owner)
{
	TileIndex t = T(x, y);
	SetTileType(t, MP_STREET);
	SetTileOwner(t, owner);
	// The mask keeps the higher bits clear, since those mark crossings (0x10) and depots (0x20).
	_m[t].m5 = (uint8)(road_bits & 0xF);
}

// The request takes a copy of info but points at the fixture's train, so changes to info must come
// before this call. The caller fills in the destination.
YapfRailRequest RailFixture::Request(uint x, uint y, Trackdir td) const
{
	YapfRailRequest rq;
	rq.v = &train;
	rq.train = info;
	rq.tile = T(x, y);
	rq.td = td;
	return rq;
}

} // namespace corvane_test

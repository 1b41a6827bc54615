/** @file rail_bruteforce_test.cpp The rail search against a plain Dijkstra over (tile, trackdir) on small random networks. */
#include "rail_fixture.h"

#include <map>
#include <queue>
#include <random>

using namespace corvane_test;

namespace {

/* The network lives in this square; the test's own geometry, written apart from the game's tables. */
constexpr uint X0 = 8, Y0 = 8, SIZE = 14;

/** Edge a trackdir leaves by, and the step across it. */
int ExitOf(uint td)
{
	static const int exits[16] = {0, 1, 0, 1, 2, 1, -1, -1, 2, 3, 3, 2, 3, 0, -1, -1};
	return exits[td];
}
const int DX[4] = {-1, 0, 1, 0}, DY[4] = {0, 1, 0, -1};

/** The two edges each piece joins: X NE-SW, Y SE-NW, N NW-NE, S SE-SW, W NW-SW, E NE-SE. */
const int PIECE_EDGES[6][2] = {{0, 2}, {1, 3}, {3, 0}, {1, 2}, {3, 2}, {0, 1}};

/** The trackdir of a piece entered over edge `in` (the edge it is entered from). */
int TrackdirEnteringOver(uint piece, int in)
{
	for (uint td : {piece, piece + 8}) {
		int out = ExitOf(td);
		int other = PIECE_EDGES[piece][0] == out ? PIECE_EDGES[piece][1] : PIECE_EDGES[piece][0];
		if (other == in && PIECE_EDGES[piece][0] != PIECE_EDGES[piece][1]) return (int)td;
	}
	return -1;
}

struct Net {
	const YapfConfig *c;
	bool allow90;
	TileIndex goal;

	/** Two pieces meeting at right angles on a tile: a 90-degree turn between trackdirs of them. */
	static bool Crosses(uint a, uint b)
	{
		static const uint8 crossing[6] = {0x02, 0x01, 0x30, 0x30, 0x0C, 0x0C};
		return (crossing[a] >> b) & 1;
	}
	/** The trackdir that carries on in the same heading on the next tile. */
	static uint Continuation(uint td)
	{
		static const uint8 cont[16] = {0, 1, 3, 2, 5, 4, 0, 0, 8, 9, 11, 10, 13, 12, 0, 0};
		return cont[td];
	}
	int Curve(uint prev, uint td) const
	{
		if (allow90 && Crosses(prev & 7, td & 7)) return (int)c->rail_curve90_penalty;
		return td != Continuation(prev) ? (int)c->rail_curve45_penalty : 0;
	}
	/** Uphill when the corners of the exit edge stand higher than those of the entry edge, on land that has no foundation. */
	int Slope(TileIndex t, uint td) const
	{
		if ((td & 7) > 1) return 0;
		uint x = TileX(t), y = TileY(t);
		int n = (int)TileHeight(TileXY(x, y)), w = (int)TileHeight(TileXY(x + 1, y)), s = (int)TileHeight(TileXY(x + 1, y + 1)),
		    e = (int)TileHeight(TileXY(x, y + 1));
		int lowest = std::min({n, w, s, e});
		int raised = (n > lowest) + (w > lowest) + (s > lowest) + (e > lowest);
		if (raised == 3) return 0;                            // levelled by a foundation
		const int edge_sum[4] = {n + e, e + s, w + s, n + w}; // NE, SE, SW, NW
		int out = ExitOf(td);
		return edge_sum[out] > edge_sum[(out + 2) % 4] ? (int)c->rail_slope_penalty : 0;
	}
	int TileCostOf(TileIndex t, uint td) const
	{
		if ((td & 7) > 1) return 71;
		if (IsTileType(t, MP_STREET)) return 100 + (int)c->rail_crossing_penalty;
		if (IsTileType(t, MP_STATION)) return 100 + (int)c->rail_station_penalty;
		return 100;
	}
	uint Pieces(TileIndex t) const
	{
		switch (GetTileType(t)) {
		case MP_RAILWAY:
			return (_m[t].m5 & 0xC0) == 0xC0 ? 1u << (_m[t].m5 & 1) : _m[t].m5 & 0x3F;
		case MP_STATION:
			return 1u << (_m[t].m5 & 1);
		case MP_STREET:
			return 1u << (((_m[t].m5 >> 3) & 1) ^ 1);
		default:
			return 0;
		}
	}
	bool IsDepot(TileIndex t) const { return IsTileType(t, MP_RAILWAY) && (_m[t].m5 & 0xFC) == 0xC0; }
	bool SignalAgainst(TileIndex t, uint td) const
	{
		if (!IsTileType(t, MP_RAILWAY) || (_m[t].m5 & 0xC0) != 0x40) return false;
		bool along = (_m[t].m3 & _sigbit_along_trackdir[td]) != 0;
		bool against = (_m[t].m3 & _sigbit_against_trackdir[td]) != 0;
		return against && !along;
	}

	/** Every (tile, trackdir) reachable in one move, with what the move costs. */
	template <class F> void Moves(TileIndex t, uint td, F &&emit) const
	{
		int out = ExitOf(td);
		if (IsDepot(t) && out != (_m[t].m5 & 3)) {
			emit(t, td ^ 8, (int)c->rail_depot_reverse_penalty);
			return;
		}
		TileIndex nt = TileXY(TileX(t) + DX[out], TileY(t) + DY[out]);
		int in = (out + 2) % 4;
		if (IsDepot(nt) && ((_m[nt].m5 & 3) != in)) return;
		uint pieces = Pieces(nt);
		for (uint p = 0; p < 6; p++) {
			if (!((pieces >> p) & 1)) continue;
			int ntd = TrackdirEnteringOver(p, in);
			if (ntd < 0) continue;
			if (!allow90 && Crosses(td & 7, p)) continue;
			TileIndex land = nt;
			int cost = 0;
			if (IsTileType(nt, MP_STATION)) {
				/* Jump to the platform's far end, paying for the tiles passed. */
				uint len = 1;
				while (true) {
					TileIndex next = TileXY(TileX(land) + DX[out], TileY(land) + DY[out]);
					if (!IsTileType(next, MP_STATION) || _m[next].m2 != _m[nt].m2) break;
					land = next;
					len++;
				}
				cost += (int)(len - 1) * (100 + (int)c->rail_station_penalty);
			}
			if (SignalAgainst(land, ntd)) continue;
			cost += TileCostOf(land, ntd) + Curve(td, ntd) + Slope(land, ntd);
			emit(land, (uint)ntd, cost);
		}
	}

	/** Cheapest cost to the goal from the origin, with the first move forced when first_td is given; -1 when none. */
	int64 Dijkstra(TileIndex t0, uint td0, int first_tile = -1, int first_td = -1) const
	{
		using State = std::pair<TileIndex, uint>;
		std::map<State, int64> dist;
		std::priority_queue<std::pair<int64, State>, std::vector<std::pair<int64, State>>, std::greater<>> pq;
		pq.push({0, {t0, td0}});
		dist[{t0, td0}] = 0;
		bool first = true;
		while (!pq.empty()) {
			auto [d, s] = pq.top();
			pq.pop();
			if (d > dist[s]) continue;
			if (!first && s.first == goal) return d;
			bool forced = first && first_td >= 0;
			first = false;
			Moves(s.first, s.second, [&](TileIndex nt, uint ntd, int cost) {
				if (forced && (nt != (TileIndex)first_tile || ntd != (uint)first_td)) return;
				State ns{nt, ntd};
				int64 nd = d + cost;
				auto it = dist.find(ns);
				if (it == dist.end() || nd < it->second) {
					dist[ns] = nd;
					pq.push({nd, ns});
				}
			});
		}
		return -1;
	}
};

class RailBruteForceTest : public RailFixture {
  protected:
	std::mt19937 rng{1919};
	uint R(uint n) { return rng() % n; }

	void BuildRandomNetwork()
	{
		/* A grid of lines every three tiles, joined at random by corner pieces, then varied tile by tile. */
		for (uint y = Y0; y < Y0 + SIZE; y++) {
			for (uint x = X0; x < X0 + SIZE; x++) {
				TrackBits bits = 0;
				if ((y - Y0) % 3 == 0) bits |= TRACK_BIT_X;
				if ((x - X0) % 3 == 0) bits |= TRACK_BIT_Y;
				for (int k = 0; k < 2; k++) {
					if (R(3) == 0) bits |= (TrackBits)(1 << (2 + R(4)));
				}
				if (R(8) == 0) bits &= (TrackBits) ~(1 << R(6));
				if (bits == 0) continue;
				uint r = R(100);
				bool single = (bits & (bits - 1)) == 0;
				if (bits == TRACK_BIT_X && r < 6) {
					Crossing(x, y, AXIS_ALONG_X);
				} else if (bits == TRACK_BIT_X && r < 9) {
					Depot(x, y, R(2) ? DIAGDIR_NORTHEAST : DIAGDIR_SOUTHWEST);
				} else if (bits == TRACK_BIT_X && r < 14 && x + 3 < X0 + SIZE) {
					uint len = 1 + R(3);
					Platform(x, y, AXIS_ALONG_X, len, (uint16)(x * 64 + y));
					x += len - 1;
				} else {
					Rail(x, y, bits);
					if (single && r < 35) {
						uint piece = (uint)__builtin_ctz(bits);
						Signal(x, y, (Trackdir)(piece + (R(2) ? 8 : 0)), true, R(3) != 0, true);
					}
				}
			}
		}
		/* Gentle hills: corner heights 0 and 1 where no platform, depot or crossing would mind. */
		for (uint y = Y0; y <= Y0 + SIZE; y++) {
			for (uint x = X0; x <= X0 + SIZE; x++) {
				if (R(4) == 0) SetTileHeight(T(x, y), 1);
			}
		}
	}
	void RandomPenalties()
	{
		YapfConfig &c = _patch_settings.yapf;
		c.rail_curve45_penalty = R(300);
		c.rail_curve90_penalty = R(1000);
		c.rail_slope_penalty = R(500);
		c.rail_station_penalty = R(4000);
		c.rail_crossing_penalty = R(600);
		c.rail_depot_reverse_penalty = R(8000);
	}
	/** A random origin on a plain rail tile. */
	bool PickOrigin(TileIndex &t, uint &td)
	{
		for (int tries = 0; tries < 200; tries++) {
			t = T(X0 + R(SIZE), Y0 + R(SIZE));
			if (!IsTileType(t, MP_RAILWAY) || (_m[t].m5 & 0xC0) == 0xC0) continue;
			uint bits = _m[t].m5 & 0x3F;
			uint piece = (uint)__builtin_ctz(bits);
			td = piece + (R(2) ? 8 : 0);
			return true;
		}
		return false;
	}
	TileIndex PickGoal()
	{
		for (;;) {
			TileIndex t = T(X0 + R(SIZE), Y0 + R(SIZE));
			if (IsTileType(t, MP_RAILWAY) && (_m[t].m5 & 0xC0) != 0xC0) return t;
		}
	}

	/** Checks one query under the current settings; false when the goal is unreachable (nothing to compare). */
	void CheckQuery(TileIndex origin, uint td, TileIndex goal, int variant, const char *phase)
	{
		Net net{&_patch_settings.yapf, variant != 3, goal};
		int64 best = net.Dijkstra(origin, td);
		YapfRailRequest rq = Request(TileX(origin), TileY(origin), (Trackdir)td);
		rq.dest_tile = goal;
		YapfRailStats stats;
		bool lost = false;
		TileIndex first_tile = TILE_NONE;
		Trackdir got = YapfRailChooseTrack(rq, &lost, &stats, &first_tile);
		std::string where = std::string(phase) + " variant " + std::to_string(variant) + " from " + std::to_string(TileX(origin)) + "," +
		                    std::to_string(TileY(origin)) + " td " + std::to_string(td) + " to " + std::to_string(TileX(goal)) + "," +
		                    std::to_string(TileY(goal));
		if (best < 0) {
			EXPECT_TRUE(lost) << where;
			return;
		}
		checked++;
		ASSERT_FALSE(lost) << where;
		if (variant == 2) {
			EXPECT_GE(stats.goal_cost, best) << where;
			return;
		}
		EXPECT_EQ(stats.goal_cost, best) << where;
		EXPECT_EQ(net.Dijkstra(origin, td, (int)first_tile, got), best) << where << ": the first trackdir starts no optimal path";
	}

	int checked = 0;
};

} // namespace

TEST_F(RailBruteForceTest, SearchMatchesDijkstraOnRandomNetworks)
{
	for (int round = 0; round < 30; round++) {
		/* A fresh square for each network. */
		for (uint y = Y0 - 1; y <= Y0 + SIZE + 1; y++) {
			for (uint x = X0 - 1; x <= X0 + SIZE + 1; x++) {
				SetTileType(T(x, y), MP_CLEAR);
				_m[T(x, y)].m5 = 0;
				SetTileHeight(T(x, y), 0);
			}
		}
		BuildRandomNetwork();
		SetYapfDefaults();
		RandomPenalties();
		for (int q = 0; q < 10; q++) {
			TileIndex origin;
			uint td;
			if (!PickOrigin(origin, td)) break;
			TileIndex goal = PickGoal();
			for (int variant = 1; variant <= 3; variant++) {
				_patch_settings.forbid_90_deg = variant == 3;
				_patch_settings.yapf.disable_node_optimization = variant == 1;
				_patch_settings.yapf.rail_look_ahead_max_signals = 10;
				_yapf_rail_layout_epoch++;
				CheckQuery(origin, td, goal, variant, "cold");
				/* Warm stores: a look-ahead of one shares nearly every segment. */
				_patch_settings.yapf.rail_look_ahead_max_signals = 1;
				_yapf_rail_layout_epoch++;
				CheckQuery(origin, td, goal, variant, "filling");
				CheckQuery(origin, td, goal, variant, "warm");
			}
			if (HasFailure()) return;
		}
		/* Lift a random piece: the stores must not keep what it changed. */
		TileIndex t = PickGoal();
		uint bits = _m[t].m5 & 0x3F;
		_m[t].m5 = (uint8)((_m[t].m5 & ~0x3F) | (bits & (bits - 1)));
		if ((_m[t].m5 & 0x3F) == 0) SetTileType(t, MP_CLEAR);
		YapfInvalidateSegmentCaches(t);
		TileIndex origin;
		uint td;
		if (PickOrigin(origin, td)) {
			for (int variant = 1; variant <= 3; variant++) {
				_patch_settings.forbid_90_deg = variant == 3;
				_patch_settings.yapf.disable_node_optimization = variant == 1;
				CheckQuery(origin, td, PickGoal(), variant, "lifted");
			}
		}
	}
	EXPECT_GT(checked, 50);
}

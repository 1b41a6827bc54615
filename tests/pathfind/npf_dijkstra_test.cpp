/**
 * @file npf_dijkstra_test.cpp The A* pathfinder against a plain Dijkstra search over (tile, trackdir) on small random
 * rail networks, with the costs written out again here from the rules: never cheaper than the optimum, equal to it
 * in depot searches, close to it in target searches.
 */
#include "pathfind/npf/npf.h"

#include "core/landscape.h"
#include "rail_fixture.h"

#include <map>
#include <queue>
#include <random>

using namespace corvane_test;

namespace corvane_test {
void SetNpfDefaults();
}

namespace {

constexpr uint LO = 4, HI = 22; ///< the network's square of tiles

class NpfAgainstDijkstra : public RailFixture {
  protected:
	void SetUp() override
	{
		RailFixture::SetUp();
		SetNpfDefaults();
		InitNPFSearch();
	}

	/** A random network: pieces on most tiles, green two-way signals, platforms, depots, and rolling land. */
	void BuildNetwork(std::mt19937 &rng)
	{
		s.ShapeLand([&](uint, uint) { return (uint)(rng() % 3 == 0 ? 1 : 0); });
		for (uint y = LO; y <= HI; y++) {
			for (uint x = LO; x <= HI; x++) {
				uint r = rng() % 100;
				if (r < 8) continue;
				if (r < 13) {
					Depot(x, y, (DiagDirection)(rng() % 4));
				} else if (r < 19) {
					Platform(x, y, (Axis)(rng() % 2), 1, 1);
				} else if (r < 40) {
					Rail(x, y, (TrackBits)(1 << (rng() % 2)));
					if (rng() % 4 == 0) {
						Trackdir td = (Trackdir)(GetTrackBits(T(x, y)) == TRACK_BIT_X ? 0 : 1);
						Signal(x, y, td, true, true, true);
					}
				} else {
					/* Crossings with some corners: the ways to turn. */
					Rail(x, y, (TrackBits)(TRACK_BIT_CROSS | (rng() & 0x3C)));
				}
			}
		}
	}

	/* ---- The rules again, independently of the pathfinder's code ---- */

	static bool IsDepotTile(TileIndex t) { return IsRailDepotTile(t); }

	/** What a train on (tile, td) may take next, with the cost of each key. */
	struct Next {
		TileIndex tile;
		Trackdir td;
		int cost;
	};
	std::vector<Next> Expand(TileIndex tile, Trackdir td, bool depot_goal, TileIndex goal_tile) const
	{
		std::vector<Next> out;
		static const int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, 1, 0, -1};
		DiagDirection move = _exitdir_of_trackdir[td];
		if (IsDepotTile(tile)) {
			DiagDirection out_dir = GetRailDepotDirection(tile);
			move = out_dir; // inside facing the back wall, a train turns round; facing out it leaves
		}
		int nx = (int)TileX(tile) + dx[move], ny = (int)TileY(tile) + dy[move];
		if (nx < 0 || ny < 0 || nx > (int)MapMaxX() || ny > (int)MapMaxY()) return out;
		TileIndex n = TileXY((uint)nx, (uint)ny);
		uint candidates;
		if (IsDepotTile(n)) {
			/* Only in through the front. */
			static const uint diag[4] = {0, 1, 8, 9}; // the straight trackdir heading over each edge
			DiagDirection front = GetRailDepotDirection(n);
			candidates = move == (front ^ 2) ? 1u << diag[front ^ 2] : 0;
		} else if (IsTileType(n, MP_RAILWAY)) {
			candidates = GetTrackBits(n) * 0x101u;
		} else if (IsTileType(n, MP_STATION)) {
			candidates = (GetRailStationAxis(n) == AXIS_ALONG_X ? 1u : 2u) * 0x101u;
		} else {
			candidates = 0;
		}
		/* Trackdirs that start at the edge we come over. */
		for (uint ntd = 0; ntd < 14; ntd++) {
			if (!((candidates >> ntd) & 1)) continue;
			if (EnterEdge(ntd) != (move ^ 2)) continue;
			int cost = IsTileType(n, MP_STATION) ? 100 + (int)_patch_settings.npf_rail_station_penalty : ((ntd & 7) <= 1 ? 100 : 70);
			bool is_goal = depot_goal ? IsDepotTile(n) : n == goal_tile;
			if (IsDepotTile(n) && !is_goal) cost += (int)_patch_settings.npf_rail_depot_reverse_penalty;
			/* Uphill: the centre of the tile the piece leads to is more than a unit above this one's. */
			DiagDirection ex = _exitdir_of_trackdir[ntd];
			int bx = nx + dx[ex], by = ny + dy[ex];
			if (bx >= 0 && by >= 0 && bx <= (int)MapMaxX() && by <= (int)MapMaxY()) {
				int z1 = (int)GetPointZ((uint)nx * 16 + 8, (uint)ny * 16 + 8);
				int z2 = (int)GetPointZ((uint)bx * 16 + 8, (uint)by * 16 + 8);
				if (z2 - z1 > 1) cost += (int)_patch_settings.npf_rail_slope_penalty;
			}
			if (ntd != _trackdir_continuation[td]) cost += (int)_patch_settings.npf_rail_curve_penalty;
			out.push_back(Next{n, (Trackdir)ntd, cost});
		}
		return out;
	}
	/** The edge a trackdir enters its tile over. */
	static uint EnterEdge(uint td)
	{
		/* A piece joins two edges; it enters over the one it does not leave over. */
		static const uint8 edges[6][2] = {{0, 2}, {1, 3}, {0, 3}, {1, 2}, {2, 3}, {0, 1}};
		uint t = td & 7, ex = _exitdir_of_trackdir[td];
		return edges[t][0] == ex ? edges[t][1] : edges[t][0];
	}

	/** The cheapest goal cost from the start, -1 when none is reachable. */
	int Dijkstra(TileIndex start, Trackdir td, bool depot_goal, TileIndex goal_tile) const
	{
		using State = std::pair<TileIndex, uint>;
		std::map<State, int> dist;
		using QItem = std::pair<int, State>;
		std::priority_queue<QItem, std::vector<QItem>, std::greater<QItem>> open;
		dist[{start, td}] = 0;
		open.push({0, {start, td}});
		while (!open.empty()) {
			auto [g, st] = open.top();
			open.pop();
			if (g != dist[st]) continue;
			bool goal = depot_goal ? IsDepotTile(st.first) : st.first == goal_tile;
			if (goal) return g;
			for (const Next &n : Expand(st.first, (Trackdir)st.second, depot_goal, goal_tile)) {
				State ns{n.tile, n.td};
				int ng = g + n.cost;
				auto it = dist.find(ns);
				if (it == dist.end() || ng < it->second) {
					dist[ns] = ng;
					open.push({ng, ns});
				}
			}
		}
		return -1;
	}

	/** A random track tile of the network and a trackdir on it. */
	bool RandomStart(std::mt19937 &rng, TileIndex *tile, Trackdir *td) const
	{
		for (int tries = 0; tries < 200; tries++) {
			TileIndex t = T(LO + rng() % (HI - LO + 1), LO + rng() % (HI - LO + 1));
			uint bits = GetTileTrackStatus(t, TRANSPORT_RAIL) & TRACKDIR_BIT_MASK;
			if (bits == 0) continue;
			std::vector<uint> tds;
			for (uint i = 0; i < 16; i++)
				if ((bits >> i) & 1) tds.push_back(i);
			*tile = t;
			*td = (Trackdir)tds[rng() % tds.size()];
			return true;
		}
		return false;
	}
};

TEST_F(NpfAgainstDijkstra, RandomNetworks)
{
	std::mt19937 rng(2024);
	uint compared_depot = 0, compared_target = 0;
	for (int net = 0; net < 40; net++) {
		/* A fresh map for each network. */
		for (uint y = 0; y < MapMaxY(); y++)
			for (uint x = 0; x < MapMaxX(); x++)
				if (IsTileType(T(x, y), MP_RAILWAY) || IsTileType(T(x, y), MP_STATION)) SetTileType(T(x, y), MP_CLEAR);
		BuildNetwork(rng);
		for (int q = 0; q < 10; q++) {
			SCOPED_TRACE(::testing::Message() << "network " << net << " query " << q);
			TileIndex start, goal;
			Trackdir td, goal_td;
			ASSERT_TRUE(RandomStart(rng, &start, &td));
			ASSERT_TRUE(RandomStart(rng, &goal, &goal_td));

			int best_depot = Dijkstra(start, td, true, 0);
			NPFResult d = NPFRouteToDepotOneStart(start, td, TRANSPORT_RAIL, 0, 1 << RAILTYPE_BASIC);
			if (best_depot < 0) {
				EXPECT_NE(d.best_estimate, 0u);
			} else {
				ASSERT_EQ(d.best_estimate, 0u);
				EXPECT_EQ((int)d.best_cost, best_depot);
				compared_depot++;
			}

			int best = Dijkstra(start, td, false, goal);
			NPFTarget target{goal, 0xFFFF};
			NPFResult r = NPFRouteToTargetOneStart(start, td, &target, TRANSPORT_RAIL, 0, 1 << RAILTYPE_BASIC);
			if (best < 0) {
				EXPECT_NE(r.best_estimate, 0u);
			} else {
				ASSERT_EQ(r.best_estimate, 0u);
				EXPECT_GE((int)r.best_cost, best);
				EXPECT_LE((int)r.best_cost, best + 30 + best / 100);
				compared_target++;
			}
		}
	}
	/* The networks must give the comparison something to compare. */
	EXPECT_GT(compared_depot, 100u);
	EXPECT_GT(compared_target, 50u);
}

} // namespace

/** @file yapf_costrail.h The rail cost model: what a node's segment costs, walked tile by tile. */
#ifndef PATHFIND_YAPF_YAPF_COSTRAIL_H
#define PATHFIND_YAPF_YAPF_COSTRAIL_H

#include "pathfind/yapf/blob.h"
#include "pathfind/yapf/follow_track.h"
#include "pathfind/yapf/yapf_base.h"
#include "pathfind/yapf/yapf_rail_cache.h"

/** The trackdirs that climb on a tile of each slope (the four corner bits). */
inline constexpr TrackdirBits _climbing_trackdirs_by_slope[16] = {
    0x0000, 0x0300, 0x0102, 0x0100, 0x0003, 0x0000, 0x0002, 0x0000, 0x0201, 0x0200, 0x0000, 0x0000, 0x0001, 0x0000, 0x0000, 0x0000,
};

/** Whether a train on the trackdir climbs on the tile. */
inline bool TrackdirClimbs(TileIndex tile, Trackdir td)
{
	if (IsCornerTrack(TrackdirToTrack(td))) return false;
	if (IsTunnelTile(tile)) return false;
	if (IsBridgeTile(tile) && IsBridgeRamp(tile)) {
		if (TrackdirToExitdir(td) != GetBridgeRampDirection(tile)) return false;
		/* Up onto the deck, unless the slope already lifts the train in the other sense. */
		return (_climbing_trackdirs_by_slope[GetTileSlope(tile, nullptr) & 15] & TrackdirToTrackdirBits(ReverseTrackdir(td))) == 0;
	}
	return (_climbing_trackdirs_by_slope[GetTileSlope(tile, nullptr) & 15] & TrackdirToTrackdirBits(td)) != 0;
}

inline int FindFirstTrackdir(TrackdirBits bits)
{
	return __builtin_ctz(bits);
}
inline bool HasMoreThanOneBit(uint bits)
{
	return (bits & (bits - 1)) != 0;
}

/** What the cost model needs of the train. */
struct YapfTrainInfo {
	FollowerVehicleInfo follower;
	int32 max_speed;     ///< 0 = none known
	uint16 total_length; ///< 16 units per tile
};

template <class Types> class CYapfCostRailT {
  public:
	using Tpf = typename Types::Tpf;
	using TrackFollower = typename Types::TrackFollower;
	using Node = typename Types::NodeList::Titem;

	int32 m_cost_limit = 0;
	CBlobT<int> m_lookahead_costs;
	bool m_halted_at_twoway_red = false;
	YapfTrainInfo m_train{};
	/** Tiles walked by the cost model (for tests and benchmarks). */
	int32 m_stats_tiles_walked = 0;

	Tpf &Yapf() { return *static_cast<Tpf *>(this); }
	const YapfConfig &Cfg() { return *Yapf().m_config; }

	/** Builds the look-ahead table from the settings: entry i = p0 + p1 i + p2 i^2. */
	void InitLookahead()
	{
		const YapfConfig &c = Cfg();
		int n = (int)c.rail_look_ahead_max_signals;
		for (int i = 0; i < n; i++) {
			int64 v =
			    (int64)c.rail_look_ahead_signal_p0 + (int64)c.rail_look_ahead_signal_p1 * i + (int64)c.rail_look_ahead_signal_p2 * i * i;
			m_lookahead_costs.Append((int)std::clamp<int64>(v, INT32_MIN, INT32_MAX));
		}
	}

	int TileCost(TileIndex tile, Trackdir td)
	{
		if (IsCornerTrack(TrackdirToTrack(td))) return 71;
		if (IsLevelCrossingTile(tile)) return 100 + (int)Cfg().rail_crossing_penalty;
		if (IsTileType(tile, MP_STATION)) return 100 + (int)Cfg().rail_station_penalty;
		return 100;
	}

	int CurveCost(Trackdir prev_td, Trackdir td)
	{
		if (TrackFollower::Allow90degTurns() && (TrackCrossesTrackdirs(TrackdirToTrack(prev_td)) & TrackdirToTrackdirBits(td)) != 0) {
			return (int)Cfg().rail_curve90_penalty;
		}
		if (td != NextTrackdir(prev_td)) return (int)Cfg().rail_curve45_penalty;
		return 0;
	}

	int SlopeCost(TileIndex tile, Trackdir td) { return TrackdirClimbs(tile, td) ? (int)Cfg().rail_slope_penalty : 0; }

	int SignalCost(Node &n, TileIndex tile, Trackdir td)
	{
		if (!IsTileType(tile, MP_RAILWAY) || !HasSignals(tile)) return 0;
		bool along = HasSignalOnTrackdir(tile, td);
		bool against = HasSignalOnTrackdir(tile, ReverseTrackdir(td));
		if (!along) {
			/* A one-way signal facing the other way: no train may pass. */
			if (against) n.m_segment->m_dead_end = true;
			return 0;
		}
		int look = n.m_signals_seen < m_lookahead_costs.Size() ? m_lookahead_costs[n.m_signals_seen] : 0;
		int cost;
		if (GetSignalStateByTrackdir(tile, td) == SIGSTATE_GO) {
			n.flags_u.flags_s.m_red_last = false;
			cost = look < 0 ? -look : 0;
		} else {
			if (Cfg().rail_firstred_twoway_eol && Yapf().m_twoway_red_ends && n.flags_u.flags_s.m_branch_seen && against &&
			    n.m_signals_seen == 0) {
				/* A red two-way signal right after a junction: this way is blocked, another may not be. */
				n.m_segment->m_dead_end = true;
				m_halted_at_twoway_red = true;
				return -1;
			}
			SignalType type = GetSignalType(tile);
			n.flags_u.flags_s.m_red_last = true;
			n.m_red_sig_type = type;
			cost = look < 0 ? 0 : look;
			if (n.m_signals_seen == 0) {
				cost += (type == SIGNAL_PRE_EXIT || type == SIGNAL_PRE_COMBO) ? (int)Cfg().rail_firstred_exit_penalty
				                                                              : (int)Cfg().rail_firstred_penalty;
			}
		}
		n.m_signals_seen++;
		n.m_segment->m_sig_tile = tile;
		n.m_segment->m_sig_td = td;
		return cost;
	}

	int PlatformLengthPenalty(int platform_length)
	{
		assert(m_train.total_length != 0);
		int needed = (m_train.total_length + 15) / 16;
		if (platform_length > needed) return (int)Cfg().rail_longer_platform_penalty;
		if (platform_length < needed) return (int)Cfg().rail_shorter_platform_penalty;
		return 0;
	}

	bool PfCalcCost(Node &n)
	{
		assert(!n.flags_u.flags_s.m_targed_seen);
		assert(n.m_parent != nullptr);
		CYapfRailSegment &seg = *n.m_segment;
		int64 parent_cost = n.m_parent->m_path_cost;
		Trackdir prev_td = n.m_parent->GetLastTrackdir();
		TileType prev_type = GetTileType(n.m_parent->GetLastTile());

		TileIndex tile = n.GetTile();
		Trackdir td = n.GetTrackdir();
		TileType tile_type = GetTileType(tile);
		RailTypeIndex rail_type = GetTrackdirRailType(tile, td);
		bool target_seen = Yapf().PfDetectDestinationTile(tile, td);

		int64 first = 0;
		int64 run = 0;
		bool first_known = false;
		bool second_tile = false;
		for (;;) {
			m_stats_tiles_walked++;
			int64 curve = CurveCost(prev_td, td);
			if (second_tile) {
				/* The turn from the first tile onto the second depends on the first tile's trackdir, which nodes sharing
				 * this segment need not have in common: it is the first tile's, not the stored segment's. */
				first += curve;
				curve = 0;
				second_tile = false;
			}
			run += TileCost(tile, td) + curve + SlopeCost(tile, td) + SignalCost(n, tile, td);

			if (seg.m_dead_end || target_seen) break;
			/* The follower jumps over a platform, so this is its far end. */
			if (tile_type == MP_STATION && prev_type != MP_STATION) break;
			if (IsRailWaypointTile(tile)) break;

			TrackFollower F(Yapf().m_vehicle, m_train.follower);
			if (!F.Follow(tile, td)) break;
			if (HasMoreThanOneBit(F.m_next_td_bits)) break;
			Trackdir new_td = (Trackdir)FindFirstTrackdir(F.m_next_td_bits);

			/* Keep segments short on long plain lines, so the search can weigh the ways ahead. */
			if (run > 10000 && IsTileType(F.m_next_tile, MP_RAILWAY)) break;
			if (F.m_next_tile == n.GetTile() && new_td == n.GetTrackdir()) return false;
			if (GetTrackdirRailType(F.m_next_tile, new_td) != rail_type) break;
			target_seen = Yapf().PfDetectDestinationTile(F.m_next_tile, new_td);

			if (F.m_next_tile == tile) {
				/* Turned round in a depot. */
				td = new_td;
				run += Cfg().rail_depot_reverse_penalty;
				break;
			}

			run += 100 * (int64)F.m_skipped_tiles;
			if (F.m_at_station) {
				run += target_seen ? PlatformLengthPenalty(F.m_skipped_tiles + 1) : (int64)Cfg().rail_station_penalty * F.m_skipped_tiles;
			}
			int32 max_speed = F.GetOldTileSpeedLimit();
			int32 vmax = m_train.max_speed;
			if (vmax > 0 && max_speed < vmax) run += (int64)(vmax - max_speed) * 100 / vmax;

			if (m_cost_limit > 0 && parent_cost + first + run > m_cost_limit) return false;

			if (!first_known) {
				first = run;
				run = 0;
				first_known = true;
				if (seg.m_seg_cost >= 0) {
					first += CurveCost(td, new_td);
					tile = F.m_next_tile;
					td = new_td;
					break;
				}
				second_tile = true;
			}

			n.SetLastTileTrackdir(F.m_next_tile, new_td);
			prev_td = td;
			prev_type = tile_type;
			tile = F.m_next_tile;
			td = new_td;
			tile_type = GetTileType(tile);
		}

		if (!first_known) {
			first = run;
			run = 0;
		}
		if (seg.m_seg_cost < 0) {
			seg.m_seg_cost = (int32)std::min<int64>(run, INT32_MAX);
			seg.m_end_tile = tile;
			seg.m_end_td = td;
		}

		int64 extra = 0;
		if (target_seen) {
			n.flags_u.flags_s.m_targed_seen = true;
			if (n.flags_u.flags_s.m_red_last) {
				extra = n.m_red_sig_type == SIGNAL_PRE_EXIT ? Cfg().rail_lastred_exit_penalty : Cfg().rail_lastred_penalty;
			}
		}
		n.m_path_cost = (int32)std::clamp<int64>(parent_cost + first + seg.m_seg_cost + extra, 0, INT32_MAX);
		return !seg.m_dead_end;
	}
};

#endif /* PATHFIND_YAPF_YAPF_COSTRAIL_H */

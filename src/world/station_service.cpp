/** @file station_service.cpp Catchment, cargo acceptance, station ratings and the cargo producers hand to stations. */
#include "world/station_service.h"

#include "core/cargo_table.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/town.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/airport.h"
#include "vehicle/vehicle.h"
#include "window/news.h"
#include "window/window.h"
#include "world/station.h"
#include "world/station_map.h"

#include <algorithm>

namespace {

/* The acceptance news: compact, with a view of the station and a click that goes there. */
constexpr uint32 ACCEPTANCE_NEWS_FLAGS = NEWS_MODE_COMPACT | (NEWSF_WITH_VIEW | NEWSF_AT_TILE) << 8 | NEWS_TOPIC_ACCEPTANCE_CHANGE << 16;

/* Widgets of the station window that the service redraws. */
constexpr uint STATION_WIDGET_ACCEPTANCE = 4;
constexpr uint STATION_WIDGET_RATINGS = 5;

/* Catchment radius that an airport type guarantees (0: the type changes nothing), by type 0-15. */
constexpr uint8 _airport_catchment[16] = {4, 5, 4, 6, 8, 4, 4, 10, 4, 0, 0, 0, 0, 0, 0, 3};

// The low 12 bits of cargo_word hold the amount waiting and the top 4 bits the acceptance, so
// 0x8064 is 100 units waiting at acceptance 8.
uint WaitingOf(const GoodsEntry &ge)
{
	return ge.cargo_word & 0x0FFF;
}

/** Cargo 0 travels only by a station with something other than a lorry stop, other cargo by one with something other than a bus stop. */
bool StationTakesCargo(const Station *st, uint cargo)
{
	// With no parts at all no bit is left after either mask, so an empty station takes no cargo.
	return (st->parts & (cargo == 0 ? ~STATION_PART_TRUCK : ~STATION_PART_BUS)) != 0;
}

/** The rectangle [x1, x2) x [y1, y2) of the w x h area at the tile grown by radius and cut to the map. */
struct ScanArea {
	uint x1, y1, x2, y2;
};

ScanArea AreaAround(TileIndex tile, int w, int h, int radius)
{
	// The sums are signed so that a radius past the map edge goes negative and is cut to 0 instead
	// of wrapping. With x 2, width 1 and radius 4 the span is 0 to 6, x2 being 7.
	int x = (int)TileX(tile), y = (int)TileY(tile);
	ScanArea a;
	a.x1 = (uint)std::max(x - radius, 0);
	a.y1 = (uint)std::max(y - radius, 0);
	a.x2 = (uint)std::min(x + w + radius, (int)MapSizeX());
	a.y2 = (uint)std::min(y + h + radius, (int)MapSizeY());
	return a;
}

/** Distance along one axis from a coordinate to the span [lo, lo + len), 0 inside it. */
uint AxisDistance(int c, int lo, int len)
{
	if (c < lo) return (uint)(lo - c);
	if (c >= lo + len) return (uint)(c - (lo + len - 1));
	return 0;
}

void ShowAcceptanceChangeNews(const Station *st, uint32 names, StringId msg)
{
	// names packs up to two string ids, the later one in the low half. A filled high half selects
	// the message number right after msg.
	if (names == 0) return;
	SetDParam(0, st->index);
	SetDParam(1, names & 0xFFFF);
	SetDParam(2, names >> 16);
	AddNewsItem((uint16)(msg + ((names >> 16) != 0 ? 1 : 0)), ACCEPTANCE_NEWS_FLAGS, st->base_tile, 0);
}

} // namespace

uint StationCatchmentRadius(const Station *st)
{
	uint radius = 0;
	if (st->bus_stop_list != nullptr) radius = std::max(radius, 3u);
	if (st->truck_stop_list != nullptr) radius = std::max(radius, 3u);
	if (st->rail_tile != 0) radius = std::max(radius, 4u);
	if (st->harbour_tile != 0) radius = std::max(radius, 5u);
	// A type of 16 or more would read past the table, so it leaves the radius as the other parts
	// set it.
	if (st->airfield_tile != 0 && st->airfield_type < 16) radius = std::max<uint>(radius, _airport_catchment[st->airfield_type]);
	return radius;
}

void GetAcceptanceAroundTiles(uint16 counters[12], TileIndex tile, int w, int h, int radius)
{
	std::fill(counters, counters + NUM_STATION_CARGO, (uint16)0);
	assert(w > 0);
	assert(h > 0);
	ScanArea a = AreaAround(tile, w, h, radius);
	assert(a.x1 < a.x2);
	assert(a.y1 < a.y2);
	for (uint y = a.y1; y < a.y2; y++) {
		for (uint x = a.x1; x < a.x2; x++) {
			TileIndex t = TileXY(x, y);
			if (IsTileType(t, MP_STATION)) continue;
			uint16 accepted[NUM_CARGO];
			GetTileAcceptance(t, accepted);
			for (uint c = 0; c < NUM_STATION_CARGO; c++)
				counters[c] = (uint16)(counters[c] + accepted[c]);
		}
	}
}

void GetProductionAroundTiles(uint16 counters[12], TileIndex tile, int w, int h, int radius)
{
	std::fill(counters, counters + NUM_STATION_CARGO, (uint16)0);
	assert(w > 0);
	assert(h > 0);
	ScanArea a = AreaAround(tile, w, h, radius);
	assert(a.x1 < a.x2);
	assert(a.y1 < a.y2);
	uint x0 = TileX(tile), y0 = TileY(tile);
	for (uint y = a.y1; y < a.y2; y++) {
		for (uint x = a.x1; x < a.x2; x++) {
			if (x >= x0 && x < x0 + (uint)w && y >= y0 && y < y0 + (uint)h) continue;
			TileIndex t = TileXY(x, y);
			uint8 produced[2];
			GetTileProduction(t, produced);
			// A first slot outside the station cargo range ends the tile's count, whatever the
			// second slot holds.
			if (produced[0] >= NUM_STATION_CARGO) continue;
			counters[produced[0]]++;
			if (produced[1] < NUM_STATION_CARGO) counters[produced[1]]++;
		}
	}
}

void RefreshStationAcceptance(Station *st, bool with_news)
{
	if (IsBuoy(st)) return;
	uint32 old_mask = StationAcceptanceMask(st);

	// The box starts inside out, with min above max. The first merge sets all four edges, and a
	// box that is still inside out below means the station has no parts.
	uint min_x = MapSizeX(), min_y = MapSizeY(), max_x = 0, max_y = 0;
	auto merge = [&](TileIndex t) {
		min_x = std::min(min_x, TileX(t));
		min_y = std::min(min_y, TileY(t));
		max_x = std::max(max_x, TileX(t));
		max_y = std::max(max_y, TileY(t));
	};
	if (st->rail_tile != 0) {
		merge(st->rail_tile);
		// The far corner is the size less one; raising the size to at least 1 first keeps 0 - 1
		// from wrapping to a huge unsigned number.
		merge(TileXY(TileX(st->rail_tile) + std::max<uint>(st->rail_area_w, 1) - 1,
		             TileY(st->rail_tile) + std::max<uint>(st->rail_area_h, 1) - 1));
	}
	if (st->airfield_tile != 0 && IsValidAirportType(st->airfield_type)) {
		const AirportFTAClass *apc = GetAirport(st->airfield_type);
		merge(st->airfield_tile);
		merge(TileXY(TileX(st->airfield_tile) + std::max<uint>(apc->tiles_x, 1) - 1,
		             TileY(st->airfield_tile) + std::max<uint>(apc->tiles_y, 1) - 1));
	}
	if (st->harbour_tile != 0) merge(st->harbour_tile);
	for (const RoadStop *rs = st->bus_stop_list; rs != nullptr; rs = rs->next)
		merge(rs->tile);
	for (const RoadStop *rs = st->truck_stop_list; rs != nullptr; rs = rs->next)
		merge(rs->tile);

	uint16 counters[NUM_STATION_CARGO] = {};
	if (max_x >= min_x) {
		uint radius = _patch_settings.modified_catchment ? StationCatchmentRadius(st) : 4;
		GetAcceptanceAroundTiles(counters, TileXY(min_x, min_y), (int)(max_x - min_x + 1), (int)(max_y - min_y + 1), (int)radius);
	}
	for (uint c = 0; c < NUM_STATION_CARGO; c++) {
		// The cap of 15 is what fits the top four bits: 20 << 12 would overflow the 16-bit word.
		// The waiting amount below them is kept.
		uint amount = StationTakesCargo(st, c) ? std::min<uint>(counters[c], MAX_STATION_ACCEPTANCE) : 0;
		st->goods[c].cargo_word = (uint16)((st->goods[c].cargo_word & 0x0FFF) | amount << 12);
	}

	uint32 new_mask = StationAcceptanceMask(st);
	if (new_mask == old_mask) return;

	if (with_news && st->owner == _interactive_player && st->parts != 0) {
		uint32 accepts = 0, rejects = 0;
		uint32 o = old_mask, n = new_mask;
		// Shifting both masks until they match ends the loop after the highest cargo that changed.
		// Each name found moves the former one up by 16 bits, so only the latest two remain.
		for (uint c = 0; o != n; c++, o >>= 1, n >>= 1) {
			if ((n & 1) != 0 && (o & 1) == 0) accepts = accepts << 16 | _cargoc[c].name;
			if ((n & 1) == 0 && (o & 1) != 0) rejects = rejects << 16 | _cargoc[c].name;
		}
		ShowAcceptanceChangeNews(st, accepts, STR_3020_NOW_ACCEPTS);
		ShowAcceptanceChangeNews(st, rejects, STR_301E_NO_LONGER_ACCEPTS);
	}
	MarkWidgetDirtyByKey(WCLS_STATION_VIEW, st->index, STATION_WIDGET_ACCEPTANCE);
}

void UpdateStationRating(Station *st)
{
	if (st->periods_since_loading != 255) st->periods_since_loading++;
	if (st->periods_since_unloading != 255) st->periods_since_unloading++;

	bool waiting_changed = false;
	for (uint c = 0; c < NUM_STATION_CARGO; c++) {
		GoodsEntry &ge = st->goods[c];
		if (ge.source_station == INVALID_STATION) continue;
		if (ge.transit_periods != 255) ge.transit_periods++;
		if (ge.periods_since_pickup != 255) ge.periods_since_pickup++;

		// Every 4 units of speed above 85 add a point: 89 gives 1 and 125 gives 10.
		int r = ge.last_speed >= 85 ? (ge.last_speed - 85) >> 2 : 0;
		static const int age_bonus[3] = {33, 20, 10};
		if (ge.last_age < 3) r += age_bonus[ge.last_age];
		if (IsValidPlayer(st->owner) && st->town != nullptr && (st->town->statue_companies & (1u << st->owner)) != 0) r += 26;

		uint p = ge.periods_since_pickup;
		// Ships get four times the patience: 15 periods since the last pickup count as 3 and still
		// earn the full 130.
		if (st->last_vehicle_kind == VEH_Ship) p >>= 2;
		r += p <= 3 ? 130 : p <= 6 ? 95 : p <= 12 ? 50 : p <= 21 ? 25 : 0;

		int w = (int)WaitingOf(ge);
		r += w > 1500 ? -90 : w > 1000 ? -35 : w > 600 ? 0 : w > 300 ? 10 : w > 100 ? 30 : 40;

		int old_rating = ge.rating;
		// The rating moves toward the target by at most 2 per update, so 100 with a target of 180
		// becomes 102. It stays between two values in 0 to 255, so the cast loses nothing.
		int rating = old_rating + std::clamp(std::clamp(r, 0, 255) - old_rating, -2, 2);
		ge.rating = (uint8)rating;

		bool changed = false;
		if (rating <= 64 && w >= 200) {
			// Removes 1 to 8 units below 400 waiting and 1 to 32 from there on; with at least 200
			// waiting the result cannot go negative.
			w -= (int)(NextGameRandom() & (w < 400 ? 7 : 31)) + 1;
			changed = true;
		}
		if (rating <= 127 && w != 0) {
			uint32 v = NextGameRandom();
			// The draw is 0 to 127, so at rating 64 half of the updates lose 1 to 4 units, and at
			// rating 0 each one does.
			if ((int)(v & 0x7F) >= rating) {
				w = std::max(w - (int)((v >> 8) & 3) - 1, 0);
				changed = true;
			}
		}
		if (changed) {
			ge.cargo_word = (uint16)((ge.cargo_word & 0xF000) | (uint)w);
			waiting_changed = true;
		}
	}
	if (waiting_changed) {
		MarkWindowDirtyByKey(WCLS_STATION_VIEW, st->index);
	} else {
		MarkWidgetDirtyByKey(WCLS_STATION_VIEW, st->index, STATION_WIDGET_RATINGS);
	}
}

void RunStationsTick()
{
	if (_play_mode == PM_EDITOR) return;

	uint i = _station_tick_index;
	// The index moves on before the visit and wraps at the pool size, so a pool of 500 slots takes
	// 500 ticks per round.
	_station_tick_index = (uint16)(i + 1 >= GetStationPoolSize() ? 0 : i + 1);
	Station *st = GetStation(i);
	if (st != nullptr && IsValidStation(st)) {
		RefreshStationAcceptance(st, true);
		// upkeep_counter has two uses: visits while the station has no parts, here, and rating
		// ticks in the loop below while it has some.
		if (st->parts == 0 && ++st->upkeep_counter >= STATION_EMPTY_VISITS) {
			ReleaseStation(st);
			st->base_tile = 0;
		}
	}

	for (uint j = 0; j < GetStationPoolSize(); j++) {
		st = GetStation(j);
		if (!IsValidStation(st) || st->parts == 0) continue;
		if (++st->upkeep_counter >= STATION_RATING_TICKS) st->upkeep_counter = 0;
		if (st->upkeep_counter == 0) UpdateStationRating(st);
	}
}

void StationsOnNewMonth() {}

uint MoveGoodsToStation(TileIndex tile, uint w, uint h, uint cargo, uint amount)
{
	if (cargo >= NUM_STATION_CARGO || w == 0 || h == 0) return 0;
	int scan = _patch_settings.modified_catchment ? 8 : 4;
	ScanArea a = AreaAround(tile, (int)w, (int)h, scan);
	int px = (int)TileX(tile), py = (int)TileY(tile);

	Station *found[8];
	uint count = 0;
	for (uint y = a.y1; y < a.y2 && count < 8; y++) {
		for (uint x = a.x1; x < a.x2 && count < 8; x++) {
			TileIndex t = TileXY(x, y);
			if (!IsTileType(t, MP_STATION)) continue;
			Station *st = GetStation(GetStationIndex(t));
			if (st == nullptr || !IsValidStation(st)) continue;
			// A station can cover several scanned tiles; without this test it would take several
			// of the eight places and compete with itself.
			if (std::find(found, found + count, st) != found + count) continue;
			if (IsBuoy(st)) continue;
			const Town *town = st->town;
			if (town != nullptr && town->exclusive_months != 0 && town->exclusive_company != st->owner) continue;
			const GoodsEntry &ge = st->goods[cargo];
			if (ge.rating == 0) continue;
			if (_patch_settings.selectgoods && ge.last_speed == 0) continue;
			if (!StationTakesCargo(st, cargo)) continue;
			if (_patch_settings.modified_catchment) {
				uint radius = StationCatchmentRadius(st);
				// The scan distance is the same for all stations, so each one's own radius is
				// checked here, per axis, for the tile that was found.
				if (AxisDistance((int)x, px, (int)w) > radius || AxisDistance((int)y, py, (int)h) > radius) continue;
			}
			found[count++] = st;
		}
	}
	if (count == 0) return 0;

	if (count == 1) {
		// The rating is a share of 256, and the added 1 makes even a tiny amount deliver
		// something: 100 units at rating 128 give 50 + 1 = 51.
		uint moved = amount * found[0]->goods[cargo].rating / 256 + 1;
		AddCargoToStation(found[0], cargo, moved);
		return moved;
	}

	Station *st1 = nullptr, *st2 = nullptr;
	uint best = 0, best2 = 0;
	for (uint i = 0; i < count; i++) {
		uint rating = found[i]->goods[cargo].rating;
		// On a tie the station found later takes first place and the earlier one drops to second.
		if (rating >= best) {
			best2 = best;
			st2 = st1;
			best = rating;
			st1 = found[i];
		} else if (rating >= best2) {
			best2 = rating;
			st2 = found[i];
		}
	}
	assert(st1 != nullptr);
	assert(st2 != nullptr);
	assert(best != 0 || best2 != 0);

	// Halving the second rating favours the better station. With ratings 200 and 100 and 99 units,
	// t is 200 * 100 / 250 = 80 and the first station gets 80 * 200 / 256 + 1 = 63. The other 19
	// units give 19 * 50 / 256 + 1 = 4, so 67 are moved.
	best2 /= 2;
	uint moved = 0;
	uint t = best * (amount + 1) / (best + best2);
	if (t != 0) {
		uint first = t * best / 256 + 1;
		AddCargoToStation(st1, cargo, first);
		moved += first;
		amount -= t;
	}
	if (amount != 0) {
		uint second = amount * best2 / 256 + 1;
		AddCargoToStation(st2, cargo, second);
		moved += second;
	}
	return moved;
}

void AdjustStationRatingsNear(TileIndex tile, Owner owner, int amount, uint radius)
{
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		Station *st = GetStation(i);
		if (!IsValidStation(st) || st->owner != owner || TileDistanceManhattan(tile, st->base_tile) > radius) continue;
		for (GoodsEntry &ge : st->goods) {
			if (ge.source_station == INVALID_STATION) continue;
			// The sum is an int and is clamped before the cast, so 250 + 20 stays at 255 instead
			// of wrapping to 14.
			ge.rating = (uint8)std::clamp(ge.rating + amount, 0, 255);
		}
	}
}

void GetTileAcceptance_Station(TileIndex, uint16 *) {}

/**
 * @file vehicles.cpp Benchmarks: 20,000 vehicles spread over a 2048 x 2048 map, found by tile through the position hash
 * and drawn in a 640 x 480 view. Each reports a "ratio" against a baseline measured in the same run: a tile check
 * against one walk over the whole pool (meant to stay at or below 1/20), and the view with the vehicles against the
 * same view without any (meant to stay at or below 2).
 */
#include "core/landscape.h"
#include "core/map.h"
#include "core/random.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/spritecache.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"

#include "support/view_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr uint NUM_BENCH_VEHICLES = 20000;
constexpr SpriteID VEHICLE_IMAGE = 3093;

/** Sprites in memory: a filled box for the ground and a small one for the vehicles. */
struct BenchSprites : bench_view::MemorySprites {
	BenchSprites()
	{
		for (uint o = 0; o <= 18; o++)
			Add(SPR_FLAT_GRASS_TILE + o, 64, 32, -31, 0, false, 0x50);
		Add(SPR_VOID, 64, 32, -31, 0, false, 0x50);
		Add(VEHICLE_IMAGE, 20, 12, -10, -6, false, 0x50);
	}
};

/** The big map with its vehicles, each on a random tile and filed in the position hash. */
void MakeVehicleWorld()
{
	CreateMapArrays(2048, 2048);
	ResetLandscape();
	ResetVehicles();
	SeedGameRandom(7);
	for (uint i = 0; i < NUM_BENCH_VEHICLES; i++) {
		Vehicle *v = ClaimVehicleSlot();
		uint32 r = NextGameRandom();
		uint x = 1 + (r & 2047) % 2046, y = 1 + ((r >> 11) & 2047) % 2046;
		v->type = VEH_Road;
		v->tile = TileXY(x, y);
		v->x_pos = (int32)x * 16 + 8;
		v->y_pos = (int32)y * 16 + 8;
		v->image = VEHICLE_IMAGE;
		v->extent_x = v->extent_y = 3;
		v->extent_z = 6;
		RefreshVehicleScreenBox(v);
	}
}

/** Tiles no vehicle stands on. */
std::vector<TileIndex> EmptyTiles(uint n)
{
	std::vector<bool> taken(MapSize(), false);
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type != 0) taken[v->tile] = true;
	}
	std::vector<TileIndex> tiles;
	for (TileIndex t = 4099; tiles.size() < n; t = (t + 7919) % MapSize()) {
		if (!taken[t] && TileX(t) < 2047 && TileY(t) < 2047) tiles.push_back(t);
	}
	return tiles;
}

/** The question a tile check asks of each vehicle, called through a pointer as the hash search calls it. */
void *SameTile(Vehicle *v, void *data)
{
	return v->tile == *static_cast<const TileIndex *>(data) && v->type != VEH_Effect && v->type != VEH_Calamity ? v : nullptr;
}
VehicleFromPosProc *volatile _same_tile = SameTile;

template <typename F> double Seconds(F &&f)
{
	auto start = std::chrono::steady_clock::now();
	f();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TileCheckAgainstPoolWalk(benchmark::State &state)
{
	BenchSprites sprites;
	MakeVehicleWorld();
	const std::vector<TileIndex> tiles = EmptyTiles(4096);
	double checks = 0, walks = 0;
	uint found = 0;
	for (auto _ : state) {
		double c = Seconds([&] {
			for (TileIndex t : tiles)
				found += CheckTileFreeOfVehicles(t) ? 0 : 1;
		});
		double w = Seconds([&] {
			for (TileIndex t : tiles) {
				/* What a check without the hash would do: ask the same question of every used record. */
				for (uint i = 0; i < GetVehiclePoolSize(); i++) {
					Vehicle *v = GetVehicle(i);
					if (v->type != 0 && _same_tile(v, &t) != nullptr) {
						found++;
						break;
					}
				}
			}
		});
		checks += c;
		walks += w;
		state.SetIterationTime(c);
	}
	benchmark::DoNotOptimize(found);
	state.counters["ratio"] = walks > 0 ? checks / walks : 0;
}
BENCHMARK(BM_TileCheckAgainstPoolWalk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ViewWithVehiclesAgainstNone(benchmark::State &state)
{
	BenchSprites sprites;
	/* The middle of the map, where vehicles stand as thickly as anywhere. */
	bench_view::BenchView view(-bench_view::BenchView::W / 2, 2048 * 16 - bench_view::BenchView::H / 2);

	double with = 0, without = 0;
	for (auto _ : state) {
		state.PauseTiming();
		MakeVehicleWorld();
		state.ResumeTiming();
		double a = view.Time(20);
		ResetVehicles();
		double b = view.Time(20);
		with += a;
		without += b;
		state.SetIterationTime(a);
		benchmark::DoNotOptimize(view.screen.data());
	}
	state.counters["ratio"] = without > 0 ? with / without : 0;
}
BENCHMARK(BM_ViewWithVehiclesAgainstNone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

/** @file road_grid.h The benchmark road grid: roads on every fourth row and column of a 64 x 64 map, shared by the road benchmarks. */
#ifndef BENCH_ROAD_GRID_H
#define BENCH_ROAD_GRID_H

#include "core/landscape.h"
#include "core/map.h"
#include "vehicle/vehicle.h"
#include "world/road.h"
#include "world/road_map.h"

namespace bench_road {

constexpr uint MAP = 64;
constexpr uint GRID_LAST = 58;

inline bool OnGrid(uint v)
{
	return v % 4 == 2 && v <= GRID_LAST;
}

/** Roads on every row and column 2, 6, 10 ... 58, crossing in junctions; the outermost pieces end the grid. */
inline void MakeRoadGrid()
{
	CreateMapArrays(MAP, MAP);
	ResetLandscape();
	ResetVehicles();
	for (uint y = 2; y <= GRID_LAST; y++) {
		for (uint x = 2; x <= GRID_LAST; x++) {
			RoadBits b = ROAD_NONE;
			if (OnGrid(y)) b |= (RoadBits)((x == 2 ? 0 : ROAD_NE) | (x == GRID_LAST ? 0 : ROAD_SW));
			if (OnGrid(x)) b |= (RoadBits)((y == 2 ? 0 : ROAD_NW) | (y == GRID_LAST ? 0 : ROAD_SE));
			if (b != ROAD_NONE) MakeRoadNormal(TileXY(x, y), 0, b, 0);
		}
	}
}

} // namespace bench_road

#endif /* BENCH_ROAD_GRID_H */

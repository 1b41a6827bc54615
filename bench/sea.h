/** @file sea.h The benchmark sea: open water over a 128 x 128 map with 40 seeded buoys, shared by the ship benchmarks. */
#ifndef BENCH_SEA_H
#define BENCH_SEA_H

#include "core/command.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/player.h"
#include "core/random.h"
#include "strings/strings.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/water.h"

#include <vector>

namespace bench_sea {

constexpr uint MAP = 128;
constexpr uint BUOYS = 40;

/** The sea with its buoys; false when buoys cannot be built. */
inline bool MakeSea(std::vector<uint16> *buoys)
{
	/* Buoys are named and labelled, which needs the language pack. */
	static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
	if (!pack_loaded) return false;
	CreateMapArrays(MAP, MAP);
	ResetLandscape();
	ResetVehicles();
	ResetStations();
	ResetOrderPool();
	for (uint y = 1; y < MAP - 2; y++)
		for (uint x = 1; x < MAP - 2; x++)
			MakeWater(TileXY(x, y), OWNER_SEA);
	SeedGameRandom(4242);
	_acting_player = 0;
	while (buoys->size() < BUOYS) {
		TileIndex t = TileXY(4 + GameRandomBelow(MAP - 8), 4 + GameRandomBelow(MAP - 8));
		if (!IsTileType(t, MP_WATERWAY)) continue;
		if (CommandFailed(ExecuteCommand(t, 0, 0, CMDF_EXECUTE, CMD_CONSTRUCT_BUOY))) return false;
		buoys->push_back(GetStationIndex(t));
	}
	_acting_player = OWNER_NONE;
	return true;
}

} // namespace bench_sea

#endif /* BENCH_SEA_H */

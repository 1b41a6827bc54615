/** @file npf.cpp The A*-based pathfinder. */
#include "pathfind/npf/npf.h"

// Stand-in: no route is ever found until the pathfinder exists.
static NPFFoundTargetData NotFound()
{
	return NPFFoundTargetData{0xFFFFFFFF, 0xFFFFFFFF, 0xFF, 0, false};
}

void InitNPFSearch() {}
void NPFSetTargetFromOrder(NPFFindStationOrTileData *target, const Vehicle *)
{
	target->dest_coords = 0;
	target->station_index = 0xFFFF;
}
NPFFoundTargetData NPFRouteToTargetOneStart(TileIndex, uint8, const NPFFindStationOrTileData *, uint, Owner, uint8)
{
	return NotFound();
}
NPFFoundTargetData NPFRouteToTargetTwoStarts(TileIndex, uint8, TileIndex, uint8, const NPFFindStationOrTileData *, uint, Owner, uint8)
{
	return NotFound();
}
NPFFoundTargetData NPFRouteToDepotOneStart(TileIndex, uint8, uint, Owner, uint8)
{
	return NotFound();
}
NPFFoundTargetData NPFRouteToDepotTwoStarts(TileIndex, uint8, TileIndex, uint8, const NPFFindStationOrTileData *, uint, Owner, uint8, uint)
{
	return NotFound();
}
NPFFoundTargetData NPFRouteToDepotTrialError(TileIndex, uint8, uint, Owner, uint8)
{
	return NotFound();
}

/** @file yapf.cpp The class-template pathfinder's entry points. */
#include "pathfind/yapf/yapf.h"

uint32 _yapf_rail_change_counter;

void YapfInvalidateSegmentCaches(TileIndex, uint)
{
	_yapf_rail_change_counter++;
}

// Stand-in: no route is ever found until the pathfinder exists.
uint8 YapfSelectTrainTrackdir(const Vehicle *, TileIndex, uint, uint32, bool *path_not_found)
{
	*path_not_found = true;
	return 0xFF;
}
bool YapfTrainShouldReverse(const Vehicle *)
{
	return false;
}
bool YapfSearchDepotForTrain(const Vehicle *, uint, uint, TileIndex *, bool *)
{
	return false;
}
uint8 YapfSelectRoadVehTrackdir(const Vehicle *, TileIndex, uint, uint32)
{
	return 255;
}
int YapfMeasureRoadRouteToTile(const Vehicle *, TileIndex)
{
	return -1;
}
Depot *YapfSearchDepotForRoadVeh(const Vehicle *)
{
	return nullptr;
}
uint8 YapfSelectShipTrackdir(const Vehicle *, TileIndex, uint, uint32)
{
	return 255;
}

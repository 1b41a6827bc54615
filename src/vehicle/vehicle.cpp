/** @file vehicle.cpp Vehicles. */
#include "vehicle/vehicle.h"
#include "core/command.h"
#include "window/viewport.h"

#include <algorithm>
#include <cstdlib>

static void VehiclePoolNewBlock(uint start)
{
	for (uint i = start; i < _Vehicle_pool.total_items; i++) GetPoolItem<Vehicle>(&_Vehicle_pool, i)->index = (uint16)i;
}

// Stand-in: the vehicle module defines its pool with its full record.
ItemPool _Vehicle_pool = MakeItemPool(POOL_VEHICLE, sizeof(Vehicle), VehiclePoolNewBlock);

// Stand-in: the vehicles visible in the area queue their sprites; none are drawn yet.
void AddViewportVehicleSprites(const DrawPixelInfo *) {}

// Stand-in: every used vehicle's screen box counts, the nearest box centre wins (the earlier vehicle on a tie).
Vehicle *FindVehicleAtViewportPoint(const MapViewport *vp, int x, int y)
{
	if (x < vp->left || x >= vp->left + vp->width || y < vp->top || y >= vp->top + vp->height) return nullptr;
	const int vx = vp->virtual_left + ((x - vp->left) << vp->zoom);
	const int vy = vp->virtual_top + ((y - vp->top) << vp->zoom);
	Vehicle *found = nullptr;
	int best = 0;
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == 0 || vx < v->box_left || vx > v->box_right || vy < v->box_top || vy > v->box_bottom) continue;
		int d = std::max(std::abs((v->box_left + v->box_right) / 2 - vx), std::abs((v->box_top + v->box_bottom) / 2 - vy));
		if (found == nullptr || d < best) {
			found = v;
			best = d;
		}
	}
	return found;
}

// Stand-in: runs every vehicle's tick procedure.
void RunVehicleTicks() {}

uint GetVehiclePoolSize() { return _Vehicle_pool.total_items; }
Vehicle *GetVehicle(uint index)
{
	assert(index < _Vehicle_pool.total_items);
	return GetPoolItem<Vehicle>(&_Vehicle_pool, index);
}
void ResetVehicles()
{
	ReleasePoolBlocks(&_Vehicle_pool);
	AddPoolBlock(&_Vehicle_pool);
}

uint8 _cargo_age_countdown;
void TickCargoAgeCountdown() { _cargo_age_countdown = _cargo_age_countdown == 0 ? 184 : _cargo_age_countdown - 1; }
void ResetCargoAgeCountdown() { _cargo_age_countdown = 0; }

CommandResult CmdSetServiceInterval(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSetVehicleName(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdDuplicateVehicle(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdHaltResumeMany(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdSellOffDepotContents(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdRenewDepotContents(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

// Stand-in: empties the hash of vehicles by screen position.
void ClearVehiclePositionHash() {}
// Stand-in: recomputes what vehicles derive from their engines and extension graphics.
void FixVehiclesAfterLoad() {}

// Stand-in: vehicles are filed in no position hash yet, so none is ever found near a tile.
void *FindVehicleNearTile(TileIndex, void *, VehicleFromPosProc *) { return nullptr; }
// Stand-in: no vehicle stands anywhere until vehicles move.
bool CheckTileFreeOfVehicles(TileIndex) { return true; }
bool CheckTileGroundFreeOfVehicles(TileIndex) { return true; }
// Stand-in: the depot arrival (service, depot orders, replacement) does nothing yet.
void VehicleEnterDepot(Vehicle *) {}
// Stand-in: no vehicle stands on any tile until the vehicle records have positions.
Vehicle *FindVehicleOnTileBelowHeight(TileIndex, uint) { return nullptr; }
Vehicle *FindVehicleInTileSpan(TileIndex, TileIndex, uint, bool) { return nullptr; }

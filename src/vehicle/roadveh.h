/** @file roadveh.h Road vehicles: what other modules ask of buses and lorries. */
#ifndef VEHICLE_ROADVEH_H
#define VEHICLE_ROADVEH_H

#include "core/stdafx.h"

struct Vehicle;
struct Depot;
struct RoadDrivePoint;

/** A road vehicle inside a tunnel or on a bridge. */
static constexpr uint8 RVSB_IN_WORMHOLE = 255;

/** The nearest road depot of the vehicle's owner, or null. */
const Depot *NearestRoadDepot(const Vehicle *v);
/** The drive path of a state on the game's road side, with or without the passing lane; null for a state without one. */
const RoadDrivePoint *GetRoadDrivePath(uint8 state, uint8 passing_lane);
/** The number of points of a drive path before its end code. */
uint GetRoadDrivePathLength(const RoadDrivePoint *path);
/** Whether a loaded drive state and path step name a point of the path the vehicle drives: the road side in force, its lane. */
bool IsValidRoadDriveState(uint8 drive_state, uint8 path_step, uint8 passing_lane);
void PlayRoadVehStartSound(const Vehicle *v);
/** Draws an engine as the purchase and renewal lists show it. */
void DrawRoadVehicleEngineSprite(int x, int y, uint engine, uint32 palette);
/** The capacity the last refit gave, for the refit window. */
extern uint16 _returned_refit_capacity;

#endif /* VEHICLE_ROADVEH_H */

/** @file effectvehicle.h Short-lived effect vehicles: smoke, steam, sparks, explosions, the road-works digger and bubbles. */
#ifndef VEHICLE_EFFECTVEHICLE_H
#define VEHICLE_EFFECTVEHICLE_H

#include "core/stdafx.h"

struct Vehicle;

/** The kinds of effect (the record's `subtype`). */
enum EffectVehicleKind : uint8 {
	EFFECT_INDUSTRY_SMOKE = 0,
	EFFECT_STEAM_PUFF = 1,
	EFFECT_DIESEL_SMOKE = 2,
	EFFECT_ELECTRIC_SPARK = 3,
	EFFECT_SMOKE = 4,
	EFFECT_EXPLOSION_LARGE = 5,
	EFFECT_BREAKDOWN_SMOKE = 6,
	EFFECT_EXPLOSION_SMALL = 7,
	EFFECT_DOZER = 8,
	EFFECT_BUBBLE = 9,
	EFFECT_KIND_COUNT = 10,
};

/** A new effect at a world point; null (and nothing happens) when every reserved slot is taken. */
Vehicle *SpawnEffectVehicle(int x, int y, int z, uint kind);
/** An effect at an offset from a vehicle's position. */
Vehicle *SpawnEffectVehicleNear(const Vehicle *v, int dx, int dy, int dz, uint kind);
/** An effect dz above the ground at the point. */
Vehicle *SpawnEffectVehicleAboveGround(int x, int y, int dz, uint kind);
void EffectVehicleTick(Vehicle *v);
/** Whether a loaded effect's kind and animation state are ones its tick procedure knows. */
bool IsValidLoadedEffect(const Vehicle *v);

#endif /* VEHICLE_EFFECTVEHICLE_H */

/**
 * @file newbsx_vehicle.h Vehicles drawn and asked through extension files: the group of an engine for a vehicle,
 * its pictures, rotors, callbacks, random triggers and the variables its groups read.
 */
#ifndef NEWBSX_NEWBSX_VEHICLE_H
#define NEWBSX_NEWBSX_VEHICLE_H

#include "core/stdafx.h"

struct SpriteGroup;
struct SpriteGroupResolver;
struct Vehicle;

/** The global cargo number of a vehicle's cargo slot in this climate (29 for a slot without one). */
uint8 GetVehicleGlobalCargo(const Vehicle *v);
/** The first override of the engine naming the front engine, for that cargo or for any (29); null when none. */
const SpriteGroup *FindWagonOverrideGroup(uint engine, uint cargo, uint front_engine);
/** The engine's group for the vehicle: an override by front engine, its cargo's group, else its default group. */
const SpriteGroup *GetVehicleSpriteGroup(uint engine, const Vehicle *v);
/** The extension picture of the vehicle (or of the engine in a list) in a direction; 0 for none. */
uint32 ResolveVehicleSprite(uint engine, const Vehicle *v, uint direction);
/** The rotor picture of a helicopter engine; 0 without an override. */
uint32 GetRotorOverrideSprite(uint engine, const Vehicle *v, bool info_view);
/** As RunVehicleCallback, with the parent vehicle the caller names. */
uint16 RunVehicleCallbackWithParent(uint16 callback, uint32 param1, uint32 param2, uint engine, const Vehicle *v, const Vehicle *parent);
/** Fires a random trigger on the vehicle with the bits of the first or the given ones, and on along its chain. */
void DoTriggerVehicle(Vehicle *v, uint trigger, uint8 base_random_bits, bool first);
/** 0 when the vehicle's file lets it start or stop (answers 0xFFFF and 0xFF), else the file's reason to show. */
uint16 GetVehicleStartStopRefusal(const Vehicle *v);
/** The capacity the engine's file gives the vehicle when it carries the cargo (and subtype); 0xFFFF when the engine
 * does not ask its file or the file does not answer. */
uint16 GetRefitCapacityCallback(Vehicle *v, uint8 cargo, uint8 variant);
/** A resolver for the engine and vehicle (with its parent) on the caller's stack. */
void InitVehicleResolver(SpriteGroupResolver *object, uint engine, const Vehicle *v, const Vehicle *parent);
/** The variables of a vehicle's groups, read for the vehicle the resolver's scope names. */
uint32 ReadVehicleVariable(const SpriteGroupResolver *object, uint8 variable, uint8 parameter, bool *available);

#endif /* NEWBSX_NEWBSX_VEHICLE_H */

/** @file aircraft.h Aircraft: what other modules ask of them. */
#ifndef VEHICLE_AIRCRAFT_H
#define VEHICLE_AIRCRAFT_H

#include "core/map.h"

struct Vehicle;
struct Station;
struct AirportFTAClass;

/** Subtypes of the records of an aircraft chain; only the first two are aircraft proper. */
static constexpr uint8 AIRCRAFT_HELI = 0;
static constexpr uint8 AIRCRAFT_PLANE = 2;
static constexpr uint8 AIRCRAFT_SHADOW = 4; ///< drawn as the shadow; carries the mail
static constexpr uint8 AIRCRAFT_ROTOR = 6;  ///< a helicopter's rotor: speed is its speed, state its phase

/** The capacity of an aircraft engine for a cargo (0-11) without an extension's answer. */
uint AircraftDefaultCargoCapacity(uint cargo, uint engine);
/** The height an aircraft cruises at, by its top speed. */
uint AircraftCruiseHeight(const Vehicle *v);
/** Draws an engine as the purchase and renewal lists show it, a helicopter with its rotor. */
void DrawAircraftEngineSprite(int x, int y, uint engine, uint32 palette);
/** True when the tile is an airport tile that shows a hangar. */
bool IsHangarTile(TileIndex tile);
/** True when the aircraft stands (invisible) in a hangar. */
bool IsAircraftInHangar(const Vehicle *v);
/** True when the aircraft stands stopped in a hangar. */
bool IsAircraftInHangarStopped(const Vehicle *v);
/** True for the aircraft proper of a chain (a helicopter or a plane), not its shadow or rotor. */
bool IsAircraftProper(const Vehicle *v);

/** The airport definition of a station in use with an airport part, or null. */
const AirportFTAClass *GetStationAirport(const Station *st);
/** Removes an aircraft with its shadow and rotor. */
void DeleteAircraftChain(Vehicle *v);

/* Movement through the airports. */
/** Puts the aircraft at a point and height, its shadow on the ground below and its rotor on top. */
void PlaceAircraft(Vehicle *v, int32 x, int32 y, uint z);
/** The aircraft joins the airport of its current station or depot order at the entry point. */
void HeadForTargetAirport(Vehicle *v);
/** Aircraft and shadow (and rotor) come out of the hangar, serviced, ready to taxi. */
void RollAircraftOutOfHangar(Vehicle *v);
/** Sets the aircraft crashed: explosion, lost cargo, news; the wreck goes later. */
void WreckAircraft(Vehicle *v);
/** A station got an airport: the aircraft heading for it join its machine. */
void UpdateAirplanesOnNewStation(const Station *st);

/* Savegames. */
/** Games before the oil rig had its own type stored it as type 5. */
void RenumberOilrigAirportType();
/** Games before airports kept blocks and aircraft states: blocks cleared, aircraft put in hangars or in the air. */
void ResetAirportsAndAircraftAfterLoad();
/** After a load (stations checked): null when every aircraft has a known state and positions on its airport, else the reason. */
const char *CheckLoadedAircraft();

#endif /* VEHICLE_AIRCRAFT_H */

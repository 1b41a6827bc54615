/** @file disaster.h Disasters: the countdown, the eight kinds of calamity and the vehicles that play them out. */
#ifndef VEHICLE_DISASTER_H
#define VEHICLE_DISASTER_H

#include "core/map.h"

struct Vehicle;
struct Industry;

enum CalamityKind : uint8 {
	CALAMITY_AIRPORT_CRASH = 0,
	CALAMITY_ROAD_HUNTER = 1,
	CALAMITY_AIR_RAID = 2,
	CALAMITY_HELICOPTER_RAID = 3,
	CALAMITY_RAIL_LANDER = 4,
	CALAMITY_SMALL_ROAMER = 5,
	CALAMITY_LARGE_ROAMER = 6,
	CALAMITY_GROUND_COLLAPSE = 7,
	CALAMITY_KIND_COUNT = 8,
};

/** The records' `subtype`. */
enum CalamitySubtype : uint8 {
	CALSUB_CRASHER = 0,
	CALSUB_CRASHER_SHADOW = 1,
	CALSUB_HUNTER = 2,
	CALSUB_HUNTER_SHADOW = 3,
	CALSUB_RAID_PLANE = 4,
	CALSUB_RAID_PLANE_SHADOW = 5,
	CALSUB_RAID_HELICOPTER = 6,
	CALSUB_RAID_HELICOPTER_SHADOW = 7,
	CALSUB_RAID_ROTOR = 8,
	CALSUB_LANDER = 9,
	CALSUB_LANDER_SHADOW = 10,
	CALSUB_INTERCEPTOR = 11,
	CALSUB_INTERCEPTOR_SHADOW = 12,
	CALSUB_SMALL_ROAMER = 13,
	CALSUB_LARGE_ROAMER = 14,
};

/** Days until the next disaster. */
extern uint16 _days_to_next_disaster;

void StartDisasterTimer();
uint16 PickNextDisasterDelay();
void RunDisasterCountdownDaily();
/** Whether the year lies in the window in which the kind may strike. */
bool IsDisasterKindInSeason(uint kind, int32 year);
/** Runs the start procedure of a kind at once; false when it found nothing to strike (or no free slot) and made nothing. */
bool StartDisasterOfKind(uint kind);

void TickCalamityVehicle(Vehicle *v);
void OnNewDay_Disaster(Vehicle *v);

void SetUpCalamityVehicle(Vehicle *v, int32 x, int32 y, uint8 z, uint8 facing, uint8 subtype);
void PlaceCalamityVehicle(Vehicle *v, int32 x, int32 y, uint8 z);
void RefreshCalamityImage(Vehicle *v);
void RemoveCalamity(Vehicle *v);
void WreckTileByCalamity(TileIndex tile);
void KnockDownIndustryTiles(const Industry *industry);

#endif /* VEHICLE_DISASTER_H */

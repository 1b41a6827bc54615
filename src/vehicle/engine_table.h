/** @file engine_table.h The built-in engine tables: every engine slot's model as the game ships it. */
#ifndef VEHICLE_ENGINE_TABLE_H
#define VEHICLE_ENGINE_TABLE_H

#include "vehicle/engine.h"

extern const std::array<EngineBaseInfo, NUM_ENGINES> _orig_engine_info;
extern const std::array<RailVehicleInfo, NUM_TRAIN_ENGINES> _orig_rail_vehicle_info;
extern const std::array<RoadVehicleInfo, NUM_ROAD_ENGINES> _orig_road_vehicle_info;
extern const std::array<ShipVehicleInfo, NUM_SHIP_ENGINES> _orig_ship_vehicle_info;
extern const std::array<AircraftVehicleInfo, NUM_AIRCRAFT_ENGINES> _orig_aircraft_vehicle_info;

#endif /* VEHICLE_ENGINE_TABLE_H */

/** @file vehicle_gui.h The vehicle lists, the vehicle view and details windows and their shared pieces. */
#ifndef GUI_VEHICLE_GUI_H
#define GUI_VEHICLE_GUI_H

#include "core/command.h"

struct GuiWindow;
struct Vehicle;

/** The number of a vehicle list window: company, list kind, vehicle type and the kind's parameter. */
constexpr uint32 VehicleListWindowNumber(Owner company, uint8 type, uint16 kind, uint16 param)
{
	return (((uint32)company | (uint32)type << 11) & 0x7FFFF) | kind | (uint32)param << 16;
}

/** Opens (or raises) a vehicle list: by shared order list (order not 0xFFFF), else depot, else station, else all. */
void ShowVehicleListWindowLocal(Owner company, uint8 type, uint16 station, uint16 order, uint16 depot);
void OpenSharedOrderVehicleList(const Vehicle *v, uint8 type);
void OpenDepotVehicleList(Owner company, uint8 type, TileIndex tile);
void DrawVehicleProfitMarker(const Vehicle *v, int x, int y);
/** The comparator of a list criterion (0-9), with the direction it reads; for sorting arrays of vehicle pointers. */
void SortVehicleList(const Vehicle **list, uint count, uint criterion, bool descending);

/* The vehicle view and details windows. */
void AfterDuplicateTrain(bool success, TileIndex tile, uint32 p1, uint32 p2);
void AfterDuplicateRoadVeh(bool success, TileIndex tile, uint32 p1, uint32 p2);
void AfterDuplicateShip(bool success, TileIndex tile, uint32 p1, uint32 p2);
void AfterDuplicateAircraft(bool success, TileIndex tile, uint32 p1, uint32 p2);
void OpenVehicleDetailsWindow(const Vehicle *v);
/** The status text a view shows for the vehicle, its parameters set; 0xFFFF none. */
uint16 GetVehicleStatusText(const Vehicle *v);
/** The service interval after a step of the details window's up (+) or down (-) button. */
int StepServiceInterval(int interval, int step, bool percent);

/* The orders window. */
void OpenOrdersWindow(const Vehicle *v);

/** The refit window of a vehicle (order 255) or of one of its depot orders (the order's index). */
void ShowVehicleRefitWindow(const Vehicle *v, uint8 order);
/** The engine replacement window of a vehicle type, opened afresh. */
void OpenEngineReplaceWindow(uint8 type);

#endif /* GUI_VEHICLE_GUI_H */

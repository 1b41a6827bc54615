/** @file depot_gui.h The depot window: the vehicles in one depot, bought, sold, started, cloned and assembled there. */
#ifndef GUI_DEPOT_GUI_H
#define GUI_DEPOT_GUI_H

#include "core/command.h"

struct GuiWindow;
struct Vehicle;

/**
 * A vehicle clicked in a depot window while a placement was in progress, for the window owning that placement to take
 * at its next frame; INVALID_VEHICLE (0xFFFF) when none. An index, so a vehicle gone meanwhile is noticed.
 */
extern uint16 _picked_vehicle;
/** The vehicle in _picked_vehicle when it is still in use and of the type; it is cleared either way. */
const Vehicle *TakePickedVehicle(uint8 type);

/** What a point of the depot matrix hits. */
enum DepotHit : int {
	DEPOT_HIT_NOTHING = 1,
	DEPOT_HIT_VEHICLE = 0, ///< select, drag or drop onto
	DEPOT_HIT_OPEN = -1,   ///< open the vehicle's window
	DEPOT_HIT_START_STOP = -2,
};
/**
 * Hit test of the depot matrix at a window-relative point. The vehicle (trains: the part) goes to *veh, for trains the
 * chain's head to *head; both null with DEPOT_HIT_VEHICLE on the empty row or past a train's last part (head set).
 */
int GetVehicleFromDepotWndPt(const GuiWindow *w, int x, int y, const Vehicle **veh, const Vehicle **head);
void MoveDraggedTrainPart(const Vehicle *wagon, uint16 moved, const Vehicle *head);
void CloneVehicleFromDepot(const Vehicle *v, const GuiWindow *w);
void AfterDuplicateAnyVehicle(bool success, TileIndex tile, uint32 p1, uint32 p2);

#endif /* GUI_DEPOT_GUI_H */

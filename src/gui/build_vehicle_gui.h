/** @file build_vehicle_gui.h The purchase windows of the four vehicle kinds and the purchase information of an engine. */
#ifndef GUI_BUILD_VEHICLE_GUI_H
#define GUI_BUILD_VEHICLE_GUI_H

#include "core/command.h"

struct GuiWindow;

/** Opens the purchase window of a vehicle type for a depot tile (0: browse only, nothing can be bought). */
void ShowBuildVehicleWindow(TileIndex tile, uint8 type);
void OpenTrainPurchaseWindow(TileIndex tile);
void OpenRoadVehPurchaseWindow(TileIndex tile);
void OpenShipPurchaseWindow(TileIndex tile);

/** The picture of an engine of a vehicle type as the lists show it, in the palette given (a sprite word's palette bits). */
void DrawEngineImageWithPalette(uint8 type, int x, int y, uint engine, uint32 palette);
/** The purchase information of an engine of any kind, lines 10 pixels apart. */
void DrawVehiclePurchaseInfo(int x, int y, int width, uint engine);
void DrawPurchaseFactsTrainEngine(int x, int y, int width, uint engine);
void DrawPurchaseFactsWagon(int x, int y, int width, uint engine);
void DrawPurchaseFactsRoadVeh(int x, int y, int width, uint engine);
void DrawPurchaseFactsShip(int x, int y, int width, uint engine);
void DrawPurchaseFactsAircraft(int x, int y, int width, uint engine);
/** The refit summary of an engine, wrapped to the width; its height (0 when drawn nothing). */
int DrawRefitCargoSummary(int x, int y, int width, uint engine);
/** The refit summary's text into a buffer of `size` bytes; false when the engine has fewer than two refit cargos. */
bool FormatRefitCargoSummary(char *buffer, size_t size, uint engine);

/** Costs shown in the windows: computed in 64 bits and clamped to what a money parameter holds. */
int32 ClampedCost(int64 cost);
/** The price and the yearly running cost (0 for wagons) that the purchase information shows for an engine. */
struct PurchaseCosts {
	int32 cost;
	int32 running;
};
PurchaseCosts GetPurchaseCosts(uint engine);
/** The list's engines in their drawing order (trains and aircraft), for the window of a depot tile. */
uint GetPurchaseListEngines(const GuiWindow *w, const uint16 **engines);

void AfterBuyRailEngine(bool success, TileIndex tile, uint32 p1, uint32 p2);
void AfterBuyRailWagon(bool success, TileIndex tile, uint32 p1, uint32 p2);
void AfterBuyRoadVeh(bool success, TileIndex tile, uint32 p1, uint32 p2);
void AfterBuyShip(bool success, TileIndex tile, uint32 p1, uint32 p2);
void AfterBuildAircraft(bool success, TileIndex tile, uint32 p1, uint32 p2);

#endif /* GUI_BUILD_VEHICLE_GUI_H */

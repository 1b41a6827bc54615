/** @file gui.h Services of the game windows that the core calls. */
#ifndef GUI_GUI_H
#define GUI_GUI_H

#include "core/stdafx.h"

// Stand-in: opens the yes/no query whose yes calls RequestGameExit(true).
void OpenQuitProgramQuery();
// Stand-in: the vehicle lists sort by their default order again.
void ResetVehicleListSorting();
// Stand-in: the town and industry directories drop their sorted lists.
void ClearDirectorySortBuffers();
void FreeDirectorySortBuffers();
// Stand-in: stores the seed for the next new game and requests the generation of a new random game.
void StartNewGameWithSeed(uint32 seed);

// Stand-in: the game windows will open and reset these.
void OpenFinalScoreWindow();
void OpenAccountsWindow(uint8 company);
void OpenCompanyWindow(uint8 company);
// Stand-in: every open vehicle list sorts its vehicles again.
void MarkVehicleListsForRebuild();
void ResetConstructionToolbarChoices();
void ResetRenewalWindowChoices();
void ResetRailMenuRailType();
// Stand-in: the offer window of a new engine model for the interactive company; opens nothing yet.
void OpenEngineOfferWindow(uint engine);

struct GuiWindow;
// Stand-in: opens the depot window of the depot on the tile for a vehicle type (0x10-0x13); no window exists yet.
GuiWindow *ShowDepotWindow(uint32 tile, uint8 vehicle_type);
struct Vehicle;
// Stand-in: the view windows of the four vehicle kinds (a train's for its front vehicle); none open yet.
void OpenTrainWindow(const Vehicle *v);
void OpenRoadVehWindow(const Vehicle *v);
void OpenShipWindow(const Vehicle *v);
void OpenAircraftWindow(const Vehicle *v);
// Stand-in: the town and station windows; none open yet.
void OpenTownWindow(uint16 town);
void OpenStationWindow(uint16 station);
// Stand-in: centres the small map window on what the main view shows.
void CenterMiniMapOnMainView();

#endif /* GUI_GUI_H */

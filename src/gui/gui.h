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
void ResetConstructionToolbarChoices();
void ResetRenewalWindowChoices();
void ResetRailMenuRailType();

struct GuiWindow;
// Stand-in: opens the depot window of the depot on the tile for a vehicle type (0x10-0x13); no window exists yet.
GuiWindow *ShowDepotWindow(uint32 tile, uint8 vehicle_type);

#endif /* GUI_GUI_H */

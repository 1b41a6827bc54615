/** @file gui.cpp Services of the game windows. */
#include "gui/gui.h"

// Stand-in: opens the yes/no query whose yes calls RequestGameExit(true).
void OpenQuitProgramQuery() {}
// Stand-in: the vehicle lists sort by their default order again.
void ResetVehicleListSorting() {}
// Stand-in: the town and industry directories drop their sorted lists.
void ClearDirectorySortBuffers() {}
void FreeDirectorySortBuffers() {}

// Stand-in: no game windows yet.
void OpenFinalScoreWindow() {}
void OpenAccountsWindow(uint8) {}
void ResetConstructionToolbarChoices() {}
void ResetRenewalWindowChoices() {}
void ResetRailMenuRailType() {}

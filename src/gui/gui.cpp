/** @file gui.cpp Services of the game windows. */
#include "gui/gui.h"

#include "core/game_frame.h"
#include "core/settings.h"

// Stand-in: the real one opens the yes/no query whose yes calls RequestGameExit(true). With no window to
// answer in, the request counts as confirmed, so that closing the game's window still ends the game.
void OpenQuitProgramQuery()
{
	RequestGameExit(true);
}
// Stand-in: the vehicle lists sort by their default order again.
void ResetVehicleListSorting() {}
// Stand-in: the town and industry directories drop their sorted lists.
void ClearDirectorySortBuffers() {}
void FreeDirectorySortBuffers() {}

// Stand-in: no game windows yet.
void OpenFinalScoreWindow() {}
void OpenAccountsWindow(uint8) {}
void OpenCompanyWindow(uint8) {}
void MarkVehicleListsForRebuild() {}
void ResetConstructionToolbarChoices() {}
void ResetRenewalWindowChoices() {}
void ResetRailMenuRailType() {}
GuiWindow *ShowDepotWindow(uint32, uint8) { return nullptr; }
void OpenEngineOfferWindow(uint) {}

// Stand-in: stores the seed for the next new game and requests the generation of a new random game.
void StartNewGameWithSeed(uint32 seed)
{
	_newgame_patch_settings.generation_seed = seed;
	ApplyNewGamePatches();
	_opt = _newgame_options;
	_opt_ptr = &_opt;
	_requested_mode_switch = _play_mode == PM_EDITOR ? SM_GENRANDLAND : SM_NEWGAME;
}

// Stand-in: the view windows of the four vehicle kinds; none open yet.
void OpenTrainWindow(const Vehicle *) {}
void OpenRoadVehWindow(const Vehicle *) {}
void OpenShipWindow(const Vehicle *) {}
void OpenAircraftWindow(const Vehicle *) {}
// Stand-in: the town and station windows; none open yet.
void OpenTownWindow(uint16) {}
void OpenStationWindow(uint16) {}
// Stand-in: there is no small map to centre yet.
void CenterMiniMapOnMainView() {}

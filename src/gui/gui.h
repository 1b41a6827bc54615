/** @file gui.h Services of the game windows that the core calls. */
#ifndef GUI_GUI_H
#define GUI_GUI_H

#include "core/stdafx.h"

/** Opens the yes/no query whose yes calls RequestGameExit(true). */
void OpenQuitProgramQuery();
/** The vehicle lists of every type sort by their default order again. */
void ResetVehicleListSorting();
/** The town and industry directories' sorted lists: out of date (a new game), or released (shut-down). */
void ClearDirectorySortBuffers();
void FreeDirectorySortBuffers();
/** Stores the seed for the next new game and requests the generation of a new random game. */
void StartNewGameWithSeed(uint32 seed);

/* What the core asks of the vehicle, station and small map windows. */
/** Every open vehicle list collects its vehicles again (and sorts them). */
void MarkVehicleListsForRebuild();
/** Every open vehicle list sorts its vehicles again. */
void MarkVehicleListsForResort();
/** The engine replacement windows start from their first rail type again (a new or loaded game). */
void ResetEngineRenewGuiDefaults();
/** Opens (or raises) the preview offer of a new engine model for the local company. */
void OpenEngineOfferWindow(uint engine);

struct GuiWindow;
/** Opens (or raises) the window of the depot on the tile for a vehicle type (0x10-0x13). */
GuiWindow *ShowDepotWindow(uint32 tile, uint8 vehicle_type);
struct Vehicle;
/** A sale ends a drag and drop in the depot window of the vehicle's tile. */
void AbortDepotVehicleDrag(Vehicle *v);
/** The view windows of the four vehicle kinds (a train's for its front vehicle). */
void OpenTrainWindow(const Vehicle *v);
void OpenRoadVehWindow(const Vehicle *v);
void OpenShipWindow(const Vehicle *v);
void OpenAircraftWindow(const Vehicle *v);
/** The view window of a vehicle of any of the four kinds. */
void OpenVehicleView(const Vehicle *v);
/** A vehicle took the place of another: the old one's view, orders, refit and details windows move over to it. */
void RetargetVehicleWindows(uint16 old_vehicle, uint16 new_vehicle);
/** The view of a town (its editor form in the scenario editor), raised when open. */
void OpenTownWindow(uint16 town);
/** The view of a station, raised when open. */
void OpenStationWindow(uint16 station);
/** Every open station list builds its list again, or sorts it again. */
void MarkStationListsForRebuild();
void MarkStationListsForResort();
/** Centres the small map window on what the main view shows. */
void CenterMiniMapOnMainView(GuiWindow *w);

/* The openers of the toolbars, menus and hotkeys. */
void OpenIndustryFundingWindow();
/** The directory of all towns (F5), raised when open. */
void OpenTownDirectoryWindow();
/** The small map (raised when open) and a new extra viewport. */
void OpenMiniMapWindow();
void OpenSecondViewportWindow();
void OpenIndustryList();
/** The window of one industry (raised when open), its view on the industry. */
void OpenIndustryWindow(uint industry);
/** Opens the subsidy window, or raises it when it is open. */
void OpenSubsidyOverview();
/** The station list of a company (0-7), raised when open. */
void OpenPlayerStationsWindow(uint8 company);
/** Vehicle type 0x10-0x13; station 0xFFFF for every vehicle of the company. */
void OpenCompanyVehicleList(uint8 company, uint16 station, uint8 vehicle_type);
/** The graphs, their key, the league table, the rating detail and the sign list, each raised when open. */
void OpenProfitGraph();
void OpenRevenueGraph();
void OpenCargoDeliveryGraph();
void OpenScoreHistoryGraph();
void OpenCompanyWorthGraph();
void OpenCargoRateGraph();
void OpenCompanyRankingWindow();
void OpenScoreDetailWindow();
void OpenGraphKeyWindow();
void OpenSignDirectory();
/** The settings dialogs; each closes the open one (they share a window class) and opens itself. */
void OpenGeneralOptionsWindow();
void OpenDifficultySettingsWindow();
void OpenPatchesSelectionWindow();
/** The query to abandon the game (or leave the editor). */
void OpenLeaveGameQuery();
/** The title screen's menu. */
void OpenTitleMenu();

/**
 * A pair of 10 x 10 arrow buttons at (x, y + 1) and (x + 10, y + 1) in the colour ramp; pressed 1 lowers the left one,
 * 2 the right one; a side that cannot be clicked is shaded over.
 */
void DrawLeftRightButtons(int x, int y, uint colour, uint pressed, bool left_clickable, bool right_clickable);

/**
 * The rename query of a window's town, station or the like: its current name (string id `current`, parameter 0 =
 * `index`) to edit in 31 bytes and `max_width` pixels; the typed name comes back to the window as WEV_TEXT_ENTERED.
 */
void ShowRenameQuery(const GuiWindow *w, uint32 index, uint16 current, uint16 caption, uint max_width);
/** A name typed into a rename query goes to the naming command (`command_word`, p1 `index`); an empty one changes nothing. */
void SendTypedName(const char *text, uint32 index, uint32 command_word);

/** Draws the small company icon in the company's colour. */
void DrawCompanyIcon(uint8 company, int x, int y);

/** One palette index per cargo slot: the squares of the payment-rates graph and the station list's cargo buttons. */
extern const uint8 _cargo_colours[12];

/** The world-generation windows: the random map's, the heightmap's (after a heightmap was chosen), the editor's
 * create-scenario window and the progress window of a running generation. */
void OpenGenWorldRandomWindow();
void OpenGenWorldHeightmapWindow();
void OpenScenarioSetupWindow();
void OpenGenWorldProgressWindow();

struct GuiEvent;
struct NewsEntry;
/* The news of a new vehicle model (the engine is the item's data a), one procedure pair per vehicle kind. Each
 * draw procedure paints the news frame and the model's name wrapped and centred at (215, 76); each text procedure
 * returns the model's name with its parameters set. */
void DrawNewTrainNews(GuiWindow *w, GuiEvent *e);
void DrawNewRoadVehNews(GuiWindow *w, GuiEvent *e);
void DrawNewShipNews(GuiWindow *w, GuiEvent *e);
void DrawNewAircraftNews(GuiWindow *w, GuiEvent *e);
uint16 GetNewTrainNewsText(const NewsEntry *item);
uint16 GetNewRoadVehNewsText(const NewsEntry *item);
uint16 GetNewShipNewsText(const NewsEntry *item);
uint16 GetNewAircraftNewsText(const NewsEntry *item);

/* The company windows. */
#include "gui/company_gui.h"

/* The construction toolbars, which the menus and hotkeys open. */
#include "gui/airport_gui.h"
#include "gui/dock_gui.h"
#include "gui/rail_gui.h"
#include "gui/road_gui.h"
#include "gui/terraform_gui.h"

#endif /* GUI_GUI_H */

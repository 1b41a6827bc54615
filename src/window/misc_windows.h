/** @file misc_windows.h Land information, cheat, tree planting and about windows; the catchment's acceptance text. */
#ifndef WINDOW_MISC_WINDOWS_H
#define WINDOW_MISC_WINDOWS_H

#include "core/map.h"

struct GuiWindow;
struct GuiEvent;
struct WindowTemplate;

/** The lines of the land information: description, owner, clearing cost, location, authority, acceptance, build date. */
static constexpr uint LAND_INFO_LINES = 7;
extern char _landinfo_lines[LAND_INFO_LINES][512];
extern const WindowTemplate _land_info_template;
/** The land-information window of a tile (the click procedure of the land-information tool). */
void ShowLandInfo(TileIndex tile);
void LandInfoWndProc(GuiWindow *w, GuiEvent *e);

static constexpr uint CHEAT_ROWS = 9;
extern const WindowTemplate _cheat_template;
void ShowCheatWindow();
void CheatWndProc(GuiWindow *w, GuiEvent *e);
/** From the requested company, the next active one in the direction (at most eight steps); the interactive one when none. */
int32 CheatChangePlayer(int32 value, int32 direction);
/** The climate -1 wraps to 3 and 4 to 0; the graphics of the climate are loaded. */
int32 CheatChangeClimate(int32 value);
/** The same day a year earlier or later (29 February becoming 28), within year 0 to the last year. */
void CheatChangeYear(int32 direction);

/** The tree type the planting tool plants, 0xFF a random one. */
extern uint8 _tree_to_plant;
extern const WindowTemplate _tree_game_template;
extern const WindowTemplate _tree_editor_template;
/** The tree planting window: the game's form, or the editor's in the scenario editor. */
void OpenTreePlantingWindow();
void TreePlantingWndProc(GuiWindow *w, GuiEvent *e);

/** Per-class data of the about window. */
struct AboutWindowData {
	int32 scroll; ///< y of the first credits line
	uint32 counter;
};
extern const WindowTemplate _about_template;
void ShowAboutWindow();
void AboutWndProc(GuiWindow *w, GuiEvent *e);

/** Appends to the text the names of the cargos whose bits are set, separated by ", ", or "Nothing" when none is. */
void AppendCargoNameList(char *text, const char *last, uint32 cargos);
/**
 * Draws what the highlighted area grown by the radius accepts of the cargos in the mask, wrapped to 144 pixels.
 * @return The height drawn; 0 when the selection lies off the map.
 */
int ShowCatchmentAcceptance(int x, int y, int radius, uint32 mask);
/** Redraws the window when the tile selection changed since the last call. */
void RedrawOnSelectionChange(GuiWindow *w);

#endif /* WINDOW_MISC_WINDOWS_H */

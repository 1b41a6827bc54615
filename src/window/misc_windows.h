/** @file misc_windows.h Land information, cheat, tree planting and about windows. */
#ifndef WINDOW_MISC_WINDOWS_H
#define WINDOW_MISC_WINDOWS_H

#include "core/map.h"

// Stand-in: these windows are not built yet; each reports itself to _standin_opener_hook.
/** The land-information window of a tile (the click procedure of the land-information tool). */
void ShowLandInfo(TileIndex tile);
void ShowCheatWindow();
void ShowAboutWindow();
/** The tree planting window: the game's form, or the editor's in the scenario editor. */
void OpenTreePlantingWindow();

#endif /* WINDOW_MISC_WINDOWS_H */

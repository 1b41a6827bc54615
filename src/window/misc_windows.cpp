/** @file misc_windows.cpp Land information, cheat, tree planting and about windows. */
#include "window/misc_windows.h"

#include "gui/gui.h"

static void Reached(const char *name)
{
	if (_standin_opener_hook != nullptr) _standin_opener_hook(name);
}

// Stand-in: none of these windows exists yet.
void ShowLandInfo(TileIndex)
{
	Reached("ShowLandInfo");
}
void ShowCheatWindow()
{
	Reached("ShowCheatWindow");
}
void ShowAboutWindow()
{
	Reached("ShowAboutWindow");
}
void OpenTreePlantingWindow()
{
	Reached("OpenTreePlantingWindow");
}

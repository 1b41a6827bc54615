/** @file scenedit_gui.cpp The scenario editor's tool windows. */
#include "window/scenedit_gui.h"

#include "gui/gui.h"

static void Reached(const char *name)
{
	if (_standin_opener_hook != nullptr) _standin_opener_hook(name);
}

// Stand-in: the editor's tool windows are not built yet.
void OpenScenEditLandGenWindow()
{
	Reached("OpenScenEditLandGenWindow");
}
void OpenScenEditTownGenWindow()
{
	Reached("OpenScenEditTownGenWindow");
}
void OpenScenEditIndustryWindow()
{
	Reached("OpenScenEditIndustryWindow");
}

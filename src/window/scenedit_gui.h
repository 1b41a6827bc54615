/** @file scenedit_gui.h The scenario editor's tool windows: land generation, towns and industries. */
#ifndef WINDOW_SCENEDIT_GUI_H
#define WINDOW_SCENEDIT_GUI_H

#include "core/stdafx.h"

// Stand-in: the editor's tool windows are not built yet; each opener reports itself to _standin_opener_hook.
void OpenScenEditLandGenWindow();
void OpenScenEditTownGenWindow();
/** The industry placement window of the climate. */
void OpenScenEditIndustryWindow();

#endif /* WINDOW_SCENEDIT_GUI_H */

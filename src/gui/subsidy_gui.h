/** @file subsidy_gui.h The subsidy window. */
#ifndef GUI_SUBSIDY_GUI_H
#define GUI_SUBSIDY_GUI_H

#include "core/stdafx.h"

/** The subsidy slot whose line lies at the window-relative y of the panel, -1 for the headings and empty space. */
int SubsidyAtPanelY(int y);

#endif /* GUI_SUBSIDY_GUI_H */

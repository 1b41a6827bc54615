/** @file industry_gui.cpp The industry windows: the directory, the window of one industry and the fund window. */
#include "economy/industry.h"
#include "gui/gui.h"

void OpenIndustryWindow(uint) {}

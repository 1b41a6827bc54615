/** @file misc_gui.h Error box, cost estimate and floating cost texts. */
#ifndef WINDOW_MISC_GUI_H
#define WINDOW_MISC_GUI_H

#include "core/stdafx.h"

// Stand-in: the error box window will show these; until then each call is only recorded.
void ShowErrorBox(uint16 message, uint16 heading, int x, int y);
void ReportCommandEstimate(int32 cost, int x, int y);
void ShowFloatingCostText(int32 cost, int x, int y, int z);

extern uint _error_box_count;
extern uint16 _error_box_last_message;

/** What the stand-ins above last received besides the message, and how often they were called. */
struct MessageBoxRecord {
	uint16 heading;
	int x, y;
	uint estimates;
	int32 estimate;
	uint cost_texts;
	int32 cost;
};
extern MessageBoxRecord _message_box_record;

// Stand-in: shows the tooltip window with a string and its parameters; string 0 only closes an open tooltip.
void ShowTooltipWindow(uint16 string, uint count, const uint32 *params);

#endif /* WINDOW_MISC_GUI_H */

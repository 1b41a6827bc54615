/** @file misc_gui.cpp Error box, cost estimate and floating cost texts. */
#include "window/misc_gui.h"

// Stand-in: record the requests; the error box window will show them.
uint _error_box_count = 0;
uint16 _error_box_last_message = 0;
MessageBoxRecord _message_box_record;

void ShowErrorBox(uint16 message, uint16 heading, int x, int y)
{
	_error_box_count++;
	_error_box_last_message = message;
	_message_box_record.heading = heading;
	_message_box_record.x = x;
	_message_box_record.y = y;
}

void ReportCommandEstimate(int32 cost, int, int)
{
	_message_box_record.estimates++;
	_message_box_record.estimate = cost;
}

void ShowFloatingCostText(int32 cost, int, int, int)
{
	_message_box_record.cost_texts++;
	_message_box_record.cost = cost;
}

// Stand-in: no tooltip window yet; the request is dropped.
void ShowTooltipWindow(uint16, uint, const uint32 *) {}

/** @file station_gui.h The station list of a company and the view of one station. */
#ifndef GUI_STATION_GUI_H
#define GUI_STATION_GUI_H

#include "core/stdafx.h"

struct Station;

/** The filters every station list shares: facility bits of the station record, and the cargo slots (bit 12: the
 * stations where nothing waits). */
extern uint8 _station_list_facility_filter;
extern uint16 _station_list_cargo_filter;
/** The sort that new station lists start with: the last one chosen in any. */
struct StationListSort {
	uint8 descending;
	uint8 criterion;
};
extern StationListSort _station_list_sort;

/** Whether a station passes both filters. */
bool StationPassesListFilters(const Station *st);
/** Sorts by one of the four criteria (0 name, 1 facilities, 2 value of the waiting cargo, 3 best rating). */
void SortStationList(const Station **list, uint count, uint criterion, bool descending);

/** The parts of a list row's cargo cell: the waiting amount as a bar 7 pixels high, and the rating as a line. */
void DrawStationCargoBar(int x, int y, uint cargo, uint amount);
void DrawStationRatingLine(int x, int y, uint rating);

#endif /* GUI_STATION_GUI_H */

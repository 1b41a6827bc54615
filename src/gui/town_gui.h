/** @file town_gui.h The town windows: the directory, the view of one town and its local authority. */
#ifndef GUI_TOWN_GUI_H
#define GUI_TOWN_GUI_H

#include "strings/strings.h"

/** The word for a company's rating in a town (Dreadful ... Superb). */
StringId GetTownRatingString(int rating);
/** The directory's sorted list is out of date (a new game or a load); its memory stays for the next sort. */
void ClearTownDirectorySortList();
/** Releases the directory's sorted list, at shut-down. */
void FreeTownDirectorySortList();

#endif /* GUI_TOWN_GUI_H */

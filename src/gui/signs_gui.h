/** @file signs_gui.h The list of the map's signs. */
#ifndef GUI_SIGNS_GUI_H
#define GUI_SIGNS_GUI_H

#include "core/stdafx.h"

struct Sign;

/** The signs in use, sorted by their texts when the sign code flagged a change; their number. */
uint SortSignList(const Sign *const **list);
/** For a new world: the list is out of date. */
void ClearSignDirectoryList();
void FreeSignDirectoryList();

#endif /* GUI_SIGNS_GUI_H */

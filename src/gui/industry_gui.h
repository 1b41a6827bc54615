/** @file industry_gui.h The industry windows' services for tests and the directory's sort order. */
#ifndef GUI_INDUSTRY_GUI_H
#define GUI_INDUSTRY_GUI_H

#include "core/stdafx.h"

struct Industry;

/** The directory's order: criterion (0 name, 1 type, 2 production, 3 share carried) x 2, + 1 descending. */
extern uint8 _industry_list_order;

/** The directory's comparison of two `const Industry *` entries under the current order. */
int GeneralIndustrySorter(const void *a, const void *b);
/** Industries in the directory's sorted list, as last built. */
uint GetIndustryDirectoryLength();
const Industry *GetIndustryDirectoryEntry(uint row);
/** The directory's list is built again on its next drawing. */
void ClearIndustrySortBuffer();
void FreeIndustrySortBuffer();

/** Whether the industry window may change the industry's production here and now. */
bool IsProductionEditable(const Industry *i);
/** The typed production: the rate that gives it, within 1..255; false for text that is no number. */
bool ParseProductionEntry(const char *text, uint8 *rate);

/** The fund window's list of types for the climate in force and the raw-material setting (0..7). */
uint FundListTemplate();
/** The type on a row of a fund list, 255 beyond it. */
uint FundListType(uint tmpl, uint row);

#endif /* GUI_INDUSTRY_GUI_H */

/** @file engine_list.h Growable lists of engine numbers that the purchase windows fill, sort and draw. */
#ifndef GUI_ENGINE_LIST_H
#define GUI_ENGINE_LIST_H

#include "core/stdafx.h"

using EngineID = uint16;

/**
 * One pointer to the first engine of a growable blob, kept in a window's per-class data. An empty list points at the
 * blob's shared empty header and owns nothing; the window that made a list releases it when it closes.
 */
using EngineIdList = EngineID *;

/** Orders two engines (pointers to EngineID): negative, zero or positive. */
using EngineListComparator = int(const void *a, const void *b);

void EngList_Init(EngineIdList *el);
void EngList_Release(EngineIdList *el);
void EngList_Clear(EngineIdList *el);
void EngList_Append(EngineIdList *el, EngineID engine);
uint EngList_Length(const EngineIdList *el);
EngineID *EngList_Items(EngineIdList *el);
void EngList_SortAll(EngineIdList *el, EngineListComparator *compare);
/** Sorts the engines [begin, begin + num_items); the range must lie within the list. */
void EngList_SortPartial(EngineIdList *el, EngineListComparator *compare, uint begin, uint num_items);
/** The list's storage in bytes (0 while it owns none). */
uint EngList_Capacity(const EngineIdList *el);

#endif /* GUI_ENGINE_LIST_H */

/** @file fios.cpp File lists. */
#include "core/fios.h"

// Stand-in: the file lists own their sort order.
uint8 _savegame_sort_order;

/** @file fios.h File lists of savegames, scenarios and heightmaps. */
#ifndef CORE_FIOS_H
#define CORE_FIOS_H

#include "core/stdafx.h"

/** Sort order of the file dialog. */
// Stand-in: the file lists own their sort order.
extern uint8 _savegame_sort_order;

#endif /* CORE_FIOS_H */

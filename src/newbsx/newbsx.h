/** @file newbsx.h The graphics-extension loader. */
#ifndef NEWBSX_NEWBSX_H
#define NEWBSX_NEWBSX_H

#include "core/stdafx.h"

void LoadAllBSXFiles(uint32 first_free_id, uint file_index);

#endif /* NEWBSX_NEWBSX_H */

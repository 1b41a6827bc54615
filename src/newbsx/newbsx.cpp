/** @file newbsx.cpp The graphics-extension loader. */
#include "newbsx/newbsx.h"

// Stand-in: the real one loads the active extension files from the given sprite id and file slot on.
void LoadAllBSXFiles(uint32, uint) {}

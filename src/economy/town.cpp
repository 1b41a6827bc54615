/** @file town.cpp Towns. */
#include "economy/town.h"

// Stand-in: the town pool is empty until towns exist.
Town *GetTown(uint) { return nullptr; }
uint GetTownPoolSize() { return 0; }

/** @file station.cpp Stations. */
#include "world/station.h"

// Stand-in: the station pool is empty until stations exist.
Station *GetStation(uint) { return nullptr; }
uint GetStationPoolSize() { return 0; }

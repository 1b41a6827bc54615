/** @file waypoint.cpp Rail waypoints. */
#include "world/waypoint.h"

// Stand-in: the waypoint pool is empty until waypoints exist.
Waypoint *GetWaypoint(uint) { return nullptr; }
uint GetWaypointPoolSize() { return 0; }

/** @file depot.cpp Depots. */
#include "core/command.h"
#include "world/depot.h"

// Stand-in: this module is not built yet; its commands fail plainly and its tiles do nothing.
void ResetDepots() {}

/** @file elrail.h Electrified rail. */
#ifndef WORLD_ELRAIL_H
#define WORLD_ELRAIL_H

#include "core/stdafx.h"

// Stand-in: switches electrified rail on or off for every company.
void ApplyElrailSetting(bool disable);

#endif /* WORLD_ELRAIL_H */

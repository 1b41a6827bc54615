/** @file genworld.h World-generation driver. */
#ifndef WORLDGEN_GENWORLD_H
#define WORLDGEN_GENWORLD_H

#include "core/stdafx.h"

bool IsWorldGenRunningInThread();
bool IsWorldGenPaintPending();
void SetWorldGenPaintPending(bool pending);

#endif /* WORLDGEN_GENWORLD_H */

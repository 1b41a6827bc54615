/** @file highscore.h High scores. */
#ifndef CORE_HIGHSCORE_H
#define CORE_HIGHSCORE_H

#include "core/stdafx.h"

// Stand-in: reads and writes hs.dat.
void LoadHighScores();
void SaveHighScores();

#endif /* CORE_HIGHSCORE_H */

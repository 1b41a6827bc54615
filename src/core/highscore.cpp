/** @file highscore.cpp High scores. */
#include "core/highscore.h"

// Stand-in: reads and writes hs.dat.
void LoadHighScores() {}
void SaveHighScores() {}

/** @file highscore.h The high-score tables per difficulty level and their file hs.dat. */
#ifndef CORE_HIGHSCORE_H
#define CORE_HIGHSCORE_H

#include "core/stdafx.h"

struct PlayerRecord;

static constexpr uint HIGHSCORE_NAME_SIZE = 100;
static constexpr uint HIGHSCORE_TABLES = 5; ///< 0-3 by difficulty level, 4 the running game's companies
static constexpr uint HIGHSCORE_PERSISTENT_TABLES = 4;
static constexpr uint HIGHSCORE_ENTRIES = 5;

struct HighScore {
	char name[HIGHSCORE_NAME_SIZE]; ///< UTF-8, always terminated
	uint16 title;
	uint16 score;
};

extern HighScore _highscore_table[HIGHSCORE_TABLES][HIGHSCORE_ENTRIES];

uint16 PerformanceTitleForScore(uint score);

/** Clears all tables and reads hs.dat when it exists. */
void LoadHighScores();
void SaveHighScores();
/** The same for a given file; a missing, short or corrupt file leaves what was read so far, never more. */
void LoadHighScoresFromFile(const char *path);
void SaveHighScoresToFile(const char *path);
/** Reads the persistent tables from the bytes of a hs.dat file. */
void ReadHighScoreData(const uint8 *data, size_t length);

/** Enters the company in the table of the running difficulty level: its rank 0-4, or -1. */
int InsertHighScore(const PlayerRecord *p);
/** Fills table 4 with the running game's companies: the rank of the interactive one, or -1. */
int8 BuildAllCompaniesHighScores();

#endif /* CORE_HIGHSCORE_H */

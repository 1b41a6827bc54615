/** @file highscore.cpp The high-score tables and hs.dat. */
#include "core/highscore.h"

#include "core/game_main.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "strings/strings.h"
#include "table/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// Ranks companies by performance score and keeps the results as ready-made text, so an entry needs
// nothing from its company afterwards. The first four tables go to and from a file as
// variable-length records in table order, while the last is rebuilt from the running game and not
// written. Titles are not stored in the file but derived again from the score on reading. Loading
// wipes all five tables first, so it has to come before any result is entered.
HighScore _highscore_table[HIGHSCORE_TABLES][HIGHSCORE_ENTRIES];

static constexpr uint16 STR_HIGHSCORE_NAME = STR_023D_HIGH_SCORE_ENTRY_NAME;
static constexpr uint16 _performance_titles[16] = {
    STR_0236_CLERK,
    STR_0236_CLERK,
    STR_0236_CLERK,
    STR_0236_CLERK,
    STR_0236_CLERK,
    STR_0237_DISPATCHER,
    STR_0237_DISPATCHER,
    STR_0238_LINE_MANAGER,
    STR_0238_LINE_MANAGER,
    STR_0239_OPERATIONS_CHIEF,
    STR_0239_OPERATIONS_CHIEF,
    STR_023A_MANAGING_DIRECTOR,
    STR_023A_MANAGING_DIRECTOR,
    STR_023B_CHAIRPERSON,
    STR_023B_CHAIRPERSON,
    STR_023C_TRANSPORT_MAGNATE,
};

// Each title step spans 64 points: 319 >> 6 is 4, still a clerk, while 320 >> 6 is 5, a
// dispatcher. From 960 up the index stays at 15, which also covers unclamped scores read from a
// file.
uint16 PerformanceTitleForScore(uint score)
{
	return _performance_titles[std::min(score >> 6, 15u)];
}

static uint16 GetCompanyScore(const PlayerRecord *p)
{
	/* A savegame may hold any score; the table and its titles know only 0-1000. */
	return (uint16)std::clamp<int32>(p->economy_history[0].performance_score, 0, 1000);
}

static void FillHighScoreEntry(HighScore *hs, const PlayerRecord *p)
{
	// The four parameters must be set before GetString, which formats the name from them.
	SetDParam(0, p->president_name_string);
	SetDParam(1, p->president_name_number);
	SetDParam(2, p->name_string);
	SetDParam(3, p->name_number);
	GetString(hs->name, STR_HIGHSCORE_NAME, hs->name + sizeof(hs->name) - 1);
	hs->score = GetCompanyScore(p);
	hs->title = PerformanceTitleForScore(hs->score);
}

int InsertHighScore(const PlayerRecord *p)
{
	if (AnyCheatEverUsed()) return -1;
	/* The level comes from the options in force, which a savegame may have filled with anything. */
	uint level = _opt_ptr->diff_level;
	if (level >= HIGHSCORE_PERSISTENT_TABLES) return -1;

	HighScore *table = _highscore_table[level];
	uint16 score = GetCompanyScore(p);
	for (uint r = 0; r < HIGHSCORE_ENTRIES; r++) {
		// Only a strictly higher score keeps its place, so a tie puts the newcomer above the older
		// entry. With scores 900, 700, 500 a new 700 gets rank 1.
		if (table[r].score > score) continue;
		// Moves the lower entries down one and drops the last; at r = 4 the size is 0 and the
		// entry is simply overwritten.
		memmove(&table[r + 1], &table[r], sizeof(HighScore) * (HIGHSCORE_ENTRIES - 1 - r));
		FillHighScoreEntry(&table[r], p);
		return (int)r;
	}
	return -1;
}

int8 BuildAllCompaniesHighScores()
{
	std::vector<const PlayerRecord *> list;
	for (const PlayerRecord &p : _players) {
		if (p.active) list.push_back(&p);
	}
	std::sort(list.begin(), list.end(),
	          [](const PlayerRecord *a, const PlayerRecord *b) { return GetCompanyScore(a) > GetCompanyScore(b); });

	HighScore *table = _highscore_table[HIGHSCORE_PERSISTENT_TABLES];
	memset(table, 0, sizeof(HighScore) * HIGHSCORE_ENTRIES);
	// Stays -1 when the interactive company is inactive or falls outside the first five.
	int8 rank = -1;
	for (uint i = 0; i < list.size() && i < HIGHSCORE_ENTRIES; i++) {
		FillHighScoreEntry(&table[i], list[i]);
		if (list[i]->index == _interactive_player) rank = (int8)i;
	}
	return rank;
}

void ReadHighScoreData(const uint8 *data, size_t length)
{
	const uint8 *end = data + length;
	for (uint t = 0; t < HIGHSCORE_PERSISTENT_TABLES; t++) {
		for (uint r = 0; r < HIGHSCORE_ENTRIES; r++) {
			HighScore *hs = &_highscore_table[t][r];
			if (data >= end) return;
			size_t len = *data++;
			// The name and its four trailing bytes must all be present, otherwise reading stops
			// before this entry is touched.
			if ((size_t)(end - data) < len + 4) return;
			/* The length byte may claim up to 255 bytes: keep what fits with its terminator. */
			size_t keep = std::min<size_t>(len, HIGHSCORE_NAME_SIZE - 1);
			/* A name cut short ends between characters, not inside one. */
			if (keep < len) {
				// data[keep] is the first byte dropped. If a two-byte character sits at 98 and 99,
				// byte 99 is a continuation byte, so keep falls from 99 to 98 and the whole
				// character goes.
				while (keep > 0 && (data[keep] & 0xC0) == 0x80)
					keep--;
			}
			memset(hs->name, 0, sizeof(hs->name));
			memcpy(hs->name, data, keep);
			// Skips the full stored length, not the shortened one, to stay aligned with the score.
			data += len;
			// Low byte first: 0xE8, 0x03 gives 1000. The two bytes after the score are skipped
			// unread.
			hs->score = (uint16)(data[0] | data[1] << 8);
			hs->title = PerformanceTitleForScore(hs->score);
			data += 4;
		}
	}
}

void LoadHighScoresFromFile(const char *path)
{
	memset(_highscore_table, 0, sizeof(_highscore_table));
	FILE *f = path != nullptr ? fopen(path, "rb") : nullptr;
	if (f == nullptr) return;
	/* 20 records of at most 1 + 255 + 4 bytes. */
	uint8 buf[HIGHSCORE_PERSISTENT_TABLES * HIGHSCORE_ENTRIES * 260];
	size_t length = fread(buf, 1, sizeof(buf), f);
	fclose(f);
	ReadHighScoreData(buf, length);
}

void SaveHighScoresToFile(const char *path)
{
	FILE *f = path != nullptr ? fopen(path, "wb") : nullptr;
	if (f == nullptr) return;
	for (uint t = 0; t < HIGHSCORE_PERSISTENT_TABLES; t++) {
		for (uint r = 0; r < HIGHSCORE_ENTRIES; r++) {
			const HighScore &hs = _highscore_table[t][r];
			uint8 len = (uint8)strnlen(hs.name, HIGHSCORE_NAME_SIZE);
			uint8 tail[4] = {(uint8)(hs.score & 0xFF), (uint8)(hs.score >> 8), 0, 0};
			fputc(len, f);
			fwrite(hs.name, 1, len, f);
			fwrite(tail, 1, sizeof(tail), f);
		}
	}
	fclose(f);
}

void LoadHighScores()
{
	LoadHighScoresFromFile(_score_file_path);
}
void SaveHighScores()
{
	SaveHighScoresToFile(_score_file_path);
}

/** @file newbsx_config.h The configured lists of graphics-extension files. */
#ifndef NEWBSX_NEWBSX_CONFIG_H
#define NEWBSX_NEWBSX_CONFIG_H

#include "core/stdafx.h"

/* Flags of a configuration entry. */
static constexpr uint8 BSX_CFG_DISABLED = 0x01;  ///< switched off for this game
static constexpr uint8 BSX_FLAG_NOT_FOUND = 0x02;
static constexpr uint8 BSX_CFG_ACTIVATED = 0x04; ///< its file information was reached in the init stage
static constexpr uint8 BSX_FLAG_SYSTEM = 0x08;
static constexpr uint8 BSX_FLAG_UNSAFE = 0x10; ///< unsafe for static use
static constexpr uint8 BSX_FLAG_STATIC = 0x20;
static constexpr uint8 BSX_CFG_COMPATIBLE = 0x40; ///< a file of the same ID but another digest stands in
static constexpr uint8 BSX_CFG_DAMAGED = 0x80;    ///< a record runs past the end of the file
/* The flags under the loader's names; the settings code keeps the older ones. */
static constexpr uint8 BSX_CFG_UNSAFE = BSX_FLAG_UNSAFE;
static constexpr uint8 BSX_CFG_NOT_FOUND = BSX_FLAG_NOT_FOUND;
static constexpr uint8 BSX_CFG_SYSTEM = BSX_FLAG_SYSTEM;
static constexpr uint8 BSX_CFG_STATIC = BSX_FLAG_STATIC;

/** One configured extension file with its parameters. */
struct BSXConfigEntry {
	char *filename;
	char *name; ///< the file's title and description, owned
	char *info;
	uint32 bsxid;
	uint8 md5sum[16];
	uint32 param[128];
	uint8 num_params;
	uint8 flags;
	BSXConfigEntry *next;
};

extern BSXConfigEntry *_bsx_newgame_list; ///< the extension files of new games
extern BSXConfigEntry *_bsx_static_list;  ///< the extension files always loaded
extern BSXConfigEntry *_bsx_game_list;   ///< the extension files of the running game, kept with it
extern BSXConfigEntry *_bsx_scanned_files; ///< every extension file below the data directory, sorted by title

/** The first entry of the game's list with that file ID, or null. */
BSXConfigEntry *FindBSXConfigById(uint32 bsxid);
/** Examines an entry's file; false (with a reason in the flags) when it cannot be used. */
bool ReadBSXFileDetails(BSXConfigEntry *config, bool is_static);
/** The entry's parameters as decimal numbers separated by blanks; returns the end of the text. */
char *FormatBSXParameterText(char *buf, const BSXConfigEntry *config, const char *last);
/** Frees an entry and clears the pointer. */
void FreeBSXConfigEntry(BSXConfigEntry **config);
/** Frees what the link holds and puts a copy of the source list there; answers the link behind the last copy. */
BSXConfigEntry **CloneBSXConfigList(BSXConfigEntry **dst, const BSXConfigEntry *src);
/** Frees a list and clears the link. */
void DropBSXConfigList(BSXConfigEntry **list);
/** Removes every later entry with the file ID of an earlier one; the first stays. */
void RemoveDuplicateBSXConfigs(BSXConfigEntry *list);
/** Appends a copy of the static list and removes duplicates. */
void AppendStaticBSXConfigs(BSXConfigEntry **list);
/** The game's list becomes a copy of the new-game list (or empty), followed by the static files. */
void ResetBSXConfigList(bool use_newgame_list);

/** Adds the extension files below a directory of the data directory to the scanned files; answers how many. */
uint ScanBSXDirectory(const char *path);
/** The first scanned file with that ID (and that digest, unless null), or null. */
BSXConfigEntry *FindScannedBSXFile(uint32 bsxid, const uint8 *md5sum);
/**
 * Reads up to max integers (optional sign; decimal, hexadecimal after 0x, octal after a leading 0), each followed
 * by the end or by one comma or blank that a further number must follow. Answers the count, or -1 for a syntax
 * error or too many numbers.
 */
int ParseIntListText(const char *text, uint32 *items, int max);

#endif /* NEWBSX_NEWBSX_CONFIG_H */

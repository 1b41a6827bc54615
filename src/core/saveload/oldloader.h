/** @file oldloader.h The loader of the base game's old savegame and scenario formats. */
#ifndef CORE_SAVELOAD_OLDLOADER_H
#define CORE_SAVELOAD_OLDLOADER_H

#include "core/stdafx.h"

#include <cstdio>

/** Bytes of the title stored at the start of an old-format file (plus one for the terminator). */
static constexpr size_t OLD_GAME_TITLE_SIZE = 49;
/** Where the run-length coded body of an old-format file starts. */
static constexpr long OLD_GAME_BODY_OFFSET = 49;
/** Decoded bytes of a file with the normal vehicle table, and the bytes one more table of vehicles adds. */
static constexpr uint32 OLD_GAME_DECODED_SIZE = 618873;
static constexpr uint32 OLD_GAME_VEHICLE_TABLE_SIZE = 108800;

/** State of one old-format load: the file, its read buffer, the open run of the run-length code. */
struct LegacyReader {
	FILE *file;
	uint8 buffer[4096];
	uint buffer_pos;
	uint buffer_fill;
	uint32 run_left;
	uint8 run_repeat;
	uint8 run_byte;
	uint32 total_read; ///< decoded bytes delivered so far
	uint8 failed;
};

/** A reader procedure of a descriptor list, called with the element's number. */
using LegacyProc = bool(LegacyReader *reader, uint num);

/** One stretch of the decoded stream; a list ends with an entry whose type word is 0. */
struct LegacyFieldDesc {
	uint32 type;   ///< bits 0-7 the kind, 8-15 the memory type, 16-23 the file type
	uint32 count;  ///< values, bytes or calls
	void *ptr;     ///< a global destination, or none for a field of the record
	uint32 offset; ///< field offset in the record; for a checkpoint the expected stream position
	LegacyProc *proc;
};

/** Reads one descriptor list into the record (or the globals it names); false on a read error or a bad value. */
bool LoadChunk(LegacyReader *reader, void *record, const LegacyFieldDesc *list);

/** Loads the old-format file into the freshly reset 256 x 256 world; false with the reason in *error. */
bool LoadOldFormatGame(const char *file, const char **error = nullptr);

/** Reads the title of the old-format file "%s/%s" into a buffer of OLD_GAME_TITLE_SIZE bytes. */
void ReadOldGameTitle(const char *dir, const char *file, char *title);

/** True when the file name has the extension of an old-format savegame or scenario. */
bool IsOldFormatFileName(const char *name);

#endif /* CORE_SAVELOAD_OLDLOADER_H */

/** @file oldloader.h The loader of the base game's old savegame and scenario formats. */
#ifndef CORE_SAVELOAD_OLDLOADER_H
#define CORE_SAVELOAD_OLDLOADER_H

#include "core/stdafx.h"

/** Bytes of the title stored at the start of an old-format file (plus one for the terminator). */
static constexpr size_t OLD_GAME_TITLE_SIZE = 49;

/** Reads the title of the old-format file "%s/%s" into a buffer of OLD_GAME_TITLE_SIZE bytes. */
void ReadOldGameTitle(const char *dir, const char *file, char *title);

#endif /* CORE_SAVELOAD_OLDLOADER_H */

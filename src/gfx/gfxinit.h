/** @file gfxinit.h Base graphics loading and the check of the data files. */
#ifndef GFX_GFXINIT_H
#define GFX_GFXINIT_H

#include "gfx/sprite_ids.h"

/** A data file and the digest it must have. */
struct BaseFileEntry {
	const char *filename; ///< null for an empty row
	uint8 md5[16];
};

/** Graphics files use slots 0..62; slot 63 belongs to the sound bank. */
static constexpr uint LAST_GRAPHICS_FILE_SLOT = 62;

extern const BaseFileEntry _dos_base_files[7];
extern const BaseFileEntry _win_base_files[7];
extern const BaseFileEntry _sound_bank_files[2];
extern const BaseFileEntry _extra_graphics_files[8];

bool CheckFileDigest(const BaseFileEntry &entry, bool warn);
void VerifyBaseDataFiles();
/** Which set the digests choose: 0 Windows, 1 DOS, from the counts of good files of each. */
uint8 ChooseBaseSet(uint dos_ok, uint win_ok);
void LoadSpriteTables();
/** True when the sprite tables in memory were loaded by LoadSpriteTables for this climate and palette and are intact. */
bool AreSpriteTablesLoadedFor(uint8 landscape);
void LoadBsxIndexed(const char *filename, const uint32 *index_table, uint slot);
uint LoadSpriteFileSequential(const char *filename, SpriteID load_index, uint slot);

#endif /* GFX_GFXINIT_H */

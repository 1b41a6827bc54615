/** @file newbsx_sound.h The sound pool: base sounds first, then the sounds of graphics extensions. */
#ifndef NEWBSX_NEWBSX_SOUND_H
#define NEWBSX_NEWBSX_SOUND_H

#include "core/stdafx.h"

/** Where a sound's samples are and how to play them. */
struct SoundEntry {
	uint32 file_offset; ///< Position word: data-file slot in bits 24-31, offset below.
	uint32 file_size;
	uint16 rate;
	uint8 bits_per_sample;
	uint8 channels;
	uint8 volume;   ///< 0..128.
	uint8 priority;
};

/** Appends a zeroed entry to the sound pool; null when the pool cannot grow. */
SoundEntry *AddSoundEffectEntry();
uint CountSoundEffects();
/** The entry of a sound id, or null when the id is not below CountSoundEffects(). */
SoundEntry *GetSoundEffectEntry(uint id);
/** Empties the sound pool. */
void InitializeSoundPool();

/** Reads the WAVE file of a data block whose data lies at that offset of the current file into a new pool record;
 * a faulty block leaves the record without data. */
void LoadBSXSound(const uint8 *data, size_t len, uint32 file_offset);
/** Copies a sound of another loaded file (import block: type, file ID, sound number) into a new pool record. */
void ImportBSXSound(const uint8 *data, size_t len);

#endif /* NEWBSX_NEWBSX_SOUND_H */

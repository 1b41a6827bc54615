/** @file fileio.h Buffered little-endian reading of the data files through 64 numbered slots. */
#ifndef CORE_FILEIO_H
#define CORE_FILEIO_H

#include "core/stdafx.h"

#include <cstdio>

static constexpr uint FIO_SLOT_COUNT = 64;
static constexpr uint FIO_BUFFER_SIZE = 512;
/** A position word is slot << 24 | offset, so offsets must stay below 16 MiB. */
static constexpr uint32 FIO_MAX_OFFSET = 1U << 24;

struct FioState {
	byte *buffer_pos;               ///< Next byte to read.
	byte *buffer_end;               ///< End of the valid bytes in the buffer.
	uint32 pos;                     ///< File offset that corresponds to buffer_end.
	FILE *cur_fh;                   ///< Handle of the current slot.
	uint cur_slot;                  ///< Number of the current slot.
	FILE *handles[FIO_SLOT_COUNT];  ///< One per slot; null when empty.
	byte buffer[FIO_BUFFER_SIZE];
};

extern FioState _fio_state;

/** Opens data directory + name, trying the name as given, in lower case and in upper case. Absolute names and ".." are refused. */
FILE *FioOpenDataFile(const char *name);
bool FioDataFileExists(const char *name);
/** Opens the file into the slot (closing what was there) and positions at its start; a missing file is fatal. */
void FioOpenSlot(uint slot, const char *name);
/** Makes the slot of the position word current and moves to its offset. */
void FioSeekToFile(uint32 pos);
/** True while a file is open in the slot. */
bool FioSlotIsOpen(uint slot);
/** Mode 0 absolute, mode 1 relative to FioCurrentOffset. */
void FioSeekInFile(uint32 offset, int mode);
uint32 FioCurrentOffset();
/** The position word of the current read position; false when the offset cannot be encoded. */
bool FioGetPositionWord(uint32 *pos);
/** Builds a position word; false for a slot or an offset it cannot hold. */
bool FioMakePositionWord(uint slot, uint32 offset, uint32 *pos);
byte FioGetByte();
uint16 FioGetWord16();
uint32 FioGetDword32();
void FioSkip(uint32 n);
/** Reads straight from the file at FioCurrentOffset, bypassing the buffer; bytes the file does not have are zeros. */
void FioGetBlock(void *dst, size_t length);
void FioCloseSlots();
/** Counts the openings and closings of slots: positions recorded before a change may name other files. */
extern uint32 _fio_slot_generation;

#endif /* CORE_FILEIO_H */

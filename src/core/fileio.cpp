/** @file fileio.cpp The data-file reader. */
#include "core/fileio.h"

#include "core/game_main.h"

#include <cctype>
#include <cstring>
#include <string>

// Reads data files through numbered slots that share one read buffer. Opening or seeking to a slot
// makes it current, and the reads and skips continue from there. The state's pos is the file
// offset of the buffer's end, not of the next byte, so code that moves the file or refills the
// buffer must update both. Past the end of a file, reads yield zeros and the position keeps
// advancing.
FioState _fio_state;

/** Names come from configuration files and savegames: keep them inside the data directory. */
static bool IsSafeDataFileName(const char *name)
{
	if (name[0] == '\0' || name[0] == '/') return false;
	const char *p = name;
	while (*p != '\0') {
		const char *end = std::strchr(p, '/');
		size_t len = end == nullptr ? std::strlen(p) : (size_t)(end - p);
		if (len == 2 && p[0] == '.' && p[1] == '.') return false;
		if (end == nullptr) break;
		p = end + 1;
	}
	return true;
}

FILE *FioOpenDataFile(const char *name)
{
	if (!IsSafeDataFileName(name)) return nullptr;

	const char *dir = _directories.data_dir != nullptr ? _directories.data_dir : "";
	std::string path = std::string(dir) + name;
	FILE *f = std::fopen(path.c_str(), "rb");
	if (f != nullptr) return f;

	/* Only the part after the data directory changes case. */
	size_t base = std::strlen(dir);
	// The second pass converts the already lowered path, so the tries are the name as given, all
	// lower case and all upper case; no other mixed spelling is tried.
	for (int (*conv)(int) : {::tolower, ::toupper}) {
		for (size_t i = base; i < path.size(); i++) path[i] = (char)conv((unsigned char)path[i]);
		f = std::fopen(path.c_str(), "rb");
		if (f != nullptr) return f;
	}
	return nullptr;
}

bool FioDataFileExists(const char *name)
{
	FILE *f = FioOpenDataFile(name);
	if (f == nullptr) return false;
	std::fclose(f);
	return true;
}

uint32 _fio_slot_generation;

void FioOpenSlot(uint slot, const char *name)
{
	assert(slot < FIO_SLOT_COUNT);
	_fio_slot_generation++;
	FILE *f = FioOpenDataFile(name);
	if (f == nullptr) error("Cannot open file '%s%s'", _directories.data_dir != nullptr ? _directories.data_dir : "", name);

	if (_fio_state.handles[slot] != nullptr) {
		if (_fio_state.cur_fh == _fio_state.handles[slot]) _fio_state.cur_fh = nullptr;
		std::fclose(_fio_state.handles[slot]);
	}
	_fio_state.handles[slot] = f;
	FioSeekToFile(slot << 24);
}

void FioSeekToFile(uint32 pos)
{
	uint slot = pos >> 24;
	/* The top byte can name slots that do not exist; never read a handle from beyond the table. */
	assert(slot < FIO_SLOT_COUNT);
	FILE *f = _fio_state.handles[slot];
	assert(f != nullptr);
	_fio_state.cur_fh = f;
	_fio_state.cur_slot = slot;
	FioSeekInFile(pos & (FIO_MAX_OFFSET - 1), 0);
}

bool FioSlotIsOpen(uint slot)
{
	return slot < FIO_SLOT_COUNT && _fio_state.handles[slot] != nullptr;
}

uint32 FioCurrentOffset()
{
	// After a seek to 1000 and one byte read through a buffer of N bytes, pos is 1000 + N and N -
	// 1 bytes are unread, which gives 1001.
	return _fio_state.pos - (uint32)(_fio_state.buffer_end - _fio_state.buffer_pos);
}

void FioSeekInFile(uint32 offset, int mode)
{
	// The current offset depends on the buffer pointers, so a relative seek must add it before the
	// next line empties the buffer.
	if (mode == 1) offset += FioCurrentOffset();
	_fio_state.buffer_pos = _fio_state.buffer_end = _fio_state.buffer;
	_fio_state.pos = offset;
	std::fseek(_fio_state.cur_fh, (long)offset, SEEK_SET);
}

bool FioMakePositionWord(uint slot, uint32 offset, uint32 *pos)
{
	// A larger offset would spill into the slot number in the top byte. Slot 3 at 0x1234 packs to
	// 0x03001234.
	if (slot >= FIO_SLOT_COUNT || offset >= FIO_MAX_OFFSET) return false;
	*pos = (slot << 24) | offset;
	return true;
}

bool FioGetPositionWord(uint32 *pos)
{
	return FioMakePositionWord(_fio_state.cur_slot, FioCurrentOffset(), pos);
}

/** Refills the whole buffer from the current file position; what the file does not deliver reads as zeros. */
static void FioRefill()
{
	size_t got = _fio_state.cur_fh != nullptr ? std::fread(_fio_state.buffer, 1, FIO_BUFFER_SIZE, _fio_state.cur_fh) : 0;
	std::memset(_fio_state.buffer + got, 0, FIO_BUFFER_SIZE - got);
	_fio_state.buffer_pos = _fio_state.buffer;
	_fio_state.buffer_end = _fio_state.buffer + FIO_BUFFER_SIZE;
	_fio_state.pos += FIO_BUFFER_SIZE;
}

byte FioGetByte()
{
	if (_fio_state.buffer_pos == _fio_state.buffer_end) FioRefill();
	return *_fio_state.buffer_pos++;
}

uint16 FioGetWord16()
{
	// The low byte needs its own statement: the operands of | have no fixed order of evaluation,
	// and the bytes 34 12 must give 0x1234.
	byte lo = FioGetByte();
	return (uint16)(lo | (FioGetByte() << 8));
}

uint32 FioGetDword32()
{
	uint16 lo = FioGetWord16();
	return lo | ((uint32)FioGetWord16() << 16);
}

void FioSkip(uint32 n)
{
	for (;;) {
		uint32 left = (uint32)(_fio_state.buffer_end - _fio_state.buffer_pos);
		if (n <= left) {
			_fio_state.buffer_pos += n;
			return;
		}
		n -= left;
		FioRefill();
	}
}

void FioGetBlock(void *dst, size_t length)
{
	// After a refill the file stands beyond the unread bytes, so they are dropped and the file is
	// moved back to the logical offset before reading straight into dst. Unlike FioGetByte, this
	// needs a current file.
	uint32 offset = FioCurrentOffset();
	FioSeekInFile(offset, 0);
	size_t got = std::fread(dst, 1, length, _fio_state.cur_fh);
	if (got < length) std::memset(static_cast<byte *>(dst) + got, 0, length - got);
	_fio_state.pos += (uint32)length;
	/* The buffer is empty, so the file position must follow the block for the next refill. */
	std::fseek(_fio_state.cur_fh, (long)_fio_state.pos, SEEK_SET);
}

void FioCloseSlots()
{
	_fio_slot_generation++;
	for (FILE *&f : _fio_state.handles) {
		if (f != nullptr) std::fclose(f);
		f = nullptr;
	}
	// Without a current file, later refills deliver zeros instead of reading a closed handle.
	_fio_state.cur_fh = nullptr;
	_fio_state.buffer_pos = _fio_state.buffer_end = _fio_state.buffer;
}

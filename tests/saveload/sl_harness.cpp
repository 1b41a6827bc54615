/** @file sl_harness.cpp Runs the savegame engine in memory for the tests. */
#include "sl_harness.h"

#include <algorithm>
#include <cstring>

namespace sl_test {

Bytes SaveChunks(const SlChunkDesc *const *lists)
{
	SlResetState(true);
	// Called outside the assert, so that it still runs in builds where NDEBUG removes asserts.
	bool ok = InitMem();
	assert(ok);
	_sl.write_bytes = _savegame_formats[0].writer;
	_sl_chunk_lists_override = lists;
	_sl_version = SL_CURRENT_VERSION;
	SlSaveChunks();
	// Passes on the last, partly filled buffer; without it the count read below would miss the
	// tail.
	SlFlushWriteBuffer();
	_sl_chunk_lists_override = nullptr;

	Bytes out(_ts.count);
	// The stream lies in blocks of equal size, and the minimum cuts the last copy to what remains.
	for (size_t done = 0; done < out.size(); done += SAVEGAME_BLOCK_SIZE) {
		memcpy(out.data() + done, GetSavegameBlock(done / SAVEGAME_BLOCK_SIZE), std::min(SAVEGAME_BLOCK_SIZE, out.size() - done));
	}
	UnInitMem();
	return out;
}

static const Bytes *_input;
static size_t _input_pos;
static byte _input_buf[7];

/* Seven bytes at a time, so that reads straddle refills everywhere. */
static size_t ReadInput()
{
	// A stream of 16 bytes arrives as 7, 7 and 2; after that 0 tells the engine that the input has
	// ended.
	size_t n = std::min(sizeof(_input_buf), _input->size() - _input_pos);
	memcpy(_input_buf, _input->data() + _input_pos, n);
	_input_pos += n;
	return n;
}

std::string LoadChunks(const Bytes &stream, const SlChunkDesc *const *lists, uint16 version, uint8 minor)
{
	SlResetState(false);
	_input = &stream;
	_input_pos = 0;
	// All three pointers equal means an empty buffer, so the first read calls ReadInput.
	_sl.buf = _sl.bufp = _sl.bufe = _input_buf;
	_sl.bufsize = sizeof(_input_buf);
	_sl.read_bytes = ReadInput;
	_sl_version = version;
	_sl_minor_version = minor;
	_sl_chunk_lists_override = lists;
	std::string result;
	try {
		SlLoadChunks();
	} catch (const SlErrorException &e) {
		// Caught here, so the override below is also cleared after a failed load.
		result = e.msg;
	}
	_sl_chunk_lists_override = nullptr;
	return result;
}

static ChunkSaveLoadProc *_plain_proc;
static void CallPlainProc() { _plain_proc(); }
static const SlChunkDesc _plain_chunk[] = {{SlChunkId("TEST"), CallPlainProc, CallPlainProc, CHUNK_PLAIN | CHUNK_LAST}};
static const SlChunkDesc *const _plain_lists[] = {_plain_chunk, nullptr};

Bytes SavePlain(ChunkSaveLoadProc *proc)
{
	_plain_proc = proc;
	return SaveChunks(_plain_lists);
}

Bytes Slice(const Bytes &b, size_t from, size_t n)
{
	// The end is cut to the size of b, but from itself must not lie past it.
	return Bytes(b.begin() + (ptrdiff_t)from, b.begin() + (ptrdiff_t)std::min(b.size(), from + n));
}

Bytes OneChunk(const char (&id)[5], const Bytes &body)
{
	// Takes four characters, leaving out the literal's closing null.
	Bytes out(id, id + 4);
	out.insert(out.end(), body.begin(), body.end());
	out.insert(out.end(), {0, 0, 0, 0});
	return out;
}

} // namespace sl_test

/** @file saveload_formats.cpp The savegame formats: the in-memory collector, LZO, uncompressed and zlib. */
#include "core/saveload/saveload_internal.h"

#include "core/pool.h"

#include <lzo/lzo1x.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

/* ------------------------------------------------------------------------------------------------
 * The collector: every save is first serialised into the blocks of the "Savegame" pool.
 * ---------------------------------------------------------------------------------------------- */

static ItemPool _savegame_pool = MakeItemPool(POOL_SAVEGAME, 1);
static_assert((size_t{1} << POOL_SAVEGAME.block_size_bits) == SAVEGAME_BLOCK_SIZE);
static_assert(POOL_SAVEGAME.max_blocks == SAVEGAME_MAX_BLOCKS);

byte *GetSavegameBlock(size_t index)
{
	/* The pool's own table moves as it grows, maybe while the save thread reads: the collector keeps its own. */
	assert(index < SAVEGAME_MAX_BLOCKS_TABLE && index * SAVEGAME_BLOCK_SIZE <= _ts.published.load(std::memory_order_acquire));
	return _ts.blocks[index];
}

bool InitMem()
{
	_ts.count = 0;
	_ts.published.store(0, std::memory_order_relaxed);
	_ts.stream_state.store(SAVE_STREAM_OPEN, std::memory_order_relaxed);
	if (!ResetPoolBlocks(&_savegame_pool, 1)) return false;
	_sl.buf = static_cast<byte *>(GetPoolItemRaw(&_savegame_pool, 0));
	_sl.bufsize = PoolItemsPerBlock(&_savegame_pool);
	_sl.bufp = _sl.bufe = _sl.buf;
	_ts.blocks[0] = _sl.buf;
	return true;
}

void UnInitMem()
{
	ReleasePoolBlocks(&_savegame_pool);
}

static void WriteMem(const byte *, size_t len)
{
	_ts.count += len;
	/* The next buffer is the block that holds item `count`. */
	if (_ts.count > UINT32_MAX || !GrowPoolToIndex(&_savegame_pool, (uint)_ts.count)) SlError("savegame too large to be saved");
	_sl.buf = static_cast<byte *>(GetPoolItemRaw(&_savegame_pool, (uint)_ts.count));
	if (_ts.count % SAVEGAME_BLOCK_SIZE == 0) _ts.blocks[_ts.count / SAVEGAME_BLOCK_SIZE] = _sl.buf;
	PublishSaveBytes();
}

/* ------------------------------------------------------------------------------------------------
 * Writing to the file
 * ---------------------------------------------------------------------------------------------- */

static void WriteToFile(const void *data, size_t len, const char *msg)
{
	if (len != 0 && fwrite(data, 1, len, _sl.fh) != len) SlError(msg);
}

static size_t ReadFromFile(void *data, size_t len)
{
	return fread(data, 1, len, _sl.fh);
}

/* ------------------------------------------------------------------------------------------------
 * LZO: blocks of at most 8192 stream bytes, each behind a checksum and a length word.
 * ---------------------------------------------------------------------------------------------- */

static constexpr size_t LZO_BUFFER_SIZE = 8192;
/* The largest compressed block a reader accepts. */
static constexpr size_t LZO_MAX_COMPRESSED = 8346;
/* What the compressor may produce in the worst case, by the library's own bound. */
static constexpr size_t LZO_COMPRESS_BOUND = LZO_BUFFER_SIZE + LZO_BUFFER_SIZE / 16 + 64 + 3;

static byte *_lzo_out = nullptr;   ///< Compressed block being read or written (header included).
static byte *_lzo_work = nullptr;  ///< Work memory of the compressor.

static uint32 ReadBE32(const byte *p) { return ((uint32)p[0] << 24) | ((uint32)p[1] << 16) | ((uint32)p[2] << 8) | p[3]; }
static uint32 ReadLE32(const byte *p) { return ((uint32)p[3] << 24) | ((uint32)p[2] << 16) | ((uint32)p[1] << 8) | p[0]; }
static void WriteBE32(byte *p, uint32 v)
{
	p[0] = (byte)(v >> 24);
	p[1] = (byte)(v >> 16);
	p[2] = (byte)(v >> 8);
	p[3] = (byte)v;
}

static bool InitLZORead()
{
	if (lzo_init() != LZO_E_OK) return false;
	_sl.buf_ori = static_cast<byte *>(malloc(LZO_BUFFER_SIZE));
	_lzo_out = static_cast<byte *>(malloc(8 + LZO_MAX_COMPRESSED));
	if (_sl.buf_ori == nullptr || _lzo_out == nullptr) {
		free(_sl.buf_ori);
		free(_lzo_out);
		_sl.buf_ori = _lzo_out = nullptr;
		return false;
	}
	_sl.buf = _sl.buf_ori;
	_sl.bufsize = LZO_BUFFER_SIZE;
	return true;
}

static void UninitLZO()
{
	free(_sl.buf_ori);
	free(_lzo_out);
	free(_lzo_work);
	_sl.buf_ori = _lzo_out = _lzo_work = nullptr;
}

static size_t ReadLZO()
{
	byte *hdr = _lzo_out;
	if (ReadFromFile(hdr, 8) != 8) SlError("file read failed");

	/* The first savegames (version 0) wrote both words little-endian. */
	const bool le = _sl_version == 0;
	uint32 checksum = le ? ReadLE32(hdr) : ReadBE32(hdr);
	uint32 size = le ? ReadLE32(hdr + 4) : ReadBE32(hdr + 4);
	if (size > LZO_MAX_COMPRESSED) SlError("inconsistent size");
	if (ReadFromFile(hdr + 8, size) != size) SlError("file read failed");

	/* The checksum covers the stored length word and the data, and starts at 0. */
	if (lzo_adler32(0, hdr + 4, size + 4) != checksum) SlError("bad checksum");

	lzo_uint len = LZO_BUFFER_SIZE;
	if (lzo1x_decompress_safe(hdr + 8, size, _sl.buf, &len, nullptr) != LZO_E_OK) SlError("bad compressed block");
	return len;
}

static bool InitLZOWrite()
{
	if (lzo_init() != LZO_E_OK) return false;
	_lzo_out = static_cast<byte *>(malloc(8 + LZO_COMPRESS_BOUND));
	_lzo_work = static_cast<byte *>(malloc(LZO1X_1_MEM_COMPRESS));
	if (_lzo_out == nullptr || _lzo_work == nullptr) {
		UninitLZO();
		return false;
	}
	return true;
}

static void WriteLZO(const byte *in, size_t size)
{
	while (size != 0) {
		size_t piece = std::min(size, LZO_BUFFER_SIZE);
		lzo_uint outlen = 0;
		lzo1x_1_compress(in, piece, _lzo_out + 8, &outlen, _lzo_work);
		/* Never write a block that no reader would accept. */
		if (outlen > LZO_MAX_COMPRESSED) SlError("compressed block too large");
		WriteBE32(_lzo_out + 4, (uint32)outlen);
		WriteBE32(_lzo_out, lzo_adler32(0, _lzo_out + 4, outlen + 4));
		WriteToFile(_lzo_out, outlen + 8, "file write failed");
		in += piece;
		size -= piece;
	}
}

/* ------------------------------------------------------------------------------------------------
 * Uncompressed
 * ---------------------------------------------------------------------------------------------- */

static constexpr size_t NOCOMP_BUFFER_SIZE = 8192;

static bool InitNoCompRead()
{
	_sl.buf_ori = static_cast<byte *>(malloc(NOCOMP_BUFFER_SIZE));
	if (_sl.buf_ori == nullptr) return false;
	_sl.buf = _sl.buf_ori;
	_sl.bufsize = NOCOMP_BUFFER_SIZE;
	return true;
}

static void UninitNoComp()
{
	free(_sl.buf_ori);
	_sl.buf_ori = nullptr;
}

static size_t ReadNoComp()
{
	return ReadFromFile(_sl.buf, NOCOMP_BUFFER_SIZE);
}

static size_t ReadNoCompInto(byte *dst, size_t len)
{
	return ReadFromFile(dst, len);
}

static bool InitNoCompWrite() { return true; }

static void WriteNoComp(const byte *data, size_t size)
{
	/* A failed write is a failed save, not a silently short file. */
	WriteToFile(data, size, "file write failed");
}

/* ------------------------------------------------------------------------------------------------
 * zlib: one RFC 1950 stream at level 6.
 * ---------------------------------------------------------------------------------------------- */

static constexpr int ZLIB_LEVEL = 6;
/* Large pieces: each call into zlib and each refill of the reader costs, and a savegame runs to tens of megabytes. */
static constexpr size_t ZLIB_OUT_SIZE = 65536;
static z_stream _z;
static bool _z_active = false;

static bool InitReadZlib()
{
	memset(&_z, 0, sizeof(_z));
	if (inflateInit(&_z) != Z_OK) return false;
	_z_active = true;
	/* The lower half is the output area, the upper half holds file input. */
	_sl.buf_ori = static_cast<byte *>(malloc(ZLIB_OUT_SIZE * 2));
	if (_sl.buf_ori == nullptr) {
		inflateEnd(&_z);
		_z_active = false;
		return false;
	}
	_sl.buf = _sl.buf_ori;
	_sl.bufsize = ZLIB_OUT_SIZE;
	return true;
}

/** Inflates up to @p len bytes to @p dst; fewer only at the stream's end. */
static size_t InflateInto(byte *dst, size_t len)
{
	_z.next_out = dst;
	_z.avail_out = (uInt)std::min<size_t>(len, UINT32_MAX);
	const size_t want = _z.avail_out;
	do {
		if (_z.avail_in == 0) {
			_z.next_in = _sl.buf + ZLIB_OUT_SIZE;
			_z.avail_in = (uInt)ReadFromFile(_z.next_in, ZLIB_OUT_SIZE);
			/* A stream that ends before its end marker is a truncated file. */
			if (_z.avail_in == 0) break;
		}
		int r = inflate(&_z, 0);
		if (r == Z_STREAM_END) break;
		if (r != Z_OK) SlError("inflate() failed");
	} while (_z.avail_out != 0);
	return want - _z.avail_out;
}

static size_t ReadZlib()
{
	return InflateInto(_sl.buf, ZLIB_OUT_SIZE);
}

static void UninitReadZlib()
{
	if (_z_active) inflateEnd(&_z);
	_z_active = false;
	free(_sl.buf_ori);
	_sl.buf_ori = nullptr;
}

static bool InitWriteZlib()
{
	memset(&_z, 0, sizeof(_z));
	if (deflateInit(&_z, ZLIB_LEVEL) != Z_OK) return false;
	_z_active = true;
	return true;
}

static void WriteZlibLoop(const byte *p, size_t len, int mode)
{
	static byte out[ZLIB_OUT_SIZE]; // one save at a time
	_z.next_in = const_cast<byte *>(p);
	_z.avail_in = (uInt)len;
	for (;;) {
		_z.next_out = out;
		_z.avail_out = sizeof(out);
		int r = deflate(&_z, mode);
		size_t n = sizeof(out) - _z.avail_out;
		WriteToFile(out, n, "file write error");
		if (r == Z_STREAM_END) break;
		if (r != Z_OK) SlError("zlib returned error code");
		if (_z.avail_in == 0 && _z.avail_out != 0) break;
	}
}

static void WriteZlib(const byte *data, size_t len)
{
	/* The empty last piece of a save that filled its last block exactly. */
	if (len == 0) return;
	WriteZlibLoop(data, len, Z_NO_FLUSH);
}

static void UninitWriteZlib()
{
	if (!_z_active) return;
	_z_active = false;
	/* Finish the stream only while the file is still open: the error path closes it first. */
	const char *failed = nullptr;
	if (_sl.fh != nullptr) {
		try {
			WriteZlibLoop(nullptr, 0, Z_FINISH);
		} catch (const SlErrorException &e) {
			failed = e.msg;
		}
	}
	deflateEnd(&_z);
	if (failed != nullptr) SlError(failed);
}

/* ------------------------------------------------------------------------------------------------ */

const SaveFormat _savegame_formats[SAVEGAME_FORMAT_COUNT] = {
    {"memory", 0, nullptr, nullptr, nullptr, InitMem, WriteMem, UnInitMem, nullptr},
    {"lzo", SlChunkId("CRVD"), InitLZORead, ReadLZO, UninitLZO, InitLZOWrite, WriteLZO, UninitLZO, nullptr},
    {"none", SlChunkId("CRVN"), InitNoCompRead, ReadNoComp, UninitNoComp, InitNoCompWrite, WriteNoComp, nullptr, ReadNoCompInto},
    {"zlib", SlChunkId("CRVZ"), InitReadZlib, ReadZlib, UninitReadZlib, InitWriteZlib, WriteZlib, UninitWriteZlib, InflateInto},
};

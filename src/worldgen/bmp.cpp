/** @file bmp.cpp A small reader of BMP pictures. The file is outside input: every count and offset is checked. */
#include "worldgen/bmp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Serves the next byte from the buffer and refills it when pos is negative or has reached held. At
// the end of the file it returns 0 and sets ended instead of failing, so a caller can read a whole
// group of bytes and test ended once afterwards.
uint8 ReadByte(BmpReader *r)
{
	if (r->pos < 0 || r->pos >= r->held) {
		r->held = (int32)std::fread(r->data, 1, sizeof(r->data), r->file);
		r->pos = 0;
		if (r->held <= 0) {
			r->held = 0;
			// With pos at -1 a later read tries the file again instead of using stale data.
			r->pos = -1;
			r->ended = true;
			return 0;
		}
	}
	r->real_pos++;
	return r->data[r->pos++];
}

uint16 ReadWord(BmpReader *r)
{
	// The low byte is read in its own statement because the operands of | have no fixed order;
	// bytes 0x34 0x12 give 0x1234.
	uint16 lo = ReadByte(r);
	return (uint16)(lo | (ReadByte(r) << 8));
}

uint32 ReadDword(BmpReader *r)
{
	uint32 lo = ReadWord(r);
	return lo | ((uint32)ReadWord(r) << 16);
}

/** Skips bytes; stops early at the end of the file. */
void SkipBytes(BmpReader *r, uint32 n)
{
	while (n-- > 0 && !r->ended)
		ReadByte(r);
}

bool SeekTo(BmpReader *r, uint32 offset)
{
	if (std::fseek(r->file, (long)offset, SEEK_SET) != 0) return false;
	// The buffered bytes belong to the old position, so they are dropped and the next ReadByte
	// refills from the new one.
	r->pos = -1;
	r->held = 0;
	r->real_pos = offset;
	r->ended = false;
	return true;
}

/** The plain rows, bottom row first, each padded to four bytes. */
bool ReadPlainRows(BmpReader *r, const BmpHeader *info, uint8 *bitmap)
{
	const uint32 w = info->width;
	const uint bpp = info->bpp;
	for (uint32 row = info->height; row-- > 0;) {
		uint8 *out = bitmap + (size_t)row * w * (bpp == 24 ? 3 : 1);
		uint32 bytes = 0;
		if (bpp == 24) {
			for (uint32 x = 0; x < w; x++) {
				// The declarators run left to right, which matches the file's blue, green, red
				// order.
				const uint8 b = ReadByte(r), g = ReadByte(r), red = ReadByte(r);
				out[x * 3] = red;
				out[x * 3 + 1] = g;
				out[x * 3 + 2] = b;
			}
			bytes = w * 3;
		} else {
			const uint per_byte = 8 / bpp;
			for (uint32 x = 0; x < w; bytes++) {
				const uint8 v = ReadByte(r);
				for (uint i = 0; i < per_byte && x < w; i++, x++) {
					// The leftmost pixel sits in the highest bits: at 4 bits the shifts are 4 then
					// 0, at 1 bit they go from 7 down to 0.
					const uint shift = 8 - bpp * (i + 1);
					out[x] = (uint8)((v >> shift) & ((1u << bpp) - 1));
				}
			}
		}
		// A row of 5 bytes skips 3 more; a row of 8 skips none because of the outer modulo.
		SkipBytes(r, (4 - bytes % 4) % 4);
		if (r->ended) return false;
	}
	return true;
}

/** Run-length rows (RLE8, or RLE4 with two pixels a byte); a run or move past the picture fails. */
bool ReadRunLengthRows(BmpReader *r, const BmpHeader *info, uint8 *bitmap)
{
	const bool rle4 = info->compression == 2;
	const uint32 w = info->width;
	uint32 x = 0;
	// Signed, so that an end of row after row 0 gives -1 and ends the loop.
	int64 y = (int64)info->height - 1;
	for (;;) {
		if (y < 0 || (y == 0 && x >= w)) return true;
		const uint8 n = ReadByte(r);
		const uint8 v = ReadByte(r);
		if (r->ended) return false;
		if (n > 0) {
			if (x + n > w) return false;
			for (uint i = 0; i < n; i++) {
				// An RLE4 run alternates the two halves of v: n = 5 with v = 0x12 writes 1, 2, 1,
				// 2, 1.
				bitmap[(size_t)y * w + x++] = rle4 ? (uint8)((i % 2 == 0) ? v >> 4 : v & 0x0F) : v;
			}
			continue;
		}
		// With a count of 0, v is a code: 0 to 2 are special, and 3 to 255 is the number of
		// literal pixels that follow.
		switch (v) {
		case 0: // end of row
			x = 0;
			y--;
			break;
		case 1:
			return true; // end of picture
		case 2: {
			const uint8 dx = ReadByte(r), dy = ReadByte(r);
			// Pixels jumped over keep the 0 that BmpReadBitmap's calloc gave them.
			if (r->ended || x + dx > w || dy > y) return false;
			x += dx;
			y -= dy;
			break;
		}
		default: {
			if (x + v > w) return false;
			const uint bytes = rle4 ? (v + 1u) / 2 : v;
			uint8 byte = 0;
			for (uint i = 0; i < v; i++) {
				if (!rle4) {
					bitmap[(size_t)y * w + x++] = ReadByte(r);
				} else {
					if (i % 2 == 0) byte = ReadByte(r);
					bitmap[(size_t)y * w + x++] = (uint8)(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
				}
			}
			// Literal data is padded to an even length: 5 RLE4 pixels take 3 bytes, so one more is
			// read and dropped.
			if (bytes % 2 != 0) ReadByte(r);
			if (r->ended) return false;
			break;
		}
		}
	}
}

} // namespace

void BmpStartReader(BmpReader *reader, FILE *file)
{
	reader->pos = -1;
	reader->held = 0;
	reader->file = file;
	const long at = std::ftell(file);
	// BmpReadHeader compares real_pos with the pixel offset, so it must count from the start of
	// the file.
	reader->real_pos = at < 0 ? 0 : (uint32)at;
	reader->ended = false;
}

bool BmpReadHeader(BmpReader *r, BmpHeader *info, BmpPixels *data)
{
	*info = {};
	// Old pointers are overwritten without being freed, so data must not own buffers on entry.
	// After a failure the palette may be allocated, and the caller still has to call
	// BmpDestroyData.
	data->palette = nullptr;
	data->bitmap = nullptr;

	if (ReadByte(r) != 'B' || ReadByte(r) != 'M') return false;
	SkipBytes(r, 8);
	info->offset = ReadDword(r);

	const uint32 header_size = ReadDword(r);
	if (header_size < 12) return false;
	info->os2 = header_size == 12;
	uint64 remaining;
	if (info->os2) {
		info->width = ReadWord(r);
		info->height = ReadWord(r);
		remaining = 4;
	} else {
		info->width = ReadDword(r);
		info->height = ReadDword(r);
		// Counts the header bytes still unread. A 40-byte header leaves 28 here, 24 after planes
		// and depth, 20 after the compression and 4 after the palette size; those last 4 are
		// skipped.
		remaining = header_size - 12;
	}
	if (ReadWord(r) != 1) return false;
	info->bpp = ReadWord(r);
	if (info->bpp != 1 && info->bpp != 4 && info->bpp != 8 && info->bpp != 24) return false;
	/* A short header cannot hold the planes and depth it claims. */
	if (remaining < 4) return false;
	remaining -= 4;
	// A negative height, read as unsigned, is far above BMP_MAX_SIDE and is refused here too.
	if (info->width == 0 || info->height == 0 || info->width > BMP_MAX_SIDE || info->height > BMP_MAX_SIDE) return false;

	if (remaining > 3) {
		info->compression = ReadDword(r);
		remaining -= 4;
		if (info->compression > 2) return false;
		if (info->compression != 0 && info->bpp != 4 && info->bpp != 8) return false;
	}

	if (info->bpp == 24) return !r->ended && r->real_pos <= info->offset;

	if (remaining > 15) {
		SkipBytes(r, 12);
		info->palette_size = ReadDword(r);
		remaining -= 16;
		while (remaining > 0 && !r->ended) {
			const uint32 step = (uint32)std::min<uint64>(remaining, 0x10000000);
			SkipBytes(r, step);
			remaining -= step;
		}
	}
	// A count of 0 stands for the full palette, 256 entries at 8 bits.
	if (info->palette_size == 0) info->palette_size = 1u << info->bpp;
	if (info->palette_size > (1u << info->bpp)) return false;
	if (r->ended) return false;

	data->palette = static_cast<BmpColour *>(std::calloc(info->palette_size, sizeof(BmpColour)));
	if (data->palette == nullptr) return false;
	for (uint32 i = 0; i < info->palette_size; i++) {
		data->palette[i].b = ReadByte(r);
		data->palette[i].g = ReadByte(r);
		data->palette[i].r = ReadByte(r);
		if (!info->os2) ReadByte(r);
	}
	// The pixels may start after a gap, but not inside the header or palette just read.
	return !r->ended && r->real_pos <= info->offset;
}

bool BmpReadBitmap(BmpReader *r, const BmpHeader *info, BmpPixels *data)
{
	if (info->width == 0 || info->height == 0 || info->width > BMP_MAX_SIDE || info->height > BMP_MAX_SIDE) return false;
	const uint64 size = (uint64)info->width * info->height * (info->bpp == 24 ? 3 : 1);
	// A repeated call replaces the earlier bitmap instead of leaking it.
	std::free(data->bitmap);
	data->bitmap = static_cast<uint8 *>(std::calloc((size_t)size, 1));
	if (data->bitmap == nullptr) return false;
	if (!SeekTo(r, info->offset)) return false;

	switch (info->compression) {
	case 0:
		return ReadPlainRows(r, info, data->bitmap);
	case 1:
	case 2:
		return info->bpp != 24 && ReadRunLengthRows(r, info, data->bitmap);
	default:
		return false;
	}
}

void BmpDestroyData(BmpPixels *data)
{
	std::free(data->palette);
	std::free(data->bitmap);
	data->palette = nullptr;
	data->bitmap = nullptr;
}

/** @file bmp.h A small reader of BMP pictures: 1, 4, 8 and 24 bits per pixel, plain or run-length encoded. */
#ifndef WORLDGEN_BMP_H
#define WORLDGEN_BMP_H

#include "core/stdafx.h"

#include <cstdio>

/** The longest side of a picture the reader takes. */
static constexpr uint32 BMP_MAX_SIDE = 8192;

/** A read buffer over an open file. */
struct BmpReader {
	uint8 data[1024];
	int32 pos;  ///< index of the next byte in data; -1 when empty
	int32 held; ///< bytes data holds
	FILE *file;
	uint32 real_pos; ///< file position of the next byte
	bool ended;      ///< a read found the end of the file
};

struct BmpHeader {
	uint32 offset; ///< file offset of the pixels
	uint32 width, height;
	bool os2;           ///< the 12-byte header, with 3-byte palette entries
	uint16 bpp;         ///< 1, 4, 8 or 24
	uint32 compression; ///< 0 none, 1 RLE8, 2 RLE4
	uint32 palette_size;
};

struct BmpColour {
	uint8 r, g, b;
};

struct BmpPixels {
	BmpColour *palette; ///< palette_size entries
	uint8 *bitmap;      ///< width x height indices (3 bytes red, green, blue each for 24 bits), top row first
};

void BmpStartReader(BmpReader *reader, FILE *file);
/** Reads and checks the header and the palette; false for a picture the reader does not take. */
bool BmpReadHeader(BmpReader *reader, BmpHeader *info, BmpPixels *data);
/** Reads the pixels of a picture whose header was read; false when they are cut short or inconsistent. */
bool BmpReadBitmap(BmpReader *reader, const BmpHeader *info, BmpPixels *data);
/** Frees palette and bitmap. */
void BmpDestroyData(BmpPixels *data);

#endif /* WORLDGEN_BMP_H */

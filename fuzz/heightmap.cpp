/** @file heightmap.cpp Fuzz target: the BMP reader of heightmaps (header, pixels) and the grey map made from them. */
#include "worldgen/heightmap.h"
#include "worldgen/bmp.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size == 0) return 0;
	FILE *f = fmemopen(const_cast<uint8_t *>(data), size, "rb");
	if (f == nullptr) return 0;
	BmpReader reader;
	BmpHeader info;
	BmpPixels pixels{};
	BmpStartReader(&reader, f);
	if (BmpReadHeader(&reader, &info, &pixels)) {
		assert(info.width > 0 && info.width <= BMP_MAX_SIDE && info.height > 0 && info.height <= BMP_MAX_SIDE);
		assert(info.bpp == 24 || (pixels.palette != nullptr && info.palette_size <= (1u << info.bpp)));
		/* Big pictures are legal, but their pixels only slow the search down. */
		if ((uint64_t)info.width * info.height <= (1u << 20) && BmpReadBitmap(&reader, &info, &pixels)) {
			uint8 *grey = BmpToGreyMap(info, pixels);
			std::free(grey);
		}
	}
	BmpDestroyData(&pixels);
	std::fclose(f);
	return 0;
}

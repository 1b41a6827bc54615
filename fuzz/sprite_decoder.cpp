/** @file sprite_decoder.cpp Fuzzes the sprite record decoder, then draws what it accepts at every zoom and mode. */
#include "gfx/blitter.h"
#include "gfx/spritecache.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 4) return 0;
	/* The first two bytes place the sprite; the rest is one record. */
	const int px = (int8)data[0], py = (int8)data[1];
	data += 2;
	size -= 2;

	static std::vector<uint32> out((16u << 20) / 4);
	size_t len = DecodeSpriteRecord(data, size, reinterpret_cast<uint8 *>(out.data()), out.size() * 4);
	if (len == 0 || data[2] == 0xFF) return 0;

	static uint8 remap[256];
	static std::vector<uint8> screen(48 * 40);
	const RawSprite *s = reinterpret_cast<const RawSprite *>(out.data());
	for (uint16 zoom = 0; zoom < 3; zoom++) {
		DrawPixelInfo dpi{screen.data(), -8 << zoom, -4 << zoom, 48 << zoom, 40 << zoom, 48, zoom};
		_target_dpi = &dpi;
		_blit_remap = remap;
		for (int mode = 0; mode < 3; mode++)
			GfxMainBlitter(s, px, py, mode);
	}
	return 0;
}

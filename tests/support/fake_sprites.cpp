/** @file fake_sprites.cpp Sprites made in memory for drawing tests. */
#include "support/fake_sprites.h"

#include <cassert>

namespace corvane_test {

FakeSprites::~FakeSprites()
{
	// This runs before the members are destroyed, so the cache lets go of the pixels while they
	// still exist.
	for (SpriteID id : ids) {
		_sprite_ptr[id] = nullptr;
		_sprite_location[id] = 0;
	}
}

static uint8 PixelOf(char c)
{
	if (c == '.') return 0;
	if (c >= '0' && c <= '9') return (uint8)(c - '0');
	return (uint8)(c - 'A' + 10);
}

void FakeSprites::Add(SpriteID id, const std::vector<std::string> &rows, int x_offs, int y_offs)
{
	assert(id < MAX_SPRITES);
	int h = (int)rows.size();
	// The first row sets the width, so no other row may be shorter.
	int w = h == 0 ? 0 : (int)rows[0].size();
	// Counted in 32-bit words, rounded up with one to spare, which also aligns the sprite header.
	std::vector<uint32> mem((sizeof(RawSprite) + (size_t)w * h + 3) / 4 + 1, 0);
	RawSprite *s = reinterpret_cast<RawSprite *>(mem.data());
	s->info = 0;
	s->height = (uint8)h;
	s->width = (uint16)w;
	s->x_offs = (int16)x_offs;
	s->y_offs = (int16)y_offs;
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < w; x++)
			s->data()[y * w + x] = PixelOf(rows[y][x]);
	}
	// Moving a vector keeps its heap block, so addresses already registered stay valid when
	// storage grows.
	storage.push_back(std::move(mem));
	_sprite_ptr[id] = storage.back().data();
	_sprite_location[id] = 1; // anything but 0: the sprite has data
	ids.push_back(id);
}

void FakeSprites::AddBlock(SpriteID id, int width, int height, uint8 value, int x_offs, int y_offs)
{
	const char *hex = "0123456789ABCDEF";
	// Only the low four bits of the value count.
	std::vector<std::string> rows((size_t)height, std::string((size_t)width, value == 0 ? '.' : hex[value & 15]));
	Add(id, rows, x_offs, y_offs);
}

void ForgetLoadedGraphics()
{
	// Static, so that the cursor's pixels stay alive after the call returns.
	static FakeSprites cursor;
	InitSpriteHeap();
	cursor.AddBlock(0, 2, 2, 15);
}

} // namespace corvane_test

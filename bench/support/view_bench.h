/** @file view_bench.h What the view benchmarks share: sprites made in memory and a 640x480 view drawn into a buffer. */
#pragma once

#include "gfx/gfx.h"
#include "gfx/spritecache.h"
#include "window/viewport.h"

#include <chrono>
#include <utility>
#include <vector>

namespace bench_view {

/** Sprites made in memory and registered in the cache for as long as the object lives. */
struct MemorySprites {
	std::vector<SpriteID> ids;
	std::vector<std::vector<uint32>> storage;

	/** A diamond (ground, decks) or a filled box; @p colour 0 colours each sprite after its id. */
	void Add(SpriteID id, int w, int h, int x_offs, int y_offs, bool diamond, uint8 colour = 0)
	{
		std::vector<uint32> mem((sizeof(RawSprite) + w * h + 3) / 4 + 1, 0);
		RawSprite *s = reinterpret_cast<RawSprite *>(mem.data());
		s->width = (uint16)w;
		s->height = (uint8)h;
		s->x_offs = (int16)x_offs;
		s->y_offs = (int16)y_offs;
		const uint8 c = colour != 0 ? colour : (uint8)(0x40 + (id & 15));
		for (int y = 0; y < h; y++) {
			int half = diamond ? (y < h / 2 ? 2 * y + 2 : 2 * (h - 1 - y) + 2) : w;
			for (int x = w / 2 - half; x < w / 2 + half; x++) {
				if (x >= 0 && x < w) s->data()[y * w + x] = c;
			}
		}
		storage.push_back(std::move(mem));
		_sprite_ptr[id] = storage.back().data();
		_sprite_location[id] = 1;
		ids.push_back(id);
	}
	MemorySprites() = default;
	MemorySprites(const MemorySprites &) = delete;
	MemorySprites &operator=(const MemorySprites &) = delete;
	~MemorySprites()
	{
		for (SpriteID id : ids) {
			_sprite_ptr[id] = nullptr;
			_sprite_location[id] = 0;
		}
	}
};

/** A W x H view at zoom 0 drawing into its own buffer, which is the drawing target for as long as the object lives. */
struct BenchView {
	static constexpr int W = 640, H = 480;
	std::vector<uint8> screen = std::vector<uint8>(W * H);
	DrawPixelInfo area{screen.data(), 0, 0, W, H, W, 0};
	DrawPixelInfo *saved = _target_dpi;
	MapViewport vp{};

	BenchView(int virtual_left, int virtual_top)
	{
		_target_dpi = &area;
		vp.width = vp.virtual_width = W;
		vp.height = vp.virtual_height = H;
		vp.virtual_left = virtual_left;
		vp.virtual_top = virtual_top;
	}
	BenchView(const BenchView &) = delete;
	BenchView &operator=(const BenchView &) = delete;
	~BenchView() { _target_dpi = saved; }

	/** Seconds taken to draw the whole view @p n times. */
	double Time(uint n) const
	{
		auto start = std::chrono::steady_clock::now();
		for (uint i = 0; i < n; i++)
			DrawViewportArea(&vp, 0, 0, vp.width, vp.height);
		return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	}
};

} // namespace bench_view

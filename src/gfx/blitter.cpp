/** @file blitter.cpp The sprite blitter: two pixel layouts, three zoom levels, three modes, each its own loop. */
#include "gfx/blitter.h"

#include "gfx/spritecache.h"

#include <algorithm>
#include <cstring>

const uint8 *_blit_remap;

/** A copy of the recolour table in use, so that loading the sprite itself cannot evict it. */
static uint8 _remap_copy[256];

/*
 * On x86 the whole-row blend loops are also built for AVX2 and picked at start by the CPU found, as the C library does for memcpy:
 * twice the bytes per instruction. Elsewhere (the handheld) the same loops are built once for the base instruction set.
 */
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define BLIT_WIDE __attribute__((target_clones("avx2", "default")))
#else
#define BLIT_WIDE
#endif

/** Where and how much of a sprite is drawn, in source and destination terms. */
struct BlitParams {
	const RawSprite *sprite;
	const uint8 *remap;
	uint8 *dst; ///< destination of the first drawn pixel row (column 0 for chunked, first column for plain)
	int pitch;
	int first_row; ///< first source row drawn
	int rows;      ///< source rows covered (a multiple of the zoom step, except after a clip)
	int skip_x;    ///< world columns clipped at the left
	int width;     ///< world columns drawn
};

/**
 * One pixel, without a branch: a pixel that is not drawn writes the byte that was there, so the result is the same as
 * skipping it, but the loops run at the speed of the memory instead of stalling on every edge of a sprite's shape (and
 * the plain loop becomes a vector blend). Transparency of plain pixels and the mode are decided at compile time.
 */
template <int MODE, bool OPAQUE> static inline uint8 BlendPixel(uint8 old, uint8 p, const uint8 *remap)
{
	if constexpr (MODE == BLIT_PLAIN) {
		return OPAQUE ? p : (p != 0 ? p : old);
	} else if constexpr (MODE == BLIT_RECOLOUR) {
		uint8 q = remap[p];
		return OPAQUE ? q : (q != 0 ? q : old);
	} else {
		uint8 q = remap[old];
		return OPAQUE ? q : (p != 0 ? q : old);
	}
}

/** One row of a plain sprite: @p count screen pixels from every S-th source pixel. */
template <int S, int MODE>
static inline void BlitPlainRow(uint8 *__restrict dst, const uint8 *__restrict src, int count, const uint8 *remap)
{
	for (int x = 0; x < count; x++)
		dst[x] = BlendPixel<MODE, false>(dst[x], src[x * S], remap);
}

template <int Z, int MODE> static inline void BlitPlain(const BlitParams &bp)
{
	constexpr int S = 1 << Z;
	const int sw = bp.sprite->width;
	const uint8 *src = bp.sprite->data() + (size_t)bp.first_row * sw + bp.skip_x;
	uint8 *dst = bp.dst;
	const int rows = bp.rows >> Z;
	const int cols = bp.width >> Z;
	const uint8 *remap = bp.remap;
	if (cols <= 0 || rows <= 0) return;

	for (int y = 0; y < rows; y++, src += (size_t)sw * S, dst += bp.pitch) {
		BlitPlainRow<S, MODE>(dst, src, cols, remap);
	}
}

/*
 * Zoom 0 reads whole rows and gains from the wider blend; the zoomed loops pick every second or fourth byte from rows of
 * a few dozen pixels, where the wider build measured slower, so they stay as they are.
 */
template <int MODE> BLIT_WIDE static void BlitPlainZoom0(const BlitParams &bp)
{
	BlitPlain<0, MODE>(bp);
}

/** Copies a short run inline: chunks are a few dozen pixels, too short to be worth a call of memcpy each. */
static inline void CopyRun(uint8 *d, const uint8 *s, int n)
{
	if (n < 8) {
		for (int i = 0; i < n; i++)
			d[i] = s[i];
		return;
	}
	/* Eight at a time, the last eight overlapping the ones before: no byte outside the run is read or written. */
	for (int i = 0; i + 8 < n; i += 8)
		memcpy(d + i, s + i, 8);
	memcpy(d + n - 8, s + n - 8, 8);
}

template <int Z, int MODE> static void BlitChunked(const BlitParams &bp)
{
	constexpr int S = 1 << Z;
	const uint8 *data = bp.sprite->data();
	const int rows = bp.rows >> Z;
	const int X = bp.skip_x;
	const int W = bp.width;
	const uint8 *remap = bp.remap;
	uint8 *D = bp.dst;

	for (int y = 0; y < rows; y++, D += bp.pitch) {
		int row = bp.first_row + y * S;
		const uint8 *src = data + (data[row * 2] | data[row * 2 + 1] << 8);
		for (;;) {
			const uint8 hdr = src[0];
			int n = hdr & 0x7F;
			int k = src[1];
			const uint8 *px = src + 2;
			src = px + n;

			if constexpr (Z >= 1) {
				/* Only pixels on even (zoom 1) or multiple-of-four (zoom 2) columns reach the screen. */
				if (k & 1) {
					px++;
					n--;
					k++;
					if (n <= 0) goto next_chunk;
				}
			}
			if constexpr (Z == 2) {
				if ((k & 3) == 2) {
					if (n < 3) goto next_chunk;
					px += 2;
					n -= 2;
					k += 2;
				}
			}
			k -= X;
			if (k < 0) {
				n += k;
				if (n <= 0) goto next_chunk;
				px -= k;
				k = 0;
			}
			if (k + n > W) {
				n = W - k;
				if (n <= 0) goto next_chunk;
			}
			{
				uint8 *d = D + (k >> Z);
				const int count = (n + S - 1) >> Z;
				if constexpr (Z == 0 && MODE == BLIT_PLAIN) {
					CopyRun(d, px, count);
				} else {
					for (int i = 0; i < count; i++)
						d[i] = BlendPixel<MODE, true>(d[i], px[i * S], remap);
				}
			}
		next_chunk:
			if (hdr & 0x80) break;
		}
	}
}

using BlitProc = void (*)(const BlitParams &);

/** [layout][zoom][mode]. */
static constexpr BlitProc _blit_procs[2][3][3] = {
    {
        {BlitPlainZoom0<0>, BlitPlainZoom0<1>, BlitPlainZoom0<2>},
        {BlitPlain<1, 0>, BlitPlain<1, 1>, BlitPlain<1, 2>},
        {BlitPlain<2, 0>, BlitPlain<2, 1>, BlitPlain<2, 2>},
    },
    {
        {BlitChunked<0, 0>, BlitChunked<0, 1>, BlitChunked<0, 2>},
        {BlitChunked<1, 0>, BlitChunked<1, 1>, BlitChunked<1, 2>},
        {BlitChunked<2, 0>, BlitChunked<2, 1>, BlitChunked<2, 2>},
    },
};

void GfxMainBlitter(const RawSprite *sprite, int x, int y, int mode)
{
	const DrawPixelInfo *dpi = _target_dpi;
	const int z = dpi->zoom;
	assert(z <= 2);
	assert(mode >= BLIT_PLAIN && mode <= BLIT_TRANSLUCENT);
	/* The decoder never hands out an empty sprite; a zero size simply draws nothing. */
	if (sprite->width == 0 || sprite->height == 0) return;

	const int s = 1 << z;
	BlitParams bp;
	bp.sprite = sprite;
	bp.remap = _blit_remap;
	bp.pitch = dpi->pitch;

	int px = x + sprite->x_offs;
	int py = y + sprite->y_offs;

	/* Vertical: whole groups of s rows only, skipping the odd rows at the top. */
	int H = sprite->height & ~(s - 1);
	if (H == 0) return;
	int first_row = sprite->height & (s - 1);
	py &= ~(s - 1);
	int t = py - dpi->top;
	int dst_row = 0;
	if (t < 0) {
		H += t;
		if (H <= 0) return;
		first_row -= t;
		t = 0;
	} else {
		dst_row = t >> z;
	}
	H = std::min(H, dpi->height - t);
	if (H <= 0) return;

	px &= ~(s - 1);
	int l = px - dpi->left;
	int W;
	int dst_col = 0;
	bp.skip_x = 0;
	if (l < 0) {
		bp.skip_x = -l;
		W = sprite->width + l;
		if (W <= 0) return;
		l = 0;
	} else {
		dst_col = l >> z;
		W = sprite->width;
	}
	W = std::min(W, dpi->width - l);
	if (W <= 0) return;

	bp.first_row = first_row;
	bp.rows = H;
	bp.width = W;
	bp.dst = dpi->dst_ptr + dst_row * dpi->pitch + dst_col;
	_blit_procs[(sprite->info & SPRITE_INFO_CHUNKED) ? 1 : 0][z][mode](bp);
}

void DrawImage(SpriteImage image, int x, int y)
{
	int mode = BLIT_PLAIN;
	if (image & (SPRITE_RECOLOUR_FLAG | SPRITE_TRANSPARENT_FLAG)) {
		const uint8 *table = GetRecolourTable((image >> SPRITE_REMAP_SHIFT) & SPRITE_MASK);
		if (table != nullptr) {
			memcpy(_remap_copy, table, sizeof(_remap_copy));
			_blit_remap = _remap_copy;
			mode = (image & SPRITE_RECOLOUR_FLAG) ? BLIT_RECOLOUR : BLIT_TRANSLUCENT;
		}
	}
	GfxMainBlitter(GetSprite(image & SPRITE_MASK), x, y, mode);
}

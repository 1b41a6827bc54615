/** @file blitter.cpp The sprite blitter: two pixel layouts, three zoom levels, three modes, each its own loop. */
#include "gfx/blitter.h"

#include "gfx/spritecache.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

const uint8 *_blit_remap;

/** A copy of the recolour table in use, so that loading the sprite itself cannot evict it. */
static uint8 _remap_copy[256];

#define BLIT_INLINE inline __attribute__((always_inline))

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

using BlitProc = void (*)(const BlitParams &);
/** One build of the loops: [layout][zoom][mode]. */
using BlitProcTable = BlitProc[2][3][3];

/* ---------------------------------------------------------------------------------------------------------------
 * The portable loops: plain C++ that every target compiles, the handheld's only build.
 * ------------------------------------------------------------------------------------------------------------- */

/**
 * One pixel, without a branch: a pixel that is not drawn writes the byte that was there, so the result is the same as
 * skipping it, but the loops run at the speed of the memory instead of stalling on every edge of a sprite's shape (and
 * the plain loop becomes a vector blend). Transparency of plain pixels and the mode are decided at compile time.
 */
template <int MODE, bool OPAQUE> static BLIT_INLINE uint8 BlendPixel(uint8 old, uint8 p, const uint8 *remap)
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
static BLIT_INLINE void BlitPlainRow(uint8 *__restrict dst, const uint8 *__restrict src, int count, const uint8 *remap)
{
	for (int x = 0; x < count; x++)
		dst[x] = BlendPixel<MODE, false>(dst[x], src[x * S], remap);
}

template <int Z, int MODE> static BLIT_INLINE void BlitPlain(const BlitParams &bp)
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

/** Copies a short run inline: chunks are a few dozen pixels, too short to be worth a call of memcpy each. */
static BLIT_INLINE void CopyRun(uint8 *d, const uint8 *s, int n)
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

/**
 * Cuts one chunk down to the pixels that reach the screen: at zoom 1 and 2 only those on even or multiple-of-four
 * columns, and only those inside the drawn columns [X, X + W). False when nothing is left.
 */
template <int Z> static BLIT_INLINE bool ClipChunk(const uint8 *&px, int &n, int &k, int X, int W)
{
	if constexpr (Z >= 1) {
		if (k & 1) {
			px++;
			n--;
			k++;
			if (n <= 0) return false;
		}
	}
	if constexpr (Z == 2) {
		if ((k & 3) == 2) {
			if (n < 3) return false;
			px += 2;
			n -= 2;
			k += 2;
		}
	}
	k -= X;
	if (k < 0) {
		n += k;
		if (n <= 0) return false;
		px -= k;
		k = 0;
	}
	if (k + n > W) {
		n = W - k;
		if (n <= 0) return false;
	}
	return true;
}

/** The first chunk of sprite row @p row: the data starts with a table of each row's offset. */
static BLIT_INLINE const uint8 *FirstChunk(const uint8 *data, int row)
{
	return data + (data[row * 2] | data[row * 2 + 1] << 8);
}

/**
 * Reads the chunk at @p src (a byte of length with the last-in-row flag, a byte of column, then the pixels), steps @p src
 * on to the next one and clips the chunk as ClipChunk does. @p last tells whether it ended its row.
 */
template <int Z> static BLIT_INLINE bool NextChunk(const uint8 *&src, bool &last, const uint8 *&px, int &n, int &k, int X, int W)
{
	const uint8 hdr = src[0];
	last = (hdr & 0x80) != 0;
	n = hdr & 0x7F;
	k = src[1];
	px = src + 2;
	src = px + n;
	return ClipChunk<Z>(px, n, k, X, W);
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
		const uint8 *src = FirstChunk(data, bp.first_row + y * S);
		for (bool last = false; !last;) {
			const uint8 *px;
			int n, k;
			if (!NextChunk<Z>(src, last, px, n, k, X, W)) continue;
			uint8 *d = D + (k >> Z);
			const int count = (n + S - 1) >> Z;
			if constexpr (Z == 0 && MODE == BLIT_PLAIN) {
				CopyRun(d, px, count);
			} else {
				for (int i = 0; i < count; i++)
					d[i] = BlendPixel<MODE, true>(d[i], px[i * S], remap);
			}
		}
	}
}

static constexpr BlitProcTable _portable_procs = {
    {
        {BlitPlain<0, 0>, BlitPlain<0, 1>, BlitPlain<0, 2>},
        {BlitPlain<1, 0>, BlitPlain<1, 1>, BlitPlain<1, 2>},
        {BlitPlain<2, 0>, BlitPlain<2, 1>, BlitPlain<2, 2>},
    },
    {
        {BlitChunked<0, 0>, BlitChunked<0, 1>, BlitChunked<0, 2>},
        {BlitChunked<1, 0>, BlitChunked<1, 1>, BlitChunked<1, 2>},
        {BlitChunked<2, 0>, BlitChunked<2, 1>, BlitChunked<2, 2>},
    },
};

#if defined(__x86_64__)

/* ---------------------------------------------------------------------------------------------------------------
 * x86: the same loops built for AVX2 (the compiler widens the zoom-0 blend), and hand-written AVX-512 loops that
 * draw a whole row of up to 64 pixels with one masked store. The first sprite drawn picks the fastest build the CPU
 * runs, as the C library does for memcpy.
 * ------------------------------------------------------------------------------------------------------------- */

/*
 * Zoom 0 reads whole rows and gains from the wider blend; the zoomed loops pick every second or fourth byte from rows of
 * a few dozen pixels, where the wider build measured slower, so they stay as they are.
 */
template <int MODE> __attribute__((target("avx2"))) static void BlitPlainZoom0Avx2(const BlitParams &bp)
{
	BlitPlain<0, MODE>(bp);
}

static constexpr BlitProcTable _avx2_procs = {
    {
        {BlitPlainZoom0Avx2<0>, BlitPlainZoom0Avx2<1>, BlitPlainZoom0Avx2<2>},
        {BlitPlain<1, 0>, BlitPlain<1, 1>, BlitPlain<1, 2>},
        {BlitPlain<2, 0>, BlitPlain<2, 1>, BlitPlain<2, 2>},
    },
    {
        {BlitChunked<0, 0>, BlitChunked<0, 1>, BlitChunked<0, 2>},
        {BlitChunked<1, 0>, BlitChunked<1, 1>, BlitChunked<1, 2>},
        {BlitChunked<2, 0>, BlitChunked<2, 1>, BlitChunked<2, 2>},
    },
};

#define BLIT_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,bmi,bmi2")))

/** The recolour table in four registers, looked up 64 bytes at a time. */
struct RemapRegs {
	__m512i t0, t1, t2, t3;
};

BLIT_AVX512 static BLIT_INLINE RemapRegs LoadRemap(const uint8 *remap)
{
	return {_mm512_loadu_si512(remap), _mm512_loadu_si512(remap + 64), _mm512_loadu_si512(remap + 128), _mm512_loadu_si512(remap + 192)};
}

/** remap[v] for each byte: the low seven bits pick from one half of the table, bit 7 picks the half. */
BLIT_AVX512 static BLIT_INLINE __m512i Remap(const RemapRegs &r, __m512i v)
{
	__m512i lo = _mm512_permutex2var_epi8(r.t0, v, r.t1);
	__m512i hi = _mm512_permutex2var_epi8(r.t2, v, r.t3);
	return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), lo, hi);
}

/** Mask of the first @p n bytes, for 0 <= n < 256 (64 and more give all). */
BLIT_AVX512 static BLIT_INLINE __mmask64 FirstBytes(int n)
{
	return _bzhi_u64(~0ULL, (unsigned)n);
}

/** Byte i is i * S: the positions of the pixels a zoomed row takes from the source. */
template <int Z> struct SampleIndex {
	alignas(64) uint8 idx[64];
	constexpr SampleIndex() : idx()
	{
		for (int i = 0; i < 64; i++)
			idx[i] = (uint8)((i << Z) & 127);
	}
};
template <int Z> static constexpr SampleIndex<Z> _sample_index{};

/**
 * Bytes 0, S, 2S, ... of @p src into the first @p n bytes (n <= 64) of a register; nothing past the last one is read.
 * @p idx holds _sample_index<Z>.
 */
template <int Z> BLIT_AVX512 static BLIT_INLINE __m512i Sample(const uint8 *src, int n, __m512i idx)
{
	constexpr int S = 1 << Z;
	const int span = (n - 1) * S + 1;
	if constexpr (Z == 0) {
		return _mm512_maskz_loadu_epi8(FirstBytes(n), src);
	} else {
		if (span <= 64) {
			__m512i a = _mm512_maskz_loadu_epi8(FirstBytes(span), src);
			return _mm512_permutex2var_epi8(a, idx, a);
		}
		__m512i a = _mm512_loadu_si512(src);
		__m512i b = _mm512_maskz_loadu_epi8(FirstBytes(span - 64), src + 64);
		__m512i ab = _mm512_permutex2var_epi8(a, idx, b);
		if constexpr (Z == 1) {
			return ab;
		} else {
			/* Four registers' worth: the first two give pixels 0..31, the last two 32..63. */
			__m512i c = _mm512_maskz_loadu_epi8(FirstBytes(std::max(span - 128, 0)), src + 128);
			__m512i d = _mm512_maskz_loadu_epi8(FirstBytes(std::max(span - 192, 0)), src + 192);
			__m512i cd = _mm512_permutex2var_epi8(c, idx, d);
			return _mm512_permutex2var_epi64(ab, _mm512_set_epi64(11, 10, 9, 8, 3, 2, 1, 0), cd);
		}
	}
}

/**
 * Draws the pixels @p v into the bytes of @p dst that @p draw selects, in the layout's terms: a plain sprite skips its
 * transparent pixels (and recoloured pixels that map to 0), a chunk draws all it has.
 */
/*
 * The low lanes of a register and back, as plain vector element picks: the casting intrinsics of some compilers go
 * through an "undefined" register that their own warnings then report.
 */
BLIT_AVX512 static BLIT_INLINE __m128i Low128(__m512i v)
{
	return __m128i{v[0], v[1]};
}
BLIT_AVX512 static BLIT_INLINE __m256i Low256(__m512i v)
{
	return __m256i{v[0], v[1], v[2], v[3]};
}
BLIT_AVX512 static BLIT_INLINE __m512i Widen(__m128i v)
{
	return __m512i{v[0], v[1], 0, 0, 0, 0, 0, 0};
}
BLIT_AVX512 static BLIT_INLINE __m512i Widen(__m256i v)
{
	return __m512i{v[0], v[1], v[2], v[3], 0, 0, 0, 0};
}

/** A masked store of the first 64 >> Z bytes: the narrower store touches fewer cache lines. */
template <int Z> BLIT_AVX512 static BLIT_INLINE void StoreLanes(uint8 *dst, __mmask64 m, __m512i v)
{
	if constexpr (Z == 2) {
		_mm_mask_storeu_epi8(dst, (__mmask16)m, Low128(v));
	} else if constexpr (Z == 1) {
		_mm256_mask_storeu_epi8(dst, (__mmask32)m, Low256(v));
	} else {
		_mm512_mask_storeu_epi8(dst, m, v);
	}
}

/** As PutPixels, for rows of at most 64 >> Z pixels. */
template <int Z, int MODE> BLIT_AVX512 static BLIT_INLINE void PutNarrow(uint8 *dst, __m512i v, __mmask64 draw, const RemapRegs &r)
{
	if constexpr (MODE == BLIT_PLAIN) {
		StoreLanes<Z>(dst, _mm512_mask_test_epi8_mask(draw, v, v), v);
	} else if constexpr (MODE == BLIT_RECOLOUR) {
		__m512i q = Remap(r, v);
		StoreLanes<Z>(dst, _mm512_mask_test_epi8_mask(draw, q, q), q);
	} else {
		__m512i d;
		if constexpr (Z == 2) {
			d = Widen(_mm_maskz_loadu_epi8((__mmask16)draw, dst));
		} else if constexpr (Z == 1) {
			d = Widen(_mm256_maskz_loadu_epi8((__mmask32)draw, dst));
		} else {
			d = _mm512_maskz_loadu_epi8(draw, dst);
		}
		__m512i q = Remap(r, d);
		StoreLanes<Z>(dst, _mm512_mask_test_epi8_mask(draw, v, v), q);
	}
}

template <int MODE, bool OPAQUE> BLIT_AVX512 static BLIT_INLINE void PutPixels(uint8 *dst, __m512i v, __mmask64 draw, const RemapRegs &r)
{
	if constexpr (MODE == BLIT_PLAIN) {
		_mm512_mask_storeu_epi8(dst, OPAQUE ? draw : _mm512_mask_test_epi8_mask(draw, v, v), v);
	} else if constexpr (MODE == BLIT_RECOLOUR) {
		__m512i q = Remap(r, v);
		_mm512_mask_storeu_epi8(dst, OPAQUE ? draw : _mm512_mask_test_epi8_mask(draw, q, q), q);
	} else {
		__m512i q = Remap(r, _mm512_maskz_loadu_epi8(draw, dst));
		_mm512_mask_storeu_epi8(dst, OPAQUE ? draw : _mm512_mask_test_epi8_mask(draw, v, v), q);
	}
}

/** Rows of at most 64 / S screen pixels, each from one register's worth of source: one load and one store a row. */
template <int Z, int MODE>
BLIT_AVX512 static BLIT_INLINE void BlitNarrowRowsAvx512(uint8 *dst, ptrdiff_t pitch, const uint8 *src, size_t step, int rows, int cols,
                                                         const RemapRegs &r)
{
	constexpr int S = 1 << Z;
	const __mmask64 load = FirstBytes((cols - 1) * S + 1);
	const __mmask64 draw = FirstBytes(cols);
	const __m512i idx = _mm512_load_si512(_sample_index<Z>.idx);
	/* Two rows a turn: the loop's own work is a good part of a row this short. */
	for (; rows >= 2; rows -= 2, src += 2 * step, dst += 2 * pitch) {
		__m512i a = _mm512_maskz_loadu_epi8(load, src);
		__m512i b = _mm512_maskz_loadu_epi8(load, src + step);
		if constexpr (Z != 0) {
			a = _mm512_permutex2var_epi8(a, idx, a);
			b = _mm512_permutex2var_epi8(b, idx, b);
		}
		PutNarrow<Z, MODE>(dst, a, draw, r);
		PutNarrow<Z, MODE>(dst + pitch, b, draw, r);
	}
	if (rows != 0) {
		__m512i a = _mm512_maskz_loadu_epi8(load, src);
		if constexpr (Z != 0) a = _mm512_permutex2var_epi8(a, idx, a);
		PutNarrow<Z, MODE>(dst, a, draw, r);
	}
}

template <int Z, int MODE> BLIT_AVX512 static BLIT_INLINE void BlitPlainAvx512(const BlitParams &bp)
{
	constexpr int S = 1 << Z;
	const int sw = bp.sprite->width;
	const uint8 *src = bp.sprite->data() + (size_t)bp.first_row * sw + bp.skip_x;
	uint8 *dst = bp.dst;
	const int rows = bp.rows >> Z;
	const int cols = bp.width >> Z;
	if (cols <= 0 || rows <= 0) return;
	const size_t step = (size_t)sw * S;
	const ptrdiff_t pitch = bp.pitch;
	RemapRegs r;
	if constexpr (MODE != BLIT_PLAIN) r = LoadRemap(bp.remap);

	if (cols <= 64 / S) {
		BlitNarrowRowsAvx512<Z, MODE>(dst, pitch, src, step, rows, cols, r);
		return;
	}
	const __m512i idx = _mm512_load_si512(_sample_index<Z>.idx);
	for (int y = 0; y < rows; y++, src += step, dst += pitch) {
		for (int x = 0; x < cols; x += 64) {
			const int n = std::min(cols - x, 64);
			PutPixels<MODE, false>(dst + x, Sample<Z>(src + (size_t)x * S, n, idx), FirstBytes(n), r);
		}
	}
}

/**
 * Translucent chunks only tint the screen under them, so the chunks of a row that fall in one 64-column window are
 * gathered into one mask and tinted with one read and one write of the screen. Reading the screen right after the
 * write of the chunk before, beside it, costs more than the tint itself. A chunk outside the window, or one that would
 * tint a pixel a second time, tints the window so far first.
 */
template <int Z> BLIT_AVX512 static BLIT_INLINE void TintChunkRowsAvx512(const BlitParams &bp, const RemapRegs &r)
{
	constexpr int S = 1 << Z;
	const uint8 *data = bp.sprite->data();
	const int rows = bp.rows >> Z;
	const int X = bp.skip_x;
	const int W = bp.width;
	uint8 *D = bp.dst;
	const __m512i none = _mm512_setzero_si512();

	for (int y = 0; y < rows; y++, D += bp.pitch) {
		const uint8 *src = FirstChunk(data, bp.first_row + y * S);
		int base = 0;
		__mmask64 window = 0;
		for (bool last = false; !last;) {
			const uint8 *px;
			int n, k;
			if (!NextChunk<Z>(src, last, px, n, k, X, W)) continue;
			const int col = k >> Z;
			const int count = (n + S - 1) >> Z;
			int off = col - base;
			if (off < 0 || off + count > 64 || (window & (FirstBytes(count) << off)) != 0) {
				if (window != 0) PutPixels<BLIT_TRANSLUCENT, true>(D + base, none, window, r);
				base = col;
				off = 0;
				window = 0;
				if (count > 64) {
					/* Longer than a window (zoom 0 only): tinted on its own. */
					PutPixels<BLIT_TRANSLUCENT, true>(D + col, none, ~0ULL, r);
					PutPixels<BLIT_TRANSLUCENT, true>(D + col + 64, none, FirstBytes(count - 64), r);
					continue;
				}
			}
			window |= FirstBytes(count) << off;
		}
		if (window != 0) PutPixels<BLIT_TRANSLUCENT, true>(D + base, none, window, r);
	}
}

template <int Z, int MODE> BLIT_AVX512 static BLIT_INLINE void BlitChunkedAvx512(const BlitParams &bp)
{
	constexpr int S = 1 << Z;
	const uint8 *data = bp.sprite->data();
	const int rows = bp.rows >> Z;
	const int X = bp.skip_x;
	const int W = bp.width;
	uint8 *D = bp.dst;
	RemapRegs r;
	if constexpr (MODE != BLIT_PLAIN) r = LoadRemap(bp.remap);
	if constexpr (MODE == BLIT_TRANSLUCENT) {
		TintChunkRowsAvx512<Z>(bp, r);
		return;
	}
	const __m512i idx = _mm512_load_si512(_sample_index<Z>.idx);

	for (int y = 0; y < rows; y++, D += bp.pitch) {
		const uint8 *src = FirstChunk(data, bp.first_row + y * S);
		for (bool last = false; !last;) {
			const uint8 *px;
			int n, k;
			if (!NextChunk<Z>(src, last, px, n, k, X, W)) continue;
			uint8 *d = D + (k >> Z);
			const int count = (n + S - 1) >> Z;
			/* A chunk has at most 127 pixels: at zoom 0 it may need a second register. */
			PutPixels<MODE, true>(d, Sample<Z>(px, std::min(count, 64), idx), FirstBytes(count), r);
			if (Z == 0 && count > 64) PutPixels<MODE, true>(d + 64, Sample<Z>(px + 64, count - 64, idx), FirstBytes(count - 64), r);
		}
	}
}

static bool ClipSprite(const RawSprite *sprite, int x, int y, BlitParams *bp);

/** The whole draw in one function: at zoom 2 a sprite is a few short rows, and a call more is a good part of its cost. */
BLIT_AVX512 static void BlitAvx512(const RawSprite *sprite, int x, int y, int mode)
{
	BlitParams bp;
	if (!ClipSprite(sprite, x, y, &bp)) return;
	const int z = _target_dpi->zoom;
	switch (((sprite->info & SPRITE_INFO_CHUNKED) ? 9 : 0) + z * 3 + mode) {
	case 0:
		BlitPlainAvx512<0, 0>(bp);
		break;
	case 1:
		BlitPlainAvx512<0, 1>(bp);
		break;
	case 2:
		BlitPlainAvx512<0, 2>(bp);
		break;
	case 3:
		BlitPlainAvx512<1, 0>(bp);
		break;
	case 4:
		BlitPlainAvx512<1, 1>(bp);
		break;
	case 5:
		BlitPlainAvx512<1, 2>(bp);
		break;
	case 6:
		BlitPlainAvx512<2, 0>(bp);
		break;
	case 7:
		BlitPlainAvx512<2, 1>(bp);
		break;
	case 8:
		BlitPlainAvx512<2, 2>(bp);
		break;
	case 9:
		BlitChunkedAvx512<0, 0>(bp);
		break;
	case 10:
		BlitChunkedAvx512<0, 1>(bp);
		break;
	case 11:
		BlitChunkedAvx512<0, 2>(bp);
		break;
	case 12:
		BlitChunkedAvx512<1, 0>(bp);
		break;
	case 13:
		BlitChunkedAvx512<1, 1>(bp);
		break;
	case 14:
		BlitChunkedAvx512<1, 2>(bp);
		break;
	case 15:
		BlitChunkedAvx512<2, 0>(bp);
		break;
	case 16:
		BlitChunkedAvx512<2, 1>(bp);
		break;
	case 17:
		BlitChunkedAvx512<2, 2>(bp);
		break;
	}
}

#endif /* __x86_64__ */

bool BlitterVariantSupported(BlitterVariant v)
{
#if defined(__x86_64__)
	__builtin_cpu_init(); // the CPU's features may be asked for before the runtime's own start-up has read them
#endif
	switch (v) {
	case BLITTER_PORTABLE:
		return true;
#if defined(__x86_64__)
	case BLITTER_AVX2:
		return __builtin_cpu_supports("avx2");
	case BLITTER_AVX512:
		return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
		       __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#endif
	default:
		return false;
	}
}

/**
 * Where a sprite is drawn and how much of it: false when nothing is. At zoom 1 and 2 only whole groups of rows and
 * columns are drawn, the position lowered to a whole screen pixel.
 */
static BLIT_INLINE bool ClipSprite(const RawSprite *sprite, int x, int y, BlitParams *bp)
{
	const DrawPixelInfo *dpi = _target_dpi;
	const int z = dpi->zoom;
	/* The decoder never hands out an empty sprite; a zero size simply draws nothing. */
	if (sprite->width == 0 || sprite->height == 0) return false;

	const int s = 1 << z;
	bp->sprite = sprite;
	bp->remap = _blit_remap;
	bp->pitch = dpi->pitch;

	int px = x + sprite->x_offs;
	int py = y + sprite->y_offs;

	/* Vertical: whole groups of s rows only, skipping the odd rows at the top. */
	int H = sprite->height & ~(s - 1);
	if (H == 0) return false;
	int first_row = sprite->height & (s - 1);
	py &= ~(s - 1);
	int t = py - dpi->top;
	int dst_row = 0;
	if (t < 0) {
		H += t;
		if (H <= 0) return false;
		first_row -= t;
		t = 0;
	} else {
		dst_row = t >> z;
	}
	H = std::min(H, dpi->height - t);
	if (H <= 0) return false;

	px &= ~(s - 1);
	int l = px - dpi->left;
	int W;
	int dst_col = 0;
	bp->skip_x = 0;
	if (l < 0) {
		bp->skip_x = -l;
		W = sprite->width + l;
		if (W <= 0) return false;
		l = 0;
	} else {
		dst_col = l >> z;
		W = sprite->width;
	}
	W = std::min(W, dpi->width - l);
	if (W <= 0) return false;

	bp->first_row = first_row;
	bp->rows = H;
	bp->width = W;
	bp->dst = dpi->dst_ptr + dst_row * dpi->pitch + dst_col;
	return true;
}

using BlitEntry = void (*)(const RawSprite *sprite, int x, int y, int mode);

/** A build whose loops are separate functions, picked from a table. */
template <const BlitProcTable &PROCS> static void BlitThroughTable(const RawSprite *sprite, int x, int y, int mode)
{
	BlitParams bp;
	if (!ClipSprite(sprite, x, y, &bp)) return;
	PROCS[(sprite->info & SPRITE_INFO_CHUNKED) ? 1 : 0][_target_dpi->zoom][mode](bp);
}

static BlitEntry EntryOf(BlitterVariant v)
{
	switch (v) {
#if defined(__x86_64__)
	case BLITTER_AVX2:
		return BlitThroughTable<_avx2_procs>;
	case BLITTER_AVX512:
		return BlitAvx512;
#endif
	default:
		return BlitThroughTable<_portable_procs>;
	}
}

static void BlitFirst(const RawSprite *sprite, int x, int y, int mode);

/** The build in use; the first sprite drawn picks the fastest one. */
static BlitEntry _blit_entry = BlitFirst;
static BlitterVariant _blit_variant = BLITTER_PORTABLE;
static bool _blit_chosen = false;

bool SetBlitterVariant(BlitterVariant v)
{
	if (!BlitterVariantSupported(v)) return false;
	_blit_variant = v;
	_blit_entry = EntryOf(v);
	_blit_chosen = true;
	return true;
}

void ChooseBlitterVariant()
{
	for (int v = BLITTER_VARIANT_COUNT - 1; v >= 0; v--) {
		if (SetBlitterVariant((BlitterVariant)v)) return;
	}
}

BlitterVariant GetBlitterVariant()
{
	if (!_blit_chosen) ChooseBlitterVariant();
	return _blit_variant;
}

static void BlitFirst(const RawSprite *sprite, int x, int y, int mode)
{
	if (!_blit_chosen) ChooseBlitterVariant();
	_blit_entry(sprite, x, y, mode);
}

void GfxMainBlitter(const RawSprite *sprite, int x, int y, int mode)
{
	assert(_target_dpi->zoom <= 2);
	assert(mode >= BLIT_PLAIN && mode <= BLIT_TRANSLUCENT);
	_blit_entry(sprite, x, y, mode);
}

void DrawImage(SpriteImage image, int x, int y)
{
	const SpriteID id = image & SPRITE_MASK;
	if (image & (SPRITE_RECOLOUR_FLAG | SPRITE_TRANSPARENT_FLAG)) {
		const uint8 *table = GetRecolourTable((image >> SPRITE_REMAP_SHIFT) & SPRITE_MASK);
		if (table != nullptr) {
			const int mode = (image & SPRITE_RECOLOUR_FLAG) ? BLIT_RECOLOUR : BLIT_TRANSLUCENT;
			if (IsSpriteReadyToDraw(id)) {
				/* Fetching the sprite loads nothing, so the table stays where it is: no copy for each of the
				 * many recoloured sprites of a view. The global is left on the copy, never on the heap. */
				_blit_remap = table;
				GfxMainBlitter(GetSprite(id), x, y, mode);
				_blit_remap = _remap_copy;
				return;
			}
			memcpy(_remap_copy, table, sizeof(_remap_copy));
			_blit_remap = _remap_copy;
			GfxMainBlitter(GetSprite(id), x, y, mode);
			return;
		}
	}
	GfxMainBlitter(GetSprite(id), x, y, BLIT_PLAIN);
}

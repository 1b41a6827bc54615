/** @file md5.cpp MD5 message digest (RFC 1321). */
#include "core/md5.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Computes an MD5 digest over data fed in pieces of any size. Md5Reset sets the start values,
// Md5AddData hands full 64-byte blocks to Md5Process and keeps the remainder in buf, and
// Md5GetDigest pads the message and reads out the result. The padding goes through the same state,
// so a new message needs a reset first.
static constexpr uint32 MD5_T[64] = {
	0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
	0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
	0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
	0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
	0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
	0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
	0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
	0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

static constexpr uint8 MD5_SHIFT[64] = {
	7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
	5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
	4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
	6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

static void Md5Process(Md5State *st, const uint8 *block)
{
	uint32 x[16];
	for (uint i = 0; i < 16; i++) {
		// Assembled as little-endian byte by byte, so neither the machine's byte order nor the
		// block's alignment matters.
		x[i] = (uint32)block[i * 4] | ((uint32)block[i * 4 + 1] << 8) | ((uint32)block[i * 4 + 2] << 16) | ((uint32)block[i * 4 + 3] << 24);
	}

	uint32 a = st->abcd[0], b = st->abcd[1], c = st->abcd[2], d = st->abcd[3];
	for (uint i = 0; i < 64; i++) {
		uint32 f;
		uint g;
		switch (i / 16) {
			case 0: f = (b & c) | (~b & d); g = i; break;
			case 1: f = (b & d) | (c & ~d); g = (5 * i + 1) % 16; break;
			case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
			default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
		}
		// The four words change places each step; t holds the old d, which becomes a only after
		// the old a has been used.
		uint32 t = d;
		d = c;
		c = b;
		b = b + std::rotl(a + f + MD5_T[i] + x[g], MD5_SHIFT[i]);
		a = t;
	}
	st->abcd[0] += a;
	st->abcd[1] += b;
	st->abcd[2] += c;
	st->abcd[3] += d;
}

void Md5Reset(Md5State *state)
{
	state->count = 0;
	state->abcd[0] = 0x67452301;
	state->abcd[1] = 0xefcdab89;
	state->abcd[2] = 0x98badcfe;
	state->abcd[3] = 0x10325476;
	std::memset(state->buf, 0, sizeof(state->buf));
}

void Md5AddData(Md5State *state, const void *data, size_t length)
{
	const uint8 *p = static_cast<const uint8 *>(data);
	size_t used = (size_t)((state->count >> 3) & 63);
	// count is in bits, hence the shifts by 3. The fill level above has to be taken before this
	// line changes it.
	state->count += (uint64)length << 3;

	if (used != 0) {
		size_t take = std::min<size_t>(64 - used, length);
		std::memcpy(state->buf + used, p, take);
		p += take;
		length -= take;
		if (used + take < 64) return;
		Md5Process(state, state->buf);
	}
	for (; length >= 64; p += 64, length -= 64) Md5Process(state, p);
	if (length != 0) std::memcpy(state->buf, p, length);
}

void Md5GetDigest(Md5State *state, uint8 digest[16])
{
	static constexpr uint8 PAD[64] = {0x80};
	uint8 bits[8];
	// Saved before padding, because Md5AddData counts the padding bytes too.
	for (uint i = 0; i < 8; i++) bits[i] = (uint8)(state->count >> (8 * i));

	/* Pad with 0x80 and zeros up to 56 bytes modulo 64, then the bit count. */
	size_t used = (size_t)((state->count >> 3) & 63);
	// With 3 bytes waiting this adds 53 to reach 56; with 56 waiting it adds 64, as the 0x80 byte
	// is required. The 8 length bytes then complete a block, so nothing stays unprocessed.
	Md5AddData(state, PAD, ((55 - used) & 63) + 1);
	Md5AddData(state, bits, 8);

	for (uint i = 0; i < 16; i++) digest[i] = (uint8)(state->abcd[i / 4] >> (8 * (i % 4)));
}

/** @file bmp.cpp Reading the game's screenshots back. */
#include "support/bmp.h"

namespace corvane_test {

static uint32_t Le32(const std::string &s, size_t at)
{
	// The casts to uint8_t stop bytes above 0x7F from being sign-extended, and the top byte is
	// widened first so that its shift stays unsigned.
	return (uint8_t)s[at] | (uint8_t)s[at + 1] << 8 | (uint8_t)s[at + 2] << 16 | (uint32_t)(uint8_t)s[at + 3] << 24;
}

bool ReadBmp(const std::string &data, Bmp *bmp)
{
	// 54 is the 14-byte file header plus the 40-byte info header, so the header reads below stay
	// inside the data.
	if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return false;
	const uint32_t offset = Le32(data, 10);
	bmp->width = (int)Le32(data, 18);
	bmp->height = (int)Le32(data, 22);
	if ((uint8_t)data[28] != 8 || bmp->width <= 0 || bmp->height <= 0) return false;
	// Rows are padded to a multiple of four bytes: width 5 takes 8.
	const size_t stride = ((size_t)bmp->width + 3) & ~(size_t)3;
	if (data.size() < offset + stride * bmp->height) return false;
	bmp->pixels.resize((size_t)bmp->width * bmp->height);
	for (int y = 0; y < bmp->height; y++) {
		// The file stores the bottom row first, so y = 0 reads the last stored row.
		const char *row = data.data() + offset + stride * (bmp->height - 1 - y);
		for (int x = 0; x < bmp->width; x++)
			bmp->pixels[(size_t)y * bmp->width + x] = (uint8_t)row[x];
	}
	return true;
}

int CountDiffering(const Bmp &a, const Bmp &b, int left, int top, int right, int bottom)
{
	int n = 0;
	for (int y = top; y < bottom; y++) {
		for (int x = left; x < right; x++)
			n += a.At(x, y) != b.At(x, y);
	}
	return n;
}

} // namespace corvane_test

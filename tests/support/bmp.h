/** @file bmp.h Reading the game's screenshots back: 8-bit uncompressed BMPs, as palette indices. */
#ifndef TESTS_SUPPORT_BMP_H
#define TESTS_SUPPORT_BMP_H

#include <cstdint>
#include <string>
#include <vector>

namespace corvane_test {

/** An 8-bit picture as palette indices, top row first. */
struct Bmp {
	int width = 0, height = 0;
	std::vector<uint8_t> pixels;
	uint8_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

/** Reads an uncompressed 8-bit BMP as the screenshot writer makes it; false when it is none. */
bool ReadBmp(const std::string &data, Bmp *bmp);
/** Pixels that differ between two pictures of one size inside a rectangle (right and bottom exclusive). */
int CountDiffering(const Bmp &a, const Bmp &b, int left, int top, int right, int bottom);

} // namespace corvane_test

#endif /* TESTS_SUPPORT_BMP_H */

/** @file bmp_writer.h Writing BMP pictures of every form the heightmap reader takes, and broken ones. */
#ifndef TESTS_SUPPORT_BMP_WRITER_H
#define TESTS_SUPPORT_BMP_WRITER_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane_test {

/** A picture to write. Pixels are top row first: palette indices, or red, green, blue triples for 24 bits. */
struct BmpPicture {
	uint32_t width = 0, height = 0;
	uint16_t bpp = 8;                            ///< 1, 4, 8 or 24
	uint32_t compression = 0;                    ///< 0 plain, 1 RLE8, 2 RLE4 (encoded as plain runs, each row ended)
	bool os2 = false;                            ///< the 12-byte header with 3-byte palette entries
	std::vector<std::array<uint8_t, 3>> palette; ///< red, green, blue
	std::vector<uint8_t> pixels;
	/** When not empty: the pixel data as it stands (for hand-made run-length streams). */
	std::string raw_pixels;
};

/** A grey palette of n entries, from black to white. */
std::vector<std::array<uint8_t, 3>> GreyPalette(unsigned n);
/** The file for the picture. */
std::string WriteBmp(const BmpPicture &p);

} // namespace corvane_test

#endif /* TESTS_SUPPORT_BMP_WRITER_H */

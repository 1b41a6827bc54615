/** @file bmp_writer.cpp Writing BMP pictures of every form the heightmap reader takes. */
#include "support/bmp_writer.h"

namespace corvane_test {

namespace {

void Put16(std::string &s, uint32_t v)
{
	s += (char)(v & 0xFF);
	s += (char)((v >> 8) & 0xFF);
}
void Put32(std::string &s, uint32_t v)
{
	Put16(s, v & 0xFFFF);
	Put16(s, v >> 16);
}

std::string PlainRows(const BmpPicture &p)
{
	std::string out;
	// Bottom row first, as BMP stores them. The test comes before the decrement, so the unsigned
	// counter ends cleanly after row 0.
	for (uint32_t row = p.height; row-- > 0;) {
		std::string r;
		if (p.bpp == 24) {
			for (uint32_t x = 0; x < p.width; x++) {
				// Three bytes per pixel, red first in memory but written blue, green, red.
				const uint8_t *c = &p.pixels[(row * p.width + x) * 3];
				r += (char)c[2];
				r += (char)c[1];
				r += (char)c[0];
			}
		} else {
			const unsigned per_byte = 8 / p.bpp;
			for (uint32_t x = 0; x < p.width; x += per_byte) {
				uint8_t b = 0;
				for (unsigned i = 0; i < per_byte; i++) {
					const uint8_t v = x + i < p.width ? p.pixels[row * p.width + x + i] : 0;
					// The leftmost pixel takes the highest bits: at 4 bits the shifts are 4 and 0,
					// at 1 bit they run from 7 down to 0. Places past the right edge are filled
					// with 0.
					b |= (uint8_t)(v << (8 - p.bpp * (i + 1)));
				}
				r += (char)b;
			}
		}
		while (r.size() % 4 != 0)
			r += '\0';
		out += r;
	}
	return out;
}

/** Runs of equal pixels, each row ended by an escape, the picture by another. */
std::string RunLengthRows(const BmpPicture &p)
{
	std::string out;
	for (uint32_t row = p.height; row-- > 0;) {
		for (uint32_t x = 0; x < p.width;) {
			const uint8_t v = p.pixels[row * p.width + x];
			uint32_t n = 1;
			// The run length is stored in one byte, so longer runs are split at 255.
			while (x + n < p.width && n < 255 && p.pixels[row * p.width + x + n] == v)
				n++;
			out += (char)n;
			// An RLE4 run alternates between the two halves of its byte, so both carry the same
			// index: 5 becomes 0x55.
			out += (char)(p.compression == 2 ? (v << 4) | v : v);
			x += n;
		}
		// A zero count makes the next byte an escape: 0 ends the row, and 1, after the last row,
		// ends the picture.
		out += '\0';
		out += '\0';
	}
	out += '\0';
	out += '\1';
	return out;
}

} // namespace

std::vector<std::array<uint8_t, 3>> GreyPalette(unsigned n)
{
	std::vector<std::array<uint8_t, 3>> pal;
	for (unsigned i = 0; i < n; i++) {
		// Evenly spaced with both ends exact: 16 entries step by 17 from 0 to 255. A single entry
		// is black, which avoids dividing by zero.
		const uint8_t g = (uint8_t)(n == 1 ? 0 : i * 255 / (n - 1));
		pal.push_back({g, g, g});
	}
	return pal;
}

std::string WriteBmp(const BmpPicture &p)
{
	// Hand-made data wins over the pixels, but the header still states the picture's own
	// compression.
	const std::string pixels = !p.raw_pixels.empty() ? p.raw_pixels : p.compression == 0 ? PlainRows(p) : RunLengthRows(p);
	const uint32_t header_size = p.os2 ? 12 : 40;
	const uint32_t entry = p.os2 ? 3 : 4;
	// Pixels start right after the palette: with 256 entries and the 40-byte header that is 14 +
	// 40 + 1024 = 1078.
	const uint32_t offset = 14 + header_size + (uint32_t)p.palette.size() * entry;

	std::string s = "BM";
	Put32(s, offset + (uint32_t)pixels.size());
	Put32(s, 0);
	Put32(s, offset);
	Put32(s, header_size);
	if (p.os2) {
		Put16(s, p.width);
		Put16(s, p.height);
		Put16(s, 1);
		Put16(s, p.bpp);
	} else {
		Put32(s, p.width);
		Put32(s, p.height);
		Put16(s, 1);
		Put16(s, p.bpp);
		Put32(s, p.compression);
		Put32(s, (uint32_t)pixels.size());
		Put32(s, 2835);
		Put32(s, 2835);
		Put32(s, (uint32_t)p.palette.size());
		Put32(s, 0);
	}
	for (const auto &c : p.palette) {
		s += (char)c[2];
		s += (char)c[1];
		s += (char)c[0];
		// The fourth, reserved byte exists only in the palette that follows the 40-byte header.
		if (!p.os2) s += '\0';
	}
	return s + pixels;
}

} // namespace corvane_test

/** @file png_writer.cpp Writes 8-bit RGB images as PNG files. */
#include "png_writer.h"

#include <zlib.h>

namespace {

// Builds a PNG in memory: the rows are deflated by zlib into one IDAT chunk between IHDR and IEND.
// Put32 writes numbers with the highest byte first, and Chunk frames each part with its length and
// checksum.
void Put32(std::string &s, uint32_t v)
{
	for (int k = 3; k >= 0; k--) s += char((v >> (8 * k)) & 0xFF);
}

void Chunk(std::string &png, const char *type, const std::string &data)
{
	Put32(png, uint32_t(data.size()));
	// The checksum covers type and data, while the length counts the data alone.
	std::string body = std::string(type, 4) + data;
	png += body;
	Put32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef *>(body.data()), uInt(body.size()))));
}

} // namespace

std::string EncodePng(int width, int height, const std::vector<uint8_t> &rgb)
{
	std::string raw;
	for (int y = 0; y < height; y++) {
		raw += '\0'; // no row filter
		raw.append(reinterpret_cast<const char *>(rgb.data()) + size_t(y) * width * 3, size_t(width) * 3);
	}
	// compressBound leaves room for the worst case; compress2 then lowers packed_len to the bytes
	// really used, hence the resize.
	uLongf packed_len = compressBound(uLong(raw.size()));
	std::string packed(packed_len, '\0');
	compress2(reinterpret_cast<Bytef *>(packed.data()), &packed_len, reinterpret_cast<const Bytef *>(raw.data()), uLong(raw.size()), 6);
	packed.resize(packed_len);

	std::string png = "\x89PNG\r\n\x1a\n";
	std::string ihdr;
	Put32(ihdr, uint32_t(width));
	Put32(ihdr, uint32_t(height));
	ihdr += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
	Chunk(png, "IHDR", ihdr);
	Chunk(png, "IDAT", packed);
	Chunk(png, "IEND", "");
	return png;
}

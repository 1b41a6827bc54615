/** @file png_writer.h Writes 8-bit RGB images as PNG files (zlib only). */
#ifndef TOOLS_PNG_WRITER_H
#define TOOLS_PNG_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

/** Encodes @p rgb (width x height x 3 bytes, rows top to bottom) as a PNG file. */
std::string EncodePng(int width, int height, const std::vector<uint8_t> &rgb);

#endif /* TOOLS_PNG_WRITER_H */

/** @file bsx_test_reader.cpp A plain reader of graphics files for the tool tests. */
#include "bsx_test_reader.h"

// Codes below 0x80 are followed by that many literal bytes; the others copy earlier output. i
// moves along as bytes are read, and after a failure both i and out keep what was reached.
bool DecodeSpriteStream(const std::string &in, size_t &i, size_t length, std::vector<uint8_t> &out)
{
	out.clear();
	while (out.size() < length) {
		if (i >= in.size()) return false;
		uint8_t code = uint8_t(in[i++]);
		if (code < 0x80) {
			if (i + code > in.size()) return false;
			out.insert(out.end(), in.begin() + long(i), in.begin() + long(i + code));
			i += code;
		} else {
			if (i >= in.size()) return false;
			// The bytes 0x87 0xFF give n = 32 - 16 = 16 and a distance of 0x7FF. Lengths run from
			// 1 to 16.
			size_t n = 32 - (code >> 3), dist = size_t(code & 7) << 8 | uint8_t(in[i++]);
			if (dist == 0 || dist > out.size()) return false;
			// Copying one byte at a time lets the source overlap the output: distance 1 repeats
			// the last byte n times.
			for (size_t k = 0; k < n; k++) out.push_back(out[out.size() - dist]);
		}
	}
	// The last code may overshoot the requested length, which is caught here.
	return out.size() == length;
}

bool ReadTestRecords(const std::string &f, std::vector<TestRecord> &records, std::string &error)
{
	records.clear();
	size_t pos = 0;
	// Little-endian; callers check the bounds first.
	auto u16 = [&](size_t at) { return unsigned(uint8_t(f[at]) | uint8_t(f[at + 1]) << 8); };
	for (;;) {
		if (pos + 2 > f.size()) { error = "no end record"; return false; }
		unsigned size = u16(pos);
		pos += 2;
		if (size == 0) break;
		if (pos + 1 + size > f.size() + 1 || pos >= f.size()) { error = "record runs past the end"; return false; }
		TestRecord r;
		r.info = uint8_t(f[pos++]);
		if (r.info == 0xFF) {
			if (pos + size > f.size()) { error = "pseudo sprite runs past the end"; return false; }
			r.raw = f.substr(pos, size);
			pos += size;
		} else {
			// The 8 bytes are the info byte already read plus the seven of height, width and
			// offsets.
			if (size < 8 || pos + 7 > f.size()) { error = "short sprite header"; return false; }
			r.height = uint8_t(f[pos]);
			r.width = uint16_t(u16(pos + 1));
			r.x_offs = int16_t(u16(pos + 3));
			r.y_offs = int16_t(u16(pos + 5));
			pos += 7;
			size_t start = pos;
			// With bit 2 set, the size word counts compressed bytes and the decoded length comes
			// from the dimensions. Otherwise it is the decoded length plus 8, so 14 means 6 pixel
			// bytes.
			size_t length = (r.info & 2) ? size_t(r.width) * r.height : size - 8;
			if (!DecodeSpriteStream(f, pos, length, r.pixels)) { error = "bad pixel stream"; return false; }
			/* The size word must say where the next record starts, as the loader's skipper reads it. */
			if ((r.info & 2) && pos - start != size - 8) { error = "size word does not match the compressed length"; return false; }
		}
		records.push_back(std::move(r));
	}
	if (pos != f.size()) { error = "bytes after the end record"; return false; }
	return true;
}

/** @file old_writer.cpp Builds files of the base game's old format from field values. */
#include "old_writer.h"

#include <algorithm>

namespace old_test {

// Lays out the uncoded image of an old file, lets field values be written at byte offsets, then
// run-length codes it and puts the title in front. Each multiplier step adds 108800 bytes, room
// for 850 vehicles of 128 bytes, so a multiplier of 4 gives 618873 + 326400 = 945273 bytes.
OldImage::OldImage(uint m) : data(618873 + (size_t)(m - 1) * 108800, 0), multiplier(m)
{
	for (uint t = 0; t < 65536; t++)
		U8(M1(t), 0x10);
	/* The first pair byte carries the multiplier: 0 and 1 both mean one table. */
	U8(Pair(0), (uint8)(m == 1 ? 0 : m));
}

// Low byte first: 0x1234 is stored as 0x34, 0x12.
void OldImage::U16(size_t off, uint16 v)
{
	U8(off, (uint8)v);
	U8(off + 1, (uint8)(v >> 8));
}

void OldImage::U32(size_t off, uint32 v)
{
	U16(off, (uint16)v);
	U16(off + 2, (uint16)(v >> 16));
}

void OldImage::RoadVehicle(uint n, uint16 engine, uint8 owner)
{
	size_t v = Vehicle(n);
	U8(v + 0, 0x11);
	U8(v + 37, owner);
	U16(v + 70, engine);
	U16(v + 90, 0xFFFF);
}

std::vector<uint8> EncodeRunLength(const std::vector<uint8> &in)
{
	std::vector<uint8> out;
	size_t i = 0;
	std::vector<uint8> literal;
	auto flush = [&]() {
		for (size_t p = 0; p < literal.size(); p += 128) {
			size_t n = std::min<size_t>(128, literal.size() - p);
			out.push_back((uint8)(n - 1));
			out.insert(out.end(), literal.begin() + (long)p, literal.begin() + (long)(p + n));
		}
		literal.clear();
	};
	while (i < in.size()) {
		size_t run = 1;
		while (i + run < in.size() && run < 129 && in[i + run] == in[i])
			run++;
		if (run >= 3) {
			// Pending literals come earlier in the input and must go out first.
			flush();
			// A run of 3 gives -2 (0xFE), one of 129 gives -128 (0x80), the lowest a signed byte
			// holds.
			out.push_back((uint8)(int8)(1 - (int)run));
			out.push_back(in[i]);
			i += run;
		} else {
			literal.push_back(in[i++]);
		}
	}
	flush();
	return out;
}

std::string OldFile(const std::string &title, const std::vector<uint8> &body)
{
	// Cut or padded to 48 bytes, so the body starts at byte 49 whatever the title's length.
	std::string f = title.substr(0, 48);
	f.resize(48, '\0');
	f += '\0';
	f.append(body.begin(), body.end());
	return f;
}

} // namespace old_test

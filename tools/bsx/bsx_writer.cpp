/** @file bsx_writer.cpp Writes graphics files in the BSX record format and compresses sprite pixels. */
#include "bsx_writer.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>

namespace bsx {

namespace {

/** Stops the generator: a sprite that the format cannot hold is a fault in the generator itself. */
[[noreturn]] void Fail(const char *what)
{
	fprintf(stderr, "bsx writer: %s\n", what);
	exit(1);
}

// Appends the low 16 bits, low byte first: 0x1234 becomes 34 12. Higher bits are dropped, so sizes
// are checked before they come here.
void Put16(std::string &out, unsigned v)
{
	out += char(v & 0xFF);
	out += char((v >> 8) & 0xFF);
}

} // namespace

// Writes two kinds of items: a count byte followed by that many literal bytes, or two bytes that
// refer back to earlier output. Bytes without a match wait behind literal_start until a match or
// the end flushes them.
std::string Compress(const uint8_t *data, size_t length)
{
	/* Greedy matching through hash chains of three-byte prefixes, bounded in depth to stay fast. */
	constexpr unsigned HASH_BITS = 12;
	constexpr unsigned CHAIN_DEPTH = 48;
	// head holds the newest position for each hash and prev the next older one with the same hash;
	// -1 ends a chain.
	std::vector<int32_t> head(1u << HASH_BITS, -1);
	std::vector<int32_t> prev(length, -1);
	auto hash = [&](size_t i) { return ((data[i] * 506832829u) ^ (data[i + 1] * 2654435761u) ^ (data[i + 2] * 40503u)) >> (32 - HASH_BITS) & ((1u << HASH_BITS) - 1); };
	auto insert = [&](size_t i) {
		// The hash reads three bytes, so the last two positions cannot be entered.
		if (i + 2 >= length) return;
		unsigned h = hash(i);
		prev[i] = head[h];
		head[h] = int32_t(i);
	};

	std::string out;
	size_t literal_start = 0;
	auto flush_literals = [&](size_t end) {
		while (literal_start < end) {
			size_t n = std::min<size_t>(end - literal_start, MAX_LITERAL_RUN);
			out += char(n);
			out.append(reinterpret_cast<const char *>(data + literal_start), n);
			literal_start += n;
		}
	};

	size_t i = 0;
	while (i < length) {
		size_t best_len = 0, best_dist = 0;
		size_t max_len = std::min<size_t>(MAX_BACKREF_LENGTH, length - i);
		/* A run of one repeated byte: distance 1 copies the previous byte over and over. */
		if (i > 0) {
			size_t n = 0;
			while (n < max_len && data[i + n] == data[i - 1]) n++;
			best_len = n;
			best_dist = 1;
		}
		if (i + 2 < length && best_len < max_len) {
			unsigned depth = 0;
			for (int32_t c = head[hash(i)]; c >= 0 && depth < CHAIN_DEPTH; c = prev[c], depth++) {
				size_t dist = i - size_t(c);
				// Chains run from new to old, so all further candidates would be even more
				// distant.
				if (dist > MAX_BACKREF_DISTANCE) break;
				size_t n = 0;
				while (n < max_len && data[size_t(c) + n] == data[i + n]) n++;
				// Only a longer match replaces the best, so among equals the nearest stays.
				if (n > best_len) {
					best_len = n;
					best_dist = dist;
					if (n == max_len) break;
				}
			}
		}
		// A reference takes two bytes, so three is the shortest match that saves anything.
		if (best_len >= 3) {
			flush_literals(i);
			// Length and distance share two bytes: 32 - length from bit 3 up, and the distance's
			// high bits below. Length 4 at distance 300 gives E1 2C.
			out += char(0x80 | ((32 - best_len) << 3) | (best_dist >> 8));
			out += char(best_dist & 0xFF);
			// Enters the copied positions as well, so later matches may start inside this one.
			for (size_t k = 0; k < best_len; k++) insert(i + k);
			i += best_len;
			literal_start = i;
		} else {
			insert(i);
			i++;
		}
	}
	flush_literals(length);
	return out;
}

// Lays out a table with one 16-bit offset per row, counted from the start of the layout, and then
// the rows as chunks. Pixels of index 0 are left out.
std::vector<uint8_t> BuildChunkedLayout(const Sprite &s)
{
	std::vector<uint8_t> rows;
	std::vector<uint16_t> offsets;
	size_t header = size_t(s.height) * 2;
	for (int y = 0; y < s.height; y++) {
		offsets.push_back(uint16_t(header + rows.size()));
		/* Runs of opaque pixels, at most 127 long; a row without any gets one empty chunk. */
		std::vector<std::pair<int, int>> runs;
		for (int x = 0; x < s.width;) {
			if (s.At(x, y) == 0) { x++; continue; }
			int start = x;
			while (x < s.width && s.At(x, y) != 0 && x - start < 127) x++;
			runs.emplace_back(start, x - start);
		}
		if (runs.empty()) runs.emplace_back(0, 0);
		for (size_t r = 0; r < runs.size(); r++) {
			if (runs[r].first > 255) Fail("chunked sprite wider than 256 pixels");
			// Bit 7 marks the last chunk of a row, which is why runs stop at 127. The row 0 5 6 0
			// becomes 82 01 05 06, and an empty row 80 00.
			rows.push_back(uint8_t(runs[r].second | (r + 1 == runs.size() ? 0x80 : 0)));
			rows.push_back(uint8_t(runs[r].first));
			for (int k = 0; k < runs[r].second; k++) rows.push_back(s.At(runs[r].first + k, y));
		}
	}
	std::vector<uint8_t> out;
	for (uint16_t o : offsets) {
		out.push_back(uint8_t(o & 0xFF));
		out.push_back(uint8_t(o >> 8));
	}
	out.insert(out.end(), rows.begin(), rows.end());
	// Also guarantees that the 16-bit offsets above did not wrap, as none exceeds the total size.
	if (out.size() + 8 > 0xFFFF) Fail("chunked sprite too large for a record");
	return out;
}

// The caller chooses size_word, since its meaning depends on the info byte: the size before or
// after compression, plus the 8 header bytes.
void FileWriter::AddRecord(uint8_t info, const Sprite &s, const std::string &payload, size_t size_word)
{
	if (s.width == 0 || s.height == 0) Fail("sprite without pixels");
	if (size_word > 0xFFFF) Fail("sprite too large for a record");
	Put16(data, unsigned(size_word));
	data += char(info);
	data += char(s.height);
	Put16(data, s.width);
	Put16(data, uint16_t(s.x_offs));
	Put16(data, uint16_t(s.y_offs));
	data += payload;
	count++;
}

void FileWriter::AddSprite(const Sprite &s, bool size_word_is_decoded)
{
	if (s.pixels.size() != size_t(s.width) * s.height) Fail("sprite pixel count does not match its size");
	std::string packed = Compress(s.pixels.data(), s.pixels.size());
	if (size_word_is_decoded) {
		AddRecord(0x00, s, packed, s.pixels.size() + 8);
	} else {
		AddRecord(INFO_PLAIN_SIZE, s, packed, packed.size() + 8);
	}
}

void FileWriter::AddChunkedSprite(const Sprite &s)
{
	std::vector<uint8_t> layout = BuildChunkedLayout(s);
	// The size word counts the layout before compression.
	AddRecord(INFO_CHUNKED, s, Compress(layout.data(), layout.size()), layout.size() + 8);
}

void FileWriter::AddPseudo(const std::string &payload)
{
	if (payload.size() < 2) Fail("pseudo sprite of fewer than two bytes");
	if (payload.size() > 0xFFFF) Fail("pseudo sprite too large for a record");
	Put16(data, unsigned(payload.size()));
	data += char(INFO_PSEUDO);
	data += payload;
	count++;
}

// Works on a copy, so the writer stays usable. A size word of 0 ends the file; no record has one,
// as sizes are at least 2.
std::string FileWriter::Finish() const
{
	std::string out = data;
	Put16(out, 0);
	return out;
}

} // namespace bsx

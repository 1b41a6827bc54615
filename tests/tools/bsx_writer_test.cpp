/** @file bsx_writer_test.cpp The sprite record writer and its compression: output decodes back to the same pixels. */
#include "bsx/bsx_writer.h"
#include "bsx_test_reader.h"
#include "gfx/spritecache.h"

#include <gtest/gtest.h>

#include <random>

namespace {

/** Decodes with the tests' plain reader, which checks every property the writer relies on. */
bool Decode(const std::string &in, size_t length, std::vector<uint8_t> &out)
{
	size_t pos = 0;
	return DecodeSpriteStream(in, pos, length, out) && pos == in.size();
}

std::vector<uint8_t> RoundTrip(const std::vector<uint8_t> &data, std::string *packed = nullptr)
{
	std::string p = bsx::Compress(data.data(), data.size());
	if (packed != nullptr) *packed = p;
	std::vector<uint8_t> back;
	EXPECT_TRUE(Decode(p, data.size(), back));
	return back;
}

} // namespace

TEST(BsxWriter, CompressionRoundTrips)
{
	std::mt19937 rng(7);
	std::vector<std::vector<uint8_t>> inputs;
	inputs.push_back({});
	inputs.push_back({5});
	inputs.push_back(std::vector<uint8_t>(1000, 9));                        // one byte repeated: overlapping copies
	std::vector<uint8_t> noise(5000);
	for (auto &b : noise) b = uint8_t(rng());
	inputs.push_back(noise);                                                // no matches: long literal runs
	std::vector<uint8_t> pattern;
	for (int k = 0; k < 4000; k++) pattern.push_back(uint8_t("abcabcabd"[k % 9]));
	inputs.push_back(pattern);                                              // short periods
	std::vector<uint8_t> far(6000);
	for (size_t k = 0; k < far.size(); k++) far[k] = uint8_t(k < 2047 ? rng() : far[k - 2047]);
	inputs.push_back(far);                                                  // matches at the longest distance
	std::vector<uint8_t> mixed(3000);
	for (size_t k = 0; k < mixed.size(); k++) mixed[k] = uint8_t((k / 37) % 3 == 0 ? rng() % 4 : 0);
	inputs.push_back(mixed);
	for (const auto &in : inputs) EXPECT_EQ(RoundTrip(in), in) << in.size();
}

TEST(BsxWriter, UsesTheLongestAndFarthestCodes)
{
	std::string packed;
	RoundTrip(std::vector<uint8_t>(17, 4), &packed);
	/* One literal, then a back-reference of 16 bytes at distance 1: code (32 - 16) << 3 = 0x80. */
	EXPECT_EQ(packed, std::string("\x01\x04\x80\x01", 4));

	std::vector<uint8_t> far(2047 + 16);
	std::mt19937 rng(3);
	for (size_t k = 0; k < 2047; k++) far[k] = uint8_t(rng());
	for (size_t k = 2047; k < far.size(); k++) far[k] = far[k - 2047];
	RoundTrip(far, &packed);
	/* The tail is one code of 16 bytes reaching 0x7FF back. */
	EXPECT_EQ(uint8_t(packed[packed.size() - 2]), 0x87);
	EXPECT_EQ(uint8_t(packed[packed.size() - 1]), 0xFF);
}

TEST(BsxWriter, RecordsAndEndMarker)
{
	bsx::Sprite s(3, 2, -1, -2);
	s.pixels = {1, 2, 3, 4, 5, 6};
	bsx::FileWriter w;
	w.AddSprite(s);
	w.AddSprite(s, true);
	w.AddPseudo(std::string(257, '\x07'));
	std::string f = w.Finish();
	ASSERT_EQ(w.Count(), 3u);
	auto u16 = [&](size_t at) { return unsigned(uint8_t(f[at]) | uint8_t(f[at + 1]) << 8); };
	/* Plain size: the size word counts the 8 header bytes and the compressed bytes. */
	size_t packed = bsx::Compress(s.pixels.data(), 6).size();
	EXPECT_EQ(u16(0), 8 + packed);
	EXPECT_EQ(uint8_t(f[2]), bsx::INFO_PLAIN_SIZE);
	EXPECT_EQ(uint8_t(f[3]), 2);          // height
	EXPECT_EQ(u16(4), 3u);                // width
	EXPECT_EQ(int16_t(u16(6)), -1);
	EXPECT_EQ(int16_t(u16(8)), -2);
	size_t second = 2 + 8 + packed;
	/* The other form: the size word is the decoded length + 8. */
	EXPECT_EQ(u16(second), 6u + 8);
	EXPECT_EQ(uint8_t(f[second + 2]), 0);
	size_t third = second + 2 + 8 + packed;
	EXPECT_EQ(u16(third), 257u);
	EXPECT_EQ(uint8_t(f[third + 2]), bsx::INFO_PSEUDO);
	EXPECT_EQ(f.size(), third + 3 + 257 + 2);
	EXPECT_EQ(u16(f.size() - 2), 0u);
}

TEST(BsxWriter, ChunkedLayout)
{
	bsx::Sprite s(5, 3, 0, 0);
	s.pixels = {0, 7, 7, 0, 8,   // two chunks
		0, 0, 0, 0, 0,           // an empty row
		9, 9, 9, 9, 9};
	std::vector<uint8_t> c = bsx::BuildChunkedLayout(s);
	std::vector<uint8_t> want = {6, 0, 13, 0, 15, 0,
		2, 1, 7, 7, 0x81, 4, 8,
		0x80, 0,
		0x85, 0, 9, 9, 9, 9, 9};
	EXPECT_EQ(c, want);
}

/* The game's own decoder reads every form the writer produces back to the same pixels: the compressed size word,
 * the decoded size word (whose records the loader skips by walking the codes) and the chunked layout. */
TEST(BsxWriter, GameDecoderReadsEveryRecordForm)
{
	std::mt19937 rng(11);
	std::vector<bsx::Sprite> sprites;
	bsx::Sprite noisy(37, 23, -18, -11);
	for (auto &p : noisy.pixels) p = uint8_t(rng() % 4 == 0 ? 0 : rng());
	sprites.push_back(noisy);
	bsx::Sprite flat(64, 31, -31, 0);
	for (size_t k = 0; k < flat.pixels.size(); k++) flat.pixels[k] = uint8_t(k % 64 < 2 ? 0 : 50 + (k / 64) % 3);
	sprites.push_back(flat);
	sprites.emplace_back(); // one transparent pixel
	sprites.back().pixels = {0};

	for (const bsx::Sprite &s : sprites) {
		for (int form = 0; form < 3; form++) {
			bsx::FileWriter w;
			if (form == 2) {
				w.AddChunkedSprite(s);
			} else {
				w.AddSprite(s, form == 1);
			}
			std::string f = w.Finish();
			std::vector<uint8_t> want = form == 2 ? bsx::BuildChunkedLayout(s) : s.pixels;
			std::vector<uint8_t> out(sizeof(RawSprite) + want.size() + 64);
			size_t n = DecodeSpriteRecord(reinterpret_cast<const uint8_t *>(f.data()), f.size(), out.data(), out.size());
			ASSERT_EQ(n, sizeof(RawSprite) + want.size()) << "form " << form << ", " << s.width << "x" << int(s.height);
			const RawSprite *r = reinterpret_cast<const RawSprite *>(out.data());
			EXPECT_EQ(r->width, s.width);
			EXPECT_EQ(r->height, s.height);
			EXPECT_EQ(r->x_offs, s.x_offs);
			EXPECT_EQ(r->y_offs, s.y_offs);
			EXPECT_EQ(std::vector<uint8_t>(r->data(), r->data() + want.size()), want) << "form " << form;
		}
	}
}

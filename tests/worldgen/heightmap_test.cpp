/** @file heightmap_test.cpp The BMP reader and the heightmap import: every form of picture, broken files, scaling. */
#include "core/game_main.h"
#include "core/map.h"
#include "core/settings.h"
#include "support/bmp_writer.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "window/misc_gui.h"
#include "window/window.h"
#include "world/clear.h"
#include "worldgen/heightmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace corvane_test;

namespace {

/** A 5 x 3 picture of grey levels, top row first. */
const std::vector<uint8_t> GREYS = {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238};

/** The grey map of a picture file, or why not: "read error" / "open error" as the error box says. */
struct ReadResult {
	bool ok;
	uint32 w = 0, h = 0;
	std::vector<uint8> grey;
	StringId error = 0;
};

class HeightmapFile : public ::testing::Test {
  protected:
	TempDir dir;
	PendingGameFile saved = _pending_game_file;
	void SetUp() override
	{
		ResetWindowsForTest();
		_pending_game_file.mode = HEIGHTMAP_FILE_MODE;
	}
	void TearDown() override { _pending_game_file = saved; }

	ReadResult Read(const std::string &bytes, bool pixels = true)
	{
		dir.Write("pic.bmp", bytes);
		ReadResult r{};
		DismissErrorBox();
		uint8 *grey = nullptr;
		r.ok = ReadHeightMap(dir.File("pic.bmp").c_str(), &r.w, &r.h, pixels ? &grey : nullptr);
		if (grey != nullptr) r.grey.assign(grey, grey + (size_t)r.w * r.h);
		std::free(grey);
		if (LookupWindow(WCLS_ERROR_BOX, 0) != nullptr) r.error = _error_box.message;
		EXPECT_TRUE(r.ok || _error_box.heading == STR_0538_HEIGHTMAP_PROBLEM);
		return r;
	}
};

/** Indices 0..14 of a 15-grey palette hold the GREYS. */
BmpPicture GreyPicture(uint16_t bpp, uint32_t compression = 0, bool os2 = false)
{
	BmpPicture p;
	p.width = 5;
	p.height = 3;
	p.bpp = bpp;
	p.compression = compression;
	p.os2 = os2;
	if (bpp == 24) {
		for (uint8_t g : GREYS)
			p.pixels.insert(p.pixels.end(), {g, g, g});
		return p;
	}
	for (uint i = 0; i < 16; i++)
		p.palette.push_back({(uint8_t)(i * 17), (uint8_t)(i * 17), (uint8_t)(i * 17)});
	for (uint i = 0; i < 15; i++)
		p.pixels.push_back((uint8_t)i);
	if (bpp == 8) p.palette.resize(256, {255, 255, 255});
	return p;
}

} // namespace

TEST_F(HeightmapFile, EveryFormGivesTheSameGreys)
{
	struct Case {
		const char *name;
		BmpPicture pic;
	} cases[] = {
	    {"4 bits", GreyPicture(4)},
	    {"4 bits RLE4", GreyPicture(4, 2)},
	    {"8 bits", GreyPicture(8)},
	    {"8 bits RLE8", GreyPicture(8, 1)},
	    {"24 bits", GreyPicture(24)},
	    {"OS/2 8 bits", GreyPicture(8, 0, true)},
	    {"OS/2 4 bits", GreyPicture(4, 0, true)},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		const ReadResult r = Read(WriteBmp(c.pic));
		ASSERT_TRUE(r.ok);
		EXPECT_EQ(r.w, 5u);
		EXPECT_EQ(r.h, 3u);
		EXPECT_EQ(r.grey, std::vector<uint8>(GREYS.begin(), GREYS.end()));
	}
}

TEST_F(HeightmapFile, PalettesBitDepthsAndRunLengthEscapes)
{
	/* One bit: whatever the two colours, the lowest two heights. */
	BmpPicture two;
	two.width = 10;
	two.height = 2;
	two.bpp = 1;
	two.palette = {{200, 0, 0}, {0, 0, 250}};
	two.pixels = {0, 1, 1, 0, 0, 0, 0, 0, 1, 1, /**/ 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
	ReadResult r = Read(WriteBmp(two));
	ASSERT_TRUE(r.ok);
	EXPECT_EQ(r.grey, (std::vector<uint8>{0, 16, 16, 0, 0, 0, 0, 0, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 0}));

	/* Sixteen colours that are not grey count up by index; an index past a short palette is the lowest grey. */
	BmpPicture colours = GreyPicture(4);
	for (uint i = 0; i < 16; i++)
		colours.palette[i] = {(uint8_t)(i * 16), 0, (uint8_t)(255 - i)};
	r = Read(WriteBmp(colours));
	ASSERT_TRUE(r.ok);
	for (uint i = 0; i < 15; i++)
		EXPECT_EQ(r.grey[i], i * 16) << i;
	BmpPicture short_palette = GreyPicture(8);
	short_palette.palette.resize(4);
	r = Read(WriteBmp(short_palette));
	ASSERT_TRUE(r.ok);
	EXPECT_EQ(r.grey[3], 51) << "index 3 is the fourth entry's grey";
	EXPECT_EQ(r.grey[4], 0) << "index 4 is past the palette";

	/* RLE8 with a delta and a literal run, and RLE4 with an odd literal run (padding after it). */
	BmpPicture rle8 = GreyPicture(8, 1);
	rle8.width = 6;
	rle8.height = 2;
	rle8.raw_pixels = std::string("\x02\x05\x00\x02\x02\x00\x02\x07", 8) + std::string("\x00\x00", 2) + // bottom: 5 5, skip 2, 7 7
	                  std::string("\x00\x03\x01\x02\x03\x00\x03\x09", 8) + std::string("\x00\x01", 2);  // top: 1 2 3, 9 9 9
	r = Read(WriteBmp(rle8));
	ASSERT_TRUE(r.ok);
	auto g = [](uint i) { return (uint8)(i * 17); };
	EXPECT_EQ(r.grey, (std::vector<uint8>{g(1), g(2), g(3), g(9), g(9), g(9), g(5), g(5), 0, 0, g(7), g(7)}));

	BmpPicture rle4 = GreyPicture(4, 2);
	rle4.width = 5;
	rle4.height = 1;
	rle4.raw_pixels = std::string("\x00\x05\x12\x34\x50\x00\x00\x01", 8);
	r = Read(WriteBmp(rle4));
	ASSERT_TRUE(r.ok);
	EXPECT_EQ(r.grey, (std::vector<uint8>{g(1), g(2), g(3), g(4), g(5)}));
}

TEST_F(HeightmapFile, BrokenFilesGiveTheReadErrorAndNoPicture)
{
	const std::string good = WriteBmp(GreyPicture(8));
	auto patched = [&](size_t at, std::string bytes) {
		std::string s = good;
		s.replace(at, bytes.size(), bytes);
		return s;
	};
	BmpPicture rle = GreyPicture(8, 1);
	rle.width = 4;
	rle.height = 2;
	auto with_rle = [&](std::string stream) {
		BmpPicture p = rle;
		p.raw_pixels = std::move(stream);
		return WriteBmp(p);
	};
	BmpPicture big_palette = GreyPicture(4);
	big_palette.palette.resize(17);
	BmpPicture rle24 = GreyPicture(24);
	rle24.compression = 1;
	rle24.raw_pixels = std::string("\x00\x01", 2);

	struct Case {
		const char *name;
		std::string bytes;
		bool header_only; ///< the header alone must already fail
	} cases[] = {
	    {"empty file", "", true},
	    {"wrong magic", patched(0, "BN"), true},
	    {"header size 8", patched(14, std::string("\x08\x00\x00\x00", 4)), true},
	    {"two planes", patched(26, std::string("\x02\x00", 2)), true},
	    {"16 bits", patched(28, std::string("\x10\x00", 2)), true},
	    {"compression 3", patched(30, std::string("\x03\x00\x00\x00", 4)), true},
	    {"run-length 24 bits", WriteBmp(rle24), true},
	    {"width 0", patched(18, std::string("\x00\x00\x00\x00", 4)), true},
	    {"width 9000", patched(18, std::string("\x28\x23\x00\x00", 4)), true},
	    {"palette of 300", patched(46, std::string("\x2C\x01\x00\x00", 4)), true},
	    {"palette past 1 << bpp", WriteBmp(big_palette), true},
	    {"cut in the header", good.substr(0, 40), true},
	    {"cut in the palette", good.substr(0, 300), true},
	    {"pixel offset inside the header", patched(10, std::string("\x20\x00\x00\x00", 4)), true},
	    {"cut in the pixels", good.substr(0, good.size() - 3), false},
	    {"run past the row", with_rle(std::string("\x05\x01", 2)), false},
	    {"literal past the row", with_rle(std::string("\x00\x05\x01\x02\x03\x04\x05\x00", 8)), false},
	    {"delta past the row", with_rle(std::string("\x02\x01\x00\x02\x03\x00", 6)), false},
	    {"delta past the top", with_rle(std::string("\x00\x02\x00\x02", 4)), false},
	    {"run-length stream cut short", with_rle(std::string("\x04\x01\x00", 3)), false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		ReadResult r = Read(c.bytes);
		EXPECT_FALSE(r.ok);
		EXPECT_EQ(r.error, STR_0539_THE_PICTURE_COULD_NOT);
		EXPECT_TRUE(r.grey.empty());
		EXPECT_EQ(Read(c.bytes, false).ok, !c.header_only) << "the header alone";
	}

	/* Missing file; and a file the list did not take for a picture. */
	DismissErrorBox();
	uint32 w, h;
	EXPECT_FALSE(ReadHeightMapSize(dir.File("none.bmp").c_str(), &w, &h));
	EXPECT_EQ(_error_box.message, STR_0535_THE_FILE_COULD_NOT);
	_pending_game_file.mode = 0;
	EXPECT_FALSE(Read(good).ok);
}

namespace {

/** The tile heights of the map after the grey map was applied, rows of digits (hex). */
std::vector<std::string> AppliedRows(const std::vector<uint8> &grey, uint32 w, uint32 h, uint rotation)
{
	ApplyGreyMapToTerrain(grey.data(), w, h, rotation);
	std::vector<std::string> rows;
	for (uint y = 0; y < MapSizeY(); y++) {
		std::string row;
		for (uint x = 0; x < MapSizeX(); x++)
			row += "0123456789ABCDEF"[TileHeight(TileXY(x, y))];
		rows.push_back(row);
	}
	return rows;
}

} // namespace

TEST(ApplyGreyMapToTerrain, AspectBandsBorderAndRotations)
{
	Scenario s(64, 64);
	/* A picture twice as wide as tall: a band of height 0 rows above and below, each about a quarter of the map. */
	std::vector<std::string> rows = AppliedRows(std::vector<uint8>(32 * 16, 255), 32, 16, 0);
	uint high_rows = 0;
	for (uint y = 0; y < 64; y++) {
		const bool high = rows[y].find('F') != std::string::npos;
		high_rows += high;
		if (y < 14 || y > 49) {
			EXPECT_FALSE(high) << y;
		}
	}
	EXPECT_GE(high_rows, 30u);
	EXPECT_LE(high_rows, 33u);
	/* The two-tile border is always low; the tiles inside are clear full grass. */
	for (uint i = 0; i < 64; i++) {
		for (uint j : {0u, 1u, 62u}) {
			EXPECT_EQ(rows[j][i], '0');
			EXPECT_EQ(rows[i][j], '0');
		}
	}
	EXPECT_TRUE(IsTileType(TileXY(32, 32), MP_CLEAR));
	EXPECT_EQ(_m[TileXY(32, 32)].m5, 3);

	/* A left-to-right ramp: rotation 0 mirrors the columns along x, rotation 1 runs the picture's rows along x. */
	std::vector<uint8> ramp(64 * 64);
	for (uint y = 0; y < 64; y++) {
		for (uint x = 0; x < 64; x++)
			ramp[y * 64 + x] = (uint8)(x * 4);
	}
	rows = AppliedRows(ramp, 64, 64, 0);
	EXPECT_GT(rows[30][5], rows[30][55]) << "mirrored: the picture's left is the map's high x";
	rows = AppliedRows(ramp, 64, 64, 1);
	EXPECT_LT(rows[5][30], rows[55][30]) << "turned: the picture's columns run along the map's y";
	EXPECT_EQ(rows[30][5], rows[30][55]);
}

TEST(LimitHeightSteps, OneLevelPerTileAtMost)
{
	Scenario s(64, 64);
	FlattenMapToHeight(0);
	SetTileHeight(TileXY(30, 30), 9);
	SetTileHeight(TileXY(31, 30), 9);
	LimitHeightSteps();
	EXPECT_EQ(TileHeight(TileXY(30, 30)), 1u);
	EXPECT_EQ(TileHeight(TileXY(31, 30)), 1u);

	FlattenMapToHeight(5);
	EXPECT_EQ(TileHeight(TileXY(1, 30)), 0u) << "the edge stays";
	EXPECT_EQ(TileHeight(TileXY(2, 30)), 1u) << "one step up from the edge";
	EXPECT_EQ(TileHeight(TileXY(6, 30)), 5u);
}

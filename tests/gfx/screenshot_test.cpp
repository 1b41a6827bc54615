/** @file screenshot_test.cpp BMP and PCX files byte for byte, format choice and file naming. */
#include "gfx/screenshot.h"

#include "core/fileio.h"
#include "core/game_main.h"
#include "core/misc.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gfx/palette.h"
#include "gfx/spritecache.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Writes small pictures and a whole-map picture to a temporary directory, reads the files back and
// compares sizes, header fields, pixels and palette with values worked out by hand. The direct
// writer tests pass an in-memory picture through the row callback, with the palette that the
// fixture fills before each test. The later tests redirect global state (directories, format name,
// screen) to local storage, so those locals must stay alive until the old pointers are back.
struct Image {
	uint w, h;
	std::vector<uint8> px;
};

// Serves rows y to y + n - 1 counted from the top. The source is packed at the image width while
// the destination advances by pitch, so a writer may ask for wider, padded rows.
void ImageRows(void *ud, uint8 *buf, uint y, uint pitch, uint n)
{
	const Image *img = static_cast<const Image *>(ud);
	for (uint i = 0; i < n; i++)
		memcpy(buf + i * pitch, img->px.data() + (y + i) * img->w, img->w);
}

Colour _pal[256];

// Reads little-endian. The uint8 casts stop a signed char from spreading its sign bit into the
// higher bytes, and the top byte is widened to uint32 so that shifting it by 24 cannot overflow an
// int.
uint32 U32(const std::string &s, size_t o)
{
	return (uint8)s[o] | (uint8)s[o + 1] << 8 | (uint8)s[o + 2] << 16 | (uint32)(uint8)s[o + 3] << 24;
}
uint U16(const std::string &s, size_t o)
{
	return (uint8)s[o] | (uint8)s[o + 1] << 8;
}

/** Runs ImageMagick's identify on a file when it is installed; "" otherwise. */
std::string Identify(const std::string &path)
{
	if (access("/usr/bin/identify", X_OK) != 0) return "";
	corvane_test::RunResult r = corvane_test::RunProgram({"/usr/bin/identify", "-format", "%m %w %h %[pixel:p{0,0}]", path});
	return r.out;
}

class ScreenshotTest : public ::testing::Test {
  protected:
	corvane_test::TempDir tmp{"corvane-shot"};
	void SetUp() override
	{
		// Red, green and blue differ for most indices, so swapped channels show up: entry 7 is 7,
		// 248, 3. The fourth byte is nonzero to prove that it does not reach the BMP palette,
		// where 0 is expected.
		for (int i = 0; i < 256; i++)
			_pal[i] = Colour{(uint8)i, (uint8)(255 - i), (uint8)(i / 2), 0xAA};
	}
};

} // namespace

TEST_F(ScreenshotTest, BmpRowsArePaddedAndBottomUp)
{
	// A width of 321 is not a multiple of 4, so each stored row grows to 324 bytes. The pixels
	// start at 1078: 54 bytes of headers plus 256 palette entries of 4 bytes.
	Image img{321, 3, {}};
	for (uint y = 0; y < img.h; y++) {
		for (uint x = 0; x < img.w; x++)
			img.px.push_back((uint8)(y * 10 + x % 7));
	}
	std::string path = tmp.File("a.bmp");
	ASSERT_TRUE(WriteBmpScreenshot(path.c_str(), ImageRows, &img, img.w, img.h, 8, _pal));
	std::string f = tmp.Read("a.bmp");
	ASSERT_EQ(f.size(), 3u * 324 + 1078);
	EXPECT_EQ(f.substr(0, 2), "BM");
	EXPECT_EQ(U32(f, 2), 3u * 324 + 1078);
	EXPECT_EQ(U32(f, 10), 1078u);
	EXPECT_EQ(U32(f, 14), 40u);
	EXPECT_EQ(U32(f, 18), 321u);
	EXPECT_EQ(U32(f, 22), 3u);
	EXPECT_EQ(U16(f, 26), 1u);
	EXPECT_EQ(U16(f, 28), 8u);
	for (size_t o = 30; o < 54; o++)
		EXPECT_EQ(f[o], 0) << o;
	/* Palette entry 7: blue, green, red, 0. */
	EXPECT_EQ((uint8)f[54 + 28], 3);
	EXPECT_EQ((uint8)f[54 + 29], 248);
	EXPECT_EQ((uint8)f[54 + 30], 7);
	EXPECT_EQ((uint8)f[54 + 31], 0);
	/* First stored row is the bottom one, with three zero bytes of padding. */
	EXPECT_EQ((uint8)f[1078], 20);
	EXPECT_EQ((uint8)f[1078 + 320], 20 + 320 % 7);
	EXPECT_EQ(f.substr(1078 + 321, 3), std::string(3, '\0'));
	EXPECT_EQ((uint8)f[1078 + 2 * 324], 0);
	std::string id = Identify(path);
	if (!id.empty()) {
		EXPECT_EQ(id, "BMP3 321 3 srgb(0,255,0)");
	}
}

TEST_F(ScreenshotTest, PcxRunsAndHeader)
{
	Image img{102, 2, {}};
	// A run holds at most 63 pixels, so 100 fives become FF 05 (63) and E5 05 (37). 0xC5 has both
	// top bits set and would read as a run count, so even a single one needs the prefix C1; 7 is
	// stored as it is.
	img.px.assign(100, 5);
	img.px.push_back(0xC5);
	img.px.push_back(7);
	for (int i = 0; i < 102; i++)
		img.px.push_back((uint8)(i & 1 ? 1 : 2)); // no runs at all
	std::string path = tmp.File("a.pcx");
	ASSERT_TRUE(WritePcxScreenshot(path.c_str(), ImageRows, &img, img.w, img.h, 8, _pal));
	std::string f = tmp.Read("a.pcx");

	const std::string row0 = "\xFF\x05\xE5\x05\xC1\xC5\x07";
	// Header, first row, 102 unpacked bytes for the second row, then a marker byte of 12 and 256
	// palette entries of 3 bytes.
	ASSERT_EQ(f.size(), 128 + row0.size() + 102 + 769);
	EXPECT_EQ((uint8)f[0], 10);
	EXPECT_EQ((uint8)f[1], 5);
	EXPECT_EQ((uint8)f[2], 1);
	EXPECT_EQ((uint8)f[3], 8);
	// The header holds the last column and row, not the size: 102 x 2 gives 101 and 1.
	EXPECT_EQ(U16(f, 8), 101u);
	EXPECT_EQ(U16(f, 10), 1u);
	EXPECT_EQ(U16(f, 12), 320u);
	EXPECT_EQ(U16(f, 14), 320u);
	EXPECT_EQ((uint8)f[65], 1);
	EXPECT_EQ(U16(f, 66), 102u);
	EXPECT_EQ(U16(f, 68), 1u);
	EXPECT_EQ(U16(f, 70), 102u);
	EXPECT_EQ(U16(f, 72), 2u);
	EXPECT_EQ(f.substr(128, row0.size()), row0);
	EXPECT_EQ((uint8)f[128 + row0.size()], 2);
	size_t pal = 128 + row0.size() + 102;
	EXPECT_EQ((uint8)f[pal], 12);
	EXPECT_EQ((uint8)f[pal + 1 + 7 * 3], 7);
	EXPECT_EQ((uint8)f[pal + 2 + 7 * 3], 248);
	EXPECT_EQ((uint8)f[pal + 3 + 7 * 3], 3);
	std::string id = Identify(path);
	if (!id.empty()) {
		EXPECT_EQ(id, "PCX 102 2 srgb(5,250,2)");
	}
}

TEST_F(ScreenshotTest, RefusesWhatTheFormatsCannotHold)
{
	// The picture has one pixel, so the oversized calls must be refused before any row is
	// requested; the callback would read past its data.
	Image img{1, 1, {0}};
	std::string path = tmp.File("x");
	EXPECT_FALSE(WriteBmpScreenshot(path.c_str(), ImageRows, &img, 1, 1, 24, _pal));
	// PCX stores its dimensions in 16 bits, which 70000 exceeds.
	EXPECT_FALSE(WritePcxScreenshot(path.c_str(), ImageRows, &img, 70000, 1, 8, _pal));
	// The pixels alone take 8,581,548,032 bytes, more than the 32-bit size field of a BMP can
	// hold.
	EXPECT_FALSE(WriteBmpScreenshot(path.c_str(), ImageRows, &img, 131008, 65504, 8, _pal));
	EXPECT_FALSE(WriteBmpScreenshot(tmp.File("no/such/dir.bmp").c_str(), ImageRows, &img, 1, 1, 8, _pal));
}

TEST_F(ScreenshotTest, FormatChoiceAndNaming)
{
	// A name that matches no format falls back to index 0. Selecting a format stores its name,
	// from which the next setup finds the index again.
	strcpy(_screenshot_format_name, "png");
	SetupScreenshotFormats();
	EXPECT_EQ(_screenshot_format_index, 0u);
	SelectScreenshotFormat(1);
	EXPECT_STREQ(_screenshot_format_name, "pcx");
	SetupScreenshotFormats();
	EXPECT_EQ(_screenshot_format_index, 1u);
	EXPECT_STREQ(GetScreenshotFormatName(0), "BMP");

	std::string dir = tmp.Path() + "/";
	char *saved = _directories.personal_dir;
	_directories.personal_dir = dir.data();
	tmp.Write("screenshot.bmp", "x");
	tmp.Write("screenshot #1.bmp", "x");
	// Numbering goes by extension: the two BMP files push the next one to #2, while the first PCX
	// still gets the plain name.
	EXPECT_EQ(std::string(BuildScreenshotPath("bmp")), dir + "screenshot #2.bmp");
	EXPECT_EQ(std::string(BuildScreenshotPath("pcx")), dir + "screenshot.pcx");
	_directories.personal_dir = saved;

	struct Case {
		const char *in, *out;
	} cases[] = {{"Acme Rail, 1 Jan 1950", "Acme Rail, 1 Jan 1950"},
	             {"../../etc/passwd", "_._.._etc_passwd"},
	             {"a\\b\tc\x7f", "a_b_c_"},
	             {".hidden", "_hidden"}};
	for (const Case &c : cases) {
		char buf[64];
		strcpy(buf, c.in);
		SanitizeFileNamePart(buf);
		EXPECT_STREQ(buf, c.out) << c.in;
	}
}

TEST_F(ScreenshotTest, ScreenShotOfTheBuffer)
{
	std::vector<uint8> screen(64 * 8);
	for (size_t i = 0; i < screen.size(); i++)
		screen[i] = (uint8)i;
	DrawPixelInfo old = _screen;
	// The width equals the pitch and is a multiple of 4, so the file holds exactly 64 * 8 pixel
	// bytes without padding.
	_screen = DrawPixelInfo{screen.data(), 0, 0, 64, 8, 64, 0};
	std::string dir = tmp.Path() + "/";
	char *saved = _directories.personal_dir;
	_directories.personal_dir = dir.data();
	strcpy(_screenshot_format_name, "bmp");
	SetupScreenshotFormats();
	RequestScreenshot(SC_SCREEN);
	EXPECT_TRUE(IsScreenshotPending());
	EXPECT_TRUE(TakePendingScreenshot());
	EXPECT_FALSE(IsScreenshotPending());
	EXPECT_STREQ(_screenshot_name, "screenshot.bmp");
	std::string f = tmp.Read("screenshot.bmp");
	ASSERT_EQ(f.size(), 64u * 8 + 1078);
	// Pixel values wrap at 256: the bottom row starts at 7 * 64 = 448, stored as 192.
	EXPECT_EQ((uint8)f[1078], 7 * 64 & 0xFF); // bottom row first
	_directories.personal_dir = saved;
	_screen = old;
}

TEST_F(ScreenshotTest, WholeMapPicture)
{
	ResetGameWorld(0, 128, 64);
	/* With the generated graphics the land is drawn into the picture. */
	const std::string game_data = std::string(CORVANE_GAME_DIR) + "/data/";
	// Without the graphics file the test still checks the picture's size and skips the check for
	// drawn land.
	const bool have_data = access((game_data + "BGX1R.BSX").c_str(), R_OK) == 0;
	char *saved_data = _directories.data_dir;
	if (have_data) {
		_directories.data_dir = const_cast<char *>(game_data.c_str());
		_opt.landscape = 0;
		LoadSpriteTables();
	}
	std::string dir = tmp.Path() + "/";
	char *saved = _directories.personal_dir;
	_directories.personal_dir = dir.data();
	strcpy(_screenshot_format_name, "bmp");
	SetupScreenshotFormats();
	RequestScreenshot(SC_WORLD);
	EXPECT_TRUE(TakePendingScreenshot());
	EXPECT_FALSE(IsScreenshotPending());
	_directories.personal_dir = saved;

	/* (127 + 63) x 32 wide, half as high. */
	std::string f = tmp.Read("screenshot.bmp");
	ASSERT_GE(f.size(), 54u);
	EXPECT_EQ(U32(f, 18), 6080u);
	EXPECT_EQ(U32(f, 22), 3040u);
	EXPECT_EQ(f.size(), 6080u * 3040 + 1078);
	if (have_data) {
		/* The middle row of the picture crosses the map from its west to its east corner. */
		size_t row = 1078 + (size_t)1520 * 6080;
		size_t drawn = 0;
		for (size_t x = 0; x < 6080; x++)
			drawn += f[row + x] != 0;
		// Index 0 counts as undrawn; fewer than 80 of the 6080 pixels may be left so.
		EXPECT_GT(drawn, 6000u);
	}
	/* Leave no sprite pointing into the files closed here. */
	InitSpriteHeap();
	memset(_sprite_location, 0, sizeof(_sprite_location));
	FioCloseSlots();
	_directories.data_dir = saved_data;
}

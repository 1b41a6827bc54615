/** @file reference_image_test.cpp The tests' reference-picture comparison: what it accepts, reports and writes. */
#include "support/bmp.h"
#include "support/game_layout.h"
#include "support/reference_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace corvane_test;

/* A reference written from one rectangle of a screen matches that rectangle only; a mismatch names the first differing
 * pixel and leaves the drawn picture beside the reference until the two agree again. */
TEST(ReferenceImage, WritesComparesAndReportsTheFirstDifference)
{
	TempDir dir;
	constexpr int W = 9, H = 6;
	std::vector<uint8> pixels(W * H);
	for (int i = 0; i < W * H; i++)
		pixels[i] = (uint8)(i * 7);
	DrawPixelInfo screen{pixels.data(), 0, 0, W, H, W, 0};
	const std::string ref = dir.File("rect.bmp");
	const std::string actual = ActualImagePath(ref);
	EXPECT_EQ(actual, dir.File("rect.actual.bmp"));

	/* Nothing stored yet: a failure, and the drawn picture is written to look at. */
	::testing::AssertionResult missing = MatchesReferenceImage(ref, screen, 2, 1, 5, 4);
	EXPECT_FALSE(missing);
	EXPECT_NE(std::string(missing.message()).find("no readable 8-bit reference"), std::string::npos) << missing.message();
	EXPECT_TRUE(dir.Exists("rect.actual.bmp"));

	const char *update = getenv("CORVANE_UPDATE_REFERENCE");
	const std::string saved_update = update != nullptr ? update : "";
	setenv("CORVANE_UPDATE_REFERENCE", "1", 1);
	EXPECT_TRUE(MatchesReferenceImage(ref, screen, 2, 1, 5, 4));
	unsetenv("CORVANE_UPDATE_REFERENCE");
	EXPECT_FALSE(dir.Exists("rect.actual.bmp"));
	Bmp stored;
	ASSERT_TRUE(ReadBmp(ReadWholeFile(ref), &stored));
	ASSERT_EQ(stored.width, 5);
	ASSERT_EQ(stored.height, 4);
	EXPECT_EQ(stored.At(0, 0), pixels[1 * W + 2]);
	EXPECT_EQ(stored.At(4, 3), pixels[4 * W + 6]);
	EXPECT_TRUE(MatchesReferenceImage(ref, screen, 2, 1, 5, 4));

	/* Outside the rectangle nothing counts; inside, one pixel does. */
	pixels[0] = pixels[W * H - 1] = 1;
	EXPECT_TRUE(MatchesReferenceImage(ref, screen, 2, 1, 5, 4));
	pixels[3 * W + 5] = 200;
	pixels[4 * W + 6] = 201;
	::testing::AssertionResult differs = MatchesReferenceImage(ref, screen, 2, 1, 5, 4);
	EXPECT_FALSE(differs);
	EXPECT_NE(std::string(differs.message()).find("2 pixels differ"), std::string::npos) << differs.message();
	EXPECT_NE(std::string(differs.message()).find("first at 3,2: palette index 200"), std::string::npos) << differs.message();
	Bmp drawn;
	ASSERT_TRUE(ReadBmp(ReadWholeFile(actual), &drawn));
	EXPECT_EQ(drawn.At(3, 2), 200);
	EXPECT_EQ(drawn.At(4, 3), 201);

	/* Another size is no match; a rectangle off the screen is refused. */
	EXPECT_FALSE(MatchesReferenceImage(ref, screen, 2, 1, 5, 3));
	EXPECT_FALSE(MatchesReferenceImage(ref, screen, 5, 1, 5, 4));
	pixels[3 * W + 5] = (uint8)((3 * W + 5) * 7);
	pixels[4 * W + 6] = (uint8)((4 * W + 6) * 7);
	EXPECT_TRUE(MatchesReferenceImage(ref, screen, 2, 1, 5, 4));
	EXPECT_FALSE(dir.Exists("rect.actual.bmp")) << "a match clears the old drawn picture";
	if (update != nullptr) setenv("CORVANE_UPDATE_REFERENCE", saved_update.c_str(), 1);
}

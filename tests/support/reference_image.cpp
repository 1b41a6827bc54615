/** @file reference_image.cpp Comparing a drawn rectangle of the 8-bit screen with a stored reference picture. */
#include "support/reference_image.h"

#include "gfx/palette_table.h"
#include "gfx/screenshot.h"
#include "support/bmp.h"
#include "support/game_layout.h"
#include "window/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace corvane_test {

namespace {

/** The rectangle being written, as the screenshot writer's row source reads it. */
struct Rectangle {
	// Borrowed for the duration of one WriteRectangle call; the struct owns no pixels.
	const DrawPixelInfo *screen;
	int left, top, width;
};

// Fills buf with n rows, starting at row y of the rectangle. Rows lie pitch bytes apart in buf but
// screen->pitch bytes apart in the source, so each row is located and copied on its own.
void CopyRectangleRows(void *userdata, uint8 *buf, uint y, uint pitch, uint n)
{
	const Rectangle &r = *static_cast<const Rectangle *>(userdata);
	for (uint i = 0; i < n; i++) {
		// With top 10, y 4 and i 2 this reads screen row 16. Nothing is checked here:
		// MatchesReferenceImage has already turned away rectangles that leave the screen.
		const uint8 *row = r.screen->dst_ptr + (size_t)(r.top + (int)(y + i)) * r.screen->pitch + r.left;
		std::copy(row, row + r.width, buf + (size_t)i * pitch);
	}
}

bool WriteRectangle(const std::string &path, const DrawPixelInfo &screen, int left, int top, int width, int height)
{
	// A local is enough only as long as the writer asks for its rows before it returns.
	Rectangle r{&screen, left, top, width};
	return WriteBmpScreenshot(path.c_str(), CopyRectangleRows, &r, (uint)width, (uint)height, 8, _base_palettes[0]);
}

} // namespace

// "a.bmp" and plain "a" both give "a.actual.bmp". The suffix test is case-sensitive, and a name
// that is nothing but ".bmp" is kept whole as the stem.
std::string ActualImagePath(const std::string &reference)
{
	const std::string stem = reference.size() > 4 && reference.compare(reference.size() - 4, 4, ".bmp") == 0
	                             ? reference.substr(0, reference.size() - 4)
	                             : reference;
	return stem + ".actual.bmp";
}

::testing::AssertionResult MatchesReferenceImage(const std::string &path, const DrawPixelInfo &screen, int left, int top,
                                                 int width, int height)
{
	// This must come before any pixel is read or written, as the code below indexes the screen
	// unchecked. Touching the edge is allowed: on a 640 wide screen, left 600 with width 40 passes
	// and left 601 does not.
	if (width <= 0 || height <= 0 || left < 0 || top < 0 || left + width > screen.width || top + height > screen.height) {
		return ::testing::AssertionFailure() << "the rectangle " << width << "x" << height << " at " << left << "," << top
		                                     << " is not on the " << screen.width << "x" << screen.height << " screen";
	}
	const std::string actual = ActualImagePath(path);
	// Only the presence of the variable counts, not its value. In this mode nothing is compared,
	// and success means just that the file was written.
	if (getenv("CORVANE_UPDATE_REFERENCE") != nullptr) {
		if (!WriteRectangle(path, screen, left, top, width, height))
			return ::testing::AssertionFailure() << "cannot write the reference " << path;
		// Removes the picture left by an earlier mismatch, which no longer says anything about the
		// new reference.
		std::remove(actual.c_str());
		printf("reference written to %s\n", path.c_str());
		return ::testing::AssertionSuccess();
	}

	Bmp want;
	// A missing file reads as "", so it ends up in the same branch as a file that is not a usable
	// picture.
	const bool stored = ReadBmp(ReadWholeFile(path), &want);
	std::string why;
	if (!stored) {
		why = "no readable 8-bit reference " + path;
	} else if (want.width != width || want.height != height) {
		why = "the reference " + path + " is " + std::to_string(want.width) + "x" + std::to_string(want.height) +
		      ", the drawn picture " + std::to_string(width) + "x" + std::to_string(height);
	} else {
		int differing = 0, first_x = -1, first_y = -1;
		uint8 first_want = 0, first_got = 0;
		for (int y = 0; y < height; y++) {
			const uint8 *row = screen.dst_ptr + (size_t)(top + y) * screen.pitch + left;
			for (int x = 0; x < width; x++) {
				if (row[x] == want.At(x, y)) continue;
				// The count is tested before it goes up, so only the first difference in row order
				// is remembered; later ones are just counted.
				if (differing++ == 0) {
					first_x = x;
					first_y = y;
					first_want = want.At(x, y);
					first_got = row[x];
				}
			}
		}
		if (differing == 0) {
			std::remove(actual.c_str());
			return ::testing::AssertionSuccess();
		}
		why = std::to_string(differing) + " pixels differ from " + path + "; the first at " + std::to_string(first_x) + "," +
		      std::to_string(first_y) + ": palette index " + std::to_string(first_got) + ", the reference has " +
		      std::to_string(first_want);
	}
	// Every kind of mismatch gets here, including a missing reference, so there is a drawn picture
	// to look at even before a reference exists.
	const bool written = WriteRectangle(actual, screen, left, top, width, height);
	return ::testing::AssertionFailure() << why << (written ? "; the drawn picture is in " + actual : "; cannot write " + actual)
	                                     << " (CORVANE_UPDATE_REFERENCE=1 rewrites the reference)";
}

::testing::AssertionResult WindowMatchesReferenceImage(const std::string &path, const DrawPixelInfo &screen, const GuiWindow *w)
{
	// The window's position is used as screen coordinates, so a window partly off the screen fails
	// the bounds check instead of being cut to fit.
	return MatchesReferenceImage(path, screen, w->left, w->top, w->width, w->height);
}

} // namespace corvane_test

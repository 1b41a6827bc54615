/**
 * @file reference_image.h Comparing a drawn rectangle of the 8-bit screen with a stored reference picture.
 *
 * A reference is an 8-bit indexed BMP (the screenshot writer's own format, so any picture viewer shows it) in a test
 * folder's data directory. The palette indices are compared byte for byte; the palette in the file is only there to
 * look at it. On a mismatch the drawn picture is written beside the reference as NAME.actual.bmp and the first
 * differing pixel is reported. Run the tests with CORVANE_UPDATE_REFERENCE=1 to rewrite the references from what is
 * drawn now, then look at them before checking them in.
 */
#ifndef TESTS_SUPPORT_REFERENCE_IMAGE_H
#define TESTS_SUPPORT_REFERENCE_IMAGE_H

#include "gfx/gfx.h"

#include <gtest/gtest.h>

#include <string>

struct GuiWindow;

namespace corvane_test {

/** The file beside a reference that receives the drawn picture when they differ: NAME.actual.bmp. */
std::string ActualImagePath(const std::string &reference);

/** Compares the rectangle (left, top, width, height) of the picture in @p screen with the reference at @p path. */
::testing::AssertionResult MatchesReferenceImage(const std::string &path, const DrawPixelInfo &screen, int left, int top,
                                                 int width, int height);

/** Compares a window's rectangle on @p screen, as drawn last, with the reference at @p path. */
::testing::AssertionResult WindowMatchesReferenceImage(const std::string &path, const DrawPixelInfo &screen,
                                                       const GuiWindow *w);

} // namespace corvane_test

#endif /* TESTS_SUPPORT_REFERENCE_IMAGE_H */

/** @file text.cpp Fonts and text drawing. */
#include "gfx/text.h"

// Stand-in: the real one maps the characters of each font to their glyph sprites.
void ResetGlyphMap() {}

/** @file fonts.h Glyph sprites of the three fonts, rendered from public-domain bitmap fonts at build time. */
#ifndef TOOLS_GFX_FONTS_H
#define TOOLS_GFX_FONTS_H

#include "bsx/bsx_writer.h"

#include <string>

namespace gfxgen {

enum FontSize { FS_NORMAL, FS_SMALL, FS_LARGE };

/** Opens the bitmap fonts in @p font_dir; false with a message on failure. */
bool OpenFonts(const std::string &font_dir, std::string &error);
/** The glyph sprite of character @p c (32-255) of a font: pixel 1 the letter, 2 its shadow. */
bsx::Sprite MakeGlyph(FontSize font, unsigned c);

} // namespace gfxgen

#endif /* TOOLS_GFX_FONTS_H */

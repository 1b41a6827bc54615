/** @file icons.h Cursors, window parts and interface icons. */
#ifndef TOOLS_GFX_ICONS_H
#define TOOLS_GFX_ICONS_H

#include "canvas.h"

namespace gfxgen {

/** Draws a picture given as rows of characters: '.' transparent, other characters looked up in @p key. */
struct PixelKey {
	char c;
	uint8_t colour;
};
Sprite FromRows(const char *const *rows, const PixelKey *key, size_t keys, int x_offs, int y_offs);

Sprite MakeArrowCursor();
Sprite MakeBusyCursor();
/** A tool cursor: the pointer with a small emblem of the tool, frame @p frame of its animation. */
Sprite MakeToolCursor(uint8_t colour, const char *label, unsigned frame = 0);
/** The question mark that stands in for every sprite without data (also the help button). */
Sprite MakeQuestionMark();
/** A plain interface icon of the given size: a bevelled plate with a short label. */
Sprite MakeLabelIcon(int width, int height, uint8_t colour, const char *label, int x_offs = 0, int y_offs = 0);
/** Window parts and small signs of corvane.bsx and the main file. */
Sprite MakeWindowPart(unsigned id);

} // namespace gfxgen

#endif /* TOOLS_GFX_ICONS_H */

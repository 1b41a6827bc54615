/** @file text.h Fonts and text drawing. */
#ifndef GFX_TEXT_H
#define GFX_TEXT_H

#include "core/stdafx.h"

void ResetGlyphMap();

#endif /* GFX_TEXT_H */

/** @file palette_table.h The two base palettes and the colour ramps that sprites, recolour maps and text colours use.
 * One table serves the data generator and the game, so the pictures and the palette cannot drift apart. */
#ifndef GFX_PALETTE_TABLE_H
#define GFX_PALETTE_TABLE_H

#include "core/stdafx.h"

/** One palette entry as the video driver uploads it. */
struct Colour {
	uint8 r, g, b, x;
};

/**
 * The two base palettes, indexed by _dos_palette: [0] the Windows set's (palette animation runs over 217-244,
 * 245-254 stay still), [1] the DOS set's (animation over 217-254).
 */
extern const Colour _base_palettes[2][256];

/* Ranges of the palette. Sprites never use 245-254, whose meaning differs between the two sets. */
static constexpr uint8 PALETTE_ANIM_FIRST = 217;
static constexpr uint8 PALETTE_WATER_FIRST = 217;   ///< 217-221 water cycle
static constexpr uint8 PALETTE_SHIMMER_FIRST = 222; ///< 222-226 sea shimmer
static constexpr uint8 PALETTE_GLOW_FIRST = 227;    ///< 227-231
static constexpr uint8 PALETTE_FLAME_FIRST = 232;   ///< 232-238
static constexpr uint8 PALETTE_RED_LIGHT_A = 239;
static constexpr uint8 PALETTE_RED_LIGHT_B = 240;
static constexpr uint8 PALETTE_BLINK_FIRST = 241;   ///< 241-244
static constexpr uint8 PALETTE_WHITE = 255;

/** Ramps of eight shades, darkest first, as palette indexes. */
struct ColourRamp {
	uint8 first; ///< first palette index of the ramp
	uint8 count; ///< number of shades (consecutive indexes)
};

/* Named ramps of the palette. */
static constexpr ColourRamp RAMP_GREY = {1, 15};        ///< neutral greys up to white
static constexpr ColourRamp RAMP_EARTH = {16, 8};       ///< bare soil
static constexpr ColourRamp RAMP_LIGHT_BROWN = {24, 8};
static constexpr ColourRamp RAMP_GREY2 = {32, 8};       ///< cool grey, the grey company colour
static constexpr ColourRamp RAMP_GRASS_DRY = {40, 8};   ///< yellowish grass
static constexpr ColourRamp RAMP_GRASS = {48, 8};
static constexpr ColourRamp RAMP_FOREST = {56, 8};
static constexpr ColourRamp RAMP_YELLOW = {64, 8};
static constexpr ColourRamp RAMP_CREAM = {72, 8};
static constexpr ColourRamp RAMP_SAND = {80, 8};
static constexpr ColourRamp RAMP_DARK_GREEN = {88, 8};
static constexpr ColourRamp RAMP_PALE_GREEN = {96, 8};
static constexpr ColourRamp RAMP_PINK = {104, 8};       ///< also the second company-colour source range
static constexpr ColourRamp RAMP_BROWN = {112, 8};
static constexpr ColourRamp RAMP_ROCK = {120, 8};
static constexpr ColourRamp RAMP_DARK_BLUE = {128, 8};
static constexpr ColourRamp RAMP_LIGHT_BLUE = {136, 8};
static constexpr ColourRamp RAMP_BLUE = {144, 8};
static constexpr ColourRamp RAMP_SKY = {152, 8};        ///< pale blue, snow shadows
static constexpr ColourRamp RAMP_MAUVE = {160, 8};
static constexpr ColourRamp RAMP_PURPLE = {168, 8};
static constexpr ColourRamp RAMP_RED = {176, 8};        ///< the red company colour, bricks
static constexpr ColourRamp RAMP_HOT = {184, 6};        ///< bright red through gold: lights, signals, the level meter
static constexpr ColourRamp RAMP_ORANGE = {190, 7};
static constexpr ColourRamp RAMP_GREEN = {206, 8};
/** Sprites paint company-coloured parts with these indexes; the recolour maps 775-790 replace them. */
static constexpr ColourRamp RAMP_COMPANY = {197, 9};
/** Two-colour liveries paint their second colour with these. */
static constexpr ColourRamp RAMP_COMPANY2 = RAMP_PINK;
static constexpr uint8 PALETTE_SHADOW = 215; ///< the shadow under text, near black

/** The eight palette indexes of each company colour 0-15, darkest first. */
extern const uint8 _company_colour_shades[16][8];

#endif /* GFX_PALETTE_TABLE_H */

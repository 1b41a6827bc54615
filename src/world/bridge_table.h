/** @file bridge_table.h The built-in bridge types. */
#ifndef WORLD_BRIDGE_TABLE_H
#define WORLD_BRIDGE_TABLE_H

#include "core/map.h"
#include "gfx/sprite_ids.h"
#include "table/strings.h"
#include "world/bridge.h"
#include "world/bridge_sprite_table.h"

#include <array>

/** A picker sprite drawn through a recolour sprite, for the types that share one picture. */
static constexpr SpriteImage RecolouredBridgeSprite(SpriteID sprite, SpriteID recolour)
{
	return sprite | SPRITE_RECOLOUR_FLAG | (recolour << SPRITE_REMAP_SHIFT);
}

static constexpr BridgeSpec _orig_bridge[NUM_BRIDGES] = {
    {0, 0, 16, 80, 32, 2596, STR_500F_TIMBER_BRIDGE, nullptr, 0},
    {0, 0, 2, 112, 48, RecolouredBridgeSprite(2598, 798), STR_5010_SHORT_CONCRETE_BRIDGE, nullptr, 0},
    {1930, 0, 5, 144, 64, 2597, STR_500C_STEEL_BEAM_BRIDGE, nullptr, 0},
    {0, 2, 10, 168, 80, RecolouredBridgeSprite(2594, 800), STR_500E_ARCH_BRIDGE, nullptr, 0},
    {1930, 3, 16, 185, 96, 2594, STR_500B_CABLE_SUSPENSION_BRIDGE, nullptr, 0},
    {1930, 3, 16, 192, 112, RecolouredBridgeSprite(2594, 801), STR_500B_CABLE_SUSPENSION_BRIDGE, nullptr, 0},
    {1930, 3, 7, 224, 160, 2595, STR_500D_CANTILEVER_BRIDGE, nullptr, 0},
    {1930, 3, 8, 232, 208, RecolouredBridgeSprite(2595, 796), STR_500D_CANTILEVER_BRIDGE, nullptr, 0},
    {1930, 3, 9, 248, 240, RecolouredBridgeSprite(2595, 798), STR_500D_CANTILEVER_BRIDGE, nullptr, 0},
    {1930, 0, 2, 240, 256, 2599, STR_500C_STEEL_BEAM_BRIDGE, nullptr, 0},
    {1995, 2, 16, 255, 320, 2600, STR_5011_STEEL_TUBE_BRIDGE, nullptr, 0},
    {2005, 2, 32, 380, 512, RecolouredBridgeSprite(2600, 801), STR_5011_STEEL_TUBE_BRIDGE, nullptr, 0},
    {2010, 2, 32, 510, 608, RecolouredBridgeSprite(2600, 803), STR_5012_GLASS_TUBE_BRIDGE, nullptr, 0},
};

/** The sprite arrays of one bridge type: 0-5 for the pieces of the middle tiles, 6 for the ramps. */
using BridgeSpriteArrays = std::array<std::array<SpriteImage, 32>, 7>;

static constexpr BridgeSpriteArrays MakeBridgeSpriteArrays(uint type)
{
	using namespace bridge_art;
	BridgeSpriteArrays a{};
	uint8 style = BRIDGE_TYPE_STYLE[type];
	SpriteID recolour = BRIDGE_TYPE_RECOLOUR[type];
	auto tint = [recolour](SpriteID s) -> SpriteImage { return recolour == 0 ? s : RecolouredBridgeSprite(s, recolour); };
	for (uint8 t = 0; t < BT_COUNT; t++) {
		uint base = 8u * t;
		for (uint8 piece = 0; piece < 6; piece++) {
			for (uint8 axis = 0; axis < 2; axis++) {
				uint i = base + 4u * axis;
				a[piece][i + 0] = DeckSprite(t, axis);
				a[piece][i + 1] = tint(RailingSprite(style, RailingPartOfPiece(piece), axis));
				a[piece][i + 2] = tint(PillarSprite(style, axis));
				a[piece][i + 3] = 0;
			}
		}
		for (uint8 k = 0; k < 4; k++) {
			a[6][base + k] = RampSprite(t, false, k);
			a[6][base + 4 + k] = RampSprite(t, true, k);
		}
	}
	return a;
}

/** The built-in pictures of every bridge type; the index base is the rail system's bridge offset, or 8 for road. */
static constexpr BridgeSpriteArrays _bridge_sprite_arrays[NUM_BRIDGES] = {
    MakeBridgeSpriteArrays(0),  MakeBridgeSpriteArrays(1), MakeBridgeSpriteArrays(2),  MakeBridgeSpriteArrays(3),
    MakeBridgeSpriteArrays(4),  MakeBridgeSpriteArrays(5), MakeBridgeSpriteArrays(6),  MakeBridgeSpriteArrays(7),
    MakeBridgeSpriteArrays(8),  MakeBridgeSpriteArrays(9), MakeBridgeSpriteArrays(10), MakeBridgeSpriteArrays(11),
    MakeBridgeSpriteArrays(12),
};

/* The pillar geometry by axis + 2 x (pillar sprite & 1): the corners that lift the first and the second row off a steep
 * slope, the box of one pillar piece and the step from the first row to the second. */
struct BridgePillarGeometry {
	uint8 corner_a, corner_b, corner_c, corner_d;
	uint8 size_x, size_y;
	uint8 dx, dy;
};
static constexpr BridgePillarGeometry _bridge_pillar_geometry[4] = {
    {SLOPE_S, SLOPE_W, SLOPE_N, SLOPE_E, 16, 2, 0, 9},
    {SLOPE_W, SLOPE_N, SLOPE_E, SLOPE_S, 2, 16, 9, 0},
    {SLOPE_E, SLOPE_N, SLOPE_W, SLOPE_S, 16, 2, 0, 9},
    {SLOPE_S, SLOPE_E, SLOPE_N, SLOPE_W, 2, 16, 9, 0},
};

/** The foundation under rail or road beneath a bridge middle, by the bridge's axis and the tile's slope. */
static constexpr uint8 _bridge_under_foundation[2][31] = {
    /* X bridge: the track beneath runs along y. */
    {0, 16, 18, 3, 20, 5, 0, 7, 22, 0, 10, 11, 12, 13, 14, 0, 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 0, 16, 0, 22, 20},
    /* Y bridge. */
    {0, 15, 17, 0, 19, 5, 6, 7, 21, 9, 10, 11, 0, 13, 14, 0, 0, 0, 0, 0, 0, 0, 0, 17, 0, 0, 0, 15, 0, 21, 19},
};

#endif /* WORLD_BRIDGE_TABLE_H */

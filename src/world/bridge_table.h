/** @file bridge_table.h The built-in bridge types. */
#ifndef WORLD_BRIDGE_TABLE_H
#define WORLD_BRIDGE_TABLE_H

#include "gfx/sprite_ids.h"
#include "world/bridge.h"

/** A picker sprite drawn through a recolour sprite, for the types that share one picture. */
static constexpr SpriteImage RecolouredBridgeSprite(SpriteID sprite, SpriteID recolour)
{
	return sprite | SPRITE_RECOLOUR_FLAG | (recolour << SPRITE_REMAP_SHIFT);
}

static constexpr BridgeSpec _orig_bridge[NUM_BRIDGES] = {
    {0, 0, 16, 80, 32, 2596, 0x500F, nullptr, 0},
    {0, 0, 2, 112, 48, RecolouredBridgeSprite(2598, 798), 0x5010, nullptr, 0},
    {1930, 0, 5, 144, 64, 2597, 0x500C, nullptr, 0},
    {0, 2, 10, 168, 80, RecolouredBridgeSprite(2594, 800), 0x500E, nullptr, 0},
    {1930, 3, 16, 185, 96, 2594, 0x500B, nullptr, 0},
    {1930, 3, 16, 192, 112, RecolouredBridgeSprite(2594, 801), 0x500B, nullptr, 0},
    {1930, 3, 7, 224, 160, 2595, 0x500D, nullptr, 0},
    {1930, 3, 8, 232, 208, RecolouredBridgeSprite(2595, 796), 0x500D, nullptr, 0},
    {1930, 3, 9, 248, 240, RecolouredBridgeSprite(2595, 798), 0x500D, nullptr, 0},
    {1930, 0, 2, 240, 256, 2599, 0x500C, nullptr, 0},
    {1995, 2, 16, 255, 320, 2600, 0x5011, nullptr, 0},
    {2005, 2, 32, 380, 512, RecolouredBridgeSprite(2600, 801), 0x5011, nullptr, 0},
    {2010, 2, 32, 510, 608, RecolouredBridgeSprite(2600, 803), 0x5012, nullptr, 0},
};

#endif /* WORLD_BRIDGE_TABLE_H */

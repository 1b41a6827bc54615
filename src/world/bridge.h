/** @file bridge.h Bridge types: what each can span, what it costs and how fast it may be crossed. */
#ifndef WORLD_BRIDGE_H
#define WORLD_BRIDGE_H

#include "core/stdafx.h"
#include "gfx/gfx.h"

static constexpr uint NUM_BRIDGES = 13;

struct BridgeSpec {
	int32 intro_year;                        ///< first year it can be built
	uint8 min_length;                        ///< tiles between the ramps, at least
	uint8 max_length;                        ///< tiles between the ramps, at most
	uint16 price;                            ///< price factor over the bridge base price
	uint16 speed;                            ///< speed limit on the deck
	SpriteImage picker_sprite;               ///< shown in the bridge chooser
	uint16 name;                             ///< string id
	const SpriteImage *const *sprite_tables; ///< 7 sprite arrays from an extension, or null for the built-in ones
	uint8 flags;                             ///< bit 0: no second pillar row
};

/** The bridge types in play; an extension may change them until the next reset. */
extern BridgeSpec _bridge_specs[NUM_BRIDGES];

/** Puts every bridge type back to the built-in values. */
void ResetBridges();

bool CanBuildBridgeType(uint type, uint length);
/** The factor a bridge's price grows by with its length (ramps included). */
uint ScaleBridgeLengthCost(uint n);
/** The piece a middle tile shows: i counts from the northern ramp, n is the number of middle tiles. */
uint GetBridgeMiddlePiece(uint i, uint n);

#endif /* WORLD_BRIDGE_H */

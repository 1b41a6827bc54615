/** @file bridge_sprite_table.h Which base-graphics sprite shows which part of a bridge. Shared by the game's sprite arrays and
 * the graphics generator, so that a picture and the table that names it never drift apart. Plain integers only. */
#ifndef WORLD_BRIDGE_SPRITE_TABLE_H
#define WORLD_BRIDGE_SPRITE_TABLE_H

#include <cstdint>

namespace bridge_art {

/** What runs over a bridge, in the order of the sprite arrays' index bases (0, 8, 16, 24). */
enum BridgeTrack : uint8_t { BT_RAIL = 0, BT_ROAD = 1, BT_MONORAIL = 2, BT_MAGLEV = 3, BT_COUNT = 4 };
/** The look of a bridge's railing and pillars; several types share one look. */
enum BridgeStyle : uint8_t {
	BRS_WOODEN = 0,
	BRS_CANTILEVER = 1,
	BRS_CONCRETE = 2,
	BRS_SUSPENSION = 3,
	BRS_GIRDER = 4,
	BRS_TUBULAR = 5,
	BRS_ARCH = 6,
	BRS_COUNT = 7,
};
/** Railings differ between the ends, the stretches between and the centre of a bridge. */
enum RailingPart : uint8_t { RP_END = 0, RP_SPAN = 1, RP_CENTRE = 2, RP_COUNT = 3 };

inline constexpr uint32_t FIRST_BRIDGE_SPRITE = 2437;
inline constexpr uint32_t LAST_BRIDGE_SPRITE = 2592;

/** A ramp rising towards its bridge. k = (6 - ramp direction) & 3; flat is the ramp drawn on flat ground, where the track
 * climbs to the deck; otherwise the ramp stands on a slope and its top is level. */
constexpr uint32_t RampSprite(uint8_t track, bool flat, uint8_t k)
{
	constexpr uint32_t rail_on_slope[4] = {2542, 2541, 2544, 2543};
	if (track == BT_RAIL && !flat) return rail_on_slope[k & 3];
	uint32_t j = flat ? 3u + track : track - 1u;
	return FIRST_BRIDGE_SPRITE + 4 * j + (k & 3);
}

/** The deck over a middle tile, with the track on it; axis 0 runs along x. */
constexpr uint32_t DeckSprite(uint8_t track, uint8_t axis)
{
	constexpr uint32_t decks[BT_COUNT][2] = {{2546, 2545}, {2547, 2548}, {2465, 2466}, {2467, 2468}};
	return decks[track & 3][axis & 1];
}

constexpr uint32_t RailingSprite(uint8_t style, uint8_t part, uint8_t axis)
{
	if (style == BRS_WOODEN) return axis == 0 ? 2550 : 2549;
	return 2469 + 8u * (style - 1u) + 2u * part + (axis & 1);
}

/** The pillar under a deck, one level high. Its parity selects the pillar's geometry, so each number here suits its box:
 * x pillars are 16 long and 2 thick, y pillars 2 by 16, whichever parity. */
constexpr uint32_t PillarSprite(uint8_t style, uint8_t axis)
{
	if (style == BRS_WOODEN) return axis == 0 ? 2552 : 2551;
	return 2469 + 8u * (style - 1u) + 6u + (axis & 1);
}

/** Which picture a sprite number of the bridge range holds. */
enum BridgeSpriteKind : uint8_t { BK_UNUSED, BK_RAMP, BK_DECK, BK_RAILING, BK_PILLAR };
struct BridgeSpriteRole {
	uint8_t kind;
	uint8_t track; ///< ramps and decks
	uint8_t style; ///< railings and pillars
	uint8_t axis;  ///< decks, railings, pillars
	uint8_t k;     ///< ramps: (6 - direction) & 3
	bool flat;     ///< ramps
	uint8_t part;  ///< railings
};

constexpr BridgeSpriteRole DescribeBridgeSprite(uint32_t id)
{
	for (uint8_t t = 0; t < BT_COUNT; t++) {
		for (uint8_t k = 0; k < 4; k++) {
			if (RampSprite(t, false, k) == id) return {BK_RAMP, t, 0, 0, k, false, 0};
			if (RampSprite(t, true, k) == id) return {BK_RAMP, t, 0, 0, k, true, 0};
		}
		for (uint8_t a = 0; a < 2; a++) {
			if (DeckSprite(t, a) == id) return {BK_DECK, t, 0, a, 0, false, 0};
		}
	}
	for (uint8_t s = 0; s < BRS_COUNT; s++) {
		for (uint8_t a = 0; a < 2; a++) {
			for (uint8_t p = 0; p < RP_COUNT; p++) {
				if (RailingSprite(s, p, a) == id) return {BK_RAILING, 0, s, a, 0, false, p};
			}
			if (PillarSprite(s, a) == id) return {BK_PILLAR, 0, s, a, 0, false, 0};
		}
	}
	return {BK_UNUSED, 0, 0, 0, 0, false, 0};
}

/** The look of each bridge type and the recolour sprite (0 none) that sets it apart from the others of that look. */
inline constexpr uint8_t BRIDGE_TYPE_STYLE[13] = {
    BRS_WOODEN, BRS_CANTILEVER, BRS_CONCRETE, BRS_SUSPENSION, BRS_SUSPENSION, BRS_SUSPENSION, BRS_GIRDER,
    BRS_GIRDER, BRS_GIRDER,     BRS_TUBULAR,  BRS_ARCH,       BRS_ARCH,       BRS_ARCH,
};
inline constexpr uint16_t BRIDGE_TYPE_RECOLOUR[13] = {0, 798, 0, 800, 0, 801, 0, 796, 798, 0, 0, 801, 803};

/** The railing part of a middle tile's piece (0, 1 the ends; 2, 3 between; 4, 5 the centre). */
constexpr uint8_t RailingPartOfPiece(uint8_t piece)
{
	return piece < 2 ? RP_END : piece < 4 ? RP_SPAN : RP_CENTRE;
}

} // namespace bridge_art

#endif /* WORLD_BRIDGE_SPRITE_TABLE_H */

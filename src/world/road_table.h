/** @file road_table.h The tables of street tiles: slope rules, road and roadside sprites, depot layouts, the pieces road vehicles take. */
#ifndef WORLD_ROAD_TABLE_H
#define WORLD_ROAD_TABLE_H

#include "gfx/sprite_ids.h"
#include "world/road_map.h"

/** Road bits that fit slope 0-14 without a foundation. */
inline constexpr RoadBits _road_slope_bits_plain[15] = {15, 0, 0, 10, 0, 0, 5, 0, 0, 5, 0, 0, 10, 0, 0};
/** Road bits that fit slope 0-14 on a levelling foundation. */
inline constexpr RoadBits _road_slope_bits_levelled[15] = {0, 3, 6, 7, 12, 15, 14, 15, 9, 11, 15, 15, 13, 15, 15};
/** The road piece sprite of each set of road bits (pavement family). */
inline constexpr SpriteID _road_piece_sprites[16] = {0,     0x546, 0x545, 0x53B, 0x544, 0x534, 0x53E, 0x539,
                                                     0x543, 0x53C, 0x535, 0x538, 0x53D, 0x537, 0x53A, 0x536};
/** Inclined road sprites start here; the offset by slope follows. */
inline constexpr SpriteID SPR_ROAD_INCLINE_BASE = 0x53F;
/** Offset of the inclined road sprite by slope (only 3, 6, 9 and 12 carry a straight road). */
inline constexpr uint8 _road_incline_sprite_offsets[15] = {0, 0, 0, 2, 0, 0, 1, 0, 0, 3, 0, 0, 0, 0, 0};
/** The track pieces road vehicles may take on a road of each set of road bits. */
inline constexpr TrackBits _road_track_bits[16] = {0, 0, 0, 16, 0, 2, 8, 26, 0, 4, 1, 21, 32, 38, 41, 63};
/** {desired, preliminary} roadside by town zone 0-4: other climates, then toyland. */
inline constexpr Roadside _town_zone_roadsides[2][5][2] = {{{1, 1}, {2, 2}, {2, 2}, {5, 5}, {3, 2}},
                                                           {{1, 1}, {2, 2}, {3, 2}, {3, 2}, {3, 2}}};
/** One roadside detail: a sprite at a point of the tile; a list ends at sprite 0. */
struct RoadDetail {
	uint16 sprite;
	uint8 x, y;
};
inline constexpr RoadDetail _road_detail_none[] = {{0, 0, 0}};
inline constexpr RoadDetail _road_lamps_3[] = {{0x57F, 1, 8}, {0, 0, 0}};
inline constexpr RoadDetail _road_trees_3[] = {{0x1212, 0, 2}, {0x1212, 3, 9}, {0x1212, 10, 12}, {0, 0, 0}};
inline constexpr RoadDetail _road_lamps_5[] = {{0x57F, 1, 8}, {0x57E, 14, 8}, {0, 0, 0}};
inline constexpr RoadDetail _road_trees_5[] = {{0x1212, 0, 2}, {0x1212, 0, 10}, {0x1212, 12, 2}, {0x1212, 12, 10}, {0, 0, 0}};
inline constexpr RoadDetail _road_lamps_6[] = {{0x57E, 8, 1}, {0, 0, 0}};
inline constexpr RoadDetail _road_trees_6[] = {{0x1212, 10, 0}, {0x1212, 3, 3}, {0x1212, 0, 10}, {0, 0, 0}};
inline constexpr RoadDetail _road_lamps_7[] = {{0x57F, 1, 8}, {0, 0, 0}};
inline constexpr RoadDetail _road_trees_7[] = {{0x1212, 0, 2}, {0x1212, 0, 10}, {0, 0, 0}};
inline constexpr RoadDetail _road_lamps_9[] = {{0x57F, 8, 14}, {0, 0, 0}};
inline constexpr RoadDetail _road_trees_9[] = {{0x1212, 12, 2}, {0x1212, 9, 9}, {0x1212, 2, 12}, {0, 0, 0}};
inline constexpr RoadDetail _road_lamps_10[] = {{0x57F, 8, 14}, {0x57E, 8, 1}, {0, 0, 0}};
inline constexpr RoadDetail _road_trees_10[] = {{0x1212, 2, 0}, {0x1212, 10, 0}, {0x1212, 2, 12}, {0x1212, 10, 12}, {0, 0, 0}};
inline constexpr RoadDetail _road_lamps_11[] = {{0x57F, 8, 14}, {0, 0, 0}};
inline constexpr RoadDetail _road_trees_11[] = {{0x1212, 2, 12}, {0x1212, 10, 12}, {0, 0, 0}};
inline constexpr RoadDetail _road_lamps_12[] = {{0x57E, 8, 1}, {0, 0, 0}};
inline constexpr RoadDetail _road_trees_12[] = {{0x1212, 2, 0}, {0x1212, 9, 3}, {0x1212, 12, 10}, {0, 0, 0}};
inline constexpr RoadDetail _road_lamps_13[] = {{0x57E, 14, 8}, {0, 0, 0}};
inline constexpr RoadDetail _road_trees_13[] = {{0x1212, 12, 2}, {0x1212, 12, 10}, {0, 0, 0}};
inline constexpr RoadDetail _road_lamps_14[] = {{0x57E, 8, 1}, {0, 0, 0}};
inline constexpr RoadDetail _road_trees_14[] = {{0x1212, 2, 0}, {0x1212, 10, 0}, {0, 0, 0}};
/** Roadside details by roadside 0-5 and road bits: only street lamps (3) and trees (5) have any. */
inline constexpr const RoadDetail *_road_detail_sprites[6][16] = {
    {_road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none,
     _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none,
     _road_detail_none, _road_detail_none},
    {_road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none,
     _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none,
     _road_detail_none, _road_detail_none},
    {_road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none,
     _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none,
     _road_detail_none, _road_detail_none},
    {_road_detail_none, _road_detail_none, _road_detail_none, _road_lamps_3, _road_detail_none, _road_lamps_5, _road_lamps_6, _road_lamps_7,
     _road_detail_none, _road_lamps_9, _road_lamps_10, _road_lamps_11, _road_lamps_12, _road_lamps_13, _road_lamps_14, _road_detail_none},
    {_road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none,
     _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none, _road_detail_none,
     _road_detail_none, _road_detail_none},
    {_road_detail_none, _road_detail_none, _road_detail_none, _road_trees_3, _road_detail_none, _road_trees_5, _road_trees_6, _road_trees_7,
     _road_detail_none, _road_trees_9, _road_trees_10, _road_trees_11, _road_trees_12, _road_trees_13, _road_trees_14, _road_detail_none}};
/** One part of a road depot: offsets, size and image (bit 15: in company colours). */
struct RoadDepotPart {
	int8 dx, dy, dz;
	uint8 sx, sy, sz;
	uint32 image;
};
inline constexpr SpriteID SPR_ROAD_DEPOT_GROUND = 0xA4A;
inline constexpr RoadDepotPart _road_depot_parts_0[] = {{0, 15, 0, 16, 1, 20, 0x8584}, {0, 0, 0, 0, 0, 0, 0}};
inline constexpr RoadDepotPart _road_depot_parts_1[] = {{0, 0, 0, 1, 16, 20, 0x580}, {15, 0, 0, 1, 16, 20, 0x8581}, {0, 0, 0, 0, 0, 0, 0}};
inline constexpr RoadDepotPart _road_depot_parts_2[] = {{0, 0, 0, 16, 1, 20, 0x582}, {0, 15, 0, 16, 1, 20, 0x8583}, {0, 0, 0, 0, 0, 0, 0}};
inline constexpr RoadDepotPart _road_depot_parts_3[] = {{15, 0, 0, 1, 16, 20, 0x8585}, {0, 0, 0, 0, 0, 0, 0}};
/** The parts of a road depot by entrance direction; each list ends at image 0. */
inline constexpr const RoadDepotPart *_road_depot_layouts[4] = {_road_depot_parts_0, _road_depot_parts_1, _road_depot_parts_2,
                                                                _road_depot_parts_3};

#endif /* WORLD_ROAD_TABLE_H */

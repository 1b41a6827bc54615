/** @file ship_table.h The fixed tables of ships: pictures, entry tracks and points, probe directions, dock targets. */
#ifndef VEHICLE_SHIP_TABLE_H
#define VEHICLE_SHIP_TABLE_H

#include "core/stdafx.h"

/** The first of the eight facings of each ship picture. */
static constexpr uint16 _ship_images[4] = {3677, 3669, 3685, 3693};

/** The track bits a ship may take on entering a tile from each side. */
static constexpr uint8 _ship_entry_tracks[4] = {0x19, 0x16, 0x25, 0x2A};

/** Where a ship starts on a tile it enters, by entry direction and track; facing 0xFF where the track cannot be entered. */
struct ShipEntryPoint {
	uint8 x, y, facing;
};
static constexpr ShipEntryPoint _ship_entry_points[4][6] = {
    {{15, 8, 1}, {0, 0, 0xFF}, {0, 0, 0xFF}, {15, 8, 2}, {15, 7, 0}, {0, 0, 0xFF}},
    {{0, 0, 0xFF}, {8, 0, 3}, {7, 0, 2}, {0, 0, 0xFF}, {8, 0, 4}, {0, 0, 0xFF}},
    {{0, 8, 5}, {0, 0, 0xFF}, {0, 7, 6}, {0, 0, 0xFF}, {0, 0, 0xFF}, {0, 8, 4}},
    {{0, 0, 0xFF}, {8, 15, 7}, {0, 0, 0xFF}, {8, 15, 6}, {0, 0, 0xFF}, {7, 15, 0}},
};

/** The direction to probe along each track by the direction it was entered in; 9 where that cannot happen. */
static constexpr uint8 _ship_probe_directions[6][4] = {
    {0, 9, 2, 9}, {9, 1, 9, 3}, {9, 0, 3, 9}, {1, 9, 9, 2}, {3, 2, 9, 9}, {9, 9, 1, 0},
};

/** The facing (mod 4) that prefers each track when two ways rate alike. */
static constexpr uint8 _ship_track_preference[6] = {1, 3, 2, 2, 0, 0};

#endif /* VEHICLE_SHIP_TABLE_H */

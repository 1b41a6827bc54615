/** @file station_table.cpp The sprite layouts of every station tile, the airport animations and the platform braking table. */
#include "world/station_table.h"

/* The airport pictures (their sprite numbers are shared with the graphics generator): tarmac 2634, runway 2633
 * with its ends 2635 and markings 2636, helipad 2637, radar frames 2638-2649 on their base 2663, windsocks
 * 2650-2653, terminal 2654, tower 2655, hangars 2656 (door to the south-west) and 2657 (door to the south-east),
 * the heliport building 2658 with its roof pad 2662, low buildings 2659, apron 2660. */

static constexpr StationLayoutPart _no_parts[] = {{STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Each layout is a list of parts closed by STATION_LAYOUT_END; without that entry a reader would
// run past the end. A part gives an offset, then a size within a 16 x 16 tile, and its picture
// last. Here two strips lie along opposite edges, at 0 to 4 and 11 to 15 on the second axis, which
// leaves 5 to 10 clear between them.
static constexpr StationLayoutPart _station_parts_00[] = {
    {0, 0, 0, 16, 5, 2, {0, 0}, 0x842E}, {0, 11, 0, 16, 5, 2, {0, 0}, 0x8430}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// The same pair after a quarter turn: the strips run along the second axis and sit at 0 and 11 on
// the first. Layouts 0x00 to 0x07 alternate in this way, even numbers along the first axis and odd
// ones along the second.
static constexpr StationLayoutPart _station_parts_01[] = {
    {0, 0, 0, 5, 16, 2, {0, 0}, 0x842F}, {11, 0, 0, 5, 16, 2, {0, 0}, 0x842D}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Differs from layout 0x00 only in the picture of the first strip, 0x8431 in place of 0x842E; the
// boxes are the same.
static constexpr StationLayoutPart _station_parts_02[] = {
    {0, 0, 0, 16, 5, 2, {0, 0}, 0x8431}, {0, 11, 0, 16, 5, 2, {0, 0}, 0x8430}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_03[] = {
    {0, 0, 0, 5, 16, 2, {0, 0}, 0x8432}, {11, 0, 0, 5, 16, 2, {0, 0}, 0x842D}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Adds a cover over the whole tile from height 16 to 25, well above the strips. The entry with
// -128 and a box of zeros has no extent of its own and goes with the part listed just before it,
// so the two must stay together and in this order.
static constexpr StationLayoutPart _station_parts_04[] = {{0, 0, 0, 16, 5, 7, {0, 0}, 0x8434},
                                                          {0, 11, 0, 16, 5, 2, {0, 0}, 0x8430},
                                                          {0, 0, 16, 16, 16, 10, {0, 0}, 0x8437},
                                                          {0, 0, -128, 0, 0, 0, {0, 0}, 0x8322043B},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Cover and attached picture are each one above those of layout 0x04: 0x8438 after 0x8437, and
// 0x8322043C after 0x8322043B. Layouts 0x06 and 0x07 continue both runs.
static constexpr StationLayoutPart _station_parts_05[] = {{0, 0, 0, 5, 16, 2, {0, 0}, 0x8435},
                                                          {11, 0, 0, 5, 16, 2, {0, 0}, 0x842D},
                                                          {0, 0, 16, 16, 16, 10, {0, 0}, 0x8438},
                                                          {0, 0, -128, 0, 0, 0, {0, 0}, 0x8322043C},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Here the second strip has the special picture, 0x8436, and the first is the plain 0x842E of
// layout 0x00. Layout 0x04 has it the other way round, with 0x8434 first and the plain 0x8430
// second.
static constexpr StationLayoutPart _station_parts_06[] = {{0, 0, 0, 16, 5, 2, {0, 0}, 0x842E},
                                                          {0, 11, 0, 16, 5, 2, {0, 0}, 0x8436},
                                                          {0, 0, 16, 16, 16, 10, {0, 0}, 0x8439},
                                                          {0, 0, -128, 0, 0, 0, {0, 0}, 0x8322043D},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_07[] = {{0, 0, 0, 5, 16, 2, {0, 0}, 0x842F},
                                                          {11, 0, 0, 5, 16, 2, {0, 0}, 0x8433},
                                                          {0, 0, 16, 16, 16, 10, {0, 0}, 0x843A},
                                                          {0, 0, -128, 0, 0, 0, {0, 0}, 0x8322043E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// The picture numbers listed at the top appear with 0x8000 added for the buildings: 0x8A5E less
// 0x8000 is 0xA5E, or 2654, the terminal. The box starts at 1 and is 14 wide, which leaves one
// unit free on each side.
static constexpr StationLayoutPart _station_parts_1b[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Repeats the terminal under another tile number. The airport tile lists and animation ranges
// refer to tile numbers and not to pictures, so layouts that look alike still need their own
// entries.
static constexpr StationLayoutPart _station_parts_1d[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// The tower, 0xA5F or 2655, stands on the units 3 to 12 of both axes and is 44 high, second only
// to the heliport building with 60.
static constexpr StationLayoutPart _station_parts_1e[] = {{3, 3, 0, 10, 10, 44, {0, 0}, 0x8A5F},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_1f[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// A hangar fills the tile from edge to edge and is 20 high. 0xA60 is 2656, the one with its door
// to the south-west.
static constexpr StationLayoutPart _station_parts_20[] = {{0, 0, 0, 16, 16, 20, {0, 0}, 0x8A60},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_21[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_22[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_23[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_24[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// The low building, 0xA63 or 2659, covers the units 2 to 13 on both axes and is only 10 high.
static constexpr StationLayoutPart _station_parts_26[] = {{2, 2, 0, 12, 12, 10, {0, 0}, 0x8A63},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// First of twelve radar layouts, 0x27 to 0x32. Each puts one frame on the same base, 0xA67 or
// 2663, and only the frame picture changes, from 0xA4E (2638) to 0xA59 (2649). The frame has no
// box, so the 8 x 8 x 14 box of the base stands for both.
static constexpr StationLayoutPart _station_parts_27[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA4E}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_28[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA4F}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_29[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA50}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Fourth frame: 0xA4E + 3 is 0xA51, just as 0x27 + 3 is 0x2A. Raising the tile number by one moves
// the picture on by one, which is why a first and a last number are enough to describe the
// animation.
static constexpr StationLayoutPart _station_parts_2a[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA51}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_2b[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA52}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_2c[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA53}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_2d[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA54}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_2e[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA55}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_2f[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA56}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_30[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA57}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_31[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA58}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Last frame of this set. The next number, 0x33, is a low building, so an animation running past
// 0x32 would show a building in place of the radar.
static constexpr StationLayoutPart _station_parts_32[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA59}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_33[] = {{2, 2, 0, 12, 12, 10, {0, 0}, 0x8A63},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// 0x34 to 0x36 are three equal terminals; _airport_tiles_0 begins with them in falling order, as
// 54, 53 and 52.
static constexpr StationLayoutPart _station_parts_34[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_35[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_36[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// First of four windsock frames, 0xA5A (2650) to 0xA5D (2653). The box is 2 x 2 units at 7 and 8,
// the middle of the tile, and 16 high. Unlike the radar there is no separate base: the single
// picture is exchanged as a whole in each frame.
static constexpr StationLayoutPart _station_parts_3a[] = {{7, 7, 0, 2, 2, 16, {0, 0}, 0xA5A},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_3b[] = {{7, 7, 0, 2, 2, 16, {0, 0}, 0xA5B},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_3c[] = {{7, 7, 0, 2, 2, 16, {0, 0}, 0xA5C},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_3d[] = {{7, 7, 0, 2, 2, 16, {0, 0}, 0xA5D},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_41[] = {{0, 0, 0, 16, 16, 20, {0, 0}, 0x8A60},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// The heliport building, 0xA62 or 2658, followed by its roof pad, 0xA66 or 2662, as the entry that
// belongs to it. The box fills the tile and is the highest in the table. This one tile makes up
// the whole of _airport_tiles_2.
static constexpr StationLayoutPart _station_parts_42[] = {
    {0, 0, 0, 16, 16, 60, {0, 0}, 0x8A62}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA66}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Three boxes surround a tile that stays open where the first axis is 0. The strip at 15 covers 0
// to 12, the block at 13 to 15 takes the full depth, and the strip at 0 covers 2 to 12, so the
// boxes meet without overlapping.
static constexpr StationLayoutPart _station_parts_43[] = {{0, 15, 0, 13, 1, 10, {0, 0}, 0x8A98},
                                                          {13, 0, 0, 3, 16, 10, {0, 0}, 0x8A9C},
                                                          {2, 0, 0, 11, 1, 10, {0, 0}, 0x8AA0},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// The next quarter turn of layout 0x43, open toward 15 on the second axis. Each picture is one
// higher than its partner there, such as 0x8A99 after 0x8A98, and so is the ground picture in the
// table below.
static constexpr StationLayoutPart _station_parts_44[] = {{15, 3, 0, 1, 13, 10, {0, 0}, 0x8A99},
                                                          {0, 0, 0, 16, 3, 10, {0, 0}, 0x8A9D},
                                                          {0, 3, 0, 1, 11, 10, {0, 0}, 0x8AA1},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Open toward 15 on the first axis: the block has moved to 0 to 2, and both strips start at 3,
// right beside it.
static constexpr StationLayoutPart _station_parts_45[] = {{3, 0, 0, 13, 1, 10, {0, 0}, 0x8A9A},
                                                          {0, 0, 0, 3, 16, 10, {0, 0}, 0x8A9E},
                                                          {3, 15, 0, 11, 1, 10, {0, 0}, 0x8AA2},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Last turn of the set, open toward 0 on the second axis, with the block at 13 to 15.
static constexpr StationLayoutPart _station_parts_46[] = {{0, 0, 0, 1, 13, 10, {0, 0}, 0x8A9B},
                                                          {0, 13, 0, 16, 3, 10, {0, 0}, 0x8A9F},
                                                          {15, 2, 0, 1, 11, 10, {0, 0}, 0x8AA3},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// A second set of four turns, open on the same sides as 0x43 to 0x46 and in the same order. The
// difference is in one strip: where 0x43 has a strip 1 unit deep at 15, this layout has one 3
// units deep, from 13 to 15.
static constexpr StationLayoutPart _station_parts_47[] = {{2, 0, 0, 11, 1, 10, {0, 0}, 0x8A88},
                                                          {13, 0, 0, 3, 16, 10, {0, 0}, 0x8A8C},
                                                          {0, 13, 0, 13, 3, 10, {0, 0}, 0x8A90},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// The deep strip turns with the set and is now at 13 to 15 on the first axis. It starts at 3 on
// the second axis, where the block across the tile ends.
static constexpr StationLayoutPart _station_parts_48[] = {{0, 3, 0, 1, 11, 10, {0, 0}, 0x8A89},
                                                          {0, 0, 0, 16, 3, 10, {0, 0}, 0x8A8D},
                                                          {13, 3, 0, 3, 13, 10, {0, 0}, 0x8A91},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_49[] = {{3, 15, 0, 11, 1, 10, {0, 0}, 0x8A8A},
                                                          {0, 0, 0, 3, 16, 10, {0, 0}, 0x8A8E},
                                                          {3, 0, 0, 13, 3, 10, {0, 0}, 0x8A92},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// The pictures of this set end at 0x8A93, just below 0x8A94, the ground of layout 0x43, so the two
// sets together use one unbroken run of numbers from 0x8A84 to 0x8AA3.
static constexpr StationLayoutPart _station_parts_4a[] = {{15, 2, 0, 1, 11, 10, {0, 0}, 0x8A8B},
                                                          {0, 13, 0, 16, 3, 10, {0, 0}, 0x8A8F},
                                                          {0, 0, 0, 3, 13, 10, {0, 0}, 0x8A93},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// One block, 8 wide and 8 high, runs down the middle of the tile from 4 to 11 and leaves 4 units
// free on either side. Layouts 0x4C to 0x51 take their pictures in order from 0xAA7 to 0xAAC and
// change direction with each number.
static constexpr StationLayoutPart _station_parts_4c[] = {{0, 4, 0, 16, 8, 8, {0, 0}, 0xAA7},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_4d[] = {{4, 0, 0, 8, 16, 8, {0, 0}, 0xAA8},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_4e[] = {{0, 4, 0, 16, 8, 8, {0, 0}, 0xAA9},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_4f[] = {{4, 0, 0, 8, 16, 8, {0, 0}, 0xAAA},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// The box is that of layout 0x4C, but 0x50 and 0x51 stand on ground 0xFDD, the same ground that
// 0x4B shows with nothing on it. Layouts 0x4C to 0x4F each have a ground of their own.
static constexpr StationLayoutPart _station_parts_50[] = {{0, 4, 0, 16, 8, 8, {0, 0}, 0xAAB},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_51[] = {{4, 0, 0, 8, 16, 8, {0, 0}, 0xAAC},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// The offset of -1 on the second axis starts just outside the tile, so the offset fields have to
// be signed. The box is empty, yet the height is 0 and not -128: this is a part in its own right,
// with none before it that it could belong to.
static constexpr StationLayoutPart _station_parts_52[] = {{4, -1, 0, 0, 0, 0, {0, 0}, 0x2B5},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// The tower again, as tile 85. _airport_tiles_4, _airport_tiles_5 and _airport_tiles_7 each place
// it once, together with the first tower, 30.
static constexpr StationLayoutPart _station_parts_55[] = {{3, 3, 0, 10, 10, 44, {0, 0}, 0x8A5F},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_56[] = {{0, 0, 0, 16, 16, 20, {0, 0}, 0x8A60},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Second radar set, 0x5A to 0x65, with the same base and the same twelve frames as 0x27 to 0x32.
// There are four such sets, so a change to the radar's box or pictures has to be made in each of
// them.
static constexpr StationLayoutPart _station_parts_5a[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA4E}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_5b[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA4F}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_5c[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA50}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_5d[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA51}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_5e[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA52}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_5f[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA53}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_60[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA54}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_61[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA55}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_62[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA56}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_63[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA57}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_64[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA58}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Last frame of the second set, tile 101. The third set follows at once with 102, so only the
// animation ranges keep a tile of one set from running on into the other.
static constexpr StationLayoutPart _station_parts_65[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA59}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Third radar set, 0x66 to 0x71, starting again at frame 0xA4E. _airport_tiles_3 and
// _airport_tiles_7 place its first tile, 102, while _airport_tiles_1 has 39 and _airport_tiles_4
// has 90.
static constexpr StationLayoutPart _station_parts_66[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA4E}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_67[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA4F}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_68[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA50}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_69[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA51}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_6a[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA52}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_6b[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA53}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_6c[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA54}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_6d[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA55}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_6e[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA56}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_6f[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA57}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_70[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA58}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_71[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA59}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Terminals once more: _airport_tiles_5 places this one twice as 115, and _airport_tiles_7 places
// its twin 0x74 twice as 116.
static constexpr StationLayoutPart _station_parts_73[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_74[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_75[] = {{2, 2, 0, 12, 12, 10, {0, 0}, 0x8A63},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// 0x81 to 0x83 are equal entries for the hangar with its door to the south-east, 0xA61 or 2657.
// The box is that of the south-west hangar, so the picture number alone decides which way the door
// faces.
static constexpr StationLayoutPart _station_parts_81[] = {{0, 0, 0, 16, 16, 20, {0, 0}, 0x8A61},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_82[] = {{0, 0, 0, 16, 16, 20, {0, 0}, 0x8A61},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_83[] = {{0, 0, 0, 16, 16, 20, {0, 0}, 0x8A61},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_86[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Fourth radar set, 0x91 to 0x9C, which are the tiles 145 to 156 of the animation ranges. Its
// frames match the first set one for one: 0x91 + n shows the same picture as 0x27 + n.
static constexpr StationLayoutPart _station_parts_91[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA4E}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_92[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA4F}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_93[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA50}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_94[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA51}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_95[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA52}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_96[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA53}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_97[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA54}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_98[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA55}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_99[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA56}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_9a[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA57}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_9b[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA58}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_9c[] = {
    {4, 4, 0, 8, 8, 14, {0, 0}, 0xA67}, {0, 0, -128, 0, 0, 0, {0, 0}, 0xA59}, {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Low buildings, twice in a row: _airport_tiles_8 uses this one as 157 and its twin 0x9E as 158,
// next to the tower 159.
static constexpr StationLayoutPart _station_parts_9d[] = {{2, 2, 0, 12, 12, 10, {0, 0}, 0x8A63},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_9e[] = {{2, 2, 0, 12, 12, 10, {0, 0}, 0x8A63},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_9f[] = {{3, 3, 0, 10, 10, 44, {0, 0}, 0x8A5F},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_a1[] = {{1, 1, 0, 14, 14, 24, {0, 0}, 0x8A5E},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
// Second windsock set, 0xA4 to 0xA7, with the four frames of 0x3A to 0x3D. _airport_tiles_7 places
// its first tile as 164, where _airport_tiles_0 has 58.
static constexpr StationLayoutPart _station_parts_a4[] = {{7, 7, 0, 2, 2, 16, {0, 0}, 0xA5A},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_a5[] = {{7, 7, 0, 2, 2, 16, {0, 0}, 0xA5B},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_a6[] = {{7, 7, 0, 2, 2, 16, {0, 0}, 0xA5C},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};
static constexpr StationLayoutPart _station_parts_a7[] = {{7, 7, 0, 2, 2, 16, {0, 0}, 0xA5D},
                                                          {STATION_LAYOUT_END, 0, 0, 0, 0, 0, {0, 0}, 0}};

// The position in this array is the tile number; the hex notes only help the reader. An entry
// added or removed in the middle shifts all later ones, and the airport tile lists and animation
// ranges, which hold plain numbers, would then point at other pictures. The first value is the
// ground and the second the parts on it: 0x08 is tarmac, 0xA4A or 2634, with nothing on top. Bare
// tiles share _no_parts, so a reader finds a closed list there and not a null pointer.
const StationSpriteLayout _station_sprite_layouts[NUM_STATION_GFX] = {
    /* 0x00 */ {0x3F4, _station_parts_00},
    /* 0x01 */ {0x3F3, _station_parts_01},
    /* 0x02 */ {0x3F4, _station_parts_02},
    /* 0x03 */ {0x3F3, _station_parts_03},
    /* 0x04 */ {0x3F4, _station_parts_04},
    /* 0x05 */ {0x3F3, _station_parts_05},
    /* 0x06 */ {0x3F4, _station_parts_06},
    /* 0x07 */ {0x3F3, _station_parts_07},
    /* 0x08 */ {0xA4A, _no_parts},
    /* 0x09 */ {0xA4A, _no_parts},
    /* 0x0A */ {0xA4A, _no_parts},
    /* 0x0B */ {0xA64, _no_parts},
    /* 0x0C */ {0xA64, _no_parts},
    /* 0x0D */ {0xA64, _no_parts},
    /* 0x0E */ {0xA64, _no_parts},
    /* 0x0F */ {0xA64, _no_parts},
    /* 0x10 */ {0xA64, _no_parts},
    /* 0x11 */ {0xA64, _no_parts},
    /* 0x12 */ {0xA64, _no_parts},
    /* 0x13 */ {0xA64, _no_parts},
    /* 0x14 */ {0xA64, _no_parts},
    /* 0x15 */ {0xA64, _no_parts},
    /* 0x16 */ {0xA4C, _no_parts},
    /* 0x17 */ {0xA49, _no_parts},
    /* 0x18 */ {0xA4C, _no_parts},
    /* 0x19 */ {0xA4C, _no_parts},
    /* 0x1A */ {0xA4B, _no_parts},
    /* 0x1B */ {0xA4A, _station_parts_1b},
    /* 0x1C */ {0xA4A, _no_parts},
    /* 0x1D */ {0xA4A, _station_parts_1d},
    /* 0x1E */ {0xA4A, _station_parts_1e},
    /* 0x1F */ {0xA4A, _station_parts_1f},
    /* 0x20 */ {0xA4A, _station_parts_20},
    /* 0x21 */ {0xA4A, _station_parts_21},
    /* 0x22 */ {0xA4A, _station_parts_22},
    /* 0x23 */ {0xA4A, _station_parts_23},
    /* 0x24 */ {0xA4A, _station_parts_24},
    /* 0x25 */ {0xA4A, _no_parts},
    /* 0x26 */ {0xA4A, _station_parts_26},
    /* 0x27 */ {0xA4A, _station_parts_27},
    /* 0x28 */ {0xA4A, _station_parts_28},
    /* 0x29 */ {0xA4A, _station_parts_29},
    /* 0x2A */ {0xA4A, _station_parts_2a},
    /* 0x2B */ {0xA4A, _station_parts_2b},
    /* 0x2C */ {0xA4A, _station_parts_2c},
    /* 0x2D */ {0xA4A, _station_parts_2d},
    /* 0x2E */ {0xA4A, _station_parts_2e},
    /* 0x2F */ {0xA4A, _station_parts_2f},
    /* 0x30 */ {0xA4A, _station_parts_30},
    /* 0x31 */ {0xA4A, _station_parts_31},
    /* 0x32 */ {0xA4A, _station_parts_32},
    /* 0x33 */ {0xA4A, _station_parts_33},
    /* 0x34 */ {0xA4A, _station_parts_34},
    /* 0x35 */ {0xA4A, _station_parts_35},
    /* 0x36 */ {0xA4A, _station_parts_36},
    /* 0x37 */ {0xA64, _no_parts},
    /* 0x38 */ {0xA64, _no_parts},
    /* 0x39 */ {0xA64, _no_parts},
    /* 0x3A */ {0xA4A, _station_parts_3a},
    /* 0x3B */ {0xA4A, _station_parts_3b},
    /* 0x3C */ {0xA4A, _station_parts_3c},
    /* 0x3D */ {0xA4A, _station_parts_3d},
    /* 0x3E */ {0xA4B, _no_parts},
    /* 0x3F */ {0xA4C, _no_parts},
    /* 0x40 */ {0xA4B, _no_parts},
    /* 0x41 */ {0xA4A, _station_parts_41},
    /* 0x42 */ {0xA4A, _station_parts_42},
    /* 0x43 */ {0x8A94, _station_parts_43},
    /* 0x44 */ {0x8A95, _station_parts_44},
    /* 0x45 */ {0x8A96, _station_parts_45},
    /* 0x46 */ {0x8A97, _station_parts_46},
    /* 0x47 */ {0x8A84, _station_parts_47},
    /* 0x48 */ {0x8A85, _station_parts_48},
    /* 0x49 */ {0x8A86, _station_parts_49},
    /* 0x4A */ {0x8A87, _station_parts_4a},
    /* 0x4B */ {0xFDD, _no_parts},
    /* 0x4C */ {0xFE4, _station_parts_4c},
    /* 0x4D */ {0xFE5, _station_parts_4d},
    /* 0x4E */ {0xFE3, _station_parts_4e},
    /* 0x4F */ {0xFE2, _station_parts_4f},
    /* 0x50 */ {0xFDD, _station_parts_50},
    /* 0x51 */ {0xFDD, _station_parts_51},
    /* 0x52 */ {0xFEC, _station_parts_52},
    /* 0x53 */ {0xA4B, _no_parts},
    /* 0x54 */ {0xA49, _no_parts},
    /* 0x55 */ {0xA4A, _station_parts_55},
    /* 0x56 */ {0xA4A, _station_parts_56},
    /* 0x57 */ {0xA4A, _no_parts},
    /* 0x58 */ {0xA4B, _no_parts},
    /* 0x59 */ {0xA49, _no_parts},
    /* 0x5A */ {0xA4A, _station_parts_5a},
    /* 0x5B */ {0xA4A, _station_parts_5b},
    /* 0x5C */ {0xA4A, _station_parts_5c},
    /* 0x5D */ {0xA4A, _station_parts_5d},
    /* 0x5E */ {0xA4A, _station_parts_5e},
    /* 0x5F */ {0xA4A, _station_parts_5f},
    /* 0x60 */ {0xA4A, _station_parts_60},
    /* 0x61 */ {0xA4A, _station_parts_61},
    /* 0x62 */ {0xA4A, _station_parts_62},
    /* 0x63 */ {0xA4A, _station_parts_63},
    /* 0x64 */ {0xA4A, _station_parts_64},
    /* 0x65 */ {0xA4A, _station_parts_65},
    /* 0x66 */ {0xA4A, _station_parts_66},
    /* 0x67 */ {0xA4A, _station_parts_67},
    /* 0x68 */ {0xA4A, _station_parts_68},
    /* 0x69 */ {0xA4A, _station_parts_69},
    /* 0x6A */ {0xA4A, _station_parts_6a},
    /* 0x6B */ {0xA4A, _station_parts_6b},
    /* 0x6C */ {0xA4A, _station_parts_6c},
    /* 0x6D */ {0xA4A, _station_parts_6d},
    /* 0x6E */ {0xA4A, _station_parts_6e},
    /* 0x6F */ {0xA4A, _station_parts_6f},
    /* 0x70 */ {0xA4A, _station_parts_70},
    /* 0x71 */ {0xA4A, _station_parts_71},
    /* 0x72 */ {0xA4A, _no_parts},
    /* 0x73 */ {0xA4A, _station_parts_73},
    /* 0x74 */ {0xA4A, _station_parts_74},
    /* 0x75 */ {0xA4A, _station_parts_75},
    /* 0x76 */ {0xA4B, _no_parts},
    /* 0x77 */ {0xA49, _no_parts},
    /* 0x78 */ {0xA49, _no_parts},
    /* 0x79 */ {0xA4B, _no_parts},
    /* 0x7A */ {0xA4D, _no_parts},
    /* 0x7B */ {0xA4D, _no_parts},
    /* 0x7C */ {0xA4D, _no_parts},
    /* 0x7D */ {0xA4A, _no_parts},
    /* 0x7E */ {0xA4A, _no_parts},
    /* 0x7F */ {0xA4A, _no_parts},
    /* 0x80 */ {0xA4A, _no_parts},
    /* 0x81 */ {0xA4A, _station_parts_81},
    /* 0x82 */ {0xA4A, _station_parts_82},
    /* 0x83 */ {0xA4A, _station_parts_83},
    /* 0x84 */ {0xA4A, _no_parts},
    /* 0x85 */ {0xA4A, _no_parts},
    /* 0x86 */ {0xA4A, _station_parts_86},
    /* 0x87 */ {0xA4A, _no_parts},
    /* 0x88 */ {0xA4A, _no_parts},
    /* 0x89 */ {0xA4A, _no_parts},
    /* 0x8A */ {0xA4A, _no_parts},
    /* 0x8B */ {0xA4A, _no_parts},
    /* 0x8C */ {0xA4A, _no_parts},
    /* 0x8D */ {0xA4A, _no_parts},
    /* 0x8E */ {0xA4D, _no_parts},
    /* 0x8F */ {0xA4A, _no_parts},
    /* 0x90 */ {0xA4A, _no_parts},
    /* 0x91 */ {0xA4A, _station_parts_91},
    /* 0x92 */ {0xA4A, _station_parts_92},
    /* 0x93 */ {0xA4A, _station_parts_93},
    /* 0x94 */ {0xA4A, _station_parts_94},
    /* 0x95 */ {0xA4A, _station_parts_95},
    /* 0x96 */ {0xA4A, _station_parts_96},
    /* 0x97 */ {0xA4A, _station_parts_97},
    /* 0x98 */ {0xA4A, _station_parts_98},
    /* 0x99 */ {0xA4A, _station_parts_99},
    /* 0x9A */ {0xA4A, _station_parts_9a},
    /* 0x9B */ {0xA4A, _station_parts_9b},
    /* 0x9C */ {0xA4A, _station_parts_9c},
    /* 0x9D */ {0xA4A, _station_parts_9d},
    /* 0x9E */ {0xA4A, _station_parts_9e},
    /* 0x9F */ {0xA4A, _station_parts_9f},
    /* 0xA0 */ {0xA4D, _no_parts},
    /* 0xA1 */ {0xA4A, _station_parts_a1},
    /* 0xA2 */ {0xA4D, _no_parts},
    /* 0xA3 */ {0xA4D, _no_parts},
    /* 0xA4 */ {0xA4A, _station_parts_a4},
    /* 0xA5 */ {0xA4A, _station_parts_a5},
    /* 0xA6 */ {0xA4A, _station_parts_a6},
    /* 0xA7 */ {0xA4A, _station_parts_a7},
};

// Returns a pointer into the constant table, so nothing is copied and the caller has nothing to
// free.
const StationSpriteLayout *LookupStationSpriteLayout(uint gfx)
{
	// The tile number is used as an index directly, and in a build with NDEBUG this check is gone,
	// so callers have to stay below NUM_STATION_GFX themselves.
	assert(gfx < NUM_STATION_GFX);
	return &_station_sprite_layouts[gfx];
}

// First and last tile number, both included, then a value that is 3 for the radar sets and 1 for
// the windsocks. 39 to 50 is 0x27 to 0x32, the twelve radar frames; 58 to 61 is 0x3A to 0x3D, the
// four windsock frames. A set that moves in the layout table has to be moved here as well.
const StationAnimationRange _station_animation_ranges[6] = {
    {39, 50, 3}, {58, 61, 1}, {90, 101, 3}, {102, 113, 3}, {145, 156, 3}, {164, 167, 1},
};

// The first eleven entries are 215 - 20 * i, down to 15 at index 10. The last one is 0, as the
// next step would be -5, which a uint8 cannot hold.
const uint8 _platform_entry_speeds[12] = {215, 195, 175, 155, 135, 115, 95, 75, 55, 35, 15, 0};

// Tile numbers into the layout table. Read in rows of four they give three terminals and a hangar,
// then a windsock and three apron tiles, then a runway with its ends 64 and 62 around two marking
// tiles.
static constexpr uint8 _airport_tiles_0[] = {54, 53, 52, 65, 58, 57, 56, 55, 64, 63, 63, 62};
// 36 tiles, read here as six rows of six. The last row is the runway between two ends numbered 26.
// The 39 that closes the row above is the first radar frame, so that tile starts at the beginning
// of its animation range.
static constexpr uint8 _airport_tiles_1[] = {31, 9,  33, 9,  9,  32, 27, 36, 29, 34, 8,  10, 30, 11, 35, 13, 20, 21,
                                             51, 12, 14, 17, 19, 28, 38, 13, 15, 16, 18, 39, 26, 22, 23, 24, 25, 26};
static constexpr uint8 _airport_tiles_2[] = {66};
// The first 18 numbers, three rows of six, equal those of _airport_tiles_1. The last two rows are
// both runways, one with the ends 83 and one with the ends 26.
static constexpr uint8 _airport_tiles_3[] = {31,  9, 33, 9, 9, 32, 27, 36, 29, 34, 8,  10, 30, 11, 35, 13, 20, 21,
                                             102, 8, 8,  8, 8, 28, 83, 84, 84, 84, 84, 83, 26, 23, 23, 23, 23, 26};
// 49 tiles in rows of seven. The first and the last row are runways, with the ends 88 and 26, and
// the middle column between them holds two terminals, both 27, and the tower 85.
static constexpr uint8 _airport_tiles_4[] = {88,  89, 89, 89, 89, 89, 88, 51, 8,  8,  8,   8,  8,  32, 30, 8,  11,
                                             27,  11, 8,  10, 32, 8,  11, 27, 11, 8,  114, 87, 8,  11, 85, 11, 8,
                                             114, 87, 8,  8,  8,  8,  8,  90, 26, 23, 23,  23, 23, 23, 26};
// 20 tiles in rows of five: two towers, two terminals and a hangar come first, and the last row is
// a single runway.
static constexpr uint8 _airport_tiles_5[] = {85, 30, 115, 115, 32, 87, 8, 8, 8, 10, 87, 11, 11, 11, 10, 26, 23, 23, 23, 26};
// Three helipads, 124, 122 and 123, and the hangar 32, with no runway tile.
static constexpr uint8 _airport_tiles_6[] = {124, 32, 122, 123};
// The longest list, 99 tiles in rows of nine. Runway tiles fill most of the first two and the last
// two rows. Between them are five helipad tiles: 162, 160 twice, 142 and 163.
static constexpr uint8 _airport_tiles_7[] = {102, 120, 89,  89,  89,  89, 89,  89, 118, 120, 22,  22,  22,  22,  22, 22, 119, 117, 87, 54,
                                             87,  8,   8,   8,   8,   51, 117, 87, 162, 87,  85,  116, 116, 8,   9,  10, 87,  8,   8,  11,
                                             31,  11,  8,   160, 32,  32, 160, 8,  11,  27,  11,  8,   8,   10,  87, 8,  8,   11,  30, 11,
                                             8,   8,   10,  87,  142, 8,  11,  29, 11,  10,  163, 10,  87,  164, 87, 8,  8,   8,   10, 37,
                                             117, 87,  120, 89,  89,  89, 89,  89, 89,  119, 121, 22,  22,  22,  22, 22, 22,  119, 37};
// Eight tiles without a runway: hangar, terminals, tower and low buildings around the helipad 142,
// which is placed twice.
static constexpr uint8 _airport_tiles_8[] = {32, 134, 159, 158, 161, 142, 142, 157};
// Only pointers are kept, so the lengths are not stored here: the lists hold 12, 36, 1, 36, 49,
// 20, 4, 99 and 8 tiles. A reader has to know the airport's size from elsewhere and stay within
// it, and a list that changes in length needs that size changed too.
const uint8 *const _airport_tile_layouts[9] = {_airport_tiles_0, _airport_tiles_1, _airport_tiles_2, _airport_tiles_3, _airport_tiles_4,
                                               _airport_tiles_5, _airport_tiles_6, _airport_tiles_7, _airport_tiles_8};

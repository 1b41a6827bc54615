/** @file icon_art.cpp Pixel art of the interface icons. Each picture is rows of characters; the key below gives the
 * palette index of each character ('.' is transparent). Main toolbar icons fit the 10 x 19 face of a button. */
#include "icon_art.h"

#include "icons.h"

#include <cstring>

namespace gfxgen {

namespace {

const PixelKey KEY[] = {
	{'#', 215}, {'o', 15}, {'+', 11}, {'-', 8}, {'k', 4}, {'r', 184}, {'R', 178}, {'y', 68}, {'Y', 189}, {'g', 209},
	{'G', 59}, {'b', 150}, {'B', 131}, {'w', 147}, {'n', 116}, {'N', 113}, {'s', 84}, {'c', 202}, {'C', 205}, {'p', 172},
};

struct Art {
	uint32_t id;
	int y_offs; ///< rows down from the top of the button face
	const char *rows[16];
};

/* Main toolbar and general icons, about 10 pixels wide. */
const Art ARTS[] = {
	{726, 4, {"..##..##..", "..##..##..", "..##..##..", "..##..##..", "..##..##..", "..##..##..", "..##..##..", "..##..##..", nullptr}}, // pause
	{5948, 4, {"#...#.....", "##..##....", "###.###...", "########..", "###.###...", "##..##....", "#...#.....", nullptr}}, // fast forward
	{751, 3, {"...##.....", "..#oo#.#..", "..#oo##o#.", "...#oooo#.", "....#oo#..", "...#oo#...", "..#oo#....", ".#oo#.....", "#oo#......", "#o#.......", ".#........", nullptr}}, // options: spanner
	{724, 3, {"#########.", "#b-----b#.", "#b-----b#.", "#b-----b#.", "#bbbbbbb#.", "#bb+++bb#.", "#bb+#+bb#.", "#bb+++bb#.", "#########.", nullptr}}, // disk
	{725, 4, {"#########.", "#b-----b#.", "#b-----b#.", "#b-----b#.", "#bbbbbbb#.", "#bb+++bb#.", "#bb+#+bb#.", "#bb+++bb#.", "#########.", nullptr}},
	{708, 3, {"#########.", "#gggwwwg#.", "#ggwwwgg#.", "#gggwggn#.", "#ggggnnn#.", "#yggggnn#.", "#yyggggg#.", "#########.", nullptr}}, // map
	{4077, 3, {"....#.....", "...#r#....", "..#rrr#...", ".#rrrrr#..", "#rrrrrrr#.", ".#ooooo#..", ".#o#o#o#..", ".#ooooo#..", ".#o#n#o#..", ".#oonoo#..", ".#######..", nullptr}}, // towns
	{679, 3, {"...#.#....", "..#####...", ".##.#..#..", ".##.#....", "..####....", "...#.##...", "...#..##..", ".#.#..##..", "..#####...", "...#.#....", nullptr}}, // subsidies: $
	{1299, 3, {"#########.", "#-------#.", "#-oo-oo-#.", "#-oo-oo-#.", "#-------#.", "#########.", ".#.....#..", "#########.", nullptr}}, // station list
	{737, 3, {"..#####...", ".#yyyyy#..", "#yyY#Yyy#.", "#yY###yy#.", "#yyY#yyy#.", "#yyy#Yyy#.", "#yY###yy#.", "#yyY#Yyy#.", ".#yyyyy#..", "..#####...", nullptr}}, // finances: coin
	{743, 3, {"...###....", "..#sss#...", "..#sss#...", "...###....", "..#ccc#...", ".#ccccc#..", ".#ccccc#..", ".#c#c#c#..", "..#...#...", nullptr}}, // company: person
	{745, 3, {"#.........", "#......rr.", "#......rr.", "#...bb.rr.", "#...bb.rr.", "#gg.bb.rr.", "#gg.bb.rr.", "##########", nullptr}}, // graphs
	{684, 3, {"#########.", "#YYYYYYY#.", ".#YYYYY#..", ".#YYYYY#..", "..#YYY#...", "...#Y#....", "....#.....", "...###....", "..#####...", nullptr}}, // league: cup
	{741, 3, {"......##..", "......##..", ".#....##..", "###..####.", "#r#.#rrrr#", "#rr#rrrrr#", "#rrrrrrrr#", "#r#r#r#rr#", "##########", nullptr}}, // industries
	{731, 4, {".######...", ".#bbbb#...", "##bbbb####", "#bbbbbbbb#", "#bbbbbbbb#", "##########", ".#o#..#o#.", nullptr}}, // trains
	{732, 4, {"#####.....", "#rrr#.....", "#rrr####..", "#rrrr#o#..", "#rrrrrrr#.", "#########.", ".#o#.#o#..", nullptr}}, // road vehicles
	{733, 4, {"....#.....", "....##....", "....###...", "....#.....", "#########.", ".#ooooo#..", "..#####...", "wwwwwwwww.", nullptr}}, // ships
	{734, 3, {"....#.....", "....#.....", "...###....", "..#####...", "#########.", "....#.....", "....#.....", "...###....", nullptr}}, // aircraft
	{735, 3, {"..####....", ".#oooo#...", "#oo#ooo#..", "#o###oo#..", "#oo#ooo#..", ".#oooo#...", "..#####...", "......##..", ".......##.", nullptr}}, // zoom in
	{736, 3, {"..####....", ".#oooo#...", "#oooooo#..", "#o###oo#..", "#oooooo#..", ".#oooo#...", "..#####...", "......##..", ".......##.", nullptr}}, // zoom out
	{727, 3, {".#.....#..", "#########.", ".#.....#..", ".#.....#..", "#########.", ".#.....#..", ".#.....#..", "#########.", ".#.....#..", nullptr}}, // rail
	{728, 3, {".k.....k..", ".k..o..k..", ".k.....k..", ".k..o..k..", ".k.....k..", ".k..o..k..", ".k.....k..", ".k..o..k..", nullptr}}, // road
	{729, 3, {"....#.....", "...#o#....", "....#.....", "..#####...", "....#.....", "#...#...#.", ".#..#..#..", "..#####...", "wwwwwwwww.", nullptr}}, // water: anchor
	{730, 3, {"....#.....", "...###....", "#########.", "...###....", "....#.....", "...###....", ".........", "---------.", nullptr}}, // airports
	{4083, 3, {"..........", "....#.....", "...#g#....", "..#ggg#...", ".#ggGgg#..", "#ggGGGgg#.", "#nnnnnnn#.", "#########.", nullptr}}, // landscaping
	{713, 3, {"....####..", "....#..#..", "....#..#..", "....#..#..", "....#..#..", "..###.##..", ".####.##..", ".###......", nullptr}}, // music
	{680, 3, {"#########.", "#ooooooo#.", "#o#####o#.", "#ooooooo#.", "#o##o##o#.", "#ooooooo#.", "#o##o##o#.", "#ooooooo#.", "#########.", nullptr}}, // news
	{742, 3, {"...###....", "..#GGG#...", ".#GGGGG#..", ".#GGGGG#..", "..#GGG#...", "...#n#....", "...#n#....", "..#####...", nullptr}}, // trees
	{703, 4, {"...#..#...", "....##....", "...#rr#...", "..#rrrr#..", "..#rrrr#..", "..#rrrr#..", "..#rrrr#..", "...####...", nullptr}}, // demolish
	{694, 4, {"....#.....", "...###....", "..#####...", "....#.....", "..#ggg#...", ".#ggggg#..", "#nnnnnnn#.", nullptr}}, // raise land
	{695, 4, {"#nnnnnnn#.", ".#ggggg#..", "..#ggg#...", "....#.....", "..#####...", "...###....", "....#.....", nullptr}}, // lower land
	{4082, 3, {"#######...", "#ooooo#...", "#o###o#...", "#ooooo#...", "#######...", "...#......", "...#......", "...#......", nullptr}}, // sign
	{738, 4, {"#########.", "#GGggyys#.", "#GggyYss#.", "#ggyYsso#.", "#gyYssoo#.", "#########.", nullptr}}, // small map: contours
	{739, 4, {"#########.", "#g#g#gg#.", "#ggggggg#.", "#g#ggg#g#.", "#ggggggg#.", "#########.", nullptr}},
	{740, 4, {"#########.", "#gkkkkgg#.", "#gkgggkg#.", "#gkgggkk#.", "#gkkkggg#.", "#########.", nullptr}},
	{5988, 1, {"...#....", "..###...", ".#####..", "#######.", ".#o#o#..", ".#ooo#..", ".#####..", nullptr}}, // home directory
};

} // namespace

bool MakeIconArt(uint32_t id, Sprite &out)
{
	for (const Art &a : ARTS) {
		if (a.id != id) continue;
		out = FromRows(a.rows, KEY, sizeof(KEY) / sizeof(KEY[0]), 0, a.y_offs);
		return true;
	}
	return false;
}

} // namespace gfxgen

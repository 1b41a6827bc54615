/** @file icon_art.cpp Pixel art of the interface icons. Each picture is rows of characters; the key below gives the
 * palette index of each character ('.' is transparent). Main toolbar icons fit the 10 x 19 face of a button. */
#include "icon_art.h"

#include "icons.h"

#include <cstring>

namespace gfxgen {

namespace {

// Turns an interface sprite number into a small picture typed out as rows of characters.
// MakeIconArt first folds button ids that share a picture into one id, then searches RAIL_BUTTONS,
// whose track pictures are drawn once and coloured per rail type, and last ARTS, whose pictures
// use the fixed palette key below. Both searches end in FromRows, which reads rows up to a null
// pointer and replaces the characters it finds in the key by palette indices. The tables are
// constant, so one call leaves nothing behind that could affect the next.
const PixelKey KEY[] = {
	{'#', 215}, {'o', 15}, {'+', 11}, {'-', 8}, {'k', 4}, {'r', 184}, {'R', 178}, {'y', 68}, {'Y', 189}, {'g', 209},
	{'G', 59}, {'b', 150}, {'B', 131}, {'w', 147}, {'n', 116}, {'N', 113}, {'s', 84}, {'c', 202}, {'C', 205}, {'p', 172},
};

// One picture of ARTS with the id it answers to. No size is stored: FromRows finds the height by
// walking the rows to the null pointer and takes the longest row as the width, so rows of unequal
// length are allowed.
struct Art {
	// Compared with the id that is left after the folding at the top of MakeIconArt. An entry for
	// a folded id, such as 5991, would therefore never be reached; its picture belongs under 5990.
	uint32_t id;
	int y_offs; ///< rows down from the top of the button face
	// Sixteen slots hold at most fifteen rows and the null pointer that ends them. The tallest
	// picture in ARTS, the signals at 2013, has fourteen rows. A picture of sixteen rows would
	// still compile, but FromRows would find no end mark and read past the array.
	const char *rows[16];
};

/* Main toolbar and general icons, about 10 pixels wide. */
const Art ARTS[] = {
	{726, 4, {"..##..##..", "..##..##..", "..##..##..", "..##..##..", "..##..##..", "..##..##..", "..##..##..", "..##..##..", nullptr}}, // pause
	{5948, 4, {"#...#.....", "##..##....", "###.###...", "########..", "###.###...", "##..##....", "#...#.....", nullptr}}, // fast forward
	{751, 3, {"...##.....", "..#oo#.#..", "..#oo##o#.", "...#oooo#.", "....#oo#..", "...#oo#...", "..#oo#....", ".#oo#.....", "#oo#......", "#o#.......", ".#........", nullptr}}, // options: spanner
	{724, 3, {"#########.", "#b-----b#.", "#b-----b#.", "#b-----b#.", "#bbbbbbb#.", "#bb+++bb#.", "#bb+#+bb#.", "#bb+++bb#.", "#########.", nullptr}}, // disk
	{725, 4, {"#########.", "#b-----b#.", "#b-----b#.", "#b-----b#.", "#bbbbbbb#.", "#bb+++bb#.", "#bb+#+bb#.", "#bb+++bb#.", "#########.", nullptr}},
	{709, 5, {"#.....#...", "#....##...", "#...###...", "#..####...", "#.#####...", "#..####...", "#...###...", "#....##...", "#.....#...", nullptr}}, // music: previous
	{710, 5, {"#.....#...", "##....#...", "###...#...", "####..#...", "#####.#...", "####..#...", "###...#...", "##....#...", "#.....#...", nullptr}}, // music: next
	{711, 5, {"########..", "########..", "########..", "########..", "########..", "########..", "########..", "########..", nullptr}}, // music: stop
	{712, 5, {"#.........", "##........", "###.......", "####......", "#####.....", "####......", "###.......", "##........", "#.........", nullptr}}, // music: play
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
	/* The station view's vehicle list buttons, within 12 x 10. */
	{2029, 1, {".#######....", ".#bbbbb#....", "##bbbbb#####", "#bbbbbbbbbb#", "#bbbbbbbbbb#", "############", ".#o#....#o#.", nullptr}}, // trains
	{2030, 1, {"#######.....", "#rrrrr#.....", "#rrrrr####..", "#rrrrr#ww#..", "#rrrrrrrrr#.", "###########.", ".#o#...#o#..", nullptr}}, // road vehicles
	{2031, 1, {".....#......", ".....##.....", "#...####....", "############", "#...####....", ".....##.....", ".....#......", nullptr}}, // aircraft
	{2032, 0, {".....#......", ".....##.....", ".....###....", ".....#......", "############", ".#oooooooo#.", "..########..", "wwwwwwwwwwww", nullptr}}, // ships
	/* Construction toolbar buttons (20 x 20; the station, bridge and airport ones 40 wide). */
	{2011, 2, {"......#rrrr#......", "......#rrrrr#.....", "......#rrrr#......", "......#.....", "......#.....", "......#.....", "......#.....", "......#.....", "....#####...", "R.S...S...S...S.R.", "RSSSSSSSSSSSSSSSSR", "R.S...S...S...S.R.", nullptr}}, // waypoint
	{2012, 2, {"....####################....", "...#cccccccccccccccccccc#...", "..##########################", "....#....#.......#....#.....", "....#....#.......#....#.....", "..##########################", "..#ssssssssssssssssssssssss#", "..##########################", "R.S...S...S...S...S...S...S.R", "RSSSSSSSSSSSSSSSSSSSSSSSSSSSR", nullptr}}, // station
	{2013, 1, {".....###.....", "....#rrr#....", "....#rrr#....", "....#####....", "....#ggg#....", "....#ggg#....", ".....###.....", "......#......", "......#......", "......#......", "......#......", "......#......", ".....###.....", "....#####....", nullptr}}, // signals
	{2014, 3, {"################################", "#sssssssssssssssssssssssssssssss#", "################################", ".#..##..........##..........##.#", ".#.#..#........#..#........#..#.", ".##....#......#....#......#....#", ".#......##..##......##..##......", ".#........##..........##........", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "bBbbbbBbbbbBbbbbbBbbbbBbbbbbBbbb", nullptr}}, // bridge
	{2015, 2, {"##..........##", "#r#........#r#", ".#r#......#r#.", "..#r#....#r#..", "...#r#..#r#...", "....#r##r#....", ".....#rr#.....", "....#r##r#....", "...#r#..#r#...", "..#r#....#r#..", ".#r#......#r#.", "#r#........#r#", "##..........##", nullptr}}, // remove
	{2016, 2, {"..........#.....", ".........#o#....", "........#o#.....", ".......#o#......", "......#n#.......", ".....#n#........", "....##..........", "......gggg......", "....gggggggg....", "..gggggggggggg..", "gggggggggggggggg", "nnnnnnnnnnnnnnnn", nullptr}}, // landscaping
	{2017, 1, {"#kk#..........", ".#kkk#........", "..#k-kk#......", "...#kkk-k#....", "....#kkkkk#...", ".....#kk-kk#..", "......#kkk-k#.", ".......#kkkkk#", "........#kk-k#", ".........#kkk#", "..........#kk#", nullptr}}, // road along Y
	{2018, 1, {"..........#kk#", "........#kkk#.", "......#kk-k#..", "....#k-kkk#...", "...#kkkkk#....", "..#kk-kk#.....", ".#k-kkk#......", "#kkkkk#.......", "#k-kk#........", "#kkk#.........", "#kk#..........", nullptr}}, // road along X
	{2019, 2, {"......##......", "....##cc##....", "..##cccccc##..", "##cccccccccc##", "#c##########c#", "#c#kkkkkkkk#c#", "#c#kkkkkkkk#c#", "#c#k######k#c#", "#c#kkkkkkkk#c#", "###kkkkkkkk###", nullptr}}, // road depot
	{2020, 3, {"..############..", ".#bbbbbbbbbbbb#.", "#bwwbwwbwwbwwbb#", "#bwwbwwbwwbwwbb#", "#bbbbbbbbbbbbbb#", "#bbbbbbbbbbbbbb#", "################", "..#o#......#o#..", "...#........#...", nullptr}}, // bus
	{2021, 3, {"########........", "#nnnnnn#........", "#nnnnnn#####....", "#nnnnnn#rrrr#...", "#nnnnnn#rwwr#...", "#nnnnnn#rrrrr#..", "##############..", ".#o#.....#o#....", "..#.......#.....", nullptr}}, // lorry
	{2022, 3, {"nnnnnnnnnnnnnnnn", "n##############n", "n#bbbbbbbbbbbb#n", "n#bBbbbBbbbBbb#n", "n#bbbbbbbbbbbb#n", "n#bbBbbbBbbbBb#n", "n#bbbbbbbbbbbb#n", "n##############n", "nnnnnnnnnnnnnnnn", nullptr}}, // canal
	{2023, 2, {"nnnn##nnnn##nnnn", "nnnn#n#nnn#n#nnn", "bbbb#n#bbb#n#nnn", "bbbb#n#bbb#n#nnn", "bbbb#n#bbb#n#bbb", "bbbb#n#bbb#n#bbb", "BbbB#n#bBb#n#bBb", "bbbb##bbbb##bbbb", "bbbbbbbbbbbbbbbb", nullptr}}, // lock
	{2024, 2, {"......##......", "....##cc##....", "..##cccccc##..", "##cccccccccc##", "#c##########c#", "#c#bbbbbbbb#c#", "#c#bbbbbbbb#c#", "#c#bbBbbBbb#c#", "bbbbbbbbbbbbbb", "bBbbbBbbbbBbbb", nullptr}}, // ship depot
	{2025, 1, {"..........#####.", "..........#...#.", "..........#....#", "..........#....#", "..........#...#k", "......#####...k.", "......#yy#....k.", "......#yy#......", "nnnnnnnnnnnnnnnn", "n#n#n#n#bbbbbbbb", "n#n#n#n#bBbbbBbb", "bbbbbbbbbbbbbbbb", nullptr}}, // dock
	{2026, 3, {"...............#..............", "..............#o#.............", "..#...........#o#.............", "..##.......#######............", "..#o#....##ooooooo###.........", "..#ooo###oooooooooooo##.......", "..#oooooooooooooooooooo##.....", "...####ooooooooooooooo####....", ".......#####o#####o####.......", "...........##o#...............", nullptr}}, // airport
	{2027, 2, {"......##......", "....##yy##....", "...#yY#Yyy#...", "...#y#yyyy#...", "...#yY#Yyy#...", "...#yyyy#y#...", "...#yY#Yyy#...", "....##yy##....", "......##......", "gggggggggggggg", "nnnnnnnnnnnnnn", nullptr}}, // buy land
	{2429, 2, {"....kkkkkkkkkk......", "..kkkk######kkkk....", ".kkk##......##kkk...", ".kk#..........#kk...", "kk#............#kk..", "kk#.....-......#kk..", "kk#....k-k.....#kk..", "kk#...kk-kk....#kk..", "kk#..kkk-kkk...#kk..", nullptr}}, // road tunnel
	{2028, 3, {"......#.......", ".....#r#......", ".....#o#......", ".....#r#......", "....#rrr#.....", "...#ooooo#....", "..#rrrrrrr#...", "bbbbbbbbbbbbbb", "bBbbbBbbbbBbbb", nullptr}}, // buoy
	/* Vehicle view buttons (18 x 18). */
	{683, 3, {"....######....", "...#oooooo#...", "..#oo####oo#..", ".#oo#bbbb#oo#.", ".#o#bb##bb#o#.", ".#o#b####b#o#.", ".#o#bb##bb#o#.", ".#oo#bbbb#oo#.", "..#oo####oo#..", "...#oooooo#...", "....######....", nullptr}}, // centre view: eye
	{685, 3, {"......##......", "....##cc##....", "..##cccccc##..", "##cccccccccc##", "#c##########c#", "#c#........#c#", "#c#.######.#c#", "#c#.#bbbb#.#c#", "#c#.######.#c#", "###.#o..o#.###", nullptr}}, // send to train depot
	{686, 3, {"......##......", "....##cc##....", "..##cccccc##..", "##cccccccccc##", "#c##########c#", "#c#........#c#", "#c#.#####..#c#", "#c#.#rrr##.#c#", "#c#.######.#c#", "###.#o..o#.###", nullptr}}, // send to road depot
	{687, 3, {"......##......", "....##cc##....", "..##cccccc##..", "##cccccccccc##", "#c##########c#", "#c#....#...#c#", "#c#..#####.#c#", "#c#....#...#c#", "#c#...###..#c#", "###........###", nullptr}}, // send to hangar
	{688, 3, {"......##......", "....##cc##....", "..##cccccc##..", "##cccccccccc##", "#c##########c#", "#c#....#...#c#", "#c#.#######c#.", "#c#..#####.#c#", "#c#wwwwwwww#c#", "###wwwwwwww###", nullptr}}, // send to ship depot
	{689, 3, {"....###.......", "...#rrr#......", "...#rrr#......", "...#rrr#......", "....###.......", ".....#....##..", ".....#...####.", ".....#.....##.", ".....#........", "....###.......", nullptr}}, // pass signal at danger
	{690, 3, {"############..", "#oooooooooo#..", "#o##oo####o#..", "#oooooooooo#..", "#o##oo###oo#..", "#oooooooooo#..", "#o##oo####o#..", "#oooooooooo#..", "############..", nullptr}}, // orders
	{691, 3, {"....####......", "...#oooo#.....", "..#oo##oo#....", "..#o#..#o#....", "..#oo##oo#....", "...#oooo#.....", "....####.#....", ".........##...", "..........##..", "...........#..", nullptr}}, // details
	{692, 3, {"..##.......##.", ".#oo#.....#oo#", ".#ooo#...#ooo#", "..#ooo#.#ooo#.", "...#ooo#ooo#..", "....#ooooo#...", "...#ooo#ooo#..", "..#ooo#.#ooo#.", ".#ooo#...#ooo#", ".#oo#.....#oo#", "..##.......##.", nullptr}}, // refit
	{715, 3, {"....#####.....", "...#ooooo#....", "..#oo###oo#...", "..#o#...#o#...", "..#o#...#o#...", "..#o#..#####..", "..#o#...#o#...", "..###....#....", nullptr}}, // turn around
	/* Depot buttons: sell (bin), sell all, replace all, clone. */
	{5990, 2, {"..########..", ".#--------#.", "############", ".#-#-#-#-#..", ".#-#-#-#-#..", ".#-#-#-#-#..", ".#-#-#-#-#..", ".#-#-#-#-#..", "..#######...", nullptr}},
	{5994, 2, {"..########..#", ".#--------#.#", "############.", ".#-#-#-#-#...", ".#-#-#-#-#.##", ".#-#-#-#-#.##", ".#-#-#-#-#...", "..#######....", nullptr}},
	{5998, 2, {"....#####....", "..##ooooo##..", ".#oo#####oo#.", "#o#.......#o#", "#o#......###.", "###.......#..", "..#.......###", ".###......#o#", "#o#.......#o#", ".#oo#####oo#.", "..##ooooo##..", "....#####....", nullptr}},
	{5986, 3, {"#######.......", "#ooooo#.......", "#o#######.....", "#o#ooooo#.....", "#o#ooooo#.....", "###ooooo#.....", "..#ooooo#.....", "..#######.....", nullptr}},
	/* Landscaping buttons. */
	{4084, 4, {"..........", "...###....", "..#kkk#...", ".#kkkkk#.#", "#kk#kkk##k", "#kkkkk#kkk", "##########", nullptr}}, // rocky area
	{4085, 3, {"....#.....", "...#o#....", "...#o#....", "..#rrr#...", "..#ooo#...", "..#rrr#...", "..#ooo#...", ".#######..", "#########.", nullptr}}, // lighthouse
	{4086, 2, {"....#.....", "...#r#....", "....#.....", "...#o#....", "...###....", "..#.#.#...", "..#.#.#...", ".#..#..#..", ".#..#..#..", "#...#...#.", nullptr}}, // transmitter
	{5952, 4, {"..........", "wwwwwwwwww", "w#ww#ww#ww", "wwwwwwwwww", "ww#ww#ww#w", "wwwwwwwwww", nullptr}}, // water area
	{5955, 4, {"..........", "..........", "#########.", "#ggggggg#.", "#nnnnnnn#.", "#########.", nullptr}}, // level land
	{5988, 1, {"...#....", "..###...", ".#####..", "#######.", ".#o#o#..", ".#ooo#..", ".#####..", nullptr}}, // home directory
};

/* Construction buttons of the rail types, 20 x 20: 'R' is the rail, 'S' the sleeper; both take each type's colours. */
const char *const TRACK_NS[] = {"....R.S...S.R.......", "....RSSSSSSSR.......", "....R.S...S.R.......", "....R.S...S.R.......",
	"....RSSSSSSSR.......", "....R.S...S.R.......", "....R.S...S.R.......", "....RSSSSSSSR.......", "....R.S...S.R.......",
	"....R.S...S.R.......", "....RSSSSSSSR.......", "....R.S...S.R.......", "....R.S...S.R.......", "....RSSSSSSSR.......",
	nullptr};
// The track runs from the lower left to the upper right, the same direction as the road along X in
// ARTS. Each row moves the pattern one column left, which gives the rails their slope.
const char *const TRACK_X[] = {"...........SR.......", "..........SRS.......", ".........SR.S.R.....", "........SR.S.RS.....",
	".......SR.S.RS......", "......SR.S.RS.......", ".....SR.S.RS........", "....SR.S.RS.........", "...SR.S.RS..........",
	"..SR.S.RS...........", ".SR.S.RS............", "...S.RS.............", "....RS..............", nullptr};
// The two blank rows count towards the height and push the track down. They are needed because the
// rail pictures share one offset: with a y offset of 1, the upper rail, in row 2, lands on row 3
// of the button. Sleepers stand in every third column, from 1 to 16.
const char *const TRACK_EW[] = {"....................", "....................", "RRRRRRRRRRRRRRRRRRR.", ".S..S..S..S..S..S...",
	".S..S..S..S..S..S...", ".S..S..S..S..S..S...", "RRRRRRRRRRRRRRRRRRR.", nullptr};
// Leans the other way from TRACK_X: each step down moves the pattern right, so the track runs from
// the upper left to the lower right, like the road along Y in ARTS.
const char *const TRACK_Y[] = {".......RS...........", ".......SRS..........", ".....R.S.RS.........", ".....SR.S.RS........",
	"......SR.S.RS.......", ".......SR.S.RS......", "........SR.S.RS.....", ".........SR.S.RS....", "..........SR.S.RS...",
	"...........SR.S.RS..", "............SR.S.RS.", ".............SR.S...", "..............SR....", nullptr};
// Only the short piece of track in the doorway uses 'R' and 'S' and so changes with the rail type.
// The roof and walls use 'c' and '#', which MakeIconArt sets to the same colours for each type.
const char *const DEPOT[] = {"......#######.......", ".....#ccccccc#......", "....#ccccccccc#.....", "...#ccccccccccc#....",
	"...#c#########c#....", "...#c#.......#c#....", "...#c#.RSSSR.#c#....", "...#c#.R...R.#c#....", "...#c#.RSSSR.#c#....",
	"...###.R...R.###....", nullptr};
// The portal has the same shape as the road tunnel at 2429 in ARTS, but its 'k' comes from the
// rock ramp of the key built in MakeIconArt, not from KEY. The rails spread from columns 6 and 11
// at the back to columns 4 and 13 in front, which gives the depth.
const char *const TUNNEL[] = {"....kkkkkkkkkk......", "..kkkk######kkkk....", ".kkk##......##kkk...", ".kk#..........#kk...",
	"kk#............#kk..", "kk#...R....R...#kk..", "kk#..RSSSSSSR..#kk..", "kk#..R......R..#kk..", "kk#.RSSSSSSSSR.#kk..", nullptr};
// A piece of N-S track with an upward arrow at its right. The arrow uses '#', so it keeps its
// colour while the track beside it takes the colours of the rail type. Sleepers lie in every
// second row here, closer than the three-row spacing of TRACK_NS.
const char *const CONVERT[] = {"....R.S...S.R.......", "....RSSSSSSSR.......", "....R.S...S.R.......", "....RSSSSSSSR...#...",
	"....R.S...S.R..###..", "....RSSSSSSSR.#####.", "....R.S...S.R...#...", "....RSSSSSSSR...#...", "....R.S...S.R...#...",
	nullptr};
// The same close-set track as in CONVERT, here with an arrow to the upper right drawn in 'o'. This
// picture is the reason the key built in MakeIconArt has an 'o' entry; without one the arrow would
// stay transparent.
const char *const AUTORAIL[] = {"....R.S...S.R.......", "....RSSSSSSSR.......", "....R.S...S.R.......", "....RSSSSSSSR..oooo.",
	"....R.S...S.R...ooo.", "....RSSSSSSSR..o.oo.", "....R.S...S.R.o...o.", "....RSSSSSSSR.......", nullptr};

/** The buttons of each rail type: N-S, X, E-W, Y tools, then autorail, depot, tunnel, convert. */
struct RailButtons {
	// The position in this array chooses the picture, since slot k is drawn from PICTURES[k] in
	// MakeIconArt. A 0 marks a button that the rail type does not have.
	uint32_t ids[8];
	// Palette indices that replace 'R' and 'S' in the shared pictures. They are the only thing
	// that differs between the drawings of two rail types.
	uint8_t rail, sleeper;
};
// One row per rail type. The ids need not rise along a row: in the last one 1262 stands in the
// third slot and gets the E-W picture, while 1261 in the fourth gets the Y picture. Sorting them
// would swap those two buttons. The second row has no autorail, depot or convert button, so these
// slots hold 0.
const RailButtons RAIL_BUTTONS[] = {
	{{1251, 1252, 1253, 1254, 5894, 1294, 2430, 5916}, 11, 113},
	{{5624, 5625, 5626, 5627, 0, 0, 5632, 0}, 11, 150},
	{{1255, 1256, 1257, 1258, 5895, 5903, 2431, 5918}, 6, 36},
	{{1259, 1260, 1262, 1261, 5896, 5904, 2432, 5920}, 147, 4},
};

} // namespace

// Works on its own copy of the id, so the folding below is not seen by the caller. The result is
// written to out only when a picture is found; on false, out keeps what it held before the call.
bool MakeIconArt(uint32_t id, Sprite &out)
{
	/* The per-vehicle-type buttons of the depot share their pictures. */
	if (id >= 5991 && id <= 5993) id = 5990;
	// The folding tests run one after another on the same variable. That is harmless because none
	// of the targets 5990, 5994, 5998 and 5986 meets a later test, so an id is folded at most
	// once: 5996 becomes 5994 and stays so.
	if (id >= 5995 && id <= 5997) id = 5994;
	// With 5998 itself this makes a group of four ids on one picture, like the groups that start
	// at 5990 and 5994.
	if (id >= 5999 && id <= 6001) id = 5998;
	// A single id just past the range folded to 5998. It takes the 5994 picture instead, so it
	// must not be drawn into the range test above.
	if (id == 6002) id = 5994;
	// The even numbers 6004 and 6006 are not folded. Neither table has an entry for them, so they
	// end at the final return false.
	if (id == 6003 || id == 6005 || id == 6007) id = 5986;
	// The rail tables are searched before ARTS, so an id entered in both would get the rail
	// picture. A linear search is enough here: there are four rail types with eight slots each.
	for (const RailButtons &rb : RAIL_BUTTONS) {
		// The order must match the slots of RailButtons::ids: N-S, X, E-W, Y, autorail, depot,
		// tunnel, convert. Moving an entry in one list without the other puts the wrong picture on
		// the button in every rail type.
		static const char *const *const PICTURES[8] = {TRACK_NS, TRACK_X, TRACK_EW, TRACK_Y, AUTORAIL, DEPOT, TUNNEL, CONVERT};
		// The bound 8 is the length of both ids and PICTURES. A new kind of button needs both
		// arrays and this bound to grow together.
		for (int k = 0; k < 8; k++) {
			// The test for 0 is needed because empty slots hold 0 as well. Without it, a request
			// for sprite 0 would match the first empty slot, in the second row, and return the
			// autorail picture.
			if (rb.ids[k] != id || id == 0) continue;
			// Built for the matching type, since 'R' and 'S' depend on the row. For id 5626, 'R'
			// becomes 11 and 'S' becomes 150. The other entries serve the depot, tunnel, convert
			// and autorail pictures; a new character used in one of those needs an entry here, as
			// KEY is not consulted for them.
			const PixelKey key[] = {{'R', rb.rail}, {'S', rb.sleeper}, {'#', 215}, {'c', 202}, {'k', Shade(RAMP_ROCK, 4)}, {'o', 15}};
			// The offset of one pixel right and down is the same for the eight pictures, so any
			// further shift has to be drawn as blank rows or columns, as TRACK_EW does.
			out = FromRows(PICTURES[k], key, sizeof(key) / sizeof(key[0]), 1, 1);
			// The first match ends the search, so an id repeated in a later row or slot would have
			// no effect.
			return true;
		}
	}
	// Reached by ids that no rail type claims. The entries may stand in any order, but the first
	// one with the id wins, so a second entry with the same id would never be drawn.
	for (const Art &a : ARTS) {
		// Compares the folded id: a request for 6001 finds the entry 5998 here.
		if (a.id != id) continue;
		// The x offset is 0, so horizontal centring has to be drawn into the rows. Vertical
		// placing comes from y_offs: the pause picture has eight rows and an offset of 4, so it
		// covers rows 4 to 11 of the button.
		out = FromRows(a.rows, KEY, sizeof(KEY) / sizeof(KEY[0]), 0, a.y_offs);
		// FromRows has already built a complete sprite in out, with its size and offsets, so there
		// is nothing more to set.
		return true;
	}
	// Means that there is no drawing for the id, not that something failed. The caller has to
	// supply another picture, since out has not been touched.
	return false;
}

} // namespace gfxgen

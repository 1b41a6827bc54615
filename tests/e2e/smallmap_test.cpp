/** @file smallmap_test.cpp Whole-game run of the small map: opened by F4, dragged with the right button, its tiles in
 * contours and owners read back from screenshots, its legend from the texts it draws. */
#include "support/bmp.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane_test;

namespace {

std::vector<std::string> LinesStarting(const std::string &out, const std::string &prefix)
{
	std::vector<std::string> found;
	for (const std::string &l : SplitLines(out)) {
		if (l.compare(0, prefix.size(), prefix) == 0) found.push_back(l);
	}
	return found;
}

/** The four pixels of the map area from (x, y), as "98 98 98 98". */
std::string Group(const Bmp &b, int x, int y)
{
	std::string s;
	for (int i = 0; i < 4; i++) {
		char hex[4];
		snprintf(hex, sizeof(hex), "%02X", b.At(x + i, y));
		s += (i ? " " : "") + std::string(hex);
	}
	return s;
}

} // namespace

/* A station of three tiles, a rail piece, a road piece and a canal on flat land; the small map (window 0,24) is
 * dragged until they show. Every tile sits where its offset from the station's first tile puts it: X + Y rows down,
 * 2 (Y - X) columns across. */
TEST(SmallMapWholeGame, ContoursAndOwnersOfBuiltTiles)
{
	GameLayout game;
	auto r = game.RunScenario("1 flatgame 4747\n"
	                          "5 do CMD_CONSTRUCT_RAIL_STATION 10,20 196864 0  # (10,20)-(12,20)\n"
	                          "6 do CMD_LAY_RAIL_PIECE 40,10 0 0\n"
	                          "7 do CMD_PAVE_ROAD_PIECE 20,40 5 0\n"
	                          "8 do CMD_DIG_CANAL 45,45 45,45 0\n"
	                          "100 key F4\n"
	                          "102 windows\n"
	                          "110 drag 220 200 220 150 right  # towards the map's north corner\n"
	                          "130 move 600 400\n"
	                          "140 shot contours.bmp\n"
	                          "142 texts 8 0\n"
	                          "150 click 434 237              # owners\n"
	                          "160 move 600 400\n"
	                          "170 shot owners.bmp\n"
	                          "172 texts 8 0\n"
	                          "180 quit\n");
	ASSERT_TRUE(r.Succeeded()) << r.out << r.err;
	EXPECT_EQ(LinesStarting(r.out, "window 3 class=8 number=0 left=0 top=24 width=446 height=237").size(), 1u) << r.out;

	Bmp contours, owners;
	ASSERT_TRUE(ReadBmp(game.Read("contours.bmp"), &contours));
	ASSERT_TRUE(ReadBmp(game.Read("owners.bmp"), &owners));
	/* The map area: from (3, 17) of the window, 440 x 162. */
	const int left = 3, top = 24 + 17, right = left + 440, bottom = top + 162;
	int sx = -1, sy = -1;
	for (int y = top; y < bottom && sx < 0; y++)
		for (int x = left; x + 3 < right && sx < 0; x++)
			if (Group(contours, x, y) == "98 98 98 98") sx = x, sy = y;
	ASSERT_GE(sx, 0) << "no station tile on the map";
	ASSERT_LT(sx - 80, right);
	ASSERT_GE(sx - 80, left);
	ASSERT_LT(sy + 60, bottom) << "the canal is off the map area";

	struct Tile {
		const char *what;
		int dx, dy; ///< from the station's first tile
		const char *contour;
	};
	const Tile tiles[] = {
	    {"station (11,20)", -2, 1, "98 98 98 98"}, {"station (12,20)", -4, 2, "98 98 98 98"}, {"rail (40,10)", -80, 20, "5A 0A 0A 5A"},
	    {"road (20,40)", 20, 30, "5A D7 D7 5A"},   {"canal (45,45)", -20, 60, "CA CA CA CA"},
	};
	const std::string company = Group(owners, sx, sy);
	EXPECT_NE(company, "54 54 54 54");
	EXPECT_EQ(Group(owners, sx + 4, sy), "54 54 54 54") << "clear land beside the station has no owner";
	EXPECT_EQ(Group(contours, sx + 4, sy), "5A 5A 5A 5A") << "clear land at level 0";
	for (const Tile &t : tiles) {
		SCOPED_TRACE(t.what);
		EXPECT_EQ(Group(contours, sx + t.dx, sy + t.dy), t.contour);
		EXPECT_EQ(Group(owners, sx + t.dx, sy + t.dy), company) << "built by the company";
	}

	const auto texts = LinesStarting(r.out, "text ");
	auto has = [&](const std::string &line) {
		for (const std::string &l : texts)
			if (l == line) return true;
		return false;
	};
	EXPECT_TRUE(has("text 15,182: \"Level 0\"")) << r.out;
	EXPECT_TRUE(has("text 138,182: \"Roads\"")) << r.out;
	EXPECT_TRUE(has("text 15,200: \"Industries\"")) << r.out;
	EXPECT_TRUE(has("text 15,182: \"Water\"")) << r.out;
}

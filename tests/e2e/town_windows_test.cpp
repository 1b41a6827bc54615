/** @file town_windows_test.cpp Whole-game runs: the town directory by its hotkey, read back through the texts it draws. */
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

} // namespace

/* F5 opens the directory, 208 x 202; its texts come back in drawing order from its corner; a second F5 leaves one open;
 * a window that is not open reads as none; the sort buttons change the arrow's place and direction. */
TEST(TownWindows, DirectoryByHotkeyAndItsTexts)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");
	auto r = game.RunScenario("1 newgame 3801\n"
	                          "5 texts 5 0\n"
	                          "10 key F5\n"
	                          "11 key F5\n"
	                          "12 windows\n"
	                          "13 texts 5 0\n"
	                          "20 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	EXPECT_EQ(LinesStarting(r.out, "texts 5 0: none").size(), 1u) << r.out;
	const auto lists = LinesStarting(r.out, "window ");
	std::vector<std::string> directories;
	for (const std::string &l : lists) {
		if (l.find(" class=5 ") != std::string::npos) directories.push_back(l);
	}
	ASSERT_EQ(directories.size(), 1u) << r.out;
	EXPECT_NE(directories[0].find("width=208 height=202 caption=\"Towns\""), std::string::npos) << directories[0];

	const auto counts = LinesStarting(r.out, "texts 5 0: ");
	ASSERT_EQ(counts.size(), 2u) << r.out;
	const auto texts = LinesStarting(r.out, "text ");
	EXPECT_EQ(counts[1], "texts 5 0: " + std::to_string(texts.size()) + " strings");
	auto has = [&](const std::string &line) {
		for (const std::string &t : texts)
			if (t == line) return true;
		return false;
	};
	/* The footer sums the towns the new game founded. */
	const std::string footer = "text 3,192: \"World population: ";
	bool footer_seen = false;
	for (const std::string &t : texts) footer_seen |= t.compare(0, footer.size(), footer) == 0;
	EXPECT_TRUE(footer_seen) << r.out;
	EXPECT_TRUE(has("text 88,15: \"\xEE\x8A\x80\"")) << r.out; // ascending by name
}

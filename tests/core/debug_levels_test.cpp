/** @file debug_levels_test.cpp Parsing and showing the debug levels. */
#include "core/debug_levels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::array<int, DEBUG_LEVEL_COUNT> Levels(std::initializer_list<std::pair<const char *, int>> set)
{
	std::array<int, DEBUG_LEVEL_COUNT> out{};
	for (auto [name, level] : set) {
		for (size_t i = 0; i < DEBUG_LEVEL_COUNT; i++) {
			// A name that is not in the table sets nothing, so a misspelt one leaves its level at
			// 0.
			if (std::string(_debug_level_names[i]) == name) out[i] = level;
		}
	}
	return out;
}

} // namespace

TEST(DebugLevels, Parse)
{
	struct Case {
		const char *text;
		std::array<int, DEBUG_LEVEL_COUNT> levels;
		const char *message; ///< Expected standard output, or "".
	};
	std::array<int, DEBUG_LEVEL_COUNT> all3;
	all3.fill(3);
	std::array<int, DEBUG_LEVEL_COUNT> all2_net7 = {2, 2, 2, 2, 2, 2, 7, 2, 2, 2, 2, 2, 2};
	// A plain number sets the whole table, and a later name=level overrides one entry. 0x10 is
	// read as hexadecimal 16 and 010 as octal 8. In the gfx case parsing stops at the unknown
	// name: ai keeps its 1 and map stays 0.
	const Case cases[] = {
		{"3", all3, ""},
		{"net=5 ms=4", Levels({{"net", 5}, {"ms", 4}}), ""},
		{"2, net=7", all2_net7, ""},
		{"\tyapf=0x10,freetype=010", Levels({{"yapf", 16}, {"freetype", 8}}), ""},
		{"ai=1 gfx=2 map=3", Levels({{"ai", 1}}), "Unknown debug level 'gfx=2'\n"},
		{"#", Levels({}), "Unknown debug level ''\n"},
	};
	for (const Case &c : cases) {
		_debug_levels.fill(0);
		::testing::internal::CaptureStdout();
		ParseDebugLevels(c.text);
		EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.message) << c.text;
		EXPECT_EQ(_debug_levels, c.levels) << c.text;
	}
	_debug_levels.fill(0);
}

TEST(DebugLevels, StringListsEveryCategoryWithinNinetyNineCharacters)
{
	_debug_levels.fill(0);
	_debug_levels[6] = 5;
	char buf[128];
	GetDebugLevelString(buf, sizeof(buf));
	// The text stops at exactly 99 characters, although buf holds 128, so freetype is not shown.
	EXPECT_EQ(std::string(buf), "ai=0, driver=0, bsx=0, map=0, misc=0, ms=0, net=5, spritecache=0, oldloader=0, ntp=0, npf=0, yapf=0");

	_debug_levels.fill(0);
	// A size of 10 gives nine characters and the terminating null.
	GetDebugLevelString(buf, 10);
	EXPECT_EQ(std::string(buf), "ai=0, dri");
}

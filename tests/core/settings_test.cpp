/** @file settings_test.cpp Settings tables: parsing and clamping by kind, the configuration rewrite, patch changes. */
#include "core/command.h"
#include "core/console.h"
#include "core/game_frame.h"
#include "core/ini.h"
#include "core/settings.h"
#include "core/settings_type.h"
#include "newbsx/newbsx_config.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

/** Loads all settings from a configuration text, returning what was printed. */
std::string LoadText(const std::string &text)
{
	// Parsing happens before the capture starts, so the returned text holds only what loading the
	// settings prints. The document is freed once the values have been taken from it.
	IniDocument *doc = ini_read_text(text);
	testing::internal::CaptureStdout();
	LoadAllSettings(doc);
	std::string out = testing::internal::GetCapturedStdout();
	ini_free_document(doc);
	return out;
}

/** Every test starts from the defaults of an empty configuration. */
class Settings : public testing::Test {
protected:
	void SetUp() override
	{
		EXPECT_EQ(LoadText(""), "") << "the defaults load without a message";
		// Some tests switch to a running game, which changes where patch changes go; this puts the
		// title screen back for the next one.
		_play_mode = PM_TITLE;
	}
};

std::string LastConsoleLine()
{
	// The newest line sits in the last slot. The slot may still be null, and a std::string must
	// not be built from a null pointer.
	const char *l = _iconsole_buffer[ICON_BUFFER_LINES - 1];
	return l == nullptr ? "" : l;
}

} // namespace

TEST_F(Settings, NumbersBooleansAndNamesByKind)
{
	using Get = std::function<int64()>;
	// References to the globals, so the getters below see the values as they are after each load.
	const PatchSettings &p = _newgame_patch_settings;
	const GameOptions &o = _newgame_options;
	// A dotted setting is read from its own section only: max_search_nodes = 5 under [yapf] is
	// raised to 500, while yapf.max_search_nodes under [patches] is ignored and 10000 stays.
	struct Case {
		// The text's prefix picks the number base: 0x7B2 is 1970, and 03636 with its leading zero
		// is octal, 3 * 512 + 6 * 64 + 3 * 8 + 6 = 1950.
		const char *section, *key, *text;
		Get get;
		// 64 bits hold both the unsigned 0xFFFFFFFF of generation_seed and the negative limits
		// without a change of sign.
		int64 expected;
		const char *message; ///< printed message, "" for none
	} cases[] = {
		/* Numbers: automatic base, clamping, zero-is-off keeping 0 up to the minimum. */
		{"patches", "servint_trains", "3", [&] { return p.servint_trains; }, 3, ""},
		{"patches", "servint_trains", "900", [&] { return p.servint_trains; }, 800, ""},
		{"patches", "servint_trains", "0", [&] { return p.servint_trains; }, 0, ""},
		{"patches", "station_spread", "2", [&] { return p.station_spread; }, 4, ""},
		{"patches", "autorenew_months", "-20", [&] { return p.autorenew_months; }, -12, ""},
		{"patches", "starting_year", "0x7B2", [&] { return p.starting_year; }, 1970, ""},
		{"patches", "starting_year", "03636", [&] { return p.starting_year; }, 1950, ""},
		{"patches", "starting_year", "1960 AD", [&] { return p.starting_year; }, 1960,
		 "ini: trailing characters at end of setting 'starting_year'"},
		{"patches", "generation_seed", "0xFFFFFFFF", [&] { return p.generation_seed; }, 0xFFFFFFFF, ""},
		{"patches", "yapf.max_search_nodes", "5", [&] { return p.yapf.max_search_nodes; }, 10000, ""},
		{"yapf", "max_search_nodes", "5", [&] { return p.yapf.max_search_nodes; }, 500, ""},
		{"yapf", "rail_look_ahead_signal_p1", "-2000000", [&] { return p.yapf.rail_look_ahead_signal_p1; }, -1000000, ""},
		/* Booleans. */
		{"patches", "vehicle_speed", "off", [&] { return p.vehicle_speed; }, 0, ""},
		{"patches", "autoscroll", "on", [&] { return p.autoscroll; }, 1, ""},
		{"patches", "autoscroll", "1", [&] { return p.autoscroll; }, 1, ""},
		{"patches", "vehicle_speed", "yes", [&] { return p.vehicle_speed; }, 0, "ini: invalid setting value 'yes' for 'vehicle_speed'"},
		/* One of many: by name or number, and a number is kept inside the list. */
		{"gameopt", "landscape", "2", [&] { return o.landscape; }, 2, ""},
		{"gameopt", "landscape", "hilly", [&] { return o.landscape; }, 1, ""},
		{"gameopt", "landscape", "hill", [&] { return o.landscape; }, 0, "ini: invalid value 'hill' for 'landscape'"},
		{"gameopt", "landscape", "7", [&] { return o.landscape; }, 3, ""},
		{"gameopt", "town_name", "200", [&] { return o.town_name; }, 20, ""},
		{"gameopt", "currency", "custom", [&] { return o.currency; }, 27, ""},
		{"gameopt", "autosave", "half year", [&] { return o.autosave; }, 3, ""},
		{"gameopt", "road_side", "left", [&] { return o.road_side; }, 0, ""},
		/* Many of many. */
		{"misc", "display_opt", "SHOW_SIGNS|FULL_DETAIL", [&] { return _display_opt; }, 0x24, ""},
		{"misc", "display_opt", "SHOW_SIGNS FULL_DETAIL", [&] { return _display_opt; }, 0x24, ""},
		{"misc", "display_opt", "", [&] { return _display_opt; }, 0, ""},
		{"misc", "display_opt", "SHOW_SIGNS|BOGUS", [&] { return _display_opt; }, 0, "ini: invalid value 'SHOW_SIGNS|BOGUS' for 'display_opt'"},
		/* The volumes share the music window's range. */
		{"music", "music_vol", "100", [&] { return _music_config.music_vol; }, 100, ""},
		{"music", "music_vol", "300", [&] { return _music_config.music_vol; }, 127, ""},
		{"music", "absent", "1", [&] { return _music_config.effect_vol; }, 127, ""},
	};

	for (const Case &c : cases) {
		// The fixture runs SetUp once per test, not per case. Calling it here keeps a value left
		// by the previous case from passing as the result of this one.
		SetUp();
		std::string out = LoadText(std::string("[") + c.section + "]\n" + c.key + " = " + c.text + "\n");
		// In a many-of-many setting a name stands for the bit at its position in the list:
		// SHOW_SIGNS is bit 2 and FULL_DETAIL bit 5, so the two give 4 + 32 = 0x24.
		EXPECT_EQ(c.get(), c.expected) << c.section << "." << c.key << " = " << c.text;
		if (*c.message == '\0') {
			EXPECT_EQ(out, "") << c.key << " = " << c.text;
		} else {
			// Searched for as a part of the output, which also carries a line end; a case without
			// a message demands complete silence instead.
			EXPECT_NE(out.find(c.message), std::string::npos) << c.key << " = " << c.text << " printed: " << out;
		}
	}
}

TEST_F(Settings, ListsAndStrings)
{
	EXPECT_EQ(_cur_resolution[0], 640);
	EXPECT_EQ(_cur_resolution[1], 480);
	EXPECT_STREQ(_music_config.extmidi, "timidity");

	// A space separates list values as well as a comma does.
	EXPECT_EQ(LoadText("[misc]\nresolution = 800 600\n"), "");
	EXPECT_EQ(_cur_resolution[0], 800);
	EXPECT_EQ(_cur_resolution[1], 600);

	/* A list of the wrong length, or with other characters, leaves the array as it was. */
	for (const char *bad : {"1024", "1024,768,1", "1024x768", "1024,", ""}) {
		std::string out = LoadText(std::string("[misc]\nresolution = ") + bad + "\n");
		EXPECT_NE(out.find("ini: error in array 'resolution'"), std::string::npos) << bad;
		// The values are those of the previous good load, not the default 640 by 480: a rejected
		// list is neither taken in part nor replaced by the default.
		EXPECT_EQ(_cur_resolution[0], 800) << bad;
		EXPECT_EQ(_cur_resolution[1], 600) << bad;
	}

	// Compares the whole output, so one message and nothing else may appear.
	EXPECT_EQ(LoadText("[music]\ncustom_1 = 1,2,3\n"), "ini: error in array 'custom_1'\n");

	EXPECT_EQ(LoadText("[misc]\nsavegame_format = much_too_long\nlanguage = \"deutsch.lng\"\n"), "");
	// The text is cut to seven characters, and the empty output above shows that this happens
	// silently.
	EXPECT_STREQ(_savegame_format, "much_to");
	EXPECT_STREQ(_config_language_file, "deutsch.lng");
}

TEST_F(Settings, EveryDefaultLiesInItsRange)
{
	const struct {
		const SettingEntry *table;
		// Number of settings before the end marker. Adding or removing a table entry means
		// changing the count here too.
		uint count;
	} tables[] = {{_misc_settings, 12}, {_music_settings, 8}, {_gameopt_settings, 11}, {_patch_settings_table, 132}, {_currency_settings, 5}};
	for (const auto &t : tables) {
		uint n = 0;
		for (const SettingEntry *e = t.table; e->save.kind != FD_END; e++, n++) {
			/* Only the volumes' old default of 128 lies outside: it reads as the maximum. */
			if (e->kind != SETTING_NUMBER && e->kind != SETTING_BOOL && e->kind != SETTING_ONE_OF) continue;
			if (strcmp(e->name, "music_vol") == 0 || strcmp(e->name, "effect_vol") == 0) continue;
			// Stands in for the setting's variable. Eight bytes are enough for the numeric kinds
			// that get past the filter above.
			uint64 buf = 0;
			// Stores the default through the same clamping as a loaded value. A default outside
			// its range would come back changed and fail the comparison below.
			Write_ValidateSetting(&buf, *e, e->def);
			EXPECT_EQ(ReadValue(&buf, e->save.conv), e->def) << e->name;
			if (e->kind == SETTING_ONE_OF && e->many != nullptr && *e->many != '\0') {
				// One name more than there are bars: "a|b|c" has two bars and three names, so the
				// highest number must be 2.
				uint names = 1;
				for (const char *c = e->many; *c != '\0'; c++) names += *c == '|';
				EXPECT_EQ(e->max, names - 1) << e->name;
			}
		}
		EXPECT_EQ(n, t.count);
	}
}

TEST_F(Settings, SanitizeLoadedConfig)
{
	LoadText("[misc]\nnews_display_opt = 0x5\nresolution = 10,5000\n"
	         "[patches]\npf_maxdepth = 16\npf_maxlength = 512\n"
	         "[gameopt]\ndiff_custom = 9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9\ndiff_level = 5\n");
	// Works on the globals the load has just filled, so it has to come after it.
	SanitizeLoadedConfig();
	// Each topic takes two bits; 0x5 is 01 01, two topics in mode 1, which is valid and stays.
	EXPECT_EQ(_news_display_opt, 5u);
	EXPECT_EQ(_cur_resolution[0], 64);
	EXPECT_EQ(_cur_resolution[1], 1200);
	// Depth and length are judged as a pair: 16 with 512 becomes 48 with 4096, while 16 with 600
	// further down is left alone.
	EXPECT_EQ(_newgame_patch_settings.pf_maxdepth, 48);
	EXPECT_EQ(_newgame_patch_settings.pf_maxlength, 4096);
	EXPECT_EQ(_newgame_options.diff.max_no_competitors, 7);
	// The 9 is below the range of this field and is raised to 100, whereas for the fields around
	// it 9 is too high and is lowered to 7 and 2.
	EXPECT_EQ(_newgame_options.diff.max_loan, 100);
	EXPECT_EQ(_newgame_options.diff.town_council_tolerance, 2);
	EXPECT_EQ(_newgame_options.diff_level, 3);

	/* A field holding 3 (no such mode) resets every topic to full; other pf pairs stay. */
	LoadText("[misc]\nnews_display_opt = 0x30\n[patches]\npf_maxdepth = 16\npf_maxlength = 600\n");
	SanitizeLoadedConfig();
	// Binary 10 in all sixteen two-bit fields, so each topic is in mode 2. In the loaded 0x30 only
	// the third field held 3.
	EXPECT_EQ(_news_display_opt, 0xAAAAAAAAu);
	EXPECT_EQ(_newgame_patch_settings.pf_maxdepth, 16);
	EXPECT_EQ(_newgame_options.diff_level, 9) << "a fresh configuration's level is chosen at start-up";
}

TEST_F(Settings, DifficultyPresets)
{
	GameOptions opt{};
	SetDifficultyLevel(1, &opt);
	EXPECT_EQ(opt.diff_level, 1);
	EXPECT_EQ(opt.diff.max_no_competitors, 4);
	EXPECT_EQ(opt.diff.max_loan, 150);
	EXPECT_EQ(opt.diff.initial_interest, 3);
	// A value that differs from the 150 of preset 1, so the next call shows whether level 3 copies
	// anything over it.
	opt.diff.max_loan = 450;
	SetDifficultyLevel(3, &opt);
	EXPECT_EQ(opt.diff_level, 3);
	EXPECT_EQ(opt.diff.max_loan, 450) << "custom keeps the values";
	for (int level = 0; level < 3; level++) {
		for (uint i = 0; i < GAME_DIFFICULTY_NUM; i++) {
			// Presets and limits share the index i, so both tables must list the difficulty fields
			// in the same order.
			EXPECT_GE(_difficulty_presets[level][i], _difficulty_limits[i].min);
			EXPECT_LE(_difficulty_presets[level][i], _difficulty_limits[i].max);
		}
	}
}

/* ------------------------------------------------------------------------------------------------
 * The rewrite at exit
 * ---------------------------------------------------------------------------------------------- */

namespace {

/** Reads the configuration from a file, writes it back and returns the new file. */
std::string RoundTrip(corvane_test::TempDir &dir, const std::string &text, const std::function<void()> &change = {})
{
	// The order matters: the file is loaded, then changed in memory, then saved over itself. That
	// way the save meets values that differ from the texts it finds in the file.
	dir.Write("corvane.cfg", text);
	std::string path = dir.File("corvane.cfg");
	testing::internal::CaptureStdout();
	LoadFromConfig(path.c_str());
	// An empty function tests as false; calling it would throw.
	if (change) change();
	SaveToConfig(path.c_str());
	// Ends the capture and drops the messages, which some of the deliberately bad texts cause.
	testing::internal::GetCapturedStdout();
	return dir.Read("corvane.cfg");
}

/** The text of one section of a written file, header excluded. */
std::string SectionText(const std::string &file, const std::string &name)
{
	size_t start = file.find("[" + name + "]\n");
	if (start == std::string::npos) return "<missing>";
	// Skips the name, its two brackets and the line end.
	start += name.size() + 3;
	size_t end = file.find("\n[", start);
	// Keeps the line end before the next header but not the header: for "[a]\nx = 1\n[b]\n" the
	// result for a is "x = 1\n". The last section runs to the end of the file.
	return file.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

} // namespace

TEST_F(Settings, RewriteKeepsThePlayersFile)
{
	corvane_test::TempDir dir;
	std::string out = RoundTrip(dir, "; my comment\n"
	                                 "[misc]\n"
	                                 "fullscreen = true\n"
	                                 "videodriver = sdl\n"
	                                 "[patches]\n"
	                                 "; why\n"
	                                 "my_own_key = 12\n"
	                                 "starting_year = 03636\n"
	                                 "ending_year = 0x803\n"
	                                 "vehicle_speed = on\n"
	                                 "servint_trains = 3\n"
	                                 "[unknown]\n"
	                                 "a=b\n");
	// Searching backwards from position 0 can only match at the very start, so this is a prefix
	// test; settings the file lacked may follow.
	EXPECT_EQ(out.rfind("; my comment\n[misc]\nfullscreen = true\nvideodriver = sdl\n", 0), 0u) << out;
	EXPECT_STREQ(_ini_videodriver, "sdl") << "read, though never written";

	std::string patches = SectionText(out, "patches");
	// The player's spellings survive because they still mean the stored values: 03636 is 1950,
	// 0x803 is 2051 and on is true.
	EXPECT_EQ(patches.rfind("; why\nmy_own_key = 12\nstarting_year = 03636\nending_year = 0x803\nvehicle_speed = on\nservint_trains = 3\n", 0), 0u)
		<< patches;
	// A setting the file did not mention is added with its current value.
	EXPECT_NE(patches.find("\nmammoth_trains = true\n"), std::string::npos);
	// An unknown section is kept, though the spacing around its equals sign is made uniform. The
	// second line end is the empty line before the first appended section.
	EXPECT_EQ(SectionText(out, "unknown"), "a = b\n\n");

	/* New sections are appended after an empty line; dotted keys live in their own section. */
	EXPECT_NE(out.find("\n\n[yapf]\n"), std::string::npos);
	EXPECT_NE(SectionText(out, "yapf").find("rail_use_yapf = true\n"), std::string::npos);
	EXPECT_EQ(patches.find("rail_use_yapf"), std::string::npos);

	/* Settings read but never written: kept as the player wrote them, never added. */
	std::string misc = SectionText(out, "misc");
	EXPECT_EQ(misc.find("musicdriver"), std::string::npos);
	EXPECT_NE(misc.find("resolution = 640,480\n"), std::string::npos);
	EXPECT_NE(misc.find("display_opt = SHOW_TOWN_NAMES|SHOW_STATION_NAMES|SHOW_SIGNS|FULL_ANIMATION|TRANS_BUILDINGS|FULL_DETAIL|WAYPOINTS\n"),
	          std::string::npos);
	// The quotes preserve the leading space, which belongs to the value.
	EXPECT_NE(SectionText(out, "currency").find("suffix = \" credits\"\n"), std::string::npos);
	EXPECT_NE(SectionText(out, "currency").find("separator = \".\"\n"), std::string::npos);

	/* A second rewrite changes nothing. */
	EXPECT_EQ(RoundTrip(dir, out), out);
}

TEST_F(Settings, RewriteReplacesTextsThatNoLongerMeanTheValue)
{
	corvane_test::TempDir dir;
	std::string out = RoundTrip(dir, "[patches]\nstarting_year = 03636\nservint_trains = 900\nvehicle_speed = on\n", [] {
		_newgame_patch_settings.starting_year = 2000;
		_newgame_patch_settings.vehicle_speed = false;
	});
	std::string patches = SectionText(out, "patches");
	// Two texts give way to the changes made in memory. The 900 is replaced without any change,
	// because loading had already clamped it to 800.
	EXPECT_EQ(patches.rfind("starting_year = 2000\nservint_trains = 800\nvehicle_speed = false\n", 0), 0u) << patches;
}

TEST_F(Settings, ExtensionListsAreWrittenBack)
{
	corvane_test::TempDir dir;
	/* The listed files exist: the opening record and a file information record (ID 0x0501), then the end. */
	const std::string file("\x04\x00\xFF\x00\x00\x00\x00\x09\x00\xFF\x08\x01\x01\x05\x00\x00N\x00\x00\x00\x00", 21);
	for (const char *name : {"plain.bsx", "with_params.bsx", "bad_params.bsx", "static.bsx"})
		dir.Write(name, file);
	// Has to be in force before the round trip, so that the listed names are found in the
	// temporary directory. Declared after dir, it is also destroyed first, while that directory
	// still exists.
	corvane_test::ScopedDataDir data(dir.Path() + "/");
	std::string out = RoundTrip(dir, "[newbsx]\nplain.bsx\n; my favourite\nwith_params.bsx = 1 0x10 3\nbad_params.bsx = 1 two\n"
	                                 "[newbsx-static]\nstatic.bsx\n");
	/* Parameters that cannot be read leave the entry without any, and their text in the file. */
	EXPECT_EQ(SectionText(out, "newbsx"), "plain.bsx\n; my favourite\nwith_params.bsx = 1 16 3\nbad_params.bsx = 1 two\n");
	// Unlike plain.bsx above, the bare name comes back with an equals sign and an empty value.
	EXPECT_EQ(SectionText(out, "newbsx-static").rfind("static.bsx = \n", 0), 0u);
	// An assertion rather than an expectation, as the next line dereferences the pointer.
	ASSERT_NE(_bsx_static_list, nullptr);
	EXPECT_TRUE(_bsx_static_list->flags & BSX_FLAG_STATIC);
}

TEST_F(Settings, GarbageConfigurationStartsWithDefaults)
{
	corvane_test::TempDir dir;
	std::string junk = "[patches]\nservint_trains = \x01\x02\xff\nstation_spread\n[misc]\nresolution = ,,,\n";
	// Repeatable junk: 131 is odd, so the low byte runs through all 256 values, among them zero,
	// line ends and brackets.
	for (int i = 0; i < 2000; i++) junk += (char)((i * 131 + 7) & 0xFF);
	std::string out = RoundTrip(dir, junk);
	// The unreadable number counts as 0, which this setting keeps as "off" instead of raising it
	// to its minimum of 5.
	EXPECT_EQ(_newgame_patch_settings.servint_trains, 0);
	EXPECT_EQ(_newgame_patch_settings.station_spread, 4) << "an empty text reads as 0, clamped";
	EXPECT_EQ(_cur_resolution[0], 640);
	/* What was written reads back to the same values. */
	PatchSettings before = _newgame_patch_settings;
	// Loads the written file into the same globals, which is why the copy was taken beforehand.
	// Comparing the bytes afterwards covers all patches without naming them.
	EXPECT_EQ(RoundTrip(dir, out), out);
	EXPECT_EQ(memcmp(&before, &_newgame_patch_settings, sizeof(before)), 0);
}

/* ------------------------------------------------------------------------------------------------
 * Changing patches
 * ---------------------------------------------------------------------------------------------- */

TEST_F(Settings, PatchCommand)
{
	uint index;
	const SettingEntry *e = LookupPatchByName("station_spread", &index);
	ASSERT_NE(e, nullptr);
	// A dotted setting is found only by its full name. The index pointer may be null when the
	// caller wants just the entry.
	EXPECT_EQ(LookupPatchByName("rail_use_yapf", nullptr), nullptr);
	EXPECT_NE(LookupPatchByName("yapf.rail_use_yapf", nullptr), nullptr);
	const SettingEntry *hr = LookupPatchByName("heightmap_rotation", &index);
	EXPECT_EQ(hr, &_patch_settings_table[index]);
	// The lookup before this one overwrote index, and the commands below need that of
	// station_spread again.
	LookupPatchByName("station_spread", &index);

	/* The end marker is no setting. */
	EXPECT_EQ(CmdSetPatchValue(0, CMDF_EXECUTE, PATCH_SETTINGS_COUNT, 1), CMD_RESULT_FAILED);
	// Read as a signed number this would be -1 and would pass a check against the upper bound
	// alone.
	EXPECT_EQ(CmdSetPatchValue(0, CMDF_EXECUTE, 0xFFFFFFFF, 1), CMD_RESULT_FAILED);

	/* The test run changes nothing; on the title screen the new-game set changes, in a game the running one. */
	EXPECT_EQ(CmdSetPatchValue(0, 0, index, 20), 0);
	EXPECT_EQ(_newgame_patch_settings.station_spread, 12);
	EXPECT_EQ(CmdSetPatchValue(0, CMDF_EXECUTE, index, 100), 0);
	// The 100 is clamped to the maximum of 64, and the command still succeeds.
	EXPECT_EQ(_newgame_patch_settings.station_spread, 64);

	_play_mode = PM_NORMAL;
	ApplyNewGamePatches();
	// In a game only the running set takes the 20, so the new-game set keeps the 64 from the title
	// screen.
	EXPECT_EQ(CmdSetPatchValue(0, CMDF_EXECUTE, index, 20), 0);
	EXPECT_EQ(_patch_settings.station_spread, 20);
	EXPECT_EQ(_newgame_patch_settings.station_spread, 64);

	/* The change procedure of ai_in_multiplayer also switches the second computer player on. */
	LookupPatchByName("ai_in_multiplayer", &index);
	// Switched off first, so that the true below can only come from the change procedure.
	_patch_settings.ainew_active = false;
	EXPECT_EQ(CmdSetPatchValue(0, CMDF_EXECUTE, index, 1), 0);
	EXPECT_TRUE(_patch_settings.ainew_active);
}

TEST_F(Settings, LocalPatchesChangeBothSetsInAGame)
{
	uint index;
	LookupPatchByName("autorenew_months", &index);
	_play_mode = PM_NORMAL;
	// Only the running set is passed in, yet both sets end up at -12, the clamped -30. The
	// station_spread command above changed just one.
	EXPECT_TRUE(ChangePatchSetting(index, &_patch_settings, -30));
	EXPECT_EQ(_patch_settings.autorenew_months, -12);
	EXPECT_EQ(_newgame_patch_settings.autorenew_months, -12);
}

TEST_F(Settings, ConsoleAccess)
{
	PrintPatchSetting("servint_trains");
	// The bracketed 0 says that zero is allowed below the minimum of 5.
	EXPECT_EQ(LastConsoleLine(), "Current value for 'servint_trains' is: '150' (min: (0) 5, max: 800)");
	PrintPatchSetting("vehicle_speed");
	EXPECT_EQ(LastConsoleLine(), "Current value for 'vehicle_speed' is: 'on' (min: 0, max: 1)");
	PrintPatchSetting("generation_seed");
	// The largest 32-bit value must print as unsigned, not as -1.
	EXPECT_EQ(LastConsoleLine(), "Current value for 'generation_seed' is: '4294967295' (min: 0, max: 4294967295)");
	PrintPatchSetting("no_such_patch");
	EXPECT_EQ(LastConsoleLine(), "'no_such_patch' is an unknown patch setting.");

	EXPECT_TRUE(SetPatchSettingByName("map_x", 10));
	EXPECT_EQ(_newgame_patch_settings.map_x, 10);
	// Too large a value is not a failure: 99 is clamped to 11 and the call returns true.
	EXPECT_TRUE(SetPatchSettingByName("map_x", 99));
	EXPECT_EQ(_newgame_patch_settings.map_x, 11);
}

/*
 * Checks how the program starts: turning the command line into options, building the help text,
 * finding its directories, loading a whole file into memory and ending on a fatal error. The
 * command-line tests send their words through Parse, which builds an argv as main would receive it
 * and returns the filled options for comparison. The start-up tests work on real files in
 * temporary directories and on process-wide state: the working directory, the directory table and
 * the configuration path. That state outlives a test, so a test that depends on it sets it first.
 */
#include <gtest/gtest.h>

#include "core/game_frame.h"
#include "core/game_main.h"
#include "support/game_layout.h"

#include <cstdlib>
#include <cstring>
#include <list>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

/** The options point into the words, so every parsed command line is kept for the test program's life. */
std::list<std::vector<std::string>> _command_lines;

// Only the strings have to outlive the call; argv itself is local. A list never moves its elements
// when it grows, so option pointers from earlier calls stay valid while later calls add their
// words.
CommandLineOptions Parse(std::vector<std::string> given)
{
	std::vector<std::string> &words = _command_lines.emplace_back(std::move(given));
	// This has to come before the pointers are collected: inserting at the front moves the
	// strings, and a short string may hold its characters inside the object itself, so data()
	// taken earlier would dangle.
	words.insert(words.begin(), "corvane");
	std::vector<char *> argv;
	for (std::string &w : words) argv.push_back(w.data());
	// main's argv ends with a null pointer as well; words.size() does not count it.
	argv.push_back(nullptr);
	CommandLineOptions opt;
	ParseCommandLine((int)words.size(), argv.data(), &opt);
	return opt;
}

} // namespace

// A bare -g starts a new game, while -g with a file loads that file. When several options choose a
// mode, the last one decides, as "-g -e" shows by ending in the editor.
TEST(CommandLine, ModesAndGameFiles)
{
	struct Case {
		std::vector<std::string> words;
		uint8 mode;
		const char *file; // null: no file given
	} cases[] = {
		{{}, SM_MENU, nullptr},
		{{"-e"}, SM_EDITOR, nullptr},
		{{"-g"}, SM_NEWGAME, nullptr},
		{{"-g", "my.sav"}, SM_LOAD, "my.sav"},
		{{"-gmy.sav"}, SM_LOAD, "my.sav"},
		{{"-g", "-e"}, SM_EDITOR, nullptr}, // the next word is an option, so -g has no file
		{{"-eg", "x.sav"}, SM_LOAD, "x.sav"}, // flags share a word; the optional argument follows
		{{"-g", std::string(300, 'a')}, SM_MENU, nullptr}, // refused, never cut into another name
		{{"-g", std::string(259, 'b')}, SM_LOAD, ""},
	};
	for (const Case &c : cases) {
		CommandLineOptions o = Parse(c.words);
		std::string what = c.words.empty() ? "(none)" : c.words[0];
		EXPECT_FALSE(o.show_help) << what;
		EXPECT_EQ(o.mode_switch, c.mode) << what;
		EXPECT_EQ(o.game_file_given, c.file != nullptr) << what;
		// An empty expected name means that a file was given but its text is not compared here;
		// the 259-character name is checked by its length after the loop.
		if (c.file != nullptr && *c.file != '\0') {
			EXPECT_STREQ(o.game_file, c.file);
		}
	}
	// The two lengths lie on either side of the limit: 259 characters are kept whole, whereas 300
	// set the flag and leave the mode at the menu.
	EXPECT_TRUE(Parse({"-g", std::string(300, 'a')}).game_file_too_long);
	EXPECT_EQ(std::strlen(Parse({"-g", std::string(259, 'b')}).game_file), 259u);
}

TEST(CommandLine, ValuesAndOverrides)
{
	// Values are accepted both as the next word ("-v null") and joined to the letter ("-snull").
	CommandLineOptions o = Parse({"-v", "null", "-snull", "-m", "sdl:a=1,b", "-t", "1990", "-G", "4000000000", "-c", "other.cfg", "-i", "-f"});
	EXPECT_STREQ(o.videodriver, "null");
	EXPECT_STREQ(o.sounddriver, "null");
	EXPECT_STREQ(o.musicdriver, "sdl:a=1,b");
	EXPECT_EQ(o.starting_year, 1990);
	// 4000000000 is above 2147483647, so a seed parsed through a signed 32-bit integer would fail
	// here.
	EXPECT_EQ(o.generation_seed, 4000000000);
	EXPECT_STREQ(o.config_file, "other.cfg");
	EXPECT_TRUE(o.dos_palette);
	EXPECT_TRUE(o.fork);
	EXPECT_FALSE(o.dedicated);

	// Without options the numbers hold -1, the resolution 0 and the path null, which lets the
	// caller tell "not given" from a given value.
	o = Parse({});
	EXPECT_EQ(o.starting_year, -1);
	EXPECT_EQ(o.generation_seed, -1);
	EXPECT_EQ(o.resolution[0], 0);
	EXPECT_EQ(o.config_file, nullptr);

	/* Driver names keep at most 31 characters. */
	EXPECT_EQ(std::string(Parse({"-v", std::string(40, 'v')}).videodriver), std::string(31, 'v'));

	// -D alone picks all three drivers. The address after -n is taken as its argument; otherwise
	// it would be a stray word and ask for help.
	o = Parse({"-D", "-n", "1.2.3.4:3979"});
	EXPECT_TRUE(o.dedicated);
	EXPECT_STREQ(o.videodriver, "dedicated");
	EXPECT_STREQ(o.sounddriver, "null");
	EXPECT_STREQ(o.musicdriver, "null");
	EXPECT_FALSE(o.show_help);

	/* -d takes its levels only from its own word or a following word that is no option. */
	EXPECT_EQ(Parse({"-d"}).debug_levels, nullptr);
	EXPECT_STREQ(Parse({"-d", "net=2"}).debug_levels, "net=2");
	EXPECT_STREQ(Parse({"-d3"}).debug_levels, "3");
	EXPECT_EQ(Parse({"-d", "-e"}).debug_levels, nullptr);
	EXPECT_FALSE(Parse({"-n"}).show_help);
}

// Each side is clamped on its own, to 64..2048 in width and 64..1200 in height: "10x5000" becomes
// 64 by 1200. Text without both numbers leaves the resolution at 0 and is kept for the error
// message.
TEST(CommandLine, ResolutionIsClamped)
{
	struct Case {
		const char *arg;
		uint16 w, h;
		bool bad;
	} cases[] = {
		{"800x600", 800, 600, false},
		{"10x5000", 64, 1200, false},
		{"3000x30", 2048, 64, false},
		{"64x64", 64, 64, false},
		{"0x0", 64, 64, false},
		{"800", 0, 0, true}, // "Invalid resolution", the option is ignored
		{"", 0, 0, true},
	};
	for (const Case &c : cases) {
		CommandLineOptions o = Parse({std::string("-r") + c.arg});
		// Joined to nothing, "-r" would be an option lacking its value, so the empty argument has
		// to be passed as a word of its own.
		if (*c.arg == '\0') o = Parse({"-r", ""});
		EXPECT_EQ(o.resolution[0], c.w) << c.arg;
		EXPECT_EQ(o.resolution[1], c.h) << c.arg;
		EXPECT_EQ(o.bad_resolution != nullptr, c.bad) << c.arg;
	}
	EXPECT_STREQ(Parse({"-r", "800"}).bad_resolution, "800");
}

// Help is asked for by -h, by unknown letters, by words that are no option's argument, and by
// options whose required value is missing. "-r -e" belongs to the last kind, since a word that
// looks like an option is not taken as a value.
TEST(CommandLine, WordsThatAskForHelp)
{
	std::vector<std::vector<std::string>> help = {
		{"-h"}, {"stray"}, {"-e", "stray"}, {"-x"}, {"-ex"}, {"-:"}, {"-"}, {"-v"}, {"-t"}, {"-r", "-e"}, {"-c"}, {"-G"},
	};
	for (const std::vector<std::string> &words : help) EXPECT_TRUE(Parse(words).show_help) << words[0] << (words.size() > 1 ? " " + words[1] : "");
}

TEST(CommandLine, ExactHelpText)
{
	char buf[4096] = {};
	// The second argument points at the last byte of the buffer, not one past it.
	BuildHelpText(buf, buf + sizeof(buf) - 1);
	const std::string expected =
		"Corvane 0.5.0-RC5\n"
		"\n"
		"\n"
		"Command line options:\n"
		"  -v drv              = Set video driver (see below)\n"
		"  -s drv              = Set sound driver (see below) (param bufsize,hz)\n"
		"  -m drv              = Set music driver (see below)\n"
		"  -r res              = Set resolution (for instance 800x600)\n"
		"  -h                  = Display this help text\n"
		"  -t year             = Set starting year\n"
		"  -d [[fac=]lvl[,...]]= Debug mode\n"
		"  -e                  = Start Editor\n"
		"  -g [savegame]       = Start new/save game immediately\n"
		"  -G seed             = Set random seed\n"
		"  -n [ip:port#player] = Start networkgame\n"
		"  -D                  = Start dedicated server\n"
		"  -f                  = Fork into the background (dedicated only)\n"
		"  -i                  = Force to use the DOS palette\n"
		"                          (use this if you see a lot of pink)\n"
		"  -c config_file      = Use 'config_file' instead of 'corvane.cfg'\n"
		"\n"
		"List of video drivers:\n";
	// Only the text up to the driver heading is compared; the list after it may differ between
	// builds.
	EXPECT_EQ(std::string(buf).substr(0, expected.size()), expected);
}

TEST(GameMain, SetupDirectoriesBesideTheProgram)
{
	corvane_test::TempDir tmp("corvane-dirs");
	char old[4096];
	ASSERT_NE(getcwd(old, sizeof(old)), nullptr);
	ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
	// With no path set, SetupDirectories fills in the default one. The path is heap memory
	// released with free, which is why the later replacement comes from strdup.
	free(_config_path);
	_config_path = nullptr;
	SetupDirectories();
	// Going back before the checks keeps a failed one from leaving later tests in the temporary
	// directory.
	ASSERT_EQ(chdir(old), 0);

	/* getcwd resolves symlinks in the temporary directory's path, so compare from the end. */
	std::string personal = _directories.personal_dir;
	EXPECT_EQ(personal.substr(personal.size() - 3), "/./");
	EXPECT_STREQ(_directories.game_dir, "./");
	EXPECT_STREQ(_directories.data_dir, "./data/");
	EXPECT_STREQ(_directories.lang_dir, "./lang/");
	EXPECT_STREQ(_directories.music_dir, "./gm/");
	EXPECT_EQ(std::string(_directories.save_dir), personal + "save");
	EXPECT_EQ(std::string(_directories.autosave_dir), personal + "save/autosave");
	EXPECT_EQ(std::string(_directories.scenario_dir), personal + "scenario");
	EXPECT_EQ(std::string(_directories.heightmap_dir), personal + "scenario/heightmap");
	EXPECT_EQ(std::string(_config_path), personal + "corvane.cfg");
	EXPECT_EQ(std::string(_score_file_path), personal + "hs.dat");
	EXPECT_EQ(std::string(_console_log_path), personal + "corvane.log");
	for (const char *d : {"save", "save/autosave", "scenario", "scenario/heightmap"}) EXPECT_TRUE(tmp.Exists(d)) << d;

	/* A configuration path given on the command line stays. */
	free(_config_path);
	_config_path = strdup("given.cfg");
	ASSERT_EQ(chdir(tmp.Path().c_str()), 0);
	SetupDirectories();
	ASSERT_EQ(chdir(old), 0);
	EXPECT_STREQ(_config_path, "given.cfg");
}

// The last argument is the largest size accepted. A file of exactly that size is read, and a
// larger one gives null instead of a shortened copy. The caller frees the result.
TEST(GameMain, ReadFileIntoMemory)
{
	corvane_test::TempDir tmp("corvane-read");
	tmp.Write("ten.bin", std::string("0123456789", 10));
	tmp.Write("empty.bin", "");

	size_t size = 99;
	char *p = static_cast<char *>(ReadFileIntoMemory(tmp.File("ten.bin").c_str(), &size, 10));
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(size, 10u);
	EXPECT_EQ(std::string(p), "0123456789"); // terminated one past the data
	free(p);

	EXPECT_EQ(ReadFileIntoMemory(tmp.File("ten.bin").c_str(), &size, 9), nullptr);
	EXPECT_EQ(ReadFileIntoMemory(tmp.File("missing.bin").c_str(), &size, 100), nullptr);
	EXPECT_EQ(ReadFileIntoMemory(tmp.Path().c_str(), &size, 100), nullptr); // a directory

	// An empty file still yields a buffer holding just the terminator, so null always means
	// failure.
	p = static_cast<char *>(ReadFileIntoMemory(tmp.File("empty.bin").c_str(), &size, 100));
	ASSERT_NE(p, nullptr);
	EXPECT_EQ(size, 0u);
	EXPECT_EQ(p[0], '\0');
	free(p);
}

TEST(GameMain, FatalErrorReportsAndAborts)
{
	// The death test runs the call in a child process and matches the pattern against its error
	// output, so the abort does not end the test program.
	EXPECT_DEATH(error("Broken %s %d", "thing", 7), "Error: Broken thing 7.*corvane:92: error: Assertion");
}

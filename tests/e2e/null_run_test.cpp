#include <gtest/gtest.h>

#include "support/game_layout.h"

namespace {

const std::vector<std::string> NULL_DRIVERS = {"-v", "null", "-s", "null", "-m", "null"};

} // namespace

TEST(NullDriverRun, StartsRunsAndShutsDownInOrder)
{
	corvane_test::GameLayout game;
	corvane_test::RunResult r = game.Run(NULL_DRIVERS);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();

	/* The personal directories are made beside the binary; the configuration and high scores are written at exit. */
	for (const char *dir : {"save", "save/autosave", "scenario", "scenario/heightmap"}) EXPECT_TRUE(game.Exists(dir)) << dir;
	EXPECT_TRUE(game.Exists("corvane.cfg"));
	EXPECT_TRUE(game.Exists("hs.dat"));
}

TEST(NullDriverRun, OtherConfigurationFile)
{
	corvane_test::GameLayout game;
	game.Write("other.cfg", "[misc]\nresolution = 320,240\n");
	std::vector<std::string> args = NULL_DRIVERS;
	args.insert(args.end(), {"-c", game.File("other.cfg")});
	corvane_test::RunResult r = game.Run(args);
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	EXPECT_FALSE(game.Exists("corvane.cfg"));
	EXPECT_NE(game.Read("other.cfg").find("resolution = 320,240"), std::string::npos) << game.Read("other.cfg");
}

TEST(NullDriverRun, StartModesAndAFailedLoadEndNormally)
{
	corvane_test::GameLayout game;
	/* -g without a file starts a new game, -e the editor; a missing savegame falls back to the title screen; odd resolutions are clamped. */
	const std::string long_name(300, 'a');
	struct Case {
		std::vector<std::string> extra;
		const char *says; // on standard output, or null
	} cases[] = {
		{{"-g"}, nullptr},
		{{"-e"}, nullptr},
		{{"-g", "nosuchgame.sav"}, nullptr},
		{{"-t", "1990", "-G", "5"}, nullptr},
		{{"-r", "10x5000"}, nullptr},
		{{"-r", "0x0"}, nullptr},
		{{"-r", "800"}, "Invalid resolution '800'\n"},
		{{"-g", long_name}, "Game file name too long, not loaded: 'aaa"},
	};
	for (const Case &c : cases) {
		std::vector<std::string> args = NULL_DRIVERS;
		args.insert(args.end(), c.extra.begin(), c.extra.end());
		corvane_test::RunResult r = game.Run(args);
		std::string what = c.extra[0] + " " + (c.extra.size() > 1 ? c.extra[1].substr(0, 20) : "");
		EXPECT_TRUE(r.Succeeded()) << what << "\n" << r.Describe();
		if (c.says != nullptr) {
			EXPECT_NE(r.out.find(c.says), std::string::npos) << what << "\n" << r.out;
		}
	}
}

TEST(CommandLine, HelpForBadWordsBeforeAnyDriverOpens)
{
	corvane_test::GameLayout game;
	for (const std::vector<std::string> &args : {std::vector<std::string>{"-h"}, {"stray"}, {"-x"}, {"-v"}, {"-e", "-:"}}) {
		corvane_test::RunResult r = game.Run(args);
		EXPECT_TRUE(r.Succeeded()) << args[0] << "\n" << r.Describe();
		EXPECT_EQ(r.out.rfind("Corvane 0.5.0-RC5\n", 0), 0u) << r.out;
		EXPECT_NE(r.out.find("List of video drivers:\n"), std::string::npos);
		EXPECT_NE(r.out.find("      null: Null Music Driver\n"), std::string::npos);
		/* Nothing was started: no personal directories. */
		EXPECT_FALSE(game.Exists("save")) << args[0];
	}
}

TEST(CommandLine, UnknownDriverIsFatalWithItsName)
{
	corvane_test::GameLayout game;
	corvane_test::RunResult r = game.Run({"-v", "null", "-s", "null", "-m", "nosuch"});
	EXPECT_FALSE(r.exited) << r.Describe();
	EXPECT_NE(r.err.find("No such music driver: nosuch"), std::string::npos) << r.err;

	/* -D asks for the video driver "dedicated", which this build does not have. */
	r = game.Run({"-D"});
	EXPECT_NE(r.err.find("No such video driver: dedicated"), std::string::npos) << r.err;
}

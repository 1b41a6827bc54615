/** @file console_script_test.cpp Whole-game runs: the start-up script, script logging and the runner's own errors. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using corvane_test::GameLayout;

namespace {

/** Gives the layout an empty scripts/ directory of its own. */
void OwnScriptsDir(const GameLayout &game)
{
	std::filesystem::remove_all(game.File("scripts")); // removes links, never their targets
	std::filesystem::create_directories(game.File("scripts"));
}

size_t Count(const std::string &text, const std::string &what)
{
	size_t n = 0;
	for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) n++;
	return n;
}

} // namespace

TEST(ConsoleStartup, AutoexecRunsBeforeTheFirstFrame)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", ""); // until the generator makes one
	OwnScriptsDir(game);
	game.Write("scripts/autoexec.scr",
		"script autoexec.log\n"
		"echo \"from autoexec\"\n"
		"exec scripts/missing.scr 0\n"
		"exec scripts/missing.scr\n"
		"exit\n"
		"echo \"exit ends the game, not the script\"\n"
		"return\n"
		"echo \"not reached\"\n");
	auto r = game.Run({"-v", "null", "-s", "null", "-m", "null"});
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string log = game.Read("autoexec.log");
	EXPECT_EQ(Count(log, "from autoexec\n"), 1u) << log;
	EXPECT_EQ(Count(log, "ERROR: script file not found\n"), 1u) << log; // only the call without the quiet flag
	EXPECT_EQ(Count(log, "exit ends the game, not the script\n"), 1u) << log;
	EXPECT_EQ(Count(log, "not reached"), 0u) << log;
	EXPECT_EQ(Count(log, "file output complete\n"), 1u) << log; // the log is closed at shut-down
}

TEST(ConsoleStartup, MissingAutoexecIsSilent)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", ""); // until the generator makes one
	OwnScriptsDir(game);
	auto r = game.RunScenario("0 echo started\n1 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	EXPECT_EQ(Count(r.out, "script file not found"), 0u) << r.Describe();
	EXPECT_EQ(Count(r.out, "started\n"), 1u) << r.Describe();
}

TEST(ScenarioRunner, RefusesMalformedScripts)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", ""); // until the generator makes one
	for (const char *script : {"x echo no frame number\n", "12echo glued\n", "-1 echo negative\n"}) {
		auto r = game.RunScenario(script);
		EXPECT_TRUE(r.exited && r.exit_code != 0) << script << r.Describe();
		EXPECT_NE(r.err.find("expected 'FRAME console-line'"), std::string::npos) << r.Describe();
		EXPECT_FALSE(game.Exists("save")) << "the game must not start";
	}
}

TEST(ScenarioRunner, LinesRunBeforeTheirFramesInOrderAndExitEndsTheRun)
{
	GameLayout game;
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", ""); // until the generator makes one
	auto r = game.RunScenario(
		"# comments and blank lines are skipped\n"
		"\n"
		"5 echo third\n"
		"0 echo first\n"
		"0 echo second\n"
		"7 exit\n"
		"9 echo never\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	size_t first = r.out.find("first\n"), second = r.out.find("second\n"), third = r.out.find("third\n");
	ASSERT_NE(third, std::string::npos) << r.Describe();
	EXPECT_LT(first, second);
	EXPECT_LT(second, third);
	EXPECT_EQ(r.out.find("never"), std::string::npos) << r.Describe();
	EXPECT_TRUE(game.Exists("save/autosave")); // the game's own directory rules
}

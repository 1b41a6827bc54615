/** @file console_test.cpp The console engine: tokeniser, aliases, variables, output buffer, history, scripts and logging. */
#include "core/console.h"
#include "core/fios.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/map.h"
#include "core/settings.h"
#include "gfx/screenshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Global because a console command is a plain function pointer and cannot carry a test object with
// it.
std::vector<std::vector<std::string>> _probe_calls;

/** Records its arguments; an argument "fail" makes it fail. Called with argc 0 it records an empty call. */
bool ProbeCommand(uint8 argc, char *argv[])
{
	std::vector<std::string> args;
	for (uint i = 0; i < argc; i++) args.emplace_back(argv[i]);
	// Recorded before the search for "fail", so a failing call shows up in the list as well.
	_probe_calls.push_back(args);
	for (const auto &a : args) {
		if (a == "fail") return false;
	}
	return true;
}

class ConsoleTest : public ::testing::Test {
protected:
	// IConsoleStart() comes first because it registers the standard commands and prints a banner.
	// The buffer is cleared last, so a test finds only the lines it caused itself.
	void SetUp() override
	{
		IConsoleStart();
		IConsoleAddCommand("probe", ProbeCommand);
		_probe_calls.clear();
		IConsoleClearBuffer();
	}
	void TearDown() override { IConsoleShutdown(); }

	/** The non-empty buffer lines, oldest first. */
	static std::vector<std::string> Lines()
	{
		std::vector<std::string> out;
		for (uint i = 0; i < ICON_BUFFER_LINES; i++) {
			// Only unused slots are skipped. A line that was written as an empty string is kept
			// and counts in the size.
			if (_iconsole_buffer[i] != nullptr) out.emplace_back(_iconsole_buffer[i]);
		}
		return out;
	}
	// The newest line sits in the highest slot. An unused slot and an empty line both come back as
	// "".
	static std::string LastLine() { return _iconsole_buffer[ICON_BUFFER_LINES - 1] != nullptr ? _iconsole_buffer[ICON_BUFFER_LINES - 1] : ""; }
	static uint8 LastColour() { return _iconsole_cbuffer[ICON_BUFFER_LINES - 1]; }
};

std::vector<std::string> Tokens(const char *line)
{
	char area[ICON_TOKEN_AREA];
	char *tokens[ICON_MAX_TOKENS];
	uint n = IConsoleTokenize(line, area, sizeof(area), tokens, ICON_MAX_TOKENS);
	// The tokens point into the local area, so they have to be copied into strings before this
	// function returns.
	return std::vector<std::string>(tokens, tokens + n);
}

} // namespace

TEST(ConsoleTokenizer, Table)
{
	struct Case {
		const char *line;
		std::vector<std::string> tokens;
	};
	// A backslash escapes only a quote and is otherwise kept. Quotes join with the text next to
	// them, so a"b c"d gives the one token "ab cd". Leading blanks are dropped even inside quotes,
	// and an empty pair of quotes yields no token.
	const Case cases[] = {
		{"echo \"a b\"  c", {"echo", "a b", "c"}},
		{"say a\\\"b", {"say", "a\"b"}},
		{"say \"x\\\"y z\"", {"say", "x\"y z"}},
		{"  lead   trail  ", {"lead", "trail"}},
		{"\"  quoted leading blanks\"", {"quoted leading blanks"}},
		{"back\\slash", {"back\\slash"}},
		{"a\"b c\"d e", {"ab cd", "e"}},
		{"empty \"\" quotes", {"empty", "quotes"}},
		{"", {}},
		{"   ", {}},
	};
	for (const Case &c : cases) EXPECT_EQ(Tokens(c.line), c.tokens) << c.line;
}

TEST(ConsoleTokenizer, TwentiethTokenKeepsOneCharacter)
{
	std::string line;
	for (int i = 0; i < 25; i++) line += "word" + std::to_string(i) + " ";
	std::vector<std::string> t = Tokens(line.c_str());
	// Of the 25 words 20 become tokens. The tokeniser stops as soon as the last slot is opened, so
	// the twentieth token holds just the "w" of its word.
	ASSERT_EQ(t.size(), 20u);
	EXPECT_EQ(t[18], "word18");
	EXPECT_EQ(t[19], "w");
}

TEST(ConsoleTokenizer, FullAreaStaysTerminated)
{
	std::string line(3000, 'x');
	char area[16];
	char *tokens[ICON_MAX_TOKENS];
	uint n = IConsoleTokenize(line.c_str(), area, sizeof(area), tokens, ICON_MAX_TOKENS);
	ASSERT_EQ(n, 1u);
	// An area of 16 bytes holds 15 characters and the terminator. The rest of the 3000 characters
	// is dropped without writing past the end.
	EXPECT_EQ(std::string(tokens[0]), std::string(15, 'x'));
}

TEST_F(ConsoleTest, CommandsGetTheirTokensAndFailureShowsHelp)
{
	IConsoleExecuteLine("probe one \"two three\"");
	ASSERT_EQ(_probe_calls.size(), 1u);
	EXPECT_EQ(_probe_calls[0], (std::vector<std::string>{"probe", "one", "two three"}));

	_probe_calls.clear();
	IConsoleExecuteLine("probe fail");
	ASSERT_EQ(_probe_calls.size(), 2u);
	EXPECT_TRUE(_probe_calls[1].empty()); // called again with no tokens to print its help

	_probe_calls.clear();
	IConsoleExecuteLine("# probe comment");
	IConsoleExecuteLine("");
	EXPECT_TRUE(_probe_calls.empty());

	IConsoleExecuteLine("nosuchthing");
	EXPECT_EQ(LastLine(), "ERROR: command or variable not found");
	EXPECT_EQ(LastColour(), ICOLOUR_ERROR);

	// A control character anywhere in the line refuses the whole line, so probe is not called even
	// though its name is intact. One more line follows the error, which is why the check looks at
	// the second last.
	IConsoleExecuteLine("probe \x01");
	EXPECT_TRUE(_probe_calls.empty());
	EXPECT_EQ(Lines().at(Lines().size() - 2), "ERROR: command contains malformed characters, aborting");
}

TEST_F(ConsoleTest, RegistriesStaySortedAndRefuseDuplicates)
{
	IConsoleAddCommand("zzz", ProbeCommand);
	IConsoleAddCommand("aaa", ProbeCommand);
	IConsoleAddCommand("probe", ProbeCommand);
	EXPECT_EQ(LastLine(), "ERROR: a command with this name already exists; insertion aborted");
	std::vector<std::string> names;
	// The registry is a linked list that insertion keeps in name order. After the refused
	// insertion "probe" may appear once only.
	for (ConsoleCommand *c = _iconsole_cmds; c != nullptr; c = c->next) names.emplace_back(c->name);
	EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
	EXPECT_EQ(std::count(names.begin(), names.end(), "probe"), 1);

	// "dir" and "developer" are already registered by IConsoleStart(), so both insertions have to
	// be refused.
	IConsoleAddAlias("dir", "other");
	EXPECT_EQ(LastLine(), "ERROR: an alias with this name already exists; insertion aborted");
	IConsoleAddVariable("developer", nullptr, CVAR_BYTE, nullptr);
	EXPECT_EQ(LastLine(), "ERROR: a variable with this name already exists; insertion aborted");
}

TEST_F(ConsoleTest, AliasPlaceholders)
{
	struct Case {
		const char *alias;
		const char *call;
		std::vector<std::vector<std::string>> calls;
	};
	// %+ passes the arguments on as separate tokens, while %! joins them into one token with a
	// blank after each, so a and b become "a b ". Capital letters pick an argument by position,
	// single quotes work as quotes and a semicolon separates commands. An argument with a blank in
	// it stays one token when %A inserts it.
	const Case cases[] = {
		{"probe %+", "x a b", {{"probe", "a", "b"}}},
		{"probe %!", "x a b", {{"probe", "a b "}}},
		{"probe %B %A", "x first second", {{"probe", "second", "first"}}},
		{"probe 'quoted text'; probe two", "x", {{"probe", "quoted text"}, {"probe", "two"}}},
		{"probe %A", "x \"with blank\"", {{"probe", "with blank"}}},
	};
	for (const Case &c : cases) {
		_probe_calls.clear();
		ConsoleAlias *a = IConsoleFindAlias("x");
		// A second alias of the same name would be refused, so later rows replace the command line
		// of the existing one. The old string is released with free(), so the new one must come
		// from malloc() too, as strdup() does.
		if (a != nullptr) {
			free(a->cmdline);
			a->cmdline = strdup(c.alias);
		} else {
			IConsoleAddAlias("x", c.alias);
		}
		IConsoleExecuteLine(c.call);
		EXPECT_EQ(_probe_calls, c.calls) << c.alias << " / " << c.call;
	}
}

TEST_F(ConsoleTest, AliasWithTooFewArgumentsRunsNothing)
{
	IConsoleAddAlias("two", "probe %A; probe %B");
	// The one argument would be enough for the first command but not for %B. Nothing runs at all,
	// so the whole alias has to be expanded before its first command starts.
	IConsoleExecuteLine("two only");
	EXPECT_TRUE(_probe_calls.empty());
	std::vector<std::string> lines = Lines();
	ASSERT_GE(lines.size(), 2u);
	EXPECT_EQ(lines[lines.size() - 2], "ERROR: too many or wrong amount of parameters passed to alias, aborting");
	EXPECT_EQ(lines.back(), "Usage of alias 'two': probe %A; probe %B");
	EXPECT_EQ(LastColour(), ICOLOUR_WARNING);

	/* A lone percent sign at the end and lower-case letters count as wrong parameters too. */
	IConsoleAddAlias("tail", "probe %");
	IConsoleAddAlias("lower", "probe %a");
	IConsoleExecuteLine("tail x");
	IConsoleExecuteLine("lower x");
	EXPECT_TRUE(_probe_calls.empty());
}

TEST_F(ConsoleTest, SelfReferringAliasesStopAtTheNestingLimit)
{
	IConsoleAddAlias("a", "a");
	IConsoleExecuteLine("a");
	EXPECT_EQ(LastLine(), "ERROR: aliases or scripts nested too deeply, aborting");

	IConsoleAddAlias("ping", "probe; pong");
	IConsoleAddAlias("pong", "ping");
	IConsoleExecuteLine("ping");
	// Only ping calls probe, and ping runs on the odd levels. With a limit of 10, for example,
	// that would be levels 1, 3, 5, 7 and 9, so (10 + 1) / 2 = 5 calls.
	EXPECT_EQ(_probe_calls.size(), (ICON_MAX_NESTING + 1) / 2);
	EXPECT_EQ(LastLine(), "ERROR: aliases or scripts nested too deeply, aborting");

	/* An alias that calls itself several times stops as a whole at the limit instead of multiplying into
	 * millions of lines; the next line of the console runs normally again. */
	_probe_calls.clear();
	IConsoleClearBuffer();
	IConsoleAddAlias("fan", "probe; fan; fan; fan; fan; fan; fan; fan; fan");
	IConsoleExecuteLine("fan");
	// Every level calls probe once and then goes one deeper through its first fan. When the limit
	// is hit, the remaining fans of all levels are skipped, which leaves one call for each level
	// and a single error line.
	EXPECT_EQ(_probe_calls.size(), ICON_MAX_NESTING);
	EXPECT_EQ(Lines(), (std::vector<std::string>{"ERROR: aliases or scripts nested too deeply, aborting"}));
	_probe_calls.clear();
	IConsoleExecuteLine("probe again");
	IConsoleAddAlias("once", "probe; probe");
	IConsoleExecuteLine("once");
	// One call from the plain line and two from the alias. This fails if the stop caused by the
	// nesting error lasts beyond the line that caused it.
	EXPECT_EQ(_probe_calls.size(), 3u);
}

TEST_F(ConsoleTest, DeveloperVariableAssignments)
{
	struct Step {
		const char *line;
		uint8 value;
		const char *last;
	};
	// The steps build on each other: 2, then 3, back to 2, then 16 and 1. The equals sign is
	// optional, but a missing value or a second one is refused, and a refused line leaves the
	// value at 1.
	const Step steps[] = {
		{"developer = 2", 2, "'developer' changed to:  2"},
		{"developer ++", 3, "'developer' changed to:  3"},
		{"developer --", 2, "'developer' changed to:  2"},
		{"developer 0x10", 16, "'developer' changed to:  16"},
		{"developer on", 1, "'developer' changed to:  1"},
		{"developer x", 1, "ERROR: invalid variable assignment"},
		{"developer = ", 1, "ERROR: invalid variable assignment"},
		{"developer 1 2", 1, "ERROR: invalid variable assignment"},
		{"developer", 1, "Current value for 'developer' is:  1"},
	};
	for (const Step &s : steps) {
		IConsoleExecuteLine(s.line);
		EXPECT_EQ(_console_developer_level, s.value) << s.line;
		EXPECT_EQ(LastLine(), s.last) << s.line;
	}
}

TEST_F(ConsoleTest, VariableTypesAndHooks)
{
	// The hooks are lambdas without captures, so they can reach only static variables. Statics
	// outlive the test, which is why they are set again before use.
	static int _before, _after;
	static bool _allow;
	_before = _after = 0;
	_allow = true;
	static int16 i16 = 0;
	static uint16 u16 = 0;
	static uint8 flag = 0;
	// Room for 7 characters and the terminator, so "much too long" is cut to "much to".
	static char text[8] = "";
	IConsoleAddVariable("i16", &i16, CVAR_INT16, nullptr);
	IConsoleAddVariable("u16", &u16, CVAR_UINT16, nullptr);
	IConsoleAddVariable("flag", &flag, CVAR_BOOLEAN, nullptr);
	IConsoleAddStringVariable("text", text, sizeof(text), "a text");
	IConsoleAddVariableHook("u16", HOOK_BEFORE, [] { return ++_before > 0; });
	IConsoleAddVariableHook("u16", HOOK_AFTER, [] { return ++_after > 0; });
	IConsoleAddVariableHook("flag", HOOK_ACCESS, [] { return _allow; });

	IConsoleExecuteLine("i16 --");
	EXPECT_EQ(i16, -1);
	EXPECT_EQ(LastLine(), "'i16' changed to:  -1");
	IConsoleExecuteLine("u16 70000");
	// The value is cut to 16 bits: 70000 - 65536 = 4464. The single assignment must call each of
	// the two hooks once.
	EXPECT_EQ(u16, 70000 & 0xFFFF);
	EXPECT_EQ(_before, 1);
	EXPECT_EQ(_after, 1);
	IConsoleExecuteLine("flag 5");
	// A boolean stores any number other than zero as 1, and the report says "on" instead of the
	// number.
	EXPECT_EQ(flag, 1);
	EXPECT_EQ(LastLine(), "'flag' changed to:  on");
	// From here the access hook refuses, so the assignment must not reach the variable and flag
	// stays 1.
	_allow = false;
	IConsoleExecuteLine("flag off");
	EXPECT_EQ(flag, 1);
	IConsoleExecuteLine("text = \"much too long\"");
	EXPECT_STREQ(text, "much to");
	EXPECT_EQ(LastLine(), "'text' changed to:  much to");
}

TEST_F(ConsoleTest, BufferKeepsEightyCleanedLines)
{
	for (int i = 0; i < 85; i++) IConsoleWriteLineF(ICOLOUR_DEFAULT, "line %d", i);
	std::vector<std::string> lines = Lines();
	ASSERT_EQ(lines.size(), 80u);
	EXPECT_EQ(lines.front(), "line 5");
	EXPECT_EQ(lines.back(), "line 84");

	/* Colour codes vanish, control characters become '?'. */
	IConsoleWriteLine(ICOLOUR_DEBUG, "a\xEE\x80\xAA" "b\tc\xEE\x80\x80" "d");
	// The first three-byte sequence is a colour code and leaves no trace; the tab and the second
	// sequence give one '?' each, not one per byte. The literal above is split because b and d are
	// hex digits and would otherwise be read as part of the escape before them.
	EXPECT_EQ(LastLine(), "ab?c?d");
	EXPECT_EQ(LastColour(), ICOLOUR_DEBUG);
}

TEST_F(ConsoleTest, ReportsFollowTheDeveloperLevel)
{
	// Warnings need level 1 and debug lines level 2, so at level 0 both are swallowed.
	_console_developer_level = 0;
	IConsoleReportWarning("w0");
	IConsoleReportDebug("d0");
	EXPECT_TRUE(Lines().empty());
	_console_developer_level = 1;
	IConsoleReportWarning("w1");
	IConsoleReportDebug("d1");
	EXPECT_EQ(Lines(), (std::vector<std::string>{"WARNING: w1"}));
	_console_developer_level = 2;
	IConsoleReportDebug("d2");
	EXPECT_EQ(LastLine(), "dbg: d2");
	// The level is a global, and 1 is its default value.
	_console_developer_level = 1;
}

TEST_F(ConsoleTest, HistoryNavigation)
{
	IConsoleHistoryNavigate(+1);
	EXPECT_STREQ(_iconsole_cmdline, "");

	IConsoleHistoryPush("first");
	IConsoleHistoryPush("second");
	IConsoleHistoryNavigate(+1);
	EXPECT_STREQ(_iconsole_cmdline, "second");
	IConsoleHistoryNavigate(+1);
	EXPECT_STREQ(_iconsole_cmdline, "first");
	IConsoleHistoryNavigate(+1);
	// IConsoleStart() leaves an empty entry in the history, so this is a real third entry behind
	// "first" and not the end of the list.
	EXPECT_STREQ(_iconsole_cmdline, "");
	IConsoleHistoryNavigate(+1); // past the oldest entry wraps to the newest
	EXPECT_STREQ(_iconsole_cmdline, "second");
	IConsoleHistoryNavigate(-1); // below the newest: the nearest filled entry from the top
	EXPECT_STREQ(_iconsole_cmdline, "");
	IConsoleHistoryNavigate(-1);
	EXPECT_STREQ(_iconsole_cmdline, "first");

	for (int i = 0; i < 30; i++) IConsoleHistoryPush(("cmd" + std::to_string(i)).c_str());
	// Index 0 is the newest entry. Of 30 pushes the last 20 stay, from cmd29 down to cmd10.
	EXPECT_STREQ(_iconsole_history[0], "cmd29");
	EXPECT_STREQ(_iconsole_history[ICON_HISTORY_SIZE - 1], "cmd10");
}

TEST(ConsoleNumber, Parse)
{
	struct Case {
		const char *text;
		bool ok;
		uint32 value;
	};
	// A leading 0x means hexadecimal and a leading 0 octal, so "010" is 8. Text after the digits
	// is ignored, but at least one digit or one of the four words is needed.
	const Case cases[] = {
		{"on", true, 1}, {"true", true, 1}, {"off", true, 0}, {"false", true, 0}, {"42", true, 42},
		{"0x4a5B", true, 0x4a5b}, {"010", true, 8}, {"12abc", true, 12}, {"abc", false, 0}, {"", false, 0},
	};
	for (const Case &c : cases) {
		uint32 v = 0;
		EXPECT_EQ(ParseConsoleNumber(c.text, &v), c.ok) << c.text;
		// After a failed parse the output value is left unchecked, so callers should look at the
		// result first.
		if (c.ok) {
			EXPECT_EQ(v, c.value) << c.text;
		}
	}
}

class ConsoleFileTest : public ConsoleTest {
protected:
	std::filesystem::path dir;
	void SetUp() override
	{
		ConsoleTest::SetUp();
		// The process id and the test name keep runs that go on at the same time out of each
		// other's files.
		dir = std::filesystem::temp_directory_path() / ("console_test_" + std::to_string(getpid()) + "_" +
			::testing::UnitTest::GetInstance()->current_test_info()->name());
		std::filesystem::create_directories(dir);
	}
	void TearDown() override
	{
		ConsoleTest::TearDown();
		std::filesystem::remove_all(dir);
	}
	std::string Write(const char *name, const std::string &content)
	{
		std::string path = (dir / name).string();
		// Binary mode writes line ends and zero bytes exactly as given. The temporary stream
		// closes at the end of the statement, so the content is on disk before the console opens
		// the file.
		std::ofstream(path, std::ios::binary) << content;
		return path;
	}
};

TEST_F(ConsoleFileTest, ExecRunsScriptLines)
{
	// The script mixes both kinds of line end, a comment and a blank line, none of which may reach
	// probe. The return ends the script, so "probe three" is not run.
	std::string script = Write("s.scr", "probe one\r\n# comment\n\nprobe two\nreturn\nprobe three\n");
	IConsoleExecuteLine(("exec " + script).c_str());
	EXPECT_EQ(_probe_calls, (std::vector<std::vector<std::string>>{{"probe", "one"}, {"probe", "two"}}));
	EXPECT_FALSE(_script_running);
}

TEST_F(ConsoleFileTest, ExecMissingFile)
{
	std::string missing = (dir / "missing.scr").string();
	// A second argument of 0 silences the message about a missing file. Without it, or with 1, the
	// error is printed, which makes the two lines counted at the end.
	IConsoleExecuteLine(("exec " + missing + " 0").c_str());
	EXPECT_TRUE(Lines().empty());
	IConsoleExecuteLine(("exec " + missing).c_str());
	EXPECT_EQ(LastLine(), "ERROR: script file not found");
	IConsoleExecuteLine(("exec " + missing + " 1").c_str());
	EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(ConsoleFileTest, ExecSkipsOverlongLinesWhole)
{
	// 6 + 248 = 254 characters still fit and run whole.
	std::string exact = "probe " + std::string(254 - 6, 'e');
	// 6 + 300 + 5 = 311 characters are too long. The rest of the line must be skipped along with
	// its start, or " tail" would be run as a command of its own.
	std::string overlong = "probe " + std::string(300, 'x') + " tail";
	std::string script = Write("long.scr", exact + "\n" + overlong + "\nprobe after\n");
	IConsoleExecuteLine(("exec " + script).c_str());
	ASSERT_EQ(_probe_calls.size(), 2u);
	EXPECT_EQ(_probe_calls[0][1], std::string(248, 'e'));
	EXPECT_EQ(_probe_calls[1], (std::vector<std::string>{"probe", "after"}));
	EXPECT_NE(std::find(Lines().begin(), Lines().end(), "ERROR: script line too long, line skipped"), Lines().end());
}

TEST_F(ConsoleFileTest, CorruptScriptIsReportedLineByLine)
{
	using namespace std::string_literals;
	/* Each bad line is refused on its own: a zero byte neither hides the rest of its line nor eats the next one. */
	std::string junk = "probe ok\n\x01\x02\xff\xfe\x80 bytes\n"s + "probe \0hidden\n"s;
	// 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue it. The last line has no line
	// end and must run all the same.
	junk += "probe \xc3\x28 bad utf8\nprobe stray\xff\nprobe last";
	std::string script = Write("junk.scr", junk);
	IConsoleExecuteLine(("exec " + script).c_str());
	EXPECT_EQ(_probe_calls, (std::vector<std::vector<std::string>>{{"probe", "ok"}, {"probe", "last"}}));
	std::vector<std::string> lines = Lines();
	// The four are the line of raw bytes, the one with the zero byte, the broken sequence and the
	// stray 0xFF.
	EXPECT_EQ(std::count(lines.begin(), lines.end(), "ERROR: command contains malformed characters, aborting"), 4);
	EXPECT_EQ(std::count(lines.begin(), lines.end(), "ERROR: script line too long, line skipped"), 0);
}

TEST_F(ConsoleFileTest, NestedScriptsStopAtTheLimitAndOuterGoesOn)
{
	std::string self = (dir / "self.scr").string();
	Write("self.scr", "probe\nexec " + self + "\n");
	IConsoleExecuteLine(("exec " + self).c_str());
	// Each level calls probe once before it runs the script again, so the count equals the number
	// of levels allowed.
	EXPECT_EQ(_probe_calls.size(), ICON_MAX_NESTING);
	EXPECT_NE(std::find(Lines().begin(), Lines().end(), "ERROR: aliases or scripts nested too deeply, aborting"), Lines().end());

	/* A script that runs itself twice stops as a whole at the limit. */
	_probe_calls.clear();
	std::string twice = (dir / "twice.scr").string();
	Write("twice.scr", "probe\nexec " + twice + "\nexec " + twice + "\n");
	IConsoleExecuteLine(("exec " + twice).c_str());
	EXPECT_EQ(_probe_calls.size(), ICON_MAX_NESTING);

	_probe_calls.clear();
	std::string inner = Write("inner.scr", "probe inner\n");
	std::string outer = Write("outer.scr", "exec " + inner + "\nprobe outer\n");
	IConsoleExecuteLine(("exec " + outer).c_str());
	// The end of the inner script must not end the outer one, which goes on with its next line.
	EXPECT_EQ(_probe_calls, (std::vector<std::vector<std::string>>{{"probe", "inner"}, {"probe", "outer"}}));
}

TEST_F(ConsoleFileTest, ScriptLogsOutput)
{
	std::string log = (dir / "log.txt").string();
	IConsoleExecuteLine(("script " + log).c_str());
	EXPECT_EQ(LastLine(), "file output started to: " + log);
	IConsoleExecuteLine("echo logged");
	/* A second script command only stops the running log. */
	IConsoleExecuteLine(("script " + (dir / "other.txt").string()).c_str());
	EXPECT_EQ(LastLine(), "file output complete");
	EXPECT_FALSE(std::filesystem::exists(dir / "other.txt"));
	IConsoleExecuteLine("echo not logged");

	std::ifstream in(log);
	std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// The log holds what was printed while it ran, including the closing message but not the one
	// that announced the start.
	EXPECT_EQ(content, "logged\nfile output complete\n");

	IConsoleExecuteLine(("script " + (dir / "no" / "such" / "dir.txt").string()).c_str());
	EXPECT_EQ(LastLine(), "ERROR: could not open file");
}

/* ---- The standard commands ---- */

TEST(ConsoleStandardCommands, RegisteredSets)
{
	// Uses no fixture, because ConsoleTest adds a command of its own and clears the buffer, which
	// would spoil both the counts and the banner check.
	IConsoleStart();
	// The three lists have different element types but share a next pointer, hence the generic
	// lambda.
	auto count = [](auto *list) {
		uint n = 0;
		for (; list != nullptr; list = list->next) n++;
		return n;
	};
	EXPECT_EQ(count(_iconsole_cmds), 31u);
	EXPECT_EQ(count(_iconsole_aliases), 5u);
	EXPECT_EQ(count(_iconsole_vars), 1u);
	EXPECT_STREQ(IConsoleFindAlias("del")->cmdline, "rm %+");
	EXPECT_EQ(IConsoleFindVariable("developer")->addr, &_console_developer_level);
	EXPECT_STREQ(_iconsole_buffer[ICON_BUFFER_LINES - 4], "Corvane Game Console Revision 7 - 0.5.0-RC5");
	EXPECT_EQ(_iconsole_cbuffer[ICON_BUFFER_LINES - 4], ICOLOUR_WARNING);
	EXPECT_STREQ(_iconsole_history[0], "");
	IConsoleShutdown();
}

TEST_F(ConsoleTest, EchoAndEchoC)
{
	struct Case {
		const char *line;
		const char *last;
		uint8 colour;
	};
	// 16 is the highest colour accepted. A larger number, a word or a missing argument makes the
	// command fail, and the failure shows its help in the warning colour.
	const Case cases[] = {
		{"echo \"hello there\"", "hello there", ICOLOUR_DEFAULT},
		{"echoc 5 coloured", "coloured", 5},
		{"echoc 16 top", "top", 16},
		{"echoc 17 beyond", "- Print back the first argument to the console in a given colour. Usage: 'echoc <colour> <arg2>'", ICOLOUR_WARNING},
		{"echoc 255 beyond", "- Print back the first argument to the console in a given colour. Usage: 'echoc <colour> <arg2>'", ICOLOUR_WARNING},
		{"echoc x text", "- Print back the first argument to the console in a given colour. Usage: 'echoc <colour> <arg2>'", ICOLOUR_WARNING},
		{"echo", "- Print back the first argument to the console. Usage: 'echo <arg>'", ICOLOUR_WARNING},
	};
	for (const Case &c : cases) {
		IConsoleExecuteLine(c.line);
		EXPECT_EQ(LastLine(), c.last) << c.line;
		EXPECT_EQ(LastColour(), c.colour) << c.line;
	}
}

TEST_F(ConsoleTest, HelpAndListings)
{
	struct Case {
		const char *line;
		const char *last;
	};
	// Help for dir leads to the text of the command behind it, while del takes arguments through
	// %+ and therefore shows its execution line.
	const Case cases[] = {
		{"help echo", "- Print back the first argument to the console. Usage: 'echo <arg>'"},
		{"help dir", "- List all loadable savegames and directories in the current dir via console. Usage: 'ls | dir'"},
		{"help del", "ERROR: alias is of special type, please see its execution-line: 'rm %+'"},
		{"help developer", "- Redirect debugging output from the console/command line to the ingame console (value 2). Default value: 1"},
		{"help nothing", "ERROR: command or variable not found"},
		{"help", ""},
		{"info_cmd nothing", "ERROR: the given command was not found"},
		{"info_var developer", "variable addr: 0x" },
		{"list_vars dev", "developer"},
		{"dump_vars", "Current value for 'developer' is:  1"},
		{"debug_level", "Current debug-level: 'ai=0, driver=0, bsx=0, map=0, misc=0, ms=0, net=0, spritecache=0, oldloader=0, ntp=0, npf=0, yapf=0'"},
	};
	for (const Case &c : cases) {
		IConsoleExecuteLine(c.line);
		// Compares only as much as the expected text holds, because the address after "variable
		// addr: 0x" differs between runs.
		EXPECT_EQ(LastLine().substr(0, strlen(c.last)), c.last) << c.line;
	}

	IConsoleClearBuffer();
	IConsoleExecuteLine("list_aliases new");
	EXPECT_EQ(Lines(), (std::vector<std::string>{"new_game => newgame", "new_map => newgame", "newmap => newgame"}));
	IConsoleClearBuffer();
	IConsoleExecuteLine("list_cmds li");
	EXPECT_EQ(Lines(), (std::vector<std::string>{"list_aliases", "list_cmds", "list_vars"}));

	IConsoleClearBuffer();
	IConsoleExecuteLine("help");
	EXPECT_EQ(Lines().front(), " ---- Corvane Console Help ---- ");
	EXPECT_EQ(Lines().size(), 12u);
	EXPECT_EQ(Lines().back(), "");

	// The quotes keep both settings in one token. They are listed in a fixed order, so ms comes
	// before net although it was given second.
	IConsoleExecuteLine("debug_level \"net=5 ms=4\"");
	IConsoleExecuteLine("debug_level");
	EXPECT_NE(LastLine().find("ms=4, net=5"), std::string::npos);
	// The debug levels are globals too, so they go back to 0 for the tests that follow.
	IConsoleExecuteLine("debug_level 0");
}

TEST_F(ConsoleTest, AliasCommandDefinesAndRedefines)
{
	IConsoleExecuteLine("alias greet \"probe hello %A\"");
	IConsoleExecuteLine("greet world");
	// The alias command replaces an existing alias, unlike IConsoleAddAlias(), which refuses a
	// name already in use.
	IConsoleExecuteLine("alias greet \"probe bye\"");
	IConsoleExecuteLine("greet");
	EXPECT_EQ(_probe_calls, (std::vector<std::vector<std::string>>{{"probe", "hello", "world"}, {"probe", "bye"}}));
	IConsoleExecuteLine("alias greet");
	EXPECT_EQ(LastLine(), "- Add a new alias, or redefine the behaviour of an existing alias . Usage: 'alias <name> <command>'");
}

class ConsoleSaveDirTest : public ConsoleFileTest {
protected:
	void SetUp() override
	{
		ConsoleFileTest::SetUp();
		// The path is set after this first listing, and the listing is then freed, so that the
		// next command reads the temporary directory.
		ListSavegameFiles(SLD_LOAD_GAME);
		strcpy(_browse_path, dir.string().c_str());
		FreeFileList();
		Write("alpha.sav", "x");
		// The 48 bytes come back as the title of this savegame in the listing.
		Write("old.sv1", std::string(48, 'T'));
		std::filesystem::create_directories(dir / "sub");
		_requested_mode_switch = SM_NONE;
		memset(&_pending_game_file, 0, sizeof(_pending_game_file));
		_savegame_sort_order = 2; // by title
	}
	void TearDown() override
	{
		_requested_mode_switch = SM_NONE;
		ConsoleFileTest::TearDown();
	}
};

TEST_F(ConsoleSaveDirTest, ListLoadAndErrors)
{
	IConsoleExecuteLine("ls");
	// The parent comes first, then directories, then files by title. The numbers matter, since
	// commands accept them in place of names: "load 3" below means the old savegame.
	EXPECT_EQ(Lines(), (std::vector<std::string>{"0) .. (Parent directory)", "1) sub/ (Directory)", "2) alpha", "3) " + std::string(48, 'T')}));
	EXPECT_EQ(_file_list_count, 0u); // freed after the command

	IConsoleExecuteLine("load alpha");
	EXPECT_EQ(_requested_mode_switch, SM_LOAD);
	EXPECT_EQ(_pending_game_file.mode, 0); // the own format
	EXPECT_EQ(std::string(_pending_game_file.name), (dir / "alpha.sav").string());
	EXPECT_STREQ(_pending_game_file.title, "alpha");

	_requested_mode_switch = SM_NONE;
	IConsoleExecuteLine("load 3");
	EXPECT_EQ(_requested_mode_switch, SM_LOAD);
	EXPECT_EQ(_pending_game_file.mode, 2); // the old format
	EXPECT_EQ(std::string(_pending_game_file.name), (dir / "old.sv1").string());

	_requested_mode_switch = SM_NONE;
	// "sub" and 1 name the same directory, by name and by number. 4 is one past the last entry.
	// The messages repeat the argument as it was typed.
	const std::pair<const char *, const char *> errors[] = {
		{"load sub", "sub: Not a savegame."},
		{"load 1", "1: Not a savegame."},
		{"load nothing", "nothing: No such file or directory."},
		{"load 4", "4: No such file or directory."},
		{"load ../alpha.sav", "../alpha.sav: No such file or directory."},
		{"cd alpha", "alpha: Not a directory."},
		{"cd nothing", "nothing: No such file or directory."},
		{"rm sub", "sub: Failed to delete file"},
		{"rm nothing", "nothing: No such file or directory."},
	};
	for (auto [line, last] : errors) {
		IConsoleExecuteLine(line);
		EXPECT_EQ(LastLine(), last) << line;
		EXPECT_EQ(LastColour(), ICOLOUR_ERROR) << line;
	}
	// None of the failed loads may leave a mode switch behind, or the next frame would act on it.
	EXPECT_EQ(_requested_mode_switch, SM_NONE);
	EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
}

TEST_F(ConsoleSaveDirTest, RemoveDeletesTheListedFileItself)
{
	Write("old", "not listed"); // what an added extension would miss
	IConsoleExecuteLine("rm old.sv1");
	EXPECT_FALSE(std::filesystem::exists(dir / "old.sv1"));
	EXPECT_TRUE(std::filesystem::exists(dir / "old"));

	IConsoleAddAlias("wipe", "rm %A");
	IConsoleExecuteLine("wipe alpha");
	// The file is found by its listed title, without its extension, and the command works the same
	// through an alias.
	EXPECT_FALSE(std::filesystem::exists(dir / "alpha.sav"));
}

TEST_F(ConsoleSaveDirTest, ChangeDirectoryAndPrintIt)
{
	IConsoleExecuteLine("cd sub");
	IConsoleExecuteLine("pwd");
	EXPECT_EQ(LastLine(), (dir / "sub").string());
	IConsoleExecuteLine("cd ..");
	IConsoleExecuteLine("pwd");
	EXPECT_EQ(LastLine(), dir.string());
	// Entry 1 is "sub" here because the cd before returned to the parent directory, and 0 is the
	// parent entry.
	IConsoleExecuteLine("cd 1");
	IConsoleExecuteLine("pwd");
	EXPECT_EQ(LastLine(), (dir / "sub").string());
}

TEST_F(ConsoleSaveDirTest, SaveRefusesNamesThatLeaveTheDirectory)
{
	// A slash or two dots in a row are enough for a refusal, so the harmless looking "x..y" fails
	// as well.
	for (const char *name : {"../escape", "a/b", "..", "x..y"}) {
		IConsoleExecuteLine((std::string("save \"") + name + "\"").c_str());
		EXPECT_EQ(LastLine(), "SaveMap failed") << name;
	}
	IConsoleExecuteLine(("save " + std::string(300, 'n')).c_str());
	EXPECT_EQ(LastLine(), "SaveMap failed");

	/* Before a world exists there is nothing to save, and no file may claim otherwise. */
	MapTile *m = _m;
	// A null map pointer stands for a game without a world. It is put back before the checks, so
	// they run with the map in place.
	_m = nullptr;
	IConsoleExecuteLine("save noworld");
	_m = m;
	EXPECT_EQ(LastLine(), "SaveMap failed");
	// Looks in both the save directory and the working directory, so a file written to either
	// would be noticed.
	EXPECT_FALSE(std::filesystem::exists("save/noworld.sav"));
	EXPECT_FALSE(std::filesystem::exists("noworld.sav"));
}

TEST_F(ConsoleTest, LeavingAndRestarting)
{
	_play_mode = PM_TITLE;
	IConsoleExecuteLine("part");
	EXPECT_EQ(_requested_mode_switch, SM_NONE);
	EXPECT_EQ(LastLine(), "- Leave the currently joined/running game (only ingame). Usage: 'part'");
	_play_mode = PM_NORMAL;
	IConsoleExecuteLine("part");
	EXPECT_EQ(_requested_mode_switch, SM_MENU);
	_requested_mode_switch = SM_NONE;

	MapTile *m = _m;
	// Without a map there are no dimensions to restart with, so no switch may be requested.
	_m = nullptr;
	IConsoleExecuteLine("restart");
	EXPECT_EQ(_requested_mode_switch, SM_NONE);
	_m = m;

	CreateMapArrays(128, 256);
	// Set to a size that differs from the map's, so the change made by restart can be seen. It
	// takes the size from the running map as powers of two: 128 is 2 to the 7th and 256 is 2 to
	// the 8th.
	_patch_settings.map_x = _patch_settings.map_y = 6;
	IConsoleExecuteLine("restart");
	EXPECT_EQ(_requested_mode_switch, SM_NEWGAME); // carried out by the next frame
	EXPECT_EQ(_patch_settings.map_x, 7);
	EXPECT_EQ(_patch_settings.map_y, 8);
	_requested_mode_switch = SM_NONE;
	_play_mode = PM_TITLE;

	_exit_requested = 0;
	IConsoleExecuteLine("quit");
	EXPECT_EQ(_exit_requested, 1);
	_exit_requested = 0;
	IConsoleExecuteLine("exit");
	EXPECT_EQ(_exit_requested, 1);
	_exit_requested = 0;

	_patch_settings.generation_seed = 12345;
	IConsoleExecuteLine("getseed");
	EXPECT_EQ(LastLine(), "Generation Seed: 12345");

	// The map made above has 128 * 256 = 32768 = 0x8000 tiles, so this is the first index past its
	// end.
	IConsoleExecuteLine("scrollto 0x8000");
	EXPECT_EQ(LastLine(), "Tile does not exist");
	IConsoleExecuteLine("scrollto x");
	EXPECT_EQ(LastLine(), "- Tile can be either decimal (34161) or hexadecimal (0x4a5B)");
}

TEST_F(ConsoleTest, ScreenshotRequestsAndHidesTheConsole)
{
	struct Case {
		const char *line;
		uint8 request;
		bool hides;
	};
	// The two words may come in either order. A third word makes the command fail, and then
	// neither a screenshot is requested nor the console hidden.
	const Case cases[] = {
		{"screenshot", SC_SCREEN, false},
		{"screenshot big", SC_WORLD, false},
		{"screenshot no_con big", SC_WORLD, true},
		{"screenshot big no_con", SC_WORLD, true},
		{"screenshot no_con", SC_SCREEN, true},
		{"screenshot big no_con extra", SC_NONE, false},
	};
	for (const Case &c : cases) {
		// Request and console state are set anew for each row, since the row before may have
		// changed both.
		_screenshot_request = SC_NONE;
		_console_state = ICONSOLE_OPENED;
		IConsoleExecuteLine(c.line);
		EXPECT_EQ(_screenshot_request, c.request) << c.line;
		EXPECT_EQ(_console_state, c.hides ? ICONSOLE_CLOSED : ICONSOLE_OPENED) << c.line;
	}
	_screenshot_request = SC_NONE;
	_console_state = ICONSOLE_CLOSED;
}

TEST_F(ConsoleTest, PatchReadsAndChangesTheRunningGamesSettings)
{
	_play_mode = PM_NORMAL;
	_patch_settings.map_x = 8;
	IConsoleExecuteLine("patch map_x");
	EXPECT_EQ(LastLine(), "Current value for 'map_x' is: '8' (min: 6, max: 11)");
	// Numbers may be given in hexadecimal here too, and 9 lies within the range 6 to 11 printed
	// above.
	IConsoleExecuteLine("patch map_x 0x9");
	EXPECT_EQ(_patch_settings.map_x, 9);
	IConsoleExecuteLine("patch nosuch 1");
	EXPECT_EQ(LastLine(), "'nosuch' is an unknown patch setting.");
	IConsoleExecuteLine("patch map_x ten");
	EXPECT_EQ(LastLine(), "- Omitting <value> will print out the current value of the patch-setting.");
	// The word "ten" is not a number, so the help is shown and the value set before stays.
	EXPECT_EQ(_patch_settings.map_x, 9);
	_play_mode = PM_TITLE;
}

/** @file game_layout.h Temporary directories and private game layouts for tests that run the real game. */
#ifndef TESTS_SUPPORT_GAME_LAYOUT_H
#define TESTS_SUPPORT_GAME_LAYOUT_H

#include <string>
#include <utility>
#include <vector>

namespace corvane_test {

/** A fresh directory under $TMPDIR (or /tmp), removed with everything in it when the object goes. */
class TempDir {
public:
	explicit TempDir(const char *prefix = "corvane-test");
	~TempDir();
	TempDir(const TempDir &) = delete;
	TempDir &operator=(const TempDir &) = delete;

	/** The directory, without a trailing slash. */
	const std::string &Path() const { return path; }
	/** Path of a file below the directory. */
	std::string File(const std::string &relative) const { return path + "/" + relative; }
	/** Writes (replaces) a file below the directory, creating its parent directories. */
	void Write(const std::string &relative, const std::string &bytes) const;
	/** The whole file, or "" when it cannot be read. */
	std::string Read(const std::string &relative) const;
	bool Exists(const std::string &relative) const;

private:
	std::string path;
};

/**
 * Points the game's data directory (where the data-file reader, the sound bank and the title
 * game are looked up) at another directory for as long as the object lives.
 */
class ScopedDataDir {
public:
	/** @param dir The directory, with or without a trailing slash. */
	explicit ScopedDataDir(const std::string &dir);
	~ScopedDataDir();
	ScopedDataDir(const ScopedDataDir &) = delete;
	ScopedDataDir &operator=(const ScopedDataDir &) = delete;

private:
	std::string dir;
	char *saved;
};

/** The whole file at an absolute path, or "" when it cannot be read. */
std::string ReadWholeFile(const std::string &path);

/** The lines of a text, without their line ends. */
std::vector<std::string> SplitLines(const std::string &text);

/** The lines of a log that start with the prefix. */
std::vector<std::string> LogLinesStarting(const std::string &text, const std::string &prefix);

/** The value of " name=value" in a directive's line, or "" when the line has no such field. */
std::string LineField(const std::string &line, const std::string &name);

/** What a finished child process left behind. */
struct RunResult {
	bool exited = false;    ///< Ended through exit() or return from main.
	int exit_code = -1;     ///< Valid when exited.
	int signal = 0;         ///< The signal that ended it, else 0.
	bool timed_out = false; ///< Killed because it ran too long.
	std::string out;        ///< Everything written to standard output.
	std::string err;        ///< Everything written to standard error.

	bool Succeeded() const { return exited && exit_code == 0 && !timed_out; }
	/** A one-line summary plus both streams, for failure messages. */
	std::string Describe() const;
};

/** Runs a program with the arguments (argv[0] is the program path), the extra "NAME=value" environment entries and a time limit. */
RunResult RunProgram(const std::vector<std::string> &argv, const std::vector<std::string> &env = {}, double timeout_seconds = 120);

/**
 * A private copy of the laid-out game in a temporary directory: the binaries are copied, and
 * data/, lang/, gm/ and scripts/ are directories of symlinks to the built files, so a test may
 * add or replace single files there (Write replaces a symlink, never the built file). The files
 * the game writes beside itself (corvane.cfg, hs.dat, save/, scenario/) belong to this test only.
 *
 *     corvane_test::GameLayout game;
 *     auto r = game.Run({"-v", "null", "-s", "null", "-m", "null"});
 *     EXPECT_TRUE(r.Succeeded()) << r.Describe();
 *     EXPECT_TRUE(game.Exists("save"));
 */
class GameLayout {
public:
	GameLayout();

	const std::string &Dir() const { return dir.Path(); }
	std::string File(const std::string &relative) const { return dir.File(relative); }
	void Write(const std::string &relative, const std::string &bytes) const { dir.Write(relative, bytes); }
	std::string Read(const std::string &relative) const { return dir.Read(relative); }
	bool Exists(const std::string &relative) const { return dir.Exists(relative); }

	/** Runs the game binary with the arguments; SDL is always told to use its dummy drivers. */
	RunResult Run(const std::vector<std::string> &args, const std::vector<std::string> &env = {}, double timeout_seconds = 120) const;
	/** Runs the scenario runner with a script file written into the layout first. */
	RunResult RunScenario(const std::string &script, const std::vector<std::string> &args = {}, const std::vector<std::string> &env = {}, double timeout_seconds = 300) const;

private:
	TempDir dir;
};

} // namespace corvane_test

#endif /* TESTS_SUPPORT_GAME_LAYOUT_H */

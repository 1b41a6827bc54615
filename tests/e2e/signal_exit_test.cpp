/** @file signal_exit_test.cpp Whole-game runs on the SDL drivers: SIGTERM and SIGINT end the game through its shut-down, and an idle game
 * sleeps. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using corvane_test::GameLayout;

namespace {

/** The real game with SDL's dummy drivers, started in the background; killed if a test leaves it running. */
class RunningGame {
  public:
	RunningGame(const GameLayout &game, const std::vector<std::string> &args)
	{
		/* SDL_mixer keeps its synthesiser's state to the end, and sdl12-compat's SDL 2 keeps its video state; no leak of the game's. */
		game.Write("lsan.supp", "leak:libSDL_mixer\nleak:libfluidsynth\nleak:libSDL2\n");
		std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
		                                "LSAN_OPTIONS=suppressions=" + game.File("lsan.supp")};
		std::vector<std::string> argv = {game.File("corvane")};
		argv.insert(argv.end(), args.begin(), args.end());
		std::string out = game.File("out.txt");

		pid = fork();
		if (pid == 0) {
			int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			if (fd >= 0) {
				dup2(fd, 1);
				dup2(fd, 2);
			}
			for (std::string &e : env)
				putenv(e.data());
			std::vector<char *> a;
			for (std::string &s : argv)
				a.push_back(s.data());
			a.push_back(nullptr);
			execv(a[0], a.data());
			_exit(127);
		}
	}
	~RunningGame()
	{
		if (pid > 0 && !ended) {
			kill(pid, SIGKILL);
			waitpid(pid, &status, 0);
		}
	}

	/** Waits until the game catches SIGINT and SIGTERM itself, that is until its video driver has started. */
	bool WaitUntilItCatchesSignals(double seconds)
	{
		const unsigned long long want = (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1));
		for (auto end = Deadline(seconds); std::chrono::steady_clock::now() < end;) {
			FILE *f = fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
			if (f == nullptr) return false;
			char line[256];
			unsigned long long caught = 0;
			while (fgets(line, sizeof(line), f) != nullptr) {
				if (sscanf(line, "SigCgt: %llx", &caught) == 1) break;
			}
			fclose(f);
			if ((caught & want) == want) return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		return false;
	}

	/** Waits until no signal is pending for the game any more: its handler has taken the last one. */
	bool WaitUntilSignalsAreTaken(double seconds)
	{
		for (auto end = Deadline(seconds); std::chrono::steady_clock::now() < end;) {
			FILE *f = fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
			if (f == nullptr) return false;
			char line[256];
			unsigned long long mask, pending = 0;
			while (fgets(line, sizeof(line), f) != nullptr) {
				if (sscanf(line, "ShdPnd: %llx", &mask) == 1 || sscanf(line, "SigPnd: %llx", &mask) == 1) pending |= mask;
			}
			fclose(f);
			if (pending == 0) return true;
		}
		return false;
	}

	/** The processor time the game has used so far, in seconds. */
	double CpuSeconds() const
	{
		FILE *f = fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
		if (f == nullptr) return -1;
		char buf[2048];
		size_t n = fread(buf, 1, sizeof(buf) - 1, f);
		fclose(f);
		buf[n] = '\0';
		/* The fields after the command name's closing parenthesis: utime and stime are the 12th and 13th. */
		const char *p = strrchr(buf, ')');
		unsigned long utime = 0, stime = 0;
		if (p == nullptr || sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
		return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
	}

	void Signal(int sig) const { kill(pid, sig); }

	/** Waits for the game to end; false when it still runs after @p seconds. */
	bool WaitForExit(double seconds)
	{
		for (auto end = Deadline(seconds); std::chrono::steady_clock::now() < end;) {
			if (waitpid(pid, &status, WNOHANG) == pid) return ended = true;
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		return false;
	}

	int status = 0;

  private:
	static std::chrono::steady_clock::time_point Deadline(double seconds)
	{
		return std::chrono::steady_clock::now() +
		       std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
	}

	pid_t pid = -1;
	bool ended = false;
};

} // namespace

/* One signal: the game leaves through its normal shut-down within two seconds and writes its configuration. */
TEST(SignalExit, OneSignalEndsTheGameThroughItsShutDown)
{
	for (int sig : {SIGTERM, SIGINT}) {
		SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
		GameLayout game;
		std::remove(game.File("corvane.cfg").c_str());
		RunningGame run(game, {"-g"});
		ASSERT_TRUE(run.WaitUntilItCatchesSignals(60)) << game.Read("out.txt");

		run.Signal(sig);
		ASSERT_TRUE(run.WaitForExit(2)) << "still running two seconds after the signal";
		EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status << "\n" << game.Read("out.txt");
		EXPECT_TRUE(game.Exists("corvane.cfg")) << "the configuration is written on the way out";
	}
}

/* A second signal while the exit is under way ends the process at once. */
TEST(SignalExit, ASecondSignalEndsTheProcessAtOnce)
{
	GameLayout game;
	RunningGame run(game, {"-g"});
	ASSERT_TRUE(run.WaitUntilItCatchesSignals(60)) << game.Read("out.txt");
	run.Signal(SIGTERM);
	/* Two signals sent at once would be merged into one; the second comes once the first was taken. */
	ASSERT_TRUE(run.WaitUntilSignalsAreTaken(2));
	run.Signal(SIGTERM);
	ASSERT_TRUE(run.WaitForExit(2));
	EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGTERM) << "status " << run.status;
}

/* The title screen waits for its frames asleep: well under half a core over a few seconds. */
TEST(SignalExit, AnIdleGameSleepsBetweenFrames)
{
	GameLayout game;
	RunningGame run(game, {});
	ASSERT_TRUE(run.WaitUntilItCatchesSignals(60)) << game.Read("out.txt");
	std::this_thread::sleep_for(std::chrono::milliseconds(500));

	auto start = std::chrono::steady_clock::now();
	double cpu_start = run.CpuSeconds();
	std::this_thread::sleep_for(std::chrono::seconds(3));
	double cpu = run.CpuSeconds() - cpu_start;
	double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	EXPECT_LT(cpu / wall, 0.5) << cpu << " s of processor time in " << wall << " s";

	/* The exit's deadline is the other tests' matter; here it only has to end. */
	run.Signal(SIGTERM);
	EXPECT_TRUE(run.WaitForExit(20));
}

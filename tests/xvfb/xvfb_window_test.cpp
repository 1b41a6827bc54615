/** @file xvfb_window_test.cpp The game opens a real window on an X server, shows its picture and closes on request. */
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

bool Installed(const char *path)
{
	return access(path, X_OK) == 0;
}

/** A private X server on a display of its own choice; stopped with the object. */
class XServer {
  public:
	explicit XServer(const std::string &log)
	{
		int fds[2];
		if (pipe(fds) != 0) return;
		pid = fork();
		if (pid == 0) {
			/* The server goes with the test, even when the test is killed. */
			prctl(PR_SET_PDEATHSIG, SIGTERM);
			close(fds[0]);
			std::string fd = std::to_string(fds[1]);
			freopen(log.c_str(), "w", stderr);
			execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-ac",
			      (char *)nullptr);
			_exit(127);
		}
		close(fds[1]);
		char buf[16] = {};
		ssize_t n = read(fds[0], buf, sizeof(buf) - 1);
		close(fds[0]);
		if (n > 0) display = ":" + std::to_string(atoi(buf));
	}
	~XServer()
	{
		if (pid > 0) {
			kill(pid, SIGTERM);
			waitpid(pid, nullptr, 0);
		}
	}
	std::string display;

  private:
	pid_t pid = -1;
};

/** Runs a shell command line and returns its standard output. */
std::string Shell(const std::string &cmd)
{
	corvane_test::RunResult r = corvane_test::RunProgram({"/bin/sh", "-c", cmd}, {}, 30);
	return r.out;
}

/** Runs the game on the X server with a configuration; checks its window, captures it and closes it. */
void RunInWindow(const XServer &x, const std::string &config, const std::string &geometry, const std::string &size)
{
	corvane_test::GameLayout game;
	if (!config.empty()) game.Write("corvane.cfg", config);
	if (!game.Exists("data/fxbank.cat")) game.Write("data/fxbank.cat", "");

	/* A loaded machine now and then refuses a first connection; the game gets five tries to open its window. */
	pid_t pid = -1;
	std::string tree;
	for (int attempt = 0; attempt < 5; attempt++) {
		if (attempt > 0) std::this_thread::sleep_for(std::chrono::seconds(1));
		pid = fork();
		if (pid == 0) {
			if (chdir(game.Dir().c_str()) != 0) _exit(126);
			setenv("DISPLAY", x.display.c_str(), 1);
			setenv("SDL_VIDEODRIVER", "x11", 1);
			setenv("SDL_AUDIODRIVER", "dummy", 1);
			/* The X, D-Bus and SDL libraries keep allocations until the process ends; leaks are the unit tests' business. */
			setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
			freopen((game.File("out.txt")).c_str(), "w", stdout);
			freopen((game.File("err.txt")).c_str(), "w", stderr);
			execl("./corvane", "./corvane", "-v", "sdl", "-s", "sdl", "-m", "extmidi", (char *)nullptr);
			_exit(127);
		}
		ASSERT_GT(pid, 0);

		/* Wait for the window to appear, or for the game to give up on the display. */
		bool ended = false;
		for (int i = 0; i < 300 && !ended; i++) {
			tree = Shell("DISPLAY=" + x.display + " /usr/bin/xwininfo -root -tree");
			if (tree.find("\"Corvane\"") != std::string::npos) break;
			ended = waitpid(pid, nullptr, WNOHANG) == pid;
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
		}
		if (!ended) break;
		if (game.Read("err.txt").find("X11 display") == std::string::npos) break;
	}
	if (tree.find("\"Corvane\": (\"corvane\" \"corvane\")  " + geometry) == std::string::npos) {
		FAIL() << "no game window on " << x.display << "\n" << tree << "\ngame's standard error:\n" << game.Read("err.txt")
		       << "\ngame's standard output:\n" << game.Read("out.txt");
	}

	/* Capture the window as a PNG file that standard tools read. */
	std::this_thread::sleep_for(std::chrono::milliseconds(500));
	std::string shot = game.File("shot.png");
	Shell("/usr/bin/xwd -display " + x.display + " -silent -name Corvane | /usr/bin/convert xwd:- " + shot);
	std::string info = Shell("/usr/bin/identify -format '%m %w %h' " + shot);
	EXPECT_EQ(info, "PNG " + size);

	/* Closing the window ends the game in order. */
	kill(pid, SIGTERM);
	int status = 0;
	/* Shutting down under the sanitizers on a busy machine can take a while: allow half a minute. */
	for (int i = 0; i < 600 && waitpid(pid, &status, WNOHANG) == 0; i++)
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	if (waitpid(pid, &status, WNOHANG) == 0) {
		kill(pid, SIGKILL);
		waitpid(pid, &status, 0);
		FAIL() << "the game did not end after it was asked to close";
	}
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
	    << x.display << (WIFEXITED(status) ? " exit " + std::to_string(WEXITSTATUS(status)) : " signal " + std::to_string(WTERMSIG(status)))
	    << "\n"
	    << game.Read("err.txt") << game.Read("out.txt");
	EXPECT_TRUE(game.Exists("corvane.cfg")) << "the configuration is written at an orderly exit";
}

} // namespace

TEST(XvfbWindow, OpensCapturesAndCloses)
{
	if (!Installed("/usr/bin/Xvfb") || !Installed("/usr/bin/xwd") || !Installed("/usr/bin/convert") || !Installed("/usr/bin/xwininfo")) {
		GTEST_SKIP() << "Xvfb, xwd, xwininfo or ImageMagick is not installed";
	}
	/* On a busy machine a fresh server now and then never answers; three servers get their chance. */
	corvane_test::TempDir xlog{"corvane-xvfb"};
	std::unique_ptr<XServer> x;
	std::string why;
	for (int attempt = 0; attempt < 3 && x == nullptr; attempt++) {
		auto server = std::make_unique<XServer>(xlog.File("xvfb.log"));
		if (server->display.empty()) {
			why += "Xvfb did not start\n";
			continue;
		}
		bool up = false;
		for (int i = 0; i < 100 && !up; i++) {
			up = Shell("DISPLAY=" + server->display + " /usr/bin/xwininfo -root >/dev/null 2>&1 && echo up") == "up\n";
			if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(100));
		}
		if (up) {
			x = std::move(server);
		} else {
			why += "Xvfb takes no connections on " + server->display + ": " + xlog.Read("xvfb.log") + "\n";
		}
	}
	ASSERT_NE(x, nullptr) << why;

	/* A window of 640 x 480; in full screen the whole display, with the picture stretched onto it. */
	RunInWindow(*x, "", "640x480", "640 480");
	RunInWindow(*x, "[misc]\nfullscreen = true\n", "1024x768", "1024 768");
}

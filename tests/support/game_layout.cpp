/** @file game_layout.cpp Temporary directories, child processes and private game layouts for tests. */
#include "support/game_layout.h"

#include "core/fileio.h"
#include "core/game_main.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace corvane_test {

TempDir::TempDir(const char *prefix)
{
	const char *tmp = std::getenv("TMPDIR");
	// An empty TMPDIR counts as unset.
	std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
	// mkdtemp replaces the X's in place, so it needs a writable, terminated copy.
	std::vector<char> buf(pattern.begin(), pattern.end());
	buf.push_back('\0');
	if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
	path = buf.data();
}

TempDir::~TempDir()
{
	std::error_code ec;
	// The error code form keeps the destructor from throwing; a directory that cannot be removed
	// is left behind.
	fs::remove_all(path, ec);
}

void TempDir::Write(const std::string &relative, const std::string &bytes) const
{
	fs::path p = File(relative);
	fs::create_directories(p.parent_path());
	fs::remove(p); // replaces a symlinked file without writing through it
	std::ofstream f(p, std::ios::binary | std::ios::trunc);
	f.write(bytes.data(), (std::streamsize)bytes.size());
	if (!f) throw std::runtime_error("cannot write " + p.string());
}

ScopedDataDir::ScopedDataDir(const std::string &path) : dir(path), saved(_directories.data_dir)
{
	if (dir.empty() || dir.back() != '/') dir += '/';
	// The global points into this object's own string, so dir must not change while the object
	// lives.
	_directories.data_dir = dir.data();
}

ScopedDataDir::~ScopedDataDir()
{
	/* No slot may keep reading from the directory that is about to go. */
	FioCloseSlots();
	// Nested objects have to end in reverse order, since each restores the pointer it found.
	_directories.data_dir = saved;
}

std::vector<std::string> SplitLines(const std::string &text)
{
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) lines.push_back(line);
	return lines;
}

std::vector<std::string> LogLinesStarting(const std::string &text, const std::string &prefix)
{
	std::vector<std::string> out;
	for (const std::string &l : SplitLines(text)) {
		// Searching backwards from position 0 can only match at the start of the line.
		if (l.rfind(prefix, 0) == 0) out.push_back(l);
	}
	return out;
}

std::string LineField(const std::string &line, const std::string &name)
{
	// The leading space and the '=' make the whole name match: "id" does not find "grid=5". A
	// field at the very start of the line is not found either.
	size_t at = line.find(" " + name + "=");
	if (at == std::string::npos) return "";
	at += name.size() + 2;
	// For the last field find returns npos, and substr then stops at the end of the line.
	return line.substr(at, line.find(' ', at) - at);
}

std::string ReadWholeFile(const std::string &path)
{
	std::ifstream f(path, std::ios::binary);
	std::ostringstream s;
	// A file that cannot be opened reads as an empty string.
	s << f.rdbuf();
	return s.str();
}

std::string TempDir::Read(const std::string &relative) const
{
	return ReadWholeFile(File(relative));
}

bool TempDir::Exists(const std::string &relative) const
{
	std::error_code ec;
	return fs::exists(File(relative), ec);
}

std::string RunResult::Describe() const
{
	std::ostringstream s;
	// Tested first, because a child killed at the deadline also ends by a signal.
	if (timed_out) {
		s << "timed out";
	} else if (exited) {
		s << "exit status " << exit_code;
	} else {
		s << "killed by signal " << signal;
	}
	s << "\n--- stdout ---\n" << out << "\n--- stderr ---\n" << err;
	return s.str();
}

// Starts the program with its output on two pipes, reads both until they close or the time is up,
// then collects its status. Reading them together matters: a child blocked on a full stderr pipe
// would never finish its stdout.
RunResult RunProgram(const std::vector<std::string> &argv, const std::vector<std::string> &env, double timeout_seconds)
{
	RunResult r;
	int out_pipe[2], err_pipe[2];
	if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");

	std::vector<char *> args;
	for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
	// execv finds the end of the arguments by this null pointer.
	args.push_back(nullptr);

	pid_t pid = fork();
	if (pid < 0) throw std::runtime_error("fork failed");
	if (pid == 0) {
		dup2(out_pipe[1], 1);
		dup2(err_pipe[1], 2);
		close(out_pipe[0]);
		close(out_pipe[1]);
		close(err_pipe[0]);
		close(err_pipe[1]);
		int devnull = open("/dev/null", O_RDONLY);
		if (devnull >= 0) dup2(devnull, 0);
		// putenv keeps the pointer instead of copying. The strings live in the child's copy of
		// memory until execv, and the parent's environment stays as it was. Later entries override
		// earlier ones of the same name.
		for (const std::string &e : env) putenv(const_cast<char *>(e.c_str()));
		execv(args[0], args.data());
		// Reached only when execv fails. _exit skips the exit handlers and buffered output
		// inherited from the parent, and 127 is the shell's status for a command not found.
		_exit(127);
	}
	// The parent has to give up its write ends, or the reads below would never see the end of the
	// output.
	close(out_pipe[1]);
	close(err_pipe[1]);

	auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_seconds);
	pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
	std::string *sinks[2] = {&r.out, &r.err};
	int open_fds = 2;
	while (open_fds > 0) {
		auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
		if (left <= 0) {
			r.timed_out = true;
			kill(pid, SIGKILL);
			break;
		}
		// Waits at most a second at a time and never past the deadline, which is checked again on
		// every round.
		if (poll(fds, 2, (int)std::min<long long>(left, 1000)) < 0 && errno != EINTR) break;
		for (int i = 0; i < 2; i++) {
			if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
			char buf[4096];
			ssize_t n = read(fds[i].fd, buf, sizeof(buf));
			if (n > 0) {
				sinks[i]->append(buf, (size_t)n);
			} else if (n == 0 || errno != EINTR) {
				close(fds[i].fd);
				// poll ignores negative descriptors, so a finished pipe drops out while the other
				// is still read.
				fds[i].fd = -1;
				open_fds--;
			}
		}
	}
	for (pollfd &p : fds) {
		// Pipes are still open here when the loop ended early, as on a timeout.
		if (p.fd >= 0) close(p.fd);
	}

	int status = 0;
	// Also collects a child killed above, so none is left as a zombie; a wait broken off by a
	// signal is repeated.
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
	}
	if (WIFEXITED(status)) {
		r.exited = true;
		r.exit_code = WEXITSTATUS(status);
	} else if (WIFSIGNALED(status)) {
		r.signal = WTERMSIG(status);
	}
	return r;
}

GameLayout::GameLayout() : dir("corvane-game")
{
	fs::path game = CORVANE_GAME_DIR;
	for (const char *bin : {"corvane", "corvane-scenario"}) {
		// A program that has not been built is skipped.
		if (fs::exists(game / bin)) fs::copy_file(game / bin, dir.File(bin));
	}
	/* Real directories of symlinks, so a test can add or replace single files without touching the build. */
	for (const char *sub : {"data", "lang", "gm", "scripts"}) {
		fs::create_directory(dir.File(sub));
		// The directory has been made by now, so a test can write into it even when the build has
		// none.
		if (!fs::exists(game / sub)) continue;
		for (const fs::directory_entry &e : fs::directory_iterator(game / sub)) {
			fs::create_symlink(e.path(), fs::path(dir.File(sub)) / e.path().filename());
		}
	}
}

static std::vector<std::string> WithSdlDummies(const std::vector<std::string> &env)
{
	// The caller's entries come after these, so a test can still choose another driver.
	std::vector<std::string> all = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
	all.insert(all.end(), env.begin(), env.end());
	return all;
}

RunResult GameLayout::Run(const std::vector<std::string> &args, const std::vector<std::string> &env, double timeout_seconds) const
{
	std::vector<std::string> argv = {File("corvane")};
	argv.insert(argv.end(), args.begin(), args.end());
	return RunProgram(argv, WithSdlDummies(env), timeout_seconds);
}

RunResult GameLayout::RunScenario(const std::string &script, const std::vector<std::string> &args, const std::vector<std::string> &env, double timeout_seconds) const
{
	Write("test.scenario", script);
	std::vector<std::string> argv = {File("corvane-scenario")};
	argv.insert(argv.end(), args.begin(), args.end());
	// The script's path comes last, after the caller's own arguments.
	argv.push_back(File("test.scenario"));
	return RunProgram(argv, WithSdlDummies(env), timeout_seconds);
}

} // namespace corvane_test

/** @file console.cpp Fuzz target: the console's tokeniser and line executor (aliases, variables, quoting). */
#include "core/console.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

/** Commands that touch files or the running game: replaced, so that a fuzz run only exercises the console itself. */
static const char *const _outside_commands[] = {
	"exec", "script", "save", "load", "rm", "cd", "ls", "pwd", "screenshot", "newgame", "restart", "resetengines",
	"patch", "scrollto", "exit", "quit", "part",
};

static bool NoOp(uint8, char *[]) { return true; }

static void StartConsoleOnce()
{
	static bool started = false;
	if (started) return;
	started = true;
	IConsoleStart();
	for (const char *name : _outside_commands) {
		ConsoleCommand *cmd = IConsoleFindCommand(name);
		if (cmd != nullptr) cmd->proc = NoOp;
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	StartConsoleOnce();
	if (size > 4096) return 0;

	/* Each input line is one console line, as a script would deliver them. */
	std::vector<char> text(data, data + size);
	text.push_back('\0');
	char *line = text.data();
	while (line != nullptr) {
		char *next = strchr(line, '\n');
		if (next != nullptr) *next++ = '\0';

		char area[64];
		char *tokens[ICON_MAX_TOKENS];
		IConsoleTokenize(line, area, sizeof(area), tokens, ICON_MAX_TOKENS);
		IConsoleExecuteLine(line);
		line = next;
	}
	return 0;
}

/** @file console_cmds.cpp The standard console commands, aliases and variables. */
#include "core/console.h"
#include "core/debug_levels.h"
#include "core/fios.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/map.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "gfx/screenshot.h"
#include "gui/gui.h"
#include "strings/string_utils.h"
#include "vehicle/engine.h"
#include "window/main_gui.h"
#include "window/viewport.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unistd.h>

/** Rows of the text colour table; echoc refuses anything else. */
static constexpr uint32 TEXT_COLOUR_COUNT = 17;

// Returns true so that a command can print its help and report success in one statement; a false
// result would make IConsoleExecuteLine ask for the help again.
static bool ShowHelp(std::initializer_list<const char *> lines)
{
	for (const char *line : lines)
		IConsoleShowHelpLine(line);
	return true;
}

// A null prefix means no filter and matches every name. The comparison is case-sensitive, like the
// lookup of names.
static bool HasPrefix(const char *name, const char *prefix)
{
	return prefix == nullptr || strncmp(name, prefix, strlen(prefix)) == 0;
}

/* ---- Console housekeeping ---- */

static bool ConDebugLevel(uint8 argc, char *argv[])
{
	if (argc == 0) {
		return ShowHelp({"Get/set the default debugging level for the game. Usage: 'debug_level [<level>]'",
		                 "Level can be any combination of names, levels. Eg 'net=5 ms=4'. Remember to enclose it in \"'s"});
	}
	// argc counts the command name, so 1 means that no level was given and the current ones are
	// printed.
	if (argc == 1) {
		char levels[100];
		GetDebugLevelString(levels, sizeof(levels));
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "Current debug-level: '%s'", levels);
		return true;
	}
	if (argc == 2) {
		ParseDebugLevels(argv[1]);
		return true;
	}
	return false;
}

static bool ConDumpVars(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"List all variables with their value. Usage: 'dump_vars [<pre-filter>]'"});
	const char *prefix = argc > 1 ? argv[1] : nullptr;
	for (const ConsoleVariable *var = _iconsole_vars; var != nullptr; var = var->next) {
		// A variable with its own procedure prints itself through it, so the form of the output
		// can differ from line to line.
		if (HasPrefix(var->name, prefix)) IConsoleVarPrintValue(var);
	}
	return true;
}

static bool ConEcho(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"Print back the first argument to the console. Usage: 'echo <arg>'"});
	// Returning false makes the engine print the usage line. Only argv[1] is echoed, so text with
	// blanks has to be quoted.
	if (argc < 2) return false;
	IConsoleWriteLine(ICOLOUR_DEFAULT, argv[1]);
	return true;
}

static bool ConEchoC(uint8 argc, char *argv[])
{
	if (argc == 0) {
		return ShowHelp({"Print back the first argument to the console in a given colour. Usage: 'echoc <colour> <arg2>'"});
	}
	if (argc < 3) return false;
	char *end;
	// A minus sign is accepted by strtoul, but "-1" wraps to a huge value that the range check
	// then refuses.
	unsigned long colour = strtoul(argv[1], &end, 10);
	/* The colour indexes the text colour table: anything outside it is refused. */
	if (end == argv[1] || *end != '\0' || colour >= TEXT_COLOUR_COUNT) return false;
	IConsoleWriteLine((uint8)colour, argv[2]);
	return true;
}

enum ScriptLineState {
	SCRIPT_LINE_OK,
	SCRIPT_LINE_TOO_LONG,  ///< More characters than the line buffer holds: the whole line is skipped.
	SCRIPT_LINE_MALFORMED, ///< A zero byte: the line cannot be passed on as it stands.
	SCRIPT_LINE_END,       ///< Nothing more to read.
};

/**
 * Reads one script line, up to its line feed, into \p line (\p size bytes, at most size - 1 characters). The line is
 * cut at its first carriage return; whatever is left of an overlong line is consumed, so that it never runs as a
 * command of its own.
 */
static ScriptLineState ReadScriptLine(FILE *f, char *line, size_t size)
{
	size_t len = 0;
	bool cut = false, too_long = false, zero = false;
	int c = fgetc(f);
	// Only an end of file before the first character ends the script. A last line without a line
	// feed is still returned, and the next call reports the end.
	if (c == EOF) return SCRIPT_LINE_END;
	for (; c != EOF && c != '\n'; c = fgetc(f)) {
		// Once cut, the loop only reads on to the line feed. For a line ending in a carriage
		// return and a line feed this drops just the carriage return.
		if (cut) continue;
		if (c == '\r') {
			cut = true;
		} else if (len + 1 >= size) {
			// One byte is kept for the terminator: with a size of 255, 254 characters fit and the
			// next one marks the line as too long.
			too_long = cut = true;
		} else {
			if (c == '\0') zero = true;
			line[len++] = (char)c;
		}
	}
	// The line is terminated even when it is refused, so the caller never holds an unfinished
	// string.
	line[len] = '\0';
	if (too_long) return SCRIPT_LINE_TOO_LONG;
	return zero ? SCRIPT_LINE_MALFORMED : SCRIPT_LINE_OK;
}

// Runs each line of a file through IConsoleExecuteLine, one nesting level deeper. A bad line is
// reported and skipped, and the script goes on. Problems with the file are printed here and still
// return true, as the usage text would not help.
static bool ConExec(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"Execute a local script file. Usage: 'exec <script> <?>'"});
	if (argc < 2) return false;

	FILE *f = fopen(argv[1], "r");
	if (f == nullptr) {
		uint32 quiet;
		// The error is left out only when a second argument reads as 0: 'exec start.scr 0' is
		// silent about a missing file, while 'exec start.scr' or a value of 1 reports it.
		if (argc < 3 || !ParseConsoleNumber(argv[2], &quiet) || quiet != 0) IConsoleReportError("script file not found");
		return true;
	}
	// The file is already open at this point, so a refused level has to close it here.
	// IConsoleEnterNesting has printed the reason.
	if (!IConsoleEnterNesting()) {
		fclose(f);
		return true;
	}

	/* A script run from a script hands the running state back when it ends, so the outer one goes on. */
	bool outer_running = _script_running;
	// This flag is how the 'return' command reaches the loop below: it clears it from inside
	// IConsoleExecuteLine.
	_script_running = true;
	char line[ICON_CMDLINE_SIZE];
	ScriptLineState state;
	// Both stop conditions are tested before the next line is read, so nothing more runs after a
	// 'return' or once the nesting limit was hit.
	while (_script_running && !IConsoleNestingAborted() && (state = ReadScriptLine(f, line, sizeof(line))) != SCRIPT_LINE_END) {
		if (state == SCRIPT_LINE_TOO_LONG) {
			IConsoleReportError("script line too long, line skipped");
		} else if (state == SCRIPT_LINE_MALFORMED) {
			IConsoleReportError("command contains malformed characters, aborting");
		} else {
			IConsoleExecuteLine(line);
		}
	}
	// fgetc gives EOF for a read error as well as for the end of the file, so the two are told
	// apart only here, while the file is still open.
	if (ferror(f)) IConsoleReportError("Encountered errror while trying to read from script file");
	_script_running = outer_running;
	fclose(f);

	IConsoleLeaveNesting();
	return true;
}

// Only clears the flag; the loop in ConExec sees it after the current line. The script that ran
// this one gets its own state back and continues.
static bool ConReturn(uint8 argc, char *[])
{
	if (argc == 0) return ShowHelp({"Stop executing a running script. Usage: 'return'"});
	_script_running = false;
	return true;
}

// Works as a switch: a running log is stopped whatever the arguments are, so changing to another
// file takes two calls.
static bool ConScript(uint8 argc, char *argv[])
{
	if (argc == 0) {
		return ShowHelp({"Start or stop logging console output to a file. Usage: 'script <filename>'",
		                 "If filename is omitted, a running log is stopped if it is active"});
	}
	if (IConsoleStopLogging()) return true;
	// Reached only when no log was running, so without a file name there is nothing to do and the
	// usage is shown.
	if (argc < 2) return false;

	// Printed before the file is opened, so this line appears on screen but not in the log. Mode
	// "ab" appends to an existing file.
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "file output started to: %s", argv[1]);
	_iconsole_output_file = fopen(argv[1], "ab");
	if (_iconsole_output_file == nullptr) IConsoleReportError("could not open file");
	return true;
}

static void ShowGeneralHelp()
{
	IConsoleWriteLine(ICOLOUR_WARNING, " ---- Corvane Console Help ---- ");
	static constexpr const char *lines[] = {
	    " - variables: [command to list all variables: list_vars]",
	    " set value with '<var> = <value>', use '++/--' to in-or decrement",
	    " or omit '=' and just '<var> <value>'. get value with typing '<var>'",
	    " - commands: [command to list all commands: list_cmds]",
	    " call commands with '<command> <arg2> <arg3>...'",
	    " - to assign strings, or use them as arguments, enclose it within quotes",
	    " like this: '<command> \"string argument with spaces\"'",
	    " - use 'help <command> | <variable>' to get specific information",
	    " - scroll console output with shift + (up | down) | (pageup | pagedown))",
	    " - scroll console input history with the up | down arrows",
	    "",
	};
	for (const char *line : lines)
		IConsoleWriteLine(ICOLOUR_DEFAULT, line);
}

// Looks the name up in the same order as execution does, so the help belongs to what typing the
// name would run. 'help help' calls this with argc 0 and gets the general text.
static bool ConHelp(uint8 argc, char *argv[])
{
	if (argc != 2) {
		ShowGeneralHelp();
		return true;
	}

	const ConsoleCommand *cmd = IConsoleFindCommand(argv[1]);
	if (cmd != nullptr) {
		cmd->proc(0, nullptr);
		return true;
	}

	const ConsoleAlias *alias = IConsoleFindAlias(argv[1]);
	if (alias != nullptr) {
		// This works only when the alias is nothing but a command name. "dir" stands for "ls" and
		// shows the help of ls; "del" stands for "rm %+", which is no command name, so its line is
		// printed.
		cmd = IConsoleFindCommand(alias->cmdline);
		if (cmd != nullptr) {
			cmd->proc(0, nullptr);
		} else {
			IConsoleWriteLineF(ICOLOUR_ERROR, "ERROR: alias is of special type, please see its execution-line: '%s'", alias->cmdline);
		}
		return true;
	}

	const ConsoleVariable *var = IConsoleFindVariable(argv[1]);
	if (var != nullptr) {
		if (var->help != nullptr) IConsoleShowHelpLine(var->help);
		return true;
	}

	IConsoleReportError("command or variable not found");
	return true;
}

static void PrintHooks(const ConsoleHooks &hooks, const char *what)
{
	// The order has to follow ConsoleHookKind, because the index selects both the hook and its
	// label.
	static constexpr const char *kinds[] = {"access", "pre", "post"};
	for (uint i = 0; i < lengthof(kinds); i++) {
		if (hooks.proc[i] == nullptr) continue;
		char text[64];
		snprintf(text, sizeof(text), "%s is %s hooked", what, kinds[i]);
		// Sent as a warning, so the hook lines do not appear at developer level 0.
		IConsoleReportWarning(text);
	}
}

static bool ConInfoCmd(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"Print out debugging information about a command. Usage: 'info_cmd <cmd>'"});
	if (argc < 2) return false;
	const ConsoleCommand *cmd = IConsoleFindCommand(argv[1]);
	if (cmd == nullptr) {
		// Unlike a missing argument, an unknown name returns true: the error is already printed
		// and the usage would add nothing.
		IConsoleReportError("the given command was not found");
		return true;
	}
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "command name: %s", cmd->name);
	// %X takes an unsigned int, so the pointer is converted to that width before it is printed.
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "command proc: 0x%X", (uint)(uintptr_t)cmd->proc);
	PrintHooks(cmd->hook, "command");
	return true;
}

static bool ConInfoVar(uint8 argc, char *argv[])
{
	// Indexed by ConsoleVarType, so a new type needs its name at the same position here.
	static constexpr const char *types[] = {"boolean", "byte", "uint16", "uint32", "int16", "int32", "string"};
	if (argc == 0) return ShowHelp({"Print out debugging information about a variable. Usage: 'info_var <var>'"});
	if (argc < 2) return false;
	const ConsoleVariable *var = IConsoleFindVariable(argv[1]);
	if (var == nullptr) {
		IConsoleReportError("the given variable was not found");
		return true;
	}
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "variable name: %s", var->name);
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "variable type: %s", types[var->type]);
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "variable addr: 0x%X", (uint)(uintptr_t)var->addr);
	PrintHooks(var->hook, "variable");
	return true;
}

// The registry is kept sorted by name, so walking it prints the commands in ascending byte order
// without sorting.
static bool ConListCmds(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"List all registered commands. Usage: 'list_cmds [<pre-filter>]'"});
	const char *prefix = argc > 1 ? argv[1] : nullptr;
	for (const ConsoleCommand *cmd = _iconsole_cmds; cmd != nullptr; cmd = cmd->next) {
		if (HasPrefix(cmd->name, prefix)) IConsoleWriteLineF(ICOLOUR_DEFAULT, "%s", cmd->name);
	}
	return true;
}

static bool ConListVars(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"List all registered variables. Usage: 'list_vars [<pre-filter>]'"});
	const char *prefix = argc > 1 ? argv[1] : nullptr;
	for (const ConsoleVariable *var = _iconsole_vars; var != nullptr; var = var->next) {
		if (HasPrefix(var->name, prefix)) IConsoleWriteLineF(ICOLOUR_DEFAULT, "%s", var->name);
	}
	return true;
}

static bool ConListAliases(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"List all registered aliases. Usage: 'list_aliases [<pre-filter>]'"});
	const char *prefix = argc > 1 ? argv[1] : nullptr;
	for (const ConsoleAlias *alias = _iconsole_aliases; alias != nullptr; alias = alias->next) {
		// Prints the unexpanded line, placeholders included, just as it was given to the alias
		// command.
		if (HasPrefix(alias->name, prefix)) IConsoleWriteLineF(ICOLOUR_DEFAULT, "%s => %s", alias->name, alias->cmdline);
	}
	return true;
}

// Takes the expansion from a single token, so a command with blanks must be quoted: alias hi "echo
// 'good day'" stores the single quotes, which become double quotes when the alias runs.
static bool ConAlias(uint8 argc, char *argv[])
{
	if (argc == 0) {
		return ShowHelp({"Add a new alias, or redefine the behaviour of an existing alias . Usage: 'alias <name> <command>'"});
	}
	if (argc < 3) return false;
	ConsoleAlias *alias = IConsoleFindAlias(argv[1]);
	if (alias == nullptr) {
		IConsoleAddAlias(argv[1], argv[2]);
		return true;
	}
	// Only the expansion is replaced. The item keeps its name and its place in the sorted list, so
	// no link has to change.
	size_t len = strlen(argv[2]) + 1;
	char *cmdline = static_cast<char *>(malloc(len));
	if (cmdline == nullptr) error("Out of memory in the console");
	memcpy(cmdline, argv[2], len);
	free(alias->cmdline);
	alias->cmdline = cmdline;
	return true;
}

static bool ConClear(uint8 argc, char *[])
{
	if (argc == 0) return ShowHelp({"Clear the console buffer. Usage: 'clear'"});
	IConsoleClearBuffer();
	return true;
}

/* ---- Savegame files ---- */

/** The savegame entry named (file name or title) or numbered by the argument; the list stays built for the caller. */
static const FileListItem *FindFileListItem(const char *arg)
{
	// The listing depends on this mode, so it is set before the refresh.
	_saveload_mode = SLD_LOAD_GAME;
	RefreshFileListing();

	// Names and titles are tried before numbers, so a savegame titled "3" wins over the entry with
	// index 3.
	for (uint i = 0; i < _file_list_count; i++) {
		if (strcmp(arg, _file_list[i].name) == 0 || strcmp(arg, _file_list[i].title) == 0) return &_file_list[i];
	}
	char *end;
	unsigned long index = strtoul(arg, &end, 10);
	// The first character must be a digit, because strtoul would also take a sign or leading
	// blanks. The number must fill the whole argument, so "3a" is no index.
	if (end != arg && *end == '\0' && arg[0] >= '0' && arg[0] <= '9' && index < _file_list_count) return &_file_list[index];
	return nullptr;
}

// Only prepares the load: it stores path and title in _pending_game_file and requests the mode
// switch. The current game is not replaced while the command is still running.
static bool ConLoad(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"Load a game by name or index. Usage: 'load <file | number>'"});
	if (argc != 2) return false;

	const char *file = argv[1];
	const FileListItem *item = FindFileListItem(file);
	if (item == nullptr) {
		IConsoleWriteLineF(ICOLOUR_ERROR, "%s: No such file or directory.", file);
	} else if (item->kind == FIOS_TYPE_FILE || item->kind == FIOS_TYPE_OLDFILE) {
		const char *path = BrowseFileListItem(item);
		// A path that does not fit is refused and not shortened, since a cut path could name a
		// different file.
		if (path == nullptr || strlen(path) >= sizeof(_pending_game_file.name)) {
			IConsoleWriteLineF(ICOLOUR_ERROR, "%s: path too long.", file);
		} else {
			SelectFileListKind(item->kind);
			krv_strlcpy(_pending_game_file.name, path, sizeof(_pending_game_file.name));
			// The title has to be copied while the list exists; FreeFileList below ends the use of
			// item.
			krv_strlcpy(_pending_game_file.title, item->title, sizeof(_pending_game_file.title));
			_requested_mode_switch = SM_LOAD;
		}
	} else {
		IConsoleWriteLineF(ICOLOUR_ERROR, "%s: Not a savegame.", file);
	}
	FreeFileList();
	return true;
}

// Finds its target as 'load' does, by name, title or index, and deletes it without asking for
// confirmation.
static bool ConRemove(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"Remove a savegame by name or index. Usage: 'rm <file | number>'"});
	if (argc != 2) return false;

	const char *file = argv[1];
	const FileListItem *item = FindFileListItem(file);
	if (item == nullptr) {
		IConsoleWriteLineF(ICOLOUR_ERROR, "%s: No such file or directory.", file);
	} else {
		/* Delete the listed file itself: its name already carries its own extension. Directories are not removed. */
		bool is_file = item->kind == FIOS_TYPE_FILE || item->kind == FIOS_TYPE_OLDFILE;
		const char *path = is_file ? BrowseFileListItem(item) : nullptr;
		// A directory leaves path null and takes the same error message as a failed unlink; the
		// test for null keeps unlink from being called then.
		if (path == nullptr || unlink(path) != 0) IConsoleWriteLineF(ICOLOUR_ERROR, "%s: Failed to delete file", file);
	}
	FreeFileList();
	return true;
}

/** True when a name typed at the console stays inside its directory. */
static bool IsPlainFileName(const char *name)
{
	// Two dots are refused anywhere in the name, so "a..b" is rejected along with "..". An empty
	// name would otherwise give a file called just ".sav".
	return name[0] != '\0' && strchr(name, '/') == nullptr && strstr(name, "..") == nullptr;
}

// Saves at once, within the command, and adds the extension itself: 'save foo' writes foo.sav in
// the save directory, or in the current directory when none is set.
static bool ConSave(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"Save the current game. Usage: 'save <filename>'"});
	if (argc != 2) return false;

	char path[MAX_PATH_LEN];
	const char *dir = _directories.save_dir != nullptr ? _directories.save_dir : ".";
	// snprintf returns the length the full path would need, so a result of at least the buffer
	// size means it was cut. The condition below then fails before SaveOrLoad is reached.
	int len = snprintf(path, sizeof(path), "%s%s%s.sav", dir, "/", argv[1]);
	IConsoleWriteLine(ICOLOUR_DEFAULT, "Saving map...");
	/* A name must not leave the save directory, and without a world there is nothing to save. The save engine
	 * itself refuses (and says so) while another save is being written. */
	if (!IsPlainFileName(argv[1]) || len < 0 || (size_t)len >= sizeof(path) || _m == nullptr ||
	    SaveOrLoad(path, SL_SAVE_GAME) != SLR_DONE) {
		IConsoleWriteLine(ICOLOUR_ERROR, "SaveMap failed");
	} else {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "Map sucessfully saved to %s", path);
	}
	return true;
}

// Shows titles with their index. The list is built for this call and freed again before returning.
static bool ConListFiles(uint8 argc, char *[])
{
	if (argc == 0) {
		return ShowHelp({"List all loadable savegames and directories in the current dir via console. Usage: 'ls | dir'"});
	}
	RefreshFileListing();
	for (uint i = 0; i < _file_list_count; i++)
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "%d) %s", (int)i, _file_list[i].title);
	FreeFileList();
	return true;
}

// Changes _browse_path through BrowseFileListItem; the working directory of the process is not
// touched here.
static bool ConChangeDirectory(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"Change the dir via console. Usage: 'cd <directory | number>'"});
	if (argc != 2) return false;

	const char *file = argv[1];
	const FileListItem *item = FindFileListItem(file);
	if (item == nullptr) {
		IConsoleWriteLineF(ICOLOUR_ERROR, "%s: No such file or directory.", file);
	} else if (item->kind == FIOS_TYPE_PARENT || item->kind == FIOS_TYPE_DIR) {
		char before[BROWSE_PATH_SIZE];
		// The old path is kept for comparison, because an unchanged path is how a failed step into
		// a subdirectory is noticed. The parent entry is left out of that test.
		krv_strlcpy(before, _browse_path, sizeof(before));
		BrowseFileListItem(item);
		if (item->kind == FIOS_TYPE_DIR && strcmp(before, _browse_path) == 0) {
			IConsoleWriteLineF(ICOLOUR_ERROR, "%s: path too long.", file);
		}
	} else {
		IConsoleWriteLineF(ICOLOUR_ERROR, "%s: Not a directory.", file);
	}
	FreeFileList();
	return true;
}

static bool ConPrintWorkingDirectory(uint8 argc, char *[])
{
	if (argc == 0) return ShowHelp({"Print out the current working directory. Usage: 'pwd'"});
	/* Building the list makes sure the browse path exists. */
	ListSavegameFiles(SLD_LOAD_GAME);
	FreeFileList();
	IConsoleWriteLine(ICOLOUR_DEFAULT, _browse_path);
	return true;
}

/* ---- Starting and leaving games ---- */

static bool ConExit(uint8 argc, char *[])
{
	if (argc == 0) return ShowHelp({"Exit the game. Usage: 'exit'"});
	// Only sets a flag, so the command returns normally and the console can finish its work.
	_exit_requested = 1;
	return true;
}

static bool ConPart(uint8 argc, char *[])
{
	if (argc == 0) return ShowHelp({"Leave the currently joined/running game (only ingame). Usage: 'part'"});
	// Outside a normal game this returns false, so the player sees the usage line, which says that
	// the command works only in a game.
	if (_play_mode != PM_NORMAL) return false;
	_requested_mode_switch = SM_MENU;
	return true;
}

static bool ConNewGame(uint8 argc, char *argv[])
{
	if (argc == 0) {
		return ShowHelp({"Start a new game. Usage: 'newgame [seed]'", "The server can force a new game using 'newgame'; any client joined "
		                                                              "will rejoin after the server is done generating the new game."});
	}
	// The seed is read as decimal only, unlike numbers read by ParseConsoleNumber. Without an
	// argument 0xFFFFFFFF is passed.
	StartNewGameWithSeed(argc > 1 ? (uint32)strtoul(argv[1], nullptr, 10) : 0xFFFFFFFF);
	return true;
}

static bool ConRestart(uint8 argc, char *[])
{
	if (argc == 0) {
		return ShowHelp(
		    {"Restart game. Usage: 'restart'", "Restarts a game. It tries to reproduce the exact same map as the game started with."});
	}
	/* Before a world exists there is nothing to reproduce. */
	if (_m == nullptr) return true;
	// The settings hold the map size as a power of two: for a side of 256 tiles the count of
	// trailing zero bits is 8. Taking it from the live map keeps the size even if the setting was
	// changed since.
	_patch_settings.map_x = (uint8)std::countr_zero(MapSizeX());
	_patch_settings.map_y = (uint8)std::countr_zero(MapSizeY());
	/* The next frame tears the world down, never the command itself. */
	_requested_mode_switch = SM_NEWGAME;
	return true;
}

static bool ConGetSeed(uint8 argc, char *[])
{
	if (argc == 0) {
		return ShowHelp({"Returns the seed used to create this game. Usage: 'getseed'",
		                 "The seed can be used to reproduce the exact same map as the game started with."});
	}
	// Printed as unsigned decimal, the form in which 'newgame' reads a seed.
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "Generation Seed: %u", _patch_settings.generation_seed);
	return true;
}

static bool ConResetEngines(uint8 argc, char *[])
{
	if (argc == 0) {
		return ShowHelp({"Reset status data of all engines. This might solve some issues with 'lost' engines. Usage: 'resetengines'"});
	}
	SetUpEnginesAtGameStart();
	return true;
}

// Accepts its two words in either order and ignores words it does not know. More than two give the
// usage.
static bool ConScreenshot(uint8 argc, char *argv[])
{
	if (argc == 0) {
		return ShowHelp({"Create a screenshot of the game. Usage: 'screenshot [big | no_con]'",
		                 "'big' makes a screenshot of the whole map, 'no_con' hides the console to create the screenshot"});
	}
	if (argc > 3) return false;
	bool big = false;
	for (uint i = 1; i < argc; i++) {
		if (strcmp(argv[i], "big") == 0) big = true;
		// The console is hidden while the arguments are read, before the screenshot is requested.
		if (strcmp(argv[i], "no_con") == 0) IConsoleHide();
	}
	RequestScreenshot(big ? SC_WORLD : SC_SCREEN);
	return true;
}

static bool ConScrollToTile(uint8 argc, char *argv[])
{
	if (argc == 0) {
		return ShowHelp(
		    {"Center the screen on a given tile. Usage: 'scrollto <tile>'", "Tile can be either decimal (34161) or hexadecimal (0x4a5B)"});
	}
	if (argc != 2) return false;
	uint32 tile;
	// The base is detected from the text, so 0x4a5B works as the help says, but a leading zero
	// makes a number octal.
	if (!ParseConsoleNumber(argv[1], &tile)) return false;
	// The map must be tested first, as there is no size to compare with before a world exists.
	// Valid tiles run from 0 to MapSize() - 1.
	if (_m == nullptr || tile >= MapSize()) {
		IConsoleWriteLine(ICOLOUR_ERROR, "Tile does not exist");
		return true;
	}
	CentreMainViewOnTile(tile);
	return true;
}

// One argument prints a setting and two change it. The name is passed on as typed, since patch
// settings are not part of the console's variable registry.
static bool ConPatch(uint8 argc, char *argv[])
{
	if (argc == 0) {
		return ShowHelp({"Change patch variables for all players. Usage: 'patch <name> [<value>]'",
		                 "Omitting <value> will print out the current value of the patch-setting."});
	}
	if (argc == 1 || argc > 3) return false;
	if (argc == 2) {
		PrintPatchSetting(argv[1]);
		return true;
	}
	uint32 value;
	if (!ParseConsoleNumber(argv[2], &value)) return false;
	// The cast brings negative values back: "-5" is parsed to 0xFFFFFFFB, which is -5 as an int32.
	if (!SetPatchSettingByName(argv[1], (int32)value)) IConsoleReportError("This command/variable is only available to a network server.");
	return true;
}

// Expects empty registries: a name that is already present is reported as an error and its old
// entry stays. The order of the calls does not matter, because insertion sorts by name.
void IConsoleRegisterStandardCommands()
{
	IConsoleAddCommand("debug_level", ConDebugLevel);
	IConsoleAddCommand("dump_vars", ConDumpVars);
	IConsoleAddCommand("echo", ConEcho);
	IConsoleAddCommand("echoc", ConEchoC);
	IConsoleAddCommand("exec", ConExec);
	IConsoleAddCommand("exit", ConExit);
	IConsoleAddCommand("part", ConPart);
	IConsoleAddCommand("help", ConHelp);
	IConsoleAddCommand("info_cmd", ConInfoCmd);
	IConsoleAddCommand("info_var", ConInfoVar);
	IConsoleAddCommand("list_cmds", ConListCmds);
	IConsoleAddCommand("list_vars", ConListVars);
	IConsoleAddCommand("list_aliases", ConListAliases);
	IConsoleAddCommand("newgame", ConNewGame);
	IConsoleAddCommand("restart", ConRestart);
	IConsoleAddCommand("getseed", ConGetSeed);
	// Shares its procedure with 'exit', so the help text of 'quit' names 'exit'.
	IConsoleAddCommand("quit", ConExit);
	IConsoleAddCommand("resetengines", ConResetEngines);
	IConsoleAddCommand("return", ConReturn);
	IConsoleAddCommand("screenshot", ConScreenshot);
	IConsoleAddCommand("script", ConScript);
	IConsoleAddCommand("scrollto", ConScrollToTile);
	IConsoleAddCommand("alias", ConAlias);
	IConsoleAddCommand("load", ConLoad);
	IConsoleAddCommand("rm", ConRemove);
	IConsoleAddCommand("save", ConSave);
	IConsoleAddCommand("ls", ConListFiles);
	IConsoleAddCommand("cd", ConChangeDirectory);
	IConsoleAddCommand("pwd", ConPrintWorkingDirectory);
	IConsoleAddCommand("clear", ConClear);
	IConsoleAddCommand("patch", ConPatch);

	// An alias without a placeholder drops the arguments of its call: 'dir abc' runs plain 'ls'.
	IConsoleAddAlias("dir", "ls");
	// %+ quotes each argument again, so that del "my game" reaches rm as one name and not as two.
	IConsoleAddAlias("del", "rm %+");
	IConsoleAddAlias("newmap", "newgame");
	IConsoleAddAlias("new_map", "newgame");
	IConsoleAddAlias("new_game", "newgame");

	// The engine reads this byte directly in its report functions, so a new value takes effect
	// with the next message.
	IConsoleAddVariable("developer", &_console_developer_level, CVAR_BYTE,
	                    "Redirect debugging output from the console/command line to the ingame console (value 2). Default value: 1");
}

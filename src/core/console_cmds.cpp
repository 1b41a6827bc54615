/** @file console_cmds.cpp The standard console commands, aliases and variables. */
#include "core/console.h"
#include "core/debug_levels.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <cstdio>
#include <cstring>

extern uint _iconsole_nesting;

/** Rows of the text colour table; echoc refuses anything else. */
static constexpr uint32 TEXT_COLOUR_COUNT = 17;

static bool ShowHelp(std::initializer_list<const char *> lines)
{
	for (const char *line : lines) IConsoleShowHelpLine(line);
	return true;
}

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
		if (HasPrefix(var->name, prefix)) IConsoleVarPrintValue(var);
	}
	return true;
}

static bool ConEcho(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"Print back the first argument to the console. Usage: 'echo <arg>'"});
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
	unsigned long colour = strtoul(argv[1], &end, 10);
	/* The colour indexes the text colour table: anything outside it is refused. */
	if (end == argv[1] || *end != '\0' || colour >= TEXT_COLOUR_COUNT) return false;
	IConsoleWriteLine((uint8)colour, argv[2]);
	return true;
}

static bool ConExec(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"Execute a local script file. Usage: 'exec <script> <?>'"});
	if (argc < 2) return false;

	FILE *f = fopen(argv[1], "r");
	if (f == nullptr) {
		uint32 quiet;
		if (argc < 3 || !ParseConsoleNumber(argv[2], &quiet) || quiet != 0) IConsoleReportError("script file not found");
		return true;
	}
	if (_iconsole_nesting >= ICON_MAX_NESTING) {
		IConsoleReportError("aliases or scripts nested too deeply, aborting");
		fclose(f);
		return true;
	}
	_iconsole_nesting++;

	/* A script run from a script hands the running state back when it ends, so the outer one goes on. */
	bool outer_running = _script_running;
	_script_running = true;
	char line[ICON_CMDLINE_SIZE];
	while (_script_running && fgets(line, sizeof(line), f) != nullptr) {
		size_t len = strcspn(line, "\r\n");
		if (strchr(line, '\n') == nullptr && !feof(f)) {
			/* The buffer filled up before the line's end: consume the rest of it, so that its tail never runs as a
			 * command of its own. The line fits when a carriage return cut it or its end follows at once. */
			int c = fgetc(f);
			bool fits = line[len] == '\r' || c == '\n' || c == '\r' || c == EOF;
			while (c != EOF && c != '\n') c = fgetc(f);
			if (!fits) {
				IConsoleReportError("script line too long, line skipped");
				continue;
			}
		}
		line[len] = '\0';
		IConsoleExecuteLine(line);
	}
	if (ferror(f)) IConsoleReportError("Encountered errror while trying to read from script file");
	_script_running = outer_running;
	fclose(f);

	_iconsole_nesting--;
	return true;
}

static bool ConReturn(uint8 argc, char *[])
{
	if (argc == 0) return ShowHelp({"Stop executing a running script. Usage: 'return'"});
	_script_running = false;
	return true;
}

static bool ConScript(uint8 argc, char *argv[])
{
	if (argc == 0) {
		return ShowHelp({"Start or stop logging console output to a file. Usage: 'script <filename>'",
			"If filename is omitted, a running log is stopped if it is active"});
	}
	if (IConsoleStopLogging()) return true;
	if (argc < 2) return false;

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
	for (const char *line : lines) IConsoleWriteLine(ICOLOUR_DEFAULT, line);
}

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
	static constexpr const char *kinds[] = {"access", "pre", "post"};
	for (uint i = 0; i < lengthof(kinds); i++) {
		if (hooks.proc[i] == nullptr) continue;
		char text[64];
		snprintf(text, sizeof(text), "%s is %s hooked", what, kinds[i]);
		IConsoleReportWarning(text);
	}
}

static bool ConInfoCmd(uint8 argc, char *argv[])
{
	if (argc == 0) return ShowHelp({"Print out debugging information about a command. Usage: 'info_cmd <cmd>'"});
	if (argc < 2) return false;
	const ConsoleCommand *cmd = IConsoleFindCommand(argv[1]);
	if (cmd == nullptr) {
		IConsoleReportError("the given command was not found");
		return true;
	}
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "command name: %s", cmd->name);
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "command proc: 0x%X", (uint)(uintptr_t)cmd->proc);
	PrintHooks(cmd->hook, "command");
	return true;
}

static bool ConInfoVar(uint8 argc, char *argv[])
{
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
		if (HasPrefix(alias->name, prefix)) IConsoleWriteLineF(ICOLOUR_DEFAULT, "%s => %s", alias->name, alias->cmdline);
	}
	return true;
}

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

void IConsoleRegisterStandardCommands()
{
	IConsoleAddCommand("debug_level", ConDebugLevel);
	IConsoleAddCommand("dump_vars", ConDumpVars);
	IConsoleAddCommand("echo", ConEcho);
	IConsoleAddCommand("echoc", ConEchoC);
	IConsoleAddCommand("exec", ConExec);
	IConsoleAddCommand("help", ConHelp);
	IConsoleAddCommand("info_cmd", ConInfoCmd);
	IConsoleAddCommand("info_var", ConInfoVar);
	IConsoleAddCommand("list_cmds", ConListCmds);
	IConsoleAddCommand("list_vars", ConListVars);
	IConsoleAddCommand("list_aliases", ConListAliases);
	IConsoleAddCommand("return", ConReturn);
	IConsoleAddCommand("script", ConScript);
	IConsoleAddCommand("alias", ConAlias);
	IConsoleAddCommand("clear", ConClear);

	IConsoleAddAlias("dir", "ls");
	IConsoleAddAlias("del", "rm %+");
	IConsoleAddAlias("newmap", "newgame");
	IConsoleAddAlias("new_map", "newgame");
	IConsoleAddAlias("new_game", "newgame");

	IConsoleAddVariable("developer", &_console_developer_level, CVAR_BYTE,
		"Redirect debugging output from the console/command line to the ingame console (value 2). Default value: 1");
}

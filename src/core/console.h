/** @file console.h The command console: registries of commands, aliases and variables, line execution, output buffer and history. */
#ifndef CORE_CONSOLE_H
#define CORE_CONSOLE_H

#include "core/stdafx.h"

#include <cstdio>

/** Text colours of console lines (palette text colour numbers). */
static constexpr uint8 ICOLOUR_DEFAULT = 1;
static constexpr uint8 ICOLOUR_COMMAND = 2;
static constexpr uint8 ICOLOUR_ERROR = 3;
static constexpr uint8 ICOLOUR_DEBUG = 5;
static constexpr uint8 ICOLOUR_BANNER_RULE = 12;
static constexpr uint8 ICOLOUR_WARNING = 13;

static constexpr uint ICON_BUFFER_LINES = 80;    ///< Lines kept in the output buffer.
static constexpr uint ICON_HISTORY_SIZE = 20;    ///< Command lines kept in the history.
static constexpr uint ICON_CMDLINE_SIZE = 255;   ///< Bytes of the command line, terminator included.
static constexpr uint ICON_MAX_TOKENS = 20;      ///< Tokens of one executed line.
static constexpr uint ICON_TOKEN_AREA = 1024;    ///< Bytes for the tokens of one executed line.
static constexpr uint ICON_MAX_ALIAS_LINES = 40; ///< Command lines one alias expands to.
static constexpr uint ICON_MAX_NESTING = 10;     ///< Aliases and scripts running inside each other.

/** Window state of the console. */
enum ConsoleState : uint8 {
	ICONSOLE_FULL = 0,   ///< Screen height minus 12 pixels.
	ICONSOLE_OPENED = 1, ///< A third of the screen height.
	ICONSOLE_CLOSED = 2,
};

enum ConsoleVarType : uint8 {
	CVAR_BOOLEAN = 0,
	CVAR_BYTE = 1,
	CVAR_UINT16 = 2,
	CVAR_UINT32 = 3,
	CVAR_INT16 = 4,
	CVAR_INT32 = 5,
	CVAR_STRING = 6,
};

enum ConsoleHookKind : uint8 {
	HOOK_ACCESS = 0, ///< May the command or variable be used now?
	HOOK_BEFORE = 1,
	HOOK_AFTER = 2,
};

/** A command (or variable change) procedure. Called with argc 0 it prints its help and succeeds. */
using ConsoleProc = bool (*)(uint8 argc, char *argv[]);
using ConsoleHookProc = bool (*)();

struct ConsoleHooks {
	ConsoleHookProc proc[3]; ///< Indexed by ConsoleHookKind; a missing hook counts as success.
};

struct ConsoleCommand {
	char *name;
	ConsoleCommand *next; ///< Next command in ascending byte order of the names.
	ConsoleProc proc;
	ConsoleHooks hook;
};

struct ConsoleAlias {
	char *name;
	ConsoleAlias *next;
	char *cmdline; ///< The expansion, with its placeholders.
};

struct ConsoleVariable {
	char *name;
	ConsoleVariable *next;
	void *addr;
	uint32 size; ///< Buffer size of a string variable.
	char *help;  ///< May be null.
	ConsoleVarType type;
	ConsoleProc proc; ///< When set it replaces the built-in reading and assignment.
	ConsoleHooks hook;
};

extern ConsoleCommand *_iconsole_cmds;
extern ConsoleAlias *_iconsole_aliases;
extern ConsoleVariable *_iconsole_vars;

extern char *_iconsole_buffer[ICON_BUFFER_LINES];
extern uint8 _iconsole_cbuffer[ICON_BUFFER_LINES];
extern uint _iconsole_scroll;
extern char *_iconsole_history[ICON_HISTORY_SIZE];
extern int _iconsole_historypos;
extern char _iconsole_cmdline[ICON_CMDLINE_SIZE];
extern ConsoleState _console_state;
extern FILE *_iconsole_output_file;
extern uint8 _console_developer_level;
extern bool _script_running;

/* Registration; every name is copied. */
void IConsoleAddCommand(const char *name, ConsoleProc proc);
void IConsoleAddAlias(const char *name, const char *cmdline);
void IConsoleAddVariable(const char *name, void *addr, ConsoleVarType type, const char *help);
void IConsoleAddStringVariable(const char *name, char *addr, uint32 size, const char *help);
void IConsoleHookAdd(ConsoleHooks *hooks, ConsoleHookKind kind, ConsoleHookProc proc);
bool IConsoleHookHandle(const ConsoleHooks *hooks, ConsoleHookKind kind);
void IConsoleAddCommandHook(const char *name, ConsoleHookKind kind, ConsoleHookProc proc);
void IConsoleAddVariableHook(const char *name, ConsoleHookKind kind, ConsoleHookProc proc);
void IConsoleSetVariableProc(const char *name, ConsoleProc proc);
ConsoleCommand *IConsoleFindCommand(const char *name);
ConsoleAlias *IConsoleFindAlias(const char *name);
ConsoleVariable *IConsoleFindVariable(const char *name);

/* Output. */
void IConsoleWriteLine(uint8 colour, const char *text);
void IConsoleWriteLineF(uint8 colour, const char *fmt, ...) CORVANE_PRINTF(2, 3);
/** The same as IConsoleWriteLineF, under the name the rest of the game uses for console output. */
void IConsolePrintF(uint8 colour, const char *fmt, ...) CORVANE_PRINTF(2, 3);
void IConsoleReportError(const char *text);
void IConsoleReportWarning(const char *text);
void IConsoleReportDebug(const char *text);
void IConsoleShowHelpLine(const char *text);

/* Execution and state. */
void IConsoleExecuteLine(const char *line);
/**
 * Splits a command line into tokens: double quotes group blanks, a backslash before a double quote copies the quote.
 * @param line The line; it is read up to its terminator.
 * @param area Where the terminated tokens are stored; \p area_size bytes, at least 1.
 * @param tokens Receives up to \p max_tokens pointers into \p area.
 * @return The number of tokens.
 */
uint IConsoleTokenize(const char *line, char *area, size_t area_size, char *tokens[], uint max_tokens);
void IConsoleStart();
void IConsoleShutdown();
/* The console window (its code lives with the windows; the engine here stays headless). */
/** Opens the console at a third of the screen, or closes it, and redraws the screen. */
void IConsoleToggle();
/** Opens the console when it is closed. */
void IConsoleShow();
/** Closes the console when it is open at a third of the screen. */
void IConsoleHide();
struct GuiWindow;
/** Sizes the console window for its state after a screen-size change. */
void IConsoleFitWindow(GuiWindow *w);
void IConsoleHistoryNavigate(int direction);
void IConsoleHistoryPush(const char *line);
void IConsoleClearCommandLine();
void IConsoleClearBuffer();
bool IConsoleStopLogging();

/* Variables. */
uint32 IConsoleVarGetValue(const ConsoleVariable *var);
/** The value of a variable as text, into \p buf of \p size bytes (50 are always enough for numbers). */
void IConsoleVarGetStringValue(const ConsoleVariable *var, char *buf, size_t size);
void IConsoleVarSetValue(const ConsoleVariable *var, uint32 value);
void IConsoleVarPrintValue(const ConsoleVariable *var);
void IConsoleVarApply(const ConsoleVariable *var, uint8 argc, char *argv[]);

/** Reads "on"/"true" (1), "off"/"false" (0) or a number with automatic base; false when nothing could be read. */
bool ParseConsoleNumber(const char *text, uint32 *value);

/**
 * Enters one more level of aliases or scripts running inside each other.
 * @return false (with the error printed) at the limit; the levels below then stop too, so that an alias or script
 * that calls itself several times cannot multiply into endless work.
 */
bool IConsoleEnterNesting();
/** Leaves a level entered with IConsoleEnterNesting. */
void IConsoleLeaveNesting();
/** True once the nesting limit was hit, until the outermost alias or script has returned. */
bool IConsoleNestingAborted();

/** Registers the standard commands, aliases and variables; called by IConsoleStart. */
void IConsoleRegisterStandardCommands();

#endif /* CORE_CONSOLE_H */

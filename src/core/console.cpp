/** @file console.cpp The console engine: registries, tokeniser, aliases, variables, output buffer, history and logging. */
#include "core/console.h"

#include "strings/string_utils.h"
#include "window/window.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

// Runs the text console: three name-sorted registries hold commands, aliases and variables, and
// further globals hold output lines, typed history and the log file. IConsoleExecuteLine checks
// and tokenises a line, then looks for a command, an alias and a variable, in that order. An alias
// is expanded into new lines that go back through the same function, with a nesting counter
// limiting the depth. Output ends up in IConsoleWriteLine, which fills the line buffer and the
// log. IConsoleStart resets this shared state and registers the standard entries; IConsoleShutdown
// frees it.
ConsoleCommand *_iconsole_cmds;
ConsoleAlias *_iconsole_aliases;
ConsoleVariable *_iconsole_vars;

// Each entry is null or a heap string owned by the buffer. The oldest line is at index 0, the
// newest at ICON_BUFFER_LINES - 1.
char *_iconsole_buffer[ICON_BUFFER_LINES];
uint8 _iconsole_cbuffer[ICON_BUFFER_LINES];
uint _iconsole_scroll = ICON_BUFFER_LINES - 1;
// The newest line is at index 0, the other way round from the output buffer; unused entries at the
// end are null.
char *_iconsole_history[ICON_HISTORY_SIZE];
int _iconsole_historypos = ICON_HISTORY_SIZE - 1;
char _iconsole_cmdline[ICON_CMDLINE_SIZE];
ConsoleState _console_state = ICONSOLE_CLOSED;
FILE *_iconsole_output_file;
uint8 _console_developer_level = 1;
bool _script_running;

/** How deep aliases and scripts currently run inside each other. */
static uint _iconsole_nesting;
/** Set when the nesting limit was hit: every level still running stops. */
static bool _iconsole_nesting_aborted;

// Returns a heap copy that its new owner must free(). The copy step relies on error() not
// returning, as it would otherwise write through a null pointer.
static char *CopyString(const char *s)
{
	size_t len = strlen(s) + 1;
	char *copy = static_cast<char *>(malloc(len));
	if (copy == nullptr) error("Out of memory in the console");
	memcpy(copy, s, len);
	return copy;
}

/* ---- Registries: singly linked lists sorted by name in ascending byte order. ---- */

/** Inserts \p item at its sorted place; false (and nothing inserted) when the name exists already. */
template <typename T> static bool InsertSorted(T **list, T *item)
{
	// Walking with a pointer to the link, not to the item, lets the insertion below treat the list
	// head and a middle place alike.
	T **link = list;
	while (*link != nullptr) {
		int cmp = strcmp((*link)->name, item->name);
		if (cmp == 0) return false;
		if (cmp > 0) break;
		link = &(*link)->next;
	}
	// Here *link is the first item with a greater name, or null at the end of the list. With "a"
	// and "c" stored, "b" gets "c" as its next item and replaces it in the link of "a".
	item->next = *link;
	*link = item;
	return true;
}

// Linear search by exact, case-sensitive name. It does not depend on the sort order; that shows
// when the lists are walked for printing.
template <typename T> static T *FindByName(T *list, const char *name)
{
	for (T *item = list; item != nullptr; item = item->next) {
		if (strcmp(item->name, name) == 0) return item;
	}
	return nullptr;
}

// The name is checked before anything is allocated, so a duplicate costs nothing and the first
// registration stays. calloc leaves the hooks null, which IConsoleHookHandle counts as success.
void IConsoleAddCommand(const char *name, ConsoleProc proc)
{
	if (IConsoleFindCommand(name) != nullptr) {
		IConsoleReportError("a command with this name already exists; insertion aborted");
		return;
	}
	ConsoleCommand *cmd = static_cast<ConsoleCommand *>(calloc(1, sizeof(ConsoleCommand)));
	if (cmd == nullptr) error("Out of memory in the console");
	cmd->name = CopyString(name);
	cmd->proc = proc;
	InsertSorted(&_iconsole_cmds, cmd);
}

// Both strings are copied, so the caller may pass tokens from a line that is about to go away.
// Redefining an existing alias is done by the 'alias' command, not here.
void IConsoleAddAlias(const char *name, const char *cmdline)
{
	if (IConsoleFindAlias(name) != nullptr) {
		IConsoleReportError("an alias with this name already exists; insertion aborted");
		return;
	}
	ConsoleAlias *alias = static_cast<ConsoleAlias *>(calloc(1, sizeof(ConsoleAlias)));
	if (alias == nullptr) error("Out of memory in the console");
	alias->name = CopyString(name);
	alias->cmdline = CopyString(cmdline);
	InsertSorted(&_iconsole_aliases, alias);
}

// Keeps addr as a borrowed pointer: the storage must outlive the registration and have the width
// that type implies, because reads and writes cast it accordingly.
static ConsoleVariable *AddVariable(const char *name, void *addr, ConsoleVarType type, uint32 size, const char *help)
{
	if (IConsoleFindVariable(name) != nullptr) {
		IConsoleReportError("a variable with this name already exists; insertion aborted");
		return nullptr;
	}
	ConsoleVariable *var = static_cast<ConsoleVariable *>(calloc(1, sizeof(ConsoleVariable)));
	if (var == nullptr) error("Out of memory in the console");
	var->name = CopyString(name);
	var->addr = addr;
	var->type = type;
	var->size = size;
	var->help = help != nullptr ? CopyString(help) : nullptr;
	InsertSorted(&_iconsole_vars, var);
	return var;
}

void IConsoleAddVariable(const char *name, void *addr, ConsoleVarType type, const char *help)
{
	AddVariable(name, addr, type, 0, help);
}

// The size is the whole buffer, terminator included; IConsoleVarApply passes it on as the limit
// when it copies a new value.
void IConsoleAddStringVariable(const char *name, char *addr, uint32 size, const char *help)
{
	AddVariable(name, addr, CVAR_STRING, size, help);
}

// There is one slot for each kind, so a later hook replaces the earlier one. A null proc is
// ignored and therefore cannot remove a hook.
void IConsoleHookAdd(ConsoleHooks *hooks, ConsoleHookKind kind, ConsoleHookProc proc)
{
	if (hooks == nullptr || proc == nullptr) return;
	hooks->proc[kind] = proc;
}

bool IConsoleHookHandle(const ConsoleHooks *hooks, ConsoleHookKind kind)
{
	if (hooks == nullptr || hooks->proc[kind] == nullptr) return true;
	return hooks->proc[kind]();
}

void IConsoleAddCommandHook(const char *name, ConsoleHookKind kind, ConsoleHookProc proc)
{
	ConsoleCommand *cmd = IConsoleFindCommand(name);
	if (cmd != nullptr) IConsoleHookAdd(&cmd->hook, kind, proc);
}

void IConsoleAddVariableHook(const char *name, ConsoleHookKind kind, ConsoleHookProc proc)
{
	ConsoleVariable *var = IConsoleFindVariable(name);
	if (var != nullptr) IConsoleHookAdd(&var->hook, kind, proc);
}

// Once set, the procedure gets argc 0 to show the value and argc 1 with the new value in argv[0].
// There is no command name in front, unlike in a call of a command.
void IConsoleSetVariableProc(const char *name, ConsoleProc proc)
{
	ConsoleVariable *var = IConsoleFindVariable(name);
	if (var != nullptr) var->proc = proc;
}

ConsoleCommand *IConsoleFindCommand(const char *name)
{
	return FindByName(_iconsole_cmds, name);
}
ConsoleAlias *IConsoleFindAlias(const char *name)
{
	return FindByName(_iconsole_aliases, name);
}
ConsoleVariable *IConsoleFindVariable(const char *name)
{
	return FindByName(_iconsole_vars, name);
}

/* ---- Output ---- */

void IConsoleWriteLine(uint8 colour, const char *text)
{
	char *line = CopyString(text);
	StripColourCodes(line);
	ReplaceInvalidChars(line);

	// The oldest line must be freed before the shift overwrites its pointer. The colours move by
	// the same step, so that both arrays keep describing the same line.
	free(_iconsole_buffer[0]);
	memmove(&_iconsole_buffer[0], &_iconsole_buffer[1], sizeof(_iconsole_buffer[0]) * (ICON_BUFFER_LINES - 1));
	memmove(&_iconsole_cbuffer[0], &_iconsole_cbuffer[1], sizeof(_iconsole_cbuffer[0]) * (ICON_BUFFER_LINES - 1));
	_iconsole_buffer[ICON_BUFFER_LINES - 1] = line;
	_iconsole_cbuffer[ICON_BUFFER_LINES - 1] = colour;

	if (_iconsole_output_file != nullptr) {
		fputs(line, _iconsole_output_file);
		fputc('\n', _iconsole_output_file);
		// Flushing after each line makes it visible in the file at once, not only when logging
		// stops.
		fflush(_iconsole_output_file);
	}
	MarkWindowDirtyByKey(WCLS_CONSOLE, 0);
}

// Formats into a fixed buffer, so a message longer than 1023 bytes is cut there.
static void WriteLineV(uint8 colour, const char *fmt, va_list va)
{
	char buf[1024];
	vsnprintf(buf, sizeof(buf), fmt, va);
	IConsoleWriteLine(colour, buf);
}

void IConsoleWriteLineF(uint8 colour, const char *fmt, ...)
{
	va_list va;
	va_start(va, fmt);
	WriteLineV(colour, fmt, va);
	va_end(va);
}

void IConsolePrintF(uint8 colour, const char *fmt, ...)
{
	va_list va;
	va_start(va, fmt);
	WriteLineV(colour, fmt, va);
	va_end(va);
}

void IConsoleReportError(const char *text)
{
	IConsoleWriteLineF(ICOLOUR_ERROR, "ERROR: %s", text);
}

// Shown from developer level 1 on, while debug text needs level 2; errors ignore the level.
void IConsoleReportWarning(const char *text)
{
	if (_console_developer_level < 1) return;
	IConsoleWriteLineF(ICOLOUR_WARNING, "WARNING: %s", text);
}

void IConsoleReportDebug(const char *text)
{
	if (_console_developer_level < 2) return;
	IConsoleWriteLineF(ICOLOUR_DEBUG, "dbg: %s", text);
}

void IConsoleShowHelpLine(const char *text)
{
	IConsoleWriteLineF(ICOLOUR_WARNING, "- %s", text);
}

// The result tells whether a log was running, which the 'script' command uses to decide between
// stopping and starting one.
bool IConsoleStopLogging()
{
	if (_iconsole_output_file == nullptr) return false;
	// Written while the file is still open, so that the log itself ends with this line.
	IConsoleWriteLine(ICOLOUR_DEFAULT, "file output complete");
	fclose(_iconsole_output_file);
	_iconsole_output_file = nullptr;
	return true;
}

void IConsoleClearBuffer()
{
	for (uint i = 0; i < ICON_BUFFER_LINES; i++) {
		free(_iconsole_buffer[i]);
		_iconsole_buffer[i] = nullptr;
		_iconsole_cbuffer[i] = 0;
	}
}

/* ---- History and command line ---- */

void IConsoleClearCommandLine()
{
	memset(_iconsole_cmdline, 0, sizeof(_iconsole_cmdline));
}

// Drops the oldest entry and puts a copy of the line at index 0. The position goes to the last
// index, so that the next step of +1 wraps round to the line just pushed.
void IConsoleHistoryPush(const char *line)
{
	free(_iconsole_history[ICON_HISTORY_SIZE - 1]);
	memmove(&_iconsole_history[1], &_iconsole_history[0], sizeof(_iconsole_history[0]) * (ICON_HISTORY_SIZE - 1));
	_iconsole_history[0] = CopyString(line);
	_iconsole_historypos = ICON_HISTORY_SIZE - 1;
}

// A positive direction goes to older lines, a negative one to newer lines, and both wrap round.
// The chosen entry is copied into the command line; editing it there leaves the history as it was.
void IConsoleHistoryNavigate(int direction)
{
	int i = _iconsole_historypos + direction;
	if (i < 0) i = ICON_HISTORY_SIZE - 1;
	if (i >= (int)ICON_HISTORY_SIZE) i = 0;

	// With entries 0 to 2 filled, +1 from 2 reaches the empty entry 3 and wraps to 0; -1 from 0
	// becomes 19 and walks down to 2.
	if (direction > 0 && _iconsole_history[i] == nullptr) i = 0;
	if (direction < 0) {
		while (i > 0 && _iconsole_history[i] == nullptr)
			i--;
	}
	_iconsole_historypos = i;
	IConsoleClearCommandLine();
	/* Entry 0 holds at least the empty line pushed at start; stay safe before that. */
	if (_iconsole_history[i] != nullptr) krv_strlcpy(_iconsole_cmdline, _iconsole_history[i], sizeof(_iconsole_cmdline));
}

/* ---- Start and shut-down ---- */

void IConsoleStart()
{
	_iconsole_historypos = ICON_HISTORY_SIZE - 1;
	_iconsole_scroll = ICON_BUFFER_LINES - 1;
	_console_state = ICONSOLE_CLOSED;
	// Closed directly and not through IConsoleStopLogging, whose closing message would go into a
	// buffer that is cleared a few lines below.
	if (_iconsole_output_file != nullptr) fclose(_iconsole_output_file);
	_iconsole_output_file = nullptr;
	_script_running = false;
	_iconsole_nesting = 0;
	_iconsole_nesting_aborted = false;
	IConsoleClearBuffer();
	for (uint i = 0; i < ICON_HISTORY_SIZE; i++) {
		free(_iconsole_history[i]);
		_iconsole_history[i] = nullptr;
	}
	IConsoleClearCommandLine();

	IConsoleWriteLineF(ICOLOUR_WARNING, "Corvane Game Console Revision 7 - %s", "0.5.0-RC5");
	IConsoleWriteLine(ICOLOUR_BANNER_RULE, "------------------------------------");
	IConsoleWriteLine(ICOLOUR_BANNER_RULE, "use \"help\" for more information");
	IConsoleWriteLine(ICOLOUR_BANNER_RULE, "");

	IConsoleRegisterStandardCommands();
	IConsoleClearCommandLine();
	// Gives the history a non-null entry 0, where navigation ends up when nothing has been typed
	// yet.
	IConsoleHistoryPush("");
}

/** Frees a registry; \p free_extra frees what an item owns beside its name. */
template <typename T, typename F> static void FreeList(T **list, F free_extra)
{
	while (*list != nullptr) {
		T *item = *list;
		*list = item->next;
		free(item->name);
		free_extra(item);
		free(item);
	}
}

// Logging stops first, since its last message allocates a buffer line that IConsoleClearBuffer
// then frees.
void IConsoleShutdown()
{
	IConsoleStopLogging();
	IConsoleClearBuffer();
	IConsoleClearCommandLine();
	for (uint i = 0; i < ICON_HISTORY_SIZE; i++) {
		free(_iconsole_history[i]);
		_iconsole_history[i] = nullptr;
	}
	/* The registries go too, so that a later start registers everything afresh. */
	FreeList(&_iconsole_cmds, [](ConsoleCommand *) {});
	FreeList(&_iconsole_aliases, [](ConsoleAlias *a) { free(a->cmdline); });
	FreeList(&_iconsole_vars, [](ConsoleVariable *v) { free(v->help); });
}

/* ---- Variables ---- */

bool ParseConsoleNumber(const char *text, uint32 *value)
{
	if (strcmp(text, "on") == 0 || strcmp(text, "true") == 0) {
		*value = 1;
		return true;
	}
	if (strcmp(text, "off") == 0 || strcmp(text, "false") == 0) {
		*value = 0;
		return true;
	}
	char *end;
	// Base 0 reads "10" as 10, "0x10" as 16 and "010" as 8. Text after the digits is ignored, and
	// when there are no digits *value stays untouched.
	unsigned long v = strtoul(text, &end, 0);
	if (end == text) return false;
	*value = (uint32)v;
	return true;
}

// Returns each numeric type in 32 bits, signed ones sign-extended: an int16 of -1 comes back as
// 0xFFFFFFFF, and a cast to int32 makes it -1 again. Strings and variables without storage give 0.
uint32 IConsoleVarGetValue(const ConsoleVariable *var)
{
	if (var->addr == nullptr) return 0;
	switch (var->type) {
	case CVAR_BOOLEAN:
		return *static_cast<const uint8 *>(var->addr) != 0;
	case CVAR_BYTE:
		return *static_cast<const uint8 *>(var->addr);
	case CVAR_UINT16:
		return *static_cast<const uint16 *>(var->addr);
	case CVAR_INT16:
		return (uint32)(int32) * static_cast<const int16 *>(var->addr);
	case CVAR_UINT32:
		return *static_cast<const uint32 *>(var->addr);
	case CVAR_INT32:
		return (uint32) * static_cast<const int32 *>(var->addr);
	case CVAR_STRING:
		return 0;
	}
	return 0;
}

void IConsoleVarGetStringValue(const ConsoleVariable *var, char *buf, size_t size)
{
	if (size == 0) return;
	if (var->addr == nullptr) {
		buf[0] = '\0';
		return;
	}
	uint32 v = IConsoleVarGetValue(var);
	switch (var->type) {
	case CVAR_BOOLEAN:
		snprintf(buf, size, "%s", v != 0 ? "on" : "off");
		break;
	case CVAR_BYTE:
	case CVAR_UINT16:
	case CVAR_UINT32:
		snprintf(buf, size, "%u", v);
		break;
	case CVAR_INT16:
	case CVAR_INT32:
		snprintf(buf, size, "%i", (int32)v);
		break;
	case CVAR_STRING:
		krv_strlcpy(buf, static_cast<const char *>(var->addr), size);
		break;
	}
}

/** Prints "'%s' changed to:  %s" for a variable. */
static void ReportVariableChange(const ConsoleVariable *var)
{
	char value[50];
	IConsoleVarGetStringValue(var, value, sizeof(value));
	IConsoleWriteLineF(ICOLOUR_WARNING, "'%s' changed to:  %s", var->name, value);
}

// Runs the before hook, stores, runs the after hook and reports. The hook results are ignored
// here; only the access hook, asked in IConsoleExecuteLine, can refuse.
void IConsoleVarSetValue(const ConsoleVariable *var, uint32 value)
{
	IConsoleHookHandle(&var->hook, HOOK_BEFORE);
	if (var->addr != nullptr) {
		switch (var->type) {
		case CVAR_BOOLEAN:
			*static_cast<uint8 *>(var->addr) = value != 0;
			break;
		case CVAR_BYTE:
			*static_cast<uint8 *>(var->addr) = (uint8)value;
			break;
		// The signed type shares the unsigned store, as narrowing keeps the low bits: 0xFFFFFFFF
		// is stored as 0xFFFF, which reads back as -1 for an int16.
		case CVAR_UINT16:
		case CVAR_INT16:
			*static_cast<uint16 *>(var->addr) = (uint16)value;
			break;
		case CVAR_UINT32:
		case CVAR_INT32:
			*static_cast<uint32 *>(var->addr) = value;
			break;
		case CVAR_STRING:
			break;
		}
	}
	IConsoleHookHandle(&var->hook, HOOK_AFTER);
	ReportVariableChange(var);
}

void IConsoleVarPrintValue(const ConsoleVariable *var)
{
	if (var->proc != nullptr) {
		var->proc(0, nullptr);
		return;
	}
	char value[50];
	IConsoleVarGetStringValue(var, value, sizeof(value));
	IConsoleWriteLineF(ICOLOUR_WARNING, "Current value for '%s' is:  %s", var->name, value);
}

// Handles what follows a variable's name: nothing prints the value, while "= 5" and "5" both
// assign. argv does not include the name.
void IConsoleVarApply(const ConsoleVariable *var, uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleVarPrintValue(var);
		return;
	}

	const char *value;
	if (strcmp(argv[0], "=") == 0) {
		if (argc != 2) {
			IConsoleReportError("invalid variable assignment");
			return;
		}
		value = argv[1];
	} else {
		if (argc != 1) {
			IConsoleReportError("invalid variable assignment");
			return;
		}
		value = argv[0];
	}

	// The procedure takes over the whole assignment: neither the before and after hooks nor the
	// change report run on this path.
	if (var->proc != nullptr) {
		char *args[1] = {const_cast<char *>(value)};
		var->proc(1, args);
		return;
	}

	if (var->type == CVAR_STRING) {
		// A string registered through IConsoleAddVariable has size 0, so without a known buffer
		// size nothing is written.
		if (var->addr == nullptr || var->size == 0) return;
		IConsoleHookHandle(&var->hook, HOOK_BEFORE);
		krv_strlcpy(static_cast<char *>(var->addr), value, var->size);
		IConsoleHookHandle(&var->hook, HOOK_AFTER);
		ReportVariableChange(var);
		return;
	}

	uint32 number;
	// "++" and "--" contain no digits, so they fail the parse and arrive here. A byte at 255 goes
	// to 256 and is narrowed to 0 when stored.
	if (!ParseConsoleNumber(value, &number)) {
		if (strcmp(value, "++") == 0) {
			number = IConsoleVarGetValue(var) + 1;
		} else if (strcmp(value, "--") == 0) {
			number = IConsoleVarGetValue(var) - 1;
		} else {
			IConsoleReportError("invalid variable assignment");
			return;
		}
	}
	IConsoleVarSetValue(var, number);
}

/* ---- Executing lines ---- */

uint IConsoleTokenize(const char *line, char *area, size_t area_size, char *tokens[], uint max_tokens)
{
	assert(area_size > 0);
	// Zeroing the area terminates the last token, for which the loop writes no terminator itself.
	memset(area, 0, area_size);
	uint count = 0;
	size_t pos = 0;
	bool quoted = false;
	bool in_token = false;

	/* The last byte of the area always stays a terminator. */
	for (const char *p = line; *p != '\0'; p++) {
		if (count >= max_tokens || pos >= area_size - 1) break;

		char copy;
		if (*p == '"') {
			// A quote only switches the mode and is not copied, so it need not stand at a token's
			// edge: ab"c d"e gives the single token abc de.
			quoted = !quoted;
			continue;
		} else if (*p == '\\' && p[1] == '"') {
			copy = '"';
			p++;
		} else if (*p == ' ' && (!quoted || !in_token)) {
			if (in_token) {
				area[pos++] = '\0';
				in_token = false;
			}
			continue;
		} else {
			copy = *p;
		}

		if (!in_token) {
			tokens[count++] = &area[pos];
			in_token = true;
		}
		area[pos++] = copy;
	}
	return count;
}

/** Expands an alias with the arguments of its call and executes the resulting lines. */
static void ExecuteAlias(const ConsoleAlias *alias, uint argc, char *argv[])
{
	char area[ICON_TOKEN_AREA];
	char *lines[ICON_MAX_ALIAS_LINES];
	memset(area, 0, sizeof(area));
	uint nlines = 1;
	lines[0] = area;
	size_t pos = 0;
	const size_t limit = sizeof(area) - 1; // keep a terminator at the end

	auto put = [&](char c) {
		if (pos < limit) area[pos++] = c;
	};
	auto put_text = [&](const char *s) {
		while (*s != '\0' && pos < limit)
			area[pos++] = *s++;
	};

	// The whole expansion is built in the local area before any line runs. A line may therefore
	// redefine this very alias and free its cmdline without disturbing the run.
	for (const char *p = alias->cmdline; *p != '\0' && pos < limit; p++) {
		switch (*p) {
		case '\'':
			// Single quotes stand for double quotes, so that a quoted argument can be written
			// inside an alias that is itself given in double quotes.
			put('"');
			break;

		case ';':
			// The separator becomes a terminator, which turns the area into a row of strings with
			// their starts in lines[].
			put('\0');
			if (nlines == ICON_MAX_ALIAS_LINES) goto expanded;
			lines[nlines++] = &area[pos];
			break;

		case '%':
			p++;
			if (*p == '!') {
				// %! joins all arguments into one quoted token, each followed by a blank, while %+
				// below quotes each one separately. For the arguments a and b they give "a b " and
				// "a" "b".
				put('"');
				for (uint i = 0; i < argc; i++) {
					put_text(argv[i]);
					put(' ');
				}
				put('"');
			} else if (*p == '+') {
				for (uint i = 0; i < argc; i++) {
					put('"');
					put_text(argv[i]);
					put('"');
					put(' ');
				}
			} else {
				// %A is the first argument, %B the second. A '%' at the very end reads the
				// terminator, gives a negative index and is rejected here, before the loop could
				// step past the string.
				int param = *p - 'A';
				if (param < 0 || param >= (int)argc) {
					IConsoleReportError("too many or wrong amount of parameters passed to alias, aborting");
					IConsoleWriteLineF(ICOLOUR_WARNING, "Usage of alias '%s': %s", alias->name, alias->cmdline);
					return;
				}
				put('"');
				put_text(argv[param]);
				put('"');
			}
			break;

		default:
			put(*p);
			break;
		}
	}
expanded:
	/* A line cut at the area's end still ends in the reserved terminator. */
	if (!IConsoleEnterNesting()) return;
	for (uint i = 0; i < nlines && !_iconsole_nesting_aborted; i++)
		IConsoleExecuteLine(lines[i]);
	IConsoleLeaveNesting();
}

// Each successful call needs exactly one IConsoleLeaveNesting; a refused call must not be followed
// by one.
bool IConsoleEnterNesting()
{
	if (_iconsole_nesting_aborted) return false;
	if (_iconsole_nesting >= ICON_MAX_NESTING) {
		IConsoleReportError("aliases or scripts nested too deeply, aborting");
		// Without this flag, an alias that calls itself twice would go on with its second call on
		// every level, doubling the work with each one.
		_iconsole_nesting_aborted = true;
		return false;
	}
	_iconsole_nesting++;
	return true;
}

void IConsoleLeaveNesting()
{
	assert(_iconsole_nesting > 0);
	// The flag is cleared only when the outermost level ends, so the next typed line starts
	// afresh.
	if (--_iconsole_nesting == 0) _iconsole_nesting_aborted = false;
}

bool IConsoleNestingAborted()
{
	return _iconsole_nesting_aborted;
}

// Runs one line from the prompt, a script or an alias. Names are tried as command, alias, then
// variable, so an alias named like a command is never reached. Empty lines and those starting with
// '#' are skipped.
void IConsoleExecuteLine(const char *line)
{
	if (line == nullptr || line[0] == '#' || line[0] == '\0') return;

	// The complete line is checked before any part of it runs.
	for (const char *p = line; *p != '\0';) {
		uint32 c;
		size_t len = Utf8Decode(&c, p);
		/* A byte that starts no valid sequence decodes as '?': it is no character at all. */
		bool invalid = c == '?' && *p != '?';
		p += len;
		if (invalid || !CharPassesFilter(c, CS_ALPHANUMERAL)) {
			IConsoleReportError("command contains malformed characters, aborting");
			IConsoleWriteLineF(ICOLOUR_ERROR, "ERROR: command was: '%s'", line);
			return;
		}
	}

	// The tokens point into this local area, so a procedure must copy any argument it wants to
	// keep after returning.
	char area[ICON_TOKEN_AREA];
	char *tokens[ICON_MAX_TOKENS];
	uint count = IConsoleTokenize(line, area, sizeof(area), tokens, ICON_MAX_TOKENS);
	if (count == 0) return;

	ConsoleCommand *cmd = IConsoleFindCommand(tokens[0]);
	if (cmd != nullptr) {
		if (!IConsoleHookHandle(&cmd->hook, HOOK_ACCESS)) return;
		IConsoleHookHandle(&cmd->hook, HOOK_BEFORE);
		// A procedure that returns false has rejected its arguments: it is called again with argc
		// 0 to print its usage, and the after hook is left out.
		if (cmd->proc((uint8)count, tokens)) {
			IConsoleHookHandle(&cmd->hook, HOOK_AFTER);
		} else {
			cmd->proc(0, nullptr);
		}
		return;
	}

	ConsoleAlias *alias = IConsoleFindAlias(tokens[0]);
	if (alias != nullptr) {
		// The alias name is dropped, so that %A refers to the first real argument.
		ExecuteAlias(alias, count - 1, &tokens[1]);
		return;
	}

	ConsoleVariable *var = IConsoleFindVariable(tokens[0]);
	if (var != nullptr) {
		if (!IConsoleHookHandle(&var->hook, HOOK_ACCESS)) return;
		IConsoleVarApply(var, (uint8)(count - 1), &tokens[1]);
		return;
	}

	IConsoleReportError("command or variable not found");
}

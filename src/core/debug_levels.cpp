/** @file debug_levels.cpp The debug-level store. */
#include "core/debug_levels.h"

#include "core/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Holds one level per category, set from text and printed back as text. The parser applies a
// leading number to every category first, and named settings then override it: "3 net=5" leaves
// net at 5 and the others at 3.
std::array<int, DEBUG_LEVEL_COUNT> _debug_levels;

void ParseDebugLevels(const char *s)
{
	if (*s >= '0' && *s <= '9') {
		char *end;
		int v = (int)strtoul(s, &end, 0);
		_debug_levels.fill(v);
		s = end;
	}

	for (;;) {
		while (*s == ',' || *s == ' ' || *s == '\t')
			s++;
		if (*s == '\0') return;

		const char *name = s;
		while (*s >= 'a' && *s <= 'z')
			s++;
		size_t name_len = s - name;
		if (*s == '=') s++;
		char *end;
		int v = (int)strtoul(s, &end, 0);
		s = end;

		bool found = false;
		for (size_t i = 0; i < DEBUG_LEVEL_COUNT; i++) {
			if (strlen(_debug_level_names[i]) == name_len && strncmp(_debug_level_names[i], name, name_len) == 0) {
				_debug_levels[i] = v;
				found = true;
				break;
			}
		}
		// A character outside a to z where a name should start gives an empty name and ends here
		// too, so the loop can't stall. Levels already set stay.
		if (!found) {
			ShowInfoMessage("Unknown debug level '%.*s'", (int)(s - name), name);
			return;
		}
	}
}

void GetDebugLevelString(char *buf, size_t size)
{
	if (size == 0) return;
	char text[100];
	int len = snprintf(text, sizeof(text), "%s=%d", _debug_level_names[0], _debug_levels[0]);
	// snprintf returns the length it wanted, so len can pass the buffer size; the check stops
	// before the remaining size wraps.
	for (size_t i = 1; i < DEBUG_LEVEL_COUNT && len >= 0 && (size_t)len < sizeof(text); i++) {
		len += snprintf(text + len, sizeof(text) - len, ", %s=%d", _debug_level_names[i], _debug_levels[i]);
	}
	snprintf(buf, size, "%s", text);
}

void DebugPrint(const char *fmt, ...)
{
	char buf[1024];
	va_list va;
	va_start(va, fmt);
	vsnprintf(buf, sizeof(buf), fmt, va);
	va_end(va);
	fprintf(stderr, "dbg: %s\n", buf);
	IConsoleReportDebug(buf);
}

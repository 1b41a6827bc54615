/** @file game_main.cpp The game main and the program's message output. */
#include "core/game_main.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Directories _directories;
char *_config_path;
char *_score_file_path;
char *_console_log_path;
PendingGameFile _pending_game_file;
uint16 _mode_switch_error = 0xFFFF;

void ShowErrorText(const char *text)
{
	fprintf(stderr, "\33[1;31mError: %s\33[0;39m\n", text);
}

void PrintInfoText(const char *text)
{
	printf("%s\n", text);
	fflush(stdout);
}

void error(const char *fmt, ...)
{
	char buf[512];
	va_list va;
	va_start(va, fmt);
	vsnprintf(buf, sizeof(buf), fmt, va);
	va_end(va);
	ShowErrorText(buf);
	fflush(stdout);
	__assert_fail("0", "corvane", 92, "error");
}

void ShowInfoMessage(const char *fmt, ...)
{
	char buf[1024];
	va_list va;
	va_start(va, fmt);
	vsnprintf(buf, sizeof(buf), fmt, va);
	va_end(va);
	PrintInfoText(buf);
}

void *ReadFileIntoMemory(const char *path, size_t *size, size_t max_size)
{
	FILE *f = fopen(path, "rb");
	if (f == nullptr) return nullptr;

	long len = -1;
	if (fseek(f, 0, SEEK_END) == 0) len = ftell(f);
	if (len < 0 || (size_t)len > max_size || fseek(f, 0, SEEK_SET) != 0) {
		fclose(f);
		return nullptr;
	}

	char *mem = static_cast<char *>(malloc((size_t)len + 1));
	if (mem == nullptr) {
		fclose(f);
		return nullptr;
	}
	if (fread(mem, 1, (size_t)len, f) != (size_t)len) {
		free(mem);
		fclose(f);
		return nullptr;
	}
	fclose(f);
	mem[len] = '\0';
	*size = (size_t)len;
	return mem;
}

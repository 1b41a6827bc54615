/** @file debug.cpp Fatal-error and information output (minimal until the game main lands). */
#include "core/stdafx.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void error(const char *fmt, ...)
{
	char buf[512];
	va_list va;
	va_start(va, fmt);
	vsnprintf(buf, sizeof(buf), fmt, va);
	va_end(va);
	fprintf(stderr, "\33[1;31mError: %s\33[0;39m\n", buf);
	abort();
}

void ShowInfoMessage(const char *fmt, ...)
{
	char buf[1024];
	va_list va;
	va_start(va, fmt);
	vsnprintf(buf, sizeof(buf), fmt, va);
	va_end(va);
	printf("%s\n", buf);
}

/** @file oldloader.cpp The loader of the base game's old formats. */
#include "core/saveload/oldloader.h"

#include <cstdio>
#include <cstring>

// Stand-in: reads the stored title only; loading old-format games comes with the old-format loader.
void ReadOldGameTitle(const char *dir, const char *file, char *title)
{
	char path[260];
	title[0] = '\0';
	title[OLD_GAME_TITLE_SIZE - 1] = '\0';
	int len = snprintf(path, sizeof(path), "%s/%s", dir, file);
	if (len < 0 || (size_t)len >= sizeof(path)) return;
	FILE *f = fopen(path, "rb");
	if (f == nullptr) return;
	if (fread(title, 1, OLD_GAME_TITLE_SIZE - 1, f) != OLD_GAME_TITLE_SIZE - 1) strcpy(title, "Corrupt file");
	fclose(f);
}

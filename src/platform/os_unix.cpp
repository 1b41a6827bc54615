/** @file os_unix.cpp Operating-system services of the port. */
#include "platform/os_unix.h"

#include "core/game_main.h"

#include <cstdio>
#include <sys/statvfs.h>
#include <unistd.h>

void SleepMilliseconds(uint ms)
{
	usleep((useconds_t)ms * 1000);
}

bool IsListableFile(const char *path, const struct dirent *ent, struct stat *st)
{
	if (ent->d_name[0] == '.') return false;
	char filename[MAX_PATH_LEN];
	/* A cut path would name another file: skip entries whose path does not fit. */
	int len = snprintf(filename, sizeof(filename), "%s/%s", path, ent->d_name);
	if (len < 0 || (size_t)len >= sizeof(filename)) return false;
	return stat(filename, st) == 0;
}

bool GetFreeDiskSpaceMb(const char *path, uint32 *mb)
{
	struct statvfs s;
	if (statvfs(path, &s) != 0) return false;
	if (mb != nullptr) *mb = (uint32)(((uint64)s.f_bsize * s.f_bavail) >> 20);
	return true;
}

bool IsRootPath(const char *path)
{
	return path[0] != '\0' && path[1] == '\0';
}

void AddDriveEntries() {}
bool PasteFromClipboard() { return false; }
const char *FileNameToInternal(const char *name) { return name; }
const char *FileNameToOs(const char *name) { return name; }
void ForkToBackground() {}

/** @file os_unix.h Operating-system services of the port: sleeping, listing filters, free disk space, file names. */
#ifndef PLATFORM_OS_UNIX_H
#define PLATFORM_OS_UNIX_H

#include "core/stdafx.h"

#include <dirent.h>
#include <sys/stat.h>

void SleepMilliseconds(uint ms);
/** True when "%s/%s" of the directory and the entry fits a path, has a readable status (stored in st) and the name does not begin with ".". */
bool IsListableFile(const char *path, const struct dirent *ent, struct stat *st);
/** Free space of the file system holding path, in megabytes (mb may be null); false when it cannot be read. */
bool GetFreeDiskSpaceMb(const char *path, uint32 *mb);
/** True for a one-character path such as "/"; false for "". */
bool IsRootPath(const char *path);

/* Services this platform does not have; they give fixed results. */
/** Appends the platform's drive (root) entries to the file list being built; this platform has none. */
void AddDriveEntries();
bool PasteFromClipboard();
const char *FileNameToInternal(const char *name);
const char *FileNameToOs(const char *name);
void ForkToBackground();

#endif /* PLATFORM_OS_UNIX_H */

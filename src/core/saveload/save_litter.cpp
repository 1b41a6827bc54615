/** @file save_litter.cpp Removal of the temporary files that saves cut short by a crash or a power cut leave behind. */
#include "core/saveload/saveload.h"

#include "core/game_main.h"
#include "core/saveload/saveload_internal.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

/* A save writes NAME.sav.XXXXXX (or NAME.scn.XXXXXX) beside its target, XXXXXX being six letters or digits, and
 * renames it over the target once complete. */
static constexpr size_t TEMP_SUFFIX_LENGTH = 7;

/** Whether an entry's name is a save's temporary file: of the target base when given, else of any save. */
static bool IsSaveTempFileName(const char *name, const char *base)
{
	const size_t len = strlen(name);
	if (len <= TEMP_SUFFIX_LENGTH) return false;
	const char *suffix = name + len - TEMP_SUFFIX_LENGTH;
	if (suffix[0] != '.') return false;
	for (size_t i = 1; i < TEMP_SUFFIX_LENGTH; i++) {
		if (!isalnum((unsigned char)suffix[i])) return false;
	}
	const size_t stem = len - TEMP_SUFFIX_LENGTH;
	if (base != nullptr) return strlen(base) == stem && strncmp(name, base, stem) == 0;
	return stem > 4 && (strncasecmp(suffix - 4, ".sav", 4) == 0 || strncasecmp(suffix - 4, ".scn", 4) == 0);
}

/** Whether the file is the one the running save writes. */
static bool IsRunningSaveFile(const struct stat &st)
{
	if (!IsSaveInProgress()) return false;
	struct stat own;
	return stat(_sl_temp_name, &own) == 0 && own.st_dev == st.st_dev && own.st_ino == st.st_ino;
}

/** Removes the stale temporary files in dir (of the base name only, when given); the number removed. */
static uint RemoveSaveTempFilesIn(const std::string &dir, const char *base)
{
	DIR *d = opendir(dir.c_str());
	if (d == nullptr) return 0;
	uint removed = 0;
	for (struct dirent *ent; (ent = readdir(d)) != nullptr;) {
		if (!IsSaveTempFileName(ent->d_name, base)) continue;
		const std::string path = dir + "/" + ent->d_name;
		struct stat st;
		/* Only plain files: a link or a directory of that name is not a save's. */
		if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || IsRunningSaveFile(st)) continue;
		if (remove(path.c_str()) == 0) removed++;
	}
	closedir(d);
	return removed;
}

uint RemoveStaleSaveTempFiles()
{
	uint removed = 0;
	for (const char *dir : {_directories.save_dir, _directories.autosave_dir, _directories.scenario_dir}) {
		if (dir != nullptr) removed += RemoveSaveTempFilesIn(dir, nullptr);
	}
	return removed;
}

uint RemoveStaleSaveTempFilesOf(const char *filename)
{
	const char *slash = strrchr(filename, '/');
	const std::string dir = slash != nullptr ? std::string(filename, (size_t)(slash - filename)) : std::string(".");
	const char *base = slash != nullptr ? slash + 1 : filename;
	if (base[0] == '\0') return 0;
	return RemoveSaveTempFilesIn(dir.empty() ? std::string("/") : dir, base);
}

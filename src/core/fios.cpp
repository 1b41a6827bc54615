/** @file fios.cpp File lists of savegames, scenarios and heightmaps. */
#include "core/fios.h"

#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/saveload/oldloader.h"
#include "core/saveload/saveload.h"
#include "platform/os_unix.h"
#include "strings/string_utils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// Builds the list of directories and files that the load and save dialogs show, and turns a chosen
// entry into a new directory or a full path. A List function points the browse path at the buffer
// of its kind and scans that directory into one shared, growable array, with a filter deciding
// which files belong. Browsing edits the same buffer in place, so the list shows the new directory
// only after another List call. Saving and deleting build their paths from the browse path too, so
// they act in the directory listed last.
FileListItem *_file_list;
uint _file_list_count;
uint _file_list_capacity;
char *_browse_path;
uint8 _savegame_sort_order;
int _saveload_mode;

/** Each list kind remembers its directory until the program ends. */
static char _fios_save_path[BROWSE_PATH_SIZE];
static char _fios_scn_path[BROWSE_PATH_SIZE];
static char _fios_hmap_path[BROWSE_PATH_SIZE];

/** Decides the kind (and maybe the title) of a file: FIOS_TYPE_INVALID skips it. */
using FileListFilter = uint8 (*)(int mode, const char *name, const char *ext, char *title);

// Grows the array by 256 entries when it is full, so the 257th append raises the capacity to 512.
// The realloc may move the array: a returned pointer holds only until the next append. The entry
// comes back zeroed.
FileListItem *AppendFileListItem()
{
	if (_file_list_count == _file_list_capacity) {
		uint capacity = _file_list_capacity + 256;
		FileListItem *list = static_cast<FileListItem *>(realloc(_file_list, capacity * sizeof(FileListItem)));
		if (list == nullptr) error("Out of memory in the file list");
		_file_list = list;
		_file_list_capacity = capacity;
	}
	FileListItem *item = &_file_list[_file_list_count++];
	memset(item, 0, sizeof(*item));
	return item;
}

void FreeFileList()
{
	free(_file_list);
	_file_list = nullptr;
	_file_list_count = 0;
	_file_list_capacity = 0;
}

// Sort order 0 puts the oldest first, 1 the newest first, 2 sorts titles A to Z and 3 Z to A. The
// case-sensitive name comparison separates files with equal titles, and the descending bit
// reverses these tie-breaks as well.
int CompareFileListItems(const FileListItem *a, const FileListItem *b)
{
	int r;
	if (_savegame_sort_order & 2) {
		r = strcasecmp(a->title, b->title);
	} else {
		/* Equal times fall back on the titles, so that the ordering stays consistent. */
		r = a->mtime < b->mtime ? -1 : a->mtime > b->mtime ? 1 : strcasecmp(a->title, b->title);
	}
	if (r == 0) r = strcmp(a->name, b->name);
	return (_savegame_sort_order & 1) ? -r : r;
}

void SortFileListItems(uint first, uint last)
{
	std::sort(_file_list + first, _file_list + last,
	          [](const FileListItem &a, const FileListItem &b) { return CompareFileListItems(&a, &b) < 0; });
}

/** Builds the list of the browse path: parent entry, directories by title, then the files the filter accepts. */
static FileListItem *ScanDirectoryIntoList(int mode, FileListFilter filter)
{
	// Every rescan frees the old array, so item pointers kept from an earlier list become invalid
	// here.
	FreeFileList();

	if (!IsRootPath(_browse_path)) {
		FileListItem *item = AppendFileListItem();
		item->kind = FIOS_TYPE_PARENT;
		item->mtime = 0;
		krv_strlcpy(item->name, "..", sizeof(item->name));
		krv_strlcpy(item->title, ".. (Parent directory)", sizeof(item->title));
	}

	// A directory that cannot be opened yields no entries, but the parent entry added above
	// remains as a way out.
	DIR *dir = opendir(_browse_path);
	if (dir != nullptr) {
		struct dirent *ent;
		while ((ent = readdir(dir)) != nullptr) {
			struct stat st;
			if (!IsListableFile(_browse_path, ent, &st) || !S_ISDIR(st.st_mode)) continue;
			/* A name that does not fit an entry would name another directory. */
			if (strlen(ent->d_name) >= FILE_LIST_NAME_SIZE) continue;
			FileListItem *item = AppendFileListItem();
			item->kind = FIOS_TYPE_DIR;
			item->mtime = 0;
			krv_strlcpy(item->name, ent->d_name, sizeof(item->name));
			// The suffix adds 13 characters, so this buffer holds even the longest name; the text
			// is shortened only when it is copied into the entry.
			char title[sizeof(ent->d_name) + 16];
			snprintf(title, sizeof(title), "%s/ (Directory)", ent->d_name);
			krv_strlcpy(item->title, title, sizeof(item->title));
			ReplaceInvalidChars(item->title);
		}
		closedir(dir);
	}

	std::sort(_file_list, _file_list + _file_list_count,
	          [](const FileListItem &a, const FileListItem &b) { return strcasecmp(a.title, b.title) < 0; });

	// Kept as an index because later appends may move the array. With a parent entry and three
	// directories it is 4, and the final sort leaves entries 0 to 3 alone, so the chosen sort
	// order affects files only.
	uint first_file = _file_list_count;
	dir = opendir(_browse_path);
	if (dir != nullptr) {
		struct dirent *ent;
		while ((ent = readdir(dir)) != nullptr) {
			struct stat st;
			if (!IsListableFile(_browse_path, ent, &st) || !S_ISREG(st.st_mode)) continue;
			const char *ext = strrchr(ent->d_name, '.');
			if (ext == nullptr) continue;
			if (strlen(ent->d_name) >= FILE_LIST_NAME_SIZE) continue;

			// A title left empty by the filter is replaced below by the file name up to its last
			// dot: "Game.1.sav" becomes "Game.1".
			char title[FILE_LIST_TITLE_SIZE] = "";
			uint8 kind = filter(mode, ent->d_name, ext, title);
			if (kind == FIOS_TYPE_INVALID) continue;

			FileListItem *item = AppendFileListItem();
			item->kind = kind;
			item->mtime = st.st_mtime;
			krv_strlcpy(item->name, ent->d_name, sizeof(item->name));
			if (title[0] != '\0') {
				krv_strlcpy(item->title, title, sizeof(item->title));
			} else {
				size_t base = ext - ent->d_name;
				snprintf(item->title, sizeof(item->title), "%.*s", (int)base, ent->d_name);
			}
			// Only the title is altered; the name must keep its exact bytes because paths are
			// built from it.
			ReplaceInvalidChars(item->title);
		}
		closedir(dir);
	}

	SortFileListItems(first_file, _file_list_count);
	AddDriveEntries();
	return _file_list;
}

/** Reads an old-format file's title into the filter's title buffer. */
static void OldGameTitle(const char *name, char *title)
{
	char buf[OLD_GAME_TITLE_SIZE];
	ReadOldGameTitle(_browse_path, name, buf);
	// If the copied title is empty, the scan falls back on the file name.
	krv_strlcpy(title, buf, FILE_LIST_TITLE_SIZE);
}

// Old formats are offered only when loading, since saving writes the current format. The extension
// includes its dot and is compared without regard to case.
static uint8 SavegameFilter(int mode, const char *name, const char *ext, char *title)
{
	if (strcasecmp(ext, ".sav") == 0) return FIOS_TYPE_FILE;
	if (mode == SLD_LOAD_GAME || mode == SLD_LOAD_SCENARIO) {
		if (strcasecmp(ext, ".ss1") == 0 || strcasecmp(ext, ".sv1") == 0 || strcasecmp(ext, ".sv2") == 0) {
			OldGameTitle(name, title);
			return FIOS_TYPE_OLDFILE;
		}
	}
	return FIOS_TYPE_INVALID;
}

static uint8 ScenarioFilter(int mode, const char *name, const char *ext, char *title)
{
	if (strcasecmp(ext, ".scn") == 0) return FIOS_TYPE_SCENARIO;
	if (mode == SLD_LOAD_GAME || mode == SLD_LOAD_SCENARIO) {
		if (strcasecmp(ext, ".sv0") == 0 || strcasecmp(ext, ".ss0") == 0) {
			OldGameTitle(name, title);
			return FIOS_TYPE_OLD_SCENARIO;
		}
	}
	return FIOS_TYPE_INVALID;
}

static uint8 HeightmapFilter(int, const char *, const char *ext, char *)
{
	return strcasecmp(ext, ".bmp") == 0 ? FIOS_TYPE_BMP : FIOS_TYPE_INVALID;
}

/** Makes path the browse path, filling it from the directory the first time. */
static void SelectBrowsePath(char *path, const char *directory)
{
	// An empty buffer means this kind has not been browsed yet; afterwards the directory the
	// player walked to is kept.
	if (path[0] == '\0' && directory != nullptr) krv_strlcpy(path, directory, BROWSE_PATH_SIZE);
	_browse_path = path;
}

FileListItem *ListSavegameFiles(int mode)
{
	SelectBrowsePath(_fios_save_path, _directories.save_dir);
	return ScanDirectoryIntoList(mode, SavegameFilter);
}

FileListItem *ListScenarioFiles(int mode)
{
	SelectBrowsePath(_fios_scn_path, _directories.scenario_dir);
	return ScanDirectoryIntoList(mode, ScenarioFilter);
}

FileListItem *ListHeightmapFiles(int mode)
{
	SelectBrowsePath(_fios_hmap_path, _directories.heightmap_dir);
	return ScanDirectoryIntoList(mode, HeightmapFilter);
}

// Entries that change the path return null, and so does a file path that does not fit, so null
// alone does not prove that the directory changed. A returned path is overwritten by the next file
// entry.
const char *BrowseFileListItem(const FileListItem *item)
{
	static char full_path[512];
	char *path = _browse_path;

	switch (item->kind) {
	case FIOS_TYPE_PARENT: {
		char *slash = strrchr(path, '/');
		if (slash == nullptr) return nullptr;
		// Cutting after the slash first lets the root survive: "/home" becomes "/" and stays so,
		// while "/home/me" becomes "/home/" and then loses its slash.
		slash[1] = '\0';
		if (!IsRootPath(path)) slash[0] = '\0';
		return nullptr;
	}

	case FIOS_TYPE_DIR: {
		// The root already ends in a slash and needs no separator. Below it, a path of 250
		// characters accepts a name of 8 (259 plus the terminator) but not one of 9.
		size_t len = strlen(path);
		bool root = IsRootPath(path);
		/* Refuse a directory that the browse path cannot hold rather than cutting it into another one. */
		if (len + (root ? 0 : 1) + strlen(item->name) >= BROWSE_PATH_SIZE) return nullptr;
		if (!root) krv_strlcat(path, "/", BROWSE_PATH_SIZE);
		krv_strlcat(path, item->name, BROWSE_PATH_SIZE);
		return nullptr;
	}

	case FIOS_TYPE_DRIVE:
		snprintf(path, BROWSE_PATH_SIZE, "%s/", item->name);
		return nullptr;

	default: {
		int len = snprintf(full_path, sizeof(full_path), "%s/%s", path, item->name);
		if (len < 0 || (size_t)len >= sizeof(full_path)) return nullptr;
		return full_path;
	}
	}
}

// Outside the editor "Game" and "Game.v2" gain ".sav", while "GAME.SAV" stays as it is. snprintf
// returns the length it needed, so a result of size or more means the path was cut.
bool BuildSaveFilePath(char *buf, const char *name, size_t size)
{
	const char *extension = _play_mode == PM_EDITOR ? ".scn" : ".sav";
	const char *dot = strrchr(name, '.');
	if (dot != nullptr && strcasecmp(dot, extension) == 0) extension = "";
	const char *dir = _browse_path != nullptr ? _browse_path : "";
	int len = snprintf(buf, size, "%s/%s%s", dir, name, extension);
	return len >= 0 && (size_t)len < size;
}

// Takes the name with or without its extension, as saving does. A path that does not fit is
// refused before unlink, so a shortened path cannot delete another file.
bool DeleteSaveFile(const char *name)
{
	char path[512];
	if (!BuildSaveFilePath(path, name, sizeof(path))) return false;
	return unlink(path) == 0;
}

// True for directories as well as files; a stat that fails for another reason, such as missing
// permission, also counts as absent.
bool PathExists(const char *path)
{
	struct stat st;
	return stat(path, &st) == 0;
}

// Before the first listing the path handed out is null and the space is not queried. Use free_mb
// only when the free-space text is returned.
StringId GetFileListPathInfo(const char **path, uint32 *free_mb)
{
	*path = _browse_path;
	if (_browse_path != nullptr && GetFreeDiskSpaceMb(_browse_path, free_mb)) return STR_FILE_LIST_FREE_SPACE;
	return STR_FILE_LIST_FREE_SPACE_UNKNOWN;
}

void RefreshFileListing()
{
	switch (_saveload_mode) {
	case SLD_LOAD_SCENARIO:
	case SLD_SAVE_SCENARIO:
		ListScenarioFiles(_saveload_mode);
		break;
	case SLD_LOAD_HEIGHTMAP:
		ListHeightmapFiles(_saveload_mode);
		break;
	// Both savegame modes end here, as does an unknown mode. The mode is passed on because the
	// filter needs it to hide old formats while saving.
	default:
		ListSavegameFiles(_saveload_mode);
		break;
	}
}

void SelectFileListKind(uint8 kind)
{
	switch (kind) {
	case FIOS_TYPE_FILE:
	case FIOS_TYPE_SCENARIO:
		_pending_game_file.mode = SL_LOAD;
		break;
	case FIOS_TYPE_OLDFILE:
	case FIOS_TYPE_OLD_SCENARIO:
		_pending_game_file.mode = SL_LOAD_OLD_FORMAT;
		break;
	case FIOS_TYPE_BMP:
		_pending_game_file.mode = 4;
		break; // the heightmap loader's mark
	default:
		// Parent, directory and drive entries end here. StartScenarioAsGame tests for this value
		// and shows an error instead of loading.
		_pending_game_file.mode = SL_INVALID;
		break;
	}
}

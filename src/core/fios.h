/** @file fios.h File lists of savegames, scenarios and heightmaps, browsing their directories, save paths and free space. */
#ifndef CORE_FIOS_H
#define CORE_FIOS_H

#include "core/stdafx.h"
#include "strings/strings.h"
#include "table/strings.h"

/** Kinds of file-list entries. */
enum FileListKind : uint8 {
	FIOS_TYPE_PARENT = 1,
	FIOS_TYPE_DIR = 2,
	FIOS_TYPE_FILE = 3,    ///< Savegame.
	FIOS_TYPE_OLDFILE = 4, ///< Old-format savegame.
	FIOS_TYPE_SCENARIO = 5,
	FIOS_TYPE_OLD_SCENARIO = 6,
	FIOS_TYPE_DRIVE = 7,     ///< Root entry; never produced on this platform.
	FIOS_TYPE_BMP = 9,       ///< Heightmap.
	FIOS_TYPE_INVALID = 255, ///< A filter's answer for files that are not listed.
};

static constexpr size_t FILE_LIST_TITLE_SIZE = 64;
static constexpr size_t FILE_LIST_NAME_SIZE = 180;
static constexpr size_t BROWSE_PATH_SIZE = 260;

/** One entry of the file list. */
struct FileListItem {
	uint8 kind;                       ///< A FileListKind.
	int64 mtime;                      ///< Modification time, seconds.
	char title[FILE_LIST_TITLE_SIZE]; ///< Display text, always terminated.
	char name[FILE_LIST_NAME_SIZE];   ///< Name inside the directory.
};

/** Modes of the load and save dialog; the file list follows them. */
enum SaveLoadDialogMode : int {
	SLD_LOAD_GAME = 0,
	SLD_LOAD_SCENARIO = 1,
	SLD_SAVE_GAME = 2,
	SLD_SAVE_SCENARIO = 3,
	SLD_LOAD_HEIGHTMAP = 4,
};

/** Free space known / unknown: which text the dialog shows under the path. */
static constexpr StringId STR_FILE_LIST_FREE_SPACE = STR_4005_MB_FREE;
static constexpr StringId STR_FILE_LIST_FREE_SPACE_UNKNOWN = STR_4006_FREE_SPACE_UNKNOWN;

extern FileListItem *_file_list;
extern uint _file_list_count; ///< Entries in the list (shown by the dialogs).
extern uint _file_list_capacity;
extern char *_browse_path;         ///< Browse path of the list built last.
extern uint8 _savegame_sort_order; ///< Bit 1 by title (else by time), bit 0 descending.
extern int _saveload_mode;         ///< The current dialog mode (SaveLoadDialogMode).

FileListItem *ListSavegameFiles(int mode);
FileListItem *ListScenarioFiles(int mode);
FileListItem *ListHeightmapFiles(int mode);
void FreeFileList();
FileListItem *AppendFileListItem();
/**
 * Walks into a directory entry (changing the browse path; nothing changes when the new path would not fit) or
 * gives the full path of a file entry.
 * @return the full path in a static buffer, or null for directory entries.
 */
const char *BrowseFileListItem(const FileListItem *item);
/** "%s/%s%s" of the browse path, the name and ".sav" (".scn" in the editor) unless the name ends in it; false when it does not fit. */
bool BuildSaveFilePath(char *buf, const char *name, size_t size);
bool DeleteSaveFile(const char *name);
bool PathExists(const char *path);
/** The browse path and, when it can be found out, its free space in megabytes. */
StringId GetFileListPathInfo(const char **path, uint32 *free_mb);
int CompareFileListItems(const FileListItem *a, const FileListItem *b);
/** Sorts entries [first, last) of the list by CompareFileListItems. */
void SortFileListItems(uint first, uint last);

/** Rebuilds the list for the current dialog mode: scenarios (modes 1, 3), heightmaps (4) or savegames. */
void RefreshFileListing();
/** Records the load format of a chosen entry for the loader in the pending game file. */
void SelectFileListKind(uint8 kind);

#endif /* CORE_FIOS_H */

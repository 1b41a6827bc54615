/** @file game_main.h The game main: command line, directories, start-up and shut-down, and the program's message output. */
#ifndef CORE_GAME_MAIN_H
#define CORE_GAME_MAIN_H

#include "core/stdafx.h"

/** The game's directory paths, set up once at start and kept until the process ends. */
struct Directories {
	char *personal_dir;  ///< Ends with "/".
	char *game_dir;      ///< Ends with "/".
	char *data_dir;      ///< Ends with "/".
	char *music_dir;     ///< Ends with "/".
	char *lang_dir;      ///< Ends with "/".
	char *save_dir;      ///< No trailing "/".
	char *autosave_dir;  ///< No trailing "/".
	char *scenario_dir;  ///< No trailing "/".
	char *heightmap_dir; ///< No trailing "/".
};

extern Directories _directories;
extern char *_config_path;
extern char *_score_file_path;
extern char *_console_log_path;

static constexpr size_t MAX_PATH_LEN = 260;

/** The game file that the next mode switch loads or saves. */
struct PendingGameFile {
	int32 mode;     ///< Load/save mode of SaveOrLoad; -1 when the file is of no recognised kind.
	char name[MAX_PATH_LEN];
	char title[256];
};

extern PendingGameFile _pending_game_file;
/** String shown in an error box after the next mode switch; 0xFFFF for none. */
extern uint16 _mode_switch_error;

/** Prints the text in red as an error on standard error. */
void ShowErrorText(const char *text);
/** Prints the text and a line end on standard output. */
void PrintInfoText(const char *text);

/**
 * Reads a whole file into a new buffer with one extra terminating 0 byte.
 * @return the buffer (free it with free()), or null when the file cannot be read or is longer than max_size.
 */
void *ReadFileIntoMemory(const char *path, size_t *size, size_t max_size);

#endif /* CORE_GAME_MAIN_H */

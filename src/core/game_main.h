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
/** The message under the heading `_mode_switch_error`; 0xFFFF none. */
extern uint16 _mode_switch_error_message;

/** Prints the text in red as an error on standard error. */
void ShowErrorText(const char *text);
/** Prints the text and a line end on standard output. */
void PrintInfoText(const char *text);

/**
 * Reads a whole file into a new buffer with one extra terminating 0 byte.
 * @return the buffer (free it with free()), or null when the file cannot be read or is longer than max_size.
 */
void *ReadFileIntoMemory(const char *path, size_t *size, size_t max_size);

/** What the command line asks for, held until the configuration has been read. */
struct CommandLineOptions {
	char musicdriver[32];
	char sounddriver[32];
	char videodriver[32];
	uint16 resolution[2]; ///< 0, 0 when not given.
	int32 starting_year;  ///< -1 when not given.
	int64 generation_seed; ///< -1 when not given.
	bool dedicated;       ///< -D
	bool fork;            ///< -f
	bool show_help;       ///< -h, a stray word, an unknown option or a missing argument.
	bool dos_palette;     ///< -i
	const char *debug_levels; ///< -d with its argument, else null.
	const char *config_file;  ///< -c, else null.
	uint8 mode_switch;    ///< The switch the first frame performs.
	bool game_file_given; ///< -g with a file.
	bool game_file_too_long; ///< The -g file does not fit a path: it is refused.
	const char *long_game_file; ///< That refused name.
	char game_file[MAX_PATH_LEN];
	const char *bad_resolution; ///< A -r argument without "x", to be reported; else null.
};

/**
 * Parses the command line (argv[0] is the program) into the options; prints nothing.
 * Options follow "m:s:v:hDn::eit:d::r:g::G:c:f": several flags may share one word, an
 * argument is the rest of the word or else the next word unless that begins with "-".
 * A -r without an "x" is shown as "Invalid resolution" and ignored.
 */
void ParseCommandLine(int argc, char *argv[], CommandLineOptions *opt);
/** Writes the help text with the three driver lists. @return the terminator's address. */
char *BuildHelpText(char *buf, const char *last);
void SetupDirectories();
/** Parses the command line, starts every module, runs the game and shuts it down. */
int CorvaneMain(int argc, char *argv[]);
/** What the process does before the game main: change to the program's directory, seed the generators, ignore SIGPIPE. */
void PrepareGameProcess(int argc, char *argv[]);
/** Seeds both random generators as the process start does (from the clock there). */
void SeedStartRandom(uint32 seed);

#endif /* CORE_GAME_MAIN_H */

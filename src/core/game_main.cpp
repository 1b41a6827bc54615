/** @file game_main.cpp The game main: command line, directories, start-up and shut-down order, and the program's message output. */
#include "core/game_main.h"

#include "ai/ai.h"
#include "core/console.h"
#include "core/debug_levels.h"
#include "core/fileio.h"
#include "core/fios.h"
#include "core/game_frame.h"
#include "core/highscore.h"
#include "core/pool.h"
#include "core/random.h"
#include "core/saveload/oldloader.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gfx/palette.h"
#include "gfx/screenshot.h"
#include "gui/gui.h"
#include "newbsx/newbsx.h"
#include "platform/driver.h"
#include "platform/os_unix.h"
#include "sound/mixer.h"
#include "sound/sound.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "vehicle/airport.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/window.h"
#include "world/signs.h"
#include "world/station.h"
#include "worldgen/genworld.h"

#include <algorithm>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

Directories _directories;
char *_config_path;
char *_score_file_path;
char *_console_log_path;
PendingGameFile _pending_game_file;
uint16 _mode_switch_error = 0xFFFF;
uint16 _mode_switch_error_message = 0xFFFF;

static const char GAME_VERSION[] = "0.5.0-RC5";
/** The mixer's output rate as the game main sets it; the sound driver sets the rate its device really runs at. */
static constexpr uint START_MIXER_RATE = 11025;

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

	/* Restore the screen mode; a failure inside the close must not come back here. */
	static bool closing = false;
	if (!closing && _active_video_driver != nullptr) {
		closing = true;
		const VideoDriverOps *drv = _active_video_driver;
		_active_video_driver = nullptr;
		drv->close();
	}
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

/* --- Command line --- */

static const char OPTION_STRING[] = "m:s:v:hDn::eit:d::r:g::G:c:f";

/** 0: a flag, 1: takes an argument, 2: takes an optional argument, -1: not an option. */
static int OptionKind(char c)
{
	if (c == ':' || c == '\0') return -1;
	const char *p = std::strchr(OPTION_STRING, c);
	if (p == nullptr) return -1;
	if (p[1] != ':') return 0;
	return p[2] == ':' ? 2 : 1;
}

static void ParseResolution(const char *arg, CommandLineOptions *opt)
{
	const char *x = std::strchr(arg, 'x');
	if (x == nullptr) {
		opt->bad_resolution = arg;
		return;
	}
	unsigned long w = std::strtoul(arg, nullptr, 10);
	unsigned long h = std::strtoul(x + 1, nullptr, 10);
	opt->resolution[0] = (uint16)std::clamp<unsigned long>(w, 64, 2048);
	opt->resolution[1] = (uint16)std::clamp<unsigned long>(h, 64, 1200);
}

static void ApplyOption(char c, const char *optional_arg, CommandLineOptions *opt)
{
	/* Options with a required argument always get one; only -g, -d and -n may see none. */
	const char *arg = optional_arg != nullptr ? optional_arg : "";
	switch (c) {
		case 'm': strecpy(opt->musicdriver, arg, lastof(opt->musicdriver)); break;
		case 's': strecpy(opt->sounddriver, arg, lastof(opt->sounddriver)); break;
		case 'v': strecpy(opt->videodriver, arg, lastof(opt->videodriver)); break;
		case 'r': ParseResolution(arg, opt); break;
		case 't': opt->starting_year = std::atoi(arg); break;
		case 'd': opt->debug_levels = optional_arg; break;
		case 'e': opt->mode_switch = SM_EDITOR; break;
		case 'g':
			if (optional_arg == nullptr) {
				opt->mode_switch = SM_NEWGAME;
			} else if (std::strlen(arg) >= sizeof(opt->game_file)) {
				/* A cut name would load another file. */
				opt->game_file_too_long = true;
				opt->long_game_file = arg;
			} else {
				strecpy(opt->game_file, arg, lastof(opt->game_file));
				opt->game_file_given = true;
				opt->mode_switch = SM_LOAD;
			}
			break;
		case 'G': opt->generation_seed = (int64)std::strtoul(arg, nullptr, 10); break;
		case 'c': opt->config_file = arg; break;
		case 'i': opt->dos_palette = true; break;
		case 'f': opt->fork = true; break;
		case 'D':
			strecpy(opt->musicdriver, "null", lastof(opt->musicdriver));
			strecpy(opt->sounddriver, "null", lastof(opt->sounddriver));
			strecpy(opt->videodriver, "dedicated", lastof(opt->videodriver));
			opt->dedicated = true;
			break;
		case 'n': break; // no network play in this build
		case 'h': opt->show_help = true; break;
		default: assert(!"option letter without a handler");
	}
}

void ParseCommandLine(int argc, char *argv[], CommandLineOptions *opt)
{
	*opt = CommandLineOptions{};
	opt->starting_year = -1;
	opt->generation_seed = -1;
	opt->mode_switch = SM_MENU;

	for (int i = 1; i < argc && !opt->show_help; i++) {
		const char *word = argv[i];
		if (word[0] != '-' || word[1] == '\0') {
			opt->show_help = true;
			break;
		}
		for (const char *p = word + 1; *p != '\0'; p++) {
			char c = *p;
			int kind = OptionKind(c);
			if (kind < 0) {
				opt->show_help = true;
				break;
			}
			if (kind == 0) {
				ApplyOption(c, nullptr, opt);
				if (opt->show_help) break;
				continue;
			}
			/* The argument is the rest of this word, else the next word unless that is an option. */
			const char *arg = nullptr;
			if (p[1] != '\0') {
				arg = p + 1;
			} else if (i + 1 < argc && argv[i + 1][0] != '-') {
				arg = argv[++i];
			} else if (kind == 1) {
				opt->show_help = true;
				break;
			}
			ApplyOption(c, arg, opt);
			break;
		}
	}
}

char *BuildHelpText(char *buf, const char *last)
{
	buf += snprintf(buf, (size_t)(last - buf + 1), "Corvane %s\n", GAME_VERSION);
	buf = strecpy(buf,
		"\n"
		"\n"
		"Command line options:\n"
		"  -v drv              = Set video driver (see below)\n"
		"  -s drv              = Set sound driver (see below) (param bufsize,hz)\n"
		"  -m drv              = Set music driver (see below)\n"
		"  -r res              = Set resolution (for instance 800x600)\n"
		"  -h                  = Display this help text\n"
		"  -t year             = Set starting year\n"
		"  -d [[fac=]lvl[,...]]= Debug mode\n"
		"  -e                  = Start Editor\n"
		"  -g [savegame]       = Start new/save game immediately\n"
		"  -G seed             = Set random seed\n"
		"  -n [ip:port#player] = Start networkgame\n"
		"  -D                  = Start dedicated server\n"
		"  -f                  = Fork into the background (dedicated only)\n"
		"  -i                  = Force to use the DOS palette\n"
		"                          (use this if you see a lot of pink)\n"
		"  -c config_file      = Use 'config_file' instead of 'corvane.cfg'\n"
		"\n",
		last);
	return ListDriversForHelp(buf, last);
}

static void ShowHelp()
{
	char buf[4096];
	BuildHelpText(buf, lastof(buf));
	PrintInfoText(buf);
}

/* --- Directories --- */

static char *JoinPath(const char *a, const char *b)
{
	char *p = AllocPrintf("%s%s", a, b);
	if (p == nullptr) error("Out of memory for the directory paths");
	return p;
}

void SetupDirectories()
{
	/* The process has changed to the program's directory already. */
	char cwd[MAX_PATH_LEN];
	char personal[MAX_PATH_LEN];
	int len = -1;
	if (getcwd(cwd, sizeof(cwd)) != nullptr) len = snprintf(personal, sizeof(personal), "%s/./", cwd);
	/* A cut path would be another directory: use the relative form of the same one instead. */
	if (len < 0 || (size_t)len >= sizeof(personal)) strecpy(personal, "./", lastof(personal));

	/* Called again (by tests), the old paths go first. */
	for (char *p : {_directories.personal_dir, _directories.game_dir, _directories.data_dir, _directories.music_dir, _directories.lang_dir,
			_directories.save_dir, _directories.autosave_dir, _directories.scenario_dir, _directories.heightmap_dir, _score_file_path, _console_log_path}) {
		free(p);
	}

	_directories.game_dir = JoinPath("./", "");
	_directories.personal_dir = JoinPath(personal, "");
	_directories.save_dir = JoinPath(personal, "save");
	_directories.autosave_dir = JoinPath(_directories.save_dir, "/autosave");
	_directories.scenario_dir = JoinPath(personal, "scenario");
	_directories.heightmap_dir = JoinPath(personal, "scenario/heightmap");
	_directories.music_dir = JoinPath(_directories.game_dir, "gm/");
	_directories.data_dir = JoinPath(_directories.game_dir, "data/");
	_directories.lang_dir = JoinPath(_directories.game_dir, "lang/");

	if (_config_path == nullptr) _config_path = JoinPath(personal, "corvane.cfg");
	_score_file_path = JoinPath(personal, "hs.dat");
	_console_log_path = JoinPath(personal, "corvane.log");

	/* Failures show up later as a failed save or an empty list. */
	for (const char *dir : {_directories.personal_dir, _directories.save_dir, _directories.autosave_dir, _directories.scenario_dir, _directories.heightmap_dir}) {
		mkdir(dir, 0755);
	}
}

/* --- Start-up and shut-down --- */

static void ApplyCommandLineOverrides(const CommandLineOptions &opt)
{
	if (opt.videodriver[0] != '\0') strecpy(_ini_videodriver, opt.videodriver, lastof(_ini_videodriver));
	if (opt.musicdriver[0] != '\0') strecpy(_ini_musicdriver, opt.musicdriver, lastof(_ini_musicdriver));
	if (opt.sounddriver[0] != '\0') strecpy(_ini_sounddriver, opt.sounddriver, lastof(_ini_sounddriver));
	if (opt.resolution[0] != 0) {
		_cur_resolution[0] = opt.resolution[0];
		_cur_resolution[1] = opt.resolution[1];
	}
	if (opt.starting_year != -1) _newgame_patch_settings.starting_year = opt.starting_year;
	if (opt.generation_seed != -1) _newgame_patch_settings.generation_seed = (uint32)opt.generation_seed;
}

static void CloseDriver(int kind)
{
	const DriverOps *ops = _driver_kinds[kind].get_active();
	if (ops == nullptr) return;
	_driver_kinds[kind].set_active(nullptr);
	ops->close();
}

void PrepareGameProcess(int argc, char *argv[])
{
	/* The game keeps its data and personal files beside the binary. */
	const char *slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
	if (slash != nullptr) {
		char dir[MAX_PATH_LEN];
		size_t len = (size_t)(slash - argv[0]);
		/* A directory that does not fit is not cut into another one: then we stay where we are. */
		if (len < sizeof(dir)) {
			std::memcpy(dir, argv[0], len);
			dir[len] = '\0';
			if (len == 0) strecpy(dir, "/", lastof(dir));
			if (chdir(dir) != 0) {
				/* Stay where we are; the data check reports what is missing. */
			}
		}
	}

	SeedStartRandom((uint32)time(nullptr));

	signal(SIGPIPE, SIG_IGN);
}

void SeedStartRandom(uint32 seed)
{
	_random_seed_pairs[0][0] = _random_seed_pairs[0][1] = seed;
	_random_seed_pairs[1][0] = _random_seed_pairs[1][1] = seed;
	SeedGameRandom(seed);
}

int CorvaneMain(int argc, char *argv[])
{
	_play_mode = PM_TITLE;
	_requested_mode_switch = SM_MENU;
	_mode_switch_error = 0xFFFF;
	_mode_switch_error_message = 0xFFFF;
	free(_config_path);
	_config_path = nullptr;

	CommandLineOptions opt;
	ParseCommandLine(argc, argv, &opt);
	if (opt.show_help) {
		ShowHelp();
		return 0;
	}
	if (opt.bad_resolution != nullptr) ShowInfoMessage("Invalid resolution '%s'", opt.bad_resolution);
	if (opt.game_file_too_long) ShowInfoMessage("Game file name too long, not loaded: '%s'", opt.long_game_file);
	if (opt.debug_levels != nullptr) ParseDebugLevels(opt.debug_levels);
	if (opt.config_file != nullptr) {
		/* A copy of the whole argument: the formatted join would cut a long one into another path. */
		_config_path = strdup(opt.config_file);
		if (_config_path == nullptr) error("Out of memory for the directory paths");
	}
	if (opt.dos_palette) _dos_palette = 1;
	if (opt.game_file_given) {
		strecpy(_pending_game_file.name, opt.game_file, lastof(_pending_game_file.name));
		_pending_game_file.mode = IsOldFormatFileName(opt.game_file) ? SL_LOAD_OLD_FORMAT : SL_LOAD;
	}
	_requested_mode_switch = opt.mode_switch;
	bool fork = opt.fork;

	SetupDirectories();
	/* No other save runs yet: whatever temporary file lies there was left by a save cut short. */
	RemoveStaleSaveTempFiles();
	VerifyBaseDataFiles();
	if (fork) ForkToBackground();

	LoadFromConfig(_config_path);
	SanitizeLoadedConfig();
	LoadHighScores();

	ApplyCommandLineOverrides(opt);
	if (!opt.dedicated) fork = false;

	SetupLanguagePacks();
	SetupScreenshotFormats();
	BuildAirportStateMachines();
	ClearDirectorySortBuffers();
	AI_ResetAllPlayers();

	SetMixerRate(START_MIXER_RATE);
	LoadSoundBank("fxbank.cat");

	SetupWindowSystem();
	LoadBasePalette();

	SelectDriver(DRIVER_SOUND, _ini_sounddriver);
	SelectDriver(DRIVER_MUSIC, _ini_musicdriver);
	SelectDriver(DRIVER_VIDEO, _ini_videodriver);

	_savegame_sort_order = 1;
	_active_music_driver->apply_volume(_music_config.music_vol);

	RescanBSXFiles();
	_opt_ptr = &_newgame_options;
	ResetBSXConfigList(false);

	/* 9 is the configuration's "never chosen". */
	if (_newgame_options.diff_level == 9) SetDifficultyLevel(0, &_newgame_options);

	if (_requested_mode_switch != SM_NONE) {
		_opt = _newgame_options;
		ApplyNewGamePatches();
	}

	IConsoleStart();
	_cursor_state.in_window = 1;
	ResetVehicleListSorting();
	IConsoleExecuteLine("exec scripts/autoexec.scr 0");

	/* A valid map must exist before the first frame. */
	StartWorldGeneration(WG_MODE_FLAT, 64, 64);
	WaitForWorldGeneration();

	_active_video_driver->run_loop();
	/* Leaving during a generation: the worker finishes before anything it uses is torn down. */
	WaitForWorldGeneration();

	WaitForSaveThread();
	IConsoleShutdown();
	CloseDriver(DRIVER_VIDEO);
	CloseDriver(DRIVER_MUSIC);
	CloseDriver(DRIVER_SOUND);
	SaveToConfig(_config_path);
	SaveHighScores();
	CloseAllWindows();
	FreeAirportStateMachines();
	for (ItemPool *pool : {&_Town_pool, &_Industry_pool, &_Station_pool, &_Vehicle_pool, &_Sign_pool, &_Order_pool}) ReleasePoolBlocks(pool);
	FreeDirectorySortBuffers();
	free(_config_path);
	_config_path = nullptr;
	AI_StopAllPlayers();
	FioCloseSlots();
	return 0;
}

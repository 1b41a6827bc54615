/**
 * @file scenario_main.cpp The whole-game test runner: `corvane-scenario [options] SCRIPT`.
 *
 * It starts the game exactly as `corvane -v null -s null -m null [options]` does and then runs frames, executing
 * before frame N every script line "N console-line", until a line "N end" or until the game asks to exit. Frames during
 * which a world is generated do not count; a save is finished before the next frame starts.
 * Blank lines and lines beginning with "#" are skipped. Tests read the results of their commands from a console log
 * ("0 script out.log"); at the end the runner prints the console buffer on standard output.
 */
#include "core/console.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/saveload/saveload.h"
#include "core/scenario_ai.h"
#include "core/scenario_ai_turns.h"
#include "core/scenario_disaster.h"
#include "core/scenario_economy.h"
#include "core/scenario_town.h"
#include "core/scenario_gui.h"
#include "core/scenario_service.h"
#include "core/scenario_sound.h"
#include "core/scenario_station.h"
#include "core/scenario_industry.h"
#include "core/scenario_options.h"
#include "core/scenario_vehicles.h"
#include "core/scenario_worldgen.h"
#include "core/scenario_world.h"
#include "platform/driver.h"
#include "worldgen/genworld.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct ScriptLine {
	uint32 frame;
	bool end;         ///< "FRAME end": stop before this frame.
	std::string line; ///< The console line.
	int gui;          ///< A GUI directive's number, or GUI_NOT_A_DIRECTIVE.
};

std::vector<ScriptLine> _script;
size_t _script_pos;
uint32 _script_frame; ///< The script's number of the coming frame.

/** Reads the script; false (with a message) when it cannot be read or a line is not "FRAME text". */
bool ReadScript(const char *path)
{
	FILE *f = fopen(path, "r");
	if (f == nullptr) {
		fprintf(stderr, "corvane-scenario: cannot open script '%s'\n", path);
		return false;
	}
	char buf[4096];
	uint line_no = 0;
	bool ok = true;
	while (fgets(buf, sizeof(buf), f) != nullptr) {
		line_no++;
		if (strchr(buf, '\n') == nullptr && !feof(f)) {
			fprintf(stderr, "corvane-scenario: %s:%u: line too long\n", path, line_no);
			ok = false;
			break;
		}
		buf[strcspn(buf, "\r\n")] = '\0';
		/* " #" starts a comment on any line. */
		if (char *comment = strstr(buf, " #"); comment != nullptr) *comment = '\0';
		const char *p = buf;
		while (*p == ' ' || *p == '\t')
			p++;
		if (*p == '\0' || *p == '#') continue;

		char *end;
		unsigned long frame = strtoul(p, &end, 10);
		if (end == p || (*end != ' ' && *end != '\t') || frame > UINT32_MAX) {
			fprintf(stderr, "corvane-scenario: %s:%u: expected 'FRAME console-line'\n", path, line_no);
			ok = false;
			break;
		}
		while (*end == ' ' || *end == '\t')
			end++;
		char *tail = end + strlen(end);
		while (tail > end && (tail[-1] == ' ' || tail[-1] == '\t'))
			*--tail = '\0';
		std::string why;
		int gui = ParseGuiDirective(end, (uint32)frame, &why);
		if (gui == GUI_BAD_DIRECTIVE) {
			fprintf(stderr, "corvane-scenario: %s:%u: %s\n", path, line_no, why.c_str());
			ok = false;
			break;
		}
		if (gui >= 0) SetGuiDirectiveLine(gui, line_no);
		_script.push_back({(uint32)frame, strcmp(end, "end") == 0, end, gui});
	}
	if (ferror(f)) {
		fprintf(stderr, "corvane-scenario: cannot read script '%s'\n", path);
		ok = false;
	}
	std::string why;
	uint bad_line;
	if (ok && !CheckGuiGestures(&why, &bad_line)) {
		fprintf(stderr, "corvane-scenario: %s:%u: %s\n", path, bad_line, why.c_str());
		ok = false;
	}
	fclose(f);
	/* Lines of one frame keep their order. */
	std::stable_sort(_script.begin(), _script.end(), [](const ScriptLine &a, const ScriptLine &b) { return a.frame < b.frame; });
	return ok;
}

/** Prints the console buffer on standard output, so that a failing test shows what the console said last. */
void PrintConsoleBuffer()
{
	for (uint i = 0; i < ICON_BUFFER_LINES; i++) {
		if (_iconsole_buffer[i] != nullptr) printf("%s\n", _iconsole_buffer[i]);
	}
	fflush(stdout);
}

/**
 * A save is written on its own thread while the game goes on; the runner lets no frame run until it is on disk and
 * its message is taken, so nothing in a run depends on how fast the disk is.
 */
void FinishRunningSave()
{
	WaitForSaveThread();
	ProcessSaveThreadMessage();
}

/** Called by the null video driver before each frame; false ends the run. */
bool BeforeFrame(uint)
{
	RegisterVehicleDirectives();
	RegisterWorldDirectives();
	RegisterServiceDirectives();
	RegisterStationDirectives();
	RegisterIndustryDirectives();
	RegisterDisasterDirectives();
	RegisterEconomyDirectives();
	RegisterTownDirectives();
	RegisterWorldGenDirectives();
	RegisterAiDirectives();
	RegisterAiTurnsDirective();
	RegisterOptionsDirectives();
	RegisterSoundDirectives();
	FinishRunningSave();
	/* A frame counts for the script only while no world is being generated, so that a script's frame numbers mean
	 * the same however long that takes. */
	if (_world_generation_active) return true;
	uint32 frame = _script_frame++;

	static bool ended = false;
	if (!ended) RunGuiGestureSteps(frame);
	while (!ended && _script_pos < _script.size() && _script[_script_pos].frame <= frame) {
		const ScriptLine &l = _script[_script_pos++];
		if (l.end) {
			ended = true;
			break;
		}
		if (l.gui >= 0) {
			ExecuteGuiDirective(l.gui, frame);
		} else {
			IConsoleExecuteLine(l.line.c_str());
		}
		if (_exit_requested) break;
	}
	/* Lines of one frame see a save of an earlier line still running (a second save is refused); the frame does not. */
	FinishRunningSave();
	if (!ended && !_exit_requested) return true;
	PrintConsoleBuffer();
	return false;
}

} // namespace

int main(int argc, char *argv[])
{
	if (argc < 2) {
		fprintf(stderr, "Usage: corvane-scenario [options] SCRIPT\n");
		return 2;
	}
	/* The script is named relative to where we were started, so read it before the game changes directory. */
	if (!ReadScript(argv[argc - 1])) return 1;

	std::vector<char *> args = {argv[0]};
	static char v[] = "-v", s[] = "-s", m[] = "-m", null_name[] = "null";
	for (char *a : {v, null_name, s, null_name, m, null_name})
		args.push_back(a);
	for (int i = 1; i < argc - 1; i++)
		args.push_back(argv[i]);
	args.push_back(nullptr);

	int game_argc = (int)args.size() - 1;
	PrepareGameProcess(game_argc, args.data());
	/* A script gives the same game on every run: the generators start from a fixed seed instead of the clock, so a
	 * world without a seed of its own, or a game loaded before any world was made, plays the same each time. */
	SeedStartRandom(0x5C3A7105);
	_null_video_frame_hook = BeforeFrame;
	return CorvaneMain(game_argc, args.data());
}

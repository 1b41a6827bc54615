/**
 * @file scenario_worldgen.cpp The whole-game runner's world-generation directives:
 *     genworld abort    the next generation is aborted at its first drawn progress frame, by the window's button and yes
 *     heightmap NAME    as a click on NAME in the heightmap file dialog: the heightmap form opens with its size
 *     errorbox          the open error box's heading and message, or none
 * After every generation the runner prints "genworld: mode=M size=XxY seed=S threaded=0|1 aborted=0|1".
 */
#include "core/scenario_worldgen.h"

#include "core/console.h"
#include "core/fios.h"
#include "core/game_main.h"
#include "gui/genworld_gui.h"
#include "gui/gui.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "window/file_dialog.h"
#include "window/misc_gui.h"
#include "window/window.h"
#include "worldgen/genworld.h"

#include <cstring>

namespace {

bool _abort_armed = false;

void ReportWorldGen(const WorldGenResult &r)
{
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "genworld: mode=%u size=%ux%u seed=%u threaded=%d aborted=%d", r.mode, r.size_x, r.size_y,
	                   (uint)r.seed, r.threaded ? 1 : 0, r.aborted ? 1 : 0);
}

/** A click on a widget, as the input dispatch delivers it. */
void ClickWidget(GuiWindow *w, int widget)
{
	GuiEvent e{};
	e.kind = WEV_CLICK;
	e.widget = widget;
	const GuiWidget &wi = w->widgets[widget];
	e.x = (wi.left + wi.right) / 2;
	e.y = (wi.top + wi.bottom) / 2;
	CallWindowProc(w, &e);
}

bool ConGenWorld(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Abort the next world generation at its first drawn progress frame. Usage: 'genworld abort'");
		return true;
	}
	if (argc != 2 || std::strcmp(argv[1], "abort") != 0) {
		IConsoleWriteLine(ICOLOUR_ERROR, "genworld: usage: genworld abort");
		return true;
	}
	_abort_armed = true;
	IConsoleWriteLine(ICOLOUR_DEFAULT, "genworld abort: armed");
	return true;
}

bool ConHeightmap(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Choose a picture in the heightmap file dialog. Usage: 'heightmap NAME'");
		return true;
	}
	if (argc != 2) {
		IConsoleWriteLine(ICOLOUR_ERROR, "heightmap: usage: heightmap NAME");
		return true;
	}
	const char *name = argv[1];
	ShowSaveLoadDialog(SLD_LOAD_HEIGHTMAP);
	GuiWindow *dialog = LookupWindow(WCLS_FILE_DIALOG, 0);
	const FileListItem *item = nullptr;
	for (uint i = 0; i < _file_list_count && dialog != nullptr; i++) {
		if (_file_list[i].kind == FIOS_TYPE_BMP &&
		    (std::strcmp(_file_list[i].name, name) == 0 || std::strcmp(_file_list[i].title, name) == 0)) {
			item = &_file_list[i];
			break;
		}
	}
	if (item == nullptr) {
		if (dialog != nullptr) CloseWindow(dialog);
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "heightmap %s: not listed", name);
		return true;
	}
	/* What a click on the entry does: the file becomes the pending one and the heightmap form opens. */
	const char *path = BrowseFileListItem(item);
	if (path == nullptr || std::strlen(path) >= sizeof(_pending_game_file.name)) {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "heightmap %s: not listed", name);
		return true;
	}
	SelectFileListKind(item->kind);
	krv_strlcpy(_pending_game_file.name, path, sizeof(_pending_game_file.name));
	krv_strlcpy(_pending_game_file.title, item->title, sizeof(_pending_game_file.title));
	CloseWindow(dialog);
	OpenGenWorldHeightmapWindow();
	if (LookupWindow(WCLS_WORLD_SETUP, 1) == nullptr) {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "heightmap %s: no window", name);
	} else {
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "heightmap %s: size=%ux%u", name, (uint)_heightmap_width, (uint)_heightmap_height);
	}
	return true;
}

bool ConErrorBox(uint8 argc, char *[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Show the open error box's heading and message. Usage: 'errorbox'");
		return true;
	}
	if (LookupWindow(WCLS_ERROR_BOX, 0) == nullptr) {
		IConsoleWriteLine(ICOLOUR_DEFAULT, "errorbox: none");
		return true;
	}
	char heading[256] = "", message[256] = "";
	GetString(heading, _error_box.heading, lastof(heading));
	if (_error_box.message != 0xFFFF) GetString(message, _error_box.message, lastof(message));
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "errorbox: \"%s\" \"%s\"", heading, message);
	return true;
}

} // namespace

void RunArmedWorldGenAbort()
{
	if (!_abort_armed || !_world_generation_active) return;
	GuiWindow *progress = LookupWindow(WCLS_WORLD_PROGRESS, 0);
	if (progress == nullptr) return;
	_abort_armed = false;
	ClickWidget(progress, 2);
	GuiWindow *query = LookupWindow(WCLS_YES_NO_QUERY, 0);
	if (query != nullptr) ClickWidget(query, 4);
}

void RegisterWorldGenDirectives()
{
	static bool registered = false;
	if (registered) return;
	registered = true;
	_world_gen_result_hook = ReportWorldGen;
	_world_gen_drawn_frame_hook = RunArmedWorldGenAbort;
	IConsoleAddCommand("genworld", ConGenWorld);
	IConsoleAddCommand("heightmap", ConHeightmap);
	IConsoleAddCommand("errorbox", ConErrorBox);
}

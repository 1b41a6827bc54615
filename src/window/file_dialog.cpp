/** @file file_dialog.cpp The load and save dialog: a sortable list of a directory's games, scenarios or heightmaps. */
#include "window/file_dialog.h"

#include "core/command.h"
#include "core/date.h"
#include "core/fios.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/player.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "window/input.h"
#include "window/misc_gui.h"
#include "window/placement.h"
#include "window/textbuf.h"
#include "window/window.h"

#include <cstring>

// Runs one dialog in two layouts, for loading and for saving, on a shared window procedure that
// branches on _saveload_mode. ShowSaveLoadDialog sets the mode and name before it creates the
// window, then requests a listing; RebuildFileList reads the directory at once but leaves sorting
// and the free space query to the next redraw. A click in the list either enters a directory,
// copies a title into the name box or fills _pending_game_file. Loading and saving are not done
// here: the code sets _requested_mode_switch for the game to act on. Closing the window frees the
// list.
static constexpr StringId STR_NONE = 0xFFFF;
static constexpr uint8 TEXT_INPUT_FILE_DIALOG = 0x04; ///< the dialog's bit of _text_input_active
static constexpr uint8 DIALOG_COLOUR = 14;
static constexpr int ROW_HEIGHT = 10;

// Indices into the widget tables below, so reordering a table means changing these. Values up to
// FDW_SCROLL fit both layouts. From FDW_NAME on they exist only in the save layout, since index 10
// of the load table is its end marker; code using them must check IsSaveMode first.
enum FileDialogWidget : uint {
	FDW_SORT_TITLE = 2,
	FDW_SORT_DATE = 3,
	FDW_PATH = 4,
	FDW_HOME = 6,
	FDW_LIST = 7,
	FDW_SCROLL = 8,
	FDW_NAME = 10,
	FDW_DELETE = 11,
	FDW_SAVE = 12,
};

// With both opposite edges moving, a widget keeps its size and shifts when the window is resized;
// with GWF_MOVE_RIGHT or GWF_MOVE_BOTTOM alone it stretches.
static constexpr uint8 MOVE_X = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;
static constexpr uint8 MOVE_Y = GWF_MOVE_TOP | GWF_MOVE_BOTTOM;

static const GuiWidget _load_dialog_widgets[] = {
    {GW_CLOSE_BUTTON, 0, DIALOG_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, GWF_MOVE_RIGHT, DIALOG_COLOUR, 11, 256, 0, 13, 0, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, DIALOG_COLOUR, 0, 127, 14, 25, STR_015C_NAME, STR_0155_SORT_THE_LIST_BY},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, DIALOG_COLOUR, 128, 256, 14, 25, STR_015E_DATE, STR_0155_SORT_THE_LIST_BY},
    {GW_PLAIN_PANEL, GWF_MOVE_RIGHT, DIALOG_COLOUR, 0, 256, 26, 47, 0, 0},
    {GW_PLAIN_PANEL, GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM, DIALOG_COLOUR, 0, 256, 48, 293, 0, 0},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, MOVE_X, DIALOG_COLOUR, 245, 256, 48, 59, SPR_HOUSE_ICON, STR_01AF_GO_TO_THE_DEFAULT},
    {GW_SUNKEN_TEXT, GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM, DIALOG_COLOUR, 2, 243, 50, 291, 0, STR_400A_FILES_CLICK_TO_CHOOSE},
    {GW_VSCROLL, MOVE_X | GWF_MOVE_BOTTOM, DIALOG_COLOUR, 245, 256, 60, 281, 0, STR_01B3_SCROLL_THE_LIST},
    {GW_SIZE_GRIP, MOVE_X | MOVE_Y, DIALOG_COLOUR, 245, 256, 282, 293, 0, STR_01AE_DRAG_TO_RESIZE},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The first nine entries keep the order of the load table so that the shared indices hold. The
// delete and save buttons carry only MOVE_Y, because their horizontal resizing is done by hand in
// the WEV_RESIZED branch.
static const GuiWidget _save_dialog_widgets[] = {
    {GW_CLOSE_BUTTON, 0, DIALOG_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, GWF_MOVE_RIGHT, DIALOG_COLOUR, 11, 256, 0, 13, 0, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, DIALOG_COLOUR, 0, 127, 14, 25, STR_015C_NAME, STR_0155_SORT_THE_LIST_BY},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, DIALOG_COLOUR, 128, 256, 14, 25, STR_015E_DATE, STR_0155_SORT_THE_LIST_BY},
    {GW_PLAIN_PANEL, GWF_MOVE_RIGHT, DIALOG_COLOUR, 0, 256, 26, 47, 0, 0},
    {GW_PLAIN_PANEL, GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM, DIALOG_COLOUR, 0, 256, 48, 291, 0, 0},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, MOVE_X, DIALOG_COLOUR, 245, 256, 48, 59, SPR_HOUSE_ICON, STR_01AF_GO_TO_THE_DEFAULT},
    {GW_SUNKEN_TEXT, GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM, DIALOG_COLOUR, 2, 243, 50, 290, 0, STR_400A_FILES_CLICK_TO_CHOOSE},
    {GW_VSCROLL, MOVE_X | GWF_MOVE_BOTTOM, DIALOG_COLOUR, 245, 256, 60, 291, 0, STR_01B3_SCROLL_THE_LIST},
    {GW_PLAIN_PANEL, GWF_MOVE_RIGHT | MOVE_Y, DIALOG_COLOUR, 0, 256, 292, 307, 0, 0},
    {GW_PLAIN_PANEL, GWF_MOVE_RIGHT | MOVE_Y, DIALOG_COLOUR, 2, 254, 294, 305, 0, STR_400B_NAME_UNDER_WHICH_TO},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, MOVE_Y, DIALOG_COLOUR, 0, 127, 308, 319, STR_4003_DELETE, STR_400C_DELETE_THE_NAMED_FILE},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, MOVE_Y, DIALOG_COLOUR, 128, 244, 308, 319, STR_4002_SAVE, STR_400D_SAVE_UNDER_THE_NAME},
    {GW_SIZE_GRIP, MOVE_X | MOVE_Y, DIALOG_COLOUR, 245, 256, 308, 319, 0, STR_01AE_DRAG_TO_RESIZE},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static constexpr uint32 DIALOG_FLAGS = WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_SIZABLE;
// Width and height are one more than the largest widget coordinates: 257 for 256 and 294 for 293
// here, 320 for 319 in the save layout.
const WindowTemplate _load_dialog_template = {
    -1, 0, 257, 294, WCLS_FILE_DIALOG, 0, DIALOG_FLAGS, _load_dialog_widgets, SaveLoadDialogWndProc};
const WindowTemplate _save_dialog_template = {
    -1, 0, 257, 320, WCLS_FILE_DIALOG, 0, DIALOG_FLAGS, _save_dialog_widgets, SaveLoadDialogWndProc};

// Indexed directly by the dialog mode, so the order must follow the SLD_ values;
// ShowSaveLoadDialog asserts the range.
static constexpr StringId _saveload_captions[] = {
    STR_4001_LOAD_GAME, STR_02BE_LOAD_SCENARIO, STR_4000_SAVE_GAME, STR_02BF_SAVE_SCENARIO, STR_4011_CHOOSE_HEIGHTMAP,
};
/** Text colours of the entries by kind; kinds beyond the table draw like files. */
static constexpr uint8 _file_kind_colours[8] = {13, 9, 9, 6, 5, 6, 5, 6};

// The text buffer edits this array in place. Code that writes to it while the dialog is open must
// call RecountTextBuffer afterwards, or the buffer's length and caret no longer match the text.
char _savegame_name[64];
// Set whenever the list or sort order changes and cleared by the redraw that does the sorting, so
// several changes between two redraws cost one sort.
static bool _file_list_sort_pending;
// Keeps the path and free space query to one per rebuilt listing; redraws in between reuse the
// three values below.
static bool _free_space_pending;
static StringId _free_space_string;
static uint32 _free_space_mb;
static const char *_free_space_path;

static bool IsSaveMode(int mode)
{
	return mode == SLD_SAVE_GAME || mode == SLD_SAVE_SCENARIO;
}

static void RebuildFileList()
{
	RefreshFileListing();
	_file_list_sort_pending = true;
	_free_space_pending = true;
}

void SetDefaultSaveName()
{
	// Falls back to player 0 when the interactive player is not a valid one, so the name always
	// has a player record to draw on.
	const PlayerRecord *p = GetPlayer(IsValidPlayer(_interactive_player) ? _interactive_player : 0);
	SetDParam(0, p->name_string);
	SetDParam(1, p->name_number);
	SetDParam(2, (uint32)_today);
	GetString(_savegame_name, STR_4004_DEFAULT_SAVE_GAME_NAME, lastof(_savegame_name));
}

bool IsAcceptableSaveName(const char *name)
{
	// The text must be a plain file name within the browsed directory, so both kinds of path
	// separator are refused below as well. Saving and deleting share this test.
	if (name[0] == '\0' || name[0] == '.') return false; // hidden files would never be listed again; also "." and ".."
	return strchr(name, '/') == nullptr && strchr(name, '\\') == nullptr;
}

/** Sorts the files between the leading parent and directory entries and the trailing entries of kind 0. */
static void SortFileList()
{
	// The sorted range is half open: with a parent entry, two directories, five files and one
	// entry of kind 0, first becomes 3 and last 8, and only entries 3 to 7 are sorted.
	uint first = 0, last = _file_list_count;
	while (first < last && (_file_list[first].kind == FIOS_TYPE_PARENT || _file_list[first].kind == FIOS_TYPE_DIR))
		first++;
	while (last > first && _file_list[last - 1].kind == 0)
		last--;
	if (last - first > 1) SortFileListItems(first, last);
}

struct FileDialogData {
	TextBuffer tb;
};

static void DrawFileDialog(GuiWindow *w)
{
	// The scroll bar is given the current entry count before the widgets are drawn, as the list
	// may have been rebuilt since the last redraw.
	SetVerticalScrollItems(w, _file_list_count);
	DrawWindowWidgets(w);

	if (_free_space_pending) {
		_free_space_pending = false;
		_free_space_string = GetFileListPathInfo(&_free_space_path, &_free_space_mb);
	}
	SetDParam(0, _free_space_mb);
	DrawText(2, 37, _free_space_string, 16);
	DrawRawTextTruncated(_free_space_path != nullptr ? _free_space_path : "", 2, 27, 16, w->width - 4);

	// Sorting has to come before the rows are drawn below, which read _file_list in its final
	// order.
	if (_file_list_sort_pending) {
		_file_list_sort_pending = false;
		SortFileList();
	}

	const GuiWidget &list = w->widgets[FDW_LIST];
	GfxFillRect(list.left + 1, list.top + 1, list.right, list.bottom, 215);

	char arrow[8] = "";
	// Utf8PutChar's result is the index of the terminator: both code points take three bytes in
	// UTF-8, so it lands at arrow[3]. Bit 0 of the sort order picks the arrow, bit 1 the column
	// that shows it.
	arrow[Utf8PutChar(arrow, (_savegame_sort_order & 1) ? 0xE2AA : 0xE280)] = '\0';
	const GuiWidget &sort = w->widgets[(_savegame_sort_order & 2) ? FDW_SORT_TITLE : FDW_SORT_DATE];
	DrawRawText(arrow, sort.right - 9, 15, 16);

	int y = list.top + 1;
	for (uint i = w->vscroll.first; i < _file_list_count && i < (uint)w->vscroll.first + w->vscroll.visible; i++, y += ROW_HEIGHT) {
		const FileListItem &item = _file_list[i];
		const uint8 colour = item.kind < lengthof(_file_kind_colours) ? _file_kind_colours[item.kind] : 6;
		DrawRawTextTruncated(item.title, 4, y, colour, w->width - 18);
	}

	if (IsSaveMode(_saveload_mode)) PaintEditBox(w, &WindowData<FileDialogData>(w).tb, FDW_NAME);
}

/** Loads the chosen file, or opens the heightmap's generation window. */
static void ChooseFileToLoad(GuiWindow *w, const FileListItem *item, const char *path)
{
	/* A path or title that does not fit the pending file is refused rather than cut into another file's name. */
	if (strlen(path) >= sizeof(_pending_game_file.name) || strlen(item->title) >= sizeof(_pending_game_file.title)) {
		ShowErrorBox(STR_NONE, STR_4009_GAME_COULD_NOT_BE, 0, 0);
		return;
	}
	// The item points into the file list, which the WEV_CLOSING branch frees. Everything needed
	// from it is therefore copied before either CloseWindow call below.
	SelectFileListKind(item->kind);
	krv_strlcpy(_pending_game_file.name, path, sizeof(_pending_game_file.name));
	krv_strlcpy(_pending_game_file.title, item->title, sizeof(_pending_game_file.title));
	if (_saveload_mode == SLD_LOAD_HEIGHTMAP) {
		CloseWindow(w);
		OpenGenWorldHeightmapWindow();
		return;
	}
	_requested_mode_switch = _play_mode == PM_EDITOR ? SM_LOAD_SCENARIO : SM_LOAD;
	CloseWindow(w);
}

static void ClickFileList(GuiWindow *w, int y)
{
	const GuiWidget &list = w->widgets[FDW_LIST];
	if (y <= list.top) return;
	// Rows start one pixel below the list's top edge. With the top at 50, y = 71 gives (71 - 50 -
	// 1) / 10 = row 2; scrolled to first = 5, that is entry 7. The test above keeps the difference
	// from going negative before the cast.
	const uint row = (uint)(y - list.top - 1) / ROW_HEIGHT;
	// The list is slightly taller than its rows, so a click on the lowest pixel can give a row
	// past the last visible one: with 24 rows and the top at 50, y = 291 gives row 24.
	if (row >= w->vscroll.visible) return;
	const uint index = w->vscroll.first + row;
	if (index >= _file_list_count) return;

	const FileListItem *item = &_file_list[index];
	const char *path = BrowseFileListItem(item);
	if (path == nullptr) {
		/* A directory: the browse path changed (or stayed when it would not fit). */
		RebuildFileList();
		MarkWindowDirty(w);
		return;
	}
	if (IsSaveMode(_saveload_mode)) {
		FileDialogData &d = WindowData<FileDialogData>(w);
		// In the save modes a click on a file only proposes its title as the name; nothing is
		// written until the save button acts.
		krv_strlcpy(_savegame_name, item->title, sizeof(_savegame_name));
		RecountTextBuffer(&d.tb);
		MarkWidgetDirty(w, FDW_NAME);
		return;
	}
	ChooseFileToLoad(w, item, path);
}

/** The directory a mode browses first; the lists remember where they were. */
static void BrowseToHome()
{
	const char *dir = nullptr;
	switch (_saveload_mode) {
	case SLD_LOAD_GAME:
	case SLD_SAVE_GAME:
		dir = _directories.save_dir;
		break;
	case SLD_LOAD_SCENARIO:
	case SLD_SAVE_SCENARIO:
		dir = _directories.scenario_dir;
		break;
	case SLD_LOAD_HEIGHTMAP:
		dir = _directories.heightmap_dir;
		break;
	default:
		dir = _directories.personal_dir;
		break;
	}
	/* The list points the browse path at the mode's buffer; the home directory is copied into it. */
	RefreshFileListing();
	if (_browse_path != nullptr && dir != nullptr) krv_strlcpy(_browse_path, dir, BROWSE_PATH_SIZE);
}

static void DeleteNamedFile(GuiWindow *w)
{
	FileDialogData &d = WindowData<FileDialogData>(w);
	if (IsAcceptableSaveName(_savegame_name) && DeleteSaveFile(_savegame_name)) {
		RebuildFileList();
		// A saved game's deleted name is replaced by the default one, while a scenario keeps the
		// typed name. The recount below covers this rewrite of the buffer.
		if (_saveload_mode == SLD_SAVE_GAME) SetDefaultSaveName();
	} else {
		ShowErrorBox(STR_NONE, STR_4008_CAN_T_DELETE_THE, 0, 0);
	}
	RecountTextBuffer(&d.tb);
	MarkWindowDirty(w);
}

static void SaveUnderName()
{
	// The path is built straight into the pending file's name, and a failure there gives the same
	// error as an unacceptable name. The save is requested only after both checks pass.
	if (!IsAcceptableSaveName(_savegame_name) ||
	    !BuildSaveFilePath(_pending_game_file.name, _savegame_name, sizeof(_pending_game_file.name))) {
		ShowErrorBox(STR_NONE, STR_4007_GAME_COULD_NOT_BE, 0, 0);
		return;
	}
	if (_play_mode == PM_EDITOR) SetUpEnginesAtGameStart();
	_requested_mode_switch = SM_SAVE;
}

void SaveLoadDialogWndProc(GuiWindow *w, GuiEvent *e)
{
	FileDialogData &d = WindowData<FileDialogData>(w);
	switch (e->kind) {
	case WEV_OPENED:
		BrowseToHome();
		break;
	case WEV_REDRAW:
		DrawFileDialog(w);
		break;
	case WEV_EVERY_FRAME:
		if (IsSaveMode(_saveload_mode)) RefreshEditBoxCaret(w, &d.tb, FDW_NAME);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case FDW_SORT_TITLE:
			// Orders 2 and 3 sort by name, 0 and 1 by date, with bit 0 reversing the direction.
			// Clicking the active column flips that bit; coming from the other column starts at
			// its even value.
			_savegame_sort_order = _savegame_sort_order == 2 ? 3 : 2;
			_file_list_sort_pending = true;
			MarkWindowDirty(w);
			break;
		case FDW_SORT_DATE:
			_savegame_sort_order = _savegame_sort_order == 0 ? 1 : 0;
			_file_list_sort_pending = true;
			MarkWindowDirty(w);
			break;
		case FDW_HOME:
			// BrowseToHome refreshes the listing before it copies the home path, so the list still
			// holds the former directory until the rebuild reads the new one.
			BrowseToHome();
			RebuildFileList();
			MarkWindowDirty(w);
			break;
		case FDW_LIST:
			ClickFileList(w, e->y);
			break;
		default:
			break;
		}
		break;
	case WEV_TIMER_EXPIRED:
		if (!IsSaveMode(_saveload_mode)) break;
		// The delete and save buttons do nothing in the click branch. They act here, when the
		// press timer runs out, and the button still lowered tells which one was pressed.
		if (IsWidgetLowered(w, FDW_DELETE))
			DeleteNamedFile(w);
		else if (IsWidgetLowered(w, FDW_SAVE))
			SaveUnderName();
		break;
	case WEV_KEY:
		if (e->keycode == WKC_ESC) {
			e->pass_on = 0;
			CloseWindow(w);
			break;
		}
		if (!IsSaveMode(_saveload_mode)) break;
		// A result of 1 from the edit box presses the save button instead of saving directly, so
		// the keyboard takes the same path through the timer as the mouse.
		if (EditBoxKeyPress(w, &d.tb, FDW_NAME, e) == 1) PressWidgetButton(w, FDW_SAVE);
		break;
	case WEV_RESIZED: {
		/* The paired buttons share the width. */
		const int half = e->dx / 2;
		// The left button grows by half the change and the right one shifts by half and ends at
		// the new edge. For dx = 10 the sort buttons go from 0-127 and 128-256 to 0-132 and
		// 133-266. The horizontal step of 2 keeps the half exact.
		auto share = [&](uint left, uint right) {
			w->widgets[left].right = (uint16)(w->widgets[left].right + half);
			w->widgets[right].left = (uint16)(w->widgets[right].left + half);
			w->widgets[right].right = (uint16)(w->widgets[right].right + e->dx);
		};
		share(FDW_SORT_TITLE, FDW_SORT_DATE);
		if (IsSaveMode(_saveload_mode)) share(FDW_DELETE, FDW_SAVE);
		// The sum is done in int because visible is unsigned and dy may be negative: dy = -20
		// takes 14 rows to 12, and a result below zero is held at 0.
		w->vscroll.visible = (uint16)std::max(0, (int)w->vscroll.visible + e->dy / ROW_HEIGHT);
		break;
	}
	case WEV_CLOSING:
		// Counterpart of the pause command sent with 1 when the dialog opened, under the same play
		// mode condition.
		if (_play_mode == PM_NORMAL) DoCommandP(0, 0, 0, nullptr, CMD_PAUSE_GAME);
		FreeFileList();
		_text_input_active &= (uint8)~TEXT_INPUT_FILE_DIALOG;
		break;
	default:
		break;
	}
}

void ShowSaveLoadDialog(int mode)
{
	assert((uint)mode < lengthof(_saveload_captions));
	BeginPlacement(1, 0, 0, 0);
	CloseWindowByKey(WCLS_TEXT_QUERY, 0);
	// An earlier dialog must be closed before the state below is set, because its WEV_CLOSING
	// branch clears the text input bit, sends the unpause command and frees the file list.
	CloseWindowByKey(WCLS_FILE_DIALOG, 0);
	_text_input_active |= TEXT_INPUT_FILE_DIALOG;
	_saveload_mode = mode;

	if (mode == SLD_SAVE_GAME) SetDefaultSaveName();
	if (mode == SLD_SAVE_SCENARIO) krv_strlcpy(_savegame_name, "UNNAMED", sizeof(_savegame_name));

	// The mode must already be set here, since the WEV_OPENED branch picks the home directory by
	// it.
	GuiWindow *w = LocalAllocateWindowDesc(IsSaveMode(mode) ? &_save_dialog_template : &_load_dialog_template, 0);
	w->widgets[1].data = _saveload_captions[mode];
	w->resize_step_x = 2;
	w->resize_step_y = ROW_HEIGHT;
	// The limit is taken from the full template height, before the shrinking below: 294 - 140 =
	// 154 for the load layout.
	w->min_height = w->height - 140;
	w->vscroll.visible = 24;
	// Comes after the name was filled in, so that the buffer starts with the right length. It is
	// set up in the load modes too, though only the save modes use it.
	SetupTextBuffer(&WindowData<FileDialogData>(w).tb, _savegame_name, sizeof(_savegame_name), 240);

	if (_play_mode == PM_NORMAL) DoCommandP(0, 1, 0, nullptr, CMD_PAUSE_GAME);
	RebuildFileList();

	// The dialog opens smaller than its template. The 100 pixels removed are ten rows, so the
	// visible count set to 24 above is lowered to 14 below.
	ResizeWindowBy(w, 0, -100);
	w->top += mode == SLD_SAVE_GAME ? 35 : mode == SLD_SAVE_SCENARIO ? 43 : 30;
	w->vscroll.visible = (uint16)(w->vscroll.visible - 10);
	MarkWindowDirty(w);
	CancelPlacement();
}

/** @file newbsx_gui.cpp The graphics-extension settings window and its file picker. */
#include "newbsx/newbsx_gui.h"

#include "core/game_frame.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/text.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_config.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/misc_gui.h"
#include "window/widget.h"
#include "window/window.h"

#include <cstdio>
#include <cstring>

// Runs two windows: one edits a list of extension files, the other picks a scanned file to add to
// it. The settings window works on its own copy of the target list, and nothing reaches the target
// until the changes are applied, directly or after a confirmation that also reloads the running
// game. The picker appends a copy of the chosen entry to that working list. Selections are plain
// pointers into lists that can be rebuilt meanwhile, so drawing and clicking first check that the
// selected entry is still in its list.
enum BSXSettingsWidget : uint {
	BSW_CLOSE,
	BSW_CAPTION,
	BSW_BAR,
	BSW_ADD,
	BSW_REMOVE,
	BSW_UP,
	BSW_DOWN,
	BSW_LIST,
	BSW_SCROLL,
	BSW_DETAILS,
	BSW_PARAMS,
	BSW_APPLY,
	BSW_GRIP,
};

// The values are indices into _bsx_picker_widgets, so both must keep the same order.
enum BSXPickerWidget : uint {
	BPW_CLOSE,
	BPW_CAPTION,
	BPW_FRAME,
	BPW_LIST,
	BPW_SCROLL,
	BPW_DETAILS,
	BPW_ADD,
	BPW_RESCAN,
	BPW_GRIP,
};

// Drawing, click positions, the number of visible rows and the resize step all use this height and
// must agree on it.
static constexpr int SETTINGS_ROW_HEIGHT = 14;
static constexpr int PICKER_ROW_HEIGHT = 10;
static constexpr SpriteID SPR_BSX_STATE_MARK = 5914;

struct BSXSettingsData {
	// The list to be edited, owned elsewhere. The link is kept, not the first entry, because
	// applying replaces the whole list; it must outlive the window.
	BSXConfigEntry **target;
	BSXConfigEntry *list; ///< the working copy, owned by the window
	// An entry of the working copy, or null. Moving an entry keeps it valid, while cloning the
	// list anew does not.
	BSXConfigEntry *sel;
	uint8 editable;
	// Whether the parameters are shown and may be changed.
	uint8 show_params;
	// When set, applying asks first and then reloads the running game; otherwise the list is only
	// copied to its target.
	uint8 execute;
};

struct BSXPickerData {
	BSXConfigEntry *sel; ///< one of the scanned files, or null
};

static void BSXSettingsWndProc(GuiWindow *w, GuiEvent *e);
static void BSXAddFileWndProc(GuiWindow *w, GuiEvent *e);

static constexpr uint8 MR = GWF_MOVE_RIGHT;
static constexpr uint8 MRB = GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM;
static constexpr uint8 MLRB = GWF_MOVE_LEFT | GWF_MOVE_RIGHT | GWF_MOVE_BOTTOM;
static constexpr uint8 MRTB = GWF_MOVE_RIGHT | GWF_MOVE_TOP | GWF_MOVE_BOTTOM;
static constexpr uint8 MTB = GWF_MOVE_TOP | GWF_MOVE_BOTTOM;
static constexpr uint8 MLRTB = GWF_MOVE_LEFT | GWF_MOVE_RIGHT | GWF_MOVE_TOP | GWF_MOVE_BOTTOM;
static constexpr uint8 PUSH_TEXT = GW_TEXT_BUTTON | GW_PUSH_FLAG;

// One row for each value of BSXSettingsWidget, in that order; row 7 is the list. Its data holds
// the rows in the high byte and the columns in the low one: 5 rows of 14 fit between 30 and 99.
static const GuiWidget _bsx_settings_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 10, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, MR, 10, 11, 299, 0, 13, STR_B025_EXTENSION_SETTINGS, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, MR, 10, 0, 299, 14, 29, 0, 0},
    {PUSH_TEXT, 0, 3, 10, 79, 16, 27, STR_B02E_ADD, STR_B02F_ADD_AN_EXTENSION_FILE},
    {PUSH_TEXT, 0, 3, 80, 149, 16, 27, STR_B030_REMOVE, STR_B031_TAKE_THE_SELECTED_FILE},
    {PUSH_TEXT, 0, 3, 150, 219, 16, 27, STR_B032_UP, STR_B033_MOVE_THE_SELECTED_FILE},
    {PUSH_TEXT, 0, 3, 220, 289, 16, 27, STR_B034_DOWN, STR_B035_MOVE_THE_SELECTED_FILE},
    {GW_GRID, MRB, 10, 0, 287, 30, 99, 5 << 8 | 1, STR_B036_EXTENSION_FILES_IN_LOADING},
    {GW_VSCROLL, MLRB, 10, 288, 299, 30, 99, 0, STR_01B3_SCROLL_THE_LIST},
    {GW_PLAIN_PANEL, MRTB, 10, 0, 299, 100, 212, 0, 0},
    {PUSH_TEXT, MTB, 10, 0, 143, 213, 224, STR_B027_SET_PARAMETERS, 0},
    {PUSH_TEXT, MRTB, 10, 144, 287, 213, 224, STR_B026_APPLY_CHANGES, 0},
    {GW_SIZE_GRIP, MLRTB, 10, 288, 299, 213, 224, 0, STR_01AE_DRAG_TO_RESIZE},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static const WindowTemplate _bsx_settings_template = {
    -2,
    -2,
    300,
    225,
    WCLS_SETTINGS_DIALOG,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_SIZABLE,
    _bsx_settings_widgets,
    BSXSettingsWndProc,
};

static const GuiWidget _bsx_picker_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 14, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, MR, 14, 11, 306, 0, 13, STR_B03A_ADD_AN_EXTENSION_FILE, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, MRB, 14, 0, 294, 14, 221, 0, 0},
    {GW_SUNKEN_TEXT, MRB, 14, 2, 292, 16, 219, 0, 0},
    {GW_VSCROLL, MLRB, 14, 295, 306, 14, 221, 0, 0},
    {GW_PLAIN_PANEL, MRTB, 14, 0, 306, 222, 324, 0, 0},
    {PUSH_TEXT, MRTB, 14, 0, 146, 325, 336, STR_B03B_ADD_FILE, STR_B03C_ADD_THE_SELECTED_FILE},
    {PUSH_TEXT, MLRTB, 14, 147, 294, 325, 336, STR_B03D_RESCAN_FILES, STR_B03E_LOOK_FOR_EXTENSION_FILES},
    {GW_SIZE_GRIP, MLRTB, 14, 295, 306, 325, 336, 0, STR_01AE_DRAG_TO_RESIZE},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static const WindowTemplate _bsx_picker_template = {
    -2,
    -2,
    307,
    337,
    WCLS_FILE_DIALOG,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_SIZABLE,
    _bsx_picker_widgets,
    BSXAddFileWndProc,
};

/** The settings window, or null when it is not open. */
static GuiWindow *FindBSXSettingsWindow()
{
	GuiWindow *w = LookupWindow(WCLS_SETTINGS_DIALOG, 0);
	// The class and number alone do not tell whose dialog it is. The procedure does, and without
	// that test WindowData would be read as the wrong type.
	return w != nullptr && w->proc == BSXSettingsWndProc ? w : nullptr;
}

static GuiWindow *FindBSXPickerWindow()
{
	GuiWindow *w = LookupWindow(WCLS_FILE_DIALOG, 0);
	return w != nullptr && w->proc == BSXAddFileWndProc ? w : nullptr;
}

// Compares addresses and never reads through c, so it may be asked about an entry that has already
// been freed. Null is in no list.
static bool IsInBSXList(const BSXConfigEntry *list, const BSXConfigEntry *c)
{
	for (; list != nullptr; list = list->next)
		if (list == c) return true;
	return false;
}

static uint CountBSXList(const BSXConfigEntry *list)
{
	uint n = 0;
	for (; list != nullptr; list = list->next)
		n++;
	return n;
}

/** The title of an entry, or its file name when it has none. */
static const char *BSXEntryTitle(const BSXConfigEntry *c)
{
	return c->name != nullptr && c->name[0] != '\0' ? c->name : c->filename;
}

/** Draws one line of details with a text parameter; answers the y below it. */
static int DrawBSXDetail(int x, int y, int width, StringId str, const char *text)
{
	SetDParamTempString(0, text);
	return y + DrawTextWrapped(x, y, str, width);
}

// Draws from the top down, each line moving y by the height it took, so wrapped texts push the
// later ones on. Details without a value are left out, apart from the parameters and the
// description, which get a text saying there is none.
void ShowBSXInfo(const BSXConfigEntry *c, int x, int y, int width, bool show_params)
{
	char buf[512];
	if (c->filename != nullptr) y = DrawBSXDetail(x, y, width, STR_B02A_FILE, c->filename);

	/* The ID as its four bytes stand in the file. */
	uint32 id = c->bsxid;
	// Reverses the byte order: an ID held as 0x12345678 is shown as 78563412.
	snprintf(buf, sizeof(buf), "%08X", (unsigned)((id >> 24) | ((id >> 8) & 0xFF00) | ((id << 8) & 0xFF0000) | (id << 24)));
	y = DrawBSXDetail(x, y, width, STR_B02B_ID, buf);

	DigestToHex(buf, lastof(buf), c->md5sum);
	y = DrawBSXDetail(x, y, width, STR_B02C_CHECKSUM, buf);

	if (show_params) {
		if (c->num_params > 0) {
			FormatBSXParameterText(buf, c, lastof(buf));
			y = DrawBSXDetail(x, y, width, STR_B037_PARAMETERS, buf);
		} else {
			// The same text takes either a string made from a buffer or, as here, the number of a
			// fixed string as its parameter 0.
			SetDParam(0, STR_01CC_NONE);
			y += DrawTextWrapped(x, y, STR_B037_PARAMETERS, width);
		}
	}

	if (c->flags & BSX_CFG_NOT_FOUND) y += DrawTextWrapped(x, y, STR_B040_FILE_NOT_FOUND, width);
	if (c->flags & BSX_CFG_DISABLED) y += DrawTextWrapped(x, y, STR_B041_DISABLED, width);
	if (c->flags & BSX_CFG_COMPATIBLE) y += DrawTextWrapped(x, y, STR_B042_A_COMPATIBLE_FILE_WAS, width);

	if (c->info != nullptr && c->info[0] != '\0') {
		/* A description longer than a text buffer is cut at a character boundary, not refused. */
		krv_strlcpy(buf, c->info, sizeof(buf) - 3);
		DrawBSXDetail(x, y, width, STR_02D6_THE_DESCRIPTION_TEXT, buf);
	} else {
		DrawTextWrapped(x, y, STR_B039_NO_INFORMATION, width);
	}
}

// Must run after the number of entries changes, or the scrollbar keeps the old count. At the
// initial size the list gives (99 - 30) / 14 + 1 = 5 rows.
static void SetupBSXSettingsWindow(GuiWindow *w)
{
	const BSXSettingsData &d = WindowData<BSXSettingsData>(w);
	const GuiWidget &list = w->widgets[BSW_LIST];
	w->vscroll.visible = (uint16)((list.bottom - list.top) / SETTINGS_ROW_HEIGHT + 1);
	SetVerticalScrollItems(w, CountBSXList(d.list));
	SetWidgetDisabled(w, BSW_APPLY, !d.editable);
}

/** The state mark's colour: switched off or missing, static, compatible, active, else not loaded yet. */
static uint BSXStateColour(uint8 flags)
{
	// The first match decides, so a static file that is missing shows the colour for missing.
	if (flags & (BSX_CFG_DISABLED | BSX_CFG_NOT_FOUND)) return 4;
	if (flags & BSX_CFG_STATIC) return 14;
	if (flags & BSX_CFG_COMPATIBLE) return 12;
	if (flags & BSX_CFG_ACTIVATED) return 6;
	return 8;
}

static void DrawBSXSettingsWindow(GuiWindow *w)
{
	BSXSettingsData &d = WindowData<BSXSettingsData>(w);
	if (!IsInBSXList(d.list, d.sel)) d.sel = nullptr;
	// True when no entry may be changed. The tests below rely on it being evaluated first:
	// d.sel->next is read only when there is a selection.
	const bool need_sel = d.sel == nullptr || !d.editable;
	SetWidgetDisabled(w, BSW_ADD, !d.editable);
	SetWidgetDisabled(w, BSW_REMOVE, need_sel);
	SetWidgetDisabled(w, BSW_UP, need_sel || d.sel == d.list);
	SetWidgetDisabled(w, BSW_DOWN, need_sel || d.sel->next == nullptr);
	SetWidgetDisabled(w, BSW_PARAMS, need_sel || !d.show_params);
	DrawWindowWidgets(w);

	const GuiWidget &list = w->widgets[BSW_LIST];
	int y = list.top;
	uint row = 0;
	for (const BSXConfigEntry *c = d.list; c != nullptr; c = c->next, row++) {
		// Rows above the scroll position are counted but do not move y, so the first visible one
		// is drawn at the top.
		if (row < w->vscroll.first) continue;
		if (row >= (uint)w->vscroll.first + w->vscroll.visible) break;
		// One value carries the sprite number, the recolour flag and, shifted above them, the
		// recolouring for the entry's state.
		DrawImage(SPR_BSX_STATE_MARK | SPRITE_RECOLOUR_FLAG | ((PALETTE_RECOLOUR_START + BSXStateColour(c->flags)) << SPRITE_REMAP_SHIFT),
		          5, y + 2);
		DrawRawTextTruncated(BSXEntryTitle(c), 25, y + 3, c == d.sel ? 12 : 16, list.right - 25);
		y += SETTINGS_ROW_HEIGHT;
	}

	if (d.sel != nullptr) {
		const GuiWidget &panel = w->widgets[BSW_DETAILS];
		ShowBSXInfo(d.sel, panel.left + 2, panel.top + 2, (panel.right - panel.left) - 2, d.show_params != 0);
	}
}

static void OpenBSXPicker()
{
	// An open window of this class is closed first, so at most one picker exists.
	CloseWindowClass(WCLS_FILE_DIALOG);
	GuiWindow *w = LocalAllocateWindowDesc(&_bsx_picker_template, 0);
	if (w == nullptr) return;
	w->resize_step_y = PICKER_ROW_HEIGHT;
	// The initial size is also the smallest, which keeps the widgets from being pushed into each
	// other.
	w->min_width = w->width;
	w->min_height = w->height;
	WindowData<BSXPickerData>(w).sel = nullptr;
}

/** Swaps the entry at the link with the one after it. */
static void SwapBSXWithNext(BSXConfigEntry **link)
{
	// Only links change: a, b, c becomes b, a, c. The entries stay at their addresses, so a
	// selection pointing to one of them remains valid. The last entry has nothing to swap with and
	// stays.
	BSXConfigEntry *a = *link;
	BSXConfigEntry *b = a->next;
	if (b == nullptr) return;
	a->next = b->next;
	b->next = a;
	*link = b;
}

// The conditions for the buttons are tested again here, so an action does not depend on the button
// having been drawn disabled.
static void ClickBSXSettings(GuiWindow *w, GuiEvent *e)
{
	BSXSettingsData &d = WindowData<BSXSettingsData>(w);
	if (!IsInBSXList(d.list, d.sel)) d.sel = nullptr;
	switch (e->widget) {
	case BSW_ADD:
		if (d.editable) OpenBSXPicker();
		break;
	case BSW_REMOVE: {
		if (d.sel == nullptr || !d.editable) break;
		BSXConfigEntry **link = &d.list;
		BSXConfigEntry *prev = nullptr;
		// Ends without a test for null because the selection was found in this list above. prev
		// stays null when the first entry is removed.
		while (*link != d.sel) {
			prev = *link;
			link = &(*link)->next;
		}
		BSXConfigEntry *next = d.sel->next;
		FreeBSXConfigEntry(link);
		*link = next;
		// The selection passes to the entry that moved up, at the end of the list to the one
		// before, and to null when the list is now empty.
		d.sel = next != nullptr ? next : prev;
		SetupBSXSettingsWindow(w);
		MarkWindowDirty(w);
		break;
	}
	case BSW_UP:
	case BSW_DOWN: {
		if (d.sel == nullptr || !d.editable) break;
		BSXConfigEntry **link = &d.list;
		if (e->widget == BSW_UP) {
			// The first entry has none before it, and the search below would run off the end.
			if (d.list == d.sel) break;
			// To move up, the entry before the selected one is swapped with it: in A B C with C
			// selected, the link to B is found and the list becomes A C B. Moving down swaps the
			// selected entry itself.
			while ((*link)->next != d.sel)
				link = &(*link)->next;
		} else {
			while (*link != d.sel)
				link = &(*link)->next;
		}
		SwapBSXWithNext(link);
		MarkWindowDirty(w);
		break;
	}
	case BSW_LIST: {
		// Above the list the difference would be negative and turn into a huge row number when
		// converted to unsigned.
		if (e->y < w->widgets[BSW_LIST].top) break;
		// With the list at 30, a click at y 60 and two rows scrolled away, the row is 30 / 14 + 2
		// = 4, the fifth entry. A click below the last entry runs to the end and clears the
		// selection.
		uint row = (uint)(e->y - w->widgets[BSW_LIST].top) / SETTINGS_ROW_HEIGHT + w->vscroll.first;
		BSXConfigEntry *c = d.list;
		for (; c != nullptr && row > 0; row--)
			c = c->next;
		d.sel = c;
		MarkWindowDirty(w);
		break;
	}
	case BSW_PARAMS: {
		if (d.sel == nullptr || !d.show_params) break;
		static char text[512];
		FormatBSXParameterText(text, d.sel, lastof(text));
		ShowQueryString(AllocTempStringId(text), STR_B038_ENTER_PARAMETERS, 63, 250, WCLS_SETTINGS_DIALOG, 0, 0);
		break;
	}
	case BSW_APPLY:
		if (!d.editable) break;
		// Without execute the target is simply overwritten and the window stays open. Otherwise
		// ApplyBSXSettingsConfirmed does the copying once the answer is given.
		if (!d.execute) {
			CloneBSXConfigList(d.target, d.list);
		} else {
			OpenConfirmQuery(STR_0096_CAUTION, STR_B02D_CHANGING_EXTENSIONS_IN_A, WCLS_SETTINGS_DIALOG, 0, ApplyBSXSettingsConfirmed);
		}
		break;
	default:
		break;
	}
}

static void BSXSettingsWndProc(GuiWindow *w, GuiEvent *e)
{
	BSXSettingsData &d = WindowData<BSXSettingsData>(w);
	switch (e->kind) {
	case WEV_REDRAW:
		DrawBSXSettingsWindow(w);
		break;
	case WEV_CLICK:
		ClickBSXSettings(w, e);
		break;
	case WEV_TEXT_ENTERED: {
		// The selection may have gone while the query was open, and a null text brings no input.
		// An empty text does count: it removes the parameters.
		if (e->text == nullptr || !IsInBSXList(d.list, d.sel)) break;
		/* A syntax error or a 129th number gives no parameters; values already read stay in the array. */
		int n = e->text[0] == '\0' ? 0 : ParseIntListText(e->text, d.sel->param, (int)lengthof(d.sel->param));
		d.sel->num_params = (uint8)(n < 0 ? 0 : n);
		MarkWindowDirty(w);
		break;
	}
	case WEV_RESIZED:
		// The window resizes in steps of a row's height, so a change of 28 adds two rows and a
		// negative one takes rows away. The grid's data must follow in its packed form.
		w->vscroll.visible = (uint16)(w->vscroll.visible + e->dy / SETTINGS_ROW_HEIGHT);
		w->widgets[BSW_LIST].data = (uint16)((w->vscroll.visible << 8) | 1);
		break;
	case WEV_DATA_CHANGED:
		// The picker adds to the working list without touching the scrollbar, so the entries are
		// counted again here.
		SetupBSXSettingsWindow(w);
		MarkWindowDirty(w);
		break;
	case WEV_CLOSING:
		// The picker adds to this window's list and has no use without it. It goes first, then the
		// working copy is freed; changes not applied are lost.
		if (GuiWindow *p = FindBSXPickerWindow(); p != nullptr) CloseWindow(p);
		DropBSXConfigList(&d.list);
		d.sel = nullptr;
		break;
	default:
		break;
	}
}

// Copies the working list to the target, reloads, and then copies the target back. The selection
// is carried over as a position, because copying back frees the entry it points to.
void ApplyBSXSettingsConfirmed(bool yes)
{
	if (!yes) return;
	GuiWindow *w = FindBSXSettingsWindow();
	if (w == nullptr) return;
	BSXSettingsData &d = WindowData<BSXSettingsData>(w);
	CloneBSXConfigList(d.target, d.list);
	ReloadBSXInRunningGame();

	/* The window goes on with a fresh copy that carries the flags the loader set. */
	uint pos = 0;
	for (const BSXConfigEntry *c = d.list; c != nullptr && c != d.sel; c = c->next)
		pos++;
	// With nothing selected the count above ran to the end of the list. Position 0 selects the
	// first entry instead.
	if (!IsInBSXList(d.list, d.sel)) pos = 0;
	// Looked up anew after the reload; if the window is gone, there is nothing left to refresh.
	w = FindBSXSettingsWindow();
	if (w == nullptr) return;
	BSXSettingsData &fresh = WindowData<BSXSettingsData>(w);
	CloneBSXConfigList(&fresh.list, *fresh.target);
	BSXConfigEntry *c = fresh.list;
	// The list may have become shorter. Running past its end leaves null, which means no
	// selection.
	for (; c != nullptr && pos > 0; pos--)
		c = c->next;
	fresh.sel = c;
	SetupBSXSettingsWindow(w);
	MarkWindowDirty(w);
}

/* ==== The file picker ==== */

static void DrawBSXPicker(GuiWindow *w)
{
	BSXPickerData &d = WindowData<BSXPickerData>(w);
	if (!IsInBSXList(_bsx_scanned_files, d.sel)) d.sel = nullptr;
	const GuiWidget &list = w->widgets[BPW_LIST];
	// Worked out at each redraw, so the picker needs no handling of a resize. At the initial size
	// (219 - 16) / 10 gives 20 rows.
	w->vscroll.visible = (uint16)((list.bottom - list.top) / PICKER_ROW_HEIGHT);
	SetVerticalScrollItems(w, CountBSXList(_bsx_scanned_files));
	SetWidgetDisabled(w, BPW_ADD, d.sel == nullptr);
	DrawWindowWidgets(w);

	GfxFillRect(list.left + 1, list.top + 1, list.right, list.bottom, 215);
	int y = list.top + 1;
	uint row = 0;
	for (const BSXConfigEntry *c = _bsx_scanned_files; c != nullptr; c = c->next, row++) {
		if (row < w->vscroll.first) continue;
		if (row >= (uint)w->vscroll.first + w->vscroll.visible) break;
		uint16 colour = 6;
		if (c == d.sel) {
			GfxFillRect(3, y, w->width - 15, y + 9, 156);
			colour = 12;
		}
		DrawRawTextTruncated(BSXEntryTitle(c), 4, y, colour, w->width - 18);
		y += PICKER_ROW_HEIGHT;
	}

	if (d.sel != nullptr) {
		const GuiWidget &panel = w->widgets[BPW_DETAILS];
		ShowBSXInfo(d.sel, panel.left + 2, panel.top + 2, (panel.right - panel.left) - 2, false);
	}
}

static void ClickBSXPicker(GuiWindow *w, GuiEvent *e)
{
	BSXPickerData &d = WindowData<BSXPickerData>(w);
	if (!IsInBSXList(_bsx_scanned_files, d.sel)) d.sel = nullptr;
	switch (e->widget) {
	case BPW_LIST: {
		if (e->y < w->widgets[BPW_LIST].top) break;
		uint row = (uint)(e->y - w->widgets[BPW_LIST].top) / PICKER_ROW_HEIGHT + w->vscroll.first;
		BSXConfigEntry *c = _bsx_scanned_files;
		for (; c != nullptr && row > 0; row--)
			c = c->next;
		d.sel = c;
		MarkWindowDirty(w);
		break;
	}
	case BPW_ADD: {
		if (d.sel == nullptr) break;
		/* The settings window may have closed since the picker opened. */
		GuiWindow *sw = FindBSXSettingsWindow();
		if (sw == nullptr) {
			CloseWindow(w);
			break;
		}
		BSXSettingsData &s = WindowData<BSXSettingsData>(sw);
		BSXConfigEntry **tail = &s.list;
		// One walk does two things: it looks for the same ID and, if there is none, leaves tail at
		// the null link where the copy belongs.
		for (; *tail != nullptr; tail = &(*tail)->next) {
			if ((*tail)->bsxid == d.sel->bsxid) {
				// The picker stays open so that another file can be chosen.
				ShowErrorBox(STR_B03F_THIS_FILE_IS_ALREADY, INVALID_STRING_ID, 0, 0);
				return;
			}
		}
		/* A copy of one entry: the list behind it is empty. */
		BSXConfigEntry *one = d.sel->next;
		// The scanned entry is cut from its successors for the moment of copying, since the clone
		// follows next to the end. The link must be restored at once, or the rest of the scanned
		// list would be lost.
		d.sel->next = nullptr;
		CloneBSXConfigList(tail, d.sel);
		d.sel->next = one;
		CloseWindow(w);
		// The settings window is addressed by class and number, and its scrollbar has to learn of
		// the added entry.
		RefreshWindowDataByKey(WCLS_SETTINGS_DIALOG, 0);
		break;
	}
	case BPW_RESCAN:
		// Cleared first because the rescan frees the entry it points to.
		d.sel = nullptr;
		RescanBSXFiles();
		MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

// Closing needs no handling, because the picker owns no list; its selection belongs to the scanned
// files.
static void BSXAddFileWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawBSXPicker(w);
		break;
	case WEV_CLICK:
		ClickBSXPicker(w, e);
		break;
	default:
		break;
	}
}

// Closes a settings dialog that is already open and starts with a fresh copy of the target list.
// The target's link is kept until the window closes.
void OpenBSXSettingsWindow(bool editable, bool show_params, bool execute, BSXConfigEntry **target)
{
	CloseWindowClass(WCLS_SETTINGS_DIALOG);
	GuiWindow *w = LocalAllocateWindowDesc(&_bsx_settings_template, 0);
	if (w == nullptr) return;
	w->resize_step_y = SETTINGS_ROW_HEIGHT;
	w->min_width = w->width;
	w->min_height = w->height;
	BSXSettingsData &d = WindowData<BSXSettingsData>(w);
	d.target = target;
	// Has to be null before cloning, which frees whatever the link holds; left unset, it could be
	// taken for a list.
	d.list = nullptr;
	CloneBSXConfigList(&d.list, *target);
	d.sel = nullptr;
	d.editable = editable;
	d.show_params = show_params;
	d.execute = execute;
	// Comes last because it counts the copied list and reads the editable flag.
	SetupBSXSettingsWindow(w);
}

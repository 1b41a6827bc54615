/** @file misc_gui.h The small message windows: error box, cost texts, tooltips, the yes/no query and the text query. */
#ifndef WINDOW_MISC_GUI_H
#define WINDOW_MISC_GUI_H

#include "core/stdafx.h"
#include "strings/strings.h"

struct GuiWindow;
struct GuiEvent;
struct TextBuffer;

/** What the error box shows; one box at a time. */
struct ErrorBoxState {
	uint32 params[NUM_DPARAMS]; ///< the string parameters as they were when it opened
	StringId heading;
	StringId message; ///< 0xFFFF none
	uint lifetime;    ///< hundreds of frames left
};
extern ErrorBoxState _error_box;

/**
 * Tells the player why something failed: heading 0 means string 6, message 0xFFFF none. A world point other than (0, 0)
 * places the box beside that point in the main view.
 */
void ShowErrorBox(StringId message, StringId heading, int x, int y);
/** The estimated cost (or income, when negative) of a command, as an error box. */
void ReportCommandEstimate(int32 cost, int x, int y);
/** A cost (or income, when negative) rising above the world point. */
void ShowFloatingCostText(int32 cost, int x, int y, int z);
void ShowFloatingTransferText(int32 amount, int x, int y, int z);

static constexpr uint MAX_TOOLTIP_PARAMS = 5;
/** What the tooltip window shows. */
struct TooltipData {
	StringId string;
	uint8 count; ///< parameters, 0 for a widget's tooltip
	uint32 params[MAX_TOOLTIP_PARAMS];
};

/** Shows the tooltip window under the cursor; string 0 only closes an open tooltip. */
void ShowTooltipWindow(uint16 string, uint count, const uint32 *params);

/** What the yes/no query tells the procedure: true for yes; false for no or when it closed unanswered. */
using ConfirmQueryProc = void(bool yes);
void OpenConfirmQuery(StringId caption, StringId message, uint8 parent_class, uint32 parent_number, ConfirmQueryProc *proc);

/** The text the text query edits; it stays valid after the query closed. */
extern char _edit_str_buf[64];
/** Flag of ShowQueryString's byte limit: report the text even when it is unchanged. */
static constexpr uint QUERY_REPORT_UNCHANGED = 0x1000;
/**
 * Asks for a line of text for the window (parent class, number), which gets WEV_TEXT_ENTERED or WEV_TEXT_CANCELLED.
 * @param max_bytes Bytes of the text including its terminator (below 64), with QUERY_REPORT_UNCHANGED.
 * @param filter 0 printable characters, 1 digits only, 2 printable but no digits.
 */
void ShowQueryString(StringId initial, StringId caption, uint max_bytes, uint max_width, uint8 parent_class, uint32 parent_number,
                     uint8 filter);

/** Draws the edit buffer into the widget, scrolled so that the text's end and the caret stay visible. */
void PaintEditBox(GuiWindow *w, const TextBuffer *tb, uint widget);
/** A key for an edit buffer: 0 handled or ignored, 1 confirm, 2 cancel. Keys the filter refuses pass on only with filter 0. */
int EditBoxKeyPress(GuiWindow *w, TextBuffer *tb, uint widget, GuiEvent *e, uint8 filter = 0);
/** Redraws the edit widget when the caret blinked. */
void RefreshEditBoxCaret(GuiWindow *w, TextBuffer *tb, uint widget);

#endif /* WINDOW_MISC_GUI_H */

/** @file console_gui.cpp The console window: opening and closing, drawing the buffer and the command line, its keys. */
#include "core/console.h"
#include "core/game_frame.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "strings/string_utils.h"
#include "window/input.h"
#include "window/textbuf.h"
#include "window/window.h"

#include <algorithm>
#include <cstring>

static constexpr int ICON_LINE_HEIGHT = 12;
static constexpr uint8 TEXT_INPUT_CONSOLE = 0x01; ///< the console's bit of _text_input_active
static constexpr uint16 CARET_COLOUR = 12;

/** The command line's edit state over _iconsole_cmdline. */
static TextBuffer _iconsole_tb;

static void IConsoleWndProc(GuiWindow *w, GuiEvent *e);

/* Opened at the top left and sized for the console's state at once. */
static const WindowTemplate _console_window_desc = {0, 0, 2, 2, WCLS_CONSOLE, 0, 0, nullptr, IConsoleWndProc};

/** The edit state follows the command line after the engine changed it (history, clearing, a new start). */
static void SyncCommandLine()
{
	if (_iconsole_tb.data != _iconsole_cmdline || _iconsole_tb.length != strlen(_iconsole_cmdline)) {
		SetupTextBuffer(&_iconsole_tb, _iconsole_cmdline, ICON_CMDLINE_SIZE, 0);
	}
}

static void ResetHistoryPosition()
{
	_iconsole_historypos = ICON_HISTORY_SIZE - 1;
}

void IConsoleFitWindow(GuiWindow *w)
{
	w->height = _console_state == ICONSOLE_FULL ? _screen.height - 12 : _screen.height / 3;
	w->width = _screen.width;
}

void IConsoleToggle()
{
	if (_console_state == ICONSOLE_CLOSED) {
		GuiWindow *w = OpenWindowFromTemplate(&_console_window_desc);
		_console_state = ICONSOLE_OPENED;
		IConsoleFitWindow(w);
		_text_input_active |= TEXT_INPUT_CONSOLE;
	} else {
		CloseWindowByKey(WCLS_CONSOLE, 0);
		_console_state = ICONSOLE_CLOSED;
		_text_input_active &= ~TEXT_INPUT_CONSOLE;
	}
	MarkWholeScreenDirty();
}

void IConsoleShow()
{
	if (_console_state == ICONSOLE_CLOSED) IConsoleToggle();
}

void IConsoleHide()
{
	if (_console_state == ICONSOLE_OPENED) IConsoleToggle();
}

static void DrawConsole(const GuiWindow *w)
{
	GfxFillRect(0, 0, w->width - 1, w->height - 1, 0);
	const int max = w->height / ICON_LINE_HEIGHT - 1;
	for (int i = (int)_iconsole_scroll; i >= 0 && i > (int)_iconsole_scroll - max; i--) {
		if (_iconsole_buffer[i] == nullptr) break;
		DrawRawText(_iconsole_buffer[i], 5, w->height + (i - (int)_iconsole_scroll) * ICON_LINE_HEIGHT - 24, _iconsole_cbuffer[i]);
	}

	SyncCommandLine();
	const int y = w->height - ICON_LINE_HEIGHT;
	int delta = 0;
	/* A long command line is shifted left so that its end stays in view; the prompt then gives way. */
	if (_iconsole_tb.width > w->width - 21) {
		delta = w->width - 21 - _iconsole_tb.width;
	} else {
		DrawRawText("]", 5, y, ICOLOUR_COMMAND);
	}
	DrawRawText(_iconsole_cmdline, 10 + delta, y, ICOLOUR_COMMAND);
	if (_iconsole_tb.caret_visible) DrawRawText("_", 10 + delta + _iconsole_tb.caret_x, y, CARET_COLOUR);
}

/** Redraws the command line's row of the console window. */
static void MarkCommandLineDirty(const GuiWindow *w)
{
	SetDirtyBlocks(w->left, w->top + w->height - ICON_LINE_HEIGHT, w->left + w->width, w->top + w->height);
}

static void ExecuteCommandLine()
{
	char line[ICON_CMDLINE_SIZE];
	krv_strlcpy(line, _iconsole_cmdline, sizeof(line));
	IConsoleWriteLineF(ICOLOUR_COMMAND, "] %s", line);
	IConsoleHistoryPush(line);
	/* The line may close the console or restart the whole window system. */
	IConsoleExecuteLine(line);
	IConsoleClearCommandLine();
	SyncCommandLine();
	MarkWindowDirtyByKey(WCLS_CONSOLE, 0);
}

/** The console's keys; false for keys it does not use. */
static bool HandleConsoleKey(GuiWindow *w, const GuiEvent *e)
{
	const uint lines = (uint)(w->height / ICON_LINE_HEIGHT);
	SyncCommandLine();
	switch (e->keycode) {
	case WKC_CONSOLE:
		IConsoleToggle();
		return true;

	case WKC_BACKSPACE:
	case WKC_DELETE:
		if (RemoveCharAtCaret(&_iconsole_tb, e->keycode == WKC_BACKSPACE)) MarkCommandLineDirty(w);
		ResetHistoryPosition();
		return true;

	case WKC_HOME:
	case WKC_END:
	case WKC_LEFT:
	case WKC_RIGHT:
		if (StepTextCaret(&_iconsole_tb, e->keycode)) MarkCommandLineDirty(w);
		return true;

	case WKC_UP:
	case WKC_DOWN:
		IConsoleHistoryNavigate(e->keycode == WKC_UP ? 1 : -1);
		SyncCommandLine();
		MarkCommandLineDirty(w);
		return true;

	case WKC_RETURN:
	case WKC_NUM_ENTER:
		ExecuteCommandLine();
		return true;

	case KEYMOD_CTRL | WKC_RETURN:
		_console_state = _console_state == ICONSOLE_OPENED ? ICONSOLE_FULL : ICONSOLE_OPENED;
		IConsoleFitWindow(w);
		MarkWholeScreenDirty();
		return true;

	case KEYMOD_CTRL | 'L':
		IConsoleExecuteLine("clear");
		return true;

	case KEYMOD_CTRL | 'U':
		EmptyTextBuffer(&_iconsole_tb);
		ResetHistoryPosition();
		MarkCommandLineDirty(w);
		return true;

	case KEYMOD_SHIFT | WKC_PAGEUP:
		_iconsole_scroll = _iconsole_scroll > lines ? _iconsole_scroll - lines + 1 : 0;
		MarkWindowDirty(w);
		return true;

	case KEYMOD_SHIFT | WKC_PAGEDOWN:
		_iconsole_scroll = std::min(_iconsole_scroll + lines - 1, ICON_BUFFER_LINES - 1);
		MarkWindowDirty(w);
		return true;

	case KEYMOD_SHIFT | WKC_UP:
		if (_iconsole_scroll > 0) _iconsole_scroll--;
		MarkWindowDirty(w);
		return true;

	case KEYMOD_SHIFT | WKC_DOWN:
		if (_iconsole_scroll < ICON_BUFFER_LINES - 1) _iconsole_scroll++;
		MarkWindowDirty(w);
		return true;

	default:
		if (e->character == 0 || !CharPassesFilter(e->character, CS_ALPHANUMERAL)) return false;
		AddCharAtCaret(&_iconsole_tb, e->character);
		ResetHistoryPosition();
		_iconsole_scroll = ICON_BUFFER_LINES - 1;
		MarkWindowDirty(w);
		return true;
	}
}

static void IConsoleWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_OPENED:
		SetupTextBuffer(&_iconsole_tb, _iconsole_cmdline, ICON_CMDLINE_SIZE, 0);
		break;
	case WEV_REDRAW:
		DrawConsole(w);
		break;
	case WEV_EVERY_FRAME:
		if (BlinkTextCaret(&_iconsole_tb)) MarkCommandLineDirty(w);
		break;
	case WEV_CLOSING:
		_console_state = ICONSOLE_CLOSED;
		_text_input_active &= ~TEXT_INPUT_CONSOLE;
		break;
	case WEV_KEY:
		if (HandleConsoleKey(w, e)) e->pass_on = 0;
		break;
	default:
		break;
	}
}

/** @file leave_query_gui.cpp The two questions asked before the player abandons a game for the title screen and before the
 * program quits. */
#include "gui/gui.h"

#include "core/game_frame.h"
#include "gfx/text.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/input.h"
#include "window/widget.h"
#include "window/window.h"

// Puts up two small yes-or-no windows that guard the way out of a game and out of the program.
// Both have the same layout and pass their events to LeaveQueryWndProc, each with its own
// question, confirming function and choice of keys. Confirming does not carry anything out on the
// spot: it sets a request variable, and the change itself happens elsewhere.
static constexpr uint8 QUERY_COLOUR = 4;
static constexpr uint8 QUERY_BUTTON_COLOUR = 12;

// Positions in the widget list below; the click handler compares against them, so the two must
// keep the same order.
enum LeaveQueryWidgets : uint8 {
	LQW_CLOSE = 0,
	LQW_CAPTION = 1,
	LQW_PANEL = 2,
	LQW_NO = 3,
	LQW_YES = 4,
};

// The two windows differ only in their caption, so one macro builds both lists and their button
// positions cannot drift apart.
#define LEAVE_QUERY_WIDGETS(caption)                                                                                                       \
	{GW_CLOSE_BUTTON, 0, QUERY_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                               \
	    {GW_TITLE_BAR, 0, QUERY_COLOUR, 11, 179, 0, 13, caption, STR_01AC_DRAG_TO_MOVE_THE},                                               \
	    {GW_PLAIN_PANEL, 0, QUERY_COLOUR, 0, 179, 14, 91, 0, 0},                                                                           \
	    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, QUERY_BUTTON_COLOUR, 25, 84, 72, 83, STR_00A1_NO, 0},                                           \
	    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, QUERY_BUTTON_COLOUR, 95, 154, 72, 83, STR_00A0_YES, 0},                                         \
	{                                                                                                                                      \
		GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0                                                                                                \
	}
static const GuiWidget _leave_game_query_widgets[] = {LEAVE_QUERY_WIDGETS(STR_0154_ABANDON_GAME)};
static const GuiWidget _quit_program_query_widgets[] = {LEAVE_QUERY_WIDGETS(STR_009F_QUIT)};
#undef LEAVE_QUERY_WIDGETS

static void LeaveGameQueryWndProc(GuiWindow *w, GuiEvent *e);
static void QuitProgramQueryWndProc(GuiWindow *w, GuiEvent *e);

static constexpr uint32 LEAVE_QUERY_FLAGS = WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE;
static constexpr WindowTemplate _leave_game_query_window_template = {
    -2, -2, 180, 92, WCLS_ABANDON_CONFIRM, 0, LEAVE_QUERY_FLAGS, _leave_game_query_widgets, LeaveGameQueryWndProc,
};
static constexpr WindowTemplate _quit_program_query_window_template = {
    -2, -2, 180, 92, WCLS_QUIT_CONFIRM, 0, LEAVE_QUERY_FLAGS, _quit_program_query_widgets, QuitProgramQueryWndProc,
};

/** What both queries share: the question, No closes, Yes (or a confirming key) confirms and the window stays. */
static void LeaveQueryWndProc(GuiWindow *w, GuiEvent *e, uint16 question, void (*confirm)(), bool keypad_enter_confirms)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawWindowWidgets(w);
		// Centred on x = 90, half the window's width, and wrapped at 178 pixels to leave one free
		// on either side.
		DrawTextWrappedCentred(90, 38, question, 178);
		break;
	case WEV_CLICK:
		if (e->widget == LQW_NO) {
			CloseWindow(w);
		} else if (e->widget == LQW_YES) {
			confirm();
		}
		break;
	case WEV_KEY:
		/* The key is not used up: it goes on to the main toolbar too. */
		if (e->keycode == WKC_RETURN || (keypad_enter_confirms && e->keycode == WKC_NUM_ENTER)) confirm();
		break;
	default:
		break;
	}
}

static void ConfirmLeaveGame()
{
	// Only a request: the game is still intact when this returns, so the window procedure can
	// finish its event normally.
	_requested_mode_switch = SM_MENU;
}
static void ConfirmQuitProgram()
{
	_exit_requested = 1;
}

static void LeaveGameQueryWndProc(GuiWindow *w, GuiEvent *e)
{
	// The wording follows the play mode at the time of each event. Here only Return confirms, not
	// Enter on the keypad.
	LeaveQueryWndProc(w, e, _play_mode == PM_EDITOR ? STR_02C3_DO_YOU_REALLY_WANT : STR_0153_DO_YOU_REALLY_WANT, ConfirmLeaveGame, false);
}

static void QuitProgramQueryWndProc(GuiWindow *w, GuiEvent *e)
{
	// The question takes the program's name as parameter 0, which must be in place before the
	// shared procedure draws it.
	if (e->kind == WEV_REDRAW) SetDParam(0, STR_010C_CORVANE);
	LeaveQueryWndProc(w, e, STR_00A2_DO_YOU_REALLY_WANT, ConfirmQuitProgram, true);
}

void OpenLeaveGameQuery()
{
	OpenWindowOnce(&_leave_game_query_window_template, 0);
}

void OpenQuitProgramQuery()
{
	OpenWindowOnce(&_quit_program_query_window_template, 0);
}

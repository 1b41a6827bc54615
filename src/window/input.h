/** @file input.h Mouse and keyboard handling of the windows, and the input rules every video driver shares. */
#ifndef WINDOW_INPUT_H
#define WINDOW_INPUT_H

#include "core/stdafx.h"

struct GuiWindow;

/* Button and modifier state, written by the platform layer. */
extern uint8 _left_button_down;
extern uint8 _right_button_down;
extern uint8 _left_click_reported; ///< the current left press was handed over; cleared on release
extern uint8 _right_click_pending; ///< a right press not yet handed over
extern uint8 _ctrl_pressed;

/** What the pointer does: set by the placement functions. */
enum PointerMode : uint8 {
	POINTER_NONE = 0,
	POINTER_DRAG_DROP = 1,
	POINTER_DRAG_SELECTION = 2,
	POINTER_PRESIZE = 3,
};
extern uint8 _pointer_mode;
extern uint8 _popup_menu_active;
extern uint8 _window_drag_active;
extern int32 _window_drag_point_x, _window_drag_point_y;
extern uint8 _scrollbar_drag_active;
extern int32 _scrollbar_drag_start_x, _scrollbar_drag_start_y;
extern uint8 _viewport_drag_active;
/** The window that last received WEV_HOVER; cleared when it closes. */
extern GuiWindow *_hover_window;
extern int32 _input_this_frame;

/* Key codes: the high 16 bits of a key word. */
enum KeyCode : uint16 {
	WKC_ESC = 1,
	WKC_BACKSPACE = 2,
	WKC_INSERT = 3,
	WKC_DELETE = 4,
	WKC_PAGEUP = 5,
	WKC_PAGEDOWN = 6,
	WKC_END = 7,
	WKC_HOME = 8,
	WKC_LEFT = 9,
	WKC_UP = 10,
	WKC_RIGHT = 11,
	WKC_DOWN = 12,
	WKC_RETURN = 13,
	WKC_TAB = 14,
	WKC_NUM_0 = 16,
	WKC_NUM_DIV = 26,
	WKC_NUM_MUL = 27,
	WKC_NUM_MINUS = 28,
	WKC_NUM_PLUS = 29,
	WKC_NUM_ENTER = 30,
	WKC_NUM_DECIMAL = 31,
	WKC_SPACE = 32,
	WKC_F1 = 33,
	WKC_F12 = 44,
	WKC_CONSOLE = 45, ///< the key left of 1 on the main block
	WKC_PAUSE = 46,
	WKC_0 = 48,
	WKC_A = 65,
};
static constexpr uint16 KEYMOD_SHIFT = 0x8000;
static constexpr uint16 KEYMOD_CTRL = 0x4000;
static constexpr uint16 KEYMOD_ALT = 0x2000;
static constexpr uint16 KEYMOD_META = 0x1000;
static constexpr uint16 KEYMOD_MASK = 0xF000;

/** Once per frame: mouse buttons to window events, then edge scrolling. */
void RunInputFrame();
void DecodeMouseButtons();
/** The mouse state machine; click 0 none, 1 left, 2 right. */
void ProcessMouseState(int click, int wheel);
/** Hands a key press (character in the low 16 bits, key code and modifier bits above) to the windows. */
void DispatchKeyPress(uint32 key);

/* Rules every video driver shares. */
/** The modifier bits of a key word for the modifiers held. */
uint16 KeyModifierBits(bool shift, bool ctrl, bool alt, bool meta);
/** The modifier keys held this frame, as the game reads them (Ctrl for building options, Shift for estimates). */
void SetHeldModifiers(bool ctrl, bool shift);
/** Fast-forward while Tab is held without Alt, outside the title screen; letting go of Tab ends it. */
void UpdateFastForwardKey(bool tab_held, bool alt_held);
/** Moves the cursor to (x, y), or only adds to its delta while it is pinned. */
void MoveCursorTo(int x, int y);
/** Puts a window's top left corner at (x, y), its viewport with it, and redraws it there. */
void MoveWindowTo(GuiWindow *w, int x, int y);
/** Applies one frame's joystick buttons: stick moves the cursor, buttons give keys, clicks and modifiers. */
void ApplyJoystickButtons(const uint8 *buttons, uint count, int game_w, int game_h);

#endif /* WINDOW_INPUT_H */

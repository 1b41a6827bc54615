/** @file game_frame.h The game frame, the game tick and the switch between title screen, game and editor. */
#ifndef CORE_GAME_FRAME_H
#define CORE_GAME_FRAME_H

#include "core/stdafx.h"

#include <atomic>

enum PlayMode : uint8 {
	PM_TITLE = 0,
	PM_NORMAL = 1,
	PM_EDITOR = 2,
};

/** Values of `_requested_mode_switch`: what the next frame does before anything else. */
enum ModeSwitch : uint8 {
	SM_NONE = 0,
	SM_NEWGAME = 1,
	SM_EDITOR = 2,
	SM_LOAD = 3,
	SM_MENU = 4,
	SM_SAVE = 5,
	SM_GENRANDLAND = 6,
	SM_LOAD_SCENARIO = 9,
	SM_START_SCENARIO = 10,
	SM_START_HEIGHTMAP = 11,
	SM_LOAD_HEIGHTMAP = 12,
};

extern uint8 _play_mode;
extern uint8 _requested_mode_switch;
/** Ends the video driver's loop; the save thread reads it too. */
extern std::atomic<uint8> _exit_requested;
extern uint8 _pause_counter;
/** Held arrow keys: bit 0 left, 1 up, 2 right, 3 down; set by the video driver. */
extern uint8 _held_direction_keys;
/** Non-zero while the console or an edit box takes the keys. */
extern uint8 _text_input_active;
extern uint8 _shift_pressed;
extern uint8 _scroll_repeat_timer;
extern uint32 _caret_blink_counter;
/** Advances by 8 every frame; the world-generation worker times its repaints with it. */
extern std::atomic<uint32> _frame_counter;

/** Keyboard scroll steps (dx, dy) indexed by `_held_direction_keys`. */
struct ScrollStep {
	int8 dx;
	int8 dy;
};
extern const ScrollStep _keyboard_scroll_steps[16];

void RunGameFrame();
void RunGameTick();
void HandleModeSwitch(uint mode);

void StartNewGame(bool from_heightmap);
void StartEditorWorld();
void StartTitleGame();
/** Loads a game file as the given play mode; on a failure that destroyed the world, restarts what ran before. */
bool LoadGameFileSafely(const char *path, int load_mode, uint8 play_mode);

/** Ends the game: at once on the title screen, after the exit save, or once the player confirmed the quit query. */
void RequestGameExit(bool confirmed = false);
void StoreMainViewportPosition();
/** Reloads every sprite table and what depends on it, after the extension files of a running game changed. */
void ReloadBSXInRunningGame();

#endif /* CORE_GAME_FRAME_H */

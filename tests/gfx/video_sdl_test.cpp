/** @file video_sdl_test.cpp The video driver's rules: resolution choice, key words, pointer and joystick state. */
#include "platform/video_sdl.h"

#include "core/game_frame.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "platform/driver.h"
#include "window/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(SdlVideo, ResolutionFromThePhysicalScreen)
{
	struct Case {
		int w, h;
		int gw, gh;
		bool stretch, portrait;
		float sx, sy;
	} cases[] = {
	    {320, 240, 320, 240, false, false, 1.0f, 1.0f},
	    {800, 480, 640, 480, true, false, 0.8f, 1.0f},
	    {240, 320, 320, 240, false, true, 1.0f, 1.0f},
	    {640, 480, 640, 480, false, false, 1.0f, 1.0f},
	    {1920, 1080, 640, 480, true, false, 640.0f / 1920, 480.0f / 1080},
	    {200, 100, 320, 240, true, false, 1.6f, 2.4f},
	};
	for (const Case &c : cases) {
		SdlScreenChoice r = ChooseGameResolution(c.w, c.h);
		EXPECT_EQ(r.game_w, c.gw) << c.w << "x" << c.h;
		EXPECT_EQ(r.game_h, c.gh) << c.w << "x" << c.h;
		EXPECT_EQ(r.stretch, c.stretch) << c.w << "x" << c.h;
		EXPECT_EQ(r.portrait, c.portrait) << c.w << "x" << c.h;
		EXPECT_FLOAT_EQ(r.scale_x, c.sx) << c.w << "x" << c.h;
		EXPECT_FLOAT_EQ(r.scale_y, c.sy) << c.w << "x" << c.h;
	}

	int w = 10, h = 5000;
	ClampResizeRequest(&w, &h);
	EXPECT_EQ(w, 64);
	EXPECT_EQ(h, 1200);
}

/* A frame starts every 30 ms of the SDL clock: the loop sleeps what is left of the wait, never the whole 30 ms again,
 * runs a late frame at once, and never waits under fast-forward. */
TEST(SdlVideo, FramesWaitOnlyForTheRestOfTheirThirtyMilliseconds)
{
	static_assert(SDL_FRAME_MS == 30);
	struct Case {
		uint32 now, next;
		bool fast_forward;
		uint32 wait;
	} cases[] = {
	    {1000, 1030, false, 30},                    // just after a frame
	    {1012, 1030, false, 18},                    // the overlay took 12 ms
	    {1029, 1030, false, 1},                     // one to go
	    {1030, 1030, false, 0},                     // due
	    {1100, 1030, false, 0},                     // late: at once
	    {1000, 1030, true, 0},                      // fast-forward
	    {0xFFFFFFF0u, 0xFFFFFFF0u + 30, false, 30}, // the clock wraps between two frames
	    {5, 0xFFFFFFF0u + 30, false, 9},            // wrapped, not yet due
	    {20, 0xFFFFFFF0u + 30, false, 0},           // wrapped and due
	};
	for (const Case &c : cases)
		EXPECT_EQ(SdlFrameWait(c.now, c.next, c.fast_forward), c.wait) << c.now << " before " << c.next << (c.fast_forward ? " fast" : "");
}

TEST(SdlVideo, KeyWords)
{
	struct Case {
		const char *what;
		uint sym, scancode, mod;
		uint16 unicode;
		uint32 expect;
	} cases[] = {
	    {"letter", SDLK_a, 38, 0, 'a', 65u << 16 | 'a'},
	    {"shifted letter", SDLK_a, 38, KMOD_LSHIFT, 'A', (65u | 0x8000) << 16 | 'A'},
	    {"ctrl letter", SDLK_s, 39, KMOD_LCTRL, 19, (83u | 0x4000) << 16 | 19},
	    {"digit", SDLK_7, 16, 0, '7', 55u << 16 | '7'},
	    {"F12", SDLK_F12, 96, 0, 0, 44u << 16},
	    {"page down", SDLK_PAGEDOWN, 117, 0, 0, 6u << 16},
	    {"keypad 9", SDLK_KP9, 81, 0, '9', 25u << 16 | '9'},
	    {"keypad enter", SDLK_KP_ENTER, 104, 0, 13, 30u << 16 | 13},
	    {"escape", SDLK_ESCAPE, 9, 0, 27, 1u << 16 | 27},
	    {"alt alone", SDLK_x, 53, KMOD_LALT, 'x', (88u | 0x2000) << 16 | 'x'},
	    {"meta", SDLK_q, 24, KMOD_LMETA, 'q', (81u | 0x1000) << 16 | 'q'},
	    /* Keys without a key code bring their character alone. */
	    {"full stop", SDLK_PERIOD, 60, 0, '.', '.'},
	    {"minus", SDLK_MINUS, 20, 0, '-', '-'},
	    {"non-ASCII", SDLK_WORLD_4, 34, 0, 0xE9, 0xE9},
	    {"nothing at all", SDLK_CAPSLOCK, 66, 0, 0, 0},
	    /* The console key is found by its scan code, whatever its symbol. */
	    {"console key", SDLK_BACKQUOTE, 49, 0, '`', 45u << 16 | '`'},
	};
	for (const Case &c : cases)
		EXPECT_EQ(TranslateSdlKey(c.sym, c.scancode, c.mod, c.unicode), c.expect) << c.what;
}

namespace {

class InputStateTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		_cursor_state = CursorState{};
		_left_button_down = _right_button_down = _left_click_reported = _right_click_pending = 0;
		_ctrl_pressed = _shift_pressed = 0;
		_held_direction_keys = 0;
		_rightclick_emulate = true;
	}
};

} // namespace

TEST_F(InputStateTest, MouseButtonsFollowTheMouse)
{
	HandlePointerEvent(POINTER_MOTION, 10, 20, 0, false);
	EXPECT_EQ(_cursor_state.pos_x, 10);
	EXPECT_EQ(_cursor_state.pos_y, 20);
	EXPECT_EQ(_cursor_state.delta_x, 10);
	EXPECT_TRUE(_cursor_state.dirty);
	EXPECT_EQ(_left_button_down, 0) << "moving a mouse presses nothing";

	HandlePointerEvent(POINTER_BUTTON_DOWN, 10, 20, SDL_BUTTON_LEFT, false);
	HandlePointerEvent(POINTER_BUTTON_DOWN, 10, 20, SDL_BUTTON_RIGHT, false);
	EXPECT_EQ(_left_button_down, 1);
	EXPECT_EQ(_right_button_down, 1);
	EXPECT_EQ(_right_click_pending, 1);
	_left_click_reported = 1;
	HandlePointerEvent(POINTER_BUTTON_UP, 10, 20, SDL_BUTTON_RIGHT, false);
	EXPECT_EQ(_right_button_down, 0);
	EXPECT_EQ(_left_button_down, 1) << "releasing the right button keeps the left one";
	HandlePointerEvent(POINTER_BUTTON_UP, 10, 20, SDL_BUTTON_LEFT, false);
	EXPECT_EQ(_left_button_down, 0);
	EXPECT_EQ(_left_click_reported, 0);

	HandlePointerEvent(POINTER_BUTTON_DOWN, 10, 20, SDL_BUTTON_WHEELDOWN, false);
	HandlePointerEvent(POINTER_BUTTON_DOWN, 10, 20, SDL_BUTTON_WHEELDOWN, false);
	HandlePointerEvent(POINTER_BUTTON_DOWN, 10, 20, SDL_BUTTON_WHEELUP, false);
	EXPECT_EQ(_cursor_state.wheel, 1);

	/* A pinned cursor only collects movement. */
	_cursor_state.fix_at = 1;
	_cursor_state.delta_x = 0;
	HandlePointerEvent(POINTER_MOTION, 15, 20, 0, false);
	HandlePointerEvent(POINTER_MOTION, 17, 20, 0, false);
	EXPECT_EQ(_cursor_state.pos_x, 10);
	EXPECT_EQ(_cursor_state.delta_x, 12);
}

TEST_F(InputStateTest, TouchScreenPressesByMoving)
{
	HandlePointerEvent(POINTER_MOTION, 5, 5, 0, true);
	EXPECT_EQ(_left_button_down, 1);
	HandlePointerEvent(POINTER_BUTTON_DOWN, 5, 5, SDL_BUTTON_RIGHT, true);
	HandlePointerEvent(POINTER_BUTTON_UP, 5, 5, SDL_BUTTON_MIDDLE, true);
	EXPECT_EQ(_left_button_down, 0);
	EXPECT_EQ(_right_button_down, 0) << "any release lets go of both";
	/* The next frame's poll releases a touch press when button 10 is not held. */
	HandlePointerEvent(POINTER_MOTION, 6, 5, 0, true);
	uint8 none[20] = {};
	ApplyJoystickButtons(none, 20, 320, 240);
	EXPECT_EQ(_left_button_down, 0);
}

TEST_F(InputStateTest, JoystickButtons)
{
	_cursor_state.pos_x = 2;
	_cursor_state.pos_y = 100;
	uint8 b[20] = {};
	b[1] = 1; // up-left: both up and left
	b[10] = 1;
	b[12] = b[15] = 1;
	b[16] = 1;
	ApplyJoystickButtons(b, 20, 320, 240);
	EXPECT_EQ(_cursor_state.pos_x, 0) << "kept inside the screen";
	EXPECT_EQ(_cursor_state.pos_y, 95);
	EXPECT_EQ(_left_button_down, 1);
	EXPECT_EQ(_held_direction_keys, 3);
	EXPECT_EQ(_shift_pressed, 1);
	EXPECT_EQ(_ctrl_pressed, 0);

	uint8 c[20] = {};
	c[6] = 1;
	c[11] = 1;
	c[17] = 1;
	_left_click_reported = 1;
	ApplyJoystickButtons(c, 20, 320, 240);
	EXPECT_EQ(_cursor_state.pos_x, 5);
	EXPECT_EQ(_left_button_down, 0);
	EXPECT_EQ(_left_click_reported, 0);
	EXPECT_EQ(_right_button_down, 1);
	EXPECT_EQ(_right_click_pending, 1);
	EXPECT_EQ(_ctrl_pressed, 1);
	EXPECT_EQ(_shift_pressed, 0);
	EXPECT_EQ(_held_direction_keys, 0);

	/* A joystick with fewer buttons reads the missing ones as released. */
	_cursor_state.pos_y = 239;
	uint8 d[5] = {0, 0, 0, 0, 1};
	ApplyJoystickButtons(d, 5, 320, 240);
	EXPECT_EQ(_cursor_state.pos_y, 239);
}

/* A resolution change really changes the screen mode, or reports that it failed; it never claims success for nothing. */
TEST(SdlVideo, SetResolutionChangesTheMode)
{
	const DrawPixelInfo saved_screen = _screen;
	const VideoDriverOps *saved_driver = _active_video_driver;
	const uint16 saved_res[2] = {_cur_resolution[0], _cur_resolution[1]};
	ASSERT_EQ(_sdl_video_driver.open(nullptr), nullptr) << SDL_GetError();
	_active_video_driver = &_sdl_video_driver;
	const int w0 = _screen.width;

	EXPECT_TRUE(ChangeScreenResolution(400, 300));
	EXPECT_EQ(_screen.width, 400);
	EXPECT_EQ(_screen.height, 300);
	EXPECT_EQ(_cur_resolution[0], 400);
	ASSERT_NE(SDL_GetVideoSurface(), nullptr);
	EXPECT_EQ(SDL_GetVideoSurface()->w, 400);
	EXPECT_EQ(SDL_GetVideoSurface()->h, 300);
	_screen.dst_ptr[_screen.pitch * 299 + 399] = 7; // the game surface is really that big

	/* A physical size beyond what the game draws: the game screen stays within 640 x 480 and is stretched. */
	EXPECT_TRUE(ChangeScreenResolution(800, 600));
	EXPECT_EQ(_screen.width, 640);
	EXPECT_EQ(_screen.height, 480);
	EXPECT_EQ(SDL_GetVideoSurface()->w, 800);
	EXPECT_NE(w0, 0);

	_sdl_video_driver.close();
	_active_video_driver = saved_driver;
	_screen = saved_screen;
	_cur_resolution[0] = saved_res[0];
	_cur_resolution[1] = saved_res[1];
}

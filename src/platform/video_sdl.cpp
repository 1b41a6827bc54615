/** @file video_sdl.cpp The "sdl" video driver: surfaces, palette upload, presentation, input and the frame loop. */
#include "platform/video_sdl.h"

#include "core/game_frame.h"
#include "core/misc.h"
#include "core/random.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "platform/handheld.h"
#include "window/input.h"
#include "window/main_gui.h"
#include "window/texteff.h"
#include "window/window.h"
#include "worldgen/genworld.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>

/* ---------------------------------------------------------------------------------------------------------------
 * Starting and stopping SDL.
 * ------------------------------------------------------------------------------------------------------------- */

static int _sdl_usage;

static void SdlFatalSignalHandler(int sig)
{
	/* Give the screen mode back before the program dies. */
	SDL_Quit();
	if (sig != SIGABRT) {
		signal(sig, SIG_DFL);
		raise(sig);
	}
}

/** Set by SIGINT or SIGTERM; the main loop turns it into an exit request. */
static volatile sig_atomic_t _exit_signal_received;

static void SdlExitSignalHandler(int sig)
{
	/* A second signal while the exit is under way ends the process at once. */
	if (_exit_signal_received || _exit_requested) {
		signal(sig, SIG_DFL);
		raise(sig);
		return;
	}
	/* Nothing else is safe inside a signal: the loop asks for the exit, as closing the window does. SDL's own
	 * handler would push an event from here and can deadlock on the event queue's lock. */
	_exit_signal_received = 1;
}

const char *SdlStartSubsystem(uint32 flags)
{
	int ret;
	if (_sdl_usage == 0) {
		/* SDL leaves these signals alone when a handler is already installed. */
		signal(SIGINT, SdlExitSignalHandler);
		signal(SIGTERM, SdlExitSignalHandler);
		ret = SDL_Init(flags);
	} else {
		ret = flags != 0 ? SDL_InitSubSystem(flags) : 0;
	}
	if (ret == -1) return SDL_GetError();
	_sdl_usage++;
	signal(SIGABRT, SdlFatalSignalHandler);
	signal(SIGSEGV, SdlFatalSignalHandler);
	signal(SIGFPE, SdlFatalSignalHandler);
	return nullptr;
}

void SdlStopSubsystem(uint32 flags)
{
	if (_sdl_usage == 0) return;
	if (flags != 0) SDL_QuitSubSystem(flags);
	if (--_sdl_usage == 0) {
		SDL_Quit();
		signal(SIGINT, SIG_DFL);
		signal(SIGTERM, SIG_DFL);
		signal(SIGABRT, SIG_DFL);
		signal(SIGSEGV, SIG_DFL);
		signal(SIGFPE, SIG_DFL);
	}
}

/* ---------------------------------------------------------------------------------------------------------------
 * Pure rules: resolution, keys, pointer and joystick.
 * ------------------------------------------------------------------------------------------------------------- */

SdlScreenChoice ChooseGameResolution(int w, int h)
{
	SdlScreenChoice c{};
	c.portrait = h > w;
	c.phys_w = std::max(w, h);
	c.phys_h = std::min(w, h);
	c.game_w = std::clamp(c.phys_w, 320, 640);
	c.game_h = std::clamp(c.phys_h, 240, 480);
	c.stretch = c.game_w != c.phys_w || c.game_h != c.phys_h;
	c.scale_x = c.stretch ? (float)c.game_w / c.phys_w : 1.0f;
	c.scale_y = c.stretch ? (float)c.game_h / c.phys_h : 1.0f;
	return c;
}

struct KeyMapEntry {
	uint16 first_sym;
	uint8 range;
	uint8 first_code;
};

static constexpr KeyMapEntry _key_map[] = {
    {SDLK_PAGEUP, 1, 5},     {SDLK_UP, 0, 10},          {SDLK_DOWN, 0, 12},     {SDLK_LEFT, 0, 9},     {SDLK_RIGHT, 0, 11},
    {SDLK_HOME, 0, 8},       {SDLK_END, 0, 7},          {SDLK_INSERT, 0, 3},    {SDLK_DELETE, 0, 4},   {65, 25, 97},
    {SDLK_a, 25, 65},        {SDLK_0, 9, 48},           {SDLK_ESCAPE, 0, 1},    {SDLK_PAUSE, 0, 46},   {SDLK_BACKSPACE, 0, 2},
    {SDLK_SPACE, 0, 32},     {SDLK_RETURN, 0, 13},      {SDLK_TAB, 0, 14},      {SDLK_F1, 11, 33},     {SDLK_KP0, 9, 16},
    {SDLK_KP_DIVIDE, 0, 26}, {SDLK_KP_MULTIPLY, 0, 27}, {SDLK_KP_MINUS, 0, 28}, {SDLK_KP_PLUS, 0, 29}, {SDLK_KP_ENTER, 0, 30},
    {SDLK_KP_PERIOD, 0, 31},
};
static_assert(lengthof(_key_map) == 26);

/** The console key: the key left of "1" on most keyboards, found by its scan code. */
static constexpr uint CONSOLE_SCANCODE = 49;
static constexpr uint32 CONSOLE_KEYCODE = 45;

uint32 TranslateSdlKey(uint sym, uint scancode, uint mod, uint16 unicode)
{
	uint32 code = 0;
	for (const KeyMapEntry &e : _key_map) {
		if (sym >= e.first_sym && sym - e.first_sym <= e.range) {
			code = e.first_code + (sym - e.first_sym);
			break;
		}
	}
	if (scancode == CONSOLE_SCANCODE) code = CONSOLE_KEYCODE;
	code |= KeyModifierBits(mod & KMOD_SHIFT, mod & KMOD_CTRL, mod & KMOD_ALT, mod & KMOD_META);
	/* A key without a key code and without modifiers still brings its character, for text boxes and the console. */
	return unicode + (code << 16);
}

void ClampResizeRequest(int *w, int *h)
{
	*w = std::clamp(*w, 64, 2048);
	*h = std::clamp(*h, 64, 1200);
}

void HandlePointerEvent(PointerEventKind kind, int x, int y, int button, bool touch)
{
	MoveCursorTo(x, y);
	switch (kind) {
	case POINTER_MOTION:
		/* On a touch screen moving is touching; a mouse moves without pressing. */
		if (touch) _left_button_down = 1;
		break;
	case POINTER_BUTTON_DOWN:
		if (button == SDL_BUTTON_LEFT) _left_button_down = 1;
		if (button == SDL_BUTTON_RIGHT) {
			_right_button_down = 1;
			_right_click_pending = 1;
		}
		if (button == SDL_BUTTON_WHEELUP) _cursor_state.wheel--;
		if (button == SDL_BUTTON_WHEELDOWN) _cursor_state.wheel++;
		break;
	case POINTER_BUTTON_UP:
		if (touch && _rightclick_emulate) {
			_left_button_down = 0;
			_right_button_down = 0;
			_left_click_reported = 0;
		} else if (button == SDL_BUTTON_LEFT) {
			_left_button_down = 0;
			_left_click_reported = 0;
		} else if (button == SDL_BUTTON_RIGHT) {
			_right_button_down = 0;
		}
		break;
	}
}

/* ---------------------------------------------------------------------------------------------------------------
 * The driver.
 * ------------------------------------------------------------------------------------------------------------- */

static SDL_Surface *_sdl_screen;
static SDL_Surface *_game_surface;
static SDL_Joystick *_joystick;
static SdlScreenChoice _screen_choice;
static uint8 _stretch_needed;
static float _mouse_scale[2] = {1.0f, 1.0f};

static constexpr int MAX_DIRTY_RECTS = 100;
static SDL_Rect _dirty_rects[MAX_DIRTY_RECTS];
static int _num_dirty_rects;

static void SdlUploadPalette(int first, int count)
{
	SDL_Color colours[256];
	for (int i = 0; i < count; i++) {
		const Colour &c = _screen_palette[first + i];
		colours[i] = SDL_Color{c.r, c.g, c.b, 0};
	}
	/* Some SDL builds answer 0 although the colours were set, and the screen may not say it has a hardware
	 * palette: set both surfaces and do not judge by the answer. The blit between them then maps 1:1. */
	SDL_SetColors(_sdl_screen, colours, first, count);
	SDL_SetColors(_game_surface, colours, first, count);
}

static void SdlPresent()
{
	if (_num_dirty_rects == 0) return;
	if (_stretch_needed) {
		SDL_SoftStretch(_game_surface, nullptr, _sdl_screen, nullptr);
		SDL_UpdateRect(_sdl_screen, 0, 0, 0, 0);
	} else {
		SDL_Rect all{0, 0, (Uint16)_game_surface->w, (Uint16)_game_surface->h};
		SDL_LowerBlit(_game_surface, &all, _sdl_screen, &all);
		if (_num_dirty_rects <= MAX_DIRTY_RECTS) {
			SDL_UpdateRects(_sdl_screen, _num_dirty_rects, _dirty_rects);
		} else {
			SDL_UpdateRect(_sdl_screen, 0, 0, 0, 0);
		}
	}
	_num_dirty_rects = 0;
}

static void PointScreenAtGameSurface()
{
	_screen.dst_ptr = static_cast<uint8 *>(_game_surface->pixels);
}

/** Sets the screen mode for a physical screen of w x h and the game surface that goes with it; false changes nothing. */
static bool SdlCreateSurfacesFor(int w, int h)
{
	const SdlScreenChoice c = ChooseGameResolution(w, h);

	HandheldReserveScratchVideoMemory(0, 0);
	uint32 flags = SDL_HWPALETTE | SDL_HWSURFACE;
	if (_fullscreen) flags |= SDL_FULLSCREEN;
	/* The game surface first: when it cannot be had, the old mode stays as it is. */
	SDL_Surface *game = SDL_CreateRGBSurface(SDL_SWSURFACE, c.game_w, c.game_h, 8, 0, 0, 0, 0);
	if (game == nullptr) return false;
	SDL_Surface *screen = SDL_SetVideoMode(c.phys_w, c.phys_h, 8, flags);
	if (screen == nullptr) {
		SDL_FreeSurface(game);
		return false;
	}
	SDL_WM_SetCaption("Corvane", "Corvane");
	if (_game_surface != nullptr) SDL_FreeSurface(_game_surface);
	_sdl_screen = screen;
	_game_surface = game;

	_screen_choice = c;
	_cur_resolution[0] = (uint16)c.game_w;
	_cur_resolution[1] = (uint16)c.game_h;
	_stretch_needed = c.stretch ? 1 : 0;
	_mouse_scale[0] = c.scale_x;
	_mouse_scale[1] = c.scale_y;

	/* Rows of the surface may be padded: draw with its own pitch. */
	_screen.width = c.game_w;
	_screen.height = c.game_h;
	_screen.pitch = _game_surface->pitch;
	_screen.left = _screen.top = 0;
	_screen.zoom = 0;
	PointScreenAtGameSurface();

	SdlUploadPalette(0, 256);
	SDL_ShowCursor(SDL_DISABLE);
	ApplyNewScreenSize();
	return true;
}

static bool SdlCreateSurfaces()
{
	int w, h;
	HandheldGetPhysicalScreenSize(&w, &h);
	return SdlCreateSurfacesFor(w, h);
}

static void SdlVideoMarkDirty(int left, int top, int width, int height)
{
	if (_num_dirty_rects < MAX_DIRTY_RECTS) {
		_dirty_rects[_num_dirty_rects] = SDL_Rect{(Sint16)left, (Sint16)top, (Uint16)width, (Uint16)height};
	}
	_num_dirty_rects++;
}

static const char *SdlVideoOpen(DriverParams)
{
	const char *err = SdlStartSubsystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
	if (err != nullptr) return err;
	_rightclick_emulate = true;
	if (!SdlCreateSurfaces()) {
		const char *why = SDL_GetError();
		SdlStopSubsystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
		return why;
	}
	SetAllDirtyBlocks();
	_joystick = SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr;
	SDL_JoystickEventState(SDL_IGNORE);
	SDL_EnableKeyRepeat(500, 30);
	SDL_EnableUNICODE(1);
	return nullptr;
}

static void SdlVideoClose()
{
	if (_joystick != nullptr) SDL_JoystickClose(_joystick);
	_joystick = nullptr;
	if (_game_surface != nullptr) SDL_FreeSurface(_game_surface);
	_game_surface = nullptr;
	_sdl_screen = nullptr;
	_screen.dst_ptr = nullptr;
	SdlStopSubsystem(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK);
}

/** Game coordinates of an event position on the physical screen. */
static void ScalePointer(int x, int y, int *gx, int *gy)
{
	float fx = (float)x, fy = (float)y;
	if (_stretch_needed) {
		fx *= _mouse_scale[0];
		fy *= _mouse_scale[1];
	}
	*gx = (int)fx;
	*gy = (int)fy;
}

static void HandleSdlEvent(const SDL_Event &ev)
{
	const bool touch = HandheldHasTouchInput();
	int x, y;
	switch (ev.type) {
	case SDL_KEYDOWN:
		/* Keys reach the windows, which the world-generation worker may own between its repaints. */
		if (IsWorldGenWorkerBusy()) break;
		DispatchKeyPress(TranslateSdlKey(ev.key.keysym.sym, ev.key.keysym.scancode, ev.key.keysym.mod, ev.key.keysym.unicode));
		break;
	case SDL_MOUSEMOTION:
		ScalePointer(ev.motion.x, ev.motion.y, &x, &y);
		HandlePointerEvent(POINTER_MOTION, x, y, 0, touch);
		break;
	case SDL_MOUSEBUTTONDOWN:
		ScalePointer(ev.button.x, ev.button.y, &x, &y);
		HandlePointerEvent(POINTER_BUTTON_DOWN, x, y, ev.button.button, touch);
		break;
	case SDL_MOUSEBUTTONUP:
		ScalePointer(ev.button.x, ev.button.y, &x, &y);
		HandlePointerEvent(POINTER_BUTTON_UP, x, y, ev.button.button, touch);
		break;
	case SDL_QUIT:
		RequestGameExit();
		break;
	case SDL_VIDEORESIZE: {
		int w = ev.resize.w, h = ev.resize.h;
		ClampResizeRequest(&w, &h);
		ChangeScreenResolution(w, h);
		break;
	}
	case SDL_ACTIVEEVENT:
		if (ev.active.gain && (ev.active.state & SDL_APPMOUSEFOCUS)) _cursor_state.in_window = 1;
		break;
	default:
		break;
	}
}

/** One frame's joystick poll; on a desktop it only speaks while a joystick is there. */
static void PollJoystick()
{
	SDL_JoystickUpdate();
	if (_joystick == nullptr && !HandheldHasTouchInput()) return;
	uint8 buttons[32] = {};
	uint n = _joystick != nullptr ? (uint)std::min(SDL_JoystickNumButtons(_joystick), 32) : 0;
	for (uint i = 0; i < n; i++)
		buttons[i] = SDL_JoystickGetButton(_joystick, (int)i);
	ApplyJoystickButtons(buttons, 32, _screen.width, _screen.height);
}

uint32 SdlFrameWait(uint32 now, uint32 next, bool fast_forward)
{
	if (fast_forward) return 0;
	/* Compared as a difference, so that the frames keep their pace when the clock wraps after 49 days. */
	int32 left = (int32)(next - now);
	return left > 0 ? (uint32)left : 0;
}

static void SdlVideoMainLoop()
{
	uint32 last = SDL_GetTicks();
	uint32 next = last + SDL_FRAME_MS;
	int frames = 0;

	for (;;) {
		NextUnsyncedRandom();
		SDL_Event ev;
		while (SDL_PollEvent(&ev))
			HandleSdlEvent(ev);
		if (_exit_signal_received && !_exit_requested) {
			RequestGameExit();
			/* A signal is not answered by a query: it ends the game. */
			if (!_exit_requested) RequestGameExit(true);
		}
		if (_exit_requested) return;

		const Uint8 *keys = SDL_GetKeyState(nullptr);
		UpdateFastForwardKey(keys[SDLK_TAB] != 0, (SDL_GetModState() & KMOD_ALT) != 0);

		uint32 now = SDL_GetTicks();
		const bool fast_forward = _fast_forward_on != 0 && _pause_counter == 0;
		if (SdlFrameWait(now, next, fast_forward) != 0) {
			/* Between frames only the cursor and the message overlay are redrawn. */
			last = now;
			PointScreenAtGameSurface();
			DrawOverlayMessages();
			DrawMouseCursor();
			SdlPresent();
			/* Sleep the rest of the wait instead of spinning on a whole core. */
			uint32 wait = SdlFrameWait(SDL_GetTicks(), next, fast_forward);
			if (wait != 0) SDL_Delay(wait);
			continue;
		}

		SDLMod mod = SDL_GetModState();
		SetHeldModifiers((mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0);
		PollJoystick();

		RunGameFrame();
		frames++;
		PointScreenAtGameSurface();
		RunWindowFrame();

		/* Palette animation reaches the screen every fifth frame: frames 5, 10, 15, ... (starting the count again
		 * at 1 would upload every fourth). */
		if (frames > 4) {
			frames = 0;
			if (_palette_dirty_last >= 0) {
				int first = std::clamp<int>(_palette_dirty_first, 0, 255);
				int last_entry = std::min<int>(_palette_dirty_last, 255);
				if (first <= last_entry) SdlUploadPalette(first, last_entry - first + 1);
				_palette_dirty_last = -1;
			}
		}
		SdlPresent();
		last = now;
		next = now + SDL_FRAME_MS;
	}
}

static bool SdlVideoSetResolution(int w, int h)
{
	if (_sdl_screen == nullptr) return false;
	ClampResizeRequest(&w, &h);
	if (!SdlCreateSurfacesFor(w, h)) return false;
	SetAllDirtyBlocks();
	return true;
}
static void SdlVideoSetFullscreen(bool) {}

const VideoDriverOps _sdl_video_driver = {
    {SdlVideoOpen, SdlVideoClose}, SdlVideoMarkDirty, SdlVideoMainLoop, SdlVideoSetResolution, SdlVideoSetFullscreen,
};

/** @file video_sdl.h The "sdl" video driver, its input handling, and the start and stop of SDL's subsystems. */
#ifndef PLATFORM_VIDEO_SDL_H
#define PLATFORM_VIDEO_SDL_H

#include "platform/driver.h"

extern const VideoDriverOps _sdl_video_driver;

/** Starts SDL subsystems; null on success, else SDL's error text. Only successful starts are counted. */
const char *SdlStartSubsystem(uint32 flags);
void SdlStopSubsystem(uint32 flags);

/** The game resolution the video driver picks for a physical screen. */
struct SdlScreenChoice {
	int phys_w, phys_h; ///< long side first
	int game_w, game_h;
	bool stretch;
	bool portrait;          ///< the physical screen is taller than wide
	float scale_x, scale_y; ///< game size / physical size while stretching
};
SdlScreenChoice ChooseGameResolution(int w, int h);

/** The key-press word for an SDL key: character in the low 16 bits, key code and modifier bits above. */
uint32 TranslateSdlKey(uint sym, uint scancode, uint mod, uint16 unicode);

/** The window size a resize event asks for. */
void ClampResizeRequest(int *w, int *h);

enum PointerEventKind { POINTER_MOTION, POINTER_BUTTON_DOWN, POINTER_BUTTON_UP };
/** Moves the cursor and sets the button state for one mouse (or touch) event at game coordinates (x, y). */
void HandlePointerEvent(PointerEventKind kind, int x, int y, int button, bool touch);

/** Milliseconds of the SDL clock from the start of one frame to the next. */
static constexpr uint32 SDL_FRAME_MS = 30;
/**
 * How long the main loop may sleep at @p now before the frame due at @p next; 0 when that frame runs now. Under
 * fast-forward (@p fast_forward: on and not paused) frames never wait.
 */
uint32 SdlFrameWait(uint32 now, uint32 next, bool fast_forward);

#endif /* PLATFORM_VIDEO_SDL_H */

/** @file gfx.h The renderer core: draw areas, fills, lines, dirty blocks, scrolling and the mouse cursor. */
#ifndef GFX_GFX_H
#define GFX_GFX_H

#include "core/stdafx.h"
#include "gfx/sprite_ids.h"

/** A sprite word: sprite number, recolour and translucency flags, recolour sprite. */
using SpriteImage = uint32;

/** A draw area: where and how big, in the coordinate space of whoever draws into it. */
struct DrawPixelInfo {
	uint8 *dst_ptr;      ///< screen-buffer address of the area's top-left pixel
	int32 left, top;     ///< origin of the area
	int32 width, height; ///< size, in the same (possibly zoomed world) units as left and top
	int32 pitch;         ///< bytes from one screen row to the next
	uint16 zoom;         ///< 0 (1:1), 1 (1:2) or 2 (1:4)
};

/** The whole screen buffer. */
extern DrawPixelInfo _screen;
/** The draw area every drawing operation uses. */
extern DrawPixelInfo *_target_dpi;

/** Dirty-block grid: 64 x 8 pixel blocks, enough for 2048 x 1200. */
constexpr int DIRTY_BLOCK_WIDTH = 64;
constexpr int DIRTY_BLOCK_HEIGHT = 8;
constexpr int DIRTY_GRID_COLUMNS = 32;
constexpr int DIRTY_GRID_ROWS = 150;
extern uint8 _dirty_grid[DIRTY_GRID_ROWS * DIRTY_GRID_COLUMNS];

/** Rectangle with exclusive right and bottom edges. */
struct DirtyRect {
	int32 left, top, right, bottom;
};
extern DirtyRect _dirty_bounds;

/** One frame of an animated cursor. */
struct AnimCursorFrame {
	uint32 image; ///< SpriteImage, or 0xFFFF to loop back to the first frame
	uint32 delay; ///< frames to show it; 0 stops the animation here
};

/** State of the mouse cursor shared by the platform layer, the input handling and the renderer. */
struct CursorState {
	int32 pos_x, pos_y;                   ///< position in screen pixels
	int32 size_x, size_y;                 ///< image size
	int32 offs_x, offs_y;                 ///< image offset from the sprite
	int32 delta_x, delta_y;               ///< movement since the last frame
	int32 draw_x, draw_y, draw_w, draw_h; ///< where the cursor was last drawn
	SpriteImage sprite;                   ///< current image
	int32 wheel;                          ///< wheel steps
	const AnimCursorFrame *animate_list;  ///< frame list of an animated cursor
	const AnimCursorFrame *animate_cur;   ///< next frame, null before the first
	int32 animate_timeout;                ///< frames left of the current frame, 0 = not animated
	uint8 visible;                        ///< drawn on screen, the backup is valid
	uint8 dirty;                          ///< image changed since it was drawn
	uint8 fix_at;                         ///< pinned: the platform reports only deltas
	uint8 in_window;                      ///< pointer is over the game's screen
};
extern CursorState _cursor_state;
extern uint8 _cursor_backup[4096];

struct Resolution {
	uint16 width, height;
};
extern Resolution _resolutions[32];
extern int32 _num_resolutions;

void GfxFillRect(int left, int top, int right, int bottom, uint32 colour);
void GfxPlotPixel(int x, int y, int colour);
void GfxPlotLine(int x1, int y1, int x2, int y2, int colour);
bool FillDrawPixelInfo(DrawPixelInfo *n, int left, int top, int width, int height);

void SetDirtyBlocks(int left, int top, int right, int bottom);
void SetAllDirtyBlocks();
void DrawDirtyBlocks();
void RedrawScreenRect(int left, int top, int right, int bottom);
void GfxScroll(int left, int top, int width, int height, int dx, int dy);
void memcpy_pitch(uint8 *dst, const uint8 *src, int w, int h, int srcpitch, int dstpitch);

void DrawMouseCursor();
void RestoreCursorBackground();
void SetStaticCursor(SpriteImage image);
void StartCursorAnimation(const AnimCursorFrame *list);
void AdvanceCursorAnimation();

DrawPixelInfo *HandleScreenResize();
bool ChangeScreenResolution(int w, int h);
bool SetFullScreenMode(bool on);
void OrderResolutionList(int count);

/** Draws the sprite of a sprite word with its top-left at (x, y) plus the sprite's offsets, in _target_dpi. */
void DrawImage(SpriteImage image, int x, int y);

#endif /* GFX_GFX_H */

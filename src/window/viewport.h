/** @file viewport.h Drawing of the isometric map: the sprite queue, the landscape walk, labels and the painter's sort. */
#ifndef WINDOW_VIEWPORT_H
#define WINDOW_VIEWPORT_H

#include "core/landscape.h"
#include "gfx/gfx.h"
#include "strings/strings.h"

/** A name label on the map (towns, stations, signs, waypoints), in virtual pixels. */
struct ViewportSign {
	int32 left;
	int32 top;
	uint8 width_normal; ///< text width in the normal font + 3
	uint8 width_small;  ///< text width in the small font + 3
};

/** Bits of `_display_opt`. */
enum DisplayOptionBit : uint {
	DO_SHOW_TOWN_NAMES = 0,
	DO_SHOW_STATION_NAMES = 1,
	DO_SHOW_SIGNS = 2,
	DO_FULL_ANIMATION = 3,
	DO_TRANS_BUILDINGS = 4,
	DO_FULL_DETAIL = 5,
	DO_WAYPOINTS = 6,
};

/** A viewport: where a window shows the map, and which part of the map it shows. */
struct MapViewport {
	int32 left, top;          ///< on screen
	int32 width, height;      ///< on screen; width 0 marks a free slot
	int32 virtual_left, virtual_top;
	int32 virtual_width, virtual_height; ///< the screen size shifted left by the zoom
	uint16 zoom;              ///< 0-2: a screen pixel covers 2^zoom x 2^zoom virtual pixels
};

static constexpr uint MAX_VIEWPORTS = 23;
extern MapViewport _viewports[MAX_VIEWPORTS];
extern uint32 _active_viewports; ///< bit n set: slot n in use

/** World point (x, y, z) to virtual viewport coordinates. */
inline int32 RemapX(int x, int y) { return 2 * (y - x); }
inline int32 RemapY(int x, int y, int z) { return x + y - z; }

struct ChildSprite {
	SpriteImage image;
	int32 x, y;               ///< offset from the parent's screen position
	ChildSprite *next;
};

struct ParentSprite {
	SpriteImage image;
	int32 left, top;          ///< screen box (virtual pixels), the sprite's offsets included
	int32 right, bottom;      ///< exclusive
	int32 xmin, ymin, xmax, ymax; ///< world box, max = min + size - 1
	ChildSprite *child;
	uint8 flags;              ///< bit 0: the sort has processed it
	uint8 zmin, zmax;         ///< zmax = z + height - 1, kept to 8 bits
};

struct GroundSprite {
	SpriteImage image;
	GroundSprite *next;
	int32 x, y;
	uint8 z;
};

struct LabelSprite {
	StringId string;
	uint8 colour;             ///< colour ramp of the frame
	LabelSprite *next;
	int32 x, y;               ///< virtual
	uint32 params[2];
	uint16 width;             ///< 0 = no frame; bit 15 = a small-font label
};

static constexpr uint16 LABEL_SMALL_FONT = 0x8000;
static constexpr size_t SPRITE_STORE_SIZE = 128 * 1024;
static constexpr uint PARENT_LIST_SIZE = 6144;
static constexpr int64 MAX_VIEWPORT_PIECE = 180000; ///< virtual pixels drawn per ViewportDoDraw

/** The state of one drawing call. */
struct ViewportDrawer {
	DrawPixelInfo dpi;
	uint8 *store_pos;
	uint8 *store_end;
	LabelSprite **last_label;
	LabelSprite *first_label;
	GroundSprite **last_ground;
	GroundSprite *first_ground;
	ChildSprite **last_child;   ///< where the next child is linked; null when no parent may take one
	ParentSprite **parent_pos;
	ParentSprite **parent_end;
	uint8 group_mode;           ///< 0 off, 1 group started, 2 collecting children
	int32 foundation_x, foundation_y;
};

extern ViewportDrawer *_viewport_drawer;
extern const TileContext *_draw_tile_context;
extern bool _tile_has_ground_sprite;
extern bool _offset_ground_sprites;

/** Per slope, the offset of a slope's ground (and outline) sprite from the flat one. */
extern const uint8 _selection_sprite_offset[32];

/* For tile draw procedures and vehicles, on the drawing call in progress. */
void AddSortableSpriteToDraw(SpriteImage image, int x, int y, uint8 size_x, uint8 size_y, uint8 size_z, uint8 z);
void AddChildSpriteScreen(SpriteImage image, int offs_x, int offs_y);
void DrawGroundSpriteAt(SpriteImage image, int x, int y, uint8 z);
void AddGroundSprite(SpriteImage image);
void ShiftGroundSpriteOrigin(int x, int y);
void BeginSpriteGroup();
void FinishSpriteGroup();
/** Queues a text label at a virtual point (floating texts and name labels). */
void QueueViewportLabel(ViewportDrawer *vd, StringId string, int32 x, int32 y, uint32 param0, uint32 param1, uint16 width, uint8 colour);

/** Places a name label centred at virtual x, with its top at y, and measures it in both fonts. */
void PlaceViewportSign(ViewportSign *sign, int x, int y, StringId string);

/** Sorts the null-terminated list of parents into painter's order. */
void SortParentSprites(ParentSprite **list);
/** Draws a virtual rectangle of a viewport into the current target area. */
void ViewportDoDraw(const MapViewport *vp, int left, int top, int right, int bottom);
/** Draws a screen rectangle of a viewport, in pieces small enough for the sprite store. */
void DrawViewportArea(const MapViewport *vp, int left, int top, int right, int bottom);
struct GuiWindow;
/** Draws the part of the window's viewport inside _target_dpi. */
void PaintWindowViewport(const GuiWindow *w);

/* Viewport windows: the pool, coordinates, scroll targets, dirty marking and clicks. */

/** A world point; x -1 when there is none. */
struct WorldPoint {
	int32 x, y;
};

void ResetViewportPool();
/**
 * Gives the window a viewport at (x, y) inside it. follow: bit 31 set, the vehicle (follow & 0xFFFF) to follow; else a
 * tile to look at. When all viewports are taken another viewport window closes to free one.
 */
void AssignWindowViewport(GuiWindow *w, int x, int y, int width, int height, uint32 follow, uint zoom);
void FreeWindowViewport(GuiWindow *w);
/** The window's viewport when the screen point lies inside it, else null. */
MapViewport *ViewportUnderPoint(const GuiWindow *w, int x, int y);
/** The virtual position of a view's top-left corner that centres the world point. */
WorldPoint ProjectToViewport(const MapViewport *vp, int x, int y, int z);
bool CentreViewportWindowOn(int x, int y, GuiWindow *w);
bool CentreMainViewOn(int x, int y);
/** Centres the main view on the middle of the tile; false when the view did not move. */
bool CentreMainViewOnTile(TileIndex tile);
/** The world point shown at a screen point of the viewport, (-1, -1) outside it. */
WorldPoint ScreenToWorldPoint(const MapViewport *vp, int x, int y);
/** The world point at screen point (x, y) of the viewport of the window at screen point (wx, wy), x -1 when none. */
WorldPoint WorldPointUnderScreenPoint(int wx, int wy, int x, int y);
/** The world point under the mouse cursor, x -1 when there is none. */
WorldPoint GetTileUnderCursor();
struct Vehicle;
Vehicle *VehicleUnderCursor();
/** The world point a zoom in (or out) around the cursor keeps in place. */
WorldPoint ZoomAnchorPoint(const GuiWindow *w, bool in);
/** Once per frame for each window with a viewport: to the followed vehicle, or to the target held over the map. */
void UpdateViewportScroll(GuiWindow *w);
/** Moves the view to the virtual position, scrolling the pixels it can and redrawing the rest. */
void SetViewportPosition(GuiWindow *w, int x, int y);
void MarkAllViewportsDirty(int left, int top, int right, int bottom);
void MarkWorldPointDirty(int x, int y);
void MarkTileIndexDirty(TileIndex tile);
void UpdateZoomButtons(GuiWindow *w, const MapViewport *vp, uint zoom_in, uint zoom_out);
/** A left click on a viewport: a label, else the tile and then the vehicle there. */
void HandleViewportClick(const MapViewport *vp, int x, int y);

#include "window/placement.h"

#endif /* WINDOW_VIEWPORT_H */

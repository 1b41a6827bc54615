/** @file placement.h Tile selection and placement: what a construction tool highlights, and its clicks and drags. */
#ifndef WINDOW_PLACEMENT_H
#define WINDOW_PLACEMENT_H

#include "core/map.h"

struct TileContext;

/** Draw styles of the highlight; line and piece styles carry their direction or piece in the low bits. */
enum SelectionStyle : uint8 {
	SEL_STYLE_NONE = 0,
	SEL_STYLE_AREA = 0x80,
	SEL_STYLE_DOT = 0x40,
	SEL_STYLE_TRACK_LINE = 0x20, ///< | 0 X, 1 Y, 2 upper, 3 lower, 4 left, 5 right
	SEL_STYLE_RAIL_PIECE = 0x10, ///< | piece 0-5
};

enum PlaceMode : uint8 {
	PLACE_MODE_NONE = 0,
	PLACE_MODE_TILE = 1,
	PLACE_MODE_DOT = 2,
	PLACE_MODE_PRESIZE = 3,   ///< also while a selection is dragged
	PLACE_MODE_DRAG_DROP = 4, ///< accepted by BeginPlacement, never stored
	PLACE_MODE_AUTORAIL = 5,
};

/** Selection methods of a drag (the low 4 bits; the bits above belong to the owner). */
enum DragMethod : uint32 {
	DRAG_X_OR_Y = 0,
	DRAG_FIX_X = 1,
	DRAG_FIX_Y = 2,
	DRAG_RAIL_DIRS = 3,
	DRAG_AREA = 4,
	DRAG_AREA_LIMITED = 5,
	DRAG_SIGNAL_DIRS = 6,
};

/** The one placement in progress. Positions and sizes in world units, 16 per tile. */
struct PlacementState {
	int32 size_x, size_y;
	int32 outer_size_x, outer_size_y; ///< extra size of the outer (catchment) rectangle, 0 none
	int32 pos_x, pos_y;
	int32 outer_offs_x, outer_offs_y; ///< offset of the outer rectangle from the position
	int32 new_pos_x, new_pos_y;
	int32 new_size_x, new_size_y;
	int32 new_outer_size_x, new_outer_size_y;
	int32 drag_end_x, drag_end_y; ///< end x -1: none
	int32 drag_start_x, drag_start_y;
	uint8 changed;    ///< 255 whenever the highlight changed
	uint8 size_limit; ///< tiles, for DRAG_AREA_LIMITED
	uint8 draw_style, new_draw_style, next_draw_style;
	uint8 place_mode;
	uint8 red; ///< shown in red: cannot build
	uint8 window_class;
	uint32 window_number;
	uint32 select_method;
	TileIndex error_marker_tile; ///< 0 none
};

extern PlacementState _placement;
extern uint8 _click_sub_x, _click_sub_y; ///< where inside its tile the last placement click was

struct GuiWindow;

/** Starts a placement for the window (class, number); a negative cursor is an animated one. */
void BeginPlacement(int32 cursor, uint8 mode, uint8 cls, uint32 number);
void BeginPlacementForWindow(int32 cursor, uint8 mode, const GuiWindow *w);
inline void CancelPlacement()
{
	BeginPlacement(0, 0, 0, 0);
}

void SetSelectionSize(int w, int h);
void SetSelectionOuterArea(int offs_x, int offs_y, int size_x, int size_y);
void SetSelectionSizeLimit(uint tiles);
void SetSelectionRed(bool red);
void SetErrorMarkerTile(TileIndex tile);
void StartDragSelection(TileIndex tile, uint32 method);
void SetDragRange(TileIndex from, TileIndex to);
/** Moves the dragged end to the world point by the method (the owner calls it on WEV_PLACE_DRAGGING). */
void VpSelectTilesWithMethod(int x, int y, uint32 method);
/** The height change the measuring tooltip shows, 50 per level, end side minus start side. */
int CalcHeightdiff(uint style, uint n, TileIndex start, TileIndex end);
/** The rail-piece style a world point picks. */
uint8 GetAutorailPiece(int x, int y);

/** Once per frame: what the highlight shows next. */
void UpdateTileSelection();
/** A left click on a viewport while a placement is active. */
void HandlePlacementClick();
/** Drives a dragged selection; false when it consumed the frame's mouse handling. */
bool HandleSelectionDrag();
void SetSelectionTilesDirty();
/** Draws the highlight on the tile the landscape walk just drew. */
void DrawTileSelection(const TileContext *ti);
/** Forgets the highlight's position (a restart of the window system). */
void ResetTileSelectionPositions();

#endif /* WINDOW_PLACEMENT_H */

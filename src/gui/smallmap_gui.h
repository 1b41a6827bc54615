/** @file smallmap_gui.h The small map: the world in six colourings, four pixels a tile, with its legend and marks. */
#ifndef GUI_SMALLMAP_GUI_H
#define GUI_SMALLMAP_GUI_H

#include "core/map.h"
#include "core/stdafx.h"

#include <array>

struct DrawPixelInfo;
struct GuiWindow;

/** The small map window's own data. */
struct MiniMapWindowData {
	int32 scroll_x;     ///< along the map's x axis, 16 per tile
	int32 scroll_y;     ///< along the map's y axis, 16 per tile
	int32 subscroll;    ///< 0-3: pixels the drawing is shifted left within its four-pixel groups
	uint16 frame_count; ///< frames since opening; the map repaints every 32nd
};

/** The colourings, in the order of their buttons' captions. */
enum MiniMapMode : uint32 {
	MINIMAP_CONTOURS = 0,
	MINIMAP_VEHICLES = 1,
	MINIMAP_INDUSTRIES = 2,
	MINIMAP_ROUTES = 3,
	MINIMAP_VEGETATION = 4,
	MINIMAP_OWNERS = 5,
	NUM_MINIMAP_MODES = 6,
};

/** The colouring, kept while the program runs. */
extern uint32 _minimap_mode;
/** Town names are drawn over the map. */
extern uint8 _minimap_show_towns;
/** Four pixels of colour per owner byte (companies 0-7, towns 15, nobody 16, sea 17, industries 18), filled at each
 * redraw in owner mode; a company that is gone keeps its last colour. */
extern uint32 _minimap_owner_colours[19];

/* Four pixels of colour are one u32, byte 0 the leftmost pixel. */
/** A colouring rule per tile type: colour = (base & mask) | bits. */
struct MiniMapAndOr {
	uint32 bits;
	uint32 mask;
};
extern const std::array<MiniMapAndOr, 12> _minimap_vehicle_andor;
extern const std::array<MiniMapAndOr, 12> _minimap_contour_andor;
extern const std::array<uint32, 16> _minimap_height_colours;
extern const std::array<uint8, 175> _minimap_industry_colours;
/** Vegetation colours of clear ground kinds 1-7 (kind 0 depends on its density). */
extern const std::array<uint32, 8> _minimap_clear_ground_colours;

/** The four pixels of a tile inside the map (not its void border). */
using MiniMapPixelProc = uint32(TileIndex tile);
uint32 MiniMapPixelsContours(TileIndex tile);
uint32 MiniMapPixelsVehicles(TileIndex tile);
uint32 MiniMapPixelsIndustries(TileIndex tile);
uint32 MiniMapPixelsRoutes(TileIndex tile);
uint32 MiniMapPixelsVegetation(TileIndex tile);
uint32 MiniMapPixelsOwners(TileIndex tile);
extern MiniMapPixelProc *const _minimap_pixel_procs[NUM_MINIMAP_MODES];

/** One row of a legend; a list ends with string 0xFFFF. */
struct MiniMapLegendEntry {
	uint8 colour;
	uint8 flags; ///< bit 0: the row starts a new column
	uint16 string;
};
static constexpr uint8 MINIMAP_LEGEND_NEW_COLUMN = 1;
/** The legends of modes 0-5; mode 2 uses entries 6-9, one per climate, in place of entry 2. */
extern const MiniMapLegendEntry *const _minimap_legends[10];
/** The legend the mode shows in the climate. */
const MiniMapLegendEntry *GetMiniMapLegend(uint mode, uint climate);

/** Fills the owner colours from the companies' colours, as owner mode does before it draws. */
void SetMiniMapOwnerColours();

/** Where the map's drawing starts: the scroll position of the window. */
struct MiniMapView {
	int32 scroll_x, scroll_y, subscroll;
};
/** Colours the tiles into the current draw area (which the caller filled with colour 0), four pixels a tile. */
void DrawMiniMapTiles(const DrawPixelInfo *dpi, const MiniMapView &view, MiniMapPixelProc *proc);
/** The vehicles as two-pixel dots, in the colour of the mode (contours or vehicles). */
void DrawMiniMapVehicles(const DrawPixelInfo *dpi, const MiniMapView &view, uint mode);

void DrawMiniMapHorizontalCorners(int x1, int y, int x2, int y2);
void DrawMiniMapVerticalCorners(int x, int y1, int x2, int y2);

/** Moves the map as a right-drag of (dx, dy) pixels does, kept so that the tile under the middle of the map stays on
 * the map; the map widget is map_w x map_h pixels (right - left, bottom - top). */
void ScrollMiniMap(MiniMapView *view, int dx, int dy, int map_w, int map_h);

/** Opens the small map, or raises it when it is open. */
void OpenMiniMapWindow();
/** Centres the small map window on what the main view shows. */
void CenterMiniMapOnMainView(GuiWindow *w);

#endif /* GUI_SMALLMAP_GUI_H */

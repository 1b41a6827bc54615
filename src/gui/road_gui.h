/** @file road_gui.h The road toolbars (game and scenario editor) with the road depot and road stop pickers. */
#ifndef GUI_ROAD_GUI_H
#define GUI_ROAD_GUI_H

#include "core/map.h"
#include "gui/construction_gui.h"

struct GuiWindow;
struct GuiEvent;

extern uint8 _road_remove_mode;
/** p2 of the road line commands: bit 0 the drag started in the far half of its tile, bit 1 it ended in the far half,
 * bit 2 the line runs along Y. */
extern uint8 _road_line_ends;
extern uint8 _road_depot_facing;
extern uint8 _road_stop_facing;

void OpenRoadToolbar();
void OpenEditorRoadToolbar();
void ResetRoadGuiDefaults();

void PlaySound29OnSuccess(bool success, TileIndex tile, uint32 p1, uint32 p2);
/** A new depot or road stop joins plain road in front of it. */
void AfterConstructRoadStructure(bool success, TileIndex tile, uint32 p1, uint32 p2);
inline constexpr CommandCallback AfterConstructRoadTunnel = AfterConstructTunnel;

void RoadToolbarWndProc(GuiWindow *w, GuiEvent *e);
void RoadDepotChooserWndProc(GuiWindow *w, GuiEvent *e);
void RoadStopChooserWndProc(GuiWindow *w, GuiEvent *e);

/** Widgets of the road toolbars that others name. */
enum RoadToolbarWidget : uint {
	ROTW_ROAD_Y = 3,
	ROTW_ROAD_X = 4,
	ROTW_DEMOLISH = 5,
	ROTW_DEPOT = 6,
	ROTW_BUS_STOP = 7,
	ROTW_TRUCK_STOP = 8,
	ROTW_BRIDGE = 9,
	ROTW_TUNNEL = 10,
	ROTW_REMOVE = 11,
	ROTW_LANDSCAPING = 12,
};

#endif /* GUI_ROAD_GUI_H */

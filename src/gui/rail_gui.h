/** @file rail_gui.h The rail construction toolbar and its station, waypoint and depot pickers. */
#ifndef GUI_RAIL_GUI_H
#define GUI_RAIL_GUI_H

#include "core/map.h"
#include "gui/construction_gui.h"
#include "world/rail.h"

struct GuiWindow;
struct GuiEvent;

/** What the rail station picker remembers between openings. */
struct RailStationPickerState {
	uint8 axis;            ///< 0 along X, 1 along Y
	uint8 platform_count;  ///< 1-7
	uint8 platform_length; ///< 1-7
	uint8 drag_drop;       ///< the station is dragged to its size
	uint8 class_picker;    ///< the picker with station classes is open
	uint8 station_class;   ///< 0-31
	uint8 design;          ///< within the class
	uint8 design_count;    ///< of the class, at most 255
};

extern RailTypeIndex _rail_build_type;
extern uint8 _rail_remove_mode;
extern DiagDirection _rail_depot_facing;
extern uint8 _waypoint_design;
extern uint8 _waypoint_design_count;
extern RailStationPickerState _rail_station_picker;
/** Every station picker shows the catchment area around the selection. */
extern uint8 _catchment_highlight;

/** Opens the rail toolbar for a rail type; with a button index 0-14 that button is pressed as a click would. */
void OpenRailToolbar(int railtype, int button);
/** The new value of the electrified-rail switch: a disabled one falls back to plain rail. */
void UpdateRailGuiForElrailSetting(int32 disabled);
void ResetRailGuiDefaults();
/** Copies the caption and the icons of the rail type into the toolbar. */
void SetupRailToolbarForType(GuiWindow *w, RailTypeIndex railtype);

/** Buys the tile the landscaping toolbar's tool was clicked on. */
void PlaceBuyLand(TileIndex tile);
void PlaySound30OnSuccess(bool success, TileIndex tile, uint32 p1, uint32 p2);
void AfterConstructRailDepot(bool success, TileIndex tile, uint32 p1, uint32 p2);
void AfterConstructRailStation(bool success, TileIndex tile, uint32 p1, uint32 p2);
inline constexpr CommandCallback AfterConstructRailTunnel = AfterConstructTunnel;
/** Enables the remove button only while a tool that can remove is down (see the table of widgets). */
void UpdateRemoveButtonState(GuiWindow *w, uint widget);
/** The class picker's first visible design row, so that the chosen one is the third. */
uint RailStationPickerFirstRow(uint design, uint count);
/** Keeps the picker's count and length within what the design allows. */
void CheckStationPickerSize(GuiWindow *w, const struct StationSpec *spec);

void RailToolbarWndProc(GuiWindow *w, GuiEvent *e);
void RailStationChooserWndProc(GuiWindow *w, GuiEvent *e);
void WaypointChooserWndProc(GuiWindow *w, GuiEvent *e);
void TrainDepotChooserWndProc(GuiWindow *w, GuiEvent *e);

/** Widgets of the rail toolbar that others name. */
enum RailToolbarWidget : uint {
	RTW_CAPTION = 1,
	RTW_FIRST_TOOL = 4,
	RTW_AUTORAIL = 8,
	RTW_DEPOT = 10,
	RTW_WAYPOINT = 11,
	RTW_STATION = 12,
	RTW_SIGNALS = 13,
	RTW_BRIDGE = 14,
	RTW_TUNNEL = 15,
	RTW_REMOVE = 16,
	RTW_CONVERT = 17,
	RTW_LANDSCAPING = 18,
};

#endif /* GUI_RAIL_GUI_H */

/** @file terraform_gui.h The landscaping toolbar and the handling of released area drags that every toolbar shares. */
#ifndef GUI_TERRAFORM_GUI_H
#define GUI_TERRAFORM_GUI_H

#include "core/map.h"

struct GuiWindow;
struct GuiEvent;

/** What a released DRAG_AREA selection does: bits 4-7 of its method word. */
enum AreaKind : uint8 {
	AREA_DEMOLISH = 0,
	AREA_LEVEL = 1,
	AREA_DESERT = 2, ///< scenario editor only
	AREA_CANAL = 3,
	AREA_CONVERT_RAIL = 4, ///< left to the rail toolbar
	AREA_ROCKS = 5,        ///< scenario editor only
};

/** Handles a WEV_PLACE_RELEASED event of an area drag; false for the kinds it does not know. */
bool FinishAreaDrag(const GuiEvent *e);
/** The placement procedures of the demolish and level tools: start an area drag at the tile. */
void StartDemolishAreaDrag(TileIndex tile);
void StartLevelAreaDrag(TileIndex tile);
void PlaySound16OnSuccess(bool success, TileIndex tile, uint32 p1, uint32 p2);
void AfterReshapeLand(bool success, TileIndex tile, uint32 p1, uint32 p2);

void OpenLandscapingToolbar();
void LandscapingToolbarWndProc(GuiWindow *w, GuiEvent *e);

#endif /* GUI_TERRAFORM_GUI_H */

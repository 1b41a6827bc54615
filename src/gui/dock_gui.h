/** @file dock_gui.h The water construction toolbar with the ship depot and dock pickers. */
#ifndef GUI_DOCK_GUI_H
#define GUI_DOCK_GUI_H

#include "core/map.h"

struct GuiWindow;
struct GuiEvent;

extern uint8 _ship_depot_axis;

void OpenDockToolbar();
void ResetDockGuiDefaults();
/** The selection covers the two tiles of a ship depot along the chosen axis. */
void UpdateShipDepotSelection();
/** Where a dock on the tile ends: its downhill neighbour, or the tile itself on other slopes. */
TileIndex GetDockPreviewEnd(TileIndex tile);

void PlaySound0OnSuccess(bool success, TileIndex tile, uint32 p1, uint32 p2);
void AfterConstructWaterStructure(bool success, TileIndex tile, uint32 p1, uint32 p2);

void DockToolbarWndProc(GuiWindow *w, GuiEvent *e);
void ShipDepotChooserWndProc(GuiWindow *w, GuiEvent *e);
void DockChooserWndProc(GuiWindow *w, GuiEvent *e);

#endif /* GUI_DOCK_GUI_H */

/** @file order_gui.h The orders window: a vehicle's orders, given by clicking the map, changed by its buttons. */
#ifndef GUI_ORDER_GUI_H
#define GUI_ORDER_GUI_H

#include "core/command.h"

struct GuiWindow;
struct Vehicle;

/** Where a new order goes: before the selected order, or at the end when none (or the end row) is selected. */
uint SelectedOrderPosition(const GuiWindow *w);
/** The order a click on the tile gives the vehicle, inserted before the selected one; nothing for a tile without one. */
void InsertOrderAtTile(const Vehicle *v, TileIndex tile, GuiWindow *w);
/** Copies (Ctrl: shares) another vehicle's orders; false when the click is not for that. */
bool CopyOrShareOrdersFrom(const Vehicle *v, const Vehicle *other, GuiWindow *w);

#endif /* GUI_ORDER_GUI_H */

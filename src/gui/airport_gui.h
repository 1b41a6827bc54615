/** @file airport_gui.h The airport construction toolbar and the airport picker. */
#ifndef GUI_AIRPORT_GUI_H
#define GUI_AIRPORT_GUI_H

#include "core/map.h"

struct GuiWindow;
struct GuiEvent;

extern uint8 _airport_build_type;

void OpenAirportToolbar();
void ResetAirportGuiDefaults();
/** The catchment radius the picker highlights around an airport of the type. */
uint GetAirportPickerRadius(uint type);
void AfterConstructAirport(bool success, TileIndex tile, uint32 p1, uint32 p2);

void AirportToolbarWndProc(GuiWindow *w, GuiEvent *e);
void AirportChooserWndProc(GuiWindow *w, GuiEvent *e);

#endif /* GUI_AIRPORT_GUI_H */

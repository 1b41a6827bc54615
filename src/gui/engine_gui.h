/** @file engine_gui.h The preview offer of a new engine model and the news that announces it. */
#ifndef GUI_ENGINE_GUI_H
#define GUI_ENGINE_GUI_H

#include "core/stdafx.h"

struct GuiWindow;
struct GuiEvent;

/** The category of an engine: rail (normal and electrified), monorail, maglev, road vehicle, ship, aircraft. */
uint16 GetEngineCategoryName(uint engine);

/* The key figures of a model, wrapped to the width and centred on x. */
void DrawTrainEnginePreviewText(uint engine, int x, int y, int width);
void DrawRoadVehPreviewText(uint engine, int x, int y, int width);
void DrawShipPreviewText(uint engine, int x, int y, int width);
void DrawAircraftPreviewText(uint engine, int x, int y, int width);

void EngineOfferWndProc(GuiWindow *w, GuiEvent *e);

#endif /* GUI_ENGINE_GUI_H */

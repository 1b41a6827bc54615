/** @file scenedit_gui.h The scenario editor's tool windows: land generation, towns and industries. */
#ifndef WINDOW_SCENEDIT_GUI_H
#define WINDOW_SCENEDIT_GUI_H

#include "core/map.h"

struct GuiWindow;
struct GuiEvent;
struct WindowTemplate;

/** The brush of the raise and lower tools, 1-8 tiles a side. */
extern uint8 _terraform_size;
/** The size of the next founded town: 1 small, 2 medium, 3 large. */
extern uint8 _town_size;
/** Raised while the editor places towns or industries, or raises and lowers a large area. */
extern bool _bulk_generation;

extern const WindowTemplate _land_gen_template;
extern const WindowTemplate _town_gen_template;
extern const WindowTemplate _industry_placer_templates[4];

void OpenScenEditLandGenWindow();
void OpenScenEditTownGenWindow();
/** The industry placement window of the climate. */
void OpenScenEditIndustryWindow();
void ScenEditLandGenWndProc(GuiWindow *w, GuiEvent *e);
void ScenEditTownGenWndProc(GuiWindow *w, GuiEvent *e);
void ScenEditIndustryWndProc(GuiWindow *w, GuiEvent *e);

/** Raises (or lowers) the brush's lowest (highest) tiles one step; a brush of 1 reshapes the tile's north corner. */
void CommonRaiseLowerBigLand(TileIndex tile, bool raise);
void PlaceTransmitter(TileIndex tile);
void PlaceLighthouse(TileIndex tile);
void FoundTownAtTile(TileIndex tile);
/** Completion of a founded town: its sound, and the tool ends. */
void AfterFoundTown(bool success, TileIndex tile, uint32 p1, uint32 p2);
/** The industry type of an industry window's button in the climate, 0xFF for none. */
uint ScenEditIndustryType(uint climate, uint button);

#endif /* WINDOW_SCENEDIT_GUI_H */

/** @file genworld_gui.h The world-generation windows. */
#ifndef GUI_GENWORLD_GUI_H
#define GUI_GENWORLD_GUI_H

#include "core/stdafx.h"

/** Set by the create-scenario window's random-land and heightmap buttons: the next generation is for the editor. */
extern uint8 _generate_for_editor;
/** The chosen heightmap's size in pixels and its title. */
extern uint32 _heightmap_width, _heightmap_height;
extern char _heightmap_title[64];
/** The text of the world-generation window's seed box. */
extern char _genworld_seed_text[11];

/** Applies the new-game settings and requests the generation: mode 0 random map, 1 heightmap, 2 flat map (editor). */
void StartGeneratingLandscape(uint mode);
/** The mode switch that starts a generation of the landscape mode (0-2), in or outside the editor. */
uint ModeSwitchForLandscape(uint mode, bool editor);
/** Whether a picture of the size suits the map sides (log2), scaled along the axes the rotation gives it. */
bool HeightmapSuitsMap(uint32 width, uint32 height, uint map_x, uint map_y, uint rotation);
/** The seed a text of the seed box stands for: decimal, at most the largest seed that is not the random marker. */
uint32 ParseSeedText(const char *text);
/** A typed decimal number for a value box; a non-number reads as 0 (the caller clamps). */
int64 ParseClampedNumber(const char *text);

#endif /* GUI_GENWORLD_GUI_H */

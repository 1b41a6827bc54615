/** @file texteff.h Floating texts, the message overlay and animated tiles. */
#ifndef WINDOW_TEXTEFF_H
#define WINDOW_TEXTEFF_H

#include "core/date.h"
#include "core/map.h"
#include "core/stdafx.h"
#include "strings/strings.h"

#include <array>

struct ViewportDrawer;

/** A cost or income rising above the map; string 0xFFFF marks a free slot. */
struct FloatingText {
	uint16 string;
	int32 left, top, right, bottom; ///< virtual coordinates of the text box
	uint16 time_left;
	uint32 params[2]; ///< parameters 0 and 4 when it was made
};
static constexpr uint NUM_FLOATING_TEXTS = 30;
extern std::array<FloatingText, NUM_FLOATING_TEXTS> _floating_texts;

/** A line of the message overlay; an empty text is an unused line. */
struct OverlayMessage {
	char text[150];
	uint16 colour;
	DayNumber end_date;
};
static constexpr uint NUM_OVERLAY_LINES = 10;
static constexpr int OVERLAY_AREA_WIDTH = 500;
static constexpr int OVERLAY_AREA_HEIGHT = 150;
extern OverlayMessage _overlay_messages[NUM_OVERLAY_LINES];
extern uint8 _overlay_dirty;
extern uint8 _overlay_drawn;

static constexpr uint NUM_ANIMATED_TILES = 256;
/** Tiles whose animation steps every tick, from the start up to the first 0. */
extern TileIndex _tile_animation_list[NUM_ANIMATED_TILES];

void AddFloatingText(uint16 string, int x, int y, uint16 duration);
void AdvanceFloatingTexts();
void DrawFloatingTexts(ViewportDrawer *vd);
void ResetFloatingTexts();

/** Adds the formatted text (a string id, taken as a whole word so that the parameters after it are read safely) as
 * overlay lines in the colour (bit 8 set, else the usual white) for some days. */
void AddOverlayMessage(uint16 colour, uint days, uint32 format, ...);
void ExpireOverlayMessages();
void DrawOverlayMessages();
void UndrawOverlayMessages();
void ResetOverlayMessages();

bool RegisterAnimatedTile(TileIndex tile);
void UnregisterAnimatedTile(TileIndex tile);
void AnimateRegisteredTiles();
void ClearAnimatedTileList();
/** After a load: drops entries that are not tiles of the map and closes up the list. */
void ValidateAnimatedTileList();

#endif /* WINDOW_TEXTEFF_H */

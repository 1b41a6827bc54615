/** @file bridge_gui.h The bridge chooser: which bridge types fit a dragged span, at what price. */
#ifndef GUI_BRIDGE_GUI_H
#define GUI_BRIDGE_GUI_H

#include "core/map.h"
#include "world/bridge.h"

struct GuiWindow;
struct GuiEvent;

/** The bridge types the open chooser offers for its span. */
struct BridgeChoiceList {
	uint8 count;
	TileIndex start, end;
	uint32 word; ///< the rail type for rail bridges, 0x80 for road bridges
	uint8 types[NUM_BRIDGES];
	int32 prices[NUM_BRIDGES];
};
extern BridgeChoiceList _bridge_choices;

/** Offers the bridge types that fit the span from start to end (the word as in BridgeChoiceList). */
void OpenBridgeChooser(TileIndex start, TileIndex end, uint32 word);
/** Builds the bridge type at a position of the offered list; positions beyond the list do nothing. */
void BuildChosenBridge(uint position);
void PlaySound37OnSuccess(bool success, TileIndex tile, uint32 p1, uint32 p2);
void BridgeChooserWndProc(GuiWindow *w, GuiEvent *e);

#endif /* GUI_BRIDGE_GUI_H */

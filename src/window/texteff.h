/** @file texteff.h Floating texts, the message overlay and animated tiles. */
#ifndef WINDOW_TEXTEFF_H
#define WINDOW_TEXTEFF_H

#include "core/stdafx.h"

struct ViewportDrawer;

// Stand-in: floating texts queue their labels on the drawing call in progress.
void DrawFloatingTexts(ViewportDrawer *vd);
void DrawOverlayMessages();
void UndrawOverlayMessages();
void AdvanceFloatingTexts();
void AnimateRegisteredTiles();

// Stand-in: the text effects module will own these.
void ExpireOverlayMessages();
void ResetOverlayMessages();
void ResetFloatingTexts();
void ClearAnimatedTileList();

/** The last request for a floating text and how many there were (the floating texts are not built yet). */
struct FloatingTextRecord {
	uint count;
	uint16 string;
	int x, y;
	uint16 duration;
	uint32 param0;
};
extern FloatingTextRecord _floating_text_record;
// Stand-in: a text that rises from the virtual point (x, y) for a while, with parameters 0 and 4 as they are now; only recorded.
void AddFloatingText(uint16 string, int x, int y, uint16 duration);

#endif /* WINDOW_TEXTEFF_H */

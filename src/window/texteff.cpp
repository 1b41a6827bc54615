/** @file texteff.cpp Floating texts, the message overlay and animated tiles. */
#include "window/texteff.h"

#include "strings/strings.h"

// Stand-in: the real ones draw and take off the message overlay at the bottom of the screen.
void DrawOverlayMessages() {}
void UndrawOverlayMessages() {}
// Stand-in: floating texts queue their labels on the drawing call in progress; there are none yet.
void DrawFloatingTexts(ViewportDrawer *) {}
// Stand-in: moves the floating texts up and expires them.
void AdvanceFloatingTexts() {}
// Stand-in: steps the animation of every registered tile.
void AnimateRegisteredTiles() {}

// Stand-in: there are no texts or animated tiles to age or clear yet.
void ExpireOverlayMessages() {}
void ResetOverlayMessages() {}
void ResetFloatingTexts() {}
void ClearAnimatedTileList() {}

// Stand-in: the floating texts are not built yet; the request is recorded.
FloatingTextRecord _floating_text_record;
void AddFloatingText(uint16 string, int x, int y, uint16 duration)
{
	_floating_text_record.count++;
	_floating_text_record.string = string;
	_floating_text_record.x = x;
	_floating_text_record.y = y;
	_floating_text_record.duration = duration;
	_floating_text_record.param0 = GetDParam(0);
}

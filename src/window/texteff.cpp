/** @file texteff.cpp Floating texts, the message overlay and animated tiles. */
#include "window/texteff.h"

// Stand-in: the real ones draw and take off the message overlay at the bottom of the screen.
void DrawOverlayMessages() {}
void UndrawOverlayMessages() {}
// Stand-in: moves the floating texts up and expires them.
void AdvanceFloatingTexts() {}
// Stand-in: steps the animation of every registered tile.
void AnimateRegisteredTiles() {}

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

#endif /* WINDOW_TEXTEFF_H */

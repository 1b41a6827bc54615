/** @file texteff.h Floating texts, the message overlay and animated tiles. */
#ifndef WINDOW_TEXTEFF_H
#define WINDOW_TEXTEFF_H

#include "core/stdafx.h"

void DrawOverlayMessages();
void UndrawOverlayMessages();
void AdvanceFloatingTexts();
void AnimateRegisteredTiles();

#endif /* WINDOW_TEXTEFF_H */

/** @file gui.cpp Services of the game windows. */
#include "gui/gui.h"
#include "gui/industry_gui.h"
#include "gui/signs_gui.h"

#include "core/command.h"
#include "core/game_frame.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gui/town_gui.h"
#include "window/widget.h"
#include "core/player.h"
#include "gfx/text.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "window/misc_gui.h"
#include "window/news.h"
#include "window/window.h"

/** The directories' and the sign list's sorted lists. */
void ClearDirectorySortBuffers()
{
	ClearTownDirectorySortList();
	ClearIndustrySortBuffer();
	ClearSignDirectoryList();
}
void FreeDirectorySortBuffers()
{
	FreeTownDirectorySortList();
	FreeIndustrySortBuffer();
	FreeSignDirectoryList();
}

void ShowRenameQuery(const GuiWindow *w, uint32 index, uint16 current, uint16 caption, uint max_width)
{
	// Parameter 0 has to be in place before the call below, because the string `current` takes its
	// index from it.
	SetDParam(0, index);
	ShowQueryString(current, caption, 31, max_width, w->window_class, w->window_number, 0);
}

void SendTypedName(const char *text, uint32 index, uint32 command_word)
{
	if (text == nullptr || text[0] == '\0') return;
	// DoCommandP has no argument for the text, so the name travels in this global and must be set
	// before the call.
	_pending_command_text = text;
	DoCommandP(0, index, 0, nullptr, command_word);
}

void DrawCompanyIcon(uint8 company, int x, int y)
{
	// A slot without a valid company falls back to colour 0; the mask keeps the ramp number within
	// 0-15.
	const uint colour = IsValidPlayer(company) ? _company_colours[company] & 15 : 0;
	// The recolour palette sits in the bits above the sprite number: colour 5 gives
	// PALETTE_RECOLOUR_START + 5, shifted up.
	DrawImage(SPR_COMPANY_ICON | SPRITE_RECOLOUR_FLAG | ((PALETTE_RECOLOUR_START + colour) << SPRITE_REMAP_SHIFT), x, y);
}

void DrawLeftRightButtons(int x, int y, uint colour, uint pressed, bool left_clickable, bool right_clickable)
{
	DrawBevelBox(x, y + 1, x + 9, y + 10, colour, pressed == 1 ? 0x20 : 0);
	DrawBevelBox(x + 10, y + 1, x + 19, y + 10, colour, pressed == 2 ? 0x20 : 0);
	// The comparison adds 1 when pressed, so the arrow moves from x + 2 to x + 3 and one pixel
	// down with its lowered button.
	DrawImage(SPR_ARROW_LEFT, x + 2 + (pressed == 1), y + 2 + (pressed == 1));
	DrawImage(SPR_ARROW_RIGHT, x + 12 + (pressed == 2), y + 2 + (pressed == 2));
	const uint32 shade = SPRITE_TRANSPARENT_FLAG | _colour_ramps[colour & 15][2];
	// Drawn after the arrows so that the shade covers them; x + 1 to x + 8 leaves the one-pixel
	// bevel edge clear.
	if (!left_clickable) GfxFillRect(x + 1, y + 2, x + 8, y + 9, shade);
	if (!right_clickable) GfxFillRect(x + 11, y + 2, x + 18, y + 9, shade);
}

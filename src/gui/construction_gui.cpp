/** @file construction_gui.cpp What the construction toolbars and their pickers share. */
#include "gui/construction_gui.h"

#include "core/player.h"
#include "core/settings.h"
#include "gui/rail_gui.h"
#include "gui/terraform_gui.h"
#include "sound/sound.h"
#include "window/misc_windows.h"
#include "window/placement.h"
#include "window/toolbar_gui.h"
#include "window/window.h"
#include "world/tunnelbridge.h"

// Only sets a flag, and does nothing if no such window is open. The picker closes itself in
// HandlePickerLifetime on its next frame event, and the flag then keeps that closing from
// cancelling the placement in progress.
void RequestPickerClose(uint8 cls)
{
	if (GuiWindow *p = LookupWindow(cls, 0); p != nullptr) WindowData<PickerData>(p).close_request = 1;
}

void HandlePickerLifetime(GuiWindow *w, const GuiEvent *e)
{
	const PickerData &d = WindowData<PickerData>(w);
	if (e->kind == WEV_EVERY_FRAME) {
		if (d.close_request) {
			CloseWindow(w);
		} else {
			RedrawOnSelectionChange(w);
		}
	} else if (e->kind == WEV_CLOSING && !d.close_request) {
		// Reached only when the picker closes without a request, so the tool it served is dropped
		// with it.
		CancelPlacement();
	}
}

void AfterConstructTunnel(bool success, TileIndex tile, uint32, uint32)
{
	if (success) {
		PlaySoundAtTile(SND_CONSTRUCTION, tile);
		CancelPlacement();
	} else {
		// On failure placement stays active, so another tile can be tried; the marker goes to the
		// tunnel's far end.
		SetErrorMarkerTile(_build_tunnel_endtile);
	}
}

void ToolbarButton_Landscaping(GuiWindow *)
{
	OpenLandscapingToolbar();
}

void HandleToolbarPlacement(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawWindowWidgets(w);
		break;
	case WEV_PLACE_AT_TILE:
		if (_placement_click_proc != nullptr) _placement_click_proc(e->tile);
		break;
	case WEV_PLACE_DRAGGING:
		// Only the low four bits of the select method are passed on.
		VpSelectTilesWithMethod(e->x, e->y, _placement.select_method & 0x0F);
		break;
	default:
		break;
	}
}

// The "off" button must sit directly before the "on" button, as the flag is added to its index.
void LowerCatchmentButton(GuiWindow *w, int off_widget)
{
	SetWidgetLowered(w, off_widget + (_catchment_highlight ? 1 : 0), true);
}

void ChooseCatchmentHighlight(GuiWindow *w, int widget, int off_widget)
{
	_catchment_highlight = (uint8)(widget - off_widget);
	SetWidgetLowered(w, off_widget, _catchment_highlight == 0);
	SetWidgetLowered(w, off_widget + 1, _catchment_highlight != 0);
}

// Returns false and leaves the selection alone when highlighting is off. A radius of 4 passes
// offsets of -4 and sizes of 8.
bool HighlightCatchment(int radius)
{
	if (!_catchment_highlight) return false;
	SetSelectionOuterArea(-radius, -radius, 2 * radius, 2 * radius);
	return true;
}

void ChoosePickerButton(GuiWindow *w, int widget, int first, uint8 *choice)
{
	// Raise the old button before the choice is overwritten. With first 3, choice 1 and widget 5,
	// this raises 4, stores 2 and lowers 5; clicking the current button leaves it lowered.
	SetWidgetLowered(w, first + *choice, false);
	*choice = (uint8)(widget - first);
	SetWidgetLowered(w, widget, true);
}

/** Where the depot pickers draw the depot of each facing. */
static constexpr int _depot_preview_pos[4][2] = {{70, 17}, {70, 69}, {2, 69}, {2, 17}};

// Widgets 3 to 6 stand for facings 0 to 3. The window's data must be PickerData, since other
// events go to HandlePickerLifetime.
void HandleDepotPicker(GuiWindow *w, GuiEvent *e, DiagDirection *facing, void (*draw)(int x, int y, DiagDirection dir))
{
	switch (e->kind) {
	case WEV_OPENED:
		SetWidgetLowered(w, 3 + *facing, true);
		break;
	case WEV_REDRAW:
		DrawWindowWidgets(w);
		for (uint dir = 0; dir < 4; dir++)
			draw(_depot_preview_pos[dir][0], _depot_preview_pos[dir][1], (DiagDirection)dir);
		break;
	case WEV_CLICK:
		if (e->widget >= 3 && e->widget <= 6) {
			ChoosePickerButton(w, e->widget, 3, facing);
			PlaySoundEffect(SND_CLICK);
			MarkWindowDirty(w);
		}
		break;
	default:
		HandlePickerLifetime(w, e);
		break;
	}
}

GuiWindow *OpenConstructionToolbar(const WindowTemplate *tpl)
{
	// Callers must cope with a null result.
	if (!IsValidPlayer(_acting_player)) return nullptr;
	CloseWindowClass(WCLS_BUILD_TOOLBAR);
	GuiWindow *w = OpenWindowFromTemplate(tpl);
	/* Under a narrow main toolbar the right-aligned toolbar would start off the screen. */
	if (w->left < 0) w->left = 0;
	if (_patch_settings.link_terraform_toolbar) OpenLandscapingToolbar();
	return w;
}

void CloseLinkedLandscapingToolbar()
{
	if (_patch_settings.link_terraform_toolbar) CloseWindowByKey(WCLS_LANDSCAPING, 0);
}

/** @file construction_gui.cpp What the construction toolbars and their pickers share. */
#include "gui/construction_gui.h"

#include "core/player.h"
#include "core/settings.h"
#include "gui/rail_gui.h"
#include "gui/terraform_gui.h"
#include "window/misc_windows.h"
#include "window/placement.h"
#include "window/window.h"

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
		CancelPlacement();
	}
}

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

bool HighlightCatchment(int radius)
{
	if (!_catchment_highlight) return false;
	SetSelectionOuterArea(-radius, -radius, 2 * radius, 2 * radius);
	return true;
}

GuiWindow *OpenConstructionToolbar(const WindowTemplate *tpl)
{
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

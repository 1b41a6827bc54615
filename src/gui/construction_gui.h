/** @file construction_gui.h What the construction toolbars and their pickers share. */
#ifndef GUI_CONSTRUCTION_GUI_H
#define GUI_CONSTRUCTION_GUI_H

#include "core/stdafx.h"

struct GuiWindow;
struct GuiEvent;
struct WindowTemplate;

/** An icon button on a construction toolbar's row of tools. */
#define TOOLBAR_BUTTON(sprite, l, r, tip)                                                                                                  \
	{                                                                                                                                      \
		GW_ICON_BUTTON, 0, TOOLBAR_COLOUR, l, r, 14, 35, sprite, tip                                                                       \
	}

/** The per-class data of a picker: the toolbar asks it to close on its next frame. */
struct PickerData {
	uint8 close_request;
};

/** Asks the open picker of the class (number 0) to close itself on its next frame. */
void RequestPickerClose(uint8 cls);

/** A picker's every-frame and closing rules: it closes once asked to, otherwise follows the selection; closed by the
 * player it cancels the placement. Other events are left alone. */
void HandlePickerLifetime(GuiWindow *w, const GuiEvent *e);

/** The station pickers' coverage buttons: "off" at off_widget, "on" right after it; the choice is _catchment_highlight. */
void LowerCatchmentButton(GuiWindow *w, int off_widget);
/** Switches the highlight to the clicked one of the two coverage buttons. */
void ChooseCatchmentHighlight(GuiWindow *w, int widget, int off_widget);
/** With the highlight on, the selection takes in the catchment of the radius around the piece; false with it off. */
bool HighlightCatchment(int radius);

/** Replaces any build toolbar by the one of the template, kept on the screen, with the landscaping toolbar beside it
 * when the two are linked. Returns nullptr (opening nothing) without a valid acting player. */
GuiWindow *OpenConstructionToolbar(const WindowTemplate *tpl);
/** A closing build toolbar takes a linked landscaping toolbar with it. */
void CloseLinkedLandscapingToolbar();

#endif /* GUI_CONSTRUCTION_GUI_H */

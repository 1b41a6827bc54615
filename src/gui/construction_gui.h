/** @file construction_gui.h What the construction toolbars and their pickers share. */
#ifndef GUI_CONSTRUCTION_GUI_H
#define GUI_CONSTRUCTION_GUI_H

#include "core/command.h"
#include "core/stdafx.h"
#include "window/window.h"
#include "world/track.h"

/** An icon button on a construction toolbar's row of tools. */
#define TOOLBAR_BUTTON(sprite, l, r, tip)                                                                                                  \
	{                                                                                                                                      \
		GW_ICON_BUTTON, 0, TOOLBAR_COLOUR, l, r, 14, 35, sprite, tip                                                                       \
	}

/** The four facing buttons (widgets 3-6, north-east first, clockwise) of a 140-pixel wide picker. */
#define FACING_PICKER_PANELS(tip)                                                                                                          \
	{GW_PLAIN_PANEL, 0, 14, 71, 136, 17, 66, 0, tip}, {GW_PLAIN_PANEL, 0, 14, 71, 136, 69, 118, 0, tip},                                   \
	    {GW_PLAIN_PANEL, 0, 14, 3, 68, 69, 118, 0, tip},                                                                                   \
	{                                                                                                                                      \
		GW_PLAIN_PANEL, 0, 14, 3, 68, 17, 66, 0, tip                                                                                       \
	}

/** The widgets of the rail and road depot pickers: the title bar and the four facing buttons. */
#define DEPOT_PICKER_WIDGETS(caption, tip)                                                                                                 \
	{GW_CLOSE_BUTTON, 0, TOOLBAR_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                             \
	    {GW_TITLE_BAR, 0, TOOLBAR_COLOUR, 11, 139, 0, 13, caption, STR_01AC_DRAG_TO_MOVE_THE},                                             \
	    {GW_PLAIN_PANEL, 0, TOOLBAR_COLOUR, 0, 139, 14, 121, 0, 0}, FACING_PICKER_PANELS(tip),                                             \
	{                                                                                                                                      \
		GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0                                                                                                \
	}

/** The window of a rail or road depot picker, beside the build toolbar. */
constexpr WindowTemplate DepotPickerTemplate(const GuiWidget *widgets, WindowProc *proc)
{
	return {-1, 0, 140, 122, WCLS_DEPOT_PICKER, WCLS_BUILD_TOOLBAR, WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS, widgets, proc};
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

/** A rail or road tunnel built: its sound and the end of the placement; refused, the far end the tunnel would have
 * had is marked. */
void AfterConstructTunnel(bool success, TileIndex tile, uint32 p1, uint32 p2);

/** The construction toolbars' last button: the landscaping toolbar beside them. */
void ToolbarButton_Landscaping(GuiWindow *w);

/** What the construction and landscaping toolbars do alike: draw, and hand their placement's clicks to the chosen
 * tool and its drags to the selection. Other events are left alone. */
void HandleToolbarPlacement(GuiWindow *w, GuiEvent *e);

/** The station pickers' coverage buttons: "off" at off_widget, "on" right after it; the choice is _catchment_highlight. */
void LowerCatchmentButton(GuiWindow *w, int off_widget);
/** Switches the highlight to the clicked one of the two coverage buttons. */
void ChooseCatchmentHighlight(GuiWindow *w, int widget, int off_widget);
/** With the highlight on, the selection takes in the catchment of the radius around the piece; false with it off. */
bool HighlightCatchment(int radius);

/** A row of picker buttons from widget first, one lowered for *choice: the old one rises, the clicked one is lowered
 * and becomes the choice. */
void ChoosePickerButton(GuiWindow *w, int widget, int first, uint8 *choice);
/** A rail or road depot picker's events: the facing buttons choose *facing; the drawer shows the depot of each facing
 * on its button. */
void HandleDepotPicker(GuiWindow *w, GuiEvent *e, DiagDirection *facing, void (*draw)(int x, int y, DiagDirection dir));

/** Replaces any build toolbar by the one of the template, kept on the screen, with the landscaping toolbar beside it
 * when the two are linked. Returns nullptr (opening nothing) without a valid acting player. */
GuiWindow *OpenConstructionToolbar(const WindowTemplate *tpl);
/** A closing build toolbar takes a linked landscaping toolbar with it. */
void CloseLinkedLandscapingToolbar();

#endif /* GUI_CONSTRUCTION_GUI_H */

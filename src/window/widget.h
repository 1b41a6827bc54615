/** @file widget.h Widgets, scrollbars and drop-down lists. */
#ifndef WINDOW_WIDGET_H
#define WINDOW_WIDGET_H

#include "core/stdafx.h"
#include "strings/strings.h"

struct GuiWindow;

/** Widget types: the low 5 bits of a widget's type byte. */
enum WidgetType : uint8 {
	GW_NONE = 0,
	GW_PLAIN_PANEL = 1,
	GW_SUNKEN_TEXT = 2,
	GW_ICON_BUTTON = 3,
	GW_ICON_BUTTON_TOGGLE = 4,
	GW_TEXT_BUTTON = 5,
	GW_TEXT_BUTTON_TOGGLE = 6,
	GW_TEXT_LABEL = 7,
	GW_GRID = 8,
	GW_VSCROLL = 9,
	GW_GROUP_BOX = 10,
	GW_TITLE_BAR = 11,
	GW_HSCROLL = 12,
	GW_PIN_BOX = 13,
	GW_VSCROLL_SECOND = 14,
	GW_SIZE_GRIP = 15,
	GW_CLOSE_BUTTON = 16,
	GW_LIST_END = 17,

	GW_TYPE_MASK = 0x1F,
	GW_PUSH_FLAG = 0x20, ///< a click lowers the widget briefly (types 1, 3 and 5)
};

/** Display flags of a widget. */
enum WidgetFlags : uint8 {
	GWF_MOVE_LEFT = 0x01,
	GWF_MOVE_RIGHT = 0x02,
	GWF_MOVE_TOP = 0x04,
	GWF_MOVE_BOTTOM = 0x08,
	GWF_DISABLED = 0x10,
	GWF_HIDDEN = 0x20,
	GWF_LOWERED = 0x40,
};

/** One element of a window's face; arrays end with a GW_LIST_END widget. */
struct GuiWidget {
	uint8 type;                      ///< WidgetType, possibly with GW_PUSH_FLAG
	uint8 display_flags;             ///< GWF_ bits
	uint8 colour;                    ///< colour ramp 0-15
	uint16 left, right, top, bottom; ///< window-relative, inclusive
	uint16 data;                     ///< string, sprite, or grid columns (low byte) and rows (high byte)
	uint16 tooltip;                  ///< string shown on a right click, 0 none
};

/** What one scrollbar of a window shows. */
struct ScrollState {
	uint16 count;   ///< items
	uint16 visible; ///< items that fit
	uint16 first;   ///< first visible item, 0 .. max(0, count - visible)
};

/** The 16 colour ramps of 8 palette indices each, filled at interface start-up. */
extern uint8 _colour_ramps[16][8];

/** Thumb drag state, set by a click on a scrollbar's track. */
extern int32 _scrollbar_thumb_offset;
extern int32 _scrollbar_track_length;

void DrawWindowWidgets(const GuiWindow *w);
/** The 3-D box of framed widgets: flags 0x01 shading only, 0x10 no face, 0x20 lowered, 0x40 normal face although lowered. */
void DrawBevelBox(int left, int top, int right, int bottom, uint ramp, uint flags);
/** The last widget in array order containing the window-relative point (never empty slots, group boxes or hidden ones), or -1. */
int WidgetAtPoint(const GuiWindow *w, int x, int y);

struct ScrollThumb {
	int start, end;
};
ScrollThumb ComputeScrollThumb(const ScrollState *state, int start, int end);
void ClickScrollbar(GuiWindow *w, const GuiWidget *wi, int x, int y);
void SetVerticalScrollItems(GuiWindow *w, uint count);
void SetSecondScrollItems(GuiWindow *w, uint count);
void SetHorizontalScrollItems(GuiWindow *w, uint count);

void CopyWidgetsToWindow(GuiWindow *w, const GuiWidget *widgets);
void ResizeWindowBy(GuiWindow *w, int dx, int dy);
void MarkWidgetDirty(const GuiWindow *w, uint index);
void PressWidgetButton(GuiWindow *w, uint index);
void UnpressAllWidgets(GuiWindow *w);

/** Set or clear one display flag on each listed widget; the list ends with -1. */
void SetWidgetListHidden(GuiWindow *w, bool hide, int index, ...);
void SetWidgetListDisabled(GuiWindow *w, bool disable, int index, ...);
void SetWidgetListLowered(GuiWindow *w, bool lower, int index, ...);
bool IsWidgetHidden(const GuiWindow *w, uint index);
bool IsWidgetDisabled(const GuiWindow *w, uint index);
bool IsWidgetLowered(const GuiWindow *w, uint index);
void SetWidgetHidden(GuiWindow *w, uint index, bool hide);
void SetWidgetDisabled(GuiWindow *w, uint index, bool disable);
void SetWidgetLowered(GuiWindow *w, uint index, bool lower);

/**
 * Opens the drop-down list of a combo button.
 * @param strings Item strings, ended by 0xFFFF; 0 is a separator.
 * @param disabled_mask Bit i disables item i (items 0-31; later items are always enabled).
 * @param hidden_mask Bit i hides item i (items 0-31; later items are always shown).
 */
void OpenDropDownList(GuiWindow *w, const StringId *strings, int selected, uint button, uint32 disabled_mask, uint32 hidden_mask);
/** The item of the open list under the cursor, or -1. */
int DropDownRowAtCursor(const GuiWindow *list);

#endif /* WINDOW_WIDGET_H */

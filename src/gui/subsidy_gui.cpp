/** @file subsidy_gui.cpp The subsidy window: the offers and the awards, and a click to either end of one. */
#include "gui/subsidy_gui.h"

#include "core/date.h"
#include "core/player.h"
#include "economy/industry.h"
#include "economy/subsidy.h"
#include "economy/town.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/station.h"

// Shows the subsidies still on offer and, below them, those already awarded, and turns a click on
// a line into a jump of the main view. Drawing and hit testing walk _subsidy_table separately, in
// the same slot order and with the same line heights, so a change to the layout has to be made in
// both. A click passes from the window procedure through SubsidyAtPanelY, which finds the slot, to
// ScrollToSubsidy, which moves the view.
enum SubsidyWidget : uint {
	SLW_PANEL = 3,
};

static constexpr int SUBSIDY_FIRST_LINE = 25;
static constexpr int SUBSIDY_LINE_HEIGHT = 10;
/** The heading of the awards takes a pixel more than a line. */
static constexpr int SUBSIDY_HEADING_HEIGHT = 11;

static void SubsidyListWndProc(GuiWindow *w, GuiEvent *e);

static const GuiWidget _subsidy_list_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 13, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, 13, 11, 617, 0, 13, STR_2027_SUBSIDIES, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, 0, 13, 618, 629, 0, 13, 0, STR_01AD_KEEP_THIS_WINDOW_OPEN},
    {GW_PLAIN_PANEL, 0, 13, 0, 629, 14, 126, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static const WindowTemplate _subsidy_list_template = {
    -1,
    -1,
    630,
    127,
    WCLS_SUBSIDY_LIST,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_PIN_BOX,
    _subsidy_list_widgets,
    SubsidyListWndProc,
};

// Walks down the panel as the drawing does, taking each line's height off y until the rest fits
// inside a line. With no offers, "None" covers y 25 to 34 and the heading 35 to 45, so y 46 leaves
// 0 and hits the first award.
int SubsidyAtPanelY(int y)
{
	y -= SUBSIDY_FIRST_LINE;
	if (y < 0) return -1;
	bool any_offer = false;
	for (uint i = 0; i < NUM_SUBSIDIES; i++) {
		const SubsidyRecord &s = _subsidy_table[i];
		if (s.cargo == SUBSIDY_FREE || IsSubsidyAwarded(s)) continue;
		any_offer = true;
		if (y < SUBSIDY_LINE_HEIGHT) return (int)i;
		y -= SUBSIDY_LINE_HEIGHT;
	}
	// The "None" line takes up a row too but belongs to no slot.
	if (!any_offer) y -= SUBSIDY_LINE_HEIGHT;
	y -= SUBSIDY_HEADING_HEIGHT;
	if (y < 0) return -1;
	for (uint i = 0; i < NUM_SUBSIDIES; i++) {
		const SubsidyRecord &s = _subsidy_table[i];
		if (s.cargo == SUBSIDY_FREE || !IsSubsidyAwarded(s)) continue;
		if (y < SUBSIDY_LINE_HEIGHT) return (int)i;
		y -= SUBSIDY_LINE_HEIGHT;
	}
	return -1;
}

/** The main view goes to the subsidy's source, or to its destination when it shows the source already. */
static void ScrollToSubsidy(const SubsidyRecord &s)
{
	// Only the two returned tiles matter here; the text parameters are set as a side effect. A
	// tile of 0 means there is nowhere to go.
	auto [from, to] = PrepareSubsidyTextParams(s, 1);
	if (from != 0 && CentreMainViewOnTile(from)) return;
	if (to != 0) CentreMainViewOnTile(to);
}

/** One line per subsidy of the kind, with its deadline after it; "None" without any. The y after the last line. */
static int DrawSubsidyLines(int y, bool awarded, DayNumber last_of_month)
{
	bool any = false;
	for (const SubsidyRecord &s : _subsidy_table) {
		if (s.cargo == SUBSIDY_FREE || IsSubsidyAwarded(s) != awarded) continue;
		PrepareSubsidyTextParams(s, 1);
		if (awarded) {
			const Station *to = GetStation(s.to);
			const PlayerRecord *p = to != nullptr && IsValidPlayer(to->owner) ? GetPlayer(to->owner) : nullptr;
			// Parameters 3 and 4 name the company that owns the destination station. A missing
			// station or an invalid owner gets an empty-name string instead.
			SetDParam(3, p != nullptr ? p->name_string : STR_0006_NAME_OF_A_VOID);
			SetDParam(4, p != nullptr ? p->name_number : 0);
		}
		int x = DrawText(3, y, awarded ? STR_202D_FROM_TO : STR_2029_FROM_TO, 0);
		// Each step of age takes 32 days off the deadline. An offer of age 3 shows last_of_month +
		// 384 - 96, which is 288 days after it; an award of that age shows 672 days after it.
		SetDParam(0, (uint32)(last_of_month + (awarded ? 768 : 384) - 32 * s.age));
		DrawText(x, y, awarded ? STR_202E_UNTIL : STR_202A_OFFER_ENDS, 0);
		y += SUBSIDY_LINE_HEIGHT;
		any = true;
	}
	if (!any) {
		DrawText(3, y, STR_202B_NONE, 0);
		y += SUBSIDY_LINE_HEIGHT;
	}
	return y;
}

static void DrawSubsidyList(GuiWindow *w)
{
	DrawWindowWidgets(w);
	DateParts today;
	SplitDate(_today, &today);
	// Taking off the day of the month gives a base that stays the same all month, so the deadlines
	// shown don't move from day to day.
	const DayNumber last_of_month = _today - today.day;
	DrawText(1, 15, STR_2028_SUBSIDIES_ON_OFFER_FOR, 0);
	int y = DrawSubsidyLines(SUBSIDY_FIRST_LINE, false, last_of_month);
	DrawText(1, y + 1, STR_202C_SERVICES_ALREADY_SUBSIDISED, 0);
	DrawSubsidyLines(y + SUBSIDY_HEADING_HEIGHT, true, last_of_month);
}

static void SubsidyListWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawSubsidyList(w);
		break;
	case WEV_CLICK:
		if (e->widget == SLW_PANEL) {
			int slot = SubsidyAtPanelY(e->y);
			if (slot >= 0) ScrollToSubsidy(_subsidy_table[slot]);
		}
		break;
	default:
		break;
	}
}

void OpenSubsidyOverview()
{
	OpenWindowOnce(&_subsidy_list_template, 0);
}

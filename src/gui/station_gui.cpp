/** @file station_gui.cpp The station list of a company (filtered by facility and waiting cargo, sorted four ways) and
 * the view of one station (waiting cargo, acceptance or ratings, rename, its vehicle lists). */
#include "gui/station_gui.h"

#include "core/cargo_table.h"
#include "core/command.h"
#include "core/player.h"
#include "economy/economy.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "gui/vehicle_gui.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "vehicle/vehicle_cmd.h"
#include "window/input.h"
#include "window/misc_gui.h"
#include "window/misc_windows.h"
#include "window/viewport.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/station.h"

#include <cstdlib>
#include <cstring>

// Gathers a company's stations into an array held by the list window, sorts it and draws it row by
// row, and shows a single station in a second window with two heights. Clicks, ticks and outside
// calls set flags in the list window; the next redraw rebuilds first, then sorts, then draws. The
// filters and the last chosen sort order are globals, so a newly opened list starts with them. The
// sort passes its direction and a cached name through file statics, because qsort hands its
// comparators nothing but two elements. The station view keeps no data of its own: it looks its
// station up by window number, and its height tells which form is showing.
static constexpr uint8 ALL_FACILITIES = 0x1F;
// Thirteen bits: 0-11 are the cargo slots and bit 12 stands for stations where nothing waits.
static constexpr uint16 ALL_CARGO = 0x1FFF;
static constexpr uint NOTHING_WAITING_BIT = 12;

uint8 _station_list_facility_filter = ALL_FACILITIES;
uint16 _station_list_cargo_filter = ALL_CARGO;
StationListSort _station_list_sort;

// The low 12 bits of the cargo word are the amount, 0-4095. The mask is needed because the same
// word carries the acceptance flag in bit 15.
static uint WaitingAmount(const GoodsEntry &ge)
{
	return ge.cargo_word & 0xFFF;
}

// One shared facility is enough, and so is one selected cargo among those waiting. With the cargo
// filter at 0x0003, a station holding cargoes 1 and 5 passes and one holding just cargo 5 fails.
// An empty facility filter rejects every station.
bool StationPassesListFilters(const Station *st)
{
	if ((st->parts & _station_list_facility_filter) == 0) return false;
	bool waiting = false;
	for (uint c = 0; c < NUM_STATION_CARGO; c++) {
		if (WaitingAmount(st->goods[c]) == 0) continue;
		waiting = true;
		if ((_station_list_cargo_filter >> c) & 1) return true;
	}
	// Reached when no waiting cargo was selected. The test on waiting keeps a station with
	// unselected cargo from passing as an empty one.
	return !waiting && ((_station_list_cargo_filter >> NOTHING_WAITING_BIT) & 1);
}

/* ---------------------------------------------------------------------------------------------------------------
 * Comparators of station pointers.
 * ------------------------------------------------------------------------------------------------------------- */

/** Read by every comparator during a sort. */
static bool _station_sort_descending;

/** The name of the second station compared, with the station it belongs to; emptied before every sort. */
struct StationNameCache {
	// Null forces the next name comparison to format the name afresh.
	const Station *station;
	char name[64];
};
static StationNameCache _station_name_cache;

// qsort passes pointers to the array's elements, which are station pointers themselves, hence the
// double indirection.
static const Station *StationA(const void *a)
{
	return *(const Station *const *)a;
}
// Reverses a comparison for descending order; 0 stays 0, so equal stations remain equal in both
// directions.
static int Directed(int r)
{
	return _station_sort_descending ? -r : r;
}
// Writes the station index into string parameter 0, so a parameter the caller had set there is
// lost.
static void FormatStationName(char *buffer, const char *last, const Station *st)
{
	SetDParam(0, st->index);
	GetString(buffer, STR_BA7A_STATION_NAME, last);
}

// The first name is formatted on each call. The second is kept between calls, which saves the
// formatting when successive comparisons share their second station.
static int CompareStationNames(const void *a, const void *b)
{
	char name_a[64];
	FormatStationName(name_a, lastof(name_a), StationA(a));
	StationNameCache &c = _station_name_cache;
	if (c.station != StationA(b)) {
		c.station = StationA(b);
		FormatStationName(c.name, lastof(c.name), c.station);
	}
	return Directed(strcmp(name_a, c.name));
}
// Compares the facility bits as a number, so a higher bit outweighs the lower ones together: 0x10
// sorts after 0x0F.
static int CompareStationFacilities(const void *a, const void *b)
{
	return Directed((int)StationA(a)->parts - (int)StationA(b)->parts);
}
// Prices the waiting cargo with the same 20 and 50 for each station, so that amount and cargo kind
// alone make the difference, not where the cargo came from.
static int64 WaitingValue(const Station *st)
{
	int64 sum = 0;
	for (uint c = 0; c < NUM_STATION_CARGO; c++) {
		const uint amount = WaitingAmount(st->goods[c]);
		if (amount != 0) sum += ComputeDeliveryPayment(amount, 20, 50, c);
	}
	return sum;
}
// The difference is 64 bits wide and is reduced to its sign, since a cast to int could drop the
// high bits: a difference of 2^32 would become 0 and read as equal.
static int CompareStationWaitingValue(const void *a, const void *b)
{
	const int64 d = WaitingValue(StationA(a)) - WaitingValue(StationA(b));
	return Directed(d < 0 ? -1 : d > 0 ? 1 : 0);
}
// Ratings count only for cargo that is waiting, matching the cargoes shown in the list row; a
// station with nothing waiting yields 0.
static int BestRating(const Station *st)
{
	int best = 0;
	for (uint c = 0; c < NUM_STATION_CARGO; c++) {
		if (WaitingAmount(st->goods[c]) != 0 && st->goods[c].rating > best) best = st->goods[c].rating;
	}
	return best;
}
static int CompareStationBestRating(const void *a, const void *b)
{
	return Directed(BestRating(StationA(a)) - BestRating(StationA(b)));
}

using StationComparator = int(const void *, const void *);
// Indexed by the sort criterion, as _station_sort_listing is; a new criterion needs an entry at
// the same place in both, and the checks against 4 must grow with them.
static StationComparator *const _station_list_comparators[4] = {
    CompareStationNames,
    CompareStationFacilities,
    CompareStationWaitingValue,
    CompareStationBestRating,
};
static constexpr StringId _station_sort_listing[] = {
    STR_BA5D_CRIT_NAME, STR_BA5E_CRIT_FACILITIES, STR_BA5F_CRIT_WAITING_VALUE, STR_BA60_CRIT_BEST_RATING, 0xFFFF,
};

// Sorts in place. The direction and the emptied cache must be set before qsort runs, as the
// comparators read both. A criterion of 4 or more falls back to sorting by name. qsort is not
// stable, so stations that compare equal may come out in either order.
void SortStationList(const Station **list, uint count, uint criterion, bool descending)
{
	_station_sort_descending = descending;
	/* A rename since the last sort must not leave the old name behind. */
	_station_name_cache.station = nullptr;
	if (count > 1) qsort(list, count, sizeof(*list), _station_list_comparators[criterion < 4 ? criterion : 0]);
}

/* ---------------------------------------------------------------------------------------------------------------
 * The station list.
 * ------------------------------------------------------------------------------------------------------------- */

enum StationListWidgets : uint8 {
	// The facility buttons and the cargo buttons must each stay a consecutive run, because a click
	// is turned into a filter bit by subtracting the first number of the run.
	SLW_CLOSE = 0,
	SLW_CAPTION = 1,
	SLW_PIN = 2,
	SLW_LIST = 3,
	SLW_SCROLLBAR = 4,
	SLW_GRIP = 5,
	SLW_FACILITY_FIRST = 6, ///< 6-10: rail station, lorry stop, bus stop, airport, dock
	SLW_FACILITY_LAST = 10,
	SLW_SPACER = 11,
	SLW_CARGO_FIRST = 12, ///< 12-23: the cargo slots
	SLW_CARGO_LAST = 23,
	// Follows the last cargo slot directly, so 24 - 12 gives NOTHING_WAITING_BIT and the click and
	// lowering code can treat it as one more cargo button.
	SLW_NOTHING_WAITING = 24,
	SLW_FILTER_FILLER = 25,
	SLW_ALL_FACILITIES = 26,
	SLW_ALL_CARGO = 27,
	SLW_SORT_ORDER = 28,
	SLW_SORT_CRITERION = 29,
	SLW_SORT_ARROW = 30,
	SLW_SORT_FILLER = 31,
};

// Bits of StationListState::flags. SL_DESCENDING is a lasting setting; the other two are requests
// that a redraw carries out and clears.
static constexpr uint8 SL_DESCENDING = 1;
static constexpr uint8 SL_RESORT = 2;
static constexpr uint8 SL_REBUILD = 4;
static constexpr uint16 STATION_LIST_RESORT_TICKS = 740;
static constexpr int STATION_ROW_HEIGHT = 10;
// The text of row r starts at y = 40 + 10 * r, in window coordinates.
static constexpr int STATION_FIRST_ROW_Y = 40;

struct StationListState {
	// Allocated with malloc, replaced at each rebuild and freed when the window closes. The
	// stations themselves belong to the pool, so a pointer here can outlive its station until the
	// next rebuild.
	const Station **stations; ///< owned by the window
	uint16 count;
	uint8 criterion;
	uint8 flags;
	// Game ticks left until the list asks for a rebuild; each sort sets it back to the full
	// interval.
	uint16 resort_timer;
};

// The window's data read as a station list's. Valid just for windows of class WCLS_STATION_LIST,
// which is why FlagStationLists tests the class first.
static StationListState &ListState(GuiWindow *w)
{
	return WindowData<StationListState>(w);
}

static Owner ListCompany(const GuiWindow *w)
{
	return (Owner)w->window_number;
}

// Collects matches in a temporary array as large as the pool, since their number is unknown
// beforehand, then copies them into one of the right size. The result is in pool order, so a sort
// is always requested with it.
static void RebuildStationList(GuiWindow *w)
{
	StationListState &d = ListState(w);
	const uint pool = GetStationPoolSize();
	// At least one element is asked for, because malloc(0) may return null and would look like a
	// failed allocation.
	const Station **found = (const Station **)malloc(std::max(1u, pool) * sizeof(*found));
	if (found == nullptr) error("Could not allocate memory for the station-sorting-list");
	uint n = 0;
	for (uint i = 0; i < pool; i++) {
		const Station *st = GetStation(i);
		// Validity comes first: pool slots may be unused, and their owner and cargo mean nothing
		// then.
		if (IsValidStation(st) && st->owner == ListCompany(w) && StationPassesListFilters(st)) found[n++] = st;
	}
	free((void *)d.stations);
	d.stations = (const Station **)malloc(std::max(1u, n) * sizeof(*d.stations));
	if (d.stations == nullptr) error("Could not allocate memory for the station-sorting-list");
	memcpy((void *)d.stations, (const void *)found, n * sizeof(*found));
	free((void *)found);
	// The count field has 16 bits; capping keeps a larger number from wrapping round to a small
	// one.
	d.count = (uint16)std::min<uint>(n, 0xFFFF);
	d.flags = (uint8)((d.flags & ~SL_REBUILD) | SL_RESORT);
}

// Rebuild must precede the sort test, because it raises SL_RESORT itself; one call then leaves the
// list both current and ordered. With neither flag set the array is left as it is.
static void RefreshStationList(GuiWindow *w)
{
	StationListState &d = ListState(w);
	if (d.flags & SL_REBUILD) RebuildStationList(w);
	if (d.flags & SL_RESORT) {
		SortStationList(d.stations, d.count, d.criterion, (d.flags & SL_DESCENDING) != 0);
		d.resort_timer = STATION_LIST_RESORT_TICKS;
		d.flags &= (uint8)~SL_RESORT;
	}
}

// A bar up to 16 pixels wide and 7 high, the coordinates being inclusive. From 31 units on it
// grows in width: 100 gives 105 / 36 = 2 pixels. Fewer units make a single column growing upwards:
// 12 gives a height of 2, rows y + 5 and y + 6. Amounts below 5 draw nothing.
void DrawStationCargoBar(int x, int y, uint cargo, uint amount)
{
	const uint8 colour = _cargo_colours[cargo];
	if (amount > 576) {
		GfxFillRect(x, y, x + 15, y + 6, colour);
		return;
	}
	const int w = (int)(amount + 5) / 36;
	if (w >= 1) {
		GfxFillRect(x, y, x + w - 1, y + 6, colour);
		return;
	}
	const int h = (int)amount / 5;
	if (h > 0) GfxFillRect(x, y + 7 - h, x, y + 6, colour);
}

// Draws the full 14-pixel line, then covers its left part in proportion to the rating: 100 / 16 =
// 6 pixels. The cap at 14 matters above 224, where 255 / 16 = 15 would run past the end.
void DrawStationRatingLine(int x, int y, uint rating)
{
	GfxFillRect(x + 1, y + 8, x + 14, y + 8, 0xB8);
	const int filled = rating > 224 ? 14 : (int)rating / 16;
	if (filled != 0) GfxFillRect(x + 1, y + 8, x + filled, y + 8, 0xD0);
}

// Bars start 5 pixels after the end of the name text, so their position varies with its length.
// Cargoes without waiting units take no space; each of the others advances 20 pixels, the 16 of a
// bar and a gap of 4.
static void DrawStationListRow(const Station *st, int y)
{
	SetDParam(0, st->index);
	SetDParam(1, st->parts);
	int x = DrawText(2, y, STR_BA62_STATION_LIST_ROW, 0) + 5;
	for (uint c = 0; c < NUM_STATION_CARGO; c++) {
		const uint amount = WaitingAmount(st->goods[c]);
		if (amount == 0) continue;
		DrawStationCargoBar(x, y, c, amount);
		SetDParam(0, _cargoc[c].name_third);
		DrawText(x + 1, y, STR_BA63_CARGO_SHORT_NAME, 0x10);
		DrawStationRatingLine(x, y, st->goods[c].rating);
		x += 20;
	}
}

/** A filter button's label, shifted by a pixel while it is lowered. */
static void DrawFilterLabel(const GuiWindow *w, uint widget, StringId label)
{
	const GuiWidget &wi = w->widgets[widget];
	const int p = IsWidgetLowered(w, widget) ? 1 : 0;
	DrawTextCentred((wi.left + wi.right + 1) / 2 + p, wi.top + 1 + p, label, 0);
}

// The list is refreshed before anything is drawn, because the scrollbar and the caption both use
// its count. The caption's string parameters must be in place before DrawWindowWidgets, and the
// labels that have no widget text go on top afterwards.
static void DrawStationListWindow(GuiWindow *w)
{
	RefreshStationList(w);
	StationListState &d = ListState(w);
	SetVerticalScrollItems(w, d.count);
	const Owner company = ListCompany(w);
	const PlayerRecord *p = IsValidPlayer(company) ? GetPlayer(company) : nullptr;
	SetDParam(0, p != nullptr ? p->name_string : STR_0006_NAME_OF_A_VOID);
	SetDParam(1, p != nullptr ? p->name_number : 0);
	SetDParam(2, d.count);
	DrawWindowWidgets(w);

	DrawText(85, 26, _station_sort_listing[d.criterion], 16);
	DrawRawText((d.flags & SL_DESCENDING) ? "\xEE\x8A\xAA" : "\xEE\x8A\x80", 69, 26, 16);

	for (uint c = 0; c < NUM_STATION_CARGO; c++) {
		const uint widget = SLW_CARGO_FIRST + c;
		const int x = w->widgets[widget].left;
		const int p = IsWidgetLowered(w, widget) ? 1 : 0;
		// The cargo buttons are plain panels, so their faces are painted here. Slot 0 starts at x
		// = 89 and gets a box over 90-99, or 91-100 while lowered.
		GfxFillRect(x + 1 + p, 15 + p, x + 10 + p, 21 + p, _cargo_colours[c]);
		SetDParam(0, _cargoc[c].name_third);
		DrawTextCentred(x + 6 + p, 15 + p, STR_BA63_CARGO_SHORT_NAME, 0x10);
	}
	DrawFilterLabel(w, SLW_NOTHING_WAITING, STR_BA58_NOTHING_WAITING);
	DrawFilterLabel(w, SLW_ALL_CARGO, STR_BA5A_ALL);
	DrawFilterLabel(w, SLW_ALL_FACILITIES, STR_BA5A_ALL);

	if (d.count == 0) {
		DrawText(2, STATION_FIRST_ROW_Y, STR_BA61_STATION_LIST_NONE, 0);
		return;
	}
	int y = STATION_FIRST_ROW_Y;
	// Two limits end the loop: the end of the list and the number of rows the window has room for.
	for (uint i = w->vscroll.first, r = 0; i < d.count && r < w->vscroll.visible; i++, r++, y += STATION_ROW_HEIGHT) {
		const Station *st = d.stations[i];
		// Rows are drawn from stored pointers, so code that removes a station or changes its owner
		// has to call MarkStationListsForRebuild before the next redraw.
		assert(IsValidStation(st) && st->owner == company);
		DrawStationListRow(st, y);
	}
}

// Brings the buttons in line with the filter globals. The second loop runs to bit 12 and so
// includes the nothing-waiting button. The two "all" buttons are lowered just while their whole
// mask is set.
static void LowerFilterButtons(GuiWindow *w)
{
	for (uint i = 0; i <= SLW_FACILITY_LAST - SLW_FACILITY_FIRST; i++)
		SetWidgetLowered(w, SLW_FACILITY_FIRST + i, (_station_list_facility_filter >> i) & 1);
	for (uint i = 0; i <= NOTHING_WAITING_BIT; i++)
		SetWidgetLowered(w, SLW_CARGO_FIRST + i, (_station_list_cargo_filter >> i) & 1);
	SetWidgetLowered(w, SLW_ALL_FACILITIES, _station_list_facility_filter == ALL_FACILITIES);
	SetWidgetLowered(w, SLW_ALL_CARGO, _station_list_cargo_filter == ALL_CARGO);
}

/** A plain click shows that kind alone; a ctrl click adds or removes it. */
template <typename T> static void ClickFilterBit(T *filter, uint bit)
{
	// From 0x1F, a ctrl click on bit 1 leaves 0x1D, while a plain click leaves 0x02. A ctrl click
	// on the last set bit leaves 0, and the list is then empty.
	if (_ctrl_pressed) {
		*filter = (T)(*filter ^ (1u << bit));
	} else {
		*filter = (T)(1u << bit);
	}
}

// Takes y in window coordinates: 41-50 is the first visible row, 51-60 the second. Clicks above
// that are turned away before the subtraction, which would otherwise become a huge unsigned
// number. Clicks on blank rows below the last station do nothing.
static void ClickStationListRow(GuiWindow *w, int y)
{
	StationListState &d = ListState(w);
	if (y < STATION_FIRST_ROW_Y + 1) return;
	const uint row = (uint)(y - STATION_FIRST_ROW_Y - 1) / STATION_ROW_HEIGHT;
	if (row >= w->vscroll.visible) return;
	const uint pos = row + w->vscroll.first;
	if (pos >= d.count) return;
	const Station *st = d.stations[pos];
	/* The station may have gone since the list was drawn. */
	if (GetStation(st->index) != st || !IsValidStation(st) || st->owner != ListCompany(w)) return;
	CentreMainViewOnTile(st->base_tile);
}

// The filter branches run on to the shared code at the end, which lowers the buttons and requests
// a rebuild; the remaining widgets return before it.
static void StationListClick(GuiWindow *w, int widget, int y)
{
	StationListState &d = ListState(w);
	if (widget >= SLW_FACILITY_FIRST && widget <= SLW_FACILITY_LAST) {
		ClickFilterBit(&_station_list_facility_filter, (uint)(widget - SLW_FACILITY_FIRST));
	} else if (widget >= SLW_CARGO_FIRST && widget <= SLW_NOTHING_WAITING) {
		ClickFilterBit(&_station_list_cargo_filter, (uint)(widget - SLW_CARGO_FIRST));
	} else if (widget == SLW_ALL_FACILITIES) {
		_station_list_facility_filter = ALL_FACILITIES;
	} else if (widget == SLW_ALL_CARGO) {
		_station_list_cargo_filter = ALL_CARGO;
	} else {
		switch (widget) {
		case SLW_LIST:
			ClickStationListRow(w, y);
			break;
		case SLW_SORT_ORDER:
			// Flips the direction and asks for a sort; the stations stay the same, so no rebuild
			// is needed. The choice is also stored globally for lists opened later.
			d.flags ^= SL_DESCENDING;
			d.flags |= SL_RESORT;
			_station_list_sort.descending = (d.flags & SL_DESCENDING) != 0;
			// The button stays down until WEV_TIMER_EXPIRED raises it again.
			PressWidgetButton(w, SLW_SORT_ORDER);
			MarkWindowDirty(w);
			break;
		case SLW_SORT_CRITERION:
		case SLW_SORT_ARROW:
			// The panel and the arrow both open the list under the arrow's number, which is the
			// one WEV_LIST_CHOSEN checks for.
			OpenDropDownList(w, _station_sort_listing, d.criterion, SLW_SORT_ARROW, 0, 0);
			break;
		default:
			break;
		}
		return;
	}
	/* A filter changed: the filters are every list's, and this one shows them. */
	LowerFilterButtons(w);
	// The array is not touched here; the redraw requested below does the work.
	d.flags |= SL_REBUILD;
	MarkWindowDirty(w);
}

static void PlayerStationsWndProc(GuiWindow *w, GuiEvent *e)
{
	StationListState &d = ListState(w);
	switch (e->kind) {
	case WEV_OPENED:
		LowerFilterButtons(w);
		// Must be null before the first redraw, because the rebuild frees whatever pointer it
		// finds here.
		d.stations = nullptr;
		d.count = 0;
		d.flags = (uint8)(SL_REBUILD | (_station_list_sort.descending ? SL_DESCENDING : 0));
		// Brings a remembered criterion that is out of range back to 0, since it indexes the
		// caption strings while drawing.
		d.criterion = _station_list_sort.criterion < 4 ? _station_list_sort.criterion : 0;
		d.resort_timer = STATION_LIST_RESORT_TICKS;
		break;
	case WEV_REDRAW:
		DrawStationListWindow(w);
		break;
	case WEV_CLICK:
		StationListClick(w, e->widget, e->y);
		break;
	case WEV_TIMER_EXPIRED:
		SetWidgetLowered(w, SLW_SORT_ORDER, false);
		MarkWindowDirty(w);
		break;
	case WEV_LIST_CHOSEN:
		// The item is checked against the four criteria before it is narrowed to 8 bits; choosing
		// the current one again costs no sort.
		if (e->button == SLW_SORT_ARROW && e->item >= 0 && e->item < 4 && e->item != d.criterion) {
			d.criterion = (uint8)e->item;
			_station_list_sort.criterion = d.criterion;
			d.flags |= SL_RESORT;
			MarkWindowDirty(w);
		}
		break;
	case WEV_GAME_TICK:
		// A full rebuild rather than a sort, because cargo that arrived or left since may change
		// which stations pass the filters. The timer is reloaded at once: left at 0, the next tick
		// before a redraw would wrap it to 65535.
		if (--d.resort_timer == 0) {
			d.resort_timer = STATION_LIST_RESORT_TICKS;
			d.flags |= SL_REBUILD;
			MarkWindowDirty(w);
		}
		break;
	case WEV_RESIZED:
		// The height change comes in pixels, 10 to a row: 30 pixels more show 3 more rows, and a
		// negative change takes rows away.
		w->vscroll.visible = (uint16)(w->vscroll.visible + e->dy / STATION_ROW_HEIGHT);
		break;
	case WEV_CLOSING:
		free((void *)d.stations);
		d.stations = nullptr;
		d.count = 0;
		break;
	default:
		break;
	}
}

static constexpr uint8 SC = 14; ///< the station windows' colour
static constexpr uint8 MR = GWF_MOVE_RIGHT;
static constexpr uint8 MLR = GWF_MOVE_LEFT | GWF_MOVE_RIGHT;
static constexpr uint8 MTB = GWF_MOVE_TOP | GWF_MOVE_BOTTOM;

// Five adjoining buttons of 14 pixels, with left edges at 0, 14, 28, 42 and 56.
#define FACILITY_BUTTON(left, label)                                                                                                       \
	{                                                                                                                                      \
		GW_TEXT_BUTTON, 0, SC, left, left + 13, 14, 24, label, STR_BA56_FACILITY_FILTER_TIP                                                \
	}
// Slot 11 covers x 243-256, so the nothing-waiting button follows at 257 without a gap.
#define CARGO_BUTTON(slot)                                                                                                                 \
	{                                                                                                                                      \
		GW_PLAIN_PANEL, 0, SC, 89 + 14 * (slot), 102 + 14 * (slot), 14, 24, 0, STR_BA57_CARGO_FILTER_TIP                                   \
	}

// An entry's position is its number in StationListWidgets, so the two must change together. The
// order is not that on the screen: the button for all facilities is entry 26 but sits at x 70-83,
// before the cargo buttons.
static const GuiWidget _player_stations_widgets[] = {
    {GW_CLOSE_BUTTON, 0, SC, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, MR, SC, 11, 345, 0, 13, STR_BA50_STATION_LIST_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, MLR, SC, 346, 357, 0, 13, 0, 0},
    {GW_PLAIN_PANEL, MR | GWF_MOVE_BOTTOM, SC, 0, 345, 37, 161, 0, STR_BA7C_STATION_LIST_TIP},
    {GW_VSCROLL, MLR | GWF_MOVE_BOTTOM, SC, 346, 357, 37, 149, 0, 0},
    {GW_SIZE_GRIP, MLR | MTB, SC, 346, 357, 150, 161, 0, 0},
    FACILITY_BUTTON(0, STR_BA51_FILTER_RAIL),
    FACILITY_BUTTON(14, STR_BA52_FILTER_LORRY),
    FACILITY_BUTTON(28, STR_BA53_FILTER_BUS),
    FACILITY_BUTTON(42, STR_BA54_FILTER_AIRPORT),
    FACILITY_BUTTON(56, STR_BA55_FILTER_DOCK),
    {GW_PLAIN_PANEL, 0, SC, 84, 88, 14, 24, 0, 0},
    CARGO_BUTTON(0),
    CARGO_BUTTON(1),
    CARGO_BUTTON(2),
    CARGO_BUTTON(3),
    CARGO_BUTTON(4),
    CARGO_BUTTON(5),
    CARGO_BUTTON(6),
    CARGO_BUTTON(7),
    CARGO_BUTTON(8),
    CARGO_BUTTON(9),
    CARGO_BUTTON(10),
    CARGO_BUTTON(11),
    {GW_PLAIN_PANEL, 0, SC, 257, 270, 14, 24, 0, STR_BA59_NOTHING_WAITING_TIP},
    {GW_PLAIN_PANEL, MR, SC, 285, 357, 14, 24, 0, 0},
    {GW_PLAIN_PANEL, 0, SC, 70, 83, 14, 24, 0, STR_BA5C_ALL_FACILITIES_TIP},
    {GW_PLAIN_PANEL, 0, SC, 271, 284, 14, 24, 0, STR_BA5B_ALL_CARGO_TIP},
    {GW_TEXT_BUTTON, 0, SC, 0, 80, 25, 36, STR_B857_SORT_BY, STR_B858_SORT_ORDER_TIP},
    {GW_PLAIN_PANEL, 0, SC, 81, 232, 25, 36, 0, STR_B859_SORT_CRITERIA_TIP},
    {GW_TEXT_BUTTON, 0, SC, 233, 243, 25, 36, STR_B938_DROP_DOWN_ARROW, STR_B859_SORT_CRITERIA_TIP},
    {GW_PLAIN_PANEL, MR, SC, 244, 357, 25, 36, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef FACILITY_BUTTON
#undef CARGO_BUTTON

// The size has to match the widgets, whose outermost edges are at x 357 and y 161.
static constexpr WindowTemplate _player_stations_window_template = {
    -1,
    -1,
    358,
    162,
    WCLS_STATION_LIST,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_PIN_BOX | WTPL_SIZABLE,
    _player_stations_widgets,
    PlayerStationsWndProc,
};

// The company serves as the window number, which gives each company its own list; numbers above 7
// are ignored. When no window comes back there is nothing to set up.
void OpenPlayerStationsWindow(uint8 company)
{
	if (company > 7) return;
	GuiWindow *w = OpenWindowOnce(&_player_stations_window_template, company);
	if (w == nullptr) return;
	// Seven rows less than the opening height, so the smallest window still shows 12 - 7 = 5 rows.
	w->min_height = w->height - 70;
	w->resize_step_y = STATION_ROW_HEIGHT;
	w->owner = company;
	w->vscroll.visible = 12;
}

// Sets flags and leaves the work to each window's next redraw, so several calls in a row cost one
// rebuild or sort. The class test has to come before ListState, since other windows keep different
// data in the same place.
static void FlagStationLists(uint8 flag)
{
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		GuiWindow *w = *wz;
		if (w->window_class != WCLS_STATION_LIST) continue;
		ListState(w).flags |= flag;
		MarkWindowDirty(w);
	}
}

// For changes in which stations belong in a list. The rebuild sorts as well, so a call for a
// re-sort is not needed too.
void MarkStationListsForRebuild()
{
	FlagStationLists(SL_REBUILD);
}
// For changes that affect the order alone, such as a new name; the set of stations is kept.
void MarkStationListsForResort()
{
	FlagStationLists(SL_RESORT);
}

/* ---------------------------------------------------------------------------------------------------------------
 * The station view.
 * ------------------------------------------------------------------------------------------------------------- */

enum StationViewWidgets : uint8 {
	// Positions in both widget arrays of the station view. Both forms share these numbers, so the
	// click code need not know which one is showing.
	SVW_CLOSE = 0,
	SVW_CAPTION = 1,
	SVW_PIN = 2,
	SVW_WAITING = 3,
	SVW_SCROLLBAR = 4,
	SVW_ACCEPTANCE = 5,
	SVW_RATINGS = 6,
	SVW_LOCATION = 7,
	SVW_TOGGLE = 8,
	SVW_RENAME = 9,
	SVW_TRAINS = 10,
	SVW_ROAD_VEHICLES = 11,
	SVW_AIRCRAFT = 12,
	SVW_SHIPS = 13,
};

// Five rows of 10 pixels from y = 15 end at 65, the bottom of the waiting panel.
static constexpr uint STATION_VIEW_ROWS = 5;
// The two heights double as the record of the form: short shows acceptance, tall shows ratings.
// Each is one more than the bottom of its button row, 98 + 11 = 109 and 198 + 11 = 209.
static constexpr int STATION_VIEW_SHORT = 110;
static constexpr int STATION_VIEW_TALL = 210;

#define STATION_VIEW_TOP_WIDGETS                                                                                                           \
	{GW_CLOSE_BUTTON, 0, SC, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                                         \
	    {GW_TITLE_BAR, 0, SC, 11, 236, 0, 13, STR_BA64_STATION_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},                                        \
	    {GW_PIN_BOX, 0, SC, 237, 248, 0, 13, 0, 0}, {GW_PLAIN_PANEL, 0, SC, 0, 236, 14, 65, 0, STR_BA7B_WAITING_TIP},                      \
	{                                                                                                                                      \
		GW_VSCROLL, 0, SC, 237, 248, 14, 65, 0, 0                                                                                          \
	}
// The button row at a given height, with the caption of the toggle as its other variable, and the
// end marker of the array.
#define STATION_VIEW_BUTTONS(top, toggle)                                                                                                  \
	{GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, SC, 0, 72, top, top + 11, STR_BA6D_LOCATION, STR_BA6E_LOCATION_TIP},                                \
	    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, SC, 73, 145, top, top + 11, toggle, STR_BA71_TOGGLE_TIP},                                       \
	    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, SC, 146, 192, top, top + 11, STR_BA72_RENAME, STR_BA73_RENAME_TIP},                             \
	    {GW_ICON_BUTTON | GW_PUSH_FLAG, 0, SC, 193, 206, top, top + 11, SPR_STATION_VIEW_TRAINS, STR_BA76_TRAINS_TIP},                     \
	    {GW_ICON_BUTTON | GW_PUSH_FLAG, 0, SC, 207, 220, top, top + 11, SPR_STATION_VIEW_ROAD_VEHICLES, STR_BA77_ROAD_VEHICLES_TIP},       \
	    {GW_ICON_BUTTON | GW_PUSH_FLAG, 0, SC, 221, 234, top, top + 11, SPR_STATION_VIEW_AIRCRAFT, STR_BA78_AIRCRAFT_TIP},                 \
	    {GW_ICON_BUTTON | GW_PUSH_FLAG, 0, SC, 235, 248, top, top + 11, SPR_STATION_VIEW_SHIPS, STR_BA79_SHIPS_TIP},                       \
	{                                                                                                                                      \
		GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0                                                                                                \
	}

// The empty entry holds the place of the ratings panel, as the other array has one for acceptance.
// Without it the buttons would move up by one and no longer match their numbers.
static const GuiWidget _station_view_widgets[] = {
    STATION_VIEW_TOP_WIDGETS,
    {GW_PLAIN_PANEL, 0, SC, 0, 248, 66, 97, 0, 0},
    {GW_NONE, 0, 0, 0, 0, 0, 0, 0, 0},
    STATION_VIEW_BUTTONS(98, STR_BA6F_SHOW_RATINGS),
};
static const GuiWidget _station_view_ratings_widgets[] = {
    STATION_VIEW_TOP_WIDGETS,
    {GW_NONE, 0, 0, 0, 0, 0, 0, 0, 0},
    {GW_PLAIN_PANEL, 0, SC, 0, 248, 66, 197, 0, 0},
    STATION_VIEW_BUTTONS(198, STR_BA70_SHOW_ACCEPTANCE),
};
#undef STATION_VIEW_TOP_WIDGETS
#undef STATION_VIEW_BUTTONS

static const Station *ViewStation(const GuiWindow *w)
{
	return GetStation(w->window_number);
}

/** The source station of waiting cargo when it came from another station still in use, else null. */
static const Station *OtherSource(const Station *st, const GoodsEntry &ge)
{
	// The range test must come before GetStation, as the stored number is used as a pool index.
	if (ge.source_station == st->index || ge.source_station >= GetStationPoolSize()) return nullptr;
	const Station *source = GetStation(ge.source_station);
	return IsValidStation(source) ? source : nullptr;
}

// One row for the heading, one per waiting cargo and another for a foreign source: two cargoes,
// one of them from elsewhere, make 1 + 1 + 2 = 4. It has to count just as DrawWaitingCargo
// advances, or the scrollbar would not fit the text.
static uint CountStationViewRows(const Station *st)
{
	uint rows = 1;
	for (const GoodsEntry &ge : st->goods) {
		if (WaitingAmount(ge) == 0) continue;
		rows += OtherSource(st, ge) != nullptr ? 2 : 1;
	}
	return rows;
}

// Walks through the rows from the heading on, starting at minus the scroll position, so rows
// scrolled off at the top have negative numbers and are counted but not drawn. The two lambdas
// hold row by reference and follow it as it advances.
static void DrawWaitingCargo(GuiWindow *w, const Station *st)
{
	int row = -(int)w->vscroll.first;
	auto visible = [&row] { return row >= 0 && row < (int)STATION_VIEW_ROWS; };
	auto row_y = [&row] { return 15 + row * 10; };
	bool any = false;
	for (const GoodsEntry &ge : st->goods)
		any |= WaitingAmount(ge) != 0;
	if (visible()) DrawText(2, row_y(), any ? STR_BA65_CARGO_WAITING : STR_BA66_NOTHING_WAITING, 0);
	row++;
	for (uint c = 0; c < NUM_STATION_CARGO && row < (int)STATION_VIEW_ROWS; c++) {
		const GoodsEntry &ge = st->goods[c];
		const uint amount = WaitingAmount(ge);
		if (amount == 0) continue;
		const Station *source = OtherSource(st, ge);
		if (visible()) {
			// One icon per ten units, rounded: 47 gives 5, and 4 gives none. The cap of 23 puts
			// the last icon at x = 222, within the panel.
			const uint icons = std::min<uint>((amount + 5) / 10, 23);
			for (uint i = 0; i < icons; i++)
				DrawImage(_cargoc[c].sprite, 2 + 10 * (int)i, row_y());
			SetDParam(0, c);
			SetDParam(1, amount);
			DrawTextRightAligned(236, row_y(), source != nullptr ? STR_BA68_WAITING_ROW_FROM : STR_BA67_WAITING_ROW, 0);
		}
		row++;
		if (source == nullptr) continue;
		// Tested again, because a cargo's own row can be the last visible one or lie just above
		// the first.
		if (visible()) {
			SetDParam(0, source->index);
			DrawTextRightAligned(236, row_y(), STR_BA69_SOURCE_ROW, 0);
		}
		row++;
	}
}

// Bit 15 of a cargo word marks acceptance, whatever amount waits. The bits are gathered into a
// mask, the names are appended to the heading in the buffer, and the whole is drawn as one wrapped
// text.
static void DrawStationAcceptance(const Station *st)
{
	char text[512];
	GetString(text, STR_BA6A_ACCEPTS, lastof(text));
	uint32 accepted = 0;
	for (uint c = 0; c < NUM_STATION_CARGO; c++) {
		if (st->goods[c].cargo_word & 0x8000) accepted |= 1u << c;
	}
	AppendCargoNameList(text, lastof(text), accepted);
	SetDParamTempString(0, text);
	DrawTextWrapped(2, 67, STR_02D6_THE_DESCRIPTION_TEXT, 245);
}

static void DrawStationRatings(const Station *st)
{
	DrawText(2, 67, STR_BA6B_RATINGS_HEADING, 0);
	int y = 77;
	for (uint c = 0; c < NUM_STATION_CARGO; c++) {
		const GoodsEntry &ge = st->goods[c];
		// A cargo without a source station gets no row. The amount is not tested, so a cargo with
		// nothing waiting can still show its rating.
		if (ge.source_station == INVALID_STATION) continue;
		SetDParam(0, _cargoc[c].name);
		// Eight consecutive strings starting at STR_3015_DREADFUL, one per 32 points of rating:
		// 100 / 32 picks the one at offset 3.
		SetDParam(1, STR_3015_DREADFUL + ge.rating / 32);
		// Scales 0-255 to a percentage that reaches 100: 255 * 101 >> 8 = 100 and 128 * 101 >> 8 =
		// 50. A factor of 100 would stop at 99.
		SetDParam(2, (uint)ge.rating * 101 >> 8);
		DrawText(8, y, STR_BA6C_RATING_ROW, 0);
		y += 10;
	}
}

// Scroll range, disabled buttons and caption parameters are set first because DrawWindowWidgets
// shows them. Renaming is left to the station's owner, and each vehicle button needs a facility of
// its kind; either a lorry stop or a bus stop will do for road vehicles.
static void DrawStationViewWindow(GuiWindow *w)
{
	const Station *st = ViewStation(w);
	SetVerticalScrollItems(w, CountStationViewRows(st));
	SetWidgetDisabled(w, SVW_RENAME, st->owner != _interactive_player);
	SetWidgetDisabled(w, SVW_TRAINS, (st->parts & STATION_PART_RAIL) == 0);
	SetWidgetDisabled(w, SVW_ROAD_VEHICLES, (st->parts & (STATION_PART_TRUCK | STATION_PART_BUS)) == 0);
	SetWidgetDisabled(w, SVW_AIRCRAFT, (st->parts & STATION_PART_AIRPORT) == 0);
	SetWidgetDisabled(w, SVW_SHIPS, (st->parts & STATION_PART_DOCK) == 0);
	SetDParam(0, st->index);
	SetDParam(1, st->parts);
	DrawWindowWidgets(w);
	DrawWaitingCargo(w, st);
	if (w->height == STATION_VIEW_SHORT) {
		DrawStationAcceptance(st);
	} else {
		DrawStationRatings(st);
	}
}

/** The company whose lists a station's buttons show: its owner, the local company for a station without one. */
static Owner StationListCompany(const Station *st)
{
	return st->owner == OWNER_NONE ? _interactive_player : st->owner;
}

// The form is read from the height before that changes. The window is marked dirty on both sides
// of the change, so that the strip given up on shrinking and the one gained on growing are both
// repainted.
static void ToggleStationViewForm(GuiWindow *w)
{
	const bool tall = w->height == STATION_VIEW_SHORT;
	MarkWindowDirty(w);
	CopyWidgetsToWindow(w, tall ? _station_view_ratings_widgets : _station_view_widgets);
	w->height = tall ? STATION_VIEW_TALL : STATION_VIEW_SHORT;
	/* The taller form of a view near the screen's bottom would hang over its edge, buttons and all. */
	if (tall) KeepGrownWindowOnScreen(w);
	MarkWindowDirty(w);
}

static void StationViewWndProc(GuiWindow *w, GuiEvent *e)
{
	const Station *st = ViewStation(w);
	switch (e->kind) {
	case WEV_REDRAW:
		DrawStationViewWindow(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case SVW_LOCATION:
			CentreMainViewOnTile(st->base_tile);
			break;
		case SVW_TOGGLE:
			ToggleStationViewForm(w);
			break;
		case SVW_RENAME:
			ShowRenameQuery(w, st->index, STR_BA7A_STATION_NAME, STR_BA74_RENAME_CAPTION, 180);
			break;
		case SVW_TRAINS:
			OpenCompanyVehicleList(st->owner, st->index, VEH_Train);
			break;
		case SVW_ROAD_VEHICLES:
			OpenCompanyVehicleList(st->owner, st->index, VEH_Road);
			break;
		case SVW_AIRCRAFT:
			OpenCompanyVehicleList(StationListCompany(st), st->index, VEH_Aircraft);
			break;
		case SVW_SHIPS:
			OpenCompanyVehicleList(StationListCompany(st), st->index, VEH_Ship);
			break;
		default:
			break;
		}
		break;
	case WEV_TEXT_ENTERED:
		// The answer to the query opened by the rename button. The name goes out as a command,
		// with the title for its error message packed into the command word.
		SendTypedName(e->text, st->index, CMD_SET_STATION_NAME | CommandWordTitle(STR_BA75_ERR_RENAME));
		break;
	case WEV_CLOSING: {
		/* The lists are numbered as the vehicle lists number them; an oil rig's are the local company's. */
		const Owner company = StationListCompany(st);
		// Closes the station's vehicle lists along with its view. The loop relies on the vehicle
		// types from VEH_Train to VEH_Aircraft being consecutive and on the list window classes
		// following in the same order.
		for (uint8 type = VEH_Train; type <= VEH_Aircraft; type++) {
			CloseWindowByKey(WCLS_TRAIN_LIST + (type - VEH_Train), VehicleListWindowNumber(company, type, VLW_STATION_LIST, st->index));
		}
		break;
	}
	default:
		break;
	}
}

// Opens in the short form: the height of 110 must equal STATION_VIEW_SHORT, or the first redraw
// would draw ratings over the acceptance widgets.
static constexpr WindowTemplate _station_window_template = {
    -1,
    -1,
    249,
    110,
    WCLS_STATION_VIEW,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE | WTPL_PIN_BOX,
    _station_view_widgets,
    StationViewWndProc,
};

// The station index becomes the window number, from which ViewStation finds the station again. For
// a station without an owner the window keeps the owner it was opened with.
void OpenStationWindow(uint16 station)
{
	GuiWindow *w = OpenWindowOnce(&_station_window_template, station);
	if (w == nullptr) return;
	const Station *st = GetStation(station);
	if (st->owner != OWNER_NONE) w->owner = st->owner;
	w->vscroll.visible = STATION_VIEW_ROWS;
}

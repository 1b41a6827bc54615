/** @file scenedit_gui.cpp The scenario editor's tool windows: land generation, towns and industries. */
#include "window/scenedit_gui.h"

#include "core/command.h"
#include "core/landscape.h"
#include "core/map.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gui/gui.h"
#include "gui/terraform_gui.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/input.h"
#include "window/misc_gui.h"
#include "window/placement.h"
#include "window/toolbar_gui.h"
#include "window/viewport.h"
#include "window/window.h"

#include <algorithm>

// Runs three scenario editor windows that change the land, found towns and place industries. A
// tool button starts a placement through TogglePlacementButton, and the click on the map comes
// back as WEV_PLACE_AT_TILE. The land and town windows pass it to the click procedure given with
// the button, while the industry window calls PlaceIndustryNear with the type it remembered. Area
// tools start a drag instead, and the land window ends it with FinishAreaDrag. The brush size,
// town size and industry type are globals, so they outlast their windows; _bulk_generation is up
// while many changes are made at once.
uint8 _terraform_size = 1;
// Runs from 1 to 3, counted from the small button; 2 is the medium one.
uint8 _town_size = 2;
bool _bulk_generation;
static uint8 _industry_to_place;

static constexpr SoundID SND_TOOL_DONE = 29;
static constexpr SoundID SND_SIZE_CHANGED = 19;
static constexpr SpriteID SPR_BRUSH_DOT = 4079;

/** Raises _bulk_generation for as long as it lives, however the function ends. */
struct BulkGeneration {
	// Must not be nested: the destructor clears the flag without restoring an earlier value, so an
	// inner object would end the outer one's effect too soon.
	BulkGeneration() { _bulk_generation = true; }
	~BulkGeneration() { _bulk_generation = false; }
	// Copying is forbidden because the copy's destructor would lower the flag while the first
	// object still lives.
	BulkGeneration(const BulkGeneration &) = delete;
	BulkGeneration &operator=(const BulkGeneration &) = delete;
};

/* ---- Land generation ---- */

enum LandGenWidget : uint {
	// These values are positions in _land_gen_widgets, so a row added or moved there must be
	// followed here. The eight tools must stay together: the click range, the hot keys and the
	// timer all count from the first to the last.
	LGW_DEMOLISH = 4,
	LGW_LOWER = 5,
	LGW_RAISE = 6,
	LGW_LEVEL = 7,
	LGW_WATER = 8,
	LGW_ROCKS = 9,
	LGW_DESERT_OR_LIGHTHOUSE = 10,
	LGW_TRANSMITTER = 11,
	LGW_BRUSH_LARGER = 12,
	LGW_BRUSH_SMALLER = 13,
	LGW_NEW_SCENARIO = 14,
};

// Places tool i in a row with a pitch of 22 pixels: tool 0 spans 2 to 23 and tool 7 spans 156 to
// 177, inside the 182 pixel window.
#define LAND_TOOL(i, sprite, tip)                                                                                                          \
	{                                                                                                                                      \
		GW_ICON_BUTTON, 0, 14, 2 + 22 * (i), 23 + 22 * (i), 14, 35, sprite, tip                                                            \
	}
static const GuiWidget _land_gen_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 7, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, 7, 11, 169, 0, 13, STR_0245_LANDSCAPE, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, 0, 7, 170, 181, 0, 13, 0, STR_01AD_KEEP_THIS_WINDOW_OPEN},
    {GW_PLAIN_PANEL, 0, 7, 0, 181, 14, 95, 0, 0},
    LAND_TOOL(0, 703, STR_01B0_CLEAR_AN_AREA),
    LAND_TOOL(1, 695, STR_01B1_LOWER_LAND),
    LAND_TOOL(2, 694, STR_01B2_RAISE_LAND),
    LAND_TOOL(3, 5955, STR_044C_LEVEL_AN_AREA_OF),
    LAND_TOOL(4, 5952, STR_02B5_MAKE_WATER_AREAS),
    LAND_TOOL(5, 4084, STR_02B1_MAKE_ROCKY_AREAS),
    LAND_TOOL(6, 4085, STR_02B2_PLACE_A_LIGHTHOUSE),
    LAND_TOOL(7, 4086, STR_02B3_PLACE_A_TRANSMITTER),
    {GW_TEXT_BUTTON, 0, 14, 2, 13, 41, 52, STR_0246_BRUSH_SIZE_INCREASE_BUTTON, 0},
    {GW_TEXT_BUTTON, 0, 14, 2, 13, 57, 68, STR_0247_BRUSH_SIZE_DECREASE_BUTTON, 0},
    {GW_TEXT_BUTTON, 0, 14, 2, 179, 80, 91, STR_B0D8_NEW_SCENARIO, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef LAND_TOOL

const WindowTemplate _land_gen_template = {
    -1,
    0,
    182,
    96,
    WCLS_LANDSCAPING,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_PIN_BOX,
    _land_gen_widgets,
    ScenEditLandGenWndProc,
};

/** Where each brush dot stands: a diamond filled ring by ring, so that the first size x size dots show the brush. */
static constexpr int8 _brush_dots[64][2] = {
    {0, -2},   {4, 0},    {-4, 0},   {0, 2},    {-8, 2},  {-4, 4},  {0, 6},   {4, 4},   {8, 2},   {-12, 0}, {-8, -2}, {-4, -4},  {0, -6},
    {4, -4},   {8, -2},   {12, 0},   {-16, 2},  {-12, 4}, {-8, 6},  {-4, 8},  {0, 10},  {4, 8},   {8, 6},   {12, 4},  {16, 2},   {-20, 0},
    {-16, -2}, {-12, -4}, {-8, -6},  {-4, -8},  {0, -10}, {4, -8},  {8, -6},  {12, -4}, {16, -2}, {20, 0},  {-24, 2}, {-20, 4},  {-16, 6},
    {-12, 8},  {-8, 10},  {-4, 12},  {0, 14},   {4, 12},  {8, 10},  {12, 8},  {16, 6},  {20, 4},  {24, 2},  {-28, 0}, {-24, -2}, {-20, -4},
    {-16, -6}, {-12, -8}, {-8, -10}, {-4, -12}, {0, -14}, {4, -12}, {8, -10}, {12, -8}, {16, -6}, {20, -4}, {24, -2}, {28, 0},
};

static void StartAreaDrag(TileIndex tile, uint32 kind)
{
	// The kind of work travels in the bits above the 4 method bits. The method is masked out
	// during the drag, and the whole value comes back in the release event, where FinishAreaDrag
	// receives it.
	StartDragSelection(tile, DRAG_AREA | kind << 4);
}
static void StartDemolishArea(TileIndex tile)
{
	StartAreaDrag(tile, AREA_DEMOLISH);
}
static void StartLevelArea(TileIndex tile)
{
	StartAreaDrag(tile, AREA_LEVEL);
}
static void StartWaterArea(TileIndex tile)
{
	StartAreaDrag(tile, AREA_CANAL);
}
static void StartRockyArea(TileIndex tile)
{
	StartAreaDrag(tile, AREA_ROCKS);
}
static void StartDesertArea(TileIndex tile)
{
	StartAreaDrag(tile, AREA_DESERT);
}
static void LowerBigLand(TileIndex tile)
{
	CommonRaiseLowerBigLand(tile, false);
}
static void RaiseBigLand(TileIndex tile)
{
	CommonRaiseLowerBigLand(tile, true);
}

// With a brush of one tile it sends a single command that has an error title and a callback. A
// larger brush sends one command for each tile that needs to move, without title or callback, and
// plays the sound itself, once, whatever the commands do.
void CommonRaiseLowerBigLand(TileIndex tile, bool raise)
{
	// Stays up until the function returns, on the early returns as well.
	BulkGeneration bulk;
	if (_terraform_size <= 1) {
		const StringId title = raise ? STR_0808_CAN_T_RAISE_LAND : STR_0809_CAN_T_LOWER_LAND;
		DoCommandP(tile, 8, raise, AfterReshapeLand, CMD_RESHAPE_LAND | CMDW_KEEP_STRUCTURES | CommandWordTitle(title));
		return;
	}
	PlaySoundAtTile(SND_TOOL_DONE, tile);

	/* The brush is cut at the last row and column before the map's edge. */
	const uint x0 = TileX(tile), y0 = TileY(tile);
	const uint x1 = std::min<uint>(x0 + _terraform_size, MapMaxX()), y1 = std::min<uint>(y0 + _terraform_size, MapMaxY());
	// A click on the last row or column leaves no tile in the brush.
	if (x0 >= x1 || y0 >= y1) return;

	// Starts at the far end of the range so that the first tile read replaces it.
	uint extreme = raise ? 255 : 0;
	for (uint y = y0; y < y1; y++) {
		for (uint x = x0; x < x1; x++) {
			const uint h = TileHeight(TileXY(x, y));
			// Raising looks for the lowest height in the brush and lowering for the highest.
			extreme = raise ? std::min(extreme, h) : std::max(extreme, h);
		}
	}
	for (uint y = y0; y < y1; y++) {
		for (uint x = x0; x < x1; x++) {
			const TileIndex t = TileXY(x, y);
			// Only tiles at the extreme move, so uneven ground is levelled before the whole brush
			// rises or sinks. With heights 1, 1 and 2, raising first lifts the two tiles at 1. The
			// height is read again here, so a tile that an earlier command of this loop already
			// moved is left alone.
			if (TileHeight(t) == extreme) DoCommandP(t, 8, raise, nullptr, CMD_RESHAPE_LAND | CMDW_KEEP_STRUCTURES);
		}
	}
}

/** Puts a transmitter (0) or lighthouse (1) on clear land that is not steep, without a command or a cost. */
static void PlaceUnmovable(TileIndex tile, uint8 kind)
{
	uint h;
	// Any other tile is left as it is, without a message or a sound.
	if (!IsTileType(tile, MP_CLEAR) || (GetTileSlope(tile, &h) & SLOPE_STEEP)) return;
	SetTileType(tile, MP_UNMOVABLE);
	SetTileOwner(tile, OWNER_NONE);
	// The map arrays are written directly, so what the clear land kept in these fields has to be
	// wiped by hand; m5 then tells the two kinds apart.
	_m[tile].m2 = 0;
	_m[tile].m3 = 0;
	_m[tile].m4 = 0;
	_m[tile].m5 = kind;
	MarkTileIndexDirty(tile);
	PlaySoundAtTile(SND_TOOL_DONE, tile);
}

void PlaceTransmitter(TileIndex tile)
{
	PlaceUnmovable(tile, 0);
}

void PlaceLighthouse(TileIndex tile)
{
	PlaceUnmovable(tile, 1);
}

/** The tool of a button: cursor, placement mode and click procedure. */
struct LandTool {
	int32 cursor;
	uint8 mode;
	PlacementClickProc *proc;
};

// Negative cursors pick an animated one from the placement tables, -1 being the first. The tools
// that lower, raise and level use dot mode and so snap to the nearest tile corner; the others take
// the tile under the cursor.
static LandTool LandToolOf(uint button)
{
	const bool tropic = _opt.landscape == 2;
	switch (button) {
	case LGW_DEMOLISH:
		return {-1, PLACE_MODE_TILE, StartDemolishArea};
	case LGW_LOWER:
		return {-2, PLACE_MODE_DOT, LowerBigLand};
	case LGW_RAISE:
		return {-3, PLACE_MODE_DOT, RaiseBigLand};
	case LGW_LEVEL:
		return {5956, PLACE_MODE_DOT, StartLevelArea};
	case LGW_WATER:
		return {5902, PLACE_MODE_TILE, StartWaterArea};
	case LGW_ROCKS:
		return {4087, PLACE_MODE_TILE, StartRockyArea};
	case LGW_DESERT_OR_LIGHTHOUSE:
		// One button serves two tools: desert areas in landscape 2, a lighthouse in the others.
		// The tooltip is changed to match when the window opens.
		return {4088, PLACE_MODE_TILE, tropic ? StartDesertArea : PlaceLighthouse};
	// ClickLandTool is called for the eight tool buttons only, so what is left here is the
	// transmitter.
	default:
		return {4089, PLACE_MODE_TILE, PlaceTransmitter};
	}
}

static void ClickLandTool(GuiWindow *w, uint button)
{
	const LandTool t = LandToolOf(button);
	TogglePlacementButton(w, button, t.cursor, t.mode, t.proc);
}

static void DrawLandGenWindow(GuiWindow *w)
{
	DrawWindowWidgets(w);
	// The brush size squared gives the number of dots: 1 for size 1, and 64 for size 8, which uses
	// up the whole table.
	for (uint i = 0; i < (uint)_terraform_size * _terraform_size && i < lengthof(_brush_dots); i++) {
		DrawImage(SPR_BRUSH_DOT, 77 + _brush_dots[i][0], 55 + _brush_dots[i][1]);
	}
	// BeginPlacement sets the selection back to one tile, so the brush size is applied again with
	// each redraw. That is also how a new size reaches the highlight, since the size buttons mark
	// the window dirty. The other tools keep the size they have.
	if (IsWidgetLowered(w, LGW_LOWER) || IsWidgetLowered(w, LGW_RAISE)) SetSelectionSize(_terraform_size, _terraform_size);
}

void ScenEditLandGenWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_OPENED:
		// Set on opening because the widget table holds only the lighthouse text, while the
		// landscape is not known until now.
		w->widgets[LGW_DESERT_OR_LIGHTHOUSE].tooltip = _opt.landscape == 2 ? STR_02B4_MAKE_DESERT_AREAS : STR_02B2_PLACE_A_LIGHTHOUSE;
		break;
	case WEV_REDRAW:
		DrawLandGenWindow(w);
		break;
	case WEV_CLICK:
		if (e->widget >= (int)LGW_DEMOLISH && e->widget <= (int)LGW_TRANSMITTER) {
			ClickLandTool(w, (uint)e->widget);
		} else if (e->widget == (int)LGW_BRUSH_LARGER || e->widget == (int)LGW_BRUSH_SMALLER) {
			PressWidgetButton(w, (uint)e->widget);
			// Worked out as an int so that a step below 1 is caught by the next test and does not
			// wrap. At either limit the button is still pressed, but the size stays.
			const int size = _terraform_size + (e->widget == (int)LGW_BRUSH_LARGER ? 1 : -1);
			if (size < 1 || size > 8) break;
			_terraform_size = (uint8)size;
			PlaySoundEffect(SND_SIZE_CHANGED);
			MarkWindowDirty(w);
		} else if (e->widget == (int)LGW_NEW_SCENARIO) {
			PressWidgetButton(w, LGW_NEW_SCENARIO);
			OpenScenarioSetupWindow();
		}
		break;
	case WEV_KEY: {
		// The order of the letters is the order of the buttons: D is the first tool, E at index 3
		// is widget 7, the levelling tool, and U is the last.
		static constexpr char keys[] = "DQWERTYU";
		for (uint i = 0; i < 8; i++) {
			if (e->keycode != (uint16)keys[i]) continue;
			// Marks the key as used, so that it is not passed on.
			e->pass_on = 0;
			ClickLandTool(w, LGW_DEMOLISH + i);
			break;
		}
		break;
	}
	case WEV_TIMER_EXPIRED:
		for (uint i = 0; i < w->widget_count; i++) {
			// Tool buttons show the placement in progress and stay down until it is cancelled;
			// only the momentary buttons are let up.
			if (i >= LGW_DEMOLISH && i <= LGW_TRANSMITTER) continue;
			if (IsWidgetLowered(w, i)) {
				SetWidgetLowered(w, i, false);
				MarkWidgetDirty(w, i);
			}
		}
		break;
	case WEV_PLACE_AT_TILE:
		if (_placement_click_proc != nullptr) _placement_click_proc(e->tile);
		break;
	case WEV_PLACING_CANCELLED:
		// Sent when the placement ends or another takes its place, so the tool button must no
		// longer look active.
		UnpressAllWidgets(w);
		MarkWindowDirty(w);
		break;
	case WEV_PLACE_DRAGGING:
		VpSelectTilesWithMethod(e->x, e->y, _placement.select_method);
		break;
	case WEV_PLACE_RELEASED:
		// An x of -1 means the button was let go over no tile, and then the area is dropped. The
		// low 4 bits hold the drag method, the kind of work sits above them.
		if (e->x != -1 && (e->method & 0xF) == DRAG_AREA) FinishAreaDrag(e);
		break;
	default:
		break;
	}
}

void OpenScenEditLandGenWindow()
{
	OpenWindowOnce(&_land_gen_template, 0);
}

/* ---- Towns ---- */

enum TownGenWidget : uint {
	// Positions in _town_gen_widgets. The three size buttons follow TGW_MANY_TOWNS directly, so a
	// button's widget number minus 6 is the town size; the medium one at 8 has no name of its own.
	TGW_FOUND = 4,
	TGW_RANDOM_TOWN = 5,
	TGW_MANY_TOWNS = 6,
	TGW_SMALL = 7,
	TGW_LARGE = 9,
};

static const GuiWidget _town_gen_widgets[] = {
    {GW_CLOSE_BUTTON, 0, 7, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, 7, 11, 147, 0, 13, STR_0256_TOWNS, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PIN_BOX, 0, 7, 148, 159, 0, 13, 0, STR_01AD_KEEP_THIS_WINDOW_OPEN},
    {GW_PLAIN_PANEL, 0, 7, 0, 159, 14, 81, 0, 0},
    {GW_TEXT_BUTTON, 0, 14, 2, 157, 16, 27, STR_0257_NEW_TOWN, STR_0258_FOUND_A_TOWN_ON},
    {GW_TEXT_BUTTON, 0, 14, 2, 157, 29, 40, STR_0262_RANDOM_TOWN, STR_0263_FOUND_A_TOWN_AT},
    {GW_TEXT_BUTTON, 0, 14, 2, 157, 42, 53, STR_0445_MANY_RANDOM_TOWNS, STR_0446_COVER_THE_MAP_WITH},
    {GW_TEXT_BUTTON, 0, 14, 2, 53, 68, 79, STR_02C9_SMALL, STR_02CC_SIZE_OF_THE_NEXT},
    {GW_TEXT_BUTTON, 0, 14, 54, 105, 68, 79, STR_02CA_MEDIUM, STR_02CC_SIZE_OF_THE_NEXT},
    {GW_TEXT_BUTTON, 0, 14, 106, 157, 68, 79, STR_02CB_LARGE, STR_02CC_SIZE_OF_THE_NEXT},
    {GW_TEXT_LABEL, 0, 7, 0, 159, 55, 66, STR_02CD_TOWN_SIZE, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

const WindowTemplate _town_gen_template = {
    -1,
    0,
    160,
    82,
    WCLS_TOWN_PLACER,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_PIN_BOX,
    _town_gen_widgets,
    ScenEditTownGenWndProc,
};

void AfterFoundTown(bool success, TileIndex tile, uint32, uint32)
{
	// After a failure the tool stays active, so the player can try another tile at once. A success
	// ends the placement, which makes the tool good for one town per press.
	if (!success) return;
	PlaySoundAtTile(SND_TOOL_DONE, tile);
	CancelPlacement();
}

void FoundTownAtTile(TileIndex tile)
{
	DoCommandP(tile, _town_size, 0, AfterFoundTown, CMD_FOUND_TOWN | CommandWordTitle(STR_0259_CAN_T_BUILD_A));
}

static void LowerTownSizeButton(GuiWindow *w)
{
	// Size 2 gives widget 6 + 2 = 8, the medium button.
	SetWidgetLowered(w, TGW_MANY_TOWNS + _town_size, true);
}

void ScenEditTownGenWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_OPENED:
		LowerTownSizeButton(w);
		break;
	case WEV_REDRAW:
		DrawWindowWidgets(w);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case TGW_FOUND:
			TogglePlacementButton(w, TGW_FOUND, SPR_CURSOR_TOWN, PLACE_MODE_TILE, FoundTownAtTile);
			break;
		case TGW_RANDOM_TOWN: {
			PressWidgetButton(w, TGW_RANDOM_TOWN);
			const Town *t;
			{
				// The inner block ends the bulk state before the view moves or an error box opens.
				BulkGeneration bulk;
				t = PlaceRandomTown(20, _town_size);
			}
			if (t != nullptr) {
				CentreMainViewOnTile(t->xy);
			} else {
				ShowErrorBox(STR_025F_NO_SUITABLE_PLACE_WAS, STR_025E_CAN_T_GENERATE_TOWNS, 0, 0);
			}
			break;
		}
		case TGW_MANY_TOWNS: {
			PressWidgetButton(w, TGW_MANY_TOWNS);
			bool made;
			{
				BulkGeneration bulk;
				made = CreateInitialTowns();
			}
			if (!made) ShowErrorBox(STR_025F_NO_SUITABLE_PLACE_WAS, STR_025E_CAN_T_GENERATE_TOWNS, 0, 0);
			break;
		}
		default:
			if (e->widget >= (int)TGW_SMALL && e->widget <= (int)TGW_LARGE) {
				// The old button is found through _town_size, so it has to be let up before the
				// size changes.
				SetWidgetLowered(w, TGW_MANY_TOWNS + _town_size, false);
				_town_size = (uint8)(e->widget - TGW_MANY_TOWNS);
				LowerTownSizeButton(w);
				MarkWindowDirty(w);
			}
			break;
		}
		break;
	case WEV_TIMER_EXPIRED:
		SetWidgetLowered(w, TGW_RANDOM_TOWN, false);
		SetWidgetLowered(w, TGW_MANY_TOWNS, false);
		MarkWindowDirty(w);
		break;
	case WEV_PLACE_AT_TILE:
		if (_placement_click_proc != nullptr) _placement_click_proc(e->tile);
		break;
	case WEV_PLACING_CANCELLED:
		UnpressAllWidgets(w);
		// Letting up all widgets also raises the size button, which shows a lasting choice and
		// must go down again.
		LowerTownSizeButton(w);
		MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

void OpenScenEditTownGenWindow()
{
	OpenWindowOnce(&_town_gen_template, 0);
}

/* ---- Industries ---- */

/** The industry types of each climate's buttons, in button order. */
struct ClimateIndustries {
	// Needed because the unused places of types are zero, and 0 is itself a valid industry type.
	uint8 count;
	uint8 types[13];
};
// Each row must keep the order of the buttons in that climate's widget list below, since
// ScenEditIndustryType finds the type by position alone.
static constexpr ClimateIndustries _climate_industries[4] = {
    {12, {0, 1, 2, 3, 4, 5, 6, 8, 9, 18, 11, 12}},
    {11, {0, 1, 14, 3, 4, 13, 7, 15, 9, 16, 11}},
    {13, {25, 19, 20, 4, 13, 23, 21, 24, 22, 11, 16, 17, 10}},
    {11, {26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}},
};

// Stacks the buttons 13 pixels apart, so number 12 ends at 54 + 156 = 210, above the panel's edge
// at 224. The label is found by adding the type to the first name, so the name strings must follow
// each other in type order.
#define INDUSTRY_BUTTON(n, type)                                                                                                           \
	{                                                                                                                                      \
		GW_TEXT_BUTTON, 0, 14, 2, 167, 42 + 13 * (n), 54 + 13 * (n), STR_4802_MINE + (type), 0                                             \
	}
// Expands to exactly four widgets, which makes the industry buttons start at widget 4 in each
// climate; the window procedure and ScenEditIndustryType count on that.
#define INDUSTRY_WINDOW_TOP                                                                                                                \
	{GW_CLOSE_BUTTON, 0, 7, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},                                                          \
	    {GW_TITLE_BAR, 0, 7, 11, 169, 0, 13, STR_0264_INDUSTRIES, STR_01AC_DRAG_TO_MOVE_THE},                                              \
	    {GW_PLAIN_PANEL, 0, 7, 0, 169, 14, 224, 0, 0},                                                                                     \
	{                                                                                                                                      \
		GW_TEXT_BUTTON, 0, 14, 2, 167, 16, 27, STR_0447_MANY_RANDOM_INDUSTRIES, STR_0448_COVER_THE_MAP_WITH                                \
	}
#define END_OF_LIST                                                                                                                        \
	{                                                                                                                                      \
		GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0                                                                                                \
	}

static const GuiWidget _industry_temperate_widgets[] = {
    INDUSTRY_WINDOW_TOP,    INDUSTRY_BUTTON(0, 0),   INDUSTRY_BUTTON(1, 1),   INDUSTRY_BUTTON(2, 2), INDUSTRY_BUTTON(3, 3),
    INDUSTRY_BUTTON(4, 4),  INDUSTRY_BUTTON(5, 5),   INDUSTRY_BUTTON(6, 6),   INDUSTRY_BUTTON(7, 8), INDUSTRY_BUTTON(8, 9),
    INDUSTRY_BUTTON(9, 18), INDUSTRY_BUTTON(10, 11), INDUSTRY_BUTTON(11, 12), END_OF_LIST,
};
static const GuiWidget _industry_arctic_widgets[] = {
    INDUSTRY_WINDOW_TOP,    INDUSTRY_BUTTON(0, 0),   INDUSTRY_BUTTON(1, 1), INDUSTRY_BUTTON(2, 14), INDUSTRY_BUTTON(3, 3),
    INDUSTRY_BUTTON(4, 4),  INDUSTRY_BUTTON(5, 13),  INDUSTRY_BUTTON(6, 7), INDUSTRY_BUTTON(7, 15), INDUSTRY_BUTTON(8, 9),
    INDUSTRY_BUTTON(9, 16), INDUSTRY_BUTTON(10, 11), END_OF_LIST,
};
static const GuiWidget _industry_tropic_widgets[] = {
    INDUSTRY_WINDOW_TOP,    INDUSTRY_BUTTON(0, 25),  INDUSTRY_BUTTON(1, 19),  INDUSTRY_BUTTON(2, 20),  INDUSTRY_BUTTON(3, 4),
    INDUSTRY_BUTTON(4, 13), INDUSTRY_BUTTON(5, 23),  INDUSTRY_BUTTON(6, 21),  INDUSTRY_BUTTON(7, 24),  INDUSTRY_BUTTON(8, 22),
    INDUSTRY_BUTTON(9, 11), INDUSTRY_BUTTON(10, 16), INDUSTRY_BUTTON(11, 17), INDUSTRY_BUTTON(12, 10), END_OF_LIST,
};
static const GuiWidget _industry_toyland_widgets[] = {
    INDUSTRY_WINDOW_TOP,
    INDUSTRY_BUTTON(0, 26),
    INDUSTRY_BUTTON(1, 27),
    INDUSTRY_BUTTON(2, 28),
    INDUSTRY_BUTTON(3, 29),
    INDUSTRY_BUTTON(4, 30),
    INDUSTRY_BUTTON(5, 31),
    INDUSTRY_BUTTON(6, 32),
    INDUSTRY_BUTTON(7, 33),
    INDUSTRY_BUTTON(8, 34),
    INDUSTRY_BUTTON(9, 35),
    INDUSTRY_BUTTON(10, 36),
    END_OF_LIST,
};
#undef INDUSTRY_BUTTON
#undef INDUSTRY_WINDOW_TOP
#undef END_OF_LIST

static constexpr uint32 INDUSTRY_PLACER_FLAGS = WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS;
// Indexed by the landscape, in the same order as _climate_industries.
const WindowTemplate _industry_placer_templates[4] = {
    {-1, 0, 170, 225, WCLS_INDUSTRY_PLACER, 0, INDUSTRY_PLACER_FLAGS, _industry_temperate_widgets, ScenEditIndustryWndProc},
    {-1, 0, 170, 225, WCLS_INDUSTRY_PLACER, 0, INDUSTRY_PLACER_FLAGS, _industry_arctic_widgets, ScenEditIndustryWndProc},
    {-1, 0, 170, 225, WCLS_INDUSTRY_PLACER, 0, INDUSTRY_PLACER_FLAGS, _industry_tropic_widgets, ScenEditIndustryWndProc},
    {-1, 0, 170, 225, WCLS_INDUSTRY_PLACER, 0, INDUSTRY_PLACER_FLAGS, _industry_toyland_widgets, ScenEditIndustryWndProc},
};

uint ScenEditIndustryType(uint climate, uint button)
{
	const ClimateIndustries &c = _climate_industries[climate & 3];
	// The lower bound is tested first because the subtraction is unsigned and would wrap. In
	// climate 1, button 6 gives the third type, 14, and button 15 is past the 11 types and gives
	// 0xFF.
	if (button < 4 || button - 4 >= c.count) return 0xFF;
	return c.types[button - 4];
}

static bool AnyTownExists()
{
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		const Town *t = GetTown(i);
		// The pool may hold unused entries, so its size alone does not show that a town exists.
		if (t != nullptr && IsValidTown(t)) return true;
	}
	return false;
}

static bool TryBuildIndustryAt(TileIndex tile, uint32 type)
{
	// Fits industry creation to the callback form the tile search takes, turning the returned
	// pointer into success or failure.
	return CreateIndustryAtTile(tile, type) != nullptr;
}

static void PlaceIndustryNear(TileIndex tile, int x, int y)
{
	// Without a town nothing is tried; the error names the industry the player had chosen.
	if (!AnyTownExists()) {
		SetDParam(0, GetIndustrySpec(_industry_to_place)->name);
		ShowErrorBox(STR_02AB_BUILD_A_TOWN_FIRST, STR_02AA_CAN_T_BUILD_HERE, x, y);
		return;
	}
	// The industry is to belong to nobody, so the acting player is changed for the search and put
	// back afterwards. Both this and the restriction flag are restored before the result is looked
	// at, so the failure path leaves them as they were too.
	const uint8 saved_acting = _acting_player;
	_acting_player = OWNER_NONE;
	_ignore_industry_restrictions = true;
	bool built;
	{
		BulkGeneration bulk;
		built = CircularTileSearch(tile, 9, TryBuildIndustryAt, _industry_to_place);
	}
	_ignore_industry_restrictions = false;
	_acting_player = saved_acting;
	if (!built) {
		SetDParam(0, GetIndustrySpec(_industry_to_place)->name);
		// The reason shown is the one left in _last_error_string after the search.
		ShowErrorBox(_last_error_string, STR_02AA_CAN_T_BUILD_HERE, x, y);
	}
}

void ScenEditIndustryWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawWindowWidgets(w);
		break;
	case WEV_CLICK:
		if (e->widget == 3) {
			PressWidgetButton(w, 3);
			// Checked before the bulk state begins, so a map without towns only gets the message.
			if (!AnyTownExists()) {
				ShowErrorBox(STR_02AB_BUILD_A_TOWN_FIRST, STR_0449_CAN_T_GENERATE_INDUSTRIES, 0, 0);
				break;
			}
			// Lives to the end of this branch and so covers the whole generation.
			BulkGeneration bulk;
			CreateInitialIndustries();
		} else if (e->widget >= 4) {
			const uint type = ScenEditIndustryType(_opt.landscape, (uint)e->widget);
			if (type == 0xFF) break;
			// No click procedure is given, because WEV_PLACE_AT_TILE calls PlaceIndustryNear
			// directly. The type is remembered only when the call reports success.
			if (TogglePlacementButton(w, (uint)e->widget, SPR_CURSOR_INDUSTRY, PLACE_MODE_TILE, nullptr)) _industry_to_place = (uint8)type;
		}
		break;
	case WEV_TIMER_EXPIRED:
		// Only the button for many industries is momentary; an industry button stays down for as
		// long as its placement lasts.
		SetWidgetLowered(w, 3, false);
		MarkWindowDirty(w);
		break;
	case WEV_PLACE_AT_TILE:
		PlaceIndustryNear(e->tile, e->x, e->y);
		break;
	case WEV_PLACING_CANCELLED:
		UnpressAllWidgets(w);
		MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

void OpenScenEditIndustryWindow()
{
	// The mask keeps the index within the four templates.
	OpenWindowOnce(&_industry_placer_templates[_opt.landscape & 3], 0);
}

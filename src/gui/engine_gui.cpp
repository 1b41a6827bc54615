/** @file engine_gui.cpp The preview offer of a new engine model, and the texts and pictures of the news that announces it. */
#include "gui/engine_gui.h"

#include "core/command.h"
#include "core/player.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/text.h"
#include "gui/build_vehicle_gui.h"
#include "gui/gui.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/aircraft.h"
#include "vehicle/engine.h"
#include "vehicle/roadveh.h"
#include "vehicle/ship.h"
#include "vehicle/train.h"
#include "window/news.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/rail.h"

static constexpr uint8 OFFER_COLOUR = 5;
/** Colour of the model's name in the offer window. */
static constexpr uint16 OFFER_NAME_COLOUR = 16;
/** Fill of the box that frames the model in the news. */
static constexpr uint8 NEWS_BOX_COLOUR = 10;

enum OfferWidgets : uint8 {
	OW_CLOSE = 0,
	OW_CAPTION = 1,
	OW_PANEL = 2,
	OW_DECLINE = 3,
	OW_ACCEPT = 4,
};

static const GuiWidget _engine_offer_widgets[] = {
    {GW_CLOSE_BUTTON, 0, OFFER_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, OFFER_COLOUR, 11, 299, 0, 13, STR_BA00_OFFER_CAPTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, OFFER_COLOUR, 0, 299, 14, 191, 0, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, OFFER_COLOUR, 85, 144, 172, 183, STR_BA02_OFFER_NO, 0},
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, OFFER_COLOUR, 155, 214, 172, 183, STR_BA03_OFFER_YES, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

static constexpr WindowTemplate _engine_offer_window_template = {
    -2,
    -2,
    300,
    192,
    WCLS_ENGINE_OFFER,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS,
    _engine_offer_widgets,
    EngineOfferWndProc,
};

using EngineSpriteDrawer = void(int x, int y, uint engine, uint32 palette);
using PreviewTextDrawer = void(uint engine, int x, int y, int width);

/** Per vehicle kind: the model's picture and its figures. */
struct EngineOfferDrawProcs {
	EngineSpriteDrawer *sprite;
	PreviewTextDrawer *text;
};
static const EngineOfferDrawProcs _engine_offer_draw_procs[4] = {
    {DrawTrainEngineSprite, DrawTrainEnginePreviewText},
    {DrawRoadVehicleEngineSprite, DrawRoadVehPreviewText},
    {DrawShipEngineSprite, DrawShipPreviewText},
    {DrawAircraftEngineSprite, DrawAircraftPreviewText},
};

/** The kind of an engine by its number: 0 trains, 1 road vehicles, 2 ships, 3 aircraft. */
static uint EngineKind(uint engine)
{
	if (engine < ROAD_ENGINES_INDEX) return 0;
	if (engine < SHIP_ENGINES_INDEX) return 1;
	if (engine < AIRCRAFT_ENGINES_INDEX) return 2;
	return 3;
}

uint16 GetEngineCategoryName(uint engine)
{
	switch (EngineKind(engine)) {
	case 0:
		switch (GetEngine(engine)->railtype) {
		case RAILTYPE_MONORAIL:
			return STR_BA05_CATEGORY_MONORAIL;
		case RAILTYPE_LEVITATION:
			return STR_BA06_CATEGORY_MAGLEV;
		default:
			return STR_BA04_CATEGORY_RAIL;
		}
	case 1:
		return STR_BA07_CATEGORY_ROAD;
	case 2:
		return STR_BA08_CATEGORY_SHIP;
	default:
		return STR_BA09_CATEGORY_AIRCRAFT;
	}
}

void DrawTrainEnginePreviewText(uint engine, int x, int y, int width)
{
	const RailVehicleInfo *rvi = RailVehInfo(engine);
	const uint twice = (rvi->info_flags & RVI_MULTIHEAD) ? 2 : 1;
	const PurchaseCosts costs = GetPurchaseCosts(engine);
	SetDParam(0, (uint32)costs.cost);
	SetDParam(1, rvi->weight_tons * twice);
	SetDParam(2, rvi->max_speed);
	SetDParam(3, rvi->power_hp * twice);
	/* The running cost of a twin-headed engine counts both halves already. */
	SetDParam(4, (uint32)costs.running);
	if (rvi->capacity != 0) {
		SetDParam(5, rvi->cargo_type);
		SetDParam(6, rvi->capacity * twice);
	} else {
		SetDParam(5, 255);
		SetDParam(6, 0);
	}
	DrawTextWrappedCentred(x, y, STR_BA0A_PREVIEW_TRAIN, width);
}

void DrawRoadVehPreviewText(uint engine, int x, int y, int width)
{
	const RoadVehicleInfo *rvi = RoadVehInfo(engine);
	const PurchaseCosts costs = GetPurchaseCosts(engine);
	SetDParam(0, (uint32)costs.cost);
	SetDParam(1, rvi->max_speed / 2);
	SetDParam(2, (uint32)costs.running);
	SetDParam(3, rvi->cargo_type);
	SetDParam(4, rvi->capacity);
	DrawTextWrappedCentred(x, y, STR_BA0B_PREVIEW_ROAD, width);
}

void DrawShipPreviewText(uint engine, int x, int y, int width)
{
	const ShipVehicleInfo *svi = ShipVehInfo(engine);
	const PurchaseCosts costs = GetPurchaseCosts(engine);
	SetDParam(0, (uint32)costs.cost);
	SetDParam(1, svi->max_speed / 2);
	SetDParam(2, svi->cargo_type);
	SetDParam(3, svi->capacity);
	SetDParam(4, (uint32)costs.running);
	DrawTextWrappedCentred(x, y, STR_BA0C_PREVIEW_SHIP, width);
}

void DrawAircraftPreviewText(uint engine, int x, int y, int width)
{
	const AircraftVehicleInfo *avi = AircraftVehInfo(engine);
	const PurchaseCosts costs = GetPurchaseCosts(engine);
	SetDParam(0, (uint32)costs.cost);
	SetDParam(1, avi->max_speed * 128 / 10);
	SetDParam(2, avi->passenger_capacity);
	SetDParam(3, avi->mail_capacity);
	SetDParam(4, (uint32)costs.running);
	DrawTextWrappedCentred(x, y, STR_BA0D_PREVIEW_AIRCRAFT, width);
}

/* ---- The offer window ---- */

void OpenEngineOfferWindow(uint engine)
{
	if (engine >= NUM_ENGINES) return;
	OpenWindowOnce(&_engine_offer_window_template, engine);
}

/** Whether the offer the window shows still stands for the local company. */
static bool IsOfferOpen(uint engine)
{
	if (engine >= NUM_ENGINES) return false;
	const Engine *e = GetEngine(engine);
	return (e->flags & ENGINE_OFFER_PENDING) && e->preview_company != 255 &&
	       GetBestCompanyForPreview(e->preview_company) == _interactive_player;
}

void EngineOfferWndProc(GuiWindow *w, GuiEvent *e)
{
	const uint engine = w->window_number;
	switch (e->kind) {
	case WEV_REDRAW: {
		DrawWindowWidgets(w);
		if (engine >= NUM_ENGINES) break;
		SetDParam(0, GetEngineCategoryName(engine));
		DrawTextWrappedCentred(150, 44, STR_BA01_OFFER_TEXT, 296);
		SetDParam(0, GetEngineName(engine));
		DrawTextCentred(w->width / 2, 80, STR_BA16_OFFER_ENGINE_NAME, OFFER_NAME_COLOUR);
		const EngineOfferDrawProcs &procs = _engine_offer_draw_procs[EngineKind(engine)];
		/* Palette 0: the model in its own colours, not a company's. */
		procs.sprite(w->width / 2, 100, engine, 0);
		procs.text(engine, w->width / 2, 130, w->width - 52);
		break;
	}
	case WEV_CLICK:
		if (!IsOfferOpen(engine)) {
			CloseWindow(w);
			break;
		}
		if (e->widget == OW_ACCEPT) {
			DoCommandP(0, engine, 0, nullptr, CMD_TAKE_ENGINE_PREVIEW);
			CloseWindow(w);
		} else if (e->widget == OW_DECLINE) {
			CloseWindow(w);
		}
		break;
	case WEV_EVERY_FRAME:
		/* An offer taken back (or answered elsewhere) leaves nothing to answer. */
		if (!IsOfferOpen(engine)) CloseWindow(w);
		break;
	default:
		break;
	}
}

/* ---- The news of a new model ---- */

static constexpr uint16 _new_model_headlines[4] = {STR_BA0E_NEWS_NEW_TRAIN, STR_BA0F_NEWS_NEW_ROAD, STR_BA10_NEWS_NEW_SHIP,
                                                   STR_BA11_NEWS_NEW_AIRCRAFT};

/** The engine a new-model news item is about, or NUM_ENGINES when its data names none. */
static uint NewsEngine(const NewsEntry *item)
{
	return item != nullptr && item->data_a < NUM_ENGINES ? item->data_a : NUM_ENGINES;
}

/** The ticker text of a new-model item: the headline (trains with their category) and the model's name. */
static uint16 NewModelNewsText(const NewsEntry *item, uint kind)
{
	const uint engine = NewsEngine(item);
	if (engine == NUM_ENGINES) return STR_0006_NAME_OF_A_VOID;
	SetDParam(0, _new_model_headlines[kind]);
	if (kind == 0) {
		SetDParam(1, GetEngineCategoryName(engine));
		SetDParam(2, GetEngineName(engine));
		return STR_BA12_NEWS_NEW_TRAIN_TEXT;
	}
	SetDParam(1, GetEngineName(engine));
	return STR_BA13_NEWS_NEW_MODEL_TEXT;
}

uint16 GetNewTrainNewsText(const NewsEntry *item)
{
	return NewModelNewsText(item, 0);
}
uint16 GetNewRoadVehNewsText(const NewsEntry *item)
{
	return NewModelNewsText(item, 1);
}
uint16 GetNewShipNewsText(const NewsEntry *item)
{
	return NewModelNewsText(item, 2);
}
uint16 GetNewAircraftNewsText(const NewsEntry *item)
{
	return NewModelNewsText(item, 3);
}

/** The custom news window of a new model: headline, name, picture in its framed box, figures. */
static void DrawNewModelNews(GuiWindow *w, uint kind)
{
	PaintNewsFrame(w);
	const uint engine = NewsEngine(WindowData<NewsWindowData>(w).item);
	/* Data that names no engine of this kind draws nothing more. */
	if (engine == NUM_ENGINES || EngineKind(engine) != kind) return;
	const int half = w->width / 2;
	SetDParam(0, _new_model_headlines[kind]);
	SetDParam(1, kind == 0 ? GetEngineCategoryName(engine) : 0);
	DrawTextWrappedCentred(half, 20, STR_BA14_NEWS_HEADLINE, w->width - 2);
	GfxFillRect(25, 56, w->width - 25, w->height - 2, NEWS_BOX_COLOUR);
	SetDParam(0, GetEngineName(engine));
	DrawTextWrappedCentred(half, 57, STR_BA15_NEWS_MODEL_NAME, w->width - 2);
	const bool land = kind < 2;
	const EngineOfferDrawProcs &procs = _engine_offer_draw_procs[kind];
	procs.sprite(half, land ? 88 : 93, engine, 0);
	GfxFillRect(25, 56, w->width - 56, land ? 112 : 110, SPRITE_RECOLOUR_FLAG | PALETTE_NEWSPAPER);
	procs.text(engine, half, land ? 129 : 131, w->width - 52);
}

void DrawNewTrainNews(GuiWindow *w, GuiEvent *)
{
	DrawNewModelNews(w, 0);
}
void DrawNewRoadVehNews(GuiWindow *w, GuiEvent *)
{
	DrawNewModelNews(w, 1);
}
void DrawNewShipNews(GuiWindow *w, GuiEvent *)
{
	DrawNewModelNews(w, 2);
}
void DrawNewAircraftNews(GuiWindow *w, GuiEvent *)
{
	DrawNewModelNews(w, 3);
}

/** @file engine_gui_test.cpp The preview offer of a new engine model, its figures, and the news of new models. */
#include "gui_fixture.h"

#include "gui/build_vehicle_gui.h"
#include "gui/engine_gui.h"
#include "gui/gui.h"
#include "window/news.h"

#include <gtest/gtest.h>

#include <vector>

using namespace gui_test;

namespace {

std::vector<uint32> _taken;
CommandResult RecordPreview(TileIndex, uint32 flags, uint32 p1, uint32)
{
	if (flags & CMDF_EXECUTE) _taken.push_back(p1);
	return 0;
}

class EngineOffer : public GuiWorld {
  protected:
	void SetUp() override
	{
		GuiWorld::SetUp();
		_taken.clear();
		s.SetCommand(CMD_TAKE_ENGINE_PREVIEW, RecordPreview);
		engine = FindEngine(false);
		ASSERT_NE(engine, 0xFFFFu);
		Engine *e = GetEngine(engine);
		e->flags |= ENGINE_PREVIEWING | ENGINE_OFFER_PENDING;
		e->preview_company = 1;
		e->preview_days_left = 20;
		ASSERT_EQ(GetBestCompanyForPreview(1), company);
	}
	GuiWindow *Offer()
	{
		OpenEngineOfferWindow(engine);
		GuiWindow *w = LookupWindow(WCLS_ENGINE_OFFER, engine);
		Paint();
		return w;
	}
	static void EveryFrame(GuiWindow *w)
	{
		GuiEvent e{};
		e.kind = WEV_EVERY_FRAME;
		CallWindowProc(w, &e);
	}
	uint engine = 0xFFFF;
};

} // namespace

/* Yes takes the preview by its command; No and the close box answer without one; every answer closes the window. */
TEST_F(EngineOffer, YesTakesThePreviewNoAndTheCloseBoxDoNot)
{
	struct Case {
		const char *what;
		int x, y;
		bool takes;
	} cases[] = {{"yes", 180, 178, true}, {"no", 110, 178, false}, {"close box", 5, 5, false}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		_taken.clear();
		GuiWindow *w = Offer();
		ASSERT_NE(w, nullptr);
		EXPECT_EQ(w->width, 300);
		EXPECT_EQ(w->height, 192);
		EXPECT_EQ(w->left, (W - 300) / 2) << "centred";
		Click(w, c.x, c.y);
		EXPECT_EQ(LookupWindow(WCLS_ENGINE_OFFER, engine), nullptr);
		EXPECT_EQ(_taken, c.takes ? std::vector<uint32>{engine} : std::vector<uint32>{});
	}
}

/* An offer taken back while its window is open closes the window at its next frame, and a click on it sends nothing. */
TEST_F(EngineOffer, AWithdrawnOfferClosesItsWindow)
{
	GuiWindow *w = Offer();
	ASSERT_NE(w, nullptr);
	EveryFrame(w);
	ASSERT_EQ(LookupWindow(WCLS_ENGINE_OFFER, engine), w) << "the offer stands";
	GetEngine(engine)->flags &= (uint8)~ENGINE_OFFER_PENDING;
	EveryFrame(w);
	EXPECT_EQ(LookupWindow(WCLS_ENGINE_OFFER, engine), nullptr);

	GetEngine(engine)->flags |= ENGINE_OFFER_PENDING;
	w = Offer();
	ASSERT_NE(w, nullptr);
	GetEngine(engine)->preview_company = 255;
	Click(w, 180, 178);
	EXPECT_TRUE(_taken.empty());
	EXPECT_EQ(LookupWindow(WCLS_ENGINE_OFFER, engine), nullptr);
}

/* The figures of each kind, in the order the preview texts read them; a train without capacity shows no cargo, and a
 * twin-headed engine counts both halves. */
TEST_F(EngineOffer, PreviewFiguresOfEachKind)
{
	const uint twin = FindEngine(false, 0, 255, true);
	ASSERT_NE(twin, 0xFFFFu);
	for (uint e : {engine, twin}) {
		SCOPED_TRACE(e);
		const RailVehicleInfo *rvi = RailVehInfo(e);
		const uint k = e == twin ? 2 : 1;
		DrawTrainEnginePreviewText(e, 150, 130, 248);
		EXPECT_EQ(GetDParam(0), (uint32)GetPurchaseCosts(e).cost);
		EXPECT_EQ(GetDParam(1), rvi->weight_tons * k);
		EXPECT_EQ(GetDParam(2), rvi->max_speed);
		EXPECT_EQ(GetDParam(3), rvi->power_hp * k);
		EXPECT_EQ(GetDParam(4), (uint32)GetPurchaseCosts(e).running);
		EXPECT_EQ(GetDParam(5), rvi->capacity == 0 ? 255u : rvi->cargo_type);
		EXPECT_EQ(GetDParam(6), rvi->capacity * k);
	}
	ASSERT_EQ(RailVehInfo(engine)->capacity, 0) << "the fixture's engine carries nothing";

	const uint road = ROAD_ENGINES_INDEX, ship = SHIP_ENGINES_INDEX, plane = AIRCRAFT_ENGINES_INDEX;
	DrawRoadVehPreviewText(road, 150, 130, 248);
	EXPECT_EQ(GetDParam(0), (uint32)GetPurchaseCosts(road).cost);
	EXPECT_EQ(GetDParam(1), RoadVehInfo(road)->max_speed / 2u);
	EXPECT_EQ(GetDParam(2), (uint32)GetPurchaseCosts(road).running);
	EXPECT_EQ(GetDParam(3), RoadVehInfo(road)->cargo_type);
	EXPECT_EQ(GetDParam(4), RoadVehInfo(road)->capacity);

	DrawShipPreviewText(ship, 150, 130, 248);
	EXPECT_EQ(GetDParam(0), (uint32)GetPurchaseCosts(ship).cost);
	EXPECT_EQ(GetDParam(1), ShipVehInfo(ship)->max_speed / 2u);
	EXPECT_EQ(GetDParam(2), ShipVehInfo(ship)->cargo_type);
	EXPECT_EQ(GetDParam(3), ShipVehInfo(ship)->capacity);
	EXPECT_EQ(GetDParam(4), (uint32)GetPurchaseCosts(ship).running);

	DrawAircraftPreviewText(plane, 150, 130, 248);
	EXPECT_EQ(GetDParam(0), (uint32)GetPurchaseCosts(plane).cost);
	EXPECT_EQ(GetDParam(1), AircraftVehInfo(plane)->max_speed * 128u / 10);
	EXPECT_EQ(GetDParam(2), AircraftVehInfo(plane)->passenger_capacity);
	EXPECT_EQ(GetDParam(3), AircraftVehInfo(plane)->mail_capacity);
	EXPECT_EQ(GetDParam(4), (uint32)GetPurchaseCosts(plane).running);
}

/* Categories by kind and rail type. */
TEST_F(EngineOffer, CategoriesByKindAndRailType)
{
	struct Case {
		uint engine;
		uint16 category;
	} cases[] = {{ROAD_ENGINES_INDEX, STR_BA07_CATEGORY_ROAD},
	             {SHIP_ENGINES_INDEX, STR_BA08_CATEGORY_SHIP},
	             {AIRCRAFT_ENGINES_INDEX, STR_BA09_CATEGORY_AIRCRAFT}};
	for (const Case &c : cases)
		EXPECT_EQ(GetEngineCategoryName(c.engine), c.category) << c.engine;
	const uint16 by_rail[4] = {STR_BA04_CATEGORY_RAIL, STR_BA04_CATEGORY_RAIL, STR_BA05_CATEGORY_MONORAIL, STR_BA06_CATEGORY_MAGLEV};
	for (uint rt = 0; rt < 4; rt++) {
		const uint e = FindEngine(false, rt);
		if (e == 0xFFFF) continue;
		EXPECT_EQ(GetEngineCategoryName(e), by_rail[rt]) << "rail type " << rt;
	}
}

/* The ticker texts of the four kinds name the model; data that names no engine gives an empty text. */
TEST_F(EngineOffer, NewModelNewsTexts)
{
	NewsTextProc *const procs[4] = {GetNewTrainNewsText, GetNewRoadVehNewsText, GetNewShipNewsText, GetNewAircraftNewsText};
	const uint engines[4] = {engine, ROAD_ENGINES_INDEX, SHIP_ENGINES_INDEX, AIRCRAFT_ENGINES_INDEX};
	for (uint k = 0; k < 4; k++) {
		SCOPED_TRACE(k);
		NewsEntry item{};
		item.data_a = engines[k];
		char text[256];
		GetString(text, procs[k](&item), lastof(text));
		char name[64];
		GetString(name, GetEngineName(engines[k]), lastof(name));
		EXPECT_NE(std::string(text).find(name), std::string::npos) << text;
		EXPECT_NE(std::string(text).find("market"), std::string::npos) << text;
		item.data_a = 256;
		GetString(text, procs[k](&item), lastof(text));
		EXPECT_STREQ(text, "");
	}
}

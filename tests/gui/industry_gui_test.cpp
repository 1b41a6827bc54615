/** @file industry_gui_test.cpp The industry directory and its sorting, the window of one industry and the fund window. */
#include "gui_fixture.h"

#include "core/misc.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gui/gui.h"
#include "gui/industry_gui.h"
#include "gfx/palette.h"
#include "window/main_gui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Checks industry sorting, the industry directory, the window of one industry and the fund window
// on a small live map, and can write a picture of built industries. SetUp adds a town and a known
// sort order to the base world, and Build and ViewOf then give a test its industries and their
// windows. The tests act through mouse clicks or events passed straight to a window, and read the
// outcome from the industry, the scroll position or globals such as the sort order. The directory
// is painted before its entries are read, because painting is what refreshes them.
class IndustryWindows : public gui_test::GuiWorld {
  protected:
	Town *town = nullptr;

	void SetUp() override
	{
		// The base goes first: it prepares the world behind s, which the town's tile below is
		// taken from.
		GuiWorld::SetUp();
		_patch_settings.multiple_industry_per_town = true;
		_patch_settings.same_industry_close = true;
		AddPoolBlock(&_Town_pool);
		town = GetTown(0);
		town->xy = s.Tile(32, 40);
		town->inhabitants = 2000;
		ClearIndustrySortBuffer();
		_industry_list_order = 0;
	}

	// Places the first layout of the type. A refusal fails the test without ending it, so a caller
	// may still get null.
	Industry *Build(uint type, uint x, uint y)
	{
		const IndustrySpec *spec = GetIndustrySpec(type);
		Industry *i = CreateIndustry(s.Tile(x, y), type, CMDF_EXECUTE, spec, spec->table[0]);
		EXPECT_NE(i, nullptr) << type;
		return i;
	}

	// Opening returns nothing, so the window is looked up by the industry's index; null means that
	// none opened.
	GuiWindow *ViewOf(const Industry *i)
	{
		OpenIndustryWindow(i->index);
		return LookupWindow(WCLS_INDUSTRY_VIEW, i->index);
	}
};

// Reduces a comparison to -1, 0 or 1, so the cases rely on the sorter's sign and not on its size.
int SignOf(int v)
{
	return (v > 0) - (v < 0);
}

} // namespace

TEST_F(IndustryWindows, SorterCriteriaDirectionsNonProducersAndTies)
{
	Industry a{}, b{};
	// One shared town gives both industries the same name, which is why the cases that fall back
	// to the name expect 0.
	a.town = b.town = town;
	a.index = 1;
	b.index = 2;
	// Fills both cargo slots on every call. Leaving out the second makes it CT_NO_CARGO, so
	// nothing of an earlier case stays behind.
	auto prod = [](Industry &i, uint c0, uint p0, uint8 s0, uint c1 = CT_NO_CARGO, uint p1 = 0, uint8 s1 = 0) {
		i.produced_cargo[0] = (uint8)c0;
		i.last_month_production[0] = (uint16)p0;
		i.last_month_pct_transported[0] = s0;
		i.produced_cargo[1] = (uint8)c1;
		i.last_month_production[1] = (uint16)p1;
		i.last_month_pct_transported[1] = s1;
	};
	// The low bit of order is the direction and the rest picks the criterion: 2 and 3 type, 4 and
	// 5 production, 6 and 7 share. In the sum case a has 50 + 60 = 110 against 100, hence 1; in
	// the share case the smaller of 250 and 10 counts, and 10 against 100 gives -1.
	struct Case {
		const char *what;
		uint8 order;
		std::function<void()> setup;
		int want; ///< sign of a against b
	} cases[] = {
	    {"type up", 2, [&] { a.type = 3; b.type = 7; }, -1},
	    {"type down", 3, [&] { a.type = 3; b.type = 7; }, 1},
	    {"type tie falls to the (equal) name", 2, [&] { a.type = b.type = 4; }, 0},
	    {"production is the sum of both", 4, [&] { prod(a, 1, 50, 0, 2, 60, 0); prod(b, 1, 100, 0); }, 1},
	    {"production down", 5, [&] { prod(a, 1, 50, 0); prod(b, 1, 100, 0); }, 1},
	    {"a non-producer first going up", 4, [&] { prod(a, CT_NO_CARGO, 0, 0); prod(b, 1, 0, 0); }, -1},
	    {"and last going down", 5, [&] { prod(a, CT_NO_CARGO, 0, 0); prod(b, 1, 0, 0); }, 1},
	    {"two non-producers by name", 6, [&] { prod(a, CT_NO_CARGO, 0, 0); prod(b, CT_NO_CARGO, 0, 0); }, 0},
	    {"share: the smaller of two", 6, [&] { prod(a, 1, 9, 250, 2, 9, 10); prod(b, 1, 9, 100); }, -1},
	    {"share down", 7, [&] { prod(a, 1, 9, 250, 2, 9, 10); prod(b, 1, 9, 100); }, 1},
	    {"share non-producer first", 6, [&] { prod(a, 1, 9, 0); prod(b, CT_NO_CARGO, 0, 0); }, 1},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		// Both start each case as equal producers of nothing, so only the case's own setup can
		// tell them apart.
		a.type = b.type = 0;
		prod(a, 1, 0, 0);
		prod(b, 1, 0, 0);
		c.setup();
		_industry_list_order = c.order;
		const Industry *pa = &a, *pb = &b;
		// The sorter takes the addresses of pointers, as qsort passes the elements of a pointer
		// array.
		EXPECT_EQ(SignOf(GeneralIndustrySorter(&pa, &pb)), c.want);
	}
}

TEST_F(IndustryWindows, DirectoryTogglesItsOrderAndGoesToTheClickedIndustry)
{
	Industry *mine = Build(0, 10, 10);
	Industry *power = Build(1, 40, 10);
	// Creates the main view that the row clicks further down have to move.
	SetupColorsAndInitialWindow();
	OpenIndustryList();
	GuiWindow *w = LookupWindow(WCLS_INDUSTRY_LIST, 0);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->vscroll.visible, 16);
	EXPECT_EQ(w->resize_step_y, 10);
	Paint();
	EXPECT_EQ(GetIndustryDirectoryLength(), 2u);

	/* The name button toggles name up and down; another criterion starts up again. */
	Click(w, 50, 20);
	EXPECT_EQ(_industry_list_order, 1);
	Click(w, 50, 20);
	EXPECT_EQ(_industry_list_order, 0);
	Click(w, 150, 20);
	EXPECT_EQ(_industry_list_order, 2);
	Click(w, 150, 20);
	EXPECT_EQ(_industry_list_order, 3);
	Paint();
	/* Type down: the power station (1) before the mine (0). */
	EXPECT_EQ(GetIndustryDirectoryEntry(0), power);

	/* A row takes the main view to its industry; below the last one nothing happens. */
	GuiWindow *main = LookupWindow(WCLS_MAIN_VIEW, 0);
	ASSERT_NE(main, nullptr);
	// With rows 10 high from y 28, offset 15 hits row 1, the mine. This parks the view there
	// first, so that the click on row 0 must change the scroll position.
	Click(w, 100, 28 + 15);
	const int32 sx = WindowData<ViewportWindowData>(main).scroll_x, sy = WindowData<ViewportWindowData>(main).scroll_y;
	Click(w, 100, 28 + 5);
	EXPECT_TRUE(WindowData<ViewportWindowData>(main).scroll_x != sx || WindowData<ViewportWindowData>(main).scroll_y != sy);
	const int32 tx = WindowData<ViewportWindowData>(main).scroll_x, ty = WindowData<ViewportWindowData>(main).scroll_y;
	// Offset 55 is row 5, past the two entries, so the view has to stay at the power station.
	Click(w, 100, 28 + 55);
	EXPECT_EQ(WindowData<ViewportWindowData>(main).scroll_x, tx);
	EXPECT_EQ(WindowData<ViewportWindowData>(main).scroll_y, ty);

	/* Once the last industry is gone, so is the list. */
	for (Industry *i : {mine, power}) {
		// Both industries must be gone before the paint, since the length and the scrollbar count
		// are read from the refreshed list.
		DismantleIndustry(i);
		i->xy = 0;
	}
	Paint();
	EXPECT_EQ(GetIndustryDirectoryLength(), 0u);
	EXPECT_EQ(w->vscroll.count, 0);
}

// Clicks at x 8 halve the rate and clicks at x 20 double it, within 1 to 255: 16 becomes 8, two
// doublings make 32, 200 stops at 255 and 1 stays 1. Last month's production follows at once, 8 x
// 8 = 64.
TEST_F(IndustryWindows, ProductionIsEditedOnlyInTheEditorOrWithTheCheat)
{
	Industry *mine = Build(0, 10, 10);
	Industry *power = Build(1, 40, 10);
	mine->production_rate[0] = 16;
	GuiWindow *w = ViewOf(mine);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 260);
	EXPECT_EQ(w->height, 160);
	ASSERT_NE(w->viewport, nullptr);

	/* In a game without the cheat the arrows do nothing. */
	EXPECT_FALSE(IsProductionEditable(mine));
	Click(w, 8, 130);
	EXPECT_EQ(mine->production_rate[0], 16);

	_cheats[CHEAT_SETUP_PROD].value = 1;
	EXPECT_TRUE(IsProductionEditable(mine));
	/* A power station accepts coal: not its production to edit. */
	EXPECT_FALSE(IsProductionEditable(power));
	Click(w, 8, 130);
	EXPECT_EQ(mine->production_rate[0], 8);
	EXPECT_EQ(mine->last_month_production[0], 64);
	Click(w, 20, 130);
	Click(w, 20, 130);
	EXPECT_EQ(mine->production_rate[0], 32);
	mine->production_rate[0] = 200;
	Click(w, 20, 130);
	EXPECT_EQ(mine->production_rate[0], 255);
	mine->production_rate[0] = 1;
	Click(w, 8, 130);
	EXPECT_EQ(mine->production_rate[0], 1);

	/* The query shows the production, rate x 8: the entry goes back as a rate. */
	struct Case {
		const char *text;
		bool ok;
		uint8 rate;
	} cases[] = {{"800", true, 100}, {"7", true, 1}, {"99999", true, 255}, {"", false, 0}, {"12x", false, 0}, {"x", false, 0}};
	// The entry is divided by 8 and held within 1 to 255: 800 gives 100, 7 would give 0 and
	// becomes 1, 99999 becomes 255. Digits followed by a letter are refused as a whole, and the
	// rate is then not looked at.
	for (const Case &c : cases) {
		uint8 rate = 0;
		EXPECT_EQ(ParseProductionEntry(c.text, &rate), c.ok) << c.text;
		if (c.ok) {
			EXPECT_EQ(rate, c.rate) << c.text;
		}
	}
	mine->production_rate[0] = 10;
	GuiEvent e{};
	e.kind = WEV_TEXT_ENTERED;
	e.text = "80";
	CallWindowProc(w, &e);
	EXPECT_EQ(mine->production_rate[0], 10);
	e.text = "nonsense";
	CallWindowProc(w, &e);
	EXPECT_EQ(mine->production_rate[0], 10);
	// The cheat is a global, so it is switched off again. The checks since it was set are EXPECTs,
	// which do not leave the test early and skip this.
	_cheats[CHEAT_SETUP_PROD].value = 0;

	/* The window closes with its industry. */
	DismantleIndustry(mine);
	mine->xy = 0;
	EXPECT_EQ(LookupWindow(WCLS_INDUSTRY_VIEW, mine->index), nullptr);
}

TEST_F(IndustryWindows, FundWindowByClimateAndSettingAndNoneForASpectator)
{
	// count is the length of the list, and first and last are the industry types at its two ends.
	struct Case {
		uint climate;
		bool raw;
		uint count, first, last;
	} cases[] = {{0, false, 5, 1, 8}, {0, true, 11, 1, 18}, {1, false, 5, 1, 7}, {2, true, 12, 25, 21}, {3, false, 4, 27, 33}};
	for (const Case &c : cases) {
		_opt.landscape = (uint8)c.climate;
		_patch_settings.build_rawmaterial_ind = c.raw;
		uint t = FundListTemplate();
		// Lists with raw material industries come four after the plain ones: climate 2 with them
		// is list 6, whose 12 entries run from type 25 to 21. Position 12, just past the end,
		// yields 255.
		EXPECT_EQ(t, c.climate + (c.raw ? 4 : 0));
		EXPECT_EQ(FundListType(t, 0), c.first);
		EXPECT_EQ(FundListType(t, c.count - 1), c.last);
		EXPECT_EQ(FundListType(t, c.count), 255u);
	}
	// The loop ends in climate 3. Going back to climate 0 without raw materials makes type 1 the
	// first entry, and so the first button of the window opened below.
	_opt.landscape = 0;
	_patch_settings.build_rawmaterial_ind = false;

	_acting_player = PLAYER_SPECTATOR;
	OpenIndustryFundingWindow();
	EXPECT_EQ(LookupWindow(WCLS_INDUSTRY_FUNDING, 0), nullptr);

	s.ActAs(company);
	OpenIndustryFundingWindow();
	GuiWindow *w = LookupWindow(WCLS_INDUSTRY_FUNDING, 0);
	ASSERT_NE(w, nullptr);
	EXPECT_EQ(w->width, 170);
	EXPECT_GE(w->height, 116);
	/* The power station's button starts placing; a tile funds it. */
	Click(w, 80, 16 + 5);
	EXPECT_EQ(_placement.window_class, WCLS_INDUSTRY_FUNDING);
	// Read before the tile is chosen, so that the difference is exactly the price of type 1.
	int64 before = s.Company(company).money;
	GuiEvent e{};
	e.kind = WEV_PLACE_AT_TILE;
	e.tile = s.Tile(20, 30);
	CallWindowProc(w, &e);
	EXPECT_EQ(_industry_count, 1u);
	EXPECT_EQ(before - s.Company(company).money, GetIndustryBuildCost(1));
	// A successful funding also ends the placing.
	EXPECT_EQ(_placement.place_mode, 0);
}

TEST_F(IndustryWindows, AGameShotOfIndustries)
{
	const char *out = std::getenv("CORVANE_INDUSTRY_SHOT");
	if (out == nullptr) GTEST_SKIP() << "set CORVANE_INDUSTRY_SHOT to a file name for a picture";
	_patch_settings.same_industry_close = true;
	_patch_settings.oil_refinery_limit = 64;
	uint types[] = {0, 1, 2, 3, 4, 6, 8, 9, 11, 18};
	uint x = 4;
	for (uint t : types) {
		const IndustrySpec *spec = GetIndustrySpec(t);
		Industry *i = CreateIndustry(s.Tile(x, 30 + (x % 3)), t, CMDF_EXECUTE, spec, spec->table[0]);
		// Calls CreateIndustry directly because Build would fail the test on a refusal. A refused
		// type is passed over and leaves x alone, so the next one tries the same column.
		if (i == nullptr) continue;
		for (uint yy = 0; yy < i->height; yy++)
			for (uint xx = 0; xx < i->width; xx++) {
				TileIndex tt = i->xy + TileDiffXY((int)xx, (int)yy);
				// A layout need not fill its rectangle, so only industry tiles are marked
				// completed; m1 of another tile type must not be overwritten.
				if (IsTileType(tt, MP_INDUSTRY)) _m[tt].m1 = INDUSTRY_COMPLETED | 3;
			}
		x += i->width + 1;
	}
	SetupColorsAndInitialWindow();
	CentreMainViewOnTile(s.Tile(26, 30));
	GuiWindow *main = LookupWindow(WCLS_MAIN_VIEW, 0);
	ASSERT_NE(main, nullptr);
	// Centring sets the window's scroll position; it is copied to the viewport by hand so that the
	// single paint below already shows that place.
	main->viewport->virtual_left = WindowData<ViewportWindowData>(main).scroll_x;
	main->viewport->virtual_top = WindowData<ViewportWindowData>(main).scroll_y;
	Paint();
	FILE *f = std::fopen(out, "wb");
	ASSERT_NE(f, nullptr);
	std::fprintf(f, "P6\n%d %d\n255\n", W, H);
	// Each screen byte is a palette index and becomes three colour bytes, as binary PPM wants.
	// Rows are W bytes long without padding, so the buffer can be written straight through.
	for (uint8 p : screen) {
		uint8 rgb[3] = {_screen_palette[p].r, _screen_palette[p].g, _screen_palette[p].b};
		std::fwrite(rgb, 1, 3, f);
	}
	std::fclose(f);
}

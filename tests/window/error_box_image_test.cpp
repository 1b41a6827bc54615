/** @file error_box_image_test.cpp The error boxes drawn with the generated graphics, fonts and texts; the main view after a load. */
#include "core/game_frame.h"
#include "core/map.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/saveload/afterload.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "gfx/gfxinit.h"
#include "gfx/palette_table.h"
#include "gfx/spritecache.h"
#include "gfx/text.h"
#include "strings/strings.h"
#include "support/fake_sprites.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "table/strings.h"
#include "window/main_gui.h"
#include "window/misc_gui.h"
#include "window/viewport.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

using namespace window_test;

namespace {

class GeneratedWindows : public WindowFixture {
  protected:
	corvane_test::ScopedDataDir data{CORVANE_GAME_DIR "/data"};

	void SetUp() override
	{
		WindowFixture::SetUp();
		static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
		ASSERT_TRUE(pack_loaded);
		_opt.landscape = 0;
		LoadSpriteTables();
		BuildGlyphWidthTable();
		for (SpriteID s = PALETTE_RECOLOUR_START; s < PALETTE_RECOLOUR_START + 16; s++) {
			memcpy(_colour_ramps[s - PALETTE_RECOLOUR_START], static_cast<const uint8 *>(GetRawSprite(s)) + 198, 8);
		}
		CreateMapArrays(64, 64);
		_patch_settings.errmsg_duration = 5;
	}
	void TearDown() override
	{
		CloseAllWindows();
		corvane_test::ForgetLoadedGraphics();
		WindowFixture::TearDown();
	}

	/** Pixels of the window's rectangle (window-relative, right and bottom exclusive) that are not the colour. */
	int NotColour(const GuiWindow *w, int l, int t, int r, int b, uint8 colour) const
	{
		int n = 0;
		for (int y = t; y < b; y++)
			for (int x = l; x < r; x++)
				n += Px(w->left + x, w->top + y) != colour;
		return n;
	}

	/** Writes the screen to $CORVANE_TEST_IMAGES/<name>.ppm in the base palette, when that is set, for looking at. */
	void MaybeWriteScreen(const char *name) const
	{
		const char *dir = getenv("CORVANE_TEST_IMAGES");
		if (dir == nullptr) return;
		std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
		out << "P6\n" << _screen.width << " " << _screen.height << "\n255\n";
		for (int i = 0; i < _screen.width * _screen.height; i++) {
			const Colour &c = _base_palettes[0][screen[(size_t)i]];
			out << (char)c.r << (char)c.g << (char)c.b;
		}
	}
};

} // namespace

/* The owner's face beside the texts when a company's property is in the way; a plain box with the texts otherwise. */
TEST_F(GeneratedWindows, TheFaceBoxShowsTheOwnersFaceBesideTheTexts)
{
	PlayerRecord *p = GetPlayer(2);
	p->face = 0x2A5C39E1;
	p->colour = 6;
	SetDParam(0, STR_0094_MESSAGE);
	SetDParam(2, 2);
	ShowErrorBox(STR_0112_OWNED_BY, STR_0007_FLAT_LAND_NEEDED_HERE, 0, 0);
	GuiWindow *w = LookupWindow(WCLS_ERROR_BOX, 0);
	ASSERT_NE(w, nullptr);
	SetWindowFlash(w, 0);
	DrawDirtyBlocks();
	MaybeWriteScreen("face_box");

	const uint8 panel = _colour_ramps[4][5];
	/* The face left of x 95, the texts centred on x 214 about y 45 and y 90. */
	EXPECT_GT(NotColour(w, 2, 16, 95, 135, panel), 2000);
	EXPECT_GT(NotColour(w, 150, 40, 280, 52, panel), 50);
	EXPECT_GT(NotColour(w, 150, 85, 280, 97, panel), 50);
	EXPECT_EQ(NotColour(w, 100, 110, 330, 134, panel), 0);

	/* The plain box: the heading at y 15, the message at y 30, nothing where a face would be. */
	ShowErrorBox(STR_0007_FLAT_LAND_NEEDED_HERE, STR_0094_MESSAGE, 0, 0);
	w = LookupWindow(WCLS_ERROR_BOX, 0);
	SetWindowFlash(w, 0);
	DrawDirtyBlocks();
	MaybeWriteScreen("plain_box");
	EXPECT_GT(NotColour(w, 60, 15, 180, 25, panel), 50);
	EXPECT_GT(NotColour(w, 40, 30, 200, 40, panel), 50);
	EXPECT_EQ(NotColour(w, 2, 16, 30, 44, panel), 0);
}

/* After a load the main view looks where the game was saved; a zoom beyond the farthest is read as the farthest. */
TEST_F(GeneratedWindows, ALoadedViewKeepsItsPlaceAndAZoomOfAtMostTwo)
{
	corvane_test::Scenario world(64, 64);
	corvane_test::PlaceTestTown(TileXY(32, 32));
	_sl_version = SL_CURRENT_VERSION;
	_view_saved_x = -100;
	_view_saved_y = 200;
	_view_saved_zoom = 7;
	ASSERT_TRUE(ConvertLoadedGame());
	GuiWindow *w = LookupWindow(WCLS_MAIN_VIEW, 0);
	ASSERT_NE(w, nullptr);
	ASSERT_NE(w->viewport, nullptr);
	EXPECT_EQ(w->viewport->zoom, 2);
	EXPECT_EQ(w->viewport->virtual_width, W << 2);
	EXPECT_EQ(w->viewport->virtual_height, H << 2);
	const ViewportWindowData &d = WindowData<ViewportWindowData>(w);
	EXPECT_EQ(d.scroll_x, -100);
	EXPECT_EQ(d.scroll_y, 200);
	/* Saved again, the view keeps that place and zoom. */
	StoreMainViewportPosition();
	EXPECT_EQ(_view_saved_zoom, 2);
	EXPECT_EQ(_view_saved_x, -100);
}

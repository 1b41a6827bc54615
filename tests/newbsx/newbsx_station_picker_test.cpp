/** @file newbsx_station_picker_test.cpp The rail station picker with a file's station classes and designs: the class
 * list, the design list and its previews, a design's limits and refusal, and the station it builds. */
#include "file_in_game_fixture.h"

#include "gui/rail_gui.h"
#include "newbsx/newbsx_station.h"
#include "world/station.h"
#include "world/station_map.h"

#include <algorithm>
#include <string>
#include <vector>

using bsx::Action;
using bsx::ExtensionWriter;

namespace {

constexpr uint8 GLASS_COLOUR = 0x47;
constexpr uint8 BRICK_COLOUR = 0xB5;

/** Design `id` of the class: a layout per axis of platform ground and one building, that takes no single platform
 * when `two_or_more`. */
Action Design(uint8 id, uint32 label, bool two_or_more, bool asks_availability)
{
	Action a(0x00);
	a.U8(4).U8(2 + two_or_more + asks_availability).U8(1).U8(id).U8(0x08).U32(label);
	a.U8(0x09).U8(2);
	for (int axis = 0; axis < 2; axis++)
		a.U32(1012 + axis).U8(0).U8(0).U8(0).U8(16).U8(16).U8(10).U32(0x42D).U8(0x80);
	if (two_or_more) a.U8(0x0C).U8(0x01);
	if (asks_availability) a.U8(0x0B).U8(0x01);
	return a;
}

/**
 * Class 'B45S' ("Bays") of the designs "Glass Hall" and "Brick Shed" (no single platform); class 'XTRA' ("Extras") of
 * "Open Yard" and "Closed Yard", which the file refuses to have built.
 */
std::string PickerFile()
{
	ExtensionWriter w = corvane_test::BSXStart(0x50494B52);
	w.Add(Design(0, 0x53353442, false, false));
	w.Add(Design(1, 0x53353442, true, false));
	w.Add(Design(2, 0x41525458, false, false));
	w.Add(Design(3, 0x41525458, false, true));
	w.Add(Action(0x01).U8(4).U8(2).U8(1));
	w.AddSprite(corvane_test::SolidSprite(32, 24, -16, -20, GLASS_COLOUR));
	w.AddSprite(corvane_test::SolidSprite(32, 24, -16, -20, BRICK_COLOUR));
	w.Add(Action(0x02).U8(4).U8(0).U8(1).U8(1).U16(0).U16(0));
	w.Add(Action(0x02).U8(4).U8(1).U8(1).U8(1).U16(1).U16(1));
	/* On the callback number: availability (0x13) answers 0, everything else draws the glass. */
	w.Add(Action(0x02).U8(4).U8(2).U8(0x81).U8(0x0C).U8(0x00).U8(0xFF).U8(1).U16(0x8000).U8(0x13).U8(0x13).U16(0));
	w.Add(Action(0x03).U8(4).U8(2).U8(0).U8(2).U8(0).U16(0));
	w.Add(Action(0x03).U8(4).U8(1).U8(1).U8(0).U16(1));
	w.Add(Action(0x03).U8(4).U8(1).U8(3).U8(0).U16(2));
	w.Add(Action(0x04).U8(4).U8(0xFF).U8(1).U16(0xC400).Text("Bays"));
	w.Add(Action(0x04).U8(4).U8(0xFF).U8(1).U16(0xC402).Text("Extras"));
	w.Add(Action(0x04).U8(4).U8(0xFF).U8(4).U16(0xC500).Text("Glass Hall").Text("Brick Shed").Text("Open Yard").Text("Closed Yard"));
	return w.Finish();
}

class StationPickerWithAFile : public corvane_test::FileInGame {
  protected:
	GuiWindow *bar = nullptr;

	std::string File() override { return PickerFile(); }
	void SetUp() override
	{
		FileInGame::SetUp();
		if (HasFatalFailure()) return;
		_patch_settings.station_spread = 12;
		_rail_remove_mode = 0;
		_rail_station_picker = RailStationPickerState{AXIS_ALONG_X, 1, 1, 0, 0, 0, 0, 1};
		OpenRailToolbar(RAILTYPE_BASIC, -1);
		bar = LookupWindow(WCLS_BUILD_TOOLBAR, 0);
		ASSERT_NE(bar, nullptr);
	}

	static std::vector<std::string> Texts(GuiWindow *w)
	{
		std::vector<std::string> out;
		for (const DrawnWindowText &t : RedrawWindowTexts(w))
			out.push_back(t.text);
		return out;
	}
	static bool Shows(const std::vector<std::string> &texts, const std::string &text)
	{
		return std::find(texts.begin(), texts.end(), text) != texts.end();
	}
	/** Pixels of the colour in the window's two previews. */
	int PreviewPixels(GuiWindow *w, uint8 colour)
	{
		RedrawWindowTexts(w);
		return Pixels(w->left + 7, w->top + 26 + 90, 68 + 66, 48, colour);
	}
	static void ChooseClass(GuiWindow *w, int item)
	{
		GuiEvent e{};
		e.kind = WEV_LIST_CHOSEN;
		e.widget = 23;
		e.item = item;
		CallWindowProc(w, &e);
	}
	static void ClickDesignRow(GuiWindow *w, int row) { Click(w, 24, 10, 32 + 14 * row + 3); }
};

TEST_F(StationPickerWithAFile, ClassesDesignsPreviewsAndTheStationBuilt)
{
	ASSERT_EQ(CountStationClasses(), 4u);
	Click(bar, RTW_STATION);
	GuiWindow *p = LookupWindow(WCLS_STATION_PICKER, 0);
	ASSERT_NE(p, nullptr);
	ASSERT_GT(p->widget_count, 24u) << "the form with classes";

	/* The class list: the built-in stations and the file's two classes; the waypoints' class is not offered. */
	Click(p, 23);
	GuiWindow *list = LookupWindow(WCLS_DROP_LIST, 0);
	ASSERT_NE(list, nullptr);
	const std::vector<std::string> classes = Texts(list);
	EXPECT_TRUE(Shows(classes, "Bays") && Shows(classes, "Extras")) << ::testing::PrintToString(classes);
	EXPECT_EQ(classes.size(), 3u) << ::testing::PrintToString(classes);
	CloseWindow(list);

	ChooseClass(p, 2);
	EXPECT_EQ(_rail_station_picker.station_class, 2);
	EXPECT_EQ(_rail_station_picker.design_count, 2);
	std::vector<std::string> shown = Texts(p);
	EXPECT_TRUE(Shows(shown, "Bays") && Shows(shown, "Glass Hall") && Shows(shown, "Brick Shed")) << ::testing::PrintToString(shown);
	EXPECT_GT(PreviewPixels(p, GLASS_COLOUR), 2 * 200) << "both previews show the chosen design's building";
	EXPECT_EQ(PreviewPixels(p, BRICK_COLOUR), 0);

	/* The second design takes no single platform: the count moves on to two. */
	ClickDesignRow(p, 1);
	EXPECT_EQ(_rail_station_picker.design, 1);
	EXPECT_EQ(_rail_station_picker.platform_count, 2);
	EXPECT_GT(PreviewPixels(p, BRICK_COLOUR), 2 * 200);
	EXPECT_TRUE(IsWidgetDisabled(p, 5)) << "one platform is not offered";
	EXPECT_EQ(PreviewPixels(p, GLASS_COLOUR), 0);

	/* Built with the chosen design: its slot on every tile. */
	PlaceAt(bar, world->Tile(20, 20));
	const TileIndex t = world->Tile(20, 20);
	ASSERT_TRUE(IsTileType(t, MP_STATION));
	const StationSpec *built = GetTileStationSpec(t);
	ASSERT_NE(built, nullptr);
	EXPECT_EQ(built, GetCustomStationSpec(2, 1));
	EXPECT_EQ(GetTileStationSpec(world->Tile(20, 21)), built);

	/* A file's design keeps the tool for the next station. */
	Frame();
	ASSERT_EQ(LookupWindow(WCLS_STATION_PICKER, 0), p);
	EXPECT_TRUE(IsWidgetLowered(bar, RTW_STATION));

	/* The other class: the refused design cannot be chosen. */
	ChooseClass(p, 3);
	EXPECT_EQ(_rail_station_picker.design, 0);
	shown = Texts(p);
	EXPECT_TRUE(Shows(shown, "Extras") && Shows(shown, "Open Yard") && Shows(shown, "Closed Yard")) << ::testing::PrintToString(shown);
	ClickDesignRow(p, 1);
	EXPECT_EQ(_rail_station_picker.design, 0) << "the file refuses the closed yard";
}

} // namespace

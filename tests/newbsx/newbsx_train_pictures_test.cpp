/** @file newbsx_train_pictures_test.cpp A file's train engine bought and run by the real commands: it takes the
 * file's picture of every direction it drives in round a loop, and the depot window draws it in the file's picture. */
#include "file_in_game_fixture.h"

#include "gui/gui.h"
#include "newbsx/newbsx_vehicle.h"
#include "vehicle/engine.h"
#include "vehicle/train.h"
#include "vehicle/vehicle.h"
#include "world/rail.h"
#include "world/track.h"

#include <set>
#include <string>

using bsx::Action;
using bsx::ExtensionWriter;

namespace {

/** The colour of the file's picture of direction d. */
constexpr uint8 DIRECTION_COLOUR[8] = {0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x1B, 0x1C};

/** Engine 0 in one set of eight pictures, one colour per direction, through a real group. */
std::string EngineFile()
{
	ExtensionWriter w = corvane_test::BSXStart(0x44495253);
	w.Add(Action(0x00).U8(0).U8(1).U8(1).U8(0).U8(0x12).U8(0xFD));
	w.Add(Action(0x01).U8(0).U8(1).U8(8));
	for (int d = 0; d < 8; d++)
		w.AddSprite(corvane_test::SolidSprite(24, 16, -12, -10, DIRECTION_COLOUR[d]));
	w.Add(Action(0x02).U8(0).U8(0).U8(1).U8(1).U16(0).U16(0));
	w.Add(Action(0x03).U8(0).U8(1).U8(0).U8(0).U16(0));
	return w.Finish();
}

class FileTrain : public corvane_test::FileInGame {
  protected:
	std::string File() override { return EngineFile(); }
	void SetUp() override
	{
		FileInGame::SetUp();
		if (HasFatalFailure()) return;
		_patch_settings.max_trains = 50;
		_patch_settings.realistic_acceleration = false;
		SetUpEnginesAtGameStart();
		GetEngine(0)->company_avail = 0xFF;
		world->Company(company).rail_types = 0x0F;
		_interactive_player = company;
	}
	void Lay(uint x, uint y, Track t) { ASSERT_TRUE(CommandSucceeded(world->Exec(world->Tile(x, y), CMD_LAY_RAIL_PIECE, 0, t))); }
};

/*
 * A loop round (10, 10)-(16, 16): straight sides and a corner piece at each corner, so that a lap drives all eight
 * directions. The depot at (9, 13) opens to the south-west onto the west side through a second corner piece.
 */
TEST_F(FileTrain, EveryDirectionRoundALoopAndTheDepotWindow)
{
	for (uint i = 11; i <= 15; i++) {
		Lay(i, 10, TRACK_ALONG_X);
		Lay(i, 16, TRACK_ALONG_X);
		Lay(10, i, TRACK_ALONG_Y);
		Lay(16, i, TRACK_ALONG_Y);
	}
	Lay(10, 10, TRACK_CORNER_S);
	Lay(16, 10, TRACK_CORNER_E);
	Lay(10, 16, TRACK_CORNER_W);
	Lay(16, 16, TRACK_CORNER_N);
	Lay(10, 13, TRACK_CORNER_N);
	const TileIndex depot = world->Tile(9, 13);
	ASSERT_TRUE(CommandSucceeded(world->Exec(depot, CMD_CONSTRUCT_RAIL_DEPOT, RAILTYPE_BASIC, DIAGDIR_SOUTHWEST)));
	ASSERT_TRUE(CommandSucceeded(world->Exec(depot, CMD_BUY_RAIL_VEH, 0, 0)));
	Vehicle *v = GetVehicle(_new_vehicle_index);
	ASSERT_EQ(v->image_base, 0xFD);

	/* In the depot window: the file's picture of direction 6. */
	GuiWindow *w = ShowDepotWindow(depot, VEH_Train);
	ASSERT_NE(w, nullptr);
	RedrawWindowTexts(w);
	EXPECT_GT(Pixels(w->left, w->top, w->width, w->height, DIRECTION_COLOUR[6]), 24 * 16 / 2);
	CloseWindow(w);

	ASSERT_TRUE(CommandSucceeded(world->Exec(v->tile, CMD_HALT_RESUME_TRAIN, v->index, 0)));
	const uint32 first = ResolveVehicleSprite(0, v, 0);
	ASSERT_NE(first, 0u);
	std::set<uint32> shown;
	for (int i = 0; i < 3000 && shown.size() < 8; i++) {
		world->RunTicks(1);
		if (!(v->vehstatus & VS_INVISIBLE)) shown.insert(v->image);
	}
	EXPECT_EQ(shown.size(), 8u) << "the pictures shown on the map round the loop";
	for (uint32 image : shown) {
		EXPECT_GE(image, first) << "only the file's pictures";
		EXPECT_LT(image, first + 8);
	}
}

} // namespace

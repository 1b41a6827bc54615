/** @file driving_side_test.cpp The road side command: which side, when road vehicles are about, which options it sets. */
#include "core/game_frame.h"
#include "core/settings.h"
#include "support/scenario.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"

#include <gtest/gtest.h>

/* The side is 0 or 1; a game with a road vehicle refuses to switch, the title screen does not; an execution sets the
 * options in force only, a test changes nothing. */
TEST(DrivingSide, SwitchesOnlyWithoutRoadVehiclesOutsideTheTitle)
{
	corvane_test::Scenario s;
	const Owner company = s.AddCompany();
	SetUpEnginesAtGameStart();
	_patch_settings.max_roadveh = 500;
	s.SetMoney(company, 1000000);
	GameOptions newgame = _newgame_options;
	struct Case {
		const char *what;
		uint8 play_mode;
		bool road_vehicle;
		uint32 side;
		bool ok;
	} cases[] = {
	    {"game, no road vehicle, left", PM_NORMAL, false, 0, true},
	    {"game, no road vehicle, right", PM_NORMAL, false, 1, true},
	    {"side 2", PM_NORMAL, false, 2, false},
	    {"game with a road vehicle", PM_NORMAL, true, 0, false},
	    {"editor with a road vehicle", PM_EDITOR, true, 0, false},
	    {"title with a road vehicle", PM_TITLE, true, 0, true},
	};
	const TileIndex depot = s.Tile(20, 20);
	ASSERT_FALSE(CommandFailed(s.Exec(depot, CMD_CONSTRUCT_ROAD_DEPOT, 2, 0)));
	Vehicle *bus = nullptr;
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		if (c.road_vehicle && bus == nullptr) {
			for (uint e = ROAD_ENGINES_INDEX; e < ROAD_ENGINES_INDEX + NUM_ROAD_ENGINES && bus == nullptr; e++)
				if (!CommandFailed(s.Exec(depot, CMD_BUY_ROAD_VEH, e, 0))) bus = GetVehicle(_new_vehicle_index);
			ASSERT_NE(bus, nullptr);
		}
		_play_mode = c.play_mode;
		_opt_ptr = c.play_mode == PM_TITLE ? &_newgame_options : &_opt;
		_opt.road_side = _newgame_options.road_side = 1 - (uint8)(c.side & 1);
		const uint8 before = _opt_ptr->road_side;
		EXPECT_EQ(!CommandFailed(s.Exec(0, CMD_SWITCH_DRIVING_SIDE, c.side, 0, 0)), c.ok) << "tested";
		EXPECT_EQ(_opt_ptr->road_side, before) << "a test changes nothing";
		EXPECT_EQ(!CommandFailed(s.Exec(0, CMD_SWITCH_DRIVING_SIDE, c.side, 0)), c.ok) << "executed";
		EXPECT_EQ(_opt_ptr->road_side, c.ok ? c.side : before);
		GameOptions &other = c.play_mode == PM_TITLE ? _opt : _newgame_options;
		EXPECT_EQ(other.road_side, 1 - (c.side & 1)) << "the other set keeps its side";
	}
	_play_mode = PM_NORMAL;
	_opt_ptr = &_opt;
	_newgame_options = newgame;
}

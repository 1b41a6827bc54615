/** @file signal_block_test.cpp Signal blocks walked over real track with train parts in the vehicle position hash. */
#include "economy/economy.h"
#include "support/scenario.h"
#include "vehicle/vehicle.h"
#include "world/rail_map.h"
#include "world/signal.h"

#include <gtest/gtest.h>

using namespace corvane_test;

namespace {

class SignalBlockTest : public ::testing::Test {
  protected:
	void SetUp() override
	{
		ResetLivePrices();
		company = s.AddCompany();
		s.Company(company).rail_types = 0x0F;
		s.SetMoney(company, 100000000);
	}
	void Lay(uint x, uint y, Track t) { ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(x, y), CMD_LAY_RAIL_PIECE, 0, t))) << x << "," << y; }
	/** Signals at the positions given, of a type, all green to begin with. */
	void Signals(uint x, uint y, Track t, uint8 positions, SignalType type)
	{
		ASSERT_TRUE(CommandSucceeded(s.Exec(s.Tile(x, y), CMD_PLACE_SIGNAL, t, positions)));
		SetSignalType(s.Tile(x, y), type);
	}
	/** A train part standing on a piece of a tile, filed in the position hash as a moving train is. */
	Vehicle *Train(uint x, uint y, TrackBits track)
	{
		Vehicle *v = ClaimVehicleSlot();
		v->type = VEH_Train;
		v->subtype = TRAIN_SUB_FRONT;
		v->owner = company;
		v->tile = s.Tile(x, y);
		v->x_pos = (int32)(x * 16 + 8);
		v->y_pos = (int32)(y * 16 + 8);
		v->u.rail.track = track;
		RefreshVehicleScreenBox(v);
		return v;
	}
	void Remove(Vehicle *v)
	{
		UpdateVehiclePosHash(v, INVALID_COORD, 0);
		v->box_left = INVALID_COORD;
		v->type = 0;
	}
	uint8 States(uint x, uint y) { return GetSignalStates(s.Tile(x, y)); }

	Scenario s;
	Owner company = 0;
};

} // namespace

TEST_F(SignalBlockTest, ATrainTurnsOnlyTheSignalIntoItsBlockRed)
{
	for (uint x = 10; x <= 20; x++)
		Lay(x, 10, TRACK_ALONG_X);
	Signals(15, 10, TRACK_ALONG_X, 0xC0, SIGNAL_PLAIN);
	EXPECT_EQ(States(15, 10), 0xF0) << "both blocks empty: green both ways";

	/* A train in the NE block: the signal that lets trains heading NE into it turns red, the other stays green. */
	Vehicle *v = Train(12, 10, TRACK_BIT_X);
	EXPECT_TRUE(RecomputeSignalSegment(s.Tile(10, 10), DIAGDIR_SOUTHWEST)) << "the block is occupied";
	EXPECT_EQ(States(15, 10) & 0xC0, 0x40);
	/* A train on a piece across the track does not count. */
	Remove(v);
	Train(12, 10, TRACK_BIT_Y);
	EXPECT_FALSE(RecomputeSignalSegment(s.Tile(10, 10), DIAGDIR_SOUTHWEST));
	EXPECT_EQ(States(15, 10) & 0xC0, 0xC0);

	/* A train in the SW block, found by the update a command makes. */
	Train(18, 10, TRACK_BIT_X);
	UpdateSignalsBothWays(s.Tile(19, 10), TRACK_ALONG_X);
	EXPECT_EQ(States(15, 10) & 0xC0, 0x80);
}

/*
 * A throat walked from (16,10) towards the NE: the X line reaches the entry signal at (12,10); the W piece at (14,10)
 * branches to an exit at (14,8) heading NW, the S piece at (15,10) to an exit at (15,12) heading SE.
 */
class ThroatTest : public SignalBlockTest {
  protected:
	void SetUp() override
	{
		SignalBlockTest::SetUp();
		for (uint x = 11; x <= 16; x++)
			Lay(x, 10, TRACK_ALONG_X);
		Lay(14, 10, TRACK_CORNER_W);
		Lay(14, 9, TRACK_ALONG_Y);
		Lay(14, 8, TRACK_ALONG_Y);
		Lay(14, 7, TRACK_ALONG_Y);
		Lay(15, 10, TRACK_CORNER_S);
		Lay(15, 11, TRACK_ALONG_Y);
		Lay(15, 12, TRACK_ALONG_Y);
		Lay(15, 13, TRACK_ALONG_Y);
	}
	void Exits(uint8 states_x1, uint8 states_x2)
	{
		SetSignalStates(s.Tile(14, 8), states_x1);
		SetSignalStates(s.Tile(15, 12), states_x2);
	}
	bool Walk() { return RecomputeSignalSegment(s.Tile(16, 10), DIAGDIR_NORTHEAST); }
};

TEST_F(ThroatTest, AnEntryIsRedWhileEveryExitIsRed)
{
	Signals(12, 10, TRACK_ALONG_X, 0x40, SIGNAL_PRE_ENTRY); // lets trains heading SW into the throat
	Signals(14, 8, TRACK_ALONG_Y, 0x40, SIGNAL_PRE_EXIT);   // leads trains heading NW out of it
	Signals(15, 12, TRACK_ALONG_Y, 0x80, SIGNAL_PRE_EXIT);  // leads trains heading SE out of it

	Exits(0x00, 0x00);
	EXPECT_TRUE(Walk()) << "no exit is free";
	EXPECT_EQ(States(12, 10) & 0x40, 0) << "red although the throat is empty";

	Exits(0x00, 0x80);
	EXPECT_FALSE(Walk());
	EXPECT_EQ(States(12, 10) & 0x40, 0x40) << "one exit is free";

	/* A train in the throat holds the entry red whatever the exits show. */
	Train(13, 10, TRACK_BIT_X);
	EXPECT_TRUE(Walk());
	EXPECT_EQ(States(12, 10) & 0x40, 0);
}

TEST_F(ThroatTest, AComboSignalDoesNotCountItsOwnExit)
{
	/* At (12,10) a two-way combo: its 0x40 lets trains into the throat, its 0x80 leads them out towards the NE. */
	Signals(12, 10, TRACK_ALONG_X, 0xC0, SIGNAL_PRE_COMBO);
	Signals(14, 8, TRACK_ALONG_Y, 0x40, SIGNAL_PRE_EXIT);
	Signals(15, 12, TRACK_ALONG_Y, 0x80, SIGNAL_PRE_EXIT);
	Exits(0x00, 0x00);
	SetSignalStates(s.Tile(12, 10), 0xC0); // its own outward signal green
	Walk();
	EXPECT_EQ(States(12, 10) & 0x40, 0) << "the two real exits are red; its own green exit does not free the throat";
	Exits(0x40, 0x00);
	Walk();
	EXPECT_EQ(States(12, 10) & 0x40, 0x40);
}

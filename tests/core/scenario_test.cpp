#include <gtest/gtest.h>

#include "core/date.h"
#include "core/settings.h"
#include "support/scenario.h"

using namespace corvane_test;

namespace {

/* Builds nothing, costs 2,500 in property upkeep. */
CommandResult Upkeep(TileIndex, uint32, uint32, uint32)
{
	_expense_category = EXPENSES_PROPERTY;
	return 2500;
}

} // namespace

/* A company works through a year of real ticks: it is named, its books close, time and the tile loop run on. */
TEST(Scenario, AYearOfGameTicks)
{
	Scenario s;
	s.SetCommand(19, Upkeep);
	Owner c = s.AddCompany();
	ASSERT_TRUE(s.Do(s.Tile(20, 30), 19));
	EXPECT_EQ(s.Company(c).money64, 100000 - 2500);
	EXPECT_EQ(s.Company(c).cur_economy.expenses, -2500);
	EXPECT_EQ(s.Company(c).last_build_tile, s.Tile(20, 30));

	s.RunTicks(8); /* every company gets its turn within eight ticks */
	EXPECT_EQ(s.Company(c).name_string, STR_COMPANY_NAME_PRESIDENT);

	s.RunDays(366);
	EXPECT_EQ(_this_year, 1951);
	EXPECT_EQ(_this_month, 0);
	EXPECT_EQ(s.Company(c).yearly_expenses[0][EXPENSES_PROPERTY], 0);
	EXPECT_EQ(s.Company(c).yearly_expenses[1][EXPENSES_PROPERTY], 2500);
	EXPECT_EQ(_tile_loop_position & ~(15u + (15u << _map_width_log2)), 0u);
}

TEST(Scenario, SlopedLand)
{
	Scenario s;
	s.ShapeLand([](uint x, uint) { return x / 4 < 15 ? x / 4 : 15; });
	EXPECT_EQ(s.Slope(3, 7), SLOPE_W | SLOPE_S);
	EXPECT_EQ(s.Slope(4, 7), SLOPE_FLAT);
	EXPECT_EQ(GetPointZ(3 * 16 + 15, 7 * 16 + 8), 8u);
}

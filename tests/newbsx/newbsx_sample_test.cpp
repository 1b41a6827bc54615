/** @file newbsx_sample_test.cpp The sample extension the build assembles, cut anywhere; and a whole game with four
 * configured files: a parameter-driven speed, dearer rails and new grass, a file switched off by a later one and a
 * damaged one. */
#include "bsx_fixture.h"

#include "bsx/bsx_asm.h"
#include "support/bmp.h"
#include "vehicle/engine.h"
#include "vehicle/engine_table.h"

using corvane_test::BSXEntry;

namespace {

std::string SampleFile()
{
	return corvane_test::ReadWholeFile(std::string(CORVANE_GAME_DIR) + "/data/extensions/sample.bsx");
}

std::string Assembled(const std::string &source)
{
	std::string out, error;
	EXPECT_TRUE(bsx::Assemble(source, ".", &out, &error)) << error;
	return out;
}

class BSXSampleTest : public corvane_test::BSXFixture {
  protected:
	void SetUp() override
	{
		BSXFixture::SetUp();
		ResetEngineInfoTables();
	}
	void TearDown() override
	{
		ResetEngineInfoTables();
		BSXFixture::TearDown();
	}
	/** Loads the file as the game's only one, from the details to the activation stage; false when refused. */
	bool Load(const std::string &bytes, std::vector<uint32> params)
	{
		dir.Write("x/sample.bsx", bytes);
		ResetEngineInfoTables();
		ResetBSXLoaderState();
		entry = std::make_unique<BSXEntry>("x/sample.bsx", params);
		bool ok = ReadBSXFileDetails(&entry->c, false);
		_bsx_game_list = &entry->c;
		RunBSXLoadingStages(9000, 10);
		_bsx_game_list = nullptr;
		return ok;
	}
	std::unique_ptr<BSXEntry> entry;
};

TEST_F(BSXSampleTest, TheParameterChoosesTheVariant)
{
	const std::string sample = SampleFile();
	ASSERT_FALSE(sample.empty()) << "the build assembles data/extensions/sample.bsx";
	const RailVehicleInfo base = _rail_vehicle_info[8];
	ASSERT_TRUE(Load(sample, {}));
	EXPECT_EQ(entry->c.bsxid, 0x43565331u);
	EXPECT_STREQ(entry->c.name, "Corvane sample");
	EXPECT_NE(entry->c.info, nullptr);
	EXPECT_EQ(_rail_vehicle_info[8].max_speed, 176) << "the light variant by default";
	EXPECT_EQ(_rail_vehicle_info[8].cost_factor, base.cost_factor);
	ASSERT_TRUE(Load(sample, {1}));
	EXPECT_EQ(_rail_vehicle_info[8].max_speed, 144);
	EXPECT_EQ(_rail_vehicle_info[8].cost_factor, 200);
	ASSERT_TRUE(Load(sample, {0}));
	EXPECT_EQ(_rail_vehicle_info[8].max_speed, 176);
}

TEST_F(BSXSampleTest, CutAnywhereItLoadsWholeOrIsRefusedWhole)
{
	const std::string sample = SampleFile();
	ASSERT_FALSE(sample.empty());
	const RailVehicleInfo base = _rail_vehicle_info[8];
	for (size_t cut = 1; cut < sample.size(); cut++) {
		SCOPED_TRACE(::testing::Message() << "cut at " << cut);
		std::string part = sample.substr(0, cut);
		bool intact = IsBSXFileIntact(std::vector<uint8>(part.begin(), part.end()));
		bool taken = Load(part, {1});
		const RailVehicleInfo &now = _rail_vehicle_info[8];
		if (!intact) {
			EXPECT_FALSE(taken);
			EXPECT_NE(entry->c.flags & BSX_CFG_DAMAGED, 0);
			EXPECT_NE(entry->c.flags & BSX_CFG_DISABLED, 0);
		}
		/* One action changes speed, power and cost together: all three or none. */
		bool changed = now.max_speed != base.max_speed;
		EXPECT_EQ(now.cost_factor != base.cost_factor, changed);
		if (!intact) {
			EXPECT_FALSE(changed);
		}
	}
}

TEST(BSXWholeGameCheck, ParameterSpeedDearerRailsNewGrassASwitchedOffAndADamagedFile)
{
	corvane_test::GameLayout game;
	std::string recolour;
	for (int c = 1; c < 256; c++)
		recolour += " " + std::to_string(c) + "=0x9A";
	game.Write("data/t/a.bsx", Assembled("info 7 0x57474341 \"A\" \"\"\n"
	                                      "action 0x0D 1 3 0 0xFF u32:46\n" // parameter 1 = parameter 0 x 46 + 77
	                                      "action 0x0D 1 1 1 0xFF u32:77\n"
	                                      "action 0x06 1 2 6 0xFF\n" // into the speed word of the next action
	                                      "action 0x00 0 1 1 0 0x09 u16:0\n"
	                                      "action 0x00 0x08 1 1 1 0x08 10\n"
	                                      "action 0x0A 1 1 u16:3981\n"
	                                      "paint 3981 recolour" +
	                                      recolour));
	game.Write("data/t/d.bsx", Assembled("info 7 0x57474344 \"D\" \"\"\naction 0x00 0 1 1 3 0x09 u16:111\n"));
	game.Write("data/t/c.bsx", Assembled("info 7 0x57474343 \"C\" \"\"\naction 0x0E 1 u32:0x57474344\n"));
	std::string b = Assembled("info 7 0x57474342 \"B\" \"\"\naction 0x00 0 1 1 1 0x09 u16:99\n"
	                          "colour x 0x50\nsprite 4 4 0 0\n| xxxx\n| x..x\n| x..x\n| xxxx\n");
	game.Write("data/t/b.bsx", b.substr(0, b.size() - 8)); // cut inside the sprite
	game.Write("corvane.cfg", "[newbsx]\nt/a.bsx = 1\nt/d.bsx\nt/c.bsx\nt/b.bsx\n");
	auto r = game.RunScenario("0 script out.log\n1 flatgame 4444\n3 do LAY_RAIL_PIECE 30,30 0 0\n4 engines\n5 shot g.bmp\n7 end\n");
	ASSERT_TRUE(r.Succeeded()) << r.Describe();
	std::string log = game.Read("out.log");
	std::vector<std::string> engines = corvane_test::LogLinesStarting(log, "engine ");
	ASSERT_GE(engines.size(), 4u);
	EXPECT_EQ(corvane_test::LineField(engines[0], "speed"), "123");
	EXPECT_EQ(corvane_test::LineField(engines[1], "speed"), std::to_string(_orig_rail_vehicle_info[1].max_speed)) << "damaged";
	EXPECT_EQ(corvane_test::LineField(engines[3], "speed"), std::to_string(_orig_rail_vehicle_info[3].max_speed))
	    << "switched off by a later file";
	std::vector<std::string> done = corvane_test::LogLinesStarting(log, "do ");
	ASSERT_EQ(done.size(), 1u);
	EXPECT_NE(done[0].find(" ok 315 "), std::string::npos) << "the rail price four times (300) and the clearing: " << done[0];
	EXPECT_NE((r.out + r.err).find("t/b.bsx"), std::string::npos) << "a message names the refused file: " << r.Describe();
	corvane_test::Bmp shot;
	ASSERT_TRUE(corvane_test::ReadBmp(game.Read("g.bmp"), &shot));
	size_t grass = 0;
	for (uint8_t p : shot.pixels)
		grass += p == 0x9A;
	EXPECT_GT(grass, shot.pixels.size() * 3 / 4) << "the new grass covers the view";
}

} // namespace

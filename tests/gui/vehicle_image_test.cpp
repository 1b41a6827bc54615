/** @file vehicle_image_test.cpp Trains drawn into list rows: part spacing in eighths, clipping, scrolling and the selection box. */
#include "gui_fixture.h"

#include "gui/vehicle_image.h"
#include "support/fake_sprites.h"

#include <gtest/gtest.h>

using namespace gui_test;

namespace {

class TrainImage : public GuiWorld {
  protected:
	void SetUp() override
	{
		GuiWorld::SetUp();
		const uint engine = FindEngine(false), wagon = FindEngine(true, 0, 255, false, 0);
		head = BuyStopped(engine);
		ASSERT_NE(head, nullptr);
		for (int i = 0; i < 2; i++) {
			Vehicle *w = BuyStopped(wagon);
			ASSERT_TRUE(CommandSucceeded(s.Exec(0, CMD_MOVE_RAIL_VEHICLE, w->index | (uint32)GetEndOfVehicleChain(head)->index << 16, 0)));
		}
		ASSERT_EQ(GetVehicleChainLength(head), 3u);
		/* A short last part: 3 eighths. */
		head->next->next->u.rail.part_length = 3;
		/* Each part a single pixel at its anchor, of a colour no recolouring changes. */
		for (const Vehicle *u = head; u != nullptr; u = u->next)
			sprites.AddBlock(GetTrainSpriteForDirection(u, 6), 1, 1, 1);
	}
	void Clear() { std::fill(screen.begin(), screen.end(), 0); }
	uint8 Px(int x, int y) const { return screen[(size_t)y * W + x]; }
	corvane_test::FakeSprites sprites;
	Vehicle *head = nullptr;
};

} // namespace

TEST(WagonLength, EighthsToPixels)
{
	const int cases[][2] = {{8, 29}, {3, 10}, {16, 58}, {1, 3}, {0, 0}};
	for (const auto &c : cases)
		EXPECT_EQ(WagonLengthToPixels(c[0]), c[1]) << c[0];
}

/* Parts stand 29 pixels apart for full ones, 10 after a 3-eighths one; a narrow row clips them, a scrolled one starts
 * further on, and the selected part gets its box. */
TEST_F(TrainImage, PartsClippingScrollAndSelection)
{
	const int x = 100, y = 50;
	Clear();
	DrawTrainImage(head, x, y, 200, 0, INVALID_VEHICLE);
	EXPECT_EQ(Px(x + 16, y + 7), 1);
	EXPECT_EQ(Px(x + 16 + 29, y + 7), 1);
	EXPECT_EQ(Px(x + 16 + 58, y + 7), 1);
	int drawn = 0;
	for (int i = 0; i < W; i++)
		drawn += Px(i, y + 7) == 1;
	EXPECT_EQ(drawn, 3);

	/* A row 40 pixels wide shows only the engine: the second part starts outside the clip. */
	Clear();
	DrawTrainImage(head, x, y, 40, 0, INVALID_VEHICLE);
	EXPECT_EQ(Px(x + 16, y + 7), 1);
	EXPECT_EQ(Px(x + 16 + 29, y + 7), 0);

	/* Scrolled by one part, the engine lies wholly outside and the first wagon stands where it stood. */
	Clear();
	DrawTrainImage(head, x, y, 200, 29, INVALID_VEHICLE);
	EXPECT_EQ(Px(x + 16, y + 7), 1);
	EXPECT_EQ(Px(x + 16 + 29, y + 7), 1);
	EXPECT_EQ(Px(x + 16 + 58, y + 7), 0);

	/* The selected part's box runs along the row's top from its start pixel + 1. */
	Clear();
	DrawTrainImage(head, x, y, 200, 0, head->next->index);
	EXPECT_NE(Px(x + 30, y - 1), 0);
	EXPECT_NE(Px(x + 30, y + 12), 0);
	EXPECT_EQ(Px(x + 29, y - 1), 0);
	Clear();
	DrawTrainImage(head, x, y, 200, 0, INVALID_VEHICLE);
	EXPECT_EQ(Px(x + 30, y - 1), 0);
}

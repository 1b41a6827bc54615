/** @file engine_list_test.cpp Engine lists: storage kept across rebuilds, and sorts of the whole list or of one range. */
#include "gui/engine_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int Ascending(const void *a, const void *b)
{
	return (int)*(const EngineID *)a - (int)*(const EngineID *)b;
}

std::vector<EngineID> Items(EngineIdList *el)
{
	return std::vector<EngineID>(EngList_Items(el), EngList_Items(el) + EngList_Length(el));
}

} // namespace

/* A list only initialised owns nothing; the first append takes the smallest block, which a clear keeps. */
TEST(EngineList, StorageIsTakenOnceAndKeptByClear)
{
	EngineIdList el;
	EngList_Init(&el);
	EngList_Init(nullptr);
	EXPECT_EQ(EngList_Length(&el), 0u);
	EXPECT_EQ(EngList_Capacity(&el), 0u);
	EngList_Clear(&el);
	EngList_Release(&el);
	EXPECT_EQ(EngList_Capacity(&el), 0u);

	EngList_Append(&el, 7);
	/* 32 bytes less the 8-byte header and the 4 spare bytes. */
	EXPECT_EQ(EngList_Capacity(&el), 20u);
	EXPECT_EQ(Items(&el), std::vector<EngineID>{7});
	const EngineID *block = EngList_Items(&el);

	EngList_Clear(&el);
	EXPECT_EQ(EngList_Length(&el), 0u);
	EXPECT_EQ(EngList_Capacity(&el), 20u);
	EngList_Append(&el, 3);
	EXPECT_EQ(EngList_Items(&el), block) << "a rebuild reuses the block";

	/* Growing past the block copies what is there. */
	for (EngineID e = 100; e < 120; e++)
		EngList_Append(&el, e);
	EXPECT_EQ(EngList_Length(&el), 21u);
	EXPECT_GE(EngList_Capacity(&el), 42u);
	EXPECT_EQ(EngList_Items(&el)[0], 3);
	EXPECT_EQ(EngList_Items(&el)[20], 119);

	EngList_Release(&el);
	EXPECT_EQ(EngList_Length(&el), 0u);
	EXPECT_EQ(EngList_Capacity(&el), 0u);
}

/* Two ranges sorted apart stay apart; a range ending at the list's end is allowed, one past it is not. */
TEST(EngineList, PartialSortsKeepRangesApart)
{
	EngineIdList el;
	EngList_Init(&el);
	for (EngineID e : {9, 4, 6, 3, 8, 1, 5})
		EngList_Append(&el, e);
	EngList_SortPartial(&el, Ascending, 0, 3);
	EngList_SortPartial(&el, Ascending, 3, 4);
	EXPECT_EQ(Items(&el), (std::vector<EngineID>{4, 6, 9, 1, 3, 5, 8}));
	EngList_SortPartial(&el, Ascending, 7, 0);
	EngList_SortAll(&el, Ascending);
	EXPECT_EQ(Items(&el), (std::vector<EngineID>{1, 3, 4, 5, 6, 8, 9}));
	EXPECT_DEATH(EngList_SortPartial(&el, Ascending, 5, 3), "begin \\+ num_items");
	EXPECT_DEATH(EngList_SortPartial(&el, Ascending, 8, 0), "begin <=");
	EngList_Release(&el);
}

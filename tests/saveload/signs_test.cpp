/** @file signs_test.cpp Putting up, renaming and removing signs, and the SIGN chunk across its versions. */
#include "core/misc.h"
#include "sl_harness.h"
#include "support/scenario.h"
#include "world/signs.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace corvane_test;
using sl_test::Bytes;

namespace {

const SlChunkDesc *const _sign_lists[] = {_sign_chunk_handlers, nullptr};

/** Renames through the command with the text as the pending text. */
bool Rename(Scenario &s, uint index, const char *text)
{
	_pending_command_text = text;
	return s.Do(0, CMD_SET_SIGN_TEXT, index);
}

} // namespace

TEST(Signs, PutUpRenamedByTheirNewOwnerAndRemovedByAnEmptyText)
{
	Scenario s;
	Owner a = s.AddCompany();
	ASSERT_TRUE(s.Do(s.Tile(12, 40), CMD_PUT_UP_SIGN));
	ASSERT_NE(_last_placed_sign, INVALID_SIGN);
	Sign *si = GetSign(_last_placed_sign);
	EXPECT_EQ(si->text, 0x280A);
	EXPECT_EQ(si->owner, a);
	EXPECT_EQ(si->x, 12 * 16);
	EXPECT_EQ(si->y, 40 * 16);
	EXPECT_EQ(_sign_list_dirty, 1);
	uint index = si->index;

	Owner b = s.AddCompany();
	ASSERT_TRUE(Rename(s, index, "Harbour"));
	EXPECT_EQ(si->owner, b);
	EXPECT_TRUE(IsUserNameString(si->text));
	char buf[64];
	CopyCustomName(buf, si->text & 0x1FF, buf + sizeof(buf) - 1);
	EXPECT_STREQ(buf, "Harbour");

	/* The test run of a removal changes nothing. */
	_pending_command_text = "";
	EXPECT_EQ(s.Test(0, CMD_SET_SIGN_TEXT, index), 0);
	EXPECT_TRUE(IsValidSign(si));
	uint16 name = si->text;
	ASSERT_TRUE(Rename(s, index, ""));
	EXPECT_FALSE(IsValidSign(si));
	EXPECT_EQ(_custom_names[name & 0x1FF][0], '\0');

	/* A free item or one outside the pool fails plainly. */
	EXPECT_FALSE(Rename(s, index, "Again"));
	EXPECT_FALSE(Rename(s, GetSignPoolSize(), "Outside"));
	EXPECT_FALSE(Rename(s, 0xFFFFFFFF, "Outside"));
}

TEST(Signs, AFullPoolRefusesAndTheResetForgetsTheLastSign)
{
	Scenario s;
	s.AddCompany();
	ASSERT_TRUE(s.Do(s.Tile(5, 5), CMD_PUT_UP_SIGN));
	EXPECT_NE(_last_placed_sign, INVALID_SIGN);
	ResetSignPool();
	EXPECT_EQ(_last_placed_sign, INVALID_SIGN);

	const uint max = POOL_SIGN.max_blocks << POOL_SIGN.block_size_bits;
	ASSERT_TRUE(GrowPoolToIndex(&_Sign_pool, max - 1));
	for (uint i = 0; i < max; i++)
		GetSign(i)->text = 0x280A;
	EXPECT_FALSE(s.Do(s.Tile(5, 5), CMD_PUT_UP_SIGN, 0, 0, 0x2808));
	EXPECT_EQ(s.LastError(), 0x2808);
	ResetSignPool();
}

TEST(SignChunk, RoundTripOldVersionsAndBadFiles)
{
	Scenario s;
	s.AddCompany();
	ASSERT_TRUE(s.Do(s.Tile(12, 40), CMD_PUT_UP_SIGN));
	ASSERT_TRUE(s.Do(s.Tile(3, 7), CMD_PUT_UP_SIGN));
	GetSign(0)->text = 0; // a gap before the second sign
	Bytes saved = sl_test::SaveChunks(_sign_lists);
	ResetSignPool();
	ASSERT_EQ(sl_test::LoadChunks(saved, _sign_lists), "");
	EXPECT_FALSE(IsValidSign(GetSign(0)));
	ASSERT_TRUE(IsValidSign(GetSign(1)));
	EXPECT_EQ(GetSign(1)->x, 3 * 16);
	EXPECT_EQ(GetSign(1)->y, 7 * 16);
	EXPECT_EQ(GetSign(1)->owner, 0);
	EXPECT_EQ(_last_placed_sign, INVALID_SIGN);

	/* Version 4: 16-bit positions, no owner. Element 0: text 0x280A, x 160, y 320, z 8; element 2: x -16. */
	Bytes v4 = {'S',  'I',  'G',  'N',  0x01, 0x08, 0x28, 0x0A, 0x00, 0xA0, 0x01, 0x40, 0x08, 0x01,
	            0x08, 0x28, 0x0A, 0xFF, 0xF0, 0x00, 0x10, 0x00, 0x00, 0,    0,    0,    0};
	ResetSignPool();
	ASSERT_EQ(sl_test::LoadChunks(v4, _sign_lists, 4), "");
	EXPECT_EQ(GetSign(0)->text, 0x280A);
	EXPECT_EQ(GetSign(0)->x, 160);
	EXPECT_EQ(GetSign(0)->y, 320);
	EXPECT_EQ(GetSign(0)->z, 8);
	EXPECT_EQ(GetSign(0)->owner, OWNER_NONE);
	EXPECT_FALSE(IsValidSign(GetSign(1)));
	EXPECT_EQ(GetSign(2)->x, -16);

	/* Version 6 adds the owner; one that is no company and not nobody fails the load. */
	Bytes bad_owner = {'S', 'I', 'G', 'N', 0x01, 0x0D, 0x28, 0x0A, 0, 0, 0, 0xA0, 0, 0, 1, 0x40, 20, 0x08, 0x00, 0, 0, 0, 0};
	ResetSignPool();
	EXPECT_EQ(sl_test::LoadChunks(bad_owner, _sign_lists, 6), "Invalid sign: owner out of range");
	bad_owner[16] = OWNER_NONE;
	ResetSignPool();
	EXPECT_EQ(sl_test::LoadChunks(bad_owner, _sign_lists, 6), "");

	/* A text the game cannot show (no string of the language pack) fails the load instead of stopping the game. */
	Bytes bad_text = bad_owner;
	bad_text[6] = 0x67; // 0x67FF: past the end of its table
	bad_text[7] = 0xFF;
	ResetSignPool();
	EXPECT_EQ(sl_test::LoadChunks(bad_text, _sign_lists, 6), "Invalid sign: unknown text");

	/* The same check after the conversion, which may recode texts after they were read. */
	ResetSignPool();
	ASSERT_EQ(sl_test::LoadChunks(bad_owner, _sign_lists, 6), "");
	EXPECT_EQ(CheckLoadedSigns(), nullptr);
	GetSign(0)->text = 0x67FF;
	EXPECT_STREQ(CheckLoadedSigns(), "Invalid sign: unknown text");

	/* An index past what the pool can hold fails the load with its message, not the program. */
	const uint max = POOL_SIGN.max_blocks << POOL_SIGN.block_size_bits;
	Bytes many = {'S', 'I', 'G', 'N', 0x01};
	many.insert(many.end(), max, 0x01);
	Bytes one = {0x08, 0x28, 0x0A, 0x00, 0xA0, 0x01, 0x40, 0x08, 0x00, 0, 0, 0, 0};
	many.insert(many.end(), one.begin(), one.end());
	ResetSignPool();
	EXPECT_EQ(sl_test::LoadChunks(many, _sign_lists, 4), "Signs: failed loading savegame: too many signs");
	ResetSignPool();
}

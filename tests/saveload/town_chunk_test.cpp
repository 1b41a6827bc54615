/** @file town_chunk_test.cpp Towns in savegames: CITY elements written by hand in every version form of the record. */
#include "sl_harness.h"

#include "support/scenario.h"

#include "core/saveload/saveload.h"
#include "economy/town.h"

#include <gtest/gtest.h>

using sl_test::Bytes;

namespace {

const SlChunkDesc *const _town_lists[] = {_town_chunk_handlers, nullptr};

/** One town record as a file of the version holds it, big-endian, field by field. */
class TownElement {
  public:
	explicit TownElement(uint16 version) : version(version) {}
	Bytes bytes;

	void U8(uint v) { bytes.push_back((byte)v); }
	void U16(uint v)
	{
		U8(v >> 8);
		U8(v);
	}
	void U32(uint32 v)
	{
		U16(v >> 16);
		U16(v & 0xFFFF);
	}
	/** A field that grew from 16 to 32 bits with the version: the value must fit the form written. */
	void Grown(uint32 v, uint16 first_wide)
	{
		if (version >= first_wide) {
			U32(v);
		} else {
			U16(v);
		}
	}

	/** The record of the test town in this version's form. */
	Bytes Town()
	{
		Grown(TileXY(10, 20), 6);              // xy
		Grown(version >= 3 ? 70000 : 7000, 3); // inhabitants
		U16(33);                               // houses
		U16(SPECSTR_TOWNNAME_START + 2);
		U32(0x12345678);            // name seed
		U8(0x03);                   // flags
		U8(0x05);                   // statues
		if (version <= 1) U8(0xEE); // a byte the first versions kept and nothing reads
		U8(0x07);                   // rated
		for (int c = 0; c < 8; c++) {
			const uint16 r = (uint16)(int16)(-100 * c);
			/* The first savegames kept arrays of 16-bit numbers little-endian. */
			if (version == 0) {
				U8(r);
				U8(r >> 8);
			} else {
				U16(r);
			}
		}
		if (version >= 4) {
			for (int c = 0; c < 8; c++)
				U8(c);
		}
		for (uint i = 0; i < 8; i++) // passengers and mail, last month, this month, moved
			Grown(version >= 9 ? 100000 + i : 1000 + i, 9);
		U8(200); // moved shares
		U8(100);
		U16(11); // food and water, last month then this month
		U16(12);
		U16(13);
		U16(14);
		for (uint k = 1; k <= 7; k++) // renewal, growth countdown and interval, funding, road works, exclusivity
			U8(k * 10);
		if (version >= 2) bytes.insert(bytes.end(), 30, 0);
		return bytes;
	}

  private:
	uint16 version;
};

/** A CITY chunk of the elements; an empty element (a free index) where one is empty. */
Bytes CityChunk(const std::vector<Bytes> &elements)
{
	Bytes stream = {'C', 'I', 'T', 'Y', 0x01};
	for (const Bytes &e : elements) {
		const size_t n = e.size() + 1;
		if (n >= 0x80) stream.push_back((byte)(0x80 | (n >> 8)));
		stream.push_back((byte)n);
		stream.insert(stream.end(), e.begin(), e.end());
	}
	stream.insert(stream.end(), {0, 0, 0, 0, 0});
	return stream;
}

} // namespace

/* Every version form of the record: the ratings little-endian in 0, the 16-bit centre before 6, 16-bit inhabitants before 3, the skipped
 * byte of 0 and 1, no reserve before 2, no unwelcome months before 4, 16-bit counters before 9. The second town follows a free index. */
TEST(TownChunk, EveryOldFormLoadsWhole)
{
	for (uint16 version : {0, 1, 2, 3, 4, 5, 6, 8, 9, (int)SL_CURRENT_VERSION}) {
		SCOPED_TRACE(version);
		corvane_test::Scenario s(64, 64);
		const Bytes town = TownElement(version).Town();
		ResetTowns();
		ASSERT_EQ(sl_test::LoadChunks(CityChunk({town, {}, town}), _town_lists, version), "");
		EXPECT_EQ(_town_count, 2u);
		EXPECT_FALSE(IsValidTown(GetTown(1)));
		const Town *t = GetTown(2);
		ASSERT_TRUE(IsValidTown(t));
		EXPECT_EQ(t->index, 2);
		EXPECT_EQ(t->xy, TileXY(10, 20));
		EXPECT_EQ(t->inhabitants, version >= 3 ? 70000u : 7000u);
		EXPECT_EQ(t->house_count, 33);
		EXPECT_EQ(t->name_string, SPECSTR_TOWNNAME_START + 2);
		EXPECT_EQ(t->townnameparts, 0x12345678u);
		EXPECT_EQ(t->town_flags, 0x03);
		EXPECT_EQ(t->statue_companies, 0x05);
		EXPECT_EQ(t->rated_companies, 0x07);
		EXPECT_EQ(t->company_rating[7], -700);
		EXPECT_EQ(t->unwelcome_months[7], version >= 4 ? 7 : 0);
		const uint32 base = version >= 9 ? 100000 : 1000;
		EXPECT_EQ(t->passengers_last_month, base);
		EXPECT_EQ(t->mail_last_month, base + 1);
		EXPECT_EQ(t->passengers_this_month, base + 2);
		EXPECT_EQ(t->mail_this_month, base + 3);
		EXPECT_EQ(t->passengers_moved_last_month, base + 4);
		EXPECT_EQ(t->mail_moved_last_month, base + 5);
		EXPECT_EQ(t->passengers_moved_this_month, base + 6);
		EXPECT_EQ(t->mail_moved_this_month, base + 7);
		EXPECT_EQ(t->passengers_moved_share, 200);
		EXPECT_EQ(t->mail_moved_share, 100);
		EXPECT_EQ(t->food_last_month, 11);
		EXPECT_EQ(t->water_last_month, 12);
		EXPECT_EQ(t->food_this_month, 13);
		EXPECT_EQ(t->water_this_month, 14);
		EXPECT_EQ(t->renewal_countdown, 10);
		EXPECT_EQ(t->growth_countdown, 20);
		EXPECT_EQ(t->growth_interval, 30);
		EXPECT_EQ(t->funding_months, 40);
		EXPECT_EQ(t->road_works_months, 50);
		EXPECT_EQ(t->exclusive_company, 60);
		EXPECT_EQ(t->exclusive_months, 70);
		EXPECT_EQ(CheckLoadedTowns(false), nullptr);
	}
}

/* A record of another version's length, a cut record and a record without a centre fail the load with a message. */
TEST(TownChunk, MisshapenOldRecordsFailTheLoad)
{
	corvane_test::Scenario s(64, 64);
	Bytes v1 = TownElement(1).Town();
	struct Case {
		const char *what;
		Bytes element;
		uint16 version;
		std::string error;
	} cases[] = {
	    {"a version 2 record read as version 1", TownElement(2).Town(), 1, "array element not fully read"},
	    {"a version 1 record read as version 2", v1, 2, "savegame is truncated"},
	    {"one byte short", sl_test::Slice(v1, 0, v1.size() - 1), 1, "array element too short"},
	    {"no centre tile",
	     [] {
		     Bytes b = TownElement(1).Town();
		     b[0] = b[1] = 0;
		     return b;
	     }(),
	     1, "Invalid town: no centre tile"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		ResetTowns();
		EXPECT_EQ(sl_test::LoadChunks(CityChunk({c.element}), _town_lists, c.version), c.error);
	}
}

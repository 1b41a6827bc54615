/** @file industry_chunk_test.cpp Industries in savegames: INDY in its version forms, and the checks of loaded industries. */
#include "sl_harness.h"

#include "support/scenario.h"

#include "core/saveload/saveload.h"
#include "economy/industry.h"
#include "economy/town.h"

#include <gtest/gtest.h>

#include <functional>

using sl_test::Bytes;

// Saves industries through the INDY handlers into a byte stream, empties the pool, loads the
// stream again and compares the fields. Version 1 and oversized streams are put together byte by
// byte instead. The fixture supplies a map, one town in use and a working town reference. Reading
// and CheckLoadedIndustries are separate stages: the first rejects an unknown type or an index
// beyond the pool, the second judges areas, towns, cargoes and tiles once the world is in place.
extern const SlChunkDesc _industry_chunk_handlers[];

namespace {

const SlChunkDesc *const _industry_lists[] = {_industry_chunk_handlers, nullptr};

uint TownIndex(const void *item)
{
	return static_cast<const Town *>(item)->index;
}
// Grows the pool as far as the index, so a reference resolves even when that town's block does not
// exist yet; null means the pool could not grow.
void *TownItem(uint index)
{
	return GrowPoolToIndex(&_Town_pool, index) ? GetTown(index) : nullptr;
}

/** A world with a town whose references the chunk can write and read. */
class IndustryChunk : public ::testing::Test {
protected:
	void SetUp() override
	{
		saved = _sl_ref_handlers[SLREF_TOWN];
		// Fills in the town reference only where none is registered, keeping too_many. TearDown
		// puts the saved handler back, because the table outlives the test.
		if (saved.get_index == nullptr) _sl_ref_handlers[SLREF_TOWN] = {TownIndex, TownItem, saved.too_many};
		s = std::make_unique<corvane_test::Scenario>();
		AddPoolBlock(&_Town_pool);
		town = GetTown(1);
		town->xy = s->Tile(30, 30);
		town->inhabitants = 3000;
	}
	void TearDown() override
	{
		s.reset();
		_sl_ref_handlers[SLREF_TOWN] = saved;
	}
	Industry *Build(uint type, uint x, uint y)
	{
		const IndustrySpec *spec = GetIndustrySpec(type);
		return CreateIndustry(s->Tile(x, y), type, CMDF_EXECUTE, spec, spec->table[0]);
	}
	SlRefHandler saved;
	std::unique_ptr<corvane_test::Scenario> s;
	Town *town;
};

} // namespace

TEST_F(IndustryChunk, IndustriesRoundTripWithTheirIndices)
{
	Industry *a = Build(1, 10, 10);
	Industry *b = Build(0, 40, 10);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	// Leaves slot 0 empty ahead of b, so the load must put b back at its own index instead of
	// packing the industries together.
	DismantleIndustry(a);
	a->xy = 0;
	b->cargo_waiting[0] = 0x1234;
	b->this_month_production[0] = 77;
	b->this_month_transported[0] = 66;
	// 200 does not fit a signed byte, nor 1000 a byte, nor 0xABCD a signed 16-bit value, so a
	// field read with the wrong width or sign shows up.
	b->last_month_pct_transported[0] = 200;
	b->last_month_production[0] = 1000;
	b->last_month_transported[0] = 900;
	b->prod_level = 32;
	b->last_prod_year = 1987;
	b->was_cargo_delivered = 1;
	b->counter = 0xABCD;
	// A copy by value, since b points into the pool that is reset before the comparison.
	const Industry want = *b;
	const uint index = b->index;

	Bytes stream = sl_test::SaveChunks(_industry_lists);
	ResetIndustries();
	ASSERT_EQ(sl_test::LoadChunks(stream, _industry_lists), "");
	EXPECT_EQ(_industry_count, 1u);
	EXPECT_FALSE(IsValidIndustry(GetIndustry(0)));
	const Industry *got = GetIndustry(index);
	ASSERT_NE(got, nullptr);
	EXPECT_EQ(got->xy, want.xy);
	EXPECT_EQ(got->width, want.width);
	EXPECT_EQ(got->height, want.height);
	EXPECT_EQ(got->town, town);
	EXPECT_EQ(got->type, 0);
	EXPECT_EQ(got->index, index);
	EXPECT_EQ(got->cargo_waiting[0], 0x1234);
	EXPECT_EQ(got->production_rate[0], want.production_rate[0]);
	EXPECT_EQ(got->produced_cargo[0], want.produced_cargo[0]);
	EXPECT_EQ(got->produced_cargo[1], CT_NO_CARGO);
	EXPECT_EQ(got->accepts_cargo[0], CT_NO_CARGO);
	EXPECT_EQ(got->this_month_production[0], 77);
	EXPECT_EQ(got->this_month_transported[0], 66);
	EXPECT_EQ(got->last_month_pct_transported[0], 200);
	EXPECT_EQ(got->last_month_production[0], 1000);
	EXPECT_EQ(got->last_month_transported[0], 900);
	EXPECT_EQ(got->prod_level, 32);
	EXPECT_EQ(got->last_prod_year, 1987);
	EXPECT_EQ(got->was_cargo_delivered, 1);
	EXPECT_EQ(got->counter, 0xABCD);
	EXPECT_EQ(got->random_color, want.random_color);
	EXPECT_EQ(got->owner, OWNER_NONE);
	EXPECT_EQ(CheckLoadedIndustries(), nullptr);
}

TEST_F(IndustryChunk, TheFirstVersionsKeepShortTilesAndYearsAndNoReserve)
{
	/* Version 1, element 0: tile 0x0A0A (x 10, y 40 on a 64 map), 2 x 3, town 2 (index 1), coal (1) at rate 15,
	 * nothing accepted, level 16, counter 0x0102, type 0, owner 16, colour 5, year 30 (1950 once rebased), delivered 0. */
	Bytes element = {0x0A, 0x0A, 2, 3, 0x00, 0x02, 1, 255, 0x00, 0x64, 0x00, 0x00, 15, 0, 255, 255, 255, 16,
	                 0, 1, 0, 2, 0, 3, 0, 4, 9, 8, 0, 5, 0, 6, 0, 7, 0, 8, 0x01, 0x02, 0, 16, 5, 30, 0};
	ASSERT_EQ(element.size(), 43u);
	// The length byte counts itself: 43 bytes of data give 44. Values of two bytes lie high byte
	// first, so 0x00, 0x64 is 100 cargo waiting.
	Bytes stream = {'I', 'N', 'D', 'Y', 0x01, (byte)(element.size() + 1)};
	stream.insert(stream.end(), element.begin(), element.end());
	// One zero length ends the array; the four zeros after it stand where the next chunk's tag
	// would be and end the stream.
	stream.insert(stream.end(), {0, 0, 0, 0, 0});
	ResetIndustries();
	ASSERT_EQ(sl_test::LoadChunks(stream, _industry_lists, 1), "");
	const Industry *i = GetIndustry(0);
	EXPECT_EQ(i->xy, 0x0A0Au);
	EXPECT_EQ(i->width, 2);
	EXPECT_EQ(i->height, 3);
	EXPECT_EQ(i->town, town);
	EXPECT_EQ(i->cargo_waiting[0], 100);
	EXPECT_EQ(i->this_month_production[1], 2);
	EXPECT_EQ(i->last_month_pct_transported[0], 9);
	EXPECT_EQ(i->last_month_transported[1], 8);
	EXPECT_EQ(i->counter, 0x0102);
	EXPECT_EQ(i->random_color, 5);
	// Reading alone leaves the year as stored, 30 years after 1920.
	EXPECT_EQ(i->last_prod_year, 30);
	EXPECT_EQ(_industry_count, 1u);
}

TEST_F(IndustryChunk, BadRecordsFailTheLoad)
{
	Industry *mine = Build(0, 10, 10);
	ASSERT_NE(mine, nullptr);
	Bytes stream = sl_test::SaveChunks(_industry_lists);

	/* The type is checked while reading: it picks rows of fixed tables. */
	mine->type = 37;
	Bytes bad_type = sl_test::SaveChunks(_industry_lists);
	EXPECT_EQ(sl_test::LoadChunks(bad_type, _industry_lists), "Invalid industry: unknown type");

	/* The rest once the map and the towns are in. */
	struct Case {
		const char *what;
		// Runs on a freshly loaded industry; a null error means the check must pass. The too wide
		// case, for instance, starts at x 10 and with 60 tiles would end at 70 on a map of 64.
		std::function<void(Industry *)> spoil;
		const char *error;
	} cases[] = {
	    {"sound", [](Industry *) {}, nullptr},
	    {"off the map", [](Industry *i) { i->xy = TileXY(62, 10); }, "Invalid industry: its area lies off the map"},
	    {"too wide", [](Industry *i) { i->width = 60; }, "Invalid industry: its area lies off the map"},
	    {"town not in use", [](Industry *i) { i->town->xy = 0; }, "Invalid industry: its town is not in use"},
	    {"produced cargo 12", [](Industry *i) { i->produced_cargo[1] = 12; }, "Invalid industry: unknown cargo"},
	    {"accepted cargo 200", [](Industry *i) { i->accepts_cargo[2] = 200; }, "Invalid industry: unknown cargo"},
	    {"timber mill off its mill", [](Industry *i) { i->type = 25; i->xy = TileXY(5, 5); }, "Invalid industry: a timber mill without its mill"},
	    {"tile of no industry", [](Industry *i) { _m[i->xy].m2 = 500; }, "Invalid industry tile: no industry in use"},
	    {"tile graphics 175", [](Industry *i) { _m[i->xy].m5 = 175; }, "Invalid industry tile: unknown graphics"},
	};
	const MapTile base = _m[mine->xy];
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		ResetIndustries();
		ASSERT_EQ(sl_test::LoadChunks(stream, _industry_lists), "");
		Industry *i = GetIndustry(mine->index);
		// The town and the map lie outside the INDY chunk, so loading does not undo what the
		// previous case did to them.
		town->xy = s->Tile(30, 30);
		_m[i->xy] = base;
		c.spoil(i);
		const char *err = CheckLoadedIndustries();
		if (c.error == nullptr) {
			EXPECT_EQ(err, nullptr);
		} else {
			EXPECT_STREQ(err, c.error);
		}
	}

	/* An index the pool cannot hold: as many empty elements as it has items, then one more industry. */
	const uint max = POOL_INDUSTRY.max_blocks << POOL_INDUSTRY.block_size_bits;
	Bytes many = {'I', 'N', 'D', 'Y', 0x01};
	// A length of 1 covers just the length byte: an empty element that uses up an index. After max
	// of them, indices 0 to max - 1 are gone and the next element gets index max, one too far.
	many.insert(many.end(), max, 0x01);
	Bytes element(44, 0);
	element[0] = 44;
	many.insert(many.end(), element.begin(), element.end());
	many.insert(many.end(), {0, 0, 0, 0, 0});
	ResetIndustries();
	EXPECT_EQ(sl_test::LoadChunks(many, _industry_lists, 1), "Industries: failed loading savegame: too many industries");
	ResetIndustries();
}

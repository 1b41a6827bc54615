/** @file economy_chunk_test.cpp The economy in savegames: prices, payment rates, subsidies and the economy state. */
#include "sl_harness.h"

#include "core/cargo_table.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/subsidy.h"
#include "economy/town.h"
#include "support/scenario.h"
#include "world/station.h"

#include <gtest/gtest.h>

#include <vector>

using sl_test::Bytes;

namespace {

const SlChunkDesc *const _economy_lists[] = {_economy_chunk_handlers, nullptr};

/** The bytes of one SUBS chunk with a single element at the slot. */
Bytes SubsChunk(uint8 slot, const Bytes &element)
{
	Bytes b = {'S', 'U', 'B', 'S', CHUNK_ARRAY};
	for (uint i = 0; i < slot; i++)
		b.push_back(1); // an empty element
	// An element's length is stored plus one, which leaves 0 free to end the array and makes 1 an
	// empty element. Four bytes at slot 3 thus give 1, 1, 1, 5 and the body. One length byte is
	// enough for these short elements.
	b.push_back((byte)(element.size() + 1));
	b.insert(b.end(), element.begin(), element.end());
	b.push_back(0);
	// The first zero has closed the array; these four stand where the next chunk id would be and
	// end the stream.
	b.insert(b.end(), {0, 0, 0, 0});
	return b;
}

} // namespace

TEST(EconomyChunks, PricesRatesSubsidiesAndStateRoundTrip)
{
	corvane_test::Scenario s;
	for (uint i = 0; i < NUM_PRICES; i++) {
		// The first seven prices are negative and the eighth is zero, so the sign has to survive
		// as well.
		_live_prices[i] = (int32)(i * 1000) - 7000;
		_live_price_fracs[i] = (uint16)(i * 1300);
	}
	for (uint c = 0; c < NUM_CARGO; c++) {
		_delivery_rates[c] = (int32)(c * 311 + 4000);
		_delivery_rate_fracs[c] = (uint16)(c * 5000 + 1);
	}
	_economy = EconomyState{450000, 461234, -7, 4, 3, 2};
	ResetSubsidies();
	// The fields are cargo, age, from and to. The 300 does not fit in a byte and so proves the
	// wider end fields.
	_subsidy_table[2] = SubsidyRecord{5, 7, 300, 12};
	_subsidy_table[6] = SubsidyRecord{0, 20, 1, 2};
	// The expected values are copied out, because the live tables are reset before the load.
	const std::vector<int32> prices(_live_prices, _live_prices + NUM_PRICES), rates(_delivery_rates, _delivery_rates + NUM_CARGO);
	const std::vector<uint16> fracs(_live_price_fracs, _live_price_fracs + NUM_PRICES);
	Bytes stream = sl_test::SaveChunks(_economy_lists);

	// Everything saved is put back to defaults, and the mask of loaded chunks is cleared, so a
	// chunk that restores nothing cannot pass unnoticed.
	ResetLivePrices();
	SetupCargoForClimate(false);
	_economy = EconomyState{};
	ResetSubsidies();
	_economy_chunks_loaded = 0;
	ASSERT_EQ(sl_test::LoadChunks(stream, _economy_lists), "");
	EXPECT_EQ(std::vector<int32>(_live_prices, _live_prices + NUM_PRICES), prices);
	EXPECT_EQ(std::vector<uint16>(_live_price_fracs, _live_price_fracs + NUM_PRICES), fracs);
	EXPECT_EQ(std::vector<int32>(_delivery_rates, _delivery_rates + NUM_CARGO), rates);
	// Cargo 11 has 11 * 5000 + 1 = 55001, which is too large for a signed 16-bit field.
	EXPECT_EQ(_delivery_rate_fracs[11], 55001);
	EXPECT_EQ(_economy.max_loan, 450000);
	EXPECT_EQ(_economy.max_loan_unrounded, 461234);
	EXPECT_EQ(_economy.fluct, -7) << "a slump keeps its sign through the 16-bit field";
	EXPECT_EQ(_economy.interest_rate, 4);
	EXPECT_EQ(_economy.payment_inflation, 2);
	EXPECT_EQ(_subsidy_table[2].cargo, 5);
	EXPECT_EQ(_subsidy_table[2].from, 300);
	EXPECT_EQ(_subsidy_table[6].age, 20);
	EXPECT_EQ(_subsidy_table[0].cargo, SUBSIDY_FREE);
	EXPECT_EQ(_economy_chunks_loaded, ECONOMY_CHUNK_PRICES | ECONOMY_CHUNK_RATES | ECONOMY_CHUNK_STATE);

	/* The chunks come in their order: PRIC and CAPR measured first, SUBS an array, ECMY last. */
	EXPECT_EQ(_economy_chunk_handlers[0].flags, 0x10u);
	EXPECT_EQ(_economy_chunk_handlers[1].flags, 0x10u);
	EXPECT_EQ(_economy_chunk_handlers[2].flags, 0x01u);
	EXPECT_EQ(_economy_chunk_handlers[3].flags, 0x08u);
}

TEST(EconomyChunks, OldSubsidyEndsAreBytes)
{
	corvane_test::Scenario s;
	ResetSubsidies();
	// Version 4 stores each end in one byte, so the element is cargo, age, from, to in four bytes.
	// From version 5 on each end takes two, high byte first: 1 and 41 below make 256 + 41 = 297.
	ASSERT_EQ(sl_test::LoadChunks(SubsChunk(3, {9, 2, 40, 41}), _economy_lists, 4), "");
	EXPECT_EQ(_subsidy_table[3].cargo, 9);
	EXPECT_EQ(_subsidy_table[3].from, 40);
	EXPECT_EQ(_subsidy_table[3].to, 41);
	ResetSubsidies();
	ASSERT_EQ(sl_test::LoadChunks(SubsChunk(3, {9, 2, 0, 40, 1, 41}), _economy_lists, 5), "");
	EXPECT_EQ(_subsidy_table[3].to, 297);
}

TEST(EconomyChunks, BadChunksFailTheLoad)
{
	corvane_test::Scenario s;
	const struct {
		Bytes stream;
		const char *why;
	} cases[] = {
	    {sl_test::OneChunk("PRIC", Bytes(NUM_PRICES * 6 - 2, 0)), "wrong length"},
	    {sl_test::OneChunk("CAPR", Bytes(NUM_CARGO * 6 + 2, 0)), "wrong length"},
	    {sl_test::OneChunk("ECMY", Bytes(12, 0)), "wrong length"},
	    {SubsChunk(8, {0, 0, 0, 1, 0, 2}), "slot out of range"},
	    {SubsChunk(0, {12, 0, 0, 1, 0, 2}), "unknown cargo"},
	    {SubsChunk(0, {3, 24, 0, 1, 0, 2}), "age out of range"},
	};
	// The table has slots 0 to 7, so an element at slot 8 has no place. The elements with cargo 12
	// and with age 24 sit in slot 0 and fail on their contents. The text is searched for a part of
	// the message, not compared whole.
	for (const auto &c : cases) {
		ResetSubsidies();
		std::string why = sl_test::LoadChunks(c.stream, _economy_lists);
		EXPECT_NE(why.find(c.why), std::string::npos) << why;
		for (const SubsidyRecord &r : _subsidy_table)
			EXPECT_EQ(r.cargo, SUBSIDY_FREE) << "nothing of a bad element is taken";
	}
}

TEST(EconomyChunks, SubsidiesWhoseEndsAreGoneAreFreedAfterTheLoad)
{
	corvane_test::Scenario s;
	Town *t = AllocateTownRecord();
	t->xy = TileXY(10, 10);
	Station *st = GetStation(0);
	st->base_tile = TileXY(12, 12);
	ResetSubsidies();
	_subsidy_table[0] = SubsidyRecord{0, 3, t->index, t->index};           // a town in use at both ends
	_subsidy_table[1] = SubsidyRecord{0, 3, t->index, 40};                 // a town that is gone
	_subsidy_table[2] = SubsidyRecord{1, 3, 0, 0};                         // no industry at all
	_subsidy_table[3] = SubsidyRecord{0, SUBSIDY_AWARDED_AGE, 0, 0};       // a station in use
	_subsidy_table[4] = SubsidyRecord{0, SUBSIDY_AWARDED_AGE + 2, 0, 900}; // beyond the station pool
	// What the ends name depends on the record: stations once the age has reached the awarded age,
	// otherwise towns or industries by cargo. That is why 0, 0 is kept in slot 3 but freed in slot
	// 2.
	FreeSubsidiesOfGoneEnds();
	std::vector<uint8> cargos;
	for (const SubsidyRecord &r : _subsidy_table)
		cargos.push_back(r.cargo);
	// Freed slots read 255. Slots 0 and 3 keep their cargo, and the unused slots 5 to 7 stay free.
	EXPECT_EQ(cargos, (std::vector<uint8>{0, 255, 255, 0, 255, 255, 255, 255}));
}

TEST(EconomyChunks, AFileWithoutThemTakesPricesAndStateFromItsDifficulty)
{
	corvane_test::Scenario s;
	_opt.diff.construction_cost = 2;
	// The difficulty gives the loan in thousands, so 150 becomes a maximum of 150000.
	_opt.diff.max_loan = 150;
	_opt.diff.initial_interest = 3;
	for (bool loaded : {false, true}) {
		_live_prices[PR_BUILD_RAIL] = 777;
		_economy = EconomyState{1, 2, 3, 9, 9, 9};
		// The mask decides who wins: with the bits set the marker values written above must stay,
		// and with 0 they must be replaced from the difficulty settings.
		_economy_chunks_loaded = loaded ? ECONOMY_CHUNK_PRICES | ECONOMY_CHUNK_STATE : 0;
		AfterLoadEconomy();
		EXPECT_EQ(_live_prices[PR_BUILD_RAIL], loaded ? 777 : 112) << loaded;
		EXPECT_EQ(_economy.max_loan, loaded ? 1 : 150000) << loaded;
		EXPECT_EQ(_economy.interest_rate, loaded ? 9 : 3) << loaded;
	}
}

/** @file engine_life_test.cpp Engine models over a game: set-up, previews, availability, ageing, retirement and renewal rules. */
#include "support/scenario.h"

#include "core/date.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"

#include <gtest/gtest.h>

#include <cstring>

using corvane_test::Scenario;
using corvane_test::ScenarioOptions;

namespace {

// The fixed seed makes the random spreads of the engine set-up the same on every run.
ScenarioOptions StartIn(int32 year, uint climate = 0)
{
	ScenarioOptions o;
	o.starting_year = year;
	o.landscape = climate;
	o.seed = 4711;
	return o;
}

// The high four bits of the byte are a climate mask, one bit per landscape. With 0x70 the mask is
// 7: landscape 2 tests bit value 4 and exists, landscape 3 tests 8 and does not.
bool ExistsHere(uint e)
{
	return (_engine_info[e].railtype_climates >> 4) & (1 << _opt.landscape);
}

/** An engine that the test introduces today, whatever the table says. */
void IntroduceToday(uint e)
{
	Engine *en = GetEngine(e);
	// With the flags and companies cleared too, the next monthly run treats the model as new, even
	// if the set-up had already put it on sale.
	en->intro_day = _today;
	en->flags = 0;
	en->company_avail = 0;
	en->age_months = 0;
}

} // namespace

TEST(EngineLife, GameStartDatesAvailabilityAndClimates)
{
	Scenario s(StartIn(1950));
	// Seeded right before the set-up, so that the second set-up below starts from the same random
	// state.
	SeedGameRandom(4711);
	SetUpEnginesAtGameStart();
	const DayNumber y1922 = DateFromYearMonthDay(1922, 0, 1);
	for (uint e = 0; e < NUM_ENGINES; e++) {
		SCOPED_TRACE(e);
		const Engine *en = GetEngine(e);
		const EngineBaseInfo &ei = _engine_info[e];
		if (ei.intro_base_day <= y1922) {
			EXPECT_EQ(en->intro_day, ei.intro_base_day) << "the first models keep their dates";
		} else {
			// Later models get a random delay of 0 to 511 days on top of the table's date.
			EXPECT_GE(en->intro_day, ei.intro_base_day);
			EXPECT_LE(en->intro_day, ei.intro_base_day + 511);
		}
		if (!ExistsHere(e)) {
			EXPECT_TRUE(en->flags & ENGINE_AVAILABLE);
			EXPECT_EQ(en->company_avail, 0) << "models of other climates are never on sale";
		} else {
			EXPECT_EQ((en->flags & ENGINE_AVAILABLE) != 0, en->intro_day <= _today);
		}
		if (IsWagonEngine(e)) {
			// 0xFFFF is the age that marks a wagon as never ageing.
			EXPECT_EQ(en->age_months, 0xFFFF);
		}
		// The low seven bits hold the decay and the top bit is masked off: 0x94 gives 20 * 4 = 80.
		EXPECT_EQ(en->reliability_decay, (ei.decay_byte & 0x7F) * 4);
		EXPECT_EQ(en->life_years, ei.life_span_years + _patch_settings.extend_vehicle_life);
	}
	/* The same seed makes the same engines. */
	std::array<Engine, NUM_ENGINES> first = _engines;
	SeedGameRandom(4711);
	SetUpEnginesAtGameStart();
	for (uint e = 0; e < NUM_ENGINES; e++) {
		EXPECT_EQ(first[e].intro_day, _engines[e].intro_day);
		EXPECT_EQ(first[e].reliability_level, _engines[e].reliability_level);
		EXPECT_EQ(first[e].phase2_months, _engines[e].phase2_months);
	}
}

TEST(EngineLife, AGameStartedAfterTheFreezeAgesModelsFromIt)
{
	Scenario s(StartIn(2100));
	SetUpEnginesAtGameStart();
	const DayNumber freeze = DateFromYearMonthDay(2050, 0, 1);
	uint checked = 0;
	for (uint e = 0; e < NUM_ENGINES; e++) {
		const Engine *en = GetEngine(e);
		if (!ExistsHere(e) || IsWagonEngine(e)) continue;
		EXPECT_TRUE(en->flags & ENGINE_AVAILABLE) << e;
		// The shift counts a month as 32 days, so 3200 days make an age of 100. The years from
		// 2050 to 2100 add nothing.
		EXPECT_EQ(en->age_months, (freeze - en->intro_day) >> 5) << e;
		checked++;
	}
	// Guards against a loop that skips nearly every engine and so passes without checking much.
	EXPECT_GT(checked, 100U);
	/* Nothing ages any more. */
	std::array<Engine, NUM_ENGINES> before = _engines;
	ProcessEngineAvailabilityMonthly();
	ProcessEnginePreviewsDaily();
	// Compares the whole array byte by byte, so a change to any field of any engine fails.
	EXPECT_EQ(memcmp(before.data(), _engines.data(), sizeof(before)), 0);
}

TEST(EngineLife, PreviewsGoByPerformanceAndALapseBlocksTheNextOffers)
{
	Scenario s(StartIn(1950));
	SetUpEnginesAtGameStart();
	// The order of creation matters: the human company gets a lower number than the third, which
	// decides their tie at 500.
	Owner human = s.AddCompany(false);
	Owner computer = s.AddCompany(true);
	Owner third = s.AddCompany(false);
	s.Company(human).economy_history[0].performance_score = 500;
	s.Company(computer).economy_history[0].performance_score = 300;
	s.Company(third).economy_history[0].performance_score = 500;
	s.ActAs(human);

	EXPECT_EQ(GetBestCompanyForPreview(1), human) << "a tie goes to the lower company number";
	EXPECT_EQ(GetBestCompanyForPreview(2), third);
	EXPECT_EQ(GetBestCompanyForPreview(3), computer);
	// 255 stands for no company: only three take part, so there is no fourth rank.
	EXPECT_EQ(GetBestCompanyForPreview(4), 255);

	const uint e = 5; // a steam engine of all climates but toyland
	IntroduceToday(e);
	ProcessEngineAvailabilityMonthly();
	Engine *en = GetEngine(e);
	ASSERT_TRUE(en->flags & ENGINE_PREVIEWING);
	// This field holds a rank, not a company number: 1 is the best performer, the human company
	// here.
	EXPECT_EQ(en->preview_company, 1);

	// The monthly run only starts the preview; the offer itself is made by the next daily run.
	ProcessEnginePreviewsDaily();
	ASSERT_TRUE(en->flags & ENGINE_OFFER_PENDING);
	EXPECT_EQ(en->preview_days_left, 20);
	/* Only the company offered may take it, and only a real engine. */
	s.ActAs(third);
	EXPECT_FALSE(s.Do(0, CMD_TAKE_ENGINE_PREVIEW, e));
	s.ActAs(human);
	EXPECT_FALSE(s.Do(0, CMD_TAKE_ENGINE_PREVIEW, 4)) << "no offer pending for that engine";
	EXPECT_FALSE(s.Do(0, CMD_TAKE_ENGINE_PREVIEW, 256));

	/* The human company lets 20 days pass: the offer moves on to the next in rank. */
	for (uint d = 0; d < 20; d++)
		ProcessEnginePreviewsDaily();
	// Twenty daily runs bring the counter from 20 to 0 and withdraw the offer. The next company is
	// offered the model only by the following daily run.
	EXPECT_FALSE(en->flags & ENGINE_OFFER_PENDING);
	EXPECT_EQ(en->preview_company, 2);
	ProcessEnginePreviewsDaily();
	s.ActAs(third);
	EXPECT_TRUE(s.Do(0, CMD_TAKE_ENGINE_PREVIEW, e));
	// One bit per company, so only the taker may build the model for now.
	EXPECT_EQ(en->company_avail, 1 << third);
	EXPECT_EQ(en->preview_company, 255);
	EXPECT_FALSE(s.Do(0, CMD_TAKE_ENGINE_PREVIEW, e)) << "taken once";

	/* A year after its introduction the model is for everybody; the company that held the preview and built
	 * none of the model gets no offers for 20 months. */
	s.Company(third).engine_counts[e] = 0;
	// The date is moved directly, so no daily or monthly work runs in between and the single call
	// below does it all.
	_today = en->intro_day + 365;
	ProcessEngineAvailabilityMonthly();
	EXPECT_TRUE(en->flags & ENGINE_AVAILABLE);
	EXPECT_FALSE(en->flags & ENGINE_PREVIEWING);
	EXPECT_EQ(en->company_avail, 0xFF);
	EXPECT_EQ(s.Company(third).preview_block, 20);
	EXPECT_EQ(s.Company(human).preview_block, 0);
	// Rank 2 belonged to the third company before; with it blocked, the computer company moves up
	// from rank 3.
	EXPECT_EQ(GetBestCompanyForPreview(2), computer) << "the blocked company is passed over";
}

TEST(EngineLife, AComputerCompanyTakesItsOfferAtOnceAndWagonsHaveNone)
{
	Scenario s(StartIn(1950));
	SetUpEnginesAtGameStart();
	Owner computer = s.AddCompany(true);
	const uint engine = 5, wagon = 30;
	IntroduceToday(engine);
	IntroduceToday(wagon);
	// Put back because the helper set the age to 0, which would make the wagon look like an ageing
	// model.
	GetEngine(wagon)->age_months = 0xFFFF;
	ProcessEngineAvailabilityMonthly();
	EXPECT_EQ(GetEngine(wagon)->flags, ENGINE_PREVIEWING);
	ProcessEnginePreviewsDaily();
	// The computer company accepts within the daily run itself, without a command.
	EXPECT_EQ(GetEngine(engine)->company_avail, 1 << computer);
	EXPECT_EQ(GetEngine(wagon)->company_avail, 0) << "no company previews a wagon";
	s.Company(computer).rail_types = 0;
	// Takes the engine out of its preview, so that the monthly run releases just the wagon of the
	// two and a rail type gained could not come from this engine.
	GetEngine(engine)->flags = ENGINE_AVAILABLE;
	_today += 365;
	ProcessEngineAvailabilityMonthly();
	EXPECT_EQ(GetEngine(wagon)->company_avail, 0xFF);
	EXPECT_EQ(s.Company(computer).rail_types, 0) << "a wagon brings no rail type";
}

TEST(EngineLife, ReliabilityRisesStaysFallsAndTheModelRetires)
{
	Scenario s(StartIn(1950));
	SetUpEnginesAtGameStart();
	Engine *e = GetEngine(0);
	e->reliability_initial = 30000;
	e->reliability_peak = 60000;
	e->reliability_end = 20000;
	// The phases are 10 months of rise, 100 at the peak and 50 of fall, so the model retires at
	// 160 months.
	e->phase1_months = 10;
	e->phase2_months = 100;
	e->phase3_months = 50;
	e->company_avail = 0xFF;
	struct Case {
		int32 age;
		uint16 level;
		uint8 avail;
	};
	// At age 5, half the rise is done: 30000 + 30000 * 5 / 10 = 45000. At 135, 25 of the 50
	// falling months have passed: 60000 - 40000 * 25 / 50 = 40000. Ages 109 and 110 lie on both
	// sides of the border between peak and fall.
	const Case cases[] = {{0, 30000, 0xFF},   {5, 45000, 0xFF},   {10, 60000, 0xFF}, {109, 60000, 0xFF},
	                      {110, 60000, 0xFF}, {135, 40000, 0xFF}, {160, 20000, 0}};
	for (const Case &c : cases) {
		e->age_months = c.age;
		UpdateEngineReliability(e);
		EXPECT_EQ(e->reliability_level, c.level) << c.age;
		EXPECT_EQ(e->company_avail, c.avail) << c.age;
	}
	_patch_settings.never_expire_vehicles = true;
	// The last case above cleared the companies, so they are set again to show that the setting
	// keeps them.
	e->company_avail = 0xFF;
	// Far past the 160 months of all phases, yet the level has to stay at the peak.
	e->age_months = 500;
	UpdateEngineReliability(e);
	EXPECT_EQ(e->reliability_level, 60000);
	EXPECT_EQ(e->company_avail, 0xFF) << "models never expire with the setting";
	_patch_settings.never_expire_vehicles = false;

	/* A month of a running game ages every available model by one. */
	e->age_months = 20;
	ProcessEngineAvailabilityMonthly();
	EXPECT_EQ(e->age_months, 21);
}

TEST(EngineLife, RenewalRulesAreSetChangedAndDeleted)
{
	Scenario s(StartIn(1950));
	// The functions that change the list take the address of this head, as adding or deleting a
	// rule can replace it.
	EngineRenew *list = nullptr;
	EXPECT_EQ(GetReplacementEngine(list, 3), INVALID_ENGINE);
	EXPECT_EQ(SetEngineRenewRule(&list, 3, 5, 0), 0);
	EXPECT_EQ(list, nullptr) << "a test run changes nothing";
	EXPECT_EQ(SetEngineRenewRule(&list, 3, 5, CMDF_EXECUTE), 0);
	EXPECT_EQ(SetEngineRenewRule(&list, 4, 6, CMDF_EXECUTE), 0);
	EXPECT_EQ(GetReplacementEngine(list, 3), 5);
	// Engine 3 already has a rule, which is changed where it stands: engine 4, added later, is
	// still at the head below.
	EXPECT_EQ(SetEngineRenewRule(&list, 3, 7, CMDF_EXECUTE), 0);
	EXPECT_EQ(GetReplacementEngine(list, 3), 7);
	EXPECT_EQ(list->old_engine, 4) << "new rules go first";
	EXPECT_TRUE(CommandFailed(DeleteEngineRenewRule(&list, 9, CMDF_EXECUTE)));
	// Deletes the head of the list, so the head has to pass on to the rule for engine 3.
	EXPECT_EQ(DeleteEngineRenewRule(&list, 4, CMDF_EXECUTE), 0);
	EXPECT_EQ(GetReplacementEngine(list, 4), INVALID_ENGINE);
	/* Many rules grow the pool; clearing frees them all for reuse. */
	for (uint16 i = 10; i < 40; i++)
		EXPECT_EQ(SetEngineRenewRule(&list, i, 1, CMDF_EXECUTE), 0);
	// Thirty new rules and the one left for engine 3 make 31 in use at once.
	EXPECT_GT(_EngineRenew_pool.total_items, 8U);
	ClearEngineRenewList(&list);
	EXPECT_EQ(list, nullptr);
	for (uint i = 0; i < _EngineRenew_pool.total_items; i++) {
		// An invalid old engine marks a free pool item, so the whole pool is searched for rules
		// left behind.
		EXPECT_EQ(GetPoolItem<EngineRenew>(&_EngineRenew_pool, i)->old_engine, INVALID_ENGINE);
	}
}

TEST(EngineLife, EngineNamesAreCustomisedAndReset)
{
	Scenario s(StartIn(1950));
	SetUpEnginesAtGameStart();
	// Default names are string ids from 0x8000 up, with the engine number added.
	EXPECT_EQ(GetEngineName(7), 0x8007);
	_pending_command_text = "Old Faithful";
	EXPECT_TRUE(s.Do(0, CMD_SET_ENGINE_NAME, 7));
	EXPECT_TRUE(IsUserNameString(GetEngineName(7)));
	EXPECT_EQ(_engine_names_flags & 3, 3);
	_pending_command_text = "";
	// An empty text is refused and does not reset the name; that is done by the call further down.
	EXPECT_FALSE(s.Do(0, CMD_SET_ENGINE_NAME, 7));
	_pending_command_text = "Nowhere";
	EXPECT_FALSE(s.Do(0, CMD_SET_ENGINE_NAME, 256));
	ResetEngineNames();
	EXPECT_EQ(GetEngineName(7), 0x8007);
	EXPECT_EQ(_engine_names_flags & 1, 0);
}

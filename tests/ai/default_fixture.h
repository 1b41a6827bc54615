/** @file default_fixture.h A small world with one computer company, turned by hand one step at a time. */
#ifndef TESTS_AI_DEFAULT_FIXTURE_H
#define TESTS_AI_DEFAULT_FIXTURE_H

#include "ai/ai.h"
#include "ai/default/default.h"
#include "ai/default/default_table.h"
#include "core/player.h"
#include "core/settings.h"
#include "support/scenario.h"

namespace corvane_test {

/** A flat world and one computer company, rich unless a test says otherwise. */
struct AiWorld {
	Scenario s;
	Owner c;
	Town *town; ///< names the stations; far from where the tests build

	explicit AiWorld(const ScenarioOptions &o = {}) : s(o)
	{
		/* The patch settings a new game starts with, not what an earlier test left. */
		static bool defaults_read = false;
		if (!defaults_read) LoadFromConfig(CORVANE_BINARY_DIR "/no-such-config.cfg");
		defaults_read = true;
		ApplyNewGamePatches();
		_patch_settings.ending_year = 0;
		town = PlaceTestTown(s.Tile(4, 4));
		c = s.AddCompany(true);
		s.SetMoney(c, 50000000);
		/* Rich and without a loan: the turns spend money only on what the tests look at. */
		s.Company(c).loan = 0;
		_acting_player = c;
	}

	PlayerRecord &P() const { return s.Company(c); }
	AiDefaultState &A() const { return s.Company(c).aidefault; }

	/** One turn of the company, as the frame gives it. */
	void Turn(uint n = 1)
	{
		for (uint i = 0; i < n; i++) {
			_acting_player = c;
			_default_ai_building = 1;
			AiDefault_CompanyStep(&P());
			_default_ai_building = 0;
		}
		_acting_player = c;
	}

	/** Turns until the state is reached or the limit runs out; true when it was reached. */
	bool TurnUntilState(uint state, uint limit)
	{
		for (uint i = 0; i < limit; i++) {
			if (A().state == state) return true;
			Turn();
		}
		return A().state == state;
	}
};

} // namespace corvane_test

#endif /* TESTS_AI_DEFAULT_FIXTURE_H */

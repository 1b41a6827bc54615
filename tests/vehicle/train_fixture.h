/** @file train_fixture.h A flat world with one company, track laid by the real commands, and trains bought in its depots. */
#ifndef TESTS_VEHICLE_TRAIN_FIXTURE_H
#define TESTS_VEHICLE_TRAIN_FIXTURE_H

#include "core/settings.h"
#include "economy/economy.h"
#include "support/scenario.h"
#include "vehicle/engine.h"
#include "vehicle/train.h"
#include "vehicle/vehicle.h"
#include "world/clear.h"
#include "world/depot.h"
#include "world/rail.h"
#include "world/rail_map.h"

#include <gtest/gtest.h>

namespace corvane_test {

inline CommandResult TrainTestDemolishGrass(TileIndex tile, uint32 flags)
{
	if (flags & CMDF_EXECUTE) ClearTileToGrass(tile);
	return 0;
}

class TrainWorld : public ::testing::Test {
  protected:
	void SetUp() override
	{
		ResetLivePrices();
		clear = _tile_type_clear_procs;
		clear.demolish_tile = TrainTestDemolishGrass;
		s.SetTileType(MP_CLEAR, &clear);
		company = s.AddCompany();
		s.Company(company).rail_types = 0x0F;
		s.SetMoney(company, 1000000000);
		_patch_settings.build_on_slopes = true;
		_patch_settings.disable_elrails = false;
		_patch_settings.realistic_acceleration = false;
		_patch_settings.mammoth_trains = false;
		_patch_settings.wagon_speed_limits = true;
		_patch_settings.servint_trains = 0;
		_patch_settings.max_trains = 500;
		_patch_settings.wait_oneway_signal = 15;
		_patch_settings.wait_twoway_signal = 41;
		_patch_settings.freight_trains = 1;
		_patch_settings.yapf.rail_use_yapf = true;
		_opt.diff.line_reverse_mode = 1;
		SetUpEnginesAtGameStart();
		for (uint e = 0; e < NUM_ENGINES; e++)
			GetEngine(e)->company_avail = 0xFF;
	}

	/** The first train engine slot that matches: wagon or engine, rail type, traction kind (255 any), multiheaded. */
	uint FindEngine(bool wagon, uint railtype = 0, uint traction = 255, bool multihead = false, int cargo = -1, uint skip = 0xFFFF)
	{
		for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
			const RailVehicleInfo *rvi = RailVehInfo(e);
			if (e == skip || ((rvi->info_flags & RVI_WAGON) != 0) != wagon) continue;
			if (GetEngine(e)->railtype != railtype) continue;
			if (!wagon && (traction != 255 && rvi->traction_kind != traction)) continue;
			if (!wagon && ((rvi->info_flags & RVI_MULTIHEAD) != 0) != multihead) continue;
			if (cargo >= 0 && rvi->cargo_type != cargo) continue;
			if (!wagon && rvi->power_hp == 0) continue;
			if (((_engine_info[e].railtype_climates >> 4) & 1) == 0 || !CanPlayerBuildEngine(e, VEH_Train, company)) continue;
			return e;
		}
		return 0xFFFF;
	}

	CommandResult Depot(uint x, uint y, DiagDirection d, RailTypeIndex r = RAILTYPE_BASIC)
	{
		return s.Exec(s.Tile(x, y), CMD_CONSTRUCT_RAIL_DEPOT, r, d);
	}
	CommandResult Line(uint x0, uint y0, uint x1, uint y1, Trackdir td, RailTypeIndex r = RAILTYPE_BASIC)
	{
		return s.Exec(s.Tile(x0, y0), CMD_LAY_RAIL_LINE, s.Tile(x1, y1), r | (uint32)td << 4);
	}
	CommandResult Piece(uint x, uint y, Track t, RailTypeIndex r = RAILTYPE_BASIC)
	{
		return s.Exec(s.Tile(x, y), CMD_LAY_RAIL_PIECE, r, t);
	}
	/** A signal on the piece; sigbits 0 for a two-way signal. */
	CommandResult Signal(uint x, uint y, Track t, uint sigbits = 0) { return s.Exec(s.Tile(x, y), CMD_PLACE_SIGNAL, t, sigbits); }

	/** Buys the engine (or wagon) in the depot; null on failure. */
	Vehicle *Buy(TileIndex depot, uint engine, uint32 p2 = 0)
	{
		if (engine == 0xFFFF) return nullptr;
		if (CommandFailed(s.Exec(depot, CMD_BUY_RAIL_VEH, engine, p2))) return nullptr;
		return GetVehicle(_new_vehicle_index);
	}
	bool Start(Vehicle *v) { return CommandSucceeded(s.Exec(v->tile, CMD_HALT_RESUME_TRAIN, v->index)); }

	/** Runs ticks until the test holds or the limit passes; the ticks it took, or -1. */
	template <typename F> int RunUntil(int limit, F &&test)
	{
		for (int i = 0; i < limit; i++) {
			if (test()) return i;
			s.RunTicks(1);
		}
		return test() ? limit : -1;
	}

	static uint Parts(const Vehicle *v) { return GetVehicleChainLength(v); }

	Scenario s;
	TileTypeHandlers clear;
	Owner company;
};

} // namespace corvane_test

#endif /* TESTS_VEHICLE_TRAIN_FIXTURE_H */

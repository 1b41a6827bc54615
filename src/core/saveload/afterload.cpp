/** @file afterload.cpp The after-load conversion: what older savegame versions stored differently. */
#include "core/saveload/afterload.h"

#include "ai/ai.h"
#include "core/cargo_table.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/map.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gfx/text.h"
#include "newbsx/newbsx.h"
#include "pathfind/yapf/yapf.h"
#include "table/strings.h"
#include "vehicle/aircraft.h"
#include "vehicle/engine.h"
#include "vehicle/order.h"
#include "vehicle/train.h"
#include "vehicle/vehicle.h"
#include "window/main_gui.h"
#include "window/texteff.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/clear.h"
#include "world/elrail.h"
#include "world/rail.h"
#include "world/road.h"
#include "world/signs.h"
#include "world/station.h"
#include "world/tree.h"
#include "world/tunnelbridge.h"
#include "world/unmovable.h"
#include "world/water.h"
#include "world/waypoint.h"

#include <algorithm>
#include <array>

bool IsSavegameVersionBefore(uint16 major, uint8 minor)
{
	return _sl_version < major || (_sl_version == major && _sl_minor_version < minor);
}

/** The currency numbering of the first savegames, by old index. */
static constexpr std::array<uint8, 23> _old_currency_order = {
    0, 1, 12, 8, 3, 10, 14, 19, 4, 5, 9, 11, 13, 6, 17, 16, 22, 21, 7, 15, 18, 2, 20,
};

/** Road and tunnel/bridge tiles of the first versions flagged a town owner with bit 7. */
SL_WHOLE_MAP_SCAN static void ConvertOldTownOwners()
{
	MapTile *tiles = _m;
	for (TileIndex t = 0, size = MapSize(); t != size; t++) {
		MapTile &m = tiles[t];
		TileType type = (TileType)(m.type_and_height >> 4);
		if (type != MP_STREET && type != MP_TUNNELBRIDGE) continue;
		if (m.m1 & 0x80) m.m1 = OWNER_TOWN;
		/* A level crossing also keeps the road's owner. */
		if (type == MP_STREET && (m.m5 & 0xF0) == 0x10 && (m.m3 & 0x80)) m.m3 = OWNER_TOWN;
	}
}

SL_WHOLE_MAP_SCAN static void ConvertOldWaterOwners()
{
	MapTile *tiles = _m;
	for (TileIndex t = 0, size = MapSize(); t != size; t++) {
		MapTile &m = tiles[t];
		if ((m.type_and_height >> 4) == MP_WATERWAY && m.m1 > 7) m.m1 = OWNER_SEA;
	}
}

/** The last column and row become void tiles, as the map of every later version has them. */
static void MakeVoidBorder()
{
	auto make_void = [](TileIndex t) {
		_m[t] = MapTile{};
		_m[t].type_and_height = MP_VOID << 4;
	};
	for (uint y = 0; y < MapMaxY(); y++)
		make_void(TileXY(MapMaxX(), y));
	for (uint x = 0; x < MapSizeX(); x++)
		make_void(TileXY(x, MapMaxY()));
}

/** Versions 15 to 20 left stray bits in rail, road and station tiles. */
SL_WHOLE_MAP_SCAN static void CleanUpTileBits()
{
	for (TileIndex t = 0; t != MapSize(); t++) {
		MapTile &m = _m[t];
		switch (GetTileType(t)) {
		case MP_RAILWAY:
			if ((m.m5 & 0xC0) == 0x40) {
				/* Signals: bit 2 of m4 meant a pre-signal combination, now type 3. */
				if (m.m4 & 4) m.m4 = (uint8)((m.m4 & ~3) | 3);
				m.m4 = (uint8)((m.m4 & ~4) | ((m.m4 >> 1) & 4));
				m.m4 &= (uint8)~8;
			}
			if ((m.m5 & 0xFC) == 0xC0) {
				m.m3 &= (uint8)~0x40;
			} else {
				m.m4 &= 0x0F;
			}
			break;
		case MP_STREET:
			if ((m.m5 & 0xF0) == 0x10) m.m5 &= (uint8)~1;
			break;
		case MP_STATION:
			m.m3 &= (uint8)~0x40;
			break;
		default:
			break;
		}
	}
}

/** Days from year 0 to 1920: the calendar's base before version 31. */
static constexpr DayNumber DAYS_TILL_ORIGINAL_BASE_YEAR = 701265;
static constexpr int32 ORIGINAL_BASE_YEAR = 1920;

/** The last day and year of the calendar. */
static int64 LastDayOfCalendar()
{
	return DateFromYearMonthDay(MAX_YEAR, 11, 31);
}

/** True when @p value + @p delta stays inside 0 .. @p limit; the sum is taken wide, a file may hold anything. */
static bool ShiftStaysInside(int32 value, int32 delta, int64 limit)
{
	int64 v = (int64)value + delta;
	return v >= 0 && v <= limit;
}

/** The dates and years that move to the base of year 0 must stay inside the calendar; else the reason. */
static const char *CheckOldDatesFitTheCalendar()
{
	if (!ShiftStaysInside(_today, DAYS_TILL_ORIGINAL_BASE_YEAR, LastDayOfCalendar()) ||
	    !ShiftStaysInside(_this_year, ORIGINAL_BASE_YEAR, MAX_YEAR)) {
		return "the game's date is past the end of the calendar";
	}
	for (const PlayerRecord &p : _players) {
		if (!ShiftStaysInside(p.founding_year, ORIGINAL_BASE_YEAR, MAX_YEAR))
			return "a company's founding year is past the end of the calendar";
	}
	return nullptr;
}

/**
 * From version 31 on the dates are stored as the game counts them: the game's date and the engines' introduction
 * dates must lie inside the calendar, or the arithmetic on them (ages, the next engine's arrival) overflows.
 */
static const char *CheckLoadedDatesFitTheCalendar()
{
	const int64 last = LastDayOfCalendar();
	if (_today < 0 || _today > last) return "the game's date lies outside the calendar";
	for (const Engine &e : _engines) {
		if (e.intro_day < 0 || e.intro_day > last) return "an engine's introduction date lies outside the calendar";
	}
	return nullptr;
}

/** The main view returns to where it was saved; a zoom beyond the farthest one is taken as the farthest. */
static void RestoreMainViewPosition()
{
	GuiWindow *w = LookupWindow(WCLS_MAIN_VIEW, 0);
	if (w == nullptr || w->viewport == nullptr) return;
	MapViewport *vp = w->viewport;
	ViewportWindowData &d = WindowData<ViewportWindowData>(w);
	d.scroll_x = _view_saved_x;
	d.scroll_y = _view_saved_y;
	vp->zoom = std::min<uint16>(_view_saved_zoom, 2);
	vp->virtual_width = vp->width << vp->zoom;
	vp->virtual_height = vp->height << vp->zoom;
}

uint64 _after_load_steps;

/** Notes that a step bound to a condition runs; tests read the record. */
static void NoteStep(uint step)
{
	_after_load_steps |= (uint64)1 << step;
}

static bool Fail(const char *err)
{
	ShowInfoMessage("Load game failed: %s.", err);
	return false;
}

/** The old format and the packed orders of early files hold four or eight bits of type: a type the game lacks would
 *  play, be saved and then be refused by the next load of that save. */
static const char *CheckLoadedOrderTypes()
{
	for (uint i = 0; i < _Order_pool.total_items; i++) {
		const Order *o = GetOrder(i);
		if (o->type > OT_TO_WAYPOINT) return "an order of unknown type";
	}
	return nullptr;
}

/** Raises the rail type in the low or high nibble of @p field when it is at least @p min; false for a type that
 *  the versions before electrified rail never had. */
static bool RaiseRailTypeNibble(uint8 &field, uint shift, uint min)
{
	uint rt = (field >> shift) & 0x0F;
	if (rt > 2) return false;
	if (rt >= min) field = (uint8)((field & ~(0x0F << shift)) | ((rt + 1) << shift));
	return true;
}

/** The rail types of every tile move up as the engines' did; false at a type the old numbering never had. */
SL_WHOLE_MAP_SCAN static bool RaiseRailTypesOfTiles(uint min)
{
	MapTile *tiles = _m;
	for (TileIndex t = 0, size = MapSize(); t != size; t++) {
		MapTile &m = tiles[t];
		bool ok = true;
		switch ((TileType)(m.type_and_height >> 4)) {
		case MP_RAILWAY:
			ok = RaiseRailTypeNibble(m.m3, 0, min);
			break;
		case MP_STREET:
			if ((m.m5 & 0xF0) == 0x10) ok = RaiseRailTypeNibble(m.m4, 0, min);
			break;
		case MP_STATION:
			if (m.m5 < 8) ok = RaiseRailTypeNibble(m.m3, 0, min);
			break;
		case MP_TUNNELBRIDGE:
			if ((m.m5 & 0x80) == 0) {
				if ((m.m5 & 0x0C) == 0) ok = RaiseRailTypeNibble(m.m3, 0, min);
			} else if ((m.m5 & 0x40) == 0) {
				if ((m.m5 & 0x06) == 0) ok = RaiseRailTypeNibble(m.m3, 0, min);
			} else {
				if ((m.m5 & 0x06) == 0) ok = RaiseRailTypeNibble(m.m3, 4, min);
				if (ok && (m.m5 & 0x20) && (m.m5 & 0x18) == 0) ok = RaiseRailTypeNibble(m.m3, 0, min);
			}
			break;
		default:
			break;
		}
		if (!ok) return false;
	}
	return true;
}

/** Electrified rail became rail type 1: every later type moves up, and plain rail becomes electrified when an
 *  electric engine runs in the game. */
static const char *InsertElectrifiedRail()
{
	for (uint e = 0; e < NUM_TRAIN_ENGINES; e++) {
		Engine *eng = GetEngine(e);
		if (eng->type != VEH_Train) continue;
		/* A type the old numbering never had is already the new one (the file held no engines). */
		if (eng->railtype > 2) continue;
		if (eng->railtype != 0) {
			eng->railtype++;
		} else if (_rail_vehicle_info[e].traction_kind == 2) {
			eng->railtype = 1;
		}
	}
	uint min = 1;
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type != VEH_Train) continue;
		v->u.rail.railtype = v->engine < NUM_ENGINES ? GetEngine(v->engine)->railtype : 0;
		if (v->u.rail.railtype == 1) min = 0;
	}
	if (!RaiseRailTypesOfTiles(min)) return "a tile has an unknown rail type";
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == VEH_Train && (v->subtype & (TRAIN_SUB_FRONT | TRAIN_SUB_FREE_WAGON))) TrainConsistChanged(v);
	}
	return nullptr;
}

/** Road and house tiles came to hold their town in m2; what m2 held moved to m4. */
SL_WHOLE_MAP_SCAN static void MoveRoadAndHouseTownFields()
{
	MapTile *tiles = _m;
	for (TileIndex t = 0, size = MapSize(); t != size; t++) {
		MapTile &m = tiles[t];
		switch ((TileType)(m.type_and_height >> 4)) {
		case MP_STREET: {
			m.m4 = (uint8)(m.m4 | (m.m2 << 4));
			const Town *town = m.m1 == OWNER_TOWN ? FindNearestTown(t, UINT32_MAX) : nullptr;
			m.m2 = town != nullptr ? town->index : 0;
			break;
		}
		case MP_HOUSE: {
			m.m4 = (uint8)m.m2;
			const Town *town = FindNearestTown(t, UINT32_MAX);
			m.m2 = town != nullptr ? town->index : 0;
			break;
		}
		default:
			break;
		}
	}
}

/** The fields of the first versions become plain ground. */
SL_WHOLE_MAP_SCAN static void ClearOldFarmFields()
{
	MapTile *tiles = _m;
	for (TileIndex t = 0, size = MapSize(); t != size; t++) {
		MapTile &m = tiles[t];
		if ((m.type_and_height >> 4) != MP_CLEAR || GetClearGround(t) != CLEAR_FIELDS) continue;
		m.m1 = OWNER_NONE;
		m.m2 = 0;
		m.m3 = 0;
		m.m4 = 0;
		m.m5 = 3;
	}
}

/** Farm fields of the first versions were laid differently: the fields go and the farms lay new ones. */
static void LayFarmFieldsAnew()
{
	ClearOldFarmFields();
	for (uint i = 0; i < _Industry_pool.total_items; i++) {
		Industry *ind = GetIndustry(i);
		if (!IsValidIndustry(ind) || (ind->type != 9 && ind->type != 24)) continue;
		for (uint n = 0; n < 50; n++)
			CreateFarmFieldNearIndustry(ind);
	}
}

/** Road vehicles' stop places came in version 25; later files count the vehicles heading for each stop. */
static void FixRoadVehicleStopSlots()
{
	bool old = IsSavegameVersionBefore(25);
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type != VEH_Road) continue;
		if (old) {
			v->vehstatus &= (uint8)~VS_AIR_BREAKDOWN;
			v->u.road.slot_days = 0;
			v->u.road.stop_slot = nullptr;
			continue;
		}
		RoadStop *rs = v->u.road.stop_slot;
		/* A place at a stop that the file does not hold is no place. */
		if (rs != nullptr && rs->in_use == 0) v->u.road.stop_slot = rs = nullptr;
		if (rs != nullptr && rs->num_vehicles != 0xFF) rs->num_vehicles++;
	}
}

/** Moves every date of the game from a 1920 base to a base of year 0; the calendar day stays the same. */
static void RebaseOldDates()
{
	_today += DAYS_TILL_ORIGINAL_BASE_YEAR;
	_this_year += ORIGINAL_BASE_YEAR;
	ChangeCurrentDate(_today);
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		Station *st = GetStation(i);
		if (IsValidStation(st)) st->built_on += DAYS_TILL_ORIGINAL_BASE_YEAR;
	}
	for (uint i = 0; i < GetWaypointPoolSize(); i++) {
		Waypoint *wp = GetWaypoint(i);
		if (wp->tile != 0) wp->build_date += DAYS_TILL_ORIGINAL_BASE_YEAR;
	}
	for (Engine &e : _engines)
		e.intro_day += DAYS_TILL_ORIGINAL_BASE_YEAR;
	for (PlayerRecord &p : _players)
		p.founding_year += ORIGINAL_BASE_YEAR;
	for (uint i = 0; i < GetIndustryPoolSize(); i++) {
		Industry *ind = GetIndustry(i);
		if (IsValidIndustry(ind)) ind->last_prod_year += ORIGINAL_BASE_YEAR;
	}
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == 0) continue;
		v->last_service_date += DAYS_TILL_ORIGINAL_BASE_YEAR;
		v->year_built += ORIGINAL_BASE_YEAR;
	}
}

bool ConvertLoadedGame()
{
	_after_load_steps = 0;

	if (IsSavegameVersionBefore(2, 1)) {
		NoteStep(1);
		ConvertOldTownOwners();
	}

	if (IsSavegameVersionBefore(4, 1)) {
		NoteStep(2);
		for (uint i = 0; i < GetTownPoolSize(); i++)
			GetTown(i)->exclusive_company = 255;
	}

	if (IsSavegameVersionBefore(4, 2)) {
		NoteStep(3);
		/* An index outside the old table was never valid; keep the first currency. */
		uint8 &c = _opt.currency;
		c = c < _old_currency_order.size() ? _old_currency_order[c] : 0;
	}

	if (IsSavegameVersionBefore(6, 1)) {
		NoteStep(4);
		for (uint i = 0; i < GetSignPoolSize(); i++)
			GetSign(i)->owner = OWNER_NONE;
	}

	if (IsSavegameVersionBefore(4, 3)) {
		NoteStep(5);
		ConvertOldWaterOwners();
	}

	if (_opt.road_side != 0) _opt.road_side = 1;

	/* Values from a file are kept inside their ranges before anything uses them. */
	ClampGameOptions(&_opt);

	switch (CheckBSXConfigListOfGame()) {
	case 1:
		return Fail("an extension file of the game is missing");
	case 6:
		_mode_switch_error = STR_B043_SOME_EXTENSION_FILES_DIFFER;
		break;
	default:
		break;
	}

	/* The void border must stand before the map is checked. */
	if (IsSavegameVersionBefore(4, 3)) {
		NoteStep(18);
		MakeVoidBorder();
	}

	if (!IsSavegameVersionBefore(31)) {
		if (const char *err = CheckLoadedDatesFitTheCalendar(); err != nullptr) return Fail(err);
	}
	ChangeCurrentDate(_today);
	/* The loaded game may be of another climate than the sprites in the cache, or have other extension files or
	 * parameters than those loaded last: its engines, prices and sprites come from its own. */
	if (!AreSpriteTablesLoadedFor(_opt.landscape) || !IsBSXConfigListLoaded()) {
		LoadSpriteTables();
		BuildGlyphWidthTable();
	}

	/* Nothing may walk an order list before it is known to end. */
	if (const char *err = CheckLoadedOrderLists(); err != nullptr) return Fail(err);
	if (const char *err = CheckLoadedOrderTypes(); err != nullptr) return Fail(err);

	if (IsSavegameVersionBefore(17, 1)) {
		NoteStep(9);
		ConvertOldMultiheadToNew();
	}
	PairMultiheadedEngines();
	/* A file without payment rates starts them from its climate. */
	SetupCargoForClimate((_economy_chunks_loaded & ECONOMY_CHUNK_RATES) != 0);
	FixVehiclesAfterLoad();

	/* Waypoint tiles name their records only from version 17 on; the checks below expect that layout. */
	if (IsSavegameVersionBefore(17)) ConvertOldWaypointTiles();

	/* The tile procedures rely on the map's shape and its owners; a file that breaks them cannot be played. The kinds
	 * of the terrain tiles come next: their procedures index tables by them. */
	LoadedMapFaults faults;
	ScanLoadedMap(&faults, !IsSavegameVersionBefore(6, 1));
	const char *err = faults.shape ? CheckLoadedTileTypes(true) : nullptr;
	if (err == nullptr) err = faults.owner;
	if (err == nullptr && IsSavegameVersionBefore(31)) err = CheckOldDatesFitTheCalendar();
	if (err == nullptr) err = faults.terrain;
	if (err == nullptr) err = faults.rail;
	if (err == nullptr) err = faults.road;
	if (err == nullptr) err = faults.waypoint;
	if (err == nullptr) err = faults.station;
	if (err == nullptr) err = faults.house;
	if (err == nullptr) err = CheckLoadedIndustries();
	if (err != nullptr) return Fail(err);

	if (IsSavegameVersionBefore(12)) {
		NoteStep(11);
		AssignWaypointTowns();
	}
	RefreshAllWaypointLabels();

	/* Airport blocks and aircraft states came later, and the oil rig's type moved twice; aircraft then must stand
	 * on their airports before any of them moves, and a game that fails that check is refused before the windows
	 * start again on it. */
	if (IsSavegameVersionBefore(2, 2)) {
		NoteStep(13);
		ResetAirportsAndAircraftAfterLoad();
	}
	if (IsSavegameVersionBefore(5, 1)) {
		NoteStep(20);
		RenumberOilrigAirportType();
	}
	if (const char *air = CheckLoadedAircraft(); air != nullptr) return Fail(air);

	if (const char *sign = CheckLoadedSigns(); sign != nullptr) return Fail(sign);
	if (const char *town = CheckLoadedTowns(!IsSavegameVersionBefore(6, 1)); town != nullptr) return Fail(town);
	if (const char *ai = AI_CheckLoadedComputerRecords(); ai != nullptr) return Fail(ai);

	RefreshAllStationLabels();
	RefreshAllTownSigns();
	RefreshAllSignLabels();

	/* A game needs a town: names, ratings and the computer players' routes all start from one. */
	if (_play_mode == PM_NORMAL && FindTownForTile(0, UINT32_MAX) == nullptr) {
		_last_error_string = STR_0443_THIS_MAP_HAS_NO;
		return Fail("this map has no towns");
	}

	/* The list may have been read before the map it points into. */
	ValidateAnimatedTileList();

	/* Only a playable world gets this far; the windows start again on it. */
	RestartWindowSystem();
	SetupColorsAndInitialWindow();
	RestoreMainViewPosition();

	/* Before 4.1 a company was active when it had a name. */
	if (IsSavegameVersionBefore(4, 1)) {
		NoteStep(17);
		for (PlayerRecord &p : _players) {
			if (p.name_string != 0) p.active = true;
		}
	}

	if (!_players[0].active) StartNewCompany(false);
	/* The toolbar's zoom buttons follow the restored zoom. */
	if (GuiWindow *w = LookupWindow(WCLS_MAIN_VIEW, 0); w != nullptr) DoZoomInOutWindow(2, w);
	SetAllDirtyBlocks();

	if (IsSavegameVersionBefore(6, 1)) {
		NoteStep(21);
		MoveRoadAndHouseTownFields();
	}
	if (IsSavegameVersionBefore(6, 1)) {
		if (const char *house = CheckLoadedHouseTiles(); house != nullptr) return Fail(house);
	}

	if (IsSavegameVersionBefore(9)) {
		NoteStep(22);
		for (uint i = 0; i < GetTownPoolSize(); i++) {
			Town *t = GetTown(i);
			if (IsValidTown(t)) UpdateTownPassengerLimits(t);
		}
	}

	if (IsSavegameVersionBefore(16)) {
		NoteStep(23);
		for (PlayerRecord &p : _players) {
			p.renew_list = nullptr;
			p.renew_enabled = false;
			p.renew_months = -6;
			p.renew_money = 100000;
		}
	}

	if (IsSavegameVersionBefore(24)) {
		NoteStep(24);
		if (const char *rail = InsertElectrifiedRail(); rail != nullptr) return Fail(rail);
	}

	if (IsSavegameVersionBefore(16, 1)) {
		NoteStep(25);
		for (PlayerRecord &p : _players)
			p.renew_keep_length = false;
	}

	/* Old waypoint tiles got their layout before the checks; later ones find their designs again. */
	if (IsSavegameVersionBefore(17)) {
		NoteStep(26);
	} else {
		RelinkWaypointSpecs();
	}

	if (_sl_version >= 15 && _sl_version <= 20) {
		NoteStep(27);
		CleanUpTileBits();
	}

	if (IsSavegameVersionBefore(22)) {
		NoteStep(28);
		ApplyNewGamePatches();
	}

	if (IsSavegameVersionBefore(25)) NoteStep(29);
	FixRoadVehicleStopSlots();

	if (IsSavegameVersionBefore(26)) {
		NoteStep(30);
		for (uint i = 0; i < GetStationPoolSize(); i++)
			GetStation(i)->last_vehicle_kind = 0;
	}

	/* Segment costs stored for the world before the load describe other track. */
	YapfInvalidateSegmentCaches(0);

	if (IsSavegameVersionBefore(34)) {
		NoteStep(32);
		for (PlayerRecord &p : _players)
			ResetCompanyLiveries(&p);
	}
	for (uint i = 0; i < MAX_PLAYERS; i++)
		_players[i].rail_types = GetPlayerRailtypes((Owner)i);

	/* The rectangles are not saved; older files need them as much, their stations join and serve the same way. */
	RebuildStationsAfterLoad();

	/* The per-engine vehicle counts are not saved. */
	CountEnginesAfterLoad();
	/* Prices, rates and the loan limit of a file that has none follow its difficulty; subsidies need their ends. */
	AfterLoadEconomy();

	if (IsSavegameVersionBefore(31)) {
		NoteStep(36);
		RebaseOldDates();
	}

	if (IsSavegameVersionBefore(32)) {
		NoteStep(37);
		LayFarmFieldsAnew();
	}

	if (IsSavegameVersionBefore(36)) {
		NoteStep(38);
		for (uint i = 0; i < _Order_pool.total_items; i++) {
			Order *o = GetOrder(i);
			o->refit_cargo = CARGO_NO_REFIT;
			o->refit_variant = CARGO_NO_REFIT;
		}
		for (uint i = 0; i < GetVehiclePoolSize(); i++) {
			Vehicle *v = GetVehicle(i);
			v->current_order.refit_cargo = CARGO_NO_REFIT;
			v->current_order.refit_variant = CARGO_NO_REFIT;
		}
	}

	if (IsSavegameVersionBefore(37)) {
		NoteStep(39);
		RecodeCustomNames();
		/* The labels were measured on the names before they were recoded. */
		RefreshAllStationLabels();
		RefreshAllWaypointLabels();
		RefreshAllSignLabels();
	}

	if (IsSavegameVersionBefore(38)) {
		NoteStep(40);
		_patch_settings.disable_elrails = false;
		ApplyElrailSetting(false);
	}

	return true;
}

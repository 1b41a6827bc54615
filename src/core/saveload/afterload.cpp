/** @file afterload.cpp The after-load conversion: what older savegame versions stored differently. */
#include "core/saveload/afterload.h"

#include "core/cargo_table.h"
#include "core/date.h"
#include "core/map.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gfx/text.h"
#include "pathfind/yapf/yapf.h"
#include "vehicle/aircraft.h"
#include "vehicle/order.h"
#include "vehicle/vehicle.h"
#include "window/main_gui.h"
#include "window/texteff.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/elrail.h"
#include "world/rail.h"
#include "world/tree.h"
#include "world/tunnelbridge.h"
#include "world/unmovable.h"
#include "world/water.h"
#include "world/waypoint.h"
#include "world/road.h"
#include "world/station.h"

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
	for (TileIndex t = 0; t != MapSize(); t++) {
		TileType type = GetTileType(t);
		if (type != MP_STREET && type != MP_TUNNELBRIDGE) continue;
		if (_m[t].m1 & 0x80) _m[t].m1 = OWNER_TOWN;
		/* A level crossing also keeps the road's owner. */
		if (type == MP_STREET && (_m[t].m5 & 0xF0) == 0x10 && (_m[t].m3 & 0x80)) _m[t].m3 = OWNER_TOWN;
	}
}

SL_WHOLE_MAP_SCAN static void ConvertOldWaterOwners()
{
	for (TileIndex t = 0; t != MapSize(); t++) {
		if (GetTileType(t) == MP_WATERWAY && _m[t].m1 > 7) _m[t].m1 = OWNER_SEA;
	}
}

/** The last column and row become void tiles, as the map of every later version has them. */
static void MakeVoidBorder()
{
	auto make_void = [](TileIndex t) {
		_m[t] = MapTile{};
		_m[t].type_and_height = MP_VOID << 4;
	};
	for (uint y = 0; y < MapMaxY(); y++) make_void(TileXY(MapMaxX(), y));
	for (uint x = 0; x < MapSizeX(); x++) make_void(TileXY(x, MapMaxY()));
}

/** Versions 15 to 20 left stray bits in rail, road and station tiles. */
static void CleanUpTileBits()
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
			default: break;
		}
	}
}

/** Days from year 0 to 1920: the calendar's base before version 31. */
static constexpr DayNumber DAYS_TILL_ORIGINAL_BASE_YEAR = 701265;
static constexpr int32 ORIGINAL_BASE_YEAR = 1920;

/** The last day and year of the calendar. */
static int64 LastDayOfCalendar() { return DateFromYearMonthDay(MAX_YEAR, 11, 31); }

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
		if (!ShiftStaysInside(p.founding_year, ORIGINAL_BASE_YEAR, MAX_YEAR)) return "a company's founding year is past the end of the calendar";
	}
	return nullptr;
}

/** The kinds of the terrain tiles: their procedures index tables by them. */
static const char *CheckLoadedTerrainTiles()
{
	for (TileIndex t = 0; t < MapSize(); t++) {
		const char *err = nullptr;
		switch (GetTileType(t)) {
			case MP_WATERWAY: err = CheckLoadedWaterTile(t); break;
			case MP_TREES: err = CheckLoadedTreeTile(t); break;
			case MP_UNMOVABLE: err = CheckLoadedUnmovableTile(t); break;
			case MP_TUNNELBRIDGE: err = CheckLoadedTunnelBridgeTile(t); break;
			default: break;
		}
		if (err != nullptr) return err;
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

bool ConvertLoadedGame()
{
	if (IsSavegameVersionBefore(2, 1)) ConvertOldTownOwners();

	if (IsSavegameVersionBefore(4, 2)) {
		/* An index outside the old table was never valid; keep the first currency. */
		uint8 &c = _opt.currency;
		c = c < _old_currency_order.size() ? _old_currency_order[c] : 0;
	}

	if (IsSavegameVersionBefore(4, 3)) ConvertOldWaterOwners();

	if (_opt.road_side != 0) _opt.road_side = 1;

	/* Values from a file are kept inside their ranges before anything uses them. */
	ClampGameOptions(&_opt);

	if (IsSavegameVersionBefore(4, 3)) MakeVoidBorder();

	ChangeCurrentDate(_today);
	/* The loaded game may be of another climate than the sprites in the cache; the same climate's tables stay. */
	if (!AreSpriteTablesLoadedFor(_opt.landscape)) {
		LoadSpriteTables();
		BuildGlyphWidthTable();
	}
	SetupCargoForClimate(true);
	/* Nothing may walk an order list before it is known to end. */
	if (const char *err = CheckLoadedOrderLists(); err != nullptr) {
		ShowInfoMessage("Load game failed: %s.", err);
		return false;
	}
	FixVehiclesAfterLoad();

	/* Before 4.1 a company was active when it had a name. */
	if (IsSavegameVersionBefore(4, 1)) {
		for (PlayerRecord &p : _players) {
			if (p.name_string != 0) p.active = true;
		}
	}

	/* Waypoint tiles name their records only from version 17 on; the checks below expect that layout. */
	if (IsSavegameVersionBefore(17)) ConvertOldWaypointTiles();

	/* The tile procedures rely on the map's shape and its owners; a file that breaks them cannot be played. */
	const char *err = CheckLoadedTileTypes(true);
	if (err == nullptr) err = CheckLoadedTileOwners();
	if (err == nullptr && IsSavegameVersionBefore(31)) err = CheckOldDatesFitTheCalendar();
	if (err == nullptr) err = CheckLoadedTerrainTiles();
	if (err == nullptr) err = CheckLoadedRailTiles();
	if (err == nullptr) err = CheckLoadedRoadTiles();
	if (err == nullptr) err = CheckLoadedWaypoints();
	if (err == nullptr) err = CheckLoadedStations();
	if (err != nullptr) {
		ShowInfoMessage("Load game failed: %s.", err);
		return false;
	}

	/* Airport blocks and aircraft states came later, and the oil rig's type moved twice; aircraft then must stand
	 * on their airports before any of them moves. */
	if (IsSavegameVersionBefore(2, 2)) ResetAirportsAndAircraftAfterLoad();
	if (IsSavegameVersionBefore(5, 1)) RenumberOilrigAirportType();
	if (const char *air = CheckLoadedAircraft(); air != nullptr) {
		ShowInfoMessage("Load game failed: %s.", air);
		return false;
	}
	if (IsSavegameVersionBefore(12)) AssignWaypointTowns();
	RefreshAllWaypointLabels();

	/* The list may have been read before the map it points into. */
	ValidateAnimatedTileList();

	/* Segment costs stored for the world before the load describe other track. */
	YapfInvalidateSegmentCaches(0);

	/* Only a playable world gets this far; the windows start again on it. */
	RestartWindowSystem();
	SetupColorsAndInitialWindow();
	RestoreMainViewPosition();

	if (!_players[0].active) StartNewCompany(false);
	/* The toolbar's zoom buttons follow the restored zoom. */
	if (GuiWindow *w = LookupWindow(WCLS_MAIN_VIEW, 0); w != nullptr) DoZoomInOutWindow(2, w);
	SetAllDirtyBlocks();

	if (IsSavegameVersionBefore(16)) {
		for (PlayerRecord &p : _players) {
			p.renew_list = nullptr;
			p.renew_enabled = false;
			p.renew_months = -6;
			p.renew_money = 100000;
		}
	}
	if (IsSavegameVersionBefore(16, 1)) {
		for (PlayerRecord &p : _players) p.renew_keep_length = false;
	}

	if (_sl_version >= 15 && _sl_version <= 20) CleanUpTileBits();

	if (IsSavegameVersionBefore(22)) ApplyNewGamePatches();

	if (IsSavegameVersionBefore(34)) {
		for (PlayerRecord &p : _players) ResetCompanyLiveries(&p);
	}
	for (uint i = 0; i < MAX_PLAYERS; i++) _players[i].rail_types = GetPlayerRailtypes((Owner)i);
	/* The per-engine vehicle counts are not saved. */
	CountEnginesAfterLoad();
	/* Savegames carry no prices yet: the running prices follow the loaded difficulty. */
	ResetLivePrices();

	if (IsSavegameVersionBefore(31)) {
		/* Dates counted from 1920; the same calendar day now counts from year 0. */
		_today += DAYS_TILL_ORIGINAL_BASE_YEAR;
		_this_year += ORIGINAL_BASE_YEAR;
		ChangeCurrentDate(_today);
		for (PlayerRecord &p : _players) p.founding_year += ORIGINAL_BASE_YEAR;
		for (uint i = 0; i < GetStationPoolSize(); i++) {
			Station *st = GetStation(i);
			if (IsValidStation(st)) st->built_on += DAYS_TILL_ORIGINAL_BASE_YEAR;
		}
	}

	if (IsSavegameVersionBefore(37)) RecodeCustomNames();

	if (IsSavegameVersionBefore(26)) {
		for (uint i = 0; i < GetStationPoolSize(); i++) GetStation(i)->last_vehicle_kind = 0;
	}
	/* The rectangles are not saved, and the labels follow the loaded names and fonts. */
	RebuildStationsAfterLoad();
	RefreshAllStationLabels();

	if (IsSavegameVersionBefore(38)) {
		_patch_settings.disable_elrails = false;
		ApplyElrailSetting(false);
	}

	return true;
}

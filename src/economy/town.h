/** @file town.h Towns. */
#ifndef ECONOMY_TOWN_H
#define ECONOMY_TOWN_H

#include "core/map.h"
#include "core/pool.h"
#include "window/viewport.h"

// Stand-in: the town record and pool; only what names and labels read.
struct Town {
	TileIndex xy;          ///< centre tile; 0 marks a free slot
	uint16 index;
	uint16 townnametype;   ///< name string
	uint32 townnameparts;  ///< name seed
	uint32 inhabitants;
	ViewportSign sign;
	int16 company_rating[8];  ///< rating of each company in the town
	uint8 rated_companies;    ///< bit n: company n's rating has been changed
	uint8 funding_months;     ///< months of funded building left
	uint8 road_works_months;  ///< months of road reconstruction left; town roads are dug up meanwhile
	uint16 zone_radius_sq[5]; ///< squared distances bounding the five building zones
	uint8 statues;            ///< bit n: company n has a statue in the town
	uint8 exclusivity;        ///< company with exclusive transport rights, 255 none
	uint8 exclusive_counter;  ///< months of exclusive rights left; 0 none running
	uint8 passengers_moved_share; ///< last month's passengers moved / generated, 0..255
	uint16 food_this_month;       ///< food delivered so far this month
	uint16 water_this_month;      ///< water delivered so far this month
};

/** The town in pool slot index, null beyond the pool. */
Town *GetTown(uint index);
/** Number of slots of the town pool. */
uint GetTownPoolSize();
inline bool IsValidTown(const Town *t) { return t->xy != 0; }
/** A town in use picked by one game random draw, in pool order; null when there is none. */
Town *GetRandomTown();

extern ItemPool _Town_pool;

// Stand-in: founds a town of the size (1 small, 2 medium, 3 large) on one of up to `attempts` random tiles; no town
// can be founded yet, so it returns null.
Town *PlaceRandomTown(uint attempts, uint size);
// Stand-in: places the towns of a new world; true when towns were created. None are yet.
bool CreateInitialTowns();

// Stand-in: the town module's lookups, periodic work and reset.
Town *FindTownForTile(TileIndex tile, uint32 distance_limit);
void RunTownsTick();
void RunTownsMonthly();
void ResetTowns();
// Stand-in: places the town's label again with or without its population and marks it dirty.
void RefreshTownSign(Town *t);
// Stand-in: RefreshTownSign for every town in use, after a load.
void RefreshAllTownSigns();
// Stand-in: the town whose centre is nearest to the tile (Manhattan, strictly below the limit; the lower index on a
// tie), or null.
Town *FindNearestTown(TileIndex tile, uint32 distance_limit);
// Stand-in: the town's monthly passenger and mail maxima from its population; the record has no such fields yet.
void UpdateTownPassengerLimits(Town *t);
// Stand-in: changes the acting company's rating in the town by delta, not beyond limit.
void AdjustTownRating(Town *t, int delta, int limit);
// Stand-in: whether the town lets the acting company remove a thing of the kind (0 road, 1 tunnel or bridge).
bool CheckTownRatingForRemoval(uint32 flags, Town *t, uint kind);
// Stand-in: whether the local authority lets the acting company build on the tile (error 0x200B when not); true without towns.
bool TownAuthorityPermitsBuilding(TileIndex tile);
// Stand-in: the building zone 0-4 of the tile in the town.
uint TownZoneOfTile(const Town *t, TileIndex tile);
/** Index of the town that gets its tick next. */
extern uint32 _town_tick_counter;
/** Turn of the town growth. */
extern uint32 _town_growth_turn;

#endif /* ECONOMY_TOWN_H */

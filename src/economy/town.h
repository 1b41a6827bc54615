/** @file town.h Towns: the record and pool, creation, names, labels, the town loops, lookups and the local authority. */
#ifndef ECONOMY_TOWN_H
#define ECONOMY_TOWN_H

#include "core/command.h"
#include "core/map.h"
#include "core/pool.h"
#include "window/viewport.h"

/** Bits of `Town::town_flags`. */
enum TownFlags : uint8 {
	TOWNF_GROWING = 0x01,     ///< the town may grow this month
	TOWNF_HAS_CHURCH = 0x02,  ///< one of its buildings is a church
	TOWNF_HAS_STADIUM = 0x04, ///< one of its buildings is a stadium
};

/** Number of zones a town's buildings are chosen by. */
static constexpr uint TOWN_ZONE_COUNT = 5;
/** Number of local authority actions. */
static constexpr uint TOWN_ACTION_COUNT = 8;

struct Town {
	TileIndex xy;         ///< centre tile; 0 marks a free item
	uint16 house_count;   ///< buildings placed by the town (one per building, not per tile)
	uint32 inhabitants;   ///< sum of the inhabitants of its completed buildings
	uint16 name_string;   ///< name: 0x20C0 + the name style (generated), or a custom name
	uint32 townnameparts; ///< seed of the generated name
	ViewportSign label;
	uint8 town_flags;         ///< TownFlags
	uint8 statue_companies;   ///< bit n: company n has a statue here
	uint8 rated_companies;    ///< bit n: company n's rating has been changed at least once
	int8 unwelcome_months[8]; ///< per company: months the council still refuses every action
	uint8 exclusive_company;  ///< company holding exclusive transport rights, 255 none
	uint8 exclusive_months;   ///< months the rights still run
	int16 company_rating[8];  ///< rating of each company, -1000..1000

	uint32 passengers_last_month; ///< passengers generated last month; also the maximum shown
	uint32 mail_last_month;       ///< mail generated last month; also the maximum shown
	uint32 passengers_this_month;
	uint32 mail_this_month;
	uint32 passengers_moved_last_month; ///< passengers handed to stations last month
	uint32 mail_moved_last_month;
	uint32 passengers_moved_this_month;
	uint32 mail_moved_this_month;
	uint8 passengers_moved_share; ///< last month's moved / generated, 0..255
	uint8 mail_moved_share;

	uint16 food_last_month;
	uint16 water_last_month;
	uint16 food_this_month;  ///< deliveries add to it, saturating
	uint16 water_this_month; ///< deliveries add to it, saturating

	uint8 renewal_countdown; ///< house renewal countdown; 10 at creation
	uint8 growth_countdown;  ///< scheduler visits until the next growth attempt
	uint8 growth_interval;   ///< what the countdown restarts from after a growth
	uint8 funding_months;    ///< months of funded building left
	uint8 road_works_months; ///< months of road reconstruction left; town roads are dug up meanwhile

	uint16 index; ///< pool index; kept when the item is cleared
	/* Wide enough for the square of a large town's radius, which a 16-bit field would wrap. */
	uint32 zone_radius_sq[TOWN_ZONE_COUNT]; ///< squared distances bounding the five building zones
};

/** The town in pool item index, null beyond the pool. */
Town *GetTown(uint index);
/** Number of items of the town pool. */
uint GetTownPoolSize();
inline bool IsValidTown(const Town *t)
{
	return t->xy != 0;
}
/** The town in use at index, or null for an index beyond the pool or a free item. */
Town *GetTownIfValid(uint index);

/** A town in use picked by one game random draw, in pool order; null when there is none. */
Town *GetRandomTown();

extern ItemPool _Town_pool;
/** Number of towns in use. */
extern uint32 _town_count;
/** Pool index the town scheduler visits next. */
extern uint32 _next_town_to_visit;
/** Scheduler ticks gathered towards the next visit. */
extern uint32 _town_tick_accumulator;
/** Set whenever the town directory must sort its list again. */
extern uint8 _town_list_dirty;
/** The town directory's sort order: bit 0 descending, bit 1 by inhabitants. */
extern uint8 _town_directory_order;

/** Empties the pool (one block left), the subsidy offers and the scheduler's state. */
void ResetTowns();
/** A free town item, cleared but for its index; the pool grows when full; null when it cannot. */
Town *AllocateTownRecord();
/** Founds a town on the tile: name seed, size mode 0 random (8-23 buildings' worth), 1 small, 2 medium, 3 large. */
void InitialiseTown(Town *t, TileIndex tile, uint32 townnameparts, uint size_mode);
/** Founds a town on the first of up to `attempts` random tiles that suits one; null when none does. */
Town *PlaceRandomTown(uint attempts, uint size_mode);
/** Places the towns of a new world; false when none could be placed. */
bool CreateInitialTowns();
/** A random name seed whose name is unique and fits; false when none was found. */
bool CreateTownName(uint32 *townnameparts);
/** Removes the town's buildings, roads and industries (the caller frees the record). */
void DestroyTown(Town *t);
/** Grows the town by a handful of buildings at once, in the scenario editor. */
void EnlargeTownInEditor(Town *t);
/** One growth attempt: true when something was built (or the walk met another town's road). */
bool TryGrowTown(Town *t);

CommandResult CmdFoundTown(TileIndex tile, uint32 flags, uint32 p1, uint32 p2);
CommandResult CmdSetTownName(TileIndex tile, uint32 flags, uint32 p1, uint32 p2);
CommandResult CmdApplyTownAction(TileIndex tile, uint32 flags, uint32 p1, uint32 p2);

/** The growth scheduler, once per tick (not in the scenario editor). */
void RunTownsTick();
/** The monthly statistics, ratings and growth rate of every town. */
void RunTownsMonthly();

/** The town's monthly passenger and mail maxima from its inhabitants. */
void UpdateTownPassengerLimits(Town *t);
/** Adds a signed amount to the town's inhabitants and tells its windows and label. */
void AddTownInhabitants(Town *t, int amount);
/** Places the town's label again with or without its population and marks it dirty. */
void RefreshTownSign(Town *t);
/** Zones and label of every town in use, after a load. */
void RefreshAllTownSigns();
/** Total inhabitants of all towns. */
uint32 SumTownPopulations();
/** The town whose centre is nearest to the tile (Manhattan, strictly below the limit; the lower index on a tie), or null. */
Town *FindNearestTown(TileIndex tile, uint32 distance_limit);
/** The town of a house or town road tile, else the nearest town closer than the limit. */
Town *FindTownForTile(TileIndex tile, uint32 distance_limit);
/** Whether some town centre lies strictly closer than the distance. */
bool IsTownWithinDistance(TileIndex tile, uint distance);

/** Changes the acting company's rating in the town by amount, not beyond limit. */
void AdjustTownRating(Town *t, int amount, int limit);
/** Whether the town lets the acting company remove a thing of the kind (0 road, 1 tunnel or bridge). */
bool CheckTownRatingForRemoval(uint32 flags, Town *t, uint kind);
/** Whether the local authority lets the acting company build on the tile (error 0x200B when not); true without towns. */
bool TownAuthorityPermitsBuilding(TileIndex tile);
/** Mask of the authority actions the company can buy in the town now; their number in *count when given. */
uint8 GetAffordableTownActions(int *count, uint company, const Town *t);
/** Cost of authority action i at today's prices. */
int32 GetTownActionCost(uint action);

struct SlChunkDesc;
/** CITY. */
extern const SlChunkDesc _town_chunk_handlers[1];
/** Savegame references to towns. */
uint GetTownIndexForSave(const void *item);
void *GetTownForLoad(uint index);

/** Checks the loaded towns and what names them (the map's house and town road tiles too with check_tiles); a message
 *  when the game cannot be played. */
const char *CheckLoadedTowns(bool check_tiles);

#endif /* ECONOMY_TOWN_H */

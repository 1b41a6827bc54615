/** @file industry.h Industries. */
#ifndef ECONOMY_INDUSTRY_H
#define ECONOMY_INDUSTRY_H

#include "core/map.h"
#include "core/pool.h"

struct Town;

// Stand-in: the industry record and pool; only what names read.
struct Industry {
	TileIndex xy; ///< 0 marks a free slot
	Town *town;
	uint8 type;
	uint16 index;
	uint8 produced_cargo[2];             ///< cargo slots, 255 none
	uint16 cargo_waiting[2];             ///< produced and not yet handed to stations
	uint8 accepts_cargo[3];              ///< cargo slots, 255 none
	uint8 last_month_pct_transported[2]; ///< share of last month's production carried away, 0..255
	uint16 last_month_production[2];
	uint8 was_cargo_delivered;           ///< set by a delivery, cleared by the tile animation
};

struct IndustrySpec {
	uint16 name; ///< name string of the type
};

/** The industry in pool slot index, null beyond the pool. */
Industry *GetIndustry(uint index);
inline bool IsValidIndustry(const Industry *i) { return i->xy != 0; }
/** An industry in use picked by one game random draw, in pool order; null when there is none. */
Industry *GetRandomIndustry();
const IndustrySpec *GetIndustrySpec(uint type);
// Stand-in: the industry type of an industry tile by its graphics; 255 while there are no industries.
uint FindIndustryTypeOfTile(TileIndex tile);

extern ItemPool _Industry_pool;

// Stand-in: while raised the placement rules of the types are not checked (the scenario editor places industries).
extern bool _ignore_industry_restrictions;
// Stand-in: builds an industry of the type at the tile, or fails without side effects (null); none can be built yet.
Industry *CreateIndustryAtTile(TileIndex tile, uint type);
// Stand-in: places the industries of a new world; none yet.
void CreateInitialIndustries();

// Stand-in: the industry module's periodic work and reset.
void RunIndustriesTick();
void RunIndustriesMonthly();
void ResetIndustries();
// Stand-in: tries once to lay a fenced farm field near the industry; no fields are laid yet.
void CreateFarmFieldNearIndustry(Industry *i);

#endif /* ECONOMY_INDUSTRY_H */

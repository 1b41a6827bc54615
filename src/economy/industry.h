/** @file industry.h Industries: the record and its pool, the type table, the tile fields and the industry procedures. */
#ifndef ECONOMY_INDUSTRY_H
#define ECONOMY_INDUSTRY_H

#include "core/command.h"
#include "gfx/gfx.h"
#include "core/map.h"
#include "core/pool.h"

#include <array>

struct Town;

static constexpr uint NUM_INDUSTRY_TYPES = 37;  ///< industry types 0..36
static constexpr uint NUM_INDUSTRY_GFX = 175;   ///< industry tile graphics 0..174
static constexpr uint8 CT_NO_CARGO = 255;       ///< an unused cargo slot of an industry
static constexpr uint8 NO_INDUSTRY_GROUP = 255; ///< FindIndustryGroupOfTile: the graphics is in no group

/** One industry: a group of MP_INDUSTRY tiles that produces and accepts cargo. */
struct Industry {
	TileIndex xy;  ///< base (north) tile; 0 marks a free slot
	uint8 width;   ///< extent in x
	uint8 height;  ///< extent in y
	Town *town;
	uint8 produced_cargo[2];  ///< cargo slots, CT_NO_CARGO for none
	uint16 cargo_waiting[2];  ///< produced, not yet handed to stations
	uint8 production_rate[2]; ///< added to the waiting amount every 256 ticks
	uint8 accepts_cargo[3];   ///< cargo slots, CT_NO_CARGO for none
	uint8 prod_level;         ///< 16 normal, 4..128 by the classic changes, 0 closes at the next month
	uint16 this_month_production[2];
	uint16 this_month_transported[2];
	uint8 last_month_pct_transported[2]; ///< share carried away last month, in 1/256
	uint16 last_month_production[2];
	uint16 last_month_transported[2];
	uint16 counter; ///< ticks down every tick
	uint8 type;
	uint8 owner;
	uint8 random_color;  ///< 0..15, recolours the buildings
	int32 last_prod_year; ///< last year in which it produced something
	uint8 was_cargo_delivered;
	uint16 index; ///< own pool index, kept while the slot is free
};

/** One tile entry of a layout; a list ends with dx == -128. */
struct IndustryTileTable {
	int16 dx;
	int16 dy;
	uint8 gfx; ///< tile graphics, 255 for a tile that must stay free water
};

static constexpr uint8 INDUSTRY_WATER_RING = 255;

/** How an industry's production changes over the years. */
enum IndustryLifeType : uint32 {
	INDUSTRYLIFE_NOT_CLOSABLE = 0, ///< never changes
	INDUSTRYLIFE_PRODUCTION = 1,   ///< random rises and falls
	INDUSTRYLIFE_CLOSABLE = 2,     ///< closes after years without production
};

/** One industry type. */
struct IndustrySpec {
	const IndustryTileTable *const *table; ///< the layouts
	uint8 num_table;
	uint8 cost_multiplier; ///< cost = multiplier x (price 48 >> 5)
	uint8 conflicting[3];  ///< types that may not stand within 14 tiles, 255 none
	uint8 check_proc;      ///< placement rule 0..8
	uint8 produced_cargo[2];
	uint8 production_rate[2];
	uint8 minimal_cargo; ///< waiting cargo is handed over only above this
	uint8 accepts_cargo[3];
	IndustryLifeType life_type;
	uint8 climate_availability; ///< bit n: climate n
	uint16 name;
	uint16 closure_text;
	uint16 production_up_text;
	uint16 production_down_text;
};

/** How one tile graphics is drawn at one construction stage. */
struct IndustryDrawTileStruct {
	SpriteImage ground;
	SpriteImage building; ///< 0 for none
	uint8 subtile_x;      ///< building offset within the tile, 0..15
	uint8 subtile_y;
	uint8 width; ///< building box, 0..16
	uint8 depth;
	uint8 height;
	uint8 draw_proc; ///< moving parts: 0 none, 1-5 for graphics 174, 165, 162, 143 and 10
};

/** A range of tile graphics that belong together. */
struct IndustryGfxGroup {
	uint8 first;
	uint8 last;
};

/* The tables of industry_table.cpp. */
extern const IndustrySpec _industry_specs[NUM_INDUSTRY_TYPES];
/** By graphics x 4 + construction stage. */
extern const std::array<IndustryDrawTileStruct, NUM_INDUSTRY_GFX * 4> _industry_draw_tile_data;
/** Cargo slots each graphics accepts, 255 none. */
extern const std::array<std::array<uint8, 3>, NUM_INDUSTRY_GFX> _industry_section_accepts;
/** Corners a graphics may have raised (16: none). */
extern const std::array<uint8, NUM_INDUSTRY_GFX> _industry_section_slopes;
/** The 37 graphics groups, searched in order. */
extern const IndustryGfxGroup _industry_gfx_groups[NUM_INDUSTRY_TYPES];
/** The industry type whose graphics each group holds (group 7 also serves type 24; 255 for the last). */
extern const uint8 _industry_type_of_group[NUM_INDUSTRY_TYPES];

/* Tile fields: m1 the construction state, m2 the industry, m3/m4 the animation, m5 the graphics. */
static constexpr uint8 INDUSTRY_COMPLETED = 0x80;
inline bool IsIndustryCompleted(TileIndex t) { return (_m[t].m1 & INDUSTRY_COMPLETED) != 0; }
inline uint GetIndustryConstructionStage(TileIndex t) { return _m[t].m1 & 3; }
inline uint GetIndustryConstructionCounter(TileIndex t) { return (_m[t].m1 >> 2) & 3; }
inline uint GetIndustryIndex(TileIndex t) { return _m[t].m2; }
inline uint GetIndustryGfx(TileIndex t) { return _m[t].m5; }

/** The industry in pool slot index, null beyond the pool. */
Industry *GetIndustry(uint index);
/** Number of slots of the industry pool. */
uint GetIndustryPoolSize();
inline bool IsValidIndustry(const Industry *i) { return i->xy != 0; }
/** The industry of an industry tile. */
Industry *GetIndustryByTile(TileIndex t);
/** The first free industry slot, zeroed with its index kept; the pool grows a block when full; null when it cannot. */
Industry *AllocateIndustry();
/** An industry in use picked by one game random draw, in pool order; null when there is none. */
Industry *GetRandomIndustry();
/** The type's record; a type of NUM_INDUSTRY_TYPES or more is a fatal assertion. */
const IndustrySpec *GetIndustrySpec(uint type);
/** The type of an industry tile's industry, 255 when the tile names no industry in use. */
uint FindIndustryTypeOfTile(TileIndex tile);
/** The graphics group of an industry tile, NO_INDUSTRY_GROUP when its graphics is in none. */
uint FindIndustryGroupOfTile(TileIndex tile);

extern ItemPool _Industry_pool;
/** Industries in use. */
extern uint _industry_count;
/** Raised whenever the set of industries or their figures change: the directory sorts again. */
extern bool _industry_list_dirty;

/** While raised the placement rules of the types are not checked (the scenario editor places industries). */
extern bool _ignore_industry_restrictions;

/** Builds an industry of the type at the tile with one of its layouts at random; null (nothing changed) on failure. */
Industry *CreateIndustryAtTile(TileIndex tile, uint type);
/** Checks the site and, with CMDF_EXECUTE, builds; null with the error message set on failure. */
Industry *CreateIndustry(TileIndex tile, uint type, uint32 flags, const IndustrySpec *spec, const IndustryTileTable *layout);
/** Places the industries of a new world. */
void CreateInitialIndustries();
/** Removes the industry's tiles and lets go of it; the caller frees the record. */
void DismantleIndustry(Industry *i);
/** Tries once to lay a fenced farm field near the industry. */
void CreateFarmFieldNearIndustry(Industry *i);

void RunIndustriesTick();
void RunIndustriesMonthly();
void ResetIndustries();

CommandProc CmdFoundIndustry;
/** What founding an industry of the type costs. */
int32 GetIndustryBuildCost(uint type);
/** Whether every entry of the layout finds a fitting tile from the base tile; the message of a failure is set. */
bool CheckIndustryTilesFree(TileIndex tile, const IndustryTileTable *it, uint type);
/** How many industries of a count column (0..11) the type gets on a new world of this size. */
uint ScaledIndustryCount(uint column, uint type);
/** The tree cutter's search: cuts the tree on the tile, if there is one. */
bool CutTreeForIndustry(TileIndex tile, uint32 data);
/** After a load: the first fault of the industries and their tiles, null when none. */
const char *CheckLoadedIndustries();

#endif /* ECONOMY_INDUSTRY_H */

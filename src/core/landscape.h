/** @file landscape.h Tile-type dispatch: one table of procedures per tile type, the tile loop, point heights and foundations. */
#ifndef CORE_LANDSCAPE_H
#define CORE_LANDSCAPE_H

#include "core/cargo_table.h"
#include "core/command.h"

/** What a tile's draw procedure gets: world position, slope, tile and base height. */
struct TileContext {
	int x;
	int y;
	uint tileh;
	TileIndex tile;
	uint z;
};

/** What the land-information window shows of a tile. */
struct TileDesc {
	uint16 str; ///< name string
	Owner owner;
	int32 build_date; ///< day number, 0 when the tile has none
};

/** The cargo types a tile produces: at most two, 0xFF for none. */
using TileProducedCargo = uint8[2];

struct Vehicle;

using DrawTileProc = void(TileContext *ti);
using GetPointZProc = uint(TileIndex tile, uint x, uint y);
using DemolishTileProc = CommandResult(TileIndex tile, uint32 flags);
using GetTileAcceptanceProc = void(TileIndex tile, uint16 *acceptance);
using GetTileDescProc = void(TileIndex tile, TileDesc *td);
using GetTileTrackStatusProc = uint32(TileIndex tile, uint transport_type);
using HandleTileClickProc = void(TileIndex tile);
using StepTileAnimationProc = void(TileIndex tile);
using TileLoopProc = void(TileIndex tile);
using TransferTileOwnerProc = void(TileIndex tile, Owner old_owner, Owner new_owner);
using GetTileProductionProc = void(TileIndex tile, uint8 *produced);
using VehicleEnterTileProc = uint32(Vehicle *v, TileIndex tile, int x, int y);
using GetSlopeOnFoundationProc = uint(TileIndex tile, uint tileh);

/** The 13 procedures of one tile type, in their fixed slot order. */
struct TileTypeHandlers {
	DrawTileProc *draw_tile;
	GetPointZProc *get_point_z;
	DemolishTileProc *demolish_tile;
	GetTileAcceptanceProc *get_tile_acceptance;
	GetTileDescProc *get_tile_desc;
	GetTileTrackStatusProc *get_tile_track_status;
	HandleTileClickProc *handle_tile_click;
	StepTileAnimationProc *step_tile_animation;
	TileLoopProc *tile_loop;
	TransferTileOwnerProc *transfer_tile_owner;
	GetTileProductionProc *get_tile_production; ///< may be null
	VehicleEnterTileProc *vehicle_enter;        ///< may be null
	GetSlopeOnFoundationProc *get_slope_on_foundation;
};

/** Indexed by TileType; entries 11-15 are null. */
extern const TileTypeHandlers *_tile_type_handlers[16];

extern const TileTypeHandlers _tile_type_clear_procs;
extern const TileTypeHandlers _tile_type_rail_procs;
extern const TileTypeHandlers _tile_type_road_procs;
extern const TileTypeHandlers _tile_handlers_house;
extern const TileTypeHandlers _tile_type_trees_procs;
extern const TileTypeHandlers _tile_type_station_procs;
extern const TileTypeHandlers _tile_type_water_procs;
extern const TileTypeHandlers _tile_type_void_procs;
extern const TileTypeHandlers _tile_type_industry_procs;
extern const TileTypeHandlers _tile_type_tunnelbridge_procs;
extern const TileTypeHandlers _tile_type_unmovable_procs;

/** Always inside the first 16x16 block of the map. */
extern TileIndex _tile_loop_position;

CommandProc CmdDemolishTile;
CommandProc CmdDemolishArea;

uint GetPointZ(uint x, uint y);
void GetTileAcceptance(TileIndex tile, uint16 *acceptance);
void GetTileDesc(TileIndex tile, TileDesc *td);
uint32 GetTileTrackStatus(TileIndex tile, uint transport_type);
void HandleTileClick(TileIndex tile);
void StepTileAnimation(TileIndex tile);
void TransferTileOwner(TileIndex tile, Owner old_owner, Owner new_owner);
void GetTileProduction(TileIndex tile, uint8 *produced);
uint32 VehicleEnterTile(Vehicle *v, TileIndex tile, int x, int y);
uint GetSlopeOnFoundation(TileIndex tile, uint *z);
void RunTileLoop();
void CallTickHandlers();

uint GetSlopeZOffset(uint x, uint y, uint slope);
/** The slope left on top of a partial foundation f (15..30). */
uint GetFoundationSlope(uint f);
void DrawTileFoundation(TileContext *ti, uint f);
void ClearTileToGrass(TileIndex tile);
void ResetLandscape();
/** Masks a tile-loop position read from outside into the first 16x16 block. */
TileIndex SanitizeTileLoopPosition(TileIndex pos);

/* A tile type that does nothing: demolishing fails, heights follow the slope, the rest are no-ops.
 * Tests start their fake tile types from it. */
namespace inert_tile {
inline void DrawTile(TileContext *) {}
inline uint GetPointZ(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}
inline CommandResult DemolishTile(TileIndex, uint32)
{
	return CMD_RESULT_FAILED;
}
inline void GetTileAcceptance(TileIndex, uint16 *) {}
inline void GetTileDesc(TileIndex, TileDesc *td)
{
	td->str = 0;
	td->owner = OWNER_NONE;
	td->build_date = 0;
}
inline uint32 GetTileTrackStatus(TileIndex, uint)
{
	return 0;
}
inline void TileProc(TileIndex) {}
inline void TransferTileOwner(TileIndex, Owner, Owner) {}
inline uint GetSlopeOnFoundation(TileIndex, uint tileh)
{
	return tileh;
}
} // namespace inert_tile

inline constexpr TileTypeHandlers INERT_TILE_TYPE = {
    inert_tile::DrawTile,
    inert_tile::GetPointZ,
    inert_tile::DemolishTile,
    inert_tile::GetTileAcceptance,
    inert_tile::GetTileDesc,
    inert_tile::GetTileTrackStatus,
    inert_tile::TileProc,
    inert_tile::TileProc,
    inert_tile::TileProc,
    inert_tile::TransferTileOwner,
    nullptr,
    nullptr,
    inert_tile::GetSlopeOnFoundation,
};

#endif /* CORE_LANDSCAPE_H */

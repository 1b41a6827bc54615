/** @file clear_cmd.cpp Clear land and terraforming. */
#include "core/landscape.h"
#include "world/clear.h"

#include "gfx/sprite_ids.h"
#include "window/viewport.h"

// Stand-in: clear land is drawn; its commands fail plainly and its tile loop, demolition and description do nothing yet.
CommandResult CmdReshapeLand(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }
CommandResult CmdFlattenArea(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

void DrawGrassGround(const TileContext *ti, uint density)
{
	AddGroundSprite(SPR_FLAT_BARE_LAND + 19 * density + _selection_sprite_offset[ti->tileh & 31]);
}

void DrawRoughGround(const TileContext *ti)
{
	static const SpriteID flat[8] = {4000, 4019, 4020, 4021, 4022, 4000, 4019, 4020};
	if (ti->tileh != 0) {
		AddGroundSprite(SPR_FLAT_ROUGH_LAND + _selection_sprite_offset[ti->tileh & 31]);
	} else {
		AddGroundSprite(flat[(TileX(ti->tile) ^ TileY(ti->tile)) & 7]);
	}
}

void DrawClearFences(const TileContext *ti)
{
	static const uint8 sw[32] = {0, 2, 4, 0, 0, 2, 4, 0, 0, 2, 4, 0, 0, 2, 4, 0, 0, 2, 4, 0, 0, 2, 4, 4, 0, 2, 4, 2, 0, 2, 4, 0};
	static const uint8 se[32] = {1, 1, 5, 5, 3, 3, 1, 1, 1, 1, 5, 5, 3, 3, 1, 1, 1, 1, 5, 5, 3, 3, 1, 5, 1, 1, 5, 5, 3, 3, 3, 1};
	static const SpriteID base[7] = {0, 4090, 4096, 4102, 4108, 4114, 4120};
	uint slope = ti->tileh & 31;
	uint z = ti->z;
	if (slope & SLOPE_S) z += 8;
	if (slope == 23) z += 8;
	uint f = GetFenceSW(ti->tile);
	if (f != 0 && f < 7) DrawGroundSpriteAt(base[f] + sw[slope], ti->x, ti->y, (uint8)z);
	f = GetFenceSE(ti->tile);
	if (f != 0 && f < 7) DrawGroundSpriteAt(base[f] + se[slope], ti->x, ti->y, (uint8)z);
}

static void DrawTile_Clear(TileContext *ti)
{
	static const SpriteID fields[9] = {4126, 4145, 4164, 4183, 4202, 4221, 4240, 4259, 4278};
	static const SpriteID snow[4] = {4493, 4512, 4531, 4550};
	uint offset = _selection_sprite_offset[ti->tileh & 31];
	switch (GetClearGround(ti->tile)) {
		case CLEAR_GRASS: DrawGrassGround(ti, GetClearDensity(ti->tile)); break;
		case CLEAR_ROUGH: DrawRoughGround(ti); break;
		case CLEAR_ROCKS: AddGroundSprite(SPR_FLAT_ROCKY_LAND + offset); break;
		case CLEAR_FIELDS: {
			/* A stage beyond the table (from a savegame) shows the last one. */
			uint stage = GetFieldStage(ti->tile);
			AddGroundSprite(fields[stage < 9 ? stage : 8] + offset);
			break;
		}
		case CLEAR_SNOW:
		case CLEAR_DESERT: AddGroundSprite(snow[GetClearDensity(ti->tile)] + offset); break;
		default: DrawGrassGround(ti, 3); break; // ground kinds 6 and 7 do not exist
	}
	DrawClearFences(ti);
}
static uint GetPointZ_Clear(TileIndex tile, uint x, uint y)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + GetSlopeZOffset(x & 15, y & 15, slope);
}
static CommandResult DemolishTile_Clear(TileIndex, uint32) { return CMD_RESULT_FAILED; }
static void GetTileAcceptance_Clear(TileIndex, uint16 *) {}
static void GetTileDesc_Clear(TileIndex, TileDesc *td)
{
	td->str = 0;
	td->owner = OWNER_NONE;
}
static uint32 GetTileTrackStatus_Clear(TileIndex, uint) { return 0; }
static void HandleTileClick_Clear(TileIndex) {}
static void StepTileAnimation_Clear(TileIndex) {}
static void TileLoop_Clear(TileIndex) {}
static void TransferTileOwner_Clear(TileIndex, Owner, Owner) {}
static uint GetSlopeOnFoundation_Clear(TileIndex, uint tileh) { return tileh; }

const TileTypeHandlers _tile_type_clear_procs = {
	DrawTile_Clear, GetPointZ_Clear, DemolishTile_Clear, GetTileAcceptance_Clear, GetTileDesc_Clear,
	GetTileTrackStatus_Clear, HandleTileClick_Clear, StepTileAnimation_Clear, TileLoop_Clear, TransferTileOwner_Clear,
	nullptr, nullptr, GetSlopeOnFoundation_Clear,
};

void SetSnowLineFromSetting() {}

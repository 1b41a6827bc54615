/** @file ship_cmd.cpp Ships: their pictures and boxes, commands, daily procedure and movement over water. */
#include "vehicle/ship.h"

#include "core/command.h"
#include "gfx/gfx.h"
#include "sound/sound.h"
#include "vehicle/engine.h"
#include "vehicle/ship_table.h"
#include "vehicle/vehicle.h"

/* ---- Pictures and boxes ---- */

static uint ShipSpriteNumber(uint image_base, uint engine)
{
	uint n = image_base;
	if (n >= 253 && engine >= SHIP_ENGINES_INDEX && engine < SHIP_ENGINES_INDEX + NUM_SHIP_ENGINES) {
		/* Extension graphics give no picture yet: the built-in one of the engine. */
		n = ShipVehInfo(engine)->image_index;
	}
	return n < lengthof(_ship_images) ? n : 0;
}

uint16 ShipImageForFacing(const Vehicle *v, uint8 facing)
{
	return (uint16)(_ship_images[ShipSpriteNumber(v->image_base, v->engine)] + (facing & 7));
}

void DrawShipEngineSprite(int x, int y, uint engine, uint32 palette)
{
	if (engine < SHIP_ENGINES_INDEX || engine >= SHIP_ENGINES_INDEX + NUM_SHIP_ENGINES) return;
	DrawImage((_ship_images[ShipSpriteNumber(ShipVehInfo(engine)->image_index, engine)] + 6) | palette, x, y);
}

void UpdateShipBox(Vehicle *v, uint8 facing)
{
	if ((facing & 1) == 0) {
		v->extent_x = v->extent_y = 6;
		v->offset_x = v->offset_y = -3;
	} else if ((facing & 3) == 1) {
		v->extent_x = 32;
		v->extent_y = 6;
		v->offset_x = -16;
		v->offset_y = -3;
	} else {
		v->extent_x = 6;
		v->extent_y = 32;
		v->offset_x = -3;
		v->offset_y = -16;
	}
}

uint8 ShipGetNewDirection(uint8 facing, int dx, int dy)
{
	/* By (dx + 1) + 4 (dy + 1); 0xFF for no step and for the slots no step can give. */
	static constexpr uint8 by_step[11] = {0, 7, 6, 0xFF, 1, 0xFF, 5, 0xFF, 2, 3, 4};
	if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return facing;
	uint8 d = by_step[(dx + 1) + 4 * (dy + 1)];
	return d == 0xFF ? facing : d;
}

// Stand-in: the commands fail plainly and ships stay where they are bought until the controller lands.
CommandResult CmdHaltResumeShip(TileIndex, uint32, uint32, uint32)
{
	return CMD_RESULT_FAILED;
}
CommandResult CmdSellOffShip(TileIndex, uint32, uint32, uint32)
{
	return CMD_RESULT_FAILED;
}
CommandResult CmdBuyShip(TileIndex, uint32, uint32, uint32)
{
	return CMD_RESULT_FAILED;
}
CommandResult CmdHeadShipToDepot(TileIndex, uint32, uint32, uint32)
{
	return CMD_RESULT_FAILED;
}
CommandResult CmdChangeShipCargo(TileIndex, uint32, uint32, uint32)
{
	return CMD_RESULT_FAILED;
}
void OnNewDay_Ship(Vehicle *) {}
void RollOverShipProfits() {}
void ShipTick(Vehicle *) {}
void PlayShipStartSound(const Vehicle *) {}

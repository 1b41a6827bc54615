/** @file industry_cmd.cpp Industries. */
#include "core/landscape.h"
#include "economy/industry.h"

// Stand-in: there are no industries until the industry module exists.
bool _ignore_industry_restrictions;
Industry *CreateIndustryAtTile(TileIndex, uint) { return nullptr; }
void CreateInitialIndustries() {}
void RunIndustriesTick() {}
void RunIndustriesMonthly() {}
/* Empty, with the blocks' memory kept for the next game's industries. */
void ResetIndustries()
{
	ResetPoolBlocks(&_Industry_pool, 0);
}
void CreateFarmFieldNearIndustry(Industry *) {}

CommandResult CmdFoundIndustry(TileIndex, uint32, uint32, uint32) { return CMD_RESULT_FAILED; }

// Stand-in: the tiles of this type do nothing until the module is built.
const TileTypeHandlers _tile_type_industry_procs = INERT_TILE_TYPE;

// Stand-in: there are no industry tiles to tell a type from.
uint FindIndustryTypeOfTile(TileIndex)
{
	return 255;
}

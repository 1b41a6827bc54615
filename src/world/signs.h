/** @file signs.h Signs: free texts that players put on the map. */
#ifndef WORLD_SIGNS_H
#define WORLD_SIGNS_H

#include "core/command.h"
#include "core/map.h"
#include "core/pool.h"
#include "window/viewport.h"

struct Sign {
	uint16 text;        ///< custom name or the default text; 0 marks a free item
	ViewportSign label; ///< where the text stands on the map
	int32 x;            ///< world position of the tile it was put on
	int32 y;
	uint8 z;
	Owner owner; ///< who put it up or last changed its text
	uint16 index;
};

static constexpr uint16 INVALID_SIGN = 0xFFFF;

extern ItemPool _Sign_pool;
/** The sign the last placement made, for the text query; INVALID_SIGN for none. */
extern uint16 _last_placed_sign;
/** The sign list must sort again. */
extern uint8 _sign_list_dirty;

inline uint GetSignPoolSize()
{
	return _Sign_pool.total_items;
}
inline Sign *GetSign(uint index)
{
	return GetPoolItem<Sign>(&_Sign_pool, index);
}
inline bool IsValidSign(const Sign *si)
{
	return si->text != 0;
}

/** For a new game: an empty pool of one block. */
void ResetSignPool();
/** A free sign, cleared except for its index; null when the pool cannot grow. */
Sign *ObtainSign();
/** The sign tool's placement on a tile. */
void PlaceSignAtTile(TileIndex tile);
void AfterPutUpSign(bool success, TileIndex tile, uint32 p1, uint32 p2);
/** Places every sign's label again (after loading). */
/** Whether a sign text read from a file is free (0) or one the game can show. */
bool IsLoadableSignText(uint16 text);
/** After a load: the message of the first sign whose text the game cannot show, or null. */
const char *CheckLoadedSigns();
void RefreshAllSignLabels();

CommandProc CmdPutUpSign;
CommandProc CmdSetSignText;

struct SlChunkDesc;
/** The SIGN chunk. */
extern const SlChunkDesc _sign_chunk_handlers[1];

#endif /* WORLD_SIGNS_H */

/** @file signs.cpp Signs: the pool, putting them up, renaming and removing them, their labels and the SIGN chunk. */
#include "world/signs.h"

#include "table/strings.h"

#include "core/command.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/saveload/saveload.h"
#include "strings/strings.h"
#include "window/main_gui.h"
#include "window/window.h"

// Keeps the signs in a pool that grows by blocks, where a text of 0 marks a free slot.
// PlaceSignAtTile sends the placement command, CmdPutUpSign fills a slot and leaves its index in
// _last_placed_sign, and AfterPutUpSign uses that index to open the name query. CmdSetSignText
// renames a sign, or frees it when the text is empty. Saving writes the used slots under their
// pool index, and loading puts them back at the same index before it places the labels.
static void SignPoolNewBlock(uint start)
{
	// Needs total_items to count the new block already. The index written here is the slot's own
	// number, which later clearing has to keep.
	for (uint i = start; i < _Sign_pool.total_items; i++)
		GetPoolItem<Sign>(&_Sign_pool, i)->index = (uint16)i;
}

ItemPool _Sign_pool = MakeItemPool(POOL_SIGN, sizeof(Sign), SignPoolNewBlock);
uint16 _last_placed_sign = INVALID_SIGN;
uint8 _sign_list_dirty;

void ResetSignPool()
{
	ResetPoolBlocks(&_Sign_pool, 1);
	/* An index into the old pool means nothing in the new one. */
	_last_placed_sign = INVALID_SIGN;
}

// Nothing is reserved here: the slot stays free until its text is set, so a second call before
// that returns the same sign. When a scan finds nothing, the pool grows by a block and the next
// scan reaches it.
Sign *ObtainSign()
{
	for (;;) {
		for (uint i = 0; i < _Sign_pool.total_items; i++) {
			Sign *si = GetSign(i);
			if (si->text == 0) {
				uint16 index = si->index;
				*si = Sign{};
				si->index = index;
				return si;
			}
		}
		if (!AddPoolBlock(&_Sign_pool)) return nullptr;
	}
}

static void MarkSignDirty(const Sign *si)
{
	// The box comes from the stored label, so it covers the place where the label was last put.
	// Left 100 and width 20 give 94 to 192.
	MarkAllViewportsDirty(si->label.left - 6, si->label.top - 3, si->label.left + 4 * si->label.width_normal + 12, si->label.top + 45);
}

static void PlaceSignLabel(Sign *si)
{
	SetDParam(0, si->text);
	PlaceViewportSign(&si->label, (si->y - si->x) * 2, si->x + si->y - si->z - 6, STR_2807_SIGN_LABEL_ON_THE);
}

static void NoteSignListChanged()
{
	MarkWindowDirtyByKey(WCLS_SIGN_LIST, 0);
	_sign_list_dirty = 1;
}

CommandResult CmdPutUpSign(TileIndex tile, uint32 flags, uint32, uint32)
{
	if (tile >= MapSize()) return CMD_RESULT_FAILED;
	Sign *si = ObtainSign();
	if (si == nullptr) return CommandError(STR_2808_CAN_T_PLACE_A);
	if (flags & CMDF_EXECUTE) {
		si->text = STR_280A_SIGN;
		si->owner = _acting_player;
		si->x = (int32)(TileX(tile) * TILE_SIZE);
		si->y = (int32)(TileY(tile) * TILE_SIZE);
		// The height is looked up at the position just stored, so x and y must be set first.
		si->z = (uint8)GetPointZ((uint)si->x, (uint)si->y);
		PlaceSignLabel(si);
		MarkSignDirty(si);
		NoteSignListChanged();
		_last_placed_sign = si->index;
	}
	return 0;
}

CommandResult CmdSetSignText(TileIndex, uint32 flags, uint32 p1, uint32)
{
	if (p1 >= GetSignPoolSize()) return CMD_RESULT_FAILED;
	Sign *si = GetSign(p1);
	if (!IsValidSign(si)) return CMD_RESULT_FAILED;

	const char *text = _pending_command_text;
	if (text != nullptr && text[0] != '\0') {
		uint16 name = StoreCustomName(text, 0, false);
		if (name == 0) return CMD_RESULT_FAILED;
		// A test run stores the name only to learn whether it can be stored, then takes it out
		// again.
		if (!(flags & CMDF_EXECUTE)) {
			EraseCustomName(name);
			return 0;
		}
		// The old name goes only after the new one is stored, so a failed store leaves the sign as
		// it was.
		EraseCustomName(si->text);
		si->owner = _acting_player;
		si->text = name;
		// Marked twice: once for the area of the old label, once for that of the new one, whose
		// width may differ.
		MarkSignDirty(si);
		PlaceSignLabel(si);
		MarkSignDirty(si);
	} else {
		if (!(flags & CMDF_EXECUTE)) return 0;
		MarkSignDirty(si);
		EraseCustomName(si->text);
		si->text = 0;
		// Otherwise the index would still point at a freed slot.
		if (_last_placed_sign == si->index) _last_placed_sign = INVALID_SIGN;
	}
	NoteSignListChanged();
	return 0;
}

void PlaceSignAtTile(TileIndex tile)
{
	DoCommandP(tile, 0, 0, AfterPutUpSign, CMD_PUT_UP_SIGN | CommandWordTitle(STR_2808_CAN_T_PLACE_A));
}

void AfterPutUpSign(bool success, TileIndex, uint32, uint32)
{
	if (!success) return;
	// The index is checked again because it may hold INVALID_SIGN or a sign removed since.
	if (_last_placed_sign < GetSignPoolSize() && IsValidSign(GetSign(_last_placed_sign))) AskSignName(GetSign(_last_placed_sign));
	CancelPlacement();
}

bool IsLoadableSignText(uint16 text)
{
	return text == 0 || IsValidStringId(text);
}

const char *CheckLoadedSigns()
{
	/* The after-load conversion may have recoded the texts since they were read. */
	for (uint i = 0; i < GetSignPoolSize(); i++) {
		if (!IsLoadableSignText(GetSign(i)->text)) return "Invalid sign: unknown text";
	}
	return nullptr;
}

void RefreshAllSignLabels()
{
	for (uint i = 0; i < GetSignPoolSize(); i++) {
		Sign *si = GetSign(i);
		if (IsValidSign(si)) PlaceSignLabel(si);
	}
}

// Serves both directions, so its order is the file layout. Positions are 16 bits wide up to
// version 4 and 32 bits from 5; the owner exists from 6.
static const SlFieldDesc _sign_desc[] = {
    SLE_VAR(Sign, text, SLE_UINT16),
    SLE_CONDVAR(Sign, x, SLE_FILE_I16 | SLE_VAR_I32, 0, 4),
    SLE_CONDVAR(Sign, y, SLE_FILE_I16 | SLE_VAR_I32, 0, 4),
    SLE_CONDVAR(Sign, x, SLE_INT32, 5, SL_MAX_VERSION),
    SLE_CONDVAR(Sign, y, SLE_INT32, 5, SL_MAX_VERSION),
    SLE_CONDVAR(Sign, owner, SLE_UINT8, 6, SL_MAX_VERSION),
    SLE_VAR(Sign, z, SLE_UINT8),
    SLE_END(),
};

static void SaveSignChunk()
{
	for (uint i = 0; i < GetSignPoolSize(); i++) {
		Sign *si = GetSign(i);
		if (!IsValidSign(si)) continue;
		SlStartElement(i);
		SlSetLength(SlCalcObjLength(si, _sign_desc));
		SlObjectFields(si, _sign_desc);
	}
}

static void LoadSignChunk()
{
	_last_placed_sign = INVALID_SIGN;
	int index;
	while ((index = SlIterateArray()) != -1) {
		if (!GrowPoolToIndex(&_Sign_pool, (uint)index)) SlError("Signs: failed loading savegame: too many signs");
		Sign *si = GetSign((uint)index);
		uint16 keep = si->index;
		*si = Sign{};
		si->index = keep;
		/* Files before the owner field hold signs of nobody in particular. */
		si->owner = OWNER_NONE;
		SlObjectFields(si, _sign_desc);
		/* The owner picks the label's colour from the company table. */
		if (si->owner >= MAX_PLAYERS && si->owner != OWNER_NONE) SlError("Invalid sign: owner out of range");
		/* The label shows the text: one the game cannot show would stop it. */
		if (!IsLoadableSignText(si->text)) SlError("Invalid sign: unknown text");
	}
	// Labels are not stored in the file; they are built from the text and position once the
	// records are in.
	RefreshAllSignLabels();
	_sign_list_dirty = 1;
}

const SlChunkDesc _sign_chunk_handlers[1] = {
    {SlChunkId("SIGN"), SaveSignChunk, LoadSignChunk, CHUNK_ARRAY | CHUNK_LAST},
};

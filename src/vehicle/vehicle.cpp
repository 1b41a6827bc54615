/** @file vehicle.cpp Vehicles: the record and pool, chains and disposal, the tick loop, the position hash, drawing and clicks, upkeep. */
#include "vehicle/vehicle.h"
#include "vehicle/roadveh.h"

#include "core/cargo_table.h"
#include "core/command.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "gfx/spritecache.h"
#include "newbsx/newbsx.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/autoreplace.h"
#include "vehicle/disaster.h"
#include "vehicle/effectvehicle.h"
#include "vehicle/engine.h"
#include "window/misc_gui.h"
#include "window/news.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/signal.h"
#include "world/station.h"
#include "world/track.h"
#include "world/water.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

/* ------------------------------------------------------------------------------------------------
 * The record and the pool
 * ---------------------------------------------------------------------------------------------- */

POOL_PLAIN_CODE static void InitVehicleBlock(uint start)
{
	// The index written here ties a record to its place in the pool for good: InitializeVehicle
	// carries it over when it clears a record. An invalid box_left together with an invalid link
	// means that the record is in no bucket of the position hash.
	Vehicle *v = GetPoolBlockItems<Vehicle>(&_Vehicle_pool, start);
	for (uint k = 0; k < PoolItemsPerBlock(&_Vehicle_pool); k++) {
		v[k].index = (uint16)(start + k);
		v[k].box_left = INVALID_COORD;
		v[k].pos_hash_link = INVALID_VEHICLE;
	}
}

ItemPool _Vehicle_pool = MakeItemPool(POOL_VEHICLE, sizeof(Vehicle), InitVehicleBlock);

/** A new game starts with this many blocks: the reserved range and room for the first ordinary vehicles. */
static constexpr uint INITIAL_VEHICLE_BLOCKS = 3;

// Head of a list linked through depot_arrival_next. AddToDepotArrivalList appends to it and
// RunVehicleTicks empties it once the vehicles have had their tick.
Vehicle *_depot_arrival_list;

uint16 _new_vehicle_index;

// Puts the fields back to their defaults, except the pool index. The record must already be out of
// the position hash, since its link is overwritten here without unlinking it. The type is left to
// the caller, and a record of type 0 still counts as free.
void InitializeVehicle(Vehicle *v)
{
	/* A reused record must have given up its orders, or the order list would leak into the new vehicle. */
	assert(v->orders == nullptr);
	uint16 index = v->index;
	*v = Vehicle{};
	v->index = index;
	v->box_left = INVALID_COORD;
	v->pos_hash_link = INVALID_VEHICLE;
}

/** The first free ordinary slot from the cursor on; the cursor ends one past it. Grows the pool when needed. */
static Vehicle *FindFreeOrdinarySlot(uint *cursor)
{
	// The outer loop runs again after a block was added. The cursor has not moved by then, and
	// total_items is read afresh, so the scan reaches the new records. Null comes back only when
	// the pool can't grow.
	for (;;) {
		for (uint i = FIRST_ORDINARY_VEHICLE + *cursor; i < _Vehicle_pool.total_items; i++) {
			Vehicle *v = GetVehicle(i);
			if (v->type != 0) continue;
			*cursor = i - FIRST_ORDINARY_VEHICLE + 1;
			return v;
		}
		if (!AddPoolBlock(&_Vehicle_pool)) return nullptr;
	}
}

// The slot is not reserved until the caller sets its type. Two calls in a row without that hand
// out the same record; use ClaimVehicleSlots for several at once.
Vehicle *ClaimVehicleSlot()
{
	uint cursor = 0;
	Vehicle *v = FindFreeOrdinarySlot(&cursor);
	if (v != nullptr) InitializeVehicle(v);
	return v;
}

// Claims n slots or reports false. The array may be null when the caller only wants to know
// whether there is room. After a failure the first entries of the array may be filled, but their
// records were given no type, so there is nothing to release.
bool ClaimVehicleSlots(Vehicle **array, uint n)
{
	// One cursor serves the whole request. The slots found so far still look free, and a search
	// from the start would return the first of them again.
	uint cursor = 0;
	for (uint i = 0; i < n; i++) {
		Vehicle *v = FindFreeOrdinarySlot(&cursor);
		if (v == nullptr) return false;
		InitializeVehicle(v);
		if (array != nullptr) array[i] = v;
	}
	return true;
}

// Effects live in the reserved range below FIRST_ORDINARY_VEHICLE and the pool is not grown for
// them. With the range full the result is null, so callers must cope with getting no effect.
Vehicle *ClaimEffectVehicleSlot()
{
	uint end = std::min(FIRST_ORDINARY_VEHICLE, _Vehicle_pool.total_items);
	for (uint i = 0; i < end; i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type != 0) continue;
		InitializeVehicle(v);
		return v;
	}
	return nullptr;
}

void ResetVehicles()
{
	ResetPoolBlocks(&_Vehicle_pool, INITIAL_VEHICLE_BLOCKS);
	// Buckets hold pool indices, so they have to be emptied along with the records they refer to.
	ClearVehiclePositionHash();
	_depot_arrival_list = nullptr;
}

uint8 PickVehicleRandomBits()
{
	return (uint8)NextGameRandom();
}

/* ------------------------------------------------------------------------------------------------
 * Chains
 * ---------------------------------------------------------------------------------------------- */

static bool IsTrainChainHead(const Vehicle *v)
{
	return v->type == VEH_Train && (IsFrontEngine(v) || IsFreeWagon(v));
}

// Returns the head of a train from the cached chain_head where that still is a head, and otherwise
// searches for it. Only trains are matched in the search, so a vehicle of another kind comes back
// as its own first vehicle.
Vehicle *GetFirstVehicleInChain(Vehicle *v)
{
	// The cached vehicle is checked for being a head, not for still leading to v. Code that moves
	// parts between trains has to renew chain_head.
	Vehicle *head = v->chain_head;
	if (head != nullptr && IsTrainChainHead(head)) return head;

	/* The cache is stale: walk back from predecessor to predecessor. */
	for (;;) {
		// Parts have no link to the part before them, so one step back costs a scan of the pool.
		// The walk ends at a part nobody points to, which relies on chains having no loops;
		// CheckLoadedVehicles sees to that for loaded games.
		Vehicle *prev = nullptr;
		for (uint i = 0; i < GetVehiclePoolSize(); i++) {
			Vehicle *u = GetVehicle(i);
			if (u->type == VEH_Train && u->next == v) {
				prev = u;
				break;
			}
		}
		if (prev == nullptr) break;
		v = prev;
	}

	// The cache is filled for the whole chain at once, so the next call on any of its parts is
	// quick. If the walk ended at something that is not a proper head, nothing is cached and the
	// next call searches again.
	if (IsTrainChainHead(v)) {
		for (Vehicle *u = v; u != nullptr; u = u->next)
			u->chain_head = v;
	}
	return v;
}

// Null for the first part. The assertion fails if the head found does not lead to v, which would
// mean that the links or the cached head are out of step.
Vehicle *GetPrevVehicleInChain(Vehicle *v)
{
	Vehicle *u = GetFirstVehicleInChain(v);
	if (u == v) return nullptr;
	while (u->next != v) {
		u = u->next;
		assert(u != nullptr);
	}
	return u;
}

Vehicle *GetEndOfVehicleChain(Vehicle *v)
{
	while (v->next != nullptr)
		v = v->next;
	return v;
}

// Counts from v to the end, not from the head of the chain; null gives 0.
uint GetVehicleChainLength(const Vehicle *v)
{
	uint n = 0;
	for (; v != nullptr; v = v->next)
		n++;
	return n;
}

// Decides which records stand for a whole vehicle in a player's engine_counts. DisposeVehicle
// subtracts and CountEnginesAfterLoad adds by this same test, so code that counts a new vehicle
// must agree with it.
bool IsCountedInEngineTotals(const Vehicle *v)
{
	switch (v->type) {
	case VEH_Train:
		if (IsArticulatedPart(v)) return false;
		/* Of a twin-headed pair only the front half counts. */
		return !((v->subtype & TRAIN_SUB_MULTIHEAD) && !(v->subtype & TRAIN_SUB_ENGINE));
	case VEH_Road:
	case VEH_Ship:
		return true;
	case VEH_Aircraft:
		return v->subtype <= 2;
	default:
		return false;
	}
}

/** Whether parts behind the vehicle whose subtype has the articulated bit belong to it (trains, an aircraft's rotor). */
static bool HasDependentParts(const Vehicle *v)
{
	return v->type == VEH_Train || v->type == VEH_Aircraft;
}

// Releases what a vehicle holds outside its own record: engine count, news, name, road stop slot,
// hash entry and orders. The caller must set the type to 0 afterwards to free the record, and must
// deal with the link from the part before it, which is not touched here.
void DisposeVehicle(Vehicle *v)
{
	if (IsCountedInEngineTotals(v) && IsValidPlayer(v->owner) && v->engine < NUM_ENGINE_COUNTS) {
		uint16 &count = GetPlayer(v->owner)->engine_counts[v->engine];
		// The count is unsigned, so going below zero would turn it into 65535.
		if (count != 0) count--;
	}
	DeleteVehicleNews(v->index);
	EraseCustomName(v->name_string);
	if (v->type == VEH_Road) ClearSlot(v);
	if (v->type != VEH_Train || IsTrainChainHead(v)) RefreshWindowDataByKey(WCLS_DEPOT, v->tile);

	// This has to come before box_left is made invalid, because the bucket to unlink from is
	// worked out from the old box.
	UpdateVehiclePosHash(v, INVALID_COORD, 0);
	v->box_left = INVALID_COORD;
	v->pos_hash_link = INVALID_VEHICLE;

	if (v->type >= VEH_Train && v->type <= VEH_Aircraft) DeleteVehicleOrders(v);

	/* Articulated parts and an aircraft's rotor go with the part they belong to. */
	Vehicle *u = v->next;
	// The recursion goes on from part to part, so a row of articulated parts is freed by one call
	// for the part in front. It stops at the first ordinary vehicle behind them.
	if (u != nullptr && u->type != 0 && HasDependentParts(v) && (u->subtype & TRAIN_SUB_ARTIC)) {
		DisposeVehicle(u);
		u->type = 0;
	}
}

// Frees v and what follows it. For an engine with two articulated parts and a wagon, next is moved
// on to the wagon first, since disposing of the engine frees both parts; without that skip they
// would be disposed of twice.
void DisposeVehicleChain(Vehicle *v)
{
	while (v != nullptr) {
		Vehicle *next = v->next;
		while (next != nullptr && HasDependentParts(v) && (next->subtype & TRAIN_SUB_ARTIC))
			next = next->next;
		DisposeVehicle(v);
		v->type = 0;
		v = next;
	}
}

/* ------------------------------------------------------------------------------------------------
 * The position hash
 * ---------------------------------------------------------------------------------------------- */

static constexpr uint POS_HASH_SIZE = 4096;
// Each bucket is the index of its first vehicle, and the rest hang on pos_hash_link. Index 0 is a
// real record, so an empty bucket needs INVALID_VEHICLE and not zero.
static std::array<uint16, POS_HASH_SIZE> _vehicle_pos_hash = [] {
	std::array<uint16, POS_HASH_SIZE> a{};
	a.fill(INVALID_VEHICLE);
	return a;
}();

/** A bucket covers 128 x 64 unzoomed pixels; the plane wraps every 64 buckets each way. */
static uint PosHashBucket(int32 left, int32 top)
{
	// A box at left 300, top 130 falls in column 2 and row 2, which is bucket 2 * 64 + 2 = 130.
	// The masks wrap negative positions too: left -1 gives column 63.
	return (uint)(((top >> 6) & 63) * 64 + ((left >> 7) & 63));
}

// Buckets and records are cleared together. A record that kept its box while the buckets were
// empty would make the next UpdateVehiclePosHash look for it in vain and fail its assertion.
POOL_PLAIN_CODE void ClearVehiclePositionHash()
{
	for (uint16 &bucket : _vehicle_pos_hash)
		bucket = INVALID_VEHICLE;
	/* A block at a time: every reset of the world runs this over all of them. */
	uint per_block = PoolItemsPerBlock(&_Vehicle_pool);
	for (uint start = 0; start < GetVehiclePoolSize(); start += per_block) {
		Vehicle *v = GetPoolBlockItems<Vehicle>(&_Vehicle_pool, start);
		for (uint k = 0; k < per_block; k++) {
			v[k].box_left = INVALID_COORD;
			v[k].pos_hash_link = INVALID_VEHICLE;
		}
	}
}

// Moves a vehicle to the bucket of its new box corner; INVALID_COORD as left takes it out of the
// hash. The box in the record must still be the old one, and the caller stores the new one after
// this call.
void UpdateVehiclePosHash(Vehicle *v, int32 left, int32 top)
{
	int new_bucket = left == INVALID_COORD ? -1 : (int)PosHashBucket(left, top);
	int old_bucket = v->box_left == INVALID_COORD ? -1 : (int)PosHashBucket(v->box_left, v->box_top);
	// Most small moves stay within a bucket and end here. It also covers a vehicle that was in no
	// bucket and is to be in none.
	if (new_bucket == old_bucket) return;

	if (old_bucket >= 0) {
		// The link walked is the address of the field that names the next vehicle, first the
		// bucket itself and then a pos_hash_link. That way the first vehicle and later ones are
		// taken out by the same assignment.
		uint16 *link = &_vehicle_pos_hash[old_bucket];
		while (*link != v->index) {
			assert(*link != INVALID_VEHICLE);
			link = &GetVehicle(*link)->pos_hash_link;
		}
		*link = v->pos_hash_link;
	}
	if (new_bucket >= 0) {
		// New arrivals go to the front of the bucket, so the order within a bucket follows the
		// moves and not the pool.
		v->pos_hash_link = _vehicle_pos_hash[new_bucket];
		_vehicle_pos_hash[new_bucket] = v->index;
	} else {
		v->pos_hash_link = INVALID_VEHICLE;
	}
}

// Works out the screen box from position and sprite, and re-files the vehicle in the hash. Call it
// after a change of position or image. It does not repaint; RememberVehicleBox before it and
// MarkVehicleBoxDirty after it do that.
void RefreshVehicleScreenBox(Vehicle *v)
{
	/* Wide arithmetic: a position read from a file may lie anywhere; its box is then off every view, never an overflow. */
	int64 px = (int64)v->x_pos + v->offset_x;
	int64 py = (int64)v->y_pos + v->offset_y;
	// The map is projected at half height. A point at x 100, y 60, height 10 lands at sx = (60 -
	// 100) * 2 = -80 and sy = 160 - 10 = 150.
	int64 sx = (py - px) * 2;
	int64 sy = px + py - v->z_level;
	const RawSprite *spr = GetSprite(v->image);
	// Half of the int32 range leaves room to add the sprite's width and height below without
	// overflow.
	int32 left = (int32)std::clamp<int64>(sx + spr->x_offs, INT32_MIN / 2, INT32_MAX / 2);
	int32 top = (int32)std::clamp<int64>(sy + spr->y_offs, INT32_MIN / 2, INT32_MAX / 2);
	// The hash update reads the old box from the record, so it must come before the four
	// assignments.
	UpdateVehiclePosHash(v, left, top);
	v->box_left = left;
	v->box_top = top;
	v->box_right = left + spr->width + 2;
	v->box_bottom = top + spr->height + 2;
}

// One store for whichever vehicle is being moved. Remembering, moving and marking must be finished
// for one vehicle before the next one begins.
static int32 _remembered_box[4];

void RememberVehicleBox(Vehicle *v)
{
	_remembered_box[0] = v->box_left;
	_remembered_box[1] = v->box_top;
	_remembered_box[2] = v->box_right;
	_remembered_box[3] = v->box_bottom;
}

// Repaints the rectangle around the remembered box and the present one, so that the picture
// disappears from the old place and appears in the new one with a single call.
void MarkVehicleBoxDirty(Vehicle *v)
{
	int32 left = v->box_left, top = v->box_top, right = v->box_right, bottom = v->box_bottom;
	// Without a remembered box only the present one counts.
	if (_remembered_box[0] != INVALID_COORD) {
		left = std::min(left, _remembered_box[0]);
		top = std::min(top, _remembered_box[1]);
		right = std::max(right, _remembered_box[2]);
		bottom = std::max(bottom, _remembered_box[3]);
	}
	if (left == INVALID_COORD) return;
	MarkAllViewportsDirty(left, top, right + 1, bottom + 1);
}

/** Visits the buckets of a rectangle of columns and rows, both wrapping, rows outer. */
template <typename F> static void *VisitBuckets(int col_from, int col_to, int row_from, int row_to, F &&visit)
{
	// Rows are given already multiplied by 64, so the next row is 64 further and 0xFC0 wraps 4032
	// to 0. The end is tested after the visit: a range from column 62 to 1 covers 62, 63, 0 and 1,
	// and equal ends give one column.
	for (int row = row_from;; row = (row + 64) & 0xFC0) {
		for (int col = col_from;; col = (col + 1) & 63) {
			for (uint16 idx = _vehicle_pos_hash[row + col]; idx != INVALID_VEHICLE;) {
				Vehicle *v = GetVehicle(idx);
				// The link is read before the visit, so the visitor may take v out of its bucket.
				idx = v->pos_hash_link;
				void *r = visit(v);
				if (r != nullptr) return r;
			}
			if (col == col_to) break;
		}
		if (row == row_to) break;
	}
	return nullptr;
}

// Offers the test each vehicle in the buckets around a tile until it returns something other than
// null, which becomes the result. Buckets are coarse and wrap, so vehicles from other tiles are
// offered too and the test must check the tile itself.
void *FindVehicleNearTile(TileIndex tile, void *data, VehicleFromPosProc *test)
{
	int32 px = (int32)TileX(tile) * 16;
	int32 py = (int32)TileY(tile) * 16;
	int32 d = py - px, s = px + py;
	/* The window holds every vehicle that can stand on the tile at any height. */
	int col_from = ((2 * d - 174) >> 7) & 63;
	int col_to = ((2 * d + 104) >> 7) & 63;
	// Masking with 0xFC0 yields the row already multiplied by 64, as VisitBuckets wants it. For
	// tile (10, 10), d is 0 and s is 320, which gives columns 62, 63 and 0 and rows 0 to 320.
	int row_from = (s - 294) & 0xFC0;
	int row_to = (s + 56) & 0xFC0;
	return VisitBuckets(col_from, col_to, row_from, row_to, [&](Vehicle *v) { return test(v, data); });
}

uint16 GetVehicleInTheWayError(const Vehicle *v)
{
	switch (v->type) {
	case VEH_Train:
		return STR_8803_TRAIN_IN_THE_WAY;
	case VEH_Road:
		return STR_9000_ROAD_VEHICLE_IN_THE;
	case VEH_Aircraft:
		return STR_A019_AIRCRAFT_IN_THE_WAY;
	// Effects and disasters are filtered out by IsVehicleInTheWay before this is asked for a tile,
	// which leaves ships for the default.
	default:
		return STR_980E_SHIP_IN_THE_WAY;
	}
}

/** Vehicles that stand in the way of building; effects (which carry tile 0) and disasters never do. */
static bool IsVehicleInTheWay(const Vehicle *v)
{
	return v->type != VEH_Effect && v->type != VEH_Calamity;
}

// Travels through the untyped data pointer of FindVehicleNearTile to FindVehicleBelowHeight.
struct TileHeightQuery {
	TileIndex tile;
	uint z;
};

// A vehicle exactly at the given height counts as in the way. Finding one also sets the global
// error text, so that a command can fail at once with the right message.
static void *FindVehicleBelowHeight(Vehicle *v, void *data)
{
	const TileHeightQuery *q = static_cast<const TileHeightQuery *>(data);
	if (v->tile != q->tile || !IsVehicleInTheWay(v) || v->z_level > q->z) return nullptr;
	_last_error_string = GetVehicleInTheWayError(v);
	return v;
}

Vehicle *FindVehicleOnTileBelowHeight(TileIndex tile, uint z)
{
	TileHeightQuery q{tile, z};
	return static_cast<Vehicle *>(FindVehicleNearTile(tile, &q, FindVehicleBelowHeight));
}

// Heights are bytes, so 0xFF lets a vehicle at any height block the tile.
bool CheckTileFreeOfVehicles(TileIndex tile)
{
	return FindVehicleOnTileBelowHeight(tile, 0xFF) == nullptr;
}

// Vehicles above the ground, such as those on a bridge over the tile, do not block it.
bool CheckTileGroundFreeOfVehicles(TileIndex tile)
{
	uint z;
	TileSlope slope = GetTileSlope(tile, &z);
	/* The highest corner of the tile. */
	if (slope != SLOPE_FLAT) z += 8;
	// A steep slope gets both additions: with a base height of 16 the limit is 16 + 8 + 8 = 32.
	if (slope & SLOPE_STEEP) z += 8;
	return FindVehicleOnTileBelowHeight(tile, z) == nullptr;
}

// Searches the pool for a train part or road vehicle in the rectangle between two tiles, given in
// either order. Unlike the tile tests above, z must match exactly unless it is 0xFF, and the place
// is taken from the position, not from the tile field.
Vehicle *FindVehicleInTileSpan(TileIndex tile_a, TileIndex tile_b, uint z, bool ignore_crashed)
{
	uint x1 = std::min(TileX(tile_a), TileX(tile_b)), x2 = std::max(TileX(tile_a), TileX(tile_b));
	uint y1 = std::min(TileY(tile_a), TileY(tile_b)), y2 = std::max(TileY(tile_a), TileY(tile_b));
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type != VEH_Train && v->type != VEH_Road) continue;
		// A tile is 16 units wide. A negative position becomes a huge unsigned number here and so
		// fails the range test below.
		uint x = (uint)(v->x_pos >> 4), y = (uint)(v->y_pos >> 4);
		if (x < x1 || x > x2 || y < y1 || y > y2) continue;
		if (z != 0xFF && v->z_level != z) continue;
		if (ignore_crashed && (v->vehstatus & VS_CRASHED)) continue;
		return v;
	}
	return nullptr;
}

/* ------------------------------------------------------------------------------------------------
 * Drawing and clicks
 * ---------------------------------------------------------------------------------------------- */

static constexpr uint32 SPRITE_RECOLOUR = 0x8000;
static constexpr uint32 SPRITE_TRANSLUCENT = 0x80000000u;
// Builds the word the drawing code takes: the sprite in the low half, the palette in the high
// half, and flag bits for recolouring or translucency.
static SpriteImage GetVehicleSpriteWord(const Vehicle *v)
{
	uint32 image = v->image;
	// The shadow case comes first, so a shadow never gets owner or crash colours.
	if (v->vehstatus & VS_SHADOW_IMAGE) return (image & 0x3FFF) | SPRITE_TRANSLUCENT | (uint32)PALETTE_TO_TRANSPARENT << 16;
	if (v->vehstatus & VS_OWNER_COLOURS) {
		if (v->vehstatus & VS_CRASHED) return image | SPRITE_RECOLOUR | (uint32)PALETTE_CRASH << 16;
		return image | GetVehicleColourPalette(v);
	}
	return image;
}

void AddViewportVehicleSprites(const DrawPixelInfo *area)
{
	int32 left = area->left, top = area->top, width = area->width, height = area->height;
	// Vehicles are filed by the top left corner of their box. A sprite that begins up to 70 pixels
	// left of or above the area can still reach into it, so the search starts that much earlier.
	int col_from = ((left - 70) >> 7) & 63;
	int col_to = ((left + width) >> 7) & 63;
	int row_from = (top - 70) & 0xFC0;
	int row_to = (top + height) & 0xFC0;
	/* A view wider than the plane would visit buckets twice and draw vehicles twice. */
	if (width + 70 >= 64 * 128) {
		col_from = 0;
		col_to = 63;
	}
	// The plane is 64 rows of 64 pixels, 4096 in height, against 64 columns of 128, or 8192, in
	// width.
	if (height + 70 >= 64 * 64) {
		row_from = 0;
		row_to = 0xFC0;
	}
	VisitBuckets(col_from, col_to, row_from, row_to, [&](Vehicle *v) -> void * {
		if (v->vehstatus & VS_INVISIBLE) return nullptr;
		// Places a whole plane apart share a bucket, so the real box decides whether the vehicle
		// touches the area.
		if (v->box_right < left || v->box_bottom < top || left + width < v->box_left || top + height < v->box_top) return nullptr;
		AddSortableSpriteToDraw(GetVehicleSpriteWord(v), v->x_pos + v->offset_x, v->y_pos + v->offset_y, v->extent_x, v->extent_y,
		                        v->extent_z, v->z_level);
		return nullptr;
	});
}

// Takes window coordinates and converts them to unzoomed ones with the viewport's zoom shift. The
// result is null outside the viewport or where no vehicle's box holds the point.
Vehicle *FindVehicleAtViewportPoint(const MapViewport *vp, int x, int y)
{
	if (x < vp->left || x >= vp->left + vp->width || y < vp->top || y >= vp->top + vp->height) return nullptr;
	const int32 vx = vp->virtual_left + ((x - vp->left) << vp->zoom);
	const int32 vy = vp->virtual_top + ((y - vp->top) << vp->zoom);
	Vehicle *found = nullptr;
	int32 best = 0;
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == 0 || (v->vehstatus & (VS_INVISIBLE | VS_NOT_CLICKABLE))) continue;
		if (vx < v->box_left || vx > v->box_right || vy < v->box_top || vy > v->box_bottom) continue;
		// The distance is the larger of the two offsets from the middle of the box. For a box from
		// 0 to 20 by 0 to 10, a click at (15, 5) is 5 away. On a tie the vehicle with the lower
		// index stays.
		int32 d = std::max(std::abs((v->box_left + v->box_right) / 2 - vx), std::abs((v->box_top + v->box_bottom) / 2 - vy));
		if (found == nullptr || d < best) {
			found = v;
			best = d;
		}
	}
	return found;
}

/* ------------------------------------------------------------------------------------------------
 * Movement helpers
 * ---------------------------------------------------------------------------------------------- */

/** One step in each direction, N NE E SE S SW W NW. */
static constexpr int8 _step_dx[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
// Odd facings move along one axis and even ones along both. AdvanceVehicleSpeed allows for this
// difference.
static constexpr int8 _step_dy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};

// Works out the next step without taking it, and returns whether it stays on the vehicle's tile.
// From x 32 with facing 1 the step leads to 31, and 31 >> 4 is 1 instead of 2, so the result is
// false and the new tile has to be entered.
bool GetNextVehiclePos(const Vehicle *v, VehiclePosStep *out)
{
	uint dir = v->facing & 7;
	out->x = v->x_pos + _step_dx[dir];
	out->y = v->y_pos + _step_dy[dir];
	out->old_tile = v->tile;
	out->new_tile = TileXY((uint)(out->x >> 4), (uint)(out->y >> 4));
	return out->old_tile == out->new_tile;
}

// Returns the facing after at most one eighth of a turn towards the point; call it step by step
// for a longer turn.
uint8 TurnTowardsPoint(const Vehicle *v, int32 x, int32 y)
{
	int32 dx = x - v->x_pos, dy = y - v->y_pos;
	// Rows go by the sign of dy, columns by the sign of dx, and the entries match the step tables
	// above. The middle entry applies when the vehicle already stands on the point.
	static constexpr uint8 targets[3][3] = {{0, 7, 6}, {1, 3, 5}, {2, 3, 4}};
	uint8 target = targets[dy < 0 ? 0 : dy == 0 ? 1 : 2][dx < 0 ? 0 : dx == 0 ? 1 : 2];
	if (target == v->facing) return v->facing;
	uint diff = (target - v->facing) & 7;
	// Adding 7 modulo 8 is one step back. From facing 0 towards 6 the difference is 6, so the
	// result is 7; towards 4, exactly behind, the turn goes up to 1.
	return (uint8)((v->facing + (diff >= 1 && diff <= 4 ? 1 : 7)) & 7);
}

// Lets the kind of ground at the given tile react to the vehicle. The tile is the one being
// entered and need not be v->tile yet; the meaning of the result belongs to the handler.
uint32 DispatchVehicleEnter(Vehicle *v, TileIndex tile, int32 x, int32 y)
{
	const TileTypeHandlers *h = _tile_type_handlers[GetTileType(tile)];
	assert(h != nullptr && h->vehicle_enter != nullptr);
	return h->vehicle_enter(v, tile, x, y);
}

// Gives track and direction as one value for every way a vehicle can stand, with 0xFF for wrecks
// and for kinds that follow no track.
uint8 GetTrackdirOfVehicle(const Vehicle *v)
{
	if (v->vehstatus & VS_CRASHED) return 0xFF;
	switch (v->type) {
	case VEH_Train:
		// In a depot or wormhole the track field holds a marker and not a track bit, so the
		// direction must come from the depot's exit or from the facing.
		if (v->u.rail.track == TRACK_IN_DEPOT) return DiagdirToDiagTrackdir(GetRailDepotDirection(v->tile));
		if (v->u.rail.track == TRACK_IN_WORMHOLE) return DiagdirToDiagTrackdir(DirToDiagDir((Direction8)(v->facing & 7)));
		return TrackDirectionToTrackdir((Track)LowestSetBitIndex(v->u.rail.track), (Direction8)(v->facing & 7));
	case VEH_Road:
		if (v->u.road.drive_state == RVSB_IN_DEPOT) return DiagdirToDiagTrackdir(GetRoadDepotDirection(v->tile));
		// There are six tracks, 0 to 5. Low bits of 6 or 7 name no track, and the facing is used
		// instead.
		if ((v->u.road.drive_state & 7) > 5) return DiagdirToDiagTrackdir(DirToDiagDir((Direction8)(v->facing & 7)));
		return v->u.road.drive_state;
	case VEH_Ship:
		if (v->u.ship.ship_track == SHIP_IN_DEPOT) {
			/* Along the depot's axis, out of the part the ship stands in. */
			uint8 part = (uint8)(_m[v->tile].m5 - WATER_DEPOT_NORTH);
			// Bit 0 of the part tells its end and bit 1 the axis: part 0 leaves to the north-east,
			// part 3 to the south-east.
			bool axis_y = (part & 2) != 0, south = (part & 1) != 0;
			DiagDirection d = axis_y ? (south ? DIAGDIR_SOUTHEAST : DIAGDIR_NORTHWEST) : (south ? DIAGDIR_SOUTHWEST : DIAGDIR_NORTHEAST);
			return DiagdirToDiagTrackdir(d);
		}
		return TrackDirectionToTrackdir((Track)LowestSetBitIndex(v->u.ship.ship_track), (Direction8)(v->facing & 7));
	default:
		return 0xFF;
	}
}

/* ------------------------------------------------------------------------------------------------
 * The tick loop
 * ---------------------------------------------------------------------------------------------- */

using VehicleTickProc = void(Vehicle *v);
// Indexed by type minus VEH_Train, so the order must follow the type constants; _veh_descs further
// down has the same order.
static VehicleTickProc *const _vehicle_tick_by_type[6] = {TickTrain,    RoadVehTick,       ShipTick,
                                                          AircraftTick, EffectVehicleTick, TickCalamityVehicle};

/** Whether the vehicle makes engine sounds: the moving heads of each kind. */
static bool MakesEngineSounds(const Vehicle *v)
{
	switch (v->type) {
	case VEH_Train:
		return !(v->subtype & TRAIN_SUB_WAGON);
	case VEH_Road:
	case VEH_Ship:
		return true;
	case VEH_Aircraft:
		return v->subtype == 0;
	default:
		return false;
	}
}

// Ticks the vehicles in pool order, then handles those that reached a depot. Replacement waits for
// the end because it works on whole vehicles, which must not happen while the loop stands on one
// of them.
void RunVehicleTicks()
{
	_depot_arrival_list = nullptr;

	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == 0) continue;
		assert(v->type >= VEH_Train && v->type <= VEH_Calamity);
		_vehicle_tick_by_type[v->type - VEH_Train](v);

		/* The tick may have removed the vehicle (a wreck cleared, an effect ended). */
		if (v->type == 0 || !MakesEngineSounds(v)) continue;
		// The counter's low byte falls below the speed when it has just passed a multiple of 256.
		// At speed 100 a counter of 200 becomes 300, whose low byte is 44, and the sound callback
		// runs. Above speed 255 it runs in each tick, and at 0 never.
		uint32 step = v->speed;
		if (v->facing & 1) step = step * 3 / 4;
		v->step_sound_counter += step;
		if ((v->step_sound_counter & 0xFF) < v->speed) RunVehicleSoundCallback(v, 4);
		// Every sixteenth tick there is a callback of another kind, 7 when moving and 8 when
		// standing.
		if ((v->tick_count & 15) == 0) RunVehicleSoundCallback(v, v->speed != 0 ? 7 : 8);
	}

	while (_depot_arrival_list != nullptr) {
		Vehicle *v = _depot_arrival_list;
		// The vehicle is taken off the list before it is handled, and its link is cleared so that
		// it can be listed again later.
		_depot_arrival_list = v->depot_arrival_next;
		v->depot_arrival_next = nullptr;
		// A vehicle may have been removed since it was listed.
		if (v->type == 0) continue;
		MaybeReplaceVehicle(v, false, true);
	}
}

/* ------------------------------------------------------------------------------------------------
 * Steps road vehicles and ships share
 * ---------------------------------------------------------------------------------------------- */

void AgeVehicleCargo(Vehicle *v)
{
	// The countdown is global, so the vehicles' cargo ages in the same tick, and the age stops at
	// 255. The tick counter below may wrap, since the code here only looks at its low bits.
	if (_cargo_age_countdown == 0 && v->cargo_age < 255) v->cargo_age++;
	v->tick_count++;
}

// Returns true while the vehicle has to stand still. Above 2 the state counts down to the failure,
// 2 is the moment of failing, 1 the wait by the road, and 0 means working. A state of 63 takes 61
// calls to reach 2, and the next call stops the vehicle.
bool HandleVehicleBreakdown(Vehicle *v, uint breakdown_sound)
{
	if (v->breakdown_state == 1 || v->breakdown_state == 2) {
		if (v->breakdown_state == 2) {
			v->breakdown_state = 1;
			if (v->breakdowns_since_service < 255) v->breakdowns_since_service++;
			v->speed = 0;
			MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
			MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);
			// The engine's own sound set may supply the noise; the given sound is the fallback.
			if (!RunVehicleSoundCallback(v, 3)) PlaySoundAtVehicle(breakdown_sound, v);
			if ((v->vehstatus & VS_INVISIBLE) == 0) {
				Vehicle *smoke = SpawnEffectVehicleNear(v, 4, 4, 5, 6);
				// Twice the wait, because the wait only falls on even ticks.
				if (smoke != nullptr) smoke->u.effect.animation_state = (uint16)(v->breakdown_wait * 2);
			}
		}
		if ((v->tick_count & 1) == 0) {
			// RollVehicleBreakdown sets the wait to 128 or more, so it passes 1 on its way down
			// and the vehicle starts again there. A start from 0 would wrap to 255.
			if (v->breakdown_wait-- == 1) {
				v->breakdown_state = 0;
				MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
			}
		}
		return true;
	}
	if (v->breakdown_state > 2) v->breakdown_state--;
	return false;
}

// Sets the speed, capped by the top speed, and returns whether the vehicle takes a step in this
// tick.
bool AdvanceVehicleSpeed(Vehicle *v, uint wanted)
{
	uint spd = std::min<uint>(wanted, v->top_speed);
	if (spd != v->speed) {
		v->speed = (uint16)spd;
		if (_patch_settings.vehicle_speed) MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
	}
	/* A diagonal movement covers more ground per step. */
	uint allowance = (v->facing & 1) ? spd : spd * 3 / 4;
	if (allowance == 0) return false;
	// An allowance of 255 becomes 0 in a byte and means a step in each tick.
	uint8 b = (uint8)(allowance + 1);
	if (b == 0) return true;
	uint8 old = v->step_progress;
	// The byte is meant to wrap, and a wrap is a step. With b = 101 a progress of 10 becomes 165,
	// which is greater, so the vehicle moves; then 165 becomes 64 and it waits. On average that is
	// b steps in 256 ticks.
	v->step_progress = (uint8)(old - b);
	return v->step_progress > old;
}

/* ------------------------------------------------------------------------------------------------
 * Upkeep
 * ---------------------------------------------------------------------------------------------- */

static constexpr uint8 _breakdown_thresholds[64] = {
    3,  3,  3,  3,  3,  3,  3,  3,   4,   4,   5,   5,   6,   6,   7,   7,   8,   8,   9,   9,   10, 10,
    11, 11, 12, 13, 13, 13, 13, 14,  15,  16,  17,  19,  21,  25,  28,  31,  34,  37,  40,  44,  48, 52,
    56, 60, 64, 68, 72, 80, 90, 100, 110, 120, 130, 140, 150, 170, 190, 210, 230, 250, 250, 250,
};

/** The name of each real vehicle kind, the first parameter of its news. */
static constexpr uint16 _vehicle_type_names[4] = {STR_01C2_TRAIN, STR_01BF_ROAD_VEHICLE, STR_01C1_SHIP, STR_01C0_AIRCRAFT};
static constexpr uint32 NEWS_VEHICLE_ADVICE = 0x50A00;

// Lowers the reliability and may start a breakdown. Reliability falls for stopped vehicles too,
// but the odds only build up while the vehicle runs faster than 4 and no breakdown is under way.
void RollVehicleBreakdown(Vehicle *v)
{
	uint16 before = v->reliability;
	// Computed in signed numbers so that a decay larger than what is left ends at 0 and does not
	// wrap.
	v->reliability = (uint16)std::max<int32>((int32)v->reliability - v->reliability_decay, 0);
	if ((before >> 8) != (v->reliability >> 8)) MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);

	if (v->breakdown_state != 0 || (v->vehstatus & VS_STOPPED) || v->speed <= 4 || _play_mode == PM_TITLE) return;

	uint32 r = NextGameRandom();
	// One random number serves three purposes: the low half raises the odds, by 26 in about 4% of
	// the draws and else by 1, and higher bits give the delay and the wait below. It is drawn even
	// with breakdowns turned off.
	v->breakdown_odds = (uint8)std::min<uint>(v->breakdown_odds + ((r & 0xFFFF) <= 0xA3D ? 26 : 1), 255);

	if (_opt.diff.vehicle_breakdowns == 0) return;
	uint32 rel = v->reliability;
	// 0x6666 is 40% of the full range. A ship under reduced breakdowns gets it twice, hence the
	// cap before the table is read.
	if (v->type == VEH_Ship) rel += 0x6666;
	if (_opt.diff.vehicle_breakdowns == 1) rel += 0x6666;
	rel = std::min<uint32>(rel, 0xFFFF);

	// The lower the reliability, the sooner the odds suffice. At 0x8000 the entry is 32 and the
	// threshold 17; with reduced breakdowns 58982 >> 10 is entry 57 and the threshold 170.
	if (_breakdown_thresholds[rel >> 10] <= v->breakdown_odds) {
		v->breakdown_odds = 0;
		// The delay is 63 to 126, well above the states 2 and 1 that HandleVehicleBreakdown treats
		// specially.
		v->breakdown_state = (uint8)(63 + ((r >> 16) & 63));
		v->breakdown_wait = (uint8)(0x80 | ((r >> 24) & 0x7F));
	}
}

bool VehicleWantsService(const Vehicle *v)
{
	if (v->vehstatus & VS_CRASHED) return false;
	if (_patch_settings.no_servicing_if_no_breakdowns && _opt.diff.vehicle_breakdowns == 0) {
		/* Without breakdowns a vehicle only goes to a depot to be replaced. */
		return IsValidPlayer(v->owner) && GetReplacementEngine(GetPlayer(v->owner)->renew_list, v->engine) != INVALID_ENGINE;
	}
	if (_patch_settings.servint_ispercent) {
		// In percent mode the period is the loss allowed from the engine's own level: with a level
		// of 40000 and a period of 30, service is due below 28000.
		uint engine_rel = v->engine < NUM_ENGINES ? _engines[v->engine].reliability_level : 0;
		return v->reliability < engine_rel * (100 - v->service_period) / 100;
	}
	// The comparison is strict. Serviced on day 100 with a period of 150, the vehicle is due from
	// day 251.
	return v->last_service_date + v->service_period < _today;
}

// Brings reliability back to what the engine model offers today, not to what it was when the
// vehicle was bought. VehicleEnterDepot calls this on each visit, whatever the reason for it.
void RecordVehicleService(Vehicle *v)
{
	v->last_service_date = _today;
	v->breakdowns_since_service = 0;
	if (v->engine < NUM_ENGINES) v->reliability = _engines[v->engine].reliability_level;
	MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);
}

static void AnnounceVehicleAgeing(const Vehicle *v, uint16 string)
{
	// Only the local player's own vehicles are announced, and not when automatic renewal is on.
	// The owner is checked before GetPlayer is asked for it.
	if (v->owner != _interactive_player || !IsValidPlayer(v->owner) || GetPlayer(v->owner)->renew_enabled) return;
	if (v->type < VEH_Train || v->type > VEH_Aircraft) return;
	SetDParam(0, _vehicle_type_names[v->type - VEH_Train]);
	SetDParam(1, v->unit_number);
	AddNewsItem(string, NEWS_VEHICLE_ADVICE, v->index, 0);
}

void AdvanceVehicleAge(Vehicle *v)
{
	if (v->age < 65535) v->age++;

	// Negative until the planned lifespan is reached; the steps of 366 days stand for years.
	int32 d = v->age - v->lifespan_days;
	// The loss of reliability doubles at the end of the lifespan and after each of the four
	// following years. A decay of 20 thus ends at 640. The fifth year, 1830 days, brings a last
	// message but no doubling.
	if (v->age == v->lifespan_days || d == 366 || d == 732 || d == 1098 || d == 1464) v->reliability_decay <<= 1;
	MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);

	if (d == -366) {
		AnnounceVehicleAgeing(v, STR_01C3_IS_GETTING_OLD);
	} else if (d == 0) {
		AnnounceVehicleAgeing(v, STR_01C4_IS_VERY_OLD);
	} else if (d == 366 || d == 732 || d == 1098 || d == 1464 || d == 1830) {
		AnnounceVehicleAgeing(v, STR_01C5_IS_VERY_OLD_AND);
	}
}

void DepreciateVehicle(Vehicle *v)
{
	// A loss of 1/256, rounded down: 100000 drops by 390 to 99610. Below 256 the value no longer
	// changes.
	v->value -= v->value >> 8;
	MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);
}

// The cost is in 1/256 of a currency unit. A cost of 700 takes 2 from the vehicle's profit, while
// the player is charged with the fraction included.
void ChargeDailyRunningCost(Vehicle *v, int32 cost, uint8 expense, uint8 list_class)
{
	v->year_profit -= cost >> 8;
	// The category is global state that must be set before the charge is made.
	_expense_category = expense;
	ChargePlayerInFractions(v->owner, cost);
	MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);
	MarkWindowClassDirty(list_class);
}

// Overrides the current order with a one-off trip. Neither the listed nor the stop flag is set, so
// VehicleEnterDepot will not advance the order position or keep the vehicle there.
void SendVehicleForService(Vehicle *v, uint16 depot, TileIndex depot_tile)
{
	v->current_order.type = OT_TO_DEPOT;
	v->current_order.flags = OFLAG_NON_STOP;
	v->current_order.destination = depot;
	v->target_tile = depot_tile;
	MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
}

// The order position stays as it is, so giving up the trip skips no order in the list.
void CancelDepotTrip(Vehicle *v)
{
	v->current_order.type = OT_VOID;
	v->current_order.flags = 0;
	MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
}

void RollOverVehicleProfit(Vehicle *v)
{
	v->prior_year_profit = v->year_profit;
	v->year_profit = 0;
	MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);
}

void AnnounceFirstArrival(const Vehicle *v, Station *st, uint16 seen_bit, uint16 news)
{
	// Each vehicle kind has its own bit in the station, which makes the news appear once per kind
	// and station.
	if (st == nullptr || (st->vehicle_kinds_seen & seen_bit) != 0) return;
	st->vehicle_kinds_seen |= seen_bit;
	SetDParam(0, st->index);
	/* Medium window with a view that follows the vehicle; a rival's vehicle under the other arrival topic. */
	AddNewsItem(news, v->owner == _interactive_player ? 0x0A02 : 0x10A02, v->index, 0);
}

// Appends the vehicle for the replacement pass after the tick loop. Call it before
// VehicleEnterDepot, which clears the order tested here and withdraws the restart if a refit
// fails. The vehicle must not be on the list yet, because clearing its link would cut off those
// behind it.
void AddToDepotArrivalList(Vehicle *v)
{
	const Order &o = v->current_order;
	// Only a one-off trip with orders to stop leaves the vehicle in the depot for good.
	if (o.type == OT_TO_DEPOT && (o.flags & OFLAG_STOP_IN_DEPOT) && !(o.flags & OFLAG_LISTED_DEPOT)) {
		v->restart_after_depot = 0;
	} else {
		/* Stopped only for the replacement pass, which starts it again. */
		v->vehstatus |= VS_STOPPED;
		v->restart_after_depot = 1;
	}
	v->depot_arrival_next = nullptr;
	// Appending at the end keeps the order of arrival for the replacement pass. The pointer to a
	// link makes the empty list no special case.
	Vehicle **link = &_depot_arrival_list;
	while (*link != nullptr)
		link = &(*link)->depot_arrival_next;
	*link = v;
}

/** The refit command of each real vehicle kind. */
static constexpr uint8 _refit_command_by_type[4] = {CMD_CHANGE_TRAIN_CARGO, CMD_CHANGE_ROAD_VEH_CARGO, CMD_CHANGE_SHIP_CARGO,
                                                    CMD_CHANGE_AIRCRAFT_CARGO};
static constexpr uint16 _waiting_in_depot_news[4] = {STR_881F_TRAIN_IS_WAITING_IN, STR_9012_ROAD_VEHICLE_IS_WAITING,
                                                     STR_981E_SHIP_IS_WAITING_IN, STR_A018_AIRCRAFT_IS_WAITING_IN};

// Hides, stops and services a vehicle that has just gone in, then carries out what its depot order
// asked for: refit, next order, or staying there.
void VehicleEnterDepot(Vehicle *v)
{
	assert(v->type >= VEH_Train && v->type <= VEH_Aircraft);
	switch (v->type) {
	case VEH_Train:
		MarkWindowClassDirty(WCLS_TRAIN_LIST);
		// Whichever part arrives, the rest of the work is done on the head, which holds the orders
		// and the status.
		v = GetFirstVehicleInChain(v);
		RecomputeSignalSegment(v->tile, GetRailDepotDirection(v->tile));
		v->load_wait = 0;
		break;
	case VEH_Road:
		MarkWindowClassDirty(WCLS_ROADVEH_LIST);
		v->u.road.drive_state = RVSB_IN_DEPOT;
		break;
	case VEH_Ship:
		/* A ship needs nothing more than to be inside. */
		MarkWindowClassDirty(WCLS_SHIP_LIST);
		v->u.ship.ship_track = SHIP_IN_DEPOT;
		break;
	case VEH_Aircraft:
		MarkWindowClassDirty(WCLS_AIRCRAFT_LIST);
		HideAircraftInHangar(v);
		break;
	default:
		break;
	}
	if (v->type != VEH_Train) RefreshWindowDataByKey(WCLS_DEPOT, v->tile);
	MarkWindowDirtyByKey(WCLS_DEPOT, v->tile);

	v->vehstatus |= VS_INVISIBLE;
	v->speed = 0;
	RecordVehicleService(v);

	FireVehicleTrigger(v, 2);

	// A vehicle that came without a depot order has been serviced by now and is free to go on.
	if (v->current_order.type != OT_TO_DEPOT) return;
	MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
	// A copy, since the order is cleared before its refit fields and flags are used.
	Order t = v->current_order;
	v->current_order.type = OT_VOID;
	v->current_order.flags = 0;

	const uint kind = v->type - VEH_Train;
	// A cargo number of NUM_CARGO or above means that no refit was asked for. Cargo and variant
	// are packed into one parameter: cargo 3 with variant 2 is 0x203.
	if (t.refit_cargo < NUM_CARGO) {
		/* The refit is the owner's, whoever is acting now. */
		Owner saved = _acting_player;
		_acting_player = v->owner;
		CommandResult cost =
		    ExecuteCommand(v->tile, v->index, t.refit_cargo | t.refit_variant << 8, CMDF_EXECUTE, _refit_command_by_type[kind]);
		_acting_player = saved;
		if (CommandFailed(cost)) {
			// After a failed refit the vehicle is not started again by the replacement pass, so
			// the owner can look into it.
			v->restart_after_depot = 0;
			if (v->owner == _interactive_player) {
				SetDParam(0, _vehicle_type_names[kind]);
				SetDParam(1, v->unit_number);
				AddNewsItem(STR_B098_COULD_NOT_BE_REFITTED, NEWS_VEHICLE_ADVICE, v->index, 0);
			}
		} else if (cost != 0 && v->owner == _interactive_player) {
			ShowFloatingCostText(cost, v->x_pos, v->y_pos, v->z_level);
		}
	}

	// A visit from the order list takes precedence over the stop flag: the vehicle moves on to its
	// next order and is not held here.
	if (t.flags & OFLAG_LISTED_DEPOT) {
		if (v->type == VEH_Train) v->u.rail.days_since_progress = 0;
		v->order_position++;
	} else if (t.flags & OFLAG_STOP_IN_DEPOT) {
		v->vehstatus |= VS_STOPPED;
		if (v->owner == _interactive_player) {
			SetDParam(0, v->unit_number);
			AddNewsItem(_waiting_in_depot_news[kind], NEWS_VEHICLE_ADVICE, v->index, 0);
		}
	}
}

/** The station graphics of the hangar tiles. */
static bool IsHangarGraphics(uint8 gfx)
{
	return gfx == 32 || gfx == 65 || gfx == 86 || gfx == 129 || gfx == 130 || gfx == 131;
}

bool IsVehicleInDepot(const Vehicle *v)
{
	switch (v->type) {
	case VEH_Train:
		// The count is negative when the train is not entirely in a depot, and 0 still means yes.
		return CountTrainPartsInDepot(v) >= 0;
	case VEH_Road:
		return v->u.road.drive_state == RVSB_IN_DEPOT;
	case VEH_Ship:
		return v->u.ship.ship_track == SHIP_IN_DEPOT;
	case VEH_Aircraft:
		// The tile type is tested before m5, because that byte means something else on other
		// tiles.
		return (v->vehstatus & VS_INVISIBLE) && IsTileType(v->tile, MP_STATION) && IsHangarGraphics(_m[v->tile].m5);
	default:
		return false;
	}
}

/* ------------------------------------------------------------------------------------------------
 * After loading
 * ---------------------------------------------------------------------------------------------- */

/** The image of a vehicle for its facing, by its kind. */
static void RefreshVehicleImage(Vehicle *v)
{
	switch (v->type) {
	case VEH_Train:
		v->image = GetTrainSpriteForDirection(v, v->facing);
		break;
	case VEH_Road:
		v->image = RoadVehImageForFacing(v, v->facing);
		break;
	case VEH_Ship:
		v->image = ShipImageForFacing(v, v->facing);
		break;
	case VEH_Aircraft:
		// The remaining aircraft records are left alone here, and their picture comes from the
		// record in front of them.
		if (v->subtype == 0 || v->subtype == 2) {
			v->image = AircraftImageForFacing(v, v->facing);
			/* The shadow shows the same picture. */
			if (v->next != nullptr) v->next->image = v->image;
		}
		break;
	default:
		break;
	}
}

// Rebuilds what is not taken from the file: cached heads, train figures, images, boxes and the
// position hash. It runs in separate passes, because each one relies on the one before being done
// for the whole pool.
void FixVehiclesAfterLoad()
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == 0) continue;
		v->chain_head = nullptr;
		if (v->type == VEH_Train) v->u.rail.consist_engine = 0xFFFF;
	}
	// TrainConsistChanged runs on heads alone. Stale caches are gone from every part by now, also
	// from those at higher indices.
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == VEH_Train && IsTrainChainHead(v)) TrainConsistChanged(v);
	}
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == 0) continue;
		RefreshVehicleImage(v);
		v->box_left = INVALID_COORD;
		v->pos_hash_link = INVALID_VEHICLE;
	}
	_vehicle_pos_hash.fill(INVALID_VEHICLE);
	// Boxes depend on images, and an aircraft's shadow gets its image from another record that may
	// come later in the pool. So this waits until the images are finished.
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type != 0) RefreshVehicleScreenBox(v);
	}
}

// Adds to the players' counts without clearing them, so they must be zero before the call and it
// must run once per load.
void CountEnginesAfterLoad()
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type == 0 || !IsCountedInEngineTotals(v) || !IsValidPlayer(v->owner) || v->engine >= NUM_ENGINE_COUNTS) continue;
		GetPlayer(v->owner)->engine_counts[v->engine]++;
	}
}

/* ------------------------------------------------------------------------------------------------
 * Cargo ageing
 * ---------------------------------------------------------------------------------------------- */

uint8 _cargo_age_countdown;
void TickCargoAgeCountdown()
{
	// The value runs from 184 down to 0 and starts over, so cargo ages once in 185 ticks. A reset
	// to 1 makes the first tick after it an ageing one.
	_cargo_age_countdown = _cargo_age_countdown == 0 ? 184 : _cargo_age_countdown - 1;
}
void ResetCargoAgeCountdown()
{
	_cargo_age_countdown = 1;
}

/* ------------------------------------------------------------------------------------------------
 * The VEHS chunk
 * ---------------------------------------------------------------------------------------------- */

/** The fields every real vehicle kind saves, between its kind byte and its own fields. */
extern const SlFieldDesc _common_veh_desc[];
// The order of the entries is the order of bytes in the file, so entries must not be moved. Where
// a field changed its size, two entries with adjoining version ranges share it: unit_number is one
// byte up to version 7 and two from version 8.
const SlFieldDesc _common_veh_desc[] = {
    SLE_VAR(Vehicle, subtype, SLE_UINT8),
    SLE_REF(Vehicle, next, SLREF_VEHICLE_V4),
    SLE_VAR(Vehicle, name_string, SLE_STRINGID),
    SLE_CONDVAR(Vehicle, unit_number, SLE_FILE_U8 | SLE_VAR_U16, 0, 7),
    SLE_CONDVAR(Vehicle, unit_number, SLE_UINT16, 8, SL_MAX_VERSION),
    SLE_VAR(Vehicle, owner, SLE_UINT8),
    SLE_CONDVAR(Vehicle, tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Vehicle, tile, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, target_tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Vehicle, target_tile, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, x_pos, SLE_FILE_U16 | SLE_VAR_I32, 0, 5),
    SLE_CONDVAR(Vehicle, x_pos, SLE_FILE_U32 | SLE_VAR_I32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, y_pos, SLE_FILE_U16 | SLE_VAR_I32, 0, 5),
    SLE_CONDVAR(Vehicle, y_pos, SLE_FILE_U32 | SLE_VAR_I32, 6, SL_MAX_VERSION),
    SLE_VAR(Vehicle, z_level, SLE_UINT8),
    SLE_VAR(Vehicle, facing, SLE_UINT8),
    SLE_VAR(Vehicle, image, SLE_UINT16),
    SLE_VAR(Vehicle, image_base, SLE_UINT8),
    SLE_VAR(Vehicle, extent_x, SLE_UINT8),
    SLE_VAR(Vehicle, extent_y, SLE_UINT8),
    SLE_VAR(Vehicle, extent_z, SLE_UINT8),
    SLE_VAR(Vehicle, offset_x, SLE_INT8),
    SLE_VAR(Vehicle, offset_y, SLE_INT8),
    SLE_VAR(Vehicle, engine, SLE_UINT16),
    SLE_VAR(Vehicle, top_speed, SLE_UINT16),
    SLE_VAR(Vehicle, speed, SLE_UINT16),
    SLE_VAR(Vehicle, speed_fraction, SLE_UINT8),
    SLE_VAR(Vehicle, accel, SLE_UINT8),
    SLE_VAR(Vehicle, step_progress, SLE_UINT8),
    SLE_VAR(Vehicle, vehstatus, SLE_UINT8),
    SLE_CONDVAR(Vehicle, last_station, SLE_FILE_U8 | SLE_VAR_U16, 0, 4),
    SLE_CONDVAR(Vehicle, last_station, SLE_UINT16, 5, SL_MAX_VERSION),
    SLE_VAR(Vehicle, cargo_type, SLE_UINT8),
    SLE_CONDVAR(Vehicle, cargo_variant, SLE_UINT8, 35, SL_MAX_VERSION),
    SLE_VAR(Vehicle, cargo_age, SLE_UINT8),
    SLE_CONDVAR(Vehicle, cargo_origin, SLE_FILE_U8 | SLE_VAR_U16, 0, 6),
    SLE_CONDVAR(Vehicle, cargo_origin, SLE_UINT16, 7, SL_MAX_VERSION),
    SLE_VAR(Vehicle, capacity, SLE_UINT16),
    SLE_VAR(Vehicle, load, SLE_UINT16),
    SLE_VAR(Vehicle, day_count, SLE_UINT8),
    SLE_VAR(Vehicle, tick_count, SLE_UINT8),
    SLE_VAR(Vehicle, order_position, SLE_UINT8),
    SLE_VAR(Vehicle, order_count, SLE_UINT8),
    /* Before version 5 the type and flags shared one byte; the loader splits it. */
    SLE_CONDVAR(Vehicle, current_order.type, SLE_UINT8, 0, 4),
    SLE_CONDVAR(Vehicle, current_order.destination, SLE_FILE_U8 | SLE_VAR_U16, 0, 4),
    SLE_CONDVAR(Vehicle, current_order.type, SLE_UINT8, 5, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, current_order.flags, SLE_UINT8, 5, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, current_order.destination, SLE_UINT16, 5, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, current_order.refit_cargo, SLE_UINT8, 36, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, current_order.refit_variant, SLE_UINT8, 36, SL_MAX_VERSION),
    SLE_REF(Vehicle, orders, SLREF_ORDER),
    SLE_CONDVAR(Vehicle, age, SLE_FILE_U16 | SLE_VAR_I32, 0, 30),
    SLE_CONDVAR(Vehicle, age, SLE_INT32, 31, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, lifespan_days, SLE_FILE_U16 | SLE_VAR_I32, 0, 30),
    SLE_CONDVAR(Vehicle, lifespan_days, SLE_INT32, 31, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, last_service_date, SLE_FILE_U16 | SLE_VAR_I32, 0, 30),
    SLE_CONDVAR(Vehicle, last_service_date, SLE_INT32, 31, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, service_period, SLE_FILE_U16 | SLE_VAR_I32, 0, 30),
    SLE_CONDVAR(Vehicle, service_period, SLE_INT32, 31, SL_MAX_VERSION),
    SLE_VAR(Vehicle, reliability, SLE_UINT16),
    SLE_VAR(Vehicle, reliability_decay, SLE_UINT16),
    SLE_VAR(Vehicle, breakdown_state, SLE_UINT8),
    SLE_VAR(Vehicle, breakdown_wait, SLE_UINT8),
    SLE_VAR(Vehicle, breakdowns_since_service, SLE_UINT8),
    SLE_VAR(Vehicle, breakdown_odds, SLE_UINT8),
    SLE_CONDVAR(Vehicle, year_built, SLE_FILE_U8 | SLE_VAR_I32, 0, 30),
    SLE_CONDVAR(Vehicle, year_built, SLE_INT32, 31, SL_MAX_VERSION),
    SLE_VAR(Vehicle, load_wait, SLE_UINT16),
    SLE_CONDVAR(Vehicle, loading_flags, SLE_UINT8, 40, SL_MAX_VERSION),
    SLE_VAR(Vehicle, year_profit, SLE_INT32),
    SLE_VAR(Vehicle, prior_year_profit, SLE_INT32),
    SLE_VAR(Vehicle, value, SLE_UINT32),
    SLE_VAR(Vehicle, rand_bits, SLE_UINT8),
    SLE_VAR(Vehicle, pending_triggers, SLE_UINT8),
    SLE_REF(Vehicle, shared_next, SLREF_VEHICLE),
    SLE_REF(Vehicle, shared_prev, SLREF_VEHICLE),
    SLE_CONDNULL(10, 2, SL_MAX_VERSION),
    SLE_END(),
};

// The first entry writes the kind byte when saving. The loader reads that byte itself to choose
// the table and starts at the second entry. SLE_INCLUDE(0) brings in the common fields at this
// point.
static const SlFieldDesc _train_desc[] = {
    SLE_WRITEBYTE(Vehicle, type, VEH_Train, 0),
    SLE_INCLUDE(0),
    SLE_VAR(Vehicle, u.rail.crash_ticks, SLE_UINT16),
    SLE_VAR(Vehicle, u.rail.signal_override_ticks, SLE_UINT8),
    SLE_VAR(Vehicle, u.rail.railtype, SLE_UINT8),
    SLE_VAR(Vehicle, u.rail.track, SLE_UINT8),
    SLE_CONDVAR(Vehicle, u.rail.rail_flags, SLE_UINT8, 2, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, u.rail.days_since_progress, SLE_UINT16, 2, SL_MAX_VERSION),
    SLE_CONDNULL(2, 2, 19),
    SLE_CONDNULL(11, 2, SL_MAX_VERSION),
    SLE_END(),
};

static const SlFieldDesc _roadveh_desc[] = {
    SLE_WRITEBYTE(Vehicle, type, VEH_Road, 1),
    SLE_INCLUDE(0),
    SLE_VAR(Vehicle, u.road.drive_state, SLE_UINT8),
    SLE_VAR(Vehicle, u.road.path_step, SLE_UINT8),
    SLE_VAR(Vehicle, u.road.blocked_ticks, SLE_UINT16),
    SLE_VAR(Vehicle, u.road.passing_lane, SLE_UINT8),
    SLE_VAR(Vehicle, u.road.passing_ticks, SLE_UINT8),
    SLE_VAR(Vehicle, u.road.crash_ticks, SLE_UINT16),
    SLE_VAR(Vehicle, u.road.u_turn_ticks, SLE_UINT8),
    SLE_CONDREF(Vehicle, u.road.stop_slot, SLREF_ROAD_STOP, 6, SL_MAX_VERSION),
    SLE_CONDNULL(1, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, u.road.slot_days, SLE_UINT8, 6, SL_MAX_VERSION),
    SLE_CONDNULL(16, 2, SL_MAX_VERSION),
    SLE_END(),
};

static const SlFieldDesc _ship_desc[] = {
    SLE_WRITEBYTE(Vehicle, type, VEH_Ship, 2), SLE_INCLUDE(0), SLE_VAR(Vehicle, u.ship.ship_track, SLE_UINT8),
    SLE_CONDNULL(16, 2, SL_MAX_VERSION),       SLE_END(),
};

static const SlFieldDesc _aircraft_desc[] = {
    SLE_WRITEBYTE(Vehicle, type, VEH_Aircraft, 3),
    SLE_INCLUDE(0),
    SLE_VAR(Vehicle, u.air.crash_ticks, SLE_UINT16),
    SLE_VAR(Vehicle, u.air.pos, SLE_UINT8),
    SLE_CONDVAR(Vehicle, u.air.target_station, SLE_FILE_U8 | SLE_VAR_U16, 0, 4),
    SLE_CONDVAR(Vehicle, u.air.target_station, SLE_UINT16, 5, SL_MAX_VERSION),
    SLE_VAR(Vehicle, u.air.state, SLE_UINT8),
    SLE_CONDVAR(Vehicle, u.air.last_pos, SLE_UINT8, 2, SL_MAX_VERSION),
    SLE_CONDNULL(15, 2, SL_MAX_VERSION),
    SLE_END(),
};

// Effects do without the common fields, so owner, engine and orders are absent from their records.
// Old positions are read as signed 16-bit numbers here, unlike the unsigned ones of real vehicles.
static const SlFieldDesc _effect_desc[] = {
    SLE_WRITEBYTE(Vehicle, type, VEH_Effect, 4),
    SLE_VAR(Vehicle, subtype, SLE_UINT8),
    SLE_CONDVAR(Vehicle, tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Vehicle, tile, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, x_pos, SLE_FILE_I16 | SLE_VAR_I32, 0, 5),
    SLE_CONDVAR(Vehicle, x_pos, SLE_INT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, y_pos, SLE_FILE_I16 | SLE_VAR_I32, 0, 5),
    SLE_CONDVAR(Vehicle, y_pos, SLE_INT32, 6, SL_MAX_VERSION),
    SLE_VAR(Vehicle, z_level, SLE_UINT8),
    SLE_VAR(Vehicle, image, SLE_UINT16),
    SLE_VAR(Vehicle, extent_x, SLE_UINT8),
    SLE_VAR(Vehicle, extent_y, SLE_UINT8),
    SLE_VAR(Vehicle, extent_z, SLE_UINT8),
    SLE_VAR(Vehicle, offset_x, SLE_INT8),
    SLE_VAR(Vehicle, offset_y, SLE_INT8),
    SLE_VAR(Vehicle, step_progress, SLE_UINT8),
    SLE_VAR(Vehicle, vehstatus, SLE_UINT8),
    SLE_VAR(Vehicle, u.effect.animation_state, SLE_UINT16),
    SLE_VAR(Vehicle, u.effect.animation_substate, SLE_UINT8),
    SLE_CONDNULL(16, 2, SL_MAX_VERSION),
    SLE_END(),
};

// Disasters list their own fields too. Of the order only the destination is stored, so the
// splitting of old order bytes in LoadVehicleChunk must leave them out.
static const SlFieldDesc _calamity_desc[] = {
    SLE_WRITEBYTE(Vehicle, type, VEH_Calamity, 5),
    SLE_REF(Vehicle, next, SLREF_VEHICLE_V4),
    SLE_VAR(Vehicle, subtype, SLE_UINT8),
    SLE_CONDVAR(Vehicle, tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Vehicle, tile, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, target_tile, SLE_FILE_U16 | SLE_VAR_U32, 0, 5),
    SLE_CONDVAR(Vehicle, target_tile, SLE_UINT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, x_pos, SLE_FILE_I16 | SLE_VAR_I32, 0, 5),
    SLE_CONDVAR(Vehicle, x_pos, SLE_INT32, 6, SL_MAX_VERSION),
    SLE_CONDVAR(Vehicle, y_pos, SLE_FILE_I16 | SLE_VAR_I32, 0, 5),
    SLE_CONDVAR(Vehicle, y_pos, SLE_INT32, 6, SL_MAX_VERSION),
    SLE_VAR(Vehicle, z_level, SLE_UINT8),
    SLE_VAR(Vehicle, facing, SLE_UINT8),
    SLE_VAR(Vehicle, offset_x, SLE_INT8),
    SLE_VAR(Vehicle, offset_y, SLE_INT8),
    SLE_VAR(Vehicle, extent_x, SLE_UINT8),
    SLE_VAR(Vehicle, extent_y, SLE_UINT8),
    SLE_VAR(Vehicle, extent_z, SLE_UINT8),
    SLE_VAR(Vehicle, owner, SLE_UINT8),
    SLE_VAR(Vehicle, vehstatus, SLE_UINT8),
    SLE_CONDVAR(Vehicle, current_order.destination, SLE_FILE_U8 | SLE_VAR_U16, 0, 4),
    SLE_CONDVAR(Vehicle, current_order.destination, SLE_UINT16, 5, SL_MAX_VERSION),
    SLE_VAR(Vehicle, image, SLE_UINT16),
    SLE_CONDVAR(Vehicle, age, SLE_FILE_U16 | SLE_VAR_I32, 0, 30),
    SLE_CONDVAR(Vehicle, age, SLE_INT32, 31, SL_MAX_VERSION),
    SLE_VAR(Vehicle, tick_count, SLE_UINT8),
    SLE_VAR(Vehicle, u.calamity.image_override, SLE_UINT16),
    SLE_VAR(Vehicle, u.calamity.working_value, SLE_UINT16),
    SLE_CONDNULL(16, 2, SL_MAX_VERSION),
    SLE_END(),
};

static const SlFieldDesc *const _veh_descs[6] = {_train_desc, _roadveh_desc, _ship_desc, _aircraft_desc, _effect_desc, _calamity_desc};

static void SaveVehicleChunk()
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == 0) continue;
		// The element number is the pool index, which other records use to refer to this one. Free
		// records leave gaps in the numbering, so the chunk is a sparse array.
		SlStartElement(i);
		SlObjectFields(v, _veh_descs[v->type - VEH_Train]);
	}
}

/** Whether the engine slot belongs to the vehicle kind. */
static bool IsEngineOfKind(uint engine, uint8 type)
{
	return engine < NUM_ENGINES && GetEngineSlotType(engine) == type;
}

/** The train `track` values a part can have: one piece, in a wormhole or in a depot. */
static bool IsValidTrainTrack(uint8 track)
{
	// A value with one bit set shares no bit with itself minus 1: 8 & 7 is 0, but 12 & 11 is 8.
	// Zero would pass that test and is excluded separately.
	return track == TRACK_IN_DEPOT || track == TRACK_IN_WORMHOLE || (track != 0 && track <= 0x20 && (track & (track - 1)) == 0);
}

/** The checks a loaded vehicle must pass before any code relies on it, for savegames and old-format games alike. */
const char *CheckLoadedVehicles()
{
	// The result is an error text or null, and nothing is changed. Checks on single vehicles come
	// first and count who points to whom; the two walks after them use these counts to find loops.
	uint n = GetVehiclePoolSize();
	std::vector<uint8> predecessors(n, 0);
	for (uint i = 0; i < n; i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type == 0) continue;
		// Engine, owner and cargo matter for the four real kinds only; effects and disasters have
		// no such values to check.
		if (v->type <= VEH_Aircraft) {
			if (!IsEngineOfKind(v->engine, v->type)) return "Invalid vehicle: engine of another kind";
			if (!IsValidPlayer(v->owner)) return "Invalid vehicle: owned by no company";
			if (v->cargo_type >= NUM_CARGO) return "Invalid vehicle: unknown cargo";
		}
		if (v->facing > 7) return "Invalid vehicle: unknown facing";
		if (v->type == VEH_Effect && !IsValidLoadedEffect(v)) return "Invalid vehicle: unknown effect";
		if (v->type == VEH_Calamity && v->subtype > CALSUB_LARGE_ROAMER) return "Invalid vehicle: unknown disaster";
		if (v->type == VEH_Train) {
			if (v->u.rail.railtype >= 4) return "Invalid vehicle: unknown rail type";
			if (!IsValidTrainTrack(v->u.rail.track)) return "Invalid vehicle: bad track of a train part";
		}
		if (v->type == VEH_Road && !IsValidRoadDriveState(v->u.road.drive_state, v->u.road.path_step, v->u.road.passing_lane)) {
			return "Invalid vehicle: a road vehicle off its drive paths";
		}
		if (v->next != nullptr) {
			// GetVehicleForLoad hands out a record for any index the pool can hold, so a link may
			// lead to one that the file never filled.
			if (v->next->type == 0) return "Invalid vehicle: chain leads to a free record";
			if (v->next->type != v->type) return "Invalid vehicle: chain of mixed kinds";
			// The second predecessor already ends the check, so the byte can't overflow.
			if (++predecessors[v->next->index] > 1) return "Invalid vehicle: part of two chains";
		}
	}
	/* With one predecessor at most, a walk that goes on longer than the pool has records is a loop. */
	for (uint i = 0; i < n; i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type == 0 || predecessors[i] != 0) continue;
		uint steps = 0;
		for (const Vehicle *u = v; u != nullptr; u = u->next) {
			if (++steps > n) return "Invalid vehicle: chain loops";
		}
	}
	/* Every part with a predecessor must be reached from a chain start, or it sits in a closed loop. */
	uint reached = 0, in_chains = 0;
	for (uint i = 0; i < n; i++) {
		const Vehicle *v = GetVehicle(i);
		if (v->type == 0) continue;
		// In a closed loop of two parts both have a predecessor, but no walk from a start gets
		// there: in_chains is 2 and reached 0.
		if (predecessors[i] != 0) in_chains++;
		if (predecessors[i] == 0) {
			for (const Vehicle *u = v->next; u != nullptr; u = u->next)
				reached++;
		}
	}
	if (reached != in_chains) return "Invalid vehicle: chain loops";
	return nullptr;
}

static void LoadVehicleChunk()
{
	int index;
	while ((index = SlIterateArray()) != -1) {
		if (!GrowPoolToIndex(&_Vehicle_pool, (uint)index)) SlError("Vehicles: failed loading savegame: too many vehicles");
		Vehicle *v = GetVehicle((uint)index);
		uint8 kind = SlGetByte();
		// The kind comes from the file and is used as an index on the next line, so it is checked
		// first.
		if (kind > 5) SlError("Invalid vehicle: unknown kind");
		SlObjectFields(v, _veh_descs[kind] + 1);
		v->type = (uint8)(VEH_Train + kind);

		// Up to version 4 type and flags shared a byte: 0x42 is type 2 with flags 4. A station
		// number of 0xFF meant none, and after widening to two bytes it needs the present
		// constant.
		if (_sl_version <= 4 && kind <= 3) {
			if (v->last_station == 0xFF) v->last_station = INVALID_STATION_ID;
			uint8 packed = v->current_order.type;
			v->current_order.type = packed & 0x0F;
			v->current_order.flags = packed >> 4;
		}
	}

	// The check waits for the whole array, because chains may lead to records that are read later.
	if (const char *err = CheckLoadedVehicles(); err != nullptr) SlError(err);

	/* The first savegames did not link the vehicles that share an order list. */
	if (_sl_version <= 4 || (_sl_version == 5 && _sl_minor_version <= 1)) {
		uint n = GetVehiclePoolSize();
		for (uint i = 0; i < n; i++) {
			Vehicle *v = GetVehicle(i);
			if (v->type < VEH_Train || v->type > VEH_Aircraft || v->orders == nullptr) continue;
			// Each vehicle is linked to the next one in the pool with the same order list. If 3, 7
			// and 9 share one, the links are 3 to 7 and 7 to 9, so the break after the first match
			// is what keeps the list in order.
			for (uint j = i + 1; j < n; j++) {
				Vehicle *u = GetVehicle(j);
				if (u->type < VEH_Train || u->type > VEH_Aircraft || u->orders != v->orders) continue;
				v->shared_next = u;
				u->shared_prev = v;
				break;
			}
		}
	}
}

const SlChunkDesc _vehicle_chunk_handlers[] = {
    {SlChunkId("VEHS"), SaveVehicleChunk, LoadVehicleChunk, CHUNK_SPARSE_ARRAY | CHUNK_LAST},
};

uint GetVehicleIndexForSave(const void *item)
{
	return static_cast<const Vehicle *>(item)->index;
}

// A reference may name a vehicle whose element has not been read yet, so the pool grows to hold
// it. Null means that the index is beyond what the pool can take.
void *GetVehicleForLoad(uint index)
{
	if (!GrowPoolToIndex(&_Vehicle_pool, index)) return nullptr;
	return GetVehicle(index);
}

// Handles a second depot command for a vehicle already on its way to one; the caller must have
// made sure that it is. Without CMDF_EXECUTE it only reports whether the command would work. It
// costs nothing.
CommandResult ToggleOrCancelDepotOrder(Vehicle *v, uint32 flags, uint32 p2)
{
	Order &cur = v->current_order;
	const bool stops = (cur.flags & OFLAG_STOP_IN_DEPOT) != 0;
	// Bit 0 of p2 asks for service only. If the trip is already of the kind asked for, the command
	// cancels it; if it is of the other kind, the stop flag is flipped. A service trip with bit 0
	// clear therefore becomes a trip to stop.
	if (stops == ((p2 & 1) != 0)) {
		if (flags & CMDF_EXECUTE) cur.flags ^= OFLAG_STOP_IN_DEPOT;
	} else {
		// Bit 2 of p2 forbids cancelling, so only a change of the stop flag can succeed with it.
		if (p2 & 4) return CMD_RESULT_FAILED;
		if (flags & CMDF_EXECUTE) {
			/* A trip from the order list goes on with the order after it. */
			if (cur.flags & OFLAG_LISTED_DEPOT) v->order_position++;
			cur.type = OT_VOID;
			cur.flags = 0;
		}
	}
	if (flags & CMDF_EXECUTE) MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
	return 0;
}

/** @file train_cmd.cpp Trains: consists, physics and pictures, commands, the daily procedure, movement, signals, line ends and crashes. */
#include "vehicle/train.h"

#include "core/cargo_table.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "gfx/gfx.h"
#include "gui/gui.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_vehicle.h"
#include "pathfind/train_route.h"
#include "pathfind/yapf/yapf.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "vehicle/effectvehicle.h"
#include "vehicle/engine.h"
#include "vehicle/roadveh.h"
#include "vehicle/train_table.h"
#include "vehicle/vehicle_cmd.h"
#include "window/news.h"
#include "window/window.h"
#include "world/depot.h"
#include "world/rail.h"
#include "world/rail_map.h"
#include "world/road_map.h"
#include "world/signal.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/track.h"
#include "world/tunnelbridge_map.h"
#include "world/waypoint.h"

#include <algorithm>
#include <cstdlib>

// Runs trains as chains of Vehicle records joined by next, with roles held in subtype bits and
// totals cached on the head. The depot commands relink chains, then call NormaliseTrainConsist,
// TrainConsistChanged and UpdateTrainAcceleration in that order, since each reads what the one
// before it settled. TickTrain drives a front engine through two passes of TrainFrontTick per
// tick: orders, loading, depot, speed, then TrainControllerFrom moves the whole chain step by step
// and CheckTrainCollision looks for a crash. Turning leaves the chain order alone and swaps the
// places of the parts instead.
static constexpr uint PR_BUILD_RAIL_ENGINE = 15;
static constexpr uint PR_BUILD_RAIL_WAGON = 16;
// First of three consecutive prices: the running cost kind of an engine, capped at 2, is added to
// it, so the prices 42 to 44 are read.
static constexpr uint PR_RUNNING_TRAIN_BASE = 42;
// Given to a new part only until GetTrainSpriteForDirection picks its real picture, when it turns,
// leaves the depot or moves.
static constexpr uint16 TRAIN_PLACEHOLDER_IMAGE = 2754;
static constexpr uint16 TRAIN_CRASHED_IMAGE = 804;
static constexpr SoundID SND_TRAIN_CRASH = 17;
static constexpr SoundID SND_CROSSING = 12;
static constexpr SoundID SND_BREAKDOWN = 14;
static constexpr SoundID SND_BREAKDOWN_TOYLAND = 58;
static constexpr uint EV_STEAM_PUFF = 1;
static constexpr uint EV_DIESEL_SMOKE = 2;
static constexpr uint EV_ELECTRIC_SPARK = 3;
static constexpr uint EV_EXPLOSION_LARGE = 5;
static constexpr uint EV_BREAKDOWN_SMOKE = 6;
static constexpr uint EV_EXPLOSION_SMALL = 7;

static bool IsTrainEngineSlot(uint e)
{
	return e < NUM_TRAIN_ENGINES;
}
static bool IsWagonPart(const Vehicle *v)
{
	return (v->subtype & TRAIN_SUB_WAGON) != 0;
}
static bool IsEnginePart(const Vehicle *v)
{
	return (v->subtype & TRAIN_SUB_ENGINE) != 0;
}
static bool IsMultiheaded(const Vehicle *v)
{
	return (v->subtype & TRAIN_SUB_MULTIHEAD) != 0;
}
// Steps to the next whole vehicle, skipping the articulated parts that belong to v. Gives null at
// the end of the chain; v itself must not be null.
static Vehicle *NextNonArticulated(Vehicle *v)
{
	v = v->next;
	while (v != nullptr && IsArticulatedPart(v))
		v = v->next;
	return v;
}
/** The last of a part's articulated parts, or the part itself. */
static Vehicle *LastArticulatedPart(Vehicle *v)
{
	while (v->next != nullptr && IsArticulatedPart(v->next))
		v = v->next;
	return v;
}
static Vehicle *TrainHead(Vehicle *v)
{
	return GetFirstVehicleInChain(v);
}
// Both limits are compared with counts that leave out articulated parts and rear halves, so a
// two-headed engine takes up one place, not two.
static int MaxTrainParts()
{
	return _patch_settings.mammoth_trains ? TRAIN_MAX_PARTS_MAMMOTH : TRAIN_MAX_PARTS;
}

/* ==== Consist ==== */

uint QueryArticulatedPartCount(uint engine)
{
	// Bit 0x10 of the callback mask says that the engine answers the articulated callback. Without
	// it the callback is not run and the engine has no extra parts.
	if (!IsTrainEngineSlot(engine) || (_engine_info[engine].extension_callbacks & 0x10) == 0) return 0;
	uint n = 0;
	for (uint i = 1; i <= 9; i++, n++) {
		// Parts are asked for one by one from number 1, and either end value stops the count. If 1
		// and 2 get an answer and 3 gets 0xFF, n is 2. The loop bound limits an engine to nine
		// extra parts, which the slot arrays of the buying commands are sized for.
		uint16 r = RunVehicleCallback(0x16, i, 0, engine, nullptr);
		if (r == 0xFF || r == 0xFFFF) break;
	}
	return n;
}

// Builds the articulated tail of parts[0] by asking the extension for each part in turn. The array
// needs at least ten entries, because parts[1] to parts[9] may be read; a null entry makes the
// loop claim a slot itself. The head must be the last part of its chain when this runs: its next
// link is overwritten, and anything behind it would be cut off.
void AttachArticulatedParts(Vehicle **parts)
{
	Vehicle *head = parts[0];
	if ((_engine_info[head->engine].extension_callbacks & 0x10) == 0) return;
	Vehicle *prev = head;
	for (uint i = 1; i <= 9; i++) {
		uint16 r = RunVehicleCallback(0x16, i, 0, head->engine, head);
		if (r == 0xFF || r == 0xFFFF) break;
		/* An answer naming a slot that holds no train engine ends the list: extension data, not an invariant. */
		uint engine = r & 0x7F;
		if (!IsTrainEngineSlot(engine)) break;
		Vehicle *u = parts[i] != nullptr ? parts[i] : ClaimVehicleSlot();
		if (u == nullptr) break;
		prev->next = u;
		const RailVehicleInfo *rvi = RailVehInfo(engine);
		u->type = VEH_Train;
		u->subtype = TRAIN_SUB_ARTIC;
		u->engine = (uint16)engine;
		u->facing = head->facing;
		// The stopped bit belongs to the front engine alone, so it is not passed on to the parts
		// behind it.
		u->vehstatus = head->vehstatus & ~VS_STOPPED;
		u->x_pos = head->x_pos;
		u->y_pos = head->y_pos;
		u->tile = head->tile;
		u->owner = head->owner;
		u->z_level = head->z_level;
		u->extent_z = head->extent_z;
		u->u.rail.track = head->u.rail.track;
		u->u.rail.railtype = head->u.rail.railtype;
		u->year_built = head->year_built;
		u->u.rail.consist_engine = head->engine;
		u->cargo_type = rvi->cargo_type;
		u->capacity = rvi->capacity;
		u->cargo_variant = 0;
		u->value = 0;
		u->top_speed = 0;
		u->lifespan_days = 0;
		// The low seven bits of the answer name the engine slot, and bit 7 asks for the next
		// picture set. An answer of 0x85 gives engine 5 with its image_index plus 1.
		u->image_base = (uint8)(rvi->image_index + ((r & 0x80) ? 1 : 0));
		u->image = TRAIN_PLACEHOLDER_IMAGE;
		u->rand_bits = PickVehicleRandomBits();
		u->current_order.refit_cargo = CARGO_NO_REFIT;
		RefreshVehicleScreenBox(u);
		prev = u;
	}
}

// Takes v and its articulated parts out of the chain and ends v's own chain behind them. The
// result is the head of what is left: first itself, or the part after v when v was the head, or
// null when nothing remains. If v is not in the chain, nothing changes.
Vehicle *UnlinkTrainPart(Vehicle *v, Vehicle *first)
{
	Vehicle *last = LastArticulatedPart(v);
	if (v == first) {
		Vehicle *n = last->next;
		last->next = nullptr;
		if (n != nullptr) {
			while (n != nullptr && IsArticulatedPart(n))
				n = n->next; // cannot happen after LastArticulatedPart, kept for safety
			// Only a wagon gets a head role here. An engine left in front comes back without one,
			// and the caller has to make a train of it.
			if (n != nullptr && IsWagonPart(n)) n->subtype |= TRAIN_SUB_FREE_WAGON;
		}
		return n;
	}
	Vehicle *prev = first;
	while (prev != nullptr && prev->next != v)
		prev = prev->next;
	if (prev == nullptr) return first;
	prev->next = last->next;
	last->next = nullptr;
	return first;
}

// Moves v with its articulated parts behind after and returns what is left of v's old chain. Here
// after must be the last articulated part of its own vehicle, or v would land in the middle of
// that vehicle, and it must not belong to v, or the links would form a ring. With after null, v
// just stands alone and keeps its role bits.
Vehicle *InsertTrainPartAfter(Vehicle *v, Vehicle *after)
{
	Vehicle *first = GetFirstVehicleInChain(v);
	Vehicle *rest = UnlinkTrainPart(v, first);
	if (after != nullptr) {
		Vehicle *last = LastArticulatedPart(v);
		last->next = after->next;
		after->next = v;
		v->subtype &= ~(TRAIN_SUB_FRONT | TRAIN_SUB_FREE_WAGON);
	}
	return rest;
}

/** Whether u belongs to the chain that starts at head. */
static bool IsInChain(const Vehicle *u, const Vehicle *head)
{
	for (const Vehicle *w = head; w != nullptr; w = w->next)
		if (w == u) return true;
	return false;
}

// Puts each rear half behind the run of wagons that follows its front half, up to the next engine.
// The head stays the same, since a front engine is never a rear half. It only moves links and role
// bits, so the cached lengths, weights and power are stale until TrainConsistChanged runs.
Vehicle *NormaliseTrainConsist(Vehicle *head)
{
	if (IsFreeWagon(head)) return head;
	assert(IsFrontEngine(head));
	for (Vehicle *u = head; u != nullptr; u = u->next) {
		if (IsArticulatedPart(u) || !IsMultiheaded(u) || !IsEnginePart(u)) continue;
		Vehicle *rear = u->u.rail.other_half;
		/* A rear half moved to another train with the wagons behind it stays where it is. */
		if (rear == nullptr || !IsInChain(rear, u)) continue;
		/* The last part before the next engine (or the end of the train). */
		Vehicle *last = LastArticulatedPart(u);
		while (last->next != nullptr && !IsEnginePart(last->next) && last->next != rear)
			last = last->next;
		if (last->next == rear) {
			/* The rear half is already behind the run, unless wagons follow it before the next engine. */
			Vehicle *after = LastArticulatedPart(rear);
			Vehicle *end = after;
			while (end->next != nullptr && !IsEnginePart(end->next))
				end = end->next;
			// With the order F W1 R W2, the first walk stops at W1 because R is next. W2 then
			// makes end differ from after, so last becomes W2 and the code below yields F W1 W2 R.
			// With nothing behind R there is nothing to do.
			if (end == after) continue;
			last = end;
		}
		if (last == rear || LastArticulatedPart(rear) == last) continue;
		/* Unlink the rear half and put it behind the run. */
		Vehicle *prev = head;
		while (prev->next != rear)
			prev = prev->next;
		Vehicle *rear_last = LastArticulatedPart(rear);
		// The order of these three links matters: the gap is closed first, then the rear half
		// takes over what followed the run, and only then is it hung behind the run. For F W E R
		// this gives F W R E.
		prev->next = rear_last->next;
		rear_last->next = last->next;
		last->next = rear;
		rear->subtype &= ~(TRAIN_SUB_FRONT | TRAIN_SUB_FREE_WAGON);
	}
	return head;
}

bool IsFreightCargo(uint cargo)
{
	return cargo != 0 && cargo != 2;
}

// The setting counts only for freight, and the lower bound of 1 keeps a setting of 0 from making
// freight weigh nothing.
uint GetCargoWeightMultiplier(uint cargo)
{
	return IsFreightCargo(cargo) ? std::max<uint>(1, _patch_settings.freight_trains) : 1;
}

// Refreshes part_weight, which the slope force uses, and the head's total, which both acceleration
// models divide by. It has to run after loads change, and after TrainConsistChanged has settled
// the powered wagon flags.
void UpdateTrainWeights(Vehicle *head)
{
	uint32 total = 0;
	const Vehicle *engine_part = head;
	uint16 consist_engine = IsFrontEngine(head) ? head->engine : INVALID_ENGINE;
	for (Vehicle *u = head; u != nullptr; u = u->next) {
		uint cargo = u->cargo_type < NUM_CARGO ? u->cargo_type : 0;
		// Cargo weights are in sixteenths of the unit the vehicle weights use. A load of 40 with
		// table weight 8 and multiplier 3 gives 40 * 8 * 3 / 16 = 60. The division is made per
		// part, so fractions are dropped part by part. An unknown cargo number counts as cargo 0.
		uint32 w = (uint32)u->load * _cargoc[cargo].weight * GetCargoWeightMultiplier(cargo) / 16;
		if (!IsArticulatedPart(u) && IsTrainEngineSlot(u->engine)) {
			w += RailVehInfo(u->engine)->weight_tons;
			// The bonus comes from the nearest engine ahead of the wagon, not from the head. In a
			// free wagon chain no engine has been seen yet, so no bonus is added.
			if ((u->u.rail.rail_flags & RAILF_POWERED_WAGON) && IsTrainEngineSlot(consist_engine))
				w += RailVehInfo(consist_engine)->wagon_weight_bonus;
		}
		if (IsEnginePart(u)) consist_engine = u->engine;
		u->u.rail.part_weight = w;
		total += w;
	}
	(void)engine_part;
	head->u.rail.cached_total_weight = total;
}

/** The rail type of the track under a part, as the power sees it. */
static uint RailTypeUnderPart(const Vehicle *u)
{
	TileIndex t = u->tile;
	if (IsLevelCrossingTile(t)) return GetCrossingRailType(t);
	// Two tracks can share a bridge's middle tile. If the bridge runs along the part's own axis,
	// the part is on the deck, whose rail type sits in the high four bits of m3; otherwise it
	// passes beneath, and the low four bits are read further down. Setting bit 0 of the facing
	// turns a diagonal facing into one that has a tile side.
	if (IsBridgeTile(t) && IsBridgeMiddle(t) && GetBridgeAxis(t) == DiagDirToAxis(DirToDiagDir(u->facing | 1))) {
		return (_m[t].m3 >> 4) & 0x0F;
	}
	if (IsTileType(t, MP_RAILWAY) || IsTileType(t, MP_TUNNELBRIDGE)) return _m[t].m3 & 0x0F;
	if (IsRailwayStationTile(t)) return _m[t].m3 & 0x0F;
	return u->u.rail.railtype;
}

// Adds up the power that counts on the rail each part stands on, so the result changes as the
// train crosses from one rail type to another. That is why the movement code calls it on such a
// tile change and TurnTrainAround after each swap. The windows are only repainted when the sum
// differs from the cached one.
void RecomputeTrainPower(Vehicle *head)
{
	uint32 power = 0;
	uint16 consist_engine = IsFrontEngine(head) ? head->engine : INVALID_ENGINE;
	for (Vehicle *u = head; u != nullptr; u = u->next) {
		if (IsEnginePart(u)) consist_engine = u->engine;
		if (IsArticulatedPart(u) || !IsTrainEngineSlot(u->engine)) continue;
		uint rt = RailTypeUnderPart(u);
		if (rt >= RAILTYPE_END || u->u.rail.railtype >= RAILTYPE_END) continue;
		// Bit rt of the mask says whether this engine is powered on the rail beneath it. With a
		// mask of binary 011, rail type 1 gives power and rail type 2 gives none.
		if ((GetRailTypeInfo(u->u.rail.railtype)->powered_railtypes >> rt) & 1) power += RailVehInfo(u->engine)->power_hp;
		if ((u->u.rail.rail_flags & RAILF_POWERED_WAGON) && head->u.rail.railtype < RAILTYPE_END &&
		    ((GetRailTypeInfo(head->u.rail.railtype)->powered_railtypes >> rt) & 1) && IsTrainEngineSlot(consist_engine)) {
			power += RailVehInfo(consist_engine)->wagon_power_bonus;
		}
	}
	if (power != head->u.rail.cached_total_power) {
		head->u.rail.cached_total_power = power;
		MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, head->index);
		MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, head->index);
	}
}

// Rebuilds everything cached for a chain: head links, rail types, smoke, lengths, speed cap, and
// at the end power and weight. It must run after any change to the parts or their order. Power and
// weight come last because they read the rail types and powered wagon flags set in the loop.
void TrainConsistChanged(Vehicle *head)
{
	assert(IsFrontEngine(head) || IsFreeWagon(head));
	head->u.rail.powered_railtypes = 0;
	head->u.rail.cached_total_length = 0;
	uint speed_cap = 0xFFFF;
	uint16 consist_engine = IsFrontEngine(head) ? head->engine : INVALID_ENGINE;
	const RailVehicleInfo *head_rvi = IsTrainEngineSlot(head->engine) ? RailVehInfo(head->engine) : nullptr;

	for (Vehicle *u = head; u != nullptr; u = u->next) {
		if (u->chain_head == nullptr || u->chain_head != head) u->chain_head = head;
		u->u.rail.consist_engine = u == head ? INVALID_ENGINE : consist_engine;
		if (!IsTrainEngineSlot(u->engine)) continue;
		const RailVehicleInfo *rvi = RailVehInfo(u->engine);
		u->u.rail.railtype = GetEngine(u->engine)->railtype;
		if (u->u.rail.railtype >= RAILTYPE_END) u->u.rail.railtype = 0;
		if (IsEnginePart(u)) consist_engine = u->engine;

		if (rvi->smoke_effect != 0) {
			u->u.rail.smoke_effect = rvi->smoke_effect;
		} else if (IsWagonPart(u) || IsArticulatedPart(u)) {
			// Values from 0x40 up mean no smoke: HandleTrainEffects skips such parts. The defaults
			// 4 and 8 below hold a position in their low four bits, from which 8 is later
			// subtracted, so they give offsets of -4 and 0.
			u->u.rail.smoke_effect = 0x40;
		} else {
			u->u.rail.smoke_effect = rvi->traction_kind == 0 ? 4 : 8;
		}

		if (!IsArticulatedPart(u)) {
			u->u.rail.rail_flags &= ~RAILF_POWERED_WAGON;
			if (_engine_info[u->engine].extension_callbacks & 0x01) {
				uint16 r = RunVehicleCallback(0x10, 0, 0, u->engine, u);
				if (r != 0xFFFF) u->u.rail.smoke_effect = (uint8)r;
			}
			// This test follows the smoke callback on purpose, because an answer of 0x40 or more
			// also denies the wagon its share of power.
			if (head_rvi != nullptr && IsFrontEngine(head) && head_rvi->wagon_power_bonus != 0 && IsWagonPart(u) && UsesWagonOverride(u) &&
			    u->u.rail.smoke_effect < 0x40) {
				u->u.rail.rail_flags |= RAILF_POWERED_WAGON;
			}
			if (rvi->power_hp != 0) head->u.rail.powered_railtypes |= GetRailTypeInfo(u->u.rail.railtype)->powered_railtypes;
			if (u->u.rail.rail_flags & RAILF_BASIC_RAIL_OK) {
				u->u.rail.railtype = 0;
				if (u == head) head->u.rail.powered_railtypes |= 1;
			}
			// A max_speed of 0 means no limit. Wagons hold the train back only when the setting is
			// on, and a wagon with an override is exempt. If no part sets a limit, the cap stays
			// at 0xFFFF.
			if ((!IsWagonPart(u) || _patch_settings.wagon_speed_limits) && rvi->max_speed != 0 && !UsesWagonOverride(u)) {
				speed_cap = std::min<uint>(speed_cap, rvi->max_speed);
			}
		}

		uint r = rvi->length_reduction;
		if (_engine_info[u->engine].extension_callbacks & 0x02) {
			uint16 a = RunVehicleCallback(0x11, 0, 0, u->engine, u);
			if (a != 0xFFFF) r = a;
		}
		// A length is 8 less the reduction. A reduction of 3 gives 5; a reduction of 7 gives 1 for
		// the last part but 3 for one with a part behind it, so that no inner part gets shorter
		// than 3.
		u->u.rail.part_length = (uint8)(r < 1 ? 8 : 8 - std::min<uint>(r, u->next == nullptr ? 7 : 5));
		head->u.rail.cached_total_length += u->u.rail.part_length;
	}
	head->u.rail.cached_speed_cap = (uint16)speed_cap;
	RecomputeTrainPower(head);
	UpdateTrainWeights(head);
}

// Articulated parts cost nothing of their own. The sum is kept in 64 bits and only brought into
// range at the end, so a long train with high prices cannot wrap around.
int32 SumTrainRunningCost(const Vehicle *head)
{
	int64 cost = 0;
	for (const Vehicle *u = head; u != nullptr; u = u->next) {
		if (IsArticulatedPart(u) || !IsTrainEngineSlot(u->engine)) continue;
		const RailVehicleInfo *rvi = RailVehInfo(u->engine);
		uint kind = std::min<uint>(rvi->running_cost_kind, 2);
		cost += (int64)rvi->running_cost * _live_prices[PR_RUNNING_TRAIN_BASE + kind];
	}
	return SaturateCost(cost);
}

/** The highest point of a tile's ground. */
static uint TrainTileTopZ(TileIndex tile)
{
	uint z;
	uint slope = GetTileSlope(tile, &z);
	return z + (slope != 0 ? 8 : 0);
}

// Tells whether the owner and rail type of a tile let this part onto it. It does not check that
// there is track at all: other tile kinds give true, and the callers reject them by their empty
// track status. Parts other than the front engine are only tested for ownership.
bool IsRailTileUsableByTrain(const Vehicle *v, TileIndex tile)
{
	const Vehicle *head = TrainHead(const_cast<Vehicle *>(v));
	switch (GetTileType(tile)) {
	case MP_STREET:
		if (!IsLevelCrossingTile(tile)) return true;
		if (GetTileOwner(tile) != v->owner) return false;
		if (!IsFrontEngine(v)) return true;
		return IsCompatibleRail(v->u.rail.railtype, GetCrossingRailType(tile));
	case MP_TUNNELBRIDGE:
		// A part higher than the ground is on the deck, where neither the owner of the tile nor
		// the track below it matters. A part at ground level goes on to the ordinary test.
		if (IsBridgeTile(tile) && IsBridgeMiddle(tile) && v->z_level > TrainTileTopZ(tile)) return true;
		[[fallthrough]];
	case MP_RAILWAY:
	case MP_STATION: {
		if (GetTileOwner(tile) != v->owner) return false;
		if (!IsFrontEngine(v)) return true;
		uint rt = _m[tile].m3 & 0x0F;
		// The union of rail types powered by any engine in the train is used, so one suitable
		// engine is enough to let the train on.
		return rt < RAILTYPE_END && ((head->u.rail.powered_railtypes >> rt) & 1) != 0;
	}
	default:
		return true;
	}
}

// Old subtype numbers and new role bits share the same values, so each train record is first
// marked with 0x80 as not yet converted. Writing the new value drops the mark, which keeps a part
// from being converted twice when the scan reaches it again.
void ConvertOldMultiheadToNew()
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == VEH_Train) v->subtype |= 0x80;
	}
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type != VEH_Train || (v->subtype & 0x80) == 0) continue;
		uint old = v->subtype & 0x7F;
		// Conversion starts only from the old head values, 0 for a train and 4 for a free wagon
		// chain. The other parts are reached by walking the chain from there.
		if (old != 0 && old != 4) continue;
		for (Vehicle *u = v; u != nullptr; u = u->next) {
			if ((u->subtype & 0x80) == 0) continue;
			uint o = u->subtype & 0x7F;
			bool multi = IsTrainEngineSlot(u->engine) && (RailVehInfo(u->engine)->info_flags & RVI_MULTIHEAD);
			uint8 n;
			switch (o) {
			case 0:
				n = (uint8)(TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE | (multi ? TRAIN_SUB_MULTIHEAD : 0));
				break;
			case 1:
				n = TRAIN_SUB_ARTIC;
				break;
			case 2:
				if (IsTrainEngineSlot(u->engine) && (RailVehInfo(u->engine)->info_flags & RVI_WAGON)) {
					n = TRAIN_SUB_WAGON;
				} else if (!multi) {
					n = TRAIN_SUB_ENGINE;
				} else {
					// A rear half is told apart by its picture, one past the engine's own set: for
					// an engine with image_index 10, a part showing 11 is the rear half and any
					// other is a front half.
					n = u->image_base == RailVehInfo(u->engine)->image_index + 1 ? TRAIN_SUB_MULTIHEAD
					                                                             : (TRAIN_SUB_MULTIHEAD | TRAIN_SUB_ENGINE);
				}
				break;
			case 4:
				n = TRAIN_SUB_FREE_WAGON | TRAIN_SUB_WAGON;
				break;
			default:
				n = TRAIN_SUB_WAGON;
				break; // an unknown old value: the loader's checks refuse such chains
			}
			u->subtype = n;
		}
	}
	/* Records of chains with an unknown head keep their marker cleared, as plain wagons. */
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == VEH_Train && (v->subtype & 0x80)) v->subtype &= 0x7F;
	}
}

// Links the halves of two-headed engines afresh. It goes by the multihead bit, so old subtypes
// have to be converted first. Each unpaired half takes the nearest free half of the same engine
// behind it: four in a row pair as 1 with 2 and 3 with 4. Only trains with a front engine are
// visited; halves in free chains keep a null link.
void PairMultiheadedEngines()
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type == VEH_Train) v->u.rail.other_half = nullptr;
	}
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type != VEH_Train || !IsFrontEngine(v)) continue;
		for (Vehicle *u = v; u != nullptr; u = u->next) {
			if (!IsMultiheaded(u) || IsArticulatedPart(u) || u->u.rail.other_half != nullptr) continue;
			if (!IsEnginePart(u)) {
				u->subtype |= TRAIN_SUB_ENGINE;
				// The picture moves together with the role: a half that becomes the front goes
				// back one set, and one that becomes the rear goes forward one. Changing only one
				// of them would show the wrong end.
				u->image_base--;
			}
			Vehicle *w = NextNonArticulated(u);
			for (; w != nullptr; w = NextNonArticulated(w)) {
				if (w->engine == u->engine && w->u.rail.other_half == nullptr && IsMultiheaded(w)) break;
			}
			if (w == nullptr) {
				// A half with no partner becomes an ordinary engine, so later code does not look
				// for a rear half.
				u->subtype &= ~TRAIN_SUB_MULTIHEAD;
				continue;
			}
			u->u.rail.other_half = w;
			w->u.rail.other_half = u;
			if (IsEnginePart(w)) {
				w->subtype &= ~TRAIN_SUB_ENGINE;
				w->image_base++;
			}
		}
	}
}

bool IsValidLoadedTrainPart(const Vehicle *v)
{
	uint8 t = v->u.rail.track;
	// Besides the two special values, exactly one track bit is allowed. The test t & (t - 1) is
	// zero only for a single bit: 4 passes, while 6 & 5 = 4 shows two bits and fails.
	if (t != TRACK_IN_DEPOT && t != TRACK_IN_WORMHOLE && (t == 0 || (t & (t - 1)) != 0 || t > TRACK_BIT_ALL)) return false;
	return v->u.rail.railtype < RAILTYPE_END;
}

/* ==== Physics and images ==== */

int ComputeRealisticAcceleration(Vehicle *head, bool braking)
{
	/* Curves. */
	int32 limit = 2000;
	int sum = 0, count = 0, curves_a = 0, curves_b = 0, last_curve = -1;
	int k = 0;
	for (const Vehicle *prev = head, *u = head->next; u != nullptr; prev = u, u = u->next, k++) {
		uint d = prev->facing & 7, e = u->facing & 7;
		// Facings run from 0 to 7 in a circle, so the difference is masked. A change of one step
		// between neighbouring parts is a gentle bend, counted apart for each way; a change of two
		// steps is a sharp turn and sets 61 at once. Bends directly behind one another set 88.
		if (e == ((d + 7) & 7) || e == ((d + 1) & 7)) {
			if (e == ((d + 7) & 7)) {
				curves_a++;
			} else {
				curves_b++;
			}
			if (last_curve >= 0) {
				sum += k - last_curve;
				count++;
				if (k - last_curve == 1) limit = 88;
			}
			last_curve = k;
		} else if (e == ((d + 6) & 7) || e == ((d + 2) & 7)) {
			limit = 61;
		}
	}
	int avg = count > 0 ? sum / count : 0;
	int32 half = limit / 2;
	if (curves_a + curves_b > 0 && limit > 88) {
		// One bend each way, as when changing to a parallel track, takes the curve limit away.
		// With other groups of bends the average gap decides: a gap of 3 gives 232 - 10 * 10 =
		// 132, a gap of 11 gives 228, and 12 or more gives 231. A single bend leaves the 2000 as
		// it was.
		if (curves_a == 1 && curves_b == 1) {
			limit = 0xFFFF;
			half = 0x7FFF;
		} else if (curves_a + curves_b >= 2) {
			limit = avg < 2 ? 88 : avg < 12 ? 232 - (13 - avg) * (13 - avg) : 231;
			half = limit / 2;
		}
	}
	// Each rail type above 0 adds half the limit again: 132 on rail type 2 becomes 132 + 2 * 66 =
	// 264.
	limit += half * std::min<uint>(head->u.rail.railtype, 3);

	/* A station ahead where the train stops. */
	if (IsRailwayStationTile(head->tile)) {
		uint16 st = GetStationIndex(head->tile);
		const Order &o = head->current_order;
		bool non_stop = (o.flags & OFLAG_NON_STOP) != 0;
		// The train stops where its order sends it, or at any station on the way when neither the
		// order nor the setting rules that out. A station it has just served, held in
		// last_station, does not slow it again.
		bool stops = (!_patch_settings.new_nonstop || !non_stop || o.destination != st) && st != head->last_station &&
		             (o.destination == st || !(non_stop || _patch_settings.new_nonstop));
		if (stops) {
			int L = (int)GetPlatformLength(head->tile, DirToDiagDir(head->facing | 1));
			int t = head->speed / (L + 1);
			// Here top_speed is still the limit of the previous call, as it is rewritten only
			// further down. At speed 100 with a platform of 3 tiles, t is 25; if 75 is below
			// top_speed, n is 100 - 2 = 98, and the limit is the larger of 98 and 75.
			int n = head->speed - t < head->top_speed ? head->speed - t / 10 : 120;
			limit = std::max(n, 25 * L);
		}
	}

	limit = std::min<int32>(limit, head->u.rail.cached_speed_cap);
	int64 n = 0;
	int64 incline = 0;
	for (const Vehicle *u = head; u != nullptr; u = u->next) {
		n++;
		if (u->u.rail.track == TRACK_IN_DEPOT && limit > 60) limit = 61;
		// Slopes count part by part, using the weight of the part that stands on them. A train
		// over a hilltop therefore has its climbing and descending parts cancel out according to
		// their weights.
		if (u->u.rail.rail_flags & RAILF_UPHILL) incline += (int64)u->u.rail.part_weight * 60;
		if (u->u.rail.rail_flags & RAILF_DOWNHILL) incline -= (int64)u->u.rail.part_weight * 60;
	}
	// A lasting side effect: TrainFrontTick holds the speed to this value right after the call, so
	// the function is more than a calculation.
	head->top_speed = (uint16)limit;

	/* A weight of 0 (possible with extension weights) counts as one tonne. */
	int64 w = std::max<int64>(1, head->u.rail.cached_total_weight);
	int64 s = head->speed * 5 / 8;
	int64 resistance;
	bool maglev = head->u.rail.railtype == 3;
	if (maglev) {
		resistance = (n * 3 + 20) / 2 * s * s * 120 / 10000;
	} else {
		resistance = w * 13 / 10 + w * 35 * s / 1000 + n * 60 + s * 120 * s * (3 * n + 20) / 10000;
	}
	resistance += incline;

	int64 p = (int64)head->u.rail.cached_total_power * 746;
	int64 force;
	if (s < 3) {
		// At very low speed the power is not divided by the speed, and the force is raised until
		// the train can move off. With resistance 100 and weight 50 it is at least 800, which
		// gives (800 - 400) / 200 = 2 even with hardly any power.
		force = std::max<int64>(p, resistance * 4 + w * 8);
	} else if (!maglev) {
		force = (p / s) * 22 / 10;
	} else {
		force = p / 25;
	}
	if (force < 1) force = 10000;
	// Except on rail type 3, the pull is limited by weight, so a light engine cannot use all its
	// power at low speed.
	if (!maglev) force = std::min<int64>(force, w * 2000);

	int64 a;
	if (!braking) {
		a = (force - 4 * resistance) / (4 * w);
	} else {
		// The second value sets a minimum of braking for when the slope works against it: at
		// weight 500 it is -10000 / 2000 = -5.
		a = std::min<int64>((-4 * resistance - force) / (4 * w), -10000 / (4 * w));
	}
	return (int)std::clamp<int64>(a, -0x7FFFFFFF, 0x7FFFFFFF);
}

// Prepares the simple acceleration model from the cached totals, so weight and power must be up to
// date. It also puts top_speed back to the consist's cap, which the realistic model lowers as it
// goes.
void UpdateTrainAcceleration(Vehicle *head)
{
	assert(IsFrontEngine(head));
	uint32 w = std::max<uint32>(1, head->u.rail.cached_total_weight);
	head->top_speed = head->u.rail.cached_speed_cap;
	// The division comes before the multiplication: 1000 power at weight 300 gives 3 * 4 = 12. A
	// train too heavy for its power gets 0 from the division and is raised to 1, so it still
	// moves.
	head->accel = (uint8)std::clamp<uint32>(head->u.rail.cached_total_power / w * 4, 1, 255);
}

void UpdateTrainSpeedDisplay(Vehicle *head, uint16 speed)
{
	uint16 old = head->u.rail.last_shown_speed;
	if (speed == old) return;
	head->u.rail.last_shown_speed = speed;
	// When the speed itself is not shown, a repaint is only needed as the train starts or stops.
	if (_patch_settings.vehicle_speed || (old == 0) != (speed == 0)) MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, head->index);
}

uint16 GetTrainSpriteForDirection(const Vehicle *v, uint8 direction)
{
	if (v->vehstatus & VS_CRASHED) return TRAIN_CRASHED_IMAGE;
	uint dir = direction & 7;
	// Adding half a circle by flipping bit 2 turns the picture of a reversed part: direction 1
	// becomes 5 and 5 becomes 1. The real facing is not touched.
	if (v->u.rail.rail_flags & RAILF_REVERSED) dir ^= 4;
	uint set = v->image_base;
	if (set >= 253) {
		// Set numbers from 253 up ask the extension for the picture. A result of 0 means it has
		// none, and the built-in sets below take over.
		uint16 s = (uint16)ResolveVehicleSprite(v->engine, v, dir + (set == 254 ? 4 : 0));
		if (s != 0) return s;
	}
	if (set >= NUM_TRAIN_SPRITE_SETS) {
		/* Extension sets, and the sets no table covers, fall back to the engine's built-in set. */
		set = IsTrainEngineSlot(v->engine) ? RailVehInfo(v->engine)->image_index : 0;
		if (IsRearHalfPart(v)) set++;
		if (set >= NUM_TRAIN_SPRITE_SETS) set = 0;
	}
	uint16 sprite = (uint16)(_train_sprite_base[set] + ((dir + _train_sprite_dir_offset[set]) & _train_sprite_dir_mask[set]));
	// A part looks loaded from half its capacity on: 20 of 40 is enough. Without the test for
	// capacity, a part that carries nothing would count as loaded, since 0 is not below 0.
	if (v->capacity != 0 && v->load >= v->capacity / 2) sprite += _train_sprite_loaded_offset[set];
	return sprite;
}

void UpdateTrainImages(Vehicle *head)
{
	for (Vehicle *u = head; u != nullptr; u = u->next) {
		u->image = GetTrainSpriteForDirection(u, u->facing);
		MarkVehicleBoxDirty(u);
	}
}

static void SetTrainBox(Vehicle *v)
{
	const int8 *b = _train_box_by_direction[v->facing & 7];
	v->offset_x = b[0];
	v->offset_y = b[1];
	v->extent_x = (uint8)b[2];
	v->extent_y = (uint8)b[3];
}

// Box and picture are both picked by the facing, so the place and facing have to be final before
// this is called.
void ReinitTrainPart(Vehicle *v)
{
	SetTrainBox(v);
	v->image = GetTrainSpriteForDirection(v, v->facing);
	RememberVehicleBox(v);
	RefreshVehicleScreenBox(v);
	MarkVehicleBoxDirty(v);
}

void PlayTrainStartSound(const Vehicle *head)
{
	// The extension may play its own sound; only if it does not is one chosen by rail type and, on
	// types 0 and 1, by traction.
	if (RunVehicleSoundCallback(const_cast<Vehicle *>(head), 1)) return;
	if (!IsTrainEngineSlot(head->engine)) return;
	uint rt = GetEngine(head->engine)->railtype;
	SoundID s;
	if (rt == 2) {
		s = SND_TRAIN_START_MONORAIL;
	} else if (rt == 3) {
		s = SND_TRAIN_START_MAGLEV;
	} else {
		s = _train_start_sounds[std::min<uint>(RailVehInfo(head->engine)->traction_kind, 2)];
	}
	PlaySoundAtVehicle(s, head);
}

// Sets the height from the ground under the part, or keeps it inside a tunnel or on a bridge,
// where the ground says nothing about the track. The old height is returned so that the caller can
// tell a climb from a descent. The slope flags are renewed only on request and otherwise stay as
// they are.
uint8 UpdateTrainPartHeight(Vehicle *v, bool update_slope)
{
	uint8 old = v->z_level;
	uint8 z = (uint8)GetPointZ((uint)v->x_pos, (uint)v->y_pos);
	/* On a bridge the part keeps the height of the deck it runs on. */
	if (v->u.rail.track == TRACK_IN_WORMHOLE && IsTileType(v->tile, MP_TUNNELBRIDGE) && !IsTunnelTile(v->tile)) z = old;
	if (v->u.rail.track == TRACK_IN_WORMHOLE && IsTunnelTile(v->tile)) z = old;
	v->z_level = z;
	if (update_slope) {
		v->u.rail.rail_flags &= ~(RAILF_UPHILL | RAILF_DOWNHILL);
		if (z != old && v->u.rail.track != TRACK_IN_WORMHOLE) v->u.rail.rail_flags |= z > old ? RAILF_UPHILL : RAILF_DOWNHILL;
	}
	RefreshVehicleScreenBox(v);
	MarkVehicleBoxDirty(v);
	return old;
}

void DrawTrainEngineSprite(int x, int y, uint engine, uint32 palette)
{
	if (!IsTrainEngineSlot(engine)) return;
	const RailVehicleInfo *rvi = RailVehInfo(engine);
	uint set = rvi->image_index;
	if (set >= 253) {
		uint16 s = (uint16)ResolveVehicleSprite(engine, nullptr, 6);
		if (s != 0) {
			DrawImage(s | palette, x, y);
			return;
		}
	}
	if (set >= NUM_TRAIN_SPRITE_SETS) set = 0;
	auto sprite_of = [](uint st) {
		return (uint32)(_train_sprite_base[st] + ((6 + _train_sprite_dir_offset[st]) & _train_sprite_dir_mask[st]));
	};
	// A two-headed engine is shown as its two halves side by side, the second one from the
	// following set, just as the halves are pictured after purchase. The bound keeps that set
	// inside the table.
	if (rvi->info_flags & RVI_MULTIHEAD) {
		DrawImage(sprite_of(set) | palette, x - 14, y);
		DrawImage(sprite_of(std::min<uint>(set + 1, NUM_TRAIN_SPRITE_SETS - 1)) | palette, x + 15, y);
	} else {
		DrawImage(sprite_of(set) | palette, x, y);
	}
}

/* ==== Commands ==== */

int CountTrainPartsInDepot(const Vehicle *v, bool must_be_stopped)
{
	if (!IsRailDepotTile(v->tile) || v->speed != 0) return -1;
	if (must_be_stopped && !(IsFrontEngine(v) && (v->vehstatus & VS_STOPPED))) return -1;
	int count = 0;
	for (const Vehicle *u = v; u != nullptr; u = u->next) {
		// One part outside makes the whole chain count as not in the depot, so a result of 0 or
		// more means that all of it stands on this one depot tile. Articulated parts and rear
		// halves are checked for that but not counted: a two-headed engine with three wagons gives
		// 4.
		if (u->u.rail.track != TRACK_IN_DEPOT || u->tile != v->tile) return -1;
		if (!IsArticulatedPart(u) && !IsRearHalfPart(u)) count++;
	}
	return count;
}

int CountStoppedTrainInDepot(const Vehicle *head)
{
	return CountTrainPartsInDepot(head, true);
}

bool IsTrainInDepot(const Vehicle *head)
{
	return CountTrainPartsInDepot(head, false) > 0;
}

/** Whether the parts from v to the end hold a rear half whose front half stands before v. */
static bool SplitsMultiheadedPair(const Vehicle *v)
{
	for (const Vehicle *u = v; u != nullptr; u = u->next) {
		if (!IsRearHalfPart(u) || u->u.rail.other_half == nullptr) continue;
		if (!IsInChain(u->u.rail.other_half, v)) return true;
	}
	return false;
}

/** A train that may be changed: a front engine stopped in its depot, or a chain without a front engine standing there. */
static bool IsChainStoppedInDepot(const Vehicle *head)
{
	return CountTrainPartsInDepot(head, IsFrontEngine(head)) >= 0;
}

/** Places a new part inside the depot, ready to leave by its entrance. */
static void PlaceInDepot(Vehicle *v, TileIndex tile)
{
	static constexpr uint8 dx[4] = {10, 8, 4, 8};
	static constexpr uint8 dy[4] = {8, 4, 8, 10};
	DiagDirection d = GetRailDepotDirection(tile);
	v->tile = tile;
	v->x_pos = (int32)TileX(tile) * 16 + dx[d];
	v->y_pos = (int32)TileY(tile) * 16 + dy[d];
	v->z_level = (uint8)GetPointZ((uint)v->x_pos, (uint)v->y_pos);
	// The depot direction numbers the four tile sides, and facings of straight track are the odd
	// ones: side 2 gives facing 5, which looks out of the door.
	v->facing = (uint8)(d * 2 + 1);
	v->u.rail.track = TRACK_IN_DEPOT;
	v->extent_z = 6;
}

/** The first free wagon chain in the depot whose parts are all of the engine (or any, with INVALID_ENGINE), except skip. */
static Vehicle *FindFreeWagonChainInDepot(TileIndex tile, uint16 engine, const Vehicle *skip)
{
	for (uint i = FIRST_ORDINARY_VEHICLE; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type != VEH_Train || !IsFreeWagon(v) || v->tile != tile || v->u.rail.track != TRACK_IN_DEPOT || v == skip) continue;
		if (engine == INVALID_ENGINE) return v;
		bool all = true;
		for (const Vehicle *u = v; u != nullptr && all; u = u->next)
			if (u->engine != engine) all = false;
		if (all) return v;
	}
	return nullptr;
}

static void CountEngineBought(uint engine)
{
	if (IsValidPlayer(_acting_player) && engine < NUM_ENGINE_COUNTS) GetPlayer(_acting_player)->engine_counts[engine]++;
}

// Buys one wagon for CmdBuyRailVeh, which has already checked the engine and the depot. Slots are
// claimed before the execute test, so a shortage already shows in a test run. The wagon joins a
// free chain of its own kind in the depot, or starts one.
static CommandResult BuyRailWagon(uint engine, TileIndex tile, uint32 flags)
{
	const RailVehicleInfo *rvi = RailVehInfo(engine);
	// The product is shifted right by 8 after the 64-bit multiplication: a price of 25600 with
	// factor 100 gives 10000.
	CommandResult cost = SaturateCost((int64)_live_prices[PR_BUILD_RAIL_WAGON] * rvi->cost_factor >> 8);
	if (flags & CMDF_QUERY_COST) return cost;
	uint parts = 1 + QueryArticulatedPartCount(engine);
	Vehicle *vl[11] = {};
	if (!ClaimVehicleSlots(vl, parts)) return CommandError(STR_00B9_TOO_MANY_VEHICLES_IN);
	if ((flags & CMDF_EXECUTE) == 0) return cost;

	Vehicle *v = vl[0];
	PlaceInDepot(v, tile);
	v->owner = _acting_player;
	v->engine = (uint16)engine;
	v->type = VEH_Train;
	v->vehstatus = VS_INVISIBLE | VS_OWNER_COLOURS;
	v->subtype = TRAIN_SUB_WAGON;
	v->cargo_type = rvi->cargo_type;
	v->capacity = rvi->capacity;
	v->cargo_variant = 0;
	v->value = (uint32)cost;
	v->image_base = rvi->image_index;
	v->u.rail.railtype = GetEngine(engine)->railtype;
	v->year_built = _this_year;
	v->image = TRAIN_PLACEHOLDER_IMAGE;
	v->rand_bits = PickVehicleRandomBits();
	v->last_station = INVALID_STATION_ID;
	v->current_order.refit_cargo = CARGO_NO_REFIT;
	v->unit_number = 0;
	SetTrainBox(v);

	// The new wagon does not have the free wagon role yet, so the search cannot return it as its
	// own chain.
	Vehicle *chain = FindFreeWagonChainInDepot(tile, (uint16)engine, nullptr);
	if (chain != nullptr) {
		GetEndOfVehicleChain(chain)->next = v;
	} else {
		v->subtype |= TRAIN_SUB_FREE_WAGON;
		chain = v;
		RefreshWindowDataByKey(WCLS_DEPOT, tile);
	}
	// The wagon has to be linked to the end of its chain first, because this hangs the articulated
	// parts on the wagon's own next link. The consist is recomputed afterwards, from the chain's
	// head.
	AttachArticulatedParts(vl);
	for (Vehicle *u = chain; u != nullptr; u = u->next)
		RefreshVehicleScreenBox(u);
	_new_vehicle_index = v->index;
	TrainConsistChanged(chain);
	CountEngineBought(engine);
	MarkWindowDirtyByKey(WCLS_DEPOT, tile);
	if (IsLocalPlayer()) MarkWindowDirtyByKey(WCLS_RENEWAL_SETUP, VEH_Train);
	return cost;
}

// Buys engine p1 at a depot. A pure cost query skips the tile checks, so it works without a depot.
// Bit 1 of p2 keeps free wagons in the depot from joining. The engine must be powered on the
// depot's rail type, or it could never leave.
CommandResult CmdBuyRailVeh(TileIndex tile, uint32 flags, uint32 p1, uint32 p2)
{
	if (!IsTrainEngineSlot(p1) || !CanPlayerBuildEngine(p1, VEH_Train, _acting_player)) return CommandError(STR_B089_THIS_VEHICLE_IS_NOT);
	if ((flags & CMDF_QUERY_COST) == 0 && (!IsValidTile(tile) || !IsRailDepotTile(tile) || !IsTileOwner(tile, _acting_player))) {
		return CMD_RESULT_FAILED;
	}
	_expense_category = EXPENSES_NEW_VEHICLES;
	const RailVehicleInfo *rvi = RailVehInfo(p1);
	uint rt = GetEngine(p1)->railtype;
	if (rt >= RAILTYPE_END) return CMD_RESULT_FAILED;
	if ((flags & CMDF_QUERY_COST) == 0 && ((GetRailTypeInfo(rt)->powered_railtypes >> GetRailType(tile)) & 1) == 0) {
		return CMD_RESULT_FAILED;
	}
	if (rvi->info_flags & RVI_WAGON) return BuyRailWagon(p1, tile, flags);

	// Shifted right by 3 and then by 5, 8 bits in all as for wagons: a price of 8000 with factor
	// 64 gives 1000 * 64 >> 5 = 2000.
	CommandResult cost = SaturateCost(((int64)(_live_prices[PR_BUILD_RAIL_ENGINE] >> 3) * rvi->cost_factor) >> 5);
	if (flags & CMDF_QUERY_COST) return cost;
	bool multi = (rvi->info_flags & RVI_MULTIHEAD) != 0;
	uint parts = (multi ? 2 : 1) + QueryArticulatedPartCount(p1);
	Vehicle *vl[12] = {};
	if (!ClaimVehicleSlots(vl, parts)) return CommandError(STR_00B9_TOO_MANY_VEHICLES_IN);
	uint16 unit;
	if (!PickUnitNumberForPurchase(VEH_Train, p2, &unit)) return CommandError(STR_00B9_TOO_MANY_VEHICLES_IN);
	if ((flags & CMDF_EXECUTE) == 0) return cost;

	Vehicle *v = vl[0];
	PlaceInDepot(v, tile);
	v->unit_number = unit;
	v->owner = _acting_player;
	v->engine = (uint16)p1;
	v->type = VEH_Train;
	v->vehstatus = VS_INVISIBLE | VS_STOPPED | VS_OWNER_COLOURS;
	v->subtype = TRAIN_SUB_FRONT | TRAIN_SUB_ENGINE;
	v->last_station = INVALID_STATION_ID;
	v->cargo_type = rvi->cargo_type;
	v->capacity = rvi->capacity;
	v->top_speed = rvi->max_speed;
	const Engine *e = GetEngine(p1);
	v->reliability = e->reliability_level;
	v->reliability_decay = e->reliability_decay;
	v->value = (uint32)cost;
	v->lifespan_days = e->life_years * 366;
	v->name_string = STR_6002_TRAIN;
	v->service_period = _patch_settings.servint_trains;
	v->year_built = _this_year;
	v->last_service_date = _today;
	v->image_base = rvi->image_index;
	v->image = TRAIN_PLACEHOLDER_IMAGE;
	v->rand_bits = PickVehicleRandomBits();
	v->u.rail.railtype = (uint8)rt;
	v->current_order.refit_cargo = CARGO_NO_REFIT;
	SetTrainBox(v);
	_new_vehicle_index = v->index;

	if (multi) {
		// The second claimed slot becomes the rear half. AttachArticulatedParts is left to the
		// other branch, since it would use that same slot for its first part.
		Vehicle *u = vl[1];
		v->subtype |= TRAIN_SUB_MULTIHEAD;
		PlaceInDepot(u, tile);
		u->type = VEH_Train;
		u->owner = v->owner;
		u->engine = v->engine;
		u->subtype = TRAIN_SUB_MULTIHEAD;
		u->image_base = (uint8)(v->image_base + 1);
		u->cargo_type = v->cargo_type;
		u->capacity = v->capacity;
		u->u.rail.railtype = v->u.rail.railtype;
		u->vehstatus = v->vehstatus & ~VS_STOPPED;
		u->year_built = v->year_built;
		u->image = TRAIN_PLACEHOLDER_IMAGE;
		u->rand_bits = PickVehicleRandomBits();
		u->last_station = INVALID_STATION_ID;
		u->current_order.refit_cargo = CARGO_NO_REFIT;
		SetTrainBox(u);
		// The price is shared so that the two values add up to it exactly: 1001 becomes 500 for
		// the rear and 501 for the front. Selling adds both again.
		u->value = v->value / 2;
		v->value -= u->value;
		v->next = u;
		v->u.rail.other_half = u;
		u->u.rail.other_half = v;
		RefreshVehicleScreenBox(u);
	} else {
		AttachArticulatedParts(vl);
	}
	RefreshVehicleScreenBox(v);
	// Order matters: the acceleration is worked out from the totals cached here, and it replaces
	// the top speed set above by the consist's cap.
	TrainConsistChanged(v);
	UpdateTrainAcceleration(v);

	if ((p2 & 2) == 0) {
		/* The free wagons standing in the depot join the new engine. */
		for (Vehicle *w; (w = FindFreeWagonChainInDepot(tile, INVALID_ENGINE, nullptr)) != nullptr;) {
			// The low half of the first parameter is the chain to move and the high half the part
			// it goes behind: wagon 5 behind part 9 is 0x00090005. A joined chain loses its free
			// wagon role, so the next search finds another one. Stopping on a failure is
			// essential, as the same chain would otherwise be found again without end.
			if (CommandFailed(
			        ExecuteCommand(0, w->index | ((uint32)GetEndOfVehicleChain(v)->index << 16), 1, CMDF_EXECUTE, CMD_MOVE_RAIL_VEHICLE))) {
				break;
			}
		}
	}
	CountEngineBought(p1);
	RefreshWindowDataByKey(WCLS_DEPOT, tile);
	MarkVehicleListsForRebuild();
	MarkWindowClassDirty(WCLS_COMPANY);
	if (IsLocalPlayer()) MarkWindowDirtyByKey(WCLS_RENEWAL_SETUP, VEH_Train);
	return cost;
}

/** The counted parts from v to the end of its chain (with everything behind it) or of v alone. */
static int CountPartsFrom(const Vehicle *v, bool whole_rest)
{
	int n = 0;
	for (const Vehicle *u = v; u != nullptr; u = u->next) {
		if (!whole_rest && u != v && !IsArticulatedPart(u)) break;
		if (!IsArticulatedPart(u) && !IsRearHalfPart(u)) n++;
	}
	return n;
}

// Moves part p1 & 0xFFFF behind part p1 >> 16, or into a chain of its own when that is 0xFFFF; bit
// 0 of p2 takes along everything behind it. All checks come before the execute test. Then the
// source is cut, the moved run is linked in, and every chain touched is put in order and
// recomputed.
CommandResult CmdMoveRailVehicle(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	uint src_index = p1 & 0xFFFF, dst_index = p1 >> 16;
	if (src_index >= GetVehiclePoolSize() || GetVehicle(src_index)->type != VEH_Train) return CMD_RESULT_FAILED;
	Vehicle *src = GetVehicle(src_index);
	Vehicle *dst = nullptr;
	if (dst_index != 0xFFFF) {
		if (dst_index >= GetVehiclePoolSize() || GetVehicle(dst_index)->type != VEH_Train) return CMD_RESULT_FAILED;
		dst = GetVehicle(dst_index);
	}
	if (!CheckOwnership(src->owner) || (dst != nullptr && !CheckOwnership(dst->owner))) return CMD_RESULT_FAILED;

	// The search skips the wagon's own chain, so a wagon without a named destination leaves it for
	// another chain of its kind, or for none.
	if (dst == nullptr && !IsEnginePart(src) && !IsArticulatedPart(src) && src->u.rail.track == TRACK_IN_DEPOT) {
		/* Wagons of one kind gather in one free chain. */
		dst = FindFreeWagonChainInDepot(src->tile, src->engine, TrainHead(src));
		if (dst != nullptr) dst = GetEndOfVehicleChain(dst);
	}
	// A click on an articulated part stands for the whole vehicle, so both ends of the move go
	// back to the first part. That also makes the test for moving a part onto itself reliable.
	while (IsArticulatedPart(src))
		src = GetPrevVehicleInChain(src);
	while (dst != nullptr && IsArticulatedPart(dst))
		dst = GetPrevVehicleInChain(dst);
	if (src == dst) return 0;

	Vehicle *src_head = TrainHead(src);
	Vehicle *dst_head = dst != nullptr ? TrainHead(dst) : nullptr;
	if (src_head == nullptr || (dst != nullptr && dst_head == nullptr)) return CMD_RESULT_FAILED;

	if (dst != nullptr) {
		dst = LastArticulatedPart(dst);
		if (IsRearHalfPart(dst) && !IsEnginePart(src)) {
			/* Wagons go behind a rear half only at the end of the train... */
			if (dst->next != nullptr) {
				dst = dst->next;
				dst = LastArticulatedPart(dst);
			} else {
				// Here the rear half closes the train, and the wagon goes in front of it. For F W
				// R with R as the destination, W becomes the destination. If the part in front is
				// the moved one itself, the move is refused.
				Vehicle *before = GetPrevVehicleInChain(dst);
				while (before != nullptr && IsArticulatedPart(before))
					before = GetPrevVehicleInChain(before);
				if (before == nullptr || before == src) return CMD_RESULT_FAILED;
				dst = LastArticulatedPart(before);
			}
		}
		if (IsEnginePart(src)) {
			/* ... and an engine put between a front half and its rear half goes behind the rear half. */
			for (Vehicle *u = dst_head; u != nullptr; u = u->next) {
				if (!IsMultiheaded(u) || !IsEnginePart(u) || u->u.rail.other_half == nullptr) continue;
				Vehicle *rear = u->u.rail.other_half;
				bool between = false;
				for (Vehicle *w = u; w != nullptr && w != rear; w = w->next)
					if (w == dst) between = true;
				// A destination at the front half itself counts as between the halves too, since
				// the walk starts there.
				if (between) {
					dst = LastArticulatedPart(rear);
					break;
				}
			}
		}
	}
	if (IsRearHalfPart(src)) return CommandError(STR_884C_CAN_T_DO_THAT);
	if ((p2 & 1) && dst_head == src_head) return 0;
	/* A run that would take a rear half away from its front half is refused like the rear half alone. */
	if ((p2 & 1) && SplitsMultiheadedPair(src)) return CommandError(STR_884C_CAN_T_DO_THAT);

	if (!IsChainStoppedInDepot(src_head)) {
		return CommandError(STR_8823_TRAIN_MUST_BE_STOPPED);
	}
	int max = MaxTrainParts();
	if (dst_head == src_head) {
		if (src == src_head && CountTrainPartsInDepot(src_head, false) > max) {
			Vehicle *n = NextNonArticulated(src);
			if (n != nullptr && IsEnginePart(n)) return CommandError(STR_8822_TRAIN_TOO_LONG);
		}
	} else {
		int m = 0;
		if (dst_head != nullptr) {
			if (!IsChainStoppedInDepot(dst_head)) {
				return CommandError(STR_8823_TRAIN_MUST_BE_STOPPED);
			}
			/* Two trains in two different depots cannot be joined. */
			if (dst_head->tile != src_head->tile) return CommandError(STR_8823_TRAIN_MUST_BE_STOPPED);
			m = CountTrainPartsInDepot(dst_head, false);
		}
		int n = CountPartsFrom(src, (p2 & 1) != 0);
		// The limit holds only for a train with an engine in front: with a limit of 10, three
		// wagons cannot join a train of 8. Free wagon chains may grow beyond it.
		if (n + m > max && ((dst_head != nullptr && IsFrontEngine(dst_head)) || (dst_head == nullptr && IsEnginePart(src)))) {
			return CommandError(STR_8822_TRAIN_TOO_LONG);
		}
	}
	bool new_train = dst == nullptr && IsEnginePart(src) && !IsFrontEngine(src);
	if (new_train && GetFreeUnitNumber(VEH_Train) > _patch_settings.max_trains) return CommandError(STR_00B9_TOO_MANY_VEHICLES_IN);
	if (dst != nullptr && IsTrainEngineSlot(dst_head->engine)) {
		// The engine at the head of the destination may refuse the part. 0xFD gives the standard
		// message, a lower answer picks the extension's own text, so that 5 reads text 0xD005, and
		// anything above lets the part in.
		uint16 r = RunVehicleCallbackWithParent(0x1D, 0, 0, dst_head->engine, src, dst_head);
		if (r == 0xFD) return CommandError(STR_8887_THIS_WAGON_CAN_T);
		if (r < 0xFD) return CommandError(FindBSXStringId(GetEngineBSXID(dst_head->engine), (uint16)(0xD000 + r)));
	}
	if ((flags & CMDF_EXECUTE) == 0) return 0;

	// The links to the old heads are dropped before parts change chains; TrainConsistChanged sets
	// them again for each resulting chain.
	for (Vehicle *u = src_head; u != nullptr; u = u->next)
		u->chain_head = nullptr;
	if (dst_head != nullptr)
		for (Vehicle *u = dst_head; u != nullptr; u = u->next)
			u->chain_head = nullptr;

	bool src_was_front = IsFrontEngine(src);
	Vehicle *rest; // what remains of the source train
	Vehicle *src_end;
	if (p2 & 1) {
		if (src == src_head) {
			rest = nullptr;
		} else {
			Vehicle *prev = src_head;
			while (prev->next != src)
				prev = prev->next;
			prev->next = nullptr;
			rest = src_head;
		}
		src_end = GetEndOfVehicleChain(src);
	} else {
		/* A front half takes its rear half along. */
		Vehicle *rear = IsMultiheaded(src) && IsEnginePart(src) ? src->u.rail.other_half : nullptr;
		// Taking the engine out may leave its own rear half at the head of the rest, as with F R
		// W. That case needs the new head back from the second unlinking. In F W R the rear half
		// lies further back, and the head stays W. Either way the moved run becomes F R.
		rest = UnlinkTrainPart(src, src_head);
		src_end = LastArticulatedPart(src);
		if (rear != nullptr && rest != nullptr && IsInChain(rear, rest)) {
			if (rear == rest) {
				rest = UnlinkTrainPart(rear, rest);
			} else {
				UnlinkTrainPart(rear, rest);
			}
			src_end->next = rear;
			src_end = LastArticulatedPart(rear);
		}
		if (rest != nullptr && src == src_head && !IsFrontEngine(rest)) {
			/* The first part left behind heads what remains. */
			if (IsWagonPart(rest)) {
				rest->subtype |= TRAIN_SUB_FREE_WAGON;
			}
		}
	}
	if (rest != nullptr && rest != src_head) {
		/* The rest lost its head: a wagon becomes a free wagon; an engine gets its own train below. */
		if (IsWagonPart(rest)) {
			rest->subtype = (uint8)((rest->subtype & ~TRAIN_SUB_FRONT) | TRAIN_SUB_FREE_WAGON);
		} else {
			rest->subtype &= ~TRAIN_SUB_FREE_WAGON;
		}
	}

	if (dst == nullptr) {
		if (IsEnginePart(src)) {
			// An engine that already was a front engine keeps its orders, number and name. Only
			// one that becomes a front engine now is set up from scratch.
			if (!src_was_front) {
				/* A new train starts with no orders. */
				src->subtype = (uint8)((src->subtype & ~TRAIN_SUB_FREE_WAGON) | TRAIN_SUB_FRONT);
				src->unit_number = GetFreeUnitNumber(VEH_Train);
				src->orders = nullptr;
				src->order_count = 0;
				src->order_position = 0;
				src->shared_next = src->shared_prev = nullptr;
				src->current_order.type = OT_EMPTY;
				src->current_order.flags = 0;
				src->current_order.refit_cargo = CARGO_NO_REFIT;
				src->name_string = STR_6002_TRAIN;
				src->last_station = INVALID_STATION_ID;
				src->vehstatus |= VS_STOPPED;
				src->service_period = _patch_settings.servint_trains;
				src->last_service_date = _today;
				if (IsTrainEngineSlot(src->engine)) {
					src->top_speed = RailVehInfo(src->engine)->max_speed;
					src->lifespan_days = GetEngine(src->engine)->life_years * 366;
				}
			}
		} else {
			src->subtype = (uint8)((src->subtype & ~TRAIN_SUB_FRONT) | TRAIN_SUB_FREE_WAGON);
		}
	} else {
		if (src_was_front) {
			CloseWindowByKey(WCLS_VEHICLE_VIEW, src->index);
			// The orders are given up while the engine still points to them; the pointers are
			// cleared after that. Inside another train the engine has no orders or number of its
			// own.
			DeleteVehicleOrders(src);
			src->unit_number = 0;
			src->orders = nullptr;
			src->order_count = 0;
		}
		src->subtype &= ~(TRAIN_SUB_FRONT | TRAIN_SUB_FREE_WAGON);
		// The end of the moved run takes over what followed the destination before the destination
		// is linked to the run. The other way round, the rest of the train would be lost.
		src_end->next = dst->next;
		dst->next = src;
	}

	Vehicle *heads[3] = {rest, dst == nullptr ? src : dst_head, nullptr};
	for (Vehicle *h : heads) {
		if (h == nullptr) continue;
		if (!IsFrontEngine(h) && !IsFreeWagon(h)) continue;
		// The parts must stand in their final order first, since smoke, wagon bonuses and the
		// length of the last part depend on who stands where.
		NormaliseTrainConsist(h);
		TrainConsistChanged(h);
		if (IsFrontEngine(h)) {
			UpdateTrainAcceleration(h);
			MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, h->index);
			MarkWindowDirtyByKey(WCLS_VEHICLE_REFIT, h->index);
			MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, h->index);
		}
	}
	if (rest != nullptr && !IsFrontEngine(rest) && !IsFreeWagon(rest)) {
		/* An engine left at the head of the rest becomes a train of its own. */
		ExecuteCommand(0, rest->index | (0xFFFFu << 16), 1, CMDF_EXECUTE, CMD_MOVE_RAIL_VEHICLE);
	}
	RefreshWindowDataByKey(WCLS_DEPOT, src->tile);
	MarkVehicleListsForRebuild();
	return 0;
}

/** Disposes one part and its articulated parts, which must already be out of any chain. */
static void DisposeTrainParts(Vehicle *v)
{
	while (v != nullptr) {
		// The next link is read before the part is given up and cleared before disposal, so each
		// call deals with a single part.
		Vehicle *n = v->next;
		v->next = nullptr;
		AbortDepotVehicleDrag(v);
		RememberVehicleBox(v);
		MarkVehicleBoxDirty(v);
		DisposeVehicle(v);
		v->type = 0;
		v = n;
	}
}

// Sells part p1. With p2 at 0 it goes alone, a front half taking its rear half with it; 1 also
// sells everything behind it; 2 additionally sorts the rest of a train whose front engine was sold
// into free chains. The income is returned as a negative cost.
CommandResult CmdSellOffRailVeh(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	if (p2 > 2) return CMD_RESULT_FAILED;
	Vehicle *v = GetOwnVehicleOfType(p1, VEH_Train);
	if (v == nullptr) return CMD_RESULT_FAILED;
	while (IsArticulatedPart(v))
		v = GetPrevVehicleInChain(v);
	Vehicle *head = TrainHead(v);
	if (head == nullptr) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_NEW_VEHICLES;
	if (!IsChainStoppedInDepot(head)) {
		return CommandError(STR_8823_TRAIN_MUST_BE_STOPPED);
	}
	if (IsRearHalfPart(v)) return CommandError(STR_884C_CAN_T_DO_THAT);
	if (p2 == 1 && SplitsMultiheadedPair(v)) return CommandError(STR_884C_CAN_T_DO_THAT);

	int64 income = 0;
	if (p2 == 1) {
		for (Vehicle *u = v; u != nullptr; u = u->next)
			income += u->value;
	} else {
		income = v->value;
		if (IsMultiheaded(v) && v->u.rail.other_half != nullptr) income += v->u.rail.other_half->value;
	}
	if ((flags & CMDF_EXECUTE) == 0) return -(CommandResult)income;

	TileIndex tile = head->tile;
	if (v == head && IsFrontEngine(v)) CloseWindowByKey(WCLS_VEHICLE_VIEW, v->index);
	if (IsLocalPlayer() && (p2 == 1 || !IsWagonPart(v))) MarkWindowDirtyByKey(WCLS_RENEWAL_SETUP, VEH_Train);
	RefreshWindowDataByKey(WCLS_DEPOT, tile);
	MarkVehicleListsForRebuild();
	for (Vehicle *u = head; u != nullptr; u = u->next)
		u->chain_head = nullptr;

	if (p2 == 1) {
		if (v == head) {
			DisposeTrainParts(v);
		} else {
			Vehicle *prev = GetPrevVehicleInChain(v);
			prev->next = nullptr;
			DisposeTrainParts(v);
			NormaliseTrainConsist(head);
			TrainConsistChanged(head);
			if (IsFrontEngine(head)) UpdateTrainAcceleration(head);
		}
		return -(CommandResult)income;
	}

	Vehicle *rear = IsMultiheaded(v) && IsEnginePart(v) ? v->u.rail.other_half : nullptr;
	Vehicle *new_head = head;
	bool sold_front = v == head && IsFrontEngine(v);
	if (v == head) {
		Vehicle *n = NextNonArticulated(v);
		// The engine's own rear half is sold too, so it must not be taken for the one that carries
		// on.
		if (n == rear && rear != nullptr) n = NextNonArticulated(rear);
		if (sold_front && n != nullptr && IsEnginePart(n)) {
			/* The next engine carries on with the train's orders and number. */
			n->orders = v->orders;
			n->order_position = v->order_position;
			n->order_count = v->order_count;
			n->unit_number = v->unit_number;
			n->current_order = v->current_order;
			n->shared_next = v->shared_next;
			n->shared_prev = v->shared_prev;
			// The trains sharing these orders still point to the engine being sold, so both
			// neighbours are pointed to its successor. The old engine's own links are cleared
			// further down, before it is disposed of.
			if (n->shared_next != nullptr) n->shared_next->shared_prev = n;
			if (n->shared_prev != nullptr) n->shared_prev->shared_next = n;
			n->name_string = v->name_string;
			n->vehstatus |= VS_STOPPED;
			n->last_station = v->last_station;
			n->service_period = v->service_period;
			n->subtype |= TRAIN_SUB_FRONT;
			v->orders = nullptr;
			v->order_count = 0;
			v->shared_next = v->shared_prev = nullptr;
			v->unit_number = 0;
			if (IsLocalPlayer()) OpenTrainWindow(n);
		}
	}
	if (rear != nullptr) {
		Vehicle *after = UnlinkTrainPart(rear, head);
		if (rear == head) new_head = after;
		DisposeTrainParts(rear);
	}
	// The rear half is already gone, so this removes the sold part and gives back the head of what
	// is left. That result matters only if the sold part was the head; otherwise the old head
	// stays.
	Vehicle *first = UnlinkTrainPart(v, new_head == nullptr ? v : new_head);
	new_head = v == new_head ? first : new_head;
	DisposeTrainParts(v);

	if (new_head != nullptr) {
		if (!IsFrontEngine(new_head) && !IsFreeWagon(new_head)) {
			if (IsWagonPart(new_head)) new_head->subtype |= TRAIN_SUB_FREE_WAGON;
		}
		if (IsFrontEngine(new_head) || IsFreeWagon(new_head)) {
			NormaliseTrainConsist(new_head);
			TrainConsistChanged(new_head);
			if (IsFrontEngine(new_head)) UpdateTrainAcceleration(new_head);
		} else {
			/* An engine without the front role left at the head: it gets a train of its own. */
			ExecuteCommand(0, new_head->index | (0xFFFFu << 16), 1, CMDF_EXECUTE, CMD_MOVE_RAIL_VEHICLE);
		}
		if (p2 == 2 && sold_front) {
			/* Every remaining part goes to a chain of its own, which sorts the wagons by kind. */
			Vehicle *h = TrainHead(new_head);
			while (h != nullptr) {
				// The successor has to be read first, since the move changes the links of h. With
				// no destination given, the move command gathers wagons of the same engine number
				// in one chain.
				Vehicle *n = NextNonArticulated(h);
				ExecuteCommand(0, h->index | (0xFFFFu << 16), 0, CMDF_EXECUTE, CMD_MOVE_RAIL_VEHICLE);
				h = n;
			}
		}
	}
	return -(CommandResult)income;
}

// Refits part p1 and every part behind it to the cargo in the low byte of p2, with the variant in
// the byte above. The train must stand stopped in a depot with a front engine, so loose wagons are
// refused. The total capacity is handed back through _returned_refit_capacity in test runs as
// well, which lets a window show it beforehand.
CommandResult CmdChangeTrainCargo(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	Vehicle *v = GetOwnVehicleOfType(p1, VEH_Train);
	if (v == nullptr) return CMD_RESULT_FAILED;
	Vehicle *head = TrainHead(v);
	if (head == nullptr || CountTrainPartsInDepot(head, true) < 0) return CommandError(STR_8844_TRAIN_MUST_BE_STOPPED);
	uint cargo = p2 & 0xFF;
	if (cargo >= NUM_CARGO) return CMD_RESULT_FAILED;
	_expense_category = EXPENSES_TRAIN_RUN;

	CommandResult cost = 0;
	uint total = 0;
	for (Vehicle *u = v; u != nullptr; u = u->next) {
		if (!IsTrainEngineSlot(u->engine) || u->capacity == 0 || !IsEngineRefittableTo(u->engine, cargo)) continue;
		const RailVehicleInfo *rvi = RailVehInfo(u->engine);
		const uint16 cb = GetRefitCapacityCallback(u, (uint8)cargo, (uint8)((p2 >> 8) & 0xFF));
		// An extension answer wins over the built-in conversion; 0xFFFF means there was none.
		const uint capacity = cb != 0xFFFF ? cb : ConvertRefitCapacity(rvi->capacity, rvi->cargo_type, cargo);
		total += capacity;
		if (capacity == 0) continue;
		if (cargo != u->cargo_type) cost = AddCost(cost, GetRefitCost(u->engine));
		if (flags & CMDF_EXECUTE) {
			// The load survives only if the cargo stays the same, cut to the new capacity: 30
			// aboard with room for 20 leaves 20. With another cargo it is thrown away. A part that
			// already carries this cargo costs nothing.
			u->load = cargo == u->cargo_type ? (uint16)std::min<uint>(capacity, u->load) : 0;
			u->capacity = (uint16)capacity;
			u->cargo_type = (uint8)cargo;
			u->cargo_variant = (uint8)((p2 >> 8) & 0xFF);
		}
	}
	_returned_refit_capacity = (uint16)std::min<uint>(total, 0xFFFF);
	if (flags & CMDF_EXECUTE) {
		if (IsFrontEngine(head) || IsFreeWagon(head)) TrainConsistChanged(head);
		MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, head->index);
		MarkWindowDirtyByKey(WCLS_DEPOT, head->tile);
		MarkWindowClassDirty(WCLS_TRAIN_LIST);
	}
	return cost;
}

/** A front engine of the acting company named by p1, or null. */
static Vehicle *GetOwnTrain(uint32 p1)
{
	Vehicle *v = GetOwnVehicleOfType(p1, VEH_Train);
	return v != nullptr && IsFrontEngine(v) ? v : nullptr;
}

CommandResult CmdHaltResumeTrain(TileIndex, uint32 flags, uint32 p1, uint32)
{
	Vehicle *v = GetOwnTrain(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	if (uint16 refusal = GetVehicleStartStopRefusal(v); refusal != 0) return CommandError(refusal);
	// Only starting is refused for lack of power. A train without power on its present rail can
	// still be stopped.
	if ((v->vehstatus & VS_STOPPED) && v->u.rail.cached_total_power == 0) return CommandError(STR_8889_CAN_T_START_A);
	if (flags & CMDF_EXECUTE) {
		if (CountTrainPartsInDepot(v, true) >= 0) DeleteVehicleNews(v->index, STR_881F_TRAIN_IS_WAITING_IN);
		v->vehstatus ^= VS_STOPPED;
		v->u.rail.days_since_progress = 0;
		MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
		MarkWindowDirtyByKey(WCLS_DEPOT, v->tile);
	}
	return 0;
}

CommandResult CmdOverrideTrainSignal(TileIndex, uint32 flags, uint32 p1, uint32)
{
	Vehicle *v = GetOwnTrain(p1);
	if (v == nullptr) return CMD_RESULT_FAILED;
	// The counter drops once in every pass of TrainFrontTick, and there are two passes per tick,
	// so 80 lasts for 40 ticks. During that time a red signal does not hold the train, nor does
	// the wait in a depot.
	if (flags & CMDF_EXECUTE) v->u.rail.signal_override_ticks = 80;
	return 0;
}

CommandResult CmdFlipTrainDirection(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	Vehicle *v = GetOwnVehicleOfType(p1, VEH_Train);
	if (v == nullptr) return CMD_RESULT_FAILED;
	if (p2 != 0) {
		Vehicle *head = TrainHead(v);
		// Only a single self-contained part can be turned around alone. A half of a two-headed
		// engine, or a vehicle with articulated parts, would no longer fit its partner.
		if (head == nullptr || IsMultiheaded(v) || QueryArticulatedPartCount(v->engine) != 0 ||
		    (v->next != nullptr && IsArticulatedPart(v->next)) || IsArticulatedPart(v)) {
			return CommandError(STR_9032_THIS_VEHICLE_CAN_T);
		}
		if (!IsChainStoppedInDepot(head)) {
			return CommandError(STR_8823_TRAIN_MUST_BE_STOPPED);
		}
		if (flags & CMDF_EXECUTE) {
			v->u.rail.rail_flags ^= RAILF_REVERSED;
			v->image = GetTrainSpriteForDirection(v, v->facing);
			MarkWindowDirtyByKey(WCLS_DEPOT, head->tile);
			MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, head->index);
		}
		return 0;
	}
	if (!IsFrontEngine(v)) return CMD_RESULT_FAILED;
	if (v->u.rail.crash_ticks != 0 || v->breakdown_state != 0) return CMD_RESULT_FAILED;
	if (flags & CMDF_EXECUTE) {
		if (_patch_settings.realistic_acceleration && v->speed != 0) {
			// With realistic acceleration a moving train brakes first, and TrainFrontTick turns it
			// when it stands still. As the flag is toggled, a second command before that calls the
			// turn off.
			v->u.rail.rail_flags ^= RAILF_REVERSE_PENDING;
		} else {
			v->speed = 0;
			TurnTrainAround(v);
		}
	}
	return 0;
}

// A distance of -1 means that no depot was found. A train already on a depot tile gets that tile
// at distance 0, without a search.
TrainDepotSearch FindClosestTrainDepot(Vehicle *head, uint max_distance)
{
	assert((head->vehstatus & VS_CRASHED) == 0);
	TrainDepotSearch r{-1, 0, false};
	if (IsRailDepotTile(head->tile)) {
		r.distance = 0;
		r.tile = head->tile;
		return r;
	}
	TileIndex tile;
	bool reversed = false;
	if (_patch_settings.yapf.rail_use_yapf) {
		if (YapfSearchDepotForTrain(head, max_distance, 100000, &tile, &reversed)) {
			r.distance = (int)(max_distance / 2);
			r.tile = tile;
			r.reverse = reversed;
		}
		return r;
	}
	TrainDepotRoute found = _patch_settings.new_pathfinding_all ? NpfFindTrainDepot(head) : NtpFindTrainDepot(head);
	if (found.distance >= 0) r = TrainDepotSearch{found.distance, found.tile, found.reverse};
	return r;
}

CommandResult CmdHeadTrainToDepot(TileIndex, uint32 flags, uint32 p1, uint32 p2)
{
	if (p2 & 2) return SendVehicleListToDepot(VEH_Train, flags, (p2 & 1) != 0, _acting_player, (uint16)(p2 & VLW_MASK), (uint16)p1);
	Vehicle *v = GetOwnTrain(p1);
	if (v == nullptr || (v->vehstatus & VS_CRASHED)) return CMD_RESULT_FAILED;
	bool service_only = (p2 & 1) != 0;
	Order &cur = v->current_order;
	// A train already on its way to a depot has that trip changed or called off; no new search is
	// made.
	if (cur.type == OT_TO_DEPOT) return ToggleOrCancelDepotOrder(v, flags, p2);
	if (v->speed == 0 && IsTrainInDepot(v)) return CMD_RESULT_FAILED;
	TrainDepotSearch s = FindClosestTrainDepot(v, 0);
	if (s.distance < 0) return CommandError(STR_884F_CAN_T_FIND_A);
	const Depot *depot = FindDepotAtTile(s.tile);
	if (depot == nullptr) return CommandError(STR_884F_CAN_T_FIND_A);
	if (flags & CMDF_EXECUTE) {
		cur.type = OT_TO_DEPOT;
		cur.flags = (uint8)(OFLAG_NON_STOP | (service_only ? 0 : OFLAG_STOP_IN_DEPOT));
		cur.destination = depot->index;
		cur.refit_cargo = 255;
		v->target_tile = s.tile;
		MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
		// The order is in place before the train is turned. The turn is needed when the depot was
		// found in the direction behind the train.
		if (s.reverse) ExecuteCommand(v->tile, v->index, 0, CMDF_EXECUTE, CMD_FLIP_TRAIN_DIRECTION);
	}
	return 0;
}

/* ==== The daily procedure ==== */

static bool HasDepotOrder(const Vehicle *v)
{
	uint i = 0;
	for (const Order *o = v->orders; o != nullptr && i < v->order_count; o = o->next, i++)
		if (o->type == OT_TO_DEPOT) return true;
	return false;
}

static void CheckTrainService(Vehicle *v)
{
	if (_patch_settings.servint_trains == 0 || !VehicleWantsService(v) || (v->vehstatus & VS_STOPPED)) return;
	if (_patch_settings.gotodepot && HasDepotOrder(v)) return;
	// Depot trips from the order list, or those meant to end with a stop, are not service trips
	// and are left alone.
	if (v->current_order.type == OT_TO_DEPOT && (v->current_order.flags & (OFLAG_LISTED_DEPOT | OFLAG_STOP_IN_DEPOT))) return;
	if (CountTrainPartsInDepot(v, false) >= 0) {
		RecordVehicleService(v);
		return;
	}
	TrainDepotSearch s = FindClosestTrainDepot(v, 16);
	const Depot *depot = s.distance >= 0 && s.distance <= 16 ? FindDepotAtTile(s.tile) : nullptr;
	if (depot == nullptr) {
		if (v->current_order.type == OT_TO_DEPOT) CancelDepotTrip(v);
		return;
	}
	// With another depot now closer, the train mostly keeps its present goal: 53247 of the 65536
	// values, about 81 percent, lie above 12288. This stops it from changing its mind every day.
	// The number is drawn only if the earlier conditions hold, which keeps the random sequence
	// fixed by the game state.
	if (v->current_order.type == OT_TO_DEPOT && v->current_order.destination != depot->index && (NextGameRandom() & 0xFFFF) > 12288) {
		return;
	}
	SendVehicleForService(v, depot->index, depot->tile);
}

// Runs once a day for each part. Every part loses value on every eighth day, while breakdowns,
// age, service, orders and costs belong to the front engine alone. A stopped train still ages but
// pays no running costs.
void TrainDailyProcedure(Vehicle *v)
{
	if ((++v->day_count & 7) == 0) DepreciateVehicle(v);
	if (!IsFrontEngine(v)) return;
	RollVehicleBreakdown(v);
	AdvanceVehicleAge(v);
	if (v->u.rail.crash_ticks == 0) CheckTrainService(v);
	ReviewVehicleOrders(v);
	if (v->current_order.type == OT_TO_STATION) {
		const Station *st = GetStation(v->current_order.destination);
		// The station's rail part can change while the train is under way, so its target is
		// refreshed daily.
		if (st != nullptr && IsValidStation(st) && st->rail_tile != 0) v->target_tile = st->rail_tile;
	}
	if (v->vehstatus & VS_STOPPED) return;
	int32 cost = SumTrainRunningCost(v) / 364;
	ChargeDailyRunningCost(v, cost, EXPENSES_TRAIN_RUN, WCLS_TRAIN_LIST);
}

void RollOverTrainProfits()
{
	for (uint i = 0; i < GetVehiclePoolSize(); i++) {
		Vehicle *v = GetVehicle(i);
		if (v->type != VEH_Train || !IsFrontEngine(v)) continue;
		// The warning has to read the year's profit before the roll-over below closes the year.
		if (_patch_settings.train_income_warn && v->owner == _interactive_player && v->age >= 730 && v->year_profit < 0) {
			SetDParam(0, v->unit_number);
			SetDParam(1, (uint32)v->year_profit);
			AddNewsItem(STR_0390_TRAIN_PROFIT_LAST_YEAR, 0x50A00, v->index, 0);
		}
		RollOverVehicleProfit(v);
	}
}

/* ==== Movement ==== */

uint SumTrainPassengers(const Vehicle *head)
{
	uint n = 0;
	for (const Vehicle *u = head; u != nullptr; u = u->next)
		if (u->cargo_type == 0) n += u->load;
	return n;
}

void SetTrainCrashed(Vehicle *head)
{
	// A non-zero crash_ticks marks a wreck and also counts its burning. Setting it again would
	// restart the fire, so a second crash changes nothing.
	if (head->u.rail.crash_ticks != 0) return;
	head->u.rail.crash_ticks = 1;
	for (Vehicle *u = head; u != nullptr; u = u->next)
		u->vehstatus |= VS_CRASHED;
	MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, head->index);
}

void UpdateSignalsAtTrainTile(TileIndex tile, DiagDirection d, Track track)
{
	if (!IsTileType(tile, MP_RAILWAY)) return;
	if (IsRailDepotTile(tile)) {
		RecomputeSignalSegment(tile, GetRailDepotDirection(tile));
		return;
	}
	if (!HasSignals(tile)) return;
	(void)d;
	// Callers may pass INVALID_TRACK when they could not tell which track was left; the bound
	// filters that out.
	if (track < TRACK_END) UpdateSignalsBothWays(tile, track);
}

static void *TestTrainOnTile(Vehicle *v, void *data)
{
	return v->type == VEH_Train && v->tile == *static_cast<TileIndex *>(data) ? v : nullptr;
}

// Opens a crossing only when no train part stands on its tile any more. The test goes by v->tile,
// so a part about to leave must already carry another tile when this is called.
void ReleaseLevelCrossing(TileIndex tile)
{
	if (!IsLevelCrossingTile(tile) || !IsCrossingBarred(tile)) return;
	if (FindVehicleNearTile(tile, &tile, TestTrainOnTile) != nullptr) return;
	UnbarCrossing(tile);
	MarkTileIndexDirty(tile);
}

static uint8 GetNewVehicleDirection(int dx, int dy)
{
	// Each step of -1, 0 or 1 in x and y gets its own table place: (-1, -1) gives 0, (0, 0) gives
	// 5 and (1, 1) gives 10. Larger differences must be clamped by the caller.
	uint offs = (uint)(dx + 5 + 4 * dy);
	assert(offs < 11);
	return _new_vehicle_direction[offs];
}

/** The tile ahead of a part and the exit direction it moves towards, by its facing and track. */
static DiagDirection TrainExitDirection(const Vehicle *v)
{
	uint f = v->facing & 7;
	if (f & 1) return (DiagDirection)(f >> 1);
	// A part with an even facing runs across a corner and can leave by one of two sides. For
	// facing 2 these are side 1 and side 0, and the track bit decides which. Odd facings lead
	// straight to one side: 5 gives side 2.
	if (v->u.rail.track == _even_facing_first_exit_track[f >> 1]) return (DiagDirection)(f >> 1);
	return (DiagDirection)(((f >> 1) + 3) & 3);
}

static void TrainStopAndTurn(Vehicle *v)
{
	v->speed = 0;
	v->speed_fraction = 0;
	v->load_wait = 0;
	TurnTrainAround(v);
}

// Looks at the tile ahead of the front engine, slows it before a dead end or red signal, and
// closes a crossing in its way. A false result means the train has been turned, so the caller must
// give up the step it had planned.
bool CheckTrainLineAhead(Vehicle *v)
{
	if (v->breakdown_state >= 2) {
		v->vehstatus |= VS_TRAIN_SLOWED;
		// The speed cap follows the high four bits of the breakdown counter, read from the far end
		// of the table: a counter of 0x35 gives 3 ^ 15 = 12. As the counter falls, the index
		// rises.
		uint cap = _train_approach_speed[((v->breakdown_state >> 4) ^ 15) & 15];
		if (v->speed > cap) v->speed = (uint16)cap;
	} else {
		v->vehstatus &= ~VS_TRAIN_SLOWED;
	}
	uint8 t = v->u.rail.track;
	/* A part on a depot tile is on its way in or out; the depot's own procedure takes it in at the door. */
	if (t == TRACK_IN_WORMHOLE || t == TRACK_IN_DEPOT || IsRailDepotTile(v->tile)) return true;
	DiagDirection dir = TrainExitDirection(v);
	// The way on leads through the tunnel, so the tile next to the portal says nothing about the
	// line.
	if (IsTunnelTile(v->tile) && GetTunnelDirection(v->tile) == dir) return true;

	TileIndexDiffC step = _tileoffs_by_diagdir[dir];
	int nx = (int)TileX(v->tile) + step.x, ny = (int)TileY(v->tile) + step.y;
	uint x = (uint)v->x_pos & 15, y = (uint)v->y_pos & 15;
	int d;
	switch (v->facing & 7) {
	case 0:
		d = 22 - (int)x - (int)y;
		break;
	case 1:
		d = 15 - (int)x;
		break;
	case 2:
		d = (int)y - (int)x + 7;
		break;
	case 3:
		d = (int)y;
		break;
	case 4:
		d = (int)x + (int)y - 8;
		break;
	case 5:
		d = (int)x;
		break;
	case 6:
		d = (int)x - (int)y + 7;
		break;
	default:
		d = 15 - (int)y;
		break;
	}
	/* d counts the steps already made towards the edge; the table is read from the far end. */
	auto slow = [&](void) {
		uint cap = _train_approach_speed[d & 15];
		// Across a corner the cap is half that of straight track.
		if ((v->facing & 1) == 0) cap /= 2;
		if (v->speed > cap) v->speed = (uint16)cap;
		v->vehstatus |= VS_TRAIN_SLOWED;
	};
	// This holds from step 12 on. Before that the train only slows for an end of line; in the last
	// few steps it turns.
	bool near_edge = d + 4 > 15;
	uint32 ts = 0;
	TileIndex tile = 0;
	// Beyond the map edge the track status stays 0, which makes the edge a dead end like any
	// other.
	if (nx >= 0 && ny >= 0 && (uint)nx < MapSizeX() && (uint)ny < MapSizeY()) {
		tile = TileXY((uint)nx, (uint)ny);
		ts = GetTileTrackStatus(tile, TRANSPORT_RAIL);
	}
	uint32 reach = DiagdirReachesTrackdirs(dir);
	uint32 bits = ts & reach;
	if (bits == 0) {
		if (near_edge) {
			TrainStopAndTurn(v);
			return false;
		}
		slow();
		return true;
	}
	// A depot whose door faces the way the train is heading would be entered from behind, so it
	// counts as an end of line.
	if (near_edge && (!IsRailTileUsableByTrain(v, tile) || (IsRailDepotTile(tile) && GetRailDepotDirection(tile) == dir))) {
		TrainStopAndTurn(v);
		return false;
	}
	// The high half of the track status holds the red signals, in the same bit order as the track
	// directions in the low half. One reachable direction with a red signal is enough to slow the
	// train, since its path is not chosen until it enters the tile.
	if ((ts >> 16) & bits) {
		slow();
		return true;
	}
	if (IsLevelCrossingTile(tile) && !IsCrossingBarred(tile)) {
		BarCrossing(tile);
		PlaySoundAtTile(SND_CROSSING, tile);
		MarkTileIndexDirty(tile);
	}
	return true;
}

/** Swaps what two parts have of their place on the track; each then faces the other way. */
static void SwapTrainPartPlaces(Vehicle *a, Vehicle *b)
{
	auto flip_slope = [](uint8 f) {
		uint8 r = f & ~(RAILF_UPHILL | RAILF_DOWNHILL);
		if (f & RAILF_UPHILL) r |= RAILF_DOWNHILL;
		if (f & RAILF_DOWNHILL) r |= RAILF_UPHILL;
		return r;
	};
	std::swap(a->vehstatus, b->vehstatus);
	/* Only the invisibility moves; the rest of the status stays with each record. */
	uint8 av = a->vehstatus, bv = b->vehstatus;
	a->vehstatus = (uint8)((bv & ~VS_INVISIBLE) | (av & VS_INVISIBLE));
	b->vehstatus = (uint8)((av & ~VS_INVISIBLE) | (bv & VS_INVISIBLE));
	std::swap(a->u.rail.track, b->u.rail.track);
	std::swap(a->facing, b->facing);
	std::swap(a->x_pos, b->x_pos);
	std::swap(a->y_pos, b->y_pos);
	std::swap(a->tile, b->tile);
	std::swap(a->z_level, b->z_level);
	uint8 sa = a->u.rail.rail_flags & (RAILF_UPHILL | RAILF_DOWNHILL), sb = b->u.rail.rail_flags & (RAILF_UPHILL | RAILF_DOWNHILL);
	a->u.rail.rail_flags = (uint8)((a->u.rail.rail_flags & ~(RAILF_UPHILL | RAILF_DOWNHILL)) | (flip_slope(sb)));
	b->u.rail.rail_flags = (uint8)((b->u.rail.rail_flags & ~(RAILF_UPHILL | RAILF_DOWNHILL)) | (flip_slope(sa)));
	// The track has been swapped already, so this tests where the part stands now. Inside a depot
	// the facing stays, because parts there look out of the door in either case.
	if (a->u.rail.track != TRACK_IN_DEPOT) a->facing ^= 4;
	if (b->u.rail.track != TRACK_IN_DEPOT) b->facing ^= 4;
}

static Vehicle *TrainPartAt(Vehicle *head, int n)
{
	Vehicle *u = head;
	for (int i = 0; i < n && u != nullptr; i++)
		u = u->next;
	return u;
}

static void TrainControllerFrom(Vehicle *v, Vehicle *prev, Vehicle *head, bool update_image);

// Makes room for unequal part lengths around a turn. Each round moves the inner parts forward
// behind part a, by the length difference between a and the part it is matched with. The call
// before the swap handles pairs whose front part is longer, the call after it those whose rear
// part is longer. With four parts of lengths 8, 8, 4, 8, the first call moves the two middle parts
// 4 steps.
void ShiftPartsForReverse(Vehicle *head, bool before)
{
	int n = (int)GetVehicleChainLength(head);
	if (n < 3) return;
	for (int k = 0; n - 2 * k > 2; k++) {
		Vehicle *a = TrainPartAt(head, k);
		Vehicle *first = a->next;
		Vehicle *last = TrainPartAt(head, n - 2 - k);
		int d = last->u.rail.part_length - a->u.rail.part_length;
		if (before) d = -d;
		if (d <= 0) continue;
		// The chain is cut behind the last inner part for a moment, as the controller would
		// otherwise move the parts behind it as well.
		Vehicle *tail = last->next;
		last->next = nullptr;
		for (int i = 0; i < d; i++)
			TrainControllerFrom(first, a, head, false);
		last->next = tail;
	}
}

void TurnTrainAround(Vehicle *head)
{
	if (IsRailDepotTile(head->tile)) RefreshWindowDataByKey(WCLS_DEPOT, head->tile);
	if (head->u.rail.track != TRACK_IN_WORMHOLE && head->u.rail.track != TRACK_IN_DEPOT) {
		DiagDirection d = TrainExitDirection(head);
		TileIndexDiffC step = _tileoffs_by_diagdir[d];
		int nx = (int)TileX(head->tile) + step.x, ny = (int)TileY(head->tile) + step.y;
		// The front engine closed the crossing ahead of it, and nobody will pass it now, so it is
		// opened unless another part stands there.
		if (nx >= 0 && ny >= 0 && (uint)nx < MapSizeX() && (uint)ny < MapSizeY()) ReleaseLevelCrossing(TileXY((uint)nx, (uint)ny));
	}
	ShiftPartsForReverse(head, true);

	int n = (int)GetVehicleChainLength(head);
	// The records keep their order, so the head, with its orders and number, stays the same record
	// and only moves to the other end. Five parts swap as 0 with 4 and 1 with 3, while part 2 only
	// turns on the spot.
	for (int l = 0, r = n - 1; l <= r; l++, r--) {
		Vehicle *a = TrainPartAt(head, l);
		Vehicle *b = TrainPartAt(head, r);
		if (a != b) {
			SwapTrainPartPlaces(a, b);
			ReinitTrainPart(a);
			ReinitTrainPart(b);
			DispatchVehicleEnter(a, a->tile, a->x_pos, a->y_pos);
			DispatchVehicleEnter(b, b->tile, b->x_pos, b->y_pos);
		} else {
			if (a->u.rail.track != TRACK_IN_DEPOT) a->facing ^= 4;
			ReinitTrainPart(a);
			DispatchVehicleEnter(a, a->tile, a->x_pos, a->y_pos);
		}
		// Swapped parts may stand on another rail type, so the power is added up again.
		RecomputeTrainPower(head);
	}
	ShiftPartsForReverse(head, false);
	if (IsRailDepotTile(head->tile)) RefreshWindowDataByKey(WCLS_DEPOT, head->tile);
	head->u.rail.rail_flags &= ~RAILF_REVERSE_PENDING;
}

static uint8 ChooseTrainTrack(Vehicle *v, TileIndex tile, DiagDirection enterdir, uint32 trackdirs)
{
	// The two directions of a track lie eight bits apart, so folding the halves gives one bit per
	// track: direction bit 9 stands for track bit 1. With one track or none there is nothing to
	// decide; the path search is skipped and the lost flag left as it is.
	uint8 bits = (uint8)((trackdirs | (trackdirs >> 8)) & TRACK_BIT_ALL);
	if ((bits & (bits - 1)) == 0) return bits;
	uint8 best = INVALID_TRACKDIR;
	bool path_not_found = false;
	if (_patch_settings.yapf.rail_use_yapf) {
		best = YapfSelectTrainTrackdir(v, tile, enterdir, trackdirs & TRACKDIR_BIT_MASK, &path_not_found);
	} else {
		TrainRouteChoice c = _patch_settings.new_pathfinding_all ? NpfChooseTrainTrackdir(v) : NtpChooseTrainTrackdir(v, enterdir);
		best = c.trackdir;
		path_not_found = c.lost;
	}
	uint8 chosen;
	if (best == INVALID_TRACKDIR || !IsValidTrackdir(best) || ((trackdirs >> best) & 1) == 0) {
		// If the search gives nothing usable, the lowest track bit is taken: 6 & -6 = 2. The train
		// therefore keeps moving even without a path.
		chosen = (uint8)(bits & (~bits + 1));
	} else {
		chosen = TrackToTrackBits(TrackdirToTrack(best));
	}
	if (path_not_found) {
		// The flag makes the news appear once per loss and not at every junction. It is cleared as
		// soon as a search finds a way again.
		if ((v->u.rail.rail_flags & RAILF_LOST) == 0) {
			v->u.rail.rail_flags |= RAILF_LOST;
			if (_patch_settings.lost_train_warn && v->owner == _interactive_player) {
				SetDParam(0, v->unit_number);
				AddNewsItem(STR_038F_TRAIN_IS_LOST, 0x50A00, v->index, 0);
			}
		}
	} else {
		v->u.rail.rail_flags &= ~RAILF_LOST;
	}
	if ((chosen & bits) == 0) chosen = (uint8)(bits & (~bits + 1));
	return chosen;
}

/** Whether a front engine on the tile comes towards the train. */
struct ApproachQuery {
	TileIndex tile;
	uint8 facing;
};
static void *TestTrainApproaching(Vehicle *u, void *data)
{
	const ApproachQuery *q = static_cast<const ApproachQuery *>(data);
	if (u->type != VEH_Train || !IsFrontEngine(u) || u->tile != q->tile) return nullptr;
	uint diff = (u->facing - q->facing) & 7;
	// A difference of 4 is head-on. A train below speed 6 also counts if it points anywhere but
	// roughly the same way, as it may be standing on a bend or across.
	if (diff == 4 || (u->speed < 6 && diff != 0 && diff != 1 && diff != 7)) return u;
	return nullptr;
}

static void TrainArrivesAtStation(Vehicle *v, uint16 station)
{
	v->last_station = station;
	AnnounceFirstArrival(v, GetStation(station), STATION_SEEN_TRAIN, STR_8801_FIRST_TRAIN_ARRIVES_AT);
	Order &cur = v->current_order;
	if (cur.type == OT_TO_STATION && cur.destination == station) {
		cur.type = OT_LOADING;
		// The non-stop bit is reused while loading to mark a stop that the order asked for.
		// HandleTrainLoading moves on to the next order only with that bit, so a stop made in
		// passing, with flags 0, does not use up an order.
		cur.flags = (uint8)((cur.flags & 7) | OFLAG_NON_STOP);
	} else {
		cur.type = OT_LOADING;
		cur.flags = 0;
	}
	_expense_category = EXPENSES_TRAIN_INC;
	if (LoadUnloadVehicle(v, true)) {
		MarkWindowClassDirty(WCLS_TRAIN_LIST);
		UpdateTrainWeights(v);
		UpdateTrainAcceleration(v);
	}
	UpdateTrainImages(v);
	MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
}

/** Moves v and the parts behind it one step; prev is the part before v (null for the front). */
static void TrainControllerFrom(Vehicle *v, Vehicle *prev, Vehicle *head, bool update_image)
{
	// The front goes first, and each following part steers by the one ahead of it. A return ends
	// the step for all parts behind as well.
	for (; v != nullptr; prev = v, v = v->next) {
		RememberVehicleBox(v);
		VehiclePosStep gp;
		bool same_tile = GetNextVehiclePos(v, &gp);
		bool tile_changed = false;
		uint8 new_facing = v->facing;

		if (v->u.rail.track == TRACK_IN_WORMHOLE) {
			uint32 r = IsValidTile(gp.new_tile) && IsTunnelTile(gp.new_tile) ? DispatchVehicleEnter(v, gp.new_tile, gp.x, gp.y) : 0;
			if ((r & VE_ENTERED_WORMHOLE) == 0) {
				v->x_pos = gp.x;
				v->y_pos = gp.y;
				RefreshVehicleScreenBox(v);
				continue;
			}
		} else if (same_tile) {
			// A part still inside the depot stands still.
			if (v->u.rail.track == TRACK_IN_DEPOT) {
				gp.x = v->x_pos;
				gp.y = v->y_pos;
			} else {
				// Only the front looks ahead. If it turned the train, the parts now stand
				// elsewhere and this step must not go on.
				if (prev == nullptr && !CheckTrainLineAhead(v)) return;
				uint32 r = DispatchVehicleEnter(v, gp.new_tile, gp.x, gp.y);
				if (r & VE_CANNOT_ENTER) goto invalid_rail;
				if (r & VE_ENTERED_STATION) {
					// The station number comes back above the low eight bits of the enter result.
					// The train is loading from here on, so the step ends at once.
					TrainArrivesAtStation(v, (uint16)(r >> 8));
					return;
				}
				if (v->current_order.type == OT_DEPARTING && prev == nullptr) {
					v->current_order.type = OT_EMPTY;
					v->current_order.flags = 0;
					MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
				}
			}
		} else {
			int dx = (int)TileX(gp.new_tile) - (int)TileX(gp.old_tile);
			int dy = (int)TileY(gp.new_tile) - (int)TileY(gp.old_tile);
			DiagDirection enterdir;
			if (dx == -1 && dy == 0) {
				enterdir = DIAGDIR_NORTHEAST;
			} else if (dx == 0 && dy == 1) {
				enterdir = DIAGDIR_SOUTHEAST;
			} else if (dx == 1 && dy == 0) {
				enterdir = DIAGDIR_SOUTHWEST;
			} else if (dx == 0 && dy == -1) {
				enterdir = DIAGDIR_NORTHWEST;
			} else {
				goto invalid_rail;
			}
			uint32 ts = GetTileTrackStatus(gp.new_tile, TRANSPORT_RAIL);
			uint32 reach = DiagdirReachesTrackdirs(enterdir);
			uint32 trackdirs = ts & reach;
			uint8 bits = (uint8)((trackdirs | (trackdirs >> 8)) & TRACK_BIT_ALL);
			if (prev == nullptr && _patch_settings.forbid_90_deg &&
			    (_patch_settings.yapf.rail_use_yapf || _patch_settings.new_pathfinding_all) && v->u.rail.track != 0 &&
			    v->u.rail.track <= TRACK_BIT_ALL) {
				// Sharp turns are taken off the choice for the front alone, as the other parts
				// have to follow wherever it went. Depot and wormhole values are not single tracks
				// and are left out by the range test. The direction bits are cut down in the same
				// way, so that the path search gets the same choice.
				bits &= ~TrackCrossesTracks((Track)LowestSetBitIndex(v->u.rail.track));
				trackdirs &= TrackBitsToTrackdirBits(bits);
			}
			if (bits == 0 || !IsRailTileUsableByTrain(v, gp.new_tile)) goto invalid_rail;

			uint8 chosen;
			if (prev != nullptr) {
				int cx = std::clamp((prev->x_pos - gp.x) / 3, -1, 1);
				int cy = std::clamp((prev->y_pos - gp.y) / 3, -1, 1);
				// A follower takes the track that leads towards the part ahead. The difference is
				// divided by 3 first, so offsets below 3 count as none: 8 ahead in x gives 2,
				// clamped to 1, and 2 ahead gives 0.
				chosen = bits & _connecting_tracks[GetNewVehicleDirection(cx, cy)];
				if (chosen == 0) goto invalid_rail;
				chosen = (uint8)(chosen & (~chosen + 1));
			} else {
				chosen = ChooseTrainTrack(v, gp.new_tile, enterdir, trackdirs);
				Track ct = (Track)LowestSetBitIndex(chosen);
				Trackdir ctd = TrackEnterdirToTrackdir(ct, enterdir);
				if (((ts >> 16) >> ctd) & 1 && v->u.rail.signal_override_ticks == 0) {
					/* A red signal ahead. */
					if (IsTileType(gp.new_tile, MP_RAILWAY) && HasSignals(gp.new_tile) && !HasSignalOnTrackdir(gp.new_tile, ctd) &&
					    HasSignalOnTrackdir(gp.new_tile, ReverseTrackdir(ctd))) {
						/* Only a signal against the direction of travel: never pass it. */
						TrainStopAndTurn(v);
						return;
					}
					v->speed = 0;
					v->speed_fraction = 0;
					v->load_wait++;
					if (IsTileType(gp.new_tile, MP_RAILWAY) && HasSignals(gp.new_tile) && HasSignalOnTrackdir(gp.new_tile, ctd) &&
					    HasSignalOnTrackdir(gp.new_tile, ReverseTrackdir(ctd))) {
						// A step is taken when the progress passes 255, so 245 means another try
						// after 11 more units, and 155 below after 101. The wait counter rises by
						// one per try: a two-way setting of 10 turns the train at 730, a one-way
						// setting of 10 at 200.
						v->step_progress = 245;
						TileIndexDiffC st = _tileoffs_by_diagdir[enterdir];
						int bx = (int)TileX(gp.new_tile) + st.x, by = (int)TileY(gp.new_tile) + st.y;
						bool oncoming = false;
						if (bx >= 0 && by >= 0 && (uint)bx < MapSizeX() && (uint)by < MapSizeY()) {
							// The tile behind the signal is searched, so that two trains facing
							// each other at a two-way signal do not wait out the full time.
							ApproachQuery q{TileXY((uint)bx, (uint)by), v->facing};
							oncoming = FindVehicleNearTile(q.tile, &q, TestTrainApproaching) != nullptr;
						}
						if (v->load_wait >= _patch_settings.wait_twoway_signal * 73u || oncoming) TrainStopAndTurn(v);
					} else {
						v->step_progress = 155;
						if (v->load_wait >= _patch_settings.wait_oneway_signal * 20u) TrainStopAndTurn(v);
					}
					return;
				}
			}

			if (chosen == 0 || (chosen & (chosen - 1)) != 0) goto invalid_rail;
			const TrainEntryPoint &ep = _train_entry_points[LowestSetBitIndex(chosen)][enterdir];
			if (ep.facing == 0xFF) goto invalid_rail;
			// The low four bits are the place within the tile and are replaced by the entry point
			// of the chosen track, while the tile part stays: 0x53 with an entry of 15 becomes
			// 0x5F.
			gp.x = (gp.x & ~0xF) | ep.x;
			gp.y = (gp.y & ~0xF) | ep.y;
			new_facing = ep.facing;
			uint32 r = DispatchVehicleEnter(v, gp.new_tile, gp.x, gp.y);
			if (r & VE_CANNOT_ENTER) goto invalid_rail;
			if (v->next == nullptr && IsLevelCrossingTile(gp.old_tile)) {
				TileIndex old = gp.old_tile;
				v->tile = gp.new_tile; // the crossing no longer sees this part
				ReleaseLevelCrossing(old);
				v->tile = old;
			}
			if (prev == nullptr) v->load_wait = 0;
			if ((r & VE_ENTERED_WORMHOLE) == 0) {
				uint old_rt = _m[gp.old_tile].m3 & 0x0F, new_rt = _m[gp.new_tile].m3 & 0x0F;
				v->tile = gp.new_tile;
				// The part's tile is set just before this because the power is looked up from the
				// tile under each part.
				if (old_rt != new_rt) RecomputeTrainPower(head);
				v->u.rail.track = chosen;
			}
			tile_changed = true;
			// Signals change at both ends of the train: on the new tile when the front comes in,
			// and on the old tile when the last part leaves it.
			if (prev == nullptr) UpdateSignalsAtTrainTile(gp.new_tile, enterdir, (Track)LowestSetBitIndex(chosen));
			if (v->next == nullptr) {
				Track old_track = INVALID_TRACK;
				if (IsTileType(gp.old_tile, MP_RAILWAY) && IsRailTrackTile(gp.old_tile)) {
					// The track just left is found by looking at the old tile from the other side,
					// among the tracks that the reverse direction can reach.
					uint32 os = GetTileTrackStatus(gp.old_tile, TRANSPORT_RAIL) & DiagdirReachesTrackdirs(ReverseDiagDir(enterdir));
					uint8 ob = (uint8)((os | (os >> 8)) & TRACK_BIT_ALL);
					if (ob != 0) old_track = (Track)LowestSetBitIndex(ob);
				}
				UpdateSignalsAtTrainTile(gp.old_tile, ReverseDiagDir(enterdir), old_track);
			}
			if (!_patch_settings.realistic_acceleration && prev == nullptr && new_facing != v->facing) {
				uint diff = (new_facing - v->facing) & 7;
				const TrainSpeedFactors &f = _train_speed_factors[std::min<uint>(head->u.rail.railtype, 3)];
				uint factor = diff == 1 || diff == 7 ? f.turn45 : f.turn90;
				// In the simple model bends cost a share of the speed, given in 256ths: 100 with a
				// factor of 64 loses 25.
				v->speed = (uint16)(v->speed - ((v->speed * factor) >> 8));
			}
			v->facing = new_facing;
		}

		{
			/* Common step: box and picture by the step's direction (the facing itself changes only on entering a tile). */
			uint8 dir = v->facing;
			if (gp.x != v->x_pos || gp.y != v->y_pos) {
				// The clamp keeps the step within what the direction table covers, even if the
				// entry point lies several units away.
				int sx = std::clamp(gp.x - v->x_pos, -1, 1), sy = std::clamp(gp.y - v->y_pos, -1, 1);
				dir = GetNewVehicleDirection(sx, sy);
			}
			const int8 *b = _train_box_by_direction[dir & 7];
			v->offset_x = b[0];
			v->offset_y = b[1];
			v->extent_x = (uint8)b[2];
			v->extent_y = (uint8)b[3];
			if (update_image) v->image = GetTrainSpriteForDirection(v, dir);
			v->x_pos = gp.x;
			v->y_pos = gp.y;
			// The slope flags are renewed only on entering a tile and keep their value until the
			// next one, which is what the realistic model adds up.
			uint8 old_z = UpdateTrainPartHeight(v, tile_changed);
			if (!_patch_settings.realistic_acceleration && prev == nullptr) {
				const TrainSpeedFactors &f = _train_speed_factors[std::min<uint>(head->u.rail.railtype, 3)];
				if (v->z_level > old_z) {
					v->speed = (uint16)(v->speed - ((v->speed * f.uphill) >> 8));
				} else if (v->z_level < old_z && v->speed + f.downhill <= v->top_speed) {
					v->speed = (uint16)(v->speed + f.downhill);
				}
			}
		}
		continue;

	invalid_rail:
		/* A following part that cannot follow is a broken consist; no file can make one (the loader checks). */
		if (prev != nullptr) error("!Disconnecting train");
		TrainStopAndTurn(v);
		return;
	}
}

void TrainController(Vehicle *v, bool update_image)
{
	Vehicle *head = TrainHead(v);
	TrainControllerFrom(v, v == head ? nullptr : GetPrevVehicleInChain(v), head, update_image);
}

/* ---- Collisions and burning ---- */

struct CollisionQuery {
	Vehicle *front;
	Vehicle *behind;
	Vehicle *head;
	bool in_tunnel;
	Vehicle *hit;
};

static void *TestTrainCollision(Vehicle *u, void *data)
{
	CollisionQuery *q = static_cast<CollisionQuery *>(data);
	if (u->type != VEH_Train || u == q->front || u == q->behind || u->u.rail.track == TRACK_IN_DEPOT) return nullptr;
	if (std::abs(u->x_pos - q->front->x_pos) > 5 || std::abs(u->y_pos - q->front->y_pos) > 5) return nullptr;
	if (std::abs((int)u->z_level - (int)q->front->z_level) > 6) return nullptr;
	Vehicle *uh = TrainHead(u);
	if (uh == q->head) return nullptr;
	// In a tunnel only parts on the same axis can be hit. Facings 1 and 5 differ by 4 and count; 1
	// and 3 differ by 2 and are taken to be on another level.
	if (q->in_tunnel && ((u->facing ^ q->front->facing) & 3) != 0 && ((u->facing ^ q->front->facing) & 7) != 4) return nullptr;
	return u;
}

/** True when the train crashed into another. */
static bool CheckTrainCollision(Vehicle *v)
{
	if (v->u.rail.track == TRACK_IN_DEPOT) return false;
	CollisionQuery q{v, v->next, v, v->u.rail.track == TRACK_IN_WORMHOLE, nullptr};
	Vehicle *u = static_cast<Vehicle *>(FindVehicleNearTile(v->tile, &q, TestTrainCollision));
	if (u == nullptr) return false;
	Vehicle *other = TrainHead(u);
	uint victims = SumTrainPassengers(v);
	// The victims are counted before either train is marked, because a wreck adds just 2. With 30
	// and 20 passengers aboard the sum is 30 + 24 = 54.
	victims += other->u.rail.crash_ticks != 0 ? 2 : SumTrainPassengers(other) + 4;
	SetTrainCrashed(v);
	if (IsFrontEngine(other)) SetTrainCrashed(other);
	SetDParam(0, victims);
	AddNewsItem(STR_887F_TRAIN_CRASH_PEOPLE_DIE, 0x20A02, v->index, 0);
	AdjustStationRatingsNear(v->tile, v->owner, -160, 30);
	PlaySoundAtVehicle(SND_TRAIN_CRASH, v);
	return true;
}

// Removes one part from the end of a wreck, the head last of all. Tile and track are copied first,
// as they are needed for the signals and the crossing after the part is gone.
static void RemoveLastTrainPart(Vehicle *head)
{
	Vehicle *last = GetEndOfVehicleChain(head);
	if (last != head) GetPrevVehicleInChain(last)->next = nullptr;
	MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, head->index);
	if (last == head) CloseWindowByKey(WCLS_VEHICLE_VIEW, head->index);
	MarkVehicleListsForRebuild();
	MarkWindowClassDirty(WCLS_COMPANY);
	RememberVehicleBox(last);
	MarkVehicleBoxDirty(last);
	TileIndex tile = last->tile;
	uint8 track = last->u.rail.track;
	DisposeVehicle(last);
	last->type = 0;
	if (track != 0 && track <= TRACK_BIT_ALL && IsTileType(tile, MP_RAILWAY)) UpdateSignalsBothWays(tile, (Track)LowestSetBitIndex(track));
	// The part's type has been set to 0, so the search for trains on the crossing no longer finds
	// it.
	if (IsLevelCrossingTile(tile)) ReleaseLevelCrossing(tile);
	if (track == TRACK_IN_WORMHOLE && IsTunnelTile(tile)) {
		TileIndex far = TunnelPortalOfTrain(last, false);
		Track t = AxisToTrack(DiagDirToAxis(GetTunnelDirection(tile)));
		UpdateSignalsBothWays(tile, t);
		if (far != tile && IsValidTile(far)) UpdateSignalsBothWays(far, t);
	}
	if (IsLocalPlayer()) MarkWindowDirtyByKey(WCLS_RENEWAL_SETUP, VEH_Train);
}

static void BurnCrashedTrain(Vehicle *v)
{
	uint c = ++v->u.rail.crash_ticks;
	if (c == 4 && v->u.rail.track != TRACK_IN_WORMHOLE) SpawnEffectVehicleNear(v, 4, 4, 8, EV_EXPLOSION_LARGE);
	if (c <= 200) {
		// SetTrainCrashed starts the count at 1, so the first call here makes it 2. The first
		// random number allows a small explosion for 9363 of 65536 values, about one in seven.
		uint32 r = NextGameRandom();
		if ((r & 0xFFFF) <= 0x2492) {
			uint idx = (uint)((r * 10u) >> 16);
			Vehicle *u = TrainPartAt(v, (int)idx);
			uint32 r2 = NextGameRandom();
			if (u != nullptr) {
				SpawnEffectVehicleNear(u, 2 + ((r2 >> 8) & 7), 2 + ((r2 >> 16) & 7), 5 + (r2 & 7), EV_EXPLOSION_SMALL);
			}
		}
	}
	if ((v->tick_count & 3) == 0 && c <= 240) {
		static constexpr int8 jiggle[4] = {-1, 0, 0, 1};
		for (Vehicle *u = v; u != nullptr; u = u->next) {
			if (u->u.rail.track == TRACK_IN_WORMHOLE) {
				RefreshVehicleScreenBox(u);
				continue;
			}
			// Every fourth tick each part turns by at most one step, and the mask brings -1 round
			// to 7.
			u->facing = (uint8)((u->facing + jiggle[NextGameRandom() & 3]) & 7);
			if ((u->vehstatus & VS_INVISIBLE) == 0) {
				RememberVehicleBox(u);
				SetTrainBox(u);
				u->image = GetTrainSpriteForDirection(u, u->facing);
				UpdateTrainPartHeight(u, false);
			}
		}
	}
	// One part goes every 32 ticks once the burning time is over, so a long wreck disappears piece
	// by piece from its tail.
	if (c >= TRAIN_BURN_REMOVE_TICKS && (v->tick_count & 0x1F) == 0) RemoveLastTrainPart(v);
}

/* ---- The front tick ---- */

/** Where an order sends a train: the depot's, the waypoint's or the station's tile; 0 for anything else. */
static TileIndex TrainOrderTargetTile(const Order &o)
{
	switch (o.type) {
	case OT_TO_DEPOT:
		return o.destination < _Depot_pool.total_items ? GetPoolItem<Depot>(&_Depot_pool, o.destination)->tile : 0;
	case OT_TO_WAYPOINT: {
		const Waypoint *wp = GetWaypoint(o.destination);
		return wp != nullptr && IsValidWaypoint(wp) ? wp->tile : 0;
	}
	case OT_TO_STATION: {
		const Station *st = GetStation(o.destination);
		return st != nullptr && IsValidStation(st) ? (st->rail_tile != 0 ? st->rail_tile : st->base_tile) : 0;
	}
	default:
		return 0;
	}
}

/** Order processing and the reverse check; true when the train turned (the tick ends). */
static bool AdvanceTrainOrder(Vehicle *v)
{
	Order &cur = v->current_order;
	// A depot trip that is not from the order list is kept until it ends; the list is not read
	// meanwhile.
	if (cur.type == OT_TO_DEPOT && (cur.flags & OFLAG_LISTED_DEPOT) == 0) return false;
	if (cur.type == OT_LOADING || cur.type == OT_DEPARTING) return false;
	// A depot order meant for trains in need of service is skipped while the train needs none.
	if (cur.type == OT_TO_DEPOT && (cur.flags & OFLAG_SERVICE_IF_NEEDED) && !VehicleWantsService(v)) v->order_position++;
	/* A waypoint is done once the front stands on it; a station passed non-stop is done once the front is in it. */
	bool passed_waypoint = cur.type == OT_TO_WAYPOINT && v->tile == v->target_tile && v->target_tile != 0;
	if (passed_waypoint || (cur.type == OT_TO_STATION && (cur.flags & OFLAG_NON_STOP) && _patch_settings.new_nonstop &&
	                        IsRailwayStationTile(v->tile) && GetStationIndex(v->tile) == cur.destination)) {
		v->order_position++;
	}
	const Order *o = GetOrderAtListPosition(v);
	if (o == nullptr) {
		cur.type = OT_EMPTY;
		cur.flags = 0;
		v->target_tile = 0;
		return false;
	}
	// Nothing further happens while the order stays the same, so the search for a better direction
	// runs once per new order and not on every tick.
	if (o->type == cur.type && o->flags == cur.flags && o->destination == cur.destination) return false;
	cur = *o;
	cur.next = nullptr;
	MarkWindowDirtyByKey(WCLS_VEHICLE_ORDERS, v->index);
	v->target_tile = TrainOrderTargetTile(cur);
	// If the next stop is the station just served, it is forgotten, or the train would count it as
	// done and not stop there.
	if (cur.type == OT_TO_STATION && cur.destination == v->last_station) v->last_station = INVALID_STATION_ID;
	if (passed_waypoint || _opt.diff.line_reverse_mode != 0 || v->u.rail.track == TRACK_IN_DEPOT || v->u.rail.track == TRACK_IN_WORMHOLE ||
	    (v->facing & 1) == 0) {
		return false;
	}
	bool reverse = _patch_settings.yapf.rail_use_yapf ? YapfTrainShouldReverse(v)
	               : _patch_settings.new_pathfinding_all ? NpfTrainShouldReverse(v)
	                                                     : NtpTrainShouldReverse(v);
	if (reverse) {
		TrainStopAndTurn(v);
		return true;
	}
	return false;
}

/** Smoke, steam and sparks of the engines. */
static void HandleTrainEffects(Vehicle *v)
{
	for (Vehicle *u = v; u != nullptr; u = u->next) {
		uint8 se = u->u.rail.smoke_effect;
		if (se >= 0x40 || !IsTrainEngineSlot(u->engine)) continue;
		const RailVehicleInfo *rvi = RailVehInfo(u->engine);
		// A wagon smokes only if its effect value names a kind. The type of a wagon's traction
		// means nothing, so there is no fallback to it.
		if (IsWagonPart(u) && (se & 0x30) == 0) continue;
		if (u->u.rail.railtype > 1 || (u->vehstatus & VS_INVISIBLE) || u->u.rail.track == TRACK_IN_DEPOT ||
		    u->u.rail.track == TRACK_IN_WORMHOLE) {
			continue;
		}
		uint rt = RailTypeUnderPart(u);
		if (rt >= RAILTYPE_END || ((GetRailTypeInfo(u->u.rail.railtype)->powered_railtypes >> rt) & 1) == 0) continue;
		// Bits 4 and 5 name the kind, counted from 1: 0x24 gives kind 1, and with both bits clear
		// the engine's own traction decides.
		uint kind = (se & 0x30) == 0 ? rvi->traction_kind : ((se >> 4) & 3) - 1;
		bool made = false;
		switch (kind) {
		case 0:
			if ((v->tick_count & 0xF) == 0) {
				int o = (int)(se & 15) - 8;
				if (u->u.rail.rail_flags & RAILF_REVERSED) o = -o;
				SpawnEffectVehicleNear(u, o * _steam_offset_sign[u->facing & 7], o * _steam_offset_sign[(u->facing + 2) & 7], 10,
				                       EV_STEAM_PUFF);
				made = true;
			}
			break;
		case 1:
			// At speeds up to 40 the chance is 7681 in 65536, about 12 percent. The speed is
			// tested first, so a faster train draws no random number.
			if (v->speed <= 40 && (NextGameRandom() & 0xFFFF) <= 0x1E00) {
				SpawnEffectVehicleNear(u, 0, 0, 10, EV_DIESEL_SMOKE);
				made = true;
			}
			break;
		case 2:
			if ((v->tick_count & 3) == 0 && (NextGameRandom() & 0xFFFF) <= 0x5B0) {
				SpawnEffectVehicleNear(u, 0, 0, 10, EV_ELECTRIC_SPARK);
				made = true;
			}
			break;
		default:
			break;
		}
		if (made) RunVehicleSoundCallback(u, 6);
	}
}

/** In a depot: waits, then leaves when the block ahead is free; true while the train stays inside. */
static bool HandleTrainInDepot(Vehicle *v)
{
	if (CountTrainPartsInDepot(v, false) < 0) return false;
	// A train without power would stand in its doorway for good, so it is stopped inside.
	if (v->u.rail.cached_total_power == 0) {
		v->vehstatus |= VS_STOPPED;
		MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
		return true;
	}
	DiagDirection d = GetRailDepotDirection(v->tile);
	if (v->u.rail.signal_override_ticks == 0) {
		if (v->load_wait <= TRAIN_DEPOT_WAIT) {
			v->load_wait++;
			MarkWindowClassDirty(WCLS_TRAIN_LIST);
			return true;
		}
		v->load_wait = 0;
		// A true result means the section outside is taken, and the wait starts over from 0. The
		// override skips both the wait and this test.
		if (RecomputeSignalSegment(v->tile, d)) {
			MarkWindowClassDirty(WCLS_TRAIN_LIST);
			return true;
		}
	}
	RecordVehicleService(v);
	PlayTrainStartSound(v);
	v->u.rail.track = TrackToTrackBits(AxisToTrack(DiagDirToAxis(DirToDiagDir(v->facing | 1))));
	v->vehstatus &= ~VS_INVISIBLE;
	v->speed = 0;
	ReinitTrainPart(v);
	// The front now counts as standing on the track, so the section is worked out again to turn
	// its signals against others.
	RecomputeSignalSegment(v->tile, d);
	UpdateTrainAcceleration(v);
	RefreshWindowDataByKey(WCLS_DEPOT, v->tile);
	return false;
}

static void HandleTrainLoading(Vehicle *v, bool second_pass)
{
	Order &cur = v->current_order;
	switch (cur.type) {
	case OT_LOADING: {
		// Loading runs in the first pass only, so its timers count whole ticks.
		if (second_pass) return;
		bool own = (cur.flags & OFLAG_NON_STOP) != 0;
		if (own) v->u.rail.days_since_progress = 0;
		if (v->load_wait != 0) v->load_wait--;
		if (v->load_wait != 0) return;
		// The train stays while there is something left to load and the order wants a full load or
		// gradual loading has not finished. Each round that changes the load also renews the
		// pictures, weights and acceleration.
		if (ShouldKeepLoading(v) && ((cur.flags & OFLAG_FULL_LOAD) || (_patch_settings.gradual_loading && !(v->loading_flags & 1)))) {
			v->u.rail.days_since_progress = 0;
			_expense_category = EXPENSES_TRAIN_INC;
			if (LoadUnloadVehicle(v, false)) {
				MarkWindowClassDirty(WCLS_TRAIN_LIST);
				UpdateTrainImages(v);
				UpdateTrainWeights(v);
				UpdateTrainAcceleration(v);
			}
			return;
		}
		PlayTrainStartSound(v);
		cur.type = OT_DEPARTING;
		cur.flags = 0;
		if (own) {
			v->order_position++;
			v->u.rail.days_since_progress = 0;
			MarkWindowDirtyByKey(WCLS_VEHICLE_ORDERS, v->index);
		}
		break;
	}
	case OT_VOID:
		v->order_position++;
		v->u.rail.days_since_progress = 0;
		cur.type = OT_EMPTY;
		MarkWindowDirtyByKey(WCLS_VEHICLE_ORDERS, v->index);
		break;
	default:
		break;
	}
}

// One of two passes per tick for a front engine. The order of the stages matters: a wreck or a
// breakdown ends the pass first, orders come before loading and the depot since both act on the
// current order, and speed and movement come last.
void TrainFrontTick(Vehicle *v, bool second_pass)
{
	if (v->u.rail.crash_ticks != 0) {
		if (!second_pass) BurnCrashedTrain(v);
		return;
	}
	if (v->u.rail.signal_override_ticks != 0) v->u.rail.signal_override_ticks--;

	if (v->breakdown_state != 0) {
		// Above 2 the counter runs down while the train still rolls, slowed by
		// CheckTrainLineAhead. At 2 it stops with smoke and a sound, and at 1 it waits. Both
		// passes lower breakdown_wait on every fourth tick, so a wait of 100 lasts about 200
		// ticks.
		if (v->breakdown_state > 2) {
			v->breakdown_state--;
		} else {
			if (v->breakdown_state == 2) {
				v->breakdown_state = 1;
				if (v->breakdowns_since_service < 255) v->breakdowns_since_service++;
				v->speed = 0;
				MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
				MarkWindowDirtyByKey(WCLS_VEHICLE_DETAILS, v->index);
				if (!RunVehicleSoundCallback(v, 3))
					PlaySoundAtVehicle(_opt.landscape == LT_TOYLAND ? SND_BREAKDOWN_TOYLAND : SND_BREAKDOWN, v);
				if ((v->vehstatus & VS_INVISIBLE) == 0) {
					Vehicle *smoke = SpawnEffectVehicleNear(v, 4, 4, 5, EV_BREAKDOWN_SMOKE);
					if (smoke != nullptr) smoke->u.effect.animation_state = (uint16)(v->breakdown_wait * 2);
				}
			}
			if ((v->tick_count & 3) == 0) {
				if (--v->breakdown_wait == 0) {
					v->breakdown_state = 0;
					MarkWindowDirtyByKey(WCLS_VEHICLE_VIEW, v->index);
				}
			}
			return;
		}
	}

	if ((v->u.rail.rail_flags & RAILF_REVERSE_PENDING) && v->speed == 0) TurnTrainAround(v);
	if ((v->vehstatus & VS_STOPPED) && v->speed == 0) return;

	if (AdvanceTrainOrder(v)) return;
	HandleTrainLoading(v, second_pass);
	if (v->current_order.type == OT_LOADING) return;
	if (HandleTrainInDepot(v)) return;

	if (!second_pass && (v->vehstatus & VS_TRAIN_SLOWED) == 0 && v->load_wait == 0 && v->speed > 1) HandleTrainEffects(v);

	/* Speed. */
	int a;
	if ((v->vehstatus & VS_STOPPED) || (v->u.rail.rail_flags & RAILF_REVERSE_PENDING)) {
		a = _patch_settings.realistic_acceleration ? 2 * ComputeRealisticAcceleration(v, true) : -2 * (int)v->accel;
	} else {
		a = _patch_settings.realistic_acceleration ? ComputeRealisticAcceleration(v, false) : v->accel;
	}
	// The speed has a fraction in 256ths. From 200 with an acceleration of 40 the sum is 280:
	// speed rises by 1 and 24 stays. A negative sum works too: -100 gives a step of -1 and a
	// fraction of 156.
	int s = v->speed_fraction + 2 * a;
	v->speed_fraction = (uint8)(s & 0xFF);
	int sp = (s >> 8) + v->speed;
	if (sp < 1) {
		sp = 0;
	} else if (v->speed > v->top_speed) {
		// Above the limit the train slows by at least a tenth plus one in each pass and not all at
		// once: at 200 with a limit of 150 it drops to 179.
		sp = std::min(sp, (int)v->speed - v->speed / 10 - 1);
	} else {
		sp = std::min(sp, (int)v->top_speed);
	}
	v->speed = (uint16)sp;
	// Speed adds up to steps: a rest of 100 plus 600 makes 700, which is two steps with 188 left
	// over. Across corners only three quarters count, so 160 adds 120.
	uint p = v->step_progress + ((v->facing & 1) ? (uint)sp : (uint)sp * 3 / 4);
	v->step_progress = (uint8)(p & 0xFF);
	uint n = p >> 8;
	if (n == 0) {
		if (v->speed == 0) UpdateTrainSpeedDisplay(v, 0);
		return;
	}

	if (!CheckTrainLineAhead(v)) return;
	if (sp <= 256) n = 1;
	for (uint i = 0; i < n; i++) {
		TrainControllerFrom(v, nullptr, v, true);
		// A step can remove the train or turn it into a wreck, and a signal or station can stop
		// it, so all of this is tested before the next step.
		if (v->type != VEH_Train || v->u.rail.crash_ticks != 0) break;
		if (CheckTrainCollision(v)) break;
		if (v->speed == 0) break;
	}
	UpdateTrainSpeedDisplay(v, v->speed);
}

// Every part ages its cargo and counts its own ticks, but only a front engine moves, taking its
// chain along.
void TickTrain(Vehicle *v)
{
	if (_cargo_age_countdown == 0 && v->cargo_age < 255) v->cargo_age++;
	v->tick_count++;
	if (IsFrontEngine(v)) {
		TrainFrontTick(v, false);
		// The first pass may have removed the vehicle, so it is checked again before the second.
		if (v->type == VEH_Train && IsFrontEngine(v)) TrainFrontTick(v, true);
	} else if (IsFreeWagon(v) && v->u.rail.crash_ticks != 0) {
		// A wrecked chain without a front engine does not burn down part by part; it is removed
		// whole when its count reaches 4400.
		if (++v->u.rail.crash_ticks >= 4400) DisposeVehicleChain(v);
	}
}

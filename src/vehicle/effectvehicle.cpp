/** @file effectvehicle.cpp Short-lived effect vehicles: each kind has an init and a tick procedure and removes itself at its end. */
#include "vehicle/effectvehicle.h"

#include "core/landscape.h"
#include "core/map.h"
#include "core/random.h"
#include "sound/sound.h"
#include "vehicle/vehicle.h"
#include "window/texteff.h"
#include "window/viewport.h"

#include <algorithm>
#include <iterator>

// Animates small sprites that occupy vehicle slots. SpawnEffectVehicle claims a slot, fills the
// common fields and runs the kind's init procedure; from then on EffectVehicleTick calls the tick
// procedure at the same table index, taken from subtype. The tick procedures count ticks in
// step_progress and, when a visible step is due, remember the old screen box, change picture or
// position and redraw. Once a procedure has removed its effect it must not touch the vehicle
// again, because the slot is free.
static constexpr SoundID SND_BUBBLE_BURST = 47;
static constexpr SoundID SND_BUBBLE_BLOP = 49;
static constexpr uint8 BUBBLE_INDUSTRY_GFX = 162;

/** The effect goes: its rectangle is redrawn without it and the slot is free again. */
static void RemoveEffect(Vehicle *v)
{
	// A box_left of INVALID_COORD means there is no rectangle to redraw. The marking comes before
	// the disposal, while the box still belongs to this effect.
	if (v->box_left != INVALID_COORD) MarkAllViewportsDirty(v->box_left, v->box_top, v->box_right + 1, v->box_bottom + 1);
	DisposeVehicle(v);
	v->type = 0;
}

/** After a visible change: the new rectangle is filed and both the old and the new one redrawn. */
static void RedrawEffect(Vehicle *v)
{
	// Relies on the caller having run RememberVehicleBox before the change; otherwise the old
	// rectangle is lost here and the previous picture could stay on screen.
	RefreshVehicleScreenBox(v);
	MarkVehicleBoxDirty(v);
}

/** Whether the tile under the effect's point is an industry tile; false off the map. */
static bool IsOverIndustry(const Vehicle *v, uint8 *gfx = nullptr)
{
	if (v->x_pos < 0 || v->y_pos < 0) return false;
	// A tile is 16 units wide, so x_pos 37 lies in tile column 2.
	uint x = (uint)v->x_pos >> 4, y = (uint)v->y_pos >> 4;
	if (x > MapMaxX() || y > MapMaxY()) return false;
	TileIndex t = TileXY(x, y);
	if (!IsTileType(t, MP_INDUSTRY)) return false;
	// Written only when the answer is true, so a caller must test the result before reading gfx.
	if (gfx != nullptr) *gfx = _m[t].m5;
	return true;
}

/* ---- industry smoke ---- */

static void InitIndustrySmoke(Vehicle *v)
{
	// One draw serves both: bits 16-18 give a delay of 0 to 7 ticks and bits 0-2 a first picture
	// from 3701 to 3708, so that several plumes do not pulse in step.
	uint32 r = NextGameRandom();
	v->step_progress = (uint8)((r >> 16) & 7);
	v->image = (uint16)(3701 + (r & 7));
}

static void TickIndustrySmoke(Vehicle *v)
{
	if (v->step_progress > 0) {
		v->step_progress--;
		return;
	}
	// The picture cycle has no end of its own; the smoke lasts as long as the industry tile below
	// it. The test runs only when a picture is due, every eighth tick, so the smoke can outlive
	// the tile by a few ticks.
	if (!IsOverIndustry(v)) {
		RemoveEffect(v);
		return;
	}
	RememberVehicleBox(v);
	v->image = v->image >= 3708 ? 3701 : v->image + 1;
	v->step_progress = 7;
	RedrawEffect(v);
}

/* ---- rising puffs: steam and smoke ---- */

static void InitSteamPuff(Vehicle *v)
{
	// With a start at 12 the first picture change comes after 8 ticks, when the counter reaches
	// 20, and the next ones 16 ticks apart. Steam thus reaches 3083 on tick 56 and goes on tick
	// 72.
	v->step_progress = 12;
	v->image = 3079;
}

static void InitSmoke(Vehicle *v)
{
	v->step_progress = 12;
	v->image = SPR_SMOKE_BASE;
}

/** A puff that rises every `rise`-th tick and changes its picture every 16 ticks until it passes its last one. */
static void TickRisingPuff(Vehicle *v, uint rise_mask, uint16 last_image)
{
	uint8 sp = ++v->step_progress;
	bool changed = false;
	RememberVehicleBox(v);
	// rise_mask has to be a power of two less one: 7 lifts the puff every eighth tick, 3 every
	// fourth. The counter wraps at 256, a multiple of both periods, so the rhythm holds.
	if ((sp & rise_mask) == 0) {
		v->z_level++;
		changed = true;
	}
	if ((sp & 0xF) == 4) {
		if (v->image >= last_image) {
			RemoveEffect(v);
			return;
		}
		v->image++;
		changed = true;
	}
	if (changed) RedrawEffect(v);
}

static void TickSteamPuff(Vehicle *v)
{
	TickRisingPuff(v, 7, 3083);
}

static void TickSmoke(Vehicle *v)
{
	TickRisingPuff(v, 3, 2044);
}

/* ---- diesel smoke ---- */

static void InitDieselSmoke(Vehicle *v)
{
	v->step_progress = 0;
	v->image = 3073;
}

static void TickDieselSmoke(Vehicle *v)
{
	// The count before the increment is used, so the very first tick (n = 0) already moves on to
	// picture 3074. Picture 3078 comes at n = 32 and the removal at n = 40, after ten rises.
	uint8 n = v->step_progress++;
	bool changed = false;
	RememberVehicleBox(v);
	if ((n & 3) == 3) {
		v->z_level++;
		changed = true;
	}
	if ((n & 7) == 0) {
		if (v->image >= 3078) {
			RemoveEffect(v);
			return;
		}
		v->image++;
		changed = true;
	}
	if (changed) RedrawEffect(v);
}

/* ---- sparks ---- */

static void InitElectricSpark(Vehicle *v)
{
	// Starting at 1 makes the first tick change the picture; later changes come every second tick.
	v->step_progress = 1;
	v->image = 3084;
}

static void TickElectricSpark(Vehicle *v)
{
	if (++v->step_progress < 2) return;
	v->step_progress = 0;
	if (v->image >= 3089) {
		RemoveEffect(v);
		return;
	}
	RememberVehicleBox(v);
	v->image++;
	RedrawEffect(v);
}

/* ---- explosions ---- */

static void InitExplosionLarge(Vehicle *v)
{
	v->step_progress = 0;
	v->image = 3709;
}

static void InitExplosionSmall(Vehicle *v)
{
	v->step_progress = 0;
	v->image = 3725;
}

/** A picture every 4 ticks until the last one has been shown. */
static void TickExplosion(Vehicle *v, uint16 last_image)
{
	// The first picture also gets its full 4 ticks. The large explosion has 16 pictures, 3709 to
	// 3724, and lasts 64 ticks; the small one has 12 and lasts 48.
	if ((++v->step_progress & 3) != 0) return;
	if (v->image >= last_image) {
		RemoveEffect(v);
		return;
	}
	RememberVehicleBox(v);
	v->image++;
	RedrawEffect(v);
}

static void TickExplosionLarge(Vehicle *v)
{
	TickExplosion(v, 3724);
}

static void TickExplosionSmall(Vehicle *v)
{
	TickExplosion(v, 3736);
}

/* ---- breakdown smoke ---- */

static void InitBreakdownSmoke(Vehicle *v)
{
	// The lifetime in animation_state is not set here, so the creator has to write it after the
	// spawn returns. It must be at least 1, since the countdown ends on the value 1 and a 0 would
	// step past it.
	v->step_progress = 0;
	v->image = 3737;
}

static void TickBreakdownSmoke(Vehicle *v)
{
	if ((++v->step_progress & 7) == 0) {
		RememberVehicleBox(v);
		v->image = v->image >= 3740 ? 3737 : v->image + 1;
		RedrawEffect(v);
	}
	/* The creator set the lifetime in ticks. */
	if (v->u.effect.animation_state-- == 1) RemoveEffect(v);
}

/* ---- the road-works digger ---- */

/** Per step: bits 0-1 the direction of the move, bits 2-3 the picture, bits 4-6 how often the move repeats. */
static constexpr uint8 _dozer_steps[] = {0x40, 0x4F, 0x7A, 0x78, 0x35, 0x7A, 0x78, 0x35, 0x7A, 0x78,
                                         0x6F, 0x6A, 0x75, 0x77, 0x30, 0x75, 0x77, 0x30, 0x75, 0x77};
static constexpr uint DOZER_STEP_COUNT = std::size(_dozer_steps);
// Indexed by direction: 0 lowers x, 1 raises y, 2 raises x and 3 lowers y.
static constexpr int8 _dozer_dx[4] = {-1, 0, 1, 0};
static constexpr int8 _dozer_dy[4] = {0, 1, 0, -1};

static void InitDozer(Vehicle *v)
{
	v->step_progress = 0;
	v->image = 1416;
	v->u.effect.animation_state = 0;
	v->u.effect.animation_substate = 0;
}

static void TickDozer(Vehicle *v)
{
	if ((++v->step_progress & 7) != 0) return;
	if (v->u.effect.animation_state >= DOZER_STEP_COUNT) {
		RemoveEffect(v);
		return;
	}
	// For example 0x7A has direction 2 (x + 1), picture 2 (sprite 1418) and a repeat of 7, so the
	// digger moves seven units in 56 ticks before the next step.
	const uint8 step = _dozer_steps[v->u.effect.animation_state];
	RememberVehicleBox(v);
	v->x_pos += _dozer_dx[step & 3];
	v->y_pos += _dozer_dy[step & 3];
	v->image = (uint16)(1416 + ((step >> 2) & 3));
	RedrawEffect(v);
	// animation_substate counts the moves made within the current step and must restart at 0 for
	// the next one.
	if (++v->u.effect.animation_substate >= ((step >> 4) & 7)) {
		v->u.effect.animation_substate = 0;
		if (++v->u.effect.animation_state >= DOZER_STEP_COUNT) RemoveEffect(v);
	}
}

/* ---- bubbles ---- */

/* A bubble step is (first byte << 8 | second byte); the marks below stand for the control steps. */
static constexpr uint16 BUBBLE_END = 0x4000;
static constexpr uint16 BUBBLE_AGAIN = 0x4100; ///< bursts now and then, else repeats the program
static constexpr uint16 BUBBLE_BLOP = 0x4200;  ///< a sound, and the industry tile starts to animate

// In a step, bits 8-11 move x, bits 12-15 move y, bits 0-3 change the height and bits 4-7 choose
// the picture. The movements are signed, so 0xF011 is y - 1, height + 1 and picture 4749.
static constexpr uint16 _bubble_rise_1[] = {0x0001, 0x0111, 0x0001, 0x0121, BUBBLE_AGAIN};
static constexpr uint16 _bubble_rise_2[] = {0x0001, 0x0F11, 0x0001, 0x0F21, BUBBLE_AGAIN};
static constexpr uint16 _bubble_rise_3[] = {0x0001, 0x1011, 0x0001, 0x1021, BUBBLE_AGAIN};
static constexpr uint16 _bubble_rise_4[] = {0x0001, 0xF011, 0x0001, 0xF021, BUBBLE_AGAIN};
static constexpr uint16 _bubble_burst[] = {0x0021, 0x0071, 0x0081, 0x0091, BUBBLE_END};
// Fifteen wobbles of four steps lift the bubble 60 levels straight up before it drifts sideways.
static constexpr uint16 _bubble_drift[] = {
#define BUBBLE_WOBBLE 0x0001, 0x0011, 0x0001, 0x0021
    BUBBLE_WOBBLE, BUBBLE_WOBBLE, BUBBLE_WOBBLE, BUBBLE_WOBBLE, BUBBLE_WOBBLE, BUBBLE_WOBBLE, BUBBLE_WOBBLE, BUBBLE_WOBBLE, BUBBLE_WOBBLE,
    BUBBLE_WOBBLE, BUBBLE_WOBBLE, BUBBLE_WOBBLE, BUBBLE_WOBBLE, BUBBLE_WOBBLE, BUBBLE_WOBBLE,
#undef BUBBLE_WOBBLE
    0x0001,        0x0011,        0x1203,        0x1113,        0x1203,        0x1123,        0x1203,        0x1113,        0x1203,
    0x0121,        0x0001,        0x0111,        0x0001,        0x0121,        0x0001,        0x0111,        0x0001,        0x0121,
    BUBBLE_BLOP,   0x00A0,        0x00B0,        0x00C0,        0x00D0,        0x00E0,        BUBBLE_END};

// MoveBubble does not check count: it relies on each non-empty program closing with BUBBLE_END or
// BUBBLE_AGAIN. IsValidLoadedEffect uses count to refuse positions outside a program.
struct BubbleProgram {
	const uint16 *steps;
	uint count;
};
/** By program number; 0 is the growing bubble, which has no steps. */
static constexpr BubbleProgram _bubble_programs[7] = {
    {nullptr, 0},
    {_bubble_rise_1, std::size(_bubble_rise_1)},
    {_bubble_rise_2, std::size(_bubble_rise_2)},
    {_bubble_rise_3, std::size(_bubble_rise_3)},
    {_bubble_rise_4, std::size(_bubble_rise_4)},
    {_bubble_burst, std::size(_bubble_burst)},
    {_bubble_drift, std::size(_bubble_drift)},
};

// Reads four bits as two's complement: 7 stays 7, 8 becomes -8 and 15 becomes -1.
static int SignedNibble(uint n)
{
	return n >= 8 ? (int)n - 16 : (int)n;
}

static void InitBubble(Vehicle *v)
{
	v->step_progress = 0;
	v->image = 4751;
	// For a bubble, image_base holds the program number and engine the position in that program.
	v->image_base = 0;
	v->engine = 0;
}

static void MoveBubble(Vehicle *v)
{
	RememberVehicleBox(v);
	if (v->image_base == 0) {
		/* Growing; the bubble picks its way once it is fully grown. Interface randomness: bubbles never touch the game. */
		if (++v->image > 4753) {
			// Reached on the third move. A non-zero animation_substate picks one of the four
			// rising programs at random; zero takes the drifting one.
			v->image_base = v->u.effect.animation_substate ? (uint8)(1 + (NextUnsyncedRandom() & 3)) : 6;
			v->engine = 0;
		}
		RedrawEffect(v);
		return;
	}

	const BubbleProgram *prog = &_bubble_programs[v->image_base];
	uint16 step = prog->steps[v->engine];
	if (step == BUBBLE_END) {
		RemoveEffect(v);
		return;
	}
	if (step == BUBBLE_AGAIN) {
		// Each repeat bursts with a chance of 683 in 65536, about 1 in 96. Above height 180 the
		// burst is certain, which keeps z_level from wrapping past 255.
		if (v->z_level > 180 || (NextUnsyncedRandom() & 0xFFFF) < 683) {
			v->image_base = 5;
			PlaySoundAtVehicle(SND_BUBBLE_BURST, v);
		}
		// Needed in both cases: the burst program must start at its first step, and a repeated
		// program goes back to its own.
		v->engine = 0;
	} else if (step == BUBBLE_BLOP) {
		PlaySoundAtVehicle(SND_BUBBLE_BLOP, v);
		v->engine++;
		uint8 gfx;
		if (IsOverIndustry(v, &gfx) && gfx == BUBBLE_INDUSTRY_GFX) {
			RegisterAnimatedTile(TileXY((uint)v->x_pos >> 4, (uint)v->y_pos >> 4));
		}
	}
	// A control step may have changed the program or the position, so the step is read again. The
	// mark itself is not drawn: the movement after it happens in the same move.
	prog = &_bubble_programs[v->image_base];
	step = prog->steps[v->engine];
	if (step == BUBBLE_END) {
		RemoveEffect(v);
		return;
	}
	v->x_pos += SignedNibble((step >> 8) & 0xF);
	v->y_pos += SignedNibble((step >> 12) & 0xF);
	v->z_level = (uint8)(v->z_level + SignedNibble(step & 0xF));
	v->image = (uint16)(4748 + ((step >> 4) & 0xF));
	v->engine++;
	RedrawEffect(v);
}

static void TickBubble(Vehicle *v)
{
	if ((++v->step_progress & 3) == 0) MoveBubble(v);
}

/* ---- the tables ---- */

using EffectProc = void(Vehicle *v);
// Both tables follow the order of EffectVehicleKind. A new kind needs an entry at the same place
// in each, or a null procedure would be called.
static EffectProc *const _effect_vehicle_init_by_kind[EFFECT_KIND_COUNT] = {
    InitIndustrySmoke,  InitSteamPuff,      InitDieselSmoke,    InitElectricSpark, InitSmoke,
    InitExplosionLarge, InitBreakdownSmoke, InitExplosionSmall, InitDozer,         InitBubble,
};
static EffectProc *const _effect_vehicle_tick_by_kind[EFFECT_KIND_COUNT] = {
    TickIndustrySmoke,  TickSteamPuff,      TickDieselSmoke,    TickElectricSpark, TickSmoke,
    TickExplosionLarge, TickBreakdownSmoke, TickExplosionSmall, TickDozer,         TickBubble,
};

Vehicle *SpawnEffectVehicle(int x, int y, int z, uint kind)
{
	assert(kind < EFFECT_KIND_COUNT);
	Vehicle *v = ClaimEffectVehicleSlot();
	if (v == nullptr) return nullptr;
	v->type = VEH_Effect;
	v->subtype = (uint8)kind;
	v->x_pos = x;
	v->y_pos = y;
	v->z_level = (uint8)z;
	v->extent_x = v->extent_y = v->extent_z = 1;
	v->offset_x = v->offset_y = 0;
	v->tile = 0;
	v->vehstatus = VS_NOT_CLICKABLE;
	// The init procedure chooses the picture, so it has to run before the screen box is worked out
	// from it. Remembering the box afterwards leaves no stale rectangle from the slot's earlier
	// use.
	_effect_vehicle_init_by_kind[kind](v);
	RefreshVehicleScreenBox(v);
	RememberVehicleBox(v);
	MarkVehicleBoxDirty(v);
	return v;
}

Vehicle *SpawnEffectVehicleNear(const Vehicle *v, int dx, int dy, int dz, uint kind)
{
	return SpawnEffectVehicle(v->x_pos + dx, v->y_pos + dy, v->z_level + dz, kind);
}

Vehicle *SpawnEffectVehicleAboveGround(int x, int y, int dz, uint kind)
{
	// The clamped point serves only the ground height lookup, which needs a place on the map; the
	// effect itself keeps the x and y it was given.
	int cx = std::clamp(x, 0, (int)MapMaxX() * 16);
	int cy = std::clamp(y, 0, (int)MapMaxY() * 16);
	return SpawnEffectVehicle(x, y, (int)GetPointZ((uint)cx, (uint)cy) + dz, kind);
}

void EffectVehicleTick(Vehicle *v)
{
	// subtype is not checked here, so a loaded effect has to pass IsValidLoadedEffect first.
	_effect_vehicle_tick_by_kind[v->subtype](v);
}

bool IsValidLoadedEffect(const Vehicle *v)
{
	if (v->subtype >= EFFECT_KIND_COUNT) return false;
	if (v->subtype == EFFECT_DOZER && v->u.effect.animation_state >= DOZER_STEP_COUNT) return false;
	if (v->subtype == EFFECT_BUBBLE) {
		if (v->image_base >= std::size(_bubble_programs)) return false;
		// Program 0 has no steps and does not use the position, so engine is checked only for the
		// others.
		if (v->image_base != 0 && v->engine >= _bubble_programs[v->image_base].count) return false;
	}
	return true;
}

/**
 * @file newbsx_spritegroup.h Sprite groups: the graph an extension file builds with action 0x02, whose leaves are
 * sprite sets and callback answers, and the resolver that walks it for a vehicle or a station.
 */
#ifndef NEWBSX_NEWBSX_SPRITEGROUP_H
#define NEWBSX_NEWBSX_SPRITEGROUP_H

#include "core/stdafx.h"

struct SpriteGroup;
struct Vehicle;
struct Station;
struct StationSpec;
struct BSXReader;

enum SpriteGroupKind : uint32 {
	SG_KIND_REAL = 1,
	SG_KIND_DETERMINISTIC = 2,
	SG_KIND_RANDOM = 3,
	SG_KIND_CALLBACK = 4,
	SG_KIND_RESULT = 5,
};

/** Sets chosen by load state; the entries are result (or callback) groups. */
struct RealSpriteGroup {
	uint8 num_loaded;
	uint8 num_loading;
	SpriteGroup **loaded;
	SpriteGroup **loading;
};

/** One step of a deterministic group's expression. */
struct DeterministicAdjust {
	uint32 operation;
	uint32 type; ///< 0 none, 1 divide, 2 modulo
	uint8 variable;
	uint8 parameter;
	uint8 shift_num;
	uint32 and_mask;
	uint32 add_val;
	uint32 divmod_val;
};

struct DeterministicRange {
	SpriteGroup *group;
	uint32 low;
	uint32 high; ///< inclusive
};

struct DeterministicSpriteGroup {
	uint32 var_scope; ///< 0 the object, 1 its parent
	uint32 size;      ///< 0 byte, 1 word, 2 double word
	uint8 num_adjusts;
	uint8 num_ranges;
	DeterministicAdjust *adjusts;
	DeterministicRange *ranges;
	SpriteGroup *default_group;
};

struct RandomizedSpriteGroup {
	uint32 var_scope;
	uint32 cmp_mode; ///< 0 any trigger, 1 all triggers
	uint8 triggers;
	uint8 lowest_randbit;
	uint8 num_groups;
	SpriteGroup **groups;
};

struct CallbackResultSpriteGroup {
	uint16 result; ///< 15 bits
};

struct ResultSpriteGroup {
	uint32 sprite; ///< first SpriteID
	uint8 num_sprites;
};

/** A node of the graph; lives in the "SpriteGroup" pool until the next extension reset. */
struct SpriteGroup {
	uint32 kind;
	union {
		RealSpriteGroup real;
		DeterministicSpriteGroup determ;
		RandomizedSpriteGroup random;
		CallbackResultSpriteGroup callback;
		ResultSpriteGroup result;
	} g;
};

/**
 * One resolution: what is being drawn or asked, and the procedures that read its variables. Built on the caller's
 * stack by the vehicle or station code.
 */
struct SpriteGroupResolver {
	uint16 callback;
	uint32 callback_param1;
	uint32 callback_param2;
	uint8 trigger;     ///< random trigger being fired, 0 none
	uint32 last_value; ///< read by variable 0x1C
	uint32 reseed;     ///< random bits to roll again, collected while resolving
	uint32 scope;      ///< of the last deterministic or random group reached
	uint8 info_view;

	struct {
		const Vehicle *self; ///< null in purchase lists
		const Vehicle *parent;
		uint16 engine;
	} vehicle;
	struct {
		uint32 tile;
		const Station *st; ///< null in the station picker
		const StationSpec *statspec;
		uint8 cargo_type;
	} station;

	uint32 (*GetRandomBits)(const SpriteGroupResolver *object);
	uint32 (*GetTriggers)(const SpriteGroupResolver *object);
	void (*SetTriggers)(const SpriteGroupResolver *object, uint32 triggers);
	uint32 (*GetVariable)(const SpriteGroupResolver *object, uint8 variable, uint8 parameter, bool *available);
	const SpriteGroup *(*ResolveReal)(const SpriteGroupResolver *object, const SpriteGroup *group);
};

/** Empties the pool: every group of the last load is gone. */
void InitializeSpriteGroupPool();
/** A zero-filled group from the pool, or null when the pool is full. */
SpriteGroup *AllocateSpriteGroup();
/** Groups allocated since the last reset. */
uint GetSpriteGroupCount();
SpriteGroup *GetSpriteGroupByIndex(uint index);

/** Walks the graph for the object: a result group, a callback group, or null. */
const SpriteGroup *ResolveSpriteGroup(const SpriteGroup *group, SpriteGroupResolver *object);

/** The callback group of a 16-bit reference with bit 15 set (null when the pool is full). */
SpriteGroup *CreateCallbackResultGroup(uint16 value);

/* Action 0x02 */
void NewSpriteGroup(BSXReader &r);

#endif /* NEWBSX_NEWBSX_SPRITEGROUP_H */

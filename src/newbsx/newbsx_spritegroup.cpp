/**
 * @file newbsx_spritegroup.cpp Sprite groups: their pool, their definition by action 0x02 and the resolver. Every
 * group a file defines is checked while it is read, so the resolver only ever meets indexes inside their arrays.
 */
#include "newbsx/newbsx_spritegroup.h"

#include "core/date.h"
#include "core/pool.h"
#include "core/settings.h"
#include "newbsx/newbsx_loader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

/* ==== The pool ==== */

static void CleanSpriteGroupBlock(uint start_item, uint end_item);

// Turns action 0x02 records into a graph of sprite groups and later walks that graph to find what
// an object shows or answers. NewSpriteGroup picks a reader by the type byte; the reader checks
// lengths, takes groups from the pool, links them to groups the file defined earlier and hands the
// result back to be stored under its set id. ResolveSpriteGroup then follows the links, asking the
// object's own procedures for variables, random bits and real sprites. The pool owns the groups
// and their arrays, while files and other groups just point to them.
static ItemPool _SpriteGroup_pool = MakeItemPool(POOL_SPRITE_GROUP, sizeof(SpriteGroup), nullptr, CleanSpriteGroupBlock);
static uint _spritegroup_count;

// Frees the arrays the groups own, with end_item included. The groups those arrays point to are
// pool items themselves and must not be freed here. An array that was never allocated is null,
// which free accepts.
static void CleanSpriteGroupBlock(uint start_item, uint end_item)
{
	for (uint i = start_item; i <= end_item; i++) {
		SpriteGroup *g = GetPoolItem<SpriteGroup>(&_SpriteGroup_pool, i);
		switch (g->kind) {
		case SG_KIND_REAL:
			std::free(g->g.real.loaded);
			std::free(g->g.real.loading);
			break;
		case SG_KIND_DETERMINISTIC:
			std::free(g->g.determ.adjusts);
			std::free(g->g.determ.ranges);
			break;
		case SG_KIND_RANDOM: std::free(g->g.random.groups); break;
		default: break;
		}
		// Clears the freed pointers, so that cleaning the same item again frees nothing twice.
		std::memset(g, 0, sizeof(*g));
	}
}

void InitializeSpriteGroupPool()
{
	// The blocks go before the count is reset; group pointers held elsewhere must not be used
	// after this.
	ReleasePoolBlocks(&_SpriteGroup_pool);
	_spritegroup_count = 0;
}

SpriteGroup *AllocateSpriteGroup()
{
	if (_spritegroup_count >= _SpriteGroup_pool.total_items && !AddPoolBlock(&_SpriteGroup_pool)) return nullptr;
	return GetPoolItem<SpriteGroup>(&_SpriteGroup_pool, _spritegroup_count++);
}

uint GetSpriteGroupCount()
{
	return _spritegroup_count;
}

SpriteGroup *GetSpriteGroupByIndex(uint index)
{
	return index < _spritegroup_count ? GetPoolItem<SpriteGroup>(&_SpriteGroup_pool, index) : nullptr;
}

/* ==== Resolution ==== */

/** Filled for every computed callback answer; valid until the next resolution. */
static SpriteGroup _callback_result_group = {SG_KIND_CALLBACK, {}};

/** The variables every object has; the others come from the object's own procedure. */
static uint32 GetGroupVariable(const SpriteGroupResolver *object, uint8 variable, uint8 parameter, bool *available)
{
	switch (variable) {
	// Dates before the starting day give 0 instead of wrapping to a huge unsigned number. The year
	// below is held to 0..170 in the same way: 1950 gives 30, and 2090 or later gives 170.
	case 0x00: return (uint32)std::max<int32>(_today - 701265, 0);
	case 0x01: return (uint32)std::clamp(_this_year - 1920, 0, 170);
	case 0x02: return _this_month;
	case 0x03: return _opt.landscape;
	case 0x09: return _day_tick;
	case 0x0A: return _game_tick_count;
	case 0x0C: return object->callback;
	case 0x10: return object->callback_param1;
	case 0x11: return 0;
	case 0x18: return object->callback_param2;
	// All bits set survive the signed shift in AdjustGroupValue, so this variable yields the
	// adjust's and_mask itself, which lets a file write a constant.
	case 0x1A: return 0xFFFFFFFF;
	case 0x1B: return _display_opt & 0x3F;
	case 0x1C: return object->last_value;
	case 0x20: return _opt.landscape == 1 ? _opt.snow_line : 0xFF;
	default:
		// Without a procedure the variable counts as unavailable, and the resolver then leaves the
		// group by its fallback way.
		if (object->GetVariable == nullptr) {
			*available = false;
			return 0xFFFFFFFF;
		}
		return object->GetVariable(object, variable, parameter, available);
	}
}

/** Shift, mask and the optional add-and-divide or add-and-modulo of one adjust, at the group's value size. */
static uint32 AdjustGroupValue(uint32 size, const DeterministicAdjust &a, uint32 value)
{
	if (size == 2) {
		// The shift is signed and comes before the mask. For example, 0x1234 with shift 4 and mask
		// 0xFF gives 0x23 (35); adding 5 gives 40, and a divisor of 12 then gives 3 for type 1 or
		// 4 for modulo.
		uint32 v = (uint32)((int32)value >> a.shift_num) & a.and_mask;
		if (a.type == 0) return v;
		v += a.add_val;
		if (a.type == 1) {
			int32 d = (int32)a.divmod_val;
			/* A divisor of 0 leaves the dividend, as in parameter arithmetic; so does the one overflowing case. */
			if (d == 0 || ((int32)v == INT32_MIN && d == -1)) return v;
			return (uint32)((int32)v / d);
		}
		// Types 2 and 3 both end here. The modulo is unsigned, unlike the division above.
		return a.divmod_val == 0 ? v : v % a.divmod_val;
	}
	const bool byte = size == 0;
	const uint32 mask = byte ? 0xFF : 0xFFFF;
	// The shift still works on the full 32 bits, so a byte-sized group can reach higher bits:
	// 0x1234 shifted by 8 gives 0x12.
	int32 v = ((int32)value >> a.shift_num) & (int32)(a.and_mask & mask);
	if (a.type != 0) {
		// The addend is sign-extended from the group's size: at byte size 0xFE adds -2. The
		// divisor of type 1 is signed too, while the modulo below takes 0xFF as 255.
		v += byte ? (int32)(int8)a.add_val : (int32)(int16)a.add_val;
		if (a.type == 1) {
			int32 d = byte ? (int32)(int8)a.divmod_val : (int32)(int16)a.divmod_val;
			if (d != 0) v /= d;
		} else {
			int32 d = (int32)(a.divmod_val & mask);
			if (d != 0) v %= d;
		}
	}
	// Cuts a negative or overlong result back to the group's size: at byte size -1 becomes 0xFF.
	return (uint32)v & mask;
}

/** Combines the value so far with the adjusted one; at byte and word size both are cut to that size first. */
static uint32 CombineGroupValues(uint32 size, uint32 op, uint32 last, uint32 v)
{
	if (size == 2) {
		switch (op) {
		// The operands are unsigned, so sums, differences and products wrap at 32 bits without
		// undefined behaviour. A divisor of 0 leaves the value so far unchanged.
		case 0: return last + v;
		case 1: return last - v;
		case 2:
		case 4: return (uint32)std::min((int32)last, (int32)v);
		case 3:
		case 5: return (uint32)std::max((int32)last, (int32)v);
		case 6:
		case 8: return v == 0 ? last : last / v;
		case 7:
		case 9: return v == 0 ? last : last % v;
		case 10: return last * v;
		case 11: return last & v;
		case 12: return last | v;
		case 13: return last ^ v;
		// An operation above 13 drops the value so far and takes the adjusted one.
		default: return v;
		}
	}
	const uint32 mask = size == 0 ? 0xFF : 0xFFFF;
	// Both operands are cut before they are compared or divided, and the result is cut again at
	// the end: at byte size 1 - 2 gives 0xFF.
	last &= mask;
	v &= mask;
	uint32 r;
	switch (op) {
	case 0: r = last + v; break;
	case 1: r = last - v; break;
	case 2:
	case 4: r = std::min(last, v); break;
	case 3:
	case 5: r = std::max(last, v); break;
	/* Both are non-negative here: signed and unsigned division agree. */
	case 6:
	case 8: r = v == 0 ? last : last / v; break;
	case 7:
	case 9: r = v == 0 ? last : last % v; break;
	case 10: r = last * v; break;
	case 11: r = last & v; break;
	case 12: r = last | v; break;
	case 13: r = last ^ v; break;
	default: r = v; break;
	}
	return r & mask;
}

// Follows references until a group gives a final answer; null means there is none. The readers
// link a new group only to groups made before it is stored, so such a chain cannot lead back to
// itself and the loop ends.
const SpriteGroup *ResolveSpriteGroup(const SpriteGroup *group, SpriteGroupResolver *object)
{
	for (;;) {
		if (group == nullptr) return nullptr;
		switch (group->kind) {
		case SG_KIND_REAL: return object->ResolveReal != nullptr ? object->ResolveReal(object, group) : nullptr;

		case SG_KIND_RANDOM: {
			const RandomizedSpriteGroup &rg = group->g.random;
			// Set before the object's procedures are called, since they receive the object and can
			// read from it which scope is meant.
			object->scope = rg.var_scope;
			// Four groups from bit 2 give the mask 0x0C; random bits 0x1B then leave 0x08, which
			// picks groups[2]. With a number that is no power of two some groups are not reached:
			// three groups give the mask 2, hence index 0 or 2.
			const uint32 mask = (uint32)(rg.num_groups - 1) << rg.lowest_randbit;
			if (object->trigger != 0) {
				uint32 waiting = object->GetTriggers != nullptr ? object->GetTriggers(object) : 0;
				uint32 all = waiting | object->trigger;
				uint32 match = rg.triggers & all;
				// In mode 0 one matching trigger is enough, otherwise all must have come. If the
				// group wants 0x03, a lone 0x01 is kept as waiting; a later 0x02 completes the
				// match, and both are then removed from the waiting ones.
				bool hit = rg.cmp_mode == 0 ? match != 0 : match == rg.triggers;
				if (hit) {
					// Random bits are not redrawn here. The mask is just collected, over all
					// random groups on the way, and the choice below still uses the bits
					// GetRandomBits returns.
					object->reseed |= mask;
					waiting &= ~match;
				} else {
					waiting = all;
				}
				if (object->SetTriggers != nullptr) object->SetTriggers(object, waiting);
			}
			uint32 bits = object->GetRandomBits != nullptr ? object->GetRandomBits(object) : 0;
			/* The mask never reaches past the last group: the index stays below their number. */
			group = rg.groups[(mask & bits) >> rg.lowest_randbit];
			break;
		}

		case SG_KIND_DETERMINISTIC: {
			const DeterministicSpriteGroup &dg = group->g.determ;
			object->scope = dg.var_scope;
			uint32 last = 0xFFFFFFFF;
			bool unavailable = false;
			if (dg.num_adjusts > 0) {
				// The first adjust is read with operation 0, so its value is added to last_value;
				// with last_value 0 the calculation starts from the first adjust alone.
				last = object->last_value;
				for (uint i = 0; i < dg.num_adjusts && !unavailable; i++) {
					const DeterministicAdjust &a = dg.adjusts[i];
					bool available = true;
					uint32 value = GetGroupVariable(object, a.variable, a.parameter, &available);
					if (!available) {
						unavailable = true;
						break;
					}
					last = CombineGroupValues(dg.size, a.operation, last, AdjustGroupValue(dg.size, a, value));
				}
			}
			if (unavailable) {
				// An unavailable variable abandons the calculation: the first range's group is
				// taken whatever its limits, or the default group when there are no ranges.
				group = dg.num_ranges > 0 ? dg.ranges[0].group : dg.default_group;
				break;
			}
			if (dg.num_ranges == 0) {
				// Without ranges the calculated value is itself the answer, and the default group
				// is not used. Bit 15 is cleared, so 0x12345 becomes 0x2345 and an answer can
				// never be 0xFFFF.
				_callback_result_group.g.callback.result = (uint16)(last & 0x7FFF);
				return &_callback_result_group;
			}
			const SpriteGroup *next = dg.default_group;
			for (uint i = 0; i < dg.num_ranges; i++) {
				// Both limits belong to the range and the comparison is unsigned. The first match
				// wins: with 0..9 before 5..20, the value 7 takes the first.
				if (dg.ranges[i].low <= last && last <= dg.ranges[i].high) {
					next = dg.ranges[i].group;
					break;
				}
			}
			group = next;
			break;
		}

		default: return group; // callback and result groups
		}
	}
}

/* ==== Action 0x02 ==== */

/** Set when the pool ran full during the current action: the file has been switched off. */
static bool _group_pool_full;

static SpriteGroup *NewGroup(uint32 kind)
{
	SpriteGroup *g = AllocateSpriteGroup();
	if (g == nullptr) {
		if (!_group_pool_full) {
			LogBSXMessage(3, "NewSpriteGroup: more sprite groups than the pool holds, switched off");
			DisableCurrentBSXFile();
		}
		_group_pool_full = true;
		return nullptr;
	}
	g->kind = kind;
	return g;
}

SpriteGroup *CreateCallbackResultGroup(uint16 value)
{
	SpriteGroup *g = NewGroup(SG_KIND_CALLBACK);
	// From 0xFF00 on the low byte is the answer, below that the low 15 bits: 0xFF12 gives 0x12 and
	// 0x8123 gives 0x123.
	if (g != nullptr) g->g.callback.result = (uint16)(value < 0xFF00 ? value & 0x7FFF : value & 0xFF);
	return g;
}

/** The group a reference names: a callback answer (bit 15) or a group of the file; null when there is none. */
static SpriteGroup *GetGroupFromGroupId(uint8 setid, uint8 type, uint16 groupid)
{
	// Each callback answer takes a pool item of its own, even if the same value was named before.
	if (groupid & 0x8000) return CreateCallbackResultGroup(groupid);
	BSXLoadedFile *f = _bsx_current_file;
	if (groupid >= (uint)f->spritegroups_count || f->spritegroups[groupid] == nullptr) {
		LogBSXMessage(1, "NewSpriteGroup(0x%02X:0x%02X): Groupid 0x%04X does not exist, leaving empty.", setid, type, groupid);
		return nullptr;
	}
	return f->spritegroups[groupid];
}

/** The result group of a sprite set of the file (or a callback answer); null when the set is unusable. */
static SpriteGroup *CreateResultGroupFromSpriteSet(uint8 setid, uint8 type, uint8 feature, uint16 spriteset)
{
	if (spriteset & 0x8000) return CreateCallbackResultGroup(spriteset);
	BSXLoadedFile *f = _bsx_current_file;
	if (spriteset >= f->spriteset_numsets) {
		LogBSXMessage(1, "NewSpriteGroup(0x%02X:0x%02X): Sprite set %u invalid, max %u", setid, type, spriteset,
		              f->spriteset_numsets);
		return nullptr;
	}
	// Set 2 of four-sprite sets starting at 1000 begins at 1008 and needs 12 registered sprites.
	// The check below multiplies in 64 bits so that a large set size cannot wrap past it.
	uint32 first = f->spriteset_start + spriteset * f->spriteset_numents;
	uint32 count = f->spriteset_numents;
	/* Sets of no sprite or of more than a group can count give nothing to draw. */
	if (count == 0 || count > 255 || (uint64)spriteset * count + count > f->spriteset_registered) {
		LogBSXMessage(1, "NewSpriteGroup(0x%02X:0x%02X): Real Sprite IDs 0x%04X - 0x%04X do not (all) exist (max 0x%04X), leaving empty.",
		              setid, type, first, first + count - 1, f->spriteset_start + f->spriteset_registered);
		return nullptr;
	}
	if (f->spriteset_feature != feature) {
		LogBSXMessage(1, "NewSpriteGroup(0x%02X:0x%02X): Sprite set feature 0x%02X does not match action feature 0x%02X, skipping.",
		              setid, type, f->spriteset_feature, feature);
		return nullptr;
	}
	SpriteGroup *g = NewGroup(SG_KIND_RESULT);
	if (g == nullptr) return nullptr;
	g->g.result.sprite = first;
	g->g.result.num_sprites = (uint8)count;
	return g;
}

// The memory comes from calloc because CleanSpriteGroupBlock releases it with free. Being zeroed,
// an array whose filling stops halfway holds null references, not stray ones.
template <typename T> static T *AllocateGroupArray(size_t n)
{
	if (n == 0) return nullptr;
	T *p = static_cast<T *>(std::calloc(n, sizeof(T)));
	if (p == nullptr) error("Out of memory");
	return p;
}

/** Reads a deterministic group; false when the action ends without storing anything. */
static bool ReadDeterministicGroup(BSXReader &r, uint8 setid, uint8 type, SpriteGroup **out)
{
	// Bits 2 and 3 of the type give the value size: 0x81 reads bytes, 0x85 words and 0x89 double
	// words. Bit 1 gives the scope, so 0x82 has scope 1.
	const uint size = (type >> 2) & 3;
	const uint width = 1u << size;
	if (!CheckBSXLength(r.Left(), 1, "NewSpriteGroup (Deterministic) (1)")) return false;
	std::vector<DeterministicAdjust> adjusts;
	bool more;
	do {
		// The least that can follow is variable, shift, mask, range count and default group: 1 + 1
		// + width + 1 + 2. Optional fields are not counted here; if they run past the end, the
		// reader's overrun flag shows it.
		if (!CheckBSXLength(r.Left(), width + 5,
		                    adjusts.empty() ? "NewSpriteGroup (Deterministic) (2)" : "NewSpriteGroup (Deterministic) (3)")) {
			return false;
		}
		DeterministicAdjust a{};
		a.operation = adjusts.empty() ? 0 : r.Byte();
		a.variable = r.Byte();
		a.parameter = (a.variable >= 0x60 && a.variable <= 0x7F) ? r.Byte() : 0;
		// One byte packs the shift (bits 0-4), the mark for a further adjust (bit 5) and the type
		// (bits 6-7): 0x64 means shift 4, another adjust to come, type 1.
		uint8 shift = r.Byte();
		a.shift_num = shift & 0x1F;
		a.type = shift >> 6;
		a.and_mask = r.Var(width);
		if (a.type != 0) {
			a.add_val = r.Var(width);
			a.divmod_val = r.Var(width);
		}
		adjusts.push_back(a);
		more = (shift & 0x20) != 0;
	} while (more && !r.overrun);
	uint num_ranges = r.Byte();
	// Each range has a two-byte group and two limits, and the default group follows them: three
	// word-sized ranges need 3 * 6 + 2 = 20 bytes.
	if (r.overrun || !CheckBSXLength(r.Left(), num_ranges * (2 * width + 2) + 2, "NewSpriteGroup (Deterministic)")) {
		if (r.overrun) LogBSXMessage(2, "NewSpriteGroup (Deterministic): Invalid special sprite length %u", (uint)r.len);
		return false;
	}
	// The count is stored in a byte. Checking before NewGroup keeps a refused action from using up
	// a pool item.
	if (adjusts.size() > 255) {
		LogBSXMessage(2, "NewSpriteGroup (Deterministic): more than 255 adjusts, skipping.");
		return false;
	}
	SpriteGroup *g = NewGroup(SG_KIND_DETERMINISTIC);
	if (g == nullptr) return false;
	DeterministicSpriteGroup &dg = g->g.determ;
	dg.var_scope = (type >> 1) & 1;
	dg.size = size;
	dg.num_adjusts = (uint8)adjusts.size();
	dg.adjusts = AllocateGroupArray<DeterministicAdjust>(adjusts.size());
	std::copy(adjusts.begin(), adjusts.end(), dg.adjusts);
	dg.num_ranges = (uint8)num_ranges;
	dg.ranges = AllocateGroupArray<DeterministicRange>(num_ranges);
	for (uint i = 0; i < num_ranges; i++) {
		dg.ranges[i].group = GetGroupFromGroupId(setid, type, r.Word());
		dg.ranges[i].low = r.Var(width);
		dg.ranges[i].high = r.Var(width);
		// The half-filled group is not stored for the file, but it stays in the pool, which frees
		// its arrays when it is cleaned.
		if (_group_pool_full) return false;
	}
	dg.default_group = GetGroupFromGroupId(setid, type, r.Word());
	if (_group_pool_full) return false;
	*out = g;
	return true;
}

// True with a null group empties the set id, whereas false leaves whatever was stored there
// before. The other readers follow the same convention.
static bool ReadRandomGroup(BSXReader &r, uint8 setid, uint8 type, SpriteGroup **out)
{
	// Seven bytes are the three read next plus two group references.
	if (!CheckBSXLength(r.Left(), 7, "NewSpriteGroup (Randomized) (1)")) return false;
	uint8 triggers = r.Byte();
	uint8 lowest = r.Byte();
	uint num_groups = r.Byte();
	if (!CheckBSXLength(r.Left(), 2 * num_groups, "NewSpriteGroup (Randomized) (2)")) return false;
	/* No group to choose from, or random bits past the 32 there are: nothing can be chosen. */
	if (num_groups == 0 || lowest >= 32) {
		LogBSXMessage(1, "NewSpriteGroup(0x%02X:0x%02X): random group of %u groups from bit %u, leaving empty.", setid, type,
		              num_groups, lowest);
		*out = nullptr;
		return true;
	}
	SpriteGroup *g = NewGroup(SG_KIND_RANDOM);
	if (g == nullptr) return false;
	RandomizedSpriteGroup &rg = g->g.random;
	rg.var_scope = (type >> 1) & 1;
	// The low seven bits are the triggers; the top bit selects whether one or all of them must
	// match.
	rg.triggers = triggers & 0x7F;
	rg.cmp_mode = triggers >> 7;
	rg.lowest_randbit = lowest;
	rg.num_groups = (uint8)num_groups;
	rg.groups = AllocateGroupArray<SpriteGroup *>(num_groups);
	for (uint i = 0; i < num_groups; i++) {
		rg.groups[i] = GetGroupFromGroupId(setid, type, r.Word());
		if (_group_pool_full) return false;
	}
	*out = g;
	return true;
}

static bool ReadRealGroup(BSXReader &r, uint8 feature, uint8 setid, uint8 type, SpriteGroup **out)
{
	if (feature > 4) {
		LogBSXMessage(1, "NewSpriteGroup: Unsupported feature %u, skipping.", feature);
		*out = nullptr;
		return true;
	}
	BSXLoadedFile *f = _bsx_current_file;
	if (f->spriteset_numsets == 0) {
		LogBSXMessage(1, "NewSpriteGroup: No sprite set to work on! Skipping.");
		return false;
	}
	// For a real group the type byte is itself the number of loaded sets, and the next byte is the
	// number of loading sets. Either may be 0, which leaves that array null.
	uint num_loaded = type;
	uint num_loading = r.Byte();
	if (r.overrun || !CheckBSXLength(r.Left(), 2 * (num_loaded + num_loading), "NewSpriteGroup (Real) (1)")) return false;
	SpriteGroup *g = NewGroup(SG_KIND_REAL);
	if (g == nullptr) return false;
	RealSpriteGroup &rg = g->g.real;
	rg.num_loaded = (uint8)num_loaded;
	rg.num_loading = (uint8)num_loading;
	rg.loaded = AllocateGroupArray<SpriteGroup *>(num_loaded);
	rg.loading = AllocateGroupArray<SpriteGroup *>(num_loading);
	for (uint i = 0; i < num_loaded; i++) {
		rg.loaded[i] = CreateResultGroupFromSpriteSet(setid, type, feature, r.Word());
		if (_group_pool_full) return false;
	}
	for (uint i = 0; i < num_loading; i++) {
		rg.loading[i] = CreateResultGroupFromSpriteSet(setid, type, feature, r.Word());
		if (_group_pool_full) return false;
	}
	*out = g;
	return true;
}

void NewSpriteGroup(BSXReader &r)
{
	if (!CheckBSXLength(r.len, 5, "NewSpriteGroup")) return;
	BSXLoadedFile *f = _bsx_current_file;
	if (f == nullptr) return;
	r.Byte();
	uint8 feature = r.Byte();
	uint8 setid = r.Byte();
	uint8 type = r.Byte();
	// Must be cleared for each action, or an earlier full pool would make the readers give up on a
	// file that has room.
	_group_pool_full = false;

	// The list grows to the highest set id seen, at most 256 entries, and the new entries are
	// null. They stay null if reading fails, and references to them are then reported as missing.
	if (setid >= f->spritegroups_count) {
		SpriteGroup **grown = static_cast<SpriteGroup **>(std::realloc(f->spritegroups, (setid + 1) * sizeof(SpriteGroup *)));
		if (grown == nullptr) error("Out of memory");
		for (uint i = (uint)f->spritegroups_count; i <= setid; i++)
			grown[i] = nullptr;
		f->spritegroups = grown;
		f->spritegroups_count = setid + 1;
	}

	SpriteGroup *group = nullptr;
	bool store;
	switch (type) {
	case 0x81:
	case 0x82:
	case 0x85:
	case 0x86:
	case 0x89:
	case 0x8A: store = ReadDeterministicGroup(r, setid, type, &group); break;
	case 0x80:
	case 0x83: store = ReadRandomGroup(r, setid, type, &group); break;
	default: store = ReadRealGroup(r, feature, setid, type, &group); break;
	}
	// Stored only after reading, so a group that names its own set id gets the earlier group of
	// that id. Groups already linked to the replaced one keep pointing to it.
	if (store) f->spritegroups[setid] = group;
}

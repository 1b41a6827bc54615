/** @file hand_groups.h Sprite groups made by hand in the group pool, for tests that resolve vehicles and stations
 * without a file. They are freed with the pool (`InitializeSpriteGroupPool`). */
#ifndef TESTS_NEWBSX_HAND_GROUPS_H
#define TESTS_NEWBSX_HAND_GROUPS_H

#include "newbsx/newbsx_spritegroup.h"

#include <cstdlib>

namespace corvane_test {

/** A picture result of `n` sprites from `sprite`. */
inline SpriteGroup *ResultGroup(uint32 sprite, uint8 n = 8)
{
	SpriteGroup *g = AllocateSpriteGroup();
	g->kind = SG_KIND_RESULT;
	g->g.result.sprite = sprite;
	g->g.result.num_sprites = n;
	return g;
}

/** A callback answer. */
inline SpriteGroup *CallbackGroup(uint16 v)
{
	SpriteGroup *g = AllocateSpriteGroup();
	g->kind = SG_KIND_CALLBACK;
	g->g.callback.result = v;
	return g;
}

/** `n` picture results, the i-th drawing from `first` + `step` i (an array of at least one entry). */
inline SpriteGroup **ResultSets(uint n, uint32 first, uint32 step)
{
	SpriteGroup **a = static_cast<SpriteGroup **>(std::calloc(n > 0 ? n : 1, sizeof(SpriteGroup *)));
	for (uint i = 0; i < n; i++)
		a[i] = ResultGroup(first + step * i);
	return a;
}

/** A real group whose loaded set i draws from `loaded_first` + `step` i and loading set i from `loading_first` +
 * `step` i. */
inline SpriteGroup *RealGroup(uint loaded, uint loading, uint32 loaded_first, uint32 loading_first, uint32 step)
{
	SpriteGroup *g = AllocateSpriteGroup();
	g->kind = SG_KIND_REAL;
	g->g.real.num_loaded = (uint8)loaded;
	g->g.real.num_loading = (uint8)loading;
	g->g.real.loaded = ResultSets(loaded, loaded_first, step);
	g->g.real.loading = ResultSets(loading, loading_first, step);
	return g;
}

/** A deterministic group of no ranges: (the variable with its parameter & `and_mask`) + `add` as a callback answer. */
inline SpriteGroup *AnswerGroup(uint8 variable, uint8 parameter = 0, uint32 scope = 0, uint32 and_mask = 0xFFFF, uint16 add = 0)
{
	SpriteGroup *g = AllocateSpriteGroup();
	g->kind = SG_KIND_DETERMINISTIC;
	DeterministicSpriteGroup &d = g->g.determ;
	d.var_scope = scope;
	d.size = 1;
	d.num_adjusts = 1;
	d.adjusts = static_cast<DeterministicAdjust *>(std::calloc(1, sizeof(DeterministicAdjust)));
	d.adjusts[0].variable = variable;
	d.adjusts[0].parameter = parameter;
	d.adjusts[0].and_mask = and_mask;
	d.adjusts[0].operation = 15;
	if (add != 0) {
		d.adjusts[0].type = 2; // modulo by 0 keeps the sum
		d.adjusts[0].add_val = add;
	}
	return g;
}

/** A random group over `n` results (sprites `first` + 100 i) fired by the triggers. */
inline SpriteGroup *RandomGroup(uint8 triggers, uint8 n, uint8 lowest_bit, uint32 cmp_mode = 0, uint32 first = 7000)
{
	SpriteGroup *g = AllocateSpriteGroup();
	g->kind = SG_KIND_RANDOM;
	RandomizedSpriteGroup &r = g->g.random;
	r.triggers = triggers;
	r.cmp_mode = cmp_mode;
	r.lowest_randbit = lowest_bit;
	r.num_groups = n;
	r.groups = ResultSets(n, first, 100);
	return g;
}

} // namespace corvane_test

#endif /* TESTS_NEWBSX_HAND_GROUPS_H */

/** @file newbsx_engines.cpp What extension files bind to engines, and the purchase-list order of the train engines. */
#include "newbsx/newbsx_engines.h"

#include "core/misc.h"
#include "newbsx/newbsx_loader.h"

#include <cstdlib>
#include <cstring>

// Stores what extension files attach to engines in tables indexed by engine number, and keeps the
// purchase-list order of the train engines. Setters write one table element, getters read it, and
// zero or null means that nothing is attached. Sprite groups and loaded files are only pointed to
// and are not freed here, whereas the wagon overrides own their memory. The train order is kept as
// two arrays, each the inverse of the other, so both directions can be looked up directly.
const uint8 _slot_of_global_cargo[BSX_NUM_GLOBAL_CARGO] = {0, 1, 2, 3, 4,  5, 6, 7, 8, 9, 10, 9, 11, 4,   8,   9,
                                                           1, 1, 3, 4, 5,  6, 7, 8, 9, 10, 11, 9, 8, 255, 255, 0};
// Indexed by the same global cargo number as the slot table above.
const uint16 _global_cargo_classes[BSX_NUM_GLOBAL_CARGO] = {0x1,  0x10, 0x2,  0x40, 0x20, 0x4,  0x10, 0x20,
                                                            0x10, 0x20, 0x8,  0x20, 0x84, 0x84, 0x10, 0x40,
                                                            0x40, 0x10, 0x20, 0x20, 0x4,  0x10, 0x40, 0x10,
                                                            0x20, 0x40, 0x20, 0x20, 0,    0,    0,    0};

const SpriteGroup *_engine_custom_sprites[NUM_ENGINES][BSX_NUM_GLOBAL_CARGO];
WagonOverrides _wagon_overrides[NUM_ENGINES];
const SpriteGroup *_rotor_override_groups[NUM_AIRCRAFT_ENGINES];
const BSXLoadedFile *_engine_bsx_file[NUM_ENGINES];
uint16 _engine_custom_names[NUM_ENGINES];
/** The built-in order, by engine number, until a file moves an engine. */
template <typename T> static constexpr std::array<T, NUM_TRAIN_ENGINES> BuiltInTrainOrder()
{
	std::array<T, NUM_TRAIN_ENGINES> a{};
	for (uint i = 0; i < NUM_TRAIN_ENGINES; i++)
		a[i] = (T)i;
	return a;
}
// The two arrays must stay inverse: for any place i, _train_list_position[_train_list_order[i]] is
// i. Code that changes the order has to rebuild the positions.
std::array<uint16, NUM_TRAIN_ENGINES> _train_list_order = BuiltInTrainOrder<uint16>();
std::array<uint8, NUM_TRAIN_ENGINES> _train_list_position = BuiltInTrainOrder<uint8>();

void SetCustomEngineSprites(uint engine, uint cargo, const SpriteGroup *group)
{
	assert(engine < NUM_ENGINES && cargo < BSX_NUM_GLOBAL_CARGO);
	_engine_custom_sprites[engine][cargo] = group;
}

// Each call adds an override, even for a wagon and cargo that already have one; nothing is
// replaced. The engine list is copied, so the caller may reuse its buffer.
void SetWagonOverrideSprites(uint engine, uint cargo, const SpriteGroup *group, const uint8 *train_id, uint trains)
{
	assert(engine < NUM_ENGINES && cargo < BSX_NUM_GLOBAL_CARGO);
	WagonOverrides &wos = _wagon_overrides[engine];
	// The first call passes the null pointer of an empty record, for which realloc acts as malloc.
	// The array grows by one element, and growing may move it, so pointers to earlier overrides do
	// not last.
	WagonOverride *grown =
	    static_cast<WagonOverride *>(std::realloc(wos.overrides, (wos.overrides_count + 1) * sizeof(WagonOverride)));
	if (grown == nullptr) error("Out of memory");
	wos.overrides = grown;
	WagonOverride &wo = wos.overrides[wos.overrides_count++];
	wo.group = group;
	wo.cargo = (uint8)cargo;
	wo.trains = trains;
	// At least one byte is asked for, since malloc(0) may answer null, which the next line would
	// take for lack of memory.
	wo.train_id = static_cast<uint8 *>(std::malloc(trains > 0 ? trains : 1));
	if (wo.train_id == nullptr) error("Out of memory");
	if (trains > 0) std::memcpy(wo.train_id, train_id, trains);
}

void SetRotorOverrideSprites(uint engine, const SpriteGroup *group)
{
	assert(engine >= AIRCRAFT_ENGINES_INDEX && engine < NUM_ENGINES);
	// The table covers aircraft only, so the first aircraft engine is element 0.
	_rotor_override_groups[engine - AIRCRAFT_ENGINES_INDEX] = group;
}

void SetEngineBSX(uint engine, const BSXLoadedFile *file)
{
	assert(engine < NUM_ENGINES);
	_engine_bsx_file[engine] = file;
}

const BSXLoadedFile *GetEngineBSX(uint engine)
{
	assert(engine < NUM_ENGINES);
	return _engine_bsx_file[engine];
}

uint32 GetEngineBSXID(uint engine)
{
	const BSXLoadedFile *f = GetEngineBSX(engine);
	return f != nullptr ? f->bsxid : 0;
}

uint32 ReadEngineBSXParameter(uint engine, uint n)
{
	const BSXLoadedFile *f = GetEngineBSX(engine);
	// Both limits are needed: param_end says how many parameters the file has, and the array's
	// length guards the access whatever param_end holds.
	if (f == nullptr || n >= f->param_end || n >= lengthof(f->param)) return 0;
	return f->param[n];
}

void SetCustomEngineName(uint engine, uint16 name)
{
	assert(engine < NUM_ENGINES);
	_engine_custom_names[engine] = name;
}

uint16 GetEngineDisplayName(uint engine)
{
	if (engine >= NUM_ENGINES) return 0;
	uint16 own = _engine_name_ids[engine];
	/* A name the player gave wins over the file's. */
	if (IsUserNameString(own) || _engine_custom_names[engine] == 0) return own;
	return _engine_custom_names[engine];
}

uint GetTrainEngineAtSlot(uint position)
{
	return position < NUM_TRAIN_ENGINES ? _train_list_order[position] : position;
}

uint GetTrainSlotOfEngine(uint engine)
{
	return engine < NUM_TRAIN_ENGINES ? _train_list_position[engine] : engine;
}

// Inverts the whole order, which is right only while each engine stands in it exactly once.
static void RebuildTrainListPositions()
{
	for (uint i = 0; i < NUM_TRAIN_ENGINES; i++)
		_train_list_position[_train_list_order[i]] = (uint8)i;
}

// Takes the engine out, closes the gap and inserts it before the target. With five engines 0 1 2 3
// 4, moving 1 before 3 first gives 0 2 3 4 4; the walk from the end stops behind 3, and the result
// is 0 2 1 3 4.
void AlterTrainListOrder(uint engine, uint target)
{
	assert(engine < NUM_TRAIN_ENGINES && target < NUM_TRAIN_ENGINES);
	// Without this the engine would no longer be found as its own target, and the walk would carry
	// it to the front.
	if (engine == target) return;
	uint from = _train_list_position[engine];
	for (uint i = from; i + 1 < NUM_TRAIN_ENGINES; i++)
		_train_list_order[i] = _train_list_order[i + 1];
	/* The last place is free now: walk down to the target, moving everything after it one place on. */
	uint i = NUM_TRAIN_ENGINES - 1;
	while (i > 0 && _train_list_order[i - 1] != target) {
		_train_list_order[i] = _train_list_order[i - 1];
		i--;
	}
	if (i > 0) {
		_train_list_order[i] = _train_list_order[i - 1]; // the target moves one on ...
		_train_list_order[i - 1] = (uint16)engine;       // ... and the engine takes its place
	} else {
		_train_list_order[0] = (uint16)engine;
	}
	RebuildTrainListPositions();
}

void ClearWagonOverrides()
{
	for (WagonOverrides &wos : _wagon_overrides) {
		// The engine lists go first, as the array freed next holds the only pointers to them.
		// Clearing pointer and count lets SetWagonOverrideSprites start anew.
		for (uint i = 0; i < wos.overrides_count; i++)
			std::free(wos.overrides[i].train_id);
		std::free(wos.overrides);
		wos.overrides = nullptr;
		wos.overrides_count = 0;
	}
}

void ClearRotorOverrides()
{
	std::memset(_rotor_override_groups, 0, sizeof(_rotor_override_groups));
}

void ClearCustomEngineSprites()
{
	std::memset(_engine_custom_sprites, 0, sizeof(_engine_custom_sprites));
	std::memset(_engine_bsx_file, 0, sizeof(_engine_bsx_file));
}

void ClearCustomEngineNames()
{
	std::memset(_engine_custom_names, 0, sizeof(_engine_custom_names));
}

void ResetTrainListOrder()
{
	// Both arrays are reset together, which keeps them inverse to each other.
	_train_list_order = BuiltInTrainOrder<uint16>();
	_train_list_position = BuiltInTrainOrder<uint8>();
}

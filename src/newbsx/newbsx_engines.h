/**
 * @file newbsx_engines.h What extension files bind to engines: sprite groups per cargo, wagon and rotor overrides,
 * the file an engine comes from, custom names and the purchase-list order of the train engines.
 */
#ifndef NEWBSX_NEWBSX_ENGINES_H
#define NEWBSX_NEWBSX_ENGINES_H

#include "vehicle/engine.h"

struct SpriteGroup;
struct BSXLoadedFile;

/** Cargo numbers beyond the 29 global cargos: a group for any cargo, for the purchase list, for a station's rest. */
static constexpr uint8 BSX_CARGO_DEFAULT = 29;
static constexpr uint8 BSX_CARGO_PURCHASE = 30;
static constexpr uint8 BSX_CARGO_DEFAULT_NA = 31;
static constexpr uint BSX_NUM_GLOBAL_CARGO = 32;

/** A climate's 12 cargo slots as global cargo numbers (255 none). */
inline constexpr const uint8 (&_global_cargo_of_slot)[4][12] = _global_cargo_id;
/** A global cargo number's slot in its climate (255 none). */
extern const uint8 _slot_of_global_cargo[BSX_NUM_GLOBAL_CARGO];
/** The class bits of each global cargo. */
extern const uint16 _global_cargo_classes[BSX_NUM_GLOBAL_CARGO];

/** Graphics of a wagon behind any of the front engines named. */
struct WagonOverride {
	uint8 *train_id; ///< front engines, owned
	uint trains;
	uint8 cargo;
	const SpriteGroup *group;
};
struct WagonOverrides {
	uint overrides_count;
	WagonOverride *overrides;
};

extern const SpriteGroup *_engine_custom_sprites[NUM_ENGINES][BSX_NUM_GLOBAL_CARGO];
extern WagonOverrides _wagon_overrides[NUM_ENGINES];
extern const SpriteGroup *_rotor_override_groups[NUM_AIRCRAFT_ENGINES];
extern const BSXLoadedFile *_engine_bsx_file[NUM_ENGINES];
extern uint16 _engine_custom_names[NUM_ENGINES];
extern std::array<uint16, NUM_TRAIN_ENGINES> _train_list_order;
extern std::array<uint8, NUM_TRAIN_ENGINES> _train_list_position;

void SetCustomEngineSprites(uint engine, uint cargo, const SpriteGroup *group);
/** Appends an override with a copy of the front engines. */
void SetWagonOverrideSprites(uint engine, uint cargo, const SpriteGroup *group, const uint8 *train_id, uint trains);
void SetRotorOverrideSprites(uint engine, const SpriteGroup *group);
void SetEngineBSX(uint engine, const BSXLoadedFile *file);
const BSXLoadedFile *GetEngineBSX(uint engine);
/** The file ID of the engine's file; 0 for an engine no file defined. */
uint32 GetEngineBSXID(uint engine);
/** Parameter n of the engine's file; 0 without file or past its parameters. */
uint32 ReadEngineBSXParameter(uint engine, uint n);
void SetCustomEngineName(uint engine, uint16 name);
/** A player's name of the engine, else the extension's, else the built-in one. */
uint16 GetEngineDisplayName(uint engine);

/** The train engine at a purchase-list position (positions from 116 on pass through). */
uint GetTrainEngineAtSlot(uint position);
uint GetTrainSlotOfEngine(uint engine);
/** Moves the engine just before the target in the purchase list. */
void AlterTrainListOrder(uint engine, uint target);

void ClearWagonOverrides();
void ClearRotorOverrides();
/** Drops the engines' sprite groups and their links to files. */
void ClearCustomEngineSprites();
void ClearCustomEngineNames();
void ResetTrainListOrder();

#endif /* NEWBSX_NEWBSX_ENGINES_H */

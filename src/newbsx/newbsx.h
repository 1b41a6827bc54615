/** @file newbsx.h The graphics-extension loader. */
#ifndef NEWBSX_NEWBSX_H
#define NEWBSX_NEWBSX_H

#include "core/map.h"
#include "newbsx/newbsx_engines.h"
#include "newbsx/newbsx_station.h"
#include "newbsx/newbsx_vehicle.h"

void LoadAllBSXFiles(uint32 first_free_id, uint file_index);

/** Scans the data directory for extension files again; answers how many were found. */
uint RescanBSXFiles();
/* What CheckBSXConfigListOfGame answers. */
static constexpr int BSX_LIST_MISSING = 1;    ///< a file of the game is missing: the load fails
static constexpr int BSX_LIST_ALL_FOUND = 2;
static constexpr int BSX_LIST_COMPATIBLE = 6; ///< a file was found only by its ID, with another digest
/** The loaded game's extension list against the scanned files; the entries take the found files' names. */
int CheckBSXConfigListOfGame();
/** The game's list becomes a copy of the new-game list (or empty), followed by the static files. */
void ResetBSXConfigList(bool use_newgame_list);
/** Whether the extension files were last loaded from the game's list as it is now: the same files, digests,
 * parameters and order. */
bool IsBSXConfigListLoaded();

/* Extension texts: records 0xE000 + n, each with its language variants. */
/** The global string id of an extension string with that local id in that file (0: the file whose text was shown
 * last), or STR_3048_UNKNOWN_TEXT when none is known. */
uint16 FindBSXStringId(uint32 file_id, uint16 local_id);
/** The text of extension string index (string id - 0xE000) in the current language; empty for a record not in use. */
const char *GetBSXString(uint index);
/** Chooses which language variant GetBSXString returns from the language pack's locale code. */
void SelectBSXLanguage(const char *isocode);
/** Stores one language version of a file's text; answers its string id, or 6 when the table is full. */
uint16 StoreBSXString(uint32 bsxid, uint16 stringid, uint8 langid, bool new_scheme, const char *text, uint16 def_string);
/** A file's text in the game's encoding, newly allocated (the caller frees it). */
char *TranslateBSXTextCodes(const char *text);
/** Forgets every stored text. */
void CleanUpBSXStrings();

/** Custom station and waypoint design classes; class 1 holds waypoint designs. */
static constexpr uint STAT_CLASS_MAX = 32;
struct StationSpec;
/** The design of a class with that index, null past the class's designs (entry 0 of the built-in classes too). */
const StationSpec *GetCustomStationSpec(uint sclass, uint index);
/** The number of designs in a class, the built-in design of the two built-in classes counted. */
uint GetNumCustomStations(uint sclass);
struct Station;
/** The design a file gave that local number, over every class; null when no loaded file has it. */
const StationSpec *FindStationSpecByFileAndId(uint32 file_id, uint8 local_index);
/** The design slot of the station for the design: 0 for none, -1 when every slot is taken. */
int AssignStationSpecSlot(const StationSpec *spec, Station *st, bool execute);
/** Frees the slot once no platform tile of the station uses it, and the list's unused end with it. */
void ReleaseStationSpecSlot(Station *st, uint slot);
/** Whether the tile's design blocks trains on its graphics. */
bool IsStationTileImpassable(TileIndex tile);
/** Whether overhead wires may be drawn on the tile: no design, or one with pylons or wires there. */
bool CanElectrifyStationTile(TileIndex tile);
/** One building part of a tile layout; an x offset of 0x80 ends a layout's parts. */
struct DrawTileSeqStruct {
	int8 delta_x, delta_y, delta_z;
	uint8 size_x, size_y, size_z;
	uint32 image;
};
/** A tile layout: the ground sprite and the building parts drawn on it (owned, ended by the 0x80 part). */
struct DrawTileSprites {
	uint32 ground_sprite;
	DrawTileSeqStruct *seq;
};

/** A custom station or waypoint design of an extension file. */
struct StationSpec {
	uint32 grfid;    ///< file ID, set when the design gets its default group
	uint32 localidx; ///< its number in the file
	uint8 allocated; ///< entered into its class
	uint32 sclass;
	uint16 name;                 ///< string id, 0 for the default name
	uint8 disallowed_platforms;  ///< bit n: n + 1 platforms are not allowed
	uint8 disallowed_lengths;    ///< bit n: length n + 1 is not allowed
	uint32 tiles;                ///< number of tile layouts
	DrawTileSprites *renderdata; ///< the tile layouts
	uint8 copied_renderdata;     ///< the layouts are another design's: not freed here
	uint16 cargo_threshold;
	uint32 cargo_triggers;
	uint8 callback_mask; ///< bit 0: availability callback 0x13, bit 1: layout callback 0x14
	uint8 flags;         ///< bit 1: divide the waiting cargo by the platform area
	uint8 pylons;        ///< bit g: tile graphics g has pylons
	uint8 wires;         ///< bit g: tile graphics g has no overhead wires
	uint8 blocked;       ///< bit g: tile graphics g is impassable
	uint8 lengths;       ///< platform layouts exist for lengths 1 to this
	uint8 *platforms;    ///< per length, the platform counts that have layouts
	uint8 ***layouts;    ///< [length - 1][platforms - 1]: length x platforms tile graphics
	uint8 copied_layouts;
	const struct SpriteGroup *spritegroup[32]; ///< by global cargo; 29 default, 30 picker, 31 the rest
};
/** Frees what the design owns (layouts not copied from another design) and the design itself. */
void FreeStationSpec(StationSpec *spec);

/** The class with that label, a new one when there is room, else class 0. */
uint AllocateStationClass(uint32 label);
/** Enters the design into its class once. */
void SetCustomStationSpec(StationSpec *spec);
void SetStationClassName(uint sclass, uint16 name);
/** Back to the two built-in classes, 'DFLT' and 'WAYP', with their built-in design each. */
void ResetStationClasses();
/** The classes up to the first one without label. */
uint CountStationClasses();
/** The names of the classes up to the first empty one, followed by 0xFFFF. */
const uint16 *ListStationClassNames();
/** The 15-bit answer of the design's groups to a callback; 0xFFFF when they give none. */
uint16 RunStationCallback(uint16 callback, uint32 param1, uint32 param2, const StationSpec *spec, const Station *st,
                          uint32 tile);
/** Draws the class's design in the picker; false when the class has no such design. */
bool DrawCustomStationPreview(int x, int y, uint8 railtype, uint axis, uint sclass, uint index);

/** First signal and coast sprites an extension file brought (by action 0x05), 0 for none. */
extern uint32 _bsx_signal_base;
extern uint32 _bsx_coast_base;

struct Vehicle;
/** Fires a random trigger on the vehicle; the depot trigger (2) also puts it on the depot arrival list. */
void FireVehicleTrigger(Vehicle *v, uint trigger);
/** Lets the vehicle's extension choose the sound of an event (callback 0x33) and plays it; true when the extension
 * answered, false when the caller plays its built-in sound. */
bool RunVehicleSoundCallback(Vehicle *v, uint event);
/** The 15-bit answer of the engine's groups to a callback; 0xFFFF (the built-in behaviour) when they give none. */
uint16 RunVehicleCallback(uint16 callback, uint32 param1, uint32 param2, uint engine, const Vehicle *v);
/** Whether a train part takes an override's graphics for the engine it runs behind. */
bool UsesWagonOverride(const Vehicle *v);

#endif /* NEWBSX_NEWBSX_H */

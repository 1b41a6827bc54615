/** @file newbsx.h The graphics-extension loader. */
#ifndef NEWBSX_NEWBSX_H
#define NEWBSX_NEWBSX_H

#include "core/map.h"

void LoadAllBSXFiles(uint32 first_free_id, uint file_index);

// Stand-in: scans the data directory for extension files.
void RescanBSXFiles();
// Stand-in: chooses the extension list of the next game (true: the current game's, false: the configured one).
// Stand-in: the loaded game's extension list against the scanned files: 2 all found, 6 one found with another
// digest, 1 one missing. Without extension files every list is found as it is.
int CheckBSXConfigListOfGame();
void ResetBSXConfigList(bool from_game);

// Stand-in: extension strings; none are loaded yet.
/** The global string id of an extension string with that local id in that file, or STR_3048_UNKNOWN_TEXT when none is known. */
uint16 FindBSXStringId(uint32 file_id, uint16 local_id);
/** The text of extension string index (string id - 0xE000). */
const char *GetBSXString(uint index);
/** Chooses which language variant GetBSXString returns. */
void SelectBSXLanguage(const char *isocode);

/** Custom station and waypoint design classes; class 1 holds waypoint designs. */
static constexpr uint STAT_CLASS_MAX = 32;
struct StationSpec;
// Stand-in: the design of a class with that index, none while no extension supplies designs.
const StationSpec *GetCustomStationSpec(uint sclass, uint index);
// Stand-in: the number of designs in a class: the default design of the two built-in classes until extensions add designs.
uint GetNumCustomStations(uint sclass);
struct Station;
// Stand-in: the station design services; without designs every tile uses the default one.
const StationSpec *FindStationSpecByFileAndId(uint32 file_id, uint8 local_index);
/** The design slot of the station for the design: 0 for none, -1 when every slot is taken. */
int AssignStationSpecSlot(const StationSpec *spec, Station *st, bool execute);
void ReleaseStationSpecSlot(Station *st, uint slot);
bool IsStationTileImpassable(TileIndex tile);
bool CanElectrifyStationTile(TileIndex tile);
// Stand-in: the fields of a custom design that the station and waypoint pickers read.
struct StationSpec {
	uint16 name;                 ///< string id, 0 for the default name
	uint8 disallowed_platforms;  ///< bit n: n + 1 platforms are not allowed
	uint8 disallowed_lengths;    ///< bit n: length n + 1 is not allowed
	uint8 callback_mask;         ///< bit 0: availability callback 0x13, bit 1: layout callback 0x14
};
// Stand-in: the two built-in classes (default stations, waypoints), one design each, until extensions add designs.
uint CountStationClasses();
/** The names of the classes up to the first empty one, followed by 0xFFFF. */
const uint16 *ListStationClassNames();
// Stand-in: no design answers a callback yet (0xFFFF).
uint16 RunStationCallback(uint16 callback, uint32 param1, uint32 param2, const StationSpec *spec, const Station *st,
                          uint32 tile);
// Stand-in: no design is drawn yet (false: nothing drawn).
bool DrawCustomStationPreview(int x, int y, uint8 railtype, uint axis, uint sclass, uint index);

/** First signal sprite supplied by an extension file, 0 for none. */
extern uint32 _extension_signal_base;

struct Vehicle;
// Stand-in: a train engine's position in the purchase lists; without extension files it is the engine number.
uint GetTrainSlotOfEngine(uint engine);
// Stand-in: no extension draws vehicles yet, so a trigger changes no random bits; the depot trigger (2) still puts
// the vehicle on the depot arrival list.
void FireVehicleTrigger(Vehicle *v, uint trigger);
// Stand-in: no extension plays engine sounds yet; false leaves the built-in sound to the caller.
bool RunVehicleSoundCallback(Vehicle *v, uint event);
// Stand-in: no extension answers a vehicle callback yet (0xFFFF: the caller keeps its built-in behaviour).
uint16 RunVehicleCallback(uint16 callback, uint32 param1, uint32 param2, uint engine, const Vehicle *v);
// Stand-in: no extension overrides a wagon's graphics for the engine it runs behind yet.
bool UsesWagonOverride(const Vehicle *v);

#endif /* NEWBSX_NEWBSX_H */

/**
 * @file newbsx_station.h Station and waypoint designs of extension files: their classes, the design slots of each
 * station, the resolver and variables of station groups, and the platform position of a tile.
 */
#ifndef NEWBSX_NEWBSX_STATION_H
#define NEWBSX_NEWBSX_STATION_H

#include "core/map.h"

struct SpriteGroupResolver;
struct Station;
struct StationSpec;
struct DrawTileSprites;

/** Class labels of the two built-in classes. */
static constexpr uint32 STATION_CLASS_DFLT = 0x44464C54;
static constexpr uint32 STATION_CLASS_WAYP = 0x57415950;

struct StationClassRecord {
	uint32 label;
	uint16 name;
	uint32 stations;          ///< number of designs
	const StationSpec **spec; ///< the designs; entry 0 of the built-in classes is the built-in design (null)
};
extern StationClassRecord _station_class_table[32];

uint16 GetStationClassName(uint sclass);

/** The design of a station tile's slot, null for the default design or a slot the station does not hold. */
const StationSpec *GetTileStationSpec(TileIndex tile);

/** Positions along and across a platform area packed as the groups read them (platform lengths up to 15). */
uint32 PackPlatformPosition(uint axis, uint gfx, uint count_x, uint count_y, uint pos_x, uint pos_y, bool centred);
/** The tile's position in its run of rail station (or waypoint) tiles, optionally of its slot or axis only. */
uint32 ComputePlatformInfo(TileIndex tile, bool same_slot, bool same_axis, bool centred);

/** A resolver for the design at the tile of the station (null: the picker; tile 0xFFFFFFFF: no tile). */
void InitStationResolver(SpriteGroupResolver *object, const StationSpec *spec, const Station *st, uint32 tile);
uint32 ReadStationVariable(const SpriteGroupResolver *object, uint8 variable, uint8 parameter, bool *available);
/** The first sprite of the design's pictures for the station's waiting cargo, less the built-in base; 0 for none. */
uint32 ResolveStationSpriteBase(const StationSpec *spec, const Station *st, uint32 tile);
/** As ResolveStationSpriteBase for the custom ground (callback parameter 1 = 1). */
uint32 ResolveStationGroundSpriteBase(const StationSpec *spec, const Station *st, uint32 tile);
/**
 * The design's layout for a layout number: that layout when the design has it, else the one of the axis; null when
 * the design has neither or its layout has no parts (the built-in layout applies).
 */
const DrawTileSprites *GetStationSpecLayout(const StationSpec *spec, uint layout, uint axis);
/** The design's platform layout of that length and number of platforms, null when it defines none. */
const uint8 *GetStationSpecPlatformLayout(const StationSpec *spec, uint platforms, uint length);

#endif /* NEWBSX_NEWBSX_STATION_H */

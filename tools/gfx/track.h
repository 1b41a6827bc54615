/** @file track.h Rail and road ground pieces on every slope, level crossings. */
#ifndef TOOLS_GFX_TRACK_H
#define TOOLS_GFX_TRACK_H

#include "canvas.h"

namespace gfxgen {

/** Track pieces as bits: X 1, Y 2, N corner 4, S corner 8, W corner 16, E corner 32. */
enum TrackPieceBits : unsigned { TP_X = 1, TP_Y = 2, TP_N = 4, TP_S = 8, TP_W = 16, TP_E = 32, TP_ALL = 63 };
enum RailKind { RAIL_BASIC, RAIL_MONO, RAIL_MAGLEV };

/**
 * A rail sprite of the 82 a rail type has from its first overlay (1005, 1087, 1169): the six overlays, the
 * single pieces, junction grounds, pieces on inclined ground and the parallel pairs, on grass or on snow/desert.
 */
Sprite MakeRailSprite(RailKind kind, unsigned index, unsigned landscape);
/** A road sprite of the 19 per roadside family from 1313 (town pavement), 1332 (grass) or 1351 (snow/desert). */
Sprite MakeRoadSprite(unsigned family, unsigned index, unsigned landscape);
/** A level crossing from 1370 (+12 per rail type): road along Y or X, open or barred, on grass, pavement or snow. */
Sprite MakeCrossing(RailKind kind, unsigned index, unsigned landscape);

/** Flat paved ground (headquarters, statue). */
Sprite MakePavedGround(unsigned variant);
/** The road ground of a bus or lorry stop facing NE, SE, SW or NW, with the bay marked in @p colour. */
Sprite MakeStopGround(unsigned facing, uint8_t colour);
/** Road works over a road along X (@p along_x) or Y. */
Sprite MakeRoadWorks(bool along_x);
/** Airport ground: tarmac with markings of variant @p variant (0 plain, then runway and taxiway markings). */
Sprite MakeAirportGround(unsigned variant);
/** Autorail highlight piece number @p value (0-54 from 5530): a white rail outline fitted to its slope, drawn 7 up. */
Sprite MakeAutorail(unsigned value);
/** A rail fence along a tile edge, along X (@p along_x, 16 x 1 x 4) or Y: a thin dark rail on posts, in company colour. */
Sprite MakeRailFence(bool along_x);
/** Overhead wire sprite of elrailsw.bsx (5585-5637): wires, depot wires and pylons. */
Sprite MakeCatenary(uint32_t id);

} // namespace gfxgen

#endif /* TOOLS_GFX_TRACK_H */

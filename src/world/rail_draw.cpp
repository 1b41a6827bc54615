/** @file rail_draw.cpp Drawing of rail tiles: track, ground, fences, signals, train depots and waypoints; the picker previews. */
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "newbsx/newbsx.h"
#include "window/viewport.h"
#include "world/elrail.h"
#include "world/rail_draw_table.h"
#include "world/rail_map.h"
#include "world/station_map.h"
#include "world/station_table.h"
#include "world/waypoint.h"

#include <algorithm>
#include <initializer_list>

/** The company-colour recolour word of the tile being drawn. */
uint32 _tile_owner_palette;

// The colour index is added to the first recolour table and shifted above the sprite number, so
// the result can simply be ORed onto a sprite. Owners outside the company range get colour 0
// instead of indexing past the colour array.
static uint32 CompanyPalette(Owner o)
{
	uint colour = o < MAX_PLAYERS ? _company_colours[o] : 0;
	return ((PALETTE_RECOLOUR_START + colour) << SPRITE_REMAP_SHIFT) | SPRITE_RECOLOUR_FLAG;
}

/** The ground sprite of a set of pieces on flat ground, and whether it is a junction that needs overlays. */
static SpriteImage TrackGroundSprite(const RailTypeDesc *rti, TrackBits bits, bool *junction)
{
	*junction = false;
	// These cases match the whole set exactly: one piece alone or one of the three listed pairs
	// has a finished sprite. Every other combination leaves the switch and is reported as a
	// junction.
	switch (bits) {
	case TRACK_BIT_Y:
		return rti->track_y;
	case TRACK_BIT_X:
		return rti->track_y + 1;
	case TRACK_BIT_N:
		return rti->track_y + 2;
	case TRACK_BIT_S:
		return rti->track_y + 3;
	case TRACK_BIT_E:
		return rti->track_y + 4;
	case TRACK_BIT_W:
		return rti->track_y + 5;
	case TRACK_BIT_CROSS:
		return rti->track_y + 6;
	case TRACK_BIT_HORZ:
		return rti->track_ns;
	case TRACK_BIT_VERT:
		return rti->track_ns + 1;
	default:
		break;
	}
	*junction = true;
	// Each test asks whether the set stays within three pieces that share a ground, the first
	// allowing Y, S and W. For X with N, the first three tests find X or N, the fourth finds no Y,
	// S or E, and the result is junction_ground + 3. Sets that fit no trio get the last sprite.
	if (!(bits & (TRACK_BIT_X | TRACK_BIT_N | TRACK_BIT_E))) return rti->junction_ground;
	if (!(bits & (TRACK_BIT_X | TRACK_BIT_S | TRACK_BIT_W))) return rti->junction_ground + 1;
	if (!(bits & (TRACK_BIT_Y | TRACK_BIT_N | TRACK_BIT_W))) return rti->junction_ground + 2;
	if (!(bits & (TRACK_BIT_Y | TRACK_BIT_S | TRACK_BIT_E))) return rti->junction_ground + 3;
	return rti->junction_ground + 4;
}

static void DrawTrackFences(const TileContext *ti, RailGroundKind g)
{
	uint slope = ti->tileh;
	uint8 z = (uint8)ti->z;
	// Flat ground has its own fence sprite; on a slope, a raised south corner decides between the
	// two inclined ones.
	SpriteImage edge_x = slope == 0 ? 1301 : (slope & SLOPE_S) ? 1305 : 1307; // along the NW and SE edges
	SpriteImage edge_y = slope == 0 ? 1302 : (slope & SLOPE_S) ? 1306 : 1308; // along the NE and SW edges
	switch (g) {
	case RAIL_GROUND_FENCE_NW:
	case RAIL_GROUND_FENCE_SE:
	case RAIL_GROUND_FENCE_SENW:
		// A fence on both edges passes both tests, while a single-edge kind is excluded from the
		// opposite one. The box is 16 long and 1 thick, at offset 1 or 15 from the tile's origin.
		if (g != RAIL_GROUND_FENCE_SE) AddSortableSpriteToDraw(edge_x | _tile_owner_palette, ti->x, ti->y + 1, 16, 1, 4, z);
		if (g != RAIL_GROUND_FENCE_NW) AddSortableSpriteToDraw(edge_x | _tile_owner_palette, ti->x, ti->y + 15, 16, 1, 4, z);
		break;
	case RAIL_GROUND_FENCE_NE:
	case RAIL_GROUND_FENCE_SW:
	case RAIL_GROUND_FENCE_NESW:
		if (g != RAIL_GROUND_FENCE_SW) AddSortableSpriteToDraw(edge_y | _tile_owner_palette, ti->x + 1, ti->y, 1, 16, 4, z);
		if (g != RAIL_GROUND_FENCE_NE) AddSortableSpriteToDraw(edge_y | _tile_owner_palette, ti->x + 15, ti->y, 1, 16, 4, z);
		break;
	case RAIL_GROUND_FENCE_W:
	case RAIL_GROUND_FENCE_E: {
		/* Along a lone corner piece, through the tile's centre; raised with the corner it runs past. */
		bool raised = (slope & (g == RAIL_GROUND_FENCE_W ? SLOPE_W : SLOPE_E)) != 0;
		AddSortableSpriteToDraw(1303 | _tile_owner_palette, ti->x + 8, ti->y + 8, 1, 1, 4, (uint8)(z + (raised ? 8 : 0)));
		break;
	}
	case RAIL_GROUND_FENCE_N:
	case RAIL_GROUND_FENCE_S: {
		bool raised = (slope & (g == RAIL_GROUND_FENCE_N ? SLOPE_N : SLOPE_S)) != 0;
		AddSortableSpriteToDraw(1304 | _tile_owner_palette, ti->x + 8, ti->y + 8, 1, 1, 4, (uint8)(z + (raised ? 8 : 0)));
		break;
	}
	// The remaining ground kinds have no fence.
	default:
		break;
	}
}

static void DrawSignalsOfTrack(TileIndex tile, Track t)
{
	uint side = (_opt.road_side == 1 && _patch_settings.signal_side) ? 1 : 0;
	uint type = GetSignalType(tile);
	uint semaphore = IsSemaphore(tile) ? 1 : 0;
	// The table holds groups of four types, ordered by side and then by semaphore. Type 1 as a
	// semaphore on side 1 reads entry 1 + 4 * (2 + 1) = 13.
	uint32 base = _signal_base_sprites[type + 4 * (2 * side + semaphore)];
	// The replacement set covers everything but plain light signals, which keep the built-in base.
	// It has no variant per side, so side then affects only the position.
	if (_bsx_signal_base != 0 && (type != SIGNAL_PLAIN || semaphore != 0)) {
		// Blocks are 16 sprites per type and 64 per semaphore flag, less 16 because the plain
		// light block is left out. A type 1 light signal thus starts at offset 0 and a type 1
		// semaphore at 64.
		base = _bsx_signal_base + type * 16 + semaphore * 64 - 16;
	}
	uint8 present = GetPresentSignals(tile);
	uint8 states = GetSignalStates(tile);
	for (const SignalDrawing &s : _signal_drawings[t]) {
		if (!(present & s.bit)) continue;
		// Positions for side 1 follow the 12 entries of side 0.
		const uint8 *pos = _signal_positions[s.position + 12 * side];
		int x = (int)(TileX(tile) * TILE_SIZE) + pos[0];
		int y = (int)(TileY(tile) * TILE_SIZE) + pos[1];
		uint32 image = base + s.image + ((states & s.bit) ? 1 : 0);
		// Height is taken at the signal's own point, not at the tile's corner, so that it stands
		// on the ground of a slope.
		AddSortableSpriteToDraw(image, x, y, 1, 1, 10, (uint8)GetPointZ((uint)x, (uint)y));
	}
}

static void DrawTrackSignals(TileIndex tile, TrackBits bits)
{
	if (bits & TRACK_BIT_Y) {
		DrawSignalsOfTrack(tile, TRACK_ALONG_Y);
		return;
	}
	if (bits & TRACK_BIT_X) {
		DrawSignalsOfTrack(tile, TRACK_ALONG_X);
		return;
	}
	// Two corner pieces can each carry signals, so the loop does not stop at the first. The shift
	// relies on a Track value being its bit number in TrackBits.
	for (Track t : {TRACK_CORNER_W, TRACK_CORNER_E, TRACK_CORNER_N, TRACK_CORNER_S}) {
		if ((bits >> t) & 1) DrawSignalsOfTrack(tile, t);
	}
}

static void DrawTrackTile(TileContext *ti, const RailTypeDesc *rti)
{
	TileIndex tile = ti->tile;
	TrackBits bits = GetTrackBits(tile);
	bool junction;
	SpriteImage image = TrackGroundSprite(rti, bits, &junction);

	if (ti->tileh != 0) {
		// A zero result means the track can lie on the slope as it is. The foundation must be
		// drawn before the ground sprite that goes on top of it.
		uint f = GetRailFoundation(ti->tileh, bits);
		if (f != 0) DrawTileFoundation(ti, f);
		// The slope is tested again because the foundation call receives ti and may have levelled
		// it. The table starts at slope 1, hence the minus one, and slopes from 15 up keep the
		// image chosen earlier.
		if (ti->tileh != 0 && ti->tileh < 15) image = rti->track_y + _track_sloped_offset[ti->tileh - 1];
	}

	RailGroundKind g = GetRailGroundKind(tile);
	if (g == RAIL_GROUND_BARE) {
		// Masking drops any old flags and recolouring before the bare land remap goes in.
		image = (image & SPRITE_MASK) | SPRITE_RECOLOUR_FLAG | (PALETTE_TO_BARE_LAND << SPRITE_REMAP_SHIFT);
	} else if (g == RAIL_GROUND_ICE_DESERT) {
		image += rti->snow_offset;
	}
	AddGroundSprite(image);

	// The junction ground is only the base; one overlay per piece is laid over it, so these calls
	// must follow it.
	if (junction) {
		if (bits & TRACK_BIT_X) AddGroundSprite(rti->overlay_x);
		if (bits & TRACK_BIT_Y) AddGroundSprite(rti->overlay_y);
		if (bits & TRACK_BIT_N) AddGroundSprite(rti->overlay_n);
		if (bits & TRACK_BIT_S) AddGroundSprite(rti->overlay_s);
		if (bits & TRACK_BIT_W) AddGroundSprite(rti->overlay_w);
		if (bits & TRACK_BIT_E) AddGroundSprite(rti->overlay_e);
	}

	if (GetRailType(tile) == RAILTYPE_WIRED) DrawOverheadWires(ti);
	if (_display_opt & (1 << DO_FULL_DETAIL)) DrawTrackFences(ti, g);
	if (HasSignals(tile)) DrawTrackSignals(tile, bits);
}

/** A waypoint in its design: the design's layout, or the station layout of that number, moved to its sprites. */
static void DrawCustomWaypointTile(TileContext *ti, const RailTypeDesc *rti, const StationSpec *spec)
{
	const TileIndex tile = ti->tile;
	const uint axis = GetWaypointAxis(tile);
	const Station *st = ComposeWaypointStation(tile);
	const uint32 relocation = ResolveStationSpriteBase(spec, st, tile);
	// Layout 2 is the default, and a callback result of 0xFFFF leaves it in place. A design with
	// only two layouts fails the range check below and falls back to 0. The axis is added
	// afterwards, so index 2 on axis 1 selects layout 3.
	uint index = 2;
	if (spec->callback_mask & 2) {
		uint16 cb = RunStationCallback(0x14, 0, 0, spec, st, tile);
		if (cb != 0xFFFF) index = cb;
	}
	if (index >= spec->tiles) index = 0;
	const DrawTileSprites *own = GetStationSpecLayout(spec, index + axis, axis);
	const StationSpriteLayout *builtin = LookupStationSpriteLayout(std::min<uint>(index + axis, NUM_STATION_GFX - 1));

	uint32 ground = own != nullptr ? own->ground_sprite : builtin->ground;
	// The top bit is a marker, not part of the sprite number: it selects the design's own ground
	// sprites and is stripped before the base is added.
	if (ground & 0x80000000u) {
		ground = (ground & 0x7FFFFFFF) + ResolveStationGroundSpriteBase(spec, st, tile) + rti->custom_ground_offset;
	} else {
		ground += rti->total_offset;
	}
	AddGroundSprite(ground);
	if (GetRailType(tile) == RAILTYPE_WIRED) DrawOverheadWires(ti);

	const bool translucent = (_display_opt & (1 << DO_TRANS_BUILDINGS)) != 0;
	// Shared by both layout formats below, whose field names differ.
	auto draw_part = [&](int dx, int dy, int dz, uint sx, uint sy, uint sz, uint32 part_image) {
		SpriteImage image = part_image + relocation;
		// Transparency replaces the recolouring altogether, so a see-through part never shows
		// company colours.
		if (translucent) {
			image = (image & SPRITE_MASK) | SPRITE_TRANSPARENT_FLAG | (PALETTE_TO_TRANSPARENT << SPRITE_REMAP_SHIFT);
		} else if (image & SPRITE_RECOLOUR_FLAG) {
			image |= _tile_owner_palette;
		}
		AddSortableSpriteToDraw(image, ti->x + dx, ti->y + dy, (uint8)sx, (uint8)sy, (uint8)sz, (uint8)((ti->z + dz) & 0xFF));
	};
	if (own != nullptr) {
		// The cast lets the 0x80 end marker match even where delta_x is a signed byte and reads as
		// -128.
		for (const DrawTileSeqStruct *p = own->seq; (uint8)p->delta_x != 0x80; p++)
			draw_part(p->delta_x, p->delta_y, p->delta_z, p->size_x, p->size_y, p->size_z, p->image);
	} else {
		for (const StationLayoutPart *p = builtin->parts; p->dx != STATION_LAYOUT_END; p++)
			draw_part(p->dx, p->dy, p->dz, p->size_x, p->size_y, p->size_z, p->image);
	}
}

static void DrawDepotOrWaypointTile(TileContext *ti, const RailTypeDesc *rti)
{
	TileIndex tile = ti->tile;
	// The whole slope is passed as the foundation, since the building parts need level ground.
	if (ti->tileh != 0) DrawTileFoundation(ti, ti->tileh);

	bool snowy = GetRailGroundKind(tile) == RAIL_GROUND_ICE_DESERT;
	const RailTileLayout *layout;
	uint32 ground;
	uint32 shift;
	if (IsRailDepot(tile)) {
		layout = &_depot_layouts[GetRailDepotDirection(tile)];
		// Plain grass carries no track, so it is not shifted to the rail type's sprites.
		ground = layout->ground == DEPOT_GRASS_GROUND ? layout->ground : layout->ground + rti->total_offset;
		/* Only the desert covers a depot's ground; snow never does. */
		if (_opt.landscape == 2 && snowy) ground = ground == DEPOT_GRASS_GROUND ? 4550 : ground + rti->snow_offset;
		shift = rti->total_offset;
	} else if (const StationSpec *spec = GetWaypointStationSpec(tile); spec != nullptr) {
		// This path draws its own ground, wires and parts, so returning here avoids drawing them
		// twice.
		DrawCustomWaypointTile(ti, rti, spec);
		return;
	} else {
		layout = &_waypoint_layouts[GetWaypointAxis(tile)];
		ground = layout->ground + rti->total_offset + (snowy ? rti->snow_offset : 0);
		// Waypoint parts look the same on every rail type; only the ground under them is shifted.
		shift = 0;
	}

	AddGroundSprite(ground);
	if (GetRailType(tile) == RAILTYPE_WIRED) DrawOverheadWires(ti);

	bool translucent = (_display_opt & (1 << DO_TRANS_BUILDINGS)) != 0;
	for (const RailLayoutPart *p = layout->parts; p->dx != LAYOUT_END; p++) {
		SpriteImage image = p->image + shift;
		if (translucent) {
			image = (image & SPRITE_MASK) | SPRITE_TRANSPARENT_FLAG | (PALETTE_TO_TRANSPARENT << SPRITE_REMAP_SHIFT);
		} else if (image & SPRITE_RECOLOUR_FLAG) {
			image |= _tile_owner_palette;
		}
		AddSortableSpriteToDraw(image, ti->x + p->dx, ti->y + p->dy, p->size_x, p->size_y, p->size_z, (uint8)((ti->z + p->dz) & 0xFF));
	}
}

void DrawTile_Railway(TileContext *ti)
{
	const RailTypeDesc *rti = GetRailTypeInfo(GetRailType(ti->tile));
	// This must be set before either branch, as the fence and building code reads it for the
	// current tile.
	_tile_owner_palette = CompanyPalette(GetTileOwner(ti->tile));
	if (IsRailTrackTile(ti->tile)) {
		DrawTrackTile(ti, rti);
	} else {
		DrawDepotOrWaypointTile(ti, rti);
	}
}

static void DrawRailTileLayoutPreview(int x, int y, uint32 ground, const RailLayoutPart *parts, uint32 offset)
{
	DrawImage(ground, x, y);
	Owner local = _interactive_player;
	for (const RailLayoutPart *p = parts; p->dx != LAYOUT_END; p++) {
		SpriteImage image = p->image + offset;
		// The colour is computed directly, leaving _tile_owner_palette untouched by previews.
		if (image & SPRITE_RECOLOUR_FLAG) image |= CompanyPalette(local);
		// Projects tile offsets to the screen: a part at dx 2, dy 13, dz 0 lands 22 pixels right
		// and 15 down, and height moves it up.
		DrawImage(image, x + 2 * (p->dy - p->dx), y + p->dx + p->dy - p->dz);
	}
}

void DrawRailDepotPreview(int x, int y, DiagDirection dir, RailTypeIndex railtype)
{
	// Both values index tables, so out-of-range ones draw nothing.
	if (dir >= DIAGDIR_END || railtype >= RAILTYPE_END) return;
	const RailTileLayout &layout = _depot_layouts[dir];
	uint32 offset = GetRailTypeInfo(railtype)->total_offset;
	uint32 ground = layout.ground == DEPOT_GRASS_GROUND ? layout.ground : layout.ground + offset;
	DrawRailTileLayoutPreview(x + 33, y + 17, ground, layout.parts, offset);
}

void DrawDefaultWaypointPreview(int x, int y, RailTypeIndex railtype)
{
	if (railtype >= RAILTYPE_END) return;
	const RailTileLayout &layout = _waypoint_layouts[AXIS_ALONG_X];
	// The preview always shows the X axis, with unshifted parts as on the map.
	DrawRailTileLayoutPreview(x, y, layout.ground + GetRailTypeInfo(railtype)->total_offset, layout.parts, 0);
}

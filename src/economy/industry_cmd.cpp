/** @file industry_cmd.cpp Industries: the tile procedures, placement and creation, production and closure. */
#include "economy/industry.h"

#include "table/strings.h"

#include "core/cargo_table.h"
#include "core/date.h"
#include "core/game_frame.h"
#include "core/landscape.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/random.h"
#include "core/settings.h"
#include "economy/economy.h"
#include "economy/industry_table.h"
#include "economy/town.h"
#include "gfx/sprite_ids.h"
#include "gui/gui.h"
#include "sound/sound.h"
#include "strings/strings.h"
#include "vehicle/effectvehicle.h"
#include "vehicle/vehicle.h"
#include "window/news.h"
#include "window/texteff.h"
#include "window/viewport.h"
#include "window/window.h"
#include "world/clear.h"
#include "world/station.h"
#include "world/station_map.h"
#include "world/station_service.h"
#include "world/water.h"
#include "worldgen/genworld.h"

#include <algorithm>
#include <cstdlib>

// Gives industries their life on the map, from choosing a site to closing down. A site passes the
// tile, terrain, distance and town checks before CreateIndustry fills a pool record and writes its
// index into the tiles, which is how the tile procedures find the record again. RunIndustriesTick
// adds produced cargo to the record, the tile loop hands it to stations, and RunIndustriesMonthly
// turns the month's figures into production changes or closure. A record is in use while its xy is
// non-zero, so DismantleIndustry must run before xy is cleared. Random draws come from the shared
// game generator, so their number and order are part of the behaviour.
bool _ignore_industry_restrictions;

/** The tree-cutting sound: ticks since a tree fell (0 idle) and where it fell. */
static uint8 _industry_sound_ctr;
static TileIndex _industry_sound_tile;

/** The recolouring that draws buildings see-through. */
static constexpr SpriteID PALETTE_TRANSLUCENT_INDUSTRY = 0x322;

/** The price an industry's cost multiplier applies to. */
static constexpr uint PRICE_BUILD_INDUSTRY = 48;

// Packed as AddNewsItem's flags argument: the mode in the low byte, the display flags from bit 8
// and the topic from bit 16.
static constexpr uint32 INDUSTRY_NEWS_FLAGS =
    NEWS_MODE_MEDIUM | (uint32)(NEWSF_WITH_VIEW | NEWSF_AT_TILE) << 8 | (uint32)NEWS_TOPIC_ECONOMY << 16;

static bool InEditor()
{
	return _play_mode == PM_EDITOR;
}

/** The tile the industry's news and windows show: one in from its north corner. */
static TileIndex IndustryViewTile(const Industry *i)
{
	return i->xy + TileDiffXY(1, 1);
}

// Turns a tile into an industry tile while keeping the height in the low four bits of
// type_and_height. The animation fields m3 and m4 start at zero because the drawing code and the
// animation steps read them as frame and repeat counters.
static void SetIndustryTile(TileIndex t, uint index, uint gfx, uint8 construction)
{
	MapTile &m = _m[t];
	m.type_and_height = (uint8)((m.type_and_height & 0x0F) | (MP_INDUSTRY << 4));
	m.m1 = construction;
	m.m2 = (uint16)index;
	m.m3 = 0;
	m.m4 = 0;
	m.m5 = (uint8)gfx;
}

// The price is shifted before it is multiplied, so its fraction is dropped first: a price of 1000
// gives 31, and a multiplier of 10 then gives 310, not 312. The product is taken in 64 bits so
// that it cannot overflow before SaturateCost gets it.
int32 GetIndustryBuildCost(uint type)
{
	return SaturateCost((int64)GetIndustrySpec(type)->cost_multiplier * (_live_prices[PRICE_BUILD_INDUSTRY] >> 5));
}

/* ------------------------------------------------------------------------------------------------
 * Drawing
 * ---------------------------------------------------------------------------------------------- */

/** Positions of the moving parts, by animation frame. */
static const int8 _lift_heights[16] = {0, 2, 4, 6, 8, 10, 12, 14, 16, 14, 12, 10, 8, 6, 4, 2};
// The horizontal offset of a toy by frame; the vertical one is minus half of it, so a toy moves
// from (-12, 6) at frame 0 to (18, -9) at frame 15.
static const int8 _toy_belt_x[16] = {-12, -10, -8, -6, -4, -2, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18};
// Offset pairs (x, y) of the digger's bucket for its four frames.
static const int8 _digger_offsets[4][2] = {{-2, 0}, {0, -2}, {2, 0}, {0, 1}};

// Adds the moving part on top of a building; DrawTile_Industry calls it directly after adding the
// building's own sprite. The frame in m3 is masked to the size of the table it indexes, so a stale
// value from another graphics still picks a valid entry.
static void DrawIndustryMovingParts(const TileContext *ti, uint proc)
{
	const MapTile &m = _m[ti->tile];
	switch (proc) {
	case 1: // the lift cage of the syrup spring rides its shaft
		AddChildSpriteScreen(SPR_INDUSTRY_LIFT, 0, -_lift_heights[m.m3 & 15]);
		break;
	case 2: // the caramel digger's bucket
		AddChildSpriteScreen(SPR_INDUSTRY_DIGGER + (m.m3 & 3), _digger_offsets[m.m3 & 3][0], _digger_offsets[m.m3 & 3][1]);
		break;
	case 3: // the foam machine's dipping arm
		AddChildSpriteScreen(SPR_INDUSTRY_BUBBLE_ARM + (m.m3 & 3), 0, 0);
		break;
	case 4: // toys ride the belt while the factory works
		// Between runs both counters are zero and the belt stays empty. During a run m4 counts the
		// finished rides, so its remainder by three gives each of the three rides its own toy.
		if (m.m4 != 0 || m.m3 != 0) AddChildSpriteScreen(SPR_INDUSTRY_TOY + m.m4 % 3, _toy_belt_x[m.m3 & 15], -_toy_belt_x[m.m3 & 15] / 2);
		break;
	case 5: // sparks over the transformer
		// Frame 0 is the resting state and draws no spark; a burst passes through frames 1 to 7.
		if (m.m3 != 0) AddChildSpriteScreen(SPR_INDUSTRY_SPARK + (m.m3 & 3), 0, 0);
		break;
	default:
		break;
	}
}

/** The building sprite of a drawing record: the frame of an animated building, the industry's colour. */
static SpriteImage IndustryBuildingImage(const IndustryDrawTileStruct &d, TileIndex tile, const Industry *ind)
{
	SpriteImage image = d.building;
	if (IsIndustryCompleted(tile)) {
		// Frame 0 keeps the building of the drawing record, and frame n uses the n-th sprite from
		// the row's first. The remainder is taken before the graphics is compared, so a row with
		// zero frames would divide by zero even for unrelated tiles.
		for (const IndustryAnimFrames &a : _industry_anim_frames) {
			uint frame = _m[tile].m3 % a.frames;
			if (a.gfx == GetIndustryGfx(tile) && frame != 0) image = SPR_INDUSTRY_ANIM + a.first + frame - 1;
		}
	}
	// The industry's colour is filled in only when the sprite asks for recolouring and names no
	// palette itself. A tile without an industry record gets colour 0.
	if ((image & SPRITE_RECOLOUR_FLAG) && (image >> SPRITE_REMAP_SHIFT) == 0) {
		image |= (SpriteImage)(PALETTE_RECOLOUR_START + (ind != nullptr ? ind->random_color & 15 : 0)) << SPRITE_REMAP_SHIFT;
	}
	return image;
}

// Picks the record at graphics x 4 + stage: graphics 10 at stage 2 gives entry 42, and once
// completed entry 43. A completed tile counts as stage 3 whatever its stage bits say, as the tile
// loop can set the completed bit with those bits at zero. Graphics beyond the table fall back to
// the last one.
static const IndustryDrawTileStruct &IndustryDrawRecord(TileIndex tile)
{
	uint stage = IsIndustryCompleted(tile) ? 3 : GetIndustryConstructionStage(tile);
	return _industry_draw_tile_data[std::min<uint>(GetIndustryGfx(tile), NUM_INDUSTRY_GFX - 1) * 4 + stage];
}

static void DrawTile_Industry(TileContext *ti)
{
	const Industry *ind = GetIndustryByTile(ti->tile);
	const IndustryDrawTileStruct &d = IndustryDrawRecord(ti->tile);

	// The foundation evens out a sloped tile; GetPointZ_Industry and GetSlopeOnFoundation_Industry
	// report the matching flat surface at the tile's top height.
	if (ti->tileh != 0) DrawTileFoundation(ti, ti->tileh);
	SpriteImage ground = d.ground;
	if ((ground & SPRITE_RECOLOUR_FLAG) && (ground >> SPRITE_REMAP_SHIFT) == 0) {
		ground |= (SpriteImage)(PALETTE_RECOLOUR_START + (ind != nullptr ? ind->random_color & 15 : 0)) << SPRITE_REMAP_SHIFT;
	}
	AddGroundSprite(ground);

	if (d.building == 0) return;
	SpriteImage image = IndustryBuildingImage(d, ti->tile, ind);
	bool transparent = (_display_opt >> DO_TRANS_BUILDINGS) & 1;
	if (transparent) {
		// A see-through building loses its own flags and palette, so the industry's colour is not
		// shown, and the return below leaves out the moving parts.
		image = (image & SPRITE_MASK) | SPRITE_TRANSPARENT_FLAG | (SpriteImage)PALETTE_TRANSLUCENT_INDUSTRY << SPRITE_REMAP_SHIFT;
	}
	AddSortableSpriteToDraw(image, ti->x + d.subtile_x, ti->y + d.subtile_y, d.width, d.depth, (uint8)(d.height + 1), (uint8)ti->z);
	if (transparent) return;
	if (d.draw_proc != 0) DrawIndustryMovingParts(ti, d.draw_proc);
}

// The height is the same over the whole tile, because the building stands on a level top even
// where the ground slopes.
static uint GetPointZ_Industry(TileIndex tile, uint, uint)
{
	return GetTileTopZ(tile);
}

static uint GetSlopeOnFoundation_Industry(TileIndex, uint)
{
	return 0;
}

static uint32 GetTileTrackStatus_Industry(TileIndex, uint)
{
	return 0;
}

// Nothing to do on the tile: the owner is kept in the industry record, which CreateIndustry sets
// to OWNER_NONE.
static void TransferTileOwner_Industry(TileIndex, Owner, Owner) {}

/* ------------------------------------------------------------------------------------------------
 * Acceptance, description, click, production, demolition
 * ---------------------------------------------------------------------------------------------- */

static void GetTileAcceptance_Industry(TileIndex tile, uint16 *acceptance)
{
	uint gfx = GetIndustryGfx(tile);
	// Graphics outside the table accept nothing.
	if (gfx >= NUM_INDUSTRY_GFX) return;
	const std::array<uint8, 3> &accepts = _industry_section_accepts[gfx];
	// Cargo 0 in the first slot gives 1 and other cargoes give 8. The values are assigned, not
	// added, so earlier entries for the same cargo are overwritten.
	if (accepts[0] != CT_NO_CARGO) acceptance[accepts[0]] = accepts[0] == 0 ? 1 : 8;
	if (accepts[1] != CT_NO_CARGO) acceptance[accepts[1]] = 8;
	if (accepts[2] != CT_NO_CARGO) acceptance[accepts[2]] = 8;
}

static void GetTileDesc_Industry(TileIndex tile, TileDesc *td)
{
	const Industry *ind = GetIndustryByTile(tile);
	td->owner = ind != nullptr ? ind->owner : OWNER_NONE;
	td->build_date = 0;
	// A tile without a usable record still gets a name, the general mine string.
	td->str = ind != nullptr && ind->type < NUM_INDUSTRY_TYPES ? GetIndustrySpec(ind->type)->name : STR_4802_MINE;
	if (!IsIndustryCompleted(tile)) {
		// The under-construction text takes the industry's name as its parameter, so the name is
		// stored before the string is replaced.
		SetDParam(0, td->str);
		td->str = STR_205A_UNDER_CONSTRUCTION;
	}
}

static void HandleTileClick_Industry(TileIndex tile)
{
	OpenIndustryWindow(GetIndustryIndex(tile));
}

// Passes on both cargo slots as they are, so the caller can receive CT_NO_CARGO; without an
// industry the caller's array is left untouched.
static void GetTileProduction_Industry(TileIndex tile, uint8 *produced)
{
	const Industry *ind = GetIndustryByTile(tile);
	if (ind == nullptr) return;
	produced[0] = ind->produced_cargo[0];
	produced[1] = ind->produced_cargo[1];
}

// Demolishing one tile takes away the whole industry, at no cost. Without CMDF_EXECUTE only the
// permission is tested.
static CommandResult DemolishTile_Industry(TileIndex tile, uint32 flags)
{
	Industry *ind = GetIndustryByTile(tile);
	/* The sea takes every industry but the oil rig; people only in the editor or with the cheat. */
	bool allowed = _acting_player == OWNER_SEA ? ind->type != 5 : InEditor() || _cheats[CHEAT_MAGIC_BULLDOZER].value != 0;
	if (!allowed) {
		SetDParam(0, GetIndustrySpec(ind->type)->name);
		return CommandError(STR_4800_IN_THE_WAY);
	}
	if (flags & CMDF_EXECUTE) {
		DismantleIndustry(ind);
		// The slot is freed last, since DismantleIndustry finds the industry's tiles from xy.
		ind->xy = 0;
	}
	return 0;
}

/* ------------------------------------------------------------------------------------------------
 * Animation and the tile loop
 * ---------------------------------------------------------------------------------------------- */

static void StartTileAnimation(TileIndex tile)
{
	RegisterAnimatedTile(tile);
}

static void StopTileAnimation(TileIndex tile)
{
	UnregisterAnimatedTile(tile);
}

// Advances the animation of a listed tile: m3 is the frame and, for most graphics here, m4 counts
// repeats. The tick masks set the pace, a step every fourth or every second tick, and the ticks in
// between return without a repaint. The tile loop starts these animations; those with a fixed
// length take the tile off the list themselves.
static void StepTileAnimation_Industry(TileIndex tile)
{
	MapTile &m = _m[tile];
	const uint16 tick = _game_tick_count;
	switch (m.m5) {
	case 1:
	case 48:
	case 88: // winding wheels turn until the tile loop stops them
		if ((tick & 3) != 0) return;
		m.m3 = (uint8)((m.m3 + 1) & 3);
		break;
	case 30: // the well nods eight times, then rests
		if ((tick & 3) != 0) return;
		m.m3 = (uint8)((m.m3 + 1) & 3);
		if (m.m3 == 2) PlaySoundAtTile(9, tile);
		// A nod is four frames of four ticks, so eight nods last 128 ticks. The tile then becomes
		// graphics 29, from which the tile loop can start it again.
		if (m.m3 == 0 && ++m.m4 >= 8) {
			m.m5 = 29;
			m.m3 = m.m4 = 0;
			StopTileAnimation(tile);
		}
		break;
	case 10: // a burst of sparks
		if ((tick & 1) != 0) return;
		m.m3 = (uint8)(m.m3 + 1);
		// Eight steps of two ticks make a burst of 16 ticks, after which frame 0 hides the spark.
		if (m.m3 >= 8) {
			m.m3 = 0;
			StopTileAnimation(tile);
		}
		break;
	case 143: // three toys ride the belt
		if ((tick & 1) != 0) return;
		m.m3 = (uint8)((m.m3 + 1) & 15);
		if (m.m3 == 1) PlaySoundAtTile(41, tile);
		// A ride is 16 frames of two ticks, so three rides take 96 ticks.
		if (m.m3 == 0 && ++m.m4 >= 3) {
			m.m4 = 0;
			StopTileAnimation(tile);
		}
		break;
	case 162: // the arm dips four times
		if ((tick & 3) != 0) return;
		m.m3 = (uint8)((m.m3 + 1) & 3);
		if (m.m3 == 2) PlaySoundAtTile(42, tile);
		// Four dips of four frames at four ticks each last 64 ticks; the digger of graphics 165
		// keeps the same time.
		if (m.m3 == 0 && ++m.m4 >= 4) {
			m.m4 = 0;
			StopTileAnimation(tile);
		}
		break;
	case 165: // the digger takes four bites
		if ((tick & 3) != 0) return;
		m.m3 = (uint8)((m.m3 + 1) & 3);
		if (m.m3 == 1) PlaySoundAtTile(43, tile);
		if (m.m3 == 0 && ++m.m4 >= 4) {
			m.m4 = 0;
			StopTileAnimation(tile);
		}
		break;
	case 174: // the lift goes up and comes down again
		if ((tick & 1) != 0) return;
		m.m3 = (uint8)((m.m3 + 1) & 15);
		if (m.m3 == 1) PlaySoundAtTile(44, tile);
		// Frame 8 is the top of the shaft in _lift_heights, so this sound marks the turn; the ride
		// ends after 16 frames, or 32 ticks.
		if (m.m3 == 8) PlaySoundAtTile(45, tile);
		if (m.m3 == 0) StopTileAnimation(tile);
		break;
	default:
		// A listed tile whose graphics has no animation is taken off the list, so it is not
		// stepped for nothing again.
		StopTileAnimation(tile);
		return;
	}
	MarkTileIndexDirty(tile);
}

/** Hands the industry's waiting cargo to the stations around it; true when some of the first cargo was taken. */
static bool TransportIndustryGoods(TileIndex tile)
{
	Industry *i = GetIndustryByTile(tile);
	const IndustrySpec *spec = GetIndustrySpec(i->type);
	bool first_taken = false;
	for (uint j = 0; j < 2; j++) {
		if (i->produced_cargo[j] == CT_NO_CARGO) continue;
		// At most 255 units go out per call. What the stations do not take is lost, because the
		// whole amount leaves the waiting cargo here: with 300 waiting, 45 remain even if nothing
		// is taken.
		uint w = std::min<uint>(i->cargo_waiting[j], 255);
		if (w <= spec->minimal_cargo) continue;
		i->cargo_waiting[j] = (uint16)(i->cargo_waiting[j] - w);
		// In a recession half the cargo, rounded up, is offered and the rest is lost: 255 becomes
		// 128. The month's production counts the halved amount, so the transported share is
		// measured against what was really offered.
		if (IsEconomyInRecession()) w = (w + 1) / 2;
		i->this_month_production[j] = (uint16)std::min<uint>(i->this_month_production[j] + w, 0xFFFF);
		uint taken = MoveGoodsToStation(i->xy, i->width, i->height, i->produced_cargo[j], w);
		i->this_month_transported[j] = (uint16)std::min<uint>(i->this_month_transported[j] + taken, 0xFFFF);
		// Only the first cargo slot counts for the caller, which uses the result to change the
		// tile's graphics.
		if (j == 0 && taken > 0) first_taken = true;
	}
	return first_taken;
}

/** The graphics a tile takes once its first cargo was taken, 0 for none. */
static uint CargoTransitionOf(uint gfx)
{
	switch (gfx) {
	case 16: return 17;
	case 129: return 130;
	case 135: return 136;
	default: return 0;
	}
}

/** The graphics a completed tile grows back into, 0 for none. */
static uint NextGfxOf(uint gfx)
{
	switch (gfx) {
	case 17: return 16;
	case 130: return 129;
	case 136: return 135;
	default: return 0;
	}
}

// Takes its offsets in units within the tile and dz above the tile's top height.
static void SpawnIndustrySmoke(TileIndex tile, int dx, int dy, int dz)
{
	SpawnEffectVehicle((int)(TileX(tile) * TILE_SIZE) + dx, (int)(TileY(tile) * TILE_SIZE) + dy, (int)GetTileTopZ(tile) + dz,
	                   EFFECT_INDUSTRY_SMOKE);
}

/** The first part of the tile loop: construction; true when the tile was under construction. */
static bool AdvanceIndustryConstruction(TileIndex tile)
{
	MapTile &m = _m[tile];
	if (m.m1 & INDUSTRY_COMPLETED) return false;
	uint counter = ((m.m1 >> 2) & 3) + 1;
	uint stage = m.m1 & 3;
	if (counter == 4) {
		counter = 0;
		stage++;
	}
	// Bits 4 to 6 are carried over, and stage 3 is stored for a moment before the completed state
	// replaces it.
	m.m1 = (uint8)((m.m1 & 0x70) | counter << 2 | (stage & 3));
	if (stage < 3) return true;

	m.m1 = INDUSTRY_COMPLETED | 3;
	MarkTileIndexDirty(tile);
	switch (m.m5) {
	case 8: SpawnIndustrySmoke(tile, 6, 6, 43); break;
	case 24: {
		TileIndex below = tile + TileDiffXY(0, 1);
		// Two tiles of graphics 24 stand one behind the other in y. Only the one with its twin at
		// y + 1 makes the station, on that twin, so a pair yields a single station.
		if (below < MapSize() && IsTileType(below, MP_INDUSTRY) && GetIndustryGfx(below) == 24) CreateOilRigStation(below);
		break;
	}
	case 143:
	// These graphics draw their moving part from m3 and m4, so both are reset before the completed
	// building is first shown.
	case 162:
	case 165:
		m.m3 = 0;
		m.m4 = 0;
		break;
	default: break;
	}
	return true;
}

static void TileLoop_Industry(TileIndex tile)
{
	// A tile under construction neither hands over cargo nor animates.
	if (AdvanceIndustryConstruction(tile)) return;

	// Any completed tile can empty the waiting cargo of the whole industry, so larger industries
	// are served more often. The editor skips this step.
	if (!InEditor() && TransportIndustryGoods(tile)) {
		uint to = CargoTransitionOf(GetIndustryGfx(tile));
		if (to != 0) {
			_m[tile].m5 = (uint8)to;
			_m[tile].m1 = INDUSTRY_COMPLETED;
			MarkTileIndexDirty(tile);
		}
	}

	uint next = NextGfxOf(GetIndustryGfx(tile));
	// Graphics 17, 130 and 136 return to their earlier form with construction at zero, so the tile
	// takes another twelve tile loops to complete.
	if (next != 0) {
		_m[tile].m5 = (uint8)next;
		_m[tile].m1 = 0;
		MarkTileIndexDirty(tile);
		return;
	}

	MapTile &m = _m[tile];
	// Bit 10 of the tick count splits time into alternating spans of 1024 ticks.
	const bool quiet_spell = (_game_tick_count & 0x400) != 0;
	switch (m.m5) {
	case 0:
	case 47:
	case 79:
		// In a quiet spell the first test already ends the case, so no random number is drawn and
		// the wheel keeps its state. Otherwise the wheel starts with a chance of one half.
		if (quiet_spell || (NextGameRandom() & 0xFFFF) >= 0x8000) break;
		m.m5 = m.m5 == 0 ? 1 : m.m5 == 47 ? 48 : 88;
		m.m3 = 0;
		StartTileAnimation(tile);
		MarkTileIndexDirty(tile);
		break;
	case 1:
	case 48:
	case 88:
		// The same odds stop the wheel, so it also keeps turning through a quiet spell.
		if (quiet_spell || (NextGameRandom() & 0xFFFF) >= 0x8000) break;
		m.m5 = m.m5 == 1 ? 0 : m.m5 == 48 ? 47 : 79;
		m.m3 = 0;
		StopTileAnimation(tile);
		MarkTileIndexDirty(tile);
		break;
	case 29:
		// A chance of about one in six per visit.
		if ((NextGameRandom() & 0xFFFF) >= 10923) break;
		m.m5 = 30;
		m.m3 = m.m4 = 0;
		StartTileAnimation(tile);
		MarkTileIndexDirty(tile);
		break;
	case 10:
		// A chance of about one in three per visit.
		if ((NextGameRandom() & 0xFFFF) >= 21846) break;
		PlaySoundAtTile(10, tile);
		m.m3 = 0;
		StartTileAnimation(tile);
		break;
	case 165:
	case 174:
		if ((NextGameRandom() & 0xFFFF) >= 21846) break;
		m.m3 = m.m4 = 0;
		StartTileAnimation(tile);
		break;
	case 24:
	case 25:
	case 26:
	case 27:
	case 28:
		// These graphics stand in the sea, so their tiles go through the water tile loop as well.
		TileLoop_Water(tile);
		break;
	case 49:
		SpawnIndustrySmoke(tile, 6, 6, 38);
		break;
	case 161: {
		static const int8 offsets[4][2] = {{4, 4}, {12, 4}, {4, 12}, {12, 12}};
		uint r = NextGameRandom() & 3;
		PlaySoundAtTile(46, tile);
		SpawnEffectVehicle((int)(TileX(tile) * TILE_SIZE) + offsets[r][0], (int)(TileY(tile) * TILE_SIZE) + offsets[r][1],
		                   (int)GetTileTopZ(tile) + 8, EFFECT_BUBBLE);
		break;
	}
	case 143: {
		Industry *i = GetIndustryByTile(tile);
		// The flag belongs to the industry, not the tile: the first belt tile visited after a
		// delivery clears it and runs, and the industry's other belts stay still until the next
		// delivery.
		if (i->was_cargo_delivered) {
			i->was_cargo_delivered = 0;
			m.m3 = m.m4 = 0;
			StartTileAnimation(tile);
		}
		break;
	}
	default:
		break;
	}
}

// The entries are matched by position, so they must follow the order of TileTypeHandlers. The null
// entry means industries supply no procedure there. The extern keyword is needed because a const
// object would otherwise be private to its source.
extern const TileTypeHandlers _tile_type_industry_procs = {
    DrawTile_Industry,
    GetPointZ_Industry,
    DemolishTile_Industry,
    GetTileAcceptance_Industry,
    GetTileDesc_Industry,
    GetTileTrackStatus_Industry,
    HandleTileClick_Industry,
    StepTileAnimation_Industry,
    TileLoop_Industry,
    TransferTileOwner_Industry,
    GetTileProduction_Industry,
    nullptr,
    GetSlopeOnFoundation_Industry,
};

/* ------------------------------------------------------------------------------------------------
 * Removal and fields
 * ---------------------------------------------------------------------------------------------- */

void DismantleIndustry(Industry *i)
{
	// The corner is read from xy, so the caller must free the record only afterwards.
	const uint x0 = TileX(i->xy), y0 = TileY(i->xy);
	for (uint y = y0; y < y0 + i->height && y < MapSizeY(); y++) {
		for (uint x = x0; x < x0 + i->width && x < MapSizeX(); x++) {
			TileIndex t = TileXY(x, y);
			if (IsTileType(t, MP_INDUSTRY)) {
				// The width and height describe a rectangle that the layout need not fill, so
				// tiles of a neighbouring industry inside it are left alone.
				if (GetIndustryIndex(t) != i->index) continue;
				// The tile leaves the animation list before it turns into grass, so that no step
				// is run on what replaces it.
				UnregisterAnimatedTile(t);
				ClearTileToGrass(t);
			} else if (IsTileType(t, MP_STATION) && _m[t].m5 == GFX_OILRIG) {
				RemoveOilRigStation(t);
			}
		}
	}

	// Farm types are the ones for which CreateIndustry lays fields, and those fields carry the
	// industry's index in m2. Without the reset to 0xFFFF they would seem to belong to the next
	// industry that gets this slot.
	if (i->type == 9 || i->type == 24) {
		/* The fields keep their crops but belong to no farm any more; the square is kept on the map. */
		int cx = (int)x0, cy = (int)y0;
		for (int y = std::max(cy - 21, 0); y < std::min(cy + 21, (int)MapSizeY()); y++) {
			for (int x = std::max(cx - 21, 0); x < std::min(cx + 21, (int)MapSizeX()); x++) {
				TileIndex t = TileXY((uint)x, (uint)y);
				if (IsTileType(t, MP_CLEAR) && GetClearGround(t) == CLEAR_FIELDS && _m[t].m2 == i->index) _m[t].m2 = 0xFFFF;
			}
		}
	}

	_industry_list_dirty = true;
	// Matches the increment in CreateIndustry; RunIndustriesMonthly relies on the count for its
	// random pick.
	_industry_count--;
	// Offers and windows refer to the industry by index, so they go before the slot can be used
	// again.
	DropIndustrySubsidyOffers(i->index);
	CloseWindowByKey(WCLS_INDUSTRY_VIEW, i->index);
	MarkWindowDirtyByKey(WCLS_INDUSTRY_LIST, 0);
}

// Trees may be ploughed over. Existing fields, snow and tiles that are neither clear land nor
// trees count as taken.
static bool IsFieldOccupied(TileIndex t)
{
	if (IsTileType(t, MP_TREES)) return false;
	if (!IsTileType(t, MP_CLEAR)) return true;
	ClearGround g = GetClearGround(t);
	return g == CLEAR_FIELDS || g == CLEAR_SNOW;
}

// A fence kind is drawn with the weight of its entries: kind 1 has five chances in sixteen, kind 3
// two, and kinds 4, 5 and 6 three each. Kind 2 comes only from FencePiece.
static const uint8 _plain_fence_kinds[16] = {1, 1, 1, 1, 1, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6};

/** One fence piece; kind 1 is sometimes the hedge of kind 2. */
static uint FencePiece(uint kind)
{
	// About one piece in seven becomes kind 2. Other kinds make no random draw, because the kind
	// is tested first.
	if (kind == 1 && (NextGameRandom() & 0xFFFF) < 9363) return 2;
	return kind;
}

/** Lays the fences along the west and east column and the north and south row of the field, kept on the map. */
static void LayFieldFences(int x0, int y0, int sx, int sy, uint kind)
{
	// Fences are stored for the south-west and south-east side of a tile only. The field's two
	// opposite edges are therefore written on the neighbouring column x0 - 1 and row y0 - 1, which
	// may lie off the map.
	auto fence_sw = [&](int x, int y) {
		if (x < 0 || y < 0 || x >= (int)MapSizeX() || y >= (int)MapSizeY()) return;
		TileIndex t = TileXY((uint)x, (uint)y);
		if (IsTileType(t, MP_CLEAR) || IsTileType(t, MP_TREES)) SetFenceSW(t, FencePiece(kind));
	};
	auto fence_se = [&](int x, int y) {
		if (x < 0 || y < 0 || x >= (int)MapSizeX() || y >= (int)MapSizeY()) return;
		TileIndex t = TileXY((uint)x, (uint)y);
		if (IsTileType(t, MP_CLEAR) || IsTileType(t, MP_TREES)) SetFenceSE(t, FencePiece(kind));
	};
	for (int y = y0; y < y0 + sy; y++) {
		fence_sw(x0 - 1, y);
		fence_sw(x0 + sx - 1, y);
	}
	for (int x = x0; x < x0 + sx; x++) {
		fence_se(x, y0 - 1);
		fence_se(x, y0 + sy - 1);
	}
}

void CreateFarmFieldNearIndustry(Industry *i)
{
	// The centre lies between 16 tiles before and 14 tiles after the industry's middle on each
	// axis.
	int cx = (int)TileX(i->xy) + i->width / 2 + (int)(NextGameRandom() % 31) - 16;
	int cy = (int)TileY(i->xy) + i->height / 2 + (int)(NextGameRandom() % 31) - 16;
	if (cx < 0 || cy < 0 || cx >= (int)MapSizeX() || cy >= (int)MapSizeY()) return;
	TileIndex centre = TileXY((uint)cx, (uint)cy);
	if (!IsValidTile(centre)) return;

	const bool arctic = _opt.landscape == LT_ARCTIC;
	if (arctic) {
		uint z;
		GetTileSlope(centre, &z);
		// In the arctic the centre must lie more than 16 height units below the snow line.
		if (z + 16 >= _opt.snow_line) return;
	}

	uint32 r = NextGameRandom();
	// One draw gives both sides, the x size in the low byte and the y size in the next: 4 to 7
	// tiles, or 8 to 11 in the arctic. With the masked draw at 0x201 the size is 0x605, a field of
	// 5 by 6.
	uint size = (r & 0x303) + (arctic ? 0x808 : 0x404);
	int sx = (int)(size & 0xFF), sy = (int)(size >> 8);
	int x0 = cx - sx / 2, y0 = cy - sy / 2;

	/* Only the part of the field on the map is looked at and laid. */
	int occupied = 0;
	for (int y = y0; y < y0 + sy; y++) {
		for (int x = x0; x < x0 + sx; x++) {
			// Positions off the map count as taken, and the test comes first so that no tile is
			// looked up for them.
			if (x < 0 || y < 0 || x >= (int)MapMaxX() || y >= (int)MapMaxY() || IsFieldOccupied(TileXY((uint)x, (uint)y))) {
				occupied++;
			}
		}
	}
	// A field is given up when half or more of it is taken: of 30 tiles, 14 taken ones still pass
	// and 15 do not.
	if (occupied * 2 >= sx * sy) return;

	r = NextGameRandom();
	// Scales a random byte to a crop from 0 to 8: 255 x 9 = 2295, and 2295 >> 8 = 8.
	uint crop = (((r >> 8) & 0xFF) * 9) >> 8;
	uint counter = r & 0xE0;
	for (int y = y0; y < y0 + sy; y++) {
		for (int x = x0; x < x0 + sx; x++) {
			if (x < 0 || y < 0 || x >= (int)MapMaxX() || y >= (int)MapMaxY()) continue;
			TileIndex t = TileXY((uint)x, (uint)y);
			// Tiles of older fields counted as taken above, but here they are ploughed again and
			// pass to this industry.
			bool clear = IsTileType(t, MP_CLEAR) && GetClearGround(t) != CLEAR_SNOW;
			if (!clear && !IsTileType(t, MP_TREES)) continue;
			MakeClear(t, CLEAR_FIELDS, 3);
			SetTileOwner(t, OWNER_NONE);
			// This link lets DismantleIndustry find the fields of a farm.
			_m[t].m2 = i->index;
			_m[t].m3 = (uint8)crop;
			_m[t].m4 = 0;
			// The three top bits take the random counter, the same for the whole field, and the
			// low five bits are kept.
			_m[t].m5 = (uint8)((_m[t].m5 & 0x1F) | counter);
			MarkTileIndexDirty(t);
		}
	}

	// Arctic and tropic fields get kind 3 without a random draw.
	uint kind = (_opt.landscape == LT_ARCTIC || _opt.landscape == LT_TROPIC) ? 3 : _plain_fence_kinds[NextGameRandom() & 15];
	LayFieldFences(x0, y0, sx, sy, kind);
}

/* ------------------------------------------------------------------------------------------------
 * Placement
 * ---------------------------------------------------------------------------------------------- */

static uint LowestCornerZ(TileIndex tile)
{
	uint z;
	GetTileSlope(tile, &z);
	return z;
}

/** The placement rules of the types; the message of a failure is set. */
static bool CheckIndustryRule(TileIndex tile, uint rule)
{
	switch (rule) {
	case 0:
		return true;
	case 1:
		// With rule 3 this leaves a band around the snow line where neither fits: at a snow line
		// of 56, rule 3 needs a height below 40 and this rule one of at least 72. Outside the
		// arctic both pass.
		if (_opt.landscape != LT_ARCTIC || LowestCornerZ(tile) >= (uint)_opt.snow_line + 16) return true;
		_last_error_string = STR_4831_CAN_ONLY_BE_BUILT;
		return false;
	case 2:
		// The distance is taken one tile in from the base tile, and the editor is exempt.
		if (InEditor() || TileDistanceToMapEdge(tile + TileDiffXY(1, 1)) < _patch_settings.oil_refinery_limit) return true;
		_last_error_string = STR_483B_CAN_ONLY_BE_BUILT;
		return false;
	case 3:
		if (_opt.landscape != LT_ARCTIC || LowestCornerZ(tile) + 16 < _opt.snow_line) return true;
		_last_error_string = STR_025C_SITE_UNSUITABLE;
		return false;
	case 4:
		if (GetTropicZone(tile) != TROPICZONE_DESERT) return true;
		_last_error_string = STR_025C_SITE_UNSUITABLE;
		return false;
	case 5:
		if (GetTropicZone(tile) == TROPICZONE_DESERT) return true;
		_last_error_string = STR_032A_CAN_ONLY_BE_BUILT;
		return false;
	case 6:
		if (GetTropicZone(tile) == TROPICZONE_RAINFOREST) return true;
		_last_error_string = STR_0329_CAN_ONLY_BE_BUILT;
		return false;
	case 7:
		if (LowestCornerZ(tile) <= 32) return true;
		_last_error_string = STR_025C_SITE_UNSUITABLE;
		return false;
	case 8:
		// The one rule here that the restriction flag lifts; otherwise the site must be at sea
		// level and near the map edge.
		if (_ignore_industry_restrictions) return true;
		if (LowestCornerZ(tile) == 0 && TileDistanceToMapEdge(tile + TileDiffXY(1, 1)) < _patch_settings.oil_refinery_limit) return true;
		_last_error_string = STR_483B_CAN_ONLY_BE_BUILT;
		return false;
	default:
		return false;
	}
}

// The order matters: m5 and the slope are looked at only once the tile is known to be water.
static bool IsFlatWater(TileIndex t)
{
	uint z;
	return IsTileType(t, MP_WATERWAY) && _m[t].m5 == 0 && GetTileSlope(t, &z) == 0;
}

/** Whether every entry of the layout finds its tile; the message of a failure is set. */
bool CheckIndustryTilesFree(TileIndex tile, const IndustryTileTable *it, uint type)
{
	// Set beforehand, so the plain returns of false below already carry a message.
	_last_error_string = STR_025C_SITE_UNSUITABLE;
	for (; it->dx != -128; it++) {
		int x = (int)TileX(tile) + it->dx, y = (int)TileY(tile) + it->dy;
		bool on_map = x >= 0 && y >= 0 && x < (int)MapSizeX() && y < (int)MapSizeY() && IsValidTile(TileXY((uint)x, (uint)y));
		if (!on_map) {
			// The ring of free water may reach beyond the map; a building tile may not.
			if (it->gfx == INDUSTRY_WATER_RING) continue;
			return false;
		}
		TileIndex cur = TileXY((uint)x, (uint)y);
		if (it->gfx == INDUSTRY_WATER_RING) {
			if (!IsFlatWater(cur)) return false;
			continue;
		}
		if (!CheckTileGroundFreeOfVehicles(cur)) return false;
		// For type 5 each building tile must be flat water, and the slope and demolition tests
		// below do not apply. Other types are refused such water.
		if (type == 5) {
			if (!IsFlatWater(cur)) return false;
			continue;
		}
		if (IsFlatWater(cur)) return false;
		uint z;
		uint tileh = GetTileSlope(cur, &z);
		if (tileh & SLOPE_STEEP) return false;
		// With land generator 1 a new world's site is levelled later by LevelIndustryPlatform, so
		// slopes other than steep ones pass here. Otherwise the raised corners must be among those
		// the graphics allows: slope 5 fits a mask of 7 but not 3, and the mask 16 allows no slope
		// at all.
		if (tileh != 0 && !(_world_generation_active && _patch_settings.land_generator == 1) &&
		    (tileh & ~_industry_section_slopes[it->gfx] & 15) != 0) {
			return false;
		}
		// These types replace town houses and need one under each building tile. Type 30 may stand
		// on houses or on other ground.
		if (type == 12 || type == 16 || type == 22) {
			if (!IsTileType(cur, MP_HOUSE)) {
				_last_error_string = type == 12 ? STR_02C5_CAN_ONLY_BE_BUILT : type == 16 ? STR_031E_CAN_ONLY_BE_BUILT : STR_0328_MUST_BE_BUILT_IN;
				return false;
			}
		} else if (!(type == 30 && IsTileType(cur, MP_HOUSE))) {
			// Run without CMDF_EXECUTE, so this only asks whether the tile could be cleared.
			if (CommandFailed(ExecuteCommand(cur, 0, 0, CMDF_KEEP_STRUCTURES, CMD_DEMOLISH_TILE))) return false;
		}
		/* The demolition test may have left its message; the check itself passed. */
		_last_error_string = STR_025C_SITE_UNSUITABLE;
	}
	return true;
}

/** Whether the block of tiles from (x - 1, y - 1) to (x, y) is clear land or trees. */
static bool IsClearBlock(TileIndex t)
{
	for (TileIndex c : {t, t - 1, t - TileDiffXY(0, 1), t - TileDiffXY(1, 1)}) {
		if (!IsTileType(c, MP_CLEAR) && !IsTileType(c, MP_TREES)) return false;
	}
	return true;
}

static bool CanTerraformForPlatform(TileIndex t, uint height)
{
	// On the first column or row the tiles at x - 1 and y - 1 do not exist, so this must come
	// before the block is looked at.
	if (TileX(t) == 0 || TileY(t) == 0 || IsTileType(t, MP_VOID)) return false;
	if (!IsClearBlock(t)) return false;
	for (TileIndex c : {t, t - 1, t - TileDiffXY(0, 1), t - TileDiffXY(1, 1)}) {
		if (TileHeight(c) == height) continue;
		if (TileX(c) == 0 || TileY(c) == 0) return false;
		TileIndex further = c - TileDiffXY(1, 1);
		if (!IsClearBlock(further) && !IsClearBlock(c)) return false;
		// A corner may differ from the target by one level at most: for height 3, corners at 2 and
		// 4 pass and one at 5 fails.
		if (std::abs((int)TileHeight(c) - (int)height) > 1) return false;
	}
	return true;
}

/** Levels the site of the layout to the base tile's height; with execute, reshapes it. */
static bool LevelIndustryPlatform(TileIndex tile, uint32 flags, const IndustryTileTable *it, uint)
{
	int max_x = 0, max_y = 0;
	for (const IndustryTileTable *e = it; e->dx != -128; e++) {
		max_x = std::max<int>(max_x, e->dx);
		max_y = std::max<int>(max_y, e->dy);
	}
	// The area reaches one tile before the base tile and two past the furthest offsets, so the
	// ground around the buildings is levelled too. It must keep off the map edge.
	int x0 = (int)TileX(tile) - 1, y0 = (int)TileY(tile) - 1;
	int x1 = (int)TileX(tile) + max_x + 2, y1 = (int)TileY(tile) + max_y + 2;
	if (x0 <= 0 || y0 <= 0 || x1 >= (int)MapMaxX() || y1 >= (int)MapMaxY()) return false;

	const uint height = TileHeight(tile);
	const Owner old = _acting_player;
	// The land is reshaped as nobody; the acting player is put back on the single way out.
	_acting_player = OWNER_NONE;
	bool ok = true;
	// The first pass only tests, so a site that fails leaves the land as it was.
	for (int y = y0; ok && y <= y1; y++) {
		for (int x = x0; ok && x <= x1; x++) {
			TileIndex t = TileXY((uint)x, (uint)y);
			if (TileHeight(t) == height) continue;
			if (!CanTerraformForPlatform(t, height) ||
			    CommandFailed(ExecuteCommand(t, 8, TileHeight(t) < height ? 1 : 0, 0, CMD_RESHAPE_LAND))) {
				ok = false;
			}
		}
	}
	if (ok && (flags & CMDF_EXECUTE)) {
		for (int y = y0; y <= y1; y++) {
			for (int x = x0; x <= x1; x++) {
				TileIndex t = TileXY((uint)x, (uint)y);
				// One command moves a corner by one level, so it is repeated until the height
				// fits; the limit of 16 keeps the loop finite.
				for (uint steps = 0; TileHeight(t) != height && steps < 16; steps++) {
					if (CommandFailed(ExecuteCommand(t, 8, TileHeight(t) < height ? 1 : 0, CMDF_EXECUTE, CMD_RESHAPE_LAND))) break;
				}
			}
		}
	}
	_acting_player = old;
	return ok;
}

/** The distance rules against the industries in use; the message of a failure is set. */
static bool CheckIndustryDistances(TileIndex tile, uint type, const IndustrySpec *spec)
{
	const bool accepts_nothing = spec->accepts_cargo[0] == CT_NO_CARGO && spec->accepts_cargo[1] == CT_NO_CARGO &&
	                             spec->accepts_cargo[2] == CT_NO_CARGO;
	// This setting frees industries that accept nothing from the whole distance check, the
	// conflicting types included.
	if (_patch_settings.same_industry_close && accepts_nothing) return true;
	for (uint n = 0; n < GetIndustryPoolSize(); n++) {
		const Industry *i = GetIndustry(n);
		// The distance is the larger of the x and y differences between the base tiles.
		if (!IsValidIndustry(i) || TileDistanceChebyshev(tile, i->xy) > 14) continue;
		// Compares the first accepted cargo, not the type, so different types that take the same
		// first cargo also keep apart. The editor lifts this when both settings are on.
		if (spec->accepts_cargo[0] != CT_NO_CARGO && i->accepts_cargo[0] == spec->accepts_cargo[0] &&
		    !(InEditor() && _patch_settings.same_industry_close && _patch_settings.multiple_industry_per_town)) {
			_last_error_string = STR_047B_TOO_CLOSE_TO_ANOTHER;
			return false;
		}
		for (uint8 c : spec->conflicting) {
			if (c != 255 && i->type == c) {
				_last_error_string = STR_047B_TOO_CLOSE_TO_ANOTHER;
				return false;
			}
		}
	}
	(void)type;
	return true;
}

/** The town the industry belongs to, null with the message set when the town rules refuse the site. */
static Town *CheckIndustryTown(TileIndex tile, uint type)
{
	Town *t = FindTownForTile(tile, 0xFFFFFFFF);
	if (t == nullptr) {
		_last_error_string = STR_025C_SITE_UNSUITABLE;
		return nullptr;
	}
	// Without the setting a town takes one industry of each type, measured by the town recorded at
	// creation.
	if (!_patch_settings.multiple_industry_per_town) {
		for (uint n = 0; n < GetIndustryPoolSize(); n++) {
			const Industry *i = GetIndustry(n);
			if (IsValidIndustry(i) && i->type == type && i->town == t) {
				_last_error_string = STR_02AC_ONLY_ONE_OF_THESE;
				return nullptr;
			}
		}
	}
	if (type == 12 && t->inhabitants < 1200) {
		_last_error_string = STR_02C5_CAN_ONLY_BE_BUILT;
		return nullptr;
	}
	if (type == 30 && TileDistanceChebyshev(tile, t->xy) > 9) {
		_last_error_string = STR_025C_SITE_UNSUITABLE;
		return nullptr;
	}
	return t;
}

// Runs the checks first, then takes a slot, then builds, so a refused site leaves the map
// untouched. The tile check comes first because the levelling, distance and town checks assume a
// site that fits the layout. The caller owns the choice of layout and must pass the same one when
// testing and when executing.
Industry *CreateIndustry(TileIndex tile, uint type, uint32 flags, const IndustrySpec *spec, const IndustryTileTable *it)
{
	const bool generating = _world_generation_active;
	if (!CheckIndustryTilesFree(tile, it, type)) return nullptr;
	if (generating && _patch_settings.land_generator == 1 && !LevelIndustryPlatform(tile, 0, it, type)) {
		_last_error_string = STR_025C_SITE_UNSUITABLE;
		return nullptr;
	}
	if (!CheckIndustryRule(tile, spec->check_proc)) return nullptr;
	if (!CheckIndustryDistances(tile, type, spec)) return nullptr;
	Town *town = CheckIndustryTown(tile, type);
	if (town == nullptr) return nullptr;
	uint x = TileX(tile), y = TileY(tile);
	if (x < 2 || y < 2 || x > MapSizeX() - 4 || y > MapSizeY() - 4) {
		_last_error_string = STR_025C_SITE_UNSUITABLE;
		return nullptr;
	}

	Industry *i = AllocateIndustry();
	if (i == nullptr) return nullptr;
	// In a test the record comes back with xy still zero. The slot remains free, and the pointer
	// means no more than success.
	if (!(flags & CMDF_EXECUTE)) return i;

	// The land is levelled before the tiles are written, since clear ground is needed for
	// reshaping.
	if (generating && _patch_settings.land_generator == 1) LevelIndustryPlatform(tile, CMDF_EXECUTE, it, type);
	_industry_count++;
	i->type = (uint8)type;
	i->xy = tile;
	for (uint j = 0; j < 2; j++) {
		i->produced_cargo[j] = spec->produced_cargo[j];
		i->production_rate[j] = spec->production_rate[j];
	}
	for (uint j = 0; j < 3; j++) i->accepts_cargo[j] = spec->accepts_cargo[j];
	if (_patch_settings.smooth_economy) {
		for (uint j = 0; j < 2; j++) {
			// Gives each industry its own rate, from half to about one and a half times the
			// type's: a rate of 10 becomes 5 at the lowest draw and 14 at the highest.
			i->production_rate[j] = (uint8)std::min<uint>((i->production_rate[j] * (GameRandomBelow(256) + 128)) >> 8, 255);
		}
	}
	i->town = town;
	i->owner = OWNER_NONE;
	uint32 r = NextGameRandom();
	i->random_color = (uint8)((r >> 8) & 15);
	// The random start spreads the production steps of different industries over different ticks.
	i->counter = (uint16)(r & 0xFFF);
	// In a new world eight production steps stand in for the previous month; an industry founded
	// later starts from zero.
	for (uint j = 0; j < 2; j++) i->last_month_production[j] = generating ? (uint16)(i->production_rate[j] * 8) : 0;
	i->last_prod_year = _this_year;
	i->prod_level = 16;

	const Owner old = _acting_player;
	_acting_player = OWNER_NONE;
	uint width = 0, height = 0;
	for (; it->dx != -128; it++) {
		// The ring stays water, belongs to no industry and does not widen the extent.
		if (it->gfx == INDUSTRY_WATER_RING) continue;
		width = std::max<uint>(width, (uint)it->dx);
		height = std::max<uint>(height, (uint)it->dy);
		TileIndex cur = tile + TileDiffXY(it->dx, it->dy);
		ExecuteCommand(cur, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
		// 0x1E stands for stage 2 with counter 3, so the first tile loop completes the tile; with
		// 0 it goes through the full construction.
		SetIndustryTile(cur, i->index, it->gfx, generating ? 0x1E : 0);
		MarkTileIndexDirty(cur);
	}
	_acting_player = old;
	// The largest offset is one less than the extent.
	i->width = (uint8)(width + 1);
	i->height = (uint8)(height + 1);

	// Must follow the width and height, which CreateFarmFieldNearIndustry uses to find the middle.
	// Many of the 50 attempts may lay nothing.
	if (type == 9 || type == 24) {
		for (uint n = 0; n < 50; n++) CreateFarmFieldNearIndustry(i);
	}
	_industry_list_dirty = true;
	MarkWindowDirtyByKey(WCLS_INDUSTRY_LIST, 0);
	return i;
}

Industry *CreateIndustryAtTile(TileIndex tile, uint type)
{
	const IndustrySpec *spec = GetIndustrySpec(type);
	// The layout is drawn before the site is looked at, so a failed attempt uses up random numbers
	// too.
	const IndustryTileTable *it = spec->table[GameRandomBelow(spec->num_table)];
	return CreateIndustry(tile, type, CMDF_EXECUTE, spec, it);
}

CommandResult CmdFoundIndustry(TileIndex tile, uint32 flags, uint32 p1, uint32)
{
	_expense_category = EXPENSES_OTHER;
	// The type is tested before GetIndustrySpec, which asserts on an unknown one.
	if (p1 >= NUM_INDUSTRY_TYPES || tile >= MapSize()) return CMD_RESULT_FAILED;
	const IndustrySpec *spec = GetIndustrySpec(p1);
	if (!((spec->climate_availability >> (_opt_ptr->landscape & 3)) & 1)) return CMD_RESULT_FAILED;
	bool accepts = spec->accepts_cargo[0] != CT_NO_CARGO || spec->accepts_cargo[1] != CT_NO_CARGO ||
	               spec->accepts_cargo[2] != CT_NO_CARGO;
	// Types that accept nothing need the raw material setting; type 25 is exempt.
	if (!_patch_settings.build_rawmaterial_ind && !accepts && p1 != 25) return CMD_RESULT_FAILED;

	const IndustryTileTable *it = nullptr;
	// Takes the last layout that fits, without a random draw, so the test and the execution of the
	// command settle on the same one.
	for (uint n = spec->num_table; n-- > 0;) {
		if (CheckIndustryTilesFree(tile, spec->table[n], p1)) {
			it = spec->table[n];
			break;
		}
	}
	if (it == nullptr) return CommandError(STR_025C_SITE_UNSUITABLE);

	// Clears the message left by layouts that did not fit.
	_last_error_string = STR_NO_ERROR;
	if (CreateIndustry(tile, p1, flags, spec, it) == nullptr) return CommandError(_last_error_string == STR_NO_ERROR ? 0 : _last_error_string);
	return GetIndustryBuildCost(p1);
}

/* ------------------------------------------------------------------------------------------------
 * A new world's industries
 * ---------------------------------------------------------------------------------------------- */

/** The number of industries of each count column, by the difficulty's number of industries. */
static const uint8 _industry_counts[4][12] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 0},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0},
    {0, 2, 3, 4, 6, 7, 8, 9, 10, 10, 10, 0},
};

// One line of a climate's list: the column of _industry_counts and the industry type it applies
// to. A type may be listed twice, as type 13 is in the tropics, and is then placed twice over.
struct InitialIndustry {
	uint8 count_column;
	uint8 type;
};

static const InitialIndustry _initial_temperate[] = {{4, 4}, {5, 3}, {5, 2}, {8, 0}, {5, 1}, {4, 11}, {5, 18}, {9, 9}, {5, 8}, {5, 6}};
static const InitialIndustry _initial_arctic[] = {{4, 4}, {5, 3}, {5, 14}, {8, 0}, {5, 1}, {5, 11},
                                                  {5, 13}, {9, 9}, {4, 15}, {5, 7}, {6, 16}};
static const InitialIndustry _initial_tropic[] = {{4, 4}, {5, 11}, {5, 16}, {4, 13}, {4, 17}, {4, 10}, {4, 19},
                                                  {4, 20}, {4, 21}, {8, 22}, {4, 13}, {4, 23}, {2, 24}};
static const InitialIndustry _initial_toyland[] = {{5, 26}, {5, 27}, {4, 28}, {5, 29}, {4, 30}, {5, 31},
                                                   {5, 32}, {4, 33}, {5, 34}, {5, 35}, {4, 36}};

// A climate's list with its length; the count must be changed along with the array.
struct InitialList {
	const InitialIndustry *entries;
	uint count;
};

static const InitialList _initial_industries[4] = {
    {_initial_temperate, 10}, {_initial_arctic, 11}, {_initial_tropic, 13}, {_initial_toyland, 11}};

uint ScaledIndustryCount(uint column, uint type)
{
	uint level = (uint)std::clamp(_opt.diff.number_industries, 0, 3);
	uint num = _industry_counts[level][column];
	// Types 4 and 5 grow with the length of the map's sides, the others with its area. Both round
	// up and give the plain column value on a 256 x 256 map. A column value of 5 gives 20 for an
	// ordinary type at 512 x 512, but 10 for types 4 and 5.
	if (type == 4 || type == 5) return (num * (MapSizeX() + MapSizeY()) + 511) >> 9;
	return (num * (MapSize() >> 12) + 15) >> 4;
}

static void PlaceInitialIndustry(uint type, uint num)
{
	const Owner old = _acting_player;
	_acting_player = OWNER_NONE;
	for (uint n = 0; n < num; n++) {
		StepGenWorldProgress(GWP_PRODUCERS);
		// After 2000 failed sites this industry is given up; the progress has been counted
		// already.
		for (uint tries = 0; tries < 2000; tries++) {
			// The mask picks a valid tile because map sizes are powers of two.
			TileIndex t = NextGameRandom() & (MapSize() - 1);
			if (CreateIndustryAtTile(t, type) != nullptr) break;
		}
	}
	_acting_player = old;
}

void CreateInitialIndustries()
{
	const InitialList &list = _initial_industries[_opt.landscape & 3];
	uint total = 0;
	// Uses the same scaling as the placement below, so that the progress total agrees with the
	// steps taken.
	for (uint n = 0; n < list.count; n++) total += ScaledIndustryCount(list.entries[n].count_column, list.entries[n].type);
	SetGenWorldProgressTotal(GWP_PRODUCERS, total);
	if (_opt.diff.number_industries == 0) return;
	for (uint n = 0; n < list.count; n++) {
		uint num = ScaledIndustryCount(list.entries[n].count_column, list.entries[n].type);
		/* A small map may round a column down to none: nothing of that type then. */
		if (num == 0) continue;
		PlaceInitialIndustry(list.entries[n].type, num);
	}
}

/* ------------------------------------------------------------------------------------------------
 * Production
 * ---------------------------------------------------------------------------------------------- */

void ResetIndustries()
{
	/* Empty, with the blocks' memory kept for the next game's industries. */
	ResetPoolBlocks(&_Industry_pool, 0);
	_industry_list_dirty = true;
	// Stops a running sound sequence, whose tile belongs to the map being left.
	_industry_sound_ctr = 0;
	_industry_sound_tile = 0;
	_industry_count = 0;
}

// A run of sound numbers starting at first; a count of zero means the type is silent.
struct IndustryAmbientSound {
	uint8 count;
	uint8 first;
};

static IndustryAmbientSound AmbientSoundOf(uint type)
{
	switch (type) {
	case 2: return {1, 38};
	case 6:
	case 7: return {1, 1};
	case 9: return {3, 34};
	case 14: return {1, 38};
	case 23: return {1, 1};
	case 32: return {1, 51};
	default: return {0, 0};
	}
}

bool CutTreeForIndustry(TileIndex tile, uint32)
{
	// False lets the circular search go on to the next tile, and true ends it at the first tree.
	if (!IsTileType(tile, MP_TREES)) return false;
	// Starts the sounds that RunIndustriesTick plays later; a new cut starts the sequence over.
	_industry_sound_ctr = 1;
	_industry_sound_tile = tile;
	PlaySoundAtTile(56, tile);
	const Owner old = _acting_player;
	_acting_player = OWNER_NONE;
	ExecuteCommand(tile, 0, 0, CMDF_EXECUTE, CMD_DEMOLISH_TILE);
	_acting_player = old;
	// The tile loses its rainforest or desert zone together with the tree.
	SetTropicZone(tile, TROPICZONE_NORMAL);
	return true;
}

static void ProduceIndustryGoods(Industry *i)
{
	if ((i->counter & 0x3F) == 0) {
		uint32 r = NextGameRandom();
		IndustryAmbientSound s = AmbientSoundOf(i->type);
		// Tried every 64 ticks with a chance of about one in fourteen. The high half of the draw
		// picks the sound: for type 9, 0x8000 gives 3 x 32768 >> 16 = 1, which is sound 35.
		if ((r & 0xFFFF) <= 4681 && s.count != 0) PlaySoundAtTile((SoundID)(s.first + ((s.count * (r >> 16)) >> 16)), i->xy);
	}

	// May wrap from 0 to 65535; as 65536 is a multiple of 256, the steps stay evenly spaced.
	i->counter--;
	if ((i->counter & 0xFF) != 0) return;

	for (uint j = 0; j < 2; j++) i->cargo_waiting[j] = (uint16)std::min<uint>(i->cargo_waiting[j] + i->production_rate[j], 0xFFFF);

	if (i->type == 9) {
		// A farm tries for another field at about one production step in eight.
		if ((NextGameRandom() & 0xFFFF) <= 0x2000) CreateFarmFieldNearIndustry(i);
	} else if (i->type == 25) {
		// Every second production step, or 512 ticks, a completed industry of type 25 looks for a
		// tree; felling one adds 45 units to its first cargo.
		if ((i->counter & 0x1FF) == 0 && IsIndustryCompleted(i->xy)) {
			assert(IsTileType(i->xy, MP_INDUSTRY));
			if (CircularTileSearch(i->xy, 40, CutTreeForIndustry, 0)) {
				i->cargo_waiting[0] = (uint16)std::min<uint>(i->cargo_waiting[0] + 45, 0xFFFF);
			}
		}
	}
}

void RunIndustriesTick()
{
	if (_industry_sound_ctr != 0) {
		_industry_sound_ctr++;
		// The later sounds follow 74 and 159 ticks after the cut. This also runs in the editor,
		// where production does not.
		if (_industry_sound_ctr == 75) {
			PlaySoundAtTile(55, _industry_sound_tile);
		} else if (_industry_sound_ctr == 160) {
			_industry_sound_ctr = 0;
			PlaySoundAtTile(54, _industry_sound_tile);
		}
	}
	if (InEditor()) return;
	for (uint n = 0; n < GetIndustryPoolSize(); n++) {
		Industry *i = GetIndustry(n);
		if (IsValidIndustry(i)) ProduceIndustryGoods(i);
	}
}

static void AddIndustryNews(uint16 string, const Industry *i)
{
	// Types without a text for the event have string 0 and stay silent.
	if (string == 0) return;
	SetDParam(0, i->index);
	AddNewsItem(string, INDUSTRY_NEWS_FLAGS, IndustryViewTile(i), 0);
}

// Moves this month's figures into last month's and starts again from zero. It must run before the
// production changes, which read the transported share worked out here.
static void UpdateIndustryStatistics(Industry *i)
{
	bool produces = false;
	for (uint j = 0; j < 2; j++) {
		if (i->produced_cargo[j] == CT_NO_CARGO) continue;
		produces = true;
		uint8 pct = 0;
		if (i->this_month_production[j] != 0) {
			i->last_prod_year = _this_year;
			// The share in 1/256: 50 of 80 units gives 160. Full transport would give 256 and is
			// held at 255 to fit a byte.
			pct = (uint8)std::min(i->this_month_transported[j] * 256 / i->this_month_production[j], 255);
		}
		i->last_month_pct_transported[j] = pct;
		i->last_month_production[j] = i->this_month_production[j];
		i->this_month_production[j] = 0;
		i->last_month_transported[j] = i->this_month_transported[j];
		i->this_month_transported[j] = 0;
	}
	if (produces) MarkWindowDirtyByKey(WCLS_INDUSTRY_VIEW, i->index);
}

/** Closes the industry at the next monthly step, with its closure news. */
static void CloseIndustrySoon(Industry *i)
{
	// Level 0 is the mark RunIndustriesMonthly looks for on its next run, so the industry stands
	// for another month after the news.
	i->prod_level = 0;
	AddIndustryNews(GetIndustrySpec(i->type)->closure_text, i);
}

static void ChangeIndustryProductionSmooth(Industry *i)
{
	const IndustrySpec *spec = GetIndustrySpec(i->type);
	if (spec->life_type == INDUSTRYLIFE_PRODUCTION) {
		bool close = true;
		for (uint j = 0; j < 2 && i->produced_cargo[j] != CT_NO_CARGO; j++) {
			uint32 r = NextGameRandom();
			int old = i->production_rate[j], next = old;
			// The low half of the draw decides on a fall, about 2% a month, by 10/256 to 59/256 of
			// the rate.
			if ((r & 0xFFFF) <= 1280) next -= old * ((int)GameRandomBelow(50) + 10) / 256;
			// The high half decides on a rise, so both can happen together. The chance grows with
			// the transported share: the threshold is 1280 at none and 2496 at 255, about 2% and
			// 4%.
			if ((int)(((uint)i->last_month_pct_transported[j] * 5 & 0xFC0) + 1280) >= (int)(r >> 16)) {
				next += old * ((int)GameRandomBelow(50) + 10) / 256;
			}
			next = std::clamp(next, 0, 255);
			// An unchanged cargo keeps the industry open. Rates of 4 or less stay here for good,
			// since their change rounds down to zero.
			if (next == old) {
				close = false;
				continue;
			}
			i->production_rate[j] = (uint8)next;
			// Closure needs each produced cargo to have changed this month to below a quarter of
			// the type's rate: with a rate of 40, going from 10 to 9 does it.
			if (next >= spec->production_rate[j] / 4) close = false;
			int change = old != 0 ? next * 100 / old - 100 : 100;
			// Only changes of 10% or more make news: 40 to 44 does, 40 to 37 is -8% and does not.
			if (std::abs(change) > 9) {
				SetDParam(0, _cargoc[i->produced_cargo[j]].name);
				SetDParam(1, i->index);
				SetDParam(2, (uint32)std::abs(change));
				AddNewsItem(change > 0 ? STR_483C_PRODUCTION_AT_UP : STR_483D_PRODUCTION_AT_DOWN, INDUSTRY_NEWS_FLAGS,
				            IndustryViewTile(i), 0);
			}
		}
		if (close) CloseIndustrySoon(i);
	} else if (spec->life_type == INDUSTRYLIFE_CLOSABLE) {
		// After more than four years without production the chance is about 0.6% a month, low
		// because smooth mode visits each industry monthly.
		if ((uint8)(_this_year - i->last_prod_year) > 4 && (NextGameRandom() & 0xFFFF) <= 0x16C) CloseIndustrySoon(i);
	}
}

static void ChangeIndustryProductionClassic(Industry *i)
{
	const IndustrySpec *spec = GetIndustrySpec(i->type);
	if (spec->life_type == INDUSTRYLIFE_PRODUCTION) {
		bool rise;
		// In the temperate climate this type can only decline, and does so without a random draw.
		if (i->type == 11 && _opt.landscape == LT_TEMPERATE) {
			rise = false;
		} else {
			if ((NextGameRandom() & 0xFFFF) > 21845) return;
			bool low = (NextGameRandom() & 0xFFFF) <= 21845;
			// One pick in three leads to a change. Above a transported share of 153/256, about
			// 60%, it is a rise two times in three; otherwise a fall two times in three.
			rise = i->last_month_pct_transported[0] > 153 ? !low : low;
		}
		if (rise) {
			if (i->prod_level == 128) return;
			i->prod_level = (uint8)(i->prod_level * 2);
			// Doubling stops at 255, so 128 becomes 255 instead of wrapping to 0.
			for (uint8 &rate : i->production_rate) rate = rate >= 128 ? 255 : (uint8)(rate * 2);
			AddIndustryNews(spec->production_up_text, i);
		} else if (i->prod_level == 4) {
			CloseIndustrySoon(i);
		} else {
			i->prod_level = (uint8)(i->prod_level / 2);
			// Rounds up, so a rate of 5 becomes 3 and a rate of 1 stays 1.
			for (uint8 &rate : i->production_rate) rate = (uint8)((rate + 1) / 2);
			AddIndustryNews(spec->production_down_text, i);
		}
	} else if (spec->life_type == INDUSTRYLIFE_CLOSABLE) {
		// The chance is about one half, far higher than in smooth mode, because only one random
		// industry is looked at per month.
		if ((uint8)(_this_year - i->last_prod_year) > 4 && (NextGameRandom() & 0xFFFF) <= 0x8000) CloseIndustrySoon(i);
	}
}

/** The climate's 32 types a new industry picks from. */
static const uint8 _new_industry_types[4][32] = {
    {12, 12, 12, 12, 12, 12, 12, 0, 0, 6, 6, 9, 9, 3, 3, 3, 18, 18, 4, 4, 2, 2, 5, 5, 5, 5, 5, 5, 1, 1, 8, 8},
    {16, 16, 16, 0, 0, 0, 9, 9, 9, 9, 13, 13, 3, 3, 3, 3, 15, 15, 15, 4, 4, 11, 11, 11, 11, 11, 14, 14, 1, 1, 7, 7},
    {21, 21, 21, 24, 22, 22, 22, 22, 23, 23, 16, 16, 16, 4, 4, 19, 19, 19, 13, 13, 20, 20, 20, 11, 11, 11, 17, 17, 17, 10, 10, 10},
    {30, 30, 30, 36, 36, 31, 31, 31, 27, 27, 27, 28, 28, 28, 26, 26, 26, 34, 34, 34, 35, 35, 35, 29, 29, 29, 32, 32, 32, 33, 33, 33},
};

static void MaybeNewIndustry()
{
	// A type is drawn with the weight of its entries, each of them one chance in 32.
	uint type = _new_industry_types[_opt.landscape & 3][(NextGameRandom() >> 16) & 31];
	// The year limits are tested after the draw, so a type that is out of its time means no new
	// industry this month.
	if (type == 11 && _this_year > 1950) return;
	if (type == 5 && _this_year < 1960) return;
	for (uint tries = 0; tries < 2000; tries++) {
		Industry *i = CreateIndustryAtTile(NextGameRandom() & (MapSize() - 1), type);
		if (i == nullptr) continue;
		SetDParam(0, GetIndustrySpec(type)->name);
		SetDParam(1, i->town->index);
		bool planted = type == 3 || type == 19 || type == 20 || type == 26;
		AddNewsItem(planted ? STR_482E_NEW_BEING_PLANTED_NEAR : STR_482D_NEW_UNDER_CONSTRUCTION_NEAR, INDUSTRY_NEWS_FLAGS, i->xy, 0);
		return;
	}
}

/** The n-th industry in use, in pool order. */
static Industry *NthIndustryInUse(uint n)
{
	for (uint k = 0; k < GetIndustryPoolSize(); k++) {
		Industry *i = GetIndustry(k);
		if (!IsValidIndustry(i)) continue;
		if (n-- == 0) return i;
	}
	return nullptr;
}

void RunIndustriesMonthly()
{
	const Owner old = _acting_player;
	_acting_player = OWNER_NONE;

	for (uint n = 0; n < GetIndustryPoolSize(); n++) {
		Industry *i = GetIndustry(n);
		if (!IsValidIndustry(i)) continue;
		UpdateIndustryStatistics(i);
		// Comes before the production change, so an industry marked in this run is not removed
		// until the next one.
		if (i->prod_level == 0) {
			DismantleIndustry(i);
			i->xy = 0;
		} else if (_patch_settings.smooth_economy) {
			ChangeIndustryProductionSmooth(i);
		}
	}

	uint32 r = NextGameRandom();
	// About 3% of months try for a new industry. In the other months the classic economy changes
	// one random industry, while smooth mode has already handled them in the loop above.
	if ((r & 0xFFFF) <= 1966) {
		MaybeNewIndustry();
	} else if (!_patch_settings.smooth_economy && _industry_count != 0) {
		Industry *i = NthIndustryInUse(GameRandomBelow(_industry_count));
		if (i != nullptr) ChangeIndustryProductionClassic(i);
	}

	_acting_player = old;
	_industry_list_dirty = true;
	MarkWindowDirtyByKey(WCLS_INDUSTRY_LIST, 0);
}

/** @file viewport.cpp Viewport drawing: the sprite queue, the landscape walk, labels and the painter's sort. */
#include "window/viewport.h"

#include "core/game_frame.h"
#include "core/map.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/town.h"
#include "gfx/spritecache.h"
#include "gfx/text.h"
#include "gui/gui.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "window/input.h"
#include "window/main_gui.h"
#include "window/texteff.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/signs.h"
#include "world/station.h"
#include "world/waypoint.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

MapViewport _viewports[MAX_VIEWPORTS];
uint32 _active_viewports;

ViewportDrawer *_viewport_drawer;
const TileContext *_draw_tile_context;
bool _tile_has_ground_sprite;
bool _offset_ground_sprites;

const uint8 _selection_sprite_offset[32] = {
	0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0,
	0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 17, 0, 15, 18, 0,
};

/* One store and one list, shared by all records of a drawing call. */
alignas(8) static uint8 _sprite_store[SPRITE_STORE_SIZE];
static ParentSprite *_parent_list[PARENT_LIST_SIZE + 1]; // + the terminator of the sort

/** A sprite word whose sprite number the tables cannot hold is dropped; it may come from extension data. */
static bool IsDrawableImage(SpriteImage image)
{
	return (image & SPRITE_MASK) < MAX_SPRITES;
}

/** Room in the store for one record of type T, or null (the record is dropped). */
template <typename T>
static T *AllocRecord(ViewportDrawer *vd)
{
	if ((size_t)(vd->store_end - vd->store_pos) < sizeof(T)) return nullptr;
	T *r = reinterpret_cast<T *>(vd->store_pos);
	vd->store_pos += (sizeof(T) + 7) & ~(size_t)7;
	return r;
}

/** Whether a sprite drawn at virtual (x, y) meets the draw area. */
static bool SpriteMeetsArea(const ViewportDrawer *vd, const RawSprite *spr, int x, int y)
{
	int left = x + spr->x_offs;
	int top = y + spr->y_offs;
	return left < vd->dpi.left + vd->dpi.width && left + spr->width > vd->dpi.left && top < vd->dpi.top + vd->dpi.height &&
		top + spr->height > vd->dpi.top;
}

void AddChildSpriteScreen(SpriteImage image, int offs_x, int offs_y)
{
	ViewportDrawer *vd = _viewport_drawer;
	if (vd == nullptr || !IsDrawableImage(image) || vd->last_child == nullptr) return;
	ChildSprite *cs = AllocRecord<ChildSprite>(vd);
	if (cs == nullptr) return;
	cs->image = image;
	cs->x = offs_x;
	cs->y = offs_y;
	cs->next = nullptr;
	*vd->last_child = cs;
	vd->last_child = &cs->next;
}

void AddSortableSpriteToDraw(SpriteImage image, int x, int y, uint8 size_x, uint8 size_y, uint8 size_z, uint8 z)
{
	ViewportDrawer *vd = _viewport_drawer;
	if (vd == nullptr || !IsDrawableImage(image)) return;
	int vx = RemapX(x, y);
	int vy = RemapY(x, y, z);
	const RawSprite *spr = GetSprite(image & SPRITE_MASK);

	if (vd->group_mode == 2) {
		/* Inside a group every sprite after the first is a child of it; unseen ones are dropped. */
		if (vd->parent_pos == _parent_list || !SpriteMeetsArea(vd, spr, vx, vy)) return;
		const ParentSprite *parent = vd->parent_pos[-1];
		AddChildSpriteScreen(image, vx - parent->left, vy - parent->top);
		return;
	}

	vd->last_child = nullptr;
	if (vd->parent_pos >= vd->parent_end) return;
	if (!SpriteMeetsArea(vd, spr, vx, vy)) return;
	ParentSprite *ps = AllocRecord<ParentSprite>(vd);
	if (ps == nullptr) return;

	ps->image = image;
	ps->left = vx + spr->x_offs;
	ps->top = vy + spr->y_offs;
	ps->right = ps->left + spr->width;
	ps->bottom = ps->top + spr->height;
	ps->xmin = x;
	ps->ymin = y;
	ps->xmax = x + size_x - 1;
	ps->ymax = y + size_y - 1;
	ps->zmin = z;
	ps->zmax = (uint8)(z + size_z - 1);
	ps->child = nullptr;
	ps->flags = 0;

	*vd->parent_pos++ = ps;
	vd->last_child = &ps->child;
	if (vd->group_mode == 1) vd->group_mode = 2;
}

void DrawGroundSpriteAt(SpriteImage image, int x, int y, uint8 z)
{
	ViewportDrawer *vd = _viewport_drawer;
	if (vd == nullptr || !IsDrawableImage(image)) return;
	GroundSprite *gs = AllocRecord<GroundSprite>(vd);
	if (gs == nullptr) return;
	gs->image = image;
	gs->next = nullptr;
	gs->x = x;
	gs->y = y;
	gs->z = z;
	*vd->last_ground = gs;
	vd->last_ground = &gs->next;
}

void AddGroundSprite(SpriteImage image)
{
	ViewportDrawer *vd = _viewport_drawer;
	if (vd == nullptr) return;
	if (_offset_ground_sprites) {
		/* On a foundation the ground is drawn as part of the foundation sprite. */
		AddChildSpriteScreen(image, vd->foundation_x, vd->foundation_y);
		return;
	}
	const TileContext *ti = _draw_tile_context;
	DrawGroundSpriteAt(image, ti->x, ti->y, (uint8)ti->z);
	_tile_has_ground_sprite = true;
}

void ShiftGroundSpriteOrigin(int x, int y)
{
	ViewportDrawer *vd = _viewport_drawer;
	if (vd == nullptr) return;
	vd->foundation_x = x;
	vd->foundation_y = y;
	_offset_ground_sprites = true;
}

void BeginSpriteGroup()
{
	if (_viewport_drawer != nullptr) _viewport_drawer->group_mode = 1;
}

void FinishSpriteGroup()
{
	if (_viewport_drawer != nullptr) _viewport_drawer->group_mode = 0;
}

void QueueViewportLabel(ViewportDrawer *vd, StringId string, int32 x, int32 y, uint32 param0, uint32 param1, uint16 width, uint8 colour)
{
	LabelSprite *ls = AllocRecord<LabelSprite>(vd);
	if (ls == nullptr) return;
	ls->string = string;
	ls->colour = colour;
	ls->next = nullptr;
	ls->x = x;
	ls->y = y;
	ls->params[0] = param0;
	ls->params[1] = param1;
	ls->width = width;
	*vd->last_label = ls;
	vd->last_label = &ls->next;
}

void PlaceViewportSign(ViewportSign *sign, int x, int y, StringId string)
{
	char buf[128];
	GetString(buf, string, buf + sizeof(buf) - 1);
	int w = MeasureText(buf).width + 3;
	sign->top = y;
	sign->width_normal = (uint8)std::min(w, 255);
	sign->left = x - w / 2;
	int32 font = _text_font;
	_text_font = FONT_SMALL;
	sign->width_small = (uint8)std::min(MeasureText(buf).width + 3, 255);
	_text_font = font;
}

/** The landscape walk: every tile whose diamond can reach the area, in rows from the back. */
static void ViewportAddLandscape(ViewportDrawer *vd)
{
	const DrawPixelInfo &a = vd->dpi;
	int x = ((a.top >> 1) - (a.left >> 2)) & ~0xF;
	int y = ((a.top >> 1) + (a.left >> 2) - 0x10) & ~0xF;
	int columns = (a.left + a.width - ((y - x) << 1) + 95) >> 6;
	int rows = ((a.top + a.height - (x + y) + 241) >> 5) << 1;
	assert(columns > 0 && "width > 0");
	assert(rows > 0 && "height > 0");

	const int max_x = (int)MapMaxX() * (int)TILE_SIZE;
	const int max_y = (int)MapMaxY() * (int)TILE_SIZE;
	bool step_y = true;
	for (; rows > 0; rows--) {
		int xc = x, yc = y;
		for (int n = columns; n > 0; n--) {
			TileContext ti;
			ti.x = xc;
			ti.y = yc;
			TileType type;
			if (xc >= 0 && xc < max_x && yc >= 0 && yc < max_y) {
				ti.tile = TileVirtXY((uint)xc, (uint)yc);
				ti.tileh = GetTileSlope(ti.tile, &ti.z);
				type = GetTileType(ti.tile);
			} else {
				ti.tile = 0;
				ti.tileh = 0;
				ti.z = 0;
				type = MP_VOID;
			}
			xc -= 16;
			yc += 16;

			_draw_tile_context = &ti;
			_tile_has_ground_sprite = false;
			_offset_ground_sprites = false;
			_tile_type_handlers[type]->draw_tile(&ti);
			DrawTileSelection(&ti);
		}
		if (step_y) {
			y += 16;
		} else {
			x += 16;
		}
		step_y = !step_y;
	}
	_draw_tile_context = nullptr;
}

/** Whether a label box (virtual) meets the area widened by (dr, db) to the right and below. */
static bool LabelMeetsArea(const DrawPixelInfo &a, const ViewportSign &sign, int box_w, int box_h, int dr, int db)
{
	int right = a.left + a.width + dr;
	int bottom = a.top + a.height + db;
	return bottom > sign.top && a.top < sign.top + box_h && right > sign.left && a.left < sign.left + box_w;
}

/** One name label of a town, station, sign or waypoint at the zoom of the area. */
static void AddNameLabel(ViewportDrawer *vd, const ViewportSign &sign, StringId normal, StringId far, uint32 p0, uint32 p1, bool framed, uint8 colour)
{
	const DrawPixelInfo &a = vd->dpi;
	switch (a.zoom) {
		case 0:
			if (LabelMeetsArea(a, sign, sign.width_normal, 12, 0, 0)) {
				QueueViewportLabel(vd, normal, sign.left + 1, sign.top + 1, p0, p1, framed ? sign.width_normal : 0, colour);
			}
			break;
		case 1:
			if (LabelMeetsArea(a, sign, 2 * sign.width_normal, 24, 2, 2)) {
				QueueViewportLabel(vd, normal, sign.left + 1, sign.top + 1, p0, p1, framed ? sign.width_normal : 0, colour);
			}
			break;
		case 2:
			if (LabelMeetsArea(a, sign, 4 * sign.width_small, 24, 4, 5)) {
				QueueViewportLabel(vd, far, sign.left + 1, sign.top + 1, p0, p1, framed ? (uint16)(sign.width_small | LABEL_SMALL_FONT) : 0, colour);
			}
			break;
		default: assert(false && "impossible zoom level");
	}
}

static void ViewportAddTownNames(ViewportDrawer *vd)
{
	const DrawPixelInfo &a = vd->dpi;
	StringId str = _patch_settings.population_in_label ? STR_2001_TOWN_LABEL_WITH_POPULATION : STR_2002_TOWN_LABEL_NAME_ONLY;
	for (uint i = 0; i < GetTownPoolSize(); i++) {
		const Town *t = GetTown(i);
		if (t == nullptr || !IsValidTown(t)) continue;
		if (a.zoom < 2) {
			AddNameLabel(vd, t->label, str, str, t->index, t->inhabitants, false, 0);
		} else if (LabelMeetsArea(a, t->label, 4 * t->label.width_small, 24, 4, 5)) {
			QueueViewportLabel(vd, STR_2003_TOWN_LABEL_AT_FAR, t->label.left + 5, t->label.top + 1, t->index, 0, 0, 0);
			QueueViewportLabel(vd, STR_2004_TOWN_LABEL_AT_FAR, t->label.left + 1, t->label.top - 3, t->index, 0, 0, 0);
		}
	}
}

static void ViewportAddStationNames(ViewportDrawer *vd)
{
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		const Station *st = GetStation(i);
		if (st == nullptr || !IsValidStation(st)) continue;
		uint8 colour = (IsValidPlayer(st->owner) && st->parts != 0) ? _company_colours[st->owner] : 14;
		AddNameLabel(vd, st->label, STR_3037_STATION_LABEL, STR_3038_STATION_LABEL_AT_FAR, st->index, st->parts, true, colour);
	}
}

static void ViewportAddSigns(ViewportDrawer *vd)
{
	for (uint i = 0; i < _Sign_pool.total_items; i++) {
		const Sign *si = GetPoolItem<Sign>(&_Sign_pool, i);
		if (si->text == 0) continue;
		uint8 colour = IsValidPlayer(si->owner) ? _company_colours[si->owner] : 14;
		/* The label strings show the sign's text through {STRING}: the parameter is its string id. */
		AddNameLabel(vd, si->label, STR_2807_SIGN_LABEL_ON_THE, STR_2005_SIGN_LABEL_AT_FAR, si->text, 0, true, colour);
	}
}

static void ViewportAddWaypoints(ViewportDrawer *vd)
{
	for (uint i = 0; i < GetWaypointPoolSize(); i++) {
		const Waypoint *wp = GetWaypoint(i);
		if (wp == nullptr || !IsValidWaypoint(wp)) continue;
		AddNameLabel(vd, wp->label, 0x43A, 0x43B, wp->index, 0, true, wp->release_countdown != 0 ? 14 : 11);
	}
}

/** A parent's world box, copied close together for the sort's scans. */
struct SortBox {
	int32 xmin, ymin, xmax, ymax;
	int32 zmin, zmax;
};

/** Whether ps2 goes before ps in painter's order; the one test the sort makes between two boxes. */
static inline bool GoesBefore(const SortBox &ps2, const SortBox &ps)
{
	if (ps.xmax > ps2.xmin && ps.xmin < ps2.xmax && ps.ymax > ps2.ymin && ps.ymin < ps2.ymax && ps.zmax > ps2.zmin && ps.zmin < ps2.zmax) {
		/* Boxes that overlap in all three axes: the one nearer the back by the sum of its bounds first. */
		int p = ps.xmin + ps.xmax + ps.ymin + ps.ymax + ps.zmin + ps.zmax;
		int q = ps2.xmin + ps2.xmax + ps2.ymin + ps2.ymax + ps2.zmin + ps2.zmax;
		return q < p;
	}
	if (ps.xmax < ps2.xmin || ps.ymax < ps2.ymin || ps.zmax < ps2.zmin) return false;
	return ps2.xmax <= ps.xmin || ps2.ymax <= ps.ymin || ps2.zmax <= ps.zmin;
}

/*
 * The painter's sort takes the first sprite not yet taken, and moves in front of it, one by one in list order, every
 * later untaken sprite that goes before it; the last one moved is taken next. Moving is cheap in a linked list, and a
 * sprite can only go before one whose box it does not lie wholly beyond, so the sprites still in their queued places
 * are scanned in blocks, and blocks of blocks, each skipped when its smallest corner lies beyond the taken sprite's box.
 *
 * The list from the sort's position on is always the sprites already moved or taken (a short linked list, front first)
 * followed by those never touched, still in queue order.
 */
namespace {
constexpr uint32 SORT_BLOCK = 16; ///< sprites per block
constexpr uint32 SORT_GROUP = 16; ///< blocks per group
constexpr uint32 SORT_NONE = UINT32_MAX;
constexpr uint8 SORT_TAKEN = 1;
constexpr uint8 SORT_MOVED = 2;

/** The smallest corner of some queued sprites: none of them can go before a sprite beyond it. */
struct SortBound {
	int64 xy; ///< smallest xmin + ymin
	int32 x, y, z;

	void Widen(const SortBound &o)
	{
		xy = std::min(xy, o.xy);
		x = std::min(x, o.x);
		y = std::min(y, o.y);
		z = std::min(z, o.z);
	}
	bool Beyond(const SortBox &b, int64 reach_xy) const { return xy > reach_xy || x > b.xmax || y > b.ymax || z > b.zmax; }
};
constexpr SortBound SORT_EMPTY_BOUND{INT64_MAX, INT32_MAX, INT32_MAX, INT32_MAX};

/** Work arrays kept from one sort to the next. */
struct SortScratch {
	std::vector<ParentSprite *> queued; ///< the list as it came
	std::vector<SortBox> box;
	std::vector<uint8> state; ///< SORT_TAKEN, SORT_MOVED
	std::vector<uint32> next; ///< links of the moved list, by queue index
	std::vector<SortBound> blocks;
	std::vector<SortBound> groups;
};
SortScratch _sort_scratch;
} // namespace

void SortParentSprites(ParentSprite **list)
{
	SortScratch &s = _sort_scratch;
	s.queued.clear();
	for (ParentSprite **p = list; *p != nullptr; p++)
		s.queued.push_back(*p);
	const uint32 n = (uint32)s.queued.size();
	s.box.resize(n);
	s.state.resize(n);
	s.next.assign(n, SORT_NONE);
	for (uint32 k = 0; k < n; k++) {
		const ParentSprite *ps = s.queued[k];
		s.box[k] = {ps->xmin, ps->ymin, ps->xmax, ps->ymax, ps->zmin, ps->zmax};
		s.state[k] = (ps->flags & 1) ? SORT_TAKEN : 0;
	}
	const uint32 nblocks = (n + SORT_BLOCK - 1) / SORT_BLOCK;
	const uint32 ngroups = (nblocks + SORT_GROUP - 1) / SORT_GROUP;
	s.blocks.assign(nblocks, SORT_EMPTY_BOUND);
	s.groups.assign(ngroups, SORT_EMPTY_BOUND);
	for (uint32 k = 0; k < n; k++) {
		if (s.state[k] != 0) continue; // taken already: never moved
		const SortBox &b = s.box[k];
		s.blocks[k / SORT_BLOCK].Widen({(int64)b.xmin + b.ymin, b.xmin, b.ymin, b.zmin});
	}
	for (uint32 b = 0; b < nblocks; b++)
		s.groups[b / SORT_GROUP].Widen(s.blocks[b]);

	ParentSprite *const *queued = s.queued.data();
	const SortBox *box = s.box.data();
	uint8 *state = s.state.data();
	uint32 *next = s.next.data();
	uint32 front = SORT_NONE; // head of the moved list
	uint32 head = 0;          // first queued sprite that may still be in place
	ParentSprite **out = list;

	for (;;) {
		uint32 f;
		if (front != SORT_NONE) {
			f = front;
		} else {
			while (head < n && (state[head] & SORT_MOVED))
				head++;
			if (head == n) break;
			f = head;
		}
		if (state[f] & SORT_TAKEN) {
			/* Taken: its place is final. */
			*out++ = queued[f];
			if (f == front) {
				front = next[f];
			} else {
				head++;
			}
			continue;
		}
		state[f] |= SORT_TAKEN;
		queued[f]->flags |= 1;
		if (f != front) {
			/* The moved list is empty: the sprite leaves its queued place to head it. */
			state[f] |= SORT_MOVED;
			front = f;
			head++;
		}
		const SortBox ps = box[f];

		/* The moved sprites behind it, in list order. */
		for (uint32 prev = f, k = next[f]; k != SORT_NONE;) {
			uint32 after = next[k];
			if (!(state[k] & SORT_TAKEN) && GoesBefore(box[k], ps)) {
				next[prev] = after;
				next[k] = front;
				front = k;
			} else {
				prev = k;
			}
			k = after;
		}

		/* Then the sprites still in their queued places. */
		const int64 reach_xy = (int64)ps.xmax + ps.ymax;
		for (uint32 b = head / SORT_BLOCK; b < nblocks; b++) {
			if (b % SORT_GROUP == 0 && s.groups[b / SORT_GROUP].Beyond(ps, reach_xy)) {
				b += SORT_GROUP - 1;
				continue;
			}
			if (s.blocks[b].Beyond(ps, reach_xy)) continue;
			const uint32 end = std::min(n, (b + 1) * SORT_BLOCK);
			for (uint32 k = std::max(head, b * SORT_BLOCK); k < end; k++) {
				if (state[k] != 0) continue;
				const SortBox &ps2 = box[k];
				if (ps2.xmin > ps.xmax || ps2.ymin > ps.ymax || !GoesBefore(ps2, ps)) continue;
				state[k] = SORT_MOVED;
				next[k] = front;
				front = k;
			}
		}
	}
	assert(out == list + n);
}

/** Draws the queued labels into an unzoomed copy of the area. */
static void ViewportDrawLabels(const ViewportDrawer *vd)
{
	const int z = vd->dpi.zoom;
	DrawPixelInfo dp = vd->dpi;
	dp.left >>= z;
	dp.top >>= z;
	dp.width >>= z;
	dp.height >>= z;
	dp.zoom = 0;
	_target_dpi = &dp;

	const bool trans = (_display_opt & (1 << DO_TRANS_BUILDINGS)) != 0;
	for (const LabelSprite *ls = vd->first_label; ls != nullptr; ls = ls->next) {
		int x = ls->x >> z;
		int y = ls->y >> z;
		bool small = (ls->width & LABEL_SMALL_FONT) != 0;
		int w = ls->width & ~LABEL_SMALL_FONT;
		uint8 ramp = ls->colour < 16 ? ls->colour : 15;
		if (w != 0) {
			uint flags = trans ? 0x01 : 0;
			if (small) {
				DrawBevelBox(x - 1, y - 2, x - 1 + w - 3, y + 4, ramp, flags);
			} else {
				DrawBevelBox(x - 1, y - 1, x - 1 + w, y + 10, ramp, flags);
			}
		}
		SetDParam(0, ls->params[0]);
		SetDParam(1, ls->params[1]);
		uint16 colour = 16;
		if (trans && w != 0) colour = (uint16)(_colour_ramps[ramp][6] | TC_PALETTE_INDEX);
		DrawText(x, small ? y - 2 : y, ls->string, colour);
	}
}

void ViewportDoDraw(const MapViewport *vp, int left, int top, int right, int bottom)
{
	DrawPixelInfo *old_dpi = _target_dpi;
	ViewportDrawer *old_vd = _viewport_drawer;
	ViewportDrawer vd;
	const int mask = -(1 << vp->zoom);

	vd.dpi.zoom = vp->zoom;
	vd.dpi.width = (right - left) & mask;
	vd.dpi.height = (bottom - top) & mask;
	vd.dpi.left = left & mask;
	vd.dpi.top = top & mask;
	vd.dpi.pitch = old_dpi->pitch;
	int x = ((vd.dpi.left - (vp->virtual_left & mask)) >> vp->zoom) + vp->left;
	int y = ((vd.dpi.top - (vp->virtual_top & mask)) >> vp->zoom) + vp->top;
	vd.dpi.dst_ptr = old_dpi->dst_ptr + (x - old_dpi->left) + (ptrdiff_t)(y - old_dpi->top) * old_dpi->pitch;

	vd.store_pos = _sprite_store;
	vd.store_end = _sprite_store + sizeof(_sprite_store);
	vd.first_label = nullptr;
	vd.last_label = &vd.first_label;
	vd.first_ground = nullptr;
	vd.last_ground = &vd.first_ground;
	vd.last_child = nullptr;
	vd.parent_pos = _parent_list;
	vd.parent_end = _parent_list + PARENT_LIST_SIZE;
	vd.group_mode = 0;
	vd.foundation_x = vd.foundation_y = 0;

	_viewport_drawer = &vd;
	_target_dpi = &vd.dpi;

	if (vd.dpi.width > 0 && vd.dpi.height > 0) {
		ViewportAddLandscape(&vd);
		AddViewportVehicleSprites(&vd.dpi);
		DrawFloatingTexts(&vd);

		if (_play_mode != PM_TITLE) {
			if (_display_opt & (1 << DO_SHOW_TOWN_NAMES)) ViewportAddTownNames(&vd);
			if (_display_opt & (1 << DO_SHOW_STATION_NAMES)) ViewportAddStationNames(&vd);
		}
		if (_display_opt & (1 << DO_SHOW_SIGNS)) ViewportAddSigns(&vd);
		if (_display_opt & (1 << DO_WAYPOINTS)) ViewportAddWaypoints(&vd);

		assert(vd.parent_pos <= &_parent_list[PARENT_LIST_SIZE]);
		*vd.parent_pos = nullptr;

		for (const GroundSprite *gs = vd.first_ground; gs != nullptr; gs = gs->next) {
			DrawImage(gs->image, RemapX(gs->x, gs->y), RemapY(gs->x, gs->y, gs->z));
		}

		SortParentSprites(_parent_list);
		for (ParentSprite **p = _parent_list; *p != nullptr; p++) {
			const ParentSprite *ps = *p;
			DrawImage(ps->image, RemapX(ps->xmin, ps->ymin), RemapY(ps->xmin, ps->ymin, ps->zmin));
			for (const ChildSprite *cs = ps->child; cs != nullptr; cs = cs->next) {
				DrawImage(cs->image, ps->left + cs->x, ps->top + cs->y);
			}
		}

		if (vd.first_label != nullptr) ViewportDrawLabels(&vd);
	}

	_viewport_drawer = old_vd;
	_target_dpi = old_dpi;
}

void DrawViewportArea(const MapViewport *vp, int left, int top, int right, int bottom)
{
	for (;;) {
		int64 area = (int64)(bottom - top) * (right - left);
		if ((area << (2 * vp->zoom)) <= MAX_VIEWPORT_PIECE) break;
		if (bottom - top > right - left) {
			int mid = (top + bottom) / 2;
			DrawViewportArea(vp, left, top, right, mid);
			top = mid;
		} else {
			int mid = (left + right) / 2;
			DrawViewportArea(vp, left, top, mid, bottom);
			left = mid;
		}
	}
	ViewportDoDraw(vp, ((left - vp->left) << vp->zoom) + vp->virtual_left, ((top - vp->top) << vp->zoom) + vp->virtual_top,
		((right - vp->left) << vp->zoom) + vp->virtual_left, ((bottom - vp->top) << vp->zoom) + vp->virtual_top);
}

void PaintWindowViewport(const GuiWindow *w)
{
	DrawPixelInfo *dpi = _target_dpi;
	const MapViewport *vp = w->viewport;
	if (vp == nullptr) return;
	dpi->left += w->left;
	dpi->top += w->top;

	int left = std::max(dpi->left, vp->left);
	int top = std::max(dpi->top, vp->top);
	int right = std::min(dpi->left + dpi->width, vp->left + vp->width);
	int bottom = std::min(dpi->top + dpi->height, vp->top + vp->height);
	if (left < right && top < bottom) DrawViewportArea(vp, left, top, right, bottom);

	dpi->left -= w->left;
	dpi->top -= w->top;
}


/* ---------------------------------------------------------------------------------------------------------------
 * Viewport windows: the pool, coordinates, scroll targets, screen scrolling, dirty marking and clicks.
 * ------------------------------------------------------------------------------------------------------------- */

static constexpr uint16 NO_VEHICLE = 0xFFFF;

void ResetViewportPool()
{
	for (MapViewport &vp : _viewports) vp = MapViewport{};
	_active_viewports = 0;
}

/**
 * All viewports are taken: the lowest viewport window that is not the main view, the news window or the one asking
 * closes and gives its viewport back; a pinned one only when no other is left.
 */
static void FreeViewportForWindow(const GuiWindow *asking)
{
	for (int pass = 0; pass < 2; pass++) {
		for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
			GuiWindow *v = *wz;
			if (v == asking || v->viewport == nullptr || v->busy != 0) continue;
			if (v->window_class == WCLS_MAIN_VIEW || v->window_class == WCLS_NEWS) continue;
			if (pass == 0 && (v->flags & WNDF_PINNED)) continue;
			CloseWindow(v);
			return;
		}
	}
}

/** The vehicle a view follows, or null when that vehicle is no longer in use. */
static const Vehicle *FollowedVehicle(uint16 index)
{
	if (index == NO_VEHICLE || index >= GetVehiclePoolSize()) return nullptr;
	const Vehicle *v = GetVehicle(index);
	return v->type != 0 ? v : nullptr;
}

/** The height of a world point, 0 beyond the map. */
static int PointZ(int x, int y)
{
	if (x < 0 || y < 0 || x >= (int)(MapSizeX() * TILE_SIZE) || y >= (int)(MapSizeY() * TILE_SIZE)) return 0;
	return (int)GetPointZ((uint)x, (uint)y);
}

void AssignWindowViewport(GuiWindow *w, int x, int y, int width, int height, uint32 follow, uint zoom)
{
	if (_active_viewports == (1u << MAX_VIEWPORTS) - 1) FreeViewportForWindow(w);
	uint slot = 0;
	while (slot < MAX_VIEWPORTS && (_active_viewports & (1u << slot))) slot++;
	w->viewport = nullptr;
	if (slot == MAX_VIEWPORTS) return; // every other viewport window is busy: this one shows no map

	_active_viewports |= 1u << slot;
	MapViewport *vp = &_viewports[slot];
	vp->left = w->left + x;
	vp->top = w->top + y;
	vp->width = width;
	vp->height = height;
	vp->zoom = (uint16)zoom;
	vp->virtual_width = width << zoom;
	vp->virtual_height = height << zoom;
	vp->virtual_left = 0;
	vp->virtual_top = 0;

	ViewportWindowData &d = WindowData<ViewportWindowData>(w);
	WorldPoint pt;
	const Vehicle *v = (follow & 0x80000000) ? FollowedVehicle((uint16)follow) : nullptr;
	if (v != nullptr) {
		d.follow_vehicle = v->index;
		pt = ProjectToViewport(vp, v->x_pos, v->y_pos, v->z_level);
	} else {
		TileIndex tile = (follow & 0x80000000) || follow >= MapSize() ? 0 : follow;
		int tx = (int)(TileX(tile) * TILE_SIZE), ty = (int)(TileY(tile) * TILE_SIZE);
		d.follow_vehicle = NO_VEHICLE;
		pt = ProjectToViewport(vp, tx, ty, PointZ(tx, ty));
	}
	d.scroll_x = pt.x;
	d.scroll_y = pt.y;
	w->viewport = vp;
}

void FreeWindowViewport(GuiWindow *w)
{
	MapViewport *vp = w->viewport;
	if (vp == nullptr) return;
	_active_viewports &= ~(1u << (vp - _viewports));
	vp->width = 0;
	w->viewport = nullptr;
}

MapViewport *ViewportUnderPoint(const GuiWindow *w, int x, int y)
{
	MapViewport *vp = w->viewport;
	if (vp != nullptr && x >= vp->left && x < vp->left + vp->width && y >= vp->top && y < vp->top + vp->height) return vp;
	return nullptr;
}

WorldPoint ProjectToViewport(const MapViewport *vp, int x, int y, int z)
{
	return {RemapX(x, y) - vp->virtual_width / 2, RemapY(x, y, z) - vp->virtual_height / 2};
}

bool CentreViewportWindowOn(int x, int y, GuiWindow *w)
{
	if (w->viewport == nullptr) return false;
	WorldPoint pt = ProjectToViewport(w->viewport, x, y, PointZ(x, y));
	ViewportWindowData &d = WindowData<ViewportWindowData>(w);
	d.follow_vehicle = NO_VEHICLE;
	if (d.scroll_x == pt.x && d.scroll_y == pt.y) return false;
	d.scroll_x = pt.x;
	d.scroll_y = pt.y;
	return true;
}

bool CentreMainViewOn(int x, int y)
{
	GuiWindow *w = LookupWindow(WCLS_MAIN_VIEW, 0);
	if (w == nullptr) return false;
	bool moved = CentreViewportWindowOn(x, y, w);
	if (GuiWindow *map = LookupWindow(WCLS_MINIMAP, 0); !moved && map != nullptr) CenterMiniMapOnMainView(map);
	return moved;
}

bool CentreMainViewOnTile(TileIndex tile)
{
	return CentreMainViewOn((int)(TileX(tile) * TILE_SIZE + 8), (int)(TileY(tile) * TILE_SIZE + 8));
}

WorldPoint ScreenToWorldPoint(const MapViewport *vp, int sx, int sy)
{
	if (sx < vp->left || sx >= vp->left + vp->width || sy < vp->top || sy >= vp->top + vp->height) return {-1, -1};

	int a = (vp->virtual_left + ((sx - vp->left) << vp->zoom)) >> 2;
	int b = (vp->virtual_top + ((sy - vp->top) << vp->zoom)) >> 1;
	const int max_x = (int)(MapSizeX() * TILE_SIZE) - 17;
	const int max_y = (int)(MapSizeY() * TILE_SIZE) - 17;
	int x = b <= a ? 0 : std::min(b - a, max_x);
	int y = a + b <= 0 ? 0 : std::min(a + b, max_y);

	/* The point on the ground: step along the view's line of sight until the height under it settles. */
	int h = PointZ(x, y);
	for (int i = 0; i < 4; i++) h = PointZ(x + h / 2, y + h / 2);
	/* Beside a slope at the far edge the step could leave the map; the point stays on it. */
	return {std::min(x + h / 2, max_x + 16), std::min(y + h / 2, max_y + 16)};
}

WorldPoint WorldPointUnderScreenPoint(int wx, int wy, int x, int y)
{
	GuiWindow *w = WindowAtPoint(wx, wy);
	if (w == nullptr) return {-1, -1};
	MapViewport *vp = ViewportUnderPoint(w, wx, wy);
	if (vp == nullptr) return {-1, -1};
	return ScreenToWorldPoint(vp, x, y);
}

WorldPoint GetTileUnderCursor()
{
	return WorldPointUnderScreenPoint(_cursor_state.pos_x, _cursor_state.pos_y, _cursor_state.pos_x, _cursor_state.pos_y);
}

Vehicle *VehicleUnderCursor()
{
	GuiWindow *w = WindowAtPoint(_cursor_state.pos_x, _cursor_state.pos_y);
	if (w == nullptr) return nullptr;
	MapViewport *vp = ViewportUnderPoint(w, _cursor_state.pos_x, _cursor_state.pos_y);
	if (vp == nullptr) return nullptr;
	return FindVehicleAtViewportPoint(vp, _cursor_state.pos_x, _cursor_state.pos_y);
}

WorldPoint ZoomAnchorPoint(const GuiWindow *w, bool in)
{
	const MapViewport *vp = w->viewport;
	if (vp == nullptr) return {-1, -1};
	const int cx = _cursor_state.pos_x, cy = _cursor_state.pos_y;
	int x, y;
	if (in) {
		x = vp->width / 4 + (cx - vp->left) / 2;
		y = vp->height / 4 + (cy - vp->top) / 2;
	} else {
		x = vp->width + vp->left - cx;
		y = vp->height + vp->top - cy;
	}
	return WorldPointUnderScreenPoint(cx, cy, x + vp->left, y + vp->top);
}

void UpdateViewportScroll(GuiWindow *w)
{
	MapViewport *vp = w->viewport;
	if (vp == nullptr) return;
	ViewportWindowData &d = WindowData<ViewportWindowData>(w);

	if (d.follow_vehicle != NO_VEHICLE) {
		const Vehicle *v = FollowedVehicle(d.follow_vehicle);
		if (v != nullptr) {
			WorldPoint pt = ProjectToViewport(vp, v->x_pos, v->y_pos, v->z_level);
			SetViewportPosition(w, pt.x, pt.y);
			return;
		}
		/* The vehicle is gone: the view stays where it is. */
		d.follow_vehicle = NO_VEHICLE;
		d.scroll_x = vp->virtual_left;
		d.scroll_y = vp->virtual_top;
	}

	/* Hold the target's centre over the map: in world coordinates a = 4x, b = 4y. */
	const int cx = d.scroll_x + vp->virtual_width / 2;
	const int cy = d.scroll_y + vp->virtual_height / 2;
	const int a = std::clamp(2 * cy - cx, 0, (int)MapMaxX() * 64);
	const int b = std::clamp(2 * cy + cx, 0, (int)MapMaxY() * 64);
	d.scroll_x = (b - a) / 2 - vp->virtual_width / 2;
	d.scroll_y = (a + b) / 4 - vp->virtual_height / 2;
	SetViewportPosition(w, d.scroll_x, d.scroll_y);
}

/* The move in progress, in screen pixels, while ScrollOrRedrawScreenArea splits the view around the windows above. */
static int _vp_move_dx, _vp_move_dy;

/** Scrolls the part of the screen rectangle that no window from wz upwards covers; redraws what scrolled in. */
static void ScrollOrRedrawScreenArea(GuiWindow *const *wz, int left, int top, int width, int height)
{
	for (; wz != _last_z_window; wz++) {
		const GuiWindow *w = *wz;
		if (!(left + width > w->left && w->left + w->width > left && top + height > w->top && w->top + w->height > top)) continue;

		if (left < w->left) {
			ScrollOrRedrawScreenArea(wz, left, top, w->left - left, height);
			ScrollOrRedrawScreenArea(wz, w->left, top, left + width - w->left, height);
		} else if (left + width > w->left + w->width) {
			int split = w->left + w->width;
			ScrollOrRedrawScreenArea(wz, left, top, split - left, height);
			ScrollOrRedrawScreenArea(wz, split, top, left + width - split, height);
		} else if (top < w->top) {
			ScrollOrRedrawScreenArea(wz, left, top, width, w->top - top);
			ScrollOrRedrawScreenArea(wz, left, w->top, width, top + height - w->top);
		} else if (top + height > w->top + w->height) {
			int split = w->top + w->height;
			ScrollOrRedrawScreenArea(wz, left, top, width, split - top);
			ScrollOrRedrawScreenArea(wz, left, split, width, top + height - split);
		}
		/* What remains lies under the window: it is not ours to touch. */
		return;
	}

	const int dx = _vp_move_dx, dy = _vp_move_dy;
	if (std::abs(dx) >= width || std::abs(dy) >= height) {
		RedrawScreenRect(left, top, left + width, top + height);
		return;
	}
	GfxScroll(left, top, width, height, dx, dy);
	if (dx > 0) {
		RedrawScreenRect(left, top, left + dx, top + height);
		left += dx;
		width -= dx;
	} else if (dx < 0) {
		RedrawScreenRect(left + width + dx, top, left + width, top + height);
		width += dx;
	}
	if (dy > 0) {
		RedrawScreenRect(left, top, left + width, top + dy);
	} else if (dy < 0) {
		RedrawScreenRect(left, top + height + dy, left + width, top + height);
	}
}

void SetViewportPosition(GuiWindow *w, int x, int y)
{
	MapViewport *vp = w->viewport;
	const int dx = (vp->virtual_left >> vp->zoom) - (x >> vp->zoom);
	const int dy = (vp->virtual_top >> vp->zoom) - (y >> vp->zoom);
	vp->virtual_left = x;
	vp->virtual_top = y;
	if (dx == 0 && dy == 0) return;

	const int left = std::max(vp->left, 0);
	const int top = std::max(vp->top, 0);
	const int right = std::min(vp->left + vp->width, (int)_screen.width);
	const int bottom = std::min(vp->top + vp->height, (int)_screen.height);
	if (left >= right || top >= bottom) return;

	_vp_move_dx = dx;
	_vp_move_dy = dy;
	ScrollOrRedrawScreenArea(FindWindowZPosition(w) + 1, left, top, right - left, bottom - top);
}

void MarkAllViewportsDirty(int left, int top, int right, int bottom)
{
	for (const MapViewport &vp : _viewports) {
		if (vp.width == 0) continue;
		if (right <= vp.virtual_left || bottom <= vp.virtual_top) continue;
		if (left - vp.virtual_left >= vp.virtual_width || top - vp.virtual_top >= vp.virtual_height) continue;
		SetDirtyBlocks(vp.left + (std::max(0, left - vp.virtual_left) >> vp.zoom), vp.top + (std::max(0, top - vp.virtual_top) >> vp.zoom),
			vp.left + ((right - vp.virtual_left) >> vp.zoom), vp.top + ((bottom - vp.virtual_top) >> vp.zoom));
	}
}

void MarkWorldPointDirty(int x, int y)
{
	int z = 0;
	if (x >= 0 && y >= 0 && (uint)x / TILE_SIZE < MapSizeX() && (uint)y / TILE_SIZE < MapSizeY()) {
		uint h;
		GetTileSlope(TileVirtXY((uint)x, (uint)y), &h);
		z = (int)h;
	}
	MarkAllViewportsDirty(RemapX(x, y) - 31, RemapY(x, y, z) - 122, RemapX(x, y) + 36, RemapY(x, y, z) + 32);
}

void MarkTileIndexDirty(TileIndex tile)
{
	MarkWorldPointDirty((int)(TileX(tile) * TILE_SIZE), (int)(TileY(tile) * TILE_SIZE));
}

void UpdateZoomButtons(GuiWindow *w, const MapViewport *vp, uint zoom_in, uint zoom_out)
{
	SetWidgetDisabled(w, zoom_in, vp->zoom == 0);
	MarkWidgetDirty(w, zoom_in);
	SetWidgetDisabled(w, zoom_out, vp->zoom == 2);
	MarkWidgetDirty(w, zoom_out);
}

/** Whether a click at (u, v) inside the viewport hits the label. */
static bool IsLabelHit(const MapViewport *vp, int u, int v, const ViewportSign &sign)
{
	int x, y, w;
	switch (vp->zoom) {
		case 0:
			x = vp->virtual_left + u;
			y = vp->virtual_top + v;
			w = sign.width_normal;
			break;
		case 1:
			x = vp->virtual_left + 2 * u + 2;
			y = vp->virtual_top + 2 * v + 2;
			w = 2 * sign.width_normal;
			break;
		default:
			x = vp->virtual_left + 4 * u + 12;
			y = vp->virtual_top + 4 * v + 12;
			w = 4 * sign.width_small;
			break;
	}
	const int h = vp->zoom == 0 ? 12 : 24;
	return x >= sign.left && x < sign.left + w && y >= sign.top && y < sign.top + h;
}

/** The name labels a click may hit; the first hit acts. */
static bool ClickOnLabel(const MapViewport *vp, int u, int v)
{
	if (_display_opt & (1 << DO_SHOW_TOWN_NAMES)) {
		for (uint i = 0; i < GetTownPoolSize(); i++) {
			const Town *t = GetTown(i);
			if (t != nullptr && IsValidTown(t) && IsLabelHit(vp, u, v, t->label)) {
				OpenTownWindow(t->index);
				return true;
			}
		}
	}
	if (_display_opt & (1 << DO_SHOW_STATION_NAMES)) {
		for (uint i = 0; i < GetStationPoolSize(); i++) {
			const Station *st = GetStation(i);
			if (st != nullptr && IsValidStation(st) && IsLabelHit(vp, u, v, st->label)) {
				OpenStationWindow(st->index);
				return true;
			}
		}
	}
	if (_display_opt & (1 << DO_SHOW_SIGNS)) {
		for (uint i = 0; i < GetSignPoolSize(); i++) {
			Sign *si = GetSign(i);
			if (IsValidSign(si) && IsLabelHit(vp, u, v, si->label)) {
				AskSignName(si);
				return true;
			}
		}
	}
	if (_display_opt & (1 << DO_WAYPOINTS)) {
		for (uint i = 0; i < GetWaypointPoolSize(); i++) {
			Waypoint *wp = GetWaypoint(i);
			if (wp != nullptr && IsValidWaypoint(wp) && IsLabelHit(vp, u, v, wp->label)) {
				AskWaypointName(wp);
				return true;
			}
		}
	}
	return false;
}

static void OnTrainClicked(const Vehicle *v) { OpenTrainWindow(v); }
static void OnRoadVehClicked(const Vehicle *v) { OpenRoadVehWindow(v); }
static void OnShipClicked(const Vehicle *v) { OpenShipWindow(v); }
static void OnAircraftClicked(const Vehicle *v) { OpenAircraftWindow(v); }
static void IgnoreVehicleClick(const Vehicle *) {}

/** What a click on a vehicle does, by vehicle type from VEH_Train on. */
static void (*const _vehicle_click_procs[])(const Vehicle *v) = {
	OnTrainClicked, OnRoadVehClicked, OnShipClicked, OnAircraftClicked, IgnoreVehicleClick, IgnoreVehicleClick,
};

void HandleViewportClick(const MapViewport *vp, int x, int y)
{
	if (ClickOnLabel(vp, x - vp->left, y - vp->top)) return;

	WorldPoint pt = ScreenToWorldPoint(vp, x, y);
	if (pt.x != -1) HandleTileClick(TileVirtXY((uint)pt.x, (uint)pt.y));

	const Vehicle *v = FindVehicleAtViewportPoint(vp, x, y);
	if (v != nullptr && v->type >= VEH_Train && v->type - VEH_Train < (int)std::size(_vehicle_click_procs)) {
		_vehicle_click_procs[v->type - VEH_Train](v);
	}
}

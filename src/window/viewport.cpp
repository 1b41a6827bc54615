/** @file viewport.cpp Viewport drawing: the sprite queue, the landscape walk, labels and the painter's sort. */
#include "window/viewport.h"

#include "core/game_frame.h"
#include "core/map.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/town.h"
#include "gfx/spritecache.h"
#include "gfx/text.h"
#include "table/strings.h"
#include "vehicle/vehicle.h"
#include "window/main_gui.h"
#include "window/texteff.h"
#include "window/widget.h"
#include "window/window.h"
#include "world/signs.h"
#include "world/station.h"
#include "world/waypoint.h"

#include <algorithm>
#include <cstring>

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
			AddNameLabel(vd, t->sign, str, str, t->index, t->population, false, 0);
		} else if (LabelMeetsArea(a, t->sign, 4 * t->sign.width_small, 24, 4, 5)) {
			QueueViewportLabel(vd, STR_2003_TOWN_LABEL_AT_FAR, t->sign.left + 5, t->sign.top + 1, t->index, 0, 0, 0);
			QueueViewportLabel(vd, STR_2004_TOWN_LABEL_AT_FAR, t->sign.left + 1, t->sign.top - 3, t->index, 0, 0, 0);
		}
	}
}

static void ViewportAddStationNames(ViewportDrawer *vd)
{
	for (uint i = 0; i < GetStationPoolSize(); i++) {
		const Station *st = GetStation(i);
		if (st == nullptr || !IsValidStation(st)) continue;
		uint8 colour = (IsValidPlayer(st->owner) && st->facilities != 0) ? _company_colours[st->owner] : 14;
		AddNameLabel(vd, st->sign, STR_3037_STATION_LABEL, STR_3038_STATION_LABEL_AT_FAR, st->index, st->facilities, true, colour);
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
		AddNameLabel(vd, wp->sign, 0x43A, 0x43B, wp->index, 0, true, wp->deleted != 0 ? 14 : 11);
	}
}

void SortParentSprites(ParentSprite **psd)
{
	while (*psd != nullptr) {
		ParentSprite *ps = *psd;
		if (ps->flags & 1) {
			psd++;
			continue;
		}
		ps->flags |= 1;
		for (ParentSprite **psd2 = psd + 1; *psd2 != nullptr; psd2++) {
			ParentSprite *ps2 = *psd2;
			if (ps2->flags & 1) continue;

			if (ps->xmax > ps2->xmin && ps->xmin < ps2->xmax && ps->ymax > ps2->ymin && ps->ymin < ps2->ymax &&
					ps->zmax > ps2->zmin && ps->zmin < ps2->zmax) {
				/* Boxes that overlap in all three axes: the one nearer the back by the sum of its bounds first. */
				int p = ps->xmin + ps->xmax + ps->ymin + ps->ymax + ps->zmin + ps->zmax;
				int q = ps2->xmin + ps2->xmax + ps2->ymin + ps2->ymax + ps2->zmin + ps2->zmax;
				if (q >= p) continue;
			} else {
				if (ps->xmax < ps2->xmin || ps->ymax < ps2->ymin || ps->zmax < ps2->zmin) continue;
				if (!(ps2->xmax <= ps->xmin || ps2->ymax <= ps->ymin || ps2->zmax <= ps->zmin)) continue;
			}

			/* ps2 goes before ps: move it to ps's place, shifting the ones between on. */
			for (ParentSprite **psd3 = psd2; psd3 > psd; psd3--) *psd3 = psd3[-1];
			*psd = ps2;
		}
	}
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

// Stand-in: the viewport windows mark the tile's area dirty in every viewport.
void MarkTileIndexDirty(uint32) {}
// Stand-in: the viewport windows mark a virtual rectangle dirty in every viewport that shows it.
void MarkAllViewportsDirty(int, int, int, int) {}
// Stand-in: tile placement starts and stops a placement mode for a window.
void BeginPlacement(uint32, uint8, uint8, uint32) {}
// Stand-in: tile placement draws the selection highlight on the tile just drawn; nothing is selected yet.
void DrawTileSelection(const TileContext *) {}

/* Stand-ins for the viewport windows and tile selection, which the window core calls. */
// Stand-in: frees every viewport slot.
void ResetViewportPool()
{
	for (MapViewport &vp : _viewports) vp = MapViewport{};
	_active_viewports = 0;
}
// Stand-in: returns the window's viewport to the pool.
void FreeWindowViewport(GuiWindow *w)
{
	w->viewport = nullptr;
}
// Stand-in: no window has a viewport yet.
MapViewport *ViewportUnderPoint(const GuiWindow *, int, int) { return nullptr; }
// Stand-in: views do not scroll yet.
void UpdateViewportScroll(GuiWindow *) {}
// Stand-in: clicks on a view do nothing yet.
void HandleViewportClick(const MapViewport *, int, int) {}
// Stand-in: no world point is under the cursor yet.
WorldPoint GetTileUnderCursor() { return {-1, -1}; }
// Stand-in: nothing is selected yet.
void UpdateTileSelection() {}
// Stand-in: no selection is ever dragged yet.
bool HandleSelectionDrag() { return true; }
// Stand-in: no placement is ever active yet.
void HandlePlacementClick() {}

/** @file draw_calls.cpp Recording what one tile queues for drawing. */
#include "support/draw_calls.h"

#include "core/map.h"

#include <cstdio>

namespace corvane_test {

QueuedTileSprites QueueTileSprites(TileIndex tile, DrawTileProc *draw)
{
	// Static because the returned pointers lead into this memory after the local drawer is gone.
	// The next call reuses it from the start, so two recordings cannot be compared through their
	// pointers.
	alignas(8) static uint8 store[64 * 1024];
	static ParentSprite *parents[256];
	ViewportDrawer vd{};
	vd.dpi.left = -100000;
	vd.dpi.top = -100000;
	vd.dpi.width = 200000;
	vd.dpi.height = 200000;
	vd.store_pos = store;
	vd.store_end = store + sizeof(store);
	vd.first_ground = nullptr;
	// The tail points at the link to fill next, which for an empty list is the head itself.
	vd.last_ground = &vd.first_ground;
	vd.first_label = nullptr;
	vd.last_label = &vd.first_label;
	vd.parent_pos = parents;
	vd.parent_end = parents + 255;

	uint z;
	uint slope = GetTileSlope(tile, &z);
	TileContext ti{(int)(TileX(tile) * TILE_SIZE), (int)(TileY(tile) * TILE_SIZE), slope, tile, z};
	// The drawer is a global that the tile handlers write through, so the previous one is put back
	// once the tile is drawn.
	ViewportDrawer *saved = _viewport_drawer;
	_viewport_drawer = &vd;
	_draw_tile_context = &ti;
	// Both flags are cleared so that nothing left from an earlier tile affects this one.
	_tile_has_ground_sprite = false;
	_offset_ground_sprites = false;
	(draw != nullptr ? draw : _tile_type_handlers[GetTileType(tile)]->draw_tile)(&ti);
	_viewport_drawer = saved;

	QueuedTileSprites q{ti.x, ti.y, {}, {}};
	for (const GroundSprite *g = vd.first_ground; g != nullptr; g = g->next)
		q.ground.push_back(g);
	// Drawing moves parent_pos forward, so it marks the end of the filled slots.
	for (ParentSprite **p = parents; p < vd.parent_pos; p++)
		q.parents.push_back(*p);
	return q;
}

std::vector<std::string> TileDrawCalls(TileIndex tile, DrawTileProc *draw)
{
	const QueuedTileSprites q = QueueTileSprites(tile, draw);
	std::vector<std::string> out;
	char buf[96];
	for (const GroundSprite *g : q.ground) {
		snprintf(buf, sizeof(buf), "G %X %d,%d,%u", g->image, g->x - q.x0, g->y - q.y0, g->z);
		out.push_back(buf);
	}
	for (const ParentSprite *ps : q.parents) {
		// The upper bounds are inclusive, hence the + 1: xmin 0 and xmax 15 give a size of 16.
		snprintf(buf, sizeof(buf), "P %X %d,%d,%u %d,%d,%d", ps->image, ps->xmin - q.x0, ps->ymin - q.y0, ps->zmin, ps->xmax - ps->xmin + 1,
		         ps->ymax - ps->ymin + 1, ps->zmax - ps->zmin + 1);
		out.push_back(buf);
		// Children come directly after their parent, so the order of the lines shows what each one
		// hangs on.
		for (const ChildSprite *c = ps->child; c != nullptr; c = c->next) {
			snprintf(buf, sizeof(buf), "C %X", c->image);
			out.push_back(buf);
		}
	}
	return out;
}

std::string SortableCall(const QueuedTileSprites &q, const ParentSprite *ps)
{
	char buf[96];
	snprintf(buf, sizeof(buf), "P %u %d,%d,%u %d,%d,%d", ps->image, ps->xmin - q.x0, ps->ymin - q.y0, ps->zmin, ps->xmax - ps->xmin + 1,
	         ps->ymax - ps->ymin + 1, ps->zmax - ps->zmin + 1);
	return buf;
}

} // namespace corvane_test

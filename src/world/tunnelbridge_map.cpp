/** @file tunnelbridge_map.cpp The queries that find the far ends of bridges and tunnels. */
#include "world/tunnelbridge_map.h"
#include "pathfind/follow_track.h"

/** One step over the edge d; TILE_NONE when it would leave the map (or enter its void border). */
static TileIndex StepTile(TileIndex tile, DiagDirection d)
{
	TileIndexDiffC step = _tileoffs_by_diagdir[d];
	return TileAddChecked(tile, step.x, step.y);
}

TileIndex FindOppositeBridgeRamp(TileIndex ramp)
{
	DiagDirection d = GetBridgeRampDirection(ramp);
	TileIndex tile = ramp;
	for (;;) {
		tile = StepTile(tile, d);
		if (tile == TILE_NONE || !IsBridgeTile(tile)) return TILE_NONE;
		if (!IsBridgeMiddle(tile)) return tile;
	}
}

TileIndex GetBridgeEnd(TileIndex middle, DiagDirection d)
{
	assert(d < DIAGDIR_END);
	assert(DiagDirToAxis(d) == GetBridgeAxis(middle));
	TileIndex tile = middle;
	for (;;) {
		tile = StepTile(tile, d);
		if (tile == TILE_NONE || !IsBridgeTile(tile)) return TILE_NONE;
		if (!IsBridgeMiddle(tile)) return tile;
	}
}

TileIndex FindBridgeSouthRamp(TileIndex middle)
{
	return GetBridgeEnd(middle, GetBridgeAxis(middle) == AXIS_ALONG_X ? DIAGDIR_SOUTHWEST : DIAGDIR_SOUTHEAST);
}

uint GetBridgeRampHeight(TileIndex ramp)
{
	uint z;
	uint slope = GetTileSlope(ramp, &z);
	z += TILE_HEIGHT;
	uint f = SelectBridgeRampFoundation(slope, GetBridgeAxisOfTile(ramp));
	if (f >= 1 && f <= 14) z += TILE_HEIGHT;
	if (slope & SLOPE_STEEP) z += TILE_HEIGHT;
	return z;
}

uint GetBridgeDeckHeight(TileIndex middle)
{
	TileIndex ramp = FindBridgeSouthRamp(middle);
	/* A middle without its ramp (a malformed map) has no deck to speak of: use the middle's own height. */
	if (ramp == TILE_NONE) return GetTileBaseZ(middle) + TILE_HEIGHT;
	return GetBridgeRampHeight(ramp);
}

uint CountBridgeMiddleTiles(TileIndex a, TileIndex b)
{
	int dx = (int)TileX(b) - (int)TileX(a);
	int dy = (int)TileY(b) - (int)TileY(a);
	int n = dx + dy;
	if (n < 0) n = -n;
	return n == 0 ? 0 : (uint)(n - 1);
}

TileIndex FindOppositeTunnelEnd(TileIndex entrance)
{
	/* One walk for the far end, shared with the pathfinders' tunnel measurement. */
	return MeasureTunnelLength(entrance, GetTunnelDirection(entrance)).tile;
}

bool TunnelRunsUnderDir(TileIndex tile, uint z, DiagDirection d)
{
	DiagDirection back = ReverseDiagDir(d);
	for (;;) {
		tile = StepTile(tile, back);
		if (tile == TILE_NONE) return false;
		uint h = GetTileBaseZ(tile);
		if (h <= z) return h == z && IsTunnelTile(tile) && GetTunnelDirection(tile) == d;
	}
}

bool TunnelRunsUnder(TileIndex tile, uint z)
{
	for (DiagDirection d = 0; d < DIAGDIR_END; d++) {
		if (TunnelRunsUnderDir(tile, z, d)) return true;
	}
	return false;
}

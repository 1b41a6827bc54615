/** @file bridge.cpp Bridge types: availability, length cost and the pieces of a bridge's middle. */
#include "world/bridge.h"

#include "core/date.h"
#include "core/settings.h"
#include "world/bridge_table.h"
#include "world/tunnelbridge_map.h"

BridgeSpec _bridge_specs[NUM_BRIDGES] = {
    _orig_bridge[0], _orig_bridge[1], _orig_bridge[2], _orig_bridge[3],  _orig_bridge[4],  _orig_bridge[5],  _orig_bridge[6],
    _orig_bridge[7], _orig_bridge[8], _orig_bridge[9], _orig_bridge[10], _orig_bridge[11], _orig_bridge[12],
};

void ResetBridges()
{
	/* Sprite tables an extension supplied belong to the extension loader, which frees them with its files. */
	for (uint i = 0; i < NUM_BRIDGES; i++)
		_bridge_specs[i] = _orig_bridge[i];
}

bool CanBuildBridgeType(uint type, uint length)
{
	if (type >= NUM_BRIDGES) return false;
	const BridgeSpec &b = _bridge_specs[type];
	if (b.intro_year > _this_year) return false;
	uint max = b.max_length;
	if (max > 15 && _patch_settings.longbridges) max = 100;
	return b.min_length <= length && length <= max;
}

uint ScaleBridgeLengthCost(uint n)
{
	if (n < 2) return n;
	/* Each further stretch of k tiles costs k per tile: long bridges grow dearer than their length. */
	uint x = n - 2;
	uint r = 2;
	for (uint k = 0;; k++) {
		if (x <= k) return r + x * k;
		r += k * k;
		x -= k;
	}
}

uint GetBridgeMiddlePiece(uint i, uint n)
{
	assert(i < n);
	if (i == 0) return 0;
	if (i == n - 1) return 1;
	uint centre = (n & 1) ? (n - 1) / 2 : n;
	if ((n & 1) && i == centre) return 5 - (i & 1);
	return 2 + ((i & 1) ^ 1 ^ (i > centre ? 1 : 0));
}

uint GetBridgeMaxSpeed(uint bridge_type)
{
	if (bridge_type >= NUM_BRIDGES) return BRIDGE_NO_SPEED_LIMIT;
	return _bridge_specs[bridge_type].speed;
}

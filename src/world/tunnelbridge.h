/** @file tunnelbridge.h Tunnels and bridges: the far end of the last tunnel search, and the vehicle probe along a tunnel. */
#ifndef WORLD_TUNNELBRIDGE_H
#define WORLD_TUNNELBRIDGE_H

#include "core/map.h"

struct Vehicle;

/** The far end found by the last tunnel build or removal; 0 before a search. The toolbar marks it after a failed build. */
extern TileIndex _build_tunnel_endtile;
/** The height of the vehicle whose position is being resolved; the movement code sets it around its height queries. */
extern uint8 _probe_vehicle_z;

/** The tunnel's far end, with the steps to it in *length; TILE_NONE when a vehicle is inside (the reason is pending) or
 * the tunnel has no far end on the map. */
TileIndex ProbeTunnelForVehicles(TileIndex entrance, uint *length);
/** The tile of a vehicle that stands inside a tunnel. */
TileIndex LocateVehicleInTunnel(const Vehicle *v);

/** Why a loaded tunnel or bridge tile cannot be played (its kinds index tables, its walks need both ends), or null. */
const char *CheckLoadedTunnelBridgeTile(TileIndex t);

#endif /* WORLD_TUNNELBRIDGE_H */

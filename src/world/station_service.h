/** @file station_service.h What stations do for the economy: catchment, acceptance, ratings and the cargo producers hand them. */
#ifndef WORLD_STATION_SERVICE_H
#define WORLD_STATION_SERVICE_H

#include "core/map.h"

struct Station;

/** Acceptance values are eighths; a station accepts a cargo from 8 on and stores at most this. */
static constexpr uint MAX_STATION_ACCEPTANCE = 15;
/** A station holds at most this much of one cargo. */
static constexpr uint MAX_STATION_WAITING = 4095;
/** Game ticks between two rating updates of one station. */
static constexpr uint STATION_RATING_TICKS = 185;
/** Empty visits of the periodic work after which a station without parts goes. */
static constexpr uint STATION_EMPTY_VISITS = 8;

/** How far around its parts a station gathers and delivers (the largest of its parts' radii). */
uint StationCatchmentRadius(const Station *st);

/**
 * Sums the acceptance (eighths per cargo) of every non-station tile of the w x h rectangle at the tile grown by
 * radius on each side, cut to the map.
 */
void GetAcceptanceAroundTiles(uint16 counters[12], TileIndex tile, int w, int h, int radius);
/** Counts the producers of each cargo around (not inside) the w x h rectangle grown by radius, cut to the map. */
void GetProductionAroundTiles(uint16 counters[12], TileIndex tile, int w, int h, int radius);

/** Recomputes which cargo the station accepts; with news the interactive company hears of changes. */
void RefreshStationAcceptance(Station *st, bool with_news);
/** The station's periodic work: one acceptance refresh per tick in turn, and each station rated every 185 ticks. */
void RunStationsTick();
/** The monthly hook of the date step; stations have nothing to do monthly. */
void StationsOnNewMonth();
/** Updates the cargo ratings of one station and lets the waiting cargo decay under a poor rating. */
void UpdateStationRating(Station *st);

/**
 * Hands cargo produced by a w x h producer at the tile to the (at most two best-rated) stations around it.
 * @return the amount the stations took (counted even when a full station could not hold it).
 */
uint MoveGoodsToStation(TileIndex tile, uint w, uint h, uint cargo, uint amount);
/** Changes every cargo rating of the owner's stations within Manhattan distance radius of the tile by amount. */
void AdjustStationRatingsNear(TileIndex tile, Owner owner, int amount, uint radius);

/** Station tiles accept nothing for other stations. */
void GetTileAcceptance_Station(TileIndex tile, uint16 *acceptance);

#endif /* WORLD_STATION_SERVICE_H */

/** @file signal.h Signals: the signal commands and the update of signal blocks. */
#ifndef WORLD_SIGNAL_H
#define WORLD_SIGNAL_H

#include "core/command.h"
#include "world/track.h"

#include <vector>

/** The working record of one walk over a signal block. */
struct SignalBlockData {
	int count;           ///< boundary signals recorded, at most 256
	bool occupied;       ///< a train stands in the block
	bool entry_seen;     ///< a pre-signal entry or combo signal was recorded
	int exits;           ///< pre-signal exit and combo signals leading out of the block
	int exits_green;     ///< those of them that show green
	uint8 trackdir[256]; ///< the recorded boundary signals: the trackdir by which the walk reached each
	TileIndex tile[256];
	/** Every tile the walk entered, with the trackdir it entered by: where a train makes the block occupied. */
	std::vector<std::pair<TileIndex, Trackdir>> visited;
};

static constexpr uint SIGNAL_BLOCK_MAX_SIGNALS = 256;
static constexpr uint SIGNAL_FOLLOW_UP_MAX = 32;

/** Recomputes the blocks on both ends of a piece; whether the second one would stop an entering train. */
bool UpdateSignalsBothWays(TileIndex tile, Track track);
/** Recomputes the block that starts at the tile's edge d, and the blocks its exit signals lead to. */
bool RecomputeSignalSegment(TileIndex tile, DiagDirection d);
/** Whether a train part stands on the tile on one of the trackdirs (0x40 in the bits: inside a tunnel or on a bridge). */
bool FindTrainOnTileTracks(TileIndex tile, TrackdirBits bits);

CommandProc CmdPlaceSignal;
CommandProc CmdClearSignal;
CommandProc CmdPlaceSignalLine;
CommandProc CmdClearSignalLine;

#endif /* WORLD_SIGNAL_H */

/** @file track.h Directions, axes, track pieces and trackdirs: the vocabulary rail, roads, water and vehicles share. */
#ifndef WORLD_TRACK_H
#define WORLD_TRACK_H

#include "core/map.h"

/** A tile edge and the step across it. */
using DiagDirection = uint8;
static constexpr DiagDirection DIAGDIR_NORTHEAST = 0; ///< x - 1
static constexpr DiagDirection DIAGDIR_SOUTHEAST = 1; ///< y + 1
static constexpr DiagDirection DIAGDIR_SOUTHWEST = 2; ///< x + 1
static constexpr DiagDirection DIAGDIR_NORTHWEST = 3; ///< y - 1
static constexpr DiagDirection DIAGDIR_END = 4;
static constexpr DiagDirection INVALID_DIAGDIR = 0xFF;

using Axis = uint8;
static constexpr Axis AXIS_ALONG_X = 0;
static constexpr Axis AXIS_ALONG_Y = 1;

/** The eight headings of a vehicle, clockwise from north. */
using Direction8 = uint8;
static constexpr Direction8 DIR_N = 0;
static constexpr Direction8 DIR_NE = 1;
static constexpr Direction8 DIR_E = 2;
static constexpr Direction8 DIR_SE = 3;
static constexpr Direction8 DIR_S = 4;
static constexpr Direction8 DIR_SW = 5;
static constexpr Direction8 DIR_W = 6;
static constexpr Direction8 DIR_NW = 7;
static constexpr Direction8 DIR_END = 8;

/** What moves on a tile: asked of the track status procedures. */
using TransportType = uint8;
static constexpr TransportType TRANSPORT_RAIL = 0;
static constexpr TransportType TRANSPORT_ROAD = 1;
static constexpr TransportType TRANSPORT_WATER = 2;

/** A track piece; corner pieces are named by the compass corner of the tile they lie in. */
using Track = uint8;
static constexpr Track TRACK_ALONG_X = 0;  ///< NE to SW
static constexpr Track TRACK_ALONG_Y = 1;  ///< NW to SE
static constexpr Track TRACK_CORNER_N = 2; ///< NW to NE
static constexpr Track TRACK_CORNER_S = 3; ///< SW to SE
static constexpr Track TRACK_CORNER_W = 4; ///< NW to SW
static constexpr Track TRACK_CORNER_E = 5; ///< NE to SE
static constexpr Track TRACK_END = 6;
static constexpr Track INVALID_TRACK = 0xFF;

/** Bit n set: track piece n present. */
using TrackBits = uint8;
static constexpr TrackBits TRACK_BIT_NONE = 0x00;
static constexpr TrackBits TRACK_BIT_X = 0x01;
static constexpr TrackBits TRACK_BIT_Y = 0x02;
static constexpr TrackBits TRACK_BIT_N = 0x04;
static constexpr TrackBits TRACK_BIT_S = 0x08;
static constexpr TrackBits TRACK_BIT_W = 0x10;
static constexpr TrackBits TRACK_BIT_E = 0x20;
static constexpr TrackBits TRACK_BIT_CROSS = 0x03; ///< X and Y crossing
static constexpr TrackBits TRACK_BIT_HORZ = 0x0C;  ///< the N and S pair
static constexpr TrackBits TRACK_BIT_VERT = 0x30;  ///< the W and E pair
static constexpr TrackBits TRACK_BIT_ALL = 0x3F;

/** A track piece with a sense of travel: 0-5 one way, 8-13 the other way. */
using Trackdir = uint8;
static constexpr Trackdir TRACKDIR_ALONG_X_TO_NE = 0;
static constexpr Trackdir TRACKDIR_ALONG_Y_TO_SE = 1;
static constexpr Trackdir TRACKDIR_CORNER_N_TO_E = 2;
static constexpr Trackdir TRACKDIR_CORNER_S_TO_E = 3;
static constexpr Trackdir TRACKDIR_CORNER_W_TO_S = 4;
static constexpr Trackdir TRACKDIR_CORNER_E_TO_S = 5;
static constexpr Trackdir TRACKDIR_ALONG_X_TO_SW = 8;
static constexpr Trackdir TRACKDIR_ALONG_Y_TO_NW = 9;
static constexpr Trackdir TRACKDIR_CORNER_N_TO_W = 10;
static constexpr Trackdir TRACKDIR_CORNER_S_TO_W = 11;
static constexpr Trackdir TRACKDIR_CORNER_W_TO_N = 12;
static constexpr Trackdir TRACKDIR_CORNER_E_TO_N = 13;
static constexpr Trackdir TRACKDIR_END = 16;
static constexpr Trackdir INVALID_TRACKDIR = 0xFF;

/** Bit n set: trackdir n. */
using TrackdirBits = uint16;
static constexpr TrackdirBits TRACKDIR_BIT_NONE = 0;
static constexpr TrackdirBits TRACKDIR_BIT_MASK = 0x3F3F;

/** Signal bits (the four signal positions of a rail tile, bits 4-7 of m3 and m2). */
static constexpr uint8 SIGBIT_LOWER_A = 0x10;
static constexpr uint8 SIGBIT_LOWER_B = 0x20;
static constexpr uint8 SIGBIT_UPPER_B = 0x40;
static constexpr uint8 SIGBIT_UPPER_A = 0x80;

#include "world/track_table.h"

inline DiagDirection ReverseDiagDir(DiagDirection d)
{
	return (DiagDirection)(d ^ 2);
}
inline Axis DiagDirToAxis(DiagDirection d)
{
	return (Axis)(d & 1);
}
inline Direction8 DiagDirToDir(DiagDirection d)
{
	return (Direction8)(2 * d + 1);
}
/** The edge a diagonal heading crosses. */
inline DiagDirection DirToDiagDir(Direction8 dir)
{
	return (DiagDirection)(dir >> 1);
}
inline Direction8 ReverseDir(Direction8 dir)
{
	return (Direction8)(dir ^ 4);
}
inline bool IsDiagonalDirection(Direction8 dir)
{
	return (dir & 1) != 0;
}

inline bool IsValidTrack(uint track)
{
	return track <= 5;
}
inline bool IsValidTrackdir(uint trackdir)
{
	return trackdir < 16 && ((TRACKDIR_BIT_MASK >> trackdir) & 1) != 0;
}
inline bool IsValidDiagDirection(uint d)
{
	return d < DIAGDIR_END;
}
inline TrackBits TrackToTrackBits(Track t)
{
	return (TrackBits)(1 << t);
}
inline TrackdirBits TrackdirToTrackdirBits(Trackdir td)
{
	return (TrackdirBits)(1 << td);
}
inline Track TrackdirToTrack(Trackdir td)
{
	return (Track)(td & 7);
}
inline Trackdir ReverseTrackdir(Trackdir td)
{
	return (Trackdir)(td ^ 8);
}
/** The trackdir of the piece travelled in its first sense. */
inline Trackdir TrackToTrackdir(Track t)
{
	return (Trackdir)t;
}
/** Both senses of every piece of the set. */
inline TrackdirBits TrackBitsToTrackdirBits(TrackBits bits)
{
	return (TrackdirBits)(bits * 0x101);
}
/** A corner piece (N, S, W or E) rather than a straight one. */
inline bool IsCornerTrack(Track t)
{
	return t > 1;
}
inline bool IsStraightTrack(Track t)
{
	return t <= 1;
}
/** The straight piece along an axis. */
inline Track AxisToTrack(Axis a)
{
	return (Track)a;
}
inline TrackBits AxisToTrackBits(Axis a)
{
	return (TrackBits)(1 << a);
}

/** The edge left over when the trackdir is followed to its end; INVALID_DIAGDIR for an invalid trackdir. */
inline DiagDirection TrackdirToExitdir(Trackdir td)
{
	assert(td < 16);
	return _exitdir_of_trackdir[td];
}
/** The trackdirs that can be taken on the tile entered after leaving over the edge. */
inline TrackdirBits DiagdirReachesTrackdirs(DiagDirection d)
{
	assert(IsValidDiagDirection(d));
	return _trackdirs_from_exitdir[d];
}
inline Trackdir NextTrackdir(Trackdir td)
{
	assert(td < 16);
	return _trackdir_continuation[td];
}
inline TrackdirBits TrackCrossesTrackdirs(Track t)
{
	assert(IsValidTrack(t));
	return _trackdirs_crossing_track[t];
}
inline TrackBits TrackCrossesTracks(Track t)
{
	assert(IsValidTrack(t));
	return _tracks_crossing_track[t];
}
/** The trackdir of a piece that leaves over the edge; INVALID_TRACKDIR where the piece does not reach it. */
inline Trackdir TrackExitdirToTrackdir(Track t, DiagDirection d)
{
	assert(IsValidTrack(t) && IsValidDiagDirection(d));
	return _trackdir_by_track_exitdir[t][d];
}
/** The trackdir of a piece entered while travelling in direction d; INVALID_TRACKDIR where it cannot be entered so. */
inline Trackdir TrackEnterdirToTrackdir(Track t, DiagDirection d)
{
	assert(IsValidTrack(t) && IsValidDiagDirection(d));
	return _trackdir_by_track_enterdir[t][d];
}
inline Trackdir TrackDirectionToTrackdir(Track t, Direction8 dir)
{
	assert(IsValidTrack(t) && dir < DIR_END);
	return _trackdir_by_track_heading[t][dir];
}
inline Trackdir DiagdirToDiagTrackdir(DiagDirection d)
{
	assert(IsValidDiagDirection(d));
	return _diag_trackdir_of_diagdir[d];
}
inline TileIndexDiffC TrackdirToStep(Trackdir td)
{
	assert(td < 16);
	return _trackdir_step[td];
}
/** The edge left over by piece t travelled in its first sense (second = false) or its second (true). */
inline DiagDirection GetTrackEndDir(Track t, bool second)
{
	assert(IsValidTrack(t));
	return _track_end_dirs[second ? 1 : 0][t];
}

#endif /* WORLD_TRACK_H */

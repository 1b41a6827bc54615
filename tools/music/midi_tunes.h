/** @file midi_tunes.h The music: short standard MIDI files with simple tunes of our own, and their titles. */
#ifndef TOOLS_MIDI_TUNES_H
#define TOOLS_MIDI_TUNES_H

#include <string>

namespace musgen {

constexpr unsigned TRACK_COUNT = 22;

/** Title of track 1-22 for the game's track table. */
const char *TrackTitle(unsigned track);
/** A format-0 standard MIDI file with the tune of track 1-22. */
std::string ComposeTrack(unsigned track);

} // namespace musgen

#endif /* TOOLS_MIDI_TUNES_H */

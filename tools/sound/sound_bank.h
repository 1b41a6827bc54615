/** @file sound_bank.h The sound-effects archive: synthesised effects and the archive writer. */
#ifndef TOOLS_SOUND_BANK_H
#define TOOLS_SOUND_BANK_H

#include <cstdint>
#include <string>
#include <vector>

namespace sndgen {

constexpr unsigned BANK_SAMPLE_COUNT = 73;
constexpr unsigned SAMPLE_RATE = 11025;

struct BankSample {
	std::string name;
	std::vector<uint8_t> pcm; ///< 8-bit unsigned mono
};

/** Bank sample played by each sound id (the game's order table, repeated here to make each sample for its id). */
unsigned BankSampleOfSoundId(unsigned id);
/** The synthesised effect of a sound id. */
BankSample SynthesiseSound(unsigned id);
/** A RIFF/WAVE file holding only a "fmt " and a "data" chunk. */
std::string MakeWave(const std::vector<uint8_t> &pcm, unsigned rate);
/** The archive: a catalogue of {offset, size} pairs, then per entry its name and its RIFF file. */
std::string BuildSoundBank(const std::vector<BankSample> &samples);

} // namespace sndgen

#endif /* TOOLS_SOUND_BANK_H */

/** @file gen_sound_main.cpp Writes the sound-effects archive. Usage: gen_sound OUTPUT */
#include "common/file_util.h"
#include "sound/sound_bank.h"

#include <cstdio>

int main(int argc, char **argv)
{
	if (argc != 2) {
		fprintf(stderr, "usage: %s fxbank.cat\n", argv[0]);
		return 2;
	}
	/* Each bank sample is made for the sound id that plays it. */
	std::vector<sndgen::BankSample> bank(sndgen::BANK_SAMPLE_COUNT);
	for (unsigned id = 0; id < sndgen::BANK_SAMPLE_COUNT; id++) bank[sndgen::BankSampleOfSoundId(id)] = sndgen::SynthesiseSound(id);
	if (!WriteIfChanged(argv[1], sndgen::BuildSoundBank(bank))) {
		fprintf(stderr, "gen_sound: cannot write %s\n", argv[1]);
		return 1;
	}
	return 0;
}

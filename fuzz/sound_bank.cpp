/** @file sound_bank.cpp Fuzz target: the sound bank's catalogue and RIFF reader. */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/fileio.h"
#include "core/game_main.h"
#include "sound/mixer.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	static std::string dir = [] {
		/* In memory where the system has it: the disk's own work on every input would dwarf the reader's. */
		std::string tmpl = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/corvane-fuzz-bank-XXXXXX";
		std::string d = mkdtemp(tmpl.data());
		return d + "/";
	}();
	_directories.data_dir = dir.data();

	FILE *f = fopen((dir + "fxbank.cat").c_str(), "wb");
	if (f == nullptr) return 0;
	fwrite(data, 1, size, f);
	fclose(f);

	LoadSoundBank("fxbank.cat");
	for (uint i = 0; i < GetBankSoundCount(); i++) {
		const SoundEntry *se = GetBankSound(i);
		/* Every usable entry must lie inside the file. */
		if (se->file_size != 0 && (se->file_offset & 0xFFFFFF) + (uint64)se->file_size > size) abort();
	}

	/* Play every base sound the bank gave and mix them to their end: reads and steps stay inside each sample. */
	InitializeSoundPool();
	CopyBankSoundsToPool();
	SetMixerRate(22050);
	for (uint id = 0; id < CountSoundEffects(); id++) {
		StartSoundSample(id, (int)(id % 33) - 16, 255);
		int16 buf[2 * 256] = {};
		while (_sound_channels[0].active.load()) MixActiveChannels(buf, 256);
		ResetSoundChannels();
	}
	FioCloseSlots();
	return 0;
}

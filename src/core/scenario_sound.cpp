/**
 * @file scenario_sound.cpp The whole-game runner's sound directive (corvane-scenario only).
 *
 *     sounds          "sounds count=N bank=B", then from the first sound after the bank on, one line each:
 *                     "sound I: slot=S offset=O size=Z rate=R bits=B channels=C volume=V priority=P"
 */
#include "core/scenario_sound.h"

#include "core/console.h"
#include "newbsx/newbsx_sound.h"
#include "sound/sound.h"

namespace {

bool ConSounds(uint8 argc, char *[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("List the sounds that extension files added. Usage: 'sounds'");
		return true;
	}
	const uint bank = GetBankSoundCount();
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "sounds count=%u bank=%u", CountSoundEffects(), bank);
	for (uint i = bank; i < CountSoundEffects(); i++) {
		const SoundEntry *se = GetSoundEffectEntry(i);
		IConsoleWriteLineF(ICOLOUR_DEFAULT, "sound %u: slot=%u offset=%u size=%u rate=%u bits=%u channels=%u volume=%u priority=%u", i,
		                   se->file_offset >> 24, se->file_offset & 0xFFFFFF, se->file_size, se->rate, se->bits_per_sample, se->channels,
		                   se->volume, se->priority);
	}
	return true;
}

} // namespace

void RegisterSoundDirectives()
{
	static bool registered = false;
	if (registered) return;
	registered = true;
	IConsoleAddCommand("sounds", ConSounds);
}

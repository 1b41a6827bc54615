/** @file sound.h Sound effects: the sound bank, playing effects positioned by the viewports. */
#ifndef SOUND_SOUND_H
#define SOUND_SOUND_H

#include "core/map.h"
#include "newbsx/newbsx_sound.h"

static constexpr uint NUM_BASE_SOUNDS = 73;
static constexpr uint SOUND_BANK_SLOT = 63; ///< Data-file slot of the sound bank.

using SoundID = uint;

/** The click of a button in the toolbars and pickers. */
static constexpr SoundID SND_CLICK = 19;
/** A piece of track, a tunnel or a station built from a toolbar. */
static constexpr SoundID SND_CONSTRUCTION = 30;

struct Vehicle;

extern const uint8 _bank_sound_order[NUM_BASE_SOUNDS];
extern const uint8 _bank_sound_volume[NUM_BASE_SOUNDS];

/** Reads the bank's catalogue; entries it cannot use get size 0. */
void LoadSoundBank(const char *filename);
uint GetBankSoundCount();
const SoundEntry *GetBankSound(uint index);
void CopyBankSoundsToPool();

void PlaySoundEffect(SoundID id);
void PlaySoundAtTile(SoundID id, TileIndex tile);
void PlaySoundAtVehicle(SoundID id, const Vehicle *v);
void PlaySoundAtViewportPos(SoundID id, int x, int y);
/** Starts the effect on a free channel; pan -16..16, volume 0..255. */
void StartSoundSample(SoundID id, int pan, uint volume);

#endif /* SOUND_SOUND_H */

/** @file newbsx_sound.cpp The sound pool shared by the base sounds and the extensions' sounds. */
#include "newbsx/newbsx_sound.h"

#include "core/pool.h"

static ItemPool _SoundInternal_pool = MakeItemPool(POOL_SOUND_INTERNAL, sizeof(SoundEntry));
static uint _sound_count = 0;

void InitializeSoundPool()
{
	ReleasePoolBlocks(&_SoundInternal_pool);
	_sound_count = 0;
}

SoundEntry *AddSoundEffectEntry()
{
	if (_sound_count >= _SoundInternal_pool.total_items && !AddPoolBlock(&_SoundInternal_pool)) return nullptr;
	return GetPoolItem<SoundEntry>(&_SoundInternal_pool, _sound_count++);
}

uint CountSoundEffects()
{
	return _sound_count;
}

SoundEntry *GetSoundEffectEntry(uint id)
{
	if (id >= _sound_count) return nullptr;
	return GetPoolItem<SoundEntry>(&_SoundInternal_pool, id);
}

void LoadBSXSound(const uint8 *, size_t, uint32)
{
	AddSoundEffectEntry();
}

void ImportBSXSound(const uint8 *, size_t)
{
	AddSoundEffectEntry();
}

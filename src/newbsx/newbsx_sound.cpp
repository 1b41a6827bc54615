/** @file newbsx_sound.cpp The sound pool shared by the base sounds and the extensions' sounds. */
#include "newbsx/newbsx_sound.h"

#include "core/fileio.h"
#include "core/pool.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_loader.h"
#include "sound/sound.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"

// Keeps sounds in one pool in which a sound's id is its index, so the order of appending fixes the
// ids. Data blocks reach LoadBSXSound and import blocks ImportBSXSound; both take an entry first
// and fill it afterwards. The samples themselves are not read here: an entry holds their size and
// their position in a data file. RunVehicleSoundCallback turns the number an extension answers
// into a pool id and plays it.
static ItemPool _SoundInternal_pool = MakeItemPool(POOL_SOUND_INTERNAL, sizeof(SoundEntry));
static uint _sound_count = 0;

void InitializeSoundPool()
{
	ReleasePoolBlocks(&_SoundInternal_pool);
	_sound_count = 0;
}

SoundEntry *AddSoundEffectEntry()
{
	// The count goes up only once there is room, so a failed call leaves no gap in the ids.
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

/** Little-endian reads that stop at the end of a block. */
struct SoundBlockReader {
	const uint8 *data;
	size_t len;
	size_t pos;

	// Compares the bytes left instead of pos + n, which a huge chunk size could wrap. U16 and U32
	// check nothing themselves, so a Has must come before them.
	bool Has(size_t n) const { return pos <= len && len - pos >= n; }
	uint32 U16()
	{
		uint32 v = (uint32)data[pos] | ((uint32)data[pos + 1] << 8);
		pos += 2;
		return v;
	}
	uint32 U32()
	{
		// Two statements fix the order of the reads; inside one expression either U16 might run
		// first and swap the halves.
		uint32 v = U16();
		return v | (U16() << 16);
	}
};

// The tags as U32 reads them, lowest byte first: the bytes 52 49 46 46 ("RIFF") give 0x46464952.
static constexpr uint32 RIFF_TAG = 0x46464952;
static constexpr uint32 WAVE_TAG = 0x45564157;
static constexpr uint32 FMT_TAG = 0x20746D66;
static constexpr uint32 DATA_TAG = 0x61746164;

void LoadBSXSound(const uint8 *data, size_t len, uint32 file_offset)
{
	/* A faulty block still takes its sound number, so the file's later sounds keep theirs. */
	SoundEntry *se = AddSoundEffectEntry();
	if (se == nullptr) {
		LogBSXMessage(1, "LoadBSXSound: Too many sounds, skipping.");
		return;
	}
	SoundBlockReader r{data, len, 0};
	if (!r.Has(4) || r.U32() != RIFF_TAG) {
		LogBSXMessage(1, "LoadBSXSound: Missing RIFF header");
		return;
	}
	if (!r.Has(8)) {
		LogBSXMessage(1, "LoadBSXSound: Invalid RIFF type");
		return;
	}
	r.U32(); // the RIFF size, which the chunks' own sizes make needless
	if (r.U32() != WAVE_TAG) {
		LogBSXMessage(1, "LoadBSXSound: Invalid RIFF type");
		return;
	}
	for (;;) {
		if (!r.Has(8)) {
			LogBSXMessage(1, "LoadBSXSound: block ends before the sound data");
			se->file_size = 0;
			return;
		}
		uint32 tag = r.U32();
		uint32 size = r.U32();
		if (tag == FMT_TAG) {
			// The fields read below take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes; a smaller size would
			// also make size - 16 wrap.
			if (size < 16 || !r.Has(size)) {
				LogBSXMessage(1, "LoadBSXSound: format chunk of %u bytes does not fit", size);
				se->file_size = 0;
				return;
			}
			if (r.U16() != 1) {
				LogBSXMessage(1, "LoadBSXSound: Invalid audio format");
				return;
			}
			se->channels = (uint8)r.U16();
			se->rate = (uint16)r.U32();
			r.U32(); // byte rate
			r.U16(); // block align
			se->bits_per_sample = (uint8)r.U16();
			r.pos += size - 16;
		} else if (tag == DATA_TAG) {
			uint32 pos;
			// The samples start at r.pos: with a 16-byte format chunk that is 12 + 24 + 8 = 44, so
			// a block at 1000 gives file position 1044.
			if (!r.Has(size) || !FioMakePositionWord(_bsx_file_slot, (uint32)(file_offset + r.pos), &pos)) {
				LogBSXMessage(1, "LoadBSXSound: sound data of %u bytes runs past the block", size);
				se->file_size = 0;
				return;
			}
			se->file_size = size;
			se->file_offset = pos;
			se->volume = 128;
			se->priority = 0;
			LogBSXMessage(0, "LoadBSXSound: channels %u, sample rate %u, bits per sample %u, length %u", se->channels, se->rate,
			              se->bits_per_sample, size);
			return;
		} else {
			se->file_size = 0;
			return;
		}
	}
}

void ImportBSXSound(const uint8 *data, size_t len)
{
	SoundEntry *se = AddSoundEffectEntry();
	if (se == nullptr) {
		LogBSXMessage(1, "ImportBSXSound: Too many sounds, skipping.");
		return;
	}
	// Starts behind the first two bytes, so the six bytes asked for next are the file ID and the
	// sound number.
	SoundBlockReader r{data, len, 2};
	if (!r.Has(6)) {
		LogBSXMessage(1, "ImportBSXSound: block too short.");
		return;
	}
	uint32 bsxid = r.U32();
	uint32 number = r.U16();
	const BSXLoadedFile *file = FindLoadedBSXFileById(bsxid);
	if (file == nullptr || file->sound_offset == 0) {
		LogBSXMessage(1, "ImportBSXSound: Source file not available.");
		return;
	}
	uint32 source = file->sound_offset + number;
	if (source >= CountSoundEffects()) {
		LogBSXMessage(1, "ImportBSXSound: Sound effect %u is invalid.", number);
		return;
	}
	LogBSXMessage(0, "ImportBSXSound: Copying sound %u (%u) from file %X", number, source, bsxid);
	*se = *GetSoundEffectEntry(source);
	// The copied position word still points into the source's data file; volume and priority are
	// set afresh, as for a loaded sound.
	se->volume = 128;
	se->priority = 0;
}

bool RunVehicleSoundCallback(Vehicle *v, uint event)
{
	const BSXLoadedFile *file = GetEngineBSX(v->engine);
	if (file == nullptr || !(_engine_info[v->engine].extension_callbacks & 0x80)) return false;
	uint16 result = RunVehicleCallback(0x33, event, 0, v->engine, v);
	if (result == 0xFFFF) return false;
	/* Numbers from the bank's count on are the file's own sounds. */
	if (result >= GetBankSoundCount()) result = (uint16)(file->sound_offset + result - GetBankSoundCount());
	// An id outside the pool plays nothing, yet the result is still true because the callback did
	// answer.
	if (result < CountSoundEffects()) PlaySoundAtVehicle(result, v);
	return true;
}

/** @file sound.cpp The sound bank and playing sound effects. */
#include "sound/sound.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/fileio.h"
#include "core/landscape.h"
#include "core/settings.h"
#include "sound/mixer.h"
#include "vehicle/vehicle.h"
#include "window/viewport.h"
#include "window/window.h"

/* Base sound ids to bank samples: the bank keeps two samples in front of the others. */
const uint8 _bank_sound_order[NUM_BASE_SOUNDS] = {
	2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
	22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 0,
	1, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59,
	60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72,
};

static constexpr std::array<uint8, NUM_BASE_SOUNDS> MakeBankVolumes()
{
	std::array<uint8, NUM_BASE_SOUNDS> v{};
	for (uint8 &x : v) x = 128;
	for (uint id : {1, 9, 10, 34, 35, 36, 38, 41, 45, 52, 57, 66, 67, 68, 72}) v[id] = 90;
	v[19] = 80;
	return v;
}
static constexpr std::array<uint8, NUM_BASE_SOUNDS> BANK_VOLUMES = MakeBankVolumes();
const uint8 _bank_sound_volume[NUM_BASE_SOUNDS] = {
#define V(i) BANK_VOLUMES[i]
	V(0), V(1), V(2), V(3), V(4), V(5), V(6), V(7), V(8), V(9), V(10), V(11), V(12), V(13), V(14), V(15), V(16), V(17), V(18),
	V(19), V(20), V(21), V(22), V(23), V(24), V(25), V(26), V(27), V(28), V(29), V(30), V(31), V(32), V(33), V(34), V(35), V(36),
	V(37), V(38), V(39), V(40), V(41), V(42), V(43), V(44), V(45), V(46), V(47), V(48), V(49), V(50), V(51), V(52), V(53), V(54),
	V(55), V(56), V(57), V(58), V(59), V(60), V(61), V(62), V(63), V(64), V(65), V(66), V(67), V(68), V(69), V(70), V(71), V(72),
#undef V
};

static std::vector<SoundEntry> _bank_sounds;

/** Length of the file in the current slot, so catalogue values can be checked against it. */
static uint32 CurrentFileLength()
{
	FILE *f = _fio_state.cur_fh;
	long here = ftell(f);
	fseek(f, 0, SEEK_END);
	long len = ftell(f);
	fseek(f, here, SEEK_SET);
	return len < 0 ? 0 : (uint32)std::min<long>(len, FIO_MAX_OFFSET);
}

static uint32 ReadLE32At(uint32 offset)
{
	FioSeekInFile(offset, 0);
	return FioGetDword32();
}

/**
 * Reads one catalogue entry. Everything the file says is checked against the entry's own bounds
 * and the file's length; an entry that does not hold an 8-bit sample stays with size 0.
 */
static void ReadBankEntry(SoundEntry *se, uint32 offset, uint32 size, uint32 file_len)
{
	*se = {};
	if (offset >= file_len || size > file_len - offset || size < 1) return;
	const uint32 end = offset + size;

	FioSeekInFile(offset, 0);
	uint32 pos = offset;
	uint name_len = FioGetByte();
	pos += 1;
	if (name_len > end - pos) return;
	char name[256];
	for (uint i = 0; i < name_len; i++) name[i] = (char)FioGetByte();
	name[name_len] = '\0';
	pos += name_len;

	se->rate = 11025;
	se->volume = 128;

	if (strcmp(name, "Corrupt sound") == 0) {
		/* Raw 8-bit mono data follows the name. */
		se->bits_per_sample = 8;
		se->channels = 1;
		FioMakePositionWord(SOUND_BANK_SLOT, pos, &se->file_offset);
		se->file_size = end - pos;
		return;
	}

	/* A RIFF/WAVE file: skip its 12-byte header and walk the chunks. */
	if (end - pos < 12) return;
	pos += 12;
	while (end - pos >= 8) {
		FioSeekInFile(pos, 0);
		uint32 tag = FioGetDword32();
		uint32 chunk_size = FioGetDword32();
		pos += 8;
		if (chunk_size > end - pos) return;
		if (tag == 0x20746D66) { // "fmt "
			if (chunk_size < 15) return;
			FioGetWord16(); // format tag
			se->channels = (uint8)FioGetWord16();
			FioGetDword32(); // rate: bank samples always play at 11025 Hz
			FioGetDword32(); // byte rate
			FioGetWord16();  // block alignment
			se->bits_per_sample = FioGetByte();
			pos += chunk_size;
		} else if (tag == 0x61746164) { // "data"
			FioMakePositionWord(SOUND_BANK_SLOT, pos, &se->file_offset);
			se->file_size = chunk_size;
			return;
		} else {
			/* Any other chunk makes the entry unusable. */
			break;
		}
	}
	se->file_size = 0;
}

void LoadSoundBank(const char *filename)
{
	FioOpenSlot(SOUND_BANK_SLOT, filename);
	const uint32 file_len = CurrentFileLength();

	_bank_sounds.clear();
	if (file_len < 8) return;

	uint32 first = ReadLE32At(0);
	uint count = first / 8;
	/* The catalogue cannot be longer than the file. */
	if (count > file_len / 8) count = file_len / 8;

	std::vector<std::pair<uint32, uint32>> catalogue(count);
	FioSeekInFile(0, 0);
	for (uint i = 0; i < count; i++) {
		catalogue[i].first = FioGetDword32();
		catalogue[i].second = FioGetDword32();
	}

	_bank_sounds.resize(count);
	for (uint i = 0; i < count; i++) ReadBankEntry(&_bank_sounds[i], catalogue[i].first, catalogue[i].second, file_len);
}

uint GetBankSoundCount()
{
	return (uint)_bank_sounds.size();
}

const SoundEntry *GetBankSound(uint index)
{
	return index < _bank_sounds.size() ? &_bank_sounds[index] : nullptr;
}

void CopyBankSoundsToPool()
{
	/* Only the base ids the tables know, and only samples the bank really has. */
	const uint count = std::min<uint>(GetBankSoundCount(), NUM_BASE_SOUNDS);
	for (uint i = 0; i < count; i++) {
		SoundEntry *se = AddSoundEffectEntry();
		if (se == nullptr) return;
		const SoundEntry *src = GetBankSound(_bank_sound_order[i]);
		if (src != nullptr) *se = *src;
		se->volume = _bank_sound_volume[i];
		se->priority = 0;
	}
}

void StartSoundSample(SoundID id, int pan, uint volume)
{
	if (volume == 0) return;
	SoundChannel *mc = AllocateSoundChannel();
	if (mc == nullptr) return;
	const SoundEntry *se = GetSoundEffectEntry(id);
	if (se == nullptr || se->file_size == 0) return;
	/* The mixer only plays 8-bit mono samples; an extension sound of another kind is skipped. */
	if (se->bits_per_sample != 8 || se->channels != 1 || se->rate == 0) return;

	int8 *data = static_cast<int8 *>(std::malloc(se->file_size));
	if (data == nullptr) return;
	FioSeekToFile(se->file_offset);
	FioGetBlock(data, se->file_size);
	for (uint32 i = 0; i < se->file_size; i++) data[i] = (int8)((uint8)data[i] - 128);

	SetChannelSamples(mc, data, se->file_size, se->rate, CHANNEL_AUTO_FREE);
	uint left, right;
	if (pan < -15) {
		left = 256 * volume;
		right = 0;
	} else if (pan > 15) {
		left = 0;
		right = 256 * volume;
	} else {
		left = 128 * volume * (16 - pan) / 16;
		right = 128 * volume * (pan + 16) / 16;
	}
	SetChannelVolume(mc, left, right);
	PlayChannel(mc);
}

void PlaySoundEffect(SoundID id)
{
	const SoundEntry *se = GetSoundEffectEntry(id);
	if (se == nullptr) return;
	StartSoundSample(id, 0, (uint)_music_config.effect_vol * se->volume >> 7);
}

/** Effects far away in a zoomed-out view sound quieter. */
static const uint8 _zoom_attenuation[3] = {255, 190, 134};

void PlaySoundAtViewportPos(SoundID id, int x, int y)
{
	if (_music_config.effect_vol == 0) return;
	const SoundEntry *se = GetSoundEffectEntry(id);
	if (se == nullptr) return;

	/* The lowest window whose view shows the point decides the pan and volume. */
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++) {
		const MapViewport *vp = (*wz)->viewport;
		if (vp == nullptr || vp->virtual_width <= 0) continue;
		if (x < vp->virtual_left || x >= vp->virtual_left + vp->virtual_width) continue;
		if (y < vp->virtual_top || y >= vp->virtual_top + vp->virtual_height) continue;

		int step = std::max(1, vp->virtual_width / 33);
		int pan = (x - vp->virtual_left) / step - 16;
		uint zoom = std::min<uint>(vp->zoom, 2);
		uint volume = (uint)_music_config.effect_vol * se->volume * _zoom_attenuation[zoom] >> 15;
		StartSoundSample(id, pan, volume);
		return;
	}
}

void PlaySoundAtTile(SoundID id, TileIndex tile)
{
	int x = (int)TileX(tile) * TILE_SIZE + 8;
	int y = (int)TileY(tile) * TILE_SIZE + 8;
	PlaySoundAtViewportPos(id, 2 * (y - x), x + y - (int)GetPointZ(x, y));
}

void PlaySoundAtVehicle(SoundID id, const Vehicle *v)
{
	PlaySoundAtViewportPos(id, (v->box_left + v->box_right) / 2, (v->box_top + v->box_bottom) / 2);
}

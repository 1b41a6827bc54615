/**
 * @file newbsx_loader.cpp The extension-file reader. A file is read whole into memory first, so every read of a
 * record or of an action's data is checked against the record and the file; then it is walked record by record in
 * each loading stage, and each action number has one handler per stage or none.
 */
#include "newbsx/newbsx_loader.h"

#include "core/date.h"
#include "core/fileio.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/settings.h"
#include "gfx/gfxinit.h"
#include "gfx/palette.h"
#include "gfx/sprite_ids.h"
#include "gfx/spritecache.h"
#include "gui/vehicle_image.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_sound.h"
#include "newbsx/newbsx_spritegroup.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The loaded files in the order the label scan first met them. The entries, their names and their
// labels are released with free in ResetBSXLoaderState, so they must come from malloc, calloc or
// strdup, not new.
BSXLoadedFile *_bsx_loaded_files;
uint8 _bsx_loading_stage;
BSXLoadedFile *_bsx_current_file;
BSXConfigEntry *_bsx_current_config;
uint _bsx_file_slot;
// The next SpriteID to hand out. RunBSXLoadingStages rewinds it at the start of each stage, so
// only what the activation stage takes from it lasts.
uint32 _bsx_next_sprite;
uint32 _bsx_sprite_number;
// How the walk treats the next records: 0 handles them, a positive number passes over that many,
// special and real alike, and -1 ends the walk of this file for the stage.
int32 _bsx_skip_sprites;
// The next special record as changed by action 0x06. The walk uses these bytes instead of the
// file's own while the flag below is set, then clears the flag.
static std::vector<uint8> _bsx_preloaded_sprite;
static bool _bsx_has_preloaded_sprite;
uint8 _bsx_data_blocks;
uint8 _bsx_data_type;
uint32 _ostrand_feature_bits[4];
// The ID of the file holding each engine, 0 when it is free. The index is the feature's first
// engine plus the engine's index within the feature.
uint32 _bsx_engine_owner[256];
uint16 _bsx_cargo_allowed[256];
uint16 _bsx_cargo_disallowed[256];
uint8 _bsx_misc_features;
uint8 _bsx_two_company_colours;
uint32 _bsx_signal_base;
uint32 _bsx_coast_base;
uint8 _bsx_last_engines[128];
uint _bsx_last_engine_count;

/** The file being walked: its bytes and the read position, which actions may move (labels, 0x06). */
static const std::vector<uint8> *_bsx_file_bytes;
static size_t _bsx_file_pos;
/** Whether the file is open in its data-file slot, so that its sprites can be registered there. */
static bool _bsx_slot_open;
/** Label jumps taken in this stage: a file jumping back for ever is switched off. */
static uint32 _bsx_label_jumps;
static constexpr uint32 BSX_MAX_LABEL_JUMPS = 65536;

/* ==== Messages ==== */

static char _bsx_last_message[1024];

// Formats into a fixed buffer, cutting what does not fit. Only severity 3 and above reaches the
// console and _bsx_last_message, so a text that LastBSXMessage should return needs at least that.
void LogBSXMessage(int severity, const char *fmt, ...)
{
	char buf[1024];
	va_list ap;
	va_start(ap, fmt);
	vsnprintf(buf, sizeof(buf), fmt, ap);
	va_end(ap);
	/* Information, warnings and malformed data stay quiet; a file being switched off is worth telling the player. */
	if (severity < 3) return;
	/* Texts of a file reach the console: no control character of theirs reaches the terminal. */
	for (char *c = buf; *c != '\0'; c++)
		if ((uint8)*c < 0x20 || *c == 0x7F) *c = '?';
	const char *file = _bsx_current_config != nullptr ? _bsx_current_config->filename : "?";
	snprintf(_bsx_last_message, sizeof(_bsx_last_message), "NewBSX: %.200s: %.800s", file, buf);
	// The text goes in as an argument, not as the format: it can hold a percent sign from a file's
	// own text.
	ShowInfoMessage("%s", _bsx_last_message);
}

// Returns the static buffer itself: empty until the first message of severity 3 or more, and
// overwritten by the next one, so a caller that keeps the text has to copy it.
const char *LastBSXMessage()
{
	return _bsx_last_message;
}

/* ==== Files ==== */

bool IsSafeBSXFileName(const char *name)
{
	// A leading separator of either kind would make the path absolute instead of relative to the
	// data directory.
	if (name == nullptr || name[0] == '\0' || name[0] == '/' || name[0] == '\\') return false;
	const char *dir = _directories.data_dir != nullptr ? _directories.data_dir : "";
	// Directory and name together may take up to 260 characters.
	if (std::strlen(dir) + std::strlen(name) > 260) return false;
	// Goes through the name part by part, with both slashes as separators. Only a part that is
	// exactly two dots is refused: "a/../b" fails, while "a..b" and "..." pass.
	for (const char *p = name; *p != '\0';) {
		const char *end = p;
		while (*end != '\0' && *end != '/' && *end != '\\')
			end++;
		if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
		if (*end == '\0') break;
		p = end + 1;
	}
	return true;
}

// Reads in chunks and gives up as soon as the total would reach BSX_MAX_FILE_SIZE, so the limit
// itself is already too large, as in IsBSXFileIntact. On failure the vector is left empty; an
// empty file is a success with no bytes.
bool ReadBSXFileBytes(const char *name, std::vector<uint8> *bytes)
{
	bytes->clear();
	if (!IsSafeBSXFileName(name)) return false;
	FILE *f = FioOpenDataFile(name);
	if (f == nullptr) return false;
	uint8 chunk[4096];
	size_t n;
	bool ok = true;
	while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0) {
		if (bytes->size() + n >= BSX_MAX_FILE_SIZE) {
			ok = false;
			break;
		}
		bytes->insert(bytes->end(), chunk, chunk + n);
	}
	std::fclose(f);
	if (!ok) bytes->clear();
	return ok;
}

/** Skips a real sprite's pixels starting at pos; false when they run past the end. */
static bool SkipRealSpritePixels(const std::vector<uint8> &b, size_t *pos, uint8 type, uint16 size)
{
	// The size counts the type byte, the seven header bytes after it and the pixels, hence at
	// least 8. A size of 108 leaves 100 pixels.
	if (size < 8 || *pos + 7 > b.size()) return false;
	*pos += 7;
	size_t pixels = size - 8u;
	// With this bit set the size is the number of bytes stored, so the pixels can be passed in one
	// step. Otherwise it is the unpacked size and the stored length only comes out of walking the
	// runs.
	if (type & 0x02) {
		if (*pos + pixels > b.size()) return false;
		*pos += pixels;
		return true;
	}
	/* Compressed: literal runs and back-references, walked until the pixels are accounted for. */
	while (pixels > 0) {
		if (*pos >= b.size()) return false;
		int8 c = (int8)b[(*pos)++];
		if (c >= 0) {
			if (*pos + (size_t)c > b.size()) return false;
			*pos += (size_t)c;
			if (c == 0) return false; // would never end
			// A run may claim more pixels than remain. Without the min the unsigned count would
			// wrap to a huge value and the loop would run on through the following records.
			pixels -= std::min<size_t>(pixels, (size_t)c);
		} else {
			if (*pos >= b.size()) return false;
			(*pos)++;
			// A negative code takes one more byte and stands for as many pixels as its upper five
			// bits say, negated: 0xE8 is -24, shifted right by 3 gives -3, so 3 pixels.
			pixels -= std::min<size_t>(pixels, (size_t)(-(c >> 3)));
		}
	}
	return true;
}

// Walks the record lengths as the loading stages do, without handling anything. An empty file
// passes, and bytes after a size-0 record are not looked at; the opening record is tested in
// LoadBSXFileInStage instead.
bool IsBSXFileIntact(const std::vector<uint8> &b)
{
	if (b.size() >= BSX_MAX_FILE_SIZE) return false;
	size_t pos = 0;
	while (pos < b.size()) {
		if (pos + 2 > b.size()) return false;
		uint16 size = (uint16)(b[pos] | b[pos + 1] << 8);
		pos += 2;
		if (size == 0) return true;
		if (pos >= b.size()) return false;
		uint8 type = b[pos++];
		if (type == 0xFF) {
			// For a special record the size counts the data alone, without the type byte, unlike
			// for a real sprite.
			if (pos + size > b.size()) return false;
			pos += size;
		} else if (!SkipRealSpritePixels(b, &pos, type, size)) {
			return false;
		}
	}
	return true; // the size-0 record at the end may be missing
}

/* ==== Readers over an action's data ==== */

bool CheckBSXLength(size_t len, size_t wanted, const char *who)
{
	if (len >= wanted) return true;
	LogBSXMessage(2, "%s: Invalid special sprite length %u (expected %u)!", who, (uint)len, (uint)wanted);
	return false;
}

/* ==== Loaded files and parameters ==== */

BSXLoadedFile *FindLoadedBSXFileById(uint32 bsxid)
{
	for (BSXLoadedFile *f = _bsx_loaded_files; f != nullptr; f = f->next)
		if (f->bsxid == bsxid) return f;
	return nullptr;
}

BSXLoadedFile *FindLoadedBSXFileByName(const char *name)
{
	for (BSXLoadedFile *f = _bsx_loaded_files; f != nullptr; f = f->next)
		if (std::strcmp(f->filename, name) == 0) return f;
	return nullptr;
}

// Numbers below 0x80 are the current file's own parameters, 0 when there is no file; the rest are
// values of the game. The pointer matters for 0x85 alone, where the caller's bit number is
// rewritten.
uint32 ReadBSXParameter(uint variable, uint32 *p)
{
	if (variable < 0x80) {
		return _bsx_current_file != nullptr && variable < 128 ? _bsx_current_file->param[variable] : 0;
	}
	switch (variable) {
	// Years since 1920, held within 0 to 170: 2000 reads as 80, and 1915 as 0.
	case 0x81: return (uint32)std::clamp(_this_year - 1920, 0, 170);
	case 0x83: return _opt.landscape;
	case 0x84: return _bsx_loading_stage == BSX_STAGE_ACTIVATION ? 0x201 : 0;
	case 0x85:
		if (p == nullptr) return 0;
		{
			/* Bit numbers beyond the four words read no bits. */
			uint word = *p / 32;
			*p %= 32;
			return word < 4 ? _ostrand_feature_bits[word] : 0;
		}
	case 0x86: return (uint32)_opt.road_side << 4;
	case 0x88: return 0;
	case 0x8B: return 0x02600490;
	case 0x8D: return _dos_palette ? 0 : 1;
	case 0x8E: return (uint32)_train_image_y_offset;
	case 0x92: return _play_mode;
	case 0x9A: return 0xFFFFFFFF;
	case 0x9D: return 1;
	case 0x9E: return _bsx_misc_features;
	default:
		LogBSXMessage(2, "Unsupported in-game variable 0x%02X.", variable);
		return 0xFFFFFFFF;
	}
}

// Only ever sets a bit; false leaves it as it was, so the words must be cleared beforehand. The
// bit must be below 128, the size of the four words.
static void SetFeatureBit(uint bit, bool on = true)
{
	if (on) _ostrand_feature_bits[bit / 32] |= 1u << (bit % 32);
}

// Takes the settings as they are when a load starts. Files read these bits through variable 0x85,
// so a setting changed later shows only after the next load.
static void BuildOstrandFeatureBits()
{
	std::memset(_ostrand_feature_bits, 0, sizeof(_ostrand_feature_bits));
	static const uint8 always[] = {13, 14, 18, 19, 27, 29, 30, 41, 50, 51, 52, 54, 55, 56, 57, 58, 60,
	                               65, 67, 82, 86, 87, 90, 94, 97, 101, 102, 108, 109, 111, 112, 113, 114};
	for (uint8 b : always)
		SetFeatureBit(b);
	const PatchSettings &ps = _patch_settings;
	SetFeatureBit(12, ps.always_small_airport);
	SetFeatureBit(15, ps.longbridges);
	SetFeatureBit(22, ps.never_expire_vehicles);
	SetFeatureBit(40, ps.mammoth_trains);
	SetFeatureBit(44, ps.gradual_loading);
	SetFeatureBit(59, ps.signal_side);
	SetFeatureBit(77, ps.build_on_slopes);
	SetFeatureBit(85, ps.build_on_slopes);
	SetFeatureBit(93, ps.wagon_speed_limits);
	SetFeatureBit(110, ps.nonuniform_stations);
}

// Marks the entry and ends the walk through the -1. The calling handler goes on running, so it has
// to return by itself; later stages then pass over the entry because of the disabled flag.
void DisableCurrentBSXFile()
{
	if (_bsx_current_config != nullptr) {
		_bsx_current_config->flags |= BSX_CFG_DISABLED;
		_bsx_current_config->flags &= (uint8)~BSX_CFG_ACTIVATED;
	}
	_bsx_skip_sprites = -1;
}

/* ==== Action handlers ==== */

void MarkBSXFileUnsafe(BSXReader &)
{
	if (_bsx_current_config != nullptr) _bsx_current_config->flags |= BSX_CFG_UNSAFE;
	_bsx_skip_sprites = -1;
}

/* 0x06: patches the next special record with parameter bytes before it is read. */
static void CfgApply(BSXReader &r)
{
	const std::vector<uint8> &b = *_bsx_file_bytes;
	// The read position is already past this action's own record, so it points at the size of the
	// record to be patched.
	size_t pos = _bsx_file_pos;
	if (pos + 3 > b.size()) return;
	uint16 size = (uint16)(b[pos] | b[pos + 1] << 8);
	if (b[pos + 2] != 0xFF || size == 0 || pos + 3 + size > b.size()) {
		LogBSXMessage(2, "CfgApply: Ignoring (next sprite is real, unsupported)");
		return;
	}
	// A copy is patched, since the file's bytes are const and a label jump may bring the walk over
	// the same record again. It keeps the record's length.
	_bsx_preloaded_sprite.assign(b.begin() + (ptrdiff_t)(pos + 3), b.begin() + (ptrdiff_t)(pos + 3 + size));
	_bsx_has_preloaded_sprite = true;
	r.Byte();
	while (r.Left() > 0) {
		uint param = r.Byte();
		if (param == 0xFF) break;
		uint sizebyte = r.Byte();
		bool add = (sizebyte & 0x80) != 0;
		uint n = sizebyte & 0x7F;
		uint offset = r.ExtendedByte();
		if (r.overrun || n == 0) break;
		// The n bytes come from consecutive parameters, four to each, so the last one needed is
		// param + (n - 1) / 4. With param 2 and n 6 that is parameter 3, and it must be set.
		if (param < 0x80 && (_bsx_current_file == nullptr || param + (n - 1) / 4 >= _bsx_current_file->param_end)) {
			LogBSXMessage(2, "CfgApply: Ignoring (param %u not set)", param + (n - 1) / 4);
			break;
		}
		for (uint i = 0; i < n; i++) {
			if (offset + i >= _bsx_preloaded_sprite.size()) {
				LogBSXMessage(2, "CfgApply: Ignoring bytes past the end of the patched sprite");
				break;
			}
			// Takes the bytes lowest first: for i = 5 this is bits 8 to 15 of the second
			// parameter.
			uint8 v = (uint8)(ReadBSXParameter(param + i / 4, nullptr) >> (8 * (i % 4)));
			uint8 &dst = _bsx_preloaded_sprite[offset + i];
			dst = add ? (uint8)(dst + v) : v;
		}
	}
}

/* 0x07 / 0x09 */
static void SkipIf(BSXReader &r)
{
	if (!CheckBSXLength(r.len, 6, "SkipIf")) return;
	r.Byte();
	uint param = r.Byte();
	uint paramsize = r.Byte();
	uint condtype = r.Byte();
	// Tests 0 and 1 compare a single bit and their operand is a bit number, which takes one byte
	// whatever size the record gives.
	if (condtype < 2) paramsize = 1;
	uint32 mask = paramsize == 1 ? 0xFF : paramsize == 2 ? 0xFFFF : paramsize == 4 ? 0xFFFFFFFF : 0;
	uint32 cond_val = r.Var(paramsize);
	if (param < 0x80 && (_bsx_current_file == nullptr || param >= _bsx_current_file->param_end)) return;

	bool result;
	if (param == 0x88) {
		BSXConfigEntry *c = FindBSXConfigById(cond_val);
		// Every test but 0x0A looks at the entry's flags, so an ID that is not in the list leaves
		// nothing to test. For 0x0A a missing entry makes the test true.
		if (condtype != 0x0A && c == nullptr) return;
		switch (condtype) {
		case 6: result = (c->flags & BSX_CFG_ACTIVATED) != 0; break;
		case 7: result = (c->flags & BSX_CFG_ACTIVATED) == 0; break;
		case 8: result = (c->flags & (BSX_CFG_ACTIVATED | BSX_CFG_DISABLED)) == 0; break;
		case 9: result = (c->flags & (BSX_CFG_DISABLED | BSX_CFG_NOT_FOUND)) == 0; break;
		case 0x0A: result = c == nullptr || (c->flags & (BSX_CFG_DISABLED | BSX_CFG_NOT_FOUND)) != 0; break;
		default: LogBSXMessage(1, "Unsupported BSX test %d. Ignoring", condtype); return;
		}
	} else {
		// Passes cond_val by address because variable 0x85 turns it into a bit within the word it
		// returns. This has to happen before the switch uses cond_val.
		uint32 x = ReadBSXParameter(param, &cond_val);
		switch (condtype) {
		// Shifting a 32-bit value by 32 or more is undefined in C++, so such a bit number counts
		// as a clear bit: test 0 fails and test 1 holds.
		case 0: result = cond_val < 32 && ((x >> cond_val) & 1) != 0; break;
		case 1: result = cond_val >= 32 || ((x >> cond_val) & 1) == 0; break;
		case 2: result = (x & mask) == cond_val; break;
		case 3: result = (x & mask) != cond_val; break;
		case 4: result = (x & mask) < cond_val; break;
		case 5: result = (x & mask) > cond_val; break;
		default: LogBSXMessage(1, "Unsupported test %d. Ignoring", condtype); return;
		}
	}
	if (!result) {
		LogBSXMessage(2, "Not skipping sprites, test was false.");
		return;
	}
	uint8 numsprites = r.Byte();
	/* The first label of that number after this record, else the first of that number in the file. */
	BSXLabel *choice = nullptr;
	// Labels stand in file order, so the first one beyond the current record is the nearest ahead.
	// With label 5 at records 10 and 40, a jump from record 20 goes to 40, and one from record 50
	// goes back to 10.
	for (BSXLabel *l = _bsx_current_file != nullptr ? _bsx_current_file->label : nullptr; l != nullptr; l = l->next) {
		if (l->label != numsprites) continue;
		if (choice == nullptr) choice = l;
		if (l->sprite_number > _bsx_sprite_number) {
			choice = l;
			break;
		}
	}
	if (choice != nullptr) {
		if (++_bsx_label_jumps > BSX_MAX_LABEL_JUMPS) {
			LogBSXMessage(3, "SkipIf: more than %u label jumps, switched off", BSX_MAX_LABEL_JUMPS);
			DisableCurrentBSXFile();
			return;
		}
		LogBSXMessage(2, "Jumping to label 0x%0X at line %u, test was true.", choice->label, choice->sprite_number);
		// Position and record number move together. Later label choices compare record numbers, so
		// a stale one would pick the wrong label.
		_bsx_file_pos = choice->pos;
		_bsx_sprite_number = choice->sprite_number;
		return;
	}
	LogBSXMessage(2, "Skipping %d sprites, test was true.", numsprites);
	// Without a matching label the same byte is a count of records, and 0 means the rest of the
	// file.
	_bsx_skip_sprites = numsprites == 0 ? -1 : numsprites;
}

// Copies the text up to its zero byte and steps past that byte. Without a terminator in the
// remaining data it fails and leaves both the position and *out alone; an empty text is a success.
bool ReadBSXText(BSXReader &r, std::string *out)
{
	const uint8 *start = r.data + r.pos;
	const void *end = r.Left() > 0 ? std::memchr(start, 0, r.Left()) : nullptr;
	if (end == nullptr) return false;
	size_t n = (size_t)(static_cast<const uint8 *>(end) - start);
	out->assign(reinterpret_cast<const char *>(start), n);
	r.pos += n + 1;
	return true;
}

/* 0x08 in the file scan */
static void ReadBSXInfoInScan(BSXReader &r)
{
	// Eight bytes are the least for the action, the version, the four-byte ID and the terminators
	// of two empty texts.
	if (!CheckBSXLength(r.len, 8, "Info")) return;
	r.Byte();
	r.Byte(); // version
	BSXConfigEntry *c = _bsx_current_config;
	c->bsxid = r.Dword();
	if ((c->bsxid >> 24) == 0xFF) c->flags |= BSX_CFG_SYSTEM;
	std::string name, info;
	if (ReadBSXText(r, &name)) {
		// The entry owns its texts, and a repeated scan replaces them, so the old ones are
		// released first. TranslateBSXTextCodes therefore has to return memory that free accepts.
		std::free(c->name);
		c->name = TranslateBSXTextCodes(name.c_str());
		if (r.Left() > 0 && ReadBSXText(r, &info)) {
			std::free(c->info);
			c->info = TranslateBSXTextCodes(info.c_str());
		}
	}
	// The scan wants nothing beyond this record, so the rest of the file is not walked.
	_bsx_skip_sprites = -1;
}

/* 0x08 in init and activation */
static void BSXInfo(BSXReader &r)
{
	if (!CheckBSXLength(r.len, 8, "BSXInfo")) return;
	r.Byte();
	uint8 version = r.Byte();
	uint32 bsxid = r.Dword();
	if (_bsx_current_file != nullptr) {
		_bsx_current_file->version = version;
		_bsx_current_file->bsxid = bsxid;
	}
	// The flag set here in the init stage is what lets the file into activation:
	// LoadBSXFileInStage returns early for a file without it.
	if (_bsx_current_config != nullptr) _bsx_current_config->flags |= BSX_CFG_ACTIVATED;
}

/* 0x0B */
static void BSXError(BSXReader &r)
{
	if (!CheckBSXLength(r.len, 6, "BSXError")) return;
	r.Byte();
	uint8 severity = r.Byte();
	// A message without bit 7 waits for activation. One with it is handled in the init stage too.
	if (!(severity & 0x80) && _bsx_loading_stage == BSX_STAGE_INIT) return;
	r.Byte(); // language
	uint8 message = r.Byte();
	static const char *const messages[] = {"Requires at least pseudo-Ostrand version %s.", "This file is for %s version of KRV.",
	                                       "Designed to be used with %s.", "Invalid parameter %s."};
	std::string text;
	if (!ReadBSXText(r, &text)) {
		LogBSXMessage(2, "BSXError: text without its end, skipping.");
		return;
	}
	if (message == 0xFF) {
		// The lower seven bits are the severity LogBSXMessage filters by, so only 3 and above is
		// shown to the player.
		LogBSXMessage(severity & 0x7F, "%s", text.c_str());
	} else if (message < 4) {
		char buf[512];
		snprintf(buf, sizeof(buf), messages[message], text.c_str());
		LogBSXMessage(severity & 0x7F, "%s", buf);
	} else {
		LogBSXMessage(2, "BSXError: unknown message %u, skipping.", message);
	}
}

/* 0x0C */
static void BSXComment(BSXReader &r)
{
	if (r.len <= 1) return;
	char buf[256];
	// A comment need not end in a zero byte, so at most 255 bytes are copied and a terminator is
	// added.
	size_t n = std::min<size_t>(r.len - 1, 255);
	std::memcpy(buf, r.data + 1, n);
	buf[n] = '\0';
	LogBSXMessage(2, "BSXComment: %s", buf);
}

/** Shift a left by b (right for negative b), logically or arithmetically; shifts of 32 or more run out. */
static uint32 ShiftBy(uint32 a, int32 b, bool arithmetic)
{
	if (b >= 0) return b >= 32 ? 0 : a << b;
	// Widened before the sign changes, since the lowest int32 has no positive counterpart in 32
	// bits.
	int64 s = -(int64)b;
	if (arithmetic) return s >= 32 ? (uint32)((int32)a < 0 ? -1 : 0) : (uint32)((int32)a >> s);
	return s >= 32 ? 0 : a >> s;
}


/** The reservation operations of action 0x0D; answers the first operand. */
static uint32 ParamSetReserve(uint op, uint32 data, uint target)
{
	if (_bsx_loading_stage != BSX_STAGE_ACTIVATION) return 0;
	uint feature = (data >> 8) & 0xFF;
	uint count = data >> 16;
	uint32 own_id = _bsx_current_file != nullptr ? _bsx_current_file->bsxid : 0;
	uint32 start_param = _bsx_current_file != nullptr && target < 128 ? _bsx_current_file->param[target] : 0;
	if (feature < 4) {
		const uint first = BSX_FEATURE_FIRST_ENGINE[feature];
		const uint engines = BSX_FEATURE_ENGINE_COUNT[feature];
		/* Operations 2, 3 and 6 start at the index the target parameter holds: a target that is no parameter, or an
		 * index past the feature's engines, fails like a taken run. */
		const bool index_ok = target < 0x80 && start_param < engines;
		// Operation 6 is a plain lookup: it answers the ID of the file holding that engine, or 0
		// for a free one.
		if (op == 6 && index_ok) return _bsx_engine_owner[first + start_param];
		uint start = 0;
		bool found = false;
		// A run is free when it isn't empty, ends within the feature's engines and has no owner
		// anywhere in it.
		auto free_run = [&](uint s) {
			if (count == 0 || s + count > engines) return false;
			for (uint i = 0; i < count; i++)
				if (_bsx_engine_owner[first + s + i] != 0) return false;
			return true;
		};
		if (op == 2 || op == 3 || op == 6) {
			start = start_param;
			found = op != 6 && index_ok && free_run(start);
		} else {
			for (start = 0; start + count <= engines && !found; start++)
				found = free_run(start);
			// The loop steps once more after a hit: a run found at 12 leaves start at 13, so it is
			// taken back by one.
			if (found) start--;
		}
		if (found) {
			// Only these two operations write the owner. The others report the start of the run
			// and leave it open to other files.
			if (op == 0 || op == 3) {
				LogBSXMessage(1, "RSV: Reserving %u vehicles at %u", count, start);
				for (uint i = 0; i < count; i++)
					_bsx_engine_owner[first + start + i] = own_id;
			}
			return start;
		}
		// These operations leave failure for the file to deal with, through the value 0xFFFFFFFF;
		// the remaining ones switch the file off.
		if (op == 4 || op == 5) {
			LogBSXMessage(1, "RSV: Unable to allocate %u vehicles", count);
			return 0xFFFFFFFF;
		}
		LogBSXMessage(3, "RSV: Unable to allocate %u vehicles, deactivating", count);
		DisableCurrentBSXFile();
		return 0;
	}
	if (feature == 8) {
		// Operation 0 takes the SpriteIDs by moving the counter and answers the first of them;
		// operation 1 answers the counter without moving it.
		if (op == 0) {
			uint32 s = _bsx_next_sprite;
			_bsx_next_sprite += count;
			return s;
		}
		if (op == 1) return _bsx_next_sprite;
		LogBSXMessage(1, "RSV: Unsupported operation %u for general sprites", op);
		return 0;
	}
	LogBSXMessage(1, "RSV: Unsupported feature 0x%X", feature);
	return 0;
}

/* 0x0D */
static void ParamSet(BSXReader &r)
{
	if (!CheckBSXLength(r.len, 5, "ParamSet")) return;
	r.Byte();
	uint target = r.Byte();
	uint oper = r.Byte();
	uint src1 = r.Byte();
	uint src2 = r.Byte();
	uint32 data = r.len >= 8 ? r.Dword() : 0;
	BSXLoadedFile *f = _bsx_current_file;
	if (f == nullptr) return;
	// With bit 7 the operation only gives a default: a parameter below param_end already counts as
	// set and is kept.
	if (oper & 0x80) {
		if (target < 0x80 && target < f->param_end) return;
		oper &= 0x7F;
	}
	uint32 a, b;
	if (src2 == 0xFE) {
		b = 254;
		if ((data & 0xFF) == 0xFF) {
			if (data == 0x0000FFFF) {
				LogBSXMessage(1, "ParamSet: Reading Patch variables unsupported.");
				return;
			}
			a = ParamSetReserve(src1, data, target);
			// The reservation failed and the file is switched off, so the target parameter stays
			// untouched.
			if (_bsx_skip_sprites == -1) return;
		} else {
			BSXLoadedFile *other = FindLoadedBSXFileById(data);
			// A file that isn't loaded, or a parameter it has not set, reads as 0.
			a = other != nullptr && src1 < other->param_end && src1 < 128 ? other->param[src1] : 0;
		}
	} else {
		a = src1 == 0xFF ? data : ReadBSXParameter(src1, nullptr);
		b = src2 == 0xFF ? data : ReadBSXParameter(src2, nullptr);
	}
	uint32 res;
	switch (oper) {
	case 0: res = a; break;
	case 1: res = a + b; break;
	case 2: res = a - b; break;
	// Signed and unsigned products agree in their lower 32 bits, so both operations share one
	// line.
	case 3:
	case 4: res = a * b; break;
	case 5: res = ShiftBy(a, (int32)b, false); break;
	case 6: res = ShiftBy(a, (int32)b, true); break;
	case 7: res = a & b; break;
	case 8: res = a | b; break;
	/* A divisor of 0 leaves the dividend. */
	case 9: res = b == 0 ? a : a / b; break;
	// Besides division by 0, the lowest int32 divided by -1 has no int32 result and is undefined
	// in C++; a is kept in both cases.
	case 10: res = b == 0 || ((int32)a == INT32_MIN && (int32)b == -1) ? a : (uint32)((int32)a / (int32)b); break;
	case 11: res = b == 0 ? a : a % b; break;
	case 12: res = b == 0 || ((int32)a == INT32_MIN && (int32)b == -1) ? a : (uint32)((int32)a % (int32)b); break;
	default: LogBSXMessage(1, "ParamSet: Unknown operation %u, skipping.", oper); return;
	}
	if (target == 0x8E) {
		_train_image_y_offset = (int32)res;
	} else if (target == 0x9E) {
		_bsx_misc_features = (uint8)res;
		_train_image_width = (res & 0x08) ? 32 : 29;
	} else if (target < 0x80) {
		f->param[target] = res;
		// Setting a parameter beyond the end raises the end past it, so those in between count as
		// set too, with the values copied from the config.
		if (f->param_end < target + 1) f->param_end = target + 1;
	}
}

static void SafeParamSet(BSXReader &r)
{
	if (!CheckBSXLength(r.len, 5, "SafeParamSet")) return;
	r.Byte();
	// Targets from 0x80 up are variables of the game rather than the file's own parameters, and
	// writing them marks the file.
	if (r.Byte() >= 0x80) MarkBSXFileUnsafe(r);
}

/* 0x0E */
static void BSXInhibit(BSXReader &r)
{
	if (r.len < 1) return;
	r.Byte();
	uint count = r.Byte();
	// The first test keeps the subtraction in the second from wrapping around, as the length is
	// unsigned.
	if (r.len < 2 || r.len - 2 < 4 * (size_t)count) {
		LogBSXMessage(2, "BSXInhibit: Invalid special sprite length %u", (uint)r.len);
		return;
	}
	for (uint i = 0; i < count; i++) {
		uint32 id = r.Dword();
		BSXConfigEntry *c = FindBSXConfigById(id);
		if (c == nullptr || c == _bsx_current_config) continue;
		LogBSXMessage(1, "BSXInhibit: Deactivating file ``%s''", c->filename);
		// The disabled flag is looked at before each file in each stage, so a file switched off
		// during init stays out of activation wherever it stands in the list.
		c->flags |= BSX_CFG_DISABLED;
		c->flags &= (uint8)~BSX_CFG_ACTIVATED;
	}
}

static void BSXInhibitSafetyCheck(BSXReader &r)
{
	if (r.len < 2) return;
	r.Byte();
	uint count = r.Byte();
	if (r.len - 2 < 4 * (size_t)count) return;
	for (uint i = 0; i < count; i++) {
		// Switching off any ID but the file's own marks it. The own ID was filled in by
		// ReadBSXInfoInScan, so that scan has to come first.
		if (r.Dword() != _bsx_current_config->bsxid) {
			MarkBSXFileUnsafe(r);
			return;
		}
	}
}

/* 0x10 */
static void DefineGotoLabel(BSXReader &r)
{
	if (!CheckBSXLength(r.len, 2, "DefineGotoLabel") || _bsx_current_file == nullptr) return;
	r.Byte();
	BSXLabel *label = static_cast<BSXLabel *>(std::malloc(sizeof(BSXLabel)));
	if (label == nullptr) error("Out of memory");
	*label = BSXLabel{r.Byte(), _bsx_sprite_number, (uint32)_bsx_file_pos, nullptr};
	BSXLabel **l = &_bsx_current_file->label;
	while (*l != nullptr)
		l = &(*l)->next;
	*l = label;
}

/** Per action number, its handler in the five stages; null: the action does nothing in that stage. */
static BSXActionProc *const _bsx_action_handlers[0x13][5] = {
    /* 0x00 */ {nullptr, SafeChangeInfo, nullptr, nullptr, FeatureChangeInfo},
    /* 0x01 */ {nullptr, MarkBSXFileUnsafe, nullptr, nullptr, NewSpriteSet},
    /* 0x02 */ {nullptr, MarkBSXFileUnsafe, nullptr, nullptr, NewSpriteGroup},
    /* 0x03 */ {nullptr, MarkBSXFileUnsafe, nullptr, nullptr, FeatureMapSpriteGroup},
    /* 0x04 */ {nullptr, nullptr, nullptr, nullptr, FeatureNewName},
    /* 0x05 */ {nullptr, nullptr, nullptr, nullptr, GraphicsNew},
    /* 0x06 */ {nullptr, nullptr, nullptr, CfgApply, CfgApply},
    /* 0x07 */ {nullptr, nullptr, nullptr, nullptr, SkipIf},
    /* 0x08 */ {ReadBSXInfoInScan, nullptr, nullptr, BSXInfo, BSXInfo},
    /* 0x09 */ {nullptr, nullptr, nullptr, SkipIf, SkipIf},
    /* 0x0A */ {nullptr, nullptr, nullptr, nullptr, SpriteReplace},
    /* 0x0B */ {nullptr, nullptr, nullptr, BSXError, BSXError},
    /* 0x0C */ {nullptr, nullptr, nullptr, BSXComment, BSXComment},
    /* 0x0D */ {nullptr, SafeParamSet, nullptr, ParamSet, ParamSet},
    /* 0x0E */ {nullptr, BSXInhibitSafetyCheck, nullptr, BSXInhibit, BSXInhibit},
    /* 0x0F */ {nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 0x10 */ {nullptr, nullptr, DefineGotoLabel, nullptr, nullptr},
    /* 0x11 */ {nullptr, MarkBSXFileUnsafe, nullptr, nullptr, BSXSound},
    /* 0x12 */ {nullptr, nullptr, nullptr, nullptr, LoadFontGlyph},
};

/* ==== The record stream ==== */

/** Takes the record after the current one, registering it to the SpriteID unless that is MAX_SPRITES + 1. */
static bool TakeBSXSprite(uint32 id)
{
	// One value past the highest refused SpriteID serves as the request to pass over the record
	// without registering it.
	const bool skip = id == MAX_SPRITES + 1;
	const std::vector<uint8> &b = *_bsx_file_bytes;
	size_t start = _bsx_file_pos;
	if (start + 3 > b.size()) return false;
	uint16 size = (uint16)(b[start] | b[start + 1] << 8);
	if (size == 0) return false;
	// This is tested before the read position moves, and the file is switched off, so a SpriteID
	// out of range is never registered.
	if (!skip && id >= MAX_SPRITES) {
		LogBSXMessage(3, "sprite %u lies past the last SpriteID %u, switched off", id, MAX_SPRITES - 1);
		DisableCurrentBSXFile();
		return false;
	}
	size_t pos = start + 3;
	uint8 type = b[start + 2];
	if (type == 0xFF) {
		if (pos + size > b.size()) return false;
		pos += size;
	} else if (!SkipRealSpritePixels(b, &pos, type, size)) {
		return false;
	}
	if (_bsx_slot_open && !skip) {
		// The slot goes in the upper 8 bits and the offset in the lower 24: slot 5 and offset
		// 0x1234 make 0x05001234. The offset is that of the record's size field, not of its
		// pixels.
		FioSeekToFile((uint32)_bsx_file_slot << 24 | (uint32)start);
		RegisterNextSprite(id, (int)_bsx_file_slot);
	}
	// Moving position and record number here keeps the main walk from counting the record again
	// and keeps the numbers equal to those of the label scan.
	_bsx_file_pos = pos;
	_bsx_sprite_number++;
	return true;
}

bool RegisterBSXSprite(uint32 id)
{
	// Cutting the number off at MAX_SPRITES keeps MAX_SPRITES + 1 from being taken for the skip
	// request; everything too large then ends in the range check.
	return TakeBSXSprite(std::min<uint32>(id, MAX_SPRITES));
}

bool SkipBSXSprite()
{
	return TakeBSXSprite(MAX_SPRITES + 1);
}

/** File offset of the data of the special record being handled. */
static size_t _bsx_record_data_pos;

/** A data or import block after action 0x11: sounds, read by the sound module. */
static void DecodeDataBlock(const uint8 *data, size_t size)
{
	uint8 action = data[0];
	if (_bsx_data_blocks == 0) {
		LogBSXMessage(2, action == 0xFF ? "BSXDataBlock: unexpected data block, skipping."
		                                : "BSXImportBlock: Unexpected import block, skipping.");
		return;
	}
	// Counted down before the block is examined, so a malformed block still uses up one of the
	// announced places.
	_bsx_data_blocks--;
	if (action == 0xFF) {
		/* The name's length, the name, its terminator, then the data. */
		size_t n = size >= 2 ? data[1] : 0;
		// The header is the action byte, the length byte, n name bytes and a terminator, n + 3 in
		// all. With n = 4 the sound data starts at byte 7.
		if (size < 2 || n + 3 > size) {
			LogBSXMessage(2, "BSXDataBlock: block name runs past the block, skipping.");
			return;
		}
		LogBSXMessage(0, "BSXDataBlock: block name '%.*s'...", (int)n, reinterpret_cast<const char *>(data + 2));
		LoadBSXSound(data + n + 3, size - n - 3, (uint32)(_bsx_record_data_pos + n + 3));
		return;
	}
	if (size < 2 || data[1] != _bsx_data_type) LogBSXMessage(1, "BSXImportBlock: Import type mismatch.");
	ImportBSXSound(data, size);
}

static void DecodeSpecialSprite(const uint8 *data, size_t size)
{
	// There is at least one byte, since the walk stops at a record of size 0 and a patched record
	// keeps its length.
	uint8 action = data[0];
	if (action == 0xFF || action == 0xFE) {
		DecodeDataBlock(data, size);
		return;
	}
	if (action >= lengthof(_bsx_action_handlers)) return;
	BSXActionProc *proc = _bsx_action_handlers[action][_bsx_loading_stage];
	if (proc == nullptr) return;
	BSXReader r(data, size);
	proc(r);
}

// Walks one file for one stage. The bytes must outlive the call, as handlers reach them through
// _bsx_file_bytes. In the label scan the caller sets _bsx_current_file beforehand; from init on it
// is looked up by name here.
void LoadBSXFileInStage(BSXConfigEntry *config, const std::vector<uint8> &b, uint slot, uint8 stage)
{
	_bsx_loading_stage = stage;
	if (stage >= BSX_STAGE_INIT) {
		_bsx_current_file = FindLoadedBSXFileByName(config->filename);
		if (_bsx_current_file == nullptr) {
			LogBSXMessage(3, "lost between the loading stages, skipped");
			return;
		}
		if (stage == BSX_STAGE_ACTIVATION && !(config->flags & BSX_CFG_ACTIVATED)) return;
	}
	_bsx_current_config = config;
	_bsx_file_slot = slot;
	_bsx_file_bytes = &b;
	_bsx_has_preloaded_sprite = false;
	_bsx_data_blocks = 0;
	_bsx_label_jumps = 0;
	_bsx_slot_open = false;
	if (stage == BSX_STAGE_ACTIVATION) {
		/* Only here are sprites registered, into the file's own slot; the first SpriteID is taken here too, since
		 * only this stage advances the SpriteIDs. */
		if (slot >= LAST_GRAPHICS_FILE_SLOT) {
			LogBSXMessage(3, "no data-file slot left, switched off");
			DisableCurrentBSXFile();
			return;
		}
		if (!FioDataFileExists(config->filename)) {
			LogBSXMessage(3, "file missing, switched off");
			DisableCurrentBSXFile();
			return;
		}
		FioOpenSlot(slot, config->filename);
		_bsx_slot_open = true;
		_bsx_current_file->sprite_offset = (uint16)_bsx_next_sprite;
	}

	/* The opening record: a 4-byte special sprite. Anything else is no extension file. */
	if (b.size() < 7 || b[0] != 4 || b[1] != 0 || b[2] != 0xFF) return;
	_bsx_file_pos = 7;
	_bsx_sprite_number = 0;
	_bsx_skip_sprites = 0;

	std::vector<uint8> buf;
	while (_bsx_file_pos + 2 <= b.size()) {
		uint16 size = (uint16)(b[_bsx_file_pos] | b[_bsx_file_pos + 1] << 8);
		_bsx_file_pos += 2;
		if (size == 0 || _bsx_file_pos >= b.size()) break;
		uint8 type = b[_bsx_file_pos++];
		_bsx_sprite_number++;
		if (type == 0xFF) {
			if (_bsx_file_pos + size > b.size()) break; // a damaged file is never walked this far
			size_t start = _bsx_file_pos;
			// Moved past the record before its handler runs, so that handlers find the next record
			// there and may move the position on, or elsewhere by a label jump.
			_bsx_file_pos += size;
			if (_bsx_skip_sprites != 0) {
				if (_bsx_skip_sprites > 0) _bsx_skip_sprites--;
				continue;
			}
			if (_bsx_has_preloaded_sprite) {
				// Swapped into buf, so that an action 0x06 which was itself patched can fill
				// _bsx_preloaded_sprite anew while its own data is still being read.
				buf.swap(_bsx_preloaded_sprite);
				_bsx_has_preloaded_sprite = false;
			} else {
				buf.assign(b.begin() + (ptrdiff_t)start, b.begin() + (ptrdiff_t)(start + size));
			}
			_bsx_record_data_pos = start;
			DecodeSpecialSprite(buf.data(), buf.size());
			if (_bsx_skip_sprites == -1) break;
		} else {
			// Real sprites met here were not taken by a handler. They are passed over, but count
			// towards the records to skip.
			if (!SkipRealSpritePixels(b, &_bsx_file_pos, type, size)) break;
			if (_bsx_skip_sprites > 0) _bsx_skip_sprites--;
		}
	}
	_bsx_file_bytes = nullptr;
	_bsx_slot_open = false;
}

/* ==== Reset ==== */

/** An entry of the list the files were last loaded from. */
struct LoadedBSXListEntry {
	std::string filename;
	uint8 md5sum[16];
	std::vector<uint32> param;
};
static std::vector<LoadedBSXListEntry> _bsx_loaded_list;

// Clears the head as well, so calling it again for the same file, after activation and then in the
// reset, frees nothing twice.
static void FreeBSXLabels(BSXLoadedFile *f)
{
	for (BSXLabel *l = f->label; l != nullptr;) {
		BSXLabel *next = l->next;
		std::free(l);
		l = next;
	}
	f->label = nullptr;
}

void ResetBSXLoaderState()
{
	for (BSXLoadedFile *f = _bsx_loaded_files; f != nullptr;) {
		BSXLoadedFile *next = f->next;
		FreeBSXLabels(f);
		std::free(f->spritegroups);
		if (f->stations != nullptr) {
			for (uint i = 0; i < 256; i++)
				FreeStationSpec(f->stations[i]);
		}
		std::free(f->stations);
		std::free(f->filename);
		std::free(f);
		f = next;
	}
	_bsx_loaded_files = nullptr;
	_bsx_loaded_list.clear(); // no file is loaded now, as from an empty list
	_bsx_current_file = nullptr;
	_bsx_current_config = nullptr;
	std::memset(_bsx_cargo_allowed, 0, sizeof(_bsx_cargo_allowed));
	std::memset(_bsx_cargo_disallowed, 0, sizeof(_bsx_cargo_disallowed));
	std::memset(_bsx_engine_owner, 0, sizeof(_bsx_engine_owner));
	_train_image_width = 29;
	_bsx_misc_features = 0;
	_train_image_y_offset = 0;
	_bsx_two_company_colours = 0;
	_bsx_signal_base = 0;
	_bsx_coast_base = 0;
	_bsx_skip_sprites = 0;
	_bsx_has_preloaded_sprite = false;
	_bsx_data_blocks = 0;
	_bsx_data_type = 0;
	_bsx_last_engine_count = 0;
}

static void RecordLoadedBSXList()
{
	_bsx_loaded_list.clear();
	for (const BSXConfigEntry *c = _bsx_game_list; c != nullptr; c = c->next) {
		LoadedBSXListEntry e;
		e.filename = c->filename != nullptr ? c->filename : "";
		// The parameters are taken from the config entry, not from the loaded file, so values
		// written by ParamSet don't make the list look changed.
		std::memcpy(e.md5sum, c->md5sum, sizeof(e.md5sum));
		e.param.assign(c->param, c->param + std::min<uint>(c->num_params, lengthof(c->param)));
		_bsx_loaded_list.push_back(std::move(e));
	}
}

// Compares names, digests and parameters entry by entry, so the order counts as well: the same
// files in another order are a different list.
bool IsBSXConfigListLoaded()
{
	size_t i = 0;
	for (const BSXConfigEntry *c = _bsx_game_list; c != nullptr; c = c->next, i++) {
		if (i == _bsx_loaded_list.size()) return false;
		const LoadedBSXListEntry &e = _bsx_loaded_list[i];
		if (e.filename != (c->filename != nullptr ? c->filename : "")) return false;
		if (std::memcmp(e.md5sum, c->md5sum, sizeof(e.md5sum)) != 0) return false;
		if (e.param.size() != std::min<uint>(c->num_params, lengthof(c->param))) return false;
		if (!std::equal(e.param.begin(), e.param.end(), c->param)) return false;
	}
	// The game's list may have ended first; entries left over in the recorded list mean that a
	// file was removed.
	return i == _bsx_loaded_list.size();
}

/** Runs stages 2-4 over the game's list from the given first SpriteID and file slot. */
void RunBSXLoadingStages(uint32 first_sprite, uint first_slot)
{
	RecordLoadedBSXList();
	BuildOstrandFeatureBits();
	/* Flags of an earlier load say nothing about this one. */
	for (BSXConfigEntry *c = _bsx_game_list; c != nullptr; c = c->next)
		c->flags &= (uint8)~(BSX_CFG_ACTIVATED | BSX_CFG_DISABLED);
	for (uint8 stage = BSX_STAGE_LABELSCAN; stage <= BSX_STAGE_ACTIVATION; stage++) {
		_bsx_next_sprite = first_sprite;
		uint slot = first_slot;
		for (BSXConfigEntry *c = _bsx_game_list; c != nullptr; c = c->next) {
			// Tested again in every stage, because handlers switch files off along the way, other
			// files through BSXInhibit included.
			if (c->flags & (BSX_CFG_DISABLED | BSX_CFG_NOT_FOUND)) continue;
			std::vector<uint8> bytes;
			if (!ReadBSXFileBytes(c->filename, &bytes)) {
				// LoadBSXFileInStage hasn't been called for this entry yet, and the message takes
				// its file name from the current config.
				_bsx_current_config = c;
				LogBSXMessage(3, "file missing, switched off");
				c->flags |= BSX_CFG_DISABLED;
				c->flags &= (uint8)~BSX_CFG_ACTIVATED;
				continue;
			}
			if (stage == BSX_STAGE_LABELSCAN) {
				BSXLoadedFile *f = FindLoadedBSXFileByName(c->filename);
				if (f == nullptr) {
					f = static_cast<BSXLoadedFile *>(std::calloc(1, sizeof(BSXLoadedFile)));
					if (f == nullptr) error("Out of memory");
					f->filename = strdup(c->filename);
					if (f->filename == nullptr) error("Out of memory");
					BSXLoadedFile **l = &_bsx_loaded_files;
					while (*l != nullptr)
						l = &(*l)->next;
					*l = f;
				}
				// Parameters are copied from the config in this stage only, so what ParamSet
				// writes during init is still there in activation.
				f->param_end = c->num_params;
				std::memcpy(f->param, c->param, sizeof(f->param));
				_bsx_current_file = f;
				/* A damaged file installs nothing: switched off before the stages that would. */
				if (!IsBSXFileIntact(bytes)) {
					_bsx_current_config = c;
					LogBSXMessage(3, "damaged, switched off");
					c->flags |= BSX_CFG_DISABLED;
					continue;
				}
			}
			// A slot number is used up only by a file that gets this far. The numbers may differ
			// between stages, which does no harm, as only activation opens the slot.
			LoadBSXFileInStage(c, bytes, slot++, stage);
			if (stage == BSX_STAGE_ACTIVATION && _bsx_current_file != nullptr) {
				// Labels and sprite groups serve only while the file is walked, and activation is
				// the last walk, so they are released here rather than kept until the reset.
				FreeBSXLabels(_bsx_current_file);
				std::free(_bsx_current_file->spritegroups);
				_bsx_current_file->spritegroups = nullptr;
				_bsx_current_file->spritegroups_count = 0;
			}
		}
	}
	_bsx_current_file = nullptr;
	_bsx_current_config = nullptr;
}

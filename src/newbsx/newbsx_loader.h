/**
 * @file newbsx_loader.h The extension-file reader: the record stream, the five loading stages, the action table and
 * the loader's shared state.
 */
#ifndef NEWBSX_NEWBSX_LOADER_H
#define NEWBSX_NEWBSX_LOADER_H

#include "newbsx/newbsx_config.h"

#include <string>
#include <vector>

/** A label of action 0x10: where to go back to or on to. */
struct BSXLabel {
	uint8 label;
	uint32 sprite_number; ///< of the action 0x10 record
	uint32 pos;           ///< file position just after that record
	BSXLabel *next;
};

struct StationSpec;
struct SpriteGroup;

/** One extension file taken into the game. */
struct BSXLoadedFile {
	char *filename;
	uint32 bsxid;
	uint16 sprite_offset; ///< first SpriteID of the file
	uint8 version;
	BSXLoadedFile *next;
	uint32 spriteset_start, spriteset_numsets, spriteset_numents, spriteset_feature;
	uint32 spriteset_registered; ///< sprites of the last sets that the file really had
	int32 spritegroups_count;
	SpriteGroup **spritegroups;
	uint32 sound_offset;
	StationSpec **stations;
	uint32 param[128];
	uint32 param_end; ///< the parameter count
	BSXLabel *label;
};

enum BSXLoadingStage : uint8 {
	BSX_STAGE_FILESCAN = 0,
	BSX_STAGE_SAFETYSCAN = 1,
	BSX_STAGE_LABELSCAN = 2,
	BSX_STAGE_INIT = 3,
	BSX_STAGE_ACTIVATION = 4,
};

extern BSXLoadedFile *_bsx_loaded_files;
extern uint8 _bsx_loading_stage;
extern BSXLoadedFile *_bsx_current_file;
extern BSXConfigEntry *_bsx_current_config;
extern uint32 _bsx_next_sprite;
extern uint32 _bsx_sprite_number;
extern int32 _bsx_skip_sprites;
extern uint32 _ostrand_feature_bits[4];
extern uint32 _bsx_engine_owner[256];
extern uint16 _bsx_cargo_allowed[256];
extern uint16 _bsx_cargo_disallowed[256];
extern uint8 _bsx_misc_features;
extern uint8 _bsx_two_company_colours;
extern uint32 _bsx_signal_base;
extern uint32 _bsx_coast_base;
/** The engines named by the last action 0x03 that was no wagon override. */
extern uint8 _bsx_last_engines[128];
extern uint _bsx_last_engine_count;
/** Data or import blocks still expected after action 0x11, and their kind (0 sounds). */
extern uint8 _bsx_data_blocks;
extern uint8 _bsx_data_type;
extern uint _bsx_file_slot;

/** Extension files are addressed by 24-bit positions: this size and above is refused. */
static constexpr size_t BSX_MAX_FILE_SIZE = 16u << 20;

/** Whether a configured name may be opened: relative, no ".." part, and its path within 260 bytes. */
bool IsSafeBSXFileName(const char *name);
/** Reads the whole file below the data directory; false when it is missing, unsafe to name or too large. */
bool ReadBSXFileBytes(const char *name, std::vector<uint8> *bytes);
/** Whether every record lies inside the file (a missing size-0 record at the end is no damage). */
bool IsBSXFileIntact(const std::vector<uint8> &bytes);

/** An action's data with a read cursor; reads past the end give 0 and mark the reader overrun. */
struct BSXReader {
	const uint8 *data;
	size_t len;
	size_t pos;
	bool overrun;

	BSXReader(const uint8 *d, size_t l) : data(d), len(l), pos(0), overrun(false) {}
	size_t Left() const { return pos < len ? len - pos : 0; }
	uint8 Byte()
	{
		if (pos >= len) {
			overrun = true;
			return 0;
		}
		return data[pos++];
	}
	uint16 Word() { return (uint16)(Byte() | Byte() << 8); }
	uint32 Dword()
	{
		uint32 lo = Word();
		return lo | (uint32)Word() << 16;
	}
	uint16 ExtendedByte()
	{
		uint8 b = Byte();
		return b == 0xFF ? Word() : b;
	}
	/** A 1-, 2- or 4-byte value; another size reads nothing and gives 0 (a file cannot stop the game). */
	uint32 Var(uint size)
	{
		switch (size) {
		case 1: return Byte();
		case 2: return Word();
		case 4: return Dword();
		default: return 0;
		}
	}
};

using BSXActionProc = void(BSXReader &r);
/** Whether the action is long enough; logs the refusal when not. */
bool CheckBSXLength(size_t len, size_t wanted, const char *who);
/** Marks the current file unsafe for static use and stops reading it. */
void MarkBSXFileUnsafe(BSXReader &r);
/** Stops reading the current file and keeps it from being activated. */
void DisableCurrentBSXFile();
/**
 * Registers the record after the current one to the SpriteID and moves past it; false when the file has no further
 * record or the SpriteID lies past the sprite table (the file is then switched off).
 */
bool RegisterBSXSprite(uint32 id);
/** Moves past the record after the current one without registering it; false when there is none. */
bool SkipBSXSprite();
/** A text from the reader up to its terminator, or false when there is no terminator inside the data. */
bool ReadBSXText(BSXReader &r, std::string *out);
/** Engine counts and first engine indexes of the four vehicle features. */
static constexpr uint BSX_FEATURE_FIRST_ENGINE[4] = {0, 116, 204, 215};
static constexpr uint BSX_FEATURE_ENGINE_COUNT[4] = {116, 88, 11, 41};
/* The actions of newbsx_actions.cpp: 0x01, 0x03, 0x04, 0x05, 0x0A, 0x11, 0x12. */
void NewSpriteSet(BSXReader &r);
void FeatureMapSpriteGroup(BSXReader &r);
void FeatureNewName(BSXReader &r);
void GraphicsNew(BSXReader &r);
void SpriteReplace(BSXReader &r);
void BSXSound(BSXReader &r);
void LoadFontGlyph(BSXReader &r);
/* Action 0x00. */
void FeatureChangeInfo(BSXReader &r);
void SafeChangeInfo(BSXReader &r);

/** Reads one file (given as its bytes) in one stage. */
void LoadBSXFileInStage(BSXConfigEntry *config, const std::vector<uint8> &bytes, uint slot, uint8 stage);
/** A file parameter (variable below 0x80) or an in-game variable; see the variable table. */
uint32 ReadBSXParameter(uint variable, uint32 *p);
BSXLoadedFile *FindLoadedBSXFileById(uint32 bsxid);
BSXLoadedFile *FindLoadedBSXFileByName(const char *name);

/** A loader message; severity 3 (the file is switched off) reaches the console as "NewBSX: FILE: TEXT". */
void LogBSXMessage(int severity, const char *fmt, ...) CORVANE_PRINTF(2, 3);
/** The last message printed, for the tests. */
const char *LastBSXMessage();

/** Runs the label-scan, init and activation stages over the game's list from the first SpriteID and file slot. */
void RunBSXLoadingStages(uint32 first_sprite, uint first_slot);
/** Frees the loaded files (their station designs too) and clears the loader's state and the lists it filled. */
void ResetBSXLoaderState();
/** Frees the bridges' sprite tables that files gave and puts the built-in bridges back. */
void ResetBSXBridges();

#endif /* NEWBSX_NEWBSX_LOADER_H */

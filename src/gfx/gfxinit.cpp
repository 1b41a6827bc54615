/** @file gfxinit.cpp Base graphics loading: data-file digests, the choice of set and the fixed sprite numbering. */
#include "gfx/gfxinit.h"

#include "core/fileio.h"
#include "core/game_main.h"
#include "core/md5.h"
#include "core/settings.h"
#include "gfx/gfxinit_table.h"
#include "gfx/palette.h"
#include "gfx/spritecache.h"
#include "gfx/text.h"
#include "newbsx/newbsx.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#if __has_include("table/data_digests.h")
/* The digests of the files the generator writes: {name, md5} rows in _data_file_digests. */
#include "table/data_digests.h"
#define HAVE_DATA_DIGESTS
#endif

namespace {

#ifdef HAVE_DATA_DIGESTS
// A string comparison that can run at compile time. It stops at the first difference or at the end
// of a, and the final test is true only if both strings end there: "ab" against "abc" compares the
// terminator with 'c' and fails.
constexpr bool SameName(const char *a, const char *b)
{
	while (*a != '\0' && *a == *b)
		a++, b++;
	return *a == *b;
}
#endif

/** A row of a digest table; a file whose digest is not known gets zeros, so its check fails and only prints. */
constexpr BaseFileEntry Row(const char *name)
{
	BaseFileEntry e{name, {}};
#ifdef HAVE_DATA_DIGESTS
	// A set may leave a row without a file; such a row keeps its null name, which LoadSpriteTables
	// takes as the end of the further files.
	if (name == nullptr) return e;
	for (const auto &d : _data_file_digests) {
		if (!SameName(d.name, name)) continue;
		for (int i = 0; i < 16; i++)
			e.md5[i] = d.md5[i];
		break;
	}
#endif
	return e;
}

} // namespace

#define ROWS7(t)                                                                                                                           \
	{                                                                                                                                      \
		Row(t[0]), Row(t[1]), Row(t[2]), Row(t[3]), Row(t[4]), Row(t[5]), Row(t[6])                                                        \
	}
const BaseFileEntry _dos_base_files[7] = ROWS7(_dos_base_file_names);
const BaseFileEntry _win_base_files[7] = ROWS7(_win_base_file_names);
#undef ROWS7
const BaseFileEntry _sound_bank_files[2] = {Row(SOUND_BANK_FILE_NAME), Row(SOUND_BANK_FILE_NAME)};
const BaseFileEntry _extra_graphics_files[8] = {
    Row(_extra_graphics_file_names[0]), Row(_extra_graphics_file_names[1]), Row(_extra_graphics_file_names[2]),
    Row(_extra_graphics_file_names[3]), Row(_extra_graphics_file_names[4]), Row(_extra_graphics_file_names[5]),
    Row(_extra_graphics_file_names[6]), Row(_extra_graphics_file_names[7]),
};

/** Closing sentence of the two missing-data messages. */
static const char MISSING_DATA_HINT[] = " See \"The game's data files\" in the README.";

// True only if the file opens and its MD5 equals the entry's. With warn set, read errors and wrong
// digests are printed, while a file that cannot be opened fails silently.
bool CheckFileDigest(const BaseFileEntry &entry, bool warn)
{
	const char *dir = _directories.data_dir != nullptr ? _directories.data_dir : "";
	char path[260];
	// No separator is added, so data_dir has to end with one.
	int n = snprintf(path, sizeof(path), "%s%s", dir, entry.filename);
	// A path cut short by the buffer could name a different file, so it counts as a failure.
	if (n < 0 || (size_t)n >= sizeof(path)) return false;

	FILE *f = fopen(path, "rb");
	if (f == nullptr) {
		// On a file system that respects case the name may be stored in lower case. The second
		// attempt changes the file name alone, since the directory must stay as configured.
		for (char *p = path + strlen(dir); *p != '\0'; p++)
			*p = (char)tolower((unsigned char)*p);
		f = fopen(path, "rb");
		if (f == nullptr) return false;
	}

	Md5State md5;
	Md5Reset(&md5);
	uint8 buf[1024];
	size_t len;
	while ((len = fread(buf, 1, sizeof(buf), f)) != 0)
		Md5AddData(&md5, buf, len);
	if (ferror(f) && warn) fprintf(stderr, "Error Reading from %s \n", path);
	fclose(f);

	uint8 digest[16];
	Md5GetDigest(&md5, digest);
	if (memcmp(digest, entry.md5, sizeof(digest)) == 0) return true;
	if (warn) fprintf(stderr, "MD5 of %s is ****INCORRECT**** - File Corrupt.\n", entry.filename);
	return false;
}

// Returns 1 for the DOS set and 0 for the Windows set, where 5 good files make a set complete. A
// complete Windows set wins over a complete DOS set. With neither complete, DOS is taken only if
// it has some good file and Windows has none: 4 DOS and 3 Windows files still give 0.
uint8 ChooseBaseSet(uint dos_ok, uint win_ok)
{
	if (win_ok == 5) return 0;
	if (dos_ok == 5) return 1;
	if (win_ok == 0 && dos_ok > 0) return 1;
	return 0;
}

/** Good files of a set among the main, further and climate rows (the DOS dummy file has no digest to test). */
static uint CountGoodFiles(const BaseFileEntry *files)
{
	uint ok = 0;
	for (uint row : {0u, 1u, 4u, 5u, 6u})
		ok += CheckFileDigest(files[row], true) ? 1 : 0;
	return ok;
}

// Checks both base sets, the sound bank and the extra graphics, then settles which base set to
// use. Problems are reported but do not change the flow here, and a later LoadSpriteTables reads
// the resulting _dos_palette.
void VerifyBaseDataFiles()
{
	uint dos_ok = CountGoodFiles(_dos_base_files);
	uint win_ok = CountGoodFiles(_win_base_files);

	// One matching row is enough; the message appears if both fail.
	if (!CheckFileDigest(_sound_bank_files[0], false) && !CheckFileDigest(_sound_bank_files[1], false)) {
		char msg[256];
		snprintf(msg, sizeof(msg), "Halvex needs the original game's %s data file in order to run properly.%s", SOUND_BANK_MESSAGE_NAME,
		         MISSING_DATA_HINT);
		ShowErrorText(msg);
	}

	for (const BaseFileEntry &e : _extra_graphics_files) {
		if (CheckFileDigest(e, false)) continue;
		char msg[256];
		snprintf(msg, sizeof(msg), "Halvex needs the original game's BSX data files in order to run properly.%s", MISSING_DATA_HINT);
		ShowErrorText(msg);
	}

	// A non-zero setting is kept even if the files of that set failed their checks.
	if (_dos_palette == 0) _dos_palette = ChooseBaseSet(dos_ok, win_ok);
}

/** Opens a graphics file into its slot, refusing slots that are not the graphics files'. */
static void OpenGraphicsSlot(const char *filename, uint slot)
{
	if (slot > LAST_GRAPHICS_FILE_SLOT) error("Too many graphics files: no file slot left for '%s'", filename);
	FioOpenSlot(slot, filename);
}

// Registers the sprites of a file under the numbers its table gives. The table is a list of pairs:
// first and last sprite inclusive, or SPRITE_INDEX_SKIP with a count of records to pass over,
// closed by SPRITE_INDEX_END. Records are consumed in file order, so a pair 10, 12 takes the next
// three records as sprites 10, 11 and 12, and one wrong count shifts all that follow.
void LoadBsxIndexed(const char *filename, const uint32 *index_table, uint slot)
{
	OpenGraphicsSlot(filename, slot);
	for (; index_table[0] != SPRITE_INDEX_END; index_table += 2) {
		if (index_table[0] == SPRITE_INDEX_SKIP) {
			SkipSpriteRecords(index_table[1]);
			continue;
		}
		for (uint32 id = index_table[0]; id <= index_table[1]; id++) {
			if (!RegisterNextSprite(id, (int)slot)) {
				error("Graphics file '%s' ends before sprite %u that its index table names", filename, (uint)id);
			}
		}
	}
}

// Registers every record of a file under consecutive numbers from load_index until the file ends,
// and returns how many there were. Callers add that to their own index to find the next free
// number.
uint LoadSpriteFileSequential(const char *filename, SpriteID load_index, uint slot)
{
	OpenGraphicsSlot(filename, slot);
	SpriteID id = load_index;
	for (;;) {
		// Tested before each registration, so no number at or above MAX_SPRITES is handed out.
		if (id >= MAX_SPRITES) {
			error("Too many sprites. Recompile with higher MAX_SPRITES value or remove some custom BSX files.");
		}
		if (!RegisterNextSprite(id, (int)slot)) break;
		id++;
	}
	return id - load_index;
}

/** A fixed file must fill its range exactly, or every later sprite would be shifted. */
static void CheckLoadIndex(SpriteID load_index, SpriteID expected, const char *what)
{
	if (load_index != expected) {
		error("The graphics files do not fit the sprite layout (%s): sprite %u reached, %u expected", what, (uint)load_index,
		      (uint)expected);
	}
}

/** What the last LoadSpriteTables loaded, and the heap and file slots it left; heap generation 0 never matches. */
static struct {
	// The two generation counters tell whether the heap or the file slots changed after the load,
	// even if landscape and palette are the same.
	uint32 heap_generation;
	uint32 slot_generation;
	uint8 landscape;
	decltype(_dos_palette) dos_palette;
} _loaded_sprite_tables;

bool AreSpriteTablesLoadedFor(uint8 landscape)
{
	return _loaded_sprite_tables.heap_generation != 0 && _loaded_sprite_tables.heap_generation == _sprite_heap_generation &&
	       _loaded_sprite_tables.slot_generation == _fio_slot_generation &&
	       _loaded_sprite_tables.landscape == landscape && _loaded_sprite_tables.dos_palette == _dos_palette;
}

// Rebuilds the whole sprite numbering for the current base set and landscape. Each file gets its
// own slot, counted up by slot++, and the order of the files is part of the layout: sequential
// files continue from load_index, and indexed files use the numbers in their tables.
void LoadSpriteTables()
{
	InitSpriteHeap();

	const BaseFileEntry *files = _dos_palette ? _dos_base_files : _win_base_files;
	uint slot = 0;
	LoadBsxIndexed(files[BASE_SET_MAIN_ROW].filename, _main_index_table, slot++);

	for (const auto &copy : _copied_sprite_locations)
		CopySpriteLocation(copy[0], copy[1]);

	SpriteID load_index = SPR_FURTHER_FILES_BASE;
	// These rows follow the main file. The loop ends at the first climate row or at a row without
	// a name, so sets with fewer files work too.
	for (uint row = 1; row < BASE_SET_FIRST_CLIMATE_ROW && files[row].filename != nullptr; row++) {
		load_index += LoadSpriteFileSequential(files[row].filename, load_index, slot++);
	}

	const uint landscape = _opt.landscape;
	// Landscapes 1 to 3 use file rows 4 to 6 and index tables 0 to 2; landscape 0 needs no file of
	// its own. Its sprite numbers come from the table, so load_index stays as it is.
	if (landscape >= 1 && landscape <= 3) {
		LoadBsxIndexed(files[3 + landscape].filename, _climate_index_tables[landscape - 1], slot++);
	}

	// This catches further files with too many or too few sprites before the fixed extra files are
	// numbered after them.
	CheckLoadIndex(load_index, SPR_SIGNALS_BASE, "load_index == SPR_SIGNALS_BASE");
	load_index += LoadSpriteFileSequential(_extra_graphics_file_names[EXTRA_GFX_NSIGNALS], load_index, slot++);
	CheckLoadIndex(load_index, SPR_CANALS_BASE, "load_index == SPR_CANALS_BASE");
	load_index += LoadSpriteFileSequential(_extra_graphics_file_names[EXTRA_GFX_CANALS], load_index, slot++);
	CheckLoadIndex(load_index, SPR_SLOPES_BASE, "load_index == SPR_SLOPES_BASE");
	LoadBsxIndexed(_extra_graphics_file_names[EXTRA_GFX_TRKFOUND], _foundation_index_tables[landscape & 3], slot++);

	// LoadBsxIndexed reports no count, so the running index is set afresh to the next fixed base
	// after an indexed file.
	load_index = SPR_AUTORAIL_BASE;
	load_index += LoadSpriteFileSequential(_extra_graphics_file_names[EXTRA_GFX_AUTORAIL], load_index, slot++);
	CheckLoadIndex(load_index, SPR_ELRAIL_BASE, "load_index == SPR_ELRAIL_BASE");
	load_index += LoadSpriteFileSequential(_extra_graphics_file_names[EXTRA_GFX_ELRAIL], load_index, slot++);
	CheckLoadIndex(load_index, SPR_2CCMAP_BASE, "load_index == SPR_2CCMAP_BASE");
	load_index += LoadSpriteFileSequential(_extra_graphics_file_names[EXTRA_GFX_2CCMAP], load_index, slot++);
	CheckLoadIndex(load_index, SPR_CORVANE_BASE, "load_index == SPR_CORVANE_BASE");
	LoadBsxIndexed(_extra_graphics_file_names[EXTRA_GFX_CORVANE], _corvane_index_table, slot++);

	load_index = SPR_AIRPORTS_BASE;
	load_index += LoadSpriteFileSequential(_extra_graphics_file_names[EXTRA_GFX_AIRPORTS], load_index, slot++);

	ResetGlyphMap();
	// Additional files get the first number after the airport sprites and the next unused slot.
	LoadAllBSXFiles(load_index, slot);
	LoadBasePalette();
	// Recorded last, after the loader has opened its own files, so the stored generations are the
	// ones AreSpriteTablesLoadedFor will find if nothing has changed since.
	_loaded_sprite_tables = {_sprite_heap_generation, _fio_slot_generation, (uint8)landscape, _dos_palette};
}

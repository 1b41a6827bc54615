/** @file gen_gfx_main.cpp Writes every graphics file of the base sets and this system's extra files.
 * Usage: gen_gfx FONT_DIR OUTPUT_DIR */
#include "catalogue.h"
#include "common/file_util.h"
#include "fonts.h"
#include "gfx/gfxinit_table.h"

#include <cstdio>

using namespace gfxgen;

namespace {

// Turns one drawn picture into a record. The pseudo flag is tested first, and such a record takes
// its bytes from d.data and leaves d.sprite unread.
void Add(bsx::FileWriter &w, const Drawn &d)
{
	if (d.pseudo) {
		w.AddPseudo(d.data);
	} else if (d.chunked) {
		w.AddChunkedSprite(d.sprite);
	} else {
		w.AddSprite(d.sprite);
	}
}

/** Records in the order an index table reads them: ids for registered pairs, unused records for skips. */
void AddIndexed(bsx::FileWriter &w, const uint32_t *table, unsigned landscape)
{
	// The table is a flat list of pairs read up to the end marker. An ordinary pair is an
	// inclusive range, so 10, 12 gives three records, while after a skip marker the second value
	// is a count.
	for (; table[0] != SPRITE_INDEX_END; table += 2) {
		if (table[0] == SPRITE_INDEX_SKIP) {
			for (uint32_t k = 0; k < table[1]; k++) Add(w, DrawUnusedRecord());
		} else {
			for (uint32_t id = table[0]; id <= table[1]; id++) Add(w, DrawSprite(id, landscape));
		}
	}
}

// Here the second number is a count, not a last id: first 100 with count 3 draws 100, 101 and 102.
void AddSequential(bsx::FileWriter &w, uint32_t first, uint32_t count, unsigned landscape)
{
	for (uint32_t id = first; id < first + count; id++) Add(w, DrawSprite(id, landscape));
}

bool Write(const std::string &dir, const char *name, const bsx::FileWriter &w)
{
	if (WriteIfChanged(dir + "/" + name, w.Finish())) return true;
	fprintf(stderr, "gen_gfx: cannot write %s/%s\n", dir.c_str(), name);
	return false;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 3) {
		fprintf(stderr, "usage: %s FONT_DIR OUTPUT_DIR\n", argv[0]);
		return 2;
	}
	std::string error;
	// MakeGlyph renders from the faces loaded here, so this has to succeed before any glyph is
	// drawn.
	if (!OpenFonts(argv[1], error)) {
		fprintf(stderr, "gen_gfx: %s\n", error.c_str());
		return 1;
	}
	std::string out = argv[2];
	bool ok = true;

	/* Both base sets hold the same pictures: the sprites never use the palette entries in which they differ. */
	bsx::FileWriter main_file;
	AddIndexed(main_file, _main_index_table, 0);
	// A failed first write skips its twin, but the &= still lets later files be tried and keeps
	// the failure for the exit status.
	ok &= Write(out, _dos_base_file_names[0], main_file) && Write(out, _win_base_file_names[0], main_file);

	bsx::FileWriter further;
	AddSequential(further, SPR_FURTHER_FILES_BASE, FURTHER_FILES_SPRITE_COUNT, 0);
	ok &= Write(out, _dos_base_file_names[1], further) && Write(out, _win_base_file_names[1], further);
	// This name gets a file without any records.
	ok &= Write(out, _dos_base_file_names[2], bsx::FileWriter());

	for (unsigned landscape = 1; landscape <= 3; landscape++) {
		bsx::FileWriter climate;
		AddIndexed(climate, _climate_index_tables[landscape - 1], landscape);
		unsigned row = BASE_SET_FIRST_CLIMATE_ROW + landscape - 1;
		ok &= Write(out, _dos_base_file_names[row], climate) && Write(out, _win_base_file_names[row], climate);
	}

	bsx::FileWriter signals, canals, foundations, autorail, elrail, twocc, corvane, airports;
	AddSequential(signals, SPR_SIGNALS_BASE, NSIGNALS_SPRITE_COUNT, 0);
	AddSequential(canals, SPR_CANALS_BASE, CANALS_SPRITE_COUNT, 0);
	// With N sprites per climate the file holds 3 + 4 * (N + 2) records. The same ids repeat four
	// times, differing only in the landscape passed.
	for (int k = 0; k < 3; k++) Add(foundations, DrawUnusedRecord());
	for (unsigned landscape = 0; landscape < 4; landscape++) {
		AddSequential(foundations, SPR_SLOPES_BASE, FOUNDATION_SPRITE_COUNT, landscape);
		for (int k = 0; k < 2; k++) Add(foundations, DrawUnusedRecord());
	}
	AddSequential(autorail, SPR_AUTORAIL_BASE, AUTORAIL_SPRITE_COUNT, 0);
	AddSequential(elrail, SPR_ELRAIL_BASE, ELRAIL_SPRITE_COUNT, 0);
	AddSequential(twocc, SPR_2CCMAP_BASE, TWOCC_SPRITE_COUNT, 0);
	AddIndexed(corvane, _corvane_index_table, 0);
	AddSequential(airports, SPR_AIRPORTS_BASE, AIRPORTS_SPRITE_COUNT, 0);
	// Entries pair with _extra_graphics_file_names by position, not by the order filled above. A
	// larger EXTRA_GFX_COUNT needs more entries, since missing ones become null and are
	// dereferenced below.
	const bsx::FileWriter *extra[EXTRA_GFX_COUNT] = {&signals, &twocc, &airports, &autorail, &canals, &elrail, &corvane, &foundations};
	for (unsigned k = 0; k < EXTRA_GFX_COUNT; k++) ok &= Write(out, _extra_graphics_file_names[k], *extra[k]);
	if (foundations.Count() != TRKFOUND_RECORD_COUNT) {
		fprintf(stderr, "gen_gfx: trkfoundw.bsx has %zu records, not %u\n", foundations.Count(), TRKFOUND_RECORD_COUNT);
		ok = false;
	}
	return ok ? 0 : 1;
}

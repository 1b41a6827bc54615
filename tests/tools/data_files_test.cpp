/** @file data_files_test.cpp The generated graphics files: record counts base graphics loading demands, and the
 * format rules the loaders depend on. */
#include "bsx_test_reader.h"
#include "common/file_util.h"
#include "gfx/gfxinit_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

std::vector<TestRecord> LoadRecords(const std::string &name)
{
	std::string data, error;
	std::vector<TestRecord> records;
	EXPECT_TRUE(ReadWholeFile(std::string(CORVANE_GAME_DIR) + "/data/" + name, data)) << name;
	EXPECT_TRUE(ReadTestRecords(data, records, error)) << name << ": " << error;
	return records;
}

/** Maps the ids an index table registers to their records. */
std::map<uint32_t, const TestRecord *> Register(const std::vector<TestRecord> &records, const uint32_t *table)
{
	std::map<uint32_t, const TestRecord *> ids;
	size_t n = 0;
	for (; table[0] != SPRITE_INDEX_END; table += 2) {
		if (table[0] == SPRITE_INDEX_SKIP) {
			n += table[1];
			continue;
		}
		for (uint32_t id = table[0]; id <= table[1]; id++, n++) {
			if (n < records.size()) ids[id] = &records[n];
		}
	}
	return ids;
}

} // namespace

TEST(DataFiles, RecordCountsMatchTheLoader)
{
	struct Count {
		const char *file;
		size_t records;
	} counts[] = {
		{"BGX1.BSX", MAIN_FILE_RECORD_COUNT}, {"BGX1R.BSX", MAIN_FILE_RECORD_COUNT},
		{"BGXIR.BSX", FURTHER_FILES_SPRITE_COUNT},
		{"BGXC.BSX", IndexTableRecordCount(_climate1_index_table)}, {"BGXCR.BSX", IndexTableRecordCount(_climate1_index_table)},
		{"BGXH.BSX", IndexTableRecordCount(_climate2_index_table)}, {"BGXHR.BSX", IndexTableRecordCount(_climate2_index_table)},
		{"BGXT.BSX", IndexTableRecordCount(_climate3_index_table)}, {"BGXTR.BSX", IndexTableRecordCount(_climate3_index_table)},
		{"nsignalsw.bsx", NSIGNALS_SPRITE_COUNT}, {"canalsw.bsx", CANALS_SPRITE_COUNT},
		{"trkfoundw.bsx", TRKFOUND_RECORD_COUNT}, {"autorail.bsx", AUTORAIL_SPRITE_COUNT},
		{"elrailsw.bsx", ELRAIL_SPRITE_COUNT}, {"2ccmap.bsx", TWOCC_SPRITE_COUNT},
		{"corvane.bsx", IndexTableRecordCount(_corvane_index_table)}, {"airports.bsx", AIRPORTS_SPRITE_COUNT},
	};
	for (const Count &c : counts) EXPECT_EQ(LoadRecords(c.file).size(), c.records) << c.file;
	/* The DOS set's further files together end exactly where the signals begin. */
	EXPECT_EQ(LoadRecords("BGXI.BSX").size() + LoadRecords("dosdummy.bsx").size(), FURTHER_FILES_SPRITE_COUNT);
	/* Every landscape's foundation block lies inside the file. */
	for (const uint32_t *t : _foundation_index_tables) EXPECT_LE(IndexTableRecordCount(t), TRKFOUND_RECORD_COUNT);
}

TEST(DataFiles, FormatRulesTheLoadersRelyOn)
{
	const char *files[] = {"BGX1R.BSX", "BGXIR.BSX", "BGXCR.BSX", "BGXHR.BSX", "BGXTR.BSX", "nsignalsw.bsx", "canalsw.bsx",
		"trkfoundw.bsx", "autorail.bsx", "elrailsw.bsx", "2ccmap.bsx", "corvane.bsx", "airports.bsx"};
	for (const char *f : files) {
		for (const TestRecord &r : LoadRecords(f)) {
			if (r.info == 0xFF) {
				EXPECT_GE(r.raw.size(), 2u) << f << ": a one-byte pseudo sprite ends a skipped stream";
			} else {
				EXPECT_GT(r.width, 0) << f;
				EXPECT_GT(r.height, 0) << f;
			}
		}
	}
	std::vector<TestRecord> main_file = LoadRecords("BGX1R.BSX"), corvane = LoadRecords("corvane.bsx");
	auto main_ids = Register(main_file, _main_index_table);
	auto corvane_ids = Register(corvane, _corvane_index_table);
	/* The stand-in for missing sprites and the cursors are real sprites; cursors stay within the 4096-pixel backup. */
	for (uint32_t id : {0u, 1u, 723u, 696u, 704u, 719u}) {
		ASSERT_TRUE(main_ids.count(id)) << id;
		EXPECT_NE(main_ids[id]->info, 0xFF) << id;
		EXPECT_LT(size_t(main_ids[id]->width) * main_ids[id]->height, 4096u) << id;
	}
	/* Recolour maps: a leading byte and 256 entries; 775-790 carry each colour's ramp at bytes 198-205. */
	for (uint32_t id = 771; id <= 804; id++) {
		if (id == 774) continue; // the corner dot sits among the recolour maps
		ASSERT_TRUE(main_ids.count(id)) << id;
		EXPECT_EQ(main_ids[id]->info, 0xFF) << id;
		EXPECT_GE(main_ids[id]->raw.size(), 257u) << id;
		EXPECT_EQ(main_ids[id]->raw[1], 0) << id << ": colour 0 stays transparent";
	}
	for (uint32_t id = 775; id <= 790; id++) {
		const std::string &m = main_ids[id]->raw;
		for (int b = 198; b < 205; b++) EXPECT_NE(m[b], 0) << id;
	}
	/* Glyphs of all three fonts use only the pixel values 0, 1 (letter) and 2 (shadow). */
	std::map<uint32_t, const TestRecord *> glyphs = main_ids;
	glyphs.insert(corvane_ids.begin(), corvane_ids.end());
	for (auto &[id, rec] : glyphs) {
		if (id < 2 || id > 673) continue;
		for (uint8_t p : rec->pixels) ASSERT_LE(p, 2) << "glyph sprite " << id;
	}
	/* '?' and '.' exist in every font: they stand in for missing glyphs and make the dots of cut texts. */
	for (uint32_t id : {33u, 16u, 257u, 240u, 481u, 464u}) EXPECT_TRUE(glyphs.count(id)) << id;
}

TEST(DataFiles, HeightStampsKeepSlopesValid)
{
	static const uint32_t FURTHER[] = {4793, 4895, SPRITE_INDEX_END, 0};
	std::vector<TestRecord> further = LoadRecords("BGXIR.BSX");
	auto ids = Register(further, FURTHER);
	for (uint32_t id = 4845; id <= 4881; id++) {
		ASSERT_TRUE(ids.count(id));
		const TestRecord &r = *ids[id];
		ASSERT_NE(r.info, 0xFF);
		EXPECT_FALSE(r.info & 8) << id << ": stamps must be in the plain layout";
		auto h = [&](int x, int y) { return (x < 0 || y < 0 || x >= r.width || y >= r.height) ? 0 : int(r.pixels[size_t(y) * r.width + x]); };
		for (int y = 0; y < r.height; y++) {
			for (int x = 0; x < r.width; x++) {
				ASSERT_LE(h(x, y), 15) << id;
				for (int dy = -1; dy <= 1; dy++) {
					for (int dx = -1; dx <= 1; dx++) ASSERT_LE(std::abs(h(x, y) - h(x + dx, y + dy)), 1) << id << " at " << x << "," << y;
				}
			}
		}
	}
}

#include "support/game_layout.h"
#include "core/settings.h"
#include "gfx/gfxinit.h"
#include "gfx/palette.h"
#include "gfx/palette_table.h"
#include "gfx/spritecache.h"


/** The game's own check and loader accept what the generator wrote: every digest matches, every landscape loads. */
TEST(DataFiles, GameVerifiesAndLoadsThem)
{
	corvane_test::ScopedDataDir data(CORVANE_GAME_DIR "/data");
	for (uint row : {0u, 1u, 4u, 5u, 6u}) {
		EXPECT_TRUE(CheckFileDigest(_dos_base_files[row], true)) << _dos_base_files[row].filename;
		EXPECT_TRUE(CheckFileDigest(_win_base_files[row], true)) << _win_base_files[row].filename;
	}
	EXPECT_TRUE(CheckFileDigest(_sound_bank_files[0], true));
	for (const BaseFileEntry &e : _extra_graphics_files) EXPECT_TRUE(CheckFileDigest(e, true)) << e.filename;
	for (uint8 dos : {0, 1}) {
		for (uint8 landscape = 0; landscape < 4; landscape++) {
			_dos_palette = dos;
			_opt.landscape = landscape;
			LoadSpriteTables(); // any count that does not fit the layout stops the program here
			EXPECT_TRUE(HasSpriteData(SPR_MISSING_SPRITE));
			EXPECT_TRUE(HasSpriteData(SPR_FLAT_WATER_TILE));
			EXPECT_TRUE(HasSpriteData(SPR_CORVANE_BASE));
			for (SpriteID id = 5526; id <= 5529; id++) EXPECT_FALSE(HasSpriteData(id)) << id;
			EXPECT_NE(GetRecolourTable(PALETTE_RECOLOUR_START), nullptr);
			EXPECT_EQ(GetSprite(SPR_FLAT_GRASS_TILE)->width, 64) << "a flat ground tile, from the west corner to the east";
			EXPECT_EQ(GetSprite(SPR_FLAT_GRASS_TILE)->x_offs, -32);
		}
	}
	_dos_palette = 0;
	_opt.landscape = 0;
}

/**
 * Every ground surface spans the whole tile from its west corner's column to its east corner's: at the
 * farthest zoom only every fourth column of a sprite is drawn, and a narrower tile leaves the corner
 * columns to the thin tips of its neighbours, which that sampling misses.
 */
TEST(DataFiles, GroundSurfacesSpanTheWholeTile)
{
	corvane_test::ScopedDataDir data(CORVANE_GAME_DIR "/data");
	struct Range {
		const char *what;
		SpriteID first, last;
	};
	const Range ranges[] = {
		{"void tile", 1004, 1004},
		{"grass and rough land", 3924, 4022},
		{"rocks", 4023, 4041},
		{"water", SPR_FLAT_WATER_TILE, SPR_FLAT_WATER_TILE},
		{"shores", 4062, 4069},
		{"fields", 4126, 4296},
		{"snow and desert", 4493, 4568},
	};
	for (uint8 landscape = 0; landscape < 4; landscape++) {
		_opt.landscape = landscape;
		LoadSpriteTables();
		for (const Range &r : ranges) {
			for (SpriteID id = r.first; id <= r.last; id++) {
				const RawSprite *s = GetSprite(id);
				EXPECT_EQ(s->x_offs, -32) << r.what << " " << id << " landscape " << (int)landscape;
				EXPECT_EQ(s->width, 64) << r.what << " " << id << " landscape " << (int)landscape;
			}
		}
	}
	_opt.landscape = 0;
	InitSpriteHeap();
	memset(_sprite_location, 0, sizeof(_sprite_location));
}

/** The two base sets share their pictures, so no picture may use the palette entries in which the sets differ. */
TEST(DataFiles, PicturesAvoidTheEntriesTheSetsAnimateDifferently)
{
	const char *files[] = {"BGX1R.BSX", "BGXCR.BSX", "BGXHR.BSX", "BGXTR.BSX", "nsignalsw.bsx", "canalsw.bsx", "trkfoundw.bsx",
		"autorail.bsx", "elrailsw.bsx", "2ccmap.bsx", "corvane.bsx", "airports.bsx"};
	for (const char *f : files) {
		size_t n = 0;
		for (const TestRecord &r : LoadRecords(f)) {
			n++;
			if (r.info == 0xFF) {
				/* A recolour map may leave those entries as they are, but never turn another colour into one. */
				for (size_t k = 1; k < r.raw.size() && k <= 256; k++) {
					uint8_t to = uint8_t(r.raw[k]);
					if (to != k - 1) {
						ASSERT_FALSE(to >= 245 && to <= 254) << f << " record " << n << " entry " << k - 1;
					}
				}
				continue;
			}
			for (uint8_t p : r.pixels) ASSERT_FALSE(p >= 245 && p <= 254) << f << " record " << n;
		}
	}
	/* And the palettes agree everywhere else; black and white are fixed. */
	for (int i = 0; i < 245; i++) {
		EXPECT_EQ(_base_palettes[0][i].r, _base_palettes[1][i].r) << i;
		EXPECT_EQ(_base_palettes[0][i].g, _base_palettes[1][i].g) << i;
		EXPECT_EQ(_base_palettes[0][i].b, _base_palettes[1][i].b) << i;
	}
	for (int set = 0; set < 2; set++) {
		EXPECT_EQ(_base_palettes[set][0].r + _base_palettes[set][0].g + _base_palettes[set][0].b, 0);
		EXPECT_EQ(_base_palettes[set][255].r, 252);
		EXPECT_EQ(_base_palettes[set][255].g, 252);
		EXPECT_EQ(_base_palettes[set][255].b, 252);
	}
}

/* Every picture of every generated file decodes through the game's own decoder to the pixels that were written:
 * a record that only the tests' reader accepted would draw as the stand-in sprite in the game. */
TEST(DataFiles, GameDecoderReadsEveryPicture)
{
	const char *files[] = {"BGX1R.BSX", "BGXIR.BSX", "BGXCR.BSX", "BGXHR.BSX", "BGXTR.BSX", "nsignalsw.bsx", "canalsw.bsx",
		"trkfoundw.bsx", "autorail.bsx", "elrailsw.bsx", "2ccmap.bsx", "corvane.bsx", "airports.bsx"};
	std::vector<uint8_t> out;
	for (const char *f : files) {
		std::string data;
		ASSERT_TRUE(ReadWholeFile(std::string(CORVANE_GAME_DIR) + "/data/" + f, data)) << f;
		std::vector<TestRecord> records = LoadRecords(f);
		const uint8_t *p = reinterpret_cast<const uint8_t *>(data.data());
		size_t pos = 0;
		for (size_t n = 0; n < records.size(); n++) {
			ASSERT_LE(pos + 3, data.size()) << f;
			size_t size = p[pos] | p[pos + 1] << 8;
			bool pseudo = p[pos + 2] == 0xFF;
			const TestRecord &r = records[n];
			if (!pseudo) {
				out.assign(sizeof(RawSprite) + r.pixels.size(), 0);
				size_t got = DecodeSpriteRecord(p + pos, data.size() - pos, out.data(), out.size());
				ASSERT_EQ(got, out.size()) << f << " record " << n;
				const RawSprite *s = reinterpret_cast<const RawSprite *>(out.data());
				ASSERT_EQ(s->width, r.width) << f << " record " << n;
				ASSERT_EQ(s->height, r.height) << f << " record " << n;
				ASSERT_TRUE(std::equal(r.pixels.begin(), r.pixels.end(), s->data())) << f << " record " << n;
			}
			if (pseudo) {
				pos += 3 + size;
			} else if ((p[pos + 2] & 2) != 0) {
				pos += 2 + size; // the size word counts the info byte, the header and the compressed bytes
			} else {
				/* The size word gives the decoded length: the record ends where its codes do. */
				std::vector<uint8_t> tmp(size - 8);
				size_t consumed = 0;
				ASSERT_EQ(DecompressSpriteData(p + pos + 10, data.size() - pos - 10, tmp.data(), tmp.size(), &consumed), DecodeResult::OK);
				pos += 10 + consumed;
			}
		}
	}
}

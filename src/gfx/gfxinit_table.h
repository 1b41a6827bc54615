/** @file gfxinit_table.h What base graphics loading reads: file names, record counts and the index tables.
 * The data generator writes its files from the same tables, so the two cannot disagree. */
#ifndef GFX_GFXINIT_TABLE_H
#define GFX_GFXINIT_TABLE_H

#include "core/stdafx.h"
#include "gfx/sprite_ids.h"

/* Index tables are flat lists of {first, last} pairs: register the next records of the file to the ids
 * first .. last; a pair {SPRITE_INDEX_SKIP, n} passes n records; {SPRITE_INDEX_END, 0} ends the list. */
static constexpr uint32 SPRITE_INDEX_SKIP = 0xFFFE;
static constexpr uint32 SPRITE_INDEX_END = 0xFFFF;

/** Rows of a base set: 0 main file, 1-3 further files (up to the first empty row), 4-6 climate files of landscapes 1-3. */
static constexpr uint BASE_SET_ROWS = 7;
static constexpr uint BASE_SET_MAIN_ROW = 0;
static constexpr uint BASE_SET_FIRST_CLIMATE_ROW = 4; ///< row 3 + landscape

inline constexpr const char *_dos_base_file_names[BASE_SET_ROWS] = {
	"BGX1.BSX", "BGXI.BSX", "dosdummy.bsx", nullptr, "BGXC.BSX", "BGXH.BSX", "BGXT.BSX",
};
inline constexpr const char *_win_base_file_names[BASE_SET_ROWS] = {
	"BGX1R.BSX", "BGXIR.BSX", nullptr, nullptr, "BGXCR.BSX", "BGXHR.BSX", "BGXTR.BSX",
};

/** This system's eight extra graphics files, in the order of their digest table. */
enum ExtraGraphicsFile : uint8 {
	EXTRA_GFX_NSIGNALS,
	EXTRA_GFX_2CCMAP,
	EXTRA_GFX_AIRPORTS,
	EXTRA_GFX_AUTORAIL,
	EXTRA_GFX_CANALS,
	EXTRA_GFX_ELRAIL,
	EXTRA_GFX_CORVANE,
	EXTRA_GFX_TRKFOUND,
	EXTRA_GFX_COUNT,
};
inline constexpr const char *_extra_graphics_file_names[EXTRA_GFX_COUNT] = {
	"nsignalsw.bsx", "2ccmap.bsx", "airports.bsx", "autorail.bsx", "canalsw.bsx", "elrailsw.bsx", "corvane.bsx", "trkfoundw.bsx",
};

/** The sound archive: its file name, and the name the missing-file message uses. */
inline constexpr const char SOUND_BANK_FILE_NAME[] = "fxbank.cat";
inline constexpr const char SOUND_BANK_MESSAGE_NAME[] = "FXBANK.CAT";

/* Records that the sequential files must yield exactly. */
static constexpr uint MAIN_FILE_RECORD_COUNT = 4793;
static constexpr uint FURTHER_FILES_SPRITE_COUNT = SPR_SIGNALS_BASE - SPR_FURTHER_FILES_BASE; ///< 103, all further files together
static constexpr uint NSIGNALS_SPRITE_COUNT = SPR_CANALS_BASE - SPR_SIGNALS_BASE;             ///< 486
static constexpr uint CANALS_SPRITE_COUNT = SPR_SLOPES_BASE - SPR_CANALS_BASE;                ///< 70
static constexpr uint FOUNDATION_SPRITE_COUNT = 74;                                          ///< 5452-5525
static constexpr uint AUTORAIL_SPRITE_COUNT = SPR_ELRAIL_BASE - SPR_AUTORAIL_BASE;            ///< 55
static constexpr uint ELRAIL_SPRITE_COUNT = SPR_2CCMAP_BASE - SPR_ELRAIL_BASE;                ///< 53
static constexpr uint TWOCC_SPRITE_COUNT = SPR_CORVANE_BASE - SPR_2CCMAP_BASE;                ///< 256
/** airports.bsx may hold any number of sprites; this is how many the generator writes. */
static constexpr uint AIRPORTS_SPRITE_COUNT = 64;

/** Records of trkfoundw.bsx passed before the 74 foundations of each landscape. */
inline constexpr uint _foundation_skip_by_landscape[4] = {3, 79, 155, 231};
/** trkfoundw.bsx: three leading records, then per landscape 74 foundations and two spare records. */
static constexpr uint TRKFOUND_RECORD_COUNT = 3 + 4 * 76;

/** Locations copied after the main file: the space glyph of each font also serves as its no-break space. */
inline constexpr SpriteID _copied_sprite_locations[3][2] = {{2, 130}, {226, 354}, {450, 578}};

/** The main file of either set. */
inline constexpr uint32 _main_index_table[] = {
	0, 1, 2, 92, SPRITE_INDEX_SKIP, 36, 160, 160, 98, 98, 131, 133, SPRITE_INDEX_SKIP, 1, 135, 135, SPRITE_INDEX_SKIP, 1,
	137, 137, SPRITE_INDEX_SKIP, 1, 139, 139, 140, 140, 141, 141, 142, 142, 143, 143, 144, 144, 145, 145, 146, 149,
	118, 122, SPRITE_INDEX_SKIP, 2, 157, 157, 114, 115, SPRITE_INDEX_SKIP, 1, 161, 225, 226, 316, SPRITE_INDEX_SKIP, 36,
	384, 384, 322, 322, 355, 357, SPRITE_INDEX_SKIP, 1, 359, 359, SPRITE_INDEX_SKIP, 1, 361, 361, SPRITE_INDEX_SKIP, 1,
	363, 363, 364, 364, 365, 366, SPRITE_INDEX_SKIP, 1, 368, 368, 369, 369, 370, 373, SPRITE_INDEX_SKIP, 7, 381, 381,
	SPRITE_INDEX_SKIP, 3, 385, 449, 450, 540, SPRITE_INDEX_SKIP, 36, 608, 608, SPRITE_INDEX_SKIP, 1, 579, 581,
	SPRITE_INDEX_SKIP, 1, 583, 583, SPRITE_INDEX_SKIP, 5, 589, 589, SPRITE_INDEX_SKIP, 15, 605, 605, SPRITE_INDEX_SKIP, 3,
	609, 625, SPRITE_INDEX_SKIP, 1, 627, 632, SPRITE_INDEX_SKIP, 1, 634, 639, SPRITE_INDEX_SKIP, 1, 641, 657,
	SPRITE_INDEX_SKIP, 1, 659, 664, SPRITE_INDEX_SKIP, 2, 667, 671, SPRITE_INDEX_SKIP, 1, 673, 673, 674, 4792,
	SPRITE_INDEX_END, 0
};

inline constexpr uint32 _climate1_index_table[] = {
	3943, 3999, 2733, 2736, 2106, 2117, 4000, 4041, 1087, 1118, 1382, 1389, 2373, 2380, 1005, 1036, 1301, 1308,
	1370, 1377, 1332, 1350, 2365, 2372, 2389, 2396, 4061, 4076, 2173, 2179, 2603, 2617, 1175, 1200, 1394, 1397,
	2381, 2388, 2072, 2077, 990, 1003, 4626, 4626, SPRITE_INDEX_END, 0
};

inline constexpr uint32 _climate2_index_table[] = {
	3943, 3999, 2733, 2736, 4000, 4041, 1087, 1118, 1382, 1389, 2373, 2380, 1005, 1036, 1301, 1308, 1370, 1377,
	1351, 1369, 2365, 2372, 2389, 2396, 4061, 4076, 2173, 2179, 2603, 2617, 1175, 1200, 1394, 1397, 2381, 2388,
	1454, 1455, 4493, 4568, 1332, 1350, 1037, 1062, 1119, 1144, 1201, 1226, 2397, 2428, 990, 1003, 1378, 1381, 1390, 1393,
	1402, 1405, 2106, 2117, 4085, 4085, 4088, 4088, 4626, 4626, SPRITE_INDEX_END, 0
};

inline constexpr uint32 _climate3_index_table[] = {
	3924, 3999, 4061, 4069, 4076, 4076, 4000, 4041, 2072, 2077, 1313, 1350, 1406, 1407, 1005, 1036, 1087, 1118,
	1169, 1200, 2632, 2632, 1275, 1290, 1370, 1377, 1382, 1389, 1394, 1401, 1063, 1068, 1145, 1150, 1227, 1232,
	1263, 1274, 3741, 3788, 3901, 3904, 2905, 2912, 3677, 3692, 2633, 2649, 2659, 2664, 2650, 2658, 2680, 2691,
	2665, 2679, 2692, 2723, 2727, 2732, 2603, 2631, 990, 1003, 1151, 1160, 1233, 1242, 1069, 1078, 1301, 1308, 1408, 1413,
	3092, 3251, 2733, 2736, 2741, 2816, 2921, 2928, 2913, 2920, 3017, 3024, 3033, 3040, 2985, 2992, 3009, 3012, 720, 720,
	2725, 2726, 1295, 1295, 746, 746, 749, 750, 1298, 1299, 1259, 1262, 1255, 1258, 2437, 2600, 4324, 4403, 2365, 2396,
	2429, 2436, 2010, 2010, 742, 742, 1, 1, 3668, 3668, 1311, 1312, 1300, 1300, 1297, 1297, 802, 802, SPRITE_INDEX_END, 0
};

/** corvane.bsx: its own range 5894-6009 and glyphs of the three fonts. */
inline constexpr uint32 _corvane_index_table[] = {
	5894, 5901, 134, 134, 582, 582, 358, 358, 5902, 5948, 648, 648, 616, 616, 666, 666, 634, 634, 5949, 5987, 382, 383,
	158, 159, 606, 607, 360, 360, 362, 362, 136, 136, 138, 138, 584, 584, 586, 586, 626, 626, 658, 658, 374, 374,
	378, 378, 150, 150, 154, 154, 598, 598, 602, 602, 640, 640, 672, 672, 380, 380, 156, 156, 604, 604, 317, 320, 93, 96,
	541, 544, 5988, 5988, 585, 585, 587, 587, 592, 592, 594, 597, 633, 633, 665, 665, 5990, 6009, 377, 377, 153, 153,
	601, 601, SPRITE_INDEX_END, 0
};

inline constexpr uint32 _foundation0_index_table[] = {SPRITE_INDEX_SKIP, 3, 5452, 5525, SPRITE_INDEX_END, 0};
inline constexpr uint32 _foundation1_index_table[] = {SPRITE_INDEX_SKIP, 79, 5452, 5525, SPRITE_INDEX_END, 0};
inline constexpr uint32 _foundation2_index_table[] = {SPRITE_INDEX_SKIP, 155, 5452, 5525, SPRITE_INDEX_END, 0};
inline constexpr uint32 _foundation3_index_table[] = {SPRITE_INDEX_SKIP, 231, 5452, 5525, SPRITE_INDEX_END, 0};

/** Climate index tables of landscapes 1, 2, 3 (landscape 0 has no climate file). */
inline constexpr const uint32 *_climate_index_tables[3] = {_climate1_index_table, _climate2_index_table, _climate3_index_table};
/** Foundation index tables of trkfoundw.bsx by landscape 0-3. */
inline constexpr const uint32 *_foundation_index_tables[4] = {
	_foundation0_index_table, _foundation1_index_table, _foundation2_index_table, _foundation3_index_table,
};

/** Number of file records an index table passes over (registered and skipped). */
constexpr uint IndexTableRecordCount(const uint32 *table)
{
	uint n = 0;
	for (; table[0] != SPRITE_INDEX_END; table += 2) n += table[0] == SPRITE_INDEX_SKIP ? table[1] : table[1] - table[0] + 1;
	return n;
}

static_assert(IndexTableRecordCount(_main_index_table) == MAIN_FILE_RECORD_COUNT);
static_assert(IndexTableRecordCount(_climate1_index_table) == 343);
static_assert(IndexTableRecordCount(_climate2_index_table) == 558);
static_assert(IndexTableRecordCount(_climate3_index_table) == 1195);
static_assert(IndexTableRecordCount(_corvane_index_table) == 171);
static_assert(IndexTableRecordCount(_foundation3_index_table) <= TRKFOUND_RECORD_COUNT);

#endif /* GFX_GFXINIT_TABLE_H */

/** @file saveload_test.cpp Whole saves and loads through files: the formats, the save thread, bad files, autosaves. */
#include "sl_harness.h"

#include "core/date.h"
#include "core/game_main.h"
#include "core/map.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "economy/town.h"
#include "gfx/gfx.h"
#include "gfx/gfxinit.h"
#include "gfx/spritecache.h"
#include "support/fake_sprites.h"
#include "support/game_layout.h"
#include "support/scenario.h"
#include "strings/strings.h"
#include "vehicle/engine.h"
#include "window/misc_gui.h"

#include <gtest/gtest.h>
#include <lzo/lzo1x.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/resource.h>

extern const SlChunkDesc _map_chunk_handlers[];

using corvane_test::TempDir;
using sl_test::Bytes;

namespace {

/** A map whose every field differs from tile to tile, with the void border in place, and the one town a game needs. */
void MakeTestMap(uint w, uint h)
{
	/* The town's label is formatted from the game's own pack. */
	static bool pack_loaded = LoadLanguagePackFile(CORVANE_GAME_DIR "/lang/english.lng");
	ASSERT_TRUE(pack_loaded);
	ResetTowns();
	CreateMapArrays(w, h);
	corvane_test::PlaceTestTown(TileXY(w / 2, h / 2));
	for (TileIndex t = 0; t < MapSize(); t++) {
		MapTile &m = _m[t];
		bool border = TileX(t) == MapMaxX() || TileY(t) == MapMaxY();
		uint type = border ? (uint)MP_VOID : (t * 7) % 11 == MP_VOID ? (uint)MP_CLEAR : (t * 7) % 11;
		/* Tunnel and bridge tiles need their far ends, station, industry and house tiles their records: the pattern has
		 * none. */
		if (type == MP_TUNNELBRIDGE || type == MP_STATION || type == MP_INDUSTRY || type == MP_HOUSE) type = MP_CLEAR;
		/* Heights alternate like a chequerboard: every tile a one-level slope the loader accepts. */
		m.type_and_height = (uint8)(type << 4 | ((TileX(t) + TileY(t)) & 1));
		/* Owners cycle through the companies and the special owners; house, industry and void tiles hold any byte. */
		static constexpr uint8 owners[] = {0, 1, 2, 3, 4, 5, 6, 7, OWNER_NONE};
		bool any_byte = type == MP_HOUSE || type == MP_INDUSTRY || type == MP_VOID;
		m.m1 = any_byte ? (uint8)(t * 3) : type == MP_WATERWAY && t % 5 == 0 ? OWNER_SEA : owners[t % 9];
		m.m2 = (uint16)(t * 2654435761u >> 16);
		m.m3 = (uint8)(t >> 3);
		m.m4 = (uint8)(t ^ 0x5A);
		m.m5 = (uint8)(t * 11);
		/* A level crossing keeps the road's owner in m3. */
		if (type == MP_STREET && (m.m5 & 0xF0) == 0x10) {
			m.m3 = owners[(t / 9) % 9];
			m.m4 &= 0xF3; // and its rail type is one of the four
		}
		/* Rail tiles hold a known rail type and one piece, with or without signals. */
		if (type == MP_RAILWAY) {
			m.m3 &= 0xF3;
			m.m5 = (uint8)((t & 1 ? 0x40 : 0) | 1 << (t % 6));
		}
		/* Houses belong to the one town of the map. */
		if (type == MP_HOUSE) m.m2 = 0;
		m.extra_bits = (uint8)(t % 3);
		/* Terrain tiles hold kinds the loader knows. */
		if (type == MP_TREES) m.m3 %= 41;
		if (type == MP_WATERWAY) m.m5 = (t & 1) ? (uint8)(0x80 | (t & 3)) : (uint8)(0x10 + t % 12);
		if (type == MP_UNMOVABLE) m.m5 = (t & 1) ? (uint8)(t & 3) : (uint8)(0x80 + t % 20);
		/* Street tiles too: pieces on every road, rail types 0-3 under crossings, no depots (they need records). */
		if (type == MP_STREET) {
			uint kind = m.m5 >> 4;
			if (kind == 1) {
				m.m4 &= 0xF3;
			} else {
				m.m5 = (uint8)((m.m5 & 0x0F) | 1);
			}
		}
	}
}

std::vector<MapTile> MapCopy() { return std::vector<MapTile>(_m, _m + MapSize()); }

bool MapEquals(const std::vector<MapTile> &a)
{
	return a.size() == MapSize() && memcmp(a.data(), _m, a.size() * sizeof(MapTile)) == 0;
}

std::string ReadFile(const std::string &path)
{
	FILE *f = fopen(path.c_str(), "rb");
	if (f == nullptr) return "";
	std::string s;
	char buf[65536];
	size_t n;
	while ((n = fread(buf, 1, sizeof(buf), f)) > 0) s.append(buf, n);
	fclose(f);
	return s;
}

void WriteFile(const std::string &path, const std::string &bytes)
{
	FILE *f = fopen(path.c_str(), "wb");
	ASSERT_NE(f, nullptr);
	fwrite(bytes.data(), 1, bytes.size(), f);
	fclose(f);
}

constexpr SpriteImage NOT_A_CURSOR = 0x7777;

/**
 * A load brings in the real sprite tables, whose files close with the test's data directory: later tests would read
 * the cursor sprite from a closed slot. Puts back what a program without graphics has, a made-up cursor sprite.
 */
void ForgetLoadedGraphics()
{
	static corvane_test::FakeSprites cursor_sprite;
	InitSpriteHeap();
	cursor_sprite.AddBlock(0, 2, 2, 15);
}

class SaveloadFile : public ::testing::Test {
protected:
	void SetUp() override
	{
		snprintf(_savegame_format, sizeof(_savegame_format), "%s", "");
		_autosave_due = 0;
		_save_thread_message = SAVE_MSG_NONE;
		corvane_test::ResetWindowsForTest();
		/* No graphics are loaded here, so keep the cursor away from the pointer and busy sprites. */
		_cursor_state.sprite = NOT_A_CURSOR;
		MakeTestMap(64, 128);
		heap_generation = _sprite_heap_generation;
	}
	void TearDown() override
	{
		WaitForSaveThread();
		ProcessSaveThreadMessage();
		if (_sprite_heap_generation != heap_generation) ForgetLoadedGraphics();
	}
	/** Saves through the thread, as the game does, and lets the frame see the result. */
	SaveOrLoadResult Save(const std::string &path)
	{
		SaveOrLoadResult r = SaveOrLoad(path.c_str(), SL_SAVE_GAME);
		WaitForSaveThread();
		ProcessSaveThreadMessage();
		return r;
	}
	SaveOrLoadResult Load(const std::string &path) { return SaveOrLoad(path.c_str(), SL_LOAD); }

	/** A usable game after whatever happened: a fresh map saves and loads back. */
	void ExpectUsableGame()
	{
		MakeTestMap(128, 64);
		auto want = MapCopy();
		ASSERT_EQ(Save(dir.File("again.sav")), SLR_DONE);
		MakeTestMap(64, 64);
		ASSERT_EQ(Load(dir.File("again.sav")), SLR_DONE);
		EXPECT_TRUE(MapEquals(want));
	}

	uint32 heap_generation = 0;
	TempDir dir;
	/* Loading reloads the sprite tables for the loaded game's climate. */
	corvane_test::ScopedDataDir data_dir{CORVANE_GAME_DIR "/data/"};
};

} // namespace

TEST_F(SaveloadFile, EveryFormatRoundTrips)
{
	struct Case {
		const char *setting;
		const char *tag;
		bool message;
	};
	const Case cases[] = {{"", "CRVZ", false}, {"lzo", "CRVD", false}, {"none", "CRVN", false}, {"zlib", "CRVZ", false}, {"rar", "CRVZ", true}, {"memory", "CRVZ", true}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.setting);
		snprintf(_savegame_format, sizeof(_savegame_format), "%s", c.setting);
		MakeTestMap(256, 64);
		auto want = MapCopy();

		testing::internal::CaptureStdout();
		ASSERT_EQ(Save(dir.File("game.sav")), SLR_DONE);
		std::string out = testing::internal::GetCapturedStdout();
		EXPECT_EQ(out.find("Savegame format '" + std::string(c.setting) + "' is not available. Reverting to 'zlib'.") != std::string::npos, c.message) << out;

		std::string file = ReadFile(dir.File("game.sav"));
		ASSERT_GE(file.size(), 8u);
		EXPECT_EQ(file.substr(0, 4), c.tag);
		EXPECT_EQ(file.substr(4, 4), std::string("\x00\x29\x00\x00", 4));

		MakeTestMap(64, 64);
		ASSERT_EQ(Load(dir.File("game.sav")), SLR_DONE);
		EXPECT_EQ(_sl_version, SL_CURRENT_VERSION);
		EXPECT_TRUE(MapEquals(want));
	}
}

TEST_F(SaveloadFile, FieldsLongerThanTheReadBufferGoStraightToTheMapAndACutOneIsTruncated)
{
	/* A 256 x 256 map: each field chunk is longer than every format's read buffer. */
	for (const char *format : {"none", "lzo", "zlib"}) {
		SCOPED_TRACE(format);
		snprintf(_savegame_format, sizeof(_savegame_format), "%s", format);
		MakeTestMap(256, 256);
		auto want = MapCopy();
		ASSERT_EQ(Save(dir.File("big.sav")), SLR_DONE);
		MakeTestMap(64, 64);
		ASSERT_EQ(Load(dir.File("big.sav")), SLR_DONE);
		EXPECT_TRUE(MapEquals(want));

		/* Cut inside the map's fields. */
		std::string file = ReadFile(dir.File("big.sav"));
		WriteFile(dir.File("cut.sav"), file.substr(0, file.size() / 3));
		testing::internal::CaptureStdout();
		EXPECT_EQ(Load(dir.File("cut.sav")), SLR_RESET_WORLD);
		std::string out = testing::internal::GetCapturedStdout();
		const char *want_msg = strcmp(format, "lzo") == 0 ? "Load game failed: file read failed." : "Load game failed: savegame is truncated.";
		EXPECT_NE(out.find(want_msg), std::string::npos) << out;
	}
	ExpectUsableGame();
}

TEST_F(SaveloadFile, ThreadedSaveShowsItsBusyStateUntilTheFrameTakesTheMessage)
{
	_fast_forward_on = 1;
	ASSERT_EQ(SaveOrLoad(dir.File("busy.sav").c_str(), SL_SAVE_GAME), SLR_DONE);
	EXPECT_TRUE(IsSaveInProgress());
	EXPECT_EQ(_fast_forward_on, 0);

	/* A second save while the first one is written is refused and told. */
	EXPECT_EQ(SaveOrLoad(dir.File("second.sav").c_str(), SL_SAVE_GAME), SLR_FAILED);
	EXPECT_NE(corvane_test::ShownErrorBox(), nullptr);
	EXPECT_EQ(corvane_test::ShownErrorMessage(), 817);
	/* ... but quietly while an autosave is due. */
	corvane_test::DismissErrorBox();
	_autosave_due = 1;
	EXPECT_EQ(SaveOrLoad(dir.File("second.sav").c_str(), SL_SAVE_GAME), SLR_FAILED);
	EXPECT_EQ(corvane_test::ShownErrorBox(), nullptr);
	_autosave_due = 0;

	WaitForSaveThread();
	EXPECT_EQ(_save_thread_message.load(), (uint32)SAVE_MSG_FINISHED);
	ProcessSaveThreadMessage();
	EXPECT_FALSE(IsSaveInProgress());
	EXPECT_EQ(_cursor_state.sprite, NOT_A_CURSOR);
	EXPECT_EQ(_fast_forward_on, 1);
	EXPECT_FALSE(dir.Exists("second.sav"));

	auto want = MapCopy();
	MakeTestMap(64, 64);
	EXPECT_EQ(Load(dir.File("busy.sav")), SLR_DONE);
	EXPECT_TRUE(MapEquals(want));
}

TEST_F(SaveloadFile, FullDiskKeepsTheOldFileAndClearsTheBusyState)
{
	for (const char *format : {"none", "lzo", "zlib"}) {
		SCOPED_TRACE(format);
		snprintf(_savegame_format, sizeof(_savegame_format), "%s", format);
		WriteFile(dir.File("keep.sav"), "the old savegame");

		/* Writes past a few bytes fail, as on a full card. */
		struct rlimit old_limit;
		getrlimit(RLIMIT_FSIZE, &old_limit);
		struct rlimit small = old_limit;
		small.rlim_cur = 100;
		void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
		setrlimit(RLIMIT_FSIZE, &small);

		corvane_test::DismissErrorBox();
		testing::internal::CaptureStdout();
		SaveOrLoadResult r = SaveOrLoad(dir.File("keep.sav").c_str(), SL_SAVE_GAME);
		WaitForSaveThread();
		std::string err = testing::internal::GetCapturedStdout();
		setrlimit(RLIMIT_FSIZE, &old_limit);
		signal(SIGXFSZ, old_handler);

		EXPECT_EQ(r, SLR_DONE); /* the thread reports the failure */
		EXPECT_EQ(_save_thread_message.load(), (uint32)SAVE_MSG_FAILED);
		EXPECT_NE(err.find("Save game failed: file write"), std::string::npos) << err;
		ProcessSaveThreadMessage();
		EXPECT_NE(corvane_test::ShownErrorBox(), nullptr);
		EXPECT_FALSE(IsSaveInProgress());
		EXPECT_EQ(ReadFile(dir.File("keep.sav")), "the old savegame");
	}
	ExpectUsableGame();
}

namespace {

/** A chunk whose saving fails once it has handed the save thread a few blocks. */
void SaveFailingChunk()
{
	SlSetLength(4 * SAVEGAME_BLOCK_SIZE);
	std::vector<byte> block(SAVEGAME_BLOCK_SIZE, 0x5A);
	for (int i = 0; i < 3; i++) SlCopyBytes(block.data(), block.size());
	SlError("the chunk could not be written");
}
const SlChunkDesc _failing_chunk[] = {{SlChunkId("FAIL"), SaveFailingChunk, SaveFailingChunk, CHUNK_PLAIN | CHUNK_LAST}};

std::vector<std::string> FilesIn(const std::string &path)
{
	std::vector<std::string> names;
	DIR *d = opendir(path.c_str());
	if (d == nullptr) return names;
	while (const dirent *e = readdir(d)) {
		if (e->d_name[0] != '.') names.push_back(e->d_name);
	}
	closedir(d);
	return names;
}

} // namespace

TEST_F(SaveloadFile, SaveThatFailsWhileCollectedLeavesTheOldFileAndSaysWhy)
{
	static const SlChunkDesc *const lists[] = {_map_chunk_handlers, _failing_chunk, nullptr};
	/* With a full disk as well, the save thread may fail first or be stopped first: the game is told once either way. */
	for (bool full_disk : {false, true})
	for (const char *format : {"none", "lzo", "zlib"}) {
		SCOPED_TRACE(testing::Message() << format << (full_disk ? " on a full disk" : ""));
		snprintf(_savegame_format, sizeof(_savegame_format), "%s", format);
		WriteFile(dir.File("keep.sav"), "the old savegame");

		struct rlimit old_limit;
		getrlimit(RLIMIT_FSIZE, &old_limit);
		struct rlimit small = old_limit;
		small.rlim_cur = 100;
		void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
		if (full_disk) setrlimit(RLIMIT_FSIZE, &small);

		_sl_chunk_lists_override = lists;
		testing::internal::CaptureStdout();
		SaveOrLoadResult r = SaveOrLoad(dir.File("keep.sav").c_str(), SL_SAVE_GAME);
		WaitForSaveThread();
		std::string out = testing::internal::GetCapturedStdout();
		_sl_chunk_lists_override = nullptr;
		setrlimit(RLIMIT_FSIZE, &old_limit);
		signal(SIGXFSZ, old_handler);

		/* The save thread was compressing the first blocks already: it stops without a word, the game tells. */
		EXPECT_EQ(r, SLR_FAILED);
		EXPECT_NE(out.find("Save game failed: the chunk could not be written."), std::string::npos) << out;
		EXPECT_EQ(out.find("Save game failed:"), out.rfind("Save game failed:")) << out;
		EXPECT_EQ(_save_thread_message.load(), (uint32)SAVE_MSG_NONE);
		EXPECT_FALSE(IsSaveInProgress());
		EXPECT_EQ(ReadFile(dir.File("keep.sav")), "the old savegame");
		EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"keep.sav"});
	}
	ExpectUsableGame();
}

TEST_F(SaveloadFile, LoadedGameBringsTheSpritesOfItsClimate)
{
	auto locations = [] { return std::vector<uint32>(_sprite_location, _sprite_location + MAX_SPRITES); };
	_opt.landscape = 1;
	LoadSpriteTables();
	const auto arctic = locations();
	ASSERT_EQ(Save(dir.File("arctic.sav")), SLR_DONE);

	_opt.landscape = 0;
	LoadSpriteTables();
	ASSERT_NE(locations(), arctic);

	ASSERT_EQ(Load(dir.File("arctic.sav")), SLR_DONE);
	EXPECT_EQ(_opt.landscape, 1);
	EXPECT_EQ(locations(), arctic);
}

TEST_F(SaveloadFile, UnopenableTargetFails)
{
	EXPECT_EQ(SaveOrLoad(dir.File("no/such/dir/x.sav").c_str(), SL_SAVE_GAME), SLR_FAILED);
	EXPECT_FALSE(IsSaveInProgress());
	EXPECT_EQ(Load(dir.File("missing.sav")), SLR_FAILED);
}

TEST_F(SaveloadFile, BadFilesFailCleanly)
{
	ASSERT_EQ(Save(dir.File("good.sav")), SLR_DONE);
	const std::string good = ReadFile(dir.File("good.sav"));
	ASSERT_GT(good.size(), 200u);

	std::string garbled = good;
	for (size_t i = 100; i < 140; i++) garbled[i] = (char)(garbled[i] ^ 0x55);
	std::string newer = good;
	newer[5] = 42;

	struct Case {
		const char *what;
		std::string bytes;
		SaveOrLoadResult result;
		const char *message; ///< In the standard output, when not null.
	};
	const Case cases[] = {
		{"truncated", good.substr(0, good.size() / 2), SLR_RESET_WORLD, "Load game failed: "},
		{"garbled", garbled, SLR_RESET_WORLD, "Load game failed: "},
		{"too new", newer, SLR_FAILED, nullptr},
		{"short header", good.substr(0, 5), SLR_FAILED, nullptr},
		{"memory tag", std::string("\0\0\0\0\0\x29\0\0", 8) + good.substr(8), SLR_FAILED, "Loader for 'memory' is not available."},
		{"header only", good.substr(0, 8), SLR_RESET_WORLD, "Load game failed: "},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		WriteFile(dir.File("bad.sav"), c.bytes);
		MakeTestMap(64, 64);
		auto before = MapCopy();
		testing::internal::CaptureStdout();
		EXPECT_EQ(Load(dir.File("bad.sav")), c.result);
		std::string out = testing::internal::GetCapturedStdout();
		if (c.message != nullptr) {
			EXPECT_NE(out.find(c.message), std::string::npos) << out;
		}
		/* A refused file leaves the running game as it was. */
		if (c.result == SLR_FAILED) {
			EXPECT_TRUE(MapEquals(before));
		}
	}
	ExpectUsableGame();
}

/* ------------------------------------------------------------------------------------------------
 * LZO blocks made by hand
 * ---------------------------------------------------------------------------------------------- */

namespace {

void PutBE32(std::string &s, uint32 v)
{
	for (int i = 3; i >= 0; i--) s.push_back((char)(v >> (8 * i)));
}
void PutLE32(std::string &s, uint32 v)
{
	for (int i = 0; i < 4; i++) s.push_back((char)(v >> (8 * i)));
}

/** One LZO block of @p data; the checksum's starting value and the stored length can be forced. */
std::string LzoBlock(const Bytes &data, uint32 adler_start = 0, int64 forced_length = -1, bool little_endian = false)
{
	std::vector<byte> out(data.size() + data.size() / 16 + 64 + 3);
	std::vector<byte> work(LZO1X_1_MEM_COMPRESS);
	lzo_uint outlen = 0;
	EXPECT_EQ(lzo_init(), LZO_E_OK);
	lzo1x_1_compress(data.data(), data.size(), out.data(), &outlen, work.data());
	uint32 len = forced_length >= 0 ? (uint32)forced_length : (uint32)outlen;
	std::string lenword;
	(little_endian ? PutLE32 : PutBE32)(lenword, len);
	std::string body = lenword + std::string(out.begin(), out.begin() + (ptrdiff_t)outlen);
	uint32 sum = lzo_adler32(adler_start, reinterpret_cast<const byte *>(body.data()), body.size());
	std::string block;
	(little_endian ? PutLE32 : PutBE32)(block, sum);
	return block + body;
}

const std::string LZO_HEADER("CRVD\x00\x29\x00\x00", 8);

/** A whole chunk stream of a small version-41 game: the map chunks of the running map. */
Bytes MapStream()
{
	static const SlChunkDesc *const lists[] = {_map_chunk_handlers, nullptr};
	return sl_test::SaveChunks(lists);
}

} // namespace

TEST_F(SaveloadFile, LzoBlocksAreChecked)
{
	MakeTestMap(64, 64);
	Bytes stream = MapStream();
	ASSERT_GT(stream.size(), 8192u);
	Bytes first(stream.begin(), stream.begin() + 8192);
	Bytes nine_k(9000, 'x');

	std::string flipped = LzoBlock(first);
	flipped[20] = (char)(flipped[20] ^ 1);

	struct Case {
		const char *what;
		std::string file;
		const char *error;
	};
	const Case cases[] = {
		{"checksum started at 1", LZO_HEADER + LzoBlock(first, 1), "bad checksum"},
		{"flipped data byte", LZO_HEADER + flipped, "bad checksum"},
		{"length 8347", LZO_HEADER + LzoBlock(first, 0, 8347), "inconsistent size"},
		{"block beyond 8192 bytes", LZO_HEADER + LzoBlock(nine_k), "bad compressed block"},
		{"cut block", (LZO_HEADER + LzoBlock(first)).substr(0, 8 + 8 + 30), "file read failed"},
		{"cut header", LZO_HEADER + "\1\2\3", "file read failed"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		WriteFile(dir.File("lzo.sav"), c.file);
		testing::internal::CaptureStdout();
		EXPECT_EQ(Load(dir.File("lzo.sav")), SLR_RESET_WORLD);
		std::string out = testing::internal::GetCapturedStdout();
		EXPECT_NE(out.find(std::string("Load game failed: ") + c.error + "."), std::string::npos) << out;
	}
	ExpectUsableGame();
}

TEST_F(SaveloadFile, UntaggedFileIsVersionZeroLzoWithLittleEndianBlocks)
{
	/* A version-0 game: no map size (the reset 256x256 map stays), the void border made after loading. */
	Bytes stream = {'M', 'A', 'P', 'S', 0, 0, 0, 0, 0, 0, 0, 0};
	std::string file = std::string("OLD!\x12\x34\x56\x78", 8) + LzoBlock(stream, 0, -1, true);
	WriteFile(dir.File("v0.sav"), file);
	EXPECT_EQ(Load(dir.File("v0.sav")), SLR_DONE);
	EXPECT_EQ(_sl_version, 0);
	EXPECT_EQ(MapSizeX(), 256u);
	EXPECT_EQ(GetTileType(TileXY(255, 3)), MP_VOID);
	EXPECT_EQ(GetTileType(TileXY(3, 3)), MP_CLEAR);

	/* The same block with big-endian words is garbage to a version-0 reader. */
	WriteFile(dir.File("v0.sav"), std::string("OLD!\x12\x34\x56\x78", 8) + LzoBlock(stream));
	testing::internal::CaptureStdout();
	EXPECT_EQ(Load(dir.File("v0.sav")), SLR_RESET_WORLD);
	testing::internal::GetCapturedStdout();
}

/* ------------------------------------------------------------------------------------------------
 * The writers fed directly: every block size edge, every format
 * ---------------------------------------------------------------------------------------------- */

namespace {

Bytes DecodeFile(const std::string &file)
{
	std::string tag = file.substr(0, 4);
	const byte *p = reinterpret_cast<const byte *>(file.data()) + 8;
	size_t n = file.size() - 8;
	Bytes out;
	if (tag == "CRVN") {
		out.assign(p, p + n);
	} else if (tag == "CRVZ") {
		out.resize(1 << 20);
		uLongf len = out.size();
		EXPECT_EQ(uncompress(out.data(), &len, p, n), Z_OK);
		out.resize(len);
	} else if (tag == "CRVD") {
		while (n >= 8) {
			uint32 len = (uint32)p[4] << 24 | (uint32)p[5] << 16 | (uint32)p[6] << 8 | p[7];
			byte buf[8192];
			lzo_uint got = sizeof(buf);
			EXPECT_EQ(lzo1x_decompress_safe(p + 8, len, buf, &got, nullptr), LZO_E_OK);
			out.insert(out.end(), buf, buf + got);
			p += 8 + len;
			n -= 8 + len;
		}
	}
	return out;
}

} // namespace

TEST_F(SaveloadFile, CollectedBytesReachTheFileAtEveryBlockEdge)
{
	for (const char *format : {"none", "lzo", "zlib"}) {
		for (size_t size : {SAVEGAME_BLOCK_SIZE - 1, SAVEGAME_BLOCK_SIZE, SAVEGAME_BLOCK_SIZE + 1, 3 * SAVEGAME_BLOCK_SIZE}) {
			SCOPED_TRACE(testing::Message() << format << " " << size);
			snprintf(_savegame_format, sizeof(_savegame_format), "%s", format);
			Bytes data(size);
			for (size_t i = 0; i < size; i++) data[i] = (byte)((i * 31) ^ (i >> 9));

			std::string target = dir.File("direct.sav");
			snprintf(_sl_target_name, sizeof(_sl_target_name), "%s", target.c_str());
			snprintf(_sl_temp_name, sizeof(_sl_temp_name), "%s.XXXXXX", target.c_str());
			SlResetState(true);
			_sl.fh = OpenSaveTempFile(_sl_temp_name);
			ASSERT_NE(_sl.fh, nullptr);
			ASSERT_TRUE(InitMem());
			_sl.write_bytes = _savegame_formats[0].writer;
			SlCopyBytes(data.data(), data.size());
			SlFlushWriteBuffer();
			ASSERT_EQ(_ts.count, size);

			ASSERT_EQ(SaveFileToDisk(false), 0);
			EXPECT_EQ(DecodeFile(ReadFile(target)), data);
		}
	}
}

TEST(SaveloadCollector, MoreThanItsBlocksFailsThroughTheErrorPath)
{
	SlResetState(true);
	ASSERT_TRUE(InitMem());
	_sl.write_bytes = _savegame_formats[0].writer;
	std::vector<byte> chunk(1 << 20, 0xAB);
	std::string error;
	try {
		for (size_t done = 0; done <= SAVEGAME_MAX_BLOCKS * SAVEGAME_BLOCK_SIZE; done += chunk.size()) SlCopyBytes(chunk.data(), chunk.size());
	} catch (const SlErrorException &e) {
		error = e.msg;
	}
	UnInitMem();
	EXPECT_EQ(error, "savegame too large to be saved");
}

/* ------------------------------------------------------------------------------------------------
 * Map chunks
 * ---------------------------------------------------------------------------------------------- */

TEST_F(SaveloadFile, BrokenMapsFailTheLoadNotTheProgram)
{
	static const SlChunkDesc *const lists[] = {_map_chunk_handlers, nullptr};
	MakeTestMap(64, 64);
	struct Case {
		const char *what;
		void (*damage)();
		const char *error;
	};
	const Case cases[] = {
		{"tile type 11", [] { _m[70].type_and_height = 11 << 4; }, "invalid tile type in the map"},
		{"void inside", [] { _m[70].type_and_height = MP_VOID << 4; }, "void tiles are not exactly the map's border"},
		{"no void border", [] { _m[63].type_and_height = MP_CLEAR << 4; }, "void tiles are not exactly the map's border"},
		{"corner three levels up", [] { SetTileHeight(TileXY(5, 5), 3); }, "impossible terrain heights in the map"},
		{"company 8 owns a road", [] { _m[70].type_and_height = MP_STREET << 4; _m[70].m5 = 0; _m[70].m1 = 8; }, "invalid tile owner in the map"},
		{"the sea owns rail", [] { _m[70].type_and_height = MP_RAILWAY << 4; _m[70].m1 = OWNER_SEA; }, "invalid tile owner in the map"},
		{"crossing road owner 200", [] { _m[70].type_and_height = MP_STREET << 4; _m[70].m5 = 0x10; _m[70].m1 = 1; _m[70].m3 = 200; }, "invalid tile owner in the map"},
		{"two corners two levels up", [] {
			SetTileHeight(TileXY(5, 5), 2);
			SetTileHeight(TileXY(6, 5), 2);
		}, "impossible terrain heights in the map"},
		{"water of no kind", [] { _m[70] = MapTile{MP_WATERWAY << 4, OWNER_SEA, 0, 0, 0, 0x40, 0}; }, "unknown kind of water tile in the map"},
		{"coast on a flat tile", [] {
			for (TileIndex t : {TileXY(9, 9), TileXY(10, 9), TileXY(9, 10), TileXY(10, 10)}) SetTileHeight(t, 0);
			_m[TileXY(9, 9)] = MapTile{MP_WATERWAY << 4, OWNER_SEA, 0, 0, 0, 1, 0};
		}, "a coast on a slope that has no coast"},
		{"tree type 41", [] { _m[70] = MapTile{MP_TREES << 4, OWNER_NONE, 0, 41, 0, 0, 0}; }, "unknown tree type in the map"},
		{"unmovable 0x20", [] { _m[70] = MapTile{MP_UNMOVABLE << 4, OWNER_NONE, 0, 0, 0, 0x20, 0}; }, "unknown unmovable object in the map"},
		{"headquarters section 20", [] { _m[70] = MapTile{MP_UNMOVABLE << 4, 0, 0, 0, 0, 0x94, 0}; }, "unknown unmovable object in the map"},
		{"tunnel without its far end", [] { _m[70] = MapTile{MP_TUNNELBRIDGE << 4, OWNER_NONE, 0, 0, 0, 0x02, 0}; }, "a tunnel without its far end in the map"},
		{"bridge type 13", [] { _m[70] = MapTile{MP_TUNNELBRIDGE << 4, OWNER_NONE, 13 << 4, 0, 0, 0x80, 0}; }, "a bridge of an unknown type in the map"},
		{"rail type 9", [] { _m[70] = MapTile{MP_RAILWAY << 4, 0, 0, 9, 0, 0x01, 0}; }, "a rail tile of an unknown rail type"},
		{"rail without track", [] { _m[70] = MapTile{MP_RAILWAY << 4, 0, 0, 0, 0, 0x00, 0}; }, "a rail tile without track"},
		{"two tracks on a steep slope", [] {
			SetTileHeight(TileXY(6, 2), 2); // tile 70, at (6, 1), becomes steep; its neighbours keep slopes they may have
			_m[70] = MapTile{(uint8)(MP_RAILWAY << 4 | 1), 0, 0, 0, 0, 0x03, 0};
		}, "rail track that its slope cannot carry"},
		{"rail depot of kind 8", [] { _m[70] = MapTile{MP_RAILWAY << 4, 0, 0, 0, 0, 0xC8, 0}; }, "a rail depot or waypoint of an unknown kind"},
		{"crossing of rail type 9", [] { _m[70] = MapTile{MP_STREET << 4, 0, 0, 0, 9, 0x10, 0}; }, "a level crossing of an unknown rail type"},
		{"street of kind 3", [] { _m[70] = MapTile{MP_STREET << 4, 0, 0, 0, 0, 0x31, 0}; }, "a street tile of an unknown kind"},
		{"road depot without record", [] { _m[70] = MapTile{MP_STREET << 4, 0, 0, 0, 0, 0x20, 0}; }, "a road depot without its depot record"},
		{"waypoint tile without waypoint", [] { _m[70] = MapTile{MP_RAILWAY << 4, 0, 3, 0, 0, 0xC4, 0}; }, "a waypoint tile without its waypoint"},
		{"station tile without station", [] { _m[70] = MapTile{MP_STATION << 4, 0, 3, 0, 0, 0x00, 0}; }, "a station tile belongs to no station"},
		/* Several faults: the checks keep their order, whichever fault comes first on the map. */
		{"bad owner before bad heights", [] {
			_m[70] = MapTile{MP_RAILWAY << 4, OWNER_SEA, 0, 0, 0, 0x01, 0};
			SetTileHeight(TileXY(20, 20), 3);
		}, "impossible terrain heights in the map"},
		{"bad rail before a bad tree", [] {
			_m[70] = MapTile{MP_RAILWAY << 4, 0, 0, 9, 0, 0x01, 0};
			_m[900] = MapTile{MP_TREES << 4, OWNER_NONE, 0, 41, 0, 0, 0};
		}, "unknown tree type in the map"},
		{"bad station before a bad street", [] {
			_m[70] = MapTile{MP_STATION << 4, 0, 3, 0, 0, 0x00, 0};
			_m[900] = MapTile{MP_STREET << 4, 0, 0, 0, 0, 0x31, 0};
		}, "a street tile of an unknown kind"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		MakeTestMap(64, 64);
		c.damage();
		Bytes stream = sl_test::SaveChunks(lists);
		std::string file = std::string("CRVN\x00\x29\x00\x00", 8) + std::string(stream.begin(), stream.end());
		WriteFile(dir.File("map.sav"), file);
		testing::internal::CaptureStdout();
		EXPECT_EQ(Load(dir.File("map.sav")), SLR_RESET_WORLD);
		std::string out = testing::internal::GetCapturedStdout();
		EXPECT_NE(out.find(c.error), std::string::npos) << out;
	}

	/* Sizes that are no power of two, too small or too large. */
	for (uint32 w : {100u, 32u, 4096u}) {
		SCOPED_TRACE(w);
		std::string file("CRVN\x00\x29\x00\x00MAPS\x00\x00\x00\x08", 16);
		PutBE32(file, w);
		PutBE32(file, 64);
		file += std::string(4, '\0');
		WriteFile(dir.File("map.sav"), file);
		testing::internal::CaptureStdout();
		EXPECT_EQ(Load(dir.File("map.sav")), SLR_RESET_WORLD);
		EXPECT_NE(testing::internal::GetCapturedStdout().find("Load game failed: invalid map size."), std::string::npos);
	}
	ExpectUsableGame();
}

TEST(SaveloadMap, ExtraBitsPackFourTilesPerByte)
{
	static const SlChunkDesc *const lists[] = {_map_chunk_handlers, nullptr};
	MakeTestMap(64, 64);
	for (TileIndex t = 0; t < MapSize(); t++) _m[t].extra_bits = 0;
	_m[0].extra_bits = 1;
	_m[1].extra_bits = 2;
	_m[2].extra_bits = 3 | 0xFC; /* the bits above the zone are not stored */
	_m[3].extra_bits = 0;
	_m[5].extra_bits = 2;
	Bytes s = sl_test::SaveChunks(lists);

	/* MAPE is the last map chunk: id, length, MapSize() / 4 bytes, then the terminator. */
	size_t mape = s.size() - 4 - 8 - MapSize() / 4;
	EXPECT_EQ(sl_test::Slice(s, mape, 10), (Bytes{'M', 'A', 'P', 'E', 0x00, 0x00, 0x04, 0x00, 0x39, 0x08}));

	for (TileIndex t = 0; t < MapSize(); t++) _m[t].extra_bits = 0xFF;
	EXPECT_EQ(sl_test::LoadChunks(s, lists), "");
	EXPECT_EQ(_m[2].extra_bits, 3);
	EXPECT_EQ(_m[5].extra_bits, 2);
	EXPECT_EQ(_m[6].extra_bits, 0);
}

TEST(SaveloadMap, OldFilesHoldOneByteOfM2PerTile)
{
	static const SlChunkDesc *const lists[] = {_map_chunk_handlers, nullptr};
	CreateMapArrays(64, 64);
	Bytes body(MapSize(), 0);
	body[1] = 0xFE;
	Bytes chunk = {0x00, 0x00, 0x10, 0x00};
	chunk.insert(chunk.end(), body.begin(), body.end());
	EXPECT_EQ(sl_test::LoadChunks(sl_test::OneChunk("MAP2", chunk), lists, 4), "");
	EXPECT_EQ(_m[1].m2, 0x00FE);
	/* The same chunk is too short for a version-5 map. */
	EXPECT_EQ(sl_test::LoadChunks(sl_test::OneChunk("MAP2", chunk), lists, 5), "map chunk does not match the map size");
}

namespace {

uint8 _peeked_type;
void PeekAtTheMap() { _peeked_type = _m[5].type_and_height; }
const SlChunkDesc _peek_chunk[] = {{SlChunkId("PEEK"), PeekAtTheMap, PeekAtTheMap, CHUNK_PLAIN | CHUNK_LAST}};

/** A MAPT chunk of a 64 x 64 map whose tile 5 holds @p type. */
Bytes TypeChunk(uint8 type)
{
	Bytes c = {'M', 'A', 'P', 'T', 0x00, 0x00, 0x10, 0x00};
	Bytes body(64 * 64, (uint8)(MP_CLEAR << 4));
	body[5] = type;
	c.insert(c.end(), body.begin(), body.end());
	return c;
}

} // namespace

TEST(SaveloadMap, EveryChunkAfterAMapFieldSeesItInTheTiles)
{
	static const SlChunkDesc *const lists[] = {_map_chunk_handlers, _peek_chunk, nullptr};
	CreateMapArrays(64, 64);
	/* A field, another chunk, the same field again: the chunk sees the first, the map keeps the second. */
	Bytes stream = TypeChunk(MP_RAILWAY << 4 | 2);
	Bytes peek = {'P', 'E', 'E', 'K', 0, 0, 0, 0};
	stream.insert(stream.end(), peek.begin(), peek.end());
	Bytes again = TypeChunk(MP_STREET << 4 | 1);
	stream.insert(stream.end(), again.begin(), again.end());
	stream.insert(stream.end(), {0, 0, 0, 0});
	_peeked_type = 0;
	EXPECT_EQ(sl_test::LoadChunks(stream, lists), "");
	EXPECT_EQ(_peeked_type, MP_RAILWAY << 4 | 2);
	EXPECT_EQ(_m[5].type_and_height, MP_STREET << 4 | 1);
	EXPECT_EQ(_m[6].type_and_height, MP_CLEAR << 4);
}

/* ------------------------------------------------------------------------------------------------
 * Autosaves
 * ---------------------------------------------------------------------------------------------- */

class SaveloadAutosave : public SaveloadFile {
protected:
	void SetUp() override
	{
		SaveloadFile::SetUp();
		old_dir = _directories.autosave_dir;
		_directories.autosave_dir = strdup(dir.Path().c_str());
		old_patches = _patch_settings;
	}
	void TearDown() override
	{
		SaveloadFile::TearDown();
		free(_directories.autosave_dir);
		_directories.autosave_dir = old_dir;
		_patch_settings = old_patches;
	}
	char *old_dir;
	PatchSettings old_patches;
};

TEST_F(SaveloadAutosave, NamesRotateThroughTheSlots)
{
	_patch_settings.keep_all_autosave = false;
	_patch_settings.max_num_autosaves = 3;
	std::vector<std::string> names;
	for (int i = 0; i < 7; i++) {
		_autosave_due = 1;
		DoAutosave();
		EXPECT_EQ(_autosave_due, 0);
		WaitForSaveThread();
		ProcessSaveThreadMessage();
	}
	for (const char *n : {"autosave0.sav", "autosave1.sav", "autosave2.sav"}) EXPECT_TRUE(dir.Exists(n)) << n;
	EXPECT_FALSE(dir.Exists("autosave3.sav"));

	char name[64];
	GetAutosaveName(name, sizeof(name), false);
	EXPECT_STREQ(name, "autosave1.sav"); /* seven saves: 0 1 2 0 1 2 0, then 1 */
}

TEST_F(SaveloadAutosave, SkippedQuietlyWhileASaveRuns)
{
	_patch_settings.keep_all_autosave = false;
	_patch_settings.max_num_autosaves = 16;
	ASSERT_EQ(SaveOrLoad(dir.File("manual.sav").c_str(), SL_SAVE_GAME), SLR_DONE);
	_autosave_due = 1;
	DoAutosave();
	EXPECT_EQ(_autosave_due, 0);
	EXPECT_EQ(corvane_test::ShownErrorBox(), nullptr);
	WaitForSaveThread();
	ProcessSaveThreadMessage();
	EXPECT_EQ(corvane_test::ShownErrorBox(), nullptr);
	for (int i = 0; i < 16; i++) EXPECT_FALSE(dir.Exists("autosave" + std::to_string(i) + ".sav"));
}

TEST_F(SaveloadAutosave, KeepAllNeverOverwrites)
{
	/* No language pack here: the name falls back to a plain word before the date. */
	_players[_interactive_player < MAX_PLAYERS ? _interactive_player : 0].active = false;
	_today = DateFromYearMonthDay(1950, 2, 7);
	_patch_settings.keep_all_autosave = true;
	char first[256];
	GetAutosaveName(first, sizeof(first), true);
	EXPECT_STREQ(first, "Company, 1950-03-07.sav");
	EXPECT_EQ(std::string(first).find('/'), std::string::npos);
	dir.Write(first, "an earlier autosave");

	_autosave_due = 1;
	DoAutosave();
	WaitForSaveThread();
	ProcessSaveThreadMessage();
	EXPECT_EQ(dir.Read(first), "an earlier autosave");
	char second[256];
	GetAutosaveName(second, sizeof(second), false);
	EXPECT_STRNE(first, second);
}

TEST_F(SaveloadAutosave, ExitSaveIsCompleteEvenRightAfterAnotherSave)
{
	/* A save whose message the frame never got to read must not refuse the exit save. */
	ASSERT_EQ(SaveOrLoad(dir.File("manual.sav").c_str(), SL_SAVE_GAME), SLR_DONE);
	auto want = MapCopy();
	WriteExitSave();
	WaitForSaveThread();
	EXPECT_EQ(corvane_test::ShownErrorBox(), nullptr);
	ASSERT_TRUE(dir.Exists("exit.sav"));
	ProcessSaveThreadMessage();
	MakeTestMap(64, 64);
	EXPECT_EQ(Load(dir.File("exit.sav")), SLR_DONE);
	EXPECT_TRUE(MapEquals(want));
}

/* ------------------------------------------------------------------------------------------------
 * The master chunk list
 * ---------------------------------------------------------------------------------------------- */

namespace {

/** The chunk ids of an uncompressed savegame, walked with nothing but the framing rules. */
std::vector<std::string> ChunkIds(const std::string &file)
{
	std::vector<std::string> ids;
	size_t p = 8;
	auto byte_at = [&](size_t i) -> uint { return i < file.size() ? (uint8)file[i] : 0; };
	auto gamma = [&]() -> uint {
		uint b = byte_at(p++);
		if ((b & 0x80) == 0) return b;
		if ((b & 0x40) == 0) return (b & 0x3F) << 8 | byte_at(p++);
		if ((b & 0x20) == 0) { uint v = (b & 0x1F) << 16 | byte_at(p) << 8 | byte_at(p + 1); p += 2; return v; }
		uint v = (b & 0x0F) << 24 | byte_at(p) << 16 | byte_at(p + 1) << 8 | byte_at(p + 2);
		p += 3;
		return v;
	};
	while (p + 4 <= file.size()) {
		std::string id = file.substr(p, 4);
		p += 4;
		if (id == std::string(4, '\0')) {
			if (p != file.size()) ids.push_back("<data after the end>");
			return ids;
		}
		ids.push_back(id);
		uint kind = byte_at(p);
		if ((kind & 0x0F) == 0) {
			size_t len = (size_t)(kind >> 4) << 24 | byte_at(p + 1) << 16 | byte_at(p + 2) << 8 | byte_at(p + 3);
			p += 4 + len;
		} else {
			p++;
			for (uint l; (l = gamma()) != 0;) p += l - 1;
		}
	}
	ids.push_back("<no end>");
	return ids;
}

} // namespace

TEST_F(SaveloadFile, ChunksFollowTheMasterListWithThePricesLast)
{
	const std::vector<std::string> order = {
		"MAPS", "MAPT", "MAPO", "MAP2", "M3LO", "M3HI", "MAP5", "MAPE", "NAME", "DATE", "VIEW", "CHTS", "OPTS", "PATS", "VEHS", "CHKP", "DEPT",
		"ORDR", "INDY", "SUBS", "ECMY", "ENGN", "ENGS", "ERNW", "CITY", "SIGN", "STNS", "ROAD", "PLYR", "ANIT", "NBSX", "PRIC", "CAPR",
	};
	snprintf(_savegame_format, sizeof(_savegame_format), "%s", "none");
	ASSERT_EQ(Save(dir.File("order.sav")), SLR_DONE);
	std::vector<std::string> ids = ChunkIds(ReadFile(dir.File("order.sav")));

	/* Every chunk of the modules that exist, each once, in the list's order. */
	for (const char *must : {"MAPS", "MAPE", "NAME", "DATE", "VIEW", "CHTS", "OPTS", "PATS", "PLYR"}) EXPECT_NE(std::find(ids.begin(), ids.end(), must), ids.end()) << must;
	size_t at = 0;
	for (const std::string &id : ids) {
		auto it = std::find(order.begin() + (ptrdiff_t)at, order.end(), id);
		ASSERT_NE(it, order.end()) << id << " out of order or unknown";
		at = (size_t)(it - order.begin()) + 1;
	}
}

/* ------------------------------------------------------------------------------------------------
 * After-load conversion of old versions
 * ---------------------------------------------------------------------------------------------- */

namespace {

/** An uncompressed file of the given version holding the plain chunks given. */
std::string OldFile(uint16 version, uint8 minor, const std::vector<std::pair<std::string, std::string>> &chunks)
{
	std::string f = "CRVN";
	f += (char)(version >> 8);
	f += (char)version;
	f += (char)minor;
	f += '\0';
	for (const auto &[id, body] : chunks) {
		f += id;
		PutBE32(f, (uint32)body.size());
		f += body;
	}
	return f + std::string(4, '\0');
}

} // namespace

TEST_F(SaveloadFile, OldVersionsAreConvertedAfterLoading)
{
	/* A 256x256 map of the first versions: no size fields, one byte of m2, no void border, sea owned by towns. */
	std::string types(256 * 256, '\0');
	std::string owners(256 * 256, '\0');
	types[5] = (char)(MP_WATERWAY << 4);
	owners[5] = 0x10;
	types[6] = (char)(MP_WATERWAY << 4);
	owners[6] = 3;
	types[7] = (char)(MP_STREET << 4);
	owners[7] = (char)0x85;

	struct Case {
		uint16 version;
		uint8 minor;
		uint8 currency;    ///< after loading, of stored 2
		Owner water_owner; ///< of tile 5
		Owner road_owner;  ///< of tile 7
	};
	const Case cases[] = {
		{2, 0, 12, OWNER_SEA, OWNER_TOWN},  // every conversion
		{4, 1, 12, OWNER_SEA, 5},           // currency and water, no owner flag
		{4, 2, 2, OWNER_SEA, 5},            // water and border only
		{4, 3, 2, 0x10, 5},                 // none of them (and the border must be in the file)
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.version << "." << (int)c.minor);
		std::string t = types;
		/* Bit 7 meant "a town" only in the first versions. */
		owners[7] = c.road_owner == OWNER_TOWN ? (char)0x85 : (char)c.road_owner;
		if (c.version == 4 && c.minor == 3) {
			for (uint i = 0; i < 256; i++) t[i * 256 + 255] = t[255 * 256 + i] = (char)(MP_VOID << 4);
		}
		WriteFile(dir.File("old.sav"), OldFile(c.version, c.minor, {{"MAPS", ""}, {"MAPT", t}, {"MAPO", owners}, {"MAP2", std::string(256 * 256, '\1')}}));
		_opt.currency = 2;
		_opt.road_side = 7;
		ASSERT_EQ(Load(dir.File("old.sav")), SLR_DONE);
		EXPECT_EQ(_opt.currency, c.currency);
		EXPECT_EQ(_opt.road_side, 1);
		EXPECT_EQ(_m[5].m1, c.water_owner);
		EXPECT_EQ(_m[6].m1, 3); /* a company's water stays its own */
		EXPECT_EQ(_m[7].m1, c.road_owner);
		EXPECT_EQ(_m[8].m2, 1);
		EXPECT_EQ(GetTileType(TileXY(255, 0)), MP_VOID);
		EXPECT_EQ(GetTileType(TileXY(0, 255)), MP_VOID);
		/* A game always has the player's company. */
		EXPECT_TRUE(_players[0].active);
	}

	/* Later, such a byte is no owner at all: the load fails before anything asks who owns the road. */
	owners[7] = (char)0x85;
	WriteFile(dir.File("old.sav"), OldFile(4, 1, {{"MAPS", ""}, {"MAPT", types}, {"MAPO", owners}, {"MAP2", std::string(256 * 256, '\1')}}));
	testing::internal::CaptureStdout();
	EXPECT_EQ(Load(dir.File("old.sav")), SLR_RESET_WORLD);
	std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("Load game failed: invalid tile owner in the map."), std::string::npos) << out;
	ExpectUsableGame();
}

/* Before version 31 dates counted from 1920; moving them to year 0 must not run past the calendar's end. */
TEST_F(SaveloadFile, OldDatesMoveToTheNewBaseOrFailAtTheCalendarsEnd)
{
	/* A 64x64 map of version 30 without a DATE chunk: the game's date stays what it was before the load. */
	std::string sizes;
	PutBE32(sizes, 64);
	PutBE32(sizes, 64);
	std::string types(64 * 64, '\0');
	for (uint i = 0; i < 64; i++) types[i * 64 + 63] = types[63 * 64 + i] = (char)(MP_VOID << 4);
	const std::string file = OldFile(30, 0, {{"MAPS", sizes}, {"MAPT", types}, {"MAPO", std::string(64 * 64, '\0')}, {"MAP2", std::string(2 * 64 * 64, '\0')}});
	WriteFile(dir.File("v30.sav"), file);

	ChangeCurrentDate(1000);
	ASSERT_EQ(Load(dir.File("v30.sav")), SLR_DONE);
	EXPECT_EQ(_today, 1000 + 701265);
	EXPECT_EQ(_this_year, 1922);

	const DayNumber last_day = DateFromYearMonthDay(MAX_YEAR, 11, 31);
	for (DayNumber day : {last_day, last_day - 701265 + 1, (DayNumber)INT32_MAX - 100}) {
		SCOPED_TRACE(day);
		_today = day; /* as a game at the calendar's end, or a refused file, left it */
		_this_year = MAX_YEAR;
		testing::internal::CaptureStdout();
		EXPECT_EQ(Load(dir.File("v30.sav")), SLR_RESET_WORLD);
		std::string out = testing::internal::GetCapturedStdout();
		EXPECT_NE(out.find("Load game failed: the game's date is past the end of the calendar."), std::string::npos) << out;
	}
	/* The caller starts a fresh game after a refused file. */
	ChangeCurrentDate(1000);
	ExpectUsableGame();
}

TEST_F(SaveloadFile, DatesOfCurrentFilesMustLieInsideTheCalendar)
{
	/* A 64x64 map of version 41 without DATE and ENGN chunks: the date and the engines stay as they were. */
	std::string sizes;
	PutBE32(sizes, 64);
	PutBE32(sizes, 64);
	std::string types(64 * 64, '\0');
	for (uint i = 0; i < 64; i++) types[i * 64 + 63] = types[63 * 64 + i] = (char)(MP_VOID << 4);
	const std::string file = OldFile(41, 0, {{"MAPS", sizes}, {"MAPT", types}, {"MAPO", std::string(64 * 64, '\0')}, {"MAP2", std::string(2 * 64 * 64, '\0')}});
	WriteFile(dir.File("v41.sav"), file);

	const DayNumber last_day = DateFromYearMonthDay(MAX_YEAR, 11, 31);
	const DayNumber intro = _engines[0].intro_day;
	struct Case {
		DayNumber today;
		DayNumber engine_intro;
		const char *error; ///< Null: the file loads.
	};
	const Case cases[] = {
		{0, 0, nullptr},
		{last_day, last_day, nullptr},
		{-1, 0, "the game's date lies outside the calendar"},
		{INT32_MIN, 0, "the game's date lies outside the calendar"},
		{last_day + 1, 0, "the game's date lies outside the calendar"},
		{1000, INT32_MIN, "an engine's introduction date lies outside the calendar"},
		{1000, INT32_MAX, "an engine's introduction date lies outside the calendar"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.today << " " << c.engine_intro);
		_today = c.today; /* as a refused file left them */
		_engines[0].intro_day = c.engine_intro;
		testing::internal::CaptureStdout();
		SaveOrLoadResult r = Load(dir.File("v41.sav"));
		std::string out = testing::internal::GetCapturedStdout();
		if (c.error == nullptr) {
			EXPECT_EQ(r, SLR_DONE) << out;
		} else {
			EXPECT_EQ(r, SLR_RESET_WORLD);
			EXPECT_NE(out.find(std::string("Load game failed: ") + c.error + "."), std::string::npos) << out;
		}
	}
	_engines[0].intro_day = intro;
	ChangeCurrentDate(1000);
	ExpectUsableGame();
}

/* Saves cut short leave NAME.sav.XXXXXX beside the good save: a save of the name clears its own litter, the start
 * clears every save directory's, and neither touches the running save's file or anything else. */
TEST_F(SaveloadFile, StaleTemporaryFilesGoAndTheRunningSaveKeepsItsOwn)
{
	struct File {
		const char *name;
		bool gone_after_save, gone_after_start;
	} files[] = {
	    {"game.sav.Ab12Cd", true, true},    {"game.sav.zz99ZZ", true, true},     {"other.sav.Qw12er", false, true},
	    {"map.scn.a1b2c3", false, true},    {"game.sav.Ab12C", false, false},    {"notes.txt.Ab12Cd", false, false},
	    {"game.sav.Ab-2Cd", false, false},  {"game.sav", false, false},          {"busy.sav.Run123", false, false},
	};
	for (const File &f : files)
		WriteFile(dir.File(f.name), "x");

	ASSERT_EQ(Save(dir.File("game.sav")), SLR_DONE);
	for (const File &f : files)
		EXPECT_EQ(!dir.Exists(f.name), f.gone_after_save) << "after the save: " << f.name;

	/* A save running while the game starts over (as a second start would see it). */
	char *save_dir = _directories.save_dir;
	std::string path = dir.Path();
	_directories.save_dir = path.data();
	MarkSaveInProgress();
	snprintf(_sl_temp_name, sizeof(_sl_temp_name), "%s", dir.File("busy.sav.Run123").c_str());
	RemoveStaleSaveTempFiles();
	OnSaveFinished();
	_directories.save_dir = save_dir;
	for (const File &f : files)
		EXPECT_EQ(!dir.Exists(f.name), f.gone_after_start) << "after the start: " << f.name;
	EXPECT_NE(ReadFile(dir.File("game.sav")), "x") << "the good save is the one just written";
}

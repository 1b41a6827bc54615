/** @file spritecache_test.cpp The record decoder, the substitute sprite, recolour tables, eviction and compaction. */
#include "gfx/spritecache.h"

#include "bsx_fixture.h"
#include "core/fileio.h"
#include "core/game_main.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace bsx_fixture;

TEST(SpriteDecoder, Vectors)
{
	struct Case {
		const char *name;
		Bytes in;
		size_t out_len;
		DecodeResult result;
		Bytes out; ///< expected output when OK
	};
	Bytes long_lit = {127};
	for (int i = 0; i < 127; i++)
		long_lit.push_back((uint8)i);
	Bytes long_lit_out(long_lit.begin() + 1, long_lit.end());

	/* The farthest back-reference: distance 2047, 16 bytes. */
	Bytes far;
	Bytes far_out;
	for (int i = 0; i < 17; i++) {
		Bytes chunk(127);
		for (int k = 0; k < 127; k++)
			chunk[k] = (uint8)(i * 3 + k);
		far.push_back(127);
		far.insert(far.end(), chunk.begin(), chunk.end());
		far_out.insert(far_out.end(), chunk.begin(), chunk.end());
	}
	far.push_back(0x87);
	far.push_back(0xFF);
	for (int k = 0; k < 16; k++)
		far_out.push_back(far_out[far_out.size() - 2047]);

	const std::vector<Case> cases = {
	    {"overlapping back-reference repeats the last byte", {1, 9, 0x80, 1}, 17, DecodeResult::OK, Bytes(17, 9)},
	    {"literal 0 produces nothing", {0, 0, 2, 5, 6, 0}, 2, DecodeResult::OK, {5, 6}},
	    {"longest literal", long_lit, 127, DecodeResult::OK, long_lit_out},
	    {"shortest back-reference", {2, 1, 2, 0xF8, 2}, 3, DecodeResult::OK, {1, 2, 1}},
	    {"farthest back-reference", far, far_out.size(), DecodeResult::OK, far_out},
	    {"back-reference before the start", {1, 9, 0x80, 2}, 17, DecodeResult::BAD_BACKREF, {}},
	    {"back-reference of distance 0", {1, 9, 0x80, 0}, 17, DecodeResult::BAD_BACKREF, {}},
	    {"literal past the output", {3, 1, 2, 3}, 2, DecodeResult::OVERRUN, {}},
	    {"back-reference past the output", {1, 9, 0x80, 1}, 10, DecodeResult::OVERRUN, {}},
	    {"input ends early", {4, 1, 2}, 4, DecodeResult::TRUNCATED, {}},
	    {"endless literal zeros", Bytes(64, 0), 4, DecodeResult::TRUNCATED, {}},
	};
	for (const Case &c : cases) {
		Bytes out(c.out_len + 16, 0xEE); // guard bytes after the output
		EXPECT_EQ(DecompressSpriteData(c.in.data(), c.in.size(), out.data(), c.out_len, nullptr), c.result) << c.name;
		for (size_t i = c.out_len; i < out.size(); i++)
			ASSERT_EQ(out[i], 0xEE) << c.name << ": wrote past the output";
		if (c.result == DecodeResult::OK) {
			out.resize(c.out_len);
			EXPECT_EQ(out, c.out) << c.name;
		}
	}
}

TEST(SpriteDecoder, BadRecordsAreRefused)
{
	/* A chunked 2-row sprite: row offsets 4 and 7, one chunk each. */
	Bytes chunked = {4, 0, 7, 0, 0x81, 0, 5, 0x81, 1, 6};
	struct Case {
		const char *name;
		Bytes rec;
		bool ok;
	};
	Bytes bad_row = chunked;
	bad_row[2] = 200; // second row offset outside the data
	Bytes long_chunk = chunked;
	long_chunk[7] = 0x85; // last chunk runs past the data
	Bytes no_end = chunked;
	no_end[7] = 0x01; // last row never ends

	const std::vector<Case> cases = {
	    {"plain", PlainRecord(2, 3, 7), true},
	    {"chunked", RealRecord(8, 2, 4, 0, 0, Literals(chunked), chunked.size()), true},
	    {"pseudo", PseudoRecord({1, 2, 3}), true},
	    {"zero width", PlainRecord(2, 0, 7), false},
	    {"zero height", RealRecord(2, 0, 3, 0, 0, Literals({1, 2, 3})), false},
	    {"shorter than its header", {5, 0, 0, 1, 1}, false},
	    {"size below the header", RealRecord(0, 1, 1, 0, 0, {}, 0), false},
	    {"plain data too short", RealRecord(0, 2, 4, 0, 0, Literals({1, 2, 3}), 3), false},
	    {"row offset outside", RealRecord(8, 2, 4, 0, 0, Literals(bad_row), bad_row.size()), false},
	    {"chunk outside", RealRecord(8, 2, 4, 0, 0, Literals(long_chunk), long_chunk.size()), false},
	    {"row without end", RealRecord(8, 2, 4, 0, 0, Literals(no_end), no_end.size()), false},
	    {"pseudo longer than the record", {9, 0, 0xFF, 1, 2}, false},
	};
	for (const Case &c : cases) {
		Bytes out(4096);
		EXPECT_EQ(DecodeSpriteRecord(c.rec.data(), c.rec.size(), out.data(), out.size()) != 0, c.ok) << c.name;
	}
}

namespace {

/** One graphics file in a temporary data directory, registered from sprite 0 on into slot 0. */
class SpriteCacheTest : public ::testing::Test {
  protected:
	ScopedDataDir data{"corvane-sprites"};
	corvane_test::TempDir &tmp = data.tmp;

	void SetUp() override
	{
		InitSpriteHeap();
		memset(_sprite_location, 0, sizeof(_sprite_location));
		_sprite_access_counter = 0;
	}
	/** Writes the records and registers them to the given ids. */
	void Load(const std::vector<std::pair<SpriteID, Bytes>> &records)
	{
		/* Offset 0 of slot 0 means "no data" for every sprite but 0, so sprite 0 comes first, as in the main file. */
		Bytes file = PlainRecord(1, 1, 99);
		for (const auto &r : records)
			file.insert(file.end(), r.second.begin(), r.second.end());
		Put16(file, 0);
		tmp.Write("test.bsx", ToString(file));
		FioOpenSlot(0, "test.bsx");
		ASSERT_TRUE(RegisterNextSprite(0, 0));
		for (const auto &r : records)
			ASSERT_TRUE(RegisterNextSprite(r.first, 0));
		EXPECT_FALSE(RegisterNextSprite(MAX_SPRITES - 1, 0));
	}
	static uint32 FreeBytes()
	{
		uint32 n = 0;
		for (uint8 *p = _sprite_heap;;) {
			uint32 size = *reinterpret_cast<uint32 *>(p);
			if (size == 0) return n;
			if (size & 1) n += size & ~3u;
			p += size & ~3u;
		}
	}
};

/** A plain sprite of @p len bytes of one value, compressed with back-references (fits a record's 16-bit size). */
Bytes BigRecord(uint8 h, uint16 w, uint8 value)
{
	size_t len = (size_t)w * h;
	Bytes codes = {1, value};
	for (size_t done = 1; done < len;) {
		size_t n = std::min<size_t>(16, len - done);
		codes.push_back((uint8)((32 - n) << 3));
		codes.push_back(1);
		done += n;
	}
	return RealRecord(2, h, w, 0, 0, codes);
}

} // namespace

TEST_F(SpriteCacheTest, MissingAndBadSpritesDrawAsTheSubstitute)
{
	Bytes bad = RealRecord(2, 2, 2, 0, 0, {1, 9, 0x80, 5}); // back-reference before the start
	Load({{5, PlainRecord(2, 3, 4, -1, -2)}, {6, bad}, {SPR_MISSING, PlainRecord(1, 1, 77)}});

	const RawSprite *s = GetSprite(5);
	EXPECT_EQ(s->width, 3);
	EXPECT_EQ(s->height, 2);
	EXPECT_EQ(s->x_offs, -1);
	EXPECT_EQ(s->y_offs, -2);
	EXPECT_EQ(s->data()[5], 4);

	/* No data: sprite 723, decoded once however often it is asked for. */
	const void *first = GetRawSprite(100);
	uint32 free_after_first = FreeBytes();
	EXPECT_EQ(first, _sprite_ptr[SPR_MISSING]);
	EXPECT_EQ(GetRawSprite(100), first);
	EXPECT_EQ(FreeBytes(), free_after_first);
	EXPECT_EQ(_sprite_ptr[100], nullptr);

	/* Bad data: the same, and the bad record is not decoded again. */
	EXPECT_EQ(GetRawSprite(6), first);
	EXPECT_EQ(_sprite_ptr[6], nullptr);
	EXPECT_EQ(GetSprite(6)->data()[0], 77);
}

TEST_F(SpriteCacheTest, WithoutTheSubstituteNothingIsDrawn)
{
	Load({{5, PlainRecord(1, 1, 4)}});
	const RawSprite *s = GetSprite(200);
	EXPECT_EQ(s->width, 1);
	EXPECT_EQ(s->height, 1);
	EXPECT_EQ(s->data()[0], 0); // one transparent pixel
}

TEST_F(SpriteCacheTest, RecolourTablesNeedAPseudoSpriteOf257Bytes)
{
	Bytes table(257);
	for (int i = 0; i < 257; i++)
		table[i] = (uint8)(i - 1);
	Load({{1, PseudoRecord(table)}, {2, PseudoRecord(Bytes(100, 1))}, {3, PlainRecord(16, 16, 1)}});
	const uint8 *t = GetRecolourTable(1);
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(t[0], 0);
	EXPECT_EQ(t[200], 200);
	EXPECT_EQ(GetRecolourTable(2), nullptr);
	EXPECT_EQ(GetRecolourTable(3), nullptr);
	/* A pseudo sprite asked for as a picture is not handed to the blitter. */
	EXPECT_EQ(GetSprite(1)->width, 1);
}

TEST_F(SpriteCacheTest, Sprite142IsTenHigh)
{
	Load({{142, PlainRecord(12, 2, 3)}});
	EXPECT_EQ(GetSprite(142)->height, 10);
}

TEST_F(SpriteCacheTest, EvictionFollowsAgeingPeriods)
{
	/* Four sprites of 500 000 bytes fill the 2 MB heap; a fifth needs room. */
	const SpriteID A = 10, B = 11, C = 12, D = 13, E = 14, S = 20;
	Load({{A, BigRecord(250, 2000, 1)},
	      {B, BigRecord(250, 2000, 2)},
	      {C, BigRecord(250, 2000, 3)},
	      {D, BigRecord(250, 2000, 4)},
	      {E, BigRecord(250, 2000, 5)},
	      {S, PlainRecord(2, 2, 6)}});

	/* A is used last in the old period: its stamp is the largest number handed out so far. */
	for (int i = 0; i < 0x4000; i++)
		GetRawSprite(S);
	GetRawSprite(A);
	AgeSpriteCache();
	EXPECT_EQ(_sprite_access_counter, 0u);
	EXPECT_EQ(_sprite_age[A], -1);

	GetRawSprite(B);
	GetRawSprite(C);
	GetRawSprite(D);
	ASSERT_NE(_sprite_ptr[A], nullptr);
	const RawSprite *e = GetSprite(E);
	EXPECT_EQ(e->data()[499999], 5);
	EXPECT_EQ(_sprite_ptr[A], nullptr) << "the sprite of the old period goes first";
	EXPECT_NE(_sprite_ptr[B], nullptr);
	EXPECT_NE(_sprite_ptr[C], nullptr);
	EXPECT_NE(_sprite_ptr[D], nullptr);
	EXPECT_NE(_sprite_ptr[S], nullptr) << "ties go to the lowest id";

	/* Another period without use of A's successors sinks them further. */
	for (int i = 0; i < 0x4001; i++)
		GetRawSprite(S);
	AgeSpriteCache();
	AgeSpriteCache();
	EXPECT_EQ(_sprite_age[B], -1);
}

TEST_F(SpriteCacheTest, CompactionLeavesOneFreeBlockAtTheEnd)
{
	std::vector<std::pair<SpriteID, Bytes>> recs;
	for (SpriteID id = 1; id <= 40; id++)
		recs.push_back({id, PlainRecord((uint8)(id % 7 + 1), (uint16)(id % 5 + 1), (uint8)id)});
	Load(recs);
	for (SpriteID id = 1; id <= 40; id++)
		GetRawSprite(id);

	/* Free every third sprite's block, as eviction would, leaving holes between used blocks. */
	for (SpriteID id = 1; id <= 40; id += 3) {
		*reinterpret_cast<uint32 *>(static_cast<uint8 *>(_sprite_ptr[id]) - 4) |= 1;
		_sprite_ptr[id] = nullptr;
	}
	uint32 free_before = FreeBytes();

	_sprite_compact_counter = 0;
	for (int f = 0; f < 739; f++)
		AgeSpriteCache();
	EXPECT_EQ(_sprite_compact_counter, 739);
	AgeSpriteCache();
	EXPECT_EQ(_sprite_compact_counter, 0);

	/* Walk: used blocks, then exactly one free block, then the end. */
	uint8 *p = _sprite_heap;
	int free_blocks = 0;
	bool seen_free = false;
	for (;;) {
		uint32 size = *reinterpret_cast<uint32 *>(p);
		if (size == 0) break;
		if (size & 1) {
			free_blocks++;
			seen_free = true;
		} else {
			EXPECT_FALSE(seen_free) << "a used block after free space";
		}
		p += size & ~3u;
	}
	EXPECT_EQ(free_blocks, 1);
	EXPECT_EQ(FreeBytes(), free_before);

	/* Every moved sprite still has its own pixels. */
	for (SpriteID id = 1; id <= 40; id++) {
		if (_sprite_ptr[id] == nullptr) continue;
		const RawSprite *s = static_cast<const RawSprite *>(_sprite_ptr[id]);
		EXPECT_EQ(s->width, id % 5 + 1);
		EXPECT_EQ(s->data()[0], id);
	}
}

TEST_F(SpriteCacheTest, SkippingRecords)
{
	Load({{1, PlainRecord(1, 1, 1)}});
	/* A stream: a real sprite, a 1-byte pseudo sprite (which ends the stream), another sprite. */
	Bytes file = PlainRecord(3, 3, 1);
	Bytes p1 = PseudoRecord({7});
	file.insert(file.end(), p1.begin(), p1.end());
	Bytes more = PlainRecord(1, 1, 2);
	file.insert(file.end(), more.begin(), more.end());
	Put16(file, 0);
	tmp.Write("skip.bsx", ToString(file));
	FioOpenSlot(1, "skip.bsx");
	EXPECT_TRUE(SkipSpriteData());
	EXPECT_FALSE(SkipSpriteData());
	SkipSpriteRecords(5); // stops at the end of the stream
	EXPECT_FALSE(SkipSpriteData());
}

TEST_F(SpriteCacheTest, SpriteWordFlagsAndRecolourTables)
{
	Bytes table(257);
	table[0] = 0;
	for (int i = 0; i < 256; i++)
		table[1 + i] = (uint8)(i == 0 ? 0 : i + 0x10);
	table[1 + 0x50] = 0x60;
	Bytes pic = RealRecord(2, 1, 2, 0, 0, Literals({1, 2}));
	Load({{1, PseudoRecord(table)}, {2, PseudoRecord(Bytes(100, 9))}, {3, pic}});

	struct Case {
		const char *what;
		SpriteImage image;
		Bytes expect;
	} cases[] = {
	    {"plain", 3, {1, 2, 0x50}},
	    {"recolour", 3 | SPRITE_RECOLOUR_FLAG | 1 << SPRITE_REMAP_SHIFT, {0x11, 0x12, 0x50}},
	    {"translucent", 3 | SPRITE_TRANSPARENT_FLAG | 1 << SPRITE_REMAP_SHIFT, {0x60, 0x60, 0x50}},
	    {"both flags recolour", 3 | SPRITE_RECOLOUR_FLAG | SPRITE_TRANSPARENT_FLAG | 1 << SPRITE_REMAP_SHIFT, {0x11, 0x12, 0x50}},
	    {"a short table is not used", 3 | SPRITE_RECOLOUR_FLAG | 2 << SPRITE_REMAP_SHIFT, {1, 2, 0x50}},
	    {"a real sprite is no table", 3 | SPRITE_TRANSPARENT_FLAG | 3 << SPRITE_REMAP_SHIFT, {1, 2, 0x50}},
	};
	for (const Case &c : cases) {
		Bytes screen(3, 0x50);
		DrawPixelInfo dpi{screen.data(), 0, 0, 3, 1, 3, 0};
		DrawPixelInfo *old = _target_dpi;
		_target_dpi = &dpi;
		DrawImage(c.image, 0, 0);
		_target_dpi = old;
		EXPECT_EQ(screen, c.expect) << c.what;
	}

	/* Fills recolour through the same tables, and not through a short one. */
	Bytes screen = {0x50, 1, 0};
	DrawPixelInfo dpi{screen.data(), 0, 0, 3, 1, 3, 0};
	DrawPixelInfo *old = _target_dpi;
	_target_dpi = &dpi;
	GfxFillRect(0, 0, 2, 0, SPRITE_RECOLOUR_FLAG | 2);
	EXPECT_EQ(screen, (Bytes{0x50, 1, 0}));
	GfxFillRect(0, 0, 2, 0, SPRITE_RECOLOUR_FLAG | 1);
	EXPECT_EQ(screen, (Bytes{0x60, 0x11, 0}));
	_target_dpi = old;
}

/* Drawing a sprite that must first be loaded can evict the recolour table it is drawn through: the colours still hold. */
TEST_F(SpriteCacheTest, ARecolourTableOutlivesTheLoadOfItsSprite)
{
	const SpriteID T = 1, A = 10, B = 11, C = 12, D = 13, E = 14;
	Bytes table(257);
	for (int i = 0; i < 256; i++)
		table[1 + i] = (uint8)(i + 1);
	table[1 + 5] = 0x44;
	Load({{T, PseudoRecord(table)},
	      {A, BigRecord(250, 2000, 1)},
	      {B, BigRecord(250, 2000, 2)},
	      {C, BigRecord(250, 2000, 3)},
	      {D, BigRecord(250, 2000, 4)},
	      {E, BigRecord(250, 2000, 5)}});
	/* The table first in the heap, four sprites after it fill the heap. */
	ASSERT_NE(GetRecolourTable(T), nullptr);
	for (SpriteID id : {A, B, C, D})
		GetRawSprite(id);
	/* The table's next use gets the oldest stamp there is, so E's load evicts it, then A, and E takes their room. */
	_sprite_access_counter = 0x7FFF;
	for (int round = 0; round < 2; round++) {
		Bytes screen(3, 0x50);
		DrawPixelInfo dpi{screen.data(), 0, 0, 3, 1, 3, 0};
		DrawPixelInfo *old = _target_dpi;
		_target_dpi = &dpi;
		DrawImage(E | SPRITE_RECOLOUR_FLAG | T << SPRITE_REMAP_SHIFT, 0, 0);
		_target_dpi = old;
		EXPECT_EQ(screen, (Bytes{0x44, 0x44, 0x44})) << (round == 0 ? "E loaded while drawn" : "E already there");
		if (round == 0) {
			EXPECT_EQ(_sprite_ptr[T], nullptr) << "the table went while E loaded";
		}
	}
}

/* A sprite word and a recolour number have 14 bits: 16383 is one past the table and stands for no sprite. */
TEST_F(SpriteCacheTest, NumbersPastTheTableDrawTheSubstituteOrNothing)
{
	Bytes table(257);
	for (int i = 0; i < 256; i++)
		table[1 + i] = (uint8)(i + 1);
	Bytes pic = RealRecord(2, 1, 2, 0, 0, Literals({1, 2}));
	Load({{1, PseudoRecord(table)}, {3, pic}, {SPR_MISSING, PlainRecord(1, 1, 77)}});

	EXPECT_EQ(GetSprite(MAX_SPRITES)->data()[0], 77);
	EXPECT_EQ(GetSprite(SPRITE_MASK)->data()[0], 77);
	EXPECT_EQ(GetRecolourTable(MAX_SPRITES), nullptr);

	struct Case {
		const char *what;
		SpriteImage image;
		Bytes expect;
	} cases[] = {
	    {"sprite word 16383", SPRITE_MASK, {77, 0x50, 0x50}},
	    {"recolour number 16383", 3 | SPRITE_RECOLOUR_FLAG | SPRITE_MASK << SPRITE_REMAP_SHIFT, {1, 2, 0x50}},
	    {"translucent through 16383", 3 | SPRITE_TRANSPARENT_FLAG | SPRITE_MASK << SPRITE_REMAP_SHIFT, {1, 2, 0x50}},
	};
	for (const Case &c : cases) {
		Bytes screen(3, 0x50);
		DrawPixelInfo dpi{screen.data(), 0, 0, 3, 1, 3, 0};
		DrawPixelInfo *old = _target_dpi;
		_target_dpi = &dpi;
		DrawImage(c.image, 0, 0);
		_target_dpi = old;
		EXPECT_EQ(screen, c.expect) << c.what;
	}
	/* A fill through recolour number 16383 changes nothing. */
	Bytes screen = {0x50, 1, 0};
	DrawPixelInfo dpi{screen.data(), 0, 0, 3, 1, 3, 0};
	DrawPixelInfo *old = _target_dpi;
	_target_dpi = &dpi;
	GfxFillRect(0, 0, 2, 0, SPRITE_RECOLOUR_FLAG | SPRITE_MASK);
	_target_dpi = old;
	EXPECT_EQ(screen, (Bytes{0x50, 1, 0}));
}

/* Sprites of a graphics file that is gone after a reload are not drawn from the old locations. */
TEST_F(SpriteCacheTest, InitSpriteHeapForgetsEveryLocation)
{
	Load({{5, PlainRecord(1, 1, 4)}, {9000, PlainRecord(1, 1, 5)}});
	ASSERT_TRUE(HasSpriteData(9000));
	InitSpriteHeap();
	EXPECT_FALSE(HasSpriteData(5));
	EXPECT_FALSE(HasSpriteData(9000));
	EXPECT_EQ(GetSprite(9000)->data()[0], 0) << "no substitute registered: nothing is drawn";
}

/* Sprite 0 has data only once a file registered it, and no sprite is read from a file slot closed since it was
 * registered: both draw as nothing instead of stopping the game. */
TEST_F(SpriteCacheTest, SpritesWithoutAnOpenFileDrawAsNothing)
{
	FioCloseSlots();
	EXPECT_FALSE(HasSpriteData(0)) << "nothing registered yet";
	EXPECT_EQ(GetSprite(0)->width, 1);
	EXPECT_EQ(GetSprite(0)->data()[0], 0);

	Load({{SPR_MISSING, PlainRecord(1, 1, 7)}, {5, PlainRecord(1, 1, 4)}});
	ASSERT_TRUE(HasSpriteData(0));
	EXPECT_EQ(GetSprite(0)->data()[0], 99);
	FioCloseSlots();
	_sprite_ptr[0] = nullptr;
	EXPECT_EQ(GetSprite(5)->data()[0], 0) << "neither the sprite nor the missing sprite can be read";
	EXPECT_EQ(GetSprite(0)->data()[0], 0);
	InitSpriteHeap();
	EXPECT_FALSE(HasSpriteData(0));
}

/* A record found bad after its block was taken gives the block back whole: the heap is one free block again. */
TEST_F(SpriteCacheTest, ABadRecordLeavesNoSplitFreeSpace)
{
	Load({{6, RealRecord(2, 2, 2, 0, 0, {1, 9, 0x80, 5})}}); // back-reference before the start
	GetRawSprite(6);
	EXPECT_EQ(_sprite_ptr[6], nullptr);
	uint32 first = *reinterpret_cast<uint32 *>(_sprite_heap);
	EXPECT_EQ(first, (SPRITE_HEAP_SIZE - 4) | 1) << "the freed block is merged with the free space after it";
}

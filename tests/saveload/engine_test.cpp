/** @file engine_test.cpp The chunk engine byte for byte: gamma coding, chunk framing, field descriptors. */
#include "sl_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using sl_test::Bytes;

/* ------------------------------------------------------------------------------------------------
 * Gamma coding
 * ---------------------------------------------------------------------------------------------- */

static size_t _gamma_value;
// The length has to be announced before the body is written, so it is worked out from the value
// first.
static void SaveGammaBody()
{
	SlSetLength(SlGetGammaLength(_gamma_value));
	SlWriteSimpleGamma(_gamma_value);
}
// Kept apart from the value that was saved, so a load that stores nothing cannot look right.
static uint _gamma_read;
static void LoadGammaBody() { _gamma_read = SlReadSimpleGamma(); }
// CHUNK_LAST marks the end of a table, and a null pointer ends the list of tables. The other chunk
// sets below are built the same way.
static const SlChunkDesc _gamma_chunk[] = {{SlChunkId("TEST"), SaveGammaBody, LoadGammaBody, CHUNK_PLAIN | CHUNK_LAST}};
static const SlChunkDesc *const _gamma_lists[] = {_gamma_chunk, nullptr};

TEST(SaveloadGamma, BoundariesByteForByte)
{
	struct Case {
		size_t v;
		Bytes bytes;
	};
	// The values sit on both sides of each change in length, at 7, 14 and 21 bits, and end at the
	// 28-bit limit. The leading one bits of the first byte count the bytes that follow: 0x4000
	// needs 15 bits, so it takes three bytes and starts with 0xC0.
	const Case cases[] = {
		{0, {0x00}},
		{0x7F, {0x7F}},
		{0x80, {0x80, 0x80}},
		{0x3FFF, {0xBF, 0xFF}},
		{0x4000, {0xC0, 0x40, 0x00}},
		{0x1FFFFF, {0xDF, 0xFF, 0xFF}},
		{0x200000, {0xE0, 0x20, 0x00, 0x00}},
		{0x0FFFFFFF, {0xEF, 0xFF, 0xFF, 0xFF}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.v);
		_gamma_value = c.v;
		Bytes s = sl_test::SaveChunks(_gamma_lists);
		/* id, 4 length bytes, the gamma, terminator */
		ASSERT_EQ(s.size(), 4 + 4 + c.bytes.size() + 4);
		EXPECT_EQ(sl_test::Slice(s, 8, c.bytes.size()), c.bytes);
		EXPECT_EQ(SlGetGammaLength(c.v), c.bytes.size());

		// A value that no case uses, so the check below sees a load that did nothing.
		_gamma_read = 12345;
		EXPECT_EQ(sl_test::LoadChunks(s, _gamma_lists), "");
		EXPECT_EQ(_gamma_read, c.v);
	}
}

TEST(SaveloadGamma, FirstByteOfFourOnesIsRefused)
{
	// The header announces all five bytes, so the chunk is long enough and the refusal comes from
	// the prefix 0xF0 itself.
	Bytes s = sl_test::OneChunk("TEST", {0x00, 0x00, 0x00, 0x05, 0xF0, 0, 0, 0, 0});
	EXPECT_EQ(sl_test::LoadChunks(s, _gamma_lists), "Unsupported gamma");
}

/* ------------------------------------------------------------------------------------------------
 * Chunk framing
 * ---------------------------------------------------------------------------------------------- */

static void SaveHugePlain()
{
	// The length needs more than 24 bits. Its top nibble, 1, must therefore travel in the high
	// half of the kind byte, which gives 0x10 for a plain chunk, and the lower 24 bits follow as
	// 0x23, 0x45, 0x67. The body has to be written in full, about 19 million bytes.
	const size_t len = 0x01234567;
	SlSetLength(len);
	byte *zero = static_cast<byte *>(calloc(len, 1));
	SlCopyBytes(zero, len);
	free(zero);
}

TEST(SaveloadChunks, PlainLengthTopNibbleSharesTheKindByte)
{
	Bytes s = sl_test::SavePlain(SaveHugePlain);
	EXPECT_EQ(sl_test::Slice(s, 0, 8), (Bytes{'T', 'E', 'S', 'T', 0x10, 0x23, 0x45, 0x67}));
	EXPECT_EQ(s.size(), 8 + 0x01234567u + 4);
}

/* An array chunk whose save procedure writes elements 0, 3 and 4 with one byte of body each. */
static std::vector<int> _loaded_indexes;
// Each element is started by its index, then given its length, then filled, in that order. Indexes
// 1 and 2 are never started, and the writer has to fill the gap.
static void SaveGappedArray()
{
	for (uint i : {0u, 3u, 4u}) {
		SlStartElement(i);
		SlSetLength(1);
		SlWriteByte((byte)(0xA0 + i));
	}
}
static void LoadIndexesOneByte()
{
	int i;
	// The iterator returns the index of the next element that has a body and -1 at the end. Empty
	// elements are passed over, and each body must be used up before the next call.
	while ((i = SlIterateArray()) != -1) {
		_loaded_indexes.push_back(i);
		EXPECT_EQ(SlElementLength(), 1u);
		EXPECT_EQ(SlGetByte(), 0xA0 + i);
	}
}
static const SlChunkDesc _array_chunk[] = {{SlChunkId("ARRY"), SaveGappedArray, LoadIndexesOneByte, CHUNK_ARRAY | CHUNK_LAST}};
static const SlChunkDesc *const _array_lists[] = {_array_chunk, nullptr};

TEST(SaveloadChunks, ArrayGapsAreEmptyElements)
{
	Bytes s = sl_test::SaveChunks(_array_lists);
	// After the id and kind come 02 A0 for element 0, 01 01 for the empty 1 and 2, 02 A3 and 02 A4
	// for 3 and 4, and 00 to end the array. The lengths are one more than the body, and the last
	// four zeros end the stream.
	Bytes expected = {'A', 'R', 'R', 'Y', 0x01, 0x02, 0xA0, 0x01, 0x01, 0x02, 0xA3, 0x02, 0xA4, 0x00, 0, 0, 0, 0};
	EXPECT_EQ(s, expected);

	// The vector is shared by several load procedures and they append to it, so each test empties
	// it first.
	_loaded_indexes.clear();
	EXPECT_EQ(sl_test::LoadChunks(s, _array_lists), "");
	EXPECT_EQ(_loaded_indexes, (std::vector<int>{0, 3, 4}));
}

static void SaveSparse200()
{
	SlStartElement(200);
	SlSetLength(10);
	for (int i = 0; i < 10; i++) SlWriteByte((byte)i);
}
static std::vector<uint> _sparse_lengths;
static void LoadSparse()
{
	int i;
	while ((i = SlIterateArray()) != -1) {
		_loaded_indexes.push_back(i);
		_sparse_lengths.push_back((uint)SlElementLength());
		// The body is skipped, not read, but it still has to be consumed in full for the iterator
		// to find the next element.
		SlSkipBytes(SlElementLength());
	}
}
static const SlChunkDesc _sparse_chunk[] = {{SlChunkId("SPRS"), SaveSparse200, LoadSparse, CHUNK_SPARSE_ARRAY | CHUNK_LAST}};
static const SlChunkDesc *const _sparse_lists[] = {_sparse_chunk, nullptr};

TEST(SaveloadChunks, SparseElementCountsItsIndexInItsLength)
{
	Bytes s = sl_test::SaveChunks(_sparse_lists);
	// Kind 2, then the length 13: ten bytes of body, two for the index and one because lengths are
	// stored plus one. The index 200 is a gamma of two bytes, 0x80 0xC8.
	EXPECT_EQ(sl_test::Slice(s, 4, 4), (Bytes{0x02, 0x0D, 0x80, 0xC8}));

	_loaded_indexes.clear();
	_sparse_lengths.clear();
	EXPECT_EQ(sl_test::LoadChunks(s, _sparse_lists), "");
	EXPECT_EQ(_loaded_indexes, (std::vector<int>{200}));
	/* The body alone, without the index's gamma bytes. */
	EXPECT_EQ(_sparse_lengths, (std::vector<uint>{10}));
}

/* Pass order: chunks of pass 1 come after every pass-0 chunk of every table. */
static void SaveEmptyPlain() { SlSetLength(0); }
static void LoadNothing() {}
// PRI1 stands between two ordinary chunks on purpose: it must still end up behind BBB1 of the
// other table.
static const SlChunkDesc _pass_table_a[] = {
	{SlChunkId("AAA1"), SaveEmptyPlain, LoadNothing, CHUNK_PLAIN},
	{SlChunkId("PRI1"), SaveEmptyPlain, LoadNothing, CHUNK_PLAIN | CHUNK_MEASURE_FIRST},
	{SlChunkId("AAA2"), SaveEmptyPlain, LoadNothing, CHUNK_PLAIN | CHUNK_LAST},
};
static const SlChunkDesc _pass_table_b[] = {{SlChunkId("BBB1"), SaveEmptyPlain, LoadNothing, CHUNK_PLAIN | CHUNK_LAST}};
static const SlChunkDesc *const _pass_lists[] = {_pass_table_a, _pass_table_b, nullptr};

TEST(SaveloadChunks, MeasureFirstChunksAreWrittenInTheSecondPass)
{
	Bytes s = sl_test::SaveChunks(_pass_lists);
	std::string ids;
	// With empty bodies each chunk is exactly eight bytes, id and header, so the ids are found at
	// steps of eight. The bound leaves out the four-byte terminator.
	for (size_t i = 0; i + 8 <= s.size(); i += 8) ids += std::string(s.begin() + (ptrdiff_t)i, s.begin() + (ptrdiff_t)i + 4) + " ";
	EXPECT_EQ(ids, "AAA1 AAA2 BBB1 PRI1 ");
	EXPECT_EQ(sl_test::LoadChunks(s, _pass_lists), "");
}

/* ------------------------------------------------------------------------------------------------
 * Field descriptors
 * ---------------------------------------------------------------------------------------------- */

struct TestRecord {
	int8 i8;
	// Two bytes in memory but one in the file, so only values up to 255 survive a save.
	uint16 u16_from_u8;
	int32 only_old;          ///< Versions 0-10.
	uint32 only_new;         ///< Versions 20 on.
	bool flag;
	int64 big;
	uint16 str_id;
	uint16 arr[3];
	char name[32];
	// Owned by the record and allocated on the heap. A plain assignment copies just the pointer,
	// so the tests must take care who frees it.
	char *text;
	// The stored byte is the constant 3 whatever the field holds, and loading sets the field to 7.
	uint8 type_byte;
	int16 not_saved;
};

// The order of the entries is the order of the bytes in the stream. Version ranges include both
// ends, and a field outside its range takes no bytes and is not touched on loading. The null entry
// skips two bytes that versions 0 to 5 had and that belong to no field.
static const SlFieldDesc _test_record_desc[] = {
	SLE_WRITEBYTE(TestRecord, type_byte, 7, 3),
	SLE_VAR(TestRecord, i8, SLE_INT8),
	SLE_VAR(TestRecord, u16_from_u8, SLE_FILE_U8 | SLE_VAR_U16),
	SLE_CONDVAR(TestRecord, only_old, SLE_INT32, 0, 10),
	SLE_CONDVAR(TestRecord, only_new, SLE_UINT32, 20, SL_MAX_VERSION),
	SLE_VAR(TestRecord, flag, SLE_BOOL),
	SLE_VAR(TestRecord, big, SLE_INT64),
	SLE_VAR(TestRecord, str_id, SLE_STRINGID),
	SLE_ARR(TestRecord, arr, SLE_UINT16, 3),
	SLE_STR(TestRecord, name, SLE_STRINGBUF, 32),
	SLE_STR(TestRecord, text, SLE_STRING, 0),
	SLE_CONDNULL(2, 0, 5),
	SLE_VAR(TestRecord, not_saved, SLE_INT16 | CONV_NOT_SAVED),
	SLE_END(),
};

static TestRecord _rec;

static void SaveRecord() { SlObjectFields(&_rec, _test_record_desc); }
/* The record-type byte is read first, as an owner does to choose its descriptor list. */
static void LoadRecord()
{
	EXPECT_EQ(SlGetByte(), 3);
	// The type entry takes no byte of its own on loading, it just sets the field. The read above
	// is therefore needed, or i8 would receive the type byte.
	SlObjectFields(&_rec, _test_record_desc);
}
static const SlChunkDesc _record_chunk[] = {{SlChunkId("RECD"), SaveRecord, LoadRecord, CHUNK_PLAIN | CHUNK_LAST}};
static const SlChunkDesc *const _record_lists[] = {_record_chunk, nullptr};

static void FillRecord(TestRecord &r)
{
	// The old text is released before the assignment overwrites its pointer, so text must be null
	// or heap memory on entry.
	free(r.text);
	r = TestRecord{};
	r.i8 = -5;
	r.u16_from_u8 = 200;
	r.only_old = -7;
	r.only_new = 0xDEADBEEF;
	r.flag = true;
	r.big = -0x123456789LL;
	r.str_id = 0x1234;
	r.arr[0] = 1;
	r.arr[1] = 0xFFFF;
	r.arr[2] = 0x8000;
	strcpy(r.name, "Halvex Haulage");
	r.text = strdup("a longer allocated text");
	// Neither the stored 3 nor the loaded 7, so the value found after a load cannot be a leftover.
	r.type_byte = 99;
	r.not_saved = 77;
}

TEST(SaveloadFields, RecordRoundTripAtTheCurrentVersion)
{
	FillRecord(_rec);
	Bytes s = sl_test::SaveChunks(_record_lists);
	/* 1 + 1 + 4 (only_new) + 1 + 8 + 2 + 6 + (1 + 14) + (1 + 23) + 1; the old fields are absent. */
	EXPECT_EQ(s.size(), 8u + 63u + 4u);

	TestRecord saved = _rec;
	// The copy above has taken over the text, so the record gives up its pointer. The loaded text
	// is then a separate allocation, and both are freed at the end.
	_rec.text = nullptr;
	_rec = TestRecord{};
	// A marker that must outlive the load, as this field has no bytes in the stream.
	_rec.not_saved = 11;
	EXPECT_EQ(sl_test::LoadChunks(s, _record_lists), "");
	EXPECT_EQ(_rec.i8, -5);
	EXPECT_EQ(_rec.u16_from_u8, 200);
	EXPECT_EQ(_rec.only_old, 0);
	EXPECT_EQ(_rec.only_new, 0xDEADBEEFu);
	EXPECT_TRUE(_rec.flag);
	EXPECT_EQ(_rec.big, -0x123456789LL);
	EXPECT_EQ(_rec.str_id, 0x1234);
	EXPECT_EQ(_rec.arr[1], 0xFFFF);
	EXPECT_EQ(_rec.arr[2], 0x8000);
	EXPECT_STREQ(_rec.name, "Halvex Haulage");
	ASSERT_NE(_rec.text, nullptr);
	EXPECT_STREQ(_rec.text, saved.text);
	EXPECT_EQ(_rec.type_byte, 7); /* the in-game value, not the stored 3 */
	EXPECT_EQ(_rec.not_saved, 11);
	free(saved.text);
	free(_rec.text);
	_rec.text = nullptr;
}

TEST(SaveloadFields, VersionGatesChooseTheStoredFields)
{
	/* A version-5 record: no only_new, only_old present, the 2 null bytes present. */
	Bytes body = {
		0x03,                   // record type
		0xFB,                   // i8 = -5
		0xC8,                   // u16 from one byte
		0xFF, 0xFF, 0xFF, 0xF9, // only_old = -7
		0x01,                   // flag
		0, 0, 0, 0, 0, 0, 0, 42, // big
		0x00, 0x06,             // str_id: a legacy id, translated
		0, 1, 0, 2, 0, 3,       // arr (big-endian, version 5)
		0x02, 'h', 'i',         // name
		0x00,                   // text: empty
		0xAA, 0xBB,             // null bytes of versions 0-5
	};
	// The chunk header: kind 0 for plain and a 24-bit length. The body is 30 bytes, so the last
	// byte holds all of it.
	Bytes chunk = {0x00, 0x00, 0x00, (byte)body.size()};
	chunk.insert(chunk.end(), body.begin(), body.end());
	_rec = TestRecord{};
	// Version 5 lies outside the range of this field, so the 5 must still be there afterwards.
	_rec.only_new = 5;
	EXPECT_EQ(sl_test::LoadChunks(sl_test::OneChunk("RECD", chunk), _record_lists, 5), "");
	EXPECT_EQ(_rec.only_old, -7);
	EXPECT_EQ(_rec.only_new, 5u);
	EXPECT_EQ(_rec.big, 42);
	EXPECT_EQ(_rec.str_id, 0x6000);
	EXPECT_EQ(_rec.arr[2], 3);
	EXPECT_STREQ(_rec.name, "hi");
	// A stored length of 0 loads as an allocated empty string and not as null, so it has to be
	// freed too.
	ASSERT_NE(_rec.text, nullptr);
	EXPECT_STREQ(_rec.text, "");
	free(_rec.text);
	_rec.text = nullptr;
}

/* Version-0 arrays of 16- and 32-bit numbers were little-endian. */
static uint16 _v0_u16[2];
static int32 _v0_i32[1];
static uint16 _v0_sid[1];
// These entries name global variables directly, so no record is passed when the list is run.
static const SlFieldDesc _v0_desc[] = {
	SLEG_ARR(_v0_u16, SLE_UINT16, 2),
	SLEG_ARR(_v0_i32, SLE_INT32, 1),
	SLEG_ARR(_v0_sid, SLE_STRINGID, 1),
	SLEG_END(),
};
static void LoadV0() { SlGlobalFields(_v0_desc); }
static const SlChunkDesc _v0_chunk[] = {{SlChunkId("VZER"), LoadV0, LoadV0, CHUNK_PLAIN | CHUNK_LAST}};
static const SlChunkDesc *const _v0_lists[] = {_v0_chunk, nullptr};

TEST(SaveloadFields, VersionZeroArraysAreLittleEndianAndUntranslated)
{
	// The body is ten bytes: two 16-bit numbers, one 32-bit number and one string id. Read from
	// the low byte up, 34 12 is 0x1234 and FE FF FF FF is -2.
	Bytes s = sl_test::OneChunk("VZER", {0, 0, 0, 10, 0x34, 0x12, 0xFF, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x06, 0x00});
	EXPECT_EQ(sl_test::LoadChunks(s, _v0_lists, 0), "");
	EXPECT_EQ(_v0_u16[0], 0x1234);
	EXPECT_EQ(_v0_u16[1], 0x00FF);
	EXPECT_EQ(_v0_i32[0], -2);
	EXPECT_EQ(_v0_sid[0], 0x0006);

	/* The same bytes in version 1 are big-endian and the string id is translated. */
	EXPECT_EQ(sl_test::LoadChunks(s, _v0_lists, 1), "");
	EXPECT_EQ(_v0_u16[0], 0x3412);
	EXPECT_EQ(_v0_sid[0], 0x0600);
}

/* A 40-character string loaded into a 32-byte buffer keeps 31 and the stream goes on after all 40. */
static char _short_buf[32];
// Follows the string in the stream, so it gets the right value only if the loader moved past the
// characters it dropped.
static uint8 _after_string;
static const SlFieldDesc _short_desc[] = {
	SLEG_STR(_short_buf, SLE_STRINGBUF, 32),
	SLEG_VAR(_after_string, SLE_UINT8),
	SLEG_END(),
};
static void LoadShort() { SlGlobalFields(_short_desc); }
static const SlChunkDesc _short_chunk[] = {{SlChunkId("SHRT"), LoadShort, LoadShort, CHUNK_PLAIN | CHUNK_LAST}};
static const SlChunkDesc *const _short_lists[] = {_short_chunk, nullptr};

TEST(SaveloadFields, LongStringIsCutToTheBuffer)
{
	const std::string forty = "0123456789abcdefghijABCDEFGHIJ0123456789";
	Bytes body = {40};
	body.insert(body.end(), forty.begin(), forty.end());
	body.push_back(0x5A);
	// One length byte, 40 characters and the marker byte make 42.
	Bytes chunk = {0, 0, 0, (byte)body.size()};
	chunk.insert(chunk.end(), body.begin(), body.end());
	EXPECT_EQ(sl_test::LoadChunks(sl_test::OneChunk("SHRT", chunk), _short_lists), "");
	EXPECT_EQ(std::string(_short_buf), forty.substr(0, 31));
	EXPECT_EQ(_after_string, 0x5A);
}

/* References through a test pool of four records. */
struct RefItem {
	int value;
};
static RefItem _ref_items[4];
// The position in the array is the index, so the pointer must point into the pool.
static uint RefIndex(const void *p) { return (uint)(static_cast<const RefItem *>(p) - _ref_items); }
// Null tells the loader that the index is past the pool, which it turns into the handler's error
// text.
static void *RefGet(uint index) { return index < 4 ? &_ref_items[index] : nullptr; }
static RefItem *_ref_a;
static RefItem *_ref_b;
// The first reference uses the kind whose encoding changed at version 4.4, and the second uses the
// plain kind, so one chunk covers both.
static const SlFieldDesc _ref_desc[] = {
	SLEG_REF(_ref_a, SLREF_VEHICLE_V4),
	SLEG_REF(_ref_b, SLREF_VEHICLE),
	SLEG_END(),
};
static void SaveLoadRefs() { SlGlobalFields(_ref_desc); }
static const SlChunkDesc _ref_chunk[] = {{SlChunkId("REFS"), SaveLoadRefs, SaveLoadRefs, CHUNK_PLAIN | CHUNK_LAST}};
static const SlChunkDesc *const _ref_lists[] = {_ref_chunk, nullptr};

class SaveloadRefs : public ::testing::Test {
protected:
	void SetUp() override
	{
		saved = _sl_ref_handlers[SLREF_VEHICLE];
		// Only the plain vehicle kind is redirected to the test pool. References of the V4 kind
		// are resolved through this same handler.
		_sl_ref_handlers[SLREF_VEHICLE] = {RefIndex, RefGet, "Vehicles: failed loading savegame: too many vehicles"};
	}
	// The handler table is global, so the real entry must go back for the tests that follow.
	void TearDown() override { _sl_ref_handlers[SLREF_VEHICLE] = saved; }
	static Bytes Refs(uint16 a, uint16 b) { return sl_test::OneChunk("REFS", {0, 0, 0, 4, (byte)(a >> 8), (byte)a, (byte)(b >> 8), (byte)b}); }
	SlRefHandler saved;
};

TEST_F(SaveloadRefs, StoredAsIndexPlusOne)
{
	_ref_a = &_ref_items[2];
	_ref_b = nullptr;
	Bytes s = sl_test::SaveChunks(_ref_lists);
	EXPECT_EQ(sl_test::Slice(s, 8, 4), (Bytes{0, 3, 0, 0}));
	// Both point to a wrong item before the load, so both have to be written, the null one
	// included.
	_ref_a = _ref_b = &_ref_items[0];
	EXPECT_EQ(sl_test::LoadChunks(s, _ref_lists), "");
	EXPECT_EQ(_ref_a, &_ref_items[2]);
	EXPECT_EQ(_ref_b, nullptr);
}

TEST_F(SaveloadRefs, OldVehicleEncoding)
{
	struct Case {
		uint16 version;
		uint8 minor;
		uint16 stored;
		RefItem *expected;
	};
	// The minor version counts within its major version: 3.9 is older than 4.4 although 9 is more
	// than 4. The old encoding stores the bare index with 0xFFFF for none, and the new one stores
	// the index plus one with 0 for none.
	const Case cases[] = {
		{4, 3, 0, &_ref_items[0]},      // old encoding: the raw index
		{4, 3, 0xFFFF, nullptr},        // old encoding: none
		{3, 9, 1, &_ref_items[1]},
		{4, 4, 0, nullptr},             // new encoding from 4.4 on
		{4, 4, 1, &_ref_items[0]},
		{41, 0, 2, &_ref_items[1]},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.version << "." << (int)c.minor << " stored " << c.stored);
		// Item 3 is expected by no case, so an untouched pointer shows up.
		_ref_a = &_ref_items[3];
		EXPECT_EQ(sl_test::LoadChunks(Refs(c.stored, 0), _ref_lists, c.version, c.minor), "");
		EXPECT_EQ(_ref_a, c.expected);
	}
}

TEST_F(SaveloadRefs, IndexBeyondThePoolIsALoadError)
{
	// A stored 100 means index 99, far beyond the four items. The first reference is 0, so it
	// loads as null and the error comes from the second.
	EXPECT_EQ(sl_test::LoadChunks(Refs(0, 100), _ref_lists), "Vehicles: failed loading savegame: too many vehicles");
}

TEST(SaveloadRefsMissing, KindWithoutPoolIsALoadError)
{
	static RefItem *town;
	static const SlFieldDesc desc[] = {SLEG_REF(town, SLREF_TOWN), SLEG_END()};
	// A static member function of a local type can be used as a chunk procedure while staying
	// inside the test.
	struct Local {
		static void Proc() { SlGlobalFields(desc); }
	};
	static const SlChunkDesc chunk[] = {{SlChunkId("TOWN"), Local::Proc, Local::Proc, CHUNK_PLAIN | CHUNK_LAST}};
	static const SlChunkDesc *const lists[] = {chunk, nullptr};
	/* Every kind has its pool by now: the town kind goes without for the test. */
	SlRefHandler saved = _sl_ref_handlers[SLREF_TOWN];
	// Without a lookup function the reference must end in a load error and not in a call through a
	// null pointer. The saved entry is put back right after the check.
	_sl_ref_handlers[SLREF_TOWN] = {nullptr, nullptr, saved.too_many};
	EXPECT_NE(sl_test::LoadChunks(sl_test::OneChunk("TOWN", {0, 0, 0, 2, 0, 5}), lists), "");
	_sl_ref_handlers[SLREF_TOWN] = saved;
}

/* ------------------------------------------------------------------------------------------------
 * SlAutolength and a synthetic chunk set
 * ---------------------------------------------------------------------------------------------- */

static uint32 _price[5] = {10, 20, 30, 40, 0xFFFFFFFF};
static void SaveLoadPrices() { SlValueArray(_price, 5, SLE_FILE_U32 | SLE_VAR_U32); }
static const SlChunkDesc _set_table[] = {
	{SlChunkId("RECD"), SaveRecord, LoadRecord, CHUNK_PLAIN},
	{SlChunkId("ARRY"), SaveGappedArray, LoadIndexesOneByte, CHUNK_ARRAY},
	{SlChunkId("PRIC"), SaveLoadPrices, SaveLoadPrices, CHUNK_PLAIN | CHUNK_MEASURE_FIRST},
	{SlChunkId("SPRS"), SaveSparse200, LoadSparse, CHUNK_SPARSE_ARRAY | CHUNK_LAST},
};
static const SlChunkDesc *const _set_lists[] = {_set_table, nullptr};

TEST(SaveloadChunks, SyntheticSetRoundTrip)
{
	FillRecord(_rec);
	Bytes s = sl_test::SaveChunks(_set_lists);

	/* PRIC comes last, its measured length right before its 20 bytes. */
	ASSERT_GE(s.size(), 32u);
	// Counted back from the end: 4 bytes of terminator, 20 of prices and 8 of id and header make
	// 32. PRIC is third in the table but is written last, in the second pass.
	EXPECT_EQ(sl_test::Slice(s, s.size() - 32, 8), (Bytes{'P', 'R', 'I', 'C', 0, 0, 0, 20}));

	uint32 want[5];
	memcpy(want, _price, sizeof(want));
	memset(_price, 0, sizeof(_price));
	_loaded_indexes.clear();
	_sparse_lengths.clear();
	// The text made by FillRecord is released before the record is cleared, because the load
	// allocates a new one.
	free(_rec.text);
	_rec = TestRecord{};
	EXPECT_EQ(sl_test::LoadChunks(s, _set_lists), "");
	EXPECT_EQ(memcmp(want, _price, sizeof(want)), 0);
	// Both array chunks append to the same vector in the order of the stream, so 200 from the
	// sparse one comes last.
	EXPECT_EQ(_loaded_indexes, (std::vector<int>{0, 3, 4, 200}));
	EXPECT_STREQ(_rec.name, "Halvex Haulage");
	free(_rec.text);
	_rec.text = nullptr;
}

/* ------------------------------------------------------------------------------------------------
 * Bodies that do not fit what their load procedure reads
 * ---------------------------------------------------------------------------------------------- */

static void LoadTwoBytes() { SlReadUint16(); }
static void LoadArrayTwoBytesEach()
{
	while (SlIterateArray() != -1) SlReadUint16();
}
// Takes the first element and stops, which leaves the rest of the array unread.
static void LoadArrayFirstOnly() { SlIterateArray(); }
static void LoadOneString()
{
	static char *s;
	static const SlFieldDesc d[] = {SLEG_STR(s, SLE_STRING, 0), SLEG_END()};
	SlGlobalFields(d);
	free(s);
	s = nullptr;
}
// These chunks are only loaded, from streams written by hand, so they have no save procedure.
static const SlChunkDesc _bad_table[] = {
	{SlChunkId("PLN2"), nullptr, LoadTwoBytes, CHUNK_PLAIN},
	{SlChunkId("ARR2"), nullptr, LoadArrayTwoBytesEach, CHUNK_ARRAY},
	{SlChunkId("ARR1"), nullptr, LoadArrayFirstOnly, CHUNK_ARRAY},
	{SlChunkId("STRG"), nullptr, LoadOneString, CHUNK_PLAIN | CHUNK_LAST},
};
static const SlChunkDesc *const _bad_lists[] = {_bad_table, nullptr};

TEST(SaveloadCorrupt, EveryMismatchEndsInTheErrorPath)
{
	struct Case {
		const char *what;
		Bytes stream;
		std::string error;
	};
	// Each stream breaks one agreement between the announced length and what is read. In an array,
	// 4 announces three bytes where two are read, and 2 announces one. The string claims 0xFFFF
	// characters although its length bytes have used up the whole chunk. Kind 0x11 is an array
	// with a length nibble, which is refused.
	const Case cases[] = {
		{"exact plain", sl_test::OneChunk("PLN2", {0, 0, 0, 2, 1, 2}), ""},
		{"plain body longer than read", sl_test::OneChunk("PLN2", {0, 0, 0, 3, 1, 2, 3}), "chunk body not fully read"},
		{"plain body shorter than read", sl_test::OneChunk("PLN2", {0, 0, 0, 1, 1, 2, 3}), "chunk body too short"},
		{"element longer than read", sl_test::OneChunk("ARR2", {1, 4, 1, 2, 3, 0}), "array element not fully read"},
		{"element shorter than read", sl_test::OneChunk("ARR2", {1, 2, 1, 2, 0}), "array element too short"},
		{"array not walked to its end", sl_test::OneChunk("ARR1", {1, 2, 0xAA, 2, 0xBB, 0}), "chunk body not fully read"},
		{"string beyond its chunk", sl_test::OneChunk("STRG", {0, 0, 0, 3, 0xC0, 0xFF, 0xFF}), "string longer than its chunk"},
		{"unknown chunk", sl_test::OneChunk("WHAT", {0, 0, 0, 0}), "found unknown tag in savegame (sync error)"},
		{"bad chunk kind", sl_test::OneChunk("PLN2", {0x03, 0, 0, 0}), "Invalid chunk type"},
		{"kind 0x11", sl_test::OneChunk("ARR2", {0x11, 0, 0, 0}), "Invalid chunk type"},
		{"truncated in a chunk", Bytes{'P', 'L', 'N', '2', 0, 0, 0, 2, 1}, "savegame is truncated"},
		{"no terminator", Bytes{'P', 'L', 'N', '2', 0, 0, 0, 2, 1, 2}, "savegame is truncated"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		// The first case must load without error, which shows that the tables themselves work and
		// that the later errors come from the spoiled streams.
		EXPECT_EQ(sl_test::LoadChunks(c.stream, _bad_lists), c.error);
	}
}

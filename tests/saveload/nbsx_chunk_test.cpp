/** @file nbsx_chunk_test.cpp The NBSX chunk: the game's extension files with their parameters, the static ones after
 * them once. */
#include "sl_harness.h"

#include "newbsx/newbsx_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using sl_test::Bytes;

// Builds lists of extension file entries on the C heap, saves the game list, swaps in other lists
// and loads the stream back. Rows turns a list into plain values, so a whole list can be compared
// at once. The game and static lists are globals, which TearDown drops after each test.
extern const SlChunkDesc _bsx_chunk_handlers[];

namespace {

const SlChunkDesc *const _nbsx_lists[] = {_bsx_chunk_handlers, nullptr};

// The zeroed memory leaves next null and unused parameters 0. The caller must pass no more params
// than the entry's array holds. The md5 bytes count up from the id, so id 1 gives 1 to 16.
BSXConfigEntry *Entry(const std::string &name, uint32 id, uint8 flags = 0, std::vector<uint32> params = {})
{
	BSXConfigEntry *c = static_cast<BSXConfigEntry *>(calloc(1, sizeof(BSXConfigEntry)));
	c->filename = strdup(name.c_str());
	c->name = strdup("title");
	c->bsxid = id;
	c->flags = flags;
	for (size_t i = 0; i < params.size(); i++)
		c->param[i] = params[i];
	c->num_params = (uint8)params.size();
	for (int i = 0; i < 16; i++)
		c->md5sum[i] = (uint8)(id + i);
	return c;
}

// Overwrites the head without freeing it, so a list that holds entries must be dropped first. The
// last entry ends the list with the null next that Entry left.
void Link(BSXConfigEntry **list, std::vector<BSXConfigEntry *> entries)
{
	for (BSXConfigEntry *e : entries) {
		*list = e;
		list = &e->next;
	}
}

struct Row {
	std::string filename;
	uint32 id;
	uint8 flags;
	std::vector<uint32> params;
	bool operator==(const Row &) const = default;
};

std::vector<Row> Rows(const BSXConfigEntry *c)
{
	std::vector<Row> v;
	for (; c != nullptr; c = c->next)
		v.push_back({c->filename, c->bsxid, c->flags, {c->param, c->param + c->num_params}});
	return v;
}

class NBSXChunk : public ::testing::Test {
  protected:
	void TearDown() override
	{
		DropBSXConfigList(&_bsx_game_list);
		DropBSXConfigList(&_bsx_static_list);
	}
};

} // namespace

TEST_F(NBSXChunk, RoundTripWithTheStaticFilesOnceAfterTheSavedOnes)
{
	const std::string long_name = "dir/" + std::string(70, 'n') + ".bsx";
	std::vector<uint32> many(128);
	for (uint i = 0; i < 128; i++)
		many[i] = i * 3;
	// The static entry with id 7 must not be saved: no static file of that id exists at load time,
	// so it would show up in the result.
	Link(&_bsx_game_list, {Entry("a.bsx", 1, BSX_CFG_ACTIVATED, {1, 2, 3}), Entry("old-static.bsx", 7, BSX_CFG_STATIC),
	                       Entry(long_name, 2, 0, many), Entry("b.bsx", 3)});
	Bytes saved = sl_test::SaveChunks(_nbsx_lists);

	DropBSXConfigList(&_bsx_game_list);
	_bsx_game_list = Entry("before-load.bsx", 99);
	// Only s5 may be added: s1 shares id 1 with the saved a.bsx, and s5-again repeats an id
	// already added.
	Link(&_bsx_static_list,
	     {Entry("s5.bsx", 5, BSX_CFG_STATIC), Entry("s1.bsx", 1, BSX_CFG_STATIC), Entry("s5-again.bsx", 5, BSX_CFG_STATIC)});
	ASSERT_EQ(sl_test::LoadChunks(saved, _nbsx_lists), "");

	const std::vector<Row> expected = {
	    {"a.bsx", 1, 0, {1, 2, 3}},
	    {long_name.substr(0, 63), 2, 0, many}, // cut as fixed buffers are: the reconcile step takes the scanned name
	    {"b.bsx", 3, 0, {}},
	    {"s5.bsx", 5, BSX_CFG_STATIC, {}},
	};
	EXPECT_EQ(Rows(_bsx_game_list), expected);
	EXPECT_EQ(_bsx_game_list->name, nullptr) << "loaded entries have no title";
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(_bsx_game_list->md5sum[i], 1 + i);
}

TEST_F(NBSXChunk, TooManyParametersFailTheLoadAndKeepTheList)
{
	BSXConfigEntry *bad = Entry("a.bsx", 1);
	// One more than the 128 that the round trip loads.
	bad->num_params = 129;
	Link(&_bsx_game_list, {Entry("fine.bsx", 4), bad});
	Bytes saved = sl_test::SaveChunks(_nbsx_lists);
	DropBSXConfigList(&_bsx_game_list);
	_bsx_game_list = Entry("kept.bsx", 8);
	EXPECT_NE(sl_test::LoadChunks(saved, _nbsx_lists), "");
	// fine.bsx comes before the bad entry in the stream, yet must not reach the list: a failed
	// load leaves the old one whole.
	EXPECT_EQ(Rows(_bsx_game_list), (std::vector<Row>{{"kept.bsx", 8, 0, {}}}));
	/* The next load starts clean. */
	DropBSXConfigList(&_bsx_game_list);
	_bsx_game_list = Entry("fine.bsx", 4);
	saved = sl_test::SaveChunks(_nbsx_lists);
	ASSERT_EQ(sl_test::LoadChunks(saved, _nbsx_lists), "");
	EXPECT_EQ(Rows(_bsx_game_list), (std::vector<Row>{{"fine.bsx", 4, 0, {}}}));
}

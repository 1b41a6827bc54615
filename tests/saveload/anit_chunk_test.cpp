/** @file anit_chunk_test.cpp The ANIT chunk: the list of animated tiles across the versions, off-map entries dropped. */
#include "sl_harness.h"
#include "support/scenario.h"
#include "window/texteff.h"

#include <gtest/gtest.h>

#include <vector>

using sl_test::Bytes;

extern const SlChunkDesc _animated_tile_chunk_handlers[];

namespace {

const SlChunkDesc *const _anit_lists[] = {_animated_tile_chunk_handlers, nullptr};

std::vector<TileIndex> ListedTiles()
{
	std::vector<TileIndex> v;
	for (TileIndex t : _tile_animation_list) {
		if (t == 0) break;
		v.push_back(t);
	}
	return v;
}

/** An ANIT body of 256 entries of the given width, holding the tiles. */
Bytes AnitBody(const std::vector<uint32> &tiles, uint width)
{
	/* A plain chunk: its type byte and a 24-bit length, then the entries. */
	size_t length = 256 * width;
	Bytes b = {0, (byte)(length >> 16), (byte)(length >> 8), (byte)length};
	b.resize(4 + length, 0);
	for (size_t i = 0; i < tiles.size(); i++) {
		for (uint k = 0; k < width; k++)
			b[4 + i * width + k] = (byte)(tiles[i] >> (8 * (width - 1 - k)));
	}
	return b;
}

} // namespace

TEST(AnimatedTileChunk, RoundTripsAtEveryVersionWithOffMapEntriesDropped)
{
	corvane_test::Scenario s(64, 64);
	ClearAnimatedTileList();
	for (TileIndex t : {5u, 4000u, 77u})
		RegisterAnimatedTile(t);
	Bytes saved = sl_test::SaveChunks(_anit_lists);
	ClearAnimatedTileList();
	ASSERT_EQ(sl_test::LoadChunks(saved, _anit_lists), "");
	EXPECT_EQ(ListedTiles(), (std::vector<TileIndex>{5, 4000, 77}));

	struct Case {
		uint16 version;
		uint width;
	};
	for (const Case c : {Case{5, 2}, Case{6, 4}, Case{SL_CURRENT_VERSION, 4}}) {
		SCOPED_TRACE(c.version);
		ClearAnimatedTileList();
		/* 64 x 64 = 4096 tiles: 4096 and 60000 are not tiles of this map. */
		Bytes stream = sl_test::OneChunk("ANIT", AnitBody({9, 4096, 300, 60000, 12}, c.width));
		ASSERT_EQ(sl_test::LoadChunks(stream, _anit_lists, c.version), "");
		EXPECT_EQ(ListedTiles(), (std::vector<TileIndex>{9, 300, 12}));
		EXPECT_EQ(_tile_animation_list[255], 0u);
	}
	ClearAnimatedTileList();
}

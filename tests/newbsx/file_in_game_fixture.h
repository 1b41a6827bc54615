/** @file file_in_game_fixture.h A small world with the game's graphics, windows and one extension file loaded as the
 * game loads its files at start-up, for tests that draw and build with what the file brings. */
#ifndef TESTS_NEWBSX_FILE_IN_GAME_FIXTURE_H
#define TESTS_NEWBSX_FILE_IN_GAME_FIXTURE_H

#include "bsx_fixture.h"

#include "core/fileio.h"
#include "gui/toolbar_fixture.h"

#include <algorithm>
#include <memory>
#include <string>

namespace corvane_test {

class FileInGame : public toolbar_test::ToolbarFixture {
  protected:
	TempDir dir;
	std::unique_ptr<ScopedDataDir> files;
	uint32 first_sprite = 0;
	uint slot = 0;

	/** The file's bytes, loaded in SetUp. */
	virtual std::string File() = 0;

	void SetUp() override
	{
		_bsx_game_list = nullptr;
		ToolbarFixture::SetUp();
		/* The file's sprites follow the game's own, in the first free file slot, as at start-up. */
		first_sprite = _bsx_next_sprite;
		while (FioSlotIsOpen(slot))
			slot++;
		dir.Write("t/f.bsx", File());
		/* The game's own files stay open in their slots; the file's slot reads from this directory while it lives. */
		files = std::make_unique<ScopedDataDir>(dir.Path() + "/");
		BSXEntry e("t/f.bsx");
		_bsx_game_list = &e.c;
		LoadAllBSXFiles(first_sprite, slot);
		_bsx_game_list = nullptr;
		ASSERT_EQ(e.c.flags & BSX_CFG_DISABLED, 0) << "the file loads";
	}
	void TearDown() override
	{
		ToolbarFixture::TearDown();
		LoadAllBSXFiles(first_sprite, slot); // back to no files
		files.reset();
	}

	/** Pixels of the colour in a rectangle of the screen. */
	int Pixels(int left, int top, int width, int height, uint8 colour) const
	{
		int n = 0;
		for (int y = std::max(top, 0); y < std::min(top + height, H); y++)
			for (int x = std::max(left, 0); x < std::min(left + width, W); x++)
				n += screen[(size_t)y * W + x] == colour;
		return n;
	}
};

} // namespace corvane_test

#endif /* TESTS_NEWBSX_FILE_IN_GAME_FIXTURE_H */

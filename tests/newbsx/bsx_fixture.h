/** @file bsx_fixture.h A test's own data directory in which extension files, written by the writer, are loaded. */
#ifndef TESTS_NEWBSX_BSX_FIXTURE_H
#define TESTS_NEWBSX_BSX_FIXTURE_H

#include "bsx/bsx_writer.h"
#include "gfx/spritecache.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_loader.h"
#include "newbsx/newbsx_spritegroup.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace corvane_test {

/** A configuration entry of the test's own. */
struct BSXEntry {
	BSXConfigEntry c{};
	explicit BSXEntry(const char *name, std::vector<uint32> params = {})
	{
		c.filename = strdup(name);
		for (size_t i = 0; i < params.size(); i++)
			c.param[i] = params[i];
		c.num_params = (uint8)params.size();
	}
	~BSXEntry()
	{
		std::free(c.filename);
		std::free(c.name);
		std::free(c.info);
	}
};

/** The file information action of a file of that ID. */
inline bsx::Action BSXInfoAction(uint32 id)
{
	return bsx::Action(0x08).U8(7).U32(id).Text("Name").Text("About");
}

/** A picture of one colour. */
inline bsx::Sprite SolidSprite(uint16_t w, uint8_t h, int16_t x, int16_t y, uint8_t colour)
{
	bsx::Sprite s(w, h, x, y);
	for (uint8_t &p : s.pixels)
		p = colour;
	return s;
}

/** A writer that has already written the file's information. */
inline bsx::ExtensionWriter BSXStart(uint32 id)
{
	bsx::ExtensionWriter w;
	w.Add(BSXInfoAction(id));
	return w;
}

class BSXFixture : public ::testing::Test {
  protected:
	TempDir dir;
	std::unique_ptr<ScopedDataDir> data;

	void SetUp() override
	{
		ResetBSXLoaderState();
		InitializeSpriteGroupPool();
		data = std::make_unique<ScopedDataDir>(dir.Path() + "/");
	}
	void TearDown() override
	{
		ResetBSXLoaderState();
		InitializeSpriteGroupPool();
		_bsx_game_list = nullptr;
		/* The registered sprites name files of the directory that goes with the test. */
		InitSpriteHeap();
	}

	/** Writes the file and runs it alone through the label, init and activation stages from SpriteID `first`. */
	BSXLoadedFile *Run(BSXEntry &e, const std::string &bytes, uint32 first = 6000, uint slot = 20)
	{
		dir.Write(e.c.filename, bytes);
		std::vector<uint8> b(bytes.begin(), bytes.end());
		ResetBSXLoaderState();
		BSXLoadedFile *f = static_cast<BSXLoadedFile *>(std::calloc(1, sizeof(BSXLoadedFile)));
		f->filename = strdup(e.c.filename);
		f->param_end = e.c.num_params;
		std::memcpy(f->param, e.c.param, sizeof(f->param));
		_bsx_loaded_files = f;
		_bsx_current_file = f;
		_bsx_game_list = &e.c;
		for (uint8 stage = BSX_STAGE_LABELSCAN; stage <= BSX_STAGE_ACTIVATION; stage++) {
			_bsx_next_sprite = first;
			LoadBSXFileInStage(&e.c, b, slot, stage);
		}
		return f;
	}
	BSXLoadedFile *Run(BSXEntry &e, const bsx::ExtensionWriter &w, uint32 first = 6000, uint slot = 20)
	{
		return Run(e, w.Finish(), first, slot);
	}
	static bool SwitchedOff(const BSXEntry &e) { return (e.c.flags & BSX_CFG_DISABLED) != 0; }
};

} // namespace corvane_test

#endif /* TESTS_NEWBSX_BSX_FIXTURE_H */

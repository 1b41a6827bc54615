/** @file fake_sprites.h Sprites made in memory and put straight into the sprite cache, for drawing tests. */
#ifndef TESTS_SUPPORT_FAKE_SPRITES_H
#define TESTS_SUPPORT_FAKE_SPRITES_H

#include "gfx/spritecache.h"

#include <string>
#include <vector>

namespace corvane_test {

/**
 * Plain-layout sprites (pixel 0 transparent) registered at chosen ids; the ids are cleared again when the
 * object goes. Rows are strings of hexadecimal pixel values, '.' for 0.
 */
class FakeSprites {
  public:
	FakeSprites() = default;
	~FakeSprites();
	FakeSprites(const FakeSprites &) = delete;
	FakeSprites &operator=(const FakeSprites &) = delete;

	void Add(SpriteID id, const std::vector<std::string> &rows, int x_offs = 0, int y_offs = 0);
	/** A solid rectangle of one pixel value. */
	void AddBlock(SpriteID id, int width, int height, uint8 value, int x_offs = 0, int y_offs = 0);

  private:
	std::vector<SpriteID> ids;
	std::vector<std::vector<uint32>> storage;
};

/**
 * Drops the graphics a test loaded (their files close with its data directory) and puts back the made-up normal
 * cursor sprite that programs without graphics have, so that later tests can end placements.
 */
void ForgetLoadedGraphics();

} // namespace corvane_test

#endif /* TESTS_SUPPORT_FAKE_SPRITES_H */

#include "support/fake_sprites.h"

#include <gtest/gtest.h>

#include <cstdlib>

/* Leaks inside system libraries that the game cannot free: SDL_mixer's MIDI synthesiser keeps its state, and SDL 2
 * under sdl12-compat keeps some of its video state after SDL_Quit. */
extern "C" const char *__lsan_default_suppressions()
{
	return "leak:libSDL_mixer\nleak:libfluidsynth\nleak:libSDL2\n";
}

namespace {

/**
 * Resetting a world ends any placement, which puts the normal mouse cursor back: its sprite must be there even in
 * programs that load no graphics. Tests that load graphics replace it.
 */
class NormalCursorSprite : public ::testing::Environment {
  public:
	void SetUp() override
	{
		if (_sprite_ptr[0] == nullptr && _sprite_location[0] == 0) sprites.AddBlock(0, 2, 2, 15);
	}

  private:
	corvane_test::FakeSprites sprites;
};

} // namespace

int main(int argc, char **argv)
{
	/* Tests never open a real window or sound device unless they ask for one. */
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	::testing::InitGoogleTest(&argc, argv);
	::testing::AddGlobalTestEnvironment(new NormalCursorSprite);
	return RUN_ALL_TESTS();
}

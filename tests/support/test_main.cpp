#include <gtest/gtest.h>

#include <cstdlib>

/* Leaks inside system libraries that the game cannot free: SDL_mixer's MIDI synthesiser keeps its state. */
extern "C" const char *__lsan_default_suppressions()
{
	return "leak:libSDL_mixer\nleak:libfluidsynth\n";
}

int main(int argc, char **argv)
{
	/* Tests never open a real window or sound device unless they ask for one. */
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	::testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}

/** @file langc_main.cpp Command line of the language compiler: SOURCE PACK HEADER. */
#include "common/file_util.h"
#include "lang/lang_compiler.h"

#include <cstdio>

// Reads, parses and builds everything in memory before writing, so an error in the source leaves
// both output files untouched. Wrong usage exits with 2, a failed step with 1; each || chain stops
// at its first failure.
int main(int argc, char **argv)
{
	if (argc != 4) {
		fprintf(stderr, "usage: %s SOURCE.txt PACK.lng STRINGS.h\n", argv[0]);
		return 2;
	}
	std::string text;
	if (!ReadWholeFile(argv[1], text)) {
		fprintf(stderr, "%s: cannot read\n", argv[1]);
		return 1;
	}
	lang::LangSource src;
	std::string error, pack;
	if (!lang::ParseLangSource(text, argv[1], src, error) || !lang::BuildLangPack(src, pack, error)) {
		fprintf(stderr, "%s\n", error.c_str());
		return 1;
	}
	if (!WriteIfChanged(argv[2], pack) || !WriteIfChanged(argv[3], lang::BuildStringsHeader(src))) {
		fprintf(stderr, "cannot write %s or %s\n", argv[2], argv[3]);
		return 1;
	}
	return 0;
}

/** @file bsxasm_main.cpp The extension-file assembler: `bsxasm SOURCE OUTPUT` makes an extension file of a text source. */
#include "bsx_asm.h"
#include "common/file_util.h"

#include <cstdio>

int main(int argc, char **argv)
{
	if (argc != 3) {
		fprintf(stderr, "usage: %s SOURCE OUTPUT\n", argv[0]);
		return 2;
	}
	std::string source, bytes, error;
	if (!ReadWholeFile(argv[1], source)) {
		fprintf(stderr, "bsxasm: cannot read %s\n", argv[1]);
		return 1;
	}
	std::string path = argv[1];
	size_t slash = path.find_last_of('/');
	std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
	if (!bsx::Assemble(source, dir, &bytes, &error)) {
		fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
		return 1;
	}
	if (!WriteIfChanged(argv[2], bytes)) {
		fprintf(stderr, "bsxasm: cannot write %s\n", argv[2]);
		return 1;
	}
	return 0;
}

/** @file gen_digests_main.cpp Writes the header of expected data-file digests from the files just generated.
 * Usage: gen_digests HEADER FILE... (each FILE's digest is listed under its base name) */
#include "common/file_util.h"
#include "core/md5.h"

#include <cctype>
#include <cstdio>

// Hashes each listed file with MD5 and gathers two texts on the way: a table row in list and a
// separate 16-byte array in named. The header is put together only after the loop, so one
// unreadable file ends the run with status 1 before anything is written.
int main(int argc, char **argv)
{
	if (argc < 3) {
		fprintf(stderr, "usage: %s HEADER FILE...\n", argv[0]);
		return 2;
	}
	std::string list, named;
	for (int i = 2; i < argc; i++) {
		std::string path = argv[i], data;
		if (!ReadWholeFile(path, data)) {
			fprintf(stderr, "gen_digests: cannot read %s\n", path.c_str());
			return 1;
		}
		// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
		// kept as the name.
		std::string name = path.substr(path.find_last_of('/') + 1);
		Md5State state;
		uint8_t md5[16];
		Md5Reset(&state);
		Md5AddData(&state, data.data(), data.size());
		Md5GetDigest(&state, md5);
		std::string bytes;
		char buf[8];
		for (int k = 0; k < 16; k++) {
			snprintf(buf, sizeof(buf), "%s0x%02x", k ? ", " : "", md5[k]);
			bytes += buf;
		}
		std::string ident = "DIGEST_";
		// Letters become capitals and anything but letters and digits an underscore: a-1.bsx gives
		// DIGEST_A_1_BSX.
		for (char c : name) ident += std::isalnum(static_cast<unsigned char>(c)) ? char(std::toupper(static_cast<unsigned char>(c))) : '_';
		list += "\t{\"" + name + "\", {" + bytes + "}},\n";
		named += "inline constexpr uint8_t " + ident + "[16] = {" + bytes + "};\n";
	}
	std::string h = "/* Generated at build time from the data files just written: their expected MD5 digests. */\n"
		"#ifndef TABLE_DATA_DIGESTS_H\n#define TABLE_DATA_DIGESTS_H\n\n#include <cstdint>\n\n"
		"struct DataFileDigest {\n\tconst char *name;\n\tuint8_t md5[16];\n};\n\n"
		"inline constexpr DataFileDigest _data_file_digests[] = {\n" + list + "};\n\n" + named +
		"\n#endif /* TABLE_DATA_DIGESTS_H */\n";
	if (!WriteIfChanged(argv[1], h)) {
		fprintf(stderr, "gen_digests: cannot write %s\n", argv[1]);
		return 1;
	}
	return 0;
}

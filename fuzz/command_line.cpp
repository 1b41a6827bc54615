/** @file command_line.cpp Fuzz target: the command-line parser and the bounded text procedures it relies on. */
#include "core/game_main.h"
#include "strings/string_utils.h"

#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	/* Words are separated by NUL bytes, like the argument vector the kernel hands over. */
	std::string all(reinterpret_cast<const char *>(data), size);
	std::vector<std::string> words = {"corvane"};
	size_t start = 0;
	for (size_t i = 0; i <= all.size(); i++) {
		if (i == all.size() || all[i] == '\0') {
			words.push_back(all.substr(start, i - start));
			start = i + 1;
		}
	}
	std::vector<char *> argv;
	for (std::string &w : words) argv.push_back(w.data());
	argv.push_back(nullptr);

	CommandLineOptions opt;
	ParseCommandLine((int)words.size(), argv.data(), &opt);
	if (opt.game_file_given && std::strlen(opt.game_file) >= sizeof(opt.game_file)) __builtin_trap();

	/* The text procedures on the same bytes: decoding never reads past the terminator, copies never overrun. */
	std::string text(all.c_str());
	std::vector<char> work(text.begin(), text.end());
	work.push_back('\0');
	ReplaceInvalidChars(work.data());
	StripColourCodes(work.data());
	char small[7];
	strecpy(small, text.c_str(), lastof(small));
	krv_strlcpy(small, text.c_str(), sizeof(small));
	krv_strlcat(small, text.c_str(), sizeof(small));
	for (const char *p = text.c_str(); *p != '\0';) {
		WChar c;
		p += Utf8Decode(&c, p);
	}
	return 0;
}

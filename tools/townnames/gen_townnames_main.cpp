/**
 * @file gen_townnames_main.cpp Makes the town-name word lists of data/townnames/ into the game's tables.
 *
 * Each style's file holds its lists under headings "[list]", one entry a line in double quotes (\" and \\ escape).
 * The generators reach their lists by fixed counts, so a list of another length, an unknown or a missing list fails the
 * build.
 *
 *     gen_townnames DATA_DIR OUTPUT_HEADER
 */
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ListRule {
	const char *style;
	const char *list;
	unsigned count;
};

/* The counts the generators' pick rules reach. */
const ListRule RULES[] = {
    {"english", "prefix", 4},       {"english", "first", 26},      {"english", "second", 8},    {"english", "third", 6},
    {"english", "fourth", 23},      {"english", "suffix", 9},      {"english", "rude", 9},      {"english", "decent", 9},
    {"french", "name", 70},         {"german", "prefix", 3},       {"german", "name", 114},     {"german", "ending", 16},
    {"german", "river", 6},         {"american", "prefix", 6},     {"american", "first", 26},   {"american", "second", 12},
    {"american", "third_short", 6}, {"american", "third_long", 3}, {"american", "whole", 43},   {"american", "fourth", 55},
    {"american", "suffix", 18},     {"american", "rude", 10},      {"american", "decent", 10},  {"latin", "name", 86},
    {"silly", "first", 88},         {"silly", "second", 15},       {"swedish", "prefix", 4},    {"swedish", "first", 42},
    {"swedish", "vowel", 9},        {"swedish", "cons", 26},       {"swedish", "whole", 38},    {"swedish", "ending", 32},
    {"dutch", "prefix", 8},         {"dutch", "first", 20},        {"dutch", "second", 6},      {"dutch", "whole", 53},
    {"dutch", "ending", 56},        {"finnish", "name", 31},       {"finnish", "stem", 38},     {"finnish", "ending", 19},
    {"polish", "name", 34},         {"polish", "m_adj", 11},       {"polish", "f_adj", 11},     {"polish", "n_adj", 11},
    {"polish", "m_root", 48},       {"polish", "f_root", 28},      {"polish", "n_root", 30},    {"polish", "m_suffix", 29},
    {"polish", "f_suffix", 29},     {"polish", "n_suffix", 29},    {"slovakish", "name", 87},   {"norwegian", "first", 84},
    {"norwegian", "second", 67},    {"norwegian", "whole", 94},    {"hungarian", "name", 36},   {"hungarian", "prefix", 5},
    {"hungarian", "first", 54},     {"hungarian", "second", 16},   {"hungarian", "ending", 5},  {"austrian", "prefix", 6},
    {"austrian", "first", 42},      {"austrian", "second", 16},    {"austrian", "name", 12},    {"austrian", "saint", 20},
    {"austrian", "river", 13},      {"austrian", "mountain", 10},  {"romanian", "name", 94},    {"czech", "name", 82},
    {"czech", "adjective", 48},     {"czech", "stem_whole", 16},   {"czech", "stem_part", 42},  {"czech", "postfix", 12},
    {"czech", "ending", 18},        {"czech", "suffix", 19},       {"swiss", "name", 123},      {"danish", "prefix", 12},
    {"danish", "first", 81},        {"danish", "second", 30},      {"turkish", "prefix", 16},   {"turkish", "ending", 14},
    {"turkish", "name", 65},        {"turkish", "part", 7},        {"italian", "name", 78},     {"italian", "prefix", 12},
    {"italian", "root1", 23},       {"italian", "root2", 25},      {"italian", "middle", 27},   {"italian", "ending", 23},
    {"italian", "link", 4},         {"italian", "place", 25},      {"italian", "suffix", 21},   {"catalan", "name", 67},
    {"catalan", "prefix", 31},      {"catalan", "first_a", 8},     {"catalan", "second_a", 8},  {"catalan", "first_b", 6},
    {"catalan", "second_b", 8},     {"catalan", "suffix_a", 6},    {"catalan", "suffix_b", 10},
};

bool Fail(const std::string &why)
{
	fprintf(stderr, "gen_townnames: %s\n", why.c_str());
	return false;
}

/** Reads one style's lists; false with a message on a malformed line. */
bool ReadStyle(const std::string &path, std::map<std::string, std::vector<std::string>> *lists)
{
	std::ifstream in(path);
	if (!in) return Fail("cannot read " + path);
	std::string line, current;
	unsigned number = 0;
	while (std::getline(in, line)) {
		number++;
		if (!line.empty() && line.back() == '\r') line.pop_back();
		if (line.empty() || line[0] == '#') continue;
		std::string where = path + ":" + std::to_string(number);
		if (line[0] == '[') {
			if (line.back() != ']' || line.size() < 3) return Fail(where + ": bad heading");
			current = line.substr(1, line.size() - 2);
			if (lists->count(current) != 0) return Fail(where + ": list " + current + " twice");
			(*lists)[current];
			continue;
		}
		if (current.empty()) return Fail(where + ": an entry before the first heading");
		if (line.size() < 2 || line.front() != '"' || line.back() != '"') return Fail(where + ": an entry must be in double quotes");
		std::string text;
		for (size_t i = 1; i + 1 < line.size(); i++) {
			if (line[i] == '\\') {
				if (i + 2 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) return Fail(where + ": bad escape");
				text += line[++i];
			} else if (line[i] == '"') {
				return Fail(where + ": a quote inside an entry must be escaped");
			} else {
				text += line[i];
			}
		}
		(*lists)[current].push_back(text);
	}
	return true;
}

std::string CLiteral(const std::string &s)
{
	std::string out = "\"";
	for (unsigned char c : s) {
		if (c == '"' || c == '\\') {
			out += '\\';
			out += (char)c;
		} else if (c < 0x20 || c >= 0x7F) {
			char buf[8];
			snprintf(buf, sizeof(buf), "\\%03o", c);
			out += buf;
		} else {
			out += (char)c;
		}
	}
	return out + "\"";
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 3) {
		fprintf(stderr, "usage: gen_townnames DATA_DIR OUTPUT_HEADER\n");
		return 2;
	}
	const std::string dir = argv[1];
	std::map<std::string, std::map<std::string, std::vector<std::string>>> styles;
	for (const ListRule &r : RULES) {
		if (styles.count(r.style) == 0 && !ReadStyle(dir + "/" + r.style + ".txt", &styles[r.style])) return 1;
	}
	std::ostringstream out;
	out << "/* Made by gen_townnames from data/townnames/; do not edit. */\n#ifndef TABLE_TOWNNAME_LISTS_H\n"
	       "#define TABLE_TOWNNAME_LISTS_H\n\nnamespace townname_lists {\n";
	unsigned used = 0;
	for (const ListRule &r : RULES) {
		auto &lists = styles[r.style];
		auto it = lists.find(r.list);
		if (it == lists.end()) return Fail(std::string(r.style) + ": list " + r.list + " is missing") ? 0 : 1;
		if (it->second.size() != r.count) {
			Fail(std::string(r.style) + ": list " + r.list + " has " + std::to_string(it->second.size()) + " entries, the rule reaches " +
			     std::to_string(r.count));
			return 1;
		}
		used++;
		out << "\ninline constexpr const char *" << r.style << "_" << r.list << "[" << r.count << "] = {\n";
		for (const std::string &e : it->second)
			out << "    " << CLiteral(e) << ",\n";
		out << "};\n";
	}
	unsigned total = 0;
	for (auto &[style, lists] : styles)
		total += (unsigned)lists.size();
	if (total != used) {
		Fail("a list in data/townnames/ that no rule reads");
		return 1;
	}
	out << "\n} // namespace townname_lists\n\n#endif /* TABLE_TOWNNAME_LISTS_H */\n";
	std::ofstream f(argv[2], std::ios::binary);
	f << out.str();
	return f ? 0 : 1;
}

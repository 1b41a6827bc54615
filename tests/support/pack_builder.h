/** @file pack_builder.h Builds small language packs in memory for the string tests. */
#ifndef TESTS_SUPPORT_PACK_BUILDER_H
#define TESTS_SUPPORT_PACK_BUILDER_H

#include "strings/strings.h"

#include <cstring>
#include <map>
#include <string>

namespace corvane_test {

/** A pack under construction: tables of raw string bytes (control codes already encoded). */
struct PackSpec {
	std::string name = "English";
	std::string own_name = "English";
	std::string isocode = "en_GB";
	uint8 plural = 0;
	uint32 magic = LANG_FILE_MAGIC;
	uint32 version = LANG_FILE_VERSION;
	std::map<uint, std::map<uint, std::string>> tables; ///< table -> index -> text; gaps are empty strings

	void Set(StringId id, const std::string &text) { tables[id >> 11][id & 0x7FF] = text; }
};

inline void PutLE32(std::string &s, uint32 v)
{
	for (int i = 0; i < 4; i++) s += char((v >> (8 * i)) & 0xFF);
}

/** The file bytes of a pack. */
inline std::string BuildPack(const PackSpec &spec)
{
	std::string out;
	PutLE32(out, spec.magic);
	PutLE32(out, spec.version);
	auto field = [&](const std::string &v, size_t size) {
		std::string f = v.substr(0, size);
		f.resize(size, '\0');
		out += f;
	};
	field(spec.name, 32);
	field(spec.own_name, 32);
	field(spec.isocode, 16);
	uint counts[32] = {};
	for (auto &[tab, strings] : spec.tables) counts[tab] = strings.empty() ? 0 : strings.rbegin()->first + 1;
	for (uint i = 0; i < 32; i++) {
		out += char(counts[i] & 0xFF);
		out += char(counts[i] >> 8);
	}
	out += char(spec.plural);
	out += std::string(3, '\0');
	for (uint tab = 0; tab < 32; tab++) {
		auto it = spec.tables.find(tab);
		for (uint i = 0; i < counts[tab]; i++) {
			std::string text;
			if (it != spec.tables.end() && it->second.count(i)) text = it->second.at(i);
			if (text.size() < 0xC0) {
				out += char(text.size());
			} else {
				out += char(0xC0 | (text.size() >> 8));
				out += char(text.size() & 0xFF);
			}
			out += text;
		}
	}
	return out;
}

/** The UTF-8 bytes of one code point. */
inline std::string U8(uint32 c)
{
	std::string s;
	if (c < 0x80) {
		s += char(c);
	} else if (c < 0x800) {
		s += char(0xC0 | (c >> 6));
		s += char(0x80 | (c & 0x3F));
	} else if (c < 0x10000) {
		s += char(0xE0 | (c >> 12));
		s += char(0x80 | ((c >> 6) & 0x3F));
		s += char(0x80 | (c & 0x3F));
	} else {
		s += char(0xF0 | (c >> 18));
		s += char(0x80 | ((c >> 12) & 0x3F));
		s += char(0x80 | ((c >> 6) & 0x3F));
		s += char(0x80 | (c & 0x3F));
	}
	return s;
}

/** Loads a pack from memory as the current pack; false when it is refused. */
inline bool LoadPackBytes(const std::string &bytes)
{
	char *data = (char *)malloc(bytes.size() + 1);
	memcpy(data, bytes.data(), bytes.size());
	data[bytes.size()] = '\0';
	if (LoadLanguagePackData(data, bytes.size())) return true;
	free(data);
	return false;
}

} // namespace corvane_test

#endif /* TESTS_SUPPORT_PACK_BUILDER_H */

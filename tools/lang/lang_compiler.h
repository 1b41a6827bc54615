/** @file lang_compiler.h Compiles the readable language source into a language pack and the header of string names. */
#ifndef TOOLS_LANG_COMPILER_H
#define TOOLS_LANG_COMPILER_H

#include <cstdint>
#include <string>
#include <vector>

namespace lang {

/** Magic and version of the language pack file. */
constexpr uint32_t LANG_MAGIC = 0x474E414C; // "LANG"
constexpr uint32_t LANG_FILE_VERSION = 0x1EAEA1F8;
constexpr unsigned LANG_HEADER_SIZE = 156;
constexpr unsigned LANG_TABLE_COUNT = 32;
/** The loader refuses a pack of this many bytes or more. */
constexpr size_t LANG_FILE_LIMIT = 200000;
/** The longest text a two-byte length prefix can carry. */
constexpr size_t LANG_MAX_STRING = 0x3FFF;

struct LangString {
	uint16_t id;
	std::string name;  ///< symbolic name for the game code
	std::string bytes; ///< encoded UTF-8 with control codes
	int line;          ///< source line, for messages
};

struct LangSource {
	std::string name = "English";
	std::string own_name = "English";
	std::string isocode = "en_GB";
	uint8_t plural = 0;
	std::vector<LangString> strings; ///< sorted by id after a successful parse
};

/**
 * Parses a language source. On failure returns false and sets @p error to "FILE:LINE: message".
 * @param file the file name used in messages
 */
bool ParseLangSource(const std::string &text, const std::string &file, LangSource &out, std::string &error);

/** Encodes one text with placeholders into pack bytes; false with a message (without position) on a bad placeholder. */
bool EncodeLangText(const std::string &text, std::string &out, std::string &error);

/** Builds the language pack file. False with a message when a string or the whole file is too large. */
bool BuildLangPack(const LangSource &src, std::string &pack, std::string &error);

/** Builds the C++ header of the symbolic string names. */
std::string BuildStringsHeader(const LangSource &src);

/** Splits a language pack back into its tables of strings (for checks); false when it is malformed. */
bool DecodeLangPack(const std::string &pack, std::vector<std::vector<std::string>> &tables, std::string &error);

/** Whether a string id is made by code and must never be stored in a pack. */
bool IsCodeMadeStringId(uint16_t id);

} // namespace lang

#endif /* TOOLS_LANG_COMPILER_H */

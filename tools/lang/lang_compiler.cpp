/** @file lang_compiler.cpp The language source compiler: placeholders to control codes, tables to the pack file. */
#include "lang_compiler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace lang {

namespace {

/** Placeholders that stand for one control code without arguments. */
struct SimpleCode {
	const char *name;
	uint32_t code;
};
// Scanned from the top by EncodePlaceholder with an exact match on the name. The colour names
// stand for the same codes as {C n}, which adds n to 0xE02A: {C 3} gives 0xE02D, just like {RED},
// so the colours must keep this order.
constexpr SimpleCode SIMPLE_CODES[] = {
	{"SMALL", 0xE002}, {"LARGE", 0xE003}, {"VERSION", 0xE004}, {"ICONS", 0xE005}, {"INDUSTRY", 0xE006},
	{"WAYPOINT", 0xE007}, {"STATION", 0xE008}, {"TOWN", 0xE009}, {"MONEYC", 0xE00A}, {"MONEYC64", 0xE00B},
	{"MONEY", 0xE00C}, {"MONEY64", 0xE00D}, {"CARGO", 0xE00E}, {"CARGOS", 0xE00F}, {"POWER", 0xE010},
	{"VOLUME", 0xE011}, {"VOLUMES", 0xE012}, {"WEIGHT", 0xE013}, {"WEIGHTS", 0xE014}, {"FORCE", 0xE015},
	{"SPEED", 0xE016}, {"TDATE", 0xE017}, {"SDATE", 0xE018}, {"LDATE", 0xE019}, {"STRING1", 0xE01A},
	{"STRING2", 0xE01B}, {"STRING3", 0xE01C}, {"STRING4", 0xE01D}, {"STRING5", 0xE01E}, {"SKIP", 0xE01F},
	{"STRING", 0xE020}, {"NUM", 0xE021}, {"RAWNUM", 0xE022}, {"NL", 0x000A}, {"UPARROW", 0xE280},
	{"DOWNARROW", 0xE2AA},
	/* Text colours 0-16. */
	{"BLUE", 0xE02A}, {"SILVER", 0xE02B}, {"GOLD", 0xE02C}, {"RED", 0xE02D}, {"PURPLE", 0xE02E},
	{"LTBROWN", 0xE02F}, {"ORANGE", 0xE030}, {"GREEN", 0xE031}, {"YELLOW", 0xE032}, {"DKGREEN", 0xE033},
	{"CREAM", 0xE034}, {"BROWN", 0xE035}, {"WHITE", 0xE036}, {"LTBLUE", 0xE037}, {"GREY", 0xE038},
	{"DKBLUE", 0xE039}, {"BLACK", 0xE03A},
};

// The control codes lie in Unicode's private use area, so AppendUtf8 writes each as three bytes.
// Those with arguments are followed by raw bytes, which a reader has to consume by the code's own
// layout.
constexpr uint32_t CTRL_SET_X = 0xE000;
constexpr uint32_t CTRL_SET_XY = 0xE001;
constexpr uint32_t CTRL_INLINE_STRING = 0xE023;
constexpr uint32_t CTRL_PLURAL = 0xE024;
constexpr uint32_t CTRL_GENDER = 0xE025;
constexpr uint32_t CTRL_GENDER_INDEX = 0xE026;
constexpr uint32_t CTRL_ARG_INDEX = 0xE027;
constexpr uint32_t CTRL_SET_CASE = 0xE028;
constexpr uint32_t CTRL_SWITCH_CASE = 0xE029;
constexpr uint32_t CTRL_COLOUR_FIRST = 0xE02A;
// Parameter indexes run from 0 to 19. The error text for {P} and {G} spells that range out, so
// change both together.
constexpr unsigned DECODE_PARAMETERS = 20;

// Does not check its input: the caller keeps c at 0x10FFFF or below. For example 0xE02D becomes EE
// 80 AD.
void AppendUtf8(std::string &out, uint32_t c)
{
	if (c < 0x80) {
		out += char(c);
	} else if (c < 0x800) {
		out += char(0xC0 | (c >> 6));
		out += char(0x80 | (c & 0x3F));
	} else if (c < 0x10000) {
		out += char(0xE0 | (c >> 12));
		out += char(0x80 | ((c >> 6) & 0x3F));
		out += char(0x80 | (c & 0x3F));
	} else {
		out += char(0xF0 | (c >> 18));
		out += char(0x80 | ((c >> 12) & 0x3F));
		out += char(0x80 | ((c >> 6) & 0x3F));
		out += char(0x80 | (c & 0x3F));
	}
}

/** Length of the valid UTF-8 sequence at @p i, 0 when it is not valid. */
size_t Utf8Length(const std::string &s, size_t i)
{
	unsigned char c = s[i];
	size_t n;
	uint32_t min;
	if (c < 0x80) return 1;
	if ((c & 0xE0) == 0xC0) { n = 2; min = 0x80; }
	else if ((c & 0xF0) == 0xE0) { n = 3; min = 0x800; }
	else if ((c & 0xF8) == 0xF0) { n = 4; min = 0x10000; }
	else return 0;
	// A sequence cut off by the end of the text is refused here, before the loop reads its
	// continuation bytes.
	if (i + n > s.size()) return 0;
	// Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
	// 0x07 for four.
	uint32_t v = c & (0x3F >> (n - 1));
	for (size_t k = 1; k < n; k++) {
		unsigned char d = s[i + k];
		if ((d & 0xC0) != 0x80) return 0;
		v = v << 6 | (d & 0x3F);
	}
	// The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values
	// past 0x10FFFF are refused too.
	if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
	return n;
}

/** Splits the inside of a placeholder into words and quoted texts. */
bool Tokenise(const std::string &inner, std::vector<std::string> &words, std::vector<bool> &quoted, std::string &error)
{
	// The two vectors grow in step, so quoted[k] tells whether words[k] came from quotes. Callers
	// need this to tell the text "5" from the number 5, and to accept an empty quoted form.
	size_t i = 0;
	while (i < inner.size()) {
		if (inner[i] == ' ') { i++; continue; }
		if (inner[i] == '"') {
			std::string w;
			i++;
			for (;;) {
				if (i >= inner.size()) { error = "unterminated quoted text in {" + inner + "}"; return false; }
				// A backslash makes the next character literal and is itself dropped. Each level
				// of nesting removes one layer of escapes, so a quote inside a nested placeholder
				// needs its escape at the outer level.
				if (inner[i] == '\\' && i + 1 < inner.size()) { w += inner[i + 1]; i += 2; continue; }
				if (inner[i] == '"') { i++; break; }
				w += inner[i++];
			}
			words.push_back(w);
			quoted.push_back(true);
		} else {
			size_t j = inner.find(' ', i);
			if (j == std::string::npos) j = inner.size();
			words.push_back(inner.substr(i, j - i));
			quoted.push_back(false);
			i = j;
		}
	}
	// The first word becomes the placeholder's key, so it has to exist and be unquoted.
	if (words.empty() || quoted[0]) { error = "empty placeholder {" + inner + "}"; return false; }
	return true;
}

// Base 0 lets the source write decimal, 0x hexadecimal or leading-zero octal: 16, 0x10 and 020 are
// the same number. An overflowing number is clamped by strtol to the largest long and then fails
// the max test. v is overwritten even when the result is false, unless the word is empty.
bool ParseNumber(const std::string &w, long max, long &v)
{
	if (w.empty()) return false;
	char *end;
	v = std::strtol(w.c_str(), &end, 0);
	return *end == '\0' && v >= 0 && v <= max;
}

/** Writes a choice list (plural and gender forms): count, lengths, texts. */
bool AppendChoiceList(std::string &out, const std::vector<std::string> &words, const std::vector<bool> &quoted, size_t first,
	std::string &error)
{
	// The forms are encoded and collected first because the count and all lengths come before the
	// texts. {P 0 "" "s"} ends up as the plural code, then the bytes 0, 2, 0, 1 and the letter s.
	std::vector<std::string> forms;
	for (size_t k = first; k < words.size(); k++) {
		if (!quoted[k]) { error = "choice texts must be quoted, not '" + words[k] + "'"; return false; }
		std::string enc;
		// Recurses through EncodeLangText, so a form may contain placeholders. The 255-byte limit
		// therefore applies to the encoded size, where a control code counts as three bytes or
		// more.
		if (!EncodeLangText(words[k], enc, error)) return false;
		if (enc.size() > 255) { error = "choice text longer than 255 bytes"; return false; }
		forms.push_back(enc);
	}
	if (forms.empty() || forms.size() > 255) { error = "a choice needs between 1 and 255 texts"; return false; }
	out += char(forms.size());
	for (auto &f : forms) out += char(f.size());
	for (auto &f : forms) out += f;
	return true;
}

/** Encodes one placeholder (the text between the braces). */
bool EncodePlaceholder(const std::string &inner, std::string &out, bool &switched, std::string &error)
{
	// Appends to out as it goes, so after a failure out may already hold part of the placeholder,
	// for example the plural code without its forms. Callers must discard it when the result is
	// false.
	std::vector<std::string> w;
	std::vector<bool> q;
	if (!Tokenise(inner, w, q, error)) return false;
	const std::string &key = w[0];
	long v, v2;
	// Checks the argument count; w also holds the key, hence n + 1. Must pass before w[1] or w[2]
	// is read.
	auto want = [&](size_t n) {
		if (w.size() == n + 1) return true;
		error = "{" + key + "} takes " + std::to_string(n) + " argument(s)";
		return false;
	};
	for (const SimpleCode &sc : SIMPLE_CODES) {
		if (key == sc.name) {
			if (!want(0)) return false;
			AppendUtf8(out, sc.code);
			return true;
		}
	}
	if (key == "C") {
		if (!want(1)) return false;
		if (!ParseNumber(w[1], 16, v)) { error = "text colour must be 0-16"; return false; }
		AppendUtf8(out, CTRL_COLOUR_FIRST + uint32_t(v));
	} else if (key == "SETX") {
		if (!want(1)) return false;
		if (!ParseNumber(w[1], 255, v)) { error = "{SETX} needs a byte"; return false; }
		AppendUtf8(out, CTRL_SET_X);
		// Arguments are single raw bytes and may be 0 or above 0x7F, so the encoded string can
		// contain NULs and is not valid UTF-8 as a whole. Use its size, not a terminator.
		out += char(v);
	} else if (key == "SETXY") {
		if (!want(2)) return false;
		if (!ParseNumber(w[1], 255, v) || !ParseNumber(w[2], 255, v2)) { error = "{SETXY} needs two bytes"; return false; }
		AppendUtf8(out, CTRL_SET_XY);
		out += char(v);
		out += char(v2);
	} else if (key == "GENDER" || key == "ARG" || key == "CASE") {
		if (!want(1)) return false;
		if (!ParseNumber(w[1], key == "ARG" ? DECODE_PARAMETERS - 1 : 255, v)) { error = "{" + key + "} needs a number"; return false; }
		AppendUtf8(out, key == "GENDER" ? CTRL_GENDER_INDEX : key == "ARG" ? CTRL_ARG_INDEX : CTRL_SET_CASE);
		out += char(v);
	} else if (key == "P" || key == "G") {
		// The size test comes first because it guards q[1] and w[1]; it also ensures at least one
		// form follows the index.
		if (w.size() < 3 || q[1] || !ParseNumber(w[1], DECODE_PARAMETERS - 1, v)) {
			error = "{" + key + "} needs a parameter index 0-19 and quoted forms";
			return false;
		}
		AppendUtf8(out, key == "P" ? CTRL_PLURAL : CTRL_GENDER);
		out += char(v);
		return AppendChoiceList(out, w, q, 2, error);
	} else if (key == "INLINE") {
		if (!want(1)) return false;
		if (!ParseNumber(w[1], 0xFFFF, v) || v == 0) { error = "{INLINE} needs a string id"; return false; }
		AppendUtf8(out, CTRL_INLINE_STRING);
		// The id is written as a UTF-8 code point, not as two raw bytes: 0x0123 becomes C4 A3.
		AppendUtf8(out, uint32_t(v));
	} else if (key == "CHAR") {
		if (!want(1)) return false;
		v = std::strtol(w[1].c_str(), nullptr, 16);
		// strtol alone would also take signs, blanks, a 0x prefix or trailing junk, so the digits
		// are checked separately. A number too large for long is clamped and fails the upper
		// bound.
		if (w[1].empty() || w[1].find_first_not_of("0123456789abcdefABCDEF") != std::string::npos || v == 0 || v > 0x10FFFF ||
				(v >= 0xD800 && v <= 0xDFFF)) {
			error = "{CHAR} needs a hexadecimal code point";
			return false;
		}
		AppendUtf8(out, uint32_t(v));
	} else if (key == "CASES") {
		if (switched) { error = "only one {CASES} per string"; return false; }
		// The key plus whole pairs makes an odd number of words, which also guarantees that w[k +
		// 1] exists in the loop below.
		if (w.size() % 2 != 1) { error = "{CASES} takes pairs of case number and quoted text"; return false; }
		// Entries are gathered aside, so a bad case text leaves out without any part of this
		// placeholder.
		std::string entries;
		for (size_t k = 1; k < w.size(); k += 2) {
			std::string enc;
			if (q[k] || !ParseNumber(w[k], 255, v)) { error = "{CASES} case numbers must be 0-255"; return false; }
			if (!q[k + 1]) { error = "{CASES} texts must be quoted"; return false; }
			if (!EncodeLangText(w[k + 1], enc, error)) return false;
			if (enc.size() > 0xFFFF) { error = "case text too long"; return false; }
			entries += char(v);
			// The length is stored high byte first, unlike the little-endian numbers in the pack
			// header: 300 bytes give 01 2C.
			entries += char(enc.size() >> 8);
			entries += char(enc.size() & 0xFF);
			entries += enc;
		}
		AppendUtf8(out, CTRL_SWITCH_CASE);
		out += char((w.size() - 1) / 2);
		out += entries;
		switched = true;
	} else {
		error = "unknown placeholder {" + key + "}";
		return false;
	}
	return true;
}

std::string Trim(const std::string &s)
{
	size_t a = s.find_first_not_of(" \t");
	if (a == std::string::npos) return "";
	size_t b = s.find_last_not_of(" \t\r");
	return s.substr(a, b - a + 1);
}

// Lower case is excluded. The names are pasted into the generated header as C++ identifiers, so
// letting in other characters could break that header.
bool IsNameChar(char c)
{
	return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

// An id's top five bits choose one of 32 tables of 0x800 strings. 0x20C0 is entry 0xC0 of table 4,
// so the entries below it can still be stored; likewise table 14 is open up to entry 0xE3 and
// table 26 up to 0x3FF.
bool IsCodeMadeStringId(uint16_t id)
{
	unsigned table = id >> 11;
	if (id >= 0x20C0 && id <= 0x27FF) return true; // generated town names
	if (id >= 0x70E4 && id <= 0x77FF) return true; // company and president names, titles, languages, resolutions
	if (table == 15) return true;                  // custom names
	if (id >= 0xD400 && id <= 0xD7FF) return true; // extension string references
	return table >= 28;                            // extension strings, temporary and scratch strings
}

// Appends to out without clearing it. EncodePlaceholder calls back into this function for quoted
// texts, so the same rules hold at each depth.
bool EncodeLangText(const std::string &text, std::string &out, std::string &error)
{
	// Belongs to this call alone: a nested quoted text starts with its own flag and may have a
	// {CASES} of its own.
	bool switched = false;
	for (size_t i = 0; i < text.size();) {
		char c = text[i];
		if (c == '{') {
			if (i + 1 < text.size() && text[i + 1] == '{') {
				out += '{';
				i += 2;
				continue;
			}
			/* Find the closing brace outside quoted texts. */
			size_t j = i + 1;
			// Braces within quotes belong to nested placeholders: in {P 0 "" "{RED}s"} the first
			// closing brace must not end the outer one. The escape handling has to agree with
			// Tokenise, or the two would disagree on where a quoted text ends.
			bool in_quote = false;
			for (; j < text.size(); j++) {
				if (in_quote && text[j] == '\\') { j++; continue; }
				if (text[j] == '"') in_quote = !in_quote;
				else if (text[j] == '}' && !in_quote) break;
			}
			// A backslash as the last character can carry j past the size, hence >= rather than
			// ==.
			if (j >= text.size()) { error = "unterminated placeholder"; return false; }
			if (!EncodePlaceholder(text.substr(i + 1, j - i - 1), out, switched, error)) return false;
			i = j + 1;
		} else if (c == '}') {
			error = "stray '}' (write {{ for a brace)";
			return false;
		} else if (static_cast<unsigned char>(c) < 0x20) {
			error = "control character in text (use {NL} for a line break)";
			return false;
		} else {
			size_t n = Utf8Length(text, i);
			if (n == 0) { error = "invalid UTF-8"; return false; }
			out.append(text, i, n);
			i += n;
		}
	}
	return true;
}

// Strings are replaced, but header fields without a ## line keep the value out came with. After a
// failure out holds what was read up to the bad line.
bool ParseLangSource(const std::string &text, const std::string &file, LangSource &out, std::string &error)
{
	std::set<uint16_t> ids;
	std::set<std::string> names;
	int line_no = 0;
	size_t pos = 0;
	out.strings.clear();
	// Captures line_no by reference, so the message names the current line, and returns false so
	// that callers can return its result directly.
	auto fail = [&](const std::string &msg) {
		error = file + ":" + std::to_string(line_no) + ": " + msg;
		return false;
	};
	while (pos < text.size()) {
		size_t eol = text.find('\n', pos);
		if (eol == std::string::npos) eol = text.size();
		std::string line = text.substr(pos, eol - pos);
		pos = eol + 1;
		line_no++;
		// Accepts CRLF files; a carriage return left in place would reach EncodeLangText and be
		// refused as a control character.
		if (!line.empty() && line.back() == '\r') line.pop_back();
		// The trimmed copy serves blank, header and comment lines. String texts are cut from the
		// untrimmed line, so their leading and trailing spaces survive.
		std::string t = Trim(line);
		if (t.empty()) continue;
		if (t.compare(0, 2, "##") == 0) {
			size_t sp = t.find(' ');
			// For "##name English" the space is at 6, so the key is the 4 characters from position
			// 2.
			std::string key = t.substr(2, sp == std::string::npos ? std::string::npos : sp - 2);
			std::string val = sp == std::string::npos ? "" : Trim(t.substr(sp));
			if (key == "name" || key == "ownname") {
				// BuildLangPack gives each name 32 bytes, so 31 leaves room for a closing zero;
				// the 15 bytes of the ISO code fit its 16-byte field in the same way.
				if (val.empty() || val.size() > 31) return fail("##" + key + " needs a name of 1-31 bytes");
				(key == "name" ? out.name : out.own_name) = val;
			} else if (key == "isocode") {
				if (val.empty() || val.size() > 15) return fail("##isocode needs a code of 1-15 bytes");
				out.isocode = val;
			} else if (key == "plural") {
				long v;
				if (!ParseNumber(val, 8, v)) return fail("##plural needs a rule number 0-8");
				out.plural = uint8_t(v);
			} else {
				return fail("unknown header line ##" + key);
			}
			continue;
		}
		// Must follow the ## test, or header lines would be skipped as comments.
		if (t[0] == '#') continue;

		/* ID NAME :text */
		size_t colon = line.find(" :");
		if (colon == std::string::npos) return fail("expected 'ID NAME :text'");
		std::string head = Trim(line.substr(0, colon));
		size_t sp = head.find_first_of(" \t");
		if (sp == std::string::npos) return fail("expected 'ID NAME :text'");
		std::string idtext = head.substr(0, sp);
		std::string name = Trim(head.substr(sp));
		long id;
		// Exactly four digits after a lower-case 0x keep the value within 16 bits, so the casts to
		// uint16_t below lose nothing.
		if (idtext.size() != 6 || idtext.compare(0, 2, "0x") != 0 ||
				idtext.find_first_not_of("0123456789ABCDEFabcdef", 2) != std::string::npos) {
			return fail("string id '" + idtext + "' is not of the form 0xHHHH");
		}
		id = std::strtol(idtext.c_str(), nullptr, 16);
		if (id == 0) return fail("string id 0 is reserved");
		if (IsCodeMadeStringId(uint16_t(id))) return fail("string id " + idtext + " is made by code and cannot be stored");
		if (name.size() < 5 || name.compare(0, 4, "STR_") != 0 || !std::all_of(name.begin(), name.end(), IsNameChar)) {
			return fail("string name '" + name + "' must be STR_ followed by capitals, digits and underscores");
		}
		// Compares the number, not its spelling: 0x00AB and 0x00ab clash.
		if (!ids.insert(uint16_t(id)).second) return fail("string id " + idtext + " defined twice");
		if (!names.insert(name).second) return fail("string name " + name + " defined twice");
		LangString s;
		s.id = uint16_t(id);
		s.name = name;
		s.line = line_no;
		std::string msg;
		if (!EncodeLangText(line.substr(colon + 2), s.bytes, msg)) return fail(msg);
		if (s.bytes.size() > LANG_MAX_STRING) return fail("text longer than " + std::to_string(LANG_MAX_STRING) + " bytes");
		out.strings.push_back(std::move(s));
	}
	// Ids are unique by now, so the order is fully determined and the generated header does not
	// depend on the order of the source lines.
	std::sort(out.strings.begin(), out.strings.end(), [](const LangString &a, const LangString &b) { return a.id < b.id; });
	return true;
}

bool BuildLangPack(const LangSource &src, std::string &pack, std::string &error)
{
	std::vector<std::vector<const std::string *>> tables(LANG_TABLE_COUNT);
	static const std::string empty;
	// The tables hold pointers into src, not copies. 0x1234 goes to table 2, entry 0x234, and the
	// table grows to 0x235 entries if it was shorter.
	for (const LangString &s : src.strings) {
		auto &t = tables[s.id >> 11];
		size_t index = s.id & 0x7FF;
		if (t.size() <= index) t.resize(index + 1, &empty); // gaps become empty strings
		t[index] = &s.bytes;
	}

	// Zero filling pads the name fields and leaves the bytes after the plural rule at zero.
	pack.assign(LANG_HEADER_SIZE, '\0');
	auto put32 = [&](size_t at, uint32_t v) {
		for (int k = 0; k < 4; k++) pack[at + k] = char(v >> (8 * k));
	};
	put32(0, LANG_MAGIC);
	put32(4, LANG_FILE_VERSION);
	// Replacing as many bytes as are inserted keeps the header's size and the later offsets
	// unchanged. The names must fit their fields, which the parser's length checks ensure.
	pack.replace(8, src.name.size(), src.name);
	pack.replace(40, src.own_name.size(), src.own_name);
	pack.replace(72, src.isocode.size(), src.isocode);
	for (unsigned t = 0; t < LANG_TABLE_COUNT; t++) {
		// 32 two-byte counts, low byte first, fill offsets 88 to 151. A reader needs them because
		// the strings follow without any mark between tables.
		pack[88 + 2 * t] = char(tables[t].size() & 0xFF);
		pack[88 + 2 * t + 1] = char(tables[t].size() >> 8);
	}
	pack[152] = char(src.plural);
	for (auto &t : tables) {
		for (const std::string *s : t) {
			// Lengths below 0xC0 take one byte. Longer ones set the top two bits as a marker and
			// keep 14 bits of length, high part first: 300 gives C1 2C.
			if (s->size() >= 0xC0) {
				pack += char(0xC0 | (s->size() >> 8));
				pack += char(s->size() & 0xFF);
			} else {
				pack += char(s->size());
			}
			pack += *s;
		}
	}
	if (pack.size() >= LANG_FILE_LIMIT) {
		error = "language pack of " + std::to_string(pack.size()) + " bytes exceeds the loader's limit of " +
			std::to_string(LANG_FILE_LIMIT);
		return false;
	}
	return true;
}

std::string BuildStringsHeader(const LangSource &src)
{
	std::string h =
		"/* Generated by the language compiler from data/lang/english.txt: edit that file, not this one. */\n"
		"#ifndef TABLE_STRINGS_H\n#define TABLE_STRINGS_H\n\n#include <cstdint>\n\n";
	char buf[16];
	for (const LangString &s : src.strings) {
		snprintf(buf, sizeof(buf), "0x%04X", s.id);
		h += "inline constexpr uint16_t " + s.name + " = " + buf + ";\n";
	}
	h += "\n#endif /* TABLE_STRINGS_H */\n";
	return h;
}

// The inverse of BuildLangPack, with gaps coming back as empty strings. On failure tables may hold
// the strings read before the error.
bool DecodeLangPack(const std::string &pack, std::vector<std::vector<std::string>> &tables, std::string &error)
{
	if (pack.size() < LANG_HEADER_SIZE) { error = "shorter than the header"; return false; }
	auto get = [&](size_t at) { return uint8_t(pack[at]); };
	// get yields a byte that is promoted to int, so the top byte is widened to uint32_t first;
	// shifting a value of 0x80 or more by 24 would not fit a signed int.
	uint32_t magic = get(0) | get(1) << 8 | get(2) << 16 | uint32_t(get(3)) << 24;
	uint32_t version = get(4) | get(5) << 8 | get(6) << 16 | uint32_t(get(7)) << 24;
	if (magic != LANG_MAGIC || version != LANG_FILE_VERSION) { error = "bad magic or version"; return false; }
	tables.assign(LANG_TABLE_COUNT, {});
	size_t pos = LANG_HEADER_SIZE;
	for (unsigned t = 0; t < LANG_TABLE_COUNT; t++) {
		unsigned count = get(88 + 2 * t) | get(89 + 2 * t) << 8;
		for (unsigned k = 0; k < count; k++) {
			if (pos >= pack.size()) { error = "strings end early"; return false; }
			size_t len = get(pos++);
			if (len >= 0xC0) {
				if (pos >= pack.size()) { error = "strings end early"; return false; }
				len = (len & 0x3F) << 8 | get(pos++);
			}
			if (pos + len > pack.size()) { error = "string runs past the end"; return false; }
			tables[t].push_back(pack.substr(pos, len));
			pos += len;
		}
	}
	// The counts must account for the whole file, so a wrong count or length that still stays in
	// bounds is usually noticed here.
	if (pos != pack.size()) { error = "bytes after the last string"; return false; }
	return true;
}

} // namespace lang

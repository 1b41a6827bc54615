/** @file bsx_asm.cpp The extension-file assembler. */
#include "bsx_asm.h"

#include "bsx_writer.h"
#include "common/file_util.h"
#include "gfx/catalogue.h"
#include "sound/sound_bank.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace bsx {

namespace {

/** One logical line of the source: its text and the number of its first physical line. */
struct Line {
	size_t number;
	std::string text;
};

// The state of one assembly, handed to each step by reference. Steps that return bool report a
// failure through Fail(), so false means that error is set.
struct Assembler {
	std::vector<Line> lines;
	size_t at = 0; ///< the line being assembled
	std::string base_dir;
	// Empty as long as nothing has failed; Assemble() decides its result by this.
	std::string error;
	// Filled by the first pass of Assemble() and only read in the second.
	std::map<std::string, uint32_t> labels;
	std::map<char, uint8_t> colours{{'.', 0}};
	ExtensionWriter out;

	// Only the first message is kept, so the precise one from ParseValue() survives the usage text
	// that its caller may add. The index is clamped because AssembleSprite() can move at past the
	// last line when rows are missing. It returns false so that callers can write "return
	// a.Fail(...)".
	bool Fail(const std::string &what)
	{
		size_t line = lines.empty() ? 0 : lines[std::min(at, lines.size() - 1)].number;
		if (error.empty()) error = "line " + std::to_string(line) + ": " + what;
		return false;
	}
};

/** Follows a scan of a line through its texts and characters. */
struct QuoteScan {
	// At most one of the two is set: a double quote inside a character, or a single quote inside a
	// text, is plain content.
	bool text = false, chr = false;
	bool Inside() const { return text || chr; }
	/** Whether s[i] stands outside every text and character and is no quote; steps i over an escaped byte. */
	bool Outside(const std::string &s, size_t &i)
	{
		char c = s[i];
		// Leaves i on the escaped byte and the caller's loop steps past it, so \" does not end a
		// text. A backslash outside quotes is an ordinary byte, which lets it serve as the line
		// joiner.
		if (Inside() && c == '\\') {
			i++;
			return false;
		}
		if (!chr && c == '"') {
			text = !text;
			return false;
		}
		if (!text && c == '\'') {
			chr = !chr;
			return false;
		}
		return !Inside();
	}
};

/** Drops a comment (a '#' outside texts and characters) and the blanks around the rest. */
std::string StripComment(const std::string &s)
{
	QuoteScan q;
	size_t i = 0;
	for (; i < s.size(); i++)
		if (q.Outside(s, i) && s[i] == '#') break;
	// When no comment was found, i is at or past the end, and substr() cuts the length to what is
	// there.
	std::string r = s.substr(0, i);
	size_t b = r.find_first_not_of(" \t\r");
	if (b == std::string::npos) return "";
	size_t e = r.find_last_not_of(" \t\r");
	return r.substr(b, e - b + 1);
}

// Turns physical lines into logical ones. Empty lines vanish here, which is why each Line carries
// its own number for messages.
std::vector<Line> SplitSource(const std::string &source)
{
	std::vector<Line> lines;
	std::istringstream in(source);
	std::string raw;
	size_t number = 0;
	Line pending{0, ""};
	bool joining = false;
	while (std::getline(in, raw)) {
		number++;
		std::string s = StripComment(raw);
		if (!joining) pending = Line{number, ""};
		bool more = !s.empty() && s.back() == '\\';
		if (more) s.pop_back();
		// The blank keeps the last token of one piece from growing together with the first token
		// of the next.
		pending.text += (pending.text.empty() ? "" : " ") + s;
		joining = more;
		if (!joining && !pending.text.empty()) lines.push_back(pending);
	}
	// A source that ends in a joining backslash still yields its last line.
	if (joining && !pending.text.empty()) lines.push_back(pending);
	return lines;
}

/** Splits a line into tokens: texts and characters keep their quotes and escapes. */
bool Tokenise(Assembler &a, const std::string &s, std::vector<std::string> *tokens)
{
	size_t i = 0;
	while (i < s.size()) {
		if (std::isspace((unsigned char)s[i])) {
			i++;
			continue;
		}
		size_t start = i;
		// Quotes may open in the middle of a token, and blanks inside them do not end it: utf8"a
		// b" is one token.
		QuoteScan q;
		for (; i < s.size(); i++)
			if (q.Outside(s, i) && std::isspace((unsigned char)s[i])) break;
		if (q.Inside()) return a.Fail("a text or character without its end");
		tokens->push_back(s.substr(start, i - start));
	}
	return true;
}

/** The bytes of a quoted text's inside, escapes resolved (still UTF-8 as the source has it). */
bool Unescape(Assembler &a, const std::string &in, std::string *out)
{
	for (size_t i = 0; i < in.size(); i++) {
		if (in[i] != '\\') {
			*out += in[i];
			continue;
		}
		if (++i >= in.size()) return a.Fail("an escape at the end of a text");
		switch (in[i]) {
		case 'n': *out += '\n'; break;
		case '"': *out += '"'; break;
		case '\'': *out += '\''; break;
		case '\\': *out += '\\'; break;
		case 'x': {
			// Here i is on the 'x', so both digits must lie before the end of the text.
			if (i + 2 >= in.size() + 0 || !std::isxdigit((unsigned char)in[i + 1]) || !std::isxdigit((unsigned char)in[i + 2])) {
				return a.Fail("\\x needs two hexadecimal digits");
			}
			*out += (char)std::strtol(in.substr(i + 1, 2).c_str(), nullptr, 16);
			i += 2;
			break;
		}
		default: return a.Fail(std::string("unknown escape \\") + in[i]);
		}
	}
	return true;
}

/** UTF-8 text taken as one byte per code point (U+0000-U+00FF). */
bool ToSingleByte(Assembler &a, const std::string &utf8, std::string *out)
{
	// The lead bytes C2 and C3 cover U+0080 to U+00FF. For example, C3 A9 gives (3 << 6) | 0x29 =
	// 0xE9. Higher lead bytes are refused, as their characters do not fit in one byte.
	for (size_t i = 0; i < utf8.size();) {
		uint8_t c = (uint8_t)utf8[i];
		if (c < 0x80) {
			*out += (char)c;
			i++;
		} else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size() && c <= 0xC3) {
			*out += (char)(((c & 0x1F) << 6) | ((uint8_t)utf8[i + 1] & 0x3F));
			i += 2;
		} else {
			return a.Fail("a single-byte text holds only characters up to U+00FF; write utf8\"...\"");
		}
	}
	return true;
}

/** A number, a character or a label, within [lo, hi]. */
bool ParseValue(Assembler &a, const std::string &t, int64_t lo, int64_t hi, int64_t *v)
{
	if (t.empty()) return a.Fail("a value is missing");
	if (t[0] == '@') {
		auto it = a.labels.find(t.substr(1));
		if (it == a.labels.end()) return a.Fail("unknown label " + t);
		*v = it->second;
	} else if (t[0] == '\'') {
		std::string c;
		// Counts bytes after unescaping: '\n' is one byte and passes, but a character beyond ASCII
		// is two or more UTF-8 bytes in the source and is refused.
		if (t.size() < 3 || t.back() != '\'' || !Unescape(a, t.substr(1, t.size() - 2), &c) || c.size() != 1) {
			return a.Fail("a character is one byte in quotes: " + t);
		}
		*v = (uint8_t)c[0];
	} else {
		// strtoll() sets errno on overflow but does not clear it, so an old error would otherwise
		// look like a bad number. Base 0 takes 0x as hexadecimal and a leading 0 as octal, so 010
		// is 8.
		errno = 0;
		char *end;
		long long n = std::strtoll(t.c_str(), &end, 0);
		if (errno != 0 || *end != '\0') return a.Fail("not a number: " + t);
		*v = n;
	}
	// Checked for labels and characters too. The value is already stored by now, so callers must
	// not use it after a false result.
	if (*v < lo || *v > hi) return a.Fail("value out of range: " + t);
	return true;
}

/** Appends the fields of tokens[first...] to the record. */
bool AddFields(Assembler &a, const std::vector<std::string> &tokens, size_t first, std::string *rec)
{
	for (size_t i = first; i < tokens.size(); i++) {
		const std::string &t = tokens[i];
		bool utf8 = t.rfind("utf8\"", 0) == 0;
		if (t[0] == '"' || utf8) {
			// Index of the opening quote. In utf8"ab", 8 bytes long, the inside starts at 5 and
			// has 8 - 4 - 2 = 2 bytes.
			size_t q = utf8 ? 4 : 0;
			// The tokeniser keeps "ab"x together as one token, so the closing quote has to be
			// checked here.
			if (t.size() < q + 2 || t.back() != '"') return a.Fail("a text runs on after its quote: " + t);
			std::string raw;
			if (!Unescape(a, t.substr(q + 1, t.size() - q - 2), &raw)) return false;
			if (utf8) {
				*rec += "\xC3\x9E" + raw;
			} else if (!ToSingleByte(a, raw, rec)) {
				return false;
			}
			*rec += '\0';
			continue;
		}
		size_t colon = t.find(':');
		std::string type = colon == std::string::npos ? "" : t.substr(0, colon);
		std::string val = colon == std::string::npos ? t : t.substr(colon + 1);
		int64_t v;
		if (type.empty() || type == "u8") {
			// The range joins the signed and unsigned bytes: -1 and 255 both give 0xFF. The wider
			// fields do the same.
			if (!ParseValue(a, val, -128, 255, &v)) return false;
			*rec += (char)(v & 0xFF);
		} else if (type == "u16") {
			if (!ParseValue(a, val, -32768, 65535, &v)) return false;
			*rec += (char)(v & 0xFF);
			*rec += (char)((v >> 8) & 0xFF);
		} else if (type == "u32") {
			if (!ParseValue(a, val, INT32_MIN, UINT32_MAX, &v)) return false;
			for (int k = 0; k < 4; k++)
				*rec += (char)((v >> (8 * k)) & 0xFF);
		} else if (type == "ext") {
			if (!ParseValue(a, val, 0, 65535, &v)) return false;
			// 255 itself needs the long form, because 0xFF marks it: 254 is FE, 255 is FF FF 00
			// and 300 is FF 2C 01.
			if (v < 0xFF) {
				*rec += (char)v;
			} else {
				*rec += '\xFF';
				*rec += (char)(v & 0xFF);
				*rec += (char)((v >> 8) & 0xFF);
			}
		} else {
			return a.Fail("unknown field type " + type);
		}
	}
	return true;
}

// The one way for special records into the file, so the size limits are checked in one place and
// reported with the source line.
bool AddRecord(Assembler &a, const std::string &rec)
{
	/* A record of one byte would read as the end of a skipped stream; the size word holds 16 bits. */
	if (rec.size() < 2) return a.Fail("a record needs at least two bytes");
	if (rec.size() > 0xFFFF) return a.Fail("a record of more than 65535 bytes");
	a.out.AddRecord(rec);
	return true;
}

bool AddSpriteChecked(Assembler &a, const Sprite &s)
{
	if (s.width == 0 || s.height == 0) return a.Fail("a sprite without pixels");
	// Compresses once just to measure. The 8 bytes are the sprite header that counts towards the
	// 16-bit size word: info, height, width and the two offsets.
	if (Compress(s.pixels.data(), s.pixels.size()).size() + 8 > 0xFFFF) return a.Fail("a sprite too large for a record");
	a.out.AddSprite(s);
	return true;
}

// Consumes the H lines after its own by moving a.at, and leaves it on the last row, so the loop in
// Assemble() goes on with the line after the sprite.
bool AssembleSprite(Assembler &a, const std::vector<std::string> &t)
{
	int64_t w, h, x, y;
	if (t.size() != 5) return a.Fail("sprite W H X Y");
	// The ranges make the casts below lossless; the height has a single byte in the record.
	if (!ParseValue(a, t[1], 1, 4096, &w) || !ParseValue(a, t[2], 1, 255, &h) || !ParseValue(a, t[3], -32768, 32767, &x) ||
	    !ParseValue(a, t[4], -32768, 32767, &y)) {
		return false;
	}
	Sprite s((uint16_t)w, (uint8_t)h, (int16_t)x, (int16_t)y);
	for (int64_t row = 0; row < h; row++) {
		if (++a.at >= a.lines.size()) return a.Fail("the sprite's rows end early");
		const std::string &l = a.lines[a.at].text;
		if (l.empty() || l[0] != '|') return a.Fail("a pixel row starts with '|'");
		// Strips once more, now without the '|', so blanks between the bar and the pixels do not
		// count towards the width.
		std::string px = StripComment(l.substr(1));
		if ((int64_t)px.size() != w) return a.Fail("a pixel row of " + std::to_string(px.size()) + " characters, not " + std::to_string(w));
		for (int64_t col = 0; col < w; col++) {
			// Only colours from lines above the sprite are known here, because colour lines are
			// handled in source order.
			auto it = a.colours.find(px[col]);
			if (it == a.colours.end()) return a.Fail(std::string("no colour for '") + px[col] + "'");
			s.At((int)col, (int)row) = it->second;
		}
	}
	return AddSpriteChecked(a, s);
}

bool AssemblePaint(Assembler &a, const std::vector<std::string> &t)
{
	int64_t id, climate = 0;
	if (t.size() < 2 || !ParseValue(a, t[1], 0, 16382, &id)) return a.Fail("paint ID [climate N] [recolour A=B ...]");
	std::vector<std::pair<uint8_t, uint8_t>> recolour;
	for (size_t i = 2; i < t.size(); i++) {
		if (t[i] == "climate" && i + 1 < t.size()) {
			if (!ParseValue(a, t[++i], 0, 3, &climate)) return false;
		} else if (t[i] == "recolour") {
			// Takes all the remaining tokens as pairs, so a climate option has to stand before
			// recolour.
			for (i++; i < t.size(); i++) {
				size_t eq = t[i].find('=');
				int64_t from, to;
				if (eq == std::string::npos || !ParseValue(a, t[i].substr(0, eq), 0, 255, &from) ||
				    !ParseValue(a, t[i].substr(eq + 1), 0, 255, &to)) {
					return a.Fail("recolour takes A=B pairs");
				}
				recolour.emplace_back((uint8_t)from, (uint8_t)to);
			}
		} else {
			return a.Fail("unknown paint option " + t[i]);
		}
	}
	// Asked before drawing, so that an ID without a painter becomes a message with its line.
	if (gfxgen::FindCatalogueEntry((uint32_t)id) == nullptr) return a.Fail("no painter draws sprite " + t[1]);
	gfxgen::Drawn d = gfxgen::DrawSprite((uint32_t)id, (unsigned)climate);
	if (d.pseudo) return a.Fail("sprite " + t[1] + " is no picture");
	for (uint8_t &p : d.sprite.pixels) {
		for (const auto &r : recolour) {
			if (p == r.first) {
				p = r.second;
				// Each pixel changes at most once, by the first pair that matches. So 1=2 2=1
				// swaps the two colours; without the break, a pixel of 1 would become 2 and then 1
				// again.
				break;
			}
		}
	}
	return AddSpriteChecked(a, d.sprite);
}

// Expects at least one token. Records are built up in rec and added only when all their fields
// parsed, so a bad line adds nothing to the output.
bool AssembleLine(Assembler &a, const std::vector<std::string> &t)
{
	const std::string &op = t[0];
	std::string rec;
	if (op == "action") {
		int64_t n;
		if (t.size() < 2 || !ParseValue(a, t[1], 0, 255, &n)) return a.Fail("action N FIELD...");
		rec += (char)n;
		return AddFields(a, t, 2, &rec) && AddRecord(a, rec);
	}
	if (op == "info") {
		if (t.size() != 5) return a.Fail("info VERSION FILEID \"title\" \"description\"");
		// Rebuilds the line with the field type put before FILEID, so AddFields() can encode it;
		// the directive stays at index 0 and is skipped.
		std::vector<std::string> f = {t[0], t[1], "u32:" + t[2], t[3], t[4]};
		rec += '\x08';
		return AddFields(a, f, 1, &rec) && AddRecord(a, rec);
	}
	if (op == "label") {
		if (t.size() < 2 || t.size() > 3) return a.Fail("label NAME [N]");
		// The number comes from the first pass, which has stored each name by now, so at() finds
		// it.
		rec = std::string("\x10", 1) + (char)a.labels.at(t[1]);
		return AddRecord(a, rec);
	}
	if (op == "colour") {
		int64_t n;
		if (t.size() != 3 || t[1].size() != 1 || t[1] == "|") return a.Fail("colour C N, C one character");
		if (!ParseValue(a, t[2], 0, 255, &n)) return false;
		a.colours[t[1][0]] = (uint8_t)n;
		return true;
	}
	if (op == "sprite") return AssembleSprite(a, t);
	if (op == "paint") return AssemblePaint(a, t);
	if (op == "data") {
		if (t.size() < 2 || t[1].size() > 255) return a.Fail("data NAME FIELD..., data NAME file PATH or data NAME sound N");
		// The block starts with 0xFF, the length of the name, the name and a zero: the name "ab"
		// gives FF 02 61 62 00. The contents follow, and AddRecord() limits both together to 65535
		// bytes.
		rec += '\xFF';
		rec += (char)t[1].size();
		rec += t[1];
		rec += '\0';
		// Only with exactly four tokens is "file" or "sound" a keyword; otherwise the tokens are
		// read as fields.
		if (t.size() == 4 && t[2] == "file") {
			std::string bytes;
			std::string path = t[3][0] == '/' ? t[3] : a.base_dir + "/" + t[3];
			if (!ReadWholeFile(path, bytes)) return a.Fail("cannot read " + path);
			rec += bytes;
		} else if (t.size() == 4 && t[2] == "sound") {
			int64_t id;
			if (!ParseValue(a, t[3], 0, sndgen::BANK_SAMPLE_COUNT - 1, &id)) return false;
			rec += sndgen::MakeWave(sndgen::SynthesiseSound((unsigned)id).pcm, sndgen::SAMPLE_RATE);
		} else if (!AddFields(a, t, 2, &rec)) {
			return false;
		}
		return AddRecord(a, rec);
	}
	if (op == "import") {
		if (t.size() != 3) return a.Fail("import FILEID N");
		std::vector<std::string> f = {t[0], "u32:" + t[1], "u16:" + t[2]};
		// The explicit length keeps the zero byte, at which a plain C string would end.
		rec = std::string("\xFE\x00", 2);
		return AddFields(a, f, 1, &rec) && AddRecord(a, rec);
	}
	return a.Fail("unknown directive " + op);
}

} // namespace

// Works in two passes over the same lines: the first gives each label its number, the second
// encodes the records. The output is written only on success.
bool Assemble(const std::string &source, const std::string &base_dir, std::string *out, std::string *error)
{
	Assembler a;
	a.base_dir = base_dir.empty() ? "." : base_dir;
	a.lines = SplitSource(source);
	/* Labels first, so that a skip may name one further on. */
	std::vector<std::vector<std::string>> tokens(a.lines.size());
	// Automatic numbers start at 1, so a label gets 0 only when the source asks for it.
	uint32_t next_label = 1;
	// Counts with a.at itself, because Fail() takes the line number from it.
	for (a.at = 0; a.at < a.lines.size(); a.at++) {
		if (!Tokenise(a, a.lines[a.at].text, &tokens[a.at])) break;
		const std::vector<std::string> &t = tokens[a.at];
		if (t.empty() || t[0] != "label" || t.size() < 2) continue;
		if (a.labels.count(t[1]) != 0) {
			a.Fail("label " + t[1] + " defined twice");
			break;
		}
		int64_t n = next_label;
		if (t.size() == 3 && !ParseValue(a, t[2], 0, 255, &n)) break;
		if (t.size() != 3) {
			// Passes over numbers that earlier labels hold: after "label a 1", a plain "label b"
			// finds 1 in use and gets 2.
			while (next_label < 256) {
				bool used = false;
				for (const auto &l : a.labels)
					used |= l.second == next_label;
				if (!used) break;
				next_label++;
			}
			if (next_label > 255) {
				a.Fail("more than 255 labels");
				break;
			}
			n = next_label++;
		}
		a.labels[t[1]] = (uint32_t)n;
	}
	// Does not start when the first pass has failed.
	for (a.at = 0; a.error.empty() && a.at < a.lines.size(); a.at++) {
		/* Pixel rows are consumed by their sprite line. */
		std::vector<std::string> t;
		if (!Tokenise(a, a.lines[a.at].text, &t)) break;
		if (t.empty()) continue;
		// Rows that belong to a sprite were consumed by AssembleSprite(), so one that arrives here
		// is stray.
		if (t[0][0] == '|') {
			a.Fail("a pixel row without its sprite line");
			break;
		}
		if (!AssembleLine(a, t)) break;
	}
	if (!a.error.empty()) {
		*error = a.error;
		return false;
	}
	*out = a.out.Finish();
	return true;
}

} // namespace bsx

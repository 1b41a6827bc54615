/** @file newbsx_text.cpp The texts of graphics extensions: one table of records, each with its language variants. */
#include "newbsx/newbsx_text.h"

#include "newbsx/newbsx.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "table/strings.h"

#include <cstdlib>
#include <cstring>

/** One language version of a text; the text follows the record in the same allocation. */
struct BSXStringVariant {
	// The list belongs to its record: StoreBSXString links variants in and CleanUpBSXStrings frees
	// them.
	BSXStringVariant *next;
	uint8 langid; ///< 0x7F: any language
	char text[];
};

struct BSXStringRecord {
	uint32 bsxid; ///< 0 in a free record
	uint16 local_id;
	// Shown by GetBSXString when no variant fits; 0 means there is no such text.
	StringId def_string;
	BSXStringVariant *variants;
};

// Records are filled from the front and stay in place, since a record's index is part of the
// string id handed out for it.
static BSXStringRecord _bsx_text[BSX_TEXT_MAX];
static uint32 _bsx_text_count = 0;
// Starts as 1, the en_GB entry of the code table, which is also the value for an unknown language.
static uint8 _bsx_current_language = 1;
// Set by GetBSXString, and read by FindBSXStringId when it is asked with file id 0.
static uint32 _bsx_last_text_file = 0;

struct BSXLanguageCode {
	char code[6];
	uint8 id;
};

/* The codes stand as the extension files know them, some with their own country parts. */
static constexpr BSXLanguageCode _bsx_language_codes[] = {
    {"en_US", 0x00}, {"en_GB", 0x01}, {"de_DE", 0x02}, {"fr_FR", 0x03}, {"es_ES", 0x04}, {"af_ZA", 0x1B}, {"hr_HR", 0x38},
    {"cs_CS", 0x15}, {"ca_ES", 0x22}, {"da_DA", 0x2D}, {"nl_NL", 0x1F}, {"et_ET", 0x34}, {"fi_FI", 0x35}, {"fy_NL", 0x32},
    {"gl_ES", 0x31}, {"el_GR", 0x1E}, {"hu_HU", 0x24}, {"is_IS", 0x29}, {"it_IT", 0x27}, {"lv_LV", 0x2A}, {"lt_LT", 0x2B},
    {"nb_NO", 0x2F}, {"pl_PL", 0x30}, {"pt_PT", 0x36}, {"pt_BR", 0x37}, {"ro_RO", 0x28}, {"ru_RU", 0x07}, {"sk_SK", 0x16},
    {"sl_SL", 0x2C}, {"sv_SE", 0x2E}, {"tr_TR", 0x3E}, {"uk_UA", 0x33}, {"gen", 0x80},
};

uint8 GetBSXCurrentLanguage()
{
	return _bsx_current_language;
}

uint CountBSXStrings()
{
	return _bsx_text_count;
}

void SelectBSXLanguage(const char *isocode)
{
	for (const BSXLanguageCode &l : _bsx_language_codes) {
		// Compares only the length of the table's code, so a longer name such as "de_DE.UTF-8"
		// still selects 0x02, while "de_AT" matches nothing and gives 1.
		if (strncmp(isocode, l.code, strlen(l.code)) == 0) {
			_bsx_current_language = l.id;
			return;
		}
	}
	_bsx_current_language = 1;
}

/** Single-byte codes that mean the same in both encodings. */
static bool TranslateSharedCode(uint8 b, WChar *out)
{
	if (b >= 0x88 && b <= 0x98) {
		*out = CTRL_COLOUR_FIRST + (b - 0x88);
		return true;
	}
	if (b >= 0xB4 && b <= 0xB8) {
		*out = 0xE294 + (b - 0xB4);
		return true;
	}
	switch (b) {
	case 0x0E:
		*out = CTRL_SMALL_FONT;
		return true;
	case 0x0F:
		*out = CTRL_LARGE_FONT;
		return true;
	case 0x7B:
	case 0x7C:
	case 0x7D:
	case 0x7E:
		*out = CTRL_NUMBER;
		return true;
	case 0x7F:
		*out = CTRL_MONEY;
		return true;
	case 0x80:
		*out = CTRL_SUBSTR;
		return true;
	case 0x82:
		*out = CTRL_DATE_TINY;
		return true;
	case 0x83:
		*out = CTRL_DATE_SHORT;
		return true;
	case 0x84:
		*out = CTRL_SPEED;
		return true;
	case 0x85:
		*out = CTRL_SKIP_PARAM;
		return true;
	case 0x87:
		*out = CTRL_VOLUME_LONG;
		return true;
	case 0x9E:
		*out = 0x20AC;
		return true;
	case 0x9F:
		*out = 0x0178;
		return true;
	// These keep their byte as the low part of the result: 0xA0 becomes 0xE2A0.
	case 0xA0:
	case 0xAA:
	case 0xAC:
	case 0xAD:
	case 0xAF:
		*out = 0xE200 + b;
		return true;
	default:
		return false;
	}
}

/**
 * Decodes one UTF-8 character strictly: a sequence cut by the terminator, a stray continuation byte or an overlong
 * form counts as one '?' byte, so nothing past the text's end is read.
 */
static size_t DecodeBSXUtf8(WChar *c, const uint8 *s)
{
	uint8 b = s[0];
	size_t len;
	WChar v;
	if (b < 0x80) {
		*c = b;
		return 1;
	} else if ((b & 0xE0) == 0xC0) {
		len = 2;
		v = b & 0x1F;
	} else if ((b & 0xF0) == 0xE0) {
		len = 3;
		v = b & 0x0F;
	} else if ((b & 0xF8) == 0xF0) {
		len = 4;
		v = b & 0x07;
	} else {
		*c = '?';
		return 1;
	}
	for (size_t i = 1; i < len; i++) {
		// The terminator is no continuation byte either, so a cut sequence stops here before the
		// next byte is read.
		if ((s[i] & 0xC0) != 0x80) {
			*c = '?';
			return 1;
		}
		v = (v << 6) | (s[i] & 0x3F);
	}
	// The smallest value that needs each length: 0xC1 0x81 decodes to 0x41, which is below 0x80
	// and therefore overlong.
	static constexpr WChar min_of_len[5] = {0, 0, 0x80, 0x800, 0x10000};
	if (v < min_of_len[len] || v > 0x10FFFF) {
		*c = '?';
		return 1;
	}
	*c = v;
	return len;
}

// Returns a new block that the caller must free. The text is converted once, when it is stored, so
// showing it later costs no translation.
char *TranslateBSXTextCodes(const char *text)
{
	const uint8 *s = reinterpret_cast<const uint8 *>(text);
	size_t in_len = strlen(text);
	// Ten bytes of output for each byte of input leave ample room, as a UTF-8 character takes at
	// most four.
	char *out = static_cast<char *>(malloc(in_len * 10 + 1));
	if (out == nullptr) error("Out of memory");
	char *d = out;

	// An empty text fails the first test, so the byte after its terminator is not read.
	bool unicode = s[0] == 0xC3 && s[1] == 0x9E; // a capital thorn opens a UTF-8 text
	if (unicode) s += 2;

	while (*s != '\0') {
		uint8 b = *s;
		WChar c;
		// Tested before UTF-8 decoding: the shared codes from 0x80 up lie below 0xC0, where no
		// multi-byte character can start, so they do not hide one.
		if (TranslateSharedCode(b, &c)) {
			d += Utf8PutChar(d, c);
			s++;
			continue;
		}
		switch (b) {
		case 0x01:
			/* The position bytes end where the text ends. */
			d += Utf8PutChar(d, CTRL_SET_X);
			s++;
			if (*s != '\0') *d++ = (char)*s++;
			continue;
		case 0x1F:
			d += Utf8PutChar(d, CTRL_SET_XY);
			s++;
			for (int i = 0; i < 2 && *s != '\0'; i++)
				*d++ = (char)*s++;
			continue;
		case 0x81: {
			s++;
			// Both id bytes must stand before the terminator; a cut id is dropped together with
			// what is left. Bytes 0x34 0x12 give the id 0x1234.
			if (s[0] == '\0' || s[1] == '\0') {
				while (*s != '\0')
					s++;
				continue;
			}
			d += Utf8PutChar(d, CTRL_INLINE_STRING);
			d += Utf8PutChar(d, (WChar)(s[0] | (s[1] << 8)));
			s += 2;
			continue;
		}
		case 0x0A:
		case 0x86:
			s++;
			continue;
		case 0x0D:
			*d++ = '\n';
			s++;
			continue;
		default:
			break;
		}
		if (unicode) {
			s += DecodeBSXUtf8(&c, s);
		} else {
			// Other control bytes turn into '?'; the rest are taken as the code point of the same
			// number, 0xE9 as U+00E9.
			c = b < 0x20 ? '?' : b;
			s++;
		}
		d += Utf8PutChar(d, c);
	}
	*d = '\0';
	char *shrunk = static_cast<char *>(realloc(out, (size_t)(d - out) + 1));
	// When shrinking fails, realloc leaves the old block valid, so that one is returned.
	return shrunk != nullptr ? shrunk : out;
}

static BSXStringVariant *NewBSXStringVariant(uint8 langid, const char *text)
{
	char *converted = TranslateBSXTextCodes(text);
	size_t len = strlen(converted);
	BSXStringVariant *v = static_cast<BSXStringVariant *>(malloc(sizeof(BSXStringVariant) + len + 1));
	if (v == nullptr) error("Out of memory");
	v->next = nullptr;
	v->langid = langid;
	memcpy(v->text, converted, len + 1);
	free(converted);
	return v;
}

StringId StoreBSXString(uint32 bsxid, uint16 stringid, uint8 langid, bool new_scheme, const char *text, StringId def_string)
{
	if (!new_scheme) {
		/* The old scheme's language byte is a set of bits; English stands for both of its own. */
		if (langid & 0x03) return StoreBSXString(bsxid, stringid, 1, true, text, def_string);
		StringId result = STR_0006_NAME_OF_A_VOID;
		// A set of 0x0C stores the text as languages 2 and 3. Both land in the same record, so
		// either call yields the same id. An empty set stores nothing.
		for (uint bit = 2; bit <= 4; bit++) {
			if (langid & (1u << bit)) result = StoreBSXString(bsxid, stringid, (uint8)bit, true, text, def_string);
		}
		return result;
	}

	uint32 index = 0;
	// Ends at the record of this file and text, or at the first free index when there is none.
	while (index < _bsx_text_count && !(_bsx_text[index].bsxid == bsxid && _bsx_text[index].local_id == stringid)) {
		index++;
	}
	// Reached only for a new text in a full table, because a found record lies below the limit. It
	// precedes the allocation, so nothing leaks.
	if (index == BSX_TEXT_MAX) return STR_0006_NAME_OF_A_VOID;

	BSXStringVariant *variant = NewBSXStringVariant(langid, text);
	if (index == _bsx_text_count) _bsx_text_count++;

	BSXStringRecord &r = _bsx_text[index];
	// An empty list marks a new record; the default text is therefore the one given by the first
	// store.
	if (r.variants == nullptr) {
		r.bsxid = bsxid;
		r.local_id = stringid;
		r.def_string = def_string;
		r.variants = variant;
	} else {
		// Walks the links rather than the variants, so a variant of the same language is replaced
		// where it stands and a new one joins the end. A record thus holds one variant per
		// language.
		BSXStringVariant **link = &r.variants;
		while (*link != nullptr && (*link)->langid != langid)
			link = &(*link)->next;
		if (*link != nullptr) {
			variant->next = (*link)->next;
			free(*link);
		}
		*link = variant;
	}
	return (StringId)(SPECSTR_BSX_START + index);
}

StringId FindBSXStringId(uint32 bsxid, uint16 stringid)
{
	if (bsxid == 0) bsxid = _bsx_last_text_file;
	for (uint32 i = 0; i < _bsx_text_count; i++) {
		if (_bsx_text[i].bsxid == bsxid && _bsx_text[i].local_id == stringid) {
			return (StringId)(SPECSTR_BSX_START + i);
		}
	}
	return STR_3048_UNKNOWN_TEXT;
}

const char *GetBSXString(uint index)
{
	/* An id kept across a reload may name a record no longer in use: it shows nothing. */
	if (index >= _bsx_text_count || _bsx_text[index].bsxid == 0) return "";
	const BSXStringRecord &r = _bsx_text[index];
	// Remembered as a side effect of showing a text, even when the default is used.
	_bsx_last_text_file = r.bsxid;

	const BSXStringVariant *fallback = nullptr;
	for (const BSXStringVariant *v = r.variants; v != nullptr; v = v->next) {
		if (v->langid == _bsx_current_language) return v->text;
		// An any-language variant beats English, and of the English ones the first wins: with
		// variants 1, 0x7F, 0 the fallback ends as 0x7F.
		if (v->langid == 0x7F || ((v->langid == 0 || v->langid == 1) && fallback == nullptr)) fallback = v;
	}
	if (fallback != nullptr) return fallback->text;

	if (r.def_string == 0) return "";
	// The buffer is shared between calls, so a default text lasts only until the next one is
	// fetched.
	static char def[512];
	GetString(def, r.def_string, lastof(def));
	return def;
}

// Pointers from GetBSXString into variants dangle after this, whereas old ids merely give an empty
// text until their index is filled again.
void CleanUpBSXStrings()
{
	for (uint32 i = 0; i < _bsx_text_count; i++) {
		BSXStringRecord &r = _bsx_text[i];
		while (r.variants != nullptr) {
			BSXStringVariant *next = r.variants->next;
			free(r.variants);
			r.variants = next;
		}
		r.bsxid = 0;
		r.local_id = 0;
	}
	_bsx_text_count = 0;
}

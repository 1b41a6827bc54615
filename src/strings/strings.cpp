/** @file strings.cpp The string id space, string parameters and the language packs. */
#include "strings/strings.h"

#include <cstring>

uint32 _decode_parameters[NUM_DPARAMS];
char _scratch_text[128];
LanguageCatalog _language_catalog;

static const char *_temp_strings[8];
static uint32 _temp_string_counter;

void ShiftDParams(uint n)
{
	if (n == 0 || n >= NUM_DPARAMS) return;
	for (uint i = NUM_DPARAMS - 1; i >= n; i--) _decode_parameters[i] = _decode_parameters[i - n];
}

StringId AllocTempStringId(const char *text)
{
	_temp_string_counter++;
	uint slot = _temp_string_counter & 7;
	_temp_strings[slot] = text;
	return (StringId)(SPECSTR_TEMP_START | slot);
}

void SetDParamTempString(uint n, const char *text)
{
	SetDParam(n, AllocTempStringId(text));
}

char *WriteInlineStringCode(char *buffer, StringId id)
{
	/* U+E023 and the id as one code point (3 bytes when id >= 0x800). */
	auto put = [&](uint32 c) {
		if (c < 0x80) {
			*buffer++ = (char)c;
		} else if (c < 0x800) {
			*buffer++ = (char)(0xC0 + (c >> 6));
			*buffer++ = (char)(0x80 + (c & 0x3F));
		} else {
			*buffer++ = (char)(0xE0 + (c >> 12));
			*buffer++ = (char)(0x80 + ((c >> 6) & 0x3F));
			*buffer++ = (char)(0x80 + (c & 0x3F));
		}
	};
	put(CTRL_INLINE_STRING);
	put(id);
	return buffer;
}

StringId TranslateLegacyStringId(StringId id)
{
	switch (id) {
		case 0x0006: return 0x6000;
		case 0x7000: return 0x6001;
		case 0x70E4:
		case 0x70E9: return 0x70EA;
		case 0x8864: return 0x6002;
		case 0x902B: return 0x6003;
		case 0x9830: return 0x6004;
		case 0xA02F: return 0x6005;
		default: break;
	}
	if (id >= 0x300F && id <= 0x302F) return (StringId)(id + 0x2FF7);
	return id;
}

// Stand-in: the real one formats the id from the language pack and the code-made ranges.
char *ResolveStringId(char *buffer, uint32 id, const uint32 *, const char *last, uint)
{
	if ((id & 0xFFFF) == 0) error("!invalid string id 0 in GetString");
	if (buffer <= last) *buffer = '\0';
	return buffer;
}

char *GetString(char *buffer, StringId id, const char *last)
{
	return ResolveStringId(buffer, id, _decode_parameters, last, NUM_DPARAMS);
}

char *BuildGeneratedTownName(char *buffer, uint, uint32, const char *last)
{
	if (buffer <= last) *buffer = '\0';
	return buffer;
}

const LanguagePackHeader *GetCurrentLanguageHeader() { return nullptr; }

// Stand-in: the real one lists the language directory and loads the chosen pack.
void SetupLanguagePacks() {}
bool LoadLanguagePack(uint) { return false; }
bool LoadLanguagePackFile(const char *) { return false; }
void UnloadLanguagePack() {}

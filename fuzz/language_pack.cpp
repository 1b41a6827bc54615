/** @file language_pack.cpp Fuzz target: the language pack loader, then every string of the pack through the formatter. */
#include "gfx/text.h"
#include "strings/strings.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size > LANG_MAX_FILE_SIZE) return 0;
	char *mem = static_cast<char *>(malloc(size + 1));
	if (mem == nullptr) return 0;
	if (size != 0) memcpy(mem, data, size);
	mem[size] = '\0';
	if (!LoadLanguagePackData(mem, size)) {
		free(mem);
		return 0;
	}

	/* Parameters from the bytes after the header, so that nested ids and numbers vary too. */
	for (uint i = 0; i < NUM_DPARAMS; i++) {
		uint32 v = 0;
		size_t at = LANG_HEADER_SIZE + 4 * i;
		if (at + 4 <= size) memcpy(&v, data + at, 4);
		_decode_parameters[i] = v;
	}

	/* Widths for the characters of the table, so that texts are broken into lines and cut with dots. */
	for (uint f = 0; f < NUM_FONTS; f++) {
		for (uint c = 0; c < 224; c++) _glyph_widths[f][c] = (uint8)(3 + (c + f) % 5);
	}

	const LanguagePackHeader *hdr = GetCurrentLanguageHeader();
	char buf[512];
	for (uint tab = 0; tab < 32; tab++) {
		uint count = hdr->counts[tab] < 256 ? hdr->counts[tab] : 256;
		for (uint i = 0; i < count; i++) {
			StringId id = (StringId)((tab << 11) | i);
			if (!IsValidStringId(id)) continue;
			/* One full expansion, with room for the dots, serves measuring, breaking and cutting. */
			GetString(buf, id, buf + sizeof(buf) - 4);
			MeasureText(buf);
			char lines[512];
			memcpy(lines, buf, sizeof(lines));
			FormatStringLinebreaks(lines, 40);
			TruncateTextToWidth(buf, 30);
			GetString(buf, id, buf + 15); // a small buffer
		}
	}
	UnloadLanguagePack();
	return 0;
}

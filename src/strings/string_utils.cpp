/** @file string_utils.cpp Small text procedures. */
#include "strings/string_utils.h"

#include <cstring>

// Stand-in: decodes one UTF-8 character; bad sequences give '?' with length 1.
size_t Utf8Decode(uint32 *c, const char *s)
{
	assert(c != nullptr);
	const uint8 *b = reinterpret_cast<const uint8 *>(s);
	auto cont = [b](int i) { return (b[i] & 0xC0) == 0x80; };
	if (b[0] < 0x80) {
		*c = b[0];
		return 1;
	}
	if ((b[0] & 0xE0) == 0xC0 && cont(1)) {
		uint32 v = (b[0] & 0x1F) << 6 | (b[1] & 0x3F);
		if (v >= 0x80) { *c = v; return 2; }
	} else if ((b[0] & 0xF0) == 0xE0 && cont(1) && cont(2)) {
		uint32 v = (b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F);
		if (v >= 0x800) { *c = v; return 3; }
	} else if ((b[0] & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
		uint32 v = (b[0] & 0x07) << 18 | (b[1] & 0x3F) << 12 | (b[2] & 0x3F) << 6 | (b[3] & 0x3F);
		if (v >= 0x10000 && v <= 0x10FFFF) { *c = v; return 4; }
	}
	*c = '?';
	return 1;
}

// Stand-in: the character filters of text entry.
bool CharPassesFilter(uint32 c, int kind)
{
	bool printable = c >= 0x20 && !(c >= 0xE000 && c <= 0xE1FF);
	switch (kind) {
		case 0: return printable;
		case 1: return c >= '0' && c <= '9';
		case 2: return printable && !(c >= '0' && c <= '9');
		default: return false;
	}
}

// Stand-in: removes the colour codes U+E02A-U+E03A in place.
void StripColourCodes(char *str)
{
	char *dst = str;
	while (*str != '\0') {
		uint32 c;
		size_t len = Utf8Decode(&c, str);
		if (!(c >= 0xE02A && c <= 0xE03A)) {
			memmove(dst, str, len);
			dst += len;
		}
		str += len;
	}
	*dst = '\0';
}

// Stand-in: replaces control characters and reserved private-use codes by '?'.
void ReplaceInvalidChars(char *str)
{
	char *dst = str;
	while (*str != '\0') {
		uint32 c;
		size_t len = Utf8Decode(&c, str);
		if (c < 0x20 || (c >= 0xE000 && c <= 0xE21F)) {
			*dst++ = '?';
		} else {
			memmove(dst, str, len);
			dst += len;
		}
		str += len;
	}
	*dst = '\0';
}

// Stand-in: size-bounded copy that always terminates.
void krv_strlcpy(char *dst, const char *src, size_t size)
{
	assert(size > 0);
	size_t n = strnlen(src, size - 1);
	memcpy(dst, src, n);
	dst[n] = '\0';
}

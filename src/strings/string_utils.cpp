/** @file string_utils.cpp UTF-8 coding, filters, clean-up and bounded copies. */
#include "strings/string_utils.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static bool IsContinuation(uint8 b) { return (b & 0xC0) == 0x80; }

size_t Utf8Decode(WChar *c, const char *str)
{
	assert(c != nullptr);
	const uint8 *s = reinterpret_cast<const uint8 *>(str);

	if (s[0] < 0x80) {
		*c = s[0];
		return 1;
	}
	if ((s[0] & 0xE0) == 0xC0) {
		if (IsContinuation(s[1])) {
			WChar v = ((WChar)(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
			if (v >= 0x80) {
				*c = v;
				return 2;
			}
		}
	} else if ((s[0] & 0xF0) == 0xE0) {
		if (IsContinuation(s[1]) && IsContinuation(s[2])) {
			WChar v = ((WChar)(s[0] & 0x0F) << 12) | ((WChar)(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
			if (v >= 0x800) {
				*c = v;
				return 3;
			}
		}
	} else if ((s[0] & 0xF8) == 0xF0) {
		if (IsContinuation(s[1]) && IsContinuation(s[2]) && IsContinuation(s[3])) {
			WChar v = ((WChar)(s[0] & 0x07) << 18) | ((WChar)(s[1] & 0x3F) << 12) | ((WChar)(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
			if (v >= 0x10000 && v <= 0x10FFFF) {
				*c = v;
				return 4;
			}
		}
	}
	/* The checks above stop at the first byte that is not a continuation, so a terminator is never passed. */
	*c = '?';
	return 1;
}

size_t Utf8CharLen(WChar c)
{
	if (c < 0x80) return 1;
	if (c < 0x800) return 2;
	if (c < 0x10000) return 3;
	if (c <= 0x10FFFF) return 4;
	return 1;
}

size_t Utf8PutChar(char *buf, WChar c)
{
	uint8 *b = reinterpret_cast<uint8 *>(buf);
	if (c < 0x80) {
		b[0] = (uint8)c;
		return 1;
	}
	if (c < 0x800) {
		b[0] = (uint8)(0xC0 | (c >> 6));
		b[1] = (uint8)(0x80 | (c & 0x3F));
		return 2;
	}
	if (c < 0x10000) {
		b[0] = (uint8)(0xE0 | (c >> 12));
		b[1] = (uint8)(0x80 | ((c >> 6) & 0x3F));
		b[2] = (uint8)(0x80 | (c & 0x3F));
		return 3;
	}
	if (c <= 0x10FFFF) {
		b[0] = (uint8)(0xF0 | (c >> 18));
		b[1] = (uint8)(0x80 | ((c >> 12) & 0x3F));
		b[2] = (uint8)(0x80 | ((c >> 6) & 0x3F));
		b[3] = (uint8)(0x80 | (c & 0x3F));
		return 4;
	}
	b[0] = '?';
	return 1;
}

static bool IsPrintable(WChar c) { return c >= 0x20 && !(c >= 0xE000 && c <= 0xE1FF); }

bool CharPassesFilter(WChar c, int kind)
{
	switch (kind) {
		case CS_ALPHANUMERAL: return IsPrintable(c);
		case CS_NUMERAL: return c >= '0' && c <= '9';
		case CS_ALPHA: return IsPrintable(c) && !(c >= '0' && c <= '9');
		default: return false;
	}
}

void StripColourCodes(char *str)
{
	char *dst = str;
	while (*str != '\0') {
		WChar c;
		size_t len = Utf8Decode(&c, str);
		if (!(c >= 0xE02A && c <= 0xE03A)) {
			std::memmove(dst, str, len);
			dst += len;
		}
		str += len;
	}
	*dst = '\0';
}

void ReplaceInvalidChars(char *str)
{
	while (*str != '\0') {
		WChar c;
		size_t len = Utf8Decode(&c, str);
		if (c < 0x20 || (c >= 0xE000 && c <= 0xE1FF) || (c >= 0xE200 && c <= 0xE21F)) {
			/* Only well-formed characters are wider than one byte; replace the whole sequence with one '?'. */
			*str = '?';
			if (len > 1) std::memmove(str + 1, str + len, std::strlen(str + len) + 1);
			str += 1;
		} else {
			str += len;
		}
	}
}

/**
 * Given a text copied into [start, end) that had to be cut at end, moves end back
 * so that the last character is whole.
 */
static char *TrimToCharBoundary(char *start, char *end)
{
	char *p = end;
	while (p > start && IsContinuation((uint8)p[-1])) p--;
	if (p == start) return end; // no lead byte at all: nothing whole to protect
	uint8 lead = (uint8)p[-1];
	size_t need = 1;
	if ((lead & 0xE0) == 0xC0) {
		need = 2;
	} else if ((lead & 0xF0) == 0xE0) {
		need = 3;
	} else if ((lead & 0xF8) == 0xF0) {
		need = 4;
	}
	char *lead_pos = p - 1;
	if ((size_t)(end - lead_pos) < need) return lead_pos;
	return end;
}

/** Copies src to dst, at most room bytes (not counting the terminator), cut at a character boundary. @return the terminator's address. */
static char *CopyBounded(char *dst, const char *src, size_t room)
{
	size_t n = 0;
	while (n < room && src[n] != '\0') {
		dst[n] = src[n];
		n++;
	}
	char *end = dst + n;
	if (src[n] != '\0') end = TrimToCharBoundary(dst, end);
	*end = '\0';
	return end;
}

void krv_strlcpy(char *dst, const char *src, size_t size)
{
	assert(size > 0);
	CopyBounded(dst, src, size - 1);
}

void krv_strlcat(char *dst, const char *src, size_t size)
{
	assert(size > 0);
	size_t len = strnlen(dst, size);
	assert(len < size); // the destination must already be terminated within size
	CopyBounded(dst + len, src, size - len - 1);
}

char *strecpy(char *dst, const char *src, const char *last)
{
	assert(dst <= last);
	return CopyBounded(dst, src, (size_t)(last - dst));
}

char *strecat(char *dst, const char *src, const char *last)
{
	assert(dst <= last);
	while (*dst != '\0') {
		if (dst == last) return dst;
		dst++;
	}
	return strecpy(dst, src, last);
}

char *DigestToHex(char *buf, const char *last, const uint8 digest[16])
{
	static const char HEX[] = "0123456789ABCDEF";
	for (uint i = 0; i < 16 && buf + 2 <= last; i++) {
		*buf++ = HEX[digest[i] >> 4];
		*buf++ = HEX[digest[i] & 0xF];
	}
	*buf = '\0';
	return buf;
}

void LowerCaseInPlace(char *str)
{
	for (; *str != '\0'; str++) *str = (char)std::tolower((unsigned char)*str);
}

char *AllocPrintf(const char *fmt, ...)
{
	char buf[4096];
	va_list va;
	va_start(va, fmt);
	int len = vsnprintf(buf, sizeof(buf), fmt, va);
	va_end(va);
	if (len < 0) len = 0;
	if ((size_t)len >= sizeof(buf)) len = sizeof(buf) - 1;

	char *p = static_cast<char *>(std::malloc((size_t)len + 1));
	if (p == nullptr) return nullptr;
	std::memcpy(p, buf, (size_t)len);
	p[len] = '\0';
	return p;
}

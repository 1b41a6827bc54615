/** @file string_utils.h UTF-8 coding, character filters, text clean-up, bounded copies and small formatting helpers. */
#ifndef STRINGS_STRING_UTILS_H
#define STRINGS_STRING_UTILS_H

#include "core/stdafx.h"

/** A Unicode code point. */
using WChar = uint32;

/** Kinds of characters a text entry accepts. */
enum CharSetFilter : int {
	CS_ALPHANUMERAL = 0, ///< Every printable character.
	CS_NUMERAL = 1,      ///< Only the digits '0'-'9'.
	CS_ALPHA = 2,        ///< Printable characters except digits.
};

/**
 * Decodes one character. Malformed and overlong sequences, values above U+10FFFF
 * and stray bytes decode as '?' with length 1, so decoding resumes at the next byte.
 * @return the number of bytes consumed, 1-4.
 */
size_t Utf8Decode(WChar *c, const char *s);
/** Encodes one character (at most 4 bytes, no terminator); a value above U+10FFFF is written as '?'. */
size_t Utf8PutChar(char *buf, WChar c);
/** Length in bytes of the encoding of c. */
size_t Utf8CharLen(WChar c);

bool CharPassesFilter(WChar c, int kind);

/** Removes the colour codes U+E02A-U+E03A, in place. */
void StripColourCodes(char *str);
/** Replaces control characters, formatter codes and the glyph copies of control characters by '?', in place. */
void ReplaceInvalidChars(char *str);

/*
 * The bounded copies never split a UTF-8 character: a text that does not fit is
 * cut at the last whole character.
 */

/** Copies at most size - 1 bytes of src and terminates; size must be positive. */
void krv_strlcpy(char *dst, const char *src, size_t size);
/** Appends src so that dst stays within size bytes with its terminator; dst must end within size bytes. */
void krv_strlcat(char *dst, const char *src, size_t size);
/** Copies src into the buffer ending at the byte last (which may hold the terminator). @return the terminator's address. */
char *strecpy(char *dst, const char *src, const char *last);
/** Appends src to the text in the buffer ending at last. @return the terminator's address. */
char *strecat(char *dst, const char *src, const char *last);

/** Writes the 32 upper-case hexadecimal digits of a 16-byte digest, stopping at last. @return the terminator's address. */
char *DigestToHex(char *buf, const char *last, const uint8 digest[16]);
void LowerCaseInPlace(char *str);
/** Formats into a heap text of exactly the needed length (at most 4095 bytes); null when memory runs out. The caller frees it. */
char *AllocPrintf(const char *fmt, ...) CORVANE_PRINTF(1, 2);

#endif /* STRINGS_STRING_UTILS_H */

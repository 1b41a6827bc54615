/** @file string_utils.h Small text procedures: UTF-8, character filters, clean-up and bounded copies. */
#ifndef STRINGS_STRING_UTILS_H
#define STRINGS_STRING_UTILS_H

#include "core/stdafx.h"

#include <cstddef>

// Stand-in: the string utilities module provides the full set; these are the ones the console needs.
size_t Utf8Decode(uint32 *c, const char *s);
bool CharPassesFilter(uint32 c, int kind);
void StripColourCodes(char *str);
void ReplaceInvalidChars(char *str);
void krv_strlcpy(char *dst, const char *src, size_t size);

#endif /* STRINGS_STRING_UTILS_H */

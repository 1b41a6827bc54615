/** @file names.h Names made by code: the fixed company names, surnames and president names. */
#ifndef STRINGS_NAMES_H
#define STRINGS_NAMES_H

#include "core/stdafx.h"

/** Fixed company name n (0-12); other numbers give an empty text. */
char *GetFixedCompanyName(char *buffer, uint32 n, const char *last);
/** Surname picked by bits 16-23 of x for the landscape in force, then " & Co.". */
char *GenerateSurnameCompanyName(char *buffer, uint32 x, const char *last);
/** One or two initials and a surname, all picked by bits of x. */
char *GeneratePresidentName(char *buffer, uint32 x, const char *last);
/** Town name of a generator, then " Transport". */
char *GenerateTownTransportName(char *buffer, uint generator, uint32 seed, const char *last);
/** The surname that bits 16-23 of x pick for a landscape. */
const char *GetSurname(uint32 x, uint landscape);

#endif /* STRINGS_NAMES_H */

/** @file newbsx_text.h The texts of graphics extensions (the services are declared in newbsx.h). */
#ifndef NEWBSX_NEWBSX_TEXT_H
#define NEWBSX_NEWBSX_TEXT_H

#include "core/stdafx.h"

/** Text records: they fill the string tables 0xE000-0xF7FF. */
static constexpr uint BSX_TEXT_MAX = 0x1800;

/** The language id whose variants are shown. */
uint8 GetBSXCurrentLanguage();
/** The number of text records in use. */
uint CountBSXStrings();

#endif /* NEWBSX_NEWBSX_TEXT_H */

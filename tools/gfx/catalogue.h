/** @file catalogue.h The sprite catalogue: for every SpriteID or range, what it depicts and how it is made. */
#ifndef TOOLS_GFX_CATALOGUE_H
#define TOOLS_GFX_CATALOGUE_H

#include "bsx/bsx_writer.h"

#include <cstdint>
#include <string>

namespace gfxgen {

/** One record of a graphics file: a recolour map or other raw data, or a real sprite. */
struct Drawn {
	bool pseudo = false;
	std::string data; ///< raw data of a pseudo sprite
	bsx::Sprite sprite;
	bool chunked = false; ///< write the chunked pixel layout
};

struct CatalogueEntry;
using Painter = Drawn (*)(const CatalogueEntry &entry, uint32_t id, unsigned landscape);

struct CatalogueEntry {
	uint32_t first, last; ///< SpriteID range
	Painter paint;
	int16_t width, height, x_offs, y_offs; ///< size and offsets of placeholders and icons
	const char *depicts;
};

/** The catalogue entry that covers @p id, or null. */
const CatalogueEntry *FindCatalogueEntry(uint32_t id);
/** The sprite for @p id in the climate of @p landscape (0-3). */
Drawn DrawSprite(uint32_t id, unsigned landscape);
/** A record for file positions that no id uses (skipped by the index tables). */
Drawn DrawUnusedRecord();

} // namespace gfxgen

#endif /* TOOLS_GFX_CATALOGUE_H */

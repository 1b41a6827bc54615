/** @file catalogue_test.cpp The sprite catalogue: ordered, without overlaps, and covering every named sprite. */
#include "gfx/catalogue.h"
#include "gfx/sprite_roles.h"

#include <gtest/gtest.h>

#include <string>

TEST(Catalogue, CoversEveryNamedSprite)
{
	for (const gfxgen::SpriteRole &r : gfxgen::_sprite_roles) {
		if (std::string(r.depicts).rfind("no sprite", 0) == 0) continue; // ids that must stay empty
		for (uint32_t id = r.first; id <= r.last; id++) {
			const gfxgen::CatalogueEntry *e = gfxgen::FindCatalogueEntry(id);
			ASSERT_NE(e, nullptr) << id << ": " << r.depicts;
			EXPECT_LE(e->first, id);
			EXPECT_GE(e->last, id);
		}
	}
	/* Entries are sorted and do not overlap: the first match is the only one. */
	uint32_t last_end = 0;
	for (uint32_t id = 0; id < 6100; id++) {
		const gfxgen::CatalogueEntry *e = gfxgen::FindCatalogueEntry(id);
		if (e == nullptr || e->first != id) continue;
		EXPECT_TRUE(id == 0 || id > last_end) << id;
		last_end = e->last;
	}
}

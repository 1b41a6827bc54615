/** @file yapf_rail_cache.cpp The shared rail segment stores and the layout epoch that empties them. */
#include "pathfind/yapf/yapf_rail_cache.h"

#include <memory>

int32 _yapf_rail_layout_epoch;

static constexpr int MAX_VARIANT_TAGS = 8;

CRailSegmentStore &SharedSegmentStore(int variant_tag)
{
	assert(variant_tag >= 0 && variant_tag < MAX_VARIANT_TAGS);
	/* Made on first use and freed at program exit; a store lives across searches and games. */
	static std::unique_ptr<CRailSegmentStore> stores[MAX_VARIANT_TAGS];
	std::unique_ptr<CRailSegmentStore> &store = stores[variant_tag];
	if (store == nullptr) store = std::make_unique<CRailSegmentStore>();
	if (store->m_epoch != _yapf_rail_layout_epoch || store->m_overflowed) {
		store->m_epoch = _yapf_rail_layout_epoch;
		store->DropAll();
	}
	return *store;
}

/** @file engine_list.cpp Engine lists as a thin layer over the pathfinder's growable blob. */
#include "gui/engine_list.h"

#include "pathfind/yapf/blob.h"

#include <cstdlib>
#include <new>

/** The blob of engine numbers, with the one operation the pathfinders do not need: emptying it in place. */
struct EngineBlob : CBlobT<EngineID> {
	void Truncate()
	{
		/* The shared empty header is never written. */
		if (!IsShared()) Hdr().size = 0;
	}
};
/* The list is the blob's one data pointer, so a blob can live in the list's own storage. */
static_assert(sizeof(EngineBlob) == sizeof(EngineIdList) && alignof(EngineBlob) <= alignof(EngineIdList));

static EngineBlob *Blob(EngineIdList *el)
{
	return std::launder(reinterpret_cast<EngineBlob *>(el));
}
static const EngineBlob *Blob(const EngineIdList *el)
{
	return std::launder(reinterpret_cast<const EngineBlob *>(el));
}

void EngList_Init(EngineIdList *el)
{
	if (el == nullptr) return;
	new (el) EngineBlob();
}

void EngList_Release(EngineIdList *el)
{
	Blob(el)->Free();
}

void EngList_Clear(EngineIdList *el)
{
	Blob(el)->Truncate();
}

void EngList_Append(EngineIdList *el, EngineID engine)
{
	Blob(el)->Append(engine);
}

uint EngList_Length(const EngineIdList *el)
{
	return (uint)Blob(el)->Size();
}

uint EngList_Capacity(const EngineIdList *el)
{
	return (uint)Blob(el)->Capacity();
}

EngineID *EngList_Items(EngineIdList *el)
{
	return Blob(el)->Data();
}

void EngList_SortAll(EngineIdList *el, EngineListComparator *compare)
{
	qsort(EngList_Items(el), EngList_Length(el), sizeof(EngineID), compare);
}

void EngList_SortPartial(EngineIdList *el, EngineListComparator *compare, uint begin, uint num_items)
{
	assert(begin <= EngList_Length(el));
	assert(begin + num_items <= EngList_Length(el));
	qsort(EngList_Items(el) + begin, num_items, sizeof(EngineID), compare);
}

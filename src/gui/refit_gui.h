/** @file refit_gui.h The refit window's list of the cargos (and extension cargo subtypes) a vehicle can carry. */
#ifndef GUI_REFIT_GUI_H
#define GUI_REFIT_GUI_H

#include "core/stdafx.h"

struct Vehicle;

/** One choice of the refit list. */
struct RefitItem {
	uint8 cargo;   ///< cargo slot 0-11
	uint8 subtype; ///< cargo subtype of an extension, 0 otherwise
	uint16 string; ///< the engine's extension string naming the subtype, 0xFFFF none
	uint16 engine; ///< the engine that answered the subtype question, 0xFFFF when none was asked
};

/** The choices of one vehicle; both blocks belong to whoever asked for the list. */
struct RefitList {
	uint32 count;
	RefitItem *items;
};

/** The list holds at most this many choices. */
static constexpr uint32 MAX_REFIT_ITEMS = 256;

/** What an extension names a vehicle part's cargo subtype (the part's cargo and subtype set to the one asked). */
using RefitSubtypeQuery = uint16(uint engine, const Vehicle *part);
/** The extensions' answer: the vehicle callback of cargo subtype texts. */
uint16 QueryCargoSubtypeText(uint engine, const Vehicle *part);

/**
 * Every cargo the vehicle (for trains: any of its parts) can be refitted to, each once, and the subtypes an extension
 * offers, once per distinct text. Parts are asked with their cargo set as the subtype question needs and are left as
 * they were.
 */
RefitList *GetRefitList(Vehicle *v, RefitSubtypeQuery *query = QueryCargoSubtypeText);
void FreeRefitList(RefitList *list);

#endif /* GUI_REFIT_GUI_H */

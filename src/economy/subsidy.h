/** @file subsidy.h Subsidies: offers for carrying a cargo between two places, and the awards they turn into. */
#ifndef ECONOMY_SUBSIDY_H
#define ECONOMY_SUBSIDY_H

#include "core/map.h"

#include <utility>

static constexpr uint NUM_SUBSIDIES = 8;
static constexpr uint8 SUBSIDY_FREE = 255;
/** Ages 0-11 are the months of an offer, 12-23 those of an award. */
static constexpr uint8 SUBSIDY_AWARDED_AGE = 12;

/**
 * One slot. While offered the ends are a town (source for cargo slots 0 and 2; destination for 0, 2, 5 and 11) or an
 * industry; once awarded both are stations.
 */
struct SubsidyRecord {
	uint8 cargo; ///< SUBSIDY_FREE for a free slot
	uint8 age;
	uint16 from;
	uint16 to;
};

extern SubsidyRecord _subsidy_table[NUM_SUBSIDIES];

inline bool IsSubsidyAwarded(const SubsidyRecord &s)
{
	return s.age >= SUBSIDY_AWARDED_AGE;
}
/** Whether an offer of the cargo starts at a town (else at an industry). */
inline bool IsSubsidySourceTown(uint cargo)
{
	return cargo == 0 || cargo == 2;
}
/** Whether an offer of the cargo ends at a town (else at an industry). */
inline bool IsSubsidyDestinationTown(uint cargo)
{
	return cargo == 0 || cargo == 2 || cargo == 5 || cargo == 11;
}

/** Frees all eight slots; with the towns at game set-up. */
void ResetSubsidies();
/** Ages the subsidies and perhaps offers a new one; a step of the monthly economy. */
void RunSubsidiesMonthly();
/**
 * Sets the string parameters of a subsidy (0 the cargo's name, + 32 in mode 0; then its ends) and returns the tiles
 * of its source and destination.
 */
std::pair<TileIndex, TileIndex> PrepareSubsidyTextParams(const SubsidyRecord &s, uint mode);
struct Station;
/**
 * Whether a delivery of the cargo from one station to the other is subsidised: by an award between them, or by the
 * first offer whose ends lie near both stations, which the acting company is then awarded.
 */
bool CheckSubsidised(const Station *from, const Station *to, uint cargo);

/** Frees the awards from or to a station that goes away. */
void CancelSubsidiesOfStation(uint16 station);
/** Frees the offers that name a town that goes away. */
void DropTownSubsidyOffers(uint16 town);
/** Frees the offers that name an industry that goes away. */
void DropIndustrySubsidyOffers(uint16 industry);

/** Why a subsidy read from a file cannot be taken, null when it can. */
const char *CheckLoadedSubsidy(uint slot, const SubsidyRecord &s);
/** After a load: a subsidy whose ends name nothing in use is freed. */
void FreeSubsidiesOfGoneEnds();
/** The SUBS chunk. */
void SaveSubsidyChunk();
void LoadSubsidyChunk();

#endif /* ECONOMY_SUBSIDY_H */

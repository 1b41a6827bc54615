/** @file subsidy.cpp Subsidies: their ageing, offers, awards, texts, removal and savegame chunk. */
#include "economy/subsidy.h"
#include "core/cargo_table.h"
#include "core/player.h"
#include "core/random.h"
#include "core/saveload/saveload.h"
#include "core/settings.h"
#include "economy/industry.h"
#include "economy/town.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/news.h"
#include "window/window.h"
#include "world/station.h"

#include <algorithm>

// Keeps the eight subsidy slots and moves each from free to offered to awarded and back to free.
// RunSubsidiesMonthly ages the slots and now and then fills a free one; CheckSubsidised, called
// for a delivery, turns a matching offer into an award. The cargo field says whether a slot is in
// use and the age whether it is an offer or an award, and the age also decides how the two ends
// are read: as town or industry numbers, or as station numbers. Code that reads the ends therefore
// has to look at cargo and age first. After a load, FreeSubsidiesOfGoneEnds clears what no longer
// names anything in use.
SubsidyRecord _subsidy_table[NUM_SUBSIDIES];

/** The news of every subsidy event: large, at the two ends. */
static constexpr uint32 SUBSIDY_NEWS_FLAGS = NEWS_MODE_LARGE | (NEWSF_AT_TILE << 8) | (NEWS_TOPIC_SUBSIDY << 16);
/** Towns and industries this far apart (Manhattan) make no offer. */
static constexpr uint SUBSIDY_MAX_DISTANCE = 70;
/** An end of an offer this near (Chebyshev) to a station counts as served by it. */
static constexpr uint SUBSIDY_STATION_REACH = 9;

void ResetSubsidies()
{
	for (SubsidyRecord &s : _subsidy_table)
		s = SubsidyRecord{SUBSIDY_FREE, 0, 0, 0};
}

// Only the cargo is reset, so age and ends keep their old values. IsSubsidyAwarded can still
// answer true for a free slot, which is why the loops test the cargo as well.
static void FreeSubsidy(SubsidyRecord &s)
{
	s.cargo = SUBSIDY_FREE;
}

static const Town *TownOrNull(uint index)
{
	const Town *t = GetTown(index);
	// GetTown gives null beyond the pool but also hands out unused items, hence both tests.
	return t != nullptr && IsValidTown(t) ? t : nullptr;
}

static const Industry *IndustryOrNull(uint index)
{
	const Industry *i = GetIndustry(index);
	return i != nullptr && IsValidIndustry(i) ? i : nullptr;
}

static const Station *StationOrNull(uint index)
{
	const Station *st = GetStation(index);
	return st != nullptr && IsValidStation(st) ? st : nullptr;
}

/** The tile of one end of an offer; 0 when it names nothing in use. */
static TileIndex OfferEndTile(uint index, bool is_town)
{
	if (is_town) {
		const Town *t = TownOrNull(index);
		return t != nullptr ? t->xy : 0;
	}
	const Industry *i = IndustryOrNull(index);
	return i != nullptr ? i->xy : 0;
}

// The slot must be in use, as its cargo indexes the cargo table. An award fills parameters 0 to 2;
// an offer fills 0, 1, 2, 4 and 5 and leaves 3 as it was, each end being a format string followed
// by its number.
std::pair<TileIndex, TileIndex> PrepareSubsidyTextParams(const SubsidyRecord &s, uint mode)
{
	SetDParam(0, _cargoc[s.cargo].name + (mode == 0 ? 32 : 0));
	if (IsSubsidyAwarded(s)) {
		SetDParam(1, s.from);
		SetDParam(2, s.to);
		const Station *from = StationOrNull(s.from), *to = StationOrNull(s.to);
		// Tile 0 stands for a station that is no longer in use, as OfferEndTile does for towns and
		// industries.
		return {from != nullptr ? from->base_tile : 0, to != nullptr ? to->base_tile : 0};
	}
	const bool from_town = IsSubsidySourceTown(s.cargo), to_town = IsSubsidyDestinationTown(s.cargo);
	SetDParam(1, from_town ? STR_2060_A_TOWN_S_CURRENT : STR_205F_NAME_OF_AN_INDUSTRY);
	SetDParam(2, s.from);
	SetDParam(4, to_town ? STR_2060_A_TOWN_S_CURRENT : STR_205F_NAME_OF_AN_INDUSTRY);
	SetDParam(5, s.to);
	return {OfferEndTile(s.from, from_town), OfferEndTile(s.to, to_town)};
}

static void AddSubsidyNews(uint16 string, const SubsidyRecord &s, uint mode)
{
	auto [a, b] = PrepareSubsidyTextParams(s, mode);
	AddNewsItem(string, SUBSIDY_NEWS_FLAGS, a, b);
}

/** One month older: offers in their twelfth month expire, awards in their twelfth month end. True when one did. */
static bool AgeSubsidies()
{
	bool changed = false;
	for (SubsidyRecord &s : _subsidy_table) {
		if (s.cargo == SUBSIDY_FREE) continue;
		// An offer starts at age 0, reaches 11 after eleven monthly runs and expires in the
		// twelfth. An award starts at 12 and ends the same way from 23. Without this test an offer
		// would grow from 11 to 12 and turn into an award by itself.
		if (s.age == SUBSIDY_AWARDED_AGE - 1) {
			// The news comes before the slot is freed, because its text needs the cargo.
			AddSubsidyNews(STR_202F_SUBSIDY_OFFER_EXPIRED_FROM, s, 1);
			FreeSubsidy(s);
			changed = true;
		} else if (s.age == 2 * SUBSIDY_AWARDED_AGE - 1) {
			/* Only the company that earned it hears that it ends. */
			const Station *to = StationOrNull(s.to);
			if (to != nullptr && to->owner == _interactive_player) AddSubsidyNews(STR_2030_SUBSIDY_WITHDRAWN_SERVICE_FROM, s, 1);
			FreeSubsidy(s);
			changed = true;
		} else {
			s.age++;
		}
	}
	return changed;
}

/** Passengers between two towns of 400 or more, the second not served much yet. */
static bool FindPassengerRoute(SubsidyRecord &s)
{
	const Town *from = GetRandomTown();
	if (from == nullptr || from->inhabitants < 400) return false;
	const Town *to = GetRandomTown();
	// The share runs from 0 to 255, so 42 is about 16 percent of last month's passengers.
	if (to == nullptr || to == from || to->inhabitants < 400 || to->passengers_moved_share > 42) return false;
	if (TileDistanceManhattan(from->xy, to->xy) > SUBSIDY_MAX_DISTANCE) return false;
	// The slot is written only after every test has passed; a failed try leaves it free for the
	// next one.
	s.cargo = 0;
	s.from = from->index;
	s.to = to->index;
	return true;
}

static bool IndustryAccepts(const Industry *ind, uint cargo)
{
	return ind->accepts_cargo[0] == cargo || ind->accepts_cargo[1] == cargo || ind->accepts_cargo[2] == cargo;
}

/** A cargo of an industry little of which is carried away, to a town of 900 or more or an industry that takes it. */
static bool FindCargoRoute(SubsidyRecord &s)
{
	const Industry *from = GetRandomIndustry();
	if (from == nullptr) return false;
	// The random draw stands first in the condition, so it is made whether or not the industry has
	// a second cargo. Swapping the two tests would change the sequence of game random numbers.
	const uint which = (NextGameRandom() & 1) != 0 && from->produced_cargo[1] != 255 ? 1 : 0;
	const uint cargo = from->produced_cargo[which];
	if (from->last_month_pct_transported[which] > 42 || from->last_month_production[which] == 0) return false;
	// The ends of a cargo 0 offer are read as towns, so an industry's number must not be stored
	// under it.
	if (cargo == 0 || cargo >= NUM_CARGO) return false;

	TileIndex to_tile;
	uint16 to_index;
	// These are the cargoes that go from an industry to a town; the choice has to agree with
	// IsSubsidyDestinationTown, which later decides how the stored number is read.
	if (cargo == 5 || cargo == 11) {
		const Town *t = GetRandomTown();
		if (t == nullptr || t->inhabitants < 900) return false;
		to_tile = t->xy;
		to_index = t->index;
	} else {
		const Industry *i = GetRandomIndustry();
		if (i == nullptr || i == from || !IndustryAccepts(i, cargo)) return false;
		to_tile = i->xy;
		to_index = i->index;
	}
	if (TileDistanceManhattan(from->xy, to_tile) > SUBSIDY_MAX_DISTANCE) return false;
	s.cargo = (uint8)cargo;
	s.from = from->index;
	s.to = to_index;
	return true;
}

static bool RepeatsAnotherSubsidy(const SubsidyRecord &s)
{
	for (const SubsidyRecord &o : _subsidy_table) {
		// The candidate already lies in the table, so it has to be kept from matching itself.
		if (&o != &s && o.cargo == s.cargo && o.from == s.from && o.to == s.to) return true;
	}
	return false;
}

/** Fills the first free slot by up to 1001 tries; true when an offer was made. */
static bool OfferNewSubsidy()
{
	SubsidyRecord *slot = nullptr;
	for (SubsidyRecord &s : _subsidy_table) {
		if (s.cargo == SUBSIDY_FREE) {
			slot = &s;
			break;
		}
	}
	if (slot == nullptr) return false;
	for (int tries = 1000; tries >= 0; tries--) {
		// A cargo route is tried only when the passenger route fails. Either one writes its find
		// straight into the slot, so a repeat has to be freed again below.
		if (!FindPassengerRoute(*slot) && !FindCargoRoute(*slot)) continue;
		if (RepeatsAnotherSubsidy(*slot)) {
			FreeSubsidy(*slot);
			continue;
		}
		// This replaces the age left by the slot's last use, and must come before the news, whose
		// text depends on whether the slot counts as awarded.
		slot->age = 0;
		AddSubsidyNews(STR_2031_SUBSIDY_OFFERED_THE_FIRST, *slot, 0);
		return true;
	}
	return false;
}

void RunSubsidiesMonthly()
{
	// Ageing goes first, so a slot freed this month can be filled at once and a new offer is not
	// aged in the month it is made.
	bool changed = AgeSubsidies();
	/* About one month in four. */
	if ((NextGameRandom() & 0xFFFF) <= 0x4000) changed |= OfferNewSubsidy();
	if (changed) MarkWindowDirtyByKey(WCLS_SUBSIDY_LIST, 0);
}

/** The news of an award to the acting company: its name first, then the award's texts. */
static void AnnounceSubsidyAward(const SubsidyRecord &s)
{
	auto [a, b] = PrepareSubsidyTextParams(s, 1);
	// The texts move up two places to make room for the company name, from the last to the first:
	// 2 to 4, 1 to 3, 0 to 2. The other way round, the cargo name would overwrite parameter 2
	// before it had been moved to 4.
	for (int i = 2; i >= 0; i--)
		SetDParam((uint)i + 2, GetDParam((uint)i));
	const PlayerRecord *p = GetPlayer(_acting_player);
	SetDParam(0, p->name_string);
	SetDParam(1, p->name_number);
	// The clamp keeps the sum below within four consecutive strings, whatever the setting holds.
	const uint multiplier = (uint)std::clamp(_opt.diff.subsidy_multiplier, 0, 3);
	AddNewsItem((uint16)(STR_2032_SERVICE_SUBSIDY_AWARDED_HALF + multiplier), SUBSIDY_NEWS_FLAGS, a, b);
}

// More than a query: a match with an offer changes the table and sends news. The cargo must be a
// real one, since SUBSIDY_FREE would match free slots.
bool CheckSubsidised(const Station *from, const Station *to, uint cargo)
{
	// Awards are searched in all slots first, so a pair of stations that is already subsidised
	// does not use up an offer lying in an earlier slot.
	for (const SubsidyRecord &s : _subsidy_table) {
		if (s.cargo == cargo && IsSubsidyAwarded(s) && s.from == from->index && s.to == to->index) return true;
	}
	for (SubsidyRecord &s : _subsidy_table) {
		if (s.cargo != cargo || IsSubsidyAwarded(s)) continue;
		const TileIndex from_tile = OfferEndTile(s.from, IsSubsidySourceTown(cargo));
		const TileIndex to_tile = OfferEndTile(s.to, IsSubsidyDestinationTown(cargo));
		if (from_tile == 0 || to_tile == 0) continue;
		// Chebyshev distance takes the larger of the two offsets: a station 9 tiles away in both
		// directions still counts, one 10 away in a single direction does not.
		if (TileDistanceChebyshev(from_tile, from->base_tile) > SUBSIDY_STATION_REACH) continue;
		if (TileDistanceChebyshev(to_tile, to->base_tile) > SUBSIDY_STATION_REACH) continue;
		// Age and ends change together, as the new age makes the ends read as station numbers. The
		// announcement has to follow, because it reads them that way.
		s.age = SUBSIDY_AWARDED_AGE;
		s.from = from->index;
		s.to = to->index;
		AnnounceSubsidyAward(s);
		MarkWindowDirtyByKey(WCLS_SUBSIDY_LIST, 0);
		return true;
	}
	return false;
}

void CancelSubsidiesOfStation(uint16 station)
{
	bool changed = false;
	for (SubsidyRecord &s : _subsidy_table) {
		// Offers are passed over, since their ends are town or industry numbers that may equal the
		// station's by chance.
		if (s.cargo == SUBSIDY_FREE || !IsSubsidyAwarded(s) || (s.from != station && s.to != station)) continue;
		FreeSubsidy(s);
		changed = true;
	}
	if (changed) MarkWindowDirtyByKey(WCLS_SUBSIDY_LIST, 0);
}

void DropTownSubsidyOffers(uint16 town)
{
	for (SubsidyRecord &s : _subsidy_table) {
		if (s.cargo == SUBSIDY_FREE || IsSubsidyAwarded(s)) continue;
		// Towns and industries are numbered separately, so each end is compared only if it is a
		// town; industry 3 must not go with town 3.
		if ((IsSubsidySourceTown(s.cargo) && s.from == town) || (IsSubsidyDestinationTown(s.cargo) && s.to == town)) FreeSubsidy(s);
	}
}

void DropIndustrySubsidyOffers(uint16 industry)
{
	for (SubsidyRecord &s : _subsidy_table) {
		if (s.cargo == SUBSIDY_FREE || IsSubsidyAwarded(s)) continue;
		if ((!IsSubsidySourceTown(s.cargo) && s.from == industry) || (!IsSubsidyDestinationTown(s.cargo) && s.to == industry)) {
			FreeSubsidy(s);
		}
	}
}

/* ---- Loading ---- */

const char *CheckLoadedSubsidy(uint slot, const SubsidyRecord &s)
{
	if (slot >= NUM_SUBSIDIES) return "Invalid subsidy: slot out of range";
	if (s.cargo == SUBSIDY_FREE) return nullptr;
	if (s.cargo >= NUM_CARGO) return "Invalid subsidy: unknown cargo";
	// AgeSubsidies compares for equality with 11 and 23. An age of 24 would slip past both, count
	// up to 255, wrap to 0 and come back as an offer with station numbers for its ends.
	if (s.age >= 2 * SUBSIDY_AWARDED_AGE) return "Invalid subsidy: age out of range";
	return nullptr;
}

// Towns, industries and stations must all be loaded by now, or good subsidies would be freed too.
void FreeSubsidiesOfGoneEnds()
{
	for (SubsidyRecord &s : _subsidy_table) {
		if (s.cargo == SUBSIDY_FREE) continue;
		bool ends_in_use;
		if (IsSubsidyAwarded(s)) {
			ends_in_use = StationOrNull(s.from) != nullptr && StationOrNull(s.to) != nullptr;
		} else {
			ends_in_use =
			    OfferEndTile(s.from, IsSubsidySourceTown(s.cargo)) != 0 && OfferEndTile(s.to, IsSubsidyDestinationTown(s.cargo)) != 0;
		}
		if (!ends_in_use) FreeSubsidy(s);
	}
}

// Files up to version 4 hold the ends as single bytes, later ones as 16 bits; both are read into
// the same fields.
static const SlFieldDesc _subsidy_desc[] = {
    SLE_VAR(SubsidyRecord, cargo, SLE_UINT8),
    SLE_VAR(SubsidyRecord, age, SLE_UINT8),
    SLE_CONDVAR(SubsidyRecord, from, SLE_FILE_U8 | SLE_VAR_U16, 0, 4),
    SLE_CONDVAR(SubsidyRecord, from, SLE_UINT16, 5, SL_MAX_VERSION),
    SLE_CONDVAR(SubsidyRecord, to, SLE_FILE_U8 | SLE_VAR_U16, 0, 4),
    SLE_CONDVAR(SubsidyRecord, to, SLE_UINT16, 5, SL_MAX_VERSION),
    SLE_END(),
};

void SaveSubsidyChunk()
{
	for (uint i = 0; i < NUM_SUBSIDIES; i++) {
		// Free slots are not written; the element number keeps the others in their places.
		if (_subsidy_table[i].cargo == SUBSIDY_FREE) continue;
		SlStartElement(i);
		SlObjectFields(&_subsidy_table[i], _subsidy_desc);
	}
}

// Slots that the file does not name are left as they are, so the table has to be empty beforehand.
void LoadSubsidyChunk()
{
	int index;
	while ((index = SlIterateArray()) != -1) {
		SubsidyRecord s{};
		SlObjectFields(&s, _subsidy_desc);
		// The record is checked in a local copy, slot number included, and SlError must not return
		// here, because the next line uses the number as an index.
		if (const char *err = CheckLoadedSubsidy((uint)index, s); err != nullptr) SlError(err);
		_subsidy_table[index] = s;
	}
}

/** @file names.cpp Names made by code: the fixed company names, surnames and president names. */
#include "strings/names.h"

#include "core/settings.h"
#include "strings/string_utils.h"
#include "strings/strings.h"

#include <array>

// Turns numbers into names without storing any text, so the same number gives the same name as
// long as the tables and the landscape stay unchanged. The writers chain calls: each takes the end
// pointer returned by the previous one and continues there, up to last. Company and president
// names share one surname pick, so equal x in one landscape gives equal surnames. Reordering or
// resizing a table renames whatever is rebuilt from a number.
static constexpr std::array<const char *, NUM_FIXED_COMPANY_NAMES> _fixed_company_names = {
	"Bloggs Brothers", "Tiny Transport Ltd.", "Express Travel", "Comfy-Coach & Co.", "Crush & Bump Ltd.",
	"Broken & Late Ltd.", "Sam Speedy & Son", "Supersonic Travel", "Mike's Motors", "Lightning International",
	"Pannik & Loozit Ltd.", "Inter-City Transport", "Getout & Pushit Ltd.",
};

/* Surnames of the temperate, sub-arctic and sub-tropic landscapes. */
static constexpr std::array<const char *, 29> _surnames_real = {
	"Abberley", "Bramwell", "Carrow", "Dunmore", "Elswick", "Fairbairn", "Gatcombe", "Hartridge", "Ingleby", "Jessop",
	"Kettering", "Lockhart", "Marchbank", "Northcote", "Oakshott", "Pennock", "Quarrie", "Rushworth", "Stainforth",
	"Thackray", "Underhill", "Varley", "Wetherall", "Yardley", "Ashdown", "Blenkin", "Cawthorne", "Dobbin", "Eskdale",
};

/* Surnames of the toy landscape. */
static constexpr std::array<const char *, 12> _surnames_silly = {
	"Bumblewick", "Fizzlebottom", "Gigglesworth", "Humbug", "Jellyspoon", "Muddlepuff",
	"Noodleton", "Puddlefoot", "Snickerdoodle", "Tumbletwig", "Wobblewhistle", "Zigzagger",
};

static constexpr char _initials[] = "ABCDEFGHIJKLMNPRSTW"; // 19 letters

const char *GetSurname(uint32 x, uint landscape)
{
	// Scales a byte to the table size, so the index stays below it: byte 128 gives 128 * 29 >> 8 =
	// 14, "Oakshott", or 128 * 12 >> 8 = 6, "Noodleton".
	uint i = (uint)(((x >> 16) & 0xFF) * (landscape == 3 ? _surnames_silly.size() : _surnames_real.size())) >> 8;
	return landscape == 3 ? _surnames_silly[i] : _surnames_real[i];
}

char *GetFixedCompanyName(char *buffer, uint32 n, const char *last)
{
	/* The index may come from a savegame. */
	return strecpy(buffer, n < _fixed_company_names.size() ? _fixed_company_names[n] : "", last);
}

char *GenerateSurnameCompanyName(char *buffer, uint32 x, const char *last)
{
	buffer = strecpy(buffer, GetSurname(x, _opt_ptr->landscape), last);
	return strecpy(buffer, " & Co.", last);
}

// Bits 0-7 pick the first initial, bits 8-15 the optional second, bits 16-23 the surname.
char *GeneratePresidentName(char *buffer, uint32 x, const char *last)
{
	char initial[4] = {_initials[((x & 0xFF) * 19) >> 8], '.', ' ', '\0'};
	buffer = strecpy(buffer, initial, last);

	// Ranges over 0-53, past the 19 letters on purpose: only bytes 0-90 give an index up to 18, so
	// about 36% of values get a second initial.
	uint i = (((x >> 8) & 0xFF) * 27) >> 7;
	if (i <= 18) {
		initial[0] = _initials[i];
		buffer = strecpy(buffer, initial, last);
	}
	return strecpy(buffer, GetSurname(x, _opt_ptr->landscape), last);
}

char *GenerateTownTransportName(char *buffer, uint generator, uint32 seed, const char *last)
{
	buffer = BuildGeneratedTownName(buffer, generator, seed, last);
	return strecpy(buffer, " Transport", last);
}

/** @file townname.cpp Town-name generators. */
#include "economy/townname.h"

#include "strings/string_utils.h"

// Stand-in: every style makes a name of two syllables picked by the seed.
static void MakeTownNameStandIn(char *buffer, uint32 seed, const char *last)
{
	static const char *const first[8] = {"Ash", "Brook", "Crag", "Dun", "Elm", "Fen", "Glen", "Holt"};
	static const char *const second[8] = {"ford", "ton", "by", "wick", "ham", "stead", "well", "mouth"};
	buffer = strecpy(buffer, first[seed & 7], last);
	strecpy(buffer, second[(seed >> 3) & 7], last);
}

const TownNameGenerator _town_name_generators[21] = {
	MakeTownNameStandIn, MakeTownNameStandIn, MakeTownNameStandIn, MakeTownNameStandIn, MakeTownNameStandIn,
	MakeTownNameStandIn, MakeTownNameStandIn, MakeTownNameStandIn, MakeTownNameStandIn, MakeTownNameStandIn,
	MakeTownNameStandIn, MakeTownNameStandIn, MakeTownNameStandIn, MakeTownNameStandIn, MakeTownNameStandIn,
	MakeTownNameStandIn, MakeTownNameStandIn, MakeTownNameStandIn, MakeTownNameStandIn, MakeTownNameStandIn,
	MakeTownNameStandIn,
};

uint32 ConvertOldTownNameParts(uint32 parts, uint8 style)
{
	switch (style) {
	case 0:
	case 2:
	case 3:
		return parts;
	case 1:
		return ((((parts - 86) << 16) >> 1) / 35) + 1;
	case 4:
		return ((parts << 16) / 86) + 1;
	case 5:
		return (((parts << 16) / 88) + 1) | ((((parts & 0xFF0000) / 15) + 1) << 16);
	default:
		return 0;
	}
}

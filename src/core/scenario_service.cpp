/**
 * @file scenario_service.cpp The whole-game runner's cargo directives (corvane-scenario only): a producer hands cargo to
 * the stations around it, and a tile accepts a cargo, so that a script can feed and empty stations without towns
 * or industries.
 *
 *     produce X Y W H CARGO AMOUNT   a W x H producer at (X, Y) hands AMOUNT of CARGO to the stations around it
 *     accept X Y CARGO EIGHTHS       tile (X, Y) accepts EIGHTHS more of CARGO from now on, whatever stands on it
 */
#include "core/scenario_service.h"

#include "core/console.h"
#include "core/landscape.h"
#include "core/map.h"
#include "world/station.h"
#include "world/station_service.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

/** A plain decimal number not above limit. */
bool ParseCount(const char *s, uint32 limit, uint32 *out)
{
	if (s == nullptr || !isdigit((unsigned char)*s)) return false;
	char *end;
	errno = 0;
	unsigned long long v = strtoull(s, &end, 10);
	if (*end != '\0' || errno != 0 || v > limit) return false;
	*out = (uint32)v;
	return true;
}

/* What the script made tiles accept: (tile, cargo) -> eighths, added to what the tile itself accepts. */
std::map<std::pair<TileIndex, uint>, uint16> _extra_acceptance;
/* Every tile type's own procedures, and the copies whose acceptance procedure adds the script's. */
std::array<const TileTypeHandlers *, 16> _own_handlers{};
std::array<TileTypeHandlers, 16> _wrapped_handlers{};

void GetTileAcceptance_Script(TileIndex tile, uint16 *acceptance)
{
	const TileTypeHandlers *own = _own_handlers[GetTileType(tile)];
	if (own != nullptr && own->get_tile_acceptance != nullptr) own->get_tile_acceptance(tile, acceptance);
	for (uint c = 0; c < NUM_STATION_CARGO; c++) {
		auto it = _extra_acceptance.find({tile, c});
		if (it != _extra_acceptance.end()) acceptance[c] = (uint16)(acceptance[c] + it->second);
	}
}

/** Puts the wrapped procedures in place of every tile type's, once. */
void WrapTileAcceptance()
{
	static bool wrapped = false;
	if (wrapped) return;
	wrapped = true;
	for (uint type = 0; type < 16; type++) {
		const TileTypeHandlers *own = _tile_type_handlers[type];
		if (own == nullptr) continue;
		_own_handlers[type] = own;
		_wrapped_handlers[type] = *own;
		_wrapped_handlers[type].get_tile_acceptance = GetTileAcceptance_Script;
		_tile_type_handlers[type] = &_wrapped_handlers[type];
	}
}

bool ConProduce(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Hand cargo from a producer to the stations around it. Usage: 'produce X Y W H CARGO AMOUNT'");
		return true;
	}
	uint32 x, y, w, h, cargo, amount;
	if (argc != 7 || !ParseCount(argv[1], MapMaxX(), &x) || !ParseCount(argv[2], MapMaxY(), &y) || !ParseCount(argv[3], MapSizeX(), &w) ||
	    !ParseCount(argv[4], MapSizeY(), &h) || !ParseCount(argv[5], NUM_STATION_CARGO - 1, &cargo) ||
	    !ParseCount(argv[6], 65535, &amount) || w == 0 || h == 0) {
		IConsoleWriteLine(ICOLOUR_ERROR, "produce: usage 'produce X Y W H CARGO AMOUNT' (on the map, cargo 0-11, amount 0-65535)");
		return true;
	}
	uint moved = MoveGoodsToStation(TileXY(x, y), w, h, cargo, amount);
	IConsoleWriteLineF(ICOLOUR_DEFAULT, "produce: moved %u", moved);
	return true;
}

bool ConAccept(uint8 argc, char *argv[])
{
	if (argc == 0) {
		IConsoleShowHelpLine("Make a tile accept a cargo, in eighths. Usage: 'accept X Y CARGO EIGHTHS'");
		return true;
	}
	uint32 x, y, cargo, eighths;
	if (argc != 5 || !ParseCount(argv[1], MapMaxX(), &x) || !ParseCount(argv[2], MapMaxY(), &y) ||
	    !ParseCount(argv[3], NUM_STATION_CARGO - 1, &cargo) || !ParseCount(argv[4], 255, &eighths)) {
		IConsoleWriteLine(ICOLOUR_ERROR, "accept: usage 'accept X Y CARGO EIGHTHS' (on the map, cargo 0-11, eighths 0-255)");
		return true;
	}
	WrapTileAcceptance();
	_extra_acceptance[{TileXY(x, y), cargo}] = (uint16)eighths;
	IConsoleWriteLine(ICOLOUR_DEFAULT, "accept: ok");
	return true;
}

} // namespace

void RegisterServiceDirectives()
{
	static bool registered = false;
	if (registered) return;
	registered = true;
	IConsoleAddCommand("produce", ConProduce);
	IConsoleAddCommand("accept", ConAccept);
}

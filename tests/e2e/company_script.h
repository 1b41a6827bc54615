/** @file company_script.h Script pieces and output readers shared by the whole-game runs of companies. */
#ifndef TESTS_E2E_COMPANY_SCRIPT_H
#define TESTS_E2E_COMPANY_SCRIPT_H

#include <string>
#include <vector>

namespace company_script {

/** The tile index on the 64 × 64 maps these runs play on. */
inline int TileOf(int x, int y)
{
	return y * 64 + x;
}

/** A company's bus line on row y from x 11 to 29 (with stops at x 10 and 30), a depot below its middle and n buses bought there. */
inline std::string BusLine(int frame, const std::string &as, int y, int n, bool stops = true)
{
	std::string s;
	const std::string f = std::to_string(frame) + " do " + as;
	s += f + "CMD_PAVE_ROAD_LINE " + std::to_string(TileOf(29, y)) + " " + std::to_string(TileOf(11, y)) + " 2\n";
	if (stops) {
		s += f + "CMD_CONSTRUCT_ROAD_STOP " + std::to_string(TileOf(10, y)) + " 2 0\n";
		s += f + "CMD_CONSTRUCT_ROAD_STOP " + std::to_string(TileOf(30, y)) + " 0 0\n";
	}
	s += f + "CMD_CONSTRUCT_ROAD_DEPOT " + std::to_string(TileOf(20, y + 1)) + " 3 0\n";
	for (int i = 0; i < n; i++)
		s += std::to_string(frame + 1) + " do " + as + "CMD_BUY_ROAD_VEH " + std::to_string(TileOf(20, y + 1)) + " 116 0\n";
	return s;
}

/** The first line of "company C" printed at or after line `from`, "" when there is none. */
inline std::string CompanyLine(const std::vector<std::string> &lines, size_t from, int c)
{
	const std::string head = "company " + std::to_string(c) + ":";
	for (size_t i = from; i < lines.size(); i++)
		if (lines[i].rfind(head, 0) == 0) return lines[i];
	return "";
}

/** The first line at or after `from` that starts with the text; lines.size() when there is none. */
inline size_t FindLine(const std::vector<std::string> &lines, const std::string &start, size_t from = 0)
{
	for (size_t i = from; i < lines.size(); i++)
		if (lines[i].rfind(start, 0) == 0) return i;
	return lines.size();
}

} // namespace company_script

#endif /* TESTS_E2E_COMPANY_SCRIPT_H */

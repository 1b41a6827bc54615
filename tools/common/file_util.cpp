/** @file file_util.cpp Small file helpers shared by the data generators. */
#include "file_util.h"

#include <fstream>
#include <sstream>

// Moves whole files to and from binary strings; the writer first loads the target through the
// reader, so a missing or unreadable target counts as changed, and equal contents return true
// without opening it for writing.
bool ReadWholeFile(const std::string &path, std::string &data)
{
	std::ifstream in(path, std::ios::binary);
	if (!in) return false;
	std::stringstream ss;
	ss << in.rdbuf();
	data = ss.str();
	return !in.bad();
}

bool WriteIfChanged(const std::string &path, const std::string &data)
{
	std::string old;
	if (ReadWholeFile(path, old) && old == data) return true;
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(data.data(), std::streamsize(data.size()));
	return bool(out);
}

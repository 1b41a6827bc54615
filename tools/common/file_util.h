/** @file file_util.h Small file helpers shared by the data generators. */
#ifndef TOOLS_FILE_UTIL_H
#define TOOLS_FILE_UTIL_H

#include <string>

/** Reads a whole file; false when it cannot be read. */
bool ReadWholeFile(const std::string &path, std::string &data);
/** Writes a file only when its contents differ, so that unchanged outputs keep their time stamps. */
bool WriteIfChanged(const std::string &path, const std::string &data);

#endif /* TOOLS_FILE_UTIL_H */

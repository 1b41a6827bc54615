/** @file bsx_test_reader.h A plain reader of graphics files for the tool tests: records, decoded pixels. */
#ifndef TESTS_TOOLS_BSX_TEST_READER_H
#define TESTS_TOOLS_BSX_TEST_READER_H

#include <cstdint>
#include <string>
#include <vector>

struct TestRecord {
	uint8_t info;
	uint16_t width = 0;
	uint8_t height = 0;
	int16_t x_offs = 0, y_offs = 0;
	std::string raw;             ///< pseudo sprite data
	std::vector<uint8_t> pixels; ///< decoded pixel data of a real sprite
};

/** Decodes a compressed stream of exactly @p length output bytes; false when it is malformed. */
bool DecodeSpriteStream(const std::string &in, size_t &pos, size_t length, std::vector<uint8_t> &out);
/** Reads all records of a file; false (with a reason) when it is malformed or lacks the end record. */
bool ReadTestRecords(const std::string &file, std::vector<TestRecord> &records, std::string &error);

#endif /* TESTS_TOOLS_BSX_TEST_READER_H */

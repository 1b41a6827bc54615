/** @file old_writer.h Builds files of the base game's old format from field values, for the loader's tests and fuzz seeds. */
#ifndef TESTS_SAVELOAD_OLD_WRITER_H
#define TESTS_SAVELOAD_OLD_WRITER_H

#include "core/stdafx.h"

#include <string>
#include <vector>

namespace old_test {

/** The decoded image of an old file: every table at its place, all zero but the tile owners (none). */
struct OldImage {
	explicit OldImage(uint multiplier = 1);

	std::vector<uint8> data;
	uint multiplier;

	void U8(size_t off, uint8 v) { data.at(off) = v; }
	void U16(size_t off, uint16 v);
	void U32(size_t off, uint32 v);

	/** How far the tables after the vehicles move. */
	size_t Bump() const { return (size_t)(multiplier - 1) * 108800; }
	static size_t Town(uint n) { return 612 + 94 * (size_t)n; }
	static uint32 TownRef(uint n) { return 612 + 94 * n; }
	static size_t Order(uint n) { return 7192 + 2 * (size_t)n; }
	static uint32 OrderRef(uint n) { return 7192 + 2 * n; }
	static size_t Depot(uint n) { return 17708 + 6 * (size_t)n; }
	static size_t PaymentRate(uint n) { return 19546 + 8 * (size_t)n; }
	static size_t M1(uint t) { return 19642 + (size_t)t; }
	static size_t M2(uint t) { return 19642 + 65536 + (size_t)t; }
	static size_t Pair(uint t) { return 19642 + 131072 + 2 * (size_t)t; }
	static size_t Station(uint n) { return 298170 + 142 * (size_t)n; }
	static size_t Industry(uint n) { return 333670 + 54 * (size_t)n; }
	static size_t Company(uint n) { return 338530 + 946 * (size_t)n; }
	static size_t Vehicle(uint n) { return 346098 + 128 * (size_t)n; }
	size_t Sign(uint n) const { return 479090 + Bump() + 14 * (size_t)n; }
	size_t Engine(uint n) const { return 479650 + Bump() + 28 * (size_t)n; }
	size_t TypeHeight(uint t) const { return 487801 + Bump() + (size_t)t; }
	size_t M5(uint t) const { return 487801 + Bump() + 65536 + (size_t)t; }
	size_t Global(size_t off) const { return off + (off >= 454898 ? Bump() : 0); }

	/** A used road vehicle record: type, engine, owner and no next part. */
	void RoadVehicle(uint n, uint16 engine, uint8 owner);
};

/** The run-length code of the body: repeats of three or more as runs, the rest as literal runs. */
std::vector<uint8> EncodeRunLength(const std::vector<uint8> &decoded);

/** A whole file: the 48 title bytes, byte 48, then the coded body. */
std::string OldFile(const std::string &title, const std::vector<uint8> &body);
inline std::string OldFile(const std::string &title, const OldImage &image)
{
	return OldFile(title, EncodeRunLength(image.data));
}

} // namespace old_test

#endif /* TESTS_SAVELOAD_OLD_WRITER_H */

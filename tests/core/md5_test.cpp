/*
 * Runs the MD5 routines over known messages and checks that the digest does not depend on how the
 * input is cut up.
 */
#include <gtest/gtest.h>

#include "core/md5.h"
#include "strings/string_utils.h"

#include <cstring>
#include <string>

namespace {

std::string Digest(const std::string &msg, size_t piece)
{
	Md5State st;
	Md5Reset(&st);
	// piece must not be 0, or the loop would never advance. The last piece is shortened to what is
	// left, and an empty message adds no data.
	for (size_t i = 0; i < msg.size(); i += piece) Md5AddData(&st, msg.data() + i, std::min(piece, msg.size() - i));
	uint8 d[16];
	Md5GetDigest(&st, d);
	// 16 bytes give 32 digits plus the terminator.
	char hex[33];
	DigestToHex(hex, hex + 32, d);
	return hex;
}

} // namespace

TEST(Md5, Rfc1321Suite)
{
	struct Case {
		const char *msg;
		const char *digest;
	} cases[] = {
		{"", "D41D8CD98F00B204E9800998ECF8427E"},
		{"a", "0CC175B9C0F1B6A831C399E269772661"},
		{"abc", "900150983CD24FB0D6963F7D28E17F72"},
		{"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
		{"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
		{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
		{"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57EDF4A22BE3C955AC49DA2E2107B67A"},
	};
	/* Fed whole and in awkward pieces, which crosses the 64-byte block buffer at every offset. */
	for (const Case &c : cases) {
		// 1000 exceeds the longest message, 80 bytes, so it feeds each one whole.
		for (size_t piece : {1000, 1, 7, 63, 64}) EXPECT_EQ(Digest(c.msg, piece), c.digest) << c.msg << " in pieces of " << piece;
	}
}

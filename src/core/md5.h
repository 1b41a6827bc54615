/** @file md5.h MD5 message digest (RFC 1321), used to recognise data files. */
#ifndef CORE_MD5_H
#define CORE_MD5_H

#include "core/stdafx.h"

struct Md5State {
	uint64 count;      ///< Bits digested so far.
	uint32 abcd[4];    ///< Chaining words.
	uint8 buf[64];     ///< Bytes waiting for a full block.
};

void Md5Reset(Md5State *state);
void Md5AddData(Md5State *state, const void *data, size_t length);
/** Completes the digest; the state must be reset before it is used again. */
void Md5GetDigest(Md5State *state, uint8 digest[16]);

#endif /* CORE_MD5_H */

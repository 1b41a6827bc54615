/** @file sl_harness.h Runs the savegame engine on chunk sets of a test's own, in memory. */
#ifndef TESTS_SAVELOAD_SL_HARNESS_H
#define TESTS_SAVELOAD_SL_HARNESS_H

#include "core/saveload/saveload_internal.h"

#include <string>
#include <vector>

namespace sl_test {

using Bytes = std::vector<byte>;

/** Saves the chunk tables (ended by null) as savegame version 41; the chunk stream, terminator included. */
Bytes SaveChunks(const SlChunkDesc *const *lists);

/**
 * Loads a chunk stream with the given tables as savegame @p version.@p minor.
 * @return "" on success, else the engine's error message.
 */
std::string LoadChunks(const Bytes &stream, const SlChunkDesc *const *lists, uint16 version = SL_CURRENT_VERSION, uint8 minor = 0);

/** Runs @p proc as the whole body of a plain chunk "TEST" and returns the chunk stream. */
Bytes SavePlain(ChunkSaveLoadProc *proc);

/** The bytes of @p b from @p from on, @p n of them. */
Bytes Slice(const Bytes &b, size_t from, size_t n);

/** A big-endian chunk id followed by the given bytes, as a stream of one chunk and the terminator. */
Bytes OneChunk(const char (&id)[5], const Bytes &body);

} // namespace sl_test

#endif /* TESTS_SAVELOAD_SL_HARNESS_H */

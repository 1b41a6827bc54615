/** @file bsx_fixture.h Small graphics files written by the tests. */
#ifndef TESTS_GFX_BSX_FIXTURE_H
#define TESTS_GFX_BSX_FIXTURE_H

#include "core/fileio.h"
#include "core/game_main.h"
#include "gfx/spritecache.h"
#include "support/game_layout.h"

#include <cstring>
#include <string>
#include <vector>

namespace bsx_fixture {

using Bytes = std::vector<uint8>;

inline void Put16(Bytes &b, uint v)
{
	b.push_back((uint8)v);
	b.push_back((uint8)(v >> 8));
}

/** Literal codes for @p pixels. */
inline Bytes Literals(const Bytes &pixels)
{
	Bytes out;
	for (size_t i = 0; i < pixels.size();) {
		size_t n = std::min<size_t>(127, pixels.size() - i);
		out.push_back((uint8)n);
		out.insert(out.end(), pixels.begin() + i, pixels.begin() + i + n);
		i += n;
	}
	return out;
}

/** A real sprite record. With info bit 1 the size counts the compressed bytes, otherwise the decoded ones. */
inline Bytes RealRecord(uint8 info, uint8 h, uint16 w, int16 xo, int16 yo, const Bytes &codes, size_t decoded_len = 0)
{
	Bytes r;
	size_t size = 8 + ((info & 2) ? codes.size() : decoded_len);
	Put16(r, (uint)size);
	r.push_back(info);
	r.push_back(h);
	Put16(r, w);
	Put16(r, (uint16)xo);
	Put16(r, (uint16)yo);
	r.insert(r.end(), codes.begin(), codes.end());
	return r;
}

/** A plain w x h sprite filled with @p value, with literal codes. */
inline Bytes PlainRecord(uint8 h, uint16 w, uint8 value, int16 xo = 0, int16 yo = 0)
{
	return RealRecord(2, h, w, xo, yo, Literals(Bytes((size_t)w * h, value)));
}

inline Bytes PseudoRecord(const Bytes &data)
{
	Bytes r;
	Put16(r, (uint)data.size());
	r.push_back(0xFF);
	r.insert(r.end(), data.begin(), data.end());
	return r;
}

inline std::string ToString(const Bytes &b)
{
	return std::string(b.begin(), b.end());
}

/** A temporary data directory that the data-file reader looks in while the object lives. */
class ScopedDataDir {
  public:
	explicit ScopedDataDir(const char *prefix) : tmp(prefix), path(tmp.Path() + "/"), saved(_directories.data_dir)
	{
		_directories.data_dir = path.data();
	}
	~ScopedDataDir()
	{
		/* No sprite may keep pointing into the files closed here. */
		InitSpriteHeap();
		memset(_sprite_location, 0, sizeof(_sprite_location));
		FioCloseSlots();
		_directories.data_dir = saved;
	}
	ScopedDataDir(const ScopedDataDir &) = delete;
	ScopedDataDir &operator=(const ScopedDataDir &) = delete;

	corvane_test::TempDir tmp;

  private:
	std::string path;
	char *saved;
};

} // namespace bsx_fixture

#endif /* TESTS_GFX_BSX_FIXTURE_H */

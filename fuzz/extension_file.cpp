/**
 * @file extension_file.cpp Fuzz target: an extension file as a configured file through the file details and every
 * loading stage. The first byte gives the number of parameters (at most 8), four bytes each follow, then the file.
 * Every group the file defined is resolved, and every sprite registered must lie inside the file.
 */
#include "core/fileio.h"
#include "core/game_main.h"
#include "gfx/spritecache.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_config.h"
#include "newbsx/newbsx_loader.h"
#include "newbsx/newbsx_spritegroup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

static uint32 _fuzz_bits;

static uint32 FuzzVariable(const SpriteGroupResolver *, uint8 variable, uint8 parameter, bool *available)
{
	if (variable == 0x7F) {
		*available = false;
		return 0;
	}
	return _fuzz_bits * 2654435761u + variable * 40503u + parameter;
}

static const SpriteGroup *FuzzResolveReal(const SpriteGroupResolver *, const SpriteGroup *group)
{
	const RealSpriteGroup &r = group->g.real;
	if (r.num_loaded > 0) return r.loaded[_fuzz_bits % r.num_loaded];
	return r.num_loading > 0 ? r.loading[_fuzz_bits % r.num_loading] : nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	static std::string dir = [] {
		std::string tmpl = std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/corvane-fuzz-bsx-XXXXXX";
		std::string d = mkdtemp(tmpl.data());
		return d + "/";
	}();
	_directories.data_dir = dir.data();
	if (size == 0) return 0;

	BSXConfigEntry entry{};
	entry.filename = strdup("f.bsx");
	size_t pos = 1;
	entry.num_params = data[0] % 9;
	for (uint i = 0; i < entry.num_params; i++, pos += 4) {
		if (pos + 4 > size) return free(entry.filename), 0;
		entry.param[i] = (uint32)data[pos] | (uint32)data[pos + 1] << 8 | (uint32)data[pos + 2] << 16 | (uint32)data[pos + 3] << 24;
	}
	const size_t file_size = size - pos;
	FILE *f = fopen((dir + "f.bsx").c_str(), "wb");
	if (f == nullptr) return free(entry.filename), 0;
	fwrite(data + pos, 1, file_size, f);
	fclose(f);

	ReadBSXFileDetails(&entry, false);
	BSXConfigEntry as_static = entry;
	as_static.filename = strdup("f.bsx");
	as_static.name = nullptr;
	as_static.info = nullptr;
	as_static.flags = 0;
	ReadBSXFileDetails(&as_static, true);

	InitSpriteHeap();
	entry.flags &= (uint8)~(BSX_CFG_NOT_FOUND | BSX_CFG_DAMAGED);
	_bsx_game_list = &entry;
	const uint slot = 10;
	LoadAllBSXFiles(9000, slot);
	_bsx_game_list = nullptr;

	for (uint id = 0; id < MAX_SPRITES; id++) {
		uint32 loc = _sprite_location[id];
		if ((loc >> 24) == slot && (loc & 0xFFFFFF) >= file_size) abort();
	}
	for (uint i = 0; i < GetSpriteGroupCount(); i++) {
		for (uint32 bits : {0u, 1u, 0x5A5A5A5Au, 0xFFFFFFFFu}) {
			_fuzz_bits = bits;
			SpriteGroupResolver r{};
			r.trigger = (uint8)(bits & 0x7F);
			r.GetRandomBits = [](const SpriteGroupResolver *) { return _fuzz_bits; };
			r.GetTriggers = [](const SpriteGroupResolver *) { return _fuzz_bits >> 8 & 0xFF; };
			r.SetTriggers = [](const SpriteGroupResolver *, uint32) {};
			r.GetVariable = FuzzVariable;
			r.ResolveReal = FuzzResolveReal;
			const SpriteGroup *g = ResolveSpriteGroup(GetSpriteGroupByIndex(i), &r);
			if (g != nullptr && g->kind != SG_KIND_CALLBACK && g->kind != SG_KIND_RESULT) abort();
		}
	}

	FioCloseSlots();
	std::free(entry.filename);
	std::free(entry.name);
	std::free(entry.info);
	std::free(as_static.filename);
	std::free(as_static.name);
	std::free(as_static.info);
	return 0;
}

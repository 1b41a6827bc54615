/** @file newbsx_config.cpp The configured lists of graphics-extension files. */
#include "newbsx/newbsx_config.h"

#include "core/md5.h"
#include "newbsx/newbsx_loader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

BSXConfigEntry *_bsx_newgame_list;
BSXConfigEntry *_bsx_static_list;
BSXConfigEntry *_bsx_game_list;

bool ReadBSXFileDetails(BSXConfigEntry *config, bool is_static)
{
	std::vector<uint8> bytes;
	if (!ReadBSXFileBytes(config->filename, &bytes)) {
		config->flags |= BSX_FLAG_NOT_FOUND;
		return false;
	}
	if (!IsBSXFileIntact(bytes)) {
		config->flags |= BSX_CFG_DAMAGED;
		return false;
	}
	_bsx_current_file = nullptr;
	LoadBSXFileInStage(config, bytes, 62, BSX_STAGE_FILESCAN);
	/* 0 is no file and 0xFFFFFFFF every file. */
	if (config->bsxid == 0 || config->bsxid == 0xFFFFFFFF) return false;
	if (is_static) {
		LoadBSXFileInStage(config, bytes, 62, BSX_STAGE_SAFETYSCAN);
		if (config->flags & BSX_CFG_UNSAFE) return false;
	}
	_bsx_current_config = nullptr;
	Md5State md5;
	Md5Reset(&md5);
	Md5AddData(&md5, bytes.data(), bytes.size());
	Md5GetDigest(&md5, config->md5sum);
	return true;
}

char *FormatBSXParameterText(char *buf, const BSXConfigEntry *config, const char *last)
{
	*buf = '\0';
	for (uint i = 0; i < config->num_params && buf < last; i++) {
		int n = snprintf(buf, (size_t)(last - buf + 1), i == 0 ? "%d" : " %d", (int)config->param[i]);
		if (n < 0) break;
		buf += std::min<ptrdiff_t>(n, last - buf);
	}
	return buf;
}

void FreeBSXConfigEntry(BSXConfigEntry **config)
{
	BSXConfigEntry *c = *config;
	if (!(c->flags & BSX_FLAG_TEXTS_NOT_OWNED)) {
		free(c->filename);
		free(c->name);
		free(c->info);
	}
	free(c);
	*config = nullptr;
}

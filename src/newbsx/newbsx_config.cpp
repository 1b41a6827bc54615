/** @file newbsx_config.cpp The configured lists of graphics-extension files. */
#include "newbsx/newbsx_config.h"

#include "core/md5.h"
#include "newbsx/newbsx_loader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>

BSXConfigEntry *_bsx_newgame_list;
BSXConfigEntry *_bsx_static_list;
BSXConfigEntry *_bsx_game_list;

BSXConfigEntry *FindBSXConfigById(uint32 bsxid)
{
	for (BSXConfigEntry *c = _bsx_game_list; c != nullptr; c = c->next)
		if (c->bsxid == bsxid) return c;
	return nullptr;
}

bool ReadBSXFileDetails(BSXConfigEntry *config, bool is_static)
{
	std::vector<uint8> bytes;
	if (!ReadBSXFileBytes(config->filename, &bytes)) {
		config->flags |= BSX_CFG_NOT_FOUND;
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
	if (!(c->flags & BSX_CFG_TEXTS_NOT_OWNED)) {
		free(c->filename);
		free(c->name);
		free(c->info);
	}
	free(c);
	*config = nullptr;
}

/** A copy of an entry with texts of its own, not linked. */
static BSXConfigEntry *CopyBSXConfigEntry(const BSXConfigEntry *src)
{
	BSXConfigEntry *c = static_cast<BSXConfigEntry *>(malloc(sizeof(BSXConfigEntry)));
	if (c == nullptr) error("Out of memory");
	*c = *src;
	c->filename = src->filename != nullptr ? strdup(src->filename) : nullptr;
	c->name = src->name != nullptr ? strdup(src->name) : nullptr;
	c->info = src->info != nullptr ? strdup(src->info) : nullptr;
	c->flags &= (uint8)~BSX_CFG_TEXTS_NOT_OWNED;
	c->next = nullptr;
	return c;
}

void DropBSXConfigList(BSXConfigEntry **list)
{
	while (*list != nullptr) {
		BSXConfigEntry *next = (*list)->next;
		FreeBSXConfigEntry(list);
		*list = next;
	}
}

BSXConfigEntry **CloneBSXConfigList(BSXConfigEntry **dst, const BSXConfigEntry *src)
{
	DropBSXConfigList(dst);
	for (; src != nullptr; src = src->next) {
		*dst = CopyBSXConfigEntry(src);
		dst = &(*dst)->next;
	}
	return dst;
}

void RemoveDuplicateBSXConfigs(BSXConfigEntry *list)
{
	for (BSXConfigEntry *c = list; c != nullptr; c = c->next) {
		for (BSXConfigEntry **l = &c->next; *l != nullptr;) {
			if ((*l)->bsxid == c->bsxid) {
				BSXConfigEntry *next = (*l)->next;
				FreeBSXConfigEntry(l);
				*l = next;
			} else {
				l = &(*l)->next;
			}
		}
	}
}

void AppendStaticBSXConfigs(BSXConfigEntry **list)
{
	BSXConfigEntry **tail = list;
	while (*tail != nullptr)
		tail = &(*tail)->next;
	CloneBSXConfigList(tail, _bsx_static_list);
	RemoveDuplicateBSXConfigs(*list);
}

void ResetBSXConfigList(bool use_newgame_list)
{
	DropBSXConfigList(&_bsx_game_list);
	if (use_newgame_list) CloneBSXConfigList(&_bsx_game_list, _bsx_newgame_list);
	AppendStaticBSXConfigs(&_bsx_game_list);
}

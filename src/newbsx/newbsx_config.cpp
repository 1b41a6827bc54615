/** @file newbsx_config.cpp The configured lists of graphics-extension files. */
#include "newbsx/newbsx_config.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

BSXConfigEntry *_bsx_newgame_list;
BSXConfigEntry *_bsx_static_list;
BSXConfigEntry *_bsx_game_list;

// Stand-in: the extension loader will look for the file, read its identifier, check static safety and take its digest.
bool ReadBSXFileDetails(BSXConfigEntry *, bool)
{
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

/** @file newbsx_config.cpp The configured lists of graphics-extension files. */
#include "newbsx/newbsx_config.h"

#include "core/game_main.h"
#include "core/md5.h"
#include "core/saveload/saveload.h"
#include "newbsx/newbsx.h"
#include "newbsx/newbsx_loader.h"
#include "strings/string_utils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

// Keeps the linked lists of configured extension files and matches them with the files found on
// disk. A scan of the data directory fills a list sorted by title. The game's list is built from a
// copy of the new-game list, or from a savegame, with the static files appended, and is then
// checked against the scanned files by ID and digest. Entries own their three texts and a list
// owns its entries, so lists are copied entry by entry and never share nodes. Where two entries
// bear the same ID, the earlier one wins, which makes the order of appending matter.
BSXConfigEntry *_bsx_newgame_list;
BSXConfigEntry *_bsx_static_list;
BSXConfigEntry *_bsx_game_list;

BSXConfigEntry *FindBSXConfigById(uint32 bsxid)
{
	for (BSXConfigEntry *c = _bsx_game_list; c != nullptr; c = c->next)
		if (c->bsxid == bsxid) return c;
	return nullptr;
}

// Reads the file once and hands the same bytes to the integrity check, the loader stages and the
// digest. The ID is tested after the file-scan stage, so a zeroed entry to which that stage gives
// no ID is refused. The digest is written only on success; after a false return md5sum holds what
// it held before.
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

// Here last is the final byte that may be written, not one past it. Parameters are printed as
// signed numbers, so 5 and 0xFFFFFFFF give "5 -1".
char *FormatBSXParameterText(char *buf, const BSXConfigEntry *config, const char *last)
{
	*buf = '\0';
	for (uint i = 0; i < config->num_params && buf < last; i++) {
		int n = snprintf(buf, (size_t)(last - buf + 1), i == 0 ? "%d" : " %d", (int)config->param[i]);
		if (n < 0) break;
		// snprintf answers the length it wanted, not what fitted. With last three bytes ahead,
		// 12345 answers 5 but leaves "123"; the minimum moves buf by 3 onto last, which ends the
		// loop.
		buf += std::min<ptrdiff_t>(n, last - buf);
	}
	return buf;
}

// The entry's successor is not followed or freed. A caller that unlinks from a list must read next
// beforehand, as the link is null afterwards.
void FreeBSXConfigEntry(BSXConfigEntry **config)
{
	BSXConfigEntry *c = *config;
	free(c->filename);
	free(c->name);
	free(c->info);
	free(c);
	*config = nullptr;
}

/** A copy of an entry with texts of its own, not linked. */
static BSXConfigEntry *CopyBSXConfigEntry(const BSXConfigEntry *src)
{
	BSXConfigEntry *c = static_cast<BSXConfigEntry *>(malloc(sizeof(BSXConfigEntry)));
	if (c == nullptr) error("Out of memory");
	*c = *src;
	// The structure copy left both entries pointing to the same texts. Each needs its own, or
	// freeing one entry would leave the other with dead pointers.
	c->filename = src->filename != nullptr ? strdup(src->filename) : nullptr;
	c->name = src->name != nullptr ? strdup(src->name) : nullptr;
	c->info = src->info != nullptr ? strdup(src->info) : nullptr;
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

// The old list at dst is freed before src is read, so src must not be part of it. When dst is the
// null link at a list's end, nothing is freed and the copies are appended.
BSXConfigEntry **CloneBSXConfigList(BSXConfigEntry **dst, const BSXConfigEntry *src)
{
	DropBSXConfigList(dst);
	for (; src != nullptr; src = src->next) {
		*dst = CopyBSXConfigEntry(src);
		dst = &(*dst)->next;
	}
	return dst;
}

// Compares each entry with all behind it, so the IDs 7 3 7 9 3 become 7 3 9. After a removal the
// link stays where it is, because it now holds an entry not yet compared.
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

// The static copies go to the end, so an entry already in the list with the same ID stays, with
// its own parameters and flags, and the static copy is dropped.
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

/* ==== The scanned files ==== */

BSXConfigEntry *_bsx_scanned_files;

/** Directories on the scan path, by device and inode: a link back to one of them is not entered again. */
static std::vector<std::pair<dev_t, ino_t>> _bsx_scan_path;

/** Inserts the entry before the first one whose title is equal or greater, without regard to case. */
static void InsertScannedBSXFile(BSXConfigEntry *c)
{
	// A file without a title is sorted as an empty text and so comes before the titled ones.
	const char *title = c->name != nullptr ? c->name : "";
	BSXConfigEntry **l = &_bsx_scanned_files;
	while (*l != nullptr && strcasecmp((*l)->name != nullptr ? (*l)->name : "", title) < 0)
		l = &(*l)->next;
	c->next = *l;
	*l = c;
}

// Only the part from the last dot counts, in either case: "a.BSX" passes, "a.bsx.bak" does not.
static bool HasBSXExtension(const char *name)
{
	const char *dot = strrchr(name, '.');
	return dot != nullptr && strcasecmp(dot, ".bsx") == 0;
}

// Works depth first and adds to the scanned list without clearing it; the count includes the
// subdirectories. Only the directories between the start and the present one are compared with a
// new one, so a link upwards ends the descent, while a directory linked from two separate branches
// is read in both.
uint ScanBSXDirectory(const char *path)
{
	const char *data_dir = _directories.data_dir != nullptr ? _directories.data_dir : "";
	const size_t data_len = strlen(data_dir);
	DIR *dir = opendir(path);
	if (dir == nullptr) return 0;
	struct stat here;
	if (stat(path, &here) != 0) {
		closedir(dir);
		return 0;
	}
	for (const auto &d : _bsx_scan_path) {
		if (d.first == here.st_dev && d.second == here.st_ino) {
			closedir(dir);
			return 0;
		}
	}
	_bsx_scan_path.emplace_back(here.st_dev, here.st_ino);

	uint count = 0;
	const size_t path_len = strlen(path);
	const bool has_sep = path_len > 0 && path[path_len - 1] == '/';
	for (struct dirent *de; (de = readdir(dir)) != nullptr;) {
		if (de->d_name[0] == '.') continue; // hidden, and the directory itself and its parent
		std::string full = std::string(path) + (has_sep ? "" : "/") + de->d_name;
		/* A longer path would be cut into the name of another file. */
		if (full.size() > MAX_PATH_LEN) continue;
		struct stat st;
		// stat follows links, so a linked file or directory is treated as what it points to.
		if (stat(full.c_str(), &st) != 0) continue;
		if (S_ISDIR(st.st_mode)) {
			count += ScanBSXDirectory(full.c_str());
			continue;
		}
		if (!S_ISREG(st.st_mode) || !HasBSXExtension(de->d_name)) continue;
		// The entry stores the path without the data directory: "/g/data/sub/a.bsx" below
		// "/g/data/" becomes "sub/a.bsx". A path that does not start with that text cannot be
		// shortened so and is left out.
		if (full.size() <= data_len || strncmp(full.c_str(), data_dir, data_len) != 0) continue;

		BSXConfigEntry *c = static_cast<BSXConfigEntry *>(calloc(1, sizeof(BSXConfigEntry)));
		if (c == nullptr) error("Out of memory");
		c->filename = strdup(full.c_str() + data_len);
		if (c->filename == nullptr) error("Out of memory");
		if (!ReadBSXFileDetails(c, false)) {
			FreeBSXConfigEntry(&c);
			continue;
		}
		InsertScannedBSXFile(c);
		count++;
	}
	closedir(dir);
	// Taken off again so that the caller's next subdirectory is compared with its own parents
	// only.
	_bsx_scan_path.pop_back();
	return count;
}

// Frees the scanned entries first, so pointers kept into the old list are dead afterwards, even
// when no data directory is set and nothing is scanned.
uint RescanBSXFiles()
{
	DropBSXConfigList(&_bsx_scanned_files);
	const char *data_dir = _directories.data_dir != nullptr ? _directories.data_dir : "";
	if (data_dir[0] == '\0') return 0;
	return ScanBSXDirectory(data_dir);
}

// With a null digest the first match in title order is taken, whichever variant of the file that
// is.
BSXConfigEntry *FindScannedBSXFile(uint32 bsxid, const uint8 *md5sum)
{
	for (BSXConfigEntry *c = _bsx_scanned_files; c != nullptr; c = c->next) {
		if (c->bsxid != bsxid) continue;
		if (md5sum == nullptr || memcmp(md5sum, c->md5sum, sizeof(c->md5sum)) == 0) return c;
	}
	return nullptr;
}

/** The entry takes the scanned file's name and digest, and its texts where it has none. */
static void TakeScannedBSXFile(BSXConfigEntry *c, const BSXConfigEntry *found)
{
	// The scanned file may bear another name than the one stored. found must be a different entry,
	// because its name is read after this one is freed.
	free(c->filename);
	c->filename = strdup(found->filename);
	memcpy(c->md5sum, found->md5sum, sizeof(c->md5sum));
	if (c->name == nullptr && found->name != nullptr) c->name = strdup(found->name);
	if (c->info == nullptr && found->info != nullptr) c->info = strdup(found->info);
}

int CheckBSXConfigListOfGame()
{
	int res = BSX_LIST_ALL_FOUND;
	for (BSXConfigEntry *c = _bsx_game_list; c != nullptr; c = c->next) {
		const BSXConfigEntry *found = FindScannedBSXFile(c->bsxid, c->md5sum);
		if (found == nullptr) {
			found = FindScannedBSXFile(c->bsxid, nullptr);
			if (found != nullptr) {
				c->flags |= BSX_CFG_COMPATIBLE;
				if (res != BSX_LIST_MISSING) res = BSX_LIST_COMPATIBLE;
			}
		}
		if (found != nullptr) {
			TakeScannedBSXFile(c, found);
		} else {
			c->flags |= BSX_CFG_NOT_FOUND;
			res = BSX_LIST_MISSING;
		}
	}
	return res;
}

int ParseIntListText(const char *text, uint32 *items, int max)
{
	int n = 0;
	const char *p = text;
	for (;;) {
		char *end;
		errno = 0;
		// Base 0 lets the prefix choose the number base, and blanks before a number are skipped,
		// so "0x10, -1" gives 16 and 0xFFFFFFFF. "5," fails, as no number follows the comma.
		// Numbers read before an error remain in items.
		long long v = strtoll(p, &end, 0);
		if (end == p) return -1; // a separator or the start without a number
		if (n == max) return -1;
		items[n++] = (uint32)v;
		p = end;
		if (*p == '\0') return n;
		if (*p != ',' && *p != ' ') return -1;
		p++;
	}
}

/* ==== The game's list in savegames ==== */

/** An entry as a savegame holds it. */
struct SavedBSXEntry {
	char filename[64];
	uint32 bsxid;
	uint8 md5sum[16];
	uint32 param[128];
	uint8 num_params;
};

// The order and lengths here are the format in the savegame. The lengths repeat those of
// SavedBSXEntry and must change together with them.
static const SlFieldDesc _bsx_entry_desc[] = {
    SLE_STR(SavedBSXEntry, filename, SLE_STRINGBUF, 64), SLE_VAR(SavedBSXEntry, bsxid, SLE_UINT32),
    SLE_ARR(SavedBSXEntry, md5sum, SLE_UINT8, 16),       SLE_ARR(SavedBSXEntry, param, SLE_UINT32, 128),
    SLE_VAR(SavedBSXEntry, num_params, SLE_UINT8),       SLE_END(),
};

static void SaveNBSXChunk()
{
	uint index = 0;
	for (const BSXConfigEntry *c = _bsx_game_list; c != nullptr; c = c->next) {
		// Static files are not part of the game: loading appends those of the static list then in
		// force. The index counts saved entries only, so it has no gaps.
		if (c->flags & BSX_CFG_STATIC) continue;
		SavedBSXEntry s{};
		krv_strlcpy(s.filename, c->filename != nullptr ? c->filename : "", sizeof(s.filename));
		s.bsxid = c->bsxid;
		memcpy(s.md5sum, c->md5sum, sizeof(s.md5sum));
		memcpy(s.param, c->param, sizeof(s.param));
		s.num_params = c->num_params;
		SlStartElement(index++);
		SlSetLength(SlCalcObjLength(&s, _bsx_entry_desc));
		SlObjectFields(&s, _bsx_entry_desc);
	}
}

/** The list being read: a load that fails half-way leaves it here, and the next load frees it. */
static BSXConfigEntry *_bsx_loading_list;

static void LoadNBSXChunk()
{
	DropBSXConfigList(&_bsx_loading_list);
	BSXConfigEntry *&list = _bsx_loading_list;
	BSXConfigEntry **last = &list;
	while (SlIterateArray() != -1) {
		SavedBSXEntry s{};
		SlObjectFields(&s, _bsx_entry_desc);
		// The count is a byte and could say 200, but there are only 128 parameters; later loops
		// over num_params would run past the array.
		if (s.num_params > lengthof(s.param)) {
			SlError("NewBSX: failed loading savegame: too many parameters");
		}
		BSXConfigEntry *c = static_cast<BSXConfigEntry *>(calloc(1, sizeof(BSXConfigEntry)));
		if (c == nullptr) error("Out of memory");
		c->filename = strdup(s.filename);
		if (c->filename == nullptr) error("Out of memory");
		c->bsxid = s.bsxid;
		memcpy(c->md5sum, s.md5sum, sizeof(c->md5sum));
		memcpy(c->param, s.param, sizeof(c->param));
		c->num_params = s.num_params;
		*last = c;
		last = &c->next;
	}
	AppendStaticBSXConfigs(&list);
	// The old list goes only after the whole chunk has been read, so a load that fails earlier
	// leaves it intact.
	DropBSXConfigList(&_bsx_game_list);
	_bsx_game_list = list;
	// The entries now belong to the game's list. Without this the next load would free them
	// through the loading list.
	list = nullptr;
	AppendStaticBSXConfigs(&_bsx_game_list);
}

extern const SlChunkDesc _bsx_chunk_handlers[] = {
    {SlChunkId("NBSX"), SaveNBSXChunk, LoadNBSXChunk, CHUNK_ARRAY | CHUNK_LAST},
};

/** @file spritecache.cpp Sprite registration, the sprite record decoder and the 2 MB least-recently-used heap. */
#include "gfx/spritecache.h"

#include "core/fileio.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

void *_sprite_ptr[MAX_SPRITES];
uint32 _sprite_location[MAX_SPRITES];
int16 _sprite_age[MAX_SPRITES];
uint32 _sprite_access_counter;
int32 _sprite_compact_counter;
uint8 *_sprite_heap;
uint32 _sprite_heap_generation;

/** Length of each cached pseudo sprite's raw data; 0 for real sprites. */
static uint16 _pseudo_size[MAX_SPRITES];
/** Sprites whose record failed to decode: drawn as the missing sprite without reading the file again. */
static std::bitset<MAX_SPRITES> _sprite_bad;
/** Sprite 0 lies at position 0 of slot 0, which is also what "no data" reads as: only a registration gives it data. */
static bool _sprite_zero_registered;

/** What a sprite draws as when even the missing sprite cannot be had: one transparent pixel. */
alignas(4) static const uint8 _empty_sprite[12] = {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};

/* ---------------------------------------------------------------------------------------------------------------
 * Decoder. One code walker serves decoding, record skipping and the fuzzer; it never reads more input than it was
 * allowed nor writes past the output it was given.
 * ------------------------------------------------------------------------------------------------------------- */

/** Input limited to a number of bytes, from memory or from the current data file. */
template <class Next> struct LimitedSource {
	Next next;
	size_t left;
	size_t used = 0;
	bool Get(uint8 *b)
	{
		if (left == 0) return false;
		*b = next();
		left--;
		used++;
		return true;
	}
};

template <class Next> static LimitedSource<Next> Limited(Next next, size_t len)
{
	return LimitedSource<Next>{next, len};
}

static auto MemSource(const uint8 *p, size_t len)
{
	return Limited([p]() mutable { return *p++; }, len);
}

static auto FioSource(size_t len)
{
	return Limited([]() { return FioGetByte(); }, len);
}

/**
 * Walks the codes producing @p out_len bytes. With @p out null the bytes are only counted (skipping a record), and a
 * back-reference is checked against the bytes produced so far all the same.
 */
template <class Source> static DecodeResult WalkSpriteCodes(Source &src, uint8 *out, size_t out_len)
{
	size_t pos = 0;
	while (pos < out_len) {
		uint8 code;
		if (!src.Get(&code)) return DecodeResult::TRUNCATED;
		if (code < 0x80) {
			if (code > out_len - pos && out != nullptr) return DecodeResult::OVERRUN;
			for (uint i = 0; i < code; i++) {
				uint8 b;
				if (!src.Get(&b)) return DecodeResult::TRUNCATED;
				if (out != nullptr) out[pos] = b;
				pos++;
			}
		} else {
			uint8 lo;
			if (!src.Get(&lo)) return DecodeResult::TRUNCATED;
			size_t n = 32 - (code >> 3);
			size_t back = (size_t)(code & 7) << 8 | lo;
			if (out == nullptr) {
				/* Skipping only accounts for the output, like the writer of the file did. */
				pos += n;
				continue;
			}
			if (back == 0 || back > pos) return DecodeResult::BAD_BACKREF;
			if (n > out_len - pos) return DecodeResult::OVERRUN;
			{
				/* Byte by byte: the source may overlap the bytes being written. */
				for (size_t i = 0; i < n; i++, pos++)
					out[pos] = out[pos - back];
			}
		}
	}
	return DecodeResult::OK;
}

DecodeResult DecompressSpriteData(const uint8 *in, size_t in_len, uint8 *out, size_t out_len, size_t *consumed)
{
	auto src = MemSource(in, in_len);
	DecodeResult r = WalkSpriteCodes(src, out, out_len);
	if (consumed != nullptr) *consumed = src.used;
	return r;
}

bool ValidateSpritePixels(const RawSprite &hdr, const uint8 *pixels, size_t len)
{
	if (hdr.width == 0 || hdr.height == 0) return false;
	if (!(hdr.info & SPRITE_INFO_CHUNKED)) return len >= (size_t)hdr.width * hdr.height;

	/* Chunked: every row offset and every chunk of every row must lie inside the data. */
	if (len < (size_t)hdr.height * 2) return false;
	for (uint row = 0; row < hdr.height; row++) {
		size_t off = pixels[row * 2] | pixels[row * 2 + 1] << 8;
		for (;;) {
			if (off + 2 > len) return false;
			uint8 h = pixels[off];
			off += 2 + (h & 0x7F);
			if (off > len) return false;
			if (h & 0x80) break;
		}
	}
	return true;
}

/** Longest compressed stream accepted for a sprite that only states its decoded length. */
static size_t MaxCompressedLength(size_t out_len)
{
	/* The worst honest encoding is all one-byte literals; anything longer is padding or garbage. */
	return out_len * 2 + 256;
}

/** Header of a sprite record, as read from a file. */
struct RecordHeader {
	uint16 size;
	uint8 info;
	uint8 height;
	uint16 width;
	int16 x_offs, y_offs;
};

/**
 * Reads the header of one record: the size word and the info byte, and for a real sprite its height, width and
 * offsets. False when the input ends first. A size of 0 ends a file's records.
 */
template <class Source> static bool ReadRecordHeader(Source &src, RecordHeader *h)
{
	uint8 b[7];
	if (!src.Get(&b[0]) || !src.Get(&b[1])) return false;
	h->size = (uint16)(b[0] | b[1] << 8);
	/* The end marker is the size word alone. */
	if (h->size == 0) return true;
	if (!src.Get(&h->info)) return false;
	if (h->info == SPRITE_INFO_PSEUDO) return true;
	for (uint i = 0; i < 7; i++) {
		if (!src.Get(&b[i])) return false;
	}
	h->height = b[0];
	h->width = (uint16)(b[1] | b[2] << 8);
	h->x_offs = (int16)(b[3] | b[4] << 8);
	h->y_offs = (int16)(b[5] | b[6] << 8);
	return true;
}

/** Decoded length of a real sprite, or 0 when the record cannot hold one. */
static size_t DecodedLength(const RecordHeader &h)
{
	if (h.size < 8 || h.width == 0 || h.height == 0) return 0;
	return (h.info & SPRITE_INFO_PLAIN_SIZE) ? (size_t)h.width * h.height : (size_t)h.size - 8;
}

/** Compressed input allowed for a real sprite. */
static size_t CompressedLimit(const RecordHeader &h, size_t L)
{
	return (h.info & SPRITE_INFO_PLAIN_SIZE) ? (size_t)h.size - 8 : MaxCompressedLength(L);
}

/** Fills the header of a decoded sprite. */
static void FillRawHeader(RawSprite *s, const RecordHeader &h, SpriteID id)
{
	s->info = h.info;
	/* This glyph is always drawn ten pixels high, whatever the file says. */
	s->height = id == SPR_FORCED_HEIGHT_GLYPH ? 10 : h.height;
	s->width = h.width;
	s->x_offs = h.x_offs;
	s->y_offs = h.y_offs;
}

size_t DecodeSpriteRecord(const uint8 *rec, size_t rec_len, uint8 *out, size_t out_cap)
{
	RecordHeader h{};
	auto header = MemSource(rec, rec_len);
	if (!ReadRecordHeader(header, &h) || h.size == 0) return 0;
	if (h.info == SPRITE_INFO_PSEUDO) {
		if (rec_len - 3 < h.size || out_cap < h.size) return 0;
		memcpy(out, rec + 3, h.size);
		return h.size;
	}
	/* A real record has at least one byte of codes after its header. */
	if (rec_len <= SPRITE_RECORD_HEADER_SIZE) return 0;
	size_t L = DecodedLength(h);
	if (L == 0 || out_cap < L + sizeof(RawSprite)) return 0;
	RawSprite *s = reinterpret_cast<RawSprite *>(out);
	FillRawHeader(s, h, 0);
	auto src = MemSource(rec + SPRITE_RECORD_HEADER_SIZE, std::min(rec_len - SPRITE_RECORD_HEADER_SIZE, CompressedLimit(h, L)));
	if (WalkSpriteCodes(src, s->data(), L) != DecodeResult::OK) return 0;
	if (!ValidateSpritePixels(*s, s->data(), L)) return 0;
	return L + sizeof(RawSprite);
}

/* ---------------------------------------------------------------------------------------------------------------
 * The heap.
 * ------------------------------------------------------------------------------------------------------------- */

static SpriteHeapBlock *FirstBlock()
{
	return reinterpret_cast<SpriteHeapBlock *>(_sprite_heap);
}
static SpriteHeapBlock *NextBlock(SpriteHeapBlock *b)
{
	return reinterpret_cast<SpriteHeapBlock *>(reinterpret_cast<uint8 *>(b) + (b->size & ~3u));
}
static SpriteHeapBlock *BlockOf(void *data)
{
	return reinterpret_cast<SpriteHeapBlock *>(static_cast<uint8 *>(data) - 4);
}
static void *DataOf(SpriteHeapBlock *b)
{
	return reinterpret_cast<uint8 *>(b) + 4;
}

void InitSpriteHeap()
{
	if (_sprite_heap == nullptr) {
		_sprite_heap = static_cast<uint8 *>(malloc(SPRITE_HEAP_SIZE));
		if (_sprite_heap == nullptr) error("Out of sprite memory");
	}
	FirstBlock()->size = (SPRITE_HEAP_SIZE - 4) | 1;
	reinterpret_cast<SpriteHeapBlock *>(_sprite_heap + SPRITE_HEAP_SIZE - 4)->size = 0;
	/* A graphics file dropped since the last load must not leave its sprites behind, pointing into whatever file now
	 * has its slot. */
	memset(_sprite_location, 0, sizeof(_sprite_location));
	memset(_sprite_ptr, 0, sizeof(_sprite_ptr));
	memset(_pseudo_size, 0, sizeof(_pseudo_size));
	_sprite_bad.reset();
	_sprite_zero_registered = false;
	_sprite_compact_counter = 0;
	_sprite_heap_generation++;
}

/** Merges every run of adjacent free blocks into one. */
static void MergeFreeBlocks()
{
	for (SpriteHeapBlock *b = FirstBlock(); b->size != 0; b = NextBlock(b)) {
		if (!(b->size & 1)) continue;
		for (SpriteHeapBlock *n = NextBlock(b); n->size & 1; n = NextBlock(b))
			b->size += n->size & ~3u;
	}
}

/** Frees the cached sprite with the oldest stamp; false when nothing is cached. */
static bool DeleteEntryFromSpriteCache()
{
	int best_age = 65535;
	int best = -1;
	for (uint i = 0; i < MAX_SPRITES; i++) {
		if (_sprite_ptr[i] != nullptr && _sprite_age[i] < best_age) {
			best_age = _sprite_age[i];
			best = (int)i;
		}
	}
	if (best < 0) return false;
	SpriteHeapBlock *s = BlockOf(_sprite_ptr[best]);
	assert(!(s->size & 1));
	s->size |= 1;
	_sprite_ptr[best] = nullptr;
	MergeFreeBlocks();
	return true;
}

/** Reserves a block for @p n bytes of data; null when the heap could never hold it. */
static void *ReserveSpriteBlock(size_t n)
{
	if (n + 4 > SPRITE_HEAP_SIZE - 4) return nullptr;
	uint32 need = (uint32)((n + 4 + 3) & ~(size_t)3);
	for (;;) {
		for (SpriteHeapBlock *b = FirstBlock(); b->size != 0; b = NextBlock(b)) {
			if (!(b->size & 1)) continue;
			uint32 sz = b->size & ~3u;
			if (sz == need) {
				b->size = need;
				return DataOf(b);
			}
			if (sz >= need + 4) {
				b->size = need;
				NextBlock(b)->size = (sz - need) | 1;
				return DataOf(b);
			}
		}
		if (!DeleteEntryFromSpriteCache()) error("Out of sprite memory");
	}
}

/** Gives a block back at once (a record that turned out bad after its block was reserved). */
static void ReleaseSpriteBlock(void *data)
{
	BlockOf(data)->size |= 1;
	MergeFreeBlocks();
}

void CompactSpriteCache()
{
	/* Owners in address order, so each moved block finds its sprite without a scan of every slot. */
	std::vector<std::pair<uint8 *, uint>> owners;
	for (uint i = 0; i < MAX_SPRITES; i++) {
		if (_sprite_ptr[i] != nullptr) owners.emplace_back(static_cast<uint8 *>(_sprite_ptr[i]), i);
	}
	std::sort(owners.begin(), owners.end());
	size_t next_owner = 0;

	for (SpriteHeapBlock *b = FirstBlock(); b->size != 0;) {
		if (!(b->size & 1)) {
			/* A used block stays where it is; its owner is the next one in address order. */
			while (next_owner < owners.size() && owners[next_owner].first < static_cast<uint8 *>(DataOf(b)))
				next_owner++;
			b = NextBlock(b);
			continue;
		}
		SpriteHeapBlock *next = NextBlock(b);
		if (next->size == 0) break;
		assert(!(next->size & 1));
		uint32 free_size = b->size & ~3u;
		uint32 used_size = next->size;

		while (next_owner < owners.size() && owners[next_owner].first < static_cast<uint8 *>(DataOf(next)))
			next_owner++;
		assert(next_owner < owners.size() && owners[next_owner].first == DataOf(next));
		uint id = owners[next_owner].second;
		next_owner++;

		memmove(b, next, used_size);
		_sprite_ptr[id] = DataOf(b);
		SpriteHeapBlock *f = NextBlock(b);
		f->size = free_size | 1;
		for (SpriteHeapBlock *n = NextBlock(f); n->size & 1; n = NextBlock(f))
			f->size += n->size & ~3u;
		b = f;
	}
}

void AgeSpriteCache()
{
	if (_sprite_access_counter > 0x4000) {
		for (uint i = 0; i < MAX_SPRITES; i++) {
			if (_sprite_ptr[i] == nullptr) continue;
			if (_sprite_age[i] >= 0) {
				_sprite_age[i] = -1;
			} else if (_sprite_age[i] != -32768) {
				_sprite_age[i]--;
			}
		}
		_sprite_access_counter = 0;
	}
	if (++_sprite_compact_counter >= 740) {
		CompactSpriteCache();
		_sprite_compact_counter = 0;
	}
}

/* ---------------------------------------------------------------------------------------------------------------
 * Loading and registration.
 * ------------------------------------------------------------------------------------------------------------- */

bool HasSpriteData(SpriteID id)
{
	return id < MAX_SPRITES && (_sprite_location[id] != 0 || (id == 0 && _sprite_zero_registered));
}

/** Reads and decodes the record of @p id into the heap; false when it is bad. */
static bool LoadSpriteRecord(SpriteID id)
{
	/* A file closed since the sprite was registered has nothing left to read. */
	if (!FioSlotIsOpen(_sprite_location[id] >> 24)) return false;
	FioSeekToFile(_sprite_location[id]);
	RecordHeader h{};
	auto header = FioSource(SPRITE_RECORD_HEADER_SIZE);
	if (!ReadRecordHeader(header, &h) || h.size == 0) return false;
	if (h.info == SPRITE_INFO_PSEUDO) {
		uint8 *p = static_cast<uint8 *>(ReserveSpriteBlock(h.size));
		if (p == nullptr) return false;
		for (uint i = 0; i < h.size; i++)
			p[i] = FioGetByte();
		_sprite_ptr[id] = p;
		_pseudo_size[id] = h.size;
		return true;
	}
	size_t L = DecodedLength(h);
	if (L == 0) return false;

	RawSprite *s = static_cast<RawSprite *>(ReserveSpriteBlock(L + sizeof(RawSprite)));
	if (s == nullptr) return false;
	FillRawHeader(s, h, id);
	auto src = FioSource(CompressedLimit(h, L));
	if (WalkSpriteCodes(src, s->data(), L) != DecodeResult::OK || !ValidateSpritePixels(*s, s->data(), L)) {
		ReleaseSpriteBlock(s);
		return false;
	}
	_sprite_ptr[id] = s;
	_pseudo_size[id] = 0;
	return true;
}

/** The sprite whose data answers for @p id, loaded; MAX_SPRITES when there is none at all. */
static SpriteID LoadSprite(SpriteID id)
{
	/* Ids past the table (a sprite word or recolour number of 16383) have no data, like any empty slot. */
	if (id < MAX_SPRITES) {
		_sprite_age[id] = (int16)++_sprite_access_counter;
		if (_sprite_ptr[id] != nullptr) return id;

		if (HasSpriteData(id) && !_sprite_bad[id]) {
			if (LoadSpriteRecord(id)) return id;
			_sprite_bad[id] = true;
		}
	}
	if (id == SPR_MISSING) return MAX_SPRITES;
	if (_sprite_ptr[SPR_MISSING] != nullptr) return SPR_MISSING;
	if (!HasSpriteData(SPR_MISSING) || _sprite_bad[SPR_MISSING]) return MAX_SPRITES;
	if (LoadSpriteRecord(SPR_MISSING)) return SPR_MISSING;
	_sprite_bad[SPR_MISSING] = true;
	return MAX_SPRITES;
}

const void *GetRawSprite(SpriteID id)
{
	SpriteID got = LoadSprite(id);
	return got == MAX_SPRITES ? static_cast<const void *>(_empty_sprite) : _sprite_ptr[got];
}

const RawSprite *GetSprite(SpriteID id)
{
	SpriteID got = LoadSprite(id);
	if (got != MAX_SPRITES && _pseudo_size[got] != 0 && got != SPR_MISSING) got = LoadSprite(SPR_MISSING);
	if (got == MAX_SPRITES || _pseudo_size[got] != 0) return reinterpret_cast<const RawSprite *>(_empty_sprite);
	return static_cast<const RawSprite *>(_sprite_ptr[got]);
}

bool IsSpriteReadyToDraw(SpriteID id)
{
	return id < MAX_SPRITES && _sprite_ptr[id] != nullptr && _pseudo_size[id] == 0;
}

const uint8 *GetRecolourTable(SpriteID id)
{
	SpriteID got = LoadSprite(id);
	if (got == MAX_SPRITES || _pseudo_size[got] < 257) return nullptr;
	return static_cast<const uint8 *>(_sprite_ptr[got]) + 1;
}

void CopySpriteLocation(SpriteID from, SpriteID to)
{
	assert(from < MAX_SPRITES && to < MAX_SPRITES);
	if (to == 0) _sprite_zero_registered = HasSpriteData(from);
	_sprite_location[to] = _sprite_location[from];
	_sprite_ptr[to] = nullptr;
	_sprite_bad[to] = _sprite_bad[from];
}

bool SkipSpriteData()
{
	RecordHeader h{};
	auto header = FioSource(SPRITE_RECORD_HEADER_SIZE);
	if (!ReadRecordHeader(header, &h) || h.size == 0) return false;
	if (h.info == SPRITE_INFO_PSEUDO) {
		FioSkip(h.size);
		return h.size != 1;
	}
	uint16 len = (uint16)(h.size - 8);
	if (len == 0) return true;
	if (h.info & SPRITE_INFO_PLAIN_SIZE) {
		FioSkip(len);
	} else {
		/* Garbage here only shortens or lengthens the walk; decoding checks the record properly later. */
		auto src = FioSource(MaxCompressedLength(len));
		WalkSpriteCodes(src, nullptr, len);
	}
	return true;
}

void SkipSpriteRecords(uint n)
{
	while (n-- > 0 && SkipSpriteData()) {
	}
}

bool RegisterNextSprite(SpriteID id, int slot)
{
	uint32 pos = FioCurrentOffset();
	if (!SkipSpriteData()) return false;
	if (id >= MAX_SPRITES) error("Tried to load too many sprites (#%d; max %d)", (int)id, (int)MAX_SPRITES);
	uint32 loc;
	if (!FioMakePositionWord((uint)slot, pos, &loc)) {
		/* A position word holds 24 bits of offset: refuse rather than alias another sprite. */
		ShowInfoMessage("Sprite #%d lies beyond 16 MiB into its file and is not loaded", (int)id);
		return false;
	}
	_sprite_age[id] = 0;
	_sprite_ptr[id] = nullptr;
	_sprite_bad[id] = false;
	_sprite_location[id] = loc;
	if (id == 0) _sprite_zero_registered = true;
	return true;
}

/** @file spritecache.h Sprite registration, decoding and the least-recently-used sprite heap. */
#ifndef GFX_SPRITECACHE_H
#define GFX_SPRITECACHE_H

#include "gfx/gfx.h"

constexpr uint32 SPRITE_HEAP_SIZE = 0x200000;
/** Stands in for a sprite that has no data or whose data is bad. */
constexpr SpriteID SPR_MISSING = SPR_MISSING_SPRITE;

/** Bits of a sprite record's info byte. */
constexpr uint8 SPRITE_INFO_PLAIN_SIZE = 0x02; ///< the size word counts the decoded pixels (width x height)
constexpr uint8 SPRITE_INFO_CHUNKED = 0x08;    ///< the pixels are rows of transparent/opaque chunks
/** The whole info byte of a pseudo sprite: raw data (a recolour table, an extension action), no picture. */
constexpr uint8 SPRITE_INFO_PSEUDO = 0xFF;
/** Bytes of a real sprite record's header: size word, info, height, width, x and y offsets. */
constexpr uint SPRITE_RECORD_HEADER_SIZE = 10;

/** A decoded real sprite: the header followed by its pixel data. */
struct RawSprite {
	uint8 info; ///< as in the file: SPRITE_INFO_PLAIN_SIZE, SPRITE_INFO_CHUNKED
	uint8 height;
	uint16 width;
	int16 x_offs;
	int16 y_offs;
	const uint8 *data() const { return reinterpret_cast<const uint8 *>(this + 1); }
	uint8 *data() { return reinterpret_cast<uint8 *>(this + 1); }
};
static_assert(sizeof(RawSprite) == 8);

/** Block of the sprite heap; bit 0 of the size marks a free block. */
struct SpriteHeapBlock {
	uint32 size; ///< bytes including this word, a multiple of 4; 0 ends the heap
};

extern void *_sprite_ptr[MAX_SPRITES];
extern uint32 _sprite_location[MAX_SPRITES];
extern int16 _sprite_age[MAX_SPRITES];
extern uint32 _sprite_access_counter;
extern int32 _sprite_compact_counter;
extern uint8 *_sprite_heap;
/** Counts the calls of InitSpriteHeap: registrations made before the last one are gone. */
extern uint32 _sprite_heap_generation;

/**
 * Decoded sprite (or raw data of a pseudo sprite); a bad or missing sprite gives sprite 723 or an empty sprite, and so
 * does an id at or past MAX_SPRITES (a sprite word's 14 bits reach 16383, one past the table).
 */
const void *GetRawSprite(SpriteID id);
/** A real (drawable) sprite: a pseudo sprite asked for as a picture draws as sprite 723. */
const RawSprite *GetSprite(SpriteID id);
/** The 256-byte recolour table of a recolour sprite, or null when the sprite is no pseudo sprite of at least 257 bytes. */
const uint8 *GetRecolourTable(SpriteID id);
/** Whether GetSprite(id) is answered from the heap as it is: nothing is loaded, no block moves or goes. */
bool IsSpriteReadyToDraw(SpriteID id);
bool HasSpriteData(SpriteID id);
void CopySpriteLocation(SpriteID from, SpriteID to);
bool RegisterNextSprite(SpriteID id, int slot);
bool SkipSpriteData();
void SkipSpriteRecords(uint n);
/** Empties the heap and forgets every sprite's location: the graphics loading that follows registers them afresh. */
void InitSpriteHeap();
void AgeSpriteCache();
void CompactSpriteCache();

/**
 * Result of checking or decoding one record's compressed pixel stream.
 * The decoder never reads more than @p in_len input bytes nor writes more than @p out_len output bytes.
 */
enum class DecodeResult { OK, TRUNCATED, OVERRUN, BAD_BACKREF };

/**
 * Decompresses @p out_len bytes from @p in (at most @p in_len bytes) into @p out.
 * @param consumed receives the number of input bytes used.
 */
DecodeResult DecompressSpriteData(const uint8 *in, size_t in_len, uint8 *out, size_t out_len, size_t *consumed);
/** Whether decoded pixel data of @p len bytes is safe to blit for a sprite of this header. */
bool ValidateSpritePixels(const RawSprite &hdr, const uint8 *pixels, size_t len);
/**
 * Decodes one whole sprite record (starting at its size word) from memory into @p out.
 * @return the number of bytes written (header included), or 0 when the record is bad.
 */
size_t DecodeSpriteRecord(const uint8 *rec, size_t rec_len, uint8 *out, size_t out_cap);

#endif /* GFX_SPRITECACHE_H */

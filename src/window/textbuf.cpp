/** @file textbuf.cpp Edit buffers: inserting, deleting and stepping over whole UTF-8 characters. */
#include "window/textbuf.h"

#include "core/game_frame.h"
#include "gfx/text.h"
#include "strings/string_utils.h"
#include "window/input.h"

#include <cstring>

// Edits a line of UTF-8 text in a buffer the caller supplies, caching its length in bytes, its
// width in pixels and the caret's position in both units. RecountTextBuffer measures the whole
// text; insertion, deletion and caret steps adjust the cached values by one character's width in
// the normal font. SetupTextBuffer must therefore come first, and code that writes the bytes
// directly must recount.
static uint CharWidth(uint32 c)
{
	return GetCharPixelWidth(FONT_NORMAL, c);
}

// The bytes must already hold terminated text: they are kept by pointer and measured at once.
void SetupTextBuffer(TextBuffer *tb, char *bytes, uint16 max_bytes, uint16 max_width)
{
	assert(max_bytes > 0);
	tb->data = bytes;
	tb->max_bytes = max_bytes;
	tb->max_width = max_width;
	tb->caret_visible = 1;
	RecountTextBuffer(tb);
}

void RecountTextBuffer(TextBuffer *tb)
{
	uint pos = 0, width = 0;
	while (tb->data[pos] != '\0') {
		uint32 c;
		size_t len = Utf8Decode(&c, tb->data + pos);
		// One byte stays free for the terminator: with max_bytes 31, a 3-byte character at 28
		// would end at 31, past 30, and is cut whole.
		if (pos + len > (uint)tb->max_bytes - 1u) break;
		pos += (uint)len;
		width += CharWidth(c);
	}
	/* Whatever lay beyond the limit (or the tail of a cut character) is no longer part of the text. */
	tb->data[pos] = '\0';
	tb->length = (uint16)pos;
	tb->width = (uint16)width;
	tb->caret_pos = tb->length;
	tb->caret_x = tb->width;
}

void EmptyTextBuffer(TextBuffer *tb)
{
	memset(tb->data, 0, tb->max_bytes);
	tb->length = 0;
	tb->width = 0;
	tb->caret_pos = 0;
	tb->caret_x = 0;
}

bool AddCharAtCaret(TextBuffer *tb, uint32 c)
{
	if (c == 0 || c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
	const int len = (int)Utf8CharLen(c);
	const uint cw = CharWidth(c);
	if ((int)tb->length >= (int)tb->max_bytes - len) return false;
	if (tb->max_width != 0 && tb->width + cw > tb->max_width) return false;

	// The + 1 moves the terminator along with the tail.
	memmove(tb->data + tb->caret_pos + len, tb->data + tb->caret_pos, (size_t)(tb->length - tb->caret_pos + 1));
	Utf8PutChar(tb->data + tb->caret_pos, c);
	tb->caret_pos = (uint16)(tb->caret_pos + len);
	tb->caret_x = (uint16)(tb->caret_x + cw);
	tb->length = (uint16)(tb->length + len);
	tb->width = (uint16)(tb->width + cw);
	return true;
}

/** Byte index of the first byte of the character before \p pos. */
static uint PreviousCharStart(const TextBuffer *tb, uint pos)
{
	// pos must be above 0 or it would wrap. Bytes of the form 10xxxxxx are skipped: from 3 in 61
	// C3 A9 it stops at 1.
	do {
		pos--;
	} while (pos > 0 && ((uint8)tb->data[pos] & 0xC0) == 0x80);
	return pos;
}

bool RemoveCharAtCaret(TextBuffer *tb, bool backspace)
{
	uint from, to;
	if (backspace) {
		if (tb->caret_pos == 0) return false;
		from = PreviousCharStart(tb, tb->caret_pos);
		to = tb->caret_pos;
	} else {
		if (tb->caret_pos >= tb->length) return false;
		uint32 c;
		from = tb->caret_pos;
		to = from + (uint)Utf8Decode(&c, tb->data + from);
	}
	uint32 c;
	// Measured before the memmove overwrites the character.
	Utf8Decode(&c, tb->data + from);
	const uint cw = CharWidth(c);
	memmove(tb->data + from, tb->data + to, (size_t)(tb->length - to + 1));
	tb->length = (uint16)(tb->length - (to - from));
	tb->width = (uint16)(tb->width - cw);
	if (backspace) {
		tb->caret_pos = (uint16)from;
		tb->caret_x = (uint16)(tb->caret_x - cw);
	}
	return true;
}

bool StepTextCaret(TextBuffer *tb, uint16 keycode)
{
	uint32 c;
	switch (keycode) {
	case WKC_END:
		tb->caret_pos = tb->length;
		tb->caret_x = tb->width;
		return true;
	case WKC_HOME:
		tb->caret_pos = 0;
		tb->caret_x = 0;
		return true;
	case WKC_LEFT:
		if (tb->caret_pos == 0) return false;
		tb->caret_pos = (uint16)PreviousCharStart(tb, tb->caret_pos);
		// The caret has already moved, so this decodes the character stepped over; WKC_RIGHT
		// decodes before moving.
		Utf8Decode(&c, tb->data + tb->caret_pos);
		tb->caret_x = (uint16)(tb->caret_x - CharWidth(c));
		return true;
	case WKC_RIGHT:
		if (tb->caret_pos >= tb->length) return false;
		tb->caret_pos = (uint16)(tb->caret_pos + Utf8Decode(&c, tb->data + tb->caret_pos));
		tb->caret_x = (uint16)(tb->caret_x + CharWidth(c));
		return true;
	default:
		return false;
	}
}

bool BlinkTextCaret(TextBuffer *tb)
{
	// Bit 0x20 flips every 32 counts, so true comes back only when the caret's look changes.
	const uint8 visible = (_caret_blink_counter & 0x20) ? 1 : 0;
	if (visible == tb->caret_visible) return false;
	tb->caret_visible = visible;
	return true;
}

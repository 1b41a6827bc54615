/** @file textbuf.h Edit buffers: a UTF-8 text with a caret, a byte limit and a pixel limit. */
#ifndef WINDOW_TEXTBUF_H
#define WINDOW_TEXTBUF_H

#include "core/stdafx.h"

/** One line of text being edited, kept in its owner's storage. */
struct TextBuffer {
	char *data;          ///< the UTF-8 text, always terminated
	uint16 max_bytes;    ///< size of the byte array, terminator included
	uint16 max_width;    ///< pixel limit in the normal font, 0 none
	uint16 length;       ///< bytes in use, without the terminator
	uint16 width;        ///< pixel width of the whole text
	uint8 caret_visible; ///< blink state
	uint16 caret_pos;    ///< byte index of the caret
	uint16 caret_x;      ///< pixel offset of the caret from the text start
};

/** Attaches the buffer to \p bytes, shows the caret and measures the text. */
void SetupTextBuffer(TextBuffer *tb, char *bytes, uint16 max_bytes, uint16 max_width);
/** Measures the text again (at most max bytes - 1 of it, never half a character) and puts the caret at its end. */
void RecountTextBuffer(TextBuffer *tb);
void EmptyTextBuffer(TextBuffer *tb);
/** Inserts a character at the caret; false when it does not fit or is no character to keep (0, a surrogate, beyond U+FFFF). */
bool AddCharAtCaret(TextBuffer *tb, uint32 c);
/** Deletes the character before (backspace) or at the caret; false when there is none. */
bool RemoveCharAtCaret(TextBuffer *tb, bool backspace);
/** Moves the caret for Home, End, Left and Right; false for other keys and when it cannot move. */
bool StepTextCaret(TextBuffer *tb, uint16 keycode);
/** Follows the frame's blink counter; true when the caret appeared or vanished. */
bool BlinkTextCaret(TextBuffer *tb);

#endif /* WINDOW_TEXTBUF_H */

/**
 * @file bsx_asm.h The extension-file assembler: a text source, one record per line, made into an extension file.
 *
 * A source holds, after '#' comments are dropped and lines ending in '\' are joined:
 *   info VERSION FILEID "title" "description"   the file information (action 0x08)
 *   action N FIELD...                            a special record: action byte N, then the fields
 *   label NAME [N]                               action 0x10 with label byte N (else the next free one);
 *                                                 @NAME stands for that byte in any field, before or after
 *   colour C N                                   pixel character C stands for palette index N ('.' is 0)
 *   sprite W H X Y                               a real sprite of W x H pixels at offset (X, Y); its H rows follow
 *     | ROW                                      as lines of W pixel characters after a '|'
 *   paint ID [climate N] [recolour A=B ...]      a real sprite drawn by the graphics generator's painter of base
 *                                                 SpriteID ID, palette indexes A changed to B
 *   data NAME FIELD... | data NAME file PATH     a data block (record 0xFF) named NAME with the bytes or the file
 *   data NAME sound N                            a data block holding the sound generator's effect N as an 8-bit
 *                                                 mono WAVE file
 *   import FILEID N                              an import block of sound N of another file
 * Fields: a number is one byte; u8:N, u16:N, u32:N are little-endian fields of that width, ext:N an extended byte;
 * N may be decimal, 0x hexadecimal, negative, 'c' (a character) or @NAME. "text" is a single-byte text (the UTF-8 of the
 * source taken as Latin-1 code points), utf8"text" a UTF-8 text with its marker; both end with their terminator.
 * Escapes in texts: \n \" \\ \xHH.
 */
#ifndef TOOLS_BSX_ASM_H
#define TOOLS_BSX_ASM_H

#include <string>

namespace bsx {

/**
 * Assembles a source into the bytes of an extension file.
 * @param base_dir directory that `data ... file PATH` is relative to
 * @return false with "line N: what" in @p error when the source is not right
 */
bool Assemble(const std::string &source, const std::string &base_dir, std::string *out, std::string *error);

} // namespace bsx

#endif /* TOOLS_BSX_ASM_H */

/** @file bsx_writer.h Writes graphics files in the BSX record format and compresses sprite pixels. */
#ifndef TOOLS_BSX_WRITER_H
#define TOOLS_BSX_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace bsx {

/** A real sprite in the plain layout: height rows of width palette indexes, 0 transparent. */
struct Sprite {
	uint16_t width = 1;
	uint8_t height = 1;
	int16_t x_offs = 0;
	int16_t y_offs = 0;
	std::vector<uint8_t> pixels; ///< width x height

	Sprite() : pixels(1, 0) {}
	Sprite(uint16_t w, uint8_t h, int16_t x, int16_t y) : width(w), height(h), x_offs(x), y_offs(y), pixels(size_t(w) * h, 0) {}
	uint8_t &At(int x, int y) { return pixels[size_t(y) * width + x]; }
	uint8_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

/** Info byte of a record. */
constexpr uint8_t INFO_PSEUDO = 0xFF;
constexpr uint8_t INFO_PLAIN_SIZE = 0x02; ///< size word counts the compressed bytes; decoded length is width x height
constexpr uint8_t INFO_CHUNKED = 0x08;    ///< chunked pixel layout (row offsets and chunks)

/** The longest and farthest back-reference the format can express. */
constexpr unsigned MAX_BACKREF_LENGTH = 16;
constexpr unsigned MAX_BACKREF_DISTANCE = 0x7FF;
constexpr unsigned MAX_LITERAL_RUN = 0x7F;

/**
 * Compresses a byte stream into literal runs and back-references (which may overlap their output).
 * The result decodes to exactly @p data.
 */
std::string Compress(const uint8_t *data, size_t length);

/** Builds the chunked layout of a sprite: row offsets, then per row its runs of opaque pixels. */
std::vector<uint8_t> BuildChunkedLayout(const Sprite &s);

/** Accumulates the records of one graphics file. */
class FileWriter {
public:
	/** Adds a real sprite in the plain layout; @p size_word_is_decoded writes the other form of the size word. */
	void AddSprite(const Sprite &s, bool size_word_is_decoded = false);
	/** Adds a real sprite in the chunked layout. */
	void AddChunkedSprite(const Sprite &s);
	/** Adds a pseudo sprite (raw data). A one-byte pseudo sprite would end a skipped stream, so it is refused. */
	void AddPseudo(const std::string &data);
	/** Number of records added so far. */
	size_t Count() const { return count; }
	/** The whole file, ended by a record of size 0. */
	std::string Finish() const;

private:
	void AddRecord(uint8_t info, const Sprite &s, const std::string &payload, size_t size_word);
	std::string data;
	size_t count = 0;
};

/** The data of one extension action, built field by field in little-endian order. */
class Action {
public:
	explicit Action(uint8_t number) { data.push_back((char)number); }
	Action &U8(uint32_t v) { data.push_back((char)(v & 0xFF)); return *this; }
	Action &U16(uint32_t v) { return U8(v).U8(v >> 8); }
	Action &U32(uint32_t v) { return U16(v).U16(v >> 16); }
	/** One byte, or 0xFF and a word for values from 0xFF on. */
	Action &Ext(uint32_t v) { return v < 0xFF ? U8(v) : U8(0xFF).U16(v); }
	/** A text with its terminating zero. */
	Action &Text(const std::string &t) { data += t; data.push_back('\0'); return *this; }
	const std::string &Bytes() const { return data; }

private:
	std::string data;
};

/** An extension file: the opening 4-byte record, then its records as added. */
class ExtensionWriter {
public:
	ExtensionWriter() { file.AddPseudo(std::string(4, '\0')); }
	ExtensionWriter &Add(const Action &a) { file.AddPseudo(a.Bytes()); return *this; }
	ExtensionWriter &AddSprite(const Sprite &s) { file.AddSprite(s); return *this; }
	/** A special record of raw bytes (a data or import block, or an action built elsewhere). */
	ExtensionWriter &AddRecord(const std::string &payload) { file.AddPseudo(payload); return *this; }
	std::string Finish() const { return file.Finish(); }

private:
	FileWriter file;
};

} // namespace bsx

#endif /* TOOLS_BSX_WRITER_H */

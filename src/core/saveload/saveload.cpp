/** @file saveload.cpp Savegame engine: byte and gamma coding, chunk framing, field descriptors, SaveOrLoad. */
#include "core/saveload/saveload.h"

#include "core/date.h"
#include "core/game_frame.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/saveload/afterload.h"
#include "core/saveload/oldloader.h"
#include "core/saveload/saveload_internal.h"
#include "economy/economy.h"
#include "economy/town.h"
#include "world/signs.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "vehicle/engine.h"
#include "vehicle/vehicle.h"
#include "vehicle/order.h"
#include "world/depot.h"
#include "world/waypoint.h"
#include "world/station.h"
#include "window/misc_gui.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Version of the stream in hand. SlIsObjectCurrentlyValid picks fields by it and several readers
// switch to older encodings on it, so it must be set before the first chunk is handled.
uint16 _sl_version = 0;
uint8 _sl_minor_version = 0;
// One state serves saving and loading, and the save thread takes its file handle from it. It may
// therefore be reset only after WaitForSaveThread has returned.
SaveLoadState _sl;

// When set, it replaces the whole table below for saving and for finding chunks. It needs the same
// shape: a null pointer after the last list, and CHUNK_LAST on the last entry of a list.
const SlChunkDesc *const *_sl_chunk_lists_override = nullptr;

extern const SlChunkDesc _map_chunk_handlers[];
extern const SlChunkDesc _setting_chunk_handlers[];
extern const SlChunkDesc _animated_tile_chunk_handlers[];
extern const SlChunkDesc _industry_chunk_handlers[];
extern const SlChunkDesc _bsx_chunk_handlers[];

/*
 * Saved in this order within each pass and searched in this order by id: the map, the options and
 * settings, then VEHS, CHKP, DEPT, ORDR, INDY, the economy's PRIC, CAPR, SUBS and ECMY, ENGN, ENGS and
 * ERNW, CITY, SIGN, STNS and ROAD before PLYR, and ANIT and NBSX after it.
 */
const SlChunkDesc *const _chunk_handler_lists[] = {
	_map_chunk_handlers,
	_misc_chunk_handlers,
	_setting_chunk_handlers,
	_vehicle_chunk_handlers,
	_waypoint_chunk_handlers,
	_depot_chunk_handlers,
	_order_chunk_handlers,
	_industry_chunk_handlers,
	_economy_chunk_handlers,
	_engine_chunk_handlers,
	_town_chunk_handlers,
	_sign_chunk_handlers,
	_station_chunk_handlers,
	_player_chunk_handlers,
	_animated_tile_chunk_handlers,
	_bsx_chunk_handlers,
	nullptr,
};

/* The common fields of every vehicle kind's record, included by each kind's description. */
extern const SlFieldDesc _common_veh_desc[];
// An FD_INCLUDE entry names its list by an index into this table, kept in its version_from. The
// count below bounds that index and has to grow with the table.
const SlFieldDesc *const _sl_include_lists[] = {_common_veh_desc};
const uint _sl_include_list_count = 1;

/* The pools that saved references point into, by reference kind. */
SlRefHandler _sl_ref_handlers[SLREF_END] = {
	{GetOrderIndexForSave, GetOrderForLoad, "Orders: failed loading savegame: too many orders"},
	{GetVehicleIndexForSave, GetVehicleForLoad, "Vehicles: failed loading savegame: too many vehicles"},
	{GetStationIndexForSave, GetStationForLoad, "Stations: failed loading savegame: too many stations"},
	{GetTownIndexForSave, GetTownForLoad, "Towns: failed loading savegame: too many towns"},
	{GetVehicleIndexForSave, GetVehicleForLoad, "Vehicles: failed loading savegame: too many vehicles"},
	{GetRoadStopIndexForSave, GetRoadStopForLoad, "RoadStops: failed loading savegame: too many RoadStops"},
	{GetEngineRenewIndex, GetEngineRenewForLoad, "EngineRenews: failed loading savegame: too many EngineRenews"},
};

// Does not return. The throw unwinds to the catch block of SaveGame, LoadGame or SaveFileToDisk,
// which closes the file, so callers here carry on without testing for failure.
void SlError(const char *msg)
{
	_sl.excpt_msg = msg;
	throw SlErrorException{msg};
}

bool SlIsSaving() { return _sl.save; }

// Clears the file handle, buffer pointers and callbacks too, so callers assign _sl.fh and the
// reader or writer after this call.
void SlResetState(bool save)
{
	_sl = SaveLoadState{};
	_sl.save = save;
	DiscardLoadedMapFields();
}

/* ------------------------------------------------------------------------------------------------
 * Byte level
 * ---------------------------------------------------------------------------------------------- */

/** Reading: the buffer is used up, get the next piece of the stream. */
static void SlReadFill()
{
	// Count the used piece before the pointers are reset, since its size is lost afterwards. With
	// the buffer already empty when the reader runs, a throw cannot make the piece count twice.
	_sl.offs_base += (size_t)(_sl.bufe - _sl.buf);
	_sl.bufp = _sl.bufe = _sl.buf;
	size_t len = _sl.read_bytes != nullptr ? _sl.read_bytes() : 0;
	if (len == 0) SlError("savegame is truncated");
	_sl.bufe = _sl.buf + len;
}

/** Writing: hand the filled part of the buffer to the writer and start a new one. */
static void SlWriteFill()
{
	size_t len = (size_t)(_sl.bufp - _sl.buf);
	// After a flush nothing is pending: the call then only opens the room that bufe denotes.
	if (len != 0) {
		_sl.write_bytes(_sl.buf, len);
		_sl.offs_base += len;
	}
	/* The collector moves the buffer to its next block. */
	_sl.bufp = _sl.buf;
	_sl.bufe = _sl.buf + _sl.bufsize;
}

// Hands over the last, partly filled piece. SaveGame calls it before closing the stream, because
// closing publishes the collected count and bytes still in this buffer would be missing from the
// file.
void SlFlushWriteBuffer()
{
	size_t len = (size_t)(_sl.bufp - _sl.buf);
	if (len == 0) return;
	_sl.write_bytes(_sl.buf, len);
	_sl.offs_base += len;
	// An end equal to the start makes the next write go through SlWriteFill, which sets the room
	// up again.
	_sl.bufp = _sl.bufe = _sl.buf;
}

// Refills only when a byte is wanted, not when the buffer runs empty, so taking the very last byte
// of a stream does not report truncation.
byte SlGetByte()
{
	if (_sl.bufp == _sl.bufe) SlReadFill();
	return *_sl.bufp++;
}

void SlWriteByte(byte b)
{
	// No byte may go out while SlAutolength measures; procedures add to the length through
	// SlSetLength in that pass instead.
	assert(_sl.need_length != LEN_MEASURE);
	if (_sl.bufp == _sl.bufe) SlWriteFill();
	*_sl.bufp++ = b;
}

uint16 SlReadUint16()
{
	// Numbers are stored high byte first: 0x12 0x34 reads as 0x1234. The first read has its own
	// statement because C++ does not fix the order in which the operands of | are evaluated.
	uint x = (uint)SlGetByte() << 8;
	return (uint16)(x | SlGetByte());
}

uint32 SlReadUint32()
{
	uint32 x = (uint32)SlReadUint16() << 16;
	return x | SlReadUint16();
}

static uint64 SlReadUint64()
{
	uint64 x = (uint64)SlReadUint32() << 32;
	return x | SlReadUint32();
}

void SlWriteUint16(uint16 v)
{
	SlWriteByte((byte)(v >> 8));
	SlWriteByte((byte)v);
}

void SlWriteUint32(uint32 v)
{
	SlWriteUint16((uint16)(v >> 16));
	SlWriteUint16((uint16)v);
}

static void SlWriteUint64(uint64 v)
{
	SlWriteUint32((uint32)(v >> 32));
	SlWriteUint32((uint32)v);
}

// The leading one bits of the first byte tell how many bytes follow: none, one, two or three, for
// values of 7, 14, 21 or 28 bits. For example 0x81 0x2C has one leading one, so the value is (0x01
// << 8) | 0x2C = 300. Four leading ones are refused.
uint SlReadSimpleGamma()
{
	uint i = SlGetByte();
	if (i & 0x80) {
		if (i & 0x40) {
			if (i & 0x20) {
				if (i & 0x10) SlError("Unsupported gamma");
				i = ((i & 0x0F) << 24) | ((uint)SlGetByte() << 16);
				i |= SlReadUint16();
			} else {
				i = ((i & 0x1F) << 16) | SlReadUint16();
			}
		} else {
			i = ((i & 0x3F) << 8) | SlGetByte();
		}
	}
	return i;
}

// The mirror of SlReadSimpleGamma, using the shortest form. Each nested level writes the bytes
// above those of the level outside it, and the last line writes the low byte. So 300 gives 0x81
// 0x2C, while 0x4000 is the first value to need three bytes: 0xC0 0x40 0x00.
void SlWriteSimpleGamma(size_t v)
{
	assert(v < (1U << 28));
	if (v >= 0x80) {
		if (v >= 0x4000) {
			if (v >= 0x200000) {
				SlWriteByte((byte)(0xE0 | (v >> 24)));
				SlWriteByte((byte)(v >> 16));
			} else {
				SlWriteByte((byte)(0xC0 | (v >> 16)));
			}
			SlWriteByte((byte)(v >> 8));
		} else {
			SlWriteByte((byte)(0x80 | (v >> 8)));
		}
	}
	SlWriteByte((byte)v);
}

// The direction follows _sl.save. When saving, the memory at ptr is only read, which is why
// SlString may cast const away for it.
void SlCopyBytes(void *ptr, size_t length)
{
	byte *p = static_cast<byte *>(ptr);
	if (_sl.save) {
		assert(_sl.need_length != LEN_MEASURE);
		while (length != 0) {
			if (_sl.bufp == _sl.bufe) SlWriteFill();
			size_t n = std::min(length, (size_t)(_sl.bufe - _sl.bufp));
			memcpy(_sl.bufp, p, n);
			_sl.bufp += n;
			p += n;
			length -= n;
		}
	} else {
		while (length != 0) {
			if (_sl.bufp == _sl.bufe) {
				// Only reached with an empty buffer, as buffered bytes come earlier in the stream
				// and must be used first.
				if (length >= _sl.bufsize && _sl.read_into != nullptr) {
					/* A long copy (the map's fields) goes from the format straight to its place, not through the buffer. */
					_sl.offs_base += (size_t)(_sl.bufe - _sl.buf);
					_sl.bufp = _sl.bufe = _sl.buf;
					// The format may deliver less than asked. The loop then goes on with the rest,
					// and a tail shorter than the buffer takes the ordinary path.
					size_t n = _sl.read_into(p, length);
					if (n == 0) SlError("savegame is truncated");
					_sl.offs_base += n;
					p += n;
					length -= n;
					continue;
				}
				SlReadFill();
			}
			size_t n = std::min(length, (size_t)(_sl.bufe - _sl.bufp));
			memcpy(p, _sl.bufp, n);
			_sl.bufp += n;
			p += n;
			length -= n;
		}
	}
}

// Skipped bytes are still fetched through the reader, so a stream that ends within them counts as
// truncated.
void SlSkipBytes(size_t length)
{
	assert(!_sl.save);
	while (length != 0) {
		if (_sl.bufp == _sl.bufe) SlReadFill();
		size_t n = std::min(length, (size_t)(_sl.bufe - _sl.bufp));
		_sl.bufp += n;
		length -= n;
	}
}

/* ------------------------------------------------------------------------------------------------
 * Elements and lengths
 * ---------------------------------------------------------------------------------------------- */

size_t SlElementLength() { return _sl.obj_len; }

/** Saving an array: the element written before must have exactly the length it declared. */
static void CheckSavedElementEnd()
{
	if (_sl.element_end_known) assert(SlGetOffs() == _sl.element_end);
	_sl.element_end_known = false;
}

// Writes nothing yet: it only notes the number and that a length is due. The header goes out with
// SlSetLength, normally called through SlObjectFields, SlValueArray or SlAutolength. An element
// that gets no length leaves no trace in the file.
void SlStartElement(uint index)
{
	assert(_sl.save);
	CheckSavedElementEnd();
	_sl.need_length = LEN_WANTED;
	_sl.array_index = (int)index;
}

void SlSetLength(size_t length)
{
	assert(_sl.save);
	// The state decides what a length means. LEN_WANTED writes the header once and drops to
	// LEN_NONE, LEN_MEASURE adds to a sum, and in LEN_NONE the call is ignored, so nested field
	// lists can announce their length regardless of who called them.
	switch (_sl.need_length) {
		case LEN_WANTED:
			_sl.need_length = LEN_NONE;
			switch (_sl.block_mode) {
				case CHUNK_PLAIN:
					/* The top nibble of the length shares the kind byte with the chunk kind. */
					assert(length < (1U << 28));
					// The length's top four bits move to bits 28-31 and bits 24-27 stay 0 for the
					// kind. A length of 0x1234567 becomes 0x10234567, which SlLoadChunk takes
					// apart again.
					SlWriteUint32((uint32)((length & 0xFFFFFF) | ((length >> 24) << 28)));
					_sl.plain_length = length;
					_sl.plain_length_written = true;
					break;
				case CHUNK_ARRAY:
					assert(_sl.last_array_index <= _sl.array_index);
					// A plain array stores no numbers, so gaps are filled with empty elements of
					// stored length 1. With 3 expected next and element 5 due, two of them stand
					// for 3 and 4. Elements must thus come in ascending order.
					for (int i = _sl.last_array_index; i < _sl.array_index; i++) SlWriteSimpleGamma(1);
					SlWriteSimpleGamma(length + 1);
					_sl.last_array_index = _sl.array_index + 1;
					_sl.element_end = SlGetOffs() + length;
					_sl.element_end_known = true;
					break;
				case CHUNK_SPARSE_ARRAY:
					// The stored length covers the element's number as well, plus 1 because 0 ends
					// the array. Element 300 with 10 bytes of data stores 10 + 1 + 2 = 13, then
					// the number in two bytes; element_end is taken after both and covers the data
					// alone.
					SlWriteSimpleGamma(length + 1 + SlGetGammaLength((size_t)_sl.array_index));
					SlWriteSimpleGamma((size_t)_sl.array_index);
					_sl.element_end = SlGetOffs() + length;
					_sl.element_end_known = true;
					break;
				default: SL_NOT_REACHED();
			}
			break;
		case LEN_MEASURE:
			_sl.obj_len += length;
			break;
		default:
			break;
	}
}

// Runs proc twice, first to add up lengths and then to write. Both runs must take the same path
// over unchanged data, or the second misses the announced end and the assert fires.
void SlAutolength(AutolengthProc *proc, void *arg)
{
	assert(_sl.save);
	_sl.need_length = LEN_MEASURE;
	_sl.obj_len = 0;
	proc(arg);

	// Back to LEN_WANTED so that the call below writes the header. It leaves LEN_NONE behind, so
	// the lengths that proc announces in its second run are ignored.
	_sl.need_length = LEN_WANTED;
	size_t length = _sl.obj_len;
	SlSetLength(length);
	size_t offs = SlGetOffs() + length;
	proc(arg);
	assert(offs == SlGetOffs());
}

// Gives the number of the next element that holds data and sets obj_len to its size, or gives -1
// at the end marker. Load procedures call it until -1, since SlLoadChunk insists that the marker
// was reached.
int SlIterateArray()
{
	assert(!_sl.save);
	// The element handed out before must have been read to its exact end; otherwise the next
	// length would be taken from the middle of some data.
	if (_sl.element_end_known) {
		size_t offs = SlGetOffs();
		if (offs < _sl.element_end) SlError("array element not fully read");
		if (offs > _sl.element_end) SlError("array element too short");
	}

	for (;;) {
		uint length = SlReadSimpleGamma();
		if (length == 0) {
			_sl.element_end_known = false;
			_sl.array_ended = true;
			return -1;
		}
		length--;
		// In a sparse array this end also spans the number read below. A stored 13 leaves 12
		// bytes: two for the number 300 and 10 of data, the value obj_len gets.
		_sl.element_end = SlGetOffs() + length;
		_sl.element_end_known = true;

		int index;
		switch (_sl.block_mode) {
			case CHUNK_SPARSE_ARRAY:
				index = (int)SlReadSimpleGamma();
				if (SlGetOffs() > _sl.element_end) SlError("array element too short");
				break;
			case CHUNK_ARRAY:
				// Counted for empty elements too, which keeps the numbers after a gap right.
				index = _sl.array_index++;
				break;
			default:
				return -1;
		}
		_sl.obj_len = _sl.element_end - SlGetOffs();
		// Empty elements only stand for unused numbers; the caller does not see them.
		if (length != 0) return index;
	}
}

/* ------------------------------------------------------------------------------------------------
 * Values by memory and file type
 * ---------------------------------------------------------------------------------------------- */

int64 SlReadMemValue(const void *ptr, uint32 conv)
{
	// Wider values are copied with memcpy, so the address needs no alignment.
	switch (SlVarTypeOf(conv)) {
		case SLE_VAR_BL: return *static_cast<const uint8 *>(ptr) != 0;
		case SLE_VAR_I8: { int8 v; memcpy(&v, ptr, 1); return v; }
		case SLE_VAR_U8: return *static_cast<const uint8 *>(ptr);
		case SLE_VAR_I16: { int16 v; memcpy(&v, ptr, 2); return v; }
		case SLE_VAR_U16: { uint16 v; memcpy(&v, ptr, 2); return v; }
		case SLE_VAR_I32: { int32 v; memcpy(&v, ptr, 4); return v; }
		case SLE_VAR_U32: { uint32 v; memcpy(&v, ptr, 4); return v; }
		case SLE_VAR_I64: { int64 v; memcpy(&v, ptr, 8); return v; }
		// A value above the int64 range turns negative here, but its bits survive and
		// SlWriteUint64 stores them unchanged.
		case SLE_VAR_U64: { uint64 v; memcpy(&v, ptr, 8); return (int64)v; }
		// A field without memory is saved as 0. On loading its bytes are still read and then
		// dropped by SlWriteMemValue, which keeps the stream in step.
		case SLE_VAR_NULL: return 0;
		default: SL_NOT_REACHED();
	}
}

void SlWriteMemValue(void *ptr, uint32 conv, int64 value)
{
	switch (SlVarTypeOf(conv)) {
		case SLE_VAR_BL: *static_cast<uint8 *>(ptr) = value != 0; break;
		// Signed and unsigned share a case because cutting to the width leaves the same low bits.
		case SLE_VAR_I8: case SLE_VAR_U8: *static_cast<uint8 *>(ptr) = (uint8)value; break;
		case SLE_VAR_I16: case SLE_VAR_U16: { uint16 v = (uint16)value; memcpy(ptr, &v, 2); break; }
		case SLE_VAR_I32: case SLE_VAR_U32: { uint32 v = (uint32)value; memcpy(ptr, &v, 4); break; }
		case SLE_VAR_I64: case SLE_VAR_U64: { uint64 v = (uint64)value; memcpy(ptr, &v, 8); break; }
		case SLE_VAR_NULL: break;
		default: SL_NOT_REACHED();
	}
}

/** Saves or loads one scalar, converting between its memory and file types. */
static void SlSaveLoadConv(void *ptr, uint32 conv)
{
	if (_sl.save) {
		int64 x = SlReadMemValue(ptr, conv);
		// Values must fit the narrower file types: 300 in an 8-bit field trips the assert rather
		// than being stored as 44.
		switch (SlFileTypeOf(conv)) {
			case SLE_FILE_I8: assert(x >= -128 && x <= 127); SlWriteByte((byte)x); break;
			case SLE_FILE_U8: assert(x >= 0 && x <= 255); SlWriteByte((byte)x); break;
			case SLE_FILE_I16: assert(x >= -32768 && x <= 32767); SlWriteUint16((uint16)x); break;
			case SLE_FILE_STRINGID:
			case SLE_FILE_U16: assert(x >= 0 && x <= 65535); SlWriteUint16((uint16)x); break;
			case SLE_FILE_I32:
			case SLE_FILE_U32: SlWriteUint32((uint32)x); break;
			case SLE_FILE_I64:
			case SLE_FILE_U64: SlWriteUint64((uint64)x); break;
			default: SL_NOT_REACHED();
		}
	} else {
		int64 x;
		// The casts restore the sign: byte 0xFF loads as -1 from SLE_FILE_I8 and as 255 from
		// SLE_FILE_U8. String ids are written as they are but pass through the translation on
		// loading.
		switch (SlFileTypeOf(conv)) {
			case SLE_FILE_I8: x = (int8)SlGetByte(); break;
			case SLE_FILE_U8: x = SlGetByte(); break;
			case SLE_FILE_I16: x = (int16)SlReadUint16(); break;
			case SLE_FILE_U16: x = SlReadUint16(); break;
			case SLE_FILE_I32: x = (int32)SlReadUint32(); break;
			case SLE_FILE_U32: x = SlReadUint32(); break;
			case SLE_FILE_I64: x = (int64)SlReadUint64(); break;
			case SLE_FILE_U64: x = (int64)SlReadUint64(); break;
			case SLE_FILE_STRINGID: x = TranslateLegacyStringId(SlReadUint16()); break;
			default: SL_NOT_REACHED();
		}
		SlWriteMemValue(ptr, conv, x);
	}
}

void SlValueArray(void *array, uint count, uint32 conv)
{
	// Writes the header when the array is the element's or chunk's entire body. Called from
	// SlObjectFields, the length is already out and this step is skipped.
	if (_sl.need_length != LEN_NONE) {
		SlSetLength((size_t)count * SlFileTypeSize(conv));
		if (_sl.need_length == LEN_MEASURE) return;
	}

	const uint32 c = conv & 0xFF;
	byte *a = static_cast<byte *>(array);
	if (!_sl.save && _sl_version == 0) {
		/* The first savegames stored these arrays as little-endian numbers. */
		if (c == SLE_UINT16 || c == SLE_INT16 || c == SLE_INT32 || c == SLE_UINT32 || c == (SLE_VAR_U16 | SLE_FILE_STRINGID)) {
			const uint size = SlFileTypeSize(c);
			// Stepping by the file size works because the listed types are as wide in memory as in
			// the file. Bytes 0x34 0x12 give 0x1234 here.
			for (uint i = 0; i < count; i++, a += size) {
				uint32 v = 0;
				for (uint b = 0; b < size; b++) v |= (uint32)SlGetByte() << (8 * b);
				SlWriteMemValue(a, c, SlVarTypeOf(c) == SLE_VAR_I16 ? (int16)v : SlVarTypeOf(c) == SLE_VAR_I32 ? (int64)(int32)v : (int64)v);
			}
			return;
		}
	}
	// Single bytes need no conversion, and going in one copy lets long arrays use read_into.
	if (c == SLE_INT8 || c == SLE_UINT8) {
		SlCopyBytes(array, count);
		return;
	}
	const uint mem_size = SlVarTypeSize(c);
	for (uint i = 0; i < count; i++, a += mem_size) SlSaveLoadConv(a, c);
}

/* ------------------------------------------------------------------------------------------------
 * Strings and references
 * ---------------------------------------------------------------------------------------------- */

static bool IsAllocatedString(uint32 conv) { return SlVarTypeOf(conv) == SLE_VAR_STR || SlVarTypeOf(conv) == SLE_VAR_STRQ; }

/** Stored length of a string member: fixed buffers keep at most buffer size - 1 characters. */
static size_t SlCalcNetStringLen(const void *ptr, uint length, uint32 conv)
{
	// For an allocated string ptr is the address of the pointer member, not of the text.
	if (IsAllocatedString(conv)) {
		const char *s = *static_cast<const char *const *>(ptr);
		if (s == nullptr) return 0;
		size_t n = strlen(s);
		assert(n < (1U << 28));
		return n;
	}
	if (length == 0) return 0;
	return strnlen(static_cast<const char *>(ptr), length - 1);
}

// Stored as a gamma length and the characters, without a terminator. A null allocated string is
// written with length 0 and comes back as an allocated empty one, not as null.
static void SlString(void *ptr, uint length, uint32 conv)
{
	if (_sl.save) {
		size_t n = SlCalcNetStringLen(ptr, length, conv);
		const char *s = IsAllocatedString(conv) ? *static_cast<char **>(ptr) : static_cast<char *>(ptr);
		SlWriteSimpleGamma(n);
		if (n != 0) SlCopyBytes(const_cast<char *>(s), n);
		return;
	}

	size_t n = SlReadSimpleGamma();
	/* A length from the file is never trusted beyond the body it sits in. */
	if (_sl.element_end_known && SlGetOffs() + n > _sl.element_end) SlError("string longer than its chunk");

	if (IsAllocatedString(conv)) {
		char **sp = static_cast<char **>(ptr);
		// The member must hold null or a malloc'd string when a load begins, as the old text is
		// freed here.
		free(*sp);
		*sp = static_cast<char *>(malloc(n + 1));
		if (*sp == nullptr) SlError("out of memory for a string");
		SlCopyBytes(*sp, n);
		(*sp)[n] = '\0';
		return;
	}

	char *buf = static_cast<char *>(ptr);
	// No buffer to fill, but the text still has to be passed over.
	if (length == 0) {
		SlSkipBytes(n);
		return;
	}
	// Text that does not fit is cut. With a 32-byte buffer and 40 stored characters, 31 are
	// copied, 9 skipped and the terminator goes to position 31.
	if (n < length) {
		SlCopyBytes(buf, n);
	} else {
		SlCopyBytes(buf, length - 1);
		SlSkipBytes(n - (length - 1));
		n = length - 1;
	}
	buf[n] = '\0';
}

// Stores the index plus 1, so that 0 can mean no record. The highest index that fits is 0xFFFE,
// stored as 0xFFFF.
static uint16 ReferenceToInt(const void *obj, uint rt)
{
	if (obj == nullptr) return 0;
	if (rt == SLREF_VEHICLE_V4) rt = SLREF_VEHICLE;
	assert(rt < SLREF_END && _sl_ref_handlers[rt].get_index != nullptr);
	uint index = _sl_ref_handlers[rt].get_index(obj);
	assert(index < 0xFFFF);
	return (uint16)(index + 1);
}

static void *IntToReference(uint16 n, uint rt)
{
	assert(rt < SLREF_END);
	uint index;
	// Up to version 4.3 a stored 5 means vehicle 5; later it means vehicle 4. The kind is folded
	// into SLREF_VEHICLE only after this test, since the choice depends on it.
	if (rt == SLREF_VEHICLE_V4 && (_sl_version < 4 || (_sl_version == 4 && _sl_minor_version <= 3))) {
		/* Old savegames stored the vehicle index itself, with 0xFFFF for none. */
		if (n == 0xFFFF) return nullptr;
		index = n;
	} else {
		if (n == 0) return nullptr;
		index = n - 1u;
	}
	if (rt == SLREF_VEHICLE_V4) rt = SLREF_VEHICLE;

	const SlRefHandler &h = _sl_ref_handlers[rt];
	if (h.get_item == nullptr) SlError("reference to a kind of record that cannot be loaded");
	void *item = h.get_item(index);
	if (item == nullptr) SlError(h.too_many);
	return item;
}

/* ------------------------------------------------------------------------------------------------
 * Field descriptors
 * ---------------------------------------------------------------------------------------------- */

bool SlIsObjectCurrentlyValid(uint16 version_from, uint16 version_to)
{
	// Both bounds are inclusive.
	return version_from <= _sl_version && _sl_version <= version_to;
}

static void *GetVariableAddress(const void *object, const SlFieldDesc &sld)
{
	// A global address takes precedence over the offset. Without a record there is nothing to add
	// an offset to, so the address is returned even when it is null.
	if (sld.address != nullptr || object == nullptr) return sld.address;
	return const_cast<byte *>(static_cast<const byte *>(object)) + sld.offset;
}

static const SlFieldDesc *GetIncludeList(const SlFieldDesc &sld)
{
	assert(sld.version_from < _sl_include_list_count && _sl_include_lists[sld.version_from] != nullptr);
	return _sl_include_lists[sld.version_from];
}

static bool IsMemberSkipped(const SlFieldDesc &sld)
{
	// The same test serves measuring, saving and loading. A field skipped on loading takes no
	// bytes and keeps the value the record had.
	return !SlIsObjectCurrentlyValid(sld.version_from, sld.version_to) || (sld.conv & CONV_NOT_SAVED) != 0;
}

// Must count exactly the bytes SlObjectMember writes for the same entry. A change to one needs the
// matching change in the other, or the length checks at the end of the element or chunk fail.
size_t SlCalcObjMemberLength(const void *object, const SlFieldDesc &sld)
{
	switch (sld.kind) {
		case FD_VALUE:
		case FD_REFERENCE:
		case FD_ARRAY:
		case FD_STRING:
			if (IsMemberSkipped(sld)) return 0;
			switch (sld.kind) {
				case FD_VALUE: return SlFileTypeSize(sld.conv);
				case FD_REFERENCE: return 2;
				case FD_ARRAY: return (size_t)sld.count * SlFileTypeSize(sld.conv);
				default: {
					size_t n = SlCalcNetStringLen(GetVariableAddress(object, sld), sld.count, sld.conv);
					// The length prefix counts too: 300 characters take 302 bytes.
					return n + SlGetGammaLength(n);
				}
			}
		// This kind and FD_INCLUDE are not tested against the version, because they use the
		// version members for other data.
		case FD_CONSTANT_BYTE: return 1;
		case FD_INCLUDE: return SlCalcObjLength(object, GetIncludeList(sld));
		default: SL_NOT_REACHED();
	}
}

size_t SlCalcObjLength(const void *object, const SlFieldDesc *desc)
{
	size_t length = 0;
	for (; desc->kind != FD_END; desc++) length += SlCalcObjMemberLength(object, *desc);
	return length;
}

void SlObjectMember(void *object, const SlFieldDesc &sld)
{
	void *ptr = GetVariableAddress(object, sld);
	switch (sld.kind) {
		case FD_VALUE:
		case FD_REFERENCE:
		case FD_ARRAY:
		case FD_STRING:
			if (IsMemberSkipped(sld)) return;
			switch (sld.kind) {
				case FD_VALUE: SlSaveLoadConv(ptr, sld.conv); break;
				case FD_REFERENCE:
					if (_sl.save) {
						SlWriteUint16(ReferenceToInt(*static_cast<void **>(ptr), sld.conv & 0xFF));
					} else {
						*static_cast<void **>(ptr) = IntToReference(SlReadUint16(), sld.conv & 0xFF);
					}
					break;
				case FD_ARRAY: SlValueArray(ptr, sld.count, sld.conv); break;
				default: SlString(ptr, sld.count, sld.conv); break;
			}
			break;
		case FD_CONSTANT_BYTE:
			// Saving writes version_to, but loading takes nothing from the stream and sets the
			// byte from version_from. The load procedure has to have read the stored byte itself
			// by then.
			if (_sl.save) {
				SlWriteByte((byte)sld.version_to);
			} else {
				*static_cast<byte *>(ptr) = (byte)sld.version_from;
			}
			break;
		case FD_INCLUDE:
			// The included entries work on the same record, so their offsets count from its start.
			for (const SlFieldDesc *d = GetIncludeList(sld); d->kind != FD_END; d++) SlObjectMember(object, *d);
			break;
		default: SL_NOT_REACHED();
	}
}

// The header announces the length of this one list. An element made of several lists or extra
// bytes needs SlAutolength around it to get the sum.
void SlObjectFields(void *object, const SlFieldDesc *desc)
{
	if (_sl.need_length != LEN_NONE) {
		SlSetLength(SlCalcObjLength(object, desc));
		if (_sl.need_length == LEN_MEASURE) return;
	}
	for (; desc->kind != FD_END; desc++) SlObjectMember(object, *desc);
}

// With no record to offset into, fields that use memory need an address of their own.
void SlGlobalFields(const SlFieldDesc *desc)
{
	SlObjectFields(nullptr, desc);
}

/* ------------------------------------------------------------------------------------------------
 * Chunks
 * ---------------------------------------------------------------------------------------------- */

static const SlChunkDesc *const *GetChunkLists()
{
	return _sl_chunk_lists_override != nullptr ? _sl_chunk_lists_override : _chunk_handler_lists;
}

static void SlCallAutolengthChunk(void *arg)
{
	reinterpret_cast<ChunkSaveLoadProc *>(arg)();
}

static void SlSaveChunk(const SlChunkDesc &ch)
{
	SlWriteUint32(ch.id);
	_sl.plain_length_written = false;
	_sl.block_mode = (uint8)(ch.flags & CHUNK_TYPE_MASK);
	switch (_sl.block_mode) {
		case CHUNK_PLAIN: {
			_sl.need_length = LEN_WANTED;
			// Taken after the id and before the length word, which accounts for the 4 in the check
			// below.
			size_t start = SlGetOffs();
			if (ch.flags & CHUNK_MEASURE_FIRST) {
				SlAutolength(SlCallAutolengthChunk, reinterpret_cast<void *>(ch.save_proc));
			} else {
				ch.save_proc();
			}
			/* A plain chunk must have written its length, and then exactly that many bytes. */
			assert(_sl.need_length == LEN_NONE);
			assert(_sl.plain_length_written);
			assert(SlGetOffs() == start + 4 + _sl.plain_length);
			break;
		}
		case CHUNK_ARRAY:
		case CHUNK_SPARSE_ARRAY:
			_sl.last_array_index = 0;
			_sl.element_end_known = false;
			SlWriteByte(_sl.block_mode);
			ch.save_proc();
			CheckSavedElementEnd();
			// Element lengths are stored plus 1, so a 0 can only be the end marker.
			SlWriteSimpleGamma(0);
			break;
		default: SL_NOT_REACHED();
	}
	// Clears a length still wanted by a last element that was started but wrote nothing.
	_sl.need_length = LEN_NONE;
}

void SlSaveChunks()
{
	// The pass sits in the flags from bit 4 up. The whole table is walked once per pass, so a
	// chunk of pass 0 near the end of the table still precedes one of pass 1 at its start.
	for (uint pass = 0; pass != 4; pass++) {
		for (const SlChunkDesc *const *list = GetChunkLists(); *list != nullptr; list++) {
			for (const SlChunkDesc *ch = *list;; ch++) {
				if (((ch->flags & CHUNK_PASS_MASK) >> 4) == pass) SlSaveChunk(*ch);
				// Tested after the entry is handled, as the entry carrying CHUNK_LAST is a real
				// chunk.
				if (ch->flags & CHUNK_LAST) break;
			}
		}
	}
	SlWriteUint32(0);
}

static const SlChunkDesc *SlFindChunkHandler(uint32 id)
{
	for (const SlChunkDesc *const *list = GetChunkLists(); *list != nullptr; list++) {
		for (const SlChunkDesc *ch = *list;; ch++) {
			if (ch->id == id) return ch;
			if (ch->flags & CHUNK_LAST) break;
		}
	}
	return nullptr;
}

static void SlLoadChunk(const SlChunkDesc &ch)
{
	// For a plain chunk this byte also holds the length's top four bits. Bytes 0x10 0x23 0x45 0x67
	// give 0x1000000 + 0x230000 + 0x4567 = 0x1234567.
	byte m = SlGetByte();
	_sl.block_mode = m;
	_sl.obj_len = 0;
	_sl.element_end_known = false;
	_sl.array_ended = false;

	switch (m) {
		case CHUNK_ARRAY:
			_sl.array_index = 0;
			[[fallthrough]];
		case CHUNK_SPARSE_ARRAY:
			ch.load_proc();
			/* The load procedure must walk the chunk to its end marker. */
			if (!_sl.array_ended) SlError("chunk body not fully read");
			break;
		default: {
			if ((m & 0x0F) != CHUNK_PLAIN) SlError("Invalid chunk type");
			_sl.block_mode = CHUNK_PLAIN;
			size_t len = (size_t)(m >> 4) << 24;
			len += (size_t)SlGetByte() << 16;
			len += SlReadUint16();
			_sl.obj_len = len;
			_sl.element_end = SlGetOffs() + len;
			_sl.element_end_known = true;
			ch.load_proc();
			// The procedure must stop exactly at the end, since the next chunk's id is read from
			// wherever it stopped.
			size_t offs = SlGetOffs();
			if (offs < _sl.element_end) SlError("chunk body not fully read");
			if (offs > _sl.element_end) SlError("chunk body too short");
			_sl.element_end_known = false;
			break;
		}
	}
}

void SlLoadChunks()
{
	for (;;) {
		uint32 id = SlReadUint32();
		if (id == 0) {
			// Map fields held back by the last chunks are applied before the world is converted.
			FlushLoadedMapFields();
			return;
		}
		const SlChunkDesc *ch = SlFindChunkHandler(id);
		if (ch == nullptr) SlError("found unknown tag in savegame (sync error)");
		/* Every other chunk may look at the map: it sees the fields read before it. */
		if (!IsDeferredMapChunk(*ch)) FlushLoadedMapFields();
		SlLoadChunk(*ch);
	}
}

/* ------------------------------------------------------------------------------------------------
 * Formats by name and tag
 * ---------------------------------------------------------------------------------------------- */

const SaveFormat *GetSavegameFormat(const char *name)
{
	const SaveFormat *def = &_savegame_formats[SAVEGAME_FORMAT_COUNT - 1];
	if (name == nullptr || name[0] == '\0') return def;
	for (const SaveFormat &f : _savegame_formats) {
		// Entries without a tag or a writer cannot be chosen by name, as a file could not be
		// written or recognised with them.
		if (f.tag != 0 && f.init_write != nullptr && strcmp(name, f.name) == 0) return &f;
	}
	ShowInfoMessage("Savegame format '%s' is not available. Reverting to '%s'.", name, def->name);
	return def;
}

/* ------------------------------------------------------------------------------------------------
 * SaveOrLoad
 * ---------------------------------------------------------------------------------------------- */

static void SlCloseFile()
{
	if (_sl.fh != nullptr) {
		fclose(_sl.fh);
		_sl.fh = nullptr;
	}
}

static SaveOrLoadResult SaveGame(const char *filename)
{
	// The flag stays set until the game has handled the thread's message, so this also refuses
	// while a finished save is still unreported.
	if (IsSaveInProgress()) {
		/* The autosave skips quietly; anyone else is told and gets a failure. */
		if (!_autosave_due) ShowErrorBox(STR_0331_A_SAVE_IS_STILL, 0, 0, 0);
		return SLR_FAILED;
	}
	// The last thread may have finished without being joined, and StartSaveThread asserts that
	// none is left.
	WaitForSaveThread();
	// Must precede the creation of this save's own temporary file: it is not yet marked as running
	// and would match the pattern.
	RemoveStaleSaveTempFilesOf(filename);

	/* Write beside the target and rename over it only once the file is complete. */
	if (snprintf(_sl_target_name, sizeof(_sl_target_name), "%s", filename) >= (int)sizeof(_sl_target_name)) return SLR_FAILED;
	// A cut-off name would denote another file, so the save is given up. Both names have to be in
	// place before the thread starts, which renames one to the other.
	if (snprintf(_sl_temp_name, sizeof(_sl_temp_name), "%s.XXXXXX", filename) >= (int)sizeof(_sl_temp_name)) return SLR_FAILED;
	FILE *fh = OpenSaveTempFile(_sl_temp_name);
	if (fh == nullptr) return SLR_FAILED;

	SlResetState(true);
	_sl.fh = fh;
	if (!InitMem()) {
		SlCloseFile();
		remove(_sl_temp_name);
		return SLR_FAILED;
	}
	_sl.excpt_uninit = UnInitMem;
	// While collecting, bytes go to the memory blocks through this writer. The chosen format's own
	// writer runs later, in SaveFileToDisk.
	_sl.write_bytes = _savegame_formats[0].writer;
	_sl_version = SL_CURRENT_VERSION;
	_sl_minor_version = 0;

	/* The save thread compresses the stream block by block while it is being collected; from here on it owns the
	 * file. Without a thread the file is written once the stream is complete. */
	const bool threaded = StartSaveThread();
	try {
		StoreMainViewportPosition();
		SlSaveChunks();
		SlFlushWriteBuffer();
	} catch (const SlErrorException &e) {
		if (threaded) {
			/* The thread leaves no file behind and says nothing; the collector is freed once it has ended. */
			CloseSaveStream(SAVE_STREAM_ABORTED);
			// The thread may still be reading the collected blocks, so it must end before they are
			// freed below.
			WaitForSaveThread();
		} else {
			SlCloseFile();
			remove(_sl_temp_name);
		}
		if (_sl.excpt_uninit != nullptr) _sl.excpt_uninit();
		ShowInfoMessage("Save game failed: %s.", e.msg);
		return SLR_FAILED;
	}
	CloseSaveStream(SAVE_STREAM_COMPLETE);

	// The thread may be done already, but its message waits in the slot until the game handles it,
	// so the flag is not cleared before it is set.
	MarkSaveInProgress();
	if (threaded) return SLR_DONE;

	/* No thread: write it here and now. */
	if (SaveFileToDisk(false) != 0) return SLR_FAILED;
	// After a failure SaveFileToDisk has already ended the save through OnSaveFailed.
	OnSaveFinished();
	return SLR_DONE;
}

static SaveOrLoadResult LoadGame(const char *filename)
{
	// A running save may be writing this very file and still uses _sl, so it has to end first.
	WaitForSaveThread();

	FILE *fh = fopen(filename, "rb");
	if (fh == nullptr) return SLR_FAILED;

	SlResetState(false);
	_sl.fh = fh;

	byte hdr[8];
	if (fread(hdr, 1, sizeof(hdr), fh) != sizeof(hdr)) {
		SlCloseFile();
		return SLR_FAILED;
	}
	uint32 tag = ((uint32)hdr[0] << 24) | ((uint32)hdr[1] << 16) | ((uint32)hdr[2] << 8) | hdr[3];

	const SaveFormat *fmt = nullptr;
	for (const SaveFormat &f : _savegame_formats) {
		if (f.tag == tag) {
			fmt = &f;
			break;
		}
	}
	uint16 version = 0;
	uint8 minor = 0;
	if (fmt != nullptr) {
		version = (uint16)((hdr[4] << 8) | hdr[5]);
		minor = hdr[6];
		// Refused while the running game is still untouched. SLR_FAILED tells the caller so,
		// whereas SLR_RESET_WORLD means that the old world is lost.
		if (version > SL_CURRENT_VERSION) {
			SlCloseFile();
			return SLR_FAILED;
		}
	} else {
		/* The first savegames had no tag: LZO blocks with little-endian headers. */
		fmt = &_savegame_formats[1];
	}

	if (fmt->init_read == nullptr) {
		ShowInfoMessage("Loader for '%s' is not available.", fmt->name);
		SlCloseFile();
		return SLR_FAILED;
	}
	if (!fmt->init_read()) {
		SlCloseFile();
		return SLR_FAILED;
	}
	_sl.read_bytes = fmt->reader;
	_sl.read_into = fmt->read_into;
	_sl.excpt_uninit = fmt->uninit_read;
	// An empty buffer makes the first read fetch from the format.
	_sl.bufp = _sl.bufe = _sl.buf;

	_sl_version = version;
	_sl_minor_version = minor;

	/* From here on the old world is gone. */
	ResetGameWorld(0, 256, 256);
	try {
		SlLoadChunks();
	} catch (const SlErrorException &e) {
		SlCloseFile();
		if (_sl.excpt_uninit != nullptr) _sl.excpt_uninit();
		ShowInfoMessage("Load game failed: %s.", e.msg);
		return SLR_RESET_WORLD;
	}
	fmt->uninit_read();
	SlCloseFile();

	return ConvertLoadedGame() ? SLR_DONE : SLR_RESET_WORLD;
}

/** An old-format game: read into an empty 256 x 256 world, then converted as a game of version 0. */
static SaveOrLoadResult LoadOldGame(const char *filename)
{
	WaitForSaveThread();
	/* A file that cannot be read costs nothing of the game that runs. */
	FILE *f = fopen(filename, "rb");
	if (f == nullptr) {
		ShowInfoMessage("Load game failed: %s.", "the file cannot be opened");
		return SLR_FAILED;
	}
	fclose(f);
	ResetGameWorld(0, 256, 256);
	const char *err = nullptr;
	if (!LoadOldFormatGame(filename, &err)) {
		ShowInfoMessage("Load game failed: %s.", err);
		return SLR_RESET_WORLD;
	}
	// Set after reading and before the conversion, which then treats the world as one of the first
	// version.
	_sl_version = 0;
	_sl_minor_version = 0;
	return ConvertLoadedGame() ? SLR_DONE : SLR_RESET_WORLD;
}

SaveOrLoadResult SaveOrLoad(const char *filename, int mode)
{
	switch (mode) {
		case SL_SAVE_GAME: return SaveGame(filename);
		case SL_LOAD: return LoadGame(filename);
		case SL_LOAD_OLD_FORMAT: return LoadOldGame(filename);
		default: return SLR_FAILED;
	}
}

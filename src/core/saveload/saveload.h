/** @file saveload.h Savegame engine: chunk framing, field descriptors, the top-level save and load. */
#ifndef CORE_SAVELOAD_SAVELOAD_H
#define CORE_SAVELOAD_SAVELOAD_H

#include "core/stdafx.h"

#include <atomic>
#include <cstddef>

/**
 * Marks a loop over the whole map that every load runs: it gives a fuzzer no guidance worth its cost (a callback per
 * comparison per tile), so it is left without coverage feedback; the sanitizers still watch it.
 */
#if defined(__clang__)
#define SL_WHOLE_MAP_SCAN __attribute__((no_sanitize("coverage")))
#else
#define SL_WHOLE_MAP_SCAN
#endif

/* ------------------------------------------------------------------------------------------------
 * Top level
 * ---------------------------------------------------------------------------------------------- */

enum SaveOrLoadMode : int {
	SL_INVALID = -1,
	SL_LOAD = 0,
	SL_SAVE_GAME = 1,
	SL_LOAD_OLD_FORMAT = 2,
};

enum SaveOrLoadResult : int {
	SLR_DONE = 0,        ///< Loaded or saved (or, for a threaded save, the write has started).
	SLR_FAILED = 1,      ///< Nothing changed, or a save did not complete.
	SLR_RESET_WORLD = 2, ///< The world was cleared or left half-loaded; the caller starts an empty game.
};

/** The savegame version written by every save and the newest one accepted when loading. */
static constexpr uint16 SL_CURRENT_VERSION = 41;
/** A last-version field of this value means "still present". */
static constexpr uint16 SL_MAX_VERSION = 255;

/** Version of the savegame being read or written (41 after a save, 0 after an old-format load). */
extern uint16 _sl_version;
/** Minor version of the savegame being read. */
extern uint8 _sl_minor_version;

SaveOrLoadResult SaveOrLoad(const char *filename, int mode);

/** Saves the running game as "exit.sav" in the autosave directory. */
void WriteExitSave();

/**
 * Writes the autosave that the monthly step asked for (`_autosave_due`), named and rotated by the
 * settings max_num_autosaves and keep_all_autosave. Clears `_autosave_due` when the save starts or is
 * refused; a save already in progress makes it skip silently.
 */
void DoAutosave();
/** The name (without directory) that the next autosave gets; advances the rotation when @p advance. */
void GetAutosaveName(char *buf, size_t size, bool advance);

/* ------------------------------------------------------------------------------------------------
 * The save thread and its hand-over to the game loop
 * ---------------------------------------------------------------------------------------------- */

/** Values of the save thread's message slot. */
enum SaveThreadMessage : uint32 {
	SAVE_MSG_NONE = 0,
	SAVE_MSG_FINISHED = 1,
	SAVE_MSG_FAILED = 2,
};

/** Written by the save thread (through PostSaveThreadMessage), read and emptied by the game frame. */
extern std::atomic<uint32> _save_thread_message;

/** Joins a save thread that was started and forgets it; before every load, save and at exit. */
void WaitForSaveThread();
/** True while a save is being written (the busy cursor and the status bar notice are up). */
bool IsSaveInProgress();
/** Removes the temporary files that unfinished saves left in the save, autosave and scenario directories (not the
 * running save's own); the number removed. At start. */
uint RemoveStaleSaveTempFiles();
/** The same for the temporary files of one save's target file; before each save of it. */
uint RemoveStaleSaveTempFilesOf(const char *filename);
void MarkSaveInProgress();
void OnSaveFinished();
void OnSaveFailed();
/** What the game frame does once per frame: takes the save thread's message and ends the running save. */
void ProcessSaveThreadMessage();
/** The save thread's report; waits until the frame has emptied the slot (not once the program is exiting). */
void PostSaveThreadMessage(uint32 message);

/* ------------------------------------------------------------------------------------------------
 * Chunk handlers
 * ---------------------------------------------------------------------------------------------- */

using ChunkSaveLoadProc = void();
using AutolengthProc = void(void *arg);

enum ChunkFlags : uint32 {
	CHUNK_PLAIN = 0,
	CHUNK_ARRAY = 1,
	CHUNK_SPARSE_ARRAY = 2,
	CHUNK_TYPE_MASK = 3,
	CHUNK_LAST = 0x08,           ///< Last entry of its table.
	CHUNK_PASS_MASK = 0x30,      ///< Save pass 0-3 in bits 4-5.
	CHUNK_MEASURE_FIRST = 0x10,  ///< Pass 1; a plain chunk saved through SlAutolength.
};

/** One chunk: its id, its save and load procedures and its kind, pass and end-of-table flags. */
struct SlChunkDesc {
	uint32 id;                     ///< Four characters as a big-endian number; see SlChunkId.
	ChunkSaveLoadProc *save_proc;
	ChunkSaveLoadProc *load_proc;
	uint32 flags;
};

/** The four characters of a chunk id as the big-endian number held in SlChunkDesc::id. */
constexpr uint32 SlChunkId(const char (&s)[5])
{
	return ((uint32)(uint8)s[0] << 24) | ((uint32)(uint8)s[1] << 16) | ((uint32)(uint8)s[2] << 8) | (uint32)(uint8)s[3];
}

/* ------------------------------------------------------------------------------------------------
 * Field descriptors
 * ---------------------------------------------------------------------------------------------- */

/** Kind of a field descriptor. */
enum SlFieldKind : uint8 {
	FD_VALUE = 0,          ///< One scalar.
	FD_REFERENCE = 1,      ///< A pointer to a pooled object, stored as index + 1.
	FD_ARRAY = 2,          ///< An array of scalars.
	FD_STRING = 3,         ///< A string; count is the buffer size of a fixed buffer.
	FD_CONSTANT_BYTE = 8,  ///< Writes the file value, loads the in-game value.
	FD_INCLUDE = 9,        ///< Processes _sl_include_lists[version_from] on the same record.
	FD_END = 15,           ///< Ends a list.
};

/* File types: bits 0-3 of the conversion. */
static constexpr uint32 SLE_FILE_I8 = 0;
static constexpr uint32 SLE_FILE_U8 = 1;
static constexpr uint32 SLE_FILE_I16 = 2;
static constexpr uint32 SLE_FILE_U16 = 3;
static constexpr uint32 SLE_FILE_I32 = 4;
static constexpr uint32 SLE_FILE_U32 = 5;
static constexpr uint32 SLE_FILE_I64 = 6;
static constexpr uint32 SLE_FILE_U64 = 7;
static constexpr uint32 SLE_FILE_STRINGID = 8; ///< A string id, translated from the legacy numbering when loaded.
static constexpr uint32 SLE_FILE_STRING = 9;   ///< Only in string descriptors; the file type is not used there.

/* Memory types: bits 4-7 of the conversion. */
static constexpr uint32 SLE_VAR_BL = 0x00;
static constexpr uint32 SLE_VAR_I8 = 0x10;
static constexpr uint32 SLE_VAR_U8 = 0x20;
static constexpr uint32 SLE_VAR_I16 = 0x30;
static constexpr uint32 SLE_VAR_U16 = 0x40;
static constexpr uint32 SLE_VAR_I32 = 0x50;
static constexpr uint32 SLE_VAR_U32 = 0x60;
static constexpr uint32 SLE_VAR_I64 = 0x70;
static constexpr uint32 SLE_VAR_U64 = 0x80;
static constexpr uint32 SLE_VAR_NULL = 0x90;  ///< Nothing in memory: written as 0, skipped when read.
static constexpr uint32 SLE_VAR_STRB = 0xA0;  ///< Fixed buffer.
static constexpr uint32 SLE_VAR_STRBQ = 0xB0; ///< Fixed buffer, quoted in the configuration file.
static constexpr uint32 SLE_VAR_STR = 0xC0;   ///< Pointer to an allocated string (malloc'd, owned by the field).
static constexpr uint32 SLE_VAR_STRQ = 0xD0;  ///< Allocated string, quoted in the configuration file.

/* Flags of the conversion. */
static constexpr uint32 CONV_NOT_SAVED = 0x100;     ///< Never written to or read from a savegame.
static constexpr uint32 CONV_NOT_IN_CONFIG = 0x200; ///< Read from the configuration file, never written to it.
static constexpr uint32 CONV_LOCAL_ONLY = 0x400;    ///< A setting of this machine only.

/* The usual conversions. */
static constexpr uint32 SLE_BOOL = SLE_FILE_I8 | SLE_VAR_BL;
static constexpr uint32 SLE_INT8 = SLE_FILE_I8 | SLE_VAR_I8;
static constexpr uint32 SLE_UINT8 = SLE_FILE_U8 | SLE_VAR_U8;
static constexpr uint32 SLE_INT16 = SLE_FILE_I16 | SLE_VAR_I16;
static constexpr uint32 SLE_UINT16 = SLE_FILE_U16 | SLE_VAR_U16;
static constexpr uint32 SLE_INT32 = SLE_FILE_I32 | SLE_VAR_I32;
static constexpr uint32 SLE_UINT32 = SLE_FILE_U32 | SLE_VAR_U32;
static constexpr uint32 SLE_INT64 = SLE_FILE_I64 | SLE_VAR_I64;
static constexpr uint32 SLE_UINT64 = SLE_FILE_U64 | SLE_VAR_U64;
static constexpr uint32 SLE_STRINGID = SLE_FILE_STRINGID | SLE_VAR_U16;
static constexpr uint32 SLE_STRINGBUF = SLE_FILE_STRING | SLE_VAR_STRB;
static constexpr uint32 SLE_STRINGBQUOTE = SLE_FILE_STRING | SLE_VAR_STRBQ;
static constexpr uint32 SLE_STRING = SLE_FILE_STRING | SLE_VAR_STR;
static constexpr uint32 SLE_STRINGQUOTE = SLE_FILE_STRING | SLE_VAR_STRQ;

/** Reference kinds: the low byte of the conversion of an FD_REFERENCE. */
static constexpr uint32 SLREF_ORDER = 0;
static constexpr uint32 SLREF_VEHICLE = 1;
static constexpr uint32 SLREF_STATION = 2;
static constexpr uint32 SLREF_TOWN = 3;
static constexpr uint32 SLREF_VEHICLE_V4 = 4;  ///< Vehicle in the encoding of old savegames (raw index, 0xFFFF = none).
static constexpr uint32 SLREF_ROAD_STOP = 5;
static constexpr uint32 SLREF_ENGINE_RENEW = 6;
static constexpr uint32 SLREF_END = 7;

inline constexpr uint32 SlFileTypeOf(uint32 conv) { return conv & 0x0F; }
inline constexpr uint32 SlVarTypeOf(uint32 conv) { return conv & 0xF0; }

/** Size in bytes of a file type, 0 for the types without a size. */
inline constexpr uint SlFileTypeSize(uint32 conv)
{
	constexpr uint8 sizes[16] = {1, 1, 2, 2, 4, 4, 8, 8, 2, 0, 0, 0, 0, 0, 0, 0};
	return sizes[conv & 0x0F];
}

/** Size in bytes of a memory scalar type (0 for none and the string types). */
inline constexpr uint SlVarTypeSize(uint32 conv)
{
	constexpr uint8 sizes[16] = {1, 1, 1, 2, 2, 4, 4, 8, 8, 0, 0, 0, 0, 0, 0, 0};
	return sizes[(conv >> 4) & 0x0F];
}

/** One member of a record or one global, with the savegame versions in which it exists. */
struct SlFieldDesc {
	uint8 kind;            ///< SlFieldKind.
	uint32 conv;           ///< File type | memory type | flags; for references the SlRefType.
	uint16 count;          ///< Elements of an array; buffer size of a fixed string.
	uint16 version_from;   ///< First version; in-game value of a constant byte; list index of an include.
	uint16 version_to;     ///< Last version (SL_MAX_VERSION: still present); file value of a constant byte.
	size_t offset;         ///< Offset of the member inside its record (record descriptors).
	void *address;         ///< Address of the global (global descriptors); null for record members.
};

/**
 * Compile-time check that a descriptor's memory type fits the member it describes; a mismatch
 * (say a 32-bit conversion on a 16-bit member) would read or write past the member.
 */
consteval uint32 SlCheckedConv(uint8 kind, uint32 conv, size_t count, size_t member_size)
{
	size_t need = 0;
	switch (kind) {
		case FD_VALUE: need = SlVarTypeSize(conv); break;
		case FD_ARRAY: need = (size_t)SlVarTypeSize(conv) * count; break;
		case FD_REFERENCE: need = sizeof(void *); break;
		case FD_STRING: need = (SlVarTypeOf(conv) == SLE_VAR_STR || SlVarTypeOf(conv) == SLE_VAR_STRQ) ? sizeof(char *) : count; break;
		case FD_CONSTANT_BYTE: need = 1; break;
		default: need = member_size; break;
	}
	if (need != member_size) throw "savegame field descriptor does not fit its member";
	return conv;
}

#define SL_MEMBER_SIZE(base, member) sizeof(((base *)nullptr)->member)

/* Members of a record (targets are offsets). */
#define SLE_GENERAL(kind, base, member, conv, count, from, to) \
	SlFieldDesc{(kind), SlCheckedConv((kind), (conv), (count), SL_MEMBER_SIZE(base, member)), (count), (from), (to), offsetof(base, member), nullptr}
#define SLE_CONDVAR(base, member, conv, from, to) SLE_GENERAL(FD_VALUE, base, member, conv, 1, from, to)
#define SLE_CONDREF(base, member, reftype, from, to) SLE_GENERAL(FD_REFERENCE, base, member, reftype, 0, from, to)
#define SLE_CONDARR(base, member, conv, length, from, to) SLE_GENERAL(FD_ARRAY, base, member, conv, length, from, to)
#define SLE_CONDSTR(base, member, conv, length, from, to) SLE_GENERAL(FD_STRING, base, member, conv, length, from, to)
#define SLE_VAR(base, member, conv) SLE_CONDVAR(base, member, conv, 0, SL_MAX_VERSION)
#define SLE_REF(base, member, reftype) SLE_CONDREF(base, member, reftype, 0, SL_MAX_VERSION)
#define SLE_ARR(base, member, conv, length) SLE_CONDARR(base, member, conv, length, 0, SL_MAX_VERSION)
#define SLE_STR(base, member, conv, length) SLE_CONDSTR(base, member, conv, length, 0, SL_MAX_VERSION)
/** A record-type byte: @p file_value is written, @p game_value is stored when loading. */
#define SLE_WRITEBYTE(base, member, game_value, file_value) \
	SlFieldDesc{FD_CONSTANT_BYTE, SlCheckedConv(FD_CONSTANT_BYTE, 0, 0, SL_MEMBER_SIZE(base, member)), 0, (game_value), (file_value), offsetof(base, member), nullptr}
/** @p length bytes that the file holds in versions from..to and memory does not: written as 0, skipped when read. */
#define SLE_CONDNULL(length, from, to) SlFieldDesc{FD_ARRAY, SLE_FILE_U8 | SLE_VAR_NULL, (length), (from), (to), 0, nullptr}
#define SLE_NULL(length) SLE_CONDNULL(length, 0, SL_MAX_VERSION)
/** The fields of _sl_include_lists[index], processed on the same record. */
#define SLE_INCLUDE(index) SlFieldDesc{FD_INCLUDE, 0, 0, (index), 0, 0, nullptr}
#define SLE_END() SlFieldDesc{FD_END, 0, 0, 0, 0, 0, nullptr}

/* Globals (targets are addresses). */
#define SLEG_GENERAL(kind, variable, conv, count, from, to) \
	SlFieldDesc{(kind), SlCheckedConv((kind), (conv), (count), sizeof(variable)), (count), (from), (to), 0, (void *)&(variable)}
#define SLEG_CONDVAR(variable, conv, from, to) SLEG_GENERAL(FD_VALUE, variable, conv, 1, from, to)
#define SLEG_CONDREF(variable, reftype, from, to) SLEG_GENERAL(FD_REFERENCE, variable, reftype, 0, from, to)
#define SLEG_CONDARR(variable, conv, length, from, to) SLEG_GENERAL(FD_ARRAY, variable, conv, length, from, to)
#define SLEG_CONDSTR(variable, conv, length, from, to) SLEG_GENERAL(FD_STRING, variable, conv, length, from, to)
#define SLEG_VAR(variable, conv) SLEG_CONDVAR(variable, conv, 0, SL_MAX_VERSION)
#define SLEG_REF(variable, reftype) SLEG_CONDREF(variable, reftype, 0, SL_MAX_VERSION)
#define SLEG_ARR(variable, conv, length) SLEG_CONDARR(variable, conv, length, 0, SL_MAX_VERSION)
#define SLEG_STR(variable, conv, length) SLEG_CONDSTR(variable, conv, length, 0, SL_MAX_VERSION)
#define SLEG_CONDNULL(length, from, to) SLE_CONDNULL(length, from, to)
#define SLEG_END() SLE_END()

/** Descriptor lists named by FD_INCLUDE members (the fields common to all vehicle types). */
extern const SlFieldDesc *const _sl_include_lists[];
extern const uint _sl_include_list_count;

/* ------------------------------------------------------------------------------------------------
 * References between pooled objects
 * ---------------------------------------------------------------------------------------------- */

/**
 * How one reference kind maps between pointers and pool indices. @c get_index gives the pool index
 * of an item; @c get_item grows the pool to hold @p index and returns the item, or null when the
 * pool's block limit stops it (the load then fails with @c too_many).
 */
struct SlRefHandler {
	uint (*get_index)(const void *item);
	void *(*get_item)(uint index);
	const char *too_many; ///< "Vehicles: failed loading savegame: too many vehicles" and the like.
};

/** Indexed by SlRefType; a kind whose pool does not exist yet has null procedures. */
extern SlRefHandler _sl_ref_handlers[SLREF_END];

/* ------------------------------------------------------------------------------------------------
 * What chunk procedures call
 * ---------------------------------------------------------------------------------------------- */

/** Saves or loads one record through its descriptors; offsets are added to @p object. */
void SlObjectFields(void *object, const SlFieldDesc *desc);
/** Saves or loads a list of globals. */
void SlGlobalFields(const SlFieldDesc *desc);
/** Saves or loads one member; @p object is the record (null for globals). */
void SlObjectMember(void *object, const SlFieldDesc &sld);
/** Bytes one member takes in a savegame of the current version. */
size_t SlCalcObjMemberLength(const void *object, const SlFieldDesc &sld);
/** Bytes a whole record takes in a savegame of the current version. */
size_t SlCalcObjLength(const void *object, const SlFieldDesc *desc);
/** True when a member of versions from..to exists in the savegame being processed. */
bool SlIsObjectCurrentlyValid(uint16 version_from, uint16 version_to);

/** Before each element of an array or sparse-array chunk's save: its index (increasing for arrays). */
void SlStartElement(uint index);
/** The same as SlStartElement. */
inline void SlSetArrayIndex(uint index) { SlStartElement(index); }
/** Index of the next non-empty element of the chunk being loaded, or -1 at its end. */
int SlIterateArray();
/** Length of the current element's body, or of the current plain chunk's body. */
size_t SlElementLength();
/** While saving: writes the length of the current element or plain chunk (or adds it up when measuring). */
void SlSetLength(size_t length);
/** Saves a plain chunk body by running @p proc twice: once to measure, once to write. */
void SlAutolength(AutolengthProc *proc, void *arg);

void SlValueArray(void *array, uint count, uint32 conv);
void SlCopyBytes(void *ptr, size_t length);
/** Reads and drops @p length bytes of the stream. */
void SlSkipBytes(size_t length);

byte SlGetByte();
void SlWriteByte(byte b);
uint16 SlReadUint16();
uint32 SlReadUint32();
void SlWriteUint16(uint16 v);
void SlWriteUint32(uint32 v);
uint SlReadSimpleGamma();
void SlWriteSimpleGamma(size_t v);
/** Bytes of the gamma form of @p v. */
constexpr uint SlGetGammaLength(size_t v) { return 1 + (v >= 0x80) + (v >= 0x4000) + (v >= 0x200000); }

/** True while the engine is saving. */
bool SlIsSaving();

/** Ends the running save or load with @p msg; unwinds to SaveOrLoad (or the save thread). */
[[noreturn]] void SlError(const char *msg);

/* Scalar access by memory type, shared with the settings code. */
int64 SlReadMemValue(const void *ptr, uint32 conv);
void SlWriteMemValue(void *ptr, uint32 conv, int64 value);

#endif /* CORE_SAVELOAD_SAVELOAD_H */

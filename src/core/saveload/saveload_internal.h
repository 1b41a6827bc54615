/** @file saveload_internal.h Engine state shared by the chunk engine, the formats and the save thread. */
#ifndef CORE_SAVELOAD_SAVELOAD_INTERNAL_H
#define CORE_SAVELOAD_SAVELOAD_INTERNAL_H

#include "core/saveload/saveload.h"

#include <cstdio>
#include <cstdlib>

/** One compression format: its header tag and its read and write procedures (null when absent). */
struct SaveFormat {
	const char *name;
	uint32 tag;
	bool (*init_read)();
	size_t (*reader)();          ///< Fills the engine's buffer; the number of bytes delivered (0 at the end).
	void (*uninit_read)();
	bool (*init_write)();
	void (*writer)(const byte *data, size_t len); ///< Takes @p len bytes at @p data (the collector: its own buffer).
	void (*uninit_write)();
	/** Reads up to @p len stream bytes straight to @p dst, past the engine's buffer (0 at the end); may be null. */
	size_t (*read_into)(byte *dst, size_t len);
};

static constexpr uint SAVEGAME_FORMAT_COUNT = 4;
extern const SaveFormat _savegame_formats[SAVEGAME_FORMAT_COUNT];

/** Length request of the engine while saving. */
enum SlLengthRequest : uint8 {
	LEN_NONE = 0,
	LEN_WANTED = 1,  ///< The next element length is to be written.
	LEN_MEASURE = 2, ///< Only add lengths up.
};

struct SaveLoadState {
	bool save;                    ///< True while saving.
	uint8 need_length;            ///< SlLengthRequest.
	uint8 block_mode;             ///< Kind of the current chunk.
	size_t obj_len;               ///< Length of the current element or plain chunk.
	int array_index;              ///< Index of the element being saved or loaded.
	int last_array_index;         ///< Saving an array: the next index not yet written.
	size_t offs_base;             ///< Stream bytes that passed through the buffer before the current one.
	size_t element_end;           ///< Stream offset where the current element (or, loading, plain chunk) ends.
	bool element_end_known;       ///< element_end is valid.
	bool array_ended;             ///< Loading: SlIterateArray reached the chunk's end.
	size_t plain_length;          ///< Saving: the length a plain chunk declared.
	bool plain_length_written;    ///< Saving: the plain chunk has declared its length.

	size_t (*read_bytes)();
	size_t (*read_into)(byte *dst, size_t len); ///< The format's direct read for long copies; may be null.
	void (*write_bytes)(const byte *data, size_t len);

	byte *bufp;                   ///< Position in the buffer.
	byte *bufe;                   ///< End of the valid (reading) or usable (writing) buffer.
	byte *buf;                    ///< Start of the buffer.
	size_t bufsize;
	byte *buf_ori;                ///< The allocation the format made, freed by its finish procedure.

	FILE *fh;                     ///< The open file.

	void (*excpt_uninit)();       ///< Finish procedure of the active format, called on errors.
	const char *excpt_msg;
};

extern SaveLoadState _sl;

/** What SlError throws; caught by SaveOrLoad, SaveFileToDisk and the test helpers. */
struct SlErrorException {
	const char *msg;
};

/** Stream offset of the engine's position. */
inline size_t SlGetOffs() { return _sl.offs_base + (size_t)(_sl.bufp - _sl.buf); }

/** Resets the engine state for a save (@p save) or a load. */
void SlResetState(bool save);
/** Flushes the last partial write buffer to the active writer. */
void SlFlushWriteBuffer();

/** Saves every chunk of every table in pass order, then the 4-byte terminator. */
void SlSaveChunks();
/** Reads chunks up to the 4-byte terminator and dispatches them by id. */
void SlLoadChunks();

/* The map's field chunks are read into buffers of their own and written into the tile records together, before any
 * other chunk is read and at the end of the chunks. */
/** Whether @p ch is one of the field chunks whose writing into the records waits. */
bool IsDeferredMapChunk(const SlChunkDesc &ch);
/** Writes the field chunks read since the last call into the tile records. */
void FlushLoadedMapFields();
/** Forgets the field chunks of a load that ended without reaching its end. */
void DiscardLoadedMapFields();

/** The chunk handler tables, in saving and searching order; ended by null. */
extern const SlChunkDesc *const _chunk_handler_lists[];
/** When set, used in place of _chunk_handler_lists (tests run the engine on chunk sets of their own). */
extern const SlChunkDesc *const *_sl_chunk_lists_override;

/** Creates a new file from a mkstemp template (the name is completed in place); null on failure. */
FILE *OpenSaveTempFile(char *name_template);

[[noreturn]] inline void SlNotReached()
{
	assert(!"unreachable savegame engine state");
	abort();
}
#define SL_NOT_REACHED() SlNotReached()

/** Picks the writing format by name (empty: the default), with a message for an unknown name. */
const SaveFormat *GetSavegameFormat(const char *name);

static constexpr size_t SAVEGAME_BLOCK_SIZE = 131072;
static constexpr size_t SAVEGAME_MAX_BLOCKS = 500;
/* One more entry: a stream that fills its last block exactly starts the next, empty one. */
static constexpr size_t SAVEGAME_MAX_BLOCKS_TABLE = SAVEGAME_MAX_BLOCKS + 1;

/** Where the stream being collected stands, for the save thread that compresses it meanwhile. */
enum SaveStreamState : uint8 {
	SAVE_STREAM_OPEN = 0,     ///< More bytes are coming.
	SAVE_STREAM_COMPLETE = 1, ///< count is the whole stream.
	SAVE_STREAM_ABORTED = 2,  ///< The save failed while collecting: the writer stops and leaves no file.
};

/*
 * The collected stream of a save (the "memory" format), handed to the file by SaveFileToDisk. The save thread starts
 * with the collecting and compresses each block once it is full, so that the two overlap; it reads only blocks that
 * `published` says are complete, through the block table that the collector fills before it publishes them.
 */
struct ThreadedSaveState {
	size_t count;                            ///< Bytes handed to the collector.
	std::atomic<size_t> published;           ///< Bytes the save thread may read.
	std::atomic<uint8> stream_state;         ///< SaveStreamState.
	byte *blocks[SAVEGAME_MAX_BLOCKS_TABLE]; ///< Start of every block handed out, in order.
	uint8 ff_state;                          ///< Fast-forward state when the save started.
	std::atomic<bool> saveinprogress;
};
extern ThreadedSaveState _ts;

/** Makes the collected bytes up to _ts.count readable for the save thread. */
void PublishSaveBytes();
/** Ends the collected stream: complete, or aborted by a failed save. */
void CloseSaveStream(SaveStreamState state);

/** The open save file's final name and the temporary name it is written under. */
extern char _sl_target_name[512];
extern char _sl_temp_name[512];

/** Compresses the collected save into the open file and renames it over the target; 0 or 1. */
int SaveFileToDisk(bool threaded);

/** Starts the save thread; false when no thread can be created. */
bool StartSaveThread();

/* The collector: the "Savegame" pool. */
bool InitMem();
void UnInitMem();
/** Block @p index of the collector (131072 bytes); the save thread may call it for published blocks. */
byte *GetSavegameBlock(size_t index);

#endif /* CORE_SAVELOAD_SAVELOAD_INTERNAL_H */

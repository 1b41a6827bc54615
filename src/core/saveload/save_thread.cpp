/** @file save_thread.cpp Writing a collected savegame to disk, on the save thread when one can be made. */
#include "core/saveload/saveload_internal.h"

#include "core/date.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/misc.h"
#include "core/player.h"
#include "core/settings.h"
#include "core/thread.h"
#include "gfx/gfx.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/misc_gui.h"
#include "window/window.h"

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

std::atomic<uint32> _save_thread_message{SAVE_MSG_NONE};
ThreadedSaveState _ts;
char _sl_target_name[512];
char _sl_temp_name[512];

static GameThread *_save_thread = nullptr;
static uint _autosave_ctr = 0;

/* ------------------------------------------------------------------------------------------------
 * The game side of a running save
 * ---------------------------------------------------------------------------------------------- */

bool IsSaveInProgress() { return _ts.saveinprogress.load(); }

void MarkSaveInProgress()
{
	_ts.ff_state = _fast_forward_on;
	_fast_forward_on = 0;
	if (_cursor_state.sprite == SPR_CURSOR_MOUSE) SetStaticCursor(SPR_CURSOR_BUSY);
	PostWindowMessageByKey(WCLS_STATUS_BAR, 0, 1, 0, 0);
	_ts.saveinprogress = true;
}

void OnSaveFinished()
{
	_fast_forward_on = _ts.ff_state;
	if (_cursor_state.sprite == SPR_CURSOR_BUSY) SetStaticCursor(SPR_CURSOR_MOUSE);
	PostWindowMessageByKey(WCLS_STATUS_BAR, 0, 0, 0, 0);
	_ts.saveinprogress = false;
}

void OnSaveFailed()
{
	ShowErrorBox(STR_4007_GAME_COULD_NOT_BE, 0, 0, 0);
	OnSaveFinished();
}

void ProcessSaveThreadMessage()
{
	switch (_save_thread_message.exchange(SAVE_MSG_NONE)) {
		case SAVE_MSG_NONE: break;
		case SAVE_MSG_FINISHED: OnSaveFinished(); break;
		case SAVE_MSG_FAILED: OnSaveFailed(); break;
		default: SL_NOT_REACHED();
	}
}

void PostSaveThreadMessage(uint32 message)
{
	/* The frame empties the slot; nobody reads it any more once the program is exiting. */
	for (;;) {
		uint32 expected = SAVE_MSG_NONE;
		if (_save_thread_message.compare_exchange_strong(expected, message)) return;
		if (_exit_requested) return;
		usleep(10000);
	}
}

/* ------------------------------------------------------------------------------------------------
 * The file
 * ---------------------------------------------------------------------------------------------- */

FILE *OpenSaveTempFile(char *name_template)
{
	int fd = mkstemp(name_template);
	if (fd < 0) return nullptr;
	/* mkstemp makes the file private; a savegame is as readable as any other file the game writes. */
	mode_t mask = umask(0);
	umask(mask);
	fchmod(fd, 0666 & ~mask);
	FILE *fh = fdopen(fd, "wb");
	if (fh == nullptr) {
		close(fd);
		remove(name_template);
	}
	return fh;
}

/** Closes and removes the unfinished file and ends the compressor through @p uninit (when set), quietly. */
static void DiscardSaveFile(void (*uninit)())
{
	if (_sl.fh != nullptr) {
		fclose(_sl.fh);
		_sl.fh = nullptr;
	}
	remove(_sl_temp_name);
	if (uninit != nullptr) {
		try {
			uninit();
		} catch (const SlErrorException &) {
		}
	}
}

/** Closes the file, reporting any write the C library held back that did not reach the disk. */
static void CloseSaveFile()
{
	FILE *fh = _sl.fh;
	_sl.fh = nullptr;
	bool ok = fflush(fh) == 0;
	ok &= fsync(fileno(fh)) == 0 || errno == EINVAL;
	ok &= fclose(fh) == 0;
	if (!ok) SlError("file write failed");
}

/* ------------------------------------------------------------------------------------------------
 * The stream between the collector and the save thread
 * ---------------------------------------------------------------------------------------------- */

static std::mutex _save_stream_mutex;
static std::condition_variable _save_stream_cv;

void PublishSaveBytes()
{
	{
		std::lock_guard<std::mutex> lock(_save_stream_mutex);
		_ts.published.store(_ts.count, std::memory_order_release);
	}
	_save_stream_cv.notify_one();
}

void CloseSaveStream(SaveStreamState state)
{
	{
		std::lock_guard<std::mutex> lock(_save_stream_mutex);
		_ts.published.store(_ts.count, std::memory_order_release);
		_ts.stream_state.store(state, std::memory_order_release);
	}
	_save_stream_cv.notify_one();
}

/** Waits until more than @p have bytes are published or the stream is closed; the bytes published then. */
static size_t WaitForSaveBytes(size_t have)
{
	std::unique_lock<std::mutex> lock(_save_stream_mutex);
	_save_stream_cv.wait(lock, [have] { return _ts.published.load() > have || _ts.stream_state.load() != SAVE_STREAM_OPEN; });
	return _ts.published.load();
}

/** Thrown inside SaveFileToDisk when the collecting failed: nothing is written and nothing reported. */
struct SaveStreamAborted {};

int SaveFileToDisk(bool threaded)
{
	void (*uninit)() = nullptr;
	try {
		const SaveFormat *fmt = GetSavegameFormat(_savegame_format);

		byte hdr[8] = {(byte)(fmt->tag >> 24), (byte)(fmt->tag >> 16), (byte)(fmt->tag >> 8), (byte)fmt->tag, 0, SL_CURRENT_VERSION, 0, 0};
		if (fwrite(hdr, 1, sizeof(hdr), _sl.fh) != sizeof(hdr)) SlError("file write failed");

		if (!fmt->init_write()) SlError("cannot initialize compressor");
		uninit = fmt->uninit_write;

		/* Every block but the last is full; the last holds the rest (possibly nothing). Without a thread the stream
		 * is complete already; the save thread takes each block as soon as it is full. */
		size_t written = 0;
		for (size_t i = 0;; i++) {
			const size_t end = (i + 1) * SAVEGAME_BLOCK_SIZE;
			size_t published = _ts.published.load(std::memory_order_acquire);
			bool complete = !threaded;
			while (!complete && published < end) {
				SaveStreamState state = (SaveStreamState)_ts.stream_state.load(std::memory_order_acquire);
				if (state == SAVE_STREAM_ABORTED) throw SaveStreamAborted{};
				/* Closing publishes the last bytes first: what is published now is the whole stream. */
				complete = state == SAVE_STREAM_COMPLETE;
				published = complete ? _ts.published.load(std::memory_order_acquire) : WaitForSaveBytes(published);
			}
			if (published >= end) {
				fmt->writer(GetSavegameBlock(i), SAVEGAME_BLOCK_SIZE);
				written = end;
				continue;
			}
			/* The last block: the rest of the stream, possibly nothing. */
			fmt->writer(GetSavegameBlock(i), published - written);
			written = published;
			break;
		}

		uninit = nullptr;
		if (fmt->uninit_write != nullptr) fmt->uninit_write();
		assert(written == _ts.count);
		UnInitMem();

		CloseSaveFile();
		if (rename(_sl_temp_name, _sl_target_name) != 0) SlError("could not replace the old file");
	} catch (const SaveStreamAborted &) {
		/* The collecting side reports the failure and frees the collector once this thread has ended. */
		DiscardSaveFile(uninit);
		return 1;
	} catch (const SlErrorException &e) {
		DiscardSaveFile(uninit);
		/* The collector may still be filling: it is freed once the stream is closed. */
		if (threaded) {
			while (_ts.stream_state.load(std::memory_order_acquire) == SAVE_STREAM_OPEN)
				WaitForSaveBytes(_ts.published.load());
		}
		/* A collecting that failed as well is reported by the game, once: this thread then says nothing. */
		if (_ts.stream_state.load(std::memory_order_acquire) == SAVE_STREAM_ABORTED) return 1;
		UnInitMem();
		/* Standard output, as every other save message; printed directly, this may run on the save thread. */
		printf("Save game failed: %s.\n", e.msg);
		fflush(stdout);
		if (threaded) {
			PostSaveThreadMessage(SAVE_MSG_FAILED);
		} else {
			OnSaveFailed();
		}
		return 1;
	}

	if (threaded) PostSaveThreadMessage(SAVE_MSG_FINISHED);
	return 0;
}

static void *SaveThreadProc(void *)
{
	SaveFileToDisk(true);
	return nullptr;
}

bool StartSaveThread()
{
	assert(_save_thread == nullptr);
	_save_thread = ThreadCreate(SaveThreadProc, nullptr);
	return _save_thread != nullptr;
}

void WaitForSaveThread()
{
	if (_save_thread == nullptr) return;
	ThreadJoin(_save_thread);
	_save_thread = nullptr;
}

/* ------------------------------------------------------------------------------------------------
 * Exit save and autosaves
 * ---------------------------------------------------------------------------------------------- */

void WriteExitSave()
{
	/* A save that just finished would otherwise refuse this one; nobody reads its message after this. */
	WaitForSaveThread();
	ProcessSaveThreadMessage();

	char path[MAX_PATH_LEN];
	snprintf(path, sizeof(path), "%s%sexit.sav", _directories.autosave_dir, "/");
	SaveOrLoad(path, SL_SAVE_GAME);
}

/** The interactive company's name, for autosave names. */
static void GetCompanyNameForFile(char *buf, size_t size)
{
	buf[0] = '\0';
	const PlayerRecord &p = _players[_interactive_player < MAX_PLAYERS ? _interactive_player : 0];
	if (p.active && p.name_string != 0) {
		uint32 param = p.name_number;
		ResolveStringId(buf, p.name_string, &param, buf + size - 1, 1);
	}
	if (buf[0] == '\0') snprintf(buf, size, "%s", "Company");
}

/** The game date as year-month-day, for autosave names. */
static void GetDateForFile(char *buf, size_t size)
{
	DateParts d;
	SplitDate(_today, &d);
	snprintf(buf, size, "%d-%02d-%02d", (int)d.year, d.month + 1, d.day);
}

/** Replaces the characters that cannot stand in a file name. */
static void MakeFileNameSafe(char *s)
{
	for (; *s != '\0'; s++) {
		if (*s == '/' || *s == '\\' || *s == ':' || (uint8)*s < 0x20) *s = '_';
	}
}

void GetAutosaveName(char *buf, size_t size, bool advance)
{
	if (!_patch_settings.keep_all_autosave) {
		/* A rotation of max_num_autosaves files; none allowed still keeps one. */
		uint slots = std::max<uint>(_patch_settings.max_num_autosaves, 1);
		uint n = _autosave_ctr % slots;
		if (advance) _autosave_ctr = (n + 1) % slots;
		snprintf(buf, size, "autosave%u.sav", n);
		return;
	}

	/* Company name and date; a number is added when such a file exists already. */
	char company[128];
	char date[64];
	GetCompanyNameForFile(company, sizeof(company));
	GetDateForFile(date, sizeof(date));
	MakeFileNameSafe(company);
	MakeFileNameSafe(date);
	for (uint i = 0;; i++) {
		if (i == 0) {
			snprintf(buf, size, "%s, %s.sav", company, date);
		} else {
			snprintf(buf, size, "%s, %s (%u).sav", company, date, i);
		}
		char path[MAX_PATH_LEN * 2];
		snprintf(path, sizeof(path), "%s/%s", _directories.autosave_dir, buf);
		struct stat st;
		if (stat(path, &st) != 0 || i == 1000) return;
	}
}

void DoAutosave()
{
	if (!_autosave_due) return;
	/* A save that is still being written wins; this autosave is skipped without a word. */
	if (IsSaveInProgress()) {
		_autosave_due = 0;
		return;
	}

	char name[256];
	GetAutosaveName(name, sizeof(name), true);
	char path[MAX_PATH_LEN * 2];
	snprintf(path, sizeof(path), "%s/%s", _directories.autosave_dir, name);

	_autosave_due = 0;
	if (SaveOrLoad(path, SL_SAVE_GAME) != SLR_DONE) ShowErrorBox(STR_4007_GAME_COULD_NOT_BE, 0, 0, 0);
}

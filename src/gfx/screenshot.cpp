/** @file screenshot.cpp Screenshots of the screen as 8-bit BMP or PCX files. */
#include "gfx/screenshot.h"

#include "core/date.h"
#include "core/game_frame.h"
#include "core/game_main.h"
#include "core/player.h"
#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "strings/strings.h"
#include "table/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

// Saves the screen as a BMP or PCX file once a request is pending. RequestScreenshot only stores
// the kind; TakePendingScreenshot later clears it, picks a file name and calls the writer of the
// selected format, or hands that format to TakeWorldScreenshot. The writers know nothing of the
// screen: they pull batches of rows through a ScreenshotRowSource callback, here CopyScreenRows,
// and so never hold the whole picture. SetupScreenshotFormats must run before a saved format name
// takes effect.
const ScreenshotFormat _screenshot_formats[2] = {
    {"BMP", "bmp", WriteBmpScreenshot},
    {"PCX", "pcx", WritePcxScreenshot},
};
uint _screenshot_format_index;
uint8 _screenshot_request;
char _screenshot_name[128];

void SetupScreenshotFormats()
{
	// A saved name that matches no extension leaves index 0, BMP.
	_screenshot_format_index = 0;
	for (uint i = 0; i < lengthof(_screenshot_formats); i++) {
		if (strcmp(_screenshot_format_name, _screenshot_formats[i].extension) == 0) {
			_screenshot_format_index = i;
			break;
		}
	}
	_screenshot_request = SC_NONE;
}

void SelectScreenshotFormat(uint index)
{
	assert(index < lengthof(_screenshot_formats));
	_screenshot_format_index = index;
	// The extension is what SetupScreenshotFormats compares, so the choice is found again from the
	// setting.
	snprintf(_screenshot_format_name, sizeof(_screenshot_format_name), "%s", _screenshot_formats[index].extension);
}

const char *GetScreenshotFormatName(uint index)
{
	return index < lengthof(_screenshot_formats) ? _screenshot_formats[index].name : "";
}

void RequestScreenshot(uint8 kind)
{
	_screenshot_request = kind;
}
bool IsScreenshotPending()
{
	return _screenshot_request != SC_NONE;
}

/* ---------------------------------------------------------------------------------------------------------------
 * Writers.
 * ------------------------------------------------------------------------------------------------------------- */

namespace {

struct FileCloser {
	// Covers the early returns of the writers; on success they release the pointer and call fclose
	// themselves to see its result.
	void operator()(FILE *f) const { fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

void Le16(uint8 *p, uint v)
{
	p[0] = (uint8)v;
	p[1] = (uint8)(v >> 8);
}
void Le32(uint8 *p, uint32 v)
{
	Le16(p, v & 0xFFFF);
	Le16(p + 2, v >> 16);
}

bool WriteAll(FILE *f, const void *data, size_t len)
{
	return fwrite(data, 1, len, f) == len;
}

/** Rows per batch: about 64 KiB, at least 16 and at most 128 rows. */
uint RowsPerBatch(uint row_bytes)
{
	// A 640-byte row gives 102 rows and a 1920-byte row 34; an 8192-byte row would give 8 and is
	// raised to 16.
	return std::clamp<uint>(65536 / std::max<uint>(row_bytes, 1), 16, 128);
}

} // namespace

bool WriteBmpScreenshot(const char *path, ScreenshotRowSource source, void *userdata, uint w, uint h, int bpp, const Colour *palette)
{
	if (bpp != 8 || w == 0 || h == 0) return false;
	// BMP rows are padded to a multiple of four bytes: width 637 gives a pitch of 640. The 64-bit
	// sum cannot wrap before the size check below.
	const uint64 pitch = ((uint64)w + 3) & ~(uint64)3;
	/* The header holds the size in 32 bits: a bigger image cannot be written correctly. */
	const uint64 file_size = pitch * h + 1078;
	if (file_size > 0xFFFFFFFFu || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;

	File f(fopen(path, "wb"));
	if (f == nullptr) return false;

	uint8 hdr[54] = {};
	hdr[0] = 'B';
	hdr[1] = 'M';
	Le32(hdr + 2, (uint32)file_size);
	// The pixels start after 54 header bytes and 256 palette entries of four bytes: 54 + 1024 =
	// 1078.
	Le32(hdr + 10, 1078);
	Le32(hdr + 14, 40);
	Le32(hdr + 18, w);
	Le32(hdr + 22, h);
	Le16(hdr + 26, 1);
	Le16(hdr + 28, 8);
	if (!WriteAll(f.get(), hdr, sizeof(hdr))) return false;

	uint8 pal[256 * 4];
	for (uint i = 0; i < 256; i++) {
		pal[i * 4 + 0] = palette[i].b;
		pal[i * 4 + 1] = palette[i].g;
		pal[i * 4 + 2] = palette[i].r;
		pal[i * 4 + 3] = 0;
	}
	if (!WriteAll(f.get(), pal, sizeof(pal))) return false;

	const uint batch = RowsPerBatch((uint)pitch);
	// Zeroed, so padding bytes that the source does not fill reach the file as 0.
	std::unique_ptr<uint8[]> buf(new uint8[batch * pitch]());
	/* Bottom row first: fill a batch from the end and write it backwards. */
	for (uint remaining = h; remaining > 0;) {
		uint n = std::min(remaining, batch);
		remaining -= n;
		// The source fills rows top-down even here: with h = 100 and a batch of 34, the calls ask
		// for rows 66-99, 32-65 and 0-31.
		source(userdata, buf.get(), remaining, (uint)pitch, n);
		for (uint i = n; i-- > 0;) {
			if (!WriteAll(f.get(), buf.get() + i * pitch, pitch)) return false;
		}
	}
	// fclose flushes the last buffered bytes, so a full disk may show only here; release() keeps
	// the deleter from closing the file twice.
	return fclose(f.release()) == 0;
}

/** Run-length encodes one PCX row into @p out; returns the bytes written (at most 2 per pixel). */
static size_t EncodePcxRow(const uint8 *row, uint w, uint8 *out)
{
	size_t o = 0;
	for (uint i = 0; i < w;) {
		uint8 v = row[i];
		uint run = 1;
		// The count has six bits, so a run ends at 63: 70 pixels of value 5 become FF 05 C7 05.
		while (i + run < w && run < 63 && row[i + run] == v)
			run++;
		// A lone value of 0xC0 or more would be read as a count, so it gets a count of one: C5
		// becomes C1 C5.
		if (run > 1 || v >= 0xC0) out[o++] = (uint8)(0xC0 | run);
		out[o++] = v;
		i += run;
	}
	return o;
}

bool WritePcxScreenshot(const char *path, ScreenshotRowSource source, void *userdata, uint w, uint h, int bpp, const Colour *palette)
{
	/* The header stores sizes in 16 bits. */
	if (bpp != 8 || w == 0 || h == 0 || w > 0xFFFF || h > 0xFFFF) return false;

	File f(fopen(path, "wb"));
	if (f == nullptr) return false;

	uint8 hdr[128] = {};
	hdr[0] = 10;
	hdr[1] = 5;
	hdr[2] = 1;
	hdr[3] = 8;
	// PCX stores the last column and row, not the size: 640 x 480 is written as 639 and 479.
	Le16(hdr + 8, w - 1);
	Le16(hdr + 10, h - 1);
	Le16(hdr + 12, 320);
	Le16(hdr + 14, 320);
	hdr[65] = 1;
	Le16(hdr + 66, w);
	Le16(hdr + 68, 1);
	Le16(hdr + 70, w);
	Le16(hdr + 72, h);
	if (!WriteAll(f.get(), hdr, sizeof(hdr))) return false;

	const uint batch = RowsPerBatch(w);
	std::unique_ptr<uint8[]> buf(new uint8[(size_t)batch * w]);
	std::unique_ptr<uint8[]> enc(new uint8[(size_t)w * 2]);
	for (uint y = 0; y < h;) {
		uint n = std::min(h - y, batch);
		source(userdata, buf.get(), y, w, n);
		for (uint i = 0; i < n; i++) {
			size_t len = EncodePcxRow(buf.get() + (size_t)i * w, w, enc.get());
			if (!WriteAll(f.get(), enc.get(), len)) return false;
		}
		y += n;
	}

	uint8 pal[1 + 768];
	// Readers look for this marker 769 bytes before the end of the file, so nothing may follow the
	// palette.
	pal[0] = 12;
	for (uint i = 0; i < 256; i++) {
		pal[1 + i * 3] = palette[i].r;
		pal[2 + i * 3] = palette[i].g;
		pal[3 + i * 3] = palette[i].b;
	}
	if (!WriteAll(f.get(), pal, sizeof(pal))) return false;
	return fclose(f.release()) == 0;
}

/* ---------------------------------------------------------------------------------------------------------------
 * Taking a screenshot.
 * ------------------------------------------------------------------------------------------------------------- */

void CopyScreenRows(void *, uint8 *buf, uint y, uint pitch, uint n)
{
	// The two pitches may differ, so rows are copied one by one; bytes between the width and the
	// output pitch stay untouched.
	for (uint i = 0; i < n; i++)
		memcpy(buf + i * pitch, _screen.dst_ptr + (size_t)(y + i) * _screen.pitch, _screen.width);
}

void SanitizeFileNamePart(char *name)
{
	for (char *p = name; *p != '\0'; p++) {
		// Where char is signed, bytes from 0x80 up would be negative and count as control
		// characters; the cast keeps them.
		unsigned char c = (unsigned char)*p;
		if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') *p = '_';
	}
	/* A name of dots alone would name a directory. */
	while (name[0] == '.')
		name[0] = '_';
}

static bool FileExists(const char *path)
{
	struct stat st;
	return stat(path, &st) == 0;
}

/** String of the screenshot name: the company's name and the date. */
static constexpr StringId STR_SCREENSHOT_NAME = STR_4004_DEFAULT_SAVE_GAME_NAME;

/** The base of the file name: "screenshot" unless a running game names it after the local company. */
static void ScreenshotBaseName(char *buf, size_t size)
{
	// Stays empty outside a normal game or without a valid player, which selects the fallback name
	// below, as an empty string from GetString does.
	buf[0] = '\0';
	if (_play_mode == PM_NORMAL && IsValidPlayer(_interactive_player)) {
		const PlayerRecord &p = _players[_interactive_player];
		SetDParam(0, p.name_string);
		SetDParam(1, p.name_number);
		SetDParam(2, (uint32)_today);
		GetString(buf, STR_SCREENSHOT_NAME, buf + size - 1);
	}
	if (buf[0] == '\0') snprintf(buf, size, "screenshot");
}

const char *BuildScreenshotPath(const char *extension)
{
	// The result lives in this static buffer, so it holds only until the next call.
	static char path[256];
	char base[128];
	ScreenshotBaseName(base, sizeof(base));
	SanitizeFileNamePart(base);

	const char *dir = _directories.personal_dir != nullptr ? _directories.personal_dir : "";
	/* The extension must survive any cut, so the base name gives way first. */
	int room = (int)sizeof(path) - 1 - (int)strlen(dir) - (int)strlen(extension) - 1 - 12;
	if (room < 1) room = 1;
	// No separator is put between the two, so personal_dir must end with its own.
	int n = snprintf(path, sizeof(path), "%s%.*s.%s", dir, room, base, extension);
	if (n < 0) path[0] = '\0';
	// If "screenshot.bmp" exists, "screenshot #1.bmp" is tried next; after serial 99999 the last
	// name tried is returned.
	for (uint serial = 1; FileExists(path) && serial < 100000; serial++) {
		snprintf(path, sizeof(path), "%s%.*s #%u.%s", dir, room, base, serial, extension);
	}
	return path;
}

/** The fresh file name of the next screenshot in the current format, remembered for the message. */
static const char *NextScreenshotPath()
{
	const char *path = BuildScreenshotPath(_screenshot_formats[_screenshot_format_index].extension);
	const char *slash = strrchr(path, '/');
	snprintf(_screenshot_name, sizeof(_screenshot_name), "%s", slash != nullptr ? slash + 1 : path);
	return path;
}

bool TakePendingScreenshot()
{
	const ScreenshotFormat &fmt = _screenshot_formats[_screenshot_format_index];
	switch (_screenshot_request) {
	case SC_SCREEN:
		// Both calls must precede the writer, which reads the screen buffer directly and saves
		// whatever they leave in it.
		RestoreCursorBackground();
		DrawDirtyBlocks();
		// Cleared before writing, so a failed write is not tried again on the next call.
		_screenshot_request = SC_NONE;
		return fmt.writer(NextScreenshotPath(), CopyScreenRows, nullptr, _screen.width, _screen.height, 8, _screen_palette);

	case SC_WORLD:
		_screenshot_request = SC_NONE;
		return TakeWorldScreenshot(NextScreenshotPath(), &fmt);

	default:
		_screenshot_request = SC_NONE;
		return false;
	}
}

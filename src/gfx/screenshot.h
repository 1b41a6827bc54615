/** @file screenshot.h Screenshots of the screen as 8-bit BMP or PCX files. */
#ifndef GFX_SCREENSHOT_H
#define GFX_SCREENSHOT_H

#include "gfx/palette_table.h"

/** Fills @p n rows of the image from row @p y on into @p buf, one row every @p pitch bytes. */
using ScreenshotRowSource = void (*)(void *userdata, uint8 *buf, uint y, uint pitch, uint n);
using ScreenshotWriter = bool (*)(const char *path, ScreenshotRowSource source, void *userdata, uint w, uint h, int bpp,
                                  const Colour *palette);

struct ScreenshotFormat {
	const char *name;
	const char *extension;
	ScreenshotWriter writer;
};

enum ScreenshotRequest : uint8 {
	SC_NONE = 0,
	SC_SCREEN = 1,
	SC_WORLD = 2,
};

extern const ScreenshotFormat _screenshot_formats[2];
extern uint _screenshot_format_index;
extern uint8 _screenshot_request;
/** File name of the last screenshot taken. */
extern char _screenshot_name[128];

void SetupScreenshotFormats();
void SelectScreenshotFormat(uint index);
const char *GetScreenshotFormatName(uint index);
void RequestScreenshot(uint8 kind);
bool IsScreenshotPending();
bool TakePendingScreenshot();
/** A free file name in the personal directory for a screenshot with this extension. */
const char *BuildScreenshotPath(const char *extension);
/** Makes a company's text safe as a file name: no path separators, no control characters, no leading dots. */
void SanitizeFileNamePart(char *name);

void CopyScreenRows(void *userdata, uint8 *buf, uint y, uint pitch, uint n);

struct MapViewport;
/** Row source of the whole-map picture: draws rows y .. y + n - 1 of the viewport (userdata) into buf. */
void RenderMapRows(void *userdata, uint8 *buf, uint y, uint pitch, uint n);
/** The viewport of the whole-map picture: (width - 1 + height - 1) x 32 pixels wide, half as high. */
void SetupWorldScreenshotViewport(MapViewport *vp);
/** Writes the whole map in a format; false when the file cannot be written or the image is too big for its header. */
bool TakeWorldScreenshot(const char *path, const ScreenshotFormat *format);
bool WriteBmpScreenshot(const char *path, ScreenshotRowSource source, void *userdata, uint w, uint h, int bpp, const Colour *palette);
bool WritePcxScreenshot(const char *path, ScreenshotRowSource source, void *userdata, uint w, uint h, int bpp, const Colour *palette);

#endif /* GFX_SCREENSHOT_H */

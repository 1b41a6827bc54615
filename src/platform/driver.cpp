/** @file driver.cpp The driver lists of each kind and selection of a driver by name. */
#include "platform/driver.h"

#include "strings/string_utils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Holds the active video, sound and music drivers and switches them by name. Each DriverKind ties
// a list to a getter and setter for its own typed global, so one selection routine serves all
// three kinds. That routine either tries a list in order or splits the name from its parameters,
// closes the old driver and opens the new one. A driver becomes active only after its open
// succeeds, and reads its parameters through the GetDriverParam functions.
const VideoDriverOps *_active_video_driver;
const SoundDriverOps *_active_sound_driver;
const MusicDriverOps *_active_music_driver;

/*
 * The driver lists. With an empty name the first driver that opens is taken, so the
 * real drivers come before the null ones: add the SDL drivers at the top of their lists.
 */
static const DriverEntry _video_driver_list[] = {
	{"sdl", "SDL Video Driver", &_sdl_video_driver},
	{"null", "Null Video Driver", &_null_video_driver},
	{nullptr, nullptr, nullptr},
};

static const DriverEntry _sound_driver_list[] = {
	{"sdl", "SDL Sound Driver", &_sdl_sound_driver},
	{"null", "Null Sound Driver", &_null_sound_driver},
	{nullptr, nullptr, nullptr},
};

static const DriverEntry _music_driver_list[] = {
	{"extmidi", "External MIDI Driver", &_extmidi_music_driver},
	{"null", "Null Music Driver", &_null_music_driver},
	{nullptr, nullptr, nullptr},
};

// Indexed by DriverKindIndex, so the order must match that enum. The downcasts in the setters hold
// only while each list contains operation tables of its own kind.
const DriverKind _driver_kinds[DRIVER_KIND_COUNT] = {
	{_video_driver_list, "video",
		[]() -> const DriverOps * { return _active_video_driver; },
		[](const DriverOps *ops) { _active_video_driver = static_cast<const VideoDriverOps *>(ops); }},
	{_sound_driver_list, "sound",
		[]() -> const DriverOps * { return _active_sound_driver; },
		[](const DriverOps *ops) { _active_sound_driver = static_cast<const SoundDriverOps *>(ops); }},
	{_music_driver_list, "music",
		[]() -> const DriverOps * { return _active_music_driver; },
		[](const DriverOps *ops) { _active_music_driver = static_cast<const MusicDriverOps *>(ops); }},
};

void SelectDriver(int kind_index, const char *name)
{
	assert(kind_index >= 0 && kind_index < DRIVER_KIND_COUNT);
	SelectDriverOfKind(_driver_kinds[kind_index], name);
}

void SelectDriverOfKind(const DriverKind &kind, const char *name)
{
	if (name == nullptr || *name == '\0') {
		static const char *const no_params[] = {nullptr};
		for (const DriverEntry *d = kind.drivers; d->name != nullptr; d++) {
			if (d->ops->open(no_params) == nullptr) {
				kind.set_active(d->ops);
				return;
			}
		}
		error("Couldn't find any suitable %s driver", kind.name);
	}

	/* "name:param,param" gives the driver its parameters. */
	char buffer[256];
	strecpy(buffer, name, lastof(buffer));
	// The extra zeroed slot keeps the array null-terminated even with all 31 parameters used.
	const char *params[MAX_DRIVER_PARAMS + 1] = {};
	char *colon = std::strchr(buffer, ':');
	if (colon != nullptr) {
		*colon = '\0';
		// Splits in place: "sdl:a,b=2" yields "a" and "b=2". The texts point into buffer and die
		// when this function returns, so a driver must copy what it keeps.
		char *p = colon + 1;
		uint n = 0;
		while (n < MAX_DRIVER_PARAMS) {
			params[n++] = p;
			p = std::strchr(p, ',');
			if (p == nullptr) break;
			*p++ = '\0';
		}
	}

	const DriverEntry *found = nullptr;
	for (const DriverEntry *d = kind.drivers; d->name != nullptr; d++) {
		if (std::strcmp(d->name, buffer) == 0) {
			found = d;
			break;
		}
	}
	if (found == nullptr) error("No such %s driver: %s\n", kind.name, buffer);

	const DriverOps *old = kind.get_active();
	if (old != nullptr) old->close();
	// Cleared before the open, so the getter never reports the closed driver while the new one
	// starts.
	kind.set_active(nullptr);

	const char *err = found->ops->open(params);
	if (err != nullptr) error("Unable to load driver %s(%s). The error was: %s\n", found->name, found->description, err);
	kind.set_active(found->ops);
}

char *ListDriversForHelp(char *buf, const char *last)
{
	for (const DriverKind &kind : _driver_kinds) {
		buf += std::snprintf(buf, (size_t)(last - buf + 1), "List of %s drivers:\n", kind.name);
		// snprintf returns the full length wanted, so buf passes last when the text was cut; the
		// terminator then sits at last.
		if (buf > last) return const_cast<char *>(last);
		for (const DriverEntry *d = kind.drivers; d->name != nullptr; d++) {
			buf += std::snprintf(buf, (size_t)(last - buf + 1), "%10s: %s\n", d->name, d->description);
			if (buf > last) return const_cast<char *>(last);
		}
		buf = strecpy(buf, "\n", last);
	}
	return buf;
}

const char *GetDriverParam(DriverParams parm, const char *name)
{
	if (parm == nullptr) return nullptr;
	size_t len = std::strlen(name);
	for (; *parm != nullptr; parm++) {
		const char *p = *parm;
		// A matching prefix is not enough: for "vol", "volume=3" goes on to the next parameter,
		// "vol=3" gives "3". The first match wins.
		if (std::strncmp(p, name, len) == 0) {
			if (p[len] == '=') return p + len + 1;
			if (p[len] == '\0') return p + len;
		}
	}
	return nullptr;
}

bool GetDriverParamBool(DriverParams parm, const char *name)
{
	// Tests presence only, so "name=0" also counts as true.
	return GetDriverParam(parm, name) != nullptr;
}

int GetDriverParamInt(DriverParams parm, const char *name, int def)
{
	const char *p = GetDriverParam(parm, name);
	// The default applies only when the name is absent; a bare name gives 0.
	return p != nullptr ? std::atoi(p) : def;
}

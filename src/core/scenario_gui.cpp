/**
 * @file scenario_gui.cpp The whole-game runner's GUI directives.
 *
 * Pointer input goes through the SDL driver's pointer handling and keys through its key translation and the window
 * system's key dispatch, just as a player's input does. Coordinates are game-screen pixels, clamped to the screen.
 * Each directive prints one line on standard output.
 */
#include "core/scenario_gui.h"

#include "core/scenario_probe.h"

#include "core/game_main.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "gfx/screenshot.h"
#include "platform/video_sdl.h"
#include "strings/string_utils.h"
#include "strings/strings.h"
#include "window/input.h"
#include "window/widget.h"
#include "window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// Turns script lines into directive records, then replays them as pointer, key and print actions.
// ParseGuiDirective appends each accepted record to _directives, and its index there is the number
// the later calls take. CheckGuiGestures compares the whole list, so it belongs after the last
// parse. At run time a click or drag only presses its button at once and queues the rest in
// _pending_steps. RunGuiGestureSteps works that queue off on later frames, and has to come before
// a frame's own directives so that an old button is up before a new one goes down.
enum GuiKind { GK_MOVE, GK_CLICK, GK_DRAG, GK_WHEEL, GK_KEY, GK_TYPE, GK_SHOT, GK_WINDOWS, GK_PROBE, GK_TEXTS };

/** One key press as the SDL driver would see it. */
struct KeyStroke {
	uint sym;
	uint scancode;
	uint mod;
	// Zero when the key types nothing, or when ctrl, alt or meta is held with it.
	uint16 unicode;
};

struct GuiDirective {
	GuiKind kind;
	uint32 frame;
	// Stays 0 until SetGuiDirectiveLine fills it in; CheckGuiGestures reports it.
	uint line_no;
	// Kept as written and clamped only on use. For texts, x1 is the window class and y1 the window
	// number.
	int x1, y1, x2, y2;
	// Negative turns the wheel up, positive down.
	int steps; ///< wheel
	bool shift, ctrl, right;
	std::vector<KeyStroke> keys; ///< key, type
	std::string text;            ///< key name, typed text, shot file, probe directive
	std::string probe_args;
};

std::vector<GuiDirective> _directives;

/** A later step of a gesture: the pointer moves to (x, y), then the button goes up when release is set; a step with
 * let_go lets go of ctrl and shift, a frame after the release so that the frame handling the release still sees them. */
struct GestureStep {
	uint32 frame;
	int x, y;
	bool release;
	bool right;
	bool let_go = false;
};
// Steps run in the order they were queued, each at the first RunGuiGestureSteps call that has
// reached its frame.
std::vector<GestureStep> _pending_steps;

int ClampX(int x)
{
	// The inner max keeps the upper bound from falling below 0 when the screen has no width, since
	// std::clamp needs its bounds in order.
	return std::clamp(x, 0, std::max(0, _screen.width - 1));
}
int ClampY(int y)
{
	return std::clamp(y, 0, std::max(0, _screen.height - 1));
}

/** Splits off the next blank-separated word; false at the end. */
bool NextWord(const char *&p, std::string *word)
{
	while (*p == ' ' || *p == '\t')
		p++;
	// At the end *word keeps its old content, so callers must go by the result.
	if (*p == '\0') return false;
	const char *start = p;
	while (*p != '\0' && *p != ' ' && *p != '\t')
		p++;
	word->assign(start, (size_t)(p - start));
	return true;
}

bool ParseInt(const std::string &s, int *v)
{
	// strtol would take an empty string as a complete 0.
	if (s.empty()) return false;
	char *end;
	long n = strtol(s.c_str(), &end, 10);
	// The range also catches the extreme values strtol returns on overflow, and keeps the drag
	// arithmetic small: 8 * 200000 fits an int easily.
	if (*end != '\0' || n < -100000 || n > 100000) return false;
	*v = (int)n;
	return true;
}

struct NamedKey {
	const char *name;
	uint sym;
};

constexpr NamedKey _named_keys[] = {
    {"Escape", SDLK_ESCAPE}, {"Return", SDLK_RETURN},     {"KP_Enter", SDLK_KP_ENTER}, {"Backspace", SDLK_BACKSPACE}, {"Tab", SDLK_TAB},
    {"Space", SDLK_SPACE},   {"Insert", SDLK_INSERT},     {"Delete", SDLK_DELETE},     {"Home", SDLK_HOME},           {"End", SDLK_END},
    {"PageUp", SDLK_PAGEUP}, {"PageDown", SDLK_PAGEDOWN}, {"Left", SDLK_LEFT},         {"Right", SDLK_RIGHT},         {"Up", SDLK_UP},
    {"Down", SDLK_DOWN},     {"Pause", SDLK_PAUSE},
};

/** The console key: the key left of "1", told by its scan code. */
constexpr uint CONSOLE_SCANCODE = 49;

/** The stroke that types an ASCII character (shift for capitals). */
KeyStroke StrokeForAscii(char c)
{
	KeyStroke k{};
	if (c == ' ') {
		k.sym = SDLK_SPACE;
	} else {
		// Letters have lower-case key symbols, so 'A' becomes symbol 'a' with left shift and the
		// character 'A'. Other characters get no shift.
		k.sym = (uint)(uint8)tolower((uint8)c);
		if (isupper((uint8)c)) k.mod = KMOD_LSHIFT;
	}
	k.unicode = (uint16)(uint8)c;
	return k;
}

/** Reads "[shift+][ctrl+][alt+][meta+]KEY"; false when KEY is none the runner knows. */
bool ParseKeyName(const std::string &name, KeyStroke *out)
{
	std::string rest = name;
	uint mod = 0;
	static const struct {
		const char *prefix;
		uint mod;
	} mods[] = {{"shift+", KMOD_LSHIFT}, {"ctrl+", KMOD_LCTRL}, {"alt+", KMOD_LALT}, {"meta+", KMOD_LMETA}};
	// Passes repeat until one finds no prefix, so the order is free: "ctrl+shift+a" loses "ctrl+"
	// in the first pass and "shift+" in the second.
	for (bool found = true; found;) {
		found = false;
		for (const auto &m : mods) {
			size_t n = strlen(m.prefix);
			// A prefix is taken only when something follows it, so rest never runs empty here; a
			// bare "shift+" stays whole and fails as an unknown name.
			if (rest.size() > n && strncasecmp(rest.c_str(), m.prefix, n) == 0) {
				mod |= m.mod;
				rest.erase(0, n);
				found = true;
			}
		}
	}

	KeyStroke k{};
	bool typing = false; ///< the key types its character
	if (rest.size() == 1 && rest[0] > ' ' && rest[0] < 127) {
		// Lower case, because a capital in the name does not mean shift: "A" and "a" are the same
		// key, and only "shift+a" types 'A'.
		k = StrokeForAscii((char)tolower((uint8)rest[0]));
		typing = true;
	} else if (strcasecmp(rest.c_str(), "console") == 0) {
		k.sym = SDLK_BACKQUOTE;
		k.scancode = CONSOLE_SCANCODE;
		k.unicode = '`';
		typing = true;
	} else if ((rest[0] == 'F' || rest[0] == 'f') && rest.size() <= 3 && isdigit((uint8)rest[1])) {
		int n = atoi(rest.c_str() + 1);
		// atoi stops at the first non-digit, so "F1x" would pass as F1 without the check of the
		// third character. "F0" and "F13" fail the range.
		if (n < 1 || n > 12 || (rest.size() == 3 && !isdigit((uint8)rest[2]))) return false;
		k.sym = SDLK_F1 + (uint)(n - 1);
	} else if (rest.size() == 3 && strncasecmp(rest.c_str(), "KP", 2) == 0 && isdigit((uint8)rest[2])) {
		k.sym = SDLK_KP0 + (uint)(rest[2] - '0');
	} else {
		bool known = false;
		for (const NamedKey &nk : _named_keys) {
			if (strcasecmp(rest.c_str(), nk.name) == 0) {
				k.sym = nk.sym;
				known = true;
			}
		}
		if (!known) return false;
		// Space is the one entry of _named_keys that types a character.
		if (k.sym == SDLK_SPACE) {
			k.unicode = ' ';
			typing = true;
		}
	}
	// Replaces whatever modifiers StrokeForAscii set; only the written prefixes count.
	k.mod = mod;
	// With ctrl, alt or meta held the stroke carries no character. Shift alone changes letters
	// only: "shift+a" types 'A', while "shift+1" still carries '1'.
	if (!typing || (mod & (KMOD_CTRL | KMOD_ALT | KMOD_META))) {
		k.unicode = 0;
	} else if ((mod & KMOD_SHIFT) && k.unicode < 128 && isalpha(k.unicode)) {
		k.unicode = (uint16)toupper(k.unicode);
	}
	*out = k;
	return true;
}

/** The strokes that type a UTF-8 text; false when it is no valid text up to U+FFFF. */
bool ParseTypedText(const char *text, std::vector<KeyStroke> *out)
{
	const uint8 *s = reinterpret_cast<const uint8 *>(text);
	while (*s != '\0') {
		uint32 c;
		size_t len = Utf8Decode(&c, reinterpret_cast<const char *>(s));
		/* A malformed byte decodes as '?' of length 1: tell it from a real question mark. */
		if (c == '?' && *s != '?') return false;
		// A stroke holds 16 bits of character, and control characters are not text. Strokes
		// already added stay in *out, so a caller must drop the list on failure.
		if (c > 0xFFFF || c < 32 || c == 127) return false;
		s += len;
		if (c < 128) {
			out->push_back(StrokeForAscii((char)c));
		} else {
			// Beyond ASCII there is no key to name, so the stroke carries just the character.
			out->push_back(KeyStroke{0, 0, 0, (uint16)c});
		}
	}
	return !out->empty();
}

/** The extra words of click and drag: shift, ctrl, right. */
bool ParseGestureFlags(const char *&p, GuiDirective *d, std::string *error)
{
	std::string w;
	// The words may come in any order, and repeating one changes nothing.
	while (NextWord(p, &w)) {
		if (w == "shift") {
			d->shift = true;
		} else if (w == "ctrl") {
			d->ctrl = true;
		} else if (w == "right") {
			d->right = true;
		} else {
			*error = "unknown word '" + w + "' (shift, ctrl or right)";
			return false;
		}
	}
	return true;
}

// Leaves p behind the last number read, so the caller decides whether more words may follow.
bool ParseCoordinates(const char *&p, int count, int *v, std::string *error)
{
	std::string w;
	for (int i = 0; i < count; i++) {
		if (!NextWord(p, &w) || !ParseInt(w, &v[i])) {
			*error = "expected " + std::to_string(count) + " whole-number coordinates";
			return false;
		}
	}
	return true;
}

// Expects a zeroed *d and p just behind the verb. On failure *d may be half filled, and
// ParseGuiDirective then discards it.
bool ParseDirective(GuiDirective *d, const std::string &verb, const char *p, std::string *error)
{
	int v[4];
	std::string w;
	if (verb == "move") {
		d->kind = GK_MOVE;
		if (!ParseCoordinates(p, 2, v, error)) return false;
		d->x1 = v[0], d->y1 = v[1];
		if (NextWord(p, &w)) {
			*error = "move takes X Y only";
			return false;
		}
		return true;
	}
	if (verb == "click" || verb == "rclick") {
		d->kind = GK_CLICK;
		if (!ParseCoordinates(p, 2, v, error)) return false;
		d->x1 = v[0], d->y1 = v[1];
		d->right = verb == "rclick";
		return ParseGestureFlags(p, d, error);
	}
	if (verb == "drag") {
		d->kind = GK_DRAG;
		if (!ParseCoordinates(p, 4, v, error)) return false;
		d->x1 = v[0], d->y1 = v[1], d->x2 = v[2], d->y2 = v[3];
		return ParseGestureFlags(p, d, error);
	}
	if (verb == "wheel") {
		d->kind = GK_WHEEL;
		if (!ParseCoordinates(p, 2, v, error)) return false;
		d->x1 = v[0], d->y1 = v[1];
		// The second NextWord refuses a trailing word; it runs last because it overwrites w.
		if (!NextWord(p, &w) || !ParseInt(w, &d->steps) || d->steps == 0 || std::abs(d->steps) > 100 || NextWord(p, &w)) {
			*error = "wheel takes X Y STEPS (STEPS non-zero, at most 100 either way)";
			return false;
		}
		return true;
	}
	if (verb == "key") {
		d->kind = GK_KEY;
		KeyStroke k;
		if (!NextWord(p, &w) || !ParseKeyName(w, &k)) {
			*error = "unknown key name";
			return false;
		}
		d->text = w;
		d->keys.push_back(k);
		if (NextWord(p, &w)) {
			*error = "key takes one key name";
			return false;
		}
		return true;
	}
	if (verb == "type") {
		d->kind = GK_TYPE;
		// Only one blank separates the verb from the text; further blanks are typed.
		if (*p == ' ' || *p == '\t') p++;
		d->text = p;
		if (!ParseTypedText(p, &d->keys)) {
			*error = "type needs a text of printable characters up to U+FFFF";
			return false;
		}
		return true;
	}
	if (verb == "shot") {
		d->kind = GK_SHOT;
		if (!NextWord(p, &d->text) || NextWord(p, &w)) {
			*error = "shot takes one file name";
			return false;
		}
		// TakeShot appends the name to the personal directory, so it has to be a plain file name.
		if (d->text.find('/') != std::string::npos || d->text.find("..") != std::string::npos) {
			*error = "shot file names may not hold '/' or '..'";
			return false;
		}
		return true;
	}
	if (verb == "place" || verb == "query") {
		/* The probe window's directives: "place MODE", "query TEXT" (the rest of the line). */
		d->kind = GK_PROBE;
		while (*p == ' ' || *p == '\t') p++;
		d->text = verb;
		d->probe_args = p;
		while (!d->probe_args.empty() && (d->probe_args.back() == ' ' || d->probe_args.back() == '\t')) d->probe_args.pop_back();
		// Checked while the script is read, so a bad mode or an overlong text stops the runner
		// before the first frame.
		const char *problem = CheckProbeDirective(verb.c_str(), d->probe_args.c_str());
		if (problem != nullptr) *error = problem;
		return problem == nullptr;
	}
	if (verb == "texts") {
		/* "texts CLASS NUMBER": the strings that window draws. */
		d->kind = GK_TEXTS;
		if (!ParseCoordinates(p, 2, v, error)) return false;
		d->x1 = v[0], d->y1 = v[1];
		// The class is narrowed to 8 bits for the lookup, where 256 would turn into class 0.
		if (NextWord(p, &w) || v[0] < 0 || v[0] > 255 || v[1] < 0) {
			*error = "texts takes a window class 0-255 and a window number";
			return false;
		}
		return true;
	}
	if (verb == "windows") {
		d->kind = GK_WINDOWS;
		if (NextWord(p, &w)) {
			*error = "windows takes nothing";
			return false;
		}
		return true;
	}
	// Each verb in ParseGuiDirective's list has a branch above; one added only to that list would
	// end here with no error text.
	return false;
}

void PointerTo(int x, int y)
{
	/* The pointer is over the game's screen, as a mouse entering the window reports. */
	_cursor_state.in_window = 1;
	HandlePointerEvent(POINTER_MOTION, ClampX(x), ClampY(y), 0, false);
}

void ButtonDown(int x, int y, bool right)
{
	HandlePointerEvent(POINTER_BUTTON_DOWN, ClampX(x), ClampY(y), right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT, false);
}

void ButtonUp(int x, int y, bool right)
{
	HandlePointerEvent(POINTER_BUTTON_UP, ClampX(x), ClampY(y), right ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT, false);
}

void Press(const KeyStroke &k)
{
	// The held state has to surround the dispatch, so that handlers asking for ctrl or shift
	// during the key press see it.
	SetHeldModifiers((k.mod & KMOD_CTRL) != 0, (k.mod & KMOD_SHIFT) != 0);
	DispatchKeyPress(TranslateSdlKey(k.sym, k.scancode, k.mod, k.unicode));
	SetHeldModifiers(false, false);
}

/** The caption a window's title bar shows now, or "". */
std::string WindowCaption(const GuiWindow *w)
{
	for (uint i = 0; i < w->widget_count; i++) {
		if ((w->widgets[i].type & GW_TYPE_MASK) != GW_TITLE_BAR) continue;
		// A title bar without a string counts as having no caption.
		if (w->widgets[i].data == 0) return "";
		char buf[512];
		GetString(buf, w->widgets[i].data, lastof(buf));
		return buf;
	}
	return "";
}

void PrintWindows()
{
	printf("windows: %u\n", (uint)(_last_z_window - _z_windows));
	uint z = 0;
	for (GuiWindow **wz = _z_windows; wz != _last_z_window; wz++, z++) {
		const GuiWindow *w = *wz;
		printf("window %u class=%u number=%u left=%d top=%d width=%d height=%d caption=\"%s\"\n", z, w->window_class, w->window_number,
		       w->left, w->top, w->width, w->height, WindowCaption(w).c_str());
	}
}

/** The texts the window of the class and number draws, in drawing order, from its corner. */
void PrintWindowTexts(int cls, int number)
{
	GuiWindow *w = LookupWindow((uint8)cls, (uint32)number);
	if (w == nullptr) {
		printf("texts %d %d: none\n", cls, number);
		return;
	}
	// The texts are gathered by drawing the window again, so they show its present state.
	std::vector<DrawnWindowText> texts = RedrawWindowTexts(w);
	printf("texts %d %d: %u strings\n", cls, number, (uint)texts.size());
	for (const DrawnWindowText &t : texts) {
		std::string quoted;
		for (char c : t.text) {
			// Quotes and backslashes are escaped and a line break becomes a blank, so each text
			// stays on one output line with clear ends.
			if (c == '"' || c == '\\') quoted += '\\';
			quoted += c == '\n' ? ' ' : c;
		}
		printf("text %d,%d: \"%s\"\n", t.x, t.y, quoted.c_str());
	}
}

void TakeShot(const std::string &file)
{
	const char *dir = _directories.personal_dir != nullptr ? _directories.personal_dir : "";
	// Joined without a separator, so personal_dir has to end in one.
	std::string path = std::string(dir) + file;
	bool ok = _screen.dst_ptr != nullptr &&
	          WriteBmpScreenshot(path.c_str(), CopyScreenRows, nullptr, (uint)_screen.width, (uint)_screen.height, 8, _screen_palette);
	if (ok) {
		printf("shot %s %dx%d\n", file.c_str(), _screen.width, _screen.height);
	} else {
		printf("shot %s failed\n", file.c_str());
	}
}

} // namespace

int ParseGuiDirective(const char *text, uint32 frame, std::string *error)
{
	const char *p = text;
	std::string verb;
	if (!NextWord(p, &verb)) return GUI_NOT_A_DIRECTIVE;
	static const char *const verbs[] = {"move", "click", "rclick", "drag", "wheel", "key", "type", "shot", "windows", "texts", "place", "query"};
	// An unknown verb means a console line; a known verb with bad arguments is an error instead.
	if (std::find_if(std::begin(verbs), std::end(verbs), [&](const char *v) { return verb == v; }) == std::end(verbs)) {
		return GUI_NOT_A_DIRECTIVE;
	}
	GuiDirective d{};
	d.frame = frame;
	if (!ParseDirective(&d, verb, p, error)) return GUI_BAD_DIRECTIVE;
	_directives.push_back(std::move(d));
	return (int)_directives.size() - 1;
}

void SetGuiDirectiveLine(int id, uint line_no)
{
	_directives[(size_t)id].line_no = line_no;
}

bool CheckGuiGestures(std::string *error, uint *line_no)
{
	/* A click holds its button until the next frame, a drag for nine frames. */
	std::vector<const GuiDirective *> held;
	for (const GuiDirective &d : _directives) {
		if (d.kind == GK_CLICK || d.kind == GK_DRAG) held.push_back(&d);
	}
	// Script lines may stand in any frame order. The sort is stable, so of two gestures in one
	// frame the later line is reported.
	std::stable_sort(held.begin(), held.end(), [](const GuiDirective *a, const GuiDirective *b) { return a->frame < b->frame; });
	uint32 free_from = 0;
	for (const GuiDirective *d : held) {
		if (d->frame < free_from) {
			*error = "a gesture starts while another still holds a button";
			*line_no = d->line_no;
			return false;
		}
		// A click at frame 10 frees the button for frame 11, a drag at 10 for frame 19. These
		// spans must match the release steps queued in ExecuteGuiDirective.
		free_from = d->frame + (d->kind == GK_CLICK ? 1 : 9);
	}
	return true;
}

void RunGuiGestureSteps(uint32 frame)
{
	size_t kept = 0;
	// The size is read anew each round, so a step appended below is visited too and moved into the
	// kept part; otherwise the final resize would cut it off.
	for (size_t i = 0; i < _pending_steps.size(); i++) {
		// A copy, because push_back may move the vector's storage.
		const GestureStep s = _pending_steps[i];
		if (s.frame > frame) {
			_pending_steps[kept++] = s;
			continue;
		}
		if (s.let_go) {
			SetHeldModifiers(false, false);
		} else if (s.release) {
			ButtonUp(s.x, s.y, s.right);
			_pending_steps.push_back({frame + 1, s.x, s.y, false, s.right, true});
		} else {
			PointerTo(s.x, s.y);
		}
	}
	_pending_steps.resize(kept);
}

void ExecuteGuiDirective(int id, uint32 frame)
{
	const GuiDirective &d = _directives[(size_t)id];
	switch (d.kind) {
	case GK_MOVE:
		PointerTo(d.x1, d.y1);
		printf("move %d %d\n", ClampX(d.x1), ClampY(d.y1));
		break;
	case GK_CLICK:
		// Set before the press so its handler sees the modifiers; they stay held until the let_go
		// step after the release.
		SetHeldModifiers(d.ctrl, d.shift);
		PointerTo(d.x1, d.y1);
		ButtonDown(d.x1, d.y1, d.right);
		_pending_steps.push_back({frame + 1, d.x1, d.y1, true, d.right});
		printf("%s %d %d\n", d.right ? "rclick" : "click", ClampX(d.x1), ClampY(d.y1));
		break;
	case GK_DRAG:
		SetHeldModifiers(d.ctrl, d.shift);
		PointerTo(d.x1, d.y1);
		ButtonDown(d.x1, d.y1, d.right);
		for (int k = 1; k <= 8; k++) {
			// Multiplying before dividing keeps rounding from adding up: from 100 to 110 the steps
			// are 101, 102, 103, 105, 106, 107, 108, 110, ending exactly on the target.
			_pending_steps.push_back({frame + (uint32)k, d.x1 + k * (d.x2 - d.x1) / 8, d.y1 + k * (d.y2 - d.y1) / 8, false, d.right});
		}
		// The release gets a frame of its own after the eighth move.
		_pending_steps.push_back({frame + 9, d.x2, d.y2, true, d.right});
		printf("drag %d %d %d %d\n", ClampX(d.x1), ClampY(d.y1), ClampX(d.x2), ClampY(d.y2));
		break;
	case GK_WHEEL:
		PointerTo(d.x1, d.y1);
		// Each wheel step is one button press with no release: -3 sends three wheel-up presses.
		for (int i = 0; i < std::abs(d.steps); i++) {
			HandlePointerEvent(POINTER_BUTTON_DOWN, ClampX(d.x1), ClampY(d.y1), d.steps < 0 ? SDL_BUTTON_WHEELUP : SDL_BUTTON_WHEELDOWN,
			                   false);
		}
		printf("wheel %d %d %d\n", ClampX(d.x1), ClampY(d.y1), d.steps);
		break;
	case GK_KEY:
		Press(d.keys[0]);
		printf("key %s\n", d.text.c_str());
		break;
	case GK_TYPE:
		for (const KeyStroke &k : d.keys)
			Press(k);
		printf("type %s\n", d.text.c_str());
		break;
	case GK_SHOT:
		TakeShot(d.text);
		break;
	case GK_WINDOWS:
		PrintWindows();
		break;
	case GK_TEXTS:
		PrintWindowTexts(d.x1, d.y1);
		break;
	case GK_PROBE:
		// Printed first, so the line precedes anything the probe prints while the directive runs.
		printf("%s %s\n", d.text.c_str(), d.probe_args.c_str());
		RunProbeDirective(d.text.c_str(), d.probe_args.c_str());
		break;
	}
	fflush(stdout);
}

/**
 * @file scenario_probe.cpp The whole-game runner's probe window: `place MODE` starts a tile placement for it and
 * `query TEXT` asks it for a text; it prints on standard output what it is told. Only corvane-scenario has it.
 */
#include "core/scenario_probe.h"

#include "strings/strings.h"
#include "table/strings.h"
#include "window/misc_gui.h"
#include "window/placement.h"
#include "window/window.h"

#include <cstdio>
#include <cstring>

namespace {

static constexpr uint32 PROBE_NUMBER = 0xFFFF;

/** The drag a click of the probe's placement starts, -1 none. */
int _probe_drag = -1;

void ProbeWndProc(GuiWindow *, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_PLACE_AT_TILE:
		printf("probe: place_at_tile tile=%u x=%d y=%d\n", e->tile, e->x, e->y);
		if (_probe_drag >= 0) StartDragSelection(e->tile, (uint32)_probe_drag);
		break;
	case WEV_PLACE_DRAGGING:
		VpSelectTilesWithMethod(e->x, e->y, _placement.select_method);
		break;
	case WEV_PLACE_RELEASED:
		printf("probe: place_released start=%u end=%u method=%d\n", e->start_tile, e->tile, e->method);
		break;
	case WEV_PLACING_CANCELLED:
		printf("probe: placing_cancelled\n");
		break;
	case WEV_TEXT_ENTERED:
		printf("probe: text_entered \"%s\"\n", e->text);
		break;
	case WEV_TEXT_CANCELLED:
		printf("probe: text_cancelled\n");
		break;
	default:
		return;
	}
	fflush(stdout);
}

/** The probe window, opened when a directive first needs it (and again after the window system restarted). */
GuiWindow *ProbeWindow()
{
	GuiWindow *w = LookupWindow(WCLS_BUILD_TOOLBAR, PROBE_NUMBER);
	if (w == nullptr) w = LocalAllocateWindow(0, 0, 0, 0, ProbeWndProc, WCLS_BUILD_TOOLBAR, nullptr, PROBE_NUMBER);
	return w;
}

struct ProbePlaceMode {
	const char *name;
	uint8 mode;
	int drag; ///< the drag a click starts, -1 none
};
constexpr ProbePlaceMode _place_modes[] = {
    {"tile", PLACE_MODE_TILE, -1},        {"dot", PLACE_MODE_DOT, -1},           {"autorail", PLACE_MODE_AUTORAIL, -1},
    {"area", PLACE_MODE_TILE, DRAG_AREA}, {"line", PLACE_MODE_DOT, DRAG_X_OR_Y}, {"rail", PLACE_MODE_AUTORAIL, DRAG_RAIL_DIRS},
    {"none", PLACE_MODE_NONE, -1},
};

const ProbePlaceMode *FindPlaceMode(const char *name)
{
	for (const ProbePlaceMode &m : _place_modes) {
		if (strcmp(m.name, name) == 0) return &m;
	}
	return nullptr;
}

/** The query's text stays alive until the query has formatted it. */
char _probe_query_text[64];

} // namespace

const char *CheckProbeDirective(const char *name, const char *args)
{
	if (strcmp(name, "place") == 0) {
		return FindPlaceMode(args) != nullptr ? nullptr : "place: MODE is tile, dot, autorail, area, line, rail or none";
	}
	if (strcmp(name, "query") == 0) {
		return strlen(args) < sizeof(_probe_query_text) ? nullptr : "query: TEXT is at most 63 bytes";
	}
	return "not a probe directive";
}

void RunProbeDirective(const char *name, const char *args)
{
	if (CheckProbeDirective(name, args) != nullptr) return;
	if (strcmp(name, "place") == 0) {
		const ProbePlaceMode *m = FindPlaceMode(args);
		if (m->mode == PLACE_MODE_NONE) {
			CancelPlacement();
			_probe_drag = -1;
			return;
		}
		BeginPlacementForWindow(0, m->mode, ProbeWindow());
		_probe_drag = m->drag;
		return;
	}
	GuiWindow *w = ProbeWindow();
	snprintf(_probe_query_text, sizeof(_probe_query_text), "%s", args);
	ShowQueryString(AllocTempStringId(_probe_query_text), STR_280B_SIGN_TEXT, 30, 180, w->window_class, w->window_number, 0);
}

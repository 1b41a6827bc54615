/** @file music_gui.cpp The music player and the track selection of the custom playlists. */
#include "window/music_gui.h"

#include "core/settings.h"
#include "gfx/gfx.h"
#include "gfx/text.h"
#include "platform/driver.h"
#include "sound/music.h"
#include "strings/strings.h"
#include "table/strings.h"
#include "window/window.h"

#include <algorithm>
#include <cstring>

// Controls music playback through two windows: a player with its buttons and volume sliders, and
// an editor for the two custom playlists. Both work directly on _music_config and redraw from it,
// so they show the same selection. A change to the playlist, its tracks or the shuffle setting
// goes through RestartPlaylist, which stops the music and builds _active_playlist anew. The
// previous button instead reorders the active list in place. Song lists hold song numbers from 1
// and end with a 0.
static constexpr uint8 MUSIC_COLOUR = 14;
// Takes the song number as its parameter, so it is passed as a string parameter with the number
// right after it.
static constexpr StringId STR_SONG_TITLE = 0x70E8;

/* ---- The player ---- */

static const GuiWidget _music_player_widgets[] = {
    {GW_CLOSE_BUTTON, 0, MUSIC_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, MUSIC_COLOUR, 11, 299, 0, 13, STR_01F2_JUKEBOX, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, 0, MUSIC_COLOUR, 0, 21, 14, 35, 709, 0},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, 0, MUSIC_COLOUR, 22, 43, 14, 35, 710, 0},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, 0, MUSIC_COLOUR, 44, 65, 14, 35, 711, 0},
    {GW_ICON_BUTTON | GW_PUSH_FLAG, 0, MUSIC_COLOUR, 66, 87, 14, 35, 712, 0},
    {GW_PLAIN_PANEL, 0, MUSIC_COLOUR, 88, 299, 14, 35, 0, 0},
    {GW_PLAIN_PANEL, 0, MUSIC_COLOUR, 186, 201, 15, 34, 0, 0},
    {GW_PLAIN_PANEL, 0, MUSIC_COLOUR, 60, 239, 36, 56, 0, 0},
    {GW_PLAIN_PANEL, 0, MUSIC_COLOUR, 60, 239, 46, 52, 0, 0},
    {GW_PLAIN_PANEL | GW_PUSH_FLAG, 0, MUSIC_COLOUR, 0, 59, 36, 56, 0, 0},
    {GW_PLAIN_PANEL | GW_PUSH_FLAG, 0, MUSIC_COLOUR, 240, 299, 36, 56, 0, 0},
    {GW_PLAIN_PANEL | GW_PUSH_FLAG, 0, MUSIC_COLOUR, 0, 49, 57, 69, 0, 0},
    {GW_PLAIN_PANEL | GW_PUSH_FLAG, 0, MUSIC_COLOUR, 50, 99, 57, 69, 0, 0},
    {GW_PLAIN_PANEL | GW_PUSH_FLAG, 0, MUSIC_COLOUR, 100, 149, 57, 69, 0, 0},
    {GW_PLAIN_PANEL | GW_PUSH_FLAG, 0, MUSIC_COLOUR, 150, 199, 57, 69, 0, 0},
    {GW_PLAIN_PANEL | GW_PUSH_FLAG, 0, MUSIC_COLOUR, 200, 249, 57, 69, 0, 0},
    {GW_PLAIN_PANEL | GW_PUSH_FLAG, 0, MUSIC_COLOUR, 250, 299, 57, 69, 0, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The procedure goes by widget number: 2 to 5 control playback, 6 holds both volume sliders, 10 is
// shuffle, 11 opens the editor and 12 to 17 choose a playlist.
const WindowTemplate _music_player_template = {
    0,
    22,
    300,
    70,
    WCLS_JUKEBOX,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE,
    _music_player_widgets,
    MusicPlayerWndProc,
};

/* ---- The track selection ---- */

#define PLAYLIST_BUTTON(n)                                                                                                                 \
	{                                                                                                                                      \
		GW_PLAIN_PANEL, 0, MUSIC_COLOUR, 186, 245, 44 + 8 * (n), 50 + 8 * (n), 0, 0                                                        \
	}
// Widget 3 lists all tracks, 4 the chosen playlist, 5 to 10 are the playlist buttons and 11
// clears. The track rows are not widgets; their number comes from the mouse's y.
static const GuiWidget _playlist_editor_widgets[] = {
    {GW_CLOSE_BUTTON, 0, MUSIC_COLOUR, 0, 10, 0, 13, STR_009D_X, STR_01AB_CLOSE_THE_WINDOW},
    {GW_TITLE_BAR, 0, MUSIC_COLOUR, 11, 431, 0, 13, STR_020A_TRACK_SELECTION, STR_01AC_DRAG_TO_MOVE_THE},
    {GW_PLAIN_PANEL, 0, MUSIC_COLOUR, 0, 431, 14, 217, 0, 0},
    {GW_PLAIN_PANEL, 0, MUSIC_COLOUR, 2, 181, 22, 215, 0, STR_020F_CLICK_A_TRACK_TO},
    {GW_PLAIN_PANEL, 0, MUSIC_COLOUR, 250, 429, 22, 215, 0, STR_020F_CLICK_A_TRACK_TO},
    PLAYLIST_BUTTON(0),
    PLAYLIST_BUTTON(1),
    PLAYLIST_BUTTON(2),
    PLAYLIST_BUTTON(3),
    PLAYLIST_BUTTON(4),
    PLAYLIST_BUTTON(5),
    {GW_TEXT_BUTTON | GW_PUSH_FLAG, 0, MUSIC_COLOUR, 186, 245, 198, 209, STR_0210_CLEAR, 0},
    {GW_LIST_END, 0, 0, 0, 0, 0, 0, 0, 0},
};
#undef PLAYLIST_BUTTON

const WindowTemplate _playlist_editor_template = {
    0,
    94,
    432,
    218,
    WCLS_PLAYLIST_EDITOR,
    0,
    WTPL_TOOLTIPS | WTPL_WIDGET_CLICKS | WTPL_TITLE_BUTTONS | WTPL_AUTO_RAISE,
    _playlist_editor_widgets,
    PlaylistEditorWndProc,
};

/** The custom list of playlist 4 or 5, else null. */
static uint8 *CustomPlaylist(uint playlist)
{
	// The pointer leads into _music_config itself, so the editor's writes change the setting at
	// once. Null marks a preset list, which must not be edited.
	if (playlist == 4) return _music_config.custom_1;
	if (playlist == 5) return _music_config.custom_2;
	return nullptr;
}

static void RestartPlaylist()
{
	// Playback stops before the active list is replaced, so no song of the old list plays on.
	StopMusicPlayback();
	BuildActivePlaylist();
}

static void ChoosePlaylist(uint n)
{
	// The number is stored first, so that the rebuild and the redraw of both windows find the new
	// choice.
	_music_config.playlist = (uint8)n;
	MarkWindowDirtyByKey(WCLS_JUKEBOX, 0);
	MarkWindowDirtyByKey(WCLS_PLAYLIST_EDITOR, 0);
	RestartPlaylist();
}

static void DrawMusicPlayer(GuiWindow *w)
{
	SetWidgetLowered(w, 7, false);
	SetWidgetLowered(w, 9, false);
	DrawWindowWidgets(w);

	/* The level meter: nothing in it follows the sound. */
	GfxFillRect(187, 16, 200, 33, 0);
	// Eight lines two pixels apart, from y 33 for i = 0 up to y 19 for i = 7. The colour changes
	// at i = 5 and again at i = 7.
	for (int i = 0; i < 8; i++) {
		const uint8 colour = i < 5 ? 208 : i < 7 ? 191 : 184;
		GfxFillRect(187, 33 - 2 * i, 200, 33 - 2 * i, colour);
	}

	GfxFillRect(60, 46, 239, 52, 0);
	// Song 0 means that nothing is playing.
	if (_current_song == 0) {
		DrawText(62, 46, STR_0202_TRACK_NUMBER_FIELD_WHEN, 0);
		DrawTextCentred(155, 46, STR_0205_TRACK_TITLE_FIELD_WHEN, 0);
	} else {
		SetDParam(0, _current_song);
		// Numbers up to 9 use a string of their own, so that the field keeps two digits.
		DrawText(62, 46, _current_song > 9 ? STR_0204_TRACK_NUMBER_FIELD_TRACK : STR_0203_0, 0);
		SetDParam(0, STR_SONG_TITLE);
		SetDParam(1, _current_song);
		DrawTextCentred(155, 46, STR_0206_TRACK_TITLE_FIELD, 0);
	}
	DrawText(60, 38, STR_0207_TRACK_TITLE, 0);
	for (uint n = 0; n < NUM_PLAYLISTS; n++) {
		DrawTextCentred(25 + 50 * (int)n, 59, STR_01F4_ALL + n, n == _music_config.playlist ? 12 : 16);
	}
	DrawTextCentred(31, 43, STR_0208_SHUFFLE, _music_config.shuffle ? 12 : 16);
	DrawTextCentred(269, 43, STR_0209_EDIT, 16);
	DrawTextCentred(141, 15, STR_01FA_MUSIC, 16);
	DrawTextCentred(141, 29, STR_01FC_MIN_MAX, 16);
	DrawTextCentred(247, 15, STR_01FB_EFFECTS, 16);
	DrawTextCentred(247, 29, STR_01FC_MIN_MAX, 16);
	DrawBevelBox(108, 23, 174, 26, 14, 0x20);
	DrawBevelBox(214, 23, 280, 26, 14, 0x20);
	// Two volume steps make one pixel. The range 0 to 127 puts the music knob's left edge at 108
	// to 171, and its right edge ends at 174 with the groove.
	const int m = _music_config.music_vol / 2 + 108, fx = _music_config.effect_vol / 2 + 214;
	DrawBevelBox(m, 22, m + 3, 28, 14, 0);
	DrawBevelBox(fx, 22, fx + 3, 28, 14, 0);
}

int MusicVolumeFromClick(int x, uint8 *music, uint8 *effect)
{
	// The offset counts from the left edge of the volume panel at 88. Up to x 193 a click belongs
	// to the music slider, beyond that to the effects. Only the volume that was hit is written,
	// and the result says which: 0 none, 1 music, 2 effects.
	const int offset = x - 88;
	if (offset < 0) return 0;
	if (offset <= 105) {
		*music = (uint8)std::clamp(2 * (x - 109), 0, 127);
		// A click at x 140 gives 2 * (140 - 109) = 62, and the knob is then drawn from 139,
		// centred under the mouse.
		return 1;
	}
	*effect = (uint8)std::clamp(2 * (x - 215), 0, 127);
	return 2;
}

void MusicPlayerWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawMusicPlayer(w);
		break;
	case WEV_EVERY_FRAME:
		MarkWidgetDirty(w, 7);
		break;
	case WEV_CLICK:
		switch (e->widget) {
		case 2: // previous
			// Takes the last song of the active list to the front: 4, 7, 9 becomes 9, 4, 7.
			// Clearing _song_active marks the running song as over. Without an active song or with
			// an empty list the click does nothing.
			if (_song_active && _active_playlist[0] != 0) {
				uint last = 0;
				// The bound leaves the final byte of the list to its terminator, even when the
				// list is full.
				while (last + 1 < NUM_SONGS_PLAYLIST - 1 && _active_playlist[last + 1] != 0)
					last++;
				const uint8 song = _active_playlist[last];
				memmove(_active_playlist + 1, _active_playlist, last);
				_active_playlist[0] = song;
				_song_active = 0;
			}
			break;
		case 3: // next
			if (_song_active) RotatePlaylist();
			break;
		case 4:
			_music_config.playing = false;
			break;
		case 5:
			_music_config.playing = true;
			break;
		case 6: {
			const uint8 old_music = _music_config.music_vol;
			MusicVolumeFromClick(e->x, &_music_config.music_vol, &_music_config.effect_vol);
			// The driver is told only when the music volume moved and a driver exists. The effect
			// volume is just stored.
			if (_music_config.music_vol != old_music && _active_music_driver != nullptr) {
				_active_music_driver->apply_volume(_music_config.music_vol);
			}
			break;
		}
		case 10:
			_music_config.shuffle = !_music_config.shuffle;
			RestartPlaylist();
			break;
		case 11:
			OpenWindowOnce(&_playlist_editor_template, 0);
			break;
		default:
			if (e->widget >= 12 && e->widget <= 17) ChoosePlaylist((uint)e->widget - 12);
			break;
		}
		MarkWindowDirty(w);
		break;
	default:
		break;
	}
}

/** Draws the tracks of a list from y 23 in the small font, six pixels apart. */
static void DrawTrackList(int x, const uint8 *tracks, uint count)
{
	// A list ends at its 0 or after count entries, whichever comes first.
	for (uint i = 0; i < count && tracks[i] != 0; i++) {
		const uint n = tracks[i];
		// The row string takes the number, then the title string, then the number again as the
		// title's own parameter.
		SetDParam(0, n);
		SetDParam(1, STR_SONG_TITLE);
		SetDParam(2, n);
		DrawText(x, 23 + 6 * (int)i, n > 9 ? STR_020C_TRACK_SELECTION_ROWS_TRACKS : STR_020B_0, 12);
	}
}

static void DrawPlaylistEditor(GuiWindow *w)
{
	// Clear is available for playlists 4 and 5 alone; the state must be set before the widgets are
	// drawn.
	SetWidgetDisabled(w, 11, _music_config.playlist < 4);
	DrawWindowWidgets(w);
	GfxFillRect(3, 23, 180, 214, 0);
	GfxFillRect(251, 23, 428, 214, 0);
	DrawTextCentred(92, 15, STR_020D_ALL_TRACKS, 0);
	SetDParam(0, STR_01F4_ALL + _music_config.playlist);
	DrawTextCentred(340, 15, STR_020E_PLAYLIST, 0);

	// The font is global state. It is put back below, or the hint and later texts would come out
	// small.
	const int32 saved_font = _text_font;
	_text_font = FONT_SMALL;
	// Song numbers start at 1, so row 0 of the left list is song 1. The click on that list relies
	// on this.
	uint8 all[NUM_SONGS_AVAILABLE];
	for (uint i = 0; i < NUM_SONGS_AVAILABLE; i++)
		all[i] = (uint8)(i + 1);
	DrawTrackList(4, all, NUM_SONGS_AVAILABLE);
	for (uint n = 0; n < NUM_PLAYLISTS; n++) {
		DrawTextCentred(216, 45 + 8 * (int)n, STR_01F4_ALL + n, n == _music_config.playlist ? 12 : 16);
	}
	// One less than the array size, because the last byte is kept for the terminator.
	DrawTrackList(252, GetPlaylistSet(_music_config.playlist), NUM_SONGS_PLAYLIST - 1);
	_text_font = saved_font;
	/* The hint fits between the lists only when wrapped. */
	DrawTextWrappedCentred(216, 130, STR_020F_CLICK_A_TRACK_TO, 64);
}

void PlaylistEditorWndProc(GuiWindow *w, GuiEvent *e)
{
	switch (e->kind) {
	case WEV_REDRAW:
		DrawPlaylistEditor(w);
		break;
	case WEV_CLICK: {
		uint8 *custom = CustomPlaylist(_music_config.playlist);
		// Matches the six-pixel rows of DrawTrackList: y 41 is row 3. Division rounds towards
		// zero, so y 20 would also give row 0; hence the separate tests for y below 23.
		const int row = (e->y - 23) / 6;
		if (e->widget == 3) {
			if (custom == nullptr || e->y < 23 || row >= (int)NUM_SONGS_AVAILABLE) break;
			uint len = 0;
			while (len < NUM_SONGS_PLAYLIST - 1 && custom[len] != 0)
				len++;
			// A full list stays as it is. Otherwise the song goes to the end with a new terminator
			// behind it; the same song may be added more than once.
			if (len < NUM_SONGS_PLAYLIST - 1) {
				custom[len] = (uint8)(row + 1);
				custom[len + 1] = 0;
			}
			MarkWindowDirty(w);
			RestartPlaylist();
		} else if (e->widget == 4) {
			if (custom == nullptr || e->y < 23) break;
			uint len = 0;
			while (len < NUM_SONGS_PLAYLIST - 1 && custom[len] != 0)
				len++;
			// A click below the last track removes nothing.
			if (row >= (int)len) break;
			// The count includes the terminator. Removing row 1 from 5, 8, 3, 0 moves two bytes, 3
			// and 0, and leaves 5, 3, 0.
			memmove(custom + row, custom + row + 1, len - (uint)row);
			MarkWindowDirty(w);
			RestartPlaylist();
		} else if (e->widget >= 5 && e->widget <= 10) {
			ChoosePlaylist((uint)e->widget - 5);
		} else if (e->widget == 11) {
			if (custom == nullptr) break;
			// The whole array is zeroed, so the list is empty and no old track remains behind the
			// terminator.
			memset(custom, 0, NUM_SONGS_PLAYLIST);
			MarkWindowDirty(w);
			RestartPlaylist();
		}
		break;
	}
	default:
		break;
	}
}

void OpenMusicWindow()
{
	OpenWindowOnce(&_music_player_template, 0);
}

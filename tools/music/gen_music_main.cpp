/** @file gen_music_main.cpp Writes gm_qz00.gm .. gm_qz21.gm and the header of track titles.
 * Usage: gen_music GM_DIR TITLES_HEADER */
#include "common/file_util.h"
#include "music/midi_tunes.h"

#include <cstdio>

// Composes the tracks one after another, writes each to its own file and collects the matching
// table rows in h. The header is written last, so a music file that fails to write ends the run
// with status 1 before the header is touched.
int main(int argc, char **argv)
{
	if (argc != 3) {
		fprintf(stderr, "usage: %s GM_DIR TITLES_HEADER\n", argv[0]);
		return 2;
	}
	std::string h = "/* Generated with the music files: the track table's file names and titles. */\n"
		"#ifndef TABLE_MUSIC_TRACKS_H\n#define TABLE_MUSIC_TRACKS_H\n\n"
		"struct GeneratedMusicTrack {\n\tconst char *file;\n\tconst char *title;\n};\n\n"
		"/** Tracks 1-22 in order. */\ninline constexpr GeneratedMusicTrack _generated_music_tracks[22] = {\n";
	for (unsigned track = 1; track <= musgen::TRACK_COUNT; track++) {
		char name[32];
		// Tracks count from 1 but file names from 0: track 1 becomes gm_qz00.gm, track 22
		// gm_qz21.gm.
		snprintf(name, sizeof(name), "gm_qz%02u.gm", track - 1);
		if (!WriteIfChanged(std::string(argv[1]) + "/" + name, musgen::ComposeTrack(track))) {
			fprintf(stderr, "gen_music: cannot write %s/%s\n", argv[1], name);
			return 1;
		}
		h += std::string("\t{\"") + name + "\", \"" + musgen::TrackTitle(track) + "\"},\n";
	}
	h += "};\n\n#endif /* TABLE_MUSIC_TRACKS_H */\n";
	if (!WriteIfChanged(argv[2], h)) {
		fprintf(stderr, "gen_music: cannot write %s\n", argv[2]);
		return 1;
	}
	return 0;
}

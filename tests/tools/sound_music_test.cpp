/** @file sound_music_test.cpp The generated sound bank parses to 73 usable effects; the music files are valid
 * standard MIDI files. */
#include "common/file_util.h"
#include "music/midi_tunes.h"
#include "sound/sound_bank.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

uint32_t Le32(const std::string &s, size_t at)
{
	return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8 | uint8_t(s[at + 2]) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}
uint32_t Be32(const std::string &s, size_t at)
{
	return uint32_t(uint8_t(s[at])) << 24 | uint8_t(s[at + 1]) << 16 | uint8_t(s[at + 2]) << 8 | uint8_t(s[at + 3]);
}

struct Effect {
	std::string name;
	unsigned channels = 0, bits = 0;
	std::string samples;
};

/** Reads the archive the way the game's bank loader does: catalogue, name, RIFF chunks. */
bool ParseBank(const std::string &f, std::vector<Effect> &out, std::string &error)
{
	if (f.size() < 8) { error = "too short"; return false; }
	size_t n = Le32(f, 0) / 8;
	for (size_t i = 0; i < n; i++) {
		size_t off = Le32(f, 8 * i), size = Le32(f, 8 * i + 4);
		if (off + size > f.size() || size < 1) { error = "entry outside the file"; return false; }
		Effect e;
		size_t p = off;
		uint8_t len = uint8_t(f[p++]);
		e.name = std::string(f.c_str() + p);
		if (e.name.size() + 1 != len) { error = "name length"; return false; }
		p += len;
		if (f.compare(p, 4, "RIFF") != 0 || f.compare(p + 8, 4, "WAVE") != 0) { error = "no RIFF/WAVE"; return false; }
		p += 12;
		while (p + 8 <= off + size) {
			std::string tag = f.substr(p, 4);
			uint32_t csize = Le32(f, p + 4);
			p += 8;
			if (tag == "fmt ") {
				e.channels = uint8_t(f[p + 2]) | uint8_t(f[p + 3]) << 8;
				e.bits = uint8_t(f[p + 14]);
				if (csize < 16) { error = "short fmt chunk"; return false; }
			} else if (tag == "data") {
				e.samples = f.substr(p, csize);
			} else {
				error = "unexpected chunk " + tag;
				return false;
			}
			p += csize;
		}
		if (p != off + size) { error = "entry size does not match its chunks"; return false; }
		out.push_back(e);
	}
	return true;
}

} // namespace

TEST(SoundBank, SeventyThreeUsableDistinctEffects)
{
	std::string bank, error;
	ASSERT_TRUE(ReadWholeFile(CORVANE_GAME_DIR "/data/fxbank.cat", bank));
	std::vector<Effect> effects;
	ASSERT_TRUE(ParseBank(bank, effects, error)) << error;
	ASSERT_EQ(effects.size(), 73u);
	std::set<std::string> names, sounds;
	for (const Effect &e : effects) {
		EXPECT_EQ(e.channels, 1u) << e.name;
		EXPECT_EQ(e.bits, 8u) << e.name;
		ASSERT_FALSE(e.samples.empty()) << e.name;
		EXPECT_LE(e.samples.size(), sndgen::SAMPLE_RATE * 2u) << e.name << " is not short";
		/* Audible: the samples swing well away from the silent middle value. */
		int lo = 255, hi = 0;
		for (char c : e.samples) {
			lo = std::min(lo, int(uint8_t(c)));
			hi = std::max(hi, int(uint8_t(c)));
		}
		EXPECT_GT(hi - lo, 64) << e.name;
		names.insert(e.name);
		sounds.insert(e.samples);
	}
	EXPECT_EQ(names.size(), 73u);
	EXPECT_EQ(sounds.size(), 73u);
}

TEST(SoundBank, EachSoundIdReachesItsOwnSample)
{
	/* The game plays sound id i with bank sample order[i]: ids 0-38 use 2-40, 39 uses 0, 40 uses 1, the rest their own. */
	std::set<unsigned> used;
	for (unsigned id = 0; id < 73; id++) used.insert(sndgen::BankSampleOfSoundId(id));
	EXPECT_EQ(used.size(), 73u);
	EXPECT_EQ(sndgen::BankSampleOfSoundId(0), 2u);
	EXPECT_EQ(sndgen::BankSampleOfSoundId(38), 40u);
	EXPECT_EQ(sndgen::BankSampleOfSoundId(39), 0u);
	EXPECT_EQ(sndgen::BankSampleOfSoundId(40), 1u);
	EXPECT_EQ(sndgen::BankSampleOfSoundId(41), 41u);
	/* So the sample at bank slot 21 is the click that sound id 19 plays. */
	std::string bank, error;
	ASSERT_TRUE(ReadWholeFile(CORVANE_GAME_DIR "/data/fxbank.cat", bank));
	std::vector<Effect> effects;
	ASSERT_TRUE(ParseBank(bank, effects, error));
	EXPECT_EQ(effects[21].name, sndgen::SynthesiseSound(19).name);

	/* The ids the game plays at fixed places reach samples made for that place: a farm must not sound like a jet, a
	 * rain forest not like a blast, a steam train not like a diesel. */
	struct Role {
		unsigned id;
		const char *sample;
	} roles[] = {
		{0, "construction splash"}, {1, "factory press"}, {2, "steam departure"}, {3, "steam whistle"}, {8, "train horn"},
		{12, "level crossing bell"}, {14, "train breakdown"}, {16, "explosion"}, {17, "train crash"}, {18, "cash"},
		{19, "click"}, {20, "news ticker"}, {21, "touch-down"}, {22, "rotor slowing"}, {29, "construction"},
		{30, "rail construction"}, {31, "road works"}, {34, "cow"}, {35, "sheep"}, {36, "rooster"},
		{37, "bridge construction"}, {38, "factory hum"}, {39, "fanfare"}, {40, "disappointment"}, {47, "bubble pop"},
		{49, "bubble blow"}, {52, "snow wind"}, {54, "tree falls"}, {55, "chainsaw"}, {56, "axe"}, {57, "owl"},
		{65, "maglev"}, {66, "jungle bird chirps"}, {67, "tropical bird call"}, {68, "frog croaks"}, {71, "monorail"},
		{72, "insects"},
	};
	for (const Role &r : roles) EXPECT_EQ(effects[sndgen::BankSampleOfSoundId(r.id)].name, r.sample) << "sound id " << r.id;
}

TEST(Music, StandardMidiFiles)
{
	std::set<std::string> titles, tunes;
	for (unsigned track = 1; track <= musgen::TRACK_COUNT; track++) {
		char path[256];
		snprintf(path, sizeof(path), "%s/gm/gm_qz%02u.gm", CORVANE_GAME_DIR, track - 1);
		std::string f;
		ASSERT_TRUE(ReadWholeFile(path, f)) << path;
		tunes.insert(f);
		ASSERT_GE(f.size(), 22u);
		EXPECT_EQ(f.compare(0, 4, "MThd"), 0);
		EXPECT_EQ(Be32(f, 4), 6u);
		EXPECT_EQ(f[8], 0);
		EXPECT_EQ(f[9], 0) << "format 0";
		EXPECT_EQ(f[11], 1) << "one track";
		EXPECT_EQ(f.compare(14, 4, "MTrk"), 0);
		ASSERT_EQ(Be32(f, 18) + 22, f.size()) << "track length";
		/* Walk the events: every note that starts also stops, and the track ends with its end event. */
		size_t p = 22;
		std::map<int, int> open;
		int notes = 0;
		bool ended = false;
		while (p < f.size() && !ended) {
			uint32_t delta = 0;
			uint8_t b;
			do {
				b = uint8_t(f[p++]);
				delta = delta << 7 | (b & 0x7F);
			} while (b & 0x80);
			uint8_t status = uint8_t(f[p++]);
			ASSERT_TRUE(status & 0x80) << "no running status is written";
			if (status == 0xFF) {
				uint8_t type = uint8_t(f[p++]), len = uint8_t(f[p++]);
				if (type == 0x2F) ended = true;
				p += len;
			} else if ((status & 0xF0) == 0x90 || (status & 0xF0) == 0x80) {
				int key = (status & 0x0F) << 8 | uint8_t(f[p]);
				ASSERT_LT(uint8_t(f[p]), 128);
				bool on = (status & 0xF0) == 0x90 && f[p + 1] != 0;
				open[key] += on ? 1 : -1;
				ASSERT_GE(open[key], 0);
				notes += on;
				p += 2;
			} else if ((status & 0xF0) == 0xC0) {
				p += 1;
			} else {
				FAIL() << "unexpected event " << int(status);
			}
		}
		EXPECT_TRUE(ended);
		EXPECT_EQ(p, f.size());
		EXPECT_GT(notes, 50);
		for (auto &[k, v] : open) EXPECT_EQ(v, 0) << "note left sounding";
		std::string title = musgen::TrackTitle(track);
		EXPECT_FALSE(title.empty());
		EXPECT_LT(title.size(), 64u);
		titles.insert(title);
	}
	EXPECT_EQ(titles.size(), musgen::TRACK_COUNT);
	EXPECT_EQ(tunes.size(), musgen::TRACK_COUNT);
}

/** @file midi_tunes.cpp Composes the 22 tunes: a chord progression, a bass line on the roots, a melody over the
 * chord tones and a light drum beat, all drawn from a seeded generator so that every build writes the same files. */
#include "midi_tunes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace musgen {

namespace {

const char *const TITLES[TRACK_COUNT] = {
	"Corvane Overture", "Morning Freight", "Signal Box Shuffle", "Along the Viaduct", "Harbour Lights",
	"Timetable Waltz", "Coal and Copper", "The Night Mail Runs", "Summit Tunnel", "Market Day",
	"Crossing the Plains", "Sleeper Car Lullaby", "Junction Blues", "Airfield Breeze", "Rails in the Rain",
	"Boomtown Rag", "Lighthouse Point", "Branch Line Ramble", "Steam and Steel", "Copper Canyon",
	"Depot at Dusk", "Last Train Home",
};

struct Rng {
	uint32_t s;
	unsigned Next(unsigned n)
	{
		s = s * 1103515245u + 12345u;
		return (s >> 16) % n;
	}
};

struct Event {
	uint32_t tick;
	uint8_t order; ///< note-offs before note-ons at the same tick
	std::vector<uint8_t> bytes;
};

void PutVarLen(std::string &out, uint32_t v)
{
	uint8_t buf[5];
	int n = 0;
	buf[n++] = v & 0x7F;
	while ((v >>= 7) != 0) buf[n++] = uint8_t(0x80 | (v & 0x7F));
	while (n > 0) out += char(buf[--n]);
}

void Put32BE(std::string &out, uint32_t v)
{
	for (int k = 3; k >= 0; k--) out += char((v >> (8 * k)) & 0xFF);
}

} // namespace

const char *TrackTitle(unsigned track)
{
	return track >= 1 && track <= TRACK_COUNT ? TITLES[track - 1] : "";
}

std::string ComposeTrack(unsigned track)
{
	constexpr uint32_t PPQ = 96;
	Rng rng{track * 7919u + 17u};
	bool minor = rng.Next(3) == 0;
	int key = 55 + int(rng.Next(10));           // tonic of the melody's octave
	unsigned bpm = 92 + rng.Next(50);
	static const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11}, MINOR[7] = {0, 2, 3, 5, 7, 8, 10};
	const int *scale = minor ? MINOR : MAJOR;
	static const int PROGRESSIONS[4][8] = {
		{0, 4, 5, 3, 0, 4, 3, 4}, {0, 5, 3, 4, 0, 5, 1, 4}, {0, 3, 0, 4, 5, 3, 1, 4}, {0, 0, 3, 3, 4, 4, 0, 4},
	};
	const int *prog = PROGRESSIONS[rng.Next(4)];
	static const uint8_t LEADS[] = {0, 11, 24, 40, 56, 65, 71, 73, 80};
	static const uint8_t BASSES[] = {32, 33, 35, 42};
	uint8_t lead = LEADS[rng.Next(sizeof(LEADS))], bass = BASSES[rng.Next(sizeof(BASSES))];

	std::vector<Event> ev;
	auto note = [&](uint32_t at, uint32_t len, uint8_t ch, int pitch, uint8_t vel) {
		ev.push_back({at, 1, {uint8_t(0x90 | ch), uint8_t(pitch), vel}});
		ev.push_back({at + len, 0, {uint8_t(0x80 | ch), uint8_t(pitch), 0}});
	};
	uint32_t us_per_beat = 60000000u / bpm;
	ev.push_back({0, 0, {0xFF, 0x51, 0x03, uint8_t(us_per_beat >> 16), uint8_t(us_per_beat >> 8), uint8_t(us_per_beat)}});
	ev.push_back({0, 0, {0xC0, lead}});
	ev.push_back({0, 0, {0xC1, bass}});

	/* Two passes over the eight bars, the second an octave variation; then the tonic to close. */
	int degree = 0;
	uint32_t t = 0;
	for (int pass = 0; pass < 2; pass++) {
		for (int bar = 0; bar < 8; bar++) {
			int root = prog[bar];
			int chord_tones[3] = {root, root + 2, root + 4};
			auto pitch_of = [&](int deg) { return key + 12 * (deg / 7 - (deg < 0 ? 1 : 0)) + scale[((deg % 7) + 7) % 7]; };
			/* Bass: root on beats 1 and 3, fifth on 2 and 4. */
			for (int beat = 0; beat < 4; beat++) {
				int deg = beat % 2 == 0 ? root : root + 4;
				note(t + beat * PPQ, PPQ - 8, 1, pitch_of(deg) - 24, 90);
			}
			/* Drums: kick on 1 and 3, snare on 2 and 4, hats on the off-beats. */
			for (int beat = 0; beat < 4; beat++) {
				note(t + beat * PPQ, 20, 9, beat % 2 == 0 ? 36 : 38, 70);
				note(t + beat * PPQ + PPQ / 2, 20, 9, 42, 45);
			}
			/* Melody: mostly steps towards a chord tone, in eighths and quarters. */
			uint32_t pos = 0;
			while (pos < 4 * PPQ) {
				uint32_t len = (rng.Next(3) == 0 ? PPQ : PPQ / 2);
				if (pos + len > 4 * PPQ) len = 4 * PPQ - pos;
				int target = chord_tones[rng.Next(3)] + (pass == 1 && rng.Next(2) ? 7 : 0);
				if (pos == 0) degree = target;
				else if (degree < target) degree++;
				else if (degree > target) degree--;
				else degree += int(rng.Next(3)) - 1;
				if (rng.Next(8) != 0) note(t + pos, len - 6, 0, pitch_of(degree), uint8_t(80 + rng.Next(30)));
				pos += len;
			}
			t += 4 * PPQ;
		}
	}
	note(t, 2 * PPQ, 0, key, 90);
	note(t, 2 * PPQ, 1, key - 24, 90);
	t += 2 * PPQ;

	std::stable_sort(ev.begin(), ev.end(), [](const Event &a, const Event &b) {
		return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
	});
	std::string trk;
	uint32_t last = 0;
	for (const Event &e : ev) {
		PutVarLen(trk, e.tick - last);
		last = e.tick;
		trk.append(reinterpret_cast<const char *>(e.bytes.data()), e.bytes.size());
	}
	PutVarLen(trk, t > last ? t - last : 0);
	trk += "\xFF\x2F";
	trk += '\0';

	std::string smf = "MThd";
	Put32BE(smf, 6);
	smf += std::string("\x00\x00\x00\x01", 4); // format 0, one track
	smf += char(PPQ >> 8);
	smf += char(PPQ & 0xFF);
	smf += "MTrk";
	Put32BE(smf, uint32_t(trk.size()));
	return smf + trk;
}

} // namespace musgen

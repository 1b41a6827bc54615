/** @file sound_bank.cpp Synthesised sound effects, each made for the role of the sound id that plays it. */
#include "sound_bank.h"

#include <algorithm>
#include <cmath>

namespace sndgen {

namespace {

// Makes an effect by running the recipe that a table holds for its sound id: the recipe mixes
// tones, filtered noise and struck partials into a Synth's floating-point buffer, which is then
// scaled and turned into 8-bit samples. Noise comes from seeds written in the recipes, so it
// repeats from run to run. Synthesis goes by sound id but the archive by bank position, so the
// caller must place each result through the id mapping before building the archive, which wraps
// the samples as WAVE files behind a catalogue.
constexpr double PI = 3.14159265358979323846;

/** A small deterministic noise source. */
struct Rng {
	uint32_t s;
	double Next()
	{
		s = s * 1664525u + 1013904223u;
		// The low 8 bits of such a generator repeat after short periods, so they are dropped; the
		// other 24 map to -1 up to just under 1.
		return double(s >> 8) / double(1 << 24) * 2.0 - 1.0;
	}
};

/** Building blocks, mixed into a float buffer in the range -1 .. 1. */
struct Synth {
	std::vector<double> buf;
	explicit Synth(double seconds) : buf(size_t(seconds * SAMPLE_RATE), 0.0) {}

	// Gain at t seconds into a sound of len seconds. For len 0.9 and release 0.2, t = 0.8 gives
	// 0.1 / 0.2 = 0.5. The attack is tested first, so it wins where a short sound makes the ramps
	// overlap.
	static double Envelope(double t, double len, double attack, double release)
	{
		if (t < attack) return t / attack;
		if (t > len - release) return std::max(0.0, (len - t) / release);
		return 1.0;
	}
	/** A tone sweeping from f0 to f1; shape 0 sine, 1 square, 2 saw, 3 triangle. */
	void Tone(double start, double len, double f0, double f1, double amp, int shape = 0, double attack = 0.005, double release = 0.05,
		double vibrato = 0)
	{
		// Phase is counted in cycles and summed sample by sample, so a changing frequency bends
		// the wave without jumps; taking it as f * t would distort a sweep.
		double phase = 0;
		size_t a = size_t(start * SAMPLE_RATE), n = size_t(len * SAMPLE_RATE);
		for (size_t i = 0; i < n && a + i < buf.size(); i++) {
			double t = double(i) / SAMPLE_RATE;
			// A sweep from 200 to 1200 Hz over 1 s is at 700 Hz after 0.5 s. Vibrato would then
			// move that by up to 2 percent, 14 Hz, either way.
			double f = f0 + (f1 - f0) * t / len;
			if (vibrato > 0) f *= 1.0 + 0.02 * std::sin(2 * PI * vibrato * t);
			phase += f / SAMPLE_RATE;
			double p = phase - std::floor(phase), v;
			switch (shape) {
				case 1: v = p < 0.5 ? 1 : -1; break;
				case 2: v = 2 * p - 1; break;
				case 3: v = 4 * std::fabs(p - 0.5) - 1; break;
				default: v = std::sin(2 * PI * p); break;
			}
			buf[a + i] += amp * v * Envelope(t, len, attack, release);
		}
	}
	/** Noise through a one-pole low-pass filter (smaller cut = darker), with a decaying or flat envelope. */
	void Noise(double start, double len, double amp, double cut, uint32_t seed, double decay = 0, double attack = 0.002)
	{
		Rng r{seed};
		double lp = 0;
		size_t a = size_t(start * SAMPLE_RATE), n = size_t(len * SAMPLE_RATE);
		for (size_t i = 0; i < n && a + i < buf.size(); i++) {
			double t = double(i) / SAMPLE_RATE;
			// Moves lp a fraction cut of the way towards the new random value: 1 would pass the
			// noise unchanged, while values near 0 follow its slow changes.
			lp += cut * (r.Next() - lp);
			double env = Envelope(t, len, attack, 0.03) * (decay > 0 ? std::exp(-t * decay) : 1.0);
			// Stronger filtering leaves a weaker signal, and the last factor roughly makes up for
			// it: cut 0.25 doubles the level. So cut must be above 0.
			buf[a + i] += amp * lp * env * (1.0 / std::sqrt(cut));
		}
	}
	/** A struck sound: a few decaying partials (bells, clanks, chimes). */
	void Strike(double start, double f, double amp, double decay, const std::vector<double> &partials)
	{
		size_t a = size_t(start * SAMPLE_RATE);
		// A strike has no length of its own and rings until the buffer ends, so duration and decay
		// decide what is left at the cut: decay 10 over 0.6 s leaves exp(-6), about 0.25 percent.
		for (size_t i = 0; a + i < buf.size(); i++) {
			double t = double(i) / SAMPLE_RATE;
			double v = 0;
			for (size_t k = 0; k < partials.size(); k++) v += std::sin(2 * PI * f * partials[k] * t) / double(k + 1);
			buf[a + i] += amp * v * std::exp(-t * decay) * std::min(1.0, t / 0.002);
		}
	}
	// Converts the mix to unsigned samples centred on 128. Mixes peaking above 0.9 are scaled down
	// to 0.9, while quieter ones keep their level. Results stay within 14 to 242; an unscaled sum
	// of 1.2 would reach 280 and wrap to 24 in a byte.
	std::vector<uint8_t> Pcm() const
	{
		double peak = 0;
		for (double v : buf) peak = std::max(peak, std::fabs(v));
		double g = peak > 0.9 ? 0.9 / peak : 1.0;
		std::vector<uint8_t> out(buf.size());
		for (size_t i = 0; i < buf.size(); i++) out[i] = uint8_t(std::lround(128 + 127 * buf[i] * g));
		return out;
	}
};

/** A horn of two or three detuned reed voices. */
void Horn(Synth &s, double start, double len, double f, double amp, int voices = 2)
{
	// The voices share amp, so together they cannot exceed it. They sound at 1, 1.26 and 1.52
	// times f, roughly a major third and a fifth above it: 262 Hz gives 262, 330 and 398.
	for (int v = 0; v < voices; v++) s.Tone(start, len, f * (1 + 0.26 * v), f * (1 + 0.26 * v), amp / voices, 2, 0.02, 0.06);
}

/** An engine: a pulsing low buzz whose pitch rises as it starts. */
void Engine(Synth &s, double len, double f0, double f1, double amp, double pulse, int shape, uint32_t seed)
{
	// The pulse goes in as Tone's vibrato, so it wavers the pitch and leaves the loudness alone; 0
	// gives a steady sweep.
	s.Tone(0, len, f0, f1, amp, shape, 0.05, 0.15, pulse);
	s.Noise(0, len, amp * 0.3, 0.2, seed, 0, 0.05);
}

struct Recipe {
	const char *name;
	void (*make)(Synth &s, unsigned id);
	double seconds;
};

// The lambda captures nothing, so it converts to the plain function pointer in Recipe. Commas in a
// body must stand inside parentheses, as in a call, or the preprocessor takes them as further
// macro arguments.
#define R(name, secs, body) {name, [](Synth &s, unsigned id) { (void)id; body; }, secs}

// A row's position is its sound id, so moving a row gives ids different sounds. The assertion
// below checks the number of rows, not their order.
const Recipe RECIPES[] = {
	R("construction splash", 0.45, s.Noise(0, 0.45, 0.8, 0.08, 11, 6); s.Tone(0, 0.2, 120, 60, 0.5, 0, 0.002, 0.15)),
	R("factory press", 0.9, for (int k = 0; k < 3; k++) { s.Strike(0.3 * k, 140, 0.6, 22, {1, 1.9, 3.3}); s.Noise(0.3 * k, 0.08, 0.5, 0.5, 1 + k, 30); }), // factories
	R("steam departure", 1.2, s.Tone(0, 0.35, 760, 740, 0.5, 3, 0.03, 0.08, 5); for (int k = 0; k < 4; k++) s.Noise(0.4 + 0.2 * k, 0.13, 0.8, 0.35, 2 + k, 12)), // steam trains start
	R("steam whistle", 0.9, s.Tone(0, 0.9, 880, 860, 0.6, 3, 0.04, 0.2, 5); s.Noise(0, 0.9, 0.25, 0.6, 3, 0, 0.04)),
	R("diesel engine", 1.0, Engine(s, 1.0, 45, 70, 0.7, 0, 1, 4)),
	R("bus horn", 0.5, Horn(s, 0, 0.22, 440, 0.7, 2); Horn(s, 0.27, 0.22, 440, 0.7, 2)),
	R("lorry horn", 0.6, Horn(s, 0, 0.6, 262, 0.8, 3)),
	R("electric train", 1.0, s.Tone(0, 1.0, 300, 900, 0.5, 0, 0.1, 0.2); s.Tone(0, 1.0, 150, 450, 0.3, 3, 0.1, 0.2)),
	R("train horn", 0.8, Horn(s, 0, 0.3, 311, 0.7, 3); Horn(s, 0.38, 0.4, 262, 0.7, 3)), // diesel and electric trains start
	R("propeller aircraft", 1.2, s.Tone(0, 1.2, 70, 90, 0.6, 1, 0.1, 0.2, 18); s.Noise(0, 1.2, 0.3, 0.3, 9, 0, 0.1)),
	R("mine machinery", 0.8, for (int k = 0; k < 4; k++) s.Strike(0.2 * k, 180, 0.5, 14, {1, 2.7, 5.1}); s.Noise(0, 0.8, 0.2, 0.1, 10)),
	R("jet take-off", 1.5, s.Noise(0, 1.5, 0.9, 0.5, 8, 0, 0.4); s.Tone(0, 1.5, 900, 1600, 0.2, 0, 0.4, 0.3)),
	R("level crossing bell", 1.0, for (int k = 0; k < 5; k++) s.Strike(0.2 * k, 1250, 0.6, 12, {1, 2.76, 5.4})),
	R("breakdown", 0.9, for (int k = 0; k < 6; k++) s.Noise(0.14 * k, 0.08, 0.8, 0.2, 13 + k, 20); s.Tone(0.6, 0.3, 80, 40, 0.4, 1)),
	R("train breakdown", 1.0, s.Noise(0, 1.0, 0.7, 0.7, 14, 2.5); s.Tone(0, 0.5, 70, 35, 0.5, 1, 0.005, 0.2)),
	R("airliner", 1.5, s.Noise(0, 1.5, 0.8, 0.4, 67, 0, 0.5); s.Tone(0, 1.5, 600, 700, 0.2, 0, 0.5, 0.3)),
	R("explosion", 1.4, s.Noise(0, 1.4, 1.0, 0.05, 16, 3, 0.001); s.Tone(0, 0.6, 60, 25, 0.6, 0, 0.001, 0.4)),
	R("train crash", 1.3, s.Noise(0, 1.3, 0.8, 0.5, 17, 3.5); for (int k = 0; k < 4; k++) s.Strike(0.12 * k, 310 + 90 * k, 0.4, 6, {1, 2.3, 4.4})),
	R("cash", 0.6, s.Strike(0, 1568, 0.5, 10, {1, 2, 3}); s.Strike(0.09, 2093, 0.5, 9, {1, 2, 3}); s.Noise(0.2, 0.1, 0.3, 0.8, 18, 20)),
	R("click", 0.05, s.Tone(0, 0.04, 2000, 1200, 0.6, 1, 0.0005, 0.02)),
	R("news ticker", 0.25, s.Tone(0, 0.08, 1319, 1319, 0.5, 3, 0.002, 0.02); s.Tone(0.12, 0.1, 1760, 1760, 0.5, 3, 0.002, 0.04)),
	R("touch-down", 0.8, s.Noise(0, 0.8, 0.6, 0.9, 21, 4, 0.001); s.Tone(0, 0.5, 1800, 900, 0.3, 2, 0.001, 0.3)),
	R("rotor slowing", 1.2, for (int k = 0; k < 10; k++) s.Noise(0.06 * k * (1 + k * 0.15), 0.05, 0.8, 0.15, 22 + k, 30)),
	R("horn, high", 0.3, Horn(s, 0, 0.3, 587, 0.7, 2)),
	R("horn, low", 0.3, Horn(s, 0, 0.3, 392, 0.7, 2)),
	R("ship siren", 1.0, s.Tone(0, 1.0, 180, 220, 0.7, 2, 0.1, 0.3, 4)),
	R("lorry engine", 1.0, Engine(s, 1.0, 55, 95, 0.7, 7, 2, 26)),
	R("small aircraft", 1.0, s.Tone(0, 1.0, 110, 140, 0.5, 1, 0.1, 0.3, 24); s.Noise(0, 1.0, 0.25, 0.4, 27)),
	R("helicopter", 1.2, for (int k = 0; k < 14; k++) s.Noise(0.085 * k, 0.05, 0.8, 0.12, 28 + k, 25)),
	R("construction", 0.5, s.Strike(0, 220, 0.6, 18, {1, 1.6, 3.1}); s.Strike(0.22, 200, 0.5, 18, {1, 1.6, 3.1}); s.Noise(0, 0.3, 0.3, 0.2, 29, 10)),
	R("rail construction", 0.5, s.Strike(0, 660, 0.6, 14, {1, 2.4, 4.7}); s.Strike(0.18, 700, 0.5, 14, {1, 2.4, 4.7})),
	R("road works", 0.9, for (int k = 0; k < 12; k++) s.Noise(0.07 * k, 0.04, 0.9, 0.5, 31 + k, 40)),
	R("steam chuff", 0.8, for (int k = 0; k < 4; k++) s.Noise(0.2 * k, 0.14, 0.8, 0.35, 32 + k, 12)),
	R("tram bell", 0.5, s.Strike(0, 1800, 0.5, 9, {1, 2.4}); s.Strike(0.15, 1800, 0.5, 9, {1, 2.4})),
	R("cow", 1.1, s.Tone(0, 1.1, 130, 105, 0.6, 2, 0.25, 0.35, 4); s.Tone(0, 1.1, 260, 210, 0.2, 0, 0.25, 0.35, 4)), // farms
	R("sheep", 0.7, s.Tone(0, 0.7, 420, 380, 0.5, 2, 0.05, 0.2, 9); s.Tone(0, 0.7, 840, 760, 0.15, 0, 0.05, 0.2, 9)), // farms
	R("rooster", 1.0, s.Tone(0, 0.15, 500, 700, 0.5, 2, 0.01, 0.03); s.Tone(0.17, 0.15, 700, 800, 0.5, 2, 0.01, 0.03); s.Tone(0.34, 0.55, 800, 450, 0.5, 2, 0.02, 0.2, 7)), // farms
	R("bridge construction", 0.7, for (int k = 0; k < 3; k++) s.Strike(0.2 * k, 440, 0.6, 8, {1, 2.9, 5.7})),
	R("factory hum", 1.0, s.Tone(0, 1.0, 100, 100, 0.5, 1, 0.1, 0.2, 2); s.Noise(0, 1.0, 0.3, 0.1, 38)),
	R("fanfare", 1.0, s.Tone(0, 0.2, 523, 523, 0.5, 2); s.Tone(0.2, 0.2, 659, 659, 0.5, 2); s.Tone(0.4, 0.5, 784, 784, 0.5, 2, 0.01, 0.2)),
	R("disappointment", 1.0, s.Tone(0, 0.3, 392, 392, 0.5, 2); s.Tone(0.3, 0.3, 370, 370, 0.5, 2); s.Tone(0.6, 0.4, 349, 330, 0.5, 2, 0.01, 0.2)),
	R("toy horn", 0.4, s.Tone(0, 0.4, 700, 500, 0.6, 1, 0.01, 0.1)),
	R("toy engine", 0.8, s.Tone(0, 0.8, 200, 260, 0.5, 3, 0.05, 0.2, 14)),
	R("toy boat", 0.6, s.Tone(0, 0.6, 300, 600, 0.5, 0, 0.02, 0.2, 8)),
	R("toy aircraft", 0.8, s.Tone(0, 0.8, 400, 800, 0.4, 1, 0.05, 0.2, 20)),
	R("boing", 0.5, s.Tone(0, 0.5, 150, 600, 0.7, 0, 0.001, 0.3, 12)),
	R("whirr", 0.8, s.Tone(0, 0.8, 300, 500, 0.4, 2, 0.05, 0.3, 30)),
	R("bubble pop", 0.15, s.Tone(0, 0.12, 400, 1400, 0.7, 0, 0.001, 0.05)),
	R("squeak", 0.3, s.Tone(0, 0.3, 1500, 2200, 0.5, 3, 0.01, 0.1, 9)),
	R("bubble blow", 0.5, s.Tone(0, 0.5, 180, 420, 0.5, 0, 0.05, 0.1, 6); s.Noise(0, 0.5, 0.2, 0.3, 49)),
	R("toy whistle", 0.5, s.Tone(0, 0.5, 1200, 1250, 0.5, 0, 0.02, 0.1, 7)),
	R("toy rattle", 0.5, for (int k = 0; k < 8; k++) s.Noise(0.06 * k, 0.03, 0.8, 0.9, 51 + k, 60)),
	R("snow wind", 1.6, s.Noise(0, 1.6, 0.8, 0.03, 52, 0, 0.6); s.Tone(0.3, 1.1, 520, 680, 0.12, 0, 0.4, 0.4, 3)), // arctic forest ambience
	R("toy breakdown", 0.8, s.Tone(0, 0.8, 500, 80, 0.6, 1, 0.005, 0.2)),
	R("tree falls", 1.0, s.Noise(0, 0.4, 0.4, 0.5, 54, 2); s.Noise(0.45, 0.55, 1.0, 0.06, 55, 5)),
	R("chainsaw", 1.0, s.Tone(0, 1.0, 120, 160, 0.5, 2, 0.05, 0.2, 25); s.Noise(0, 1.0, 0.3, 0.6, 56)),
	R("axe", 0.3, s.Strike(0, 300, 0.6, 30, {1, 2.2}); s.Noise(0, 0.1, 0.5, 0.7, 57, 30)),
	R("owl", 1.1, s.Tone(0, 0.3, 400, 380, 0.6, 0, 0.04, 0.12); s.Tone(0.45, 0.55, 400, 350, 0.6, 0, 0.05, 0.25, 5)), // arctic forest ambience
	R("toy train breakdown", 0.9, s.Tone(0, 0.9, 800, 100, 0.6, 3, 0.005, 0.3, 10)),
	R("steam engine", 0.9, for (int k = 0; k < 6; k++) s.Noise(0.14 * k, 0.1, 0.7, 0.3, 59 + k, 15)),
	R("diesel railcar", 0.9, Engine(s, 0.9, 60, 90, 0.6, 5, 1, 60)),
	R("electric locomotive", 0.9, s.Tone(0, 0.9, 400, 700, 0.4, 0, 0.1, 0.2); s.Tone(0, 0.9, 800, 1400, 0.2, 3, 0.1, 0.2)),
	R("coach horn", 0.5, Horn(s, 0, 0.5, 494, 0.7, 3)),
	R("van horn", 0.25, Horn(s, 0, 0.25, 659, 0.7, 2)),
	R("ferry horn", 1.0, Horn(s, 0, 1.0, 131, 0.8, 2)),
	R("maglev", 1.0, s.Tone(0, 1.0, 200, 1200, 0.5, 0, 0.3, 0.3); s.Noise(0, 1.0, 0.3, 0.7, 11, 0, 0.3)), // maglev trains start
	R("jungle bird chirps", 0.8, for (int k = 0; k < 6; k++) s.Tone(0.12 * k, 0.07, 2600 + 150 * (k % 3), 3600, 0.5, 0, 0.004, 0.03)), // rain forest ambience
	R("tropical bird call", 0.8, s.Tone(0, 0.3, 1100, 2300, 0.6, 0, 0.01, 0.05); s.Tone(0.38, 0.4, 2300, 900, 0.6, 0, 0.01, 0.15, 6)), // rain forest ambience
	R("frog croaks", 0.9, for (int k = 0; k < 4; k++) s.Tone(0.2 * k, 0.11, 150, 130, 0.6, 2, 0.005, 0.04, 35)), // rain forest ambience
	R("goods train", 1.0, for (int k = 0; k < 8; k++) s.Strike(0.12 * k, 90 + 10 * (k % 2), 0.5, 20, {1, 2.1})),
	R("brakes", 0.8, s.Tone(0, 0.8, 2600, 2300, 0.4, 3, 0.05, 0.2, 6); s.Noise(0, 0.8, 0.3, 0.9, 71)),
	R("monorail", 1.0, s.Tone(0, 1.0, 500, 700, 0.4, 3, 0.1, 0.3, 3); s.Tone(0, 1.0, 250, 350, 0.3, 0, 0.1, 0.3)), // monorail trains start
	R("insects", 1.2, s.Tone(0, 1.2, 4300, 4200, 0.25, 3, 0.15, 0.3, 45); s.Noise(0, 1.2, 0.15, 0.9, 72, 0, 0.15)), // rain forest ambience
};
static_assert(sizeof(RECIPES) / sizeof(RECIPES[0]) == BANK_SAMPLE_COUNT, "one recipe per sound id");

#undef R

// Lowest byte first, as RIFF files need, whatever the byte order of the building machine.
void Put32(std::string &s, uint32_t v)
{
	for (int k = 0; k < 4; k++) s += char((v >> (8 * k)) & 0xFF);
}
void Put16(std::string &s, uint32_t v)
{
	s += char(v & 0xFF);
	s += char((v >> 8) & 0xFF);
}

} // namespace

// Ids 0-38 move up by two, 39 and 40 go to the front, and from 41 on id and sample agree. Over
// 0-72 this must stay one to one: the caller fills the bank through it, and two ids sharing a
// sample would leave another slot empty.
unsigned BankSampleOfSoundId(unsigned id)
{
	if (id <= 38) return id + 2;
	if (id == 39) return 0;
	if (id == 40) return 1;
	return id;
}

BankSample SynthesiseSound(unsigned id)
{
	const Recipe &r = RECIPES[id % BANK_SAMPLE_COUNT];
	Synth s(r.seconds);
	r.make(s, id);
	return {r.name, s.Pcm()};
}

std::string MakeWave(const std::vector<uint8_t> &pcm, unsigned rate)
{
	std::string w = "RIFF";
	// Counts what follows this field: the WAVE tag, the fmt chunk, the data header and the
	// samples. For 8820 samples that is 36 + 8820 = 8856.
	Put32(w, uint32_t(4 + 8 + 16 + 8 + pcm.size()));
	w += "WAVEfmt ";
	Put32(w, 16);
	Put16(w, 1);    // PCM
	Put16(w, 1);    // mono
	Put32(w, rate);
	Put32(w, rate); // bytes per second
	Put16(w, 1);    // block alignment
	Put16(w, 8);    // bits per sample
	w += "data";
	Put32(w, uint32_t(pcm.size()));
	w.append(reinterpret_cast<const char *>(pcm.data()), pcm.size());
	return w;
}

std::string BuildSoundBank(const std::vector<BankSample> &samples)
{
	std::string body;
	std::vector<std::pair<uint32_t, uint32_t>> cat;
	// Offsets count from the start of the archive, so they begin after the catalogue: 8 bytes a
	// sample, 584 for 73 samples.
	uint32_t base = uint32_t(8 * samples.size());
	for (const BankSample &b : samples) {
		std::string entry;
		// The length includes the closing zero, so "cash" is stored as 5, and it must fit in one
		// byte.
		entry += char(b.name.size() + 1);
		entry += b.name;
		entry += '\0';
		entry += MakeWave(b.pcm, SAMPLE_RATE);
		// Taken before the entry is appended, while body.size() is still its start. The size
		// covers the name fields too: "fanfare" with 11025 samples takes 1 + 7 + 1 + 44 + 11025 =
		// 11078 bytes.
		cat.emplace_back(base + uint32_t(body.size()), uint32_t(entry.size()));
		body += entry;
	}
	std::string out;
	for (auto &c : cat) {
		Put32(out, c.first);
		Put32(out, c.second);
	}
	return out + body;
}

} // namespace sndgen

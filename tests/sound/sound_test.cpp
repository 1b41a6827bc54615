#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/fileio.h"
#include "core/map.h"
#include "core/game_main.h"
#include "core/settings.h"
#include "sound/mixer.h"
#include "sound/sound.h"
#include "support/game_layout.h"
#include "window/viewport.h"
#include "window/window.h"

namespace {

void Put32(std::vector<uint8> &v, uint32 x)
{
	for (int i = 0; i < 4; i++) v.push_back((uint8)(x >> (8 * i)));
}
void Put16(std::vector<uint8> &v, uint16 x)
{
	v.push_back((uint8)x);
	v.push_back((uint8)(x >> 8));
}

/** One bank entry: the name, then the body. */
std::vector<uint8> Entry(const std::string &name, const std::vector<uint8> &body)
{
	std::vector<uint8> e;
	e.push_back((uint8)(name.size() + 1));
	e.insert(e.end(), name.begin(), name.end());
	e.push_back(0);
	e.insert(e.end(), body.begin(), body.end());
	return e;
}

std::vector<uint8> Riff(uint16 channels, uint8 bits, const std::vector<uint8> &samples, bool extra_chunk = false)
{
	std::vector<uint8> r = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
	r.insert(r.end(), {'f', 'm', 't', ' '});
	Put32(r, 16);
	Put16(r, 1);
	Put16(r, channels);
	Put32(r, 22050);
	Put32(r, 22050);
	Put16(r, 1);
	Put16(r, bits);
	if (extra_chunk) {
		r.insert(r.end(), {'L', 'I', 'S', 'T'});
		Put32(r, 0);
	}
	r.insert(r.end(), {'d', 'a', 't', 'a'});
	Put32(r, (uint32)samples.size());
	r.insert(r.end(), samples.begin(), samples.end());
	return r;
}

/** A RIFF body whose "fmt " chunk has the given size (zero-padded past the PCM fields) and whose "data" chunk claims data_size. */
std::vector<uint8> RiffFmtSize(uint32 fmt_size, const std::vector<uint8> &samples, uint32 data_size)
{
	std::vector<uint8> r = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
	r.insert(r.end(), {'f', 'm', 't', ' '});
	Put32(r, fmt_size);
	std::vector<uint8> fmt;
	Put16(fmt, 1);
	Put16(fmt, 1);
	Put32(fmt, 11025);
	Put32(fmt, 11025);
	Put16(fmt, 1);
	Put16(fmt, 8);
	fmt.resize(fmt_size, 0);
	r.insert(r.end(), fmt.begin(), fmt.end());
	r.insert(r.end(), {'d', 'a', 't', 'a'});
	Put32(r, data_size);
	r.insert(r.end(), samples.begin(), samples.end());
	return r;
}

std::vector<uint8> Bank(const std::vector<std::vector<uint8>> &entries, std::vector<std::pair<uint32, uint32>> *overrides = nullptr)
{
	std::vector<uint8> file;
	uint32 offset = (uint32)(8 * entries.size());
	std::vector<uint8> body;
	for (size_t i = 0; i < entries.size(); i++) {
		uint32 off = offset + (uint32)body.size(), size = (uint32)entries[i].size();
		if (overrides != nullptr && i < overrides->size() && (*overrides)[i].second != 0) {
			off = (*overrides)[i].first;
			size = (*overrides)[i].second;
		}
		Put32(file, off);
		Put32(file, size);
		body.insert(body.end(), entries[i].begin(), entries[i].end());
	}
	file.insert(file.end(), body.begin(), body.end());
	return file;
}

struct SoundBankTest : ::testing::Test {
	corvane_test::TempDir dir{"corvane-sound"};
	corvane_test::ScopedDataDir data_dir{dir.Path()};

	void SetUp() override
	{
		ResetSoundChannels();
		SetMixerRate(11025);
		InitializeSoundPool();
		_music_config.effect_vol = 127;
	}
	void TearDown() override
	{
		ResetSoundChannels();
		FioCloseSlots();
	}
	void Write(const std::vector<uint8> &bytes) { dir.Write("fxbank.cat", std::string(bytes.begin(), bytes.end())); }
};

TEST_F(SoundBankTest, ReadsRiffRawAndUnusableEntries)
{
	Write(Bank({
		Entry("horn", Riff(1, 8, {128, 200, 56})),
		Entry("Corrupt sound", {1, 2, 3, 4, 5}),
		Entry("odd", Riff(1, 8, {1, 2}, true)),
		Entry("tiny", {'R', 'I'}),
	}));
	LoadSoundBank("fxbank.cat");
	ASSERT_EQ(GetBankSoundCount(), 4u);

	const SoundEntry *horn = GetBankSound(0);
	EXPECT_EQ(horn->file_size, 3u);
	EXPECT_EQ(horn->channels, 1);
	EXPECT_EQ(horn->bits_per_sample, 8);
	EXPECT_EQ(horn->rate, 11025) << "bank samples play at 11025 Hz whatever the file says";
	EXPECT_EQ(horn->file_offset >> 24, SOUND_BANK_SLOT);

	const SoundEntry *raw = GetBankSound(1);
	EXPECT_EQ(raw->file_size, 5u);
	EXPECT_EQ(raw->bits_per_sample, 8);

	EXPECT_EQ(GetBankSound(2)->file_size, 0u) << "an unknown chunk before the data makes the entry unusable";
	EXPECT_EQ(GetBankSound(3)->file_size, 0u);
}

TEST_F(SoundBankTest, RiffValuesAreBoundedByTheEntry)
{
	std::vector<uint8> long_name = {200, 'x', 0, 1, 2, 3};
	Write(Bank({
		Entry("wide fmt", RiffFmtSize(18, {1, 2}, 2)),  // an extended format header: the rest is skipped
		Entry("short fmt", RiffFmtSize(4, {1, 2}, 2)),  // too short to hold the bits per sample
		Entry("fat data", RiffFmtSize(16, {1, 2}, 100)), // more data than the entry holds
		long_name,                                       // a name longer than its entry
		Entry("after", Riff(1, 8, {7, 8, 9})),          // the broken ones cost only themselves
	}));
	LoadSoundBank("fxbank.cat");
	ASSERT_EQ(GetBankSoundCount(), 5u);
	EXPECT_EQ(GetBankSound(0)->file_size, 2u);
	EXPECT_EQ(GetBankSound(0)->bits_per_sample, 8);
	EXPECT_EQ(GetBankSound(0)->channels, 1);
	for (uint i = 1; i <= 3; i++) EXPECT_EQ(GetBankSound(i)->file_size, 0u) << "entry " << i;
	EXPECT_EQ(GetBankSound(4)->file_size, 3u);
}

TEST_F(SoundBankTest, PoolTakesTheFixedOrderAndVolumesOfTheFirst73Ids)
{
	/* Bank sample k is k + 1 bytes long, so an entry's size tells which sample it copied. */
	std::vector<std::vector<uint8>> entries;
	for (uint k = 0; k < 75; k++) entries.push_back(Entry("s", Riff(1, 8, std::vector<uint8>(k + 1, 128))));
	Write(Bank(entries));
	LoadSoundBank("fxbank.cat");
	ASSERT_EQ(GetBankSoundCount(), 75u);
	CopyBankSoundsToPool();
	ASSERT_EQ(CountSoundEffects(), NUM_BASE_SOUNDS) << "ids beyond the base sounds belong to extensions";

	struct Case {
		uint id, sample, volume;
	};
	for (Case c : {Case{0, 2, 128}, Case{1, 3, 90}, Case{19, 21, 80}, Case{38, 40, 90}, Case{39, 0, 128}, Case{40, 1, 128},
	               Case{41, 41, 90}, Case{42, 42, 128}, Case{72, 72, 90}}) {
		const SoundEntry *se = GetSoundEffectEntry(c.id);
		ASSERT_NE(se, nullptr);
		EXPECT_EQ(se->file_size, c.sample + 1) << "id " << c.id;
		EXPECT_EQ(se->volume, c.volume) << "id " << c.id;
		EXPECT_EQ(se->priority, 0) << "id " << c.id;
	}
	EXPECT_EQ(GetSoundEffectEntry(NUM_BASE_SOUNDS), nullptr);
}

TEST_F(SoundBankTest, CatalogueValuesOutsideTheFileAreUnusable)
{
	std::vector<std::pair<uint32, uint32>> bad = {{0, 0}, {0xFFFFFF00, 100}, {16, 0xFFFFFFF0}};
	Write(Bank({Entry("ok", Riff(1, 8, {1})), Entry("far", Riff(1, 8, {1})), Entry("huge", Riff(1, 8, {1}))}, &bad));
	LoadSoundBank("fxbank.cat");
	ASSERT_EQ(GetBankSoundCount(), 3u);
	EXPECT_EQ(GetBankSound(0)->file_size, 1u);
	EXPECT_EQ(GetBankSound(1)->file_size, 0u);
	EXPECT_EQ(GetBankSound(2)->file_size, 0u);

	/* A first offset claiming a huge catalogue is cut to what the file can hold. */
	std::vector<uint8> bogus;
	Put32(bogus, 0x7FFFFFF8);
	Put32(bogus, 4);
	Write(bogus);
	LoadSoundBank("fxbank.cat");
	EXPECT_LE(GetBankSoundCount(), 1u);
}

TEST_F(SoundBankTest, PlayedEffectIsSignedAndOnlyEightBitMonoPlays)
{
	std::vector<std::vector<uint8>> entries;
	for (uint i = 0; i < 3; i++) entries.push_back(Entry("s", Riff(1, 8, {(uint8)(128 + 10 * i), 128})));
	entries.push_back(Entry("stereo", Riff(2, 8, {1, 2, 3, 4})));
	Write(Bank(entries));
	LoadSoundBank("fxbank.cat");
	CopyBankSoundsToPool();
	/* Only as many ids as the bank has samples; the sixteen-bit entry maps to nothing playable. */
	ASSERT_EQ(CountSoundEffects(), 4u);

	/* Sound id 0 plays bank sample 2. */
	StartSoundSample(0, 0, 255);
	SoundChannel *mc = &_sound_channels[0];
	ASSERT_TRUE(mc->active.load());
	EXPECT_EQ(mc->samples.load()[0], 20);
	EXPECT_EQ(mc->samples.load()[1], 0);
	EXPECT_EQ(mc->volume_left, mc->volume_right);

	/* Id 3 maps to sample 5, which the bank lacks: silent, no channel taken. */
	StartSoundSample(3, 0, 255);
	EXPECT_FALSE(_sound_channels[1].active.load());
}

TEST_F(SoundBankTest, PanSplitsTheVolume)
{
	Write(Bank(std::vector<std::vector<uint8>>(3, Entry("s", Riff(1, 8, {200})))));
	LoadSoundBank("fxbank.cat");
	CopyBankSoundsToPool();

	struct Case {
		int pan;
		uint left, right;
	};
	/* Volume 100: full 256 x volume on one side beyond +-15, else 128 x volume shared in sixteenths. */
	for (Case c : {Case{-40, 25600, 0}, Case{-16, 25600, 0}, Case{-15, 24800, 800}, Case{-1, 13600, 12000}, Case{0, 12800, 12800},
	               Case{8, 6400, 19200}, Case{15, 800, 24800}, Case{16, 0, 25600}, Case{17, 0, 25600}}) {
		ResetSoundChannels();
		StartSoundSample(0, c.pan, 100);
		ASSERT_TRUE(_sound_channels[0].active.load()) << "pan " << c.pan;
		EXPECT_EQ(_sound_channels[0].volume_left, c.left) << "pan " << c.pan;
		EXPECT_EQ(_sound_channels[0].volume_right, c.right) << "pan " << c.pan;
	}

	ResetSoundChannels();
	StartSoundSample(0, 0, 0);
	EXPECT_EQ(AllocateSoundChannel(), &_sound_channels[0]) << "volume 0 takes no channel";
}

TEST_F(SoundBankTest, PanAndBusyChannels)
{
	std::vector<std::vector<uint8>> entries(3, Entry("s", Riff(1, 8, {200})));
	Write(Bank(entries));
	LoadSoundBank("fxbank.cat");
	CopyBankSoundsToPool();

	StartSoundSample(0, -16, 100);
	EXPECT_EQ(_sound_channels[0].volume_left, 25600u);
	EXPECT_EQ(_sound_channels[0].volume_right, 0u);
	StartSoundSample(0, 16, 100);
	EXPECT_EQ(_sound_channels[1].volume_left, 0u);
	EXPECT_EQ(_sound_channels[1].volume_right, 25600u);
	for (uint i = 2; i < NUM_SOUND_CHANNELS; i++) StartSoundSample(0, 0, 100);
	for (const SoundChannel &c : _sound_channels) EXPECT_TRUE(c.active.load());

	/* A ninth effect is dropped and changes no channel. */
	uint32 before = _sound_channels[7].volume_left;
	StartSoundSample(0, -16, 50);
	EXPECT_EQ(_sound_channels[7].volume_left, before);
}

} // namespace

namespace {

/** One window with a view of a 330-pixel-wide virtual area at the given zoom. */
struct PositionTest : SoundBankTest {
	MapViewport vp{};
	GuiWindow w{};

	void SetUp() override
	{
		SoundBankTest::SetUp();
		Write(Bank(std::vector<std::vector<uint8>>(3, Entry("s", Riff(1, 8, {200})))));
		LoadSoundBank("fxbank.cat");
		CopyBankSoundsToPool();
		vp.virtual_left = 1000;
		vp.virtual_top = 500;
		vp.virtual_width = 330;
		vp.virtual_height = 200;
		vp.zoom = 0;
		w.viewport = &vp;
		_z_windows[0] = &w;
		_last_z_window = _z_windows + 1;
	}
	void TearDown() override
	{
		_last_z_window = _z_windows;
		SoundBankTest::TearDown();
	}
	static uint ActiveChannels()
	{
		uint n = 0;
		for (const SoundChannel &c : _sound_channels) n += c.active.load();
		return n;
	}
};

TEST_F(PositionTest, PanAndVolumeFromTheViewAndItsZoom)
{
	/* Effect volume 127 and entry volume 128 give 126 at zoom 0, 94 at zoom 1 and 66 at zoom 2. The view is
	 * 330 wide, so each of the 33 pan steps is 10 virtual pixels. */
	struct Case {
		int x;
		uint8 zoom;
		uint left, right;
	};
	for (Case c : {Case{1000, 0, 256 * 126, 0}, Case{1085, 0, 128 * 126 * 24 / 16, 128 * 126 * 8 / 16}, Case{1160, 0, 128 * 126, 128 * 126},
	               Case{1329, 0, 0, 256 * 126}, Case{1160, 1, 128 * 94, 128 * 94}, Case{1160, 2, 128 * 66, 128 * 66}}) {
		ResetSoundChannels();
		vp.zoom = c.zoom;
		PlaySoundAtViewportPos(0, c.x, 600);
		ASSERT_TRUE(_sound_channels[0].active.load()) << "x " << c.x;
		EXPECT_EQ(_sound_channels[0].volume_left, c.left) << "x " << c.x << " zoom " << (int)c.zoom;
		EXPECT_EQ(_sound_channels[0].volume_right, c.right) << "x " << c.x << " zoom " << (int)c.zoom;
	}
}

TEST_F(PositionTest, LowestWindowShowingThePointDecides)
{
	/* Bottom first: a window without a view, the fixture's view (left 1000, 330 wide), then a wider view
	 * (left 900, 660 wide, 20 pixels per pan step) over both. */
	GuiWindow plain{};
	MapViewport wide_vp = vp;
	wide_vp.virtual_left = 900;
	wide_vp.virtual_width = 660;
	GuiWindow wide{};
	wide.viewport = &wide_vp;
	_z_windows[0] = &plain;
	_z_windows[1] = &w;
	_z_windows[2] = &wide;
	_last_z_window = _z_windows + 3;

	PlaySoundAtViewportPos(0, 1000, 600); // left edge of the lower view; the wider one would give pan -11
	EXPECT_EQ(_sound_channels[0].volume_left, 256u * 126);
	EXPECT_EQ(_sound_channels[0].volume_right, 0u);

	PlaySoundAtViewportPos(0, 1400, 600); // only the wide view shows it: pan 500 / 20 - 16 = 9
	EXPECT_EQ(_sound_channels[1].volume_left, 128u * 126 * 7 / 16);
	EXPECT_EQ(_sound_channels[1].volume_right, 128u * 126 * 25 / 16);
}

TEST_F(PositionTest, OutsideEveryViewOrMutedIsSilent)
{
	PlaySoundAtViewportPos(0, 999, 600);
	PlaySoundAtViewportPos(0, 1100, 700);
	EXPECT_EQ(ActiveChannels(), 0u);

	_music_config.effect_vol = 0;
	PlaySoundAtViewportPos(0, 1100, 600);
	EXPECT_EQ(ActiveChannels(), 0u);
}

} // namespace

namespace {

TEST_F(PositionTest, TileCentreIsProjectedIntoTheView)
{
	CreateMapArrays(64, 64);
	/* Tile (10, 12): world centre (168, 200) projects to virtual (64, 368) on flat land. */
	vp.virtual_left = 64 - 165;
	vp.virtual_top = 300;
	PlaySoundAtTile(0, TileXY(10, 12));
	EXPECT_TRUE(_sound_channels[0].active.load());
	EXPECT_EQ(_sound_channels[0].volume_left, _sound_channels[0].volume_right);

	vp.virtual_top = 369;
	PlaySoundAtTile(0, TileXY(10, 12));
	EXPECT_FALSE(_sound_channels[1].active.load());
}

} // namespace

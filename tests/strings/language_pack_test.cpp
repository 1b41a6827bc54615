/** @file language_pack_test.cpp Loading language packs and choosing one at start-up. */
#include "core/game_main.h"
#include "core/settings.h"
#include "support/pack_builder.h"
#include "strings/strings.h"
#include "strings/string_utils.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace corvane_test;

// Checks that packs load whole or not at all, and that start-up picks the right one from a
// directory. The pack in force is global state that outlives a test, so the tests load their own
// and then read strings back through Text(), whose answers show which pack is current. The first
// tests feed packs as bytes straight to the loader. Those on the LanguageChoice fixture write pack
// files, set the locale variables and the configured file name, and run SetupLanguagePacks().
static std::string Text(StringId id)
{
	char buf[512];
	GetString(buf, id, buf + sizeof(buf) - 1);
	return buf;
}

TEST(LanguagePack, StringsOfEveryTableAreFound)
{
	PackSpec spec;
	spec.Set(0x0001, "first");
	spec.Set(0x0003, "third");
	spec.Set(0x1809, "road");
	spec.Set(0x8800, std::string(191, 'a'));
	spec.Set(0x8801, std::string(192, 'b'));
	// 0x3FFF is the longest text a two-byte length can give: the 0xC0 marker takes two bits and
	// leaves 14. The string after it is found only if the loader steps over exactly this many
	// bytes.
	spec.Set(0x8802, std::string(0x3FFF, 'c'));
	spec.Set(0x8803, "after");
	ASSERT_TRUE(LoadPackBytes(BuildPack(spec)));

	EXPECT_EQ(Text(0x0001), "first");
	EXPECT_EQ(Text(0x0002), ""); // a gap in the table
	EXPECT_EQ(Text(0x0003), "third");
	EXPECT_EQ(Text(0x1809), "road");
	EXPECT_EQ(Text(0x8800), std::string(191, 'a'));
	EXPECT_EQ(Text(0x8801), std::string(192, 'b'));
	EXPECT_EQ(Text(0x8803), "after");
	// Text() would cut this string at 511 characters, so it needs a buffer of its own.
	char big[0x4000 + 8];
	GetString(big, 0x8802, big + sizeof(big) - 1);
	EXPECT_EQ(std::string(big), std::string(0x3FFF, 'c'));
}

TEST(LanguagePack, LengthPrefixIsOneByteUpTo191)
{
	PackSpec spec;
	spec.Set(0x0000, std::string(191, 'x'));
	std::string one = BuildPack(spec);
	spec.Set(0x0000, std::string(192, 'x'));
	std::string two = BuildPack(spec);
	// The strings follow the header directly, so this byte is the prefix of string 0. A first byte
	// of 0xC0 or more means that a second length byte follows, which is why 191 (0xBF) is the last
	// one-byte length.
	EXPECT_EQ((uint8)one[LANG_HEADER_SIZE], 191);
	EXPECT_EQ(one.size(), LANG_HEADER_SIZE + 1 + 191);
	EXPECT_EQ((uint8)two[LANG_HEADER_SIZE], 0xC0);
	EXPECT_EQ((uint8)two[LANG_HEADER_SIZE + 1], 192);
	EXPECT_EQ(two.size(), LANG_HEADER_SIZE + 2 + 192);
}

TEST(LanguagePackDeathTest, IdBeyondItsTableIsFatal)
{
	PackSpec spec;
	for (uint i = 0; i < 10; i++) spec.Set(0x1800 + i, "s" + std::to_string(i));
	ASSERT_TRUE(LoadPackBytes(BuildPack(spec)));
	EXPECT_EQ(Text(0x1809), "s9");
	// The death checks run in a child process, so the pack stays loaded here for the next one. Ten
	// strings fill 0x1800 to 0x1809, which makes 0x180A the first id outside the table.
	EXPECT_DEATH(Text(0x180A), "String 0x180A is invalid. Probably because an old version of the .lng file.");
	EXPECT_DEATH(Text(0), "invalid string id 0 in GetString");
}

TEST(LanguagePack, CorruptPacksAreRefusedAndTheCurrentOneStays)
{
	// Id 1 reads "kept" here and "hello" in the pack that gets damaged, so a refused load that
	// still replaced anything would show.
	PackSpec good;
	good.Set(0x0001, "kept");
	ASSERT_TRUE(LoadPackBytes(BuildPack(good)));

	PackSpec spec;
	spec.Set(0x0001, "hello");
	spec.Set(0x0002, std::string(300, 'z'));
	std::string pack = BuildPack(spec);

	struct Case {
		const char *what;
		std::string bytes;
	};
	std::string bad_magic = pack;
	bad_magic[0] = 'X';
	std::string bad_version = pack;
	// Flipping one bit gives a wrong version whatever the current one is.
	bad_version[4] ^= 1;
	std::string huge_count = pack;
	huge_count[88] = (char)0xFF; // table 0 claims 0xFF03 strings
	huge_count[89] = (char)0xFF;
	std::string counts_past_end = pack;
	counts_past_end[88] = 4; // one string more than the file holds
	// The last case keeps one byte for the empty string 0, six for "hello" with its prefix, and
	// then only the first of the two prefix bytes of the 300-character string.
	Case cases[] = {
		{"empty", ""},
		{"header only", pack.substr(0, LANG_HEADER_SIZE)},
		{"magic", bad_magic},
		{"version", bad_version},
		{"counts that cannot fit", huge_count},
		{"a count one past the strings", counts_past_end},
		{"last string cut short", pack.substr(0, pack.size() - 1)},
		{"two-byte prefix cut in half", pack.substr(0, LANG_HEADER_SIZE + 1 + 6 + 1)},
	};
	for (const Case &c : cases) {
		EXPECT_FALSE(LoadPackBytes(c.bytes)) << c.what;
		EXPECT_EQ(Text(0x0001), "kept") << c.what;
	}
}

TEST(LanguagePack, UnterminatedHeaderNamesAreCut)
{
	PackSpec spec;
	// Each name is longer than its header field, so no terminator fits in the pack. The loader
	// must give up the last byte of each field for one, leaving 31, 31 and 15 characters.
	spec.name = std::string(40, 'N');
	spec.own_name = std::string(40, 'O');
	spec.isocode = std::string(20, 'I');
	spec.Set(0x0001, "x");
	ASSERT_TRUE(LoadPackBytes(BuildPack(spec)));
	const LanguagePackHeader *hdr = GetCurrentLanguageHeader();
	ASSERT_NE(hdr, nullptr);
	EXPECT_EQ(std::string(hdr->name), std::string(31, 'N'));
	EXPECT_EQ(std::string(hdr->own_name), std::string(31, 'O'));
	EXPECT_EQ(std::string(hdr->isocode), std::string(15, 'I'));
}

/** A language directory with packs, and the environment the choice reads. */
class LanguageChoice : public ::testing::Test {
protected:
	TempDir dir{"corvane-lang"};
	std::string lang_dir;

	void SetUp() override
	{
		lang_dir = dir.Path() + "/";
		// This points into the member string, which must therefore stay unchanged until TearDown()
		// clears the pointer.
		_directories.lang_dir = lang_dir.data();
		// The locale of the machine running the tests would otherwise take part in the choice.
		for (const char *v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
		_config_language_file[0] = '\0';
	}
	void TearDown() override
	{
		_directories.lang_dir = nullptr;
		for (const char *v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
		_config_language_file[0] = '\0';
	}

	void AddPack(const std::string &file, const std::string &isocode)
	{
		PackSpec spec;
		spec.name = "Name of " + file;
		spec.own_name = "Own " + file;
		spec.isocode = isocode;
		// String 1 holds the pack's own file name, which is how Chosen() tells which file was
		// loaded.
		spec.Set(0x0001, file);
		dir.Write(file, BuildPack(spec));
	}

	/** The file of the pack that start-up loads. */
	std::string Chosen()
	{
		SetupLanguagePacks();
		return Text(0x0001);
	}
};

TEST_F(LanguageChoice, LocaleAndConfigurationPickThePack)
{
	// Sorts first but matches no locale used here, so falling back to en_GB can be told from
	// falling back to the first pack.
	AddPack("a_first.lng", "xx_XX");
	AddPack("english.lng", "en_GB");
	AddPack("portugues.lng", "pt_PT");
	AddPack("brasil.LNG", "pt_BR");
	AddPack("deutsch.lng", "de_DE");
	AddPack("deutsch2.lng", "de_DE");
	dir.Write("notes.txt", "not a pack");

	struct Case {
		const char *env;
		const char *value;
		const char *configured;
		const char *chosen;
	};
	const Case cases[] = {
		{nullptr, nullptr, "", "english.lng"},              // no locale: en_GB
		{"LANG", "pt_BR.UTF-8", "", "brasil.LNG"},          // five characters beat two
		{"LANG", "pt_AO", "", "portugues.lng"},             // two characters
		{"LANG", "fr_FR", "", "english.lng"},               // nothing near: en_GB
		{"LANG", "de_AT", "", "deutsch2.lng"},              // equal locales: the later name wins
		{"LC_ALL", "pt_PT", "deutsch.lng", "deutsch.lng"},  // the configured file wins
		{"LANG", "pt_PT", "missing.lng", "portugues.lng"},  // a configured file that is gone is ignored
	};
	for (const Case &c : cases) {
		for (const char *v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
		if (c.env != nullptr) setenv(c.env, c.value, 1);
		// Start-up writes its choice back to this variable, and a configured file beats the
		// locale. Without the reset, the pt_BR case would get english.lng again from the case
		// before it.
		krv_strlcpy(_config_language_file, c.configured, sizeof(_config_language_file));
		EXPECT_EQ(Chosen(), c.chosen) << (c.value ? c.value : "(none)");
		EXPECT_STREQ(_config_language_file, c.chosen);
	}
	// Still six after seven start-ups, so the list is rebuilt each time. The text file is left
	// out, and the upper-case .LNG counts.
	EXPECT_EQ(_language_catalog.num, 6u);
	EXPECT_EQ(_language_catalog.dropdown[0], 0x7100);
	EXPECT_EQ(_language_catalog.dropdown[5], 0x7105);
	EXPECT_EQ(_language_catalog.dropdown[6], INVALID_STRING_ID);
}

TEST_F(LanguageChoice, EnvironmentVariablesInOrder)
{
	AddPack("english.lng", "en_GB");
	AddPack("portugues.lng", "pt_PT");
	AddPack("deutsch.lng", "de_DE");
	setenv("LANG", "de_DE", 1);
	setenv("LC_MESSAGES", "pt_PT", 1);
	EXPECT_EQ(Chosen(), "portugues.lng");
	// The first choice was stored here and would win over LANGUAGE.
	_config_language_file[0] = '\0';
	setenv("LANGUAGE", "de_DE", 1);
	EXPECT_EQ(Chosen(), "deutsch.lng");
}

TEST_F(LanguageChoice, WithoutEnglishTheFirstPackIsTaken)
{
	// Added in reverse, so the result depends on name order and not on creation order.
	AddPack("b.lng", "de_DE");
	AddPack("a.lng", "fr_FR");
	setenv("LANG", "nl_NL", 1);
	EXPECT_EQ(Chosen(), "a.lng");
}

TEST_F(LanguageChoice, LanguageNamesFollowTheLoadedPack)
{
	AddPack("a.lng", "de_DE");
	AddPack("b.lng", "en_GB");
	EXPECT_EQ(Chosen(), "b.lng");
	EXPECT_EQ(Text(0x7100), "Name of a.lng"); // another pack: its English name
	EXPECT_EQ(Text(0x7101), "Own b.lng");     // the loaded pack: its own name
	EXPECT_EQ(Text(0x7102), "");              // no such pack
	EXPECT_TRUE(LoadLanguagePack(0));
	EXPECT_EQ(Text(0x0001), "a.lng");
	EXPECT_EQ(Text(0x7100), "Own a.lng");
	// Only indices 0 and 1 exist. The refusal must leave the current index alone.
	EXPECT_FALSE(LoadLanguagePack(7));
	EXPECT_EQ(_language_catalog.curr, 0u);
}

TEST_F(LanguageChoice, PackThatBreaksAfterTheScanIsRefused)
{
	AddPack("a.lng", "en_GB");
	AddPack("b.lng", "de_DE");
	EXPECT_EQ(Chosen(), "a.lng");
	// The scan has already listed this file, so index 1 is still valid and the load itself has to
	// notice the damage.
	dir.Write("b.lng", BuildPack(PackSpec{}).substr(0, 100));
	EXPECT_FALSE(LoadLanguagePack(1));
	EXPECT_EQ(Text(0x0001), "a.lng");
	EXPECT_EQ(_language_catalog.curr, 0u);
}

TEST_F(LanguageChoice, FatalWhenNothingUsable)
{
	EXPECT_DEATH(SetupLanguagePacks(), "No available language packs");
	PackSpec old;
	old.version = 0x12345678;
	dir.Write("old.lng", BuildPack(old));
	EXPECT_DEATH(SetupLanguagePacks(), "Invalid version of language packs");
}

TEST_F(LanguageChoice, FatalWhenTheChosenPackCannotBeRead)
{
	/* The header is fine but the strings run past the end. */
	PackSpec spec;
	// The three bytes kept are the zero length of string 0, the length 6 and the letter 'a'. The
	// scan accepts the pack by its header, so the failure comes only when the chosen pack is
	// loaded.
	spec.Set(0x0001, "abcdef");
	dir.Write("broken.lng", BuildPack(spec).substr(0, LANG_HEADER_SIZE + 3));
	EXPECT_DEATH(SetupLanguagePacks(), "can't read language pack 'broken.lng'");
}

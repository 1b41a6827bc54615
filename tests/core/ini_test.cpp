/** @file ini_test.cpp The configuration document: parsing, lookups and the rewrite. */
#include "core/ini.h"
#include "core/settings.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/** Parses a text, capturing what the parser printed. */
struct Parsed {
	// Owned by this object and freed in its destructor, so a Parsed must not be copied.
	IniDocument *doc;
	std::string messages;

	explicit Parsed(const std::string &text)
	{
		// Google Test allows one stdout capture at a time, so it is ended before the constructor
		// returns; two Parsed objects can then live side by side.
		testing::internal::CaptureStdout();
		doc = ini_read_text(text);
		messages = testing::internal::GetCapturedStdout();
	}
	~Parsed() { ini_free_document(doc); }
	std::string Written() const { return ini_format_document(doc); }
};

std::string ValueOf(IniDocument *doc, const char *section, const char *key)
{
	IniEntry *e = ini_find_item(ini_find_group(doc, section), key, false);
	return e == nullptr ? "<none>" : e->value;
}

} // namespace

TEST(Ini, RewriteKeepsCommentsUnknownKeysAndLayout)
{
	/* The rewrite normalises "key=value" and "key value" to "key = value", and keeps everything else. */
	Parsed p("; my settings\n"
	         "[misc]\n"
	         "fullscreen = true\n"
	         "# why I turned this off\n"
	         "  unknown_key=42  \r\n"
	         "spaced value\n"
	         "\n"
	         "[my own section]\n"
	         "x = \"quoted text\"\n"
	         "; trailing comment\n");
	// Keys the game does not know are no fault, so nothing is printed for them.
	EXPECT_EQ(p.messages, "");
	EXPECT_EQ(p.Written(), "; my settings\n"
	                       "[misc]\n"
	                       "fullscreen = true\n"
	                       "# why I turned this off\n"
	                       "unknown_key = 42\n"
	                       "spaced = value\n"
	                       "\n"
	                       "[my own section]\n"
	                       "x = quoted text\n"
	                       "; trailing comment\n");
}

// The name ends at the first blank or equals sign, and the blanks and equals signs after it are
// skipped. Blanks inside the value stay. A quote is dropped from either end on its own, even when
// its partner is missing.
TEST(Ini, EntrySyntax)
{
	struct Case {
		const char *line;
		const char *name;
		const char *value;
	} cases[] = {
		{"key=value", "key", "value"},
		{"key value", "key", "value"},
		{"key \t= =\t value with  blanks", "key", "value with  blanks"},
		{"key = \"in quotes\"", "key", "in quotes"},
		{"key = \"only leading", "key", "only leading"},
		{"key = only trailing\"", "key", "only trailing"},
		{"key = \"\"", "key", ""},
		{"key", "key", ""},
		{"=value", "", "value"},
	};
	for (const Case &c : cases) {
		Parsed p(std::string("[s]\n") + c.line + "\n");
		IniSection *s = ini_find_group(p.doc, "s");
		ASSERT_NE(s->item, nullptr) << c.line;
		EXPECT_EQ(s->item->name, c.name) << c.line;
		EXPECT_EQ(s->item->value, c.value) << c.line;
		// Each line must give exactly one entry.
		EXPECT_EQ(s->item->next, nullptr) << c.line;
	}
}

TEST(Ini, SyntaxFaultsAreReportedAndSurvived)
{
	Parsed p("stray line\n"
	         "; comment\n"
	         "[misc\n"
	         "a = 1\n");
	EXPECT_NE(p.messages.find("ini: 'stray line' outside of group"), std::string::npos) << p.messages;
	EXPECT_NE(p.messages.find("ini: invalid group name '[misc'"), std::string::npos) << p.messages;
	/* The section opens under the name after the bracket; the stray line and the comment stay before it. */
	EXPECT_EQ(ValueOf(p.doc, "misc", "a"), "1");
	// The stray line is written back unchanged, while the broken header gains its closing bracket.
	EXPECT_EQ(p.Written(), "stray line\n; comment\n[misc]\na = 1\n");
}

// The second [s] stays a section of its own instead of being merged, so lookups stop at the first
// section and the first key in it.
TEST(Ini, DuplicatesStayAndTheFirstWins)
{
	Parsed p("[s]\nk = first\nk = second\n[s]\nk = third\n");
	EXPECT_EQ(ValueOf(p.doc, "s", "k"), "first");
	EXPECT_EQ(p.Written(), "[s]\nk = first\nk = second\n[s]\nk = third\n");
}

TEST(Ini, NewSectionsAndItemsAreAppended)
{
	Parsed p("[misc]\na = 1\n");
	// The length 4 limits the name to "yapf", the part before the dot. The section does not exist
	// yet, so the lookup creates it.
	IniSection *yapf = ini_find_group(p.doc, "yapf.something", 4);
	EXPECT_EQ(yapf->name, "yapf");
	EXPECT_EQ(ini_find_group(p.doc, "yapf"), yapf);
	ini_find_item(yapf, "rail_use_yapf", true)->value = "true";
	EXPECT_EQ(ini_find_item(yapf, "rail_use_yapf", false)->value, "true");
	EXPECT_EQ(ini_find_item(yapf, "absent", false), nullptr);
	// A section added by the program gets a blank line before it, although the parsed text had
	// none.
	EXPECT_EQ(p.Written(), "[misc]\na = 1\n\n[yapf]\nrail_use_yapf = true\n");
}

TEST(Ini, ListSectionsWriteBareNames)
{
	Parsed p("[newbsx]\nfirst.bsx\nsecond.bsx = 1 2\n[newbsx-static]\nthird.bsx\n[servers]\nhost\n[bans]\n");
	EXPECT_EQ(ini_find_group(p.doc, "newbsx")->kind, INI_LIST);
	EXPECT_EQ(ini_find_group(p.doc, "servers")->kind, INI_LIST);
	EXPECT_EQ(ini_find_group(p.doc, "bans")->kind, INI_LIST);
	// The kind depends on the whole section name: "newbsx-static" merely begins like a list
	// section, so its bare key is written with an equals sign.
	EXPECT_EQ(ini_find_group(p.doc, "newbsx-static")->kind, INI_VALUES);
	EXPECT_EQ(p.Written(), "[newbsx]\nfirst.bsx\nsecond.bsx = 1 2\n[newbsx-static]\nthird.bsx = \n[servers]\nhost\n[bans]\n");
}

TEST(Ini, LongLinesAreNotSplit)
{
	// If the reader worked in fixed-size pieces, the rest of a long value would turn up as extra
	// entries; the chain must be just "long" and "next".
	std::string value(5000, 'v');
	Parsed p("[s]\nlong = " + value + "\nnext = 1\n");
	IniSection *s = ini_find_group(p.doc, "s");
	ASSERT_NE(s->item, nullptr);
	EXPECT_EQ(s->item->value, value);
	ASSERT_NE(s->item->next, nullptr);
	EXPECT_EQ(s->item->next->name, "next");
	EXPECT_EQ(s->item->next->next, nullptr);
}

TEST(Ini, GarbageDoesNotCrash)
{
	std::string junk;
	// 7919 is odd, so any 256 steps in a row produce every byte value once. The 4096 bytes
	// therefore hold each value 16 times, including zero bytes, line ends and brackets.
	for (int i = 0; i < 4096; i++) junk += (char)((i * 7919 + 13) & 0xFF);
	Parsed p(junk);
	/* Whatever it made of it, the written text reads back with the same sections. */
	Parsed again(p.Written());
	int sections = 0, sections_again = 0;
	// Only the sections are counted, because the rewrite may normalise the entries.
	for (IniSection *s = p.doc->group; s != nullptr; s = s->next) sections++;
	for (IniSection *s = again.doc->group; s != nullptr; s = s->next) sections_again++;
	EXPECT_EQ(sections, sections_again);
}

TEST(Ini, MissingFileReadsEmpty)
{
	corvane_test::TempDir dir;
	// Starts as true so that the check proves the reader clears it.
	bool unreadable = true;
	IniDocument *doc = ini_read_file(dir.File("absent.cfg").c_str(), &unreadable);
	EXPECT_EQ(doc->group, nullptr);
	EXPECT_EQ(ini_format_document(doc), "");
	EXPECT_FALSE(unreadable) << "a missing file is simply a new one";
	ini_free_document(doc);
}

TEST(Ini, FileThatCannotBeReadIsNotRewritten)
{
	corvane_test::TempDir dir;
	/* Something at the path that cannot be read as a file. */
	std::string path = dir.File("corvane.cfg");
	// A directory exists at the path but cannot be read as a file, which is a different case from
	// a missing file: saving over it could destroy settings that were never loaded.
	ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
	bool unreadable = false;
	ini_free_document(ini_read_file(path.c_str(), &unreadable));
	EXPECT_TRUE(unreadable);

	testing::internal::CaptureStdout();
	SaveToConfig(path.c_str());
	EXPECT_NE(testing::internal::GetCapturedStdout().find("is not written"), std::string::npos);
	struct stat st;
	ASSERT_EQ(stat(path.c_str(), &st), 0);
	// The refused save must leave the path untouched and no temporary file behind.
	EXPECT_TRUE(S_ISDIR(st.st_mode));
	EXPECT_FALSE(dir.Exists("corvane.cfg.tmp"));
}

// The new text goes to a ".tmp" file beside the target, which takes the target's place once
// complete. A directory of that name makes the first step fail.
TEST(Ini, WriteReplacesTheFileOnlyWhenComplete)
{
	corvane_test::TempDir dir;
	std::string path = dir.File("corvane.cfg");
	dir.Write("corvane.cfg", "[old]\nkeep = me\n");

	Parsed p("[new]\na = 1\n");
	/* While the temporary file cannot be made, the old file stays as it was. */
	ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0755), 0);
	EXPECT_FALSE(ini_write_file(p.doc, path.c_str()));
	EXPECT_EQ(dir.Read("corvane.cfg"), "[old]\nkeep = me\n");
	// With the obstacle removed, the same document can be written.
	rmdir((path + ".tmp").c_str());

	EXPECT_TRUE(ini_write_file(p.doc, path.c_str()));
	EXPECT_EQ(dir.Read("corvane.cfg"), "[new]\na = 1\n");
	EXPECT_FALSE(dir.Exists("corvane.cfg.tmp"));
}

// Renaming a new file over the link would replace the link itself, and a new file would get
// default permissions. The write therefore has to reach the file behind the link and carry over
// its mode, here 0600.
TEST(Ini, WriteKeepsLinkAndPermissions)
{
	corvane_test::TempDir dir;
	dir.Write("real/corvane.cfg", "[old]\n");
	ASSERT_EQ(chmod(dir.File("real/corvane.cfg").c_str(), 0600), 0);
	ASSERT_EQ(symlink(dir.File("real/corvane.cfg").c_str(), dir.File("link.cfg").c_str()), 0);

	Parsed p("[new]\n");
	EXPECT_TRUE(ini_write_file(p.doc, dir.File("link.cfg").c_str()));
	struct stat st;
	// lstat looks at the link itself, whereas the stat below reads the file it leads to.
	ASSERT_EQ(lstat(dir.File("link.cfg").c_str(), &st), 0);
	EXPECT_TRUE(S_ISLNK(st.st_mode));
	EXPECT_EQ(dir.Read("real/corvane.cfg"), "[new]\n");
	ASSERT_EQ(stat(dir.File("real/corvane.cfg").c_str(), &st), 0);
	// The mask removes the file type bits and leaves the permissions.
	EXPECT_EQ(st.st_mode & 0777, 0600u);
}

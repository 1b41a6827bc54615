/** @file bsx_asm_test.cpp The extension-file assembler: what each directive and field writes, and the sources it refuses. */
#include "bsx/bsx_asm.h"
#include "bsx/bsx_writer.h"
#include "gfx/catalogue.h"
#include "sound/sound_bank.h"
#include "support/game_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

/** The records of a file after the opening one, as the writer writes them. */
std::string Body(const std::string &file)
{
	/* The opening record is 7 bytes, the size-0 record at the end 2. */
	return file.substr(7, file.size() - 7 - 2);
}

// A bare FileWriter puts no opening record in front, so only the 2-byte end record is cut here,
// while Body cuts at both ends. The two results can then be compared directly.
std::string Record(const std::string &payload)
{
	bsx::FileWriter w;
	w.AddPseudo(payload);
	std::string f = w.Finish();
	return f.substr(0, f.size() - 2);
}

// A refused source comes back as the text "FAILED: " and the message, so a comparison with
// expected bytes fails and shows the reason. `dir` is where the file names in the source are
// looked up.
std::string Asm(const std::string &source, std::string *error = nullptr, const std::string &dir = ".")
{
	std::string out, err;
	bool ok = bsx::Assemble(source, dir, &out, &err);
	if (error != nullptr) *error = err;
	return ok ? out : "FAILED: " + err;
}

TEST(BsxAssembler, FieldsTextsAndBlocks)
{
	using namespace std::string_literals;
	// The payloads are std::string literals because many hold zero bytes, which would end a C
	// string. Some are split in two, since a letter such as D straight after \x00 would be read as
	// another hex digit. Numbers go low byte first: ext:5 stays the one byte 05, but ext:0x1234
	// becomes FF 34 12.
	struct Row {
		const char *source;
		std::string payload;
	} rows[] = {
	    {"action 0x0D 1 2 255 -1", "\x0D\x01\x02\xFF\xFF"s},
	    {"action 0 u16:0x1234 u32:7 u8:'A'", "\x00\x34\x12\x07\x00\x00\x00\x41"s},
	    {"action 1 ext:5 ext:0x1234", "\x01\x05\xFF\x34\x12"s},
	    {"action 0x0C \"a\\\"b\\x7F\"", "\x0C" "a\"b\x7F\x00"s},
	    {"action 0x04 \"K\xC3\xA9ttle\"", "\x04K\xE9ttle\x00"s},
	    {"action 0x04 utf8\"K\xC3\xA9\"", "\x04\xC3\x9EK\xC3\xA9\x00"s},
	    {"info 7 0x01020304 \"T\" \"D\"", "\x08\x07\x04\x03\x02\x01T\x00" "D\x00"s},
	    {"data snd 1 2 3", "\xFF\x03snd\x00\x01\x02\x03"s},
	    {"import 0x0A0B0C0D 9", "\xFE\x00\x0D\x0C\x0B\x0A\x09\x00"s},
	    {"action 0x0C 1 \\\n  2 # the line goes on", "\x0C\x01\x02"s},
	};
	for (const Row &r : rows) {
		SCOPED_TRACE(r.source);
		EXPECT_EQ(Body(Asm(r.source)), Record(r.payload));
	}
}

TEST(BsxAssembler, LabelsForwardAndBack)
{
	// Labels without a number are counted from 1 in the order of their definition, so first is 1
	// and later is 2, even though @later is used before its line. The fixed label keeps its own
	// 40, which is 0x28 in the records.
	std::string body = Body(Asm("action 7 0 1 2 1 @later\nlabel first\nlabel later\nlabel fixed 40\naction 9 @first @fixed"));
	std::string want = Record(std::string("\x07\x00\x01\x02\x01\x02", 6)) + Record(std::string("\x10\x01", 2)) +
	                   Record(std::string("\x10\x02", 2)) + Record(std::string("\x10\x28", 2)) +
	                   Record(std::string("\x09\x01\x28", 3));
	EXPECT_EQ(body, want);
}

TEST(BsxAssembler, SpritesFromRowsAndFromPainters)
{
	// Characters of a row run along x and the rows along y: X at (0, 0) gives 197 and o at (2, 1)
	// gives 9. The dots need no colour line and stay 0.
	bsx::Sprite s(3, 2, -1, 2);
	s.At(0, 0) = 197;
	s.At(2, 1) = 9;
	bsx::ExtensionWriter w;
	w.AddSprite(s);
	EXPECT_EQ(Asm("colour X 197\ncolour o 9\nsprite 3 2 -1 2\n| X..\n| ..o"), w.Finish());

	gfxgen::Drawn grass = gfxgen::DrawSprite(3981, 0);
	ASSERT_FALSE(grass.pseudo);
	bsx::Sprite blue = grass.sprite;
	// Pixels of 0 are left alone because the recolour list below starts at 1. The 255 pairs then
	// cover exactly the pixels changed here.
	for (uint8_t &p : blue.pixels)
		if (p != 0) p = 0x9A;
	std::string recolour;
	for (int c = 1; c < 256; c++)
		recolour += " " + std::to_string(c) + "=0x9A";
	bsx::ExtensionWriter pw;
	pw.AddSprite(blue);
	EXPECT_EQ(Asm("paint 3981 recolour" + recolour), pw.Finish());
}

TEST(BsxAssembler, DataFromAFile)
{
	corvane_test::TempDir dir;
	dir.Write("s/x.wav", "RIFFwave");
	// The 12 bytes are FF, the name's length 1, "w" with its zero, and the 8 bytes of the file.
	EXPECT_EQ(Body(Asm("data w file x.wav", nullptr, dir.Path() + "/s")), Record(std::string("\xFF\x01w\x00RIFFwave", 12)));
}

TEST(BsxAssembler, DataFromTheSoundGenerator)
{
	const sndgen::BankSample horn = sndgen::SynthesiseSound(8);
	ASSERT_FALSE(horn.pcm.empty());
	EXPECT_EQ(Body(Asm("data h sound 8")), Record(std::string("\xFF\x01h\0", 4) + sndgen::MakeWave(horn.pcm, sndgen::SAMPLE_RATE)));
}

TEST(BsxAssembler, RefusedSources)
{
	struct Row {
		const char *source;
		const char *error;
	} rows[] = {
	    {"action 1 2\nbogus 1", "line 2: unknown directive bogus"},
	    {"action 1 256", "line 1: value out of range: 256"},
	    {"action 1 u16:70000", "line 1: value out of range"},
	    {"action 1 @nowhere", "line 1: unknown label @nowhere"},
	    {"action 1 \"open", "line 1: a text or character without its end"},
	    {"action 4 \"\xC4\x80\"", "line 1: a single-byte text"},
	    {"action 1 x:2", "line 1: unknown field type x"},
	    {"action 1", "line 1: a record needs at least two bytes"},
	    {"\n\nsprite 2 1 0 0\n| ...", "line 4: a pixel row of 3 characters, not 2"},
	    {"sprite 2 2 0 0\n| ..", "line 2: the sprite's rows end early"},
	    {"sprite 1 1 0 0\n| Q", "line 2: no colour for 'Q'"},
	    {"| ..", "line 1: a pixel row without its sprite line"},
	    {"label a\nlabel a", "line 2: label a defined twice"},
	    {"paint 3 recolour 1", "line 1: recolour takes A=B pairs"},
	    {"data d file missing.bin", "cannot read"},
	    {"data d sound 73", "line 1: value out of range: 73"},
	};
	for (const Row &r : rows) {
		std::string error;
		std::string out = Asm(r.source, &error);
		// rfind from position 0 can match only at the start, so 0 means that the output begins
		// with FAILED.
		EXPECT_EQ(out.rfind("FAILED", 0), 0u) << r.source;
		EXPECT_NE(error.find(r.error), std::string::npos) << r.source << " gave " << error;
	}
}

} // namespace

/** @file face_test.cpp The sprites of president faces for codes of each of the four face kinds. */
#include "gfx/face.h"

#include <gtest/gtest.h>

#include <vector>

static constexpr SpriteImage Rc(SpriteID s, SpriteID remap)
{
	return s | SPRITE_RECOLOUR_FLAG | remap << SPRITE_REMAP_SHIFT;
}

TEST(PresidentFace, SpritesOfEachKind)
{
	struct Case {
		const char *what;
		uint32 code;
		uint colour;
		std::vector<SpriteImage> parts;
	};
	const std::vector<Case> cases = {
	    {"first family", 0, 3, {Rc(874, 778), 805, 807, Rc(811, 788), 871, 841, 898, 875, 878, 882, 839}},
	    {"first family, bit 31", 0x92EA7180, 0, {Rc(874, 775), 806, 807, Rc(829, 783), 856, 845, 910, 889, 894, 897, 840}},
	    {"second family", 0x08000000, 15, {Rc(874, 790), 912, 913, Rc(922, 788), 919, 915, 980, 875, 878, 885, 942}},
	    /* S above 2 leaves out layer 9. */
	    {"second family, bit 31", 0x88003C00, 1, {Rc(874, 776), 944, 945, Rc(952, 788), 976, 947, 985, 888, 891, 942}},
	};
	for (const Case &c : cases) {
		SpriteImage parts[MAX_FACE_PARTS];
		uint n = GetPresidentFaceParts(c.code, c.colour, parts);
		EXPECT_EQ(std::vector<SpriteImage>(parts, parts + n), c.parts) << c.what;
	}
}

TEST(PresidentFace, EyeRecolouringAndSecondFamilyLayers)
{
	/* Bits 20-22 choose the eye colour: 0-5 one table, 6 and 7 two others. */
	struct Eye {
		uint32 bits;
		SpriteID remap;
	} eyes[] = {{0, 788}, {5, 788}, {6, 783}, {7, 781}};
	for (const Eye &e : eyes) {
		SpriteImage parts[MAX_FACE_PARTS];
		GetPresidentFaceParts(e.bits << 20, 0, parts);
		EXPECT_EQ(parts[3] >> SPRITE_REMAP_SHIFT, e.remap) << e.bits;
		EXPECT_TRUE(parts[3] & SPRITE_RECOLOUR_FLAG);
	}
	/* The second family's fifth layer: K = 15H/16 above 11 uses one fixed sprite. */
	SpriteImage parts[MAX_FACE_PARTS];
	GetPresidentFaceParts(0x08000000 | 15u << 10, 0, parts); // H = 15, K = 14
	EXPECT_EQ(parts[4], 933u);
	GetPresidentFaceParts(0x08000000 | 8u << 10, 0, parts); // H = 8, K = 7
	EXPECT_EQ(parts[4], 937u);
}

/** @file face.cpp President faces drawn from a 32-bit face code. */
#include "gfx/face.h"

/** x * y / z for a power of two z, as the face tables scale their fields. */
static constexpr uint Scale(uint x, uint y, uint shift)
{
	// The product is shifted down, so the result is floored: with a 4-bit field, Scale(9, 15, 4)
	// is 135 >> 4 = 8, which makes 0 to 8 the range.
	return (x * y) >> shift;
}

static constexpr SpriteImage Recoloured(SpriteID sprite, SpriteID remap)
{
	return sprite | SPRITE_RECOLOUR_FLAG | remap << SPRITE_REMAP_SHIFT;
}

uint GetPresidentFaceParts(uint32 a, uint colour, SpriteImage parts[MAX_FACE_PARTS])
{
	const bool g = (a >> 31) != 0;
	// After the shifts this comes down to bit 27 being set and bits 19 and 26 being equal.
	const bool r = ((a ^ (a >> 7) ^ (a >> 14)) & 0x08080000) == 0x08000000;
	// The fields overlap, so the features are not independent: H and J share bit 13, and eye_bits
	// below covers P and the low bit of Q.
	const uint E = (a >> 6) & 15, H = (a >> 10) & 15, J = (a >> 13) & 7, M = (a >> 16) & 15;
	const uint P = (a >> 20) & 3, Q = (a >> 22) & 3, S = (a >> 24) & 15, T = (a >> 28) & 7;
	const uint K = Scale(15, H, 4);
	const uint eye_bits = (a >> 20) & 7;
	const SpriteID eye_remap = eye_bits <= 5 ? 788 : eye_bits == 6 ? 783 : 781;

	uint n = 0;
	// There is no bounds check here; the longest path adds 11 parts, which fits MAX_FACE_PARTS.
	auto add = [&](SpriteImage img) { parts[n++] = img; };

	add(Recoloured(874, 775 + (colour & 15)));
	if (!r) {
		if (!g) {
			add(805);
			add(807 + ((a >> 4) & 3));
			add(Recoloured(811 + Scale(3, E, 2), eye_remap));
			// K runs from 0 to 14 and covers two sprite ranges: 0 to 2 give 871 to 873, and 3 to
			// 14 give 859 to 870.
			add(K <= 2 ? 871 + K : 856 + K);
			add(841 + J);
			add(898 + Scale(9, M, 4));
			add(875 + Scale(3, P, 2));
			add(878 + Q);
			add(882 + Scale(3, S, 3));
			if (T <= 1) add(839 + T);
		} else {
			static constexpr SpriteID moustache[3] = {844, 845, 847};
			add(806);
			add(807);
			add(Recoloured(823 + E, eye_remap));
			add(849 + Scale(5, H, 3));
			// J values 0 to 2, 3 to 5 and 6 to 7 scale to the indices 0, 1 and 2.
			add(moustache[Scale(3, J, 3)]);
			add(907 + Scale(5, M, 4));
			add(888 + Scale(3, P, 2));
			add(891 + Q);
			if (S <= 2) add(895 + S);
			if (T <= 1) add(839 + T);
		}
	} else {
		if (!g) {
			add(912);
			add(913 + ((a >> 5) & 1));
			add(Recoloured(922 + Scale(11, E, 4), eye_remap));
			add(K <= 2 ? 919 + K : K <= 11 ? 930 + K : 933);
			add(915 + (J & 3));
			add(980 + Scale(5, M, 4));
			add(875 + Scale(3, P, 2));
			add(878 + Q);
			add(882 + Scale(3, S, 3));
			if (T <= 1) add(942 + T);
		} else {
			add(944);
			add(945 + ((a >> 5) & 1));
			add(Recoloured(952 + E, eye_remap));
			add(968 + Scale(9, H, 4));
			add(947 + Scale(5, J, 3));
			add(985 + Scale(5, M, 4));
			add(888 + Scale(3, P, 2));
			add(891 + Q);
			if (S <= 2) add(977 + S);
			if (T <= 1) add(942 + T);
		}
	}
	return n;
}

// All parts are drawn at the same origin, so later ones cover earlier ones and the array order
// must be kept.
void DrawPresidentFace(uint32 face, uint colour, int x, int y)
{
	SpriteImage parts[MAX_FACE_PARTS];
	uint n = GetPresidentFaceParts(face, colour, parts);
	for (uint i = 0; i < n; i++)
		DrawImage(parts[i], x, y);
}

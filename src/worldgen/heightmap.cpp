/** @file heightmap.cpp Terrain from a greyscale heightmap picture, and the flat world. */
#include "worldgen/heightmap.h"

#include "core/game_main.h"
#include "core/map.h"
#include "core/settings.h"
#include "table/strings.h"
#include "window/misc_gui.h"
#include "window/window.h"
#include "worldgen/bmp.h"
#include "worldgen/landgen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

/** Grey of a colour, by its luminance. */
uint8 Luminance(uint8 r, uint8 g, uint8 b)
{
	// The weights add up to 65536, so the shift brings the sum back to 0..255 and a pure grey
	// keeps its value: 200, 200, 200 gives 200.
	return (uint8)(((uint32)r * 19595 + (uint32)g * 38470 + (uint32)b * 7471) >> 16);
}

/** The grey of each palette index: two colours are the two lowest heights; a coloured 16-colour palette counts up. */
void BuildGreyTable(const BmpHeader &info, const BmpPixels &data, uint8 grey[256])
{
	std::fill(grey, grey + 256, 0);
	if (info.palette_size == 2) {
		// ApplyGreyMapToTerrain drops the low four bits, so 16 becomes height 1 and index 0 stays
		// at height 0, whatever the two colours are.
		grey[1] = 16;
		return;
	}
	bool all_grey = true;
	for (uint32 i = 0; i < info.palette_size; i++) {
		const BmpColour &c = data.palette[i];
		grey[i] = Luminance(c.r, c.g, c.b);
		all_grey &= c.r == c.g && c.g == c.b;
	}
	// One coloured entry is enough to switch to counting: index 5 becomes grey 80, which is height
	// 5.
	if (info.palette_size == 16 && !all_grey) {
		for (uint i = 0; i < 16; i++)
			grey[i] = (uint8)(i * 16);
	}
}

void ShowHeightMapError(StringId message)
{
	ShowErrorBox(message, STR_0538_HEIGHTMAP_PROBLEM, 0, 0);
}

} // namespace

uint8 *BmpToGreyMap(const BmpHeader &info, const BmpPixels &data)
{
	const size_t n = (size_t)info.width * info.height;
	uint8 *grey = static_cast<uint8 *>(std::malloc(n));
	if (grey == nullptr) return nullptr;
	if (info.bpp == 24) {
		for (size_t i = 0; i < n; i++)
			grey[i] = Luminance(data.bitmap[i * 3], data.bitmap[i * 3 + 1], data.bitmap[i * 3 + 2]);
		return grey;
	}
	uint8 table[256];
	BuildGreyTable(info, data, table);
	/* An index past the palette has no colour: it reads as the lowest grey. */
	for (size_t i = 0; i < n; i++)
		grey[i] = data.bitmap[i] < info.palette_size ? table[data.bitmap[i]] : 0;
	return grey;
}

bool ReadHeightMap(const char *file_name, uint32 *width, uint32 *height, uint8 **grey_map)
{
	// Cleared before the first check, so a caller can free the pointer after any failure.
	if (grey_map != nullptr) *grey_map = nullptr;
	/* Only a file the list took for a picture is read as one. */
	if (_pending_game_file.mode != HEIGHTMAP_FILE_MODE) {
		ShowHeightMapError(STR_0539_THE_PICTURE_COULD_NOT);
		return false;
	}
	FILE *f = std::fopen(file_name, "rb");
	if (f == nullptr) {
		ShowHeightMapError(STR_0535_THE_FILE_COULD_NOT);
		return false;
	}

	BmpReader reader;
	BmpHeader info;
	BmpPixels data{};
	BmpStartReader(&reader, f);
	// Without grey_map only the header and palette are read, so a picture with cut-off pixels
	// still reports its size.
	if (!BmpReadHeader(&reader, &info, &data) || (grey_map != nullptr && !BmpReadBitmap(&reader, &info, &data))) {
		BmpDestroyData(&data);
		std::fclose(f);
		ShowHeightMapError(STR_0539_THE_PICTURE_COULD_NOT);
		return false;
	}
	std::fclose(f);

	if (grey_map != nullptr) {
		uint8 *grey = BmpToGreyMap(info, data);
		if (grey == nullptr) {
			BmpDestroyData(&data);
			ShowHeightMapError(STR_0537_NOT_ENOUGH_MEMORY_FOR);
			return false;
		}
		*grey_map = grey;
	}
	BmpDestroyData(&data);
	*width = info.width;
	*height = info.height;
	return true;
}

bool ReadHeightMapSize(const char *file_name, uint32 *width, uint32 *height)
{
	return ReadHeightMap(file_name, width, height, nullptr);
}

bool CanReadHeightMapPixels(const char *file_name)
{
	uint32 w, h;
	uint8 *grey = nullptr;
	// Passing a grey pointer makes ReadHeightMap decode the pixels as well; the result is only
	// freed.
	const bool ok = ReadHeightMap(file_name, &w, &h, &grey);
	std::free(grey);
	return ok;
}

// Walks the map tiles and looks up the picture pixel behind each one, so enlarging leaves no
// holes. The scale is tiles per pixel in fixed point, with 16384 standing for 1. The picture's
// sides must not be 0.
void ApplyGreyMapToTerrain(const uint8 *grey_map, uint32 picture_w, uint32 picture_h, uint rotation)
{
	const bool turned = rotation == 1;
	// Rotation 1 swaps the roles of the axes: rows then run along x and columns along y.
	const uint64 W = turned ? MapSizeY() : MapSizeX();
	const uint64 H = turned ? MapSizeX() : MapSizeY();

	uint64 scale;
	uint64 row_pad = 0, col_pad = 0;
	// The side that is relatively longer fills the map and the other is centred. A 512 x 256
	// picture on a 256 x 256 map gets scale 8192, covers 128 rows and has a row_pad of 64.
	if (((uint64)picture_w << 14) / picture_h > (W << 14) / H) {
		scale = (W << 14) / picture_w;
		row_pad = (H - std::min<uint64>(H, (scale * picture_h) >> 14) + 1) >> 1;
	} else {
		scale = (H << 14) / picture_h;
		col_pad = (W - std::min<uint64>(W, (scale * picture_w) >> 14) + 1) >> 1;
	}
	// The scale is a divisor below, so it must not round down to 0.
	scale = std::max<uint64>(scale, 1);

	for (uint64 row = 0; row + 1 < H; row++) {
		for (uint64 col = 0; col + 1 < W; col++) {
			const uint x = (uint)(turned ? row : col);
			const uint y = (uint)(turned ? col : row);
			uint height = 0;
			const bool inside =
			    x >= 2 && y >= 2 && x + 2 < MapSizeX() + 1 && y + 2 < MapSizeY() + 1 && x <= MapSizeX() - 3 && y <= MapSizeY() - 3;
			// Tiles in the padding or close to the map edge fail this test and become grass at
			// height 0.
			if (inside && row >= row_pad && row + row_pad + 1 < H && col >= col_pad && col + col_pad + 1 < W) {
				const uint64 prow = ((row - row_pad) << 14) / scale;
				// Unturned, the columns are mirrored: with W = 256, scale 16384 and no padding,
				// column 2 reads pixel 253. The pixel's top four bits give a height of 0 to 15.
				const uint64 pcol = turned ? ((col - col_pad) << 14) / scale : ((W - col_pad - 1 - col) << 14) / scale;
				/* Rounding can reach one past the last pixel: the edge pixel stands in for it. */
				height = grey_map[std::min<uint64>(prow, picture_h - 1) * picture_w + std::min<uint64>(pcol, picture_w - 1)] >> 4;
			}
			MakeGeneratedGrassTile(TileXY(x, y), height);
		}
	}
}

void BuildTerrainFromHeightMap(const char *file_name)
{
	uint32 w, h;
	uint8 *grey = nullptr;
	if (!ReadHeightMap(file_name, &w, &h, &grey)) return;
	ApplyGreyMapToTerrain(grey, w, h, _patch_settings.heightmap_rotation);
	std::free(grey);
	// Neighbouring pixels can differ by many levels, so the steps are limited once all heights are
	// set.
	LimitHeightSteps();
	MarkWholeScreenDirty();
}

void FlattenMapToHeight(uint height)
{
	height = std::min(height, 15u);
	// Adding 3 on the left avoids an unsigned wrap that subtracting it from a small map size would
	// cause.
	for (uint y = 2; y + 3 <= MapSizeY(); y++) {
		for (uint x = 2; x + 3 <= MapSizeX(); x++)
			SetTileHeight(TileXY(x, y), height);
	}
	// The border tiles were not raised; where they lie at 0, the plain is cut down to a ramp
	// rising from the edge.
	LimitHeightSteps();
	MarkWholeScreenDirty();
}

void LimitHeightSteps()
{
	const uint w = MapSizeX(), h = MapSizeY();
	// This sweep goes away from tile 0 and compares with the two neighbours it has already
	// settled, so a limit travels on in one pass: with high tiles above, a row of 0, 5, 5, 5
	// becomes 0, 1, 2, 3.
	for (uint y = 1; y + 3 <= h; y++) {
		for (uint x = 1; x + 3 <= w; x++) {
			const TileIndex t = TileXY(x, y);
			const uint low = std::min(TileHeight(TileXY(x - 1, y)), TileHeight(TileXY(x, y - 1)));
			if (TileHeight(t) >= low + 2) SetTileHeight(t, low + 1);
		}
	}
	// The way back applies the same limit from the two opposite neighbours. Both sweeps only lower
	// tiles, and stopping at 1 keeps the unsigned counters from wrapping.
	for (uint y = h - 2; y >= 1; y--) {
		for (uint x = w - 2; x >= 1; x--) {
			const TileIndex t = TileXY(x, y);
			const uint low = std::min(TileHeight(TileXY(x + 1, y)), TileHeight(TileXY(x, y + 1)));
			if (TileHeight(t) >= low + 2) SetTileHeight(t, low + 1);
		}
	}
}

/** @file vehicle_image.cpp Vehicles drawn into the rows of list windows. */
#include "gui/vehicle_image.h"

#include "gfx/gfx.h"
#include "gfx/sprite_ids.h"
#include "vehicle/vehicle.h"
#include "window/widget.h"

#include <cstdlib>

// Draws vehicles into rows of a window from their sprites for direction 6, recoloured through
// ListPalette, and frames the one whose index equals the selection passed in. Trains walk their
// chain of parts inside a temporary clip, spaced by the two adjustable values below, while the
// other three types draw at fixed offsets from x and y. A separate helper orders arrays of vehicle
// pointers by unit number.
int _train_image_width = 29;
int _train_image_y_offset = 0;

static constexpr SpriteID SPR_HELICOPTER_ROTOR = 3901;
/** Sprite sets from this index on come from graphics extensions. */
static constexpr uint EXTENSION_IMAGE_FIRST = 253;
/** Colour ramp and bevel flags of the box around the selected vehicle: edges only. */
static constexpr uint SELECTION_RAMP = 15;
static constexpr uint SELECTION_FLAGS = 0x10;

// The result is OR'ed into the sprite number. The crash recolouring wins over the vehicle's own
// colours.
static uint32 ListPalette(const Vehicle *v)
{
	if (v->vehstatus & VS_CRASHED) return PALETTE_CRASH << SPRITE_REMAP_SHIFT | SPRITE_RECOLOUR_FLAG;
	return GetVehicleColourPalette(v);
}

void DrawTrainImage(const Vehicle *v, int x, int y, int width, int skip, uint16 selection)
{
	DrawPixelInfo clip;
	DrawPixelInfo *old = _target_dpi;
	// Leaving here needs no clean-up, as _target_dpi has not been switched to the clip yet.
	if (!FillDrawPixelInfo(&clip, x - 2, y - 1, width + 1, 14)) return;
	_target_dpi = &clip;

	/* Positions in eighths of a full part; the clip's origin lies 2 pixels left of x. */
	int pos = -skip * 8 / _train_image_width;
	const int last = width * 8 / _train_image_width;
	while (v != nullptr && pos < last) {
		const int len = v->u.rail.part_length;
		// With a width of 29 and a skip of 29, pos starts at -8, so a first part of length 8 ends
		// at 0 and is passed over; the next is drawn at px 2.
		if (pos + len > 0) {
			const int px = 2 + WagonLengthToPixels(pos);
			int dy = 7 + 1;
			if (v->image_base >= EXTENSION_IMAGE_FIRST) dy += _train_image_y_offset;
			DrawImage(GetTrainSpriteForDirection(v, 6) | ListPalette(v), px + 16, dy);
			if (v->index == selection) DrawBevelBox(px + 1, 0, 2 + WagonLengthToPixels(pos + len) + 1, 13, SELECTION_RAMP, SELECTION_FLAGS);
		}
		pos += len;
		v = v->next;
	}
	_target_dpi = old;
}

void DrawRoadVehImage(const Vehicle *v, int x, int y, uint16 selection)
{
	DrawImage(RoadVehImageForFacing(v, 6) | ListPalette(v), x + 14, y + 6);
	if (v->index == selection) DrawBevelBox(x - 1, y - 1, x + 28, y + 12, SELECTION_RAMP, SELECTION_FLAGS);
}

void DrawShipImage(const Vehicle *v, int x, int y, uint16 selection)
{
	DrawImage(ShipImageForFacing(v, 6) | ListPalette(v), x + 32, y + 10);
	if (v->index == selection) DrawBevelBox(x - 5, y - 1, x + 67, y + 21, SELECTION_RAMP, SELECTION_FLAGS);
}

void DrawAircraftImage(const Vehicle *v, int x, int y, uint16 selection)
{
	DrawImage(AircraftImageForFacing(v, 6) | ListPalette(v), x + 25, y + 10);
	if (v->subtype == 0) DrawImage(SPR_HELICOPTER_ROTOR, x + 25, y + 5);
	if (v->index == selection) DrawBevelBox(x - 1, y - 1, x + 58, y + 21, SELECTION_RAMP, SELECTION_FLAGS);
}

static int CompareUnitNumbers(const void *a, const void *b)
{
	return (int)(*(const Vehicle *const *)a)->unit_number - (int)(*(const Vehicle *const *)b)->unit_number;
}

void SortVehiclesByUnitNumber(const Vehicle **array, uint count)
{
	// qsort leaves vehicles with equal unit numbers in no particular order.
	if (count > 1) qsort(array, count, sizeof(*array), CompareUnitNumbers);
}

/** @file vehicle_image.h Vehicles drawn into the rows of list windows, and the unit-number sort of vehicle arrays. */
#ifndef GUI_VEHICLE_IMAGE_H
#define GUI_VEHICLE_IMAGE_H

#include "core/stdafx.h"

struct Vehicle;

/** Pixels of a full-length train part in a list row; graphics extensions may change it. */
extern int _train_image_width;
/** Extra vertical offset of train parts drawn from extension graphics. */
extern int _train_image_y_offset;

/** Pixels of a train length in eighths of a full part. */
inline int WagonLengthToPixels(int len)
{
	return len * _train_image_width / 8;
}

/**
 * A train's parts from x, clipped to a row of `width` pixels, the first `skip` pixels scrolled away; the part whose
 * index is `selection` gets a box (0xFFFF: none).
 */
void DrawTrainImage(const Vehicle *v, int x, int y, int width, int skip, uint16 selection);
void DrawRoadVehImage(const Vehicle *v, int x, int y, uint16 selection);
void DrawShipImage(const Vehicle *v, int x, int y, uint16 selection);
void DrawAircraftImage(const Vehicle *v, int x, int y, uint16 selection);

/** Sorts an array of vehicles by ascending unit number. */
void SortVehiclesByUnitNumber(const Vehicle **array, uint count);

#endif /* GUI_VEHICLE_IMAGE_H */

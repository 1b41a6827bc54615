/** @file aircraft_table.h Aircraft pictures. */
#ifndef VEHICLE_AIRCRAFT_TABLE_H
#define VEHICLE_AIRCRAFT_TABLE_H

#include "core/stdafx.h"

/** First of the eight facings of each built-in aircraft picture, by the engines' sprite number. */
static constexpr uint16 _aircraft_images[20] = {3765, 3773, 3781, 3789, 3797, 3805, 3741, 3749, 3757, 3813,
                                                3845, 3853, 3861, 3869, 3877, 3885, 3821, 3829, 3837, 3893};
/** The rotor's picture while stopped; the turning phases 1-3 follow it. */
static constexpr uint16 SPR_ROTOR_STOPPED = 3901;
/** What a newly bought aircraft shows until it is placed. */
static constexpr uint16 SPR_AIRCRAFT_NEW = 3744;

#endif /* VEHICLE_AIRCRAFT_TABLE_H */
